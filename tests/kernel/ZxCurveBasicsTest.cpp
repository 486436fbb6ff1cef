/*
 * Checks circles, ellipses, lines and B-splines against values known in closed form or found by a
 * separate numerical method. Each test builds a curve through its static Create, hands the result
 * to a ZxPtr and then asks for points, derivatives, lengths, boxes, projections or a conversion.
 * Calls report through an integer status, 0 for success, so refusals are tested as nonzero
 * results. Conics are parametrized in degrees, which puts a factor of pi / 180 into their
 * derivatives and lengths. The helpers at the top supply a tilted frame, plain point evaluation
 * and a sampled nearest point.
 */
#include <cmath>
#include <numbers>
#include <random>

#include <gtest/gtest.h>

#include <zx/curves/ZxgBSplineCurve.h>
#include <zx/curves/ZxgConics.h>
#include <zx/curves/ZxgLine.h>

#include "ZxCurveTest.h"

namespace
{
constexpr double kPi = std::numbers::pi;

ZxgVector3d Unit(double x, double y, double z)
{
  ZxgVector3d v(x, y, z);
  v.Normalize();
  return v;
}
ZxgVector3d PointAt(const ZxgCurve& curve, double t)
{
  double p[3];
  // EXPECT is used because a fatal ASSERT returns without a value and so cannot stand in a
  // function that returns a point.
  EXPECT_EQ(curve.EvaluatePoint(t, 5e-9, nullptr, p, false), 0);
  return ZxgVector3d(p);
}

// A tilted placement: origin (1, 2, 3), X and Y axes spanning a plane that is not axis-aligned.
ZxgAxis2Placement TiltedPlacement()
{
  // The axes are perpendicular and right-handed: (1, 1, 0) x (-1, 1, 1) = (1, -1, 2), the
  // direction given to Z. Tests that check distances from the plane rely on this.
  ZxgAxis2Placement placement;
  placement.location = ZxgVector3d(1.0, 2.0, 3.0);
  placement.xAxis = Unit(1.0, 1.0, 0.0);
  placement.yAxis = Unit(-1.0, 1.0, 1.0);
  placement.zAxis = Unit(1.0, -1.0, 2.0);
  return placement;
}

// Brute-force nearest parameter by dense sampling (independent of the projection code).
double BruteNearest(const ZxgCurve& curve, const ZxgVector3d& p, double& bestT)
{
  // Takes n + 1 samples so that both ends of the interval are included. Each sample lies on the
  // curve, so the result can exceed the true minimum distance but not undercut it, apart from
  // rounding. On a tie the strict comparison keeps the smaller parameter.
  const ZxgInterval interval = curve.GetInterval();
  double best = HUGE_VAL;
  const int n = 200000;
  for (int i = 0; i <= n; ++i)
  {
    const double t = interval.start + interval.Length() * i / n;
    const double d = (PointAt(curve, t) - p).Length();
    if (d < best)
    {
      best = d;
      bestT = t;
    }
  }
  return best;
}

using CircleTest = ZxCurveLeakTest;
using EllipseTest = ZxCurveLeakTest;
using LineTest = ZxCurveLeakTest;
using BSplineTest = ZxCurveLeakTest;
} // namespace

TEST_F(CircleTest, PointsRunOver360PerTurnInThePlaneOfXAndY)
{
  const ZxgAxis2Placement placement = TiltedPlacement();
  ZxPtr<ZxgCircle> circle;
  ASSERT_EQ(ZxgCircle::Create(placement, 2.5, circle), 0);
  EXPECT_EQ(circle->GetType(), ZxTypeId_Circle);
  EXPECT_TRUE(circle->IsKindOf(ZxTypeId_PositionedCurve));
  EXPECT_FALSE(circle->IsKindOf(ZxTypeId_Ellipse));
  EXPECT_EQ(circle->GetInterval().start, 0.0);
  EXPECT_EQ(circle->GetInterval().end, 360.0);

  const ZxgVector3d& o = placement.location;
  const struct
  {
    // Parameter in degrees; 45 must give equal parts sqrt(0.5) of both axes, which a parameter in
    // radians or one running from 0 to 1 would miss.
    double t;
    double cx, cy;  // expected multiples of X and Y
  } cases[] = {{0.0, 1, 0}, {90.0, 0, 1}, {180.0, -1, 0}, {270.0, 0, -1}, {45.0, std::sqrt(0.5), std::sqrt(0.5)}};
  for (const auto& c : cases)
  {
    const ZxgVector3d p = PointAt(*circle, c.t);
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(p[i], o[i] + 2.5 * (c.cx * placement.xAxis[i] + c.cy * placement.yAxis[i]), 1e-12) << c.t;
  }

  // First derivative is per degree: |C'| = r * pi / 180, tangent along +Y at t = 0.
  double out[6];
  // The output is packed, the point in out[0..2] and the first derivative in out[3..5], so one
  // derivative needs six doubles.
  ASSERT_EQ(circle->Evaluate(0.0, 1, 5e-9, 0, out, false, false), 0);
  const ZxgVector3d d(out + 3);
  EXPECT_NEAR(d.Length(), 2.5 * kPi / 180.0, 1e-15);
  EXPECT_NEAR(d.Dot(placement.yAxis), 2.5 * kPi / 180.0, 1e-15);

  EXPECT_NEAR(circle->ComputeLength(), 2.0 * kPi * 2.5, 1e-12);
  // 30 to 120 degrees is a quarter turn: 0.5 * pi * 2.5, about 3.927.
  EXPECT_NEAR(circle->ComputeLength(ZxgInterval(30.0, 120.0)), 0.5 * kPi * 2.5, 1e-12);
  EXPECT_TRUE(circle->IsClosed(nullptr));
}

