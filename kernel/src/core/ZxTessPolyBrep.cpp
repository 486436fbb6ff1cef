// Services of the polybrep tessellation.
#include <zx/tess/ZxPolyBrepData.h>

namespace
{
void AddPoint(const float* p, const ZxMatrix* matrix, ZxgBoundingBox& box)
{
  double q[3] = {p[0], p[1], p[2]};
  TransformPoint(matrix, q, q, true);
  box.AddPoint(q, true);
}

// Adds the corners of triangle t of data to box under matrix; false when t or a corner is out
// of range.
bool AddTriangle(const ZxPolyBrepData& data, std::uint32_t t, const ZxMatrix* matrix, ZxgBoundingBox& box)
{
  std::uint32_t corners[3];
  // Checked before the pool is used; the callers make sure that the pool itself is not null.
  if (data.GetTriangleCorners(t, corners) != 0)
    return false;
  for (std::uint32_t c : corners)
  {
    const float* p = data.pool->GetPoint(c);
    if (p == nullptr)
      return false;
    AddPoint(p, matrix, box);
  }
  return true;
}
} // namespace

ZxPolyBrepData::~ZxPolyBrepData() = default;

// The member-wise copy would share the pool with the original, so moving the points of one would
// move the other. The pool is therefore cloned first, and if that fails nothing is created and out
// is unchanged.
int ZxPolyBrepData::MakeCopy(ZxPolyBrepData*& out) const
{
  ZxPtr<ZxPoolOfPoints> ownPool;
  if (!pool.IsNull())
  {
    ownPool = pool->Clone();
    if (ownPool.IsNull())
      return -1;
  }
  ZxPolyBrepData* copy = new ZxPolyBrepData(*this);
  if (copy == nullptr)
    return -1;
  copy->pool = ownPool;
  out = copy;
  return 0;
}

// The cached records and solid answer were derived with the old pool. A new pool of equal size
// would escape the count comparison, so they are dropped explicitly.
void ZxPolyBrepData::SetPoolOfPoints(ZxPoolOfPoints* newPool)
{
  pool = newPool;
  Invalidate();
}

const float* ZxPolyBrepData::GetCoordinates() const
{
  return pool.IsNull() ? nullptr : pool->GetCoordinates().GetData();
}

std::uint32_t ZxPolyBrepData::GetCoordinateCount() const
{
  return pool.IsNull() ? 0 : pool->GetCoordinates().GetCount();
}

// Only a normalized pool carries normals; with another pool, or none, this gives null and
// GetNormalCount gives 0.
const float* ZxPolyBrepData::GetNormalArray() const
{
  const auto* normalized = dynamic_cast<const ZxNormalizedPoolOfPoints*>(pool.Get());
  return normalized != nullptr ? normalized->GetNormals().GetData() : nullptr;
}

std::uint32_t ZxPolyBrepData::GetNormalCount() const
{
  const auto* normalized = dynamic_cast<const ZxNormalizedPoolOfPoints*>(pool.Get());
  return normalized != nullptr ? normalized->GetNormals().GetCount() : 0;
}

// Bit i is set if list i of the array is not empty, so the order of the array defines the mask.
// Triangles with and without normals together give bits 1 and 5, that is 2 + 32 = 34.
std::uint32_t ZxPolyBrepData::GetContentMask() const
{
  const std::uint32_t counts[8] = {polyFaces.GetCount(),         triangles.GetCount(),
                                   fans.GetCount(),              stripes.GetCount(),
                                   polyFacesNoNormal.GetCount(), trianglesNoNormal.GetCount(),
                                   fansNoNormal.GetCount(),      stripesNoNormal.GetCount()};
  std::uint32_t mask = 0;
  for (int i = 0; i < 8; ++i)
  {
    if (counts[i] != 0)
      mask |= 1u << i;
  }
  return mask;
}

// Both ends are inclusive: 0 and 11 cover twelve triangles. The range is not checked here; readers
// treat one that is reversed or runs past the last triangle as invalid or empty.
std::uint32_t ZxPolyBrepData::AddFace(std::uint32_t first, std::uint32_t last, std::uint16_t style)
{
  ZxTriangleRange range;
  range.first = first;
  range.last = last;
  range.style = style;
  return ranges.Add(range);
}

// Both triangle lists share one numbering, those with normals first. With 10 of them, number 12 is
// trianglesNoNormal[2]. Adding a triangle with normals therefore shifts the numbers of the others,
// and existing ranges no longer fit.
int ZxPolyBrepData::GetTriangleCorners(std::uint32_t t, std::uint32_t corners[3]) const
{
  const std::uint32_t withNormals = triangles.GetCount();
  if (t < withNormals)
  {
    for (int k = 0; k < 3; ++k)
      corners[k] = triangles.GetData()[t].corners[k].point;
    return 0;
  }
  if (t - withNormals < trianglesNoNormal.GetCount())
  {
    for (int k = 0; k < 3; ++k)
      corners[k] = trianglesNoNormal.GetData()[t - withNormals].corners[k];
    return 0;
  }
  return -1;
}

