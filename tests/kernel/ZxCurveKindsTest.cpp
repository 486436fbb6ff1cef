/*
 * Checks the individual curve kinds against values known from geometry: polylines, composites,
 * helices, conics, point-data curves and B-spline approximations. Most tests create a curve, put
 * it in a smart pointer, then evaluate, project, convert or transform it and compare points.
 * Parameter units differ by kind, and the expected numbers depend on them: one per edge for a
 * polyline, length for the line segments, degrees for a helix. Exact comparisons are used where
 * the arithmetic has no rounding, small tolerances elsewhere.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include <zx/curves/ZxgBSplineCurve.h>
#include <zx/curves/ZxgCompositeCurve.h>
#include <zx/curves/ZxgConics.h>
#include <zx/curves/ZxgHelix.h>
#include <zx/curves/ZxgLine.h>
#include <zx/curves/ZxgPolyLine.h>
#include <zx/curves/ZxgDataCurves.h>

#include "ZxCurveTest.h"

namespace
{
constexpr double kPi = std::numbers::pi;

ZxgVector3d PointAt(const ZxgCurve& curve, double t)
{
  return CurvePointAt(curve, t);
}

// The line's parameter runs from 0 to the distance between a and b; the composite test builds its
// range from these lengths.
ZxgLine* Segment(const ZxgVector3d& a, const ZxgVector3d& b)
{
  return MakeSegment(a, b);
}

using KindsTest = ZxCurveLeakTest;
} // namespace

TEST_F(KindsTest, PolylineRunsOneUnitPerVertexAndProjectsPerSegment)
{
  ZxTStructArray<ZxgVector3d> points;
  for (const ZxgVector3d& p : {ZxgVector3d(0, 0, 0), ZxgVector3d(2, 0, 0), ZxgVector3d(2, 3, 0), ZxgVector3d(2, 3, 4)})
    points.Add(p);
  ZxPtr<ZxgPolyLine> polyline;
  ASSERT_EQ(ZxgPolyLine::Create(points, 3, polyline), 0);
  EXPECT_EQ(polyline->GetType(), ZxTypeId_PolyLine);
  EXPECT_EQ(polyline->GetInterval().end, 3.0);
  EXPECT_EQ(polyline->GetPoints()[2].y, 3.0);
  // Parameter 1.5 is halfway along the second edge, from (2, 0, 0) to (2, 3, 0), whatever the
  // edge's length.
  const ZxgVector3d mid = PointAt(*polyline, 1.5);
  EXPECT_EQ(mid.x, 2.0);
  EXPECT_EQ(mid.y, 1.5);
  EXPECT_NEAR(polyline->ComputeLength(), 9.0, 1e-12);

  ZxTStructArray<ZxgCurvePointAnswer> answers;
  // The nearest point is (2, 1, 0), one third along the second edge of length 3. That gives
  // parameter 1 + 1/3 and distance 1.
  const double p[3] = {3.0, 1.0, 0.0};
  ASSERT_EQ(polyline->Project(ZxgInterval(), p, true, nullptr, 0.0, false, answers), 0);
  ASSERT_EQ(answers.GetCount(), 1u);
  EXPECT_NEAR(answers[0].parameter, 1.0 + 1.0 / 3.0, 1e-15);
  EXPECT_NEAR(answers[0].distance, 1.0, 1e-15);

  ZxgBoundingBox box;
  ASSERT_EQ(polyline->ComputeBoundingBox(nullptr, box), 0);
  EXPECT_EQ(box.max.x, 2.0);
  EXPECT_EQ(box.max.y, 3.0);
  EXPECT_EQ(box.max.z, 4.0);

  // Refusals: one point, a bad dimension, a non-finite point.
  ZxTStructArray<ZxgVector3d> one;
  one.Add(ZxgVector3d(1, 2, 3));
  // Starts null and is shared by the three refusals, so the check after them shows that none of
  // them left a curve behind.
  ZxgPolyLine* raw = nullptr;
  EXPECT_NE(ZxgPolyLine::Create(one, 3, raw), 0);
  EXPECT_NE(ZxgPolyLine::Create(points, 4, raw), 0);
  points.Add(ZxgVector3d(NAN, 0, 0));
  EXPECT_NE(ZxgPolyLine::Create(points, 3, raw), 0);
  EXPECT_EQ(raw, nullptr);

  const double a[3] = {1, 1, 1}, b[3] = {2, 2, 2};
  ZxPtr<ZxgPolyLine> segment;
  ASSERT_EQ(ZxgPolyLine::CreateSegment(a, b, 3, segment), 0);
  EXPECT_EQ(segment->GetPointCount(), 2);
}

TEST_F(KindsTest, PolylineSimplifyKeepsCornersAndDropsNearlyStraightVertices)
{
  // The second vertex lies 0.0005 off the straight run, under the precision of 0.001. The repeated
  // (2, 0, 0) adds nothing, and (2, 1, 0) is on the line between its neighbours. Only the two ends
  // and the corner remain.
  ZxTStructArray<ZxgVector3d> points;
  for (const ZxgVector3d& p : {ZxgVector3d(0, 0, 0), ZxgVector3d(1, 0.0005, 0), ZxgVector3d(2, 0, 0), ZxgVector3d(2, 0, 0),
                               ZxgVector3d(2, 1, 0), ZxgVector3d(2, 2, 0)})
    points.Add(p);
  ZxPtr<ZxgPolyLine> polyline;
  ASSERT_EQ(ZxgPolyLine::Create(points, 3, polyline), 0);
  const double precision = 0.001;
  ASSERT_EQ(polyline->Simplify(&precision), 0);
  ASSERT_EQ(polyline->GetPointCount(), 3);
  EXPECT_EQ(polyline->GetPoints()[1].x, 2.0);
  EXPECT_EQ(polyline->GetPoints()[1].y, 0.0);
  // The range follows the vertex count, so it shrinks from 5 to 2 along with the removed points.
  EXPECT_EQ(polyline->GetInterval().end, 2.0);
  // The precision has no default: a null pointer is refused.
  EXPECT_NE(polyline->Simplify(nullptr), 0);
}

TEST_F(KindsTest, CompositeParameterFollowsTheSegmentsAndTheirSenses)
{
  // An L of two lines, the second given backwards (sense false).
  ZxgLine* first = Segment(ZxgVector3d(0, 0, 0), ZxgVector3d(3, 0, 0));
  ZxgLine* second = Segment(ZxgVector3d(3, 2, 0), ZxgVector3d(3, 0, 0));
  ZxTArray<ZxgCurve*> curves;
  curves.Add(first);
  curves.Add(second);
  ZxTArray<bool> senses;
  senses.Add(true);
  senses.Add(false);
  ZxPtr<ZxgCompositeCurve> composite;
  ASSERT_EQ(ZxgCompositeCurve::Create(curves, false, senses, 3, composite), 0);
  EXPECT_EQ(composite->GetInterval().end, 5.0);
  // The first segment uses up 3 of the 4 units. The last unit goes into the second segment from
  // its far end, (3, 0, 0), because its sense is false, and so reaches (3, 1, 0).
  const ZxgVector3d p = PointAt(*composite, 4.0);
  EXPECT_NEAR(p.x, 3.0, 1e-15);
  EXPECT_NEAR(p.y, 1.0, 1e-15);
  ZxgVector3d d[2];
  ASSERT_EQ(composite->EvaluateAt(4.0, 1, d), 0);
  EXPECT_NEAR(d[1].y, 1.0, 1e-15) << "the reversed segment runs towards +y";
  EXPECT_NEAR(composite->ComputeLength(), 5.0, 1e-12);

  ZxgInterval interval;
  ZxTArray<ZxgCurve*> basis;
  ZxSArray<ZxgInterval> intervals;
  ASSERT_EQ(composite->GetSegments(interval, basis, intervals, nullptr), 0);
  ASSERT_EQ(basis.GetCount(), 2u);
  // The composite returns the very curve it was given, and the interval beside it is in that
  // curve's own parameter: 0 to 2, not 3 to 5.
  EXPECT_EQ(basis[1], second);
  EXPECT_EQ(intervals[1].end, 2.0);

  // Appending at the start shifts the parameters; the closes flag is kept.
  ZxPtr<ZxgCurve> third(Segment(ZxgVector3d(0, 2, 0), ZxgVector3d(0, 0, 0)));
  // The new segment is 2 long and ends at (0, 0, 0), where the chain began. Existing points
  // therefore move up by 2: the point formerly at parameter 4 is now at 6, and the range ends at
  // 7.
  ASSERT_EQ(composite->Append(third, true, true, false), 0);
  EXPECT_EQ(composite->GetInterval().end, 7.0);
  const ZxgVector3d q = PointAt(*composite, 6.0);
  EXPECT_NEAR(q.x, 3.0, 1e-15);
  EXPECT_NEAR(q.y, 1.0, 1e-15);
  ZxTArray<ZxgCurve*> segments;
  ZxTArray<bool> gotSenses;
  // Starts as true so that the expected false must have been written by the call.
  bool closed = true;
  ASSERT_EQ(composite->GetData(segments, gotSenses, &closed, nullptr), 0);
  EXPECT_EQ(segments.GetCount(), 3u);
  EXPECT_FALSE(closed);
  EXPECT_EQ(segments[0], third.Get());

  // A clone owns copies: moving the original does not move it.
  ZxPtr<ZxgCurve> copy;
  ASSERT_EQ(composite->Clone(copy), 0);
  ZxgAxis2Placement moved;
  moved.location = ZxgVector3d(0, 0, 5);
  ASSERT_EQ(composite->Transform(moved), 0);
  EXPECT_EQ(PointAt(*copy, 6.0).z, 0.0);
  EXPECT_EQ(PointAt(*composite, 6.0).z, 5.0);
}

TEST_F(KindsTest, HelixTurnLengthAndParameters)
{
  ZxgAxis2Placement placement;
  placement.location = ZxgVector3d(1, 1, 1);
  ZxgHelix* raw = nullptr;
  ASSERT_EQ(ZxgHelix::Create(placement, 2.0, 3.0, 0.0, true, raw), 0);
  ZxPtr<ZxgCurve> helix(raw);
  EXPECT_EQ(helix->GetType(), ZxTypeId_Helix);
  // Unrolled, one turn is the hypotenuse of a right triangle with the circumference 4 pi and the
  // pitch 3 as its sides, about 12.92.
  EXPECT_NEAR(helix->ComputeLength(), std::hypot(2.0 * kPi * 2.0, 3.0), 1e-11);
  // A quarter turn about the axis through (1, 1, 1) goes 2 along y and climbs a quarter of the
  // pitch: z = 1 + 0.75.
  const ZxgVector3d quarter = PointAt(*helix, 90.0);
  EXPECT_NEAR(quarter.x, 1.0, 1e-14);
  EXPECT_NEAR(quarter.y, 3.0, 1e-14);
  EXPECT_NEAR(quarter.z, 1.75, 1e-14);
  ZxgBoundingBox box;
  ASSERT_EQ(helix->ComputeBoundingBox(nullptr, box), 0);
  EXPECT_NEAR(box.min.x, -1.0, 1e-12);
  EXPECT_NEAR(box.max.z, 4.0, 1e-12);

  bool orientation = false;
  // The evolution starts at 1 so that the 0 checked below cannot be a leftover.
  double start[3], origin[3], direction[3], pitch = 0.0, evolution = 1.0;
  ASSERT_EQ(raw->ComputeParameters(orientation, start, origin, direction, pitch, evolution), 0);
  EXPECT_TRUE(orientation);
  EXPECT_EQ(start[0], 3.0);
  EXPECT_EQ(direction[2], 1.0);
  EXPECT_EQ(pitch, 3.0);
  EXPECT_EQ(evolution, 0.0);
  EXPECT_FALSE(raw->IsVariablePitch());

  // Mirrored by a negative scale along x, the winding turns.
  const ZxgVector3d mirror(-1.0, 1.0, 1.0);
  // The placement is the identity, so only the scale acts. Negating one axis swaps left and right,
  // which turns the winding. The transform works in place, so raw, still held by helix, sees the
  // change.
  ASSERT_EQ(helix->Transform(ZxgAxis2Placement(), &mirror), 0);
  ASSERT_EQ(raw->ComputeParameters(orientation, start, origin, direction, pitch, evolution), 0);
  EXPECT_FALSE(orientation);
}

TEST_F(KindsTest, ParabolaAndHyperbolaConvertExactly)
{
  ZxgAxis2Placement placement;
  ZxgParabola* parabola = nullptr;
  ASSERT_EQ(ZxgParabola::Create(placement, 0.5, parabola), 0);
  ZxPtr<ZxgCurve> parabolaHold(parabola);
  EXPECT_EQ(parabola->GetType(), ZxTypeId_Parabola);
  ASSERT_EQ(parabola->SetInterval(ZxgInterval(-2.0, 3.0)), 0);
  // The vertex is the nearest point to the focus, at the focal distance.
  const double focus[3] = {0.5, 0.0, 0.0};
  ZxTStructArray<ZxgCurvePointAnswer> answers;
  // For a focal distance of 0.5 the focus is at (0.5, 0, 0).
  ASSERT_EQ(parabola->Project(ZxgInterval(), focus, true, nullptr, 1e-12, false, answers), 0);
  ASSERT_EQ(answers.GetCount(), 1u);
  EXPECT_NEAR(answers[0].distance, 0.5, 1e-12);
  // Near the vertex the distance grows with the square of the parameter, so a tiny error in
  // distance allows a much larger one in the parameter. Hence the looser bound.
  EXPECT_NEAR(answers[0].parameter, 0.0, 1e-7);
  ZxPtr<ZxgCurve> spline;
  ASSERT_EQ(parabola->ToBSpline(ZxgInterval(), ZxgApproxParameters(), nullptr, spline), 0);
  // The conversion keeps the parameter as well as the shape: spline and parabola are compared at
  // equal values, both ends included.
  for (double t : {-2.0, -0.3, 1.0, 3.0})
    EXPECT_LT((PointAt(*spline, t) - PointAt(*parabola, t)).Length(), 1e-14) << t;

  ZxgHyperbola* hyperbola = nullptr;
  ASSERT_EQ(ZxgHyperbola::Create(placement, 2.0, 1.0, hyperbola), 0);
  ZxPtr<ZxgCurve> hyperbolaHold(hyperbola);
  ASSERT_EQ(hyperbola->SetInterval(ZxgInterval(-1.5, 2.5)), 0);
  ASSERT_EQ(hyperbola->ToBSpline(ZxgInterval(), ZxgApproxParameters(), nullptr, spline), 0);
  // Between knots only the shape is checked, by putting each point into x^2/4 - y^2 = 1 for the
  // semi-axes 2 and 1. Equal parameters are required just at the knots, in the loop that follows.
  for (int i = 0; i <= 200; ++i)
  {
    const double t = -1.5 + 4.0 * i / 200;
    const ZxgVector3d p = PointAt(*spline, t);
    EXPECT_NEAR(p.x * p.x / 4.0 - p.y * p.y, 1.0, 1e-12) << t;
    // The equation also holds on the opposite branch, so the sign of x is needed to tell them
    // apart.
    EXPECT_GT(p.x, 0.0);
  }
  for (double k : static_cast<ZxgBSplineCurve*>(spline.Get())->GetKnots())
    EXPECT_LT((PointAt(*spline, k) - PointAt(*hyperbola, k)).Length(), 1e-13);
}

TEST_F(KindsTest, DataCurvesEvaluateOnlyThroughAnApproximation)
{
  ZxTStructArray<ZxgIntersectionPoint> records;
  records.Add(ZxgIntersectionPoint{ZxgVector3d(0, 0, 0), 0, 0, 1, 1});
  records.Add(ZxgIntersectionPoint{ZxgVector3d(1, 0, 0), 1, 0, 2, 1});
  ZxgIntersectionCurve* raw = nullptr;
  ASSERT_EQ(ZxgIntersectionCurve::Create(records, nullptr, nullptr, raw), 0);
  ZxPtr<ZxgCurve> curve(raw);
  EXPECT_EQ(curve->GetType(), ZxTypeId_IntersectionCurve);
  EXPECT_TRUE(curve->IsKindOf(ZxTypeId_PositionedCurve));
  EXPECT_EQ(raw->GetPointCount(), 2);
  double p[3];
  // The stored points alone cannot be evaluated; the call fails until an approximation is set.
  EXPECT_NE(curve->EvaluatePoint(0.5, 5e-9, nullptr, p), 0);
  // The segment has length 1, so parameter 0.5 on the intersection curve now gives x = 0.5.
  raw->SetApproximation(Segment(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 0, 0)));
  ASSERT_EQ(curve->EvaluatePoint(0.5, 5e-9, nullptr, p), 0);
  EXPECT_EQ(p[0], 0.5);

  ZxTStructArray<ZxgVector3d> points;
  points.Add(ZxgVector3d(0, 0, 0));
  ZxgBlendBoundary* boundary = nullptr;
  // One point is enough here, unlike for a polyline, and a null surface is accepted and read back
  // as null.
  ASSERT_EQ(ZxgBlendBoundary::Create(points, nullptr, boundary), 0);
  ZxPtr<ZxgCurve> boundaryHold(boundary);
  EXPECT_EQ(boundary->GetType(), ZxTypeId_BoundedBoundary);
  EXPECT_EQ(boundary->GetBasisSurface(), nullptr);
}

TEST_F(KindsTest, ApproximationsStayWithinTheirTolerance)
{
  // A helix has no exact B-spline form: the cubic conversion must stay within the tolerance.
  ZxgHelix* helix = nullptr;
  ASSERT_EQ(ZxgHelix::Create(ZxgAxis2Placement(), 3.0, 2.0, 0.5, false, helix), 0);
  ZxPtr<ZxgCurve> helixHold(helix);
  // Two full turns, with a nonzero evolution, so the pitch is not constant along the range to be
  // fitted.
  ASSERT_EQ(helix->SetInterval(ZxgInterval(0.0, 720.0)), 0);
  ZxgApproxParameters options;
  options.tolerance = 1e-4;
  ZxPtr<ZxgCurve> spline;
  ASSERT_EQ(helix->ToBSpline(ZxgInterval(), options, nullptr, spline), 0);
  ASSERT_TRUE(spline->IsKindOf(ZxTypeId_BSplineCurve));
  double worst = 0.0;
  for (int i = 0; i <= 400; ++i)
  {
    const double t = 720.0 * i / 400;
    ZxTStructArray<ZxgCurvePointAnswer> answers;
    const ZxgVector3d p = PointAt(*helix, t);
    // Measures the distance to the nearest point of the spline instead of comparing at equal
    // parameters, so the test bounds the deviation in shape only. The samples are 1.8 degrees
    // apart.
    ASSERT_EQ(spline->Project(ZxgInterval(), p.AsArray(), true, nullptr, 1e-12, false, answers), 0);
    worst = std::max(worst, answers[0].distance);
  }
  EXPECT_LE(worst, options.tolerance);

  // A straight B-spline approximates as a line segment between its ends; a bent one as a copy.
  ZxTStructArray<ZxgVector3d> points;
  for (int i = 0; i < 4; ++i)
    points.Add(ZxgVector3d(i, 2.0 * i, 0.0));
  // Four zeros and four ones make a single cubic span for the four control points. As these are
  // evenly spaced on a line, the point at t is (3t, 6t, 0).
  ZxTArray<double> flat;
  for (double v : {0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 1.0})
    flat.Add(v);
  ZxgBSplineCurve* straight = nullptr;
  ASSERT_EQ(ZxgBSplineCurve::CreateFromFlatKnots(3, points, nullptr, flat, straight), 0);
  ZxPtr<ZxgCurve> straightHold(straight);
  ZxgCurve* approximation = nullptr;
  // Only the first half is asked for, so the line must end at (1.5, 3, 0), not at the last control
  // point.
  ASSERT_EQ(straight->Approximate(ZxgInterval(0.0, 0.5), 0, 1e-6, approximation), 0);
  ZxPtr<ZxgCurve> approximationHold(approximation);
  ASSERT_TRUE(approximation->IsKindOf(ZxTypeId_Line));
  double s[3], e[3];
  ASSERT_EQ(approximation->GetEndPoints(s, e), 0);
  EXPECT_NEAR(e[0], 1.5, 1e-12);
  EXPECT_NEAR(e[1], 3.0, 1e-12);
  // Pulls one inner control point off the line, bending the curve far more than the tolerance of
  // 1e-6.
  points[1].y += 1.0;
  ZxgBSplineCurve* bent = nullptr;
  ASSERT_EQ(ZxgBSplineCurve::CreateFromFlatKnots(3, points, nullptr, flat, bent), 0);
  ZxPtr<ZxgCurve> bentHold(bent);
  // The call overwrites the raw pointer while approximationHold still keeps the earlier line; the
  // assignment below then lets go of the line and takes the new curve.
  ASSERT_EQ(bent->Approximate(ZxgInterval(0.0, 0.5), 0, 1e-6, approximation), 0);
  approximationHold = approximation;
  EXPECT_TRUE(approximation->IsKindOf(ZxTypeId_BSplineCurve));
  // The copy is trimmed to the requested range, not left at 0 to 1.
  EXPECT_EQ(approximation->GetInterval().end, 0.5);
}

TEST_F(KindsTest, SourceHungOnACurveTravelsWithItsClones)
{
  ZxgLine* line = nullptr;
  ASSERT_EQ(ZxgLine::Create(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 0, 0), line), 0);
  ZxPtr<ZxgCurve> hold(line);
  ZxPtr<ZxgCountedObject> source(new ZxgCountedObjectWithType());
  ASSERT_EQ(SetSourceOfZxg(line, source.Get()), 0);
  EXPECT_EQ(GetSourceOfZxg(line), source.Get());
  ZxPtr<ZxgCurve> copy;
  ASSERT_EQ(line->Clone(copy), 0);
  // The clone refers to the same source object; the source itself is not duplicated.
  EXPECT_EQ(GetSourceOfZxg(copy.Get()), source.Get());
  ZxgCurve* chained = nullptr;
  ASSERT_EQ(line->GetCurveForChaining(chained), 0);
  // A line offers itself for chaining, not a copy, so the result needs no holder of its own: hold
  // already keeps it.
  EXPECT_EQ(chained, line);
  // Asking a null curve for its source gives null.
  EXPECT_EQ(GetSourceOfZxg(nullptr), nullptr);
}

TEST_F(KindsTest, CopyRelativeToPlacementInvertsTransform)
{
  ZxTStructArray<ZxgVector3d> points;
  for (const ZxgVector3d& p : {ZxgVector3d(0, 0, 0), ZxgVector3d(1, 2, 0), ZxgVector3d(3, 1, 1)})
    points.Add(p);
  ZxPtr<ZxgPolyLine> polyline;
  ASSERT_EQ(ZxgPolyLine::Create(points, 3, polyline), 0);
  ZxgAxis2Placement placement;
  placement.location = ZxgVector3d(5, -1, 2);
  // The axes are a cyclic swap, which is not its own inverse. Applying the placement a second time
  // instead of undoing it would therefore not bring the points back.
  placement.xAxis = ZxgVector3d(0, 1, 0);
  placement.yAxis = ZxgVector3d(0, 0, 1);
  placement.zAxis = ZxgVector3d(1, 0, 0);
  ZxPtr<ZxgCurve> moved;
  // Works on a clone so that the polyline keeps its original points for the final comparison.
  ASSERT_EQ(polyline->Clone(moved), 0);
  ASSERT_EQ(moved->Transform(placement), 0);
  // The vertex (1, 2, 0) becomes the location plus 1 along the new x axis and 2 along the new y
  // axis: (5, -1 + 1, 2 + 2) = (5, 0, 4).
  EXPECT_EQ(PointAt(*moved, 1.0).x, 5.0);
  EXPECT_EQ(PointAt(*moved, 1.0).y, 0.0);
  EXPECT_EQ(PointAt(*moved, 1.0).z, 4.0);
  ZxgCurve* back = nullptr;
  ASSERT_EQ(moved->CopyRelativeToPlacement(placement, back), 0);
  ZxPtr<ZxgCurve> backHold(back);
  // Covers the three vertices and, with 1.5, the middle of an edge.
  for (double t : {0.0, 1.0, 1.5, 2.0})
    EXPECT_LT((PointAt(*back, t) - PointAt(*polyline, t)).Length(), 1e-14);
}
