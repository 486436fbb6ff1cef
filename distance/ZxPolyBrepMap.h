#pragma once
#include <cstdint>

#include <zx/base/ZxMemoryManageableObject.h>
#include <zx/containers/ZxPtr.h>
#include <zx/containers/ZxSArray.h>

#include "foundation/ZxAvelExport.h"

class ZxAnyTessDataPointer;
class ZxFace;
class ZxTransformation3d;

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

  // Sets the map on the tessellation of a poly-B-rep model whose faces are placed by placement
  // (null: the identity); the tolerance is kept. Earlier faces are dropped.
  static void Init(ZxPolyBrepMap& map, const ZxAnyTessDataPointer* tessellation, double tolerance,
                   const ZxTransformation3d* placement);
  // The exact face of the tessellation's face record face, which holds the triangle of that
  // ordinal: the planar triangles of the face, placed, made once per face and kept by the map.
  // 0, or -1 (out null) when the face is out of range or has no triangle.
  static int GetFace(ZxPolyBrepMap& map, int face, int triangle, ZxPtr<ZxFace>& out);

  std::uint64_t kernelWord1 = 0;
  std::uint64_t kernelWord2 = 0;
  ZxSArray<ZxPtr<ZxgCountedObject>> kernelObjects;
  double tolerance = 0.001;
  std::uint64_t kernelWord3 = 0;
};
