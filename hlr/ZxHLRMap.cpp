/*
 * Keeps the view, the sources and the hidden-line elements of one map, and drives the calculation
 * over them. Initialise empties the map and stores the view, so elements have to be added after
 * it. Calculate then runs its phases on the shared element array, and GetHLRPolyLines turns the
 * visible curve segments into flat polylines. The silhouette phase may leave null entries in that
 * array, which is why the later loops skip them.
 */
#include "hlr/ZxHLRMap.h"

#include <cmath>

#include <zx/graphics/ZxGrid.h>

#include "foundation/ZxModelUtilities.h"

// View -------------------------------------------------------------------------------------------

int ZxHLRView::Initialise(const ZxMatrix& view, const ZxMatrix& projection, double sx, double sy)
{
  m_view = view;
  m_projection = projection;
  m_sx = sx;
  m_sy = sy;
  m_perspective = projection.m[11] != 0.0;
  return 0;
}

int ZxHLRView::TransformPoint(const double in[3], double out[3]) const
{
  ::TransformPoint(m_view, in, out, true);
  if (!m_perspective)
    return 0;
  // w = m11 z must be positive: the point lies in front of the eye.
  if (!(m_projection.m[11] * out[2] > 0.0))
    return -1;
  // The view-space point in out is projected in place. On the -1 return above, out therefore holds
  // the view-space point, not a drawing point.
  ZxAvelGl_Like_Transfo_Perspective(m_projection, m_sx, m_sy, out[0], out[1], out[2]);
  return 0;
}

double ZxHLRView::GetOrientation() const
{
  const double* m = m_view.m;
  // Determinant of the upper 3x3 part: the cross product of the first two rows, dotted with the
  // third. The identity gives 1; with m[0] = -1 it gives -1, a mirrored view.
  const double det = (m[1] * m[6] - m[2] * m[5]) * m[8] + (m[2] * m[4] - m[0] * m[6]) * m[9] +
                     (m[0] * m[5] - m[1] * m[4]) * m[10];
  double sign = det < 0.0 ? -1.0 : 1.0;
  if (m_perspective)
  {
    // The perspective transform's Jacobian: sx sy m0 m5 m14 / (m11^3 z^4).
    const double* p = m_projection.m;
    // Only the sign is needed, so z^4, which is positive, is left out and m11 stands in for m11^3,
    // which has the same sign.
    const double jacobian = m_sx * m_sy * p[0] * p[5] * p[14] * p[11];
    if (jacobian < 0.0)
      sign = -sign;
  }
  return sign;
}

// Sources ----------------------------------------------------------------------------------------

ZxHLRSource::ZxHLRSource(ZxHLRMap* owner, const ZxAnyTessData* tess, const ZxMatrix* placement, bool isSolid,
                         const ZxTArray<int>& faceTags)
  : map(owner), matrix(placement != nullptr ? new ZxMatrix(*placement) : nullptr),
    tessellation(const_cast<ZxAnyTessData*>(tess)), solid(isSolid), tags(faceTags)
{
}

ZxHLRSource::~ZxHLRSource()
{
  // The placement is a private copy made by the constructor, so it is deleted here; the
  // tessellation is released by its smart pointer.
  delete matrix;
}

int ZxHLRSource::GetTag(std::uint32_t face) const
{
  if (tags.GetCount() == 0)
    return 0;
  // With tags {7, 9}, face 1 gets 9 and face 5 gets 7.
  if (face >= tags.GetCount())
    return tags[0];
  return tags[int(face)];
}

// Map --------------------------------------------------------------------------------------------

ZxHLRMap::ZxHLRMap() = default;

ZxHLRMap::~ZxHLRMap()
{
  // Has to come before the arrays are emptied, since they hold the only list of the objects to
  // delete.
  Clean();
  m_elements.RemoveAll();
  m_sources.RemoveAll();
  m_edgeMap.RemoveAll();
}

