// Feet of points on surfaces: closed forms, placed and scaled kinds, B-splines by Newton steps.
#include <cmath>
#include <memory>
#include <random>

#include <gtest/gtest.h>

#include <zx/surfaces/ZxgBSplineSurface.h>
#include <zx/surfaces/ZxgDataSurfaces.h>
#include <zx/surfaces/ZxgElementarySurfaces.h>

namespace
{
ZxgAxis2Placement Tilted()
{
  ZxgAxis2Placement p;
  const double s3 = 1.0 / std::sqrt(3.0), s2 = 1.0 / std::sqrt(2.0), s6 = 1.0 / std::sqrt(6.0);
  p.location = {100.0, -200.0, 50.0};
  p.zAxis = {s3, s3, s3};
  p.xAxis = {s2, -s2, 0.0};
  p.yAxis = {s6, s6, -2.0 * s6};
  return p;
}

// Asks for the foot without a distance limit and expects exactly one answer. If there is none, the
// check fails but a default answer is returned, so the caller does not index an empty array.
ZxgSurfacePointAnswer Project(const ZxgSurface& s, const ZxgVector3d& p)
{
  ZxTStructArray<ZxgSurfacePointAnswer> answers;
  EXPECT_EQ(s.ProjectPoint(p.AsArray(), true, nullptr, 1e-9, false, answers), 0);
  EXPECT_EQ(answers.GetCount(), 1u);
  return answers.GetCount() > 0 ? answers[0] : ZxgSurfacePointAnswer();
}

// The foot is a surface point at its parameters, and the offset is along the surface normal.
void CheckFoot(const ZxgSurface& s, const ZxgVector3d& p, const ZxgSurfacePointAnswer& a, double tol)
{
  const double uv[2] = {a.u, a.v};
  ZxgVector3d q, n;
  ASSERT_EQ(s.EvaluatePoint(uv, q), 0);
  EXPECT_NEAR((q - a.point).Length(), 0.0, tol);
  EXPECT_NEAR((p - a.point).Length(), a.distance, tol);
  // For a point practically on the surface, the direction of p - foot is mostly rounding noise, so
  // the check along the normal is left out. The same goes for feet where the surface has no
  // normal.
  if (a.distance > 1e-6 && s.GetNormal(uv, 5e-9, 0, n) == 0)
  {
    const ZxgVector3d d = p - a.point;
    // With a unit normal, |d . n| is |d| times the cosine of the angle between them, so it reaches
    // the distance only if the two are parallel. The absolute value admits points on either side.
    EXPECT_NEAR(std::fabs(d.Dot(n)), a.distance, tol * 10) << "offset along the normal";
  }
}
} // namespace

TEST(SurfaceProjection, ClosedFormsGiveTheKnownFeet)
{
  ZxgCylinder cylinder(ZxgAxis2Placement(), 1.0);
  ZxgSurfacePointAnswer a = Project(cylinder, ZxgVector3d(2, 0, 5));
  EXPECT_NEAR(a.distance, 1.0, 1e-15);
  EXPECT_NEAR(a.u, 0.0, 1e-12);
  EXPECT_NEAR(a.v, 5.0, 1e-15);
  EXPECT_NEAR(a.point.x, 1.0, 1e-15);
  // The direction (0, -1) is the angle -90, which must come back as 270; the distance is 3 - 1 =
  // 2.
  a = Project(cylinder, ZxgVector3d(0, -3, 0));  // u in [0, 360)
  EXPECT_NEAR(a.u, 270.0, 1e-12);
  EXPECT_NEAR(a.distance, 2.0, 1e-15);

  ZxgSphere sphere(ZxgAxis2Placement(), 2.0);
  a = Project(sphere, ZxgVector3d(0, 0, 0.5));  // inside, below the north pole
  // The point is 0.5 from the centre, so the nearest surface point is 2 - 0.5 = 1.5 away, at the
  // pole. The value of u is not tested, because every u gives the same point there.
  EXPECT_NEAR(a.distance, 1.5, 1e-12);
  EXPECT_NEAR(a.v, 90.0, 1e-9);

  ZxgTorus torus(ZxgAxis2Placement(), 3.0, 1.0);
  // The circle at the tube's centre passes through (0, 3, 0), 2 away from the point; less the tube
  // radius 1 this leaves 1, on the outer rim at v = 0.
  a = Project(torus, ZxgVector3d(0, 5, 0));
  EXPECT_NEAR(a.distance, 1.0, 1e-12);
  EXPECT_NEAR(a.u, 90.0, 1e-9);
  EXPECT_NEAR(a.v, 0.0, 1e-9);

  // A cone of half-angle 45 degrees through the circle of radius 1 at z = 0: the point (0, 0, -1)
  // is its apex, at distance 0.
  ZxgCone cone(ZxgAxis2Placement(), 1.0, 0.25 * 3.14159265358979323846);
  a = Project(cone, ZxgVector3d(3, 0, 0));
  // In the plane y = 0 the generator is x = 1 + z, and (3, 0) lies |3 - 1| / sqrt(2) from that
  // line.
  EXPECT_NEAR(a.distance, 2.0 / std::sqrt(2.0), 1e-12);
  a = Project(cone, ZxgVector3d(-0.5, 0, -0.5));  // the nappe across the axis is nearer
  // At z = -0.5 the radius of the cone is 1 - 0.5 = 0.5, so a point 0.5 from the axis lies on the
  // surface.
  EXPECT_NEAR(a.distance, 0.0, 1e-12);

  ZxgPlane plane(Tilted());
  a = Project(plane, Tilted().location + Tilted().zAxis * 3.0 + Tilted().xAxis * 2.0);
  EXPECT_NEAR(a.distance, 3.0, 1e-12);
  EXPECT_NEAR(a.u, 2.0, 1e-12);
}

