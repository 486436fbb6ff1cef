#pragma once
// Shared helpers of the solid boolean tests: running the boolean on two meshes, the volume and
// the closedness of the common part, a torus and an L-shaped solid.
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include <zx/geom/ZxMatrix.h>
#include <zx/model/ZxTransformation3d.h>
#include <zx/tess/ZxPolyBrepData.h>

#include "ZxTestMeshes.h"
#include "solidintersect/ZxAvelSolidIntersect.h"

namespace zxsi
{
inline const double kPi = 3.14159265358979323846;

// A triangle record on three point offsets.
inline ZxTriangle Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c)
{
  ZxTriangle t;
  t.corners[0].point = a;
  t.corners[1].point = b;
  t.corners[2].point = c;
  return t;
}

// Signed volume of the closed triangle set of data.
inline double Volume(const ZxPolyBrepData& data)
{
  return ZxTestPolyBrepVolume(data);
}

// Edges used by no triangle in the opposite direction, or more than once in one direction: 0 for
// a closed, consistently wound triangle set.
inline int OpenEdges(const ZxPolyBrepData& data)
{
  std::map<std::pair<std::uint32_t, std::uint32_t>, int> directed;
  for (const ZxTriangleNoNormal& t : data.trianglesNoNormal)
  {
    for (int e = 0; e < 3; ++e)
      ++directed[{t.corners[e], t.corners[(e + 1) % 3]}];
  }
  int open = 0;
  for (const auto& [edge, n] : directed)
  {
    const auto it = directed.find({edge.second, edge.first});
    if (n != 1 || it == directed.end() || it->second != 1)
      ++open;
  }
  return open;
}

struct CommonPart
{
  int status = -1;
  bool fullContact = false;
  ZxPtr<ZxPolyBrepData> data;
  double volume = 0.0;
  int openEdges = 0;
};

// The common part of two meshes as stored tessellations under optional placements.
inline CommonPart Common(const ZxTestMesh& a, const ZxTestMesh& b, double tolerance = 1e-6,
                         const ZxMatrix* ma = nullptr, const ZxMatrix* mb = nullptr)
{
  CommonPart r;
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> ta = ZxTestMakeStoredTessData(a);
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> tb = ZxTestMakeStoredTessData(b);
  ZxAvelSolidIntersect* sa = nullptr;
  ZxAvelSolidIntersect* sb = nullptr;
  if (ZxAvelSolidIntersect::Create(ta.Get(), ma, nullptr, sa) != 0 ||
      ZxAvelSolidIntersect::Create(tb.Get(), mb, nullptr, sb) != 0)
    return r;
  r.status = ZxAvelSolidIntersect::Intersect(sa, sb, tolerance, r.fullContact);
  if (r.status == 0)
  {
    ZxPolyBrepData* data = nullptr;
    sa->CreateOrAddToPolyBrepData(data);
    sb->CreateOrAddToPolyBrepData(data);
    if (data != nullptr)
    {
      r.data = ZxPtr<ZxPolyBrepData>(data);
      r.volume = Volume(*data);
      r.openEdges = OpenEdges(*data);
    }
  }
  delete sa;
  delete sb;
  return r;
}

// A torus about the z axis: nu segments round the axis, nv round the tube, one face, outward.
inline ZxTestMesh TorusMesh(const ZxgVector3d& centre, double major, double minor, int nu, int nv)
{
  ZxTestMesh m;
  for (int i = 0; i < nu; ++i)
  {
    const double u = 2.0 * kPi * i / nu;
    for (int j = 0; j < nv; ++j)
    {
      const double v = 2.0 * kPi * j / nv;
      const double r = major + minor * std::cos(v);
      m.points.emplace_back(centre.x + r * std::cos(u), centre.y + r * std::sin(u), centre.z + minor * std::sin(v));
    }
  }
  for (int i = 0; i < nu; ++i)
  {
    for (int j = 0; j < nv; ++j)
    {
      const std::uint32_t a = std::uint32_t(i * nv + j);
      const std::uint32_t b = std::uint32_t(((i + 1) % nu) * nv + j);
      const std::uint32_t c = std::uint32_t(((i + 1) % nu) * nv + (j + 1) % nv);
      const std::uint32_t d = std::uint32_t(i * nv + (j + 1) % nv);
      m.triangles.push_back({a, b, c});
      m.triangles.push_back({a, c, d});
      m.faces.push_back(0);
      m.faces.push_back(0);
    }
  }
  return m;
}

// The L-shaped prism: the square [0, 2]^2 without [1, 2]^2, from z = 0 to z = depth (volume 3 depth),
// moved by offset; faces: the two ends and the six sides.
inline ZxTestMesh LMesh(const ZxgVector3d& offset, double depth)
{
  const double xy[6][2] = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
  ZxTestMesh m;
  for (int level = 0; level < 2; ++level)
  {
    for (const auto& p : xy)
      m.points.emplace_back(offset.x + p[0], offset.y + p[1], offset.z + level * depth);
  }
  // Bottom (facing -z): the L split into triangles, wound clockwise seen from above.
  const std::uint32_t bottom[4][3] = {{0, 3, 1}, {1, 3, 2}, {0, 5, 3}, {3, 5, 4}};
  for (const auto& t : bottom)
  {
    m.triangles.push_back({t[0], t[1], t[2]});
    m.faces.push_back(0);
    m.triangles.push_back({t[0] + 6, t[2] + 6, t[1] + 6});
    m.faces.push_back(1);
  }
  for (std::uint32_t i = 0; i < 6; ++i)
  {
    const std::uint32_t j = (i + 1) % 6;
    m.triangles.push_back({i, j, j + 6});
    m.triangles.push_back({i, j + 6, i + 6});
    m.faces.push_back(int(2 + i));
    m.faces.push_back(int(2 + i));
  }
  return m;
}

// The placement matrix of a rotation about axis, a uniform scale and a translation.
inline ZxMatrix PlacementMatrix(const ZxgVector3d& axis, double angle, const ZxgVector3d& translation,
                                double scale = 1.0)
{
  ZxPtr<ZxCartesianTransformation3d> t = ZxTestPlacement(axis, angle, translation, scale);
  ZxMatrix m;
  t->GetMatrix(m);
  return m;
}
} // namespace zxsi
