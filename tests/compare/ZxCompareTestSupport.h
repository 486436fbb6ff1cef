#pragma once
// Indexed meshes of the mesh deviation from the test meshes.
#include <cmath>

#include <zx/containers/ZxTArray.h>
#include <zx/containers/ZxTStructArray.h>

#include "ZxTestMeshes.h"

struct ZxIndexedMesh
{
  ZxTStructArray<ZxgVector3d> points;
  ZxTArray<unsigned int> indices;
  ZxTArray<unsigned int> faceIds;
};

inline ZxIndexedMesh ZxToIndexedMesh(const ZxTestMesh& mesh)
{
  ZxIndexedMesh out;
  for (const ZxgVector3d& p : mesh.points)
    out.points.Add(p);
  for (std::size_t t = 0; t < mesh.triangles.size(); ++t)
  {
    for (std::uint32_t i : mesh.triangles[t])
      out.indices.Add(i);
    out.faceIds.Add(unsigned(mesh.faces[t]));
  }
  return out;
}

// Every point rotated by angle radians about the unit axis and then moved by offset.
inline void ZxPlaceMesh(ZxTestMesh& mesh, const ZxgVector3d& axis, double angle, const ZxgVector3d& offset)
{
  const double c = std::cos(angle), s = std::sin(angle);
  for (ZxgVector3d& p : mesh.points)
  {
    const double d = axis.x * p.x + axis.y * p.y + axis.z * p.z;
    const ZxgVector3d k(axis.y * p.z - axis.z * p.y, axis.z * p.x - axis.x * p.z, axis.x * p.y - axis.y * p.x);
    p = ZxgVector3d(p.x * c + k.x * s + axis.x * d * (1 - c) + offset.x, p.y * c + k.y * s + axis.y * d * (1 - c) + offset.y,
                    p.z * c + k.z * s + axis.z * d * (1 - c) + offset.z);
  }
}
