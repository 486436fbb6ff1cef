// Inside/outside classification of the result triangles of one solid against the other, by ray
// parity, with the classes spread across edges away from the intersection.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include <zx/geom/ZxgLine.h>
#include <zx/geom/ZxgMeasures.h>
#include <zx/geom/ZxgTriangleServices.h>

#include "foundation/ZxTriangleClassification.h"
#include "foundation/ZxTriangleDistances.h"
#include "solidintersect/ZxAvelSolidIntersect.h"
#include "solidintersect/ZxSolidIntersectSupport.h"

using zx::detail::PoolPoint;

namespace
{
// Limit on the passes of one attempt in ClassifyVertex2. A pass that meets an edge or a corner
// moves the ray's origin and turns the ray, so this bounds the number of turns.
constexpr int kMaxPasses = 24;
// Extra directions after the first, so a point is tried with at most 13 starting rays.
// FreshDirection spaces its heights by this number, so a change here moves all of its directions.
constexpr int kFreshRays = 12;
// Cosine above which two unit normals count as parallel (about 0.08 degrees).
constexpr double kParallelCosine = 1.0 - 1e-6;

// No component is zero, so the ray is never parallel to a coordinate plane and cannot run along an
// axis-aligned face.
ZxgVector3d DefaultDirection()
{
  ZxgVector3d d(3.0, 8.0, 4.0);
  d.Normalize();
  return d;
}

// Directions spread over the sphere, for rays cast again after a ray met an edge or a corner.
ZxgVector3d FreshDirection(int k)
{
  const double golden = 2.399963229728653;
  // Heights step evenly down the sphere: k = 0 gives 12/13 (about 0.92) and k = 11 gives -10/13
  // (about -0.77). The golden angle turns each direction away from the one before.
  const double z = 1.0 - (2.0 * (k + 0.5)) / double(kFreshRays + 1);
  const double r = std::sqrt(std::max(0.0, 1.0 - z * z));
  const double a = golden * (k + 1) + 0.3;
  ZxgVector3d d(r * std::cos(a), r * std::sin(a), z);
  d.Normalize();
  return d;
}

// The limits count as inside, and an invalid box contains no point.
bool PointInBox(const ZxgBoundingBox& b, const ZxgVector3d& p, double widen)
{
  if (!b.IsValid())
    return false;
  for (int k = 0; k < 3; ++k)
  {
    if (p[k] < b.min[k] - widen || p[k] > b.max[k] + widen)
      return false;
  }
  return true;
}

// Returns a widened copy. An invalid box comes back unchanged, so it stays invalid.
ZxgBoundingBox Widen(const ZxgBoundingBox& b, double w)
{
  ZxgBoundingBox r = b;
  if (r.IsValid())
  {
    for (int k = 0; k < 3; ++k)
    {
      r.min[k] -= w;
      r.max[k] += w;
    }
  }
  return r;
}

// Tests run in a fixed order: a degenerate triangle is outside, an origin on the triangle is
// ZxAvelClassOn with t = 0, and after that the crossing ahead of the origin gets the inside, edge
// or corner code. Use t only when the code is not outside, because several outside exits leave it
// unwritten.
void Classify3(const ZxgVector3d& origin, const ZxgVector3d& direction, const ZxgVector3d& A, const ZxgVector3d& B,
               const ZxgVector3d& C, double eps, unsigned char& code, double* t)
{
  ZxgVector3d N = (B - A).Cross(C - A);
  if (N.Normalize() != 0)
  {
    code = ZxPointOutsideTriangle;
    return;
  }
  // The origin can lie on the triangle only when it lies within eps of its plane.
  const double height = (origin - A).Dot(N);
  if (std::fabs(height) < eps)
  {
    const double tri[9] = {A.x, A.y, A.z, B.x, B.y, B.z, C.x, C.y, C.z};
    // Closeness to the plane is not enough: the origin may lie in the plane but far to the side of
    // the triangle. The distance to the triangle itself decides whether the finer test is worth
    // running.
    if (SqDistPointTriangle(tri, origin.AsArray()) < eps * eps)
    {
      std::uint8_t c = 0;
      std::uint32_t index = 0;
      ClassifyPointOnTriangle(A.AsArray(), B.AsArray(), C.AsArray(), N.AsArray(), origin.AsArray(), eps, &c, &index);
      if (c != ZxPointOutsideTriangle)
      {
        code = ZxAvelClassOn;
        if (t != nullptr)
          *t = 0.0;
        return;
      }
    }
  }
  else
  {
    // Quick answers for a crossing that is clearly behind the origin or clearly outside an edge:
    // the full test below would give the same.
    const double along = N.Dot(direction);
    // A ray within about 1e-9 of parallel to the plane skips the shortcut, since dividing by such
    // a small value would give a useless crossing. IntersectLinePlane then decides.
    if (along * along > 1e-18 * direction.SquareLength())
    {
      // Ray parameter of the plane crossing. An origin 2 above the plane with a unit direction
      // straight down has height 2 and along -1, so s = 2, which is ahead; with the direction
      // reversed s = -2, which is behind.
      const double s = -height / along;
      if (s < 0.0)
      {
        code = ZxPointOutsideTriangle;
        return;
      }
      const ZxgVector3d X = origin + direction * s;
      const ZxgVector3d* v[3] = {&A, &B, &C};
      for (int e = 0; e < 3; ++e)
      {
        // The signed distance of X from the edge's line, times the edge length, against a margin
        // far above the 1e-12 of the edge test: 2e-9 (1 + |edge|^2 + |X - v|^2) bounds
        // 1e-9 |edge| (1 + |edge| + |X - v|).
        const ZxgVector3d edge = *v[(e + 1) % 3] - *v[e];
        const ZxgVector3d w = X - *v[e];
        if (edge.Cross(w).Dot(N) < -2e-9 * (1.0 + edge.SquareLength() + w.SquareLength()))
        {
          code = ZxPointOutsideTriangle;
          return;
        }
      }
    }
  }
  ZxgVector3d X;
  if (!IntersectLinePlane(origin.AsArray(), direction.AsArray(), A.AsArray(), N.AsArray(), 1e-12, X.AsArray()))
  {
    code = ZxPointOutsideTriangle;
    return;
  }
  if (t != nullptr)
    *t = ComputeLineParameter(origin.AsArray(), direction.AsArray(), X.AsArray());
  ZxgVector3d ahead = X - origin;
  ahead.Normalize();
  // A line has no start, so a crossing behind the origin must be dropped here; counting it would
  // upset the parity. By now t may already hold its negative parameter.
  if (ahead.Dot(direction) < 0.0)
  {
    code = ZxPointOutsideTriangle;
    return;
  }
  std::uint8_t c = 0;
  std::uint32_t index = 0;
  // The crossing is tested with 1e-12 and not eps, so only a hit practically on an edge or corner
  // gets those codes and makes the callers cast again.
  ClassifyPointOnTriangle(A.AsArray(), B.AsArray(), C.AsArray(), N.AsArray(), X.AsArray(), 1e-12, &c, &index);
  code = c;
}

bool IsEdgeOrCorner(unsigned char code)
{
  return code == ZxPointOnTriangleEdge || code == ZxPointOnTriangleVertex;
}
} // namespace

