#pragma once
#include <cstddef>

#include <zx/base/ZxExport.h>
#include <zx/base/ZxTypeIds.h>
#include <zx/base/ZxgObject.h>
#include <zx/containers/ZxPtr.h>
#include <zx/containers/ZxTArray.h>
#include <zx/containers/ZxTStructArray.h>
#include <zx/curves/ZxgTransfo.h>
#include <zx/geom/ZxgAxis2Placement.h>
#include <zx/geom/ZxgBoundingBox.h>
#include <zx/geom/ZxgInterval.h>
#include <zx/geom/ZxgVector3d.h>

// Type id of the abstract curve root (no caller tests it by value).
inline constexpr int ZxTypeId_CurveBase = ZxTypeId_PrivateBase + 14000;

// Kind of additional data under which SetSourceOfZxg hangs its source on a curve.
inline constexpr int ZxAdditionalDataKind_SourceOfZxg = 14001;

// Largest parameter magnitude of an unbounded curve (a line before it is trimmed).
inline constexpr double ZxgCurveUnboundedParameter = 1.0e100;

// One answer of a point projection: the distance first, the squared distance second, the curve
// parameter third, then the foot point on the curve.
struct ZxgCurvePointAnswer
{
  double distance = 0.0;
  double squaredDistance = 0.0;
  double parameter = 0.0;
  ZxgVector3d point;
};
static_assert(offsetof(ZxgCurvePointAnswer, parameter) == 2 * sizeof(double), "parameter is the third double");

// Abstract curve of the geometry library. Every curve has a parameter interval (GetInterval) that
// SetInterval trims; each kind documents its parameter convention in its header and keeps it in
// every operation (evaluation, projection answers, intervals, Clone, Transform).
//
// Status-returning operations answer 0 on success and -1 on failure.
class ZX_KERNEL_API ZxgCurve : public ZxgObjectWithAdditionalData
{
public:
  ZxgCurve() = default;
  ZxgCurve(const ZxgCurve&) = default;
  ZxgCurve& operator=(const ZxgCurve&) = default;
  ~ZxgCurve() override = default;

  int GetType() const override { return ZxTypeId_CurveBase; }
  bool IsKindOf(int typeId) const override { return typeId == ZxTypeId_CurveBase; }

  // ---- the kind's own evaluation ---------------------------------------------------------
  // Point and derivatives 1 .. order (order 0 to 3) at t: out[0] the point, out[k] the k-th
  // derivative with respect to this curve's parameter. t may lie outside the interval where the
  // kind extends naturally (lines, conics, B-splines by their end polynomials).
  virtual int EvaluateAt(double t, int order, ZxgVector3d out[]) const = 0;

  // ---- parameter interval ----------------------------------------------------------------
  virtual ZxgInterval GetInterval() const { return m_interval; }
  // Trims the curve to interval (start <= end, both finite); the kind may refuse intervals
  // outside its definition (a B-spline beyond its knots). 0 when trimmed.
  virtual int SetInterval(const ZxgInterval& interval);

  // ---- evaluation ------------------------------------------------------------------------
  // Point and derivatives up to order at t, written as (order + 1) * 3 doubles to out (point,
  // then first derivative, ...). tolerance, hint and the two flags are accepted for the callers'
  // arities; evaluation is exact to rounding.
  int Evaluate(double t, int order, double tolerance, int hint, double* out, bool flagA = false,
               bool flagB = false) const;
  // The point at *t (the five-argument form).
  int Evaluate(const double* t, const double* tolerance, const void* hint, double out[3], bool flag) const;
  // The point at t.
  int EvaluatePoint(double t, double tolerance, const void* hint, double out[3], bool flag = false) const;
  // The points at both ends of the interval.
  int GetEndPoints(double start[3], double end[3], const void* hintA = nullptr, const void* hintB = nullptr) const;

  // ---- projection ------------------------------------------------------------------------
  // Projects point on the curve over interval (an empty interval means the curve's own). Answers
  // are appended to answers, nearest first:
  //  - nearestOnly: the global minimum only (several answers only for exact ties); else every
  //    local minimum of the distance over the interval (the ends included);
  //  - maxDistance (may be null): answers farther than *maxDistance are left out;
  //  - withinTolerance: only answers whose distance is at most tolerance are kept.
  // tolerance is also the precision of the foot point. 0 when the projection ran (it may answer
  // nothing when filtered), -1 on failure.
  virtual int Project(const ZxgInterval& interval, const double point[3], bool nearestOnly, const double* maxDistance,
                      double tolerance, bool withinTolerance, ZxTStructArray<ZxgCurvePointAnswer>& answers,
                      const void* reserved = nullptr) const;
  // Newton search of the foot point nearest to the start parameter t. clampToInterval keeps the
  // search inside interval; found is true when the search converged (with withinTolerance, only
  // when the distance is also at most tolerance); answer receives it; with updateStart t takes
  // the found parameter. 0 when the search ran.
  virtual int ProjectNear(const ZxgInterval& interval, const double point[3], double& t, bool clampToInterval,
                          double tolerance, bool withinTolerance, bool& found, ZxgCurvePointAnswer& answer,
                          bool updateStart) const;
  // Distances from point to the curve over interval: with minimize the minimum (ties kept), else
  // every local minimum; maxDistance (may be null) drops answers farther than it. The answers'
  // storage is the geometry library's raw storage (ZxgFree).
  int ComputeDistanceToPoint(const ZxgInterval& interval, const double point[3], bool minimize,
                             const double* maxDistance, const double* tolerance, bool flag,
                             ZxTStructArray<ZxgCurvePointAnswer>& answers, const void* reserved = nullptr) const;

