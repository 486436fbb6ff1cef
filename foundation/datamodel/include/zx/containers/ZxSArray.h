#pragma once
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

#include <zx/base/ZxgMemory.h>
#include <zx/containers/ZxArrayGrowth.h>
#include <zx/containers/ZxPtr.h>

namespace zx::detail
{
template <class T>
struct ZxIsCountedHandle : std::false_type
{
};
template <class U>
struct ZxIsCountedHandle<ZxPtr<U>> : std::true_type
{
};
} // namespace zx::detail

// Array of class elements. Every slot of the storage, not only the first count, holds a
// constructed element: slots are default-constructed (plain values zeroed) when the storage is
// made and all destroyed when it is released; elements are copied with their own assignment.
// Storage comes from the global array new, except for ZxSArray<ZxPtr<T>>, whose storage comes
// from ZxgAllocate with every slot a constructed null handle.
//
// When the storage grows, the elements are moved into the new storage (move assignment), not
// copied.
//
// Lowering the count (SetSize, Reallocate above the count, assignment from a shorter array)
// destroys nothing: elements behind the count stay alive until their slot is reused or the
// storage is released.
template <class T>
class ZxSArray
{
  static constexpr bool kHandleStorage = zx::detail::ZxIsCountedHandle<T>::value;

public:
  ZxSArray() noexcept = default;
  ZxSArray(const ZxSArray& source) : m_count(source.m_count), m_capacity(source.m_capacity)
  {
    if (m_capacity == 0)
      return;
    m_data = Allocate(m_capacity);
    try
    {
      for (std::uint32_t i = 0; i < m_count; ++i)
        m_data[i] = source.m_data[i];
    }
    catch (...)
    {
      Free(m_data, m_capacity);
      throw;
    }
  }
  ZxSArray(ZxSArray&& source) noexcept
    : m_data(std::exchange(source.m_data, nullptr)),
      m_count(std::exchange(source.m_count, 0u)),
      m_capacity(std::exchange(source.m_capacity, 0u))
  {
  }
  ~ZxSArray() { RemoveAll(); }

  ZxSArray& operator=(const ZxSArray& source)
  {
    if (this == &source)
      return *this;
    if (source.m_data == nullptr)
    {
      RemoveAll();
      return *this;
    }
    if (m_capacity < source.m_count)
    {
      T* storage = MakeCopy(source.m_data, source.m_count, source.m_count);
      Free(m_data, m_capacity);
      m_data = storage;
      m_capacity = source.m_count;
    }
    else
    {
      for (std::uint32_t i = 0; i < source.m_count; ++i)
        m_data[i] = source.m_data[i];
    }
    m_count = source.m_count;
    return *this;
  }
  ZxSArray& operator=(ZxSArray&& source) noexcept
  {
    if (this != &source)
    {
      Free(m_data, m_capacity);
      m_data = std::exchange(source.m_data, nullptr);
      m_count = std::exchange(source.m_count, 0u);
      m_capacity = std::exchange(source.m_capacity, 0u);
    }
    return *this;
  }

  T& operator[](int i)
  {
    zx::detail::ZxArrayCheckIndex(i, m_count);
    return m_data[i];
  }
  const T& operator[](int i) const
  {
    zx::detail::ZxArrayCheckIndex(i, m_count);
    return m_data[i];
  }

  // Appends a copy of value (which may be an element of this array) and answers its index.
  std::uint32_t Add(const T& value)
  {
    if (m_count == m_capacity)
    {
      const std::uint64_t capacity = zx::detail::ZxArrayGrownCapacity(m_count, m_capacity);
      zx::detail::ZxArrayCheckCapacity(capacity, zx::detail::kZxArrayCountLimit);
      // The new element is copied first: value may be an element of the old storage, whose
      // elements are then moved over.
      T* storage = Allocate(capacity);
      try
      {
        storage[m_count] = value;
      }
      catch (...)
      {
        Free(storage, std::uint32_t(capacity));
        throw;
      }
      MoveElements(storage, m_data, m_count);
      Free(m_data, m_capacity);
      m_data = storage;
      m_capacity = std::uint32_t(capacity);
    }
    else
    {
      m_data[m_count] = value;
    }
    return m_count++;
  }

  // Inserts value at index. Below the count the elements from index on move up one slot; at or
  // past the count the array grows to index + 1 elements, the slots between reset to defaults.
  void InsertAt(std::uint32_t index, const T& value)
  {
    const T copy = value;  // value may be an element of this array
    if (index < m_count)
    {
      if (m_count == m_capacity)
      {
        const std::uint64_t capacity = zx::detail::ZxArrayGrownCapacity(m_count, m_capacity);
        zx::detail::ZxArrayCheckCapacity(capacity, zx::detail::kZxArrayCountLimit);
        T* storage = Allocate(capacity);
        MoveElements(storage, m_data, index);
        MoveElements(storage + index + 1, m_data + index, m_count - index);
        Free(m_data, m_capacity);
        m_data = storage;
        m_capacity = std::uint32_t(capacity);
      }
      else
      {
        for (std::uint32_t i = m_count; i > index; --i)
          m_data[i] = m_data[i - 1];
      }
      ++m_count;
    }
    else
    {
      const std::uint64_t count = std::uint64_t(index) + 1;
      zx::detail::ZxArrayCheckCapacity(count, zx::detail::kZxArrayCountLimit);
      ResetSlots(m_count, index);
      SetCapacity(std::uint32_t(count));
      m_count = std::uint32_t(count);
    }
    m_data[index] = copy;
  }