// Three-way ascending order by t, with the untyped signature and sign convention that qsort
// expects. Equal parameters give 0.
int CompareRayHits(const void* a, const void* b)
{
  const double x = static_cast<const ZxAvelRayHit*>(a)->t;
  const double y = static_cast<const ZxAvelRayHit*>(b)->t;
  return x < y ? -1 : (x > y ? 1 : 0);
}

void ClassifyRayTriangle(const ZxgVector3d& origin, const ZxgVector3d& direction, const ZxTriangle& triangle,
                         const ZxPtr<ZxPoolOfPoints>& points, double eps, unsigned char& code, double* t)
{
  ZxgVector3d p[3];
  zx::detail::TrianglePoints(*points, triangle, p);
  Classify3(origin, direction, p[0], p[1], p[2], eps, code, t);
}

void ClassifyRayTriangleNoNormal(const ZxgVector3d& origin, const ZxgVector3d& direction,
                                 const ZxTriangleNoNormal& triangle, const ZxPtr<ZxPoolOfPoints>& points, double eps,
                                 unsigned char& code)
{
  Classify3(origin, direction, PoolPoint(points, triangle.corners[0]), PoolPoint(points, triangle.corners[1]),
            PoolPoint(points, triangle.corners[2]), eps, code, nullptr);
}

