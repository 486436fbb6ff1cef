// The report of constructive solids, as a host asks for it: each entity through the kernel's
// dispatch with the writers installed by a context, the whole text compared with the one written
// by hand from the labels' default texts.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include <zx/base/ZxStrongAssertFailed.h>
#include <zx/curves/ZxgConics.h>
#include <zx/curves/ZxgLine.h>
#include <zx/model/ZxSolidPrimitives.h>
#include <zx/surfaces/ZxgElementarySurfaces.h>
#include <zx/writers/ZxPropertiesWriters.h>

#include "ZxOccTestModels.h"
#include "ZxTestMemoryFixture.h"
#include "properties/ZxSolidWriters.h"
#include "properties/ZxWriterDataProperties.h"
#include "properties/ZxgCurvePropertiesWriter.h"

namespace
{
// Drives the solid writers the way a host does: Report puts one entity through
// ZxWriteEntityProperties with a context made for that call, and the tests compare the whole
// string that comes back. Tables of TextCase rows run through ExpectCases, which builds each
// entity only when its row is reached, so rows share no objects. Tests that need more than the
// text, such as a refusal, a throw or the state of the writer slots, set up their own stream and
// context instead.
class SolidWriters : public ZxTestMemoryFixture
{
protected:
  void TearDown() override
  {
    // The slots are reached through free functions and not through the fixture, so whatever a test
    // left in them would carry over into the next test.
    ResetPropertiesWriters();
    ZxTestMemoryFixture::TearDown();
  }

  // The text of one entity written through the kernel's dispatch by a context with flags and
  // scale.
  std::wstring Report(const ZxStep& entity, int flags = 0, double scale = 1.0)
  {
    // Declared in order of dependence: the stream writes into text and the context writes to the
    // stream, so destruction in reverse order ends the context first.
    std::wostringstream text;
    ZxosStream stream(text);
    ZxWriterDataProperties context(stream, flags);
    context.SetScale(scale);
    // EXPECT and not ASSERT, because gtest's fatal assertions return without a value and do not
    // compile in a function that returns a string. After a failure the text written so far is
    // still returned and compared.
    EXPECT_EQ(ZxWriteEntityProperties(&entity, &context), 0);
    return text.str();
  }
};

// One table row. The scale goes to the report unchanged, and expected is the complete text, so an
// extra or missing line break fails the row too.
struct TextCase
{
  const char* name;
  // A factory and not an entity: the object is made when its row runs and let go at the end of
  // that loop step.
  std::function<ZxPtr<ZxStep>()> make;
  double scale;
  std::wstring expected;
};

// T needs a default constructor and SetName. The name is what makes the common part visible: it
// becomes the "Name : ..." line ahead of the title, and an entity without a name has no such line.
template <class T>
ZxPtr<T> Named(const wchar_t* name)
{
  ZxPtr<T> entity(new T);
  entity->SetName(ZxString(name));
  return entity;
}

// Takes only the x and y axes; the third is their cross product. For x = (0, 0, 1) and y = (1, 0,
// 0) it is (0, 1, 0), the Z axis that the sweep row below expects.
ZxgAxis2Placement Frame(const ZxgVector3d& origin, const ZxgVector3d& x, const ZxgVector3d& y)
{
  ZxgAxis2Placement frame;
  EXPECT_EQ(frame.Init(origin, x, y), 0);
  return frame;
}

// A curve item on a line from start along direction.
ZxPtr<ZxCurve> LineItem(const ZxgVector3d& start, const ZxgVector3d& direction)
{
  ZxPtr<ZxgCurve> line;
  EXPECT_EQ(ZxgLine::Create(start, direction, line), 0);
  // The local line gives up its share on return, so the item has to hold its own for GetGeometry
  // to work later.
  return ZxPtr<ZxCurve>(new ZxCurve(line.Get(), nullptr));
}

// The circle lies in the default placement and only the radius varies. At flags 0 the radius does
// not show: 0.5, 1 and 2 all report as "CIRCLE ARC".
ZxPtr<ZxCurve> CircleItem(double radius)
{
  ZxPtr<ZxgCircle> circle;
  EXPECT_EQ(ZxgCircle::Create(ZxgAxis2Placement(), radius, circle), 0);
  return ZxPtr<ZxCurve>(new ZxCurve(circle.Get(), nullptr));
}

// A plane entity whose surface lies in the frame.
ZxPtr<ZxPlane> PlaneEntity(const ZxgAxis2Placement& frame)
{
  // Nothing here keeps a pointer to the new surface, so the entity alone holds it.
  return ZxPtr<ZxPlane>(new ZxPlane(new ZxgPlane(frame)));
}

// Takes the report as a callback because Report is a protected member of the fixture, which a free
// function cannot call; the lambdas in the test bodies can. A failing row does not stop the loop,
// and its name is printed with the mismatch.
void ExpectCases(const TextCase* begin, const TextCase* end,
                 const std::function<std::wstring(const ZxStep&, double)>& report)
{
  for (const TextCase* c = begin; c != end; ++c)
  {
    // Held for the whole step, since the report only borrows the entity by reference.
    const ZxPtr<ZxStep> entity = c->make();
    EXPECT_EQ(report(*entity, c->scale), c->expected) << c->name;
  }
}
} // namespace

