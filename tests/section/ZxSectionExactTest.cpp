// Planar sections of exact models end to end, as a host asks for them: boxes, cylinders, plates
// with holes, thin walls, and models placed by their coordinate system or by their face map.
#include <gtest/gtest.h>

#include <cmath>

#include <zx/model/ZxCoordinateSystem.h>
#include <zx/model/ZxTransformation3d.h>

#include "ZxOccTestModels.h"
#include "ZxSectionTestSupport.h"

namespace
{
constexpr double kPi = 3.14159265358979323846;

// The perimeter of an ellipse of semi-axes a and b (the trapezoid rule over a whole period
// converges geometrically for this smooth periodic integrand).
double EllipsePerimeter(double a, double b)
{
  constexpr int n = 4096;
  double sum = 0.0;
  for (int i = 0; i < n; ++i)
  {
    const double t = 2.0 * kPi * double(i) / double(n);
    sum += std::sqrt(a * a * std::sin(t) * std::sin(t) + b * b * std::cos(t) * std::cos(t));
  }
  return sum * 2.0 * kPi / double(n);
}

ZxgVector3d Unit(const ZxgVector3d& v)
{
  const double l = v.Length();
  return ZxgVector3d(v.x / l, v.y / l, v.z / l);
}

// The largest distance of the curves' samples (mapped by placement when given) from the plane.
double LargestPlaneDistance(const ZxSArray<ZxPtr<ZxCurve>>& curves, const ZxTransformation3d* placement,
                            const ZxgVector3d& origin, const ZxgVector3d& normal)
{
  const ZxgVector3d n = Unit(normal);
  double largest = 0.0;
  for (const ZxPtr<ZxCurve>& curve : curves)
  {
    for (const ZxgVector3d& p : SamplePoints(*curve, 32))
    {
      double w[3] = {p.x, p.y, p.z};
      if (placement != nullptr)
        placement->TransformPoint(w, 1);
      const double d = std::fabs((w[0] - origin.x) * n.x + (w[1] - origin.y) * n.y + (w[2] - origin.z) * n.z);
      largest = std::max(largest, d);
    }
  }
  return largest;
}

struct Expected
{
  std::uint32_t curves;
  int closed;
  double length;
};

void ExpectSection(const ZxSArray<ZxPtr<ZxCurve>>& curves, const Expected& expected)
{
  EXPECT_EQ(curves.GetCount(), expected.curves);
  EXPECT_EQ(CountClosed(curves, 1e-7), expected.closed);
  EXPECT_NEAR(TotalLength(curves), expected.length, 1e-9 * expected.length);
}
} // namespace

TEST(ZxSectionExact, BoxSections)
{
  struct Case
  {
    const char* name;
    double a, b, c;
    ZxgVector3d origin, normal;
    double length;
  };
  const double a = 3.0, b = 2.0, c = 1.5;
  const Case cases[] = {
      {"mid-height", a, b, c, {0, 0, 0.5 * c}, {0, 0, 1}, 2.0 * (a + b)},
      {"mid-height, unnormalised normal", a, b, c, {1, 1, 0.5 * c}, {0, 0, -7}, 2.0 * (a + b)},
      {"the plane of the top face", a, b, c, {0, 0, c}, {0, 0, 1}, 2.0 * (a + b)},
      {"the plane of the bottom face", a, b, c, {0.3, 0.2, 0}, {0, 0, 1}, 2.0 * (a + b)},
      {"the plane of a side face", a, b, c, {a, 0, 0}, {1, 0, 0}, 2.0 * (b + c)},
      {"a diagonal through two vertical edges", 2.0, 2.0, c, {0, 0, 0}, {1, -1, 0}, 2.0 * (c + 2.0 * std::sqrt(2.0))},
      {"a tiny box", 3e-3, 2e-3, 1e-3, {0, 0, 0.5e-3}, {0, 0, 1}, 1e-2},
      {"a large box", 3e4, 2e4, 1e4, {0, 0, 5e3}, {0, 0, 1}, 1e5},
  };
  for (const Case& k : cases)
  {
    SCOPED_TRACE(k.name);
    ZxPtr<ZxBrepModel> box = OccBoxItem({0, 0, 0}, {k.a, k.b, k.c});
    int status = -1;
    const ZxSArray<ZxPtr<ZxCurve>> curves = SectionOf(*box, k.origin, k.normal, &status);
    EXPECT_EQ(status, 0);
    ExpectSection(curves, {1, 1, k.length});
    ASSERT_EQ(curves.GetCount(), 1u);
    EXPECT_TRUE(curves[0]->GetGeometry()->IsKindOf(ZxTypeId_CompositeCurve));
    EXPECT_LE(LargestPlaneDistance(curves, nullptr, k.origin, k.normal), 1e-9 * k.a);
    EXPECT_EQ(curves[0]->GetCoordinateSystem(), nullptr);
  }
}

