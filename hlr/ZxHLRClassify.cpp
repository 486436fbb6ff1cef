// Visibility of the pieces of curves: pieces cut at split parameters and decided against the
// crossing face at once, then every piece still undecided decided by a ray from its middle
// toward the viewer through the grid of hider boxes.
#include <cmath>
#include <cstdlib>

#include <zx/geom/ZxgLine.h>
#include <zx/geom/ZxgTriangleServices.h>
#include <zx/graphics/ZxGrid.h>

#include "foundation/ZxTriangleClassification.h"
#include "foundation/ZxTriangleDistances.h"
#include "hlr/ZxHLRMap.h"

namespace
{
// Visibility is tested in projected space with z growing toward the viewer, so a ray along +z
// meets what lies in front of its start.
const ZxgVector3d kTowardViewer(0.0, 0.0, 1.0);

// Quadrant of a point against the centre of a box (see the quadrant lists).
int QuadrantOf(const ZxgVector3d& p, double cx, double cy)
{
  // Points on a centre line get one fixed answer: y equal to cy counts as below, and x equal to cx
  // goes to 1 above and to 3 below. With centre (0, 0), point (0, 1) gives 1 and (0, -1) gives 3.
  if (p.y > cy)
    return p.x > cx ? 0 : 1;
  return p.x < cx ? 2 : 3;
}
} // namespace

int ZxHLRCurve::SplitAtParameters(ZxTArray<double>& parameters, const ZxAnyTessData*, const ZxMatrix*,
                                  ZxHLRFace* face)
{
  if (m_segments == nullptr)
    return 0;
  // MakeUndecidedPieces walks segments and parameters in one forward pass, so the parameters must
  // ascend. The caller's array is reordered.
  if (parameters.GetCount() > 1)
    std::qsort(parameters.GetData(), parameters.GetCount(), sizeof(double), CompareParameters);
  // With no face or map to test against, the curve is just cut, and its pieces stay undecided
  // until ClassifyWithMap.
  if (face == nullptr || face->GetMap() == nullptr)
  {
    m_segments->SplitAtAll(parameters);
    return 0;
  }
  ZxTStructArray<ZxHLRSegment> pieces;
  m_segments->MakeUndecidedPieces(parameters, pieces);
  for (ZxHLRSegment& piece : pieces)
  {
    // The middle speaks for the whole piece, which holds as long as visibility changes only at the
    // split parameters.
    ZxgVector3d middle;
    if (PointAtParameter(0.5 * (piece.start + piece.end), middle) != 0)
      continue;
    std::uint8_t code = 4;
    face->IsPointHidden(middle, code);
    // Not being hidden by this face proves nothing about other faces, so such a piece stays
    // undecided and ApplyPieces skips it. With parameters 1 and 3 on an undecided curve 0 to 4,
    // and the middle piece hidden, the list becomes 0-1 undecided, 1-3 hidden, 3-4 undecided.
    if (code == 2)
      piece.visibility = ZxHLRHidden;
  }
  m_segments->ApplyPieces(pieces);
  return 0;
}

int ZxHLREdge::SplitAtParameters(ZxTArray<double>& parameters, const ZxAnyTessData* tessellation,
                                 const ZxMatrix* matrix, ZxHLRFace* face)
{
  // An edge lies on its own faces, so testing it against them could make it hide itself.
  if (HasFace(face))
    return 0;
  return ZxHLRCurve::SplitAtParameters(parameters, tessellation, matrix, face);
}

