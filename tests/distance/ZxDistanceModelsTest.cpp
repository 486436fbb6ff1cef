// Two models as a host measures them through ZxDistance::Calculate: exact models (boxes, a
// cylinder, spheres, placed and far from the origin) against their closed forms, and tessellated
// models for the clearance, band and collision modes.
#include <cfloat>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include <zx/model/ZxPoint.h>
#include <zx/model/ZxPolyBrepModel.h>
#include <zx/tess/ZxGraphicParameters.h>
#include <zx/tess/ZxPolyBrepData.h>

#include "ZxOccTestModels.h"
#include "ZxTestMeshes.h"
#include "distance/ZxDistance.h"
#include "distance/ZxDistanceResult.h"

namespace
{
ZxgVector3d WitnessOf(const ZxPtr<ZxRepresentationItem>& item)
{
  const auto* point = dynamic_cast<const ZxPoint*>(item.Get());
  EXPECT_NE(point, nullptr);
  return point != nullptr ? ZxgVector3d(point->GetCoordinates()) : ZxgVector3d();
}

ZxgVector3d Placed(const ZxTransformation3d* placement, const ZxgVector3d& p)
{
  double xyz[3] = {p.x, p.y, p.z};
  if (placement != nullptr)
    placement->TransformPoint(xyz, 1);
  return ZxgVector3d(xyz);
}

// An exact model with its tessellation both as a pointer (the attached tessellation) and as an
// array of face tessellations (one element per face, in face order).
struct Exact
{
  ZxPtr<ZxBrepModel> model;
  ZxPtr<ZxAnyTessDataPointer> pointer;
  ZxPtr<ZxArrayOfTessData> array;
};

Exact Make(const ZxPtr<ZxBrepModel>& model)
{
  Exact exact;
  exact.model = model;
  EXPECT_FALSE(model.IsNull());
  if (model.IsNull())
    return exact;
  exact.pointer = ZxTestPointer(model->GetTessellation().Get());
  ZxGraphicParameters graphic;
  graphic.chordHeight = 0.01;
  EXPECT_EQ(model->Tessellate(graphic), 0);
  exact.array = graphic.output;
  return exact;
}

ZxOccItemOptions Options(ZxTransformation3d* placement = nullptr)
{
  ZxOccItemOptions options;
  options.chordHeight = 0.01;
  options.placement = placement;
  return options;
}

enum class Road
{
  Pointers,
  Arrays,
};

ZxDistanceParameters Request(const Exact& a, const Exact& b, Road road)
{
  ZxDistanceParameters parameters(1e-7);
  if (road == Road::Pointers)
  {
    parameters.SetAnyTessArg1(a.pointer.Get());
    parameters.SetAnyTessArg2(b.pointer.Get());
  }
  else
  {
    parameters.SetTessArg1(a.array.Get());
    parameters.SetTessArg2(b.array.Get());
  }
  return parameters;
}

// The face of a tessellation array whose box is flat at x (the face lying in the plane x).
int FaceAtX(const ZxArrayOfTessData& array, double x)
{
  ZxSArray<ZxgBoundingBox> boxes;
  EXPECT_EQ(ZxTessData::ComputeFaceBoxes(array, boxes, nullptr), 0);
  for (std::uint32_t f = 0; f < boxes.GetCount(); ++f)
    if (std::fabs(boxes[int(f)].min.x - x) < 1e-6 && std::fabs(boxes[int(f)].max.x - x) < 1e-6)
      return int(f);
  return -1;
}
} // namespace

