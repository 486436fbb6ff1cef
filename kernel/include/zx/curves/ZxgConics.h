#pragma once
#include <zx/curves/ZxgPositionedCurve.h>

// Conics: positioned curves in the X-Y plane of their placement.
//
// Parameter conventions (t is the caller's parameter, u the canonical one, u = factor * t + offset):
//  - circle (14304):   local point (r cos u, r sin u, 0); t runs over 360 per turn (factor pi / 180,
//                      offset 0, period 360); a new circle has the interval [0, 360];
//  - ellipse (14303):  local point (a cos u, b sin u, 0), a the first (X) radius, b the second; t as
//                      for the circle;
//  - parabola (14306): local point (u * u / (4 f), u, 0), f the focal distance; t = u (factor 1);
//                      a new parabola has the interval [-1, 1];
//  - hyperbola (14307): local point (a cosh u, b sinh u, 0); t = u; a new hyperbola has [-1, 1].
// The frame of Create is orthonormalised from the placement's X and Y axes (Z = X x Y), so the
// conic lies in the plane of X and Y whatever Z the placement held.
class ZX_KERNEL_API ZxgConic : public ZxgPositionedCurve
{
public:

  // The canonical angle (degrees) at the start and at the end of the interval.
  double GetStartAngle() const;
  double GetEndAngle() const;

  using ZxgCurve::Clone;

protected:
  int GetUsedAxisCount() const override { return 2; }
  // The frame orthonormalised from the placement and the two radii (both positive): 0, or -1
  // (unchanged) for a radius that is not positive or degenerate X and Y axes.
  int InitConic(const ZxgAxis2Placement& placement, double radiusX, double radiusY);
  // A new conic of kind T made by InitConic: 0, or -1 (out null).
  template <class T>
  static int CreateConic(const ZxgAxis2Placement& placement, double radiusX, double radiusY, T*& out)
  {
    out = nullptr;
    T* curve = new T();
    if (curve == nullptr)
      return -1;
    if (curve->InitConic(placement, radiusX, radiusY) != 0)
    {
      delete curve;
      return -1;
    }
    out = curve;
    return 0;
  }
  // The placement, the two radii and the scale factors.
  int GetConicData(ZxgAxis2Placement& placement, double& radiusX, double& radiusY, ZxgVector3d& scale) const;

  double m_radiusX = 1.0;
  double m_radiusY = 1.0;
};

// Circle and ellipse share the elliptic form (a cos u, b sin u, 0).
class ZX_KERNEL_API ZxgEllipticConic : public ZxgConic
{
public:
  int EvaluateLocal(double u, int order, ZxgVector3d out[]) const override;
  int ComputeBoundingBox(const ZxgInterval* interval, ZxgBoundingBox& box) const override;
  int SetInterval(const ZxgInterval& interval) override;
  void GetSamplingParameters(const ZxgInterval& interval, ZxTArray<double>& parameters) const override;
  int ToBSpline(const ZxgInterval& interval, const ZxgApproxParameters& options, double* tolerance,
                ZxgCurve*& out) const override;
  using ZxgCurve::ToBSpline;
};

class ZX_KERNEL_API ZxgCircle : public ZxgEllipticConic
{
public:
  ZxgCircle();
  // A circle of radius in the plane of the placement's X and Y axes, centred at its location,
  // over [0, 360]: 0, or -1 (out null) for a radius that is not positive or a degenerate frame.
  static int Create(const ZxgAxis2Placement& placement, double radius, ZxgCircle*& out);
  static int Create(const ZxgAxis2Placement& placement, double radius, ZxPtr<ZxgCircle>& out);

  int GetType() const override { return ZxTypeId_Circle; }
  bool IsKindOf(int typeId) const override { return typeId == ZxTypeId_Circle || ZxgConic::IsKindOf(typeId); }

  // Placement, radius and the three scale factors of the frame.
  int GetData(ZxgAxis2Placement& placement, double& radius, ZxgVector3d& scale) const;
  double GetRadius() const { return m_radiusX; }

  int Clone(ZxgCurve*& out) const override;
  int Project(const ZxgInterval& interval, const double point[3], bool nearestOnly, const double* maxDistance,
              double tolerance, bool withinTolerance, ZxTStructArray<ZxgCurvePointAnswer>& answers,
              const void* reserved = nullptr) const override;
};

class ZX_KERNEL_API ZxgEllipse : public ZxgEllipticConic
{
public:
  ZxgEllipse();
  // radiusX along the placement's X axis, radiusY along its Y axis; both positive.
  static int Create(const ZxgAxis2Placement& placement, double radiusX, double radiusY, ZxgEllipse*& out);

  int GetType() const override { return ZxTypeId_Ellipse; }
  bool IsKindOf(int typeId) const override { return typeId == ZxTypeId_Ellipse || ZxgConic::IsKindOf(typeId); }

  int GetData(ZxgAxis2Placement& placement, double& radiusX, double& radiusY, ZxgVector3d& scale) const;
  int Clone(ZxgCurve*& out) const override;
};

class ZX_KERNEL_API ZxgParabola : public ZxgConic
{
public:
  ZxgParabola();
  static int Create(const ZxgAxis2Placement& placement, double focal, ZxgParabola*& out);

  int GetType() const override { return ZxTypeId_Parabola; }
  bool IsKindOf(int typeId) const override { return typeId == ZxTypeId_Parabola || ZxgConic::IsKindOf(typeId); }

  int GetData(ZxgAxis2Placement& placement, double& focal, ZxgVector3d& scale) const;
  int EvaluateLocal(double u, int order, ZxgVector3d out[]) const override;
  int Clone(ZxgCurve*& out) const override;
  int ToBSpline(const ZxgInterval& interval, const ZxgApproxParameters& options, double* tolerance,
                ZxgCurve*& out) const override;
  using ZxgCurve::ToBSpline;

private:
  double m_focal = 1.0;
};

class ZX_KERNEL_API ZxgHyperbola : public ZxgConic
{
public:
  ZxgHyperbola();
  static int Create(const ZxgAxis2Placement& placement, double radiusX, double radiusY, ZxgHyperbola*& out);

  int GetType() const override { return ZxTypeId_Hyperbola; }
  bool IsKindOf(int typeId) const override { return typeId == ZxTypeId_Hyperbola || ZxgConic::IsKindOf(typeId); }

  int GetData(ZxgAxis2Placement& placement, double& radiusX, double& radiusY, ZxgVector3d& scale) const;
  int EvaluateLocal(double u, int order, ZxgVector3d out[]) const override;
  int Clone(ZxgCurve*& out) const override;
  int ToBSpline(const ZxgInterval& interval, const ZxgApproxParameters& options, double* tolerance,
                ZxgCurve*& out) const override;
  using ZxgCurve::ToBSpline;
};
