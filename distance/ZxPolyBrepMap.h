#pragma once
#include <cstdint>

#include <zx/base/ZxMemoryManageableObject.h>
#include <zx/containers/ZxPtr.h>
#include <zx/containers/ZxSArray.h>

#include "foundation/ZxAvelExport.h"

// The map of one poly-B-rep model from its tessellation to the kernel's exact faces: three kernel
// words, the kernel objects it holds (counted handles, owned) and a tolerance. Copies share the
// kernel objects (counts raised).
class ZX_AVEL_API ZxPolyBrepMap : public ZxMemoryManageableObject
{
public:
  ZxPolyBrepMap() = default;
  ZxPolyBrepMap(const ZxPolyBrepMap& source) = default;
  ZxPolyBrepMap& operator=(const ZxPolyBrepMap& source) = default;
  // Releases every held object, then the root part.
  ~ZxPolyBrepMap() override;

  std::uint64_t kernelWord1 = 0;
  std::uint64_t kernelWord2 = 0;
  ZxSArray<ZxPtr<ZxgCountedObject>> kernelObjects;
  double tolerance = 0.001;
  std::uint64_t kernelWord3 = 0;
};
