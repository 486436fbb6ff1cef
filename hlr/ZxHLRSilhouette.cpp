// The first phase of the map: each face finds which of its triangles face the viewer and, when
// both kinds occur, splits into a front part (the face itself) and a back part, along silhouette
// edges that both parts list.
#include "hlr/ZxHLRMap.h"

namespace
{
// The point at a float offset, or null outside the coordinates.
const float* PointAt(const ZxAnyTessData* tessellation, std::uint32_t offset)
{
  const std::uint32_t count = tessellation->GetCoordinateCount();
  // The subtraction form avoids the unsigned wrap that offset + 3 could give for a huge offset.
  // With 9 coordinates, offset 6 leaves 3 and is accepted; offset 7 leaves 2 and gives null.
  if (offset > count || count - offset < 3)
    return nullptr;
  return tessellation->GetCoordinates() + offset;
}

// Equal offsets coincide without any coordinate being read, even when the offset is out of range.
// Different offsets need both points to exist and to lie closer than 1e-5, since the sum compared
// with 1e-10 is a squared distance: a gap of 0.000005 gives 2.5e-11 and passes, 0.00002 gives
// 4e-10 and fails.
bool Coincide(const ZxAnyTessData* tessellation, std::uint32_t a, std::uint32_t b)
{
  if (a == b)
    return true;
  const float* p = PointAt(tessellation, a);
  const float* q = PointAt(tessellation, b);
  if (p == nullptr || q == nullptr)
    return false;
  double sum = 0.0;
  for (int k = 0; k < 3; ++k)
  {
    const float d = p[k] - q[k];
    sum += double(d) * double(d);
  }
  return sum < 1e-10;
}
} // namespace

// Whether two pairs of points coincide, tried first through a shared index.
bool FindCoincidentPair(const ZxAnyTessData* tessellation, const ZxHLRPair& p, const ZxHLRPairArray& pairs,
                        ZxHLRPair& out)
{
  // When one end has the same index in both pairs, a single distance test on the other ends
  // decides. A pair that fails here gets a second chance in the purely geometric loop below.
  for (const ZxHLRPair& q : pairs)
  {
    bool hit = false;
    if (p.first == q.first)
      hit = Coincide(tessellation, p.second, q.second);
    else if (p.second == q.second)
      hit = Coincide(tessellation, p.first, q.first);
    else if (p.second == q.first)
      hit = Coincide(tessellation, p.first, q.second);
    else if (p.first == q.second)
      hit = Coincide(tessellation, p.second, q.first);
    if (hit)
    {
      out = q;
      return true;
    }
  }
  // Points stored twice under different offsets share no index, so both ends are compared by
  // position. Both directions are tried because the order within a pair follows no geometric rule.
  for (const ZxHLRPair& q : pairs)
  {
    if ((Coincide(tessellation, p.first, q.first) && Coincide(tessellation, p.second, q.second)) ||
        (Coincide(tessellation, p.first, q.second) && Coincide(tessellation, p.second, q.first)))
    {
      out = q;
      return true;
    }
  }
  return false;
}

// Whether both ends of p coincide with end points of pairs of the list.
bool EndsOnPairs(const ZxAnyTessData* tessellation, const ZxHLRPair& p, const ZxHLRPairArray& pairs)
{
  // The two ends may be met by different pairs, so a segment that spans several shorter ones still
  // counts: (0, 6) against (0, 3) and (3, 6) finds its first end in one and its second end in the
  // other.
  bool first = false, second = false;
  for (const ZxHLRPair& q : pairs)
  {
    first = first || Coincide(tessellation, p.first, q.first) || Coincide(tessellation, p.first, q.second);
    second = second || Coincide(tessellation, p.second, q.first) || Coincide(tessellation, p.second, q.second);
    if (first && second)
      return true;
  }
  return false;
}

