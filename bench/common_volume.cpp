// needs: cgal
// Times the common volume of two UV spheres of radius 1 whose centres lie 1 apart, at about 1e4,
// 1e5 and 1e6 triangles each: our solid boolean (load both solids, intersect, write the common
// part) beside CGAL's corefinement (Polygon_mesh_processing::corefine_and_compute_intersection,
// then volume) on the same meshes. Every run also computes both volumes; at the end one line per
// size gives the two times, their ratio, both volumes and their distance to the exact 5 pi / 12.
//
// CGAL's corefinement, inlined with optimisation, trips the compiler's uninitialised-use analysis
// inside the standard pair it returns; the warning is about that library code.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/corefinement.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Surface_mesh.h>

#include <zx/tess/ZxPolyBrepData.h>

#include "ZxBenchSpheres.h"
#include "ZxTestMeshes.h"

#include "solidintersect/ZxAvelSolidIntersect.h"

namespace
{
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Mesh = CGAL::Surface_mesh<Kernel::Point_3>;
namespace PMP = CGAL::Polygon_mesh_processing;

const double kExact = 5.0 * 3.14159265358979323846 / 12.0;
const int kSizes[] = {10000, 100000, 1000000};

struct Pair
{
  explicit Pair(int triangles)
  {
    const int nu = ZxBenchSphereSegments(triangles);
    a = ZxTestUvSphereMesh(ZxgVector3d(0, 0, 0), 1.0, nu, nu / 2);
    b = ZxTestUvSphereMesh(ZxgVector3d(1, 0, 0), 1.0, nu, nu / 2);
    ta = ZxTestMakeStoredTessData(a);
    tb = ZxTestMakeStoredTessData(b);
    ca = ToCgal(a);
    cb = ToCgal(b);
  }
  static Mesh ToCgal(const ZxTestMesh& m)
  {
    Mesh out;
    std::vector<Mesh::Vertex_index> v;
    // The coordinates as our point pools hold them, rounded to float.
    for (const ZxgVector3d& p : m.points)
      v.push_back(out.add_vertex(Kernel::Point_3(double(float(p.x)), double(float(p.y)), double(float(p.z)))));
    for (const auto& t : m.triangles)
      out.add_face(v[t[0]], v[t[1]], v[t[2]]);
    return out;
  }
  ZxTestMesh a, b;
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> ta, tb;
  Mesh ca, cb;
};

Pair& PairFor(int triangles)
{
  static std::map<int, std::unique_ptr<Pair>> pairs;
  std::unique_ptr<Pair>& p = pairs[triangles];
  if (!p)
    p = std::make_unique<Pair>(triangles);
  return *p;
}

std::map<int, double> g_oursVolume, g_cgalVolume, g_oursTime, g_cgalTime;

void BM_SolidIntersect(benchmark::State& state)
{
  Pair& pair = PairFor(int(state.range(0)));
  double volume = 0.0;
  for (auto _ : state)
  {
    ZxAvelSolidIntersect* a = nullptr;
    ZxAvelSolidIntersect* b = nullptr;
    ZxAvelSolidIntersect::Create(pair.ta.Get(), nullptr, nullptr, a);
    ZxAvelSolidIntersect::Create(pair.tb.Get(), nullptr, nullptr, b);
    bool full = false;
    ZxPolyBrepData* data = nullptr;
    if (ZxAvelSolidIntersect::Intersect(a, b, 1e-6, full) == 0)
    {
      a->CreateOrAddToPolyBrepData(data);
      b->CreateOrAddToPolyBrepData(data);
    }
    volume = data != nullptr ? ZxTestPolyBrepVolume(*data) : 0.0;
    delete data;
    delete a;
    delete b;
    benchmark::DoNotOptimize(volume);
  }
  g_oursVolume[int(state.range(0))] = volume;
  state.SetLabel(std::to_string(state.range(0)));
}

void BM_CgalCorefinement(benchmark::State& state)
{
  Pair& pair = PairFor(int(state.range(0)));
  double volume = 0.0;
  for (auto _ : state)
  {
    state.PauseTiming();
    Mesh a = pair.ca, b = pair.cb, out;
    state.ResumeTiming();
    volume = PMP::corefine_and_compute_intersection(a, b, out) ? PMP::volume(out) : -1.0;
    benchmark::DoNotOptimize(volume);
  }
  g_cgalVolume[int(state.range(0))] = volume;
  state.SetLabel(std::to_string(state.range(0)));
}

void Arguments(benchmark::internal::Benchmark* b)
{
  for (int size : kSizes)
    b->Arg(size);
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_SolidIntersect)->Apply(Arguments);
BENCHMARK(BM_CgalCorefinement)->Apply(Arguments);

class RatioReporter : public benchmark::ConsoleReporter
{
public:
  void ReportRuns(const std::vector<Run>& runs) override
  {
    for (const Run& run : runs)
    {
      if (run.run_type != Run::RT_Iteration || run.iterations == 0)
        continue;
      const double seconds = run.real_accumulated_time / double(run.iterations);
      const int size = std::stoi(run.report_label);
      (run.benchmark_name().rfind("BM_SolidIntersect", 0) == 0 ? g_oursTime : g_cgalTime)[size] = seconds;
    }
    ConsoleReporter::ReportRuns(runs);
  }
};
} // namespace

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n%-12s %10s %10s %7s %14s %14s %11s %11s\n", "triangles", "ours s", "CGAL s", "ratio", "our volume",
              "CGAL volume", "ours-exact", "CGAL-exact");
  for (const auto& [size, ours] : g_oursTime)
  {
    const auto other = g_cgalTime.find(size);
    if (other == g_cgalTime.end())
      continue;
    std::printf("%-12d %10.3f %10.3f %7.2f %14.8f %14.8f %11.2e %11.2e\n", size, ours, other->second,
                other->second > 0 ? ours / other->second : 0.0, g_oursVolume[size], g_cgalVolume[size],
                g_oursVolume[size] - kExact, g_cgalVolume[size] - kExact);
  }
  benchmark::Shutdown();
  return 0;
}
