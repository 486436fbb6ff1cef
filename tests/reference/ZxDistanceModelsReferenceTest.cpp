// The model-pair distances on tessellations beside FCL's mesh distance (OBBRSS trees): placed mesh
// models (poly-B-rep/poly-B-rep) and a mesh model against a B-rep model measured on its
// tessellation, in both orders, with seeded placements.
#include <cmath>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include <fcl/narrowphase/collision_object.h>
#include <fcl/narrowphase/distance.h>

#include <zx/model/ZxPoint.h>
#include <zx/model/ZxPolyBrepModel.h>

#include <ZxFakeBrep.h>
#include <ZxTestFcl.h>
#include <ZxTestMeshes.h>

#include "distance/ZxDistance.h"

namespace
{
// The translation falls in a cube of half-side spread about the origin, so a caller sets by spread
// how far apart two bodies tend to land.
ZxPtr<ZxCartesianTransformation3d> RandomPlacement(std::mt19937& random, double spread)
{
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  ZxgVector3d axis(unit(random), unit(random), unit(random));
  // A nonzero return is taken as a failed normalisation, and the Z axis stands in so that the
  // rotation still has a usable axis.
  if (axis.Normalize() != 0)
    axis = ZxgVector3d(0, 0, 1);
  return ZxTestPlacement(axis, 3.14159 * unit(random),
                         ZxgVector3d(spread * unit(random), spread * unit(random), spread * unit(random)));
}

ZxgVector3d WitnessOf(const ZxPtr<ZxRepresentationItem>& item)
{
  const auto* point = dynamic_cast<const ZxPoint*>(item.Get());
  // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that returns
  // a value; the null case then yields a default vector instead of a dereference.
  EXPECT_NE(point, nullptr);
  return point != nullptr ? ZxgVector3d(point->GetCoordinates()) : ZxgVector3d();
}
} // namespace

TEST(ZxDistanceModelsReference, MeshModelPairsAgreeWithFcl)
{
  struct Pair
  {
    ZxTestMesh first, second;
    double spread;
  };
  const Pair pairs[] = {
    {ZxTestUvSphereMesh({0, 0, 0}, 1.0, 20, 10), ZxTestUvSphereMesh({0, 0, 0}, 0.6, 16, 8), 4.0},
    {ZxTestBoxMesh({-1, -1, -1}, {1, 1, 1}), ZxTestCylinderMesh(0.4, 1.5, 16), 4.5},
    {ZxTestBoxMesh({0, 0, 0}, {3, 2, 0.02}), ZxTestTetraMesh(), 3.0},
  };
  // One generator runs through all pairs, so a change in the number of trials or draws of one pair
  // shifts the placements of the pairs after it.
  std::mt19937 random(20261229u);
  int measured = 0;
  for (const Pair& pair : pairs)
  {
    const ZxTestMesh a = ZxTestMeshAsFloats(pair.first), b = ZxTestMeshAsFloats(pair.second);
    // The tessellations are built once per pair and stay unplaced; the placements of a trial reach
    // the calculation through the models.
    ZxPtr<ZxStoredArrayOfSolidFaceTessData> ta = ZxTestMakeStoredTessData(a), tb = ZxTestMakeStoredTessData(b);
    ZxPtr<ZxAnyTessDataPointer> pa = ZxTestPointer(ta.Get()), pb = ZxTestPointer(tb.Get());
    for (int trial = 0; trial < 8; ++trial)
    {
      ZxPtr<ZxCartesianTransformation3d> placementA = RandomPlacement(random, 0.2);
      ZxPtr<ZxCartesianTransformation3d> placementB = RandomPlacement(random, pair.spread);
      fcl::CollisionObjectd oa(ZxTestFclMesh(a), ZxTestFclTransform(*placementA));
      fcl::CollisionObjectd ob(ZxTestFclMesh(b), ZxTestFclTransform(*placementB));
      fcl::DistanceRequestd request(true);
      fcl::DistanceResultd fcl;
      // The result variable named fcl does not hide the namespace here, since the lookup of a name
      // before :: ignores variables.
      fcl::distance(&oa, &ob, request, fcl);
      // Written as a negated comparison so that a NaN is skipped as well as zero, negative and
      // tiny distances.
      if (!(fcl.min_distance > 1e-3))
        continue;  // touching or interpenetrating: FCL answers no distance there

      // A as a mesh model; B as a mesh model and as a B-rep model measured on its tessellation.
      ZxPtr<ZxPolyBrepModel> meshA = ZxTestMakePolyBrepItem(a, placementA.Get());
      ZxPtr<ZxPolyBrepModel> meshB = ZxTestMakePolyBrepItem(b, placementB.Get());
      ZxPtr<ZxFakeBrepModel> brepB(new ZxFakeBrepModel(b.FaceCount()));
      brepB->SetPlacement(placementB.Get());
      for (const ZxRepresentationItem* second : {static_cast<const ZxRepresentationItem*>(meshB.Get()),
                                                 static_cast<const ZxRepresentationItem*>(brepB.Get())})
      {
        for (bool reversed : {false, true})
        {
          ZxDistanceParameters parameters(1e-7);
          // The tessellations have to be swapped together with the models: argument 1 belongs to
          // the first model of the call, argument 2 to the second.
          parameters.SetAnyTessArg1(reversed ? pb.Get() : pa.Get());
          parameters.SetAnyTessArg2(reversed ? pa.Get() : pb.Get());
          ZxSArray<ZxDistanceResult> results;
          ASSERT_EQ(ZxDistance::Calculate(reversed ? *second : *meshA, reversed ? *meshA : *second, parameters,
                                          results),
                    0);
          ASSERT_EQ(results.GetCount(), 1u);
          EXPECT_NEAR(results[0].Result(), fcl.min_distance, 2e-6)
            << "pair " << (&pair - pairs) << " trial " << trial << (reversed ? " reversed" : "");
          // Result1 on the request's second item: B when A comes first.
          const ZxgVector3d onB = WitnessOf(reversed ? results[0].Result2() : results[0].Result1());
          // When reversed, B is the first item, so its witness is Result2 and the one on A is
          // Result1.
          const ZxgVector3d onA = WitnessOf(reversed ? results[0].Result1() : results[0].Result2());
          EXPECT_NEAR((onA - onB).Length(), results[0].Result(), 1e-9);
        }
      }
      ++measured;
    }
  }
  // Three pairs of eight trials give at most 24 measured cases; at least half must survive the
  // skip above, or the test would pass on too little.
  EXPECT_GE(measured, 12);
}
