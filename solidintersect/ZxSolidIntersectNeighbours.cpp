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

// The triangle is not part of the key, so two records of one edge compare equal and end up side by
// side, in no fixed order between them.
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

// Entry 3 * t + e receives the triangle across the edge from corner e to corner (e + 1) % 3 of
// triangle t, or the triangle count n where no partner is found.
void BuildTriangleNeighbours(const ZxSArray<ZxTriangle>& triangles, ZxTArray<unsigned>& neighbours)
{
  const std::uint32_t n = triangles.GetCount();
  neighbours.SetSize(0);
  neighbours.SetSize(3 * n);
  if (n == 0)
    return;
  // Records in the order of their two references, ties in record order (so that edges shared by
  // more than two triangles pair the same way everywhere): counted into buckets by the smaller
  // reference, then sorted within each bucket.
  std::vector<std::uint32_t> smaller(3 * std::size_t(n)), larger(3 * std::size_t(n));
  std::uint32_t top = 0;
  for (std::uint32_t t = 0; t < n; ++t)
  {
    const ZxTriangle& tri = triangles[int(t)];
    for (std::uint32_t e = 0; e < 3; ++e)
    {
      // Taking the minimum and maximum drops the direction of the edge, so two triangles that run
      // along it in opposite senses still match.
      const std::uint32_t p = tri.corners[e].point, q = tri.corners[(e + 1) % 3].point;
      smaller[3 * t + e] = std::min(p, q);
      larger[3 * t + e] = std::max(p, q);
      top = std::max(top, std::min(p, q));
      neighbours[int(3 * t + e)] = n;
    }
  }
  // Dense buckets when the references are dense enough, else one sort of all the records.
  std::vector<std::uint32_t> order(3 * std::size_t(n));
  // The bucket array has top + 2 entries, so this bound keeps its size in proportion to the
  // triangles: two triangles allow top up to 1152.
  if (std::uint64_t(top) <= 64u * std::uint64_t(n) + 1024u)
  {
    std::vector<std::uint32_t> start(std::size_t(top) + 2, 0u);
    for (const std::uint32_t v : smaller)
      ++start[std::size_t(v) + 1];
    // For one triangle on references 0, 3 and 6 the smaller ones are 0, 3 and 0, and start becomes
    // 0, 2, 2, 2, 3: bucket 0 holds places 0 and 1, bucket 3 holds place 2.
    for (std::size_t i = 1; i < start.size(); ++i)
      start[i] += start[i - 1];
    // The write positions advance in a copy, because start is still needed as the bucket bounds in
    // the sort below.
    std::vector<std::uint32_t> fill(start.begin(), start.end() - 1);
    for (std::uint32_t r = 0; r < 3 * n; ++r)
      order[fill[smaller[r]]++] = r;
    for (std::size_t b = 0; b + 1 < start.size(); ++b)
    {
      const auto first = order.begin() + std::ptrdiff_t(start[b]), last = order.begin() + std::ptrdiff_t(start[b + 1]);
      if (last - first > 1)
        std::sort(first, last, [&](std::uint32_t x, std::uint32_t y) {
          return larger[x] < larger[y] || (larger[x] == larger[y] && x < y);
        });
    }
  }
  else
  {
    for (std::uint32_t r = 0; r < 3 * n; ++r)
      order[r] = r;
    std::sort(order.begin(), order.end(), [&](std::uint32_t x, std::uint32_t y) {
      return smaller[x] < smaller[y] || (smaller[x] == smaller[y] && (larger[x] < larger[y] || (larger[x] == larger[y] && x < y)));
    });
  }
  // Equal edges are now adjacent and are taken two at a time. With three triangles on an edge the
  // first two pair up and the third keeps n.
  for (std::size_t k = 0; k + 1 < order.size();)
  {
    const std::uint32_t r = order[k], s = order[k + 1];
    if (smaller[r] == smaller[s] && larger[r] == larger[s])
    {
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
  // Indices 0, 5, 10 and 15 are the diagonal. The comparison is exact, so an entry off by rounding
  // makes the answer false.
  for (int i = 0; i < 16; ++i)
  {
    if (m.m[i] != ((i % 5 == 0) ? 1.0 : 0.0))
      return false;
  }
  return true;
}

// With a uniform scale the scale cancels and the translation is divided by it: scale 2 and x
// translation 10 take x = 3 to 6 / 2 + 10 / 2 = 8. The row lengths are divisors, so they must not
// be zero.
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

// Sums are formed in double but rounded to float before the division, so the last digits can
// differ from those of TransformPointUnscaled.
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
