/*
 * Builds, evaluates, trims and samples B-spline curves, rational or not, open or periodic.
 * Creation checks the whole definition, then Prepare derives flat knots and weighted control
 * points from it. Evaluation reads those derived arrays, so a change to the control points has to
 * be followed by Prepare. Periodic curves are unrolled there by wrapping knots and points, which
 * lets one span search and one evaluator serve both kinds. Trimming changes m_interval and leaves
 * the definition as it is.
 */
#include <algorithm>
#include <cmath>

#include <zx/curves/ZxgBSplineCurve.h>

#include "ZxgBSplineBasis.h"

namespace
{
constexpr int kMaxDegree = zx::detail::kBSplineMaxDegree;

// Periodic curves: basis function j (knots s_j .. s_(j+p+1) of the periodic flat sequence) goes
// with control point (j + shift) mod N.
// Control point 0 starts its basis function p + 1 - m_0 flat knots before the first knot.
int PeriodicShift(int degree, int firstMultiplicity)
{
  return degree + 1 - firstMultiplicity;
}

// The remainder in C++ takes the sign of a, so negative indices need the correction: for n = 5, -1
// gives 4.
int Modulo(int a, int n)
{
  const int r = a % n;
  return r < 0 ? r + n : r;
}

// Basis functions and their derivatives up to order n at t in span s (flat knots U, degree p):
// ders[k][j] is the k-th derivative of basis function s - p + j.
void BasisDerivatives(int s, double t, int p, int n, const double* U, double ders[4][kMaxDegree + 1])
{
  double ndu[kMaxDegree + 1][kMaxDegree + 1];
  zx::detail::BasisFunctionTable(U, s, p, t, ndu);
  for (int j = 0; j <= p; ++j)
    ders[0][j] = ndu[j][p];
  // Derivatives above the degree vanish, so the recurrence stops at p and the remaining rows are
  // zeroed at the end.
  const int top = std::min(n, p);
  double a[2][kMaxDegree + 1];
  for (int r = 0; r <= p; ++r)
  {
    // Rows s1 and s2 of a hold the coefficients of the previous and the current derivative order;
    // they swap after each order.
    int s1 = 0, s2 = 1;
    a[0][0] = 1.0;
    for (int k = 1; k <= top; ++k)
    {
      double d = 0.0;
      const int rk = r - k, pk = p - k;
      if (r >= k)
      {
        a[s2][0] = a[s1][0] / ndu[pk + 1][rk];
        d = a[s2][0] * ndu[rk][pk];
      }
      // These limits keep the index rk + j between 0 and pk, inside the functions of degree pk
      // that are nonzero on this span.
      const int j1 = rk >= -1 ? 1 : -rk;
      const int j2 = (r - 1 <= pk) ? k - 1 : p - r;
      for (int j = j1; j <= j2; ++j)
      {
        a[s2][j] = (a[s1][j] - a[s1][j - 1]) / ndu[pk + 1][rk + j];
        d += a[s2][j] * ndu[rk + j][pk];
      }
      if (r <= pk)
      {
        a[s2][k] = -a[s1][k - 1] / ndu[pk + 1][r];
        d += a[s2][k] * ndu[r][pk];
      }
      ders[k][r] = d;
      std::swap(s1, s2);
    }
  }
  // The recurrence leaves out the factor p! / (p - k)!. For p = 3 the rows are multiplied by 3, 6
  // and 6.
  double factor = p;
  for (int k = 1; k <= top; ++k)
  {
    for (int j = 0; j <= p; ++j)
      ders[k][j] *= factor;
    factor *= (p - k);
  }
  for (int k = top + 1; k <= n; ++k)
  {
    for (int j = 0; j <= p; ++j)
      ders[k][j] = 0.0;
  }
}

bool IsFinitePoint(const ZxgVector3d& p)
{
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}
} // namespace

