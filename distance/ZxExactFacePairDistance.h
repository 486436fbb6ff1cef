#pragma once
#include <zx/geom/ZxgVector3d.h>

#include "foundation/ZxAvelExport.h"

class ZxFaceMap;

// The exact distance between face faceA of map1 and face faceB of map2, measured by the kernel's
// face/face distance: the nearest of the point pairs the kernel answers (point1 on the first face,
// point2 on the second), the scan stopping at the first pair within tolerance. Status 0 with the
// distance (DBL_MAX when the kernel answered fewer than two points), or -1 when a face cannot be
// made, the kernel fails or answers no point, or the request is interrupted.
ZX_AVEL_API int ComputeExactFacePairDistance(ZxFaceMap& map1, ZxFaceMap& map2, int faceA, int faceB, double tolerance,
                                             double& distance, ZxgVector3d& point1, ZxgVector3d& point2);
