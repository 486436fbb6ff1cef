#pragma once
// Meshed models, brute-force references and tree helpers for the box-tree tests.
#include <cmath>
#include <cstdint>
#include <limits>

#include <zx/containers/ZxPtr.h>
#include <zx/tess/ZxAnyTessData.h>
#include <zx/tess/ZxStoredTessData.h>

#include <ZxTestMeshes.h>

#include "collision/ZxAABBoxTree.h"
#include "collision/ZxCollisionBVTree.h"
#include "foundation/ZxTriangleDistances.h"

namespace boxtree
{
// A mesh with its stored tessellation, a pointer on all its faces and a polybrep item.
struct Model
{
  explicit Model(const ZxTestMesh& m)
    : mesh(m),
      data(ZxTestMakeStoredTessData(m)),
      pointer(ZxTestPointer(data.Get())),
      item(ZxTestMakePolyBrepItem(m))
  {
  }
  ZxTestMesh mesh;
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> data;
  ZxPtr<ZxAnyTessDataPointer> pointer;
  ZxPtr<ZxPolyBrepModel> item;
};

// The meshes a and b joined into one (b's faces numbered after a's).
inline ZxTestMesh Join(const ZxTestMesh& a, const ZxTestMesh& b)
{
  ZxTestMesh out = a;
  const auto offset = std::uint32_t(a.points.size());
  const int faces = a.FaceCount();
  out.points.insert(out.points.end(), b.points.begin(), b.points.end());
  for (std::size_t t = 0; t < b.triangles.size(); ++t)
  {
    out.triangles.push_back({b.triangles[t][0] + offset, b.triangles[t][1] + offset, b.triangles[t][2] + offset});
    out.faces.push_back(b.faces[t] + faces);
  }
  return out;
}

// The smallest distance between a triangle of a and one of b, over all pairs, from the float
// coordinates the tessellations hold.
inline double BruteForceDistance(const ZxTestMesh& a, const ZxTestMesh& b)
{
  double best = std::numeric_limits<double>::infinity();
  auto corners = [](const ZxTestMesh& m, std::size_t t, double out[3][3]) {
    const auto c = m.Corners(t);
    for (int k = 0; k < 3; ++k)
    {
      out[k][0] = float(c[std::size_t(k)].x);
      out[k][1] = float(c[std::size_t(k)].y);
      out[k][2] = float(c[std::size_t(k)].z);
    }
  };
  for (std::size_t i = 0; i < a.triangles.size(); ++i)
  {
    double p[3][3];
    corners(a, i, p);
    for (std::size_t j = 0; j < b.triangles.size(); ++j)
    {
      double q[3][3];
      corners(b, j, q);
      double s, t, u, v;
      const double d = SqDistTriangleTriangle(p[0], p[1], p[2], q[0], q[1], q[2], 1e-12, s, t, u, v);
      if (d < best)
        best = d;
    }
  }
  return std::sqrt(best);
}

// A translation as a row-vector matrix.
inline ZxMatrix Translation(double x, double y, double z)
{
  ZxMatrix m;
  m.m[12] = x;
  m.m[13] = y;
  m.m[14] = z;
  return m;
}

// Number of nodes of a tree (the root included).
inline int NodeCount(const CAABBoxTree& node)
{
  if (node.Child() == nullptr)
    return 1;
  return 1 + NodeCount(node.Child()[0]) + NodeCount(node.Child()[1]);
}
} // namespace boxtree
