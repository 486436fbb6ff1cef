#pragma once
#include <zx/curves/ZxgCurve.h>

// B-spline curve (type 14033), rational or not, periodic or not.
//
// Definition: degree p >= 1, control points P_i, weights w_i (all 1 when not rational), distinct
// increasing knots k_0 < ... < k_(n-1) with multiplicities m_j.
//  - not periodic: sum(m_j) = (number of points) + p + 1, 1 <= m_j <= p + 1 at the two ends and
//    <= p inside; the domain is [flat knot p, flat knot N] of the flat knot sequence (0-based, N
//    the number of points), which is [k_0, k_(n-1)] when both end multiplicities are p + 1.
//  - periodic: m_0 = m_(n-1) <= p, sum(m_0 .. m_(n-2)) = number of points, period k_(n-1) - k_0;
//    knots and points repeat with the period; the domain is [k_0, k_(n-1)] and parameters
//    outside it wrap (k_(n-1) itself evaluates on the last span). Control point 0 goes with the
//    basis function that starts p + 1 - m_0 flat knots before k_0 (the common convention of
//    periodic B-spline data exchanged with other kernels).
// Parameter convention: the knot values themselves (no reparametrization). A new curve's interval
// is its domain; SetInterval accepts sub-intervals of the domain (periodic: any interval of at
// most one period).
// Evaluation: de Boor's algorithm for points, derivatives of the basis functions for the
// derivatives, both on the homogeneous points (w P, w) with the quotient rule for rational curves.
class ZX_KERNEL_API ZxgBSplineCurve : public ZxgCurve
{
public:
  ZxgBSplineCurve() = default;
  ZxgBSplineCurve(const ZxgBSplineCurve&) = default;
  ZxgBSplineCurve& operator=(const ZxgBSplineCurve&) = default;
  ~ZxgBSplineCurve() override = default;

  // A new curve (count 0): 0, or -1 (out null) when the definition is inconsistent. weights may
  // be null or empty (not rational); every weight must be positive.
  static int Create(int degree, const ZxTStructArray<ZxgVector3d>& points, const ZxTArray<double>* weights,
                    const ZxTArray<double>& knots, const ZxTArray<int>& multiplicities, bool periodic,
                    ZxgBSplineCurve*& out);
  // From a flat knot vector (not periodic): (number of points) + degree + 1 knots, non-decreasing.
  static int CreateFromFlatKnots(int degree, const ZxTStructArray<ZxgVector3d>& points,
                                 const ZxTArray<double>* weights, const ZxTArray<double>& flatKnots,
                                 ZxgBSplineCurve*& out);

  // The Bezier curve of the points (degree: their count - 1) over interval.
  static int CreateBezier(const ZxTStructArray<ZxgVector3d>& points, const ZxgInterval& interval, ZxgBSplineCurve*& out);

  int GetType() const override { return ZxTypeId_BSplineCurve; }
  bool IsKindOf(int typeId) const override { return typeId == ZxTypeId_BSplineCurve || ZxgCurve::IsKindOf(typeId); }

  // The definition: control points, weights (empty when not rational), distinct knots and their
  // multiplicities, the degree, the number of control points and the periodic flag.
  int GetData(ZxTStructArray<ZxgVector3d>& points, ZxTArray<double>& weights, ZxTArray<double>& knots,
              ZxTArray<int>& multiplicities, int& degree, int& pointCount, bool& periodic) const;
  int GetControlPoints(ZxTStructArray<ZxgVector3d>& points) const;
  // True: the curve is a B-spline by its definition (derived kinds may answer otherwise).
  virtual bool IsExactBSpline() const { return true; }

  int GetDegree() const { return m_degree; }
  bool IsRational() const { return m_weights.GetCount() != 0; }
  bool IsPeriodic() const { return m_periodic; }
  // The natural domain (see above).
  ZxgInterval GetDomain() const;
  const ZxTStructArray<ZxgVector3d>& GetPoints() const { return m_points; }
  const ZxTArray<double>& GetWeights() const { return m_weights; }
  const ZxTArray<double>& GetKnots() const { return m_knots; }
  const ZxTArray<int>& GetMultiplicities() const { return m_multiplicities; }

  int EvaluateAt(double t, int order, ZxgVector3d out[]) const override;
  int SetInterval(const ZxgInterval& interval) override;
  int Clone(ZxgCurve*& out) const override;
  using ZxgCurve::Clone;
  int Transform(const ZxgAxis2Placement& placement, const ZxgVector3d* scale = nullptr) override;
  using ZxgCurve::Transform;
  int ToBSpline(const ZxgInterval& interval, const ZxgApproxParameters& options, double* tolerance,
                ZxgCurve*& out) const override;
  using ZxgCurve::ToBSpline;
  void GetSamplingParameters(const ZxgInterval& interval, ZxTArray<double>& parameters) const override;
  bool IsClosed(const double* tolerance = nullptr) const override;

private:
  // Builds the flat knots and the (periodically extended) homogeneous points used by evaluation.
  void Prepare();
  // Index s of the span with flat[s] <= t < flat[s + 1], p <= s < (extended points).
  int FindSpan(double t) const;

  int m_degree = 1;
  bool m_periodic = false;
  ZxTStructArray<ZxgVector3d> m_points;
  ZxTArray<double> m_weights;
  ZxTArray<double> m_knots;
  ZxTArray<int> m_multiplicities;
  // Evaluation data.
  ZxTArray<double> m_flat;       // flat knots
  ZxTArray<double> m_homogeneous;  // 4 doubles per extended point: w x, w y, w z, w
  int m_extendedCount = 0;
};