int ZxPolyBrepData::GetFaceTriangles(int face, ZxSArray<ZxTriangle>& withNormals,
                                     ZxSArray<ZxTriangleNoNormal>& withoutNormals) const
{
  if (face < 0 || std::uint32_t(face) >= ranges.GetCount())
    return -1;
  const ZxTriangleRange& range = ranges[face];
  // Both ends at the highest value mark a face without triangles. It has to be tested before the
  // range check below, which would reject it as out of range.
  if (range.first == 0xFFFFFFFFu && range.last == 0xFFFFFFFFu)
  {
    withNormals.RemoveAll();  // a face without triangles
    withoutNormals.RemoveAll();
    return 0;
  }
  if (range.first > range.last || range.last >= GetNumberOfTriangles())
    return -1;
  const std::uint32_t split = triangles.GetCount();
  ZxSArray<ZxTriangle> a;
  ZxSArray<ZxTriangleNoNormal> b;
  // A range may cross from one list into the other, so each triangle is assigned on its own. As
  // last is below the total, t cannot wrap.
  for (std::uint32_t t = range.first; t <= range.last; ++t)
  {
    if (t < split)
      a.Add(triangles.GetData()[t]);
    else
      b.Add(trianglesNoNormal.GetData()[t - split]);
  }
  withNormals = std::move(a);
  withoutNormals = std::move(b);
  return 0;
}

// Keeps one box per face: a range that is empty or invalid leaves its box untouched but still
// takes its place. A corner outside the pool fails the call, and boxes then keeps its former
// content.
int ZxPolyBrepData::ComputeFaceBoxes(ZxSArray<ZxgBoundingBox>& boxes, const ZxMatrix* matrix) const
{
  if (pool.IsNull())
    return -1;
  ZxSArray<ZxgBoundingBox> result;
  result.SetCapacity(ranges.GetCount());
  const std::uint32_t total = GetNumberOfTriangles();
  for (const ZxTriangleRange& range : ranges)
  {
    ZxgBoundingBox box;
    if (range.first <= range.last && range.last < total)
    {
      for (std::uint32_t t = range.first; t <= range.last; ++t)
      {
        if (!AddTriangle(*this, t, matrix, box))
          return -1;
      }
    }
    result.Add(box);
  }
  boxes = std::move(result);
  return 0;
}

int ZxPolyBrepData::ComputeTrianglesBoxes(const ZxTArray<std::uint32_t>& list, ZxSArray<ZxgBoundingBox>& boxes,
                                          const ZxMatrix* matrix) const
{
  if (pool.IsNull())
    return -1;
  // An empty list stands for all triangles, in their own order. Otherwise box i belongs to the
  // triangle numbered list[i], and duplicates get a box each.
  const std::uint32_t count = list.GetCount() != 0 ? list.GetCount() : GetNumberOfTriangles();
  ZxSArray<ZxgBoundingBox> result;
  result.SetCapacity(count);
  for (std::uint32_t i = 0; i < count; ++i)
  {
    const std::uint32_t t = list.GetCount() != 0 ? list.GetData()[i] : i;
    ZxgBoundingBox box;
    if (!AddTriangle(*this, t, matrix, box))
      return -1;
    result.Add(box);
  }
  boxes = std::move(result);
  return 0;
}

// More lenient than the per-face and per-triangle boxes: a corner missing from the pool is left
// out instead of failing the call. It also works before faces exist, as it ignores the ranges.
int ZxPolyBrepData::ComputeBox(ZxgBoundingBox& box, const ZxMatrix* matrix) const
{
  box.SetEmpty();
  if (pool.IsNull())
    return -1;
  const std::uint32_t total = GetNumberOfTriangles();
  for (std::uint32_t t = 0; t < total; ++t)
  {
    std::uint32_t corners[3];
    GetTriangleCorners(t, corners);
    for (std::uint32_t c : corners)
    {
      const float* p = pool->GetPoint(c);
      if (p != nullptr)
        AddPoint(p, matrix, box);
    }
  }
  return box.IsValid() ? 0 : -1;
}

// To be called once pool and triangles are filled. The records are rebuilt last, because they
// depend on the ranges, which may be added just here.
int ZxPolyBrepData::Finalize()
{
  if (pool.IsNull())
    return -1;
  // Triangles without a range would belong to no face and be missing from the records, so one face
  // takes them all. The count is tested first because 0 - 1 would wrap.
  if (ranges.GetCount() == 0 && GetNumberOfTriangles() != 0)
    AddFace(0, GetNumberOfTriangles() - 1);
  for (ZxTriangleNoNormal& t : trianglesNoNormal)
    ZxTriangleNoNormal::ComputeNormal(t, *pool);
  Invalidate();
  UpdateFaceRecords();
  return 0;
}

// Needed after edits that leave the counts as they were, such as moved points or changed corners,
// since the caches compare counts only.
void ZxPolyBrepData::Invalidate()
{
  m_recordsValid = false;
  m_solidAnswer = -1;
}

