// Writers of points, curve items, polybrep and B-rep models and faces, with the boxes they grow the
// selection box by, and the model box from exact geometry.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "ZxOccTestModels.h"
#include "ZxReportFixture.h"
#include "ZxTestMemoryFixture.h"
#include "ZxTestMeshes.h"

#include <zx/brep/ZxTopology.h>
#include <zx/curves/ZxgLine.h>
#include <zx/model/ZxCurveItem.h>
#include <zx/model/ZxPoint.h>
#include <zx/model/ZxPolyBrepModel.h>
#include <zx/model/ZxSolidPrimitives.h>
#include <zx/surfaces/ZxgBSplineSurface.h>
#include <zx/surfaces/ZxgElementarySurfaces.h>
#include <zx/brep/ZxBody.h>
#include <zx/tess/ZxStoredWTessData.h>
#include <zx/writers/ZxPropertiesWriters.h>

#include "properties/ZxItemWriters.h"
#include "properties/ZxPropertiesBoxes.h"
#include "properties/ZxWriterDataProperties.h"
#include "properties/ZxgSurfacePropertiesWriter.h"

namespace
{
using Matrix = ZxWriterDataProperties::ZxPropMatrix;

using ItemWriters = ZxReportFixture<ZxTestMemoryFixture>;

bool Has(const std::wstring& text, const std::wstring& part)
{
  return text.find(part) != std::wstring::npos;
}

// The lines of text that start with one of the prefixes, in order, without their line ends.
std::vector<std::wstring> LinesStartingWith(const std::wstring& text, std::initializer_list<const wchar_t*> prefixes)
{
  // getline splits at the newline only, so a line written with "\r\n" keeps its '\r'. Unless it is
  // stripped, comparing with L"LOOP 1" would fail.
  std::vector<std::wstring> lines;
  std::wistringstream in(text);
  std::wstring line;
  while (std::getline(in, line))
  {
    while (!line.empty() && line.back() == L'\r')
      line.pop_back();
    // The loop doesn't stop at the first match, so a line matching two prefixes would be returned
    // twice. Callers pass prefixes of which none begins another.
    for (const wchar_t* prefix : prefixes)
      if (line.rfind(prefix, 0) == 0)
        lines.push_back(line);
  }
  return lines;
}

// The ASSERT leaves only this helper: the corners of an invalid box aren't compared, but the
// calling test runs on. A tolerance of 0.0 demands equal coordinates, which suits boxes taken from
// the same data.
void ExpectBox(const ZxgBoundingBox& box, const ZxgVector3d& min, const ZxgVector3d& max, double tolerance,
               const std::string& where = "")
{
  ASSERT_TRUE(box.IsValid()) << where;
  for (int k = 0; k < 3; ++k)
  {
    EXPECT_NEAR(box.min[k], min[k], tolerance) << where << " axis " << k;
    EXPECT_NEAR(box.max[k], max[k], tolerance) << where << " axis " << k;
  }
}

// The frame is the default one and the mirror flag is off, so only the scale acts: with 2.0 the
// point (1, 2, 3) goes to (2, 4, 6).
Matrix Scaled(double scale)
{
  ZxgAxis2Placement frame;
  frame.InitDefaultFrame();
  return Matrix(frame, false, scale, ZxgVector3d(1, 1, 1));
}

// The direction is the whole difference to - from, not a unit vector, so parameter 0 is the start
// and 1 the end. Trimming (0,0,0)-(4,0,0) to 0.25..0.5 therefore gives x = 1..2. The check is an
// EXPECT because an ASSERT can't be used in a function that returns a value.
ZxPtr<ZxgCurve> Segment(const ZxgVector3d& from, const ZxgVector3d& to)
{
  ZxPtr<ZxgCurve> line;
  EXPECT_EQ(ZxgLine::Create(from, to - from, line), 0);
  line->SetInterval(ZxgInterval(0.0, 1.0));
  return line;
}

// A face with chosen trim curves in its parameter plane and none in space, and no surface.
class ScriptedFace : public ZxFace
{
public:
  // Sizes and curve count are independent on purpose: the sizes may add up to fewer or more curves
  // than the face hands out.
  ScriptedFace(std::vector<int> sizes, int curves) : m_sizes(std::move(sizes)), m_curves(curves) {}
  int GetLoops(ZxSArray<ZxPtr<ZxLoop>>& loops) const override
  {
    // No loops but a success code, so the face reports that it has no curves in space rather than
    // a failure.
    loops.RemoveAll();
    return 0;
  }
  int GetTrimCurvesUV(ZxTArray<int>& loopSizes, ZxSArray<ZxPtr<ZxgCurve>>& curves, ZxTArray<bool>& senses,
                      int) const override
  {
    // The three outputs are emptied first, so nothing the caller's arrays held before gets mixed
    // with this face's curves.
    loopSizes.SetSize(0);
    curves.RemoveAll();
    senses.SetSize(0);
    for (int size : m_sizes)
      loopSizes.Add(size);
    for (int i = 0; i < m_curves; ++i)
    {
      // Curve i runs from x = i to x = i + 1. The senses alternate from true at index 0, counted
      // over the whole face and not per loop, which lets a test tie each sense line to its curve.
      curves.Add(Segment(ZxgVector3d(i, 0, 0), ZxgVector3d(i + 1, 0, 0)));
      senses.Add(i % 2 == 0);
    }
    return 0;
  }

private:
  std::vector<int> m_sizes;
  int m_curves;
};

// A model whose kind and face count are chosen.
class KindModel : public ZxBrepModel
{
public:
  // The three kind flags are independent, so a model can claim to be both surface and open shell,
  // which shows which title wins. The face count is only a number; no faces stand behind it.
  KindModel(bool solid, bool surface, bool openShell, int faces)
    : m_solid(solid), m_surface(surface), m_openShell(openShell), m_faces(faces)
  {
  }
  bool IsSolid() const override { return m_solid; }
  bool IsSurface() const override { return m_surface; }
  bool IsOpenShell() const override { return m_openShell; }
  int GetFaceCount() const override { return m_faces; }

private:
  bool m_solid, m_surface, m_openShell;
  int m_faces;
};
// A face over a surface and without loops, of a model of that one face.
class SurfaceFace : public ZxFace
{
public:
  SurfaceFace(ZxgSurface* surface, int index) : m_surface(surface), m_index(index) {}
  const ZxgSurface* GetSurface() const override { return m_surface.Get(); }
  int GetIndex() const override { return m_index; }

private:
  ZxPtr<ZxgSurface> m_surface;
  int m_index;
};

class SurfaceModel : public ZxBrepModel
{
public:
  explicit SurfaceModel(std::initializer_list<ZxgSurface*> surfaces)
  {
    // The index argument is evaluated before the element is added, so the faces are numbered 0, 1,
    // 2 in list order, the same positions GetFace takes.
    for (ZxgSurface* surface : surfaces)
      m_faces.emplace_back(new SurfaceFace(surface, int(m_faces.size())));
  }
  int GetFaceCount() const override { return int(m_faces.size()); }
  int GetFace(int k, ZxPtr<ZxFace>& face) const override
  {
    // An index outside 0..count - 1 returns -1 and leaves the caller's pointer as it was.
    if (k < 0 || k >= GetFaceCount())
      return -1;
    face = ZxPtr<ZxFace>(m_faces[std::size_t(k)].Get());
    return 0;
  }
  // Handing out a body is what sets this model apart from KindModel, which ComputeModelBox treats
  // as having no exact geometry.
  int CreateBody(ZxBody*& out) const override
  {
    out = new ZxBody(this);
    return 0;
  }

private:
  std::vector<ZxPtr<SurfaceFace>> m_faces;
};

// A 3 x 2 net of degree 1 from x0 whose last U row is its first when closed, else a row further on.
ZxPtr<ZxgBSplineSurface> Net(bool closed, double x0 = 0.0)
{
  // The points go U row by U row, with V running fastest. From x0 = 0 the rows lie at x = 0, 2 and
  // 4 when open, and at 0, 2 and 0 when closed, so the net spans x 0..4 or 0..2, with y 0..1 and z
  // 0..3 in both.
  const ZxgVector3d points[6] = {ZxgVector3d(x0, 0, 0), ZxgVector3d(x0, 1, 0), ZxgVector3d(x0 + 2, 0, 3),
                                 ZxgVector3d(x0 + 2, 1, 3), ZxgVector3d(closed ? x0 : x0 + 4, 0, 0),
                                 ZxgVector3d(closed ? x0 : x0 + 4, 1, 0)};
  // The multiplicities must add up to points + degree + 1 in each direction: 2 + 1 + 2 = 5 = 3 + 1
  // + 1 in U, and 2 + 2 = 4 = 2 + 1 + 1 in V.
  const double uKnots[3] = {0.0, 0.5, 1.0}, vKnots[2] = {0.0, 1.0};
  const int uMultiplicities[3] = {2, 1, 2}, vMultiplicities[2] = {2, 2};
  ZxPtr<ZxgBSplineSurface> net(new ZxgBSplineSurface);
  EXPECT_EQ(net->SetData(1, 1, 3, 2, points, nullptr, 3, uKnots, uMultiplicities, 2, vKnots, vMultiplicities), 0);
  return net;
}
} // namespace

