// A point against poly-B-rep and B-rep models, as a host asks it through ZxDistance::Calculate:
// scripted exact faces for the refinement rules, exact models for the answers themselves.
#include <cfloat>
#include <cmath>

#include <gtest/gtest.h>

#include <zx/model/ZxPoint.h>
#include <zx/tess/ZxGraphicParameters.h>

#include "ZxFakeBrep.h"
#include "ZxOccTestModels.h"
#include "ZxTestMeshes.h"
#include "distance/ZxDistance.h"
#include "distance/ZxGraphicDistance.h"

namespace
{
ZxgVector3d WitnessOf(const ZxPtr<ZxRepresentationItem>& item)
{
  const auto* point = dynamic_cast<const ZxPoint*>(item.Get());
  EXPECT_NE(point, nullptr);
  if (point == nullptr)
    return ZxgVector3d();
  return ZxgVector3d(point->GetCoordinates());
}

ZxPtr<ZxPoint> MakePoint(double x, double y, double z)
{
  return ZxPtr<ZxPoint>(ZxPoint::Create(x, y, z));
}

ZxFakeDistanceAnswer Points(std::initializer_list<ZxgVector3d> points)
{
  ZxFakeDistanceAnswer answer;
  answer.points = points;
  return answer;
}
} // namespace

TEST(PointPolyBrepDistance, NearestTriangleAnswersWithItsWitnessInBothOrders)
{
  const ZxTestMesh box = ZxTestBoxMesh(ZxgVector3d(0, 0, 0), ZxgVector3d(2, 2, 2));
  ZxPtr<ZxPolyBrepModel> model = ZxTestMakePolyBrepItem(box);
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> tess = ZxTestMakeStoredTessData(box);
  ZxPtr<ZxAnyTessDataPointer> pointer = ZxTestPointer(tess.Get());
  ZxPtr<ZxPoint> point = MakePoint(3.0, 1.0, 0.5);

  ZxDistanceParameters parameters;
  parameters.SetAnyTessArg2(pointer.Get());
  ZxSArray<ZxDistanceResult> results;
  ASSERT_EQ(ZxDistance::Calculate(*point, *model, parameters, results), 0);
  ASSERT_EQ(results.GetCount(), 1u);
  EXPECT_NEAR(results[0].Result(), 1.0, 1e-9);
  EXPECT_NEAR((WitnessOf(results[0].Result1()) - ZxgVector3d(3, 1, 0.5)).Length(), 0.0, 1e-12);
  EXPECT_NEAR((WitnessOf(results[0].Result2()) - ZxgVector3d(2, 1, 0.5)).Length(), 0.0, 1e-6);

  // The other order: witness 1 on the model. The precision type does not matter.
  ZxDistanceParameters reversed;
  reversed.SetAnyTessArg1(pointer.Get());
  reversed.SetPrecisonType(0);
  ASSERT_EQ(ZxDistance::Calculate(*model, *point, reversed, results), 0);
  ASSERT_EQ(results.GetCount(), 1u);
  EXPECT_NEAR(results[0].Result(), 1.0, 1e-9);
  EXPECT_NEAR(WitnessOf(results[0].Result1()).x, 2.0, 1e-6);
  EXPECT_NEAR(WitnessOf(results[0].Result2()).x, 3.0, 1e-12);
  EXPECT_FALSE(reversed.Swap12());

  // A point at a corner: distance 0, witness at the corner.
  ZxPtr<ZxPoint> corner = MakePoint(2.0, 2.0, 2.0);
  ASSERT_EQ(ZxDistance::Calculate(*corner, *model, parameters, results), 0);
  EXPECT_NEAR(results[0].Result(), 0.0, 1e-12);
  EXPECT_NEAR((WitnessOf(results[0].Result2()) - ZxgVector3d(2, 2, 2)).Length(), 0.0, 1e-9);

  // A face named for the model: only that face (-z, face 4) answers.
  parameters.SetFaceIndex2(4);
  ASSERT_EQ(ZxDistance::Calculate(*point, *model, parameters, results), 0);
  EXPECT_NEAR(results[0].Result(), std::sqrt(1.0 + 0.25), 1e-9);

  // Without a tessellation pointer there is nothing to measure.
  ZxDistanceParameters bare;
  EXPECT_EQ(ZxDistance::Calculate(*point, *model, bare, results), -1);
  EXPECT_EQ(results.GetCount(), 0u);
}

