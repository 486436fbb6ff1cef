/*
 * Checks the printers behind error, warning, message and indented output, and the block of
 * function pointers that hands them out. The fixture resets the counters and the message catalog
 * and opens a temporary trace stream. A test attaches that stream with
 * ZxDiagnosticsSetOutputForTesting, prints, then compares the bytes from ReadAll or Stdout with
 * the exact expected text. Counters, indentation level and output target are kept between calls,
 * so the number expected in one line depends on the calls before it. Heading texts from a message
 * file are tried in forked children that share one folder and one file path.
 */
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include <zx/string/ZxString.h>

#include "ZxMessageFileWriter.h"
#include "foundation/ZxDiagnostics.h"
#include "foundation/ZxIoAndProgress.h"
#include "foundation/ZxMessageCatalog.h"

namespace
{
// The whole content of a stream, as bytes (the printers write UTF-8).
std::string ReadAll(std::FILE* stream)
{
  // Pending output has to reach the file before the position goes back to the start, or the read
  // would miss it.
  std::fflush(stream);
  std::rewind(stream);
  std::string text;
  // The result of fgetc stays an int here, because a char could not tell the byte 0xFF from EOF.
  for (int c = std::fgetc(stream); c != EOF; c = std::fgetc(stream))
    text.push_back(static_cast<char>(c));
  return text;
}

// A trace stream for the printers; standard output captured by the tests that need it.
class DiagnosticsTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // Both resets come before the first print, so numbering starts at 1 and the headings are the
    // defaults.
    ZxDiagnosticsResetForTesting();
    ZxMessageCatalogResetForTesting();
    m_trace = std::tmpfile();
    ASSERT_NE(m_trace, nullptr);
  }
  void TearDown() override
  {
    // The printers must let go of m_trace before fclose, or a later print would write to a closed
    // stream.
    ZxDiagnosticsSetOutputForTesting(nullptr, false);
    ZxMessageCatalogResetForTesting();
    std::fclose(m_trace);
  }
  std::FILE* m_trace = nullptr;
};

// Standard output of one call.
template <typename Call> std::string Stdout(Call call)
{
  // The capture holds standard output until it is fetched, so calls of Stdout cannot be nested. A
  // failed EXPECT inside the lambda prints its message into the captured text as well.
  testing::internal::CaptureStdout();
  call();
  return testing::internal::GetCapturedStdout();
}
} // namespace

TEST_F(DiagnosticsTest, ErrorsAndWarningsAreNumberedSeparately)
{
  // With a context the heading ends in the bracketed context and the text starts at the margin;
  // without one the text is indented by two spaces. The warnings in between do not advance the
  // error count, so the last error is number 3.
  EXPECT_EQ(Stdout([] { EXPECT_EQ(DefaultIoPrintError(L"Face", L"bad face %d", 7), 0); }),
            "\n  ERROR 1 : [Face]\nbad face 7");
  EXPECT_EQ(Stdout([] { DefaultIoPrintError(nullptr, L"no context"); }),
            "\n  ERROR 2 : \n  no context");
  EXPECT_EQ(Stdout([] { EXPECT_EQ(DefaultIoPrintWarning(L"Edge", L"%ls", L"short"), 0); }),
            "\n  WARNING 1 : [Edge]\nshort");
  EXPECT_EQ(Stdout([] { DefaultIoPrintWarning(nullptr, L"w"); }), "\n  WARNING 2 :\n  w");
  // U+00C9 in the context comes out as the two UTF-8 bytes C3 89.
  EXPECT_EQ(Stdout([] { DefaultIoPrintError(L"\u00c9tape", L"x"); }),
            "\n  ERROR 3 : [\xc3\x89tape]\nx");
}

