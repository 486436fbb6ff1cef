#pragma once
// Writes message files for tests: a 256-byte header block and UTF-16LE text, each block scrambled
// by the exact inverse of the library's unscrambling (derived from DescrambleMessageBlock itself,
// position by position).
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/ZxMessageFile.h"

namespace zxtest
{
// The header block, unscrambled: "FICHIER de MESSAGES:<catalog>:<language>\n", a zero byte, and
// zero bytes up to 256. A header that does not fit is cut (the reader then refuses the file).
inline std::vector<unsigned char> MessageFileHeader(const std::string& catalogUtf8,
                                                    const std::string& languageUtf8)
{
  const std::string text = "FICHIER de MESSAGES:" + catalogUtf8 + ":" + languageUtf8 + "\n";
  std::vector<unsigned char> block(ZX_MESSAGE_BLOCK_SIZE, 0);
  for (std::size_t i = 0; i < text.size() && i < block.size(); ++i)
    block[i] = static_cast<unsigned char>(text[i]);
  return block;
}

// Wide text as UTF-16LE bytes (a code point above U+FFFF as a surrogate pair).
inline std::vector<unsigned char> Utf16Le(const std::wstring& text)
{
  std::vector<unsigned char> bytes;
  auto unit = [&bytes](std::uint32_t u) {
    bytes.push_back(static_cast<unsigned char>(u & 0xFF));
    bytes.push_back(static_cast<unsigned char>((u >> 8) & 0xFF));
  };
  for (wchar_t c : text)
  {
    const std::uint32_t code = static_cast<std::uint32_t>(c);
    if (code > 0xFFFF)
    {
      unit(0xD800 + ((code - 0x10000) >> 10));
      unit(0xDC00 + ((code - 0x10000) & 0x3FF));
    }
    else
      unit(code);
  }
  return bytes;
}

// The scrambling of one block position: forward[position][plain] = scrambled.
inline std::vector<std::vector<unsigned char>> ScrambleTable()
{
  unsigned char substitution[ZX_MESSAGE_BLOCK_SIZE];
  BuildDescrambleTable(substitution);
  if (PrepareDescrambleTable(substitution, ZX_MESSAGE_BLOCK_SIZE) != 0)
    throw std::runtime_error("no descramble table");
  std::vector<std::vector<unsigned char>> forward(
    ZX_MESSAGE_BLOCK_SIZE, std::vector<unsigned char>(ZX_MESSAGE_BLOCK_SIZE, 0));
  std::vector<std::vector<bool>> seen(ZX_MESSAGE_BLOCK_SIZE,
                                      std::vector<bool>(ZX_MESSAGE_BLOCK_SIZE, false));
  unsigned char in[ZX_MESSAGE_BLOCK_SIZE];
  unsigned char out[ZX_MESSAGE_BLOCK_SIZE];
  for (int scrambled = 0; scrambled < ZX_MESSAGE_BLOCK_SIZE; ++scrambled)
  {
    for (unsigned char& b : in)
      b = static_cast<unsigned char>(scrambled);
    DescrambleMessageBlock(in, ZX_MESSAGE_BLOCK_SIZE, out);
    for (int position = 0; position < ZX_MESSAGE_BLOCK_SIZE; ++position)
    {
      if (seen[position][out[position]])
        throw std::runtime_error("the unscrambling is not a bijection");
      seen[position][out[position]] = true;
      forward[position][out[position]] = static_cast<unsigned char>(scrambled);
    }
  }
  return forward;
}

// Scrambles plain bytes block by block (the last block may be shorter).
inline std::vector<unsigned char> Scramble(const std::vector<unsigned char>& plain)
{
  const auto forward = ScrambleTable();
  std::vector<unsigned char> out(plain.size());
  for (std::size_t i = 0; i < plain.size(); ++i)
    out[i] = forward[i % ZX_MESSAGE_BLOCK_SIZE][plain[i]];
  return out;
}

// A whole message file: the header block, then the text as UTF-16LE, all scrambled.
inline std::vector<unsigned char> EncodeMessageFile(const std::vector<unsigned char>& header,
                                                    const std::vector<unsigned char>& textBytes)
{
  std::vector<unsigned char> plain = header;
  plain.insert(plain.end(), textBytes.begin(), textBytes.end());
  return Scramble(plain);
}

inline std::vector<unsigned char> EncodeMessageFile(const std::string& catalogUtf8,
                                                    const std::string& languageUtf8,
                                                    const std::wstring& text)
{
  return EncodeMessageFile(MessageFileHeader(catalogUtf8, languageUtf8), Utf16Le(text));
}

inline void WriteFile(const std::string& path, const std::vector<unsigned char>& bytes)
{
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!file)
    throw std::runtime_error("cannot write " + path);
}
} // namespace zxtest
