#pragma once
// Objects that the kernel's exact services hand out to their callers (the exact faces made for a
// distance, the curve data of the curve/face distances), and the holder that keeps one of them.
#include <utility>

#include <zx/base/ZxExport.h>
#include <zx/base/ZxgObject.h>

// A kernel object is counted: each holder keeps its own reference and the last release destroys
// it. A new object has count 0.
class ZX_KERNEL_API ZxKernelObject : public ZxgCountedObject
{
public:
  ZxKernelObject() = default;
  ZxKernelObject(const ZxKernelObject&) = delete;
  ZxKernelObject& operator=(const ZxKernelObject&) = delete;

  // Releases a kernel object that was handed out with one reference taken for the caller (by a
  // maker with an out pointer). Null does nothing.
  static void Delete(ZxKernelObject* object);

  // Takes a reference for a caller of a maker with an out pointer: the object is released with
  // Delete.
  static ZxKernelObject* HandOut(ZxKernelObject* object);

protected:
  ~ZxKernelObject() override = default;
};

// The holder of one kernel object, the element of the arrays of kernel handles. A holder keeps its
// own reference: copies take one more, so an array may copy or move its holders when it grows
// without releasing what the new storage still holds. Destroying a holder releases its reference.
class ZX_KERNEL_API ZxHandle
{
public:
  ZxHandle() noexcept = default;
  // Holds object (null allowed), taking a reference.
  ZxHandle(ZxKernelObject* object) : m_object(object)
  {
    if (m_object != nullptr)
      m_object->AddReference();
  }
  ZxHandle(const ZxHandle& other) : ZxHandle(other.m_object) {}
  ZxHandle(ZxHandle&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
  ~ZxHandle() { Release(); }

  ZxHandle& operator=(const ZxHandle& other)
  {
    if (other.m_object != m_object)
    {
      ZxHandle copy(other);
      std::swap(m_object, copy.m_object);
    }
    return *this;
  }
  ZxHandle& operator=(ZxHandle&& other) noexcept
  {
    if (this != &other)
    {
      ZxHandle old(std::move(*this));
      m_object = std::exchange(other.m_object, nullptr);
    }
    return *this;
  }

  // Releases the held object (destroyed with its last reference); the holder becomes null.
  void Release()
  {
    if (ZxKernelObject* object = std::exchange(m_object, nullptr))
      object->RemoveReference();
  }

  ZxKernelObject* Get() const noexcept { return m_object; }
  bool IsNull() const noexcept { return m_object == nullptr; }
  explicit operator bool() const noexcept { return m_object != nullptr; }

private:
  ZxKernelObject* m_object = nullptr;
};