TEST_F(DiagnosticsTest, TracesWriteNothingUntilATraceStreamIsSet)
{
  // The result counts the formatted characters, "trace 12" being 8, even though no stream takes
  // them.
  EXPECT_EQ(Stdout([] {
              EXPECT_EQ(DefaultIoPrintMessage(L"trace %d", 12), 8);
              DefaultIoPrintIndented(L"indented");
              EXPECT_EQ(DebugTrace(L"debug %d", 1), 0);
            }),
            "");
  EXPECT_FALSE(IsConsoleEchoOn());

  // With a stream set and echo off, reports move from standard output to the stream. DebugTrace
  // stays silent in both states.
  ZxDiagnosticsSetOutputForTesting(m_trace, false);
  EXPECT_EQ(Stdout([] {
              DefaultIoPrintMessage(L"one %ls\n", L"two");
              DefaultIoPrintError(L"ctx", L"failed");
              DebugTrace(L"never");
            }),
            "");
  EXPECT_EQ(ReadAll(m_trace), "one two\n\n  ERROR 1 : [ctx]\nfailed");
}

TEST_F(DiagnosticsTest, EchoWritesToStandardOutputToo)
{
  ZxDiagnosticsSetOutputForTesting(m_trace, true);
  EXPECT_TRUE(IsConsoleEchoOn());
  EXPECT_EQ(Stdout([] {
              DefaultIoPrintMessage(L"m\n");
              DefaultIoPrintWarning(nullptr, L"w");
            }),
            "m\n\n  WARNING 1 :\n  w");
  EXPECT_EQ(ReadAll(m_trace), "m\n\n  WARNING 1 :\n  w");
  // Without a trace stream the report reaches standard output twice.
  ZxDiagnosticsSetOutputForTesting(nullptr, true);
  // Both copies carry number 1: the counter goes up once per report, not once per output, and the
  // earlier warning did not touch it.
  EXPECT_EQ(Stdout([] { DefaultIoPrintError(nullptr, L"e"); }),
            "\n  ERROR 1 : \n  e\n  ERROR 1 : \n  e");
}

TEST_F(DiagnosticsTest, IndentationFollowsTheLevel)
{
  ZxDiagnosticsSetOutputForTesting(m_trace, false);
  // One level is three spaces. The level goes 2, -1, 0, 1: a negative level prints no indent but
  // is kept, not raised to 0, or else c would be indented by three spaces and d by six.
  DefaultIoChangeIndent(2);
  DefaultIoPrintIndented(L"a%d\n", 1);
  DefaultIoChangeIndent(-3);
  DefaultIoPrintIndented(L"b\n");
  DefaultIoChangeIndent(1);
  DefaultIoPrintIndented(L"c\n");
  DefaultIoChangeIndent(1);
  DefaultIoPrintIndented(L"d\n");
  EXPECT_EQ(ReadAll(m_trace), "      a1\nb\nc\n   d\n");
}

TEST_F(DiagnosticsTest, LongTextIsCutTo1023Characters)
{
  ZxDiagnosticsSetOutputForTesting(m_trace, false);
  const std::wstring text(1500, L'q');
  // An overlong text gives a negative result, yet its first 1023 characters still reach the
  // stream. A text of exactly 1023 fits and returns its length.
  EXPECT_LT(DefaultIoPrintMessage(L"%ls", text.c_str()), 0);
  EXPECT_EQ(ReadAll(m_trace), std::string(1023, 'q'));
  const std::wstring fits(1023, L'r');
  EXPECT_EQ(DefaultIoPrintMessage(L"%ls", fits.c_str()), 1023);
}

TEST_F(DiagnosticsTest, FormattedOutputHasNoFixedLimit)
{
  const std::wstring text(5000, L'p');
  // Unlike DefaultIoPrintMessage, the result is 0 and not a character count, and the 5000
  // characters pass whole.
  EXPECT_EQ(Stdout([&] { EXPECT_EQ(DefaultIoPrintf(L"<%ls> %d %.2f", text.c_str(), 3, 0.5), 0); }),
            "<" + std::string(5000, 'p') + "> 3 0.50");
  // Characters beyond ASCII are encoded both from the format and from an argument: U+00E4 gives C3
  // A4, U+20AC gives E2 82 AC.
  EXPECT_EQ(Stdout([] { DefaultIoPrintf(L"\u00e4%lc", L'\u20ac'); }), "\xc3\xa4\xe2\x82\xac");
}

