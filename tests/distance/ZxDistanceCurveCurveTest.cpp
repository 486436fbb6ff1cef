// Exact distances between two curves: closed forms, the parallel-line answer and its helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "distance/ZxDistance.h"
#include "distance/ZxDistanceCurveCurve.h"
#include "ZxDistanceTestItems.h"
#include "ZxTestMemory.h"

using namespace zxtest;

namespace
{
// Bound for distances. Witness points in the closed-form cases get the looser 1e-5, because near a
// nonzero minimum a small shift of the witness hardly changes the distance: a point turned by t on
// the unit circle is 3 - cos t from the line y = 3, about 2 + t*t/2.
constexpr double kTolerance = 1e-6;

using ZxDistanceCurveCurveTest = ZxDistanceRequestTest;
} // namespace

TEST_F(ZxDistanceCurveCurveTest, ClosedFormPairs)
{
  // witness1 lies on first and witness2 on second; the reverse request compares them crosswise.
  struct Case
  {
    const char* name;
    ZxPtr<ZxCurve> first;
    ZxPtr<ZxCurve> second;
    double expected;
    ZxgVector3d witness1;
    ZxgVector3d witness2;
  };
  // The expected values follow by hand: 3 - 1 = 2 for the circle and the line, a 3-4-5 triangle
  // from (1, 0, 0) to (4, 4, 0) for the segment ends, and the difference of the radii, 3 - 1 = 2,
  // for the coaxial circles.
  Case cases[] = {
    {"unit circle and the line y = 3", MakeCircle(ZxgVector3d(0, 0, 0), ZxgVector3d(0, 0, 1), 1.0),
     MakeSegment(ZxgVector3d(-5, 3, 0), ZxgVector3d(5, 3, 0)), 2.0, ZxgVector3d(0, 1, 0), ZxgVector3d(0, 3, 0)},
    {"lines along x and y at z = 2", MakeSegment(ZxgVector3d(-4, 0, 0), ZxgVector3d(4, 0, 0)),
     MakeSegment(ZxgVector3d(0, -3, 2), ZxgVector3d(0, 5, 2)), 2.0, ZxgVector3d(0, 0, 0), ZxgVector3d(0, 0, 2)},
    {"segment ends apart", MakeSegment(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 0, 0)),
     MakeSegment(ZxgVector3d(4, 4, 0), ZxgVector3d(4, 9, 0)), 5.0, ZxgVector3d(1, 0, 0), ZxgVector3d(4, 4, 0)},
    {"coaxial circles", MakeCircle(ZxgVector3d(0, 0, 0), ZxgVector3d(0, 0, 1), 1.0),
     MakeCircle(ZxgVector3d(0, 0, 0), ZxgVector3d(0, 0, 1), 3.0), 2.0, ZxgVector3d(), ZxgVector3d()},
    {"crossing lines", MakeSegment(ZxgVector3d(-1, -1, 0), ZxgVector3d(1, 1, 0)),
     MakeSegment(ZxgVector3d(-1, 1, 0), ZxgVector3d(1, -1, 0)), 0.0, ZxgVector3d(0, 0, 0), ZxgVector3d(0, 0, 0)},
  };
  for (Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(ZxDistance::Calculate(*c.first, *c.second, parameters, results), 0);
    // Only a lower bound, since further answers may follow the nearest one; it must hold before
    // index 0 is read.
    ASSERT_GE(results.GetCount(), 1u);
    EXPECT_NEAR(results[0].Result(), c.expected, kTolerance);
    const ZxgVector3d w1 = WitnessOf(results[0].Result1());
    const ZxgVector3d w2 = WitnessOf(results[0].Result2());
    // Holds for the coaxial circles too: whichever pair of points is reported, it has to span the
    // reported distance.
    EXPECT_NEAR((w1 - w2).Length(), results[0].Result(), kTolerance);
    // Coaxial circles are nearest all around: no single pair of witnesses.
    const bool witnessesKnown = std::string(c.name) != "coaxial circles";
    // The case is picked by its name, so renaming it would compare its witnesses with the default
    // vectors in the table, which are only fillers.
    if (witnessesKnown)
    {
      ExpectNear(w1, c.witness1, 1e-5);
      ExpectNear(w2, c.witness2, 1e-5);
    }
    // The reverse request answers the same distance with the witnesses in the caller's order.
    ASSERT_EQ(ZxDistance::Calculate(*c.second, *c.first, parameters, results), 0);
    ASSERT_GE(results.GetCount(), 1u);
    EXPECT_NEAR(results[0].Result(), c.expected, kTolerance);
    if (witnessesKnown)
    {
      ExpectNear(WitnessOf(results[0].Result1()), c.witness2, 1e-5);
      ExpectNear(WitnessOf(results[0].Result2()), c.witness1, 1e-5);
    }
  }
}

