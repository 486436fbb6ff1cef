#pragma once
#include <cstdint>

#include <zx/containers/ZxSArray.h>

#include "foundation/ZxAvelExport.h"

// A pair of points as the host keeps it: six 32-bit words, all zero at first, copied word for
// word. The library reads none of them.
struct ZxBiPoints
{
  std::uint32_t words[6] = {0, 0, 0, 0, 0, 0};
};

// A growable list of point pairs that the host fills and reads.
class ZX_AVEL_API ZxArrayOfBiPoints
{
public:
  ZxArrayOfBiPoints() = default;
  // Same count and capacity as the source, its records copied.
  ZxArrayOfBiPoints(const ZxArrayOfBiPoints& source) = default;
  // Nothing for self-assignment; the storage is remade only when it is smaller than the
  // source's count, and freed for a source without storage.
  ZxArrayOfBiPoints& operator=(const ZxArrayOfBiPoints& source) = default;
  ~ZxArrayOfBiPoints() = default;

  // Appends a copy (capacity 5 below 5 records, count + 5 below 50, else capacity + capacity / 10).
  void Add(const ZxBiPoints& biPoints) { m_biPoints.Add(biPoints); }
  int Size() const { return int(m_biPoints.GetCount()); }
  ZxSArray<ZxBiPoints>& BiPoints() { return m_biPoints; }
  const ZxSArray<ZxBiPoints>& BiPoints() const { return m_biPoints; }
  // Frees the storage: count and capacity 0.
  void RemoveAll() { m_biPoints.RemoveAll(); }

private:
  ZxSArray<ZxBiPoints> m_biPoints;
};