// Writes one flag per triangle, true for front, from the sign of its area in view coordinates. On
// -1 the flags and counts are incomplete and must not be used.
int ZxHLRFace::ClassifyTriangles(const ZxAnyTessData* tessellation, const ZxTStructArray<ZxHLRTriangle>& triangles,
                                 const ZxMatrix* matrix, const ZxHLRView& view, ZxTArray<bool>& flags,
                                 std::uint32_t& frontCount, std::uint32_t& backCount) const
{
  flags.SetSize(triangles.GetCount());
  frontCount = 0;
  backCount = 0;
  if (tessellation == nullptr)
    return -1;
  double s = 1.0;
  if (matrix != nullptr)
  {
    const double* m = matrix->m;
    // The determinant of the placement's 3x3 part is negative when the placement mirrors, which
    // reverses the winding of every triangle. A zero determinant is treated like a negative one.
    const double det = (m[1] * m[6] - m[2] * m[5]) * m[8] + (m[2] * m[4] - m[0] * m[6]) * m[9] +
                       (m[0] * m[5] - m[1] * m[4]) * m[10];
    s = det > 0.0 ? 1.0 : -1.0;
  }
  // A mirroring view turns the winding as a mirroring placement does.
  s *= view.GetOrientation();
  for (std::uint32_t t = 0; t < triangles.GetCount(); ++t)
  {
    ZxgVector3d p[3];
    for (int k = 0; k < 3; ++k)
    {
      const float* f = PointAt(tessellation, std::uint32_t(triangles[int(t)].p[k]));
      if (f == nullptr)
        return -1;
      double q[3] = {f[0], f[1], f[2]};
      if (matrix != nullptr)
        TransformPoint(matrix, q, q, true);
      if (view.TransformPoint(q, p[k].AsArray()) != 0)
        return -1;
    }
    const ZxgVector3d a = p[1] - p[0], b = p[2] - p[0];
    // This is twice the signed area of the projected triangle. Corners (0,0), (1,0), (0,1) give 1,
    // so the triangle is front when s is 1 and back when s is -1. An edge-on triangle gives 0 and
    // counts as front.
    const double nz = a.x * b.y - a.y * b.x;
    const bool front = nz * s >= 0.0;
    flags[int(t)] = front;
    if (front)
      ++frontCount;
    else
      ++backCount;
  }
  return 0;
}

// Reduces the sides of the front and back triangles separately, then looks for pairs present in
// both results. For a front triangle 0, 3, 6 and a back triangle 3, 6, 9 the side 3-6 is in both
// lists and becomes silhouette. The two boundary lists stay available for dividing the face's
// edges.
int ZxHLRFace::ComputeSilhouettePairs(const ZxTStructArray<ZxHLRTriangle>& triangles, const ZxTArray<bool>& flags,
                                      std::uint32_t frontCount, std::uint32_t backCount,
                                      ZxTArray<ZxHLREdge*>& silhouette, ZxHLRPairArray& backBoundary,
                                      ZxHLRPairArray& frontBoundary) const
{
  silhouette.SetSize(0);
  backBoundary.SetSize(0);
  frontBoundary.SetSize(0);
  frontBoundary.SetCapacity(3 * frontCount);
  backBoundary.SetCapacity(3 * backCount);
  for (std::uint32_t t = 0; t < triangles.GetCount(); ++t)
  {
    const ZxHLRTriangle& tri = triangles[int(t)];
    AppendTriangleSides(std::uint32_t(tri.p[0]), std::uint32_t(tri.p[1]), std::uint32_t(tri.p[2]),
                        flags[int(t)] ? frontBoundary : backBoundary);
  }
  SortPairs(frontBoundary);
  KeepSingleEdges(frontBoundary);
  SortPairs(backBoundary);
  KeepSingleEdges(backBoundary);
  ZxHLRPairArray both = frontBoundary;
  both.Append(backBoundary);
  // Joining two sorted lists does not give a sorted one, so the pairs are sorted again before the
  // next filter.
  SortPairs(both);
  KeepSharedEdges(both);
  return MakeEdgesFromPairs(both, silhouette);
}

