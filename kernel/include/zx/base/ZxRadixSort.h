#pragma once
// Stable least-significant-digit radix sorts of plain keys.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// Sorts keys[0, n) by their bits from shift up (a stable LSD radix sort in passes of 11 bits, up
// to the highest set bit of any key; a pass whose digit is the same for every key is skipped):
// with shift 0, the increasing order std::sort gives; the bits below shift are carried along (a
// payload) in their former order among equal keys. buffer (n keys) is scratch. Answers keys or
// buffer, whichever holds the sorted keys at the end (the other holds an earlier pass).
inline std::uint64_t* ZxRadixSort64(std::uint64_t* keys, std::uint64_t* buffer, std::size_t n, int shift = 0)
{
  constexpr int kBits = 11;
  constexpr std::size_t kBuckets = std::size_t(1) << kBits;
  constexpr std::uint64_t kMask = kBuckets - 1;
  std::uint64_t all = 0;
  for (std::size_t i = 0; i < n; ++i)
    all |= keys[i];
  int passes = 0;
  for (int s = shift; s < 64 && (all >> s) != 0; s += kBits)
    ++passes;
  if (passes == 0 || n < 2)
    return keys;
  // The digit counts of every pass in one read of the keys.
  std::vector<std::uint32_t> count(kBuckets * std::size_t(passes), 0u);
  for (std::size_t i = 0; i < n; ++i)
  {
    const std::uint64_t k = keys[i];
    for (int p = 0; p < passes; ++p)
      ++count[kBuckets * std::size_t(p) + ((k >> (shift + kBits * p)) & kMask)];
  }
  std::uint64_t* from = keys;
  std::uint64_t* to = buffer;
  for (int p = 0; p < passes; ++p)
  {
    std::uint32_t* c = count.data() + kBuckets * std::size_t(p);
    const int s = shift + kBits * p;
    if (c[(from[0] >> s) & kMask] == n)
      continue;
    std::uint32_t sum = 0;
    for (std::size_t b = 0; b < kBuckets; ++b)
    {
      const std::uint32_t here = c[b];
      c[b] = sum;
      sum += here;
    }
    for (std::size_t i = 0; i < n; ++i)
      to[c[(from[i] >> s) & kMask]++] = from[i];
    std::swap(from, to);
  }
  return from;
}

// The same on a vector of keys; buffer is scratch.
inline void ZxRadixSort64(std::vector<std::uint64_t>& keys, std::vector<std::uint64_t>& buffer, int shift = 0)
{
  buffer.resize(keys.size());
  if (ZxRadixSort64(keys.data(), buffer.data(), keys.size(), shift) != keys.data())
    keys.swap(buffer);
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
