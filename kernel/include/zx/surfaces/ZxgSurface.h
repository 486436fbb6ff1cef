#pragma once
#include <zx/base/ZxExport.h>
#include <cstdint>

#include <zx/base/ZxgObject.h>
#include <zx/containers/ZxPtr.h>
#include <zx/curves/ZxgTransfo.h>
#include <zx/geom/ZxgAxis2Placement.h>
#include <zx/geom/ZxgBoundingBox.h>
#include <zx/geom/ZxgDomain.h>
#include <zx/geom/ZxgVector3d.h>

#include <zx/containers/ZxTStructArray.h>

// One answer of a point projection onto a surface: the distance first, then the parameters u
// and v of the foot, then the foot itself.
struct ZxgSurfacePointAnswer
{
  double distance = 0.0;
  double u = 0.0;
  double v = 0.0;
  ZxgVector3d point;
};

// Surfaces of the geometry library: our own data and our own evaluation.
//
// Parametrization conventions (the exact backend maps them in one place):
// - every angle parameter runs over 360 per turn (degrees), as for circles;
// - every length parameter is a plain distance along its direction;
// - derivatives are taken with respect to the stored parameters (so an angle derivative carries
//   the factor pi / 180).
// A positioned surface is defined in the local frame of its placement; its three scale factors
// (default 1) multiply the local x, y and z coordinates before the placement is applied.
// A positioned surface also holds one parametrization per direction (ZxgParametrization: the
// canonical angle or length is factor * t + offset of the stored parameter t); the kinds start
// with the conventions above (an angle: factor pi / 180, periodic directions with period 360
// from 0) and their evaluation follows whatever parametrization they hold.
class ZX_KERNEL_API ZxgSurface : public ZxgCountedObjectWithType
{
public:
  ZxgSurface() = default;
  ZxgSurface(const ZxgSurface&) = default;
  ZxgSurface& operator=(const ZxgSurface&) = default;
  ~ZxgSurface() override = default;

  int GetType() const override { return ZxTypeId_None; }
  bool IsKindOf(int typeId) const override { return ZxgCountedObjectWithType::IsKindOf(typeId); }

  // Point and, with order 1, the first derivatives at uv: results[0] = S(u, v), results[1] =
  // dS/du, results[2] = dS/dv (results holds 1 vector for order 0, 3 for order 1). The tolerance
  // and the three flags are accepted for the callers' arity and not read by the closed-form kinds.
  // Answers 0, or -1 for an order above 1, a null results array or a parameter that is not finite.
  virtual int Evaluate(const double uv[2], int order, double tolerance, bool flag1, ZxgVector3d* results,
                       bool flag2, bool flag3) const;
  // The point at uv: 0, or -1 as Evaluate.
  int EvaluatePoint(const double uv[2], ZxgVector3d& point) const;
  // The unit normal (dS/du x dS/dv, normalised) at uv: 0, or -1 where the surface is degenerate
  // (the length of the cross product at most tolerance times the product of the derivative
  // lengths, or below 1e-24). The int argument is accepted for the callers' arity.
  virtual int GetNormal(const double uv[2], double tolerance, int flag, ZxgVector3d& normal) const;

  // The parameter domain. For a periodic direction the width is the period.
  virtual ZxgDomain GetDomain() const = 0;
  // 1 when the direction (u when isU, else v) is periodic, else 0. The int is accepted for arity.
  virtual int IsPeriodic(bool isU, int flag) const;
  // True when the domain is unbounded in some direction (planes, cylinders, cones).
  virtual bool IsInfinite() const { return false; }
  // A closed box of the surface over domain (which must be bounded): 0, or -1 for an unbounded
  // or empty domain.
  virtual int ComputeBox(const ZxgDomain& domain, ZxgBoundingBox& box) const;

  // A new copy (counted object, reference count 0), or null when memory is exhausted.
  virtual ZxgSurface* Clone() const = 0;

  // The foot of point on the surface (over its whole domain): answers receives the nearest foot
  // (appended; an exact tie of a closed form, such as the centre of a sphere, gives one of them).
  // The elementary kinds start from their closed form; the others from the nearest point of a
  // grid of samples over the domain; both are refined by Newton steps. tolerance is the
  // precision of the foot (at most 1e-9 relative to the size of the problem is used when it is
  // not positive). maxDistance (may be null) and withinTolerance (only feet within tolerance)
  // filter the answer. nearestOnly is accepted for the callers' arity (one answer is given).
  // Answers 0 when the projection ran (it may answer nothing when filtered), -1 when the surface
  // cannot be evaluated or its domain cannot be sampled.
  virtual int ProjectPoint(const double point[3], bool nearestOnly, const double* maxDistance, double tolerance,
                           bool withinTolerance, ZxTStructArray<ZxgSurfacePointAnswer>& answers,
                           const void* reserved = nullptr) const;
  // Newton search of the foot of point nearest to the start parameters uv. With clampToDomain
  // the search stays inside domain in its bounded, non-periodic directions. found is true when
  // the search converged (with withinTolerance, only when the distance is also at most
  // tolerance); answer receives the foot; with updateStart, uv takes its parameters. Periodic
  // parameters come back within one period from the period's start. Answers 0 when the search
  // ran, -1 when the surface cannot be evaluated at uv.
  virtual int ProjectNear(const ZxgDomain& domain, const double point[3], double uv[2], double tolerance,
                          bool clampToDomain, bool withinTolerance, bool& found, ZxgSurfacePointAnswer& answer,
                          bool updateStart) const;

