/*
 * Measures the distance between two curves by bringing both into model space and handing them to
 * the kernel's minimum-distance search. Calculate prepares each curve, optionally adds a
 * closed-form answer for parallel lines, then turns each kernel record into a result by evaluating
 * both curves at the record's parameters. Results pass through AddResult, which alone deals with
 * exchanged arguments. The free functions at the end do the line arithmetic: directions are
 * classified first, and only parallel ones go on to the projection.
 */
#include "distance/ZxDistanceCurveCurve.h"

#include <cmath>

#include <zx/base/ZxTypeIds.h>
#include <zx/containers/ZxTStructArray.h>
#include <zx/curves/ZxgLine.h>
#include <zx/curves/ZxgTransfo.h>

#include "distance/ZxDistancePointCurve.h"
#include "distance/ZxDistanceWitness.h"

namespace
{
constexpr double kEvaluationTolerance = 5e-9;
// Lines at this distance or nearer get no closed-form result and are left to the kernel's answers.
constexpr double kParallelAnswerThreshold = 1e-6;
// A kernel distance below this is replaced by the distance between the two evaluated points.
constexpr double kKernelDistanceFloor = 1e-12;

// One curve of the pair in model space over its interval: a line stays a line (trimmed to the
// interval, so that its end points are those of the item), every other kind that is not a
// B-spline becomes one.
int PrepareOneCurve(const ZxCurve& item, const ZxTransformation3d& transformation, double tolerance,
                    ZxPtr<ZxgCurve>& curve, ZxgInterval& interval)
{
  interval = ZxgInterval();
  if (PrepareCurveForDistance(item, transformation, tolerance, tolerance, tolerance, curve, interval) != 0)
    return -1;
  // An empty interval after the preparation means no restriction was given, so the curve's whole
  // range is used.
  if (interval.IsEmpty())
    interval = curve->GetInterval();
  if (curve->IsKindOf(ZxTypeId_Line))
  {
    // DistanceOfParallelLines reads the end points from the curve's own interval and never sees
    // the separate one, so the two must agree. The comparison is exact: any difference leads to
    // trimming.
    const ZxgInterval own = curve->GetInterval();
    if (own.start != interval.start || own.end != interval.end)
    {
      // The interval is set on a clone, which leaves the curve object handed out by the
      // preparation unchanged.
      ZxPtr<ZxgCurve> trimmed;
      if (curve->Clone(trimmed) != 0 || trimmed.IsNull() || trimmed->SetInterval(interval) != 0)
        return -1;
      curve = trimmed;
    }
    return 0;
  }
  if (curve->IsKindOf(ZxTypeId_BSplineCurve))
    return 0;
  ZxgApproxParameters options;
  options.tolerance = tolerance;
  double approximation = tolerance;
  ZxPtr<ZxgCurve> spline;
  if (curve->ToBSpline(interval, options, &approximation, spline) != 0 || spline.IsNull())
    return -1;
  curve = spline;
  return 0;
}

bool IsValidLine(const ZxgCurve* curve)
{
  if (curve == nullptr || !curve->IsKindOf(ZxTypeId_Line))
    return false;
  const auto* line = dynamic_cast<const ZxgLine*>(curve);
  double origin[3];
  double direction[3];
  return line != nullptr && line->GetData(origin, direction) == 0;
}

// The points of curve at both ends of its interval: 0, or the evaluation's status.
int EndPoints(const ZxgCurve& curve, ZxgVector3d& start, ZxgVector3d& end)
{
  const ZxgInterval interval = curve.GetInterval();
  int status = curve.Evaluate(&interval.start, &kEvaluationTolerance, nullptr, start.AsArray(), false);
  if (status == 0)
    status = curve.Evaluate(&interval.end, &kEvaluationTolerance, nullptr, end.AsArray(), false);
  return status;
}
} // namespace

ZxDistanceCurveCurve::~ZxDistanceCurveCurve() = default;

const ZxRepresentationItem& ZxDistanceCurveCurve::Arg2() const
{
  return *m_curve2;
}

