/*
 * Checks the conversions between this library's surfaces, curves and matrices and those of Open
 * CASCADE, in both directions. Each check converts an object, evaluates both forms at matching
 * parameters and compares the points, then converts back and compares again. Angles are in degrees
 * on this side and in radians on the kernel's, so parameters are mapped before they are compared.
 * Input that has no counterpart must give a null result and no exception.
 */
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include <Geom_BSplineSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <gp_Trsf.hxx>

#include <zx/surfaces/ZxgBSplineSurface.h>
#include <zx/surfaces/ZxgElementarySurfaces.h>

#include "ZxOccConvert.h"

using namespace zx::occ;

namespace
{
// The three axes are orthonormal, and y is the cross product of z and x. With direct set to false
// y is negated, which gives a left-handed frame. No axis is parallel to a coordinate axis, so
// swapped or dropped components show up in the points.
ZxgAxis2Placement TiltedFrame(bool direct = true)
{
  ZxgAxis2Placement p;
  const double s3 = 1.0 / std::sqrt(3.0), s2 = 1.0 / std::sqrt(2.0), s6 = 1.0 / std::sqrt(6.0);
  p.location = {1.0, -2.0, 0.5};
  p.zAxis = {s3, s3, s3};
  p.xAxis = {s2, -s2, 0.0};
  p.yAxis = {s6, s6, -2.0 * s6};
  if (!direct)
    p.yAxis = {-s6, -s6, 2.0 * s6};
  return p;
}

// Our evaluation and the modelling kernel's agree at mapped parameters, and the round trip gives
// back a surface of the same kind with the same points.
void CheckAgainstGeom(const ZxgSurface& ours, double u0, double u1, double v0, double v1)
{
  Handle(Geom_Surface) geom = ToGeomSurface(ours);
  ASSERT_FALSE(geom.IsNull()) << ours.GetType();
  // The conversion hands over a plain pointer that the caller owns, so it goes straight into a
  // unique_ptr.
  std::unique_ptr<ZxgSurface> back(FromGeomSurface(geom));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetType(), ours.GetType());
  // Seven steps each way include both ends of the range, so a full turn is tested at 0 and at 360
  // degrees.
  for (int i = 0; i <= 6; ++i)
  {
    for (int j = 0; j <= 6; ++j)
    {
      const double uv[2] = {u0 + (u1 - u0) * i / 6.0, v0 + (v1 - v0) * j / 6.0};
      double U, V;
      ToGeomParameters(ours.GetType(), uv[0], uv[1], U, V);
      double u, v;
      FromGeomParameters(ours.GetType(), U, V, u, v);
      EXPECT_NEAR(u, uv[0], 1e-12);
      EXPECT_NEAR(v, uv[1], 1e-12);
      gp_Pnt P;
      gp_Vec DU, DV;
      geom->D1(U, V, P, DU, DV);
      ZxgVector3d r[3];
      ASSERT_EQ(ours.Evaluate(uv, 1, 0.0, false, r, false, false), 0);
      EXPECT_NEAR(r[0].x, P.X(), 1e-12);
      EXPECT_NEAR(r[0].y, P.Y(), 1e-12);
      EXPECT_NEAR(r[0].z, P.Z(), 1e-12);
      // Derivatives differ by the parameter scale only.
      double su, sv;
      // Mapping the pair (1, 1) yields the scale factors themselves, because the mapping has no
      // offset. For an angle su is pi / 180, and by the chain rule our derivative per degree is
      // the kernel's per radian times that factor.
      ToGeomParameters(ours.GetType(), 1.0, 1.0, su, sv);
      EXPECT_NEAR(r[1].x, DU.X() * su, 1e-11);
      EXPECT_NEAR(r[2].z, DV.Z() * sv, 1e-11);
      ZxgVector3d q;
      // The returned surface is evaluated at the original uv, so it has to keep the
      // parametrization as well as the shape.
      ASSERT_EQ(back->EvaluatePoint(uv, q), 0);
      EXPECT_NEAR(q.x, r[0].x, 1e-12);
      EXPECT_NEAR(q.y, r[0].y, 1e-12);
      EXPECT_NEAR(q.z, r[0].z, 1e-12);
      // Normals agree in sense, so the orientation of faces carries over.
      ZxgVector3d n;
      gp_Vec N = DU.Crossed(DV);
      // Where the derivatives are parallel or vanish there is no normal to compare. Elsewhere the
      // dot product of the unit normals must be 1; a flipped surface would give -1.
      if (N.Magnitude() > 1e-9 && ours.GetNormal(uv, 5e-9, 0, n) == 0)
      {
        N.Normalize();
        EXPECT_NEAR(n.x * N.X() + n.y * N.Y() + n.z * N.Z(), 1.0, 1e-9);
      }
    }
  }
}
} // namespace

