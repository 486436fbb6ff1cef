#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include <zx/curves/ZxgBSplineCurve.h>
#include <zx/curves/ZxgConics.h>
#include <zx/curves/ZxgDataCurves.h>
#include <zx/curves/ZxgLine.h>
#include <zx/surfaces/ZxgBSplineSurface.h>
#include <zx/surfaces/ZxgDataSurfaces.h>
#include <zx/surfaces/ZxgElementarySurfaces.h>

#include "compare/ZxGeometryIdentity.h"
#include "ZxTestMemoryFixture.h"

namespace
{
double Next(double x) { return std::nextafter(x, 1e300); }

ZxgAxis2Placement Frame(int variant = 0)
{
  ZxgAxis2Placement p;
  p.location = {1.5, -2.25, 3.0};
  if (variant == 1)
    p.location.y = Next(p.location.y);
  return p;
}

ZxPtr<ZxgCurve> Circle(int variant)
{
  ZxgCircle* c = nullptr;
  ZxgCircle::Create(Frame(variant == 1), variant == 2 ? Next(2.0) : 2.0, c);
  ZxPtr<ZxgCurve> out(c);
  if (variant == 3)  // the same circle counted from another start
    c->SetParametrization(std::numbers::pi / 180.0, 0.5, 360.0, 0.0);
  return out;
}

ZxPtr<ZxgCurve> Ellipse(int variant)
{
  ZxgEllipse* e = nullptr;
  ZxgEllipse::Create(Frame(), 3.0, variant == 1 ? Next(1.0) : 1.0, e);
  return ZxPtr<ZxgCurve>(e);
}

ZxPtr<ZxgCurve> Line(int variant)
{
  ZxPtr<ZxgCurve> l;
  ZxgLine::Create(ZxgVector3d(0, 0, variant == 1 ? Next(1.0) : 1.0), ZxgVector3d(1, 0, 0), l);
  return l;
}

ZxPtr<ZxgCurve> BSplineCurve(int variant)
{
  ZxTStructArray<ZxgVector3d> points;
  points.Add(ZxgVector3d(0, 0, 0));
  points.Add(ZxgVector3d(1, variant == 1 ? Next(2.0) : 2.0, 0));
  points.Add(ZxgVector3d(3, 2, 0));
  points.Add(ZxgVector3d(4, 0, 0));
  ZxTArray<double> knots;
  ZxTArray<int> mults;
  knots.Add(0.0);
  mults.Add(3);
  if (variant == 2)  // one more knot: a different knot count
  {
    points.Add(ZxgVector3d(5, -1, 0));
    knots.Add(0.25);
    mults.Add(1);
  }
  knots.Add(0.5);
  mults.Add(1);
  knots.Add(1.0);
  mults.Add(3);
  ZxgBSplineCurve* c = nullptr;
  EXPECT_EQ(ZxgBSplineCurve::Create(2, points, nullptr, knots, mults, false, c), 0);
  return ZxPtr<ZxgCurve>(c);
}

ZxPtr<ZxgCurve> Intersection(int variant)
{
  ZxTStructArray<ZxgIntersectionPoint> records;
  for (int i = 0; i < 3; ++i)
  {
    ZxgIntersectionPoint r;
    r.point = ZxgVector3d(i, i * i, variant == 1 && i == 2 ? Next(0.5) : 0.5);
    records.Add(r);
  }
  ZxgIntersectionCurve* c = nullptr;
  ZxgIntersectionCurve::Create(records, nullptr, nullptr, c);
  return ZxPtr<ZxgCurve>(c);
}

ZxPtr<ZxgSurface> BlendRadius(int variant)
{
  return ZxPtr<ZxgSurface>(new ZxgBlendRadius(nullptr, nullptr, 0.5, variant == 1 ? Next(0.75) : 0.75, Line(0).Get()));
}

ZxPtr<ZxgCurve> Boundary(int variant)
{
  ZxTStructArray<ZxgVector3d> points;
  points.Add(ZxgVector3d(0, 0, 0));
  points.Add(ZxgVector3d(1, 1, variant == 1 ? Next(0.0) : 0.0));
  ZxPtr<ZxgSurface> basis = variant == 3 ? ZxPtr<ZxgSurface>(new ZxgBlendRail()) : BlendRadius(variant == 2 ? 1 : 0);
  ZxgBlendBoundary* b = nullptr;
  ZxgBlendBoundary::Create(points, basis.Get(), b);
  return ZxPtr<ZxgCurve>(b);
}

ZxPtr<ZxgCurve> Parabola(int)
{
  ZxgParabola* p = nullptr;
  ZxgParabola::Create(Frame(), 1.0, p);
  return ZxPtr<ZxgCurve>(p);
}

ZxPtr<ZxgSurface> Cylinder(int variant)
{
  auto* c = new ZxgCylinder(Frame(variant == 1), variant == 2 ? Next(1.0) : 1.0);
  if (variant == 3)
    c->SetUParametrization(std::numbers::pi / 180.0, 0.0, 360.0, 10.0);
  if (variant == 4)
    c->SetScales(1.0, 1.0, Next(1.0));
  if (variant == 5)
    c->SetFlag(1);
  return ZxPtr<ZxgSurface>(c);
}

ZxPtr<ZxgSurface> Cone(int variant)
{
  return ZxPtr<ZxgSurface>(new ZxgCone(Frame(), 1.0, variant == 1 ? Next(0.3) : 0.3, variant == 2));
}

ZxPtr<ZxgSurface> Sphere(int variant) { return ZxPtr<ZxgSurface>(new ZxgSphere(Frame(), variant == 1 ? Next(2.0) : 2.0)); }

ZxPtr<ZxgSurface> Torus(int variant)
{
  return ZxPtr<ZxgSurface>(new ZxgTorus(Frame(), variant == 1 ? Next(3.0) : 3.0, variant == 2 ? Next(1.0) : 1.0));
}

ZxPtr<ZxgSurface> Offset(int variant)
{
  return ZxPtr<ZxgSurface>(new ZxgOffsetSurface(Sphere(variant == 2 ? 1 : 0).Get(), variant == 1 ? Next(0.1) : 0.1));
}

ZxPtr<ZxgSurface> Extrusion(int variant)
{
  return ZxPtr<ZxgSurface>(
    new ZxgSurfOfExtrusion(Circle(variant == 2 ? 2 : 0).Get(), ZxgVector3d(0, 0, variant == 1 ? Next(5.0) : 5.0)));
}

ZxPtr<ZxgSurface> Revolution(int variant)
{
  return ZxPtr<ZxgSurface>(new ZxgSurfOfRevolution(Line(variant == 2 ? 1 : 0).Get(), ZxgVector3d(0, 0, 0),
                                                   ZxgVector3d(0, 0, 1),
                                                   ZxgVector3d(1, variant == 1 ? Next(0.0) : 0.0, 0)));
}

ZxPtr<ZxgSurface> BSplineSurface(int variant)
{
  auto* s = new ZxgBSplineSurface();
  ZxgVector3d points[6];
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 3; ++j)
      points[i * 3 + j] = ZxgVector3d(i, j, 0.25 * i * j);
  if (variant == 1)
    points[4].z = Next(points[4].z);
  const double weights[6] = {1, 1, 1, 1, variant == 2 ? Next(2.0) : 2.0, 1};
  const double knots[2] = {0.0, 1.0};
  const int uMult[2] = {2, 2}, vMult[2] = {3, 3};
  EXPECT_EQ(s->SetData(1, 2, 2, 3, points, weights, 2, knots, uMult, 2, knots, vMult), 0);
  return ZxPtr<ZxgSurface>(s);
}

