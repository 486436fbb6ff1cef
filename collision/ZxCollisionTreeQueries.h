#pragma once
// Helpers of the box-tree queries ZxCollision::IsCollisionAtDistances and ZxCollision::IsInclusion.
#include "collision/ZxAABBoxTree.h"
#include "foundation/ZxAvelExport.h"

// The common box of a and b (per axis the larger minimum and the smaller maximum): 0, or -1 (out
// unchanged) when they are separated on an axis. Touching boxes intersect.
ZX_AVEL_API int FloatBoxIntersection(const CAABBox& a, const CAABBox& b, CAABBox& out);
