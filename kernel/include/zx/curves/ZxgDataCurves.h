#pragma once
#include <zx/curves/ZxgPositionedCurve.h>

// Curves kept as data: the intersection curve of two surfaces (type 14308) and the boundary of a
// blend (type 14310). Both are positioned curves whose point records and basis surfaces are
// given in the local frame (GetTransfo places them). They evaluate only through an attached
// approximation (any curve, in the local frame, whose parameter is theirs, factor 1); without one
// every evaluation answers -1. The basis surfaces are held by counted handles of the object root
// (the callers know them as surfaces).

// One point record of an intersection curve: the 3D point and its parameters on both surfaces.
struct ZxgIntersectionPoint
{
  ZxgVector3d point;
  double u1 = 0.0, v1 = 0.0;
  double u2 = 0.0, v2 = 0.0;
};

class ZX_KERNEL_API ZxgDataCurve : public ZxgPositionedCurve
{
public:
  // The approximation the curve evaluates through (null removes it); the interval becomes its.
  void SetApproximation(ZxgCurve* approximation);
  ZxgCurve* GetApproximation() const { return m_approximation.Get(); }

  int EvaluateLocal(double u, int order, ZxgVector3d out[]) const override;
  using ZxgCurve::Clone;
  void GetSamplingParameters(const ZxgInterval& interval, ZxTArray<double>& parameters) const override;

protected:
  ZxPtr<ZxgCurve> m_approximation;
};

class ZX_KERNEL_API ZxgIntersectionCurve : public ZxgDataCurve
{
public:
  ZxgIntersectionCurve() = default;
  // A new curve with the point records and the two basis surfaces (either may be null).
  static int Create(const ZxTStructArray<ZxgIntersectionPoint>& points, ZxgCountedObjectWithType* surface1,
                    ZxgCountedObjectWithType* surface2, ZxgIntersectionCurve*& out);

  int GetType() const override { return ZxTypeId_IntersectionCurve; }
  bool IsKindOf(int typeId) const override
  {
    return typeId == ZxTypeId_IntersectionCurve || ZxgPositionedCurve::IsKindOf(typeId);
  }

  const ZxTStructArray<ZxgIntersectionPoint>& GetPointRecords() const { return m_points; }
  int GetPointCount() const { return int(m_points.GetCount()); }
  // Basis surface 0 or 1, or null.
  ZxgCountedObjectWithType* GetBasisSurface(int index) const;

  int Clone(ZxgCurve*& out) const override;

private:
  ZxTStructArray<ZxgIntersectionPoint> m_points;
  ZxPtr<ZxgCountedObjectWithType> m_surfaces[2];
};

class ZX_KERNEL_API ZxgBlendBoundary : public ZxgDataCurve
{
public:
  ZxgBlendBoundary() = default;
  // A new boundary with its points and its basis blend surface (may be null).
  static int Create(const ZxTStructArray<ZxgVector3d>& points, ZxgCountedObjectWithType* blendSurface,
                    ZxgBlendBoundary*& out);

  int GetType() const override { return ZxTypeId_BoundedBoundary; }
  bool IsKindOf(int typeId) const override
  {
    return typeId == ZxTypeId_BoundedBoundary || ZxgPositionedCurve::IsKindOf(typeId);
  }

  const ZxTStructArray<ZxgVector3d>& GetPoints() const { return m_points; }
  ZxgCountedObjectWithType* GetBasisSurface() const { return m_surface.Get(); }

  int Clone(ZxgCurve*& out) const override;

private:
  ZxTStructArray<ZxgVector3d> m_points;
  ZxPtr<ZxgCountedObjectWithType> m_surface;
};