TEST(ZxDistanceModels, BoxesAGapApartInEveryPlacementAndBothOrders)
{
  // Box A [0, s]^3 and box B [s + g, 2 s + g] x [0, s] x [0, s] under one placement: the gap g
  // between A's face x = s and B's face x = s + g, whatever the placement.
  struct Case
  {
    const char* name;
    ZxgVector3d axis;
    double angle;
    ZxgVector3d translation;
    double gap;
    double size;
  };
  const std::vector<Case> cases = {
    {"at the origin", {0, 0, 1}, 0.0, {0, 0, 0}, 0.25, 1.0},
    {"turned a little", {1, 2, 3}, 0.02, {0, 0, 0}, 0.1, 1.0},
    {"far from the origin", {0, 1, 0}, 0.7, {1.0e4, -2.0e3, 5.0e2}, 0.5, 1.0},
    {"a tiny gap", {0, 0, 1}, 0.3, {10, 20, 30}, 1e-4, 1.0},
    {"large boxes", {1, 0, 1}, 1.1, {-3.0e3, 4.0e2, 7.0e3}, 2.5, 800.0},
    {"small boxes", {0, 1, 1}, -0.4, {0.5, 0.25, 0.125}, 2e-4, 1e-3},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    ZxPtr<ZxCartesianTransformation3d> placement = ZxTestPlacement(c.axis, c.angle, c.translation);
    const double s = c.size;
    ZxOccItemOptions options = Options(placement.Get());
    options.chordHeight = 0.01 * s;
    const Exact a = Make(OccBoxItem({0, 0, 0}, {s, s, s}, options));
    const Exact b = Make(OccBoxItem({s + c.gap, 0, 0}, {2 * s + c.gap, s, s}, options));
    const ZxgVector3d origin = Placed(placement.Get(), {0, 0, 0});
    const ZxgVector3d normal = Placed(placement.Get(), {1, 0, 0}) - origin;
    for (Road road : {Road::Pointers, Road::Arrays})
    {
      SCOPED_TRACE(road == Road::Pointers ? "pointers" : "arrays");
      for (bool reversed : {false, true})
      {
        SCOPED_TRACE(reversed ? "B first" : "A first");
        ZxSArray<ZxDistanceResult> results;
        const ZxDistanceParameters parameters = reversed ? Request(b, a, road) : Request(a, b, road);
        ASSERT_EQ(ZxDistance::Calculate(reversed ? *b.model : *a.model, reversed ? *a.model : *b.model, parameters,
                                        results),
                  0);
        ASSERT_EQ(results.GetCount(), 1u);
        EXPECT_NEAR(results[0].Result(), c.gap, 1e-7);
        EXPECT_TRUE(results[0].IsClearanceRespected());
        // Result1 lies on the request's second item, Result2 on its first.
        const ZxgVector3d onA = WitnessOf(reversed ? results[0].Result1() : results[0].Result2());
        const ZxgVector3d onB = WitnessOf(reversed ? results[0].Result2() : results[0].Result1());
        EXPECT_NEAR((onA - origin).Dot(normal), s, 1e-6) << "on A's face x = s";
        EXPECT_NEAR((onB - origin).Dot(normal), s + c.gap, 1e-6) << "on B's face x = s + g";
        EXPECT_NEAR((onB - onA).Length(), c.gap, 1e-6);
      }
    }
  }
}

TEST(ZxDistanceModels, CurvedModelsAgainstTheirClosedForms)
{
  // Spheres of radii r1, r2 with centres d apart: d - r1 - r2, witnesses on the line of centres.
  {
    const ZxgVector3d c1(1, 2, 3), c2(4, -1, 5);
    const double r1 = 1.0, r2 = 0.75, d = (c2 - c1).Length();
    const Exact s1 = Make(OccSphereItem(c1, r1, Options()));
    const Exact s2 = Make(OccSphereItem(c2, r2, Options()));
    ZxSArray<ZxDistanceResult> results;
    ASSERT_EQ(ZxDistance::Calculate(*s1.model, *s2.model, Request(s1, s2, Road::Pointers), results), 0);
    ASSERT_EQ(results.GetCount(), 1u);
    EXPECT_NEAR(results[0].Result(), d - r1 - r2, 1e-6);
    const ZxgVector3d u = (c2 - c1) * (1.0 / d);
    EXPECT_NEAR((WitnessOf(results[0].Result2()) - (c1 + u * r1)).Length(), 0.0, 1e-4);
    EXPECT_NEAR((WitnessOf(results[0].Result1()) - (c2 - u * r2)).Length(), 0.0, 1e-4);
  }
  // A box [0, 2]^3 and an upright cylinder of radius 1 whose axis passes through (5, 1): the gap
  // 5 - 1 - 2 = 2 between the box's face x = 2 and the cylinder's side, placed far away.
  {
    ZxPtr<ZxCartesianTransformation3d> placement = ZxTestPlacement({0, 0, 1}, 0.4, {300, 400, -50});
    const Exact box = Make(OccBoxItem({0, 0, 0}, {2, 2, 2}, Options(placement.Get())));
    ZxgAxis2Placement axis;
    axis.location = ZxgVector3d(5, 1, 0);
    const Exact cylinder = Make(OccCylinderItem(axis, 1.0, 2.0, Options(placement.Get())));
    for (Road road : {Road::Pointers, Road::Arrays})
    {
      ZxSArray<ZxDistanceResult> results;
      ASSERT_EQ(ZxDistance::Calculate(*cylinder.model, *box.model, Request(cylinder, box, road), results), 0);
      ASSERT_EQ(results.GetCount(), 1u);
      EXPECT_NEAR(results[0].Result(), 2.0, 1e-6);
      // Result1 on the box (the request's second item), on its face x = 2.
      const ZxgVector3d origin = Placed(placement.Get(), {0, 0, 0});
      const ZxgVector3d normal = Placed(placement.Get(), {1, 0, 0}) - origin;
      EXPECT_NEAR((WitnessOf(results[0].Result1()) - origin).Dot(normal), 2.0, 1e-6);
      EXPECT_NEAR((WitnessOf(results[0].Result2()) - origin).Dot(normal), 4.0, 1e-6);
    }
  }
}

