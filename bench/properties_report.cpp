// The properties report of many product occurrences with modeller attributes and a fillet each,
// beside the same text written straight to a wide stream (no catalog lookups, << for numbers).
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <vector>

#include <zx/model/ZxFeatures.h>
#include <zx/model/ZxModellerAttributes.h>
#include <zx/model/ZxProduct.h>
#include <zx/writers/ZxPropertiesWriters.h>

#include "properties/ZxWriterDataProperties.h"

namespace
{
// Input shared by both benchmarks. occurrences[i] and fillets[i] belong together: the two arrays
// grow in step in the constructor, and the loops below index both by the size of the first.
struct Model
{
  explicit Model(int n)
  {
    // One attribute set serves every occurrence. Direct writes its names and values (7.85 and 3)
    // as literals, so a change here must be repeated there or the two texts differ.
    ZxArrayOfModellerAttributes attributes;
    ZxModellerAttribute a(L"Material");
    a.Add(ZxModellerAttributeEntry::Double(L"Density", 7.85));
    a.Add(ZxModellerAttributeEntry::Int(L"Grade", 3));
    attributes.attributes.Add(a);
    for (int i = 0; i < n; ++i)
    {
      ZxPtr<ZxProductOccurrence> o = new ZxProductOccurrence;
      o->SetName(ZxString((L"occurrence " + std::to_wstring(i)).c_str()));
      ZxSetModellerAttributes(*o, &attributes);
      occurrences.push_back(o);
      ZxPtr<ZxFillet> f = new ZxFillet;
      ZxPtr<ZxFeatureElement> e = new ZxFeatureElement;
      // Direct spells these two settings out as the fixed words SIMPLE and AUTOMATIC, so they
      // change together.
      e->type = 1;
      e->propagationMode = 1;
      // Cycles through seven radii from 0.5 to 6.5: i = 9 gives 0.5 + 2 = 2.5.
      e->radius = 0.5 + i % 7;
      f->elements.Add(e);
      fillets.push_back(f);
    }
  }
  std::vector<ZxPtr<ZxProductOccurrence>> occurrences;
  std::vector<ZxPtr<ZxFillet>> fillets;
};

void Report(benchmark::State& state)
{
  // Built before the timed loop, so only the writing is measured.
  const Model model(int(state.range(0)));
  for (auto _ : state)
  {
    // A new stream for each iteration keeps the text from growing from one to the next.
    std::wostringstream text;
    ZxosStream stream(text);
    ZxWriterDataProperties context(stream, 0);
    for (std::size_t i = 0; i < model.occurrences.size(); ++i)
    {
      ZxWriteEntityProperties(model.occurrences[i].Get(), &context);
      ZxWriteEntityProperties(model.fillets[i].Get(), &context);
    }
    // str() copies the whole text inside the timed loop; Direct does the same, so both carry that
    // cost.
    benchmark::DoNotOptimize(text.str().size());
  }
  // One item is an occurrence together with its fillet.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The same lines written directly.
void Direct(benchmark::State& state)
{
  const Model model(int(state.range(0)));
  for (auto _ : state)
  {
    std::wostringstream text;
    for (std::size_t i = 0; i < model.occurrences.size(); ++i)
    {
      text << L"PRODUCT OCCURENCE\r" << std::endl << L"Name : " << model.occurrences[i]->GetName() << L"\r" << std::endl;
      text << L"\r" << std::endl << L"Attributes :\r\n" << std::endl;
      text << L" Material/Density = " << 7.85 << L"\r" << std::endl << L"\r" << std::endl;
      text << L" Material/Grade = " << 3 << L"\r" << std::endl << L"\r" << std::endl;
      // The counts are constants because Model gives each fillet exactly one element, which is
      // also why elements[0] below exists.
      text << L"FILLET\r" << std::endl << L"Number of Fillet Elements = " << 1 << L"\r" << std::endl << L"\r" << std::endl;
      text << L"ELEMENT " << 1 << L" :\r" << std::endl << L"Fillet Type : SIMPLE\r" << std::endl
           << L"Propagation Mode : AUTOMATIC\r" << std::endl << L"Radius = "
           << model.fillets[i]->elements[0]->radius << L"\r" << std::endl << L"\r" << std::endl;
    }
    benchmark::DoNotOptimize(text.str().size());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
} // namespace

BENCHMARK(Report)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(Direct)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
