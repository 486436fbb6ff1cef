#include <gtest/gtest.h>

#include "ZxGeomTestSupport.h"

#include <cmath>
#include <random>

#include <zx/geom/ZxgMeasures.h>
#include <zx/geom/ZxgVector3d.h>

namespace
{
using V = ZxgVector3d;

using Rng = ZxGeomTestRandom;

// Brute-force distance from p to the segment [a, b] (convex along the segment).
double BruteSegmentDistance(const V& a, const V& b, const V& p)
{
  return ZxGeomMinimizeConvex([&](double t) { return (p - (a + (b - a) * t)).Length(); });
}
} // namespace

TEST(ZxGeomMeasures, DistancePointSegmentIsThePlainDistance)
{
  const V a(0, 0, 0), b(2, 0, 0);
  struct Case
  {
    V p;
    double distance, t;
  } cases[] = {
      {V(1, 3, 4), 5.0, 0.5},   // above the middle: plain distance 5, not 25
      {V(-3, 4, 0), 5.0, 0.0},  // behind the start: exactly t = 0
      {V(5, 0, 4), 5.0, 1.0},   // beyond the end: exactly t = 1
      {V(0.5, 0, 0), 0.0, 0.25} // on the segment
  };
  for (const Case& c : cases)
  {
    double d = -1, t = -1, foot[3] = {9, 9, 9};
    EXPECT_EQ(DistancePointSegment(a.AsArray(), b.AsArray(), c.p.AsArray(), d, t, foot), 0);
    EXPECT_DOUBLE_EQ(d, c.distance);
    EXPECT_EQ(t, c.t);
    EXPECT_DOUBLE_EQ(foot[0], 2.0 * c.t);
    EXPECT_EQ(foot[1], 0.0);
  }
  // A zero-length segment fails but still answers the distance to its point.
  double d = -1, t = -1, foot[3] = {9, 9, 9};
  const V p(3, 4, 0);
  EXPECT_EQ(DistancePointSegment(a.AsArray(), a.AsArray(), p.AsArray(), d, t, foot), -1);
  EXPECT_EQ(d, 5.0);
  EXPECT_EQ(t, 0.0);
  EXPECT_EQ(foot[0], 0.0);
  EXPECT_EQ(DistancePointSegment(a.AsArray(), b.AsArray(), p.AsArray(), d, t), 0); // foot optional
}

TEST(ZxGeomMeasures, DistancePointSegmentMatchesBruteForce)
{
  Rng r(21);
  for (int k = 0; k < 300; ++k)
  {
    const V a = r.Point(), b = r.Point(), p = r.Point() * 2.0;
    double d = 0, t = 0, foot[3];
    ASSERT_EQ(DistancePointSegment(a.AsArray(), b.AsArray(), p.AsArray(), d, t, foot), 0);
    const double ref = BruteSegmentDistance(a, b, p);
    EXPECT_NEAR(d, ref, 1e-9) << k;
    EXPECT_LE(d, ref + 1e-12);
    EXPECT_NEAR((V(foot) - (a + (b - a) * t)).Length(), 0.0, 1e-12);
    EXPECT_NEAR((V(foot) - p).Length(), d, 1e-12);
  }
}

TEST(ZxGeomMeasures, LineAndPlaneDistancesAndProjection)
{
  Rng r(22);
  for (int k = 0; k < 200; ++k)
  {
    const V s = r.Point(), dir = r.Point(), p = r.Point() * 3.0, n = r.Point();
    // The line distance is the segment distance over a long enough segment.
    const V a = s - dir * 100.0, b = s + dir * 100.0;
    double segD = 0, t = 0;
    DistancePointSegment(a.AsArray(), b.AsArray(), p.AsArray(), segD, t);
    EXPECT_NEAR(DistancePointLine(s.AsArray(), dir.AsArray(), p.AsArray()), segD, 1e-9);
    EXPECT_NEAR(DistancePointLine(s.AsArray(), (dir * 7.0).AsArray(), p.AsArray()), segD, 1e-9);

    // The projection lies on the plane, the offset is along the normal, and its length is the
    // plane distance.
    double q[3];
    ASSERT_EQ(ProjectPointOnPlane(p.AsArray(), s.AsArray(), n.AsArray(), q), 0);
    EXPECT_NEAR((V(q) - s).Dot(n), 0.0, 1e-12);
    EXPECT_NEAR((p - V(q)).Cross(n).Length(), 0.0, 1e-12);
    EXPECT_NEAR(DistancePointPlane(p.AsArray(), s.AsArray(), n.AsArray()), (p - V(q)).Length(), 1e-12);
    EXPECT_NEAR(DistancePointPlane(p.AsArray(), s.AsArray(), (n * -0.01).AsArray()), (p - V(q)).Length(), 1e-12);

    // The line parameter of a point on the line is its own parameter.
    const double u = 3.0 * r();
    EXPECT_NEAR(ComputeLineParameter(s.AsArray(), dir.AsArray(), (s + dir * u).AsArray()), u, 1e-12);
  }
  // Zero direction and zero normal.
  const V o(0, 0, 0), z(0, 0, 0), p(3, 0, 4);
  EXPECT_EQ(DistancePointLine(o.AsArray(), z.AsArray(), p.AsArray()), 5.0);
  EXPECT_EQ(DistancePointPlane(p.AsArray(), o.AsArray(), z.AsArray()), 5.0);
  double q[3];
  EXPECT_EQ(ProjectPointOnPlane(p.AsArray(), o.AsArray(), z.AsArray(), q), -1);
  EXPECT_EQ(V(q), p);
  EXPECT_EQ(ComputeLineParameter(o.AsArray(), z.AsArray(), p.AsArray()), 0.0);
  // Projection in place.
  double inPlace[3] = {1, 2, 3};
  const V nz(0, 0, 2);
  EXPECT_EQ(ProjectPointOnPlane(inPlace, o.AsArray(), nz.AsArray(), inPlace), 0);
  EXPECT_EQ(V(inPlace), V(1, 2, 0));
}

