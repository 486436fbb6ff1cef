/*
 * Tests evaluation, derivatives, normals, boxes and stored definitions of the elementary surfaces
 * and of B-spline surfaces against values worked out by hand. The expected values come from small
 * vector helpers kept here, so they do not lean on the library's own vector operations. One helper
 * turns a point into radius and height about a frame's axis, which reduces the shape checks to
 * plane formulas; another compares first derivatives with central differences and is shared by the
 * elementary and the spline tests. Calls report 0 for success and -1 for a refusal, and angular
 * surface parameters are in degrees.
 */
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include <zx/surfaces/ZxgBSplineSurface.h>
#include <zx/surfaces/ZxgElementarySurfaces.h>

namespace
{
constexpr double kPi = 3.14159265358979323846;

ZxgVector3d Sub(const ZxgVector3d& a, const ZxgVector3d& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double Dot(const ZxgVector3d& a, const ZxgVector3d& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double Len(const ZxgVector3d& a) { return std::sqrt(Dot(a, a)); }

// A tilted frame: location (1, 2, 3), Z along (1, 1, 1), X perpendicular to it.
ZxgAxis2Placement TiltedFrame()
{
  ZxgAxis2Placement p;
  const double s3 = 1.0 / std::sqrt(3.0), s2 = 1.0 / std::sqrt(2.0), s6 = 1.0 / std::sqrt(6.0);
  p.location = {1.0, 2.0, 3.0};
  p.zAxis = {s3, s3, s3};
  p.xAxis = {s2, -s2, 0.0};
  p.yAxis = {s6, s6, -2.0 * s6};  // Z x X
  return p;
}

// Distance of p from the line through the frame's location along its Z axis, and the height.
void AxisCoordinates(const ZxgAxis2Placement& f, const ZxgVector3d& p, double& radial, double& height)
{
  const ZxgVector3d d = Sub(p, f.location);
  height = Dot(d, f.zAxis);
  // Taking the axial part off leaves the vector at right angles to the axis. Its length has no
  // sign, so a cone beyond its apex still gives a positive radius.
  const ZxgVector3d r = {d.x - height * f.zAxis.x, d.y - height * f.zAxis.y, d.z - height * f.zAxis.z};
  radial = Len(r);
}

// Derivatives of every surface agree with central differences, and the normal is unit and at
// right angles to both.
void CheckDerivatives(const ZxgSurface& s, double u, double v)
{
  ZxgVector3d r[3];
  const double uv[2] = {u, v};
  ASSERT_EQ(s.Evaluate(uv, 1, 0.0, false, r, false, false), 0);
  // The error of a central difference shrinks with h squared, while rounding noise grows as h gets
  // smaller; 1e-5 keeps both well under the tolerance of 1e-6. The surface is evaluated at h to
  // either side, so u and v have to be points where that is possible.
  const double h = 1e-5;
  ZxgVector3d a, b;
  const double up[2] = {u + h, v}, um[2] = {u - h, v}, vp[2] = {u, v + h}, vm[2] = {u, v - h};
  ASSERT_EQ(s.EvaluatePoint(up, a), 0);
  ASSERT_EQ(s.EvaluatePoint(um, b), 0);
  for (int c = 0; c < 3; ++c)
    EXPECT_NEAR(r[1][c], (a[c] - b[c]) / (2 * h), 1e-6) << "du " << c;
  ASSERT_EQ(s.EvaluatePoint(vp, a), 0);
  ASSERT_EQ(s.EvaluatePoint(vm, b), 0);
  for (int c = 0; c < 3; ++c)
    EXPECT_NEAR(r[2][c], (a[c] - b[c]) / (2 * h), 1e-6) << "dv " << c;
  ZxgVector3d n;
  ASSERT_EQ(s.GetNormal(uv, 5e-9, 0, n), 0);
  EXPECT_NEAR(Len(n), 1.0, 1e-12);
  EXPECT_NEAR(Dot(n, r[1]), 0.0, 1e-9);
  EXPECT_NEAR(Dot(n, r[2]), 0.0, 1e-9);
}
} // namespace

// Runs one set of checks over all five elementary kinds: type, domain, periodicity, exact
// agreement of a clone, and derivatives at nine parameter pairs each.
TEST(ZxgSurfaceTest, KindsDomainsAndPeriodicity)
{
  const ZxgAxis2Placement f = TiltedFrame();
  struct Case
  {
    std::unique_ptr<ZxgSurface> surface;
    int type;
    ZxgDomain domain;
    int uPeriodic, vPeriodic;
    bool infinite;
  };
  const double inf = ZxgInfiniteParameter;
  // The domains are listed as umin, vmin, umax, vmax. Periodicity is 1 or 0 for U and then V, and
  // a kind counts as infinite here when either direction is unbounded.
  Case cases[] = {
      {std::make_unique<ZxgPlane>(f), 15011, {-inf, -inf, inf, inf}, 0, 0, true},
      {std::make_unique<ZxgCylinder>(f, 2.0), 15034, {0, -inf, 360, inf}, 1, 0, true},
      {std::make_unique<ZxgCone>(f, 2.0, 0.3), 15033, {0, -inf, 360, inf}, 1, 0, true},
      {std::make_unique<ZxgSphere>(f, 2.0), 15036, {0, -90, 360, 90}, 1, 0, false},
      {std::make_unique<ZxgTorus>(f, 3.0, 1.0), 15035, {0, 0, 360, 360}, 1, 1, false},
  };
  for (const Case& c : cases)
  {
    EXPECT_EQ(c.surface->GetType(), c.type);
    EXPECT_TRUE(c.surface->IsKindOf(c.type));
    EXPECT_TRUE(c.surface->IsKindOf(ZxTypeId_PositionedSurface));
    EXPECT_FALSE(c.surface->IsKindOf(ZxTypeId_BSplineSurface));
    const ZxgDomain d = c.surface->GetDomain();
    EXPECT_EQ(d.umin, c.domain.umin);
    EXPECT_EQ(d.vmin, c.domain.vmin);
    EXPECT_EQ(d.umax, c.domain.umax);
    EXPECT_EQ(d.vmax, c.domain.vmax);
    EXPECT_EQ(c.surface->IsPeriodic(true, 0), c.uPeriodic);
    EXPECT_EQ(c.surface->IsPeriodic(false, 0), c.vPeriodic);
    EXPECT_EQ(c.surface->IsInfinite(), c.infinite);
    std::unique_ptr<ZxgSurface> copy(c.surface->Clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetType(), c.type);
    // At u = 0 the difference quotient steps to -1e-5, so the periodic kinds must also evaluate
    // just outside their domain. The v values avoid the poles of the sphere at 90 and -90 and the
    // apex of the cone near v = -6.8, where the normal check would not work.
    for (double u : {0.0, 37.0, 200.0})
    {
      for (double v : {-30.0, 10.0, 45.0})
      {
        const double uv[2] = {u, v};
        ZxgVector3d a, b;
        ASSERT_EQ(c.surface->EvaluatePoint(uv, a), 0);
        ASSERT_EQ(copy->EvaluatePoint(uv, b), 0);
        // Exactly zero: a clone must give the same doubles and not merely close ones.
        EXPECT_EQ(Len(Sub(a, b)), 0.0);
        CheckDerivatives(*c.surface, u, v);
      }
    }
  }
}

TEST(ZxgSurfaceTest, PointsLieOnTheClosedFormShapes)
{
  const ZxgAxis2Placement f = TiltedFrame();
  ZxgCylinder cylinder(f, 2.5);
  ZxgCone cone(f, 1.5, 0.4);
  ZxgSphere sphere(f, 2.0);
  ZxgTorus torus(f, 4.0, 1.25);
  ZxgPlane plane(f);
  for (double u = 0.0; u < 360.0; u += 23.0)
  {
    for (double v = -80.0; v <= 80.0; v += 20.0)
    {
      const double uv[2] = {u, v};
      ZxgVector3d p;
      double radial, height;
      ASSERT_EQ(cylinder.EvaluatePoint(uv, p), 0);
      AxisCoordinates(f, p, radial, height);
      EXPECT_NEAR(radial, 2.5, 1e-12);
      EXPECT_NEAR(height, v, 1e-12);
      ASSERT_EQ(cone.EvaluatePoint(uv, p), 0);
      AxisCoordinates(f, p, radial, height);
      // The cone's v runs along the slanted generator, so the radius grows by v sin(0.4) and the
      // height by v cos(0.4). At v = -80 the signed radius is about 1.5 - 31.2 = -29.7, on the far
      // side of the apex, hence the absolute value.
      EXPECT_NEAR(radial, std::fabs(1.5 + v * std::sin(0.4)), 1e-12);
      EXPECT_NEAR(height, v * std::cos(0.4), 1e-12);
      ASSERT_EQ(sphere.EvaluatePoint(uv, p), 0);
      EXPECT_NEAR(Len(Sub(p, f.location)), 2.0, 1e-12);
      AxisCoordinates(f, p, radial, height);
      EXPECT_NEAR(height, 2.0 * std::sin(v * kPi / 180.0), 1e-12);
      ASSERT_EQ(torus.EvaluatePoint(uv, p), 0);
      AxisCoordinates(f, p, radial, height);
      // The torus in its half plane: a circle of radius 1.25 around the point at radius 4 and
      // height 0.
      EXPECT_NEAR((radial - 4.0) * (radial - 4.0) + height * height, 1.25 * 1.25, 1e-12);
      ASSERT_EQ(plane.EvaluatePoint(uv, p), 0);
      EXPECT_NEAR(Dot(Sub(p, f.location), f.zAxis), 0.0, 1e-12);
      // The outward normal of the sphere points away from its centre.
      ZxgVector3d n;
      ASSERT_EQ(sphere.GetNormal(uv, 5e-9, 0, n), 0);
      ZxgVector3d q;
      ASSERT_EQ(sphere.EvaluatePoint(uv, q), 0);
      // For a unit normal this product is the radius, 2, only when the normal points straight
      // outward; an inward one would give -2.
      EXPECT_NEAR(Dot(n, Sub(q, f.location)), 2.0, 1e-12);
    }
  }
}

TEST(ZxgSurfaceTest, OutwardNormalsAndDegeneratePoints)
{
  ZxgAxis2Placement f;
  ZxgCylinder cylinder(f, 2.0);
  ZxgSphere sphere(f, 3.0);
  ZxgCone cone(f, 0.0, 0.5);  // apex at v = 0
  ZxgVector3d n;
  const double at90[2] = {90.0, 1.0};
  ASSERT_EQ(cylinder.GetNormal(at90, 5e-9, 0, n), 0);
  EXPECT_NEAR(n.x, 0.0, 1e-15);
  EXPECT_NEAR(n.y, 1.0, 1e-15);
  // At the pole the U derivative vanishes, so the cross product of the derivatives is no help
  // there; the normal must still come out as the z direction.
  const double pole[2] = {30.0, 90.0};
  ASSERT_EQ(sphere.GetNormal(pole, 5e-9, 0, n), 0);  // defined at the pole too
  EXPECT_NEAR(n.z, 1.0, 1e-15);
  const double apex[2] = {30.0, 0.0};
  // All generators meet at the apex, each with another normal, so there is no single answer and
  // the call fails.
  EXPECT_EQ(cone.GetNormal(apex, 5e-9, 0, n), -1);
  const double bad[2] = {NAN, 0.0};
  ZxgVector3d p;
  // A parameter that is not a number is refused and does not pass through into the point.
  EXPECT_EQ(cylinder.EvaluatePoint(bad, p), -1);
  ZxgVector3d r[3];
  // The cylinder refuses derivative order 2. The array of three vectors has room for order 1 only:
  // the point and two first derivatives.
  EXPECT_EQ(cylinder.Evaluate(at90, 2, 0.0, false, r, false, false), -1);
}

TEST(ZxgSurfaceTest, GetDataGivesTheDefinition)
{
  ZxgAxis2Placement f = TiltedFrame();
  ZxgCone cone(f, 1.5, 0.4, true);
  cone.SetScales(2.0, 2.0, 2.0);
  ZxgAxis2Placement got;
  double radius = 0, angle = 0, scales[3];
  bool reversed = false;
  // GetData gives the radius as defined, 1.5, and the scale of 2 next to it. The two are not
  // multiplied, so a caller who wants the true size has to do that.
  ASSERT_EQ(cone.GetData(got, radius, angle, reversed, scales), 0);
  EXPECT_EQ(got.location.y, 2.0);
  EXPECT_EQ(radius, 1.5);
  EXPECT_EQ(angle, 0.4);
  EXPECT_TRUE(reversed);
  EXPECT_EQ(scales[0], 2.0);
  ZxgTorus torus(f, 4.0, 1.0);
  double major = 0, minor = 0;
  ASSERT_EQ(torus.GetData(got, major, minor, scales), 0);
  EXPECT_EQ(major, 4.0);
  EXPECT_EQ(minor, 1.0);
  EXPECT_EQ(scales[2], 1.0);
  // A uniform scale of 2 doubles the sphere.
  ZxgSphere sphere(f, 1.0);
  sphere.SetScales(2.0, 2.0, 2.0);
  const double uv[2] = {10.0, 20.0};
  ZxgVector3d p;
  ASSERT_EQ(sphere.EvaluatePoint(uv, p), 0);
  // The scale acts about the frame's location: the centre stays at (1, 2, 3) while the radius
  // becomes 1 x 2 = 2.
  EXPECT_NEAR(Len(Sub(p, f.location)), 2.0, 1e-12);
}

TEST(ZxgSurfaceTest, BoxesHoldTheSurfaceAndAreClose)
{
  ZxgAxis2Placement f;
  ZxgSphere sphere(f, 2.0);
  ZxgBoundingBox box;
  ASSERT_EQ(sphere.ComputeBox(sphere.GetDomain(), box), 0);
  for (int k = 0; k < 3; ++k)
  {
    // A box may be slightly too large but must not cut into the surface, so the first two checks
    // allow no tolerance inward and the next two permit up to 0.05 outward.
    EXPECT_LE(box.min[k], -2.0);
    EXPECT_GE(box.max[k], 2.0);
    EXPECT_GT(box.min[k], -2.0 - 0.05);
    EXPECT_LT(box.max[k], 2.0 + 0.05);
  }
  ZxgCylinder cylinder(f, 1.0);
  // The cylinder's own domain has no end in V, so there is no finite box; a bounded piece of it
  // has to be given, as in the next call.
  EXPECT_EQ(cylinder.ComputeBox(cylinder.GetDomain(), box), -1);  // unbounded
  // A quarter turn of radius 1 from z = 0 to z = 5.
  ASSERT_EQ(cylinder.ComputeBox(ZxgDomain(0.0, 0.0, 90.0, 5.0), box), 0);
  EXPECT_LE(box.min.x, 0.0);
  EXPECT_GE(box.max.x, 1.0);
  EXPECT_LE(box.min.z, 0.0);
  EXPECT_GE(box.max.z, 5.0);
  ZxgPlane plane(f);
  ASSERT_EQ(plane.ComputeBox(ZxgDomain(-1.0, -2.0, 3.0, 4.0), box), 0);
  EXPECT_EQ(box.min.x, -1.0);
  EXPECT_EQ(box.max.y, 4.0);
  EXPECT_EQ(box.max.z, 0.0);
}

TEST(ZxgBSplineSurfaceTest, BilinearPatchReproducesItsCorners)
{
  const ZxgVector3d pts[4] = {{0, 0, 0}, {0, 2, 0}, {3, 0, 1}, {3, 2, 1}};  // U-major: (0,0) (0,1) (1,0) (1,1)
  const double knots[2] = {0.0, 1.0};
  // Multiplicity 2 at both ends is degree + 1, which makes the patch pass through its corner
  // poles.
  const int mult[2] = {2, 2};
  ZxgBSplineSurface s;
  ASSERT_EQ(s.SetData(1, 1, 2, 2, pts, nullptr, 2, knots, mult, 2, knots, mult), 0);
  EXPECT_EQ(s.GetType(), 15002);
  EXPECT_EQ(s.NbPoles(1), 2);
  EXPECT_EQ(s.IsPeriodic(true, 0), 0);
  const ZxgDomain d = s.GetDomain();
  EXPECT_EQ(d.umin, 0.0);
  EXPECT_EQ(d.vmax, 1.0);
  const double uv[2] = {0.25, 0.5};
  ZxgVector3d p;
  ASSERT_EQ(s.EvaluatePoint(uv, p), 0);
  // With bilinear weights, x = 3 x 0.25 = 0.75, y = 2 x 0.5 = 1 and z = 1 x 0.25 = 0.25.
  EXPECT_NEAR(p.x, 0.75, 1e-15);
  EXPECT_NEAR(p.y, 1.0, 1e-15);
  EXPECT_NEAR(p.z, 0.25, 1e-15);
  CheckDerivatives(s, 0.3, 0.6);
  ZxTStructArray<ZxgVector3d> points;
  ZxTArray<double> w, uk, vk;
  ZxTArray<int> um, vm;
  int ud = 0, vd = 0;
  ASSERT_EQ(s.GetData(points, w, uk, vk, um, vm, ud, vd), 0);
  EXPECT_EQ(points.GetCount(), 4u);
  // A surface set without weights gives back an empty weight array, not a list of ones.
  EXPECT_EQ(w.GetCount(), 0u);
  EXPECT_EQ(um[0], 2);
  EXPECT_EQ(ud, 1);
}

TEST(ZxgBSplineSurfaceTest, RationalQuarterCylinderIsExact)
{
  // U: a quarter circle of radius 2 (degree 2, weights 1, sqrt(2)/2, 1); V: a line of length 3.
  const double w2 = std::sqrt(0.5);
  const ZxgVector3d pts[6] = {{2, 0, 0}, {2, 0, 3}, {2, 2, 0}, {2, 2, 3}, {0, 2, 0}, {0, 2, 3}};
  const double weights[6] = {1, 1, w2, w2, 1, 1};
  const double knots[2] = {0.0, 1.0};
  const int uMult[2] = {3, 3}, vMult[2] = {2, 2};
  ZxgBSplineSurface s;
  ASSERT_EQ(s.SetData(2, 1, 3, 2, pts, weights, 2, knots, uMult, 2, knots, vMult), 0);
  EXPECT_TRUE(s.IsRational());
  // The step 0.125 is exact in binary, so the loop really reaches u = 1. At u = 0.5 the point has
  // x = (0.5 + 0.7071) / 0.8536 = 1.4142, and y is the same, which lies on the circle of radius 2.
  for (double u = 0.0; u <= 1.0; u += 0.125)
  {
    const double uv[2] = {u, 0.4};
    ZxgVector3d p;
    ASSERT_EQ(s.EvaluatePoint(uv, p), 0);
    EXPECT_NEAR(std::hypot(p.x, p.y), 2.0, 1e-14);
    EXPECT_NEAR(p.z, 1.2, 1e-14);
    // The ends are left out because the difference quotient would step outside [0, 1].
    if (u > 0.0 && u < 1.0)
      CheckDerivatives(s, u, 0.4);
  }
  ZxgBoundingBox box;
  ASSERT_EQ(s.ComputeBox(s.GetDomain(), box), 0);
  EXPECT_EQ(box.max.x, 2.0);
  EXPECT_EQ(box.max.z, 3.0);
  std::unique_ptr<ZxgSurface> copy(s.Clone());
  ASSERT_NE(copy, nullptr);
  const double uv[2] = {0.5, 0.5};
  ZxgVector3d a, b;
  ASSERT_EQ(s.EvaluatePoint(uv, a), 0);
  ASSERT_EQ(copy->EvaluatePoint(uv, b), 0);
  EXPECT_EQ(a.x, b.x);
}

TEST(ZxgBSplineSurfaceTest, RefusesInconsistentDefinitions)
{
  const ZxgVector3d pts[4] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}};
  const double knots[2] = {0.0, 1.0}, badKnots[2] = {1.0, 0.0};
  const int mult[2] = {2, 2}, badMult[2] = {1, 2};
  const double badWeights[4] = {1, 0, 1, 1};
  ZxgBSplineSurface s;
  // Each call spoils one thing in an otherwise valid definition: falling knots, then
  // multiplicities adding to 3 where 2 poles of degree 1 need 4, then a weight of zero, then
  // degree 0.
  EXPECT_EQ(s.SetData(1, 1, 2, 2, pts, nullptr, 2, badKnots, mult, 2, knots, mult), -1);
  EXPECT_EQ(s.SetData(1, 1, 2, 2, pts, nullptr, 2, knots, badMult, 2, knots, mult), -1);
  EXPECT_EQ(s.SetData(1, 1, 2, 2, pts, badWeights, 2, knots, mult, 2, knots, mult), -1);
  EXPECT_EQ(s.SetData(0, 1, 2, 2, pts, nullptr, 2, knots, mult, 2, knots, mult), -1);
  // After refused calls only, the surface still has no definition, and GetData says so with -1.
  EXPECT_FALSE(s.IsExactBSpline());
  ZxTStructArray<ZxgVector3d> points;
  ZxTArray<double> w, uk, vk;
  ZxTArray<int> um, vm;
  int ud = 0, vd = 0;
  EXPECT_EQ(s.GetData(points, w, uk, vk, um, vm, ud, vd), -1);
}

