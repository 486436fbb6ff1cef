#pragma once
#include <zx/containers/ZxTArray.h>

// Array of plain structures (ZxgVector3d, pairs of indices): the storage and byte copies of
// ZxTArray; Add takes the new element by reference.
template <class T>
class ZxTStructArray : public zx::detail::ZxPlainArrayBase<T>
{
public:
  using zx::detail::ZxPlainArrayBase<T>::ZxPlainArrayBase;

  // Appends a copy of value (which may be an element of this array) and answers its index.
  std::uint32_t Add(const T& value) { return this->AddElement(value); }
};
