// A host measures curves against models with ZxDistance::Calculate: an arc over an exact box and
// a line beside an exact cylinder, each on both roads (the model's tessellation given as an array
// of face tessellations, or as a tessellation pointer with the curve's polyline), and a composite
// path (line, arc, line) near a tessellated sphere. Each distance, the segment it comes from and
// its witnesses are printed beside the closed form; the program fails when an answer strays.
#include <cmath>
#include <cstdio>

#include <zx/curves/ZxgCompositeCurve.h>
#include <zx/curves/ZxgConics.h>
#include <zx/curves/ZxgLine.h>
#include <zx/model/ZxCurveItem.h>
#include <zx/model/ZxPoint.h>
#include <zx/tess/ZxGraphicParameters.h>
#include <zx/tess/ZxStoredWTessData.h>

#include "ZxOccTestModels.h"
#include "ZxTestMeshes.h"
#include "distance/ZxDistance.h"

namespace
{
constexpr double kPi = 3.14159265358979323846;

ZxgVector3d WitnessOf(const ZxPtr<ZxRepresentationItem>& witness)
{
  const auto* point = dynamic_cast<const ZxPoint*>(witness.Get());
  return point != nullptr ? ZxgVector3d(point->GetCoordinates()) : ZxgVector3d();
}

int Report(const char* road, int status, const ZxSArray<ZxDistanceResult>& results, double expected, double slack)
{
  if (status != 0 || results.GetCount() == 0)
  {
    std::printf("   %s: no distance (status %d)\n", road, status);
    return 1;
  }
  const ZxgVector3d a = WitnessOf(results[0].Result1()), b = WitnessOf(results[0].Result2());
  const bool agrees = std::fabs(results[0].Result() - expected) <= slack;
  std::printf("   %s: distance %.9g from (%.6g, %.6g, %.6g) on the curve to (%.6g, %.6g, %.6g) on the model; "
              "closed form %.9g: %s\n",
              road, results[0].Result(), a.x, a.y, a.z, b.x, b.y, b.z, expected, agrees ? "agrees" : "DIFFERS");
  return agrees ? 0 : 1;
}

// Both roads of a curve against an exact model.
int BothRoads(const char* title, const ZxCurve& curve, ZxBrepModel& model, double expected)
{
  std::printf("%s\n", title);
  ZxGraphicParameters tessellation;
  tessellation.chordHeight = 0.01;
  if (model.Tessellate(tessellation) != 0)
    return 1;
  ZxDistanceParameters byFaces(1e-6);
  byFaces.SetTessArg2(tessellation.output.Get());
  ZxSArray<ZxDistanceResult> results;
  int failures = Report("faces ranked by their boxes", ZxDistance::Calculate(curve, model, byFaces, results), results,
                        expected, 1e-6);

  const ZxPtr<ZxAnyTessDataPointer> pointer = ZxTestPointer(model.GetTessellation().Get());
  const ZxPtr<ZxStoredWTessData> polyline(
    ZxStoredWTessData::TessellateCurve(*curve.GetGeometry(), &curve.GetInterval(), 0.001, 0.0));
  ZxDistanceParameters graphic(1e-6);
  graphic.SetAnyTessArg2(pointer.Get());
  graphic.SetCurveTessArg1(polyline.Get());
  failures += Report("nearest faces of the tessellation", ZxDistance::Calculate(curve, model, graphic, results),
                     results, expected, 1e-6);
  std::printf("\n");
  return failures;
}
} // namespace

