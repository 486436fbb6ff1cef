/*
 * Implements a curve of straight segments whose parameter counts vertices: t = 2.5 lies halfway
 * between points 2 and 3. Creation checks the points and sets the interval from 0 to the last
 * index, and simplification resets it after dropping points. Evaluation is the base for
 * projection, bounding boxes and B-spline conversion. The last two take their parameters from
 * GetSamplingParameters, which gives the ends of a range and the vertices inside it.
 */
#include <algorithm>
#include <cmath>

#include <zx/curves/ZxgBSplineCurve.h>
#include <zx/curves/ZxgPolyLine.h>

namespace
{
double Dot(const ZxgVector3d& a, const ZxgVector3d& b)
{
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Distance from p to the segment a b.
double SegmentDistance(const ZxgVector3d& p, const ZxgVector3d& a, const ZxgVector3d& b)
{
  const ZxgVector3d ab = b - a;
  const double l2 = Dot(ab, ab);
  // A segment of zero length takes s = 0, which avoids dividing by zero and measures the distance
  // to a. Clamping s makes points beyond an end measure to that end.
  double s = l2 > 0.0 ? Dot(p - a, ab) / l2 : 0.0;
  s = std::clamp(s, 0.0, 1.0);
  return (a + ab * s - p).Length();
}

void DouglasPeucker(const ZxTStructArray<ZxgVector3d>& points, int first, int last, double precision,
                    ZxTArray<bool>& keep)
{
  // No points lie between first and last, which ends the recursion. The two end points are marked
  // by the caller.
  if (last <= first + 1)
    return;
  // Starting below zero makes the first inner point set index even when its distance is 0.
  double worst = -1.0;
  int index = -1;
  for (int i = first + 1; i < last; ++i)
  {
    const double d = SegmentDistance(points[i], points[first], points[last]);
    if (d > worst)
    {
      worst = d;
      index = i;
    }
  }
  // Keeps the farthest point and repeats on both sides of it. If even that point is within the
  // precision, the whole run between first and last is left unmarked.
  if (worst > precision)
  {
    keep[index] = true;
    DouglasPeucker(points, first, index, precision, keep);
    DouglasPeucker(points, index, last, precision, keep);
  }
}
} // namespace

int ZxgPolyLine::Create(const ZxTStructArray<ZxgVector3d>& points, int dimension, ZxgPolyLine*& out)
{
  return Create(points.GetData(), int(points.GetCount()), dimension, out);
}

int ZxgPolyLine::Create(const ZxTStructArray<ZxgVector3d>& points, int dimension, ZxPtr<ZxgPolyLine>& out)
{
  // Goes through a raw pointer, so on failure the smart pointer is set to null as well.
  ZxgPolyLine* polyline = nullptr;
  const int status = Create(points, dimension, polyline);
  out = polyline;
  return status;
}

int ZxgPolyLine::Create(const ZxgVector3d* points, int count, int dimension, ZxgPolyLine*& out)
{
  out = nullptr;
  // Needs at least two points, since evaluation reads a segment from point i to i + 1. The points
  // are copied, so the caller keeps its array.
  if (points == nullptr || count < 2 || (dimension != 2 && dimension != 3))
    return -1;
  for (int i = 0; i < count; ++i)
  {
    if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y) || !std::isfinite(points[i].z))
      return -1;
  }
  ZxgPolyLine* polyline = new ZxgPolyLine();
  if (polyline == nullptr)
    return -1;
  polyline->m_points.SetCapacity(std::uint32_t(count));
  for (int i = 0; i < count; ++i)
    polyline->m_points.Add(points[i]);
  polyline->m_dimension = dimension;
  // One unit of parameter for each segment: 4 points give the interval 0 to 3.
  polyline->m_interval = ZxgInterval(0.0, count - 1.0);
  out = polyline;
  return 0;
}

int ZxgPolyLine::CreateSegment(const double p[3], const double q[3], int dimension, ZxgPolyLine*& out)
{
  out = nullptr;
  if (p == nullptr || q == nullptr)
    return -1;
  const ZxgVector3d points[2] = {ZxgVector3d(p), ZxgVector3d(q)};
  return Create(points, 2, dimension, out);
}

int ZxgPolyLine::CreateSegment(const double p[3], const double q[3], int dimension, ZxPtr<ZxgPolyLine>& out)
{
  ZxgPolyLine* polyline = nullptr;
  const int status = CreateSegment(p, q, dimension, polyline);
  out = polyline;
  return status;
}

