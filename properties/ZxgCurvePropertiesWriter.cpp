/*
 * Prints one curve as labelled text: a title first, then more as flags 2 and 4 allow.
 * WriteCurveInformation is the way in: it picks a writer by the curve's type, and that writer
 * checks the type again and prints through a ZxReportLines built on the shared stream and scale.
 * The four conics share one routine, while the other kinds have their own Write. Composite curves
 * call back into WriteCurveInformation for their segments, and intersection curves and blend
 * boundaries hand moved copies of their surfaces to the surface writers, so curve and surface
 * reports can nest in each other.
 */
#include "properties/ZxgCurvePropertiesWriter.h"

#include <cmath>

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
#include <zx/geom/ZxgBestFitPlane.h>
#include <zx/surfaces/ZxgSurface.h>

#include "properties/ZxgSurfacePropertiesWriter.h"

using zx::detail::ZxReportLines;

ZxgCurvePropertiesWriter::ZxgCurvePropertiesWriter(ZxgCurve* curve, const ZxgInterval* interval, int flags,
                                                   ZxosStream* stream, double scale)
  : m_curve(curve), m_flags(flags), m_stream(stream), m_scale(scale)
{
  // Both pointers may be null, so they are tested before IsValid is called through one of them.
  // Leaving here keeps m_trim as it was default-constructed, while the writer itself stays usable.
  if (curve == nullptr || interval == nullptr || !interval->IsValid())
    return;
  const ZxgInterval own = curve->GetInterval();
  // The tolerance grows with the size of the bounds, and the added 1.0 keeps it above zero for
  // bounds near zero. For an interval from 0 to 10 it is (0 + 10 + 1) * 1e-12 = 1.1e-11, so a
  // curve from 0 to 12 sets m_trim to 0 to 10, while one ending at 10 + 1e-12 leaves it empty.
  const double tolerance = (std::fabs(interval->start) + std::fabs(interval->end) + 1.0) * 1e-12;
  const auto inside = [&](double v) { return interval->start - tolerance <= v && v <= interval->end + tolerance; };
  if (!inside(own.start) || !inside(own.end))
    m_trim = *interval;
}

// Curve and stream are held as plain pointers and are not released here, so both must outlive the
// writer.
ZxgCurvePropertiesWriter::~ZxgCurvePropertiesWriter() = default;