// Casts a ray from the point and takes the parity of its crossings: odd is inside, even is
// outside. It does not need face records, as faces without one are read directly. A face that
// cannot be read is an error (1) for a polybrep source and is skipped for the others.
int ZxAvelSolidIntersect::ClassifyVertex(const ZxgVector3d& point, const ZxgVector3d* direction, char& result) const
{
  const int faces = FaceCount();
  const double eps = m_tessellation != nullptr ? m_tolerance : 1e-12;
  // The triangles of every face, read once.
  std::vector<ZxSArray<ZxTriangle>> tris(std::size_t(std::max(faces, 0)));
  std::vector<bool> present(tris.size(), false);
  for (int i = 0; i < faces; ++i)
  {
    const ZxAvelFaceRecord* r = std::uint32_t(i) < m_faceRecords.GetCount() ? m_faceRecords[i] : nullptr;
    if (r != nullptr)
    {
      tris[std::size_t(i)] = r->triangles;
      present[std::size_t(i)] = true;
    }
    else if (zx::detail::ReadFaceTriangles(m_array, m_polybrep, m_tessellation, i, tris[std::size_t(i)]))
    {
      present[std::size_t(i)] = true;
    }
    else if (m_polybrep != nullptr)
    {
      return 1;
    }
  }
  ZxgVector3d d = direction != nullptr ? *direction : DefaultDirection();
  double count = 0.0;
  for (int attempt = 0; attempt <= kFreshRays; ++attempt)
  {
    // The count starts again with each direction. If all 13 rays meet an edge or corner, the count
    // of the last one is used.
    if (attempt > 0)
      d = FreshDirection(attempt - 1);
    count = 0.0;
    bool clean = true;
    const ZxgLine line(point, d, 3);
    for (int i = 0; i < faces; ++i)
    {
      if (!present[std::size_t(i)])
        continue;
      // The widening lets a flat face, whose box may have no thickness, still be met by the ray.
      const ZxgBoundingBox box = Widen(m_faceBoxes[i], m_tolerance);
      double t1 = 0.0, t2 = 0.0;
      if (box.Intersect(line, t1, t2) != 0)
        continue;
      for (const ZxTriangle& t : tris[std::size_t(i)])
      {
        unsigned char code = 0;
        ClassifyRayTriangle(point, d, t, m_points, eps, code, nullptr);
        if (code == ZxAvelClassOn)
        {
          result = char(ZxAvelClassOn);
          return 0;
        }
        if (code == ZxPointInsideTriangle)
          count += 1.0;
        else if (code == ZxPointOnTriangleEdge)
        {
          // An edge is normally shared by two triangles and each reports the hit, so two halves
          // make one crossing.
          count += 0.5;
          clean = false;
        }
        else if (code == ZxPointOnTriangleVertex)
          clean = false;
      }
    }
    // A ray through an edge or a corner is cast again in another direction.
    if (clean)
      break;
  }
  // Rounds a leftover half up before the parity is taken: 1.5 becomes 2, which is outside, and 0.5
  // becomes 1, which is inside.
  double n = std::floor(count);
  if (n < count)
    n += 1.0;
  result = char((long(n) % 2 == 1) ? ZxAvelClassInside : ZxAvelClassOutside);
  return 0;
}

