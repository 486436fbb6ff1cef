#include "collision/ZxAABBoxTree.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include <emmintrin.h>

#include <zx/base/ZxStrongAssertFailed.h>

#include "collision/ZxCollisionContext.h"
#include "foundation/ZxTriangleClassification.h"
#include "foundation/ZxTriangleDistances.h"
#include "foundation/ZxTriangleDistancesPrepared.h"

void CAABBox::Reset()
{
  for (int q = 0; q < 3; ++q)
  {
    min[q] = ZxFloatMaximum;
    max[q] = -ZxFloatMaximum;
  }
}

void CAABBox::AddPoint(const float* p)
{
  for (int q = 0; q < 3; ++q)
  {
    if (p[q] < min[q])
      min[q] = p[q];
    if (p[q] > max[q])
      max[q] = p[q];
  }
}

CAABBoxTree::CAABBoxTree()
{
  // Left for the filler to reset; made defined so that reading an unfilled node is harmless.
  m_box.Reset();
}

CAABBoxTree::CAABBoxTree(CAABBoxTree&& source) noexcept
  : m_children(std::exchange(source.m_children, nullptr)),
    m_box(source.m_box),
    m_entries(std::exchange(source.m_entries, nullptr)),
    m_ownsEntries(std::exchange(source.m_ownsEntries, false)),
    m_slabState(std::exchange(source.m_slabState, SlabState::Unknown)),
    m_first(std::exchange(source.m_first, 0u)),
    m_count(std::exchange(source.m_count, 0u)),
    m_slabs(source.m_slabs)
{
}

CAABBoxTree& CAABBoxTree::operator=(CAABBoxTree&& source) noexcept
{
  if (this != &source)
  {
    Release();
    m_children = std::exchange(source.m_children, nullptr);
    m_box = source.m_box;
    m_entries = std::exchange(source.m_entries, nullptr);
    m_ownsEntries = std::exchange(source.m_ownsEntries, false);
    m_slabState = std::exchange(source.m_slabState, SlabState::Unknown);
    m_first = std::exchange(source.m_first, 0u);
    m_count = std::exchange(source.m_count, 0u);
    m_slabs = source.m_slabs;
  }
  return *this;
}

CAABBoxTree::~CAABBoxTree() { Release(); }

void CAABBoxTree::DestroyChildren()
{
  delete[] m_children;
  m_children = nullptr;
}

void CAABBoxTree::Release()
{
  DestroyChildren();
  if (m_ownsEntries)
    delete m_entries;
  m_entries = nullptr;
  m_ownsEntries = false;
  m_slabState = SlabState::Unknown;
  m_first = 0;
  m_count = 0;
}

void CAABBoxTree::AddTriangle(const float* p)
{
  if (m_entries == nullptr)
  {
    m_entries = new CAABBoxTreeEntries;
    m_ownsEntries = true;
  }
  ZxStrongAssert(m_ownsEntries && m_children == nullptr);
  m_entries->vertices.Add(p);
  m_slabState = SlabState::Unknown;
}

void CAABBoxTree::AddTriangleFaceIndice(const std::uint32_t& face)
{
  if (m_entries == nullptr)
  {
    m_entries = new CAABBoxTreeEntries;
    m_ownsEntries = true;
  }
  ZxStrongAssert(m_ownsEntries && m_children == nullptr);
  m_entries->faces.Add(face);
  m_count = m_entries->faces.GetCount();
  m_slabState = SlabState::Unknown;
}

int ChooseSplitPlane(const CAABBox& box, bool chooseLongest, std::uint32_t& axis, CAABBox& box1, CAABBox& box2,
                     float& plane)
{
  std::uint32_t q;
  if (chooseLongest)
  {
    const float dx = box.max[0] - box.min[0];
    const float dy = box.max[1] - box.min[1];
    const float dz = box.max[2] - box.min[2];
    if (dx >= dy && dx >= dz)
      q = 0;
    else if (dy >= dz)
      q = 1;
    else
      q = 2;
  }
  else
  {
    q = axis == 0 ? 0 : (axis == 1 ? 1 : 2);
  }
  axis = q;
  plane = (box.min[q] + box.max[q]) * 0.5f;
  box1 = box;
  box2 = box;
  box1.max[q] = plane;
  box2.min[q] = plane;
  return 0;
}

int CAABBoxTree::UpdateBox()
{
  m_box.Reset();
  m_slabState = SlabState::Unknown;
  if (m_entries == nullptr)
    return 0;
  const float* const* v = m_entries->vertices.GetData() + 3 * std::uint64_t(m_first);
  for (std::uint32_t k = 0; k < 3 * m_count; ++k)
    m_box.AddPoint(v[k]);
  UpdateSlabs();
  return 0;
}

namespace
{
float FloatAtOrBelow(double v)
{
  const float f = float(v);
  return double(f) > v ? std::nextafter(f, -HUGE_VALF) : f;
}
float FloatAtOrAbove(double v)
{
  const float f = float(v);
  return double(f) < v ? std::nextafter(f, HUGE_VALF) : f;
}
} // namespace

// The slabs from the corners of the node's triangles, in double, rounded outward to floats; none
// when a coordinate is not finite.
void CAABBoxTree::UpdateSlabs()
{
  m_slabState = SlabState::None;
  if (m_entries == nullptr || m_count == 0)
    return;
  constexpr int n = CAABBoxSlabs::kCount;
  double lo[n], hi[n];
  std::fill(lo, lo + n, HUGE_VAL);
  std::fill(hi, hi + n, -HUGE_VAL);
  double size = 0.0;
  const float* const* v = m_entries->vertices.GetData() + 3 * std::uint64_t(m_first);
  for (std::uint32_t k = 0; k < 3 * m_count; ++k)
  {
    const double x = v[k][0], y = v[k][1], z = v[k][2];
    if (!(std::isfinite(x) && std::isfinite(y) && std::isfinite(z)))
      return;
    const double p[n] = {x + y + z, x + y - z, x - y + z, -x + y + z, x + y, x - y, x + z, x - z, y + z, y - z};
    for (int d = 0; d < n; ++d)
    {
      lo[d] = std::min(lo[d], p[d]);
      hi[d] = std::max(hi[d], p[d]);
    }
    size = std::max(size, std::max(std::fabs(x), std::max(std::fabs(y), std::fabs(z))));
  }
  for (int d = 0; d < n; ++d)
  {
    m_slabs.lo[d] = FloatAtOrBelow(lo[d]);
    m_slabs.hi[d] = FloatAtOrAbove(hi[d]);
  }
  m_slabs.size = FloatAtOrAbove(size);
  m_slabState = SlabState::Set;
}

