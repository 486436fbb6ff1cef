// In-place editing of a solid's stored tessellation after the boolean: the part inside the other
// solid cut out, the other solid's inside part added with its orientation reversed.
#include <cstdint>
#include <vector>

#include <zx/containers/ZxMapPtrToPtr.h>
#include <zx/tess/ZxStoredTessData.h>

#include "collision/ZxPlacement.h"
#include "solidintersect/ZxAvelSolidIntersect.h"
#include "solidintersect/ZxSolidIntersectSupport.h"

namespace
{
// The source as the only stored kind whose faces can be removed one by one; null for any other.
ZxStoredArrayOfSolidFaceTessData* EditableSource(const ZxAnyTessData* source)
{
  if (source == nullptr || !source->IsKindOf(ZxTypeId_CalculatedTessData))
    return nullptr;
  return dynamic_cast<ZxStoredArrayOfSolidFaceTessData*>(const_cast<ZxAnyTessData*>(source));
}

// The inverse of a placement: placed is false for none or the identity. False for a singular one.
bool PlacementInverse(const ZxMatrix* matrix, ZxMatrix& inverse, bool& placed)
{
  placed = matrix != nullptr && !IsIdentityMatrix(*matrix);
  return !placed || inverse.SetInverse(*matrix) == 0;
}

ZxgVector3d CoordinatePoint(const ZxTArray<float>& coordinates, std::uint32_t offset)
{
  if (std::uint64_t(offset) + 2 >= coordinates.GetCount())
    throw ZxStrongAssertFailed();
  const float* f = coordinates.GetData() + offset;
  return ZxgVector3d(double(f[0]), double(f[1]), double(f[2]));
}

std::uint32_t AppendTriple(ZxTArray<float>& array, const ZxgVector3d& v)
{
  const std::uint32_t at = array.GetCount();
  array.Add(float(v.x));
  array.Add(float(v.y));
  array.Add(float(v.z));
  return at;
}

// A face record of triangles starting at the current end of the entry array.
void SetTriangleFace(ZxAnySolidFaceTessData& record, const ZxStoredArrayOfSolidFaceTessData& target,
                     std::uint32_t triangles)
{
  record.kindWord = ZxFaceRecordKind_Triangles;
  record.firstEntry = target.entries.GetCount();
  record.descriptor.RemoveAll();
  record.descriptor.Add(triangles);
  record.groupFaces.RemoveAll();
  record.faceNumber = target.faces.GetCount();
}

void AddFaceRecord(ZxStoredArrayOfSolidFaceTessData& target, const ZxAnySolidFaceTessData& record)
{
  const std::uint32_t at = target.faces.Add(record);
  target.faces[int(at)].CopyFrom(record);
}
} // namespace

unsigned AppendTriangleWithNormal(const ZxTriangle& triangle, ZxTArray<unsigned>& indexList,
                                  const ZxTArray<float>& coordinates, ZxTArray<float>& normals)
{
  const ZxgVector3d a = CoordinatePoint(coordinates, triangle.corners[0].point);
  const ZxgVector3d b = CoordinatePoint(coordinates, triangle.corners[1].point);
  const ZxgVector3d c = CoordinatePoint(coordinates, triangle.corners[2].point);
  ZxgVector3d n = (b - a).Cross(c - a);
  n.Normalize();
  const std::uint32_t k = AppendTriple(normals, n);
  indexList.Add(k);
  for (int v = 0; v < 3; ++v)
    indexList.Add(triangle.corners[v].point);
  return indexList.GetCount() - 1;
}

