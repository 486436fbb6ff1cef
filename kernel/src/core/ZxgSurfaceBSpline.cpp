/*
 * Stores a tensor-product B-spline surface, with optional weights, and evaluates its point and
 * first derivatives. SetData checks the knots, expands them by multiplicity into flat vectors and
 * commits them to the members together with the control net. The distinct knots and multiplicities
 * serve GetData, while the flat vectors serve GetDomain and Compute. The reading methods first ask
 * IsExactBSpline and give an error or an empty result when it denies.
 */
#include <cmath>

#include <zx/curves/ZxgCurve.h>
#include <zx/surfaces/ZxgBSplineSurface.h>

#include "ZxgBSplineBasis.h"

namespace
{
// Sizes the stack tables of the evaluation. BuildFlat refuses higher degrees, which keeps the
// loops of Compute inside those tables.
constexpr int kMaxDegree = zx::detail::kBSplineMaxDegree;

// The p + 1 non-zero basis functions at x over span k and their first derivatives.
void BasisAndDerivative(const ZxTArray<double>& t, int k, int p, double x, double* N, double* dN)
{
  double ndu[kMaxDegree + 1][kMaxDegree + 1];
  zx::detail::BasisFunctionTable(t.GetData(), k, p, x, ndu);
  for (int j = 0; j <= p; ++j)
    N[j] = ndu[j][p];
  // First derivative: p * (N_{r,p-1} / (t_{r+p} - t_r) - N_{r+1,p-1} / (t_{r+p+1} - t_{r+1})).
  for (int r = 0; r <= p; ++r)
  {
    // In ndu, column p - 1 holds the functions one degree lower and row p the knot differences
    // they are divided by. For p = 1 and a span of length 2 the derivatives are -0.5 and 0.5.
    double d = 0.0;
    // The first and the last function each have just one lower-degree neighbour, so the other term
    // is left out.
    if (r >= 1)
      d += ndu[r - 1][p - 1] / ndu[p][r - 1];
    if (r <= p - 1)
      d -= ndu[r][p - 1] / ndu[p][r];
    dN[r] = p * d;
  }
}

// Repeats each distinct knot by its multiplicity. Degree 2 with 4 control points, knots 0, 1, 2
// and multiplicities 3, 1, 3 gives 0 0 0 1 2 2 2: 7 entries, as 4 + 2 + 1 demands. The output
// arrays are touched only after the checks have passed.
bool BuildFlat(int degree, int n, int count, const double* knots, const int* mult, ZxTArray<double>& distinct,
               ZxTArray<int>& multiplicities, ZxTArray<double>& flat)
{
  if (degree < 1 || degree > kMaxDegree || count < 2 || knots == nullptr || mult == nullptr)
    return false;
  long total = 0;
  for (int i = 0; i < count; ++i)
  {
    // Knots must rise strictly, since a repeated knot is expressed by its multiplicity and not by
    // a second entry.
    if (!std::isfinite(knots[i]) || (i > 0 && !(knots[i] > knots[i - 1])) || mult[i] < 1 || mult[i] > degree + 1)
      return false;
    total += mult[i];
  }
  if (total != long(n) + degree + 1)
    return false;
  distinct.RemoveAll();
  multiplicities.RemoveAll();
  flat.RemoveAll();
  for (int i = 0; i < count; ++i)
  {
    distinct.Add(knots[i]);
    multiplicities.Add(mult[i]);
    for (int m = 0; m < mult[i]; ++m)
      flat.Add(knots[i]);
  }
  return true;
}
} // namespace

int ZxgBSplineSurface::SetData(int uDegree, int vDegree, int nu, int nv, const ZxgVector3d* points,
                               const double* weights, int uKnotCount, const double* uKnots,
                               const int* uMultiplicities, int vKnotCount, const double* vKnots,
                               const int* vMultiplicities)
{
  if (points == nullptr || nu <= uDegree || nv <= vDegree || nu > 100000 || nv > 100000)
    return -1;
  // Both directions are built in locals, so a fault in the v knots or in a weight leaves the
  // surface as it was.
  ZxTArray<double> uk, vk, uf, vf;
  ZxTArray<int> um, vm;
  if (!BuildFlat(uDegree, nu, uKnotCount, uKnots, uMultiplicities, uk, um, uf) ||
      !BuildFlat(vDegree, nv, vKnotCount, vKnots, vMultiplicities, vk, vm, vf))
    return -1;
  const int count = nu * nv;
  if (weights != nullptr)
  {
    // Weights above zero keep the divisor W of Compute positive within the domain, and keep the
    // surface inside the hull of its control points, on which ComputeBox relies.
    for (int i = 0; i < count; ++i)
    {
      if (!(weights[i] > 0.0) || !std::isfinite(weights[i]))
        return -1;
    }
  }
  m_points.RemoveAll();
  m_weights.RemoveAll();
  for (int i = 0; i < count; ++i)
  {
    m_points.Add(points[i]);
    if (weights != nullptr)
      m_weights.Add(weights[i]);
  }
  m_uDegree = uDegree;
  m_vDegree = vDegree;
  m_nu = nu;
  m_nv = nv;
  m_uKnots = uk;
  m_vKnots = vk;
  m_uMultiplicities = um;
  m_vMultiplicities = vm;
  m_uFlat = uf;
  m_vFlat = vf;
  return 0;
}

