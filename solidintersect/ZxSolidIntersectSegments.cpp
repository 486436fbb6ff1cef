// Intersection segments of two solids, and the boolean step that cuts, re-triangulates and
// classifies them.
#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include <zx/geom/ZxgMeasures.h>
#include <zx/geom/ZxgTriangleServices.h>

#include "foundation/ZxTriangleClassification.h"
#include "solidintersect/ZxAvelSolidIntersect.h"
#include "solidintersect/ZxSolidIntersectSupport.h"

using zx::detail::PoolPoint;

namespace
{
// Cuts two solids along their common curve and classifies the resulting triangles against each
// other. Intersect raises the tolerance to what single precision can resolve, then has
// ComputeIntersectSegment pair up the faces whose boxes meet. For each pair IntersectFacePair
// finds close triangles through a grid, and ComputeTriangleSegment gives their segments, which are
// stored with both faces. Only when all pairs are done are the faces re-triangulated, then both
// solids classified, and last the triangles on the surface resolved. A nonzero status from these
// later steps ends the run at once.
constexpr double kSinglePrecisionEpsilon = 1.1920928955078125e-07;

ZxgBoundingBox Widened(const ZxgBoundingBox& b, double w)
{
  ZxgBoundingBox r = b;
  // An invalid box stays invalid, so widening cannot turn an empty common part into one that
  // overlaps something.
  if (!r.IsValid())
    return r;
  for (int k = 0; k < 3; ++k)
  {
    r.min[k] -= w;
    r.max[k] += w;
  }
  return r;
}

bool Overlap(const ZxgBoundingBox& a, const ZxgBoundingBox& b)
{
  return a.IsValid() && b.IsValid() && !AreBoxesDisjoint(a, b);
}

// For disjoint boxes the result is a default box, which Intersect relies on being invalid to tell
// that the solids do not meet.
ZxgBoundingBox CommonOf(const ZxgBoundingBox& a, const ZxgBoundingBox& b)
{
  ZxgBoundingBox r;
  if (AreBoxesDisjoint(a, b))
    return r;
  for (int k = 0; k < 3; ++k)
  {
    r.min[k] = std::max(a.min[k], b.min[k]);
    r.max[k] = std::min(a.max[k], b.max[k]);
  }
  return r;
}

double Diagonal(const ZxgBoundingBox& b)
{
  return b.IsValid() ? (b.max - b.min).Length() : 0.0;
}

// A point on the boundary of a triangle. The parameter is the length walked from corner 0, so
// sorting by it gives the order around the triangle; edge i starts at corner i.
struct BoundaryRecord
{
  double parameter;
  int edge;
  ZxgVector3d point;
  bool vertex;
};

// The coplanar case: the pieces of each triangle's boundary that lie inside the other.
bool CoplanarSegments(const ZxgVector3d a[3], const ZxgVector3d b[3], const ZxgVector3d& nA, const ZxgVector3d& nB,
                      double tolerance, ZxTStructArray<ZxgVector3d>& points, int& count)
{
  double paramA[3] = {0, 0, 0}, paramB[3] = {0, 0, 0};
  for (int k = 1; k < 3; ++k)
  {
    // Running lengths at the corners: with sides 3, 4 and 5 they are 0, 3 and 7, and a crossing 1
    // along the second edge has parameter 4.
    paramA[k] = paramA[k - 1] + (a[k] - a[k - 1]).Length();
    paramB[k] = paramB[k - 1] + (b[k] - b[k - 1]).Length();
  }
  std::vector<BoundaryRecord> listA, listB;
  for (int i = 0; i < 3; ++i)
  {
    std::uint8_t code = 0;
    std::uint32_t index = 0;
    ClassifyPointOnTriangle(a[0].AsArray(), a[1].AsArray(), a[2].AsArray(), nA.AsArray(), b[i].AsArray(), tolerance,
                            &code, &index);
    if (code == ZxPointInsideTriangle || code == ZxPointOnTriangleEdge)
      listB.push_back({paramB[i], i, b[i], true});
  }
  for (int i = 0; i < 3; ++i)
  {
    std::uint8_t code = 0;
    std::uint32_t index = 0;
    ClassifyPointOnTriangle(b[0].AsArray(), b[1].AsArray(), b[2].AsArray(), nB.AsArray(), a[i].AsArray(), tolerance,
                            &code, &index);
    if (code == ZxPointInsideTriangle || code == ZxPointOnTriangleEdge)
      listA.push_back({paramA[i], i, a[i], true});
  }
  const double t2 = tolerance * tolerance;
  for (int i = 0; i < 3; ++i)
  {
    for (int j = 0; j < 3; ++j)
    {
      int n = 0;
      double pts[6];
      if (IntersectSegmentSegment(a[i].AsArray(), a[(i + 1) % 3].AsArray(), b[j].AsArray(), b[(j + 1) % 3].AsArray(),
                                  tolerance, n, pts) != 0 ||
          n != 1)
        continue;
      const ZxgVector3d p(pts);
      // A crossing within tolerance of a point in either list is that point found again, for
      // example a corner lying on the other's edge. Adding it would create segments of almost no
      // length.
      bool near = false;
      for (const BoundaryRecord& r : listA)
        near = near || (r.point - p).SquareLength() < t2;
      for (const BoundaryRecord& r : listB)
        near = near || (r.point - p).SquareLength() < t2;
      if (near)
        continue;
      // A crossing lies on both boundaries, so it enters both lists, each with the parameter of
      // its own triangle.
      listA.push_back({paramA[i] + (p - a[i]).Length(), i, p, false});
      listB.push_back({paramB[j] + (p - b[j]).Length(), j, p, false});
    }
  }
  // A single point on either boundary is a touch, not a shared piece, and gives no segment.
  if (listA.size() == 1 || listB.size() == 1)
    return false;
  for (std::vector<BoundaryRecord>* list : {&listA, &listB})
  {
    std::stable_sort(list->begin(), list->end(),
                     [](const BoundaryRecord& x, const BoundaryRecord& y) { return x.parameter < y.parameter; });
    const std::size_t n = list->size();
    // Two points bound one piece; going round again would add the same piece reversed. With more
    // points the last one is also paired with the first.
    const std::size_t pairs = n == 2 ? 1 : n;
    for (std::size_t k = 0; k < pairs && n >= 2; ++k)
    {
      const BoundaryRecord& r = (*list)[k];
      const std::size_t sk = (k + 1) % n;
      const BoundaryRecord& s = (*list)[sk];
      // Neighbours are joined only when the stretch between them runs along one edge: both on the
      // same edge, the second being the corner that ends it, or edge 2 closing at corner 0. Other
      // pairs would cut across the triangle instead of following its boundary.
      const bool sameEdge = r.edge == s.edge;
      const bool nextVertex = s.vertex && s.edge == r.edge + 1 && sk != 0;
      const bool wrap = r.edge == 2 && s.vertex && s.edge == 0 && sk == 0;
      if (sameEdge || nextVertex || wrap)
      {
        points.Add(r.point);
        points.Add(s.point);
        count += 2;
      }
    }
  }
  return count > 0;
}

// A uniform grid over triangle boxes: the cells each box meets.
class BoxGrid
{
public:
  void Build(const ZxgBoundingBox& domain, const std::vector<ZxgBoundingBox>& boxes)
  {
    m_domain = domain;
    const std::size_t n = boxes.size();
    const ZxgVector3d size = domain.max - domain.min;
    // The tiny lower bound keeps a flat domain from having zero volume.
    const double volume = std::max(size.x, 1e-300) * std::max(size.y, 1e-300) * std::max(size.z, 1e-300);
    double cell = std::cbrt(volume / double(std::max<std::size_t>(n, 1)));
    double mean = 0.0;
    for (const ZxgBoundingBox& b : boxes)
      mean += std::max({b.max.x - b.min.x, b.max.y - b.min.y, b.max.z - b.min.z});
    mean = n > 0 ? mean / double(n) : 0.0;
    // Cells are at least as large as the mean of the boxes' longest sides, so that an average box
    // spreads over few cells.
    cell = std::max(cell, mean);
    if (!(cell > 0.0) || !std::isfinite(cell))
      cell = std::max({size.x, size.y, size.z, 1e-300});
    for (int k = 0; k < 3; ++k)
    {
      // Between 1 and 256 cells per axis, then stretched to fill the domain exactly: size 10 with
      // cell 3 gives 4 cells of 2.5.
      m_count[k] = int(std::min(256.0, std::max(1.0, std::floor(size[k] / cell) + 1.0)));
      m_cell[k] = m_count[k] > 1 ? size[k] / m_count[k] : std::max(size[k], 1e-300);
    }
    m_cells.assign(std::size_t(m_count[0]) * std::size_t(m_count[1]) * std::size_t(m_count[2]), {});
    for (std::size_t i = 0; i < n; ++i)
    {
      int lo[3], hi[3];
      Range(boxes[i], lo, hi);
      for (int z = lo[2]; z <= hi[2]; ++z)
        for (int y = lo[1]; y <= hi[1]; ++y)
          for (int x = lo[0]; x <= hi[0]; ++x)
            m_cells[Index(x, y, z)].push_back(unsigned(i));
    }
  }
  // The box indices whose cells b meets, ascending, without duplicates.
  void Query(const ZxgBoundingBox& b, std::vector<unsigned>& stamp, unsigned mark, std::vector<unsigned>& out) const
  {
    out.clear();
    int lo[3], hi[3];
    Range(b, lo, hi);
    for (int z = lo[2]; z <= hi[2]; ++z)
      for (int y = lo[1]; y <= hi[1]; ++y)
        for (int x = lo[0]; x <= hi[0]; ++x)
        {
          for (const unsigned i : m_cells[Index(x, y, z)])
          {
            // A box lies in several cells but is reported once. Marking it with the number of the
            // query avoids clearing the stamps between queries, so each query needs a mark of its
            // own, different from the initial 0.
            if (stamp[i] != mark)
            {
              stamp[i] = mark;
              out.push_back(i);
            }
          }
        }
    // Sorted so that the order of segments follows the triangles and not the layout of the cells.
    std::sort(out.begin(), out.end());
  }

private:
  void Range(const ZxgBoundingBox& b, int lo[3], int hi[3]) const
  {
    for (int k = 0; k < 3; ++k)
    {
      const double l = std::floor((b.min[k] - m_domain.min[k]) / m_cell[k]);
      const double h = std::floor((b.max[k] - m_domain.min[k]) / m_cell[k]);
      // Boxes reaching outside the domain are clamped to the border cells, in Build and Query
      // alike, so overlapping boxes still share a cell. Clamping is done in doubles because a
      // large value would not fit an int.
      lo[k] = int(std::min(double(m_count[k] - 1), std::max(0.0, l)));
      hi[k] = int(std::min(double(m_count[k] - 1), std::max(0.0, h)));
    }
  }
  std::size_t Index(int x, int y, int z) const
  {
    return (std::size_t(z) * std::size_t(m_count[1]) + std::size_t(y)) * std::size_t(m_count[0]) + std::size_t(x);
  }

