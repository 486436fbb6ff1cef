// Curves measured against exact B-rep models (both roads: box-selected faces over a tessellation
// array, and the graphic search over a tessellation pointer) and against poly-B-rep models.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <zx/curves/ZxgCompositeCurve.h>
#include <zx/tess/ZxGraphicParameters.h>
#include <zx/tess/ZxStoredWTessData.h>

#include "distance/ZxDistance.h"
#include "distance/ZxDistanceCurveModel.h"
#include "distance/ZxDistanceProgress.h"
#include "ZxDistanceTestItems.h"
#include "ZxOccTestModels.h"
#include "ZxTestMemory.h"
#include "ZxTestMeshes.h"

using namespace zxtest;

namespace
{
// A model with both forms of its tessellation.
struct Model
{
  explicit Model(ZxPtr<ZxBrepModel> item) : model(std::move(item))
  {
    ZxGraphicParameters parameters;
    parameters.chordHeight = 0.01;
    EXPECT_EQ(model->Tessellate(parameters), 0);
    array = parameters.output;
    pointer = ZxTestPointer(model->GetTessellation().Get());
  }
  ZxPtr<ZxBrepModel> model;
  ZxPtr<ZxArrayOfTessData> array;
  ZxPtr<ZxAnyTessDataPointer> pointer;
};

ZxOccItemOptions Tessellated(ZxTransformation3d* placement = nullptr)
{
  ZxOccItemOptions options;
  options.chordHeight = 0.01;
  options.placement = placement;
  return options;
}

ZxPtr<ZxStoredWTessData> Polyline(const ZxCurve& item)
{
  return ZxPtr<ZxStoredWTessData>(ZxStoredWTessData::TessellateCurve(*item.GetGeometry(), &item.GetInterval(), 0.001, 0.0));
}

// Both roads of one request: the parameters for the box road and for the graphic road.
struct Roads
{
  Roads(const Model& m, const ZxAnyTessData* curveTessellation)
  {
    box.SetTessArg2(m.array.Get());
    graphic.SetAnyTessArg2(m.pointer.Get());
    graphic.SetCurveTessArg1(curveTessellation);
  }
  ZxDistanceParameters box{1e-6};
  ZxDistanceParameters graphic{1e-6};
};

} // namespace

TEST(ZxDistanceCurveBrep, ClosedFormsOnBothRoads)
{
  const ZxTestMemoryBalance balance;
  {
    struct Case
    {
      const char* name;
      ZxPtr<ZxBrepModel> model;
      ZxPtr<ZxCurve> curve;
      double expected;
    };
    const double h = 0.75;
    ZxgAxis2Placement axis;
    Case cases[] = {
      {"line above a box face", OccBoxItem({0, 0, 0}, {2, 2, 2}, Tessellated()),
       MakeSegment(ZxgVector3d(0.5, 1, 2 + h), ZxgVector3d(1.5, 1.2, 2 + h)), h},
      {"circle coaxial with a cylinder", OccCylinderItem(axis, 3.0, 4.0, Tessellated()),
       MakeCircle(ZxgVector3d(0, 0, 2), ZxgVector3d(0, 0, 1), 1.0), 2.0},
      {"line through a box", OccBoxItem({0, 0, 0}, {2, 2, 2}, Tessellated()),
       MakeSegment(ZxgVector3d(-1, 1, 1), ZxgVector3d(3, 1.5, 1)), 0.0},
      {"line beside a placed cylinder", OccCylinderItem(axis, 1.0, 5.0, Tessellated(Translation(100, 0, 0))),
       MakeSegment(ZxgVector3d(104, -3, 1), ZxgVector3d(104, 3, 4)), 3.0},
    };
    for (Case& c : cases)
    {
      SCOPED_TRACE(c.name);
      ASSERT_FALSE(c.model.IsNull());
      const Model m(c.model);
      const ZxPtr<ZxStoredWTessData> polyline = Polyline(*c.curve);
      Roads roads(m, polyline.Get());
      ZxSArray<ZxDistanceResult> box, graphic;
      ASSERT_EQ(ZxDistance::Calculate(*c.curve, *m.model, roads.box, box), 0);
      ASSERT_EQ(ZxDistance::Calculate(*c.curve, *m.model, roads.graphic, graphic), 0);
      ASSERT_EQ(box.GetCount(), 1u);
      ASSERT_EQ(graphic.GetCount(), 1u);
      EXPECT_NEAR(box[0].Result(), c.expected, 1e-6);
      EXPECT_NEAR(graphic[0].Result(), c.expected, 1e-6);
      if (c.expected > 0.0)
      {
        // Both roads find the same witnesses (unique for the box face), Result1 on the curve.
        const ZxgVector3d w1 = WitnessOf(box[0].Result1()), w2 = WitnessOf(box[0].Result2());
        EXPECT_NEAR((w1 - w2).Length(), c.expected, 1e-6);
        EXPECT_NEAR((WitnessOf(graphic[0].Result1()) - WitnessOf(graphic[0].Result2())).Length(), c.expected, 1e-6);
        if (std::string(c.name) == "line above a box face")
        {
          ExpectNear(WitnessOf(graphic[0].Result1()), w1, 1e-6);
          ExpectNear(WitnessOf(graphic[0].Result2()), w2, 1e-6);
          EXPECT_NEAR(w1.z, 2 + h, 1e-9);
          EXPECT_NEAR(w2.z, 2, 1e-9);
        }
      }
      // The model first: Result1 on the model.
      ZxDistanceParameters reversed;
      reversed.SetTessArg1(m.array.Get());
      ZxSArray<ZxDistanceResult> swapped;
      ASSERT_EQ(ZxDistance::Calculate(*m.model, *c.curve, reversed, swapped), 0);
      ASSERT_EQ(swapped.GetCount(), 1u);
      EXPECT_NEAR(swapped[0].Result(), c.expected, 1e-6);
      ExpectNear(WitnessOf(swapped[0].Result1()), WitnessOf(box[0].Result2()), 1e-6);
      // The tessellation alone: the graphic road's polyline and triangle distance.
      roads.graphic.SetPrecisonType(0);
      ASSERT_EQ(ZxDistance::Calculate(*c.curve, *m.model, roads.graphic, graphic), 0);
      EXPECT_NEAR(graphic[0].Result(), c.expected, 0.02);
    }
  }
  EXPECT_EQ(balance.ObjectsLeft(), 0);
}