TEST_F(DiagnosticsTest, TranslatedHeadingsAreCheckedBeforeUse)
{
  ASSERT_EQ(ZxAvelLoadMessageLibrary(ZxString(ZX_TEST_MESSAGE_LIBRARY)), 1);
  // "GENERAL:1" and "GENERAL:17" translate; the library's texts use the original convention
  // (%s for a wide string).
  EXPECT_EQ(Stdout([] { DefaultIoPrintError(nullptr, L"x"); }), "\n  FEHLER 1 : \n  x");
  // Both headings draw on one counter, so this report is number 2. The key depends on the context:
  // "GENERAL:1" without one, "GENERAL:17" with one.
  EXPECT_EQ(Stdout([] { DefaultIoPrintError(L"ctx", L"y"); }), "\n  FEHLER 2 : <ctx>\ny");
  // "GENERAL:2" holds %n, "GENERAL:18" its conversions in the wrong order: the defaults are used.
  EXPECT_EQ(Stdout([] { DefaultIoPrintWarning(nullptr, L"w"); }), "\n  WARNING 1 :\n  w");
  // Falling back to the default heading does not disturb the count, so this is warning 2.
  EXPECT_EQ(Stdout([] { DefaultIoPrintWarning(L"ctx", L"v"); }), "\n  WARNING 2 : [ctx]\nv");
}

TEST(DiagnosticsHeadings, FromAMessageFile)
{
  // mkdtemp writes the final name into this array, so it must be writable and not a pointer to a
  // literal.
  char pattern[] = "/tmp/zxheadingsXXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string folder = pattern;
  const std::string path = folder + "/GENERAL.en";
  struct Case
  {
    const wchar_t* heading;
    const char* expected; // the report of DefaultIoPrintError(L"c", L"t") with counter 1
  };
  // A heading is accepted when it holds one %d followed by one %s or %ls; %% may be added, and a
  // width or precision of 99 still passes. Otherwise the default is printed. An accepted heading
  // brings its own layout without a line break, so t follows directly. In "[%3d|%-3ls]" the
  // counter 1 is padded on the left to three places and c on the right. 4294967297 is 2^32 + 1,
  // which would shrink to 1 if the digits were summed in 32 bits.
  const Case cases[] = {
    {L"[%d|%s]", "[1|c]t"},
    {L"[%3d|%-3ls]", "[  1|c  ]t"},
    {L"100%% %d %s:", "100% 1 c:t"},
    {L"%d", "\n  ERROR 1 : [c]\nt"},          // a conversion missing
    {L"%d %s %s", "\n  ERROR 1 : [c]\nt"},    // one too many
    {L"%s %d", "\n  ERROR 1 : [c]\nt"},       // wrong order
    {L"%d %n%s", "\n  ERROR 1 : [c]\nt"},     // writes memory
    {L"%*d %s", "\n  ERROR 1 : [c]\nt"},      // takes an argument more
    {L"%ld %s", "\n  ERROR 1 : [c]\nt"},      // wrong size
    {L"%d %hs", "\n  ERROR 1 : [c]\nt"},      // a narrow string
    {L"%d %S", "\n  ERROR 1 : [c]\nt"},       // a narrow string in the original convention
    {L"%d %s %", "\n  ERROR 1 : [c]\nt"},     // a dangling %
    {L"[%99d|%.99s]", "[                                                                                                  1|c]t"},
    {L"[%100d|%s]", "\n  ERROR 1 : [c]\nt"},  // a field too wide
    {L"%.2147483600d %s", "\n  ERROR 1 : [c]\nt"},  // a precision that takes seconds
    {L"%d %.4294967297s", "\n  ERROR 1 : [c]\nt"},  // a precision past 32 bits
    {L"%d %099999999999ls", "\n  ERROR 1 : [c]\nt"},
  };
  // The variables are set before the first fork so that the children inherit them, and the reset
  // keeps the parent from handing down a loaded catalog.
  setenv("VORNMSGS", folder.c_str(), 1);
  setenv("VORNLNG", "en", 1);
  ZxMessageCatalogResetForTesting();
  for (const Case& c : cases)
  {
    // Each case in a child process: a catalog is read once per process.
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    // Standard output is already redirected here, so the child writes into the parent's capture.
    // Its buffer was flushed first, since fork would copy pending text and let it be printed
    // twice.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
      // Each child overwrites the same file, which works because the parent waits for it before
      // starting the next.
      zxtest::WriteFile(path, zxtest::EncodeMessageFile("GENERAL", "en",
                                                        L"17:" + std::wstring(c.heading) + L"\n"));
      ZxDiagnosticsResetForTesting();
      DefaultIoPrintError(L"c", L"t");
      // _exit does not flush the stdio buffers, so the report must be flushed by hand. Leaving
      // this way also keeps the child from going on with the loop.
      std::fflush(stdout);
      _exit(0);
    }
    int status = 0;
    // The capture is read after the child has ended, when its output is complete.
    waitpid(child, &status, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.expected)
      << testing::PrintToString(std::wstring(c.heading));
  }
  // The children leave the file behind; it goes first because rmdir removes only empty folders.
  std::remove(path.c_str());
  rmdir(folder.c_str());
  unsetenv("VORNMSGS");
  unsetenv("VORNLNG");
}

