// The swept-sphere interval search: closed-form motions past one triangle, and a seeded comparison
// with the distance sampled along the motion.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "foundation/ZxTriangleDistances.h"
#include "solidintersect/ZxSweptSphere.h"

namespace
{
ZxAvelPenetrationTriangle Triangle(const ZxgVector3d& a, const ZxgVector3d& b, const ZxgVector3d& c)
{
  ZxAvelPenetrationTriangle t;
  t.corners[0] = a;
  t.corners[1] = b;
  t.corners[2] = c;
  return t;
}

double Distance(const ZxAvelPenetrationTriangle& t, const ZxgVector3d& p)
{
  const double corners[9] = {t.corners[0].x, t.corners[0].y, t.corners[0].z, t.corners[1].x, t.corners[1].y,
                             t.corners[1].z, t.corners[2].x, t.corners[2].y, t.corners[2].z};
  return std::sqrt(SqDistPointTriangle(corners, p.AsArray()));
}

const ZxAvelPenetrationTriangle kRight = Triangle({0, 0, 0}, {4, 0, 0}, {0, 4, 0});
} // namespace

TEST(SweptSphere, ClosedFormMotionsPastOneTriangle)
{
  const double s = 0.5 / std::sqrt(2.0);
  const struct
  {
    const char* name;
    ZxgVector3d start, end;
    double radius;
    bool touches;
    double t0, t1;
  } cases[] = {
    // Through the middle of the face at right angles: the slab from z = -0.5 to z = 0.5.
    {"across the face", {1, 1, -2}, {1, 1, 2}, 0.5, true, 0.375, 0.625},
    // Starting in the reach of corner P0 and moving away from the triangle.
    {"leaves a corner", {-0.2, -0.2, 0}, {-3, -3, 0}, 0.5, true, 0.0, (s - 0.2) / 2.8},
    // Ending in the reach of edge P0 P1, outside the face.
    {"ends at an edge", {2, -3, 0}, {2, -0.2, 0}, 0.5, true, 2.5 / 2.8, 1.0},
    // Parallel to edge P0 P1 at 0.3 < r: from the reach of edge P0 P2 (x = -0.5) to the sphere
    // of P1 (x = 4.4).
    {"along an edge", {-2, 0.3, 0}, {6, 0.3, 0}, 0.5, true, 0.1875, 0.8},
    {"far away", {-5, -5, 3}, {10, -5, 3}, 0.5, false, 0, 0},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    ZxgInterval interval(7.0, 9.0);
    const int status = ComputeSweptSphereTriangleInterval(kRight, c.start, c.end, &c.radius, interval);
    if (!c.touches)
    {
      EXPECT_EQ(status, -1);
      EXPECT_EQ(interval.start, 7.0); // unchanged
      EXPECT_EQ(interval.end, 9.0);
      continue;
    }
    ASSERT_EQ(status, 0);
    EXPECT_NEAR(interval.start, c.t0, 1e-12);
    EXPECT_NEAR(interval.end, c.t1, 1e-12);
  }
}

TEST(SweptSphere, FeatureTestsOnTheirOwn)
{
  const double r = 0.5;
  // Parallel to the edge at 0.3: no cylinder crossing, the planes across the ends bound it.
  ZxgInterval edge;
  bool found = false;
  EXPECT_EQ(ComputeSweptSphereEdgeInterval({0, 0, 0}, {4, 0, 0}, {-2, 0.3, 0}, {6, 0.3, 0}, &r, edge, found), 0);
  ASSERT_TRUE(found);
  EXPECT_NEAR(edge.start, 0.25, 1e-12);
  EXPECT_NEAR(edge.end, 0.75, 1e-12);

  // Tangent to the sphere of P0 (a double root): no corner interval.
  const double one = 1.0;
  bool corners[3] = {true, true, true};
  ZxgInterval intervals[3];
  EXPECT_EQ(FindSegmentIntervalsInSpheres(kRight, {-2, 1, -1}, {2, 1, -1}, &one, corners, intervals), 0);
  EXPECT_FALSE(corners[0]);
  // Through the sphere of P0 along a diameter, from outside to outside.
  EXPECT_EQ(FindSegmentIntervalsInSpheres(kRight, {-2, 0, 0}, {2, 0, 0}, &one, corners, intervals), 0);
  ASSERT_TRUE(corners[0]);
  EXPECT_NEAR(intervals[0].start, 0.25, 1e-12);
  EXPECT_NEAR(intervals[0].end, 0.75, 1e-12);

  // Collinear corners have no face: the face test finds nothing, the edges still cover.
  const ZxAvelPenetrationTriangle flat = Triangle({0, 0, 0}, {2, 0, 0}, {4, 0, 0});
  ZxgInterval face;
  EXPECT_EQ(ComputeSweptSphereFaceInterval(flat, {1, 0, -2}, {1, 0, 2}, &r, face, found), 0);
  EXPECT_FALSE(found);
  ZxgInterval all;
  ASSERT_EQ(ComputeSweptSphereTriangleInterval(flat, {1, 0, -2}, {1, 0, 2}, &r, all), 0);
  EXPECT_NEAR(all.start, 0.375, 1e-12);
  EXPECT_NEAR(all.end, 0.625, 1e-12);
}