namespace
{
// The conic family: one layout, the kinds differ in title, radius lines and angle lines.
enum class ConicKind
{
  Ellipse,
  Circle,
  Hyperbola,
  Parabola,
};

// Receives what the GetData calls of the conic classes deliver. A circle and a parabola have no
// second radius to give, so radius2 keeps its 0.0 for them.
struct ConicData
{
  ZxgAxis2Placement placement;
  double radius1 = 0.0;
  double radius2 = 0.0;
  ZxgVector3d factors{1.0, 1.0, 1.0};
};

// The casts are unchecked, so kind must match the real class of curve. The IsMine test in the
// Write methods made by ZX_CONIC_WRITER has to come first for that reason.
void ReadConic(const ZxgCurve& curve, ConicKind kind, ConicData& d)
{
  switch (kind)
  {
  case ConicKind::Ellipse:
    static_cast<const ZxgEllipse&>(curve).GetData(d.placement, d.radius1, d.radius2, d.factors);
    break;
  case ConicKind::Circle:
    static_cast<const ZxgCircle&>(curve).GetData(d.placement, d.radius1, d.factors);
    break;
  case ConicKind::Hyperbola:
    static_cast<const ZxgHyperbola&>(curve).GetData(d.placement, d.radius1, d.radius2, d.factors);
    break;
  case ConicKind::Parabola:
    static_cast<const ZxgParabola&>(curve).GetData(d.placement, d.radius1, d.factors);
    break;
  }
}

// Prints the bounds of the curve's own interval, not the trim interval of the writer. They are
// parameter values, so no scale is multiplied in here.
void ParameterLines(const ZxReportLines& lines, const ZxgCurve& curve)
{
  const ZxgInterval own = curve.GetInterval();
  lines.Label(L"STEP:563", L"Parameters: start:\t ");
  lines.Number(own.start);
  lines.EndLine();
  lines.Label(L"STEP:564", L"\t    end:\t ");
  lines.Number(own.end);
  lines.EndLine();
}

// Works in three steps that each add to the one before. With flags 1 both data and detail are
// false and only the title appears; flags 2 adds the end points; flags 4 makes both true and adds
// the axes, the values of the kind and the parameters.
void WriteConic(const ZxReportLines& lines, const ZxgCurve& curve, ConicKind kind, bool data, bool detail)
{
  switch (kind)
  {
  case ConicKind::Ellipse:
    lines.Title(L"STEP:567", L"ELLIPSE ARC");
    break;
  case ConicKind::Circle:
    lines.Title(L"STEP:565", L"CIRCLE ARC");
    break;
  case ConicKind::Hyperbola:
    lines.Title(L"STEP:575", L"HYPERBOLA");
    break;
  case ConicKind::Parabola:
    lines.Title(L"STEP:573", L"PARABOLA");
    break;
  }
  if (!data)
    return;
  double start[3], end[3];
  // Only the two points are wanted here, so null is passed for the remaining two results.
  curve.GetEndPoints(start, end, nullptr, nullptr);
  lines.Title(L"STEP:552", L"\t\t X\t Y\t Z");
  lines.Label(L"STEP:553", L"Start point:\t ");
  lines.Point(start);
  lines.EndLine();
  lines.Label(L"STEP:554", L"End point:\t ");
  lines.Point(end);
  lines.EndLine();
  if (!detail)
    return;
  // The placement and radii are read only once the detailed level is certain, since the shorter
  // levels print nothing from them.
  ConicData d;
  ReadConic(curve, kind, d);
  lines.Title(L"STEP:555", L"\t X\t Y\t Z");
  lines.Label(L"STEP:556", L"Center\t");
  lines.Point(d.placement.location.AsArray());
  lines.EndLine();
  lines.Label(L"STEP:557", L"X Axis\t");
  lines.Vector(d.placement.xAxis.AsArray());
  lines.EndLine();
  lines.Label(L"STEP:558", L"Y Axis\t");
  lines.Vector(d.placement.yAxis.AsArray());
  lines.EndLine();
  lines.Label(L"STEP:559", L"Z Axis\t");
  lines.Vector(d.placement.zAxis.AsArray());
  lines.EndLine();
  // Takes the finished number, because it serves lengths and angles alike: a length has to be
  // multiplied by the scale before the call, an angle must not be.
  const auto valueLine = [&](const wchar_t* key, const wchar_t* text, double value) {
    lines.Label(key, text);
    lines.Number(value);
    lines.EndLine();
  };
  const double scale = lines.Scale();
  // The angles come from the common conic base class, so one cast serves the ellipse and the
  // circle. It relies on the same match of kind and class as ReadConic.
  const auto& conic = static_cast<const ZxgConic&>(curve);
  switch (kind)
  {
  case ConicKind::Ellipse:
    // Each radius is multiplied by the factor of its own axis and then by the report scale. With
    // radius1 = 5, factors.x = 2 and a scale of 10 the line shows 5 * 2 * 10 = 100.
    valueLine(L"STEP:568", L"Radius X:\t ", d.radius1 * d.factors.x * scale);
    valueLine(L"STEP:569", L"Radius Y:\t ", d.radius2 * d.factors.y * scale);
    valueLine(L"STEP:570", L"Start Angle (deg):\t ", conic.GetStartAngle());
    valueLine(L"STEP:571", L"End Angle (deg):\t ", conic.GetEndAngle());
    break;
  case ConicKind::Circle:
    valueLine(L"STEP:560", L"Radius:\t ", d.radius1 * d.factors.x * scale);
    valueLine(L"STEP:561", L"Start Angle:\t ", conic.GetStartAngle());
    valueLine(L"STEP:562", L"End Angle:\t ", conic.GetEndAngle());
    break;
  case ConicKind::Hyperbola:
    valueLine(L"STEP:576", L"Length of semi axis:\t ", d.radius1 * d.factors.x * scale);
    valueLine(L"STEP:577", L"Length of semi imaginary axis\t ", d.radius2 * d.factors.y * scale);
    break;
  case ConicKind::Parabola:
    valueLine(L"STEP:574", L"Focal distance = ", d.radius1 * scale);
    break;
  }
  ParameterLines(lines, curve);
}

// An empty line, the basis-surface heading and a copy of surface moved into the curve's position.
void WriteBasisSurfaceCopy(const ZxReportLines& lines, const ZxgCurve& curve, ZxgCountedObjectWithType* member,
                           int flags)
{
  // The basis surfaces are held as plain counted objects: only a surface is written.
  const ZxgSurface* surface = dynamic_cast<const ZxgSurface*>(member);
  // A null member ends here too, as dynamic_cast turns a null pointer into a null pointer. The
  // caller need not test what it passes.
  if (surface == nullptr)
    return;
  // The clone is what gets moved. Transforming the member itself would shift the surface the curve
  // still refers to, and shift it again with the next report.
  ZxPtr<ZxgSurface> copy(surface->Clone());
  if (copy.IsNull())
    return;
  copy->Transform(curve.GetTransfo());
  // The heading is held back until a copy exists, so a missing or foreign member leaves no heading
  // without a block below it.
  lines.EndLine();
  lines.Title(L"STEP:404", L"BASIS SURFACE INFORMATION");
  // Goes through the dispatcher of the surfaces with the same flags, stream and scale, so the
  // surface is described at the level asked for the curve.
  WriteSurfaceInformation(copy.Get(), flags, lines.Stream(), lines.Scale());
}
} // namespace

