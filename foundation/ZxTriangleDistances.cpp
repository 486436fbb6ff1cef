/*
 * Exported entry points that build edge vectors, prepare the operands for one call and hand them
 * to the inline kernels of the prepared header. Triangle/triangle is reduced to six
 * segment/triangle measurements, of which the smallest wins. The flat-triangle fallback also lives
 * here and is called back from the point/triangle kernel.
 */
#include "foundation/ZxTriangleDistances.h"

#include <cfloat>
#include <cmath>

#include <zx/geom/ZxgMeasures.h>

#include "foundation/ZxTriangleDistancesPrepared.h"

namespace
{
using zx::detail::Dot3;
using zx::detail::Sub3;

inline double Dot(const double a[3], const double b[3])
{
  return Dot3(a, b);
}
inline void Sub(const double a[3], const double b[3], double out[3])
{
  Sub3(a, b, out);
}
inline void Add(const double a[3], const double b[3], double out[3])
{
  out[0] = a[0] + b[0];
  out[1] = a[1] + b[1];
  out[2] = a[2] + b[2];
}
} // namespace

namespace zx::detail
{
// a and c are the squared lengths of V0V1 and V0V2. The three corners are practically on one line,
// so the longest edge covers the triangle: with a = 4, c = 1 and l12 = 1, V0V1 is measured.
double SqDistPointDegenerateTriangle(const double P[3], const double V0[3], const double V1[3], const double V2[3],
                                     double a, double c, double& s, double& t)
{
  double e12[3];
  Sub(V2, V1, e12);
  const double l12 = Dot(e12, e12);
  // V1V2 when it is one of the longest, else V0V1 when it is, else V0V2.
  int edge = 2; // 0: V0V1, 1: V0V2, 2: V1V2
  if (l12 < a || l12 < c)
    edge = (a >= c) ? 0 : 1;
  const double* from = (edge == 2) ? V1 : V0;
  const double* to = (edge == 0) ? V1 : V2;
  double distance = 0.0, r = 0.0;
  if (DistancePointSegment(from, to, P, distance, r) == 0)
  {
    if (edge == 0)
    {
      s = r;
      t = 0.0;
    }
    else if (edge == 1)
    {
      s = 0.0;
      t = r;
    }
    else
    {
      // V1 + r (V2 - V1) equals V0 + (1 - r) E0 + r E1, so r = 0.25 becomes s = 0.75, t = 0.25.
      s = 1.0 - r;
      t = r;
    }
    return distance * distance;
  }
  const double* vertices[3] = {V0, V1, V2};
  const double st[3][2] = {{0.0, 0.0}, {1.0, 0.0}, {0.0, 1.0}};
  double best = 0.0;
  for (int i = 0; i < 3; ++i)
  {
    double d[3];
    Sub(P, vertices[i], d);
    const double q = Dot(d, d);
    // The first vertex is taken unconditionally, so best, s and t are set before any comparison;
    // ties keep the earlier vertex.
    if (i == 0 || q < best)
    {
      best = q;
      s = st[i][0];
      t = st[i][1];
    }
  }
  return best;
}
} // namespace zx::detail

double SqDistPointTriangle(const double triangle[9], const double P[3])
{
  double E0[3], E1[3], s = 0.0, t = 0.0;
  Sub(triangle + 3, triangle, E0);
  Sub(triangle + 6, triangle, E1);
  return SqDistPointTriangleParam(P, triangle, triangle + 3, triangle + 6, E0, E1, s, t);
}

// E0 and E1 are used as given, while the edge V1V2 is taken from the vertices; the two must agree,
// or the regions of the triangle would be measured against different shapes.
double SqDistPointTriangleParam(const double P[3], const double V0[3], const double V1[3], const double V2[3],
                                const double E0[3], const double E1[3], double& s, double& t)
{
  zx::detail::PreparedTriangle triangle;
  zx::detail::PrepareTriangle(V0, V1, V2, E0, E1, triangle);
  return zx::detail::SqDistPointPreparedTriangle(P, triangle, s, t);
}

