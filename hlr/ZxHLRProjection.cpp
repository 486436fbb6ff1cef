// The second and third phases of the map: elements into view space (curves with their projected
// points and one undecided segment, faces with their view-space box and quadrant lists), then
// curves cut where they cross other faces' edges in the drawing plane.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "hlr/ZxHLRMap.h"

namespace
{
// The view-space point of a triangle corner; false when it cannot be taken.
bool ViewPoint(const ZxAnyTessData* tessellation, int offset, const ZxMatrix* matrix, const ZxHLRView& view,
               ZxgVector3d& out)
{
  // The offset counts single floats, not points. It is compared with count before the subtraction,
  // which would wrap around in unsigned arithmetic. With 9 floats, offset 6 passes (9 - 6 = 3) and
  // offset 7 fails.
  const std::uint32_t count = tessellation->GetCoordinateCount();
  if (offset < 0 || std::uint32_t(offset) > count || count - std::uint32_t(offset) < 3)
    return false;
  // The coordinates must not be null here; ComputeTrianglesBox tests them before its first call,
  // and BuildQuadrantLists runs after it.
  const float* f = tessellation->GetCoordinates() + offset;
  double q[3] = {f[0], f[1], f[2]};
  if (matrix != nullptr)
    TransformPoint(matrix, q, q, true);
  // Also false for a point at or behind the eye in perspective.
  return view.TransformPoint(q, out.AsArray()) == 0;
}

} // namespace

int CompareBoxes2D(const ZxgBoundingBox& a, const ZxgBoundingBox& b)
{
  // Boxes that only touch count as overlapping: a.max.x = 2 with b.min.x = 2 passes this test.
  // Depth is left out because curves can cross in the drawing at any distance from each other.
  if (a.max.x < b.min.x || b.max.x < a.min.x || a.max.y < b.min.y || b.max.y < a.min.y)
    return 0;
  return 1;
}

int ZxHLRFreeCurve::ComputePseudo2D(ZxHLRMap* map)
{
  if (m_tessellation == nullptr || map == nullptr)
    return -1;
  // A free curve brings its own tessellation and placement, whereas an edge gets those of its
  // face's source.
  return ZxHLRCurve::ComputePseudo2D(m_tessellation, m_matrix, map->GetView());
}

int ZxHLRFace::ComputeTrianglesBox(const ZxAnyTessData* tessellation, const ZxTStructArray<ZxHLRTriangle>& triangles,
                                   const ZxMatrix* matrix, const ZxHLRView& view, ZxgBoundingBox& box) const
{
  // A face without triangles keeps this empty box and still answers 0, while a single corner that
  // cannot be taken fails the whole box.
  box.SetEmpty();
  if (tessellation == nullptr || tessellation->GetCoordinates() == nullptr)
    return -1;
  for (const ZxHLRTriangle& t : triangles)
    for (int k = 2; k >= 0; --k)
    {
      ZxgVector3d p;
      if (!ViewPoint(tessellation, t.p[k], matrix, view, p))
        return -1;
      box.AddPoint(p, true);
    }
  return 0;
}