int ZxgBSplineCurve::Create(int degree, const ZxTStructArray<ZxgVector3d>& points, const ZxTArray<double>* weights,
                            const ZxTArray<double>& knots, const ZxTArray<int>& multiplicities, bool periodic,
                            ZxgBSplineCurve*& out)
{
  out = nullptr;
  const int n = int(knots.GetCount());
  const int count = int(points.GetCount());
  if (degree < 1 || degree > kMaxDegree || n < 2 || int(multiplicities.GetCount()) != n || count < 2)
    return -1;
  for (int i = 0; i < n; ++i)
  {
    // Written as a negated comparison, so knots must increase strictly; repeated knots are
    // expressed through multiplicities instead.
    if (!std::isfinite(knots[i]) || (i > 0 && !(knots[i] > knots[i - 1])))
      return -1;
    const int m = multiplicities[i];
    const bool end = i == 0 || i == n - 1;
    // An end knot of an open curve may have multiplicity degree + 1, which clamps the curve to its
    // end point. Inner knots, and the ends of a periodic curve, stop at degree.
    if (m < 1 || m > (end && !periodic ? degree + 1 : degree))
      return -1;
  }
  long sum = 0;
  for (int i = 0; i < n; ++i)
    sum += multiplicities[i];
  if (periodic)
  {
    // The first and last knot of a periodic curve are the same place, so its multiplicity counts
    // once. Simple knots 0, 1, 2, 3 therefore need 3 control points.
    if (multiplicities[0] != multiplicities[n - 1] || sum - multiplicities[n - 1] != count)
      return -1;
  }
  else if (sum != long(count) + degree + 1)
  {
    return -1;
  }
  for (const ZxgVector3d& p : points)
  {
    if (!IsFinitePoint(p))
      return -1;
  }
  // An empty weight array means the same as a null pointer: a non-rational curve.
  const bool rational = weights != nullptr && weights->GetCount() != 0;
  if (rational)
  {
    if (int(weights->GetCount()) != count)
      return -1;
    for (double w : *weights)
    {
      // The negated test also refuses NaN. Positive weights keep the divisor in EvaluateAt
      // positive inside the domain.
      if (!(w > 0.0) || !std::isfinite(w))
        return -1;
    }
  }
  ZxgBSplineCurve* curve = new ZxgBSplineCurve();
  if (curve == nullptr)
    return -1;
  curve->m_degree = degree;
  curve->m_periodic = periodic;
  curve->m_points = points;
  if (rational)
    curve->m_weights = *weights;
  curve->m_knots = knots;
  curve->m_multiplicities = multiplicities;
  // Prepare has to come before GetDomain, which reads m_flat and m_extendedCount for an open
  // curve.
  curve->Prepare();
  curve->m_interval = curve->GetDomain();
  // Degree 3 with 2 points and flat knots 0 0 0 1 1 1 passes the count checks, yet its domain
  // would start at U[3] = 1 and end at U[2] = 0.
  if (!(curve->m_interval.end > curve->m_interval.start))
  {
    delete curve;  // an empty domain (an unclamped definition with too few spans)
    return -1;
  }
  out = curve;
  return 0;
}

int ZxgBSplineCurve::CreateFromFlatKnots(int degree, const ZxTStructArray<ZxgVector3d>& points,
                                         const ZxTArray<double>* weights, const ZxTArray<double>& flatKnots,
                                         ZxgBSplineCurve*& out)
{
  out = nullptr;
  ZxTArray<double> knots;
  ZxTArray<int> multiplicities;
  // Runs of equal values collapse into one knot with a multiplicity: 0 0 0 1 1 1 becomes knots 0,
  // 1 with multiplicities 3, 3. Equality is exact, so values that differ in the last bit stay
  // separate knots. A NaN passes both comparisons, is added as a knot and is then refused by
  // Create.
  for (std::uint32_t i = 0; i < flatKnots.GetCount(); ++i)
  {
    if (i > 0 && flatKnots[int(i)] == flatKnots[int(i) - 1])
      ++multiplicities[int(multiplicities.GetCount()) - 1];
    else if (i > 0 && flatKnots[int(i)] < flatKnots[int(i) - 1])
      return -1;
    else
    {
      knots.Add(flatKnots[int(i)]);
      multiplicities.Add(1);
    }
  }
  return Create(degree, points, weights, knots, multiplicities, false, out);
}

