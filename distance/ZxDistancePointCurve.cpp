/*
 * Measures a point against another point or against a curve, with both items first brought into
 * model space. The point pair is a direct computation. The curve pair obtains a placed curve and
 * its interval from PrepareCurveForDistance, projects the point onto it, and evaluates each answer
 * to get a witness point. PrepareCurveForDistance leaves curves under a real transformation to
 * MakeModelSpaceBSplineCurve. Each Calculate empties m_results first, so a repeated run does not
 * accumulate.
 */
#include "distance/ZxDistancePointCurve.h"

#include <cmath>
#include <memory>

#include <zx/base/ZxTypeIds.h>
#include <zx/containers/ZxTStructArray.h>
#include <zx/curves/ZxgTransfo.h>
#include <zx/geom/ZxgAxis2Placement.h>

#include "distance/ZxDistanceWitness.h"

namespace
{
constexpr double kEvaluationTolerance = 5e-9;

// The point's coordinates in model space: its own, transformed unless its placement is the
// identity within the tolerance.
void ModelSpacePoint(const ZxPoint& point, const ZxTransformation3d& transformation, double tolerance, double out[3])
{
  // Null coordinates are read as the origin, which is then transformed like any other point.
  const double* coordinates = point.GetCoordinates();
  for (int i = 0; i < 3; ++i)
    out[i] = coordinates != nullptr ? coordinates[i] : 0.0;
  if (!transformation.IsIdentity(&tolerance, &tolerance, &tolerance))
    transformation.TransformPoint(out, 1);
}

// Scales curve about the origin by factor.
int ScaleAboutOrigin(ZxgCurve& curve, double factor)
{
  // The curve is changed in place, so callers pass a clone and not the curve owned by the item.
  const ZxgAxis2Placement frame;
  const ZxgVector3d scale(factor, factor, factor);
  return curve.Transform(frame, &scale);
}
} // namespace

ZxDistancePointPoint::~ZxDistancePointPoint() = default;

const ZxRepresentationItem& ZxDistancePointPoint::Arg2() const
{
  return *m_point2;
}

int ZxDistancePointPoint::Calculate()
{
  m_results.SetSize(0);
  const ZxPtr<ZxTransformation3d> transformation1 = GetMatrixArg1();
  const ZxPtr<ZxTransformation3d> transformation2 = GetMatrixArg2();
  double p1[3];
  double p2[3];
  ModelSpacePoint(Point(), *transformation1, LinearTolerance(), p1);
  ModelSpacePoint(*m_point2, *transformation2, LinearTolerance(), p2);
  const double dx = p1[0] - p2[0];
  const double dy = p1[1] - p2[1];
  const double dz = p1[2] - p2[2];
  // Points (0,0,0) and (3,4,0) give 5. Coincident points give 0 and still produce a result with
  // two witnesses.
  const double distance = std::sqrt(dx * dx + dy * dy + dz * dz);
  m_results.Add(ZxDistanceResult(distance, zx::detail::MakeWitnessPoint(p1), zx::detail::MakeWitnessPoint(p2)));
  return 0;
}

ZxDistancePointCurve::~ZxDistancePointCurve() = default;

const ZxRepresentationItem& ZxDistancePointCurve::Arg2() const
{
  return *m_curve;
}

int ZxDistancePointCurve::Calculate()
{
  m_results.SetSize(0);
  const ZxPtr<ZxTransformation3d> pointTransformation = GetMatrixArg1();
  const ZxPtr<ZxTransformation3d> curveTransformation = GetMatrixArg2();
  // Any other kind of transformation is refused even if it is the identity, and the results stay
  // empty. The point's transformation has no such condition.
  if (!curveTransformation->IsKindOf(ZxTypeId_CartesianTransformation))
    return -1;
  const double tolerance = LinearTolerance();
  double point[3];
  ModelSpacePoint(Point(), *pointTransformation, tolerance, point);

  ZxPtr<ZxgCurve> curve;
  ZxgInterval interval;
  if (PrepareCurveForDistance(*m_curve, *curveTransformation, tolerance, tolerance, tolerance, curve, interval) != 0)
    return -1;
  ZxTStructArray<ZxgCurvePointAnswer> answers;
  if (curve->ComputeDistanceToPoint(interval, point, m_parameters.Minimize(), m_parameters.OptDistance(), &tolerance,
                                    false, answers, nullptr) != 0)
    return -1;
  // With no answers the status is 0 and the results are empty.
  for (int i = 0; i < int(answers.GetCount()); ++i)
  {
    double onCurve[3];
    // The parameter belongs to the prepared curve, so that curve is evaluated and not the item's.
    // A failure ends the loop but keeps earlier results: if the third answer fails, two remain.
    const int status = curve->Evaluate(&answers[i].parameter, &kEvaluationTolerance, nullptr, onCurve, false);
    if (status != 0)
      return status;
    ZxPtr<ZxRepresentationItem> curveWitness = zx::detail::MakeWitnessPoint(onCurve);
    ZxPtr<ZxRepresentationItem> pointWitness = zx::detail::MakeWitnessPoint(point);
    // Result1 is the witness on the caller's first item, also when the request was exchanged.
    if (m_parameters.Swap12())
      m_results.Add(ZxDistanceResult(answers[i].distance, curveWitness, pointWitness));
    else
      m_results.Add(ZxDistanceResult(answers[i].distance, pointWitness, curveWitness));
  }
  return 0;
}

