// Frames, moves and parametrizations of surfaces, and the surface kinds kept as data.
#include <cmath>
#include <memory>
#include <numbers>

#include <gtest/gtest.h>

#include <zx/curves/ZxgLine.h>
#include <zx/surfaces/ZxgBSplineSurface.h>
#include <zx/surfaces/ZxgDataSurfaces.h>
#include <zx/surfaces/ZxgElementarySurfaces.h>

#include "ZxTestMemoryFixture.h"

namespace
{
// Radians per degree. The tests compare it with EXPECT_EQ against the stored factor of the angular
// parametrizations, so it has to be the very same double and not just a close one.
constexpr double kDegree = std::numbers::pi / 180.0;

// A right-handed orthonormal frame with no axis along a world axis: z is (1, 1, 1) / sqrt(3), x is
// at right angles to it, and y is z cross x. The skew matters, because a scale along a single
// world axis then breaks the right angles between these axes.
ZxgAxis2Placement TiltedFrame()
{
  ZxgAxis2Placement p;
  const double s3 = 1.0 / std::sqrt(3.0), s2 = 1.0 / std::sqrt(2.0), s6 = 1.0 / std::sqrt(6.0);
  p.location = {10.0, -20.0, 30.0};
  p.zAxis = {s3, s3, s3};
  p.xAxis = {s2, -s2, 0.0};
  p.yAxis = {s6, s6, -2.0 * s6};
  return p;
}

// Builds a single patch of degree 1 in U and 2 in V over 2 x 3 poles, stored with V running
// fastest. Each end knot has multiplicity degree + 1, so the flat knot counts are 4 = 2 + 1 + 1
// and 6 = 3 + 2 + 1. The surface works out as (u, 2v, 0.5uv). The caller owns the result. EXPECT
// is used because a gtest ASSERT can't stand in a function that returns a value.
ZxgBSplineSurface* MakeBSpline()
{
  auto* s = new ZxgBSplineSurface();
  ZxgVector3d points[6];
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 3; ++j)
      points[i * 3 + j] = ZxgVector3d(i, j, 0.25 * i * j);
  const double knots[2] = {0.0, 1.0};
  const int uMult[2] = {2, 2}, vMult[2] = {3, 3};
  EXPECT_EQ(s->SetData(1, 2, 2, 3, points, nullptr, 2, knots, uMult, 2, knots, vMult), 0);
  return s;
}

void ExpectNear(const ZxgVector3d& a, const ZxgVector3d& b, double tol)
{
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

class SurfaceFrames : public ZxTestMemoryFixture
{
};
} // namespace

// Checks that moving a surface and then evaluating gives the same as evaluating and then mapping
// the point. Each pair of move and surface works on a fresh clone, so no move builds on an earlier
// one.
TEST_F(SurfaceFrames, MovedSurfacesEvaluateAtTheMovedPointsOfTheOriginal)
{
  const ZxgAxis2Placement tilted = TiltedFrame();
  ZxgAxis2Placement offAxis;
  offAxis.location = {1.0, 2.0, 3.0};
  struct Move
  {
    const char* name;
    double scales[3];
  } moves[] = {{"rigid", {1.0, 1.0, 1.0}}, {"uniform", {2.5, 2.5, 2.5}}, {"mirror", {1.0, 1.0, -1.0}},
               {"tiny", {1e-6, 1e-6, 1e-6}}};
  std::unique_ptr<ZxgSurface> originals[] = {
    std::unique_ptr<ZxgSurface>(new ZxgPlane(offAxis)),
    std::unique_ptr<ZxgSurface>(new ZxgCylinder(offAxis, 2.0)),
    std::unique_ptr<ZxgSurface>(new ZxgCone(offAxis, 1.5, 0.3)),
    std::unique_ptr<ZxgSurface>(new ZxgSphere(offAxis, 3.0)),
    std::unique_ptr<ZxgSurface>(new ZxgTorus(offAxis, 4.0, 1.0)),
    std::unique_ptr<ZxgSurface>(MakeBSpline()),
  };
  // The first two pairs lie inside the unit domain of the B-spline, the last two outside it. For
  // the elementary kinds, u = 35 and u = 300 are ordinary angles in degrees.
  const double uvs[][2] = {{0.1, 0.2}, {0.7, 0.9}, {35.0, 0.4}, {300.0, -0.7}};
  for (const Move& move : moves)
  {
    const ZxgVector3d scale(move.scales[0], move.scales[1], move.scales[2]);
    for (const auto& original : originals)
    {
      SCOPED_TRACE(testing::Message() << move.name << " type " << original->GetType());
      std::unique_ptr<ZxgSurface> moved(original->Clone());
      ASSERT_EQ(moved->Transform(tilted, move.scales), 0);
      for (const auto& uv : uvs)
      {
        ZxgVector3d before, after;
        // Parameters that the original refuses are skipped. Where the original does evaluate, the
        // moved surface must evaluate as well, hence the ASSERT that follows.
        if (original->EvaluatePoint(uv, before) != 0)
          continue;
        ASSERT_EQ(moved->EvaluatePoint(uv, after), 0);
        // The factor 40 fits the tolerance to the size of the coordinates: the origin of the
        // tilted frame alone is sqrt(100 + 400 + 900), about 37.4, away from zero.
        ExpectNear(after, zx::detail::PlacementMapPoint(tilted, &scale, before), 1e-12 * 40.0);
      }
      if (original->IsKindOf(ZxTypeId_PositionedSurface))
      {
        // The frame stays right-handed and orthonormal; a mirror goes into the z scale.
        const ZxgTransfo t = moved->GetTransfo();
        const ZxgVector3d& x = t.placement.xAxis;
        const ZxgVector3d& y = t.placement.yAxis;
        const ZxgVector3d& z = t.placement.zAxis;
        // The cross product x cross y. It equals z only for a right-handed frame with unit axes at
        // right angles, so one comparison covers all of these conditions; a left-handed frame
        // would give -z.
        const ZxgVector3d xy(x.y * y.z - x.z * y.y, x.z * y.x - x.x * y.z, x.x * y.y - x.y * y.x);
        ExpectNear(xy, z, 1e-14);
        EXPECT_EQ(t.scale.z < 0.0, move.scales[2] < 0.0);
      }
    }
  }
}

