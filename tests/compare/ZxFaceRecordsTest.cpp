#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include <zx/model/ZxTransformation3d.h>

#include "ZxFaceListFixture.h"
#include "ZxTestMeshes.h"
#include "compare/ZxFaceRecords.h"

namespace
{
// Counts the leaves below node and checks the tree's links.
int CheckTree(const ZxFaceRecordNode* node)
{
  if (node->record != nullptr)
  {
    EXPECT_EQ(node->child0, nullptr);
    EXPECT_EQ(node->record->leaf, node);
    return 1;
  }
  EXPECT_NE(node->child0, nullptr);
  EXPECT_NE(node->child1, nullptr);
  EXPECT_EQ(node->child0->parent, node);
  EXPECT_EQ(node->child1->parent, node);
  for (const ZxFaceRecordNode* c : {node->child0, node->child1})
    for (int a = 0; a < 3; ++a)
    {
      EXPECT_LE(node->box.min[a], c->box.min[a]);
      EXPECT_GE(node->box.max[a], c->box.max[a]);
    }
  return CheckTree(node->child0) + CheckTree(node->child1);
}
} // namespace

TEST(FaceRecords, TreesHoldEveryRecordOnceAndOneModelIsALeaf)
{
  ZxFaceList box;
  box.Build(OccBoxItem(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 2, 3)));
  ASSERT_EQ(box.records.GetCount(), 6u);
  EXPECT_EQ(CheckTree(box.root), 6);
  // The top face's world box is the face itself.
  const ZxFaceCompareRecord* top = box.Pick(2, 1.0);
  ASSERT_NE(top, nullptr);
  EXPECT_NEAR(top->box.min.z, 3.0, 1e-9);
  EXPECT_NEAR(top->box.max.y, 2.0, 1e-9);

  ZxFaceList one;
  ZxSArray<ZxPtr<ZxBrepModel>> single;
  ASSERT_EQ(OccOneFaceModels(*OccSphereItem(ZxgVector3d(0, 0, 0), 1.0), single), 0);
  ASSERT_EQ(single.GetCount(), 1u);
  ASSERT_EQ(CollectFaceRecords(single, one.records), 0);
  ASSERT_EQ(BuildFaceRecordTree(one.records, &one.root), 0);
  EXPECT_EQ(one.root->record, one.records[0]);
  EXPECT_EQ(one.records[0]->leaf, one.root);
  EXPECT_EQ(one.records[0]->uPeriodic, 1);
  EXPECT_EQ(one.records[0]->vPeriodic, 0);

  // Errors: an empty list, a records array that is not empty.
  ZxSArray<ZxFaceCompareRecord*> records;
  EXPECT_EQ(CollectFaceRecords(ZxSArray<ZxPtr<ZxBrepModel>>(), records), -1);
  EXPECT_EQ(CollectFaceRecords(single, one.records), -1);
}

TEST(FaceRecords, EqualBoxesAreDealtByPosition)
{
  ZxFaceCompareRecord a, b, c;
  for (ZxFaceCompareRecord* r : {&a, &b, &c})
    r->box = ZxgBoundingBox(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 1));
  ZxSArray<ZxFaceCompareRecord*> records;
  records.Add(&a);
  records.Add(&b);
  records.Add(&c);
  ZxFaceRecordNode* root = nullptr;
  ASSERT_EQ(BuildFaceRecordTree(records, &root), 0);
  // First, third to the first child; second to the second.
  ASSERT_NE(root->child0, nullptr);
  EXPECT_EQ(root->child1->record, &b);
  EXPECT_EQ(root->child0->child0->record, &a);
  EXPECT_EQ(root->child0->child1->record, &c);
  // The records are the test's: take them out of the leaves before deleting the tree.
  for (ZxFaceCompareRecord* r : {&a, &b, &c})
    r->leaf->record = nullptr;
  DeleteFaceRecordTree(root);
  delete root;
}

TEST(FaceRecords, PlacementsWithScalesStretchBoxesAndFramesRoundTrip)
{
  // A quarter turn about z with the axis factors (2, 1, 1): the local x (length 1) becomes the
  // world y, stretched to 2.
  ZxPtr<ZxCartesianTransformation3d> turn(
    ZxCartesianTransformation3d::CreateRotation(ZxgVector3d(0, 0, 1), 0.5 * std::numbers::pi, ZxgVector3d(10, 0, 0)));
  turn->SetScale(2.0, 1.0, 1.0, 1.0);
  ZxFaceList list;
  list.Build(OccBoxItem(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 1)), turn.Get());
  ZxgBoundingBox all;
  for (const ZxFaceCompareRecord* r : list.records)
    all.AddBox(r->box);
  EXPECT_NEAR(all.min.x, 9.0, 1e-9);
  EXPECT_NEAR(all.max.x, 10.0, 1e-9);
  EXPECT_NEAR(all.max.y - all.min.y, 2.0, 1e-9);
  EXPECT_NEAR(all.max.z - all.min.z, 1.0, 1e-9);

  // Rotation, uniform scale 2 and length scale 3: content -> world -> content.
  ZxPtr<ZxCartesianTransformation3d> placed = ZxTestPlacement(ZxgVector3d(0.6, 0.0, 0.8), 0.3, ZxgVector3d(5, -7, 1e3), 2.0);
  ZxFaceList scaled;
  scaled.Build(OccBoxItem(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 1)), placed.Get(), 3.0);
  const ZxFaceCompareRecord& r = *scaled.records[0];
  const ZxgVector3d p(0.25, -0.5, 0.75);
  for (bool applyScale : {true, false})
    for (bool asPoint : {true, false})
    {
      ZxgVector3d w, back;
      ASSERT_EQ(TransformFromFace(r, p, w, applyScale, asPoint), 0);
      ASSERT_EQ(TransformToFace(r, w, back, applyScale, asPoint), 0);
      EXPECT_NEAR((back - p).Length(), 0.0, 1e-12);
      if (!asPoint)
      {
        EXPECT_NEAR(w.Length(), p.Length() * 2.0 * (applyScale ? 3.0 : 1.0), 1e-12);
      }
    }
  EXPECT_DOUBLE_EQ(GetFaceLengthScale(r), 2.0);

  // The empty box stays empty.
  ZxgBoundingBox empty;
  ZxgAxis2Placement moved;
  moved.location = {5, 5, 5};
  const double s[3] = {2, 2, 2};
  TransformBoundingBox(empty, moved, s);
  EXPECT_FALSE(empty.IsValid());
}
