#include "foundation/ZxDiagnostics.h"

#include <cstdarg>
#include <cwchar>
#include <string>

#include <zx/platform/ZxPlatform.h>

#include "foundation/ZxMessageCatalog.h"

int g_zxDefaultInterruptFlag = 0;

namespace
{
constexpr int kTextSize = 1024;
// Formatted output longer than this is cut (DefaultIoPrintf has no fixed buffer).
constexpr std::size_t kMaxConsoleText = std::size_t(1) << 20;

std::FILE* g_traceStream = nullptr;
bool g_echo = false;
int g_indentLevel = 0;
int g_errorCount = 0;
int g_warningCount = 0;

// Formats into text; a text that does not fit is cut to 1023 characters. Answers the formatting
// result (negative when cut).
int FormatText(wchar_t (&text)[kTextSize], const wchar_t* format, va_list args)
{
  text[0] = L'\0';
  if (format == nullptr)
    return 0;
  const int result = std::vswprintf(text, kTextSize, format, args);
  if (result < 0)
    text[kTextSize - 1] = L'\0';
  return result;
}

void WriteAndFlush(std::FILE* stream, const wchar_t* text)
{
  ZxPlatformWriteText(stream, text);
  std::fflush(stream);
}

// The widest field and the longest precision a heading may ask for: a catalog text with more
// would make every report format megabytes of padding.
constexpr int kHeadingFieldLimit = 99;

// Skips the digits at p; false when their value exceeds kHeadingFieldLimit.
bool SkipBoundedNumber(const wchar_t*& p)
{
  int value = 0;
  for (; *p >= L'0' && *p <= L'9'; ++p)
  {
    value = value * 10 + (*p - L'0');
    if (value > kHeadingFieldLimit)
      return false;
  }
  return true;
}

// A heading taken from the catalog is used as a format. It is accepted only when its conversions
// are exactly those the printer passes: %d, then %s when withContext (a wide string in the
// catalog's convention; %ls is accepted too), besides any number of %%, and when no field width
// or precision exceeds kHeadingFieldLimit.
bool IsHeadingFormatValid(const wchar_t* heading, bool withContext)
{
  if (heading == nullptr)
    return false;
  const wchar_t expected[2] = {L'd', L's'};
  const int expectedCount = withContext ? 2 : 1;
  int found = 0;
  for (const wchar_t* p = heading; *p != L'\0'; ++p)
  {
    if (*p != L'%')
      continue;
    ++p;
    if (*p == L'%')
      continue;
    while (*p == L'-' || *p == L'+' || *p == L' ' || *p == L'#' || *p == L'0')
      ++p;
    if (!SkipBoundedNumber(p))
      return false;
    if (*p == L'.')
    {
      ++p;
      if (!SkipBoundedNumber(p))
        return false;
    }
    bool wideModifier = false;
    if (*p == L'l')
    {
      wideModifier = true;
      ++p;
    }
    if (found >= expectedCount || *p != expected[found])
      return false;
    if (wideModifier && *p != L's')
      return false;
    ++found;
  }
  return found == expectedCount;
}

// An error or warning report: raises its counter, then writes the numbered heading (with or
// without the context) and the formatted text.
void PrintReport(int& counter, const wchar_t* context, const wchar_t* format, va_list args,
                 const wchar_t* keyWithContext, const wchar_t* defaultWithContext,
                 const wchar_t* keyWithout, const wchar_t* defaultWithout)
{
  ++counter;
  wchar_t text[kTextSize];
  FormatText(text, format, args);

  const bool withContext = context != nullptr;
  const wchar_t* defaultHeading = withContext ? defaultWithContext : defaultWithout;
  const wchar_t* headingFormat =
    GetMessageText(withContext ? keyWithContext : keyWithout, defaultHeading);
  if (!IsHeadingFormatValid(headingFormat, withContext))
    headingFormat = defaultHeading;
  const std::wstring translated = ZxTranslateMsvcWideFormat(headingFormat);
  wchar_t heading[kTextSize];
  heading[0] = L'\0';
  const int result = withContext
                       ? std::swprintf(heading, kTextSize, translated.c_str(), counter, context)
                       : std::swprintf(heading, kTextSize, translated.c_str(), counter);
  if (result < 0)
    heading[kTextSize - 1] = L'\0';

  std::FILE* output = g_traceStream != nullptr ? g_traceStream : stdout;
  ZxPlatformWriteText(output, heading);
  WriteAndFlush(output, text);
  if (g_echo)
  {
    ZxPlatformWriteText(stdout, heading);
    WriteAndFlush(stdout, text);
  }
}

void WriteTrace(const wchar_t* indentation, const wchar_t* text)
{
  if (g_traceStream != nullptr)
  {
    ZxPlatformWriteText(g_traceStream, indentation);
    ZxPlatformWriteText(g_traceStream, text);
  }
  if (g_echo)
  {
    ZxPlatformWriteText(stdout, indentation);
    WriteAndFlush(stdout, text);
  }
}
} // namespace

