#pragma once
// A mesh written as polybrep data of one primitive kind (triangles, strips, fans or polygonal
// faces), with or without normals, and a torus mesh. No OpenCASCADE.
#include <zx/containers/ZxPtr.h>
#include <zx/tess/ZxPolyBrepData.h>

#include "ZxTestMeshes.h"

enum class ZxTestPrimitiveKind
{
  Triangles,
  Strips,
  Fans,
  PolyFaces,
};

// The mesh's triangles as polybrep primitives of one kind over a pool of the mesh's points (as
// floats). Strips and fans grow from each triangle over the following triangles of the mesh that
// continue them (a strip by its last two vertices, a fan by its centre and last vertex), so the
// triangles are the mesh's; a polygonal face holds one loop per triangle. With normals, every
// vertex refers to one normal (the pool is a normalised pool).
ZxPtr<ZxPolyBrepData> ZxTestMakePolyBrepKind(const ZxTestMesh& mesh, ZxTestPrimitiveKind kind, bool withNormals);

// A torus about the z axis through centre: nu segments round the axis, nv round the tube (at
// least 3 each), wound outward.
ZxTestMesh ZxTestTorusMesh(const ZxgVector3d& centre, double majorRadius, double minorRadius, int nu, int nv);
