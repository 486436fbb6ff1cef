// The tessellation pass through ZxCollision::Intersect, on generated meshes: one case for each
// kind of answer the pass gives.
#include <gtest/gtest.h>

#include <zx/geom/ZxgAxis2Placement.h>
#include <zx/model/ZxPolyBrepModel.h>
#include <zx/model/ZxTransformation3d.h>
#include <zx/platform/ZxPlatform.h>
#include <zx/tess/ZxAnyTessData.h>
#include <zx/tess/ZxPolyBrepData.h>

#include "collision/ZxCollision.h"
#include "collision/ZxCollisionBrepBoxes.h"
#include "collision/ZxCollisionProgress.h"
#include "collision/ZxCollisionResult.h"
#include "ZxTessPassMeshes.h"

namespace
{
struct Body
{
  explicit Body(const zxtest::MeshBuilder& mesh) : data(mesh.Data()), item(zxtest::Item(data)), pointer(zxtest::Pointer(data))
  {
  }
  // Moves the item by a translation.
  void Place(double dx, double dy, double dz)
  {
    ZxgAxis2Placement frame;
    frame.location = ZxgVector3d(dx, dy, dz);
    item->SetPlacement(new ZxCartesianTransformation3d(frame));
  }
  ZxPtr<ZxPolyBrepData> data;
  ZxPtr<ZxPolyBrepModel> item;
  ZxAnyTessDataPointer pointer;
  ZxCollisionBrepBoxes boxes;
};

struct Request
{
  int calculationType = 1;
  int precisionType = 0;
  double tolerance = 1e-3;
  bool withBoxes = false;
  bool volume = false;
};

int Intersect(Body& a, Body& b, const Request& r, ZxCollisionResult& result)
{
  if (r.withBoxes)
  {
    EXPECT_EQ(a.boxes.Init(a.item.Get(), &a.pointer, r.tolerance, r.tolerance), 0);
    EXPECT_EQ(b.boxes.Init(b.item.Get(), &b.pointer, r.tolerance, r.tolerance), 0);
  }
  const ZxCollisionParameters parameters(r.calculationType, r.precisionType, 2, r.tolerance, nullptr, nullptr,
                                         &a.pointer, &b.pointer, false, nullptr,
                                         r.withBoxes ? &a.boxes : nullptr, r.withBoxes ? &b.boxes : nullptr,
                                         r.volume, false);
  return ZxCollision::Intersect(*a.item, *b.item, parameters, result);
}

unsigned FixedSeed() { return 777u; }

class ZxTessPassTest : public ::testing::Test
{
protected:
  void SetUp() override { m_previous = ZxCrtSetSeedHook(&FixedSeed); }
  void TearDown() override { ZxCrtSetSeedHook(m_previous); }

private:
  ZxCrtSeedHook m_previous = nullptr;
};
}  // namespace

TEST_F(ZxTessPassTest, MissingTessellationFails)
{
  Body a(zxtest::BoxMesh(0, 0, 0, 1, 1, 1));
  Body b(zxtest::BoxMesh(0.5, 0.5, 0.5, 2, 2, 2));
  const ZxAnyTessDataPointer empty;
  const ZxCollisionParameters parameters(1, 0, 2, 1e-3, nullptr, nullptr, &a.pointer, &empty, false, nullptr, nullptr,
                                         nullptr, false, false);
  ZxCollisionResult result(3, true);
  EXPECT_EQ(ZxCollision::Intersect(*a.item, *b.item, parameters, result), -1);
  EXPECT_EQ(result.SolutionType(), 0);
  EXPECT_FALSE(result.IntersectExist());
}

TEST_F(ZxTessPassTest, SameSolidUnderEqualPlacements)
{
  Body a(zxtest::BoxMesh(0, 0, 0, 1, 1, 1));
  ZxCollisionResult result;
  Request r;
  r.volume = true;
  ASSERT_EQ(Intersect(a, a, r, result), 0);
  EXPECT_EQ(result.SolutionType(), 1);
  EXPECT_TRUE(result.IntersectExist());
  EXPECT_EQ(result.GetFaceIntersect().GetCount(), 0u);
  ASSERT_FALSE(result.GetPolyBrep().IsNull());
  ZxgBoundingBox box;
  ASSERT_EQ(result.GetPolyBrep()->ComputeBox(box, 0), 0);
  EXPECT_NEAR(box.max.x - box.min.x, 1.0, 1e-6);
}

