#pragma once
// Swept-sphere interval search: over which stretch of a straight motion a sphere of radius r,
// its centre moving from start to end, touches a triangle. The centre at motion parameter t is
// start + t (end - start), t in [0, 1]; the sphere touches the triangle when its centre is within
// r of a corner, of an edge or of the face. Each feature test answers the first stretch of the
// motion within its reach (the reach of a feature is convex, so it is the only one).
#include <zx/geom/ZxgInterval.h>
#include <zx/geom/ZxgVector3d.h>

#include "foundation/ZxAvelExport.h"
#include "foundation/ZxModelUtilities.h"

// 0 when the sphere touches the triangle for some t in [0, 1]: interval is then the smallest
// interval holding the stretches found for the corners, the edges and the face. -1 when nothing
// touches or the quadratic solver fails (interval unchanged). The motion must not be shorter
// than 1e-12.
ZX_AVEL_API int ComputeSweptSphereTriangleInterval(const ZxAvelPenetrationTriangle& triangle, const ZxgVector3d& start,
                                                   const ZxgVector3d& end, const double* radius,
                                                   ZxgInterval& interval);

// Per corner k: found[k], and when set intervals[k], the stretch within radius of the corner.
// Answers 0, or the first non-zero status of the quadratic solver.
ZX_AVEL_API int FindSegmentIntervalsInSpheres(const ZxAvelPenetrationTriangle& triangle, const ZxgVector3d& start,
                                              const ZxgVector3d& end, const double* radius, bool found[3],
                                              ZxgInterval intervals[3]);

// The stretch within radius of the edge e0 e1 (between the planes across its ends). Answers 0.
ZX_AVEL_API int ComputeSweptSphereEdgeInterval(const ZxgVector3d& e0, const ZxgVector3d& e1, const ZxgVector3d& start,
                                               const ZxgVector3d& end, const double* radius, ZxgInterval& interval,
                                               bool& found);

// The stretch within radius of the face (the prism of the slab of thickness 2 radius over the
// triangle). A triangle without a normal (collinear corners) has no face stretch: its corners
// and edges cover it. Answers 0.
ZX_AVEL_API int ComputeSweptSphereFaceInterval(const ZxAvelPenetrationTriangle& triangle, const ZxgVector3d& start,
                                               const ZxgVector3d& end, const double* radius, ZxgInterval& interval,
                                               bool& found);

// True when p, a point of the triangle's plane, lies in the triangle (nine doubles, corners A, B,
// C), the boundary included: the three cross products (B - A) x (p - A), (C - B) x (p - B),
// (A - C) x (p - C) point the same way.
ZX_AVEL_API bool IsPointInTriangle(const double corners[9], const ZxgVector3d& p);
ZX_AVEL_API bool IsPointInTriangle(const ZxgVector3d& a, const ZxgVector3d& b, const ZxgVector3d& c,
                                   const ZxgVector3d& p);

// a becomes the smallest interval holding a and b (an empty interval holds nothing). Answers 0
// when a is then valid, -1 when it is empty.
ZX_AVEL_API int UniteIntervals(ZxgInterval& a, const ZxgInterval& b);
