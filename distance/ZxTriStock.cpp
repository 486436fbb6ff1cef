/*
 * Gathers the triangles of several tessellations into one pool of points and normals, with a range
 * of triangles per face and a widened box per triangle. The constructors record pointers and
 * matrices side by side and take the face boxes; a build then clears the earlier result, copies
 * points and normals through a SourceCopier, merges coincident ones and rewrites the corner
 * offsets. The fills share the triangle list and a running face number, so a face that yields no
 * triangle still takes an empty range. The second build serves a single tessellation array and
 * merges before it transforms, not after.
 */
#include "distance/ZxTriStock.h"

#include <cmath>

#include <zx/base/ZxStrongAssertFailed.h>
#include <zx/containers/ZxTStructArray.h>
#include <zx/geom/ZxgAxis2Placement.h>
#include <zx/tess/ZxAnySolidFaceTessData.h>
#include <zx/tess/ZxAnyTessData.h>
#include <zx/tess/ZxTessData.h>
#include <zx/tess/ZxTessIterators.h>

namespace
{
// Stands both for a map entry not copied yet and for a corner without a normal. It can never pass
// as a source offset, because Point and Normal assert that an offset lies inside its array.
constexpr std::uint32_t kUnset = 0xFFFFFFFFu;
// An index below this limit also fits a signed int, to which the array subscripts are cast.
constexpr std::uint32_t kMaxRangeEntries = 0x3FFFFFFFu;

// One entry per float, not per point, so that an offset indexes the map directly. With offsets
// that are multiples of three, two entries of every three stay unset.
ZxTArray<std::uint32_t> UnsetMap(std::uint32_t floats)
{
  ZxTArray<std::uint32_t> map;
  map.SetCapacity(floats);
  map.SetSize(floats);
  for (std::uint32_t i = 0; i < floats; ++i)
    map[int(i)] = kUnset;
  return map;
}

// Copies the points and normals of one source into the merged pool, each at most once, moved by
// the matrix (points with the translation, normals by the linear part only, not renormalised).
class SourceCopier
{
public:
  // The counts are rounded down to whole triples: 10 floats count as 9, and a trailing piece of a
  // point is never read. The maps are sized from the members m_coordinateCount and m_normalCount,
  // which works because these are declared, and so initialised, before the maps.
  SourceCopier(const float* coordinates, std::uint32_t coordinateCount, const float* normals,
               std::uint32_t normalCount, const ZxMatrix* matrix, ZxNormalizedPoolOfPoints& pool)
    : m_coordinates(coordinates),
      m_coordinateCount(coordinateCount - coordinateCount % 3),
      m_normals(normals),
      m_normalCount(normalCount - normalCount % 3),
      m_matrix(matrix),
      m_pool(pool),
      m_pointMap(UnsetMap(m_coordinateCount)),
      m_normalMap(UnsetMap(m_normalCount))
  {
  }

  // Takes and returns offsets in floats, not point numbers: offset 6 is the third point. The first
  // request appends the moved point and notes its new offset; later ones answer from the map, so
  // corners that share a source point also share the copy.
  std::uint32_t Point(std::uint32_t p)
  {
    // The order of the tests matters: for an offset near the top of the 32-bit range p + 2 would
    // wrap to a small number. With 9 floats, offset 6 passes (8 < 9) and offset 7 fails.
    ZxStrongAssert(p < m_pointMap.GetCount() && p + 2 < m_coordinateCount);
    if (m_pointMap[int(p)] != kUnset)
      return m_pointMap[int(p)];
    const std::uint32_t r = Append(m_pool.GetCoordinatesForWriting(), m_coordinates + p, true);
    m_pointMap[int(p)] = r;
    return r;
  }

  // Call it only for offsets that HasNormal accepts. kUnset fails the assertion, and so does any
  // offset when the source has no normals, since the map is then empty.
  std::uint32_t Normal(std::uint32_t n)
  {
    ZxStrongAssert(n < m_normalMap.GetCount() && n + 2 < m_normalCount);
    if (m_normalMap[int(n)] != kUnset)
      return m_normalMap[int(n)];
    const std::uint32_t r = Append(m_pool.GetNormalsForWriting(), m_normals + n, false);
    m_normalMap[int(n)] = r;
    return r;
  }

