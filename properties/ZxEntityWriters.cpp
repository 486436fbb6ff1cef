// The header of any entity and the modeller attributes.
#include <cstring>
#include <string>

#include <zx/base/ZxTypeIds.h>
#include <zx/model/ZxModellerAttributes.h>
#include <zx/model/ZxStep.h>
#include <zx/platform/ZxPlatform.h>
#include <zx/string/ZxString.h>

#include "foundation/ZxStrings.h"
#include "properties/ZxPropertiesOutput.h"
#include "properties/ZxPropertiesWriters.h"
#include "properties/ZxWriterDataProperties.h"

namespace
{
bool StartsWithReservedPrefix(const ZxString& title)
{
  return title.Find(L"__ZX_RESERVED_ATTRIBUTE") == 0 || title.Find(L"__ZX_EXTERNAL_ATTRIBUTE") == 0;
}

// The text of a narrow attribute value: UTF-8 when it decodes, else the process code page.
std::wstring NarrowText(const std::string& text)
{
  ZxString decoded;
  AssignUtf8String(text.c_str(), decoded);
  if (!decoded.IsNull())
    return decoded.GetText();
  if (text.size() >= (std::size_t(1) << 30) - 1)
    return std::wstring();
  return ZxNarrowToWide(text.c_str(), std::ptrdiff_t(std::strlen(text.c_str())));
}
} // namespace

int WriteEntityHeader(const ZxStep* entity, ZxWriterData* data)
{
  ZxWriterDataProperties& context = ZxWriterDataProperties::From(data);
  std::wostream& out = context.Stream()->GetStream();
  if (ZxStep::ShowsName(entity, data))
  {
    zx::detail::WriteLabel(out, L"STEP:864", L"Name : ");
    out << ZxAllBase::GetName(entity);
    zx::detail::EndLine(out);
  }
  if (ZxStep::HasModellerAttributes(entity) && !entity->IsKindOf(ZxTypeId_EntityWithoutAttributeHeader))
    WriteEntityAttributes(entity, data, true);
  return 0;
}

int WriteEntityAttributes(const ZxStep* entity, ZxWriterData* data, bool header)
{
  if (ZxStep::HasModellerAttributes(entity))
    WriteModellerAttributes(*ZxStep::GetAttributeHolder(entity), data, header);
  return 0;
}

int WriteModellerAttributes(const ZxArrayOfModellerAttributes& attributes, ZxWriterData* data, bool header)
{
  ZxWriterDataProperties& context = ZxWriterDataProperties::From(data);
  std::wostream& out = context.Stream()->GetStream();
  bool headerWritten = false;
  for (const ZxModellerAttribute& attribute : attributes.attributes)
  {
    ZxString title;
    attribute.GetTitle(title);
    if (StartsWithReservedPrefix(title))
      continue;
    if (header && !headerWritten)
    {
      zx::detail::EndLine(out);
      zx::detail::WriteLabel(out, L"STEP:869", L"Attributes :");
      out << L"\r\n" << std::endl;
      headerWritten = true;
    }
    for (const ZxModellerAttributeEntry& entry : attribute.GetEntries())
    {
      const bool attributeTitle = !title.IsEmpty();
      if (attributeTitle)
        out << L" " << title.GetText();
      ZxString entryTitle;
      ZxModellerAttribute::GetTitle(entry, entryTitle);
      if (!entryTitle.IsEmpty())
      {
        if (attributeTitle)
          out << L"/";
        out << entryTitle.GetText();
      }
      out << L" = ";
      switch (ZxModellerAttribute::GetValueType(entry))
      {
      case ZxAttributeValue_Int:
        out << entry.intValue;
        break;
      case ZxAttributeValue_Double:
        WriteDouble(context.Stream(), entry.doubleValue);
        break;
      case ZxAttributeValue_Formatted:
      {
        ZxString text;
        if (FormatAttributeValue(entry.intValue, text) && !text.IsNull())
          out << text.GetText();
        else
          out << static_cast<unsigned int>(entry.intValue);
        break;
      }
      case ZxAttributeValue_Text:
        if (entry.hasText)
          out << NarrowText(entry.text);
        break;
      default:
        break;
      }
      zx::detail::EndLine(out);
      zx::detail::EndLine(out);
    }
  }
  return 0;
}
