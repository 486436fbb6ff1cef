// Curves against exact models on both roads of the curve/B-rep distance (faces ranked by their
// boxes over a tessellation array, and the graphic search over a tessellation pointer), beside
// BRepExtrema_DistShapeShape of the curve's edge against the model's shape: a circle and a box
// (6 faces), a B-spline and a filleted box (26 faces), a circle and a plate with 100 holes (106
// faces); composite paths of 3, 30 and 300 segments against the filleted box beside the same
// search on their wire. Prints the ratios.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Circle.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>

#include <zx/curves/ZxgBSplineCurve.h>
#include <zx/curves/ZxgCompositeCurve.h>
#include <zx/curves/ZxgConics.h>
#include <zx/curves/ZxgLine.h>
#include <zx/model/ZxCurveItem.h>
#include <zx/tess/ZxGraphicParameters.h>
#include <zx/tess/ZxStoredWTessData.h>

#include "ZxOccTestModels.h"
#include "ZxOccTestShapes.h"
#include "ZxTestMeshes.h"
#include "ZxBenchRatioTable.h"
#include "distance/ZxDistance.h"

namespace
{
constexpr double kPi = 3.14159265358979323846;

// One curve and one model in the forms the three benchmarks need: faces serves the box road,
// pointer and polyline the graphic road, reference and curveShape OpenCASCADE. Make fills it
// completely before any timing starts.
struct Case
{
  std::string label;
  ZxPtr<ZxBrepModel> model;
  ZxPtr<ZxArrayOfTessData> faces;
  ZxPtr<ZxAnyTessDataPointer> pointer;
  ZxPtr<ZxCurve> curve;
  ZxPtr<ZxStoredWTessData> polyline;
  TopoDS_Shape reference;
  TopoDS_Shape curveShape;
};

// A circle of radius r about centre, in the plane z = centre.z, as our item and as an edge.
void Circle(Case& c, const ZxgVector3d& centre, double r)
{
  // Only the origin is set. The item matches the edge below, whose normal is z, because the
  // frame's default axes are relied on for the direction.
  ZxgAxis2Placement frame;
  frame.location = centre;
  ZxgCircle* circle = nullptr;
  ZxgCircle::Create(frame, r, circle);
  c.curve = new ZxCurve(circle, nullptr);
  Handle(Geom_Circle) geometry = new Geom_Circle(gp_Circ(gp_Ax2(gp_Pnt(centre.x, centre.y, centre.z), gp_Dir(0, 0, 1)), r));
  c.curveShape = BRepBuilderAPI_MakeEdge(geometry, 0.0, 2 * kPi).Edge();
}

// Both curves are the same clamped cubic with 8 poles, running in x from -1 to 5 at heights
// between 4 and 5, so above the box, which is 2 high.
void Spline(Case& c)
{
  ZxTStructArray<ZxgVector3d> points;
  TColgp_Array1OfPnt poles(1, 8);
  for (int i = 0; i < 8; ++i)
  {
    const ZxgVector3d p(-1 + 6.0 * i / 7, 1.5 + std::sin(i), 4.5 + 0.5 * std::cos(1.3 * i));
    points.Add(p);
    poles.SetValue(i + 1, gp_Pnt(p.x, p.y, p.z));
  }
  ZxTArray<double> flat;
  // A cubic with 8 poles needs 8 + 3 + 1 = 12 flat knots; the fourfold end knots make the curve
  // start and end at its first and last poles.
  const double knots[] = {0, 0, 0, 0, 0.2, 0.4, 0.6, 0.8, 1, 1, 1, 1};
  for (double k : knots)
    flat.Add(k);
  ZxgBSplineCurve* spline = nullptr;
  ZxgBSplineCurve::CreateFromFlatKnots(3, points, nullptr, flat, spline);
  c.curve = new ZxCurve(spline, nullptr);
  // OpenCASCADE takes the same knots as distinct values with multiplicities: 4 + 1 + 1 + 1 + 1 + 4
  // = 12 again. Its arrays are filled from index 1.
  TColStd_Array1OfReal distinct(1, 6);
  TColStd_Array1OfInteger mults(1, 6);
  for (int i = 0; i < 6; ++i)
  {
    distinct.SetValue(i + 1, 0.2 * i);
    mults.SetValue(i + 1, (i == 0 || i == 5) ? 4 : 1);
  }
  c.curveShape = BRepBuilderAPI_MakeEdge(Handle(Geom_BSplineCurve)(new Geom_BSplineCurve(poles, distinct, mults, 3))).Edge();
}

// A zigzag path of n segments above the filleted box, as a composite and as a wire.
void Path(Case& c, int n)
{
  ZxTArray<ZxgCurve*> segments;
  ZxTArray<bool> senses;
  BRepBuilderAPI_MakeWire wire;
  ZxgVector3d p(-1, 1, 5);
  for (int i = 0; i < n; ++i)
  {
    // For n = 3 the path goes from (-1, 1, 5) to (1, 3, 5), (3, 1, 5.25) and (5, 3, 5.27). The
    // extent in x stays 6 for any n, so more segments means shorter ones.
    const ZxgVector3d q(-1 + 6.0 * (i + 1) / n, (i % 2 == 0) ? 3.0 : 1.0, 5.0 + 0.3 * std::sin(i));
    ZxgLine* line = nullptr;
    // The direction is the full step q - p, not a unit vector, so the interval 0 to 1 set next
    // covers just this segment, from p to q.
    ZxgLine::Create(p, q - p, line);
    line->SetInterval(ZxgInterval(0.0, 1.0));
    segments.Add(line);
    senses.Add(true);
    wire.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(p.x, p.y, p.z), gp_Pnt(q.x, q.y, q.z)).Edge());
    // The next segment starts exactly where this one ended, which keeps the composite connected
    // and lets the wire builder join the edge to what it has.
    p = q;
  }
  ZxgCompositeCurve* composite = nullptr;
  ZxgCompositeCurve::Create(segments, false, senses, 3, composite);
  c.curve = new ZxCurve(composite, nullptr);
  c.curveShape = wire.Wire();
}

