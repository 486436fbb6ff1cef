#pragma once
// The point/triangle, segment/segment and segment/triangle distances of ZxTriangleDistances.h on
// prepared operands: the values a caller measuring one triangle or one segment many times would
// otherwise have recomputed on every call (edge vectors, normal, squared lengths). Each value is
// computed by the very operation the plain functions make, so the answers are the same bits;
// the plain functions are these on operands prepared for the one call. Inline, for the library's
// own inner loops; not part of the exported interface.
#include <cfloat>
#include <cmath>

namespace zx::detail
{
inline double Dot3(const double a[3], const double b[3])
{
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
inline void Sub3(const double a[3], const double b[3], double out[3])
{
  out[0] = a[0] - b[0];
  out[1] = a[1] - b[1];
  out[2] = a[2] - b[2];
}
inline void Cross3(const double a[3], const double b[3], double out[3])
{
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}
inline double Clamp01(double v)
{
  return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v);
}

// Ratio of squared lengths under which a segment counts as a point.
inline constexpr double kPointRatio = 1e-24;
// Squared sine under which a triangle's normal counts as zero.
inline constexpr double kFlatSine2 = 1e-24;

// A triangle (V0, V1, V2) with E0, E1 (V1 - V0, V2 - V0 unless a caller gives its own), the
// normal N = E0 x E1, G = V2 - V1 and the squared lengths A11 = E0.E0, A22 = E1.E1, NN = N.N,
// GG = G.G.
struct PreparedTriangle
{
  double V[3][3];
  double E0[3], E1[3], N[3], G[3];
  double A11, A22, NN, GG;
};

// Prepares V0, V1, V2 with the given edge vectors.
inline void PrepareTriangle(const double V0[3], const double V1[3], const double V2[3], const double E0[3],
                            const double E1[3], PreparedTriangle& t)
{
  for (int q = 0; q < 3; ++q)
  {
    t.V[0][q] = V0[q];
    t.V[1][q] = V1[q];
    t.V[2][q] = V2[q];
    t.E0[q] = E0[q];
    t.E1[q] = E1[q];
  }
  Cross3(t.E0, t.E1, t.N);
  Sub3(V2, V1, t.G);
  t.A11 = Dot3(t.E0, t.E0);
  t.A22 = Dot3(t.E1, t.E1);
  t.NN = Dot3(t.N, t.N);
  t.GG = Dot3(t.G, t.G);
}

// Prepares V0, V1, V2 with E0 = V1 - V0, E1 = V2 - V0.
inline void PrepareTriangle(const double V0[3], const double V1[3], const double V2[3], PreparedTriangle& t)
{
  double E0[3], E1[3];
  Sub3(V1, V0, E0);
  Sub3(V2, V0, E1);
  PrepareTriangle(V0, V1, V2, E0, E1, t);
}

// A segment (P0, P1) with D = P1 - P0 and A00 = D.D.
struct PreparedSegment
{
  const double* P0;
  const double* P1;
  const double* D;
  double A00;
};

// The degenerate point/triangle case (ZxTriangleDistances.cpp): the longest edge, or the nearest
// vertex when it has no length.
double SqDistPointDegenerateTriangle(const double P[3], const double V0[3], const double V1[3], const double V2[3],
                                     double a, double c, double& s, double& t);

// SqDistPointTriangleParam on a prepared triangle (its E0, E1 the caller's).
inline double SqDistPointPreparedTriangle(const double P[3], const PreparedTriangle& tri, double& s, double& t)
{
  const double* V0 = tri.V[0];
  const double* E0 = tri.E0;
  const double* E1 = tri.E1;
  double D[3];
  Sub3(V0, P, D);
  const double a = tri.A11, c = tri.A22;
  const double d = Dot3(E0, D), e = Dot3(E1, D);
  // det = a c - b^2 = |E0 x E1|^2, and the numerators S = b e - c d, T = b d - a e, all from cross
  // products: the subtractions would cancel on thin triangles and long edges.
  const double* N = tri.N;
  double E1xD[3], DxE0[3];
  Cross3(E1, D, E1xD);
  Cross3(D, E0, DxE0);
  const double det = tri.NN;
  if (!(det > kFlatSine2 * a * c))
    return SqDistPointDegenerateTriangle(P, tri.V[0], tri.V[1], tri.V[2], a, c, s, t);

  const double S = Dot3(N, E1xD);
  const double T = Dot3(N, DxE0);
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
    const double* G = tri.G;
    double V1P[3], V2P[3];
    Sub3(tri.V[1], P, V1P);
    Sub3(tri.V[2], P, V2P);
    const double m = tri.GG;
    const double n2 = Dot3(G, V2P);  // (c + e) - (b + d)
    const double n1 = -Dot3(G, V1P); // (a + d) - (b + e)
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
        t = (Dot3(E1, V2P) <= 0.0) ? 1.0 : ((e >= 0.0) ? 0.0 : -e / c);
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
        s = (Dot3(E0, V1P) <= 0.0) ? 1.0 : ((d >= 0.0) ? 0.0 : -d / a);
      }
    }
  }
  // The squared length of P's offset from the triangle point (s, t): the expanded quadratic would
  // lose the small distance of a point near a large triangle.
  double w[3];
  for (int k = 0; k < 3; ++k)
    w[k] = D[k] + s * E0[k] + t * E1[k];
  return Dot3(w, w);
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
    return Dot3(w, w);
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

