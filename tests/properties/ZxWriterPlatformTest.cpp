// The report's platform: the context and its placements, the installation of the writers while
// contexts live, the entity header with its modeller attributes, and the feature writers.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include <zx/model/ZxFeatures.h>
#include <zx/model/ZxModellerAttributes.h>
#include <zx/model/ZxPoint.h>
#include <zx/writers/ZxPropertiesWriters.h>

#include "properties/ZxPropertiesWriters.h"
#include "properties/ZxWriterDataProperties.h"

#include "ZxReportFixture.h"

namespace
{
using Matrix = ZxWriterDataProperties::ZxPropMatrix;

// Compares coordinate by coordinate, so a failure names the one that is off. The second argument
// is the expected value, and where goes into the message.
void ExpectNear(const ZxgVector3d& a, const ZxgVector3d& b, double tolerance, const std::string& where)
{
  EXPECT_NEAR(a.x, b.x, tolerance) << where;
  EXPECT_NEAR(a.y, b.y, tolerance) << where;
  EXPECT_NEAR(a.z, b.z, tolerance) << where;
}

using Report = ZxReportFixture<>;

// One builder for all the feature kinds: a goes into the first offset, the radius, the thickness
// and the angle, b into the second offset and the middle of the vector. Each writer reads only its
// own fields. Element(0, 0, 12.5, 2.0) thus serves a draft as angle 12.5 with vector (1, 2, -0.5).
ZxPtr<ZxFeatureElement> Element(int type, int mode, double a, double b)
{
  ZxPtr<ZxFeatureElement> e = new ZxFeatureElement;
  e->type = type;
  e->propagationMode = mode;
  e->offset1 = a;
  e->offset2 = b;
  e->radius = a;
  e->thickness = a;
  e->angle = a;
  e->vector[0] = 1.0;
  e->vector[1] = b;
  e->vector[2] = -0.5;
  return e;
}
} // namespace

TEST(ZxPropMatrix, DefaultsMirrorsAndScales)
{
  const Matrix identity;
  ZxgVector3d out;
  EXPECT_TRUE(identity.TransformPointScaled(ZxgVector3d(1, 2, 3), out));
  EXPECT_EQ(out, ZxgVector3d(1, 2, 3));
  EXPECT_EQ(identity.Scale(), ZxgVector3d(1, 1, 1));

  // The mirrored default frame: z changes sign forward, every coordinate backward.
  const Matrix mirrored(ZxgAxis2Placement(), true, 1.0, ZxgVector3d(1, 1, 1));
  // Uses the overload that changes three separate numbers in place; the one above writes its
  // result to a second vector.
  double x = 1, y = 2, z = 3;
  EXPECT_TRUE(mirrored.TransformPointScaled(x, y, z));
  EXPECT_EQ(ZxgVector3d(x, y, z), ZxgVector3d(1, 2, -3));
  EXPECT_TRUE(mirrored.TransformPointScaledInv(ZxgVector3d(1, 2, 3), out));
  EXPECT_EQ(out, ZxgVector3d(-1, -2, -3));
  EXPECT_EQ(mirrored.Scale(), ZxgVector3d(1, 1, -1));
  EXPECT_EQ(mirrored.ScaleInv(), ZxgVector3d(-1, -1, -1));

  // Scale 2 inverts to 0.5; the scale vector is only kept.
  Matrix scaled(ZxgAxis2Placement(), false, 2.0, ZxgVector3d(3, 4, 5));
  // Inverts the matrix in place, so scaled itself answers 0.5 from here on.
  EXPECT_TRUE(scaled.InvertScaled());
  EXPECT_EQ(scaled.ScaleD(), 0.5);
  EXPECT_EQ(scaled.GetScaleVector(), ZxgVector3d(3, 4, 5));
  Matrix copy;
  // Assigned to a default matrix, whose scale would otherwise be 1, so the 0.5 can only come from
  // the assignment.
  copy = scaled;
  EXPECT_EQ(copy.ScaleD(), 0.5);
  copy = copy;  // self-assignment keeps everything
  EXPECT_EQ(copy.ScaleD(), 0.5);
}