// Assigns each segment of the edge to a side, going from exact index matches to matches by
// position and finally to matching end points. If all segments fall on one side, that list
// receives the original edge itself; new edges are made just for a mixed result, so the caller can
// recognise a real division by both lists being filled.
int ZxHLRFace::SplitEdgeAtSilhouette(ZxHLREdge* edge, const ZxAnyTessData* tessellation,
                                     const ZxHLRPairArray& backBoundary, const ZxHLRPairArray& frontBoundary,
                                     ZxTArray<ZxHLREdge*>& backParts, ZxTArray<ZxHLREdge*>& frontParts) const
{
  backParts.SetSize(0);
  frontParts.SetSize(0);
  const std::uint32_t n = edge->GetPointCount();
  if (n < 2)
    return -1;
  ZxHLRPairArray front, back;
  for (std::uint32_t k = 0; k + 1 < n; ++k)
  {
    const int a = edge->GetPointIndex(int(k)), b = edge->GetPointIndex(int(k + 1));
    if (a == b)
      continue;
    const ZxHLRPair pair = MakeOrderedEdge(std::uint32_t(a), std::uint32_t(b));
    ZxHLRPair found;
    // The front is asked first at each level, so a segment found in both boundaries goes to the
    // front part.
    if (ContainsPair(frontBoundary, pair))
      front.Add(pair);
    else if (ContainsPair(backBoundary, pair))
      back.Add(pair);
    else if (FindCoincidentPair(tessellation, pair, frontBoundary, found))
      front.Add(pair);
    else if (FindCoincidentPair(tessellation, pair, backBoundary, found))
      back.Add(pair);
    else
    {
      const bool onFront = EndsOnPairs(tessellation, pair, frontBoundary);
      const bool onBack = EndsOnPairs(tessellation, pair, backBoundary);
      // A segment that fits neither side stays with the front part rather than vanish.
      if (onBack && !onFront)
        back.Add(pair);
      else
        front.Add(pair);
    }
  }
  if (front.GetCount() == 0)
  {
    backParts.Add(edge);
    return 0;
  }
  if (back.GetCount() == 0)
  {
    frontParts.Add(edge);
    return 0;
  }
  int status = MakeEdgesFromPairs(front, frontParts);
  if (status != 0)
    return status;
  status = MakeEdgesFromPairs(back, backParts);
  if (status != 0)
  {
    // The front parts were made here and no face lists them yet, so they are deleted before the
    // failure is passed on.
    for (ZxHLREdge* part : frontParts)
      delete part;
    frontParts.SetSize(0);
  }
  return status;
}

// The first part takes the old edge's slot and the others go to the end, so the boundary order is
// not kept. An edge that is not listed leaves the face unchanged and still answers 0.
int ZxHLRFace::ReplaceEdge(ZxHLREdge* old, const ZxTArray<ZxHLREdge*>& parts)
{
  if (parts.GetCount() == 0)
    return 0;
  for (std::uint32_t i = 0; i < m_boundary.GetCount(); ++i)
  {
    if (m_boundary[int(i)] != old)
      continue;
    old->RemoveFace(this);
    m_boundary[int(i)] = parts[0];
    for (std::uint32_t k = 1; k < parts.GetCount(); ++k)
      m_boundary.Add(parts[int(k)]);
    return 0;
  }
  return 0;
}