  // A normal of no source entry: the given direction, turned by the matrix.
  std::uint32_t NewNormal(const float direction[3]) { return Append(m_pool.GetNormalsForWriting(), direction, false); }

  bool HasNormal(std::uint32_t n) const { return n != kUnset; }

private:
  std::uint32_t Append(ZxTArray<float>& target, const float* source, bool isPoint)
  {
    // The transformation runs in double and in place; the result is rounded to float only when it
    // is stored.
    double v[3] = {source[0], source[1], source[2]};
    TransformPoint(m_matrix, v, v, isPoint);
    // Read before the three floats are added, so it is the offset of the first of them: a pool of
    // 12 floats answers 12 and grows to 15.
    const std::uint32_t r = target.GetCount();
    target.Add(float(v[0]));
    target.Add(float(v[1]));
    target.Add(float(v[2]));
    return r;
  }

  // The source arrays, the matrix and the pool are borrowed and must outlive the copier.
  const float* m_coordinates;
  std::uint32_t m_coordinateCount;
  const float* m_normals;
  std::uint32_t m_normalCount;
  const ZxMatrix* m_matrix;
  ZxNormalizedPoolOfPoints& m_pool;
  // Source offset to pool offset. The maps belong to one source, so a copier must not be reused
  // for another.
  ZxTArray<std::uint32_t> m_pointMap;
  ZxTArray<std::uint32_t> m_normalMap;
};

// The unit normal of three source corners (zero for a degenerate triangle).
void CornerNormal(const float* a, const float* b, const float* c, float out[3])
{
  // The order of the corners decides the side: (0,0,0), (1,0,0), (0,1,0) gives (0,0,1), and
  // swapping the last two gives (0,0,-1).
  ZxgVector3d e1(b[0] - a[0], b[1] - a[1], b[2] - a[2]);
  ZxgVector3d e2(c[0] - a[0], c[1] - a[1], c[2] - a[2]);
  ZxgVector3d n = e1.Cross(e2);
  n.Normalize();
  out[0] = float(n.x);
  out[1] = float(n.y);
  out[2] = float(n.z);
}

// Answers null and a count of 0 for a pool that is not a normalised one, so the caller can still
// copy its points.
const float* PoolNormals(const ZxPoolOfPoints* pool, std::uint32_t& count)
{
  count = 0;
  const auto* normalized = dynamic_cast<const ZxNormalizedPoolOfPoints*>(pool);
  if (normalized == nullptr)
    return nullptr;
  count = normalized->GetNormals().GetCount();
  return normalized->GetNormals().GetData();
}
} // namespace

// The stored count is in floats, three to a normal; 7 floats would count as 2 normals.
std::uint32_t GetAnyTessNormalCount(const ZxAnyTessDataPointer* pointer)
{
  if (pointer == nullptr || pointer->data.Get() == nullptr)
    return 0;
  return pointer->data->GetNormalCount() / 3;
}

// ---- construction ---------------------------------------------------------------------------------

ZxTriStock::ZxTriStock(const ZxArrayOfTessData& array, const ZxMatrix* matrix, double tolerance)
  : ZxTriStock(static_cast<const ZxMultiTessPointer*>(nullptr), matrix, tolerance)
{
  // The delegated constructor, called with null, has added one empty slot and the matrix and left
  // the boxes alone. The new pointer now takes slot 0, which is where
  // BuildTriangleStoreFromTessArray looks for it.
  m_ownPointer = new ZxOneTessPointer(&array);
  m_pointers[0] = m_ownPointer;
  if (m_ownPointer != nullptr)
    m_ownPointer->ComputeFaceBoxes(elementBoxes, matrix, &totalBox);
}

// A null pointer still takes a slot, so that m_pointers and m_matrices keep the same length, but
// it adds no boxes and the builds over pointers skip it.
ZxTriStock::ZxTriStock(const ZxMultiTessPointer* pointer, const ZxMatrix* matrix, double tolerance)
  : m_tolerance(tolerance)
{
  m_pointers.Add(pointer);
  m_matrices.Add(matrix);
  if (pointer == nullptr)
    return;
  totalBox.SetEmpty();
  if (pointer->ComputeFaceBoxes(elementBoxes, matrix, &totalBox) != 0)
  {
    // Boxes that cannot be had are empty, one per face, so that the faces keep their numbers.
    elementBoxes.SetSize(0);
    for (std::uint32_t f = 0; f < pointer->NumberOfFaces(); ++f)
      elementBoxes.Add(ZxgBoundingBox());
    // Discards whatever the failed call put into the total.
    totalBox.SetEmpty();
  }
}

