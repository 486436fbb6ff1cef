// needs: cgal
// The distance band of a sphere above a plate of about 1e3, 1e4 and 1e5 triangles each (both
// directions, through ZxGDBandMultiTess::DistanceBandMinimize) beside the least work of a
// classification with CGAL: the AABB-tree distance of every vertex of each body to the other.
// And the band-face search (ZxGDBandMultiTess::DistanceBandFaceMinimize) on the same bodies cut
// into faces (the plate into 16 squares, the sphere into 8 bands), within 0.6, beside
// OpenCASCADE's face proximity (BRepExtrema_ShapeProximity) on the same triangles with that
// tolerance. Prints the ratios.
#include <benchmark/benchmark.h>

#include "ZxBenchRatioTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <list>
#include <map>
#include <string>
#include <vector>

#include <CGAL/AABB_traits.h>
#include <CGAL/AABB_tree.h>
#include <CGAL/AABB_triangle_primitive.h>
#include <CGAL/Simple_cartesian.h>

#include <BRepExtrema_ShapeProximity.hxx>

#include <ZxOccMeshShapes.h>
#include <ZxTestMeshes.h>

#include "distance/ZxDistanceBand.h"

namespace
{
// The benchmarks receive an index into this array, not a size, so the DenseRange(0, 2)
// registrations must follow when its length changes.
constexpr int kSizes[] = {1000, 10000, 100000};

struct Scene
{
  // Both meshes come out near n triangles. For n = 1000 the plate has 22 x 22 cells, 968 triangles
  // at two per cell; the sphere gets nu = 31 and 1000 / 62 + 1 = 17 rings, 2 * 31 * 16 = 992
  // triangles.
  explicit Scene(int n)
  {
    const int cells = std::max(4, int(std::sqrt(n / 2.0)));
    plate = ZxTestPlaneGridMesh(cells, cells, 8.0 / cells, 8.0 / cells);
    // The plate is 8 wide whatever its cell count; the shift by half of that puts its middle under
    // the sphere, and FaceScene relies on the resulting range of -4 to 4.
    for (ZxgVector3d& p : plate.points)
      p = p - ZxgVector3d(4, 4, 0);
    const int nu = std::max(8, int(std::sqrt(double(n))));
    // Radius 1 about z = 1.5 puts the lowest point at z = 0.5, so the bodies do not touch.
    sphere = ZxTestUvSphereMesh(ZxgVector3d(0, 0, 1.5), 1.0, nu, std::max(4, n / (2 * nu) + 1));
    tp = ZxTestMakeStoredTessData(plate);
    ts = ZxTestMakeStoredTessData(sphere);
    // The pointers are made over the raw data of tp and ts. Those members are declared first and
    // so destroyed last, which keeps the data alive as long as the pointers.
    pp = ZxTestPointer(tp.Get());
    ps = ZxTestPointer(ts.Get());
  }
  ZxTestMesh plate, sphere;
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> tp, ts;
  ZxPtr<ZxAnyTessDataPointer> pp, ps;
};

void BM_Band(benchmark::State& state)
{
  const int n = kSizes[state.range(0)];
  const Scene scene(n);
  for (auto _ : state)
  {
    // The parameters are filled again in each pass, so their set-up is part of the measured time.
    ZxGDBandParamMultiTess param(0.8, 1.5, 0.25, 1e-6, 1e-12);
    param.AddAnyTessDataPointer(true, scene.pp.Get(), nullptr);
    param.AddAnyTessDataPointer(false, scene.ps.Get(), nullptr);
    ZxGraphDistBandResult result;
    ZxGDBandMultiTess::DistanceBandMinimize(param, result);
    // The raw tessellations and the sources of the result are released here by the caller;
    // otherwise memory would grow with each pass. Wrapping a raw pointer in a ZxPtr drops it at
    // the end of the block, and the cleared slot leaves no stale pointer behind.
    for (ZxStoredSRawTessData*& raw : result.RawTessData)
    {
      const ZxPtr<ZxStoredSRawTessData> release(raw);
      raw = nullptr;
    }
    for (ZxSource* s : result.Sources)
      delete s;
  }
  // The label is the key by which the ratio table pairs two benchmarks, so it must be spelled
  // exactly as in the reference's run; a label without a partner prints no row.
  state.SetLabel(std::to_string(n) + " triangles each");
}

// The bodies of Scene cut into faces: the plate into 4 x 4 squares, the sphere into 8 runs of
// its triangles (bands from pole to pole).
struct FaceScene
{
  explicit FaceScene(int n) : base(n)
  {
    plate = base.plate;
    for (std::size_t t = 0; t < plate.triangles.size(); ++t)
    {
      // A triangle belongs to the square that holds its centroid, even if it crosses a border. A
      // centroid at (1.5, -0.5) gives i = int(2.75) = 2 and j = int(1.75) = 1, so face 6; min
      // keeps a centroid at the far border in the last square.
      const auto c = plate.Corners(t);
      const ZxgVector3d centre = (c[0] + c[1] + c[2]) * (1.0 / 3.0);
      const int i = std::min(3, int((centre.x + 4.0) / 2.0)), j = std::min(3, int((centre.y + 4.0) / 2.0));
      plate.faces[t] = 4 * j + i;
    }
    sphere = base.sphere;
    // Multiplying before the integer division matters: t / size alone would be 0 throughout. With
    // 992 triangles each face takes 124 in a row, so t = 123 gives face 0 and t = 124 face 1.
    for (std::size_t t = 0; t < sphere.triangles.size(); ++t)
      sphere.faces[t] = int(8 * t / sphere.triangles.size());
    // The tessellations in base were made before the faces were numbered, so new ones are made
    // from the renumbered copies.
    tp = ZxTestMakeStoredTessData(plate);
    ts = ZxTestMakeStoredTessData(sphere);
    pp = ZxTestPointer(tp.Get());
    ps = ZxTestPointer(ts.Get());
    occPlate = OccTriangulatedShape(plate);
    occSphere = OccTriangulatedShape(sphere);
  }
  Scene base;
  ZxTestMesh plate, sphere;
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> tp, ts;
  ZxPtr<ZxAnyTessDataPointer> pp, ps;
  TopoDS_Shape occPlate, occSphere;
};

// Both face searches share this reach so that they answer the same question. It is just above the
// sphere's lowest height of 0.5, so only the part of the sphere near its bottom can count.
constexpr double kFaceReach = 0.6;

void BM_BandFace(benchmark::State& state)
{
  const int n = kSizes[state.range(0)];
  const FaceScene scene(n);
  std::size_t pairs = 0;
  for (auto _ : state)
  {
    ZxGDBandParamMultiTess param(0.3, kFaceReach, 1.0, 1e-9, 1e-12);
    param.AddAnyTessDataPointer(true, scene.pp.Get(), nullptr);
    param.AddAnyTessDataPointer(true, scene.ps.Get(), nullptr);
    ZxGraphDistanceBandFaceResult result;
    ZxGDBandMultiTess::DistanceBandFaceMinimize(param, result);
    // Overwritten in each pass, so the counter shows the pairs of one search and not a total over
    // the passes.
    pairs = result.ArrayOfDistances().Size();
  }
  state.counters["pairs"] = double(pairs);
  state.SetLabel(std::to_string(n) + " triangles each");
}

void BM_OccFaceProximity(benchmark::State& state)
{
  const int n = kSizes[state.range(0)];
  const FaceScene scene(n);
  std::size_t pairs = 0;
  for (auto _ : state)
  {
    // Built inside the loop, so preparing the shapes for the search is timed along with the search
    // itself.
    BRepExtrema_ShapeProximity proximity(scene.occPlate, scene.occSphere, kFaceReach);
    proximity.Perform();
    pairs = 0;
    // The map leads from a face of the plate to the set of sphere faces near it. Adding up the
    // sizes of the sets gives pairs, comparable with the count of BM_BandFace; the size of the map
    // alone would give only the plate's faces.
    for (BRepExtrema_MapOfIntegerPackedMapOfInteger::Iterator it(proximity.OverlapSubShapes1()); it.More(); it.Next())
      pairs += std::size_t(it.Value().Extent());
  }
  state.counters["pairs"] = double(pairs);
  state.SetLabel(std::to_string(n) + " triangles each");
}

void BM_CgalVertexDistances(benchmark::State& state)
{
  using Kernel = CGAL::Simple_cartesian<double>;
  using Triangle = Kernel::Triangle_3;
  using Primitive = CGAL::AABB_triangle_primitive<Kernel, std::list<Triangle>::iterator>;
  using Tree = CGAL::AABB_tree<CGAL::AABB_traits<Kernel, Primitive>>;
  const int n = kSizes[state.range(0)];
  const Scene scene(n);
  auto triangles = [](const ZxTestMesh& mesh) {
    std::list<Triangle> out;
    for (std::size_t t = 0; t < mesh.triangles.size(); ++t)
    {
      const auto c = mesh.Corners(t);
      out.emplace_back(Kernel::Point_3(c[0].x, c[0].y, c[0].z), Kernel::Point_3(c[1].x, c[1].y, c[1].z),
                       Kernel::Point_3(c[2].x, c[2].y, c[2].z));
    }
    return out;
  };
  for (auto _ : state)
  {
    double sum = 0.0;
    // Side 0 measures the plate's vertices against a tree of the sphere, side 1 the sphere's
    // vertices against a tree of the plate.
    for (int side = 0; side < 2; ++side)
    {
      // The tree's primitives hold iterators into this list, so the list must outlive the tree and
      // stay unchanged. Converting the triangles and building the tree are both timed.
      std::list<Triangle> list = triangles(side == 0 ? scene.sphere : scene.plate);
      Tree tree(list.begin(), list.end());
      tree.accelerate_distance_queries();
      for (const ZxgVector3d& p : (side == 0 ? scene.plate : scene.sphere).points)
        sum += tree.squared_distance(Kernel::Point_3(p.x, p.y, p.z));
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetLabel(std::to_string(n) + " triangles each");
}

BENCHMARK(BM_Band)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CgalVertexDistances)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BandFace)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OccFaceProximity)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
  return ZxBenchMainWithRatios(argc, argv,
                               {{"BM_Band", "BM_CgalVertexDistances", "CGAL ms"},
                                {"BM_BandFace", "BM_OccFaceProximity", "OpenCASCADE ms"}});
}