// Defines the destructor and Write of one conic writer. The typeId and the kind of a use must name
// the same class: IsMine tests the first, and WriteConic casts by the second. IsMine also rules
// out a null m_curve before it is dereferenced, and a mismatch returns -1 before anything is
// printed.
#define ZX_CONIC_WRITER(Name, typeId, kind)                                                            \
  Name::~Name() = default;                                                                            \
  int Name::Write()                                                                                   \
  {                                                                                                   \
    if (!IsMine(typeId))                                                                              \
      return -1;                                                                                      \
    WriteConic(Lines(), *m_curve, kind, WithData(), WithDetail());                                   \
    return 0;                                                                                         \
  }

ZX_CONIC_WRITER(ZxgEllipsePropertiesWriter, ZxTypeId_Ellipse, ConicKind::Ellipse)
ZX_CONIC_WRITER(ZxgCirclePropertiesWriter, ZxTypeId_Circle, ConicKind::Circle)
ZX_CONIC_WRITER(ZxgHyperbolaPropertiesWriter, ZxTypeId_Hyperbola, ConicKind::Hyperbola)
ZX_CONIC_WRITER(ZxgParabolaPropertiesWriter, ZxTypeId_Parabola, ConicKind::Parabola)

#undef ZX_CONIC_WRITER

ZxgLinePropertiesWriter::~ZxgLinePropertiesWriter() = default;

// A line has no GetData step here: its end points are found by evaluating the curve at both ends
// of its own interval, and the length is worked out from those points.
int ZxgLinePropertiesWriter::Write()
{
  if (!IsMine(ZxTypeId_Line))
    return -1;
  const ZxReportLines lines = Lines();
  lines.Title(L"STEP:578", L"LINE");
  if (!WithData())
    return 0;
  const ZxgInterval own = m_curve->GetInterval();
  double start[3] = {0, 0, 0}, end[3] = {0, 0, 0};
  m_curve->EvaluatePoint(own.start, 5e-9, nullptr, start);
  m_curve->EvaluatePoint(own.end, 5e-9, nullptr, end);
  lines.Title(L"STEP:552", L"\t\t X\t Y\t Z");
  lines.Label(L"STEP:553", L"Start point:\t ");
  lines.Point(start);
  lines.EndLine();
  lines.Label(L"STEP:554", L"End point:\t ");
  lines.Point(end);
  lines.EndLine();
  if (!WithDetail())
    return 0;
  // Measures the distance between the two points instead of subtracting the parameters, which
  // would agree only if one parameter unit were one length unit. From (0, 0, 0) to (3, 4, 0) it
  // gives the square root of 9 + 16, which is 5, and Length prints it.
  const double length = std::sqrt((end[0] - start[0]) * (end[0] - start[0]) + (end[1] - start[1]) * (end[1] - start[1]) +
                                  (end[2] - start[2]) * (end[2] - start[2]));
  lines.Label(L"STEP:579", L"Length:\t ");
  lines.Length(length);
  lines.EndLine();
  ParameterLines(lines, *m_curve);
  return 0;
}

