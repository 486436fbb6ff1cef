// Entry-point checks and the volume result on tessellations of generated meshes.
#include <gtest/gtest.h>

#include <vector>

#include <ZxTestMeshes.h>
#include <zx/model/ZxPoint.h>

#include "collision/ZxCollision.h"
#include "collision/ZxCollisionBrepBoxes.h"
#include "collision/ZxCollisionProgress.h"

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

namespace
{
int g_interrupt = 0;
int g_begins = 0;
int g_ends = 0;
void CountBegin(int)
{
  ++g_begins;
}
void CountEnd()
{
  ++g_ends;
}

std::vector<int> Couples(const ZxCollisionResult& result)
{
  return std::vector<int>(result.GetFaceIntersect().begin(), result.GetFaceIntersect().end());
}

// A tetrahedron whose base lies inside the unit box at x = 0.8 and whose apex pokes through the
// box's +x face (face 1): its three side faces (1, 2, 3) cross that face and no other, its base
// (face 0) crosses nothing.
ZxTestMesh PokingTetra()
{
  return ZxTestTetraMesh(ZxgVector3d(0.8, 0.2, 0.2), ZxgVector3d(0.8, 0.8, 0.2), ZxgVector3d(0.8, 0.2, 0.8),
                         ZxgVector3d(1.5, 0.5, 0.5));
}
} // namespace

TEST_F(ZxCollisionWithMeshes, FaceCouplesComeInTheOrderOfTheSwappedItems)
{
  const ZxTestMesh tetra = PokingTetra();
  ZxPtr<ZxPolyBrepModel> tetraItem = ZxTestMakePolyBrepItem(tetra);
  ZxPtr<ZxAnyTessDataPointer> tetraPointer = ZxTestPointer(ZxTestMakeStoredTessData(tetra).Get());
  // An item that is not a polybrep model, with the box's tessellation: the entry point puts the
  // polybrep (the tetrahedron) first.
  ZxPtr<ZxPoint> other(ZxPoint::Create(0, 0, 0));
  const ZxCollisionParameters swapped(1, 1, 2, 0.001, nullptr, nullptr, m_boxPointer.Get(), tetraPointer.Get(), false,
                                      nullptr, nullptr, nullptr, false, false);
  ZxCollisionResult result;
  ASSERT_EQ(ZxCollision::Intersect(*other, *tetraItem, swapped, result), 0);
  EXPECT_EQ(Couples(result), (std::vector<int>{1, 1, 2, 1, 3, 1}));
  EXPECT_EQ(result.SolutionType(), 5);  // not both polybrep models
  EXPECT_TRUE(result.IntersectExist());

  // A host that passes the tessellations in reverse order sets the swap flag; the entry point's
  // own swap then toggles it back, and each item still meets its own tessellation.
  const ZxCollisionParameters reversed(1, 1, 2, 0.001, nullptr, nullptr, tetraPointer.Get(), m_boxPointer.Get(), true,
                                       nullptr, nullptr, nullptr, false, false);
  ASSERT_EQ(ZxCollision::Intersect(*other, *tetraItem, reversed, result), 0);
  EXPECT_EQ(Couples(result), (std::vector<int>{1, 1, 2, 1, 3, 1}));

  // Two polybrep models stay in the host's order.
  ASSERT_EQ(ZxCollision::Intersect(*m_boxItem, *tetraItem, swapped, result), 0);
  EXPECT_EQ(Couples(result), (std::vector<int>{1, 1, 1, 2, 1, 3}));
  EXPECT_EQ(result.SolutionType(), 1);
}

TEST_F(ZxCollisionWithMeshes, AnInterruptStopsTheRequestWithStatus8)
{
  S_io_and_progress block = ZxMakeDefaultIoAndProgress();
  block.ProgressBegin = &CountBegin;
  block.ProgressEnd = &CountEnd;
  block.InterruptFlag = &g_interrupt;
  CollisionSetIoAndProgress(block, nullptr);
  g_interrupt = 1;

  const ZxTestMesh tetra = PokingTetra();
  ZxPtr<ZxPolyBrepModel> tetraItem = ZxTestMakePolyBrepItem(tetra);
  ZxPtr<ZxAnyTessDataPointer> tetraPointer = ZxTestPointer(ZxTestMakeStoredTessData(tetra).Get());
  const ZxCollisionParameters parameters(1, 1, 2, 0.001, nullptr, nullptr, m_boxPointer.Get(), tetraPointer.Get(),
                                         false, nullptr, nullptr, nullptr, false, false);
  ZxCollisionResult result;
  EXPECT_EQ(ZxCollision::Intersect(*m_boxItem, *tetraItem, parameters, result), 8);
  EXPECT_EQ(g_ends, 1);
  EXPECT_EQ(g_begins, 0);

  // Calculate returns the tessellation pass's 8 as it is: the exact pass does not run and the
  // host's result is not touched.
  FillResult(result);
  EXPECT_EQ(ZxCollision::Calculate(*m_boxItem, *tetraItem, parameters, result), 8);
  EXPECT_TRUE(IsFilled(result));
  EXPECT_EQ(g_ends, 2);

  // Once the host clears its flag the request runs to its end.
  g_interrupt = 0;
  EXPECT_EQ(ZxCollision::Intersect(*m_boxItem, *tetraItem, parameters, result), 0);
  EXPECT_TRUE(result.IntersectExist());
}