int DefaultIoPrintMessage(const wchar_t* format, ...)
{
  wchar_t text[kTextSize];
  va_list args;
  va_start(args, format);
  const int result = FormatText(text, format, args);
  va_end(args);
  WriteTrace(L"", text);
  return result;
}

int DefaultIoPrintIndented(const wchar_t* format, ...)
{
  wchar_t text[kTextSize];
  va_list args;
  va_start(args, format);
  const int result = FormatText(text, format, args);
  va_end(args);
  std::wstring indentation;
  for (int level = 0; level < g_indentLevel; ++level)
    indentation += L"   ";
  WriteTrace(indentation.c_str(), text);
  return result;
}

int DefaultIoPrintError(const wchar_t* context, const wchar_t* format, ...)
{
  va_list args;
  va_start(args, format);
  PrintReport(g_errorCount, context, format, args, L"GENERAL:17", L"\n  ERROR %d : [%s]\n",
              L"GENERAL:1", L"\n  ERROR %d : \n  ");
  va_end(args);
  return 0;
}

int DefaultIoPrintWarning(const wchar_t* context, const wchar_t* format, ...)
{
  va_list args;
  va_start(args, format);
  PrintReport(g_warningCount, context, format, args, L"GENERAL:18", L"\n  WARNING %d : [%s]\n",
              L"GENERAL:2", L"\n  WARNING %d :\n  ");
  va_end(args);
  return 0;
}

int DefaultIoPrintf(const wchar_t* format, ...)
{
  if (format == nullptr)
    return 0;
  std::wstring text(kTextSize, L'\0');
  for (;;)
  {
    va_list args;
    va_start(args, format);
    const int result = std::vswprintf(text.data(), text.size(), format, args);
    va_end(args);
    if (result >= 0)
    {
      text.resize(static_cast<std::size_t>(result));
      break;
    }
    if (text.size() >= kMaxConsoleText)
    {
      // Cut, or a format this runtime cannot render: keep what was written.
      text.back() = L'\0';
      text.resize(std::wcslen(text.c_str()));
      break;
    }
    text.assign(text.size() * 4, L'\0');
  }
  WriteAndFlush(stdout, text.c_str());
  return 0;
}

int DebugTrace(const wchar_t*, ...)
{
  return 0;
}

void DefaultIoChangeIndent(int delta)
{
  g_indentLevel += delta;
}

void DefaultIoEmpty()
{
}

void DefaultIoEmptyValue(int)
{
}

bool IsConsoleEchoOn()
{
  return g_echo;
}

void ZxDiagnosticsSetOutputForTesting(std::FILE* traceStream, bool echo)
{
  g_traceStream = traceStream;
  g_echo = echo;
}

void ZxDiagnosticsResetForTesting()
{
  g_indentLevel = 0;
  g_errorCount = 0;
  g_warningCount = 0;
}
