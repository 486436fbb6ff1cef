/*
 * Sorts, counts and unpacks the records of face-pair distances. Each sort hands the raw record
 * block to std::qsort with one of the comparators defined here, so records move as plain bytes and
 * have to stay trivially copyable. The sorts are not stable: an order set by one of them does not
 * survive the next as a secondary order.
 */
#include "distance/ZxDistanceArrays.h"

#include <cstddef>
#include <cstdlib>

#include "foundation/ZxDistanceCompare.h"

// CompareFacePairLowerBound passes whole records to a comparison that reads a double at the given
// address, so the field cannot move.
static_assert(offsetof(ZxFacePairDistance, lowerBound) == 0, "the lower bound leads the record");

ZxDistanceArray::~ZxDistanceArray() = default;
ZxArrayOfDistances::~ZxArrayOfDistances() = default;
ZxArrayOfDistancesPoly::~ZxArrayOfDistancesPoly() = default;

int CompareFacePairLowerBound(const void* a, const void* b)
{
  return CompareLeadingDouble(a, b);
}

int CompareFacePairDistance(const void* a, const void* b)
{
  const auto& x = *static_cast<const ZxFacePairDistance*>(a);
  const auto& y = *static_cast<const ZxFacePairDistance*>(b);
  return CompareLeadingDouble(&x.distance, &y.distance);
}

int CompareKeptFirst(const void* a, const void* b)
{
  // Only the Kept bit counts: records with flags 3 or 5 come first, while an exactly refined one
  // with flags 8 sorts behind them.
  const bool x = (static_cast<const ZxFacePairDistance*>(a)->flags & ZxFacePairKept) != 0;
  const bool y = (static_cast<const ZxFacePairDistance*>(b)->flags & ZxFacePairKept) != 0;
  if (x == y)
    return 0;
  return x ? -1 : 1;
}

std::uint32_t ZxArrayOfDistances::CountMeasured() const
{
  std::uint32_t count = 0;
  for (int i = int(m_records.GetCount()) - 1; i >= 0; --i)
  {
    if ((m_records[i].flags & ZxFacePairMeasured) != 0)
      ++count;
  }
  return count;
}

void ZxArrayOfDistances::SortByLowerBound()
{
  if (m_records.GetCount() > 1)
    std::qsort(m_records.GetData(), m_records.GetCount(), sizeof(ZxFacePairDistance), &CompareFacePairLowerBound);
}

void ZxArrayOfDistances::SortByDistance()
{
  if (m_records.GetCount() > 1)
    std::qsort(m_records.GetData(), m_records.GetCount(), sizeof(ZxFacePairDistance), &CompareFacePairDistance);
}

void ZxArrayOfDistances::SortByKept()
{
  if (m_records.GetCount() > 1)
    std::qsort(m_records.GetData(), m_records.GetCount(), sizeof(ZxFacePairDistance), &CompareKeptFirst);
}

void ZxArrayOfDistances::CollectFaceIndices(bool sideA, ZxTArray<int>& out) const
{
  const std::uint32_t count = m_records.GetCount();
  out.SetCapacity(count);
  out.SetSize(count);
  for (int i = 0; i < int(count); ++i)
    out[i] = sideA ? m_records[i].faceA : m_records[i].faceB;
}
