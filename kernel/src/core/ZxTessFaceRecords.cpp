// Face records of stored tessellations and the iterators that read them.
#include <utility>

#include <zx/tess/ZxAnySolidFaceTessData.h>
#include <zx/tess/ZxTessIterators.h>

// Stores the faces of a tessellation as records and reads their triangles and points back. A
// record holds no geometry: firstEntry says where its part of a shared entry array begins,
// kindWord how that part is laid out, and the descriptor how many triangles or vertices each group
// has. The entries in turn are offsets into the coordinate array. The iterators keep a cursor into
// the entries and a position within the current group, which SetFace and Reset put back to the
// start. Triangle and point iteration use these in different ways, so one pass must not mix them
// without a Reset.
ZxAnySolidFaceTessData::ZxAnySolidFaceTessData(const ZxAnySolidFaceTessData& source)
{
  CopyFrom(source);
}

ZxAnySolidFaceTessData::ZxAnySolidFaceTessData(ZxAnySolidFaceTessData&& source) noexcept
{
  *this = std::move(source);
}

// Moves the arrays and copies the plain words, which keep their values in the source. Both the
// move constructor and this operator depend on the list below, so a new field has to be added to
// it or it is lost on a move.
ZxAnySolidFaceTessData& ZxAnySolidFaceTessData::operator=(ZxAnySolidFaceTessData&& source) noexcept
{
  if (this == &source)
    return *this;
  leadingWords = std::move(source.leadingWords);
  colours = std::move(source.colours);
  flagWord = source.flagWord;
  for (int i = 0; i < 3; ++i)
    words[i] = source.words[i];
  faceNumber = source.faceNumber;
  shortArray = std::move(source.shortArray);
  groupFaces = std::move(source.groupFaces);
  word4 = source.word4;
  shortArray2 = std::move(source.shortArray2);
  kindWord = source.kindWord;
  firstEntry = source.firstEntry;
  descriptor = std::move(source.descriptor);
  tag = source.tag;
  lastWord = source.lastWord;
  return *this;
}

ZxAnySolidFaceTessData::~ZxAnySolidFaceTessData() = default;

void ZxAnySolidFaceTessData::CopyFrom(const ZxAnySolidFaceTessData& source)
{
  if (this == &source)
    return;
  *this = source;
  colours = source.colours;
}

// Counts from the descriptor alone, without reading entries. For triangles it is the sum of all
// words. For strips and fans word 0 is the number of groups and a vertex count follows for each:
// {2, 5, 4} gives 3 + 2 = 5 triangles.
std::uint32_t ZxAnySolidFaceTessData::GetNumberOfTriangles() const
{
  const std::uint32_t n = descriptor.GetCount();
  const std::uint32_t* d = descriptor.GetData();
  std::uint64_t total = 0;
  switch (kindWord)
  {
  case ZxFaceRecordKind_Triangles:
    for (std::uint32_t i = 0; i < n; ++i)
      total += d[i];
    break;
  case ZxFaceRecordKind_Strips:
  case ZxFaceRecordKind_Fans:
    for (std::uint32_t i = 1; i < n && i <= d[0]; ++i)
    {
      // The count word can carry the single-normal flag, which must be masked off before it is
      // used as a number. Groups below three vertices form no triangle, and the test also keeps
      // the subtraction from wrapping.
      const std::uint32_t vertices = d[i] & ~ZxFaceRecordFanSingleNormal;
      if (vertices >= 3)
        total += vertices - 2;
    }
    break;
  default:
    break;
  }
  return std::uint32_t(total);
}

int ZxAnySolidFaceTessData::GetTriangle(const float* coordinates, const void* entries, std::uint32_t index,
                                        const float* corners[3]) const
{
  if (kindWord == ZxFaceRecordKind_Triangles && entries != nullptr && coordinates != nullptr)
  {
    // Four entries a triangle (normal, three points), groups one after the other: straight to it.
    std::uint32_t total = 0;
    for (std::uint32_t g = 0; g < descriptor.GetCount(); ++g)
      total += descriptor.GetData()[g];
    if (index >= total)
      return -1;
    // Triangle groups lie end to end, so the index needs no search for its group: triangle 5
    // starts 20 entries after firstEntry, and its points are entries 21 to 23.
    const std::uint32_t* e = static_cast<const std::uint32_t*>(entries) + firstEntry + 4 * std::size_t(index);
    for (int i = 0; i < 3; ++i)
      corners[i] = coordinates + e[1 + i];
    return 0;
  }
  // Strips and fans are walked from the first triangle until the index is reached, so the cost
  // grows with the index. Use an iterator to visit a whole face.
  ZxAnyIteratorTriangle iterator;
  iterator.Init(this, coordinates, nullptr, entries);
  std::uint32_t at = 0;
  const float* points[3];
  while (iterator.NextTrianglePoints(points) == 0)
  {
    if (at++ == index)
    {
      for (int i = 0; i < 3; ++i)
        corners[i] = points[i];
      return 0;
    }
  }
  return -1;
}

