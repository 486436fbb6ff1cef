#pragma once
// A model file as loaded: its root product occurrences, the part definitions they place, the
// tessellations made for it, its originating file name and its information lines.
#include <zx/base/ZxExport.h>
#include <zx/base/ZxMemoryManageableObject.h>
#include <zx/containers/ZxPtr.h>
#include <zx/containers/ZxSArray.h>
#include <zx/model/ZxProduct.h>
#include <zx/string/ZxString.h>

class ZxPolyBrepData;

// One tessellation entry of a model file: the polybrep data made for it (null entries allowed).
class ZX_KERNEL_API ZxModelFileTessData : public ZxMemoryManageableObject
{
public:
  ZxModelFileTessData();
  ZxModelFileTessData(const ZxModelFileTessData&) = delete;
  ZxModelFileTessData& operator=(const ZxModelFileTessData&) = delete;
  ~ZxModelFileTessData() override;

  int GetType() const override { return ZxTypeId_ModelFileTessData; }
  bool IsKindOf(int typeId) const override
  {
    return typeId == ZxTypeId_ModelFileTessData || ZxMemoryManageableObject::IsKindOf(typeId);
  }

  ZxSArray<ZxPtr<ZxPolyBrepData>> polyBrepData;
};

class ZX_KERNEL_API ZxModelFile : public ZxMemoryManageableObject
{
public:
  ZxModelFile();
  ZxModelFile(const ZxModelFile&) = delete;
  ZxModelFile& operator=(const ZxModelFile&) = delete;
  ~ZxModelFile() override;

  int GetType() const override { return ZxTypeId_ModelFile; }
  bool IsKindOf(int typeId) const override
  {
    return typeId == ZxTypeId_ModelFile || ZxMemoryManageableObject::IsKindOf(typeId);
  }

  // The root product occurrences, in order (null entries allowed).
  const ZxSArray<ZxPtr<ZxProductOccurrence>>& GetRootOccurrences() const { return m_rootOccurrences; }
  void AddRootOccurrence(ZxProductOccurrence* occurrence);
  // Keeps definition (counted) for the life of the file and answers it, so that occurrences can
  // link to it.
  ZxPartDefinition* AddPartDefinition(ZxPartDefinition* definition);
  const ZxSArray<ZxPtr<ZxPartDefinition>>& GetPartDefinitions() const { return m_partDefinitions; }

  // The tessellations made for the file: out replaced by further handles on them, in order.
  void GetAnyTessData(ZxSArray<ZxPtr<ZxModelFileTessData>>& out) const;
  void AddAnyTessData(ZxModelFileTessData* data);

  // The originating file name, as a counted copy.
  ZxString GetFileName() const { return m_fileName; }
  void SetFileName(const ZxString& name) { m_fileName = name; }

  // Information lines of the file, in order.
  ZxSArray<ZxString> informationLines;

private:
  ZxSArray<ZxPtr<ZxProductOccurrence>> m_rootOccurrences;
  ZxSArray<ZxPtr<ZxPartDefinition>> m_partDefinitions;
  ZxSArray<ZxPtr<ZxModelFileTessData>> m_tessData;
  ZxString m_fileName;
};