// The primitives given by numbers: the common part (here the name) before the title, points and
// lengths scaled, directions, axes and angles not, the cone's radius from its semi-angle.
TEST_F(SolidWriters, PrimitiveSolidsWriteTheirNumbers)
{
  // Shared by the two rows at scale 1 and scale 2, so that nothing but the scale can explain the
  // difference between their texts.
  const auto cone = [] {
    ZxPtr<ZxRightCircularConeSolid> c = Named<ZxRightCircularConeSolid>(L"cone");
    c->position = ZxgVector3d(1, 2, 3);
    c->direction = ZxgVector3d(0, 0, 1);
    c->height = 10;
    // In degrees. The radius is not stored but follows from the height: 10 * tan(45) = 10, and 20
    // at scale 2.
    c->semiAngle = 45;
    // A second owner is made from the raw pointer before c goes out of scope. This pattern, used
    // by the factories throughout, rests on the reference count being kept in the object itself.
    return ZxPtr<ZxStep>(c.Get());
  };
  // The position doubles from (1, 2, 3) to (2, 4, 6), the height from 10 to 20 and the derived
  // radius with it, while the unit direction and the angle stay as they were.
  const std::wstring coneAtScale2 = L"Name : cone\r\n"
                                    L"RIGHT CIRCULAR CONE SOLID\r\n"
                                    L"Position : x = 2.000000, y = 4.000000, z = 6.000000\r\n"
                                    L"Direction : x = 0.000000, y = 0.000000, z = 1.000000\r\n"
                                    L"Height = 20.000000\r\n"
                                    L"Radius = 20.000000\r\n"
                                    L"SemiAngle = 45.000000\r\n";
  const TextCase cases[] = {
    {"cone", cone, 1.0,
     L"Name : cone\r\n"
     L"RIGHT CIRCULAR CONE SOLID\r\n"
     L"Position : x = 1.000000, y = 2.000000, z = 3.000000\r\n"
     L"Direction : x = 0.000000, y = 0.000000, z = 1.000000\r\n"
     L"Height = 10.000000\r\n"
     L"Radius = 10.000000\r\n"
     L"SemiAngle = 45.000000\r\n"},
    {"cone at scale 2", cone, 2.0, coneAtScale2},
    {"cone of 30 degrees",
     [] {
       // Has no name, so the text starts with the title. Position and direction are not set
       // either, and the expected text pins their defaults: the origin and +z.
       ZxPtr<ZxRightCircularConeSolid> c(new ZxRightCircularConeSolid);
       // At 45 degrees the tangent is 1 and the radius equals the height, so a writer that printed
       // the height twice would pass. Here 3 * 0.577350 = 1.732051 tells the two apart.
       c->height = 3;
       c->semiAngle = 30;  // radius sqrt(3)
       return ZxPtr<ZxStep>(c.Get());
     },
     1.0,
     L"RIGHT CIRCULAR CONE SOLID\r\n"
     L"Position : x = 0.000000, y = 0.000000, z = 0.000000\r\n"
     L"Direction : x = 0.000000, y = 0.000000, z = 1.000000\r\n"
     L"Height = 3.000000\r\n"
     L"Radius = 1.732051\r\n"
     L"SemiAngle = 30.000000\r\n"},
    {"block at scale 2",
     [] {
       ZxPtr<ZxBlockSolid> b = Named<ZxBlockSolid>(L"block");
       // A quarter turn about z: the x axis points along +y and the y axis along -x, so swapped or
       // default axes would show. At scale 2 only the origin changes, to (2, 4, 6).
       b->placement = Frame(ZxgVector3d(1, 2, 3), ZxgVector3d(0, 1, 0), ZxgVector3d(-1, 0, 0));
       // Three different lengths, so that a mix-up of the dimensions shows: 1, 2, 3 become 2, 4,
       // 6.
       b->dimensions[0] = 1;
       b->dimensions[1] = 2;
       b->dimensions[2] = 3;
       return ZxPtr<ZxStep>(b.Get());
     },
     2.0,
     L"Name : block\r\n"
     L"BLOCK SOLID\r\n"
     L"Axis System : \r\n"
     L"Origin: x = 2.000000, y = 4.000000, z = 6.000000\r\n"
     L"X Axis : x = 0.000000, y = 1.000000, z = 0.000000\r\n"
     L"Y Axis : x = -1.000000, y = 0.000000, z = 0.000000\r\n"
     L"Block : \r\n"
     L"X Dimension = 2.000000\r\n"
     L"Y Dimension = 4.000000\r\n"
     L"Z Dimension = 6.000000\r\n"},
    {"sphere",
     [] {
       ZxPtr<ZxSphereSolid> s = Named<ZxSphereSolid>(L"ball");
       s->centre = ZxgVector3d(1, -2, 0.5);
       s->radius = 3;
       return ZxPtr<ZxStep>(s.Get());
     },
     1.0,
     L"Name : ball\r\n"
     L"SPHERE SOLID\r\n"
     L"Center : x = 1.000000, y = -2.000000, z = 0.500000\r\n"
     L"Radius = 3.000000\r\n"},
    {"hollow sphere at scale 2",
     [] {
       ZxPtr<ZxHollowSphereSolid> s(new ZxHollowSphereSolid);
       s->centre = ZxgVector3d(0, 0, 1);
       // Both radii scale by themselves: 1 becomes 2 and 1.5 becomes 3, just as the centre moves
       // from z = 1 to z = 2.
       s->innerRadius = 1;
       s->outerRadius = 1.5;
       return ZxPtr<ZxStep>(s.Get());
     },
     2.0,
     L"HOLLOW SPHERE SOLID\r\n"
     L"Center : x = 0.000000, y = 0.000000, z = 2.000000\r\n"
     L"Radin = 2.000000\r\n"
     L"Radout = 3.000000\r\n"},
    {"cylinder on a tilted axis",
     [] {
       ZxPtr<ZxRightCircularCylinderSolid> c(new ZxRightCircularCylinderSolid);
       c->position = ZxgVector3d(-1, 0, 0);
       // Already of unit length (0.36 + 0.64 = 1), so the text is the same whether or not a
       // direction is normalized on the way, and scale 2 must leave it alone.
       c->direction = ZxgVector3d(0.6, 0, 0.8);
       c->height = 4;
       // Unlike the cone's, this radius is a stored length and is scaled directly: 0.25 becomes
       // 0.5.
       c->radius = 0.25;
       return ZxPtr<ZxStep>(c.Get());
     },
     2.0,
     L"RIGHT CIRCULAR CYLINDER SOLID\r\n"
     L"Position : x = -2.000000, y = 0.000000, z = 0.000000\r\n"
     L"Direction : x = 0.600000, y = 0.000000, z = 0.800000\r\n"
     L"Height = 8.000000\r\n"
     L"Radius = 0.500000\r\n"},
    {"hollow cylinder",
     [] {
       ZxPtr<ZxHollowCylinderSolid> c(new ZxHollowCylinderSolid);
       c->position = ZxgVector3d(0, 5, 0);
       c->direction = ZxgVector3d(0, -1, 0);
       c->height = 2;
       c->innerRadius = 0.5;
       c->outerRadius = 0.75;
       return ZxPtr<ZxStep>(c.Get());
     },
     1.0,
     L"HOLLOW CYLINDER SOLID\r\n"
     L"Position : x = 0.000000, y = 5.000000, z = 0.000000\r\n"
     L"Direction : x = 0.000000, y = -1.000000, z = 0.000000\r\n"
     L"Height = 2.000000\r\n"
     L"Radin = 0.500000\r\n"
     L"Radout = 0.750000\r\n"},
    {"torus at scale 2",
     [] {
       ZxPtr<ZxTorusSolid> t(new ZxTorusSolid);
       t->position = ZxgVector3d(0, 0, 0);
       t->direction = ZxgVector3d(1, 0, 0);
       // The minor radius is written before the major one; with 1 and 4 at scale 2 the lines must
       // read 2 and 8 in that order.
       t->minorRadius = 1;
       t->majorRadius = 4;
       return ZxPtr<ZxStep>(t.Get());
     },
     2.0,
     L"TORUS SOLID\r\n"
     L"Position : x = 0.000000, y = 0.000000, z = 0.000000\r\n"
     L"Direction : x = 1.000000, y = 0.000000, z = 0.000000\r\n"
     L"MinorRadius = 2.000000\r\n"
     L"MajorRadius = 8.000000\r\n"},
  };
  ExpectCases(std::begin(cases), std::end(cases), [this](const ZxStep& e, double s) { return Report(e, 0, s); });
}

