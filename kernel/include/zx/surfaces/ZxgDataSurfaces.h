#pragma once
#include <zx/containers/ZxPtr.h>
#include <zx/curves/ZxgCurve.h>
#include <zx/surfaces/ZxgSurface.h>

// Surfaces kept as data: the kinds built on other curves or surfaces. They hold their members and
// values exactly as given (members in the local frame of the surface's placement, counted, may be
// null), answer their accessors, and are compared, copied, moved and written; they have no
// evaluation of their own: Evaluate answers -1, and so do GetNormal and ComputeBox. Their domain is
// data too ([0, 1] x [0, 1] until set), and a direction is periodic when its parametrization has a
// positive period (none by default). A copy (Clone) shares the members and holds its own values.
class ZX_KERNEL_API ZxgDataSurface : public ZxgPositionedSurface
{
public:
  ZxgDataSurface() = default;
  ZxgDataSurface(const ZxgDataSurface&) = default;
  ZxgDataSurface& operator=(const ZxgDataSurface&) = default;
  ~ZxgDataSurface() override = default;

  int Evaluate(const double uv[2], int order, double tolerance, bool flag1, ZxgVector3d* results, bool flag2,
               bool flag3) const override;
  ZxgDomain GetDomain() const override { return m_domain; }
  void SetDomain(const ZxgDomain& domain) { m_domain = domain; }
  int IsPeriodic(bool isU, int flag) const override;

protected:
  void Compute(double u, double v, ZxgVector3d& p, ZxgVector3d& du, ZxgVector3d& dv) const override;

  ZxgDomain m_domain{0.0, 0.0, 1.0, 1.0};
};

// Surface of revolution (15032): a profile (basis) curve turned about an axis. The axis data are
// three vectors: the axis origin, the axis direction and the reference direction from which the
// angle is counted.
class ZX_KERNEL_API ZxgSurfOfRevolution : public ZxgDataSurface
{
public:
  ZxgSurfOfRevolution() = default;
  ZxgSurfOfRevolution(ZxgCurve* basisCurve, const ZxgVector3d& axisOrigin, const ZxgVector3d& axisDirection,
                      const ZxgVector3d& referenceDirection)
    : m_basisCurve(basisCurve), m_axisOrigin(axisOrigin), m_axisDirection(axisDirection),
      m_referenceDirection(referenceDirection)
  {
  }

  int GetType() const override { return ZxTypeId_RevolutionSurface; }
  bool IsKindOf(int typeId) const override
  {
    return typeId == ZxTypeId_RevolutionSurface || ZxgPositionedSurface::IsKindOf(typeId);
  }
  ZxgSurface* Clone() const override { return new ZxgSurfOfRevolution(*this); }

  // The basis curve (or null), the axis origin and the axis direction. Answers 0.
  int GetData(ZxgCurve*& basisCurve, ZxgVector3d& axisOrigin, ZxgVector3d& axisDirection) const;
  ZxgCurve* GetBasisCurve() const { return m_basisCurve.Get(); }
  // The three vectors of the axis data: origin, direction, reference direction.
  void GetAxisData(ZxgVector3d axis[3]) const;

private:
  ZxPtr<ZxgCurve> m_basisCurve;
  ZxgVector3d m_axisOrigin;
  ZxgVector3d m_axisDirection{0.0, 0.0, 1.0};
  ZxgVector3d m_referenceDirection{1.0, 0.0, 0.0};
};

// Surface of extrusion (15038): a basis curve swept along a vector.
class ZX_KERNEL_API ZxgSurfOfExtrusion : public ZxgDataSurface
{
public:
  ZxgSurfOfExtrusion() = default;
  ZxgSurfOfExtrusion(ZxgCurve* basisCurve, const ZxgVector3d& vector) : m_basisCurve(basisCurve), m_vector(vector) {}

