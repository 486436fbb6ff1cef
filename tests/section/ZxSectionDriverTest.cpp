// The section driver on scripted models: arming and statuses, the two tries of a cut, the
// placement of the plane, the joining rules, the body's transformation and the line attributes.
#include <gtest/gtest.h>

#include <cmath>

#include <zx/brep/ZxBody.h>
#include <zx/brep/ZxFaceMap.h>
#include <zx/curves/ZxgBSplineCurve.h>
#include <zx/curves/ZxgConics.h>
#include <zx/model/ZxCoordinateSystem.h>

#include "ZxFakeBrep.h"
#include "ZxSectionTestSupport.h"
#include "ZxTestMemoryFixture.h"

namespace
{
ZxFakeExactAnswer Pieces(std::vector<ZxPtr<ZxgCurve>> curves, std::vector<int> inPlaneEdges = {})
{
  ZxFakeExactAnswer answer;
  answer.curves = std::move(curves);
  answer.inPlaneEdges = std::move(inPlaneEdges);
  return answer;
}

ZxFakeExactAnswer Failure()
{
  ZxFakeExactAnswer answer;
  answer.status = -1;
  return answer;
}

// A square of side s at height 0 cut from four faces 0..3, one side each, faces k and k + 1
// adjacent (the edges between them of tolerance edgeTolerance).
ZxPtr<ZxFakeBrepModel> SquareModel(double s, double edgeTolerance, bool adjacent = true)
{
  ZxPtr<ZxFakeBrepModel> model(new ZxFakeBrepModel(4));
  const ZxgVector3d corners[4] = {{0, 0, 0}, {s, 0, 0}, {s, s, 0}, {0, s, 0}};
  for (int k = 0; k < 4; ++k)
  {
    // Alternate directions, so that joins meet starts with starts and ends with ends as well.
    const ZxgVector3d& a = corners[k];
    const ZxgVector3d& b = corners[(k + 1) % 4];
    model->ScriptPlaneCut(k, Pieces({k % 2 == 0 ? Segment(a, b) : Segment(b, a)}));
    if (adjacent)
      model->AddSharedEdge(k, (k + 1) % 4, edgeTolerance);
  }
  return model;
}

int ComputeAll(ZxSection& section, ZxBrepModel& model, ZxSArray<ZxPtr<ZxCurve>>& curves,
               const ZxTransformation3d* mapPlacement = nullptr)
{
  ZxPtr<ZxFaceMap> map(new ZxFaceMap(&model, mapPlacement, 1e-6, nullptr));
  ZxTArray<int> faces = AllFaces(model.GetFaceCount());
  section.SetFacesToCut(faces);
  return section.Compute(map, curves);
}

class ZxSectionDriver : public ZxTestMemoryFixture
{
};
} // namespace

TEST_F(ZxSectionDriver, ArmingAndStatuses)
{
  ZxPtr<ZxFakeBrepModel> model = SquareModel(1.0, 1e-7);
  ZxPtr<ZxFaceMap> map(new ZxFaceMap(model.Get(), nullptr, 1e-6, nullptr));
  ZxSArray<ZxPtr<ZxCurve>> curves;
  curves.Add(ZxPtr<ZxCurve>(new ZxCurve(nullptr, nullptr)));

  // A fresh object: nothing armed, the caller's array untouched.
  ZxSection section;
  EXPECT_EQ(section.Compute(map, curves), -50);
  ASSERT_EQ(curves.GetCount(), 1u);
  EXPECT_EQ(model->planeLog.size(), 0u);

  // A plane alone: nothing to cut.
  section.SetPlane({0, 0, 0}, {0, 0, 1});
  EXPECT_EQ(section.Compute(map, curves), 0);
  EXPECT_EQ(curves.GetCount(), 0u);

  // Plane and faces, computed twice: the face list is consumed by the first computation.
  EXPECT_EQ(ComputeAll(section, *model, curves), 0);
  EXPECT_EQ(curves.GetCount(), 1u);
  EXPECT_EQ(section.Compute(map, curves), 0);
  EXPECT_EQ(curves.GetCount(), 0u);
  EXPECT_EQ(model->planeLog.size(), 4u);

  // Faces without a plane cut the zero plane; each cut fails in the kernel: -2, no crash.
  ZxPtr<ZxFakeBrepModel> zero(new ZxFakeBrepModel(2));
  zero->ScriptPlaneCut(0, Failure());
  zero->ScriptPlaneCut(1, Failure());
  ZxSection unplaned;
  EXPECT_EQ(ComputeAll(unplaned, *zero, curves), -2);
  EXPECT_EQ(curves.GetCount(), 0u);
  ASSERT_EQ(zero->planeLog.size(), 4u);
  EXPECT_EQ(zero->planeLog[0].normal.Length(), 0.0);
  // With its faces consumed and no plane, the next computation is not armed.
  EXPECT_EQ(unplaned.Compute(map, curves), -50);

  // A null face map is a programming error.
  ZxPtr<ZxFaceMap> none;
  EXPECT_THROW(section.Compute(none, curves), ZxStrongAssertFailed);
}

