/*
 * Keeps the curves, edges and faces of a hidden-line view together with the visibility of each
 * stretch of a curve. ComputePseudo2D projects a curve's points into a polyline and gives it one
 * undecided segment; splitting and applying pieces then refine that segment list, and MergeEqual
 * shortens it again. Parameters count points, so 2.5 lies halfway between points 2 and 3. Faces
 * and edges refer to each other, and the removal methods keep both sides consistent when one of
 * them goes.
 */
#include "hlr/ZxHLRElements.h"

#include <cmath>
#include <cstdlib>

#include <zx/base/ZxStrongAssertFailed.h>
#include <zx/containers/ZxArrayGrowth.h>

#include "hlr/ZxHLRMap.h"

namespace
{
// One counter serves all elements, so identifiers rise in order of construction.
std::uint32_t g_nextIdentifier = 0;
} // namespace

int CompareHLRParameters(double a, double b)
{
  // The tolerance grows with the values: near 0 it is 1e-12, at 999 it is 1e-9.
  const double tolerance = (std::fmax(std::fabs(a), std::fabs(b)) + 1.0) * 1e-12;
  if (std::fabs(a - b) < tolerance)
    return 0;
  return a < b ? -1 : 1;
}

// Segment list -----------------------------------------------------------------------------------

ZxHLRSegmentList::ZxHLRSegmentList(const ZxHLRSegmentList& source)
{
  *this = source;
}

ZxHLRSegmentList& ZxHLRSegmentList::operator=(const ZxHLRSegmentList& source)
{
  if (this == &source)
    return *this;
  // Clearing the count first keeps Reserve from copying old segments that are about to be
  // overwritten.
  m_count = 0;
  Reserve(source.m_count);
  for (std::uint32_t i = 0; i < source.m_count; ++i)
    m_segments[i] = source.m_segments[i];
  m_count = source.m_count;
  m_allClassified = source.m_allClassified;
  return *this;
}

ZxHLRSegmentList::~ZxHLRSegmentList()
{
  delete[] m_segments;
}

void ZxHLRSegmentList::Reserve(std::uint32_t n)
{
  // Capacity does not shrink. Growing moves the storage, which invalidates references to segments.
  if (n <= m_capacity)
    return;
  auto* grown = new ZxHLRSegment[n];
  for (std::uint32_t i = 0; i < m_count; ++i)
    grown[i] = m_segments[i];
  delete[] m_segments;
  m_segments = grown;
  m_capacity = n;
}

ZxHLRSegment& ZxHLRSegmentList::operator[](int i)
{
  if (i < 0 || std::uint32_t(i) >= m_count)
    throw ZxStrongAssertFailed();
  return m_segments[i];
}

const ZxHLRSegment& ZxHLRSegmentList::operator[](int i) const
{
  if (i < 0 || std::uint32_t(i) >= m_count)
    throw ZxStrongAssertFailed();
  return m_segments[i];
}

std::uint32_t ZxHLRSegmentList::Add(const ZxHLRSegment& segment)
{
  if (m_count == m_capacity)
    Reserve(std::uint32_t(zx::detail::ZxArrayGrownCapacity(m_count, m_capacity)));
  m_segments[m_count] = segment;
  return m_count++;
}

// The segment is read after the storage may have moved and shifted, so it must not refer to an
// entry of this list.
void ZxHLRSegmentList::InsertAt(std::uint32_t index, const ZxHLRSegment& segment)
{
  if (index >= m_count)
  {
    Add(segment);
    return;
  }
  if (m_count == m_capacity)
    Reserve(std::uint32_t(zx::detail::ZxArrayGrownCapacity(m_count, m_capacity)));
  // Running from the end downward copies each entry before it is overwritten.
  for (std::uint32_t i = m_count; i > index; --i)
    m_segments[i] = m_segments[i - 1];
  m_segments[index] = segment;
  ++m_count;
}

// Cuts the undecided segment containing t; decided segments are left whole. Splitting an undecided
// 0-4 at 2 gives 0-2 and 2-4.
void ZxHLRSegmentList::SplitAt(double t)
{
  for (std::uint32_t i = 0; i < m_count; ++i)
  {
    ZxHLRSegment& s = m_segments[i];
    if (s.visibility != ZxHLRUndecided || CompareHLRParameters(t, s.end) > 0)
      continue;
    // A parameter on an end, within the tolerance, makes no cut, which avoids empty segments.
    if (CompareHLRParameters(t, s.start) <= 0 || CompareHLRParameters(t, s.end) == 0)
      return;
    // The front part is a copy and s is changed before the insertion, because InsertAt may move
    // the storage s refers to.
    ZxHLRSegment before = s;
    before.end = t;
    s.start = t;
    InsertAt(i, before);
    return;
  }
}

