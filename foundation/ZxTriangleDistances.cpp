#include "foundation/ZxTriangleDistances.h"

#include <cfloat>
#include <cmath>

#include <zx/geom/ZxgMeasures.h>

namespace
{
// Ratio of squared lengths under which a segment counts as a point.
constexpr double kPointRatio = 1e-24;
// Squared sine under which a triangle's normal counts as zero.
constexpr double kFlatSine2 = 1e-24;

inline double Dot(const double a[3], const double b[3])
{
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
inline void Sub(const double a[3], const double b[3], double out[3])
{
  out[0] = a[0] - b[0];
  out[1] = a[1] - b[1];
  out[2] = a[2] - b[2];
}
inline void Add(const double a[3], const double b[3], double out[3])
{
  out[0] = a[0] + b[0];
  out[1] = a[1] + b[1];
  out[2] = a[2] + b[2];
}
inline void Cross(const double a[3], const double b[3], double out[3])
{
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}
inline double Clamp01(double v)
{
  return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v);
}

// Degenerate point/triangle: the longest edge, or the nearest vertex when it has no length.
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
    if (i == 0 || q < best)
    {
      best = q;
      s = st[i][0];
      t = st[i][1];
    }
  }
  return best;
}

// Segment/segment with the coefficients of F(s, t) prepared.
struct SegmentPair
{
  double D0[3], D1[3], Delta[3];
  double A00, A01, A11, B0, B1;
  // The squared distance of P0 + s D0 and Q0 + t D1, from the offset itself.
  double F(double s, double t) const
  {
    double w[3];
    for (int k = 0; k < 3; ++k)
      w[k] = Delta[k] + s * D0[k] - t * D1[k];
    return Dot(w, w);
  }
  // The smallest of F on the sides s = 0, s = 1, t = 0, t = 1 (in this order), each minimised with
  // its free parameter clamped, when below bound: answers it and writes its parameters; else
  // answers bound and leaves s and t.
  double BoundaryMinimum(double bound, double& s, double& t) const
  {
    const double cand[4][2] = {{0.0, Clamp01(-B1 / A11)},
                               {1.0, Clamp01(-(A01 + B1) / A11)},
                               {Clamp01(-B0 / A00), 0.0},
                               {Clamp01(-(A01 + B0) / A00), 1.0}};
    double best = bound;
    for (const auto& c : cand)
    {
      const double q = F(c[0], c[1]);
      if (q < best)
      {
        best = q;
        s = c[0];
        t = c[1];
      }
    }
    return best;
  }
};

// Measures a triangle edge against the segment, maps the edge parameter back to (s, t) of the
// triangle and keeps the candidate when strictly nearer.
struct Best
{
  double q = HUGE_VAL;
  double r = 0.0, s = 0.0, t = 0.0;
  void Offer(double cq, double cr, double cs, double ct)
  {
    if (cq < q)
    {
      q = cq;
      r = cr;
      s = cs;
      t = ct;
    }
  }
};

enum Edge
{
  Edge01,
  Edge02,
  Edge12
};

void OfferEdge(Best& best, Edge edge, const double P0[3], const double P1[3], const double V0[3], const double V1[3],
               const double V2[3], double eps)
{
  double r = 0.0, u = 0.0;
  switch (edge)
  {
  case Edge01:
  {
    const double q = SqDistSegmentSegment(P0, P1, V0, V1, eps, r, u);
    best.Offer(q, r, u, 0.0);
    break;
  }
  case Edge02:
  {
    const double q = SqDistSegmentSegment(P0, P1, V0, V2, eps, r, u);
    best.Offer(q, r, 0.0, u);
    break;
  }
  case Edge12:
  {
    const double q = SqDistSegmentSegment(P0, P1, V1, V2, eps, r, u);
    best.Offer(q, r, 1.0 - u, u);
    break;
  }
  }
}

void OfferEnd(Best& best, double r, const double P[3], const double V0[3], const double V1[3], const double V2[3],
              const double E0[3], const double E1[3])
{
  double s = 0.0, t = 0.0;
  const double q = SqDistPointTriangleParam(P, V0, V1, V2, E0, E1, s, t);
  best.Offer(q, r, s, t);
}
} // namespace

