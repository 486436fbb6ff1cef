// The tessellation base: coordinates, face records, face boxes.
#include <zx/tess/ZxAnySolidFaceTessData.h>
#include <zx/tess/ZxAnyTessData.h>
#include <zx/tess/ZxTessIterators.h>

// Supplies the common queries of tessellations on top of a few getters that answer null or zero
// here. A derived tessellation replaces the getters for coordinates, face records and entries, and
// the box, face and triangle queries then work from its data. Face queries go through
// GetFaceRecords, and ComputeFaceBox lets a triangle iterator combine a record with the entries
// and coordinates. Box methods start from an empty box and return -1 if no point was added.
ZxAnyTessData::~ZxAnyTessData() = default;

const float* ZxAnyTessData::GetCoordinates() const
{
  return nullptr;
}

std::uint32_t ZxAnyTessData::GetCoordinateCount() const
{
  return 0;
}

const float* ZxAnyTessData::GetNormalArray() const
{
  return nullptr;
}

std::uint32_t ZxAnyTessData::GetNormalCount() const
{
  return 0;
}

const void* ZxAnyTessData::QueryTessDataA() const
{
  return GetCoordinates();
}

const void* ZxAnyTessData::QueryTessDataB() const
{
  return nullptr;
}

std::uint32_t ZxAnyTessData::GetEntryCount() const
{
  return 0;
}

const ZxAnySolidFaceTessData* ZxAnyTessData::GetFaceRecords(std::uint32_t& count) const
{
  count = 0;
  return nullptr;
}

// Covers the whole coordinate array, including points that no triangle uses. A trailing incomplete
// point is dropped: 7 coordinates give 7 / 3 = 2 points. With the base getters the count is 0, so
// the null array is not read.
int ZxAnyTessData::ComputeBox(ZxgBoundingBox& box, const ZxMatrix* matrix) const
{
  box.SetEmpty();
  const float* coordinates = GetCoordinates();
  const std::uint32_t count = GetCoordinateCount() / 3;
  for (std::uint32_t i = 0; i < count; ++i)
  {
    double p[3] = {coordinates[3 * i], coordinates[3 * i + 1], coordinates[3 * i + 2]};
    TransformPoint(matrix, p, p, true);
    box.AddPoint(p, true);
  }
  return box.IsValid() ? 0 : -1;
}

const ZxAnySolidFaceTessData* ZxAnyTessData::GetSolidFaceTessData(int face) const
{
  std::uint32_t count = 0;
  const ZxAnySolidFaceTessData* records = GetFaceRecords(count);
  if (records == nullptr || face < 0 || std::uint32_t(face) >= count)
    return nullptr;
  return records + face;
}

std::uint32_t ZxAnyTessData::GetSolidFaceCount() const
{
  std::uint32_t count = 0;
  return GetFaceRecords(count) != nullptr ? count : 0;
}

// A negative face selects the whole tessellation. With 6 records, face -1 gives the first record
// and count 6, face 2 gives the third and count 1, and face 6 gives null and count 0. The result
// points into the tessellation's own records.
const ZxAnySolidFaceTessData* ZxAnyTessData::GetSolidFaceTessData(const ZxAnyTessDataPointer* pointer,
                                                                  std::uint32_t& count)
{
  count = 0;
  if (pointer == nullptr || pointer->data.IsNull())
    return nullptr;
  std::uint32_t all = 0;
  const ZxAnySolidFaceTessData* records = pointer->data->GetFaceRecords(all);
  if (records == nullptr)
    return nullptr;
  if (pointer->face < 0)
  {
    count = all;
    return records;
  }
  if (std::uint32_t(pointer->face) >= all)
    return nullptr;
  count = 1;
  return records + pointer->face;
}

// Walks the triangles of the record, so unlike ComputeBox it takes in just the points that the
// face uses.
int ZxAnyTessData::ComputeFaceBox(const ZxAnySolidFaceTessData& record, ZxgBoundingBox& box,
                                  const ZxMatrix* matrix) const
{
  box.SetEmpty();
  ZxAnyIteratorTriangle iterator(&record, this);
  const float* corners[3];
  while (iterator.NextTrianglePoints(corners) == 0)
  {
    for (const float* p : corners)
    {
      double q[3] = {p[0], p[1], p[2]};
      TransformPoint(matrix, q, q, true);
      box.AddPoint(q, true);
    }
  }
  return box.IsValid() ? 0 : -1;
}

// Box i belongs to record i. The result of ComputeFaceBox is ignored on purpose of that pairing: a
// face without triangles still gets its entry. The output is assigned at the end, so a failed
// lookup leaves boxes and total unchanged.
int ZxAnyTessData::ComputeFaceBoxes(const ZxAnyTessDataPointer* pointer, ZxgBoundingBox* total,
                                    ZxSArray<ZxgBoundingBox>& boxes, const ZxMatrix* matrix)
{
  std::uint32_t count = 0;
  const ZxAnySolidFaceTessData* records = GetSolidFaceTessData(pointer, count);
  if (records == nullptr)
    return -1;
  ZxSArray<ZxgBoundingBox> result;
  result.SetCapacity(count);
  ZxgBoundingBox all;
  for (std::uint32_t i = 0; i < count; ++i)
  {
    ZxgBoundingBox box;
    pointer->data->ComputeFaceBox(records[i], box, matrix);
    all.AddBox(box);
    result.Add(box);
  }
  boxes = std::move(result);
  if (total != nullptr)
    *total = all;
  return 0;
}

std::uint32_t ZxAnyTessData::GetTriangleCount() const
{
  std::uint32_t count = 0;
  const ZxAnySolidFaceTessData* records = GetFaceRecords(count);
  std::uint32_t triangles = 0;
  for (std::uint32_t i = 0; records != nullptr && i < count; ++i)
    triangles += records[i].GetNumberOfTriangles();
  return triangles;
}

int ZxAnyTessData::RemoveFace(int)
{
  return -1;
}

int ZxAnyTessData::Update()
{
  return 0;
}