// Box i belongs to the i-th triangle in iteration order. Returns 0 even if the iterator delivers
// nothing, as with null entries, so check the size of boxes.
int ZxAnySolidFaceTessData::ComputeTrianglesBoxes(const float* coordinates, const void* entries,
                                                  ZxSArray<ZxgBoundingBox>& boxes, const ZxMatrix* matrix,
                                                  int) const
{
  boxes.Reallocate(0);
  boxes.SetCapacity(GetNumberOfTriangles());
  ZxAnyIteratorTriangle iterator;
  iterator.Init(this, coordinates, nullptr, entries);
  const float* points[3];
  while (iterator.NextTrianglePoints(points) == 0)
  {
    ZxgBoundingBox box;
    for (const float* p : points)
    {
      double q[3] = {p[0], p[1], p[2]};
      TransformPoint(matrix, q, q, true);
      box.AddPoint(q, true);
    }
    boxes.Add(box);
  }
  return 0;
}

// Iterators.

namespace
{
// The face of group g of a record.
std::uint32_t GroupFace(const ZxAnySolidFaceTessData& r, std::uint32_t g)
{
  // A record may name a separate face for each group; groups beyond that list belong to the
  // record's own face number.
  return g < r.groupFaces.GetCount() ? r.groupFaces.GetData()[g] : r.faceNumber;
}
} // namespace

ZxAnySolidFaceTessDataIterator::ZxAnySolidFaceTessDataIterator(const ZxAnySolidFaceTessData* record,
                                                               const ZxAnyTessData* tessellation)
{
  if (tessellation != nullptr)
  {
    m_coordinates = tessellation->GetCoordinates();
    m_coordinateCount = tessellation->GetCoordinateCount();
    m_entries = static_cast<const std::uint32_t*>(tessellation->QueryTessDataB());
  }
  else
  {
    m_coordinateCount = 0;
  }
  SetFace(record);
}

ZxAnySolidFaceTessDataIterator::~ZxAnySolidFaceTessDataIterator() = default;

void ZxAnySolidFaceTessDataIterator::Init(const ZxAnySolidFaceTessData* record, const void* dataA, const void*,
                                          const void* dataB)
{
  m_coordinates = static_cast<const float*>(dataA);
  m_entries = static_cast<const std::uint32_t*>(dataB);
  // Bare pointers come without a length, so the largest value stands in for the coordinate count.
  // The caller has to make sure that the offsets in the entries lie inside the array.
  m_coordinateCount = 0xFFFFFFFFu;
  SetFace(record);
}

void ZxAnySolidFaceTessDataIterator::SetFace(const ZxAnySolidFaceTessData* record)
{
  m_record = record;
  Reset();
}

void ZxAnySolidFaceTessDataIterator::Reset()
{
  m_group = 0;
  m_inGroup = 0;
  // The cursor is an index into the whole entry array, shared by the faces, so it starts at the
  // record's first entry and not at 0.
  m_cursor = m_record != nullptr ? m_record->firstEntry : 0;
  m_descriptor = 0;
  m_pointEntry = 0;
  m_face = m_record != nullptr ? m_record->faceNumber : 0;
}

const float* ZxAnySolidFaceTessDataIterator::Point(std::uint32_t offset) const
{
  // An offset addresses the first of three floats, so with 9 coordinates 6 is the last valid one.
  // The sum is done in 64 bits because an offset near the 32-bit limit, such as 0xFFFFFFFF, would
  // wrap and pass.
  if (m_coordinates == nullptr || std::uint64_t(offset) + 3 > m_coordinateCount)
    return nullptr;
  return m_coordinates + offset;
}