ZxgBSplineCurvePropertiesWriter::~ZxgBSplineCurvePropertiesWriter() = default;

// Reached in two ways: through the factory, and directly from WriteCurveInformation for an exact
// B-spline with flag 8. The summary level stops after the end points; the lists, the closed test
// and the planar test need flag 4.
int ZxgBSplineCurvePropertiesWriter::Write()
{
  if (!IsMine(ZxTypeId_BSplineCurve))
    return -1;
  const ZxReportLines lines = Lines();
  std::wostream& out = lines.Out();
  const auto& curve = static_cast<const ZxgBSplineCurve&>(*m_curve);
  lines.Title(L"STEP:534", L"B SPLINE CURVE");
  lines.EndLine();
  if (!WithData())
    return 0;
  ZxTStructArray<ZxgVector3d> points;
  ZxTArray<double> weights, knots;
  ZxTArray<int> multiplicities;
  int degree = 0, pointCount = 0;
  bool periodic = false;
  curve.GetData(points, weights, knots, multiplicities, degree, pointCount, periodic);
  double start[3], end[3];
  curve.GetEndPoints(start, end, nullptr, nullptr);
  lines.Title(L"STEP:535", L"\t   X\t Y\t Z\t");
  lines.Label(L"STEP:536", L"Start Point: ");
  lines.Point(start);
  lines.EndLine();
  lines.Label(L"STEP:537", L"End Point:  ");
  lines.Point(end);
  lines.EndLine();
  if (!WithDetail())
    return 0;
  // A curve without weights delivers an empty array, so this one test decides both the Weight
  // heading and whether weights[i] may be read. When weights are present there must be one for
  // each control point.
  const bool rational = weights.GetCount() != 0;
  lines.Label(L"STEP:538", L"Degree = ");
  out << degree;
  lines.EndLine();
  lines.Label(L"STEP:539", L"Number of control points = ");
  out << points.GetCount();
  lines.EndLine();
  lines.Label(L"STEP:540", L"Number of knots = ");
  // Counts the entries of the knot array, where a repeated knot stands once with its multiplicity.
  // A clamped cubic with 4 control points has the knots 0 and 1, each of multiplicity 4, and shows
  // 2 here rather than 8.
  out << knots.GetCount();
  lines.EndLine();
  lines.EndLine();
  lines.Title(L"STEP:541", L"LIST OF CONTROL POINTS ");
  lines.Label(L"STEP:542", L"U\t X\t Y\t Z");
  if (rational)
  {
    out << L"\t ";
    lines.Label(L"STEP:601", L"Weight");
  }
  lines.EndLine();
  // The rows are numbered from 0, so a curve with 4 control points lists them as 0 to 3.
  for (int i = 0; i < int(points.GetCount()); ++i)
  {
    out << i << L"\t ";
    lines.Point(points[i].AsArray());
    if (rational)
    {
      out << L"\t ";
      lines.Number(weights[i]);
    }
    lines.EndLine();
  }
  lines.EndLine();
  lines.Title(L"STEP:543", L"LIST OF KNOTS & MULTIPLICITIES");
  lines.Title(L"STEP:544", L"Knot\t Value \tMultiplicity");
  // Knots and multiplicities are parallel arrays, and the index that is bounded by the first is
  // used for both.
  for (int i = 0; i < int(knots.GetCount()); ++i)
  {
    out << i << L"\t ";
    lines.Number(knots[i]);
    out << L"\t" << multiplicities[i];
    lines.EndLine();
  }
  lines.EndLine();
  const ZxgInterval own = curve.GetInterval();
  lines.Label(L"STEP:545", L"Parameters: start: ");
  lines.Number(own.start);
  lines.EndLine();
  lines.Label(L"STEP:546", L"\t   end: ");
  lines.Number(own.end);
  lines.EndLine();
  lines.EndLine();
  // IsClosed takes the tolerance through a pointer, so it needs a named variable whose address can
  // be passed.
  const double closedTolerance = 0.001;
  if (curve.IsClosed(&closedTolerance))
    lines.Title(L"STEP:548", L"This curve is closed.");
  else
    lines.Title(L"STEP:547", L"This curve is not closed.");

  ZxTStructArray<ZxgVector3d> controlPoints;
  curve.GetControlPoints(controlPoints);
  // Fewer than three points fit into some plane in any case, so the answer starts as true and the
  // fit is skipped for them.
  bool planar = true;
  if (controlPoints.GetCount() >= 3)
  {
    ZxgVector3d onPlane, normal;
    double deviation = 0.0;
    // The fit must succeed and stay below 0.01, so a failed fit counts as not planar, as does a
    // deviation of exactly 0.01. Testing the control points is enough for positive weights,
    // because the curve then stays inside their convex hull and cannot leave the plane further
    // than they do.
    planar = ComputeBestFitPlane(controlPoints, onPlane, normal, deviation) && deviation < 0.01;
  }
  if (planar)
    lines.Title(L"STEP:549", L"This curve is planar with a precision of 0.01.");
  else
    lines.Title(L"STEP:550", L"This curve is not planar.");
  return 0;
}

