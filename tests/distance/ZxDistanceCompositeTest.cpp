// Composite curves measured segment by segment against points, curves and other composites.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <zx/curves/ZxgCompositeCurve.h>

#include "distance/ZxDistance.h"
#include "distance/ZxDistanceCompositeCurve.h"
#include "ZxDistanceTestItems.h"
#include "ZxTestMemory.h"

using namespace zxtest;

namespace
{
using ZxDistanceCompositeTest = ZxDistanceRequestTest;
} // namespace

TEST_F(ZxDistanceCompositeTest, NearestSegmentAnswersInTheCallersOrder)
{
  // An L: (0, 0, 0) -> (4, 0, 0) -> (4, 4, 0). The point (6, 3, 0) is 2 from the second leg and
  // sqrt(13) from the first.
  auto path = MakePath({ZxgVector3d(0, 0, 0), ZxgVector3d(4, 0, 0), ZxgVector3d(4, 4, 0)});
  auto point = MakePoint(6, 3, 0);
  ASSERT_EQ(ZxDistance::Calculate(*point, *path, parameters, results), 0);
  ASSERT_EQ(results.GetCount(), 1u);
  EXPECT_NEAR(results[0].Result(), 2.0, 1e-9);
  ExpectNear(WitnessOf(results[0].Result1()), ZxgVector3d(6, 3, 0), 0.0);
  ExpectNear(WitnessOf(results[0].Result2()), ZxgVector3d(4, 3, 0), 1e-9);

  // Composite first: the request is exchanged, Result1 is still on the composite.
  ASSERT_EQ(ZxDistance::Calculate(*path, *point, parameters, results), 0);
  ASSERT_EQ(results.GetCount(), 1u);
  ExpectNear(WitnessOf(results[0].Result1()), ZxgVector3d(4, 3, 0), 1e-9);
  ExpectNear(WitnessOf(results[0].Result2()), ZxgVector3d(6, 3, 0), 0.0);

  // A line against the composite, in both orders: the line x = 7 along z at y = 1 is 3 from the
  // second leg.
  auto line = MakeSegment(ZxgVector3d(7, 1, -5), ZxgVector3d(7, 1, 5));
  ASSERT_EQ(ZxDistance::Calculate(*line, *path, parameters, results), 0);
  ASSERT_GE(results.GetCount(), 1u);
  EXPECT_NEAR(results[0].Result(), 3.0, 1e-6);
  ExpectNear(WitnessOf(results[0].Result1()), ZxgVector3d(7, 1, 0), 1e-6);
  ExpectNear(WitnessOf(results[0].Result2()), ZxgVector3d(4, 1, 0), 1e-6);
  ASSERT_EQ(ZxDistance::Calculate(*path, *line, parameters, results), 0);
  ASSERT_GE(results.GetCount(), 1u);
  EXPECT_NEAR(results[0].Result(), 3.0, 1e-6);
  ExpectNear(WitnessOf(results[0].Result1()), ZxgVector3d(4, 1, 0), 1e-6);
  ExpectNear(WitnessOf(results[0].Result2()), ZxgVector3d(7, 1, 0), 1e-6);
  EXPECT_FALSE(parameters.Swap12());
}

TEST_F(ZxDistanceCompositeTest, TiesKeepTheFirstSegmentOrTheLastPair)
{
  // The point (2, 2, 0) is 2 away from both legs (0, 0)-(4, 0) and (4, 0)-(4, 4) of the L: the
  // first segment's answer stays.
  auto path = MakePath({ZxgVector3d(0, 0, 0), ZxgVector3d(4, 0, 0), ZxgVector3d(4, 4, 0)});
  auto point = MakePoint(2, 2, 0);
  ASSERT_EQ(ZxDistance::Calculate(*point, *path, parameters, results), 0);
  ASSERT_EQ(results.GetCount(), 1u);
  EXPECT_NEAR(results[0].Result(), 2.0, 1e-9);
  ExpectNear(WitnessOf(results[0].Result2()), ZxgVector3d(2, 0, 0), 1e-9);

  // Two composites with two equally near segment pairs: the later pair's answers stay. The
  // first path has a leg at x = 0 and a leg at x = 10 (both from y = 0 to y = 1), joined by legs
  // far above; the second is one leg at x = 5 from y = -3 to y = -2: the first and the last legs
  // of the first path are both sqrt(29) away from it.
  auto twoLegs = MakePath({ZxgVector3d(0, 0, 0), ZxgVector3d(0, 1, 0), ZxgVector3d(0, 1, 50), ZxgVector3d(10, 1, 50),
                           ZxgVector3d(10, 1, 0), ZxgVector3d(10, 0, 0)});
  auto other = MakePath({ZxgVector3d(5, -3, 0), ZxgVector3d(5, -2, 0)});
  ASSERT_EQ(ZxDistance::Calculate(*twoLegs, *other, parameters, results), 0);
  ASSERT_GE(results.GetCount(), 1u);
  EXPECT_NEAR(results[0].Result(), std::hypot(5.0, 2.0), 1e-6);
  // The last leg of the first path is the later of the two equally near legs.
  EXPECT_NEAR(WitnessOf(results[0].Result1()).x, 10.0, 1e-6);
  EXPECT_NEAR(WitnessOf(results[0].Result2()).y, -2.0, 1e-6);
}

