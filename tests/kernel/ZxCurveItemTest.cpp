#include <gtest/gtest.h>

#include <zx/curves/ZxgCompositeCurve.h>
#include <zx/curves/ZxgConics.h>
#include <zx/curves/ZxgLine.h>
#include <zx/model/ZxCurveItem.h>
#include <zx/model/ZxTransformation3d.h>

namespace
{
class CurveItemTest : public ::testing::Test
{
protected:
  void SetUp() override { m_start = ZxgGetMemoryCounters(); }
  void TearDown() override
  {
    const ZxgMemoryCounters end = ZxgGetMemoryCounters();
    EXPECT_EQ(end.objects, m_start.objects) << "items or curves leaked";
    EXPECT_EQ(end.rawBlocks, m_start.rawBlocks);
  }
  ZxgMemoryCounters m_start;
};
} // namespace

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

    const ZxCurveGeometry record(*curve);
    EXPECT_EQ(record.curve, circle);
    EXPECT_EQ(record.interval.end, 90.0);
    EXPECT_EQ(record.GetUnitFactor(), 1.0);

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
    const ZxgInterval half(0.25, 0.75);
    ASSERT_EQ(ZxCompositeCurve::GetCurve(basis[i], &half, curves, segment), 0);
    ASSERT_TRUE(segment->IsKindOf(ZxTypeId_Curve));
    auto* segmentCurve = static_cast<ZxCurve*>(segment.Get());
    EXPECT_NE(segmentCurve->GetGeometry(), basis[i]) << "a copy, owned by the segment item";
    EXPECT_EQ(segmentCurve->GetInterval().start, 0.25);
    double p[3];
    ASSERT_EQ(segmentCurve->GetGeometry()->EvaluatePoint(0.5, 5e-9, nullptr, p), 0);
    EXPECT_EQ(p[0], i + 0.5);
  }
  ZxPtr<ZxRepresentationItem> none;
  ZxPtr<ZxRepresentationItem> out;
  EXPECT_NE(ZxCompositeCurve::GetCurve(nullptr, nullptr, none, out), 0);
  EXPECT_TRUE(out.IsNull());
}
