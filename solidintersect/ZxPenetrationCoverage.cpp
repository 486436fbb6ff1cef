// The depth test of the penetration search: coverage of a part by the balls of radius d about
// the other solid's triangles, with a box tree over the solid's triangles.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include <zx/base/ZxStrongAssertFailed.h>

#include "foundation/ZxTriangleClassification.h"
#include "foundation/ZxTriangleDistances.h"
#include "solidintersect/ZxPenetrationDepth.h"
#include "solidintersect/ZxSweptSphere.h"

namespace
{
// Decides whether some point of a part lies at distance d or more from every triangle of a solid,
// by trying to show that the triangles' reach covers the part. A trial tests corners first,
// because the later edge and face checks start from the covering triangle found at each corner.
// The face check and the midpoint subdivision call each other and hand mixed cases to the edge
// check. Distance questions go through one coverage lookup, which scans a filtered triangle list
// or searches a prebuilt box tree. Status and result are separate: 0 means the check ran, and the
// flag with its witness tells whether an uncovered point was found.
constexpr std::uint32_t kLeafSize = 8;
// Deepest recursion of the edge and triangle checks; below it a piece counts as covered.
constexpr int kMaxEdgeDepth = 64;
constexpr int kMaxTriangleDepth = 48;

// A cheap filter that must not lose a triangle: a point within reach of the triangle is within
// reach of its box on each axis. The converse fails, since a point off a box corner can pass at up
// to sqrt(3) times reach, so callers still measure the exact distance. The test is closed, and an
// invalid box holds no point.
bool InWidenedBox(const ZxgBoundingBox& box, const ZxgVector3d& p, double reach)
{
  return box.IsValid() && p.x >= box.min.x - reach && p.x <= box.max.x + reach && p.y >= box.min.y - reach &&
         p.y <= box.max.y + reach && p.z >= box.min.z - reach && p.z <= box.max.z + reach;
}

double DistanceToTriangle(const ZxAvelPenetrationTriangle& t, const ZxgVector3d& p)
{
  double corners[9];
  for (int k = 0; k < 3; ++k)
  {
    corners[3 * k] = t.corners[k].x;
    corners[3 * k + 1] = t.corners[k].y;
    corners[3 * k + 2] = t.corners[k].z;
  }
  return std::sqrt(SqDistPointTriangle(corners, p.AsArray()));
}

// Sets the flag together with the point. The checks answer 0 whether or not they found something,
// so callers have to read the flag after a status of 0.
void WriteWitness(const ZxgVector3d& p, bool& penetrating, double witness[3])
{
  penetrating = true;
  witness[0] = p.x;
  witness[1] = p.y;
  witness[2] = p.z;
}

// The record of triangle t of a soup: its point indices and corners. False when an index lies
// outside the points.
bool FillRecord(const ZxTStructArray<ZxgVector3d>& points, const ZxTArray<int>& triangles, std::uint32_t t,
                ZxAvelPenetrationTriangle& record)
{
  const std::int64_t pointCount = points.GetCount();
  for (int k = 0; k < 3; ++k)
  {
    // Triangle t owns three consecutive entries, so t = 2 reads entries 6, 7 and 8. When an index
    // is bad the record is left partly filled and must not be used.
    const int index = triangles[int(3 * t + std::uint32_t(k))];
    if (index < 0 || index >= pointCount)
      return false;
    record.indices[k] = std::uint32_t(index);
    record.corners[k] = points[index];
  }
  return true;
}

ZxgBoundingBox TriangleBox(const ZxAvelPenetrationTriangle& t)
{
  ZxgBoundingBox box;
  box.SetEmpty();
  for (const ZxgVector3d& c : t.corners)
    box.AddPoint(c, true);
  return box;
}

// Walks the segment from both ends. T1 covers a stretch starting at P and T2 one ending at Q, so
// only the gap between them is open, and the recursion continues on that gap with the triangles
// that cover its two ends. With I1 ending at 0.4 and I2 starting at 0.7, the next segment runs
// from 0.4 to 0.7 of PQ.
int EdgeCoverage(const double& lowerBound, const double& d, const ZxgVector3d& P, const ZxgVector3d& Q,
                 const ZxAvelPenetrationTriangle* T1, const ZxAvelPenetrationTriangle* T2,
                 const ZxAvelCoverageSolid& solid, bool& penetrating, double witness[3], int level)
{
  // A segment this short counts as covered even when a covering triangle is missing, because this
  // test comes before the null check.
  if ((P - Q).Length() < 1e-12 || level > kMaxEdgeDepth)
    return 0;
  if (T1 == nullptr || T2 == nullptr)
    return -1;
  ZxgInterval I1, I2;
  // An end point covered by its triangle lies in that triangle's reach even when rounding keeps
  // the swept search from seeing it: its stretch then starts (ends) at the end point itself.
  if (ComputeSweptSphereTriangleInterval(*T1, P, Q, &d, I1) != 0)
    I1 = ZxgInterval(0.0, 0.0);
  if (ComputeSweptSphereTriangleInterval(*T2, P, Q, &d, I2) != 0)
    I2 = ZxgInterval(1.0, 1.0);
  // The two stretches meet or overlap, which leaves no gap.
  if (I2.start <= I1.end)
    return 0;
  const ZxgVector3d G1 = P + (Q - P) * I1.end;
  const ZxgVector3d G2 = P + (Q - P) * I2.start;
  ZxAvelPointCoverage c1, c2;
  // G1 lies where T1's reach ends, so its distance to T1 is d up to rounding. T1 is excluded so
  // that rounding cannot make it cover its own boundary point again, which would stall the
  // recursion; the same holds for G2 and T2.
  solid.Cover(G1, d, 1.0, T1, c1);
  solid.Cover(G2, d, 1.0, T2, c2);
  // G2 is examined first, so it becomes the witness when both gap ends are uncovered.
  if (c2.coveringTriangle == nullptr)
  {
    WriteWitness(G2, penetrating, witness);
    return 0;
  }
  if (c1.coveringTriangle == nullptr)
  {
    WriteWitness(G1, penetrating, witness);
    return 0;
  }
  // The distance to one triangle is convex along a segment, so a triangle nearer than d to both
  // gap ends covers the whole gap.
  if (c1.coveringTriangle == c2.coveringTriangle)
    return 0;
  return EdgeCoverage(lowerBound, d, G1, G2, c1.coveringTriangle, c2.coveringTriangle, solid, penetrating, witness,
                      level + 1);
}

// The case split of a triangle whose corners p have the covering triangles t.
int CheckTriangle(const ZxgVector3d p[3], const ZxAvelPointCoverage* r[3], const ZxAvelCoverageSolid& solid,
                  const double& lowerBound, const double& d, bool& penetrating, double witness[3], int level);

// Splits the triangle at its edge midpoints into four of half the size and checks each with
// CheckTriangle, which comes back here for a piece it cannot settle. An uncovered midpoint ends
// the work at once as the witness.
int TriangleCoverage(const ZxgVector3d corners[3], const ZxAvelPointCoverage& rA, const ZxAvelPointCoverage& rB,
                     const ZxAvelPointCoverage& rC, const ZxAvelCoverageSolid& solid, const double& lowerBound,
                     const double& d, bool& penetrating, double witness[3], int level)
{
  const ZxgVector3d& A = corners[0];
  const ZxgVector3d& B = corners[1];
  const ZxgVector3d& C = corners[2];
  const ZxgVector3d mAB = (A + B) * 0.5;
  const ZxgVector3d mAC = (A + C) * 0.5;
  const ZxgVector3d mBC = (B + C) * 0.5;
  ZxAvelPointCoverage rAB, rAC, rBC;
  const ZxgVector3d* mids[3] = {&mAB, &mAC, &mBC};
  ZxAvelPointCoverage* midRecords[3] = {&rAB, &rAC, &rBC};
  for (int k = 0; k < 3; ++k)
  {
    solid.Cover(*mids[k], d, 1.1, nullptr, *midRecords[k]);
    if (midRecords[k]->coveringTriangle == nullptr)
    {
      WriteWitness(*mids[k], penetrating, witness);
      return 0;
    }
  }
  const ZxgVector3d sub[4][3] = {{A, mAB, mAC}, {mAC, mAB, mBC}, {mAB, B, mBC}, {mAC, mBC, C}};
  // The records must follow the same corner order as the points in sub. Each midpoint belongs to
  // three of the four pieces, so its coverage is looked up once and shared by pointer.
  const ZxAvelPointCoverage* subRecords[4][3] = {
    {&rA, &rAB, &rAC}, {&rAC, &rAB, &rBC}, {&rAB, &rB, &rBC}, {&rAC, &rBC, &rC}};
  for (int s = 0; s < 4; ++s)
  {
    const int status = CheckTriangle(sub[s], subRecords[s], solid, lowerBound, d, penetrating, witness, level + 1);
    if (status != 0)
      return -1;
    // The first witness is enough; the remaining pieces are not examined.
    if (penetrating)
      return 0;
  }
  return 0;
}

// Sorts a triangle by how many different triangles cover its corners, compared by address. Records
// must therefore come from one store, either the filtered list or the tree, for equality to mean
// the same triangle.
int CheckTriangle(const ZxgVector3d p[3], const ZxAvelPointCoverage* r[3], const ZxAvelCoverageSolid& solid,
                  const double& lowerBound, const double& d, bool& penetrating, double witness[3], int level)
{
  const ZxAvelPenetrationTriangle* T0 = r[0]->coveringTriangle;
  const ZxAvelPenetrationTriangle* T1 = r[1]->coveringTriangle;
  const ZxAvelPenetrationTriangle* T2 = r[2]->coveringTriangle;
  if (T0 == nullptr || T1 == nullptr || T2 == nullptr)
    return -1;
  int status = 0;
  // One triangle nearer than d to all three corners covers everything between them, by convexity.
  if (T0 == T1 && T1 == T2)
    return 0;
  // The edge p[0]p[1] is covered by the shared triangle, so only the two edges that run to p[2]
  // need the swept test. The two cases below do the same for the other corner pairs.
  if (T0 == T1)
  {
    status = EdgeCoverage(lowerBound, d, p[0], p[2], T0, T2, solid, penetrating, witness, 0);
    if (status == 0 && !penetrating)
      status = EdgeCoverage(lowerBound, d, p[1], p[2], T1, T2, solid, penetrating, witness, 0);
    return status;
  }
  if (T0 == T2)
  {
    status = EdgeCoverage(lowerBound, d, p[0], p[1], T0, T1, solid, penetrating, witness, 0);
    if (status == 0 && !penetrating)
      status = EdgeCoverage(lowerBound, d, p[1], p[2], T1, T2, solid, penetrating, witness, 0);
    return status;
  }
  if (T1 == T2)
  {
    status = EdgeCoverage(lowerBound, d, p[0], p[1], T0, T1, solid, penetrating, witness, 0);
    if (status == 0 && !penetrating)
      status = EdgeCoverage(lowerBound, d, p[0], p[2], T0, T2, solid, penetrating, witness, 0);
    return status;
  }
  // Three different covering triangles. The distance to a triangle is convex, so a triangle
  // nearer than d to all three corners covers the whole of this one (this holds in particular
  // when one of its corners is).
  for (const ZxAvelPenetrationTriangle* t : {T0, T1, T2})
  {
    if (DistanceToTriangle(*t, p[0]) < d && DistanceToTriangle(*t, p[1]) < d && DistanceToTriangle(*t, p[2]) < d)
      return 0;
  }
  // The size stop is skipped at level 0, so a small part triangle with three different covering
  // triangles still gets its midpoints tested once. Edges halve at each level: with a longest edge
  // of 10 and a bound of 0.01, level 10 has edges of about 0.0098 and stops.
  if (level > 0 && (p[1] - p[0]).Length() < lowerBound && (p[2] - p[1]).Length() < lowerBound &&
      (p[0] - p[2]).Length() < lowerBound)
    return 0;
  if (level > kMaxTriangleDepth)
    return 0;
  return TriangleCoverage(p, *r[0], *r[1], *r[2], solid, lowerBound, d, penetrating, witness, level);
}
} // namespace

