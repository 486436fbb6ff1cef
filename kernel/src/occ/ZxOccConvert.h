#pragma once
// Conversions between our geometry and the modelling kernel's: the one place that maps
// parametrizations. Angle parameters run over 360 per turn in our classes and over 2 pi in the
// modelling kernel; every other parameter maps unchanged.
#include <Geom_Surface.hxx>
#include <gp_Ax3.hxx>
#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>

#include <zx/base/ZxExport.h>
#include <zx/geom/ZxMatrix.h>
#include <zx/geom/ZxgAxis2Placement.h>
#include <zx/geom/ZxgVector3d.h>
#include <zx/surfaces/ZxgSurface.h>

namespace zx::occ
{
inline constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;

inline gp_Pnt ToPnt(const ZxgVector3d& p) { return gp_Pnt(p.x, p.y, p.z); }
inline gp_Vec ToVec(const ZxgVector3d& p) { return gp_Vec(p.x, p.y, p.z); }
inline ZxgVector3d FromXYZ(const gp_XYZ& p) { return ZxgVector3d(p.X(), p.Y(), p.Z()); }
inline ZxgVector3d FromPnt(const gp_Pnt& p) { return FromXYZ(p.XYZ()); }

// Our placement as a frame of the modelling kernel (indirect when its Y axis is -(Z x X)). Throws
// Standard_Failure for degenerate axes.
ZX_KERNEL_API gp_Ax3 ToAx3(const ZxgAxis2Placement& placement);
ZX_KERNEL_API ZxgAxis2Placement FromAx3(const gp_Ax3& frame);

// A row-vector matrix (translation in m12..m14) as a transformation of the modelling kernel.
// Answers false when the matrix is not a similarity (rotation or mirror, uniform scale and
// translation) within 1e-9.
ZX_KERNEL_API bool ToTrsf(const ZxMatrix& matrix, gp_Trsf& trsf);
ZX_KERNEL_API ZxMatrix FromTrsf(const gp_Trsf& trsf);

// Our surface as a surface of the modelling kernel; a null handle for a kind or a scaling it
// cannot take (positioned surfaces convert with unit scale factors only).
ZX_KERNEL_API Handle(Geom_Surface) ToGeomSurface(const ZxgSurface& surface);
// A new surface of ours (reference count 0; the caller takes it) for a surface of the modelling
// kernel: planes, cylinders, cones, spheres and tori exactly, B-spline surfaces with their data,
// trimmed surfaces as their basis, every other kind through its B-spline form. Null when the
// conversion fails.
ZX_KERNEL_API ZxgSurface* FromGeomSurface(const Handle(Geom_Surface)& surface);

// Parameters of our surface kind (by type id) to the modelling kernel's and back.
ZX_KERNEL_API void ToGeomParameters(int surfaceType, double u, double v, double& U, double& V);
ZX_KERNEL_API void FromGeomParameters(int surfaceType, double U, double V, double& u, double& v);
} // namespace zx::occ

#include <Geom_BSplineCurve.hxx>
#include <Geom_Curve.hxx>

class ZxgCurve;
class ZxgBSplineCurve;

namespace zx::occ
{
// The curve of the modelling kernel over [first, last] as a new B-spline curve of ours (exact for
// the curves the modelling kernel converts exactly: conics rationally, B-splines as they are);
// null when the conversion fails.
ZX_KERNEL_API ZxgBSplineCurve* ToZxgBSplineCurve(const Handle(Geom_Curve)& curve, double first, double last);
// The same curve as the closest kind of ours: lines, circles and ellipses exactly (circle and
// ellipse parameters in degrees), every other kind as a B-spline. The interval is [first, last]
// mapped to our parameters.
ZX_KERNEL_API ZxgCurve* FromGeomCurve(const Handle(Geom_Curve)& curve, double first, double last);
// Our curve, trimmed to its interval, as a curve of the modelling kernel (lines, circles,
// ellipses, B-splines); a null handle for other kinds. first and last receive the mapped interval.
ZX_KERNEL_API Handle(Geom_Curve) ToGeomCurve(const ZxgCurve& curve, double& first, double& last);
} // namespace zx::occ