double SqDistPointTriangle(const double triangle[9], const double P[3])
{
  double E0[3], E1[3], s = 0.0, t = 0.0;
  Sub(triangle + 3, triangle, E0);
  Sub(triangle + 6, triangle, E1);
  return SqDistPointTriangleParam(P, triangle, triangle + 3, triangle + 6, E0, E1, s, t);
}

double SqDistPointTriangleParam(const double P[3], const double V0[3], const double V1[3], const double V2[3],
                                const double E0[3], const double E1[3], double& s, double& t)
{
  double D[3];
  Sub(V0, P, D);
  const double a = Dot(E0, E0), c = Dot(E1, E1);
  const double d = Dot(E0, D), e = Dot(E1, D);
  // det = a c - b^2 = |E0 x E1|^2, and the numerators S = b e - c d, T = b d - a e, all from cross
  // products: the subtractions would cancel on thin triangles and long edges.
  double N[3], E1xD[3], DxE0[3];
  Cross(E0, E1, N);
  Cross(E1, D, E1xD);
  Cross(D, E0, DxE0);
  const double det = Dot(N, N);
  if (!(det > kFlatSine2 * a * c))
    return SqDistPointDegenerateTriangle(P, V0, V1, V2, a, c, s, t);

  const double S = Dot(N, E1xD);
  const double T = Dot(N, DxE0);
  if (S + T <= det)
  {
    if (S >= 0.0 && T >= 0.0)
    {
      s = S / det;
      t = T / det;
    }
    else if (S < 0.0 && (T >= 0.0 || d >= 0.0))
    {
      s = 0.0;
      t = (e >= 0.0) ? 0.0 : ((-e >= c) ? 1.0 : -e / c);
    }
    else
    {
      t = 0.0;
      s = (d >= 0.0) ? 0.0 : ((-d >= a) ? 1.0 : -d / a);
    }
  }
  else
  {
    // The edge V1V2 and the sums of the rules taken from the corners themselves:
    // m = a - 2b + c = |V2 - V1|^2, (c + e) - (b + d) = (V2 - V1).(V2 - P),
    // (a + d) - (b + e) = (V1 - V2).(V1 - P), c + e = E1.(V2 - P), a + d = E0.(V1 - P).
    double G[3], V1P[3], V2P[3];
    Sub(V2, V1, G);
    Sub(V1, P, V1P);
    Sub(V2, P, V2P);
    const double m = Dot(G, G);
    const double n2 = Dot(G, V2P);   // (c + e) - (b + d)
    const double n1 = -Dot(G, V1P);  // (a + d) - (b + e)
    if (S >= 0.0 && T >= 0.0)
    {
      if (n2 <= 0.0)
      {
        s = 0.0;
        t = 1.0;
      }
      else if (n2 >= m)
      {
        s = 1.0;
        t = 0.0;
      }
      else
      {
        s = n2 / m;
        t = 1.0 - s;
      }
    }
    else if (S < 0.0)
    {
      if (n2 > 0.0)
      {
        if (n2 >= m)
        {
          s = 1.0;
          t = 0.0;
        }
        else
        {
          s = n2 / m;
          t = 1.0 - s;
        }
      }
      else
      {
        s = 0.0;
        t = (Dot(E1, V2P) <= 0.0) ? 1.0 : ((e >= 0.0) ? 0.0 : -e / c);
      }
    }
    else
    {
      if (n1 > 0.0)
      {
        if (n1 >= m)
        {
          s = 0.0;
          t = 1.0;
        }
        else
        {
          t = n1 / m;
          s = 1.0 - t;
        }
      }
      else
      {
        t = 0.0;
        s = (Dot(E0, V1P) <= 0.0) ? 1.0 : ((d >= 0.0) ? 0.0 : -d / a);
      }
    }
  }
  // The squared length of P's offset from the triangle point (s, t): the expanded quadratic would
  // lose the small distance of a point near a large triangle.
  double w[3];
  for (int k = 0; k < 3; ++k)
    w[k] = D[k] + s * E0[k] + t * E1[k];
  return Dot(w, w);
}

