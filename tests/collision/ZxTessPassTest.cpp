// The tessellation pass through ZxCollision::Intersect, on generated meshes: one case for each
// kind of answer the pass gives.
#include <gtest/gtest.h>

#include <cmath>

#include <zx/brep/ZxBrepModel.h>
#include <zx/curves/ZxgCurve.h>
#include <zx/geom/ZxgAxis2Placement.h>
#include <zx/model/ZxCurveItem.h>
#include <zx/model/ZxPolyBrepModel.h>
#include <zx/model/ZxTransformation3d.h>
#include <zx/platform/ZxPlatform.h>
#include <zx/tess/ZxAnyTessData.h>
#include <zx/tess/ZxPolyBrepData.h>

#include <ZxOccTestModels.h>
#include <ZxTestMeshes.h>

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

// Total length of the curve results, and how many of them are closed within tol.
double CurveLength(const ZxCollisionResult& result, int* closed = nullptr, double tol = 1e-3)
{
  double total = 0;
  if (closed != nullptr)
    *closed = 0;
  for (const ZxPtr<ZxRepresentationItem>& item : result.GetCurveResults())
  {
    EXPECT_TRUE(item->IsKindOf(ZxTypeId_Curve));
    const ZxgCurve* curve = static_cast<const ZxCurve*>(item.Get())->GetGeometry();
    total += curve->ComputeLength();
    if (closed != nullptr && curve->IsClosed(&tol))
      ++*closed;
  }
  return total;
}

using ZxTessPassTest = zxtest::FixedSeedTest;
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
  // A pointer that selects a face the tessellation does not have: no face records.
  const ZxAnyTessDataPointer noFace(ZxPtr<ZxAnyTessData>(b.data.Get()), 99);
  const ZxCollisionParameters noRecords(1, 0, 2, 1e-3, nullptr, nullptr, &a.pointer, &noFace, false, nullptr, nullptr,
                                        nullptr, false, false);
  result.SetSolutionType(3);
  result.SetIntersectExist(true);
  EXPECT_EQ(ZxCollision::Intersect(*a.item, *b.item, noRecords, result), -1);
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

TEST_F(ZxTessPassTest, CrossingBoxesGiveTheirIntersectionLoop)
{
  // The side faces of the poking box cross face x = 2 along the rectangle y in [0.3, 1.4],
  // z in [0.6, 1.5]: one closed loop of perimeter 2 (1.1 + 0.9) = 4.
  Body a(zxtest::BoxMesh(0, 0, 0, 2, 2, 2, 3));
  Body b(zxtest::BoxMesh(1, 0.3, 0.6, 3, 1.4, 1.5, 2));
  ZxCollisionResult result;
  ASSERT_EQ(Intersect(a, b, Request{}, result), 0);
  EXPECT_EQ(result.SolutionType(), 1);
  int closed = 0;
  EXPECT_NEAR(CurveLength(result, &closed), 4.0, 1e-5);
  EXPECT_EQ(result.GetCurveResults().GetCount(), 1u);
  EXPECT_EQ(closed, 1);
  // The box-only test makes no curves.
  Request boxOnly;
  boxOnly.precisionType = 1;
  ASSERT_EQ(Intersect(a, b, boxOnly, result), 0);
  EXPECT_EQ(result.GetCurveResults().GetCount(), 0u);
}

TEST_F(ZxTessPassTest, BoxThroughBoxGivesTwoLoops)
{
  // A bar through the whole box: two loops, each the bar's section perimeter 2 (0.5 + 0.7).
  Body a(zxtest::BoxMesh(0, 0, 0, 2, 2, 2, 2));
  Body bar(zxtest::BoxMesh(-1, 0.45, 0.65, 3, 0.95, 1.35));
  bar.Place(0.0, 0.1, 0.0);
  ZxCollisionResult result;
  ASSERT_EQ(Intersect(a, bar, Request{}, result), 0);
  int closed = 0;
  EXPECT_NEAR(CurveLength(result, &closed), 2 * 2 * (0.5 + 0.7), 1e-5);
  EXPECT_EQ(result.GetCurveResults().GetCount(), 2u);
  EXPECT_EQ(closed, 2);
}

