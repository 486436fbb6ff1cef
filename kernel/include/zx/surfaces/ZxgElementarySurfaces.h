#pragma once
#include <zx/surfaces/ZxgSurface.h>

// Bound of the parameters of an unbounded direction (planes, the axis of cylinders and cones).
inline constexpr double ZxgInfiniteParameter = 1.0e100;

// Plane (15011): S(u, v) = O + u X + v Y, unbounded both ways; the normal is Z (for X, Y, Z a
// right-handed frame).
class ZX_KERNEL_API ZxgPlane : public ZxgPositionedSurface
{
public:
  ZxgPlane() = default;
  explicit ZxgPlane(const ZxgAxis2Placement& placement) : ZxgPositionedSurface(placement) {}

  int GetType() const override { return ZxTypeId_Plane; }
  bool IsKindOf(int typeId) const override { return typeId == ZxTypeId_Plane || ZxgPositionedSurface::IsKindOf(typeId); }

  ZxgDomain GetDomain() const override;
  bool IsInfinite() const override { return true; }
  int ComputeBox(const ZxgDomain& domain, ZxgBoundingBox& box) const override;
  ZxgSurface* Clone() const override;

  // Placement and the three scale factors. Answers 0.
  int GetData(ZxgAxis2Placement& placement, double scales[3]) const;

protected:
  bool GuessFoot(const ZxgVector3d& point, double uv[2]) const override;
  void Compute(double u, double v, ZxgVector3d& p, ZxgVector3d& du, ZxgVector3d& dv) const override;
};

// Cylinder (15034): S(u, v) = O + r (cos u X + sin u Y) + v Z, u in degrees over [0, 360)
// (periodic), v unbounded.
class ZX_KERNEL_API ZxgCylinder : public ZxgPositionedSurface
{
public:
  ZxgCylinder() { InitParametrizations(true, true, false, false); }
  ZxgCylinder(const ZxgAxis2Placement& placement, double radius) : ZxgPositionedSurface(placement), m_radius(radius)
  {
    InitParametrizations(true, true, false, false);
  }

  int GetType() const override { return ZxTypeId_CylinderSurface; }
  bool IsKindOf(int typeId) const override
  {
    return typeId == ZxTypeId_CylinderSurface || ZxgPositionedSurface::IsKindOf(typeId);
  }

  ZxgDomain GetDomain() const override;
  int IsPeriodic(bool isU, int flag) const override;
  bool IsInfinite() const override { return true; }
  int ComputeBox(const ZxgDomain& domain, ZxgBoundingBox& box) const override;
  ZxgSurface* Clone() const override;

  // Placement, radius and the three scale factors. Answers 0.
  int GetData(ZxgAxis2Placement& placement, double& radius, double scales[3]) const;
  double GetRadius() const { return m_radius; }

protected:
  bool GuessFoot(const ZxgVector3d& point, double uv[2]) const override;
  void Compute(double u, double v, ZxgVector3d& p, ZxgVector3d& du, ZxgVector3d& dv) const override;

  double m_radius = 1.0;
};

// Cone (15033): S(u, v) = O + (r + v sin a) (cos u X + sin u Y) + v cos a Z, u in degrees over
// [0, 360) (periodic), v (the distance along a generatrix) unbounded; r is the radius at v = 0 and
// a the semi-angle in radians. The reversed flag is kept as given: it tells the report that the
// cone's axis runs against its placement's Z; it does not change the evaluation.
class ZX_KERNEL_API ZxgCone : public ZxgPositionedSurface
{
public:
  ZxgCone() { InitParametrizations(true, true, false, false); }
  ZxgCone(const ZxgAxis2Placement& placement, double radius, double semiAngle, bool reversed = false)
      : ZxgPositionedSurface(placement), m_radius(radius), m_semiAngle(semiAngle), m_reversed(reversed)
  {
    InitParametrizations(true, true, false, false);
  }

  int GetType() const override { return ZxTypeId_ConeSurface; }
  bool IsKindOf(int typeId) const override { return typeId == ZxTypeId_ConeSurface || ZxgPositionedSurface::IsKindOf(typeId); }

  ZxgDomain GetDomain() const override;
  int IsPeriodic(bool isU, int flag) const override;
  bool IsInfinite() const override { return true; }
  int ComputeBox(const ZxgDomain& domain, ZxgBoundingBox& box) const override;
  ZxgSurface* Clone() const override;

