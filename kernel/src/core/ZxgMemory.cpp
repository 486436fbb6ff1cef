/*
 * Hands out malloc storage with the requested size kept in a header just before it. Raw storage
 * and class objects go through the same two helpers but add to separate counters in g_counters. A
 * pointer must return through the release function that matches its allocation: plain free would
 * get an address 16 bytes past the real block.
 */
#include <zx/base/ZxgMemory.h>

#include <cstdlib>

namespace
{
// Every block carries its size in a header of 16 bytes, which keeps the block aligned as malloc
// aligns it and lets the counters follow the bytes released.
constexpr std::size_t kHeaderBytes = 16;

ZxgMemoryCounters g_counters;

void* AllocateCounted(std::size_t byteCount, std::int64_t& blocks, std::int64_t& bytes) noexcept
{
  // The sum must not wrap, which the callers check first. A request for 100 bytes takes 116 and
  // counts 100.
  void* block = std::malloc(byteCount + kHeaderBytes);
  if (block == nullptr)
    return nullptr;
  *static_cast<std::size_t*>(block) = byteCount;
  ++blocks;
  bytes += static_cast<std::int64_t>(byteCount);
  return static_cast<char*>(block) + kHeaderBytes;
}

void FreeCounted(void* storage, std::int64_t& blocks, std::int64_t& bytes) noexcept
{
  if (storage == nullptr)
    return;
  void* block = static_cast<char*>(storage) - kHeaderBytes;
  --blocks;
  // The size has to be read before free ends the life of the header.
  bytes -= static_cast<std::int64_t>(*static_cast<std::size_t*>(block));
  std::free(block);
}
} // namespace

void* ZxgAllocate(std::size_t byteCount)
{
  if (byteCount > ~std::size_t(0) - kHeaderBytes)
    throw std::bad_alloc();
  void* storage = AllocateCounted(byteCount, g_counters.rawBlocks, g_counters.rawBytes);
  if (storage == nullptr)
    throw std::bad_alloc();
  return storage;
}

void ZxgFree(void* storage)
{
  FreeCounted(storage, g_counters.rawBlocks, g_counters.rawBytes);
}

ZxgMemoryCounters ZxgGetMemoryCounters()
{
  return g_counters;
}

void* ZxgMemoryObject::operator new(std::size_t byteCount) noexcept
{
  // The operator is noexcept, so failure is a null result; a new expression then skips the
  // constructor and yields null.
  if (byteCount > ~std::size_t(0) - kHeaderBytes)
    return nullptr;
  return AllocateCounted(byteCount, g_counters.objects, g_counters.objectBytes);
}

void* ZxgMemoryObject::operator new[](std::size_t byteCount) noexcept
{
  // An array counts as one object, whatever its length.
  return ZxgMemoryObject::operator new(byteCount);
}

void ZxgMemoryObject::operator delete(void* storage) noexcept
{
  FreeCounted(storage, g_counters.objects, g_counters.objectBytes);
}

void ZxgMemoryObject::operator delete[](void* storage) noexcept
{
  ZxgMemoryObject::operator delete(storage);
}
