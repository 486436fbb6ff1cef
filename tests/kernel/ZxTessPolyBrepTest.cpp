// Polybrep services, polybrep items and the stored kinds' copies.
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "ZxTestMemoryFixture.h"

#include "ZxTestMeshes.h"
#include <zx/base/ZxgMemory.h>
#include <zx/tess/ZxGraphicParameters.h>
#include <zx/tess/ZxTessIterators.h>

namespace
{
class PolyBrep : public ZxTestMemoryFixture
{
};
} // namespace

// Triangle numbers run through the list with normals first and go on in the list without: here a
// is 0, b is 1 and c is 2. A face is an inclusive range of these numbers and may span both lists.
TEST_F(PolyBrep, FacesAreTriangleRangesOverBothTriangleLists)
{
  ZxPtr<ZxPoolOfPoints> pool = new ZxPoolOfPoints;
  // Point i is (i, i * i, 0), so a box bound tells which points went into it.
  for (int i = 0; i < 5; ++i)
    pool->AddPoint(float(i), float(i * i), 0.0f);
  ZxPtr<ZxPolyBrepData> data = new ZxPolyBrepData(pool.Get(), 1e-12);
  ZxTriangle a;
  // Corners hold offsets into the coordinate array, three floats a point: 0, 3 and 6 are points 0,
  // 1 and 2.
  a.corners[0].point = 0;
  a.corners[1].point = 3;
  a.corners[2].point = 6;
  data->triangles.Add(a);
  ZxTriangleNoNormal b, c;
  b.corners[0] = 3, b.corners[1] = 6, b.corners[2] = 9;
  c.corners[0] = 6, c.corners[1] = 9, c.corners[2] = 12;
  data->trianglesNoNormal.Add(b);
  data->trianglesNoNormal.Add(c);
  EXPECT_EQ(data->GetNumberOfTriangles(), 3u);
  EXPECT_EQ(data->GetContentMask(), 2u | 32u);

  // Without ranges there is no face until Finalize makes one of everything.
  std::uint32_t count = 0;
  EXPECT_EQ(data->GetFaceRecords(count), nullptr);
  ASSERT_EQ(data->Finalize(), 0);
  ASSERT_EQ(data->GetNumberOfFaces(), 1u);
  EXPECT_EQ(data->ranges[0].first, 0u);
  // The last number belongs to the range, so 0 to 2 covers all three triangles.
  EXPECT_EQ(data->ranges[0].last, 2u);
  // Finalize put the unit normal of each triangle without normal into its words.
  const ZxgVector3d n = data->trianglesNoNormal[0].GetNormal();
  EXPECT_NEAR(std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z), 1.0, 1e-6);
  // The points lie in the plane z = 0, so the normal is along z; either sign is accepted.
  EXPECT_NEAR(std::fabs(n.z), 1.0, 1e-6);

  data->ranges.RemoveAll();
  // Face 0 takes triangles 0 and 1, that is a from the first list and b from the second. Face 1
  // takes only triangle 2, which is c.
  data->AddFace(0, 1);
  data->AddFace(2, 2, 7);
  ZxSArray<ZxTriangle> with;
  ZxSArray<ZxTriangleNoNormal> without;
  ASSERT_EQ(data->GetFaceTriangles(0, with, without), 0);
  ASSERT_EQ(with.GetCount(), 1u);
  ASSERT_EQ(without.GetCount(), 1u);
  EXPECT_EQ(with[0].corners[1].point, 3u);
  EXPECT_EQ(without[0].corners[2], 9u);
  ASSERT_EQ(data->GetFaceTriangles(1, with, without), 0);
  // The output arrays are refilled by each call: the triangle that face 0 left in with is gone.
  EXPECT_EQ(with.GetCount(), 0u);
  ASSERT_EQ(without.GetCount(), 1u);
  EXPECT_EQ(without[0].corners[0], 6u);
  EXPECT_EQ(data->GetFaceTriangles(2, with, without), -1);
  EXPECT_EQ(data->GetFaceTriangles(-1, with, without), -1);
  data->AddFace(2, 3);  // beyond the triangles
  EXPECT_EQ(data->GetFaceTriangles(2, with, without), -1);

  // The face records follow the new ranges, with the style in the leading word.
  const ZxAnySolidFaceTessData* records = data->GetFaceRecords(count);
  ASSERT_EQ(count, 3u);
  EXPECT_EQ(records[0].GetNumberOfTriangles(), 2u);
  EXPECT_EQ(records[1].leadingWords.GetData()[0], 7);
  // The range 2 to 3 runs past the last triangle, so its record stays in place but empty. The
  // records of the other faces keep their indices.
  EXPECT_EQ(records[2].GetNumberOfTriangles(), 0u);

  ZxSArray<ZxgBoundingBox> boxes;
  // The bad range does not fail the whole call here, unlike GetFaceTriangles: face 2 only gets an
  // invalid box.
  ASSERT_EQ(data->ComputeFaceBoxes(boxes, nullptr), 0);
  ASSERT_EQ(boxes.GetCount(), 3u);
  EXPECT_EQ(boxes[0].max.y, 9.0);  // points 0..3
  EXPECT_EQ(boxes[1].min.x, 2.0);  // points 2..4
  EXPECT_EQ(boxes[1].max.y, 16.0);
  EXPECT_FALSE(boxes[2].IsValid());

  ZxTArray<std::uint32_t> list;
  list.Add(2);
  ASSERT_EQ(data->ComputeTrianglesBoxes(list, boxes, nullptr), 0);
  ASSERT_EQ(boxes.GetCount(), 1u);
  EXPECT_EQ(boxes[0].min.x, 2.0);
  // The list now holds the good number 2 and the bad number 5; one number beyond the triangles
  // fails the whole call.
  list.Add(5);
  EXPECT_EQ(data->ComputeTrianglesBoxes(list, boxes, nullptr), -1);

  ZxPtr<ZxPolyBrepData> noPool = new ZxPolyBrepData(nullptr, 0.0);
  EXPECT_EQ(noPool->ComputeFaceBoxes(boxes, nullptr), -1);
  EXPECT_EQ(noPool->Finalize(), -1);
}

