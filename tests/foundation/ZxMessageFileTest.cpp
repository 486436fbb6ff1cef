#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <fcntl.h>
#include <sys/stat.h>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "ZxMessageFileWriter.h"
#include "foundation/ZxMessageCatalog.h"
#include "foundation/ZxMessageFile.h"

namespace
{
// A file of the given bytes in a fresh folder, removed at the end of the test.
class MessageFileTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ZxMessageFileResetForTesting();
    char pattern[] = "/tmp/zxmsgfileXXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_folder = pattern;
  }
  void TearDown() override
  {
    for (const std::string& path : m_files)
      std::remove(path.c_str());
    rmdir(m_folder.c_str());
  }

  std::string Write(const std::string& name, const std::vector<unsigned char>& bytes)
  {
    const std::string path = m_folder + "/" + name;
    zxtest::WriteFile(path, bytes);
    m_files.push_back(path);
    return path;
  }

  // Decodes a file into a new temporary stream; null when refused.
  std::FILE* Decode(const std::vector<unsigned char>& bytes, const wchar_t* catalog,
                    const wchar_t* language)
  {
    const std::string path = Write("decode.bin", bytes);
    const int fd = open(path.c_str(), O_RDONLY);
    EXPECT_GE(fd, 0);
    std::FILE* stream = std::tmpfile();
    const int status = DecodeMessageFile(fd, stream, catalog, language);
    close(fd);
    if (status != 0)
    {
      std::fclose(stream);
      return nullptr;
    }
    std::fflush(stream);
    std::rewind(stream);
    return stream;
  }

  static std::vector<unsigned char> ReadAll(std::FILE* stream)
  {
    std::vector<unsigned char> bytes;
    std::rewind(stream);
    for (int c = std::fgetc(stream); c != EOF; c = std::fgetc(stream))
      bytes.push_back(static_cast<unsigned char>(c));
    return bytes;
  }

  // The text of number in the decoded file, or "<none>".
  static std::wstring Lookup(std::FILE* stream, const wchar_t* number)
  {
    wchar_t line[ZX_MESSAGE_LINE_SIZE];
    if (!FindMessageLine(stream, number, line))
      return L"<none>";
    wchar_t answer[ZX_MESSAGE_ANSWER_SIZE];
    DecodeMessageText(line + std::wcslen(number) + 1, answer, ZX_MESSAGE_ANSWER_SIZE);
    return answer;
  }

  std::string m_folder;
  std::vector<std::string> m_files;
};

std::wstring Decoded(const wchar_t* text, int size = ZX_MESSAGE_ANSWER_SIZE)
{
  std::vector<wchar_t> answer(static_cast<std::size_t>(size) + 1, L'#');
  DecodeMessageText(text, answer.data(), size);
  EXPECT_EQ(answer[static_cast<std::size_t>(size)], L'#') << "wrote past the answer buffer";
  return answer.data();
}
} // namespace

TEST(MessageFileScrambling, EveryPositionIsAPermutationAndDiffersFromPlainText)
{
  // ScrambleTable throws when a position of the unscrambling is not a bijection.
  const auto forward = zxtest::ScrambleTable();
  int unchanged = 0;
  for (int position = 0; position < ZX_MESSAGE_BLOCK_SIZE; ++position)
    for (int plain = 0; plain < ZX_MESSAGE_BLOCK_SIZE; ++plain)
      unchanged += forward[position][plain] == plain ? 1 : 0;
  // A scrambled file is not plain text: few bytes map to themselves.
  EXPECT_LT(unchanged, 2 * ZX_MESSAGE_BLOCK_SIZE);

  // The same header scrambles differently at a different position, so a block is not a simple
  // byte substitution.
  const std::vector<unsigned char> header = zxtest::MessageFileHeader("GENERAL", "en");
  const std::vector<unsigned char> scrambled = zxtest::Scramble(header);
  EXPECT_NE(std::memcmp(scrambled.data(), "FICHIER", 7), 0);
  std::vector<unsigned char> shifted(header.begin() + 1, header.end());
  shifted.push_back(0);
  EXPECT_NE(zxtest::Scramble(shifted)[0], scrambled[1]);
}

