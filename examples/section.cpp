// A host cuts exact models by planes: a box at mid-height, a cylinder by three planes, a plate
// with two holes, and a turned copy of the box placed far away by its coordinate system. For each
// section it prints every curve, closed or open, with its length beside the closed form, and it
// draws all sections, each in its own plane, into section.svg.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <zx/brep/ZxFaceMap.h>
#include <zx/curves/ZxgCompositeCurve.h>
#include <zx/model/ZxCoordinateSystem.h>
#include <zx/model/ZxCurveItem.h>
#include <zx/model/ZxTransformation3d.h>

#include "ZxOccTestModels.h"

#include "ZxSectionSvg.h"
#include "section/ZxSection.h"

namespace
{
using zxexample::Drawing;
using zxexample::WriteSvg;

constexpr double kPi = 3.14159265358979323846;

bool IsClosed(const ZxCurve& curve)
{
  const ZxgCurve* g = curve.GetGeometry();
  if (g->IsKindOf(ZxTypeId_CompositeCurve))
    return static_cast<const ZxgCompositeCurve*>(g)->GetClosedFlag();
  const double tolerance = 1e-7;
  return g->IsClosed(&tolerance);
}

// Cuts every face of model by the plane, prints the curves beside the expected total length and
// adds the section, seen along the normal, to the drawings. Answers 0 when the lengths agree.
int Run(const char* title, const ZxBrepModel& model, const ZxgVector3d& origin, const ZxgVector3d& normal,
        double expectedLength, int expectedCurves, std::vector<Drawing>& drawings)
{
  ZxPtr<ZxFaceMap> map(new ZxFaceMap(&model, nullptr, 1e-6, nullptr));
  ZxSection section;
  section.SetPlane(origin, normal);
  ZxTArray<int> faces;
  for (int k = 0; k < model.GetFaceCount(); ++k)
    faces.Add(k);
  section.SetFacesToCut(faces);
  ZxSArray<ZxPtr<ZxCurve>> curves;
  const int status = section.Compute(map, curves);
  std::printf("%s\n", title);
  if (status != 0)
  {
    std::printf("  the section failed with status %d\n", status);
    return 1;
  }

  // Two directions in the plane, for the drawing.
  const double nl = normal.Length();
  const ZxgVector3d n(normal.x / nl, normal.y / nl, normal.z / nl);
  ZxgVector3d u = std::fabs(n.z) < 0.9 ? n.Cross(ZxgVector3d(0, 0, 1)) : n.Cross(ZxgVector3d(1, 0, 0));
  u = u * (1.0 / u.Length());
  const ZxgVector3d v = n.Cross(u);

  Drawing drawing;
  drawing.title = title;
  double total = 0.0;
  for (const ZxPtr<ZxCurve>& curve : curves)
  {
    const ZxgCurve* g = curve->GetGeometry();
    const double length = g->ComputeLength();
    total += length;
    std::printf("  a %s curve of length %.9f\n", IsClosed(*curve) ? "closed" : "open", length);
    // Points of the curve in the world: through the coordinate system when the curve has one.
    const ZxCoordinateSystem* system = curve->GetCoordinateSystem();
    const ZxTransformation3d* placement = system != nullptr ? system->GetTransformation() : nullptr;
    std::vector<double> polyline;
    const ZxgInterval interval = g->GetInterval();
    constexpr int samples = 200;
    for (int i = 0; i <= samples; ++i)
    {
      double p[3];
      g->EvaluatePoint(interval.start + (interval.end - interval.start) * i / samples, 0.0, nullptr, p);
      if (placement != nullptr)
        placement->TransformPoint(p, 1);
      const ZxgVector3d w(p[0] - origin.x, p[1] - origin.y, p[2] - origin.z);
      polyline.push_back(w.Dot(u));
      polyline.push_back(w.Dot(v));
    }
    drawing.polylines.push_back(polyline);
  }
  drawings.push_back(drawing);
  const bool agrees = int(curves.GetCount()) == expectedCurves &&
                      std::fabs(total - expectedLength) <= 1e-9 * expectedLength;
  std::printf("  %u curves, total length %.9f, closed form %.9f: %s\n", curves.GetCount(), total, expectedLength,
              agrees ? "agrees" : "DIFFERS");
  return agrees ? 0 : 1;
}
} // namespace

