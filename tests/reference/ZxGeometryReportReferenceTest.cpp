// The curve and surface writers beside the modelling kernel: seeded curves and surfaces made in
// OpenCASCADE, converted by the exact backend and written in full; every number read back from the
// text equals OpenCASCADE's own to the printed precision, and the planarity line agrees with
// OpenCASCADE's plane test away from its limit.
#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <GProp_PEquation.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <gp_Ax2.hxx>
#include <gp_Ax3.hxx>

#include <zx/containers/ZxPtr.h>
#include <zx/curves/ZxgBSplineCurve.h>
#include <zx/surfaces/ZxgSurface.h>

#include "ZxOccConvert.h"
#include "properties/ZxgCurvePropertiesWriter.h"
#include "properties/ZxgSurfacePropertiesWriter.h"

namespace
{
// Numbers are written with 12 decimals, except in the B-spline surface table: its fields of 14
// characters have no other separator, so it is read at the stream's default precision.
constexpr int kPrecision = 12;
constexpr int kTablePrecision = 6;

// The written lines, without their "\r".
std::vector<std::wstring> Lines(const std::wstring& text)
{
  // Splitting at the newline leaves the carriage return at the end of a line, where it would spoil
  // comparisons of whole lines. One is removed per line, and an empty line is kept, so the row
  // offsets used by the tests still hold.
  std::vector<std::wstring> lines;
  std::wistringstream in(text);
  std::wstring line;
  while (std::getline(in, line))
  {
    if (!line.empty() && line.back() == L'\r')
      line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The numbers of a line after its label (tabs, spaces and underscores between them).
std::vector<double> Numbers(const std::wstring& line, std::size_t from = 0)
{
  std::vector<double> values;
  const wchar_t* p = line.c_str() + from;
  while (*p != 0)
  {
    wchar_t* end = nullptr;
    const double v = std::wcstod(p, &end);
    // No number starts here, so one character is skipped and the parse tried again. In this way
    // "0__1\t 2.5" gives 0, 1 and 2.5, whatever separators the writer uses.
    if (end == p)
    {
      ++p;
      continue;
    }
    values.push_back(v);
    p = end;
  }
  return values;
}

// The numbers after the first line that starts with label.
std::vector<double> After(const std::vector<std::wstring>& lines, const std::wstring& label)
{
  // The rfind from position 0 is a test for a prefix. The first matching line wins, so a label
  // that occurs twice in a report yields its first values.
  for (const std::wstring& line : lines)
    if (line.rfind(label, 0) == 0)
      return Numbers(line, label.size());
  ADD_FAILURE() << "no line " << std::string(label.begin(), label.end());
  // The empty result makes callers that use at(0) throw, and those that compare sizes fail,
  // instead of reading a number that is not there.
  return {};
}

// Returns the number of lines when the label is missing, so a result below lines.size() means that
// it was found. The tests use this for the planarity line and for the start of the surface table.
std::size_t IndexOf(const std::vector<std::wstring>& lines, const std::wstring& label)
{
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].rfind(label, 0) == 0)
      return i;
  return lines.size();
}

std::wstring WriteCurve(ZxgCurve* curve)
{
  std::wostringstream text;
  // The precision is set on the string stream before it is wrapped, and it must match the one
  // passed to ExpectPrinted, which derives its bound from it.
  text.precision(kPrecision);
  ZxosStream stream(text);
  WriteCurveInformation(curve, nullptr, 4, &stream, 1.0);
  return text.str();
}

// The default suits the elementary surfaces; the B-spline surface test passes the smaller table
// precision, because with 12 decimals the fields would run into one another and could not be
// split.
std::wstring WriteSurface(ZxgSurface* surface, int precision = kPrecision)
{
  std::wostringstream text;
  text.precision(precision);
  ZxosStream stream(text);
  WriteSurfaceInformation(surface, 4, &stream, 1.0);
  return text.str();
}

void ExpectPrinted(double written, double reference, const char* what, int precision = kPrecision)
{
  // Rounding to p decimals moves a number by at most half a unit of the last place; 0.6 adds a
  // small margin and the last factor lets it grow with the value. At 12 decimals and a reference
  // of 4 the bound is 3e-12.
  EXPECT_NEAR(written, reference, 0.6 * std::pow(10.0, -precision) * (1.0 + std::fabs(reference))) << what;
}

// A seeded clamped knot vector: distinct knots from 0 to 1 with inner multiplicities up to degree.
void Knots(std::mt19937& gen, int degree, int poles, std::vector<double>& knots, std::vector<int>& mults)
{
  // Inner knots with multiplicities summing to poles - degree - 1.
  int inner = poles - degree - 1;
  std::uniform_int_distribution<int> multiplicity(1, degree);
  std::vector<int> innerMults;
  // The last multiplicity is cut to what is left, so the sum comes out exactly. Degree 3 with 7
  // poles leaves 3 to share out: draws of 2 and 3 become 2 and 1. With poles equal to degree + 1
  // there are no inner knots.
  while (inner > 0)
  {
    const int m = std::min(inner, multiplicity(gen));
    innerMults.push_back(m);
    inner -= m;
  }
  knots.assign(1, 0.0);
  // The end knots have multiplicity degree + 1, so all multiplicities add up to poles + degree +
  // 1, which OpenCASCADE demands of a non-periodic B-spline: 4 + 3 + 4 = 11 for degree 3 and 7
  // poles.
  mults.assign(1, degree + 1);
  std::uniform_real_distribution<double> step(0.5, 1.5);
  double t = 0.0;
  for (int m : innerMults)
  {
    // A step is at least 0.5, so the knots strictly increase, as the constructors require; the
    // last knot is the sum of the steps.
    t += step(gen);
    knots.push_back(t);
    mults.push_back(m);
  }
  t += step(gen);
  knots.push_back(t);
  mults.push_back(degree + 1);
}

gp_Ax2 RandomFrame(std::mt19937& gen)
{
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  // Draws are repeated until Z is long enough and X is clearly not parallel to it, since gp_Ax2
  // throws for parallel directions. It then makes X square to Z itself.
  for (;;)
  {
    const gp_Vec z(u(gen), u(gen), u(gen)), x(u(gen), u(gen), u(gen));
    if (z.Magnitude() < 0.2 || z.Crossed(x).Magnitude() < 0.2)
      continue;
    return gp_Ax2(gp_Pnt(10 * u(gen), 10 * u(gen), 10 * u(gen)), gp_Dir(z), gp_Dir(x));
  }
}

// Compares the origin and the main direction; the X direction of the frame is not looked at. The
// labels are parameters because curves and surfaces name these lines differently.
void ExpectFrame(const std::vector<std::wstring>& lines, const gp_Ax2& frame, const std::wstring& origin,
                 const std::wstring& direction)
{
  const std::vector<double> o = After(lines, origin);
  const std::vector<double> d = After(lines, direction);
  // The sizes are checked first so that the loop cannot index past a line that was missing or cut
  // short. Failing here ends this helper but not the calling test.
  ASSERT_EQ(o.size(), 3u);
  ASSERT_EQ(d.size(), 3u);
  for (int k = 0; k < 3; ++k)
  {
    ExpectPrinted(o[k], frame.Location().Coord(k + 1), "origin");
    ExpectPrinted(d[k], frame.Direction().Coord(k + 1), "direction");
  }
}
} // namespace

