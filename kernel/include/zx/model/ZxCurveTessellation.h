#pragma once
#include <zx/base/ZxExport.h>

class ZxCurve;
class ZxGraphicParameters;

// Tessellates the item's curve over its trim interval into a wire tessellation (in the item's
// own coordinates: its placement stays on the item) and attaches it as the item's tessellation
// record (additional data of kind 10400, face -1). Answers 0, -1 for an item without curve or a
// curve that gives no points.
ZX_KERNEL_API int TessellateAndAttach(ZxCurve& item, const ZxGraphicParameters& parameters);
