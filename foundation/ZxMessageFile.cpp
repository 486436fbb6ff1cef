#include "foundation/ZxMessageFile.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <fcntl.h>
#include <sys/stat.h>
#include <string>
#include <unistd.h>

#include <zx/platform/ZxPlatform.h>

#include "foundation/ZxDiagnostics.h"

namespace
{
constexpr int kBlock = ZX_MESSAGE_BLOCK_SIZE;
constexpr char kHeaderStart[] = "FICHIER de MESSAGES:";
// The reports of unreadable files remembered, so each path is reported once.
constexpr int kMaxReportedPaths = 256;

// The lookup table: entry [i * size + c] is the plain byte of scrambled byte c at position i.
unsigned char* g_lookup = nullptr;
int g_lookupSize = 0;

wchar_t* g_reportedPaths[kMaxReportedPaths] = {};
int g_reportedCount = 0;

unsigned char PositionKey(int position)
{
  return static_cast<unsigned char>((73 * position + 41) & 0xFF);
}

// Reads up to n bytes, across short reads; answers the number read (less only at the end of the
// file or on an error).
int ReadFully(int fd, unsigned char* buffer, int n)
{
  int total = 0;
  while (total < n)
  {
    const ssize_t got = ::read(fd, buffer + total, static_cast<std::size_t>(n - total));
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0)
      break;
    total += static_cast<int>(got);
  }
  return total;
}

// The expected header with its zero byte; false when it does not fit in a block.
bool FormHeader(const wchar_t* catalog, const wchar_t* language, std::string& header)
{
  header = kHeaderStart;
  header += ZxWideToUtf8(catalog != nullptr ? catalog : L"");
  header += ':';
  header += ZxWideToUtf8(language != nullptr ? language : L"");
  header += '\n';
  return header.size() + 1 <= static_cast<std::size_t>(kBlock);
}

void WriteError(const wchar_t* format, const wchar_t* path)
{
  wchar_t text[2048];
  if (std::swprintf(text, 2048, format, path) < 0)
    text[2047] = L'\0';
  ZxPlatformWriteText(stderr, text);
  std::fflush(stderr);
}

// True the first time a path is given (while the table of reported paths has room, and always
// once it is full).
bool IsFirstReport(const wchar_t* path)
{
  for (int i = 0; i < g_reportedCount; ++i)
    if (std::wcscmp(g_reportedPaths[i], path) == 0)
      return false;
  if (g_reportedCount < kMaxReportedPaths)
  {
    wchar_t* copy = ::wcsdup(path);
    if (copy != nullptr)
      g_reportedPaths[g_reportedCount++] = copy;
  }
  return true;
}

void ReportTempFailure(int errorNumber)
{
  const wchar_t* format = L"_sopen() Unknown error on %ls\n";
  switch (errorNumber)
  {
  case ENOENT:
    format = L"_sopen() File or path not found %ls\n";
    break;
  case EACCES:
    format = L"_sopen() Given path is a directory, or file %ls is read-only, but an "
             L"open-for-writing operation was attempted\n";
    break;
  case EEXIST:
    format = L"_sopen() _O_CREAT and _O_EXCL flags were specified, but filename %ls already "
             L"exists\n";
    break;
  case EINVAL:
    format = L"_sopen() Invalid oflag or shflag argument for %ls\n";
    break;
  case EMFILE:
    format = L"_sopen() No more file handles available for %ls\n";
    break;
  default:
    break;
  }
  const std::wstring name = ZxPlatformTemporaryDirectory() + L"qzxXXXXXX";
  WriteError(format, name.c_str());
  DefaultIoPrintMessage(
    L"Can't create temporary file! check your temp variable or your disk access\n");
}
} // namespace

void BuildDescrambleTable(unsigned char* substitution)
{
  for (int i = 0; i < kBlock; ++i)
    substitution[i] = static_cast<unsigned char>(i);
  // A fixed shuffle: the scheme must be the same for every file and every writer.
  std::uint32_t state = 0x2F6B1D35u;
  for (int i = kBlock - 1; i > 0; --i)
  {
    state = state * 1664525u + 1013904223u;
    const int j = static_cast<int>((state >> 16) % static_cast<std::uint32_t>(i + 1));
    const unsigned char swap = substitution[i];
    substitution[i] = substitution[j];
    substitution[j] = swap;
  }
}

int PrepareDescrambleTable(const unsigned char* substitution, int size)
{
  if (size != kBlock)
    return -1;
  if (g_lookup == nullptr || g_lookupSize != size)
  {
    std::free(g_lookup);
    g_lookupSize = 0;
    g_lookup = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(size) * size));
    if (g_lookup == nullptr)
      return -1;
    g_lookupSize = size;
  }
  unsigned char inverse[kBlock] = {};
  for (int p = 0; p < kBlock; ++p)
    inverse[substitution[p]] = static_cast<unsigned char>(p);
  for (int position = 0; position < kBlock; ++position)
  {
    const unsigned char key = PositionKey(position);
    unsigned char* row = g_lookup + position * kBlock;
    for (int c = 0; c < kBlock; ++c)
      row[c] = static_cast<unsigned char>((inverse[c ^ key] - position) & 0xFF);
  }
  return 0;
}

