/*
 * Exercises exact boundary models built on Open CASCADE shapes: their face counts, closedness,
 * face order, topology, bounding boxes and validation. Models come from the Occ...Item helpers or
 * from ZxOccBrepModel::Create, and faces are then reached through the model itself, its shell, or
 * a ZxFaceMap that can apply a placement. Calls that return a status give 0 on success and -1 on a
 * bad index, with the result handed back through a reference argument. Where object counts are
 * compared, the models live in an inner block so that they are released before the second reading.
 */
#include <cmath>

#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRep_Builder.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>

#include <zx/brep/ZxFaceMap.h>
#include <zx/surfaces/ZxgElementarySurfaces.h>

#include "ZxOccBrepModel.h"
#include "ZxOccTestModels.h"

using zx::occ::ZxOccBrepModel;
using zx::occ::ZxOccFace;

namespace
{
// Casting to a reference makes a model of another class throw std::bad_cast rather than yield a
// null pointer. The pointer is dereferenced first, so test it for null before calling.
const ZxOccBrepModel& Occ(const ZxPtr<ZxBrepModel>& model) { return dynamic_cast<const ZxOccBrepModel&>(*model); }

// Declare this ahead of the first model in a test and call ExpectBack once the last one is gone. A
// model, face or data object still held at that point counts as a difference.
struct LiveCounters
{
  // The member initializer takes the reading at construction, so the place of the declaration
  // decides what counts as already there.
  ZxgMemoryCounters start = ZxgGetMemoryCounters();
  void ExpectBack() const
  {
    const ZxgMemoryCounters now = ZxgGetMemoryCounters();
    EXPECT_EQ(now.objects, start.objects);
    EXPECT_EQ(now.rawBlocks, start.rawBlocks);
  }
};
} // namespace

TEST(ZxOccBrepModelTest, PrimitivesAreClosedSolidsWithTheirFaceCounts)
{
  LiveCounters counters;
  {
    ZxgAxis2Placement axis;
    struct Case
    {
      const char* name;
      ZxPtr<ZxBrepModel> model;
      int faces;
    };
    // The cubes [0, 2]^3 and [1, 3]^3 overlap in the unit cube [1, 2]^3. Their common part
    // therefore has 6 faces, while the fused solid keeps three whole and three notched faces from
    // each box, 12 in all.
    ZxPtr<ZxBrepModel> a = OccBoxItem({0, 0, 0}, {2, 2, 2});
    ZxPtr<ZxBrepModel> b = OccBoxItem({1, 1, 1}, {3, 3, 3});
    // Both operands are dereferenced while the case table is built, so a failed box has to end the
    // test here and not inside the boolean operation.
    ASSERT_FALSE(a.IsNull());
    ASSERT_FALSE(b.IsNull());
    // A cone with top radius 0 has no upper disc, hence 2 faces against 3 for the truncated one.
    // The filleted box has 6 flat faces, 12 along the edges and 8 at the corners, which makes 26.
    Case cases[] = {
        {"box", a, 6},
        {"cylinder", OccCylinderItem(axis, 1.0, 2.0), 3},
        {"sphere", OccSphereItem({0, 0, 0}, 1.0), 1},
        {"cone", OccConeItem(axis, 2.0, 0.0, 3.0), 2},
        {"truncated cone", OccConeItem(axis, 2.0, 1.0, 3.0), 3},
        {"torus", OccTorusItem(axis, 3.0, 1.0), 1},
        {"fused boxes", OccBooleanItem(*a, *b, ZxOccBooleanOperation::Fuse), 12},
        {"common of boxes", OccBooleanItem(*a, *b, ZxOccBooleanOperation::Common), 6},
        {"filleted box", OccFilletedBoxItem({2, 3, 4}, 0.5), 26},
    };
    for (const Case& c : cases)
    {
      SCOPED_TRACE(c.name);
      ASSERT_FALSE(c.model.IsNull());
      EXPECT_TRUE(c.model->IsKindOf(ZxTypeId_BrepModel));
      EXPECT_EQ(c.model->GetType(), ZxTypeId_BrepModel);
      EXPECT_TRUE(c.model->IsClosed());
      EXPECT_TRUE(c.model->IsSolid());
      EXPECT_EQ(c.model->GetFaceCount(), c.faces);
    }
  }
  // The case table and both operands have been destroyed with the block above. Inside the block
  // they would still be counted as live.
  counters.ExpectBack();
}

