/*
 * Prints one surface as labelled text, with a title first and the data below it when flag 2 or 4
 * is set. WriteSurfaceInformation picks a writer by testing the surface's kinds in a fixed order,
 * and the writer prints through a ZxReportLines on the shared stream and scale. Elementary
 * surfaces are printed from their placement and radii, while surfaces built on other curves or
 * surfaces call back into the two dispatchers for those members. Most such members are cloned and
 * moved by the owner's transformation first, so that they appear in its position and the stored
 * geometry stays unchanged.
 */
#include "properties/ZxgSurfacePropertiesWriter.h"

#include <iomanip>

#include <zx/containers/ZxPtr.h>
#include <zx/containers/ZxTArray.h>
#include <zx/containers/ZxTStructArray.h>
#include <zx/curves/ZxgCurve.h>
#include <zx/surfaces/ZxgBSplineSurface.h>
#include <zx/surfaces/ZxgDataSurfaces.h>
#include <zx/surfaces/ZxgElementarySurfaces.h>

#include "properties/ZxgCurvePropertiesWriter.h"

using zx::detail::ZxReportLines;

ZxgSurfacePropertiesWriter::~ZxgSurfacePropertiesWriter() = default;

// Writes a member curve at the place it has in the moved surface. A null member or a failed clone
// prints nothing, so a caller that wants a notice has to test for null itself.
void ZxgSurfacePropertiesWriter::WriteCurveCopy(const ZxgCurve* member) const
{
  ZxPtr<ZxgCurve> copy;
  // This Clone fills the smart pointer and reports success as 0. Null is tested first because the
  // call goes through member.
  if (member == nullptr || member->Clone(copy) != 0 || copy.IsNull())
    return;
  // Only the clone is transformed; moving the member would change the surface being reported. The
  // move must precede the writing, or the coordinates would be those before the transformation.
  copy->Transform(m_surface->GetTransfo());
  WriteCurveInformation(copy.Get(), nullptr, m_flags, m_stream, m_scale);
}

// The counterpart of WriteCurveCopy for a basis surface. Here Clone returns the new object, which
// the smart pointer takes over, and null is the only sign of failure.
void ZxgSurfacePropertiesWriter::WriteSurfaceCopy(const ZxgSurface* member) const
{
  if (member == nullptr)
    return;
  ZxPtr<ZxgSurface> copy(member->Clone());
  if (copy.IsNull())
    return;
  copy->Transform(m_surface->GetTransfo());
  WriteSurfaceInformation(copy.Get(), m_flags, m_stream, m_scale);
}

// Puts U on one line and V on the next, each with both bounds of the domain, which is why the "
// end : " label with its key is used twice. The bounds are parameters, so no scale is multiplied
// in.
void ZxgSurfacePropertiesWriter::ParameterLines() const
{
  const ZxReportLines lines = Lines();
  const ZxgDomain domain = m_surface->GetDomain();
  lines.Label(L"STEP:591", L"Parameters U : start : ");
  lines.Number(domain.umin);
  lines.Label(L"STEP:592", L" end : ");
  lines.Number(domain.umax);
  lines.EndLine();
  lines.Label(L"STEP:593", L"Parameters V : start : ");
  lines.Number(domain.vmin);
  lines.Label(L"STEP:592", L" end : ");
  lines.Number(domain.vmax);
  lines.EndLine();
}

namespace
{
// Prints the value as the caller prepared it. Lengths must already contain the report scale and
// the surface's factor; the semi-angle of a cone is passed without either.
void ValueLine(const ZxReportLines& lines, const wchar_t* key, const wchar_t* text, double value)
{
  lines.Label(key, text);
  lines.Number(value);
  lines.EndLine();
}

// The lines of the analytic surfaces: origin, direction (unless null), then the caller's values.
void OriginAndDirection(const ZxReportLines& lines, const ZxgAxis2Placement& placement, const ZxgVector3d* direction)
{
  lines.Title(L"STEP:555", L"\t X\t Y\t Z");
  lines.Label(L"STEP:613", L"Origin:\t ");
  lines.Point(placement.location.AsArray());
  lines.EndLine();
  // The sphere passes null, having no axis to show; the cylinder, torus and cone pass one.
  if (direction != nullptr)
  {
    lines.Label(L"STEP:615", L"Direction:\t ");
    lines.Vector(direction->AsArray());
    lines.EndLine();
  }
}
} // namespace

