/*
 * These tests cover UTF-8 decoding at three levels: a single sequence, a whole text turned into
 * wide characters, and assignment to a string object. The decoder returns a code point or an error
 * code and reports where the next sequence starts. The conversion gives one wide unit per code
 * point and yields null if the text cannot be decoded. Overlong forms and encoded surrogates are
 * replaced by U+FFFD instead of failing.
 */
#include <gtest/gtest.h>

#include "foundation/ZxStrings.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// The converted text, or "(null)" when the conversion failed.
std::wstring Converted(const char* utf8)
{
  // A non-null start value that is never dereferenced. A null afterwards was therefore written by
  // the conversion.
  wchar_t* out = reinterpret_cast<wchar_t*>(1);
  ConvertUtf8ToWide(utf8, &out);
  if (out == nullptr)
    return L"(null)";
  std::wstring text = out;
  // The caller owns the converted text and releases it with free.
  std::free(out);
  return text;
}

int Decode(const std::string& bytes, int* consumed = nullptr)
{
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const unsigned char* next = nullptr;
  const int result = DecodeUtf8Sequence(p, static_cast<int>(bytes.size()), &next);
  // A pointer still null means the decoder did not write it, which the tables show as -100.
  if (consumed != nullptr)
    *consumed = next != nullptr ? static_cast<int>(next - p) : -100;
  return result;
}
} // namespace

