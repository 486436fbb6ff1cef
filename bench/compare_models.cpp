// Times the face-by-face comparison (CompareZxSurfaces) of a plate with k x k through holes (k = 5,
// 17, 55: about 30, 300 and 3000 faces) against a copy moved by 0.3 tol (every face found) and
// against a copy whose first hole is cut again 0.1 aside (that hole and the plate's top and bottom
// differ), beside OpenCASCADE's BRepExtrema_ShapeProximity, which finds the pairs of faces of two
// meshed shapes that come within tol of each other, on meshes of the same chord height. The
// comparison tessellates, matches edge samples, splits and samples every face inside the timed
// loop; the proximity search is given shapes meshed once beforehand and builds its trees in the
// loop. At the end, one line per case gives the two times and their ratio.
#include <cmath>
#include <cstdio>
#include <string>

#include <benchmark/benchmark.h>

#include <BRepBuilderAPI_Transform.hxx>
#include <BRepExtrema_ShapeProximity.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Trsf.hxx>

#include "ZxBenchRatioTable.h"
#include "ZxOccFaceModels.h"
#include "ZxOccTestModels.h"
#include "ZxOccTestShapes.h"
#include "ZxTestMeshes.h"

#include "compare/ZxFaceComparison.h"

namespace
{
constexpr double kTolerance = 0.01;
constexpr double kThickness = 0.5;
constexpr double kRadius = 0.25;
const int kSides[] = {5, 17, 55};

enum Scenario
{
  kMoved,
  kHoleRecut,
};
const char* const kScenarioNames[] = {"moved 0.3 tol", "hole recut"};

struct Case
{
  Case(Scenario scenario, int k)
  {
    const double side = double(k);
    plate = OccPlateWithHolesItem(side, side, kThickness, k, k, kRadius);
    const double d = 0.3 * kTolerance / std::sqrt(3.0);
    if (scenario == kMoved)
    {
      placement = ZxTestPlacement(ZxgVector3d(0, 0, 1), 0.0, ZxgVector3d(d, d, d));
      other = plate;
    }
    else
    {
      ZxgAxis2Placement axis;
      axis.location = {0.6, 0.5, -kThickness};
      const ZxPtr<ZxBrepModel> pin = OccCylinderItem(axis, kRadius, 3.0 * kThickness);
      other = OccBooleanItem(*plate, *pin, ZxOccBooleanOperation::Cut);
    }
    OccOneFaceModels(*plate, facesA);
    OccOneFaceModels(*other, facesB);
    for (const ZxPtr<ZxBrepModel>& f : facesB)
      f->SetPlacement(placement.Get());

    // The same shapes for the proximity search, the copy moved as ours is, both meshed with the
    // chord height of our tessellations (the diagonal over 500).
    shapeA = OccShapeOf(*plate);
    shapeB = OccShapeOf(*other);
    if (scenario == kMoved)
    {
      gp_Trsf move;
      move.SetTranslation(gp_Vec(d, d, d));
      shapeB = BRepBuilderAPI_Transform(shapeB, move, true).Shape();
    }
    const double chord = std::sqrt(2.0 * side * side + kThickness * kThickness) / 500.0;
    BRepMesh_IncrementalMesh(shapeA, chord, false, 20.0 * M_PI / 180.0);
    BRepMesh_IncrementalMesh(shapeB, chord, false, 20.0 * M_PI / 180.0);
  }
  ZxPtr<ZxBrepModel> plate, other;
  ZxPtr<ZxCartesianTransformation3d> placement;
  ZxSArray<ZxPtr<ZxBrepModel>> facesA, facesB;
  TopoDS_Shape shapeA, shapeB;
};

std::string CaseName(int scenario, int k)
{
  return std::string(kScenarioNames[scenario]) + "/" + std::to_string(k) + "x" + std::to_string(k);
}

void BM_CompareZxSurfaces(benchmark::State& state)
{
  const Case c(Scenario(state.range(0)), int(state.range(1)));
  int notFound = 0;
  for (auto _ : state)
  {
    ZxSArray<ZxCompareResult> ra, rb;
    const int status = CompareZxSurfaces(c.facesA, c.facesB, kTolerance, ra, rb, nullptr, nullptr, nullptr, nullptr);
    if (status != 0)
    {
      state.SkipWithError("the comparison failed");
      return;
    }
    notFound = 0;
    for (const ZxCompareResult& r : ra)
      notFound += r.found ? 0 : 1;
    for (const ZxCompareResult& r : rb)
      notFound += r.found ? 0 : 1;
    benchmark::DoNotOptimize(notFound);
  }
  state.counters["faces"] = double(c.facesA.GetCount() + c.facesB.GetCount());
  state.counters["not found"] = notFound;
  state.SetLabel(CaseName(int(state.range(0)), int(state.range(1))));
}

void BM_OccShapeProximity(benchmark::State& state)
{
  const Case c(Scenario(state.range(0)), int(state.range(1)));
  for (auto _ : state)
  {
    BRepExtrema_ShapeProximity proximity(kTolerance);
    proximity.LoadShape1(c.shapeA);
    proximity.LoadShape2(c.shapeB);
    proximity.Perform();
    benchmark::DoNotOptimize(proximity.IsDone());
  }
  // The pairs are counted by a search of their own after the timing: the one inside the timed
  // loop answered no pair here.
  BRepExtrema_ShapeProximity proximity(kTolerance);
  proximity.LoadShape1(c.shapeA);
  proximity.LoadShape2(c.shapeB);
  proximity.Perform();
  const int pairs = proximity.IsDone() ? proximity.OverlapSubShapes1().Extent() : -1;
  state.counters["faces of A near B"] = pairs;
  state.SetLabel(CaseName(int(state.range(0)), int(state.range(1))));
}

void Arguments(benchmark::internal::Benchmark* b)
{
  for (int scenario = kMoved; scenario <= kHoleRecut; ++scenario)
    for (int k : kSides)
      b->Args({scenario, k});
  b->Unit(benchmark::kMillisecond);
  b->Iterations(1);
}

BENCHMARK(BM_CompareZxSurfaces)->Apply(Arguments);
BENCHMARK(BM_OccShapeProximity)->Apply(Arguments);

} // namespace

int main(int argc, char** argv)
{
  return ZxBenchMainWithRatios(argc, argv,
                               {{"BM_CompareZxSurfaces", "BM_OccShapeProximity", "OCC proximity ms"}});
}