TEST_F(CircleTest, RestartingTheIntervalKeepsEveryPoint)
{
  ZxPtr<ZxgCircle> circle;
  ASSERT_EQ(ZxgCircle::Create(TiltedPlacement(), 1.0, circle), 0);
  const ZxgVector3d before = PointAt(*circle, 100.0);
  // Moving the start does not move the zero angle, so parameter 100 keeps its point. 460 is one
  // turn further and lies beyond the new end 397, yet it must still evaluate to that same point.
  ASSERT_EQ(circle->SetInterval(ZxgInterval(37.0, 397.0)), 0);
  EXPECT_EQ(circle->GetInterval().start, 37.0);
  EXPECT_LT((PointAt(*circle, 100.0) - before).Length(), 1e-14);
  EXPECT_LT((PointAt(*circle, 460.0) - before).Length(), 1e-13);
  double s[3], e[3];
  ASSERT_EQ(circle->GetEndPoints(s, e, nullptr, nullptr), 0);
  EXPECT_LT((ZxgVector3d(s) - ZxgVector3d(e)).Length(), 1e-13);
  EXPECT_NE(circle->SetInterval(ZxgInterval(0.0, 400.0)), 0) << "more than one turn";
  EXPECT_NE(circle->SetInterval(ZxgInterval(10.0, 5.0)), 0);
}

TEST_F(CircleTest, ProjectionAnswersDistanceFirstAndParameterThird)
{
  ZxgAxis2Placement placement;  // default frame
  ZxPtr<ZxgCircle> circle;
  ASSERT_EQ(ZxgCircle::Create(placement, 2.0, circle), 0);
  // The interval starts at 200 so that a raw angle between 0 and 180 is not a valid answer and has
  // to be raised by a full turn.
  ASSERT_EQ(circle->SetInterval(ZxgInterval(200.0, 560.0)), 0);

  // In the last case the point is sqrt(2) from the centre, inside the circle of radius 2, so the
  // distance is 2 - sqrt(2), about 0.586. In the second, 3 in the plane and 4 above it give 5.
  const struct
  {
    ZxgVector3d p;
    double t;
    double distance;
  } cases[] = {
    {{3.0, 0.0, 0.0}, 360.0, 1.0},                     // angle 0, brought into [200, 560]
    {{0.0, -5.0, 4.0}, 270.0, std::hypot(3.0, 4.0)},   // off the plane
    {{-1.0, 1.0, 0.0}, 495.0, 2.0 - std::sqrt(2.0)},  // 135 degrees + 360
  };
  for (const auto& c : cases)
  {
    ZxTStructArray<ZxgCurvePointAnswer> answers;
    ASSERT_EQ(circle->Project(circle->GetInterval(), c.p.AsArray(), true, nullptr, 1e-12, false, answers, nullptr), 0);
    ASSERT_EQ(answers.GetCount(), 1u);
    // Reading the answer as bare doubles pins its memory layout, distance at index 0 and parameter
    // at index 2. Checks through the field names would still pass if the fields were reordered.
    const double* raw = reinterpret_cast<const double*>(&answers[0]);
    EXPECT_NEAR(raw[0], c.distance, 1e-12);
    EXPECT_NEAR(raw[2], c.t, 1e-11);
  }

  // Within-tolerance filter and maximum distance.
  ZxTStructArray<ZxgCurvePointAnswer> answers;
  const double p[3] = {3.0, 0.0, 0.0};
  // The point is 1 away from the circle, more than the tolerance 0.5. With the filter on, that
  // gives an empty list and still status 0, so callers have to look at the count.
  ASSERT_EQ(circle->Project(ZxgInterval(), p, true, nullptr, 0.5, true, answers), 0);
  EXPECT_EQ(answers.GetCount(), 0u);
  // Just under the true distance 1, so the limit alone has to drop the answer.
  const double limit = 0.99;
  ASSERT_EQ(circle->ComputeDistanceToPoint(ZxgInterval(), p, true, &limit, &limit, false, answers), 0);
  EXPECT_EQ(answers.GetCount(), 0u);
}

