// Times the whole properties report of exact parts of about 30, 300 and 3000 faces (rows of boxes
// with rounded edges): the model's title, face count and box from its exact geometry, then every
// face with its surface and its trim curves in space and in the parameter plane, in full detail
// (flags 4), to a wide string stream; beside OpenCASCADE's BRepTools::Dump of the same shape to a
// narrow string stream. The parts are built once, outside the timing; the table at the end gives
// both times per part and their ratio.
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <BRepTools.hxx>

#include <zx/brep/ZxBrepModel.h>
#include <zx/brep/ZxTopology.h>
#include <zx/containers/ZxPtr.h>
#include <zx/writers/ZxPropertiesWriters.h>

#include "../kernel/src/occ/ZxOccBrepModel.h"
#include "ZxBenchRatioTable.h"
#include "ZxBenchRoundedBoxes.h"
#include "properties/ZxWriterDataProperties.h"

namespace
{
struct Part
{
  TopoDS_Shape shape;
  ZxPtr<ZxBrepModel> model;
  std::vector<ZxPtr<ZxFace>> faces;
};

// A row of boxes rounded boxes in one model, with its faces.
Part MakePart(int boxes)
{
  const TopoDS_Shape compound = ZxBenchRoundedBoxRow(boxes);
  Part part;
  part.shape = compound;
  part.model = ZxPtr<ZxBrepModel>(zx::occ::ZxOccBrepModel::Create(compound));
  for (int k = 0; k < part.model->GetFaceCount(); ++k)
  {
    ZxPtr<ZxFace> face;
    if (part.model->GetFace(k, face) == 0)
      part.faces.push_back(face);
  }
  return part;
}

const Part& PartOf(int boxes)
{
  return ZxBenchPartOf(boxes, &MakePart);
}

const int kBoxes[] = {1, 12, 115};

std::string Label(const Part& part)
{
  return std::to_string(part.faces.size()) + " faces";
}

void BM_Report(benchmark::State& state)
{
  const Part& part = PartOf(kBoxes[state.range(0)]);
  std::size_t size = 0;
  for (auto _ : state)
  {
    std::wostringstream text;
    ZxosStream stream(text);
    ZxWriterDataProperties context(stream, ZxPropertiesFlag_FullDetail);
    ZxWriteEntityProperties(part.model.Get(), &context);
    context.SetOptRepItem(part.model.Get());
    for (const ZxPtr<ZxFace>& face : part.faces)
      ZxWriteEntityProperties(face.Get(), &context);
    size = text.str().size();
    benchmark::DoNotOptimize(size);
  }
  state.counters["characters"] = double(size);
  state.SetLabel(Label(part));
}

void BM_BRepToolsDump(benchmark::State& state)
{
  const Part& part = PartOf(kBoxes[state.range(0)]);
  std::size_t size = 0;
  for (auto _ : state)
  {
    std::ostringstream text;
    BRepTools::Dump(part.shape, text);
    size = text.str().size();
    benchmark::DoNotOptimize(size);
  }
  state.counters["characters"] = double(size);
  state.SetLabel(Label(part));
}

BENCHMARK(BM_Report)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BRepToolsDump)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
  return ZxBenchMainWithRatios(argc, argv,
                               {{"BM_Report", "BM_BRepToolsDump", "BRepTools::Dump ms"}});
}
