// Text services of the platform layer: narrow/wide conversion that never depends on the locale,
// UTF-16LE line reading, translation of wide printf formats written for the original runtime, and
// UTF-8 output of wide text to byte streams.
#include <zx/platform/ZxPlatform.h>

#include <cstring>
#include <cwchar>

namespace
{
constexpr char32_t kReplacement = 0xFFFD;

// Length of one well-formed UTF-8 sequence at text[0..available), with its code point; 0 when the
// bytes there are not well-formed (overlong forms, encoded surrogates, values above U+10FFFF,
// truncated or stray continuation bytes).
int DecodeUtf8Sequence(const unsigned char* text, std::ptrdiff_t available, char32_t& codePoint)
{
  const unsigned char lead = text[0];
  if (lead < 0x80)
  {
    codePoint = lead;
    return 1;
  }
  int length = 0;
  char32_t value = 0;
  char32_t minimum = 0;
  if (lead >= 0xC2 && lead <= 0xDF)
  {
    length = 2;
    value = lead & 0x1F;
    minimum = 0x80;
  }
  else if (lead >= 0xE0 && lead <= 0xEF)
  {
    length = 3;
    value = lead & 0x0F;
    minimum = 0x800;
  }
  else if (lead >= 0xF0 && lead <= 0xF4)
  {
    length = 4;
    value = lead & 0x07;
    minimum = 0x10000;
  }
  else
    return 0;
  if (available < length)
    return 0;
  for (int i = 1; i < length; ++i)
  {
    if ((text[i] & 0xC0) != 0x80)
      return 0;
    value = (value << 6) | (text[i] & 0x3F);
  }
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
    return 0;
  codePoint = value;
  return length;
}

void AppendUtf8(std::string& out, char32_t c)
{
  if (c < 0x80)
    out += static_cast<char>(c);
  else if (c < 0x800)
  {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  else if (c < 0x10000)
  {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  else
  {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Reads one 16-bit little-endian unit; false at the end of the file (an odd last byte is dropped).
bool ReadUnit(std::FILE* file, char32_t& unit)
{
  const int low = std::fgetc(file);
  if (low == EOF)
    return false;
  const int high = std::fgetc(file);
  if (high == EOF)
    return false;
  unit = static_cast<char32_t>(low) | (static_cast<char32_t>(high) << 8);
  return true;
}

// Conversion letters that end a printf conversion.
bool IsConversion(wchar_t c) { return c != 0 && std::wcschr(L"diouxXeEfFgGaAcCsSpn", c) != nullptr; }
} // namespace

std::wstring ZxNarrowToWide(const char* text, std::ptrdiff_t length)
{
  std::wstring result;
  if (text == nullptr)
    return result;
  if (length < 0)
    length = static_cast<std::ptrdiff_t>(std::strlen(text));
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  // Valid UTF-8 throughout: decode it; otherwise every byte is one Latin-1 character.
  bool valid = true;
  for (std::ptrdiff_t i = 0; i < length;)
  {
    char32_t c = 0;
    const int n = DecodeUtf8Sequence(bytes + i, length - i, c);
    if (n == 0)
    {
      valid = false;
      break;
    }
    i += n;
  }
  result.reserve(static_cast<std::size_t>(length));
  for (std::ptrdiff_t i = 0; i < length;)
  {
    if (!valid)
    {
      result += static_cast<wchar_t>(bytes[i++]);
      continue;
    }
    char32_t c = 0;
    i += DecodeUtf8Sequence(bytes + i, length - i, c);
    result += static_cast<wchar_t>(c);
  }
  return result;
}

std::string ZxWideToUtf8(const wchar_t* text, std::ptrdiff_t length)
{
  std::string result;
  if (text == nullptr)
    return result;
  if (length < 0)
    length = static_cast<std::ptrdiff_t>(std::wcslen(text));
  result.reserve(static_cast<std::size_t>(length));
  for (std::ptrdiff_t i = 0; i < length; ++i)
  {
    char32_t c = static_cast<char32_t>(text[i]);
    if (IsHighSurrogate(c) && i + 1 < length && IsLowSurrogate(static_cast<char32_t>(text[i + 1])))
    {
      // Text that came from a 16-bit source may still hold a pair: one code point.
      c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char32_t>(text[i + 1]) - 0xDC00);
      ++i;
    }
    else if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
      c = kReplacement;
    AppendUtf8(result, c);
  }
  return result;
}

int ZxReadUtf16LeLine(std::FILE* file, wchar_t* buffer, int capacity)
{
  if (buffer == nullptr || capacity <= 0)
    return 0;
  buffer[0] = 0;
  if (file == nullptr)
    return 0;
  int count = 0;
  char32_t unit = 0;
  bool pending = false; // unit holds an already read unit that still has to be stored
  while (count < capacity - 1)
  {
    if (!pending && !ReadUnit(file, unit))
      break;
    pending = false;
    char32_t c = unit;
    if (IsHighSurrogate(c))
    {
      char32_t next = 0;
      if (ReadUnit(file, next))
      {
        if (IsLowSurrogate(next))
          c = 0x10000 + ((c - 0xD800) << 10) + (next - 0xDC00);
        else
        {
          c = kReplacement;
          unit = next;
          pending = true;
        }
      }
      else
        c = kReplacement;
    }
    else if (IsLowSurrogate(c))
      c = kReplacement;
    buffer[count++] = static_cast<wchar_t>(c);
    if (c == L'\n')
      break;
    if (pending && count == capacity - 1)
    {
      // No room left for the unit read ahead: it starts the next piece.
      if (std::fseek(file, -2, SEEK_CUR) != 0)
      {
        std::ungetc(static_cast<int>((unit >> 8) & 0xFF), file);
        std::ungetc(static_cast<int>(unit & 0xFF), file);
      }
      break;
    }
  }
  buffer[count] = 0;
  return count;
}

std::wstring ZxTranslateMsvcWideFormat(const wchar_t* format)
{
  std::wstring result;
  if (format == nullptr)
    return result;
  const wchar_t* p = format;
  while (*p != 0)
  {
    if (*p != L'%')
    {
      result += *p++;
      continue;
    }
    if (p[1] == L'%')
    {
      result += L"%%";
      p += 2;
      continue;
    }
    // A conversion: '%', flags, width, precision, length modifier, conversion letter.
    const wchar_t* start = p++;
    while (*p != 0 && std::wcschr(L"-+ #0", *p) != nullptr)
      ++p;
    while (*p == L'*' || (*p >= L'0' && *p <= L'9'))
      ++p;
    if (*p == L'.')
    {
      ++p;
      while (*p == L'*' || (*p >= L'0' && *p <= L'9'))
        ++p;
    }
    std::wstring head(start, p);
    // Length modifiers of the original runtime: h (narrow), l and w (wide), I64, I32, I.
    std::wstring length;
    wchar_t width = 0; // 'h' narrow, 'l' wide for the string and character conversions
    if (p[0] == L'I' && p[1] == L'6' && p[2] == L'4')
    {
      length = L"ll";
      p += 3;
    }
    else if (p[0] == L'I' && p[1] == L'3' && p[2] == L'2')
      p += 3;
    else if (p[0] == L'I' && IsConversion(p[1]))
    {
      length = L"z";
      p += 1;
    }
    else
    {
      while (*p != 0 && std::wcschr(L"hlLwjzt", *p) != nullptr)
      {
        if (*p == L'h')
          width = L'h';
        else if (*p == L'l' || *p == L'w')
          width = L'l';
        length += (*p == L'w') ? L'l' : *p;
        ++p;
      }
    }
    if (!IsConversion(*p))
    {
      // Not a conversion this translator knows: kept as written.
      result.append(start, p);
      continue;
    }
    const wchar_t conversion = *p++;
    result += head;
    switch (conversion)
    {
    case L's':
    case L'c':
      // Wide unless marked narrow with 'h'.
      result += (width == L'h') ? L"" : L"l";
      result += conversion;
      break;
    case L'S':
    case L'C':
      // Narrow unless marked wide with 'l' or 'w'.
      result += (width == L'l') ? L"l" : L"";
      result += (conversion == L'S') ? L's' : L'c';
      break;
    default:
      result += length;
      result += conversion;
      break;
    }
  }
  return result;
}

void ZxPlatformWriteText(std::FILE* stream, const wchar_t* text)
{
  if (stream == nullptr || text == nullptr)
    return;
  if (fwide(stream, 0) > 0)
  {
    // Already wide: byte output would fail on it, so the stream's own conversion is used.
    std::fputws(text, stream);
    return;
  }
  const std::string bytes = ZxWideToUtf8(text);
  std::fwrite(bytes.data(), 1, bytes.size(), stream);
}