int ZxgBSplineCurve::CreateBezier(const ZxTStructArray<ZxgVector3d>& points, const ZxgInterval& interval,
                                  ZxgBSplineCurve*& out)
{
  out = nullptr;
  // The point count sets the degree. Fewer than two points give a degree below 1, and a reversed
  // or empty interval gives knots that do not increase; Create refuses both.
  const int degree = int(points.GetCount()) - 1;
  ZxTArray<double> knots;
  knots.Add(interval.start);
  knots.Add(interval.end);
  ZxTArray<int> multiplicities;
  multiplicities.Add(degree + 1);
  multiplicities.Add(degree + 1);
  return Create(degree, points, nullptr, knots, multiplicities, false, out);
}

// Rebuilds the arrays that evaluation reads from the points, weights, knots and multiplicities. It
// clears them first, so it can be called again after the definition changes.
void ZxgBSplineCurve::Prepare()
{
  const int p = m_degree;
  const int count = int(m_points.GetCount());
  m_flat.RemoveAll();
  m_homogeneous.RemoveAll();
  ZxTArray<double> base;  // flat knots (periodic: one period, without the last knot)
  const int n = int(m_knots.GetCount());
  for (int i = 0; i < (m_periodic ? n - 1 : n); ++i)
  {
    for (int k = 0; k < m_multiplicities[i]; ++k)
      base.Add(m_knots[i]);
  }
  auto addPoint = [&](int i) {
    const double w = m_weights.GetCount() ? m_weights[i] : 1.0;
    const ZxgVector3d& q = m_points[i];
    // Coordinates are stored already multiplied by the weight, so evaluation can blend the four
    // components linearly and divide once.
    m_homogeneous.Add(w * q.x);
    m_homogeneous.Add(w * q.y);
    m_homogeneous.Add(w * q.z);
    m_homogeneous.Add(w);
  };
  if (!m_periodic)
  {
    m_flat = base;
    for (int i = 0; i < count; ++i)
      addPoint(i);
    m_extendedCount = count;
    return;
  }
  const double period = m_knots[n - 1] - m_knots[0];
  // Continues the flat knots beyond one period. With base 0 1 2 and period 3, s(-1) takes q = 2
  // and turns = -1, giving 2 - 3 = -1.
  auto s = [&](int j) {
    const int q = Modulo(j, count);
    const int turns = (j - q) / count;
    return base[q] + period * turns;
  };
  // Starting p entries early puts the first knot at m_flat[p] and the last at m_flat[count + p],
  // where the span search expects the domain ends.
  for (int q = 0; q <= count + 2 * p; ++q)
    m_flat.Add(s(q - p));
  // The points wrap to match the extended knots. For degree 2, 3 points and first multiplicity 1
  // the order is 0, 1, 2, 0, 1.
  for (int q = 0; q < count + p; ++q)
    addPoint(Modulo(q - p + PeriodicShift(p, m_multiplicities[0]), count));
  m_extendedCount = count + p;
}

ZxgInterval ZxgBSplineCurve::GetDomain() const
{
  if (m_periodic)
    return ZxgInterval(m_knots[0], m_knots[int(m_knots.GetCount()) - 1]);
  // An unclamped curve has a domain narrower than its knots: degree 2 with 3 points and flat knots
  // 0 to 5 is defined from 2 to 3.
  return ZxgInterval(m_flat[m_degree], m_flat[m_extendedCount]);
}

int ZxgBSplineCurve::FindSpan(double t) const
{
  return zx::detail::FindKnotSpan(m_flat.GetData(), m_degree, m_extendedCount - 1, t);
}