void ZxHLRMap::Clean()
{
  for (std::uint32_t i = 0; i < m_elements.GetCount(); ++i)
  {
    // The slot is cleared before the delete, so the array holds no dangling pointer while the
    // destructor runs.
    ZxHLRElement* element = m_elements[int(i)];
    m_elements[int(i)] = nullptr;
    delete element;
  }
  m_elements.SetSize(0);
  // Sources go after the elements, so that no element outlives a source it was built from.
  for (ZxHLRSource* source : m_sources)
    delete source;
  m_sources.SetSize(0);
  if (m_grid != nullptr)
  {
    ZxGrid::Delete(m_grid);
    m_grid = nullptr;
  }
  m_edgeMap.RemoveAll();
}

int ZxHLRMap::Initialise(const ZxMatrix& view, const ZxMatrix& projection, double sx, double sy)
{
  Clean();
  ZxHLRView::Initialise(view, projection, sx, sy);
  return 0;
}

int ZxHLRMap::CreateSourceRecord(const ZxAnyTessData* tessellation, const ZxMatrix* matrix, bool solid,
                                 const ZxTArray<int>& tags, ZxHLRSource*& out)
{
  out = nullptr;
  if (tessellation == nullptr)
    return -1;
  // The record is not appended to m_sources here. The caller has to list or delete it, because
  // Clean deletes only listed records.
  out = new ZxHLRSource(this, tessellation, matrix, solid, tags);
  return 0;
}

ZxStoredWRawTessData::~ZxStoredWRawTessData() = default;

int ZxHLRMap::CreateHLRFreeCurve(const ZxStoredWTessData* tessellation, bool owns, const ZxMatrix* matrix, int tag,
                                 ZxHLRFreeCurve*& out)
{
  out = nullptr;
  if (tessellation == nullptr)
    return -1;
  out = new ZxHLRFreeCurve(tessellation, owns, matrix, tag);
  return 0;
}

int ZxHLRMap::Calculate()
{
  // The order matters: pieces added by the silhouette split still need projecting, and
  // SplitElements intersects the projected points and boxes that the second phase computes.
  int status = SplitElementsAtSilhouette();
  if (status == 0)
    status = ComputeElementsPseudo2D();
  if (status == 0)
    status = SplitElements();
  if (status == 0)
    status = ClassifyElements();
  return status;
}

int ZxHLRMap::SplitElementsAtSilhouette()
{
  // The count is taken before the loop, so pieces appended below are not split a second time.
  const std::uint32_t count = m_elements.GetCount();
  for (std::uint32_t i = 0; i < count; ++i)
  {
    ZxHLRElement* element = m_elements[int(i)];
    if (element == nullptr)
      continue;
    ZxHLRElement* split = nullptr;
    const int status = element->SplitAtSilhouette(this, split);
    if (status != 0)
    {
      // The piece is not in the element array yet, so nothing else would delete it.
      delete split;
      return status;
    }
    // For a solid source a split-off piece is thrown away, and an element that was not split is
    // dropped when its facing is 0. For other sources both pieces stay in the map.
    if (element->IsSolidSource())
    {
      if (split != nullptr)
        delete split;
      else if (element->GetFacing() == 0)
      {
        // The entry becomes null instead of being removed, so the indices of the running loop stay
        // valid.
        m_elements[int(i)] = nullptr;
        delete element;
      }
    }
    else if (split != nullptr)
    {
      m_elements.Add(split);
    }
  }
  return 0;
}

int ZxHLRMap::ComputeElementsPseudo2D()
{
  for (std::uint32_t i = 0; i < m_elements.GetCount(); ++i)
  {
    ZxHLRElement* element = m_elements[int(i)];
    if (element == nullptr)
      continue;
    const int status = element->ComputePseudo2D(this);
    if (status != 0)
      return status;
  }
  // The grid needs the boxes of all elements, so it is built only after the loop.
  return InitialiseElementMap();
}

