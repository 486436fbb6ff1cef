// Swept-sphere interval search against the corners, edges and face of a triangle.
#include "solidintersect/ZxSweptSphere.h"

#include <cstdlib>

#include <zx/geom/ZxgMeasures.h>

namespace
{
// The critical parameters of one feature test: at most a handful, then 0 and 1, sorted.
struct Parameters
{
  // Twelve slots leave room to spare: the corner test adds at most two values, the edge test four
  // and the face test five, and Close adds two more. Add drops a value once the list is full.
  double values[12];
  int count = 0;

  void Add(double t)
  {
    if (count < 12)
      values[count++] = t;
  }
  void Close()
  {
    // With the ends in the list the stretches cover the whole motion, so a feature with no
    // critical parameter is still tested once, on [0, 1].
    Add(0.0);
    Add(1.0);
    std::qsort(values, std::size_t(count), sizeof(double), &CompareDoublesAscending);
  }
  // The first stretch between consecutive parameters within [0, 1] whose midpoint centre is in
  // the feature's reach.
  template <class Reach>
  bool FirstStretch(const ZxgVector3d& start, const ZxgVector3d& motion, Reach inReach, ZxgInterval& interval) const
  {
    // A centre can enter or leave the reach only at a critical parameter, so the midpoint decides
    // for its whole stretch. With 0, 0.4, 0.6 and 1, a hit at 0.5 answers [0.4, 0.6].
    for (int i = 1; i < count; ++i)
    {
      const double t0 = values[i - 1];
      const double t1 = values[i];
      // The corner test adds its roots unfiltered, so the list may hold values such as -0.4 or
      // 1.6. As 0 and 1 are listed too, no stretch straddles an end of the motion.
      if (t0 < 0.0 || t1 > 1.0)
        continue;
      if (inReach(start + motion * (0.5 * (t0 + t1))))
      {
        interval = ZxgInterval(t0, t1);
        return true;
      }
    }
    return false;
  }
};

ZxgVector3d At(const ZxgVector3d& start, const ZxgVector3d& motion, double t)
{
  return start + motion * t;
}
} // namespace

bool IsPointInTriangle(const ZxgVector3d& a, const ZxgVector3d& b, const ZxgVector3d& c, const ZxgVector3d& p)
{
  const ZxgVector3d c0 = (b - a).Cross(p - a);
  const ZxgVector3d c1 = (c - b).Cross(p - b);
  const ZxgVector3d c2 = (a - c).Cross(p - c);
  // All three pairs are needed, because a point on the line of an edge makes one product zero and
  // that agrees with everything. For (0,0), (1,0), (0,1) and p = (2,0), c0 is 0, but c1 and c2
  // have z of -1 and 2, so only the last test rejects p.
  return c1.Dot(c0) >= 0.0 && c2.Dot(c0) >= 0.0 && c2.Dot(c1) >= 0.0;
}

bool IsPointInTriangle(const double corners[9], const ZxgVector3d& p)
{
  return IsPointInTriangle(ZxgVector3d(corners), ZxgVector3d(corners + 3), ZxgVector3d(corners + 6), p);
}

int UniteIntervals(ZxgInterval& a, const ZxgInterval& b)
{
  if (!a.IsValid())
  {
    // With both empty, a is set to the inverted interval (1, -1), whatever empty form it had
    // before.
    a = b.IsValid() ? b : ZxgInterval(1.0, -1.0);
  }
  else if (b.IsValid())
  {
    // The gap between separate intervals is filled: [0.1, 0.2] and [0.5, 0.6] give [0.1, 0.6].
    if (b.start < a.start)
      a.start = b.start;
    if (b.end > a.end)
      a.end = b.end;
  }
  return a.IsValid() ? 0 : -1;
}

