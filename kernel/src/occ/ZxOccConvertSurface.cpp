/*
 * Converts surfaces, their frames, their (u, v) parameters and transformation matrices between the
 * library and the modelling kernel. Planes, cylinders, cones, spheres and tori travel as a frame
 * plus dimensions, B-splines as pole nets with knots, and FromGeomSurface approximates or rewrites
 * other kinds as B-splines through GeomConvert. Points on a converted surface match only after
 * their parameters pass through ToGeomParameters or FromGeomParameters. The two surface
 * conversions are guarded and answer null on failure.
 */
#include "ZxOccConvert.h"

#include <cmath>

#include <GeomConvert.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <gp_Dir.hxx>

#include <zx/surfaces/ZxgBSplineSurface.h>
#include <zx/surfaces/ZxgElementarySurfaces.h>

#include "ZxOccGuard.h"

namespace zx::occ
{
namespace
{
// gp_Dir normalises its input and throws for a zero vector, so ToAx3, which has no guard of its
// own, can throw too.
gp_Dir ToDir(const ZxgVector3d& d) { return gp_Dir(d.x, d.y, d.z); }

bool HasUnitScales(const ZxgPositionedSurface& s)
{
  double scales[3];
  s.GetScales(scales);
  // Compared exactly: even 1.0000001 counts as scaled, and ToGeomSurface then refuses the surface.
  return scales[0] == 1.0 && scales[1] == 1.0 && scales[2] == 1.0;
}

bool IsAngleU(int type)
{
  return type == ZxTypeId_CylinderSurface || type == ZxTypeId_ConeSurface || type == ZxTypeId_SphereSurface ||
         type == ZxTypeId_TorusSurface;
}
bool IsAngleV(int type) { return type == ZxTypeId_SphereSurface || type == ZxTypeId_TorusSurface; }
} // namespace

gp_Ax3 ToAx3(const ZxgAxis2Placement& placement)
{
  gp_Ax3 frame(ToPnt(placement.location), ToDir(placement.zAxis), ToDir(placement.xAxis));
  const gp_Dir y = ToDir(placement.yAxis);
  // The constructor above builds a right-handed frame. For z = (0, 0, 1), x = (1, 0, 0) and y =
  // (0, -1, 0) it gives y = (0, 1, 0); the dot product is -1, and reversing y restores the
  // mirrored frame.
  if (y.Dot(frame.YDirection()) < 0.0)
    frame.YReverse();
  return frame;
}

ZxgAxis2Placement FromAx3(const gp_Ax3& frame)
{
  ZxgAxis2Placement p;
  p.location = FromPnt(frame.Location());
  p.zAxis = FromXYZ(frame.Direction().XYZ());
  p.xAxis = FromXYZ(frame.XDirection().XYZ());
  // y is copied and not rederived from z and x, so a left-handed frame keeps its handedness.
  p.yAxis = FromXYZ(frame.YDirection().XYZ());
  return p;
}

// Accepts a rotation or mirroring with one uniform scale and a translation; trsf is left untouched
// when the answer is false.
bool ToTrsf(const ZxMatrix& matrix, gp_Trsf& trsf)
{
  const double* m = matrix.m;
  // Row vectors: the image of the unit x axis is row 0 (m0, m1, m2), and so on.
  const gp_XYZ c0(m[0], m[1], m[2]), c1(m[4], m[5], m[6]), c2(m[8], m[9], m[10]);
  const double s = c0.Modulus();
  // The negated test also catches NaN. The last column must be 0, 0, 0, 1, as gp_Trsf cannot hold
  // a projective part.
  if (!(s > 1e-12) || std::fabs(m[3]) > 1e-12 || std::fabs(m[7]) > 1e-12 || std::fabs(m[11]) > 1e-12 ||
      std::fabs(m[15] - 1.0) > 1e-12)
    return false;
  // Lengths grow with s and dot products with its square, hence tol and tol * s below: 1e-6 and
  // 1e-3 for s = 1000. Rows of length 2, 3 and 2 fail, as their difference of 1 far exceeds 2e-9.
  const double tol = 1e-9 * s;
  if (std::fabs(c1.Modulus() - s) > tol || std::fabs(c2.Modulus() - s) > tol || std::fabs(c0.Dot(c1)) > tol * s ||
      std::fabs(c0.Dot(c2)) > tol * s || std::fabs(c1.Dot(c2)) > tol * s)
    return false;
  // gp_Trsf maps column vectors: its matrix is the transpose of ours.
  trsf.SetValues(m[0], m[4], m[8], m[12], m[1], m[5], m[9], m[13], m[2], m[6], m[10], m[14]);
  return true;
}

ZxMatrix FromTrsf(const gp_Trsf& trsf)
{
  ZxMatrix out;
  for (int r = 1; r <= 3; ++r)
  {
    // Rows and columns swap: Value(1, 2) lands in m[4], and the translation in m[12] to m[14]. The
    // last column is not written and keeps what ZxMatrix's constructor gave it.
    for (int c = 1; c <= 3; ++c)
      out.m[(c - 1) * 4 + (r - 1)] = trsf.Value(r, c);
    out.m[12 + (r - 1)] = trsf.Value(r, 4);
  }
  return out;
}

// Sphere parameters (90, 45) become (pi/2, pi/4), but (90, 5) on a cylinder becomes (pi/2, 5),
// since its v is a length. type must be that of the surface the parameters belong to.
void ToGeomParameters(int type, double u, double v, double& U, double& V)
{
  U = IsAngleU(type) ? u * kRadiansPerDegree : u;
  V = IsAngleV(type) ? v * kRadiansPerDegree : v;
}

void FromGeomParameters(int type, double U, double V, double& u, double& v)
{
  u = IsAngleU(type) ? U / kRadiansPerDegree : U;
  v = IsAngleV(type) ? V / kRadiansPerDegree : V;
}

Handle(Geom_Surface) ToGeomSurface(const ZxgSurface& surface)
{
  Handle(Geom_Surface) out;
  ZxOccGuarded([&]() -> int {
    if (surface.IsKindOf(ZxTypeId_PositionedSurface))
    {
      const auto& positioned = static_cast<const ZxgPositionedSurface&>(surface);
      // ToGeomParameters converts by surface type alone, so a surface with a parametrisation of
      // its own could not be matched point for point.
      if (!HasUnitScales(positioned) || !positioned.HasDefaultParametrizations())
        return -1;
      const gp_Ax3 frame = ToAx3(positioned.GetPlacement());
      switch (surface.GetType())
      {
      case ZxTypeId_Plane:
        out = new Geom_Plane(frame);
        return 0;
      case ZxTypeId_CylinderSurface:
        out = new Geom_CylindricalSurface(frame, static_cast<const ZxgCylinder&>(surface).GetRadius());
        return 0;
      case ZxTypeId_ConeSurface:
      {
        const auto& cone = static_cast<const ZxgCone&>(surface);
        // The angle comes before the radius here, the reverse of the ZxgCone constructor used in
        // FromGeomSurface. It passes unconverted both ways, unlike the angular u and v.
        out = new Geom_ConicalSurface(frame, cone.GetSemiAngle(), cone.GetRadius());
        return 0;
      }
      case ZxTypeId_SphereSurface:
        out = new Geom_SphericalSurface(frame, static_cast<const ZxgSphere&>(surface).GetRadius());
        return 0;
      case ZxTypeId_TorusSurface:
      {
        const auto& torus = static_cast<const ZxgTorus&>(surface);
        out = new Geom_ToroidalSurface(frame, torus.GetMajorRadius(), torus.GetMinorRadius());
        return 0;
      }
      default:
        return -1;
      }
    }
    if (surface.IsKindOf(ZxTypeId_BSplineSurface))
    {
      const auto& bs = static_cast<const ZxgBSplineSurface&>(surface);
      ZxTStructArray<ZxgVector3d> points;
      ZxTArray<double> weights, uKnots, vKnots;
      ZxTArray<int> uMult, vMult;
      int ud = 0, vd = 0;
      if (bs.GetData(points, weights, uKnots, vKnots, uMult, vMult, ud, vd) != 0)
        return -1;
      const int nu = bs.NbPoles(1), nv = bs.NbPoles(0);
      TColgp_Array2OfPnt poles(1, nu, 1, nv);
      TColStd_Array2OfReal w(1, nu, 1, nv);
      for (int i = 0; i < nu; ++i)
      {
        for (int j = 0; j < nv; ++j)
        {
          // The net is stored with v running fastest: with nu = 3 and nv = 4, i = 2 and j = 1 read
          // points[9] and fill pole (3, 2). FromBSpline writes the same order.
          poles.SetValue(i + 1, j + 1, ToPnt(points[i * nv + j]));
          w.SetValue(i + 1, j + 1, weights.GetCount() != 0 ? weights[i * nv + j] : 1.0);
        }
      }
      TColStd_Array1OfReal uk(1, int(uKnots.GetCount())), vk(1, int(vKnots.GetCount()));
      TColStd_Array1OfInteger um(1, int(uMult.GetCount())), vm(1, int(vMult.GetCount()));
      for (int i = 0; i < int(uKnots.GetCount()); ++i)
      {
        uk.SetValue(i + 1, uKnots[i]);
        um.SetValue(i + 1, uMult[i]);
      }
      for (int i = 0; i < int(vKnots.GetCount()); ++i)
      {
        vk.SetValue(i + 1, vKnots[i]);
        vm.SetValue(i + 1, vMult[i]);
      }
      if (weights.GetCount() != 0)
        out = new Geom_BSplineSurface(poles, w, uk, vk, um, vm, ud, vd);
      else
        out = new Geom_BSplineSurface(poles, uk, vk, um, vm, ud, vd);
      return 0;
    }
    return -1;
  });
  return out;
}

namespace
{
ZxgSurface* FromBSpline(const Handle(Geom_BSplineSurface)& source)
{
  Handle(Geom_BSplineSurface) s = source;
  if (s->IsUPeriodic() || s->IsVPeriodic())
  {
    // The calls below change the surface in place, so a shared source is copied first. They do
    // nothing in a direction that is not periodic.
    s = Handle(Geom_BSplineSurface)::DownCast(source->Copy());
    s->SetUNotPeriodic();
    s->SetVNotPeriodic();
  }
  const int nu = s->NbUPoles(), nv = s->NbVPoles();
  ZxTStructArray<ZxgVector3d> points;
  ZxTArray<double> weights, uk, vk;
  ZxTArray<int> um, vm;
  // Being rational in one direction is enough for every pole to need its weight.
  const bool rational = s->IsURational() || s->IsVRational();
  for (int i = 1; i <= nu; ++i)
  {
    for (int j = 1; j <= nv; ++j)
    {
      points.Add(FromPnt(s->Pole(i, j)));
      if (rational)
        weights.Add(s->Weight(i, j));
    }
  }
  for (int i = 1; i <= s->NbUKnots(); ++i)
  {
    uk.Add(s->UKnot(i));
    um.Add(s->UMultiplicity(i));
  }
  for (int i = 1; i <= s->NbVKnots(); ++i)
  {
    vk.Add(s->VKnot(i));
    vm.Add(s->VMultiplicity(i));
  }
  auto* out = new ZxgBSplineSurface();
  if (out == nullptr)
    return nullptr;
  if (out->SetData(s->UDegree(), s->VDegree(), nu, nv, points.GetData(), rational ? weights.GetData() : nullptr,
                   int(uk.GetCount()), uk.GetData(), um.GetData(), int(vk.GetCount()), vk.GetData(),
                   vm.GetData()) != 0)
  {
    delete out;
    return nullptr;
  }
  return out;
}
} // namespace

ZxgSurface* FromGeomSurface(const Handle(Geom_Surface)& surface)
{
  ZxgSurface* out = nullptr;
  ZxOccGuarded([&]() -> int {
    if (surface.IsNull())
      return -1;
    // A trimmed surface of an exact kind is its basis; a trimmed surface of any other kind keeps
    // its bounds for the B-spline form.
    Handle(Geom_Surface) s = surface;
    Handle(Geom_Surface) bounded = surface;
    // B-splines count as an exact kind too: the whole basis is converted, and a caller that needs
    // the bounds must take them from surface.
    while (auto trimmed = Handle(Geom_RectangularTrimmedSurface)::DownCast(s))
      s = trimmed->BasisSurface();
    if (auto plane = Handle(Geom_Plane)::DownCast(s))
      out = new ZxgPlane(FromAx3(plane->Position()));
    else if (auto cylinder = Handle(Geom_CylindricalSurface)::DownCast(s))
      out = new ZxgCylinder(FromAx3(cylinder->Position()), cylinder->Radius());
    else if (auto cone = Handle(Geom_ConicalSurface)::DownCast(s))
      out = new ZxgCone(FromAx3(cone->Position()), cone->RefRadius(), cone->SemiAngle());
    else if (auto sphere = Handle(Geom_SphericalSurface)::DownCast(s))
      out = new ZxgSphere(FromAx3(sphere->Position()), sphere->Radius());
    else if (auto torus = Handle(Geom_ToroidalSurface)::DownCast(s))
      out = new ZxgTorus(FromAx3(torus->Position()), torus->MajorRadius(), torus->MinorRadius());
    else if (auto bspline = Handle(Geom_BSplineSurface)::DownCast(s))
      out = FromBSpline(bspline);
    else
      out = FromBSpline(GeomConvert::SurfaceToBSplineSurface(bounded));
    return out != nullptr ? 0 : -1;
  });
  return out;
}
} // namespace zx::occ
