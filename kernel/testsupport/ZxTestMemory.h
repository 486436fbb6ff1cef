#pragma once
// Live-object and live-block balance of a test: made at the start, asked at the end.
#include <cstdint>

#include <zx/base/ZxgMemory.h>

class ZxTestMemoryBalance
{
public:
  ZxTestMemoryBalance() : m_before(ZxgGetMemoryCounters()) {}

  // Counted objects and raw blocks made since construction and not yet released.
  std::int64_t ObjectsLeft() const { return ZxgGetMemoryCounters().objects - m_before.objects; }
  std::int64_t BlocksLeft() const { return ZxgGetMemoryCounters().rawBlocks - m_before.rawBlocks; }

private:
  ZxgMemoryCounters m_before;
};