TEST_F(ZxSectionDriver, EachFaceIsCutOnceOrTwiceAndFailuresAreCounted)
{
  const ZxPtr<ZxgCurve> piece = Segment({0, 0, 0}, {1, 0, 0});
  const ZxFakeExactAnswer miss;
  struct Case
  {
    const char* name;
    std::vector<ZxFakeExactAnswer> tries;
    int status;
    std::uint32_t curves;
    std::vector<double> factors;
  } cases[] = {
      {"a piece at once", {Pieces({piece})}, 0, 1, {1.0}},
      {"a clean miss twice", {miss, miss}, 0, 0, {1.0, 10.0}},
      {"a failure, then a piece", {Failure(), Pieces({piece})}, 0, 1, {1.0, 10.0}},
      {"a miss, then a piece", {miss, Pieces({piece})}, 0, 1, {1.0, 10.0}},
      {"a clean miss, then a failure", {miss, Failure()}, -2, 0, {1.0, 10.0}},
      {"two failures", {Failure(), Failure()}, -2, 0, {1.0, 10.0}},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    ZxPtr<ZxFakeBrepModel> model(new ZxFakeBrepModel(1));
    for (const ZxFakeExactAnswer& answer : c.tries)
      model->ScriptPlaneCut(0, answer);
    ZxSection section;
    section.SetPlane({0, 0, 0}, {0, 0, 1});
    ZxSArray<ZxPtr<ZxCurve>> curves;
    EXPECT_EQ(ComputeAll(section, *model, curves), c.status);
    EXPECT_EQ(curves.GetCount(), c.curves);
    EXPECT_EQ(model->planeCutFactors, c.factors);
    for (const ZxFakePlaneCall& call : model->planeLog)
    {
      EXPECT_EQ(call.angularTolerance, 0.17453292519943295);
      EXPECT_TRUE(call.shared);
    }
  }

  // One face of three failing, in the face map or in the kernel: -2 with the others' curves.
  for (bool inMap : {true, false})
  {
    ZxPtr<ZxFakeBrepModel> model(new ZxFakeBrepModel(3));
    model->ScriptPlaneCut(0, Pieces({Segment({0, 0, 0}, {1, 0, 0})}));
    model->ScriptPlaneCut(1, Failure());
    model->ScriptPlaneCut(2, Pieces({Segment({5, 0, 0}, {6, 0, 0})}));
    if (inMap)
      model->FailFace(1);
    ZxSection section;
    section.SetPlane({0, 0, 0}, {0, 0, 1});
    ZxSArray<ZxPtr<ZxCurve>> curves;
    EXPECT_EQ(ComputeAll(section, *model, curves), -2);
    ASSERT_EQ(curves.GetCount(), 2u);
    EXPECT_NEAR(TotalLength(curves), 2.0, 1e-15);
  }
}