ZxgPolyLinePropertiesWriter::~ZxgPolyLinePropertiesWriter() = default;

// The number of points appears even at the title level, which is why GetData runs before the flags
// are tested. Flags 2 and 4 give the same list.
int ZxgPolyLinePropertiesWriter::Write()
{
  if (!IsMine(ZxTypeId_PolyLine))
    return -1;
  const ZxReportLines lines = Lines();
  std::wostream& out = lines.Out();
  lines.Title(L"STEP:683", L"POLYLINE");
  int dimension = 0;
  ZxTStructArray<ZxgVector3d> points;
  static_cast<const ZxgPolyLine&>(*m_curve).GetData(dimension, points);
  lines.Label(L"STEP:684", L"Number of points = ");
  out << points.GetCount();
  lines.EndLine();
  if (!WithData())
    return 0;
  lines.Title(L"STEP:685", L"LIST OF POINTS");
  lines.Label(L"STEP:597", L"X");
  out << L"\t";
  lines.Label(L"STEP:598", L"Y");
  out << L"\t";
  lines.Label(L"STEP:599", L"Z");
  // This heading row is closed by hand with a carriage return and std::endl, which also flushes
  // the stream. Setting the fill to a space keeps the padding of later fields blank.
  out << L"\r";
  out.fill(L' ');
  out << std::endl;
  // Each coordinate goes through Length separately, with tabs between them to match the headings.
  // A polyline without points prints the headings and no rows.
  for (const ZxgVector3d& p : points)
  {
    lines.Length(p.x);
    out << L"\t";
    lines.Length(p.y);
    out << L"\t";
    lines.Length(p.z);
    lines.EndLine();
  }
  lines.EndLine();
  return 0;
}

ZxgHelixPropertiesWriter::~ZxgHelixPropertiesWriter() = default;