// Transform must either succeed or change nothing. Whether a non-uniform scale is accepted depends
// on how the surface's own axes lie to the directions of the scale, so the same scale (2, 1, 1) is
// tried on a tilted and on an upright cylinder.
TEST_F(SurfaceFrames, AShearingMoveIsRefusedAndLeavesTheSurfaceAsItWas)
{
  ZxgCylinder cylinder(TiltedFrame(), 1.0);
  const ZxgTransfo before = cylinder.GetTransfo();
  ZxgAxis2Placement identity;
  // Doubling world x takes the frame's x axis to (2, -1, 0) / sqrt(2) and its y axis to (2, 1, -2)
  // / sqrt(6). Their dot product is 3 / sqrt(12), about 0.87, so the images are no longer at right
  // angles and no frame with scale factors can describe them.
  EXPECT_EQ(cylinder.Transform(identity, 2.0, 1.0, 1.0), -1);
  const ZxgTransfo after = cylinder.GetTransfo();
  // The values are compared exactly, because a refused move must not even write back a recomputed
  // frame.
  EXPECT_EQ(after.placement.location.x, before.placement.location.x);
  EXPECT_EQ(after.placement.zAxis.y, before.placement.zAxis.y);
  EXPECT_EQ(after.scale.x, 1.0);
  // A zero scale would flatten the surface to a point, and it is refused too.
  EXPECT_EQ(cylinder.Transform(identity, 0.0, 0.0, 0.0), -1);

  // Along the surface's own axes a non-uniform scale is a frame with scale factors.
  ZxgCylinder upright(ZxgAxis2Placement(), 1.0);
  ASSERT_EQ(upright.Transform(identity, 2.0, 1.0, 1.0), 0);
  EXPECT_EQ(upright.GetTransfo().scale.x, 2.0);
  const double uv[2] = {0.0, 0.0};
  ZxgVector3d p;
  ASSERT_EQ(upright.EvaluatePoint(uv, p), 0);
  // The cylinder of radius 1 has the point (1, 0, 0) at u = 0, v = 0, which the x scale takes to x
  // = 2.
  EXPECT_EQ(p.x, 2.0);
}