TEST(SurfaceProjection, PlacedScaledAndSplineSurfacesGiveFeetAlongTheNormal)
{
  // A fixed seed, so a failing sample comes up again on the next run.
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> c(-3.0, 3.0);
  std::vector<std::unique_ptr<ZxgSurface>> surfaces;
  surfaces.emplace_back(new ZxgCylinder(Tilted(), 2.0));
  surfaces.emplace_back(new ZxgSphere(Tilted(), 2.0));
  surfaces.emplace_back(new ZxgTorus(Tilted(), 4.0, 1.0));
  surfaces.emplace_back(new ZxgCone(Tilted(), 1.0, 0.4));
  auto* scaled = new ZxgCylinder(ZxgAxis2Placement(), 1.0);
  scaled->SetScales(2.0, 2.0, 2.0);  // a cylinder of radius 2
  surfaces.emplace_back(scaled);
  auto* spline = new ZxgBSplineSurface();
  ZxgVector3d poles[16];
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      poles[i * 4 + j] = ZxgVector3d(i, j, 0.5 * std::sin(i + 2.0 * j));
  const double knots[2] = {0.0, 1.0};
  const int mult[2] = {4, 4};
  ASSERT_EQ(spline->SetData(3, 3, 4, 4, poles, nullptr, 2, knots, mult, 2, knots, mult), 0);
  surfaces.emplace_back(spline);
  for (const auto& s : surfaces)
  {
    SCOPED_TRACE(s->GetType());
    for (int k = 0; k < 20; ++k)
    {
      ZxgVector3d p(c(rng), c(rng), c(rng));
      // The poles span 0 to 3 in x and y, and these samples stay within 0.3 to 2.7. A foot on the
      // border of the patch need not have its offset along the normal, and CheckFoot would then
      // fail.
      if (s.get() == spline)
        p = ZxgVector3d(1.5 + 0.4 * c(rng), 1.5 + 0.4 * c(rng), 0.2 * c(rng));
      else if (s.get() != scaled)
        p = p + Tilted().location;
      const ZxgSurfacePointAnswer a = Project(*s, p);
      CheckFoot(*s, p, a, 1e-8 * (1.0 + a.distance));
    }
  }
  // Near from a start: the same foot.
  const ZxgVector3d p(1.2, 2.1, 1.0);
  const ZxgSurfacePointAnswer a = Project(*spline, p);
  double uv[2] = {0.5, 0.5};
  bool found = false;
  ZxgSurfacePointAnswer near;
  ASSERT_EQ(spline->ProjectNear(spline->GetDomain(), p.AsArray(), uv, 1e-9, false, false, found, near, true), 0);
  EXPECT_TRUE(found);
  EXPECT_NEAR(near.distance, a.distance, 1e-9);
  // ProjectNear also writes the parameters of the foot back over the start values.
  EXPECT_EQ(uv[0], near.u);
  // Filters and failures.
  ZxTStructArray<ZxgSurfacePointAnswer> answers;
  // Half the true distance leaves no foot within the limit. That is a success with an empty list,
  // unlike the -1 of the data surface below, which can't project at all.
  const double limit = 0.5 * a.distance;
  EXPECT_EQ(spline->ProjectPoint(p.AsArray(), true, &limit, 1e-9, false, answers), 0);
  EXPECT_EQ(answers.GetCount(), 0u);
  EXPECT_EQ(spline->ProjectPoint(p.AsArray(), true, nullptr, 1e-9, true, answers), 0);
  EXPECT_EQ(answers.GetCount(), 0u);
  ZxgOffsetSurface data;
  EXPECT_EQ(data.ProjectPoint(p.AsArray(), true, nullptr, 1e-9, false, answers), -1);
}
