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

      const fcl::CollisionObjectd b(secondFcl, ZxTestFclTransform(*placement));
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

namespace
{
// The mesh with every point placed by the matrix (row vectors), in doubles.
ZxTestMesh PlacedMesh(const ZxTestMesh& mesh, const ZxMatrix& m)
{
  ZxTestMesh out = mesh;
  for (ZxgVector3d& p : out.points)
  {
    double q[3] = {p.x, p.y, p.z};
    TransformPoint(&m, q, q, true);
    p = ZxgVector3d(q[0], q[1], q[2]);
  }
  return out;
}

// A placement from its matrix.
ZxPtr<ZxCartesianTransformation3d> FromMatrix(const ZxMatrix& m)
{
  return ZxPtr<ZxCartesianTransformation3d>(ZxCartesianTransformation3d::CreateFromMatrix(m));
}

// a then b, row vectors: x (a b).
ZxMatrix Then(const ZxMatrix& a, const ZxMatrix& b)
{
  ZxMatrix out;
  for (int i = 0; i < 4; ++i)
  {
    for (int j = 0; j < 4; ++j)
    {
      double s = 0;
      for (int k = 0; k < 4; ++k)
        s += a.m[4 * i + k] * b.m[4 * k + j];
      out.m[4 * i + j] = s;
    }
  }
  return out;
}
}  // namespace

TEST(ZxInterferenceReference, PlacedClashAnswersAgreeWithFcl)
{
  // Both items far from the origin; the second turned by less than a tenth of a degree about the
  // origin (which moves it by up to several units), or mirrored. FCL sees the placed points.
  const ZxTestMesh first = ZxTestBoxMesh(ZxgVector3d(-1, -1, -1), ZxgVector3d(1, 1, 1));
  const ZxTestMesh second = ZxTestUvSphereMesh(ZxgVector3d(0, 0, 0), 0.8, 20, 10);
  std::mt19937 random(20261229u);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  const double pi = std::acos(-1.0);
  int clashes = 0, clear = 0;
  for (int kind = 0; kind < 3; ++kind)
  {
    for (int trial = 0; trial < 40; ++trial)
    {
      // kind 0: far translations; 1: a small rotation about the origin of items standing at
      // about 2000 from it; 2: the second item mirrored.
      const ZxgVector3d far(3162.952 + 100 * unit(random), 245.0672 + 100 * unit(random), 2119.5012 * unit(random));
      ZxMatrix m1, m2;
      m1.m[12] = far.x;
      m1.m[13] = far.y;
      m1.m[14] = far.z;
      m2 = m1;
      m2.m[12] += 2.0 * unit(random);
      m2.m[13] += 2.0 * unit(random);
      m2.m[14] += 2.0 * unit(random);
      if (kind == 1)
      {
        const double angle = 0.08 * unit(random) * pi / 180.0;
        const ZxgVector3d drift(unit(random), unit(random), unit(random));
        // The turn moves the second item by about 2000 * angle; bring it back near the first.
        ZxMatrix turn;
        ZxTestPlacement(ZxgVector3d(unit(random), unit(random), 1.0), angle, ZxgVector3d(0, 0, 0))->GetMatrix(turn);
        const ZxMatrix turned = Then(m2, turn);
        double centre[3] = {0, 0, 0}, moved[3];
        TransformPoint(&turned, centre, moved, true);
        m2 = turned;
        m2.m[12] += m1.m[12] - moved[0] + 2.0 * drift.x;
        m2.m[13] += m1.m[13] - moved[1] + 2.0 * drift.y;
        m2.m[14] += m1.m[14] - moved[2] + 2.0 * drift.z;
      }
      if (kind == 2)
      {
        ZxMatrix mirror;
        mirror.m[5] = -1.0;
        m2 = Then(mirror, m2);
      }
      const ZxPtr<ZxCartesianTransformation3d> p1 = FromMatrix(m1);
      const ZxPtr<ZxCartesianTransformation3d> p2 = FromMatrix(m2);
      const ZxPtr<ZxPolyBrepModel> a = ZxTestMakePolyBrepItem(first, p1.Get());
      const ZxPtr<ZxPolyBrepModel> b = ZxTestMakePolyBrepItem(second, p2.Get());
      const ZxPtr<ZxAnyTessDataPointer> ta = ZxTestPointer(a->GetPolyBrepData());
      const ZxPtr<ZxAnyTessDataPointer> tb = ZxTestPointer(b->GetPolyBrepData());

      const fcl::CollisionObjectd fa(ZxTestFclMesh(PlacedMesh(first, m1)), fcl::Transform3d::Identity());
      const fcl::CollisionObjectd fb(ZxTestFclMesh(PlacedMesh(second, m2)), fcl::Transform3d::Identity());
      fcl::CollisionRequestd request;
      fcl::CollisionResultd fclResult;
      fcl::collide(&fa, &fb, request, fclResult);
      fcl::DistanceRequestd distanceRequest;
      fcl::DistanceResultd distanceResult;
      fcl::distance(&fa, &fb, distanceRequest, distanceResult);
      // Left out: grazing placements, and the sphere wholly inside the box (no surface meets).
      if (!fclResult.isCollision() && distanceResult.min_distance < 1e-3)
        continue;
      const ZxCollisionParameters parameters(0, 0, 2, 1e-6, nullptr, nullptr, ta.Get(), tb.Get(), false, nullptr,
                                             nullptr, nullptr, false, false);
      ZxCollisionResult result;
      ASSERT_EQ(ZxCollision::Intersect(*a, *b, parameters, result), 0);
      EXPECT_EQ(result.IntersectExist(), fclResult.isCollision())
          << "kind " << kind << " trial " << trial << " type " << result.SolutionType();
      if (fclResult.isCollision())
      {
        ++clashes;
        EXPECT_EQ(result.SolutionType(), 1);
      }
      else
      {
        ++clear;
      }
    }
  }
  EXPECT_GT(clashes, 20);
  EXPECT_GT(clear, 10);
}
