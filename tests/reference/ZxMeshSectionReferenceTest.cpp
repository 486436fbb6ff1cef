// Sections of triangle meshes beside CGAL's Polygon_mesh_slicer on the same (float) points: the
// same numbers of polylines and of closed ones and total lengths within 1e-9 relative, on seeded
// planes, planes through mesh vertices and planes along mesh edges, through UV spheres, tori and
// boxes. And the segment set beside a brute-force cutter that decides by the signs of the
// vertices alone.
#include <cmath>
#include <random>
#include <vector>

#include <gtest/gtest.h>

// The slicer's graph code (Boost) trips a false uninitialised-use warning of the optimiser.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_slicer.h>
#include <CGAL/Surface_mesh.h>
#pragma GCC diagnostic pop

#include <zx/curves/ZxgCompositeCurve.h>

#include "ZxTestMeshes.h"
#include "ZxTestPolyBrepKinds.h"

#include "section/ZxSection.h"

namespace
{
using K = CGAL::Exact_predicates_inexact_constructions_kernel;
using Mesh = CGAL::Surface_mesh<K::Point_3>;
using Polyline = std::vector<K::Point_3>;

class MeshSection : public ZxSection
{
public:
  using ZxSection::BuildZxCurves;
  using ZxSection::Cut;
  using ZxSection::GetSegmentCurves;
};

// The mesh's points as floats, the precision our tessellations keep.
ZxgVector3d Rounded(const ZxgVector3d& p) { return ZxgVector3d(float(p.x), float(p.y), float(p.z)); }

Mesh ToCgal(const ZxTestMesh& mesh)
{
  Mesh out;
  std::vector<Mesh::Vertex_index> vertices;
  for (const ZxgVector3d& p : mesh.points)
  {
    const ZxgVector3d r = Rounded(p);
    vertices.push_back(out.add_vertex(K::Point_3(r.x, r.y, r.z)));
  }
  for (const auto& t : mesh.triangles)
    out.add_face(vertices[t[0]], vertices[t[1]], vertices[t[2]]);
  return out;
}

struct Summary
{
  int curves = 0;
  int closed = 0;
  double length = 0.0;
};

Summary CgalSection(const Mesh& mesh, const ZxgVector3d& origin, const ZxgVector3d& normal)
{
  CGAL::Polygon_mesh_slicer<Mesh, K> slicer(mesh);
  std::vector<Polyline> polylines;
  const double d = -(normal.x * origin.x + normal.y * origin.y + normal.z * origin.z);
  slicer(K::Plane_3(normal.x, normal.y, normal.z, d), std::back_inserter(polylines));
  Summary s;
  for (const Polyline& p : polylines)
  {
    if (p.size() < 2)
      continue;
    ++s.curves;
    s.closed += p.front() == p.back() ? 1 : 0;
    for (std::size_t i = 1; i < p.size(); ++i)
      s.length += std::sqrt(CGAL::squared_distance(p[i - 1], p[i]));
  }
  return s;
}

Summary OurSection(const ZxPolyBrepData& data, const ZxgVector3d& origin, const ZxgVector3d& normal,
                   double tolerance)
{
  MeshSection section;
  section.Cut(data, origin, normal, nullptr);
  section.BuildZxCurves(tolerance, nullptr, false);
  Summary s;
  for (const ZxPtr<ZxCurve>& c : section.GetResultCurves())
  {
    ++s.curves;
    const ZxgCurve* g = c->GetGeometry();
    const bool closed = g->IsKindOf(ZxTypeId_CompositeCurve)
                            ? static_cast<const ZxgCompositeCurve*>(g)->GetClosedFlag()
                            : g->IsClosed(&tolerance);
    s.closed += closed ? 1 : 0;
    s.length += g->ComputeLength();
  }
  return s;
}

struct Plane
{
  ZxgVector3d origin, normal;
};

// Seeded planes through the middle of the mesh's box, and planes through its vertices.
std::vector<Plane> SeededPlanes(const ZxTestMesh& mesh, unsigned seed, int general, int throughVertices)
{
  ZxgVector3d lo = mesh.points[0], hi = mesh.points[0];
  for (const ZxgVector3d& p : mesh.points)
  {
    lo = ZxgVector3d(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
    hi = ZxgVector3d(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
  }
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0), sym(-1.0, 1.0);
  std::vector<Plane> planes;
  while (int(planes.size()) < general + throughVertices)
  {
    ZxgVector3d normal(sym(random), sym(random), sym(random));
    if (normal.Length() < 0.2)
      continue;
    ZxgVector3d origin;
    if (int(planes.size()) < general)
      origin = ZxgVector3d(lo.x + (hi.x - lo.x) * (0.2 + 0.6 * unit(random)),
                           lo.y + (hi.y - lo.y) * (0.2 + 0.6 * unit(random)),
                           lo.z + (hi.z - lo.z) * (0.2 + 0.6 * unit(random)));
    else
      origin = Rounded(mesh.points[std::size_t(unit(random) * double(mesh.points.size() - 1))]);
    planes.push_back({origin, normal});
  }
  return planes;
}

void CompareWithCgal(const ZxTestMesh& mesh, const std::vector<Plane>& planes)
{
  const Mesh cgal = ToCgal(mesh);
  ZxPtr<ZxPolyBrepData> data = ZxTestMakePolyBrepKind(mesh, ZxTestPrimitiveKind::Triangles, false);
  for (const Plane& plane : planes)
  {
    SCOPED_TRACE(testing::Message() << "plane through (" << plane.origin.x << ", " << plane.origin.y << ", "
                                    << plane.origin.z << ") normal (" << plane.normal.x << ", " << plane.normal.y
                                    << ", " << plane.normal.z << ")");
    const Summary reference = CgalSection(cgal, plane.origin, plane.normal);
    const Summary ours = OurSection(*data, plane.origin, plane.normal, 1e-9);
    EXPECT_EQ(ours.curves, reference.curves);
    EXPECT_EQ(ours.closed, reference.closed);
    EXPECT_NEAR(ours.length, reference.length, 1e-9 * std::max(1.0, reference.length));
  }
}
} // namespace

TEST(ZxMeshSectionReference, UvSphereTorusAndBoxBesideCgal)
{
  const ZxTestMesh sphere = ZxTestUvSphereMesh({0.25, -0.5, 1.0}, 1.3, 24, 12);
  std::vector<Plane> planes = SeededPlanes(sphere, 5u, 12, 6);
  planes.push_back({{0.25, -0.5, 1.0}, {0, 0, 1}});  // along the equator's edges
  CompareWithCgal(sphere, planes);

  const ZxTestMesh torus = ZxTestTorusMesh({1.0, 2.0, -0.5}, 3.0, 1.0, 36, 18);
  planes = SeededPlanes(torus, 6u, 12, 6);
  planes.push_back({{1.0, 2.0, -0.5}, {0, 0, 1}});  // along the outer ring's edges
  planes.push_back({{1.0, 2.0, 0.5}, {0, 0, 1}});   // above the top ring: a miss
  CompareWithCgal(torus, planes);

  const ZxTestMesh box = ZxTestBoxMesh({-1.0, 0.0, 2.0}, {2.0, 1.5, 3.0});
  planes = SeededPlanes(box, 7u, 12, 6);
  for (const Plane& along : {Plane{{0, 0, 2.0}, {0, 0, 1}}, Plane{{2.0, 0, 0}, {1, 0, 0}},
                             Plane{{-1.0, 0.0, 2.0}, {1.5, -3.0, 0.0}}})  // the last through two vertical edges
    planes.push_back(along);
  CompareWithCgal(box, planes);
}

TEST(ZxMeshSectionReference, SegmentsBesideABruteForceCutter)
{
  const ZxTestMesh torus = ZxTestTorusMesh({0, 0, 0}, 2.0, 0.7, 40, 16);
  ZxPtr<ZxPolyBrepData> data = ZxTestMakePolyBrepKind(torus, ZxTestPrimitiveKind::Strips, true);
  for (const Plane& plane : SeededPlanes(torus, 9u, 10, 0))
  {
    // Brute force: for every triangle whose vertices are not all on one side, the segment
    // between the crossings of its two edges whose ends differ in sign.
    std::vector<std::array<ZxgVector3d, 2>> expected;
    for (const auto& t : torus.triangles)
    {
      ZxgVector3d p[3];
      double s[3];
      for (int k = 0; k < 3; ++k)
      {
        p[k] = Rounded(torus.points[t[std::size_t(k)]]);
        s[k] = (p[k] - plane.origin).Dot(plane.normal);
      }
      std::vector<ZxgVector3d> crossings;
      for (int k = 0; k < 3; ++k)
      {
        const int l = (k + 1) % 3;
        if ((s[k] < 0) != (s[l] < 0))
          crossings.push_back(p[k] + (p[l] - p[k]) * (s[k] / (s[k] - s[l])));
      }
      if (crossings.size() == 2)
        expected.push_back({crossings[0], crossings[1]});
    }
    MeshSection section;
    section.Cut(*data, plane.origin, plane.normal, nullptr);
    const ZxSArray<ZxPtr<ZxgCurve>>& segments = section.GetSegmentCurves();
    ASSERT_EQ(segments.GetCount(), expected.size());
    // Every segment of ours is one of the expected ones (ends within 1e-9, in either order).
    std::vector<bool> used(expected.size(), false);
    for (const ZxPtr<ZxgCurve>& segment : segments)
    {
      double a[3], b[3];
      segment->GetEndPoints(a, b);
      const ZxgVector3d pa(a[0], a[1], a[2]), pb(b[0], b[1], b[2]);
      bool found = false;
      for (std::size_t k = 0; k < expected.size() && !found; ++k)
      {
        if (used[k])
          continue;
        const auto& e = expected[k];
        const bool same = (pa - e[0]).Length() < 1e-9 && (pb - e[1]).Length() < 1e-9;
        const bool reversed = (pa - e[1]).Length() < 1e-9 && (pb - e[0]).Length() < 1e-9;
        if (same || reversed)
          used[k] = found = true;
      }
      EXPECT_TRUE(found);
    }
  }
}
