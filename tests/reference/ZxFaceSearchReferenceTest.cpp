// The point-on-face search beside OpenCASCADE: feet and distances of surface projections against
// GeomAPI_ProjectPointOnSurf, and "on a face within the tolerance" against the distance to the
// part's shell by BRepExtrema_DistShapeShape.
#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Ax3.hxx>

#include <zx/surfaces/ZxgElementarySurfaces.h>
#include <zx/tess/ZxGraphicParameters.h>

#include "ZxOccFaceModels.h"
#include "ZxOccTestModels.h"
#include "compare/ZxFaceRecords.h"
#include "compare/ZxPointOnFace.h"

namespace
{
// All three axes are copied, not just Z, because OpenCASCADE chooses the X direction itself when a
// gp_Ax3 is made from a point and a direction.
ZxgAxis2Placement Frame(const gp_Ax3& a)
{
  ZxgAxis2Placement p;
  p.location = {a.Location().X(), a.Location().Y(), a.Location().Z()};
  p.zAxis = {a.Direction().X(), a.Direction().Y(), a.Direction().Z()};
  p.xAxis = {a.XDirection().X(), a.XDirection().Y(), a.XDirection().Z()};
  p.yAxis = {a.YDirection().X(), a.YDirection().Y(), a.YDirection().Z()};
  return p;
}
} // namespace

TEST(ZxFaceSearchReference, SurfaceFeetAgreeWithOpenCascade)
{
  std::mt19937 rng(99);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  for (int round = 0; round < 8; ++round)
  {
    // The third component lies between 1 and 3, so the vector cannot be zero, which gp_Dir would
    // reject with an exception.
    gp_Dir z(u(rng), u(rng), u(rng) + 2.0);
    const gp_Ax3 axis(gp_Pnt(10 * u(rng), 10 * u(rng), 10 * u(rng)), z);
    const double r = 1.0 + std::fabs(u(rng));
    struct Pair
    {
      std::unique_ptr<ZxgSurface> ours;
      Handle(Geom_Surface) theirs;
    } pairs[4];
    pairs[0] = {std::make_unique<ZxgCylinder>(Frame(axis), r), new Geom_CylindricalSurface(axis, r)};
    pairs[1] = {std::make_unique<ZxgSphere>(Frame(axis), r), new Geom_SphericalSurface(axis, r)};
    // The major radius is three times the minor one, so the tube never meets itself.
    pairs[2] = {std::make_unique<ZxgTorus>(Frame(axis), 3.0 * r, r), new Geom_ToroidalSurface(axis, 3.0 * r, r)};
    // The two constructors take radius and semi-angle in opposite orders.
    pairs[3] = {std::make_unique<ZxgCone>(Frame(axis), r, 0.3), new Geom_ConicalSurface(axis, 0.3, r)};
    for (const Pair& pair : pairs)
    {
      SCOPED_TRACE(testing::Message() << "round " << round << " type " << pair.ours->GetType());
      for (int k = 0; k < 40; ++k)
      {
        const gp_Pnt q(axis.Location().X() + 3 * r * u(rng), axis.Location().Y() + 3 * r * u(rng),
                       axis.Location().Z() + 3 * r * u(rng));
        GeomAPI_ProjectPointOnSurf reference(q, pair.theirs);
        // OpenCASCADE may find no foot at all, and asking it for the lowest distance would then
        // throw.
        if (reference.NbPoints() == 0)
          continue;
        const double expected = reference.LowerDistance();
        const gp_Pnt foot = reference.NearestPoint();
        const double p[3] = {q.X(), q.Y(), q.Z()};
        ZxTStructArray<ZxgSurfacePointAnswer> answers;
        ASSERT_EQ(pair.ours->ProjectPoint(p, true, nullptr, 1e-10, false, answers), 0);
        ASSERT_EQ(answers.GetCount(), 1u);
        const ZxgSurfacePointAnswer& a = answers[0];
        // The bound grows with the distance: 1e-9 close to the surface, 5e-9 at a distance of 4.
        EXPECT_NEAR(a.distance, expected, 1e-9 * (1.0 + expected));
        // The feet agree where the nearest foot is unique (not on an axis of symmetry).
        if (std::fabs(a.distance - expected) < 1e-9 && a.distance < 0.9 * r)
        {
          // The limit of 0.9 r keeps out the places where many feet are equally near: the
          // cylinder's axis, the sphere's centre and the torus's tube centre line all lie r from
          // the surface.
          EXPECT_NEAR(std::hypot(a.point.x - foot.X(), a.point.y - foot.Y(), a.point.z - foot.Z()), 0.0, 1e-7);
        }
      }
    }
  }
}