namespace
{
// Whether triangle k (three vertex pointers at v) goes to the first child: its middle on axis at
// or below plane.
inline bool GoesFirst(const float* const* v, std::uint32_t axis, float plane)
{
  const float a = v[0][axis];
  const float b = v[1][axis];
  const float c = v[2][axis];
  const float smallest = std::fmin(a, std::fmin(b, c));
  const float largest = std::fmax(a, std::fmax(b, c));
  const float centre = (smallest + largest) * 0.5f;
  return plane >= centre;
}
} // namespace

int CAABBoxTree::Split()
{
  if (m_children != nullptr || m_entries == nullptr)
    return 0;
  const std::uint32_t count = m_count;
  ZxStrongAssert(std::uint64_t(m_first) + count <= m_entries->faces.GetCount() &&
                 m_entries->vertices.GetCount() >= 3 * (std::uint64_t(m_first) + count));
  // A root filled from outside gets its slabs now, from the triangles about to be reordered.
  if (m_slabState == SlabState::Unknown)
    UpdateSlabs();
  const float** v = m_entries->vertices.GetData() + 3 * std::uint64_t(m_first);
  std::uint32_t* f = m_entries->faces.GetData() + m_first;
  CAABBox box1, box2;
  std::uint32_t axis = 0;
  float plane = 0.0f;
  ChooseSplitPlane(m_box, true, axis, box1, box2, plane);
  // The first of three planes (the longest axis, then the two next ones) that leaves triangles on
  // both sides.
  std::uint32_t firstCount = 0;
  bool found = false;
  for (int attempt = 1; attempt <= 3 && !found; ++attempt)
  {
    if (attempt > 1)
    {
      axis = (axis + 1) % 3;
      ChooseSplitPlane(m_box, false, axis, box1, box2, plane);
    }
    firstCount = 0;
    for (std::uint32_t k = 0; k < count; ++k)
      firstCount += GoesFirst(v + 3 * k, axis, plane) ? 1u : 0u;
    found = firstCount != 0 && firstCount != count;
  }
  if (!found)
    return 0;
  // The run reordered in place: the first child's triangles, then the second's, each in the
  // order they had.
  std::vector<const float*> secondVertices;
  std::vector<std::uint32_t> secondFaces;
  secondVertices.reserve(3 * std::size_t(count - firstCount));
  secondFaces.reserve(count - firstCount);
  std::uint32_t kept = 0;
  for (std::uint32_t k = 0; k < count; ++k)
  {
    if (GoesFirst(v + 3 * k, axis, plane))
    {
      if (kept != k)
      {
        v[3 * kept] = v[3 * k];
        v[3 * kept + 1] = v[3 * k + 1];
        v[3 * kept + 2] = v[3 * k + 2];
        f[kept] = f[k];
      }
      ++kept;
    }
    else
    {
      secondVertices.insert(secondVertices.end(), v + 3 * k, v + 3 * k + 3);
      secondFaces.push_back(f[k]);
    }
  }
  std::copy(secondVertices.begin(), secondVertices.end(), v + 3 * kept);
  std::copy(secondFaces.begin(), secondFaces.end(), f + kept);
  m_children = new CAABBoxTree[2];
  for (int i = 0; i < 2; ++i)
  {
    CAABBoxTree& child = m_children[i];
    child.m_entries = m_entries;
    child.m_first = i == 0 ? m_first : m_first + firstCount;
    child.m_count = i == 0 ? firstCount : count - firstCount;
    child.UpdateBox();
  }
  return 0;
}