// ---- The box tree ----

int ZxAvelPenetrationIndex::Build(const ZxTStructArray<ZxgVector3d>& points, const ZxTArray<int>& triangles)
{
  // Old records are dropped here, so covering-triangle pointers taken from an earlier build become
  // invalid.
  m_records.clear();
  m_boxes.clear();
  m_order.clear();
  m_nodes.clear();
  const std::uint32_t n = triangles.GetCount() / 3;
  m_records.resize(n);
  m_boxes.resize(n);
  std::vector<ZxgVector3d> centroids(n);
  for (std::uint32_t t = 0; t < n; ++t)
  {
    ZxAvelPenetrationTriangle& record = m_records[t];
    // On failure no nodes exist yet, so Query finds nothing and Nearest answers -1, although the
    // record count is already n.
    if (!FillRecord(points, triangles, t, record))
      return -1;
    m_boxes[t] = TriangleBox(record);
    centroids[t] = (record.corners[0] + record.corners[1] + record.corners[2]) * (1.0 / 3.0);
  }
  m_order.resize(n);
  // The tree permutes this list of triangle numbers; records and boxes keep the triangle order, so
  // answers remain the caller's triangle numbers.
  std::iota(m_order.begin(), m_order.end(), 0u);
  if (n > 0)
  {
    m_nodes.reserve(2 * (n / kLeafSize + 1));
    BuildNode(0, n, centroids);
  }
  return 0;
}