// Returns 1 or 0 for a kept answer and -1 when there is none or the triangle, face or coordinate
// counts have changed since KeepSolidAnswer.
int ZxPolyBrepData::GetKeptSolidAnswer() const
{
  const std::uint32_t from[4] = {triangles.GetCount(), trianglesNoNormal.GetCount(), ranges.GetCount(),
                                 GetCoordinateCount()};
  for (int i = 0; i < 4; ++i)
  {
    if (from[i] != m_solidFrom[i])
      return -1;
  }
  return m_solidAnswer;
}

void ZxPolyBrepData::KeepSolidAnswer(bool solid) const
{
  m_solidFrom[0] = triangles.GetCount();
  m_solidFrom[1] = trianglesNoNormal.GetCount();
  m_solidFrom[2] = ranges.GetCount();
  m_solidFrom[3] = GetCoordinateCount();
  m_solidAnswer = solid ? 1 : 0;
}

// Builds one record per face and one entry array for all, unless both are still current. A
// triangle takes four entries, so faces of 2 and 3 triangles start at entries 0 and 8 of 20. Being
// called from const getters, it replaces the cached arrays behind them: pointers obtained earlier
// do not survive a rebuild.
void ZxPolyBrepData::UpdateFaceRecords() const
{
  const std::uint32_t from[4] = {triangles.GetCount(), trianglesNoNormal.GetCount(), ranges.GetCount(),
                                 GetCoordinateCount()};
  if (m_recordsValid && from[0] == m_builtFrom[0] && from[1] == m_builtFrom[1] && from[2] == m_builtFrom[2] &&
      from[3] == m_builtFrom[3])
    return;
  ZxSArray<ZxAnySolidFaceTessData> records;
  ZxTArray<std::uint32_t> entries;
  records.SetCapacity(ranges.GetCount());
  const std::uint32_t total = GetNumberOfTriangles();
  for (std::uint32_t f = 0; f < ranges.GetCount(); ++f)
  {
    const ZxTriangleRange& range = ranges.GetData()[f];
    ZxAnySolidFaceTessData record;
    record.leadingWords.Add(range.style);
    record.kindWord = ZxFaceRecordKind_Triangles;
    record.firstEntry = entries.GetCount();
    record.faceNumber = f;
    std::uint32_t count = 0;
    if (range.first <= range.last && range.last < total)
    {
      for (std::uint32_t t = range.first; t <= range.last; ++t)
      {
        std::uint32_t corners[3];
        GetTriangleCorners(t, corners);
        // The layout has room for one normal per triangle, so the first corner's stands for all
        // three. The highest value marks a triangle without a normal.
        entries.Add(t < triangles.GetCount() ? triangles.GetData()[t].corners[0].normal : 0xFFFFFFFFu);
        for (std::uint32_t c : corners)
          entries.Add(c);
        ++count;
      }
    }
    // Each face is a single group, so its descriptor is just the triangle count. A face with an
    // unusable range gets 0, which keeps record f matched to range f.
    record.descriptor.Add(count);
    records.Add(record);
  }
  m_faceRecords = std::move(records);
  m_entries = std::move(entries);
  for (int i = 0; i < 4; ++i)
    m_builtFrom[i] = from[i];
  m_recordsValid = true;
}

const ZxAnySolidFaceTessData* ZxPolyBrepData::GetFaceRecords(std::uint32_t& count) const
{
  UpdateFaceRecords();
  count = m_faceRecords.GetCount();
  return count != 0 ? m_faceRecords.GetData() : nullptr;
}

// Updates first, as the entries must belong to the same build as the records whose firstEntry
// points into them.
const void* ZxPolyBrepData::QueryTessDataB() const
{
  UpdateFaceRecords();
  return m_entries.GetData();
}

std::uint32_t ZxPolyBrepData::GetEntryCount() const
{
  UpdateFaceRecords();
  return m_entries.GetCount();
}

void ZxPolyBrepData::TransformByPlacement(const ZxgAxis2Placement& placement, double scale)
{
  if (pool.IsNull())
    return;
  ZxMatrix m;
  const ZxgVector3d* axes[3] = {&placement.xAxis, &placement.yAxis, &placement.zAxis};
  for (int i = 0; i < 3; ++i)
  {
    // Axis i fills row i, multiplied by scale: an x axis of (0, 1, 0) with scale 2 makes the first
    // row 0, 2, 0. The location is entered below without the scale.
    for (int j = 0; j < 3; ++j)
      m.m[4 * i + j] = (*axes[i])[j] * scale;
  }
  m.m[12] = placement.location.x;
  m.m[13] = placement.location.y;
  m.m[14] = placement.location.z;
  pool->Transform(m);
  // Triangles outside the normal-carrying list keep their normal in themselves, so it has to be
  // computed again from the moved points, after the pool was transformed.
  for (ZxTriangleNoNormal& t : trianglesNoNormal)
    ZxTriangleNoNormal::ComputeNormal(t, *pool);
  Invalidate();
}
