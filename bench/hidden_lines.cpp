// Times the hidden-line map (AddRepItemS + Calculate + GetHLRPolyLines) beside OpenCASCADE's
// polyhedral hidden-line removal (HLRBRep_PolyAlgo, then HLRBRep_PolyHLRToShape with its visible
// sharp, smooth and outline compounds) on the same meshed shapes: a sphere and a torus of about
// 1e3, 1e4 and 1e5 triangles, and grids of 3 x 3, 10 x 10 and 30 x 30 boxes (54 to 5400 faces),
// in one orthogonal view. Our models carry the tessellation the reference's mesher made with the
// same parameters. At the end, one line per case gives the two times and their ratio.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <zx/curves/ZxgPolyLine.h>

#include "ZxOccHiddenLines.h"
#include "ZxOccTestModels.h"

#include "hlr/ZxHLRMap.h"

namespace
{
enum Kind
{
  kSphere,
  kTorus,
  kBoxes,
};
const char* const kKindNames[] = {"sphere", "torus", "boxes"};

const ZxgVector3d kDirection = ZxgVector3d(0.3, -0.5, 0.81) * (1.0 / ZxgVector3d(0.3, -0.5, 0.81).Length());

struct Case
{
  Case(Kind kind, int size)
  {
    if (kind == kBoxes)
    {
      // size x size boxes of 1 x 1 x 1 at a pitch of 1.5, each a little higher than the last.
      ZxOccItemOptions options;
      options.chordHeight = 0.01;
      for (int i = 0; i < size; ++i)
        for (int j = 0; j < size; ++j)
        {
          const double h = 0.1 * ((i * 7 + j * 3) % 5);
          models.push_back(OccBoxItem({1.5 * i, 1.5 * j, h}, {1.5 * i + 1, 1.5 * j + 1, h + 1}, options));
        }
      chord = options.chordHeight;
    }
    else
    {
      // The chord height that gives about the asked number of triangles.
      ZxgAxis2Placement axis;
      ZxPtr<ZxBrepModel> probe = kind == kSphere ? OccSphereItem({0, 0, 0}, 1.0) : OccTorusItem(axis, 3.0, 1.0);
      chord = kind == kSphere ? 0.01 : 0.03;
      for (int round = 0; round < 6; ++round)
      {
        const std::size_t count = ZxOccTriangulationMesh(*probe, chord).triangles.size();
        const double ratio = double(count) / size;
        if (ratio > 0.8 && ratio < 1.25)
          break;
        chord *= ratio;
      }
      ZxOccItemOptions options;
      options.chordHeight = chord;
      models.push_back(kind == kSphere ? OccSphereItem({0, 0, 0}, 1.0, options) : OccTorusItem(axis, 3.0, 1.0, options));
    }
    std::vector<const ZxBrepModel*> raw;
    for (const auto& m : models)
      raw.push_back(m.Get());
    reference = std::make_unique<ZxOccPolyReference>(raw, std::vector<const ZxMatrix*>(raw.size(), nullptr), chord);
    for (const auto& m : models)
    {
      const ZxAnyTessData* t = m->GetTessellation().Get();
      triangles += t != nullptr ? t->GetTriangleCount() : 0;
      faces += std::size_t(m->GetFaceCount());
    }
  }
  std::vector<ZxPtr<ZxBrepModel>> models;
  double chord = 0.01;
  std::unique_ptr<ZxOccPolyReference> reference;
  std::size_t triangles = 0, faces = 0;
};

Case& GetCase(Kind kind, int size)
{
  static std::map<std::pair<int, int>, std::unique_ptr<Case>> cases;
  auto& c = cases[{kind, size}];
  if (!c)
    c = std::make_unique<Case>(kind, size);
  return *c;
}

std::map<std::string, double>& Times()
{
  static std::map<std::string, double> times;
  return times;
}

std::string KeyOf(const benchmark::State& state, const Case& c)
{
  char text[96];
  std::snprintf(text, sizeof text, "%s %ld (%zu faces, %zu tri)", kKindNames[state.range(0)], long(state.range(1)),
                c.faces, c.triangles);
  return text;
}

void Ours(benchmark::State& state)
{
  Case& c = GetCase(Kind(state.range(0)), int(state.range(1)));
  const ZxOccView view(kDirection);
  std::size_t lines = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state)
  {
    ZxHLRMap map;
    map.Initialise(view.matrix, ZxMatrix(), 1.0, 1.0);
    for (const auto& m : c.models)
      map.AddRepItemS(m.Get(), ZxTArray<int>());
    map.Calculate();
    ZxTArray<ZxgPolyLine*> out;
    map.GetHLRPolyLines(out, nullptr);
    lines = out.GetCount();
    for (ZxgPolyLine* line : out)
      ZxPtr<ZxgPolyLine> release(line);
  }
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  Times()["ours " + KeyOf(state, c)] = elapsed / double(state.iterations());
  state.counters["visible polylines"] = double(lines);
  state.SetLabel(KeyOf(state, c));
}

void Reference(benchmark::State& state)
{
  Case& c = GetCase(Kind(state.range(0)), int(state.range(1)));
  const ZxOccView view(kDirection);
  std::size_t segments = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state)
  {
    segments = c.reference->Lines(view, ZxOccSharpVisible | ZxOccSmoothVisible | ZxOccOutlineVisible).size();
    benchmark::DoNotOptimize(segments);
  }
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  Times()["reference " + KeyOf(state, c)] = elapsed / double(state.iterations());
  state.counters["visible segments"] = double(segments);
  state.SetLabel(KeyOf(state, c));
}

void Arguments(benchmark::internal::Benchmark* b)
{
  for (int kind : {kSphere, kTorus})
    for (int triangles : {1000, 10000, 100000})
      b->Args({kind, triangles});
  for (int size : {3, 10, 30})
    b->Args({kBoxes, size});
}
} // namespace

BENCHMARK(Ours)->Apply(Arguments)->Unit(benchmark::kMillisecond);
BENCHMARK(Reference)->Apply(Arguments)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\n%-38s %12s %15s %8s\n", "case", "ours (ms)", "reference (ms)", "ratio");
  for (const auto& [key, seconds] : Times())
  {
    if (key.rfind("ours ", 0) != 0)
      continue;
    const std::string name = key.substr(5);
    const auto other = Times().find("reference " + name);
    if (other == Times().end())
      continue;
    std::printf("%-38s %12.3f %15.3f %8.3f\n", name.c_str(), 1e3 * seconds, 1e3 * other->second,
                seconds / other->second);
  }
  return 0;
}