std::uint32_t ZxAvelPenetrationIndex::BuildNode(std::uint32_t first, std::uint32_t count,
                                                std::vector<ZxgVector3d>& centroids)
{
  // The node is addressed by number, not by reference, because the recursive calls append to
  // m_nodes and may move its storage.
  const std::uint32_t self = std::uint32_t(m_nodes.size());
  m_nodes.emplace_back();
  ZxgBoundingBox box;
  box.SetEmpty();
  for (std::uint32_t i = first; i < first + count; ++i)
    box.AddBox(m_boxes[m_order[i]]);
  m_nodes[self].box = box;
  // Splitting starts at nine triangles, so neither half is empty: 9 becomes 4 and 5, both leaves.
  if (count <= kLeafSize)
  {
    m_nodes[self].first = first;
    m_nodes[self].count = count;
    return self;
  }
  ZxgBoundingBox centreBox;
  centreBox.SetEmpty();
  for (std::uint32_t i = first; i < first + count; ++i)
    centreBox.AddPoint(centroids[m_order[i]], true);
  int axis = 0;
  const ZxgVector3d extent = centreBox.max - centreBox.min;
  // Splits along the widest spread of the centroids. Ties go to x first, then to y over z.
  if (extent.y > extent.x && extent.y >= extent.z)
    axis = 1;
  else if (extent.z > extent.x && extent.z > extent.y)
    axis = 2;
  const std::uint32_t half = count / 2;
  // A median split keeps the depth logarithmic whatever the geometry. Equal centroids are ordered
  // by triangle number, so which triangles go left or right is settled even when all centroids
  // coincide.
  std::nth_element(m_order.begin() + first, m_order.begin() + first + half, m_order.begin() + first + count,
                   [&](std::uint32_t a, std::uint32_t b) {
                     if (centroids[a][axis] != centroids[b][axis])
                       return centroids[a][axis] < centroids[b][axis];
                     return a < b;
                   });
  const std::uint32_t left = BuildNode(first, half, centroids);
  const std::uint32_t right = BuildNode(first + half, count - half, centroids);
  // The child numbers are stored only after both recursions have returned; a count of 0 marks the
  // node as inner.
  m_nodes[self].first = left;
  m_nodes[self].second = right;
  m_nodes[self].count = 0;
  return self;
}

