// Stored tessellation kinds.
#include <zx/tess/ZxGraphicParameters.h>
#include <zx/tess/ZxPolyBrepData.h>
#include <zx/tess/ZxStoredTessData.h>

ZxStoredTessData::~ZxStoredTessData() = default;

namespace
{
// Returns the offset of the first float, taken before the array grows, which is the form entries
// refer to: 0, 3, 6 and so on.
std::uint32_t AddTriple(ZxTArray<float>& array, float x, float y, float z)
{
  const std::uint32_t offset = array.GetCount();
  array.Add(x);
  array.Add(y);
  array.Add(z);
  return offset;
}
} // namespace

std::uint32_t ZxStoredTessData::AddPoint(float x, float y, float z)
{
  return AddTriple(points, x, y, z);
}

ZxStoredSTessData::~ZxStoredSTessData() = default;

std::uint32_t ZxStoredSTessData::AddNormal(float x, float y, float z)
{
  return AddTriple(normals, x, y, z);
}

// This kind gives no copy, so callers must expect null. The raw and array kinds return a new
// object built by their copy constructors.
ZxStoredSTessData* ZxStoredSTessData::Duplicate() const
{
  return nullptr;
}

ZxStoredSRawTessData::ZxStoredSRawTessData(const ZxStoredSRawTessData& source) : ZxStoredSTessData(source)
{
  // CopyFrom is used because it takes over the whole record, colours included.
  record.CopyFrom(source.record);
}

ZxStoredSRawTessData::~ZxStoredSRawTessData() = default;

// There is one record for the whole body, with its faces told apart by groupFaces. The pointer
// leads into this object and must not outlive it.
const ZxAnySolidFaceTessData* ZxStoredSRawTessData::GetFaceRecords(std::uint32_t& count) const
{
  count = 1;
  return &record;
}

// The result is the highest face number plus one, not the number of groups: faceNumber 0 with
// group faces 0 and 2 gives 3. The value 0xFFFFFFFF names no face and is skipped.
std::uint32_t ZxStoredSRawTessData::GetFaceCount() const
{
  std::uint32_t count = record.faceNumber + 1;
  for (const std::uint32_t face : record.groupFaces)
    if (face != 0xFFFFFFFFu && face + 1 > count)
      count = face + 1;
  return count;
}

ZxStoredSTessData* ZxStoredSRawTessData::Duplicate() const
{
  return new ZxStoredSRawTessData(*this);
}

ZxStoredSCalcTessData::~ZxStoredSCalcTessData() = default;

ZxStoredArrayOfSolidFaceTessData::ZxStoredArrayOfSolidFaceTessData(const ZxStoredArrayOfSolidFaceTessData& source)
  : ZxStoredSCalcTessData(source), wirePoints(source.wirePoints), wireItems(source.wireItems),
    faceWires(source.faceWires)
{
  faces.SetCapacity(source.faces.GetCount());
  for (const ZxAnySolidFaceTessData& face : source.faces)
  {
    const std::uint32_t i = faces.Add(face);
    faces[int(i)].CopyFrom(face);  // the colours too
  }
}

ZxStoredArrayOfSolidFaceTessData::~ZxStoredArrayOfSolidFaceTessData() = default;

const ZxAnySolidFaceTessData* ZxStoredArrayOfSolidFaceTessData::GetFaceRecords(std::uint32_t& count) const
{
  count = faces.GetCount();
  return faces.GetData();
}

ZxStoredSTessData* ZxStoredArrayOfSolidFaceTessData::Duplicate() const
{
  return new ZxStoredArrayOfSolidFaceTessData(*this);
}

// Appends one record with a single triangle group and returns its index. Without triangleNormals
// each triangle gets 0xFFFFFFFF, the mark for no normal. The corners are stored as given, so they
// must already be float offsets into the points.
std::uint32_t ZxStoredArrayOfSolidFaceTessData::AddTriangleFace(const std::uint32_t* corners, std::uint32_t count,
                                                                 const std::uint32_t* triangleNormals)
{
  ZxAnySolidFaceTessData record;
  record.leadingWords.Add(0xFFFF);
  record.kindWord = ZxFaceRecordKind_Triangles;
  // Must be read before entries are added. If the first face has 2 triangles, it fills entries 0
  // to 7 and the next face starts at 8.
  record.firstEntry = entries.GetCount();
  record.descriptor.Add(count);
  record.faceNumber = faces.GetCount();
  entries.SetCapacity(entries.GetCount() + 4 * count);
  for (std::uint32_t t = 0; t < count; ++t)
  {
    entries.Add(triangleNormals != nullptr ? triangleNormals[t] : 0xFFFFFFFFu);
    for (int k = 0; k < 3; ++k)
      entries.Add(corners[3 * t + k]);
  }
  return faces.Add(record);
}

namespace
{
// Number of entries a record uses from its first entry on.
std::uint32_t EntriesOf(const ZxAnySolidFaceTessData& r)
{
  const std::uint32_t* d = r.descriptor.GetData();
  const std::uint32_t n = r.descriptor.GetCount();
  std::uint64_t total = 0;
  // Must agree with the way records are walked elsewhere, because RemoveFace cuts out exactly this
  // many entries.
  if (r.kindWord == ZxFaceRecordKind_Triangles)
  {
    for (std::uint32_t i = 0; i < n; ++i)
      total += 4ull * d[i];
  }
  else if (n > 0)
  {
    // The first word is the group count, so the groups start at 1. A fan record with words 2, 4
    // and 5 with the single normal flag uses 8 + 6 = 14 entries.
    for (std::uint32_t i = 1; i < n && i <= d[0]; ++i)
    {
      const std::uint32_t vertices = d[i] & ~ZxFaceRecordFanSingleNormal;
      const bool single = r.kindWord == ZxFaceRecordKind_Fans && (d[i] & ZxFaceRecordFanSingleNormal) != 0;
      total += single ? 1ull + vertices : 2ull * vertices;
    }
  }
  return std::uint32_t(total);
}
} // namespace