int ZxgPolyLine::GetData(int& dimension, ZxTStructArray<ZxgVector3d>& points) const
{
  dimension = m_dimension;
  points = m_points;
  return 0;
}

int ZxgPolyLine::Simplify(const double* precision)
{
  // Written as a negated comparison so that NaN is refused along with negative values. A precision
  // of 0 is allowed and drops repeated and exactly collinear points.
  if (precision == nullptr || !(*precision >= 0.0))
    return -1;
  const int n = int(m_points.GetCount());
  if (n <= 2)
    return 0;
  // Consecutive points closer than the precision collapse onto the first of them (the last
  // point always stays).
  ZxTStructArray<ZxgVector3d> distinct;
  distinct.Add(m_points[0]);
  for (int i = 1; i < n; ++i)
  {
    // The end point must survive even when it is too close to the point kept before it, so it
    // takes that point's place. With precision 0.1, x values 0, 1, 1.05 become 0, 1.05. If just
    // the start has been kept, the end is added instead, so distinct holds at least two points.
    const bool last = i == n - 1;
    if ((m_points[i] - distinct[int(distinct.GetCount()) - 1]).Length() > *precision)
      distinct.Add(m_points[i]);
    else if (last && distinct.GetCount() > 1)
      distinct[int(distinct.GetCount()) - 1] = m_points[i];
    else if (last)
      distinct.Add(m_points[i]);
  }
  const int m = int(distinct.GetCount());
  ZxTArray<bool> keep;
  keep.SetSize(std::uint32_t(m));
  keep[0] = keep[m - 1] = true;
  if ((distinct[0] - distinct[m - 1]).Length() <= *precision && m > 2)
  {
    // A closed polyline: split at the vertex farthest from the start.
    int far = 1;
    // The search leaves out the last point, which coincides with the start within the precision.
    // The vertex found is kept whatever its distance, so a closed polyline does not shrink to its
    // two ends.
    for (int i = 2; i < m - 1; ++i)
    {
      if ((distinct[i] - distinct[0]).Length() > (distinct[far] - distinct[0]).Length())
        far = i;
    }
    keep[far] = true;
    DouglasPeucker(distinct, 0, far, *precision, keep);
    DouglasPeucker(distinct, far, m - 1, *precision, keep);
  }
  else
  {
    DouglasPeucker(distinct, 0, m - 1, *precision, keep);
  }
  m_points.RemoveAll();
  for (int i = 0; i < m; ++i)
  {
    if (keep[i])
      m_points.Add(distinct[i]);
  }
  // Parameters are vertex indices, so dropping points renumbers them: parameters taken before this
  // call no longer name the same places, and a narrower interval set earlier is lost.
  m_interval = ZxgInterval(0.0, double(m_points.GetCount()) - 1.0);
  return 0;
}

int ZxgPolyLine::EvaluateAt(double t, int order, ZxgVector3d out[]) const
{
  const int n = int(m_points.GetCount());
  if (order < 0 || order > 3 || n < 2 || !std::isfinite(t))
    return -1;
  // The clamp lets the last vertex use the last segment with s = 1. Outside the range s leaves 0
  // to 1, so the end segments are extended: t = -1 gives i = 0 and s = -1. At an inner vertex the
  // derivative is that of the segment after it.
  const int i = std::clamp(int(std::floor(t)), 0, n - 2);
  const double s = t - i;
  const ZxgVector3d d = m_points[i + 1] - m_points[i];
  out[0] = m_points[i] + d * s;
  if (order >= 1)
    out[1] = d;
  // Second and third derivatives of a straight segment are zero.
  for (int k = 2; k <= order; ++k)
    out[k] = ZxgVector3d();
  return 0;
}

int ZxgPolyLine::SetInterval(const ZxgInterval& interval)
{
  // The interval may be narrowed but not extended past the vertices, although EvaluateAt itself
  // would extrapolate.
  const double last = double(m_points.GetCount()) - 1.0;
  if (interval.IsEmpty() || interval.start < 0.0 || interval.end > last)
    return -1;
  return ZxgCurve::SetInterval(interval);
}

int ZxgPolyLine::Clone(ZxgCurve*& out) const
{
  out = new ZxgPolyLine(*this);
  return out ? 0 : -1;
}

int ZxgPolyLine::Transform(const ZxgAxis2Placement& placement, const ZxgVector3d* scale)
{
  // Moving the vertices is enough: an affine map keeps segments straight and their parameters
  // unchanged.
  for (ZxgVector3d& p : m_points)
    p = zx::detail::PlacementMapPoint(placement, scale, p);
  return 0;
}