TEST(ZxDistanceCurveBrep, MissingInputsAndInterrupts)
{
  const Model m(OccBoxItem({0, 0, 0}, {1, 1, 1}, Tessellated()));
  auto line = MakeSegment(ZxgVector3d(0, 0, 3), ZxgVector3d(1, 0, 3));
  ZxSArray<ZxDistanceResult> results;
  // No tessellation of the model; a graphic road without the curve's polyline.
  EXPECT_EQ(ZxDistance::Calculate(*line, *m.model, ZxDistanceParameters(), results), -1);
  ZxDistanceParameters noPolyline;
  noPolyline.SetAnyTessArg2(m.pointer.Get());
  EXPECT_EQ(ZxDistance::Calculate(*line, *m.model, noPolyline, results), -1);
  // A model without body.
  ZxPtr<ZxBrepModel> empty(new ZxBrepModel());
  ZxDistanceParameters withArray;
  withArray.SetTessArg2(m.array.Get());
  EXPECT_EQ(ZxDistance::Calculate(*line, *empty, withArray, results), -1);

  // An interrupt: -1 on both roads, the box road after one progress-end call.
  static int interrupt = 0;
  static int ends = 0;
  S_io_and_progress block = ZxMakeDefaultIoAndProgress();
  block.InterruptFlag = &interrupt;
  block.ProgressEnd = []() { ++ends; };
  DistanceSetIoAndProgress(block, nullptr);
  interrupt = 1;
  EXPECT_EQ(ZxDistance::Calculate(*line, *m.model, withArray, results), -1);
  EXPECT_EQ(ends, 1);
  const ZxPtr<ZxStoredWTessData> polyline = Polyline(*line);
  ZxDistanceParameters graphic;
  graphic.SetAnyTessArg2(m.pointer.Get());
  graphic.SetCurveTessArg1(polyline.Get());
  EXPECT_EQ(ZxDistance::Calculate(*line, *m.model, graphic, results), -1);
  interrupt = 0;
  EXPECT_EQ(ZxDistance::Calculate(*line, *m.model, graphic, results), 0);
  EXPECT_NEAR(results[0].Result(), 2.0, 1e-6);
}

