// The curve and surface writers of the properties report: what each level of detail writes, the
// scale rules, the tables of B-spline surfaces, the members of composite and derived kinds, and
// the stream left as the host gave it.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "ZxTestMemoryFixture.h"

#include <zx/containers/ZxPtr.h>
#include <zx/containers/ZxTArray.h>
#include <zx/containers/ZxTStructArray.h>
#include <zx/curves/ZxgBSplineCurve.h>
#include <zx/curves/ZxgCompositeCurve.h>
#include <zx/curves/ZxgConics.h>
#include <zx/curves/ZxgDataCurves.h>
#include <zx/curves/ZxgHelix.h>
#include <zx/curves/ZxgLine.h>
#include <zx/curves/ZxgPolyLine.h>
#include <zx/surfaces/ZxgBSplineSurface.h>
#include <zx/surfaces/ZxgDataSurfaces.h>
#include <zx/surfaces/ZxgElementarySurfaces.h>

#include "properties/ZxgCurvePropertiesWriter.h"
#include "properties/ZxgSurfacePropertiesWriter.h"

namespace
{
// Builds small curves and surfaces, passes them to WriteCurveInformation or
// WriteSurfaceInformation, and compares the wide text that comes out with literal strings. The
// fixture's helpers open a fresh string stream for each call, so texts from different calls never
// mix, and the free functions below supply geometry whose numbers are easy to follow by hand. In
// these tests flags 0 and 1 stand for the bare title and counts, 2 for the main geometry and 4 for
// the fullest text, with a scale factor applied on the way out. The interval test builds writer
// objects directly, and the last test uses its own stream to look at the state left behind.
class GeometryWriters : public ZxTestMemoryFixture
{
protected:
  // The writer must return the very stream pointer it was given, and this is checked for every
  // curve written through here. The check is an EXPECT because a gtest ASSERT can't be used in a
  // function that returns a value. A null curve is passed on unchanged, which the "Unknown type"
  // check needs.
  std::wstring Curve(ZxgCurve* curve, int flags, double scale = 1.0, const ZxgInterval* interval = nullptr)
  {
    std::wostringstream text;
    ZxosStream stream(text);
    EXPECT_EQ(WriteCurveInformation(curve, interval, flags, &stream, scale), &stream);
    return text.str();
  }
  // The surface counterpart of Curve, with the same check on the returned stream but no trim
  // interval to pass on.
  std::wstring Surface(ZxgSurface* surface, int flags, double scale = 1.0)
  {
    std::wostringstream text;
    ZxosStream stream(text);
    EXPECT_EQ(WriteSurfaceInformation(surface, flags, &stream, scale), &stream);
    return text.str();
  }
};

// Finds the part anywhere in the text, so neighbouring lines stay unchecked. A part that begins
// with "\r\n" is tied to the start of a line: "\r\nRadius:" does not match inside "Minor Radius:".
bool Has(const std::wstring& text, const std::wstring& part)
{
  return text.find(part) != std::wstring::npos;
}

// The direction is the full difference of the points, not a unit vector, so the interval 0 to 1
// ends exactly at the second point. From (0,0,0) to (3,4,0), parameter 1 gives (3,4,0) and the
// length is 5. Another interval or a normalised direction would change the end points the tests
// expect.
ZxPtr<ZxgCurve> Segment(const ZxgVector3d& from, const ZxgVector3d& to)
{
  ZxPtr<ZxgCurve> line;
  EXPECT_EQ(ZxgLine::Create(from, to - from, line), 0);
  line->SetInterval(ZxgInterval(0.0, 1.0));
  return line;
}

// The frame is the default one, so the centre is the origin and the axes are those of the world.
// The result is a second smart pointer made from the raw one while the local pointer still holds
// the circle, so the object survives the return.
ZxPtr<ZxgCurve> Circle(double radius)
{
  ZxPtr<ZxgCircle> circle;
  ZxgAxis2Placement frame;
  frame.InitDefaultFrame();
  EXPECT_EQ(ZxgCircle::Create(frame, radius, circle), 0);
  return ZxPtr<ZxgCurve>(circle.Get());
}

// Makes a curve of a single span that starts at the first pole and ends at the last. The degree is
// the pole count less one, and both knots have multiplicity degree + 1. With 4 poles the degree is
// 3 and the multiplicities are 4 and 4, whose sum 8 equals poles + degree + 1, as a B-spline
// requires. Pass at least two poles, and one weight per pole if weights are given.
ZxPtr<ZxgCurve> BSplineCurve(std::initializer_list<ZxgVector3d> poles, const ZxTArray<double>* weights = nullptr)
{
  ZxTStructArray<ZxgVector3d> points;
  for (const ZxgVector3d& p : poles)
    points.Add(p);
  const int degree = int(points.GetCount()) - 1;
  ZxTArray<double> knots;
  ZxTArray<int> multiplicities;
  knots.Add(0.0);
  knots.Add(1.0);
  multiplicities.Add(degree + 1);
  multiplicities.Add(degree + 1);
  ZxgBSplineCurve* curve = nullptr;
  EXPECT_EQ(ZxgBSplineCurve::Create(degree, points, weights, knots, multiplicities, false, curve), 0);
  return ZxPtr<ZxgCurve>(curve);
}

// A 2 x 3 surface: degree 1 in U, 2 in V, control points (i, j, i + j).
ZxPtr<ZxgBSplineSurface> BSplineSurface(bool rational)
{
  ZxgVector3d points[6];
  double weights[6];
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 3; ++j)
    {
      // Row by row with V running fastest: pole (1, 2) lands at index 3 * 1 + 2 = 5. The expected
      // table lists its rows in the same order.
      points[3 * i + j] = ZxgVector3d(i, j, i + j);
      // Weights grow with V only: 1.0, 1.25 and 1.5 in both rows. They are filled in either case
      // but passed on only for a rational surface.
      weights[3 * i + j] = 1.0 + 0.25 * j;
    }
  // Both directions share these knot values and differ in multiplicity, which is degree + 1: 2 in
  // U and 3 in V. The sums 4 and 6 match 2 + 1 + 1 and 3 + 2 + 1, so a change of degree or pole
  // count must change these too.
  const double knots[2] = {0.0, 1.0};
  const int uMultiplicities[2] = {2, 2}, vMultiplicities[2] = {3, 3};
  ZxPtr<ZxgBSplineSurface> surface(new ZxgBSplineSurface);
  EXPECT_EQ(surface->SetData(1, 2, 2, 3, points, rational ? weights : nullptr, 2, knots, uMultiplicities, 2, knots,
                             vMultiplicities),
            0);
  return surface;
}
} // namespace

