// A host's first look at the library's data model: counted objects held by ZxPtr handles, and
// the arrays every analysis keeps its data in.
#include <cstdio>

#include <zx/base/ZxMemoryManageableObject.h>
#include <zx/containers/ZxPtr.h>
#include <zx/containers/ZxSArray.h>
#include <zx/containers/ZxTArray.h>

int main()
{
  {
    ZxSArray<ZxPtr<ZxMemoryManageableObject>> objects;
    ZxPtr<ZxMemoryManageableObject> first = new ZxMemoryManageableObject;
    for (int i = 0; i < 3; ++i)
      objects.Add(first);
    std::printf("one object held by %u handles (type id %d)\n", first->GetReferenceCount(), first->GetType());

    ZxTArray<double> values;
    for (int i = 0; i < 60; ++i)
    {
      values.Add(i * 0.5);
      if (values.GetCount() == 1 || values.GetCount() == 6 || values.GetCount() == 51)
        std::printf("after %2u values the array holds room for %u\n", values.GetCount(), values.GetCapacity());
    }
    std::printf("live objects while in use: %lld\n",
                static_cast<long long>(ZxgGetMemoryCounters().objects));
  }
  const ZxgMemoryCounters counters = ZxgGetMemoryCounters();
  std::printf("after release: %lld objects, %lld raw blocks\n", static_cast<long long>(counters.objects),
              static_cast<long long>(counters.rawBlocks));
  return counters.objects == 0 && counters.rawBlocks == 0 ? 0 : 1;
}