int ZxgBSplineSurface::GetData(ZxTStructArray<ZxgVector3d>& points, ZxTArray<double>& weights,
                               ZxTArray<double>& uKnots, ZxTArray<double>& vKnots, ZxTArray<int>& uMultiplicities,
                               ZxTArray<int>& vMultiplicities, int& uDegree, int& vDegree) const
{
  if (!IsExactBSpline())
    return -1;
  points = m_points;
  weights = m_weights;
  uKnots = m_uKnots;
  vKnots = m_vKnots;
  uMultiplicities = m_uMultiplicities;
  vMultiplicities = m_vMultiplicities;
  uDegree = m_uDegree;
  vDegree = m_vDegree;
  return 0;
}

ZxgDomain ZxgBSplineSurface::GetDomain() const
{
  if (!IsExactBSpline())
    return {};
  // The domain runs from flat knot number degree to flat knot number n. In the example 0 0 0 1 2 2
  // 2 these are entries 2 and 4, so it is 0 to 2.
  return {m_uFlat[m_uDegree], m_vFlat[m_vDegree], m_uFlat[m_nu], m_vFlat[m_nv]};
}

// The requested domain is ignored: the box encloses the whole control net, so it contains the
// surface but may be larger than it.
int ZxgBSplineSurface::ComputeBox(const ZxgDomain&, ZxgBoundingBox& box) const
{
  box.SetEmpty();
  if (!IsExactBSpline())
    return -1;
  for (const ZxgVector3d& p : m_points)
    box.AddPoint(p, true);
  return 0;
}

ZxgSurface* ZxgBSplineSurface::Clone() const { return new ZxgBSplineSurface(*this); }

// Moves the control points only. Weights and knots stay valid because an affine map of the net
// carries the surface along with it. The points are collected aside first, so a non-finite result
// leaves the surface unmoved.
int ZxgBSplineSurface::Transform(const ZxgAxis2Placement& placement, const double scales[3])
{
  const ZxgVector3d scale = scales != nullptr ? ZxgVector3d(scales[0], scales[1], scales[2]) : ZxgVector3d(1.0, 1.0, 1.0);
  ZxTStructArray<ZxgVector3d> moved;
  moved.SetCapacity(m_points.GetCount());
  for (const ZxgVector3d& p : m_points)
  {
    const ZxgVector3d q = zx::detail::PlacementMapPoint(placement, &scale, p);
    if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z))
      return -1;
    moved.Add(q);
  }
  m_points = moved;
  return 0;
}

void ZxgBSplineSurface::Compute(double u, double v, ZxgVector3d& p, ZxgVector3d& du, ZxgVector3d& dv) const
{
  // There is no status to return: without valid data the caller receives zero vectors.
  p = du = dv = ZxgVector3d();
  if (!IsExactBSpline())
    return;
  double Nu[kMaxDegree + 1], dNu[kMaxDegree + 1], Nv[kMaxDegree + 1], dNv[kMaxDegree + 1];
  const int ku = zx::detail::FindKnotSpan(m_uFlat.GetData(), m_uDegree, m_nu - 1, u);
  const int kv = zx::detail::FindKnotSpan(m_vFlat.GetData(), m_vDegree, m_nv - 1, v);
  BasisAndDerivative(m_uFlat, ku, m_uDegree, u, Nu, dNu);
  BasisAndDerivative(m_vFlat, kv, m_vDegree, v, Nv, dNv);
  const bool rational = IsRational();
  // Homogeneous sums: A = sum N w P, W = sum N w, and their u and v derivatives.
  double A[3] = {0, 0, 0}, Au[3] = {0, 0, 0}, Av[3] = {0, 0, 0};
  double W = 0.0, Wu = 0.0, Wv = 0.0;
  for (int a = 0; a <= m_uDegree; ++a)
  {
    // Only degree + 1 control points per direction act on a span: degree 2 and span 3 use rows 1
    // to 3.
    const int i = ku - m_uDegree + a;
    for (int b = 0; b <= m_vDegree; ++b)
    {
      const int j = kv - m_vDegree + b;
      // The net is stored with v running fastest: with m_nv = 4, i = 2 and j = 1 the index is 9.
      const int index = i * m_nv + j;
      const double w = rational ? m_weights[index] : 1.0;
      const ZxgVector3d& q = m_points[index];
      const double n = Nu[a] * Nv[b] * w, nu = dNu[a] * Nv[b] * w, nv = Nu[a] * dNv[b] * w;
      for (int c = 0; c < 3; ++c)
      {
        A[c] += n * q[c];
        Au[c] += nu * q[c];
        Av[c] += nv * q[c];
      }
      W += n;
      Wu += nu;
      Wv += nv;
    }
  }
  for (int c = 0; c < 3; ++c)
  {
    p[c] = A[c] / W;
    // Quotient rule for S = A / W: the derivative is (A' - W' S) / W, so p[c] must be computed
    // first. Without weights W is 1 and its derivatives are 0 up to rounding, and the same formula
    // holds.
    du[c] = (Au[c] - Wu * p[c]) / W;
    dv[c] = (Av[c] - Wv * p[c]) / W;
  }
}