// The entities that carry only their kind: the common part, then the title.
TEST_F(SolidWriters, EntitiesOfOneKindWriteTheirTitleAfterTheCommonPart)
{
  // Each factory takes the raw pointer from a temporary that lives until the end of the full
  // expression, so the returned pointer has its own share before the temporary lets go. Each named
  // row has its own letter, which ties the name line to the right entity.
  const TextCase cases[] = {
    {"operand", [] { return ZxPtr<ZxStep>(Named<ZxBooleanOperand>(L"a").Get()); }, 1.0,
     L"Name : a\r\nBOOLEAN OPERAND\r\n"},
    {"result", [] { return ZxPtr<ZxStep>(Named<ZxBooleanResult>(L"b").Get()); }, 1.0,
     L"Name : b\r\nBOOLEAN RESULT\r\n"},
    {"brep", [] { return ZxPtr<ZxStep>(Named<ZxBrepPrimitive>(L"c").Get()); }, 1.0,
     L"Name : c\r\nBREP PRIMITIVE\r\n"},
    {"offset", [] { return ZxPtr<ZxStep>(Named<ZxOffsetPrimitive>(L"d").Get()); }, 1.0,
     L"Name : d\r\nOFFSET PRIMITIVE\r\n"},
    {"not supported", [] { return ZxPtr<ZxStep>(Named<ZxNotSupportedPrimitive>(L"e").Get()); }, 1.0,
     L"Name : e\r\nNOT SUPPORTED PRIMITIVE\r\n"},
    {"replica", [] { return ZxPtr<ZxStep>(Named<ZxSolidReplica>(L"f").Get()); }, 1.0,
     L"Name : f\r\nSOLID REPLICA\r\n"},
    {"imported", [] { return ZxPtr<ZxStep>(Named<ZxImportedSolid>(L"g").Get()); }, 1.0,
     L"Name : g\r\nIMPORTED SOLID\r\n"},
    {"transformation", [] { return ZxPtr<ZxStep>(Named<ZxTransformationPrimitive>(L"h").Get()); }, 1.0,
     L"Name : h\r\nTRANSFORMATION PRIMITIVE\r\n"},
    {"direct transformation", [] { return ZxPtr<ZxStep>(Named<ZxDirectTransformationPrimitive>(L"i").Get()); },
     1.0, L"Name : i\r\nDIRECT TRANSFORMATION PRIMITIVE\r\n"},
    {"without name", [] { return ZxPtr<ZxStep>(new ZxImportedSolid); }, 1.0, L"IMPORTED SOLID\r\n"},
    // A solid of no constructive kind has the common part only.
    {"plain solid", [] { return ZxPtr<ZxStep>(Named<ZxSolid>(L"s").Get()); }, 1.0, L"Name : s\r\n"},
  };
  ExpectCases(std::begin(cases), std::end(cases), [this](const ZxStep& e, double s) { return Report(e, 0, s); });
}

