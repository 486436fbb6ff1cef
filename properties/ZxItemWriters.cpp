// Writers of the geometric items: points, curve items, polybrep and B-rep models, faces and plane
// entities, with the boxes they grow the selection box by.
#include "properties/ZxItemWriters.h"

#include <zx/brep/ZxBrepModel.h>
#include <zx/brep/ZxTopology.h>
#include <zx/containers/ZxSArray.h>
#include <zx/containers/ZxTArray.h>
#include <zx/curves/ZxgCurve.h>
#include <zx/model/ZxCurveItem.h>
#include <zx/model/ZxPoint.h>
#include <zx/model/ZxSolidPrimitives.h>
#include <zx/surfaces/ZxgSurface.h>
#include <zx/tess/ZxAnyTessData.h>
#include <zx/tess/ZxPolyBrepData.h>

#include "properties/ZxPropertiesBoxes.h"
#include "properties/ZxPropertiesOutput.h"
#include "properties/ZxWriterDataProperties.h"
#include "properties/ZxgCurvePropertiesWriter.h"
#include "properties/ZxgSurfacePropertiesWriter.h"

using zx::detail::ZxReportLines;

namespace
{
ZxReportLines LinesOf(const ZxWriterDataProperties& context)
{
  return ZxReportLines(context.Stream(), context.Scale());
}

void JoinIntoSelection(ZxWriterDataProperties& context, const ZxgBoundingBox& box)
{
  if (box.IsValid())
    context.Box().AddBox(box);
}

// "Number of faces : " with the facet data's face count, else the held tessellation's (signed);
// nothing for an item with neither.
void WriteFacetFaceCount(const ZxReportLines& lines, const ZxRepresentationItem& item)
{
  int count = 0;
  if (const ZxPolyBrepData* facets = item.GetFacetData())
  {
    count = int(facets->GetFaceCount());
  }
  else
  {
    const ZxPtr<ZxAnyTessData> tessellation = item.GetTessellation();
    if (tessellation.IsNull())
      return;
    count = int(tessellation->GetFaceCount());
  }
  lines.Label(L"STEP:678", L"Number of faces : ");
  lines.Out() << count;
  lines.EndLine();
}

struct ZxTrimTexts
{
  const wchar_t* noneKey;
  const wchar_t* noneText;
  const wchar_t* curveKey;
  const wchar_t* curveText;
};

// The trim curves of one kind: "LOOP n" before the first curve and before the first curve of each
// further loop, then per curve its number in its loop, its sense and the curve. Loops of size 0
// are left out; curves beyond the listed sizes make one further loop.
void WriteTrimCurves(const ZxReportLines& lines, const ZxTArray<int>& loopSizes, const ZxSArray<ZxPtr<ZxgCurve>>& curves,
                     const ZxTArray<bool>& senses, int flags, const ZxTrimTexts& texts)
{
  std::wostream& out = lines.Out();
  const int count = int(curves.GetCount());
  if (count == 0)
  {
    lines.EndLine();
    lines.Title(texts.noneKey, texts.noneText);
    return;
  }
  ZxTArray<int> sizes;
  for (int size : loopSizes)
    if (size > 0)
      sizes.Add(size);
  unsigned loop = 0, inLoop = 0;
  for (int i = 0; i < count; ++i)
  {
    if (i == 0)
    {
      lines.EndLine();
      lines.Label(L"STEP:407", L"LOOP ");
      out << loop + 1;
    }
    lines.EndLine();
    lines.Label(texts.curveKey, texts.curveText);
    out << inLoop + 1;
    lines.EndLine();
    ++inLoop;
    if (senses[i])
      lines.Title(L"STEP:409", L"Sense: Normal");
    else
      lines.Title(L"STEP:410", L"Sense: Reverse");
    WriteCurveInformation(curves[i].Get(), nullptr, flags, lines.Stream(), lines.Scale());
    if (loop < sizes.GetCount() && inLoop == unsigned(sizes[int(loop)]) && i != count - 1)
    {
      lines.EndLine();
      lines.Label(L"STEP:407", L"LOOP ");
      out << loop + 2;
      ++loop;
      inLoop = 0;
    }
  }
}
} // namespace

int WritePoint(const ZxStep* entity, ZxWriterData* data)
{
  const auto* point = dynamic_cast<const ZxPoint*>(entity);
  if (point == nullptr || data == nullptr)
    return -1;
  ZxWriterDataProperties& context = ZxWriterDataProperties::From(data);
  if ((context.Flags() & ZxPropertiesFlag_Selection) != 0 && context.IsMultipleSel())
    AddPointToSelectionBox(*point, context.CurrentPlacement(), context.CurrentAxis(), context.Box());
  if (const double* p = point->GetCoordinates())
  {
    const ZxReportLines lines = LinesOf(context);
    lines.Label(L"STEP:400", L"Point : x = ");
    lines.Length(p[0]);
    lines.Label(L"STEP:401", L", y = ");
    lines.Length(p[1]);
    lines.Label(L"STEP:402", L", z = ");
    lines.Length(p[2]);
    lines.Out() << L"\r\n";
  }
  ZxRepresentationItem::WriteProperties(entity, data);
  return 0;
}