  ZxgBoundingBox m_domain;
  int m_count[3] = {1, 1, 1};
  double m_cell[3] = {1, 1, 1};
  std::vector<std::vector<unsigned>> m_cells;
};
} // namespace

// ---- Segment lists ----

bool ZxAvelSegmentList::Contains(const ZxgVector3d& p, const ZxgVector3d& q) const
{
  const std::uint32_t n = GetCount();
  const ZxgVector3d* d = GetData();
  for (std::uint32_t j = 0; j < n; ++j)
  {
    // The limit is squared: it means points closer than 1e-12.
    if ((p - d[j]).SquareLength() < 1e-24)
    {
      // Points 2k and 2k + 1 form a segment, so the partner of 4 is 5 and that of 5 is 4. Starting
      // from either end finds the segment in both directions.
      const std::uint32_t partner = (j % 2 == 0) ? j + 1 : j - 1;
      if (partner < n && (q - d[partner]).SquareLength() < 1e-24)
        return true;
    }
  }
  return false;
}

int ZxAvelSegmentList::AddSegment(const ZxgVector3d& p, const ZxgVector3d& q)
{
  const int index = int(Add(p));
  Add(q);
  return index;
}

// position is an index into candidateList, not a triangle number. The list is created with the
// first segment, because a null list tells RetriangulateFace that the triangle is uncut. A segment
// already present is skipped and still returns 0; 1 means a bad position or lists of different
// length.
int ZxAvelFaceRecord::AddSegment(int position, const ZxgVector3d& p, const ZxgVector3d& q)
{
  if (position < 0 || std::uint32_t(position) >= candidateList.GetCount() ||
      segmentLists.GetCount() != candidateList.GetCount())
    return 1;
  ZxAvelSegmentList*& list = segmentLists[position];
  if (list == nullptr)
    list = new ZxAvelSegmentList;
  if (!list->Contains(p, q))
    list->AddSegment(p, q);
  return 0;
}