// The arrays run in parallel: a pointer that is not null needs a matrix entry at its own index,
// even if that entry is null. A null pointer adds no boxes here and no ranges in
// BuildTriangleStore, so it shifts no face number in either.
ZxTriStock::ZxTriStock(const ZxSArray<const ZxMultiTessPointer*>& pointers, const ZxSArray<const ZxMatrix*>& matrices,
                       double tolerance)
  : m_tolerance(tolerance)
{
  m_pointers.Append(pointers);
  m_matrices.Append(matrices);
  for (std::uint32_t i = 0; i < m_pointers.GetCount(); ++i)
  {
    const ZxMultiTessPointer* pointer = m_pointers[int(i)];
    if (pointer == nullptr)
      continue;
    const ZxMatrix* matrix = m_matrices[int(i)];
    // Boxes go through a list of their own, so that a call that fails partway leaves nothing in
    // elementBoxes and the pointer still contributes exactly one box per face.
    ZxSArray<ZxgBoundingBox> scratch;
    if (pointer->ComputeFaceBoxes(scratch, matrix, nullptr) == 0)
    {
      elementBoxes.Append(scratch);
    }
    else
    {
      for (std::uint32_t f = 0; f < pointer->NumberOfFaces(); ++f)
        elementBoxes.Add(ZxgBoundingBox());
    }
  }
  // The calls above were given no total to fill, so it is brought up to date once, after the last
  // box is in.
  UpdateTotalBox();
}

// Deletes only the pointer this store made itself; for the other constructors m_ownPointer is null
// and the delete does nothing. The list is emptied first, so it never holds the deleted pointer.
ZxTriStock::~ZxTriStock()
{
  m_merged = nullptr;
  m_matrices.RemoveAll();
  m_pointers.RemoveAll();
  delete m_ownPointer;
}

// Drops the results of a build but keeps pointers, matrices and face boxes, so a build can follow
// at once.
void ZxTriStock::Reset()
{
  m_merged = nullptr;
  triangleBoxes.RemoveAll();
  triangleRanges.RemoveAll();
}

// Stores the range as two neighbouring entries: face 3 uses entries 6 (first triangle) and 7
// (count). If the array is too short it grows, and faces passed over get zeros, that is, empty
// ranges. With only face 0 present, setting face 3 adds entries 2 to 7.
void ZxTriStock::SetRange(int face, std::uint32_t first, std::uint32_t count)
{
  const std::uint32_t entry = 2u * std::uint32_t(face);
  if (entry + 1 >= triangleRanges.GetCount())
  {
    ZxStrongAssert(entry + 2 <= kMaxRangeEntries);
    triangleRanges.SetCapacity(entry + 2);
    while (triangleRanges.GetCount() < entry + 2)
      triangleRanges.Add(0);
  }
  triangleRanges[int(entry)] = first;
  triangleRanges[int(entry + 1)] = count;
}

// Adds exactly one box per call, also on failure, because box i belongs to triangle i of the
// merged list. The matrix is null when the pool already holds moved points. With a tolerance of
// 0.5 an extent from 0 to 1 becomes -0.5 to 1.5.
void ZxTriStock::AddTriangleBox(const ZxTriangle& triangle, const ZxPtr<ZxPoolOfPoints>& pool, const ZxMatrix* matrix)
{
  ZxgBoundingBox box;
  if (ZxTriangle::ComputeBox(triangle, pool, box, matrix) == 0 && IsValidBoundingBox(box))
  {
    const ZxgVector3d grow(m_tolerance, m_tolerance, m_tolerance);
    box.min = box.min - grow;
    box.max = box.max + grow;
  }
  else
  {
    // A placeholder at the origin, not widened, that keeps the later boxes at their indices.
    box = ZxgBoundingBox(ZxgVector3d(0, 0, 0), ZxgVector3d(0, 0, 0));
  }
  triangleBoxes.Add(box);
}

// ---- the build over tessellation pointers -------------------------------------------------------