double SqDistSegmentSegment(const double P0[3], const double P1[3], const double Q0[3], const double Q1[3], double eps,
                            double& s, double& t)
{
  SegmentPair f;
  Sub(P1, P0, f.D0);
  Sub(Q1, Q0, f.D1);
  Sub(P0, Q0, f.Delta);
  f.A00 = Dot(f.D0, f.D0);
  f.A01 = -Dot(f.D0, f.D1);
  f.A11 = Dot(f.D1, f.D1);
  f.B0 = Dot(f.Delta, f.D0);
  f.B1 = -Dot(f.Delta, f.D1);

  // Segments of no length are the points they are.
  if (!(f.A00 > kPointRatio * f.A11) || !(f.A11 > kPointRatio * f.A00))
  {
    s = t = 0.0;
    if (f.A00 > kPointRatio * f.A11)
      s = Clamp01(-f.B0 / f.A00); // Q is a point
    else if (f.A11 > kPointRatio * f.A00)
      t = Clamp01(-f.B1 / f.A11); // P is a point
    return f.F(s, t);
  }

  // det = A00 A11 - A01^2 = |D0 x D1|^2 and the numerators S = A01 B1 - A11 B0 = (D0 x D1).(D1 x Delta),
  // T = A01 B0 - A00 B1 = (D0 x D1).(D0 x Delta), from cross products; the segments are parallel
  // when the squared sine of their angle is below eps, at every size.
  double N[3], D1xDelta[3], D0xDelta[3];
  Cross(f.D0, f.D1, N);
  const double det = Dot(N, N);
  if (det >= eps * f.A00 * f.A11 && det > 0.0)
  {
    Cross(f.D1, f.Delta, D1xDelta);
    Cross(f.D0, f.Delta, D0xDelta);
    s = Dot(N, D1xDelta) / det;
    t = Dot(N, D0xDelta) / det;
    if (s >= 0.0 && s <= 1.0 && t >= 0.0 && t <= 1.0)
      return f.F(s, t);
    // F is strictly convex: its minimum over the square lies on the boundary.
    return f.BoundaryMinimum(HUGE_VAL, s, t);
  }

  // Parallel.
  if (f.A01 > 0.0)
  {
    if (f.B0 >= 0.0)
    {
      s = 0.0;
      t = 0.0;
    }
    else if (f.A00 >= -f.B0)
    {
      s = -f.B0 / f.A00;
      t = 0.0;
    }
    else
    {
      s = 1.0;
      const double k = f.A00 + f.B0;
      t = (-k >= f.A01) ? 1.0 : -k / f.A01;
    }
  }
  else
  {
    if (-f.B0 >= f.A00)
    {
      s = 1.0;
      t = 0.0;
    }
    else if (f.B0 <= 0.0)
    {
      s = -f.B0 / f.A00;
      t = 0.0;
    }
    else
    {
      s = 0.0;
      t = (f.B0 >= -f.A01) ? 1.0 : -f.B0 / f.A01;
    }
  }
  // These parameters are a nearest pair of exactly parallel segments. Segments that are only
  // nearly parallel (long ones in particular) may come nearer elsewhere on the boundary of the
  // square: a side's minimum replaces the pair when it is nearer by more than rounding.
  const double q = f.F(s, t);
  const double margin = 16.0 * DBL_EPSILON * (Dot(f.Delta, f.Delta) + f.A00 + f.A11);
  double bs = s, bt = t;
  const double side = f.BoundaryMinimum(q - margin, bs, bt);
  if (side < q - margin)
  {
    s = bs;
    t = bt;
    return side;
  }
  return q;
}

