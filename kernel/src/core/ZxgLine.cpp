/*
 * Represents a straight line by an origin and a direction whose length is the speed of the
 * parameter. The direction is kept twice: in m_direction, which EvaluateAt uses for the
 * derivative, and as the unit x axis of the frame, its scale and the parametrization factor. Init
 * and Transform keep the two in step, and a change to one must be matched in the other.
 * Projection, bounding box and B-spline conversion are built on EvaluateAt.
 */
#include <algorithm>
#include <cmath>

#include <zx/curves/ZxgBSplineCurve.h>
#include <zx/curves/ZxgLine.h>

namespace
{
double Dot(const ZxgVector3d& a, const ZxgVector3d& b)
{
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
} // namespace

ZxgLine::ZxgLine(const double point[3], const double direction[3], int dimension) : m_dimension(dimension)
{
  // In two dimensions only the first two numbers of each array are read, so shorter arrays will
  // do.
  if (dimension == 2)
    Init(ZxgVector3d(point[0], point[1], 0.0), ZxgVector3d(direction[0], direction[1], 0.0));
  else
    Init(ZxgVector3d(point), ZxgVector3d(direction));
}

ZxgLine::ZxgLine(const ZxgVector3d& point, const ZxgVector3d& direction, int dimension) : m_dimension(dimension)
{
  // Unlike the array form, this one keeps z whatever the dimension is.
  Init(point, direction);
}

void ZxgLine::Init(const ZxgVector3d& point, const ZxgVector3d& direction)
{
  // A new line is unbounded; methods that need finite ends have to check for this.
  m_interval = ZxgInterval(-ZxgCurveUnboundedParameter, ZxgCurveUnboundedParameter);
  m_transfo.placement.location = point;
  m_direction = direction;
  const double length = std::sqrt(Dot(direction, direction));
  if (length > 0.0 && std::isfinite(length))
  {
    // CompleteFrame needs a unit vector.
    const ZxgVector3d x(direction.x / length, direction.y / length, direction.z / length);
    ZxgVector3d y, z;
    zx::detail::CompleteFrame(x, y, z);
    m_transfo.placement.xAxis = x;
    m_transfo.placement.yAxis = y;
    m_transfo.placement.zAxis = z;
    // The factor restores the length lost by normalizing. Direction (0, 3, 4) gives x = (0, 0.6,
    // 0.8) and factor 5, so t = 2 lies 10 units along x, which is twice the direction.
    SetParametrization(length, 0.0, 0.0, 0.0);
  }
  else
  {
    // Not a valid line: a zero factor keeps every point at the origin point.
    SetParametrization(0.0, 0.0, 0.0, 0.0);
  }
}

int ZxgLine::Create(const double start[3], const double direction[3], ZxgLine*& out)
{
  out = nullptr;
  if (start == nullptr || direction == nullptr)
    return -1;
  return Create(ZxgVector3d(start), ZxgVector3d(direction), out);
}

int ZxgLine::Create(const ZxgVector3d& start, const ZxgVector3d& direction, ZxgLine*& out)
{
  out = nullptr;
  const double length = std::sqrt(Dot(direction, direction));
  // Tested here because the constructor cannot report failure. A direction so large that its
  // length overflows is refused as well.
  if (!(length > 0.0) || !std::isfinite(length) || !std::isfinite(start.x) || !std::isfinite(start.y) ||
      !std::isfinite(start.z))
    return -1;
  out = new ZxgLine(start, direction, 3);
  return out ? 0 : -1;
}

int ZxgLine::Create(const ZxgVector3d& start, const ZxgVector3d& direction, ZxPtr<ZxgCurve>& out)
{
  ZxgLine* line = nullptr;
  const int status = Create(start, direction, line);
  // Also runs on failure, when line is null, so out does not keep its former curve.
  out = line;
  return status;
}

// Overrides the base evaluation and takes the derivative straight from m_direction, without
// passing through the frame.
int ZxgLine::EvaluateAt(double t, int order, ZxgVector3d out[]) const
{
  if (order < 0 || order > 3)
    return -1;
  out[0] = PointAt(t);
  if (order >= 1)
    out[1] = m_direction;
  for (int k = 2; k <= order; ++k)
    out[k] = ZxgVector3d();
  return 0;
}

int ZxgLine::Transform(const ZxgAxis2Placement& placement, const ZxgVector3d* scale)
{
  const ZxgVector3d direction = zx::detail::PlacementMapVector(placement, scale, m_direction);
  // The base class refuses a direction that collapses to zero. Returning before m_direction is
  // assigned leaves both forms of the direction unchanged.
  if (ZxgPositionedCurve::Transform(placement, scale) != 0)
    return -1;
  // The frame's scale carries the stretch of the direction: keep the parametrization factor.
  m_direction = direction;
  return 0;
}

// Either output may be null. A degenerate line still fills them before -1 is returned.
int ZxgLine::GetData(double origin[3], double direction[3]) const
{
  ZxgVector3d c[2];
  if (EvaluateAt(0.0, 1, c) != 0)
    return -1;
  if (origin)
  {
    origin[0] = c[0].x;
    origin[1] = c[0].y;
    origin[2] = c[0].z;
  }
  if (direction)
  {
    direction[0] = c[1].x;
    direction[1] = c[1].y;
    direction[2] = c[1].z;
  }
  return Dot(c[1], c[1]) > 0.0 ? 0 : -1;
}

// Unit speed along the local x axis; the factor and the frame turn it into the actual direction.
int ZxgLine::EvaluateLocal(double u, int order, ZxgVector3d out[]) const
{
  out[0] = ZxgVector3d(u, 0.0, 0.0);
  if (order >= 1)
    out[1] = ZxgVector3d(1.0, 0.0, 0.0);
  for (int k = 2; k <= order; ++k)
    out[k] = ZxgVector3d();
  return 0;
}

int ZxgLine::Clone(ZxgCurve*& out) const
{
  out = new ZxgLine(*this);
  return out ? 0 : -1;
}

int ZxgLine::Project(const ZxgInterval& interval, const double point[3], bool, const double* maxDistance,
                     double tolerance, bool withinTolerance, ZxTStructArray<ZxgCurvePointAnswer>& answers,
                     const void*) const
{
  const ZxgInterval range = ResolveInterval(interval);
  ZxgVector3d c[2];
  if (point == nullptr || range.IsEmpty() || EvaluateAt(0.0, 1, c) != 0)
    return -1;
  const double speed2 = Dot(c[1], c[1]);
  // A line of zero speed has no parameter to solve for, and the division below would fail.
  if (!(speed2 > 0.0))
    return -1;
  const ZxgVector3d d(point[0] - c[0].x, point[1] - c[0].y, point[2] - c[0].z);
  // Dividing by the squared speed gives the parameter directly: with direction (2, 0, 0) and a
  // point 6 units along it, 12 / 4 = 3. In a range of 0 to 1 the clamp then selects the end at 1.
  const double t = std::clamp(Dot(d, c[1]) / speed2, range.start, range.end);
  ZxgVector3d foot[1];
  EvaluateAt(t, 0, foot);
  ZxTStructArray<ZxgCurvePointAnswer> candidates;
  // A line has one nearest point in a range, so there is a single candidate; the distance limits
  // are left to the next call.
  zx::detail::AddProjectionCandidate(candidates, t, foot[0], ZxgVector3d(point));
  zx::detail::AppendProjectionAnswers(candidates, true, maxDistance, tolerance, withinTolerance, answers);
  return 0;
}

int ZxgLine::ComputeBoundingBox(const ZxgInterval* interval, ZxgBoundingBox& box) const
{
  // A null interval means the line's own interval.
  const ZxgInterval range = interval ? ResolveInterval(*interval) : GetInterval();
  box.SetEmpty();
  ZxgVector3d a[1], b[1];
  if (range.IsEmpty() || EvaluateAt(range.start, 0, a) != 0 || EvaluateAt(range.end, 0, b) != 0)
    return -1;
  // A straight piece lies inside the box of its two ends, so no other points are needed.
  box.AddPoint(a[0], false);
  box.AddPoint(b[0], true);
  return box.IsValid() ? 0 : -1;
}

bool ZxgLine::IsClosed(const double*) const
{
  return false;
}

void ZxgLine::GetSamplingParameters(const ZxgInterval& interval, ZxTArray<double>& parameters) const
{
  // The two ends describe a straight piece exactly. Code that needs more points, such as
  // DenseSamples, subdivides the span itself.
  parameters.Add(interval.start);
  parameters.Add(interval.end);
}

int ZxgLine::ToBSpline(const ZxgInterval& interval, const ZxgApproxParameters&, double*, ZxgCurve*& out) const
{
  out = nullptr;
  const ZxgInterval range = ResolveInterval(interval);
  // An unbounded end gives no usable control point, and a range of zero length gives no curve.
  if (range.IsEmpty() || !(range.Length() > 0.0) || std::fabs(range.start) >= ZxgCurveUnboundedParameter ||
      std::fabs(range.end) >= ZxgCurveUnboundedParameter)
    return -1;
  ZxgVector3d a[1], b[1];
  if (EvaluateAt(range.start, 0, a) != 0 || EvaluateAt(range.end, 0, b) != 0)
    return -1;
  // Two control points make a Bezier curve of degree 1, which reproduces the segment without
  // approximation.
  ZxTStructArray<ZxgVector3d> points;
  points.Add(a[0]);
  points.Add(b[0]);
  ZxgBSplineCurve* curve = nullptr;
  const int status = ZxgBSplineCurve::CreateBezier(points, range, curve);
  out = curve;
  return status;
}