// ---- Boxes ----

bool AreBoxesApart(const ZxgBoundingBox& a, const ZxgBoundingBox& b, double tolerance)
{
  for (int k = 0; k < 3; ++k)
  {
    // A gap exactly equal to the tolerance does not count as apart.
    if (a.min[k] - tolerance > b.max[k] || b.min[k] > a.max[k] + tolerance)
      return true;
  }
  return false;
}

int ComputeCommonBox(const ZxgBoundingBox& a, const ZxgBoundingBox& b, double tolerance, ZxgBoundingBox& out)
{
  if (AreBoxesApart(a, b, tolerance))
    return 20;
  for (int k = 0; k < 3; ++k)
  {
    double lo = std::max(a.min[k], b.min[k]);
    double hi = std::min(a.max[k], b.max[k]);
    // Boxes separated by no more than the tolerance give lo above hi, and the gap itself becomes
    // the common part: with one ending at 1.0 and the other starting at 1.005, it is 1.0 to 1.005.
    if (lo > hi)
      std::swap(lo, hi);
    out.min[k] = lo;
    out.max[k] = hi;
  }
  return 0;
}

// ---- Triangle pairs ----

bool ComputeTriangleSegment(const ZxPtr<ZxPoolOfPoints>& poolA, const ZxPtr<ZxPoolOfPoints>& poolB,
                            const ZxTriangle& ta, const ZxTriangle& tb, double tolerance,
                            ZxTStructArray<ZxgVector3d>& points, int& count)
{
  // points is reused by the caller from pair to pair, so the previous result is cleared before any
  // return.
  count = 0;
  points.SetSize(0);
  ZxgVector3d a[3], b[3];
  zx::detail::TrianglePoints(*poolA, ta, a);
  zx::detail::TrianglePoints(*poolB, tb, b);
  ZxgVector3d nA = (a[1] - a[0]).Cross(a[2] - a[0]);
  ZxgVector3d nB = (b[1] - b[0]).Cross(b[2] - b[0]);
  // A triangle without area has no plane: it meets nothing.
  if (nA.Normalize() != 0 || nB.Normalize() != 0)
    return false;
  bool coplanar = true;
  for (int i = 0; i < 3 && coplanar; ++i)
  {
    // Both directions are needed: a small triangle may lie close to the plane of a large one while
    // the large one's corners are far from the small one's plane.
    coplanar = DistancePointPlane(b[i].AsArray(), a[0].AsArray(), nA.AsArray()) <= tolerance &&
               DistancePointPlane(a[i].AsArray(), b[0].AsArray(), nB.AsArray()) <= tolerance;
  }
  if (coplanar)
    return CoplanarSegments(a, b, nA, nB, tolerance, points, count);
  // Nearly parallel planes that are not coplanar within the tolerance still cross: the general
  // intersection finds where.
  ZxgVector3d P, Q;
  if (!IntersectTriangles(a[0].AsArray(), a[1].AsArray(), a[2].AsArray(), b[0].AsArray(), b[1].AsArray(),
                          b[2].AsArray(), 1e-15, tolerance, P.AsArray(), Q.AsArray()))
    return false;
  points.Add(P);
  points.Add(Q);
  count = 2;
  if (!IsSamePoint(tolerance, P.AsArray(), Q.AsArray()))
    return true;
  // The segment is shorter than the tolerance. If its middle is at a corner of either triangle the
  // contact is dropped, as there is nothing to split there; otherwise it is reported and the
  // caller turns it into a point contact.
  const ZxgVector3d M = (P + Q) * 0.5;
  const double t2 = tolerance * tolerance;
  for (int i = 0; i < 3; ++i)
  {
    if ((a[i] - M).SquareLength() < t2 || (b[i] - M).SquareLength() < t2)
    {
      count = 0;
      points.SetSize(0);
      return false;
    }
  }
  return true;
}

