/*
 * Rewrites a test mesh as polybrep data of one primitive kind, and generates a torus mesh. Points
 * enter the pool in mesh order, so vertex v is referred to by its float offset 3 v throughout.
 * Strips and fans are first gathered as vertex lists by Grow, while triangles and polygonal faces
 * are written one per mesh triangle. The mesh's face numbers are not read, so a strip or fan may
 * run across faces.
 */
#include "ZxTestPolyBrepKinds.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

#include <zx/tess/ZxPoolOfPoints.h>
#include <zx/tess/ZxTessPrimitives.h>

namespace
{
using Triangle = std::array<std::uint32_t, 3>;

bool Has(const Triangle& t, std::uint32_t v) { return t[0] == v || t[1] == v || t[2] == v; }

// The vertex of t that is neither a nor b (t must hold both).
std::uint32_t Third(const Triangle& t, std::uint32_t a, std::uint32_t b)
{
  for (std::uint32_t v : t)
  {
    if (v != a && v != b)
      return v;
  }
  // Reached only when t has no vertex besides a and b, as in (a, a, b). The result is then a or b,
  // which Grow takes as the sign to end the group.
  return t[0];
}

// Groups of vertices: strips (each new vertex makes a triangle with the two before it) or fans
// (with the first and the one before it), grown greedily in mesh order.
std::vector<std::vector<std::uint32_t>> Grow(const ZxTestMesh& mesh, bool fan)
{
  std::vector<std::vector<std::uint32_t>> groups;
  const std::size_t n = mesh.triangles.size();
  std::size_t t = 0;
  while (t < n)
  {
    // A group starts with a whole triangle, so it has at least three vertices and the outer loop
    // advances even when nothing continues it.
    std::vector<std::uint32_t> group(mesh.triangles[t].begin(), mesh.triangles[t].end());
    ++t;
    while (t < n)
    {
      const Triangle& next = mesh.triangles[t];
      // A strip shares its last two vertices with the next triangle, a fan its first and last. As
      // a strip, (0, 1, 2), (2, 1, 3) is tested on 1 and 2 and gives 0 1 2 3; as a fan, (0, 1, 2),
      // (0, 2, 3) is tested on 0 and 2 and gives 0 1 2 3.
      const std::uint32_t a = fan ? group.front() : group[group.size() - 2];
      const std::uint32_t b = group.back();
      if (!Has(next, a) || !Has(next, b))
        break;
      const std::uint32_t c = Third(next, a, b);
      if (c == a || c == b)
        break;
      group.push_back(c);
      ++t;
    }
    groups.push_back(group);
  }
  return groups;
}
} // namespace