int ZxTriStock::BuildTriangleStore(bool rebuild)
{
  if (!rebuild && m_merged.Get() != nullptr)
    return 0;
  Reset();
  // Summed in 64 bits so that the limits below are tested on the true totals, before they are
  // narrowed to 32 bits.
  std::uint64_t points = 0, faces = 0, triangles = 0;
  for (const ZxMultiTessPointer* pointer : m_pointers)
  {
    if (pointer == nullptr)
      continue;
    std::uint32_t p = 0, n = 0, f = 0, t = 0;
    pointer->GetSizes(p, n, f, t);
    points += p;
    faces += f;
    triangles += t;
  }
  ZxStrongAssert(2 * faces <= kMaxRangeEntries && 3 * points <= 0x3FFFFFFFu && triangles <= kMaxRangeEntries);
  ZxPtr<ZxNormalizedPoolOfPoints> pool = new ZxNormalizedPoolOfPoints;
  if (pool.Get() == nullptr)
    return -1;
  pool->GetCoordinatesForWriting().SetCapacity(std::uint32_t(3 * points));
  // Only a reservation: generated normals can bring the number of normals above the number of
  // points.
  pool->GetNormalsForWriting().SetCapacity(std::uint32_t(3 * points));
  ZxPtr<ZxPolyBrepData> merged = new ZxPolyBrepData(pool.Get(), m_tolerance);
  if (merged.Get() == nullptr)
    return -1;
  merged->triangles.SetCapacity(std::uint32_t(triangles));
  triangleBoxes.SetCapacity(std::uint32_t(triangles));
  triangleRanges.SetCapacity(std::uint32_t(2 * faces));
  triangleRanges.SetSize(std::uint32_t(2 * faces));
  // Zeroed first, so a face that no fill reaches reads as an empty range.
  for (std::uint32_t i = 0; i < triangleRanges.GetCount(); ++i)
    triangleRanges[int(i)] = 0;

  // Runs on across all pointers: if the first has 4 faces, the second starts at face 4.
  int face = 0;
  int status = 0;
  // The first fill that fails ends the loop, and the whole build is then thrown away.
  for (std::uint32_t i = 0; i < m_pointers.GetCount() && status == 0; ++i)
  {
    const ZxMultiTessPointer* pointer = m_pointers[int(i)];
    if (pointer == nullptr)
      continue;
    const ZxMatrix* matrix = m_matrices[int(i)];
    switch (pointer->Kind())
    {
    case 1:
      status = FillFromArrayOfTessData(static_cast<const ZxOneTessPointer&>(*pointer), matrix, *pool,
                                       merged->triangles, face);
      break;
    case 2:
      status = FillFromPolyBrepData(static_cast<const ZxOnePolyBrepDataPointer&>(*pointer), matrix, *pool,
                                    merged->triangles, face);
      break;
    case 3:
      status = FillFromAnyTessData(static_cast<const ZxOneAnyTessDataPointer&>(*pointer), matrix, *pool,
                                   merged->triangles, face);
      break;
    case 4:
      status = FillFromGroupOfAnyTessData(static_cast<const ZxGroupOfAnyTessDataPointer&>(*pointer), matrix,
                                          *pool, merged->triangles, face);
      break;
    default:
      break;
    }
  }
  // A failed build leaves nothing half made behind: a later build starts again.
  if (status != 0)
  {
    Reset();
    return -1;
  }
  ZxTArray<std::uint32_t> pointMap, normalMap;
  ZxPtr<ZxNormalizedPoolOfPoints> joined = new ZxNormalizedPoolOfPoints;
  // The points are already in the common frame here, so the tolerance acts on distances after the
  // matrices, scale included.
  if (joined.Get() == nullptr ||
      ZxPoolOfPoints::MergeCoincidentPoints(*pool, float(m_tolerance), float(m_tolerance), pointMap, normalMap,
                                            *joined) != 0)
  {
    Reset();
    return -1;
  }
  merged->SetPoolOfPoints(joined.Get());
  pool = nullptr;
  // The maps hold one entry per point or normal, while corners hold float offsets, hence the
  // division: offset 12 looks up entry 4. The mapped value is stored as it is. Two corners may now
  // share a point, but no triangle is removed, so the ranges and boxes written by the fills still
  // fit.
  for (ZxTriangle& triangle : merged->triangles)
  {
    for (ZxVertexRef& corner : triangle.corners)
    {
      corner.point = pointMap[int(corner.point / 3)];
      if (corner.normal != kUnset)
        corner.normal = normalMap[int(corner.normal / 3)];
    }
  }
  merged->Finalize();
  // Published last, so GetPolyBrepData never hands out data whose corners still refer to the old
  // pool.
  m_merged = merged;
  return 0;
}

