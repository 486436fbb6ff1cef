// Writers of the constructive-solid entities: boolean operands and results, the primitive solids
// given by numbers, and the solids swept or bounded by other geometry.
#include "properties/ZxSolidWriters.h"

#include <cmath>

#include <zx/base/ZxStrongAssertFailed.h>
#include <zx/brep/ZxBrepModel.h>
#include <zx/model/ZxSolidPrimitives.h>
#include <zx/surfaces/ZxgSurface.h>

#include "properties/ZxPropertiesOutput.h"
#include "properties/ZxWriterDataProperties.h"
#include "properties/ZxgCurvePropertiesWriter.h"
#include "properties/ZxgSurfacePropertiesWriter.h"

using zx::detail::ZxReportLines;

namespace
{
// Writes the report text of constructive-solid entities. A public writer names the entity's class,
// a title and a lambda with the lines of that class; WriteEntity checks the entity, has the common
// part written, then the title, then runs the lambda. The truncated prism goes through the same
// steps in its own body. Curves and surfaces that belong to a solid are handed to the curve and
// surface writers with the same stream, flags and scale. Lengths and points are multiplied by the
// scale, while angles and directions are printed as stored.
constexpr double kPi = 3.14159265358979323846;

// A catalog key with the text used when the catalog has none for it. The pointers are not owned;
// the callers here pass string literals, which live as long as the program, so a braced temporary
// is enough.
struct Text
{
  const wchar_t* key;
  const wchar_t* text;
};

// What one writer needs of its context: the lines (stream and scale) and the flags.
struct Writer
{
  // Reads the context through data without a null test, so callers check data first. Scale and
  // flags are copied: a change made to the context while the lines are being written is not seen
  // by this writer.
  explicit Writer(ZxWriterData* data)
    : lines(ZxWriterDataProperties::From(data).Stream(), ZxWriterDataProperties::From(data).Scale()),
      flags(ZxWriterDataProperties::From(data).Flags())
  {
  }