TEST_F(CircleTest, ArcProjectionFallsOnTheNearerEnd)
{
  ZxPtr<ZxgCircle> circle;
  ASSERT_EQ(ZxgCircle::Create(ZxgAxis2Placement(), 1.0, circle), 0);
  ASSERT_EQ(circle->SetInterval(ZxgInterval(0.0, 90.0)), 0);
  // The direction of the point is about 191 degrees. The end at 90 degrees, (0, 1), is hypot(1,
  // 1.2) = 1.56 away, the end at 0 degrees, (1, 0), about 2.01.
  const double p[3] = {-1.0, -0.2, 0.0};  // nearest full-circle foot lies outside the arc
  ZxTStructArray<ZxgCurvePointAnswer> answers;
  // The default interval means the curve's own range here: the answer stops at the arc's end
  // instead of running on round the full circle.
  ASSERT_EQ(circle->Project(ZxgInterval(), p, true, nullptr, 1e-12, false, answers), 0);
  ASSERT_EQ(answers.GetCount(), 1u);
  // Compared exactly, because a clamped answer has to be the end parameter itself and not a value
  // near it.
  EXPECT_EQ(answers[0].parameter, 90.0);
  EXPECT_NEAR(answers[0].distance, std::hypot(1.0, 1.2), 1e-12);
}

TEST_F(CircleTest, BoxOfATiltedCircleAndOfAQuarterArc)
{
  const ZxgAxis2Placement placement = TiltedPlacement();
  ZxPtr<ZxgCircle> circle;
  ASSERT_EQ(ZxgCircle::Create(placement, 3.0, circle), 0);
  ZxgBoundingBox box;
  ASSERT_EQ(circle->ComputeBoundingBox(nullptr, box), 0);
  for (int i = 0; i < 3; ++i)
  {
    // Along one coordinate the circle moves by r * (cos t * X + sin t * Y), whose largest value is
    // r * hypot(X, Y). For x that is 3 * sqrt(1/2 + 1/3), about 2.739.
    const double half = 3.0 * std::hypot(placement.xAxis[i], placement.yAxis[i]);
    EXPECT_NEAR(box.min[i], placement.location[i] - half, 1e-12);
    EXPECT_NEAR(box.max[i], placement.location[i] + half, 1e-12);
  }
  ZxPtr<ZxgCircle> flat;
  ASSERT_EQ(ZxgCircle::Create(ZxgAxis2Placement(), 1.0, flat), 0);
  // Over this arc both coordinates run between 0 and 1, so a box of the whole circle, which starts
  // at -1, would fail.
  const ZxgInterval quarter(0.0, 90.0);
  ASSERT_EQ(flat->ComputeBox(quarter, box), 0);
  EXPECT_NEAR(box.min.x, 0.0, 1e-15);
  EXPECT_NEAR(box.min.y, 0.0, 1e-15);
  EXPECT_NEAR(box.max.x, 1.0, 1e-15);
  EXPECT_NEAR(box.max.y, 1.0, 1e-15);
}

