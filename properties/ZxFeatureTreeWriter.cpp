// The writer of feature parameter trees: one line per node or parameter, nested by indentation,
// the entities below a child written by their own writers.
#include <zx/model/ZxFeatureParameters.h>

#include "properties/ZxPropertiesOutput.h"
#include "properties/ZxPropertiesWriters.h"
#include "properties/ZxWriterDataProperties.h"

namespace
{
// The indentation: a level count, written as that many spaces up to 85 (deeper levels write 85
// and are still counted, so that taking a level back restores the one before).
constexpr int kWidestIndentation = 85;
int g_indentation = 0;

const wchar_t* Indentation()
{
  static const wchar_t spaces[kWidestIndentation + 1] =
    L"                                                                                     ";
  const int shown = g_indentation < kWidestIndentation ? g_indentation : kWidestIndentation;
  return spaces + (kWidestIndentation - shown);
}

// One more level for the life of the guard, taken back however the writing ends.
class IndentGuard
{
public:
  IndentGuard() { ++g_indentation; }
  ~IndentGuard() { --g_indentation; }
  IndentGuard(const IndentGuard&) = delete;
  IndentGuard& operator=(const IndentGuard&) = delete;
};

void NameLine(const zx::detail::ZxReportLines& lines, const ZxString& name)
{
  if (name.IsEmpty())
    return;
  lines.Out() << Indentation() << name.GetText();
  lines.EndLine();
}

// The parameter's line: "No name" for an empty name, then the value by the parameter's kind.
void ParameterLine(const zx::detail::ZxReportLines& lines, const ZxFeatureParameterNode& node, const ZxString& name)
{
  const int kind = node.GetKind();
  if (kind != ZxTypeId_FeatureParameterChoice && kind != ZxTypeId_FeatureParameterInt &&
      kind != ZxTypeId_FeatureParameterDouble && kind != ZxTypeId_FeatureParameterText)
    return;
  std::wostream& out = lines.Out();
  out << Indentation() << (name.IsEmpty() ? L"No name" : name.GetText()) << L" : ";
  switch (kind)
  {
  case ZxTypeId_FeatureParameterChoice:
  {
    out << node.intValue;
    if (node.clientData != nullptr && node.callbacks->choices != nullptr)
    {
      ZxSArray<ZxFeatureParameterChoice> choices;
      if (node.callbacks->choices(node.callbacks, node.clientData, 0, choices) == 0)
      {
        for (const ZxFeatureParameterChoice& choice : choices)
        {
          if (choice.value != node.intValue)
            continue;
          if (!choice.text.IsEmpty())
            out << L" (" << choice.text.GetText() << L") ";
          break;
        }
      }
    }
    break;
  }
  case ZxTypeId_FeatureParameterInt:
    out << node.intValue;
    break;
  case ZxTypeId_FeatureParameterDouble:
    WriteDouble(lines.Stream(), node.doubleValue);
    break;
  default:
    out << (node.text.IsNull() ? L"<Empty>" : node.text.GetText());
    break;
  }
  lines.EndLine();
}

int WriteChildren(const ZxFeatureParameterNode& node, ZxWriterData* data, const zx::detail::ZxReportLines& lines)
{
  if ((ZxWriterDataProperties::From(data).Flags() & ZxPropertiesFlag_Selection) != 0)
    return 0;
  const IndentGuard childLevel;
  for (const ZxPtr<ZxFeatureParameterNode>& child : node.children)
  {
    ZxString name;
    ZxFeatureParameterRequest request;
    request.node = child.Get();
    request.name = &name;
    if (child->callbacks != nullptr && child->callbacks->describe != nullptr)
      child->callbacks->describe(request);
    NameLine(lines, name);
    const IndentGuard entityLevel;
    for (const ZxPtr<ZxStep>& entity : child->GetSubEntities())
      ZxWriteEntityProperties(entity.Get(), data);
  }
  return 0;
}
} // namespace

int WriteFeatureParameterTree(const ZxStep* entity, ZxWriterData* data)
{
  const auto& node = *static_cast<const ZxFeatureParameterNode*>(entity);
  if (node.callbacks == nullptr || node.callbacks->describe == nullptr)
    return -1;
  ZxWriterDataProperties& context = ZxWriterDataProperties::From(data);
  const zx::detail::ZxReportLines lines(context.Stream(), context.Scale());
  ZxString name;
  ZxFeatureParameterRequest request;
  request.node = &node;
  request.name = &name;
  if (g_indentation == 0)
    lines.EndLine();
  const int r = node.callbacks->describe(request);
  switch (r)
  {
  case -1:
    return -1;
  case 3:
    return 0;
  case 4:
    NameLine(lines, name);
    return WriteChildren(node, data, lines);
  case 1:
    return WriteChildren(node, data, lines);
  default:
    if (!node.IsKindOf(ZxTypeId_FeatureParameter))
      NameLine(lines, name);
    else
      ParameterLine(lines, node, name);
    if (r == 2)
      return 0;
    return WriteChildren(node, data, lines);
  }
}

int ZxFeatureTreeIndentationForTesting()
{
  return g_indentation;
}
