#pragma once
#include <zx/base/ZxExport.h>
#include <zx/geom/ZxMatrix.h>
#include <zx/geom/ZxgAxis2Placement.h>
#include <zx/geom/ZxgVector3d.h>
#include <zx/model/ZxStep.h>

// A placement transformation of a model item, answering its 4 x 4 row-vector matrix.
class ZX_KERNEL_API ZxTransformation3d : public ZxStep
{
public:
  int GetType() const override { return ZxTypeId_Transformation3d; }
  bool IsKindOf(int typeId) const override
  {
    return typeId == ZxTypeId_Transformation3d || ZxStep::IsKindOf(typeId);
  }

  // True when the transformation is the identity within the three tolerances: the translation
  // within linearTolerance, each axis direction within angularTolerance (per component) and each
  // scale factor within scaleTolerance of 1. A null tolerance counts as 0.
  virtual bool IsIdentity(const double* linearTolerance, const double* angularTolerance,
                          const double* scaleTolerance) const = 0;
  // Fills matrix (row vectors, translation in m12, m13, m14); element 15 is 1.
  virtual void GetMatrix(ZxMatrix& matrix) const = 0;
  // Transforms p in place: asPoint 1 applies the translation, 0 only the linear part. Answers 0.
  virtual int TransformPoint(double p[3], int asPoint) const;
  // The largest factor by which the transformation scales a length.
  virtual double GetScale() const = 0;
  // True when faces placed by this transformation need their face-map options adjusted (a
  // mirroring transformation). 
  virtual bool NeedsFaceMapOptions() const;
};

// The Cartesian transformation (type 1000061): a placement (origin and the three axis directions
// Z, Y, X), three per-axis scale factors and a uniform scale. A point (x, y, z) maps to
//   origin + s * (x * sx * X + y * sy * Y + z * sz * Z).
// The default is the identity.
class ZX_KERNEL_API ZxCartesianTransformation3d : public ZxTransformation3d
{
public:
  ZxCartesianTransformation3d() = default;
  ZxCartesianTransformation3d(const ZxCartesianTransformation3d& source) = default;
  explicit ZxCartesianTransformation3d(const ZxgAxis2Placement& placement, double uniformScale = 1.0);
  ZxCartesianTransformation3d& operator=(const ZxCartesianTransformation3d& source) = default;
  ~ZxCartesianTransformation3d() override;

  // A rotation of angle radians about the axis through the origin, then a translation; axis must
  // not be null.
  static ZxCartesianTransformation3d* CreateRotation(const ZxgVector3d& axis, double angle,
                                                     const ZxgVector3d& translation);

  int GetType() const override { return ZxTypeId_CartesianTransformation; }
  bool IsKindOf(int typeId) const override
  {
    return typeId == ZxTypeId_CartesianTransformation || ZxTransformation3d::IsKindOf(typeId);
  }

  bool IsIdentity(const double* linearTolerance, const double* angularTolerance,
                  const double* scaleTolerance) const override;
  void GetMatrix(ZxMatrix& matrix) const override;
  int TransformPoint(double p[3], int asPoint) const override;
  double GetScale() const override;
  bool NeedsFaceMapOptions() const override;

  // A transformation with the matrix's rows as its axes and origin and factors 1; any affine
  // row-vector matrix (element 3, 7, 11 ignored) is represented exactly.
  static ZxCartesianTransformation3d* CreateFromMatrix(const ZxMatrix& matrix);

  const ZxgAxis2Placement& GetPlacement() const { return m_placement; }
  void SetPlacement(const ZxgAxis2Placement& placement) { m_placement = placement; }
  void SetTranslation(const ZxgVector3d& origin) { m_placement.location = origin; }
  // The three per-axis factors.
  void GetScale(double factors[3]) const;
  double GetUniformScale() const { return m_uniformScale; }
  bool IsScaled() const;
  // A uniform scale f, the axis factors 1.
  void SetScale(double f);
  void SetScale(double sx, double sy, double sz, double s);

  // p transformed in place (asPoint: with the translation). Answers 0.
  int Transform(ZxgVector3d& p, bool asPoint) const;
  // The inverse of Transform: 0, or -1 (p unchanged) when the transformation is singular.
  int InverseTransform(ZxgVector3d& p, bool asPoint) const;

private:
  ZxgAxis2Placement m_placement;
  double m_axisScale[3] = {1.0, 1.0, 1.0};
  double m_uniformScale = 1.0;
};