  ZxReportLines lines;
  int flags;
};

// Null for a null entity as well as for one of another class, so a single test in the caller
// covers both.
template <class T>
const T* As(const ZxStep* entity)
{
  return dynamic_cast<const T*>(entity);
}

// A labelled triple: the label, x, ", y = ", y, ", z = ", z and "\r\n" (no flush); a point is
// scaled, a direction is not.
void PointLine(const ZxReportLines& lines, const Text& label, const ZxgVector3d& p, bool scaled)
{
  // With a scale of 0.001, a coordinate of 250 is printed as 0.25 when scaled and as 250 when not.
  const auto value = [&](double v) { scaled ? lines.Length(v) : lines.Number(v); };
  lines.Label(label.key, label.text);
  value(p.x);
  // The separators are catalog messages too, while the "x = " is part of the label the caller
  // passes.
  lines.Label(L"STEP:401", L", y = ");
  value(p.y);
  lines.Label(L"STEP:402", L", z = ");
  value(p.z);
  lines.Out() << L"\r\n";
}

// A label, one value and an end of line.
void ValueLine(const ZxReportLines& lines, const Text& label, double value, bool scaled)
{
  // The label carries its own " = " and spacing; nothing is put between it and the number.
  lines.Label(label.key, label.text);
  scaled ? lines.Length(value) : lines.Number(value);
  lines.EndLine();
}

// The axis direction, asked from the entity once per coordinate.
void DirectionLine(const ZxReportLines& lines, const ZxAxisSolid& solid)
{
  const ZxgVector3d d(solid.GetAxisDirection(0), solid.GetAxisDirection(1), solid.GetAxisDirection(2));
  // Left unscaled: a scale of 0.001 would turn a unit direction into one of length 0.001.
  PointLine(lines, {L"STEP:426", L"Direction : x = "}, d, false);
}

// The two lines shared by the cone, the cylinders, the torus and the solid of revolution. The
// position is a point and takes the scale, the direction does not.
void PositionAndDirection(const ZxReportLines& lines, const ZxAxisSolid& solid)
{
  PointLine(lines, {L"STEP:425", L"Position : x = "}, solid.position, true);
  DirectionLine(lines, solid);
}

// The base writer of the common entity part, or of the solids' part.
enum class Base
{
  Step,
  Solid
};

void WriteBase(Base base, const ZxStep* entity, ZxWriterData* data)
{
  // The class is named in the call, so the choice follows the base argument and not the entity's
  // own type.
  if (base == Base::Step)
    ZxStep::WriteProperties(entity, data);
  else
    ZxSolid::WriteProperties(entity, data);
}

// The steps every writer shares: the entity taken as its class (-1, nothing written, for another
// class), its required members checked before any text (require throws ZxStrongAssertFailed), the
// base writer's common part, the title line, then the writer's own lines.
template <class T, class Lines, class Require>
int WriteEntity(const ZxStep* entity, ZxWriterData* data, Base base, const Text& title, Lines&& lines,
                Require&& require)
{
  // The class is tested before anything else, so an entity of another class leaves the report
  // untouched and the caller can tell by the -1.
  const T* solid = As<T>(entity);
  if (solid == nullptr || data == nullptr)
    return -1;
  // Has to stay ahead of the base writer: when require throws, the report does not end in a block
  // that has a common part but no lines of its own.
  require(*solid);
  WriteBase(base, entity, data);
  // Built after the null test on data above, which its constructor relies on.
  const Writer w(data);
  // The title comes after the common part here, the reverse of the product structure writers.
  w.lines.Title(title.key, title.text);
  lines(w, *solid);
  return 0;
}

// For classes without required members: the check passed on does nothing. The five arguments pick
// this overload, the sixth picks the one above.
template <class T, class Lines>
int WriteEntity(const ZxStep* entity, ZxWriterData* data, Base base, const Text& title, Lines&& lines)
{
  return WriteEntity<T>(entity, data, base, title, lines, [](const T&) {});
}

// The entities that carry only their kind: the common part and the title.
template <class T>
int WriteTitleOnly(const ZxStep* entity, ZxWriterData* data, Base base, const Text& title)
{
  // The entity must still be of class T; for another class this answers -1 and the title is not
  // written.
  return WriteEntity<T>(entity, data, base, title, [](const Writer&, const T&) {});
}

// The geometric curve of a curve item over the item's trim interval.
void CurveBlock(const Writer& w, const ZxCurve* item)
{
  // An absent curve writes nothing at all, not even an end of line, so callers can pass a link
  // that may be null.
  if (item == nullptr)
    return;
  // The geometry object is local and the address of its interval is handed on, so the interval is
  // valid for the length of the call and no longer.
  ZxCurveGeometry geometry(*item);
  // The curve writer takes a non-const curve, hence the cast on the item's const one.
  WriteCurveInformation(const_cast<ZxgCurve*>(geometry.curve), &geometry.interval, w.flags, w.lines.Stream(),
                        w.lines.Scale());
}

// "BASIS CURVES INFORMATION", the number of curves, an empty line, then each present curve and an
// end of line.
void CurveList(const Writer& w, const ZxArrayOfCurveItems& items)
{
  // One more count on every item for the time of the writing.
  const ZxArrayOfCurveItems curves(items);
  w.lines.Title(L"STEP:448", L"BASIS CURVES INFORMATION");
  w.lines.Label(L"STEP:449", L"Number of Curves = ");
  // This counts every entry, absent ones included: with three entries of which the second is null,
  // the report says 3 and two curves follow.
  w.lines.Out() << int(curves.GetCount());
  w.lines.EndLine();
  // The line is already ended, so this second end of line makes the empty line before the first
  // curve.
  w.lines.EndLine();
  for (std::uint32_t i = 0; i < curves.GetCount(); ++i)
  {
    const ZxCurve* item = curves[int(i)].Get();
    // CurveBlock would skip a null item by itself; the test here also keeps the end of line below
    // from being written for it.
    if (item == nullptr)
      continue;
    CurveBlock(w, item);
    w.lines.EndLine();
  }
}

// Every present surface of a B-rep model.
void BrepSurfaces(const Writer& w, const ZxBrepModel& model)
{
  // The array holds counted pointers, which keep the surfaces alive until the last one is written.
  ZxSArray<ZxPtr<ZxgSurface>> surfaces;
  model.GetSurfaces(surfaces);
  for (std::uint32_t i = 0; i < surfaces.GetCount(); ++i)
  {
    ZxgSurface* surface = surfaces[int(i)].Get();
    // Null entries are passed over without a trace in the report, and a model with no surfaces
    // writes nothing.
    if (surface != nullptr)
      WriteSurfaceInformation(surface, w.flags, w.lines.Stream(), w.lines.Scale());
  }
}

// The B-rep model a member is, or null.
const ZxBrepModel* AsBrepModel(const ZxRepresentationItem* member)
{
  // The null test comes first because IsKindOf is called through the member. A member of another
  // kind and a failed cast both end as null, so callers have one case to handle.
  return member != nullptr && member->IsKindOf(ZxTypeId_BrepModel) ? dynamic_cast<const ZxBrepModel*>(member)
                                                                     : nullptr;
}

// A member surface model by its kind: a shell-based surface model is named, the surfaces of a
// B-rep model are written, any other kind writes nothing. shellsFirst tells which kind is tested
// first. The member is held for the time of the block.
void SurfaceModelBlock(const Writer& w, const ZxPtr<ZxRepresentationItem>& member, bool shellsFirst)
{
  // The member must not be null, since both tests below call through it. The writers that use this
  // block assert it in their require step, before any text is written.
  const ZxPtr<ZxRepresentationItem> held(member);
  // Each of the two lambdas answers whether the member was of its kind, not whether text came out;
  // the second is run when the first says no. A B-rep model without surfaces therefore still
  // counts as found.
  const auto shells = [&] {
    if (!held->IsKindOf(ZxTypeId_ShellBasedSurfaceModel))
      return false;
    w.lines.Title(L"STEP:488", L"SHELL BASED SURFACE MODEL");
    return true;
  };
  const auto brep = [&] {
    const ZxBrepModel* model = AsBrepModel(held.Get());
    if (model == nullptr)
      return false;
    BrepSurfaces(w, *model);
    return true;
  };
  // The order matters for a member that answers to both kinds: shells first gives the title line
  // alone, B-rep first gives the surfaces and no title.
  if (shellsFirst)
  {
    if (!shells())
      brep();
  }
  else if (!brep())
  {
    shells();
  }
}

// The surface of a plane entity, when it has one; the plane is held and guarded in memory while
// it is written. An absent plane writes nothing.
void PlaneBlock(const Writer& w, const ZxPtr<ZxPlane>& plane)
{
  if (plane.IsNull())
    return;
  // Declared before the guard so that it is destroyed after it: the plane is still held when the
  // guard ends.
  const ZxPtr<ZxPlane> held(plane);
  const ZxStepProtectedInMemory guard(held.Get());
  // A plane that has no surface writes nothing, just like an absent plane, so a title written by
  // the caller may stand alone.
  if (ZxgSurface* surface = ZxPlane::GetSurface(held.Get()))
    WriteSurfaceInformation(surface, w.flags, w.lines.Stream(), w.lines.Scale());
}
} // namespace