// The box grows only when bit 1 of the flags is set and the selection is multiple. The case with
// flags 5 adds bit 4 to show that another bit doesn't disturb this.
TEST_F(ItemWriters, PointLineThenCommonPartAndTheBoxOnlyInMultipleSelection)
{
  ZxPtr<ZxPoint> point(ZxPoint::Create(1, 2, 3));
  point->SetName(ZxString(L"P1"));
  struct Case
  {
    int flags;
    bool multiple;
    bool grows;
  };
  for (const Case& c : {Case{0, false, false}, Case{0, true, false}, Case{1, false, false}, Case{1, true, true},
                        Case{5, true, true}})
  {
    // Each case gets its own context, as a box grown in one case would otherwise still be valid in
    // the next and hide a missing or unwanted growth.
    ZxWriterDataProperties context(m_stream, c.flags);
    context.SetMultipleSel(c.multiple);
    context.SetScale(2.0);
    // The context's scale and its placement both double lengths. The expected text and box are (2,
    // 4, 6) and not (4, 8, 12), so neither result may apply both.
    context.CurrentPlacement() = Scaled(2.0);
    const std::wstring text = Write(*point, context);
    // The point's own line (lengths scaled by the context) comes before the common part.
    EXPECT_EQ(text, L"Point : x = 2.000000, y = 4.000000, z = 6.000000\r\nName : P1\r\n") << c.flags;
    if (c.grows)
      ExpectBox(context.Box(), ZxgVector3d(2, 4, 6), ZxgVector3d(2, 4, 6), 0.0);
    else
      EXPECT_FALSE(context.Box().IsValid()) << c.flags << c.multiple;
  }

  // Without coordinates: no coordinates written, the common part still, the box untouched.
  ZxPtr<ZxPoint> bare(new ZxPoint(nullptr));
  bare->SetName(ZxString(L"P2"));
  // Bit 1 and multiple selection are both on, the very setting that grew the box above, so here
  // the empty box can only come from the missing coordinates.
  ZxWriterDataProperties context(m_stream, 1);
  context.SetMultipleSel(true);
  EXPECT_EQ(Write(*bare, context), L"Name : P2\r\n");
  EXPECT_FALSE(context.Box().IsValid());
}

