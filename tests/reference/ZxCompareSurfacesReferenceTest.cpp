// The face-by-face comparison beside OpenCASCADE: whether a face is found against whether a fine
// sample of it lies within the tolerance of the other model (BRepExtrema_DistShapeShape), on
// seeded pairs of moved and changed copies; and the areas of the found and not-found parts
// against the faces that BRepAlgoAPI_Splitter cuts out of them (BRepGProp::SurfaceProperties).
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <BRepTopAdaptor_FClass2d.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Trsf.hxx>

#include "ZxTestItemAreas.h"
#include "ZxOccFaceModels.h"
#include "ZxOccTestModels.h"
#include "ZxOccTestShapes.h"
#include "ZxTestMeshes.h"
#include "compare/ZxFaceComparison.h"

namespace
{
std::vector<TopoDS_Face> FacesOf(const TopoDS_Shape& shape)
{
  std::vector<TopoDS_Face> faces;
  for (TopExp_Explorer e(shape, TopAbs_FACE); e.More(); e.Next())
    faces.push_back(TopoDS::Face(e.Current()));
  return faces;
}

// The distance from p to the faces of shape (a point inside a solid is not at distance 0).
double DistanceTo(const gp_Pnt& p, const TopoDS_Shape& shape)
{
  BRep_Builder builder;
  TopoDS_Compound faces;
  builder.MakeCompound(faces);
  for (TopExp_Explorer e(shape, TopAbs_FACE); e.More(); e.Next())
    builder.Add(faces, e.Current());
  BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(p).Vertex(), faces);
  return d.IsDone() ? d.Value() : HUGE_VAL;
}

// The largest distance to other of an n x n grid of points of face over its parameter box, its
// boundary included (those inside the face or on it).
double FarthestSample(const TopoDS_Face& face, const TopoDS_Shape& other, int n)
{
  double u0, u1, v0, v1;
  BRepTools::UVBounds(face, u0, u1, v0, v1);
  BRepAdaptor_Surface surface(face);
  BRepTopAdaptor_FClass2d classifier(face, 1e-9);
  double farthest = 0.0;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
    {
      const gp_Pnt2d uv(u0 + double(i) / (n - 1) * (u1 - u0), v0 + double(j) / (n - 1) * (v1 - v0));
      if (classifier.Perform(uv) == TopAbs_OUT)
        continue;
      farthest = std::max(farthest, DistanceTo(surface.Value(uv.X(), uv.Y()), other));
    }
  return farthest;
}

double AreaOf(const TopoDS_Shape& shape)
{
  GProp_GProps props;
  BRepGProp::SurfaceProperties(shape, props);
  return props.Mass();
}

TopoDS_Shape Moved(const TopoDS_Shape& shape, const ZxgVector3d& d)
{
  gp_Trsf move;
  move.SetTranslation(gp_Vec(d.x, d.y, d.z));
  return BRepBuilderAPI_Transform(shape, move, true).Shape();
}
} // namespace

TEST(CompareSurfacesReference, FacesAreFoundWhereTheirSamplesLieWithinTheTolerance)
{
  // Seeded pairs: a box against copies moved by up to three tolerances in random directions, and
  // against copies made taller or narrower by up to three tolerances. Faces whose farthest sample
  // lies within a fifth of the tolerance of it are left out (either answer is fair there).
  const double tol = 0.01;
  std::mt19937 random(30);
  std::uniform_real_distribution<double> unit(-1.0, 1.0), share(0.0, 3.0);
  const ZxPtr<ZxBrepModel> box = OccBoxItem(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 2, 0.5));
  ZxSArray<ZxPtr<ZxBrepModel>> facesA;
  ASSERT_EQ(OccOneFaceModels(*box, facesA), 0);
  const std::vector<TopoDS_Face> shapesA = FacesOf(OccShapeOf(*box));
  ASSERT_EQ(shapesA.size(), facesA.GetCount());
  int compared = 0;
  for (int trial = 0; trial < 8; ++trial)
  {
    SCOPED_TRACE(trial);
    ZxPtr<ZxBrepModel> other;
    ZxgVector3d move(0, 0, 0);
    if (trial % 2 == 0)
    {
      ZxgVector3d d(unit(random), unit(random), unit(random));
      const double length = share(random) * tol;
      d = d * (length / std::max(1e-12, d.Length()));
      move = d;
      other = box;
    }
    else
    {
      const double grow = share(random) * tol;
      other = OccBoxItem(ZxgVector3d(0, 0, 0), ZxgVector3d(1.0 - grow * (trial % 4 == 1), 2, 0.5 + grow));
    }
    ZxPtr<ZxCartesianTransformation3d> placement = ZxTestPlacement(ZxgVector3d(0, 0, 1), 0.0, move);
    ZxSArray<ZxPtr<ZxBrepModel>> facesB;
    ASSERT_EQ(OccOneFaceModels(*other, facesB), 0);
    for (const ZxPtr<ZxBrepModel>& f : facesB)
      f->SetPlacement(placement.Get());
    const TopoDS_Shape shapeB = Moved(OccShapeOf(*other), move);
    const std::vector<TopoDS_Face> shapesB = FacesOf(shapeB);

    ZxSArray<ZxCompareResult> ra, rb;
    ASSERT_EQ(CompareZxSurfaces(facesA, facesB, tol, ra, rb, nullptr, nullptr, nullptr, nullptr), 0);
    const TopoDS_Shape shapeA = OccShapeOf(*box);
    for (int list = 0; list < 2; ++list)
    {
      const std::vector<TopoDS_Face>& mine = list == 0 ? shapesA : shapesB;
      const TopoDS_Shape& theirs = list == 0 ? shapeB : shapeA;
      const ZxSArray<ZxCompareResult>& results = list == 0 ? ra : rb;
      for (std::size_t i = 0; i < mine.size(); ++i)
      {
        const double farthest = FarthestSample(mine[i], theirs, 6);
        if (std::fabs(farthest - tol) < 0.2 * tol)
          continue;
        ++compared;
        EXPECT_EQ(results[int(i)].found, farthest < tol) << "list " << list << " face " << i << ": " << farthest;
      }
    }
  }
  EXPECT_GT(compared, 40);
}