TEST(ZxPropMatrix, RotatedPlacementsInvertAndRoundTrip)
{
  // The axes are deliberately not of unit length, for instance (1, 2, 2) with length 3, and they
  // include negative and diagonal ones.
  const double axes[][3] = {{0, 0, 1}, {1, 2, 2}, {-3, 0.5, 4}, {1, -1, 0}};
  for (const auto& a : axes)
  {
    // In radians and of both signs; 1.7 and -2.9 go past a quarter turn, where the cosine is
    // negative.
    for (double angle : {0.3, 1.7, -2.9})
    {
      // A frame rotated by angle about a, at (10, -20, 5).
      ZxgVector3d k(a[0], a[1], a[2]);
      // The rotation formula below holds only for a unit axis.
      k.Normalize();
      // Rodrigues' rotation formula, written out here so that the expected values do not come from
      // the matrix under test. For k = (0, 0, 1) and v = (1, 0, 0) it gives (cos, sin, 0).
      auto rotate = [&](const ZxgVector3d& v) {
        return v * std::cos(angle) + k.Cross(v) * std::sin(angle) + k * (k.Dot(v) * (1 - std::cos(angle)));
      };
      ZxgAxis2Placement frame;
      // Only x and y are passed; the frame derives the third axis from them. ASSERT, because every
      // later check depends on this frame.
      ASSERT_EQ(frame.Init(ZxgVector3d(10, -20, 5), rotate(ZxgVector3d::UnitX), rotate(ZxgVector3d::UnitY), 0), 0);
      // The scale covers the origin too: at 2.5 the point (0, 0, 0) goes to (25, -50, 12.5).
      for (double scale : {1.0, 2.5})
      {
        const Matrix forward(frame, false, scale, ZxgVector3d(1, 1, 1));
        // Inverts a copy, because forward is still needed unchanged for both checks below.
        Matrix inverse(forward);
        ASSERT_TRUE(inverse.InvertScaled());
        EXPECT_NEAR(inverse.ScaleD(), 1.0 / scale, 1e-15);
        const ZxgVector3d p(0.25, -7.5, 3.0);
        ZxgVector3d q, back;
        forward.TransformPointScaled(p, q);
        inverse.TransformPointScaled(q, back);
        ExpectNear(back, p, 1e-12, "round trip");
        // The forward transform is s (O + R p).
        ExpectNear(q, (frame.location + rotate(ZxgVector3d(p.x, 0, 0)) + rotate(ZxgVector3d(0, p.y, 0)) +
                       rotate(ZxgVector3d(0, 0, p.z))) * scale,
                   1e-12, "forward");
      }
    }
  }
}

TEST(ZxPropMatrix, PointsGrowTheSelectionBoxInTheAxisSystem)
{
  ZxPtr<ZxPoint> a = ZxPoint::Create(1, 2, 3);
  ZxPtr<ZxPoint> b = ZxPoint::Create(-1, 5, 0);
  // Starts out empty, so the first point has to become both corners instead of being joined with
  // the initial values.
  ZxgBoundingBox box;
  EXPECT_TRUE(AddPointToSelectionBox(*a, Matrix(), Matrix(), box));
  EXPECT_EQ(box.min, ZxgVector3d(1, 2, 3));
  EXPECT_EQ(box.max, ZxgVector3d(1, 2, 3));
  // A placement of scale 2 doubles the point; an axis of scale 2 as well brings it back.
  const Matrix doubled(ZxgAxis2Placement(), false, 2.0, ZxgVector3d(1, 1, 1));
  // The point (-1, 5, 0) is doubled to (-2, 10, 0) and joined with (1, 2, 3): the smaller
  // coordinates give (-2, 2, 0), the larger ones (1, 10, 3).
  EXPECT_TRUE(AddPointToSelectionBox(*b, doubled, Matrix(), box));
  EXPECT_EQ(box.min, ZxgVector3d(-2, 2, 0));
  EXPECT_EQ(box.max, ZxgVector3d(1, 10, 3));
  // A new box, since the first one already reaches down to x = -2 and would hide the result.
  ZxgBoundingBox same;
  EXPECT_TRUE(AddPointToSelectionBox(*b, doubled, doubled, same));
  EXPECT_EQ(same.min, ZxgVector3d(-1, 5, 0));
}