TEST(ZxGeometryReportReference, BSplineCurvesReadBackAsTheModellingKernelHoldsThem)
{
  std::mt19937 gen(811);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  int planarChecked = 0;
  for (int k = 0; k < 60; ++k)
  {
    const int degree = 1 + int(gen() % 5);
    // Degrees run from 1 to 5 and there are degree + 1 to degree + 6 poles, from a single Bezier
    // span up to curves with several inner knots.
    const int poles = degree + 1 + int(gen() % 6);
    std::vector<double> knots;
    std::vector<int> mults;
    Knots(gen, degree, poles, knots, mults);
    TColgp_Array1OfPnt points(1, poles);
    TColStd_Array1OfReal weights(1, poles);
    // Some curves lie in a plane, some nearly, some far from any.
    const double lift = (k % 3 == 0) ? 0.0 : ((k % 3 == 1) ? 1e-4 : 1.0);
    for (int i = 1; i <= poles; ++i)
    {
      points(i) = gp_Pnt(5 * u(gen), 5 * u(gen), lift * u(gen));
      // Weights lie between 0.5 and 1.5, as a rational curve needs positive ones. They are drawn
      // for the non-rational curves too, so the random sequence does not depend on the kind of
      // curve.
      weights(i) = 0.5 + std::fabs(u(gen));
    }
    TColStd_Array1OfReal occKnots(1, int(knots.size()));
    TColStd_Array1OfInteger occMults(1, int(knots.size()));
    for (std::size_t i = 0; i < knots.size(); ++i)
    {
      occKnots(int(i) + 1) = knots[i];
      occMults(int(i) + 1) = mults[i];
    }
    // Alternating by 2 while the lift changes by 3 brings every mix of rational or not with flat,
    // nearly flat or spatial poles once in six curves.
    const bool rational = (k % 2 == 0);
    Handle(Geom_BSplineCurve) occ = rational ? new Geom_BSplineCurve(points, weights, occKnots, occMults, degree)
                                             : new Geom_BSplineCurve(points, occKnots, occMults, degree);
    ZxPtr<ZxgCurve> ours(zx::occ::ToZxgBSplineCurve(occ, occ->FirstParameter(), occ->LastParameter()));
    ASSERT_FALSE(ours.IsNull()) << k;
    const std::vector<std::wstring> lines = Lines(WriteCurve(ours.Get()));

    // Comparing whole vectors also checks that the line holds exactly one number after its label.
    ASSERT_EQ(After(lines, L"Degree = "), std::vector<double>{double(degree)}) << k;
    ASSERT_EQ(After(lines, L"Number of control points = "), std::vector<double>{double(poles)}) << k;
    ASSERT_EQ(After(lines, L"Number of knots = "), std::vector<double>{double(occ->NbKnots())}) << k;
    const std::size_t first = IndexOf(lines, L"U\t X\t Y\t Z") + 1;
    for (int i = 0; i < poles; ++i)
    {
      const std::vector<double> row = Numbers(lines[first + i]);
      // A row holds the pole's index, its three coordinates and, for a rational curve, its weight.
      // The written index starts at 0, whereas Pole and Weight count from 1.
      ASSERT_EQ(row.size(), rational ? 5u : 4u) << k;
      EXPECT_EQ(row[0], double(i));
      for (int c = 0; c < 3; ++c)
        ExpectPrinted(row[1 + c], occ->Pole(i + 1).Coord(c + 1), "pole");
      if (rational)
        ExpectPrinted(row[4], occ->Weight(i + 1), "weight");
    }
    const std::size_t knotRows = IndexOf(lines, L"Knot\t Value \tMultiplicity") + 1;
    for (int i = 0; i < occ->NbKnots(); ++i)
    {
      // The columns are index, value and multiplicity; a repeated knot takes one row with its
      // multiplicity, so there are NbKnots rows.
      const std::vector<double> row = Numbers(lines[knotRows + i]);
      ASSERT_EQ(row.size(), 3u);
      ExpectPrinted(row[1], occ->Knot(i + 1), "knot");
      EXPECT_EQ(row[2], double(occ->Multiplicity(i + 1)));
    }
    ExpectPrinted(After(lines, L"Parameters: start: ").at(0), occ->FirstParameter(), "start");
    ExpectPrinted(After(lines, L"\t   end: ").at(0), occ->LastParameter(), "end");

    // Planarity beside the modelling kernel's test, where its answer does not hang on the limit.
    std::vector<gp_Pnt> cloud;
    for (int i = 1; i <= poles; ++i)
      cloud.push_back(occ->Pole(i));
    TColgp_Array1OfPnt array(1, poles);
    for (int i = 1; i <= poles; ++i)
      array(i) = cloud[std::size_t(i - 1)];
    // The kernel's classes exclude one another: points that coincide or lie on a line are not
    // called planar, though a plane holds them as well. All three answers therefore count as
    // planar.
    const bool planarLoose = GProp_PEquation(array, 0.02).IsPlanar() || GProp_PEquation(array, 0.02).IsPoint() ||
                             GProp_PEquation(array, 0.02).IsLinear();
    const bool planarTight = GProp_PEquation(array, 0.005).IsPlanar() || GProp_PEquation(array, 0.005).IsPoint() ||
                             GProp_PEquation(array, 0.005).IsLinear();
    // Different answers at 0.02 and 0.005 mean that the result hangs on the tolerance, so such a
    // curve is skipped. Poles lifted by up to 1e-4 are flat under both. Two poles are left out
    // because they define no plane.
    if (poles >= 3 && planarLoose == planarTight)
    {
      const bool oursPlanar = IndexOf(lines, L"This curve is planar") < lines.size();
      EXPECT_EQ(oursPlanar, planarTight) << k;
      ++planarChecked;
    }
  }
  // Guards against the skip above emptying the planarity check: more than 20 of the 60 curves must
  // have been compared.
  EXPECT_GT(planarChecked, 20);
}