ZxgPlanePropertiesWriter::~ZxgPlanePropertiesWriter() = default;

// Flags 2 and 4 give the same text, since a plane is complete with one point and three directions.
int ZxgPlanePropertiesWriter::Write()
{
  if (!IsMine(ZxTypeId_Plane))
    return -1;
  const ZxReportLines lines = Lines();
  lines.Title(L"STEP:627", L"PLANE");
  if (!WithData())
    return 0;
  // The plane is read entirely from the transformation of the surface: the location is the origin,
  // the z axis the normal, and the x and y axes the two tangents. With an unmoved standard
  // placement the normal is (0, 0, 1).
  const ZxgAxis2Placement placement = m_surface->GetTransfo().placement;
  lines.Title(L"STEP:552", L"\t\t X\t Y\t Z");
  lines.Label(L"STEP:628", L"Origin:\t\t ");
  lines.Point(placement.location.AsArray());
  lines.EndLine();
  lines.Label(L"STEP:629", L"Normal:\t\t ");
  lines.Vector(placement.zAxis.AsArray());
  lines.EndLine();
  lines.Label(L"STEP:630", L"Tangent 1:\t ");
  lines.Vector(placement.xAxis.AsArray());
  lines.EndLine();
  lines.Label(L"STEP:631", L"Tangent 2:\t ");
  lines.Vector(placement.yAxis.AsArray());
  lines.EndLine();
  return 0;
}

ZxgCylinderPropertiesWriter::~ZxgCylinderPropertiesWriter() = default;

// Shows the placement and one radius, with nothing added for flag 4. IsMine has to pass before the
// unchecked cast to ZxgCylinder further down.
int ZxgCylinderPropertiesWriter::Write()
{
  if (!IsMine(ZxTypeId_CylinderSurface))
    return -1;
  const ZxReportLines lines = Lines();
  lines.Title(L"STEP:620", L"CYLINDER");
  if (!WithData())
    return 0;
  ZxgAxis2Placement placement;
  double radius = 0.0, factors[3] = {1, 1, 1};
  static_cast<const ZxgCylinder&>(*m_surface).GetData(placement, radius, factors);
  OriginAndDirection(lines, placement, &placement.zAxis);
  // The stored radius is multiplied by the report scale and the first factor of the surface. A
  // radius of 5 with a factor of 2 and a scale of 10 is shown as 5 * 10 * 2 = 100.
  ValueLine(lines, L"STEP:560", L"Radius:\t ", radius * m_scale * factors[0]);
  return 0;
}

ZxgSpherePropertiesWriter::~ZxgSpherePropertiesWriter() = default;

// Follows the cylinder, but a sphere looks the same from all sides, so only its centre and radius
// are printed.
int ZxgSpherePropertiesWriter::Write()
{
  if (!IsMine(ZxTypeId_SphereSurface))
    return -1;
  const ZxReportLines lines = Lines();
  lines.Title(L"STEP:622", L"SPHERE");
  if (!WithData())
    return 0;
  ZxgAxis2Placement placement;
  double radius = 0.0, factors[3] = {1, 1, 1};
  static_cast<const ZxgSphere&>(*m_surface).GetData(placement, radius, factors);
  OriginAndDirection(lines, placement, nullptr);
  ValueLine(lines, L"STEP:560", L"Radius:\t ", radius * m_scale * factors[0]);
  return 0;
}

ZxgTorusPropertiesWriter::~ZxgTorusPropertiesWriter() = default;