  int GetType() const override { return ZxTypeId_ExtrusionSurface; }
  bool IsKindOf(int typeId) const override
  {
    return typeId == ZxTypeId_ExtrusionSurface || ZxgPositionedSurface::IsKindOf(typeId);
  }
  ZxgSurface* Clone() const override { return new ZxgSurfOfExtrusion(*this); }

  // The basis curve (or null) and the extrusion vector. Answers 0.
  int GetData(ZxgCurve*& basisCurve, ZxgVector3d& vector) const;
  ZxgCurve* GetBasisCurve() const { return m_basisCurve.Get(); }
  const ZxgVector3d& GetVector() const { return m_vector; }

private:
  ZxPtr<ZxgCurve> m_basisCurve;
  ZxgVector3d m_vector{0.0, 0.0, 1.0};
};

// Offset surface (15037): a basis surface moved along its normal by a distance.
class ZX_KERNEL_API ZxgOffsetSurface : public ZxgDataSurface
{
public:
  ZxgOffsetSurface() = default;
  ZxgOffsetSurface(ZxgSurface* basisSurface, double distance) : m_basisSurface(basisSurface), m_distance(distance) {}

  int GetType() const override { return ZxTypeId_OffsetSurface; }
  bool IsKindOf(int typeId) const override { return typeId == ZxTypeId_OffsetSurface || ZxgPositionedSurface::IsKindOf(typeId); }
  ZxgSurface* Clone() const override { return new ZxgOffsetSurface(*this); }

  ZxgSurface* GetBasisSurface() const { return m_basisSurface.Get(); }
  double GetOffsetDistance() const { return m_distance; }

private:
  ZxPtr<ZxgSurface> m_basisSurface;
  double m_distance = 0.0;
};

// Blend surface of the radius kind (15039): a rolling-ball blend between two basis surfaces, with
// one radius per side and a spine curve. Its two defining values are the two radii, its defining
// curve the spine.
class ZX_KERNEL_API ZxgBlendRadius : public ZxgDataSurface
{
public:
  ZxgBlendRadius() = default;
  ZxgBlendRadius(ZxgSurface* basis0, ZxgSurface* basis1, double radius0, double radius1, ZxgCurve* spine)
    : m_basisSurfaces{basis0, basis1}, m_radii{radius0, radius1}, m_spine(spine)
  {
  }

  int GetType() const override { return ZxTypeId_BlendSurface1; }
  bool IsKindOf(int typeId) const override { return typeId == ZxTypeId_BlendSurface1 || ZxgPositionedSurface::IsKindOf(typeId); }
  ZxgSurface* Clone() const override { return new ZxgBlendRadius(*this); }

  // The basis surface of side 0 or 1, or null (also for another side).
  ZxgSurface* GetBasisSurface(int side) const { return side == 0 || side == 1 ? m_basisSurfaces[side].Get() : nullptr; }
  // The radius of side 0 or 1 (0 for another side).
  double GetRadius(int side) const { return side == 0 || side == 1 ? m_radii[side] : 0.0; }
  ZxgCurve* GetSpineCurve() const { return m_spine.Get(); }

private:
  ZxPtr<ZxgSurface> m_basisSurfaces[2];
  double m_radii[2] = {0.0, 0.0};
  ZxPtr<ZxgCurve> m_spine;
};

// Blend surface of the rail kind (15040): given by a center curve, a tangent curve and a rail curve.
class ZX_KERNEL_API ZxgBlendRail : public ZxgDataSurface
{
public:
  ZxgBlendRail() = default;
  ZxgBlendRail(ZxgCurve* center, ZxgCurve* tangent, ZxgCurve* rail) : m_center(center), m_tangent(tangent), m_rail(rail) {}

  int GetType() const override { return ZxTypeId_BlendSurface2; }
  bool IsKindOf(int typeId) const override { return typeId == ZxTypeId_BlendSurface2 || ZxgPositionedSurface::IsKindOf(typeId); }
  ZxgSurface* Clone() const override { return new ZxgBlendRail(*this); }