TEST_F(ZxTessPassTest, SphereThroughAPlaneFaceGivesACircle)
{
  // The sphere of radius 1 centred 0.6 below the face z = 2 cuts it in a circle of radius 0.8;
  // the mesh's loop is a polygon inscribed within about the chord error of it.
  Body box(zxtest::BoxMesh(-3, -3, -3, 3, 3, 2, 4));
  Body sphere(zxtest::SphereMesh(0.1, 0.2, 1.4, 1, 96, 48));
  ZxCollisionResult result;
  ASSERT_EQ(Intersect(box, sphere, Request{}, result), 0);
  const double pi = std::acos(-1.0);
  int closed = 0;
  const double length = CurveLength(result, &closed);
  EXPECT_EQ(closed, 1);
  EXPECT_LT(length, 2 * pi * 0.8);
  EXPECT_NEAR(length, 2 * pi * 0.8, 0.01);
}

TEST_F(ZxTessPassTest, ExactModelAgainstAMesh)
{
  // An exact box with its tessellation against a polybrep sphere through its face x = 2: the items
  // are not both polybrep models, so a crossing is solution type 5. The entry point puts the
  // polybrep first, so each couple names the sphere's face first.
  ZxOccItemOptions options;
  options.chordHeight = 0.01;
  const ZxPtr<ZxBrepModel> box = OccBoxItem(ZxgVector3d(0, 0, 0), ZxgVector3d(2, 2, 2), options);
  ASSERT_FALSE(box.IsNull());
  const ZxPtr<ZxAnyTessDataPointer> boxTess = ZxTestPointer(box->GetTessellation().Get());
  Body sphere(zxtest::SphereMesh(2.3, 1, 1, 0.6, 48, 24));
  const ZxCollisionParameters parameters(1, 0, 2, 1e-3, nullptr, nullptr, boxTess.Get(), &sphere.pointer, false,
                                         nullptr, nullptr, nullptr, false, false);
  ZxCollisionResult result;
  ASSERT_EQ(ZxCollision::Intersect(*box, *sphere.item, parameters, result), 0);
  EXPECT_EQ(result.SolutionType(), 5);
  EXPECT_TRUE(result.IntersectExist());
  ASSERT_EQ(result.GetFaceIntersect().GetCount(), 2u);
  EXPECT_EQ(result.GetFaceIntersect()[0], 0);
  // The face x = 2 cuts the sphere in a circle of radius sqrt(0.36 - 0.09).
  EXPECT_NEAR(CurveLength(result), 2 * std::acos(-1.0) * std::sqrt(0.27), 0.01);

  // The sphere inside the exact box, with both box sets: the exact box is a solid container.
  Body inner(zxtest::SphereMesh(1, 1, 1, 0.6, 48, 24));
  ZxCollisionBrepBoxes boxSet;
  ASSERT_EQ(boxSet.Init(box.Get(), boxTess.Get(), 1e-3, 1e-3), 0);
  ASSERT_EQ(inner.boxes.Init(inner.item.Get(), &inner.pointer, 1e-3, 1e-3), 0);
  const ZxCollisionParameters withBoxes(1, 0, 2, 1e-3, nullptr, nullptr, boxTess.Get(), &inner.pointer, false, nullptr,
                                        &boxSet, &inner.boxes, false, false);
  ASSERT_EQ(ZxCollision::Intersect(*box, *inner.item, withBoxes, result), 0);
  EXPECT_EQ(result.SolutionType(), 1);
  EXPECT_TRUE(result.IntersectExist());
  EXPECT_EQ(result.GetFaceIntersect().GetCount(), 0u);
}