TEST_F(Report, NewContextDefaultsAndCopies)
{
  ZxWriterDataProperties context(m_stream, 5);
  EXPECT_EQ(context.word, 0u);
  EXPECT_FALSE(context.Box().IsValid());
  // An empty box is not a box at the origin: its lower corner starts at x = 1, so IsValid has to
  // be asked before the corners are used.
  EXPECT_EQ(context.Box().min, ZxgVector3d(1, 0, 0));
  EXPECT_EQ(context.Scale(), 1.0);
  EXPECT_EQ(context.TotalLength(), 0.0);
  EXPECT_EQ(context.GetOptRepItem(), nullptr);
  EXPECT_FALSE(context.IsMultipleSel());
  EXPECT_FALSE(context.Only2dSel());
  EXPECT_EQ(context.Flags(), 5);
  context.SetScale(3.0);
  // Makes the box valid and so different from a new context's, which lets the copy below prove
  // that it took the state over.
  context.Box().AddPoint(ZxgVector3d(1, 1, 1), false);
  const ZxWriterDataProperties copy(context);
  EXPECT_EQ(copy.Scale(), 3.0);
  EXPECT_TRUE(copy.Box().IsValid());
  // The copy writes to the very same stream object, so that stream has to outlive both contexts.
  EXPECT_EQ(copy.Stream(), &m_stream);
}

TEST_F(Report, WritersStayWhileAContextLivesCopiesIncluded)
{
  ZxChamfer chamfer;
  const std::wstring kernelDefault = L"";  // the kernel's own writers print nothing for a feature
  {
    ZxWriterDataProperties first(m_stream, 0);
    const std::wstring ours = Write(chamfer, first);
    // Without this difference the comparisons below could not tell which set of writers is
    // installed.
    EXPECT_NE(ours, kernelDefault);
    {
      // A copy counts as a live context of its own; its end must lower the count without unloading
      // the writers that first still uses.
      const ZxWriterDataProperties copy(first);
      EXPECT_EQ(ZxWriterDataProperties::LiveContexts(), 2);
    }
    // The copy is gone: the first context still writes with this library's writers.
    EXPECT_EQ(Write(chamfer, first), ours);
    {
      // The same for a context built separately: its construction and end within this block must
      // leave the writers in place for first.
      ZxWriterDataProperties second(m_stream, 0);
    }
    EXPECT_EQ(Write(chamfer, first), ours);
    // Direct unloading and loading keep their meaning.
    EXPECT_EQ(UnloadPropertiesWriter(), 0);
    // With the writers unloaded by hand the dispatch still answers 0, as Write expects, but the
    // text is empty even though a context is alive.
    EXPECT_EQ(Write(chamfer, first), kernelDefault);
    EXPECT_EQ(LoadPropertiesWriter(), 0);
    EXPECT_EQ(LoadPropertiesWriter(), 0);  // twice is harmless
    EXPECT_EQ(Write(chamfer, first), ours);
  }
  // The last context is gone: the kernel's defaults again.
  ZxWriterData plain;
  // Write cannot be used here: it takes a ZxWriterDataProperties, and creating one would install
  // the writers again. So the string is cleared by hand and a plain kernel context is passed.
  m_text.str(L"");
  EXPECT_EQ(ZxWriteEntityProperties(&chamfer, &plain), 0);
  EXPECT_EQ(m_text.str(), kernelDefault);
  EXPECT_NE(ZxGetPropertiesWriter(ZxWriterSlot_Chamfer), &WriteChamfer);
  EXPECT_NE(ZxGetPropertiesWriter(ZxWriterSlot_Step), &WriteEntityHeader);
  // Unloading and loading by hand have not disturbed the count, which follows the contexts alone.
  EXPECT_EQ(ZxWriterDataProperties::LiveContexts(), 0);
}

TEST_F(Report, TheRemainingSlotsAnswerTheBaseOrUnsupported)
{
  ZxWriterDataProperties context(m_stream, 0);
  EXPECT_EQ(ZxGetPropertiesWriter(ZxWriterSlot_RepresentationItem), &WriteBaseStepProperties);
  // These slots are filled but answer -1, here even for a null entity.
  for (ZxWriterSlot slot : {ZxWriterSlot_TessellationRecord, ZxWriterSlot_ModellerAttributes, ZxWriterSlot_FeatureElement})
    EXPECT_EQ(ZxGetPropertiesWriter(slot)(nullptr, &context), -1);
  ZxStep named;
  named.SetName(ZxString(L"part 7"));
  EXPECT_EQ(WriteBaseStepProperties(&named, &context), 0);
  EXPECT_EQ(m_text.str(), L"Name : part 7\r\n");
}

