// Exact distances between points and curves, through the request as a host calls it.
#include <gtest/gtest.h>

#include <cmath>

#include "distance/ZxDistance.h"
#include "distance/ZxDistanceCurveCurve.h"
#include "distance/ZxDistancePointCurve.h"
#include "ZxDistanceTestItems.h"
#include "ZxTestMemory.h"

using namespace zxtest;

namespace
{
constexpr double kTolerance = 1e-6;

using ZxDistancePointCurveTest = ZxDistanceRequestTest;
} // namespace

TEST_F(ZxDistancePointCurveTest, TwoPointsAndAPlacedPoint)
{
  {
    auto a = MakePoint(1, 2, 3);
    auto b = MakePoint(4, 6, 3);
    ASSERT_EQ(ZxDistance::Calculate(*a, *b, parameters, results), 0);
    ASSERT_EQ(results.GetCount(), 1u);
    EXPECT_EQ(results[0].Result(), 5.0);
    ExpectNear(WitnessOf(results[0].Result1()), ZxgVector3d(1, 2, 3), 0.0);
    ExpectNear(WitnessOf(results[0].Result2()), ZxgVector3d(4, 6, 3), 0.0);
  }
  {
    // Placed by a translation of (10, 0, 0): measured, and witnessed, at (11, 0, 0).
    auto placed = MakePoint(1, 0, 0, Translation(10, 0, 0));
    auto origin = MakePoint(0, 0, 0);
    ASSERT_EQ(ZxDistance::Calculate(*origin, *placed, parameters, results), 0);
    ASSERT_EQ(results.GetCount(), 1u);
    EXPECT_EQ(results[0].Result(), 11.0);
    ExpectNear(WitnessOf(results[0].Result2()), ZxgVector3d(11, 0, 0), 0.0);
  }
}

TEST_F(ZxDistancePointCurveTest, PointAndCircleInBothOrders)
{
  struct Case
  {
    double a, h, r;
  } cases[] = {{0.5, 0.0, 2.0}, {1.0, 3.0, 2.0}, {-1.5, -0.25, 4.0}, {0.0001, 1.0, 1.0}};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(testing::Message() << "a " << c.a << " h " << c.h << " r " << c.r);
    auto point = MakePoint(c.a, 0, c.h);
    auto circle = MakeCircle(ZxgVector3d(0, 0, 0), ZxgVector3d(0, 0, 1), c.r);
    const double expected = std::hypot(c.r - std::fabs(c.a), c.h);
    const ZxgVector3d foot(c.a > 0 ? c.r : -c.r, 0, 0);

    ASSERT_EQ(ZxDistance::Calculate(*point, *circle, parameters, results), 0);
    ASSERT_EQ(results.GetCount(), 1u);
    EXPECT_NEAR(results[0].Result(), expected, kTolerance);
    ExpectNear(WitnessOf(results[0].Result1()), ZxgVector3d(c.a, 0, c.h), 0.0);
    ExpectNear(WitnessOf(results[0].Result2()), foot, kTolerance);

    // The curve first: Result1 lies on the curve, and the caller's record is not swapped.
    ASSERT_EQ(ZxDistance::Calculate(*circle, *point, parameters, results), 0);
    ASSERT_EQ(results.GetCount(), 1u);
    EXPECT_NEAR(results[0].Result(), expected, kTolerance);
    ExpectNear(WitnessOf(results[0].Result1()), foot, kTolerance);
    ExpectNear(WitnessOf(results[0].Result2()), ZxgVector3d(c.a, 0, c.h), 0.0);
    EXPECT_FALSE(parameters.Swap12());
  }
}

TEST_F(ZxDistancePointCurveTest, MinimizeFalseGivesEveryLocalAnswer)
{
  // Seen from (0, 0.2, 0), the ellipse of radii 3 and 1 has two local minima of the distance, at
  // the ends of its short axis: 0.8 and 1.2.
  ZxgEllipse* ellipse = nullptr;
  ASSERT_EQ(ZxgEllipse::Create(ZxgAxis2Placement(), 3.0, 1.0, ellipse), 0);
  ZxPtr<ZxCurve> curve(new ZxCurve(ellipse, nullptr));
  auto point = MakePoint(0, 0.2, 0);
  ASSERT_EQ(ZxDistance::Calculate(*point, *curve, parameters, results), 0);
  ASSERT_EQ(results.GetCount(), 1u);
  EXPECT_NEAR(results[0].Result(), 0.8, kTolerance);

  const ZxDistanceParameters local(1e-6, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, false);
  ASSERT_EQ(ZxDistance::Calculate(*point, *curve, local, results), 0);
  ASSERT_EQ(results.GetCount(), 2u);
  EXPECT_NEAR(results[0].Result(), 0.8, kTolerance);
  ExpectNear(WitnessOf(results[0].Result2()), ZxgVector3d(0, 1, 0), kTolerance);
  EXPECT_NEAR(results[1].Result(), 1.2, kTolerance);
  ExpectNear(WitnessOf(results[1].Result2()), ZxgVector3d(0, -1, 0), kTolerance);
}

