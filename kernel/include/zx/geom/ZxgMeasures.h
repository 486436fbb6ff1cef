#pragma once
#include <zx/base/ZxExport.h>

// Measures between points, segments, lines and planes, and the small solvers the analyses use.
// Every point and direction is a pointer to three doubles. Lines are given by a point and a
// direction that is not required to be of unit length; line parameters count in the length of
// the given direction (point = origin + t * direction). Nothing here allocates or throws.

// True when, on x, then y, then z, b's coordinate lies in the closed interval [a - tol, a + tol]
// (tested as b >= a - tol and a + tol >= b); false at the first axis that fails (a NaN fails).
inline bool IsSamePoint(double tol, const double a[3], const double b[3])
{
  for (int i = 0; i < 3; ++i)
  {
    if (!(b[i] >= a[i] - tol && a[i] + tol >= b[i]))
      return false;
  }
  return true;
}

// Distance from p to the segment [a, b]. distance receives the plain (not squared) distance,
// t the parameter of the nearest point a + t * (b - a), clamped to [0, 1] (exactly 0 or 1 at the
// ends), and foot (when not null) that point. Answers 0; answers -1 for a segment of zero length
// (a == b), after writing the distance to a, t = 0 and foot = a.
ZX_KERNEL_API int DistancePointSegment(const double a[3], const double b[3], const double p[3], double& distance,
                                       double& t, double* foot = nullptr);

// Distance from p to the unbounded line through start along direction. A zero direction gives
// the distance from p to start.
ZX_KERNEL_API double DistancePointLine(const double start[3], const double direction[3], const double p[3]);

// Unsigned distance from p to the plane through planePoint with the normal (any length). A zero
// normal gives the distance from p to planePoint.
ZX_KERNEL_API double DistancePointPlane(const double p[3], const double planePoint[3], const double normal[3]);

// Orthogonal projection of p on the plane through planePoint with the normal (any length) into
// out (which may be p). Answers 0; answers -1 and copies p into out when the normal is zero.
ZX_KERNEL_API int ProjectPointOnPlane(const double p[3], const double planePoint[3], const double normal[3],
                                      double out[3]);

// Closest points of the lines m1 + l1 * d1 and m2 + l2 * d2: l1 and l2 in the lengths of d1 and d2.
// For two lines that meet (such as two lines of one plane) they give the crossing. Answers 0;
// answers -1 (l1, l2 set to 0) when a direction is zero or the lines are parallel (the sine of
// their angle at most 1e-12).
ZX_KERNEL_API int IntersectLines(const double m1[3], const double d1[3], const double m2[3], const double d2[3],
                                 double& l1, double& l2);

// Common points of the segments [a0, a1] and [b0, b1] within tolerance. count receives 0 when
// they are farther apart than tolerance; 1 with points[0..2] when they meet at one point (for
// crossing segments the midpoint of their two nearest points); 2 with points[0..5] when they are
// parallel and overlap over a stretch longer than tolerance (the ends of the common stretch, on
// [a0, a1], in a's direction). A zero-length segment is the point it is. Answers 0 when count is
// 1 or 2, -1 when it is 0.
ZX_KERNEL_API int IntersectSegmentSegment(const double a0[3], const double a1[3], const double b0[3],
                                          const double b1[3], double tolerance, int& count, double points[6]);

// Real roots of a*t^2 + b*t + c = 0 into roots, ascending, count 0, 1 or 2 (a double root is
// given once). With a = 0 the linear equation is solved (one root). Answers 0; answers -1 with
// count 0 when a and b are both zero or a coefficient is not finite.
ZX_KERNEL_API int SolveQuadratic(double a, double b, double c, int& count, double roots[2]);

// Parameters s (in the length of d) at which the line q0 + s * d lies at distance radius from the
// axis line through axisPoint along axisDirection: count 0, 1 or 2, ascending. Answers 0; answers
// -1 with count 0 when the line runs parallel to the axis (the squared sine of their angle at most
// tolerance) or a direction is zero.
ZX_KERNEL_API int IntersectLineCylinder(const double q0[3], const double d[3], const double axisPoint[3],
                                        const double axisDirection[3], double radius, double tolerance, int& count,
                                        double params[2]);

// Parameter s (in the length of d) at which the line s0 + s * d crosses the plane through
// planePoint with the normal (any length). Answers 0; answers -1 (s unchanged) when the line is
// parallel to the plane (the sine of the angle between d and the plane at most 1e-12) or a
// vector is zero.
ZX_KERNEL_API int IntersectLinePlaneParameter(const double s0[3], const double d[3], const double planePoint[3],
                                              const double normal[3], double& s);

// Parameter t of the point of the line origin + t * direction nearest to x: the parameter of x
// itself when x lies on the line. 0 for a zero direction.
ZX_KERNEL_API double ComputeLineParameter(const double origin[3], const double direction[3], const double x[3]);