int ZxHLRFace::ClassifyPointAgainstTriangle(const ZxgVector3d& point, const ZxgVector3d& direction,
                                            const ZxHLRTriangle& triangle, const ZxAnyTessData* tessellation,
                                            const ZxMatrix* matrix, const ZxHLRView& view, double tolerance,
                                            std::uint8_t& code) const
{
  code = 4;
  double corners[9];
  const std::uint32_t count = tessellation->GetCoordinateCount();
  for (int k = 0; k < 3; ++k)
  {
    const int offset = triangle.p[k];
    // Testing offset > count first keeps the unsigned subtraction from wrapping. With 9 floats,
    // offset 6 leaves three and passes, while 7 leaves two and is refused.
    if (offset < 0 || std::uint32_t(offset) > count || count - std::uint32_t(offset) < 3)
      return -1;
    const float* f = tessellation->GetCoordinates() + offset;
    double q[3] = {f[0], f[1], f[2]};
    // The corners take the same path as the curve points, source matrix first and then the view,
    // so both are compared in one space.
    if (matrix != nullptr)
      TransformPoint(matrix, q, q, true);
    if (view.TransformPoint(q, corners + 3 * k) != 0)
      return -1;
  }
  const double* p0 = corners;
  const double* p1 = corners + 3;
  const double* p2 = corners + 6;
  const ZxgVector3d a(p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]);
  const ZxgVector3d b(p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]);
  ZxgVector3d n(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
  n.Normalize();
  std::uint32_t index = 0;
  // Squared distances spare a root, and the costlier classification runs only for points close to
  // the triangle.
  if (SqDistPointTriangle(corners, point.AsArray()) < tolerance * tolerance)
  {
    std::uint8_t on = 4;
    ClassifyPointOnTriangle(p0, p1, p2, n.AsArray(), point.AsArray(), tolerance, &on, &index);
    if (on != 4)
    {
      // 8 marks a point lying on the triangle itself. IsPointHidden does not count it as hidden,
      // so a curve drawn on a surface is not covered by that surface.
      code = 8;
      return 0;
    }
  }
  double hit[3];
  if (IntersectLinePlane(point.AsArray(), direction.AsArray(), p0, n.AsArray(), 1e-12, hit))
  {
    ZxgVector3d toHit(hit[0] - point.x, hit[1] - point.y, hit[2] - point.z);
    toHit.Normalize();
    // The line reaches both ways, so the sign of the dot product drops hits behind the point, and
    // code stays 4 for them.
    if (direction.x * toHit.x + direction.y * toHit.y + direction.z * toHit.z >= 0.0)
      ClassifyPointOnTriangle(p0, p1, p2, n.AsArray(), hit, 1e-12, &code, &index);
  }
  return 0;
}

int ZxHLRFace::IsPointHidden(const ZxgVector3d& point, std::uint8_t& code) const
{
  code = 4;
  const ZxAnyTessData* tessellation = GetSourceTess();
  const ZxHLRMap* map = GetMap();
  if (tessellation == nullptr || map == nullptr || !m_box.IsValid())
    return 0;
  const double diagonal = (m_box.max - m_box.min).Length();
  // The tolerance follows the face size up to a cap: a diagonal of 0.05 gives 0.0005, and from 0.1
  // upward it stays 0.001.
  const double tolerance = std::fmin(diagonal / 100.0, 0.001);
  const ZxgLine ray(point, kTowardViewer, 3);
  double t1 = 0.0, t2 = 0.0;
  if (m_box.Intersect(ray, t1, t2) != 0)
    return 0;
  const ZxTStructArray<ZxHLRTriangle>* triangles = &m_triangles;
  // A ray along z keeps its x and y, so one quadrant list is enough, provided it holds each
  // triangle reaching into that quadrant.
  if ((m_flags & 8u) != 0)
    triangles = &m_quadrants[QuadrantOf(point, 0.5 * (m_box.min.x + m_box.max.x), 0.5 * (m_box.min.y + m_box.max.y))];
  for (const ZxHLRTriangle& triangle : *triangles)
  {
    std::uint8_t answer = 4;
    ClassifyPointAgainstTriangle(point, kTowardViewer, triangle, tessellation, GetSourceMatrix(), map->GetView(),
                                 tolerance, answer);
    // Three hit codes are folded into the single answer 2, and the first hit ends the scan. A
    // triangle whose corners cannot be read leaves 4 and hides nothing.
    if (answer == 2 || answer == 0x10 || answer == 0x20)
    {
      code = 2;
      return 0;
    }
  }
  return 0;
}

