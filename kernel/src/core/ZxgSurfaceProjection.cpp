// Projection of points onto surfaces: closed forms of the elementary kinds, samples for the
// others, Gauss-Newton refinement for all.
#include <cmath>

#include <zx/surfaces/ZxgElementarySurfaces.h>

namespace
{
constexpr double kPi = 3.14159265358979323846;
// Intervals per direction, so the grid has 17 x 17 = 289 points, borders included.
constexpr int kSamples = 16;
// When this limit is reached Refine still answers 0 with the last foot, but leaves converged
// false.
constexpr int kIterations = 100;

double Dot(const ZxgVector3d& a, const ZxgVector3d& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double Length(const ZxgVector3d& a) { return std::sqrt(Dot(a, a)); }

bool Finite(const ZxgVector3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// Unlimited ranges fail here, whether given as infinities or as values of at least
// ZxgInfiniteParameter.
bool Bounded(double a, double b)
{
  return std::isfinite(a) && std::isfinite(b) && std::fabs(a) < ZxgInfiniteParameter && std::fabs(b) < ZxgInfiniteParameter;
}

// Index 0 is u and index 1 is v. The values low and high count only where clamp is set.
struct Limits
{
  bool clamp[2] = {false, false};
  double low[2] = {0.0, 0.0};
  double high[2] = {0.0, 0.0};
};

Limits LimitsOf(const ZxgSurface& s, const ZxgDomain& d)
{
  Limits l;
  const double lows[2] = {d.umin, d.vmin}, highs[2] = {d.umax, d.vmax};
  for (int k = 0; k < 2; ++k)
  {
    // A periodic direction stays free so that steps can cross the seam; WrapIntoPeriod brings the
    // result back afterwards. Reversed bounds are not used either, since clamping to them would
    // force one fixed value.
    l.clamp[k] = s.IsPeriodic(k == 0, 0) != 1 && Bounded(lows[k], highs[k]) && lows[k] <= highs[k];
    l.low[k] = lows[k];
    l.high[k] = highs[k];
  }
  return l;
}

void Clamp(const Limits& l, double uv[2])
{
  for (int k = 0; k < 2; ++k)
  {
    if (l.clamp[k])
      uv[k] = std::fmin(std::fmax(uv[k], l.low[k]), l.high[k]);
  }
}

// Gauss-Newton steps from uv towards the foot of p, each accepted only when it brings the surface
// point nearer (else halved). Answers the evaluation status; converged tells whether the last
// steps became smaller than the precision.
int Refine(const ZxgSurface& s, const ZxgVector3d& p, const Limits& limits, double precision, double uv[2],
           ZxgVector3d& foot, bool& converged)
{
  converged = false;
  ZxgVector3d r[3];
  // The results are read as the point in r[0] and the u and v derivatives in r[1] and r[2]. A
  // start that cannot be evaluated is the only failure of this function.
  if (s.Evaluate(uv, 1, 0.0, false, r, false, false) != 0 || !Finite(r[0]))
    return -1;
  double distance = Length(r[0] - p);
  for (int iteration = 0; iteration < kIterations; ++iteration)
  {
    const ZxgVector3d e = r[0] - p;
    const double a = Dot(r[1], r[1]), b = Dot(r[1], r[2]), c = Dot(r[2], r[2]);
    const double gu = Dot(r[1], e), gv = Dot(r[2], e);
    const double det = a * c - b * b;
    // The ratio det / (a c) is the squared sine of the angle between the two tangents, so the test
    // does not depend on the parameter scale. The negated comparisons also catch NaN.
    if (!(det > 1e-30 * (a * c)) || !(a > 0.0) || !(c > 0.0))
    {
      converged = true;  // a degenerate point (a pole, an apex): the foot stays there
      break;
    }
    // Solves the 2 x 2 normal equations by Cramer's rule. With tangents (2,0,0) and (0,1,0) and e
    // = (4,3,0), a = 4, b = 0, c = 1, gu = 8 and gv = 3 give du = -2 and dv = -3, which lands on
    // the foot at once.
    double du = -(c * gu - b * gv) / det;
    double dv = -(a * gv - b * gu) / det;
    bool improved = false;
    for (int halving = 0; halving < 30; ++halving)
    {
      double next[2] = {uv[0] + du, uv[1] + dv};
      // Clamping each trial keeps the foot inside the limits. If both coordinates are held at a
      // border the point does not move, and the zero movement ends the search.
      Clamp(limits, next);
      ZxgVector3d q[3];
      // A trial that cannot be evaluated is treated like one that leads away: the step is halved
      // and tried again.
      if (s.Evaluate(next, 1, 0.0, false, q, false, false) == 0 && Finite(q[0]))
      {
        const double d = Length(q[0] - p);
        const double moved = Length(q[0] - r[0]);
        if (d <= distance)
        {
          // Parameters, derivatives and distance change together, so uv and the returned foot
          // always belong to each other.
          uv[0] = next[0];
          uv[1] = next[1];
          for (int k = 0; k < 3; ++k)
            r[k] = q[k];
          distance = d;
          improved = true;
          if (moved <= precision)
            converged = true;
          break;
        }
        // The trial is farther away but hardly moved, so shorter steps could gain nothing
        // noticeable; the previous uv is kept.
        if (moved <= precision)
        {
          converged = true;
          break;
        }
      }
      du *= 0.5;
      dv *= 0.5;
    }
    // Running out of halvings without an accepted step also counts as converged, with the current
    // point as the foot.
    if (converged || !improved)
    {
      converged = true;
      break;
    }
  }
  foot = r[0];
  return 0;
}

double Precision(double tolerance, const ZxgVector3d& p, double size)
{
  // The floor grows with the coordinates because smaller movements drown in rounding. For
  // tolerance 1e-3, |p| = 9 and size 0 the floor is 1e-14 and the result 1e-6.
  const double floor = 1e-15 * (1.0 + Length(p) + size);
  return tolerance > 0.0 ? std::fmax(1e-3 * tolerance, floor) : floor;
}

// The angle of (x, y) in radians.
double Atan2Radians(double y, double x) { return std::atan2(y, x); }
} // namespace

// Default for surfaces without a closed form; false sends ProjectPoint to its sample grid.
bool ZxgSurface::GuessFoot(const ZxgVector3d&, double*) const { return false; }

void ZxgSurface::WrapIntoPeriod(double uv[2]) const
{
  const ZxgDomain d = GetDomain();
  const double lows[2] = {d.umin, d.vmin}, highs[2] = {d.umax, d.vmax};
  for (int k = 0; k < 2; ++k)
  {
    const double period = highs[k] - lows[k];
    if (IsPeriodic(k == 0, 0) == 1 && period > 0.0 && std::isfinite(period) && std::isfinite(uv[k]))
    {
      // With a period from 0 to 360, -30 becomes 330 and 725 becomes 5.
      uv[k] -= std::floor((uv[k] - lows[k]) / period) * period;
      // Rounding can put a tiny negative value exactly on the upper bound, which is the same place
      // as the lower one.
      if (uv[k] >= highs[k])
        uv[k] = lows[k];
    }
  }
}

// Follows a single start given by the caller, so it finds the foot reached from there, which need
// not be the nearest on the whole surface.
int ZxgSurface::ProjectNear(const ZxgDomain& domain, const double point[3], double uv[2], double tolerance, bool,
                            bool withinTolerance, bool& found, ZxgSurfacePointAnswer& answer, bool updateStart) const
{
  found = false;
  if (point == nullptr || uv == nullptr)
    return -1;
  const ZxgVector3d p(point[0], point[1], point[2]);
  if (!Finite(p))
    return -1;
  const Limits limits = LimitsOf(*this, domain);
  double at[2] = {uv[0], uv[1]};
  Clamp(limits, at);
  ZxgVector3d foot;
  bool converged = false;
  if (Refine(*this, p, limits, Precision(tolerance, p, 0.0), at, foot, converged) != 0)
    return -1;
  WrapIntoPeriod(at);
  answer.distance = Length(foot - p);
  answer.u = at[0];
  answer.v = at[1];
  answer.point = foot;
  // The answer is filled in even when found is false, so callers must test found besides the
  // status.
  found = converged && (!withinTolerance || answer.distance <= tolerance);
  if (updateStart)
  {
    uv[0] = at[0];
    uv[1] = at[1];
  }
  return 0;
}

// Appends at most one answer, the nearest foot, and does not clear what the array already holds.
int ZxgSurface::ProjectPoint(const double point[3], bool, const double* maxDistance, double tolerance,
                             bool withinTolerance, ZxTStructArray<ZxgSurfacePointAnswer>& answers, const void*) const
{
  if (point == nullptr)
    return -1;
  const ZxgVector3d p(point[0], point[1], point[2]);
  if (!Finite(p))
    return -1;
  const ZxgDomain domain = GetDomain();
  const Limits limits = LimitsOf(*this, domain);

  // Starting points: the closed form, else the nearest samples of a grid over the domain.
  double starts[4][2];
  int startCount = 0;
  double size = 0.0;
  double guess[2];
  if (GuessFoot(p, guess) && std::isfinite(guess[0]) && std::isfinite(guess[1]))
  {
    Clamp(limits, guess);
    starts[0][0] = guess[0];
    starts[0][1] = guess[1];
    startCount = 1;
  }
  else
  {
    // A grid needs finite bounds, so an unlimited surface can be projected on only through its
    // closed form.
    if (!Bounded(domain.umin, domain.umax) || !Bounded(domain.vmin, domain.vmax))
      return -1;
    // HUGE_VAL marks a slot that has no sample yet.
    double best[4] = {HUGE_VAL, HUGE_VAL, HUGE_VAL, HUGE_VAL};
    ZxgBoundingBox box;
    for (int i = 0; i <= kSamples; ++i)
    {
      for (int j = 0; j <= kSamples; ++j)
      {
        const double uv[2] = {domain.umin + (domain.umax - domain.umin) * i / kSamples,
                              domain.vmin + (domain.vmax - domain.vmin) * j / kSamples};
        ZxgVector3d q;
        if (EvaluatePoint(uv, q) != 0 || !Finite(q))
          continue;
        box.AddPoint(q, true);
        const double d = Length(q - p);
        // Keep the four nearest samples, nearest first.
        for (int k = 0; k < 4; ++k)
        {
          // Inserts in order: with distances 1, 3, 5, 7 a new 4 gives 1, 3, 4, 5. On a tie the
          // earlier sample stays in front.
          if (d < best[k])
          {
            for (int m = 3; m > k; --m)
            {
              best[m] = best[m - 1];
              starts[m][0] = starts[m - 1][0];
              starts[m][1] = starts[m - 1][1];
            }
            best[k] = d;
            starts[k][0] = uv[0];
            starts[k][1] = uv[1];
            break;
          }
        }
      }
    }
    // Slots fill from the front, so the last used one gives the count.
    for (int k = 0; k < 4; ++k)
      if (best[k] < HUGE_VAL)
        startCount = k + 1;
    if (startCount == 0)
      return -1;
    if (box.IsValid())
      size = Length(box.max - box.min);
  }

  const double precision = Precision(tolerance, p, size);
  bool any = false;
  ZxgSurfacePointAnswer nearest;
  // Refine only descends from its start, so several starts lower the risk of ending in a foot that
  // is merely locally nearest.
  for (int k = 0; k < startCount; ++k)
  {
    double uv[2] = {starts[k][0], starts[k][1]};
    ZxgVector3d foot;
    bool converged = false;
    if (Refine(*this, p, limits, precision, uv, foot, converged) != 0)
      continue;
    const double d = Length(foot - p);
    if (!any || d < nearest.distance)
    {
      WrapIntoPeriod(uv);
      nearest.distance = d;
      nearest.u = uv[0];
      nearest.v = uv[1];
      nearest.point = foot;
      any = true;
    }
  }
  if (!any)
    return -1;
  // A foot too far away is not an error: the status is 0 and no answer is added.
  if ((maxDistance != nullptr && nearest.distance > *maxDistance) || (withinTolerance && nearest.distance > tolerance))
    return 0;
  answers.Add(nearest);
  return 0;
}

// ---- closed forms ---------------------------------------------------------------------------

bool ZxgPlane::GuessFoot(const ZxgVector3d& point, double uv[2]) const
{
  ZxgVector3d local;
  if (GetTransfo().UnmapPoint(point, local) != 0)
    return false;
  // FromInternal turns the local coordinate into the parameter the surface is addressed by, as in
  // the other closed forms.
  uv[0] = m_uParametrization->FromInternal(local.x);
  uv[1] = m_vParametrization->FromInternal(local.y);
  return true;
}

bool ZxgCylinder::GuessFoot(const ZxgVector3d& point, double uv[2]) const
{
  ZxgVector3d local;
  if (GetTransfo().UnmapPoint(point, local) != 0)
    return false;
  // For a point on the axis all angles are equally near, and atan2 still yields a definite one.
  uv[0] = m_uParametrization->FromInternal(Atan2Radians(local.y, local.x));
  uv[1] = m_vParametrization->FromInternal(local.z);
  return true;
}

bool ZxgCone::GuessFoot(const ZxgVector3d& point, double uv[2]) const
{
  ZxgVector3d local;
  if (GetTransfo().UnmapPoint(point, local) != 0)
    return false;
  const double sa = std::sin(m_semiAngle), ca = std::cos(m_semiAngle);
  const double rho = std::hypot(local.x, local.y), z = local.z;
  const double angle = Atan2Radians(local.y, local.x);
  // The foot on the generatrix of the point's half-plane, or on the opposite one (through the
  // axis), whichever is nearer.
  const double w1 = (rho - m_radius) * sa + z * ca;
  // In the half-plane section a generatrix point is (m_radius + w sa, w ca), and w is the
  // projection on its direction; -rho views the point from the opposite side. For radius 1, 45
  // degrees, rho = 3 and z = 0, w1 is 1.414 at distance 1.414 and w2 is -2.828 at distance 2.828,
  // so the near side wins.
  const double w2 = (-rho - m_radius) * sa + z * ca;
  const double d1 = std::hypot(m_radius + w1 * sa - rho, w1 * ca - z);
  const double d2 = std::hypot(m_radius + w2 * sa + rho, w2 * ca - z);
  const bool opposite = d2 < d1;
  uv[0] = m_uParametrization->FromInternal(opposite ? angle + kPi : angle);
  uv[1] = m_vParametrization->FromInternal(opposite ? w2 : w1);
  return true;
}

bool ZxgSphere::GuessFoot(const ZxgVector3d& point, double uv[2]) const
{
  ZxgVector3d local;
  if (GetTransfo().UnmapPoint(point, local) != 0)
    return false;
  uv[0] = m_uParametrization->FromInternal(Atan2Radians(local.y, local.x));
  // The latitude follows from the direction seen from the centre, so the radius is not needed.
  uv[1] = m_vParametrization->FromInternal(std::atan2(local.z, std::hypot(local.x, local.y)));
  return true;
}

bool ZxgTorus::GuessFoot(const ZxgVector3d& point, double uv[2]) const
{
  ZxgVector3d local;
  if (GetTransfo().UnmapPoint(point, local) != 0)
    return false;
  uv[0] = m_uParametrization->FromInternal(Atan2Radians(local.y, local.x));
  // The angle is taken around the centre of the tube: with major radius 5 the local point (7, 0,
  // 2) gives atan2(2, 2), 45 degrees.
  uv[1] = m_vParametrization->FromInternal(std::atan2(local.z, std::hypot(local.x, local.y) - m_majorRadius));
  return true;
}
