#pragma once
#include <cstdint>

#include <zx/base/ZxExport.h>
#include <zx/base/ZxTypeIds.h>
#include <zx/base/ZxgMemory.h>
#include <zx/containers/ZxPtr.h>

// A counted object carries an unsigned 32-bit reference count. A new object has count 0; the
// first ZxPtr that takes it raises the count to 1, and the release of the last one destroys the
// object through its virtual destructor. The count is never copied.
class ZX_KERNEL_API ZxgCountedObject : public ZxgMemoryObject
{
public:
  ZxgCountedObject() = default;
  ZxgCountedObject(const ZxgCountedObject&) : ZxgMemoryObject() {}
  ZxgCountedObject& operator=(const ZxgCountedObject&) { return *this; }
  ~ZxgCountedObject() override = default;

  std::uint32_t GetReferenceCount() const { return m_referenceCount; }
  void AddReference() { ++m_referenceCount; }
  // Lowers the count; at 0 deletes the object. Answers the count after the release.
  std::uint32_t RemoveReference()
  {
    const std::uint32_t count = --m_referenceCount;
    if (count == 0)
      delete this;
    return count;
  }

private:
  std::uint32_t m_referenceCount = 0;
};

// A counted object with an integer type id. IsKindOf answers true for the class's own id and the
// ids of its bases; the root answers false for every id.
class ZX_KERNEL_API ZxgCountedObjectWithType : public ZxgCountedObject
{
public:
  virtual int GetType() const { return ZxTypeId_None; }
  virtual bool IsKindOf(int typeId) const { return typeId != ZxTypeId_None && typeId == GetType(); }
};

struct ZxgAdditionalDataEntry;

// The root part of the model's objects: a counted, typed object that can carry additional data,
// counted objects filed by an integer kind (kind 10400 links an item to its tessellation record).
// Copies share the additional data; the reference count is never copied.
class ZX_KERNEL_API ZxgObjectWithAdditionalData : public ZxgCountedObjectWithType
{
public:
  ZxgObjectWithAdditionalData() = default;
  ZxgObjectWithAdditionalData(const ZxgObjectWithAdditionalData& source);
  ZxgObjectWithAdditionalData& operator=(const ZxgObjectWithAdditionalData& source);
  ~ZxgObjectWithAdditionalData() override;

  // Files data under kind, replacing what that kind held; null removes the kind. Answers 0.
  int SetAdditionalData(int kind, ZxgCountedObject* data);
  // Answers 0 and a further handle on the data of kind, or -1 (out unchanged) when there is none.
  int GetAdditionalData(ZxPtr<ZxgCountedObject>& out, int kind) const;
  static int GetAdditionalData(const ZxgObjectWithAdditionalData* entity, ZxPtr<ZxgCountedObject>& out,
                               int kind);
  bool HasAdditionalData() const { return m_additionalData != nullptr; }

private:
  void ClearAdditionalData();
  void CopyAdditionalData(const ZxgObjectWithAdditionalData& source);

  ZxgAdditionalDataEntry* m_additionalData = nullptr;
};