// Flags 2 and 4 give the same text for a helix; only the kind of pitch changes how much is
// printed.
int ZxgHelixPropertiesWriter::Write()
{
  if (!IsMine(ZxTypeId_Helix))
    return -1;
  const ZxReportLines lines = Lines();
  std::wostream& out = lines.Out();
  const auto& helix = static_cast<const ZxgHelix&>(*m_curve);
  lines.Title(L"STEP:1030", L"HELIX");
  if (!WithData())
    return 0;
  // A single pitch value cannot describe a varying pitch, so the report ends normally here, before
  // the parameters are computed.
  if (helix.IsVariablePitch())
  {
    lines.Title(L"STEP:1032", L"Variable Pitch");
    return 0;
  }
  lines.Title(L"STEP:1031", L"Constant Pitch");
  bool orientation = false;
  double start[3], origin[3], direction[3], pitch = 0.0, evolution = 0.0;
  if (helix.ComputeParameters(orientation, start, origin, direction, pitch, evolution) != 0)
    return -1;
  lines.Label(L"STEP:1033", L"Orientation:");
  out << L"\t";
  if (orientation)
    lines.Title(L"STEP:1034", L"Counter clockwise");
  else
    lines.Title(L"STEP:1035", L"Clockwise");
  lines.Label(L"STEP:553", L"Start point:\t ");
  lines.Point(start);
  lines.EndLine();
  lines.Label(L"STEP:613", L"Origin:\t ");
  lines.Point(origin);
  lines.EndLine();
  lines.Label(L"STEP:615", L"Direction:\t ");
  lines.Vector(direction);
  lines.EndLine();
  lines.Label(L"STEP:1036", L"Pitch:\t ");
  lines.Length(pitch);
  lines.EndLine();
  lines.Label(L"STEP:1037", L"Radius Evolution:\t ");
  lines.Length(evolution);
  lines.EndLine();
  return 0;
}

ZxgCompositeCurvePropertiesWriter::~ZxgCompositeCurvePropertiesWriter() = default;

// Describes the curve by its segments, each written by a nested call of WriteCurveInformation. The
// title and the segment count appear at any level, the segments themselves only with flag 2 or 4.
int ZxgCompositeCurvePropertiesWriter::Write()
{
  if (!IsMine(ZxTypeId_CompositeCurve))
    return -1;
  const ZxReportLines lines = Lines();
  std::wostream& out = lines.Out();
  lines.Title(L"STEP:525", L"COMPOSITE CURVE");
  // The array holds plain pointers and nothing here releases them; they are only passed on for
  // writing.
  ZxTArray<ZxgCurve*> segments;
  ZxTArray<bool> senses;
  bool closed = false;
  int dimension = 0;
  static_cast<const ZxgCompositeCurve&>(*m_curve).GetData(segments, senses, &closed, &dimension);
  lines.Label(L"STEP:526", L"Number of segments = ");
  out << segments.GetCount();
  lines.EndLine();
  if (!WithData())
    return 0;
  // A summary (flag 2) shows the segments' titles, a detailed report (flag 4 alone) them in full.
  const int segmentFlags = (m_flags & 2) != 0 ? 1 : m_flags;
  for (int i = 0; i < int(segments.GetCount()); ++i)
  {
    lines.Label(L"STEP:527", L"\tSubcurve ");
    // Segments are numbered from 1 for the reader, while i goes on indexing segments and senses
    // from 0.
    out << i + 1;
    lines.EndLine();
    // With flags 2, 6 or 10 segmentFlags is 1, so WithData is false in the segment writers; flags
    // 4 or 12 pass unchanged, and 12 keeps the choice for exact B-splines. No interval is given,
    // so the segment writers get no trim. A null segment is harmless, as the factory answers null
    // for it.
    WriteCurveInformation(segments[i], nullptr, segmentFlags, m_stream, m_scale);
    lines.Label(L"STEP:529", L" Sense: ");
    if (senses[i])
      lines.Title(L"STEP:530", L"Normal");
    else
      lines.Title(L"STEP:531", L"Inverted");
  }
  if (closed)
    lines.Label(L"STEP:532", L"This composite curve is closed");
  else
    lines.Label(L"STEP:533", L"This composite curve is not closed");
  lines.EndLine();
  lines.EndLine();
  lines.EndLine();
  return 0;
}

ZxgIntersectionCurvePropertiesWriter::~ZxgIntersectionCurvePropertiesWriter() = default;

// The curve is described by the two surfaces it lies on. Either one may be absent or not a
// surface: WriteBasisSurfaceCopy then prints nothing for that side and the loop goes on.
int ZxgIntersectionCurvePropertiesWriter::Write()
{
  if (!IsMine(ZxTypeId_IntersectionCurve))
    return -1;
  const ZxReportLines lines = Lines();
  lines.Title(L"STEP:635", L"INTERSECTION CURVE");
  if (!WithData())
    return 0;
  const auto& curve = static_cast<const ZxgIntersectionCurve&>(*m_curve);
  for (int side = 0; side < 2; ++side)
    WriteBasisSurfaceCopy(lines, curve, curve.GetBasisSurface(side), m_flags);
  return 0;
}

