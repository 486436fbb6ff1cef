// Times the curve and surface writers of the properties report: every face surface and every edge
// curve of parts of about 30, 300 and 3000 faces (rows of filleted boxes) written in full detail
// (flags 4) to a wide string stream, beside OpenCASCADE's DumpJson of the same Geom_ objects to a
// narrow string stream. The conversion of the geometry is done once, outside the timing. At the
// end one line per size gives both times and their ratio.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sstream>
#include <vector>

#include <benchmark/benchmark.h>

#include <BRep_Tool.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>

#include <zx/containers/ZxPtr.h>
#include <zx/curves/ZxgCurve.h>
#include <zx/surfaces/ZxgSurface.h>

#include "../kernel/src/occ/ZxOccConvert.h"
#include "ZxBenchRoundedBoxes.h"
#include "properties/ZxgCurvePropertiesWriter.h"
#include "properties/ZxgSurfacePropertiesWriter.h"

namespace
{
struct Part
{
  std::vector<Handle(Geom_Surface)> occSurfaces;
  std::vector<Handle(Geom_Curve)> occCurves;
  std::vector<ZxPtr<ZxgSurface>> surfaces;
  std::vector<ZxPtr<ZxgCurve>> curves;
  int faces = 0;
};

// boxes filleted boxes of 26 faces each, side by side.
Part MakePart(int boxes)
{
  const TopoDS_Shape compound = ZxBenchRoundedBoxRow(boxes);
  Part part;
  TopTools_IndexedMapOfShape faces, edges;
  TopExp::MapShapes(compound, TopAbs_FACE, faces);
  TopExp::MapShapes(compound, TopAbs_EDGE, edges);
  part.faces = faces.Extent();
  for (int i = 1; i <= faces.Extent(); ++i)
  {
    Handle(Geom_Surface) s = BRep_Tool::Surface(TopoDS::Face(faces(i)));
    part.occSurfaces.push_back(s);
    part.surfaces.emplace_back(zx::occ::FromGeomSurface(s));
  }
  for (int i = 1; i <= edges.Extent(); ++i)
  {
    double first = 0.0, last = 0.0;
    Handle(Geom_Curve) c = BRep_Tool::Curve(TopoDS::Edge(edges(i)), first, last);
    if (c.IsNull())
      continue;
    part.occCurves.push_back(c);
    part.curves.emplace_back(zx::occ::FromGeomCurve(c, first, last));
  }
  return part;
}

const Part& PartOf(int boxes)
{
  return ZxBenchPartOf(boxes, &MakePart);
}

std::size_t WriteOurs(const Part& part)
{
  std::wostringstream text;
  ZxosStream stream(text);
  for (const ZxPtr<ZxgSurface>& s : part.surfaces)
    WriteSurfaceInformation(s.Get(), 4, &stream, 1.0);
  for (const ZxPtr<ZxgCurve>& c : part.curves)
    WriteCurveInformation(c.Get(), nullptr, 4, &stream, 1.0);
  return text.str().size();
}

std::size_t DumpOcc(const Part& part)
{
  std::ostringstream text;
  for (const Handle(Geom_Surface)& s : part.occSurfaces)
    s->DumpJson(text);
  for (const Handle(Geom_Curve)& c : part.occCurves)
    c->DumpJson(text);
  return text.str().size();
}

void BM_Writers(benchmark::State& state)
{
  const Part& part = PartOf(int(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(WriteOurs(part));
  state.counters["faces"] = part.faces;
}

void BM_DumpJson(benchmark::State& state)
{
  const Part& part = PartOf(int(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(DumpOcc(part));
  state.counters["faces"] = part.faces;
}

BENCHMARK(BM_Writers)->Arg(1)->Arg(12)->Arg(115)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DumpJson)->Arg(1)->Arg(12)->Arg(115)->Unit(benchmark::kMillisecond);

template <class F>
double MedianSeconds(F&& f)
{
  std::vector<double> times;
  for (int i = 0; i < 5; ++i)
  {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(f());
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[2];
}
} // namespace

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  std::printf("\n%8s %12s %14s %8s\n", "faces", "ours (ms)", "DumpJson (ms)", "ratio");
  for (int boxes : {1, 12, 115})
  {
    const Part& part = PartOf(boxes);
    const double ours = MedianSeconds([&] { return WriteOurs(part); });
    const double occ = MedianSeconds([&] { return DumpOcc(part); });
    std::printf("%8d %12.3f %14.3f %8.2f\n", part.faces, 1e3 * ours, 1e3 * occ, ours / occ);
  }
  benchmark::Shutdown();
  return 0;
}