// Both radii take the same factor and the same scale, so their ratio in the report is that of the
// stored torus: 10 and 2 with a factor of 3 and a scale of 1 become 30 and 6.
int ZxgTorusPropertiesWriter::Write()
{
  if (!IsMine(ZxTypeId_TorusSurface))
    return -1;
  const ZxReportLines lines = Lines();
  lines.Title(L"STEP:623", L"TORUS");
  if (!WithData())
    return 0;
  ZxgAxis2Placement placement;
  double major = 0.0, minor = 0.0, factors[3] = {1, 1, 1};
  static_cast<const ZxgTorus&>(*m_surface).GetData(placement, major, minor, factors);
  OriginAndDirection(lines, placement, &placement.zAxis);
  ValueLine(lines, L"STEP:625", L"Major Radius:\t ", major * factors[0] * m_scale);
  ValueLine(lines, L"STEP:626", L"Minor Radius:\t ", minor * factors[0] * m_scale);
  return 0;
}

ZxgConePropertiesWriter::~ZxgConePropertiesWriter() = default;

// Prints a radius and an angle besides the axis, whose sense depends on the reversed flag
// delivered by GetData.
int ZxgConePropertiesWriter::Write()
{
  if (!IsMine(ZxTypeId_ConeSurface))
    return -1;
  const ZxReportLines lines = Lines();
  lines.Title(L"STEP:618", L"CONE");
  if (!WithData())
    return 0;
  ZxgAxis2Placement placement;
  double radius = 0.0, semiAngle = 0.0, factors[3] = {1, 1, 1};
  bool reversed = false;
  static_cast<const ZxgCone&>(*m_surface).GetData(placement, radius, semiAngle, reversed, factors);
  // A reversed cone opens against its z axis, so the axis is negated: (0, 0, 1) is shown as (0, 0,
  // -1). The result needs a named variable because OriginAndDirection takes an address.
  const ZxgVector3d direction = reversed ? -placement.zAxis : placement.zAxis;
  OriginAndDirection(lines, placement, &direction);
  ValueLine(lines, L"STEP:560", L"Radius:\t ", radius * m_scale * factors[0]);
  // An angle does not change with the scale, so it is passed on as GetData delivered it.
  ValueLine(lines, L"STEP:619", L"Semi-Angle:\t", semiAngle);
  return 0;
}

namespace
{
// The profile or basis curve of the surfaces of revolution and extrusion.
template <class Writer>
void BasisCurveBlock(const ZxReportLines& lines, const ZxgCurve* basis, const Writer& copyWriter)
{
  // A missing curve is announced instead of being skipped, so that the heading printed by the
  // caller does not stand alone.
  if (basis == nullptr)
  {
    lines.Title(L"STEP:610", L"No Information on basis curve.");
    lines.EndLine();
    return;
  }
  // The callers pass a lambda around their WriteCurveCopy, which lets this free function write the
  // curve without knowing the surface writer.
  copyWriter(basis);
}
} // namespace

ZxgSurfOfRevolutionPropertiesWriter::~ZxgSurfOfRevolutionPropertiesWriter() = default;

// Prints the axis, then the parameter ranges, then the profile curve as a nested report. The
// profile gets the same flags, so a line as profile shows its length only if flag 4 is set.
int ZxgSurfOfRevolutionPropertiesWriter::Write()
{
  if (!IsMine(ZxTypeId_RevolutionSurface))
    return -1;
  const ZxReportLines lines = Lines();
  // Preset to null and only borrowed: nothing here releases the curve, and a null value leads to
  // the notice in BasisCurveBlock.
  ZxgCurve* basis = nullptr;
  ZxgVector3d origin, direction;
  static_cast<const ZxgSurfOfRevolution&>(*m_surface).GetData(basis, origin, direction);
  lines.Title(L"STEP:611", L"SURFACE OF REVOLUTION");
  if (!WithData())
    return 0;
  lines.Title(L"STEP:612", L"ROTATION AXIS");
  lines.Title(L"STEP:555", L"\t X\t Y\t Z");
  lines.Label(L"STEP:613", L"Origin:\t ");
  lines.Point(origin.AsArray());
  lines.EndLine();
  lines.Label(L"STEP:615", L"Direction:\t ");
  lines.Vector(direction.AsArray());
  lines.EndLine();
  lines.EndLine();
  ParameterLines();
  lines.Title(L"STEP:614", L"PROFILE CURVE INFORMATION");
  // The lambda captures this, which is sound because BasisCurveBlock calls it at once and does not
  // keep it.
  BasisCurveBlock(lines, basis, [this](const ZxgCurve* c) { WriteCurveCopy(c); });
  return 0;
}

