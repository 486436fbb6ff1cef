#pragma once
#include <cstdint>

#include <zx/containers/ZxSArray.h>
#include <zx/containers/ZxTArray.h>
#include <zx/tess/ZxTessRecords.h>

#include "foundation/ZxAvelExport.h"

// Values of ZxFacePairDistance::flags. A new candidate holds Kept | Pending (3), a measured
// record Kept | Measured (5). The exact refinement sets the whole byte to ExactDistance: readers
// test the byte for equality with 8, not for the bit.
enum ZxFacePairDistanceFlags : std::uint8_t
{
  ZxFacePairKept = 1,
  ZxFacePairPending = 2,
  ZxFacePairMeasured = 4,
  ZxFacePairExactDistance = 8,
};

// Polymorphic base of the arrays of distance records, outside the kernel's object chain (made
// and deleted with the global operators).
class ZX_AVEL_API ZxDistanceArray
{
public:
  ZxDistanceArray() = default;
  ZxDistanceArray(const ZxDistanceArray&) = default;
  ZxDistanceArray& operator=(const ZxDistanceArray&) = default;
  virtual ~ZxDistanceArray();

  virtual int IsPoly() const { return 0; }
  virtual std::uint32_t Size() const { return 0; }
};

// The ranked candidates of a graphic search: the number of nearest pairs the caller wants (the
// pruning keeps at least that many when it can) and the records. Copies hold their own records
// (capacity and spare default records included).
class ZX_AVEL_API ZxArrayOfDistances : public ZxDistanceArray
{
public:
  explicit ZxArrayOfDistances(std::uint32_t requestedCount = 1) : m_requestedCount(requestedCount) {}
  ZxArrayOfDistances(const ZxArrayOfDistances& source) = default;
  ZxArrayOfDistances& operator=(const ZxArrayOfDistances& source) = default;
  ~ZxArrayOfDistances() override;

  std::uint32_t Size() const override { return m_records.GetCount(); }

  std::uint32_t GetRequestedCount() const { return m_requestedCount; }
  void SetRequestedCount(std::uint32_t count) { m_requestedCount = count; }
  ZxSArray<ZxFacePairDistance>& Records() { return m_records; }
  const ZxSArray<ZxFacePairDistance>& Records() const { return m_records; }

  // Bounds-checked record access (ZxStrongAssertFailed for i < 0 or i >= Size()).
  ZxFacePairDistance& operator[](int i) { return m_records[i]; }
  const ZxFacePairDistance& operator[](int i) const { return m_records[i]; }

  // Number of records whose Measured bit is set.
  std::uint32_t CountMeasured() const;
  // In-place sorts, ascending; equal keys come out in any order and a NaN key sorts last.
  void SortByLowerBound();
  void SortByDistance();
  // Records with the Kept bit first.
  void SortByKept();
  // out[i] = faceA (sideA) or faceB of record i; out's count becomes the record count.
  void CollectFaceIndices(bool sideA, ZxTArray<int>& out) const;

private:
  std::uint32_t m_requestedCount = 1;
  ZxSArray<ZxFacePairDistance> m_records;
};

// The array of the poly-B-rep pairs, which the library creates empty with a requested count of 1
// and never fills; the pairs only test that it is empty.
class ZX_AVEL_API ZxArrayOfDistancesPoly : public ZxDistanceArray
{
public:
  explicit ZxArrayOfDistancesPoly(std::uint32_t requestedCount = 1) : m_requestedCount(requestedCount) {}
  ZxArrayOfDistancesPoly(const ZxArrayOfDistancesPoly& source) = default;
  ZxArrayOfDistancesPoly& operator=(const ZxArrayOfDistancesPoly& source) = default;
  ~ZxArrayOfDistancesPoly() override;

  int IsPoly() const override { return 1; }
  std::uint32_t Size() const override { return m_records.GetCount(); }

  std::uint32_t GetRequestedCount() const { return m_requestedCount; }
  ZxSArray<ZxFacePairDistance>& Records() { return m_records; }
  const ZxSArray<ZxFacePairDistance>& Records() const { return m_records; }

private:
  std::uint32_t m_requestedCount = 1;
  ZxSArray<ZxFacePairDistance> m_records;
};

// qsort comparators of the record sorts: by lowerBound, by distance (NaN last, equal keys 0) and
// Kept records first.
ZX_AVEL_API int CompareFacePairLowerBound(const void* a, const void* b);
ZX_AVEL_API int CompareFacePairDistance(const void* a, const void* b);
ZX_AVEL_API int CompareKeptFirst(const void* a, const void* b);
