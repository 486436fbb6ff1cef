// The writers of the modelling features: chamfer, fillet, thickness, hollow and draft.
#include <zx/containers/ZxSArray.h>
#include <zx/model/ZxFeatures.h>

#include "properties/ZxPropertiesOutput.h"
#include "properties/ZxPropertiesWriters.h"
#include "properties/ZxWriterDataProperties.h"

namespace
{
struct Text
{
  const wchar_t* key;
  const wchar_t* text;
};

// The text of value among the texts for 0, 1, ..., or the fallback.
template <std::size_t N>
void WriteChoice(const zx::detail::ZxReportLines& lines, int value, const Text (&texts)[N], const Text& fallback)
{
  const Text& t = value >= 0 && std::size_t(value) < N ? texts[value] : fallback;
  lines.Title(t.key, t.text);
}

const Text kModes[] = {
  {L"STEP:466", L"Propagation Mode : MODEERROR"},
  {L"STEP:467", L"Propagation Mode : AUTOMATIC"},
  {L"STEP:468", L"Propagation Mode : MANUAL"},
};

// A value line: the label, the number, an end of line.
void ValueLine(const zx::detail::ZxReportLines& lines, const wchar_t* key, const wchar_t* label, double value,
               bool length)
{
  lines.Label(key, label);
  if (length)
    lines.Length(value);
  else
    lines.Number(value);
  lines.EndLine();
}

using ElementLines = void (*)(const zx::detail::ZxReportLines& lines, const ZxFeatureElement& element);

// The steps every feature writer shares.
int WriteFeature(const ZxStep* entity, ZxWriterData* data, const Text& title, const Text& count, ElementLines write)
{
  ZxSolid::WriteProperties(entity, data);
  ZxWriterDataProperties& context = ZxWriterDataProperties::From(data);
  const zx::detail::ZxReportLines lines(context.Stream(), context.Scale());
  lines.Title(title.key, title.text);
  // A copy of the element array (one more count on every element) for the time of the writing.
  const ZxSArray<ZxPtr<ZxFeatureElement>> elements(static_cast<const ZxFeatureWithElements*>(entity)->elements);
  lines.Label(count.key, count.text);
  lines.Out() << int(elements.GetCount());
  lines.EndLine();
  lines.EndLine();
  for (std::uint32_t i = 0; i < elements.GetCount(); ++i)
  {
    lines.Label(L"STEP:462", L"ELEMENT ");
    lines.Out() << int(i + 1) << L" :\r" << std::endl;
    write(lines, *elements[int(i)]);
  }
  return 0;
}
} // namespace

int WriteChamfer(const ZxStep* entity, ZxWriterData* data)
{
  return WriteFeature(entity, data, {L"STEP:634", L"CHAMFER"}, {L"STEP:461", L"Number of Chamfer Elements ="},
                      [](const zx::detail::ZxReportLines& lines, const ZxFeatureElement& e) {
                        const Text types[] = {{L"STEP:463", L"Chamfer Type : TWO DISTANCES"},
                                              {L"STEP:464", L"Chamfer Type : DISTANCE ANGLE"}};
                        WriteChoice(lines, e.type, types, {L"STEP:465", L"Unknown Chamfer Type"});
                        WriteChoice(lines, e.GetPropagationMode(), kModes,
                                    {L"STEP:469", L"Unknown Chamfer Propagation Mode"});
                        ValueLine(lines, L"STEP:470", L"Offset1 = ", e.offset1, true);
                        ValueLine(lines, L"STEP:471", L"Offset2 = ", e.offset2, true);
                        lines.EndLine();
                      });
}

int WriteFillet(const ZxStep* entity, ZxWriterData* data)
{
  return WriteFeature(entity, data, {L"STEP:472", L"FILLET"}, {L"STEP:473", L"Number of Fillet Elements = "},
                      [](const zx::detail::ZxReportLines& lines, const ZxFeatureElement& e) {
                        const Text types[] = {{L"STEP:474", L"Fillet Type : SIMPLE FACE FACE"},
                                              {L"STEP:475", L"Fillet Type : SIMPLE"},
                                              {L"STEP:476", L"Fillet Type : FACE FACE"},
                                              {L"STEP:477", L"Fillet Type : ROUND CORNER"},
                                              {L"STEP:478", L"Fillet Type : TRI TANGENT"},
                                              {L"STEP:479", L"Fillet Type : VARIABLE RADIUS"}};
                        WriteChoice(lines, e.type, types, {L"STEP:480", L"Unknown Fillet Type"});
                        WriteChoice(lines, e.GetPropagationMode(), kModes,
                                    {L"STEP:481", L"Unknown Fillet Propagation Mode"});
                        ValueLine(lines, L"STEP:422", L"Radius = ", e.radius, true);
                        lines.EndLine();
                      });
}

int WriteThickness(const ZxStep* entity, ZxWriterData* data)
{
  return WriteFeature(entity, data, {L"STEP:482", L"THICKNESS"}, {L"STEP:483", L"Number of Thickness Elements = "},
                      [](const zx::detail::ZxReportLines& lines, const ZxFeatureElement& e) {
                        ValueLine(lines, L"STEP:484", L"Thickness = ", e.thickness, true);
                        lines.EndLine();
                      });
}

int WriteHollow(const ZxStep* entity, ZxWriterData* data)
{
  return WriteFeature(entity, data, {L"STEP:485", L"HOLLOW"}, {L"STEP:486", L"Number of Hollow Elements = "},
                      [](const zx::detail::ZxReportLines& lines, const ZxFeatureElement& e) {
                        ValueLine(lines, L"STEP:470", L"Offset1 = ", e.offset1, true);
                        ValueLine(lines, L"STEP:471", L"Offset2 = ", e.offset2, true);
                        lines.EndLine();
                      });
}

int WriteDraft(const ZxStep* entity, ZxWriterData* data)
{
  return WriteFeature(entity, data, {L"STEP:507", L"DRAFT"}, {L"STEP:508", L"Number of Draft Elements = "},
                      [](const zx::detail::ZxReportLines& lines, const ZxFeatureElement& e) {
                        ValueLine(lines, L"STEP:509", L"Angle = ", e.angle, false);
                        lines.Label(L"STEP:510", L"Vector : x = ");
                        lines.Number(e.vector[0]);
                        lines.Label(L"STEP:401", L", y = ");
                        lines.Number(e.vector[1]);
                        lines.Label(L"STEP:402", L", z = ");
                        lines.Number(e.vector[2]);
                        lines.Out() << L"\r\n";
                      });
}
