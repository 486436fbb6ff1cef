// The writers of the product structure and of geometric sets.
#include <zx/model/ZxCoordinateSystem.h>
#include <zx/model/ZxModelFile.h>
#include <zx/model/ZxModellerAttributes.h>
#include <zx/model/ZxProduct.h>
#include <zx/model/ZxSet.h>

#include "foundation/ZxModelUtilities.h"
#include "properties/ZxPropertiesOutput.h"
#include "properties/ZxPropertiesWriters.h"
#include "properties/ZxWriterDataProperties.h"

namespace
{
// Writes the report blocks of geometric sets, product definitions, occurrences, relationships and
// coordinate systems. Each writer puts its title first, has the kernel write the common part, then
// adds its own counts, attributes and file lines where it has them, and answers 0. Nothing is
// buffered here, so the order of the calls is the layout of the report. Stream and scale come from
// the writer data, which must be the ZxWriterDataProperties context.
zx::detail::ZxReportLines Lines(ZxWriterData* data)
{
  ZxWriterDataProperties& context = ZxWriterDataProperties::From(data);
  return zx::detail::ZxReportLines(context.Stream(), context.Scale());
}

void CountLine(const zx::detail::ZxReportLines& lines, int count)
{
  // The count goes straight to the stream as an integer: through Number, 12 would come out as
  // 12.000000 at precision 6.
  lines.Label(L"STEP:860", L"Number of entities :");
  lines.Out() << count;
  lines.EndLine();
}

void ModelFileBlock(const zx::detail::ZxReportLines& lines, const ZxModelFile& file)
{
  const ZxString name = file.GetFileName();
  if (!name.IsEmpty())
  {
    lines.Label(L"STEP:867", L"Originating file :");
    lines.Out() << name.GetText();
    lines.EndLine();
  }
  // This title is written even when no information line follows it.
  lines.Title(L"STEP:862", L"Information ");
  for (const ZxString& line : file.informationLines)
  {
    if (line.IsEmpty())
      continue;
    lines.Out() << line.GetText();
    lines.EndLine();
  }
}
} // namespace

int WriteGeometricSet(const ZxStep* entity, ZxWriterData* data)
{
  const zx::detail::ZxReportLines lines = Lines(data);
  lines.Title(L"STEP:859", L"GEOMETRIC SET");
  ZxRepresentationItem::WriteProperties(entity, data);
  // A set reports its count even when it is 0; the two product writers below leave the line out.
  CountLine(lines, static_cast<const ZxSet*>(entity)->GetNumberOfEntities());
  return 0;
}

int WriteProductDefinition(const ZxStep* entity, ZxWriterData* data)
{
  const zx::detail::ZxReportLines lines = Lines(data);
  lines.Title(L"STEP:857", L"PRODUCT DEFINITION");
  ZxStep::WriteProperties(entity, data);
  const auto* definition = static_cast<const ZxProductDefinition*>(entity);
  const int count = definition->GetNumberOfEntities();
  if (count != 0)
    CountLine(lines, count);
  if (definition->modelFile != nullptr)
    ModelFileBlock(lines, *definition->modelFile);
  return 0;
}

int WriteProductOccurrence(const ZxStep* entity, ZxWriterData* data)
{
  const zx::detail::ZxReportLines lines = Lines(data);
  lines.Title(L"STEP:870", L"PRODUCT OCCURENCE");
  ZxStep::WriteProperties(entity, data);
  // The occurrence walks read through the links and change nothing.
  auto* occurrence = const_cast<ZxProductOccurrence*>(static_cast<const ZxProductOccurrence*>(entity));
  // The answer is a pointer to the link, so both it and the link are tested; with either null the
  // count is 0 and no count line appears.
  ZxPartDefinition** definition = GetOccurrencePartDefinition(occurrence);
  const int count = definition != nullptr && *definition != nullptr ? (*definition)->GetNumberOfEntities() : 0;
  ZxArrayOfModellerAttributes attributes;
  ZxStep::GetModellerAttributes(entity, attributes, 1);
  // With header true, "Attributes :" goes before the first attribute written.
  WriteModellerAttributes(attributes, data, true);
  if (count != 0)
    CountLine(lines, count);
  ZxModelFile** file = GetOccurrenceModelFile(occurrence);
  if (file != nullptr && *file != nullptr)
    ModelFileBlock(lines, **file);
  return 0;
}

int WriteProductRelationship(const ZxStep* entity, ZxWriterData* data)
{
  Lines(data).Title(L"STEP:858", L"PRODUCT RELATIONSHIP");
  ZxStep::WriteProperties(entity, data);
  return 0;
}

int WriteCoordinateSystem(const ZxStep* entity, ZxWriterData* data)
{
  Lines(data).Title(L"STEP:863", L"COORDINATE SYSTEM");
  ZxStep::WriteProperties(entity, data);
  return 0;
}