int ZxgPolyLine::Project(const ZxgInterval& interval, const double point[3], bool nearestOnly, const double* maxDistance,
                         double tolerance, bool withinTolerance, ZxTStructArray<ZxgCurvePointAnswer>& answers,
                         const void*) const
{
  const ZxgInterval range = ResolveInterval(interval);
  if (point == nullptr || range.IsEmpty())
    return -1;
  const ZxgVector3d p(point);
  ZxTStructArray<ZxgCurvePointAnswer> candidates;
  const int n = int(m_points.GetCount());
  for (int i = 0; i + 1 < n; ++i)
  {
    // The part of segment i inside the range. For the range 1.5 to 3, segment 0 gives a = 1.5 and
    // b = 1 and is skipped, and segment 1 is searched from 1.5 to 2.
    const double a = std::max(double(i), range.start), b = std::min(i + 1.0, range.end);
    if (a > b)
      continue;
    const ZxgVector3d d = m_points[i + 1] - m_points[i];
    const double l2 = Dot(d, d);
    const double s = l2 > 0.0 ? Dot(p - m_points[i], d) / l2 : 0.0;
    // Distance along a line grows steadily away from the foot, so clamping the foot gives the
    // nearest point of the allowed part. A zero-length segment uses its start, again clamped.
    const double t = std::clamp(i + s, a, b);
    ZxgVector3d c[1];
    EvaluateAt(t, 0, c);
    // The same foot reached from two segments (a shared vertex) counts once.
    zx::detail::AddProjectionCandidate(candidates, t, c[0], p);
  }
  zx::detail::AppendProjectionAnswers(candidates, nearestOnly, maxDistance, tolerance, withinTolerance, answers);
  return 0;
}

int ZxgPolyLine::ComputeBoundingBox(const ZxgInterval* interval, ZxgBoundingBox& box) const
{
  const ZxgInterval range = interval ? ResolveInterval(*interval) : GetInterval();
  box.SetEmpty();
  ZxTArray<double> samples;
  if (range.IsEmpty())
    return -1;
  // The ends and inner vertices are enough for an exact box, as a straight piece never leaves the
  // box of its two ends.
  GetSamplingParameters(range, samples);
  for (double t : samples)
  {
    ZxgVector3d c[1];
    if (EvaluateAt(t, 0, c) != 0)
      return -1;
    box.AddPoint(c[0], true);
  }
  return box.IsValid() ? 0 : -1;
}

int ZxgPolyLine::ToBSpline(const ZxgInterval& interval, const ZxgApproxParameters&, double*, ZxgCurve*& out) const
{
  out = nullptr;
  const ZxgInterval range = ResolveInterval(interval);
  // A range of zero length is refused here, though the bounding box accepts it.
  if (range.IsEmpty() || !(range.Length() > 0.0))
    return -1;
  ZxTArray<double> parameters;
  GetSamplingParameters(range, parameters);
  ZxTStructArray<ZxgVector3d> points;
  ZxTArray<double> knots;
  ZxTArray<int> multiplicities;
  for (double t : parameters)
  {
    ZxgVector3d c[1];
    EvaluateAt(t, 0, c);
    points.Add(c[0]);
    knots.Add(t);
    multiplicities.Add(1);
  }
  // Degree 1 needs two more knots than poles, so each end knot counts twice. The range 0.5 to 2.25
  // gives knots 0.5, 1, 2, 2.25 with multiplicities 2, 1, 1, 2, which makes 6 for 4 poles. Using
  // the parameters as knots keeps the parametrization of the polyline.
  multiplicities[0] = 2;
  multiplicities[int(multiplicities.GetCount()) - 1] = 2;
  ZxgBSplineCurve* curve = nullptr;
  const int status = ZxgBSplineCurve::Create(1, points, nullptr, knots, multiplicities, false, curve);
  out = curve;
  return status;
}

void ZxgPolyLine::GetSamplingParameters(const ZxgInterval& interval, ZxTArray<double>& parameters) const
{
  // Appends to the array without clearing it, so callers pass an empty one. Values come out
  // strictly increasing: the loop stops short of the end, which is added once below, and a
  // single-point range gives one value.
  parameters.Add(interval.start);
  for (int i = int(std::floor(interval.start)) + 1; i < interval.end; ++i)
  {
    if (i > interval.start)
      parameters.Add(double(i));
  }
  if (interval.end > interval.start)
    parameters.Add(interval.end);
}