  // Placement, radius, semi-angle (radians), reversed flag and the three scale factors. Answers 0.
  int GetData(ZxgAxis2Placement& placement, double& radius, double& semiAngle, bool& reversed,
              double scales[3]) const;
  double GetRadius() const { return m_radius; }
  double GetSemiAngle() const { return m_semiAngle; }
  // The form flag: true when the cone's axis runs against its placement's Z.
  bool IsReversed() const { return m_reversed; }
  void SetReversed(bool reversed) { m_reversed = reversed; }

protected:
  bool GuessFoot(const ZxgVector3d& point, double uv[2]) const override;
  void Compute(double u, double v, ZxgVector3d& p, ZxgVector3d& du, ZxgVector3d& dv) const override;

  double m_radius = 1.0;
  double m_semiAngle = 0.25 * 3.14159265358979323846;
  bool m_reversed = false;
};

// Sphere (15036): S(u, v) = O + r cos v (cos u X + sin u Y) + r sin v Z, u in degrees over
// [0, 360) (periodic), v in degrees over [-90, 90]. The normal is (S - O) / r everywhere, the
// poles included.
class ZX_KERNEL_API ZxgSphere : public ZxgPositionedSurface
{
public:
  ZxgSphere() { InitParametrizations(true, true, true, false); }
  ZxgSphere(const ZxgAxis2Placement& placement, double radius) : ZxgPositionedSurface(placement), m_radius(radius)
  {
    InitParametrizations(true, true, true, false);
  }

  int GetType() const override { return ZxTypeId_SphereSurface; }
  bool IsKindOf(int typeId) const override
  {
    return typeId == ZxTypeId_SphereSurface || ZxgPositionedSurface::IsKindOf(typeId);
  }

  ZxgDomain GetDomain() const override;
  int IsPeriodic(bool isU, int flag) const override;
  int GetNormal(const double uv[2], double tolerance, int flag, ZxgVector3d& normal) const override;
  int ComputeBox(const ZxgDomain& domain, ZxgBoundingBox& box) const override;
  ZxgSurface* Clone() const override;

  // Placement, radius and the three scale factors. Answers 0.
  int GetData(ZxgAxis2Placement& placement, double& radius, double scales[3]) const;
  double GetRadius() const { return m_radius; }

protected:
  bool GuessFoot(const ZxgVector3d& point, double uv[2]) const override;
  void Compute(double u, double v, ZxgVector3d& p, ZxgVector3d& du, ZxgVector3d& dv) const override;

  double m_radius = 1.0;
};

// Torus (15035): S(u, v) = O + (R + r cos v) (cos u X + sin u Y) + r sin v Z, u and v in degrees
// over [0, 360), both periodic; R the major and r the minor radius.
class ZX_KERNEL_API ZxgTorus : public ZxgPositionedSurface
{
public:
  ZxgTorus() { InitParametrizations(true, true, true, true); }
  ZxgTorus(const ZxgAxis2Placement& placement, double majorRadius, double minorRadius)
      : ZxgPositionedSurface(placement), m_majorRadius(majorRadius), m_minorRadius(minorRadius)
  {
    InitParametrizations(true, true, true, true);
  }

  int GetType() const override { return ZxTypeId_TorusSurface; }
  bool IsKindOf(int typeId) const override { return typeId == ZxTypeId_TorusSurface || ZxgPositionedSurface::IsKindOf(typeId); }

  ZxgDomain GetDomain() const override;
  int IsPeriodic(bool isU, int flag) const override;
  int ComputeBox(const ZxgDomain& domain, ZxgBoundingBox& box) const override;
  ZxgSurface* Clone() const override;

  // Placement, major radius, minor radius and the three scale factors. Answers 0.
  int GetData(ZxgAxis2Placement& placement, double& majorRadius, double& minorRadius, double scales[3]) const;
  double GetMajorRadius() const { return m_majorRadius; }
  double GetMinorRadius() const { return m_minorRadius; }

protected:
  bool GuessFoot(const ZxgVector3d& point, double uv[2]) const override;
  void Compute(double u, double v, ZxgVector3d& p, ZxgVector3d& du, ZxgVector3d& dv) const override;

  double m_majorRadius = 2.0;
  double m_minorRadius = 1.0;
};
