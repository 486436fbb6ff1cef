/*
 * Generic curve algorithms built almost wholly on EvaluateAt, which yields a point and derivatives
 * at a parameter, and on GetSamplingParameters, which cuts an interval into spans. Projection and
 * bounding boxes scan the samples for a bracket and refine inside it, while B-spline conversion
 * and length measurement halve spans on an explicit stack until an error test passes. The range
 * asked for goes through ResolveInterval first, and empty or non-finite ranges are turned away
 * before sampling. Failure is mostly reported as -1 and success as 0. The placement functions map
 * between local and world coordinates and also serve the transform class and relative copies.
 */
#include <algorithm>
#include <cmath>

#include <zx/curves/ZxgBSplineCurve.h>
#include <zx/curves/ZxgCurve.h>
#include <zx/curves/ZxgLine.h>

namespace
{
bool IsFinite(const ZxgInterval& interval)
{
  return std::isfinite(interval.start) && std::isfinite(interval.end);
}

// Squared distance from p to the curve point at t (a failed evaluation is infinitely far).
double SquaredDistanceAt(const ZxgCurve& curve, double t, const ZxgVector3d& p)
{
  ZxgVector3d c[1];
  if (curve.EvaluateAt(t, 0, c) != 0)
    return HUGE_VAL;
  const ZxgVector3d d = c[0] - p;
  return d.Dot(d);
}

// Minimum of f over [a, b] by golden-section search started at the bracket's sample point m.
template <class F>
double GoldenMinimum(F f, double a, double b)
{
  // r is about 0.382, the ratio that lets one probe be reused per step. On [0, 1] the probes are
  // 0.382 and 0.618; after dropping everything above 0.618, the old x1 sits at 0.382 / 0.618 =
  // 0.618 of the new bracket, exactly where x2 belongs, so f runs once per iteration.
  const double r = 0.5 * (3.0 - std::sqrt(5.0));
  double x1 = a + r * (b - a);
  double x2 = b - r * (b - a);
  double f1 = f(x1);
  double f2 = f(x2);
  // The width limit scales with the parameters, since doubles near 1e6 cannot be resolved as
  // finely as those near 1. The 1e-300 term ends the loop when both ends are zero, and the cap of
  // 200 bounds it otherwise.
  for (int i = 0; i < 200 && (b - a) > 1e-15 * (std::fabs(a) + std::fabs(b)) + 1e-300; ++i)
  {
    if (f1 <= f2)
    {
      b = x2;
      x2 = x1;
      f2 = f1;
      x1 = a + r * (b - a);
      f1 = f(x1);
    }
    else
    {
      a = x1;
      x1 = x2;
      f1 = f2;
      x2 = b - r * (b - a);
      f2 = f(x2);
    }
  }
  // The result is an interior probe, not a or b, so a minimum lying exactly on a bracket end is
  // only approached. Callers that care must compare with the end itself.
  return f1 <= f2 ? x1 : x2;
}

// Newton polish of the foot parameter t of p inside [a, b]; keeps t when a step does not help.
double PolishFoot(const ZxgCurve& curve, double t, double a, double b, const ZxgVector3d& p)
{
  double best = SquaredDistanceAt(curve, t, p);
  for (int i = 0; i < 12; ++i)
  {
    ZxgVector3d c[3];
    if (curve.EvaluateAt(t, 2, c) != 0)
      break;
    const ZxgVector3d d = c[0] - p;
    // g and h are half the first and second derivatives of the squared distance, so the common
    // factor 2 cancels in g / h.
    const double g = d.Dot(c[1]);
    const double h = c[1].Dot(c[1]) + d.Dot(c[2]);
    // With h at or below zero the Newton step would head for a maximum or divide by zero. The
    // negated test also stops on NaN.
    if (!(h > 0.0))
      break;
    const double next = std::clamp(t - g / h, a, b);
    const double value = SquaredDistanceAt(curve, next, p);
    if (!(value < best))
      break;
    best = value;
    t = next;
  }
  return t;
}

} // namespace