TEST_F(PolyBrep, CornerOutsideThePoolFailsTheFaceBoxes)
{
  ZxPtr<ZxPolyBrepData> data = ZxTestMakePolyBrepData(ZxTestTetraMesh());
  ZxSArray<ZxgBoundingBox> boxes;
  // A box put in beforehand shows whether the failing call touches the caller's array.
  boxes.Add(ZxgBoundingBox());
  data->trianglesNoNormal[1].corners[2] = 12;  // point 4 of a four-point pool
  EXPECT_EQ(data->ComputeFaceBoxes(boxes, nullptr), -1);
  EXPECT_EQ(boxes.GetCount(), 1u);  // untouched
}

// The maps give, for each input point or normal, the offset of its representative in the output
// arrays, so a corner offset can be replaced through them directly.
TEST_F(PolyBrep, MergeCoincidentPointsMapsEveryPointToItsRepresentative)
{
  ZxPtr<ZxNormalizedPoolOfPoints> pool = new ZxNormalizedPoolOfPoints;
  // With tolerance 1e-6, point 2 is 1e-7 from point 0 and point 3 is 5e-7 from point 1, so both
  // pairs merge. Point 4 is 1e-3 from point 0 and stays. Three points remain, at offsets 0, 3 and
  // 6.
  const float points[][3] = {{0, 0, 0}, {1, 0, 0}, {1e-7f, 0, 0}, {1, 5e-7f, 0}, {0, 0, 1e-3f}};
  for (const auto& p : points)
    pool->AddPoint(p[0], p[1], p[2]);
  ZxTArray<float>& normals = pool->GetNormalsForWriting();
  // Three normals, of which the first two are equal: they merge into offset 0 and the third moves
  // to offset 3, leaving six floats.
  for (float v : {0.f, 0.f, 1.f, 0.f, 0.f, 1.f, 1.f, 0.f, 0.f})
    normals.Add(v);
  ZxPtr<ZxNormalizedPoolOfPoints> out = new ZxNormalizedPoolOfPoints;
  ZxTArray<std::uint32_t> pointMap, normalMap;
  ASSERT_EQ(ZxPoolOfPoints::MergeCoincidentPoints(*pool, 1e-6f, 1e-6f, pointMap, normalMap, *out), 0);
  ASSERT_EQ(pointMap.GetCount(), 5u);
  EXPECT_EQ(pointMap[0], 0u);
  EXPECT_EQ(pointMap[1], 3u);
  EXPECT_EQ(pointMap[2], 0u);
  EXPECT_EQ(pointMap[3], 3u);
  EXPECT_EQ(pointMap[4], 6u);
  EXPECT_EQ(out->GetPointCount(), 3u);
  ASSERT_EQ(normalMap.GetCount(), 3u);
  EXPECT_EQ(normalMap[1], 0u);
  EXPECT_EQ(normalMap[2], 3u);
  EXPECT_EQ(out->GetNormals().GetCount(), 6u);

  // Tolerance 0 merges equal points only; out may not be the input.
  ASSERT_EQ(ZxPoolOfPoints::MergeCoincidentPoints(*pool, 0.0f, 0.0f, pointMap, normalMap, *out), 0);
  // The five points all differ, if only by 1e-7, so none may merge.
  EXPECT_EQ(out->GetPointCount(), 5u);
  EXPECT_EQ(ZxPoolOfPoints::MergeCoincidentPoints(*pool, 1.0f, 1.0f, pointMap, normalMap, *pool), -1);
  EXPECT_EQ(ZxPoolOfPoints::MergeCoincidentPoints(*pool, -1.0f, 1.0f, pointMap, normalMap, *out), -1);
}