TEST(ZxFaceSearchReference, OnAFaceWithinTheToleranceAgreesWithTheShellDistance)
{
  // The part, built here as the test models build it, and its one-face models.
  BRepPrimAPI_MakeBox box(4.0, 3.0, 2.0);
  BRepFilletAPI_MakeFillet fillet(box.Shape());
  // The map holds an edge once although two faces share it, so each edge gets its fillet a single
  // time.
  TopTools_IndexedMapOfShape edges;
  TopExp::MapShapes(box.Shape(), TopAbs_EDGE, edges);
  for (int i = 1; i <= edges.Extent(); ++i)
    fillet.Add(0.5, TopoDS::Edge(edges(i)));
  // The shell is taken instead of the solid because a point inside a solid is at distance 0 from
  // it, whereas inner points must measure their distance to the boundary here.
  const TopoDS_Shape shell = TopExp_Explorer(fillet.Shape(), TopAbs_SHELL).Current();
  const ZxPtr<ZxBrepModel> part = OccFilletedBoxItem(ZxgVector3d(4, 3, 2), 0.5);
  ZxSArray<ZxPtr<ZxBrepModel>> faces;
  ASSERT_EQ(OccOneFaceModels(*part, faces), 0);
  ZxSArray<ZxFaceCompareRecord*> records;
  ZxFaceRecordNode* root = nullptr;
  ASSERT_EQ(CollectFaceRecords(faces, records), 0);
  ASSERT_EQ(BuildFaceRecordTree(records, &root), 0);
  ZxGraphicParameters parameters(500.0, 20.0, 5);
  // The global points at a local variable; it is set back to null at the end of the test, while
  // parameters still exists.
  CompareGraphicParameters = &parameters;

  const double tol = 0.01;
  std::mt19937 rng(4);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  int on = 0, off = 0;
  for (int k = 0; k < 300; ++k)
  {
    // A point near the shell: a random point moved towards its foot, to a random distance of up
    // to 2.5 tolerances on either side.
    const gp_Pnt seed(-0.5 + 5.0 * u(rng), -0.5 + 4.0 * u(rng), -0.5 + 3.0 * u(rng));
    BRepExtrema_DistShapeShape toFoot(BRepBuilderAPI_MakeVertex(seed).Vertex(), shell);
    ASSERT_TRUE(toFoot.IsDone());
    const gp_Pnt foot = toFoot.PointOnShape2(1);
    const gp_Vec away(foot, seed);
    // A seed practically on the shell gives no direction to move along, and normalising a zero
    // vector would throw.
    if (away.Magnitude() < 1e-9)
      continue;
    const gp_Pnt p = foot.Translated(away.Normalized() * (2.5 * tol * u(rng)));
    BRepExtrema_DistShapeShape distance(BRepBuilderAPI_MakeVertex(p).Vertex(), shell);
    const double d = distance.Value();
    // Points between 0.008 and 0.012 are left out, since there a small numerical difference could
    // decide the answer. Of distances spread evenly up to 0.025, about a third stay on the near
    // side and half on the far side.
    if (std::fabs(d - tol) < 0.2 * tol)
      continue;
    ZxFaceCompareRecord* face = nullptr;
    ZxUVPair uv;
    ZxgVector3d point;
    // A return of 0 does not mean that a face was found; that is told by face, which starts as
    // null for every point.
    ASSERT_EQ(FindFaceNearPoint(ZxgVector3d(p.X(), p.Y(), p.Z()), root, tol, face, uv, point, nullptr), 0);
    EXPECT_EQ(face != nullptr, d <= tol) << "point " << k << " at " << d;
    (d <= tol ? on : off) += 1;
  }
  // Both answers must occur often enough, or a search that gave the same answer everywhere could
  // pass.
  EXPECT_GT(on, 50);
  EXPECT_GT(off, 50);
  CompareGraphicParameters = nullptr;
  DeleteFaceRecordTree(root);
  // The root is deleted separately, after the call that takes down the tree, so the order of these
  // two lines matters.
  delete root;
}
