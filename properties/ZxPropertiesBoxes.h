#pragma once
// Boxes that the properties report grows its selection box with: an entity's box from its
// tessellation, a B-spline surface's box from its control points, and the size limit of boxes
// taken from geometry.
#include <zx/geom/ZxgBoundingBox.h>
#include <zx/model/ZxRepresentationItem.h>
#include <zx/surfaces/ZxgSurface.h>
#include <zx/tess/ZxAnyTessData.h>

#include "foundation/ZxAvelExport.h"
#include "properties/ZxWriterDataProperties.h"

// The tessellation attached to entity (its additional data of kind 10400, a record of type
// 1000042), or null. Not counted: the entity keeps it alive.
ZX_AVEL_API ZxAnyTessData* GetEntityTessellation(const ZxgObjectWithAdditionalData* entity);

// The box of entity, or of its face *faceIndex, from its tessellation, in the entity's own
// placement (the report's matrices are not applied). out is the empty box when the entity has no
// tessellation, no such face or the tessellation gives no box.
ZX_AVEL_API void ComputeEntityBox(const ZxRepresentationItem* entity, ZxgBoundingBox& out, const int* faceIndex);

// The box of a B-rep item from its exact geometry, carried by placement and measured in axis (as
// AddPointToSelectionBox carries a point): its vertices, its edges' curves and its faces' surfaces
// (infinite ones left out; B-spline surfaces by their control nets, those closed on themselves
// only when nothing else gave a box), times the model's unit factor. The work is done on copies:
// the item is left as it was. out is left untouched for an item without exact body.
ZX_AVEL_API void ComputeModelBox(const ZxRepresentationItem* item, const ZxWriterDataProperties::ZxPropMatrix& placement,
                                 const ZxWriterDataProperties::ZxPropMatrix& axis, ZxgBoundingBox& out);

// The box of the control points of a B-spline surface (the surface lies in their hull). skip is
// the surface's infinite flag. 0, or -1 (out empty) for a surface that is not a B-spline or whose
// data cannot be read.
ZX_AVEL_API int ComputeBSplineSurfaceBox(const ZxgSurface* surface, ZxgBoundingBox& out, bool& skip);

// True when a coordinate of box is 1e8 or more in absolute value.
ZX_AVEL_API bool IsBoxTooLarge(const ZxgBoundingBox& box);