namespace zx::detail
{
// Scale acts along the local axes before the rotation, and a null scale means 1 on each axis. With
// scale (2, 1, 1) and xAxis (0, 1, 0), the vector (1, 0, 0) becomes (0, 2, 0). The location is
// left out because directions do not translate.
ZxgVector3d PlacementMapVector(const ZxgAxis2Placement& placement, const ZxgVector3d* scale, const ZxgVector3d& v)
{
  const double sx = scale ? scale->x : 1.0;
  const double sy = scale ? scale->y : 1.0;
  const double sz = scale ? scale->z : 1.0;
  const double x = sx * v.x, y = sy * v.y, z = sz * v.z;
  return ZxgVector3d(x * placement.xAxis.x + y * placement.yAxis.x + z * placement.zAxis.x,
                     x * placement.xAxis.y + y * placement.yAxis.y + z * placement.zAxis.y,
                     x * placement.xAxis.z + y * placement.yAxis.z + z * placement.zAxis.z);
}

ZxgVector3d PlacementMapPoint(const ZxgAxis2Placement& placement, const ZxgVector3d* scale, const ZxgVector3d& p)
{
  const ZxgVector3d v = PlacementMapVector(placement, scale, p);
  return ZxgVector3d(placement.location.x + v.x, placement.location.y + v.y, placement.location.z + v.z);
}

void AddProjectionCandidate(ZxTStructArray<ZxgCurvePointAnswer>& candidates, double t, const ZxgVector3d& foot,
                            const ZxgVector3d& p)
{
  ZxgCurvePointAnswer candidate;
  candidate.squaredDistance = (foot - p).Dot(foot - p);
  candidate.distance = std::sqrt(candidate.squaredDistance);
  candidate.parameter = t;
  candidate.point = foot;
  for (ZxgCurvePointAnswer& k : candidates)
  {
    // Two feet count as one when their points coincide, whatever their parameters. The limit grows
    // with the distance from the origin: about 1e-12 near it, about 1e-9 at 1000 units.
    if ((foot - k.point).Length() <= 1e-12 * (1.0 + k.point.Length()))
    {
      // Only a strictly closer foot replaces the stored one, so on a tie the parameter found first
      // stays.
      if (candidate.squaredDistance < k.squaredDistance)
        k = candidate;
      return;
    }
  }
  candidates.Add(candidate);
}

// Sorts the caller's candidates in place and appends to answers without clearing it, so earlier
// contents remain.
void AppendProjectionAnswers(ZxTStructArray<ZxgCurvePointAnswer>& candidates, bool nearestOnly,
                             const double* maxDistance, double tolerance, bool withinTolerance,
                             ZxTStructArray<ZxgCurvePointAnswer>& answers)
{
  // A stable sort keeps equally distant feet in the order they were found.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const ZxgCurvePointAnswer& a, const ZxgCurvePointAnswer& b) { return a.distance < b.distance; });
  const double minimum = candidates.GetCount() ? candidates[0].distance : 0.0;
  for (const ZxgCurvePointAnswer& c : candidates)
  {
    // Because the list is sorted, the first foot beyond the minimum ends the loop. Several feet
    // can still be returned when they tie, and if the minimum itself exceeds maxDistance nothing
    // is added.
    if (nearestOnly && c.distance > minimum + 1e-12 * (1.0 + minimum))
      break;
    if ((maxDistance != nullptr && c.distance > *maxDistance) || (withinTolerance && c.distance > tolerance))
      continue;
    answers.Add(c);
  }
}

// The inverse rotation is the transpose, which holds only for orthonormal axes. With X = (0, 1,
// 0), Y = (-1, 0, 0) and location (5, 0, 0), the inverse location is (0, 5, 0), and mapping (5, 0,
// 0) through the result gives the origin.
ZxgAxis2Placement InversePlacement(const ZxgAxis2Placement& placement)
{
  ZxgAxis2Placement inverse;
  const ZxgVector3d& X = placement.xAxis;
  const ZxgVector3d& Y = placement.yAxis;
  const ZxgVector3d& Z = placement.zAxis;
  inverse.xAxis = ZxgVector3d(X.x, Y.x, Z.x);
  inverse.yAxis = ZxgVector3d(X.y, Y.y, Z.y);
  inverse.zAxis = ZxgVector3d(X.z, Y.z, Z.z);
  const ZxgVector3d& o = placement.location;
  inverse.location = ZxgVector3d(-o.Dot(X), -o.Dot(Y), -o.Dot(Z));
  return inverse;
}
} // namespace zx::detail

