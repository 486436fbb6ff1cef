#include <gtest/gtest.h>

#include "../kernel/ZxGeomTestSupport.h"

#include <cmath>
#include <random>

#include "foundation/ZxTriangleDistances.h"
#include <zx/geom/ZxgMeasures.h>
#include <zx/geom/ZxgVector3d.h>

namespace
{
using V = ZxgVector3d;

using Rng = ZxGeomTestRandom;

double SegDist(const V& a, const V& b, const V& p)
{
  double d = 0, t = 0;
  DistancePointSegment(a.AsArray(), b.AsArray(), p.AsArray(), d, t);
  return d;
}

// Independent point/triangle distance: the foot on the plane when it falls inside (by signed
// areas), else the nearest of the three edges.
double RefPointTriangle(const V& a, const V& b, const V& c, const V& p)
{
  const V n = (b - a).Cross(c - a);
  const double nn = n.SquareLength();
  double best = std::min({SegDist(a, b, p), SegDist(b, c, p), SegDist(c, a, p)});
  if (nn > 0.0)
  {
    const V foot = p - n * ((p - a).Dot(n) / nn);
    if ((b - a).Cross(foot - a).Dot(n) >= 0 && (c - b).Cross(foot - b).Dot(n) >= 0 &&
        (a - c).Cross(foot - c).Dot(n) >= 0)
      best = std::min(best, (p - foot).Length());
  }
  return best;
}

// Distance between two segments: the distance from a point of P to Q is convex along P.
double RefSegmentSegment(const V& p0, const V& p1, const V& q0, const V& q1)
{
  return ZxGeomMinimizeConvex([&](double r) { return SegDist(q0, q1, p0 + (p1 - p0) * r); });
}

double RefSegmentTriangle(const V& p0, const V& p1, const V& a, const V& b, const V& c)
{
  return ZxGeomMinimizeConvex([&](double r) { return RefPointTriangle(a, b, c, p0 + (p1 - p0) * r); });
}

double RefTriangleTriangle(const V A[3], const V B[3])
{
  double best = HUGE_VAL;
  for (int i = 0; i < 3; ++i)
  {
    best = std::min(best, RefSegmentTriangle(A[i], A[(i + 1) % 3], B[0], B[1], B[2]));
    best = std::min(best, RefSegmentTriangle(B[i], B[(i + 1) % 3], A[0], A[1], A[2]));
  }
  return best;
}

V TriPoint(const V& a, const V& b, const V& c, double s, double t)
{
  return a + (b - a) * s + (c - a) * t;
}

void ExpectOnTriangle(double s, double t)
{
  EXPECT_GE(s, -1e-12);
  EXPECT_GE(t, -1e-12);
  EXPECT_LE(s + t, 1.0 + 1e-12);
}

double PT(const V& a, const V& b, const V& c, const V& p, double& s, double& t)
{
  const V e0 = b - a, e1 = c - a;
  return SqDistPointTriangleParam(p.AsArray(), a.AsArray(), b.AsArray(), c.AsArray(), e0.AsArray(), e1.AsArray(), s, t);
}
} // namespace

TEST(ZxTriangleDistances, PointTriangleClosedForms)
{
  const V a(0, 0, 0), b(2, 0, 0), c(0, 2, 0);
  double s = -1, t = -1;
  EXPECT_EQ(PT(a, b, c, b, s, t), 0.0); // on a vertex: its own (s, t)
  EXPECT_EQ(s, 1.0);
  EXPECT_EQ(t, 0.0);
  EXPECT_DOUBLE_EQ(PT(a, b, c, V(0.5, 0.5, 3), s, t), 9.0); // above the interior
  EXPECT_DOUBLE_EQ(s, 0.25);
  EXPECT_DOUBLE_EQ(t, 0.25);
  EXPECT_DOUBLE_EQ(PT(a, b, c, V(2, 2, 0), s, t), 2.0); // beyond the middle of V1V2
  EXPECT_DOUBLE_EQ(s + t, 1.0);
  EXPECT_DOUBLE_EQ(s, 0.5);
  const double tri[9] = {0, 0, 0, 2, 0, 0, 0, 2, 0};
  const double p[3] = {-3, -4, 0};
  EXPECT_DOUBLE_EQ(SqDistPointTriangle(tri, p), 25.0);
}