void ZxAvelPenetrationIndex::Query(const ZxgVector3d& p, double reach, std::vector<std::uint32_t>& out) const
{
  out.clear();
  if (m_nodes.empty())
    return;
  // Each step removes one node and adds at most two, so the stack holds at most one more entry
  // than the tree has levels below the root. Halving keeps that far below 128; the check further
  // down guards the limit.
  std::uint32_t stack[128];
  int top = 0;
  stack[top++] = 0;
  while (top > 0)
  {
    const Node& node = m_nodes[stack[--top]];
    if (!InWidenedBox(node.box, p, reach))
      continue;
    if (node.count > 0)
    {
      for (std::uint32_t i = node.first; i < node.first + node.count; ++i)
      {
        if (InWidenedBox(m_boxes[m_order[i]], p, reach))
          out.push_back(m_order[i]);
      }
    }
    else
    {
      if (top + 2 > 128)
        throw ZxStrongAssertFailed();
      stack[top++] = node.second;
      stack[top++] = node.first;
    }
  }
  // Leaves list triangles in tree order, so sorting is what gives the ascending numbers.
  std::sort(out.begin(), out.end());
}

int ZxAvelPenetrationIndex::Nearest(const ZxgVector3d& p, double d, const ZxAvelPenetrationTriangle* excluded,
                                    double& distance) const
{
  // Written as a negated comparison so that a NaN distance is refused too.
  if (m_nodes.empty() || !(d > 0.0))
    return -1;
  // Branch and bound: a node whose box lies farther than the best distance so far holds no
  // better triangle (the bound is widened by a few units of rounding, so that no triangle whose
  // computed distance equals the best is lost to the box's own rounding).
  double best = d;
  std::uint32_t bestIndex = 0xFFFFFFFFu;
  // The distance from p to the box, 0 inside it. For the unit box and p = (4, 5, 0.5) the gaps are
  // 3, 4 and 0, giving 5. No triangle in the box can be nearer than this.
  auto boxDistance = [&p](const ZxgBoundingBox& box) {
    double s = 0.0;
    for (int k = 0; k < 3; ++k)
    {
      const double below = box.min[k] - p[k];
      const double above = p[k] - box.max[k];
      const double g = below > 0.0 ? below : (above > 0.0 ? above : 0.0);
      s += g * g;
    }
    return std::sqrt(s);
  };
  // Captures best by reference, so the bound tightens as nearer triangles are found.
  auto outside = [&best](double boxDist) { return boxDist > best * (1.0 + 1e-12) + 1e-300; };
  std::uint32_t stack[128];
  int top = 0;
  stack[top++] = 0;
  while (top > 0)
  {
    const Node& node = m_nodes[stack[--top]];
    if (!node.box.IsValid() || outside(boxDistance(node.box)))
      continue;
    if (node.count > 0)
    {
      for (std::uint32_t k = node.first; k < node.first + node.count; ++k)
      {
        const std::uint32_t i = m_order[k];
        const ZxAvelPenetrationTriangle& t = m_records[i];
        if (&t == excluded || outside(boxDistance(m_boxes[i])))
          continue;
        const double dist = DistanceToTriangle(t, p);
        // Nodes are visited by distance, not by number, so ties need an explicit rule: with
        // triangles 7 and 3 both at 0.2, number 3 wins whichever is met first.
        if (dist < d && (dist < best || (dist == best && i < bestIndex)))
        {
          best = dist;
          bestIndex = i;
        }
      }
      continue;
    }
    if (top + 2 > 128)
      throw ZxStrongAssertFailed();
    // The nearer child is searched first.
    const double a = boxDistance(m_nodes[node.first].box);
    const double b = boxDistance(m_nodes[node.second].box);
    if (a <= b)
    {
      // The stack returns the last entry first, so the nearer child is pushed last.
      stack[top++] = node.second;
      stack[top++] = node.first;
    }
    else
    {
      stack[top++] = node.first;
      stack[top++] = node.second;
    }
  }
  // Without a hit, distance is left untouched.
  if (bestIndex == 0xFFFFFFFFu)
    return -1;
  distance = best;
  return int(bestIndex);
}