TEST_F(ZxSectionDriver, AnEdgeInThePlaneIsHandedOutOnce)
{
  // Faces 0 and 1 share edge 7, which lies in the plane: both give it, it is kept once.
  ZxPtr<ZxFakeBrepModel> model(new ZxFakeBrepModel(3));
  const ZxPtr<ZxgCurve> shared = Segment({0, 0, 0}, {2, 0, 0});
  model->ScriptPlaneCut(0, Pieces({Segment({0, 0, 0}, {2, 0, 0}), Segment({2, 0, 0}, {2, 1, 0})}, {7, -1}));
  model->ScriptPlaneCut(1, Pieces({Segment({2, 0, 0}, {0, 0, 0})}, {7}));
  model->ScriptPlaneCut(2, Pieces({Segment({2, 1, 0}, {0, 0, 0})}));
  ZxSection section;
  section.SetPlane({0, 0, 0}, {0, 0, 1});
  ZxSArray<ZxPtr<ZxCurve>> curves;
  ASSERT_EQ(ComputeAll(section, *model, curves), 0);
  ASSERT_EQ(curves.GetCount(), 1u);
  EXPECT_TRUE(IsClosedCurve(*curves[0], 1e-9));
  EXPECT_NEAR(TotalLength(curves), 3.0 + std::sqrt(5.0), 1e-12);
}

TEST_F(ZxSectionDriver, PiecesOfAdjacentFacesJoinIntoOneClosedComposite)
{
  for (double s : {1.0, 1e-4, 2500.0})
  {
    SCOPED_TRACE(s);
    ZxPtr<ZxFakeBrepModel> model = SquareModel(s, 1e-7);
    ZxSection section;
    section.SetPlane({0, 0, 0}, {0, 0, 1});
    ZxSArray<ZxPtr<ZxCurve>> curves;
    ASSERT_EQ(ComputeAll(section, *model, curves), 0);
    ASSERT_EQ(curves.GetCount(), 1u);
    const ZxgCurve* g = curves[0]->GetGeometry();
    ASSERT_TRUE(g->IsKindOf(ZxTypeId_CompositeCurve));
    EXPECT_TRUE(static_cast<const ZxgCompositeCurve*>(g)->GetClosedFlag());
    EXPECT_NEAR(g->ComputeLength(), 4.0 * s, 1e-12 * s);
    // The composite runs continuously: consecutive samples never jump by more than a side.
    const std::vector<ZxgVector3d> points = SamplePoints(*curves[0], 64);
    for (std::size_t i = 1; i < points.size(); ++i)
      EXPECT_LE((points[i] - points[i - 1]).Length(), 4.0 * s / 64.0 * (1.0 + 1e-9));
  }
}

TEST_F(ZxSectionDriver, TheJoiningRadiusAcrossFacesAndByEnds)
{
  // Two pieces on faces 0 and 1 whose ends are gap apart; b = 1e-7.
  struct Case
  {
    const char* name;
    double edgeTolerance;
    double scale;
    double gap;
    bool adjacent;
    std::uint32_t curves;
  } cases[] = {
      {"within 100 t across an edge", 1e-7, 1.0, 5e-6, true, 1},
      {"beyond 100 t across an edge", 1e-7, 1.0, 2e-5, true, 2},
      {"within 100 t, faces not adjacent, beyond b", 1e-7, 1.0, 5e-6, false, 2},
      {"faces not adjacent, within b", 1e-7, 1.0, 0.5e-7, false, 1},
      {"a coarse edge: radius 1.0 reached", 0.05, 1.0, 0.9, true, 1},
      {"a coarse edge: radius 1.0 not exceeded", 0.05, 1.0, 1.1, true, 2},
      {"a tolerance above 10000 b is divided by 80", 0.002, 1.0, 0.9, true, 2},
      {"the model's scale multiplies the edge tolerance", 0.002, 10.0, 0.9, true, 1},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    ZxPtr<ZxFakeBrepModel> model(new ZxFakeBrepModel(2));
    model->SetScaleFactor(c.scale);
    model->ScriptPlaneCut(0, Pieces({Segment({-3, 0, 0}, {0, 0, 0})}));
    model->ScriptPlaneCut(1, Pieces({Segment({c.gap, 0, 0}, {3, 1, 0})}));
    if (c.adjacent)
      model->AddSharedEdge(0, 1, c.edgeTolerance);
    ZxSection section;
    section.SetPlane({0, 0, 0}, {0, 0, 1});
    ZxSArray<ZxPtr<ZxCurve>> curves;
    ASSERT_EQ(ComputeAll(section, *model, curves), 0);
    EXPECT_EQ(curves.GetCount(), c.curves);
  }
}