namespace
{
// Whether the triangle overlaps the box of the other triangle's corners widened by limit.
bool TriangleNearBox(const float** triangle, const float** boxCorners, float limit)
{
  CAABBox box;
  box.Reset();
  for (int k = 0; k < 3; ++k)
    box.AddPoint(boxCorners[k]);
  float centre[3];
  float half[3];
  for (int q = 0; q < 3; ++q)
  {
    centre[q] = (box.min[q] + box.max[q]) * 0.5f;
    half[q] = std::fabs(box.max[q] - centre[q]) + limit;
  }
  float corners[9];
  for (int k = 0; k < 3; ++k)
    for (int q = 0; q < 3; ++q)
      corners[3 * k + q] = triangle[k][q];
  return TriangleBoxOverlap(centre, half, corners) != 0;
}
// What the pair test reads of one triangle, computed once per query for a one-triangle leaf
// instead of once per pair, with the very operations the pair test makes on it (same bits).
struct LeafTriangle
{
  // The corners (tri.V) with what the segment/triangle distance reads of a triangle.
  zx::detail::PreparedTriangle tri;
  double lo[3], hi[3];
  // The largest absolute coordinate of the box.
  double size;
  // The edges v[k + 1] - v[k], the sum of the corners, the normal (edge 0 ^ edge 1), its squared
  // length and the corners' extent along it.
  double edge[3][3];
  double sum[3];
  double normal[3];
  double normalLength2;
  double normalLo, normalHi;
  // The segment ends the exact distance measures: v[0] + (v[1] - v[0]), v[0] + (v[2] - v[0]),
  // with end2 - end1 and its squared length.
  double end1[3], end2[3];
  double endEdge[3];
  double endLength2;
  // Every coordinate finite: the rejects and the margin apply (else the plain test decides).
  bool finite;
  // Finite, and its edges E0, E1 at an angle whose squared sine is above 1e-6.
  bool wellShaped;
  // The corners' float coordinates, and whether end1 and end2 are the corners v[1] and v[2] to
  // the bit (then the third segment is the one from corner 1 to corner 2).
  const float* corner[3];
  bool endsAreCorners;
  // Squared distances from segments (their two corners, in their order) to this triangle, one
  // slot per segment by its corners: a neighbour sharing that edge in the same order measures
  // the very same doubles.
  struct Measured
  {
    const float* from;
    const float* to;
    double squared;
  };
  mutable Measured measured[8];
  // Squared distances from corners of other triangles (by their coordinates' address) to this
  // one, one slot per corner: the segment ends a segment/triangle distance measures.
  struct MeasuredEnd
  {
    const float* corner;
    double squared;
  };
  mutable MeasuredEnd measuredEnds[8];
};

// The end distance of the segments of from measured against other: a corner of from (its
// coordinates as doubles, the very bits of an end) is measured against other once per query.
struct KeptEndDistance
{
  const LeafTriangle& from;
  const LeafTriangle& other;
  double operator()(const double P[3], double& s, double& t) const
  {
    const float* corner = nullptr;
    for (int k = 0; k < 3; ++k)
      if (P == from.tri.V[k])
        corner = from.corner[k];
    if (from.endsAreCorners)
    {
      if (P == from.end1)
        corner = from.corner[1];
      else if (P == from.end2)
        corner = from.corner[2];
    }
    if (corner == nullptr)
      return zx::detail::SqDistPointPreparedTriangle(P, other.tri, s, t);
    const std::uintptr_t key = reinterpret_cast<std::uintptr_t>(corner);
    LeafTriangle::MeasuredEnd& m = other.measuredEnds[(key ^ (key >> 4) ^ (key >> 9)) & 7u];
    if (m.corner == corner)
    {
      // The parameters are not read by the pair test.
      s = t = 0.0;
      return m.squared;
    }
    const double d = zx::detail::SqDistPointPreparedTriangle(P, other.tri, s, t);
    m = {corner, d};
    return d;
  }
};

void Cross(const double u[3], const double v[3], double n[3])
{
  n[0] = u[1] * v[2] - u[2] * v[1];
  n[1] = u[2] * v[0] - u[0] * v[2];
  n[2] = u[0] * v[1] - u[1] * v[0];
}

// The squared gap between box A and box B (zero where they overlap), each given by its lowest and
// highest corner: x and y packed, then z. On each axis the one subtraction that is positive, if
// any; the squares summed x, y, z.
inline double BoxGapSquared(__m128d loA, __m128d hiA, double loAz, double hiAz, __m128d loB, __m128d hiB,
                            double loBz, double hiBz)
{
  const __m128d d = _mm_max_pd(_mm_max_pd(_mm_sub_pd(loB, hiA), _mm_sub_pd(loA, hiB)), _mm_setzero_pd());
  const double dz = std::max(std::max(loBz - hiAz, loAz - hiBz), 0.0);
  alignas(16) double g[2];
  _mm_store_pd(g, _mm_mul_pd(d, d));
  return g[0] + g[1] + dz * dz;
}

// The same for boxes of doubles.
inline double BoxGapSquared(const double* loA, const double* hiA, const double* loB, const double* hiB)
{
  return BoxGapSquared(_mm_loadu_pd(loA), _mm_loadu_pd(hiA), loA[2], hiA[2], _mm_loadu_pd(loB), _mm_loadu_pd(hiB),
                       loB[2], hiB[2]);
}

// The squared distance beyond which a lower bound of a triangle pair's distance rejects it under
// limitSquared: widened by 1e-6 of it, and never by less than 1e-12 of the coordinates' size
// squared, far above the rounding of the distance the pair's own test would measure.
inline double RejectThreshold(double limitSquared, double scale)
{
  return limitSquared * (1.0 + 1e-6) + 1e-12 * scale * scale;
}

// Empties the distances t keeps of one query.
void ForgetMeasured(LeafTriangle& t)
{
  for (auto& m : t.measured)
    m = {nullptr, nullptr, 0.0};
  for (auto& m : t.measuredEnds)
    m = {nullptr, 0.0};
}

// Whether t was filled from these corners: the same addresses and the same coordinates, to the
// bit.
bool FilledFrom(const LeafTriangle& t, const float* const* corners)
{
  for (int k = 0; k < 3; ++k)
  {
    if (t.corner[k] != corners[k])
      return false;
    const double c[3] = {corners[k][0], corners[k][1], corners[k][2]};
    if (std::memcmp(c, t.tri.V[k], sizeof c) != 0)
      return false;
  }
  return true;
}

void FillLeafTriangle(const float* const* corners, LeafTriangle& t)
{
  t.finite = true;
  for (int k = 0; k < 3; ++k)
    for (int q = 0; q < 3; ++q)
    {
      t.tri.V[k][q] = corners[k][q];
      t.finite = t.finite && std::isfinite(t.tri.V[k][q]);
    }
  const double (*a)[3] = t.tri.V;
  zx::detail::PrepareTriangle(a[0], a[1], a[2], t.tri);
  for (int q = 0; q < 3; ++q)
  {
    const double e0 = a[1][q] - a[0][q];
    const double e1 = a[2][q] - a[0][q];
    t.end1[q] = a[0][q] + e0;
    t.end2[q] = a[0][q] + e1;
  }
  zx::detail::Sub3(t.end2, t.end1, t.endEdge);
  t.endLength2 = zx::detail::Dot3(t.endEdge, t.endEdge);
  for (int k = 0; k < 3; ++k)
    t.corner[k] = corners[k];
  t.endsAreCorners = std::memcmp(t.end1, a[1], sizeof t.end1) == 0 && std::memcmp(t.end2, a[2], sizeof t.end2) == 0;
  ForgetMeasured(t);
  t.wellShaped = false;
  if (!t.finite)
    return;
  t.wellShaped = t.tri.NN > 1e-6 * t.tri.A11 * t.tri.A22;
  t.size = 0.0;
  for (int q = 0; q < 3; ++q)
  {
    t.lo[q] = std::min(a[0][q], std::min(a[1][q], a[2][q]));
    t.hi[q] = std::max(a[0][q], std::max(a[1][q], a[2][q]));
    t.size = std::max(t.size, std::max(std::fabs(t.lo[q]), std::fabs(t.hi[q])));
  }
  for (int k = 0; k < 3; ++k)
    for (int q = 0; q < 3; ++q)
      t.edge[k][q] = a[(k + 1) % 3][q] - a[k][q];
  for (int q = 0; q < 3; ++q)
    t.sum[q] = a[0][q] + a[1][q] + a[2][q];
  Cross(t.edge[0], t.edge[1], t.normal);
  const double* n = t.normal;
  t.normalLength2 = n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
  double p[3];
  for (int k = 0; k < 3; ++k)
    p[k] = a[k][0] * n[0] + a[k][1] * n[1] + a[k][2] * n[2];
  t.normalLo = std::min(p[0], std::min(p[1], p[2]));
  t.normalHi = std::max(p[0], std::max(p[1], p[2]));
}

// Whether the triangles ta and tb lie within the square root of limitSquared of each other, with
// squared their squared distance as SqDistTriangleTriangle computes it (the same six
// segment-triangle distances on the same segments) when they do. Rejects that cannot change the
// answer come first, ordered by how often they fire: a lower bound of the distance (the gap
// between the triangles' boxes, their separation along the direction between their centroids,
// the nine edge cross products and their two normals) beyond the limit by a margin far above the
// rounding of the distance (the limit squared widened by 1e-6 of it, and never below 1e-12 of
// the coordinates' size squared); and a segment whose box lies that far from the other
// triangle's box is not measured, since it cannot give the smallest of a distance within the
// limit; nor is a segment measured again that a neighbour sharing it (same corners, same order)
// measured against the same triangle in this query. A coordinate that is not finite leaves the
// distance alone to decide.
bool WithinLimit(const LeafTriangle& ta, const LeafTriangle& tb, double limitSquared, double& squared)
{
  const double (*a)[3] = ta.tri.V;
  const double (*b)[3] = tb.tri.V;
  // The three segments of each triangle as SqDistTriangleTriangle measures them: (v0, v1),
  // (v0, v2), then (end1, end2); D = P1 - P0 is the triangle's E0, E1 or end2 - end1.
  const auto segment = [](const LeafTriangle& t, int k) -> zx::detail::PreparedSegment {
    const double (*v)[3] = t.tri.V;
    if (k == 0)
      return {v[0], v[1], t.tri.E0, t.tri.A11};
    if (k == 1)
      return {v[0], v[2], t.tri.E1, t.tri.A22};
    return {t.end1, t.end2, t.endEdge, t.endLength2};
  };
  const auto measure = [](const zx::detail::PreparedSegment& seg, const LeafTriangle& other) {
    double r = 0.0, s = 0.0, t = 0.0;
    return zx::detail::SqDistPreparedSegmentTriangle(seg, other.tri, 1e-12, r, s, t);
  };
  // The same, found again when a neighbour of t measured that edge against other already.
  const auto measureShared = [&measure, &segment](const LeafTriangle& t, int k, const LeafTriangle& other) {
    const float* from = k == 2 ? t.corner[1] : t.corner[0];
    const float* to = t.corner[k == 0 ? 1 : 2];
    if (k == 2 && !t.endsAreCorners)
      return measure(segment(t, k), other);
    // One slot per segment, chosen by its corners' addresses.
    const std::uintptr_t key = reinterpret_cast<std::uintptr_t>(from) ^ (reinterpret_cast<std::uintptr_t>(to) >> 3);
    LeafTriangle::Measured& m = other.measured[(key ^ (key >> 5)) & 7u];
    if (m.from == from && m.to == to)
      return m.squared;
    double r = 0.0, s = 0.0, u = 0.0;
    const double d = zx::detail::SqDistPreparedSegmentTriangle(segment(t, k), other.tri, 1e-12, r, s, u,
                                                               KeptEndDistance{t, other});
    m = {from, to, d};
    return d;
  };
  if (!ta.finite || !tb.finite)
  {
    double best = HUGE_VAL;
    for (int k = 0; k < 6; ++k)
    {
      const double d = k < 3 ? measure(segment(ta, k), tb) : measure(segment(tb, k - 3), ta);
      if (d < best)
        best = d;
    }
    squared = best;
    return limitSquared >= best;
  }
  const double gap = BoxGapSquared(ta.lo, ta.hi, tb.lo, tb.hi);
  const double scale = std::max(ta.size, tb.size);
  const double threshold = RejectThreshold(limitSquared, scale);
  if (gap > threshold)
    return false;
  // The axes may also reject on a margin from bounds of the rounding itself, where those hold
  // (both triangles well shaped, the limit above 1e-9 of the pairs' extent L, the diagonal of
  // the box of both). A separation along an axis n (two projections of corners) is within
  // 1.2e-15 S |n| of its value (S the largest coordinate), so one found beyond
  // (sqrt(limit^2 (1 + 1e-10) + 1e-13 L^2) + 1e-14 S) |n| puts the triangles that much apart;
  // the distance measured below then comes out above the limit: its candidates are points of
  // the triangles up to a few roundings of L (a pierce is found only within 1e-12 L of the
  // other triangle at these shapes), their squared offsets within 1e-14 L^2 of the true ones.
  double axisThreshold = threshold;
  if (ta.wellShaped && tb.wellShaped)
  {
    double extent2 = 0.0;
    for (int q = 0; q < 3; ++q)
    {
      const double e = std::max(ta.hi[q], tb.hi[q]) - std::min(ta.lo[q], tb.lo[q]);
      extent2 += e * e;
    }
    if (limitSquared >= 1e-18 * extent2)
    {
      const double reach = std::sqrt(limitSquared * (1.0 + 1e-10) + 1e-13 * extent2) + 1e-14 * scale;
      axisThreshold = std::min(threshold, reach * reach);
    }
  }
  // Lengths from finite float coordinates are finite (below 1e160): only a zero one is no direction.
  const auto apart = [axisThreshold](double loPa, double hiPa, double loPb, double hiPb, double length2) {
    if (!(length2 > 0.0))
      return false;
    const double separation = std::max(loPb - hiPa, loPa - hiPb);
    return separation > 0.0 && separation * separation > axisThreshold * length2;
  };
  const auto range = [](const double (*t)[3], const double n[3], double& lo, double& hi) {
    double p[3];
    for (int k = 0; k < 3; ++k)
      p[k] = t[k][0] * n[0] + t[k][1] * n[1] + t[k][2] * n[2];
    lo = std::min(p[0], std::min(p[1], p[2]));
    hi = std::max(p[0], std::max(p[1], p[2]));
  };
  // The two triangles' corners side by side (lane 0 a, lane 1 b): one packed product projects
  // a corner of each, with the operations range makes on each (same bits).
  using Pair2 = double __attribute__((vector_size(16)));
  Pair2 x[3], y[3], z[3];
  for (int k = 0; k < 3; ++k)
  {
    x[k] = Pair2{a[k][0], b[k][0]};
    y[k] = Pair2{a[k][1], b[k][1]};
    z[k] = Pair2{a[k][2], b[k][2]};
  }
  const auto separated = [&](const double n[3]) {
    const double length2 = n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
    const Pair2 n0 = {n[0], n[0]}, n1 = {n[1], n[1]}, n2 = {n[2], n[2]};
    const Pair2 p0 = x[0] * n0 + y[0] * n1 + z[0] * n2;
    const Pair2 p1 = x[1] * n0 + y[1] * n1 + z[1] * n2;
    const Pair2 p2 = x[2] * n0 + y[2] * n1 + z[2] * n2;
    // std::min(p0, std::min(p1, p2)) and std::max(p0, std::max(p1, p2)) lane by lane.
    const Pair2 lo12 = p2 < p1 ? p2 : p1;
    const Pair2 lo = lo12 < p0 ? lo12 : p0;
    const Pair2 hi12 = p1 < p2 ? p2 : p1;
    const Pair2 hi = p0 < hi12 ? hi12 : p0;
    return apart(lo[0], hi[0], lo[1], hi[1], length2);
  };
  // The edge pairs and the direction between the centroids, in the order that rejects soonest
  // on curved meshes (measured on touching spheres: the edge pair 2-0 alone rejects more than a
  // quarter of the pairs that come here), the other edge pairs, then the two normals.
  static constexpr int kCentroids = -1;
  static constexpr int kAxes[10][2] = {{2, 0}, {0, 1}, {0, 2}, {1, 0}, {kCentroids, 0},
                                       {2, 2}, {1, 1}, {2, 1}, {1, 2}, {0, 0}};
  for (const auto& axis : kAxes)
  {
    double n[3];
    if (axis[0] == kCentroids)
      for (int q = 0; q < 3; ++q)
        n[q] = tb.sum[q] - ta.sum[q];
    else
      Cross(ta.edge[axis[0]], tb.edge[axis[1]], n);
    if (separated(n))
      return false;
  }
  {
    double lo, hi;
    range(b, ta.normal, lo, hi);
    if (apart(ta.normalLo, ta.normalHi, lo, hi, ta.normalLength2))
      return false;
    range(a, tb.normal, lo, hi);
    if (apart(lo, hi, tb.normalLo, tb.normalHi, tb.normalLength2))
      return false;
  }

  // Whether the box of the segment (p, r) lies that far from a triangle's box.
  const auto far = [threshold](const double* p, const double* r, const double* lo, const double* hi) {
    const __m128d pxy = _mm_loadu_pd(p), rxy = _mm_loadu_pd(r);
    return BoxGapSquared(_mm_loadu_pd(lo), _mm_loadu_pd(hi), lo[2], hi[2], _mm_min_pd(pxy, rxy), _mm_max_pd(pxy, rxy),
                         std::min(p[2], r[2]), std::max(p[2], r[2])) > threshold;
  };
  double best = HUGE_VAL;
  const auto offer = [&](double d) {
    if (d < best)
      best = d;
  };
  if (!far(a[0], a[1], tb.lo, tb.hi))
    offer(measureShared(ta, 0, tb));
  if (!far(a[0], a[2], tb.lo, tb.hi))
    offer(measureShared(ta, 1, tb));
  if (!far(ta.end1, ta.end2, tb.lo, tb.hi))
    offer(measureShared(ta, 2, tb));
  if (!far(b[0], b[1], ta.lo, ta.hi))
    offer(measureShared(tb, 0, ta));
  if (!far(b[0], b[2], ta.lo, ta.hi))
    offer(measureShared(tb, 1, ta));
  if (!far(tb.end1, tb.end2, ta.lo, ta.hi))
    offer(measureShared(tb, 2, ta));
  squared = best;
  return limitSquared >= best;
}

// The leaf triangles of one query, found by the place of their one-triangle leaf in the run of
// the node the query started from, on each side (a leaf that holds one triangle is never split
// again, so its place does not move during the query). A place is known when its stamp is the
// query's.
class LeafTriangleCache
{
public:
  // A new query from the nodes a and b.
  void Start(const CAABBoxTree& a, const CAABBoxTree& b)
  {
    m_used = 0;
    if (++m_stamp == 0)
    {
      for (auto& side : m_sides)
        std::fill(side.places.begin(), side.places.end(), 0);
      m_stamp = 1;
    }
    const CAABBoxTree* starts[2] = {&a, &b};
    for (int k = 0; k < 2; ++k)
    {
      Side& side = m_sides[k];
      side.base = starts[k]->Faces().begin();
      if (side.places.size() < starts[k]->GetTriangleCount())
        side.places.resize(starts[k]->GetTriangleCount(), 0);
    }
  }
  // The index of the triangle of a one-triangle leaf on side 0 (a) or 1 (b), computed on the
  // first request of the query.
  std::uint32_t Get(int sideIndex, const CAABBoxTree& leaf)
  {
    Side& side = m_sides[sideIndex];
    std::uint64_t& place = side.places[std::size_t(leaf.Faces().begin() - side.base)];
    if (std::uint32_t(place >> 32) == m_stamp)
      return std::uint32_t(place);
    const float* const* corners = leaf.Vertices().begin();
    // A triangle that an earlier query came to at this same point of its walk is kept when its
    // corners are unchanged (a repeated query takes its triangles in the same order).
    if (place != 0 && std::uint32_t(place) == m_used && m_used < m_triangles.size() &&
        FilledFrom(m_triangles[m_used], corners))
    {
      ForgetMeasured(m_triangles[m_used]);
    }
    else
    {
      if (m_triangles.size() <= m_used)
        m_triangles.resize(std::max<std::size_t>(64, 2 * m_triangles.size()));
      FillLeafTriangle(corners, m_triangles[m_used]);
    }
    place = (std::uint64_t(m_stamp) << 32) | m_used;
    return std::uint32_t(m_used++);
  }
  // Valid until the next Get.
  const LeafTriangle& At(std::uint32_t index) const { return m_triangles[index]; }
  // Releases what a very large query left.
  void Trim()
  {
    if (m_triangles.size() > (std::size_t(1) << 16))
      m_triangles = {};
    for (auto& side : m_sides)
      if (side.places.size() > (std::size_t(1) << 21))
        side.places = {};
  }

private:
  struct Side
  {
    const std::uint32_t* base = nullptr;
    std::vector<std::uint64_t> places;
  };
  Side m_sides[2];
  std::vector<LeafTriangle> m_triangles;
  std::size_t m_used = 0;
  std::uint32_t m_stamp = 0;
};

// The caches of the calling thread, one per walk in progress: a walk may run another one from
// inside (a refined pair's nested test), which must leave the outer walk's cache as it was.
class ThreadLeafTriangleCaches
{
public:
  // The cache of a walk that starts now, until the Leave that follows.
  LeafTriangleCache& Enter()
  {
    if (m_caches.size() <= m_depth)
      m_caches.push_back(std::make_unique<LeafTriangleCache>());
    return *m_caches[m_depth++];
  }
  void Leave() { --m_depth; }

private:
  std::vector<std::unique_ptr<LeafTriangleCache>> m_caches;
  std::size_t m_depth = 0;
};

[[gnu::noinline]] ThreadLeafTriangleCaches& ThreadCaches()
{
  thread_local ThreadLeafTriangleCaches caches;
  return caches;
}

// Holds one cache for the walk in scope, whichever way the walk ends.
class WalkCache
{
public:
  WalkCache() : m_caches(ThreadCaches()), m_cache(m_caches.Enter()) {}
  ~WalkCache() { m_caches.Leave(); }
  WalkCache(const WalkCache&) = delete;
  WalkCache& operator=(const WalkCache&) = delete;
  LeafTriangleCache& Get() { return m_cache; }

private:
  ThreadLeafTriangleCaches& m_caches;
  LeafTriangleCache& m_cache;
};

// Whether no triangle pair of the nodes with boxes boxA and boxB can come within limit: the boxes
// apart by more than limit on an axis, or farther apart corner to corner than limit by a margin
// (the pairs' own tests would each reject them). The x and y coordinates go side by side, each
// with the operations it would take alone (same bits), and the tests without a branch each.
inline bool BoxesApart(const CAABBox& boxA, const CAABBox& boxB, float limitFloat)
{
  // x and y of a corner as two doubles: one 8-byte load and one conversion.
  const auto xy = [](const float* p) {
    return _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))));
  };
  const double limit = limitFloat;
  const __m128d loA = xy(boxA.min), hiA = xy(boxA.max), loB = xy(boxB.min), hiB = xy(boxB.max);
  const double loAz = boxA.min[2], hiAz = boxA.max[2], loBz = boxB.min[2], hiBz = boxB.max[2];
  const __m128d limit2 = _mm_set1_pd(limit);
  // loA - limit > hiB or loB > hiA + limit, x and y.
  const __m128d beyond =
    _mm_or_pd(_mm_cmpgt_pd(_mm_sub_pd(loA, limit2), hiB), _mm_cmpgt_pd(loB, _mm_add_pd(hiA, limit2)));
  if (_mm_movemask_pd(beyond) != 0 || loAz - limit > hiBz || loBz > hiAz + limit)
    return true;
  const double gap = BoxGapSquared(loA, hiA, loAz, hiAz, loB, hiB, loBz, hiBz);
  const double limitSquared = double(limitFloat * limitFloat);
  if (!(gap > limitSquared * (1.0 + 1e-6)))
    return false;
  // The size of the coordinates widens the margin: needed only now.
  double scale = 0.0;
  for (int q = 0; q < 3; ++q)
    scale = std::max(scale, std::max(std::max(std::fabs(double(boxA.min[q])), std::fabs(double(boxA.max[q]))),
                                     std::max(std::fabs(double(boxB.min[q])), std::fabs(double(boxB.max[q])))));
  return gap > RejectThreshold(limitSquared, scale);
}

