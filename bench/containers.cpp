// Growth of the library's arrays beside std::vector, element by element.
#include <vector>

#include <benchmark/benchmark.h>

#include <zx/containers/ZxPtr.h>
#include <zx/containers/ZxSArray.h>
#include <zx/containers/ZxTArray.h>
#include <zx/base/ZxMemoryManageableObject.h>

static void BM_ZxTArrayAdd(benchmark::State& state)
{
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state)
  {
    // The array is made anew in each pass, so the time covers growth from empty to n elements and
    // the release at the end of the pass.
    ZxTArray<unsigned int> values;
    for (int i = 0; i < n; ++i)
      values.Add(static_cast<unsigned int>(i));
    benchmark::DoNotOptimize(values.GetData());
  }
  // Counting n items per pass turns the time into a rate per element, which can be compared
  // between sizes.
  state.SetItemsProcessed(state.iterations() * n);
}
// Range steps by the library's default factor of 8 between its ends: 256, 512, 4096, 32768,
// 262144, 1048576.
BENCHMARK(BM_ZxTArrayAdd)->Range(1 << 8, 1 << 20);

static void BM_StdVectorPushBack(benchmark::State& state)
{
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state)
  {
    std::vector<unsigned int> values;
    for (int i = 0; i < n; ++i)
      values.push_back(static_cast<unsigned int>(i));
    benchmark::DoNotOptimize(values.data());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_StdVectorPushBack)->Range(1 << 8, 1 << 20);

static void BM_ZxSArrayOfHandlesAdd(benchmark::State& state)
{
  const int n = static_cast<int>(state.range(0));
  // One object made before the timing serves all n handles, so the loop measures handle copies and
  // array growth, not object creation.
  ZxPtr<ZxMemoryManageableObject> object = new ZxMemoryManageableObject;
  for (auto _ : state)
  {
    ZxSArray<ZxPtr<ZxMemoryManageableObject>> handles;
    for (int i = 0; i < n; ++i)
      handles.Add(object);
    benchmark::DoNotOptimize(handles.GetData());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ZxSArrayOfHandlesAdd)->Range(1 << 8, 1 << 16);

BENCHMARK_MAIN();