int main()
{
  int failures = 0;
  ZxOccItemOptions options;
  options.chordHeight = 0.01;

  // An arc of radius 1 about (1, 1, 3) in a plane parallel to the top face of the box [0, 2]^3:
  // 1 above it.
  {
    ZxPtr<ZxBrepModel> box = OccBoxItem({0, 0, 0}, {2, 2, 2}, options);
    ZxgAxis2Placement frame;
    frame.location = ZxgVector3d(1, 1, 3);
    ZxgCircle* arc = nullptr;
    ZxgCircle::Create(frame, 1.0, arc);
    arc->SetInterval(ZxgInterval(0.0, 120.0));
    const ZxPtr<ZxCurve> curve(new ZxCurve(arc, nullptr));
    failures += BothRoads("An arc 1 above the top face of a box", *curve, *box, 1.0);
  }
  // A line parallel to the axis of a cylinder of radius 1.5, 4 from the axis: 2.5.
  {
    ZxPtr<ZxBrepModel> cylinder = OccCylinderItem(ZxgAxis2Placement(), 1.5, 5.0, options);
    ZxgLine* line = nullptr;
    ZxgLine::Create(ZxgVector3d(4, 0, 1), ZxgVector3d(0, 0, 3), line);
    line->SetInterval(ZxgInterval(0.0, 1.0));
    const ZxPtr<ZxCurve> curve(new ZxCurve(line, nullptr));
    failures += BothRoads("A line beside a cylinder, parallel to its axis", *curve, *cylinder, 2.5);
  }
  // A path of a line, a quarter arc and a line near a sphere mesh of radius 2: the arc is 3
  // from the centre, so 1 from the sphere (less the mesh's chord error).
  {
    const double r = 2.0;
    const ZxTestMesh mesh = ZxTestUvSphereMesh(ZxgVector3d(0, 0, 0), r, 48, 24);
    ZxPtr<ZxPolyBrepModel> sphere = ZxTestMakePolyBrepItem(mesh);
    ZxPtr<ZxStoredArrayOfSolidFaceTessData> tess = ZxTestMakeStoredTessData(mesh);
    ZxPtr<ZxAnyTessDataPointer> pointer = ZxTestPointer(tess.Get());
    ZxgLine* first = nullptr;
    ZxgLine::Create(ZxgVector3d(3, -4, 0), ZxgVector3d(0, 4, 0), first);
    first->SetInterval(ZxgInterval(0.0, 1.0));
    ZxgCircle* arc = nullptr;
    ZxgCircle::Create(ZxgAxis2Placement(), 3.0, arc);
    arc->SetInterval(ZxgInterval(0.0, 90.0));
    ZxgLine* last = nullptr;
    ZxgLine::Create(ZxgVector3d(0, 3, 0), ZxgVector3d(-4, 0, 0), last);
    last->SetInterval(ZxgInterval(0.0, 1.0));
    ZxTArray<ZxgCurve*> segments;
    ZxTArray<bool> senses;
    for (ZxgCurve* c : {static_cast<ZxgCurve*>(first), static_cast<ZxgCurve*>(arc), static_cast<ZxgCurve*>(last)})
    {
      segments.Add(c);
      senses.Add(true);
    }
    ZxgCompositeCurve* composite = nullptr;
    ZxgCompositeCurve::Create(segments, false, senses, 3, composite);
    const ZxPtr<ZxCurve> path(new ZxCurve(composite, nullptr));
    const ZxPtr<ZxStoredWTessData> polyline(
      ZxStoredWTessData::TessellateCurve(*composite, nullptr, 0.001, 0.0));
    ZxDistanceParameters parameters(1e-6);
    parameters.SetAnyTessArg2(pointer.Get());
    parameters.SetCurveTessArg1(polyline.Get());
    std::printf("A path (line, arc, line) near a sphere mesh of radius 2, measured segment by segment\n");
    ZxSArray<ZxDistanceResult> results;
    const double chord = r * (1.0 - std::cos(kPi / 24));
    // The mesh's vertices lie on the sphere and its triangles inside it: 1, or more by up to the
    // chord error.
    failures += Report("nearest segment", ZxDistance::Calculate(*path, *sphere, parameters, results), results, 1.0,
                       chord + 1e-6);
    if (results.GetCount() > 0)
    {
      const ZxgVector3d w = WitnessOf(results[0].Result1());
      const bool onArc = std::fabs(std::hypot(w.x, w.y) - 3.0) < 1e-6 && w.x >= 0.0 && w.y >= 0.0;
      std::printf("   the nearest point lies on %s\n", onArc ? "the arc, the path's second segment" : "a straight segment");
      failures += onArc ? 0 : 1;
    }
  }
  return failures == 0 ? 0 : 1;
}