TEST_F(ZxDistancePointCurveTest, UnitFactorAndPlacementsAreApplied)
{
  struct Case
  {
    const char* name;
    ZxCartesianTransformation3d* placement;
    double unitFactor;
    ZxgVector3d point;
    double expected;
  };
  // A unit circle about z, placed in several ways; the point is in model space.
  ZxgAxis2Placement mirrored;  // x -> -x, with the Y and Z axes rotated about x by 90 degrees
  mirrored.location = ZxgVector3d(0, 10, 0);
  mirrored.xAxis = ZxgVector3d(-1, 0, 0);
  mirrored.yAxis = ZxgVector3d(0, 0, 1);
  mirrored.zAxis = ZxgVector3d(0, 1, 0);
  auto* stretched = new ZxCartesianTransformation3d();
  stretched->SetScale(2.0, 1.0, 1.0, 1.0);
  auto* scaled = Translation(0, 0, 5);
  scaled->SetScale(3.0);
  Case cases[] = {
    // Unit factor 2 about the origin: radius 2; the point (5, 0, 0) is 3 away.
    {"unit factor", nullptr, 2.0, ZxgVector3d(5, 0, 0), 3.0},
    // Translated and uniformly scaled: radius 3 about (0, 0, 5).
    {"scaled", scaled, 1.0, ZxgVector3d(0, 6, 5), 3.0},
    // Stretched along x: the ellipse of radii 2 and 1; (5, 0, 0) is 3 away, (0, 4, 0) 3 too.
    {"stretched", stretched, 1.0, ZxgVector3d(5, 0, 0), 3.0},
    // Mirrored and rotated: the circle lies in the x-z plane about (0, 10, 0).
    {"mirrored", new ZxCartesianTransformation3d(mirrored), 1.0, ZxgVector3d(0, 10, 4), 3.0},
    {"mirrored off the plane", new ZxCartesianTransformation3d(mirrored), 1.0, ZxgVector3d(0, 12, 3), std::sqrt(8.0)},
  };
  for (Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    auto circle = MakeCircle(ZxgVector3d(0, 0, 0), ZxgVector3d(0, 0, 1), 1.0, c.placement);
    circle->SetUnitFactor(c.unitFactor);
    auto point = MakePoint(c.point.x, c.point.y, c.point.z);
    ASSERT_EQ(ZxDistance::Calculate(*point, *circle, parameters, results), 0);
    ASSERT_EQ(results.GetCount(), 1u);
    EXPECT_NEAR(results[0].Result(), c.expected, 1e-5);
    const ZxgVector3d foot = WitnessOf(results[0].Result2());
    EXPECT_NEAR((foot - c.point).Length(), results[0].Result(), 1e-9);
  }
}

TEST_F(ZxDistancePointCurveTest, PreparedCurvesAndTheirIntervals)
{
  auto circle = MakeCircle(ZxgVector3d(0, 0, 0), ZxgVector3d(0, 0, 1), 1.0);
  ASSERT_EQ(circle->SetInterval(ZxgInterval(0.0, 90.0)), 0);
  const ZxCartesianTransformation3d identity;
  const double tolerance = 1e-6;
  ZxPtr<ZxgCurve> prepared;
  ZxgInterval interval;
  // Identity and unit factor 1: the item's own curve and interval.
  ASSERT_EQ(PrepareCurveForDistance(*circle, identity, tolerance, tolerance, tolerance, prepared, interval), 0);
  EXPECT_EQ(prepared.Get(), circle->GetGeometry());
  EXPECT_EQ(interval.end, 90.0);
  // Unit factor 2: a scaled copy, the interval still the item's.
  circle->SetUnitFactor(2.0);
  ASSERT_EQ(PrepareCurveForDistance(*circle, identity, tolerance, tolerance, tolerance, prepared, interval), 0);
  EXPECT_NE(prepared.Get(), circle->GetGeometry());
  EXPECT_TRUE(prepared->IsKindOf(ZxTypeId_Circle));
  EXPECT_EQ(interval.start, 0.0);
  EXPECT_EQ(interval.end, 90.0);
  double end[3];
  const double t = 90.0;
  ASSERT_EQ(prepared->Evaluate(&t, &tolerance, nullptr, end, false), 0);
  ExpectNear(ZxgVector3d(end), ZxgVector3d(0, 2, 0), 1e-12);
  // Placed: a B-spline in model space over its own interval.
  circle->SetUnitFactor(1.0);
  const ZxPtr<ZxCartesianTransformation3d> moved(Translation(0, 0, 1));
  ASSERT_EQ(PrepareCurveForDistance(*circle, *moved, tolerance, tolerance, tolerance, prepared, interval), 0);
  EXPECT_TRUE(prepared->IsKindOf(ZxTypeId_BSplineCurve));
  EXPECT_EQ(interval.start, prepared->GetInterval().start);
  EXPECT_EQ(interval.end, prepared->GetInterval().end);
  ASSERT_EQ(prepared->Evaluate(&interval.end, &tolerance, nullptr, end, false), 0);
  ExpectNear(ZxgVector3d(end), ZxgVector3d(0, 1, 1), 1e-9);
}