TEST(ZxOccConvertTest, ElementarySurfacesAgreeWithTheModellingKernel)
{
  // The left-handed frame matters because it reverses the sense of the normal, which the
  // conversion has to carry over.
  for (bool direct : {true, false})
  {
    const ZxgAxis2Placement f = TiltedFrame(direct);
    CheckAgainstGeom(ZxgPlane(f), -3.0, 4.0, -1.0, 2.0);
    CheckAgainstGeom(ZxgCylinder(f, 2.5), 0.0, 360.0, -2.0, 3.0);
    CheckAgainstGeom(ZxgCone(f, 1.5, 0.35), 0.0, 360.0, -1.0, 3.0);
    CheckAgainstGeom(ZxgSphere(f, 2.0), 0.0, 360.0, -80.0, 80.0);
    CheckAgainstGeom(ZxgTorus(f, 4.0, 1.5), 0.0, 360.0, 0.0, 360.0);
  }
}

TEST(ZxOccConvertTest, RationalBSplineSurfaceAgreesWithTheModellingKernel)
{
  // The weight cos 45 degrees on the middle row makes the rows at z = 0 and z = 3 exact quarter
  // circles of radius 2. The factor 0.8 and the uneven heights between them make a mix-up of poles
  // or weights visible.
  const double w2 = std::sqrt(0.5);
  const ZxgVector3d pts[9] = {{2, 0, 0}, {2, 0, 1}, {2, 0, 3}, {2, 2, 0}, {2, 2, 1.5}, {2, 2, 3},
                              {0, 2, 0}, {0, 2, 1}, {0, 2, 3}};
  const double weights[9] = {1, 1, 1, w2, 0.8 * w2, w2, 1, 1, 1};
  const double knots[2] = {0.0, 2.0};
  // Degree 2 with 3 poles needs 3 + 2 + 1 = 6 knots, which the two end knots supply with
  // multiplicity 3 each.
  const int mult[2] = {3, 3};
  ZxgBSplineSurface s;
  ASSERT_EQ(s.SetData(2, 2, 3, 3, pts, weights, 2, knots, mult, 2, knots, mult), 0);
  CheckAgainstGeom(s, 0.0, 2.0, 0.0, 2.0);
}

TEST(ZxOccConvertTest, OtherKindsComeBackAsBSplinesAndScaledSurfacesAreRefused)
{
  Handle(Geom_Surface) offset =
      new Geom_RectangularTrimmedSurface(new Geom_OffsetSurface(new Geom_Plane(gp_Ax3()), 1.5), 0.0, 2.0, 0.0, 3.0);
  // Trimming makes the offset plane finite, which a B-spline form requires. The result still lies
  // at height 1.5 throughout.
  std::unique_ptr<ZxgSurface> back(FromGeomSurface(offset));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetType(), ZxTypeId_BSplineSurface);
  const double uv[2] = {1.0, 2.0};
  ZxgVector3d p;
  ASSERT_EQ(back->EvaluatePoint(uv, p), 0);
  EXPECT_NEAR(p.z, 1.5, 1e-9);
  // An unbounded surface of another kind has no B-spline form: no surface, no exception.
  EXPECT_EQ(FromGeomSurface(new Geom_OffsetSurface(new Geom_Plane(gp_Ax3()), 1.5)), nullptr);
  EXPECT_EQ(FromGeomSurface(Handle(Geom_Surface)()), nullptr);
  ZxgSphere scaled(ZxgAxis2Placement(), 1.0);
  // Unequal scales turn the sphere into an ellipsoid, which no elementary surface of the kernel
  // describes, so the answer is a null handle.
  scaled.SetScales(1.0, 2.0, 1.0);
  EXPECT_TRUE(ToGeomSurface(scaled).IsNull());
}

TEST(ZxOccConvertTest, MatricesMapToTransformationsAndBack)
{
  gp_Trsf t;
  t.SetRotation(gp_Ax1(gp_Pnt(1, 2, 3), gp_Dir(1, 1, 0)), 0.7);
  gp_Trsf s;
  s.SetScale(gp_Pnt(0, 0, 0), 2.0);
  // The right factor acts first: a point is rotated and then doubled.
  t = s * t;
  // Replaces the translation outright, including the part that came from rotating about an axis
  // away from the origin.
  t.SetTranslationPart(gp_Vec(4, 5, 6));
  const ZxMatrix m = FromTrsf(t);
  const double p[3] = {0.3, -1.2, 2.5};
  double q[3];
  TransformPoint(m, p, q, true);
  gp_Pnt P(p[0], p[1], p[2]);
  P.Transform(t);
  EXPECT_NEAR(q[0], P.X(), 1e-12);
  EXPECT_NEAR(q[1], P.Y(), 1e-12);
  EXPECT_NEAR(q[2], P.Z(), 1e-12);
  gp_Trsf back;
  ASSERT_TRUE(ToTrsf(m, back));
  gp_Pnt R(p[0], p[1], p[2]);
  R.Transform(back);
  EXPECT_NEAR(R.Distance(P), 0.0, 1e-12);
  ZxMatrix shear;
  shear.m[4] = 0.5;
  // A gp_Trsf consists of a rotation, one scale factor and a translation. A shear does not fit,
  // and false is returned instead of a nearest match.
  EXPECT_FALSE(ToTrsf(shear, back));
}