ZxgVector3d ZxgTransfo::MapPoint(const ZxgVector3d& local) const
{
  return zx::detail::PlacementMapPoint(placement, &scale, local);
}

ZxgVector3d ZxgTransfo::MapVector(const ZxgVector3d& local) const
{
  return zx::detail::PlacementMapVector(placement, &scale, local);
}

// Undoes MapPoint in reverse order: remove the location, project onto the axes, divide by the
// scale. This relies on orthonormal axes. A zero scale factor flattens a direction and cannot be
// undone, so local is then left untouched.
int ZxgTransfo::UnmapPoint(const ZxgVector3d& point, ZxgVector3d& local) const
{
  if (scale.x == 0.0 || scale.y == 0.0 || scale.z == 0.0)
    return -1;
  const ZxgVector3d d = point - placement.location;
  local = ZxgVector3d(d.Dot(placement.xAxis) / scale.x, d.Dot(placement.yAxis) / scale.y,
                      d.Dot(placement.zAxis) / scale.z);
  return 0;
}

// Only a positive period selects the periodic class; zero, negative or NaN gives the plain one.
// The caller receives a newly allocated object.
ZxgParametrization* ZxgParametrization::Create(double factor, double offset, double period, double periodStart)
{
  if (period > 0.0)
    return new ZxgPeriodicParametrization(factor, offset, period, periodStart);
  return new ZxgParametrization(factor, offset, period, periodStart);
}

// A rejected interval leaves the previous one in force.
int ZxgCurve::SetInterval(const ZxgInterval& interval)
{
  if (interval.IsEmpty() || !IsFinite(interval))
    return -1;
  m_interval = interval;
  return 0;
}

// Flattens the vectors into x, y, z triples, so out must hold 3 * (order + 1) doubles. For order 2
// that is 9 values, with the first derivative at out[3] to out[5]. Nothing is written on failure.
int ZxgCurve::Evaluate(double t, int order, double, int, double* out, bool, bool) const
{
  if (out == nullptr || order < 0 || order > 3 || !std::isfinite(t))
    return -1;
  ZxgVector3d values[4];
  const int status = EvaluateAt(t, order, values);
  if (status != 0)
    return status;
  for (int k = 0; k <= order; ++k)
  {
    out[3 * k] = values[k].x;
    out[3 * k + 1] = values[k].y;
    out[3 * k + 2] = values[k].z;
  }
  return 0;
}

int ZxgCurve::Evaluate(const double* t, const double* tolerance, const void*, double out[3], bool) const
{
  if (t == nullptr)
    return -1;
  return Evaluate(*t, 0, tolerance ? *tolerance : 0.0, 0, out);
}

int ZxgCurve::EvaluatePoint(double t, double tolerance, const void*, double out[3], bool) const
{
  return Evaluate(t, 0, tolerance, 0, out);
}

// Either output may be null to skip that end. If the end point fails, start has already been
// written.
int ZxgCurve::GetEndPoints(double start[3], double end[3], const void*, const void*) const
{
  const ZxgInterval interval = GetInterval();
  if (interval.IsEmpty())
    return -1;
  if (start != nullptr && EvaluatePoint(interval.start, 0.0, nullptr, start) != 0)
    return -1;
  if (end != nullptr && EvaluatePoint(interval.end, 0.0, nullptr, end) != 0)
    return -1;
  return 0;
}

// Appends 33 ascending values for 32 equal steps; [0, 8] gives 0, 0.25, 0.5 and so on. The last
// one is copied from interval.end so that rounding cannot miss it.
void ZxgCurve::GetSamplingParameters(const ZxgInterval& interval, ZxTArray<double>& parameters) const
{
  const int n = 32;
  for (int i = 0; i <= n; ++i)
    parameters.Add(i == n ? interval.end : interval.start + (interval.end - interval.start) * i / n);
}

