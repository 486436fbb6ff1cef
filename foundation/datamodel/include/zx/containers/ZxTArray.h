#pragma once
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include <zx/base/ZxgMemory.h>
#include <zx/containers/ZxArrayGrowth.h>

template <class T>
class ZxTArray;
template <class T>
class ZxTStructArray;

namespace zx::detail
{
// Plain arrays whose elements are themselves plain arrays (the per-level flag arrays of the
// collision tree cache) own their inner arrays: copies duplicate them, destruction frees them.
template <class T>
struct ZxIsNestedPlainArray : std::false_type
{
};
template <class U>
struct ZxIsNestedPlainArray<ZxTArray<U>> : std::true_type
{
};
template <class U>
struct ZxIsNestedPlainArray<ZxTStructArray<U>> : std::true_type
{
};

// Storage and operations shared by ZxTArray and ZxTStructArray: storage from ZxgAllocate and
// ZxgFree, elements moved by block copies, never constructed or destroyed (except nested arrays).
template <class T>
class ZxPlainArrayBase
{
  static constexpr bool kNested = ZxIsNestedPlainArray<T>::value;
  static_assert(kNested || std::is_trivially_copyable_v<T>, "plain arrays hold plain values");

public:
  // Largest capacity: 0xFFFFFFFF divided by the element size (no cap below the 32-bit count for
  // 1-byte elements).
  static constexpr std::uint32_t kCapacityCap = std::uint32_t(0xFFFFFFFFu / sizeof(T));

  ZxPlainArrayBase() noexcept = default;
  ZxPlainArrayBase(const ZxPlainArrayBase& source) : m_count(source.m_count), m_capacity(source.m_capacity)
  {
    if (m_capacity == 0)
      return;
    m_data = Allocate(m_capacity);
    CopyElements(m_data, source.m_data, m_count);
  }
  ZxPlainArrayBase(ZxPlainArrayBase&& source) noexcept
    : m_data(std::exchange(source.m_data, nullptr)),
      m_count(std::exchange(source.m_count, 0u)),
      m_capacity(std::exchange(source.m_capacity, 0u))
  {
  }
  ~ZxPlainArrayBase() { RemoveAll(); }