ZxgSurfOfExtrusionPropertiesWriter::~ZxgSurfOfExtrusionPropertiesWriter() = default;

// Built like the surface of revolution, with one vector in place of the axis. The member data is
// fetched only after the flags are tested, as the title needs none of it.
int ZxgSurfOfExtrusionPropertiesWriter::Write()
{
  if (!IsMine(ZxTypeId_ExtrusionSurface))
    return -1;
  const ZxReportLines lines = Lines();
  lines.Title(L"STEP:605", L"SURFACE OF EXTRUSION");
  if (!WithData())
    return 0;
  ZxgCurve* basis = nullptr;
  ZxgVector3d vector;
  static_cast<const ZxgSurfOfExtrusion&>(*m_surface).GetData(basis, vector);
  lines.Title(L"STEP:552", L"\t\t X\t Y\t Z");
  lines.Label(L"STEP:606", L"Extrusion vector:\t ");
  lines.Vector(vector.AsArray());
  lines.EndLine();
  lines.EndLine();
  ParameterLines();
  lines.EndLine();
  lines.Title(L"STEP:445", L"BASIS CURVE INFORMATION");
  BasisCurveBlock(lines, basis, [this](const ZxgCurve* c) { WriteCurveCopy(c); });
  return 0;
}

ZxgOffsetSurfacePropertiesWriter::~ZxgOffsetSurfacePropertiesWriter() = default;

// Prints the distance and then the surface it is measured from, which is written by a nested call
// and may itself be an offset surface.
int ZxgOffsetSurfacePropertiesWriter::Write()
{
  if (!IsMine(ZxTypeId_OffsetSurface))
    return -1;
  const ZxReportLines lines = Lines();
  const auto& surface = static_cast<const ZxgOffsetSurface&>(*m_surface);
  const double distance = surface.GetOffsetDistance();
  lines.Title(L"STEP:616", L"OFFSET SURFACE");
  if (!WithData())
    return 0;
  lines.Label(L"STEP:617", L"Offset distance = ");
  // The stored distance is multiplied by the x scale of the transformation and by the report
  // scale: 2 with a scale of 3 and a report scale of 10 becomes 60. The basis surface below is
  // moved by the same transformation, so the two belong together.
  lines.Number(distance * m_surface->GetTransfo().scale.x * m_scale);
  lines.EndLine();
  lines.EndLine();
  lines.Title(L"STEP:404", L"BASIS SURFACE INFORMATION");
  WriteSurfaceCopy(surface.GetBasisSurface());
  return 0;
}

ZxgBlendRadiusPropertiesWriter::~ZxgBlendRadiusPropertiesWriter() = default;

// Writes the two sides in turn, each with its basis surface and radius, and ends with the spine
// curve. Basis surfaces and spine may be absent, and their headings are then left out with them.
int ZxgBlendRadiusPropertiesWriter::Write()
{
  if (!IsMine(ZxTypeId_BlendSurface1))
    return -1;
  const ZxReportLines lines = Lines();
  lines.Title(L"STEP:636", L"BLEND SURFACE");
  if (!WithData())
    return 0;
  const auto& blend = static_cast<const ZxgBlendRadius&>(*m_surface);
  // Taken once, as both radii are scaled by the same x scale of the transformation. The report
  // scale is multiplied in where they are printed.
  const double factor = m_surface->GetTransfo().scale.x;
  for (int side = 0; side < 2; ++side)
  {
    if (const ZxgSurface* basis = blend.GetBasisSurface(side))
    {
      lines.EndLine();
      lines.Title(L"STEP:639", L"BLEND BASIS SURFACE");
      WriteSurfaceCopy(basis);
    }
    lines.EndLine();
    // Stands outside the test for the basis surface, so two radius lines appear even if one side
    // has no surface. A radius of 4 with a factor of 0.5 and a scale of 10 gives 20.
    ValueLine(lines, L"STEP:638", L"Blend radius:\t ", blend.GetRadius(side) * factor * m_scale);
  }
  if (const ZxgCurve* spine = blend.GetSpineCurve())
  {
    lines.EndLine();
    lines.Title(L"STEP:640", L"BLEND SPINE CURVE INFORMATION");
    WriteCurveCopy(spine);
  }
  return 0;
}