TEST_F(SurfaceFrames, ParametrizationsFollowTheKindsConventions)
{
  struct Case
  {
    const char* name;
    std::unique_ptr<ZxgPositionedSurface> surface;
    // Expected values for a default-constructed surface of each kind. A period of 0 stands for a
    // direction that is not periodic. The sphere shows that factor and period are separate
    // matters: its v is an angle in degrees and yet has no period.
    double uFactor, uPeriod, vFactor, vPeriod;
  };
  Case cases[] = {
    {"plane", std::make_unique<ZxgPlane>(), 1.0, 0.0, 1.0, 0.0},
    {"cylinder", std::make_unique<ZxgCylinder>(), kDegree, 360.0, 1.0, 0.0},
    {"cone", std::make_unique<ZxgCone>(), kDegree, 360.0, 1.0, 0.0},
    {"sphere", std::make_unique<ZxgSphere>(), kDegree, 360.0, kDegree, 0.0},
    {"torus", std::make_unique<ZxgTorus>(), kDegree, 360.0, kDegree, 360.0},
    {"revolution", std::make_unique<ZxgSurfOfRevolution>(), 1.0, 0.0, 1.0, 0.0},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    const ZxgParametrization* u = c.surface->GetUParametrization(0);
    const ZxgParametrization* v = c.surface->GetVParametrization(0);
    ASSERT_NE(u, nullptr);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(u->factor, c.uFactor);
    EXPECT_EQ(v->factor, c.vFactor);
    // Starts at a value that no case expects, so the check fails if GetPeriod returns 0 without
    // writing. Directions without a period must also return 0 and give a period of 0.
    double period = -1.0;
    EXPECT_EQ(u->GetPeriod(period), 0);
    EXPECT_EQ(period, c.uPeriod);
    EXPECT_EQ(u->IsKindOf(ZxTypeId_PeriodicParametrization), c.uPeriod > 0.0);
    EXPECT_EQ(v->IsKindOf(ZxTypeId_PeriodicParametrization), c.vPeriod > 0.0);
    // The first argument picks the direction, true for U and false for V. The answer has to agree
    // with the type of the parametrization object tested just above.
    EXPECT_EQ(c.surface->IsPeriodic(true, 0), c.uPeriod > 0.0 ? 1 : 0);
    EXPECT_EQ(c.surface->IsPeriodic(false, 0), c.vPeriod > 0.0 ? 1 : 0);
    EXPECT_TRUE(c.surface->HasDefaultParametrizations());
    EXPECT_EQ(c.surface->GetFlag(), 0);
  }
  std::unique_ptr<ZxgBSplineSurface> bspline(MakeBSpline());
  // B-splines have no parametrization object, so callers must be ready for null here.
  EXPECT_EQ(bspline->GetUParametrization(0), nullptr);
}

TEST_F(SurfaceFrames, AChangedParametrizationMovesTheParametersAndTheDomain)
{
  ZxgCylinder standard(ZxgAxis2Placement(), 2.0);
  // Copied before the change, so that the later check on the standard cylinder shows that the two
  // do not share one parametrization object.
  ZxgCylinder turned(standard);
  // Parameter t in turns from a quarter turn: angle = 2 pi t + pi / 2.
  turned.SetUParametrization(2.0 * std::numbers::pi, 0.5 * std::numbers::pi, 1.0, 0.0);
  EXPECT_FALSE(turned.HasDefaultParametrizations());
  EXPECT_TRUE(standard.HasDefaultParametrizations());
  const ZxgDomain d = turned.GetDomain();
  EXPECT_EQ(d.umin, 0.0);
  EXPECT_EQ(d.umax, 1.0);
  // The same point in both parametrizations: t = 0 gives the angle pi / 2, which is u = 90 in
  // degrees.
  const double a[2] = {90.0, 3.0}, b[2] = {0.0, 3.0};
  ZxgVector3d r1[3], r2[3];
  // With derivative order 1, Evaluate fills three vectors: the point, the U derivative and the V
  // derivative.
  ASSERT_EQ(standard.Evaluate(a, 1, 0.0, false, r1, false, false), 0);
  ASSERT_EQ(turned.Evaluate(b, 1, 0.0, false, r2, false, false), 0);
  ExpectNear(r2[0], r1[0], 1e-14);
  // d/dt = 360 d/du.
  ExpectNear(r2[1], ZxgVector3d(r1[1].x * 360.0, r1[1].y * 360.0, r1[1].z * 360.0), 1e-12);

  // A copy keeps its own parametrization and the flag byte.
  turned.SetFlag(7);
  std::unique_ptr<ZxgSurface> copy(turned.Clone());
  // Changing the source after cloning shows that the clone holds its own parametrization: it must
  // still report the factor 2 pi.
  turned.SetUParametrization(1.0, 0.0, 0.0, 0.0);
  const auto* c = static_cast<const ZxgPositionedSurface*>(copy.get());
  EXPECT_EQ(c->GetUParametrization()->factor, 2.0 * std::numbers::pi);
  EXPECT_EQ(c->GetFlag(), 7);
}

