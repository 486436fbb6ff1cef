// libFuzzer target: the UTF-8 and UTF-16LE decoders on any bytes, each checked against the
// properties every answer must have.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>

#include <zx/platform/ZxPlatform.h>
#include <zx/string/ZxString.h>

#include "foundation/ZxStrings.h"

namespace
{
void Check(bool condition)
{
  if (!condition)
    std::abort();
}

void Utf8(const std::uint8_t* data, std::size_t size)
{
  // Sequence by sequence: every step moves forward and stays within the input.
  const unsigned char* p = data;
  const unsigned char* end = data + size;
  while (p < end)
  {
    const unsigned char* next = nullptr;
    const int code = DecodeUtf8Sequence(p, int(end - p), &next);
    if (code < 0)
    {
      ++p;
      continue;
    }
    Check(next > p && next <= end);
    p = next;
  }
  // Whole texts, up to the first zero byte.
  const std::string text(reinterpret_cast<const char*>(data), size);
  wchar_t* wide = nullptr;
  ConvertUtf8ToWide(text.c_str(), &wide);
  if (wide != nullptr)
  {
    Check(std::wcslen(wide) <= text.size());
    std::free(wide);
  }
  ZxString assigned;
  AssignUtf8String(text.c_str(), assigned);
  const std::wstring narrow = ZxNarrowToWide(text.data(), std::ptrdiff_t(text.size()));
  Check(narrow.size() <= text.size());
  const std::string back = ZxWideToUtf8(narrow.data(), std::ptrdiff_t(narrow.size()));
  Check(back.size() <= 4 * narrow.size());
}

void Utf16Le(const std::uint8_t* data, std::size_t size)
{
  if (size == 0)
    return;
  // The first byte sets the buffer size (2 to 257 units); lines arrive in pieces that fit it.
  const int capacity = 2 + data[0];
  std::FILE* stream = fmemopen(const_cast<std::uint8_t*>(data + 1), size - 1, "rb");
  if (stream == nullptr)
    return;
  std::wstring buffer(std::size_t(capacity) + 1, L'#');
  std::size_t units = 0;
  for (;;)
  {
    const int n = ZxReadUtf16LeLine(stream, buffer.data(), capacity);
    if (n <= 0)
      break;
    Check(n < capacity && buffer[std::size_t(n)] == L'\0' && buffer[std::size_t(capacity)] == L'#');
    units += std::size_t(n);
    Check(units <= (size - 1) / 2);
  }
  std::fclose(stream);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  Utf8(data, size);
  Utf16Le(data, size);
  return 0;
}