TEST_F(ItemWriters, CurveItemWritesItsCurveOverTheTrimAndItsBoxInSelectionMode)
{
  const ZxPtr<ZxgCurve> line = Segment(ZxgVector3d(0, 0, 0), ZxgVector3d(4, 0, 0));
  ZxPtr<ZxCurve> item(new ZxCurve(line.Get(), nullptr));
  item->SetName(ZxString(L"Edge"));
  ASSERT_EQ(item->SetInterval(ZxgInterval(0.25, 0.5)), 0);
  ZxPtr<ZxStoredWTessData> wire(ZxStoredWTessData::TessellateCurve(*line, &item->GetInterval(), 0.01, 0.0));
  ASSERT_FALSE(wire.IsNull());
  item->SetTessellation(wire.Get());
  for (const int flags : {0, 4, 1})
  {
    ZxWriterDataProperties context(m_stream, flags);
    const std::wstring text = Write(*item, context);
    // The common part first, then the curve.
    EXPECT_EQ(text.find(L"Name : Edge"), 0u) << flags;
    EXPECT_TRUE(Has(text, L"LINE")) << flags;
    if (flags == 4)
    {
      EXPECT_TRUE(Has(text, L"1.000000")) << text;  // the trimmed start point (1, 0, 0)
    }
    // Bit 1 alone is enough for a curve item: the context isn't put into multiple selection here,
    // as a point needs.
    if ((flags & 1) != 0)
      ExpectBox(context.Box(), ZxgVector3d(1, 0, 0), ZxgVector3d(2, 0, 0), 1e-6);
    else
      EXPECT_FALSE(context.Box().IsValid()) << flags;
  }
}