int IntersectFacePair(ZxAvelFaceRecord& fa, ZxAvelFaceRecord& fb, double tolerance)
{
  ZxgBoundingBox common;
  if (ComputeCommonBox(fa.box, fb.box, tolerance, common) == 20)
    return 0;
  // The margin is a thousandth of the diagonal but at least the tolerance: diagonal 50 with
  // tolerance 0.01 gives 0.05.
  const double w = std::max(Diagonal(common) / 1000.0, tolerance);
  common = Widened(common, w);
  if (fa.candidateList.GetCount() == 0 || fb.candidateList.GetCount() == 0)
    return 0;
  const auto keep = [&](ZxAvelFaceRecord& f, std::vector<int>& positions, std::vector<ZxgBoundingBox>& boxes) {
    for (std::uint32_t k = 0; k < f.candidateList.GetCount(); ++k)
    {
      ZxgBoundingBox box;
      ZxTriangle::ComputeBox(f.triangles[int(f.candidateList[int(k)])], f.owner->GetPoints(), box, nullptr);
      box = Widened(box, tolerance);
      if (Overlap(box, common))
      {
        // The position in candidateList is kept, as AddSegment expects it; boxes runs parallel to
        // positions.
        positions.push_back(int(k));
        boxes.push_back(box);
      }
    }
  };
  std::vector<int> posA, posB;
  std::vector<ZxgBoundingBox> boxA, boxB;
  keep(fa, posA, boxA);
  keep(fb, posB, boxB);
  if (posA.empty() || posB.empty())
    return 0;
  BoxGrid grid;
  grid.Build(common, boxB);
  std::vector<unsigned> stamp(boxB.size(), 0u), near;
  ZxTStructArray<ZxgVector3d> points;
  const double t2 = tolerance * tolerance;
  for (std::size_t ia = 0; ia < posA.size(); ++ia)
  {
    // Stamps start at 0, hence the mark ia + 1.
    grid.Query(boxA[ia], stamp, unsigned(ia + 1), near);
    const ZxTriangle& ta = fa.triangles[int(fa.candidateList[posA[ia]])];
    for (const unsigned ib : near)
    {
      // Sharing a cell does not mean that the boxes meet, so they are compared before the costly
      // triangle test.
      if (!Overlap(boxA[ia], boxB[ib]))
        continue;
      const ZxTriangle& tb = fb.triangles[int(fb.candidateList[posB[ib]])];
      int count = 0;
      if (!ComputeTriangleSegment(fa.owner->GetPoints(), fb.owner->GetPoints(), ta, tb, tolerance, points, count))
        continue;
      for (int i = 0; i + 1 < count; i += 2)
      {
        const ZxgVector3d& p = points[i];
        const ZxgVector3d& q = points[i + 1];
        if ((p - q).SquareLength() < t2)
        {
          // A point contact inside an edge or a face (corner contacts are not reported): the
          // point splits the triangles, so that a neighbour cut at the same point across a shared
          // edge meets them at a common corner instead of inside an edge.
          const ZxgVector3d m = (p + q) * 0.5;
          fa.AddSegment(posA[ia], m, m);
          fb.AddSegment(posB[ib], m, m);
          continue;
        }
        // Both faces receive the same two points, so the two solids are cut at identical
        // coordinates before each is snapped on its own.
        fa.AddSegment(posA[ia], p, q);
        fb.AddSegment(posB[ib], p, q);
      }
    }
  }
  return 0;
}

