// The section of tessellations: every primitive of a polybrep cut by the plane into straight
// segments without duplicates, and the chaining of the segments into section curves.
#include "section/ZxSectionTessellation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_set>
#include <vector>

#include <zx/base/ZxStrongAssertFailed.h>
#include <zx/curves/ZxgChain.h>
#include <zx/curves/ZxgCompositeCurve.h>
#include <zx/curves/ZxgLine.h>
#include <zx/graphics/ZxGraphicsData.h>
#include <zx/tess/ZxPolyBrepData.h>

#include "section/ZxSection.h"

namespace
{
// The result is the distance to the plane times the length of the normal, which need not be 1.
// Callers use its sign, or a ratio of two such values in which that length cancels.
double SignedValue(const ZxgVector3d& origin, const ZxgVector3d& normal, const double p[3])
{
  return (normal.x * p[0] + normal.y * p[1] + normal.z * p[2]) -
         (normal.x * origin.x + normal.y * origin.y + normal.z * origin.z);
}

// Compares exactly, x first, then y, then z. This gives an edge or a segment one direction that
// depends on its coordinates and not on who asks.
bool LexLess(const double a[3], const double b[3])
{
  if (a[0] != b[0])
    return a[0] < b[0];
  if (a[1] != b[1])
    return a[1] < b[1];
  return a[2] < b[2];
}

// Exact on purpose: a crossing at a vertex is a copy of that vertex's coordinates, so two edges
// meeting there give equal points without a tolerance.
bool Equal(const ZxgVector3d& a, const ZxgVector3d& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// Widening a float to double loses nothing, so a crossing copied from this vertex compares equal
// to it.
bool Equal(const ZxgVector3d& a, const float* p) { return a.x == double(p[0]) && a.y == double(p[1]) && a.z == double(p[2]); }

double SquaredDistance(const ZxgVector3d& a, const ZxgVector3d& b) { return (b - a).SquareLength(); }

double SquaredEdge(const float* a, const float* b)
{
  const double dx = double(b[0]) - double(a[0]);
  const double dy = double(b[1]) - double(a[1]);
  const double dz = double(b[2]) - double(a[2]);
  return dx * dx + dy * dy + dz * dz;
}

// The offset comes from the primitive's data; one the pool has no point for ends the cut with an
// exception rather than a skipped primitive.
const float* PointAt(const ZxPoolOfPoints& pool, std::uint32_t offset)
{
  const float* p = pool.GetPoint(offset);
  if (p == nullptr)
    throw ZxStrongAssertFailed();
  return p;
}

// The segment between two crossings, from the lexicographically smaller one: two triangles that
// find the same two crossings make the same segment bit for bit, whichever order they found them
// in.
ZxPtr<ZxgCurve> OrderedSegment(const ZxgVector3d& p, const ZxgVector3d& q)
{
  double a[3] = {p.x, p.y, p.z}, b[3] = {q.x, q.y, q.z};
  if (LexLess(b, a))
    std::swap(a, b);
  ZxgCurve* segment = nullptr;
  // On failure segment stays null, and callers recognise this by the null handle, not by a status.
  MakeSegmentCurve(a, b, segment);
  return ZxPtr<ZxgCurve>(segment);
}

// One triangle (p0, p1, p2): at most one segment, in out.
int CutTriangle(const ZxgVector3d& origin, const ZxgVector3d& normal, const float* p0, const float* p1,
                const float* p2, double& threshold, ZxTStructArray<ZxgVector3d>& crossings, ZxPtr<ZxgCurve>& out)
{
  // Cleared first, since the return value is read from out at the end and the early return must
  // not leave an older segment in it.
  out.Release();
  if (!TriangleStraddlesPlane(origin, normal, p0, p1, p2))
    return 0;
  // The caller lends this array so that a fan or stripe does not allocate one for each triangle;
  // it carries nothing from one triangle to the next.
  crossings.SetSize(0);
  const float* edges[3][2] = {{p0, p1}, {p1, p2}, {p2, p0}};
  for (const auto& edge : edges)
  {
    double x[3];
    if (IntersectEdgeWithPlane(origin, normal, edge[0], edge[1], x) == 1)
      crossings.Add(ZxgVector3d(x[0], x[1], x[2]));
  }
  // The threshold is a squared length: the kernel tolerance scaled by the shortest edge. With g =
  // 1e-6 and a shortest edge of 2 it is 1e-12 * 4 = 4e-12. It can only shrink and is shared by the
  // triangles of one list, so a small triangle also tightens the test for those after it.
  const double e2 = std::min({SquaredEdge(p0, p1), SquaredEdge(p1, p2), SquaredEdge(p2, p0)});
  const double g = GetKernelTolerance(g_ZxKernelContext.Get());
  if (g * g * e2 < threshold)
    threshold = g * g * e2;

  const std::uint32_t n = crossings.GetCount();
  // Three crossings arise when the plane passes through a vertex and the opposite edge: both edges
  // at the vertex report it. With p0 on the plane the crossings are p0, X, p0, so d02 is 0 and the
  // segment runs between P1 and P0. If no two coincide, the pair farthest apart is taken.
  if (n == 3)
  {
    const ZxgVector3d &P0 = crossings[0], &P1 = crossings[1], &P2 = crossings[2];
    const double d01 = SquaredDistance(P0, P1), d02 = SquaredDistance(P0, P2), d12 = SquaredDistance(P1, P2);
    if (d12 <= threshold || d02 <= threshold)
      out = OrderedSegment(P1, P0);
    else if (d01 <= threshold)
      out = OrderedSegment(P2, P0);
    else if (d01 > d02 && d01 > d12)
      out = OrderedSegment(P1, P0);
    else if (d02 > d01 && d02 > d12)
      out = OrderedSegment(P2, P0);
    else
      out = OrderedSegment(P2, P1);
  }
  else if (n == 2)
  {
    // A plane that merely touches a vertex gives that point twice; the distance 0 is not above the
    // threshold, so no segment is made. An edge lying in the plane also comes here: it reports
    // nothing itself, but its two neighbours report its ends.
    if (SquaredDistance(crossings[0], crossings[1]) > threshold)
      out = OrderedSegment(crossings[1], crossings[0]);
  }
  return out.IsNull() ? 0 : 1;
}

// The vertices of the primitives: point coordinates by vertex index.
template <class Vertices>
int CutFanOrStripe(const ZxPoolOfPoints& pool, const ZxgVector3d& origin, const ZxgVector3d& normal,
                   const Vertices& pointOf, std::uint32_t count, bool fan, double& threshold,
                   ZxSArray<ZxPtr<ZxgCurve>>& out)
{
  // Callers reuse one array for many strips, so the segments of the previous strip have to go.
  out.SetSize(0);
  if (count < 3)
    return 0;
  ZxTStructArray<ZxgVector3d> crossings;
  // Vertex j closes triangle (0, j-1, j) in a fan and (j-2, j-1, j) in a stripe. Five vertices
  // give 012, 023, 034 or 012, 123, 234. The alternating winding of a stripe is not undone,
  // because a segment takes its direction from its coordinates.
  for (std::uint32_t j = 2; j < count; ++j)
  {
    const float* a = pointOf(pool, fan ? 0u : j - 2);
    const float* b = pointOf(pool, j - 1);
    const float* c = pointOf(pool, j);
    ZxPtr<ZxgCurve> segment;
    if (CutTriangle(origin, normal, a, b, c, threshold, crossings, segment) == 1)
      out.Add(segment);
  }
  return int(out.GetCount());
}

// The crossings of the loops of one polygonal face; pointOf(loop, vertex) gives the points.
template <class Loops>
void PolygonCrossings(const ZxgVector3d& origin, const ZxgVector3d& normal, const Loops& loops,
                      ZxTStructArray<ZxgVector3d>& crossings)
{
  // The loops of a face share one list, so that the crossings of a hole can later be sorted in
  // between those of the outer loop.
  crossings.SetSize(0);
  for (std::uint32_t l = 0; l < loops.Count(); ++l)
  {
    const std::uint32_t n = loops.Size(l);
    if (n < 2)
      continue;
    // Set once a crossing falls on a vertex: the next edge starts there and will report the same
    // point, which must count once or the pairing shifts.
    bool flag = false;
    const std::uint32_t first = crossings.GetCount();
    // Edge j runs from vertex j-1 to j, and the last round takes the closing edge between 0 and
    // n-1. For a square cut exactly through V0 and V2, the edges report V0, V2, V2, V0; the second
    // V2 is dropped through flag, the last V0 by the test against the first crossing, and two
    // crossings remain.
    for (std::uint32_t j = 1; j <= n; ++j)
    {
      const bool closing = j == n;
      const float* a = closing ? loops.Point(l, 0) : loops.Point(l, j - 1);
      const float* b = closing ? loops.Point(l, n - 1) : loops.Point(l, j);
      double x3[3];
      if (IntersectEdgeWithPlane(origin, normal, a, b, x3) != 1)
        continue;
      const ZxgVector3d x(x3[0], x3[1], x3[2]);
      if (flag)
      {
        if (Equal(x, crossings[int(crossings.GetCount() - 1)]))
        {
          flag = false;
          continue;
        }
      }
      // The closing edge meets the loop's first crossing again when that crossing is V0.
      if (closing && crossings.GetCount() > first && Equal(x, crossings[int(first)]))
        continue;
      crossings.Add(x);
      // The closing edge does not set the flag, as no edge of this loop follows it.
      if (!flag && !closing && (Equal(x, a) || Equal(x, b)))
        flag = true;
    }
  }
}

// Lets PolygonCrossings walk faces whose list entries are records with a point offset. It holds
// references, so it must not outlive the pool or the face.
struct LoopsWithNormals
{
  const ZxPoolOfPoints& pool;
  const ZxPolyFace& face;
  std::uint32_t Count() const { return face.lists.GetCount(); }
  std::uint32_t Size(std::uint32_t l) const { return face.lists[int(l)].GetCount(); }
  const float* Point(std::uint32_t l, std::uint32_t v) const { return PointAt(pool, face.lists[int(l)][int(v)].point); }
};

// The same view for faces whose list entries are the point offsets themselves.
struct LoopsWithoutNormals
{
  const ZxPoolOfPoints& pool;
  const ZxPolyFaceNoNormal& face;
  std::uint32_t Count() const { return face.lists.GetCount(); }
  std::uint32_t Size(std::uint32_t l) const { return face.lists[int(l)].GetCount(); }
  const float* Point(std::uint32_t l, std::uint32_t v) const { return PointAt(pool, face.lists[int(l)][int(v)]); }
};

// Called before the primitives are looked at, so a missing pool throws even when the list is
// empty.
const ZxPoolOfPoints& PoolOf(const ZxPtr<ZxPoolOfPoints>& pool)
{
  if (pool.IsNull())
    throw ZxStrongAssertFailed();
  return *pool;
}

// The two ends of a segment, smaller end first, so that a segment and its reverse have the same
// key.
struct SegmentKey
{
  std::array<double, 6> v;
  bool operator==(const SegmentKey& o) const
  {
    // Compares values while the hash reads bits, so whoever builds a key must fold -0 into 0 and
    // keep NaN out; otherwise equal keys could hash apart, or a key could differ from itself.
    for (int i = 0; i < 6; ++i)
    {
      if (!(v[std::size_t(i)] == o.v[std::size_t(i)]))
        return false;
    }
    return true;
  }
};

struct SegmentKeyHash
{
  std::size_t operator()(const SegmentKey& key) const
  {
    std::size_t h = 1469598103934665603ull;
    for (double d : key.v)
    {
      std::uint64_t bits;
      std::memcpy(&bits, &d, sizeof bits);
      h = (h ^ bits) * 1099511628211ull;
      // A multiplication carries changes only towards the higher bits; the shift brings them back
      // down into the low ones.
      h ^= h >> 29;
    }
    return h;
  }
};
} // namespace

// ---- the pieces ------------------------------------------------------------------------------------

bool TriangleStraddlesPlane(const ZxgVector3d& origin, const ZxgVector3d& normal, const float* p0, const float* p1,
                            const float* p2)
{
  const double a[3] = {p0[0], p0[1], p0[2]}, b[3] = {p1[0], p1[1], p1[2]}, c[3] = {p2[0], p2[1], p2[2]};
  const double s0 = SignedValue(origin, normal, a), s1 = SignedValue(origin, normal, b),
               s2 = SignedValue(origin, normal, c);
  // Both tests are strict, so a vertex on the plane (value 0) keeps the triangle in. Values 0, 2,
  // 3 pass as straddling, and the later distance test discards the single touched point.
  if (s0 > 0.0 && s1 > 0.0 && s2 > 0.0)
    return false;
  if (s0 < 0.0 && s1 < 0.0 && s2 < 0.0)
    return false;
  return true;
}

// Returns 1 with the crossing in out, or 0 with out left untouched. Crossings at an end are bit
// copies of that end, and the same edge gives the same point whichever way round it is passed.
int IntersectEdgeWithPlane(const ZxgVector3d& origin, const ZxgVector3d& normal, const float* pa, const float* pb,
                           double out[3])
{
  double a[3] = {pa[0], pa[1], pa[2]}, b[3] = {pb[0], pb[1], pb[2]};
  // Two neighbouring triangles may run through their common edge in opposite directions; with a
  // fixed direction the rounding below is the same for both.
  if (LexLess(b, a))
    std::swap(a, b);
  const double d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  if (length == 0.0)
    return 0;
  const double nl = normal.Length();
  if (nl == 0.0)
    return 0;
  // The difference in height between the two ends, measured along the unit normal. It is not
  // divided by the edge length, so the limit below is a length and not an angle: an edge 1000 long
  // that rises 1e-10 counts as lying along the plane.
  const double c = (normal.x * d[0] + normal.y * d[1] + normal.z * d[2]) / nl;
  if (std::fabs(c) < 1e-9)
    return 0;
  const double sa = SignedValue(origin, normal, a), sb = SignedValue(origin, normal, b);
  const double* exact = nullptr;
  // An end on the plane is returned as it stands, not computed, since the exact comparisons of
  // crossings rely on it.
  if (sa == 0.0)
    exact = a;
  else if (sb == 0.0)
    exact = b;
  else if ((sa > 0.0) == (sb > 0.0))
    return 0;
  if (exact == nullptr)
  {
    // The signs differ here, so the divisor cannot be 0. With sa = -1 and sb = 3, t = -1 / -4 =
    // 0.25, a quarter of the way from a to b.
    const double t = sa / (sa - sb);
    constexpr double kSnap = 4.0 * std::numeric_limits<double>::epsilon();
    // Within a few roundings of an end the end itself is taken, so that a near hit gives the same
    // point on the other edges that snap to this vertex.
    if (t <= kSnap)
      exact = a;
    else if (t >= 1.0 - kSnap)
      exact = b;
    else
    {
      for (int k = 0; k < 3; ++k)
        out[k] = a[k] + t * d[k];
      return 1;
    }
  }
  for (int k = 0; k < 3; ++k)
    out[k] = exact[k];
  return 1;
}

// Returns 1 with a new line that the caller must take over, or 0 with out null. The parameter is
// the length from a: from (0,0,0) to (3,4,0) the direction is (0.6, 0.8, 0) and the interval 0 to
// 5.
int MakeSegmentCurve(const double a[3], const double b[3], ZxgCurve*& out)
{
  out = nullptr;
  ZxgVector3d direction(b[0] - a[0], b[1] - a[1], b[2] - a[2]);
  // Must be read before Normalize, which changes the vector to unit length.
  const double length = direction.Length();
  direction.Normalize();
  ZxgLine* line = nullptr;
  if (ZxgLine::Create(ZxgVector3d(a[0], a[1], a[2]), direction, line) != 0 || line == nullptr)
    return 0;
  if (line->SetInterval(ZxgInterval(0.0, length)) != 0)
  {
    // Nobody else holds the line yet, so it has to be deleted here.
    delete line;
    return 0;
  }
  out = line;
  return 1;
}

int CompareCrossingKeys(const void* a, const void* b)
{
  const double ka = static_cast<const ZxCrossingRecord*>(a)->key;
  const double kb = static_cast<const ZxCrossingRecord*>(b)->key;
  if (ka > kb)
    return 1;
  if (ka < kb)
    return -1;
  return 0;
}

// The crossings of a flat face lie on one line. Sorted along it, they alternate between entering
// and leaving the face, so the first pairs with the second, the third with the fourth, and so on.
// An outer loop crossed at 0 and 10 with a hole at 4 and 6 gives the segments 0 to 4 and 6 to 10.
// The return value is 0 in every case; the result is what was added to segments.
int PairPolygonCrossings(const ZxTStructArray<ZxgVector3d>& crossings, ZxSArray<ZxPtr<ZxgCurve>>& segments)
{
  const std::uint32_t n = crossings.GetCount();
  // An odd count has no consistent pairing, so the face adds nothing.
  if (n < 2 || n % 2 != 0)
    return 0;
  const double g = GetKernelTolerance(g_ZxKernelContext.Get());
  std::uint32_t firstPair = n;
  ZxgVector3d D;
  for (std::uint32_t i = 0; i + 1 < n; i += 2)
  {
    const ZxgVector3d difference = crossings[int(i + 1)] - crossings[int(i)];
    // The direction is taken from a pair at least g apart, as the difference of two nearly equal
    // points is mostly rounding. If no pair is that long, the face adds nothing.
    if (difference.Length() >= g)
    {
      firstPair = i;
      D = difference;
      D.Normalize();
      break;
    }
  }
  if (firstPair == n)
    return 0;
  // Moving O along D shifts all keys by the same amount, so neither their order nor their
  // differences depend on it.
  const ZxgVector3d O = crossings[0] + D * 0.6975;
  const double x2 = D.x * D.x, y2 = D.y * D.y, z2 = D.z * D.z;
  // The largest component of D is the divisor below. For a unit vector it is at least about 0.577
  // in size, so the division does not blow up small errors.
  const int axis = (x2 > y2 && x2 > z2) ? 0 : ((x2 <= y2 && y2 > z2) ? 1 : 2);
  const double along = axis == 0 ? D.x : (axis == 1 ? D.y : D.z);

  // Only the crossings from the first long pair on take part (the ones before it are left out
  // rather than sorted in with key 0); equal keys keep the order of the crossings.
  std::vector<ZxCrossingRecord> records;
  records.reserve(n - firstPair);
  for (std::uint32_t k = firstPair; k < n; ++k)
  {
    const ZxgVector3d offset = crossings[int(k)] - O;
    const double component = axis == 0 ? offset.x : (axis == 1 ? offset.y : offset.z);
    // This is the signed distance from O along D. With D = (0.6, 0.8, 0) and a point 5 further
    // along, the y offset is 4 and the key 4 / 0.8 = 5. A negative component cancels its own sign,
    // so keys grow along D either way.
    records.push_back(ZxCrossingRecord{std::int32_t(k), component / along});
  }
  std::sort(records.begin(), records.end(), [](const ZxCrossingRecord& a, const ZxCrossingRecord& b) {
    const int order = CompareCrossingKeys(&a, &b);
    return order != 0 ? order < 0 : a.index < b.index;
  });
  for (std::size_t m = 0; m + 1 < records.size(); m += 2)
  {
    if (records[m].index < 0)
      continue;
    const double dt = records[m + 1].key - records[m].key;
    // Two crossings at the same place would make a segment without a direction.
    if (dt == 0.0)
      continue;
    // The segment between the two paired crossings (their order along D decided the pairing):
    // its ends are the crossings themselves, so the faces on both sides of an edge lying in the
    // plane give the same segment.
    ZxPtr<ZxgCurve> segment =
        OrderedSegment(crossings[int(records[m].index)], crossings[int(records[m + 1].index)]);
    if (!segment.IsNull())
      segments.Add(segment);
  }
  return 0;
}

// Works in place and returns how many segments were dropped; the kept ones stay in their order.
// The array must hold no null handles, as each entry is asked for its end points.
int RemoveDuplicateSectionSegments(ZxSArray<ZxPtr<ZxgCurve>>& segments)
{
  const std::uint32_t n = segments.GetCount();
  if (n < 2)
    return 0;
  // A segment is dropped when a later one has the same end points: scanning from the end, a
  // segment whose (unordered) ends were already seen is dropped.
  std::vector<bool> keep(n, true);
  std::unordered_set<SegmentKey, SegmentKeyHash> seen;
  seen.reserve(n);
  int dropped = 0;
  for (std::uint32_t r = n; r-- > 0;)
  {
    double s[3], e[3];
    // A segment that cannot give its end points is kept, and takes no part in the comparison.
    if (segments[int(r)]->GetEndPoints(s, e, nullptr, nullptr) != 0)
      continue;
    // One NaN makes the whole sum NaN. Such a segment is kept too, since its ends cannot be
    // ordered.
    if (std::isnan(s[0] + s[1] + s[2] + e[0] + e[1] + e[2]))
      continue;
    const double* lo = LexLess(e, s) ? e : s;
    const double* hi = lo == s ? e : s;
    // + 0.0 folds -0 into 0, which compare equal.
    const SegmentKey key{{lo[0] + 0.0, lo[1] + 0.0, lo[2] + 0.0, hi[0] + 0.0, hi[1] + 0.0, hi[2] + 0.0}};
    if (!seen.insert(key).second)
    {
      keep[r] = false;
      ++dropped;
    }
  }
  if (dropped == 0)
    return 0;
  std::uint32_t w = 0;
  // Moves the kept segments forward: with keep = 1, 0, 1, 1 the entries 0, 2, 3 go to 0, 1, 2 and
  // w ends at 3.
  for (std::uint32_t i = 0; i < n; ++i)
  {
    if (keep[i])
    {
      if (w != i)
        segments[int(w)] = segments[int(i)];
      ++w;
    }
  }
  // The moves above copied handles, so the entries from w on may still hold references of their
  // own; these are given up before the array shrinks.
  for (std::uint32_t i = w; i < n; ++i)
    segments[int(i)].Release();
  segments.SetSize(w);
  return dropped;
}

// Returns 1 with the segment in out, or 0 with out null. The threshold is carried from call to
// call by the caller, which sets its start value.
int SectionTrianglesByPlane(const ZxPoolOfPoints& pool, const ZxgVector3d& origin, const ZxgVector3d& normal,
                            const ZxTriangle& triangle, double& threshold, ZxPtr<ZxgCurve>& out)
{
  ZxTStructArray<ZxgVector3d> crossings;
  return CutTriangle(origin, normal, PointAt(pool, triangle.corners[0].point), PointAt(pool, triangle.corners[1].point),
                     PointAt(pool, triangle.corners[2].point), threshold, crossings, out);
}

int SectionTrianglesByPlane(const ZxPoolOfPoints& pool, const ZxgVector3d& origin, const ZxgVector3d& normal,
                            const ZxTriangleNoNormal& triangle, double& threshold, ZxPtr<ZxgCurve>& out)
{
  ZxTStructArray<ZxgVector3d> crossings;
  return CutTriangle(origin, normal, PointAt(pool, triangle.corners[0]), PointAt(pool, triangle.corners[1]),
                     PointAt(pool, triangle.corners[2]), threshold, crossings, out);
}

int SectionTrianglesByPlane(const ZxPoolOfPoints& pool, const ZxgVector3d& origin, const ZxgVector3d& normal,
                            const ZxTriangleFan& fan, double& threshold, ZxSArray<ZxPtr<ZxgCurve>>& out)
{
  // A fan vertex is resolved by the fan type itself and not by PointAt, so the null check is
  // repeated here.
  auto pointOf = [&fan](const ZxPoolOfPoints& p, std::uint32_t v) {
    const float* point = ZxTriangleFan::GetPointCoordinates(fan, int(v), p);
    if (point == nullptr)
      throw ZxStrongAssertFailed();
    return point;
  };
  return CutFanOrStripe(pool, origin, normal, pointOf, fan.vertices.GetCount(), true, threshold, out);
}

int SectionTrianglesByPlane(const ZxPoolOfPoints& pool, const ZxgVector3d& origin, const ZxgVector3d& normal,
                            const ZxTriangleFanNoNormal& fan, double& threshold, ZxSArray<ZxPtr<ZxgCurve>>& out)
{
  auto pointOf = [&fan](const ZxPoolOfPoints& p, std::uint32_t v) { return PointAt(p, fan.points[int(v)]); };
  return CutFanOrStripe(pool, origin, normal, pointOf, fan.points.GetCount(), true, threshold, out);
}

int SectionTrianglesByPlane(const ZxPoolOfPoints& pool, const ZxgVector3d& origin, const ZxgVector3d& normal,
                            const ZxTriangleStripe& stripe, double& threshold, ZxSArray<ZxPtr<ZxgCurve>>& out)
{
  // The lambda keeps a reference to the stripe, which is enough because it is used up within this
  // call.
  auto pointOf = [&stripe](const ZxPoolOfPoints& p, std::uint32_t v) {
    return PointAt(p, stripe.vertices[int(v)].point);
  };
  return CutFanOrStripe(pool, origin, normal, pointOf, stripe.vertices.GetCount(), false, threshold, out);
}

int SectionTrianglesByPlane(const ZxPoolOfPoints& pool, const ZxgVector3d& origin, const ZxgVector3d& normal,
                            const ZxTriangleStripeNoNormal& stripe, double& threshold, ZxSArray<ZxPtr<ZxgCurve>>& out)
{
  auto pointOf = [&stripe](const ZxPoolOfPoints& p, std::uint32_t v) { return PointAt(p, stripe.points[int(v)]); };
  return CutFanOrStripe(pool, origin, normal, pointOf, stripe.points.GetCount(), false, threshold, out);
}

// ---- the section's road ------------------------------------------------------------------------------

int ZxSection::Cut(const ZxPolyBrepData& data, const ZxgVector3d& origin, const ZxgVector3d& normal,
                   const ZxCoordinateSystem* system)
{
  return CreatePlanarSectionCurves(data, origin, normal, system);
}

// Cuts the kinds of primitive named in the content mask and returns the bits of those that
// reported 0. A mask of 35 (1 + 2 + 32) runs the faces with normals, the triangles with normals
// and the triangles without, and returns 35. A kind whose bit is not set is skipped, whatever its
// list holds.
int ZxSection::CreatePlanarSectionCurves(const ZxPolyBrepData& data, const ZxgVector3d& origin,
                                         const ZxgVector3d& normal, const ZxCoordinateSystem* system)
{
  int result = 0;
  for (std::uint32_t bit = 1; bit <= 128; bit <<= 1)
  {
    if ((data.GetContentMask() & bit) == 0)
      continue;
    int status = 0;
    switch (bit)
    {
    case 1:
      status = CreatePlanarSectionCurves(data.pool, data.polyFaces, origin, normal, system);
      break;
    case 2:
      status = CreatePlanarSectionCurves(data.pool, data.triangles, origin, normal, system);
      break;
    case 4:
      status = CreatePlanarSectionCurves(data.pool, data.fans, origin, normal, system);
      break;
    case 8:
      status = CreatePlanarSectionCurves(data.pool, data.stripes, origin, normal, system);
      break;
    case 16:
      status = CreatePlanarSectionCurves(data.pool, data.polyFacesNoNormal, origin, normal, system);
      break;
    case 32:
      status = CreatePlanarSectionCurves(data.pool, data.trianglesNoNormal, origin, normal, system);
      break;
    case 64:
      status = CreatePlanarSectionCurves(data.pool, data.fansNoNormal, origin, normal, system);
      break;
    // Of the eight bits the loop visits, 128 is the one left for this branch.
    default:
      status = CreatePlanarSectionCurves(data.pool, data.stripesNoNormal, origin, normal, system);
      break;
    }
    if (status == 0)
      result += int(bit);
  }
  return result;
}

namespace
{
template <class Triangle>
void CutTriangles(const ZxPtr<ZxPoolOfPoints>& pool, const ZxSArray<Triangle>& triangles, const ZxgVector3d& origin,
                  const ZxgVector3d& normal, ZxSArray<ZxPtr<ZxgCurve>>& segments)
{
  const ZxPoolOfPoints& points = PoolOf(pool);
  // Compared with squared lengths and lowered by CutTriangle; it starts afresh for each list.
  double threshold = 1.0;
  for (std::uint32_t i = 0; i < triangles.GetCount(); ++i)
  {
    ZxPtr<ZxgCurve> segment;
    if (SectionTrianglesByPlane(points, origin, normal, triangles[int(i)], threshold, segment) == 1)
      segments.Add(segment);
  }
  // Runs over everything in segments, not just what this list added, so a segment already found
  // through another kind of primitive is dropped as well.
  RemoveDuplicateSectionSegments(segments);
}

template <class Strip>
void CutStrips(const ZxPtr<ZxPoolOfPoints>& pool, const ZxSArray<Strip>& strips, const ZxgVector3d& origin,
               const ZxgVector3d& normal, ZxSArray<ZxPtr<ZxgCurve>>& segments)
{
  const ZxPoolOfPoints& points = PoolOf(pool);
  double threshold = 1.0;
  ZxSArray<ZxPtr<ZxgCurve>> scratch;
  for (std::uint32_t i = 0; i < strips.GetCount(); ++i)
  {
    // The call empties scratch before filling it, so strips do not mix.
    if (SectionTrianglesByPlane(points, origin, normal, strips[int(i)], threshold, scratch) > 0)
      segments.Append(scratch);
  }
  RemoveDuplicateSectionSegments(segments);
}

// With scratchFirst, duplicates are sought among the segments of this list alone, and the rest is
// appended untouched. Without it, the new segments go straight into segments and are compared with
// all that is already there.
template <class Face, class Loops>
void CutPolygons(const ZxPtr<ZxPoolOfPoints>& pool, const ZxSArray<Face>& faces, const ZxgVector3d& origin,
                 const ZxgVector3d& normal, bool scratchFirst, ZxSArray<ZxPtr<ZxgCurve>>& segments)
{
  const ZxPoolOfPoints& points = PoolOf(pool);
  ZxTStructArray<ZxgVector3d> crossings;
  ZxSArray<ZxPtr<ZxgCurve>> scratch;
  ZxSArray<ZxPtr<ZxgCurve>>& target = scratchFirst ? scratch : segments;
  for (std::uint32_t i = 0; i < faces.GetCount(); ++i)
  {
    // Built anew for each face, since it refers to the face and the pool.
    const Loops loops{points, faces[int(i)]};
    PolygonCrossings(origin, normal, loops, crossings);
    PairPolygonCrossings(crossings, target);
  }
  RemoveDuplicateSectionSegments(target);
  if (scratchFirst)
    segments.Append(scratch);
}
} // namespace

// Like its sister overloads, it adds to m_segmentCurves without clearing it, so the kinds of
// primitive accumulate there. The coordinate system is not used at this stage; it is set on the
// finished curves in WrapSegmentCurve.
int ZxSection::CreatePlanarSectionCurves(const ZxPtr<ZxPoolOfPoints>& pool, const ZxSArray<ZxPolyFace>& faces,
                                         const ZxgVector3d& origin, const ZxgVector3d& normal,
                                         const ZxCoordinateSystem*)
{
  CutPolygons<ZxPolyFace, LoopsWithNormals>(pool, faces, origin, normal, true, m_segmentCurves);
  return 0;
}

int ZxSection::CreatePlanarSectionCurves(const ZxPtr<ZxPoolOfPoints>& pool, const ZxSArray<ZxTriangle>& triangles,
                                         const ZxgVector3d& origin, const ZxgVector3d& normal,
                                         const ZxCoordinateSystem*)
{
  CutTriangles(pool, triangles, origin, normal, m_segmentCurves);
  return 0;
}

int ZxSection::CreatePlanarSectionCurves(const ZxPtr<ZxPoolOfPoints>& pool, const ZxSArray<ZxTriangleFan>& fans,
                                         const ZxgVector3d& origin, const ZxgVector3d& normal,
                                         const ZxCoordinateSystem*)
{
  CutStrips(pool, fans, origin, normal, m_segmentCurves);
  return 0;
}

int ZxSection::CreatePlanarSectionCurves(const ZxPtr<ZxPoolOfPoints>& pool, const ZxSArray<ZxTriangleStripe>& stripes,
                                         const ZxgVector3d& origin, const ZxgVector3d& normal,
                                         const ZxCoordinateSystem*)
{
  CutStrips(pool, stripes, origin, normal, m_segmentCurves);
  return 0;
}

int ZxSection::CreatePlanarSectionCurves(const ZxPtr<ZxPoolOfPoints>& pool, const ZxSArray<ZxPolyFaceNoNormal>& faces,
                                         const ZxgVector3d& origin, const ZxgVector3d& normal,
                                         const ZxCoordinateSystem*)
{
  // No scratch array here: these faces are compared with the segments of the kinds cut before
  // them.
  CutPolygons<ZxPolyFaceNoNormal, LoopsWithoutNormals>(pool, faces, origin, normal, false, m_segmentCurves);
  return 0;
}

int ZxSection::CreatePlanarSectionCurves(const ZxPtr<ZxPoolOfPoints>& pool,
                                         const ZxSArray<ZxTriangleNoNormal>& triangles, const ZxgVector3d& origin,
                                         const ZxgVector3d& normal, const ZxCoordinateSystem*)
{
  CutTriangles(pool, triangles, origin, normal, m_segmentCurves);
  return 0;
}

int ZxSection::CreatePlanarSectionCurves(const ZxPtr<ZxPoolOfPoints>& pool,
                                         const ZxSArray<ZxTriangleFanNoNormal>& fans, const ZxgVector3d& origin,
                                         const ZxgVector3d& normal, const ZxCoordinateSystem*)
{
  CutStrips(pool, fans, origin, normal, m_segmentCurves);
  return 0;
}

int ZxSection::CreatePlanarSectionCurves(const ZxPtr<ZxPoolOfPoints>& pool,
                                         const ZxSArray<ZxTriangleStripeNoNormal>& stripes, const ZxgVector3d& origin,
                                         const ZxgVector3d& normal, const ZxCoordinateSystem*)
{
  CutStrips(pool, stripes, origin, normal, m_segmentCurves);
  return 0;
}

// ---- chaining ------------------------------------------------------------------------------------------

void ZxSection::WrapSegmentCurve(ZxgCurve* geometry, const ZxCoordinateSystem* system)
{
  // No transformation is given, unlike the curves in OutputPiece, which may receive the one of the
  // body.
  ZxPtr<ZxCurve> curve(new ZxCurve(geometry, nullptr));
  if (m_attachAttributes)
    SetLineAttributeOnCurve(geometry, curve.Get());
  curve->SetCoordinateSystem(system);
  m_resultCurves.Add(curve);
}

// Works on copies, so m_segmentCurves keeps its segments. The copies are chained within the
// tolerance, and each chain becomes one result curve; if chaining fails, each copy becomes a curve
// by itself.
int ZxSection::BuildZxCurves(double tolerance, const ZxCoordinateSystem* system, bool approximate)
{
  // The copies, held here until the chains or the curve items hold them.
  ZxSArray<ZxPtr<ZxgCurve>> held;
  // Plain pointers to the same objects as in held, in the form ChainCurves takes; held must live
  // as long as they are used.
  ZxTArray<ZxgCurve*> copies;
  held.SetCapacity(m_segmentCurves.GetCount());
  copies.SetCapacity(m_segmentCurves.GetCount());
  for (std::uint32_t i = 0; i < m_segmentCurves.GetCount(); ++i)
  {
    const ZxPtr<ZxgCurve>& segment = m_segmentCurves[int(i)];
    if (segment.IsNull())
      throw ZxStrongAssertFailed();
    ZxgCurve* copy = nullptr;
    // A segment that cannot be cloned is left out, and the others go on.
    if (segment->Clone(copy) != 0 || copy == nullptr)
      continue;
    ZxPtr<ZxgCurve> kept(copy);
    if (approximate && copy->IsKindOf(ZxTypeId_BSplineCurve))
    {
      ZxgCurve* approximation = nullptr;
      // If the approximation fails, kept still holds the exact copy.
      if (copy->Approximate(segment->GetInterval(), 0, tolerance, approximation) == 0 && approximation != nullptr)
        kept = approximation;
    }
    held.Add(kept);
    copies.Add(kept.Get());
  }

  // A single segment has nothing to be chained with and is wrapped directly.
  if (copies.GetCount() == 1)
  {
    WrapSegmentCurve(copies[0], system);
    return 0;
  }
  if (copies.GetCount() < 2)
    return 0;

  ZxTArray<ZxgCurve*> chains;
  if (ChainCurves(copies, tolerance, chains) == 0)
  {
    for (std::uint32_t c = 0; c < chains.GetCount(); ++c)
    {
      ZxPtr<ZxgCurve> chain(chains[int(c)]);
      ZxgCurve* geometry = chain.Get();
      // Declared outside the block below so that the copy is still held when WrapSegmentCurve
      // receives it.
      ZxPtr<ZxgCurve> single;
      if (chain->IsKindOf(ZxTypeId_CompositeCurve))
      {
        ZxTArray<ZxgCurve*> segments;
        ZxTArray<bool> senses;
        static_cast<const ZxgCompositeCurve*>(chain.Get())->GetData(segments, senses, nullptr, nullptr);
        // A composite of one segment is replaced by a copy of that segment. If the copy fails,
        // geometry still points to the composite, which is then wrapped as it is.
        if (segments.GetCount() == 1)
        {
          ZxgCurve* copy = nullptr;
          if (segments[0]->Clone(copy) == 0 && copy != nullptr)
          {
            single = copy;
            geometry = copy;
          }
        }
      }
      WrapSegmentCurve(geometry, system);
    }
  }
  else
  {
    // The curve is not lost when chaining fails; it comes out in unjoined pieces.
    for (std::uint32_t i = 0; i < copies.GetCount(); ++i)
      WrapSegmentCurve(copies[int(i)], system);
  }
  return 0;
}