// One walk: its context and leaf cache, and how it goes beyond the context's rules (a plain walk
// has no bound).
struct WalkControl
{
  WalkControl(CCollisionParamAndResult& walkContext, LeafTriangleCache& walkCache)
    : context(walkContext), cache(walkCache)
  {
  }
  CCollisionParamAndResult& context;
  LeafTriangleCache& cache;
  // Node pairs and triangle pairs are measured against the smaller of the limit distance and
  // this bound.
  float bound = HUGE_VALF;
  // Set: the bound starts at the walk's first triangle pair (a walk that reaches none is the
  // plain walk, with nothing to walk again).
  bool boundAtFirstPair = false;
  // Set: the first pair that changes the result must lie within firstMax and pass the float box
  // tests under firstNearLimit, else the walk gives up; cleared by that pair.
  bool checkFirst = false;
  double firstMax = 0.0;
  float firstNearLimit = 0.0f;

  // A bound of a share of the limit distance, unless the result is a contact or a clash already
  // or the bound would come near the contact tolerance.
  void StartBound();
};

// What a walk answers: done, failed (the context failed), or given up at a first pair that
// does not decide the result as the plain walk would.
constexpr int kWalkDone = 0;
constexpr int kWalkFailed = -1;
constexpr int kWalkDiverged = 1;