  ZxPlainArrayBase& operator=(const ZxPlainArrayBase& source)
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
      // The new storage is filled before the old is released, so a failing allocation leaves
      // this array as it was.
      T* storage = Allocate(source.m_count);
      CopyElements(storage, source.m_data, source.m_count);
      FreeStorage();
      m_data = storage;
      m_capacity = source.m_count;
    }
    else
    {
      DestroyElements(m_data, m_count);
      CopyElements(m_data, source.m_data, source.m_count);
    }
    m_count = source.m_count;
    return *this;
  }
  ZxPlainArrayBase& operator=(ZxPlainArrayBase&& source) noexcept
  {
    if (this != &source)
    {
      FreeStorage();
      m_data = std::exchange(source.m_data, nullptr);
      m_count = std::exchange(source.m_count, 0u);
      m_capacity = std::exchange(source.m_capacity, 0u);
    }
    return *this;
  }

  T& operator[](int i)
  {
    ZxArrayCheckIndex(i, m_count);
    return m_data[i];
  }
  const T& operator[](int i) const
  {
    ZxArrayCheckIndex(i, m_count);
    return m_data[i];
  }

  // Inserts value at index. Below the count the tail moves up one slot; at or past the count the
  // array grows to index + 1 elements and the slots between hold 0.
  void InsertAt(std::uint32_t index, const T& value)
  {
    static_assert(!kNested, "InsertAt takes plain values");
    const T copy = value;  // value may be an element of this array
    if (index < m_count)
    {
      if (m_count == m_capacity)
      {
        const std::uint64_t capacity = ZxArrayGrownCapacity(m_count, m_capacity);
        T* storage = Allocate(capacity);
        std::memcpy(static_cast<void*>(storage), m_data, sizeof(T) * index);
        std::memcpy(static_cast<void*>(storage + index + 1), m_data + index, sizeof(T) * (m_count - index));
        ZxgFree(m_data);
        m_data = storage;
        m_capacity = std::uint32_t(capacity);
      }
      else
      {
        std::memmove(static_cast<void*>(m_data + index + 1), m_data + index, sizeof(T) * (m_count - index));
      }
      ++m_count;
    }
    else
    {
      const std::uint64_t count = std::uint64_t(index) + 1;
      ZxArrayCheckCapacity(count, kCapacityCap);
      SetCapacity(std::uint32_t(count));
      std::memset(static_cast<void*>(m_data + m_count), 0, sizeof(T) * (index - m_count));
      m_count = std::uint32_t(count);
    }
    m_data[index] = copy;
  }

  // Appends every element of other, in order. other may be this array.
  void Append(const ZxPlainArrayBase& other)
  {
    const std::uint32_t added = other.m_count;
    const std::uint64_t count = std::uint64_t(m_count) + added;
    ZxArrayCheckCapacity(count, kZxArrayCountLimit);
    SetCapacity(std::uint32_t(count));
    CopyElements(m_data + m_count, other.m_data, added);  // read after the regrowth
    m_count = std::uint32_t(count);
  }

  // Grow-only: storage for exactly n elements when n exceeds the capacity; the count is unchanged.
  void SetCapacity(std::uint32_t n)
  {
    if (n <= m_capacity)
      return;
    T* storage = Allocate(n);
    if (m_count != 0)
      std::memcpy(static_cast<void*>(storage), m_data, sizeof(T) * m_count);
    ZxgFree(m_data);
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
    T* storage = Allocate(n);
    if (m_count > n)
    {
      DestroyElements(m_data + n, m_count - n);
      m_count = n;
    }
    if (m_count != 0)
      std::memcpy(static_cast<void*>(storage), m_data, sizeof(T) * m_count);
    ZxgFree(m_data);
    m_data = storage;
    m_capacity = n;
  }

  // Sets the count to n, growing the storage when needed; new slots hold 0 (empty inner arrays).
  void SetSize(std::uint32_t n)
  {
    SetCapacity(n);
    if (n > m_count)
      std::memset(static_cast<void*>(m_data + m_count), 0, sizeof(T) * (n - m_count));
    else
      DestroyElements(m_data + n, m_count - n);
    m_count = n;
  }

  // Releases the storage: data null, count and capacity 0.
  void RemoveAll()
  {
    FreeStorage();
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

  // Points the header at storage another object owns (its own storage released first). Such an
  // array must not grow, be reallocated or be destroyed while it borrows: Forget it first.
  void Borrow(T* data, std::uint32_t count, std::uint32_t capacity) noexcept
  {
    FreeStorage();
    m_data = data;
    m_count = count;
    m_capacity = capacity;
  }
  // Forgets the storage without freeing it: data null, count and capacity 0.
  void Forget() noexcept
  {
    m_data = nullptr;
    m_count = 0;
    m_capacity = 0;
  }

protected:
  std::uint32_t AddElement(const T& value)
  {
    if (m_count == m_capacity)
    {
      const std::uint64_t capacity = ZxArrayGrownCapacity(m_count, m_capacity);
      T* storage = Allocate(capacity);
      if (m_count != 0)
        std::memcpy(static_cast<void*>(storage), m_data, sizeof(T) * m_count);
      // The new element is copied before the old storage is released: value may be one of ours.
      CopyElements(storage + m_count, &value, 1);
      ZxgFree(m_data);
      m_data = storage;
      m_capacity = std::uint32_t(capacity);
    }
    else
    {
      CopyElements(m_data + m_count, &value, 1);
    }
    return m_count++;
  }

private:
  static T* Allocate(std::uint64_t n)
  {
    ZxArrayCheckCapacity(n, kCapacityCap);
    return static_cast<T*>(ZxgAllocate(std::size_t(n) * sizeof(T)));
  }
  static void CopyElements(T* target, const T* source, std::uint32_t n)
  {
    if (n == 0)
      return;
    if constexpr (kNested)
    {
      for (std::uint32_t i = 0; i < n; ++i)
        ::new (static_cast<void*>(target + i)) T(source[i]);
    }
    else
    {
      std::memcpy(static_cast<void*>(target), source, sizeof(T) * n);
    }
  }
  static void DestroyElements([[maybe_unused]] T* first, [[maybe_unused]] std::uint32_t n)
  {
    if constexpr (kNested)
    {
      for (std::uint32_t i = 0; i < n; ++i)
        first[i].~T();
    }
  }
  void FreeStorage()
  {
    if (m_data == nullptr)
      return;
    DestroyElements(m_data, m_count);
    ZxgFree(m_data);
  }

protected:
  T* m_data = nullptr;
  std::uint32_t m_count = 0;
  std::uint32_t m_capacity = 0;
};
} // namespace zx::detail

// Array of plain values (bool, bytes, integers, float, double, pointers): storage from ZxgAllocate,
// byte copies, capacity at most 0xFFFFFFFF / sizeof(T). Add takes the value by copy.
//
// A ZxTArray of ZxTArray (the per-level flag arrays) owns its inner arrays: its copies duplicate
// them and its destruction frees them.
template <class T>
class ZxTArray : public zx::detail::ZxPlainArrayBase<T>
{
public:
  using zx::detail::ZxPlainArrayBase<T>::ZxPlainArrayBase;

  // Appends value and answers its index (the old count).
  std::uint32_t Add(T value) { return this->AddElement(value); }
};
