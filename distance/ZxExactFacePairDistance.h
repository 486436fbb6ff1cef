#pragma once
#include <zx/geom/ZxgVector3d.h>

#include "foundation/ZxAvelExport.h"

class ZxFaceMap;

// The exact distance between face faceA of map1 and face faceB of map2, measured by the kernel's
// face/face distance: the nearest of the point pairs the kernel answers (point1 on the first face,
// point2 on the second; a tie keeps the earlier pair), the scan stopping at the first pair within
// tolerance. The interrupt is checked after each face is made and after the kernel's answer.
// Status 0 with the distance (DBL_MAX when the kernel answered fewer than two points), or -1 when
// a face cannot be made, the kernel fails or answers no point, or the request is interrupted;
// distance is DBL_MAX and the points are left alone on every -1.
ZX_AVEL_API int ComputeExactFacePairDistance(ZxFaceMap& map1, ZxFaceMap& map2, int faceA, int faceB, double tolerance,
                                             double& distance, ZxgVector3d& point1, ZxgVector3d& point2);
// The same, telling the reason of a -1 apart: interrupted is true exactly when the -1 came from
// the interrupt, so that a walk over candidates answers -1 even when the pair interrupted was
// its last one.
ZX_AVEL_API int ComputeExactFacePairDistance(ZxFaceMap& map1, ZxFaceMap& map2, int faceA, int faceB, double tolerance,
                                             double& distance, ZxgVector3d& point1, ZxgVector3d& point2,
                                             bool& interrupted);