// Sorts the triangles by the quarters of the face's box in the drawing plane, so that a search at
// one point can be limited to one list. m_box must be computed before. Bit 4 of the flags means
// this step is done, bit 8 that the triangles now live in m_quadrants. The lists run
// counterclockwise from the top right.
int ZxHLRFace::BuildQuadrantLists(const ZxHLRView& view)
{
  if ((m_flags & 4u) != 0)
    return 0;
  const std::uint32_t m = m_triangles.GetCount();
  if (m < 20)
  {
    // A small face keeps its single list, but is marked as done all the same.
    m_flags |= 4u;
    return 0;
  }
  const ZxAnyTessData* tessellation = GetSourceTess();
  if (tessellation == nullptr)
    return -1;
  const double cx = 0.5 * (m_box.min.x + m_box.max.x), cy = 0.5 * (m_box.min.y + m_box.max.y);
  ZxTStructArray<ZxHLRTriangle> lists[4];
  for (const ZxHLRTriangle& t : m_triangles)
  {
    // The box starts inverted, so the first corner sets all four bounds.
    double lo[2] = {HUGE_VAL, HUGE_VAL}, hi[2] = {-HUGE_VAL, -HUGE_VAL};
    for (int k = 0; k < 3; ++k)
    {
      ZxgVector3d p;
      if (!ViewPoint(tessellation, t.p[k], GetSourceMatrix(), view, p))
        return -1;
      lo[0] = std::fmin(lo[0], p.x);
      lo[1] = std::fmin(lo[1], p.y);
      hi[0] = std::fmax(hi[0], p.x);
      hi[1] = std::fmax(hi[1], p.y);
    }
    // Every quadrant the triangle's closed 2D box touches: a point on a centre line finds every
    // triangle that reaches that line in the list of its quadrant.
    const bool right = hi[0] >= cx, left = lo[0] <= cx, top = hi[1] >= cy, bottom = lo[1] <= cy;
    // The four tests are independent: a triangle whose box contains the centre is copied into all
    // four lists.
    if (right && top)
      lists[0].Add(t);
    if (left && top)
      lists[1].Add(t);
    if (left && bottom)
      lists[2].Add(t);
    if (right && bottom)
      lists[3].Add(t);
  }
  // Summed in 64 bits, because four 32-bit counts could overflow.
  const std::uint64_t total =
      std::uint64_t(lists[0].GetCount()) + lists[1].GetCount() + lists[2].GetCount() + lists[3].GetCount();
  // The split is used only if a triangle is copied at most twice on average. With 20 triangles a
  // total of 40 is accepted, and 41 keeps the single list.
  if (total < 2ull * m + 1)
  {
    for (int q = 0; q < 4; ++q)
      m_quadrants[q] = std::move(lists[q]);
    m_flags |= 8u;
    // From here on m_triangles is empty, so code that needs the triangles has to test bit 8 and
    // read the quadrant lists.
    m_triangles.RemoveAll();
  }
  m_flags |= 4u;
  return 0;
}

int ZxHLRFace::ComputePseudo2D(ZxHLRMap* map)
{
  if (map == nullptr)
    return -1;
  const ZxAnyTessData* tessellation = GetSourceTess();
  const ZxMatrix* matrix = GetSourceMatrix();
  const ZxHLRView& view = map->GetView();
  for (ZxTArray<ZxHLREdge*>* edges : {&m_boundary, &m_silhouette})
    for (ZxHLREdge* edge : *edges)
    {
      // An edge that is already projected, for instance through another face that lists it, is
      // left as it is.
      if (edge == nullptr || edge->IsProjected())
        continue;
      const int status = edge->ZxHLRCurve::ComputePseudo2D(tessellation, matrix, view);
      if (status != 0)
        return status;
    }
  // Must precede BuildQuadrantLists, which takes the centre lines from m_box.
  const int status = ComputeTrianglesBox(tessellation, m_triangles, matrix, view, m_box);
  if (status != 0)
    return status;
  return BuildQuadrantLists(view);
}

// Splitting --------------------------------------------------------------------------------------

int ZxHLRCurve::CompareParameters(const void* a, const void* b)
{
  // Has the form of a qsort comparison, with both pointers addressing doubles.
  return CompareHLRParameters(*static_cast<const double*>(a), *static_cast<const double*>(b));
}

int ZxHLRCurve::AddUniqueParameter(ZxTArray<double>& parameters, double t)
{
  // The same cut often arrives twice: the end of segment 2 (2 + 1.0) and the start of segment 3 (3
  // + 0.0) are both parameter 3. The second one is refused with -1.
  for (const double p : parameters)
    if (CompareHLRParameters(p, t) == 0)
      return -1;
  return int(parameters.Add(t));
}

int ZxHLRCurve::LineParameter2D(const ZxgVector3d& origin, const ZxgVector3d& direction, const ZxgVector3d& point,
                                double& t)
{
  // The point is projected at a right angle onto the line, and t is not limited to 0..1. Origin
  // (0, 0), direction (4, 0) and point (1, 3) give 4 / 16 = 0.25. A direction shorter than 1e-12
  // is refused, as the division would be meaningless.
  const double l2 = direction.x * direction.x + direction.y * direction.y;
  if (l2 < 1e-24)
    return -1;
  t = ((point.x - origin.x) * direction.x + (point.y - origin.y) * direction.y) / l2;
  return 0;
}

