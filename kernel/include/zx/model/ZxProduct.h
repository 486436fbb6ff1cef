#pragma once
// Product structure of a model file: occurrences of products, each possibly placing a part
// definition, with son occurrences, a prototype it repeats and an external-data occurrence that
// stands for a referenced file.
#include <zx/base/ZxExport.h>
#include <zx/base/ZxMemoryManageableObject.h>
#include <zx/containers/ZxPtr.h>
#include <zx/containers/ZxSArray.h>
#include <zx/model/ZxRepresentationItem.h>
#include <zx/model/ZxStep.h>

class ZxModelFile;

// Type ids of the product definition and relationship entities.
inline constexpr int ZxTypeId_ProductDefinition = 1900310;
inline constexpr int ZxTypeId_ProductRelationship = 1900311;

// A part definition: the representation items of one part (null entries allowed).
class ZX_KERNEL_API ZxPartDefinition : public ZxStep
{
public:
  ZxPartDefinition() = default;
  ZxPartDefinition(const ZxPartDefinition&) = delete;
  ZxPartDefinition& operator=(const ZxPartDefinition&) = delete;
  ~ZxPartDefinition() override;

  int GetType() const override { return ZxTypeId_PartDefinition; }
  bool IsKindOf(int typeId) const override
  {
    return typeId == ZxTypeId_PartDefinition || ZxStep::IsKindOf(typeId);
  }
  // The number of items (null entries counted).
  virtual int GetNumberOfEntities() const { return int(items.GetCount()); }

  ZxSArray<ZxPtr<ZxRepresentationItem>> items;
};

// A product occurrence. Its links, in this order: the son occurrences; the part definition and
// the model file it belongs to (plain pointers: the model file keeps its part definitions and the
// host keeps its files); the prototype occurrence it repeats and the external-data occurrence
// (counted, null when none). Links come from model files, so they may form cycles: the model
// utilities follow them with a cycle check. An occurrence writes its modeller attributes itself
// in the properties report (it answers kind 1000901, so the header leaves them out).
class ZX_KERNEL_API ZxProductOccurrence : public ZxStep
{
public:
  ZxProductOccurrence() = default;
  ZxProductOccurrence(const ZxProductOccurrence&) = delete;
  ZxProductOccurrence& operator=(const ZxProductOccurrence&) = delete;
  ~ZxProductOccurrence() override;

  int GetType() const override { return ZxTypeId_ProductOccurrence; }
  bool IsKindOf(int typeId) const override
  {
    return typeId == ZxTypeId_ProductOccurrence || typeId == ZxTypeId_EntityWithoutAttributeHeader ||
           ZxStep::IsKindOf(typeId);
  }

  ZxSArray<ZxPtr<ZxProductOccurrence>> sons;
  ZxPartDefinition* partDefinition = nullptr;
  ZxModelFile* modelFile = nullptr;
  ZxPtr<ZxProductOccurrence> prototype;
  ZxPtr<ZxProductOccurrence> externalData;
};

// A product definition: the items of a product and the model file it comes from (not counted;
// null when none).
class ZX_KERNEL_API ZxProductDefinition : public ZxStep
{
public:
  ZxProductDefinition() = default;
  ZxProductDefinition(const ZxProductDefinition&) = delete;
  ZxProductDefinition& operator=(const ZxProductDefinition&) = delete;
  ~ZxProductDefinition() override;

  int GetType() const override { return ZxTypeId_ProductDefinition; }
  bool IsKindOf(int typeId) const override { return typeId == ZxTypeId_ProductDefinition || ZxStep::IsKindOf(typeId); }
  virtual int GetNumberOfEntities() const { return int(items.GetCount()); }

  ZxSArray<ZxPtr<ZxRepresentationItem>> items;
  ZxModelFile* modelFile = nullptr;
};

// A relationship between two product definitions (not counted links).
class ZX_KERNEL_API ZxProductRelationship : public ZxStep
{
public:
  ZxProductRelationship() = default;
  ZxProductRelationship(const ZxProductRelationship&) = delete;
  ZxProductRelationship& operator=(const ZxProductRelationship&) = delete;
  ~ZxProductRelationship() override;

  int GetType() const override { return ZxTypeId_ProductRelationship; }
  bool IsKindOf(int typeId) const override { return typeId == ZxTypeId_ProductRelationship || ZxStep::IsKindOf(typeId); }

  const ZxProductDefinition* relating = nullptr;
  const ZxProductDefinition* related = nullptr;
};