// Parity again, but a ray that meets an edge or corner is bent just before it instead of being
// thrown away. The crossings up to the bend stay in k, and parity holds along any path that leaves
// the solid. Needs face records, otherwise returns -1. With stopOnSurface false, a triangle under
// the point counts as a crossing at t = 0, so the answer is inside or outside even for a point on
// the surface.
int ZxAvelSolidIntersect::ClassifyVertex2(const ZxgVector3d& point, const ZxgVector3d* direction, bool stopOnSurface,
                                          char& result) const
{
  const int faces = FaceCount();
  if (faces > 0 && m_faceRecords.GetCount() == 0)
    return -1;
  ZxgVector3d first = direction != nullptr ? *direction : DefaultDirection();
  std::vector<ZxAvelRayHit> hits;
  ZxTArray<unsigned> candidates;
  for (int attempt = 0; attempt <= kFreshRays; ++attempt)
  {
    ZxgVector3d d = attempt == 0 ? first : FreshDirection(attempt - 1);
    // A zero direction from the caller cannot form a ray and is replaced.
    if (d.SquareLength() <= 1e-24)
      d = FreshDirection(0);
    // Origin and count go together: k holds the crossings between the point and O. Both start
    // again with each attempt.
    ZxgVector3d O = point;
    long k = 0;
    for (int pass = 0; pass < kMaxPasses; ++pass)
    {
      bool clean = true;
      double dmin = DBL_MAX;
      hits.clear();
      const ZxgLine line(O, d, 3);
      for (int i = 0; i < faces && std::uint32_t(i) < m_faceRecords.GetCount(); ++i)
      {
        ZxAvelFaceRecord* record = m_faceRecords[i];
        if (record == nullptr)
          continue;
        const ZxgBoundingBox box = Widen(m_faceBoxes[i], m_tolerance);
        double t1 = 0.0, t2 = 0.0;
        if (box.Intersect(line, t1, t2) != 0)
          continue;
        // A face box wholly beyond the nearest edge or corner hit cannot matter, because an
        // unclean pass uses only the hits before it. While the pass is clean dmin is DBL_MAX, so
        // nothing is lost from a full count.
        if (t1 > dmin && t2 > dmin)
          continue;
        record->QueryTriangles(O, d, true, m_tolerance, candidates);
        for (const unsigned c : candidates)
        {
          unsigned char code = 0;
          double t = 0.0;
          const ZxTriangle& tri = record->triangles[int(c)];
          ClassifyRayTriangle(O, d, tri, m_points, m_tolerance, code, &t);
          if (code == ZxPointOutsideTriangle)
            continue;
          hits.push_back({std::uint32_t(i), tri, t, code});
          if (IsEdgeOrCorner(code))
          {
            clean = false;
            dmin = std::min(dmin, t);
          }
          else if (code == ZxAvelClassOn && stopOnSurface)
          {
            result = char(ZxAvelClassOn);
            return 0;
          }
        }
      }
      if (clean)
      {
        k += long(hits.size());
        result = char((k % 2 == 1) ? ZxAvelClassInside : ZxAvelClassOutside);
        return 0;
      }
      // The faces deliver their hits in no order along the ray, and the step below needs to know
      // which come before the first edge or corner.
      std::sort(hits.begin(), hits.end(), [](const ZxAvelRayHit& x, const ZxAvelRayHit& y) { return x.t < y.t; });
      std::size_t j = 0;
      while (j < hits.size() && !IsEdgeOrCorner(hits[j].code))
      {
        ++k;
        ++j;
      }
      // The new origin lies halfway between the last counted crossing and the edge or corner hit,
      // so no crossing is skipped or counted twice. With plain hits at 2 and 5 and an edge hit at
      // 9, k grows by 2 and O moves 7 along d. An unclean pass has at least one such hit, so
      // hits[j] exists.
      const double t0 = j > 0 ? hits[j - 1].t : 0.0;
      const double tm = (t0 + hits[j].t) * 0.5;
      O = O + d * tm;
      ZxgVector3d g[3];
      zx::detail::TrianglePoints(*m_points, hits[j].triangle, g);
      ZxgVector3d next = (g[0] + g[1] + g[2]) * (1.0 / 3.0) - point;
      next.Normalize();
      // The same direction would meet the same edge again, and a zero vector gives no ray; both
      // are replaced by a fresh direction.
      if (next.SquareLength() <= 1e-24 || next == d)
        next = FreshDirection((pass + attempt) % kFreshRays);
      d = next;
    }
    // Too many passes through edges: start again from the point in a fresh direction.
  }
  // Reached after 13 attempts of 24 passes without a clean ray. The point is then reported as
  // outside, with a success status.
  result = char(ZxAvelClassOutside);
  return 0;
}