// Whole texts are compared here, so one extra line at these low flags makes the test fail.
TEST_F(GeometryWriters, WithoutDataFlagsEachKindWritesItsTitleAndCountsOnly)
{
  ZxTStructArray<ZxgVector3d> vertices;
  vertices.Add(ZxgVector3d(0, 0, 0));
  vertices.Add(ZxgVector3d(1, 0, 0));
  vertices.Add(ZxgVector3d(1, 1, 0));
  ZxPtr<ZxgPolyLine> polyline;
  ASSERT_EQ(ZxgPolyLine::Create(vertices, 3, polyline), 0);
  const ZxPtr<ZxgCurve> a = Segment(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 0, 0));
  const ZxPtr<ZxgCurve> b = Segment(ZxgVector3d(1, 0, 0), ZxgVector3d(1, 1, 0));
  ZxTArray<ZxgCurve*> segments;
  segments.Add(a.Get());
  segments.Add(b.Get());
  // Parallel to the segments: entry i gives the sense of segment i, so both arrays must have the
  // same length.
  ZxTArray<bool> senses;
  senses.Add(true);
  senses.Add(false);
  ZxPtr<ZxgCompositeCurve> composite;
  ASSERT_EQ(ZxgCompositeCurve::Create(segments, false, senses, 3, composite), 0);
  ZxgAxis2Placement frame;
  frame.InitDefaultFrame();
  ZxPtr<ZxgSurface> cylinder(new ZxgCylinder(frame, 2.0));

  // Flags 0 and 1 must give identical text for every kind below.
  for (int flags : {0, 1})
  {
    EXPECT_EQ(Curve(a.Get(), flags), L"LINE\r\n");
    EXPECT_EQ(Curve(Circle(2.0).Get(), flags), L"CIRCLE ARC\r\n");
    // The B-spline kinds close their title with an empty line even when no data follows; the other
    // kinds do not.
    EXPECT_EQ(Curve(BSplineCurve({ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 0)}).Get(), flags), L"B SPLINE CURVE\r\n\r\n");
    EXPECT_EQ(Curve(polyline.Get(), flags), L"POLYLINE\r\nNumber of points = 3\r\n");
    EXPECT_EQ(Curve(composite.Get(), flags), L"COMPOSITE CURVE\r\nNumber of segments = 2\r\n");
    EXPECT_EQ(Surface(cylinder.Get(), flags), L"CYLINDER\r\n");
    EXPECT_EQ(Surface(BSplineSurface(false).Get(), flags), L"B SPLINE SURFACE\r\n\r\n");
  }
  // Null input is a supported case: the text is one line, and the helper still checks that the
  // stream comes back.
  EXPECT_EQ(Curve(nullptr, 4), L"Unknown type\r\n");
  EXPECT_EQ(Surface(nullptr, 4), L"Unknown type\r\n");
}

