#pragma once
#include <zx/curves/ZxgPositionedCurve.h>

// Straight line (type 14305), also the stack ray of the box and grid tests. Parameter
// convention: the point at t is origin + t * direction, with the origin and direction exactly as
// given (Create's unit direction makes t the distance from the start point). A new line is unbounded: its interval is [-1e100, 1e100] until SetInterval trims
// it. Frame: location = origin, X axis = the unit direction; parametrization factor = the length
// of the given direction, offset 0, not periodic.
class ZX_KERNEL_API ZxgLine : public ZxgPositionedCurve
{
public:
  // An unbounded line (a ray object for box tests). dimension is the number of coordinates read
  // from point and direction (2 or 3; a 2D line gets zero third coordinates). A zero direction
  // makes a line whose data are not valid (GetData answers -1).
  ZxgLine(const double point[3], const double direction[3], int dimension = 3);
  ZxgLine(const ZxgVector3d& point, const ZxgVector3d& direction, int dimension = 3);
  ZxgLine(const ZxgLine&) = default;
  ZxgLine& operator=(const ZxgLine&) = default;
  ~ZxgLine() override = default;

  // A new unbounded line through start along direction: 0, or -1 (out null) for a zero or
  // non-finite direction.
  static int Create(const double start[3], const double direction[3], ZxgLine*& out);
  static int Create(const ZxgVector3d& start, const ZxgVector3d& direction, ZxgLine*& out);
  static int Create(const ZxgVector3d& start, const ZxgVector3d& direction, ZxPtr<ZxgCurve>& out);

  int GetType() const override { return ZxTypeId_Line; }
  bool IsKindOf(int typeId) const override { return typeId == ZxTypeId_Line || ZxgPositionedCurve::IsKindOf(typeId); }

  // The point at parameter 0 and the direction (point at t = origin + t * direction): 0 when the
  // direction is not zero, else -1.
  int GetData(double origin[3], double direction[3]) const;
  const ZxgVector3d& GetOrigin() const { return m_transfo.placement.location; }
  const ZxgVector3d& GetDirection() const { return m_direction; }
  ZxgVector3d PointAt(double t) const { return m_transfo.placement.location + m_direction * t; }
  int GetDimension() const { return m_dimension; }

  int EvaluateLocal(double u, int order, ZxgVector3d out[]) const override;
  // origin + t * direction, exactly.
  int EvaluateAt(double t, int order, ZxgVector3d out[]) const override;
  int Transform(const ZxgAxis2Placement& placement, const ZxgVector3d* scale = nullptr) override;
  using ZxgCurve::Transform;
  int Clone(ZxgCurve*& out) const override;
  using ZxgCurve::Clone;
  int Project(const ZxgInterval& interval, const double point[3], bool nearestOnly, const double* maxDistance,
              double tolerance, bool withinTolerance, ZxTStructArray<ZxgCurvePointAnswer>& answers,
              const void* reserved = nullptr) const override;
  int ComputeBoundingBox(const ZxgInterval* interval, ZxgBoundingBox& box) const override;
  bool IsClosed(const double* tolerance = nullptr) const override;
  // Exact: a degree-1 B-spline over the (bounded) interval with the same parametrization.
  int ToBSpline(const ZxgInterval& interval, const ZxgApproxParameters& options, double* tolerance,
                ZxgCurve*& out) const override;
  using ZxgCurve::ToBSpline;
  void GetSamplingParameters(const ZxgInterval& interval, ZxTArray<double>& parameters) const override;

protected:
  int GetUsedAxisCount() const override { return 1; }

private:
  void Init(const ZxgVector3d& point, const ZxgVector3d& direction);
  ZxgVector3d m_direction;
  int m_dimension = 3;
};