int PrepareCurveForDistance(const ZxCurve& item, const ZxTransformation3d& transformation, const double& tolA,
                            const double& tolB, const double& tolC, ZxPtr<ZxgCurve>& curve, ZxgInterval& interval)
{
  // curve is assigned only on success, so it stays released on every -1. interval is written
  // before the checks and may hold the item's interval even then.
  curve.Release();
  const ZxCurveGeometry geometry(item);
  interval = geometry.interval;
  if (geometry.curve == nullptr)
    return -1;
  const double unitFactor = geometry.GetUnitFactor();
  // This branch comes before the unit factor is looked at because MakeModelSpaceBSplineCurve
  // applies the factor itself; scaling here as well would apply it twice.
  if (!transformation.IsIdentity(&tolA, &tolB, &tolC))
  {
    ZxgCurve* placed = nullptr;
    if (MakeModelSpaceBSplineCurve(item, transformation, tolC, tolA, placed) != 0)
      return -1;
    curve = placed;
    // The interval must describe the curve handed out, so it is read again from the new curve.
    interval = curve->GetInterval();
    return 0;
  }
  if (unitFactor == 1.0)
  {
    // This is the item's own curve, shared without a copy. The cast only lets the pointer hold it:
    // callers must not modify it, or the item itself would change.
    curve = const_cast<ZxgCurve*>(geometry.curve);
    return 0;
  }
  ZxPtr<ZxgCurve> copy;
  if (geometry.curve->Clone(copy) != 0 || copy.IsNull() || ScaleAboutOrigin(*copy, unitFactor) != 0)
    return -1;
  curve = copy;
  return 0;
}

int MakeModelSpaceBSplineCurve(const ZxCurve& item, const ZxTransformation3d& transformation, double,
                               double tolerance, ZxgCurve*& out)
{
  out = nullptr;
  const auto* cartesian = dynamic_cast<const ZxCartesianTransformation3d*>(&transformation);
  const ZxCurveGeometry geometry(item);
  if (cartesian == nullptr || geometry.curve == nullptr)
    return -1;
  ZxgCurve* raw = nullptr;
  if (geometry.curve->Clone(raw) != 0 || raw == nullptr)
    return -1;
  // Owns the clone from here on, so each early return below deletes it.
  std::unique_ptr<ZxgCurve> curve(raw);
  const double unitFactor = geometry.GetUnitFactor();
  // Units come before the placement. With factor 10 and a shift of 5, x = 2 becomes 25; the other
  // order would give 70 by scaling the shift too.
  if (unitFactor != 1.0 && ScaleAboutOrigin(*curve, unitFactor) != 0)
    return -1;

  ZxgVector3d scale;
  const ZxgVector3d* scaleToApply = nullptr;
  if (cartesian->IsScaled())
  {
    double factors[3];
    cartesian->GetScale(factors);
    const double uniform = cartesian->GetUniformScale();
    // The uniform scale multiplies each axis factor: 2 with (1, 1, 3) gives (2, 2, 6). An unscaled
    // transformation leaves scaleToApply null.
    scale = ZxgVector3d(uniform * factors[0], uniform * factors[1], uniform * factors[2]);
    scaleToApply = &scale;
  }
  ZxgApproxParameters options;
  options.flag = true;
  options.tolerance = tolerance;
  auto toBSpline = [&]() {
    ZxgCurve* spline = nullptr;
    if (curve->ToBSpline(geometry.interval, options, &tolerance, spline) != 0 || spline == nullptr)
      return false;
    // The old curve is replaced only after a successful conversion.
    curve.reset(spline);
    return true;
  };
  // The placement maps the curve exactly (mirrors included). A kind that cannot take the map (a
  // conic under a non-uniform scale) is converted to a B-spline first, which takes any affine map.
  if (curve->Transform(cartesian->GetPlacement(), scaleToApply) != 0)
  {
    if (!toBSpline() || curve->Transform(cartesian->GetPlacement(), scaleToApply) != 0)
      return -1;
  }
  // A curve that took the map directly may still be of another kind and is converted now. One
  // already converted for the retry is not converted twice.
  if (!curve->IsKindOf(ZxTypeId_BSplineCurve) && !toBSpline())
    return -1;
  // Ownership passes to the caller only here; until then out is null.
  out = curve.release();
  return 0;
}