TEST_F(Report, HeaderNameAndAttributesOnce)
{
  ZxWriterDataProperties context(m_stream, 0);
  ZxStep entity;
  entity.SetName(ZxString(L"bracket"));
  ZxArrayOfModellerAttributes attributes;
  // The reserved prefix hides the whole attribute, its entry included. It is added first, so
  // skipping it must not end the loop over the others.
  ZxModellerAttribute reserved(L"__ZX_RESERVED_ATTRIBUTE colour");
  reserved.Add(ZxModellerAttributeEntry::Int(L"hidden", 1));
  ZxModellerAttribute material(L"Material");
  material.Add(ZxModellerAttributeEntry::Double(L"Density", 1.5));
  // The two escaped bytes are one character in UTF-8. A hex escape runs on as long as hex digits
  // follow; it ends here because "h" is not one, so take care when changing the text after it.
  material.Add(ZxModellerAttributeEntry::Text(L"Name", "St\xc3\xa4hl"));
  // An empty attribute name drops the "name/" part, so its entries appear under their own names.
  // When the entry name is empty too, the line is just " = -4".
  ZxModellerAttribute plain(L"");
  plain.Add(ZxModellerAttributeEntry::Int(L"", -4));
  // A formatted value of 1 is written as "Yes", whereas 7 in the next line stays a number.
  plain.Add(ZxModellerAttributeEntry::Formatted(L"Checked", 1));
  plain.Add(ZxModellerAttributeEntry::Formatted(L"Level", 7));
  // A null text is accepted and leaves the value empty.
  plain.Add(ZxModellerAttributeEntry::Text(L"Empty", nullptr));
  // A lone byte that is not valid UTF-8; it is expected to be read as Latin-1 and not dropped.
  plain.Add(ZxModellerAttributeEntry::Text(L"Latin", "caf\xe9"));
  // The marker counts only at the start of the name, so this attribute is written. With an empty
  // entry name the line carries the attribute name alone, without a slash.
  ZxModellerAttribute notReserved(L"x__ZX_RESERVED_ATTRIBUTE");
  notReserved.Add(ZxModellerAttributeEntry::Int(L"", 2));
  for (const ZxModellerAttribute* a : {&reserved, &material, &plain, &notReserved})
    attributes.attributes.Add(*a);
  ZxSetModellerAttributes(entity, &attributes);

  // The line breaks are part of the comparison: the header ends in a bare line feed after its own
  // break, and each entry is followed by an empty line.
  const std::wstring expected = L"Name : bracket\r\n"
                                L"\r\nAttributes :\r\n\n"
                                L" Material/Density = 1.500000\r\n\r\n"
                                L" Material/Name = St\u00e4hl\r\n\r\n"
                                L" = -4\r\n\r\n"
                                L"Checked = Yes\r\n\r\n"
                                L"Level = 7\r\n\r\n"
                                L"Empty = \r\n\r\n"
                                L"Latin = caf\u00e9\r\n\r\n"
                                L" x__ZX_RESERVED_ATTRIBUTE = 2\r\n\r\n";
  EXPECT_EQ(Write(entity, context), expected);

  // Without header, and with every attribute skipped, no "Attributes :".
  m_text.str(L"");
  WriteEntityAttributes(&entity, &context, false);
  EXPECT_EQ(m_text.str().find(L"Attributes :"), std::wstring::npos);
  ZxArrayOfModellerAttributes onlyReserved;
  onlyReserved.attributes.Add(reserved);
  ZxModellerAttribute external(L"__ZX_EXTERNAL_ATTRIBUTE");
  external.Add(ZxModellerAttributeEntry::Int(L"e", 1));
  onlyReserved.attributes.Add(external);
  m_text.str(L"");
  // Asks for the header, yet nothing is written: the header depends on at least one attribute that
  // is not skipped.
  WriteModellerAttributes(onlyReserved, &context, true);
  EXPECT_EQ(m_text.str(), L"");
  // An entity without name and attributes writes nothing.
  const ZxStep anonymous;
  EXPECT_EQ(Write(anonymous, context), L"");
}

