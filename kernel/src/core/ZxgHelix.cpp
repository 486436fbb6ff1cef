/*
 * Evaluates helices whose radius and pitch may change linearly, and implements curves that keep
 * their defining data beside an approximation. A helix is computed about its local z axis with an
 * angle in radians, while callers pass degrees; the base class converts the parameter, scales the
 * derivatives and places the result. Data curves take their shape, interval and sampling from the
 * approximation, so SetApproximation must come before they can be evaluated.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include <zx/curves/ZxgHelix.h>
#include <zx/curves/ZxgDataCurves.h>

namespace
{
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kDegree = std::numbers::pi / 180.0;
} // namespace

// ---- helix ----------------------------------------------------------------------------------

ZxgHelix::ZxgHelix()
{
  // The factor turns degrees into radians, so the default interval of 0 to 360 is one full turn.
  SetParametrization(kDegree, 0.0, 0.0, 0.0);
  m_interval = ZxgInterval(0.0, 360.0);
}

int ZxgHelix::Create(const ZxgAxis2Placement& placement, double radius, double pitch, double evolution,
                     bool counterClockwise, ZxgHelix*& out)
{
  out = nullptr;
  // Written as a negation so that a NaN radius is refused too. A pitch of zero or below is
  // accepted.
  if (!(radius > 0.0) || !std::isfinite(radius) || !std::isfinite(pitch) || !std::isfinite(evolution))
    return -1;
  ZxgVector3d x = placement.xAxis;
  if (x.Normalize() != 0)
    return -1;
  // Removes the part of yAxis along x, which needs x normalized first. If the two are parallel
  // nothing useful remains, which the Normalize check is there to catch.
  ZxgVector3d y = placement.yAxis - x * placement.yAxis.Dot(x);
  if (y.Normalize() != 0)
    return -1;
  ZxgHelix* helix = new ZxgHelix();
  if (helix == nullptr)
    return -1;
  ZxgTransfo transfo;
  transfo.placement.location = placement.location;
  transfo.placement.xAxis = x;
  transfo.placement.yAxis = y;
  // The zAxis of the given placement is not read: the axis follows from x and y, which keeps the
  // frame right-handed.
  transfo.placement.zAxis = x.Cross(y);
  helix->m_transfo = transfo;
  helix->m_radius = radius;
  helix->m_pitch = pitch;
  helix->m_evolution = evolution;
  helix->m_counterClockwise = counterClockwise;
  out = helix;
  return 0;
}

int ZxgHelix::CreateVariablePitch(const ZxgAxis2Placement& placement, double radius, double pitch,
                                  double pitchEvolution, double evolution, bool counterClockwise, ZxgHelix*& out)
{
  // Checked before the helix is created, so there is nothing to release on this failure.
  if (!std::isfinite(pitchEvolution))
  {
    out = nullptr;
    return -1;
  }
  if (Create(placement, radius, pitch, evolution, counterClockwise, out) != 0)
    return -1;
  out->m_variablePitch = true;
  out->m_pitchEvolution = pitchEvolution;
  return 0;
}

int ZxgHelix::EvaluateLocal(double u, int order, ZxgVector3d out[]) const
{
  // Reverses the angle for a clockwise helix, which then starts out towards -y.
  const double s = m_counterClockwise ? 1.0 : -1.0;
  // The evolution is the change of radius per turn: with radius 10 and evolution 2, half a turn
  // gives r = 11.
  const double r = m_radius + m_evolution * u / kTwoPi, dr = m_evolution / kTwoPi;
  const double c = std::cos(s * u), n = std::sin(s * u);
  // Rise per radian, growing linearly for a variable pitch: z = rise u + bend u^2.
  const double rise = m_pitch / kTwoPi;
  // The local pitch grows by m_pitchEvolution per turn. With pitch 4 and evolution 2 it runs from
  // 4 to 6 over the first turn, so z is 4 + 1 = 5 at u = 2 pi and 8 + 4 = 12 after two turns.
  const double bend = m_pitchEvolution / (2.0 * kTwoPi * kTwoPi);
  out[0] = ZxgVector3d(r * c, r * n, rise * u + bend * u * u);
  if (order >= 1)
    out[1] = ZxgVector3d(dr * c - r * s * n, dr * n + r * s * c, rise + 2.0 * bend * u);
  // s * s is 1, so s disappears from the terms in r here and comes back in the third derivative.
  if (order >= 2)
    out[2] = ZxgVector3d(-2.0 * dr * s * n - r * c, 2.0 * dr * s * c - r * n, 2.0 * bend);
  if (order >= 3)
    out[3] = ZxgVector3d(-3.0 * dr * c + r * s * n, -3.0 * dr * n - r * s * c, 0.0);
  return 0;
}

int ZxgHelix::ComputeParameters(bool& orientation, double start[3], double origin[3], double direction[3],
                                double& pitch, double& radiusEvolution) const
{
  // A single pitch cannot describe a helix whose pitch varies.
  if (m_variablePitch)
    return -1;
  const ZxgVector3d& scale = m_transfo.scale;
  // A mirror in the frame's scales turns the winding about the (mirrored) axis.
  const bool mirrored = (scale.x * scale.y < 0.0);
  const double zSign = scale.z < 0.0 ? -1.0 : 1.0;
  orientation = m_counterClockwise != mirrored;
  // The direction is reversed together with a negative z scale, and seen from the other end the
  // winding turns the other way. A counter-clockwise helix with scale (1, 1, -1) is reported as
  // clockwise about -zAxis.
  if (zSign < 0.0)
    orientation = !orientation;
  ZxgVector3d c[1];
  // The start is the point at the beginning of the current interval, which need not be parameter
  // 0.
  if (EvaluateAt(m_interval.start, 0, c) != 0)
    return -1;
  const ZxgVector3d& axis = m_transfo.placement.zAxis;
  for (int i = 0; i < 3; ++i)
  {
    start[i] = c[0][i];
    origin[i] = m_transfo.placement.location[i];
    direction[i] = zSign * axis[i];
  }
  // The sign of the z scale is already in the direction, so only its magnitude applies here.
  pitch = m_pitch * std::fabs(scale.z);
  radiusEvolution = m_evolution * std::fabs(scale.x);
  return 0;
}

int ZxgHelix::Clone(ZxgCurve*& out) const
{
  out = new ZxgHelix(*this);
  return out ? 0 : -1;
}

void ZxgHelix::GetSamplingParameters(const ZxgInterval& interval, ZxTArray<double>& parameters) const
{
  // Spans of at most about 15 degrees, and at least two of them. The small subtraction stops
  // rounding noise from adding a span: 360 degrees gives 24 spans and 25 parameters.
  const int n = std::max(2, int(std::ceil(interval.Length() / 15.0 - 1e-9)));
  // The last parameter is the exact interval end, free of rounding.
  for (int i = 0; i <= n; ++i)
    parameters.Add(i == n ? interval.end : interval.start + interval.Length() * i / n);
}

// ---- data curves ----------------------------------------------------------------------------

void ZxgDataCurve::SetApproximation(ZxgCurve* approximation)
{
  // The curve takes over the interval of its approximation. Passing null removes the approximation
  // but leaves the interval as it was.
  m_approximation = approximation;
  if (approximation != nullptr)
    m_interval = approximation->GetInterval();
}

int ZxgDataCurve::EvaluateLocal(double u, int order, ZxgVector3d out[]) const
{
  if (m_approximation.IsNull())
    return -1;
  return m_approximation->EvaluateAt(u, order, out);
}

void ZxgDataCurve::GetSamplingParameters(const ZxgInterval& interval, ZxTArray<double>& parameters) const
{
  // Without an approximation the sampling falls back on the base class, although evaluation would
  // fail.
  if (m_approximation.IsNull())
    ZxgCurve::GetSamplingParameters(interval, parameters);
  else
    m_approximation->GetSamplingParameters(interval, parameters);
}

// Stores the points and the two surfaces but sets no approximation, so the new curve cannot be
// evaluated yet.
int ZxgIntersectionCurve::Create(const ZxTStructArray<ZxgIntersectionPoint>& points,
                                 ZxgCountedObjectWithType* surface1, ZxgCountedObjectWithType* surface2,
                                 ZxgIntersectionCurve*& out)
{
  out = new ZxgIntersectionCurve();
  if (out == nullptr)
    return -1;
  out->m_points = points;
  out->m_surfaces[0] = surface1;
  out->m_surfaces[1] = surface2;
  return 0;
}

ZxgCountedObjectWithType* ZxgIntersectionCurve::GetBasisSurface(int index) const
{
  // An index other than 0 or 1 gives null instead of reading outside the array.
  return index == 0 || index == 1 ? m_surfaces[index].Get() : nullptr;
}

int ZxgIntersectionCurve::Clone(ZxgCurve*& out) const
{
  out = new ZxgIntersectionCurve(*this);
  return out ? 0 : -1;
}

// As with the intersection curve, the points are kept as data and do not make the curve evaluable.
int ZxgBlendBoundary::Create(const ZxTStructArray<ZxgVector3d>& points, ZxgCountedObjectWithType* blendSurface,
                             ZxgBlendBoundary*& out)
{
  out = new ZxgBlendBoundary();
  if (out == nullptr)
    return -1;
  out->m_points = points;
  out->m_surface = blendSurface;
  return 0;
}

int ZxgBlendBoundary::Clone(ZxgCurve*& out) const
{
  out = new ZxgBlendBoundary(*this);
  return out ? 0 : -1;
}
