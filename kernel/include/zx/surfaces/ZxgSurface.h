#pragma once
#include <zx/base/ZxExport.h>
#include <zx/base/ZxgObject.h>
#include <zx/geom/ZxgAxis2Placement.h>
#include <zx/geom/ZxgBoundingBox.h>
#include <zx/geom/ZxgDomain.h>
#include <zx/geom/ZxgVector3d.h>

// Surfaces of the geometry library: our own data and our own evaluation.
//
// Parametrization conventions (the exact backend maps them in one place):
// - every angle parameter runs over 360 per turn (degrees), as for circles;
// - every length parameter is a plain distance along its direction;
// - derivatives are taken with respect to the stored parameters (so an angle derivative carries
//   the factor pi / 180).
// A positioned surface is defined in the local frame of its placement; its three scale factors
// (default 1) multiply the local x, y and z coordinates before the placement is applied.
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

protected:
  // Point and first derivatives at (u, v); uv finite is checked by the caller.
  virtual void Compute(double u, double v, ZxgVector3d& p, ZxgVector3d& du, ZxgVector3d& dv) const = 0;
};

// A surface placed by an axis placement with three per-axis scale factors (type 15031).
class ZX_KERNEL_API ZxgPositionedSurface : public ZxgSurface
{
public:
  ZxgPositionedSurface() = default;
  explicit ZxgPositionedSurface(const ZxgAxis2Placement& placement) : m_placement(placement) {}
  ZxgPositionedSurface(const ZxgPositionedSurface&) = default;
  ZxgPositionedSurface& operator=(const ZxgPositionedSurface&) = default;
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

protected:
  // World point of local coordinates (x, y, z): location + sx x X + sy y Y + sz z Z.
  ZxgVector3d ToWorld(double x, double y, double z) const;
  // World direction of a local vector.
  ZxgVector3d ToWorldDirection(double x, double y, double z) const;

  ZxgAxis2Placement m_placement;
  double m_scales[3] = {1.0, 1.0, 1.0};
};