// The pair walk of CAABBoxTree::Intersect under context.
inline int Walk(WalkControl& control, CAABBoxTree& a, bool splitA, bool splitB, CAABBoxTree& b);

// The share of the limit distance that bounds a walk.
constexpr double kBoundShare = 0.5;

void WalkControl::StartBound()
{
  boundAtFirstPair = false;
  const CCollisionParamAndResult::ResultState state = context.GetResultState();
  if (state.type != -1 && state.type != 0)
    return;
  const double share = kBoundShare * double(state.limit);
  if (!(std::isfinite(share) && share > 4.0 * context.ContactTolerance() && share > 0.0))
    return;
  bound = float(share);
  checkFirst = true;
  firstMax = double(bound) * (1.0 - 1e-5);
  firstNearLimit = std::nextafter(float(double(bound) * (1.0 - 1e-6)), 0.0f);
}

// A walk whose limit distance comes down slowly spends most of its time on pairs that a smaller
// limit would have skipped. A fresh context's walk (nothing found yet, no refinement) therefore
// runs under a bound B of half the limit distance from its first triangle pair on: pairs and
// nodes beyond B are skipped. The answer is the plain walk's when the first pair that changes the
// result lies within B (1 - 1e-5), is no clash, and passes the float box tests under B (1 - 1e-6):
// the plain walk takes that pair too (every pair it could have taken before lies beyond B, so its
// limit is still above the pair's distance and its box tests pass), both results are then set by
// that pair (its limit and, being below every earlier one, its clearance), and from there on the
// limit is below B and the two walks are one. Otherwise (or when no pair comes under the bound)
// the result is set back and the plain walk runs from the start. Without refinement only: a
// refined pair's nested test is not undone.
int IntersectUnder(CCollisionParamAndResult& context, LeafTriangleCache& cache, CAABBoxTree& tree, bool splitThis,
                   bool splitOther, CAABBoxTree& other)
{
  const CCollisionParamAndResult::ResultState start = context.GetResultState();
  if (!context.Refines() && start.type == -1 && start.clearance == -1.0)
  {
    WalkControl walk(context, cache);
    walk.boundAtFirstPair = true;
    const int status = Walk(walk, tree, splitThis, splitOther, other);
    if (status == kWalkFailed)
      return -1;
    if (status == kWalkDone && !walk.checkFirst)
      return 0;
    context.SetResultState(start);
  }
  WalkControl plain(context, cache);
  return Walk(plain, tree, splitThis, splitOther, other) == kWalkDone ? 0 : -1;
}
} // namespace