TEST_F(ZxSectionDriver, AClosedCurveJoinsNothingMore)
{
  // Face 0: a full circle; face 1: a segment from where the circle starts and ends, and a segment
  // from the point where the four arcs of faces 2 and 3 (adjacent) close their loop. The closed
  // curves stay alone.
  ZxPtr<ZxFakeBrepModel> model(new ZxFakeBrepModel(4));
  ZxPtr<ZxgCircle> circle;
  ASSERT_EQ(ZxgCircle::Create(ZxgAxis2Placement(), 1.0, circle), 0);
  model->ScriptPlaneCut(0, Pieces({ZxPtr<ZxgCurve>(circle.Get())}));
  model->ScriptPlaneCut(1, Pieces({Segment({1, 0, 0}, {3, 0, 0}), Segment({10, 0, 0}, {8, 0, 0})}));
  model->ScriptPlaneCut(2, Pieces({Segment({10, 0, 0}, {11, 1, 0}), Segment({11, 1, 0}, {12, 0, 0})}));
  model->ScriptPlaneCut(3, Pieces({Segment({12, 0, 0}, {11, -1, 0}), Segment({11, -1, 0}, {10, 0, 0})}));
  model->AddSharedEdge(2, 3, 1e-7);
  ZxSection section;
  section.SetPlane({0, 0, 0}, {0, 0, 1});
  ZxSArray<ZxPtr<ZxCurve>> curves;
  ASSERT_EQ(ComputeAll(section, *model, curves), 0);
  ASSERT_EQ(curves.GetCount(), 4u);
  EXPECT_EQ(CountClosed(curves, 1e-9), 2);
  EXPECT_NEAR(TotalLength(curves), 2.0 * M_PI + 2.0 + 4.0 * std::sqrt(2.0) + 2.0, 1e-9);
}

TEST_F(ZxSectionDriver, ALonePieceIsMarkedDone)
{
  // Piece 0 has no partner within b: the by-ends phase marks it done; the other two join.
  ZxPtr<ZxFakeBrepModel> model(new ZxFakeBrepModel(3));
  model->ScriptPlaneCut(0, Pieces({Segment({-2, 0, 0}, {0, 0, 0})}));
  model->ScriptPlaneCut(1, Pieces({Segment({5, 0, 0}, {3, 0, 0})}));
  model->ScriptPlaneCut(2, Pieces({Segment({5, 0, 0}, {7, 0, 0})}));
  ZxSection section;
  section.SetPlane({0, 0, 0}, {0, 0, 1});
  ZxSArray<ZxPtr<ZxCurve>> curves;
  ASSERT_EQ(ComputeAll(section, *model, curves), 0);
  ASSERT_EQ(curves.GetCount(), 2u);
  EXPECT_TRUE(section.GetPieces()[0].done);
}

TEST_F(ZxSectionDriver, CurvesCarryACopyOfTheBodyTransformationWithTheCombinedScale)
{
  ZxPtr<ZxFakeBrepModel> model = SquareModel(1.0, 1e-7, false);
  ZxPtr<ZxCartesianTransformation3d> body(new ZxCartesianTransformation3d());
  body->SetScale(2.0, 3.0, 4.0, 0.5);
  model->GetBody()->SetTransformation(body.Get());
  ZxSection section;
  section.SetPlane({0, 0, 0}, {0, 0, 1});
  for (int round = 0; round < 2; ++round)
  {
    ZxSArray<ZxPtr<ZxCurve>> curves;
    ASSERT_EQ(ComputeAll(section, *model, curves), 0);
    ASSERT_EQ(curves.GetCount(), 1u);
    for (const ZxPtr<ZxCurve>& curve : curves)
    {
      ZxPtr<ZxTransformation3d> placed = curve->GetMatrix();
      ASSERT_FALSE(placed.IsNull());
      ASSERT_TRUE(placed->IsKindOf(ZxTypeId_CartesianTransformation));
      EXPECT_NE(placed.Get(), body.Get());
      const auto& cartesian = static_cast<const ZxCartesianTransformation3d&>(*placed);
      double factors[3];
      cartesian.GetScale(factors);
      EXPECT_EQ(factors[0], 1.0);
      EXPECT_EQ(factors[1], 1.5);
      EXPECT_EQ(factors[2], 2.0);
      EXPECT_EQ(cartesian.GetUniformScale(), 1.0);
    }
    // The host's body is as it was.
    double factors[3];
    body->GetScale(factors);
    EXPECT_EQ(factors[0], 2.0);
    EXPECT_EQ(factors[1], 3.0);
    EXPECT_EQ(factors[2], 4.0);
    EXPECT_EQ(body->GetUniformScale(), 0.5);
  }

  // A body without a transformation, and a model without body: curves are not placed.
  for (bool hasBody : {true, false})
  {
    ZxPtr<ZxFakeBrepModel> plain = SquareModel(1.0, 1e-7);
    plain->SetHasBody(hasBody);
    ZxSArray<ZxPtr<ZxCurve>> curves;
    ASSERT_EQ(ComputeAll(section, *plain, curves), 0);
    ASSERT_EQ(curves.GetCount(), 1u);
    EXPECT_TRUE(curves[0]->GetMatrix().IsNull());
  }
}