TEST_F(ZxDistanceCurveCurveTest, ParallelLinesGetTheirClosedFormFirst)
{
  struct Case
  {
    const char* name;
    ZxgVector3d a0, a1, b0, b1;
    // True when the request with the parallel test must return exactly one result more than the
    // plain request, placed at index 0.
    bool parallelAnswer;
    double expected;
  };
  const double rad = 0.002;
  // Each first segment runs along x from the origin, which the projection check below relies on.
  // The collinear pair has a gap of 12 - 10 = 2 between its ends although the unbounded lines
  // coincide, so no closed-form answer is expected. The tilted segment rises from y = 2 to about
  // 2.02, so its start stays nearest, 2 away.
  Case cases[] = {
    {"parallel, 2 apart", ZxgVector3d(0, 0, 0), ZxgVector3d(10, 0, 0), ZxgVector3d(3, 2, 0), ZxgVector3d(8, 2, 0), true,
     2.0},
    {"anti-parallel", ZxgVector3d(0, 0, 0), ZxgVector3d(10, 0, 0), ZxgVector3d(8, 0, 2), ZxgVector3d(3, 0, 2), true,
     2.0},
    {"collinear", ZxgVector3d(0, 0, 0), ZxgVector3d(10, 0, 0), ZxgVector3d(12, 0, 0), ZxgVector3d(15, 0, 0), false,
     2.0},
    {"0.002 rad apart", ZxgVector3d(0, 0, 0), ZxgVector3d(10, 0, 0), ZxgVector3d(0, 2, 0),
     ZxgVector3d(10 * std::cos(rad), 2 + 10 * std::sin(rad), 0), false, 2.0},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    auto a = MakeSegment(c.a0, c.a1);
    auto b = MakeSegment(c.b0, c.b1);
    ZxDistanceParameters withTest(0.001);
    withTest.SetTestParallelLines(true);
    ASSERT_EQ(ZxDistance::Calculate(*a, *b, withTest, results), 0);
    // The same pair without the test gives the baseline count, so the check does not depend on how
    // many answers parallel segments yield.
    ZxDistanceParameters without(0.001);
    ZxSArray<ZxDistanceResult> plain;
    ASSERT_EQ(ZxDistance::Calculate(*a, *b, without, plain), 0);
    ASSERT_GE(plain.GetCount(), 1u);
    EXPECT_NEAR(plain[0].Result(), c.expected, 1e-3);
    EXPECT_EQ(results.GetCount(), plain.GetCount() + (c.parallelAnswer ? 1u : 0u));
    if (c.parallelAnswer)
    {
      EXPECT_NEAR(results[0].Result(), c.expected, 1e-12);
      // The second line's start point and its projection on the first line.
      ExpectNear(WitnessOf(results[0].Result2()), c.b0, 1e-12);
      // For the anti-parallel pair the start (8, 0, 2) projects to (8, 0, 0), at distance 2.
      ExpectNear(WitnessOf(results[0].Result1()), ZxgVector3d(c.b0.x, 0, 0), 1e-12);
    }
  }
}

TEST_F(ZxDistanceCurveCurveTest, PlacedCurvesAndEveryLocalAnswer)
{
  // A unit circle about z placed at (0, 0, 5) against a segment along x through the origin: the
  // nearest points are (+-1, 0, 5) and (+-1, 0, 0), 5 apart.
  auto circle = MakeCircle(ZxgVector3d(0, 0, 0), ZxgVector3d(0, 0, 1), 1.0, Translation(0, 0, 5));
  auto segment = MakeSegment(ZxgVector3d(-3, 0, 0), ZxgVector3d(3, 0, 0));
  ASSERT_EQ(ZxDistance::Calculate(*circle, *segment, parameters, results), 0);
  ASSERT_GE(results.GetCount(), 1u);
  EXPECT_NEAR(results[0].Result(), 5.0, kTolerance);
  // Only z is compared, because x may be +1 or -1: both nearest points are equally valid.
  EXPECT_NEAR(WitnessOf(results[0].Result1()).z, 5.0, kTolerance);
  EXPECT_NEAR(WitnessOf(results[0].Result2()).z, 0.0, kTolerance);

  // A segment along z through (0, 0.2, 0) and the ellipse of radii 3 and 1: local minima 0.8
  // and 1.2 at the ends of the short axis; Minimize keeps the first only.
  ZxgEllipse* ellipse = nullptr;
  ASSERT_EQ(ZxgEllipse::Create(ZxgAxis2Placement(), 3.0, 1.0, ellipse), 0);
  ZxPtr<ZxCurve> curve(new ZxCurve(ellipse, nullptr));
  auto across = MakeSegment(ZxgVector3d(0, 0.2, -1), ZxgVector3d(0, 0.2, 1));
  ASSERT_EQ(ZxDistance::Calculate(*across, *curve, parameters, results), 0);
  ASSERT_EQ(results.GetCount(), 1u);
  EXPECT_NEAR(results[0].Result(), 0.8, kTolerance);
  // The last argument turns Minimize off, so both local minima come back: 1 - 0.2 = 0.8 at (0, 1,
  // 0) and 1 + 0.2 = 1.2 at (0, -1, 0). The far end is a minimum as well because the ellipse is
  // flat there, with a radius of curvature of 3 * 3 / 1 = 9, well above 1.2.
  const ZxDistanceParameters local(1e-6, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, false);
  ASSERT_EQ(ZxDistance::Calculate(*across, *curve, local, results), 0);
  ASSERT_EQ(results.GetCount(), 2u);
  EXPECT_NEAR(results[0].Result(), 0.8, kTolerance);
  EXPECT_NEAR(results[1].Result(), 1.2, kTolerance);
  ExpectNear(WitnessOf(results[1].Result1()), ZxgVector3d(0, 0.2, 0), kTolerance);
  ExpectNear(WitnessOf(results[1].Result2()), ZxgVector3d(0, -1, 0), kTolerance);
}