// An empty array adds no face and succeeds, whereas a pool without normals fails the build. One
// copier serves all elements, so a point used by several faces is copied once.
int ZxTriStock::FillFromArrayOfTessData(const ZxOneTessPointer& pointer, const ZxMatrix* matrix,
                                        ZxNormalizedPoolOfPoints& pool, ZxSArray<ZxTriangle>& triangles, int& face)
{
  const ZxArrayOfTessData* array = pointer.GetArray();
  if (array == nullptr || array->elements.GetCount() == 0)
    return 0;
  const ZxPoolOfPoints* source = array->GetPointPool();
  if (source == nullptr || !source->IsKindOf(ZxTypeId_NormalizedPoolOfPoints))
    return -1;
  std::uint32_t normalCount = 0;
  const float* normals = PoolNormals(source, normalCount);
  SourceCopier copier(source->GetCoordinates().GetData(), source->GetCoordinates().GetCount(), normals, normalCount,
                      matrix, pool);
  // A further holder of the caller's pool, in the pointer type that AddTriangleBox takes.
  const ZxPtr<ZxPoolOfPoints> merged(&pool);
  for (std::uint32_t e = 0; e < array->elements.GetCount(); ++e)
  {
    const auto* element = dynamic_cast<const ZxSolidFaceTessData*>(array->elements[int(e)].Get());
    ZxStrongAssert(element != nullptr);
    // The range can be written ahead of its triangles because every triangle of the element is
    // added below.
    SetRange(face++, triangles.GetCount(), element->triangles.GetCount());
    for (const ZxTriangle& t : element->triangles)
    {
      ZxTriangle copy;
      for (int k = 0; k < 3; ++k)
      {
        copy.corners[k].point = copier.Point(t.corners[k].point);
        copy.corners[k].normal = copier.HasNormal(t.corners[k].normal) ? copier.Normal(t.corners[k].normal) : kUnset;
      }
      triangles.Add(copy);
      // The null matrix is essential: the copier has already moved the points, and passing the
      // matrix would apply it twice.
      AddTriangleBox(copy, merged, nullptr);
    }
  }
  return 0;
}

// Accepts a pool without normals, unlike FillFromArrayOfTessData. The face's triangles come back
// in one of two lists, and the one without normals is read only if the other is empty.
int ZxTriStock::FillFromPolyBrepData(const ZxOnePolyBrepDataPointer& pointer, const ZxMatrix* matrix,
                                     ZxNormalizedPoolOfPoints& pool, ZxSArray<ZxTriangle>& triangles, int& face)
{
  const ZxPolyBrepData* data = pointer.GetPolyBrepData();
  if (data == nullptr || data->GetNumberOfFaces() == 0)
    return 0;
  const ZxPoolOfPoints* source = data->pool.Get();
  ZxStrongAssert(source != nullptr);
  std::uint32_t normalCount = 0;
  const float* normals = PoolNormals(source, normalCount);
  SourceCopier copier(source->GetCoordinates().GetData(), source->GetCoordinates().GetCount(), normals, normalCount,
                      matrix, pool);
  const ZxPtr<ZxPoolOfPoints> merged(&pool);
  for (std::uint32_t f = 0; f < data->GetNumberOfFaces(); ++f)
  {
    ZxSArray<ZxTriangle> withNormals;
    ZxSArray<ZxTriangleNoNormal> withoutNormals;
    const std::uint32_t first = triangles.GetCount();
    if (data->GetFaceTriangles(int(f), withNormals, withoutNormals) != 0)
    {
      // A face whose triangles cannot be had gets an empty range instead of failing the build, and
      // the faces after it keep their numbers.
      SetRange(face++, first, 0);
      continue;
    }
    if (withNormals.GetCount() > 0)
    {
      SetRange(face++, first, withNormals.GetCount());
      for (const ZxTriangle& t : withNormals)
      {
        ZxTriangle copy;
        for (int k = 0; k < 3; ++k)
        {
          copy.corners[k].point = copier.Point(t.corners[k].point);
          // Without the test for null, a corner that names a normal in a pool that has none would
          // fail the assertion in Normal.
          copy.corners[k].normal = normals != nullptr && copier.HasNormal(t.corners[k].normal)
                                     ? copier.Normal(t.corners[k].normal)
                                     : kUnset;
        }
        triangles.Add(copy);
        AddTriangleBox(copy, merged, nullptr);
      }
    }
    else
    {
      // Also reached when both lists are empty; the range then has a count of 0.
      SetRange(face++, first, withoutNormals.GetCount());
      for (const ZxTriangleNoNormal& t : withoutNormals)
      {
        const ZxgVector3d n = t.GetNormal();
        const float direction[3] = {float(n.x), float(n.y), float(n.z)};
        // Appended once per triangle and shared by its three corners, which gives flat shading for
        // these faces.
        const std::uint32_t normal = copier.NewNormal(direction);
        ZxTriangle copy;
        for (int k = 0; k < 3; ++k)
        {
          copy.corners[k].point = copier.Point(t.corners[k]);
          copy.corners[k].normal = normal;
        }
        triangles.Add(copy);
        AddTriangleBox(copy, merged, nullptr);
      }
    }
  }
  return 0;
}