TEST(ZxGeomMeasures, IntersectLinesGivesTheNearestPoints)
{
  Rng r(23);
  for (int k = 0; k < 300; ++k)
  {
    const V m1 = r.Point(), d1 = r.Point(), m2 = r.Point(), d2 = r.Point();
    double l1 = 0, l2 = 0;
    ASSERT_EQ(IntersectLines(m1.AsArray(), d1.AsArray(), m2.AsArray(), d2.AsArray(), l1, l2), 0);
    const V w = (m1 + d1 * l1) - (m2 + d2 * l2);
    // The connecting vector is perpendicular to both lines (nearest points).
    EXPECT_NEAR(w.Dot(d1), 0.0, 1e-9 * (1 + w.Length()) * d1.Length());
    EXPECT_NEAR(w.Dot(d2), 0.0, 1e-9 * (1 + w.Length()) * d2.Length());
  }
  // Two lines of one plane cross at the answer; lambda multiplies the given directions.
  const V m1(0, 0, 0), d1(2, 0, 0), m2(1, -1, 0), d2(0, 4, 0);
  double l1 = 0, l2 = 0;
  ASSERT_EQ(IntersectLines(m1.AsArray(), d1.AsArray(), m2.AsArray(), d2.AsArray(), l1, l2), 0);
  EXPECT_DOUBLE_EQ(l1, 0.5);
  EXPECT_DOUBLE_EQ(l2, 0.25);
  // Parallel lines and zero directions fail.
  const V d3(-4, 0, 0), zero(0, 0, 0);
  EXPECT_EQ(IntersectLines(m1.AsArray(), d1.AsArray(), m2.AsArray(), d3.AsArray(), l1, l2), -1);
  EXPECT_EQ(IntersectLines(m1.AsArray(), zero.AsArray(), m2.AsArray(), d2.AsArray(), l1, l2), -1);
  // Short, nearly parallel but not parallel: the test is relative to the lengths.
  const V s1(1e-4, 0, 0), s2(1e-4, 1e-9, 0);
  EXPECT_EQ(IntersectLines(m1.AsArray(), s1.AsArray(), m2.AsArray(), s2.AsArray(), l1, l2), 0);
}