void ZxHLRSegmentList::SplitAtAll(const ZxTArray<double>& parameters)
{
  for (const double t : parameters)
    SplitAt(t);
}

// Builds the ranges between successive parameters that touch an undecided segment. With 0-2
// hidden, 2-5 undecided and parameters 1 and 3, the range 0-1 is dropped, and 1-3 and 3-5 are
// returned. A piece may thus also cover a decided stretch.
void ZxHLRSegmentList::MakeUndecidedPieces(const ZxTArray<double>& parameters,
                                           ZxTStructArray<ZxHLRSegment>& pieces) const
{
  if (m_count == 0)
    return;
  double last = m_segments[0].start;
  std::uint32_t k = 0;
  for (const double p : parameters)
  {
    bool undecided = false;
    // k moves forward and stops at the segment containing p, which the next range looks at again.
    while (k < m_count)
    {
      if (m_segments[k].visibility == ZxHLRUndecided)
        undecided = true;
      if (m_segments[k].end >= p)
        break;
      ++k;
    }
    // Repeated parameters would give an empty piece and are passed over.
    if (undecided && p != last)
    {
      ZxHLRSegment piece;
      piece.start = last;
      piece.end = p;
      piece.visibility = ZxHLRUndecided;
      pieces.Add(piece);
    }
    last = p;
  }
  // The stretch after the last parameter is one more piece, provided the parameters have not run
  // past the last segment.
  if (k < m_count)
  {
    bool undecided = false;
    for (std::uint32_t i = k; i < m_count; ++i)
      undecided = undecided || m_segments[i].visibility == ZxHLRUndecided;
    const double end = m_segments[m_count - 1].end;
    if (undecided && last != end)
    {
      ZxHLRSegment piece;
      piece.start = last;
      piece.end = end;
      piece.visibility = ZxHLRUndecided;
      pieces.Add(piece);
    }
  }
}

void ZxHLRSegmentList::ApplyPiece(const ZxHLRSegment& piece)
{
  if (piece.visibility == ZxHLRUndecided)
    return;
  // Cutting first makes undecided segments end at the piece's borders, so none is marked beyond
  // them.
  SplitAt(piece.start);
  SplitAt(piece.end);
  m_allClassified = 1;
  for (std::uint32_t i = 0; i < m_count; ++i)
  {
    ZxHLRSegment& s = m_segments[i];
    const double t1 = (std::fmax(std::fabs(s.end), std::fabs(piece.start)) + 1.0) * 1e-12;
    // Segments that merely touch the piece, within the tolerance, are left alone. Stopping at the
    // first one beyond it relies on the list being in ascending order.
    if (s.end - piece.start < t1)
      continue;
    const double t2 = (std::fmax(std::fabs(piece.end), std::fabs(s.start)) + 1.0) * 1e-12;
    if (piece.end - s.start < t2)
      break;
    if (s.visibility == ZxHLRUndecided)
    {
      s.visibility = piece.visibility;
      m_allClassified = 0;
    }
    else if (s.visibility != piece.visibility)
    {
      // Two different decisions for the same stretch cancel out, and it goes back to undecided for
      // the ray test.
      s.visibility = ZxHLRUndecided;
      m_allClassified = 0;
    }
  }
  // The flag survives only if the piece changed nothing and no undecided segment is left.
  if (m_allClassified != 0)
    for (std::uint32_t i = 0; i < m_count; ++i)
      if (m_segments[i].visibility == ZxHLRUndecided)
        m_allClassified = 0;
}

void ZxHLRSegmentList::ApplyPieces(const ZxTStructArray<ZxHLRSegment>& pieces)
{
  for (const ZxHLRSegment& piece : pieces)
    if (piece.visibility != ZxHLRUndecided)
      ApplyPiece(piece);
}