// The placement changes the pool's coordinates in place, so it reaches every holder of that pool,
// not only the data it was called on.
TEST_F(PolyBrep, TransformByPlacementMovesTheSharedPool)
{
  ZxPtr<ZxPolyBrepData> data = ZxTestMakePolyBrepData(ZxTestBoxMesh(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 1)));
  ZxPtr<ZxPolyBrepData> copy = data->Clone();
  ZxgAxis2Placement placement;
  placement.location = ZxgVector3d(5, 0, 0);
  // The box's x axis goes to +y and its y axis to -x. With scale 3 and location (5, 0, 0), (x, y,
  // z) becomes (5 - 3y, 3x, 3z), so the unit box spans x from 2 to 5 and y and z from 0 to 3.
  placement.xAxis = ZxgVector3d(0, 1, 0);
  placement.yAxis = ZxgVector3d(-1, 0, 0);
  data->TransformByPlacement(placement, 3.0);
  ZxgBoundingBox box;
  ASSERT_EQ(copy->ComputeBox(box, nullptr), 0);  // the copy shares the pool: it moved too
  EXPECT_DOUBLE_EQ(box.min.x, 2.0);
  EXPECT_DOUBLE_EQ(box.max.x, 5.0);
  EXPECT_DOUBLE_EQ(box.max.y, 3.0);
  EXPECT_DOUBLE_EQ(box.max.z, 3.0);
  // The -x side now faces -y.
  const ZxgVector3d n = data->trianglesNoNormal[0].GetNormal();
  // The stored normals have to turn with the points: (-1, 0, 0) becomes (0, -1, 0), still of unit
  // length despite the scale.
  EXPECT_NEAR(n.y, -1.0, 1e-6);
}