// Fills out[0] with the point and out[1] to out[order] with the derivatives. On an open curve a
// parameter outside the domain is not refused: the polynomial of the first or last non-empty span
// is continued.
int ZxgBSplineCurve::EvaluateAt(double t, int order, ZxgVector3d out[]) const
{
  if (order < 0 || order > 3 || !std::isfinite(t) || m_extendedCount == 0)
    return -1;
  const int p = m_degree;
  if (m_periodic)
  {
    const ZxgInterval domain = GetDomain();
    const double period = domain.Length();
    // The wrap applies outside the domain alone, so the end parameter is not turned into the
    // start. In a domain 0 to 3, 7.5 becomes 1.5 and -1 becomes 2.
    if (t < domain.start || t > domain.end)
      t -= period * std::floor((t - domain.start) / period);
  }
  const int s = FindSpan(t);
  const double* U = m_flat.GetData();
  const double* H = m_homogeneous.GetData();
  double A[4][4] = {};  // homogeneous derivatives: x, y, z, w
  if (order == 0)
  {
    // de Boor's algorithm.
    double d[kMaxDegree + 1][4];
    for (int j = 0; j <= p; ++j)
    {
      // Span s is influenced by just the p + 1 control points s - p to s.
      for (int c = 0; c < 4; ++c)
        d[j][c] = H[4 * (j + s - p) + c];
    }
    for (int r = 1; r <= p; ++r)
    {
      // Running j downwards keeps d[j - 1] at its value from the previous round until it has been
      // used.
      for (int j = p; j >= r; --j)
      {
        // Here lo is at most U[s] and hi at least U[s + 1], so the division cannot be by zero on
        // the non-empty span FindSpan returns.
        const double lo = U[j + s - p], hi = U[j + 1 + s - r];
        const double alpha = (t - lo) / (hi - lo);
        for (int c = 0; c < 4; ++c)
          d[j][c] = (1.0 - alpha) * d[j - 1][c] + alpha * d[j][c];
      }
    }
    for (int c = 0; c < 4; ++c)
      A[0][c] = d[p][c];
  }
  else
  {
    double ders[4][kMaxDegree + 1];
    BasisDerivatives(s, t, p, order, U, ders);
    for (int k = 0; k <= order; ++k)
    {
      for (int j = 0; j <= p; ++j)
      {
        for (int c = 0; c < 4; ++c)
          A[k][c] += ders[k][j] * H[4 * (s - p + j) + c];
      }
    }
  }
  // Quotient rule: C(k) = (A(k) - sum_i binom(k, i) w(i) C(k - i)) / w.
  static constexpr double kBinomial[4][4] = {{1, 0, 0, 0}, {1, 1, 0, 0}, {1, 2, 1, 0}, {1, 3, 3, 1}};
  const double w = A[0][3];
  // Outside the domain the blended weight can reach zero or below even though the weights
  // themselves are positive. The test comes before out is written.
  if (!(w > 0.0))
    return -1;
  // Orders must be computed upwards, because each one uses the finished lower derivatives in out.
  for (int k = 0; k <= order; ++k)
  {
    double v[3] = {A[k][0], A[k][1], A[k][2]};
    for (int i = 1; i <= k; ++i)
    {
      for (int c = 0; c < 3; ++c)
        v[c] -= kBinomial[k][i] * A[i][3] * out[k - i][c];
    }
    out[k] = ZxgVector3d(v[0] / w, v[1] / w, v[2] / w);
  }
  return 0;
}

int ZxgBSplineCurve::SetInterval(const ZxgInterval& interval)
{
  if (interval.IsEmpty() || !std::isfinite(interval.start) || !std::isfinite(interval.end))
    return -1;
  const ZxgInterval domain = GetDomain();
  // The allowance scales with the size of the domain ends, so rounding in the caller's parameters
  // does not lead to a refusal.
  const double slack = 1e-12 * (std::fabs(domain.start) + std::fabs(domain.end) + 1.0);
  if (m_periodic)
  {
    // A periodic curve may be trimmed anywhere, even across the seam, as long as the interval is
    // no longer than one period.
    if (interval.Length() > domain.Length() + slack)
      return -1;
    m_interval = interval;
    return 0;
  }
  if (interval.start < domain.start - slack || interval.end > domain.end + slack)
    return -1;
  // An overshoot within the slack is cut back to the domain.
  m_interval = ZxgInterval(std::max(interval.start, domain.start), std::min(interval.end, domain.end));
  return 0;
}