TEST(ZxSectionExact, CylinderSections)
{
  const double r = 1.25, h = 6.0, t = 0.5;
  ZxPtr<ZxBrepModel> cylinder = OccCylinderItem(ZxgAxis2Placement(), r, h);
  struct Case
  {
    const char* name;
    ZxgVector3d origin, normal;
    Expected expected;
  } cases[] = {
      {"perpendicular", {0, 0, 2.0}, {0, 0, 1}, {1, 1, 2.0 * kPi * r}},
      {"oblique", {0, 0, 0.5 * h}, {std::sin(t), 0, std::cos(t)}, {1, 1, EllipsePerimeter(r, r / std::cos(t))}},
      {"through the axis", {0, 0, 0}, {1, 0, 0}, {1, 1, 2.0 * (2.0 * r + h)}},
      {"along the side, off the axis", {0.5 * r, 0, 0}, {1, 0, 0},
       {1, 1, 2.0 * (2.0 * r * std::sqrt(0.75) + h)}},
      {"a plane that misses", {0, 0, h + 1.0}, {0, 0, 1}, {0, 0, 0.0}},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    int status = -1;
    const ZxSArray<ZxPtr<ZxCurve>> curves = SectionOf(*cylinder, c.origin, c.normal, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(curves.GetCount(), c.expected.curves);
    EXPECT_EQ(CountClosed(curves, 1e-7), c.expected.closed);
    EXPECT_NEAR(TotalLength(curves), c.expected.length, 1e-9 * (1.0 + c.expected.length));
    EXPECT_LE(LargestPlaneDistance(curves, nullptr, c.origin, c.normal), 1e-7);
  }
}

TEST(ZxSectionExact, PlatesWithHolesAndThinWallsGiveOneCurvePerLoop)
{
  const double w = 6.0, d = 4.0, th = 1.0, r = 0.75;
  ZxPtr<ZxBrepModel> plate = OccBoxItem({0, 0, 0}, {w, d, th});
  ZxgAxis2Placement axis;
  axis.location = {2.0, 2.0, -1.0};
  ZxPtr<ZxBrepModel> pin = OccCylinderItem(axis, r, th + 2.0);
  ZxPtr<ZxBrepModel> holed = OccBooleanItem(*plate, *pin, ZxOccBooleanOperation::Cut);
  ASSERT_FALSE(holed.IsNull());
  axis.location = {4.5, 2.0, -1.0};
  ZxPtr<ZxBrepModel> pin2 = OccCylinderItem(axis, 0.5 * r, th + 2.0);
  ZxPtr<ZxBrepModel> twoHoles = OccBooleanItem(*holed, *pin2, ZxOccBooleanOperation::Cut);
  ASSERT_FALSE(twoHoles.IsNull());

  int status = -1;
  ExpectSection(SectionOf(*holed, {0, 0, 0.5 * th}, {0, 0, 1}, &status), {2, 2, 2.0 * (w + d) + 2.0 * kPi * r});
  EXPECT_EQ(status, 0);
  ExpectSection(SectionOf(*twoHoles, {0, 0, 0.3 * th}, {0, 0, 1}, &status),
                {3, 3, 2.0 * (w + d) + 2.0 * kPi * 1.5 * r});
  EXPECT_EQ(status, 0);
  // Across the hole, through its axis: the outline broken by the hole, and two loops.
  ExpectSection(SectionOf(*holed, {0, 2.0, 0}, {0, 1, 0}, &status), {2, 2, 2.0 * (w - 2.0 * r) + 4.0 * th});

  // A hollow box with walls 0.5 thick: the outer and the inner loops stay apart.
  const double wall = 0.5;
  ZxPtr<ZxBrepModel> outer = OccBoxItem({0, 0, 0}, {5, 4, 3});
  ZxPtr<ZxBrepModel> inner = OccBoxItem({wall, wall, wall}, {5 - wall, 4 - wall, 3 - wall});
  ZxPtr<ZxBrepModel> hollow = OccBooleanItem(*outer, *inner, ZxOccBooleanOperation::Cut);
  ASSERT_FALSE(hollow.IsNull());
  ExpectSection(SectionOf(*hollow, {0, 0, 1.5}, {0, 0, 1}, &status), {2, 2, 2.0 * (5 + 4) + 2.0 * (4 + 3)});
  EXPECT_EQ(status, 0);
}

TEST(ZxSectionExact, PlacedModelsAreCutOnTheWorldPlane)
{
  const double a = 2.0, b = 1.0, c = 3.0;
  const ZxgVector3d origin(1000.4, -199.7, 51.0), normal(0.1, -0.05, 1.0);
  ZxPtr<ZxCartesianTransformation3d> turn(
      ZxCartesianTransformation3d::CreateRotation({0.2, 0.1, 1.0}, 0.3, {1000.0, -200.0, 50.0}));
  ZxPtr<ZxCartesianTransformation3d> mirror(new ZxCartesianTransformation3d(*turn));
  mirror->SetScale(1.0, -1.0, 1.0, 1.0);

  for (ZxCartesianTransformation3d* placement : {turn.Get(), mirror.Get()})
  {
    SCOPED_TRACE(placement == turn.Get() ? "turned" : "mirrored");
    // Placed by the model's coordinate system: the plane is moved into the model's frame, the
    // curves carry the coordinate system and, mapped by it, lie on the world plane.
    ZxPtr<ZxBrepModel> box = OccBoxItem({0, 0, 0}, {a, b, c});
    ZxPtr<ZxCoordinateSystem> system(new ZxCoordinateSystem(placement));
    box->SetCoordinateSystem(system.Get());
    int status = -1;
    ZxSArray<ZxPtr<ZxCurve>> curves = SectionOf(*box, origin, normal, &status);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(curves.GetCount(), 1u);
    EXPECT_EQ(CountClosed(curves, 1e-7), 1);
    EXPECT_EQ(curves[0]->GetCoordinateSystem(), system.Get());
    EXPECT_LE(LargestPlaneDistance(curves, placement, origin, normal), 1e-9);
    const double length = TotalLength(curves);
    EXPECT_GT(length, 2.0 * (a + b));

    // The same model in a face map with its own placement: the plane as given, no coordinate
    // system, curves in the world.
    ZxSArray<ZxPtr<ZxCurve>> placedCurves = SectionOf(*box, origin, normal, &status, placement);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(placedCurves.GetCount(), 1u);
    EXPECT_EQ(placedCurves[0]->GetCoordinateSystem(), nullptr);
    EXPECT_LE(LargestPlaneDistance(placedCurves, nullptr, origin, normal), 1e-9);
    EXPECT_NEAR(TotalLength(placedCurves), length, 1e-9 * length);
  }

  // A scale (2, 1, 1) and the normal (1, 1, 0): the section lies on the world plane.
  ZxPtr<ZxCartesianTransformation3d> stretch(new ZxCartesianTransformation3d());
  stretch->SetScale(2.0, 1.0, 1.0, 1.0);
  ZxPtr<ZxBrepModel> box = OccBoxItem({0, 0, 0}, {a, a, c});
  box->SetCoordinateSystem(ZxPtr<ZxCoordinateSystem>(new ZxCoordinateSystem(stretch.Get())).Get());
  const ZxgVector3d diagonalOrigin(2.0, 1.0, 0.0), diagonal(1.0, 1.0, 0.0);
  int status = -1;
  ZxSArray<ZxPtr<ZxCurve>> curves = SectionOf(*box, diagonalOrigin, diagonal, &status);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(curves.GetCount(), 1u);
  EXPECT_LE(LargestPlaneDistance(curves, stretch.Get(), diagonalOrigin, diagonal), 1e-9);
  // In the model's frame the plane is 2x + y = 3: it crosses the base square from (0.5, 2) to
  // (1.5, 0).
  EXPECT_NEAR(TotalLength(curves), 2.0 * (c + std::sqrt(5.0)), 1e-9);
}

TEST(ZxSectionExact, OneFaceOfManyAndAFilletedBox)
{
  // One face of a box: a single open line.
  ZxPtr<ZxBrepModel> box = OccBoxItem({0, 0, 0}, {3, 2, 1});
  ZxPtr<ZxFaceMap> map(new ZxFaceMap(box.Get(), nullptr, 1e-6, nullptr));
  ZxSection section;
  section.SetPlane({0, 0, 0.5}, {0, 0, 1});
  ZxSArray<ZxPtr<ZxCurve>> curves;
  int side = -1;
  for (int k = 0; k < box->GetFaceCount() && side < 0; ++k)
  {
    ZxTArray<int> one;
    one.Add(k);
    section.SetFacesToCut(one);
    ASSERT_EQ(section.Compute(map, curves), 0);
    if (curves.GetCount() == 1)
      side = k;
  }
  ASSERT_GE(side, 0);
  EXPECT_EQ(CountClosed(curves, 1e-7), 0);

  // A box with rounded edges cut at mid-height: lines and quarter circles joined into one loop.
  const double s = 4.0, radius = 0.5;
  ZxPtr<ZxBrepModel> rounded = OccFilletedBoxItem({s, s, s}, radius);
  ASSERT_FALSE(rounded.IsNull());
  int status = -1;
  ExpectSection(SectionOf(*rounded, {0, 0, 0.5 * s}, {0, 0, 1}, &status),
                {1, 1, 4.0 * (s - 2.0 * radius) + 2.0 * kPi * radius});
  EXPECT_EQ(status, 0);
}
