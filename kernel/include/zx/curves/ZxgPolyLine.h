#pragma once
#include <zx/curves/ZxgCurve.h>

// Polyline (type 14316): vertices P_0 .. P_(n-1), n >= 2. Parameter convention: vertex i is at
// t = i and the curve is straight between vertices, so a new polyline runs over [0, n - 1]. The
// dimension (2 or 3) is recorded; the points are kept as given, three doubles each, readable in
// place through GetPoints.
class ZX_KERNEL_API ZxgPolyLine : public ZxgCurve
{
public:
  ZxgPolyLine() = default;
  ZxgPolyLine(const ZxgPolyLine&) = default;
  ZxgPolyLine& operator=(const ZxgPolyLine&) = default;
  ~ZxgPolyLine() override = default;

  // A new polyline (count 0) of the points: 0, or -1 (out null) for fewer than two points, a
  // dimension other than 2 or 3, or a point that is not finite.
  static int Create(const ZxTStructArray<ZxgVector3d>& points, int dimension, ZxgPolyLine*& out);
  static int Create(const ZxTStructArray<ZxgVector3d>& points, int dimension, ZxPtr<ZxgPolyLine>& out);
  static int Create(const ZxgVector3d* points, int count, int dimension, ZxgPolyLine*& out);
  // The two-point polyline p q.
  static int CreateSegment(const double p[3], const double q[3], int dimension, ZxgPolyLine*& out);
  static int CreateSegment(const double p[3], const double q[3], int dimension, ZxPtr<ZxgPolyLine>& out);

  int GetType() const override { return ZxTypeId_PolyLine; }
  bool IsKindOf(int typeId) const override { return typeId == ZxTypeId_PolyLine || ZxgCurve::IsKindOf(typeId); }

  // The dimension and a copy of the points.
  int GetData(int& dimension, ZxTStructArray<ZxgVector3d>& points) const;
  const ZxTStructArray<ZxgVector3d>& GetPoints() const { return m_points; }
  int GetPointCount() const { return int(m_points.GetCount()); }
  int GetDimension() const { return m_dimension; }

  // Removes vertices that lie within *precision of the simplified polyline (consecutive
  // duplicates first, then Douglas-Peucker); the two ends stay. The interval becomes
  // [0, new count - 1]. Answers 0 (-1 for a null or negative precision).
  int Simplify(const double* precision);

  int EvaluateAt(double t, int order, ZxgVector3d out[]) const override;
  int SetInterval(const ZxgInterval& interval) override;
  int Clone(ZxgCurve*& out) const override;
  using ZxgCurve::Clone;
  int Transform(const ZxgAxis2Placement& placement, const ZxgVector3d* scale = nullptr) override;
  using ZxgCurve::Transform;
  int Project(const ZxgInterval& interval, const double point[3], bool nearestOnly, const double* maxDistance,
              double tolerance, bool withinTolerance, ZxTStructArray<ZxgCurvePointAnswer>& answers,
              const void* reserved = nullptr) const override;
  int ComputeBoundingBox(const ZxgInterval* interval, ZxgBoundingBox& box) const override;
  // Exact: a degree-1 B-spline with the knots 0 .. n - 1 (same parametrization).
  int ToBSpline(const ZxgInterval& interval, const ZxgApproxParameters& options, double* tolerance,
                ZxgCurve*& out) const override;
  using ZxgCurve::ToBSpline;
  void GetSamplingParameters(const ZxgInterval& interval, ZxTArray<double>& parameters) const override;

private:
  ZxTStructArray<ZxgVector3d> m_points;
  int m_dimension = 3;
};