// A writer handed an entity of another class writes nothing and answers -1.
TEST_F(SolidWriters, AWriterRefusesAnEntityOfAnotherClass)
{
  // One string collects the output of all four calls, so the single check for empty text at the
  // end covers each of them.
  std::wostringstream text;
  ZxosStream stream(text);
  ZxWriterDataProperties context(stream, 4);
  // Both are complete solids that other writers accept; only the pairing with the writer is wrong.
  const ZxPtr<ZxRightCircularConeSolid> cone(new ZxRightCircularConeSolid);
  const ZxPtr<ZxSphereSolid> sphere(new ZxSphereSolid);
  // The writers are called directly, because the dispatch picks the writer that fits the entity
  // and would not bring about such a pair.
  EXPECT_EQ(WriteSphereSolid(cone.Get(), &context), -1);
  EXPECT_EQ(WriteSgen(sphere.Get(), &context), -1);
  EXPECT_EQ(WriteBrepPrimitive(cone.Get(), &context), -1);
  // The closest mismatch: ZxVvol carries a spine, a profile and a placement just as ZxSweep does,
  // and is refused all the same. The temporary pointer keeps the entity alive until the call has
  // returned.
  EXPECT_EQ(WriteSweep(ZxPtr<ZxVvol>(new ZxVvol).Get(), &context), -1);
  EXPECT_EQ(text.str(), L"");
}