// Finds local minima of the distance among the samples and refines each between its neighbours.
// Squared distances 9, 4, 1, 4 select index 2 and the bracket from sample 1 to sample 3. A dip
// that no sample reveals is not found, so the sampling density decides what can be detected.
int ZxgCurve::Project(const ZxgInterval& interval, const double point[3], bool nearestOnly, const double* maxDistance,
                      double tolerance, bool withinTolerance, ZxTStructArray<ZxgCurvePointAnswer>& answers,
                      const void*) const
{
  const ZxgInterval range = ResolveInterval(interval);
  if (point == nullptr || range.IsEmpty() || !IsFinite(range))
    return -1;
  const ZxgVector3d p(point);
  ZxTArray<double> samples;
  GetSamplingParameters(range, samples);
  const int n = int(samples.GetCount());
  if (n == 0)
    return -1;
  ZxTArray<double> d2;
  for (int i = 0; i < n; ++i)
    d2.Add(SquaredDistanceAt(*this, samples[i], p));

  ZxTStructArray<ZxgCurvePointAnswer> candidates;
  for (int i = 0; i < n; ++i)
  {
    // SquaredDistanceAt reports a failed evaluation as infinity, and one such sample fails the
    // whole projection.
    if (!std::isfinite(d2[i]))
      return -1;
    // An end sample has one neighbour to beat, so the range ends can be feet even where the
    // distance is not stationary. Equality passes, so on a plateau, such as a circle seen from its
    // centre, many samples qualify.
    const bool belowLeft = i == 0 || d2[i] <= d2[i - 1];
    const bool belowRight = i == n - 1 || d2[i] <= d2[i + 1];
    if (!belowLeft || !belowRight)
      continue;
    const double a = samples[std::max(i - 1, 0)];
    const double b = samples[std::min(i + 1, n - 1)];
    double t = samples[i];
    if (b > a)
    {
      const double golden = GoldenMinimum([&](double s) { return SquaredDistanceAt(*this, s, p); }, a, b);
      // The search does not return the bracket ends, so the sample is kept unless the golden
      // result is strictly nearer. This preserves a foot at the end of the range.
      if (SquaredDistanceAt(*this, golden, p) < d2[i])
        t = golden;
      t = PolishFoot(*this, t, a, b, p);
    }
    ZxgVector3d c[1];
    if (EvaluateAt(t, 0, c) != 0)
      return -1;
    // Neighbouring brackets, or the two ends of a closed curve, may find the same foot.
    zx::detail::AddProjectionCandidate(candidates, t, c[0], p);
  }
  zx::detail::AppendProjectionAnswers(candidates, nearestOnly, maxDistance, tolerance, withinTolerance, answers);
  return 0;
}

// Follows the distance downhill from t to one nearby foot, which need not be the nearest on the
// curve. A return of 0 with found false means no convergence or, with withinTolerance, a foot too
// far away; in the latter case answer is still filled. t changes only when found and updateStart
// are both true.
int ZxgCurve::ProjectNear(const ZxgInterval& interval, const double point[3], double& t, bool clampToInterval,
                          double tolerance, bool withinTolerance, bool& found, ZxgCurvePointAnswer& answer,
                          bool updateStart) const
{
  found = false;
  const ZxgInterval range = ResolveInterval(interval);
  if (point == nullptr || !std::isfinite(t) || (clampToInterval && (range.IsEmpty() || !IsFinite(range))))
    return -1;
  const ZxgVector3d p(point);
  double s = clampToInterval ? std::clamp(t, range.start, range.end) : t;
  double value = SquaredDistanceAt(*this, s, p);
  bool converged = false;
  for (int i = 0; i < 100 && !converged; ++i)
  {
    ZxgVector3d c[3];
    if (EvaluateAt(s, 2, c) != 0)
      return -1;
    const ZxgVector3d d = c[0] - p;
    const double g = d.Dot(c[1]);
    const double speed2 = c[1].Dot(c[1]);
    const double h = speed2 + d.Dot(c[2]);
    // At a zero first derivative there is no direction to step in, so the search ends unconverged
    // and found stays false.
    if (speed2 == 0.0)
      break;
    // Newton step where the distance is convex, else a gradient step; halved until it helps.
    double step = h > 0.0 ? -g / h : -g / speed2;
    bool moved = false;
    for (int k = 0; k < 40; ++k)
    {
      double next = s + step;
      if (clampToInterval)
        next = std::clamp(next, range.start, range.end);
      const double nextValue = SquaredDistanceAt(*this, next, p);
      if (nextValue <= value)
      {
        // The parameter change times the speed approximates the distance moved in space, which
        // makes the test independent of the parametrization. An unchanged distance also counts as
        // converged.
        converged = std::fabs(next - s) * std::sqrt(speed2) <= 1e-14 * (1.0 + c[0].Length()) || nextValue == value;
        moved = next != s;
        s = next;
        value = nextValue;
        break;
      }
      step *= 0.5;
    }
    // If 40 halvings bring no step that is at least as good, s is accepted as the foot.
    if (!moved)
      converged = true;
  }
  if (!converged)
    return 0;
  ZxgVector3d c[1];
  if (EvaluateAt(s, 0, c) != 0)
    return -1;
  answer.squaredDistance = (c[0] - p).Dot(c[0] - p);
  answer.distance = std::sqrt(answer.squaredDistance);
  answer.parameter = s;
  answer.point = c[0];
  found = !withinTolerance || answer.distance <= tolerance;
  if (found && updateStart)
    t = s;
  return 0;
}