ZxgBBoundaryPropertiesWriter::~ZxgBBoundaryPropertiesWriter() = default;

// Works like the intersection curve but with a single basis surface, which is moved by the
// transformation of this curve before it is written.
int ZxgBBoundaryPropertiesWriter::Write()
{
  if (!IsMine(ZxTypeId_BoundedBoundary))
    return -1;
  const ZxReportLines lines = Lines();
  lines.Title(L"STEP:637", L"BLEND BOUNDARY");
  if (!WithData())
    return 0;
  const auto& curve = static_cast<const ZxgBlendBoundary&>(*m_curve);
  WriteBasisSurfaceCopy(lines, curve, curve.GetBasisSurface(), m_flags);
  return 0;
}

// The choice compares the exact type id, while IsMine in the writers also accepts derived kinds,
// so a curve with a type id of its own gets null here even if IsKindOf would accept it. A new kind
// needs a case here and a writer whose Write tests the same id. The caller owns the result.
ZxgCurvePropertiesWriter* CreateCurvePropertiesWriter(ZxgCurve* curve, const ZxgInterval* interval, int flags,
                                                      ZxosStream* stream, double scale)
{
  if (curve == nullptr)
    return nullptr;
  switch (curve->GetType())
  {
  case ZxTypeId_BSplineCurve:
    return new ZxgBSplineCurvePropertiesWriter(curve, interval, flags, stream, scale);
  case ZxTypeId_Ellipse:
    return new ZxgEllipsePropertiesWriter(curve, interval, flags, stream, scale);
  case ZxTypeId_Circle:
    return new ZxgCirclePropertiesWriter(curve, interval, flags, stream, scale);
  case ZxTypeId_Line:
    return new ZxgLinePropertiesWriter(curve, interval, flags, stream, scale);
  case ZxTypeId_Parabola:
    return new ZxgParabolaPropertiesWriter(curve, interval, flags, stream, scale);
  case ZxTypeId_Hyperbola:
    return new ZxgHyperbolaPropertiesWriter(curve, interval, flags, stream, scale);
  case ZxTypeId_IntersectionCurve:
    return new ZxgIntersectionCurvePropertiesWriter(curve, interval, flags, stream, scale);
  case ZxTypeId_BoundedBoundary:
    return new ZxgBBoundaryPropertiesWriter(curve, interval, flags, stream, scale);
  case ZxTypeId_CompositeCurve:
    return new ZxgCompositeCurvePropertiesWriter(curve, interval, flags, stream, scale);
  case ZxTypeId_PolyLine:
    return new ZxgPolyLinePropertiesWriter(curve, interval, flags, stream, scale);
  case ZxTypeId_Helix:
    return new ZxgHelixPropertiesWriter(curve, interval, flags, stream, scale);
  default:
    return nullptr;
  }
}

ZxosStream* WriteCurveInformation(ZxgCurve* curve, const ZxgInterval* interval, int flags, ZxosStream* stream,
                                  double scale)
{
  // The lambda answers true when a writer was found and run, and false when there is none, which
  // leads to the "Unknown type" text.
  return zx::detail::DispatchWriter(stream, [&] {
    // The order of the tests matters: null is ruled out before IsKindOf is called, and the kind is
    // settled before the cast. Since IsKindOf is used, this way also serves an exact B-spline
    // whose own type id the factory would turn away.
    if ((flags & 8) != 0 && curve != nullptr && curve->IsKindOf(ZxTypeId_BSplineCurve) &&
        static_cast<const ZxgBSplineCurve*>(curve)->IsExactBSpline())
    {
      ZxgBSplineCurvePropertiesWriter writer(curve, interval, flags, stream, scale);
      writer.Write();
      return true;
    }
    // The smart pointer takes over the new writer, so it is discarded on leaving the lambda, also
    // when Write throws.
    ZxPtr<ZxgCurvePropertiesWriter> writer(CreateCurvePropertiesWriter(curve, interval, flags, stream, scale));
    if (writer.IsNull())
      return false;
    writer->Write();
    return true;
  });
}