int ZxgBSplineCurve::GetData(ZxTStructArray<ZxgVector3d>& points, ZxTArray<double>& weights, ZxTArray<double>& knots,
                             ZxTArray<int>& multiplicities, int& degree, int& pointCount, bool& periodic) const
{
  points = m_points;
  weights = m_weights;
  knots = m_knots;
  multiplicities = m_multiplicities;
  degree = m_degree;
  pointCount = int(m_points.GetCount());
  periodic = m_periodic;
  return 0;
}

int ZxgBSplineCurve::GetControlPoints(ZxTStructArray<ZxgVector3d>& points) const
{
  points = m_points;
  return 0;
}

int ZxgBSplineCurve::Clone(ZxgCurve*& out) const
{
  out = new ZxgBSplineCurve(*this);
  return out ? 0 : -1;
}

int ZxgBSplineCurve::Transform(const ZxgAxis2Placement& placement, const ZxgVector3d* scale)
{
  for (ZxgVector3d& p : m_points)
    p = zx::detail::PlacementMapPoint(placement, scale, p);
  // The weighted points are derived from m_points and would otherwise still describe the old
  // position. Knots and interval are unaffected.
  Prepare();
  return 0;
}

// The result is exact: a copy with a narrower interval that keeps the full set of control points
// and knots. No approximation takes place, so the parameters for it go unused.
int ZxgBSplineCurve::ToBSpline(const ZxgInterval& interval, const ZxgApproxParameters&, double*, ZxgCurve*& out) const
{
  out = nullptr;
  ZxgCurve* copy = nullptr;
  if (Clone(copy) != 0 || copy == nullptr)
    return -1;
  if (copy->SetInterval(ResolveInterval(interval)) != 0)
  {
    delete copy;
    return -1;
  }
  out = copy;
  return 0;
}

void ZxgBSplineCurve::GetSamplingParameters(const ZxgInterval& interval, ZxTArray<double>& parameters) const
{
  ZxTArray<double> breaks;
  breaks.Add(interval.start);
  const int n = int(m_knots.GetCount());
  const double period = m_periodic ? m_knots[n - 1] - m_knots[0] : 0.0;
  for (int i = 0; i < n; ++i)
  {
    double k = m_knots[i];
    // Moves the knot to its first periodic image at or after the interval start. With period 3,
    // knot 1 and start 5 it becomes 7.
    if (m_periodic)
      k += period * std::ceil((interval.start - k) / period);
    for (; k < interval.end; k += period)
    {
      if (k > interval.start)
        breaks.Add(k);
      // For an open curve the period is 0, so without this break the loop would not advance.
      if (!m_periodic)
        break;
    }
  }
  breaks.Add(interval.end);
  // Images of periodic knots are not produced in ascending order.
  std::sort(breaks.begin(), breaks.end());
  // Sampling is per knot span, so short spans get as many samples as long ones: 8 for a cubic.
  const int pieces = 2 * (m_degree + 1);
  for (std::uint32_t i = 0; i + 1 < breaks.GetCount(); ++i)
  {
    const double a = breaks[int(i)], b = breaks[int(i) + 1];
    if (!(b > a))
      continue;
    for (int k = 0; k < pieces; ++k)
      parameters.Add(a + (b - a) * k / pieces);
  }
  // Each piece adds its start but not its end, so the last end is added once here.
  parameters.Add(interval.end);
}

bool ZxgBSplineCurve::IsClosed(const double* tolerance) const
{
  // A periodic curve over a full period is closed by construction; a shorter interval goes to the
  // base class test.
  if (m_periodic && m_interval.Length() >= GetDomain().Length())
    return true;
  return ZxgCurve::IsClosed(tolerance);
}