// Answers 0 with out null when all triangles face one way, and 0 with a new back face when the
// face was divided. This object then keeps the front triangles.
int ZxHLRFace::SplitAtSilhouette(ZxHLRMap* map, ZxHLRElement*& out)
{
  out = nullptr;
  const ZxAnyTessData* tessellation = GetSourceTess();
  if (tessellation == nullptr || map == nullptr)
    return -1;
  if ((m_flags & 1u) == 0)
  {
    const int status = CollectTriangles();
    if (status != 0)
      return status;
  }
  ZxTArray<bool> flags;
  std::uint32_t frontCount = 0, backCount = 0;
  int status = ClassifyTriangles(tessellation, m_triangles, GetSourceMatrix(), map->GetView(), flags, frontCount,
                                 backCount);
  if (status != 0)
    return status;
  if (frontCount == 0 || backCount == 0)
  {
    m_facing = frontCount != 0 ? 1 : 0;
    return 0;
  }
  // The value 2 marks a face with both kinds; it remains if the silhouette computation fails and
  // is replaced by 1 once the division goes ahead.
  m_facing = 2;
  ZxTArray<ZxHLREdge*> silhouette;
  ZxHLRPairArray backBoundary, frontBoundary;
  status = ComputeSilhouettePairs(m_triangles, flags, frontCount, backCount, silhouette, backBoundary, frontBoundary);
  if (status != 0)
    return status;

  // No error is returned from here on. The boundary is rebuilt while the loop below walks this
  // copy of the old list.
  ZxTArray<ZxHLREdge*> work = m_boundary;
  m_boundary.SetSize(0);
  m_facing = 1;
  auto* back = new ZxHLRFace(m_source, m_faceIndex);
  back->m_facing = 0;
  // The bit marks the triangles as collected, so the back part keeps the share given to it below
  // instead of collecting the source face's triangles again.
  back->m_flags |= 1u;
  for (ZxHLREdge* edge : silhouette)
  {
    edge->SetFaces(this, back);
    back->m_silhouette.Add(edge);
  }
  for (ZxHLREdge* edge : silhouette)
    m_silhouette.Add(edge);
  // Both parts list the same silhouette edges, but this face alone is marked here as their owner.
  m_ownsSilhouette = true;

  ZxTArray<ZxHLREdge*> crossed;
  for (ZxHLREdge* edge : work)
  {
    if (edge == nullptr)
      continue;
    ZxHLRFace* neighbour = edge->GetFirstFace() != this ? edge->GetFirstFace() : edge->GetSecondFace();
    ZxTArray<ZxHLREdge*> backParts, frontParts;
    if (SplitEdgeAtSilhouette(edge, tessellation, backBoundary, frontBoundary, backParts, frontParts) != 0)
    {
      // An edge that cannot be divided stays whole on the front part; nothing a neighbour lists
      // is deleted.
      backParts.SetSize(0);
      frontParts.SetSize(0);
      frontParts.Add(edge);
    }
    if (backParts.GetCount() > 0 && frontParts.GetCount() > 0)
    {
      for (ZxHLREdge* part : backParts)
      {
        if (neighbour != nullptr)
          part->SetFaces(neighbour, back);
        else
          part->SetFaces(back, nullptr);
        back->m_boundary.Add(part);
      }
      for (ZxHLREdge* part : frontParts)
      {
        part->SetFaces(this, neighbour);
        m_boundary.Add(part);
      }
      if (neighbour != nullptr)
      {
        // The neighbour must list all the parts in place of the old edge, because that edge is
        // deleted at the end.
        ZxTArray<ZxHLREdge*> parts = backParts;
        parts.Append(frontParts);
        neighbour->ReplaceEdge(edge, parts);
      }
      crossed.Add(edge);
    }
    else if (backParts.GetCount() > 0)
    {
      if (neighbour != nullptr)
        edge->SetFaces(neighbour, back);
      else
        edge->SetFaces(back, nullptr);
      back->m_boundary.Add(edge);
    }
    else
    {
      edge->SetFaces(this, neighbour);
      m_boundary.Add(edge);
    }
  }

  // The flags are indexed by the old triangle order, so both shares are filled before m_triangles
  // is overwritten.
  ZxTStructArray<ZxHLRTriangle> kept;
  kept.SetCapacity(frontCount);
  back->m_triangles.SetCapacity(backCount);
  for (std::uint32_t t = 0; t < m_triangles.GetCount(); ++t)
  {
    if (flags[int(t)])
      kept.Add(m_triangles[int(t)]);
    else
      back->m_triangles.Add(m_triangles[int(t)]);
  }
  m_triangles = kept;
  // The edges replaced by their parts are listed by no face any more.
  for (ZxHLREdge* edge : crossed)
  {
    edge->SetFaces(nullptr, nullptr);
    delete edge;
  }
  out = back;
  return 0;
}
