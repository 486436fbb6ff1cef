#include <gtest/gtest.h>

#include <zx/brep/ZxBrepTessellation.h>
#include <zx/surfaces/ZxgSurface.h>

#include "ZxFaceListFixture.h"
#include "ZxTestMeshes.h"
#include "compare/ZxFacePreparation.h"

namespace
{
bool Contains(const ZxgBoundingBox& outer, const ZxgBoundingBox& inner)
{
  for (int a = 0; a < 3; ++a)
    if (outer.min[a] > inner.min[a] || outer.max[a] < inner.max[a])
      return false;
  return true;
}
} // namespace

TEST(FacePreparation, APreparedFaceHasItsWidenedPlacedBoxInItsLeafAndAncestors)
{
  ZxCompareModuleGuard module;
  ZxPtr<ZxCartesianTransformation3d> placed = ZxTestPlacement(ZxgVector3d(0, 0, 1), 0.2, ZxgVector3d(100, 0, 0), 2.0);
  ZxFaceList list;
  list.Build(OccBoxItem(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 1)), placed.Get());
  ZxFaceCompareRecord* face = list.records[0];
  EXPECT_EQ(PrepareFaceTessellation(face, 1), 0);
  EXPECT_EQ(face->prepared, 1);
  EXPECT_EQ(face->state, ZxCompareState_Undecided);
  EXPECT_GT(face->margin, 0.0);
  // The box: the tessellation's, widened by the margin, placed.
  ZxgBoundingBox expected;
  ASSERT_EQ(face->tessellation->ComputeBox(expected, nullptr), 0);
  for (int a = 0; a < 3; ++a)
  {
    expected.min[a] -= face->margin;
    expected.max[a] += face->margin;
  }
  ZxgAxis2Placement placement;
  double scales[3];
  GetFacePlacement(*face, placement, scales);
  TransformBoundingBox(expected, placement, scales);
  for (int a = 0; a < 3; ++a)
  {
    EXPECT_DOUBLE_EQ(face->box.min[a], expected.min[a]);
    EXPECT_DOUBLE_EQ(face->box.max[a], expected.max[a]);
  }
  for (const ZxFaceRecordNode* n = face->leaf; n != nullptr; n = n->parent)
    EXPECT_TRUE(Contains(n->box, face->box));
  // One loop of four edges, ten sample flags each at least, every link set.
  ASSERT_EQ(face->loops.GetCount(), 1u);
  EXPECT_EQ(face->pendingLoops, 1);
  const ZxLoopCompareRecord& loop = face->loops[0];
  ASSERT_EQ(loop.edges.GetCount(), 4u);
  for (const ZxEdgeCompareRecord& e : loop.edges)
  {
    EXPECT_EQ(e.face, face);
    EXPECT_EQ(e.loop, &loop);
    EXPECT_GE(e.sampleFlags.GetCount(), 10u);
    EXPECT_EQ(e.pendingSamples, int(e.sampleFlags.GetCount()));
    EXPECT_EQ(e.chordDeviation, -1.0);
    EXPECT_NE(e.wire, nullptr);
    EXPECT_TRUE(Contains(loop.box, e.box));
  }
  EXPECT_EQ(face->vertexUVs.GetCount(), face->tessellation->GetPointPool()->GetPointCount());
  // A second call changes nothing.
  const ZxArrayOfTessData* tessellation = face->tessellation.Get();
  const ZxgBoundingBox box = face->box;
  EXPECT_EQ(PrepareFaceTessellation(face, 1), 0);
  EXPECT_EQ(face->tessellation.Get(), tessellation);
  EXPECT_EQ(face->box.max.x, box.max.x);
}

TEST(FacePreparation, SphereConeAndTorusFacesPrepare)
{
  ZxCompareModuleGuard module;
  ZxgAxis2Placement axis;
  for (const ZxPtr<ZxBrepModel>& part :
       {OccSphereItem(ZxgVector3d(0, 0, 0), 2.0), OccConeItem(axis, 1.0, 0.0, 2.0), OccTorusItem(axis, 3.0, 1.0)})
  {
    ZxFaceList list;
    list.Build(part);
    for (ZxFaceCompareRecord* face : list.records)
    {
      SCOPED_TRACE(face->item->GetSurface()->GetType());
      EXPECT_EQ(PrepareFaceTessellation(face, 1), 0);
      EXPECT_EQ(face->prepared, 1);
      EXPECT_NE(face->state, ZxCompareState_Unusable);
      EXPECT_EQ(face->pendingLoops, int(face->loops.GetCount()));
    }
  }
}

TEST(FacePreparation, ModelsOfManyFacesAreUnusableAndParametersAreNeeded)
{
  ZxFaceCompareRecord record;
  ZxPtr<ZxBrepModel> box = OccBoxItem(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 1));
  record.item = box.Get();
  EXPECT_EQ(PrepareFaceTessellation(&record, 1), -1);  // no tessellation parameters
  ZxCompareModuleGuard module;
  EXPECT_EQ(PrepareFaceTessellation(&record, 1), 0);
  EXPECT_EQ(record.state, ZxCompareState_Unusable);
  EXPECT_EQ(record.prepared, 0);
  // An unusable record is never prepared again.
  EXPECT_EQ(PrepareFaceTessellation(&record, 1), 0);
  EXPECT_EQ(record.prepared, 0);
}