TEST_F(PolyBrep, ItemsFromDataAndFromTessellations)
{
  const ZxTestMesh mesh = ZxTestCylinderMesh(1.0, 2.0, 5);
  ZxPtr<ZxPolyBrepData> data = ZxTestMakePolyBrepData(mesh);
  ZxPtr<ZxRepresentationItem> item;
  EXPECT_EQ(ZxPolyBrepModel::CreateItem(static_cast<ZxPolyBrepData*>(nullptr), 1000029, item), -1);
  EXPECT_TRUE(item.IsNull());
  ASSERT_EQ(ZxPolyBrepModel::CreateItem(data.Get(), 1000029, item), 0);
  EXPECT_EQ(item->GetType(), 1000029);
  EXPECT_TRUE(item->IsKindOf(1000029));
  EXPECT_TRUE(item->IsKindOf(1000066));
  EXPECT_TRUE(item->IsKindOf(ZxTypeId_RepresentationItem));
  EXPECT_FALSE(item->IsKindOf(1000065));
  EXPECT_EQ(item->GetFacetData(), data.Get());
  EXPECT_EQ(item->GetTessellation().Get(), data.Get());
  EXPECT_EQ(data->GetReferenceCount(), 3u);  // ours, the item's data and its tessellation record
  item = nullptr;
  // Letting the item go gives back both of its references, so only our handle is left.
  EXPECT_EQ(data->GetReferenceCount(), 1u);

  // From a stored tessellation: the faces and their triangles carry over; the placement is kept.
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> stored = ZxTestMakeStoredTessData(mesh);
  ZxPtr<ZxCartesianTransformation3d> placement = ZxTestPlacement(ZxgVector3d::UnitX, 1.0, ZxgVector3d(1, 2, 3), 2.0);
  ASSERT_EQ(ZxPolyBrepModel::CreateItem(stored.Get(), placement.Get(), 1000029, item), 0);
  auto* model = dynamic_cast<ZxPolyBrepModel*>(item.Get());
  ASSERT_NE(model, nullptr);
  // The item holds the very placement object it was given, not a copy.
  EXPECT_EQ(item->GetMatrix().Get(), placement.Get());
  ZxPolyBrepData* made = model->GetPolyBrepData();
  ASSERT_EQ(made->GetNumberOfFaces(), 3u);
  for (int f = 0; f < 3; ++f)
  {
    ZxSArray<ZxTriangle> with;
    ZxSArray<ZxTriangleNoNormal> without;
    ASSERT_EQ(made->GetFaceTriangles(f, with, without), 0);
    const auto expected = mesh.FaceTriangles(f);
    ASSERT_EQ(without.GetCount(), expected.size());
    for (std::size_t t = 0; t < expected.size(); ++t)
    {
      for (int k = 0; k < 3; ++k)
        EXPECT_EQ(without[int(t)].corners[k], 3 * expected[t][k]);
    }
  }
  EXPECT_TRUE(model->IsSolid());

  // From a raw tessellation the groups give the faces.
  ZxPtr<ZxStoredSRawTessData> raw = ZxTestMakeRawTessData(mesh);
  ASSERT_EQ(ZxPolyBrepModel::CreateItem(raw.Get(), nullptr, 1000030, item), 0);
  // The raw form keeps all triangles in one record, so the three faces can only come from its
  // groups.
  EXPECT_EQ(item->GetFacetData()->GetNumberOfFaces(), 3u);
  EXPECT_FALSE(item->HasPlacement());
  EXPECT_EQ(ZxPolyBrepModel::CreateItem(static_cast<const ZxAnyTessData*>(nullptr), nullptr, 1000029, item), -1);
  // A tessellation without face records has nothing to build faces from and is refused, like a
  // null one.
  ZxPtr<ZxStoredTessData> noRecords = new ZxStoredTessData;
  EXPECT_EQ(ZxPolyBrepModel::CreateItem(noRecords.Get(), nullptr, 1000029, item), -1);

}

// The tessellation is passed as a plain pointer with count 0, and the item takes the first
// reference. The test must not release it itself.
TEST_F(PolyBrep, CreateFromTessDataTakesTheTessellationOver)
{
  ZxStoredArrayOfSolidFaceTessData* data = new ZxStoredArrayOfSolidFaceTessData;
  EXPECT_EQ(data->GetReferenceCount(), 0u);
  ZxPtr<ZxRepresentationItem> item;
  ASSERT_EQ(ZxRepresentationItem::CreateFromTessData(data, 1000029, item), 0);
  EXPECT_EQ(data->GetReferenceCount(), 1u);
  EXPECT_EQ(item->GetTessellation().Get(), data);
  EXPECT_TRUE(item->IsKindOf(1000066));
  // The item keeps the tessellation as it is and builds no polybrep from it, unlike CreateItem.
  EXPECT_EQ(item->GetFacetData(), nullptr);
  EXPECT_EQ(ZxRepresentationItem::CreateFromTessData(nullptr, 1000029, item), -1);
}

// A new transformation acts after the placement already there. A null one is refused.
TEST_F(PolyBrep, ApplyTransformationComposesWithThePlacement)
{
  ZxPtr<ZxPolyBrepModel> item = ZxTestMakePolyBrepItem(ZxTestTetraMesh());
  ZxPtr<ZxCartesianTransformation3d> move = ZxTestPlacement(ZxgVector3d::UnitZ, 0.0, ZxgVector3d(1, 0, 0));
  ZxPtr<ZxCartesianTransformation3d> turn = ZxTestPlacement(ZxgVector3d::UnitZ, std::numbers::pi / 2, ZxgVector3d(0, 0, 0), 2.0);
  ASSERT_EQ(item->ApplyTransformation(move.Get()), 0);
  // The order matters: turning first would take (1, 0, 0) to (0, 2, 0) and then move it to (1, 2,
  // 0), not to (0, 4, 0).
  ASSERT_EQ(item->ApplyTransformation(turn.Get()), 0);
  double p[3] = {1.0, 0.0, 0.0};
  item->GetMatrix()->TransformPoint(p, 1);  // moved to (2, 0, 0), then turned and doubled
  EXPECT_NEAR(p[0], 0.0, 1e-12);
  EXPECT_NEAR(p[1], 4.0, 1e-12);
  EXPECT_NEAR(item->GetMatrix()->GetScale(), 2.0, 1e-12);
  EXPECT_EQ(item->ApplyTransformation(nullptr), -1);
}