TEST(ZxGeomMeasures, IntersectSegmentSegmentCases)
{
  struct Case
  {
    const char* name;
    V a0, a1, b0, b1;
    double tol;
    int status, count;
    V p, q;
  } cases[] = {
      {"crossing", V(0, 0, 0), V(2, 0, 0), V(1, -1, 0), V(1, 1, 0), 1e-9, 0, 1, V(1, 0, 0), V()},
      {"apart", V(0, 0, 0), V(2, 0, 0), V(3, -1, 0), V(3, 1, 0), 1e-9, -1, 0, V(), V()},
      {"skew within tol", V(0, 0, 0), V(2, 0, 0), V(1, -1, 0.01), V(1, 1, 0.01), 0.02, 0, 1, V(1, 0, 0.005), V()},
      {"skew beyond tol", V(0, 0, 0), V(2, 0, 0), V(1, -1, 0.01), V(1, 1, 0.01), 0.005, -1, 0, V(), V()},
      {"touch at an end", V(0, 0, 0), V(2, 0, 0), V(1, 0, 0), V(1, 5, 0), 1e-9, 0, 1, V(1, 0, 0), V()},
      {"shared vertex", V(0, 0, 0), V(2, 0, 0), V(2, 0, 0), V(3, 3, 0), 1e-9, 0, 1, V(2, 0, 0), V()},
      {"collinear overlap", V(0, 0, 0), V(4, 0, 0), V(5, 0, 0), V(1, 0, 0), 1e-9, 0, 2, V(1, 0, 0), V(4, 0, 0)},
      {"collinear end to end", V(0, 0, 0), V(4, 0, 0), V(4, 0, 0), V(6, 0, 0), 1e-9, 0, 1, V(4, 0, 0), V()},
      {"collinear apart", V(0, 0, 0), V(4, 0, 0), V(5, 0, 0), V(6, 0, 0), 1e-9, -1, 0, V(), V()},
      {"parallel offset", V(0, 0, 0), V(4, 0, 0), V(1, 1, 0), V(3, 1, 0), 0.5, -1, 0, V(), V()},
      {"point on segment", V(0, 0, 0), V(4, 0, 0), V(3, 0, 0), V(3, 0, 0), 1e-9, 0, 1, V(3, 0, 0), V()},
      {"point off segment", V(0, 0, 0), V(4, 0, 0), V(3, 1, 0), V(3, 1, 0), 1e-9, -1, 0, V(), V()},
      {"two equal points", V(1, 1, 1), V(1, 1, 1), V(1, 1, 1), V(1, 1, 1), 0.0, 0, 1, V(1, 1, 1), V()},
      // Short crossing segments are not taken for parallel ones (the test is relative).
      {"short crossing", V(-2.5e-4, 0, 0), V(2.5e-4, 0, 0), V(0, -2.5e-4, 0), V(0, 2.5e-4, 0), 1e-12, 0, 1,
       V(0, 0, 0), V()},
  };
  for (const Case& c : cases)
  {
    int count = -5;
    double pts[6] = {};
    EXPECT_EQ(IntersectSegmentSegment(c.a0.AsArray(), c.a1.AsArray(), c.b0.AsArray(), c.b1.AsArray(), c.tol, count,
                                      pts),
              c.status)
        << c.name;
    EXPECT_EQ(count, c.count) << c.name;
    if (count >= 1)
    {
        EXPECT_NEAR((V(pts) - c.p).Length(), 0.0, 1e-12) << c.name;
    }
    if (count == 2)
    {
        EXPECT_NEAR((V(pts + 3) - c.q).Length(), 0.0, 1e-12) << c.name;
    }
  }
}

TEST(ZxGeomMeasures, IntersectSegmentSegmentMatchesBruteForce)
{
  Rng r(24);
  int met = 0;
  for (int k = 0; k < 400; ++k)
  {
    const V a0 = r.Point(), a1 = r.Point(), b0 = r.Point(), b1 = r.Point();
    // Brute-force distance between the segments.
    double best = 1e300;
    for (int i = 0; i <= 200; ++i)
    {
      const V pa = a0 + (a1 - a0) * (i / 200.0);
      double t = 0, d = 0;
      DistancePointSegment(b0.AsArray(), b1.AsArray(), pa.AsArray(), d, t);
      best = std::min(best, d);
    }
    const double tol = 0.1;
    int count = 0;
    double pts[6];
    const int status = IntersectSegmentSegment(a0.AsArray(), a1.AsArray(), b0.AsArray(), b1.AsArray(), tol, count, pts);
    if (best < tol - 1e-3)
    {
      ASSERT_EQ(status, 0) << k;
      ASSERT_EQ(count, 1);
      ++met;
      // The point lies within the tolerance of both segments.
      double d = 0, t = 0;
      DistancePointSegment(a0.AsArray(), a1.AsArray(), pts, d, t);
      EXPECT_LE(d, tol);
      DistancePointSegment(b0.AsArray(), b1.AsArray(), pts, d, t);
      EXPECT_LE(d, tol);
    }
    else if (best > tol + 1e-3)
    {
      EXPECT_EQ(status, -1) << k;
      EXPECT_EQ(count, 0);
    }
  }
  EXPECT_GT(met, 10);
}