// Intersects p0 + s d0 with p1 + t d1, both for 0..1. kind is the number of values put in s: none,
// one crossing or touch, or the two ends of a collinear overlap. The values belong to the first
// segment only, so the caller derives those of the second.
int IntersectSegments2D(const ZxgVector3d& p0, const ZxgVector3d& d0, const ZxgVector3d& p1, const ZxgVector3d& d1,
                        int& kind, double s[2])
{
  const double ex = p1.x - p0.x, ey = p1.y - p0.y;
  const double l0 = d0.x * d0.x + d0.y * d0.y, l1 = d1.x * d1.x + d1.y * d1.y;
  const double kross = d0.x * d1.y - d0.y * d1.x;
  kind = 0;
  // kross squared is l0 l1 times the squared sine of the angle, so the segments count as crossing
  // when the sine exceeds 1e-6, whatever their lengths.
  if (kross * kross > 1e-12 * l0 * l1)
  {
    // For p0 = (0, 0), d0 = (4, 0), p1 = (1, -1), d1 = (0, 2), kross is 8, si = 2 / 8 = 0.25 and
    // ti = 4 / 8 = 0.5, so s[0] becomes 0.25.
    const double si = (ex * d1.y - ey * d1.x) / kross;
    const double ti = (ex * d0.y - ey * d0.x) / kross;
    if (si >= 0.0 && si <= 1.0 && ti >= 0.0 && ti <= 1.0)
    {
      kind = 1;
      s[0] = si;
    }
    return kind;
  }
  // Parallel segments: the same sine test on the offset from p0 to p1 tells whether they lie on
  // one line. Equal start points give 0 > 0, which is false, and so pass as collinear.
  const double side = ex * d0.y - ey * d0.x;
  if (side * side > 1e-12 * l0 * (ex * ex + ey * ey))
    return kind;
  // a and b place the ends of the second segment along d0, scaled so that the first segment runs
  // from 0 to l0. With d0 = (4, 0), p1 = (3, 0), d1 = (4, 0) they are 12 and 28 against l0 = 16,
  // and the overlap is s = 0.75 to 1.
  const double a = d0.x * ex + d0.y * ey;
  const double b = a + d0.x * d1.x + d0.y * d1.y;
  const double smin = std::fmin(a, b), smax = std::fmax(a, b);
  if (smax < 0.0 || smin > l0)
    return kind;
  // Segments that meet only at an end give one parameter, not two equal ones.
  if (smax == 0.0)
  {
    kind = 1;
    s[0] = 0.0;
  }
  else if (smin == l0)
  {
    kind = 1;
    s[0] = 1.0;
  }
  else
  {
    kind = 2;
    s[0] = std::fmax(smin, 0.0) / l0;
    s[1] = std::fmin(smax, l0) / l0;
  }
  return kind;
}

