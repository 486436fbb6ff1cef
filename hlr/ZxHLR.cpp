/*
 * Tells which triangles of a face are turned towards the viewer and derives the silhouette from
 * that. The view is set first, either as a direction or as a pair of matrices; the later call
 * decides which mode applies. ComputeFaceSilhouette fetches triangles and coordinates from one of
 * two sources, has ComputeVisibleTriangle flag each triangle, and passes the sides of front and
 * back triangles, kept apart at first, through the pair routines.
 */
#include "hlr/ZxHLR.h"

#include <zx/tess/ZxPoolOfPoints.h>
#include <zx/tess/ZxTessIterators.h>

#include "hlr/ZxHLREdgeChains.h"

ZxHLR::ZxHLR() = default;
ZxHLR::ZxHLR(const ZxHLR& source) = default;
ZxHLR::~ZxHLR() = default;

ZxHLR& ZxHLR::operator=(const ZxHLR& source)
{
  m_perspective = source.m_perspective;
  m_direction = source.m_direction;
  m_view = source.m_view;
  m_projection = source.m_projection;
  return *this;
}

// The matrices of an earlier perspective view stay stored but are not read in this mode.
void ZxHLR::SetOrthogonalView(const ZxgVector3d& direction)
{
  m_perspective = false;
  m_direction = direction;
}

void ZxHLR::SetPerspectiveView(const ZxMatrix& view, const ZxMatrix& projection)
{
  m_perspective = true;
  m_view = view;
  m_projection = projection;
}

namespace
{
// The corner through the view and the projection with the homogeneous divide; false when it
// lies at or behind the eye (w <= 0).
bool Project(const ZxMatrix& view, const ZxMatrix& projection, const float* p, double q[3])
{
  const double in[3] = {p[0], p[1], p[2]};
  double v[3];
  TransformPoint(view, in, v, true);
  const double* m = projection.m;
  // Points are row vectors: the translation sits in m[12] to m[14], and w comes from the fourth
  // column.
  const double x = v[0] * m[0] + v[1] * m[4] + v[2] * m[8] + m[12];
  const double y = v[0] * m[1] + v[1] * m[5] + v[2] * m[9] + m[13];
  const double z = v[0] * m[2] + v[1] * m[6] + v[2] * m[10] + m[14];
  const double w = v[0] * m[3] + v[1] * m[7] + v[2] * m[11] + m[15];
  // Written as a negation so that a w that is not a number is refused as well.
  if (!(w > 0.0))
    return false;
  q[0] = x / w;
  q[1] = y / w;
  q[2] = z / w;
  return true;
}
} // namespace