TEST(ZxTriangleDistances, PointTriangleMatchesReference)
{
  Rng r(41);
  for (int k = 0; k < 2000; ++k)
  {
    const V a = r.Point(), b = r.Point(), c = r.Point(), p = r.Point() * 2.0;
    double s = 0, t = 0;
    const double q = PT(a, b, c, p, s, t);
    const double ref = RefPointTriangle(a, b, c, p);
    ASSERT_NEAR(std::sqrt(q), ref, 1e-9) << k;
    ExpectOnTriangle(s, t);
    EXPECT_NEAR((TriPoint(a, b, c, s, t) - p).SquareLength(), q, 1e-9);
  }
}

TEST(ZxTriangleDistances, PointTriangleDegenerateAndSmall)
{
  double s = -1, t = -1;
  // Collinear: measured against the longest edge V0V2 here, parameters on that edge.
  EXPECT_DOUBLE_EQ(PT(V(0, 0, 0), V(1, 0, 0), V(3, 0, 0), V(2, 1, 0), s, t), 1.0);
  EXPECT_DOUBLE_EQ(s, 0.0);
  EXPECT_DOUBLE_EQ(t, 2.0 / 3.0);
  // V1 = V2: the edge V0V1 (V1V2 has no length, V0V1 and V0V2 tie: V0V1).
  EXPECT_DOUBLE_EQ(PT(V(0, 0, 0), V(4, 0, 0), V(4, 0, 0), V(1, 3, 0), s, t), 9.0);
  EXPECT_DOUBLE_EQ(s, 0.25);
  EXPECT_DOUBLE_EQ(t, 0.0);
  // All three equal: the vertex.
  EXPECT_DOUBLE_EQ(PT(V(1, 1, 1), V(1, 1, 1), V(1, 1, 1), V(1, 1, 3), s, t), 4.0);
  EXPECT_EQ(s, 0.0);
  EXPECT_EQ(t, 0.0);
  // Equilateral collinear-by-ties: all edges equal length can only happen for a point triangle;
  // a micrometre equilateral triangle in metre units is a sound triangle: a point on its
  // centroid is on it, not at the inradius from an edge.
  const double e = 1e-6;
  const V a(0, 0, 0), b(e, 0, 0), c(0.5 * e, std::sqrt(3.0) / 2 * e, 0);
  const V centroid = (a + b + c) * (1.0 / 3.0);
  EXPECT_LT(PT(a, b, c, centroid, s, t), 1e-30);
  EXPECT_NEAR(s, 1.0 / 3.0, 1e-9);
  EXPECT_NEAR(t, 1.0 / 3.0, 1e-9);
  EXPECT_NEAR(PT(a, b, c, centroid + V(0, 0, 2e-6), s, t), 4e-12, 1e-24);
}

