/*
 * Computes distances, projections and intersections for points, lines, segments, planes and
 * cylinders given as arrays of three doubles. Directions and normals need not have unit length;
 * the formulas divide by their length, and line parameters count multiples of the direction as
 * given. Degenerate input is mostly caught by negated comparisons, which catch NaN as well.
 * Functions with a status return -1 for it, while those that return a distance fall back on the
 * distance to the given point. Tests for parallel directions work on squared sines, so they do not
 * depend on the vectors' lengths.
 */
#include <algorithm>
#include <cmath>

#include <zx/geom/ZxgMeasures.h>
#include <zx/geom/ZxgVector3d.h>

namespace
{
using V = ZxgVector3d;

// Sine of an angle below which two directions count as parallel.
constexpr double kParallelSine = 1e-12;

double Clamp01(double v)
{
  return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v);
}

void Store(const V& v, double out[3])
{
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}

// Nearest points a0 + s * (a1 - a0) and b0 + t * (b1 - b0) of two segments, each of which may
// have zero length; s and t in [0, 1].
void NearestSegmentPoints(const V& a0, const V& a1, const V& b0, const V& b1, double& s, double& t)
{
  const V d1 = a1 - a0, d2 = b1 - b0, r = a0 - b0;
  const double a = d1.Dot(d1), e = d2.Dot(d2), f = d2.Dot(r);
  if (a <= 0.0 && e <= 0.0)
  {
    s = t = 0.0;
    return;
  }
  // The first segment is a point, so only its projection onto the second remains to be found.
  if (a <= 0.0)
  {
    s = 0.0;
    t = Clamp01(f / e);
    return;
  }
  const double c = d1.Dot(r);
  if (e <= 0.0)
  {
    t = 0.0;
    s = Clamp01(-c / a);
    return;
  }
  const double b = d1.Dot(d2);
  // Equals a * e times the squared sine of the angle between the segments, hence the relative
  // limit below.
  const double denom = a * e - b * b;
  // Not parallel: the nearest point of the first line to the second, clamped; parallel: any s.
  s = (denom > kParallelSine * kParallelSine * a * e) ? Clamp01((b * f - c * e) / denom) : 0.0;
  // The nearest point of the second line to the chosen s. If it falls outside the segment, t is
  // set to that end and s is solved again for it. With a from (0, 0, 0) to (1, 0, 0) and b from
  // (3, 1, 0) to (3, 2, 0), s is clamped to 1, t comes out as -1 and becomes 0, and s stays 1.
  t = (b * s + f) / e;
  if (t < 0.0)
  {
    t = 0.0;
    s = Clamp01(-c / a);
  }
  else if (t > 1.0)
  {
    t = 1.0;
    // Projects b1 onto the first segment, as the branch above does with b0.
    s = Clamp01((b - c) / a);
  }
}
} // namespace

int DistancePointSegment(const double a[3], const double b[3], const double p[3], double& distance, double& t,
                         double* foot)
{
  const V A(a), B(b), P(p);
  const V d = B - A;
  const double len2 = d.SquareLength();
  // A segment of zero length returns -1 but still gives the distance to a, with t = 0 and the foot
  // at a.
  if (!(len2 > 0.0))
  {
    distance = (P - A).Length();
    t = 0.0;
    if (foot != nullptr)
      Store(A, foot);
    return -1;
  }
  t = Clamp01((P - A).Dot(d) / len2);
  // The ends are returned as given, since A + d * 1 may differ from B by rounding.
  const V f = (t == 0.0) ? A : ((t == 1.0) ? B : A + d * t);
  distance = (P - f).Length();
  if (foot != nullptr)
    Store(f, foot);
  return 0;
}

double DistancePointLine(const double start[3], const double direction[3], const double p[3])
{
  const V S(start), D(direction), P(p);
  const V w = P - S;
  const double len2 = D.SquareLength();
  // Without a direction the line is only its start point.
  if (!(len2 > 0.0))
    return w.Length();
  const V perpendicular = w - D * (w.Dot(D) / len2);
  return perpendicular.Length();
}