  // The placement and three scale factors of a positioned surface; the default frame and unit
  // scales for the others.
  virtual ZxgTransfo GetTransfo() const { return ZxgTransfo(); }
  // Moves the surface in place into the frame of placement: a point p becomes
  //   location + (s0 * p.x) * xAxis + (s1 * p.y) * yAxis + (s2 * p.z) * zAxis
  // with s the three scale factors (null: 1, 1, 1). The parametrizations are kept. Answers 0,
  // or -1 (unchanged) when the kind cannot take the map (a scale that would shear the frame of
  // a positioned surface, a zero or non-finite factor).
  virtual int Transform(const ZxgAxis2Placement& placement, const double scales[3]);
  int Transform(const ZxgAxis2Placement& placement, double sx, double sy, double sz)
  {
    const double scales[3] = {sx, sy, sz};
    return Transform(placement, scales);
  }
  int Transform(const ZxgTransfo& transfo) { return Transform(transfo.placement, transfo.scale.x, transfo.scale.y, transfo.scale.z); }
  // The parametrization of the U (V) direction of a positioned surface; null for the others.
  // The int is accepted for the callers' arity.
  virtual const ZxgParametrization* GetUParametrization(int flag = 0) const
  {
    (void)flag;
    return nullptr;
  }
  virtual const ZxgParametrization* GetVParametrization(int flag = 0) const
  {
    (void)flag;
    return nullptr;
  }

protected:
  // A first foot of point by the kind's closed form (parameters in uv): true when the kind has
  // one. The default has none.
  virtual bool GuessFoot(const ZxgVector3d& point, double uv[2]) const;
  // Brings a periodic parameter into its period (the domain's range in that direction).
  void WrapIntoPeriod(double uv[2]) const;

  // Point and first derivatives at (u, v); uv finite is checked by the caller.
  virtual void Compute(double u, double v, ZxgVector3d& p, ZxgVector3d& du, ZxgVector3d& dv) const = 0;
};

// A surface placed by an axis placement with three per-axis scale factors (type 15031).
class ZX_KERNEL_API ZxgPositionedSurface : public ZxgSurface
{
public:
  ZxgPositionedSurface();
  explicit ZxgPositionedSurface(const ZxgAxis2Placement& placement);
  // Copies hold their own parametrization objects.
  ZxgPositionedSurface(const ZxgPositionedSurface& source);
  ZxgPositionedSurface& operator=(const ZxgPositionedSurface& source);
  ~ZxgPositionedSurface() override = default;

  int GetType() const override { return ZxTypeId_PositionedSurface; }
  bool IsKindOf(int typeId) const override
  {
    return typeId == ZxTypeId_PositionedSurface || ZxgSurface::IsKindOf(typeId);
  }

  const ZxgAxis2Placement& GetPlacement() const { return m_placement; }
  void SetPlacement(const ZxgAxis2Placement& placement) { m_placement = placement; }
  void GetScales(double scales[3]) const
  {
    scales[0] = m_scales[0];
    scales[1] = m_scales[1];
    scales[2] = m_scales[2];
  }
  void SetScales(double sx, double sy, double sz)
  {
    m_scales[0] = sx;
    m_scales[1] = sy;
    m_scales[2] = sz;
  }

  ZxgTransfo GetTransfo() const override;
  // Composes the frames: the placement and scales become those of the moved surface; the
  // canonical data (radii, angles, members in the local frame) do not change.
  int Transform(const ZxgAxis2Placement& placement, const double scales[3]) override;
  using ZxgSurface::Transform;
  const ZxgParametrization* GetUParametrization(int flag = 0) const override;
  const ZxgParametrization* GetVParametrization(int flag = 0) const override;
  // Replaces the parametrization of a direction (a positive period makes it periodic).
  void SetUParametrization(double factor, double offset, double period, double periodStart);
  void SetVParametrization(double factor, double offset, double period, double periodStart);
  // True when both parametrizations are the kind's own conventions (see above).
  bool HasDefaultParametrizations() const;

  // The surface's own flag byte, kept as given (0 by default).
  std::uint8_t GetFlag() const { return m_flag; }
  void SetFlag(std::uint8_t flag) { m_flag = flag; }

protected:
  // World point of local coordinates (x, y, z): location + sx x X + sy y Y + sz z Z.
  ZxgVector3d ToWorld(double x, double y, double z) const;
  // World direction of a local vector.
  ZxgVector3d ToWorldDirection(double x, double y, double z) const;
  // Sets both parametrizations to the conventions of a kind: an angle direction gets factor
  // pi / 180 (periodic with period 360 from 0 when periodic), a length direction factor 1.
  void InitParametrizations(bool uAngle, bool uPeriodic, bool vAngle, bool vPeriodic);
  // The canonical parameters of the stored u and v, and their factors (the derivative chains).
  double UInternal(double u) const { return m_uParametrization->ToInternal(u); }
  double VInternal(double v) const { return m_vParametrization->ToInternal(v); }
  double UFactor() const { return m_uParametrization->factor; }
  double VFactor() const { return m_vParametrization->factor; }
  // The stored parameter interval of one period of a periodic direction: [start, start + period].
  void GetPeriodInterval(bool isU, double& start, double& end) const;

  ZxgAxis2Placement m_placement;
  double m_scales[3] = {1.0, 1.0, 1.0};
  ZxPtr<ZxgParametrization> m_uParametrization;
  ZxPtr<ZxgParametrization> m_vParametrization;
  std::uint8_t m_flag = 0;
  // The conventions the kind started with (InitParametrizations), for HasDefaultParametrizations.
  bool m_uAngle = false, m_uPeriodic = false, m_vAngle = false, m_vPeriodic = false;
};