TEST(ZxDistanceModels, ANamedFaceAnswersThatFacesDistance)
{
  // A [0, 1]^3, B [1.5, 2.5] x [0, 1] x [0, 1]: B's far face x = 2.5 lies 1.5 from A.
  const Exact a = Make(OccBoxItem({0, 0, 0}, {1, 1, 1}, Options()));
  const Exact b = Make(OccBoxItem({1.5, 0, 0}, {2.5, 1, 1}, Options()));
  const int far = FaceAtX(*b.array, 2.5);
  const int near = FaceAtX(*b.array, 1.5);
  ASSERT_GE(far, 0);
  ASSERT_GE(near, 0);
  ASSERT_NE(far, 0) << "a face other than face 0 shows that the face given is measured";
  for (Road road : {Road::Pointers, Road::Arrays})
  {
    ZxDistanceParameters parameters = Request(a, b, road);
    parameters.SetFaceIndex2(far);
    ZxSArray<ZxDistanceResult> results;
    ASSERT_EQ(ZxDistance::Calculate(*a.model, *b.model, parameters, results), 0);
    ASSERT_EQ(results.GetCount(), 1u);
    EXPECT_NEAR(results[0].Result(), 1.5, 1e-7);
    EXPECT_NEAR(WitnessOf(results[0].Result1()).x, 2.5, 1e-7);
  }
}

TEST(ZxDistanceModels, PrecisionZeroAnswersTheTessellationDistance)
{
  // Two spheres tessellated coarsely: the tessellation answer lies above the exact one by at most
  // the two chord heights and is not refined.
  ZxOccItemOptions coarse;
  coarse.chordHeight = 0.05;
  const Exact s1 = Make(OccSphereItem({0, 0, 0}, 1.0, coarse));
  const Exact s2 = Make(OccSphereItem({3, 0, 0}, 1.0, coarse));
  ZxDistanceParameters parameters = Request(s1, s2, Road::Pointers);
  parameters.SetPrecisonType(0);
  ZxSArray<ZxDistanceResult> results;
  ASSERT_EQ(ZxDistance::Calculate(*s1.model, *s2.model, parameters, results), 0);
  ASSERT_EQ(results.GetCount(), 1u);
  const double graphic = results[0].Result();
  EXPECT_GT(graphic, 1.0 + 1e-6);
  EXPECT_LE(graphic, 1.0 + 0.1 + 1e-6);
  EXPECT_NEAR((WitnessOf(results[0].Result1()) - WitnessOf(results[0].Result2())).Length(), graphic, 1e-6);
  parameters.SetPrecisonType(1);
  ASSERT_EQ(ZxDistance::Calculate(*s1.model, *s2.model, parameters, results), 0);
  ASSERT_EQ(results.GetCount(), 1u);
  EXPECT_NEAR(results[0].Result(), 1.0, 1e-6);
}

TEST(ZxDistanceModels, TheTessellationsMustComeInOneForm)
{
  const Exact a = Make(OccBoxItem({0, 0, 0}, {1, 1, 1}, Options()));
  const Exact b = Make(OccBoxItem({2, 0, 0}, {3, 1, 1}, Options()));
  ZxSArray<ZxDistanceResult> results;
  // One array and one pointer leave no search to run: refused, not an empty success.
  ZxDistanceParameters mixed(1e-7);
  mixed.SetTessArg1(a.array.Get());
  mixed.SetAnyTessArg2(b.pointer.Get());
  EXPECT_EQ(ZxDistance::Calculate(*a.model, *b.model, mixed, results), -1);
  EXPECT_EQ(results.GetCount(), 0u);
  ZxDistanceParameters none(1e-7);
  EXPECT_EQ(ZxDistance::Calculate(*a.model, *b.model, none, results), -1);
  // A poly-B-rep pair needs both pointers.
  ZxPtr<ZxPolyBrepModel> mesh = ZxTestMakePolyBrepItem(ZxTestBoxMesh({0, 0, 5}, {1, 1, 6}));
  ZxDistanceParameters half(1e-7);
  half.SetAnyTessArg1(a.pointer.Get());
  EXPECT_EQ(ZxDistance::Calculate(*a.model, *mesh, half, results), -1);
}