TEST(ZxTriangleDistances, SegmentSegmentCases)
{
  struct Case
  {
    const char* name;
    V p0, p1, q0, q1;
    double sq, s, t;
  } cases[] = {
      {"identical", V(0, 0, 0), V(1, 0, 0), V(0, 0, 0), V(1, 0, 0), 0.0, 0.0, 0.0},
      {"reversed", V(0, 0, 0), V(1, 0, 0), V(1, 0, 0), V(0, 0, 0), 0.0, 1.0, 0.0},
      {"crossing", V(-1, 0, 0), V(1, 0, 0), V(0, -1, 0), V(0, 3, 0), 0.0, 0.5, 0.25},
      {"skew above", V(-1, 0, 0), V(1, 0, 0), V(0, -1, 2), V(0, 1, 2), 4.0, 0.5, 0.5},
      {"end to end", V(0, 0, 0), V(1, 0, 0), V(2, 0, 0), V(3, 0, 0), 1.0, 1.0, 0.0},
      {"parallel offset", V(0, 0, 0), V(4, 0, 0), V(1, 3, 0), V(2, 3, 0), 9.0, 0.25, 0.0},
      // Short crossing segments are not parallel: the relative test measures them exactly.
      {"short crossing", V(-2.5e-4, 0, 0), V(2.5e-4, 0, 0), V(0, -2.5e-4, 0), V(0, 2.5e-4, 0), 0.0, 0.5, 0.5},
      {"P a point", V(1, 1, 0), V(1, 1, 0), V(0, 0, 0), V(4, 0, 0), 1.0, 0.0, 0.25},
      {"Q a point", V(0, 0, 0), V(4, 0, 0), V(3, 2, 0), V(3, 2, 0), 4.0, 0.75, 0.0},
      {"two points", V(0, 0, 0), V(0, 0, 0), V(0, 3, 4), V(0, 3, 4), 25.0, 0.0, 0.0},
  };
  for (const Case& c : cases)
  {
    double s = -1, t = -1;
    const double q =
        SqDistSegmentSegment(c.p0.AsArray(), c.p1.AsArray(), c.q0.AsArray(), c.q1.AsArray(), 1e-12, s, t);
    EXPECT_NEAR(q, c.sq, 1e-15) << c.name;
    EXPECT_NEAR(s, c.s, 1e-12) << c.name;
    EXPECT_NEAR(t, c.t, 1e-12) << c.name;
  }
}

TEST(ZxTriangleDistances, SegmentSegmentMatchesReference)
{
  Rng r(42);
  for (int k = 0; k < 1500; ++k)
  {
    V p0 = r.Point(), p1 = r.Point(), q0 = r.Point(), q1 = r.Point();
    if (k % 5 == 0)
      q1 = q0 + (p1 - p0) * (0.3 * r() + 0.5); // parallel
    if (k % 7 == 0)
    {
      p0 = p0 * 1e-4; // short segments
      p1 = p1 * 1e-4;
      q0 = q0 * 1e-4;
      q1 = q1 * 1e-4;
    }
    const double scale = (k % 7 == 0) ? 1e-4 : 1.0;
    double s = 0, t = 0;
    const double q = SqDistSegmentSegment(p0.AsArray(), p1.AsArray(), q0.AsArray(), q1.AsArray(), 1e-12, s, t);
    ASSERT_NEAR(std::sqrt(q), RefSegmentSegment(p0, p1, q0, q1), 1e-8 * scale) << k;
    EXPECT_GE(s, 0.0);
    EXPECT_LE(s, 1.0);
    EXPECT_GE(t, 0.0);
    EXPECT_LE(t, 1.0);
    EXPECT_NEAR(((p0 + (p1 - p0) * s) - (q0 + (q1 - q0) * t)).SquareLength(), q, 1e-12 * scale * scale);
  }
}

