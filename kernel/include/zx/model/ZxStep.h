#pragma once
#include <cstdint>

#include <zx/base/ZxExport.h>
#include <zx/base/ZxMemoryManageableObject.h>
#include <zx/string/ZxString.h>

class ZxArrayOfModellerAttributes;
class ZxWriterData;

// Display attributes an entity may own: a style index (0xFFFF: none) among a few flag words.
// Not counted: an entity owns its record, made and freed with the global new and delete, and a
// copied entity gets a copy of its own.
struct ZX_KERNEL_API ZxGraphicAttribute
{
  std::uint16_t word0 = 0xFFFF;
  std::uint16_t styleIndex = 0xFFFF;  // 0xFFFF: no style
  std::uint16_t word2 = 1;
  std::uint64_t value = 0;
  std::uint32_t words[3] = {0, 0, 0};
};

// First base of the model's entities; it carries the entity's name (copies share the text).
class ZX_KERNEL_API ZxAllBase : public ZxMemoryManageableObject
{
public:
  ZxAllBase() = default;
  ZxAllBase(const ZxAllBase&) = default;
  ZxAllBase& operator=(const ZxAllBase& source);
  ~ZxAllBase() override;

  int GetType() const override { return ZxTypeId_AllBase; }
  bool IsKindOf(int typeId) const override
  {
    return typeId == ZxTypeId_AllBase || ZxMemoryManageableObject::IsKindOf(typeId);
  }

  // The name, or null when the entity has none.
  const wchar_t* GetName() const { return m_name.GetText(); }
  static const wchar_t* GetName(const ZxAllBase* entity) { return entity != nullptr ? entity->GetName() : nullptr; }
  void SetName(const ZxString& name) { m_name = name; }

private:
  ZxString m_name;
};

// An entity of a model: the base of the representation items and of the interference and section
// classes. It may own a graphic attribute record, which a copy or an assignment duplicates.
class ZX_KERNEL_API ZxStep : public ZxAllBase
{
public:
  ZxStep() = default;
  ZxStep(const ZxStep& source);
  // Nothing for self-assignment. Otherwise the base parts are assigned and the owned attribute
  // record is replaced by a copy of the source's (or none). The copy is made before the old
  // record is freed, so a failing copy leaves this entity as it was.
  ZxStep& operator=(const ZxStep& source);
  ~ZxStep() override;

  int GetType() const override { return ZxTypeId_Step; }
  bool IsKindOf(int typeId) const override { return typeId == ZxTypeId_Step || ZxAllBase::IsKindOf(typeId); }

  const ZxGraphicAttribute* GetGraphicAttribute() const { return m_graphicAttribute; }
  // Gives the entity a copy of attribute (null: none).
  void SetGraphicAttribute(const ZxGraphicAttribute* attribute);

  // Properties report (zx/writers/ZxPropertiesWriters.h). The common part of any entity: the
  // writer of the header slot, run once; answers its result.
  static int WriteProperties(const ZxStep* entity, ZxWriterData* data);
  // True when the entity has a name to show.
  static bool ShowsName(const ZxStep* entity, ZxWriterData* data);
  // The modeller attributes filed with the entity (zx/model/ZxModellerAttributes.h), or null.
  static const ZxArrayOfModellerAttributes* GetAttributeHolder(const ZxStep* entity);
  static bool HasModellerAttributes(const ZxStep* entity);
  // Appends the entity's attributes to out. Answers 0, -1 when it has none.
  static int GetModellerAttributes(const ZxStep* entity, ZxArrayOfModellerAttributes& out, int options);

private:
  ZxGraphicAttribute* m_graphicAttribute = nullptr;
};

// Guard that keeps an entity valid in memory while it is in use; made from an entity pointer and
// destroyed at the end of the use. Entities of this kernel always stay in memory, so the guard
// holds nothing but the entity pointer.
class ZX_KERNEL_API ZxStepOnDisk
{
public:
  explicit ZxStepOnDisk(const ZxStep* entity) : m_entity(entity) {}
  ZxStepOnDisk(const ZxStepOnDisk&) = default;
  ZxStepOnDisk& operator=(const ZxStepOnDisk&) = default;
  virtual ~ZxStepOnDisk() = default;

  const ZxStep* GetEntity() const { return m_entity; }

private:
  const ZxStep* m_entity = nullptr;
};

// The guard as an array element: default-constructed on no entity.
class ZX_KERNEL_API ZxStepProtectedInMemory : public ZxStepOnDisk
{
public:
  ZxStepProtectedInMemory() : ZxStepOnDisk(nullptr) {}
  explicit ZxStepProtectedInMemory(const ZxStep* entity) : ZxStepOnDisk(entity) {}
};