namespace
{
// byte 0 when a face of faces other than own (null: none) hides point, else 1.
void VisibleAgainst(const ZxTArray<ZxHLRElement*>& faces, const ZxgVector3d& point, const ZxHLREdge* own,
                    std::uint8_t& byte)
{
  byte = ZxHLRUndecided;
  for (ZxHLRElement* element : faces)
  {
    if (element == nullptr || !element->IsKindOf(101))
      continue;
    const auto* face = static_cast<const ZxHLRFace*>(element);
    if (own != nullptr && own->HasFace(face))
      continue;
    std::uint8_t code = 4;
    face->IsPointHidden(point, code);
    if (code == 2)
    {
      byte = ZxHLRHidden;
      return;
    }
  }
  // Visible is set after the whole list has been tried, so an empty list also gives visible.
  byte = ZxHLRVisible;
}
} // namespace

int ZxHLRCurve::IsVisibleAgainst(const ZxTArray<ZxHLRElement*>& faces, const ZxgVector3d& point, std::uint8_t& byte)
{
  VisibleAgainst(faces, point, nullptr, byte);
  return 0;
}

int ZxHLREdge::IsVisibleAgainst(const ZxTArray<ZxHLRElement*>& faces, const ZxgVector3d& point, std::uint8_t& byte)
{
  VisibleAgainst(faces, point, this, byte);
  return 0;
}

int ZxHLRCurve::ClassifyWithMap(ZxGrid* grid)
{
  if (grid == nullptr)
    return -1;
  if (m_segments == nullptr || m_segments->IsAllClassified())
    return 0;
  ZxTArray<ZxHLRElement*> faces;
  for (std::uint32_t s = 0; s < m_segments->GetCount(); ++s)
  {
    ZxHLRSegment& segment = (*m_segments)[int(s)];
    // Segments already decided while splitting keep their result and cost no ray.
    if (segment.visibility != ZxHLRUndecided)
      continue;
    ZxgVector3d middle;
    if (PointAtParameter(0.5 * (segment.start + segment.end), middle) != 0)
      continue;
    int flag = 0;
    const int status = ZxGrid::GetElementsOnRay(grid, middle, kTowardViewer, flag, faces);
    // The grid has three outcomes: candidates to test, a non-zero flag that settles the segment as
    // visible without a test, or a failure that leaves it undecided.
    if (status == 0 && flag == 0)
    {
      std::uint8_t byte = ZxHLRUndecided;
      IsVisibleAgainst(faces, middle, byte);
      segment.visibility = byte;
    }
    else if (status == 0)
    {
      segment.visibility = ZxHLRVisible;
    }
  }
  m_segments->MergeEqual();
  return 0;
}

int ZxHLRFace::Classify(ZxHLRMap* map, ZxMapPtrToPtr& done)
{
  void* value = nullptr;
  if (done.Lookup(this, value))
    return 0;
  done[this] = reinterpret_cast<void*>(1);
  ZxGrid* grid = map != nullptr ? map->GetGrid() : nullptr;
  if (grid == nullptr)
    return -1;
  for (ZxTArray<ZxHLREdge*>* edges : {&m_boundary, &m_silhouette})
    for (ZxHLREdge* edge : *edges)
    {
      // An edge shared by two faces is handled by its first face, and done guards against a second
      // listing. Null slots can occur because ForgetSilhouetteEdge clears entries in place.
      if (edge == nullptr || edge->GetFirstFace() != this || done.Lookup(edge, value))
        continue;
      done[edge] = reinterpret_cast<void*>(1);
      const int status = edge->ClassifyWithMap(grid);
      if (status != 0)
        return status;
    }
  return 0;
}

int ZxHLRFreeCurve::Classify(ZxHLRMap* map, ZxMapPtrToPtr& done)
{
  void* value = nullptr;
  if (done.Lookup(this, value))
    return 0;
  done[this] = reinterpret_cast<void*>(1);
  if (m_tessellation == nullptr)
    return -1;
  ZxGrid* grid = map != nullptr ? map->GetGrid() : nullptr;
  if (grid != nullptr)
    return ClassifyWithMap(grid);
  if (m_segments == nullptr)
    return -1;
  // Without a grid there are no hiders to ask, so the whole curve counts as visible.
  for (std::uint32_t s = 0; s < m_segments->GetCount(); ++s)
    (*m_segments)[int(s)].visibility = ZxHLRVisible;
  m_segments->SetAllClassified(true);
  return 0;
}