double DistancePointPlane(const double p[3], const double planePoint[3], const double normal[3])
{
  const V P(p), Q(planePoint), N(normal);
  const double len = N.Length();
  if (!(len > 0.0))
    return (P - Q).Length();
  // The product grows with the length of the normal, so it is divided out.
  return std::fabs((P - Q).Dot(N)) / len;
}

int ProjectPointOnPlane(const double p[3], const double planePoint[3], const double normal[3], double out[3])
{
  const V P(p), Q(planePoint), N(normal);
  const double len2 = N.SquareLength();
  if (!(len2 > 0.0))
  {
    // Without a usable normal the point is handed back unprojected along with -1.
    Store(P, out);
    return -1;
  }
  // The normal occurs twice, hence the squared length. With N = (0, 0, 2), Q at the origin and P =
  // (1, 1, 5), 10 / 4 * N is (0, 0, 5) and the result is (1, 1, 0).
  Store(P - N * ((P - Q).Dot(N) / len2), out);
  return 0;
}

int IntersectLines(const double m1[3], const double d1[3], const double m2[3], const double d2[3], double& l1,
                   double& l2)
{
  const V M1(m1), D1(d1), M2(m2), D2(d2);
  const double a = D1.Dot(D1), b = D1.Dot(D2), c = D2.Dot(D2);
  const double denom = a * c - b * b;
  if (!(a > 0.0) || !(c > 0.0) || !(denom > kParallelSine * kParallelSine * a * c))
  {
    l1 = l2 = 0.0;
    return -1;
  }
  const V r = M1 - M2;
  const double d = D1.Dot(r), e = D2.Dot(r);
  // For skew lines these are the parameters of the nearest points, and 0 is still returned. A
  // caller that needs a true crossing has to compare the two points.
  l1 = (b * e - c * d) / denom;
  l2 = (a * e - b * d) / denom;
  return 0;
}

int IntersectSegmentSegment(const double a0[3], const double a1[3], const double b0[3], const double b1[3],
                            double tolerance, int& count, double points[6])
{
  const V A0(a0), A1(a1), B0(b0), B1(b1);
  const V da = A1 - A0, db = B1 - B0;
  const double la2 = da.SquareLength(), lb2 = db.SquareLength();
  count = 0;
  const double crossLen2 = da.Cross(db).SquareLength();
  // The cross product's squared length holds the squared sine. Segments of zero length are not
  // treated as parallel and go to the nearest-point case.
  const bool parallel = la2 > 0.0 && lb2 > 0.0 && crossLen2 <= kParallelSine * kParallelSine * la2 * lb2;
  if (parallel)
  {
    // Parallel: the lines must lie within the tolerance of each other; then the stretch of a
    // that b covers, as parameters along a.
    if (DistancePointLine(a0, da.AsArray(), b0) > tolerance)
      return -1;
    double u0 = (B0 - A0).Dot(da) / la2;
    double u1 = (B1 - A0).Dot(da) / la2;
    // The parameters come out in reverse when b runs against a.
    if (u0 > u1)
      std::swap(u0, u1);
    const double lo = std::max(u0, 0.0), hi = std::min(u1, 1.0);
    const double la = std::sqrt(la2);
    // A negative overlap is a gap, converted to a length by la. With a from 0 to 10, b from 10.001
    // to 15 and tolerance 0.01, lo is 1.0001 and hi is 1, so the gap of 0.001 still counts as a
    // touch at 10.0005.
    if ((lo - hi) * la > tolerance)
      return -1;
    if ((hi - lo) * la > tolerance)
    {
      Store(A0 + da * lo, points);
      Store(A0 + da * hi, points + 3);
      count = 2;
      return 0;
    }
    Store(A0 + da * (0.5 * (lo + hi)), points);
    count = 1;
    return 0;
  }
  double s = 0.0, t = 0.0;
  NearestSegmentPoints(A0, A1, B0, B1, s, t);
  const V pa = A0 + da * s, pb = B0 + db * t;
  if ((pa - pb).Length() > tolerance)
    return -1;
  // The midpoint lies within half the tolerance of both segments.
  Store((pa + pb) * 0.5, points);
  count = 1;
  return 0;
}