TEST(ZxGeometryReportReference, ConicsAndElementarySurfacesReadBackWithTheirFrames)
{
  std::mt19937 gen(812);
  std::uniform_real_distribution<double> radius(0.5, 5.0);
  for (int k = 0; k < 20; ++k)
  {
    const gp_Ax2 frame = RandomFrame(gen);
    // The second radius is at most 0.9 of the first, since an ellipse needs its major radius to be
    // the larger one. With r1 = 2 and a draw of 4, r2 is 1.8.
    const double r1 = radius(gen), r2 = std::min(r1, radius(gen)) * 0.9;

    Handle(Geom_Circle) circle = new Geom_Circle(frame, r1);
    ZxPtr<ZxgCurve> ourCircle(zx::occ::FromGeomCurve(circle, 0.0, 2 * M_PI));
    ASSERT_FALSE(ourCircle.IsNull());
    std::vector<std::wstring> lines = Lines(WriteCurve(ourCircle.Get()));
    ExpectPrinted(After(lines, L"Radius:\t ").at(0), r1, "circle radius");
    ExpectFrame(lines, frame, L"Center\t", L"Z Axis\t");

    Handle(Geom_Ellipse) ellipse = new Geom_Ellipse(frame, r1, r2);
    ZxPtr<ZxgCurve> ourEllipse(zx::occ::FromGeomCurve(ellipse, 0.0, 2 * M_PI));
    ASSERT_FALSE(ourEllipse.IsNull());
    lines = Lines(WriteCurve(ourEllipse.Get()));
    ExpectPrinted(After(lines, L"Radius X:\t ").at(0), r1, "major radius");
    ExpectPrinted(After(lines, L"Radius Y:\t ").at(0), r2, "minor radius");
    ExpectFrame(lines, frame, L"Center\t", L"Z Axis\t");

    const gp_Ax3 axes(frame);
    ZxPtr<ZxgSurface> cylinder(zx::occ::FromGeomSurface(new Geom_CylindricalSurface(axes, r1)));
    ASSERT_FALSE(cylinder.IsNull());
    lines = Lines(WriteSurface(cylinder.Get()));
    ExpectPrinted(After(lines, L"Radius:\t ").at(0), r1, "cylinder radius");
    ExpectFrame(lines, frame, L"Origin:\t ", L"Direction:\t ");

    // The angle runs from 0.1 to 0.67 over the 20 rounds, well inside the open range from 0 to a
    // right angle that OpenCASCADE accepts for a cone.
    const double angle = 0.1 + 0.6 * double(k) / 20.0;
    ZxPtr<ZxgSurface> cone(zx::occ::FromGeomSurface(new Geom_ConicalSurface(axes, angle, r1)));
    ASSERT_FALSE(cone.IsNull());
    lines = Lines(WriteSurface(cone.Get()));
    ExpectPrinted(After(lines, L"Radius:\t ").at(0), r1, "cone radius");
    ExpectPrinted(After(lines, L"Semi-Angle:\t").at(0), angle, "cone semi-angle");
    ExpectFrame(lines, frame, L"Origin:\t ", L"Direction:\t ");

    ZxPtr<ZxgSurface> sphere(zx::occ::FromGeomSurface(new Geom_SphericalSurface(axes, r1)));
    ASSERT_FALSE(sphere.IsNull());
    lines = Lines(WriteSurface(sphere.Get()));
    ExpectPrinted(After(lines, L"Radius:\t ").at(0), r1, "sphere radius");

    // As r2 is below r1, a major radius of r1 + 1 exceeds the minor one by more than 1, so the
    // torus does not cut itself.
    ZxPtr<ZxgSurface> torus(zx::occ::FromGeomSurface(new Geom_ToroidalSurface(axes, r1 + 1.0, r2)));
    ASSERT_FALSE(torus.IsNull());
    lines = Lines(WriteSurface(torus.Get()));
    ExpectPrinted(After(lines, L"Major Radius:\t ").at(0), r1 + 1.0, "major radius");
    ExpectPrinted(After(lines, L"Minor Radius:\t ").at(0), r2, "minor radius");
    ExpectFrame(lines, frame, L"Origin:\t ", L"Direction:\t ");
  }
}