TEST_F(CircleTest, TransformComposesFramesAndRefusesShear)
{
  ZxPtr<ZxgCircle> circle;
  ASSERT_EQ(ZxgCircle::Create(ZxgAxis2Placement(), 1.0, circle), 0);
  const ZxgAxis2Placement placement = TiltedPlacement();
  const ZxgVector3d scale(2.0, 2.0, 2.0);
  // The scale is kept in the curve's transformation and not multiplied into the radius. Code that
  // needs the real size must combine the two: radius 1 with scale 2 gives points 2 from the
  // centre.
  ASSERT_EQ(circle->Transform(placement, &scale), 0);
  EXPECT_EQ(circle->GetRadius(), 1.0) << "the canonical data stay";
  EXPECT_NEAR(circle->GetTransfo().scale.x, 2.0, 1e-15);
  for (double t : {0.0, 60.0, 200.0})
  {
    const ZxgVector3d p = PointAt(*circle, t);
    const double a = t * kPi / 180.0;
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(p[i], placement.location[i] + 2.0 * (std::cos(a) * placement.xAxis[i] + std::sin(a) * placement.yAxis[i]), 1e-12);
  }
  // Relative copy takes it back into the placement's coordinates.
  ZxgCurve* relative = nullptr;
  ASSERT_EQ(circle->CopyRelativeToPlacement(placement, relative), 0);
  // The copy comes back as a raw pointer, so it is given to a ZxPtr at once and is released
  // however the test ends.
  ZxPtr<ZxgCurve> hold(relative);
  // Seen from the placement, 90 degrees lies on its Y axis at the scaled radius, hence (0, 2, 0);
  // the shift and the tilt are gone, the scale remains.
  const ZxgVector3d q = PointAt(*relative, 90.0);
  EXPECT_NEAR(q.x, 0.0, 1e-12);
  EXPECT_NEAR(q.y, 2.0, 1e-12);
  EXPECT_NEAR(q.z, 0.0, 1e-12);

  // A non-uniform scale along axes that are not the circle's would shear it.
  const ZxgVector3d shear(1.0, 3.0, 1.0);
  EXPECT_NE(circle->Transform(ZxgAxis2Placement(), &shear), 0);
}

TEST_F(EllipseTest, ExtremesOfARotatedEllipse)
{
  ZxgAxis2Placement placement;
  const double angle = 30.0 * kPi / 180.0;
  placement.location = ZxgVector3d(-1.0, 4.0, 2.0);
  placement.xAxis = ZxgVector3d(std::cos(angle), std::sin(angle), 0.0);
  placement.yAxis = ZxgVector3d(-std::sin(angle), std::cos(angle), 0.0);
  ZxgEllipse* raw = nullptr;
  ASSERT_EQ(ZxgEllipse::Create(placement, 3.0, 1.0, raw), 0);
  ZxPtr<ZxgCurve> ellipse(raw);
  EXPECT_EQ(ellipse->GetType(), ZxTypeId_Ellipse);

  ZxgBoundingBox box;
  ASSERT_EQ(ellipse->ComputeBoundingBox(nullptr, box), 0);
  // The half extents combine both semi-axes, 3 and 1, turned by 30 degrees: sqrt(9 * 0.75 + 0.25)
  // = sqrt(7), about 2.646, in x, and sqrt(9 * 0.25 + 0.75) = sqrt(3), about 1.732, in y.
  const double hx = std::sqrt(9.0 * std::cos(angle) * std::cos(angle) + std::sin(angle) * std::sin(angle));
  const double hy = std::sqrt(9.0 * std::sin(angle) * std::sin(angle) + std::cos(angle) * std::cos(angle));
  EXPECT_NEAR(box.min.x, -1.0 - hx, 1e-12);
  EXPECT_NEAR(box.max.x, -1.0 + hx, 1e-12);
  EXPECT_NEAR(box.min.y, 4.0 - hy, 1e-12);
  EXPECT_NEAR(box.max.y, 4.0 + hy, 1e-12);
  EXPECT_NEAR(box.min.z, 2.0, 1e-15);
  EXPECT_NEAR(box.max.z, 2.0, 1e-15);

  // Far along the major axis: the vertex at t = 0; along the minor axis: t = 90.
  const ZxgVector3d far(-1.0 + 10.0 * std::cos(angle), 4.0 + 10.0 * std::sin(angle), 2.0);
  ZxTStructArray<ZxgCurvePointAnswer> answers;
  ASSERT_EQ(ellipse->Project(ZxgInterval(), far.AsArray(), true, nullptr, 1e-12, false, answers), 0);
  ASSERT_GE(answers.GetCount(), 1u);
  // The point is 10 from the centre on the major axis, whose semi-axis is 3, which leaves 7.
  EXPECT_NEAR(answers[0].distance, 7.0, 1e-10);
  // This vertex is the seam of the closed curve, where 0 and 360 name the same point; the
  // remainder maps both to 0. For the same reason the count above is only bounded from below.
  EXPECT_NEAR(std::fmod(answers[0].parameter + 360.0, 360.0), 0.0, 1e-6);
  // Emptied so that the exact count below speaks for the second projection alone.
  answers.RemoveAll();
  const ZxgVector3d side(-1.0 - 5.0 * std::sin(angle), 4.0 + 5.0 * std::cos(angle), 2.0);
  ASSERT_EQ(ellipse->Project(ZxgInterval(), side.AsArray(), true, nullptr, 1e-12, false, answers), 0);
  ASSERT_EQ(answers.GetCount(), 1u);
  // Along the minor axis the point is 5 from the centre and the semi-axis is 1, so 4 remain.
  EXPECT_NEAR(answers[0].distance, 4.0, 1e-10);
  EXPECT_NEAR(answers[0].parameter, 90.0, 1e-6);

  // Perimeter against Ramanujan's second approximation (error far below 1e-6 for a/b = 3).
  const double a = 3.0, b = 1.0, h = (a - b) * (a - b) / ((a + b) * (a + b));
  // Here h = 4 / 16 = 0.25, which gives a perimeter of about 13.365.
  const double ramanujan = kPi * (a + b) * (1.0 + 3.0 * h / (10.0 + std::sqrt(4.0 - 3.0 * h)));
  EXPECT_NEAR(ellipse->ComputeLength(), ramanujan, 1e-4);
}

