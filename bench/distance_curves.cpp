// Exact point/curve and curve/curve distances beside OpenCASCADE on the same curves: 1000 points
// against cubic B-splines of 8, 64 and 512 poles and against a circle (ZxDistance::Calculate
// beside GeomAPI_ProjectPointOnCurve), and pairs of those B-splines (beside
// GeomAPI_ExtremaCurveCurve and BRepExtrema_DistShapeShape on two edges). Prints the ratios.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <GeomAPI_ExtremaCurveCurve.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Circle.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopoDS_Edge.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>

#include <zx/curves/ZxgBSplineCurve.h>
#include <zx/curves/ZxgConics.h>
#include <zx/model/ZxCurveItem.h>
#include <zx/model/ZxPoint.h>

#include "ZxBenchRatioTable.h"
#include "distance/ZxDistance.h"

namespace
{
// The benchmarks' argument is an index into this array, and kCircle is the first index past its
// end. Adding a pole count means moving kCircle and widening the registered ranges as well.
constexpr int kPoleCounts[] = {8, 64, 512};
constexpr int kCircle = 3;

// The same curve for both libraries; first and last bound the parameter range handed to
// OpenCASCADE. The defaults 0 and 1 fit the splines' knots, and the circle replaces them.
struct Curve
{
  ZxPtr<ZxCurve> item;
  Handle(Geom_Curve) reference;
  double first = 0.0;
  double last = 1.0;
};

// A cubic B-spline of n poles winding along x over [0, 10]; phase shifts the second curve of a pair.
Curve MakeSpline(int n, double phase, double offset)
{
  Curve c;
  ZxTStructArray<ZxgVector3d> points;
  TColgp_Array1OfPnt poles(1, n);
  for (int i = 0; i < n; ++i)
  {
    // s runs from 0 to 1 inclusive, so x covers 0 to 10 for any n: more poles refine the same
    // winding shape and do not lengthen it.
    const double s = double(i) / (n - 1);
    const ZxgVector3d p(10.0 * s, std::sin(6.0 * s + phase) + offset, std::cos(4.0 * s + phase));
    points.Add(p);
    poles.SetValue(i + 1, gp_Pnt(p.x, p.y, p.z));
  }
  // A clamped cubic of n poles has n - 3 spans, so n must be at least 4. For n = 8 there are 5
  // spans: 4 + 4 + 4 = 12 flat knots, which is n + 3 + 1, and 6 distinct ones.
  const int spans = n - 3;
  ZxTArray<double> flat;
  TColStd_Array1OfReal knots(1, spans + 1);
  TColStd_Array1OfInteger mults(1, spans + 1);
  for (int k = 0; k < 4; ++k)
    flat.Add(0.0);
  for (int k = 1; k < spans; ++k)
    flat.Add(double(k) / spans);
  for (int k = 0; k < 4; ++k)
    flat.Add(1.0);
  // The same knots once more for OpenCASCADE, computed by the same division so that the values
  // agree exactly; the ends carry multiplicity 4 in place of the repeated entries.
  for (int k = 0; k <= spans; ++k)
  {
    knots.SetValue(k + 1, double(k) / spans);
    mults.SetValue(k + 1, (k == 0 || k == spans) ? 4 : 1);
  }
  ZxgBSplineCurve* spline = nullptr;
  ZxgBSplineCurve::CreateFromFlatKnots(3, points, nullptr, flat, spline);
  c.item = new ZxCurve(spline, nullptr);
  c.reference = new Geom_BSplineCurve(poles, knots, mults, 3);
  return c;
}

Curve MakeCircle()
{
  Curve c;
  ZxgAxis2Placement frame;
  // Only the centre is set; the other axes stay at the frame's defaults, while the reference below
  // spells out z as normal and x as start direction.
  frame.location = ZxgVector3d(5, 0, 0);
  ZxgCircle* circle = nullptr;
  ZxgCircle::Create(frame, 3.0, circle);
  c.item = new ZxCurve(circle, nullptr);
  c.reference = new Geom_Circle(gp_Circ(gp_Ax2(gp_Pnt(5, 0, 0), gp_Dir(0, 0, 1), gp_Dir(1, 0, 0)), 3.0));
  c.first = 0.0;
  c.last = 2.0 * 3.14159265358979323846;
  return c;
}

Curve MakeCase(int kind)
{
  // The circle has to be sorted out before the array is read, since its kind lies past the last
  // pole count. Label keeps to the same order.
  return kind == kCircle ? MakeCircle() : MakeSpline(kPoleCounts[kind], 0.0, 0.0);
}

std::string Label(int kind)
{
  return kind == kCircle ? "circle" : "B-spline " + std::to_string(kPoleCounts[kind]) + " poles";
}

std::vector<ZxgVector3d> Points()
{
  // The fixed seed gives both point benchmarks the same 1000 points, without which their sums and
  // times could not be compared. The order in which the three coordinates are drawn is up to the
  // compiler, so the points may differ between builds but not within one.
  std::mt19937 random(1000);
  std::uniform_real_distribution<double> x(-1.0, 11.0), yz(-3.0, 3.0);
  std::vector<ZxgVector3d> points;
  for (int i = 0; i < 1000; ++i)
    points.emplace_back(x(random), yz(random), yz(random));
  return points;
}

void BM_PointCurve(benchmark::State& state)
{
  const Curve curve = MakeCase(int(state.range(0)));
  std::vector<ZxPtr<ZxPoint>> items;
  // The point items are made before the timing, so only the distance calls are measured.
  for (const ZxgVector3d& p : Points())
    items.emplace_back(ZxPoint::Create(p.x, p.y, p.z));
  const ZxDistanceParameters parameters(1e-6);
  ZxSArray<ZxDistanceResult> results;
  double sum = 0.0;
  for (auto _ : state)
  {
    // Reset in each pass, so the counter holds the sum for one round of 1000 points and can be
    // held against the sum of BM_OccPointCurve.
    sum = 0.0;
    for (const ZxPtr<ZxPoint>& point : items)
    {
      ZxDistance::Calculate(*point, *curve.item, parameters, results);
      // A point without a result adds nothing, which would show as a sum below the reference's.
      sum += results.GetCount() > 0 ? results[0].Result() : 0.0;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.counters["sum"] = sum;
  state.SetLabel("points/" + Label(int(state.range(0))));
}

void BM_OccPointCurve(benchmark::State& state)
{
  const Curve curve = MakeCase(int(state.range(0)));
  const std::vector<ZxgVector3d> points = Points();
  double sum = 0.0;
  for (auto _ : state)
  {
    sum = 0.0;
    for (const ZxgVector3d& p : points)
    {
      // The projection answers orthogonal feet only: the nearer end counts too.
      const gp_Pnt q(p.x, p.y, p.z);
      GeomAPI_ProjectPointOnCurve projection(q, curve.reference, curve.first, curve.last);
      // On the circle both ends are the same point, which costs a second evaluation but changes
      // nothing in the minimum.
      double best = std::min(q.Distance(curve.reference->Value(curve.first)), q.Distance(curve.reference->Value(curve.last)));
      // LowerDistance raises an exception when the projection found no foot, so the count is asked
      // first; the distance to the ends then stands alone.
      if (projection.NbPoints() > 0)
        best = std::min(best, projection.LowerDistance());
      sum += best;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.counters["sum"] = sum;
  state.SetLabel("points/" + Label(int(state.range(0))));
}

void BM_CurveCurve(benchmark::State& state)
{
  const int n = kPoleCounts[state.range(0)];
  // The poles of a have y between -1 and 1, those of b between 1.5 and 3.5. A spline of this kind
  // stays within the hull of its poles, so the curves are at least 0.5 apart and the search cannot
  // stop early at an intersection.
  const Curve a = MakeSpline(n, 0.0, 0.0), b = MakeSpline(n, 1.3, 2.5);
  const ZxDistanceParameters parameters(1e-6);
  ZxSArray<ZxDistanceResult> results;
  double d = 0.0;
  for (auto _ : state)
  {
    ZxDistance::Calculate(*a.item, *b.item, parameters, results);
    d = results.GetCount() > 0 ? results[0].Result() : -1.0;
    benchmark::DoNotOptimize(d);
  }
  state.counters["distance"] = d;
  state.SetLabel("pair/" + Label(int(state.range(0))));
}

void BM_OccExtrema(benchmark::State& state)
{
  const int n = kPoleCounts[state.range(0)];
  const Curve a = MakeSpline(n, 0.0, 0.0), b = MakeSpline(n, 1.3, 2.5);
  double d = 0.0;
  for (auto _ : state)
  {
    GeomAPI_ExtremaCurveCurve extrema(a.reference, b.reference, 0.0, 1.0, 0.0, 1.0);
    // The number of extrema is checked first because LowerDistance raises an exception when there
    // are none; -1 marks that case, as in BM_CurveCurve.
    d = extrema.NbExtrema() > 0 ? extrema.LowerDistance() : -1.0;
    benchmark::DoNotOptimize(d);
  }
  state.counters["distance"] = d;
  state.SetLabel("pair/" + Label(int(state.range(0))));
}

void BM_OccEdges(benchmark::State& state)
{
  const int n = kPoleCounts[state.range(0)];
  const Curve a = MakeSpline(n, 0.0, 0.0), b = MakeSpline(n, 1.3, 2.5);
  // The edges are built once outside the loop, so the time is that of the distance search alone,
  // which the constructor of BRepExtrema_DistShapeShape runs.
  const TopoDS_Edge ea = BRepBuilderAPI_MakeEdge(a.reference, 0.0, 1.0);
  const TopoDS_Edge eb = BRepBuilderAPI_MakeEdge(b.reference, 0.0, 1.0);
  double d = 0.0;
  for (auto _ : state)
  {
    BRepExtrema_DistShapeShape distance(ea, eb);
    d = distance.IsDone() ? distance.Value() : -1.0;
    benchmark::DoNotOptimize(d);
  }
  state.counters["distance"] = d;
  state.SetLabel("pair/" + Label(int(state.range(0))));
}

// The point benchmarks go up to index 3, the circle. The pairs stop at 2 because they read
// kPoleCounts directly and index 3 would be out of its bounds.
BENCHMARK(BM_PointCurve)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OccPointCurve)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CurveCurve)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OccExtrema)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OccEdges)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
  // BM_CurveCurve appears in two tables, against the bare curves and against edges, from a single
  // set of runs.
  return ZxBenchMainWithRatios(argc, argv,
                               {{"BM_PointCurve", "BM_OccPointCurve", "ProjectPointOnCurve"},
                                {"BM_CurveCurve", "BM_OccExtrema", "ExtremaCurveCurve"},
                                {"BM_CurveCurve", "BM_OccEdges", "DistShapeShape (edges)"}});
}
