/*
 * Maps pointers to pointers through a table of buckets, each the head of a chain of entries.
 * Entries are cut from blocks that hold many at once, and unused ones wait in a free list. Lookup
 * and insertion both search with FindEntry; the table itself is made by the first insertion.
 * Iteration walks the buckets in order, and RemoveAll gives back table and blocks together.
 */
#include <zx/containers/ZxMapPtrToPtr.h>

#include <new>

namespace
{
// Iteration starts at the position with all bits set.
void* StartPosition() { return reinterpret_cast<void*>(~std::uintptr_t{0}); }

std::uint32_t HashOf(void* key)
{
  // The low four bits are dropped because they are equal for addresses aligned to 16. Key 0x1230
  // gives 0x123 = 291, which falls in bucket 2 of a table of 17.
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(key) >> 4);
}
} // namespace

// TakeEntry needs at least one entry per block, so a size below 1 becomes 10.
ZxMapPtrToPtr::ZxMapPtrToPtr(int blockSize) : m_blockSize(blockSize < 1 ? 10u : static_cast<std::uint64_t>(blockSize)) {}

ZxMapPtrToPtr::~ZxMapPtrToPtr() { RemoveAll(); }

ZxMapPtrToPtr::Entry* ZxMapPtrToPtr::FindEntry(void* key, std::uint32_t& bucket, std::uint32_t& hash) const
{
  hash = HashOf(key);
  // Set even when there is no table yet: operator[] uses this bucket after creating one of the
  // same size. m_tableSize must not be 0 here.
  bucket = hash % m_tableSize;
  if (m_table == nullptr)
    return nullptr;
  const auto k = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key));
  for (Entry* entry = m_table[bucket]; entry != nullptr; entry = entry->next)
    if (entry->key == k)
      return entry;
  return nullptr;
}

// Entries are not moved to the new table, so this may run only when none are in use or all are
// being dropped. With make false just the size is recorded, for the next insertion.
void ZxMapPtrToPtr::CreateTable(std::uint32_t size, bool make)
{
  delete[] m_table;
  m_table = nullptr;
  if (size == 0)
    size = kDefaultTableSize;
  if (make)
    m_table = new Entry*[size]();
  m_tableSize = size;
}

ZxMapPtrToPtr::Entry* ZxMapPtrToPtr::TakeEntry()
{
  if (m_freeList == nullptr)
  {
    // One allocation holds the Block header and, right behind it, m_blockSize entries.
    void* storage = ::operator new(sizeof(Block) + m_blockSize * sizeof(Entry));
    Block* block = new (storage) Block{m_blocks};
    m_blocks = block;
    auto* entries = reinterpret_cast<unsigned char*>(block + 1);
    // Pushed from the last to the first, so the first entry of the block is handed out first.
    for (std::uint64_t i = m_blockSize; i-- > 0;)
      m_freeList = new (entries + i * sizeof(Entry)) Entry{m_freeList, 0, nullptr};
  }
  Entry* entry = m_freeList;
  m_freeList = entry->next;
  ++m_count;
  entry->key = 0;
  entry->value = nullptr;
  entry->next = nullptr;
  return entry;
}

bool ZxMapPtrToPtr::Lookup(void* key, void*& value) const
{
  std::uint32_t bucket = 0;
  std::uint32_t hash = 0;
  const Entry* entry = FindEntry(key, bucket, hash);
  if (entry == nullptr)
    return false;
  value = entry->value;
  return true;
}

// A missing key is inserted with a null value. The reference points into the entry, which stays
// where it is when others are added.
void*& ZxMapPtrToPtr::operator[](void* key)
{
  std::uint32_t bucket = 0;
  std::uint32_t hash = 0;
  if (Entry* entry = FindEntry(key, bucket, hash))
    return entry->value;
  if (m_table == nullptr)
    CreateTable(m_tableSize, true);
  Entry* entry = TakeEntry();
  entry->key = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key));
  entry->next = m_table[bucket];
  m_table[bucket] = entry;
  return entry->value;
}

// On entry, position names the entry to answer; on return, the one after it, or null at the end.
// An empty map sets position to null and leaves key and value untouched.
void ZxMapPtrToPtr::NextEntry(void*& position, void*& key, void*& value) const
{
  const Entry* entry = nullptr;
  if (position == StartPosition())
  {
    for (std::uint32_t b = 0; m_table != nullptr && b < m_tableSize && entry == nullptr; ++b)
      entry = m_table[b];
  }
  else
    entry = static_cast<const Entry*>(position);
  if (entry == nullptr)
  {
    position = nullptr;
    return;
  }
  key = reinterpret_cast<void*>(static_cast<std::uintptr_t>(entry->key));
  value = entry->value;
  const Entry* next = entry->next;
  // When the chain ends, the search goes on in the bucket after the key's own.
  for (std::uint32_t b = HashOf(key) % m_tableSize + 1; next == nullptr && b < m_tableSize; ++b)
    next = m_table[b];
  position = const_cast<Entry*>(next);
}

void ZxMapPtrToPtr::GetAllKeys(ZxTArray<void*>& out) const
{
  out.SetSize(0);
  // The loop below adds a key before it tests the position, so an empty map would yield one null
  // key.
  if (m_count == 0)
    return;
  // With entries in use, every step from the start up to the end yields one entry.
  void* position = StartPosition();
  do
  {
    void* key = nullptr;
    void* value = nullptr;
    NextEntry(position, key, value);
    out.Add(key);
  } while (position != nullptr);
}

void ZxMapPtrToPtr::RemoveAll()
{
  CreateTable(m_tableSize, false);
  m_count = 0;
  // The free entries lie inside the blocks deleted next, so the list must not outlive them.
  m_freeList = nullptr;
  while (m_blocks != nullptr)
  {
    Block* previous = m_blocks->previous;
    ::operator delete(static_cast<void*>(m_blocks));
    m_blocks = previous;
  }
}

std::uint64_t ZxMapPtrToPtr::GetBlockCount() const noexcept
{
  std::uint64_t n = 0;
  for (const Block* block = m_blocks; block != nullptr; block = block->previous)
    ++n;
  return n;
}