TEST_F(ZxSectionDriver, ThePlaneIsMovedIntoTheModelsCoordinateSystem)
{
  const ZxgVector3d origin(3.0, -1.0, 2.0), normal(1.0, 1.0, 0.0);
  ZxPtr<ZxCartesianTransformation3d> rotation(
      ZxCartesianTransformation3d::CreateRotation({0.3, -0.2, 1.0}, 0.7, {1000.0, -250.0, 40.0}));
  ZxPtr<ZxCartesianTransformation3d> stretch(new ZxCartesianTransformation3d());
  stretch->SetScale(2.0, 1.0, 1.0, 1.0);
  for (ZxCartesianTransformation3d* placement : {rotation.Get(), stretch.Get()})
  {
    SCOPED_TRACE(placement == stretch.Get() ? "stretch" : "rotation");
    ZxPtr<ZxFakeBrepModel> model = SquareModel(1.0, 1e-7);
    ZxPtr<ZxCoordinateSystem> system(new ZxCoordinateSystem(placement));
    model->SetCoordinateSystem(system.Get());
    ZxSection section;
    section.SetPlane(origin, normal);
    ZxSArray<ZxPtr<ZxCurve>> curves;
    ASSERT_EQ(ComputeAll(section, *model, curves), 0);
    ASSERT_EQ(curves.GetCount(), 1u);
    EXPECT_EQ(curves[0]->GetCoordinateSystem(), system.Get());

    // The cut plane, mapped back by the placement, is the world plane: its origin maps onto the
    // world origin and its normal is perpendicular to every mapped direction in it.
    ASSERT_EQ(model->planeLog.size(), 4u);
    const ZxFakePlaneCall& cut = model->planeLog[0];
    EXPECT_NEAR(cut.normal.Length(), 1.0, 1e-15);
    double o[3] = {cut.origin.x, cut.origin.y, cut.origin.z};
    placement->TransformPoint(o, 1);
    EXPECT_NEAR(o[0], origin.x, 1e-9);
    EXPECT_NEAR(o[1], origin.y, 1e-9);
    EXPECT_NEAR(o[2], origin.z, 1e-9);
    // Two directions in the model-frame plane, mapped to the world, stay in the world plane.
    ZxgVector3d u = cut.normal.Cross(ZxgVector3d(0.0, 0.0, 1.0));
    if (u.Length() < 0.1)
      u = cut.normal.Cross(ZxgVector3d(1.0, 0.0, 0.0));
    const ZxgVector3d v = cut.normal.Cross(u);
    for (const ZxgVector3d& d : {u, v})
    {
      double w[3] = {d.x, d.y, d.z};
      placement->TransformPoint(w, 0);
      EXPECT_NEAR(w[0] * normal.x + w[1] * normal.y + w[2] * normal.z, 0.0, 1e-12 * d.Length());
    }
    if (placement == stretch.Get())
    {
      // World x = 2 model x: the normal (1, 1, 0) is (2, 1, 0) in the model's frame.
      EXPECT_NEAR(cut.normal.x, 2.0 / std::sqrt(5.0), 1e-15);
      EXPECT_NEAR(cut.normal.y, 1.0 / std::sqrt(5.0), 1e-15);
    }

    // A face map placed by its own matrix: the plane as given, no coordinate system.
    ZxSArray<ZxPtr<ZxCurve>> placedCurves;
    ASSERT_EQ(ComputeAll(section, *model, placedCurves, placement), 0);
    ASSERT_EQ(model->planeLog.size(), 8u);
    EXPECT_EQ(model->planeLog[4].origin.x, origin.x);
    EXPECT_EQ(model->planeLog[4].normal.y, normal.y);
    ASSERT_EQ(placedCurves.GetCount(), 1u);
    EXPECT_EQ(placedCurves[0]->GetCoordinateSystem(), nullptr);
  }

  // A coordinate system without transformation: the plane as given, no coordinate system.
  ZxPtr<ZxFakeBrepModel> model = SquareModel(1.0, 1e-7);
  ZxPtr<ZxCoordinateSystem> empty(new ZxCoordinateSystem());
  model->SetCoordinateSystem(empty.Get());
  ZxSection section;
  section.SetPlane(origin, normal);
  ZxSArray<ZxPtr<ZxCurve>> curves;
  ASSERT_EQ(ComputeAll(section, *model, curves), 0);
  EXPECT_EQ(model->planeLog[0].normal.x, 1.0);
  ASSERT_EQ(curves.GetCount(), 1u);
  EXPECT_EQ(curves[0]->GetCoordinateSystem(), nullptr);
}