int ZxgCurve::ComputeDistanceToPoint(const ZxgInterval& interval, const double point[3], bool minimize,
                                     const double* maxDistance, const double* tolerance, bool,
                                     ZxTStructArray<ZxgCurvePointAnswer>& answers, const void*) const
{
  // The tolerance is passed on but filtering by it is switched off, so only maxDistance and
  // minimize limit the answers.
  return Project(interval, point, minimize, maxDistance, tolerance ? *tolerance : 0.0, false, answers) == 0 ? 0 : -1;
}

int ZxgCurve::Clone(ZxPtr<ZxgCurve>& out) const
{
  ZxgCurve* copy = nullptr;
  const int status = Clone(copy);
  out = copy;
  return status;
}

int ZxgCurve::Transform(const ZxgAxis2Placement& placement, double sx, double sy, double sz)
{
  const ZxgVector3d scale(sx, sy, sz);
  return Transform(placement, &scale);
}

// Expresses the curve in the placement's local coordinates by applying the inverse placement to a
// clone. The caller owns the result; out is null on failure.
int ZxgCurve::CopyRelativeToPlacement(const ZxgAxis2Placement& placement, ZxgCurve*& out) const
{
  out = nullptr;
  ZxgCurve* copy = nullptr;
  if (Clone(copy) != 0 || copy == nullptr)
    return -1;
  if (copy->Transform(zx::detail::InversePlacement(placement)) != 0)
  {
    delete copy;
    return -1;
  }
  out = copy;
  return 0;
}

