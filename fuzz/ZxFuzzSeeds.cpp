// Writes the seed corpora of the fuzz targets into <folder>/message_file and <folder>/text:
// message files made by the tests' writer (comments, escapes, line ends, long lines, a foreign
// header) and texts in UTF-8 and UTF-16LE.
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "ZxMessageFileWriter.h"

namespace
{
// A file that cannot be opened is reported and left out, and the caller goes on with the next
// seed.
void Write(const std::string& path, const std::vector<unsigned char>& bytes)
{
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr)
  {
    std::perror(path.c_str());
    return;
  }
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

std::vector<unsigned char> WithForm(unsigned char form, const std::vector<unsigned char>& bytes)
{
  // The braces make a vector of one element with the value form; parentheses would make form
  // elements of value zero.
  std::vector<unsigned char> out{form};
  out.insert(out.end(), bytes.begin(), bytes.end());
  return out;
}
} // namespace

int main(int argc, char** argv)
{
  if (argc != 2)
  {
    std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
    return 2;
  }
  const std::string root = argv[1];
  // mkdir creates one level at a time, so the root comes first. Results are not tested: a folder
  // left from an earlier run is fine, and a missing one shows up when Write opens its files.
  mkdir(root.c_str(), 0755);
  mkdir((root + "/message_file").c_str(), 0755);
  mkdir((root + "/text").c_str(), 0755);

  const std::wstring texts[] = {
    L"17:Done\n",
    L"# comment\n#17:not this\n17:a\\tb\\\\c\\n\r\n1:First\n017:other\n538:last without newline",
    L"1:\n17:" + std::wstring(600, L'x') + L"\n17:second\n",
    L"17:\u00e4\u20ac\U0001F600 text\\q\\",
  };
  int n = 0;
  for (const std::wstring& text : texts)
  {
    const std::string name = std::to_string(n++);
    // An even form byte tells the message-file target to take the rest as a complete encoded file.
    Write(root + "/message_file/file" + name, WithForm(0, zxtest::EncodeMessageFile("GENERAL", "en", text)));
    // An odd form byte makes the target add the header and scramble the text itself, so the text
    // is stored plain here.
    Write(root + "/message_file/text" + name, WithForm(1, zxtest::Utf16Le(text)));
    // The text target reads the first byte as a buffer size: 16 gives 2 + 16 = 18 units.
    Write(root + "/text/utf16_" + name, WithForm(16, zxtest::Utf16Le(text)));
  }
  // The target asks for GENERAL and en, so this header does not match its request.
  Write(root + "/message_file/foreign", WithForm(0, zxtest::EncodeMessageFile("STEP", "fr", L"17:x\n")));
  const std::string utf8[] = {"plain ascii", "\xc3\xa4\xe2\x82\xac\xf0\x9f\x98\x80", "\xc0\x80\xc0\xaf\xed\xa0\x80",
                              "\xf8\x88\x80\x80\x80\xfc\x84\x80\x80\x80\x80", "\x80\xbf\xc3"};
  // These texts get no form byte, so their own first byte also sets the UTF-16 buffer size: the p
  // of the first one is 112, giving 114 units.
  n = 0;
  for (const std::string& text : utf8)
    Write(root + "/text/utf8_" + std::to_string(n++), std::vector<unsigned char>(text.begin(), text.end()));
  std::printf("seed corpora written to %s/message_file and %s/text\n", root.c_str(), root.c_str());
  return 0;
}