TEST_F(Report, FeatureElementsWithTheirTextsAndScaledLengths)
{
  ZxWriterDataProperties context(m_stream, 0);
  ZxChamfer chamfer;
  // Type 0 reads as two distances and mode 1 as automatic. The next element has values without a
  // text, 7 and 3: each gets an "Unknown" line without the label, and its offsets are still
  // written.
  chamfer.elements.Add(Element(0, 1, 1.0, 2.0));
  chamfer.elements.Add(Element(7, 3, 0.5, 0.25));
  EXPECT_EQ(Write(chamfer, context), L"CHAMFER\r\n"
                                     L"Number of Chamfer Elements =2\r\n\r\n"
                                     L"ELEMENT 1 :\r\n"
                                     L"Chamfer Type : TWO DISTANCES\r\n"
                                     L"Propagation Mode : AUTOMATIC\r\n"
                                     L"Offset1 = 1.000000\r\n"
                                     L"Offset2 = 2.000000\r\n\r\n"
                                     L"ELEMENT 2 :\r\n"
                                     L"Unknown Chamfer Type\r\n"
                                     L"Unknown Chamfer Propagation Mode\r\n"
                                     L"Offset1 = 0.500000\r\n"
                                     L"Offset2 = 0.250000\r\n\r\n");
  // The array is the only owner left, because the pointer returned by Element was a temporary.
  const std::uint32_t count = chamfer.elements[0]->GetReferenceCount();
  EXPECT_EQ(count, 1u);  // the writer's copy of the array is released

  // Scale 2 doubles lengths only; draft elements follow one another without empty lines; the
  // solid's common part (the name) comes before the title.
  context.SetScale(2.0);
  ZxFillet fillet;
  fillet.SetName(ZxString(L"round"));
  // The radius 1.5 is written as 3 at scale 2. The element after it has type 9 and mode -1, so a
  // negative mode is covered by the "Unknown" text as well.
  fillet.elements.Add(Element(5, 2, 1.5, 0.0));
  fillet.elements.Add(Element(9, -1, 0.5, 0.0));
  EXPECT_EQ(Write(fillet, context), L"Name : round\r\n"
                                    L"FILLET\r\n"
                                    L"Number of Fillet Elements = 2\r\n\r\n"
                                    L"ELEMENT 1 :\r\n"
                                    L"Fillet Type : VARIABLE RADIUS\r\n"
                                    L"Propagation Mode : MANUAL\r\n"
                                    L"Radius = 3.000000\r\n\r\n"
                                    L"ELEMENT 2 :\r\n"
                                    L"Unknown Fillet Type\r\n"
                                    L"Unknown Fillet Propagation Mode\r\n"
                                    L"Radius = 1.000000\r\n\r\n");
  ZxDraft draft;
  // The context still has scale 2, but neither the angle nor the vector is a length, so 12.5 and
  // (1, 2, -0.5) appear unchanged.
  draft.elements.Add(Element(0, 0, 12.5, 2.0));
  draft.elements.Add(Element(0, 0, 1.0, 0.0));
  EXPECT_EQ(Write(draft, context), L"DRAFT\r\n"
                                   L"Number of Draft Elements = 2\r\n\r\n"
                                   L"ELEMENT 1 :\r\n"
                                   L"Angle = 12.500000\r\n"
                                   L"Vector : x = 1.000000, y = 2.000000, z = -0.500000\r\n"
                                   L"ELEMENT 2 :\r\n"
                                   L"Angle = 1.000000\r\n"
                                   L"Vector : x = 1.000000, y = 0.000000, z = -0.500000\r\n");
  ZxThickness thickness;
  thickness.elements.Add(Element(0, 0, 0.75, 0.0));
  EXPECT_EQ(Write(thickness, context), L"THICKNESS\r\n"
                                       L"Number of Thickness Elements = 1\r\n\r\n"
                                       L"ELEMENT 1 :\r\n"
                                       L"Thickness = 1.500000\r\n\r\n");
  ZxHollow hollow;
  // With no elements the count line still appears, with 0 and the empty line after it.
  EXPECT_EQ(Write(hollow, context), L"HOLLOW\r\nNumber of Hollow Elements = 0\r\n\r\n");
  // The same entity is written again with one element; Write clears the string first, so only the
  // second report is compared. Its offsets 1 and 3 double to 2 and 6.
  hollow.elements.Add(Element(0, 0, 1.0, 3.0));
  EXPECT_EQ(Write(hollow, context), L"HOLLOW\r\n"
                                    L"Number of Hollow Elements = 1\r\n\r\n"
                                    L"ELEMENT 1 :\r\n"
                                    L"Offset1 = 2.000000\r\n"
                                    L"Offset2 = 6.000000\r\n\r\n");
}