// Kinds 0 to 2 are the three single curves, and 3, 4 and 5 are paths of 3, 30 and 300 segments.
// Any other value falls into the default and gives 300 too.
Case Make(int kind)
{
  Case c;
  ZxOccItemOptions options;
  options.chordHeight = 0.01;
  switch (kind)
  {
  case 0:
    c.label = "circle/box (6 faces)";
    c.model = OccBoxItem({0, 0, 0}, {4, 3, 2}, options);
    Circle(c, ZxgVector3d(2, 1.5, 3), 1.0);
    break;
  case 1:
    c.label = "B-spline/filleted box (26)";
    c.model = OccFilletedBoxItem(ZxgVector3d(4, 3, 2), 0.3, options);
    Spline(c);
    break;
  case 2:
    c.label = "circle/holed plate (106)";
    c.model = OccPlateWithHolesItem(10, 10, 1, 10, 10, 0.2, options);
    Circle(c, ZxgVector3d(5, 5, 2), 3.0);
    break;
  default:
  {
    const int n = kind == 3 ? 3 : kind == 4 ? 30 : 300;
    c.label = "path of " + std::to_string(n) + "/filleted box";
    c.model = OccFilletedBoxItem(ZxgVector3d(4, 3, 2), 0.3, options);
    Path(c, n);
    break;
  }
  }
  ZxGraphicParameters tessellation;
  tessellation.chordHeight = 0.01;
  // Tessellate must come first: it fills the output read on the next line, and the model's own
  // tessellation is asked for only afterwards.
  c.model->Tessellate(tessellation);
  c.faces = tessellation.output;
  c.pointer = ZxTestPointer(c.model->GetTessellation().Get());
  c.polyline = ZxStoredWTessData::TessellateCurve(*c.curve->GetGeometry(), nullptr, 0.001, 0.0);
  // The reference shape is taken from the model itself, so both libraries measure against the same
  // geometry.
  c.reference = OccShapeOf(*c.model);
  return c;
}

void BM_BoxRoad(benchmark::State& state)
{
  const Case c = Make(int(state.range(0)));
  ZxDistanceParameters parameters(1e-6);
  // Giving the face tessellations and no tessellation pointer is what sets this benchmark apart
  // from BM_GraphicRoad. The Case holds them and must live through the loop.
  parameters.SetTessArg2(c.faces.Get());
  ZxSArray<ZxDistanceResult> results;
  double d = -1.0;
  for (auto _ : state)
  {
    ZxDistance::Calculate(*c.curve, *c.model, parameters, results);
    // The first result is taken as the distance; -1 marks an empty answer, which no true distance
    // can be mistaken for. The counter lets the roads and the reference be checked against each
    // other.
    d = results.GetCount() > 0 ? results[0].Result() : -1.0;
    benchmark::DoNotOptimize(d);
  }
  state.counters["distance"] = d;
  state.SetLabel(c.label);
}

void BM_GraphicRoad(benchmark::State& state)
{
  const Case c = Make(int(state.range(0)));
  ZxDistanceParameters parameters(1e-6);
  // This road needs both tessellations: the pointer for the model's faces and the polyline for the
  // curve. They are made beforehand, so their cost is not in the time.
  parameters.SetAnyTessArg2(c.pointer.Get());
  parameters.SetCurveTessArg1(c.polyline.Get());
  ZxSArray<ZxDistanceResult> results;
  double d = -1.0;
  for (auto _ : state)
  {
    ZxDistance::Calculate(*c.curve, *c.model, parameters, results);
    d = results.GetCount() > 0 ? results[0].Result() : -1.0;
    benchmark::DoNotOptimize(d);
  }
  state.counters["distance"] = d;
  state.SetLabel(c.label);
}

void BM_Occ(benchmark::State& state)
{
  const Case c = Make(int(state.range(0)));
  double d = -1.0;
  for (auto _ : state)
  {
    // The constructor runs the whole search, so it has to stand inside the loop.
    BRepExtrema_DistShapeShape extrema(c.curveShape, c.reference);
    d = extrema.IsDone() ? extrema.Value() : -1.0;
    benchmark::DoNotOptimize(d);
  }
  state.counters["distance"] = d;
  state.SetLabel(c.label);
}

BENCHMARK(BM_BoxRoad)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
// Only the three single curves run on this road. The table walks the labels of our runs, so the
// reference's path cases simply do not appear in the graphic table.
BENCHMARK(BM_GraphicRoad)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Occ)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
  // BM_Occ serves as the reference of both tables but runs only once per case, because the
  // reporter keeps times by name and label.
  return ZxBenchMainWithRatios(argc, argv,
                               {{"BM_BoxRoad", "BM_Occ", "DistShapeShape (box road)"},
                                {"BM_GraphicRoad", "BM_Occ", "DistShapeShape (graphic)"}});
}