// Collects the parameters at which two projected curves cross in the drawing. A parameter is the
// segment index plus the fraction along it, so 2.25 lies a quarter along segment 2. Nothing is cut
// here; the callers do that with the collected lists.
int ZxHLRCurve::IntersectCurves2D(ZxHLRCurve* a, ZxTArray<double>& parametersA, ZxHLRCurve* b,
                                  ZxTArray<double>& parametersB)
{
  if (a == nullptr || b == nullptr)
    return -1;
  const ZxTStructArray<ZxgVector3d>& P = a->m_projected;
  const ZxTStructArray<ZxgVector3d>& Q = b->m_projected;
  if (P.GetCount() == 0 || Q.GetCount() == 0)
    return -1;
  if (CompareBoxes2D(a->m_box, b->m_box) == 0)
    return 0;
  for (std::uint32_t i = 0; i + 1 < P.GetCount(); ++i)
  {
    const ZxgVector3d& p0 = P[int(i)];
    const ZxgVector3d& p1 = P[int(i + 1)];
    const ZxgVector3d dA(p1.x - p0.x, p1.y - p0.y, 0.0);
    // Skips segments that shrink to a point in the drawing, such as one along the line of sight.
    // The negated comparison also skips NaN coordinates.
    if (!(dA.x * dA.x + dA.y * dA.y > 1e-24))
      continue;
    // Widened by 1e-12 so that rounding does not lose segments that just touch.
    const double xlo = std::fmin(p0.x, p1.x) - 1e-12, xhi = std::fmax(p0.x, p1.x) + 1e-12;
    const double ylo = std::fmin(p0.y, p1.y) - 1e-12, yhi = std::fmax(p0.y, p1.y) + 1e-12;
    for (std::uint32_t j = 0; j + 1 < Q.GetCount(); ++j)
    {
      const ZxgVector3d& q0 = Q[int(j)];
      const ZxgVector3d& q1 = Q[int(j + 1)];
      if (std::fmax(q0.x, q1.x) < xlo || std::fmin(q0.x, q1.x) > xhi || std::fmax(q0.y, q1.y) < ylo ||
          std::fmin(q0.y, q1.y) > yhi)
        continue;
      const ZxgVector3d dB(q1.x - q0.x, q1.y - q0.y, 0.0);
      if (!(dB.x * dB.x + dB.y * dB.y > 1e-24))
        continue;
      int kind = 0;
      double s[2] = {0.0, 0.0};
      if (IntersectSegments2D(p0, dA, q0, dB, kind, s) == 0)
        continue;
      for (int end = 0; end < kind; ++end)
      {
        const ZxgVector3d x(p0.x + s[end] * dA.x, p0.y + s[end] * dA.y, 0.0);
        double t = 0.0;
        if (LineParameter2D(q0, dB, x, t) != 0)
          continue;
        // Depth of b minus depth of a at the crossing. A greater z is nearer, so a positive value
        // means b passes in front and a gets the cut. Only the farther curve can change visibility
        // there; at equal depth both are cut.
        const double dz = (q0.z + t * (q1.z - q0.z)) - (p0.z + s[end] * (p1.z - p0.z));
        const bool level = std::fabs(dz) < 1e-12;
        if (level || dz > 0.0)
          AddUniqueParameter(parametersA, double(i) + s[end]);
        if (level || dz < 0.0)
          AddUniqueParameter(parametersB, double(j) + t);
      }
    }
  }
  return 0;
}

int ZxHLRFace::SplitWith(ZxHLRElement* other)
{
  if (other == nullptr)
    return 0;
  if (other->IsKindOf(101))
    return SplitWithFace(static_cast<ZxHLRFace*>(other));
  if (other->IsKindOf(106))
    return SplitFreeCurve(static_cast<ZxHLRFreeCurve*>(other));
  return 0;
}

int ZxHLRFreeCurve::SplitWith(ZxHLRElement* other)
{
  // The pair is handed to the face with the roles swapped, so the order of the two elements does
  // not matter. Two free curves do not cut each other.
  if (other != nullptr && other->IsKindOf(101))
    return other->SplitWith(this);
  return 0;
}

int ZxHLRFace::SplitWithFace(ZxHLRFace* other)
{
  if (other == nullptr)
    return -1;
  if (CompareBoxes2D(m_box, other->m_box) == 0)
    return 0;
  ZxTArray<ZxHLREdge*> mine, theirs;
  GetAllEdges(mine);
  other->GetAllEdges(theirs);
  // One list per edge. Cuts are gathered over all edge pairs before any edge is split, so the
  // polylines do not change while they are being intersected.
  ZxSArray<ZxTArray<double>> myParameters, theirParameters;
  myParameters.SetSize(mine.GetCount());
  theirParameters.SetSize(theirs.GetCount());
  for (std::uint32_t i = 0; i < mine.GetCount(); ++i)
    for (std::uint32_t j = 0; j < theirs.GetCount(); ++j)
    {
      ZxHLREdge* a = mine[int(i)];
      ZxHLREdge* b = theirs[int(j)];
      // An edge shared by both faces is not intersected with itself.
      if (a == nullptr || b == nullptr || a == b)
        continue;
      const int status = ZxHLRCurve::IntersectCurves2D(a, myParameters[int(i)], b, theirParameters[int(j)]);
      if (status != 0)
        return status;
    }
  for (std::uint32_t i = 0; i < mine.GetCount(); ++i)
    if (mine[int(i)] != nullptr && myParameters[int(i)].GetCount() > 0)
    {
      const int status =
          mine[int(i)]->SplitAtParameters(myParameters[int(i)], GetSourceTess(), GetSourceMatrix(), other);
      if (status != 0)
        return status;
    }
  for (std::uint32_t j = 0; j < theirs.GetCount(); ++j)
    if (theirs[int(j)] != nullptr && theirParameters[int(j)].GetCount() > 0)
    {
      // The mirrored call: the edges of the other face go with that face's tessellation and
      // placement, and this face is the one they are split against.
      const int status = theirs[int(j)]->SplitAtParameters(theirParameters[int(j)], other->GetSourceTess(),
                                                           other->GetSourceMatrix(), this);
      if (status != 0)
        return status;
    }
  return 0;
}