void ZxHLRSegmentList::MergeEqual()
{
  if (m_count < 2)
    return;
  std::uint32_t kept = 0;
  ZxHLRSegment* merged = new ZxHLRSegment[m_count];
  std::uint32_t i = 0;
  while (i < m_count)
  {
    std::uint32_t j = i + 1;
    while (j < m_count && m_segments[j].visibility == m_segments[i].visibility)
      ++j;
    ZxHLRSegment run = m_segments[i];
    // The run reaches to the start of the next one, leaving no gap: 0-1 hidden, 1-3 hidden, 3-4
    // visible becomes 0-3 hidden, 3-4 visible.
    run.end = j < m_count ? m_segments[j].start : m_segments[m_count - 1].end;
    merged[kept++] = run;
    i = j;
  }
  if (kept < m_count)
  {
    for (std::uint32_t k = 0; k < kept; ++k)
      m_segments[k] = merged[k];
    m_count = kept;
  }
  delete[] merged;
}

// Elements ---------------------------------------------------------------------------------------

ZxHLRElement::ZxHLRElement() : m_identifier(g_nextIdentifier++) {}
ZxHLRElement::~ZxHLRElement() = default;

// Reads the number the next element will get without using it up.
std::uint32_t ZxHLRElement::PeekNextIdentifier()
{
  return g_nextIdentifier;
}

int ZxHLRElement::SplitAtSilhouette(ZxHLRMap*, ZxHLRElement*& out)
{
  // The default is success with no second part, whereas the other defaults below answer -1 for an
  // operation the element does not support.
  out = nullptr;
  return 0;
}

int ZxHLRElement::ComputePseudo2D(ZxHLRMap*)
{
  return -1;
}

int ZxHLRElement::SplitWith(ZxHLRElement*)
{
  return -1;
}

int ZxHLRElement::Classify(ZxHLRMap*, ZxMapPtrToPtr&)
{
  return -1;
}

// Curves -----------------------------------------------------------------------------------------

ZxHLRCurve::~ZxHLRCurve()
{
  delete m_segments;
}

int ZxHLRCurve::GetPointIndex(int i)
{
  // The value is an offset into the float coordinates, not a point number.
  return m_points[i];
}

std::uint32_t ZxHLRCurve::GetPointCount()
{
  return m_points.GetCount();
}

int ZxHLRCurve::CreateSegmentList()
{
  const std::uint32_t n = m_projected.GetCount();
  if (n < 2)
    return -1;
  if (m_segments == nullptr)
    m_segments = new ZxHLRSegmentList();
  m_segments->RemoveAll();
  ZxHLRSegment whole;
  whole.start = 0.0;
  // Each point has its position as its parameter, so five points span 0 to 4. An existing list is
  // reused and loses its decisions.
  whole.end = double(n - 1);
  whole.visibility = ZxHLRUndecided;
  m_segments->Add(whole);
  m_segments->SetAllClassified(false);
  return 0;
}

int ZxHLRCurve::ComputePseudo2D(const ZxAnyTessData* tessellation, const ZxMatrix* matrix, const ZxHLRView& view)
{
  const std::uint32_t n = GetPointCount();
  if (n < 2)
    return -1;
  // Projection happens once; later calls return without looking at the view or matrix they are
  // given.
  if (IsProjected())
    return 0;
  if (tessellation == nullptr)
    return -1;
  const float* coordinates = tessellation->GetCoordinates();
  const std::uint32_t floats = tessellation->GetCoordinateCount();
  // Results gather in locals, so a bad offset or a failed transform leaves the curve as it was.
  ZxTStructArray<ZxgVector3d> projected;
  projected.SetCapacity(n);
  ZxgBoundingBox box;
  for (std::uint32_t i = 0; i < n; ++i)
  {
    const int offset = GetPointIndex(int(i));
    if (offset < 0 || std::uint32_t(offset) > floats || floats - std::uint32_t(offset) < 3)
      return -1;
    const float* p = coordinates + offset;
    double q[3] = {p[0], p[1], p[2]};
    if (matrix != nullptr)
      TransformPoint(matrix, q, q, true);
    ZxgVector3d v;
    if (view.TransformPoint(q, v.AsArray()) != 0)
      return -1;
    projected.Add(v);
    box.AddPoint(v, true);
  }
  m_projected = projected;
  m_box = box;
  // CreateSegmentList counts the projected points, so it must follow their assignment. A list that
  // already exists keeps its segments.
  if (m_segments == nullptr && CreateSegmentList() != 0)
    return -1;
  m_flags |= 1u;
  return 0;
}