// ---- Coverage ----

void ZxAvelCoverageSolid::Cover(const ZxgVector3d& p, double d, double widen, const ZxAvelPenetrationTriangle* excluded,
                                ZxAvelPointCoverage& out) const
{
  // Records are reset on each call, so a null covering triangle always belongs to this p.
  out = ZxAvelPointCoverage();
  double best = std::numeric_limits<double>::max();
  const double reach = widen * d;
  auto visit = [&](const ZxAvelPenetrationTriangle& t, int i) {
    const double dist = DistanceToTriangle(t, p);
    // The strict comparison keeps the first of equally near triangles, matching the tree's
    // lowest-number rule.
    if (dist < best)
    {
      if (dist < d)
      {
        out.distance = dist;
        out.coveringTriangle = &t;
      }
      best = dist;
      // In the scan this counts within the filtered list and may name a triangle at d or farther;
      // the tree gives the solid's own triangle number, and only for one nearer than d. Coverage
      // decisions rest on coveringTriangle, not on this index.
      out.nearestIndex = i;
    }
  };
  // The tree takes precedence when present, and widen then has no effect.
  if (index != nullptr)
  {
    double dist = 0.0;
    const int i = index->Nearest(p, d, excluded, dist);
    if (i >= 0)
    {
      out.distance = dist;
      out.nearestIndex = i;
      out.coveringTriangle = &index->GetRecord(std::uint32_t(i));
    }
    return;
  }
  for (std::uint32_t i = 0; i < count; ++i)
  {
    if (&records[i] == excluded)
      continue;
    // The triangle lies inside the ball about its circumcentre, so p is at least the centre
    // distance minus the radius away from it. With reach 1.1, radius 2 and a centre 3.5 away, the
    // gap is at least 1.5 and the triangle is skipped. A radius of -1 leaves the decision to the
    // box.
    if (radii[i] > 0.0 && (p - centres[i]).Length() > reach + radii[i])
      continue;
    if (!InWidenedBox(boxes[i], p, reach))
      continue;
    visit(records[i], int(i));
  }
}

