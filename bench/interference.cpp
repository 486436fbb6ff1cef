// needs: fcl
// Times the tessellation pass of an interference request (ZxCollision::Intersect) on pairs of
// UV spheres of about 1e3 to 1e6 triangles each (one face each), overlapping, touching at their
// poles, apart (with overlapping boxes) and one inside the other, beside the Flexible Collision
// Library's mesh/mesh collision (OBBRSS trees) on the same meshes.
//
// Ours: calculation type 0 (first hit, exact triangles) and calculation type 1 with precision 0
// (every couple, with the intersection curves), the face box sets built ahead as a host does; the
// first call on a pair and the repeated call (a new result record each time, so that the loop
// keeps nothing warm for the library). FCL: building its two trees plus the query (what one call
// of ours does from the tessellations), and the query alone on trees built ahead. Each runs five
// times (FCL's build once); the table at the end gives the medians, both ratios and the goal
// line: every case at 1e6 + 1e6 within 0.1 s.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <fcl/geometry/bvh/BVH_model.h>
#include <fcl/math/bv/OBBRSS.h>
#include <fcl/narrowphase/collision.h>
#include <fcl/narrowphase/collision_object.h>
#include <fcl/narrowphase/distance.h>

#include <ZxTestFcl.h>

#include <zx/tess/ZxAnyTessData.h>

#include "ZxBenchSpheres.h"
#include "ZxTestMeshes.h"

#include "collision/ZxAABBoxTree.h"
#include "collision/ZxCollision.h"
#include "collision/ZxCollisionBVTree.h"
#include "collision/ZxCollisionBrepBoxes.h"
#include "collision/ZxCollisionContext.h"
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
const int kSizes[] = {1000, 10000, 100000, 1000000};
constexpr double kGoalSeconds = 0.1;

double Seconds(std::chrono::steady_clock::time_point start)
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The two meshes of a case: sphere A of radius 1 at the origin; sphere B of radius 1 moved by 1
// along x (overlapping), by 2 along z (its south pole on A's north pole), by 1.5 along x and y
// (apart, their boxes overlapping), or of radius 0.5 at the origin (inside A).
struct Case
{
  Case(Scenario scenario, int triangles)
  {
    const int nu = ZxBenchSphereSegments(triangles);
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
  }

  ZxCollisionParameters Parameters(int calculationType) const
  {
    return ZxCollisionParameters(calculationType, 0, 2, kTolerance, nullptr, nullptr, tessA.Get(), tessB.Get(), false,
                                 nullptr, &boxesA, &boxesB, false, false);
  }

  // The first call of each calculation type on this pair, timed once.
  double FirstCall(int calculationType)
  {
    double& seconds = first[calculationType];
    if (seconds < 0)
    {
      const ZxCollisionParameters parameters = Parameters(calculationType);
      ZxCollisionResult result;
      const auto start = std::chrono::steady_clock::now();
      ZxCollision::Intersect(*itemA, *itemB, parameters, result);
      seconds = Seconds(start);
    }
    return seconds;
  }

  const std::shared_ptr<fcl::CollisionGeometryd>& FclA()
  {
    if (fclA == nullptr)
      fclA = ZxTestFclMesh(meshA);
    return fclA;
  }
  const std::shared_ptr<fcl::CollisionGeometryd>& FclB()
  {
    if (fclB == nullptr)
      fclB = ZxTestFclMesh(meshB);
    return fclB;
  }

  static constexpr double kTolerance = 1e-6;
  ZxTestMesh meshA, meshB;
  ZxPtr<ZxPolyBrepModel> itemA, itemB;
  ZxPtr<ZxAnyTessDataPointer> tessA, tessB;
  ZxCollisionBrepBoxes boxesA, boxesB;
  std::shared_ptr<fcl::CollisionGeometryd> fclA, fclB;
  double first[2] = {-1.0, -1.0};
  // Box trees of the clash service, filled when first asked and split by the queries.
  std::unique_ptr<BVTree<CAABBoxTree>> treeA, treeB;
  double treeFirst = -1.0;
};

// One case of each scenario and size, made when first asked and kept for the later benchmarks.
Case& GetCase(int scenario, int triangles)
{
  static std::map<std::pair<int, int>, std::unique_ptr<Case>> cases;
  std::unique_ptr<Case>& c = cases[{scenario, triangles}];
  if (c == nullptr)
    c = std::make_unique<Case>(Scenario(scenario), triangles);
  return *c;
}

std::string CaseName(int scenario, int triangles)
{
  return std::string(kScenarioNames[scenario]) + "/" + std::to_string(triangles);
}

void RunIntersect(benchmark::State& state, int calculationType)
{
  Case& c = GetCase(int(state.range(0)), int(state.range(1)));
  state.counters["first_ms"] = 1e3 * c.FirstCall(calculationType);
  const ZxCollisionParameters parameters = c.Parameters(calculationType);
  int solution = 0;
  std::size_t curves = 0;
  for (auto _ : state)
  {
    ZxCollisionResult result;
    const int status = ZxCollision::Intersect(*c.itemA, *c.itemB, parameters, result);
    benchmark::DoNotOptimize(status);
    solution = result.SolutionType();
    curves = result.GetCurveResults().GetCount();
  }
  state.counters["solution"] = solution;
  state.counters["curves"] = double(curves);
  state.counters["triangles"] = double(c.meshA.triangles.size() + c.meshB.triangles.size());
  state.SetLabel(CaseName(int(state.range(0)), int(state.range(1))));
}