int ZxHLRCurve::PointAtParameter(double t, ZxgVector3d& point) const
{
  const std::uint32_t count = m_projected.GetCount();
  if (!IsProjected() || count == 0)
    return -1;
  if (count == 1)
  {
    point = m_projected[0];
    return 0;
  }
  const double n = double(count - 1);
  // The negated test also sends a NaN to 0, which would otherwise reach the conversion to int.
  if (!(t > 0.0))
    t = 0.0;
  if (t > n)
    t = n;
  int i = int(std::floor(t));
  // The last point has no interval after it, so it is taken as the end of the one before. With
  // five points, t = 4 gives i = 3 and f = 1.
  if (double(i) >= n)
    i = int(count) - 2;
  const double f = t - double(i);
  const ZxgVector3d& a = m_projected[i];
  const ZxgVector3d& b = m_projected[i + 1];
  point = ZxgVector3d((1.0 - f) * a.x + f * b.x, (1.0 - f) * a.y + f * b.y, (1.0 - f) * a.z + f * b.z);
  return 0;
}

void ZxHLRCurve::GetSubPolyLine(double t0, double t1, ZxTStructArray<ZxgVector3d>& out) const
{
  out.SetSize(0);
  out.SetCapacity(m_projected.GetCount());
  ZxgVector3d p;
  if (PointAtParameter(t0, p) != 0)
    return;
  out.Add(p);
  // Only points strictly between the ends are added here, so none is doubled: 0.5 to 3 gives
  // parameters 0.5, 1, 2, 3.
  for (double k = std::floor(t0 + 1.0); k < t1; k += 1.0)
  {
    PointAtParameter(k, p);
    out.Add(p);
  }
  PointAtParameter(t1, p);
  out.Add(p);
}

// Edges ------------------------------------------------------------------------------------------

ZxHLREdge::~ZxHLREdge() = default;

int ZxHLREdge::GetTag() const
{
  if (m_firstFace != nullptr)
    return m_firstFace->GetTag();
  if (m_secondFace != nullptr)
    return m_secondFace->GetTag();
  return 0;
}

// Answers true when the last face has left and the edge has deleted itself; the caller must not
// touch it afterwards.
bool ZxHLREdge::RemoveFace(ZxHLRFace* face)
{
  if (face == nullptr)
    return false;
  if (face == m_firstFace)
  {
    if (m_secondFace == nullptr)
    {
      delete this;
      return true;
    }
    // The remaining face moves up to first place, which matters because ZxHLRFace::Classify
    // handles an edge through its first face.
    m_firstFace = m_secondFace;
    m_secondFace = nullptr;
    return false;
  }
  if (face == m_secondFace)
    m_secondFace = nullptr;
  return false;
}

// Detaches like RemoveFace but does not delete the edge, even when no face is left.
void ZxHLREdge::ForgetFace(const ZxHLRFace* face)
{
  if (face == nullptr)
    return;
  if (m_firstFace == face)
  {
    m_firstFace = m_secondFace;
    m_secondFace = nullptr;
  }
  else if (m_secondFace == face)
  {
    m_secondFace = nullptr;
  }
}

int ZxHLREdge::CreateFromChain(const ZxHLRChain& chain, ZxHLREdge*& out)
{
  out = nullptr;
  if (chain.indices.GetCount() < 2)
    return -1;
  // The new edge has no face yet and belongs to the caller.
  auto* edge = new ZxHLREdge(nullptr);
  edge->m_points = chain.indices;
  out = edge;
  return 0;
}

ZxHLREdgeNI::~ZxHLREdgeNI() = default;

int ZxHLREdgeNI::ResolvePointIndices()
{
  // Either face can supply the tessellation the wire points are read from.
  ZxHLRFace* face = GetFirstFace() != nullptr ? GetFirstFace() : GetSecondFace();
  if (face == nullptr)
    return -1;
  const ZxAnyTessData* tessellation = face->GetSourceTess();
  if (tessellation == nullptr)
    return -1;
  std::uint32_t available = 0;
  const std::uint32_t* wire = tessellation->GetWirePoints(available);
  // Comparing with the remainder avoids overflow in start plus count. With 10 available and start
  // 8, a count of 3 exceeds the remaining 2 and is refused.
  if (m_start > available || m_count > available - m_start)
    return -1;
  m_points.SetSize(0);
  m_points.SetCapacity(m_count);
  for (std::uint32_t k = 0; k < m_count; ++k)
    m_points.Add(int(wire[m_start + k]));
  m_niFlags |= 1u;
  return 0;
}

ZxTArray<int>* ZxHLREdgeNI::GetPoints()
{
  // Points are fetched on first use, so the edge needs a face with a tessellation by then. If that
  // fails, the array is handed out as it stands.
  if (!IsResolved())
    ResolvePointIndices();
  return &m_points;
}

