#pragma once
#include <zx/curves/ZxgCurve.h>
#include <zx/geom/ZxgVector3d.h>
#include <zx/model/ZxCurveItem.h>

#include "distance/ZxDistance.h"

// Curve/curve: both curves in model space (B-splines unless they are lines) measured by the
// kernel's curve/curve minimum distance, one result per answer; with the parallel-line test, two
// parallel straight lines get their closed-form distance first. Result1 lies on the caller's
// first item (the second curve when the parameters' swap flag is set).
class ZX_AVEL_API ZxDistanceCurveCurve : public ZxDistanceCurve
{
public:
  ZxDistanceCurveCurve(const ZxCurve& curve1, const ZxCurve& curve2) : ZxDistanceCurve(curve1), m_curve2(&curve2) {}
  ZxDistanceCurveCurve(const ZxDistanceCurveCurve& source) = default;
  ~ZxDistanceCurveCurve() override;

  const ZxRepresentationItem& Arg2() const override;
  int Calculate() override;

private:
  void AddResult(double value, const double onFirst[3], const double onSecond[3]);

  const ZxCurve* m_curve2;
};

// True when both curves are straight lines whose directions (from their evaluated end points)
// are parallel or anti-parallel within angle (radians): distance is then the distance between the
// two infinite lines, point2 the second line's start point and point1 its projection on the first
// line. On false distance is -1.0 and the points are not defined.
ZX_AVEL_API bool DistanceOfParallelLines(const ZxgCurve* curve1, const ZxgCurve* curve2, double angle,
                                         double point1[3], double point2[3], double& distance);

// +1 when the angle between a and b is at most angle (radians), -1 when it is at least pi - angle,
// 0 otherwise or when a vector has zero length.
ZX_AVEL_API int ClassifyDirections(const ZxgVector3d& a, const ZxgVector3d& b, double angle);

// out = origin + t * direction with t = direction . (point - origin), direction a unit vector.
// Answers out.
ZX_AVEL_API double* ProjectPointOnLine(double out[3], const double origin[3], const double direction[3],
                                       const double point[3]);