TEST(ZxOccBrepModelTest, ASingleFaceIsNeitherClosedNorSolid)
{
  // The last argument closes the polygon from the fourth corner back to the first; a face needs a
  // closed wire as its boundary.
  BRepBuilderAPI_MakePolygon square(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0), gp_Pnt(1, 1, 0), gp_Pnt(0, 1, 0), true);
  ZxPtr<ZxBrepModel> model(ZxOccBrepModel::Create(BRepBuilderAPI_MakeFace(square.Wire()).Shape()));
  ASSERT_FALSE(model.IsNull());
  EXPECT_EQ(model->GetFaceCount(), 1);
  EXPECT_FALSE(model->IsClosed());
  EXPECT_FALSE(model->IsSolid());
  EXPECT_EQ(ZxOccBrepModel::Create(TopoDS_Shape()), nullptr);
}

// Face indices serve as keys between the model, its shell and the face map, so one differing order
// would pair an index with the wrong face. Each index k is looked up by every route and compared
// by identity, not by geometry.
TEST(ZxOccBrepModelTest, FaceOrderIsOneAcrossModelShellFaceMapAndShape)
{
  ZxPtr<ZxBrepModel> model = OccFilletedBoxItem({2, 3, 4}, 0.5);
  ASSERT_FALSE(model.IsNull());
  const int n = model->GetFaceCount();
  // The shape's own face order, counted independently.
  TopTools_IndexedMapOfShape faces;
  // The map numbers its faces from 1, so index k of the model corresponds to faces(k + 1) below.
  TopExp::MapShapes(Occ(model).GetShape(), TopAbs_FACE, faces);
  ASSERT_EQ(faces.Extent(), n);
  ZxSArray<ZxPtr<ZxFace>> listed;
  ZxTArray<signed char> orientations;
  ASSERT_EQ(model->GetFaces(listed, &orientations), 0);
  ASSERT_EQ(int(listed.GetCount()), n);
  ASSERT_EQ(int(orientations.GetCount()), n);
  ZxPtr<ZxShell> shell;
  ASSERT_EQ(model->GetFaceContainer(shell), 0);
  EXPECT_EQ(shell->GetFaceCount(), n);
  ZxFaceMap map(model.Get(), nullptr, 1e-6, nullptr);
  ASSERT_EQ(map.NumberOfFaces(), n);
  for (int k = 0; k < n; ++k)
  {
    ZxPtr<ZxFace> face;
    ASSERT_EQ(model->GetFace(k, face), 0);
    EXPECT_EQ(face, listed[k]);
    EXPECT_EQ(face->GetIndex(), k);
    const auto& occFace = dynamic_cast<const ZxOccFace&>(*face);
    // IsSame ignores orientation, which is why the orientation flag gets its own check: 1 for a
    // reversed face and 0 otherwise.
    EXPECT_TRUE(occFace.GetShape().IsSame(faces(k + 1)));
    EXPECT_EQ(orientations[k], occFace.GetShape().Orientation() == TopAbs_REVERSED ? 1 : 0);
    EXPECT_EQ(face->GetShell(), shell.Get());
    ZxPtr<ZxFace> mapped;
    ASSERT_EQ(map.GetFace(k, mapped), 0);
    EXPECT_EQ(mapped, face);  // no placement: the model's own face
    ZxShell* owner = nullptr;
    // This route returns a plain pointer to the model's face and passes the owning shell back
    // through the second argument.
    EXPECT_EQ(map.GetBrepFace(k, owner), face.Get());
    EXPECT_EQ(owner, shell.Get());
  }
  ZxPtr<ZxFace> none;
  // Valid indices run from 0 to n - 1. Both neighbours of that range answer -1 and leave the
  // pointer null.
  EXPECT_EQ(model->GetFace(n, none), -1);
  EXPECT_EQ(model->GetFace(-1, none), -1);
  EXPECT_EQ(map.GetFace(n, none), -1);
  EXPECT_TRUE(none.IsNull());
}