void BM_Intersect(benchmark::State& state) { RunIntersect(state, 0); }
void BM_IntersectCurves(benchmark::State& state) { RunIntersect(state, 1); }

// FCL's trees built for the query, then the query: what one request costs FCL from the meshes.
void BM_FclBuildAndQuery(benchmark::State& state)
{
  Case& c = GetCase(int(state.range(0)), int(state.range(1)));
  bool collision = false;
  for (auto _ : state)
  {
    const fcl::CollisionObjectd a(ZxTestFclMesh(c.meshA), fcl::Transform3d::Identity());
    const fcl::CollisionObjectd b(ZxTestFclMesh(c.meshB), fcl::Transform3d::Identity());
    fcl::CollisionRequestd request;
    fcl::CollisionResultd result;
    fcl::collide(&a, &b, request, result);
    collision = result.isCollision();
    benchmark::DoNotOptimize(collision);
  }
  state.counters["collision"] = collision ? 1 : 0;
  state.SetLabel(CaseName(int(state.range(0)), int(state.range(1))));
}

// The query alone, on trees built ahead.
void BM_FclQuery(benchmark::State& state)
{
  Case& c = GetCase(int(state.range(0)), int(state.range(1)));
  const fcl::CollisionObjectd a(c.FclA(), fcl::Transform3d::Identity());
  const fcl::CollisionObjectd b(c.FclB(), fcl::Transform3d::Identity());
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

// The box-tree clash service on trees built ahead (clearance 0.01, contact 1e-6): the repeated
// query with a fresh context each time; the first query, which splits the trees, is timed once.
void BM_BoxTreeQuery(benchmark::State& state)
{
  Case& c = GetCase(int(state.range(0)), int(state.range(1)));
  const auto query = [&c]() {
    CCollisionParamAndResult context(0.01, 1e-6, 0.0, 0.0, -1.0, false, false, c.itemA.Get(), c.itemB.Get(), nullptr,
                                     nullptr, c.tessA.Get(), c.tessB.Get(), nullptr);
    ZxCollision::IsCollisionAtDistances(c.tessA.Get(), c.tessB.Get(), nullptr, nullptr, c.treeA.get(), c.treeB.get(),
                                        &context);
    return context.GetCollisionType();
  };
  if (c.treeA == nullptr)
  {
    c.treeA = std::make_unique<BVTree<CAABBoxTree>>();
    c.treeB = std::make_unique<BVTree<CAABBoxTree>>();
    FillBoxTreeFromTess(*c.treeA, c.tessA.Get(), nullptr);
    FillBoxTreeFromTess(*c.treeB, c.tessB.Get(), nullptr);
    const auto start = std::chrono::steady_clock::now();
    query();
    c.treeFirst = Seconds(start);
  }
  int type = -1;
  for (auto _ : state)
  {
    type = query();
    benchmark::DoNotOptimize(type);
  }
  state.counters["first_ms"] = 1e3 * c.treeFirst;
  state.counters["type"] = type;
  state.SetLabel(CaseName(int(state.range(0)), int(state.range(1))));
}

// FCL's distance query on its trees built ahead, the reference for the box-tree service.
void BM_FclDistance(benchmark::State& state)
{
  Case& c = GetCase(int(state.range(0)), int(state.range(1)));
  const fcl::CollisionObjectd a(c.FclA(), fcl::Transform3d::Identity());
  const fcl::CollisionObjectd b(c.FclB(), fcl::Transform3d::Identity());
  for (auto _ : state)
  {
    fcl::DistanceRequestd request;
    fcl::DistanceResultd result;
    const double distance = fcl::distance(&a, &b, request, result);
    benchmark::DoNotOptimize(distance);
  }
  state.SetLabel(CaseName(int(state.range(0)), int(state.range(1))));
}

void TreeArguments(benchmark::internal::Benchmark* b)
{
  for (int scenario = kOverlapping; scenario <= kInside; ++scenario)
  {
    for (int size : {10000, 100000})
      b->Args({scenario, size});
  }
  // Warm queries take microseconds.
  b->Unit(benchmark::kMicrosecond);
}

void Arguments(benchmark::internal::Benchmark* b)
{
  for (int scenario = kOverlapping; scenario <= kInside; ++scenario)
  {
    for (int size : kSizes)
      b->Args({scenario, size});
  }
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Intersect)->Apply(Arguments);
BENCHMARK(BM_IntersectCurves)->Apply(Arguments);
// One build and query: seconds at 1e6.
BENCHMARK(BM_FclBuildAndQuery)->Apply(Arguments)->Iterations(1)->Repetitions(1);
BENCHMARK(BM_FclQuery)->Apply(Arguments);
BENCHMARK(BM_BoxTreeQuery)->Apply(TreeArguments);
BENCHMARK(BM_FclDistance)->Apply(TreeArguments);

// Keeps the real time per iteration and the first-call time of every run by its label; a
// benchmark repeated (five times unless the command line says otherwise) is given by the median
// of its repetitions, so that a burst of load on the machine during one repetition does not
// decide the table or the goal line.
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
      const std::string name = run.benchmark_name();
      Row& row = m_rows[run.report_label];
      const auto found = run.counters.find("first_ms");
      const double first = found != run.counters.end() ? found->second.value * 1e-3 : -1;
      if (name.rfind("BM_IntersectCurves", 0) == 0)
      {
        row.curves.Add(seconds);
        row.curvesFirst = first;
      }
      else if (name.rfind("BM_Intersect", 0) == 0)
      {
        row.ours.Add(seconds);
        row.oursFirst = first;
      }
      else if (name.rfind("BM_FclBuildAndQuery", 0) == 0)
        row.fclBuild.Add(seconds);
      else if (name.rfind("BM_FclQuery", 0) == 0)
        row.fclQuery.Add(seconds);
      else if (name.rfind("BM_BoxTreeQuery", 0) == 0)
      {
        row.tree.Add(seconds);
        row.treeFirst = first;
      }
      else if (name.rfind("BM_FclDistance", 0) == 0)
        row.fclDistance.Add(seconds);
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintTable() const
  {
    std::printf("\n%-20s %9s %9s %9s %9s %11s %10s %10s %10s\n", "case (tri. each)", "first ms", "ms", "crv first",
                "curves ms", "FCL b+q ms", "FCL q ms", "/FCL b+q", "/FCL q");
    bool met = true, measured = false;
    for (const auto& [label, row] : m_rows)
    {
      const double ours = row.ours.Get(), curves = row.curves.Get();
      const double fclBuild = row.fclBuild.Get(), fclQuery = row.fclQuery.Get();
      if (ours < 0 && curves < 0 && fclBuild < 0 && fclQuery < 0)
        continue;
      std::printf("%-20s %9.2f %9.2f %9.2f %9.2f %11.2f %10.4f %10.3f %10.1f\n", label.c_str(), 1e3 * row.oursFirst,
                  1e3 * ours, 1e3 * row.curvesFirst, 1e3 * curves, 1e3 * fclBuild, 1e3 * fclQuery,
                  fclBuild > 0 ? ours / fclBuild : 0.0, fclQuery > 0 ? ours / fclQuery : 0.0);
      if (label.find("/1000000") != std::string::npos && ours >= 0)
      {
        measured = true;
        met = met && ours <= kGoalSeconds && (curves < 0 || curves <= kGoalSeconds);
      }
    }
    std::printf("\n%-20s %12s %12s %14s %10s\n", "box-tree service", "first ms", "warm us", "FCL dist. us",
                "/FCL");
    for (const auto& [label, row] : m_rows)
    {
      const double tree = row.tree.Get(), fclDistance = row.fclDistance.Get();
      if (tree < 0)
        continue;
      std::printf("%-20s %12.3f %12.2f %14.2f %10.3f\n", label.c_str(), 1e3 * row.treeFirst, 1e6 * tree,
                  1e6 * fclDistance, fclDistance > 0 ? tree / fclDistance : 0.0);
    }
    if (measured)
      std::printf("\ngoal: every case at 1e6 + 1e6 triangles within %.1f s per repeated call (first hit and curves, "
                  "median of the repetitions): %s\n",
                  kGoalSeconds, met ? "met" : "NOT met");
  }

private:
  // The times of one benchmark's repetitions; -1 when it did not run.
  class Figure
  {
  public:
    void Add(double seconds) { m_values.push_back(seconds); }
    double Get() const
    {
      if (m_values.empty())
        return -1;
      std::vector<double> sorted = m_values;
      std::sort(sorted.begin(), sorted.end());
      const std::size_t n = sorted.size();
      return n % 2 == 1 ? sorted[n / 2] : 0.5 * (sorted[n / 2 - 1] + sorted[n / 2]);
    }

  private:
    std::vector<double> m_values;
  };
  struct Row
  {
    Figure ours, curves, fclBuild, fclQuery, tree, fclDistance;
    double oursFirst = -1, curvesFirst = -1, treeFirst = -1;
  };
  std::map<std::string, Row> m_rows;
};
}  // namespace

int main(int argc, char** argv)
{
  // Five repetitions unless the command line says otherwise: the table takes the medians.
  std::vector<char*> args(argv, argv + argc);
  static char defaultRepetitions[] = "--benchmark_repetitions=5";
  if (std::none_of(args.begin(), args.end(), [](const char* arg) {
        return std::string(arg).rfind("--benchmark_repetitions", 0) == 0;
      }))
    args.insert(args.begin() + 1, defaultRepetitions);
  int count = int(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data()))
    return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintTable();
  benchmark::Shutdown();
  return 0;
}