TEST(ZxGeomMeasures, SolveQuadraticRoots)
{
  struct Case
  {
    double a, b, c;
    int status, count;
    double r0, r1;
  } cases[] = {
      {1, -3, 2, 0, 2, 1, 2},       // (t - 1)(t - 2)
      {2, 0, -8, 0, 2, -2, 2},
      {1, -2, 1, 0, 1, 1, 0},       // double root, given once
      {1, 0, 1, 0, 0, 0, 0},        // no real root
      {0, 2, -4, 0, 1, 2, 0},       // linear
      {0, 0, 1, -1, 0, 0, 0},       // no equation
      {1, 1e8, 1, 0, 2, -1e8, -1e-8}, // no cancellation in the small root
      {NAN, 1, 1, -1, 0, 0, 0},
  };
  for (const Case& c : cases)
  {
    int count = -1;
    double roots[2] = {};
    EXPECT_EQ(SolveQuadratic(c.a, c.b, c.c, count, roots), c.status);
    EXPECT_EQ(count, c.count);
    if (count >= 1)
    {
        EXPECT_NEAR(roots[0], c.r0, 1e-15 * std::fabs(c.r0) + 1e-300);
    }
    if (count == 2)
    {
        EXPECT_NEAR(roots[1], c.r1, 1e-15 * std::fabs(c.r1));
    }
  }
  Rng r(25);
  for (int k = 0; k < 200; ++k)
  {
    const double x0 = 5 * r(), x1 = 5 * r(), a = 0.1 + std::fabs(r());
    int count = 0;
    double roots[2];
    ASSERT_EQ(SolveQuadratic(a, -a * (x0 + x1), a * x0 * x1, count, roots), 0);
    if (count == 2)
    {
      EXPECT_NEAR(roots[0], std::min(x0, x1), 1e-9);
      EXPECT_NEAR(roots[1], std::max(x0, x1), 1e-9);
    }
  }
}

TEST(ZxGeomMeasures, IntersectLineCylinderAndPlaneParameter)
{
  // The x axis against a cylinder of radius 2 around the line x = 3, y = 0 along z: no, along y.
  const V q0(0, 0, 0), dx(1, 0, 0), axisPoint(3, 0, 5), axisY(0, 1, 0);
  int count = 0;
  double s[2];
  ASSERT_EQ(IntersectLineCylinder(q0.AsArray(), dx.AsArray(), axisPoint.AsArray(), axisY.AsArray(), 2.0, 1e-12, count,
                                  s),
            0);
  // Distance from (t, 0, 0) to the axis: sqrt((t - 3)^2 + 25) > 2 always: no root.
  EXPECT_EQ(count, 0);
  const V axisOnX(3, 0, 0);
  ASSERT_EQ(IntersectLineCylinder(q0.AsArray(), dx.AsArray(), axisOnX.AsArray(), axisY.AsArray(), 2.0, 1e-12, count, s),
            0);
  ASSERT_EQ(count, 2);
  EXPECT_DOUBLE_EQ(s[0], 1.0);
  EXPECT_DOUBLE_EQ(s[1], 5.0);
  // Parallel to the axis: refused.
  EXPECT_EQ(IntersectLineCylinder(q0.AsArray(), axisY.AsArray(), axisOnX.AsArray(), axisY.AsArray(), 2.0, 1e-12, count,
                                  s),
            -1);
  EXPECT_EQ(count, 0);

  Rng r(26);
  for (int k = 0; k < 200; ++k)
  {
    V d = r.Point(), u = r.Point();
    const V q = r.Point(), e = r.Point();
    d.Normalize();
    u.Normalize();
    const double radius = 0.2 + std::fabs(r());
    if (IntersectLineCylinder(q.AsArray(), d.AsArray(), e.AsArray(), u.AsArray(), radius, 1e-12, count, s) != 0)
      continue;
    for (int i = 0; i < count; ++i)
    {
        EXPECT_NEAR(DistancePointLine(e.AsArray(), u.AsArray(), (q + d * s[i]).AsArray()), radius, 1e-9);
    }
    // Midway between two roots the line is inside the cylinder.
    if (count == 2)
    {
        EXPECT_LT(DistancePointLine(e.AsArray(), u.AsArray(), (q + d * (0.5 * (s[0] + s[1]))).AsArray()), radius);
    }

    const V n = r.Point(), p = r.Point();
    double sp = 123;
    if (IntersectLinePlaneParameter(q.AsArray(), d.AsArray(), p.AsArray(), n.AsArray(), sp) == 0)
    {
        EXPECT_NEAR((q + d * sp - p).Dot(n), 0.0, 1e-9 * (1 + std::fabs(sp)));
    }
  }
  // A plane parameter counts in the given direction's length; parallel fails.
  const V s0(0, 0, 0), d2(0, 0, 2), pp(0, 0, 3), nz(0, 0, -5);
  double sp = 42;
  EXPECT_EQ(IntersectLinePlaneParameter(s0.AsArray(), d2.AsArray(), pp.AsArray(), nz.AsArray(), sp), 0);
  EXPECT_DOUBLE_EQ(sp, 1.5);
  sp = 42;
  EXPECT_EQ(IntersectLinePlaneParameter(s0.AsArray(), dx.AsArray(), pp.AsArray(), nz.AsArray(), sp), -1);
  EXPECT_EQ(sp, 42);
}