// The solids swept from curves, with their member curves at flags 0 (title lines only).
TEST_F(SolidWriters, SweptSolidsWriteTheirCurves)
{
  // Varies only the second plane; the first stays in the default frame at the origin. The distance
  // line is the length between the two plane origins, not an offset along a normal: (0, 0, 5)
  // gives 5, and so does (3, 4, 0), as sqrt(9 + 16), although that origin lies within the first
  // plane.
  const auto prism = [](const ZxgAxis2Placement& second) {
    ZxPtr<ZxTruncatedPrismSolid> p(new ZxTruncatedPrismSolid);
    p->direction = ZxgVector3d(0, 0, 1);
    p->depth = 5;
    // Both planes have to be present, since the writer throws when either is null.
    p->plane1 = PlaneEntity(ZxgAxis2Placement());
    p->plane2 = PlaneEntity(second);
    p->curves.Add(LineItem(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 0, 0)));
    return ZxPtr<ZxStep>(p.Get());
  };
  // The part that does not change with the scale. It starts with the empty line that closes the
  // numbers, and it expects a "PLANE" title under both headings, so the row whose second plane has
  // no surface spells out its own ending.
  const std::wstring prismTail = L"\r\n"
                                 L"PLANE 1 : \r\n"
                                 L"PLANE\r\n"
                                 L"PLANE 2 : \r\n"
                                 L"PLANE\r\n"
                                 L"\r\n"
                                 L"BASIS CURVES INFORMATION\r\n"
                                 L"Number of Curves = 1\r\n"
                                 L"\r\n"
                                 L"LINE\r\n"
                                 L"\r\n";
  // Stops before the depth, because depth and distance double at scale 2 and each row adds them
  // itself.
  const std::wstring prismHead = L"TRUNCATED PRISM SOLID\r\n"
                                 L"Direction : x = 0.000000, y = 0.000000, z = 1.000000\r\n";
  // Single curves and lists behave differently when something is absent: a missing single curve
  // leaves its heading with nothing under it, whereas a missing list entry leaves no trace except
  // in the count.
  const TextCase cases[] = {
    {"pipe",
     [] {
       ZxPtr<ZxPipeSolid> p(new ZxPipeSolid);
       p->innerRadius = 1;
       p->outerRadius = 2;
       p->spine = LineItem(ZxgVector3d(0, 0, 0), ZxgVector3d(0, 0, 1));
       return ZxPtr<ZxStep>(p.Get());
     },
     1.0,
     L"PIPE SOLID\r\n"
     L"Radin = 1.000000\r\n"
     L"Radout = 2.000000\r\n"
     L"\r\n"
     L"BASIS CURVE INFORMATION\r\n"
     L"LINE\r\n"},
    {"pipe without spine at scale 2",
     [] {
       // The spine is optional. Its heading is still written with nothing after it, and the radii
       // scale from 1 and 2 to 2 and 4.
       ZxPtr<ZxPipeSolid> p(new ZxPipeSolid);
       p->innerRadius = 1;
       p->outerRadius = 2;
       return ZxPtr<ZxStep>(p.Get());
     },
     2.0,
     L"PIPE SOLID\r\n"
     L"Radin = 2.000000\r\n"
     L"Radout = 4.000000\r\n"
     L"\r\n"
     L"BASIS CURVE INFORMATION\r\n"},
    {"linear extrusion with an absent curve, scale 2",
     [] {
       ZxPtr<ZxSolidOfLinearExtrusion> e(new ZxSolidOfLinearExtrusion);
       e->position = ZxgVector3d(7, 7, 7);  // not written
       e->direction = ZxgVector3d(0, 0, 1);
       e->depth = 4;
       e->curves.Add(LineItem(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 0, 0)));
       // An absent entry in the middle of the list: it counts, so the text says 3 curves, but it
       // adds neither a title nor an empty line, and the circle after it is still written.
       e->curves.Add(ZxPtr<ZxCurve>());
       e->curves.Add(CircleItem(1));
       return ZxPtr<ZxStep>(e.Get());
     },
     2.0,
     L"SOLID OF LINEAR EXTRUSION\r\n"
     L"Direction : x = 0.000000, y = 0.000000, z = 1.000000\r\n"
     L"Depth = 8.000000\r\n"
     L"\r\n"
     L"BASIS CURVES INFORMATION\r\n"
     L"Number of Curves = 3\r\n"
     L"\r\n"
     L"LINE\r\n"
     L"\r\n"
     L"CIRCLE ARC\r\n"
     L"\r\n"},
    {"revolution at scale 2",
     [] {
       ZxPtr<ZxSolidOfRevolution> r(new ZxSolidOfRevolution);
       r->position = ZxgVector3d(1, 0, 0);
       r->direction = ZxgVector3d(0, 1, 0);
       r->startAngle = 0;
       // Angles are not lengths: at scale 2 the end angle stays 90 while the position moves from x
       // = 1 to x = 2.
       r->endAngle = 90;
       r->curves.Add(CircleItem(0.5));
       return ZxPtr<ZxStep>(r.Get());
     },
     2.0,
     L"SOLID OF REVOLUTION\r\n"
     L"Position : x = 2.000000, y = 0.000000, z = 0.000000\r\n"
     L"Direction : x = 0.000000, y = 1.000000, z = 0.000000\r\n"
     L"Start Angle = 0.000000\r\n"
     L"End Angle = 90.000000\r\n"
     L"\r\n"
     L"BASIS CURVES INFORMATION\r\n"
     L"Number of Curves = 1\r\n"
     L"\r\n"
     L"CIRCLE ARC\r\n"
     L"\r\n"},
    {"sweep without profile",
     [] {
       // With no profile set, the "Profile Curve : " heading is followed straight by the empty
       // line that ends its block.
       ZxPtr<ZxSweep> s(new ZxSweep);
       s->spine = LineItem(ZxgVector3d(0, 0, 0), ZxgVector3d(0, 0, 1));
       // The origin (9, 9, 9) does not appear in the expected text; of the placement only the axes
       // do. Z is derived from the other two: (0, 0, 1) x (1, 0, 0) = (0, 1, 0).
       s->placement = Frame(ZxgVector3d(9, 9, 9), ZxgVector3d(0, 0, 1), ZxgVector3d(1, 0, 0));
       return ZxPtr<ZxStep>(s.Get());
     },
     2.0,
     L"SWEEP\r\n"
     L"Spine Curve : \r\n"
     L"LINE\r\n"
     L"\r\n"
     L"Profile Curve : \r\n"
     L"\r\n"
     L"Axis system : \r\n"
     L"X Axis : x = 0.000000, y = 0.000000, z = 1.000000\r\n"
     L"Y Axis : x = 1.000000, y = 0.000000, z = 0.000000\r\n"
     L"Z Axis : x = 0.000000, y = 1.000000, z = 0.000000\r\n"},
    {"vvol without spine",
     [] {
       // The mirror image of the row before: a profile but no spine. The placement is left at its
       // default, so the unit axes are expected.
       ZxPtr<ZxVvol> s(new ZxVvol);
       s->profile = CircleItem(2);
       return ZxPtr<ZxStep>(s.Get());
     },
     1.0,
     L"VVOL\r\n"
     L"Spine Curve : \r\n"
     L"\r\n"
     L"Profile Curve : \r\n"
     L"CIRCLE ARC\r\n"
     L"\r\n"
     L"Axis system : \r\n"
     L"X Axis : x = 1.000000, y = 0.000000, z = 0.000000\r\n"
     L"Y Axis : x = 0.000000, y = 1.000000, z = 0.000000\r\n"
     L"Z Axis : x = 0.000000, y = 0.000000, z = 1.000000\r\n"},
    {"sgen with curve 1 absent",
     [] {
       ZxPtr<ZxSgen> s(new ZxSgen);
       s->curves.Add(LineItem(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 0, 0)));
       // The labels keep the position in the array. With entry 1 absent the text goes from "Curve
       // 0" to "Curve 2" without renumbering, and the count is still 3.
       s->curves.Add(ZxPtr<ZxCurve>());
       s->curves.Add(CircleItem(1));
       // Each direction has a line of its own, written only when its flag is set, so there is no
       // line for V here.
       s->closedInU = true;
       return ZxPtr<ZxStep>(s.Get());
     },
     1.0,
     L"SGEN\r\n"
     L"Number of Contour Curves = 3\r\n"
     L"Curve 0 : \r\n"
     L"LINE\r\n"
     L"\r\n"
     L"Curve 2 : \r\n"
     L"CIRCLE ARC\r\n"
     L"\r\n"
     L"Close in U\r\n"},
    {"sgen closed in V only, no curves",
     [] {
       // An empty list still writes its count, 0, and the closing flag follows directly without an
       // empty line.
       ZxPtr<ZxSgen> s(new ZxSgen);
       s->closedInV = true;
       return ZxPtr<ZxStep>(s.Get());
     },
     1.0,
     L"SGEN\r\n"
     L"Number of Contour Curves = 0\r\n"
     L"Close in V\r\n"},
    {"truncated prism, planes 5 apart",
     [prism] { return prism(Frame(ZxgVector3d(0, 0, 5), ZxgVector3d(0, 1, 0), ZxgVector3d(0, 0, 1))); }, 1.0,
     prismHead + L"Depth = 5.000000\r\nDistance between Plane1 and Plane2 = 5.000000\r\n" + prismTail},
    {"truncated prism, planes 5 apart across the axis, scale 2",
     [prism] { return prism(Frame(ZxgVector3d(3, 4, 0), ZxgVector3d(0.6, 0, 0.8), ZxgVector3d(0, 1, 0))); }, 2.0,
     prismHead + L"Depth = 10.000000\r\nDistance between Plane1 and Plane2 = 10.000000\r\n" + prismTail},
    {"truncated prism whose second plane has no surface",
     [prism] {
       ZxPtr<ZxStep> p = prism(ZxgAxis2Placement());
       // The plane entity stays and loses only its surface, so the writer does not throw. With no
       // second surface there is no distance line, and the "PLANE 2 : " heading stands alone. The
       // cast is valid because the lambda creates exactly this class.
       static_cast<ZxTruncatedPrismSolid*>(p.Get())->plane2->SetSurface(nullptr);
       return p;
     },
     1.0,
     prismHead + L"Depth = 5.000000\r\n"
                 L"\r\n"
                 L"PLANE 1 : \r\n"
                 L"PLANE\r\n"
                 L"PLANE 2 : \r\n"
                 L"\r\n"
                 L"BASIS CURVES INFORMATION\r\n"
                 L"Number of Curves = 1\r\n"
                 L"\r\n"
                 L"LINE\r\n"
                 L"\r\n"},
  };
  ExpectCases(std::begin(cases), std::end(cases), [this](const ZxStep& e, double s) { return Report(e, 0, s); });
}