double SqDistSegmentTriangle(const double P0[3], const double P1[3], const double V0[3], const double V1[3],
                             const double V2[3], double eps, double& r, double& s, double& t)
{
  double D[3], E0[3], E1[3], N[3], Delta[3];
  Sub(P1, P0, D);
  Sub(V1, V0, E0);
  Sub(V2, V0, E1);
  Cross(E0, E1, N);
  Sub(V0, P0, Delta);
  const double A00 = Dot(D, D), A11 = Dot(E0, E0), A22 = Dot(E1, E1);

  Best best;
  // A segment of no length is its start point.
  if (!(A00 > kPointRatio * (A11 > A22 ? A11 : A22)))
  {
    OfferEnd(best, 0.0, P0, V0, V1, V2, E0, E1);
    r = best.r;
    s = best.s;
    t = best.t;
    return best.q;
  }
  const double NN = Dot(N, N);
  // A flat triangle is its three edges.
  if (!(NN > kFlatSine2 * A11 * A22))
  {
    OfferEdge(best, Edge01, P0, P1, V0, V1, V2, eps);
    OfferEdge(best, Edge02, P0, P1, V0, V1, V2, eps);
    OfferEdge(best, Edge12, P0, P1, V0, V1, V2, eps);
    r = best.r;
    s = best.s;
    t = best.t;
    return best.q;
  }

  const double DN = Dot(D, N);
  // Where the segment's line crosses the triangle's plane, and the triangle parameters of that
  // point: the stationary point of the squared distance, solved from cross products.
  const auto crossing = [&](double& rr, double& ss, double& tt) {
    rr = Dot(N, Delta) / DN;
    double W[3], WxE1[3], E0xW[3];
    for (int k = 0; k < 3; ++k)
      W[k] = rr * D[k] - Delta[k];
    Cross(W, E1, WxE1);
    Cross(E0, W, E0xW);
    ss = Dot(N, WxE1) / NN;
    tt = Dot(N, E0xW) / NN;
  };
  if (DN * DN < eps * A00 * NN)
  {
    // Parallel: a segment that still pierces the triangle is at 0; else the three edges, then
    // both end points.
    if (DN != 0.0)
    {
      double rr = 0.0, ss = 0.0, tt = 0.0;
      crossing(rr, ss, tt);
      if (rr >= 0.0 && rr <= 1.0 && ss >= 0.0 && tt >= 0.0 && ss + tt <= 1.0)
      {
        r = rr;
        s = ss;
        t = tt;
        return 0.0;
      }
    }
    OfferEdge(best, Edge01, P0, P1, V0, V1, V2, eps);
    OfferEdge(best, Edge02, P0, P1, V0, V1, V2, eps);
    OfferEdge(best, Edge12, P0, P1, V0, V1, V2, eps);
    OfferEnd(best, 0.0, P0, V0, V1, V2, E0, E1);
    OfferEnd(best, 1.0, P1, V0, V1, V2, E0, E1);
    r = best.r;
    s = best.s;
    t = best.t;
    return best.q;
  }

  double rr = 0.0, ss = 0.0, tt = 0.0;
  crossing(rr, ss, tt);

  if (ss >= 0.0 && tt >= 0.0 && ss + tt <= 1.0)
  {
    if (rr >= 0.0 && rr <= 1.0)
    {
      // The segment pierces the triangle.
      r = rr;
      s = ss;
      t = tt;
      return 0.0;
    }
  }
  else if (ss + tt <= 1.0)
  {
    if (ss >= 0.0) // t < 0
      OfferEdge(best, Edge01, P0, P1, V0, V1, V2, eps);
    else if (tt >= 0.0) // s < 0
      OfferEdge(best, Edge02, P0, P1, V0, V1, V2, eps);
    else
    {
      OfferEdge(best, Edge02, P0, P1, V0, V1, V2, eps);
      OfferEdge(best, Edge01, P0, P1, V0, V1, V2, eps);
    }
  }
  else
  {
    if (ss < 0.0)
    {
      OfferEdge(best, Edge02, P0, P1, V0, V1, V2, eps);
      OfferEdge(best, Edge12, P0, P1, V0, V1, V2, eps);
    }
    else if (tt >= 0.0)
      OfferEdge(best, Edge12, P0, P1, V0, V1, V2, eps);
    else
    {
      OfferEdge(best, Edge01, P0, P1, V0, V1, V2, eps);
      OfferEdge(best, Edge12, P0, P1, V0, V1, V2, eps);
    }
  }
  if (rr < 0.0)
    OfferEnd(best, 0.0, P0, V0, V1, V2, E0, E1);
  else if (rr > 1.0)
    OfferEnd(best, 1.0, P1, V0, V1, V2, E0, E1);
  r = best.r;
  s = best.s;
  t = best.t;
  return best.q;
}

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
  offer(d, 1.0 - r, r, p, q);
  // Edges of B against A: (p, q) are A's parameters.
  d = SqDistSegmentTriangle(B0, B1, A0, A1, A2, eps, r, p, q);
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
  Sub(A1, A0, E0);
  Sub(A2, A0, E1);
  Sub(B1, B0, F0);
  Sub(B2, B0, F1);
  return SqDistTriangleTriangleWithEdges(A0, A1, A2, E0, E1, B0, B1, B2, F0, F1, eps, s, t, u, v);
}