TEST(CompareSurfacesReference, PartAreasAreThoseOfTheFacesTheSplitterCutsOut)
{
  // A box against taller copies of seeded heights: B's faces cut by A's shape with the splitter;
  // each piece is found when its centre lies on A, and the found and not-found areas of B's faces
  // are those of our first and third set.
  const double tol = 0.001;
  std::mt19937 random(7);
  std::uniform_real_distribution<double> height(1.05, 1.8);
  const ZxPtr<ZxBrepModel> box = OccBoxItem(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 1));
  ZxSArray<ZxPtr<ZxBrepModel>> facesA;
  ASSERT_EQ(OccOneFaceModels(*box, facesA), 0);
  const TopoDS_Shape shapeA = OccShapeOf(*box);
  for (int trial = 0; trial < 3; ++trial)
  {
    const double h = height(random);
    SCOPED_TRACE(h);
    const ZxPtr<ZxBrepModel> taller = OccBoxItem(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, h));
    ZxSArray<ZxPtr<ZxBrepModel>> facesB;
    ASSERT_EQ(OccOneFaceModels(*taller, facesB), 0);
    ZxSArray<ZxCompareResult> ra, rb;
    ZxSArray<ZxSet*> sets;
    ASSERT_EQ(CompareZxSurfaces(facesA, facesB, tol, ra, rb, &sets, nullptr, nullptr, nullptr), 0);
    ASSERT_EQ(sets.GetCount(), 3u);

    BRepAlgoAPI_Splitter splitter;
    TopTools_ListOfShape arguments, tools;
    arguments.Append(OccShapeOf(*taller));
    tools.Append(shapeA);
    splitter.SetArguments(arguments);
    splitter.SetTools(tools);
    splitter.Build();
    ASSERT_TRUE(splitter.IsDone());
    double found = 0.0, lost = 0.0;
    for (const TopoDS_Face& piece : FacesOf(splitter.Shape()))
    {
      // Pieces inside the box (the splitter's inner faces) are no part of B's surface.
      GProp_GProps props;
      BRepGProp::SurfaceProperties(piece, props);
      const gp_Pnt centre = props.CentreOfMass();
      const bool onB = std::fabs(centre.X()) < 1e-9 || std::fabs(centre.X() - 1) < 1e-9 ||
                       std::fabs(centre.Y()) < 1e-9 || std::fabs(centre.Y() - 1) < 1e-9 || std::fabs(centre.Z()) < 1e-9 ||
                       std::fabs(centre.Z() - h) < 1e-9;
      if (!onB)
        continue;
      (DistanceTo(centre, shapeA) < tol ? found : lost) += AreaOf(piece);
    }
    EXPECT_NEAR(ZxTestSetArea(*sets[0]), found, 1e-5);
    EXPECT_NEAR(ZxTestSetArea(*sets[2]), lost, 1e-5);
    EXPECT_NEAR(found + lost, AreaOf(OccShapeOf(*taller)), 1e-9);
    for (ZxSet* s : sets)
      s->RemoveReference();
  }
}
