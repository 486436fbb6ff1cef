/*
 * Answers point, circle and box questions about one triangle, without state between calls. The
 * point test works in double precision and stops at the first match, from vertices through edges
 * to the interior. The box test works in single precision and stops at the first separating axis;
 * its last axis, the triangle's normal, is left to the plane/box test.
 */
#include "foundation/ZxTriangleClassification.h"

#include <cmath>

#include <zx/geom/ZxgMeasures.h>
#include <zx/geom/ZxgVector3d.h>

namespace
{
using V = ZxgVector3d;

inline float Dot(const float a[3], const float b[3])
{
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// std::fmin and std::fmax without the library call (a NaN is dropped for the other value); the
// sign of a zero result may differ, which no comparison below sees.
inline float Min(float x, float y)
{
  return x < y ? x : (y == y ? y : x);
}
inline float Max(float x, float y)
{
  return x > y ? x : (y == y ? y : x);
}

// Projection interval of the three (moved) vertices on an axis, against the box radius.
bool SeparatedOnAxis(const float axis[3], const float T[3][3], const float half[3])
{
  const float p0 = Dot(axis, T[0]), p1 = Dot(axis, T[1]), p2 = Dot(axis, T[2]);
  const float lo = Min(p0, Min(p1, p2));
  const float hi = Max(p0, Max(p1, p2));
  const float radius = std::fabs(axis[0]) * half[0] + std::fabs(axis[1]) * half[1] + std::fabs(axis[2]) * half[2];
  // Strict comparisons make touching count as overlap. An edge parallel to a box axis, or of no
  // length, gives a zero axis: all projections and the radius are 0, so it never separates.
  return lo > radius || hi < -radius;
}
} // namespace

void ClassifyPointOnTriangle(const double V0[3], const double V1[3], const double V2[3], const double N[3],
                             const double P[3], double tol, std::uint8_t* code, std::uint32_t* index)
{
  double projected[3];
  if (ProjectPointOnPlane(P, V0, N, projected) != 0)
  {
    projected[0] = P[0];
    projected[1] = P[1];
    projected[2] = P[2];
  }
  const V p(projected);
  const V v[3] = {V(V0), V(V1), V(V2)};
  // Vertices compare with <= and edges with <. With tol = 0 an exact vertex still matches, while a
  // point on an edge falls through to the cross products, which count it as inside.
  const double tol2 = tol * tol;
  for (std::uint32_t i = 0; i < 3; ++i)
  {
    if ((p - v[i]).SquareLength() <= tol2)
    {
      *code = ZxPointOnTriangleVertex;
      *index = i;
      return;
    }
  }
  // Filled by the edge loop; when no edge matches, all three vectors are ready for the cross
  // products below.
  V e[3];
  for (std::uint32_t i = 0; i < 3; ++i)
  {
    const V& start = v[i];
    e[i] = v[(i + 1) % 3] - start;
    const V w = p - start;
    const double d = DistancePointLine(start.AsArray(), e[i].AsArray(), projected);
    if (d < tol && e[i].Dot(w) >= 0.0 && e[i].SquareLength() >= w.SquareLength())
    {
      *code = ZxPointOnTriangleEdge;
      *index = i;
      return;
    }
  }
  // All three pairs must be compared. For V0 (0,0), V1 (1,0), V2 (0,1) and p (2,0), c0 is 0 and
  // hides the first two products; c1 = -1 and c2 = 2 disagree, so p is outside.
  const V c0 = e[0].Cross(p - v[0]);
  const V c1 = e[1].Cross(p - v[1]);
  const V c2 = e[2].Cross(p - v[2]);
  *code = (c1.Dot(c0) >= 0.0 && c2.Dot(c0) >= 0.0 && c2.Dot(c1) >= 0.0) ? ZxPointInsideTriangle
                                                                            : ZxPointOutsideTriangle;
}

// Intersects the perpendicular bisectors of AB and BC within the triangle's plane. For (0,0,0),
// (2,0,0), (2,2,0) they start at (1,0,0) and (2,1,0) and meet at (1,1,0), with radius sqrt(2).
int ComputeTriangleCircumcircle(const double A[3], const double B[3], const double C[3], double centre[3],
                                double& radius)
{
  const V a(A), b(B), c(C);
  const V m1 = (a + b) * 0.5, m2 = (b + c) * 0.5;
  const V n = (b - a).Cross(c - b);
  V d1 = (b - a).Cross(n);
  V d2 = (c - b).Cross(n);
  if (d1.Normalize() != 0 || d2.Normalize() != 0)
    return -1;
  double l1 = 0.0, l2 = 0.0;
  if (IntersectLines(m1.AsArray(), d1.AsArray(), m2.AsArray(), d2.AsArray(), l1, l2) != 0)
    return -1;
  const V o = m1 + d1 * l1;
  // The largest of the three squared distances is kept, so that rounding in the centre does not
  // leave a vertex outside the radius.
  double r2 = (o - a).SquareLength();
  const double rb = (o - b).SquareLength(), rc = (o - c).SquareLength();
  if (rb > r2)
    r2 = rb;
  if (rc > r2)
    r2 = rc;
  centre[0] = o.x;
  centre[1] = o.y;
  centre[2] = o.z;
  radius = std::sqrt(r2);
  return 0;
}

// Takes the two box corners lying furthest against and along the normal, relative to vert. With
// normal (0,0,1), half size 1 and vert at z = 3, vmax is -2 along z: the whole box is behind the
// plane and the answer is 0. At z = 1 it is 0, a touch, and the answer is 1.
int PlaneBoxOverlap(const float normal[3], const float vert[3], const float maxbox[3])
{
  float vmin[3], vmax[3];
  for (int q = 0; q < 3; ++q)
  {
    const float v = vert[q];
    if (normal[q] > 0.0f)
    {
      vmin[q] = -maxbox[q] - v;
      vmax[q] = maxbox[q] - v;
    }
    else
    {
      vmin[q] = maxbox[q] - v;
      vmax[q] = -maxbox[q] - v;
    }
  }
  if (Dot(normal, vmin) > 0.0f)
    return 0;
  if (Dot(normal, vmax) >= 0.0f)
    return 1;
  return 0;
}

int TriangleBoxOverlap(const float boxcentre[3], const float boxhalfsize[3], const float triverts[9])
{
  // Vertices relative to the box centre make the box symmetric about the origin, which both the
  // interval tests and PlaneBoxOverlap rely on.
  float T[3][3];
  for (int i = 0; i < 3; ++i)
  {
    for (int q = 0; q < 3; ++q)
      T[i][q] = triverts[3 * i + q] - boxcentre[q];
  }
  float e[3][3];
  for (int q = 0; q < 3; ++q)
  {
    e[0][q] = T[1][q] - T[0][q];
    e[1][q] = T[2][q] - T[1][q];
    e[2][q] = T[0][q] - T[2][q];
  }
  // The nine cross axes: e0, e1, e2 (in turn) times X, Y, Z.
  for (int i = 0; i < 3; ++i)
  {
    const float* d = e[i];
    const float axes[3][3] = {{0.0f, d[2], -d[1]}, {-d[2], 0.0f, d[0]}, {d[1], -d[0], 0.0f}};
    for (const auto& axis : axes)
    {
      if (SeparatedOnAxis(axis, T, boxhalfsize))
        return 0;
    }
  }
  // The box axes X, Y, Z.
  for (int q = 0; q < 3; ++q)
  {
    const float lo = Min(T[0][q], Min(T[1][q], T[2][q]));
    const float hi = Max(T[0][q], Max(T[1][q], T[2][q]));
    if (lo > boxhalfsize[q] || hi < -boxhalfsize[q])
      return 0;
  }
  // The plane of the triangle.
  const float normal[3] = {e[0][1] * e[1][2] - e[0][2] * e[1][1], e[0][2] * e[1][0] - e[0][0] * e[1][2],
                           e[0][0] * e[1][1] - e[0][1] * e[1][0]};
  return PlaneBoxOverlap(normal, T[0], boxhalfsize);
}