// The flag is only ever set here, so the caller must clear it beforehand.
int TestEdgeCoverage(const double& lowerBound, const double& d, const ZxgVector3d& P, const ZxgVector3d& Q,
                     const ZxAvelPenetrationTriangle* T1, const ZxAvelPenetrationTriangle* T2,
                     const ZxAvelCoverageSolid& solid, bool& penetrating, double witness[3])
{
  return EdgeCoverage(lowerBound, d, P, Q, T1, T2, solid, penetrating, witness, 0);
}

// Splits at least once whatever the size, since the size stop is first consulted on the quarters.
// The flag must be false on entry, or the work ends after the first quarter. A corner without a
// covering triangle gives -1 unless an uncovered point turns up first.
int TestTriangleCoverage(const ZxgVector3d corners[3], const ZxAvelPointCoverage& rA, const ZxAvelPointCoverage& rB,
                         const ZxAvelPointCoverage& rC, const ZxAvelCoverageSolid& solid, const double& lowerBound,
                         const double& d, bool& penetrating, double witness[3])
{
  return TriangleCoverage(corners, rA, rB, rC, solid, lowerBound, d, penetrating, witness, 0);
}

// Runs one trial and stops at the first uncovered point, so the witness is some point deep enough,
// not the deepest one. It is written only when the flag is set.
int TestPenetrationAtDepth(const ZxTStructArray<ZxgVector3d>& partPoints, const ZxTStructArray<ZxgVector3d>& solidPoints,
                           const ZxTArray<int>& partTriangles, const ZxTArray<int>& solidTriangles,
                           const ZxPolyBrepData* part, const double& lowerBound, const double& d, bool& penetrating,
                           double witness[3], const ZxAvelPenetrationIndex* index)
{
  penetrating = false;
  const std::uint32_t pointCount = partPoints.GetCount();
  // An empty part succeeds with nothing found, before d is even validated.
  if (pointCount == 0)
    return 0;
  if (!(d > 0.0) || !std::isfinite(d))
    return -1;

  // The part's box widened by 1.1 d; its centre and half diagonal.
  ZxgBoundingBox partBox;
  partBox.SetEmpty();
  if (part != nullptr)
    part->ComputeBox(partBox, nullptr);
  // Falls back to the points when no part is given or its box is not valid.
  if (!partBox.IsValid())
  {
    for (std::uint32_t i = 0; i < pointCount; ++i)
      partBox.AddPoint(partPoints[int(i)], true);
  }
  const double widen = 1.1 * d;
  for (int k = 0; k < 3; ++k)
  {
    // Every part point stays at least 1.1 d inside the widened box, so a solid triangle wholly
    // outside it cannot cover any of them and may be dropped.
    partBox.min[k] -= widen;
    partBox.max[k] += widen;
  }
  const ZxgVector3d c0 = (partBox.min + partBox.max) * 0.5;
  const double R = (partBox.max - c0).Length();
  // Subdivision stops at edges shorter than the lower bound, floored at a millionth of the
  // part's size so that a zero tolerance still ends it.
  const double lower = std::max(lowerBound, 1e-6 * R);

  // The kept solid triangles (the plain loop) or the tree.
  ZxAvelCoverageSolid solid;
  // The solid holds bare pointers into these arrays, and the coverage records point into the first
  // one, so they have to live until the trial ends.
  std::vector<ZxAvelPenetrationTriangle> records;
  std::vector<ZxgBoundingBox> boxes;
  std::vector<ZxgVector3d> centres;
  std::vector<double> radii;
  if (index != nullptr)
  {
    solid.index = index;
  }
  else
  {
    const std::uint32_t n = solidTriangles.GetCount() / 3;
    records.reserve(n);
    for (std::uint32_t t = 0; t < n; ++t)
    {
      ZxAvelPenetrationTriangle record;
      // Indices are checked before any filter, so a bad one fails the trial even for a far
      // triangle. With a tree the solid's arrays are not read at all.
      if (!FillRecord(solidPoints, solidTriangles, t, record))
        return -1;
      double centre[3] = {0.0, 0.0, 0.0};
      double radius = -1.0;
      const bool circle = ComputeTriangleCircumcircle(record.corners[0].AsArray(), record.corners[1].AsArray(),
                                                      record.corners[2].AsArray(), centre, radius) == 0;
      // A triangle without a circumcircle, such as a degenerate one, is still kept if its box
      // passes; the negative radius marks its centre as unusable.
      if (!circle)
        radius = -1.0;
      else if ((ZxgVector3d(centre) - c0).Length() > R + widen + radius)
        continue;
      const ZxgBoundingBox box = TriangleBox(record);
      if (box.max.x < partBox.min.x || box.min.x > partBox.max.x || box.max.y < partBox.min.y ||
          box.min.y > partBox.max.y || box.max.z < partBox.min.z || box.min.z > partBox.max.z)
        continue;
      // The four arrays grow in step, because Cover reads them with one common index.
      records.push_back(record);
      boxes.push_back(box);
      centres.push_back(ZxgVector3d(centre));
      radii.push_back(radius);
    }
    // Taken only after the last insertion, since growth could move the storage. If nothing was
    // kept, the first part point is already uncovered.
    solid.records = records.data();
    solid.boxes = boxes.data();
    solid.centres = centres.data();
    solid.radii = radii.data();
    solid.count = std::uint32_t(records.size());
  }

  // Corners, in index order: the first uncovered one is the witness.
  std::vector<ZxAvelPointCoverage> coverage(pointCount);
  for (std::uint32_t i = 0; i < pointCount; ++i)
  {
    // One record per point serves all part triangles that share it, so no corner is looked up
    // twice.
    solid.Cover(partPoints[int(i)], d, 1.1, nullptr, coverage[i]);
    if (coverage[i].coveringTriangle == nullptr)
    {
      WriteWitness(partPoints[int(i)], penetrating, witness);
      return 0;
    }
  }

  // Edges and faces of the part triangles.
  const std::uint32_t triangleCount = partTriangles.GetCount() / 3;
  for (std::uint32_t t = 0; t < triangleCount; ++t)
  {
    ZxgVector3d p[3];
    const ZxAvelPointCoverage* r[3];
    for (int k = 0; k < 3; ++k)
    {
      const int i = partTriangles[int(3 * t + std::uint32_t(k))];
      if (i < 0 || std::uint32_t(i) >= pointCount)
        return -1;
      p[k] = partPoints[i];
      r[k] = &coverage[std::uint32_t(i)];
    }
    // Passes the floored bound, not the caller's, and level 0 so that the size stop does not apply
    // to the part's own triangles.
    if (CheckTriangle(p, r, solid, lower, d, penetrating, witness, 0) != 0)
      return -1;
    if (penetrating)
      return 0;
  }
  return 0;
}
