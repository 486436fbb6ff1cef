#include "properties/ZxPropertiesOutput.h"

#include <climits>
#include <cstdio>
#include <string>

#include "foundation/ZxMessageCatalog.h"

namespace
{
// The number buffer of the report (one for the process: the report runs on one thread).
char g_numberBuffer[64];
wchar_t g_wideNumberBuffer[64];

int ClampToInt(std::streamsize v)
{
  if (v > INT_MAX)
    return INT_MAX;
  if (v < INT_MIN)
    return INT_MIN;
  return int(v);
}
} // namespace

ZxosStream* WriteDouble(ZxosStream* stream, double value)
{
  std::wostream& out = stream->GetStream();
  const int width = ClampToInt(out.width());
  const int precision = ClampToInt(out.precision());
  out.width(0);
  // The digits of "%f" are ASCII: the narrow form tells how long the text is, and a text longer
  // than the buffer is formatted whole in storage of its own.
  const int length = std::snprintf(g_numberBuffer, sizeof g_numberBuffer, "%*.*f", width, precision, value);
  if (length < 0)
    return stream;  // nothing sensible to write
  if (std::size_t(length) < sizeof g_numberBuffer)
  {
    for (int i = 0; i <= length; ++i)
      g_wideNumberBuffer[i] = wchar_t(static_cast<unsigned char>(g_numberBuffer[i]));
    out << g_wideNumberBuffer;
    return stream;
  }
  std::string text(std::size_t(length) + 1, '\0');
  std::snprintf(text.data(), text.size(), "%*.*f", width, precision, value);
  text.resize(std::size_t(length));
  out << std::wstring(text.begin(), text.end());
  return stream;
}

namespace zx::detail
{
namespace
{
int g_nestedWriters = 0;
} // namespace

ZxNestedWriter::ZxNestedWriter()
{
  ++g_nestedWriters;
}

ZxNestedWriter::~ZxNestedWriter()
{
  --g_nestedWriters;
}

bool ZxNestedWriter::TooDeep() const
{
  return g_nestedWriters > kMaxDepth;
}

void WriteLabel(std::wostream& out, const wchar_t* key, const wchar_t* defaultText)
{
  out << GetMessageText(key, defaultText);
}

void WritePoint(ZxosStream* stream, const double p[3], double scale)
{
  std::wostream& out = stream->GetStream();
  WriteDouble(stream, p[0] * scale);
  out << L"\t ";
  WriteDouble(stream, p[1] * scale);
  out << L"\t ";
  WriteDouble(stream, p[2] * scale);
}
} // namespace zx::detail