TEST(ZxDistanceCurveCurveHelpers, ClassifyDirectionsAndProjectPointOnLine)
{
  const double angle = 0.01;
  // expected is 1 for the same direction within the angle, -1 for opposite directions and 0
  // otherwise, a zero vector included. Lengths do not matter, and 0.009 and 0.011 bracket the
  // limit of 0.01 from both sides.
  struct Case
  {
    ZxgVector3d a, b;
    int expected;
  } cases[] = {
    {ZxgVector3d(1, 0, 0), ZxgVector3d(2, 0, 0), 1},
    {ZxgVector3d(1, 0, 0), ZxgVector3d(-3, 0, 0), -1},
    {ZxgVector3d(1, 0, 0), ZxgVector3d(std::cos(0.009), std::sin(0.009), 0), 1},
    {ZxgVector3d(1, 0, 0), ZxgVector3d(std::cos(0.011), std::sin(0.011), 0), 0},
    {ZxgVector3d(1, 0, 0), ZxgVector3d(-std::cos(0.009), std::sin(0.009), 0), -1},
    {ZxgVector3d(1, 0, 0), ZxgVector3d(0, 1, 0), 0},
    {ZxgVector3d(0, 0, 0), ZxgVector3d(0, 1, 0), 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ClassifyDirections(c.a, c.b, angle), c.expected);

  const double origin[3] = {1, 1, 1};
  const double direction[3] = {0, 0, 1};
  const double point[3] = {4, 5, -2};
  double out[3];
  // The result goes into the caller's buffer, whose address is also returned. The offset (3, 4,
  // -3) has the component -3 along the unit direction, so the foot is (1, 1, 1 - 3) = (1, 1, -2).
  EXPECT_EQ(ProjectPointOnLine(out, origin, direction, point), out);
  ExpectNear(ZxgVector3d(out), ZxgVector3d(1, 1, -2), 0.0);
}

TEST(ZxDistanceCurveCurveHelpers, ParallelLinesNeedTwoValidLines)
{
  ZxPtr<ZxCurve> line = MakeSegment(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 0, 0));
  // A line whose start and end coincide: its direction normalises to zero.
  ZxPtr<ZxgCurve> degenerate(new ZxgLine(ZxgVector3d(0, 1, 0), ZxgVector3d(0, 0, 0)));
  // The ends differ by 1e-30, so the direction is not exactly zero, yet the pair must be refused
  // like the degenerate line.
  ZxPtr<ZxCurve> pointLike = MakeSegment(ZxgVector3d(0, 1, 0), ZxgVector3d(1e-30, 1, 0));
  ZxPtr<ZxCurve> circle = MakeCircle(ZxgVector3d(0, 0, 0), ZxgVector3d(0, 0, 1), 1.0);
  double p1[3];
  double p2[3];
  // Starts at 0 so that the -1 expected after the first refusal must have been written by the
  // call.
  double d = 0.0;
  EXPECT_FALSE(DistanceOfParallelLines(line->GetGeometry(), circle->GetGeometry(), 0.001, p1, p2, d));
  EXPECT_EQ(d, -1.0);
  EXPECT_FALSE(DistanceOfParallelLines(circle->GetGeometry(), line->GetGeometry(), 0.001, p1, p2, d));
  EXPECT_FALSE(DistanceOfParallelLines(line->GetGeometry(), degenerate.Get(), 0.001, p1, p2, d));
  EXPECT_EQ(d, -1.0);
  EXPECT_FALSE(DistanceOfParallelLines(line->GetGeometry(), pointLike->GetGeometry(), 0.001, p1, p2, d));
  EXPECT_EQ(d, -1.0);
  // A line against itself counts as parallel: 0 is a real distance here, while -1 marks that there
  // is no answer.
  EXPECT_TRUE(DistanceOfParallelLines(line->GetGeometry(), line->GetGeometry(), 0.001, p1, p2, d));
  EXPECT_EQ(d, 0.0);
}