TEST_F(PolyBrep, DuplicatesAndRemovedFacesKeepTheRecordsWhole)
{
  const ZxTestMesh mesh = ZxTestBoxMesh(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 1));
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> data = ZxTestMakeStoredTessData(mesh);
  // The colour marks face 2: it shows that Duplicate copies the arrays of each face, and it
  // identifies the face after the removal below.
  data->faces[2].colours.Add(9);
  ZxPtr<ZxStoredSTessData> copy = data->Duplicate();
  ASSERT_FALSE(copy.IsNull());
  // The copy is a new object held by the returned handle alone.
  EXPECT_EQ(copy->GetReferenceCount(), 1u);
  auto* faces = dynamic_cast<ZxStoredArrayOfSolidFaceTessData*>(copy.Get());
  ASSERT_NE(faces, nullptr);
  ASSERT_EQ(faces->faces.GetCount(), 6u);
  ASSERT_EQ(faces->faces[2].colours.GetCount(), 1u);
  EXPECT_EQ(faces->entries.GetCount(), data->entries.GetCount());

  // Removing face 1 keeps faces 0 and 2..5 with their own triangles.
  ASSERT_EQ(data->RemoveFace(1), 0);
  ASSERT_EQ(data->faces.GetCount(), 5u);
  EXPECT_EQ(data->faces[1].colours.GetCount(), 1u);  // the old face 2
  // The boxes are computed from the triangles each record refers to, so they show that the later
  // records still find their own after the removal. The order is now -x, -y, +y, -z, +z.
  ZxPtr<ZxAnyTessDataPointer> pointer = ZxTestPointer(data.Get());
  ZxSArray<ZxgBoundingBox> boxes;
  ASSERT_EQ(ZxAnyTessData::ComputeFaceBoxes(pointer.Get(), nullptr, boxes, nullptr), 0);
  ASSERT_EQ(boxes.GetCount(), 5u);
  EXPECT_EQ(boxes[0].max.x, 0.0);  // -x
  EXPECT_EQ(boxes[1].max.y, 0.0);  // -y
  EXPECT_EQ(boxes[4].min.z, 1.0);  // +z
  // Five faces are left, numbered 0 to 4, so 5 is the first number refused.
  EXPECT_EQ(data->RemoveFace(5), -1);
  // The box had 12 triangles, and the removed side took two with it.
  EXPECT_EQ(data->GetTriangleCount(), 10u);
  // A tessellation without face records refuses the removal and counts no triangles.
  ZxPtr<ZxAnyTessData> plain = new ZxStoredTessData;
  EXPECT_EQ(plain->RemoveFace(0), -1);
  EXPECT_EQ(plain->GetTriangleCount(), 0u);

  ZxPtr<ZxStoredSRawTessData> raw = new ZxStoredSRawTessData;
  ASSERT_EQ(raw->SetFromPolyBrep(0xFFFF, ZxTestMakePolyBrepData(mesh).Get(), 0), 0);
  EXPECT_EQ(raw->record.GetNumberOfTriangles(), 12u);
  // The raw form has a single record for all 12 triangles; its descriptor has one entry for each
  // of the six faces.
  EXPECT_EQ(raw->record.descriptor.GetCount(), 6u);
  EXPECT_EQ(raw->SetFromPolyBrep(0xFFFF, nullptr, 0), -1);
  ZxPtr<ZxStoredSTessData> rawCopy = raw->Duplicate();
  EXPECT_TRUE(rawCopy->IsKindOf(1000217));

  ZxPtr<ZxCalcArrayOfSolidFaceTessData> calc = new ZxCalcArrayOfSolidFaceTessData;
  calc->parameters = new ZxGraphicParameters;
  EXPECT_TRUE(calc->IsKindOf(1000212));
  ZxPtr<ZxStoredSTessData> calcCopy = calc->Duplicate();
  // The copy shares the parameters object with the original instead of duplicating it. calcCopy
  // has to stay alive for the count to be 2.
  EXPECT_EQ(calc->parameters->GetReferenceCount(), 2u);
}