int ZxAvelSolidIntersect::RemoveIntersection() const
{
  ZxStoredArrayOfSolidFaceTessData* target = EditableSource(m_tessellation);
  // A second call would remove the re-written faces by their former numbers.
  if (target == nullptr || m_removedInPlace || m_faceRecords.GetCount() > target->faces.GetCount())
    return -1;
  ZxMatrix inverse;
  bool placed = false;
  if (!PlacementInverse(m_matrix, inverse, placed))
    return -1;
  if (m_points.IsNull())
    throw ZxStrongAssertFailed();
  const ZxTArray<float>& pool = m_points->GetCoordinates();
  const std::uint32_t initial = 3 * m_initialPointCount;
  if (pool.GetCount() < initial || target->points.GetCount() < initial)
    throw ZxStrongAssertFailed();

  ZxAvelSolidIntersect& self = const_cast<ZxAvelSolidIntersect&>(*this);
  const std::uint32_t slots = m_faceRecords.GetCount();
  // The kept triangles of every face that met the other solid, and a copy of its record, whose
  // style, tag and words its replacement keeps.
  std::vector<ZxAnySolidFaceTessData> removed(slots);
  for (std::uint32_t i = 0; i < slots; ++i)
  {
    ZxAvelFaceRecord* record = m_faceRecords[int(i)];
    if (record == nullptr || !record->IsActive())
      continue;
    record->RemoveTrianglesByClass(self.m_pointClasses, true, false, true);
    removed[i].CopyFrom(target->faces[int(i)]);
  }
  for (std::uint32_t i = slots; i-- > 0;)
  {
    const ZxAvelFaceRecord* record = m_faceRecords[int(i)];
    if (record != nullptr && record->IsActive() && target->RemoveFace(int(i)) != 0)
      throw ZxStrongAssertFailed();
  }

  // The points the boolean added, after the tessellation's present points, in its own frame.
  const std::uint32_t base = target->points.GetCount();
  const std::uint32_t added = pool.GetCount() - initial;
  target->points.SetSize(base + added);
  {
    float* out = target->points.GetData() + base;
    const float* in = pool.GetData() + initial;
    for (std::uint32_t f = 0; f < added; ++f)
      out[f] = in[f];
    if (placed)
    {
      for (std::uint32_t f = 0; f + 2 < added; f += 3)
      {
        double p[3] = {double(out[f]), double(out[f + 1]), double(out[f + 2])};
        TransformPoint(inverse, p, p, true);
        for (int k = 0; k < 3; ++k)
          out[f + k] = float(p[k]);
      }
    }
  }
  const auto moved = [&](std::uint32_t ref) {
    if (ref < initial)
      return ref;
    if (std::uint64_t(ref) + 2 >= pool.GetCount())
      throw ZxStrongAssertFailed();
    return base + (ref - initial);
  };
  const auto append = [&](const ZxTriangle& t) {
    const ZxTriangle placedTriangle =
      zx::detail::MakeTriangle(moved(t.corners[0].point), moved(t.corners[1].point), moved(t.corners[2].point));
    AppendTriangleWithNormal(placedTriangle, target->entries, target->points, target->normals);
  };

  for (std::uint32_t i = 0; i < slots; ++i)
  {
    const ZxAvelFaceRecord* record = m_faceRecords[int(i)];
    if (record == nullptr || !record->IsActive())
      continue;
    const std::uint32_t r = record->resultTriangles.GetCount();
    const std::uint32_t s = record->outsideList.GetCount();
    if (r + s == 0)
      continue;
    ZxAnySolidFaceTessData& face = removed[i];
    // The colours followed the former points of the face.
    face.colours.RemoveAll();
    SetTriangleFace(face, *target, r + s);
    for (const ZxTriangle& t : record->resultTriangles)
      append(t);
    for (const unsigned index : record->outsideList)
    {
      if (index >= record->triangles.GetCount())
        throw ZxStrongAssertFailed();
      append(record->triangles[int(index)]);
    }
    AddFaceRecord(*target, face);
  }
  m_removedInPlace = true;
  return 0;
}

int ZxAvelSolidIntersect::AddIntersection(ZxAvelSolidIntersect* other) const
{
  ZxStoredArrayOfSolidFaceTessData* target = EditableSource(m_tessellation);
  if (target == nullptr || other == nullptr)
    return -1;
  ZxMatrix inverse;
  bool placed = false;
  if (!PlacementInverse(m_matrix, inverse, placed))
    return -1;
  if (other->m_points.IsNull())
    throw ZxStrongAssertFailed();
  const ZxPoolOfPoints& pool = *other->m_points;
  for (ZxAvelFaceRecord* record : other->m_faceRecords)
  {
    if (record != nullptr && record->IsActive())
      record->RemoveTrianglesByClass(other->m_pointClasses, false, true, true);
  }
  // other's triangles face out of other in space unless its placement mirrors; brought into this
  // tessellation's frame they turn once more when this placement mirrors. Reversed, they face into
  // other, which is outward of this solid minus other.
  const bool reverse = zx::detail::IsMirror(m_matrix) == zx::detail::IsMirror(other->m_matrix);

  ZxMapPtrToPtr map(10);
  const auto offsetOf = [&](std::uint32_t ref, ZxgVector3d& point) {
    void* key = reinterpret_cast<void*>(std::uintptr_t(ref) + 1u);
    void* value = nullptr;
    if (map.Lookup(key, value))
    {
      const std::uint32_t offset = std::uint32_t(reinterpret_cast<std::uintptr_t>(value));
      point = CoordinatePoint(target->points, offset);
      return offset;
    }
    ZxgVector3d p = zx::detail::PoolPoint(pool, ref);
    if (placed)
    {
      double q[3] = {p.x, p.y, p.z};
      TransformPoint(inverse, q, q, true);
      p = ZxgVector3d(q[0], q[1], q[2]);
    }
    const std::uint32_t offset = AppendTriple(target->points, p);
    map[key] = reinterpret_cast<void*>(std::uintptr_t(offset));
    point = CoordinatePoint(target->points, offset);
    return offset;
  };

  for (const ZxAvelFaceRecord* record : other->m_faceRecords)
  {
    if (record == nullptr || !record->IsActive())
      continue;
    const std::uint32_t r = record->resultTriangles.GetCount();
    if (r == 0)
      continue;
    ZxAnySolidFaceTessData face;
    face.leadingWords.Add(0xFFFF); // no style
    SetTriangleFace(face, *target, r);
    target->entries.SetCapacity(target->entries.GetCount() + 4 * r);
    for (const ZxTriangle& t : record->resultTriangles)
    {
      std::uint32_t offsets[3];
      ZxgVector3d v[3];
      for (int c = 2; c >= 0; --c)
        offsets[c] = offsetOf(t.corners[c].point, v[c]);
      ZxgVector3d n = reverse ? (v[0] - v[1]).Cross(v[2] - v[1]) : (v[1] - v[0]).Cross(v[2] - v[0]);
      n.Normalize();
      target->entries.Add(AppendTriple(target->normals, n));
      if (reverse)
      {
        target->entries.Add(offsets[2]);
        target->entries.Add(offsets[1]);
        target->entries.Add(offsets[0]);
      }
      else
      {
        for (int c = 0; c < 3; ++c)
          target->entries.Add(offsets[c]);
      }
    }
    AddFaceRecord(*target, face);
  }
  map.RemoveAll();
  return 0;
}