// Serves single tessellations and group members alike. The iterator does not say in advance how
// many triangles it delivers, so they are counted and the range is written after the loop. Without
// face records it answers 0 and leaves the face number alone.
int ZxTriStock::FillTessellation(const ZxAnyTessDataPointer* tess, const ZxMatrix* matrix,
                                 ZxNormalizedPoolOfPoints& pool, ZxSArray<ZxTriangle>& triangles, int& face)
{
  std::uint32_t count = 0;
  const ZxAnySolidFaceTessData* records = ZxAnyTessData::GetSolidFaceTessData(tess, count);
  if (records == nullptr || count == 0)
    return 0;
  const ZxAnyTessData* data = tess->data.Get();
  SourceCopier copier(data->GetCoordinates(), data->GetCoordinateCount(), data->GetNormalArray(),
                      data->GetNormalCount(), matrix, pool);
  const ZxPtr<ZxPoolOfPoints> merged(&pool);
  const float* coordinates = data->GetCoordinates();
  for (std::uint32_t f = 0; f < count; ++f)
  {
    const std::uint32_t first = triangles.GetCount();
    ZxAnyIteratorTriangleNormal iterator(records + f, data);
    // Point and normal offsets alternate: entries 0, 2 and 4 are points, 1, 3 and 5 the normals of
    // the same corners.
    std::uint32_t entries[6];
    std::uint32_t delivered = 0;
    while (iterator.NextTriangleIndices(entries) != ZxIteratorDone)
    {
      ZxTriangle copy;
      // Stays kUnset until a corner needs it, so a triangle adds at most one normal of its own. If
      // only corner 1 lacks a normal, corners 0 and 2 keep theirs.
      std::uint32_t missingNormal = kUnset;
      for (int k = 0; k < 3; ++k)
      {
        copy.corners[k].point = copier.Point(entries[2 * k]);
        if (copier.HasNormal(entries[2 * k + 1]))
        {
          copy.corners[k].normal = copier.Normal(entries[2 * k + 1]);
        }
        else
        {
          // A corner without a normal takes the triangle's own.
          if (missingNormal == kUnset)
          {
            float n[3];
            // Uses the source coordinates, not the moved copies, because NewNormal applies the
            // matrix itself.
            CornerNormal(coordinates + entries[0], coordinates + entries[2], coordinates + entries[4], n);
            missingNormal = copier.NewNormal(n);
          }
          copy.corners[k].normal = missingNormal;
        }
      }
      triangles.Add(copy);
      AddTriangleBox(copy, merged, nullptr);
      ++delivered;
    }
    SetRange(face++, first, delivered);
  }
  return 0;
}

