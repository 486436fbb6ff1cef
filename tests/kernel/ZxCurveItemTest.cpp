/*
 * Drives curve items and the distance query between curves through results that can be worked out
 * by hand. The first two tests wrap a geometric curve in a representation item, read it back
 * through a geometry record, and for a composite cut it into one item per segment. The last test
 * builds pairs of lines and circles and compares the reported distances and parameters with
 * closed-form values. Calls report success as 0, so an ASSERT on the status comes before an output
 * is used.
 */
#include <cmath>

#include <gtest/gtest.h>

#include <zx/curves/ZxgCompositeCurve.h>
#include <zx/curves/ZxgConics.h>
#include <zx/curves/ZxgLine.h>
#include <zx/model/ZxCurveItem.h>
#include <zx/model/ZxTransformation3d.h>

#include "ZxCurveTest.h"

using CurveItemTest = ZxCurveLeakTest;

// The item is handed raw pointers to the circle and the transformation. A count of 1 afterwards
// shows that the item holds the one reference, so neither pointer is used once the inner block
// ends.
TEST_F(CurveItemTest, ItemOwnsItsCurveAndIsPlacedByItsTransformation)
{
  ZxgCircle* circle = nullptr;
  ASSERT_EQ(ZxgCircle::Create(ZxgAxis2Placement(), 2.0, circle), 0);
  ASSERT_EQ(circle->SetInterval(ZxgInterval(0.0, 90.0)), 0);
  ZxgAxis2Placement placement;
  placement.location = ZxgVector3d(1, 2, 3);
  auto* transformation = new ZxCartesianTransformation3d(placement);
  {
    ZxPtr<ZxRepresentationItem> item(new ZxCurve(circle, transformation));
    EXPECT_EQ(circle->GetReferenceCount(), 1u);
    EXPECT_TRUE(item->IsKindOf(ZxTypeId_Curve));
    auto* curve = static_cast<ZxCurve*>(item.Get());
    EXPECT_FALSE(ZxCurve::IsComposite(*curve));
    EXPECT_EQ(curve->GetInterval().end, 90.0);
    ASSERT_TRUE(item->HasPlacement());
    EXPECT_EQ(item->GetMatrix().Get(), transformation);

    // The record points at the item's own circle, not at a copy, and carries the trimmed interval
    // of 0 to 90 degrees.
    const ZxCurveGeometry record(*curve);
    EXPECT_EQ(record.curve, circle);
    EXPECT_EQ(record.interval.end, 90.0);
    EXPECT_EQ(record.GetUnitFactor(), 1.0);

    // The quarter arc runs from (2, 0) to (0, 2), so both maxima are 2. With the placement at (1,
    // 2, 3) applied they would be 3 and 4: this box is in the curve's own coordinates.
    ZxgBoundingBox box;
    ASSERT_EQ(item->ComputeBox(box, 0), 0);
    EXPECT_NEAR(box.max.x, 2.0, 1e-15);
    EXPECT_NEAR(box.max.y, 2.0, 1e-15);
  }
}

