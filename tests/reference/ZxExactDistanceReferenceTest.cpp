// Exact distances between placed models (boxes, cylinders, spheres, cones, a filleted box, a box
// with a hole) through the collision-distance mode and its exact walk, beside
// BRepExtrema_DistShapeShape on the same solids built and placed independently: the distance
// within the linear tolerance, each witness on the face its record names.
#include <cfloat>
#include <cmath>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Ax2.hxx>
#include <gp_Trsf.hxx>

#include <zx/brep/ZxFaceMap.h>
#include <zx/model/ZxPoint.h>

#include "ZxOccTestModels.h"
#include "ZxOccTestShapes.h"
#include "ZxTestMeshes.h"
#include "tests/distance/ZxDistanceTestItems.h"
#include "distance/ZxDistance.h"

namespace
{
constexpr double kPi = 3.14159265358979323846;
// Serves both as the tolerance handed to the face map and the distance parameters and as the bound
// on the error of the results.
constexpr double kTolerance = 1e-6;
constexpr double kChordHeight = 0.01;

// One body as our placed model (with its tessellation and face map) and as an independent shape.
struct TwinBody
{
  std::string kind;
  // Holds the placement for the life of the body: the test passes it on again after the pointer
  // given to MakeBody has gone out of scope.
  ZxPtr<ZxCartesianTransformation3d> placement;
  ZxPtr<ZxBrepModel> model;
  ZxPtr<ZxFaceMap> map;
  ZxPtr<ZxAnyTessDataPointer> pointer;
  TopoDS_Shape reference;
  // Indexed from 1 in the order TopExp meets the faces, while the face numbers in the distance
  // records start at 0.
  TopTools_IndexedMapOfShape faces;
};

// The position in this list is the kind number used by the switch in MakeBody and by the KindPair
// values, so all three must change together.
const char* const kKinds[] = {"box", "cylinder", "sphere", "cone", "filleted box", "box with a hole"};

// Body of the given kind about its own origin (within 2.8 of it), under placement.
void MakeBody(int kind, ZxCartesianTransformation3d* placement, TwinBody& twin)
{
  twin.kind = kKinds[kind];
  twin.placement = placement;
  ZxOccItemOptions options;
  options.chordHeight = kChordHeight;
  options.placement = placement;
  // The base sits at z = -1, so the cylinder and cone of height 2 run from -1 to 1 and are centred
  // on the origin.
  const gp_Ax2 axis(gp_Pnt(0, 0, -1), gp_Dir(0, 0, 1), gp_Dir(1, 0, 0));
  ZxgAxis2Placement ourAxis;
  // Just the location is set; the default directions have to match the Z and X directions given to
  // axis above, or the two bodies would differ.
  ourAxis.location = ZxgVector3d(0, 0, -1);
  TopoDS_Shape local;
  switch (kind)
  {
  case 0:
    twin.model = OccBoxItem({-1, -0.8, -0.6}, {1, 0.8, 0.6}, options);
    local = BRepPrimAPI_MakeBox(gp_Pnt(-1, -0.8, -0.6), gp_Pnt(1, 0.8, 0.6)).Shape();
    break;
  case 1:
    twin.model = OccCylinderItem(ourAxis, 1.0, 2.0, options);
    local = BRepPrimAPI_MakeCylinder(axis, 1.0, 2.0).Shape();
    break;
  case 2:
    twin.model = OccSphereItem({0, 0, 0}, 1.2, options);
    local = BRepPrimAPI_MakeSphere(gp_Pnt(0, 0, 0), 1.2).Shape();
    break;
  case 3:
    twin.model = OccConeItem(ourAxis, 1.2, 0.4, 2.0, options);
    local = BRepPrimAPI_MakeCone(axis, 1.2, 0.4, 2.0).Shape();
    break;
  case 4:
  {
    // This body has a corner of its box at the origin instead of its centre there. The opposite
    // corner of the unrounded box is 1.6 * sqrt(3), about 2.77, away, which is where the bound of
    // 2.8 comes from.
    twin.model = OccFilletedBoxItem({1.6, 1.6, 1.6}, 0.3, options);
    BRepPrimAPI_MakeBox box(1.6, 1.6, 1.6);
    BRepFilletAPI_MakeFillet fillet(box.Shape());
    // The explorer reaches an edge once from each of its two faces, so the 12 edges are visited 24
    // times, with the same radius on both visits.
    for (TopExp_Explorer e(box.Shape(), TopAbs_EDGE); e.More(); e.Next())
      fillet.Add(0.3, TopoDS::Edge(e.Current()));
    local = fillet.Shape();
    break;
  }
  default:
  {
    // The box and the hole are made without options, hence unplaced; the placement goes in once,
    // with the options of the cut.
    ZxPtr<ZxBrepModel> box = OccBoxItem({-1, -1, -0.5}, {1, 1, 0.5});
    // The cylinder spans z from -1 to 1 and the box from -0.5 to 0.5, so the hole goes right
    // through and no cylinder cap coincides with a box face.
    ZxPtr<ZxBrepModel> hole = OccCylinderItem(ourAxis, 0.45, 2.0);
    twin.model = OccBooleanItem(*box, *hole, ZxOccBooleanOperation::Cut, options);
    local = BRepAlgoAPI_Cut(BRepPrimAPI_MakeBox(gp_Pnt(-1, -1, -0.5), gp_Pnt(1, 1, 0.5)).Shape(),
                            BRepPrimAPI_MakeCylinder(axis, 0.45, 2.0).Shape())
              .Shape();
    break;
  }
  }
  ASSERT_FALSE(twin.model.IsNull()) << twin.kind;
  twin.map = new ZxFaceMap(twin.model.Get(), placement, kTolerance, nullptr);
  twin.pointer = ZxTestPointer(twin.model->GetTessellation().Get());
  // The last argument asks for the geometry itself to be copied and transformed, rather than for a
  // location put on the shared local shape.
  twin.reference = BRepBuilderAPI_Transform(local, OccTrsfOf(*placement), true).Shape();
  TopExp::MapShapes(twin.reference, TopAbs_FACE, twin.faces);
  // The test later uses a face number of our map to pick a face of the reference, which needs
  // equal counts. The order of the faces is not checked here; it shows in the witness distances.
  ASSERT_EQ(twin.faces.Extent(), twin.map->NumberOfFaces()) << twin.kind;
}

// A random turn about a random axis, then the translation.
ZxPtr<ZxCartesianTransformation3d> RandomPlacement(std::mt19937& random, const ZxgVector3d& translation)
{
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  ZxgVector3d axis(unit(random), unit(random), unit(random));
  if (axis.Normalize() != 0)
    axis = ZxgVector3d(0, 0, 1);
  return ZxPtr<ZxCartesianTransformation3d>(
    ZxCartesianTransformation3d::CreateRotation(axis, kPi * unit(random), translation));
}

double DistanceToShape(const ZxgVector3d& p, const TopoDS_Shape& shape)
{
  BRepExtrema_DistShapeShape extrema(BRepBuilderAPI_MakeVertex(gp_Pnt(p.x, p.y, p.z)).Vertex(), shape);
  // A failed computation gives a huge distance, so the caller's upper bound fails instead of
  // passing by accident.
  return extrema.IsDone() ? extrema.Value() : DBL_MAX;
}

struct KindPair
{
  int first, second;
};

class ExactDistanceReference : public ::testing::TestWithParam<KindPair>
{
};

TEST_P(ExactDistanceReference, PlacedModelPairsMatchTheModellingKernel)
{
  const KindPair pair = GetParam();
  // With kinds from 0 to 5 the factor 7 gives a different seed to every ordered pair, for example
  // 1 for {0, 1} and 25 for {3, 4}. A pair therefore gets the same bodies whichever other pairs
  // are run.
  std::mt19937 random(20261229u + unsigned(7 * pair.first + pair.second));
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  {
    for (int seed = 0; seed < 3; ++seed)
    {
      // Both bodies far from the origin, each turned its own way, the second 6 to 7 away.
      const ZxgVector3d where(2000 * unit(random), 2000 * unit(random), 2000 * unit(random));
      ZxgVector3d offset(unit(random), unit(random), unit(random));
      if (offset.Normalize() != 0)
        offset = ZxgVector3d(1, 0, 0);
      // A draw of -1 gives 6 and a draw of 1 gives 7. As both bodies stay within 2.8 of their
      // origins, a gap of at least 6 - 5.6 = 0.4 remains, so they cannot touch.
      offset = offset * (6.0 + 0.5 * (unit(random) + 1.0));
      TwinBody body1, body2;
      MakeBody(pair.first, RandomPlacement(random, where).Get(), body1);
      MakeBody(pair.second, RandomPlacement(random, where + offset).Get(), body2);
      // A fatal assertion inside MakeBody leaves just that function, so the test has to stop
      // itself before it uses a half-built body.
      if (testing::Test::HasFatalFailure())
        return;
      SCOPED_TRACE(body1.kind + " and " + body2.kind + ", seed " + std::to_string(seed));

      BRepExtrema_DistShapeShape reference(body1.reference, body2.reference);
      ASSERT_TRUE(reference.IsDone());
      const double expected = reference.Value();

      zxtest::ZxDistanceProbe probe(*body1.model, *body2.model);
      ZxDistanceParameters parameters(kTolerance);
      // The reference must be computed first, because one argument is derived from it: a distance
      // of 0.4 gives 0.9. Another is four times the chord height of the tessellations, 0.04.
      parameters.SetCheckCollisionDistances(true, expected + 0.5, 0.0, 4 * kChordHeight, false);
      probe.SetParameters(parameters);
      ASSERT_EQ(probe.ComputeCollisionDistances(body1.map.Get(), body2.map.Get(), 1, body1.pointer.Get(),
                                                body2.pointer.Get(), body1.placement.Get(), body2.placement.Get(),
                                                -1, -1),
                0);
      ASSERT_EQ(probe.Results().GetCount(), 1u);
      const ZxDistanceResult& result = probe.Results()[0];
      EXPECT_NEAR(result.Result(), expected, kTolerance);
      const ZxArrayOfDistances& list = result.CollisionResult()->ArrayOfDistances();
      ASSERT_GT(list.Size(), 0u);
      const ZxFacePairDistance& first = list[0];
      ASSERT_EQ(first.flags, 8);
      // These four checks keep faceA + 1 and faceB + 1 within 1 to Extent(), the range the face
      // maps accept below.
      ASSERT_GE(first.faceA, 0);
      ASSERT_GE(first.faceB, 0);
      ASSERT_LT(first.faceA, body1.faces.Extent());
      ASSERT_LT(first.faceB, body2.faces.Extent());
      // Result1 lies on the second body; each witness on the face of its record.
      const ZxgVector3d on1 = zxtest::WitnessOf(result.Result2());
      const ZxgVector3d on2 = zxtest::WitnessOf(result.Result1());
      // Ties the reported distance to the reported points. Near coordinates of 2000 doubles are
      // about 2.3e-13 apart, so 1e-9 leaves room for rounding.
      EXPECT_NEAR((on1 - on2).Length(), result.Result(), 1e-9);
      // The distance is to the bounded face, so a witness on the right surface but outside the
      // face's edges fails too.
      EXPECT_LE(DistanceToShape(on1, body1.faces(first.faceA + 1)), kTolerance);
      EXPECT_LE(DistanceToShape(on2, body2.faces(first.faceB + 1)), kTolerance);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ExactDistanceReference,
                         ::testing::Values(KindPair{0, 1}, KindPair{2, 2}, KindPair{3, 0}, KindPair{4, 2},
                                           KindPair{5, 1}, KindPair{3, 4}, KindPair{0, 0}, KindPair{5, 3}),
                         [](const ::testing::TestParamInfo<KindPair>& info) {
                           std::string name = std::string(kKinds[info.param.first]) + "_" + kKinds[info.param.second];
                           // Spaces are not allowed in test names, so "box with a hole_cylinder"
                           // becomes "box_with_a_hole_cylinder".
                           for (char& c : name)
                             c = c == ' ' ? '_' : c;
                           return name;
                         });
} // namespace
