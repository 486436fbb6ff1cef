/*
 * Checks the text conversions of the platform layer: narrow to wide and back, reading UTF-16LE
 * files line by line, translating MSVC wide formats, and writing wide text as UTF-8. The reading
 * tests turn 16-bit units into a temporary file and collect the pieces until the reader answers 0.
 * Expected values assume a wchar_t that holds a whole code point, so an astral character is one
 * element.
 */
#include <gtest/gtest.h>

#include <zx/platform/ZxPlatform.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
// A temporary file holding the given bytes, positioned at its start.
std::FILE* FileWithBytes(const std::string& bytes)
{
  // std::tmpfile opens in binary update mode and the file disappears on closing, so callers need
  // only fclose.
  std::FILE* file = std::tmpfile();
  EXPECT_NE(file, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::rewind(file);
  return file;
}

// UTF-16LE bytes of the given 16-bit units.
std::string Utf16Le(const std::vector<unsigned> &units)
{
  std::string bytes;
  for (unsigned u : units)
  {
    // The low byte goes first: 0x20AC becomes AC 20.
    bytes += static_cast<char>(u & 0xFF);
    bytes += static_cast<char>((u >> 8) & 0xFF);
  }
  return bytes;
}

// Calls the reader until it answers 0 and checks its contract on the way: a terminator right after
// the text, at most capacity - 1 characters, and nothing written beyond the capacity.
std::vector<std::wstring> ReadAllPieces(std::FILE* file, int capacity)
{
  std::vector<std::wstring> pieces;
  // One element more than the reader is told about; its # has to survive each call.
  std::vector<wchar_t> buffer(static_cast<std::size_t>(capacity) + 1, L'#');
  for (;;)
  {
    const int n = ZxReadUtf16LeLine(file, buffer.data(), capacity);
    EXPECT_EQ(buffer[static_cast<std::size_t>(n)], L'\0');
    EXPECT_EQ(buffer[static_cast<std::size_t>(capacity)], L'#') << "wrote past the capacity";
    if (n == 0)
      break;
    EXPECT_LE(n, capacity - 1);
    pieces.emplace_back(buffer.data(), static_cast<std::size_t>(n));
  }
  return pieces;
}

// The pieces in which the lines of a file of the given 16-bit units arrive.
std::vector<std::wstring> Pieces(const std::vector<unsigned>& units, int capacity)
{
  std::FILE* file = FileWithBytes(Utf16Le(units));
  std::vector<std::wstring> pieces = ReadAllPieces(file, capacity);
  std::fclose(file);
  return pieces;
}
using PieceList = std::vector<std::wstring>;
} // namespace

TEST(PlatformText, NarrowTextIsUtf8WhenValidElseLatin1)
{
  struct Case
  {
    std::string bytes;
    std::wstring expected;
  };
  // Invalid input is not replaced but read byte by byte, so the four bytes of the overlong NUL
  // case give four characters.
  const std::vector<Case> cases = {
    {"abc", L"abc"},
    {"", L""},
    {"\xC3\xA9t\xC3\xA9", L"\u00e9t\u00e9"},
    {"\xE2\x82\xAC", L"\u20ac"},
    {"\xF0\x9F\x98\x80", std::wstring(1, static_cast<wchar_t>(0x1F600))},
    {"\xF4\x8F\xBF\xBF", std::wstring(1, static_cast<wchar_t>(0x10FFFF))},
    // Not UTF-8: every byte is one Latin-1 character.
    {"\xE9t\xE9", L"\u00e9t\u00e9"},
    {"a\xC0\x80z", L"a\u00c0\u0080z"},                 // overlong NUL
    {"\xE0\x80\xAF", L"\u00e0\u0080\u00af"},           // overlong '/'
    {"\xED\xA0\x80", L"\u00ed\u00a0\u0080"},           // encoded surrogate
    {"\xF4\x90\x80\x80", L"\u00f4\u0090\u0080\u0080"}, // above U+10FFFF
    {"\xC3", L"\u00c3"},                               // truncated sequence
    {"\x80x", L"\u0080x"},                             // stray continuation byte
  };
  for (const Case& c : cases)
    EXPECT_EQ(ZxNarrowToWide(c.bytes.c_str()), c.expected) << c.bytes;
  EXPECT_EQ(ZxNarrowToWide(nullptr), L"");
  EXPECT_EQ(ZxNarrowToWide("a\0b", 3), std::wstring(L"a\0b", 3));
  // The length counts bytes, not characters: two bytes make one character and xyz stays unread.
  EXPECT_EQ(ZxNarrowToWide("\xC3\xA9xyz", 2), L"\u00e9");
}

