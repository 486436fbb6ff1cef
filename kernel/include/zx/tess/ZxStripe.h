#pragma once
#include <cstdint>

#include <zx/base/ZxExport.h>
#include <zx/base/ZxMemoryManageableObject.h>
#include <zx/containers/ZxPtr.h>
#include <zx/containers/ZxSArray.h>
#include <zx/containers/ZxTArray.h>
#include <zx/geom/ZxMatrix.h>
#include <zx/geom/ZxgBoundingBox.h>

class ZxPoolOfPoints;

// A counted polyline of a tessellation (the tessellated edge of a face): point offsets into a
// pool, (u, v) parameter pairs of its points, two further arrays, then the ints 3 and -1.
class ZX_KERNEL_API ZxStripe : public ZxMemoryManageableObject
{
public:
  ZxStripe();
  ZxStripe(const ZxStripe&) = delete;
  ZxStripe& operator=(const ZxStripe&) = delete;
  ~ZxStripe() override;

  int GetType() const override { return ZxTypeId_Stripe; }
  bool IsKindOf(int typeId) const override
  {
    return typeId == ZxTypeId_Stripe || ZxMemoryManageableObject::IsKindOf(typeId);
  }

  // The box of the stripe's points in pool under matrix (null: none). 0, or -1 when empty.
  int ComputeBox(const ZxPoolOfPoints& pool, ZxgBoundingBox& box, const ZxMatrix* matrix) const;

  ZxTArray<std::uint32_t> indices;
  ZxTArray<float> parameters;
  ZxTArray<std::uint32_t> third;
  ZxTArray<std::uint32_t> fourth;
  int dimension = 3;
  int edgeId = -1;
};

// A counted group of stripes (the edges of one loop).
class ZX_KERNEL_API ZxArrayOfStripes : public ZxMemoryManageableObject
{
public:
  ZxArrayOfStripes();
  ZxArrayOfStripes(const ZxArrayOfStripes&) = delete;
  ZxArrayOfStripes& operator=(const ZxArrayOfStripes&) = delete;
  ~ZxArrayOfStripes() override;

  int GetType() const override { return ZxTypeId_ArrayOfStripes; }
  bool IsKindOf(int typeId) const override
  {
    return typeId == ZxTypeId_ArrayOfStripes || ZxMemoryManageableObject::IsKindOf(typeId);
  }

  ZxSArray<ZxPtr<ZxStripe>> stripes;
};