int main()
{
  std::vector<Drawing> drawings;
  int failures = 0;

  const double a = 3.0, b = 2.0, c = 1.5;
  ZxPtr<ZxBrepModel> box = OccBoxItem({0, 0, 0}, {a, b, c});
  failures += Run("box 3 x 2 x 1.5 at mid-height: 2 (a + b)", *box, {0, 0, 0.75}, {0, 0, 1}, 2.0 * (a + b), 1,
                  drawings);

  const double r = 1.0, h = 4.0, t = 0.6;
  ZxPtr<ZxBrepModel> cylinder = OccCylinderItem(ZxgAxis2Placement(), r, h);
  failures += Run("cylinder r 1, h 4, across: 2 pi r", *cylinder, {0, 0, 1}, {0, 0, 1}, 2.0 * kPi * r, 1, drawings);
  // The ellipse of semi-axes r and r / cos t; its perimeter by the trapezoid rule over one turn.
  const double major = r / std::cos(t);
  double perimeter = 0.0;
  for (int i = 0; i < 4096; ++i)
  {
    const double s = 2.0 * kPi * i / 4096.0;
    perimeter += std::sqrt(major * major * std::sin(s) * std::sin(s) + r * r * std::cos(s) * std::cos(s));
  }
  perimeter *= 2.0 * kPi / 4096.0;
  failures += Run("cylinder, oblique at 0.6 rad: an ellipse", *cylinder, {0, 0, 2}, {std::sin(t), 0, std::cos(t)},
                  perimeter, 1, drawings);
  failures += Run("cylinder through its axis: 2 (2r + h)", *cylinder, {0, 0, 0}, {1, 0, 0}, 2.0 * (2.0 * r + h), 1,
                  drawings);

  ZxPtr<ZxBrepModel> plate = OccBoxItem({0, 0, 0}, {6, 4, 1});
  ZxgAxis2Placement axis;
  axis.location = {2, 2, -1};
  ZxPtr<ZxBrepModel> holed = OccBooleanItem(*plate, *OccCylinderItem(axis, 0.75, 3), ZxOccBooleanOperation::Cut);
  axis.location = {4.5, 2, -1};
  ZxPtr<ZxBrepModel> twoHoles = OccBooleanItem(*holed, *OccCylinderItem(axis, 0.5, 3), ZxOccBooleanOperation::Cut);
  failures += Run("plate 6 x 4 with two holes (r 0.75, 0.5): three loops", *twoHoles, {0, 0, 0.5}, {0, 0, 1},
                  20.0 + 2.0 * kPi * 1.25, 3, drawings);

  // The box again, placed far away and turned by its coordinate system; the plane is the world's
  // plane through the placed box's mid-height.
  ZxPtr<ZxBrepModel> placed = OccBoxItem({0, 0, 0}, {a, b, c});
  ZxPtr<ZxCartesianTransformation3d> turn(
      ZxCartesianTransformation3d::CreateRotation({0, 0, 1}, 0.5, {1.0e4, -3.0e3, 200.0}));
  placed->SetCoordinateSystem(ZxPtr<ZxCoordinateSystem>(new ZxCoordinateSystem(turn.Get())).Get());
  failures += Run("the box turned and placed at (1e4, -3e3, 200): 2 (a + b)", *placed, {0, 0, 200.75}, {0, 0, 1},
                  2.0 * (a + b), 1, drawings);

  WriteSvg(drawings, "section.svg");
  std::printf("drew the sections into section.svg\n");
  return failures == 0 ? 0 : 1;
}