int CAABBoxTree::Intersect(bool splitThis, bool splitOther, CAABBoxTree& other)
{
  CCollisionParamAndResult* context = GetCurrentCollisionContext();
  if (context == nullptr)
    return -1;
  // Roots filled from outside get their slabs on their first test.
  if (m_slabState == SlabState::Unknown)
    UpdateSlabs();
  if (other.m_slabState == SlabState::Unknown)
    other.UpdateSlabs();
  WalkCache scope;
  LeafTriangleCache& cache = scope.Get();
  cache.Start(*this, other);
  const int status = IntersectUnder(*context, cache, *this, splitThis, splitOther, other);
  cache.Trim();
  return status;
}

namespace
{
// The walk below a node pair whose boxes are near enough.
[[gnu::noinline]] int WalkNear(WalkControl& control, CAABBoxTree& a, bool splitA, bool splitB, CAABBoxTree& b);

// Whether the nodes a and b, at least one of them holding more than one triangle, lie apart along
// one of their slab directions by more than limit with the margin of BoxesApart (their pairs'
// own tests would each reject them): the gap g along a direction of squared length m puts them
// g / sqrt(m) apart. In single precision, four directions side by side, without a branch: the
// gaps and their squares come within 2e-7 of their values (the margin is 1e-6), the reaches are
// rounded up, and a margin below 1e-30 (squared gaps near the smallest floats) tests nothing.
inline bool SlabsApart(const CAABBoxTree& a, const CAABBoxTree& b, float limitFloat)
{
  const CAABBoxSlabs* sa = a.Slabs();
  const CAABBoxSlabs* sb = b.Slabs();
  if (sa == nullptr || sb == nullptr || (a.GetTriangleCount() < 2 && b.GetTriangleCount() < 2))
    return false;
  const double limitSquared = double(limitFloat * limitFloat);
  const double scale = std::max(double(sa->size), double(sb->size));
  const double threshold = RejectThreshold(limitSquared, scale);
  if (!(threshold >= 1e-30))
    return false;
  // Rounded up: a float is within 2^-24 of a double of this range (or infinite).
  const float corner = float(3.0 * threshold * (1.0 + 1e-7)), face = float(2.0 * threshold * (1.0 + 1e-7));
  static_assert(CAABBoxSlabs::kCount == 10 && CAABBoxSlabs::kCornerCount == 4);
  // Directions 0-3, 4-7, then 8-9 with two lanes of zeros (a gap of zero rejects nothing).
  const auto four = [](const float* p, int d) {
    return d < 8 ? _mm_loadu_ps(p + d)
                 : _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + d)));
  };
  const __m128 zero = _mm_setzero_ps();
  __m128 beyond = zero;
  for (int d = 0; d < CAABBoxSlabs::kCount; d += 4)
  {
    const __m128 gap =
      _mm_max_ps(_mm_sub_ps(four(sb->lo, d), four(sa->hi, d)), _mm_sub_ps(four(sa->lo, d), four(sb->hi, d)));
    const __m128 reach = _mm_set1_ps(d < CAABBoxSlabs::kCornerCount ? corner : face);
    beyond = _mm_or_ps(beyond, _mm_and_ps(_mm_cmpgt_ps(gap, zero), _mm_cmpgt_ps(_mm_mul_ps(gap, gap), reach)));
  }
  return _mm_movemask_ps(beyond) != 0;
}

