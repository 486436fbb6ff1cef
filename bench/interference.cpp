// needs: fcl
// Times the tessellation pass of an interference request (ZxCollision::Intersect) on pairs of
// UV spheres of about 1e3 to 1e6 triangles each, overlapping, touching at their poles, apart
// (with overlapping boxes) and one inside the other, beside the Flexible Collision Library's
// mesh/mesh collision (OBBRSS bounding volume trees) on the same meshes. Both answer the yes/no
// question: our pass with calculation type 0 (stop at the first intersecting face pair) and exact
// triangles, the face box sets built ahead as a host does; FCL with its trees built ahead. At the
// end, one line per case gives the two times and their ratio.
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fcl/geometry/bvh/BVH_model.h>
#include <fcl/math/bv/OBBRSS.h>
#include <fcl/narrowphase/collision.h>
#include <fcl/narrowphase/collision_object.h>

#include <ZxTestFcl.h>

#include <zx/tess/ZxAnyTessData.h>

#include "ZxTestMeshes.h"

#include "collision/ZxCollision.h"
#include "collision/ZxCollisionBrepBoxes.h"
#include "collision/ZxCollisionResult.h"

namespace
{
enum Scenario
{
  kOverlapping,
  kTouching,
  kApart,
  kInside,
};
const char* const kScenarioNames[] = {"overlapping", "touching", "apart", "inside"};

// Segments round the axis for a sphere of about the given number of triangles (2 nu (nv - 1),
// nv = nu / 2).
int SegmentsFor(int triangles) { return std::max(8, int(std::lround(std::sqrt(double(triangles))))); }

// The two meshes of a case: sphere A of radius 1 at the origin; sphere B of radius 1 moved by 1
// along x (overlapping), by 2 along z (its south pole on A's north pole), by 1.5 along x and y
// (apart, their boxes overlapping), or of radius 0.5 at the origin (inside A).
struct Case
{
  Case(Scenario scenario, int triangles)
  {
    const int nu = SegmentsFor(triangles);
    meshA = ZxTestUvSphereMesh(ZxgVector3d(0, 0, 0), 1.0, nu, nu / 2);
    switch (scenario)
    {
    case kOverlapping:
      meshB = ZxTestUvSphereMesh(ZxgVector3d(1, 0, 0), 1.0, nu, nu / 2);
      break;
    case kTouching:
      meshB = ZxTestUvSphereMesh(ZxgVector3d(0, 0, 2), 1.0, nu, nu / 2);
      break;
    case kApart:
      meshB = ZxTestUvSphereMesh(ZxgVector3d(1.5, 1.5, 0), 1.0, nu, nu / 2);
      break;
    case kInside:
      meshB = ZxTestUvSphereMesh(ZxgVector3d(0, 0, 0), 0.5, nu, nu / 2);
      break;
    }
    itemA = ZxTestMakePolyBrepItem(meshA);
    itemB = ZxTestMakePolyBrepItem(meshB);
    tessA = ZxTestPointer(itemA->GetPolyBrepData());
    tessB = ZxTestPointer(itemB->GetPolyBrepData());
    boxesA.Init(itemA.Get(), tessA.Get(), kTolerance, kTolerance);
    boxesB.Init(itemB.Get(), tessB.Get(), kTolerance, kTolerance);
    fclA = ZxTestFclMesh(meshA);
    fclB = ZxTestFclMesh(meshB);
  }

  static constexpr double kTolerance = 1e-6;
  ZxTestMesh meshA, meshB;
  ZxPtr<ZxPolyBrepModel> itemA, itemB;
  ZxPtr<ZxAnyTessDataPointer> tessA, tessB;
  ZxCollisionBrepBoxes boxesA, boxesB;
  std::shared_ptr<fcl::CollisionGeometryd> fclA, fclB;
};

const int kSizes[] = {1000, 10000, 100000, 1000000};

std::string CaseName(int scenario, int triangles)
{
  return std::string(kScenarioNames[scenario]) + "/" + std::to_string(triangles);
}

void BM_Intersect(benchmark::State& state)
{
  const Case c(Scenario(state.range(0)), int(state.range(1)));
  const ZxCollisionParameters parameters(0, 0, 2, Case::kTolerance, nullptr, nullptr, c.tessA.Get(), c.tessB.Get(),
                                         false, nullptr, &c.boxesA, &c.boxesB, false, false);
  ZxCollisionResult result;
  for (auto _ : state)
  {
    const int status = ZxCollision::Intersect(*c.itemA, *c.itemB, parameters, result);
    benchmark::DoNotOptimize(status);
  }
  state.counters["solution"] = result.SolutionType();
  state.counters["triangles"] = double(c.meshA.triangles.size() + c.meshB.triangles.size());
  state.SetLabel(CaseName(int(state.range(0)), int(state.range(1))));
}

void BM_Fcl(benchmark::State& state)
{
  const Case c(Scenario(state.range(0)), int(state.range(1)));
  const fcl::CollisionObjectd a(c.fclA, fcl::Transform3d::Identity());
  const fcl::CollisionObjectd b(c.fclB, fcl::Transform3d::Identity());
  fcl::CollisionRequestd request;
  bool collision = false;
  for (auto _ : state)
  {
    fcl::CollisionResultd result;
    fcl::collide(&a, &b, request, result);
    collision = result.isCollision();
    benchmark::DoNotOptimize(collision);
  }
  state.counters["collision"] = collision ? 1 : 0;
  state.SetLabel(CaseName(int(state.range(0)), int(state.range(1))));
}

void Arguments(benchmark::internal::Benchmark* b)
{
  for (int scenario = kOverlapping; scenario <= kInside; ++scenario)
  {
    for (int size : kSizes)
      b->Args({scenario, size});
  }
  b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_Intersect)->Apply(Arguments);
BENCHMARK(BM_Fcl)->Apply(Arguments);

// Keeps the real time per iteration of every run by its label, for the ratio table.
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
      const bool ours = run.benchmark_name().rfind("BM_Intersect", 0) == 0;
      (ours ? m_ours : m_fcl)[run.report_label] = seconds;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintRatios() const
  {
    std::printf("\n%-24s %14s %14s %10s\n", "case (triangles each)", "Intersect us", "FCL us", "ratio");
    for (const auto& [label, ours] : m_ours)
    {
      const auto other = m_fcl.find(label);
      if (other == m_fcl.end())
        continue;
      std::printf("%-24s %14.1f %14.1f %10.2f\n", label.c_str(), ours * 1e6, other->second * 1e6,
                  other->second > 0 ? ours / other->second : 0.0);
    }
  }

private:
  std::map<std::string, double> m_ours;
  std::map<std::string, double> m_fcl;
};
}  // namespace

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