TEST_F(ItemWriters, PolyBrepModelGrowsTheBoxWhateverTheFlagsAndCountsFacesWithData)
{
  ZxPtr<ZxPolyBrepModel> model = ZxTestMakePolyBrepItem(ZxTestBoxMesh(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 2, 3)));
  ASSERT_FALSE(model.IsNull());
  model->SetName(ZxString(L"Mesh"));
  // The count is read from the mesh data, because how many faces the test box is split into is up
  // to the mesh maker.
  const std::uint32_t faces = model->GetFacetData()->GetFaceCount();
  for (const int flags : {0, 2, 4})
  {
    ZxWriterDataProperties context(m_stream, flags);
    const std::wstring text = Write(*model, context);
    std::wstring expected = L"Faceted solid\r\nName : Mesh\r\n";
    // The count line needs flags here: 2 and 4 both bring it, while 0 leaves only the title and
    // the name. A B-rep model, by contrast, writes its count even with flags 0.
    if (flags != 0)
      expected += L"Number of faces : " + std::to_wstring(faces) + L"\r\n";
    EXPECT_EQ(text, expected) << flags;
    ExpectBox(context.Box(), ZxgVector3d(0, 0, 0), ZxgVector3d(1, 2, 3), 1e-6);
  }
}

TEST_F(ItemWriters, BrepModelTitlesByKind)
{
  struct Case
  {
    bool faceted, solid, surface, openShell;
    const wchar_t* title;
  };
  // Solid is tried before the other kinds matter, and surface wins over open shell. A faceted open
  // shell gets the title of a faceted surface. With no kind set there is no title, even when
  // faceted, but the count line still follows.
  const Case cases[] = {
    {false, true, false, false, L"Solid\r\n"},
    {false, false, true, false, L"Surface\r\n"},
    {false, false, false, true, L"Open shell\r\n"},
    {false, false, true, true, L"Surface\r\n"},
    {true, true, false, false, L"Faceted solid\r\n"},
    {true, false, true, false, L"Faceted surface\r\n"},
    {true, false, false, true, L"Faceted surface\r\n"},
    {false, false, false, false, L""},
    {true, false, false, false, L""},
  };
  for (const Case& c : cases)
  {
    ZxPtr<KindModel> model(new KindModel(c.solid, c.surface, c.openShell, 3));
    model->SetFaceted(c.faceted);
    ZxWriterDataProperties context(m_stream, 0);
    EXPECT_EQ(Write(*model, context), std::wstring(c.title) + L"Number of faces : 3\r\n")
      << c.faceted << c.solid << c.surface << c.openShell;
  }
  // Without faces the count comes from the held tessellation; without one there is none.
  ZxPtr<KindModel> empty(new KindModel(false, false, false, 0));
  // One context serves both writes. The first has neither faces nor tessellation and gives no text
  // at all; the second gives the count alone, since the model still has no kind and so no title.
  ZxWriterDataProperties context(m_stream, 0);
  EXPECT_EQ(Write(*empty, context), L"");
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> tessellation =
    ZxTestMakeStoredTessData(ZxTestBoxMesh(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 1)));
  empty->SetTessellation(tessellation.Get());
  EXPECT_EQ(Write(*empty, context),
            L"Number of faces : " + std::to_wstring(int(tessellation->GetFaceCount())) + L"\r\n");
}

