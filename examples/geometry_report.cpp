// A host prints the geometry of two exact parts as the properties report does: a box with every
// edge rounded and a box fused with a cylinder. Each face's surface is written at the summary level
// (flags 2), then one surface of each kind in full detail (flags 4); then the curve of every edge
// at the summary level and one curve of each kind in full. Lengths are printed in the model's units (scale 1).
#include <cstdio>
#include <set>
#include <sstream>
#include <string>

#include <zx/brep/ZxBrepModel.h>
#include <zx/brep/ZxTopology.h>
#include <zx/surfaces/ZxgSurface.h>

#include "ZxOccTestModels.h"

#include "properties/ZxgCurvePropertiesWriter.h"
#include "properties/ZxgSurfacePropertiesWriter.h"

namespace
{
// The report is plain ASCII here; it goes to standard output as UTF-8 bytes.
void Print(const std::wstring& text)
{
  std::string bytes;
  bytes.reserve(text.size());
  for (wchar_t c : text)
    if (c != L'\r')
      bytes.push_back(char(c));
  std::fputs(bytes.c_str(), stdout);
}

void Report(const char* name, const ZxBrepModel& model)
{
  std::printf("==== %s: %d faces ====\n", name, model.GetFaceCount());
  std::set<int> detailed;
  std::wostringstream summary, detail;
  ZxosStream summaryStream(summary), detailStream(detail);
  for (int k = 0; k < model.GetFaceCount(); ++k)
  {
    ZxPtr<ZxFace> face;
    if (model.GetFace(k, face) != 0)
      continue;
    ZxgSurface* surface = const_cast<ZxgSurface*>(face->GetSurface());
    summary << L"-- face " << k << L"\r" << std::endl;
    WriteSurfaceInformation(surface, 2, &summaryStream, 1.0);
    if (surface != nullptr && detailed.insert(surface->GetType()).second)
    {
      detail << L"-- face " << k << L" in full\r" << std::endl;
      WriteSurfaceInformation(surface, 4, &detailStream, 1.0);
    }
  }
  Print(summary.str());
  Print(detail.str());

  // Each edge once, through the faces' loops.
  std::set<int> seen;
  std::set<int> detailedCurves;
  std::wostringstream curves, curveDetail;
  ZxosStream curveStream(curves), curveDetailStream(curveDetail);
  for (int k = 0; k < model.GetFaceCount(); ++k)
  {
    ZxPtr<ZxFace> face;
    ZxSArray<ZxPtr<ZxLoop>> loops;
    if (model.GetFace(k, face) != 0 || face->GetLoops(loops) != 0)
      continue;
    for (const ZxPtr<ZxLoop>& loop : loops)
    {
      ZxSArray<ZxPtr<ZxCoEdge>> coedges;
      if (loop->GetCoEdges(coedges) != 0)
        continue;
      for (const ZxPtr<ZxCoEdge>& coedge : coedges)
      {
        const ZxEdge* edge = coedge->GetEdge();
        ZxPtr<ZxgCurve> curve;
        if (edge == nullptr || !seen.insert(edge->GetIndex()).second || edge->GetCurve(curve) != 0)
          continue;
        curves << L"-- edge " << edge->GetIndex() << L"\r" << std::endl;
        WriteCurveInformation(curve.Get(), nullptr, 2, &curveStream, 1.0);
        if (detailedCurves.insert(curve->GetType()).second)
        {
          curveDetail << L"-- edge " << edge->GetIndex() << L" in full\r" << std::endl;
          WriteCurveInformation(curve.Get(), nullptr, 4, &curveDetailStream, 1.0);
        }
      }
    }
  }
  std::printf("%zu edges\n", seen.size());
  Print(curves.str());
  Print(curveDetail.str());
}
} // namespace

int main()
{
  const ZxPtr<ZxBrepModel> rounded = OccFilletedBoxItem(ZxgVector3d(4, 3, 2), 0.5);
  const ZxPtr<ZxBrepModel> box = OccBoxItem(ZxgVector3d(0, 0, 0), ZxgVector3d(4, 3, 2));
  ZxgAxis2Placement axis;
  axis.InitDefaultFrame();
  axis.location = ZxgVector3d(2, 1.5, 1);
  const ZxPtr<ZxBrepModel> cylinder = OccCylinderItem(axis, 1.0, 3.0);
  if (rounded.IsNull() || box.IsNull() || cylinder.IsNull())
  {
    std::printf("the modelling kernel could not build the parts\n");
    return 1;
  }
  const ZxPtr<ZxBrepModel> fused = OccBooleanItem(*box, *cylinder, ZxOccBooleanOperation::Fuse);
  if (fused.IsNull())
  {
    std::printf("the modelling kernel could not fuse the parts\n");
    return 1;
  }
  Report("box 4 x 3 x 2 with edges rounded by 0.5", *rounded);
  Report("box 4 x 3 x 2 fused with a cylinder of radius 1", *fused);
  return 0;
}
