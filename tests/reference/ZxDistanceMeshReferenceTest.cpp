// The tessellation distance searches beside independent libraries: FCL's mesh distance (OBBRSS
// trees) for body pairs, CGAL's AABB tree for points against a mesh, and OpenCASCADE's extrema for
// a point against an exact model.
#include <cfloat>
#include <cmath>
#include <list>
#include <memory>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <gp_Ax2.hxx>
#include <gp_Pnt.hxx>

#include <CGAL/AABB_traits.h>
#include <CGAL/AABB_tree.h>
#include <CGAL/AABB_triangle_primitive.h>
#include <CGAL/Simple_cartesian.h>

#include <fcl/narrowphase/collision_object.h>
#include <fcl/narrowphase/distance.h>

#include <zx/model/ZxPoint.h>

#include <ZxOccTestModels.h>
#include <ZxTestFcl.h>
#include <ZxTestMeshes.h>

#include "distance/ZxDistance.h"
#include "distance/ZxGraphicDistance.h"

namespace
{
// Every triangle a face of its own.
ZxTestMesh FacePerTriangle(ZxTestMesh mesh)
{
  // The entry for each triangle holds its face number, so writing the index gives no two triangles
  // the same face. The mesh came in by value, and the caller's grouping is unchanged.
  for (std::size_t i = 0; i < mesh.faces.size(); ++i)
    mesh.faces[i] = int(i);
  return mesh;
}

// The placements go into the collision objects, so a and b stay in their local coordinates, just
// as they do in the stored tessellation.
double FclDistance(const ZxTestMesh& a, const ZxTestMesh& b, const ZxMatrix& ma, const ZxMatrix& mb)
{
  fcl::CollisionObjectd oa(ZxTestFclMesh(a), ZxTestFclTransform(ma));
  fcl::CollisionObjectd ob(ZxTestFclMesh(b), ZxTestFclTransform(mb));
  fcl::DistanceRequestd request(true);
  fcl::DistanceResultd result;
  fcl::distance(&oa, &ob, request, result);
  return result.min_distance;
}

// The translation is drawn from a cube reaching spread to either side of the origin on each axis.
// The result is a plain matrix, which stays valid after the transformation object is released.
ZxMatrix RandomPlacement(std::mt19937& random, double spread)
{
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  ZxgVector3d axis(unit(random), unit(random), unit(random));
  if (axis.Normalize() != 0)
    axis = ZxgVector3d(0, 0, 1);
  ZxPtr<ZxCartesianTransformation3d> t = ZxTestPlacement(
    axis, 3.14159 * unit(random), ZxgVector3d(spread * unit(random), spread * unit(random), spread * unit(random)));
  ZxMatrix m;
  t->GetMatrix(m);
  return m;
}
} // namespace

// Each pair is tessellated once, and its twelve trials differ only in the two matrices, handed
// alike to FCL and to the search.
TEST(ZxDistanceMeshReference, BodyPairDistancesAgreeWithFcl)
{
  struct Pair
  {
    ZxTestMesh first, second;
    // Reach of the second body's random translation. Too small a value makes most trials touch and
    // be skipped.
    double spread;
  };
  const Pair pairs[] = {
    {ZxTestUvSphereMesh(ZxgVector3d(0, 0, 0), 1.0, 20, 10), ZxTestUvSphereMesh(ZxgVector3d(0, 0, 0), 0.6, 16, 8), 4.0},
    {ZxTestBoxMesh(ZxgVector3d(-1, -1, -1), ZxgVector3d(1, 1, 1)), ZxTestCylinderMesh(0.4, 1.5, 16), 4.5},
    {ZxTestBoxMesh(ZxgVector3d(0, 0, 0), ZxgVector3d(3, 2, 0.02)), ZxTestTetraMesh(), 3.0},  // a thin plate
    {ZxTestPlaneGridMesh(6, 4, 0.5, 0.5), ZxTestBoxMesh(ZxgVector3d(0, 0, 0), ZxgVector3d(0.3, 0.2, 0.1)), 3.0},
  };
  std::mt19937 random(20261229u);
  int measured = 0;
  for (const Pair& pair : pairs)
  {
    // The converted meshes feed both FCL and the stored tessellation, so rounding of the vertices
    // cannot show up as a difference between the two answers.
    const ZxTestMesh a = ZxTestMeshAsFloats(pair.first), b = ZxTestMeshAsFloats(pair.second);
    ZxPtr<ZxStoredArrayOfSolidFaceTessData> ta = ZxTestMakeStoredTessData(a), tb = ZxTestMakeStoredTessData(b);
    ZxPtr<ZxAnyTessDataPointer> pa = ZxTestPointer(ta.Get()), pb = ZxTestPointer(tb.Get());
    for (int trial = 0; trial < 12; ++trial)
    {
      const ZxMatrix ma = RandomPlacement(random, 0.2);
      const ZxMatrix mb = RandomPlacement(random, pair.spread);
      const double reference = FclDistance(a, b, ma, mb);
      // Written as a negated comparison so that zero, negative values and NaN are all skipped.
      if (!(reference > 1e-3))
        continue;  // touching or interpenetrating: FCL answers no distance there
      const ZxGDParamMultiTess parameters(pa.Get(), pb.Get(), &ma, &mb, -1, -1, 1e-9, 1e-12);
      ZxArrayOfDistances out(1);
      ASSERT_EQ(ZxGraphDistanceMultiTess::DistanceMinimize(parameters, out, DBL_MAX), 0);
      ASSERT_GT(out.Size(), 0u);
      EXPECT_NEAR(out[0].distance, reference, 1e-6) << "pair " << (&pair - pairs) << " trial " << trial;
      // The two witness points must themselves be as far apart as the distance reported, which a
      // correct number with wrong points would fail.
      EXPECT_NEAR((out[0].pointA - out[0].pointB).Length(), out[0].distance, 1e-9);
      ++measured;
    }
  }
  // Of the 48 trials at least 20 must have been measured, so the test cannot pass by skipping
  // nearly everything.
  EXPECT_GE(measured, 20);
}