TEST_F(ZxSectionDriver, LineAttributesFromTheFacesStyleOrTheDefault)
{
  // Face 0 (style 7) gives a lone piece; faces 1 and 2 give pieces that join; face 3 has no
  // attribute and gives a lone piece.
  ZxPtr<ZxFakeBrepModel> model(new ZxFakeBrepModel(4));
  model->ScriptPlaneCut(0, Pieces({Segment({0, 0, 0}, {1, 0, 0})}));
  model->ScriptPlaneCut(1, Pieces({Segment({5, 0, 0}, {6, 0, 0})}));
  model->ScriptPlaneCut(2, Pieces({Segment({6, 0, 0}, {7, 0, 0})}));
  model->ScriptPlaneCut(3, Pieces({Segment({10, 0, 0}, {11, 0, 0})}));
  ZxGraphicAttribute styled;
  styled.styleIndex = 7;
  for (int face : {0, 1, 2})
    model->GetFaceItem(face)->SetGraphicAttribute(&styled);

  struct Case
  {
    bool attach, useFaceStyle;
    std::int16_t lone0, joined, lone3;  // expected style indices; -2: no attribute
  } cases[] = {
      {false, true, -2, -2, -2},
      {true, false, 3, 3, 3},
      {true, true, 7, 3, 3},
  };
  for (const Case& c : cases)
  {
    ZxSection section;
    section.SetAttachAttributes(c.attach);
    section.SetUseFaceStyle(c.useFaceStyle);
    section.SetDefaultStyle(3);
    section.SetPlane({0, 0, 0}, {0, 0, 1});
    ZxSArray<ZxPtr<ZxCurve>> curves;
    ASSERT_EQ(ComputeAll(section, *model, curves), 0);
    ASSERT_EQ(curves.GetCount(), 3u);
    const std::int16_t expected[3] = {c.lone0, c.joined, c.lone3};
    for (int k = 0; k < 3; ++k)
    {
      const ZxGraphicAttribute* attribute = curves[k]->GetGraphicAttribute();
      if (expected[k] == -2)
      {
        EXPECT_EQ(attribute, nullptr);
        continue;
      }
      ASSERT_NE(attribute, nullptr);
      EXPECT_EQ(attribute->word0, 0xFFFF);
      EXPECT_EQ(std::int16_t(attribute->styleIndex), expected[k]);
      EXPECT_EQ(attribute->word2, 1);
      EXPECT_EQ(attribute->value, 0u);
    }
  }

  // SetLineAttributeOnCurve replaces an existing record.
  ZxSection section;
  section.SetDefaultStyle(9);
  ZxPtr<ZxCurve> item(new ZxCurve(nullptr, nullptr));
  item->SetGraphicAttribute(&styled);
  ZxPtr<ZxgCurve> plain = Segment({0, 0, 0}, {1, 0, 0});
  section.SetLineAttributeOnCurve(plain.Get(), item.Get());
  ASSERT_NE(item->GetGraphicAttribute(), nullptr);
  EXPECT_EQ(item->GetGraphicAttribute()->styleIndex, 9);
}