TEST(ZxDistanceModels, ClearanceLimitMarksAViolationAndHoldsOtherwise)
{
  // A mesh box and an exact box 4 apart, and a mesh pair 4 apart: a limit of 10 is not
  // respected (marked); a limit of 3 holds (status 0, no result).
  const ZxTestMesh boxMesh = ZxTestBoxMesh({0, 0, 0}, {1, 1, 1});
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> tessA = ZxTestMakeStoredTessData(boxMesh);
  ZxPtr<ZxPolyBrepModel> meshA = ZxTestMakePolyBrepItem(boxMesh);
  ZxPtr<ZxAnyTessDataPointer> pointerA = ZxTestPointer(tessA.Get());
  const ZxTestMesh farMesh = ZxTestBoxMesh({5, 0, 0}, {6, 1, 1});
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> tessB = ZxTestMakeStoredTessData(farMesh);
  ZxPtr<ZxPolyBrepModel> meshB = ZxTestMakePolyBrepItem(farMesh);
  ZxPtr<ZxAnyTessDataPointer> pointerB = ZxTestPointer(tessB.Get());
  const Exact exactA = Make(OccBoxItem({0, 0, 0}, {1, 1, 1}, Options()));
  const Exact exactB = Make(OccBoxItem({5, 0, 0}, {6, 1, 1}, Options()));

  struct Pair
  {
    const char* name;
    const ZxRepresentationItem* first;
    const ZxRepresentationItem* second;
    const ZxAnyTessDataPointer* tess1;
    const ZxAnyTessDataPointer* tess2;
  };
  const std::vector<Pair> pairs = {
    {"mesh/mesh", meshA.Get(), meshB.Get(), pointerA.Get(), pointerB.Get()},
    {"mesh/exact", meshA.Get(), exactB.model.Get(), pointerA.Get(), exactB.pointer.Get()},
    {"exact/mesh", exactB.model.Get(), meshA.Get(), exactB.pointer.Get(), pointerA.Get()},
    {"exact/exact", exactA.model.Get(), exactB.model.Get(), exactA.pointer.Get(), exactB.pointer.Get()},
  };
  for (const Pair& pair : pairs)
  {
    SCOPED_TRACE(pair.name);
    ZxDistanceParameters parameters(1e-7);
    parameters.SetAnyTessArg1(pair.tess1);
    parameters.SetAnyTessArg2(pair.tess2);
    ZxSArray<ZxDistanceResult> results;
    parameters.SetCheckClearanceLimit(10.0);
    ASSERT_EQ(ZxDistance::Calculate(*pair.first, *pair.second, parameters, results), 0);
    ASSERT_EQ(results.GetCount(), 1u);
    EXPECT_NEAR(results[0].Result(), 4.0, 1e-6);
    EXPECT_FALSE(results[0].IsClearanceRespected());
    parameters.SetCheckClearanceLimit(3.0);
    EXPECT_EQ(ZxDistance::Calculate(*pair.first, *pair.second, parameters, results), 0);
    EXPECT_EQ(results.GetCount(), 0u) << "nothing within the limit: the clearance holds";
    // Without a limit nothing is marked.
    ZxDistanceParameters plain(1e-7);
    plain.SetAnyTessArg1(pair.tess1);
    plain.SetAnyTessArg2(pair.tess2);
    ASSERT_EQ(ZxDistance::Calculate(*pair.first, *pair.second, plain, results), 0);
    ASSERT_EQ(results.GetCount(), 1u);
    EXPECT_TRUE(results[0].IsClearanceRespected());
  }
}

