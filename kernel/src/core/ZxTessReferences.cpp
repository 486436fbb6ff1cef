// The reference check of a tessellation, run once where an analysis takes it.
#include <zx/tess/ZxTessReferences.h>

#include <cstdint>

#include <zx/tess/ZxAnySolidFaceTessData.h>
#include <zx/tess/ZxAnyTessData.h>
#include <zx/tess/ZxPolyBrepData.h>
#include <zx/tess/ZxTessData.h>

namespace
{
// Marks an entry or corner that has no normal; it is accepted without a range test.
constexpr std::uint32_t kNoNormal = 0xFFFFFFFFu;

// A float offset naming three floats within count floats.
bool IsWhole(std::uint32_t offset, std::uint32_t count)
{
  // The 64-bit sum keeps a large offset from wrapping: 0xFFFFFFFF + 3 would be 2 in 32 bits and
  // would pass.
  return std::uint64_t(offset) + 3 <= count;
}

// The entry array of a tessellation with the limits its entries are tested against. The entry
// pointer may be null, and entryCount is then 0.
struct Arrays
{
  const std::uint32_t* entries;
  std::uint32_t entryCount;
  std::uint32_t coordinateCount;
  std::uint32_t normalCount;
};

// Reads the entry without a test of its own, so the caller must first have compared the end of the
// group with entryCount. The same holds for IsNormal.
bool IsPoint(const Arrays& a, std::uint64_t at)
{
  return IsWhole(a.entries[at], a.coordinateCount);
}
bool IsNormal(const Arrays& a, std::uint64_t at)
{
  return a.entries[at] == kNoNormal || IsWhole(a.entries[at], a.normalCount);
}

// The entries of one record, walked as the triangle iterators walk them.
bool CheckRecord(const ZxAnySolidFaceTessData& r, const Arrays& a)
{
  const std::uint32_t n = r.descriptor.GetCount();
  const std::uint32_t* d = r.descriptor.GetData();
  std::uint64_t cursor = r.firstEntry;
  switch (r.kindWord)
  {
  case ZxFaceRecordKind_Triangles:
    for (std::uint32_t g = 0; g < n; ++g)
    {
      // Each descriptor word is a triangle count, and a triangle takes four entries: a normal,
      // then three points. With firstEntry 8 and counts 2 and 1, the groups end at 16 and 20, so
      // at least 20 entries are needed.
      const std::uint64_t end = cursor + 4 * std::uint64_t(d[g]);
      if (end > a.entryCount)
        return false;
      for (; cursor < end; cursor += 4)
      {
        if (!IsNormal(a, cursor) || !IsPoint(a, cursor + 1) || !IsPoint(a, cursor + 2) || !IsPoint(a, cursor + 3))
          return false;
      }
    }
    return true;
  case ZxFaceRecordKind_Strips:
  case ZxFaceRecordKind_Fans:
  {
    // The first descriptor word gives the number of groups and the words after it their vertex
    // counts. The loop also stops at the end of a descriptor that is shorter than this number
    // says.
    const std::uint32_t groups = n > 0 ? d[0] : 0;
    for (std::uint32_t g = 0; g < groups && 1 + g < n; ++g)
    {
      const std::uint32_t count = d[1 + g];
      // The flag bit shares the word with the count and is masked off for both kinds, but only
      // fans act on it.
      const std::uint64_t vertices = count & ~ZxFaceRecordFanSingleNormal;
      const bool singleNormal = r.kindWord == ZxFaceRecordKind_Fans && (count & ZxFaceRecordFanSingleNormal) != 0;
      // A fan with a single normal stores it once before its points; otherwise each vertex is a
      // normal and point pair. Five vertices take 6 entries in the first form and 10 in the
      // second.
      const std::uint64_t end = cursor + (singleNormal ? 1 + vertices : 2 * vertices);
      if (end > a.entryCount)
        return false;
      if (singleNormal)
      {
        if (!IsNormal(a, cursor))
          return false;
        for (std::uint64_t at = cursor + 1; at < end; ++at)
        {
          if (!IsPoint(a, at))
            return false;
        }
      }
      else
      {
        for (std::uint64_t at = cursor; at < end; at += 2)
        {
          if (!IsNormal(a, at) || !IsPoint(a, at + 1))
            return false;
        }
      }
      cursor = end;
    }
    return true;
  }
  default:
    return true;  // a kind the iterators do not read
  }
}

// The corners hold their offsets themselves, so no entry array is involved. Triangles without
// normals have only points to test.
bool CheckPoolTriangles(const ZxPolyBrepData& data, std::uint32_t coordinateCount, std::uint32_t normalCount)
{
  for (const ZxTriangle& t : data.triangles)
  {
    for (const ZxVertexRef& corner : t.corners)
    {
      if (!IsWhole(corner.point, coordinateCount) ||
          (corner.normal != kNoNormal && !IsWhole(corner.normal, normalCount)))
        return false;
    }
  }
  for (const ZxTriangleNoNormal& t : data.trianglesNoNormal)
  {
    for (std::uint32_t corner : t.corners)
    {
      if (!IsWhole(corner, coordinateCount))
        return false;
    }
  }
  return true;
}
} // namespace

// Returns 0 when all tested references fit and -1 at the first that does not. Null data has no
// references and passes.
int ZxCheckTessReferences(const ZxAnyTessData* data)
{
  if (data == nullptr)
    return 0;
  // An absent array counts as length 0, whatever count the data reports, so any point reference
  // into it fails.
  const std::uint32_t coordinateCount = data->GetCoordinates() != nullptr ? data->GetCoordinateCount() : 0;
  const std::uint32_t normalCount = data->GetNormalArray() != nullptr ? data->GetNormalCount() : 0;
  if (const auto* poly = dynamic_cast<const ZxPolyBrepData*>(data))
  {
    if (!CheckPoolTriangles(*poly, coordinateCount, normalCount))
      return -1;
  }
  else if (const auto* face = dynamic_cast<const ZxSolidFaceTessData*>(data))
  {
    for (const ZxTriangle& t : face->triangles)
    {
      for (const ZxVertexRef& corner : t.corners)
      {
        if (!IsWhole(corner.point, coordinateCount))
          return -1;
      }
    }
  }
  // The face records are tested in addition to the triangles above, not instead of them.
  std::uint32_t recordCount = 0;
  const ZxAnySolidFaceTessData* records = data->GetFaceRecords(recordCount);
  if (records == nullptr || recordCount == 0)
    return 0;
  const auto* entries = static_cast<const std::uint32_t*>(data->QueryTessDataB());
  // Without an entry array the count is 0, so a group with triangles or vertices fails its end
  // test before the null pointer is read.
  const Arrays arrays{entries, entries != nullptr ? data->GetEntryCount() : 0, coordinateCount, normalCount};
  for (std::uint32_t r = 0; r < recordCount; ++r)
  {
    if (!CheckRecord(records[r], arrays))
      return -1;
  }
  return 0;
}

// An empty pointer passes like null data.
int ZxCheckTessReferences(const ZxAnyTessDataPointer* pointer)
{
  if (pointer == nullptr || pointer->data.IsNull())
    return 0;
  return ZxCheckTessReferences(pointer->data.Get());
}