TEST_F(LineTest, ParameterIsTheMultipleOfTheGivenDirection)
{
  const double start[3] = {1.0, 2.0, 3.0};
  // Already of unit length, since 0.36 + 0.64 = 1, so parameters on this line are also distances
  // from the start.
  const double direction[3] = {0.0, 0.6, 0.8};
  ZxgLine* raw = nullptr;
  ASSERT_EQ(ZxgLine::Create(start, direction, raw), 0);
  ZxPtr<ZxgCurve> line(raw);
  EXPECT_EQ(line->GetType(), ZxTypeId_Line);
  EXPECT_TRUE(line->IsKindOf(ZxTypeId_PositionedCurve));
  EXPECT_GE(line->GetInterval().end, 1e100) << "unbounded until trimmed";
  // The ends and the length are finite only once the line is trimmed. At parameter 5 the end is
  // (1, 2 + 3, 3 + 4) = (1, 5, 7).
  ASSERT_EQ(line->SetInterval(ZxgInterval(0.0, 5.0)), 0);
  double s[3], e[3];
  ASSERT_EQ(line->GetEndPoints(s, e, nullptr, nullptr), 0);
  EXPECT_NEAR(e[0], 1.0, 1e-15);
  EXPECT_NEAR(e[1], 5.0, 1e-15);
  EXPECT_NEAR(e[2], 7.0, 1e-15);
  EXPECT_NEAR(line->ComputeLength(), 5.0, 1e-13);

  double o[3], d[3];
  // raw is only a second name for the line that the ZxPtr now holds; it must not be deleted here.
  EXPECT_EQ(raw->GetData(o, d), 0);
  EXPECT_NEAR(d[1], 0.6, 1e-15);

  // Projection is clamped to the interval.
  const struct
  {
    ZxgVector3d p;
    double t, distance;
  } cases[] = {{{1.0, 2.0 + 0.6 * 2.0, 3.0 + 0.8 * 2.0 + 0.0}, 2.0, 0.0},
               {{4.0, 2.0 + 0.6, 3.0 + 0.8}, 1.0, 3.0},
               {{1.0, 2.0 - 0.6, 3.0 - 0.8}, 0.0, 1.0},
               {{1.0, 2.0 + 0.6 * 7.0, 3.0 + 0.8 * 7.0}, 5.0, 2.0}};
  // The second point is shifted by 3 across the line, so its foot stays at 1. The last two have
  // feet at -1 and 7, which are clamped to 0 and 5 and leave distances of 1 and 2.
  for (const auto& c : cases)
  {
    ZxTStructArray<ZxgCurvePointAnswer> answers;
    ASSERT_EQ(line->Project(ZxgInterval(), c.p.AsArray(), true, nullptr, 1e-12, false, answers), 0);
    ASSERT_EQ(answers.GetCount(), 1u);
    EXPECT_NEAR(answers[0].parameter, c.t, 1e-14);
    EXPECT_NEAR(answers[0].distance, c.distance, 1e-14);
  }

  ZxgBoundingBox box;
  ASSERT_EQ(line->ComputeBoundingBox(nullptr, box), 0);
  EXPECT_EQ(box.min.y, 2.0);
  EXPECT_NEAR(box.max.z, 7.0, 1e-15);

  // A ray with a zero direction is not a valid line.
  const double zero[3] = {0.0, 0.0, 0.0};
  // The constructor takes a zero direction without a report, and the error appears only when the
  // data are asked for. Create refuses it at once and also sets the output pointer to null, so the
  // old value of raw does not survive a failure.
  ZxgLine ray(start, zero, 3);
  EXPECT_NE(ray.GetData(o, d), 0);
  EXPECT_NE(ZxgLine::Create(start, zero, raw), 0);
  EXPECT_EQ(raw, nullptr);
}

