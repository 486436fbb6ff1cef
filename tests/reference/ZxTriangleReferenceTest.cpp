// Triangle primitives beside CGAL: the box overlap and the triangle intersection against CGAL's
// exact predicates and constructions, the triangle distances against CGAL's distances.
#include <gtest/gtest.h>

// CGAL's lazy-kernel converters trip GCC 12's flow analysis; the warning is about its headers.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include <cmath>
#include <random>
#include <boost/variant/get.hpp>

#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/intersections.h>
#include <CGAL/squared_distance_3.h>

#include "foundation/ZxTriangleClassification.h"
#include "foundation/ZxTriangleDistances.h"
#include <zx/geom/ZxgMeasures.h>
#include <zx/geom/ZxgTriangleServices.h>

namespace
{
using EK = CGAL::Exact_predicates_exact_constructions_kernel;
using IK = CGAL::Exact_predicates_inexact_constructions_kernel;

struct Rng
{
  explicit Rng(unsigned seed) : gen(seed) {}
  double operator()() { return dist(gen); }
  std::mt19937 gen;
  std::uniform_real_distribution<double> dist{-1.0, 1.0};
};

bool ExactOverlap(const float c[3], const float h[3], const float t[9], double grow)
{
  const EK::Point_3 a(t[0], t[1], t[2]), b(t[3], t[4], t[5]), d(t[6], t[7], t[8]);
  const EK::FT g(grow);
  const EK::Iso_cuboid_3 box(EK::FT(c[0]) - EK::FT(h[0]) - g, EK::FT(c[1]) - EK::FT(h[1]) - g,
                             EK::FT(c[2]) - EK::FT(h[2]) - g, EK::FT(c[0]) + EK::FT(h[0]) + g,
                             EK::FT(c[1]) + EK::FT(h[1]) + g, EK::FT(c[2]) + EK::FT(h[2]) + g);
  return CGAL::do_intersect(EK::Triangle_3(a, b, d), box);
}
} // namespace

TEST(ZxTriangleReference, TriangleBoxOverlapAgreesWithExactPredicates)
{
  Rng r(61);
  int overlaps = 0, separated = 0, nearTouch = 0;
  for (int k = 0; k < 20000; ++k)
  {
    // Boxes of varied shape, triangles of varied size around them, some at large coordinates.
    const float offset = (k % 4 == 0) ? 1000.0f : 0.0f;
    const float c[3] = {float(r()) + offset, float(r()), float(r())};
    const float h[3] = {float(0.05 + 0.5 * std::fabs(r())), float(0.05 + 0.5 * std::fabs(r())),
                        float(0.05 + 0.5 * std::fabs(r()))};
    const double size = (k % 3 == 0) ? 0.3 : 1.5;
    float t[9];
    for (int i = 0; i < 3; ++i)
    {
      t[3 * i] = float(c[0] + 1.5 * r() + size * r());
      t[3 * i + 1] = float(c[1] + 1.5 * r() + size * r());
      t[3 * i + 2] = float(c[2] + 1.5 * r() + size * r());
    }
    const int ours = TriangleBoxOverlap(c, h, t);
    const bool exact = ExactOverlap(c, h, t, 0.0);
    if ((ours == 1) != exact)
    {
      // Single precision may only differ where the triangle touches the box within rounding.
      const double margin = 1e-5 * (1.0 + std::fabs(double(offset)));
      EXPECT_NE(ExactOverlap(c, h, t, margin), ExactOverlap(c, h, t, -margin)) << k;
      ++nearTouch;
      continue;
    }
    (exact ? overlaps : separated) += 1;
  }
  EXPECT_GT(overlaps, 2000);
  EXPECT_GT(separated, 2000);
  EXPECT_LT(nearTouch, 20);
}

TEST(ZxTriangleReference, TriangleBoxOverlapTouchingCasesAreExact)
{
  // A triangle in a face of the box, or touching it at a corner or along an edge, overlaps it;
  // all coordinates are small dyadic numbers, exact in single precision.
  const float c[3] = {0.5f, 0.5f, 0.5f}, h[3] = {0.5f, 0.5f, 0.5f};
  const float cases[][9] = {
      {0.25f, 0.25f, 1.0f, 0.75f, 0.25f, 1.0f, 0.5f, 0.75f, 1.0f}, // in the top face
      {1.0f, 1.0f, 1.0f, 2.0f, 1.0f, 1.0f, 1.0f, 2.0f, 2.0f},      // a vertex on a corner
      {1.0f, -1.0f, 1.0f, 1.0f, 2.0f, 1.0f, 2.0f, 0.5f, 2.0f},     // along the top edge x = 1
      {1.0f, 1.0f, 1.25f, 2.0f, 1.0f, 1.25f, 1.0f, 2.0f, 2.0f},    // just above the corner
  };
  for (const auto& t : cases)
    EXPECT_EQ(TriangleBoxOverlap(c, h, t) == 1, ExactOverlap(c, h, t, 0.0));
}

