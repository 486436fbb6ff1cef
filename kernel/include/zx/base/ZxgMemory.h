#pragma once
#include <cstddef>
#include <cstdint>
#include <new>

#include <zx/base/ZxExport.h>

// Raw storage of the geometry library: the storage of the plain arrays and of arrays of counted
// handles. ZxgAllocate throws std::bad_alloc when memory is exhausted; ZxgFree accepts null.
ZX_KERNEL_API void* ZxgAllocate(std::size_t byteCount);
ZX_KERNEL_API void ZxgFree(void* storage);

// Live counters of the two allocators, so that a test can assert that everything a computation
// made was released again. Counted objects made on the stack are not counted.
struct ZxgMemoryCounters
{
  std::int64_t rawBlocks = 0;    // blocks from ZxgAllocate not yet freed
  std::int64_t rawBytes = 0;     // their bytes
  std::int64_t objects = 0;      // objects from ZxgMemoryObject::operator new not yet deleted
  std::int64_t objectBytes = 0;  // their bytes
};
ZX_KERNEL_API ZxgMemoryCounters ZxgGetMemoryCounters();

// Root of every counted class: supplies the class allocator. operator new is the non-throwing
// form, so a new-expression answers null (and constructs nothing) when memory is exhausted.
class ZX_KERNEL_API ZxgMemoryObject
{
public:
  ZxgMemoryObject() = default;
  ZxgMemoryObject(const ZxgMemoryObject&) = default;
  ZxgMemoryObject& operator=(const ZxgMemoryObject&) = default;
  virtual ~ZxgMemoryObject() = default;

  static void* operator new(std::size_t byteCount) noexcept;
  static void* operator new[](std::size_t byteCount) noexcept;
  static void operator delete(void* storage) noexcept;
  static void operator delete[](void* storage) noexcept;

  // Construction in storage the caller took from the class allocator.
  static void* operator new(std::size_t, void* storage) noexcept { return storage; }
  static void operator delete(void*, void*) noexcept {}
};