ZxPtr<ZxPolyBrepData> ZxTestMakePolyBrepKind(const ZxTestMesh& mesh, ZxTestPrimitiveKind kind, bool withNormals)
{
  ZxPtr<ZxPoolOfPoints> pool = withNormals ? new ZxNormalizedPoolOfPoints : new ZxPoolOfPoints;
  for (const ZxgVector3d& p : mesh.points)
    pool->AddPoint(float(p.x), float(p.y), float(p.z));
  if (withNormals)
  {
    // One normal serves all vertices, (0, 0, 1) whichever way the triangles face. The cast holds
    // because withNormals chose the pool's type above.
    ZxTArray<float>& normals = static_cast<ZxNormalizedPoolOfPoints*>(pool.Get())->GetNormalsForWriting();
    normals.Add(0.0f);
    normals.Add(0.0f);
    normals.Add(1.0f);
  }
  ZxPtr<ZxPolyBrepData> data = new ZxPolyBrepData(pool.Get(), 1e-12);
  auto ref = [](std::uint32_t v) {
    ZxVertexRef r;
    // An offset into the pool's floats, not a point number: vertex 2 starts at float 6.
    r.point = 3 * v;
    r.normal = 0;
    return r;
  };
  switch (kind)
  {
  case ZxTestPrimitiveKind::Triangles:
    for (const Triangle& t : mesh.triangles)
    {
      if (withNormals)
      {
        ZxTriangle triangle;
        for (int k = 0; k < 3; ++k)
          triangle.corners[k] = ref(t[std::size_t(k)]);
        data->triangles.Add(triangle);
      }
      else
      {
        ZxTriangleNoNormal triangle;
        for (int k = 0; k < 3; ++k)
          triangle.corners[k] = 3 * t[std::size_t(k)];
        data->trianglesNoNormal.Add(triangle);
      }
    }
    break;
  case ZxTestPrimitiveKind::Strips:
  case ZxTestPrimitiveKind::Fans:
  {
    const bool fan = kind == ZxTestPrimitiveKind::Fans;
    for (const std::vector<std::uint32_t>& group : Grow(mesh, fan))
    {
      if (withNormals)
      {
        ZxSArray<ZxVertexRef> vertices;
        for (std::uint32_t v : group)
          vertices.Add(ref(v));
        if (fan)
        {
          ZxTriangleFan f;
          f.vertices = vertices;
          data->fans.Add(f);
        }
        else
        {
          ZxTriangleStripe s;
          s.vertices = vertices;
          data->stripes.Add(s);
        }
      }
      else
      {
        ZxTArray<std::uint32_t> points;
        for (std::uint32_t v : group)
          points.Add(3 * v);
        if (fan)
        {
          ZxTriangleFanNoNormal f;
          f.points = points;
          data->fansNoNormal.Add(f);
        }
        else
        {
          ZxTriangleStripeNoNormal s;
          s.points = points;
          data->stripesNoNormal.Add(s);
        }
      }
    }
    break;
  }
  case ZxTestPrimitiveKind::PolyFaces:
    for (const Triangle& t : mesh.triangles)
    {
      if (withNormals)
      {
        ZxPolyFace face;
        ZxSArray<ZxVertexRef> loop;
        for (std::uint32_t v : t)
          loop.Add(ref(v));
        face.lists.Add(loop);
        data->polyFaces.Add(face);
      }
      else
      {
        ZxPolyFaceNoNormal face;
        ZxTArray<std::uint32_t> loop;
        for (std::uint32_t v : t)
          loop.Add(3 * v);
        face.lists.Add(loop);
        data->polyFacesNoNormal.Add(face);
      }
    }
    break;
  }
  return data;
}

ZxTestMesh ZxTestTorusMesh(const ZxgVector3d& centre, double majorRadius, double minorRadius, int nu, int nv)
{
  // With two segments the wrapped cells would lie in pairs on the same four points, and with one
  // their corners would repeat.
  if (nu < 3 || nv < 3)
    throw std::invalid_argument("torus needs nu >= 3, nv >= 3");
  ZxTestMesh mesh;
  const double pi = std::numbers::pi;
  for (int i = 0; i < nu; ++i)
  {
    const double u = 2 * pi * i / nu;
    for (int j = 0; j < nv; ++j)
    {
      const double v = 2 * pi * j / nv;
      const double rho = majorRadius + minorRadius * std::cos(v);
      mesh.points.emplace_back(centre.x + rho * std::cos(u), centre.y + rho * std::sin(u),
                               centre.z + minorRadius * std::sin(v));
    }
  }
  // The modulo joins the last segment to the first without doubled points, which closes the
  // surface: with nu = 4 and nv = 3, at(4, 2) is point 2 and at(3, 3) is point 9.
  auto at = [&](int i, int j) { return std::uint32_t((i % nu) * nv + (j % nv)); };
  for (int i = 0; i < nu; ++i)
  {
    for (int j = 0; j < nv; ++j)
    {
      // Outward: (u, v) increasing is counter-clockwise seen from outside the tube.
      mesh.triangles.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
      mesh.triangles.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
      mesh.faces.push_back(0);
      mesh.faces.push_back(0);
    }
  }
  return mesh;
}
