/*
 * Measures how far apart two triangle meshes lie by finding, for each centroid of one mesh, the
 * nearest point of the other. CompareTessellations builds a box per triangle and a box tree per
 * mesh, then walks A against B and, while no triangle has deviated, B against A. Each walk calls
 * FindNearestOnMesh, which descends the tree and skips boxes that cannot improve the best distance
 * so far. Both walks share one identical flag and one farthest pair, so the result covers
 * whichever walks ran. The boxes and the tree must come from the same points and indices that are
 * searched.
 */
#include "compare/ZxMeshDeviation.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>

#include <zx/base/ZxStrongAssertFailed.h>
#include <zx/model/ZxPoint.h>
#include <zx/string/ZxString.h>

#include "compare/ZxTriangleBoxTree.h"
#include "foundation/ZxTriangleDistances.h"

namespace
{
// A name formatted with one double into bounded narrow text.
ZxString FormatName(const char* format, double value)
{
  // Even the largest double printed with %f takes 309 digits before the point, so 512 characters
  // hold it together with the short texts used here; snprintf would cut anything longer. An
  // infinite distance prints as text such as "inf".
  char text[512];
  std::snprintf(text, sizeof text, format, value);
  return ZxString(text);
}

ZxPtr<ZxRepresentationItem> NamedPoint(const ZxgVector3d& p, const ZxString& name)
{
  ZxPtr<ZxRepresentationItem> point(ZxPoint::Create(p.x, p.y, p.z));
  point->SetName(name);
  return point;
}

double Distance(const ZxgVector3d& a, const ZxgVector3d& b)
{
  const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The distance of the farthest pair: +infinity when a walked triangle found no nearest point.
double FarthestDistance(const ZxMeshDeviationFarthest& farthest)
{
  return farthest.unmatched ? std::numeric_limits<double>::infinity() : Distance(farthest.first, farthest.second);
}

// True when p lies outside box grown by r on every side. A NaN coordinate fails both comparisons
// and so does not count as outside, which means such a point is not pruned here.
bool OutsideWidened(const ZxgVector3d& p, const ZxgBoundingBox& box, double r)
{
  for (int i = 0; i < 3; ++i)
  {
    if (p[i] < box.min[i] - r || p[i] > box.max[i] + r)
      return true;
  }
  return false;
}

// Sums the squared gap per axis; an axis on which p lies within the box adds 0. With a box from 0
// to 2 on each axis, the point (3, 1, -2) gives 1 + 0 + 4 = 5.
double SquaredBoxDistance(const ZxgVector3d& p, const ZxgBoundingBox& box)
{
  double d = 0.0;
  for (int i = 0; i < 3; ++i)
  {
    const double below = box.min[i] - p[i], above = p[i] - box.max[i];
    const double gap = below > 0.0 ? below : (above > 0.0 ? above : 0.0);
    d += gap * gap;
  }
  return d;
}

// The faces of the box belong to it. The negated test makes a NaN coordinate count as not inside.
bool Inside(const ZxgVector3d& p, const ZxgBoundingBox& box)
{
  for (int i = 0; i < 3; ++i)
  {
    if (!(p[i] >= box.min[i] && p[i] <= box.max[i]))
      return false;
  }
  return true;
}
} // namespace

int ComputeTriangleBoxes(const ZxTStructArray<ZxgVector3d>& points, const ZxTArray<unsigned int>& indices,
                         ZxSArray<ZxgBoundingBox>& boxes)
{
  if (indices.GetCount() % 3 != 0)
    throw ZxStrongAssertFailed();
  const unsigned int count = indices.GetCount() / 3;
  boxes.SetCapacity(count);
  boxes.SetSize(count);
  for (unsigned int k = 0; k < count; ++k)
  {
    // A fresh box for each triangle, grown by its three corners; a triangle lying in an axis plane
    // gives a box without thickness, which the inclusive tests still handle.
    ZxgBoundingBox box;
    for (unsigned int c = 0; c < 3; ++c)
      box.AddPoint(points[int(indices[int(3 * k + c)])], true);
    boxes[int(k)] = box;
  }
  return 0;
}

// The caller sets best to the start limit, as a squared distance, and nearest to a fallback value;
// both stay untouched when nothing nearer is found. Recursion passes the same best on, so each
// triangle measured can shrink the search for all that follow.
int FindNearestOnMesh(const ZxgVector3d& query, const ZxTStructArray<ZxgVector3d>& points,
                      const ZxTArray<unsigned int>& indices, const ZxSArray<ZxgBoundingBox>& boxes,
                      const ZxTriangleBoxTreeNode& node, double& best, ZxgVector3d& nearest)
{
  // best is squared, so its root is the search radius. The widened box contains every point within
  // that radius of the box, so skipping the node loses no nearer triangle. With best = 4, a point
  // 3 away from the box along one axis is skipped.
  if (OutsideWidened(query, node.box, std::sqrt(best)))
    return 0;
  if (!node.IsLeaf())
  {
    const ZxTriangleBoxTreeNode* first = node.firstChild;
    const ZxTriangleBoxTreeNode* second = node.secondChild;
    // The child whose box holds the point first; when neither holds it, the nearer box first.
    const bool inFirst = Inside(query, first->box), inSecond = Inside(query, second->box);
    // Visiting the more promising child first shrinks best early, so the other child is often
    // skipped at its own box test. Both children are still visited; the order can decide which of
    // two equally near points is kept.
    if ((inSecond && !inFirst) ||
        (!inFirst && !inSecond && SquaredBoxDistance(query, second->box) < SquaredBoxDistance(query, first->box)))
    {
      const ZxTriangleBoxTreeNode* swap = first;
      first = second;
      second = swap;
    }
    FindNearestOnMesh(query, points, indices, boxes, *first, best, nearest);
    FindNearestOnMesh(query, points, indices, boxes, *second, best, nearest);
    return 0;
  }
  const unsigned int n = node.triangles.GetCount();
  for (unsigned int i = 0; i < n; ++i)
  {
    const unsigned int k = node.triangles[int(i)];
    // The same test for the single triangle, with the radius as it stands after the triangles
    // before it.
    if (OutsideWidened(query, boxes[int(k)], std::sqrt(best)))
      continue;
    const ZxgVector3d& a = points[int(indices[int(3 * k)])];
    const ZxgVector3d& b = points[int(indices[int(3 * k + 1)])];
    const ZxgVector3d& c = points[int(indices[int(3 * k + 2)])];
    const ZxgVector3d e0 = b - a, e1 = c - a;
    double s = 0.0, t = 0.0;
    // s and t are the weights of the nearest point along e0 (a to b) and e1 (a to c), so the point
    // is a + s * e0 + t * e1.
    SqDistPointTriangleParam(query.AsArray(), a.AsArray(), b.AsArray(), c.AsArray(), e0.AsArray(), e1.AsArray(), s, t);
    // The squared distance to the nearest point itself: the quadratic form's value loses half the
    // digits near 0 (a mesh against itself would read 1e-9 instead of 1e-16).
    const ZxgVector3d foot(a.x + s * e0.x + t * e1.x, a.y + s * e0.y + t * e1.y, a.z + s * e0.z + t * e1.z);
    const ZxgVector3d gap = query - foot;
    const double d = gap.x * gap.x + gap.y * gap.y + gap.z * gap.z;
    // Strict, so the first of several equally near points stays, and a NaN distance is never
    // taken.
    if (d < best)
    {
      best = d;
      nearest = foot;
    }
  }
  return 0;
}

// identical is only ever lowered here, so the caller must set it to true beforehand. farthest is
// likewise carried on from its incoming state, which lets two walks share one pair.
int CompareTessellationOneWay(const ZxTStructArray<ZxgVector3d>& walkedPoints,
                              const ZxTArray<unsigned int>& walkedIndices,
                              const ZxTStructArray<ZxgVector3d>& otherPoints,
                              const ZxTArray<unsigned int>& otherIndices, const ZxSArray<ZxgBoundingBox>& otherBoxes,
                              const ZxTriangleBoxTreeNode& otherRoot, double tolerance, bool& identical,
                              ZxMeshDeviationFarthest& farthest, const ZxSArray<double>* tolerances,
                              const ZxTArray<unsigned int>* faceIds, ZxTArray<unsigned int>* deviating,
                              ZxSet* debugSet)
{
  if (walkedIndices.GetCount() % 3 != 0)
    throw ZxStrongAssertFailed();
  const unsigned int count = walkedIndices.GetCount() / 3;
  for (unsigned int k = 0; k < count; ++k)
  {
    const double t = tolerances != nullptr ? (*tolerances)[int(k)] : tolerance;
    const unsigned int faceId = faceIds != nullptr ? (*faceIds)[int(k)] : 0u;
    const ZxgVector3d& a = walkedPoints[int(walkedIndices[int(3 * k)])];
    const ZxgVector3d& b = walkedPoints[int(walkedIndices[int(3 * k + 1)])];
    const ZxgVector3d& c = walkedPoints[int(walkedIndices[int(3 * k + 2)])];
    const ZxgVector3d sum = a + b + c;
    const ZxgVector3d centroid(sum.x / 3.0, sum.y / 3.0, sum.z / 3.0);

    // The start value doubles as the mark for "nothing found", since a hit must be strictly below
    // it.
    double best = DBL_MAX;
    ZxgVector3d nearest(0.0, 0.0, 0.0);
    FindNearestOnMesh(centroid, otherPoints, otherIndices, otherBoxes, otherRoot, best, nearest);
    // Nothing found when the other tree holds no triangle (best is still the start value).
    const bool matched = best < DBL_MAX;

    // Written as a negation so that a NaN tolerance deviates. Both sides are squared: with t =
    // 0.5, a distance of 0.6 compares 0.36 with 0.25 and deviates.
    if (!matched || !(best <= t * t))
    {
      identical = false;
      if (faceIds != nullptr && deviating != nullptr)
      {
        bool listed = false;
        for (unsigned int id : *deviating)
        {
          if (id == faceId)
          {
            listed = true;
            break;
          }
        }
        if (!listed)
          deviating->Add(faceId);
      }
      // Without a match, nearest is still the origin it started with, so no pair of points is
      // drawn.
      if (debugSet != nullptr && matched)
      {
        ZxPtr<ZxSet> group(new ZxSet());
        group->SetName(FormatName("Points trop eloignes (tol face = %f)", t));
        ZxPtr<ZxRepresentationItem> p1 = NamedPoint(centroid, ZxString("Point"));
        ZxPtr<ZxRepresentationItem> p2 = NamedPoint(nearest, ZxString("Point sur l'autre tessellation"));
        group->Add(p1);
        group->Add(p2);
        debugSet->Add(ZxPtr<ZxRepresentationItem>(group));
      }
    }
    if (!matched)
    {
      // The first unmatched triangle fixes the pair for good: later triangles, matched or not, no
      // longer replace it. Its second point is then the origin, and FarthestDistance answers
      // infinity.
      if (!farthest.unmatched)
      {
        farthest.unmatched = true;
        farthest.first = centroid;
        farthest.second = nearest;
      }
    }
    else if (best > farthest.squaredDistance && !farthest.unmatched)
    {
      // Reached for triangles within tolerance too, so the farthest distance is known even when
      // the meshes agree.
      farthest.squaredDistance = best;
      farthest.first = centroid;
      farthest.second = nearest;
    }
  }
  return 0;
}

enum_ZxStatus CompareTessellations(const ZxTStructArray<ZxgVector3d>& pointsA,
                                   const ZxTStructArray<ZxgVector3d>& pointsB, const ZxTArray<unsigned int>& indicesA,
                                   const ZxTArray<unsigned int>& indicesB, double tolerance, bool& identical,
                                   const ZxSArray<double>* tolerancesA, const ZxSArray<double>* tolerancesB,
                                   double* farthest, ZxSet* debugSet, const ZxTArray<unsigned int>* faceIdsA,
                                   const ZxTArray<unsigned int>* faceIdsB, ZxTArray<unsigned int>* deviatingA,
                                   ZxTArray<unsigned int>* deviatingB)
{
  identical = true;
  ZxSArray<ZxgBoundingBox> boxesA, boxesB;
  ComputeTriangleBoxes(pointsA, indicesA, boxesA);
  ComputeTriangleBoxes(pointsB, indicesB, boxesB);
  ZxTriangleBoxTreeNode rootA, rootB;
  // The trees need the finished boxes. Each walk searches the tree of the other mesh, so both are
  // built up front.
  BuildTriangleBoxTree(pointsA, indicesA, boxesA, rootA);
  BuildTriangleBoxTree(pointsB, indicesB, boxesB, rootB);

  ZxMeshDeviationFarthest pair;
  CompareTessellationOneWay(pointsA, indicesA, pointsB, indicesB, boxesB, rootB, tolerance, identical, pair,
                            tolerancesA, faceIdsA, deviatingA, debugSet);
  // Once A has deviated the answer is settled: B is not walked, deviatingB gains no ids, and the
  // farthest pair comes from A's centroids alone.
  if (identical)
  {
    CompareTessellationOneWay(pointsB, indicesB, pointsA, indicesA, boxesA, rootA, tolerance, identical, pair,
                              tolerancesB, faceIdsB, deviatingB, debugSet);
  }
  const double d = FarthestDistance(pair);
  // Always this call's farthest distance, whatever the value held before.
  if (farthest != nullptr)
    *farthest = d;
  if (debugSet != nullptr)
  {
    debugSet->Add(NamedPoint(pair.first, FormatName("Point 1 distance maxi (dist=%f)", d)));
    debugSet->Add(NamedPoint(pair.second, FormatName("Point 2 distance maxi (dist=%f)", d)));
  }
  return ZxStatus_Success;
}
