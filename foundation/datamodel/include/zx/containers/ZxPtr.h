#pragma once
#include <cstddef>
#include <type_traits>
#include <utility>

#include <zx/base/ZxStrongAssertFailed.h>

// Intrusive counted handle on an object of the counted root (ZxgCountedObject and below).
// Copying raises the object's count; releasing lowers it, and at 0 the object is destroyed through
// its virtual destructor. Dereferencing a null handle throws ZxStrongAssertFailed.
//
// Assignment takes the new reference before it releases the old one, so that `p = p->child`
// keeps the child alive even when p held the only reference to its parent.
template <class T>
class ZxPtr
{
public:
  using element_type = T;

  ZxPtr() noexcept = default;
  ZxPtr(std::nullptr_t) noexcept {}
  ZxPtr(T* object) : m_object(object) { Acquire(m_object); }
  ZxPtr(const ZxPtr& other) : m_object(other.m_object) { Acquire(m_object); }
  ZxPtr(ZxPtr&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  ZxPtr(const ZxPtr<U>& other) : m_object(other.Get())
  {
    Acquire(m_object);
  }
  ~ZxPtr() { Release(); }

  ZxPtr& operator=(const ZxPtr& other)
  {
    if (this != &other)
      Reset(other.m_object);
    return *this;
  }
  ZxPtr& operator=(ZxPtr&& other) noexcept
  {
    if (this != &other)
    {
      T* old = std::exchange(m_object, std::exchange(other.m_object, nullptr));
      Drop(old);
    }
    return *this;
  }
  ZxPtr& operator=(T* object)
  {
    if (object != m_object)
      Reset(object);
    return *this;
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  ZxPtr& operator=(const ZxPtr<U>& other)
  {
    return *this = other.Get();
  }

  T* operator->() const
  {
    if (m_object == nullptr)
      throw ZxStrongAssertFailed();
    return m_object;
  }
  T& operator*() const { return *operator->(); }

  // The object or null; never throws.
  T* Get() const noexcept { return m_object; }
  bool IsNull() const noexcept { return m_object == nullptr; }
  explicit operator bool() const noexcept { return m_object != nullptr; }

  // Releases the held object (count - 1, destroyed at 0); the handle becomes null.
  void Release()
  {
    Drop(std::exchange(m_object, nullptr));
  }

  friend bool operator==(const ZxPtr& a, const ZxPtr& b) noexcept { return a.m_object == b.m_object; }
  friend bool operator==(const ZxPtr& a, const T* b) noexcept { return a.m_object == b; }
  friend bool operator==(const ZxPtr& a, std::nullptr_t) noexcept { return a.m_object == nullptr; }

private:
  static void Acquire(T* object)
  {
    if (object != nullptr)
      object->AddReference();
  }
  static void Drop(T* object)
  {
    if (object != nullptr)
      object->RemoveReference();
  }
  void Reset(T* object)
  {
    Acquire(object);
    Drop(std::exchange(m_object, object));
  }

  T* m_object = nullptr;
};