TEST_F(ItemWriters, BrepBoxModelFromItsTessellationElseFromItsExactGeometry)
{
  // Setting a chord height makes the helper attach a tessellation; with the default options the
  // model carries only its exact geometry. The two boxes are otherwise alike, so differing results
  // come from the source used.
  ZxOccItemOptions meshed;
  meshed.chordHeight = 0.01;
  const ZxPtr<ZxBrepModel> withMesh = OccBoxItem(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 2, 3), meshed);
  const ZxPtr<ZxBrepModel> exact = OccBoxItem(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 2, 3));
  ASSERT_FALSE(withMesh.IsNull() || exact.IsNull());
  {
    // Flags 0: title, count and box all the same; the tessellation's box ignores the matrices.
    ZxWriterDataProperties context(m_stream, 0);
    // The placement would double the box if it were applied, yet (1, 2, 3) is expected.
    context.CurrentPlacement() = Scaled(2.0);
    EXPECT_EQ(Write(*withMesh, context), L"Solid\r\nNumber of faces : 6\r\n");
    ExpectBox(context.Box(), ZxgVector3d(0, 0, 0), ZxgVector3d(1, 2, 3), 1e-9);
  }
  struct Case
  {
    double placementScale, axisScale, factor;
  };
  // The factor is the placement's scale divided by the axis's: 2 / 1 = 2, 2 / 2 = 1 and 1 / 2 =
  // 0.5. The exact box is thus placed and then expressed in the current axis, unlike the box from
  // the tessellation.
  for (const Case& c : {Case{1, 1, 1}, Case{2, 1, 2}, Case{2, 2, 1}, Case{1, 2, 0.5}})
  {
    ZxWriterDataProperties context(m_stream, 0);
    context.CurrentPlacement() = Scaled(c.placementScale);
    context.CurrentAxis() = Scaled(c.axisScale);
    EXPECT_EQ(Write(*exact, context), L"Solid\r\nNumber of faces : 6\r\n");
    ExpectBox(context.Box(), ZxgVector3d(0, 0, 0), ZxgVector3d(1, 2, 3) * c.factor, 1e-9,
              std::to_string(c.placementScale) + " " + std::to_string(c.axisScale));
  }
  // The selection box is joined, not replaced.
  ZxWriterDataProperties context(m_stream, 0);
  // The starting box reaches below the model at its minimum and ends inside it at its maximum, so
  // the union takes one corner from each: (-1, -1, -1) and (1, 2, 3).
  context.Box() = ZxgBoundingBox(ZxgVector3d(-1, -1, -1), ZxgVector3d(0.5, 0.5, 0.5));
  Write(*exact, context);
  ExpectBox(context.Box(), ZxgVector3d(-1, -1, -1), ZxgVector3d(1, 2, 3), 1e-9);
}