TEST(ZxGeometryReportReference, BSplineSurfacesReadBackAsTheModellingKernelHoldsThem)
{
  std::mt19937 gen(813);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  for (int k = 0; k < 30; ++k)
  {
    const int uDegree = 1 + int(gen() % 3), vDegree = 1 + int(gen() % 3);
    const int nu = uDegree + 1 + int(gen() % 3), nv = vDegree + 1 + int(gen() % 3);
    std::vector<double> uKnots, vKnots;
    std::vector<int> uMults, vMults;
    Knots(gen, uDegree, nu, uKnots, uMults);
    Knots(gen, vDegree, nv, vKnots, vMults);
    TColgp_Array2OfPnt points(1, nu, 1, nv);
    TColStd_Array2OfReal weights(1, nu, 1, nv);
    for (int i = 1; i <= nu; ++i)
      for (int j = 1; j <= nv; ++j)
      {
        // Neighbouring poles stand 1 apart and move by at most 0.3 each, so at least 0.4 remains
        // between them and no two coincide.
        points(i, j) = gp_Pnt(i + 0.3 * u(gen), j + 0.3 * u(gen), u(gen));
        weights(i, j) = 0.5 + std::fabs(u(gen));
      }
    // The OpenCASCADE arrays count from 1, the vectors from 0. The arrays returned here serve as
    // temporaries that live until the surface constructor has finished.
    const auto toArray = [](const std::vector<double>& v) {
      TColStd_Array1OfReal a(1, int(v.size()));
      for (std::size_t i = 0; i < v.size(); ++i)
        a(int(i) + 1) = v[i];
      return a;
    };
    const auto toMults = [](const std::vector<int>& v) {
      TColStd_Array1OfInteger a(1, int(v.size()));
      for (std::size_t i = 0; i < v.size(); ++i)
        a(int(i) + 1) = v[i];
      return a;
    };
    const bool rational = (k % 2 == 1);
    Handle(Geom_BSplineSurface) occ =
        rational ? new Geom_BSplineSurface(points, weights, toArray(uKnots), toArray(vKnots), toMults(uMults),
                                           toMults(vMults), uDegree, vDegree)
                 : new Geom_BSplineSurface(points, toArray(uKnots), toArray(vKnots), toMults(uMults), toMults(vMults),
                                           uDegree, vDegree);
    ZxPtr<ZxgSurface> ours(zx::occ::FromGeomSurface(occ));
    ASSERT_FALSE(ours.IsNull()) << k;
    const std::vector<std::wstring> lines = Lines(WriteSurface(ours.Get(), kTablePrecision));
    ASSERT_EQ(After(lines, L"Degree on U\t "), std::vector<double>{double(uDegree)}) << k;
    ASSERT_EQ(After(lines, L"Degree on V\t "), std::vector<double>{double(vDegree)}) << k;
    const std::size_t first = IndexOf(lines, L"__U__V") + 1;
    // If the heading is missing, first is lines.size() + 1 and the test stops here, before any row
    // is read.
    ASSERT_LT(first, lines.size());
    for (int i = 0; i < nu; ++i)
      for (int j = 0; j < nv; ++j)
      {
        // V runs fastest in the table: with nv = 4 the pole i = 2, j = 1 is on row 2 * 4 + 1 = 9
        // after the heading.
        const std::vector<double> row = Numbers(lines[first + std::size_t(i * nv + j)]);
        ASSERT_EQ(row.size(), rational ? 6u : 5u) << k;
        EXPECT_EQ(row[0], double(i));
        EXPECT_EQ(row[1], double(j));
        for (int c = 0; c < 3; ++c)
          ExpectPrinted(row[2 + c], occ->Pole(i + 1, j + 1).Coord(c + 1), "pole", kTablePrecision);
        if (rational)
          ExpectPrinted(row[5], occ->Weight(i + 1, j + 1), "weight", kTablePrecision);
      }
    // Two lines, the title found here and one more, come before the first knot row, hence the 2
    // where the pole table needs 1.
    const std::size_t uRows = IndexOf(lines, L"LIST OF U KNOTS") + 2;
    for (int i = 0; i < occ->NbUKnots(); ++i)
    {
      const std::vector<double> row = Numbers(lines[uRows + std::size_t(i)]);
      ASSERT_EQ(row.size(), 3u);
      ExpectPrinted(row[1], occ->UKnot(i + 1), "u knot", kTablePrecision);
      EXPECT_EQ(row[2], double(occ->UMultiplicity(i + 1)));
    }
    const std::size_t vRows = IndexOf(lines, L"LIST OF V KNOTS") + 2;
    for (int i = 0; i < occ->NbVKnots(); ++i)
    {
      // The V knots are read by the same layout as the U knots, but with their own count, since
      // the two directions have independent degrees and knot vectors.
      const std::vector<double> row = Numbers(lines[vRows + std::size_t(i)]);
      ASSERT_EQ(row.size(), 3u);
      ExpectPrinted(row[1], occ->VKnot(i + 1), "v knot", kTablePrecision);
      EXPECT_EQ(row[2], double(occ->VMultiplicity(i + 1)));
    }
  }
}
