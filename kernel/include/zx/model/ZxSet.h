#pragma once
#include <cstdint>

#include <zx/base/ZxExport.h>
#include <zx/containers/ZxPtr.h>
#include <zx/containers/ZxSArray.h>
#include <zx/model/ZxRepresentationItem.h>

// A geometric set: an item that groups other items (points, tessellated items, further sets).
// The set keeps its own counted reference on every item added to it, so whatever it holds lives
// as long as the set; an item may appear in several sets and more than once in one.
class ZX_KERNEL_API ZxSet : public ZxRepresentationItem
{
public:
  ZxSet() = default;
  // A copy holds the same items (each item's count raised), not copies of them.
  ZxSet(const ZxSet& source) = default;
  ZxSet& operator=(const ZxSet& source) = default;
  ~ZxSet() override;

  int GetType() const override { return ZxTypeId_Set; }
  bool IsKindOf(int typeId) const override { return typeId == ZxTypeId_Set || ZxRepresentationItem::IsKindOf(typeId); }

  // Appends item (a null handle is refused). Answers the item's position, or -1 for a null item
  // or an item that is this set itself (a set never holds itself).
  int Add(const ZxPtr<ZxRepresentationItem>& item);
  // The number of items held.
  virtual int GetNumberOfEntities() const { return int(m_entities.GetCount()); }
  // Item i (0 <= i < GetNumberOfEntities()); an index out of range throws ZxStrongAssertFailed.
  ZxRepresentationItem* GetEntity(int i) const { return m_entities[i].Get(); }
  // Releases every item held.
  void RemoveAll() { m_entities.RemoveAll(); }

private:
  ZxSArray<ZxPtr<ZxRepresentationItem>> m_entities;
};