ZxgBlendRailPropertiesWriter::~ZxgBlendRailPropertiesWriter() = default;

// Describes the blend by three curves that are handled alike, each as a moved copy under its own
// heading.
int ZxgBlendRailPropertiesWriter::Write()
{
  if (!IsMine(ZxTypeId_BlendSurface2))
    return -1;
  const ZxReportLines lines = Lines();
  lines.Title(L"STEP:636", L"BLEND SURFACE");
  if (!WithData())
    return 0;
  const auto& blend = static_cast<const ZxgBlendRail&>(*m_surface);
  // Ties each curve to its heading, and the order of the rows is the order in the report. The
  // curves are borrowed pointers and the texts are literals, so the table has nothing to release.
  const struct
  {
    const ZxgCurve* curve;
    const wchar_t* key;
    const wchar_t* text;
  } members[] = {
      {blend.GetCenterCurve(), L"STEP:657", L"BLEND CENTER CURVE INFORMATION"},
      {blend.GetTangentCurve(), L"STEP:658", L"BLEND TANGENT CURVE INFORMATION"},
      {blend.GetRailCurve(), L"STEP:659", L"BLEND RAIL CURVE (U=0) INFORMATION"},
  };
  for (const auto& member : members)
  {
    // An absent curve drops its heading as well, without a notice in its place.
    if (member.curve == nullptr)
      continue;
    lines.EndLine();
    lines.Title(member.key, member.text);
    WriteCurveCopy(member.curve);
  }
  return 0;
}

namespace
{
// The first and second curve blocks of the ruled and generic fillet surfaces.
template <class Writer>
void CurveOrNoInformation(const ZxReportLines& lines, const ZxgCurve* curve, const wchar_t* noKey,
                          const wchar_t* noText, const Writer& copyWriter)
{
  // Prints either the curve or the caller's notice. The notice depends only on the pointer: a
  // curve that is present but cannot be cloned yields neither.
  if (curve != nullptr)
  {
    copyWriter(curve);
    return;
  }
  lines.Title(noKey, noText);
  lines.EndLine();
}
} // namespace

ZxgRuledSurfacePropertiesWriter::~ZxgRuledSurfacePropertiesWriter() = default;

// Both headings are printed whether or not the curves exist, so a missing curve shows as its
// heading followed by the notice. The fillet writer below drops the heading in that case.
int ZxgRuledSurfacePropertiesWriter::Write()
{
  if (!IsMine(ZxTypeId_RuledSurface))
    return -1;
  const ZxReportLines lines = Lines();
  lines.Title(L"STEP:650", L"RULED SURFACE");
  if (!WithData())
    return 0;
  ZxgCurve* first = nullptr;
  ZxgCurve* second = nullptr;
  static_cast<const ZxgRuledSurface&>(*m_surface).GetData(first, second);
  // Kept in a variable because both curve blocks use the same callback.
  const auto copy = [this](const ZxgCurve* c) { WriteCurveCopy(c); };
  lines.EndLine();
  lines.Title(L"STEP:651", L"FIRST CURVE INFORMATION");
  CurveOrNoInformation(lines, first, L"STEP:652", L"No Information on first curve.", copy);
  lines.EndLine();
  lines.Title(L"STEP:653", L"SECOND CURVE INFORMATION");
  CurveOrNoInformation(lines, second, L"STEP:654", L"No Information on second curve.", copy);
  return 0;
}

ZxgGenericFilletSpinePropertiesWriter::~ZxgGenericFilletSpinePropertiesWriter() = default;

