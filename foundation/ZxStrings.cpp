/*
 * Converts UTF-8 to wide text one code point at a time: the loop decodes a sequence, makes room
 * for one unit, stores it, and finally trims the block to its exact length. The conversion owns
 * its buffer until then; a failed growth has already freed it, so that exit must not free again.
 */
#include "foundation/ZxStrings.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{
constexpr int kGrowthStep = 256;
constexpr std::uint32_t kReplacement = 0xFFFD;

// Smallest value that needs k continuation bytes (below it the form is overlong).
constexpr std::uint32_t kMinimumForContinuations[6] = {0, 0x80, 0x800, 0x10000, 0x200000, 0x4000000};
constexpr std::uint32_t kMaskForContinuations[6] = {0, 0x7FF, 0xFFFF, 0x1FFFFF, 0x3FFFFFF, 0x7FFFFFFF};
} // namespace

// The lead byte's bits, shifted left one by one, count the continuation bytes. E2 82 AC
// accumulates to 0xE20AC with k = 2; the mask 0xFFFF strips the lead's marker bits and leaves
// 0x20AC.
int DecodeUtf8Sequence(const unsigned char* p, int remaining, const unsigned char** next)
{
  if (remaining <= 0 || p == nullptr)
    return ZX_UTF8_END_OF_INPUT;
  const unsigned char lead = p[0];
  if (lead < 0x80)
  {
    if (next != nullptr)
      *next = p + 1;
    return lead;
  }
  if ((lead & 0xC0) != 0xC0)
  {
    // next does not advance here, so a caller that wants to resume must step over the byte itself.
    if (next != nullptr)
      *next = p;
    return ZX_UTF8_BAD_LEAD;
  }
  // A lead byte and five groups of six bits need 38 bits, more than 32 can hold.
  std::uint64_t accumulator = lead;
  unsigned marker = (lead << 1) & 0xFFu;
  int k = 0;
  while ((marker & 0x80u) != 0 && k < 5)
  {
    if (k + 1 >= remaining)
      return ZX_UTF8_END_OF_INPUT;
    const unsigned char c = p[k + 1];
    if ((c & 0xC0) != 0x80)
      return ZX_UTF8_BAD_CONTINUATION;
    accumulator = (accumulator << 6) | (c & 0x3Fu);
    marker = (marker << 1) & 0xFFu;
    ++k;
  }
  const std::uint32_t value = static_cast<std::uint32_t>(accumulator & kMaskForContinuations[k]);
  if (next != nullptr)
    *next = p + k + 1;
  if (value < kMinimumForContinuations[k] || (value >= 0xD800 && value <= 0xDFFF))
    return static_cast<int>(kReplacement);
  return static_cast<int>(value);
}

int GrowConversionBuffer(ZxUtf8ConversionBuffer& buffer, int needed)
{
  if (needed <= 0 || buffer.count <= buffer.capacity - needed)
    return 0;
  // The extra 1 keeps capacity below INT_MAX, so count + 1 for the terminator cannot overflow.
  if (buffer.capacity > INT_MAX - kGrowthStep - 1)
  {
    std::free(buffer.data);
    buffer = ZxUtf8ConversionBuffer{};
    return 3;
  }
  const int capacity = buffer.capacity + kGrowthStep;
  void* grown = std::realloc(buffer.data, static_cast<std::size_t>(capacity) * sizeof(wchar_t));
  // A failed realloc leaves the old block allocated, so it is freed here.
  if (grown == nullptr)
  {
    std::free(buffer.data);
    buffer = ZxUtf8ConversionBuffer{};
    return 3;
  }
  buffer.data = static_cast<wchar_t*>(grown);
  buffer.capacity = capacity;
  return 0;
}

void ConvertUtf8ToWide(const char* utf8, wchar_t** out)
{
  if (out == nullptr)
    return;
  *out = nullptr;
  if (utf8 == nullptr)
    return;
  const std::size_t length = std::strlen(utf8);
  if (length > static_cast<std::size_t>(INT_MAX - 1))
    return;
  const auto* p = reinterpret_cast<const unsigned char*>(utf8);
  const auto* end = p + length;
  ZxUtf8ConversionBuffer buffer;
  while (p < end)
  {
    const int codePoint = DecodeUtf8Sequence(p, static_cast<int>(end - p), &p);
    if (codePoint < 0 || codePoint > 0x10FFFF)
    {
      std::free(buffer.data);
      return;
    }
    // One unit per code point: wchar_t holds every code point here.
    if (GrowConversionBuffer(buffer, 1) != 0)
      return;
    buffer.data[buffer.count++] = static_cast<wchar_t>(codePoint);
  }
  // For an empty input data is still null and realloc allocates, giving an empty text rather than
  // null.
  void* exact = std::realloc(buffer.data, static_cast<std::size_t>(buffer.count + 1) * sizeof(wchar_t));
  if (exact == nullptr)
  {
    std::free(buffer.data);
    return;
  }
  wchar_t* text = static_cast<wchar_t*>(exact);
  text[buffer.count] = 0;
  *out = text;
}

void AssignUtf8String(const char* utf8, ZxString& out)
{
  if (utf8 == nullptr)
  {
    out = static_cast<const wchar_t*>(nullptr);
    return;
  }
  wchar_t* converted = nullptr;
  ConvertUtf8ToWide(utf8, &converted);
  out = converted;
  std::free(converted);
}