TEST_F(ZxTessPassTest, BoxesApart)
{
  Body a(zxtest::BoxMesh(0, 0, 0, 1, 1, 1));
  Body b(zxtest::BoxMesh(1.1, 0, 0, 2, 1, 1));
  ZxCollisionResult result;
  ASSERT_EQ(Intersect(a, b, Request{}, result), 0);
  EXPECT_EQ(result.SolutionType(), 0);
  EXPECT_FALSE(result.IntersectExist());
  // Moved onto the other box, the same mesh crosses it.
  b.Place(-0.5, 0.2, 0.3);
  ASSERT_EQ(Intersect(a, b, Request{}, result), 0);
  EXPECT_EQ(result.SolutionType(), 1);
  EXPECT_GT(result.GetFaceIntersect().GetCount(), 0u);
}

TEST_F(ZxTessPassTest, CrossingBoxesGiveTheirFaceCouples)
{
  // The box [1, 3] x [0.3, 1.4] x [0.6, 1.5] pokes through face x = 2 of [0, 2]^3: its four side
  // faces (y = 0.3, y = 1.4, z = 0.6, z = 1.5: faces 2, 3, 4, 5) cross face 1 of the big box.
  Body a(zxtest::BoxMesh(0, 0, 0, 2, 2, 2, 2));
  Body b(zxtest::BoxMesh(1, 0.3, 0.6, 3, 1.4, 1.5));
  ZxCollisionResult result;
  ASSERT_EQ(Intersect(a, b, Request{}, result), 0);
  EXPECT_EQ(result.SolutionType(), 1);
  EXPECT_TRUE(result.IntersectExist());
  const ZxTArray<int>& couples = result.GetFaceIntersect();
  ASSERT_EQ(couples.GetCount(), 8u);
  for (int k = 0; k < 4; ++k)
  {
    EXPECT_EQ(couples[2 * k], 1);
    EXPECT_EQ(couples[2 * k + 1], 2 + k);
  }
  // Calculation type 0 stops at the first couple.
  Request first;
  first.calculationType = 0;
  ASSERT_EQ(Intersect(a, b, first, result), 0);
  EXPECT_EQ(result.SolutionType(), 1);
  ASSERT_EQ(result.GetFaceIntersect().GetCount(), 2u);
  EXPECT_EQ(result.GetFaceIntersect()[0], 1);
  EXPECT_EQ(result.GetFaceIntersect()[1], 2);
}

TEST_F(ZxTessPassTest, SphereThroughABox)
{
  Body box(zxtest::BoxMesh(0, 0, 0, 2, 2, 2, 2));
  Body sphere(zxtest::SphereMesh(2, 1, 1, 0.5, 24, 12));
  ZxCollisionResult result;
  ASSERT_EQ(Intersect(box, sphere, Request{}, result), 0);
  EXPECT_EQ(result.SolutionType(), 1);
  ASSERT_EQ(result.GetFaceIntersect().GetCount(), 2u);
  EXPECT_EQ(result.GetFaceIntersect()[0], 1);
  EXPECT_EQ(result.GetFaceIntersect()[1], 0);
}

TEST_F(ZxTessPassTest, TouchingBoxes)
{
  // Face to face, 0.0005 apart with a tolerance of 0.001: the exact test finds a touch.
  Body a(zxtest::BoxMesh(0, 0, 0, 1, 1, 1));
  Body b(zxtest::BoxMesh(1.0005, 0.2, 0.2, 2, 0.8, 0.8));
  ZxCollisionResult result;
  ASSERT_EQ(Intersect(a, b, Request{}, result), 0);
  EXPECT_EQ(result.SolutionType(), 4);
  EXPECT_TRUE(result.IntersectExist());
  EXPECT_EQ(result.GetFaceIntersect().GetCount(), 0u);
  // Exactly face to face: a touch too.
  Body c(zxtest::BoxMesh(1, 0.2, 0.2, 2, 0.8, 0.8));
  ASSERT_EQ(Intersect(a, c, Request{}, result), 0);
  EXPECT_EQ(result.SolutionType(), 4);
  // The box-only test (the default precision) reports the overlapping widened boxes as an
  // intersection.
  Request boxOnly;
  boxOnly.precisionType = 1;
  ASSERT_EQ(Intersect(a, b, boxOnly, result), 0);
  EXPECT_EQ(result.SolutionType(), 1);
  EXPECT_GT(result.GetFaceIntersect().GetCount(), 0u);
}