// The member curve is written by the curve writer with the context's flags and scale, over the
// item's trim interval.
TEST_F(SolidWriters, MemberCurvesGetTheFlagsScaleAndTrimInterval)
{
  ZxPtr<ZxCurve> spine = LineItem(ZxgVector3d(1, 0, 0), ZxgVector3d(0, 0, 2));
  // The same interval goes to the expected call below; the two must stay equal or the texts
  // compare different pieces of the line. ASSERT, because without the interval on the item the
  // comparison would mean nothing.
  ASSERT_EQ(spine->SetInterval(ZxgInterval(0.25, 0.5)), 0);
  ZxPtr<ZxPipeSolid> pipe(new ZxPipeSolid);
  pipe->spine = spine;

  // The expected text comes from the curve writer itself and not from a literal: the test is about
  // which flags, scale and interval are handed on, not about the wording of a curve.
  std::wostringstream expected;
  ZxosStream expectedStream(expected);
  ZxgInterval interval(0.25, 0.5);
  WriteCurveInformation(spine->GetGeometry(), &interval, 4, &expectedStream, 3.0);
  // These two checks keep the comparison from passing for nothing: had the curve writer produced
  // only its title, a solid writer that dropped the flags, scale or interval would still match.
  ASSERT_NE(expected.str().find(L"LINE\r\n"), std::wstring::npos);
  ASSERT_GT(expected.str().size(), std::wstring(L"LINE\r\n").size());

  // Flags 4 and scale 3 must match the arguments of the expected call above. The radii are left at
  // 0, so the scale has no effect on the head.
  const std::wstring text = Report(*pipe, 4, 3.0);
  const std::wstring head = L"PIPE SOLID\r\n"
                            L"Radin = 0.000000\r\n"
                            L"Radout = 0.000000\r\n"
                            L"\r\n"
                            L"BASIS CURVE INFORMATION\r\n";
  EXPECT_EQ(text, head + expected.str());
}

