// Model files and their tessellation entries.
#include <zx/model/ZxModelFile.h>
#include <zx/tess/ZxPolyBrepData.h>

// Keeps a model file's root occurrences, part definitions and tessellation entries in arrays of
// ZxPtr, wrapping each raw pointer as it is added.
ZxModelFileTessData::ZxModelFileTessData() = default;
ZxModelFileTessData::~ZxModelFileTessData() = default;

ZxModelFile::ZxModelFile() = default;
ZxModelFile::~ZxModelFile() = default;

void ZxModelFile::AddRootOccurrence(ZxProductOccurrence* occurrence)
{
  m_rootOccurrences.Add(ZxPtr<ZxProductOccurrence>(occurrence));
}

// Hands back the pointer it was given, so a caller can create, register and go on filling a
// definition in one expression.
ZxPartDefinition* ZxModelFile::AddPartDefinition(ZxPartDefinition* definition)
{
  m_partDefinitions.Add(ZxPtr<ZxPartDefinition>(definition));
  return definition;
}

void ZxModelFile::GetAnyTessData(ZxSArray<ZxPtr<ZxModelFileTessData>>& out) const { out = m_tessData; }

void ZxModelFile::AddAnyTessData(ZxModelFileTessData* data) { m_tessData.Add(ZxPtr<ZxModelFileTessData>(data)); }
