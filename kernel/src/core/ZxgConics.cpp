/*
 * Implements circles, ellipses, parabolas and hyperbolas as plane curves in a local frame. Each
 * evaluates its formula in a canonical parameter u, while m_parametrization links u to the
 * caller's parameter and m_transfo carries local points into space. Creation goes through
 * InitConic, which makes the frame orthonormal before anything else uses it. Conversion to
 * B-splines is exact in shape: the parabola becomes one polynomial piece, the others become
 * rational quadratic arcs.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include <zx/curves/ZxgBSplineCurve.h>
#include <zx/curves/ZxgConics.h>

namespace
{
constexpr double kPi = std::numbers::pi;
// Radians in one degree: multiplying turns degrees into radians, dividing turns them back.
constexpr double kDegree = std::numbers::pi / 180.0;

double Dot(const ZxgVector3d& a, const ZxgVector3d& b)
{
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
ZxgVector3d Cross(const ZxgVector3d& a, const ZxgVector3d& b)
{
  return ZxgVector3d(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

bool Positive(double value)
{
  // NaN fails the comparison and infinity fails the second test, so both are refused as radii.
  return value > 0.0 && std::isfinite(value);
}

// A rational quadratic B-spline of n Bezier arcs evenly spaced in the canonical parameter from
// u0 to u1, with the knots at the arc ends in the caller's parameter (range). onCurve(u) is the
// local point at u; middle(m, h) the local point where the end tangents of the arc of half width h
// around m meet, which has the weight weight(h).
template <class OnCurve, class Middle, class Weight>
int MakeArcSpline(const ZxgTransfo& transfo, const ZxgInterval& range, double u0, double u1, int n, OnCurve onCurve,
                  Middle middle, Weight weight, ZxgCurve*& out)
{
  out = nullptr;
  ZxTStructArray<ZxgVector3d> points;
  ZxTArray<double> weights;
  ZxTArray<double> knots;
  ZxTArray<int> multiplicities;
  // Neighbouring arcs share an end point, so n arcs give 2n + 1 points. For n = 4 there are 9
  // points and multiplicities 3, 2, 2, 2, 3, whose sum 12 equals 9 + 2 + 1 as the spline's Create
  // requires.
  for (int i = 0; i < n; ++i)
  {
    const double a = u0 + (u1 - u0) * i / n;
    // The last arc takes u1 itself, so rounding cannot move the end of the curve.
    const double b = i + 1 == n ? u1 : u0 + (u1 - u0) * (i + 1) / n;
    const double m = 0.5 * (a + b), h = 0.5 * (b - a);
    if (i == 0)
    {
      points.Add(transfo.MapPoint(onCurve(a)));
      weights.Add(1.0);
      knots.Add(range.start);
      multiplicities.Add(3);
    }
    // The transformation is applied to the points alone; the weights depend just on the arc's half
    // width.
    points.Add(transfo.MapPoint(middle(m, h)));
    weights.Add(weight(h));
    points.Add(transfo.MapPoint(onCurve(b)));
    weights.Add(1.0);
    // Inner knots have multiplicity 2, so the spline passes through each arc end. The last knot is
    // range.end exactly, which makes the result's domain equal the requested range.
    knots.Add(i + 1 == n ? range.end : range.start + range.Length() * (i + 1) / n);
    multiplicities.Add(i + 1 == n ? 3 : 2);
  }
  ZxgBSplineCurve* curve = nullptr;
  const int status = ZxgBSplineCurve::Create(2, points, &weights, knots, multiplicities, false, curve);
  out = curve;
  return status;
}
} // namespace

// ---- conic base ---------------------------------------------------------------------------

int ZxgConic::InitConic(const ZxgAxis2Placement& placement, double radiusX, double radiusY)
{
  // The checks all come before the first member is written, so a refused placement leaves the
  // conic as it was.
  if (!Positive(radiusX) || !Positive(radiusY))
    return -1;
  ZxgVector3d x = placement.xAxis;
  if (x.Normalize() != 0)
    return -1;
  const ZxgVector3d& yIn = placement.yAxis;
  // Removes from y its part along x, so the axes need not be perpendicular on input: x = (1, 0, 0)
  // and y = (1, 1, 0) give y = (0, 1, 0). Parallel axes leave no direction for y.
  const double along = Dot(yIn, x);
  ZxgVector3d y(yIn.x - along * x.x, yIn.y - along * x.y, yIn.z - along * x.z);
  if (y.Normalize() != 0)
    return -1;
  m_transfo.placement.location = placement.location;
  m_transfo.placement.xAxis = x;
  m_transfo.placement.yAxis = y;
  // The z axis is computed from x and y and the one in placement is ignored, so the frame is
  // right-handed.
  m_transfo.placement.zAxis = Cross(x, y);
  m_transfo.scale = ZxgVector3d(1.0, 1.0, 1.0);
  m_radiusX = radiusX;
  m_radiusY = radiusY;
  return 0;
}

int ZxgConic::GetConicData(ZxgAxis2Placement& placement, double& radiusX, double& radiusY, ZxgVector3d& scale) const
{
  placement = m_transfo.placement;
  radiusX = m_radiusX;
  radiusY = m_radiusY;
  scale = m_transfo.scale;
  return 0;
}

double ZxgConic::GetStartAngle() const
{
  // Goes through the canonical parameter, so the angle is in degrees whatever parametrization the
  // caller has chosen.
  return m_parametrization->ToInternal(GetInterval().start) / kDegree;
}

double ZxgConic::GetEndAngle() const
{
  return m_parametrization->ToInternal(GetInterval().end) / kDegree;
}

// ---- circle and ellipse ---------------------------------------------------------------------

int ZxgEllipticConic::EvaluateLocal(double u, int order, ZxgVector3d out[]) const
{
  // The results are in the local frame and the derivatives are taken with respect to u in radians,
  // not the caller's parameter.
  const double c = std::cos(u), s = std::sin(u);
  out[0] = ZxgVector3d(m_radiusX * c, m_radiusY * s, 0.0);
  if (order >= 1)
    out[1] = ZxgVector3d(-m_radiusX * s, m_radiusY * c, 0.0);
  if (order >= 2)
    out[2] = ZxgVector3d(-m_radiusX * c, -m_radiusY * s, 0.0);
  if (order >= 3)
    out[3] = ZxgVector3d(m_radiusX * s, -m_radiusY * c, 0.0);
  return 0;
}

int ZxgEllipticConic::SetInterval(const ZxgInterval& interval)
{
  // The interval may start anywhere but may not exceed one turn; the factor allows for rounding in
  // a full turn. A period of 0 switches the limit off.
  const double period = m_parametrization->period;
  if (period > 0.0 && interval.Length() > period * (1.0 + 1e-12))
    return -1;
  return ZxgConic::SetInterval(interval);
}

void ZxgEllipticConic::GetSamplingParameters(const ZxgInterval& interval, ZxTArray<double>& parameters) const
{
  // Every 15 degrees of the canonical angle.
  const double step = std::fabs(15.0 * kDegree / m_parametrization->factor);
  // The step is measured in the caller's parameter. With a factor of kDegree it is 15, so a length
  // of 360 gives n = 24 and 25 parameters. Subtracting 1e-9 stops a rounding excess from adding
  // another sample, and short arcs still get a middle point.
  const int n = std::max(2, int(std::ceil(interval.Length() / step - 1e-9)));
  for (int i = 0; i <= n; ++i)
    parameters.Add(i == n ? interval.end : interval.start + interval.Length() * i / n);
}

int ZxgEllipticConic::ComputeBoundingBox(const ZxgInterval* interval, ZxgBoundingBox& box) const
{
  const ZxgInterval range = interval ? ResolveInterval(*interval) : GetInterval();
  box.SetEmpty();
  if (range.IsEmpty() || !std::isfinite(range.start) || !std::isfinite(range.end))
    return -1;
  ZxgVector3d a[1], b[1];
  EvaluateAt(range.start, 0, a);
  EvaluateAt(range.end, 0, b);
  // The ends are added in any case, since a partial arc may have its extremes there.
  box.AddPoint(a[0], false);
  box.AddPoint(b[0], true);
  // Coordinate i runs as O_i + A_i cos u + B_i sin u: its extremes are at atan2(B_i, A_i) + k pi.
  const ZxgVector3d A = m_transfo.MapVector(ZxgVector3d(m_radiusX, 0.0, 0.0));
  const ZxgVector3d B = m_transfo.MapVector(ZxgVector3d(0.0, m_radiusY, 0.0));
  const double u0 = m_parametrization->ToInternal(range.start);
  const double u1 = m_parametrization->ToInternal(range.end);
  // With a negative factor u falls as the caller's parameter rises, so the two limits are put in
  // order.
  const double lo = std::min(u0, u1), hi = std::max(u0, u1);
  for (int i = 0; i < 3; ++i)
  {
    // The curve is constant in this coordinate, and the end points already cover it.
    if (A[i] == 0.0 && B[i] == 0.0)
      continue;
    // The derivative -A sin u + B cos u is zero where tan u = B / A, which happens twice a turn,
    // for the maximum and the minimum.
    const double critical = std::atan2(B[i], A[i]);
    // Starts at the last critical angle at or before lo, and the test inside skips it if it lies
    // before. With critical 0, lo = 1 and hi = 4, the loop skips 0 and adds the point at pi.
    for (double u = critical + kPi * std::floor((lo - critical) / kPi); u <= hi; u += kPi)
    {
      if (u < lo)
        continue;
      ZxgVector3d local[1];
      EvaluateLocal(u, 0, local);
      box.AddPoint(m_transfo.MapPoint(local[0]), true);
    }
  }
  return box.IsValid() ? 0 : -1;
}

int ZxgEllipticConic::ToBSpline(const ZxgInterval& interval, const ZxgApproxParameters&, double*, ZxgCurve*& out) const
{
  out = nullptr;
  const ZxgInterval range = ResolveInterval(interval);
  if (range.IsEmpty() || !(range.Length() > 0.0))
    return -1;
  const double u0 = m_parametrization->ToInternal(range.start);
  const double u1 = m_parametrization->ToInternal(range.end);
  // Limits an arc to a quarter turn, so a full turn takes 4 arcs and 270 degrees takes 3. The half
  // width stays within 45 degrees, which keeps cos(h) well above zero as divisor and as weight.
  const int n = std::max(1, int(std::ceil(std::fabs(u1 - u0) / (0.5 * kPi) - 1e-9)));
  const double a = m_radiusX, b = m_radiusY;
  // On a unit circle the arc from 0 to 90 degrees has m = h = 45 degrees, so its middle point is
  // (1, 1) with weight 0.7071. The shape is exact, but between the arc ends the spline parameter
  // is in general not proportional to the angle.
  return MakeArcSpline(
    m_transfo, range, u0, u1, n, [&](double u) { return ZxgVector3d(a * std::cos(u), b * std::sin(u), 0.0); },
    [&](double m, double h) { return ZxgVector3d(a * std::cos(m) / std::cos(h), b * std::sin(m) / std::cos(h), 0.0); },
    [](double h) { return std::cos(h); }, out);
}

ZxgCircle::ZxgCircle()
{
  SetParametrization(kDegree, 0.0, 360.0, 0.0);
  // A new circle covers one full turn, with its parameter in degrees.
  m_interval = ZxgInterval(0.0, 360.0);
}

int ZxgCircle::Create(const ZxgAxis2Placement& placement, double radius, ZxgCircle*& out)
{
  return CreateConic(placement, radius, radius, out);
}

int ZxgCircle::Create(const ZxgAxis2Placement& placement, double radius, ZxPtr<ZxgCircle>& out)
{
  ZxgCircle* circle = nullptr;
  const int status = Create(placement, radius, circle);
  out = circle;
  return status;
}

int ZxgCircle::GetData(ZxgAxis2Placement& placement, double& radius, ZxgVector3d& scale) const
{
  double other = 0.0;
  // Create stores the same radius twice, so the second value carries nothing new and is dropped.
  return GetConicData(placement, radius, other, scale);
}

int ZxgCircle::Clone(ZxgCurve*& out) const
{
  out = new ZxgCircle(*this);
  return out ? 0 : -1;
}

int ZxgCircle::Project(const ZxgInterval& interval, const double point[3], bool nearestOnly, const double* maxDistance,
                       double tolerance, bool withinTolerance, ZxTStructArray<ZxgCurvePointAnswer>& answers,
                       const void* reserved) const
{
  // Under unequal scaling the curve in space is no longer a circle, and the direction from the
  // centre no longer leads to the nearest point. The general search of the base class takes over.
  if (!IsUniformlyScaled())
    return ZxgCurve::Project(interval, point, nearestOnly, maxDistance, tolerance, withinTolerance, answers, reserved);
  const ZxgInterval range = ResolveInterval(interval);
  ZxgVector3d local;
  if (point == nullptr || range.IsEmpty() || !std::isfinite(range.start) || !std::isfinite(range.end) ||
      m_transfo.UnmapPoint(ZxgVector3d(point), local) != 0)
    return -1;
  const ZxgParametrization& par = *m_parametrization;
  const ZxgVector3d p(point);
  ZxTStructArray<ZxgCurvePointAnswer> candidates;
  auto add = [&](double t) {
    ZxgVector3d c[1];
    EvaluateAt(t, 0, c);
    zx::detail::AddProjectionCandidate(candidates, t, c[0], p);
  };
  // For a point on the axis the whole circle is equally far away and the angle below would be
  // meaningless. The tolerance grows with the radius and the height above the plane.
  const bool onAxis = std::hypot(local.x, local.y) <= 1e-15 * (m_radiusX + std::fabs(local.z));
  if (onAxis)
  {
    add(range.start);  // every point is nearest: the start answers
  }
  else
  {
    // The nearest point of the full circle lies at the polar angle of the point in the local
    // frame.
    const double t = par.FromInternal(std::atan2(local.y, local.x));
    const double period = par.period;
    // Shifts t by whole periods to its first occurrence in the range. With period 360, range 0 to
    // 360 and t = -30 this is 330.
    double first = t + period * std::ceil((range.start - t) / period);
    // Takes back one period if rounding pushed a match at the very start of the range past it; the
    // clamp below then places it on the end.
    if (first - period >= range.start - 1e-12 * period)
      first -= period;
    for (double s = first; s <= range.end + 1e-12 * period; s += period)
      add(std::clamp(s, range.start, range.end));
    // The ends are local minima when the distance grows into the interval.
    for (int side = 0; side < 2; ++side)
    {
      const double s = side == 0 ? range.start : range.end;
      ZxgVector3d c[2];
      EvaluateAt(s, 1, c);
      // The sign of g tells whether the distance grows with the parameter. At the start g >= 0
      // means it grows into the range, and at the end g <= 0 means it grows when going back from
      // there.
      const double g = Dot(ZxgVector3d(c[0].x - p.x, c[0].y - p.y, c[0].z - p.z), c[1]);
      if (side == 0 ? g >= 0.0 : g <= 0.0)
        add(s);
    }
  }
  // The candidates are gathered first because the choice of the nearest and the distance limits
  // apply to the whole set.
  zx::detail::AppendProjectionAnswers(candidates, nearestOnly, maxDistance, tolerance, withinTolerance, answers);
  return 0;
}

ZxgEllipse::ZxgEllipse()
{
  SetParametrization(kDegree, 0.0, 360.0, 0.0);
  m_interval = ZxgInterval(0.0, 360.0);
}

int ZxgEllipse::Create(const ZxgAxis2Placement& placement, double radiusX, double radiusY, ZxgEllipse*& out)
{
  return CreateConic(placement, radiusX, radiusY, out);
}

int ZxgEllipse::GetData(ZxgAxis2Placement& placement, double& radiusX, double& radiusY, ZxgVector3d& scale) const
{
  return GetConicData(placement, radiusX, radiusY, scale);
}

int ZxgEllipse::Clone(ZxgCurve*& out) const
{
  out = new ZxgEllipse(*this);
  return out ? 0 : -1;
}

// ---- parabola -------------------------------------------------------------------------------

ZxgParabola::ZxgParabola()
{
  // A parabola has no natural end, so a new one gets a finite interval around its vertex.
  m_interval = ZxgInterval(-1.0, 1.0);
}

int ZxgParabola::Create(const ZxgAxis2Placement& placement, double focal, ZxgParabola*& out)
{
  // The focal length is passed as both radii, which puts it through the positive and finite check
  // of InitConic. Evaluation uses m_focal instead.
  if (CreateConic(placement, focal, focal, out) != 0)
    return -1;
  out->m_focal = focal;
  return 0;
}

int ZxgParabola::GetData(ZxgAxis2Placement& placement, double& focal, ZxgVector3d& scale) const
{
  placement = m_transfo.placement;
  focal = m_focal;
  scale = m_transfo.scale;
  return 0;
}

int ZxgParabola::EvaluateLocal(double u, int order, ZxgVector3d out[]) const
{
  // The vertex is at the local origin and the axis runs along x: with focal length 0.5, u = 1
  // gives the point (0.5, 1).
  const double k = 1.0 / (4.0 * m_focal);
  out[0] = ZxgVector3d(k * u * u, u, 0.0);
  if (order >= 1)
    out[1] = ZxgVector3d(2.0 * k * u, 1.0, 0.0);
  if (order >= 2)
    out[2] = ZxgVector3d(2.0 * k, 0.0, 0.0);
  if (order >= 3)
    out[3] = ZxgVector3d();
  return 0;
}

int ZxgParabola::Clone(ZxgCurve*& out) const
{
  out = new ZxgParabola(*this);
  return out ? 0 : -1;
}

int ZxgParabola::ToBSpline(const ZxgInterval& interval, const ZxgApproxParameters&, double*, ZxgCurve*& out) const
{
  // The parabola is a quadratic polynomial in t: one Bezier piece, same parametrization.
  out = nullptr;
  const ZxgInterval range = ResolveInterval(interval);
  if (range.IsEmpty() || !(range.Length() > 0.0))
    return -1;
  ZxgVector3d a[2], b[1];
  EvaluateAt(range.start, 1, a);
  EvaluateAt(range.end, 0, b);
  const double h = 0.5 * range.Length();
  ZxTStructArray<ZxgVector3d> points;
  points.Add(a[0]);
  // The middle control point is where the end tangents meet, half a length along the start
  // tangent. For focal length 1 over 0 to 2, unscaled and with u as the parameter, the points are
  // (0, 0), (0, 1) and (1, 2).
  points.Add(ZxgVector3d(a[0].x + h * a[1].x, a[0].y + h * a[1].y, a[0].z + h * a[1].z));
  points.Add(b[0]);
  ZxgBSplineCurve* curve = nullptr;
  const int status = ZxgBSplineCurve::CreateBezier(points, range, curve);
  out = curve;
  return status;
}

// ---- hyperbola ------------------------------------------------------------------------------

ZxgHyperbola::ZxgHyperbola()
{
  // The branches run to infinity, so the starting interval is a finite piece around the vertex.
  m_interval = ZxgInterval(-1.0, 1.0);
}

int ZxgHyperbola::Create(const ZxgAxis2Placement& placement, double radiusX, double radiusY, ZxgHyperbola*& out)
{
  return CreateConic(placement, radiusX, radiusY, out);
}

int ZxgHyperbola::GetData(ZxgAxis2Placement& placement, double& radiusX, double& radiusY, ZxgVector3d& scale) const
{
  return GetConicData(placement, radiusX, radiusY, scale);
}

int ZxgHyperbola::EvaluateLocal(double u, int order, ZxgVector3d out[]) const
{
  // Since cosh(u) is at least 1, this describes the one branch on the positive x side.
  const double c = std::cosh(u), s = std::sinh(u);
  out[0] = ZxgVector3d(m_radiusX * c, m_radiusY * s, 0.0);
  if (order >= 1)
    out[1] = ZxgVector3d(m_radiusX * s, m_radiusY * c, 0.0);
  // Differentiating cosh and sinh twice gives them back, so the higher orders repeat the first
  // two, which have been filled by then.
  if (order >= 2)
    out[2] = out[0];
  if (order >= 3)
    out[3] = out[1];
  // For large values of u cosh overflows to infinity. The outputs have been written by then, so
  // the status must be checked before they are used.
  return std::isfinite(c) ? 0 : -1;
}

int ZxgHyperbola::Clone(ZxgCurve*& out) const
{
  out = new ZxgHyperbola(*this);
  return out ? 0 : -1;
}

int ZxgHyperbola::ToBSpline(const ZxgInterval& interval, const ZxgApproxParameters&, double*, ZxgCurve*& out) const
{
  // Rational quadratic arcs: the middle point is where the end tangents meet,
  // (a cosh m, b sinh m) / cosh h, with the weight cosh h (h the half width in u).
  out = nullptr;
  const ZxgInterval range = ResolveInterval(interval);
  if (range.IsEmpty() || !(range.Length() > 0.0))
    return -1;
  const double u0 = m_parametrization->ToInternal(range.start);
  const double u1 = m_parametrization->ToInternal(range.end);
  // An arc covers at most one unit of u, which keeps the weights close to 1. A range of -1 to 1 in
  // u gives two arcs with h = 0.5 and weight cosh(0.5), about 1.128.
  const int n = std::max(1, int(std::ceil(std::fabs(u1 - u0) - 1e-9)));
  const double a = m_radiusX, b = m_radiusY;
  // Built as for the ellipse with hyperbolic functions. cosh(h) is never below 1, so no arc width
  // can make the division fail through a zero.
  return MakeArcSpline(
    m_transfo, range, u0, u1, n, [&](double u) { return ZxgVector3d(a * std::cosh(u), b * std::sinh(u), 0.0); },
    [&](double m, double h) { return ZxgVector3d(a * std::cosh(m) / std::cosh(h), b * std::sinh(m) / std::cosh(h), 0.0); },
    [](double h) { return std::cosh(h); }, out);
}