inline int Walk(WalkControl& control, CAABBoxTree& a, bool splitA, bool splitB, CAABBoxTree& b)
{
  const float limit = std::min(control.context.GetLimitDist(), control.bound);
  if (BoxesApart(a.Box(), b.Box(), limit) || SlabsApart(a, b, limit))
    return kWalkDone;
  return WalkNear(control, a, splitA, splitB, b);
}

int WalkNear(WalkControl& control, CAABBoxTree& a, bool splitA, bool splitB, CAABBoxTree& b)
{
  CCollisionParamAndResult& context = control.context;
  LeafTriangleCache& cache = control.cache;

  if (splitA && a.Child() == nullptr && a.GetTriangleCount() >= 2 && a.Split() != 0)
    return kWalkFailed;
  if (splitB && b.Child() == nullptr && b.GetTriangleCount() >= 2 && b.Split() != 0)
    return kWalkFailed;

  CAABBoxTree* childrenA = a.Child();
  CAABBoxTree* childrenB = b.Child();
  if (childrenA != nullptr && childrenB == nullptr)
  {
    for (int i = 0; i < 2; ++i)
    {
      if (const int status = Walk(control, childrenA[i], true, false, b); status != kWalkDone)
        return status;
      if (context.GetCollisionType() == 2)
        break;
    }
    return kWalkDone;
  }
  if (childrenA != nullptr && childrenB != nullptr)
  {
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 2; ++j)
      {
        if (const int status = Walk(control, childrenA[i], true, true, childrenB[j]);
            status != kWalkDone)
          return status;
        if (context.GetCollisionType() == 2)
          return kWalkDone;
      }
    return kWalkDone;
  }
  if (childrenA == nullptr && childrenB != nullptr)
  {
    for (int j = 0; j < 2; ++j)
    {
      if (const int status = Walk(control, a, false, true, childrenB[j]); status != kWalkDone)
        return status;
      if (context.GetCollisionType() == 2)
        break;
    }
    return kWalkDone;
  }

  const CAABBoxEntries<std::uint32_t> facesA = a.Faces();
  const CAABBoxEntries<std::uint32_t> facesB = b.Faces();
  const CAABBoxEntries<const float*> verticesA = a.Vertices();
  const CAABBoxEntries<const float*> verticesB = b.Vertices();
  const std::uint32_t count = facesA.GetCount();
  const std::uint32_t otherCount = facesB.GetCount();
  for (std::uint32_t i = 0; i < count; ++i)
  {
    const std::uint32_t fa = facesA[int(i)];
    const float* triangleA[3] = {verticesA[int(3 * i)], verticesA[int(3 * i + 1)], verticesA[int(3 * i + 2)]};
    for (std::uint32_t j = 0; j < otherCount; ++j)
    {
      const std::uint32_t fb = facesB[int(j)];
      if (context.GetFaceFaceCoupleInterference(fa, fb))
        continue;
      if (control.boundAtFirstPair)
        control.StartBound();
      const float* triangleB[3] = {verticesB[int(3 * j)], verticesB[int(3 * j + 1)], verticesB[int(3 * j + 2)]};
      bool hit = false;
      double distance = 0.0;
      const LeafTriangle* leafA = nullptr;
      const LeafTriangle* leafB = nullptr;
      if (count == 1 && otherCount == 1)
      {
        const std::uint32_t indexA = cache.Get(0, a);
        const std::uint32_t indexB = cache.Get(1, b);
        leafA = &cache.At(indexA);
        leafB = &cache.At(indexB);
      }
      if (leafA != nullptr)
      {
        // As IsTriangleTriangleIntersection, on the triangles' data kept for the query.
        const float limit = context.GetLimitDist();
        const float measured = std::min(limit, control.bound);
        const float limitSquared = measured * measured;
        double squared = 0.0;
        // A pair whose distance would leave the result as it is skips the float box tests: hit
        // or not, nothing changes.
        if (WithinLimit(*leafA, *leafB, double(limitSquared), squared) &&
            context.UpdateCanChangeResult(std::sqrt(squared)) && TriangleNearBox(triangleA, triangleB, limit) &&
            TriangleNearBox(triangleB, triangleA, limit))
        {
          distance = std::sqrt(squared);
          hit = true;
        }
      }
      else
      {
        a.IsTriangleTriangleIntersection(triangleA, triangleB, hit, distance);
      }
      if (!hit)
        continue;
      if (control.checkFirst && context.UpdateCanChangeResult(distance))
      {
        if (!(distance > 0.0 && distance <= control.firstMax &&
              TriangleNearBox(triangleA, triangleB, control.firstNearLimit) &&
              TriangleNearBox(triangleB, triangleA, control.firstNearLimit)))
          return kWalkDiverged;
        control.checkFirst = false;
      }
      if (context.UpdateCollisionResult(distance, fa, fb, true) != 0)
        return kWalkFailed;
      if (context.GetCollisionType() == 2)
        return kWalkDone;
    }
  }
  return kWalkDone;
}
} // namespace