TEST(ZxgBSplineSurfaceTest, DomainEndsAtAKnotOfFullMultiplicity)
{
  // Degree 1 in U over the flat knots of the table: the domain [1, 2] is one span, and the empty
  // span next to it (a double knot at one end of the domain) must not be the one evaluated there.
  const ZxgVector3d pts[6] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 1}, {1, 1, 1}, {3, 0, 0}, {3, 1, 0}};
  const double uKnots[4] = {0.0, 1.0, 2.0, 3.0}, vKnots[2] = {0.0, 1.0};
  const int vMult[2] = {2, 2};
  struct Case
  {
    int uMult[4];
    ZxgVector3d atStart, atEnd;  // points at u = 1 and u = 2, v = 0.5
  };
  // With degree 1, pole row i takes effect at flat knot i + 1. For 0 1 2 2 3 the rows sit at 1, 2
  // and 2, so the domain runs from row 0 to row 1. For 0 1 1 2 3 they sit at 1, 1 and 2, so it
  // runs from row 1 to row 2.
  const Case cases[] = {
    {{1, 1, 2, 1}, {0, 0.5, 0}, {1, 0.5, 1}},  // flat 0 1 2 2 3: empty span at the end
    {{1, 2, 1, 1}, {1, 0.5, 1}, {3, 0.5, 0}},  // flat 0 1 1 2 3: empty span at the start
  };
  for (const Case& c : cases)
  {
    ZxgBSplineSurface s;
    ASSERT_EQ(s.SetData(1, 1, 3, 2, pts, nullptr, 4, uKnots, c.uMult, 2, vKnots, vMult), 0);
    const ZxgDomain d = s.GetDomain();
    EXPECT_EQ(d.umin, 1.0);
    EXPECT_EQ(d.umax, 2.0);
    // The span has length 1, so the difference of its end points is also the U derivative over the
    // whole of it.
    const ZxgVector3d slope = Sub(c.atEnd, c.atStart);
    for (double u : {1.0, 1.5, 2.0})
    {
      const double uv[2] = {u, 0.5};
      ZxgVector3d r[3];
      ASSERT_EQ(s.Evaluate(uv, 1, 0.0, false, r, false, false), 0);
      for (int k = 0; k < 3; ++k)
      {
        EXPECT_NEAR(r[0][k], c.atStart[k] + (u - 1.0) * slope[k], 1e-14) << "u " << u;
        EXPECT_NEAR(r[1][k], slope[k], 1e-14) << "u " << u;
      }
    }
  }
}
