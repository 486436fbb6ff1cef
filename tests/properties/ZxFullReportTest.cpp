// The whole report: every writer slot filled by the library and given back to the kernel, and the
// report of a small model beside a text written by hand.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "ZxOccTestModels.h"
#include "ZxTestMemoryFixture.h"
#include "ZxTestMeshes.h"

#include <zx/curves/ZxgLine.h>
#include <zx/model/ZxCurveItem.h>
#include <zx/model/ZxPoint.h>
#include <zx/model/ZxPolyBrepModel.h>
#include <zx/model/ZxSolidPrimitives.h>
#include <zx/surfaces/ZxgElementarySurfaces.h>
#include <zx/writers/ZxPropertiesWriters.h>

#include "properties/ZxWriterDataProperties.h"

namespace
{
// The report of the small model below, written by hand: each entity followed by an empty line.
const wchar_t kSmallModelReport[] =
#include "ZxSmallModelReport.golden"
  ;

class FullReport : public ZxTestMemoryFixture
{
protected:
  void TearDown() override
  {
    ResetPropertiesWriters();
    ZxTestMemoryFixture::TearDown();
  }
};

// A point, a curve item, a plane entity with and without surface, an exact block and a mesh.
struct SmallModel
{
  SmallModel()
  {
    point = ZxPoint::Create(1, 2, 3);
    point->SetName(ZxString(L"Corner"));
    ZxPtr<ZxgCurve> line;
    EXPECT_EQ(ZxgLine::Create(ZxgVector3d(0, 0, 0), ZxgVector3d(4, 0, 0), line), 0);
    line->SetInterval(ZxgInterval(0.0, 1.0));
    curve = new ZxCurve(line.Get(), nullptr);
    curve->SetName(ZxString(L"Axis"));
    ZxgAxis2Placement frame;
    frame.InitDefaultFrame();
    frame.location = ZxgVector3d(0, 0, 5);
    ZxPtr<ZxgSurface> surface(new ZxgPlane(frame));
    datum = new ZxPlane(surface.Get());
    datum->SetName(ZxString(L"Datum"));
    sketch = new ZxPlane;
    sketch->SetName(ZxString(L"Sketch plane"));
    block = OccBoxItem(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 2, 3));
    block->SetName(ZxString(L"Block"));
    mesh = ZxTestMakePolyBrepItem(ZxTestBoxMesh(ZxgVector3d(2, 0, 0), ZxgVector3d(3, 1, 1)));
    mesh->SetName(ZxString(L"Mesh"));
  }
  std::vector<const ZxStep*> Entities() const
  {
    return {point.Get(), curve.Get(), datum.Get(), sketch.Get(), block.Get(), mesh.Get()};
  }

  ZxPtr<ZxPoint> point;
  ZxPtr<ZxCurve> curve;
  ZxPtr<ZxPlane> datum, sketch;
  ZxPtr<ZxBrepModel> block;
  ZxPtr<ZxPolyBrepModel> mesh;
};

// The report of every entity of the model, each followed by an empty line.
std::wstring Report(const SmallModel& model, ZxWriterDataProperties& context, std::wostringstream& text)
{
  text.str(L"");
  for (const ZxStep* entity : model.Entities())
  {
    EXPECT_EQ(ZxWriteEntityProperties(entity, &context), 0);
    text << L"\r" << std::endl;
  }
  return text.str();
}

// Every "\r\n" as "\n"; a "\r" anywhere else stays, so that it shows.
std::wstring Lines(const std::wstring& text)
{
  std::wstring out;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n'))
      out += text[i];
  return out;
}
} // namespace

TEST_F(FullReport, EverySlotHoldsAWriterOfTheLibraryUntilUnloaded)
{
  ASSERT_EQ(ResetPropertiesWriters(), 0);
  ZxPropertiesWriterHook defaults[ZxWriterSlot_Count];
  for (int s = 0; s < ZxWriterSlot_Count; ++s)
    defaults[s] = ZxGetPropertiesWriter(ZxWriterSlot(s));
  EXPECT_EQ(int(ZxWriterSlot_Count), 51);

  ASSERT_EQ(LoadPropertiesWriter(), 0);
  int unsupported = 0, base = 0;
  for (int s = 0; s < ZxWriterSlot_Count; ++s)
  {
    const ZxPropertiesWriterHook hook = ZxGetPropertiesWriter(ZxWriterSlot(s));
    EXPECT_NE(hook, defaults[s]) << "slot " << s;
    unsupported += hook == &WriteUnsupported ? 1 : 0;
    base += hook == &WriteBaseStepProperties ? 1 : 0;
  }
  EXPECT_EQ(unsupported, 3);
  EXPECT_EQ(base, 1);
  // Installing twice changes nothing.
  ASSERT_EQ(LoadPropertiesWriter(), 0);
  EXPECT_EQ(ZxGetPropertiesWriter(ZxWriterSlot_TessellationRecord), &WriteUnsupported);

  // Unloaded, every slot holds the kernel's default again, and the kernel's defaults write: the
  // header default prints nothing, so neither does any entity.
  const SmallModel model;
  std::wostringstream text;
  ZxosStream stream(text);
  ZxWriterDataProperties context(stream, ZxPropertiesFlag_Data);
  EXPECT_EQ(UnloadPropertiesWriter(), ResetPropertiesWriters());
  for (int s = 0; s < ZxWriterSlot_Count; ++s)
    EXPECT_EQ(ZxGetPropertiesWriter(ZxWriterSlot(s)), defaults[s]) << "slot " << s;
  EXPECT_EQ(Report(model, context, text), L"\r\n\r\n\r\n\r\n\r\n\r\n");
  EXPECT_FALSE(context.Box().IsValid());
  // Loaded again, the same context writes with the library's writers.
  LoadPropertiesWriter();
  EXPECT_EQ(Lines(Report(model, context, text)), kSmallModelReport);
}

TEST_F(FullReport, SmallModelReportEqualsTheTextWrittenByHand)
{
  const SmallModel model;
  std::wostringstream text;
  ZxosStream stream(text);
  ZxWriterDataProperties context(stream, ZxPropertiesFlag_Data);
  const std::wstring report = Report(model, context, text);
  EXPECT_EQ(Lines(report), kSmallModelReport);
  // Only the two models grow the box without selection mode: the block from its exact geometry,
  // the mesh from its own box.
  ASSERT_TRUE(context.Box().IsValid());
  EXPECT_NEAR(context.Box().min.x, 0.0, 1e-9);
  EXPECT_NEAR(context.Box().min.y, 0.0, 1e-9);
  EXPECT_NEAR(context.Box().min.z, 0.0, 1e-9);
  EXPECT_NEAR(context.Box().max.x, 3.0, 1e-6);
  EXPECT_NEAR(context.Box().max.y, 2.0, 1e-9);
  EXPECT_NEAR(context.Box().max.z, 3.0, 1e-9);
}