int ZxDistanceCurveCurve::Calculate()
{
  m_results.SetSize(0);
  const ZxPtr<ZxTransformation3d> transformation1 = GetMatrixArg1();
  const ZxPtr<ZxTransformation3d> transformation2 = GetMatrixArg2();
  // Both placements must be Cartesian transformations; any other kind ends the request with -1
  // before a curve is prepared.
  if (!transformation1->IsKindOf(ZxTypeId_CartesianTransformation) ||
      !transformation2->IsKindOf(ZxTypeId_CartesianTransformation))
    return -1;
  const double tolerance = LinearTolerance();
  ZxPtr<ZxgCurve> curve1;
  ZxPtr<ZxgCurve> curve2;
  ZxgInterval interval1;
  ZxgInterval interval2;
  if (PrepareOneCurve(Curve(), *transformation1, tolerance, curve1, interval1) != 0 ||
      PrepareOneCurve(*m_curve2, *transformation2, tolerance, curve2, interval2) != 0)
    return -1;

  if (m_parameters.TestParallelLines())
  {
    double onFirst[3];
    double onSecond[3];
    // This result comes first in m_results and does not replace the kernel search, whose answers
    // are added after it.
    double distance = -1.0;
    // The angle is the linear tolerance taken as radians.
    if (DistanceOfParallelLines(curve1.Get(), curve2.Get(), tolerance, onFirst, onSecond, distance) &&
        distance > kParallelAnswerThreshold)
      AddResult(distance, onFirst, onSecond);
  }

  ZxTStructArray<ZxCurveDistanceRecord> answers;
  // With Minimize set, the first search does not ask for all local minima; only an empty answer
  // leads to the wider search below.
  const bool allLocal = !m_parameters.Minimize();
  if (ZxCurve::ComputeMinimumDistance(curve1.Get(), interval1, curve2.Get(), interval2, &tolerance, allLocal, answers,
                                      nullptr) != 0)
    return -1;
  // No answer: search every local minimum over the same intervals once more.
  if (answers.GetCount() == 0 &&
      (ZxCurve::ComputeMinimumDistance(curve1.Get(), interval1, curve2.Get(), interval2, &tolerance, true, answers,
                                       nullptr) != 0 ||
       answers.GetCount() == 0))
    return -1;

  for (int i = 0; i < int(answers.GetCount()); ++i)
  {
    const ZxCurveDistanceRecord& answer = answers[i];
    ZxgVector3d p1;
    ZxgVector3d p2;
    int status = curve1->Evaluate(&answer.parameter1, &kEvaluationTolerance, nullptr, p1.AsArray(), false);
    if (status == 0)
      status = curve2->Evaluate(&answer.parameter2, &kEvaluationTolerance, nullptr, p2.AsArray(), false);
    // The evaluation's own status is passed on here, not -1, and ends the loop at the first record
    // that fails.
    if (status != 0)
      return status;
    double value = answer.distance;
    if (value < kKernelDistanceFloor)
      value = (p1 - p2).Length();
    AddResult(value, p1.AsArray(), p2.AsArray());
  }
  return 0;
}

void ZxDistanceCurveCurve::AddResult(double value, const double onFirst[3], const double onSecond[3])
{
  // Result1 is the witness on the caller's first item, also when the request was exchanged (a
  // curve against a composite curve given first).
  ZxPtr<ZxRepresentationItem> first = zx::detail::MakeWitnessPoint(onFirst);
  ZxPtr<ZxRepresentationItem> second = zx::detail::MakeWitnessPoint(onSecond);
  if (m_parameters.Swap12())
    m_results.Add(ZxDistanceResult(value, second, first));
  else
    m_results.Add(ZxDistanceResult(value, first, second));
}

bool DistanceOfParallelLines(const ZxgCurve* curve1, const ZxgCurve* curve2, double angle, double point1[3],
                             double point2[3], double& distance)
{
  // Set before the first test, so that every false return reports -1.0.
  distance = -1.0;
  if (!IsValidLine(curve1))
    return false;
  ZxgVector3d s1;
  ZxgVector3d e1;
  if (EndPoints(*curve1, s1, e1) != 0)
    return false;
  if (!IsValidLine(curve2))
    return false;
  ZxgVector3d s2;
  ZxgVector3d e2;
  if (EndPoints(*curve2, s2, e2) != 0)
    return false;
  ZxgVector3d d1 = e1 - s1;
  ZxgVector3d d2 = e2 - s2;
  d1.Normalize();
  d2.Normalize();
  if (ClassifyDirections(d1, d2, angle) == 0)
    return false;
  ZxgVector3d unit = d1;
  unit.Normalize();
  // The second start point is projected on the infinite first line, so point1 may lie beyond the
  // first segment. For (0,0,0)-(10,0,0) and (20,3,0)-(30,3,0), point1 is (20,0,0) and the distance
  // is 3.
  ProjectPointOnLine(point1, s1.AsArray(), unit.AsArray(), s2.AsArray());
  for (int i = 0; i < 3; ++i)
    point2[i] = s2[i];
  distance = (s2 - ZxgVector3d(point1)).Length();
  return true;
}

int ClassifyDirections(const ZxgVector3d& a, const ZxgVector3d& b, double angle)
{
  const double la = a.Length();
  const double lb = b.Length();
  // Written as a negated comparison so that a NaN length is turned away together with a zero one,
  // before the division.
  if (!(la * lb > 0.0))
    return 0;
  // The cosine of the angle between the vectors, which need not be unit vectors. For a = (1,0,0),
  // b = (-2,0,0) and angle 0.01, c is -2 / 2 = -1 and limit about 0.99995, so the answer is -1.
  const double c = a.Dot(b) / (la * lb);
  const double limit = std::cos(angle);
  if (c >= limit)
    return 1;
  if (-limit >= c)
    return -1;
  return 0;
}

double* ProjectPointOnLine(double out[3], const double origin[3], const double direction[3], const double point[3])
{
  // The parameter t is complete before out is written, so out may share storage with point. With
  // origin (1,0,0), direction (0,1,0) and point (4,5,0), t is 5 and out becomes (1,5,0). A
  // direction that is not of unit length would scale the offset wrongly.
  const double t = direction[0] * (point[0] - origin[0]) + direction[1] * (point[1] - origin[1]) +
                   direction[2] * (point[2] - origin[2]);
  for (int i = 0; i < 3; ++i)
    out[i] = origin[i] + t * direction[i];
  return out;
}