TEST_F(ZxTessPassTest, BoxInsideBoxNeedsTheBoxSets)
{
  Body outer(zxtest::BoxMesh(0, 0, 0, 10, 10, 10, 2));
  Body inner(zxtest::BoxMesh(2, 3, 4, 5, 6, 7));
  ZxCollisionResult result;
  // Without box sets no inclusion test is made.
  ASSERT_EQ(Intersect(outer, inner, Request{}, result), 0);
  EXPECT_EQ(result.SolutionType(), 0);
  EXPECT_FALSE(result.IntersectExist());
  Request withBoxes;
  withBoxes.withBoxes = true;
  for (bool innerFirst : {false, true})
  {
    ASSERT_EQ(innerFirst ? Intersect(inner, outer, withBoxes, result) : Intersect(outer, inner, withBoxes, result), 0);
    EXPECT_EQ(result.SolutionType(), 1);
    EXPECT_TRUE(result.IntersectExist());
    EXPECT_EQ(result.GetFaceIntersect().GetCount(), 0u);
    EXPECT_TRUE(result.GetPolyBrep().IsNull());
  }
  // With the volume asked, the inner solid is the common volume.
  withBoxes.volume = true;
  ASSERT_EQ(Intersect(outer, inner, withBoxes, result), 0);
  EXPECT_EQ(result.SolutionType(), 1);
  ASSERT_FALSE(result.GetPolyBrep().IsNull());
  ZxgBoundingBox box;
  ASSERT_EQ(result.GetPolyBrep()->ComputeBox(box, 0), 0);
  EXPECT_NEAR(box.min.x, 2, 1e-6);
  EXPECT_NEAR(box.max.z, 7, 1e-6);
}

TEST_F(ZxTessPassTest, SphereInsideAPlacedBox)
{
  Body box(zxtest::BoxMesh(0, 0, 0, 4, 4, 4, 2));
  Body sphere(zxtest::SphereMesh(2, 2, 2, 1, 24, 12, true));
  box.Place(10, 0, 0);
  Request withBoxes;
  withBoxes.withBoxes = true;
  ZxCollisionResult result;
  ASSERT_EQ(Intersect(box, sphere, withBoxes, result), 0);
  EXPECT_EQ(result.SolutionType(), 0);
  sphere.Place(10, 0, 0);
  ASSERT_EQ(Intersect(box, sphere, withBoxes, result), 0);
  EXPECT_EQ(result.SolutionType(), 1);
  EXPECT_TRUE(result.IntersectExist());
  EXPECT_EQ(result.GetFaceIntersect().GetCount(), 0u);
}

TEST_F(ZxTessPassTest, InterruptBeforeThePass)
{
  Body a(zxtest::BoxMesh(0, 0, 0, 2, 2, 2, 2));
  Body b(zxtest::BoxMesh(1, 0.3, 0.6, 3, 1.4, 1.5));
  int stop = 1;
  int ends = 0;
  static int* s_ends = nullptr;
  s_ends = &ends;
  S_io_and_progress block = ZxMakeDefaultIoAndProgress();
  block.InterruptFlag = &stop;
  block.ProgressEnd = []() { ++*s_ends; };
  CollisionSetIoAndProgress(block, nullptr);
  ZxCollisionResult result;
  EXPECT_EQ(Intersect(a, b, Request{}, result), 8);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(result.GetFaceIntersect().GetCount(), 0u);
  // The pass ends before the first face pair when the boxes are apart.
  Body far(zxtest::BoxMesh(5, 5, 5, 6, 6, 6));
  EXPECT_EQ(Intersect(a, far, Request{}, result), 0);
  // The inclusion test is interrupted as well.
  Body inner(zxtest::BoxMesh(0.5, 0.5, 0.5, 1, 1, 1));
  Request withBoxes;
  withBoxes.withBoxes = true;
  stop = 0;
  ASSERT_EQ(Intersect(a, inner, withBoxes, result), 0);
  EXPECT_EQ(result.SolutionType(), 1);
  stop = 1;
  EXPECT_EQ(Intersect(a, inner, withBoxes, result), 8);
  CollisionSetIoAndProgress(ZxMakeDefaultIoAndProgress(), nullptr);
}
