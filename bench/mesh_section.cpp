// needs: cgal
// Times the section of triangle meshes (a class derived from ZxSection: Cut of the polybrep, then
// BuildZxCurves chaining the segments) beside CGAL's Polygon_mesh_slicer on the same meshes, once
// with its AABB tree built ahead (a host slicing one mesh many times) and once with the tree
// built inside the timing (one slice), on UV spheres and tori of about 1e3, 1e4, 1e5 and 1e6
// triangles, cut by a slightly tilted plane through their middle. At the end, one line per mesh
// gives the times and the ratios.
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

// The slicer's graph code (Boost) trips a false uninitialised-use warning of the optimiser.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_slicer.h>
#include <CGAL/Surface_mesh.h>
#pragma GCC diagnostic pop

#include "ZxBenchSpheres.h"
#include "ZxTestMeshes.h"
#include "ZxTestPolyBrepKinds.h"

#include "section/ZxSection.h"

namespace
{
using K = CGAL::Exact_predicates_inexact_constructions_kernel;
using Mesh = CGAL::Surface_mesh<K::Point_3>;
using Polyline = std::vector<K::Point_3>;

class MeshSection : public ZxSection
{
public:
  using ZxSection::BuildZxCurves;
  using ZxSection::Cut;
};

const int kSizes[] = {1000, 10000, 100000, 1000000};

struct Case
{
  std::string label;
  ZxTestMesh mesh;
  ZxPtr<ZxPolyBrepData> data;
  Mesh cgal;
};

// Case k: sphere or torus (k % 2) of kSizes[k / 2] triangles.
Case& GetCase(int k)
{
  static std::map<int, Case> cases;
  auto found = cases.find(k);
  if (found != cases.end())
    return found->second;
  Case c;
  const int triangles = kSizes[k / 2];
  if (k % 2 == 0)
  {
    const int nu = ZxBenchSphereSegments(triangles);
    c.mesh = ZxTestUvSphereMesh({0, 0, 0}, 1.0, nu, nu / 2);
    c.label = "sphere " + std::to_string(c.mesh.triangles.size());
  }
  else
  {
    const int nv = std::max(6, int(std::lround(std::sqrt(double(triangles) / 6.0))));
    c.mesh = ZxTestTorusMesh({0, 0, 0}, 2.0, 0.7, 3 * nv, nv);
    c.label = "torus " + std::to_string(c.mesh.triangles.size());
  }
  c.data = ZxTestMakePolyBrepKind(c.mesh, ZxTestPrimitiveKind::Triangles, false);
  std::vector<Mesh::Vertex_index> vertices;
  for (const ZxgVector3d& p : c.mesh.points)
    vertices.push_back(c.cgal.add_vertex(K::Point_3(float(p.x), float(p.y), float(p.z))));
  for (const auto& t : c.mesh.triangles)
    c.cgal.add_face(vertices[t[0]], vertices[t[1]], vertices[t[2]]);
  return cases.emplace(k, std::move(c)).first->second;
}

const ZxgVector3d kOrigin(0.01, -0.02, 0.03);
const ZxgVector3d kNormal(0.05, 0.1, 1.0);

K::Plane_3 CgalPlane()
{
  return K::Plane_3(kNormal.x, kNormal.y, kNormal.z,
                    -(kNormal.x * kOrigin.x + kNormal.y * kOrigin.y + kNormal.z * kOrigin.z));
}

void BM_Section(benchmark::State& state)
{
  Case& c = GetCase(int(state.range(0)));
  std::size_t curves = 0;
  for (auto _ : state)
  {
    MeshSection section;
    section.Cut(*c.data, kOrigin, kNormal, nullptr);
    section.BuildZxCurves(1e-9, nullptr, false);
    curves = section.GetResultCurves().GetCount();
    benchmark::DoNotOptimize(curves);
  }
  state.counters["curves"] = double(curves);
  state.SetLabel(c.label);
}

void BM_CgalSlicer(benchmark::State& state)
{
  Case& c = GetCase(int(state.range(0)));
  CGAL::Polygon_mesh_slicer<Mesh, K> slicer(c.cgal);
  std::vector<Polyline> polylines;
  slicer(CgalPlane(), std::back_inserter(polylines));  // builds the tree once, ahead
  for (auto _ : state)
  {
    polylines.clear();
    slicer(CgalPlane(), std::back_inserter(polylines));
    benchmark::DoNotOptimize(polylines.size());
  }
  state.counters["curves"] = double(polylines.size());
  state.SetLabel(c.label);
}

void BM_CgalSlicerWithTree(benchmark::State& state)
{
  Case& c = GetCase(int(state.range(0)));
  std::size_t count = 0;
  for (auto _ : state)
  {
    CGAL::Polygon_mesh_slicer<Mesh, K> slicer(c.cgal);
    std::vector<Polyline> polylines;
    slicer(CgalPlane(), std::back_inserter(polylines));
    count = polylines.size();
    benchmark::DoNotOptimize(count);
  }
  state.counters["curves"] = double(count);
  state.SetLabel(c.label);
}

void Arguments(benchmark::internal::Benchmark* b)
{
  for (int k = 0; k < 8; ++k)
    b->Arg(k);
  b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_Section)->Apply(Arguments);
BENCHMARK(BM_CgalSlicer)->Apply(Arguments);
BENCHMARK(BM_CgalSlicerWithTree)->Apply(Arguments);

// Keeps the real time per iteration of every run by benchmark and label, for the ratio table.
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
      const int which = name.rfind("BM_Section", 0) == 0 ? 0 : (name.rfind("BM_CgalSlicerWithTree", 0) == 0 ? 2 : 1);
      m_times[which][run.report_label] = seconds;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintRatios() const
  {
    std::printf("\n%-16s %12s %14s %16s %10s %10s\n", "mesh", "ours us", "slicer us", "slicer+tree us",
                "ratio", "ratio+tree");
    for (const auto& [label, ours] : m_times[0])
    {
      const auto slicer = m_times[1].find(label);
      const auto tree = m_times[2].find(label);
      if (slicer == m_times[1].end() || tree == m_times[2].end())
        continue;
      std::printf("%-16s %12.1f %14.1f %16.1f %10.2f %10.2f\n", label.c_str(), ours * 1e6, slicer->second * 1e6,
                  tree->second * 1e6, ours / slicer->second, ours / tree->second);
    }
  }

private:
  std::map<std::string, double> m_times[3];
};
} // namespace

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