// Gives the real roots in ascending order. Having no real root is a valid result, 0 with count 0;
// -1 means non-finite coefficients or an equation without an unknown.
int SolveQuadratic(double a, double b, double c, int& count, double roots[2])
{
  count = 0;
  if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(c))
    return -1;
  // Without a square term the equation is linear and has at most one root.
  if (a == 0.0)
  {
    if (b == 0.0)
      return -1;
    roots[0] = -c / b;
    count = 1;
    return 0;
  }
  const double disc = b * b - 4.0 * a * c;
  if (disc < 0.0)
    return 0;
  if (disc == 0.0)
  {
    roots[0] = -b / (2.0 * a);
    count = 1;
    return 0;
  }
  // The stable form: q has the sign of b, so no cancellation between -b and the root.
  const double sq = std::sqrt(disc);
  // For x^2 - 5x + 6, sq is 1 and q is 3, so the roots are q / a = 3 and c / q = 2, which are then
  // swapped into order.
  const double q = -0.5 * (b + (b >= 0.0 ? sq : -sq));
  double r0 = q / a;
  double r1 = (q != 0.0) ? c / q : -r0;
  if (r0 > r1)
    std::swap(r0, r1);
  roots[0] = r0;
  roots[1] = r1;
  count = 2;
  return 0;
}

int IntersectLineCylinder(const double q0[3], const double d[3], const double axisPoint[3],
                          const double axisDirection[3], double radius, double tolerance, int& count, double params[2])
{
  count = 0;
  const V Q(q0), D(d), E(axisPoint);
  V U(axisDirection);
  const double dd = D.SquareLength();
  const double uu = U.SquareLength();
  if (!(dd > 0.0) || !(uu > 0.0))
    return -1;
  // A unit axis lets the projections below work without a division.
  U = U * (1.0 / std::sqrt(uu));
  const V w = Q - E;
  // Removing the parts along the axis reduces the problem to a line and a circle in the plane
  // across it.
  const V wPerp = w - U * w.Dot(U);
  const V dPerp = D - U * D.Dot(U);
  const double a = dPerp.SquareLength();
  // The ratio a / dd is the squared sine of the angle between line and axis, so the tolerance is
  // not a length here: 1e-6 refuses angles below about 0.001 radians.
  if (a <= tolerance * dd)
    return -1;
  // A line that misses the cylinder returns 0 with count 0, and an exact tangent gives one
  // parameter.
  return SolveQuadratic(a, 2.0 * wPerp.Dot(dPerp), wPerp.SquareLength() - radius * radius, count, params);
}

int IntersectLinePlaneParameter(const double s0[3], const double d[3], const double planePoint[3],
                                const double normal[3], double& s)
{
  const V S(s0), D(d), Q(planePoint), N(normal);
  const double dn = D.Dot(N);
  const double dd = D.SquareLength(), nn = N.SquareLength();
  // Compares the squared sine of the angle between line and plane. On failure s is not written.
  if (!(dd > 0.0) || !(nn > 0.0) || !(dn * dn > kParallelSine * kParallelSine * dd * nn))
    return -1;
  s = (Q - S).Dot(N) / dn;
  return 0;
}

// The result is not clamped: with direction (2, 0, 0), a point 6 units along it gives 3. A zero
// direction gives 0.
double ComputeLineParameter(const double origin[3], const double direction[3], const double x[3])
{
  const V O(origin), D(direction), X(x);
  const double dd = D.SquareLength();
  if (!(dd > 0.0))
    return 0.0;
  return (X - O).Dot(D) / dd;
}
