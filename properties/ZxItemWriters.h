#pragma once
// Writers of the geometric items: points, curve items, polybrep and B-rep models, faces and plane
// entities. Besides their text, the point, curve item, model and face writers grow the context's
// selection box. Each has the slot signature and answers 0.
#include <zx/writers/ZxPropertiesWriters.h>

#include "foundation/ZxAvelExport.h"

class ZxStep;

// "Point : x = ..." (scaled) ending "\r\n", then the item's common part; in selection mode with
// multiple selection the point grows the box. A point without coordinates writes none.
ZX_AVEL_API int WritePoint(const ZxStep* entity, ZxWriterData* data);
// The item's common part, then its curve over the trim interval; in selection mode the item's box
// from its tessellation grows the selection box.
ZX_AVEL_API int WriteCurveItem(const ZxStep* entity, ZxWriterData* data);
// "Faceted solid", the common part, the face count (flag 2 or 4); the model's box grows the
// selection box whatever the flags.
ZX_AVEL_API int WritePolyBrepModel(const ZxStep* entity, ZxWriterData* data);
// The kind of model, the face count, the common part; the box from the tessellation, else from
// the exact geometry, grows the selection box whatever the flags.
ZX_AVEL_API int WriteBrepModel(const ZxStep* entity, ZxWriterData* data);
// "FACE", the name, the basis surface, then the 3D and the parameter-plane trim curves loop by
// loop with their senses. The face's box grows the selection box only when the context names the
// item that owns it.
ZX_AVEL_API int WriteFace(const ZxStep* entity, ZxWriterData* data);
// The plane's surface (or "PLANE" without one), then the common part of planes.
ZX_AVEL_API int WritePlane(const ZxStep* entity, ZxWriterData* data);