TEST_F(CurveItemTest, CompositeItemGivesOneItemPerSegment)
{
  ZxTArray<ZxgCurve*> segments;
  ZxTArray<bool> senses;
  for (int i = 0; i < 3; ++i)
  {
    ZxgLine* line = nullptr;
    ASSERT_EQ(ZxgLine::Create(ZxgVector3d(i, 0, 0), ZxgVector3d(1, 0, 0), line), 0);
    // Line i covers x from i to i + 1, so each segment ends where the next one starts.
    ASSERT_EQ(line->SetInterval(ZxgInterval(0.0, 1.0)), 0);
    segments.Add(line);
    senses.Add(true);
  }
  ZxgCompositeCurve* composite = nullptr;
  ASSERT_EQ(ZxgCompositeCurve::Create(segments, false, senses, 3, composite), 0);
  ZxPtr<ZxRepresentationItem> item(new ZxCurve(composite, nullptr));
  auto* curve = static_cast<ZxCurve*>(item.Get());
  ASSERT_TRUE(curve->IsComposite());

  const ZxCurveGeometry record(*curve);
  ASSERT_TRUE(record.curve->IsKindOf(ZxTypeId_CompositeCurve));
  ZxgInterval interval;
  ZxTArray<ZxgCurve*> basis;
  ZxSArray<ZxgInterval> intervals;
  ASSERT_EQ(static_cast<const ZxgCompositeCurve*>(record.curve)->GetSegments(interval, basis, intervals), 0);
  ASSERT_EQ(basis.GetCount(), 3u);
  for (int i = 0; i < 3; ++i)
  {
    ZxPtr<ZxRepresentationItem> curves;
    ASSERT_EQ(ZxCompositeCurve::GetCurves(ZxPtr<ZxRepresentationItem>(record.context), curves), 0);
    ZxPtr<ZxRepresentationItem> segment;
    // Narrower than the segment's own range of 0 to 1, so the start of 0.25 read back below can
    // only come from this argument.
    const ZxgInterval half(0.25, 0.75);
    ASSERT_EQ(ZxCompositeCurve::GetCurve(basis[i], &half, curves, segment), 0);
    ASSERT_TRUE(segment->IsKindOf(ZxTypeId_Curve));
    auto* segmentCurve = static_cast<ZxCurve*>(segment.Get());
    EXPECT_NE(segmentCurve->GetGeometry(), basis[i]) << "a copy, owned by the segment item";
    EXPECT_EQ(segmentCurve->GetInterval().start, 0.25);
    double p[3];
    ASSERT_EQ(segmentCurve->GetGeometry()->EvaluatePoint(0.5, 5e-9, nullptr, p), 0);
    // Trimming does not shift the parameter: 0.5 still means half a unit from the line's origin,
    // giving x = 2.5 for i = 2. The values are exact in binary, hence the exact comparison.
    EXPECT_EQ(p[0], i + 0.5);
  }
  ZxPtr<ZxRepresentationItem> none;
  ZxPtr<ZxRepresentationItem> out;
  // A null basis curve is refused and the output stays null.
  EXPECT_NE(ZxCompositeCurve::GetCurve(nullptr, nullptr, none, out), 0);
  EXPECT_TRUE(out.IsNull());
}

namespace
{
// The parameter counts from origin in units of direction; the callers pass unit directions, so it
// is also a length. SetInterval then replaces the range, which may reach behind the origin, as
// with -5 to 5. The check is an EXPECT because ASSERT cannot be used in a function that returns a
// value.
ZxPtr<ZxgCurve> MakeLine(const ZxgVector3d& origin, const ZxgVector3d& direction, double a, double b)
{
  ZxPtr<ZxgCurve> hold(MakeSegment(origin, origin + direction));
  EXPECT_EQ(hold->SetInterval(ZxgInterval(a, b)), 0);
  return hold;
}
} // namespace

