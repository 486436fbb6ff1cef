// The tessellation pass's clash answer beside the Flexible Collision Library's mesh collision
// (OBBRSS trees) on the same meshes under the same seeded random placements.
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include <fcl/geometry/bvh/BVH_model.h>
#include <fcl/math/bv/OBBRSS.h>
#include <fcl/narrowphase/collision.h>
#include <fcl/narrowphase/collision_object.h>
#include <fcl/narrowphase/distance.h>

#include <zx/tess/ZxAnyTessData.h>

#include <ZxTestFcl.h>
#include <ZxTestMeshes.h>

#include "collision/ZxCollision.h"
#include "collision/ZxCollisionResult.h"

namespace
{
// The placement as FCL's transform: our matrices take row vectors, x'_i = sum_j x_j m[4 j + i]
// + m[12 + i].
fcl::Transform3d FclTransform(const ZxTransformation3d& placement)
{
  ZxMatrix m;
  placement.GetMatrix(m);
  fcl::Transform3d t = fcl::Transform3d::Identity();
  for (int i = 0; i < 3; ++i)
  {
    for (int j = 0; j < 3; ++j)
      t.linear()(i, j) = m.m[4 * j + i];
    t.translation()(i) = m.m[12 + i];
  }
  return t;
}

struct Pair
{
  ZxTestMesh first;
  ZxTestMesh second;
  double spread;  // placements of the second mesh within this distance of the origin
};
}  // namespace

TEST(ZxInterferenceReference, ClashAnswersAgreeWithFcl)
{
  const Pair pairs[] = {
      {ZxTestUvSphereMesh(ZxgVector3d(0, 0, 0), 1.0, 24, 12), ZxTestUvSphereMesh(ZxgVector3d(0, 0, 0), 0.7, 20, 10),
       2.0},
      {ZxTestBoxMesh(ZxgVector3d(-1, -1, -1), ZxgVector3d(1, 1, 1)), ZxTestCylinderMesh(0.4, 1.5, 16), 2.2},
      {ZxTestBoxMesh(ZxgVector3d(0, 0, 0), ZxgVector3d(2, 1, 1)), ZxTestTetraMesh(), 2.0},
  };
  std::mt19937 random(20261226u);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  int clashes = 0, clear = 0;
  for (const Pair& pair : pairs)
  {
    const ZxPtr<ZxPolyBrepModel> first = ZxTestMakePolyBrepItem(pair.first);
    const ZxPtr<ZxAnyTessDataPointer> firstTess = ZxTestPointer(first->GetPolyBrepData());
    const auto firstFcl = ZxTestFclMesh(pair.first);
    const auto secondFcl = ZxTestFclMesh(pair.second);
    const fcl::CollisionObjectd a(firstFcl, fcl::Transform3d::Identity());
    for (int trial = 0; trial < 60; ++trial)
    {
      const ZxgVector3d axis(unit(random), unit(random), unit(random) + 1.5);
      const ZxgVector3d shift(pair.spread * unit(random), pair.spread * unit(random), pair.spread * unit(random));
      const ZxPtr<ZxCartesianTransformation3d> placement = ZxTestPlacement(axis, 3.0 * unit(random), shift);
      const ZxPtr<ZxPolyBrepModel> second = ZxTestMakePolyBrepItem(pair.second, placement.Get());
      const ZxPtr<ZxAnyTessDataPointer> secondTess = ZxTestPointer(second->GetPolyBrepData());

      const fcl::CollisionObjectd b(secondFcl, FclTransform(*placement));
      fcl::CollisionRequestd request;
      fcl::CollisionResultd fclResult;
      fcl::collide(&a, &b, request, fclResult);
      fcl::DistanceRequestd distanceRequest;
      fcl::DistanceResultd distanceResult;
      fcl::distance(&a, &b, distanceRequest, distanceResult);
      // Grazing placements are left out: there a touch within the tolerance is the right answer.
      if (!fclResult.isCollision() && distanceResult.min_distance < 1e-4)
        continue;

      const ZxCollisionParameters parameters(0, 0, 2, 1e-6, nullptr, nullptr, firstTess.Get(), secondTess.Get(), false,
                                             nullptr, nullptr, nullptr, false, false);
      ZxCollisionResult result;
      ASSERT_EQ(ZxCollision::Intersect(*first, *second, parameters, result), 0);
      const bool ours = result.IntersectExist();
      EXPECT_EQ(ours, fclResult.isCollision()) << "pair " << (&pair - pairs) << " trial " << trial << " type "
                                                << result.SolutionType();
      if (fclResult.isCollision())
      {
        ++clashes;
        EXPECT_EQ(result.SolutionType(), 1);
        EXPECT_EQ(result.GetFaceIntersect().GetCount(), 2u);
      }
      else
      {
        ++clear;
      }
    }
  }
  // The placements cover both answers.
  EXPECT_GT(clashes, 20);
  EXPECT_GT(clear, 20);
}
