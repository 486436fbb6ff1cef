#pragma once
#include <zx/base/ZxExport.h>
#include <zx/base/ZxTypeIds.h>
#include <zx/base/ZxgObject.h>

// Root of the kernel's model objects and of this library's parameter, result and computation
// classes (type id 1000040). IsKindOf answers only its own id.
class ZX_KERNEL_API ZxMemoryManageableObject : public ZxgObjectWithAdditionalData
{
public:
  ZxMemoryManageableObject() = default;
  ZxMemoryManageableObject(const ZxMemoryManageableObject&) = default;
  ZxMemoryManageableObject& operator=(const ZxMemoryManageableObject&) = default;
  ~ZxMemoryManageableObject() override = default;

  int GetType() const override { return ZxTypeId_MemoryManageableObject; }
  bool IsKindOf(int typeId) const override { return typeId == ZxTypeId_MemoryManageableObject; }
};
