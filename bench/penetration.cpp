// needs: fcl
// Times the penetration request (ZxCollision::Intersect with the penetration parameters and the
// depth measured) on two UV spheres of radius 1 whose centres lie 1 apart (exact depth 1), at
// about 1e3, 1e4 and 1e5 triangles each, beside the common-volume boolean alone on the same meshes
// (what the depth search adds to it) and FCL's mesh collision with contacts on (its depths are
// local to triangle pairs: a time to compare, not an answer). At the end: both ratio tables and
// the depth found per size beside the exact value.
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

#include <benchmark/benchmark.h>

#include <fcl/narrowphase/collision.h>
#include <fcl/narrowphase/collision_object.h>

#include "ZxBenchSpheres.h"
#include "ZxBenchRatioTable.h"
#include "ZxTestFcl.h"
#include "ZxTestMeshes.h"

#include "collision/ZxCollision.h"
#include "collision/ZxCollisionResult.h"
#include "solidintersect/ZxAvelSolidIntersect.h"

namespace
{
const int kSizes[] = {1000, 10000, 100000};

struct Pair
{
  explicit Pair(int triangles)
  {
    const int nu = ZxBenchSphereSegments(triangles);
    a = ZxTestUvSphereMesh(ZxgVector3d(0, 0, 0), 1.0, nu, nu / 2);
    b = ZxTestUvSphereMesh(ZxgVector3d(1, 0, 0), 1.0, nu, nu / 2);
    ia = ZxTestMakePolyBrepItem(a);
    ib = ZxTestMakePolyBrepItem(b);
    ta = ZxTestPointer(ia->GetPolyBrepData());
    tb = ZxTestPointer(ib->GetPolyBrepData());
    fa = ZxTestFclMesh(a);
    fb = ZxTestFclMesh(b);
  }
  ZxTestMesh a, b;
  ZxPtr<ZxPolyBrepModel> ia, ib;
  ZxPtr<ZxAnyTessDataPointer> ta, tb;
  std::shared_ptr<fcl::CollisionGeometryd> fa, fb;
};

Pair& PairFor(int triangles)
{
  static std::map<int, std::unique_ptr<Pair>> pairs;
  std::unique_ptr<Pair>& p = pairs[triangles];
  if (!p)
    p = std::make_unique<Pair>(triangles);
  return *p;
}

std::map<int, double> g_depth;

void Label(benchmark::State& state, int size)
{
  state.SetLabel("spheres " + std::to_string(size));
}

void BM_Penetration(benchmark::State& state)
{
  const int size = int(state.range(0));
  Pair& p = PairFor(size);
  ZxCollisionParameters parameters(1, 1, 2, 1e-3, nullptr, nullptr, p.ta.Get(), p.tb.Get(), false, nullptr, nullptr,
                                   nullptr, false, false);
  bool depth = true;
  parameters.SetPenetrationParameters(true, 0.1, 1.0, nullptr, &depth);
  for (auto _ : state)
  {
    ZxCollisionResult result;
    if (ZxCollision::Intersect(*p.ia, *p.ib, parameters, result) != 0)
    {
      state.SkipWithError("the penetration request failed");
      return;
    }
    g_depth[size] = result.GetClashValue();
    benchmark::DoNotOptimize(result.SolutionType());
  }
  Label(state, size);
}

void BM_CommonVolume(benchmark::State& state)
{
  const int size = int(state.range(0));
  Pair& p = PairFor(size);
  for (auto _ : state)
  {
    ZxPtr<ZxRepresentationItem> volume;
    if (ComputeCommonVolumeItem(p.ta->data.Get(), nullptr, p.tb->data.Get(), nullptr, 1e-4, volume) != 0)
    {
      state.SkipWithError("the common volume failed");
      return;
    }
    benchmark::DoNotOptimize(volume.Get());
  }
  Label(state, size);
}

void BM_FclContacts(benchmark::State& state)
{
  const int size = int(state.range(0));
  Pair& p = PairFor(size);
  const fcl::CollisionObjectd a(p.fa, fcl::Transform3d::Identity());
  const fcl::CollisionObjectd b(p.fb, fcl::Transform3d::Identity());
  fcl::CollisionRequestd request(std::size_t(1) << 20, true);
  for (auto _ : state)
  {
    fcl::CollisionResultd result;
    fcl::collide(&a, &b, request, result);
    benchmark::DoNotOptimize(result.numContacts());
  }
  Label(state, size);
}

void Arguments(benchmark::internal::Benchmark* b)
{
  for (const int size : kSizes)
    b->Arg(size);
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Penetration)->Apply(Arguments);
BENCHMARK(BM_CommonVolume)->Apply(Arguments);
BENCHMARK(BM_FclContacts)->Apply(Arguments);
} // namespace

int main(int argc, char** argv)
{
  return ZxBenchMainWithRatios(argc, argv,
                               {{"BM_Penetration", "BM_CommonVolume", "common volume ms"},
                                {"BM_Penetration", "BM_FclContacts", "FCL contacts ms"}},
                               [] {
                                 std::printf("\n%-20s %12s %12s\n", "case", "depth", "exact");
                                 for (const auto& [size, depth] : g_depth)
                                   std::printf("spheres %-12d %12.6f %12.6f\n", size, depth, 1.0);
                               });
}