TEST_F(GeometryWriters, LineAndCircleValuesWithTheScaleRules)
{
  const ZxPtr<ZxgCurve> line = Segment(ZxgVector3d(0, 0, 0), ZxgVector3d(3, 4, 0));
  // The length is the root of 9 + 16, that is 5. The parameters are those of the interval set in
  // Segment, not distances along the line.
  EXPECT_EQ(Curve(line.Get(), 4), L"LINE\r\n"
                                  L"\t\t X\t Y\t Z\r\n"
                                  L"Start point:\t 0.000000\t 0.000000\t 0.000000\r\n"
                                  L"End point:\t 3.000000\t 4.000000\t 0.000000\r\n"
                                  L"Length:\t 5.000000\r\n"
                                  L"Parameters: start:\t 0.000000\r\n"
                                  L"\t    end:\t 1.000000\r\n");
  // Flag 2: the points, no length.
  EXPECT_EQ(Curve(line.Get(), 2, 2.0), L"LINE\r\n"
                                       L"\t\t X\t Y\t Z\r\n"
                                       L"Start point:\t 0.000000\t 0.000000\t 0.000000\r\n"
                                       L"End point:\t 6.000000\t 8.000000\t 0.000000\r\n");

  const ZxPtr<ZxgCurve> circle = Circle(2.0);
  // The two scales show that the radius is multiplied on output: 2 at scale 1 and 4 at scale 2.
  // The curve itself is not changed between the calls.
  EXPECT_TRUE(Has(Curve(circle.Get(), 4), L"\r\nRadius:\t 2.000000\r\n"));
  EXPECT_TRUE(Has(Curve(circle.Get(), 4, 2.0), L"\r\nRadius:\t 4.000000\r\n"));
  EXPECT_TRUE(Has(Curve(circle.Get(), 4), L"\r\nStart Angle:\t 0.000000\r\nEnd Angle:\t 360.000000\r\n"));
  // A scale factor of 3 on the circle's frame as well: 2 x 3 x 2.
  ZxgAxis2Placement frame;
  frame.InitDefaultFrame();
  // The default frame moves nothing, so only the three factors change the circle. This must come
  // after the checks above, which count on the untransformed radius.
  ASSERT_EQ(circle->Transform(frame, 3.0, 3.0, 3.0), 0);
  const std::wstring scaled = Curve(circle.Get(), 4, 2.0);
  EXPECT_TRUE(Has(scaled, L"\r\nRadius:\t 12.000000\r\n")) << scaled;
  // The centre line is scaled, the axes are not.
  EXPECT_TRUE(Has(scaled, L"Center\t0.000000\t 0.000000\t 0.000000\r\nX Axis\t1.000000\t 0.000000\t 0.000000\r\n"));
}