TEST(ZxTriangleReference, IntersectTrianglesAgreesWithExactConstructions)
{
  Rng r(62);
  int segments = 0;
  for (int k = 0; k < 3000; ++k)
  {
    double p[9], q[9];
    for (int i = 0; i < 9; ++i)
    {
      p[i] = r();
      q[i] = r() + 0.4 * ((i % 3 == 0) ? 1.0 : 0.0);
    }
    if (k % 5 == 0)
    {
      // Share a vertex.
      q[0] = p[3];
      q[1] = p[4];
      q[2] = p[5];
    }
    const EK::Triangle_3 tp(EK::Point_3(p[0], p[1], p[2]), EK::Point_3(p[3], p[4], p[5]),
                            EK::Point_3(p[6], p[7], p[8]));
    const EK::Triangle_3 tq(EK::Point_3(q[0], q[1], q[2]), EK::Point_3(q[3], q[4], q[5]),
                            EK::Point_3(q[6], q[7], q[8]));
    if (tp.is_degenerate() || tq.is_degenerate())
      continue;
    const double tol = 1e-12;
    double a[3], b[3];
    const bool ours = IntersectTriangles(p, p + 3, p + 6, q, q + 3, q + 6, 1e-10, tol, a, b);
    const auto exact = CGAL::intersection(tp, tq);
    if (!exact)
    {
      // No common point: only a gap within the tolerance may still give a touch.
      if (ours)
      {
        EXPECT_TRUE(IsSamePoint(1e-9, a, b)) << k;
        const double d = std::sqrt(CGAL::to_double(CGAL::squared_distance(tp, tq)));
        EXPECT_LT(d, 1e-9) << k;
      }
      continue;
    }
    ASSERT_TRUE(ours) << k;
    if (const EK::Segment_3* s = boost::get<EK::Segment_3>(&*exact))
    {
      const double s0[3] = {CGAL::to_double(s->source().x()), CGAL::to_double(s->source().y()),
                            CGAL::to_double(s->source().z())};
      const double s1[3] = {CGAL::to_double(s->target().x()), CGAL::to_double(s->target().y()),
                            CGAL::to_double(s->target().z())};
      const bool same = IsSamePoint(1e-9, a, s0) && IsSamePoint(1e-9, b, s1);
      const bool swapped = IsSamePoint(1e-9, a, s1) && IsSamePoint(1e-9, b, s0);
      EXPECT_TRUE(same || swapped) << k;
      ++segments;
    }
    else if (const EK::Point_3* pt = boost::get<EK::Point_3>(&*exact))
    {
      const double e[3] = {CGAL::to_double(pt->x()), CGAL::to_double(pt->y()), CGAL::to_double(pt->z())};
      EXPECT_TRUE(IsSamePoint(1e-9, a, e) && IsSamePoint(1e-9, b, e)) << k;
    }
  }
  EXPECT_GT(segments, 200);
}

TEST(ZxTriangleReference, TriangleDistancesAgreeWithCgal)
{
  Rng r(63);
  for (int k = 0; k < 3000; ++k)
  {
    double a[9], b[9];
    for (int i = 0; i < 9; ++i)
    {
      a[i] = r();
      b[i] = r() + ((i % 3 == 1) ? 1.2 * r() : 0.0);
    }
    if (k % 10 == 0)
    {
      // A sliver: the third vertex on the first edge.
      for (int i = 0; i < 3; ++i)
        b[6 + i] = 0.5 * (b[i] + b[3 + i]);
    }
    const IK::Triangle_3 ta(IK::Point_3(a[0], a[1], a[2]), IK::Point_3(a[3], a[4], a[5]), IK::Point_3(a[6], a[7], a[8]));
    const IK::Triangle_3 tb(IK::Point_3(b[0], b[1], b[2]), IK::Point_3(b[3], b[4], b[5]), IK::Point_3(b[6], b[7], b[8]));
    const IK::Point_3 p(2 * r(), 2 * r(), 2 * r());
    const double pp[3] = {p.x(), p.y(), p.z()};
    if (!ta.is_degenerate())
    {
      EXPECT_NEAR(SqDistPointTriangle(a, pp), CGAL::squared_distance(p, ta), 1e-12) << k;
    }
    double s, t, u, v;
    const double d = SqDistTriangleTriangle(a, a + 3, a + 6, b, b + 3, b + 6, 1e-12, s, t, u, v);
    if (!ta.is_degenerate() && !tb.is_degenerate())
    {
      EXPECT_NEAR(d, CGAL::squared_distance(ta, tb), 1e-10) << k;
    }
    else if (!ta.is_degenerate())
    {
      // CGAL measures triangles, not slivers: the sliver is the segment b0b1, whose distance to
      // ta is 0 when it crosses ta, else the least of its ends against ta and of it against the
      // edges of ta.
      const IK::Segment_3 sb(IK::Point_3(b[0], b[1], b[2]), IK::Point_3(b[3], b[4], b[5]));
      double ref = 0.0;
      if (!CGAL::do_intersect(sb, ta))
      {
        ref = std::min(CGAL::squared_distance(sb.source(), ta), CGAL::squared_distance(sb.target(), ta));
        for (int i = 0; i < 3; ++i)
          ref = std::min(ref, CGAL::squared_distance(sb, IK::Segment_3(ta.vertex(i), ta.vertex(i + 1))));
      }
      EXPECT_NEAR(d, ref, 1e-10) << k;
    }
  }
}