// Delivers up to max triangles at once; corners needs room for 3 * max pointers. Only complete
// triangles are counted, so slots past the returned number may be partly written. If the face runs
// out exactly at max, ended stays false and the next call returns 0 with ended true.
std::uint32_t ZxAnySolidFaceTessDataIterator::NextTrianglesPoints(const float** corners, std::uint32_t max,
                                                                  bool& ended)
{
  ended = false;
  std::uint32_t delivered = 0;
  if (m_record != nullptr && m_entries != nullptr && m_record->kindWord == ZxFaceRecordKind_Triangles)
  {
    // Triangle groups: four entries a triangle (normal, three points), read straight.
    const ZxAnySolidFaceTessData& r = *m_record;
    const std::uint32_t* d = r.descriptor.GetData();
    const std::uint32_t n = r.descriptor.GetCount();
    while (delivered < max)
    {
      // A loop and not a single test, since several empty groups can follow one another. The
      // cursor needs no change: it has already moved past each triangle read.
      while (m_group < n && m_inGroup >= d[m_group])
      {
        ++m_group;
        m_inGroup = 0;
      }
      if (m_group >= n)
      {
        ended = true;
        return delivered;
      }
      const std::uint32_t* e = m_entries + m_cursor;
      m_face = GroupFace(r, m_group);
      m_cursor += 4;
      ++m_inGroup;
      const float** c = corners + 3 * std::size_t(delivered);
      for (int k = 0; k < 3; ++k)
      {
        // As Point: an offset outside the points ends the face.
        if (m_coordinates == nullptr || std::uint64_t(e[1 + k]) + 3 > m_coordinateCount)
        {
          ended = true;
          return delivered;
        }
        c[k] = m_coordinates + e[1 + k];
      }
      ++delivered;
    }
    return delivered;
  }
  std::uint32_t e[6];
  while (delivered < max)
  {
    if (!NextTriangle(e))
    {
      ended = true;
      return delivered;
    }
    const float** c = corners + 3 * std::size_t(delivered);
    for (int k = 0; k < 3; ++k)
    {
      c[k] = Point(e[2 * k]);
      if (c[k] == nullptr)
      {
        ended = true;
        return delivered;
      }
    }
    ++delivered;
  }
  return delivered;
}

// Writes three pairs of point and normal entry into out, in that order, and moves to the next
// triangle. Points are not checked against the coordinates here; callers that need addresses pass
// them through Point.
bool ZxAnySolidFaceTessDataIterator::NextTriangle(std::uint32_t out[6])
{
  if (m_record == nullptr || m_entries == nullptr)
    return false;
  const ZxAnySolidFaceTessData& r = *m_record;
  const std::uint32_t* d = r.descriptor.GetData();
  const std::uint32_t n = r.descriptor.GetCount();
  if (r.kindWord == ZxFaceRecordKind_Triangles)
  {
    // Skip finished and empty groups.
    while (m_group < n && m_inGroup >= d[m_group])
    {
      ++m_group;
      m_inGroup = 0;
    }
    if (m_group >= n)
      return false;
    const std::uint32_t* e = m_entries + m_cursor;
    for (int k = 0; k < 3; ++k)
    {
      out[2 * k] = e[1 + k];
      // A triangle group stores one normal entry per triangle, ahead of its points, so the three
      // corners receive the same one.
      out[2 * k + 1] = e[0];
    }
    m_face = GroupFace(r, m_group);
    m_cursor += 4;
    ++m_inGroup;
    return true;
  }
  if (r.kindWord != ZxFaceRecordKind_Strips && r.kindWord != ZxFaceRecordKind_Fans)
    return false;
  const bool fan = r.kindWord == ZxFaceRecordKind_Fans;
  const std::uint32_t groups = n > 0 ? d[0] : 0;
  for (;;)
  {
    // Both limits are needed: word 0 states the number of groups, but the descriptor may hold
    // fewer count words than that.
    if (m_group >= groups || 1 + m_group >= n)
      return false;
    const std::uint32_t count = d[1 + m_group];
    const std::uint32_t vertices = count & ~ZxFaceRecordFanSingleNormal;
    const bool singleNormal = fan && (count & ZxFaceRecordFanSingleNormal) != 0;
    // Each vertex normally takes a normal and a point entry; a single-normal fan has one normal
    // followed by points only. Five vertices thus occupy 10 entries, or 6 with the flag.
    const std::uint32_t entriesOfGroup = singleNormal ? 1 + vertices : 2 * vertices;
    if (vertices < 3 || m_inGroup >= vertices - 2)
    {
      // The cursor stays at the start of a strip or fan while its triangles are read, and jumps
      // over the whole group here. Groups with fewer than three vertices are skipped the same way,
      // or the following groups would be read from the wrong place.
      m_cursor += entriesOfGroup;
      ++m_group;
      m_inGroup = 0;
      continue;
    }
    // Point and normal entry of vertex v of the group.
    auto vertex = [&](std::uint32_t v, std::uint32_t& point, std::uint32_t& normal) {
      const std::uint32_t* e = m_entries + m_cursor;
      if (singleNormal)
      {
        normal = e[0];
        point = e[1 + v];
      }
      else
      {
        normal = e[2 * v];
        point = e[2 * v + 1];
      }
    };
    std::uint32_t v[3];
    const std::uint32_t k = m_inGroup;
    if (fan)
    {
      // Triangles of a fan share vertex 0: five vertices give (0,1,2), (0,2,3) and (0,3,4).
      v[0] = 0;
      v[1] = k + 1;
      v[2] = k + 2;
    }
    else if (k % 2 == 0)
    {
      v[0] = k;
      v[1] = k + 1;
      v[2] = k + 2;
    }
    else
    {
      // Odd triangles of a strip swap their first two vertices, which keeps the same orientation
      // throughout: (0,1,2), (2,1,3), (2,3,4). Without the swap every second triangle would face
      // the other way.
      v[0] = k + 1;
      v[1] = k;
      v[2] = k + 2;
    }
    for (int c = 0; c < 3; ++c)
      vertex(v[c], out[2 * c], out[2 * c + 1]);
    m_face = GroupFace(r, m_group);
    ++m_inGroup;
    return true;
  }
}