TEST_F(ZxDistanceCompositeTest, PlacedCompositesAndOneSegment)
{
  // Each composite is measured where its own placement puts it.
  auto a = MakePath({ZxgVector3d(0, 0, 0), ZxgVector3d(1, 0, 0)}, Translation(0, 0, 10));
  auto b = MakePath({ZxgVector3d(0, 0, 0), ZxgVector3d(0, 1, 0), ZxgVector3d(1, 1, 0)}, Translation(0, 0, 3));
  ASSERT_EQ(ZxDistance::Calculate(*a, *b, parameters, results), 0);
  ASSERT_GE(results.GetCount(), 1u);
  EXPECT_NEAR(results[0].Result(), 7.0, 1e-6);
  EXPECT_NEAR(WitnessOf(results[0].Result1()).z, 10.0, 1e-9);
  EXPECT_NEAR(WitnessOf(results[0].Result2()).z, 3.0, 1e-9);

  // A composite of one segment behaves as that segment.
  auto point = MakePoint(0.5, 0, 0);
  ASSERT_EQ(ZxDistance::Calculate(*a, *point, parameters, results), 0);
  ASSERT_EQ(results.GetCount(), 1u);
  EXPECT_NEAR(results[0].Result(), 10.0, 1e-9);
  ExpectNear(WitnessOf(results[0].Result1()), ZxgVector3d(0.5, 0, 10), 1e-9);
}

TEST_F(ZxDistanceCompositeTest, ParallelTestRunsOnlyWhenThePlainCurveComesFirst)
{
  auto path = MakePath({ZxgVector3d(0, 0, 0), ZxgVector3d(10, 0, 0)});
  auto line = MakeSegment(ZxgVector3d(2, 2, 0), ZxgVector3d(6, 2, 0));
  ZxDistanceParameters withTest(0.001);
  withTest.SetTestParallelLines(true);
  ZxSArray<ZxDistanceResult> plain;
  ASSERT_EQ(ZxDistance::Calculate(*line, *path, ZxDistanceParameters(0.001), plain), 0);
  // The curve dispatch keeps the test: the closed-form answer comes first.
  ASSERT_EQ(ZxDistance::Calculate(*line, *path, withTest, results), 0);
  EXPECT_EQ(results.GetCount(), plain.GetCount() + 1);
  // The composite dispatch measures without it, and the caller's record keeps it.
  ASSERT_EQ(ZxDistance::Calculate(*path, *line, withTest, results), 0);
  EXPECT_EQ(results.GetCount(), plain.GetCount());
  EXPECT_TRUE(withTest.TestParallelLines());
}

TEST_F(ZxDistanceCompositeTest, FailuresOfSegmentsAndOfItems)
{
  class Shear : public ZxTransformation3d
  {
  public:
    bool IsIdentity(const double*, const double*, const double*) const override { return false; }
    void GetMatrix(ZxMatrix& matrix) const override { matrix = ZxMatrix(); }
    double GetScale() const override { return 1.0; }
  };
  // Every segment failing (a placement that is not Cartesian): -1 and nothing.
  auto sheared = MakePath({ZxgVector3d(0, 0, 0), ZxgVector3d(1, 0, 0), ZxgVector3d(1, 1, 0)}, new Shear());
  auto point = MakePoint(0, 0, 1);
  EXPECT_EQ(ZxDistance::Calculate(*point, *sheared, parameters, results), -1);
  EXPECT_EQ(results.GetCount(), 0u);
  auto path = MakePath({ZxgVector3d(0, 0, 0), ZxgVector3d(1, 0, 0)});
  EXPECT_EQ(ZxDistance::Calculate(*sheared, *path, parameters, results), -1);
  EXPECT_EQ(results.GetCount(), 0u);

  // A pair built by the host on a curve that is not composite: -1.
  auto plainCurve = MakeSegment(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 0, 0));
  ZxDistancePointCompositeCurve pair(*point, *plainCurve);
  pair.SetParameters(parameters);
  EXPECT_EQ(pair.Calculate(), -1);
  EXPECT_EQ(pair.Results().GetCount(), 0u);
  ZxDistanceCompositeCurveCompositeCurve both(*path, *plainCurve);
  both.SetParameters(parameters);
  EXPECT_EQ(both.Calculate(), -1);
}
