#pragma once
// Stable least-significant-digit radix sorts of plain keys.
#include <algorithm>
#include <cstdint>
#include <vector>

// Sorts keys by their bits from shift up (a stable LSD radix sort in passes of 15 bits, up to the
// highest set bit of any key): with shift 0, the increasing order std::sort gives; the bits below
// shift are carried along (a payload) in their former order among equal keys. buffer is scratch.
inline void ZxRadixSort64(std::vector<std::uint64_t>& keys, std::vector<std::uint64_t>& buffer, int shift = 0)
{
  std::uint64_t all = 0;
  for (std::uint64_t k : keys)
    all |= k;
  buffer.resize(keys.size());
  std::vector<std::uint32_t> count(std::size_t(1) << 15);
  for (; shift < 64 && (all >> shift) != 0; shift += 15)
  {
    std::fill(count.begin(), count.end(), 0u);
    for (std::uint64_t k : keys)
      ++count[(k >> shift) & 0x7FFFu];
    std::uint32_t sum = 0;
    for (std::uint32_t& c : count)
    {
      const std::uint32_t here = c;
      c = sum;
      sum += here;
    }
    for (std::uint64_t k : keys)
      buffer[count[(k >> shift) & 0x7FFFu]++] = k;
    keys.swap(buffer);
  }
}

// Sorts records by the words key(record, 0), key(record, 1), ..., key(record, words - 1) (32 bits
// each, the first the most significant), stably, in passes of 16 bits; a pass whose digit is the
// same for every record is skipped. buffer is scratch.
template <class T, class Key>
void ZxRadixSortWords(std::vector<T>& records, std::vector<T>& buffer, int words, Key key)
{
  buffer.resize(records.size());
  std::vector<std::uint32_t> count(std::size_t(1) << 16);
  for (int w = words - 1; w >= 0; --w)
  {
    for (int half = 0; half < 2; ++half)
    {
      const int shift = 16 * half;
      std::fill(count.begin(), count.end(), 0u);
      for (const T& r : records)
        ++count[(key(r, w) >> shift) & 0xFFFFu];
      if (!records.empty() && count[(key(records[0], w) >> shift) & 0xFFFFu] == records.size())
        continue;
      std::uint32_t sum = 0;
      for (std::uint32_t& c : count)
      {
        const std::uint32_t here = c;
        c = sum;
        sum += here;
      }
      for (const T& r : records)
        buffer[count[(key(r, w) >> shift) & 0xFFFFu]++] = r;
      records.swap(buffer);
    }
  }
}