TEST_F(ZxSectionDriver, BSplinePiecesAreApproximated)
{
  // A straight B-spline piece becomes a line; its face's style stays with it.
  ZxPtr<ZxFakeBrepModel> model(new ZxFakeBrepModel(1));
  ZxPtr<ZxgCurve> line = Segment({0, 0, 0}, {4, 0, 0});
  ZxPtr<ZxgCurve> bspline;
  ASSERT_EQ(line->ToBSpline(ZxgInterval(), ZxgApproxParameters(), nullptr, bspline), 0);
  ASSERT_TRUE(bspline->IsKindOf(ZxTypeId_BSplineCurve));
  model->ScriptPlaneCut(0, Pieces({bspline}));
  ZxGraphicAttribute styled;
  styled.styleIndex = 5;
  model->GetFaceItem(0)->SetGraphicAttribute(&styled);
  ZxSection section;
  section.SetAttachAttributes(true);
  section.SetUseFaceStyle(true);
  section.SetPlane({0, 0, 0}, {0, 0, 1});
  ZxSArray<ZxPtr<ZxCurve>> curves;
  ASSERT_EQ(ComputeAll(section, *model, curves), 0);
  ASSERT_EQ(curves.GetCount(), 1u);
  EXPECT_TRUE(curves[0]->GetGeometry()->IsKindOf(ZxTypeId_Line));
  EXPECT_NEAR(curves[0]->GetGeometry()->ComputeLength(), 4.0, 1e-12);
  ASSERT_NE(curves[0]->GetGraphicAttribute(), nullptr);
  EXPECT_EQ(curves[0]->GetGraphicAttribute()->styleIndex, 5);
}

TEST_F(ZxSectionDriver, CopiesShareTheResultsAndKeepTheSettings)
{
  ZxPtr<ZxFakeBrepModel> model = SquareModel(1.0, 1e-7);
  ZxSection section;
  section.SetPlane({0, 0, 0}, {0, 0, 2});
  section.SetDefaultStyle(4);
  section.SetAttachAttributes(true);
  ZxSArray<ZxPtr<ZxCurve>> curves;
  ASSERT_EQ(ComputeAll(section, *model, curves), 0);

  ZxSection copy(section);
  EXPECT_EQ(copy.GetPlaneNormal().z, 2.0);
  EXPECT_EQ(copy.GetDefaultStyle(), 4);
  EXPECT_TRUE(copy.GetAttachAttributes());
  ASSERT_EQ(copy.GetResultCurves().GetCount(), 1u);
  EXPECT_EQ(copy.GetResultCurves()[0].Get(), curves[0].Get());
  EXPECT_EQ(copy.GetPieces().GetCount(), section.GetPieces().GetCount());

  ZxSection assigned;
  assigned = section;
  assigned = assigned;
  EXPECT_EQ(assigned.GetResultCurves()[0].Get(), curves[0].Get());
  EXPECT_EQ(assigned.GetDefaultStyle(), 4);
  // The copy is armed like its source: a plane, no faces.
  ZxPtr<ZxFaceMap> map(new ZxFaceMap(model.Get(), nullptr, 1e-6, nullptr));
  EXPECT_EQ(assigned.Compute(map, curves), 0);
  EXPECT_EQ(curves.GetCount(), 0u);
}

TEST(ZxSectionModule, TheProgressBlockIsCopiedWhole)
{
  S_io_and_progress block = ZxMakeDefaultIoAndProgress();
  static int flag = 0;
  block.InterruptFlag = &flag;
  block.ProgressEnd = nullptr;
  EXPECT_EQ(SectionSetIoAndProgress(block), 0);
  EXPECT_EQ(SectionGetIoAndProgress().InterruptFlag, &flag);
  EXPECT_EQ(SectionGetIoAndProgress().ProgressEnd, nullptr);
}