TEST_F(GeometryWriters, ConicRadiiUseTheirOwnScaleFactors)
{
  ZxgAxis2Placement frame;
  frame.InitDefaultFrame();
  ZxgEllipse* ellipse = nullptr;
  ASSERT_EQ(ZxgEllipse::Create(frame, 3.0, 1.0, ellipse), 0);
  // Create hands back a raw pointer, and the smart pointer takes it over here. The raw one stays
  // in use for GetData, which is fine as long as the smart pointer lives.
  ZxPtr<ZxgCurve> e(ellipse);
  // Unequal factors for X and Y, so that a mix-up of the two would show in the radii.
  ASSERT_EQ(e->Transform(frame, 2.0, 5.0, 1.0), 0);
  ZxgAxis2Placement ellipseFrame;
  double rx = 0, ry = 0;
  ZxgVector3d factors;
  ellipse->GetData(ellipseFrame, rx, ry, factors);
  const std::wstring text = Curve(e.Get(), 4);
  wchar_t expected[200];
  // The expected radii come from the ellipse's own data rather than from fixed numbers, so the
  // check follows whatever radii and factors the curve holds after the transform. %f gives six
  // decimals, as the report does. The text stops before the angle value, which is left unchecked.
  std::swprintf(expected, 200, L"Radius X:\t %f\r\nRadius Y:\t %f\r\nStart Angle (deg):\t ", rx * factors.x,
                ry * factors.y);
  EXPECT_TRUE(Has(text, expected)) << text;
  EXPECT_TRUE(Has(text, L"ELLIPSE ARC\r\n"));

  ZxgParabola* parabola = nullptr;
  ASSERT_EQ(ZxgParabola::Create(frame, 0.5, parabola), 0);
  ZxPtr<ZxgCurve> p(parabola);
  ASSERT_EQ(p->Transform(frame, 4.0, 4.0, 4.0), 0);
  // The focal distance takes the writer's scale only, never the frame's factors.
  double focal = 0.0;
  parabola->GetData(ellipseFrame, focal, factors);
  // With a focal distance of 0.5 and a scale of 3 the text reads 1.500000. Had the frame's factor
  // 4 been used as well, it would read 6.000000.
  std::swprintf(expected, 200, L"Focal distance = %f\r\n", focal * 3.0);
  const std::wstring parabolaText = Curve(p.Get(), 4, 3.0);
  EXPECT_TRUE(Has(parabolaText, expected)) << parabolaText;
  // Unlike the ellipse, the parabola gets no angle lines at all, even at flag 4.
  EXPECT_FALSE(Has(parabolaText, L"Angle"));

  ZxgHyperbola* hyperbola = nullptr;
  ASSERT_EQ(ZxgHyperbola::Create(frame, 2.0, 1.0, hyperbola), 0);
  ZxPtr<ZxgCurve> h(hyperbola);
  const std::wstring hyperbolaText = Curve(h.Get(), 4);
  // The second label has no colon before its tab while the first one has; the match is exact, so
  // both must stay as they are.
  EXPECT_TRUE(Has(hyperbolaText, L"Length of semi axis:\t 2.000000\r\nLength of semi imaginary axis\t 1.000000\r\n"))
      << hyperbolaText;
}

TEST_F(GeometryWriters, BSplineCurveTablesClosureAndPlanarity)
{
  // Two control points: planar whatever they are; not closed.
  const std::wstring two = Curve(BSplineCurve({ZxgVector3d(0, 0, 0), ZxgVector3d(1, 2, 3)}).Get(), 4);
  // The knot count is that of distinct values. Two knots are reported although their
  // multiplicities add up to 4.
  EXPECT_TRUE(Has(two, L"\r\nDegree = 1\r\nNumber of control points = 2\r\nNumber of knots = 2\r\n\r\n"));
  EXPECT_TRUE(Has(two, L"LIST OF CONTROL POINTS \r\nU\t X\t Y\t Z\r\n0\t 0.000000\t 0.000000\t 0.000000\r\n"
                       L"1\t 1.000000\t 2.000000\t 3.000000\r\n\r\n"));
  EXPECT_TRUE(Has(two, L"LIST OF KNOTS & MULTIPLICITIES\r\nKnot\t Value \tMultiplicity\r\n0\t 0.000000\t2\r\n"
                       L"1\t 1.000000\t2\r\n"));
  EXPECT_TRUE(Has(two, L"This curve is not closed.\r\nThis curve is planar with a precision of 0.01.\r\n"));

  // Poles climbing round a turn of a helix: not planar.
  const std::wstring helixLike = Curve(BSplineCurve({ZxgVector3d(1, 0, 0), ZxgVector3d(0, 1, 0.5),
                                                     ZxgVector3d(-1, 0, 1), ZxgVector3d(0, -1, 1.5)})
                                           .Get(),
                                       4);
  // Seen from the first pole, the others lie at (-1, 1, 0.5), (-2, 0, 1) and (-1, -1, 1.5). Their
  // triple product is 2, not zero, so no plane holds all four poles.
  EXPECT_TRUE(Has(helixLike, L"This curve is not planar.\r\n"));
  // Four poles in one plane away from the axes: planar.
  EXPECT_TRUE(Has(Curve(BSplineCurve({ZxgVector3d(1, 0, 0), ZxgVector3d(0, 1, 0), ZxgVector3d(-1, 0, 0),
                                      ZxgVector3d(1, 0, 0)})
                            .Get(),
                        4),
                  L"This curve is closed.\r\nThis curve is planar"));

  ZxTArray<double> weights;
  for (double w : {1.0, 0.5, 2.0})
    weights.Add(w);
  const std::wstring rational =
      Curve(BSplineCurve({ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 0), ZxgVector3d(2, 0, 0)}, &weights).Get(), 4);
  // Weights add a fifth column, and the poles are written as given, not multiplied by their
  // weight: the second stays (1, 1, 0) beside 0.5.
  EXPECT_TRUE(Has(rational, L"U\t X\t Y\t Z\t Weight\r\n0\t 0.000000\t 0.000000\t 0.000000\t 1.000000\r\n"
                            L"1\t 1.000000\t 1.000000\t 0.000000\t 0.500000\r\n"));
}