TEST_F(ItemWriters, ModelBoxWorksOnCopiesAndLeavesTheModelAsItWas)
{
  ZxgAxis2Placement upright;
  upright.InitDefaultFrame();
  const ZxPtr<ZxBrepModel> cylinder = OccCylinderItem(upright, 2.0, 5.0);
  ASSERT_FALSE(cylinder.IsNull());
  ZxgBoundingBox first, moved, again;
  // Default matrices leave the geometry where it is: radius 2 and height 5 give x and y from -2 to
  // 2 and z from 0 to 5.
  ComputeModelBox(cylinder.Get(), Matrix(), Matrix(), first);
  ExpectBox(first, ZxgVector3d(-2, -2, 0), ZxgVector3d(2, 2, 5), 1e-9);

  // A rotated, shifted, mirrored placement moves the box, and the model keeps its geometry.
  ZxgAxis2Placement frame;
  // X points along +Y and Y along -X, so Z stays +Z until the mirror flag turns it. With y from -2
  // to 2, x' runs from 3 * 8 = 24 to 3 * 12 = 36, and z = 5 becomes the lowest point, -15.
  frame.Init(ZxgVector3d(10, 0, 0), ZxgVector3d(0, 1, 0), ZxgVector3d(-1, 0, 0), 0);
  ComputeModelBox(cylinder.Get(), Matrix(frame, true, 3.0, ZxgVector3d(1, 1, 1)), Matrix(), moved);
  // s (O + x X + y Y - z Z): x' = 3 (10 - y), y' = 3 x, z' = -3 z.
  ExpectBox(moved, ZxgVector3d(24, -6, -15), ZxgVector3d(36, 6, 0), 1e-9);
  // The first call is repeated after the transformed one and compared with no tolerance. If the
  // placement had been applied to the model's own geometry, this box would come out moved.
  ComputeModelBox(cylinder.Get(), Matrix(), Matrix(), again);
  ExpectBox(again, first.min, first.max, 0.0);

  // No exact body: the box is left as it was.
  ZxPtr<KindModel> bare(new KindModel(true, false, false, 0));
  ZxgBoundingBox kept(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 1));
  ComputeModelBox(bare.Get(), Matrix(), Matrix(), kept);
  ExpectBox(kept, ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 1), 0.0);
  ComputeModelBox(nullptr, Matrix(), Matrix(), kept);
  ExpectBox(kept, ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 1), 0.0);
}

TEST_F(ItemWriters, CubeFaceLoopTrimCurvesBothWaysAndItsBoxOnlyWithItsItem)
{
  ZxOccItemOptions meshed;
  meshed.chordHeight = 0.01;
  const ZxPtr<ZxBrepModel> cube = OccBoxItem(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 1), meshed);
  ASSERT_FALSE(cube.IsNull());
  ZxPtr<ZxFace> face;
  ASSERT_EQ(cube->GetFace(0, face), 0);
  face->SetName(ZxString(L"Bottom"));
  for (const int flags : {0, 4})
  {
    ZxWriterDataProperties context(m_stream, flags);
    const std::wstring text = Write(*face, context);
    EXPECT_EQ(text.find(L"FACE\r\nName : Bottom\r\nBASIS SURFACE INFORMATION\r\n"), 0u) << text;
    EXPECT_TRUE(Has(text, L"PLANE")) << flags;
    // A square face has four edges, so each of the two sections holds a loop heading and four
    // curves, ten lines in all. Loop and curve numbers start again at 1 in the UV section.
    std::vector<std::wstring> expected;
    for (const wchar_t* kind : {L"3D TRIM CURVE ", L"UV TRIM CURVE "})
    {
      expected.push_back(L"LOOP 1");
      for (int i = 1; i <= 4; ++i)
        expected.push_back(kind + std::to_wstring(i));
    }
    EXPECT_EQ(LinesStartingWith(text, {L"LOOP", L"3D TRIM CURVE", L"UV TRIM CURVE"}), expected);
    // A sense line after each heading, whatever the flags.
    const std::vector<std::wstring> both = LinesStartingWith(text, {L"3D TRIM CURVE", L"UV TRIM CURVE", L"Sense: "});
    // Four curves in space and four in the plane, each with a heading and a sense, make 16 lines.
    // The headings then sit at the even positions and the senses at the odd ones, which the loop
    // below relies on.
    ASSERT_EQ(both.size(), 16u);
    for (std::size_t i = 1; i < both.size(); i += 2)
      EXPECT_TRUE(both[i] == L"Sense: Normal" || both[i] == L"Sense: Reverse") << both[i];
    // Without the owner in the context the box is left alone.
    EXPECT_FALSE(context.Box().IsValid());
  }
  // With the cube named as the face's item, the face's own box from the cube's tessellation.
  ZxWriterDataProperties context(m_stream, 0);
  // The face's box is looked up through the item it belongs to, so the item must be set in the
  // context before the face is written.
  context.SetOptRepItem(cube.Get());
  Write(*face, context);
  ZxgBoundingBox expected;
  const int index = face->GetIndex();
  // The index is passed by address to pick one face; a null pointer there asks for the whole
  // model's box.
  ComputeEntityBox(cube.Get(), expected, &index);
  ASSERT_TRUE(expected.IsValid());
  ExpectBox(context.Box(), expected.min, expected.max, 0.0);
}

