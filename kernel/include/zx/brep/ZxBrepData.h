#pragma once
#include <zx/base/ZxExport.h>
#include <zx/base/ZxMemoryManageableObject.h>

// The B-rep data a model may keep beside its topology, which model-wide validation checks.
class ZX_KERNEL_API ZxBrepData : public ZxMemoryManageableObject
{
public:
  ZxBrepData() = default;
  ZxBrepData(const ZxBrepData&) = delete;
  ZxBrepData& operator=(const ZxBrepData&) = delete;
  ~ZxBrepData() override = default;

  int GetType() const override { return ZxTypeId_BrepData; }
  bool IsKindOf(int typeId) const override
  {
    return typeId == ZxTypeId_BrepData || ZxMemoryManageableObject::IsKindOf(typeId);
  }

  // Checks the data: answers 0 when it is sound, with the number of faults found in faults. The
  // base keeps nothing to check.
  virtual int Validate(int& faults)
  {
    faults = 0;
    return 0;
  }
};