TEST_F(GeometryWriters, CompositeSegmentsInSummaryAndInFullAndTheHelixPitchKinds)
{
  const ZxPtr<ZxgCurve> a = Segment(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 0, 0));
  const ZxPtr<ZxgCurve> b = Segment(ZxgVector3d(1, 0, 0), ZxgVector3d(1, 1, 0));
  ZxTArray<ZxgCurve*> segments;
  segments.Add(a.Get());
  segments.Add(b.Get());
  ZxTArray<bool> senses;
  senses.Add(true);
  senses.Add(false);
  ZxPtr<ZxgCompositeCurve> composite;
  ASSERT_EQ(ZxgCompositeCurve::Create(segments, false, senses, 3, composite), 0);
  // At flag 2 the members shrink to their titles, although a line written by itself at flag 2 also
  // shows its points. The sense follows each member and comes from the senses array.
  EXPECT_EQ(Curve(composite.Get(), 2), L"COMPOSITE CURVE\r\nNumber of segments = 2\r\n"
                                       L"\tSubcurve 1\r\nLINE\r\n Sense: Normal\r\n"
                                       L"\tSubcurve 2\r\nLINE\r\n Sense: Inverted\r\n"
                                       L"This composite curve is not closed\r\n\r\n\r\n");
  // Flag 4 reaches the members too, so each line brings its point table and length.
  const std::wstring full = Curve(composite.Get(), 4);
  EXPECT_TRUE(Has(full, L"\tSubcurve 2\r\nLINE\r\n\t\t X\t Y\t Z\r\n"));
  EXPECT_TRUE(Has(full, L"Length:\t 1.000000\r\n"));

  ZxgAxis2Placement frame;
  frame.InitDefaultFrame();
  ZxgHelix* variable = nullptr;
  ASSERT_EQ(ZxgHelix::CreateVariablePitch(frame, 1.0, 2.0, 0.5, 0.0, true, variable), 0);
  ZxPtr<ZxgCurve> v(variable);
  // At flag 4 a variable pitch helix still gives only its title and the kind of pitch. The whole
  // text is compared, so the values of the constant kind must not appear.
  EXPECT_EQ(Curve(v.Get(), 4), L"HELIX\r\nVariable Pitch\r\n");
  ZxgHelix* constant = nullptr;
  ASSERT_EQ(ZxgHelix::Create(frame, 1.0, 2.0, 0.0, false, constant), 0);
  ZxPtr<ZxgCurve> c(constant);
  // Scale 3 acts on lengths only: the start point goes from 1 to 3 and the pitch from 2 to 6,
  // while the direction stays a unit vector.
  EXPECT_EQ(Curve(c.Get(), 4, 3.0), L"HELIX\r\nConstant Pitch\r\nOrientation:\tClockwise\r\n"
                                    L"Start point:\t 3.000000\t 0.000000\t 0.000000\r\n"
                                    L"Origin:\t 0.000000\t 0.000000\t 0.000000\r\n"
                                    L"Direction:\t 0.000000\t 0.000000\t 1.000000\r\n"
                                    L"Pitch:\t 6.000000\r\nRadius Evolution:\t 0.000000\r\n");
  // The variable helix rises by pitch + pitchEvolution / 2 over its first turn.
  double start[3], end[3];
  ASSERT_EQ(v->GetEndPoints(start, end), 0);
  // Pitch 2 and evolution 0.5 give 2 + 0.25 = 2.25. The helix axis is Z in the default frame, so
  // index 2 of the end points holds the rise.
  EXPECT_NEAR(end[2] - start[2], 2.25, 1e-12);
}

