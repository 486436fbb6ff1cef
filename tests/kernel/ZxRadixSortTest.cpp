// The radix sorts against std::sort and std::stable_sort on seeded keys: full 64-bit keys, keys
// with a payload below the sorted bits, and records sorted by several words.
#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include <zx/base/ZxRadixSort.h>

namespace
{
TEST(ZxRadixSort, SixtyFourBitKeysInStdSortOrder)
{
  std::mt19937_64 random(5u);
  // Spread over all bits, only low bits (fewer passes), many repeats, and the extremes.
  for (const std::uint64_t mask : {~0ull, 0xFFFull, 0x7ull, 0x8000000000000001ull})
  {
    for (const std::size_t n : {std::size_t(0), std::size_t(1), std::size_t(1000), std::size_t(70000)})
    {
      std::vector<std::uint64_t> keys(n);
      for (std::uint64_t& k : keys)
        k = random() & mask;
      if (n > 1)
      {
        keys[0] = mask;
        keys[1] = 0;
      }
      std::vector<std::uint64_t> expected = keys, buffer;
      std::sort(expected.begin(), expected.end());
      ZxRadixSort64(keys, buffer);
      EXPECT_EQ(keys, expected) << "mask " << mask << " n " << n;
    }
  }
}

TEST(ZxRadixSort, PayloadBelowTheShiftKeepsItsOrder)
{
  // Keys in the high 32 bits, a position below: equal keys keep their former order.
  std::mt19937 random(9u);
  std::vector<std::uint64_t> keys;
  for (std::uint32_t i = 0; i < 50000; ++i)
    keys.push_back(std::uint64_t(random() % 300u) << 32 | (50000u - i));
  std::vector<std::uint64_t> expected = keys, buffer;
  std::stable_sort(expected.begin(), expected.end(), [](std::uint64_t a, std::uint64_t b) { return (a >> 32) < (b >> 32); });
  ZxRadixSort64(keys, buffer, 32);
  EXPECT_EQ(keys, expected);
}

TEST(ZxRadixSort, RecordsByWordsLexicographically)
{
  struct Record
  {
    std::array<std::uint32_t, 3> key;
    std::uint32_t id;
  };
  std::mt19937 random(3u);
  std::vector<Record> records;
  for (std::uint32_t i = 0; i < 40000; ++i)
  {
    // Few distinct first words, full-range last words, a constant middle word (a skipped pass).
    const std::uint32_t first = std::uint32_t(random() % 4u);
    const std::uint32_t last = random() % 7u == 0 ? 0u : std::uint32_t(random());
    records.push_back({{first, 0x00010001u, last}, i});
  }
  std::vector<Record> expected = records, buffer;
  std::stable_sort(expected.begin(), expected.end(), [](const Record& a, const Record& b) { return a.key < b.key; });
  ZxRadixSortWords(records, buffer, 3, [](const Record& r, int w) { return r.key[std::size_t(w)]; });
  ASSERT_EQ(records.size(), expected.size());
  for (std::size_t i = 0; i < records.size(); ++i)
  {
    EXPECT_EQ(records[i].key, expected[i].key) << i;
    EXPECT_EQ(records[i].id, expected[i].id) << i;
  }
}
} // namespace