// Takes out the face at position i and closes the gaps in entries, records and wires; the points
// and normals stay, so offsets into them still hold. An index out of range returns -1 and changes
// nothing.
int ZxStoredArrayOfSolidFaceTessData::RemoveFace(int i)
{
  if (i < 0 || std::uint32_t(i) >= faces.GetCount())
    return -1;
  // Both values are taken while the record still exists, as the faces array is replaced further
  // down.
  const std::uint32_t first = faces[i].firstEntry;
  const std::uint32_t removed = EntriesOf(faces[i]);
  // The entries of the face go; later records start that much earlier.
  ZxTArray<std::uint32_t> kept;
  kept.SetCapacity(entries.GetCount() - removed);
  for (std::uint32_t e = 0; e < entries.GetCount(); ++e)
  {
    if (e < first || e >= first + removed)
      kept.Add(entries.GetData()[e]);
  }
  entries = kept;
  ZxSArray<ZxAnySolidFaceTessData> rest;
  rest.SetCapacity(faces.GetCount() - 1);
  for (std::uint32_t f = 0; f < faces.GetCount(); ++f)
  {
    if (f == std::uint32_t(i))
      continue;
    ZxAnySolidFaceTessData record(faces[int(f)]);
    // Faces of 2, 1 and 3 triangles start at 0, 8 and 12. Removing the middle one drops 4 entries,
    // so the last then starts at 8, while the first keeps its start.
    if (record.firstEntry > first)
      record.firstEntry -= removed;
    // Later faces move up by one position, and their face numbers follow.
    if (f > std::uint32_t(i) && record.faceNumber > 0)
      --record.faceNumber;
    const std::uint32_t at = rest.Add(record);
    rest[int(at)].CopyFrom(record);
  }
  faces = std::move(rest);
  // The face's wires go with it (their items stay unused in the item array).
  if (2 * std::uint32_t(i) < faceWires.GetCount())
  {
    ZxTArray<std::uint32_t> wires;
    for (std::uint32_t k = 0; k < faceWires.GetCount(); ++k)
      if (k / 2 != std::uint32_t(i))
        wires.Add(faceWires[int(k)]);
    faceWires = wires;
  }
  return 0;
}

ZxCalcArrayOfSolidFaceTessData::ZxCalcArrayOfSolidFaceTessData() = default;

ZxCalcArrayOfSolidFaceTessData::ZxCalcArrayOfSolidFaceTessData(const ZxCalcArrayOfSolidFaceTessData& source)
  : ZxStoredArrayOfSolidFaceTessData(source), parameters(source.parameters)
{
}

ZxCalcArrayOfSolidFaceTessData::~ZxCalcArrayOfSolidFaceTessData() = default;

ZxStoredSTessData* ZxCalcArrayOfSolidFaceTessData::Duplicate() const
{
  return new ZxCalcArrayOfSolidFaceTessData(*this);
}

// Rebuilds this object as one triangle record with a group for each face range. Everything is
// gathered in local variables and assigned at the end, so a return of -1 leaves the old contents
// in place.
int ZxStoredSRawTessData::SetFromPolyBrep(std::uint16_t style, const ZxPolyBrepData* data, int)
{
  if (data == nullptr || data->pool.IsNull())
    return -1;
  const ZxPoolOfPoints& pool = *data->pool;
  ZxTArray<std::uint32_t> newEntries;
  ZxAnySolidFaceTessData newRecord;
  newRecord.leadingWords.Add(style);
  newRecord.kindWord = ZxFaceRecordKind_Triangles;
  for (std::uint32_t f = 0; f < data->ranges.GetCount(); ++f)
  {
    ZxSArray<ZxTriangle> withNormals;
    ZxSArray<ZxTriangleNoNormal> withoutNormals;
    if (data->GetFaceTriangles(int(f), withNormals, withoutNormals) != 0)
      return -1;
    std::uint32_t count = 0;
    auto add = [&](const std::uint32_t corners[3]) {
      // All triangles are written without a normal, even those that had one, which is why the
      // normals array is emptied below.
      newEntries.Add(0xFFFFFFFFu);
      for (int k = 0; k < 3; ++k)
      {
        // A failure here leaves a partly written triangle, but only in the local array, which is
        // dropped on return.
        if (pool.GetPoint(corners[k]) == nullptr)
          return false;
        newEntries.Add(corners[k]);
      }
      ++count;
      return true;
    };
    for (const ZxTriangle& t : withNormals)
    {
      const std::uint32_t corners[3] = {t.corners[0].point, t.corners[1].point, t.corners[2].point};
      if (!add(corners))
        return -1;
    }
    for (const ZxTriangleNoNormal& t : withoutNormals)
    {
      if (!add(t.corners))
        return -1;
    }
    // A face without triangles still adds a count of 0, which keeps descriptor and groupFaces in
    // step. Faces of 2, 0 and 3 triangles give the counts 2, 0, 3, the faces 0, 1, 2 and 20
    // entries.
    newRecord.descriptor.Add(count);
    newRecord.groupFaces.Add(f);
  }
  // The coordinates are taken over whole and in order, so the corner offsets copied above stay
  // valid unchanged.
  points = pool.GetCoordinates();
  normals.RemoveAll();
  entries = newEntries;
  record = newRecord;
  return 0;
}