TEST_F(GeometryWriters, TrimIntervalIsKeptOnlyWhenItCutsTheCurve)
{
  const ZxPtr<ZxgCurve> line = Segment(ZxgVector3d(0, 0, 0), ZxgVector3d(10, 0, 0));
  std::wostringstream text;
  ZxosStream stream(text);
  const ZxgInterval whole(-1e-12, 10.0 + 1e-11), part(2.0, 5.0), empty;
  // A null interval, an empty one and this one, which overshoots by tiny amounts, all end up as an
  // empty trim interval, meaning no trim.
  EXPECT_TRUE(ZxgLinePropertiesWriter(line.Get(), &whole, 4, &stream, 1.0).GetTrimInterval().IsEmpty());
  EXPECT_TRUE(ZxgLinePropertiesWriter(line.Get(), &empty, 4, &stream, 1.0).GetTrimInterval().IsEmpty());
  EXPECT_TRUE(ZxgLinePropertiesWriter(line.Get(), nullptr, 4, &stream, 1.0).GetTrimInterval().IsEmpty());
  // The writer is a temporary that is gone after this statement, so the interval is copied for the
  // checks below. Those compare exactly, because the bounds must be kept unchanged.
  const ZxgInterval kept = ZxgLinePropertiesWriter(line.Get(), &part, 4, &stream, 1.0).GetTrimInterval();
  EXPECT_EQ(kept.start, 2.0);
  EXPECT_EQ(kept.end, 5.0);
  // A writer of another kind writes nothing and answers -1.
  EXPECT_EQ(ZxgCirclePropertiesWriter(line.Get(), nullptr, 4, &stream, 1.0).Write(), -1);
  // All writers above share this stream, so the empty text shows that neither building them nor
  // the refused Write put out anything.
  EXPECT_EQ(text.str(), L"");
}

TEST_F(GeometryWriters, BSplineSurfaceTableInFieldsUnderAPaddedHeader)
{
  const std::wstring plain = Surface(BSplineSurface(false).Get(), 4);
  EXPECT_TRUE(Has(plain, L"B SPLINE SURFACE\r\n\r\nDegree on U\t 1\r\nDegree on V\t 2\r\n\r\n"
                         L"Parameters U : start : 0.000000 end : 1.000000\r\n"
                         L"Parameters V : start : 0.000000 end : 1.000000\r\n\r\n"));
  // Each index is right-aligned in 6 characters and each coordinate in 14. The header is a fixed
  // string with underscores and does not follow these widths.
  EXPECT_TRUE(Has(plain, L"LIST OF CONTROL POINTS\r\n"
                         L"__U__V_______X________Y_________Z\r\n"
                         L"     0     0      0.000000      0.000000      0.000000\r\n"
                         L"     0     1      0.000000      1.000000      1.000000\r\n"
                         L"     0     2      0.000000      2.000000      2.000000\r\n"
                         L"     1     0      1.000000      0.000000      1.000000\r\n"
                         L"     1     1      1.000000      1.000000      2.000000\r\n"
                         L"     1     2      1.000000      2.000000      3.000000\r\n\r\n"))
      << plain;
  // The U and V rows differ by one blank: V rows have a space between the value and the tab, U
  // rows do not. Host programs see exactly this text, so the two can't share one expected string.
  EXPECT_TRUE(Has(plain, L"LIST OF U KNOTS and MULTIPLICITIES \r\nKnots\tValue\tMultiplicities\r\n"
                         L"0 \t0.000000\t2\r\n1 \t1.000000\t2\r\n\r\n"
                         L"LIST OF V KNOTS and MULTIPLICITIES \r\nKnots\tValue\tMultiplicities\r\n"
                         L"0 \t0.000000 \t3\r\n1 \t1.000000 \t3\r\n"));

  // Scale 2 doubles the poles but leaves the weights alone: pole (0, 1, 1) is written as (0, 2, 2)
  // with its weight still 1.25.
  const std::wstring rational = Surface(BSplineSurface(true).Get(), 4, 2.0);
  EXPECT_TRUE(Has(rational, L"LIST OF CONTROL POINTS and WEIGHTS\r\n"
                            L"__U__V_______X________Y_________Z____Weight\r\n"
                            L"     0     0      0.000000      0.000000      0.000000      1.000000\r\n"
                            L"     0     1      0.000000      2.000000      2.000000      1.250000\r\n"))
      << rational;
  // Flag 2 alone: degrees and parameters, no tables.
  EXPECT_FALSE(Has(Surface(BSplineSurface(false).Get(), 2), L"LIST OF"));
}