#include <Geom_Circle.hxx>
#include <Geom_Ellipse.hxx>
#include <gp_Ax2.hxx>

#include <zx/curves/ZxgBSplineCurve.h>
#include <zx/curves/ZxgConics.h>
#include <zx/curves/ZxgLine.h>

TEST(ZxOccConvertTest, CurvesMapWithCircleParametersInDegrees)
{
  const gp_Ax2 frame(gp_Pnt(1, 2, 3), gp_Dir(0, 1, 1), gp_Dir(1, 0, 0));
  Handle(Geom_Curve) circle = new Geom_Circle(frame, 2.0);
  Handle(Geom_Curve) ellipse = new Geom_Ellipse(frame, 3.0, 1.0);
  for (const Handle(Geom_Curve)& geom : {circle, ellipse})
  {
    const double first = 0.3, last = 2.5;  // radians
    std::unique_ptr<ZxgCurve> ours(FromGeomCurve(geom, first, last));
    ASSERT_NE(ours, nullptr);
    EXPECT_TRUE(ours->IsKindOf(geom == circle ? ZxTypeId_Circle : ZxTypeId_Ellipse));
    // The interval is converted along with the curve: 0.3 radians becomes about 17.19 degrees, for
    // the ellipse as for the circle.
    EXPECT_NEAR(ours->GetInterval().start, first * 180.0 / 3.14159265358979323846, 1e-12);
    std::unique_ptr<ZxgBSplineCurve> bspline(ToZxgBSplineCurve(geom, first, last));
    ASSERT_NE(bspline, nullptr);
    double f = 0, l = 0;
    // The way back also returns the range through f and l, in radians again.
    Handle(Geom_Curve) back = ToGeomCurve(*ours, f, l);
    ASSERT_FALSE(back.IsNull());
    EXPECT_NEAR(f, first, 1e-12);
    EXPECT_NEAR(l, last, 1e-12);
    for (int i = 0; i <= 8; ++i)
    {
      const double t = first + (last - first) * i / 8.0;
      const gp_Pnt P = geom->Value(t);
      double p[3];
      ASSERT_EQ(ours->EvaluatePoint(t * 180.0 / 3.14159265358979323846, 5e-9, nullptr, p), 0);
      EXPECT_NEAR(P.Distance(gp_Pnt(p[0], p[1], p[2])), 0.0, 1e-12);
      EXPECT_NEAR(back->Value(t).Distance(P), 0.0, 1e-12);
    }
    // The B-spline form runs over the same points (its own parametrization).
    double s[3], e[3];
    // Only ends and total length are compared, since equal parameters need not give equal points
    // on the B-spline.
    ASSERT_EQ(bspline->GetEndPoints(s, e), 0);
    EXPECT_NEAR(geom->Value(first).Distance(gp_Pnt(s[0], s[1], s[2])), 0.0, 1e-12);
    EXPECT_NEAR(geom->Value(last).Distance(gp_Pnt(e[0], e[1], e[2])), 0.0, 1e-12);
    EXPECT_NEAR(bspline->ComputeLength(), ours->ComputeLength(), 1e-9);
  }
}

TEST(ZxOccConvertTest, FailuresOfTheModellingKernelStayInside)
{
  // Degenerate axes make the modelling kernel throw: the conversions answer nothing instead.
  ZxgAxis2Placement degenerate;
  degenerate.zAxis = {0, 0, 0};
  degenerate.xAxis = {0, 0, 0};
  EXPECT_TRUE(ToGeomSurface(ZxgCylinder(degenerate, 1.0)).IsNull());
  EXPECT_EQ(ToZxgBSplineCurve(Handle(Geom_Curve)(), 0.0, 1.0), nullptr);
  // A range whose ends are both 1.0 has no extent, so there is no curve to return.
  EXPECT_EQ(FromGeomCurve(new Geom_Circle(gp_Ax2(), 1.0), 1.0, 1.0), nullptr);
}
