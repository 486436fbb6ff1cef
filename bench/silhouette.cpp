// Times ComputeFaceSilhouette on spheres and tori of about 1e3, 1e4 and 1e5 triangles beside
// OpenCASCADE's polyhedral hidden-line outline (HLRBRep_PolyAlgo, then
// HLRBRep_PolyHLRToShape::OutLineVCompound) on the same primitive meshed by
// BRepMesh_IncrementalMesh: ours runs on that very triangulation (its points merged), in one
// orthogonal view. At the end, one line per case gives the two times and their ratio.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "ZxOccHiddenLines.h"
#include "ZxOccTestModels.h"
#include "ZxTestMeshes.h"

#include "hlr/ZxHLR.h"

namespace
{
// The values travel as the first benchmark argument and index kShapeNames, so the order of both
// lists must match.
enum Shape
{
  kSphere,
  kTorus,
};
const char* const kShapeNames[] = {"sphere", "torus"};

// One primitive with its triangulation in the forms the two sides need: reference for the
// OpenCASCADE outline, stored for ours.
struct Case
{
  Case(Shape shape, int triangles)
  {
    ZxgAxis2Placement axis;
    model = shape == kSphere ? OccSphereItem({0, 0, 0}, 1.0) : OccTorusItem(axis, 3.0, 1.0);
    // The chord height that gives about the asked number of triangles (their count goes as one
    // over the chord height).
    double chord = shape == kSphere ? 0.01 : 0.03;
    // Each round scales the chord height by the miss: 20000 triangles where 10000 were asked give
    // a ratio of 2, and twice the chord should halve the count. After six rounds without a hit the
    // last mesh stands.
    for (int round = 0; round < 6; ++round)
    {
      reference = std::make_unique<ZxOccPolyReference>(std::vector<const ZxBrepModel*>{model.Get()},
                                                       std::vector<const ZxMatrix*>{nullptr}, chord);
      mesh = reference->Mesh();
      const double ratio = double(mesh.triangles.size()) / triangles;
      if (ratio > 0.8 && ratio < 1.25)
        break;
      chord *= ratio;
    }
    // Made after the loop, from the mesh of the same round as the reference kept.
    stored = ZxTestMakeStoredTessData(mesh);
  }
  ZxPtr<ZxBrepModel> model;
  std::unique_ptr<ZxOccPolyReference> reference;
  ZxTestMesh mesh;
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> stored;
};

// Scaled to unit length: the squares add up to 0.9961, so the raw vector is slightly short.
const ZxgVector3d kDirection = ZxgVector3d(0.3, -0.5, 0.81) * (1.0 / ZxgVector3d(0.3, -0.5, 0.81).Length());

// The library may call a benchmark function several times while it settles the iteration count;
// keeping the cases means each is meshed only once, and both benchmarks get the same one.
Case& GetCase(Shape shape, int triangles)
{
  static std::map<std::pair<int, int>, std::unique_ptr<Case>> cases;
  auto& c = cases[{shape, triangles}];
  if (!c)
    c = std::make_unique<Case>(shape, triangles);
  return *c;
}

// Mean seconds per iteration, keyed "ours " or "reference " plus the case name. A repeated call
// overwrites its entry, so the last run counts.
std::map<std::string, double>& Times()
{
  static std::map<std::string, double> times;
  return times;
}

void Ours(benchmark::State& state)
{
  Case& c = GetCase(Shape(state.range(0)), int(state.range(1)));
  ZxHLR hlr;
  hlr.SetOrthogonalView(kDirection);
  std::size_t pairs = 0;
  // Timed by hand as well, because the closing table needs the mean after the library has
  // finished.
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state)
  {
    // Reset so that the counter reports a single pass over the faces, not the sum of all
    // iterations.
    pairs = 0;
    for (std::uint32_t f = 0; f < c.stored->GetSolidFaceCount(); ++f)
    {
      ZxTArray<int> silhouette;
      hlr.ComputeFaceSilhouette(nullptr, c.stored.Get(), c.stored->GetSolidFaceTessData(int(f)), silhouette);
      // The array holds two entries per silhouette side.
      pairs += silhouette.GetCount() / 2;
    }
    benchmark::DoNotOptimize(pairs);
  }
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Named by the triangles actually obtained, not those asked for. Reference builds the same key
  // from the same Case, which lets main pair the two.
  const std::string key = std::string(kShapeNames[state.range(0)]) + " " + std::to_string(c.mesh.triangles.size());
  Times()["ours " + key] = elapsed / double(state.iterations());
  state.counters["triangles"] = double(c.mesh.triangles.size());
  state.counters["silhouette sides"] = double(pairs);
  state.SetLabel(key);
}

void Reference(benchmark::State& state)
{
  Case& c = GetCase(Shape(state.range(0)), int(state.range(1)));
  const ZxOccView view(kDirection);
  std::size_t segments = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state)
  {
    // The whole outline request is timed; only the view is prepared beforehand.
    segments = c.reference->Lines(view, ZxOccOutlineVisible).size();
    benchmark::DoNotOptimize(segments);
  }
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const std::string key = std::string(kShapeNames[state.range(0)]) + " " + std::to_string(c.mesh.triangles.size());
  Times()["reference " + key] = elapsed / double(state.iterations());
  state.counters["outline segments"] = double(segments);
  state.SetLabel(key);
}

void Arguments(benchmark::internal::Benchmark* b)
{
  // Six cases; the order inside Args must stay shape, then triangles, as range(0) and range(1) are
  // read that way.
  for (int shape : {kSphere, kTorus})
    for (int triangles : {1000, 10000, 100000})
      b->Args({shape, triangles});
}
} // namespace

BENCHMARK(Ours)->Apply(Arguments)->Unit(benchmark::kMillisecond);
BENCHMARK(Reference)->Apply(Arguments)->Unit(benchmark::kMillisecond);

// Written out instead of BENCHMARK_MAIN so that the table can follow the runs.
int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\n%-22s %14s %14s %10s\n", "case", "ours (ms)", "reference (ms)", "ratio");
  for (const auto& [key, seconds] : Times())
  {
    // Only the "ours " entries lead a row; substr(5) then drops that prefix.
    if (key.rfind("ours ", 0) != 0)
      continue;
    const std::string name = key.substr(5);
    const auto other = Times().find("reference " + name);
    // A command-line filter may have run just one side, which leaves no ratio to print.
    if (other == Times().end())
      continue;
    // Seconds become milliseconds; 0.002 against 0.008 prints 2.000, 8.000 and 0.250, so below 1
    // means ours took less time.
    std::printf("%-22s %14.3f %14.3f %10.3f\n", name.c_str(), 1e3 * seconds, 1e3 * other->second,
                seconds / other->second);
  }
  return 0;
}
