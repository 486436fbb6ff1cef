#pragma once
// Hash map from pointer-sized keys to pointer-sized values: a chained table of 4099 buckets, made
// at the first insertion, whose entries come from blocks on a free list. Keys are compared by
// value and never dereferenced. There is no removal of a single key. Compiled into the kernel,
// whose exact services share one map across the faces of a computation.
#include <cstdint>

#include <zx/base/ZxExport.h>
#include <zx/containers/ZxTArray.h>

class ZX_KERNEL_API ZxMapPtrToPtr
{
public:
  // blockSize: entries per block; below 1 it becomes 10.
  explicit ZxMapPtrToPtr(int blockSize = 10);
  virtual ~ZxMapPtrToPtr();
  ZxMapPtrToPtr(const ZxMapPtrToPtr&) = delete;
  ZxMapPtrToPtr& operator=(const ZxMapPtrToPtr&) = delete;

  // True with value set when key is present; false with value untouched otherwise.
  bool Lookup(void* key, void*& value) const;
  // The value of key's entry, made (value null) when absent.
  void*& operator[](void* key);
  // out emptied, then every key appended bucket by bucket, newest first within a bucket.
  void GetAllKeys(ZxTArray<void*>& out) const;
  // Frees the table and every block: the map is as new (the table size stays).
  void RemoveAll();

  // Entries in use.
  std::uint64_t GetCount() const noexcept { return m_count; }
  // Blocks of entries made since the map was new or emptied.
  std::uint64_t GetBlockCount() const noexcept;
  std::uint64_t GetBlockSize() const noexcept { return m_blockSize; }

private:
  struct Entry
  {
    Entry* next;
    std::uint64_t key;
    void* value;
  };
  struct Block
  {
    Block* previous; // followed in the same allocation by the block's entries
  };
  static constexpr std::uint32_t kDefaultTableSize = 4099;

  Entry* FindEntry(void* key, std::uint32_t& bucket, std::uint32_t& hash) const;
  void CreateTable(std::uint32_t size, bool make);
  Entry* TakeEntry();
  // Iteration: from position (all bits set at the start) to the next entry; position becomes null at
  // the end.
  void NextEntry(void*& position, void*& key, void*& value) const;

  Entry** m_table = nullptr;
  std::uint32_t m_tableSize = kDefaultTableSize;
  std::uint64_t m_count = 0;
  Entry* m_freeList = nullptr;
  Block* m_blocks = nullptr;
  std::uint64_t m_blockSize = 10;
};