TEST(ZxDistanceModels, MeshPairsAnswerTheirTessellationDistanceInBothOrders)
{
  // A mesh box [0, 1]^3 and a mesh sphere of radius 1 centred at (3, 0.5, 0.5), placed far away:
  // the precision type does not matter; Result1 on the request's second item.
  ZxPtr<ZxCartesianTransformation3d> placement = ZxTestPlacement({1, 1, 0}, 0.25, {-700, 80, 900});
  const ZxTestMesh boxMesh = ZxTestBoxMesh({0, 0, 0}, {1, 1, 1});
  const ZxTestMesh sphereMesh = ZxTestUvSphereMesh({3, 0.5, 0.5}, 1.0, 48, 24);
  ZxPtr<ZxPolyBrepModel> box = ZxTestMakePolyBrepItem(boxMesh, placement.Get());
  ZxPtr<ZxPolyBrepModel> sphere = ZxTestMakePolyBrepItem(sphereMesh, placement.Get());
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> boxTess = ZxTestMakeStoredTessData(boxMesh);
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> sphereTess = ZxTestMakeStoredTessData(sphereMesh);
  ZxPtr<ZxAnyTessDataPointer> boxPointer = ZxTestPointer(boxTess.Get());
  ZxPtr<ZxAnyTessDataPointer> spherePointer = ZxTestPointer(sphereTess.Get());
  // The sphere mesh's nearest point to the box: its vertex at (2, 0.5, 0.5), 1 from the face.
  double answers[2] = {0, 0};
  for (int precision : {0, 1})
  {
    for (bool reversed : {false, true})
    {
      ZxDistanceParameters parameters(1e-7);
      parameters.SetPrecisonType(precision);
      parameters.SetAnyTessArg1(reversed ? spherePointer.Get() : boxPointer.Get());
      parameters.SetAnyTessArg2(reversed ? boxPointer.Get() : spherePointer.Get());
      ZxSArray<ZxDistanceResult> results;
      ASSERT_EQ(ZxDistance::Calculate(reversed ? *sphere : *box, reversed ? *box : *sphere, parameters, results), 0);
      ASSERT_EQ(results.GetCount(), 1u);
      EXPECT_NEAR(results[0].Result(), 1.0, 1e-5);
      answers[precision] = results[0].Result();
      const ZxgVector3d onSphere = WitnessOf(reversed ? results[0].Result2() : results[0].Result1());
      const ZxgVector3d onBox = WitnessOf(reversed ? results[0].Result1() : results[0].Result2());
      EXPECT_NEAR((onSphere - Placed(placement.Get(), {2, 0.5, 0.5})).Length(), 0.0, 1e-4);
      EXPECT_NEAR((onBox - Placed(placement.Get(), {1, 0.5, 0.5})).Length(), 0.0, 1e-4);
    }
  }
  EXPECT_EQ(answers[0], answers[1]);
}

TEST(ZxDistanceModels, TheSmallestScaleBelowOneSetsTheDegenerateThreshold)
{
  // A sliver triangle under a placement of scale 0.5: its squared normal length 7.5e-13 lies below
  // 1e-12 but above the threshold scaled by 0.5. The other mesh is placed with scale 2, which must
  // not raise the threshold: the sliver is measured, 1 below the other triangle.
  const double h = std::sqrt(1.2e-11);
  ZxTestMesh sliver;
  sliver.points = {{0, 0, 0}, {1, 0, 0}, {0.5, h, 0}};
  sliver.triangles = {{0, 1, 2}};
  sliver.faces = {0};
  ZxTestMesh roof;
  roof.points = {{-1, -1, 0.5}, {1, -1, 0.5}, {0, 1, 0.5}};
  roof.triangles = {{0, 1, 2}};
  roof.faces = {0};
  ZxPtr<ZxCartesianTransformation3d> half = ZxTestPlacement({0, 0, 1}, 0.0, {0, 0, 0}, 0.5);
  ZxPtr<ZxCartesianTransformation3d> twice = ZxTestPlacement({0, 0, 1}, 0.0, {0, 0, 0}, 2.0);
  ZxPtr<ZxPolyBrepModel> a = ZxTestMakePolyBrepItem(sliver, half.Get());
  ZxPtr<ZxPolyBrepModel> b = ZxTestMakePolyBrepItem(roof, twice.Get());
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> ta = ZxTestMakeStoredTessData(sliver), tb = ZxTestMakeStoredTessData(roof);
  ZxPtr<ZxAnyTessDataPointer> pa = ZxTestPointer(ta.Get()), pb = ZxTestPointer(tb.Get());
  for (bool reversed : {false, true})
  {
    ZxDistanceParameters parameters(1e-7);
    parameters.SetAnyTessArg1(reversed ? pb.Get() : pa.Get());
    parameters.SetAnyTessArg2(reversed ? pa.Get() : pb.Get());
    ZxSArray<ZxDistanceResult> results;
    ASSERT_EQ(ZxDistance::Calculate(reversed ? *b : *a, reversed ? *a : *b, parameters, results), 0);
    ASSERT_EQ(results.GetCount(), 1u);
    EXPECT_NEAR(results[0].Result(), 1.0, 1e-9);
  }
}