TEST(ZxOccBrepModelTest, FaceMapPlacesFacesAndKeepsThemStable)
{
  ZxPtr<ZxBrepModel> model = OccBoxItem({0, 0, 0}, {1, 2, 3});
  ASSERT_FALSE(model.IsNull());
  ZxgAxis2Placement frame;
  frame.location = {10, 20, 30};
  // The scale applies before the move: the corner z = 3 goes to 3 * 2 + 30 = 36, not to (3 + 30) *
  // 2 = 66.
  ZxPtr<ZxCartesianTransformation3d> shift(new ZxCartesianTransformation3d(frame, 2.0));
  ZxFaceMap map(model.Get(), shift.Get(), 1e-6, nullptr);
  // The boxes expected below follow from the placement alone: the far x is 1 * 2 + 10 = 12, with
  // neither of these two values multiplied in.
  map.modelUnit = 25.4;
  map.modelScale = 2.0;
  EXPECT_EQ(map.modelUnit, 25.4);
  ZxgBoundingBox all;
  for (int k = 0; k < map.NumberOfFaces(); ++k)
  {
    ZxPtr<ZxFace> placed, again, own;
    ASSERT_EQ(map.GetFace(k, placed), 0);
    // A second request must return the same object, so callers may compare placed faces by
    // pointer.
    ASSERT_EQ(map.GetFace(k, again), 0);
    EXPECT_EQ(placed, again);
    ASSERT_EQ(model->GetFace(k, own), 0);
    EXPECT_NE(placed, own);
    // A placed face is an object of its own that refers back to the model's face and keeps its
    // index and orientation.
    EXPECT_EQ(placed->GetReference(), own.Get());
    EXPECT_EQ(placed->GetIndex(), k);
    EXPECT_EQ(placed->GetOrientation(), own->GetOrientation());
    ZxgBoundingBox box;
    ASSERT_EQ(placed->ComputeBox(box, 0), 0);
    // The union relies on a new box being empty. Had it begun as the point (0, 0, 0), the smallest
    // x would come out as 0 instead of 10.
    all.AddBox(box);
  }
  // The box (0,0,0)-(1,2,3) scaled by 2 and moved by (10, 20, 30); AddOptimal boxes are closed.
  EXPECT_NEAR(all.min.x, 10.0, 1e-9);
  EXPECT_NEAR(all.min.y, 20.0, 1e-9);
  EXPECT_NEAR(all.min.z, 30.0, 1e-9);
  EXPECT_NEAR(all.max.x, 12.0, 1e-9);
  EXPECT_NEAR(all.max.y, 24.0, 1e-9);
  EXPECT_NEAR(all.max.z, 36.0, 1e-9);
  // The model itself is not moved.
  ZxgBoundingBox own;
  ASSERT_EQ(model->ComputeBox(own, 0), 0);
  EXPECT_NEAR(own.max.z, 3.0, 1e-9);
  ZxgBoundingBox shellBox;
  ASSERT_EQ(model->GetShell()->ComputeBoundingBox(32, shellBox), 0);
  EXPECT_NEAR(shellBox.max.y, 2.0, 1e-9);
}

TEST(ZxOccBrepModelTest, NonUniformPlacementStillGivesTheFaces)
{
  ZxPtr<ZxBrepModel> model = OccBoxItem({0, 0, 0}, {1, 1, 1});
  ZxPtr<ZxCartesianTransformation3d> stretch(new ZxCartesianTransformation3d());
  // A gp_Trsf has room for one scale factor only, so three different ones cannot take the path of
  // a uniform placement. The corner (1, 1, 1) must land on (1, 2, 3).
  stretch->SetScale(1.0, 2.0, 3.0, 1.0);
  ZxFaceMap map(model.Get(), stretch.Get(), 1e-6, nullptr);
  ZxgBoundingBox all;
  for (int k = 0; k < map.NumberOfFaces(); ++k)
  {
    ZxPtr<ZxFace> placed;
    ASSERT_EQ(map.GetFace(k, placed), 0);
    ZxgBoundingBox box;
    ASSERT_EQ(placed->ComputeBox(box, 0), 0);
    all.AddBox(box);
  }
  // The general transformation goes through B-spline forms: within the modelling tolerance.
  EXPECT_NEAR(all.max.x, 1.0, 1e-6);
  EXPECT_NEAR(all.max.y, 2.0, 1e-6);
  EXPECT_NEAR(all.max.z, 3.0, 1e-6);
}

