// Times the point-on-face services beside OpenCASCADE on the same inputs: the projection of 1e4
// seeded points onto a cylinder, a sphere, a torus and a cone (ZxgSurface::ProjectPoint beside
// GeomAPI_ProjectPointOnSurf), and the search for the face of a filleted box (26 faces, split into
// one-face models) that holds each of 1e3 and 1e4 points near it (FindFaceNearPoint beside
// BRepExtrema_DistShapeShape from a vertex to the part's shell). At the end, one line per case
// gives the two times and their ratio.
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "ZxBenchRatioTable.h"
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>

#include <zx/surfaces/ZxgElementarySurfaces.h>
#include <zx/tess/ZxGraphicParameters.h>

#include "ZxOccFaceModels.h"
#include "ZxOccTestModels.h"
#include "compare/ZxFaceRecords.h"
#include "compare/ZxPointOnFace.h"

namespace
{
// Runs two independent comparisons, with both sides of each fed from the same fixed seeds. For
// projection, a kind number selects matching surfaces from Ours and Theirs, and the points come
// from SeededPoints. For the face search, Part prepares a record tree for one side and an
// OpenCASCADE shell for the other, and PointsNearPart supplies the queries. Part also publishes
// its parameters through a global pointer, so it must stay alive while searches run. The order of
// these names must follow the case numbers in both switches.
const char* const kKinds[] = {"cylinder", "sphere", "torus", "cone"};

// Coordinates fall between -spread and spread. The generator is local, so equal arguments give
// equal points; both projection benchmarks pass 10000, 3.0 and 1.
std::vector<gp_Pnt> SeededPoints(int count, double spread, unsigned seed)
{
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(-spread, spread);
  std::vector<gp_Pnt> points;
  for (int i = 0; i < count; ++i)
    points.emplace_back(u(rng), u(rng), u(rng));
  return points;
}

std::unique_ptr<ZxgSurface> Ours(int kind)
{
  const ZxgAxis2Placement frame;
  switch (kind)
  {
  case 0:
    return std::make_unique<ZxgCylinder>(frame, 1.0);
  case 1:
    return std::make_unique<ZxgSphere>(frame, 1.0);
  case 2:
    return std::make_unique<ZxgTorus>(frame, 2.0, 0.5);
  default:
    return std::make_unique<ZxgCone>(frame, 1.0, 0.3);
  }
}

Handle(Geom_Surface) Theirs(int kind)
{
  const gp_Ax3 frame;
  switch (kind)
  {
  case 0:
    return new Geom_CylindricalSurface(frame, 1.0);
  case 1:
    return new Geom_SphericalSurface(frame, 1.0);
  case 2:
    return new Geom_ToroidalSurface(frame, 2.0, 0.5);
  default:
    // The cone's arguments come in the opposite order to ZxgCone: OpenCASCADE takes the half-angle
    // 0.3 first, then the radius 1.0. Copying the order from Ours would describe a different cone.
    return new Geom_ConicalSurface(frame, 0.3, 1.0);
  }
}

void BM_ProjectPoint(benchmark::State& state)
{
  const std::unique_ptr<ZxgSurface> surface = Ours(int(state.range(0)));
  const std::vector<gp_Pnt> points = SeededPoints(10000, 3.0, 1);
  for (auto _ : state)
  {
    double sum = 0.0;
    for (const gp_Pnt& p : points)
    {
      ZxTStructArray<ZxgSurfacePointAnswer> answers;
      const double q[3] = {p.X(), p.Y(), p.Z()};
      surface->ProjectPoint(q, true, nullptr, 1e-9, false, answers);
      // The sum is there to keep the projections from being optimised away and is not reported. A
      // point without an answer adds 0.0.
      sum += answers.GetCount() > 0 ? answers[0].distance : 0.0;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetLabel(std::string("project/") + kKinds[state.range(0)]);
}

void BM_GeomProject(benchmark::State& state)
{
  const Handle(Geom_Surface) surface = Theirs(int(state.range(0)));
  const std::vector<gp_Pnt> points = SeededPoints(10000, 3.0, 1);
  GeomAPI_ProjectPointOnSurf projector;
  // Surface and parameter window are set once, outside the timing, and Perform then takes one new
  // point after another. The window is finite although the cylinder and cone are not, and it
  // reaches far beyond the points, whose coordinates stay within 3 of zero.
  projector.Init(surface, -1e5, 1e5, -1e5, 1e5);
  for (auto _ : state)
  {
    double sum = 0.0;
    for (const gp_Pnt& p : points)
    {
      projector.Perform(p);
      // LowerDistance raises an exception when the projection found no point, so NbPoints is
      // tested first.
      sum += projector.NbPoints() > 0 ? projector.LowerDistance() : 0.0;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetLabel(std::string("project/") + kKinds[state.range(0)]);
}

// Points near the filleted box: within 0.05 of its box, many of them on no face.
std::vector<gp_Pnt> PointsNearPart(int count)
{
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  std::vector<gp_Pnt> points;
  for (int i = 0; i < count; ++i)
  {
    // On one of the six sides of the box, moved off it a little.
    const int side = int(6 * u(rng)) % 6;
    // The side number encodes axis and end: side / 2 picks the axis, side % 2 the low or high end.
    // Side 5 gives axis 2 at its high end, so z becomes 2.0 plus or minus at most 0.01. The % 6
    // above keeps the index in range should rounding make the random factor exactly 1.
    double c[3] = {4.0 * u(rng), 3.0 * u(rng), 2.0 * u(rng)};
    const double size[3] = {4.0, 3.0, 2.0};
    c[side / 2] = (side % 2) * size[side / 2] + 0.02 * (u(rng) - 0.5);
    points.emplace_back(c[0], c[1], c[2]);
  }
  return points;
}

// One object should live at a time and must not be copied: the global points at its own parameters
// member, and its destructor deletes the tree root and clears that global.
struct Part
{
  Part()
  {
    BRepPrimAPI_MakeBox box(4.0, 3.0, 2.0);
    BRepFilletAPI_MakeFillet fillet(box.Shape());
    TopTools_IndexedMapOfShape edges;
    // The map holds each of the box's 12 edges once, though two faces share each edge, so no edge
    // is filleted twice. Its indices start at 1. The 6 sides, 12 edge fillets and 8 corners make
    // 26 faces.
    TopExp::MapShapes(box.Shape(), TopAbs_EDGE, edges);
    for (int i = 1; i <= edges.Extent(); ++i)
      fillet.Add(0.5, TopoDS::Edge(edges(i)));
    // The shell is taken instead of the solid because the distance from a point inside a solid is
    // zero, which would count points beneath the surface as lying on it.
    shell = TopExp_Explorer(fillet.Shape(), TopAbs_SHELL).Current();
    const ZxPtr<ZxBrepModel> part = OccFilletedBoxItem(ZxgVector3d(4, 3, 2), 0.5);
    // The steps depend on each other: one-face models, then records collected from them, then the
    // tree built over the records.
    OccOneFaceModels(*part, faces);
    CollectFaceRecords(faces, records);
    BuildFaceRecordTree(records, &root);
    CompareGraphicParameters = &parameters;
  }
  ~Part()
  {
    // The global is cleared before the parameters member it points to is destroyed. The root node
    // needs its own delete after DeleteFaceRecordTree.
    CompareGraphicParameters = nullptr;
    DeleteFaceRecordTree(root);
    delete root;
  }
  TopoDS_Shape shell;
  ZxSArray<ZxPtr<ZxBrepModel>> faces;
  ZxSArray<ZxFaceCompareRecord*> records;
  ZxFaceRecordNode* root = nullptr;
  ZxGraphicParameters parameters{500.0, 20.0, 5};
};

void BM_FindFaceNearPoint(benchmark::State& state)
{
  Part part;
  const std::vector<gp_Pnt> points = PointsNearPart(int(state.range(0)));
  int on = 0;
  for (auto _ : state)
  {
    // Resetting the count makes the counter describe one pass over the points, however many
    // iterations run. Its value can be set beside that of BM_DistShapeShape, which uses the same
    // points and the same limit of 0.005.
    on = 0;
    for (const gp_Pnt& p : points)
    {
      ZxFaceCompareRecord* face = nullptr;
      ZxUVPair uv;
      ZxgVector3d foot;
      FindFaceNearPoint(ZxgVector3d(p.X(), p.Y(), p.Z()), part.root, 0.005, face, uv, foot, nullptr);
      on += face != nullptr;
    }
    benchmark::DoNotOptimize(on);
  }
  state.counters["on"] = on;
  state.SetLabel("faces/" + std::to_string(state.range(0)));
}

void BM_DistShapeShape(benchmark::State& state)
{
  Part part;
  const std::vector<gp_Pnt> points = PointsNearPart(int(state.range(0)));
  int on = 0;
  for (auto _ : state)
  {
    on = 0;
    for (const gp_Pnt& p : points)
    {
      BRepExtrema_DistShapeShape distance(BRepBuilderAPI_MakeVertex(p).Vertex(), part.shell);
      // Value is read only after IsDone succeeds, and the test adds 1 or 0. Over a flat part of a
      // side, an offset of 0.002 counts and one of 0.008 does not.
      on += distance.IsDone() && distance.Value() <= 0.005;
    }
    benchmark::DoNotOptimize(on);
  }
  state.counters["on"] = on;
  state.SetLabel("faces/" + std::to_string(state.range(0)));
}

// DenseRange includes both ends, so 0 to 3 covers the four kinds. The face cases below pass the
// number of points itself.
BENCHMARK(BM_ProjectPoint)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GeomProject)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindFaceNearPoint)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DistShapeShape)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
  return ZxBenchMainWithRatios(argc, argv,
                               {{"BM_ProjectPoint", "BM_GeomProject", "OpenCASCADE ms"},
                                {"BM_FindFaceNearPoint", "BM_DistShapeShape", "OpenCASCADE ms"}});
}