// Returns the address of the next point entry, or null at the end. Points come as stored: a
// triangle group repeats those shared by its triangles, while a strip or fan gives each vertex
// once. Groups below three vertices are delivered too, although NextTriangle skips them.
const std::uint32_t* ZxAnySolidFaceTessDataIterator::NextPoint()
{
  if (m_record == nullptr || m_entries == nullptr)
    return nullptr;
  const ZxAnySolidFaceTessData& r = *m_record;
  const std::uint32_t* d = r.descriptor.GetData();
  const std::uint32_t n = r.descriptor.GetCount();
  for (;;)
  {
    if (r.kindWord == ZxFaceRecordKind_Triangles)
    {
      if (m_group >= n)
        return nullptr;
      const std::uint32_t points = 3 * d[m_group];
      if (m_pointEntry >= points)
      {
        // Here the cursor remains at the start of the group until its points are used up, unlike
        // in NextTriangle, which advances it by 4 for each triangle.
        m_cursor += 4 * d[m_group];
        ++m_group;
        m_pointEntry = 0;
        continue;
      }
      // Steps over the normal at the head of each triangle: point 4 of a group is in triangle 4 /
      // 3 = 1 at position 4 % 3 = 1, so it is entry 4 + 1 + 1 = 6 of the group.
      const std::uint32_t* p = m_entries + m_cursor + 4 * (m_pointEntry / 3) + 1 + m_pointEntry % 3;
      ++m_pointEntry;
      m_face = GroupFace(r, m_group);
      return p;
    }
    if (r.kindWord != ZxFaceRecordKind_Strips && r.kindWord != ZxFaceRecordKind_Fans)
      return nullptr;
    const std::uint32_t groups = n > 0 ? d[0] : 0;
    if (m_group >= groups || 1 + m_group >= n)
      return nullptr;
    const std::uint32_t count = d[1 + m_group];
    const std::uint32_t vertices = count & ~ZxFaceRecordFanSingleNormal;
    const bool singleNormal = r.kindWord == ZxFaceRecordKind_Fans && (count & ZxFaceRecordFanSingleNormal) != 0;
    if (m_pointEntry >= vertices)
    {
      m_cursor += singleNormal ? 1 + vertices : 2 * vertices;
      ++m_group;
      m_pointEntry = 0;
      continue;
    }
    const std::uint32_t* p = m_entries + m_cursor + (singleNormal ? 1 + m_pointEntry : 2 * m_pointEntry + 1);
    ++m_pointEntry;
    m_face = GroupFace(r, m_group);
    return p;
  }
}

ZxAnyIteratorTriangle::~ZxAnyIteratorTriangle() = default;

// Returns 0 while there are triangles. When it returns ZxIteratorDone, some of the corners may
// already be overwritten, so do not use them.
std::uint32_t ZxAnyIteratorTriangle::NextTrianglePoints(const float* corners[3])
{
  std::uint32_t e[6];
  if (!NextTriangle(e))
    return ZxIteratorDone;
  for (int k = 0; k < 3; ++k)
  {
    corners[k] = Point(e[2 * k]);
    if (corners[k] == nullptr)
      return ZxIteratorDone;  // an offset outside the points ends the face
  }
  return 0;
}

std::uint32_t ZxAnyIteratorTriangle::NextTriangleIndices(std::uint32_t corners[3])
{
  std::uint32_t e[6];
  if (!NextTriangle(e))
    return ZxIteratorDone;
  // Keeps the point of each pair and drops the normal. These are offsets into the coordinates and
  // are not range-checked, unlike in NextTrianglePoints.
  for (int k = 0; k < 3; ++k)
    corners[k] = e[2 * k];
  return 0;
}

std::uint32_t ZxAnyIteratorTriangleNormal::NextTriangleIndices(std::uint32_t entries[6])
{
  return NextTriangle(entries) ? 0 : ZxIteratorDone;
}

std::uint32_t ZxAnyIteratorPoint::NextPointIndex(const std::uint32_t*& offset)
{
  offset = NextPoint();
  return offset != nullptr ? 0 : ZxIteratorDone;
}