// The solids bounded or transformed by member surface models and planes.
TEST_F(SolidWriters, BoundedSolidsWriteTheirMembers)
{
  // A box has six faces, each on a plane, and at flags 0 each plane contributes its title line
  // only.
  const std::wstring sixPlanes = L"PLANE\r\nPLANE\r\nPLANE\r\nPLANE\r\nPLANE\r\nPLANE\r\n";
  const auto box = [] {
    return ZxPtr<ZxRepresentationItem>(OccBoxItem(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 2, 3)).Get());
  };
  // A model without any shells; its title line is all that is expected of it.
  const auto shells = [] { return ZxPtr<ZxRepresentationItem>(new ZxShellBasedSurfaceModel); };
  const TextCase cases[] = {
    {"projection of a shell-based model",
     [shells] {
       ZxPtr<ZxProjectionPrimitive> p(new ZxProjectionPrimitive);
       p->member = shells();
       p->plane = PlaneEntity(ZxgAxis2Placement());
       // Not the default, and unchanged at scale 2 because it is a direction. The next row leaves
       // it unset and expects +z.
       p->projectionDirection = ZxgVector3d(1, 0, 0);
       return ZxPtr<ZxStep>(p.Get());
     },
     2.0,
     L"PROJECTION PRIMITIVE\r\n"
     L"SHELL BASED SURFACE MODEL\r\n"
     L"\r\n"
     L"PLANE : \r\n"
     L"PLANE\r\n"
     L"\r\n"
     L"Projection Direction : x = 1.000000, y = 0.000000, z = 0.000000\r\n"},
    {"projection of a B-rep model without plane",
     [box] {
       ZxPtr<ZxProjectionPrimitive> p(new ZxProjectionPrimitive);
       // The plane stays null here. For a projection it is optional and leaves an empty "PLANE : "
       // block, whereas a mirror without a plane throws.
       p->member = box();
       return ZxPtr<ZxStep>(p.Get());
     },
     1.0,
     L"PROJECTION PRIMITIVE\r\n" + sixPlanes +
       L"\r\n"
       L"PLANE : \r\n"
       L"\r\n"
       L"Projection Direction : x = 0.000000, y = 0.000000, z = 1.000000\r\n"},
    {"close of a shell-based model",
     [shells] {
       ZxPtr<ZxClosePrimitive> p(new ZxClosePrimitive);
       p->member = shells();
       return ZxPtr<ZxStep>(p.Get());
     },
     1.0, L"CLOSE PRIMITIVE\r\nSHELL BASED SURFACE MODEL\r\n"},
    {"close of an item of another kind",
     [] {
       ZxPtr<ZxClosePrimitive> p(new ZxClosePrimitive);
       // A member that is neither of the two surface models: the close primitive writes just its
       // title and returns 0. A half space given the same member throws instead.
       p->member = new ZxBooleanOperand;
       return ZxPtr<ZxStep>(p.Get());
     },
     1.0, L"CLOSE PRIMITIVE\r\n"},
    {"half space agreed, normal outward",
     [shells] {
       ZxPtr<ZxHalfSpaceSolidAgreed> h(new ZxHalfSpaceSolidAgreed);
       h->member = shells();
       // False is reported as "to the exterior of the solid", true as "to the interior of the
       // solid"; the next row covers the other value.
       h->agreement = false;
       return ZxPtr<ZxStep>(h.Get());
     },
     1.0,
     L"HALF SPACE SOLID AGREED\r\n"
     L"SHELL BASED SURFACE MODEL\r\n"
     L"\r\n"
     L"Orientation of the normal vector of the surface :\r\n"
     L"to the exterior of the solid\r\n"},
    {"half space with point bounded by a B-rep model, normal inward",
     [box] {
       ZxPtr<ZxHalfSpaceSolidWithPoint> h(new ZxHalfSpaceSolidWithPoint);
       h->member = box();
       h->agreement = true;
       return ZxPtr<ZxStep>(h.Get());
     },
     1.0,
     L"HALF SPACE SOLID WITH POINT\r\n" + sixPlanes +
       L"\r\n"
       L"Orientation of the normal vector of the surface :\r\n"
       L"to the interior of the solid\r\n"},
    {"mirror",
     [] {
       ZxPtr<ZxMirrorTransformationPrimitive> m(new ZxMirrorTransformationPrimitive);
       m->plane = PlaneEntity(ZxgAxis2Placement());
       return ZxPtr<ZxStep>(m.Get());
     },
     1.0, L"MIRROR TRANSFORMATION PRIMITIVE\r\nPlane : \r\nPLANE\r\n"},
    {"mirror in a plane without surface",
     [] {
       ZxPtr<ZxMirrorTransformationPrimitive> m(new ZxMirrorTransformationPrimitive);
       // The plane entity is present, which is all the writer requires; it only lacks a surface,
       // so the heading is written and nothing follows it.
       m->plane = new ZxPlane;
       return ZxPtr<ZxStep>(m.Get());
     },
     1.0, L"MIRROR TRANSFORMATION PRIMITIVE\r\nPlane : \r\n"},
    {"from a B-rep model, no until member",
     [box] {
       ZxPtr<ZxFromUntil> f(new ZxFromUntil);
       // The until member stays null, and the text says so in words instead of leaving the heading
       // bare.
       f->from = box();
       return ZxPtr<ZxStep>(f.Get());
     },
     1.0, L"FROM UNTIL\r\nSURFACE FROM : " + sixPlanes + L"\r\nSURFACE UNTIL : No information on UNTIL\r\n"},
    {"from a shell-based model until a B-rep model",
     [box, shells] {
       ZxPtr<ZxFromUntil> f(new ZxFromUntil);
       // A shell-based model counts as no information here, although the projection, close and
       // half space writers print its title. Only the faces of the B-rep model are listed.
       f->from = shells();
       f->until = box();
       return ZxPtr<ZxStep>(f.Get());
     },
     1.0, L"FROM UNTIL\r\nSURFACE FROM : No information on FROM\r\n\r\nSURFACE UNTIL : " + sixPlanes},
  };
  ExpectCases(std::begin(cases), std::end(cases), [this](const ZxStep& e, double s) { return Report(e, 0, s); });
}