TEST(ZxDistanceCurvePolyBrep, CurveNearAMeshSphere)
{
  const ZxTestMemoryBalance balance;
  {
    // A UV sphere mesh of radius 2: its triangles lie inside the sphere, within the chord error.
    const double r = 2.0, h = 0.5;
    const ZxTestMesh mesh = ZxTestUvSphereMesh(ZxgVector3d(0, 0, 0), r, 24, 12);
    ZxPtr<ZxPolyBrepModel> sphere = ZxTestMakePolyBrepItem(mesh);
    ZxPtr<ZxStoredArrayOfSolidFaceTessData> tess = ZxTestMakeStoredTessData(mesh);
    ZxPtr<ZxAnyTessDataPointer> pointer = ZxTestPointer(tess.Get());
    auto line = MakeSegment(ZxgVector3d(-5, 0.3, r + h), ZxgVector3d(5, 0.3, r + h));
    const ZxPtr<ZxStoredWTessData> polyline = Polyline(*line);
    ZxDistanceParameters parameters(1e-6);
    parameters.SetAnyTessArg2(pointer.Get());
    parameters.SetCurveTessArg1(polyline.Get());
    ZxSArray<ZxDistanceResult> results;
    ASSERT_EQ(ZxDistance::Calculate(*line, *sphere, parameters, results), 0);
    ASSERT_EQ(results.GetCount(), 1u);
    const double exactSphere = std::hypot(0.3, r + h) - r;
    const double chord = r * (1.0 - std::cos(3.14159265358979323846 / 12));
    EXPECT_GE(results[0].Result(), exactSphere - 1e-9);
    EXPECT_LE(results[0].Result(), exactSphere + chord);
    const ZxgVector3d onCurve = WitnessOf(results[0].Result1());
    EXPECT_NEAR(onCurve.z, r + h, 1e-9);
    // Precision 0: the polyline against the triangles, which the exact answer cannot exceed.
    parameters.SetPrecisonType(0);
    ZxSArray<ZxDistanceResult> tessellated;
    ASSERT_EQ(ZxDistance::Calculate(*line, *sphere, parameters, tessellated), 0);
    EXPECT_LE(results[0].Result(), tessellated[0].Result() + 1e-6);
    EXPECT_NEAR(results[0].Result(), tessellated[0].Result(), 1e-3);
    // The model first: Result1 on the mesh.
    parameters.SetPrecisonType(1);
    ZxDistanceParameters reversed(1e-6);
    reversed.SetAnyTessArg1(pointer.Get());
    reversed.SetCurveTessArg2(polyline.Get());
    ASSERT_EQ(ZxDistance::Calculate(*sphere, *line, reversed, tessellated), 0);
    ASSERT_EQ(tessellated.GetCount(), 1u);
    EXPECT_NEAR(tessellated[0].Result(), results[0].Result(), 1e-9);
    ExpectNear(WitnessOf(tessellated[0].Result1()), WitnessOf(results[0].Result2()), 1e-9);
    // No polyline: -1.
    ZxDistanceParameters noPolyline;
    noPolyline.SetAnyTessArg2(pointer.Get());
    EXPECT_EQ(ZxDistance::Calculate(*line, *sphere, noPolyline, tessellated), -1);
  }
  EXPECT_EQ(balance.ObjectsLeft(), 0);
}

TEST(ZxDistanceCompositeCurveBrep, PathNearABoxAnswersItsNearestSegment)
{
  const Model m(OccBoxItem({0, 0, 0}, {2, 2, 2}, Tessellated()));
  // An L whose second leg runs 0.4 above the top face; its first leg stands 3 away.
  auto path = MakePath({ZxgVector3d(-3, 1, 0), ZxgVector3d(-3, 1, 2.4), ZxgVector3d(1, 1, 2.4)});
  ZxDistanceParameters parameters(1e-6);
  parameters.SetTessArg2(m.array.Get());
  ZxSArray<ZxDistanceResult> results;
  ASSERT_EQ(ZxDistance::Calculate(*path, *m.model, parameters, results), 0);
  ASSERT_EQ(results.GetCount(), 1u);
  EXPECT_NEAR(results[0].Result(), 0.4, 1e-6);
  EXPECT_NEAR(WitnessOf(results[0].Result1()).z, 2.4, 1e-9);
  EXPECT_NEAR(WitnessOf(results[0].Result2()).z, 2.0, 1e-9);
  // The model first.
  ZxDistanceParameters reversed(1e-6);
  reversed.SetTessArg1(m.array.Get());
  ASSERT_EQ(ZxDistance::Calculate(*m.model, *path, reversed, results), 0);
  ASSERT_EQ(results.GetCount(), 1u);
  EXPECT_NEAR(WitnessOf(results[0].Result1()).z, 2.0, 1e-9);
}