ZxPtr<ZxgSurface> Plane(int) { return ZxPtr<ZxgSurface>(new ZxgPlane(Frame())); }
ZxPtr<ZxgSurface> Ruled(int) { return ZxPtr<ZxgSurface>(new ZxgRuledSurface(Line(0).Get(), Line(0).Get())); }
ZxPtr<ZxgSurface> Rail(int) { return ZxPtr<ZxgSurface>(new ZxgBlendRail(Line(0).Get(), nullptr, nullptr)); }

template <class T>
struct Kind
{
  const char* name;
  std::function<ZxPtr<T>(int)> make;
  bool identicalToItself;
  int changedVariants;  // variants 1 .. n each differ from variant 0
};

class GeometryIdentity : public ZxTestMemoryFixture
{
};
} // namespace

TEST_F(GeometryIdentity, CurvesAreIdenticalOnlyToExactCopies)
{
  const Kind<ZxgCurve> kinds[] = {
    {"line", Line, true, 1},
    {"circle", Circle, true, 3},            // location, radius, parametrization
    {"ellipse", Ellipse, true, 1},
    {"bspline", BSplineCurve, true, 2},     // a control point, the knot count
    {"intersection", Intersection, true, 1},
    {"blend boundary", Boundary, true, 3},  // a point, the blend's radius, a basis of another kind
    {"parabola", Parabola, false, 0},
  };
  for (const auto& kind : kinds)
  {
    SCOPED_TRACE(kind.name);
    const ZxPtr<ZxgCurve> base = kind.make(0);
    ASSERT_FALSE(base.IsNull());
    EXPECT_EQ(AreCurvesIdentical(base.Get(), base.Get()), kind.identicalToItself);
    EXPECT_EQ(AreCurvesIdentical(base.Get(), kind.make(0).Get()), kind.identicalToItself);
    for (int v = 1; v <= kind.changedVariants; ++v)
    {
      SCOPED_TRACE(v);
      const ZxPtr<ZxgCurve> changed = kind.make(v);
      ASSERT_FALSE(changed.IsNull());
      EXPECT_FALSE(AreCurvesIdentical(base.Get(), changed.Get()));
      EXPECT_FALSE(AreCurvesIdentical(changed.Get(), base.Get()));
    }
    EXPECT_FALSE(AreCurvesIdentical(base.Get(), nullptr));
    EXPECT_FALSE(AreCurvesIdentical(nullptr, base.Get()));
  }
  // A circle is never an ellipse, even of equal radii.
  ZxgEllipse* round = nullptr;
  ZxgEllipse::Create(Frame(), 2.0, 2.0, round);
  ZxPtr<ZxgCurve> roundEllipse(round);
  EXPECT_FALSE(AreCurvesIdentical(Circle(0).Get(), roundEllipse.Get()));
  // NaN equals nothing, itself included.
  ZxgCircle* nan = nullptr;
  ZxgCircle::Create(Frame(), 1.0, nan);
  ZxPtr<ZxgCurve> nanCircle(nan);
  ZxgTransfo t = nan->GetTransfo();
  t.placement.location.x = std::nan("");
  nan->SetTransfo(t);
  EXPECT_FALSE(AreCurvesIdentical(nanCircle.Get(), nanCircle.Get()));
}