TEST(MessageFileScrambling, SchemeIsStable)
{
  // Files written once must stay readable. These bytes were computed from the scheme described in
  // ZxMessageFile.h, apart from this code; they unscramble to "FICHIER de" at the start of a block.
  const unsigned char scrambled[] = {0xcf, 0xc2, 0x62, 0x87, 0x60, 0x26, 0xff, 0x23, 0x02, 0xcc};
  unsigned char substitution[ZX_MESSAGE_BLOCK_SIZE];
  BuildDescrambleTable(substitution);
  ASSERT_EQ(PrepareDescrambleTable(substitution, ZX_MESSAGE_BLOCK_SIZE), 0);
  unsigned char plain[sizeof scrambled];
  DescrambleMessageBlock(scrambled, sizeof scrambled, plain);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(plain), sizeof plain), "FICHIER de");
  EXPECT_EQ(PrepareDescrambleTable(substitution, 128), -1);
}

TEST(MessageFileText, EscapesAndLineEnds)
{
  struct Case
  {
    const wchar_t* text;
    const wchar_t* expected;
  };
  const Case cases[] = {
    {L"a\\tb\\\\", L"a\tb\\"},
    {L"abc\\", L"abc"},
    {L"\\q", L"q"},
    {L"\\b\\f\\n\\r\\v", L"\b\f\n\r\v"},
    {L"Done\r\n", L"Done"},
    {L"Done\n", L"Done"},
    {L"\n", L""},
    {L"", L""},
    {L"no end", L"no end"},
    {L"a\\\n", L"a"},
    {L"L\u00e4nge \U0001F600", L"L\u00e4nge \U0001F600"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Decoded(c.text), c.expected) << "text: " << testing::PrintToString(std::wstring(c.text));
}

TEST(MessageFileText, LongTextIsCutToTheAnswerBuffer)
{
  const std::wstring text(1000, L'z');
  EXPECT_EQ(Decoded(text.c_str()), std::wstring(ZX_MESSAGE_ANSWER_SIZE - 1, L'z'));
  // An escape at the cut counts as one character.
  EXPECT_EQ(Decoded(L"ab\\tcd", 4), L"ab\t");
}

TEST_F(MessageFileTest, DecodesHeaderAndTextAcrossBlocks)
{
  std::wstring text = L"# comment\n1:One\n";
  text += L"2:" + std::wstring(300, L'w') + L"\n"; // crosses the next block boundaries
  text += L"3:Last";                              // no newline at the end
  std::FILE* stream = Decode(zxtest::EncodeMessageFile("GENERAL", "en", text), L"GENERAL", L"en");
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(ReadAll(stream), zxtest::Utf16Le(text));
  EXPECT_EQ(Lookup(stream, L"1"), L"One");
  EXPECT_EQ(Lookup(stream, L"2"), std::wstring(300, L'w'));
  EXPECT_EQ(Lookup(stream, L"3"), L"Last");
  std::fclose(stream);
}

TEST_F(MessageFileTest, RefusesShortFilesAndForeignHeaders)
{
  const auto good = zxtest::EncodeMessageFile("GENERAL", "en", L"1:One\n");
  std::vector<unsigned char> shortFile(good.begin(), good.begin() + ZX_MESSAGE_BLOCK_SIZE - 1);
  EXPECT_EQ(Decode(shortFile, L"GENERAL", L"en"), nullptr);
  EXPECT_EQ(Decode(good, L"STEP", L"en"), nullptr);
  EXPECT_EQ(Decode(good, L"GENERAL", L"fr"), nullptr);
  EXPECT_EQ(Decode(good, L"GENERA", L"en"), nullptr);
  // An unscrambled file is refused.
  auto plain = zxtest::MessageFileHeader("GENERAL", "en");
  EXPECT_EQ(Decode(plain, L"GENERAL", L"en"), nullptr);
  // The header is compared up to and including its zero byte.
  auto header = zxtest::MessageFileHeader("GENERAL", "en");
  header[std::strlen("FICHIER de MESSAGES:GENERAL:en\n")] = 'x';
  EXPECT_EQ(Decode(zxtest::EncodeMessageFile(header, {}), L"GENERAL", L"en"), nullptr);
}

TEST_F(MessageFileTest, HeaderOnlyFileHoldsNoMessage)
{
  std::FILE* stream = Decode(zxtest::EncodeMessageFile("GENERAL", "en", L""), L"GENERAL", L"en");
  ASSERT_NE(stream, nullptr);
  EXPECT_TRUE(ReadAll(stream).empty());
  EXPECT_EQ(Lookup(stream, L"1"), L"<none>");
  std::fclose(stream);
}

TEST_F(MessageFileTest, HeaderNamesInUtf8AndTheirLimit)
{
  std::FILE* stream = Decode(zxtest::EncodeMessageFile("K\xc3\xa4t", "de", L"1:Eins\n"),
                             L"K\u00e4t", L"de");
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(Lookup(stream, L"1"), L"Eins");
  std::fclose(stream);

  // Catalog and language together may take 233 bytes; one more does not fit the block.
  const std::string catalog(200, 'c');
  const std::string fits(33, 'l');
  const std::string tooLong(34, 'l');
  const std::wstring wideCatalog(catalog.begin(), catalog.end());
  stream = Decode(zxtest::EncodeMessageFile(catalog, fits, L"1:x\n"), wideCatalog.c_str(),
                  std::wstring(fits.begin(), fits.end()).c_str());
  ASSERT_NE(stream, nullptr);
  std::fclose(stream);
  EXPECT_EQ(Decode(zxtest::EncodeMessageFile(catalog, tooLong, L"1:x\n"), wideCatalog.c_str(),
                   std::wstring(tooLong.begin(), tooLong.end()).c_str()),
            nullptr);
}

TEST_F(MessageFileTest, OddTextByteIsDropped)
{
  auto text = zxtest::Utf16Le(L"1:One\n");
  text.push_back(0x41);
  std::FILE* stream =
    Decode(zxtest::EncodeMessageFile(zxtest::MessageFileHeader("G", "en"), text), L"G", L"en");
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(ReadAll(stream), zxtest::Utf16Le(L"1:One\n"));
  std::fclose(stream);
}

TEST_F(MessageFileTest, LineMatching)
{
  const std::wstring text = L"#17:comment\n"
                            L"017:zero seventeen\n"
                            L"170:one seventy\n"
                            L"17:Done\r\n"
                            L"17:second\n"
                            L"18:\n"
                            L"junk line\n"
                            L"19:a\\tb\\\\\n";
  std::FILE* stream = Decode(zxtest::EncodeMessageFile("G", "en", text), L"G", L"en");
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(Lookup(stream, L"17"), L"Done");
  EXPECT_EQ(Lookup(stream, L"017"), L"zero seventeen");
  EXPECT_EQ(Lookup(stream, L"18"), L"");
  EXPECT_EQ(Lookup(stream, L"19"), L"a\tb\\");
  EXPECT_EQ(Lookup(stream, L"1"), L"<none>");
  EXPECT_EQ(Lookup(stream, L"#17"), L"<none>");
  EXPECT_EQ(Lookup(stream, L"20"), L"<none>");
  std::fclose(stream);
}

TEST_F(MessageFileTest, PiecesOfAnOverlongLineNeverMatch)
{
  // A line of 1023 characters and more arrives in pieces; the second piece starts with "17:".
  std::wstring text = L"5:" + std::wstring(ZX_MESSAGE_LINE_SIZE - 3, L'a') + L"17:wrong\n";
  text += L"6:" + std::wstring(3000, L'b') + L"\n";
  text += L"17:right\n";
  std::FILE* stream = Decode(zxtest::EncodeMessageFile("G", "en", text), L"G", L"en");
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(Lookup(stream, L"17"), L"right");
  // The overlong line itself is found, its text cut to the answer buffer.
  EXPECT_EQ(Lookup(stream, L"6"), std::wstring(ZX_MESSAGE_ANSWER_SIZE - 1, L'b'));
  std::fclose(stream);
}

TEST_F(MessageFileTest, OpenReportsAnUnreadableFileOncePerPath)
{
  const std::wstring missing = std::wstring(m_folder.begin(), m_folder.end()) + L"/none.en";
  testing::internal::CaptureStderr();
  EXPECT_EQ(OpenMessageFileStream(missing.c_str(), L"none", L"en"), nullptr);
  EXPECT_EQ(OpenMessageFileStream(missing.c_str(), L"none", L"en"), nullptr);
  const std::string report = testing::internal::GetCapturedStderr();
  const std::string expected =
    "Unable to read message file " + std::string(missing.begin(), missing.end()) + ".\n\n";
  EXPECT_EQ(report, expected);

  // Once the file exists it is read.
  Write("none.en", zxtest::EncodeMessageFile("none", "en", L"4:Four\n"));
  std::FILE* stream = OpenMessageFileStream(missing.c_str(), L"none", L"en");
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(Lookup(stream, L"4"), L"Four");
  std::fclose(stream);
}

TEST_F(MessageFileTest, OnlyRegularFilesAreReadAndNothingBlocks)
{
  // A FIFO without a writer, a device that never ends, a folder and a link to a valid file.
  const std::string fifo = m_folder + "/fifo.en";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  m_files.push_back(fifo);
  const std::string valid = Write("valid.en", zxtest::EncodeMessageFile("valid", "en", L"4:Four\n"));
  const std::string link = m_folder + "/link.en";
  ASSERT_EQ(symlink(valid.c_str(), link.c_str()), 0);
  m_files.push_back(link);
  struct Case
  {
    std::string path;
    const wchar_t* catalog;
    bool read;
  };
  const Case cases[] = {
    {fifo, L"fifo", false},
    {"/dev/zero", L"zero", false},
    {m_folder, L"folder", false},
    {link, L"valid", true},
  };
  alarm(20);  // a blocking open ends the test instead of hanging it
  for (const Case& c : cases)
  {
    const std::wstring path(c.path.begin(), c.path.end());
    testing::internal::CaptureStderr();
    std::FILE* stream = OpenMessageFileStream(path.c_str(), c.catalog, L"en");
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_EQ(stream != nullptr, c.read) << c.path;
    if (stream != nullptr)
    {
      EXPECT_EQ(Lookup(stream, L"4"), L"Four");
      std::fclose(stream);
    }
    else
    {
      EXPECT_EQ(report, "Unable to read message file " + c.path + ".\n\n");
    }
  }
  alarm(0);
}

TEST_F(MessageFileTest, TemporaryStreamFailureIsReported)
{
  const std::string folder = m_folder + "/absent";
  setenv("TMPDIR", folder.c_str(), 1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(CreateTempStream(), nullptr);
  const std::string report = testing::internal::GetCapturedStderr();
  EXPECT_EQ(report, "_sopen() File or path not found " + folder + "/qzxXXXXXX\n");

  // A message file whose stream cannot be made is closed and refused.
  const std::string path = Write("G.en", zxtest::EncodeMessageFile("G", "en", L"1:x\n"));
  const std::wstring widePath(path.begin(), path.end());
  testing::internal::CaptureStderr();
  EXPECT_EQ(OpenMessageFileStream(widePath.c_str(), L"G", L"en"), nullptr);
  EXPECT_EQ(OpenMessageFileStream(widePath.c_str(), L"G", L"en"), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "_sopen() File or path not found " + folder + "/qzxXXXXXX\n");
  unsetenv("TMPDIR");
  std::FILE* stream = OpenMessageFileStream(widePath.c_str(), L"G", L"en");
  ASSERT_NE(stream, nullptr);
  std::fclose(stream);
}

TEST_F(MessageFileTest, TemporaryStreamHasNoName)
{
  setenv("TMPDIR", m_folder.c_str(), 1);
  std::FILE* stream = CreateTempStream();
  ASSERT_NE(stream, nullptr);
  // Nothing is left in the folder while the stream is open.
  EXPECT_EQ(rmdir(m_folder.c_str()), 0);
  EXPECT_GE(std::fputs("data", stream), 0);
  std::fclose(stream);
  ASSERT_EQ(mkdir(m_folder.c_str(), 0700), 0);
  unsetenv("TMPDIR");
}