int ZxHLREdgeNI::GetPointIndex(int i)
{
  return (*GetPoints())[i];
}

std::uint32_t ZxHLREdgeNI::GetPointCount()
{
  // A failed lookup counts as no points, which makes ComputePseudo2D answer -1.
  if (!IsResolved() && ResolvePointIndices() != 0)
    return 0;
  return m_points.GetCount();
}

// Free curves ------------------------------------------------------------------------------------

ZxHLRFreeCurve::ZxHLRFreeCurve(const ZxStoredWTessData* tessellation, bool owns, const ZxMatrix* matrix, int tag)
  : m_tessellation(tessellation), m_matrix(matrix != nullptr ? new ZxMatrix(*matrix) : nullptr), m_tag(tag),
    m_owns(owns)
{
  // The holder is filled only for an owned tessellation; otherwise the caller must keep it alive
  // as long as the curve. The matrix is copied in both cases.
  if (m_owns)
    m_held = const_cast<ZxStoredWTessData*>(m_tessellation);
}

ZxHLRFreeCurve::~ZxHLRFreeCurve()
{
  delete m_matrix;
  m_held.Release();
}

int ZxHLRFreeCurve::GetPointIndex(int i)
{
  if (i < 0 || std::uint32_t(i) >= GetPointCount())
    throw ZxStrongAssertFailed();
  // Points lie one after another as x, y, z, so point 4 starts at float 12.
  return 3 * i;
}

std::uint32_t ZxHLRFreeCurve::GetPointCount()
{
  // An incomplete triple at the end is dropped: 10 floats make 3 points.
  return m_tessellation != nullptr ? m_tessellation->GetCoordinateCount() / 3 : 0;
}

// Faces ------------------------------------------------------------------------------------------

ZxHLRFace::~ZxHLRFace()
{
  for (std::uint32_t i = 0; i < m_boundary.GetCount(); ++i)
  {
    ZxHLREdge* edge = m_boundary[int(i)];
    // The slot is cleared first because RemoveFace may delete the edge. A boundary edge lives
    // until its last face leaves.
    m_boundary[int(i)] = nullptr;
    if (edge != nullptr)
      edge->RemoveFace(this);
  }
  for (std::uint32_t i = 0; i < m_silhouette.GetCount(); ++i)
  {
    ZxHLREdge* edge = m_silhouette[int(i)];
    m_silhouette[int(i)] = nullptr;
    if (edge == nullptr)
      continue;
    // Silhouette edges are deleted by the face that owns them, even while another face still
    // refers to them; a face that does not own them just withdraws.
    if (m_ownsSilhouette)
    {
      // The other part stops listing it before it goes.
      ZxHLRFace* other = edge->GetFirstFace() == this ? edge->GetSecondFace() : edge->GetFirstFace();
      if (other != nullptr && other != this)
        other->ForgetSilhouetteEdge(edge);
      delete edge;
    }
    else
    {
      edge->ForgetFace(this);
    }
  }
}

void ZxHLRFace::ForgetSilhouetteEdge(const ZxHLREdge* edge)
{
  for (std::uint32_t i = 0; i < m_silhouette.GetCount(); ++i)
    if (m_silhouette[int(i)] == edge)
      m_silhouette[int(i)] = nullptr;
}

bool ZxHLRFace::IsSolidSource() const
{
  return m_source != nullptr && m_source->solid;
}

int ZxHLRFace::GetTag() const
{
  // A face without a source has tag 0, and the lookups below likewise answer null.
  return m_source != nullptr ? m_source->GetTag(m_faceIndex) : 0;
}

ZxHLRMap* ZxHLRFace::GetMap() const
{
  return m_source != nullptr ? m_source->map : nullptr;
}

const ZxAnyTessData* ZxHLRFace::GetSourceTess() const
{
  return m_source != nullptr ? m_source->tessellation.Get() : nullptr;
}

const ZxMatrix* ZxHLRFace::GetSourceMatrix() const
{
  return m_source != nullptr ? m_source->matrix : nullptr;
}

void ZxHLRFace::GetAllEdges(ZxTArray<ZxHLREdge*>& out) const
{
  out.SetSize(0);
  out.SetCapacity(m_boundary.GetCount() + m_silhouette.GetCount());
  // Boundary edges come first, then silhouette edges. Emptied slots are copied too, so callers
  // must check for null.
  for (ZxHLREdge* edge : m_boundary)
    out.Add(edge);
  for (ZxHLREdge* edge : m_silhouette)
    out.Add(edge);
}