void DescrambleMessageBlock(const unsigned char* block, int n, unsigned char* out)
{
  if (n > kBlock)
    n = kBlock;
  for (int i = 0; i < n; ++i)
    out[i] = g_lookup != nullptr ? g_lookup[i * kBlock + block[i]] : block[i];
}

int DecodeMessageFile(int fd, std::FILE* stream, const wchar_t* catalog, const wchar_t* language)
{
  unsigned char substitution[kBlock];
  BuildDescrambleTable(substitution);
  PrepareDescrambleTable(substitution, kBlock);

  unsigned char scrambled[kBlock];
  unsigned char plain[kBlock];
  if (ReadFully(fd, scrambled, kBlock) < kBlock)
    return -1;
  DescrambleMessageBlock(scrambled, kBlock, plain);
  std::string header;
  if (!FormHeader(catalog, language, header))
    return -1;
  if (std::memcmp(plain, header.c_str(), header.size() + 1) != 0)
    return -1;

  // The text is 16-bit units: a byte left over at the end of a block is carried into the next,
  // and a final odd byte is dropped.
  unsigned char text[kBlock + 1];
  int carried = 0;
  for (;;)
  {
    const int n = ReadFully(fd, scrambled, kBlock);
    if (n <= 0)
      break;
    DescrambleMessageBlock(scrambled, n, text + carried);
    const int available = carried + n;
    const int whole = available & ~1;
    if (whole > 0 && std::fwrite(text, 1, static_cast<std::size_t>(whole), stream) !=
                       static_cast<std::size_t>(whole))
      return -1;
    carried = available - whole;
    if (carried != 0)
      text[0] = text[whole];
    if (n < kBlock)
      break;
  }
  return 0;
}

std::FILE* CreateTempStream()
{
  int errorNumber = 0;
  std::FILE* stream = ZxPlatformOpenTemporaryFile(&errorNumber);
  if (stream == nullptr)
    ReportTempFailure(errorNumber);
  return stream;
}

std::FILE* OpenMessageFileStream(const wchar_t* path, const wchar_t* catalog,
                                 const wchar_t* language)
{
  if (path == nullptr)
    return nullptr;
  const std::string name = ZxWideToUtf8(path);
  // Opened without blocking (a FIFO without writer would hold the lookup for good) and read only
  // when it is a regular file (a device could deliver bytes without end); anything else is
  // reported as a file that cannot be read.
  int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  struct stat status;
  if (fd >= 0 && (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)))
  {
    ::close(fd);
    fd = -1;
  }
  if (fd < 0)
  {
    if (IsFirstReport(path))
    {
      WriteError(L"Unable to read message file %ls.\n", path);
      ZxPlatformWriteText(stderr, L"\n");
    }
    return nullptr;
  }
  int errorNumber = 0;
  std::FILE* stream = ZxPlatformOpenTemporaryFile(&errorNumber);
  if (stream == nullptr)
  {
    if (IsFirstReport(path))
      ReportTempFailure(errorNumber);
    ::close(fd);
    return nullptr;
  }
  const int decoded = DecodeMessageFile(fd, stream, catalog, language);
  ::close(fd);
  if (std::fflush(stream) != 0 || decoded != 0 || std::ferror(stream))
  {
    std::fclose(stream);
    return nullptr;
  }
  std::rewind(stream);
  return stream;
}

bool FindMessageLine(std::FILE* stream, const wchar_t* number,
                     wchar_t (&line)[ZX_MESSAGE_LINE_SIZE])
{
  if (stream == nullptr || number == nullptr)
    return false;
  std::rewind(stream);
  const std::size_t numberLength = std::wcslen(number);
  bool continuation = false;
  for (;;)
  {
    const int length = ZxReadUtf16LeLine(stream, line, ZX_MESSAGE_LINE_SIZE);
    if (length <= 0)
      return false;
    const bool ended = line[length - 1] == L'\n';
    const bool piece = continuation;
    continuation = !ended;
    if (piece || line[0] == L'#')
      continue;
    if (std::wcsncmp(line, number, numberLength) == 0 && line[numberLength] == L':')
      return true;
  }
}

void DecodeMessageText(const wchar_t* text, wchar_t* answer, int answerSize)
{
  if (answerSize <= 0)
    return;
  std::size_t length = std::wcslen(text);
  if (length > 0 && text[length - 1] == L'\n')
  {
    --length;
    if (length > 0 && text[length - 1] == L'\r')
      --length;
  }
  int written = 0;
  for (std::size_t i = 0; i < length && written < answerSize - 1; ++i)
  {
    wchar_t c = text[i];
    if (c == L'\\')
    {
      if (++i == length)
        break;
      switch (text[i])
      {
      case L'b':
        c = L'\b';
        break;
      case L'f':
        c = L'\f';
        break;
      case L'n':
        c = L'\n';
        break;
      case L'r':
        c = L'\r';
        break;
      case L't':
        c = L'\t';
        break;
      case L'v':
        c = L'\v';
        break;
      default:
        c = text[i];
        break;
      }
    }
    answer[written++] = c;
  }
  answer[written] = L'\0';
}

void ZxMessageFileResetForTesting()
{
  for (int i = 0; i < g_reportedCount; ++i)
  {
    std::free(g_reportedPaths[i]);
    g_reportedPaths[i] = nullptr;
  }
  g_reportedCount = 0;
}