// ---- boolean operands and results, primitive solids ---------------------------------------------

int WriteBooleanOperand(const ZxStep* entity, ZxWriterData* data)
{
  // Operands take the common entity part and not the solids' part, as do the boolean result and
  // the solid replica.
  return WriteTitleOnly<ZxBooleanOperand>(entity, data, Base::Step, {L"STEP:413", L"BOOLEAN OPERAND"});
}

int WriteBooleanResult(const ZxStep* entity, ZxWriterData* data)
{
  // The operands of the result are not written here; the block ends with the title.
  return WriteTitleOnly<ZxBooleanResult>(entity, data, Base::Step, {L"STEP:414", L"BOOLEAN RESULT"});
}

int WriteSphereSolid(const ZxStep* entity, ZxWriterData* data)
{
  // Centre and radius both take the scale: at 0.001, a radius of 50 is reported as 0.05.
  return WriteEntity<ZxSphereSolid>(entity, data, Base::Solid, {L"STEP:632", L"SPHERE SOLID"},
                                    [](const Writer& w, const ZxSphereSolid& s) {
                                      PointLine(w.lines, {L"STEP:421", L"Center : x = "}, s.centre, true);
                                      ValueLine(w.lines, {L"STEP:422", L"Radius = "}, s.radius, true);
                                    });
}

int WriteHollowSphereSolid(const ZxStep* entity, ZxWriterData* data)
{
  // The centre uses the same catalog key as the full sphere, so both read alike in a translated
  // report. The inner radius comes before the outer one.
  return WriteEntity<ZxHollowSphereSolid>(entity, data, Base::Solid, {L"STEP:420", L"HOLLOW SPHERE SOLID"},
                                          [](const Writer& w, const ZxHollowSphereSolid& s) {
                                            PointLine(w.lines, {L"STEP:421", L"Center : x = "}, s.centre, true);
                                            ValueLine(w.lines, {L"STEP:431", L"Radin = "}, s.innerRadius, true);
                                            ValueLine(w.lines, {L"STEP:423", L"Radout = "}, s.outerRadius, true);
                                          });
}

