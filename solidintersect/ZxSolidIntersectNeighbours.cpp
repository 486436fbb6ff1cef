// Edge neighbours of a list of triangles, and the placement helpers of the in-place editing.
#include <algorithm>
#include <cmath>
#include <vector>

#include "solidintersect/ZxAvelSolidIntersect.h"

namespace
{
struct EdgeRecord
{
  std::uint32_t smaller;
  std::uint32_t larger;
  unsigned char edge;
  std::uint32_t triangle;
};
} // namespace

int CompareEdgeKeys(const void* a, const void* b)
{
  const EdgeRecord& x = *static_cast<const EdgeRecord*>(a);
  const EdgeRecord& y = *static_cast<const EdgeRecord*>(b);
  if (x.smaller != y.smaller)
    return x.smaller < y.smaller ? -1 : 1;
  if (x.larger != y.larger)
    return x.larger < y.larger ? -1 : 1;
  return 0;
}

void BuildTriangleNeighbours(const ZxSArray<ZxTriangle>& triangles, ZxTArray<unsigned>& neighbours)
{
  const std::uint32_t n = triangles.GetCount();
  neighbours.SetSize(0);
  neighbours.SetSize(3 * n);
  if (n == 0)
    return;
  // Records sorted by their two references, ties in record order (so that edges shared by more
  // than two triangles pair the same way everywhere).
  struct Keyed
  {
    std::uint64_t key;
    std::uint32_t record;
  };
  std::vector<Keyed> keys(3 * std::size_t(n));
  for (std::uint32_t t = 0; t < n; ++t)
  {
    const ZxTriangle& tri = triangles[int(t)];
    for (std::uint32_t e = 0; e < 3; ++e)
    {
      const std::uint32_t p = tri.corners[e].point, q = tri.corners[(e + 1) % 3].point;
      keys[3 * t + e] = {(std::uint64_t(std::min(p, q)) << 32) | std::max(p, q), 3 * t + e};
      neighbours[int(3 * t + e)] = n;
    }
  }
  std::sort(keys.begin(), keys.end(), [](const Keyed& x, const Keyed& y) {
    return x.key < y.key || (x.key == y.key && x.record < y.record);
  });
  for (std::size_t k = 0; k + 1 < keys.size();)
  {
    if (keys[k].key == keys[k + 1].key)
    {
      const std::uint32_t r = keys[k].record, s = keys[k + 1].record;
      neighbours[int(r)] = s / 3;
      neighbours[int(s)] = r / 3;
      k += 2;
    }
    else
    {
      ++k;
    }
  }
}

bool IsIdentityMatrix(const ZxMatrix& m)
{
  for (int i = 0; i < 16; ++i)
  {
    if (m.m[i] != ((i % 5 == 0) ? 1.0 : 0.0))
      return false;
  }
  return true;
}

void TransformPointUnscaled(const ZxMatrix& m, double& x, double& y, double& z)
{
  const double r0 = std::sqrt(m.m[0] * m.m[0] + m.m[1] * m.m[1] + m.m[2] * m.m[2]);
  const double r1 = std::sqrt(m.m[4] * m.m[4] + m.m[5] * m.m[5] + m.m[6] * m.m[6]);
  const double r2 = std::sqrt(m.m[8] * m.m[8] + m.m[9] * m.m[9] + m.m[10] * m.m[10]);
  const double ix = x, iy = y, iz = z;
  x = (ix * m.m[0] + iy * m.m[4] + iz * m.m[8]) / r0 + m.m[12] / r0;
  y = (ix * m.m[1] + iy * m.m[5] + iz * m.m[9]) / r1 + m.m[13] / r1;
  z = (ix * m.m[2] + iy * m.m[6] + iz * m.m[10]) / r2 + m.m[14] / r2;
}

void TransformFloatPointUnscaled(const ZxMatrix& m, float& x, float& y, float& z)
{
  const float r0 = float(std::sqrt(m.m[0] * m.m[0] + m.m[1] * m.m[1] + m.m[2] * m.m[2]));
  const float r1 = float(std::sqrt(m.m[4] * m.m[4] + m.m[5] * m.m[5] + m.m[6] * m.m[6]));
  const float r2 = float(std::sqrt(m.m[8] * m.m[8] + m.m[9] * m.m[9] + m.m[10] * m.m[10]));
  const double ix = x, iy = y, iz = z;
  const float lx = float(ix * m.m[0] + iy * m.m[4] + iz * m.m[8]);
  const float ly = float(ix * m.m[1] + iy * m.m[5] + iz * m.m[9]);
  const float lz = float(ix * m.m[2] + iy * m.m[6] + iz * m.m[10]);
  x = lx / r0 + float(m.m[12] / r0);
  y = ly / r1 + float(m.m[13] / r1);
  z = lz / r2 + float(m.m[14] / r2);
}