int CAABBoxTree::IsTriangleTriangleIntersection(const float** triangle1, const float** triangle2, bool& hit,
                                                double& distance) const
{
  hit = false;
  const CCollisionParamAndResult* context = GetCurrentCollisionContext();
  if (context == nullptr)
    return 0;
  const float limit = context->GetLimitDist();
  const float limitSquared = limit * limit;
  LeafTriangle a, b;
  FillLeafTriangle(triangle1, a);
  FillLeafTriangle(triangle2, b);
  double squared = 0.0;
  if (!WithinLimit(a, b, double(limitSquared), squared))
    return 0;
  // Within the limit: the float box tests have the last word, as before the exact distance.
  if (!TriangleNearBox(triangle1, triangle2, limit) || !TriangleNearBox(triangle2, triangle1, limit))
    return 0;
  distance = std::sqrt(squared);
  hit = true;
  return 0;
}

int ClassifyLineBox(const CAABBox& box, const float origin[3], const float direction[3], bool /*flag*/,
                    std::uint32_t& code)
{
  const float eps = ZxFloatEpsilon;
  const float big = ZxFloatMaximum;
  float tNear = -big;
  float tFar = big;
  for (int q = 0; q < 3; ++q)
  {
    float tmin = -big;
    float tmax = big;
    if (direction[q] > eps)
    {
      tmin = (box.min[q] - origin[q]) / direction[q];
      tmax = (box.max[q] - origin[q]) / direction[q];
    }
    else if (direction[q] < -eps)
    {
      tmax = (box.min[q] - origin[q]) / direction[q];
      tmin = (box.max[q] - origin[q]) / direction[q];
    }
    if (q == 0 || tmin > tNear)
      tNear = tmin;
    if (q == 0 || tmax < tFar)
      tFar = tmax;
  }
  const float t = (tNear + tFar) * 0.5f;
  const float m[3] = {origin[0] + t * direction[0], origin[1] + t * direction[1], origin[2] + t * direction[2]};
  const float largest = std::fmax(std::fabs(m[0]), std::fmax(std::fabs(m[1]), std::fabs(m[2])));
  const float tol = (largest + 1.0f) * eps;
  bool inside = true;
  for (int q = 0; q < 3; ++q)
    if (!(double(box.min[q]) - double(tol) <= double(m[q]) && double(m[q]) <= double(box.max[q]) + double(tol)))
      inside = false;
  if (!inside)
    code = 0;
  else if (std::fabs(tNear - tFar) < eps)
    code = 1;
  else if (tFar > tNear)
    code = 2;
  else
    code = 0;
  return 0;
}

int CAABBoxTree::RayIntersect(const Vector3df& origin, const Vector3df& direction, bool flag,
                              ZxTArray<const CAABBoxTree*>& leaves)
{
  const float o[3] = {origin.x, origin.y, origin.z};
  const float d[3] = {direction.x, direction.y, direction.z};
  std::uint32_t code = 0;
  ClassifyLineBox(m_box, o, d, flag, code);
  if (code == 0)
    return 0;
  if (m_children == nullptr && Vertices().GetCount() > 3 && Split() != 0)
    return -1;
  if (m_children == nullptr)
  {
    leaves.Add(this);
    return 0;
  }
  if (m_children[0].RayIntersect(origin, direction, flag, leaves) != 0)
    return -1;
  if (m_children != nullptr && m_children[1].RayIntersect(origin, direction, flag, leaves) != 0)
    return -1;
  return 0;
}

void TransformFloatPoint(const ZxMatrix& matrix, float& x, float& y, float& z)
{
  const double* m = matrix.m;
  const double px = x, py = y, pz = z;
  const double tx = px * m[0] + py * m[4] + pz * m[8] + m[12];
  const double ty = px * m[1] + py * m[5] + pz * m[9] + m[13];
  const double tz = px * m[2] + py * m[6] + pz * m[10] + m[14];
  x = float(tx);
  y = float(ty);
  z = float(tz);
}