// A plane of a member is written with the context's flags and scale: at full detail its origin
// is scaled.
TEST_F(SolidWriters, MemberPlanesGetTheFlagsAndScale)
{
  ZxPtr<ZxMirrorTransformationPrimitive> mirror(new ZxMirrorTransformationPrimitive);
  ZxgAxis2Placement frame;
  // The value 1.5 becomes 3.000000 at scale 2. Neither number occurs among the zeros and ones of
  // the default axes, so finding it in the text points to the origin.
  frame.location = ZxgVector3d(0, 0, 1.5);
  mirror->plane = PlaneEntity(frame);
  const std::wstring text = Report(*mirror, 4, 2.0);
  // Searching backwards from position 0 can match only at the start, so a result of 0 means that
  // the text begins with these lines. The detail after them is left open.
  EXPECT_EQ(text.rfind(L"MIRROR TRANSFORMATION PRIMITIVE\r\nPlane : \r\nPLANE\r\n", 0), 0u) << text;
  EXPECT_NE(text.find(L"3.000000"), std::wstring::npos) << text;
  // Rules out that the unscaled origin is printed as well.
  EXPECT_EQ(text.find(L"1.500000"), std::wstring::npos) << text;
}

// A required member that is missing is a programming error of the caller: the writer throws
// before it writes anything.
TEST_F(SolidWriters, MissingRequiredMembersThrow)
{
  // Has no scale and no expected text, since each row must end in the same exception with nothing
  // written.
  struct ThrowCase
  {
    const char* name;
    std::function<ZxPtr<ZxStep>()> make;
  };
  const ThrowCase cases[] = {
    {"prism without first plane",
     [] {
       // This row and the next each set just one plane, so the check for either plane is exercised
       // by itself.
       ZxPtr<ZxTruncatedPrismSolid> p(new ZxTruncatedPrismSolid);
       p->plane2 = PlaneEntity(ZxgAxis2Placement());
       return ZxPtr<ZxStep>(p.Get());
     }},
    {"prism without second plane",
     [] {
       ZxPtr<ZxTruncatedPrismSolid> p(new ZxTruncatedPrismSolid);
       p->plane1 = PlaneEntity(ZxgAxis2Placement());
       return ZxPtr<ZxStep>(p.Get());
     }},
    {"projection without member", [] { return ZxPtr<ZxStep>(new ZxProjectionPrimitive); }},
    {"close without member", [] { return ZxPtr<ZxStep>(new ZxClosePrimitive); }},
    {"half space without member", [] { return ZxPtr<ZxStep>(new ZxHalfSpaceSolidAgreed); }},
    {"half space bounded by an item that is no solid member",
     [] {
       ZxPtr<ZxHalfSpaceSolidWithPoint> h(new ZxHalfSpaceSolidWithPoint);
       // A member is present here but is of a kind that the half space cannot write, and that
       // counts as missing.
       h->member = new ZxBooleanOperand;
       return ZxPtr<ZxStep>(h.Get());
     }},
    {"mirror without plane", [] { return ZxPtr<ZxStep>(new ZxMirrorTransformationPrimitive); }},
  };
  for (const ThrowCase& c : cases)
  {
    const ZxPtr<ZxStep> entity = c.make();
    // Report is not used because an exception would lose its local text. The string is new for
    // each row, so output from one row cannot be blamed on another.
    std::wostringstream text;
    ZxosStream stream(text);
    ZxWriterDataProperties context(stream, 4);
    EXPECT_THROW(ZxWriteEntityProperties(entity.Get(), &context), ZxStrongAssertFailed) << c.name;
    // Not even the title or the common part may appear: the members are checked before the first
    // write.
    EXPECT_EQ(text.str(), L"") << c.name;
  }
}

// The writers sit in their slots while a context lives and leave with the last one.
TEST_F(SolidWriters, WritersAreInstalledWhileAContextLives)
{
  const ZxPtr<ZxSphereSolid> sphere(new ZxSphereSolid);
  sphere->radius = 2;
  std::wostringstream text;
  ZxosStream stream(text);
  {
    // The inner block ends the context before the last two checks, while text and stream live on.
    ZxWriterDataProperties context(stream, 0);
    // Three slots stand as samples for the whole installation; the addresses are compared, so a
    // different function with the same output would not pass.
    EXPECT_EQ(ZxGetPropertiesWriter(ZxWriterSlot_SphereSolid), &WriteSphereSolid);
    EXPECT_EQ(ZxGetPropertiesWriter(ZxWriterSlot_Sgen), &WriteSgen);
    EXPECT_EQ(ZxGetPropertiesWriter(ZxWriterSlot_BooleanOperand), &WriteBooleanOperand);
    EXPECT_EQ(ZxWriteEntityProperties(sphere.Get(), &context), 0);
  }
  EXPECT_EQ(text.str(), L"SPHERE SOLID\r\nCenter : x = 0.000000, y = 0.000000, z = 0.000000\r\nRadius = 2.000000\r\n");
  // Checked before TearDown resets the slots, so it is the end of the context that has to take the
  // writer out. What the kernel puts in its place is left open.
  EXPECT_NE(ZxGetPropertiesWriter(ZxWriterSlot_SphereSolid), &WriteSphereSolid);
}