TEST(PointPolyBrepDistance, HalfScalePlacementScalesTheDegenerateThreshold)
{
  // A sliver triangle: under a placement of scale 0.5 the squared normal length is 7.5e-13,
  // below 1e-12 but above the scaled threshold 5e-13, so it is still measured.
  const double h = std::sqrt(1.2e-11);
  ZxTestMesh sliver;
  sliver.points = {{0, 0, 0}, {1, 0, 0}, {0.5, h, 0}};
  sliver.triangles = {{0, 1, 2}};
  sliver.faces = {0};
  ZxPtr<ZxCartesianTransformation3d> half = ZxTestPlacement(ZxgVector3d(0, 0, 1), 0.0, ZxgVector3d(0, 0, 0), 0.5);
  ZxPtr<ZxPolyBrepModel> model = ZxTestMakePolyBrepItem(sliver, half.Get());
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> tess = ZxTestMakeStoredTessData(sliver);
  ZxPtr<ZxAnyTessDataPointer> pointer = ZxTestPointer(tess.Get());
  ZxPtr<ZxPoint> point = MakePoint(0.25, 0.0, 1.0);
  ZxDistanceParameters parameters;
  parameters.SetAnyTessArg2(pointer.Get());
  ZxSArray<ZxDistanceResult> results;
  ASSERT_EQ(ZxDistance::Calculate(*point, *model, parameters, results), 0);
  ASSERT_EQ(results.GetCount(), 1u);
  EXPECT_NEAR(results[0].Result(), 1.0, 1e-9);

  // Unscaled, the same sliver is measured at the plain threshold (its squared normal is 1.2e-11).
  ZxPtr<ZxPolyBrepModel> plain = ZxTestMakePolyBrepItem(sliver);
  ASSERT_EQ(ZxDistance::Calculate(*point, *plain, parameters, results), 0);
  EXPECT_NEAR(results[0].Result(), 1.0, 1e-9);
}

TEST(PointBrepDistance, RefinementWalksCandidatesUntilTheirTessellationDistancesDrift)
{
  // Two faces: face 0's tessellation is nearer, but its exact face lies at 1.0; face 1's exact
  // face lies at 0.5. Face 1 is refined only when its tessellation distance is within 0.002 of
  // face 0's.
  struct Case
  {
    double secondHeight;
    double expected;
  };
  const Case cases[] = {{0.1015, 0.5}, {0.1025, 1.0}};
  for (const Case& c : cases)
  {
    ZxPtr<ZxFakeBrepModel> brep = new ZxFakeBrepModel(2);
    brep->ScriptPointDistance(0, Points({ZxgVector3d(0, 0, 1.0)}));
    brep->ScriptPointDistance(1, Points({ZxgVector3d(0, 0, -0.5), ZxgVector3d(0, 0, 0.5)}));
    const ZxTestMesh mesh = ZxTestLayersMesh({0.1, c.secondHeight});
    ZxPtr<ZxStoredArrayOfSolidFaceTessData> tess = ZxTestMakeStoredTessData(mesh);
    ZxPtr<ZxAnyTessDataPointer> pointer = ZxTestPointer(tess.Get());
    ZxPtr<ZxPoint> point = MakePoint(0, 0, 0);
    ZxDistanceParameters parameters;
    parameters.SetAnyTessArg2(pointer.Get());
    ZxSArray<ZxDistanceResult> results;
    ASSERT_EQ(ZxDistance::Calculate(*point, *brep, parameters, results), 0) << c.secondHeight;
    ASSERT_EQ(results.GetCount(), 1u);
    EXPECT_DOUBLE_EQ(results[0].Result(), c.expected) << c.secondHeight;
  }
}