// Fills one flag per triangle and counts both kinds. A corner's point is an offset into the
// floats, not a point number: 6 means floats 6, 7 and 8. Offsets are not checked here;
// ComputeFaceSilhouette does that before the call.
int ZxHLR::ComputeVisibleTriangle(const float* coordinates, const ZxSArray<ZxTriangle>& triangles,
                                  ZxTArray<bool>& flags, unsigned& visible, unsigned& hidden, int& status) const
{
  const std::uint32_t n = triangles.GetCount();
  flags.SetSize(n);
  visible = 0;
  hidden = 0;
  for (std::uint32_t t = 0; t < n; ++t)
  {
    const ZxTriangle& triangle = triangles[int(t)];
    const float* p0 = coordinates + triangle.corners[0].point;
    const float* p1 = coordinates + triangle.corners[1].point;
    const float* p2 = coordinates + triangle.corners[2].point;
    bool front = false;
    if (!m_perspective)
    {
      const float e1[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
      const float e2[3] = {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
      const ZxgVector3d a(e1[0], e1[1], e1[2]), b(e2[0], e2[1], e2[2]);
      const ZxgVector3d normal(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
      // Corners (0,0,0), (1,0,0), (0,1,0) have the normal (0,0,1): direction (0,0,1) gives 1,
      // front, and (0,0,-1) gives -1, hidden. Zero counts as front, so triangles seen edge-on or
      // without area do too.
      front = normal.x * m_direction.x + normal.y * m_direction.y + normal.z * m_direction.z >= 0.0;
    }
    else
    {
      double q0[3], q1[3], q2[3];
      // If one corner cannot be projected, front stays false and the triangle counts as hidden.
      if (Project(m_view, m_projection, p0, q0) && Project(m_view, m_projection, p1, q1) &&
          Project(m_view, m_projection, p2, q2))
      {
        // Twice the signed area of the projected triangle, positive when its corners run
        // counterclockwise with x to the right and y up.
        const double z = (q1[0] - q0[0]) * (q2[1] - q0[1]) - (q1[1] - q0[1]) * (q2[0] - q0[0]);
        front = z >= 0.0;
      }
    }
    flags[int(t)] = front;
    if (front)
      ++visible;
    else
      ++hidden;
  }
  // 2 means both kinds occur, 1 all front, and 0 no front triangle, which includes an empty list.
  status = visible != 0 && hidden != 0 ? 2 : (visible != 0 ? 1 : 0);
  return 0;
}

// Appends to triangles without clearing it. The first nonzero answer of the iterator ends the loop
// and is not passed on as an error.
int CollectFaceTriangles(const ZxStoredSTessData* stored, const ZxAnySolidFaceTessData* record,
                         ZxSArray<ZxTriangle>& triangles)
{
  if (stored == nullptr || record == nullptr)
    return -1;
  ZxAnyIteratorTriangle iterator(record, stored);
  std::uint32_t corners[3];
  while (iterator.NextTriangleIndices(corners) == 0)
  {
    ZxTriangle triangle;
    for (int k = 0; k < 3; ++k)
      triangle.corners[k].point = corners[k];
    triangles.Add(triangle);
  }
  return 0;
}

// Stored data goes before the face, whose pool is read only when stored is null. Answers -1 for
// missing input or a corner out of range; out is empty then, as it also is, with answer 0, when
// there is no silhouette.
int ZxHLR::ComputeFaceSilhouette(const ZxSolidFaceTessData* face, const ZxStoredSTessData* stored,
                                 const ZxAnySolidFaceTessData* record, ZxTArray<int>& out) const
{
  out.SetSize(0);
  // Declared at this level because triangles may point to it until the end of the method.
  ZxSArray<ZxTriangle> collected;
  const ZxSArray<ZxTriangle>* triangles = nullptr;
  const float* coordinates = nullptr;
  // Counts floats. With 9 of them the check below accepts offset 6 and refuses 7; comparing the
  // offset with the count first keeps the unsigned subtraction from wrapping.
  std::uint32_t coordinateCount = 0;
  if (stored == nullptr)
  {
    if (face == nullptr || face->pool.IsNull())
      return -1;
    triangles = &face->triangles;
    coordinates = face->pool->GetCoordinates().GetData();
    coordinateCount = face->pool->GetCoordinates().GetCount();
  }
  else
  {
    if (CollectFaceTriangles(stored, record, collected) != 0)
      return -1;
    triangles = &collected;
    coordinates = stored->GetCoordinates();
    coordinateCount = stored->GetCoordinateCount();
  }
  // Every corner must lie in the coordinates.
  for (const ZxTriangle& t : *triangles)
    for (const ZxVertexRef& c : t.corners)
      if (c.point > coordinateCount || coordinateCount - c.point < 3)
        return -1;
  ZxTArray<bool> flags;
  unsigned visible = 0, hidden = 0;
  int status = 0;
  const int answer = ComputeVisibleTriangle(coordinates, *triangles, flags, visible, hidden, status);
  if (answer != 0)
    return answer;
  // A silhouette needs triangles of both kinds, so a face seen wholly from one side has none.
  if (status != 2)
    return 0;
  ZxHLRPairArray front, back;
  // Room for three sides per triangle.
  front.SetCapacity(3 * visible);
  back.SetCapacity(3 * hidden);
  for (std::uint32_t t = 0; t < triangles->GetCount(); ++t)
  {
    const ZxTriangle& tri = (*triangles)[int(t)];
    AppendTriangleSides(tri.corners[0].point, tri.corners[1].point, tri.corners[2].point, flags[int(t)] ? front : back);
  }
  // Each list is sorted and reduced on its own. Joining puts the back pairs behind the front ones,
  // which breaks the order, so the joined list is sorted again before its own reduction.
  SortPairs(front);
  KeepSingleEdges(front);
  SortPairs(back);
  KeepSingleEdges(back);
  ZxHLRPairArray both = front;
  both.Append(back);
  SortPairs(both);
  KeepSharedEdges(both);
  // Each pair becomes two consecutive numbers: 4 pairs give 8 entries.
  out.SetCapacity(2 * both.GetCount());
  for (const ZxHLRPair& pair : both)
  {
    out.Add(int(pair.first));
    out.Add(int(pair.second));
  }
  return 0;
}
