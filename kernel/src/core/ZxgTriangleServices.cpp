#include <cmath>

#include <zx/geom/ZxgMeasures.h>
#include <zx/geom/ZxgTriangleServices.h>
#include <zx/geom/ZxgVector3d.h>

namespace
{
using V = ZxgVector3d;

// A triangle whose normal has a squared length at most this times |e0|^2 |e1|^2 (the squared
// sine of its angle at the first vertex) is degenerate.
constexpr double kDegenerateSine2 = 1e-24;

void Store(const V& v, double out[3])
{
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}

// Unit normal of a triangle; false for a degenerate one.
bool UnitNormal(const V& v0, const V& v1, const V& v2, V& n)
{
  const V e0 = v1 - v0, e1 = v2 - v0;
  n = e0.Cross(e1);
  const double n2 = n.SquareLength();
  if (!(n2 > 0.0) || !(n2 > kDegenerateSine2 * e0.SquareLength() * e1.SquareLength()))
    return false;
  n = n * (1.0 / std::sqrt(n2));
  return true;
}

// Signed distances of the vertices of t to the plane (origin, unit normal), those within the
// tolerance set to exactly 0. Answers -1 or +1 when all lie strictly on that side, else 0.
int SnappedDistances(const V t[3], const V& origin, const V& normal, double tolerance, double d[3])
{
  int pos = 0, neg = 0;
  for (int i = 0; i < 3; ++i)
  {
    d[i] = (t[i] - origin).Dot(normal);
    if (std::fabs(d[i]) <= tolerance)
      d[i] = 0.0;
    else if (d[i] > 0.0)
      ++pos;
    else
      ++neg;
  }
  return pos == 3 ? 1 : (neg == 3 ? -1 : 0);
}

// The stretch where triangle t meets the other plane (vertices at distance 0, edge crossings),
// as parameters along the line direction dir with the two end points.
void StretchOnLine(const V t[3], const double d[3], const V& dir, double& lo, double& hi, V& atLo, V& atHi)
{
  bool any = false;
  auto take = [&](const V& p) {
    const double s = p.Dot(dir);
    if (!any || s < lo)
    {
      lo = s;
      atLo = p;
    }
    if (!any || s > hi)
    {
      hi = s;
      atHi = p;
    }
    any = true;
  };
  for (int i = 0; i < 3; ++i)
  {
    const int j = (i + 1) % 3;
    if (d[i] == 0.0)
      take(t[i]);
    if ((d[i] < 0.0 && d[j] > 0.0) || (d[i] > 0.0 && d[j] < 0.0))
      take(t[i] + (t[j] - t[i]) * (d[i] / (d[i] - d[j])));
  }
}

// True when p, projected on the plane of (t, n), lies in the closed triangle t.
bool InsideTriangle(const V t[3], const V& n, const V& p)
{
  for (int i = 0; i < 3; ++i)
  {
    const V& a = t[i];
    const V& b = t[(i + 1) % 3];
    if ((b - a).Cross(p - a).Dot(n) < 0.0)
      return false;
  }
  return true;
}

// A point shared (within tolerance) by two coplanar triangles.
bool CoplanarContact(const V p[3], const V& np, const V q[3], const V& nq, double tolerance, V& contact)
{
  for (int i = 0; i < 3; ++i)
  {
    if (InsideTriangle(p, np, q[i]))
    {
      contact = q[i];
      return true;
    }
  }
  for (int i = 0; i < 3; ++i)
  {
    if (InsideTriangle(q, nq, p[i]))
    {
      contact = p[i];
      return true;
    }
  }
  for (int i = 0; i < 3; ++i)
  {
    for (int j = 0; j < 3; ++j)
    {
      int count = 0;
      double pts[6];
      if (IntersectSegmentSegment(p[i].AsArray(), p[(i + 1) % 3].AsArray(), q[j].AsArray(), q[(j + 1) % 3].AsArray(),
                                  tolerance, count, pts) == 0)
      {
        contact = V(pts);
        return true;
      }
    }
  }
  return false;
}
} // namespace