// SqDistSegmentSegment on P0 + s D0 and Q0 + t D1 with their squared lengths A00 and A11 given.
inline double SqDistPreparedSegmentSegment(const double P0[3], const double D0[3], double A00, const double Q0[3],
                                           const double D1[3], double A11, double eps, double& s, double& t)
{
  SegmentPair f;
  for (int q = 0; q < 3; ++q)
  {
    f.D0[q] = D0[q];
    f.D1[q] = D1[q];
  }
  Sub3(P0, Q0, f.Delta);
  f.A00 = A00;
  f.A01 = -Dot3(f.D0, f.D1);
  f.A11 = A11;
  f.B0 = Dot3(f.Delta, f.D0);
  f.B1 = -Dot3(f.Delta, f.D1);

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
  Cross3(f.D0, f.D1, N);
  const double det = Dot3(N, N);
  if (det >= eps * f.A00 * f.A11 && det > 0.0)
  {
    Cross3(f.D1, f.Delta, D1xDelta);
    Cross3(f.D0, f.Delta, D0xDelta);
    s = Dot3(N, D1xDelta) / det;
    t = Dot3(N, D0xDelta) / det;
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
  const double margin = 16.0 * DBL_EPSILON * (Dot3(f.Delta, f.Delta) + f.A00 + f.A11);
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

// The nearest candidate so far of a segment/triangle distance: a later one replaces it only when
// strictly nearer.
struct SegmentTriangleBest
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

enum class TriangleEdge
{
  V0V1,
  V0V2,
  V1V2
};

// Measures a triangle edge against the segment, maps the edge parameter back to (s, t) of the
// triangle and keeps the candidate when strictly nearer.
inline void OfferTriangleEdge(SegmentTriangleBest& best, TriangleEdge edge, const PreparedSegment& seg,
                              const PreparedTriangle& tri, double eps)
{
  double r = 0.0, u = 0.0;
  switch (edge)
  {
  case TriangleEdge::V0V1:
  {
    const double q = SqDistPreparedSegmentSegment(seg.P0, seg.D, seg.A00, tri.V[0], tri.E0, tri.A11, eps, r, u);
    best.Offer(q, r, u, 0.0);
    break;
  }
  case TriangleEdge::V0V2:
  {
    const double q = SqDistPreparedSegmentSegment(seg.P0, seg.D, seg.A00, tri.V[0], tri.E1, tri.A22, eps, r, u);
    best.Offer(q, r, 0.0, u);
    break;
  }
  case TriangleEdge::V1V2:
  {
    const double q = SqDistPreparedSegmentSegment(seg.P0, seg.D, seg.A00, tri.V[1], tri.G, tri.GG, eps, r, u);
    best.Offer(q, r, 1.0 - u, u);
    break;
  }
  }
}

// The point/triangle distance of a segment end: SqDistPointPreparedTriangle unless a caller
// gives its own (which must answer the same bits, e.g. kept from an earlier call).
struct PointTriangleDistance
{
  const PreparedTriangle& tri;
  double operator()(const double P[3], double& s, double& t) const { return SqDistPointPreparedTriangle(P, tri, s, t); }
};

template <class EndDistance>
inline void OfferSegmentEnd(SegmentTriangleBest& best, double r, const double P[3], const EndDistance& endDistance)
{
  double s = 0.0, t = 0.0;
  const double q = endDistance(P, s, t);
  best.Offer(q, r, s, t);
}

// SqDistSegmentTriangle on a prepared segment and a prepared triangle (E0 = V1 - V0,
// E1 = V2 - V0); endDistance measures the segment's ends against the triangle.
template <class EndDistance>
inline double SqDistPreparedSegmentTriangle(const PreparedSegment& seg, const PreparedTriangle& tri, double eps,
                                            double& r, double& s, double& t, const EndDistance& endDistance)
{
  const double* D = seg.D;
  const double* N = tri.N;
  double Delta[3];
  Sub3(tri.V[0], seg.P0, Delta);
  const double A00 = seg.A00, A11 = tri.A11, A22 = tri.A22;

  SegmentTriangleBest best;
  // A segment of no length is its start point.
  if (!(A00 > kPointRatio * (A11 > A22 ? A11 : A22)))
  {
    OfferSegmentEnd(best, 0.0, seg.P0, endDistance);
    r = best.r;
    s = best.s;
    t = best.t;
    return best.q;
  }
  const double NN = tri.NN;
  // A flat triangle is its three edges.
  if (!(NN > kFlatSine2 * A11 * A22))
  {
    OfferTriangleEdge(best, TriangleEdge::V0V1, seg, tri, eps);
    OfferTriangleEdge(best, TriangleEdge::V0V2, seg, tri, eps);
    OfferTriangleEdge(best, TriangleEdge::V1V2, seg, tri, eps);
    r = best.r;
    s = best.s;
    t = best.t;
    return best.q;
  }

  const double DN = Dot3(D, N);
  // Where the segment's line crosses the triangle's plane, and the triangle parameters of that
  // point: the stationary point of the squared distance, solved from cross products.
  const auto crossing = [&](double& rr, double& ss, double& tt) {
    rr = Dot3(N, Delta) / DN;
    double W[3], WxE1[3], E0xW[3];
    for (int k = 0; k < 3; ++k)
      W[k] = rr * D[k] - Delta[k];
    Cross3(W, tri.E1, WxE1);
    Cross3(tri.E0, W, E0xW);
    ss = Dot3(N, WxE1) / NN;
    tt = Dot3(N, E0xW) / NN;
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
    OfferTriangleEdge(best, TriangleEdge::V0V1, seg, tri, eps);
    OfferTriangleEdge(best, TriangleEdge::V0V2, seg, tri, eps);
    OfferTriangleEdge(best, TriangleEdge::V1V2, seg, tri, eps);
    OfferSegmentEnd(best, 0.0, seg.P0, endDistance);
    OfferSegmentEnd(best, 1.0, seg.P1, endDistance);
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
      OfferTriangleEdge(best, TriangleEdge::V0V1, seg, tri, eps);
    else if (tt >= 0.0) // s < 0
      OfferTriangleEdge(best, TriangleEdge::V0V2, seg, tri, eps);
    else
    {
      OfferTriangleEdge(best, TriangleEdge::V0V2, seg, tri, eps);
      OfferTriangleEdge(best, TriangleEdge::V0V1, seg, tri, eps);
    }
  }
  else
  {
    if (ss < 0.0)
    {
      OfferTriangleEdge(best, TriangleEdge::V0V2, seg, tri, eps);
      OfferTriangleEdge(best, TriangleEdge::V1V2, seg, tri, eps);
    }
    else if (tt >= 0.0)
      OfferTriangleEdge(best, TriangleEdge::V1V2, seg, tri, eps);
    else
    {
      OfferTriangleEdge(best, TriangleEdge::V0V1, seg, tri, eps);
      OfferTriangleEdge(best, TriangleEdge::V1V2, seg, tri, eps);
    }
  }
  if (rr < 0.0)
    OfferSegmentEnd(best, 0.0, seg.P0, endDistance);
  else if (rr > 1.0)
    OfferSegmentEnd(best, 1.0, seg.P1, endDistance);
  r = best.r;
  s = best.s;
  t = best.t;
  return best.q;
}

inline double SqDistPreparedSegmentTriangle(const PreparedSegment& seg, const PreparedTriangle& tri, double eps,
                                            double& r, double& s, double& t)
{
  return SqDistPreparedSegmentTriangle(seg, tri, eps, r, s, t, PointTriangleDistance{tri});
}
} // namespace zx::detail