TEST_F(GeometryIdentity, SurfacesAreIdenticalOnlyToExactCopies)
{
  const Kind<ZxgSurface> kinds[] = {
    {"cylinder", Cylinder, true, 5},  // location, radius, parametrization, scale, flag byte
    {"cone", Cone, true, 2},          // semi-angle, form flag
    {"sphere", Sphere, true, 1},
    {"torus", Torus, true, 2},
    {"offset", Offset, true, 2},      // distance, basis
    {"extrusion", Extrusion, true, 2},
    {"revolution", Revolution, true, 2},
    {"blend", BlendRadius, true, 1},
    {"bspline", BSplineSurface, true, 2},
    {"plane", Plane, false, 0},
    {"ruled", Ruled, false, 0},
    {"rail blend", Rail, false, 0},
  };
  for (const auto& kind : kinds)
  {
    SCOPED_TRACE(kind.name);
    const ZxPtr<ZxgSurface> base = kind.make(0);
    EXPECT_EQ(AreSurfacesIdentical(base.Get(), base.Get()), kind.identicalToItself);
    EXPECT_EQ(AreSurfacesIdentical(base.Get(), kind.make(0).Get()), kind.identicalToItself);
    std::unique_ptr<ZxgSurface> clone(base->Clone());
    EXPECT_EQ(AreSurfacesIdentical(base.Get(), clone.get()), kind.identicalToItself);
    for (int v = 1; v <= kind.changedVariants; ++v)
    {
      SCOPED_TRACE(v);
      const ZxPtr<ZxgSurface> changed = kind.make(v);
      EXPECT_FALSE(AreSurfacesIdentical(base.Get(), changed.Get()));
      EXPECT_FALSE(AreSurfacesIdentical(changed.Get(), base.Get()));
    }
  }
  // A moved copy differs; moved back exactly (a translation there and back of representable
  // values), it is identical again.
  ZxPtr<ZxgSurface> moved(Cylinder(0)->Clone());
  ZxgAxis2Placement there;
  there.location = {4.0, 0.0, 0.0};
  ASSERT_EQ(moved->Transform(there, nullptr), 0);
  EXPECT_FALSE(AreSurfacesIdentical(moved.Get(), Cylinder(0).Get()));
  there.location = {-4.0, 0.0, 0.0};
  ASSERT_EQ(moved->Transform(there, nullptr), 0);
  EXPECT_TRUE(AreSurfacesIdentical(moved.Get(), Cylinder(0).Get()));
}
