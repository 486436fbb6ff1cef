// Times the planar section of exact solids (ZxSection::Compute over all faces: each face cut by
// the kernel, the pieces joined into curves) beside the modelling kernel's own section of the
// whole solid by the plane (BRepAlgoAPI_Section of the shape and a gp_Pln, which gives the
// section edges without joining them) on the same solids: a box, a cylinder, a box with rounded
// edges, and plates with 2 x 2, 10 x 10 and 30 x 30 holes (about 10 to 900 faces). The plane is
// slightly tilted through the middle of each solid. At the end, one line per solid gives the two
// times and their ratio.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <BRepAlgoAPI_Section.hxx>
#include <TopExp_Explorer.hxx>
#include <gp_Pln.hxx>

#include <benchmark/benchmark.h>

#include "ZxBenchRatioTable.h"

#include <zx/brep/ZxFaceMap.h>
#include <zx/model/ZxCurveItem.h>

#include "ZxOccTestModels.h"
#include "ZxOccTestShapes.h"

#include "section/ZxSection.h"

namespace
{
struct Solid
{
  std::string name;
  ZxPtr<ZxBrepModel> model;
  ZxgVector3d origin;
  ZxgVector3d normal;
};

const std::vector<Solid>& Solids()
{
  static const std::vector<Solid> solids = [] {
    std::vector<Solid> s;
    const ZxgVector3d tilt(0.05, 0.03, 1.0);
    s.push_back({"box", OccBoxItem({0, 0, 0}, {3, 2, 1}), {1.5, 1.0, 0.5}, tilt});
    s.push_back({"cylinder", OccCylinderItem(ZxgAxis2Placement(), 1.0, 3.0), {0, 0, 1.5}, tilt});
    s.push_back({"rounded box", OccFilletedBoxItem({4, 4, 4}, 0.5), {2, 2, 2}, tilt});
    for (int n : {2, 10, 30})
    {
      const double size = n;
      s.push_back({"plate " + std::to_string(n) + "x" + std::to_string(n) + " holes",
                   OccPlateWithHolesItem(size, size, 0.5, n, n, 0.3), {0.5 * size, 0.5 * size, 0.25},
                   ZxgVector3d(0.002, 0.001, 1.0)});
    }
    return s;
  }();
  return solids;
}

std::string Label(const Solid& solid) { return solid.name + " (" + std::to_string(solid.model->GetFaceCount()) + " faces)"; }

void BM_Section(benchmark::State& state)
{
  const Solid& solid = Solids()[std::size_t(state.range(0))];
  ZxPtr<ZxFaceMap> map(new ZxFaceMap(solid.model.Get(), nullptr, 1e-6, nullptr));
  ZxTArray<int> faces;
  for (int k = 0; k < solid.model->GetFaceCount(); ++k)
    faces.Add(k);
  ZxSection section;
  section.SetPlane(solid.origin, solid.normal);
  ZxSArray<ZxPtr<ZxCurve>> curves;
  for (auto _ : state)
  {
    section.SetFacesToCut(faces);
    benchmark::DoNotOptimize(section.Compute(map, curves));
  }
  state.counters["curves"] = double(curves.GetCount());
  state.SetLabel(Label(solid));
}

void BM_OccSection(benchmark::State& state)
{
  const Solid& solid = Solids()[std::size_t(state.range(0))];
  const TopoDS_Shape shape = OccShapeOf(*solid.model);
  const gp_Pln plane(gp_Pnt(solid.origin.x, solid.origin.y, solid.origin.z),
                     gp_Dir(solid.normal.x, solid.normal.y, solid.normal.z));
  int edges = 0;
  for (auto _ : state)
  {
    BRepAlgoAPI_Section cut(shape, plane, false);
    cut.Approximation(true);
    cut.SetRunParallel(false);
    cut.Build();
    edges = 0;
    for (TopExp_Explorer e(cut.Shape(), TopAbs_EDGE); e.More(); e.Next())
      ++edges;
    benchmark::DoNotOptimize(edges);
  }
  state.counters["edges"] = double(edges);
  state.SetLabel(Label(solid));
}

void Arguments(benchmark::internal::Benchmark* b)
{
  for (std::size_t k = 0; k < Solids().size(); ++k)
    b->Arg(int(k));
  b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_Section)->Apply(Arguments);
BENCHMARK(BM_OccSection)->Apply(Arguments);

} // namespace

int main(int argc, char** argv)
{
  return ZxBenchMainWithRatios(argc, argv,
                               {{"BM_Section", "BM_OccSection", "OCC section ms"}});
}