TEST(SweptSphere, IntervalsAndPrismTest)
{
  const struct
  {
    ZxgInterval a, b;
    int status;
    double start, end;
  } cases[] = {
    {{1, -1}, {0.2, 0.4}, 0, 0.2, 0.4},  {{1, -1}, {1, -1}, -1, 1, -1}, {{0.2, 0.4}, {1, -1}, 0, 0.2, 0.4},
    {{0.2, 0.4}, {0.6, 0.9}, 0, 0.2, 0.9}, {{0.1, 0.8}, {0.3, 0.4}, 0, 0.1, 0.8},
  };
  for (const auto& c : cases)
  {
    ZxgInterval a = c.a;
    EXPECT_EQ(UniteIntervals(a, c.b), c.status);
    EXPECT_EQ(a.start, c.start);
    EXPECT_EQ(a.end, c.end);
  }
  const double corners[9] = {0, 0, 0, 4, 0, 0, 0, 4, 0};
  EXPECT_TRUE(IsPointInTriangle(corners, ZxgVector3d(1, 1, 0)));
  EXPECT_TRUE(IsPointInTriangle(corners, ZxgVector3d(2, 0, 0))); // on an edge
  EXPECT_TRUE(IsPointInTriangle(corners, ZxgVector3d(4, 0, 0))); // a corner
  EXPECT_FALSE(IsPointInTriangle(corners, ZxgVector3d(3, 3, 0)));
  EXPECT_FALSE(IsPointInTriangle(corners, ZxgVector3d(-0.1, 1, 0)));
}

// Seeded triangles and motions: the interval is the hull of the parameters at which the sampled
// distance from the centre to the triangle is below the radius.
TEST(SweptSphere, AgreesWithSampledDistances)
{
  std::mt19937 random(20261229);
  std::uniform_real_distribution<double> coordinate(-2.0, 2.0);
  std::uniform_real_distribution<double> radius(0.05, 1.0);
  auto point = [&]() { return ZxgVector3d(coordinate(random), coordinate(random), coordinate(random)); };
  const int samples = 4000;
  int touching = 0;
  for (int n = 0; n < 300; ++n)
  {
    const ZxAvelPenetrationTriangle t = Triangle(point(), point(), point());
    const ZxgVector3d start = point();
    const ZxgVector3d end = point();
    const double r = radius(random);
    double first = 2.0, last = -1.0;
    for (int i = 0; i <= samples; ++i)
    {
      const double u = double(i) / samples;
      if (Distance(t, start + (end - start) * u) < r)
      {
        first = std::min(first, u);
        last = std::max(last, u);
      }
    }
    ZxgInterval interval;
    const int status = ComputeSweptSphereTriangleInterval(t, start, end, &r, interval);
    SCOPED_TRACE(n);
    if (last < 0.0)
    {
      // Nothing sampled inside: at most a sliver between two samples.
      if (status == 0)
      {
        EXPECT_LT(interval.end - interval.start, 2.0 / samples);
      }
      continue;
    }
    ++touching;
    ASSERT_EQ(status, 0);
    const double step = 1.0 / samples;
    EXPECT_LE(interval.start, first + 1e-12);
    EXPECT_GT(interval.start, first - step - 1e-12);
    EXPECT_GE(interval.end, last - 1e-12);
    EXPECT_LT(interval.end, last + step + 1e-12);
  }
  EXPECT_GT(touching, 50); // the seeded cases exercise the search
}