int WriteRightCircularConeSolid(const ZxStep* entity, ZxWriterData* data)
{
  return WriteEntity<ZxRightCircularConeSolid>(
    entity, data, Base::Solid, {L"STEP:424", L"RIGHT CIRCULAR CONE SOLID"},
    [](const Writer& w, const ZxRightCircularConeSolid& s) {
      // Position and direction come from the part common to the axis solids; the sizes below
      // belong to the cone.
      PositionAndDirection(w.lines, s);
      ValueLine(w.lines, {L"STEP:427", L"Height = "}, s.height, true);
      // The cone stores its half angle in degrees and no radius, so the radius at the given height
      // is worked out: 45 degrees and a height of 10 give tan(45) * 10 = 10, and the result is
      // then scaled as a length.
      ValueLine(w.lines, {L"STEP:422", L"Radius = "}, std::tan(s.semiAngle * kPi / 180.0) * s.height, true);
      // The angle is printed in degrees as stored; the scale must not touch it.
      ValueLine(w.lines, {L"STEP:428", L"SemiAngle = "}, s.semiAngle, false);
    });
}

int WriteRightCircularCylinderSolid(const ZxStep* entity, ZxWriterData* data)
{
  // Unlike the cone, the cylinder stores its radius, so nothing is derived here.
  return WriteEntity<ZxRightCircularCylinderSolid>(entity, data, Base::Solid,
                                                   {L"STEP:429", L"RIGHT CIRCULAR CYLINDER SOLID"},
                                                   [](const Writer& w, const ZxRightCircularCylinderSolid& s) {
                                                     PositionAndDirection(w.lines, s);
                                                     ValueLine(w.lines, {L"STEP:427", L"Height = "}, s.height, true);
                                                     ValueLine(w.lines, {L"STEP:422", L"Radius = "}, s.radius, true);
                                                   });
}

int WriteHollowCylinderSolid(const ZxStep* entity, ZxWriterData* data)
{
  // Same lines as the full cylinder, with the one radius replaced by the inner and the outer. Both
  // use the catalog keys of the hollow sphere.
  return WriteEntity<ZxHollowCylinderSolid>(entity, data, Base::Solid, {L"STEP:430", L"HOLLOW CYLINDER SOLID"},
                                            [](const Writer& w, const ZxHollowCylinderSolid& s) {
                                              PositionAndDirection(w.lines, s);
                                              ValueLine(w.lines, {L"STEP:427", L"Height = "}, s.height, true);
                                              ValueLine(w.lines, {L"STEP:431", L"Radin = "}, s.innerRadius, true);
                                              ValueLine(w.lines, {L"STEP:423", L"Radout = "}, s.outerRadius, true);
                                            });
}

int WriteTorusSolid(const ZxStep* entity, ZxWriterData* data)
{
  // Both radii are lengths and take the scale; the minor one is written first.
  return WriteEntity<ZxTorusSolid>(entity, data, Base::Solid, {L"STEP:432", L"TORUS SOLID"},
                                   [](const Writer& w, const ZxTorusSolid& s) {
                                     PositionAndDirection(w.lines, s);
                                     ValueLine(w.lines, {L"STEP:433", L"MinorRadius = "}, s.minorRadius, true);
                                     ValueLine(w.lines, {L"STEP:434", L"MajorRadius = "}, s.majorRadius, true);
                                   });
}

int WriteBlockSolid(const ZxStep* entity, ZxWriterData* data)
{
  return WriteEntity<ZxBlockSolid>(entity, data, Base::Solid, {L"STEP:435", L"BLOCK SOLID"},
                                   [](const Writer& w, const ZxBlockSolid& s) {
                                     // A title and not a label: the origin starts on a line of its
                                     // own.
                                     w.lines.Title(L"STEP:436", L"Axis System : ");
                                     // The origin is a point and is scaled; the two axes are
                                     // directions and are not. The Z axis is left out of this
                                     // block.
                                     PointLine(w.lines, {L"STEP:437", L"Origin: x = "}, s.placement.location, true);
                                     PointLine(w.lines, {L"STEP:438", L"X Axis : x = "}, s.placement.xAxis, false);
                                     PointLine(w.lines, {L"STEP:439", L"Y Axis : x = "}, s.placement.yAxis, false);
                                     w.lines.Title(L"STEP:440", L"Block : ");
                                     // The dimensions are indexed 0, 1, 2 for X, Y and Z, each a
                                     // length that takes the scale.
                                     ValueLine(w.lines, {L"STEP:441", L"X Dimension = "}, s.dimensions[0], true);
                                     ValueLine(w.lines, {L"STEP:442", L"Y Dimension = "}, s.dimensions[1], true);
                                     ValueLine(w.lines, {L"STEP:443", L"Z Dimension = "}, s.dimensions[2], true);
                                   });
}