int WriteCurveItem(const ZxStep* entity, ZxWriterData* data)
{
  const auto* item = dynamic_cast<const ZxCurve*>(entity);
  if (item == nullptr || data == nullptr)
    return -1;
  ZxWriterDataProperties& context = ZxWriterDataProperties::From(data);
  ZxRepresentationItem::WriteProperties(entity, data);
  const ZxgInterval interval = item->GetInterval();
  WriteCurveInformation(item->GetGeometry(), &interval, context.Flags(), context.Stream(), context.Scale());
  if ((context.Flags() & ZxPropertiesFlag_Selection) != 0)
  {
    ZxgBoundingBox box;
    ComputeEntityBox(item, box, nullptr);
    JoinIntoSelection(context, box);
  }
  return 0;
}

int WritePolyBrepModel(const ZxStep* entity, ZxWriterData* data)
{
  const auto* model = dynamic_cast<const ZxRepresentationItem*>(entity);
  if (model == nullptr || data == nullptr)
    return -1;
  ZxWriterDataProperties& context = ZxWriterDataProperties::From(data);
  const ZxReportLines lines = LinesOf(context);
  lines.Title(L"STEP:2203", L"Faceted solid");
  ZxRepresentationItem::WriteProperties(entity, data);
  ZxgBoundingBox box;
  model->ComputeBox(box, 0);
  JoinIntoSelection(context, box);
  if ((context.Flags() & (ZxPropertiesFlag_Data | ZxPropertiesFlag_FullDetail)) != 0)
    WriteFacetFaceCount(lines, *model);
  return 0;
}

int WriteBrepModel(const ZxStep* entity, ZxWriterData* data)
{
  const auto* model = dynamic_cast<const ZxBrepModel*>(entity);
  if (model == nullptr || data == nullptr)
    return -1;
  ZxWriterDataProperties& context = ZxWriterDataProperties::From(data);
  const ZxReportLines lines = LinesOf(context);
  if (model->IsFaceted(data))
  {
    if (model->IsSolid())
      lines.Title(L"STEP:2203", L"Faceted solid");
    else if (model->IsSurface() || model->IsOpenShell())
      lines.Title(L"STEP:2204", L"Faceted surface");
  }
  else if (model->IsSolid())
    lines.Title(L"STEP:2200", L"Solid");
  else if (model->IsSurface())
    lines.Title(L"STEP:2202", L"Surface");
  else if (model->IsOpenShell())
    lines.Title(L"STEP:2201", L"Open shell");

  const int faces = model->GetFaceCount();
  if (faces > 0)
  {
    lines.Label(L"STEP:678", L"Number of faces : ");
    lines.Out() << unsigned(faces);
    lines.EndLine();
  }
  else
  {
    WriteFacetFaceCount(lines, *model);
  }
  ZxRepresentationItem::WriteProperties(entity, data);

  ZxgBoundingBox box;
  ComputeEntityBox(model, box, nullptr);
  if (!box.IsValid())
    ComputeModelBox(model, context.CurrentPlacement(), context.CurrentAxis(), box);
  JoinIntoSelection(context, box);
  return 0;
}

int WriteFace(const ZxStep* entity, ZxWriterData* data)
{
  const auto* face = dynamic_cast<const ZxFace*>(entity);
  if (face == nullptr || data == nullptr)
    return -1;
  ZxWriterDataProperties& context = ZxWriterDataProperties::From(data);
  const ZxReportLines lines = LinesOf(context);
  const int flags = context.Flags();
  lines.Title(L"STEP:655", L"FACE");
  const ZxString* name = face->GetName();
  if (name != nullptr && !name->IsEmpty())
  {
    lines.Label(L"STEP:864", L"Name : ");
    lines.Out() << name->GetText();
    lines.EndLine();
  }
  if (const ZxRepresentationItem* owner = context.GetOptRepItem())
  {
    const int index = face->GetIndex();
    ZxgBoundingBox box;
    ComputeEntityBox(owner, box, &index);
    JoinIntoSelection(context, box);
  }

  const ZxPtr<ZxgSurface> surface(face->CreateBasisSurface(1));
  lines.Title(L"STEP:404", L"BASIS SURFACE INFORMATION");
  if (surface.IsNull())
  {
    lines.EndLine();
    lines.Title(L"STEP:656", L"No Information on basis surface.");
  }
  else
  {
    WriteSurfaceInformation(surface.Get(), flags, context.Stream(), context.Scale());
  }

  ZxTArray<int> loopSizes;
  ZxTArray<bool> senses;
  ZxSArray<ZxPtr<ZxgCurve>> curves;
  face->GetTrimCurves3d(loopSizes, curves, senses, 1);
  WriteTrimCurves(lines, loopSizes, curves, senses, flags,
                  {L"STEP:406", L"No Information on 3d Trim Curves.", L"STEP:408", L"3D TRIM CURVE "});
  ZxSArray<ZxPtr<ZxgCurve>> curvesUV;
  face->GetTrimCurvesUV(loopSizes, curvesUV, senses, 1);
  WriteTrimCurves(lines, loopSizes, curvesUV, senses, flags,
                  {L"STEP:411", L"No Information on UV Trim Curves.", L"STEP:412", L"UV TRIM CURVE "});
  return 0;
}

int WritePlane(const ZxStep* entity, ZxWriterData* data)
{
  const auto* plane = dynamic_cast<const ZxPlane*>(entity);
  if (plane == nullptr || data == nullptr)
    return -1;
  ZxWriterDataProperties& context = ZxWriterDataProperties::From(data);
  if (ZxgSurface* surface = plane->GetSurface())
    WriteSurfaceInformation(surface, context.Flags(), context.Stream(), context.Scale());
  else
    LinesOf(context).Title(L"STEP:627", L"PLANE");
  ZxPlane::WriteProperties(entity, data);
  return 0;
}