#include "ZxFakeBrep.h"

namespace
{
// Face tessellations for a scripted model: face i a triangle whose nearest corner lies 1 + i
// below the curve box, so the box road ranks the faces in index order.
ZxPtr<ZxArrayOfTessData> RankedFaces(int count)
{
  ZxPtr<ZxPoolOfPoints> pool = new ZxPoolOfPoints;
  ZxPtr<ZxArrayOfTessData> array = new ZxArrayOfTessData;
  array->SetHandle(pool.Get());
  for (int i = 0; i < count; ++i)
  {
    ZxPtr<ZxSolidFaceTessData> face = new ZxSolidFaceTessData(pool.Get());
    ZxTriangle triangle;
    const double z = -1.0 - i;
    const double corners[3][3] = {{0, 0, z}, {1, 0, z - 0.5}, {0, 1, z - 0.5}};
    for (int k = 0; k < 3; ++k)
    {
      triangle.corners[k].point = pool->GetCoordinates().GetCount();
      pool->AddPoint(float(corners[k][0]), float(corners[k][1]), float(corners[k][2]));
    }
    face->triangles.Add(triangle);
    array->elements.Add(ZxPtr<ZxTessData>(face));
  }
  return array;
}

ZxFakeDistanceAnswer Pair(double onFaceZ, int status = 0)
{
  ZxFakeDistanceAnswer answer;
  answer.status = status;
  answer.points = {ZxgVector3d(0, 0, onFaceZ), ZxgVector3d(0, 0, 0)};
  return answer;
}
} // namespace

TEST(ZxDistanceCurveBrep, BoxRoadWalksCandidatesInOrderUntilOneComesWithinTheTolerance)
{
  auto curve = MakeSegment(ZxgVector3d(0, 0, 0), ZxgVector3d(0.2, 0.2, 0));
  const ZxPtr<ZxArrayOfTessData> faces = RankedFaces(3);
  ZxDistanceParameters parameters(1e-6);
  parameters.SetTessArg2(faces.Get());
  ZxSArray<ZxDistanceResult> results;
  {
    // The middle candidate fails in the kernel: skipped, the others measured, the nearest wins.
    ZxPtr<ZxFakeBrepModel> model(new ZxFakeBrepModel(3));
    model->ScriptCurveDistance(0, Pair(-1.5));
    model->ScriptCurveDistance(2, Pair(-1.25));
    ASSERT_EQ(ZxDistance::Calculate(*curve, *model, parameters, results), 0);
    ASSERT_EQ(results.GetCount(), 1u);
    EXPECT_EQ(results[0].Result(), 1.25);
    EXPECT_EQ(model->curveDistanceFaces, (std::vector<int>{0, 1, 2}));
  }
  {
    // The first candidate comes within the tolerance: the walk ends there.
    ZxPtr<ZxFakeBrepModel> model(new ZxFakeBrepModel(3));
    model->ScriptCurveDistance(0, Pair(-1e-7));
    model->ScriptCurveDistance(1, Pair(-0.5));
    ASSERT_EQ(ZxDistance::Calculate(*curve, *model, parameters, results), 0);
    EXPECT_EQ(results[0].Result(), 1e-7);
    EXPECT_EQ(model->curveDistanceFaces, (std::vector<int>{0}));
  }
  {
    // Every candidate failing: -1.
    ZxPtr<ZxFakeBrepModel> model(new ZxFakeBrepModel(3));
    EXPECT_EQ(ZxDistance::Calculate(*curve, *model, parameters, results), -1);
    EXPECT_EQ(results.GetCount(), 0u);
    EXPECT_EQ(model->curveDistanceFaces.size(), 3u);
    // No body: -1 before any face is measured.
    model->SetHasBody(false);
    model->curveDistanceFaces.clear();
    EXPECT_EQ(ZxDistance::Calculate(*curve, *model, parameters, results), -1);
    EXPECT_TRUE(model->curveDistanceFaces.empty());
  }
  {
    // One face: only the first candidate is refined.
    ZxPtr<ZxFakeBrepModel> model(new ZxFakeBrepModel(1));
    const ZxPtr<ZxArrayOfTessData> one = RankedFaces(1);
    ZxDistanceParameters single(1e-6);
    single.SetTessArg2(one.Get());
    model->ScriptCurveDistance(0, Pair(-2.0));
    ASSERT_EQ(ZxDistance::Calculate(*curve, *model, single, results), 0);
    EXPECT_EQ(results[0].Result(), 2.0);
  }
}
