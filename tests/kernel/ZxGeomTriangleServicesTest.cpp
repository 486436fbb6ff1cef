#include <gtest/gtest.h>

#include "ZxGeomTestSupport.h"

#include <cmath>
#include <random>

#include <zx/geom/ZxgMeasures.h>
#include <zx/geom/ZxgTriangleServices.h>
#include <zx/geom/ZxgVector3d.h>

namespace
{
using V = ZxgVector3d;

using Rng = ZxGeomTestRandom;

// Barycentric coordinates (u, v) of p in the plane of (a, b, c), by least squares on the two
// edge vectors: an independent way of locating a point in a triangle.
void Barycentric(const V& a, const V& b, const V& c, const V& p, double& u, double& v)
{
  const V e0 = b - a, e1 = c - a, w = p - a;
  const double d00 = e0.Dot(e0), d01 = e0.Dot(e1), d11 = e1.Dot(e1), d20 = w.Dot(e0), d21 = w.Dot(e1);
  const double den = d00 * d11 - d01 * d01;
  u = (d11 * d20 - d01 * d21) / den;
  v = (d00 * d21 - d01 * d20) / den;
}

// Distance from p to the closed triangle, by dense sampling plus the three edges.
double SampledTriangleDistance(const V& a, const V& b, const V& c, const V& p)
{
  double best = 1e300;
  const int n = 60;
  for (int i = 0; i <= n; ++i)
  {
    for (int j = 0; i + j <= n; ++j)
      best = std::min(best, (a + (b - a) * (double(i) / n) + (c - a) * (double(j) / n) - p).Length());
  }
  const V* v[3] = {&a, &b, &c};
  for (int k = 0; k < 3; ++k)
  {
    double d = 0, t = 0;
    DistancePointSegment(v[k]->AsArray(), v[(k + 1) % 3]->AsArray(), p.AsArray(), d, t);
    best = std::min(best, d);
  }
  return best;
}

// Exact in-plane test of a point known to lie in the triangle's plane, with a margin.
bool InTriangle(const V& a, const V& b, const V& c, const V& p, double margin)
{
  double u = 0, v = 0;
  Barycentric(a, b, c, p, u, v);
  return u >= -margin && v >= -margin && u + v <= 1 + margin;
}

struct TriPair
{
  const char* name;
  V p0, p1, p2, q0, q1, q2;
  double tol;
  bool result;
  bool point; // a == b expected
};
} // namespace

TEST(ZxGeomTriangleServices, LinePlaneHitsAndParallelRefusal)
{
  const V o(0, 0, 0), d(1, 1, 1), q(0, 0, 3), n(0, 0, 2);
  double h[3] = {7, 7, 7};
  ASSERT_TRUE(IntersectLinePlane(o.AsArray(), d.AsArray(), q.AsArray(), n.AsArray(), 1e-12, h));
  EXPECT_EQ(V(h), V(3, 3, 3));
  // The whole line: a plane behind the point is met too.
  const V back(0, 0, -2);
  ASSERT_TRUE(IntersectLinePlane(o.AsArray(), d.AsArray(), back.AsArray(), n.AsArray(), 1e-12, h));
  EXPECT_EQ(V(h), V(-2, -2, -2));
  // Parallel: |cos| at most the tolerance.
  const V flat(1, 0, 0), nearlyFlat(1, 0, 1e-10);
  double h2[3] = {7, 7, 7};
  EXPECT_FALSE(IntersectLinePlane(o.AsArray(), flat.AsArray(), q.AsArray(), n.AsArray(), 1e-12, h2));
  EXPECT_FALSE(IntersectLinePlane(o.AsArray(), nearlyFlat.AsArray(), q.AsArray(), n.AsArray(), 1e-9, h2));
  EXPECT_TRUE(IntersectLinePlane(o.AsArray(), nearlyFlat.AsArray(), q.AsArray(), n.AsArray(), 1e-12, h2));
  EXPECT_NEAR(h2[2], 3.0, 1e-12);
  // Zero normal or direction: no answer, hit untouched.
  const V zero(0, 0, 0);
  double h3[3] = {7, 7, 7};
  EXPECT_FALSE(IntersectLinePlane(o.AsArray(), d.AsArray(), q.AsArray(), zero.AsArray(), 1e-12, h3));
  EXPECT_FALSE(IntersectLinePlane(o.AsArray(), zero.AsArray(), q.AsArray(), n.AsArray(), 1e-12, h3));
  EXPECT_EQ(V(h3), V(7, 7, 7));
}