int WriteBrepPrimitive(const ZxStep* entity, ZxWriterData* data)
{
  // From here to the direct transformation primitive the writers give the kind of the entity and
  // nothing about its content. To add lines to one of them, move it from WriteTitleOnly to
  // WriteEntity.
  return WriteTitleOnly<ZxBrepPrimitive>(entity, data, Base::Solid, {L"STEP:497", L"BREP PRIMITIVE"});
}

int WriteOffsetPrimitive(const ZxStep* entity, ZxWriterData* data)
{
  return WriteTitleOnly<ZxOffsetPrimitive>(entity, data, Base::Solid, {L"STEP:498", L"OFFSET PRIMITIVE"});
}

int WriteNotSupportedPrimitive(const ZxStep* entity, ZxWriterData* data)
{
  return WriteTitleOnly<ZxNotSupportedPrimitive>(entity, data, Base::Solid,
                                                 {L"STEP:499", L"NOT SUPPORTED PRIMITIVE"});
}

int WriteSolidReplica(const ZxStep* entity, ZxWriterData* data)
{
  // Common entity part here, solids' part for the imported solid below: the two differ in their
  // base writer as well as in their title.
  return WriteTitleOnly<ZxSolidReplica>(entity, data, Base::Step, {L"STEP:505", L"SOLID REPLICA"});
}

int WriteImportedSolid(const ZxStep* entity, ZxWriterData* data)
{
  return WriteTitleOnly<ZxImportedSolid>(entity, data, Base::Solid, {L"STEP:506", L"IMPORTED SOLID"});
}

int WriteTransformationPrimitive(const ZxStep* entity, ZxWriterData* data)
{
  return WriteTitleOnly<ZxTransformationPrimitive>(entity, data, Base::Solid,
                                                   {L"STEP:511", L"TRANSFORMATION PRIMITIVE"});
}

int WriteDirectTransformationPrimitive(const ZxStep* entity, ZxWriterData* data)
{
  return WriteTitleOnly<ZxDirectTransformationPrimitive>(entity, data, Base::Solid,
                                                         {L"STEP:512", L"DIRECT TRANSFORMATION PRIMITIVE"});
}

// ---- swept, bounded and transformed solids ------------------------------------------------------

int WritePipeSolid(const ZxStep* entity, ZxWriterData* data)
{
  return WriteEntity<ZxPipeSolid>(entity, data, Base::Solid, {L"STEP:444", L"PIPE SOLID"},
                                  [](const Writer& w, const ZxPipeSolid& s) {
                                    // A counted pointer of its own keeps the spine alive while its
                                    // information is written.
                                    const ZxPtr<ZxCurve> spine(s.spine);
                                    ValueLine(w.lines, {L"STEP:431", L"Radin = "}, s.innerRadius, true);
                                    ValueLine(w.lines, {L"STEP:423", L"Radout = "}, s.outerRadius, true);
                                    // ValueLine has ended its line, so this leaves an empty line
                                    // before the curve's title.
                                    w.lines.EndLine();
                                    w.lines.Title(L"STEP:445", L"BASIS CURVE INFORMATION");
                                    // Without a spine the title above stands alone.
                                    CurveBlock(w, spine.Get());
                                  });
}

int WriteSolidOfLinearExtrusion(const ZxStep* entity, ZxWriterData* data)
{
  return WriteEntity<ZxSolidOfLinearExtrusion>(entity, data, Base::Solid, {L"STEP:446", L"SOLID OF LINEAR EXTRUSION"},
                                               [](const Writer& w, const ZxSolidOfLinearExtrusion& s) {
                                                 // The extrusion gives the direction without a
                                                 // position, unlike the revolution, which gives both.
                                                 DirectionLine(w.lines, s);
                                                 ValueLine(w.lines, {L"STEP:447", L"Depth = "}, s.depth, true);
                                                 w.lines.EndLine();
                                                 // The list writes its own title and count, so it
                                                 // also appears, with a count of 0, for a solid
                                                 // without curves.
                                                 CurveList(w, s.curves);
                                               });
}