// One outside corner makes the triangle outside, even if another is inside. With no outside corner
// the centroid is tested too, because a triangle whose corners all touch the other solid can still
// span a hollow of it. A centroid on the surface gives inside if a corner was inside, otherwise
// on.
int ClassifyTriangleByVertices(const ZxPtr<ZxPoolOfPoints>& points, const ZxTriangle& triangle,
                               const ZxAvelSolidIntersect* other, ZxTArray<unsigned char>& pointClasses,
                               unsigned char& result)
{
  bool inside = false, outside = false;
  for (int v = 2; v >= 0; --v)
  {
    const std::uint32_t ref = triangle.corners[v].point;
    // Class cache for the pool's points, indexed by point while ref counts coordinates: ref 12 is
    // entry 4. ZxAvelClassNone means not yet tested, so a corner shared by several triangles costs
    // one ray test.
    unsigned char& pc = pointClasses[int(ref / 3)];
    if (pc == ZxAvelClassNone)
    {
      char c = 0;
      const int status = other->ClassifyVertex2(PoolPoint(points, ref), nullptr, true, c);
      if (status != 0)
        return status;
      pc = static_cast<unsigned char>(c);
    }
    inside = inside || pc == ZxAvelClassInside;
    outside = outside || pc == ZxAvelClassOutside;
    if (inside && outside)
      break;
  }
  if (outside)
  {
    result = ZxAvelClassOutside;
    return 0;
  }
  ZxgVector3d p[3];
  zx::detail::TrianglePoints(*points, triangle, p);
  const ZxgVector3d G = (p[0] + p[1] + p[2]) * (1.0 / 3.0);
  // Only the line of the normal matters here, since parity is the same whichever way the ray
  // leaves. A degenerate triangle falls back to the default direction.
  ZxgVector3d n = (p[0] - p[1]).Cross(p[2] - p[1]);
  const bool normal = n.Normalize() == 0;
  char c = 0;
  const int status = other->ClassifyVertex2(G, normal ? &n : nullptr, true, c);
  if (status != 0)
    return status;
  if (c == ZxAvelClassOutside)
    result = ZxAvelClassOutside;
  else if (c == ZxAvelClassInside || inside)
    result = ZxAvelClassInside;
  else
    result = ZxAvelClassOn;
  return 0;
}

// Triangles marked ZxAvelClassNew are classified first and serve as seeds. Their class then
// spreads over shared edges to triangles still marked ZxAvelClassNone, which saves a ray test for
// each one reached. What remains is classified and spread region by region.
int ZxAvelFaceRecord::ClassifyTriangles(ZxAvelSolidIntersect* other, ZxTArray<unsigned char>& pointClasses)
{
  const std::uint32_t n = resultTriangles.GetCount();
  if (n == 0)
    return 0;
  const ZxPtr<ZxPoolOfPoints>& points = owner->GetPoints();
  std::vector<unsigned> stack;
  stack.reserve(n / 10);
  for (std::uint32_t t = 0; t < n; ++t)
  {
    if (resultClasses[int(t)] != ZxAvelClassNew)
      continue;
    unsigned char c = 0;
    const int status = ClassifyTriangleByVertices(points, resultTriangles[int(t)], other, pointClasses, c);
    if (status != 0)
      return status;
    resultClasses[int(t)] = c;
    stack.push_back(t);
  }
  ZxTArray<unsigned> neighbours;
  BuildTriangleNeighbours(resultTriangles, neighbours);
  const auto spread = [&]() {
    while (!stack.empty())
    {
      const unsigned t = stack.back();
      stack.pop_back();
      const unsigned char c = resultClasses[int(t)];
      // On-surface says nothing about the neighbours, so only inside and outside spread.
      if (c == ZxAvelClassOn)
        continue;
      for (int e = 2; e >= 0; --e)
      {
        const unsigned u = neighbours[int(3 * t + unsigned(e))];
        // An index of n or more means no neighbour across that edge. Triangles that already have a
        // class are left alone, so each is filled at most once and the loop ends.
        if (u >= n || resultClasses[int(u)] != ZxAvelClassNone)
          continue;
        const ZxTriangle& tu = resultTriangles[int(u)];
        bool onCurve = false;
        for (int v = 0; v < 3; ++v)
          onCurve = onCurve || pointClasses[int(tu.corners[v].point / 3)] == ZxAvelClassOn;
        // A corner on the other surface means the class may change at this triangle, so the spread
        // stops here and the scan below tests it by itself.
        if (onCurve)
          continue;
        resultClasses[int(u)] = c;
        stack.push_back(u);
      }
    }
  };
  spread();
  // Every region the spread did not reach: one ray classification each. Earlier triangles are all
  // classified, so the scan goes on from where it is.
  for (std::uint32_t t = 0; t < n; ++t)
  {
    if (resultClasses[int(t)] != ZxAvelClassNone)
      continue;
    unsigned char c = 0;
    const int status = ClassifyTriangleByVertices(points, resultTriangles[int(t)], other, pointClasses, c);
    if (status != 0)
      return status;
    resultClasses[int(t)] = c;
    if (c == ZxAvelClassInside || c == ZxAvelClassOutside)
    {
      stack.push_back(t);
      spread();
    }
  }
  return 0;
}