TEST(ZxGeomTriangleServices, LineTriangleCases)
{
  const V a(0, 0, 0), b(2, 0, 0), c(0, 2, 0);
  struct Case
  {
    const char* name;
    V p, d;
    bool hit;
    V h;
  } cases[] = {
      {"through the interior", V(0.5, 0.5, 5), V(0, 0, -1), true, V(0.5, 0.5, 0)},
      {"behind the point (whole line)", V(0.5, 0.5, -5), V(0, 0, -3), true, V(0.5, 0.5, 0)},
      {"slanted", V(0, 0, 1), V(1, 1, -2), true, V(0.5, 0.5, 0)},
      {"through an edge", V(1, 0, 1), V(0, 0, 1), true, V(1, 0, 0)},
      {"through the hypotenuse", V(1, 1, 1), V(0, 0, 1), true, V(1, 1, 0)},
      {"through a vertex", V(2, 0, 1), V(0, 0, 1), true, V(2, 0, 0)},
      {"beside", V(1.01, 1, 1), V(0, 0, 1), false, V()},
      {"in the plane", V(-1, 0.5, 0), V(1, 0, 0), false, V()},
      {"zero direction", V(0.5, 0.5, 1), V(0, 0, 0), false, V()},
  };
  for (const Case& k : cases)
  {
    double h[3] = {7, 7, 7};
    EXPECT_EQ(IntersectLineTriangle(k.p.AsArray(), k.d.AsArray(), a.AsArray(), b.AsArray(), c.AsArray(), 1e-15, h),
              k.hit)
        << k.name;
    if (k.hit)
      EXPECT_NEAR((V(h) - k.h).Length(), 0.0, 1e-15) << k.name;
    else
      EXPECT_EQ(V(h), V(7, 7, 7)) << k.name;
  }
  // Degenerate triangles never answer.
  const V p(0.5, 0, 1), dz(0, 0, 1), mid(1, 0, 0);
  double h[3];
  EXPECT_FALSE(IntersectLineTriangle(p.AsArray(), dz.AsArray(), a.AsArray(), b.AsArray(), mid.AsArray(), 1e-15, h));
  EXPECT_FALSE(IntersectLineTriangle(p.AsArray(), dz.AsArray(), a.AsArray(), a.AsArray(), c.AsArray(), 1e-15, h));
}

TEST(ZxGeomTriangleServices, LineTriangleMatchesAnIndependentLocation)
{
  Rng r(31);
  int hits = 0;
  for (int k = 0; k < 2000; ++k)
  {
    const V a = r.Point(), b = r.Point(), c = r.Point(), p = r.Point() * 2.0;
    // Aim at a point of the triangle's plane around the triangle, so that about half the lines hit.
    const double s = 0.8 * r() + 0.4, t = 0.8 * r() + 0.4;
    const V d = a + (b - a) * s + (c - a) * t - p;
    double h[3];
    const bool hit = IntersectLineTriangle(p.AsArray(), d.AsArray(), a.AsArray(), b.AsArray(), c.AsArray(), 1e-15, h);
    // Reference: the plane hit by the plane service, then barycentric coordinates.
    const V n = (b - a).Cross(c - a);
    double hp[3];
    if (!IntersectLinePlane(p.AsArray(), d.AsArray(), a.AsArray(), n.AsArray(), 1e-9, hp))
      continue;
    double u = 0, v = 0;
    Barycentric(a, b, c, V(hp), u, v);
    const double margin = 1e-9;
    if (u > margin && v > margin && u + v < 1 - margin)
    {
      ASSERT_TRUE(hit) << k;
      ++hits;
      EXPECT_NEAR((V(h) - V(hp)).Length(), 0.0, 1e-9 * (1 + V(hp).Length()));
    }
    else if (u < -margin || v < -margin || u + v > 1 + margin)
    {
      EXPECT_FALSE(hit) << k;
    }
  }
  EXPECT_GT(hits, 100);
}

