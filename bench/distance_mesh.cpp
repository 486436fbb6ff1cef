// needs: fcl cgal
// The tessellation distance search beside independent libraries on the same meshes: the body-pair
// search on two UV spheres 0.1 apart of about 1e3, 1e4, 1e5 and 1e6 triangles each, given as one
// face and as 64 faces, beside fcl::distance on BVHModel<OBBRSS> (the trees built outside the
// timing, and inside it as our search builds its own); and 1000 points against a sphere mesh
// beside CGAL's AABB_tree::closest_point. Prints the ratios.
#include <benchmark/benchmark.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <list>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <CGAL/AABB_traits.h>
#include <CGAL/AABB_tree.h>
#include <CGAL/AABB_triangle_primitive.h>
#include <CGAL/Simple_cartesian.h>

#include <fcl/narrowphase/collision_object.h>
#include <fcl/narrowphase/distance.h>

#include <ZxTestFcl.h>
#include <ZxTestMeshes.h>

#include "ZxBenchRatioTable.h"
#include "distance/ZxGraphicDistance.h"

namespace
{
// Registers Google Benchmark cases in which two implementations get the same geometry, so that
// their times can be divided. Inputs are built before the state loop; inside it runs the search,
// plus the FCL tree build where a flag asks for it. Body pairs go from Sphere through SpherePair,
// which keeps the plain meshes for FCL and the stored tessellation for the other search, while the
// point cases share Points and a sphere at the origin. The first benchmark argument is an index
// into kSizes, not a triangle count.
constexpr int kSizes[] = {1000, 10000, 100000, 1000000};

// A UV sphere of about n triangles, its triangles in faces bands.
ZxTestMesh Sphere(const ZxgVector3d& centre, int n, int faces)
{
  // Two triangles per grid cell give about 2 * nu * nv triangles. For n = 1000, nu is 31 and nv is
  // 1000 / 62 + 1 = 17, an estimate of 1054; the floors of 8 and 4 keep a very small n from
  // collapsing the grid.
  const int nu = std::max(8, int(std::sqrt(double(n))));
  const int nv = std::max(4, n / (2 * nu) + 1);
  ZxTestMesh mesh = ZxTestUvSphereMesh(centre, 1.0, nu, nv);
  const std::size_t count = mesh.faces.size();
  // Multiplying before dividing gives face numbers that never decrease and stay below faces, so a
  // face is one unbroken run of triangles. With 1000 triangles and 64 faces, triangle 15 gives 960
  // / 1000 = 0, triangle 16 gives 1024 / 1000 = 1 and triangle 999 gives 63.
  for (std::size_t i = 0; i < count; ++i)
    mesh.faces[i] = int(i * std::size_t(faces) / count);
  return mesh;
}

// Members are initialised in the order of their declaration, whatever the initialiser list says:
// meshes, then the tessellations made from them, then the pointers made from those. Declaring pa
// above ta would read ta before it is constructed.
struct SpherePair
{
  SpherePair(int n, int faces)
    : a(Sphere(ZxgVector3d(0, 0, 0), n, faces)),
      b(Sphere(ZxgVector3d(2.1, 0, 0), n, faces)),
      ta(ZxTestMakeStoredTessData(a)),
      tb(ZxTestMakeStoredTessData(b)),
      pa(ZxTestPointer(ta.Get())),
      pb(ZxTestPointer(tb.Get()))
  {
  }
  ZxTestMesh a, b;
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> ta, tb;
  ZxPtr<ZxAnyTessDataPointer> pa, pb;
};

std::string Label(int n, int faces)
{
  return std::to_string(n) + " triangles, " + std::to_string(faces) + (faces == 1 ? " face" : " faces");
}

void BM_BodyPair(benchmark::State& state)
{
  const int n = kSizes[state.range(0)], faces = int(state.range(1));
  const SpherePair pair(n, faces);
  const ZxGDParamMultiTess parameters(pair.pa.Get(), pair.pb.Get(), nullptr, nullptr, -1, -1, 1e-6, 1e-12);
  double distance = 0.0;
  for (auto _ : state)
  {
    // The array is new in each iteration, so an earlier answer cannot pass for this one. An empty
    // result becomes -1, which the counter shows as -1000000, far from the roughly 100000 of a gap
    // of 0.1.
    ZxArrayOfDistances out(1);
    ZxGraphDistanceMultiTess::DistanceMinimize(parameters, out, DBL_MAX);
    distance = out.Size() > 0 ? out[0].distance : -1.0;
    benchmark::DoNotOptimize(distance);
  }
  state.SetLabel(Label(n, faces));
  state.counters["distance_um"] = distance * 1e6;
}

void FclDistance(benchmark::State& state, bool buildInside)
{
  const int n = kSizes[state.range(0)], faces = int(state.range(1));
  const SpherePair pair(n, faces);
  // Built in both modes. With buildInside set, the loop replaces this first pair at once, and its
  // cost stays outside the timing.
  auto ga = ZxTestFclMesh(pair.a), gb = ZxTestFclMesh(pair.b);
  double distance = 0.0;
  for (auto _ : state)
  {
    if (buildInside)
    {
      ga = ZxTestFclMesh(pair.a);
      gb = ZxTestFclMesh(pair.b);
    }
    fcl::CollisionObjectd oa(ga), ob(gb);
    // The true asks FCL for the nearest points as well as the distance. The result must be new
    // each time: FCL keeps the smallest distance found in it, so a reused one would start from the
    // previous answer.
    fcl::DistanceRequestd request(true);
    fcl::DistanceResultd result;
    fcl::distance(&oa, &ob, request, result);
    distance = result.min_distance;
    benchmark::DoNotOptimize(distance);
  }
  state.SetLabel(Label(n, faces));
  state.counters["distance_um"] = distance * 1e6;
}

void BM_FclTreesBuilt(benchmark::State& state)
{
  FclDistance(state, false);
}

void BM_FclWithTreeBuild(benchmark::State& state)
{
  FclDistance(state, true);
}

// The fixed seed gives the same points at each call, so BM_Points and BM_CgalPoints answer the
// same queries. The cube from -3 to 3 surrounds the unit sphere, which fills about 4.19 / 216 of
// it, so some 2 percent of the points lie inside the mesh.
std::vector<ZxgVector3d> Points()
{
  std::mt19937 random(5u);
  std::uniform_real_distribution<double> unit(-3.0, 3.0);
  std::vector<ZxgVector3d> points(1000);
  for (ZxgVector3d& p : points)
    p = ZxgVector3d(unit(random), unit(random), unit(random));
  return points;
}

void BM_Points(benchmark::State& state)
{
  const int n = kSizes[state.range(0)];
  const ZxTestMesh mesh = Sphere(ZxgVector3d(0, 0, 0), n, 64);
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> tess = ZxTestMakeStoredTessData(mesh);
  ZxPtr<ZxAnyTessDataPointer> pointer = ZxTestPointer(tess.Get());
  const std::vector<ZxgVector3d> points = Points();
  for (auto _ : state)
  {
    double sum = 0.0;
    for (const ZxgVector3d& p : points)
    {
      const ZxGDParamPointMultiTess parameters(p, pointer.Get(), nullptr, -1, 1e-9, 1e-12);
      ZxArrayOfDistances out(1);
      ZxGraphDistancePointMultiTess::DistanceMinimize(parameters, out, DBL_MAX);
      sum += out.Size() > 0 ? out[0].distance : 0.0;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetLabel(std::to_string(n) + " triangles, 1000 points");
}

void BM_CgalPoints(benchmark::State& state)
{
  using Kernel = CGAL::Simple_cartesian<double>;
  using Triangle = Kernel::Triangle_3;
  using Primitive = CGAL::AABB_triangle_primitive<Kernel, std::list<Triangle>::iterator>;
  using Tree = CGAL::AABB_tree<CGAL::AABB_traits<Kernel, Primitive>>;
  const int n = kSizes[state.range(0)];
  const ZxTestMesh mesh = Sphere(ZxgVector3d(0, 0, 0), n, 64);
  // The tree's primitives hold iterators into this list, so it must outlive the tree and stay
  // unchanged. Being declared first, it is destroyed after the tree.
  std::list<Triangle> triangles;
  for (std::size_t t = 0; t < mesh.triangles.size(); ++t)
  {
    const auto c = mesh.Corners(t);
    triangles.emplace_back(Kernel::Point_3(c[0].x, c[0].y, c[0].z), Kernel::Point_3(c[1].x, c[1].y, c[1].z),
                           Kernel::Point_3(c[2].x, c[2].y, c[2].z));
  }
  Tree tree(triangles.begin(), triangles.end());
  tree.accelerate_distance_queries();
  const std::vector<ZxgVector3d> points = Points();
  for (auto _ : state)
  {
    double sum = 0.0;
    for (const ZxgVector3d& p : points)
    {
      const Kernel::Point_3 q(p.x, p.y, p.z);
      // CGAL returns the squared distance; the root makes the sum one of plain distances, as in
      // BM_Points. A squared distance of 4 adds 2.
      sum += std::sqrt(CGAL::squared_distance(q, tree.closest_point(q)));
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetLabel(std::to_string(n) + " triangles, 1000 points");
}

void PairArguments(benchmark::internal::Benchmark* b)
{
  // The bound 4 must match the length of kSizes, as must the inclusive DenseRange(0, 3) of the
  // point cases. The pair {2, 64} means 100000 triangles in 64 faces.
  for (int size = 0; size < 4; ++size)
    for (int faces : {1, 64})
      b->Args({size, faces});
}

BENCHMARK(BM_BodyPair)->Apply(PairArguments)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FclTreesBuilt)->Apply(PairArguments)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FclWithTreeBuild)->Apply(PairArguments)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Points)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CgalPoints)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
  // The first two strings of a row are function names as registered by BENCHMARK, so renaming a
  // benchmark means changing it here too.
  return ZxBenchMainWithRatios(argc, argv,
                               {{"BM_BodyPair", "BM_FclTreesBuilt", "fcl (trees)"},
                                {"BM_BodyPair", "BM_FclWithTreeBuild", "fcl (+build)"},
                                {"BM_Points", "BM_CgalPoints", "CGAL AABB"}});
}