TEST_F(ItemWriters, LoopNumberingSkipsEmptyLoopsAndKeepsCurvesBeyondTheSizes)
{
  struct Case
  {
    std::vector<int> sizes;
    int curves;
    std::vector<std::wstring> lines;
  };
  // Zero sizes are skipped without using up a number: {0, 2, 0, 1} gives loops 1 and 2. Curves
  // left over form one more loop, so {1} with three curves puts the last two in loop 2. A size
  // with no curves left writes no heading, as the 5 in {2, 5} shows.
  const Case cases[] = {
    {{1, 2}, 3, {L"LOOP 1", L"UV TRIM CURVE 1", L"LOOP 2", L"UV TRIM CURVE 1", L"UV TRIM CURVE 2"}},
    {{3}, 3, {L"LOOP 1", L"UV TRIM CURVE 1", L"UV TRIM CURVE 2", L"UV TRIM CURVE 3"}},
    {{0, 2, 0, 1}, 3, {L"LOOP 1", L"UV TRIM CURVE 1", L"UV TRIM CURVE 2", L"LOOP 2", L"UV TRIM CURVE 1"}},
    {{1}, 3, {L"LOOP 1", L"UV TRIM CURVE 1", L"LOOP 2", L"UV TRIM CURVE 1", L"UV TRIM CURVE 2"}},
    {{}, 2, {L"LOOP 1", L"UV TRIM CURVE 1", L"UV TRIM CURVE 2"}},
    {{2, 5}, 2, {L"LOOP 1", L"UV TRIM CURVE 1", L"UV TRIM CURVE 2"}},
  };
  for (const Case& c : cases)
  {
    ZxPtr<ScriptedFace> face(new ScriptedFace(c.sizes, c.curves));
    ZxWriterDataProperties context(m_stream, 0);
    const std::wstring text = Write(*face, context);
    EXPECT_EQ(LinesStartingWith(text, {L"LOOP", L"UV TRIM CURVE"}), c.lines) << c.sizes.size();
    // A sense line for every curve, by the sense of each.
    const std::vector<std::wstring> senses = LinesStartingWith(text, {L"Sense: "});
    // The count must match before the senses are indexed by curve. The sense follows the position
    // in the whole face: with sizes {1, 2} the first curve of loop 2 has index 1 and so reads
    // Reverse.
    ASSERT_EQ(int(senses.size()), c.curves);
    for (int i = 0; i < c.curves; ++i)
      EXPECT_EQ(senses[std::size_t(i)], i % 2 == 0 ? L"Sense: Normal" : L"Sense: Reverse");
  }
  // Neither surface nor curves: the three "No Information" texts, each after an empty line.
  ZxPtr<ScriptedFace> none(new ScriptedFace({}, 0));
  ZxWriterDataProperties context(m_stream, 0);
  EXPECT_EQ(Write(*none, context), L"FACE\r\nBASIS SURFACE INFORMATION\r\n\r\nNo Information on basis surface.\r\n"
                                   L"\r\nNo Information on 3d Trim Curves.\r\n\r\nNo Information on UV Trim Curves.\r\n");
}

