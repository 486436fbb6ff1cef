#pragma once
#include <cstdint>

// The style record of a band part: a leading word, the style index of the part (0xFFFF: none),
// a count word, a 64-bit word and three words; only the kernel gives the others meaning. Made with
// plain new; its holder releases it.
struct ZxSource
{
  std::uint16_t leadingWord = 0xFFFF;
  std::uint16_t styleIndex = 0xFFFF;
  std::uint16_t countWord = 1;
  std::uint64_t word64 = 0;
  std::uint32_t words[3] = {0, 0, 0};
};
