#pragma once
// Product structure of a model file: occurrences of products, each possibly placing a part
// definition, with son occurrences, a prototype it repeats and an external-data occurrence that
// stands for a referenced file.
#include <zx/base/ZxExport.h>
#include <zx/base/ZxMemoryManageableObject.h>
#include <zx/containers/ZxPtr.h>
#include <zx/containers/ZxSArray.h>
#include <zx/model/ZxRepresentationItem.h>

class ZxModelFile;

// A part definition: the representation items of one part (null entries allowed).
class ZX_KERNEL_API ZxPartDefinition : public ZxMemoryManageableObject
{
public:
  ZxPartDefinition() = default;
  ZxPartDefinition(const ZxPartDefinition&) = delete;
  ZxPartDefinition& operator=(const ZxPartDefinition&) = delete;
  ~ZxPartDefinition() override;

  int GetType() const override { return ZxTypeId_PartDefinition; }
  bool IsKindOf(int typeId) const override
  {
    return typeId == ZxTypeId_PartDefinition || ZxMemoryManageableObject::IsKindOf(typeId);
  }

  ZxSArray<ZxPtr<ZxRepresentationItem>> items;
};

// A product occurrence. Its links, in this order: the son occurrences; the part definition and
// the model file it belongs to (plain pointers: the model file keeps its part definitions and the
// host keeps its files); the prototype occurrence it repeats and the external-data occurrence
// (counted, null when none). Links come from model files, so they may form cycles: the model
// utilities follow them with a cycle check.
class ZX_KERNEL_API ZxProductOccurrence : public ZxMemoryManageableObject
{
public:
  ZxProductOccurrence() = default;
  ZxProductOccurrence(const ZxProductOccurrence&) = delete;
  ZxProductOccurrence& operator=(const ZxProductOccurrence&) = delete;
  ~ZxProductOccurrence() override;

  int GetType() const override { return ZxTypeId_ProductOccurrence; }
  bool IsKindOf(int typeId) const override
  {
    return typeId == ZxTypeId_ProductOccurrence || ZxMemoryManageableObject::IsKindOf(typeId);
  }

  ZxSArray<ZxPtr<ZxProductOccurrence>> sons;
  ZxPartDefinition* partDefinition = nullptr;
  ZxModelFile* modelFile = nullptr;
  ZxPtr<ZxProductOccurrence> prototype;
  ZxPtr<ZxProductOccurrence> externalData;
};
