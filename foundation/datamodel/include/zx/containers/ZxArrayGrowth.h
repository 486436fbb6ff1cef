#pragma once
#include <cstdint>

#include <zx/base/ZxStrongAssertFailed.h>

// Shared layout and growth rule of the three array templates.
//
// Every array is the header {data, 32-bit count, 32-bit capacity}: count <= capacity, and a
// capacity of 0 goes with null data. When an Add finds the array full, the new capacity is 5 while
// the count is below 5, count + 5 while it is below 50, else capacity + capacity / 10. Capacities
// are computed in 64 bits, so no growth can wrap round: a capacity that would exceed the array's
// cap throws ZxStrongAssertFailed before any storage is taken.
namespace zx::detail
{
inline constexpr std::uint64_t kZxArrayCountLimit = 0xFFFFFFFFu;

constexpr std::uint64_t ZxArrayGrownCapacity(std::uint32_t count, std::uint32_t capacity)
{
  if (count < 5)
    return 5;
  if (count < 50)
    return std::uint64_t(count) + 5;
  return std::uint64_t(capacity) + capacity / 10;
}

inline void ZxArrayCheckCapacity(std::uint64_t capacity, std::uint64_t cap)
{
  if (capacity > cap)
    throw ZxStrongAssertFailed();
}

// Bounds check of operator[]: i < 0 or i > count - 1, the subtraction in 32 bits compared as
// signed, so an empty array throws for every index.
inline void ZxArrayCheckIndex(int i, std::uint32_t count)
{
  if (i < 0 || i > static_cast<std::int32_t>(count - 1u))
    throw ZxStrongAssertFailed();
}
} // namespace zx::detail