// Treats its curves in two ways: a missing spine is passed over in silence, while a missing first
// or second curve is announced by its notice.
int ZxgGenericFilletSpinePropertiesWriter::Write()
{
  if (!IsMine(ZxTypeId_GenericFilletSurface))
    return -1;
  const ZxReportLines lines = Lines();
  lines.Title(L"STEP:636", L"BLEND SURFACE");
  if (!WithData())
    return 0;
  const auto& fillet = static_cast<const ZxgGenericFilletSpine&>(*m_surface);
  if (const ZxgCurve* spine = fillet.GetSpineCurve())
  {
    lines.EndLine();
    lines.Title(L"STEP:640", L"BLEND SPINE CURVE INFORMATION");
    WriteCurveCopy(spine);
  }
  // A heading only for a curve that is present.
  const auto member = [&](const ZxgCurve* curve, const wchar_t* key, const wchar_t* text, const wchar_t* noKey,
                          const wchar_t* noText) {
    if (curve != nullptr)
    {
      lines.EndLine();
      lines.Title(key, text);
    }
    // Called for a null curve as well, because that is the branch that prints the notice.
    CurveOrNoInformation(lines, curve, noKey, noText, [this](const ZxgCurve* c) { WriteCurveCopy(c); });
  };
  member(fillet.GetFirstCurve(), L"STEP:651", L"FIRST CURVE INFORMATION", L"STEP:652", L"No Information on first curve.");
  lines.EndLine();
  member(fillet.GetSecondCurve(), L"STEP:653", L"SECOND CURVE INFORMATION", L"STEP:654",
         L"No Information on second curve.");
  lines.EndLine();
  return 0;
}

namespace
{
// The cylindrical and the transformed surface write their basis surface itself, not a copy.
void BasisSurfaceItself(const ZxReportLines& lines, ZxgSurface* basis, const wchar_t* key, const wchar_t* text,
                        int flags)
{
  // No clone is made and the owner's transformation is not applied, so the basis surface appears
  // in its own position. The closing empty line is written for a null basis too.
  if (basis != nullptr)
  {
    lines.EndLine();
    lines.Title(key, text);
    WriteSurfaceInformation(basis, flags, lines.Stream(), lines.Scale());
  }
  lines.EndLine();
}
} // namespace

ZxgCylindricalSurfacePropertiesWriter::~ZxgCylindricalSurfacePropertiesWriter() = default;

// Has no values of its own to print; apart from the title, the whole report is that of the basis
// surface at the same flags.
int ZxgCylindricalSurfacePropertiesWriter::Write()
{
  if (!IsMine(ZxTypeId_CylindricalSurface))
    return -1;
  const ZxReportLines lines = Lines();
  lines.Title(L"STEP:1004", L"CYLINDRICAL SURFACE");
  if (!WithData())
    return 0;
  BasisSurfaceItself(lines, static_cast<const ZxgCylindricalSurface&>(*m_surface).GetBasisSurface(), L"STEP:1005",
                     L"CYLINDRICAL BASIS SURFACE", m_flags);
  return 0;
}

ZxgTransfoSurfacePropertiesWriter::~ZxgTransfoSurfacePropertiesWriter() = default;

// Shares its layout with the cylindrical surface and differs in type, title and heading only. The
// transformation itself is not printed.
int ZxgTransfoSurfacePropertiesWriter::Write()
{
  if (!IsMine(ZxTypeId_TransformedSurface))
    return -1;
  const ZxReportLines lines = Lines();
  lines.Title(L"STEP:1020", L"TRANSFORMED SURFACE");
  if (!WithData())
    return 0;
  BasisSurfaceItself(lines, static_cast<const ZxgTransfoSurface&>(*m_surface).GetBasisSurface(), L"STEP:1021",
                     L"BASIS SURFACE", m_flags);
  return 0;
}

ZxgBSplineSurfacePropertiesWriter::~ZxgBSplineSurfacePropertiesWriter() = default;