TEST(PointBrepDistance, StopsOnAFaceUnderTheToleranceAndRefinesAtMostFive)
{
  // Seven faces at growing tessellation distances 0.0003 apart; every exact face answers a point
  // at its own distance 2 - 0.1 face, so the last refined face gives the answer.
  ZxPtr<ZxFakeBrepModel> brep = new ZxFakeBrepModel(7);
  std::vector<double> heights;
  for (int f = 0; f < 7; ++f)
  {
    heights.push_back(0.05 + 0.0003 * f);
    brep->ScriptPointDistance(f, Points({ZxgVector3d(0, 0, 2.0 - 0.1 * f)}));
  }
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> tess = ZxTestMakeStoredTessData(ZxTestLayersMesh(heights));
  ZxPtr<ZxAnyTessDataPointer> pointer = ZxTestPointer(tess.Get());
  ZxPtr<ZxPoint> point = MakePoint(0, 0, 0);
  ZxDistanceParameters parameters;
  parameters.SetAnyTessArg2(pointer.Get());
  ZxSArray<ZxDistanceResult> results;
  ASSERT_EQ(ZxDistance::Calculate(*point, *brep, parameters, results), 0);
  ASSERT_EQ(results.GetCount(), 1u);
  EXPECT_DOUBLE_EQ(results[0].Result(), 1.6);
  const std::vector<int> refined = {0, 1, 2, 3, 4};
  EXPECT_EQ(brep->pointDistanceFaces, refined);

  // A point lying on face 0's exact face ends the walk at that face.
  ZxPtr<ZxFakeBrepModel> touching = new ZxFakeBrepModel(2);
  touching->ScriptPointDistance(0, Points({ZxgVector3d(0, 0, 0)}));
  touching->ScriptPointDistance(1, Points({ZxgVector3d(0, 0, 0)}));
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> near = ZxTestMakeStoredTessData(ZxTestLayersMesh({0.001, 0.0015}));
  ZxPtr<ZxAnyTessDataPointer> nearPointer = ZxTestPointer(near.Get());
  parameters.SetAnyTessArg2(nearPointer.Get());
  ASSERT_EQ(ZxDistance::Calculate(*point, *touching, parameters, results), 0);
  EXPECT_EQ(results[0].Result(), 0.0);
  EXPECT_EQ(touching->pointDistanceFaces.size(), 1u);
}