int ZxAvelSolidIntersect::ComputeIntersectSegment(ZxAvelSolidIntersect* a, ZxAvelSolidIntersect* b, double tolerance)
{
  if (AreBoxesDisjoint(a->m_box, b->m_box))
    return 0;
  ZxgBoundingBox common = CommonOf(a->m_box, b->m_box);
  // Here the margin is at most the tolerance, while IntersectFacePair uses at least the tolerance
  // for its own box.
  const double m = std::min(tolerance, Diagonal(common) / 1000.0);
  common = Widened(common, m);
  int status = a->Initialise(common, tolerance);
  if (status != 0)
    return status;
  status = b->Initialise(common, tolerance);
  if (status != 0)
    return status;
  for (ZxAvelFaceRecord* fa : a->m_faceRecords)
  {
    if (fa == nullptr || !fa->IsActive())
      continue;
    const ZxgBoundingBox boxA = Widened(fa->box, m);
    for (ZxAvelFaceRecord* fb : b->m_faceRecords)
    {
      if (fb == nullptr || !fb->IsActive())
        continue;
      // A cheap test on whole faces, made before any triangle box is computed.
      if (Overlap(boxA, Widened(fb->box, m)))
        IntersectFacePair(*fa, *fb, tolerance);
    }
  }
  return 0;
}