int FindSegmentIntervalsInSpheres(const ZxAvelPenetrationTriangle& triangle, const ZxgVector3d& start,
                                  const ZxgVector3d& end, const double* radius, bool found[3],
                                  ZxgInterval intervals[3])
{
  const double r = *radius;
  const ZxgVector3d d = end - start;
  for (int k = 0; k < 3; ++k)
  {
    found[k] = false;
    const ZxgVector3d& p = triangle.corners[k];
    const ZxgVector3d w = p - start;
    int rootCount = 0;
    double roots[2] = {0.0, 0.0};
    // Squaring |start + t d - p| = r gives d.d t^2 - 2 d.w t + w.w - r^2 = 0. A motion of length
    // 10 straight through a corner at its middle, with r = 1, gives 100 t^2 - 100 t + 24 = 0 and
    // the roots 0.4 and 0.6.
    const int status = SolveQuadratic(d.Dot(d), -2.0 * d.Dot(w), w.Dot(w) - r * r, rootCount, roots);
    if (status != 0)
      return status;
    Parameters list;
    for (int i = 0; i < rootCount; ++i)
      list.Add(roots[i]);
    list.Close();
    // The comparison is strict, so a motion that only grazes the sphere around the corner finds
    // nothing.
    found[k] = list.FirstStretch(start, d, [&](const ZxgVector3d& c) { return (c - p).SquareLength() < r * r; },
                                 intervals[k]);
  }
  return 0;
}

int ComputeSweptSphereEdgeInterval(const ZxgVector3d& e0, const ZxgVector3d& e1, const ZxgVector3d& start,
                                   const ZxgVector3d& end, const double* radius, ZxgInterval& interval, bool& found)
{
  found = false;
  const double r = *radius;
  const ZxgVector3d d = end - start;
  const ZxgVector3d u = e1 - e0;
  const double L2 = u.SquareLength();
  ZxgVector3d uHat = u;
  ZxgVector3d dHat = d;
  // An edge without length has no direction to build a cylinder on, and its place is covered by
  // the corner tests.
  if (uHat.Normalize() != 0 || dHat.Normalize() != 0)
    return 0;
  const double len = d.Length();

  Parameters list;
  // q0 and q1 are the ends of the motion moved along the edge into the plane across e0. If they
  // coincide, the motion runs parallel to the edge and cannot cross the cylinder's surface, so
  // only the end planes matter.
  const ZxgVector3d q0 = start - uHat * (start - e0).Dot(uHat);
  const ZxgVector3d q1 = end - uHat * (end - e0).Dot(uHat);
  if ((q1 - q0).Length() >= 1e-12)
  {
    int count = 0;
    double s[2] = {0.0, 0.0};
    if (IntersectLineCylinder(q0.AsArray(), dHat.AsArray(), e0.AsArray(), uHat.AsArray(), r, 1e-12, count, s) == 0)
    {
      for (int i = 0; i < count; ++i)
      {
        // dHat has unit length, so s is a distance: 4 on a motion of length 10 is t = 0.4.
        const double t = s[i] / len;
        // The ends are left to Close. The edge's reach includes its boundary, so a second 0 in the
        // list could let the empty stretch [0, 0] win.
        if (t > 0.0 && t < 1.0)
          list.Add(t);
      }
    }
  }
  for (const ZxgVector3d* planePoint : {&e0, &e1})
  {
    double s = 0.0;
    if (IntersectLinePlaneParameter(start.AsArray(), dHat.AsArray(), planePoint->AsArray(), uHat.AsArray(), s) == 0)
    {
      const double t = s / len;
      if (t > 0.0 && t < 1.0)
        list.Add(t);
    }
  }
  list.Close();
  found = list.FirstStretch(
    start, d,
    [&](const ZxgVector3d& c) {
      const ZxgVector3d f = e0 + uHat * (c - e0).Dot(uHat);
      // The squared length alone would also accept a foot lying behind e0, which the sign of the
      // last product rules out.
      return (f - c).SquareLength() <= r * r && (f - e0).SquareLength() <= L2 && (f - e0).Dot(u) >= 0.0;
    },
    interval);
  return 0;
}

