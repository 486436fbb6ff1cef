// Model files.
#include <zx/model/ZxModelFile.h>

ZxModelFile::ZxModelFile() = default;
ZxModelFile::~ZxModelFile() = default;

void ZxModelFile::AddRootOccurrence(ZxProductOccurrence* occurrence)
{
  m_rootOccurrences.Add(ZxPtr<ZxProductOccurrence>(occurrence));
}

ZxPartDefinition* ZxModelFile::AddPartDefinition(ZxPartDefinition* definition)
{
  m_partDefinitions.Add(ZxPtr<ZxPartDefinition>(definition));
  return definition;
}