  ZxgCurve* GetCenterCurve() const { return m_center.Get(); }
  ZxgCurve* GetTangentCurve() const { return m_tangent.Get(); }
  ZxgCurve* GetRailCurve() const { return m_rail.Get(); }

private:
  ZxPtr<ZxgCurve> m_center, m_tangent, m_rail;
};

// Ruled surface (15042): the segments joining two curves.
class ZX_KERNEL_API ZxgRuledSurface : public ZxgDataSurface
{
public:
  ZxgRuledSurface() = default;
  ZxgRuledSurface(ZxgCurve* first, ZxgCurve* second) : m_first(first), m_second(second) {}

  int GetType() const override { return ZxTypeId_RuledSurface; }
  bool IsKindOf(int typeId) const override { return typeId == ZxTypeId_RuledSurface || ZxgPositionedSurface::IsKindOf(typeId); }
  ZxgSurface* Clone() const override { return new ZxgRuledSurface(*this); }

  // The first and the second curve (either may be null). Answers 0.
  int GetData(ZxgCurve*& first, ZxgCurve*& second) const;

private:
  ZxPtr<ZxgCurve> m_first, m_second;
};

// Cylindrical surface (15045): built on a basis surface.
class ZX_KERNEL_API ZxgCylindricalSurface : public ZxgDataSurface
{
public:
  ZxgCylindricalSurface() = default;
  explicit ZxgCylindricalSurface(ZxgSurface* basisSurface) : m_basisSurface(basisSurface) {}

  int GetType() const override { return ZxTypeId_CylindricalSurface; }
  bool IsKindOf(int typeId) const override
  {
    return typeId == ZxTypeId_CylindricalSurface || ZxgPositionedSurface::IsKindOf(typeId);
  }
  ZxgSurface* Clone() const override { return new ZxgCylindricalSurface(*this); }

  ZxgSurface* GetBasisSurface() const { return m_basisSurface.Get(); }

private:
  ZxPtr<ZxgSurface> m_basisSurface;
};

// Generic fillet surface (15047): a spine curve and the two curves the fillet runs along.
class ZX_KERNEL_API ZxgGenericFilletSpine : public ZxgDataSurface
{
public:
  ZxgGenericFilletSpine() = default;
  ZxgGenericFilletSpine(ZxgCurve* spine, ZxgCurve* first, ZxgCurve* second) : m_spine(spine), m_first(first), m_second(second) {}

  int GetType() const override { return ZxTypeId_GenericFilletSurface; }
  bool IsKindOf(int typeId) const override
  {
    return typeId == ZxTypeId_GenericFilletSurface || ZxgPositionedSurface::IsKindOf(typeId);
  }
  ZxgSurface* Clone() const override { return new ZxgGenericFilletSpine(*this); }

  ZxgCurve* GetSpineCurve() const { return m_spine.Get(); }
  ZxgCurve* GetFirstCurve() const { return m_first.Get(); }
  ZxgCurve* GetSecondCurve() const { return m_second.Get(); }

private:
  ZxPtr<ZxgCurve> m_spine, m_first, m_second;
};

// Transformed surface (15049): a basis surface placed by the surface's own transformation.
class ZX_KERNEL_API ZxgTransfoSurface : public ZxgDataSurface
{
public:
  ZxgTransfoSurface() = default;
  explicit ZxgTransfoSurface(ZxgSurface* basisSurface) : m_basisSurface(basisSurface) {}

  int GetType() const override { return ZxTypeId_TransformedSurface; }
  bool IsKindOf(int typeId) const override
  {
    return typeId == ZxTypeId_TransformedSurface || ZxgPositionedSurface::IsKindOf(typeId);
  }
  ZxgSurface* Clone() const override { return new ZxgTransfoSurface(*this); }

  ZxgSurface* GetBasisSurface() const { return m_basisSurface.Get(); }

private:
  ZxPtr<ZxgSurface> m_basisSurface;
};