  // Appends every element of other, in order. other may be this array.
  void Append(const ZxSArray& other)
  {
    const std::uint32_t added = other.m_count;
    const std::uint64_t count = std::uint64_t(m_count) + added;
    zx::detail::ZxArrayCheckCapacity(count, zx::detail::kZxArrayCountLimit);
    SetCapacity(std::uint32_t(count));
    for (std::uint32_t i = 0; i < added; ++i)
      m_data[m_count + i] = other.m_data[i];  // read after the regrowth
    m_count = std::uint32_t(count);
  }

  // Grow-only: storage for exactly n elements when n exceeds the capacity; the count is unchanged.
  void SetCapacity(std::uint32_t n)
  {
    if (n <= m_capacity)
      return;
    T* storage = Allocate(n);
    MoveElements(storage, m_data, m_count);
    Free(m_data, m_capacity);
    m_data = storage;
    m_capacity = n;
  }

  // Exact: storage for exactly n elements when n differs from the capacity; the count is clipped
  // to n; 0 releases the storage.
  void Reallocate(std::uint32_t n)
  {
    if (n == m_capacity)
      return;
    if (n == 0)
    {
      RemoveAll();
      return;
    }
    const std::uint32_t kept = m_count < n ? m_count : n;
    T* storage = Allocate(n);
    MoveElements(storage, m_data, kept);
    Free(m_data, m_capacity);
    m_data = storage;
    m_count = kept;
    m_capacity = n;
  }

  // Sets the count to n. The slots from the old count up to n that lie within the capacity are
  // first reset to the default element (a handle released, a byte 0) — except for bool arrays,
  // which keep them — then the storage grows when needed.
  void SetSize(std::uint32_t n)
  {
    if constexpr (!std::is_same_v<T, bool>)
      ResetSlots(m_count, n);
    SetCapacity(n);
    m_count = n;
  }

  // Destroys every element (handles released) and frees the storage: count and capacity 0.
  void RemoveAll()
  {
    Free(m_data, m_capacity);
    m_data = nullptr;
    m_count = 0;
    m_capacity = 0;
  }

  std::uint32_t GetCount() const noexcept { return m_count; }
  std::uint32_t GetCapacity() const noexcept { return m_capacity; }
  bool IsEmpty() const noexcept { return m_count == 0; }
  T* GetData() noexcept { return m_data; }
  const T* GetData() const noexcept { return m_data; }
  T* begin() noexcept { return m_data; }
  T* end() noexcept { return m_data + m_count; }
  const T* begin() const noexcept { return m_data; }
  const T* end() const noexcept { return m_data + m_count; }

private:
  static T* Allocate(std::uint64_t n)
  {
    if constexpr (kHandleStorage)
    {
      T* storage = static_cast<T*>(ZxgAllocate(std::size_t(n) * sizeof(T)));
      for (std::uint64_t i = 0; i < n; ++i)
        ::new (static_cast<void*>(storage + i)) T();
      return storage;
    }
    else
    {
      return new T[std::size_t(n)]();
    }
  }
  static void Free(T* storage, std::uint32_t capacity)
  {
    if (storage == nullptr)
      return;
    if constexpr (kHandleStorage)
    {
      for (std::uint32_t i = 0; i < capacity; ++i)
        storage[i].~T();
      ZxgFree(storage);
    }
    else
    {
      (void)capacity;
      delete[] storage;
    }
  }
  // New storage of capacity default elements holding copies of the first count of source.
  static T* MakeCopy(const T* source, std::uint32_t count, std::uint64_t capacity)
  {
    T* storage = Allocate(capacity);
    try
    {
      for (std::uint32_t i = 0; i < count; ++i)
        storage[i] = source[i];
    }
    catch (...)
    {
      Free(storage, std::uint32_t(capacity));
      throw;
    }
    return storage;
  }
  // Moves count elements of storage that is about to be released into new storage. Elements are
  // relocated by their move assignment, so an element type whose copy assignment keeps part of
  // the target (the face records of a tessellation) loses nothing when its array grows.
  static void MoveElements(T* target, T* source, std::uint32_t count)
  {
    for (std::uint32_t i = 0; i < count; ++i)
      target[i] = std::move(source[i]);
  }
  void ResetSlots(std::uint32_t from, std::uint32_t to)
  {
    const std::uint32_t end = to < m_capacity ? to : m_capacity;
    for (std::uint32_t i = from; i < end; ++i)
      m_data[i] = T();
  }

  T* m_data = nullptr;
  std::uint32_t m_count = 0;
  std::uint32_t m_capacity = 0;
};