TEST(ZxDistanceMeshReference, ManyCandidateFacePairsAgreeWithFcl)
{
  // Two spheres of one face per triangle: more than 25000 face pairs lie within the first bound,
  // so partial searches prune the list while it is collected.
  const ZxTestMesh a = FacePerTriangle(ZxTestMeshAsFloats(ZxTestUvSphereMesh(ZxgVector3d(0, 0, 0), 1.0, 30, 15)));
  const ZxTestMesh b = FacePerTriangle(ZxTestMeshAsFloats(ZxTestUvSphereMesh(ZxgVector3d(0, 0, 0), 1.0, 30, 15)));
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> ta = ZxTestMakeStoredTessData(a), tb = ZxTestMakeStoredTessData(b);
  ZxPtr<ZxAnyTessDataPointer> pa = ZxTestPointer(ta.Get()), pb = ZxTestPointer(tb.Get());
  const ZxMatrix identity;
  ZxMatrix apart;
  // These two elements move the second sphere by 2.4 in x and 0.3 in y. The centres are then about
  // 2.42 apart, which leaves a gap of roughly 0.42 between the unit spheres.
  apart[12] = 2.4;
  apart[13] = 0.3;
  const double reference = FclDistance(a, b, identity, apart);
  // Both limits lie far above the real gap, so starting with a finite bound must lead to the same
  // minimum as starting with none.
  for (double limit : {DBL_MAX, 50.0})
  {
    // The first body gets a null matrix while FCL gets the identity; the two have to mean the same
    // for the answers to agree.
    const ZxGDParamMultiTess parameters(pa.Get(), pb.Get(), nullptr, &apart, -1, -1, 1e-9, 1e-12);
    ZxArrayOfDistances out(1);
    ASSERT_EQ(ZxGraphDistanceMultiTess::DistanceMinimize(parameters, out, limit), 0);
    ASSERT_GT(out.Size(), 0u);
    EXPECT_NEAR(out[0].distance, reference, 1e-6);
  }
}