int WriteSolidOfRevolution(const ZxStep* entity, ZxWriterData* data)
{
  return WriteEntity<ZxSolidOfRevolution>(entity, data, Base::Solid, {L"STEP:453", L"SOLID OF REVOLUTION"},
                                          [](const Writer& w, const ZxSolidOfRevolution& s) {
                                            PositionAndDirection(w.lines, s);
                                            // Start and end angles are printed as stored: at a
                                            // scale of 0.001, an angle of 90 still reads 90.
                                            ValueLine(w.lines, {L"STEP:454", L"Start Angle = "}, s.startAngle, false);
                                            ValueLine(w.lines, {L"STEP:455", L"End Angle = "}, s.endAngle, false);
                                            w.lines.EndLine();
                                            CurveList(w, s.curves);
                                          });
}

namespace
{
// SWEEP and VVOL: the spine and the profile (each when present), then the placement's axes.
template <int TypeId>
int WriteSpineAndProfile(const ZxStep* entity, ZxWriterData* data, const Text& title)
{
  using Solid = ZxSpineAndProfileSolid<TypeId>;
  // The two kinds differ in the type number and the title, so a change to these lines changes both
  // reports.
  return WriteEntity<Solid>(entity, data, Base::Solid, title, [](const Writer& w, const Solid& s) {
    // Both links are held from the start, before the first line is written, and released when the
    // lambda ends.
    const ZxPtr<ZxCurve> spine(s.spine), profile(s.profile);
    w.lines.Title(L"STEP:457", L"Spine Curve : ");
    CurveBlock(w, spine.Get());
    // Written whether or not there is a spine, so the layout of the block stays the same.
    w.lines.EndLine();
    w.lines.Title(L"STEP:458", L"Profile Curve : ");
    CurveBlock(w, profile.Get());
    w.lines.EndLine();
    // The key is the one used for the block solid's axis system. Here the origin is left out and
    // the Z axis is written.
    w.lines.Title(L"STEP:436", L"Axis system : ");
    PointLine(w.lines, {L"STEP:438", L"X Axis : x = "}, s.placement.xAxis, false);
    PointLine(w.lines, {L"STEP:439", L"Y Axis : x = "}, s.placement.yAxis, false);
    PointLine(w.lines, {L"STEP:459", L"Z Axis : x = "}, s.placement.zAxis, false);
  });
}
} // namespace

int WriteSweep(const ZxStep* entity, ZxWriterData* data)
{
  // The type number picks the class that the entity is cast to, so an entity of the other kind
  // answers -1.
  return WriteSpineAndProfile<ZxTypeId_Sweep>(entity, data, {L"STEP:456", L"SWEEP"});
}

int WriteVvol(const ZxStep* entity, ZxWriterData* data)
{
  return WriteSpineAndProfile<ZxTypeId_Vvol>(entity, data, {L"STEP:460", L"VVOL"});
}

int WriteSgen(const ZxStep* entity, ZxWriterData* data)
{
  return WriteEntity<ZxSgen>(entity, data, Base::Solid, {L"STEP:492", L"SGEN"}, [](const Writer& w, const ZxSgen& s) {
    // The copied array keeps the items counted until the last curve is written.
    const ZxArrayOfCurveItems curves(s.curves);
    w.lines.Label(L"STEP:493", L"Number of Contour Curves = ");
    // Absent entries are counted too, so this number can be higher than the number of curves that
    // follow.
    w.lines.Out() << int(curves.GetCount());
    w.lines.EndLine();
    for (std::uint32_t i = 0; i < curves.GetCount(); ++i)
    {
      const ZxCurve* item = curves[int(i)].Get();
      if (item == nullptr)
        continue;
      w.lines.Label(L"STEP:494", L"Curve ");
      // The index starts at 0 and is the place in the list, not a running number: with the second
      // of three entries absent, the report shows Curve 0 and Curve 2. The line ends as EndLine
      // does, with a flush.
      w.lines.Out() << int(i) << L" : \r" << std::endl;
      CurveBlock(w, item);
      w.lines.EndLine();
    }
    // The two closure lines are independent: both, one or neither may appear, and an open
    // direction is not mentioned.
    if (s.closedInU)
      w.lines.Title(L"STEP:495", L"Close in U");
    if (s.closedInV)
      w.lines.Title(L"STEP:496", L"Close in V");
  });
}