int ZxHLRFace::SplitFreeCurve(ZxHLRFreeCurve* curve)
{
  if (curve == nullptr)
    return -1;
  ZxTArray<ZxHLREdge*> edges;
  GetAllEdges(edges);
  ZxTArray<double> parameters;
  for (ZxHLREdge* edge : edges)
  {
    if (edge == nullptr)
      continue;
    // Takes the parameters that fall on the face's edge and is then discarded: the face cuts the
    // free curve, not the reverse.
    ZxTArray<double> dropped;
    if (ZxHLRCurve::IntersectCurves2D(edge, dropped, curve, parameters) != 0)
      return 0;
  }
  if (parameters.GetCount() > 0)
    curve->SplitAtParameters(parameters, curve->GetTessellation(), curve->GetMatrix(), this);
  return 0;
}

int ZxHLRMap::SplitElements()
{
  const std::uint32_t count = m_elements.GetCount();
  if (count < 2)
    return 0;
  // Candidate pairs by a sweep over the x ranges of the elements' boxes; an element without a
  // valid box is paired with every other. The pairs then run in the order of the full double
  // loop (i < j), so the result is that of trying every pair.
  struct Span
  {
    double lo, hi;
    std::uint32_t index;
  };
  std::vector<Span> spans;
  std::vector<std::uint32_t> unbounded;
  // The box of a face here also holds the boxes of its edges (the curves it splits with).
  std::vector<ZxgBoundingBox> boxes(count);
  for (std::uint32_t i = 0; i < count; ++i)
  {
    ZxHLRElement* element = m_elements[int(i)];
    if (element == nullptr)
      continue;
    const ZxgBoundingBox* box = element->GetBox();
    if (box == nullptr || !box->IsValid())
    {
      unbounded.push_back(i);
      continue;
    }
    // A copy, so that adding the edge boxes below leaves the element's own box unchanged.
    boxes[i] = *box;
    if (element->IsKindOf(101))
    {
      ZxTArray<ZxHLREdge*> edges;
      static_cast<ZxHLRFace*>(element)->GetAllEdges(edges);
      for (ZxHLREdge* edge : edges)
        if (edge != nullptr)
          boxes[i].AddBox(*edge->GetBox());
    }
    spans.push_back({boxes[i].min.x, boxes[i].max.x, i});
  }
  // Sorting by the lower x end lets the inner loop stop at the first span that starts beyond the
  // current one. Of [0, 5], [2, 3] and [6, 8], the first meets the second and stops at the third,
  // since 6 > 5.
  std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.lo < b.lo; });
  std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
  for (std::size_t a = 0; a < spans.size(); ++a)
    for (std::size_t b = a + 1; b < spans.size() && spans[b].lo <= spans[a].hi; ++b)
    {
      const ZxgBoundingBox* p = &boxes[spans[a].index];
      const ZxgBoundingBox* q = &boxes[spans[b].index];
      // This one skips instead of stopping, because the spans are not ordered by y.
      if (p->max.y < q->min.y || q->max.y < p->min.y)
        continue;
      pairs.emplace_back(std::min(spans[a].index, spans[b].index), std::max(spans[a].index, spans[b].index));
    }
  // Two unbounded elements find each other twice: 2 and 5 both produce (2, 5). The duplicate is
  // removed below.
  for (const std::uint32_t u : unbounded)
    for (std::uint32_t i = 0; i < count; ++i)
      if (i != u && m_elements[int(i)] != nullptr)
        pairs.emplace_back(std::min(u, i), std::max(u, i));
  // Pairs sort by first and then second index, which restores the order of the double loop and
  // puts equal pairs side by side, as unique requires.
  std::sort(pairs.begin(), pairs.end());
  pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
  for (const auto& [i, j] : pairs)
  {
    // Neither entry is null, since null elements were left out of both the spans and the unbounded
    // pairs.
    const int status = m_elements[int(i)]->SplitWith(m_elements[int(j)]);
    if (status != 0)
      return status;
  }
  return 0;
}