int ZxHLRMap::InitialiseElementMap()
{
  if (m_grid != nullptr)
  {
    ZxGrid::Delete(m_grid);
    m_grid = nullptr;
  }
  const std::uint32_t count = m_elements.GetCount();
  ZxTArray<ZxgBoundingBox*> boxes;
  boxes.SetSize(count);
  ZxgBoundingBox all;
  // Tells a map without hiders (answer 0, no grid) from one whose hiders have no valid box (answer
  // -1).
  bool hider = false;
  for (std::uint32_t i = 0; i < count; ++i)
  {
    // The boxes run parallel to m_elements; null marks an element that contributes no box.
    boxes[int(i)] = nullptr;
    ZxHLRElement* element = m_elements[int(i)];
    if (element == nullptr || !element->IsHider())
      continue;
    ZxgBoundingBox* box = element->GetBox();
    if (box == nullptr)
      continue;
    hider = true;
    if (box->IsValid())
    {
      boxes[int(i)] = box;
      all.AddBox(*box);
    }
  }
  if (!all.IsValid())
    return hider ? -1 : 0;
  for (int a = 0; a < 3; ++a)
  {
    // Gives a flat scene some thickness: hiders all at z = 0 get a range from -1e-6 to 1e-6.
    all.min[a] -= 1e-6;
    all.max[a] += 1e-6;
  }
  m_grid = ZxGrid::Create(all, 20, 20, 20, m_elements, boxes);
  return m_grid != nullptr ? 0 : -1;
}

int ZxHLRMap::ClassifyElements()
{
  // One map is handed to all Classify calls of this run, so entries made for one element can be
  // seen by the next.
  ZxMapPtrToPtr done(10);
  for (std::uint32_t i = 0; i < m_elements.GetCount(); ++i)
  {
    ZxHLRElement* element = m_elements[int(i)];
    if (element == nullptr)
      continue;
    const int status = element->Classify(this, done);
    if (status != 0)
      return status;
  }
  return 0;
}

int ZxHLRMap::GetAllCurves(ZxTArray<ZxHLRCurve*>& curves) const
{
  curves.SetSize(0);
  // An edge listed by two faces is returned once, at its first place in the order.
  ZxMapPtrToPtr seen(10);
  auto add = [&](ZxHLRCurve* curve) {
    void* value = nullptr;
    if (curve == nullptr || seen.Lookup(curve, value))
      return;
    seen[curve] = reinterpret_cast<void*>(1);
    curves.Add(curve);
  };
  for (ZxHLRElement* element : m_elements)
  {
    if (element == nullptr)
      continue;
    if (element->IsKindOf(101))
    {
      const auto* face = static_cast<const ZxHLRFace*>(element);
      for (ZxHLREdge* edge : face->GetBoundaryEdges())
        add(edge);
      for (ZxHLREdge* edge : face->GetSilhouetteEdges())
        add(edge);
    }
    else if (element->IsKindOf(103))
    {
      add(static_cast<ZxHLRCurve*>(element));
    }
  }
  return 0;
}

int ZxHLRMap::GetVisiblePolyLines(ZxHLRCurve* curve, ZxTArray<ZxgPolyLine*>& lines, ZxTArray<int>* tags) const
{
  if (curve->GetProjectedPoints().GetCount() < 2)
    return -1;
  const int tag = curve->GetTag();
  const ZxHLRSegmentList* segments = curve->GetSegments();
  if (segments == nullptr)
    return 0;
  ZxTStructArray<ZxgVector3d> points;
  for (std::uint32_t s = 0; s < segments->GetCount(); ++s)
  {
    const ZxHLRSegment& segment = (*segments)[int(s)];
    if (segment.visibility != ZxHLRVisible)
      continue;
    curve->GetSubPolyLine(segment.start, segment.end, points);
    // The z of a projected point is its depth, which the drawing does not use.
    for (ZxgVector3d& p : points)
      p.z = 0.0;
    ZxgPolyLine* line = nullptr;
    // A piece that yields no polyline adds no tag either, so lines and tags stay parallel.
    if (ZxgPolyLine::Create(points, 2, line) != 0 || line == nullptr)
      continue;
    lines.Add(line);
    if (tags != nullptr)
      tags->Add(tag);
  }
  return 0;
}

int ZxHLRMap::GetHLRPolyLines(ZxTArray<ZxgPolyLine*>& lines, ZxTArray<int>* tags) const
{
  lines.SetSize(0);
  if (tags != nullptr)
    tags->SetSize(0);
  ZxTArray<ZxHLRCurve*> curves;
  GetAllCurves(curves);
  int answer = 0;
  for (ZxHLRCurve* curve : curves)
  {
    const int status = GetVisiblePolyLines(curve, lines, tags);
    if (status != 0 && answer == 0)
      answer = status;
  }
  return answer;
}
