#pragma once
#include <cfloat>
#include <cstdint>

#include <zx/base/ZxExport.h>
#include <zx/containers/ZxPtr.h>
#include <zx/geom/ZxMatrix.h>
#include <zx/geom/ZxgBoundingBox.h>
#include <zx/geom/ZxgVector3d.h>

class ZxPoolOfPoints;

// Four words carried by tessellation primitives and several records; only the kernel gives them
// meaning. The default is four zeros.
struct ZX_KERNEL_API ZxTessTag
{
  ZxTessTag() = default;
  std::uint32_t words[4] = {0, 0, 0, 0};
};

// A corner of a triangle: the float offset of its point in the pool's coordinate array (three
// times the point index) and a second reference (the normal's offset), both all bits set when
// unset.
struct ZX_KERNEL_API ZxVertexRef
{
  std::uint32_t point = 0xFFFFFFFFu;
  std::uint32_t normal = 0xFFFFFFFFu;
};

// Three corners.
struct ZX_KERNEL_API ZxTriangle
{
  ZxVertexRef corners[3];

  // The box of the three corners of triangle in pool under matrix (null: none). Answers 0, or -1
  // (the empty box) when the pool is null or a corner lies outside it.
  static int ComputeBox(const ZxTriangle& triangle, const ZxPtr<ZxPoolOfPoints>& pool, ZxgBoundingBox& box,
                        const ZxMatrix* matrix);
  static int ComputeBoundingBox(const ZxTriangle& triangle, const ZxPtr<ZxPoolOfPoints>& pool,
                                ZxgBoundingBox& box, const ZxMatrix* matrix)
  {
    return ComputeBox(triangle, pool, box, matrix);
  }
};
static_assert(sizeof(ZxTriangle) == 24, "three vertex references");

// Three corner offsets (-1 by default) and three words (0 by default); the kernel stores the
// triangle's unit normal in the words as three floats (their bit patterns).
struct ZX_KERNEL_API ZxTriangleNoNormal
{
  std::uint32_t corners[3] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
  std::uint32_t words[3] = {0, 0, 0};

  // Computes the unit normal of the corners in pool into the words (0, 0, 0 for a degenerate
  // triangle). Answers 0, -1 (words unchanged) when a corner lies outside the pool.
  static int ComputeNormal(ZxTriangleNoNormal& triangle, const ZxPoolOfPoints& pool);
  static int UpdateFromPool(ZxTriangleNoNormal& triangle, const ZxPoolOfPoints& pool)
  {
    return ComputeNormal(triangle, pool);
  }
  // The normal held in the words.
  ZxgVector3d GetNormal() const;
};
static_assert(sizeof(ZxTriangleNoNormal) == 24, "six words");

// The triangles first to last (inclusive) of a polybrep form one face, drawn in one style.
// Triangles are numbered over the triangle list with normals and then the one without normals.
struct ZX_KERNEL_API ZxTriangleRange
{
  std::uint32_t first = 0xFFFFFFFFu;
  std::uint32_t last = 0xFFFFFFFFu;
  std::uint16_t style = 0xFFFF;
};

// A candidate pair of the distance search: a lower bound of its squared distance from boxes
// (the exact distance once flags is 8), the distance measured triangle by triangle, the element
// on each side (a face; 0 for a point or a curve), the flags (1 kept, 2 pending, 4 measured, 8
// exact), the ordinals of the nearest triangles within their faces and the two witness points.
struct ZX_KERNEL_API ZxFacePairDistance
{
  double lowerBound = DBL_MAX;
  double distance = DBL_MAX;
  int faceA = -1;
  int faceB = -1;
  std::uint8_t flags = 0;
  int triA = -1;
  int triB = -1;
  ZxgVector3d pointA;
  ZxgVector3d pointB;
};