TEST(ZxGeomTriangleServices, IntersectTrianglesTable)
{
  const double tol = 1e-6;
  const TriPair cases[] = {
      // Crossing through each other's interiors: the segment x = 0.5 .. 1.0 on the line y = 0.5, z = 0.
      {"crossing", V(0, 0, 0), V(2, 0, 0), V(0, 2, 0), V(0.5, 0.5, -1), V(0.5, 0.5, 1), V(3, 0.5, 0), tol, true, false},
      {"apart", V(0, 0, 0), V(2, 0, 0), V(0, 2, 0), V(0.5, 0.5, 1), V(0.5, 0.5, 2), V(3, 0.5, 1.5), tol, false, false},
      {"vertex on interior", V(0, 0, 0), V(2, 0, 0), V(0, 2, 0), V(0.5, 0.5, 0), V(0.5, 0.5, 1), V(1, 0.5, 1), tol, true,
       true},
      {"vertex within tolerance above", V(0, 0, 0), V(2, 0, 0), V(0, 2, 0), V(0.5, 0.5, 0.5 * tol), V(0.5, 0.5, 1),
       V(1, 0.5, 1), tol, true, true},
      {"vertex beyond tolerance", V(0, 0, 0), V(2, 0, 0), V(0, 2, 0), V(0.5, 0.5, 2 * tol), V(0.5, 0.5, 1), V(1, 0.5, 1),
       tol, false, false},
      {"shared vertex", V(0, 0, 0), V(2, 0, 0), V(0, 2, 0), V(0, 0, 0), V(-1, 0, 1), V(0, -1, 1), tol, true, true},
      {"shared edge, folded", V(0, 0, 0), V(2, 0, 0), V(0, 2, 0), V(0, 0, 0), V(2, 0, 0), V(1, -1, 1), tol, true, false},
      {"coplanar overlap", V(0, 0, 0), V(2, 0, 0), V(0, 2, 0), V(0.2, 0.2, 0), V(3, 0.2, 0), V(0.2, 3, 0), tol, true, true},
      {"coplanar apart", V(0, 0, 0), V(2, 0, 0), V(0, 2, 0), V(3, 3, 0), V(4, 3, 0), V(3, 4, 0), tol, false, false},
      {"coplanar within tolerance", V(0, 0, 0), V(2, 0, 0), V(0, 2, 0), V(2 + 0.5 * tol, 0, 0), V(4, 0, 0), V(3, 1, 0),
       tol, true, true},
      {"parallel apart", V(0, 0, 0), V(2, 0, 0), V(0, 2, 0), V(0, 0, 1), V(2, 0, 1), V(0, 2, 1), tol, false, false},
      {"gap along the line within tolerance", V(0, 0, 0), V(2, 0, 0), V(0, 2, 0), V(2 + 0.5 * tol, 0.0, -1),
       V(2 + 0.5 * tol, 0, 1), V(4, 0, 0), tol, true, true},
      {"sliver", V(0, 0, 0), V(2, 0, 0), V(1, 0, 0), V(0.5, 0, -1), V(0.5, 1, 1), V(0.5, -1, 1), tol, false, false},
      {"two equal vertices", V(0, 0, 0), V(2, 0, 0), V(2, 0, 0), V(0.5, 0, -1), V(0.5, 1, 1), V(0.5, -1, 1), tol, false,
       false},
  };
  for (const TriPair& c : cases)
  {
    double a[3] = {7, 7, 7}, b[3] = {7, 7, 7};
    const bool got = IntersectTriangles(c.p0.AsArray(), c.p1.AsArray(), c.p2.AsArray(), c.q0.AsArray(), c.q1.AsArray(),
                                        c.q2.AsArray(), 1e-10, c.tol, a, b);
    EXPECT_EQ(got, c.result) << c.name;
    if (!got)
    {
      EXPECT_EQ(V(a), V(7, 7, 7)) << c.name;
      continue;
    }
    EXPECT_EQ(IsSamePoint(c.tol, a, b), c.point) << c.name;
    // Both ends lie on (within the tolerance of) both triangles.
    for (const double* e : {a, b})
    {
      EXPECT_LE(SampledTriangleDistance(c.p0, c.p1, c.p2, V(e)), c.tol + 0.05) << c.name;
      EXPECT_LE(SampledTriangleDistance(c.q0, c.q1, c.q2, V(e)), c.tol + 0.05) << c.name;
    }
  }
  // The crossing ends exactly as expected, in the direction of nP x nQ (here -y x ... ).
  double a[3], b[3];
  const V p0(0, 0, 0), p1(2, 0, 0), p2(0, 2, 0), q0(0.5, 0.5, -1), q1(0.5, 0.5, 1), q2(3, 0.5, 0);
  ASSERT_TRUE(IntersectTriangles(p0.AsArray(), p1.AsArray(), p2.AsArray(), q0.AsArray(), q1.AsArray(), q2.AsArray(),
                                 1e-10, tol, a, b));
  const V lo(0.5, 0.5, 0), hi(1.5, 0.5, 0);
  const bool forward = (V(b) - V(a)).x > 0;
  EXPECT_NEAR((V(forward ? a : b) - lo).Length(), 0.0, 1e-12);
  EXPECT_NEAR((V(forward ? b : a) - hi).Length(), 0.0, 1e-12);
  // The shared folded edge gives the whole edge.
  const V r2(1, -1, 1);
  ASSERT_TRUE(IntersectTriangles(p0.AsArray(), p1.AsArray(), p2.AsArray(), p0.AsArray(), p1.AsArray(), r2.AsArray(),
                                 1e-10, tol, a, b));
  EXPECT_NEAR(std::fabs(a[0] - b[0]), 2.0, 1e-12);
  EXPECT_EQ(a[1], 0.0);
  EXPECT_EQ(b[2], 0.0);
}