// A tessellation that cannot be iterated fails the whole build here, while inside a group it only
// leaves its faces empty.
int ZxTriStock::FillFromAnyTessData(const ZxOneAnyTessDataPointer& pointer, const ZxMatrix* matrix,
                                    ZxNormalizedPoolOfPoints& pool, ZxSArray<ZxTriangle>& triangles, int& face)
{
  const ZxAnyTessDataPointer* tess = pointer.GetPointer();
  ZxStrongAssert(tess != nullptr && tess->data.Get() != nullptr);
  if (!IsIterableTessellation(*tess->data))
    return -1;
  return FillTessellation(tess, matrix, pool, triangles, face);
}

// Members and matrices run in parallel, and each member gets a copier of its own through
// FillTessellation.
int ZxTriStock::FillFromGroupOfAnyTessData(const ZxGroupOfAnyTessDataPointer& pointer, const ZxMatrix* matrix,
                                           ZxNormalizedPoolOfPoints& pool, ZxSArray<ZxTriangle>& triangles,
                                           int& face)
{
  const ZxSArray<const ZxAnyTessDataPointer*>& members = pointer.GetMembers();
  const ZxSArray<ZxMatrix*>& matrices = pointer.GetMatrices();
  for (std::uint32_t j = 0; j < members.GetCount(); ++j)
  {
    const ZxAnyTessDataPointer* tess = members[int(j)];
    ZxStrongAssert(tess != nullptr && tess->data.Get() != nullptr);
    const ZxMatrix* own = matrices[int(j)];
    if (!IsIterableTessellation(*tess->data))
    {
      // Its faces keep their numbers: empty ranges.
      std::uint32_t count = 0;
      // Called only for the number of faces; the records themselves are not used.
      ZxAnyTessData::GetSolidFaceTessData(tess, count);
      for (std::uint32_t f = 0; f < count; ++f)
        SetRange(face++, triangles.GetCount(), 0);
      continue;
    }
    // Starts from the matrix of the whole group and multiplies in the member's own. If both are
    // null, used stays null and the points are copied unmoved.
    ZxMatrix composed;
    const ZxMatrix* used = nullptr;
    if (matrix != nullptr || own != nullptr)
    {
      if (matrix != nullptr)
        composed = *matrix;
      if (own != nullptr)
        composed.PreMultiply(*own);
      used = &composed;
    }
    // The status needs no test, since FillTessellation answers 0 on every path.
    FillTessellation(tess, used, pool, triangles, face);
  }
  return 0;
}

// ---- the build over a tessellation array --------------------------------------------------------