TEST(IoAndProgressBlock, DefaultsAreTheDiagnosticsPrinters)
{
  // constinit makes the build fail unless the block can be initialized at compile time, so its
  // entries are set before any code runs. It requires static storage.
  static constinit S_io_and_progress block = ZxMakeDefaultIoAndProgress();
  // Fourteen pointers of 8 bytes, thirteen functions and the interrupt flag, give 112. An added or
  // dropped entry changes the layout and fails here.
  EXPECT_EQ(sizeof(S_io_and_progress), 112u);
  EXPECT_EQ(block.PrintMessage, &DefaultIoPrintMessage);
  EXPECT_EQ(block.PrintError, &DefaultIoPrintError);
  EXPECT_EQ(block.PrintWarning, &DefaultIoPrintWarning);
  EXPECT_EQ(block.PrintTrace, &DebugTrace);
  EXPECT_EQ(block.PrintConsole, &DefaultIoPrintf);
  EXPECT_EQ(block.PrintMessageAlt, &DefaultIoPrintMessage);
  EXPECT_EQ(block.PrintIndented, &DefaultIoPrintIndented);
  EXPECT_EQ(block.ChangeIndent, &DefaultIoChangeIndent);
  EXPECT_EQ(block.ProgressPhase, &DefaultIoEmptyValue);
  EXPECT_EQ(block.ProgressBegin, &DefaultIoEmptyValue);
  EXPECT_EQ(block.ProgressStep, &DefaultIoEmptyValue);
  EXPECT_EQ(block.ProgressEnd, &DefaultIoEmpty);
  EXPECT_EQ(block.Reserved, &DefaultIoEmpty);
  // Both names must stand for one function, so that comparing an entry by address works with
  // either.
  EXPECT_EQ(&DefaultIoDoNothing, &DefaultIoEmpty);
  ASSERT_EQ(block.InterruptFlag, &g_zxDefaultInterruptFlag);
  EXPECT_EQ(*block.InterruptFlag, 0);
  // Every default can be called through its entry.
  block.ProgressPhase(0);
  block.ProgressBegin(6);
  block.ProgressStep(0);
  block.ProgressEnd();
  block.Reserved();
  // The assignment compiles only while DefaultIoEmpty fits the signature of ZxPeekMessageFunc.
  const ZxPeekMessageFunc peek = &DefaultIoEmpty;
  peek();
  // Two blocks share the one interrupt flag.
  EXPECT_EQ(ZxMakeDefaultIoAndProgress().InterruptFlag, block.InterruptFlag);
}