TEST_F(GeometryWriters, AnalyticSurfacesScaleRadiiOnlyAndTheConeTurnsWhenReversed)
{
  ZxgAxis2Placement frame;
  frame.InitDefaultFrame();
  // A location away from the origin makes the scale visible there too: at scale 2 it is written as
  // (2, 4, 6), while the direction is unchanged.
  frame.location = ZxgVector3d(1, 2, 3);
  ZxPtr<ZxgSurface> cylinder(new ZxgCylinder(frame, 2.0));
  EXPECT_EQ(Surface(cylinder.Get(), 2, 2.0), L"CYLINDER\r\n\t X\t Y\t Z\r\n"
                                             L"Origin:\t 2.000000\t 4.000000\t 6.000000\r\n"
                                             L"Direction:\t 0.000000\t 0.000000\t 1.000000\r\n"
                                             L"Radius:\t 4.000000\r\n");
  ZxPtr<ZxgSurface> sphere(new ZxgSphere(frame, 1.5));
  EXPECT_EQ(Surface(sphere.Get(), 2), L"SPHERE\r\n\t X\t Y\t Z\r\nOrigin:\t 1.000000\t 2.000000\t 3.000000\r\n"
                                      L"Radius:\t 1.500000\r\n");
  ZxPtr<ZxgSurface> torus(new ZxgTorus(frame, 5.0, 1.0));
  EXPECT_TRUE(Has(Surface(torus.Get(), 2, 2.0), L"Major Radius:\t 10.000000\r\nMinor Radius:\t 2.000000\r\n"));
  ZxPtr<ZxgSurface> plane(new ZxgPlane(frame));
  EXPECT_EQ(Surface(plane.Get(), 2), L"PLANE\r\n\t\t X\t Y\t Z\r\nOrigin:\t\t 1.000000\t 2.000000\t 3.000000\r\n"
                                     L"Normal:\t\t 0.000000\t 0.000000\t 1.000000\r\n"
                                     L"Tangent 1:\t 1.000000\t 0.000000\t 0.000000\r\n"
                                     L"Tangent 2:\t 0.000000\t 1.000000\t 0.000000\r\n");

  // Reversing negates the direction component by component. The zeros become negative zeros, which
  // print as -0.000000, so the minus signs in the expected text are intended.
  for (bool reversed : {false, true})
  {
    ZxPtr<ZxgCone> cone(new ZxgCone(frame, 1.0, 0.5, reversed));
    const std::wstring text = Surface(cone.Get(), 2);
    EXPECT_TRUE(Has(text, reversed ? L"Direction:\t -0.000000\t -0.000000\t -1.000000\r\n"
                                   : L"Direction:\t 0.000000\t 0.000000\t 1.000000\r\n"))
        << text;
    // The semi-angle as the cone gives it.
    EXPECT_TRUE(Has(text, L"Radius:\t 1.000000\r\nSemi-Angle:\t0.500000\r\n")) << text;
  }
}