TEST_F(CurveItemTest, MinimumDistanceBetweenCurvesInClosedForm)
{
  ZxgCircle* circle = nullptr;
  ASSERT_EQ(ZxgCircle::Create(ZxgAxis2Placement(), 2.0, circle), 0);
  ZxPtr<ZxgCurve> circleHold(circle);
  const double tolerance = 1e-9;
  const struct
  {
    ZxPtr<ZxgCurve> a, b;
    double distance;
    double parameter1, parameter2;
  } cases[] = {
    // Skew segments: (s, 0, 0) and (1, t, 3).
    {MakeLine(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 0, 0), -5, 5), MakeLine(ZxgVector3d(1, 0, 3), ZxgVector3d(0, 1, 0), -5, 5),
     3.0, 1.0, 0.0},
    // The nearest points of the segments are their ends.
    {MakeLine(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 0, 0), 0, 1), MakeLine(ZxgVector3d(4, 4, 0), ZxgVector3d(0, 1, 0), 0, 3),
     5.0, 1.0, 0.0},
    // A circle and a vertical line outside it.
    {circleHold, MakeLine(ZxgVector3d(5, 0, -1), ZxgVector3d(0, 0, 1), -4, 4), 3.0, 0.0, 1.0},
  };
  // In the second case the ends (1, 0, 0) and (4, 4, 0) differ by 3 and 4, hence 5. In the third
  // the circle reaches x = 2 and the line stands at x = 5, hence 3; the line starts at z = -1 and
  // meets the circle's plane at parameter 1.
  for (const auto& c : cases)
  {
    ZxTStructArray<ZxCurveDistanceRecord> answers;
    // Default intervals keep each curve's own range: as unbounded lines, the second pair would
    // meet at (4, 0, 0) with distance 0.
    ASSERT_EQ(ZxCurve::ComputeMinimumDistance(c.a.Get(), ZxgInterval(), c.b.Get(), ZxgInterval(), &tolerance, false,
                                              answers),
              0);
    ASSERT_EQ(answers.GetCount(), 1u);
    // Reading the record as plain doubles pins its layout: distance in slot 0, the two parameters
    // in slots 3 and 4. Reordering its fields breaks this check.
    const double* raw = reinterpret_cast<const double*>(&answers[0]);
    EXPECT_NEAR(raw[0], c.distance, 1e-9);
    // Folds a full turn onto 0, since 360 and 0 are the same point of the circle. A line parameter
    // of 1 passes through unchanged.
    EXPECT_NEAR(std::fmod(raw[3] + 360.0, 360.0), c.parameter1, 1e-6);
    EXPECT_NEAR(raw[4], c.parameter2, 1e-6);
  }

  // A line above the circle's diameter: two local minima at distance 1 (angles 0 and 180).
  ZxPtr<ZxgCurve> above = MakeLine(ZxgVector3d(-5, 0, 1), ZxgVector3d(1, 0, 0), 0, 10);
  ZxTStructArray<ZxCurveDistanceRecord> answers;
  ASSERT_EQ(ZxCurve::ComputeMinimumDistance(circle, ZxgInterval(), above.Get(), ZxgInterval(), &tolerance, true, answers), 0);
  ASSERT_EQ(answers.GetCount(), 2u);
  EXPECT_NEAR(answers[0].distance, 1.0, 1e-9);
  EXPECT_NEAR(answers[1].distance, 1.0, 1e-9);
  // The absolute difference accepts the two minima in either order.
  EXPECT_NEAR(std::fabs(answers[0].parameter1 - answers[1].parameter1), 180.0, 1e-5);

  // Concentric circles: every pair of facing points is nearest; one answer at the radius gap.
  ZxgCircle* outer = nullptr;
  ASSERT_EQ(ZxgCircle::Create(ZxgAxis2Placement(), 5.0, outer), 0);
  ZxPtr<ZxgCurve> outerHold(outer);
  answers.RemoveAll();
  ASSERT_EQ(ZxCurve::ComputeMinimumDistance(circle, ZxgInterval(), outer, ZxgInterval(), &tolerance, false, answers), 0);
  ASSERT_EQ(answers.GetCount(), 1u);
  EXPECT_NEAR(answers[0].distance, 3.0, 1e-9);

  // Crossing curves touch.
  ZxPtr<ZxgCurve> through = MakeLine(ZxgVector3d(-5, 1, 0), ZxgVector3d(1, 0, 0), 0, 10);
  answers.RemoveAll();
  // The line y = 1 cuts the circle twice, yet one answer is expected because the flag for local
  // minima is false.
  ASSERT_EQ(ZxCurve::ComputeMinimumDistance(through.Get(), ZxgInterval(), circle, ZxgInterval(), &tolerance, false, answers), 0);
  ASSERT_EQ(answers.GetCount(), 1u);
  EXPECT_NEAR(answers[0].distance, 0.0, 1e-8);
  EXPECT_NE(ZxCurve::ComputeMinimumDistance(nullptr, ZxgInterval(), circle, ZxgInterval(), &tolerance, false, answers), 0);
}