TEST_F(BSplineTest, ReproducesALineWithItsParametrization)
{
  // Cubic with equally spaced collinear points: the curve is A + t (B - A) over [0, 1].
  const ZxgVector3d A(1.0, -2.0, 0.5), B(4.0, 2.0, -1.5);
  ZxTStructArray<ZxgVector3d> points;
  for (int i = 0; i < 4; ++i)
    points.Add(ZxgVector3d(A.x + (B.x - A.x) * i / 3.0, A.y + (B.y - A.y) * i / 3.0, A.z + (B.z - A.z) * i / 3.0));
  ZxTArray<double> knots;
  knots.Add(0.0);
  knots.Add(1.0);
  ZxTArray<int> multiplicities;
  // A clamped cubic repeats each end knot degree + 1 = 4 times. The total of 8 matches 4 points +
  // degree 3 + 1.
  multiplicities.Add(4);
  multiplicities.Add(4);
  ZxgBSplineCurve* raw = nullptr;
  ASSERT_EQ(ZxgBSplineCurve::Create(3, points, nullptr, knots, multiplicities, false, raw), 0);
  ZxPtr<ZxgCurve> curve(raw);
  for (double t : {0.0, 0.1, 0.37, 0.5, 0.99, 1.0})
  {
    // Room for three packed vectors: the point, the first derivative, which is the constant B - A,
    // and the second, which vanishes on a line.
    double out[9];
    ASSERT_EQ(curve->Evaluate(t, 2, 0.0, 0, out), 0);
    for (int i = 0; i < 3; ++i)
    {
      EXPECT_NEAR(out[i], A[i] + t * (B[i] - A[i]), 1e-14);
      EXPECT_NEAR(out[3 + i], B[i] - A[i], 1e-13);
      EXPECT_NEAR(out[6 + i], 0.0, 1e-12);
    }
  }
  EXPECT_NEAR(curve->ComputeLength(), (B - A).Length(), 1e-13);

  // And a line converts to a degree-1 B-spline with the same points at the same parameters.
  ZxgLine* line = nullptr;
  ASSERT_EQ(ZxgLine::Create(A, Unit(1.0, 1.0, 1.0), line), 0);
  ZxPtr<ZxgCurve> lineHold(line);
  ZxPtr<ZxgCurve> spline;
  ASSERT_EQ(line->ToBSpline(ZxgInterval(-2.0, 3.0), ZxgApproxParameters(), nullptr, spline), 0);
  ASSERT_TRUE(spline->IsKindOf(ZxTypeId_BSplineCurve));
  for (double t : {-2.0, 0.0, 1.25, 3.0})
    EXPECT_LT((PointAt(*spline, t) - PointAt(*line, t)).Length(), 1e-14);
  ZxgLine* unbounded = nullptr;
  ASSERT_EQ(ZxgLine::Create(A, Unit(1.0, 0.0, 0.0), unbounded), 0);
  ZxPtr<ZxgCurve> unboundedHold(unbounded);
  // With neither a trimmed line nor an explicit interval there are no finite ends to put control
  // points on, so the conversion has to fail.
  EXPECT_NE(unbounded->ToBSpline(ZxgInterval(), ZxgApproxParameters(), nullptr, spline), 0);
}

TEST_F(BSplineTest, CircleConvertsExactlyToARationalSpline)
{
  const ZxgAxis2Placement placement = TiltedPlacement();
  // A full turn, a quarter that does not start at 0, and 300 degrees starting at a negative angle.
  // The spline has to keep the given bounds exactly, without shifting them into 0 to 360.
  for (const ZxgInterval interval : {ZxgInterval(0.0, 360.0), ZxgInterval(10.0, 100.0), ZxgInterval(-50.0, 250.0)})
  {
    ZxPtr<ZxgCircle> circle;
    ASSERT_EQ(ZxgCircle::Create(placement, 1.5, circle), 0);
    ZxPtr<ZxgCurve> spline;
    ASSERT_EQ(circle->ToBSpline(interval, ZxgApproxParameters(), nullptr, spline), 0);
    auto* bspline = static_cast<ZxgBSplineCurve*>(spline.Get());
    EXPECT_TRUE(bspline->IsRational());
    EXPECT_EQ(bspline->GetDomain().start, interval.start);
    EXPECT_EQ(bspline->GetDomain().end, interval.end);
    // Every point lies on the circle: radius 1.5 from the centre, in the plane.
    for (int i = 0; i <= 500; ++i)
    {
      const double t = interval.start + interval.Length() * i / 500;
      // Between knots a rational arc does not run at constant angular speed, so its points cannot
      // be compared with the circle's at equal parameters. Radius and plane are what must hold
      // everywhere.
      const ZxgVector3d d = (PointAt(*spline, t) - placement.location);
      EXPECT_NEAR(d.Length(), 1.5, 1e-13);
      EXPECT_NEAR(d.Dot(circle->GetTransfo().placement.zAxis), 0.0, 1e-13);
    }
    // The knots are where the parameters agree; the ends and the length are the circle's.
    for (double k : bspline->GetKnots())
      EXPECT_LT((PointAt(*spline, k) - PointAt(*circle, k)).Length(), 1e-13);
    EXPECT_NEAR(spline->ComputeLength(), 1.5 * interval.Length() * kPi / 180.0, 1e-11);
  }
}