// The point classes must be set up before the first record runs. All records share them, so a
// point used by several faces is tested once. The first failure stops the loop.
int ZxAvelSolidIntersect::Classify(ZxAvelSolidIntersect* other)
{
  const int status = IntialiseClassVertex();
  if (status != 0)
    return status;
  for (ZxAvelFaceRecord* record : m_faceRecords)
  {
    if (record == nullptr || !record->IsActive())
      continue;
    const int s = record->ClassifyTriangles(other, m_pointClasses);
    if (s != 0)
      return s;
  }
  return 0;
}

// Looks again at the on-surface triangles and marks as inside those where the two solids lie on
// opposite sides. Take two boxes touching face to face, with N pointing out of the owner: the
// owner is crossed only at t = 0 (1, inside), the other at t = 0 and where the ray leaves it (2,
// outside). The answers differ, so the triangle is marked. With both solids on the same side the
// counts agree and it stays on.
int ZxAvelFaceRecord::ClassifyContactTriangles(const ZxAvelSolidIntersect* other)
{
  const ZxPtr<ZxPoolOfPoints>& points = owner->GetPoints();
  for (std::uint32_t t = 0; t < resultTriangles.GetCount(); ++t)
  {
    if (resultClasses[int(t)] != ZxAvelClassOn)
      continue;
    ZxgVector3d p[3];
    zx::detail::TrianglePoints(*points, resultTriangles[int(t)], p);
    const ZxgVector3d G = (p[0] + p[1] + p[2]) * (1.0 / 3.0);
    ZxgVector3d N = (p[1] - p[0]).Cross(p[2] - p[0]);
    const bool normal = N.Normalize() == 0;
    char a = 0, b = 0;
    int status = owner->ClassifyVertex2(G, normal ? &N : nullptr, false, a);
    if (status != 0)
      return status;
    // The same point and direction as for the owner, otherwise the two answers could not be
    // compared.
    status = other->ClassifyVertex2(G, normal ? &N : nullptr, false, b);
    if (status != 0)
      return status;
    if (a != b)
      resultClasses[int(t)] = ZxAvelClassInside;
  }
  return 0;
}

// Unlike Classify, goes on after a failing face and returns the first error at the end.
int ZxAvelSolidIntersect::ClassifyContact(const ZxAvelSolidIntersect* other)
{
  int first = 0;
  for (ZxAvelFaceRecord* record : m_faceRecords)
  {
    if (record == nullptr || !record->IsActive())
      continue;
    const int s = record->ClassifyContactTriangles(other);
    if (s != 0 && first == 0)
      first = s;
  }
  return first;
}