TEST(ZxTriangleDistances, SegmentTriangleCases)
{
  const V a(0, 0, 0), b(2, 0, 0), c(0, 2, 0);
  double r = -1, s = -1, t = -1;
  // Piercing: exactly 0 with the piercing parameters.
  EXPECT_EQ(SqDistSegmentTriangle(V(0.5, 0.5, -1).AsArray(), V(0.5, 0.5, 3).AsArray(), a.AsArray(), b.AsArray(),
                                  c.AsArray(), 1e-12, r, s, t),
            0.0);
  EXPECT_DOUBLE_EQ(r, 0.25);
  EXPECT_DOUBLE_EQ(s, 0.25);
  EXPECT_DOUBLE_EQ(t, 0.25);
  // Parallel above the interior: the squared height, start point wins the tie.
  EXPECT_DOUBLE_EQ(SqDistSegmentTriangle(V(0.2, 0.2, 2).AsArray(), V(0.6, 0.2, 2).AsArray(), a.AsArray(), b.AsArray(),
                                         c.AsArray(), 1e-12, r, s, t),
                   4.0);
  EXPECT_EQ(r, 0.0);
  EXPECT_DOUBLE_EQ(s, 0.1);
  EXPECT_DOUBLE_EQ(t, 0.1);
  // A zero-length segment far away is not at distance 0: it is the point it is.
  const V far(5, 5, 5);
  EXPECT_DOUBLE_EQ(SqDistSegmentTriangle(far.AsArray(), far.AsArray(), a.AsArray(), b.AsArray(), c.AsArray(), 1e-12, r,
                                         s, t),
                   RefPointTriangle(a, b, c, far) * RefPointTriangle(a, b, c, far));
  EXPECT_EQ(r, 0.0);
  // A collinear triangle 5 units from a segment is 5 units away.
  const V m(1, 0, 0);
  EXPECT_NEAR(SqDistSegmentTriangle(V(0, 5, -1).AsArray(), V(0, 5, 1).AsArray(), a.AsArray(), m.AsArray(), b.AsArray(),
                                    1e-12, r, s, t),
              25.0, 1e-12);
  EXPECT_DOUBLE_EQ(r, 0.5);
  // A triangle with V1 = V2 against a segment crossing its edge V0V1 away from the segment's plane.
  EXPECT_NEAR(SqDistSegmentTriangle(V(1, 1, 0).AsArray(), V(1, 1, 2).AsArray(), a.AsArray(), b.AsArray(), b.AsArray(),
                                    1e-12, r, s, t),
              1.0, 1e-12);
  EXPECT_NEAR(s + t, 0.5, 1e-12);
}

TEST(ZxTriangleDistances, SegmentTriangleMatchesReference)
{
  Rng r(43);
  for (int k = 0; k < 1000; ++k)
  {
    const V a = r.Point(), b = r.Point(), c = r.Point();
    V p0 = r.Point() * 1.5, p1 = r.Point() * 1.5;
    if (k % 6 == 0)
      p1 = p0 + ((b - a) * r() + (c - a) * r()); // parallel to the plane
    V cc = c;
    if (k % 9 == 0)
      cc = a + (b - a) * (2 * r()); // collinear triangle
    double rr = 0, s = 0, t = 0;
    const double q =
        SqDistSegmentTriangle(p0.AsArray(), p1.AsArray(), a.AsArray(), b.AsArray(), cc.AsArray(), 1e-12, rr, s, t);
    ASSERT_NEAR(std::sqrt(q), RefSegmentTriangle(p0, p1, a, b, cc), 1e-8) << k;
    EXPECT_GE(rr, 0.0);
    EXPECT_LE(rr, 1.0);
    ExpectOnTriangle(s, t);
    EXPECT_NEAR(((p0 + (p1 - p0) * rr) - TriPoint(a, b, cc, s, t)).SquareLength(), q, 1e-9) << k;
  }
}