TEST_F(GeometryWriters, MembersOfDerivedSurfacesAndCurves)
{
  ZxgAxis2Placement frame;
  frame.InitDefaultFrame();
  // Revolution without its profile.
  ZxPtr<ZxgSurface> revolution(new ZxgSurfOfRevolution(nullptr, ZxgVector3d(0, 0, 0), ZxgVector3d(0, 0, 1),
                                                       ZxgVector3d(1, 0, 0)));
  EXPECT_TRUE(Has(Surface(revolution.Get(), 2),
                  L"PROFILE CURVE INFORMATION\r\nNo Information on basis curve.\r\n\r\n"));
  // With a profile moved by the surface's frame: the copy is written, the member stays.
  const ZxPtr<ZxgCurve> profile = Segment(ZxgVector3d(1, 0, 0), ZxgVector3d(1, 0, 2));
  ZxPtr<ZxgSurface> placed(new ZxgSurfOfRevolution(profile.Get(), ZxgVector3d(0, 0, 0), ZxgVector3d(0, 0, 1),
                                                   ZxgVector3d(1, 0, 0)));
  ZxgAxis2Placement moved = frame;
  moved.location = ZxgVector3d(10, 0, 0);
  // The profile starts at x = 1 and the frame moves it by 10, hence the 11 in the text below.
  ASSERT_EQ(placed->Transform(moved, 1.0, 1.0, 1.0), 0);
  EXPECT_TRUE(Has(Surface(placed.Get(), 2), L"PROFILE CURVE INFORMATION\r\nLINE\r\n\t\t X\t Y\t Z\r\n"
                                            L"Start point:\t 11.000000\t 0.000000\t 0.000000\r\n"));
  double start[3], end[3];
  profile->GetEndPoints(start, end);
  // The exact comparison proves that writing left the shared profile untouched; a writer that
  // moved the member itself would give 11 here.
  EXPECT_EQ(start[0], 1.0);

  // A ruled surface writes both headings; a generic fillet only those of its curves.
  ZxPtr<ZxgSurface> ruled(new ZxgRuledSurface(profile.Get(), nullptr));
  const std::wstring ruledText = Surface(ruled.Get(), 2);
  EXPECT_TRUE(Has(ruledText, L"\r\nFIRST CURVE INFORMATION\r\nLINE\r\n"));
  EXPECT_TRUE(Has(ruledText, L"\r\nSECOND CURVE INFORMATION\r\nNo Information on second curve.\r\n\r\n"));
  // Only the third argument is a curve. The text shows it under the second heading, while the
  // first curve leaves just its "No Information" line.
  ZxPtr<ZxgSurface> fillet(new ZxgGenericFilletSpine(nullptr, nullptr, profile.Get()));
  const std::wstring filletText = Surface(fillet.Get(), 2);
  EXPECT_FALSE(Has(filletText, L"FIRST CURVE INFORMATION"));
  EXPECT_FALSE(Has(filletText, L"SPINE"));
  EXPECT_TRUE(Has(filletText, L"No Information on first curve.\r\n\r\n\r\n\r\nSECOND CURVE INFORMATION\r\nLINE\r\n"));

  // The offset distance takes the first factor and the scale.
  ZxPtr<ZxgSurface> basis(new ZxgPlane(frame));
  ZxPtr<ZxgSurface> offset(new ZxgOffsetSurface(basis.Get(), 0.5));
  ASSERT_EQ(offset->Transform(frame, 2.0, 2.0, 2.0), 0);
  // 0.5 times the factor 2 times the scale 3 gives 3.
  EXPECT_TRUE(Has(Surface(offset.Get(), 2, 3.0), L"Offset distance = 3.000000\r\n\r\nBASIS SURFACE INFORMATION\r\nPLANE\r\n"));

  // An intersection curve writes the basis members that are surfaces, moved by the curve's frame.
  ZxTStructArray<ZxgIntersectionPoint> records;
  ZxgIntersectionCurve* made = nullptr;
  ASSERT_EQ(ZxgIntersectionCurve::Create(records, basis.Get(), profile.Get(), made), 0);
  ZxPtr<ZxgCurve> intersection(made);
  const std::wstring intersectionText = Curve(intersection.Get(), 2);
  // The second basis member is a line, and the comparison of the whole text shows that it leaves
  // no trace, not even a heading. The record list may be empty.
  EXPECT_EQ(intersectionText, L"INTERSECTION CURVE\r\n\r\nBASIS SURFACE INFORMATION\r\nPLANE\r\n\t\t X\t Y\t Z\r\n"
                              L"Origin:\t\t 0.000000\t 0.000000\t 0.000000\r\n"
                              L"Normal:\t\t 0.000000\t 0.000000\t 1.000000\r\n"
                              L"Tangent 1:\t 1.000000\t 0.000000\t 0.000000\r\n"
                              L"Tangent 2:\t 0.000000\t 1.000000\t 0.000000\r\n");
}

TEST_F(GeometryWriters, DeepMembersEndAndTheStreamIsLeftAsTheHostGaveIt)
{
  // Forty transformed surfaces, each on the next: the nesting ends with "Unknown type".
  ZxgAxis2Placement frame;
  frame.InitDefaultFrame();
  ZxPtr<ZxgSurface> inner(new ZxgPlane(frame));
  // Each wrapper is built on the current surface before the pointer is replaced, so the chain
  // depends on every wrapper keeping its own reference to its basis.
  for (int i = 0; i < 40; ++i)
    inner = ZxPtr<ZxgSurface>(new ZxgTransfoSurface(inner.Get()));
  const std::wstring deep = Surface(inner.Get(), 2);
  EXPECT_TRUE(Has(deep, L"Unknown type\r\n"));
  // The plane sits at the bottom of the chain, so its missing title shows that the nesting was cut
  // off before it. The exact limit is not fixed here, only that it is passed within 40 levels.
  EXPECT_FALSE(Has(deep, L"PLANE"));

  std::wostringstream text;
  ZxosStream stream(text);
  // A standard stream drops its width after a formatted output but keeps its fill until someone
  // sets it. The fill therefore needs a reset of its own, and the check expects a blank rather
  // than the star set here.
  text.fill(L'*');
  text.width(9);
  WriteSurfaceInformation(BSplineSurface(true).Get(), 4, &stream, 1.0);
  EXPECT_EQ(text.fill(), L' ');
  EXPECT_EQ(text.width(), 0);
  // The call above left a blank, so a new fill is set first; otherwise the last check would pass
  // without the curve writer doing anything.
  text.fill(L'#');
  WriteCurveInformation(Circle(1.0).Get(), nullptr, 4, &stream, 1.0);
  EXPECT_EQ(text.fill(), L' ');
}