TEST_F(ItemWriters, PlaneWritesItsSurfaceOrItsTitleThenItsCommonPart)
{
  ZxgAxis2Placement frame;
  frame.InitDefaultFrame();
  frame.location = ZxgVector3d(0, 0, 5);
  ZxPtr<ZxgSurface> surface(new ZxgPlane(frame));
  ZxPtr<ZxPlane> plane(new ZxPlane(surface.Get()));
  plane->SetName(ZxString(L"Cut"));
  ZxPtr<ZxPlane> bare(new ZxPlane);
  bare->SetName(ZxString(L"Datum"));
  for (const int flags : {0, 4})
  {
    ZxWriterDataProperties context(m_stream, flags);
    // Without surface: the plane's own title, then the common part.
    EXPECT_EQ(Write(*bare, context), L"PLANE\r\nName : Datum\r\n");
    // With one: the surface writer's text (the same as writing the surface alone) before the name.
    std::wostringstream alone;
    // The surface is written to a stream of its own with the same flags, so the expected text
    // follows the surface writer and only the order of surface and name is fixed here.
    ZxosStream aloneStream(alone);
    WriteSurfaceInformation(surface.Get(), flags, &aloneStream, 1.0);
    EXPECT_EQ(Write(*plane, context), alone.str() + L"Name : Cut\r\n") << flags;
    EXPECT_FALSE(context.Box().IsValid());
  }
}

TEST_F(ItemWriters, ModelBoxMeasuresClosedNetsOnlyWhenNothingElseGaveABox)
{
  // Open net: measured in the first pass. Closed net alone: skipped there, measured in the second.
  for (const bool closed : {false, true})
  {
    const ZxPtr<ZxgBSplineSurface> net = Net(closed);
    // Confirms the net really is closed or open in U before the box is judged; otherwise the two
    // cases might both take the same path.
    ASSERT_EQ(net->TestDirection(1), closed ? 1 : 0);
    ZxPtr<SurfaceModel> model(new SurfaceModel({net.Get()}));
    ZxgBoundingBox box;
    ComputeModelBox(model.Get(), Scaled(2.0), Matrix(), box);
    // The scale of 2 doubles the net's box: x reaches 2 * 2 = 4 when closed and 4 * 2 = 8 when
    // open, y reaches 2 and z reaches 6.
    ExpectBox(box, ZxgVector3d(0, 0, 0), ZxgVector3d(closed ? 4 : 8, 2, 6), 1e-12, closed ? "closed" : "open");
  }
  // Beside an open net, a closed one far away is left out.
  const ZxPtr<ZxgBSplineSurface> open = Net(false), far = Net(true, 100.0);
  // The closed net lies at x = 100..102. Were it measured as well, the box would reach x = 102 and
  // not stop at 4.
  ZxPtr<SurfaceModel> both(new SurfaceModel({open.Get(), far.Get()}));
  ZxgBoundingBox box;
  ComputeModelBox(both.Get(), Matrix(), Matrix(), box);
  ExpectBox(box, ZxgVector3d(0, 0, 0), ZxgVector3d(4, 1, 3), 1e-12, "both");
  // An infinite plane adds nothing: the box stays empty.
  ZxgAxis2Placement frame;
  frame.InitDefaultFrame();
  ZxPtr<ZxgSurface> plane(new ZxgPlane(frame));
  ZxPtr<SurfaceModel> flat(new SurfaceModel({plane.Get()}));
  // The box starts out valid so that the check shows the call emptying it, not merely leaving an
  // empty box as it was.
  box = ZxgBoundingBox(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 1));
  ComputeModelBox(flat.Get(), Matrix(), Matrix(), box);
  EXPECT_FALSE(box.IsValid());
}