TEST_F(BSplineTest, DerivativesAgreeWithDifferencesOnARationalPeriodicCurve)
{
  // A fixed seed makes a failure repeatable. The weights are drawn from 0.5 to 2, which keeps them
  // positive.
  std::mt19937 random(7);
  std::uniform_real_distribution<double> coordinate(-2.0, 2.0), weight(0.5, 2.0);
  ZxTStructArray<ZxgVector3d> points;
  ZxTArray<double> weights;
  for (int i = 0; i < 7; ++i)
  {
    points.Add(ZxgVector3d(coordinate(random), coordinate(random), coordinate(random)));
    weights.Add(weight(random));
  }
  ZxTArray<double> knots;
  ZxTArray<int> multiplicities;
  const double values[] = {0.0, 0.7, 1.1, 2.0, 2.2, 3.5};
  // On a periodic curve the last knot is the first one again and counts once: 1 + 1 + 2 + 1 + 2 =
  // 7, the number of points. The first and last multiplicities have to be equal.
  const int mults[] = {1, 1, 2, 1, 2, 1};
  for (int i = 0; i < 6; ++i)
  {
    knots.Add(values[i]);
    multiplicities.Add(mults[i]);
  }
  ZxgBSplineCurve* raw = nullptr;
  ASSERT_EQ(ZxgBSplineCurve::Create(3, points, &weights, knots, multiplicities, true, raw), 0);
  ZxPtr<ZxgCurve> curve(raw);
  // Periodic: same point and derivatives one period later, and across the seam.
  for (double t : {0.05, 0.9, 1.6, 2.1, 3.3})
  {
    ZxgVector3d a[3], b[3];
    ASSERT_EQ(curve->EvaluateAt(t, 2, a), 0);
    // One period is 3.5, so this parameter lies past the end of the knots and has to wrap round:
    // 0.05 is asked for again as 3.55.
    ASSERT_EQ(curve->EvaluateAt(t + 3.5, 2, b), 0);
    for (int k = 0; k < 3; ++k)
      EXPECT_LT((a[k] - b[k]).Length(), 1e-10 * (1.0 + a[k].Length()));
    // Central differences check each derivative against the one below it. The parameters tested
    // stay much further than h from any knot, which matters at the double knots 1.1 and 2.2, where
    // a cubic's second derivative may jump.
    const double h = 1e-6;
    ZxgVector3d lo[2], hi[2];
    ASSERT_EQ(curve->EvaluateAt(t - h, 1, lo), 0);
    ASSERT_EQ(curve->EvaluateAt(t + h, 1, hi), 0);
    for (int i = 0; i < 3; ++i)
    {
      EXPECT_NEAR(a[1][i], (hi[0][i] - lo[0][i]) / (2 * h), 1e-6 * (1.0 + std::fabs(a[1][i])));
      EXPECT_NEAR(a[2][i], (hi[1][i] - lo[1][i]) / (2 * h), 1e-5 * (1.0 + std::fabs(a[2][i])));
    }
  }
  EXPECT_TRUE(curve->IsClosed(nullptr));
  ZxgVector3d s[1], e[1];
  ASSERT_EQ(curve->EvaluateAt(0.0, 0, s), 0);
  // Evaluated just before the seam, because 3.5 itself could be wrapped to 0 and the comparison
  // would then prove nothing.
  ASSERT_EQ(curve->EvaluateAt(3.5 - 1e-12, 0, e), 0);
  EXPECT_LT((s[0] - e[0]).Length(), 1e-9);
}