TEST_F(SurfaceFrames, DataKindsHoldTheirMembersAndDoNotEvaluate)
{
  ZxPtr<ZxgCurve> line;
  ASSERT_EQ(ZxgLine::Create(ZxgVector3d(1.0, 0.0, 0.0), ZxgVector3d(0.0, 0.0, 1.0), line), 0);
  ZxPtr<ZxgSurface> plane(new ZxgPlane());
  ZxPtr<ZxgSurface> sphere(new ZxgSphere(ZxgAxis2Placement(), 2.0));

  ZxgSurfOfRevolution revolution(line.Get(), {0.0, 0.0, 1.0}, {0.0, 0.0, 1.0}, {1.0, 0.0, 0.0});
  ZxgCurve* basis = nullptr;
  ZxgVector3d origin, direction, axis[3];
  // The getters hand back the very curve that was passed in and not a copy, so addresses are
  // compared here and below.
  EXPECT_EQ(revolution.GetData(basis, origin, direction), 0);
  EXPECT_EQ(basis, line.Get());
  EXPECT_EQ(origin.z, 1.0);
  revolution.GetAxisData(axis);
  EXPECT_EQ(axis[2].x, 1.0);

  ZxgSurfOfExtrusion extrusion(line.Get(), {0.0, 3.0, 0.0});
  EXPECT_EQ(extrusion.GetData(basis, direction), 0);
  EXPECT_EQ(direction.y, 3.0);
  EXPECT_EQ(extrusion.GetBasisCurve(), line.Get());

  ZxgOffsetSurface offset(sphere.Get(), 0.5);
  EXPECT_EQ(offset.GetBasisSurface(), sphere.Get());
  EXPECT_EQ(offset.GetOffsetDistance(), 0.5);

  ZxgBlendRadius blend(plane.Get(), sphere.Get(), 0.25, 0.5, line.Get());
  EXPECT_EQ(blend.GetBasisSurface(0), plane.Get());
  EXPECT_EQ(blend.GetBasisSurface(1), sphere.Get());
  // There are two basis surfaces, so index 2 gives null instead of reading past them.
  EXPECT_EQ(blend.GetBasisSurface(2), nullptr);
  EXPECT_EQ(blend.GetRadius(1), 0.5);
  EXPECT_EQ(blend.GetSpineCurve(), line.Get());

  ZxgBlendRail rail(line.Get(), nullptr, line.Get());
  EXPECT_EQ(rail.GetTangentCurve(), nullptr);
  ZxgRuledSurface ruled(line.Get(), nullptr);
  ZxgCurve* first = nullptr;
  // Preset to a curve on purpose: GetData must overwrite it with null for the missing second
  // curve.
  ZxgCurve* second = line.Get();
  EXPECT_EQ(ruled.GetData(first, second), 0);
  EXPECT_EQ(first, line.Get());
  EXPECT_EQ(second, nullptr);
  ZxgCylindricalSurface cylindrical(plane.Get());
  ZxgGenericFilletSpine fillet(line.Get(), line.Get(), nullptr);
  ZxgTransfoSurface transformed(sphere.Get());
  EXPECT_EQ(transformed.GetBasisSurface(), sphere.Get());
  EXPECT_EQ(fillet.GetSecondCurve(), nullptr);

  const struct
  {
    const ZxgSurface* surface;
    int type;
  } kinds[] = {{&revolution, 15032}, {&offset, 15037}, {&extrusion, 15038}, {&blend, 15039}, {&rail, 15040},
               {&ruled, 15042}, {&cylindrical, 15045}, {&fillet, 15047}, {&transformed, 15049}};
  const double uv[2] = {0.5, 0.5};
  for (const auto& k : kinds)
  {
    SCOPED_TRACE(k.type);
    EXPECT_EQ(k.surface->GetType(), k.type);
    EXPECT_TRUE(k.surface->IsKindOf(k.type));
    EXPECT_TRUE(k.surface->IsKindOf(ZxTypeId_PositionedSurface));
    ZxgVector3d p, n;
    // These kinds have no evaluator, so points, normals and boxes all report -1. Code that walks
    // over mixed surfaces has to check the status before it uses the output.
    EXPECT_EQ(k.surface->EvaluatePoint(uv, p), -1);
    EXPECT_EQ(k.surface->GetNormal(uv, 5e-9, 0, n), -1);
    ZxgBoundingBox box;
    EXPECT_EQ(k.surface->ComputeBox(k.surface->GetDomain(), box), -1);
  }

  // A copy shares the members; a move changes the frame only.
  const std::uint32_t before = line->GetReferenceCount();
  std::unique_ptr<ZxgSurface> copy(blend.Clone());
  // Only the change is tested, since the surfaces built above use the same line. The clone adds
  // one reference for its spine curve.
  EXPECT_EQ(line->GetReferenceCount(), before + 1);
  ASSERT_EQ(copy->Transform(TiltedFrame(), 2.0, 2.0, 2.0), 0);
  const auto* moved = static_cast<const ZxgBlendRadius*>(copy.get());
  // The radius stays at 0.25 although the move doubles all lengths. The factor 2 is kept in the
  // scale of the frame, so stored radii have to be read together with that scale.
  EXPECT_EQ(moved->GetRadius(0), 0.25);
  EXPECT_EQ(moved->GetSpineCurve(), line.Get());
  EXPECT_EQ(copy->GetTransfo().scale.y, 2.0);
  EXPECT_EQ(copy->GetTransfo().placement.location.x, 10.0);
}
