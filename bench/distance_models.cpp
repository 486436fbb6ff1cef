// needs: fcl
// The distance between two models beside independent libraries on the same inputs: the B-rep
// pairs through ZxDistance::Calculate (tessellation search, then exact refinement) beside
// BRepExtrema_DistShapeShape on the two shapes: two boxes (6 + 6 faces), a filleted box and a
// sphere (26 + 1), a plate with 10 x 10 holes (106 faces) and a cylinder; the mesh pairs
// (poly-B-rep/poly-B-rep) on two UV spheres of about 1e4 and 1e5 triangles each, and a mesh sphere
// against an exact sphere measured on its tessellation of about as many triangles
// (poly-B-rep/B-rep), beside fcl::distance on BVHModel<OBBRSS> of the same triangles (trees built
// outside the timing). Prints the ratios.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include <BRepExtrema_DistShapeShape.hxx>
#include <TopoDS_Shape.hxx>

#include <fcl/narrowphase/collision_object.h>
#include <fcl/narrowphase/distance.h>

#include <zx/model/ZxPolyBrepModel.h>
#include <zx/tess/ZxTessIterators.h>

#include "ZxBenchRatioTable.h"
#include "ZxOccTestModels.h"
#include "ZxOccTestShapes.h"
#include "ZxTestFcl.h"
#include "ZxTestMeshes.h"
#include "distance/ZxDistance.h"

