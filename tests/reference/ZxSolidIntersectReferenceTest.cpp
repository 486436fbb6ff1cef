// The common volume of two tessellated solids beside CGAL's corefinement
// (Polygon_mesh_processing::corefine_and_compute_intersection, then volume) on the same placed
// meshes: boxes, UV spheres, tori and an L-shaped prism, in seeded random placements.
//
// CGAL's corefinement, inlined with optimisation, trips the compiler's uninitialised-use analysis
// inside the standard pair it returns; the warning is about that library code.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/corefinement.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Surface_mesh.h>

#include "../solidintersect/ZxSolidIntersectSupport.h"

using namespace zxsi;

namespace
{
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Mesh = CGAL::Surface_mesh<Kernel::Point_3>;
namespace PMP = CGAL::Polygon_mesh_processing;

// The mesh under the matrix, with its coordinates rounded to float as our point pools hold them.
Mesh ToCgal(const ZxTestMesh& m, const ZxMatrix* matrix)
{
  Mesh out;
  std::vector<Mesh::Vertex_index> v;
  for (const ZxgVector3d& p : m.points)
  {
    double q[3];
    TransformPoint(matrix, p.AsArray(), q, true);
    v.push_back(out.add_vertex(Kernel::Point_3(double(float(q[0])), double(float(q[1])), double(float(q[2])))));
  }
  for (const auto& t : m.triangles)
    out.add_face(v[t[0]], v[t[1]], v[t[2]]);
  return out;
}

double CgalCommonVolume(const ZxTestMesh& a, const ZxMatrix* ma, const ZxTestMesh& b, const ZxMatrix* mb)
{
  Mesh ca = ToCgal(a, ma), cb = ToCgal(b, mb), out;
  if (!PMP::corefine_and_compute_intersection(ca, cb, out))
    return -1.0;
  return out.number_of_faces() == 0 ? 0.0 : PMP::volume(out);
}

struct Shape
{
  const char* name;
  ZxTestMesh mesh;
};

std::vector<Shape> Shapes()
{
  return {{"box", ZxTestBoxMesh({-0.6, -0.5, -0.4}, {0.6, 0.5, 0.4})},
          {"sphere", ZxTestUvSphereMesh({0, 0, 0}, 0.7, 32, 16)},
          {"torus", TorusMesh({0, 0, 0}, 0.6, 0.25, 32, 16)},
          {"L", LMesh({-1, -1, -0.5}, 1.0)}};
}

ZxMatrix RandomPlacement(std::mt19937& random, double reach)
{
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  ZxgVector3d axis(u(random), u(random), u(random));
  if (axis.Normalize() != 0)
    axis = ZxgVector3d(0, 0, 1);
  return PlacementMatrix(axis, 3.14159 * u(random), ZxgVector3d(u(random), u(random), u(random)) * reach);
}

TEST(ZxSolidIntersectReference, CommonVolumeAgreesWithCorefinement)
{
  const std::vector<Shape> shapes = Shapes();
  std::mt19937 random(17u);
  int compared = 0;
  for (std::size_t i = 0; i < shapes.size(); ++i)
  {
    for (std::size_t j = 0; j < shapes.size(); ++j)
    {
      for (int trial = 0; trial < 3; ++trial)
      {
        const ZxMatrix ma = RandomPlacement(random, 0.1);
        const ZxMatrix mb = RandomPlacement(random, 0.5);
        SCOPED_TRACE(std::string(shapes[i].name) + " with " + shapes[j].name + ", trial " + std::to_string(trial));
        const double expected = CgalCommonVolume(shapes[i].mesh, &ma, shapes[j].mesh, &mb);
        ASSERT_GE(expected, 0.0) << "CGAL corefinement failed";
        const CommonPart ours = Common(shapes[i].mesh, shapes[j].mesh, 1e-6, &ma, &mb);
        ASSERT_EQ(ours.status, 0);
        if (expected < 1e-9)
        {
          EXPECT_TRUE(ours.data.IsNull() || std::fabs(ours.volume) < 1e-6);
          continue;
        }
        ASSERT_FALSE(ours.data.IsNull());
        EXPECT_NEAR(ours.volume, expected, 1e-5 + 1e-5 * expected);
        EXPECT_EQ(ours.openEdges, 0);
        ++compared;
      }
    }
  }
  EXPECT_GT(compared, 30);
}

TEST(ZxSolidIntersectReference, FarFromTheOriginAndLarge)
{
  // The same pairs a thousand times larger and a hundred times farther away: the working
  // tolerance follows the coordinates.
  const std::vector<Shape> shapes = Shapes();
  std::mt19937 random(29u);
  for (std::size_t i = 0; i < shapes.size(); ++i)
  {
    const std::size_t j = (i + 1) % shapes.size();
    ZxMatrix ma = RandomPlacement(random, 0.1), mb = RandomPlacement(random, 0.4);
    for (ZxMatrix* m : {&ma, &mb})
    {
      for (int k = 0; k < 12; ++k)
        m->m[k] *= 1000.0;
      m->m[12] = m->m[12] * 1000.0 + 1e5;
      m->m[13] = m->m[13] * 1000.0 - 2e5;
      m->m[14] *= 1000.0;
    }
    SCOPED_TRACE(std::string(shapes[i].name) + " with " + shapes[j].name);
    const double expected = CgalCommonVolume(shapes[i].mesh, &ma, shapes[j].mesh, &mb);
    const CommonPart ours = Common(shapes[i].mesh, shapes[j].mesh, 1e-6, &ma, &mb);
    ASSERT_EQ(ours.status, 0);
    ASSERT_GT(expected, 0.0);
    ASSERT_FALSE(ours.data.IsNull());
    // Float coordinates near 2e5 are good to 0.016 on solids a thousand across.
    EXPECT_NEAR(ours.volume, expected, 2e-5 * expected);
    EXPECT_EQ(ours.openEdges, 0);
  }
}
} // namespace