int ZxAvelSolidIntersect::Intersect(ZxAvelSolidIntersect* a, ZxAvelSolidIntersect* b, double tolerance,
                                    bool& fullContact)
{
  if (a == nullptr || b == nullptr)
    return 1;
  const ZxgBoundingBox common = CommonOf(a->m_box, b->m_box);
  double largest = 1.0;
  if (common.IsValid())
  {
    largest = 0.0;
    for (int k = 0; k < 3; ++k)
      largest = std::max({largest, std::fabs(common.min[k]), std::fabs(common.max[k])});
  }
  // Coordinates are stored as floats, so a tolerance below their spacing could not tell points
  // apart. With a largest coordinate of 1000 the minimum is about 0.00012. Written with a
  // negation, the test also replaces a tolerance that is not a number.
  if (!(tolerance >= largest * kSinglePrecisionEpsilon))
    tolerance = largest * kSinglePrecisionEpsilon;
  int status = ComputeIntersectSegment(a, b, tolerance);
  if (status != 0)
    return status;
  for (ZxAvelSolidIntersect* s : {a, b})
  {
    // The raised value is stored because CreateOrAddToPolyBrepData welds with it later.
    s->m_tolerance = tolerance;
    for (ZxAvelFaceRecord* f : s->m_faceRecords)
    {
      if (f == nullptr || !f->IsActive())
        continue;
      // Faces without segments go through this too: it is what copies their candidates into the
      // result triangles.
      status = RetriangulateFace(*f, tolerance);
      if (status != 0)
        return status;
    }
  }
  // Each solid is classified against the other, so both must be fully cut by now, and both
  // classified before either resolves its triangles on the surface. The flag passed there differs
  // between the two, so swapping a and b is not neutral.
  status = a->Classify(b);
  if (status != 0)
    return status;
  status = b->Classify(a);
  if (status != 0)
    return status;
  status = a->ResolveOnSurface(b, true);
  if (status != 0)
    return status;
  status = b->ResolveOnSurface(a, false);
  if (status != 0)
    return status;
  // Solids that do not meet are not in contact.
  fullContact = common.IsValid() && (a->IsFullContact() || b->IsFullContact());
  return 0;
}