bool IntersectLinePlane(const double point[3], const double direction[3], const double planePoint[3],
                        const double planeNormal[3], double tolerance, double hit[3])
{
  const V P(point), D(direction), Q(planePoint), N(planeNormal);
  const double dn = D.Dot(N);
  const double scale = std::sqrt(D.SquareLength() * N.SquareLength());
  if (!(scale > 0.0) || !(std::fabs(dn) > tolerance * scale))
    return false;
  Store(P + D * ((Q - P).Dot(N) / dn), hit);
  return true;
}

bool IntersectLineTriangle(const double point[3], const double direction[3], const double a[3], const double b[3],
                           const double c[3], double tolerance, double hit[3])
{
  const V P(point), D(direction), A(a), B(b), C(c);
  const V e1 = B - A, e2 = C - A;
  const V n = e1.Cross(e2);
  const double n2 = n.SquareLength();
  if (!(n2 > 0.0) || !(n2 > kDegenerateSine2 * e1.SquareLength() * e2.SquareLength()))
    return false;
  const V pvec = D.Cross(e2);
  const double det = e1.Dot(pvec); // = -D . n
  const double scale = std::sqrt(D.SquareLength() * n2);
  if (!(scale > 0.0) || !(std::fabs(det) > tolerance * scale))
    return false;
  const double inv = 1.0 / det;
  const V tvec = P - A;
  const double u = tvec.Dot(pvec) * inv;
  if (u < -tolerance || u > 1.0 + tolerance)
    return false;
  const V qvec = tvec.Cross(e1);
  const double v = D.Dot(qvec) * inv;
  if (v < -tolerance || u + v > 1.0 + tolerance)
    return false;
  const double s = e2.Dot(qvec) * inv;
  Store(P + D * s, hit);
  return true;
}

bool IntersectTriangles(const double p0[3], const double p1[3], const double p2[3], const double q0[3],
                        const double q1[3], const double q2[3], double eps, double tolerance, double a[3], double b[3])
{
  const V P[3] = {V(p0), V(p1), V(p2)};
  const V Q[3] = {V(q0), V(q1), V(q2)};
  V nP, nQ;
  if (!UnitNormal(P[0], P[1], P[2], nP) || !UnitNormal(Q[0], Q[1], Q[2], nQ))
    return false;
  double dq[3], dp[3];
  if (SnappedDistances(Q, P[0], nP, tolerance, dq) != 0 || SnappedDistances(P, Q[0], nQ, tolerance, dp) != 0)
    return false;
  const bool qOnP = dq[0] == 0.0 && dq[1] == 0.0 && dq[2] == 0.0;
  const bool pOnQ = dp[0] == 0.0 && dp[1] == 0.0 && dp[2] == 0.0;
  V dir = nP.Cross(nQ);
  const double sine = dir.Length();
  if (qOnP || pOnQ || !(sine > eps))
  {
    if (!qOnP && !pOnQ)
      return false; // parallel planes, apart
    V contact;
    if (!CoplanarContact(P, nP, Q, nQ, tolerance, contact))
      return false;
    Store(contact, a);
    Store(contact, b);
    return true;
  }
  dir = dir * (1.0 / sine);
  double pLo = 0.0, pHi = 0.0, qLo = 0.0, qHi = 0.0;
  V pAtLo, pAtHi, qAtLo, qAtHi;
  StretchOnLine(P, dp, dir, pLo, pHi, pAtLo, pAtHi);
  StretchOnLine(Q, dq, dir, qLo, qHi, qAtLo, qAtHi);
  if (pHi < qLo - tolerance || qHi < pLo - tolerance)
    return false;
  const double lo = pLo >= qLo ? pLo : qLo;
  const double hi = pHi <= qHi ? pHi : qHi;
  const V& atLo = pLo >= qLo ? pAtLo : qAtLo;
  const V& atHi = pHi <= qHi ? pAtHi : qAtHi;
  if (hi >= lo)
  {
    Store(atLo, a);
    Store(atHi, b);
    return true;
  }
  const V mid = (atLo + atHi) * 0.5;
  Store(mid, a);
  Store(mid, b);
  return true;
}