// Flag 2 ends after the degrees and parameter ranges; flag 4 adds the table of control points and
// both knot lists.
int ZxgBSplineSurfacePropertiesWriter::Write()
{
  if (!IsMine(ZxTypeId_BSplineSurface))
    return -1;
  const ZxReportLines lines = Lines();
  std::wostream& out = lines.Out();
  lines.Title(L"STEP:588", L"B SPLINE SURFACE");
  lines.EndLine();
  if (!WithData())
    return 0;
  const auto& surface = static_cast<const ZxgBSplineSurface&>(*m_surface);
  // The argument 1 asks for the count used along U and 0 for the one along V. Swapping them would
  // leave the number of rows unchanged but put wrong U and V indices beside the points of a
  // surface with unequal counts.
  const int nu = surface.NbPoles(1);
  const int nv = surface.NbPoles(0);
  ZxTStructArray<ZxgVector3d> points;
  ZxTArray<double> weights, uKnots, vKnots;
  ZxTArray<int> uMultiplicities, vMultiplicities;
  int uDegree = 0, vDegree = 0;
  surface.GetData(points, weights, uKnots, vKnots, uMultiplicities, vMultiplicities, uDegree, vDegree);
  lines.Label(L"STEP:589", L"Degree on U\t ");
  out << uDegree;
  lines.EndLine();
  lines.Label(L"STEP:590", L"Degree on V\t ");
  out << vDegree;
  lines.EndLine();
  lines.EndLine();
  ParameterLines();
  lines.EndLine();
  if (!WithDetail())
    return 0;

  // An empty array means a surface without weights. The test decides the title, the Weight column
  // and whether weights[k] may be read.
  const bool rational = weights.GetCount() != 0;
  if (rational)
    lines.Title(L"STEP:681", L"LIST OF CONTROL POINTS and WEIGHTS");
  else
    lines.Title(L"STEP:594", L"LIST OF CONTROL POINTS");
  // The column header: labels right-aligned in their widths, padded with "_".
  out.fill(L'_');
  // A stream width holds for one formatted output only, so it is set anew just before each label.
  const auto column = [&](int width, const wchar_t* key, const wchar_t* text) {
    out.width(width);
    lines.Label(key, text);
  };
  column(3, L"STEP:595", L"U");
  column(3, L"STEP:596", L"V");
  column(8, L"STEP:597", L"X");
  column(9, L"STEP:598", L"Y");
  if (rational)
  {
    // With weights the Z heading is looked up under a key of its own, STEP:600 instead of
    // STEP:599, as another column follows it.
    column(10, L"STEP:600", L"Z");
    column(10, L"STEP:601", L"Weight");
  }
  else
  {
    column(10, L"STEP:599", L"Z");
  }
  lines.EndLine();
  // The blank has to be restored before the rows, or the padding in front of indices and
  // coordinates would be filled with underscores.
  out.fill(L' ');

  // Runs on through both loops, so V changes fastest and k equals i * nv + j. With nu = 2 and nv =
  // 3 the point i = 1, j = 2 is entry 5, the last of six. Points, and weights if there are any,
  // must hold at least nu * nv entries in that order.
  int k = 0;
  for (int i = 0; i < nu; ++i)
    for (int j = 0; j < nv; ++j, ++k)
    {
      out << std::setw(6) << i << std::setw(6) << j;
      const ZxgVector3d& p = points[k];
      for (double coordinate : {p.x, p.y, p.z})
      {
        // Set inside the loop because the width falls back to 0 after an output. A longer value is
        // not cut off but pushes the rest of its row to the right.
        out.width(14);
        lines.Length(coordinate);
      }
      if (rational)
      {
        out.width(14);
        lines.Number(weights[k]);
      }
      lines.EndLine();
    }

  lines.EndLine();
  lines.Title(L"STEP:602", L"LIST OF U KNOTS and MULTIPLICITIES ");
  lines.Title(L"STEP:603", L"Knots\tValue\tMultiplicities");
  // One row for each entry of the knot array, with a repeated knot shown by its multiplicity. The
  // multiplicities are read with the same index, so both arrays must be equally long.
  for (int i = 0; i < int(uKnots.GetCount()); ++i)
  {
    out << i << L" \t";
    lines.Number(uKnots[i]);
    out << L"\t" << uMultiplicities[i];
    lines.EndLine();
  }
  lines.EndLine();
  lines.Title(L"STEP:604", L"LIST OF V KNOTS and MULTIPLICITIES ");
  lines.Title(L"STEP:603", L"Knots\tValue\tMultiplicities");
  for (int i = 0; i < int(vKnots.GetCount()); ++i)
  {
    out << i << L" \t";
    lines.Number(vKnots[i]);
    out << L" \t" << vMultiplicities[i];
    lines.EndLine();
  }
  return 0;
}

