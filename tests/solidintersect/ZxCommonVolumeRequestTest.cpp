// The common volume of an interference request: the tessellation pass with the volume flag on two
// polybrep items, as a host calls it.
#include <gtest/gtest.h>

#include "ZxSolidIntersectSupport.h"

#include "collision/ZxCollision.h"
#include "collision/ZxCollisionBrepBoxes.h"
#include "collision/ZxCollisionResult.h"

using namespace zxsi;

namespace
{
// The defaults are values a successful request does not leave behind: volume and openEdges mean
// something only when hasVolume is true, and openEdges stays -1 without a volume, so it can't pass
// for a closed result.
struct Answer
{
  int status = -1;
  int solutionType = -1;
  bool intersect = false;
  bool hasVolume = false;
  double volume = 0.0;
  int openEdges = -1;
};

// Runs one request from mesh to measured answer. The volume is measured here and only plain
// numbers are returned, since the items, pointers and result end with this call. A null placement
// leaves that item where its mesh is.
Answer Request(const ZxTestMesh& a, const ZxTestMesh& b, bool withBoxes, ZxTransformation3d* pa = nullptr,
               ZxTransformation3d* pb = nullptr, double tolerance = 1e-3)
{
  const ZxPtr<ZxPolyBrepModel> ia = ZxTestMakePolyBrepItem(a, pa);
  const ZxPtr<ZxPolyBrepModel> ib = ZxTestMakePolyBrepItem(b, pb);
  const ZxPtr<ZxAnyTessDataPointer> ta = ZxTestPointer(ia->GetPolyBrepData());
  const ZxPtr<ZxAnyTessDataPointer> tb = ZxTestPointer(ib->GetPolyBrepData());
  // Declared outside the if because the parameters take their addresses, which must stay valid
  // through Intersect.
  ZxCollisionBrepBoxes ba, bb;
  if (withBoxes)
  {
    EXPECT_EQ(ba.Init(ia.Get(), ta.Get(), tolerance, tolerance), 0);
    EXPECT_EQ(bb.Init(ib.Get(), tb.Get(), tolerance, tolerance), 0);
  }
  const ZxCollisionParameters parameters(1, 1, 2, tolerance, nullptr, nullptr, ta.Get(), tb.Get(), false, nullptr,
                                         withBoxes ? &ba : nullptr, withBoxes ? &bb : nullptr, true, false);
  ZxCollisionResult result;
  Answer answer;
  answer.status = ZxCollision::Intersect(*ia, *ib, parameters, result);
  answer.solutionType = result.SolutionType();
  answer.intersect = result.IntersectExist();
  const ZxPtr<ZxPolyBrepModel>& volume = result.GetPolyBrep();
  if (!volume.IsNull() && volume->GetPolyBrepData() != nullptr)
  {
    answer.hasVolume = true;
    answer.volume = Volume(*volume->GetPolyBrepData());
    answer.openEdges = OpenEdges(*volume->GetPolyBrepData());
  }
  return answer;
}

TEST(CommonVolumeRequest, CrossingCubesAnswerTheirCommonVolume)
{
  const ZxTestMesh unit = ZxTestBoxMesh({0, 0, 0}, {1, 1, 1});
  const struct
  {
    ZxgVector3d shift;
    // The product of the overlaps along the axes. For the shift (0.25, 0.5, -0.5) these are 0.75,
    // 0.5 and 0.5, giving 0.1875; a negative shift overlaps as much as a positive one.
    double volume;
  } cases[] = {{{0.5, 0, 0}, 0.5}, {{0.5, 0.5, 0.5}, 0.125}, {{0.25, 0.5, -0.5}, 0.75 * 0.5 * 0.5}};
  for (const auto& c : cases)
  {
    const Answer r = Request(unit, ZxTestBoxMesh(c.shift, c.shift + ZxgVector3d(1, 1, 1)), false);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.solutionType, 1); // both items are polybrep models
    EXPECT_TRUE(r.intersect);
    ASSERT_TRUE(r.hasVolume);
    EXPECT_NEAR(r.volume, c.volume, 1e-6);
    EXPECT_EQ(r.openEdges, 0);
  }
}