TEST(ZxOccBrepModelTest, TopologyOfACylinder)
{
  ZxgAxis2Placement axis;
  ZxPtr<ZxBrepModel> model = OccCylinderItem(axis, 2.0, 5.0);
  ASSERT_FALSE(model.IsNull());
  int planes = 0, cylinders = 0;
  for (int k = 0; k < model->GetFaceCount(); ++k)
  {
    ZxPtr<ZxFace> face;
    ASSERT_EQ(model->GetFace(k, face), 0);
    const ZxgSurface* surface = face->GetSurface();
    ASSERT_NE(surface, nullptr);
    if (surface->IsKindOf(ZxTypeId_Plane))
      ++planes;
    if (surface->IsKindOf(ZxTypeId_CylinderSurface))
    {
      ++cylinders;
      // The cast is unchecked and is valid only because IsKindOf has just confirmed the kind.
      EXPECT_EQ(static_cast<const ZxgCylinder*>(surface)->GetRadius(), 2.0);
      // The side face: one loop of four coedges (two circles and the seam used twice).
      ZxSArray<ZxPtr<ZxLoop>> loops;
      ASSERT_EQ(face->GetLoops(loops), 0);
      ASSERT_EQ(loops.GetCount(), 1u);
      EXPECT_EQ(loops[0]->GetFace(), face.Get());
      ZxSArray<ZxPtr<ZxCoEdge>> coedges;
      ASSERT_EQ(loops[0]->GetCoEdges(coedges), 0);
      ASSERT_EQ(coedges.GetCount(), 4u);
      // Counts coedges, not edges: each of the two uses of the seam finds the edge twice in the
      // loop, giving 2, while each circle finds its edge once and adds nothing.
      int seamUses = 0;
      for (const ZxPtr<ZxCoEdge>& c : coedges)
      {
        EXPECT_EQ(c->GetLoop(), loops[0].Get());
        const ZxEdge* e = c->GetEdge();
        ASSERT_NE(e, nullptr);
        int uses = 0;
        for (const ZxPtr<ZxCoEdge>& d : coedges)
          uses += d->GetEdge() == e ? 1 : 0;
        if (uses == 2)
          ++seamUses;
        ZxPtr<ZxVertex> v0, v1;
        ASSERT_EQ(e->GetStartVertex(v0), 0);
        ASSERT_EQ(e->GetEndVertex(v1), 0);
        ASSERT_NE(v0->GetPoint(), nullptr);
        // The default axis is the z axis, so the distance of a vertex from it is the hypotenuse of
        // x and y, equal to the radius 2.
        EXPECT_NEAR(std::hypot(v0->GetPoint()[0], v0->GetPoint()[1]), 2.0, 1e-9);
      }
      EXPECT_EQ(seamUses, 2);
      EXPECT_FALSE(loops[0]->IsPointLoop());
    }
  }
  EXPECT_EQ(planes, 2);
  EXPECT_EQ(cylinders, 1);
}

TEST(ZxOccBrepModelTest, TheModelHoldsItsOwnCopyOfTheShape)
{
  BRepPrimAPI_MakeBox box(1.0, 1.0, 1.0);
  ZxPtr<ZxBrepModel> copied(ZxOccBrepModel::Create(box.Shape(), true));
  ZxPtr<ZxBrepModel> shared(ZxOccBrepModel::Create(box.Shape(), false));
  ASSERT_FALSE(copied.IsNull());
  ASSERT_FALSE(shared.IsNull());
  // The explorer already stands on the first face once constructed, the counterpart of index 0 in
  // the model. A copied shape has new faces, so IsSame fails for it and holds for the shared one.
  TopExp_Explorer first(box.Shape(), TopAbs_FACE);
  EXPECT_FALSE(Occ(copied).GetOccFace(0)->GetShape().IsSame(first.Current()));
  EXPECT_TRUE(Occ(shared).GetOccFace(0)->GetShape().IsSame(first.Current()));
}