int WriteTruncatedPrismSolid(const ZxStep* entity, ZxWriterData* data)
{
  // The steps of WriteEntity in the same order, written out here because the plane handles and
  // surfaces taken before the common part are used again by the lines after it.
  const ZxTruncatedPrismSolid* s = As<ZxTruncatedPrismSolid>(entity);
  if (s == nullptr || data == nullptr)
    return -1;
  // Both planes are required; each is held and guarded in memory for the whole call.
  const ZxPtr<ZxPlane> plane1(s->plane1), plane2(s->plane2);
  // Placed before the first text, so that a missing plane stops the call with the report
  // untouched.
  ZxStrongAssert(!plane1.IsNull() && !plane2.IsNull());
  // Created after the handles and so destroyed before them: the planes are still held when the
  // guards end.
  const ZxStepProtectedInMemory guard1(plane1.Get()), guard2(plane2.Get());
  // The surfaces are fetched once, used for the distance and again for the two plane blocks. A
  // null one is allowed, unlike a null plane.
  ZxgSurface* surface1 = plane1->GetSurface();
  ZxgSurface* surface2 = plane2->GetSurface();

  ZxSolid::WriteProperties(entity, data);
  const Writer w(data);
  w.lines.Title(L"STEP:633", L"TRUNCATED PRISM SOLID");
  DirectionLine(w.lines, *s);
  ValueLine(w.lines, {L"STEP:447", L"Depth = "}, s->depth, true);
  // The distance between the origins of the planes' placements, when both planes have a surface.
  if (surface1 != nullptr && surface2 != nullptr)
  {
    const ZxgVector3d o1 = surface1->GetTransfo().placement.location;
    const ZxgVector3d o2 = surface2->GetTransfo().placement.location;
    // The length of the vector between the two origins: (0, 0, 0) and (3, 4, 0) give 5, which is
    // then scaled. When either surface is absent the whole line is left out.
    ValueLine(w.lines, {L"STEP:450", L"Distance between Plane1 and Plane2 = "}, (o2 - o1).Length(), true);
  }
  w.lines.EndLine();
  // Both plane titles are written even when the plane has no surface, so a reader of the report
  // finds the two headings in every case.
  w.lines.Title(L"STEP:451", L"PLANE 1 : ");
  if (surface1 != nullptr)
    WriteSurfaceInformation(surface1, w.flags, w.lines.Stream(), w.lines.Scale());
  w.lines.Title(L"STEP:452", L"PLANE 2 : ");
  if (surface2 != nullptr)
    WriteSurfaceInformation(surface2, w.flags, w.lines.Stream(), w.lines.Scale());
  w.lines.EndLine();
  // The contour curves come last, with the same heading and count as for an extrusion.
  CurveList(w, s->curves);
  return 0;
}

int WriteProjectionPrimitive(const ZxStep* entity, ZxWriterData* data)
{
  // The member is required and checked before any text; the plane may be absent, in which case its
  // title is followed by no surface.
  return WriteEntity<ZxProjectionPrimitive>(
    entity, data, Base::Solid, {L"STEP:487", L"PROJECTION PRIMITIVE"},
    [](const Writer& w, const ZxProjectionPrimitive& s) {
      // Shells are tested first here; a member of neither kind leaves just the end of line below.
      SurfaceModelBlock(w, s.member, true);
      w.lines.EndLine();
      w.lines.Title(L"STEP:489", L"PLANE : ");
      PlaneBlock(w, s.plane);
      w.lines.EndLine();
      // A direction, so it is printed without the scale.
      PointLine(w.lines, {L"STEP:490", L"Projection Direction : x = "}, s.projectionDirection, false);
    },
    [](const ZxProjectionPrimitive& s) { ZxStrongAssert(!s.member.IsNull()); });
}

int WriteClosePrimitive(const ZxStep* entity, ZxWriterData* data)
{
  // The member block is the whole content of this writer. A null member throws before the common
  // part is written.
  return WriteEntity<ZxClosePrimitive>(
    entity, data, Base::Solid, {L"STEP:491", L"CLOSE PRIMITIVE"},
    [](const Writer& w, const ZxClosePrimitive& s) { SurfaceModelBlock(w, s.member, true); },
    [](const ZxClosePrimitive& s) { ZxStrongAssert(!s.member.IsNull()); });
}