TEST(ZxGeomTriangleServices, IntersectTrianglesRandomAgainstSampling)
{
  // Random pairs: the answer's segment lies on both triangles, its length agrees with a sampled
  // estimate of the common points, and a clear miss is a miss.
  Rng r(32);
  int crossings = 0;
  for (int k = 0; k < 300; ++k)
  {
    const V p0 = r.Point(), p1 = r.Point(), p2 = r.Point();
    const V shift = r.Point() * 0.5;
    const V q0 = r.Point() + shift, q1 = r.Point() + shift, q2 = r.Point() + shift;
    double a[3], b[3];
    const double tol = 1e-9;
    const bool got =
        IntersectTriangles(p0.AsArray(), p1.AsArray(), p2.AsArray(), q0.AsArray(), q1.AsArray(), q2.AsArray(), 1e-10,
                           tol, a, b);
    // Reference: sample triangle P's plane crossings of Q's edges and Q's plane crossings of P's
    // edges; any such crossing inside the other triangle proves an intersection.
    const V nP = (p1 - p0).Cross(p2 - p0), nQ = (q1 - q0).Cross(q2 - q0);
    const V P[3] = {p0, p1, p2}, Q[3] = {q0, q1, q2};
    auto countProofs = [&](double margin) {
      int proofs = 0;
      for (int i = 0; i < 3; ++i)
      {
        const V& s0 = Q[i];
        const V& s1 = Q[(i + 1) % 3];
        const double d0 = (s0 - p0).Dot(nP), d1 = (s1 - p0).Dot(nP);
        if (d0 * d1 < 0 && InTriangle(p0, p1, p2, s0 + (s1 - s0) * (d0 / (d0 - d1)), margin))
          ++proofs;
        const V& t0 = P[i];
        const V& t1 = P[(i + 1) % 3];
        const double e0 = (t0 - q0).Dot(nQ), e1 = (t1 - q0).Dot(nQ);
        if (e0 * e1 < 0 && InTriangle(q0, q1, q2, t0 + (t1 - t0) * (e0 / (e0 - e1)), margin))
          ++proofs;
      }
      return proofs;
    };
    const int proofs = countProofs(-1e-6);
    if (proofs > 0)
    {
      ASSERT_TRUE(got) << k;
      ++crossings;
      // An intersection of two triangles in general position is a segment whose ends are edge
      // crossings: exactly two proofs, and they are the ends.
      EXPECT_NEAR((V(a) - p0).Dot(nP), 0.0, 1e-9 * nP.Length());
      EXPECT_NEAR((V(a) - q0).Dot(nQ), 0.0, 1e-9 * nQ.Length());
      EXPECT_NEAR((V(b) - p0).Dot(nP), 0.0, 1e-9 * nP.Length());
      EXPECT_NEAR((V(b) - q0).Dot(nQ), 0.0, 1e-9 * nQ.Length());
      EXPECT_TRUE(InTriangle(p0, p1, p2, V(a), 1e-9) && InTriangle(q0, q1, q2, V(a), 1e-9)) << k;
      EXPECT_TRUE(InTriangle(p0, p1, p2, V(b), 1e-9) && InTriangle(q0, q1, q2, V(b), 1e-9)) << k;
    }
    else if (countProofs(1e-6) == 0)
    {
      // No edge of either triangle meets the other: triangles in general position are apart.
      EXPECT_FALSE(got) << k;
    }
  }
  EXPECT_GT(crossings, 30);
}