TEST_F(BSplineTest, RefusesInconsistentDefinitions)
{
  ZxTStructArray<ZxgVector3d> points;
  for (int i = 0; i < 4; ++i)
    points.Add(ZxgVector3d(i, i * i, 0.0));
  // Builds a degree 2 curve on the four shared points and returns only the status. Without
  // periodicity the multiplicities must add up to 4 + 2 + 1 = 7.
  auto make = [&](std::initializer_list<double> k, std::initializer_list<int> m, bool periodic, const ZxTArray<double>* w) {
    ZxTArray<double> knots;
    for (double v : k)
      knots.Add(v);
    ZxTArray<int> mults;
    for (int v : m)
      mults.Add(v);
    ZxgBSplineCurve* out = nullptr;
    const int status = ZxgBSplineCurve::Create(2, points, w, knots, mults, periodic, out);
    // out starts as null and deleting null does nothing, so this line serves accepted and refused
    // definitions alike.
    delete out;
    return status;
  };
  EXPECT_EQ(make({0.0, 1.0, 2.0}, {3, 1, 3}, false, nullptr), 0);
  EXPECT_NE(make({0.0, 1.0, 2.0}, {3, 2, 3}, false, nullptr), 0) << "one knot too many";
  EXPECT_NE(make({0.0, 2.0, 1.0}, {3, 1, 3}, false, nullptr), 0) << "knots not increasing";
  // The sum is still 7, so the count is right and the refusal has to come from the interior knot,
  // whose multiplicity 3 exceeds the degree 2.
  EXPECT_NE(make({0.0, 1.0, 2.0}, {3, 3, 1}, false, nullptr), 0) << "interior multiplicity above the degree";
  // Five single knots with the last one not counted again leave 4, one for each point.
  EXPECT_EQ(make({0.0, 1.0, 2.0, 3.0, 4.0}, {1, 1, 1, 1, 1}, true, nullptr), 0);
  EXPECT_NE(make({0.0, 1.0, 2.0, 3.0, 4.0}, {2, 1, 1, 1, 1}, true, nullptr), 0) << "periodic ends differ";
  ZxTArray<double> weights;
  for (double w : {1.0, 0.0, 1.0, 1.0})
    weights.Add(w);
  // Knots and multiplicities are those of the accepted first call, so the zero weight is the only
  // possible reason to refuse.
  EXPECT_NE(make({0.0, 1.0, 2.0}, {3, 1, 3}, false, &weights), 0) << "zero weight";
}

TEST_F(BSplineTest, ProjectionFindsTheGlobalNearestPoint)
{
  std::mt19937 random(11);
  std::uniform_real_distribution<double> coordinate(-3.0, 3.0);
  ZxTStructArray<ZxgVector3d> points;
  for (int i = 0; i < 8; ++i)
    points.Add(ZxgVector3d(coordinate(random), coordinate(random), coordinate(random)));
  ZxTArray<double> flat;
  // Flat knots list each repetition: 8 points + degree 3 + 1 = 12 values, with both ends four
  // times.
  for (double v : {0.0, 0.0, 0.0, 0.0, 0.3, 0.5, 0.6, 0.9, 1.0, 1.0, 1.0, 1.0})
    flat.Add(v);
  ZxgBSplineCurve* raw = nullptr;
  ASSERT_EQ(ZxgBSplineCurve::CreateFromFlatKnots(3, points, nullptr, flat, raw), 0);
  ZxPtr<ZxgCurve> curve(raw);
  for (int k = 0; k < 5; ++k)
  {
    const ZxgVector3d p(coordinate(random), coordinate(random), coordinate(random));
    ZxTStructArray<ZxgCurvePointAnswer> answers;
    ASSERT_EQ(curve->Project(ZxgInterval(), p.AsArray(), true, nullptr, 1e-12, false, answers), 0);
    ASSERT_GE(answers.GetCount(), 1u);
    double bruteT = 0.0;
    const double brute = BruteNearest(*curve, p, bruteT);
    // A one-sided check: the projection must not be farther away than any sample, and 1e-12 allows
    // for rounding.
    EXPECT_LE(answers[0].distance, brute + 1e-12);
    // The samples are 5e-6 apart in parameter. Near a minimum the distance grows with the square
    // of the offset, so the sampled value is far closer to the true one than the step suggests.
    EXPECT_NEAR(answers[0].distance, brute, 1e-8);
    // The foot from ProjectNear started at the brute-force parameter agrees.
    bool found = false;
    ZxgCurvePointAnswer near;
    // The search is local and depends on its start. The sampled parameter already lies next to the
    // global foot, so both methods should reach the same distance.
    double t = bruteT;
    ASSERT_EQ(curve->ProjectNear(ZxgInterval(), p.AsArray(), t, true, 1e-9, false, found, near, true), 0);
    EXPECT_TRUE(found);
    EXPECT_NEAR(near.distance, answers[0].distance, 1e-10);
  }
}