namespace
{
// The two half-space solids: the member's surfaces, then the side of the member's normal.
template <int TypeId>
int WriteHalfSpace(const ZxStep* entity, ZxWriterData* data, const Text& title)
{
  using Solid = ZxHalfSpaceSolid<TypeId>;
  // The check at the end requires a member that is present and of the solid member kind; the null
  // test stands first, so the kind is not asked through a null pointer.
  return WriteEntity<Solid>(
    entity, data, Base::Solid, title,
    [](const Writer& w, const Solid& s) {
      // B-rep is tested first here, the other way round from the projection and close primitives.
      // The orientation lines below are written whatever this block finds.
      SurfaceModelBlock(w, s.member, false);
      w.lines.EndLine();
      w.lines.Title(L"STEP:501", L"Orientation of the normal vector of the surface :");
      // A set flag means that the normal is reported as pointing to the interior. One of the two
      // lines is written in every case.
      if (s.GetAgreementFlag())
        w.lines.Title(L"STEP:502", L"to the interior of the solid");
      else
        w.lines.Title(L"STEP:503", L"to the exterior of the solid");
    },
    [](const Solid& s) { ZxStrongAssert(!s.member.IsNull() && s.member->IsKindOf(ZxTypeId_SolidMember)); });
}
} // namespace

int WriteHalfSpaceSolidAgreed(const ZxStep* entity, ZxWriterData* data)
{
  // The title and the type number are all that sets this apart from the solid with a point below.
  return WriteHalfSpace<ZxTypeId_HalfSpaceSolidAgreed>(entity, data, {L"STEP:500", L"HALF SPACE SOLID AGREED"});
}

int WriteHalfSpaceSolidWithPoint(const ZxStep* entity, ZxWriterData* data)
{
  // The point itself is not among the lines written: the block has the member's surfaces and the
  // orientation, as for the agreed kind.
  return WriteHalfSpace<ZxTypeId_HalfSpaceSolidWithPoint>(entity, data,
                                                          {L"STEP:504", L"HALF SPACE SOLID WITH POINT"});
}

int WriteMirrorTransformationPrimitive(const ZxStep* entity, ZxWriterData* data)
{
  // Here the plane is required and its absence throws before any text, whereas the projection
  // primitive accepts a missing one.
  return WriteEntity<ZxMirrorTransformationPrimitive>(
    entity, data, Base::Solid, {L"STEP:513", L"MIRROR TRANSFORMATION PRIMITIVE"},
    [](const Writer& w, const ZxMirrorTransformationPrimitive& s) {
      w.lines.Title(L"STEP:514", L"Plane : ");
      PlaneBlock(w, s.plane);
    },
    [](const ZxMirrorTransformationPrimitive& s) { ZxStrongAssert(!s.plane.IsNull()); });
}

int WriteFromUntil(const ZxStep* entity, ZxWriterData* data)
{
  return WriteEntity<ZxFromUntil>(entity, data, Base::Solid, {L"STEP:515", L"FROM UNTIL"},
                                  [](const Writer& w, const ZxFromUntil& s) {
                                    // Either end may be null: the lambda below handles that, so
                                    // there is no required member to check for this class.
                                    const ZxPtr<ZxRepresentationItem> from(s.from), until(s.until);
                                    // The surfaces of a B-rep member, or the text that there is none.
                                    const auto member = [&w](const ZxRepresentationItem* item, const Text& none) {
                                      // AsBrepModel takes null, so an absent member and one of
                                      // another kind both end in the "no information" text. A
                                      // B-rep model without surfaces writes neither surfaces nor
                                      // that text.
                                      if (const ZxBrepModel* model = AsBrepModel(item))
                                        BrepSurfaces(w, *model);
                                      else
                                        w.lines.Title(none.key, none.text);
                                    };
                                    // A label without an end of line: what follows continues on
                                    // it, as in "SURFACE FROM : No information on FROM".
                                    w.lines.Label(L"STEP:516", L"SURFACE FROM : ");
                                    member(from.Get(), {L"STEP:518", L"No information on FROM"});
                                    // After the "no information" text, which ends its own line,
                                    // this makes an empty line before the second label.
                                    w.lines.EndLine();
                                    w.lines.Label(L"STEP:519", L"SURFACE UNTIL : ");
                                    // Nothing is written after the second member, so the block
                                    // ends with whatever the lambda wrote.
                                    member(until.Get(), {L"STEP:520", L"No information on UNTIL"});
                                  });
}