int ZxgCurve::ToBSpline(const ZxgInterval& interval, const ZxgApproxParameters& options, double*,
                        ZxgCurve*& out) const
{
  // Cubic Hermite interpolation: one Bezier piece per sampling span, split until the piece stays
  // within the tolerance at its quarter points.
  out = nullptr;
  const ZxgInterval range = ResolveInterval(interval);
  if (range.IsEmpty() || !IsFinite(range) || range.Length() <= 0.0)
    return -1;
  const double tolerance = options.tolerance > 0.0 ? options.tolerance : 1e-3;
  ZxTArray<double> breaks;
  GetSamplingParameters(range, breaks);
  ZxTStructArray<ZxgVector3d> points;
  ZxTArray<double> knots;
  ZxTArray<int> multiplicities;
  struct Span
  {
    double a, b;
    int depth;
  };
  auto inside = [](double a, double b, double s) { return a + (b - a) * s; };
  for (std::uint32_t i = 0; i + 1 < breaks.GetCount(); ++i)
  {
    // Repeated parameters would give a zero-length piece, so such spans are skipped.
    if (!(breaks[i + 1] > breaks[i]))
      continue;
    ZxTStructArray<Span> stack;
    stack.Add(Span{breaks[i], breaks[i + 1], 0});
    while (stack.GetCount() != 0)
    {
      const Span span = stack[int(stack.GetCount()) - 1];
      stack.SetSize(stack.GetCount() - 1);
      // One-sided derivatives at the span ends (the span may end at a corner).
      const double h = span.b - span.a;
      ZxgVector3d ca[2], cb[2];
      if (EvaluateAt(inside(span.a, span.b, 1e-9), 1, ca) != 0 || EvaluateAt(inside(span.a, span.b, 1.0 - 1e-9), 1, cb) != 0)
        return -1;
      ZxgVector3d pa[1], pb[1];
      if (EvaluateAt(span.a, 0, pa) != 0 || EvaluateAt(span.b, 0, pb) != 0)
        return -1;
      const ZxgVector3d q0 = pa[0];
      // A cubic Bezier leaves its first control point at three times the offset to the second,
      // hence h / 3. With h = 3 and derivative (1, 0, 0), q1 lies one unit from q0 along x.
      const ZxgVector3d q1(pa[0].x + h / 3.0 * ca[1].x, pa[0].y + h / 3.0 * ca[1].y, pa[0].z + h / 3.0 * ca[1].z);
      const ZxgVector3d q2(pb[0].x - h / 3.0 * cb[1].x, pb[0].y - h / 3.0 * cb[1].y, pb[0].z - h / 3.0 * cb[1].z);
      const ZxgVector3d q3 = pb[0];
      double error = 0.0;
      for (double s : {0.25, 0.5, 0.75})
      {
        const double r = 1.0 - s;
        const double b0 = r * r * r, b1 = 3.0 * r * r * s, b2 = 3.0 * r * s * s, b3 = s * s * s;
        const ZxgVector3d bez(b0 * q0.x + b1 * q1.x + b2 * q2.x + b3 * q3.x, b0 * q0.y + b1 * q1.y + b2 * q2.y + b3 * q3.y,
                              b0 * q0.z + b1 * q1.z + b2 * q2.z + b3 * q3.z);
        ZxgVector3d c[1];
        if (EvaluateAt(inside(span.a, span.b, s), 0, c) != 0)
          return -1;
        error = std::max(error, (bez - c[0]).Length());
      }
      // At depth 30 a piece is accepted whatever its error, which guarantees termination where
      // halving does not help.
      if (error > tolerance && span.depth < 30)
      {
        const double m = 0.5 * (span.a + span.b);
        // The right half is pushed first so that the left is popped first. The points and knots
        // below are appended in parameter order and depend on this.
        stack.Add(Span{m, span.b, span.depth + 1});
        stack.Add(Span{span.a, m, span.depth + 1});
        continue;
      }
      if (points.GetCount() == 0)
      {
        points.Add(q0);
        knots.Add(span.a);
        multiplicities.Add(4);
      }
      else
      {
        // The previous end knot has become interior, so its multiplicity drops from 4 to 3, and q0
        // is not added again because it equals the last q3. Two pieces give 7 points and
        // multiplicities 4, 3, 4, whose sum 11 is points plus degree plus 1.
        multiplicities[int(multiplicities.GetCount()) - 1] = 3;
      }
      points.Add(q1);
      points.Add(q2);
      points.Add(q3);
      knots.Add(span.b);
      multiplicities.Add(4);
    }
  }
  if (points.GetCount() < 4)
    return -1;
  ZxgBSplineCurve* curve = nullptr;
  if (ZxgBSplineCurve::Create(3, points, nullptr, knots, multiplicities, false, curve) != 0)
    return -1;
  out = curve;
  return 0;
}

int ZxgCurve::ToBSpline(const ZxgInterval& interval, const ZxgApproxParameters& options, double* tolerance,
                        ZxPtr<ZxgCurve>& out) const
{
  ZxgCurve* curve = nullptr;
  const int status = ToBSpline(interval, options, tolerance, curve);
  out = curve;
  return status;
}