TEST(CommonVolumeRequest, BoxInsideBoxWithAndWithoutBoxSets)
{
  const ZxTestMesh outer = ZxTestBoxMesh({0, 0, 0}, {4, 4, 4});
  // Strictly inside outer, so no faces cross and the common volume is the whole inner box, in
  // either order of the items.
  const ZxTestMesh inner = ZxTestBoxMesh({1, 1, 1}, {2, 3, 2.5});
  for (const bool withBoxes : {false, true})
  {
    for (const bool innerFirst : {true, false})
    {
      const Answer r = innerFirst ? Request(inner, outer, withBoxes) : Request(outer, inner, withBoxes);
      EXPECT_EQ(r.status, 0);
      // The two digits name the failing case: "10" is with box sets, outer first.
      ASSERT_TRUE(r.hasVolume) << withBoxes << innerFirst;
      EXPECT_NEAR(r.volume, 1.0 * 2.0 * 1.5, 1e-6);
      EXPECT_EQ(r.openEdges, 0);
      EXPECT_EQ(r.solutionType, 1);
    }
  }
}

TEST(CommonVolumeRequest, PlacedItemsAndApartItems)
{
  // The second cube placed by a turn about z and a move: the volume is that of the common part in
  // place.
  ZxPtr<ZxCartesianTransformation3d> turn = ZxTestPlacement({0, 0, 1}, kPi / 2, {1.5, 0, 0});
  // The quarter turn takes (x, y) to (-y, x), so the cube first covers x in [-1, 0]; the move by
  // 1.5 then brings it to [0.5, 1.5].
  const Answer r = Request(ZxTestBoxMesh({0, 0, 0}, {1, 1, 1}), ZxTestBoxMesh({0, 0, 0}, {1, 1, 1}), false, nullptr,
                           turn.Get());
  // The turned cube covers x in [0.5, 1.5], y in [0, 1].
  EXPECT_EQ(r.status, 0);
  ASSERT_TRUE(r.hasVolume);
  EXPECT_NEAR(r.volume, 0.5, 1e-5);
  EXPECT_EQ(r.openEdges, 0);

  // A gap of 2 along x: having nothing in common is an answer with status 0, not a failure.
  const Answer apart = Request(ZxTestBoxMesh({0, 0, 0}, {1, 1, 1}), ZxTestBoxMesh({3, 0, 0}, {4, 1, 1}), false);
  EXPECT_EQ(apart.status, 0);
  EXPECT_EQ(apart.solutionType, 0);
  EXPECT_FALSE(apart.intersect);
  EXPECT_FALSE(apart.hasVolume);
}

// Unit spheres at distance 1 share two caps of height h = 1/2, each pi h^2 (3 - h) / 3 = 5 pi /
// 24, together 5 pi / 12, about 1.309.
TEST(CommonVolumeRequest, SpheresGiveTheLens)
{
  const Answer r = Request(ZxTestUvSphereMesh({0, 0, 0}, 1.0, 96, 48), ZxTestUvSphereMesh({1, 0, 0}, 1.0, 96, 48),
                           false);
  EXPECT_EQ(r.status, 0);
  ASSERT_TRUE(r.hasVolume);
  // The inscribed meshes lose a little volume: within 1 % of 5 pi / 12 at this mesh.
  EXPECT_NEAR(r.volume, 5.0 * kPi / 12.0, 0.01 * 5.0 * kPi / 12.0);
  // Strict, because the common part of two inscribed meshes lies within the lens of the true
  // spheres.
  EXPECT_LT(r.volume, 5.0 * kPi / 12.0);
  EXPECT_EQ(r.openEdges, 0);
}
} // namespace