// CGAL measures to the triangles and not to a solid, so points inside a closed mesh have an
// ordinary positive distance and none need skipping.
TEST(ZxDistanceMeshReference, PointDistancesAgreeWithCgal)
{
  using Kernel = CGAL::Simple_cartesian<double>;
  using Triangle = Kernel::Triangle_3;
  using Iterator = std::list<Triangle>::iterator;
  using Primitive = CGAL::AABB_triangle_primitive<Kernel, Iterator>;
  using Tree = CGAL::AABB_tree<CGAL::AABB_traits<Kernel, Primitive>>;

  const ZxTestMesh meshes[] = {
    ZxTestMeshAsFloats(ZxTestCylinderMesh(1.0, 2.0, 20)),
    FacePerTriangle(ZxTestMeshAsFloats(ZxTestUvSphereMesh(ZxgVector3d(1, 2, 3), 1.5, 16, 8))),
    ZxTestMeshAsFloats(ZxTestPlaneGridMesh(5, 5, 0.4, 0.4))};
  std::mt19937 random(7u);
  std::uniform_real_distribution<double> unit(-4.0, 4.0);
  for (const ZxTestMesh& mesh : meshes)
  {
    // The tree's primitives keep iterators into this list, so it must outlive the tree and stay
    // unchanged while queries run.
    std::list<Triangle> triangles;
    for (std::size_t t = 0; t < mesh.triangles.size(); ++t)
    {
      const auto c = mesh.Corners(t);
      triangles.emplace_back(Kernel::Point_3(c[0].x, c[0].y, c[0].z), Kernel::Point_3(c[1].x, c[1].y, c[1].z),
                             Kernel::Point_3(c[2].x, c[2].y, c[2].z));
    }
    Tree tree(triangles.begin(), triangles.end());
    // This only prepares better starting hints for the queries; the distances stay the same.
    tree.accelerate_distance_queries();
    ZxPtr<ZxStoredArrayOfSolidFaceTessData> tess = ZxTestMakeStoredTessData(mesh);
    ZxPtr<ZxAnyTessDataPointer> pointer = ZxTestPointer(tess.Get());
    for (int i = 0; i < 60; ++i)
    {
      const ZxgVector3d p(unit(random), unit(random), unit(random));
      // The tree answers squared distances, hence the root before comparing.
      const double reference = std::sqrt(tree.squared_distance(Kernel::Point_3(p.x, p.y, p.z)));
      // A tolerance of 1e-9: the search and its walks stop only at the exact minimum.
      const ZxGDParamPointMultiTess parameters(p, pointer.Get(), nullptr, -1, 1e-9, 1e-12);
      ZxArrayOfDistances out(1);
      ASSERT_EQ(ZxGraphDistancePointMultiTess::DistanceMinimize(parameters, out, DBL_MAX), 0);
      ASSERT_GT(out.Size(), 0u);
      EXPECT_NEAR(out[0].distance, reference, 1e-9);
      // The query point is the first argument and the mesh the second, so pointB is the witness on
      // the mesh.
      EXPECT_NEAR((out[0].pointB - p).Length(), out[0].distance, 1e-9);
    }
  }
}

TEST(ZxDistanceMeshReference, PointToExactModelsAgreesWithOpenCascadeExtrema)
{
  struct Model
  {
    ZxPtr<ZxBrepModel> item;
    TopoDS_Shape shape;
  };
  ZxOccItemOptions options;
  // A coarse tessellation on purpose of the comparison below: a chord height of 0.05 is 50000
  // times the 1e-6 allowed there, so distances to the facets alone would not do on the curved
  // models.
  options.chordHeight = 0.05;
  ZxgAxis2Placement axis;
  // Item and shape in each row must describe the same solid. The cylinder and torus shapes use the
  // kernel's default axes, so the default axis above has to be the origin with z upwards.
  const Model models[] = {
    {OccBoxItem(ZxgVector3d(0, 0, 0), ZxgVector3d(2, 1, 3), options), BRepPrimAPI_MakeBox(2.0, 1.0, 3.0).Shape()},
    {OccSphereItem(ZxgVector3d(1, -1, 0.5), 1.5, options), BRepPrimAPI_MakeSphere(gp_Pnt(1, -1, 0.5), 1.5).Shape()},
    {OccCylinderItem(axis, 1.0, 2.5, options), BRepPrimAPI_MakeCylinder(1.0, 2.5).Shape()},
    {OccTorusItem(axis, 2.0, 0.5, options), BRepPrimAPI_MakeTorus(2.0, 0.5).Shape()},
  };
  std::mt19937 random(11u);
  std::uniform_real_distribution<double> unit(-5.0, 5.0);
  for (const Model& model : models)
  {
    ASSERT_FALSE(model.item.IsNull());
    ZxPtr<ZxAnyTessDataPointer> pointer = ZxTestPointer(model.item->GetTessellation().Get());
    ZxDistanceParameters parameters(1e-7);
    // The model is the second argument of Calculate, so its tessellation is set for argument 2.
    parameters.SetAnyTessArg2(pointer.Get());
    for (int i = 0; i < 15; ++i)
    {
      const gp_Pnt p(unit(random), unit(random), unit(random));
      // The point becomes a vertex because the extrema work between shapes; for a vertex inside a
      // solid they give zero, which the check below filters out.
      BRepExtrema_DistShapeShape extrema(BRepBuilderAPI_MakeVertex(p).Vertex(), model.shape);
      ASSERT_TRUE(extrema.IsDone());
      const double reference = extrema.Value();
      if (reference < 1e-3)
        continue;  // inside the solid: the distance to its boundary is another question
      ZxPtr<ZxPoint> point(ZxPoint::Create(p.X(), p.Y(), p.Z()));
      ZxSArray<ZxDistanceResult> results;
      ASSERT_EQ(ZxDistance::Calculate(*point, *model.item, parameters, results), 0);
      ASSERT_EQ(results.GetCount(), 1u);
      // The pointer difference recovers the row number in models, so a failure names the solid and
      // the point.
      EXPECT_NEAR(results[0].Result(), reference, 1e-6) << "model " << (&model - models) << " point " << i;
    }
  }
}