TEST(Utf8, DecodeSequenceResults)
{
  struct Case
  {
    std::string bytes;
    int result;
    int consumed; // -100: *next left alone
  };
  // Worked example: E2 82 AC carries the bits 2, 2 and 0x2C, giving 0x2000 + 0x80 + 0x2C = 0x20AC.
  // C0 AF would give 0x2F, which fits in one byte, so it counts as overlong. D7FF and E000 are the
  // neighbours of the surrogate range and must pass unchanged.
  const std::vector<Case> cases = {
    {"A", 'A', 1},
    {"\xC3\xA9", 0xE9, 2},
    {"\xE2\x82\xAC", 0x20AC, 3},
    {"\xF0\x9F\x98\x80!", 0x1F600, 4},
    {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
    {"\xF4\x90\x80\x80", 0x110000, 4},      // decoded; the conversion refuses it
    {"\xF8\x88\x80\x80\x80", 0x200000, 5},  // five bytes, not overlong
    {"\x80", ZX_UTF8_BAD_LEAD, 0},
    {"\xBF", ZX_UTF8_BAD_LEAD, 0},
    {"\xC3\x41", ZX_UTF8_BAD_CONTINUATION, -100},
    {"\xE2\x82", ZX_UTF8_END_OF_INPUT, -100},
    {"\xC3", ZX_UTF8_END_OF_INPUT, -100},
    // Overlong forms and encoded surrogates become U+FFFD, consuming the whole sequence.
    {"\xC0\x80", 0xFFFD, 2},
    {"\xC1\xBF", 0xFFFD, 2},
    {"\xC0\xAF", 0xFFFD, 2},
    {"\xE0\x80\xAF", 0xFFFD, 3},
    {"\xE0\x9F\xBF", 0xFFFD, 3},
    {"\xF0\x8F\xBF\xBF", 0xFFFD, 4},
    {"\xF8\x80\x80\x80\x80", 0xFFFD, 5},
    {"\xED\xA0\x80", 0xFFFD, 3},
    {"\xED\xBF\xBF", 0xFFFD, 3},
    {"\xED\x9F\xBF", 0xD7FF, 3},
    {"\xEE\x80\x80", 0xE000, 3},
  };
  for (const Case& c : cases)
  {
    int consumed = -100;
    EXPECT_EQ(Decode(c.bytes, &consumed), c.result) << testing::PrintToString(c.bytes);
    EXPECT_EQ(consumed, c.consumed) << testing::PrintToString(c.bytes);
  }
  // With a length of 0 the byte must not be decoded, and a null next pointer is accepted.
  EXPECT_EQ(DecodeUtf8Sequence(reinterpret_cast<const unsigned char*>("A"), 0, nullptr), ZX_UTF8_END_OF_INPUT);
  // Six-byte leads never overflow the decoder.
  EXPECT_EQ(Decode("\xFD\xBF\xBF\xBF\xBF\xBF"), 0x7FFFFFFF);
  // 0xFF is handled as a six-byte lead like 0xFD, and both give the largest positive 32-bit int,
  // so the result cannot be mistaken for a negative error code.
  EXPECT_EQ(Decode("\xFF\xBF\xBF\xBF\xBF\xBF"), 0x7FFFFFFF);
}

TEST(Utf8, ConversionGivesOneUnitPerCodePointOrFails)
{
  EXPECT_EQ(Converted("abc"), L"abc");
  EXPECT_EQ(Converted(""), L"");
  EXPECT_EQ(Converted("\xE2\x82\xAC"), L"\u20ac");
  // Four bytes become one unit, so the text has three units. The cast keeps the value only where
  // wchar_t has more than 16 bits.
  EXPECT_EQ(Converted("a\xF0\x9F\x98\x80z"), (std::wstring{L'a', static_cast<wchar_t>(0x1F600), L'z'}));
  // An overlong NUL no longer cuts the text.
  EXPECT_EQ(Converted("ab\xC0\x80" "cd"), L"ab\ufffdcd");
  EXPECT_EQ(Converted("..\xC0\xAF.."), L"..\ufffd..");
  // The two encoded surrogates are replaced one by one and not joined into a single code point.
  EXPECT_EQ(Converted("\xED\xA0\x80\xED\xB0\x80"), L"\ufffd\ufffd");
  // One bad sequence fails the whole text, even after good characters. The last two decode to
  // 0x110000 and 0x200000, which are above the highest code point 0x10FFFF.
  for (const char* bad : {"\x80", "a\xC3\x41", "abc\xC3", "\xF4\x90\x80\x80", "\xF8\x88\x80\x80\x80"})
    EXPECT_EQ(Converted(bad), L"(null)") << testing::PrintToString(std::string(bad));
  wchar_t* out = reinterpret_cast<wchar_t*>(1);
  ConvertUtf8ToWide(nullptr, &out);
  EXPECT_EQ(out, nullptr);
  // A null output pointer is accepted, so the call only has to return.
  ConvertUtf8ToWide("abc", nullptr);
}

TEST(Utf8, BufferGrowsBy256UnitsOneStepAtATime)
{
  ZxUtf8ConversionBuffer buffer;
  std::vector<int> capacities;
  for (int i = 0; i < 300; ++i)
  {
    // Room is requested before each write. The 257th request finds 256 units in use and raises the
    // capacity to 512, which then suffices for all 300.
    ASSERT_EQ(GrowConversionBuffer(buffer, 1), 0);
    if (capacities.empty() || capacities.back() != buffer.capacity)
      capacities.push_back(buffer.capacity);
    buffer.data[buffer.count++] = L'x';
  }
  EXPECT_EQ(capacities, (std::vector<int>{256, 512}));
  EXPECT_EQ(buffer.count, 300);
  // A request for no extra units leaves the capacity alone.
  ASSERT_EQ(GrowConversionBuffer(buffer, 0), 0);
  EXPECT_EQ(buffer.capacity, 512);
  std::free(buffer.data);

  // The same length sent through the conversion shows that text written before the growth survives
  // it.
  const std::string ascii(300, 'q');
  EXPECT_EQ(Converted(ascii.c_str()), std::wstring(300, L'q'));
}

TEST(Utf8, AssignUtf8StringKeepsOnlyDecodableText)
{
  ZxString out(L"old");
  // Both strings share one block here. Assigning to the first must give it another block and leave
  // the second as the only holder of the old text.
  ZxString other(out);
  AssignUtf8String("caf\xC3\xA9", out);
  EXPECT_STREQ(out.GetText(), L"caf\u00e9");
  EXPECT_STREQ(other.GetText(), L"old");
  EXPECT_EQ(other.GetReferenceCount(), 1u);

  // E9 opens a three-byte sequence that the text never completes, so the result is a null text and
  // not a shortened one.
  AssignUtf8String("caf\xE9", out);
  EXPECT_TRUE(out.IsNull());
  EXPECT_EQ(out.GetReferenceCount(), 1u) << "a new block with a null text";

  // Filled first, so that the null comes from the second call.
  AssignUtf8String("x", out);
  AssignUtf8String(nullptr, out);
  EXPECT_TRUE(out.IsNull());
  EXPECT_EQ(out.GetReferenceCount(), 1u);

  // An empty input gives an empty text, which is distinct from a null one.
  AssignUtf8String("", out);
  EXPECT_FALSE(out.IsNull());
  EXPECT_STREQ(out.GetText(), L"");
}
