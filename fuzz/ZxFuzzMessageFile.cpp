// libFuzzer target: the message-file reader on any bytes. The first byte chooses the input's
// form: even, the bytes are a message file as found on disk (header block, then scrambled text);
// odd, the rest is the plain UTF-16LE text of a file with a valid header, so that the line search
// and the text decoding see every input.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <vector>

#include "ZxMessageFileWriter.h"
#include "foundation/ZxMessageCatalog.h"
#include "foundation/ZxMessageFile.h"

namespace
{
void LookUp(std::FILE* stream)
{
  static const wchar_t* const numbers[] = {L"1", L"17", L"017", L"538", L"", L"9999999999"};
  for (const wchar_t* number : numbers)
  {
    wchar_t line[ZX_MESSAGE_LINE_SIZE];
    if (!FindMessageLine(stream, number, line))
      continue;
    wchar_t answer[ZX_MESSAGE_ANSWER_SIZE];
    DecodeMessageText(line + std::wcslen(number) + 1, answer, ZX_MESSAGE_ANSWER_SIZE);
  }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  if (size == 0)
    return 0;
  std::vector<unsigned char> file;
  if ((data[0] & 1) == 0)
  {
    file.assign(data + 1, data + size);
  }
  else
  {
    // The scrambling table of the tests' writer, made once.
    static const std::vector<std::vector<unsigned char>> forward = zxtest::ScrambleTable();
    file = zxtest::MessageFileHeader("GENERAL", "en");
    file.insert(file.end(), data + 1, data + size);
    for (std::size_t i = 0; i < file.size(); ++i)
      file[i] = forward[i % ZX_MESSAGE_BLOCK_SIZE][file[i]];
  }
  const int fd = memfd_create("zx-fuzz-message-file", MFD_CLOEXEC);
  if (fd < 0)
    return 0;
  if (write(fd, file.data(), file.size()) == ssize_t(file.size()) && lseek(fd, 0, SEEK_SET) == 0)
  {
    std::FILE* stream = std::tmpfile();
    if (stream != nullptr)
    {
      if (DecodeMessageFile(fd, stream, L"GENERAL", L"en") == 0 && std::fflush(stream) == 0)
        LookUp(stream);
      std::fclose(stream);
    }
  }
  close(fd);
  return 0;
}