namespace
{
// Where every timed answer goes, so that no measurement is optimised away (a volatile store keeps
// the value itself intact, which an empty asm on a double in a register need not).
volatile double g_sink = 0.0;

struct ExactPair
{
  std::string label;
  ZxPtr<ZxBrepModel> a, b;
  ZxPtr<ZxAnyTessDataPointer> pa, pb;
  TopoDS_Shape sa, sb;
};

ZxOccItemOptions Meshed()
{
  ZxOccItemOptions options;
  options.chordHeight = 0.01;
  return options;
}

ExactPair MakeExact(int which)
{
  ExactPair pair;
  switch (which)
  {
  case 0:
    pair.label = "box / box (6 + 6 faces)";
    pair.a = OccBoxItem({0, 0, 0}, {1, 1, 1}, Meshed());
    pair.b = OccBoxItem({1.25, 0.3, 0.2}, {2.25, 1.3, 1.2}, Meshed());
    break;
  case 1:
    pair.label = "filleted box / sphere (26 + 1)";
    pair.a = OccFilletedBoxItem({1, 1, 1}, 0.1, Meshed());
    pair.b = OccSphereItem({2, 2, 2}, 0.5, Meshed());
    break;
  default:
  {
    pair.label = "plate 100 holes / cylinder";
    pair.a = OccPlateWithHolesItem(10, 10, 0.5, 10, 10, 0.2, Meshed());
    ZxgAxis2Placement axis;
    axis.location = ZxgVector3d(5.3, 5.2, 1.0);
    pair.b = OccCylinderItem(axis, 0.3, 2.0, Meshed());
    break;
  }
  }
  pair.pa = ZxTestPointer(pair.a->GetTessellation().Get());
  pair.pb = ZxTestPointer(pair.b->GetTessellation().Get());
  pair.sa = OccShapeOf(*pair.a);
  pair.sb = OccShapeOf(*pair.b);
  return pair;
}

// Our request on two items with their tessellation pointers, timed; the distance as a counter.
void TimeOurs(benchmark::State& state, const ZxRepresentationItem& a, const ZxRepresentationItem& b,
              const ZxAnyTessDataPointer* pa, const ZxAnyTessDataPointer* pb, const std::string& label)
{
  ZxDistanceParameters parameters(1e-7);
  parameters.SetAnyTessArg1(pa);
  parameters.SetAnyTessArg2(pb);
  double d = -1.0;
  for (auto _ : state)
  {
    ZxSArray<ZxDistanceResult> results;
    const int status = ZxDistance::Calculate(a, b, parameters, results);
    d = status == 0 && results.GetCount() == 1 ? results[0].Result() : -1.0;
    g_sink = d;
  }
  state.counters["distance"] = d;
  state.SetLabel(label);
}

// fcl::distance of two meshes, their trees built outside the timing.
void TimeFcl(benchmark::State& state, const ZxTestMesh& a, const ZxTestMesh& b, const std::string& label)
{
  auto ga = ZxTestFclMesh(a), gb = ZxTestFclMesh(b);
  double d = -1.0;
  for (auto _ : state)
  {
    fcl::CollisionObjectd oa(ga), ob(gb);
    fcl::DistanceRequestd request(true);
    fcl::DistanceResultd result;
    fcl::distance(&oa, &ob, request, result);
    d = result.min_distance;
    g_sink = d;
  }
  state.counters["distance"] = d;
  state.SetLabel(label);
}

void BM_ExactPair(benchmark::State& state)
{
  const ExactPair pair = MakeExact(int(state.range(0)));
  TimeOurs(state, *pair.a, *pair.b, pair.pa.Get(), pair.pb.Get(), pair.label);
}

void BM_OccPair(benchmark::State& state)
{
  const ExactPair pair = MakeExact(int(state.range(0)));
  double d = -1.0;
  for (auto _ : state)
  {
    BRepExtrema_DistShapeShape extrema(pair.sa, pair.sb);
    d = extrema.IsDone() ? extrema.Value() : -1.0;
    g_sink = d;
  }
  state.counters["distance"] = d;
  state.SetLabel(pair.label);
}

// A UV sphere of about n triangles in 64 faces.
ZxTestMesh Sphere(const ZxgVector3d& centre, int n)
{
  const int nu = std::max(8, int(std::sqrt(double(n))));
  const int nv = std::max(4, n / (2 * nu) + 1);
  ZxTestMesh mesh = ZxTestUvSphereMesh(centre, 1.0, nu, nv);
  const std::size_t count = mesh.faces.size();
  for (std::size_t i = 0; i < count; ++i)
    mesh.faces[i] = int(i * 64 / count);
  return mesh;
}

struct MeshPair
{
  explicit MeshPair(int n)
    : a(Sphere({0, 0, 0}, n)),
      b(Sphere({2.1, 0.3, 0}, n)),
      ma(ZxTestMakePolyBrepItem(a)),
      mb(ZxTestMakePolyBrepItem(b)),
      ta(ZxTestMakeStoredTessData(a)),
      tb(ZxTestMakeStoredTessData(b)),
      pa(ZxTestPointer(ta.Get())),
      pb(ZxTestPointer(tb.Get()))
  {
  }
  ZxTestMesh a, b;
  ZxPtr<ZxPolyBrepModel> ma, mb;
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> ta, tb;
  ZxPtr<ZxAnyTessDataPointer> pa, pb;
};

constexpr int kMeshSizes[] = {10000, 100000};

std::string MeshLabel(int n)
{
  return std::to_string(n) + " triangles each";
}

void BM_MeshPair(benchmark::State& state)
{
  const MeshPair pair(kMeshSizes[state.range(0)]);
  TimeOurs(state, *pair.ma, *pair.mb, pair.pa.Get(), pair.pb.Get(), MeshLabel(kMeshSizes[state.range(0)]));
}

void BM_FclMeshPair(benchmark::State& state)
{
  const MeshPair pair(kMeshSizes[state.range(0)]);
  TimeFcl(state, pair.a, pair.b, MeshLabel(kMeshSizes[state.range(0)]));
}

// The triangles of a model's tessellation as a mesh (one face per face record), for FCL.
ZxTestMesh MeshOf(const ZxAnyTessData& tessellation)
{
  ZxTestMesh mesh;
  const float* xyz = tessellation.GetCoordinates();
  for (std::uint32_t i = 0; i + 2 < tessellation.GetCoordinateCount(); i += 3)
    mesh.points.push_back({xyz[i], xyz[i + 1], xyz[i + 2]});
  std::uint32_t count = 0;
  const ZxAnySolidFaceTessData* records = tessellation.GetFaceRecords(count);
  for (std::uint32_t r = 0; r < count; ++r)
  {
    ZxAnyIteratorTriangle iterator(records + r, &tessellation);
    std::uint32_t c[3];
    while (iterator.NextTriangleIndices(c) == 0)
    {
      mesh.triangles.push_back({c[0] / 3, c[1] / 3, c[2] / 3});
      mesh.faces.push_back(int(r));
    }
  }
  return mesh;
}

// A mesh sphere beside an exact sphere whose tessellation has about as many triangles.
struct MeshBrepPair
{
  explicit MeshBrepPair(int n) : mesh(Sphere({0, 0, 0}, n))
  {
    ZxOccItemOptions options;
    // The chord height that gives the unit sphere about n triangles (measured: the mesher makes
    // about 2.8 times more than the estimate from the triangles' size).
    options.chordHeight = 2.8 * 4.0 * 3.14159 / (0.43 * double(n)) / 8.0;
    brep = OccSphereItem({2.1, 0.3, 0}, 1.0, options);
    model = ZxTestMakePolyBrepItem(mesh);
    tess = ZxTestMakeStoredTessData(mesh);
    pointer = ZxTestPointer(tess.Get());
    brepPointer = ZxTestPointer(brep->GetTessellation().Get());
    brepMesh = MeshOf(*brep->GetTessellation());
  }
  ZxTestMesh mesh, brepMesh;
  ZxPtr<ZxBrepModel> brep;
  ZxPtr<ZxPolyBrepModel> model;
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> tess;
  ZxPtr<ZxAnyTessDataPointer> pointer, brepPointer;
};

std::string MeshBrepLabel(const MeshBrepPair& pair)
{
  return std::to_string(pair.mesh.triangles.size()) + " + " + std::to_string(pair.brepMesh.triangles.size()) +
         " triangles";
}

void BM_MeshBrepPair(benchmark::State& state)
{
  const MeshBrepPair pair(kMeshSizes[state.range(0)]);
  TimeOurs(state, *pair.model, *pair.brep, pair.pointer.Get(), pair.brepPointer.Get(), MeshBrepLabel(pair));
}

void BM_FclMeshBrepPair(benchmark::State& state)
{
  const MeshBrepPair pair(kMeshSizes[state.range(0)]);
  TimeFcl(state, pair.mesh, pair.brepMesh, MeshBrepLabel(pair));
}

BENCHMARK(BM_ExactPair)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OccPair)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeshPair)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FclMeshPair)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeshBrepPair)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FclMeshBrepPair)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
  return ZxBenchMainWithRatios(argc, argv,
                               {{"BM_ExactPair", "BM_OccPair", "DistShapeShape"},
                                {"BM_MeshPair", "BM_FclMeshPair", "fcl (trees built)"},
                                {"BM_MeshBrepPair", "BM_FclMeshBrepPair", "fcl (trees built)"}});
}