int ZxTriStock::BuildTriangleStoreFromTessArray()
{
  Reset();
  // Slot 0 must hold a ZxOneTessPointer with an array, as the array constructor provides; other
  // stores fail the assertions.
  ZxStrongAssert(m_pointers.GetCount() > 0 && m_matrices.GetCount() > 0);
  const auto* pointer = dynamic_cast<const ZxOneTessPointer*>(m_pointers[0]);
  ZxStrongAssert(pointer != nullptr && pointer->GetArray() != nullptr);
  const ZxArrayOfTessData& array = *pointer->GetArray();
  const std::uint32_t n = array.elements.GetCount();
  std::uint64_t total = 0;
  for (std::uint32_t e = 0; e < n; ++e)
  {
    const auto* element = dynamic_cast<const ZxSolidFaceTessData*>(array.elements[int(e)].Get());
    ZxStrongAssert(element != nullptr);
    total += element->triangles.GetCount();
  }
  const ZxPoolOfPoints* source = array.GetPointPool();
  if (source == nullptr || !source->IsKindOf(ZxTypeId_NormalizedPoolOfPoints))
    return -1;
  ZxStrongAssert(3 * total <= 0x3FFFFFFFu && 2 * std::uint64_t(n) <= kMaxRangeEntries);
  std::uint32_t normalCount = 0;
  const float* normals = PoolNormals(source, normalCount);

  // Untransformed copies of the used points and normals, then the merge.
  ZxPtr<ZxNormalizedPoolOfPoints> first = new ZxNormalizedPoolOfPoints;
  if (first.Get() == nullptr)
    return -1;
  first->GetCoordinatesForWriting().SetCapacity(std::uint32_t(3 * total));
  first->GetNormalsForWriting().SetCapacity(std::uint32_t(3 * total));
  // The null matrix keeps the points in the frame of the array, so here the tolerance of the merge
  // applies before any scale of the matrix.
  SourceCopier copier(source->GetCoordinates().GetData(), source->GetCoordinates().GetCount(), normals, normalCount,
                      nullptr, *first);
  // Corner offsets into the first pool, kept until the maps of the merge can translate them.
  struct Corners
  {
    std::uint32_t point[3];
    std::uint32_t normal[3];
  };
  ZxTStructArray<Corners> copied;
  copied.SetCapacity(std::uint32_t(total));
  for (std::uint32_t e = 0; e < n; ++e)
  {
    const auto& element = static_cast<const ZxSolidFaceTessData&>(*array.elements[int(e)]);
    for (const ZxTriangle& t : element.triangles)
    {
      Corners c;
      for (int k = 0; k < 3; ++k)
      {
        c.point[k] = copier.Point(t.corners[k].point);
        c.normal[k] = copier.HasNormal(t.corners[k].normal) ? copier.Normal(t.corners[k].normal) : kUnset;
      }
      copied.Add(c);
    }
  }
  ZxTArray<std::uint32_t> pointMap, normalMap;
  ZxPtr<ZxNormalizedPoolOfPoints> second = new ZxNormalizedPoolOfPoints;
  if (second.Get() == nullptr ||
      ZxPoolOfPoints::MergeCoincidentPoints(*first, float(m_tolerance), float(m_tolerance), pointMap, normalMap,
                                            *second) != 0)
    return -1;
  first = nullptr;

  ZxPtr<ZxPolyBrepData> merged = new ZxPolyBrepData(second.Get(), m_tolerance);
  if (merged.Get() == nullptr)
    return -1;
  merged->triangles.SetCapacity(std::uint32_t(total));
  triangleBoxes.SetCapacity(std::uint32_t(total));
  triangleRanges.SetCapacity(2 * n);
  // Needs no zeroing: the loop below writes both entries of every element.
  triangleRanges.SetSize(2 * n);
  const ZxMatrix* matrix = m_matrices[0];
  const ZxPtr<ZxPoolOfPoints> mergedPool(second.Get());
  // Counts source triangles over all elements and advances in the loop header, so it stays in step
  // with copied even when a triangle is skipped.
  std::uint32_t k = 0;
  for (std::uint32_t e = 0; e < n; ++e)
  {
    const auto& element = static_cast<const ZxSolidFaceTessData&>(*array.elements[int(e)]);
    // Taken from the merged list, not from the source count. If one of 5 triangles collapses, the
    // range gets a count of 4 and the next face starts 4 further on, while k has moved by 5.
    triangleRanges[int(2 * e)] = merged->triangles.GetCount();
    std::uint32_t kept = 0;
    for (std::uint32_t t = 0; t < element.triangles.GetCount(); ++t, ++k)
    {
      const Corners& c = copied[int(k)];
      const std::uint32_t p0 = pointMap[int(c.point[0] / 3)], p1 = pointMap[int(c.point[1] / 3)],
                          p2 = pointMap[int(c.point[2] / 3)];
      if (p0 == p1 || p1 == p2 || p0 == p2)
        continue;  // made degenerate by the merge
      ZxTriangle triangle;
      const std::uint32_t p[3] = {p0, p1, p2};
      for (int j = 0; j < 3; ++j)
      {
        triangle.corners[j].point = p[j];
        triangle.corners[j].normal = c.normal[j] != kUnset ? normalMap[int(c.normal[j] / 3)] : kUnset;
      }
      merged->triangles.Add(triangle);
      // The pool is still untransformed here, so this time the matrix is passed. Moving the data
      // before this loop would apply it twice.
      AddTriangleBox(triangle, mergedPool, matrix);
      ++kept;
    }
    triangleRanges[int(2 * e + 1)] = kept;
  }
  merged->Finalize();
  // The merged data moves into the frame of the boxes: by the placement and scale the matrix
  // describes, or, for a matrix that no placement with a uniform scale reproduces (a shear, scale
  // factors that differ), by the matrix itself.
  if (matrix != nullptr)
  {
    ZxgAxis2Placement placement;
    double scale[3] = {0.0, 0.0, 0.0};
    if (matrix->GetPlacementAndScale(placement, scale) == 0)
      merged->TransformByPlacement(placement, scale[0]);
    else
    {
      // The pool is changed directly, not through the merged data, which is therefore told by
      // Invalidate.
      second->Transform(*matrix);
      merged->Invalidate();
    }
  }
  m_merged = merged;
  return 0;
}
