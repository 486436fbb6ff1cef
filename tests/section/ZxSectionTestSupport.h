#pragma once
// Helpers of the section tests: straight pieces, a section object that opens its protected
// members to the tests, and the section of a whole model.
#include <cmath>
#include <vector>

#include <zx/brep/ZxBrepModel.h>
#include <zx/brep/ZxFaceMap.h>
#include <zx/curves/ZxgCompositeCurve.h>
#include <zx/curves/ZxgLine.h>
#include <zx/model/ZxCurveItem.h>

#include "section/ZxSection.h"

// The segment from a to b (parameter: the distance from a).
inline ZxPtr<ZxgCurve> Segment(const ZxgVector3d& a, const ZxgVector3d& b)
{
  ZxPtr<ZxgCurve> line;
  const ZxgVector3d d = b - a;
  const double length = d.Length();
  ZxgLine::Create(a, ZxgVector3d(d.x / length, d.y / length, d.z / length), line);
  line->SetInterval(ZxgInterval(0.0, length));
  return line;
}

class ZxTestSection : public ZxSection
{
public:
  using ZxSection::BuildZxCurves;
  using ZxSection::BuildZxCurves2;
  using ZxSection::Cut;
  using ZxSection::GetSegmentCurves;
};

// True when the curve item's geometry is closed: a composite by its flag, another curve by its
// ends.
inline bool IsClosedCurve(const ZxCurve& curve, double tolerance)
{
  const ZxgCurve* g = curve.GetGeometry();
  if (g->IsKindOf(ZxTypeId_CompositeCurve))
    return static_cast<const ZxgCompositeCurve*>(g)->GetClosedFlag();
  return g->IsClosed(&tolerance);
}

inline int CountClosed(const ZxSArray<ZxPtr<ZxCurve>>& curves, double tolerance)
{
  int closed = 0;
  for (const ZxPtr<ZxCurve>& c : curves)
    closed += IsClosedCurve(*c, tolerance) ? 1 : 0;
  return closed;
}

inline double TotalLength(const ZxSArray<ZxPtr<ZxCurve>>& curves)
{
  double total = 0.0;
  for (const ZxPtr<ZxCurve>& c : curves)
    total += c->GetGeometry()->ComputeLength();
  return total;
}

// The faces 0 .. n - 1.
inline ZxTArray<int> AllFaces(int n)
{
  ZxTArray<int> faces;
  for (int k = 0; k < n; ++k)
    faces.Add(k);
  return faces;
}

// The section of every face of the model by the plane; the face map is placed by mapPlacement
// (null: the model's own frame).
inline ZxSArray<ZxPtr<ZxCurve>> SectionOf(const ZxBrepModel& model, const ZxgVector3d& origin,
                                           const ZxgVector3d& normal, int* status = nullptr,
                                           const ZxTransformation3d* mapPlacement = nullptr)
{
  ZxPtr<ZxFaceMap> map(new ZxFaceMap(&model, mapPlacement, 1e-6, nullptr));
  ZxSection section;
  section.SetPlane(origin, normal);
  ZxTArray<int> faces = AllFaces(model.GetFaceCount());
  section.SetFacesToCut(faces);
  ZxSArray<ZxPtr<ZxCurve>> curves;
  const int answer = section.Compute(map, curves);
  if (status != nullptr)
    *status = answer;
  return curves;
}

// Points of the curve item's geometry at n + 1 even parameters.
inline std::vector<ZxgVector3d> SamplePoints(const ZxCurve& curve, int n)
{
  std::vector<ZxgVector3d> points;
  const ZxgCurve* g = curve.GetGeometry();
  const ZxgInterval interval = g->GetInterval();
  for (int i = 0; i <= n; ++i)
  {
    double p[3];
    g->EvaluatePoint(interval.start + (interval.end - interval.start) * double(i) / double(n), 0.0, nullptr, p);
    points.emplace_back(p[0], p[1], p[2]);
  }
  return points;
}
