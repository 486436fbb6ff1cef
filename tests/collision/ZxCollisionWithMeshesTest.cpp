// Entry-point checks and the volume result on tessellations of generated meshes.
#include <gtest/gtest.h>

#include <ZxTestMeshes.h>

#include "collision/ZxCollision.h"
#include "collision/ZxCollisionBrepBoxes.h"

namespace
{
void FillResult(ZxCollisionResult& result)
{
  result.SetSolutionType(7);
  result.SetIntersectExist(true);
  result.AddFaceIntersect(3, 4);
}

bool IsFilled(const ZxCollisionResult& result)
{
  return result.SolutionType() == 7 && result.IntersectExist() && result.GetFaceIntersect().GetCount() == 2;
}

class ZxCollisionWithMeshes : public ::testing::Test
{
protected:
  ZxTestMesh m_box = ZxTestBoxMesh(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 1));  // six faces
  ZxTestMesh m_tetra = ZxTestTetraMesh();                                      // four faces
  ZxPtr<ZxPolyBrepModel> m_boxItem = ZxTestMakePolyBrepItem(m_box);
  ZxPtr<ZxPolyBrepModel> m_tetraItem = ZxTestMakePolyBrepItem(m_tetra);
  ZxPtr<ZxAnyTessDataPointer> m_boxPointer = ZxTestPointer(ZxTestMakeStoredTessData(m_box).Get());
  ZxPtr<ZxAnyTessDataPointer> m_tetraPointer = ZxTestPointer(ZxTestMakeStoredTessData(m_tetra).Get());
};
} // namespace

TEST_F(ZxCollisionWithMeshes, BoxSetsMustHoldOneBoxPerFace)
{
  ZxCollisionBrepBoxes boxBoxes;
  ZxCollisionBrepBoxes tetraBoxes;
  ASSERT_EQ(boxBoxes.Init(m_boxItem.Get(), m_boxPointer.Get(), 1e-6, 0.001), 0);
  ASSERT_EQ(tetraBoxes.Init(m_tetraItem.Get(), m_tetraPointer.Get(), 1e-6, 0.001), 0);
  // A pointer that selects face 2 of the box: the whole set stands for that face.
  ZxPtr<ZxAnyTessDataPointer> oneFace = ZxTestPointer(m_boxPointer->data.Get(), 2);
  struct Case
  {
    const char* name;
    const ZxAnyTessDataPointer* pointer1;
    const ZxCollisionBrepBoxes* boxes1;
    bool accepted;
  };
  const Case cases[] = {
      {"matching sets", m_boxPointer.Get(), &boxBoxes, true},
      {"the other item's set", m_boxPointer.Get(), &tetraBoxes, false},
      {"one face selected", oneFace.Get(), &boxBoxes, true},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    for (bool first : {true, false})
    {
      // The set checked against its own item's tessellation, on either side.
      const ZxCollisionParameters parameters(
          1, 1, 2, 0.001, nullptr, nullptr, first ? c.pointer1 : m_tetraPointer.Get(),
          first ? m_tetraPointer.Get() : c.pointer1, false, nullptr, first ? c.boxes1 : &tetraBoxes,
          first ? &tetraBoxes : c.boxes1, false, false);
      ZxCollisionResult result;
      FillResult(result);
      const int status = ZxCollision::Intersect(*m_boxItem, *m_tetraItem, parameters, result);
      if (c.accepted)
      {
        // The pass ran: it starts by resetting the result.
        EXPECT_FALSE(IsFilled(result));
      }
      else
      {
        EXPECT_EQ(status, -1);
        EXPECT_TRUE(IsFilled(result));
      }
    }
  }
}

TEST_F(ZxCollisionWithMeshes, SetVolumeResultFromTessPlacesACopyOfTheSolid)
{
  const ZxPtr<ZxAnyTessData> data = m_boxPointer->data;
  const std::uint32_t coordinateCount = data->GetCoordinateCount();
  const std::vector<float> before(data->GetCoordinates(), data->GetCoordinates() + coordinateCount);
  ZxPtr<ZxCartesianTransformation3d> placement =
      ZxTestPlacement(ZxgVector3d(0, 0, 1), 0.0, ZxgVector3d(5, 0, 0));

  ZxCollisionResult result(1, true);
  ASSERT_EQ(SetVolumeResultFromTess(data.Get(), placement.Get(), result), 0);
  const ZxPtr<ZxPolyBrepModel>& volume = result.GetPolyBrep();
  ASSERT_FALSE(volume.IsNull());
  EXPECT_TRUE(volume->IsKindOf(ZxTypeId_PolyBrepModelFromTess));
  EXPECT_TRUE(volume->IsKindOf(ZxTypeId_PolyBrepModel));
  EXPECT_EQ(volume->GetReferenceCount(), 1u);  // the result holds the only handle
  // The item stands where the placement puts the solid: its box is [5, 6] x [0, 1] x [0, 1].
  ZxMatrix matrix;
  volume->GetPlacementMatrix(matrix);
  EXPECT_EQ(matrix[12], 5.0);
  EXPECT_EQ(matrix[13], 0.0);
  ASSERT_NE(volume->GetPolyBrepData(), nullptr);
  ZxgBoundingBox box;
  ASSERT_EQ(volume->GetPolyBrepData()->ComputeBox(box, &matrix), 0);
  EXPECT_EQ(box.min.x, 5.0);
  EXPECT_EQ(box.max.x, 6.0);
  EXPECT_EQ(box.max.z, 1.0);
  // The host's tessellation did not move.
  EXPECT_EQ(std::vector<float>(data->GetCoordinates(), data->GetCoordinates() + coordinateCount), before);
  EXPECT_EQ(result.SolutionType(), 1);

  // Without a placement the copy is not placed.
  ASSERT_EQ(SetVolumeResultFromTess(data.Get(), nullptr, result), 0);
  EXPECT_FALSE(result.GetPolyBrep()->HasPlacement());
}
