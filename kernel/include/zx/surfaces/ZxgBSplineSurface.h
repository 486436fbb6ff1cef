#pragma once
#include <cstdint>

#include <zx/containers/ZxTArray.h>
#include <zx/containers/ZxTStructArray.h>
#include <zx/surfaces/ZxgSurface.h>

// Tensor-product B-spline surface (15002), rational when weights are given. Control points are
// stored U-major: point (i, j), i over the U direction and j over V, is element i * nv + j. Knots
// are given as distinct values with multiplicities; the flat knot vector of a direction holds
// (number of control points + degree + 1) values. The domain is [knot(degree), knot(n)] in each
// direction, n the control point count. No direction is periodic.
class ZX_KERNEL_API ZxgBSplineSurface : public ZxgSurface
{
public:
  ZxgBSplineSurface() = default;
  ZxgBSplineSurface(const ZxgBSplineSurface& source) = default;
  ZxgBSplineSurface& operator=(const ZxgBSplineSurface& source) = default;
  ~ZxgBSplineSurface() override = default;

  int GetType() const override { return ZxTypeId_BSplineSurface; }
  bool IsKindOf(int typeId) const override { return typeId == ZxTypeId_BSplineSurface || ZxgSurface::IsKindOf(typeId); }

  // Replaces the definition. weights may be null (not rational) or hold nu * nv positive values.
  // Answers 0, or -1 (unchanged) when the counts do not agree, a degree is below 1, the knots do
  // not increase, a multiplicity is out of 1 .. degree + 1 or a weight is not positive.
  int SetData(int uDegree, int vDegree, int nu, int nv, const ZxgVector3d* points, const double* weights,
              int uKnotCount, const double* uKnots, const int* uMultiplicities, int vKnotCount,
              const double* vKnots, const int* vMultiplicities);

  // The definition: control points (U-major), weights (empty when not rational), U and V knots,
  // U and V multiplicities, U and V degrees. Answers 0, or -1 when the surface holds no data.
  int GetData(ZxTStructArray<ZxgVector3d>& points, ZxTArray<double>& weights, ZxTArray<double>& uKnots,
              ZxTArray<double>& vKnots, ZxTArray<int>& uMultiplicities, ZxTArray<int>& vMultiplicities,
              int& uDegree, int& vDegree) const;
  // Control point count in the U direction (direction 1) or the V direction (direction 0).
  int NbPoles(int direction) const { return direction == 1 ? m_nu : m_nv; }
  bool IsRational() const { return m_weights.GetCount() != 0; }
  // True when the surface holds a valid definition (it is then written as a B-spline).
  bool IsExactBSpline() const { return m_nu > 0 && m_nv > 0; }
  // 1 when the control net closes on itself in the U direction (direction 1: the first and the last
  // row of poles coincide) or the V direction (direction 0); 0 when it does not; -1 for a surface
  // without data or another direction.
  int TestDirection(int direction) const;

  ZxgDomain GetDomain() const override;
  // The box of the control points (the surface lies in their convex hull), for any domain within
  // the surface's own. Answers 0, or -1 when the surface holds no data.
  int ComputeBox(const ZxgDomain& domain, ZxgBoundingBox& box) const override;
  ZxgSurface* Clone() const override;
  // Moves every control point by the map of ZxgSurface::Transform (the weights, knots and
  // degrees are kept). Answers 0, or -1 (unchanged) when a moved point is not finite.
  int Transform(const ZxgAxis2Placement& placement, const double scales[3]) override;
  using ZxgSurface::Transform;

protected:
  void Compute(double u, double v, ZxgVector3d& p, ZxgVector3d& du, ZxgVector3d& dv) const override;

private:
  int m_uDegree = 0;
  int m_vDegree = 0;
  int m_nu = 0;
  int m_nv = 0;
  ZxTStructArray<ZxgVector3d> m_points;
  ZxTArray<double> m_weights;
  ZxTArray<double> m_uKnots;  // distinct values
  ZxTArray<double> m_vKnots;
  ZxTArray<int> m_uMultiplicities;
  ZxTArray<int> m_vMultiplicities;
  ZxTArray<double> m_uFlat;  // flat knot vectors
  ZxTArray<double> m_vFlat;
};