// Returns a line when the curve stays within tolerance of its chord, otherwise a clone limited to
// the range. The line is parametrized from 0 to the chord length, not by the curve's own
// parameters. The caller owns either result.
int ZxgCurve::Approximate(const ZxgInterval& interval, int, double tolerance, ZxgCurve*& out) const
{
  out = nullptr;
  const ZxgInterval range = ResolveInterval(interval);
  if (range.IsEmpty() || !IsFinite(range))
    return -1;
  ZxgVector3d a[1], b[1];
  if (EvaluateAt(range.start, 0, a) != 0 || EvaluateAt(range.end, 0, b) != 0)
    return -1;
  ZxgVector3d chord = b[0] - a[0];
  const double length = chord.Length();
  // A closed or very short range has no usable chord direction, and this test also keeps the
  // division by length away from zero.
  if (length > tolerance && tolerance >= 0.0)
  {
    ZxTArray<double> samples;
    GetSamplingParameters(range, samples);
    bool straight = true;
    const ZxgVector3d unit(chord.x / length, chord.y / length, chord.z / length);
    for (std::uint32_t i = 0; straight && i < samples.GetCount(); ++i)
    {
      for (double s : {0.0, 0.5})
      {
        const double t = i + 1 < samples.GetCount() ? samples[i] + s * (samples[i + 1] - samples[i]) : samples[i];
        ZxgVector3d c[1];
        if (EvaluateAt(t, 0, c) != 0)
          return -1;
        const ZxgVector3d d = c[0] - a[0];
        const double along = d.Dot(unit);
        const ZxgVector3d off(d.x - along * unit.x, d.y - along * unit.y, d.z - along * unit.z);
        // The sideways offset alone would accept a curve that runs past its ends and comes back.
        // With length 10 and tolerance 0.1, a point at 10.05 along the chord passes and one at
        // 10.2 does not.
        if (off.Length() > tolerance || along < -tolerance || along > length + tolerance)
        {
          straight = false;
          break;
        }
      }
    }
    if (straight)
    {
      ZxgLine* line = nullptr;
      if (ZxgLine::Create(a[0], unit, line) != 0)
        return -1;
      if (line->SetInterval(ZxgInterval(0.0, length)) != 0)
      {
        delete line;
        return -1;
      }
      out = line;
      return 0;
    }
  }
  ZxgCurve* copy = nullptr;
  if (Clone(copy) != 0 || copy == nullptr)
    return -1;
  if (copy->SetInterval(range) != 0)
  {
    delete copy;
    return -1;
  }
  out = copy;
  return 0;
}

// Compares end positions only, not tangents. A curve whose end points cannot be evaluated counts
// as open.
bool ZxgCurve::IsClosed(const double* tolerance) const
{
  double start[3], end[3];
  if (GetEndPoints(start, end) != 0)
    return false;
  const double limit = tolerance ? *tolerance : 1e-9;
  return (ZxgVector3d(start) - ZxgVector3d(end)).Length() <= limit;
}

int ZxgCurve::ComputeBoundingBox(const ZxgInterval* interval, ZxgBoundingBox& box) const
{
  const ZxgInterval range = interval ? ResolveInterval(*interval) : GetInterval();
  // Emptied before the first check, so a failed call does not leave an earlier box behind.
  box.SetEmpty();
  if (range.IsEmpty() || !IsFinite(range))
    return -1;
  ZxTArray<double> samples;
  GetSamplingParameters(range, samples);
  const int n = int(samples.GetCount());
  ZxTStructArray<ZxgVector3d> points;
  for (int i = 0; i < n; ++i)
  {
    ZxgVector3d c[1];
    if (EvaluateAt(samples[i], 0, c) != 0)
      return -1;
    points.Add(c[0]);
    box.AddPoint(c[0], true);
  }
  // Refine every interior coordinate extreme of the samples inside its bracket.
  for (int axis = 0; axis < 3; ++axis)
  {
    // Sign 1 looks for minima and sign -1 for maxima, by negating the coordinate so that one
    // minimizer serves both. Values 1, 3, 2 become -1, -3, -2, and the middle sample then
    // qualifies.
    for (int sign = -1; sign <= 1; sign += 2)
    {
      for (int i = 1; i + 1 < n; ++i)
      {
        const double v = sign * points[i][axis];
        if (!(v <= sign * points[i - 1][axis] && v <= sign * points[i + 1][axis]))
          continue;
        auto f = [&](double s) {
          ZxgVector3d c[1];
          if (EvaluateAt(s, 0, c) != 0)
            return HUGE_VAL;
          return sign * c[0][axis];
        };
        const double t = GoldenMinimum(f, samples[i - 1], samples[i + 1]);
        ZxgVector3d c[1];
        if (EvaluateAt(t, 0, c) == 0)
          box.AddPoint(c[0], true);
      }
    }
  }
  return box.IsValid() ? 0 : -1;
}

