// needs: cgal
// Times the mesh deviation (CompareTessellations) on UV spheres of about 1e3 to 1e6 triangles
// each, a coarse one against a finer one, a mesh against itself and a mesh against a dented copy,
// beside the same question answered with CGAL: an AABB tree of the other mesh and the squared
// distance of every centroid, both ways (what Polygon_mesh_processing::max_distance_to_triangle_mesh
// does with the centroids as its points). Trees are built inside the timed loop on both sides, as
// each call does. At the end, one line per case gives the two times and their ratio.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "ZxBenchSpheres.h"
#include "ZxBenchRatioTable.h"
#include <CGAL/AABB_traits.h>
#include <CGAL/AABB_tree.h>
#include <CGAL/AABB_triangle_primitive.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>

#include "ZxTestMeshes.h"

#include "compare/ZxMeshDeviation.h"

namespace
{
using K = CGAL::Exact_predicates_inexact_constructions_kernel;
using Triangles = std::vector<K::Triangle_3>;
using Primitive = CGAL::AABB_triangle_primitive<K, Triangles::const_iterator>;
using Tree = CGAL::AABB_tree<CGAL::AABB_traits<K, Primitive>>;

enum Scenario
{
  kCoarseFine,
  kIdentical,
  kDented,
};
const char* const kScenarioNames[] = {"coarse-fine", "identical", "dented"};
constexpr double kTolerance = 0.01;

struct Mesh
{
  ZxTStructArray<ZxgVector3d> points;
  ZxTArray<unsigned int> indices;
  Triangles triangles;
  std::vector<K::Point_3> centroids;
};

Mesh Convert(const ZxTestMesh& mesh)
{
  Mesh m;
  for (const ZxgVector3d& p : mesh.points)
    m.points.Add(p);
  for (std::size_t t = 0; t < mesh.triangles.size(); ++t)
  {
    for (std::uint32_t i : mesh.triangles[t])
      m.indices.Add(i);
    const auto c = mesh.Corners(t);
    m.triangles.emplace_back(K::Point_3(c[0].x, c[0].y, c[0].z), K::Point_3(c[1].x, c[1].y, c[1].z),
                             K::Point_3(c[2].x, c[2].y, c[2].z));
    m.centroids.emplace_back((c[0].x + c[1].x + c[2].x) / 3.0, (c[0].y + c[1].y + c[2].y) / 3.0,
                             (c[0].z + c[1].z + c[2].z) / 3.0);
  }
  return m;
}

struct Case
{
  Case(Scenario scenario, int triangles)
  {
    const int nu = ZxBenchSphereSegments(triangles);
    ZxTestMesh first = ZxTestUvSphereMesh(ZxgVector3d(0, 0, 0), 1.0, nu, nu / 2);
    ZxTestMesh second = first;
    if (scenario == kCoarseFine)
    {
      const int fine = nu + nu / 2;
      second = ZxTestUvSphereMesh(ZxgVector3d(0, 0, 0), 1.0, fine, fine / 2);
    }
    else if (scenario == kDented)
    {
      // Points near the north pole pushed in by up to 0.05.
      for (ZxgVector3d& p : second.points)
      {
        if (p.z > 0.9)
        {
          const double f = 1.0 - 0.5 * (p.z - 0.9);
          p = ZxgVector3d(p.x * f, p.y * f, p.z * f);
        }
      }
    }
    a = Convert(first);
    b = Convert(second);
  }
  Mesh a, b;
};

const int kSizes[] = {1000, 10000, 100000, 1000000};

std::string CaseName(int scenario, int triangles) { return std::string(kScenarioNames[scenario]) + "/" + std::to_string(triangles); }

void BM_CompareTessellations(benchmark::State& state)
{
  const Case c(Scenario(state.range(0)), int(state.range(1)));
  bool identical = false;
  double farthest = 0.0;
  for (auto _ : state)
  {
    CompareTessellations(c.a.points, c.b.points, c.a.indices, c.b.indices, kTolerance, identical, nullptr, nullptr,
                         &farthest, nullptr, nullptr, nullptr, nullptr, nullptr);
    benchmark::DoNotOptimize(farthest);
  }
  state.counters["identical"] = identical ? 1 : 0;
  state.counters["farthest"] = farthest;
  state.SetLabel(CaseName(int(state.range(0)), int(state.range(1))));
}

// Largest centroid distance of walked to other, with the AABB tree of other.
double LargestDistance(const Mesh& walked, const Mesh& other)
{
  Tree tree(other.triangles.begin(), other.triangles.end());
  tree.accelerate_distance_queries();
  double largest = 0.0;
  for (const K::Point_3& c : walked.centroids)
    largest = std::max(largest, tree.squared_distance(c));
  return std::sqrt(largest);
}

void BM_CgalAabb(benchmark::State& state)
{
  const Case c(Scenario(state.range(0)), int(state.range(1)));
  double farthest = 0.0;
  for (auto _ : state)
  {
    farthest = LargestDistance(c.a, c.b);
    if (farthest <= kTolerance)
      farthest = std::max(farthest, LargestDistance(c.b, c.a));
    benchmark::DoNotOptimize(farthest);
  }
  state.counters["identical"] = farthest <= kTolerance ? 1 : 0;
  state.counters["farthest"] = farthest;
  state.SetLabel(CaseName(int(state.range(0)), int(state.range(1))));
}

void Arguments(benchmark::internal::Benchmark* b)
{
  for (int scenario = kCoarseFine; scenario <= kDented; ++scenario)
  {
    for (int size : kSizes)
      b->Args({scenario, size});
  }
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_CompareTessellations)->Apply(Arguments);
BENCHMARK(BM_CgalAabb)->Apply(Arguments);

} // namespace

int main(int argc, char** argv)
{
  return ZxBenchMainWithRatios(argc, argv,
                               {{"BM_CompareTessellations", "BM_CgalAabb", "CGAL AABB ms"}});
}