TEST(PointBrepDistance, PrecisionZeroNamedFacesAndFailures)
{
  ZxPtr<ZxFakeBrepModel> brep = new ZxFakeBrepModel(3);
  for (int f = 0; f < 3; ++f)
    brep->ScriptPointDistance(f, Points({ZxgVector3d(0, 0, 5.0 + f)}));
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> tess = ZxTestMakeStoredTessData(ZxTestLayersMesh({1.0, 2.0, 3.0}));
  ZxPtr<ZxAnyTessDataPointer> pointer = ZxTestPointer(tess.Get());
  ZxPtr<ZxPoint> point = MakePoint(0, 0, 0);
  ZxDistanceParameters parameters;
  parameters.SetAnyTessArg2(pointer.Get());
  ZxSArray<ZxDistanceResult> results;

  // Precision type 0: the tessellation answers, no exact face is asked.
  parameters.SetPrecisonType(0);
  ASSERT_EQ(ZxDistance::Calculate(*point, *brep, parameters, results), 0);
  EXPECT_NEAR(results[0].Result(), 1.0, 1e-9);
  EXPECT_TRUE(brep->pointDistanceFaces.empty());

  // A named face is the face refined.
  parameters.SetPrecisonType(1);
  parameters.SetFaceIndex2(2);
  ASSERT_EQ(ZxDistance::Calculate(*point, *brep, parameters, results), 0);
  EXPECT_DOUBLE_EQ(results[0].Result(), 7.0);
  ASSERT_EQ(brep->pointDistanceFaces.size(), 1u);
  EXPECT_EQ(brep->pointDistanceFaces[0], 2);

  // The reversed request puts witness 1 on the model.
  ZxDistanceParameters reversed;
  reversed.SetAnyTessArg1(pointer.Get());
  ASSERT_EQ(ZxDistance::Calculate(*brep, *point, reversed, results), 0);
  EXPECT_DOUBLE_EQ(results[0].Result(), 5.0);
  EXPECT_DOUBLE_EQ(WitnessOf(results[0].Result1()).z, 5.0);
  EXPECT_DOUBLE_EQ(WitnessOf(results[0].Result2()).z, 0.0);

  // No exact face gives a point: nothing found. A model without body: -1 at once.
  ZxPtr<ZxFakeBrepModel> silent = new ZxFakeBrepModel(3);
  ZxDistanceParameters plain;
  plain.SetAnyTessArg2(pointer.Get());
  EXPECT_EQ(ZxDistance::Calculate(*point, *silent, plain, results), -1);
  EXPECT_EQ(results.GetCount(), 0u);
  silent->SetHasBody(false);
  EXPECT_EQ(ZxDistance::Calculate(*point, *silent, plain, results), -1);
  EXPECT_EQ(silent->pointDistanceFaces.size(), 1u);
}

TEST(PointBrepDistance, ExactCylinderFromACoarseTessellation)
{
  // A cylinder of radius 2 and height 10 about z, tessellated coarsely (chord height 0.1), placed
  // far from the origin with a small turn. The point lies beside its side face.
  ZxPtr<ZxCartesianTransformation3d> placement =
    ZxTestPlacement(ZxgVector3d(1, 0, 0), 0.03, ZxgVector3d(1000.0, -500.0, 250.0));
  ZxOccItemOptions options;
  options.chordHeight = 0.1;
  options.placement = placement.Get();
  ZxPtr<ZxBrepModel> cylinder = OccCylinderItem(ZxgAxis2Placement(), 2.0, 10.0, options);
  ASSERT_FALSE(cylinder.IsNull());
  ZxPtr<ZxAnyTessDataPointer> pointer = ZxTestPointer(cylinder->GetTessellation().Get());

  // The point in the cylinder's own frame at (3, 4, 5): 5 from the axis, so 3 from the side.
  double local[3] = {3.0, 4.0, 5.0};
  placement->TransformPoint(local, 1);
  ZxPtr<ZxPoint> point = MakePoint(local[0], local[1], local[2]);
  ZxDistanceParameters parameters;
  parameters.SetAnyTessArg2(pointer.Get());
  ZxSArray<ZxDistanceResult> results;
  ASSERT_EQ(ZxDistance::Calculate(*point, *cylinder, parameters, results), 0);
  ASSERT_EQ(results.GetCount(), 1u);
  EXPECT_NEAR(results[0].Result(), 3.0, 1e-7);
  double expected[3] = {1.2, 1.6, 5.0};
  placement->TransformPoint(expected, 1);
  EXPECT_NEAR((WitnessOf(results[0].Result2()) - ZxgVector3d(expected)).Length(), 0.0, 1e-6);

  // The tessellation alone (precision 0) is off by up to the chord height.
  parameters.SetPrecisonType(0);
  ASSERT_EQ(ZxDistance::Calculate(*point, *cylinder, parameters, results), 0);
  EXPECT_GE(results[0].Result(), 3.0 - 1e-9);
  EXPECT_LE(results[0].Result(), 3.0 + 0.1 + 1e-6);
}