// The tests use IsKindOf, which also accepts derived kinds, and the first match wins. A kind
// derived from one in this list must therefore be tested before its base, or the writer of the
// base would be chosen. The caller owns the returned writer.
ZxgSurfacePropertiesWriter* CreateSurfacePropertiesWriter(ZxgSurface* surface, int flags, ZxosStream* stream,
                                                          double scale)
{
  if (surface == nullptr)
    return nullptr;
  if (surface->IsKindOf(ZxTypeId_Plane))
    return new ZxgPlanePropertiesWriter(surface, flags, stream, scale);
  if (surface->IsKindOf(ZxTypeId_ExtrusionSurface))
    return new ZxgSurfOfExtrusionPropertiesWriter(surface, flags, stream, scale);
  if (surface->IsKindOf(ZxTypeId_OffsetSurface))
    return new ZxgOffsetSurfacePropertiesWriter(surface, flags, stream, scale);
  if (surface->IsKindOf(ZxTypeId_ConeSurface))
    return new ZxgConePropertiesWriter(surface, flags, stream, scale);
  if (surface->IsKindOf(ZxTypeId_CylinderSurface))
    return new ZxgCylinderPropertiesWriter(surface, flags, stream, scale);
  if (surface->IsKindOf(ZxTypeId_SphereSurface))
    return new ZxgSpherePropertiesWriter(surface, flags, stream, scale);
  if (surface->IsKindOf(ZxTypeId_TorusSurface))
    return new ZxgTorusPropertiesWriter(surface, flags, stream, scale);
  if (surface->IsKindOf(ZxTypeId_BlendSurface1))
    return new ZxgBlendRadiusPropertiesWriter(surface, flags, stream, scale);
  if (surface->IsKindOf(ZxTypeId_BlendSurface2))
    return new ZxgBlendRailPropertiesWriter(surface, flags, stream, scale);
  if (surface->IsKindOf(ZxTypeId_RevolutionSurface))
    return new ZxgSurfOfRevolutionPropertiesWriter(surface, flags, stream, scale);
  if (surface->IsKindOf(ZxTypeId_RuledSurface))
    return new ZxgRuledSurfacePropertiesWriter(surface, flags, stream, scale);
  if (surface->IsKindOf(ZxTypeId_GenericFilletSurface))
    return new ZxgGenericFilletSpinePropertiesWriter(surface, flags, stream, scale);
  if (surface->IsKindOf(ZxTypeId_CylindricalSurface))
    return new ZxgCylindricalSurfacePropertiesWriter(surface, flags, stream, scale);
  if (surface->IsKindOf(ZxTypeId_TransformedSurface))
    return new ZxgTransfoSurfacePropertiesWriter(surface, flags, stream, scale);
  if (surface->IsKindOf(ZxTypeId_BSplineSurface))
    return new ZxgBSplineSurfacePropertiesWriter(surface, flags, stream, scale);
  // Null tells WriteSurfaceInformation that no writer fits, and a null surface gives the same
  // answer.
  return nullptr;
}

// Entry point for a surface on its own and for one nested in another report. Writers of composed
// surfaces come back here through WriteSurfaceCopy or BasisSurfaceItself, so calls can be stacked
// several deep on the same stream.
ZxosStream* WriteSurfaceInformation(ZxgSurface* surface, int flags, ZxosStream* stream, double scale)
{
  return zx::detail::DispatchWriter(stream, [&] {
    // Null and kind are tested before the cast. The factory would choose the same writer for a
    // plain B-spline surface, so this way makes a difference only for one that also answers to a
    // kind tested earlier there.
    if ((flags & 2) != 0 && surface != nullptr && surface->IsKindOf(ZxTypeId_BSplineSurface) &&
        static_cast<const ZxgBSplineSurface*>(surface)->IsExactBSpline())
    {
      ZxgBSplineSurfacePropertiesWriter writer(surface, flags, stream, scale);
      writer.Write();
      return true;
    }
    // The smart pointer discards the writer at the end of the lambda, also when Write throws. The
    // surface is not owned by the writer and stays with the caller.
    ZxPtr<ZxgSurfacePropertiesWriter> writer(CreateSurfacePropertiesWriter(surface, flags, stream, scale));
    if (writer.IsNull())
      return false;
    writer->Write();
    return true;
  });
}
