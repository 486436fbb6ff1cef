#pragma once
#include <zx/base/ZxExport.h>
#include <zx/base/ZxTypeIds.h>
#include <zx/base/ZxgObject.h>
#include <zx/geom/ZxgAxis2Placement.h>
#include <zx/geom/ZxgVector3d.h>

// The transformation of a positioned curve or surface: a placement (location, Z, Y and X axes)
// followed by three per-axis scale factors. A local point (x, y, z) of the curve's or surface's
// canonical form lies at
//   location + (scale.x * x) * xAxis + (scale.y * y) * yAxis + (scale.z * z) * zAxis
// in space. The axes are unit vectors and orthogonal; a scale factor may be negative (a mirror).
class ZX_KERNEL_API ZxgTransfo
{
public:
  ZxgTransfo() = default;
  ZxgTransfo(const ZxgAxis2Placement& placement_, const ZxgVector3d& scale_) : placement(placement_), scale(scale_) {}

  // Local point to space.
  ZxgVector3d MapPoint(const ZxgVector3d& local) const;
  // Local vector (a derivative) to space: the same without the location.
  ZxgVector3d MapVector(const ZxgVector3d& local) const;
  // Space point to local coordinates; answers -1 (out unchanged) when a scale factor is 0.
  int UnmapPoint(const ZxgVector3d& point, ZxgVector3d& local) const;

  ZxgAxis2Placement placement;
  ZxgVector3d scale{1.0, 1.0, 1.0};
};

// Private type ids of the parametrization objects that no caller tests by value except the
// periodic one (ZxTypeId_PeriodicParametrization).
inline constexpr int ZxTypeId_Parametrization = ZxTypeId_PrivateBase + 14410;

// The parametrization of a positioned curve, or of one direction of a positioned surface: four
// doubles that map the caller's parameter t to the canonical (internal) parameter u of the curve:
//   u = factor * t + offset
// period is the period in t (0 when the parametrization is not periodic) and periodStart the
// start of the reference period in t. Two parametrizations are the same when the four doubles are.
// Circles and ellipses have factor pi / 180 (360 per turn), period 360; lines factor 1.
class ZX_KERNEL_API ZxgParametrization : public ZxgCountedObjectWithType
{
public:
  ZxgParametrization() = default;
  ZxgParametrization(double factor_, double offset_, double period_, double periodStart_)
    : factor(factor_), offset(offset_), period(period_), periodStart(periodStart_)
  {
  }

  int GetType() const override { return ZxTypeId_Parametrization; }
  bool IsKindOf(int typeId) const override { return typeId == ZxTypeId_Parametrization; }

  bool IsPeriodic() const { return period > 0.0; }
  // Writes the period (0 when not periodic) and answers 0.
  virtual int GetPeriod(double& outPeriod) const
  {
    outPeriod = period;
    return 0;
  }
  double ToInternal(double t) const { return factor * t + offset; }
  double FromInternal(double u) const { return (u - offset) / factor; }

  // Makes a new object of the right class (periodic or not) with these values.
  static ZxgParametrization* Create(double factor, double offset, double period, double periodStart);

  double factor = 1.0;
  double offset = 0.0;
  double period = 0.0;
  double periodStart = 0.0;
};

// A periodic parametrization (type 14411).
class ZX_KERNEL_API ZxgPeriodicParametrization : public ZxgParametrization
{
public:
  using ZxgParametrization::ZxgParametrization;
  int GetType() const override { return ZxTypeId_PeriodicParametrization; }
  bool IsKindOf(int typeId) const override
  {
    return typeId == ZxTypeId_PeriodicParametrization || ZxgParametrization::IsKindOf(typeId);
  }
};

// Options of ToBSpline: a tolerance for conversions that are not exact, and a flag that callers
// set and that our conversions record only (every conversion here is exact or within tolerance).
class ZX_KERNEL_API ZxgApproxParameters
{
public:
  ZxgApproxParameters() = default;
  double tolerance = 1.0e-3;
  bool flag = false;
};