TEST(ZxTriangleDistances, TriangleTriangleCasesAndReference)
{
  // Sharing a vertex gives 0.
  const V a0(0, 0, 0), a1(1, 0, 0), a2(0, 1, 0), b1(-1, 0, 1), b2(0, -1, 1);
  double s = -1, t = -1, u = -1, v = -1;
  EXPECT_EQ(SqDistTriangleTriangle(a0.AsArray(), a1.AsArray(), a2.AsArray(), a0.AsArray(), b1.AsArray(), b2.AsArray(),
                                   1e-12, s, t, u, v),
            0.0);
  // Parallel triangles 2 apart.
  const V c0(0, 0, 2), c1(1, 0, 2), c2(0, 1, 2);
  EXPECT_DOUBLE_EQ(SqDistTriangleTriangle(a0.AsArray(), a1.AsArray(), a2.AsArray(), c0.AsArray(), c1.AsArray(),
                                          c2.AsArray(), 1e-12, s, t, u, v),
                   4.0);
  // A triangle with two equal vertices is a segment, not a clash with everything.
  const V d0(5, 5, 5), d1(6, 5, 5);
  EXPECT_GT(SqDistTriangleTriangle(a0.AsArray(), a1.AsArray(), a2.AsArray(), d0.AsArray(), d1.AsArray(), d1.AsArray(),
                                   1e-12, s, t, u, v),
            40.0);
  EXPECT_GT(SqDistTriangleTriangle(d0.AsArray(), d0.AsArray(), d0.AsArray(), a0.AsArray(), a1.AsArray(), a2.AsArray(),
                                   1e-12, s, t, u, v),
            40.0);

  Rng r(44);
  for (int k = 0; k < 400; ++k)
  {
    V A[3] = {r.Point(), r.Point(), r.Point()};
    const V shift = r.Point();
    V B[3] = {r.Point() + shift, r.Point() + shift, r.Point() + shift};
    if (k % 8 == 0)
      B[2] = B[0] + (B[1] - B[0]) * 0.5; // sliver
    double ps = 0, pt = 0, pu = 0, pv = 0;
    const double q = SqDistTriangleTriangle(A[0].AsArray(), A[1].AsArray(), A[2].AsArray(), B[0].AsArray(),
                                            B[1].AsArray(), B[2].AsArray(), 1e-12, ps, pt, pu, pv);
    ASSERT_NEAR(std::sqrt(q), RefTriangleTriangle(A, B), 1e-8) << k;
    ExpectOnTriangle(ps, pt);
    ExpectOnTriangle(pu, pv);
    EXPECT_NEAR((TriPoint(A[0], A[1], A[2], ps, pt) - TriPoint(B[0], B[1], B[2], pu, pv)).SquareLength(), q, 1e-9);

    // The variant with edges gives the same answer.
    const V e0 = A[1] - A[0], e1 = A[2] - A[0], f0 = B[1] - B[0], f1 = B[2] - B[0];
    double s2 = 0, t2 = 0, u2 = 0, v2 = 0;
    EXPECT_EQ(SqDistTriangleTriangleWithEdges(A[0].AsArray(), A[1].AsArray(), A[2].AsArray(), e0.AsArray(),
                                              e1.AsArray(), B[0].AsArray(), B[1].AsArray(), B[2].AsArray(),
                                              f0.AsArray(), f1.AsArray(), 1e-12, s2, t2, u2, v2),
              q);
    EXPECT_EQ(s2, ps);
    EXPECT_EQ(v2, pv);
  }
}

TEST(ZxTriangleDistances, SegmentLikeTrianglesAndLongParallelSegmentsUnderRotation)
{
  // A turn about an oblique axis and a far offset, as hosts place their parts.
  const V axis = V(1, 2, 3) * (1.0 / std::sqrt(14.0));
  const double angle = 0.7;
  const auto place = [&](const V& p) {
    const V turned = p * std::cos(angle) + axis.Cross(p) * std::sin(angle) + axis * (axis.Dot(p) * (1 - std::cos(angle)));
    return turned + V(3162.952, 245.0672, 2119.5012);
  };
  for (double length : {1.0, 100.0, 1e4})
  {
    // A triangle whose third corner is computed on its first edge is that edge: a point 1.5 off
    // its middle (and one beyond its end) is measured from it.
    const V v0 = place(V(0, 0, 0)), v1 = place(V(length, 0, 0));
    const V v2 = v0 + (v1 - v0) * 0.37;
    double s = 0, t = 0;
    EXPECT_NEAR(std::sqrt(PT(v0, v1, v2, place(V(0.5 * length, 1.5, 0)), s, t)), 1.5, 1e-9 * length) << length;
    EXPECT_NEAR(std::sqrt(PT(v0, v1, v2, place(V(length + 2.0, 0, 0)), s, t)), 2.0, 1e-9 * length) << length;

    // Parallel segments a unit apart, overlapping: squared distance 1.
    const V p0 = place(V(0, 0, 0)), p1 = place(V(length, 0, 0));
    const V q0 = place(V(0.25 * length, 1, 0)), q1 = place(V(1.5 * length, 1, 0));
    const double q = SqDistSegmentSegment(p0.AsArray(), p1.AsArray(), q0.AsArray(), q1.AsArray(), 1e-12, s, t);
    EXPECT_NEAR(q, 1.0, 1e-9 * length) << length;
  }
}