TEST(PlatformText, WideToUtf8EncodesAndReplacesWhatIsNoCodePoint)
{
  EXPECT_EQ(ZxWideToUtf8(L"abc"), "abc");
  EXPECT_EQ(ZxWideToUtf8(L"\u00e9\u20ac"), "\xC3\xA9\xE2\x82\xAC");
  const wchar_t astral[] = {static_cast<wchar_t>(0x1F600), 0};
  EXPECT_EQ(ZxWideToUtf8(astral), "\xF0\x9F\x98\x80");
  // A surrogate pair is joined even where wchar_t could hold the code point directly: 0x10000 +
  // 0x3D * 0x400 + 0x200 = 0x1F600.
  const wchar_t pair[] = {static_cast<wchar_t>(0xD83D), static_cast<wchar_t>(0xDE00), 0};
  EXPECT_EQ(ZxWideToUtf8(pair), "\xF0\x9F\x98\x80");
  const wchar_t lone[] = {L'a', static_cast<wchar_t>(0xD800), L'b', static_cast<wchar_t>(0xDC00), 0};
  EXPECT_EQ(ZxWideToUtf8(lone), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
  // Values above 0x10FFFF, and -1, are no code points; each one becomes U+FFFD, encoded as EF BF
  // BD.
  const wchar_t tooLarge[] = {static_cast<wchar_t>(0x110000), static_cast<wchar_t>(-1), 0};
  EXPECT_EQ(ZxWideToUtf8(tooLarge), "\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(ZxWideToUtf8(nullptr), "");
  EXPECT_EQ(ZxWideToUtf8(L"a\0b", 3), std::string("a\0b", 3));
}

TEST(PlatformText, EveryCodePointSurvivesTheRoundTrip)
{
  // Starts at 1 because c_str() would end at a NUL. From 0x3000 on it takes every 37th value to
  // keep the run short.
  for (wchar_t c = 1; c <= 0x10FFFF; c += (c < 0x3000 ? 1 : 37))
  {
    // Lone surrogates are encoded as U+FFFD and so cannot come back unchanged.
    if (c >= 0xD800 && c <= 0xDFFF)
      continue;
    const std::wstring text(1, c);
    ASSERT_EQ(ZxNarrowToWide(ZxWideToUtf8(text.c_str()).c_str()), text) << static_cast<long>(c);
  }
}

TEST(PlatformText, Utf16LeLinesEndAfterTheirNewline)
{
  // Only the newline ends a line: a carriage return stays in the text, an empty line is still a
  // piece of one character, and the last line needs no newline.
  EXPECT_EQ(Pieces({'1', ':', 'a', '\n', '\n', '2', ':', 0xE9, '\r', '\n', 'e', 'n', 'd'}, 1024),
            (PieceList{L"1:a\n", L"\n", L"2:\u00e9\r\n", L"end"}));
}

TEST(PlatformText, Utf16LeLineLongerThanTheBufferArrivesInPieces)
{
  // 2500 letters and a newline make 2501 characters. With one place kept for the terminator they
  // arrive as 1023, 1023 and 455, and the next line starts a piece of its own.
  std::vector<unsigned> units;
  std::wstring line;
  for (int i = 0; i < 2500; ++i)
  {
    const wchar_t c = static_cast<wchar_t>(L'a' + i % 26);
    units.push_back(static_cast<unsigned>(c));
    line += c;
  }
  units.push_back('\n');
  line += L'\n';
  units.insert(units.end(), {'x', '\n'});
  const PieceList pieces = Pieces(units, 1024);
  ASSERT_EQ(pieces.size(), 4u);
  EXPECT_EQ(pieces[0].size(), 1023u);
  EXPECT_EQ(pieces[1].size(), 1023u);
  EXPECT_EQ(pieces[0] + pieces[1] + pieces[2], line);
  EXPECT_EQ(pieces[3], L"x\n");
}

// A capacity of 3 leaves two characters per piece. Each lone surrogate becomes U+FFFD, and the
// unit read to look for its partner must not be lost: the newline after 0xD800 still ends its
// line, and the c after 0xD801 opens the next piece.
TEST(PlatformText, Utf16LeSurrogatesAreCombinedOrReplaced)
{
  const std::wstring smile(1, static_cast<wchar_t>(0x1F600));
  EXPECT_EQ(Pieces({'a', 0xD83D, 0xDE00, 'b', '\n'}, 1024), (PieceList{L"a" + smile + L"b\n"}));
  // A pair takes one place, so it fits in the last place of a piece.
  EXPECT_EQ(Pieces({'a', 'b', 0xD83D, 0xDE00, 'c'}, 4), (PieceList{L"ab" + smile, L"c"}));
  // Lone surrogates, a high one before a newline, and one cut by the end of the piece.
  EXPECT_EQ(Pieces({0xDC00, 'a', 0xD800, '\n', 'b', 0xD801, 'c', 0xD802}, 3),
            (PieceList{L"\ufffda", L"\ufffd\n", L"b\ufffd", L"c\ufffd"}));
}

TEST(PlatformText, Utf16LeReadingStopsCleanlyAtOddBytesAndBadArguments)
{
  // Three bytes hold one whole unit and half of another; the odd byte yields no character.
  std::FILE* file = FileWithBytes(std::string("a\0b", 3));
  wchar_t buffer[8] = {L'#', L'#'};
  EXPECT_EQ(ZxReadUtf16LeLine(file, buffer, 8), 1);
  EXPECT_STREQ(buffer, L"a");
  EXPECT_EQ(ZxReadUtf16LeLine(file, buffer, 8), 0);
  EXPECT_EQ(buffer[0], L'\0');
  std::rewind(file);
  buffer[0] = L'#';
  // A capacity of 1 has room for the terminator alone, so the answer is 0 and the buffer is still
  // terminated.
  EXPECT_EQ(ZxReadUtf16LeLine(file, buffer, 1), 0);
  EXPECT_EQ(buffer[0], L'\0');
  EXPECT_EQ(ZxReadUtf16LeLine(file, buffer, 0), 0);
  EXPECT_EQ(ZxReadUtf16LeLine(nullptr, buffer, 8), 0);
  std::fclose(file);
}

TEST(PlatformText, MsvcWideFormatsAreTranslated)
{
  const std::vector<std::pair<std::wstring, std::wstring>> cases = {
    {L"plain text", L"plain text"},
    {L"%s", L"%ls"},
    {L"%c", L"%lc"},
    {L"%S", L"%s"},
    {L"%C", L"%c"},
    {L"%hs %hc %ls %lc %ws %wc %lS %hS", L"%s %c %ls %lc %ls %lc %ls %s"},
    {L"%-20s|%10.3S|%.*s|%*c", L"%-20ls|%10.3s|%.*ls|%*lc"},
    {L"100%% %d%%", L"100%% %d%%"},
    {L"%%s", L"%%s"},
    {L"%5.2f %+d %#x %08.3e %lf %ld %lld %zu %p %g", L"%5.2f %+d %#x %08.3e %lf %ld %lld %zu %p %g"},
    {L"%I64d %I64u %I32d %Iu", L"%lld %llu %d %zu"},
    {L"%", L"%"},
    {L"end %", L"end %"},
    {L"%q", L"%q"},
    {L"Error in loading resource DLL %s", L"Error in loading resource DLL %ls"},
  };
  for (const auto& [in, out] : cases)
    EXPECT_EQ(ZxTranslateMsvcWideFormat(in.c_str()), out) << ZxWideToUtf8(in.c_str());
  EXPECT_EQ(ZxTranslateMsvcWideFormat(nullptr), L"");
}

TEST(PlatformText, TranslatedFormatPrintsWithThisRuntime)
{
  const std::wstring format = ZxTranslateMsvcWideFormat(L"[%s|%S|%c|%5.1f|%-4s]");
  wchar_t buffer[128];
  const int n = std::swprintf(buffer, 128, format.c_str(), L"w\u00e9", "narrow", L'\u20ac', 2.25, L"ab");
  ASSERT_GT(n, 0);
  // 2.25 is exact in binary and lies halfway, so rounding to even prints 2.2 and not 2.3.
  EXPECT_STREQ(buffer, L"[w\u00e9|narrow|\u20ac|  2.2|ab  ]");
}

TEST(PlatformText, WriteTextPutsUtf8BytesOnTheStream)
{
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  const wchar_t text[] = {L'a', L'\u00e9', static_cast<wchar_t>(0x1F600), L'\n', 0};
  ZxPlatformWriteText(file, text);
  // Null text or a null stream has to be ignored; the bytes compared at the end come from the
  // first call alone.
  ZxPlatformWriteText(file, nullptr);
  ZxPlatformWriteText(nullptr, text);
  // fwide with 0 only asks. A wide output function would have fixed the stream as wide, and the
  // fread below needs a byte stream.
  EXPECT_LT(fwide(file, 0), 0) << "the stream must stay byte oriented";
  std::rewind(file);
  char bytes[32] = {};
  const std::size_t n = std::fread(bytes, 1, sizeof bytes, file);
  std::fclose(file);
  EXPECT_EQ(std::string(bytes, n), "a\xC3\xA9\xF0\x9F\x98\x80\n");
}