int ComputeSweptSphereFaceInterval(const ZxAvelPenetrationTriangle& triangle, const ZxgVector3d& start,
                                   const ZxgVector3d& end, const double* radius, ZxgInterval& interval, bool& found)
{
  found = false;
  const double r = *radius;
  const ZxgVector3d* P = triangle.corners;
  ZxgVector3d nHat = (P[1] - P[0]).Cross(P[2] - P[0]);
  if (nHat.Normalize() != 0)
    return 0; // collinear corners: no face, the corner and edge stretches cover the triangle
  const ZxgVector3d n = nHat * r;
  const ZxgVector3d d = end - start;
  const ZxgVector3d plus[3] = {P[0] + n, P[1] + n, P[2] + n};
  const ZxgVector3d minus[3] = {P[0] - n, P[1] - n, P[2] - n};

  Parameters list;
  // The two offset planes, within their offset triangles.
  for (const ZxgVector3d* side : {plus, minus})
  {
    double t = 0.0;
    // Here d is not normalized, so t is already the motion parameter and needs no division by the
    // length.
    if (IntersectLinePlaneParameter(start.AsArray(), d.AsArray(), side[0].AsArray(), n.AsArray(), t) == 0 && t > 0.0 &&
        t < 1.0 && IsPointInTriangle(side[0], side[1], side[2], At(start, d, t)))
      list.Add(t);
  }
  // The three side walls through the edges of the lower offset triangle along 2n.
  const ZxgVector3d height = n * 2.0;
  const int walls[3][2] = {{0, 1}, {0, 2}, {1, 2}};
  for (const auto& w : walls)
  {
    const ZxgVector3d& a = minus[w[0]];
    const ZxgVector3d edge = minus[w[1]] - a;
    ZxgVector3d normal = edge.Cross(plus[w[0]] - a);
    if (normal.Normalize() != 0)
      continue;
    double t = 0.0;
    if (IntersectLinePlaneParameter(start.AsArray(), d.AsArray(), a.AsArray(), normal.AsArray(), t) != 0 || t <= 0.0 ||
        t >= 1.0)
      continue;
    // Within the wall: between the planes across the edge's ends and between the offset planes.
    const ZxgVector3d x = At(start, d, t) - a;
    const double along = x.Dot(edge) / edge.SquareLength();
    const double up = x.Dot(height) / height.SquareLength();
    if (along >= 0.0 && along <= 1.0 && up >= 0.0 && up <= 1.0)
      list.Add(t);
  }
  list.Close();
  found = list.FirstStretch(
    start, d,
    [&](const ZxgVector3d& c) {
      // h is the signed height above the plane. Taking it off projects the centre into the plane,
      // as IsPointInTriangle requires.
      const double h = (c - P[0]).Dot(nHat);
      return std::abs(h) < r && IsPointInTriangle(P[0], P[1], P[2], c - nHat * h);
    },
    interval);
  return 0;
}

int ComputeSweptSphereTriangleInterval(const ZxAvelPenetrationTriangle& triangle, const ZxgVector3d& start,
                                       const ZxgVector3d& end, const double* radius, ZxgInterval& interval)
{
  // Slots 0 to 2 belong to the corners, 3 to 5 to the edges and 6 to the face.
  bool found[7] = {false, false, false, false, false, false, false};
  ZxgInterval parts[7];
  if (FindSegmentIntervalsInSpheres(triangle, start, end, radius, found, parts) != 0)
    return -1;
  const ZxgVector3d* P = triangle.corners;
  ComputeSweptSphereEdgeInterval(P[0], P[1], start, end, radius, parts[3], found[3]);
  ComputeSweptSphereEdgeInterval(P[1], P[2], start, end, radius, parts[4], found[4]);
  ComputeSweptSphereEdgeInterval(P[0], P[2], start, end, radius, parts[5], found[5]);
  ComputeSweptSphereFaceInterval(triangle, start, end, radius, parts[6], found[6]);
  bool any = false;
  ZxgInterval hull;
  for (int k = 0; k < 7; ++k)
  {
    if (!found[k])
      continue;
    // The first stretch found replaces the hull outright, so the result does not depend on what a
    // default interval holds.
    if (!any)
      hull = parts[k];
    else
      UniteIntervals(hull, parts[k]);
    any = true;
  }
  if (!any)
    return -1;
  interval = hull;
  return 0;
}