// Settles on-surface triangles by comparing normals with the nearest triangle of the other solid:
// same direction follows keepShared, opposite is outside. Tilted ones are collected as slivers and
// take their class from neighbours, or from their side of the other surface. Run it after
// Classify, whose classes it reads.
int ZxAvelSolidIntersect::ResolveOnSurface(const ZxAvelSolidIntersect* other, bool keepShared)
{
  const double tol2 = m_tolerance * m_tolerance;
  ZxTArray<unsigned> candidates;
  ZxTArray<unsigned> neighbours;
  for (ZxAvelFaceRecord* record : m_faceRecords)
  {
    if (record == nullptr || !record->IsActive())
      continue;
    const std::uint32_t n = record->resultTriangles.GetCount();
    std::vector<unsigned> slivers;
    std::vector<double> sides;
    for (std::uint32_t t = 0; t < n; ++t)
    {
      if (record->resultClasses[int(t)] != ZxAvelClassOn)
        continue;
      ZxgVector3d p[3];
      zx::detail::TrianglePoints(*m_points, record->resultTriangles[int(t)], p);
      const ZxgVector3d G = (p[0] + p[1] + p[2]) * (1.0 / 3.0);
      ZxgVector3d N = (p[1] - p[0]).Cross(p[2] - p[0]);
      // A triangle without a normal cannot be compared and stays on.
      if (N.Normalize() != 0)
        continue;
      // The triangle of the other solid nearest to the centroid.
      double best = DBL_MAX;
      ZxgVector3d bestNormal, bestPoint;
      for (std::uint32_t f = 0; f < other->m_faceRecords.GetCount(); ++f)
      {
        ZxAvelFaceRecord* o = other->m_faceRecords[int(f)];
        if (o == nullptr || !PointInBox(other->m_faceBoxes[int(f)], G, other->m_tolerance))
          continue;
        o->QueryTriangles(G, N, false, other->m_tolerance, candidates);
        for (const unsigned c : candidates)
        {
          ZxgVector3d q[3];
          zx::detail::TrianglePoints(*other->m_points, o->triangles[int(c)], q);
          ZxgVector3d M = (q[1] - q[0]).Cross(q[2] - q[0]);
          if (M.Normalize() != 0)
            continue;
          const double tri[9] = {q[0].x, q[0].y, q[0].z, q[1].x, q[1].y, q[1].z, q[2].x, q[2].y, q[2].z};
          const double d2 = SqDistPointTriangle(tri, G.AsArray());
          if (d2 < best)
          {
            best = d2;
            bestNormal = M;
            bestPoint = q[0];
          }
        }
      }
      // Squared distances: tolerances of 0.01 and 0.02 give a limit of 0.0004. When no candidate
      // was found best is still DBL_MAX, and the triangle stays on.
      if (!(best <= std::max(tol2, other->m_tolerance * other->m_tolerance)))
        continue;
      const double dot = N.Dot(bestNormal);
      if (dot > kParallelCosine)
      {
        // A face both solids share, seen from the same side: one copy belongs to the common part.
        record->resultClasses[int(t)] = keepShared ? ZxAvelClassInside : ZxAvelClassOn;
      }
      else if (dot < -kParallelCosine)
      {
        // Faces that touch from opposite sides bound no common volume.
        record->resultClasses[int(t)] = ZxAvelClassOutside;
      }
      else
      {
        slivers.push_back(t);
        // Signed height of the centroid over the plane of the nearest triangle, kept in step with
        // slivers. It is used only if no neighbour decides.
        sides.push_back((G - bestPoint).Dot(bestNormal));
      }
    }
    if (slivers.empty())
      continue;
    // A piece that only touches the other surface along the intersection lies on the side of its
    // neighbours across edges that are not on the intersection.
    BuildTriangleNeighbours(record->resultTriangles, neighbours);
    std::vector<bool> done(slivers.size(), false);
    // Repeats until a round settles nothing, because a sliver surrounded by slivers must wait for
    // one of them. Each round that goes on settles at least one, so the loop ends.
    for (bool changed = true; changed;)
    {
      changed = false;
      for (std::size_t s = 0; s < slivers.size(); ++s)
      {
        if (done[s])
          continue;
        const unsigned t = slivers[s];
        const unsigned char edges = t < record->resultSegmentEdges.GetCount() ? record->resultSegmentEdges[int(t)] : 0;
        for (int e = 0; e < 3 && !done[s]; ++e)
        {
          // Bit e marks an edge on the intersection, where inside and outside may change over, so
          // the class must not be taken across it.
          if (edges & (1u << e))
            continue;
          const unsigned u = neighbours[int(3 * t + unsigned(e))];
          if (u >= n)
            continue;
          const unsigned char c = record->resultClasses[int(u)];
          if (c == ZxAvelClassInside || c == ZxAvelClassOutside)
          {
            record->resultClasses[int(t)] = c;
            done[s] = true;
            changed = true;
          }
        }
      }
    }
    for (std::size_t s = 0; s < slivers.size(); ++s)
    {
      // No neighbour decided, so the height does: below the other triangle, against its normal, is
      // inside. A height of -0.001 gives inside; 0 or more gives outside.
      if (!done[s])
        record->resultClasses[int(slivers[s])] = sides[s] < 0.0 ? ZxAvelClassInside : ZxAvelClassOutside;
    }
  }
  return 0;
}