  // ---- copies and moves ------------------------------------------------------------------
  // A new copy (count 0) that the caller owns; the copy shares the additional data.
  virtual int Clone(ZxgCurve*& out) const = 0;
  int Clone(ZxPtr<ZxgCurve>& out) const;
  // Moves the curve in place into the frame of placement: a point p becomes
  //   location + (s.x * p.x) * xAxis + (s.y * p.y) * yAxis + (s.z * p.z) * zAxis
  // with s the scale (null: (1, 1, 1)). The parameter convention and interval are kept.
  // Answers -1 when the kind cannot take the map (a conic under a shearing scale).
  virtual int Transform(const ZxgAxis2Placement& placement, const ZxgVector3d* scale = nullptr) = 0;
  int Transform(const ZxgAxis2Placement& placement, double sx, double sy, double sz);
  int Transform(const ZxgTransfo& transfo) { return Transform(transfo.placement, &transfo.scale); }
  // A new curve expressed in the coordinates of placement (the inverse of Transform without
  // scale): p becomes ((p - location) . xAxis, (p - location) . yAxis, (p - location) . zAxis).
  int CopyRelativeToPlacement(const ZxgAxis2Placement& placement, ZxgCurve*& out) const;

  // ---- conversions -----------------------------------------------------------------------
  // A B-spline curve over interval (empty: the curve's own) whose parameter runs over the same
  // interval. Lines, polylines, parabolas and B-splines convert exactly with the same
  // parametrization; circles, ellipses and hyperbolas exactly as rational quadratic arcs whose
  // parameter agrees with the conic's at the arc ends (the knots); other kinds by a cubic
  // interpolation within options.tolerance. tolerance may be null.
  // The new curve has count 0 and belongs to the caller.
  virtual int ToBSpline(const ZxgInterval& interval, const ZxgApproxParameters& options, double* tolerance,
                        ZxgCurve*& out) const;
  int ToBSpline(const ZxgInterval& interval, const ZxgApproxParameters& options, double* tolerance,
                ZxPtr<ZxgCurve>& out) const;
  // A new curve that stands for this one over interval within tolerance: a straight line when
  // the curve is straight within tolerance, else a trimmed copy. 0 with a curve.
  virtual int Approximate(const ZxgInterval& interval, int options, double tolerance, ZxgCurve*& out) const;

  // ---- queries ---------------------------------------------------------------------------
  // True when the two ends coincide within *tolerance (null: 1e-9).
  virtual bool IsClosed(const double* tolerance = nullptr) const;
  // Closed box of the curve over *interval (null or empty: the curve's own). 0 with the box.
  virtual int ComputeBoundingBox(const ZxgInterval* interval, ZxgBoundingBox& box) const;
  int ComputeBox(const ZxgInterval& interval, ZxgBoundingBox& box) const { return ComputeBoundingBox(&interval, box); }
  // The transformation of a positioned curve; identity placement and unit scales for others.
  virtual ZxgTransfo GetTransfo() const { return ZxgTransfo(); }
  // The parametrization of a positioned curve; null for others.
  virtual const ZxgParametrization* GetParametrization() const { return nullptr; }
  // The curve to hand to ChainCurves: this curve.
  virtual int GetCurveForChaining(ZxgCurve*& out);
  // Length over interval (empty: the curve's own), by adaptive Gauss quadrature.
  double ComputeLength(const ZxgInterval& interval = ZxgInterval()) const;

  // Parameters where the curve should be sampled over interval: at least its ends; kinds add
  // their knots, vertices or segment joins and enough samples per piece for local searches.
  virtual void GetSamplingParameters(const ZxgInterval& interval, ZxTArray<double>& parameters) const;

protected:
  // interval or, when empty, the curve's own.
  ZxgInterval ResolveInterval(const ZxgInterval& interval) const
  {
    return interval.IsEmpty() ? GetInterval() : interval;
  }

  ZxgInterval m_interval{0.0, 1.0};
};

// Hangs a counted source object on the curve (replacing any); the curve keeps it.
ZX_KERNEL_API int SetSourceOfZxg(ZxgCurve* curve, ZxgCountedObject* source);
// The source hung on the curve, or null.
ZX_KERNEL_API ZxgCountedObject* GetSourceOfZxg(const ZxgCurve* curve);

namespace zx::detail
{
// Applies the map of ZxgCurve::Transform to a point and to a vector.
ZX_KERNEL_API ZxgVector3d PlacementMapPoint(const ZxgAxis2Placement& placement, const ZxgVector3d* scale,
                                            const ZxgVector3d& p);
ZX_KERNEL_API ZxgVector3d PlacementMapVector(const ZxgAxis2Placement& placement, const ZxgVector3d* scale,
                                             const ZxgVector3d& v);
// The placement of CopyRelativeToPlacement: the inverse frame of placement as a placement.
ZX_KERNEL_API ZxgAxis2Placement InversePlacement(const ZxgAxis2Placement& placement);

// Adds the foot at parameter t as a projection candidate of p, unless a candidate with the same
// foot is held already (the nearer of the two stays).
ZX_KERNEL_API void AddProjectionCandidate(ZxTStructArray<ZxgCurvePointAnswer>& candidates, double t,
                                          const ZxgVector3d& foot, const ZxgVector3d& p);
// Sorts the candidates nearest first and appends to answers those that the filters of
// ZxgCurve::Project keep.
ZX_KERNEL_API void AppendProjectionAnswers(ZxTStructArray<ZxgCurvePointAnswer>& candidates, bool nearestOnly,
                                           const double* maxDistance, double tolerance, bool withinTolerance,
                                           ZxTStructArray<ZxgCurvePointAnswer>& answers);
} // namespace zx::detail