TEST(ZxOccBrepModelTest, BoxesAreTightNotWidenedByTolerances)
{
  ZxgAxis2Placement axis;
  axis.location = {1, 2, 3};
  struct Case
  {
    const char* name;
    ZxPtr<ZxBrepModel> model;
    ZxgVector3d min, max;
  };
  // A torus reaches major plus minor radius across its axis and the minor radius along it. Around
  // (1, 2, 3) that is x from 1 - 4 = -3 to 1 + 4 = 5 and z from 2 to 4.
  Case cases[] = {
      {"sphere", OccSphereItem({1, 2, 3}, 2.0), {-1, 0, 1}, {3, 4, 5}},
      {"cylinder", OccCylinderItem(axis, 0.5, 4.0), {0.5, 1.5, 3}, {1.5, 2.5, 7}},
      {"torus", OccTorusItem(axis, 3.0, 1.0), {-3, -2, 2}, {5, 6, 4}},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    ZxgBoundingBox box;
    ASSERT_EQ(c.model->ComputeBox(box, 0), 0);
    for (int k = 0; k < 3; ++k)
    {
      EXPECT_NEAR(box.min[k], c.min[k], 1e-6);
      EXPECT_NEAR(box.max[k], c.max[k], 1e-6);
    }
  }
}

TEST(ZxOccBrepModelTest, ASingularPlacementFailsWithoutThrowing)
{
  ZxPtr<ZxBrepModel> model = OccBoxItem({0, 0, 0}, {1, 1, 1});
  ZxPtr<ZxCartesianTransformation3d> flat(new ZxCartesianTransformation3d());
  flat->SetScale(1.0, 1.0, 0.0, 1.0);  // squashes every face into the plane z = 0
  ZxFaceMap map(model.Get(), flat.Get(), 1e-6, nullptr);
  for (int k = 0; k < map.NumberOfFaces(); ++k)
  {
    ZxPtr<ZxFace> face;
    const int status = map.GetFace(k, face);
    // Either answer is accepted for a flattened face, but status and pointer must agree: 0 comes
    // with a face and -1 with none.
    EXPECT_TRUE(status == 0 || status == -1);
    EXPECT_EQ(status == 0, !face.IsNull());
  }
  ZxMatrix zero;
  for (double& v : zero.m)
    v = 0.0;
  ZxPtr<ZxFace> face;
  // With every entry zero the matrix has no inverse. Only the absence of an exception is required
  // here; the returned status is not looked at.
  EXPECT_NO_THROW(model->GetPlacedFace(0, &zero, face));
}

TEST(ZxOccBrepModelTest, BrepDataValidatesTheModelsShape)
{
  LiveCounters counters;
  {
    const ZxPtr<ZxBrepModel> box = OccBoxItem(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 2, 3));
    ASSERT_FALSE(box.IsNull());
    ZxPtr<ZxBrepData> data = box->GetBrepData();
    ASSERT_FALSE(data.IsNull());
    // Starting from -1 shows that Validate really writes the count, since a sound box has to bring
    // it to 0.
    int faults = -1;
    EXPECT_EQ(data->Validate(faults), 0);
    EXPECT_EQ(faults, 0);

    // A solid bounded by a shell that misses one face of the box is not sound.
    const TopoDS_Shape whole = BRepPrimAPI_MakeBox(1.0, 2.0, 3.0).Shape();
    BRep_Builder builder;
    TopoDS_Shell shell;
    builder.MakeShell(shell);
    // Stopping after five of the six faces leaves a gap in the shell. Create still accepts the
    // solid; it is Validate that reports it, with status 1 and a positive count.
    int kept = 0;
    for (TopExp_Explorer face(whole, TopAbs_FACE); face.More() && kept < 5; face.Next(), ++kept)
      builder.Add(shell, face.Current());
    TopoDS_Solid solid;
    builder.MakeSolid(solid);
    builder.Add(solid, shell);
    ZxPtr<ZxBrepModel> open(ZxOccBrepModel::Create(solid));
    ASSERT_FALSE(open.IsNull());
    // The assignment lets go of the first data object, and the rest goes at the end of the block,
    // before the counters are read.
    data = open->GetBrepData();
    ASSERT_FALSE(data.IsNull());
    EXPECT_EQ(data->Validate(faults), 1);
    EXPECT_GT(faults, 0);
  }
  counters.ExpectBack();
}