double SqDistSegmentSegment(const double P0[3], const double P1[3], const double Q0[3], const double Q1[3], double eps,
                            double& s, double& t)
{
  double D0[3], D1[3];
  Sub(P1, P0, D0);
  Sub(Q1, Q0, D1);
  return zx::detail::SqDistPreparedSegmentSegment(P0, D0, Dot(D0, D0), Q0, D1, Dot(D1, D1), eps, s, t);
}

double SqDistSegmentTriangle(const double P0[3], const double P1[3], const double V0[3], const double V1[3],
                             const double V2[3], double eps, double& r, double& s, double& t)
{
  zx::detail::PreparedTriangle triangle;
  zx::detail::PrepareTriangle(V0, V1, V2, triangle);
  double D[3];
  Sub(P1, P0, D);
  // The segment stores pointers, not copies: P0, P1 and the local D must outlive its use, which
  // ends with this call.
  const zx::detail::PreparedSegment segment{P0, P1, D, Dot(D, D)};
  return zx::detail::SqDistPreparedSegmentTriangle(segment, triangle, eps, r, s, t);
}

// Six edge measurements suffice: disjoint triangles have a nearest pair with a point on an edge of
// one of them, and when triangles meet, an edge of one meets the other.
double SqDistTriangleTriangleWithEdges(const double A0[3], const double A1[3], const double A2[3], const double E0[3],
                                       const double E1[3], const double B0[3], const double B1[3], const double B2[3],
                                       const double F0[3], const double F1[3], double eps, double& s, double& t,
                                       double& u, double& v)
{
  double a1[3], a2[3], b1[3], b2[3];
  Add(A0, E0, a1);
  Add(A0, E1, a2);
  Add(B0, F0, b1);
  Add(B0, F1, b2);
  double best = HUGE_VAL;
  double r = 0.0, p = 0.0, q = 0.0;
  auto offer = [&](double d, double cs, double ct, double cu, double cv) {
    // Equal distances keep the earlier candidate, so the order of the calls below decides which
    // parameters are reported.
    if (d < best)
    {
      best = d;
      s = cs;
      t = ct;
      u = cu;
      v = cv;
    }
  };
  // Edges of A against B: (p, q) are B's parameters. Each distance is taken before its
  // parameters are read.
  double d = SqDistSegmentTriangle(A0, A1, B0, B1, B2, eps, r, p, q);
  offer(d, r, 0.0, p, q);
  d = SqDistSegmentTriangle(A0, A2, B0, B1, B2, eps, r, p, q);
  offer(d, 0.0, r, p, q);
  d = SqDistSegmentTriangle(a1, a2, B0, B1, B2, eps, r, p, q);
  // On the edge A1A2 the parameter r moves weight from E0 to E1, hence s = 1 - r and t = r.
  offer(d, 1.0 - r, r, p, q);
  // Edges of B against A: (p, q) are A's parameters.
  d = SqDistSegmentTriangle(B0, B1, A0, A1, A2, eps, r, p, q);
  // The roles are swapped: p and q now go to s and t, and the position r along B's edge goes to u
  // or v.
  offer(d, p, q, r, 0.0);
  d = SqDistSegmentTriangle(B0, B2, A0, A1, A2, eps, r, p, q);
  offer(d, p, q, 0.0, r);
  d = SqDistSegmentTriangle(b1, b2, A0, A1, A2, eps, r, p, q);
  offer(d, p, q, 1.0 - r, r);
  return best;
}

double SqDistTriangleTriangle(const double A0[3], const double A1[3], const double A2[3], const double B0[3],
                              const double B1[3], const double B2[3], double eps, double& s, double& t, double& u,
                              double& v)
{
  // The edge vectors are locals: the function keeps no state between calls.
  double E0[3], E1[3], F0[3], F1[3];
  // Both edge vectors of each triangle start at its first vertex, as the end points A0 + E0 and A0
  // + E1 formed in the called function require.
  Sub(A1, A0, E0);
  Sub(A2, A0, E1);
  Sub(B1, B0, F0);
  Sub(B2, B0, F1);
  return SqDistTriangleTriangleWithEdges(A0, A1, A2, E0, E1, B0, B1, B2, F0, F1, eps, s, t, u, v);
}