int ZxgCurve::GetCurveForChaining(ZxgCurve*& out)
{
  out = this;
  return 0;
}

// Integrates the speed over each sampling span, halving until the estimates agree. An empty or
// non-finite range gives 0, which cannot be told apart from a zero length.
double ZxgCurve::ComputeLength(const ZxgInterval& interval) const
{
  const ZxgInterval range = ResolveInterval(interval);
  if (range.IsEmpty() || !IsFinite(range))
    return 0.0;
  // These are the positive nodes of the 10-point Gauss-Legendre rule; the loop over s mirrors
  // them. The weights total 2 after mirroring, so a constant speed 3 over [0, 2] gives 6 * h = 6.
  static constexpr double kNodes[5] = {0.1488743389816312, 0.4333953941292472, 0.6794095682990244,
                                       0.8650633666889845, 0.9739065285171717};
  static constexpr double kWeights[5] = {0.2955242247147529, 0.2692667193099963, 0.2190863625159820,
                                         0.1494513491505806, 0.0666713443086881};
  auto gauss = [&](double a, double b) {
    const double m = 0.5 * (a + b), h = 0.5 * (b - a);
    double sum = 0.0;
    for (int k = 0; k < 5; ++k)
    {
      for (int s = -1; s <= 1; s += 2)
      {
        ZxgVector3d c[2];
        if (EvaluateAt(m + s * h * kNodes[k], 1, c) != 0)
          return HUGE_VAL;
        sum += kWeights[k] * c[1].Length();
      }
    }
    return sum * h;
  };
  ZxTArray<double> samples;
  GetSamplingParameters(range, samples);
  double total = 0.0;
  for (std::uint32_t i = 0; i + 1 < samples.GetCount(); ++i)
  {
    struct Piece
    {
      double a, b, whole;
      int depth;
    };
    ZxTStructArray<Piece> stack;
    stack.Add(Piece{samples[i], samples[i + 1], gauss(samples[i], samples[i + 1]), 0});
    while (stack.GetCount() != 0)
    {
      const Piece piece = stack[int(stack.GetCount()) - 1];
      stack.SetSize(stack.GetCount() - 1);
      const double m = 0.5 * (piece.a + piece.b);
      const double left = gauss(piece.a, m), right = gauss(m, piece.b);
      // The two halves are compared with the estimate for the whole piece. Depth 20 ends the
      // halving where the speed is too irregular to agree.
      if (std::fabs(left + right - piece.whole) <= 1e-14 * (1.0 + std::fabs(piece.whole)) || piece.depth >= 20)
      {
        total += left + right;
        continue;
      }
      // Each half carries its own estimate along as the next whole, which saves computing it
      // again.
      stack.Add(Piece{m, piece.b, right, piece.depth + 1});
      stack.Add(Piece{piece.a, m, left, piece.depth + 1});
    }
  }
  return total;
}

int SetSourceOfZxg(ZxgCurve* curve, ZxgCountedObject* source)
{
  if (curve == nullptr)
    return -1;
  return curve->SetAdditionalData(ZxAdditionalDataKind_SourceOfZxg, source);
}

// Null can mean no curve, a failed lookup or no stored source. The local smart pointer drops its
// reference on return, so the result is borrowed; a caller that needs it beyond the curve's hold
// must take its own reference.
ZxgCountedObject* GetSourceOfZxg(const ZxgCurve* curve)
{
  if (curve == nullptr)
    return nullptr;
  ZxPtr<ZxgCountedObject> source;
  if (curve->GetAdditionalData(source, ZxAdditionalDataKind_SourceOfZxg) != 0)
    return nullptr;
  return source.Get();  // the curve keeps its own reference
}
