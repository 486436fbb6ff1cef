/*
 * Gives the distance search one interface over a tessellation array, a poly-brep, a single
 * tessellation pointer, a group of placed members and a curve's polyline. The base class answers
 * -1 or nothing to the queries it defines here, so a kind overrides what it can supply and callers
 * have to check the answer. Face boxes serve the coarse stage; triangle boxes are then made for
 * listed faces only, through FaceRecordsThroughCache, which hands the new records to a cache owned
 * by the caller. Duplicates share the tessellation data, but a group owns its matrices and
 * therefore copies them.
 */
#include "distance/ZxMultiTessPointer.h"

#include <zx/base/ZxStrongAssertFailed.h>
#include <zx/tess/ZxAnySolidFaceTessData.h>
#include <zx/tess/ZxAnyTessData.h>
#include <zx/tess/ZxPolyBrepData.h>
#include <zx/tess/ZxPoolOfPoints.h>
#include <zx/tess/ZxTessData.h>
#include <zx/tess/ZxTessIterators.h>

// ComputeTrianglesBoxesOfFace asks this before it creates a triangle iterator, and answers -1 for
// other kinds of tessellation.
bool IsIterableTessellation(const ZxAnyTessData& tess)
{
  return tess.IsKindOf(ZxTypeId_StoredSolidTessData) || tess.IsKindOf(ZxTypeId_PolyBrepData);
}

// Equality counts as valid, so the flat box of a triangle lying in the plane z = 0 is kept. A NaN
// on either side makes its comparison false and the box invalid.
bool IsValidBoundingBox(const ZxgBoundingBox& box)
{
  return box.max.x >= box.min.x && box.max.y >= box.min.y && box.max.z >= box.min.z;
}

// An empty list gives an empty box and status 0. The walk runs from the end, so the status
// answered is that of adding box 0.
int UnionOfBoxes(const ZxSArray<ZxgBoundingBox>& boxes, ZxgBoundingBox& out)
{
  out.SetEmpty();
  int status = 0;
  for (int i = int(boxes.GetCount()) - 1; i >= 0; --i)
    status = out.AddBox(boxes[i]);
  return status;
}

// An element's own pool takes precedence over the pool shared by the array. The answer is null
// when neither exists.
ZxPoolOfPoints* GetTessArrayElementPool(const ZxArrayOfTessData& array, std::uint32_t e)
{
  const ZxTessData* element = array.elements[int(e)].Get();
  ZxPoolOfPoints* pool = element != nullptr ? element->GetPoolOfPoints() : nullptr;
  return pool != nullptr ? pool : array.GetPointPool();
}

// Replaces out with a new record that the receiver must own. The record has one slot per triangle,
// so box i belongs to triangle i even when some triangles give no valid box; those slots are left
// as SetSize made them. Valid boxes grow by d on all six sides.
void ComputeFaceTrianglesBoxesOfTess(const ZxSArray<ZxTriangle>& triangles, const ZxPtr<ZxPoolOfPoints>& pool,
                                     const ZxMatrix* matrix, double d, sFACETRIANGLESBOXES*& out)
{
  out = new sFACETRIANGLESBOXES();
  const std::uint32_t n = triangles.GetCount();
  out->boxes.SetCapacity(n);
  out->boxes.SetSize(n);
  for (std::uint32_t i = 0; i < n; ++i)
  {
    ZxgBoundingBox box;
    if (ZxTriangle::ComputeBox(triangles[int(i)], pool, box, matrix) == 0 && IsValidBoundingBox(box))
    {
      box.min = box.min - ZxgVector3d(d, d, d);
      box.max = box.max + ZxgVector3d(d, d, d);
      out->boxes[int(i)] = box;
      // Overwritten at each success, so it ends as the last triangle with a valid box: of five
      // triangles where the last one fails, index is 3.
      out->index = i;
    }
  }
}

namespace
{
const ZxSolidFaceTessData& ArrayElement(const ZxArrayOfTessData& array, std::uint32_t f)
{
  // The cast of a null element is null too, so the one assert covers both a missing element and
  // one that is not a solid face tessellation.
  const ZxTessData* element = array.elements[int(f)].Get();
  const auto* face = dynamic_cast<const ZxSolidFaceTessData*>(element);
  ZxStrongAssert(face != nullptr);
  return *face;
}

// The shared walk of GetFaceTrianglesBoxes: one record per distinct face of the list, made by
// fill(face, record), appended to cache; positions of out share the record of a repeated face.
template <class Fill>
int FaceRecordsThroughCache(std::uint32_t faceCount, const ZxTArray<std::uint32_t>& faces,
                            ZxSArray<sFACETRIANGLESBOXES*>& out, ZxSArray<sFACETRIANGLESBOXES*>& cache, Fill fill)
{
  // Maps a face to its position in cache, with -1 for a face not yet met. The table lasts for one
  // call, so records are shared between positions of one list and not between calls.
  ZxTArray<int> table;
  table.SetCapacity(faceCount);
  table.SetSize(faceCount);
  for (std::uint32_t f = 0; f < faceCount; ++f)
    table[int(f)] = -1;
  out.SetCapacity(faces.GetCount());
  out.SetSize(faces.GetCount());
  for (std::uint32_t i = 0; i < faces.GetCount(); ++i)
  {
    const std::uint32_t f = faces[int(i)];
    // The face number indexes the table next, so a number outside the tessellation has to stop
    // here.
    ZxStrongAssert(f < faceCount);
    // With four records already in cache, the list {5, 2, 5} appends face 5 at position 4 and face
    // 2 at position 5; the third entry of out then reuses the record at 4.
    if (table[int(f)] == -1)
    {
      sFACETRIANGLESBOXES* record = nullptr;
      fill(f, record);
      // Ownership passes to the cache here. The pointers in out are borrowed and can repeat, so
      // deleting through out would free a shared record twice.
      table[int(f)] = int(cache.Add(record));
      out[int(i)] = record;
    }
    else
    {
      out[int(i)] = cache[table[int(f)]];
    }
  }
  return 0;
}

void BoxOfCorners(const float* const corners[3], const ZxMatrix* matrix, ZxgBoundingBox& box)
{
  box.SetEmpty();
  for (int k = 0; k < 3; ++k)
  {
    // The float corners are widened into a local copy, so the transform works in double precision
    // and can write in place without touching the tessellation's data.
    double p[3] = {corners[k][0], corners[k][1], corners[k][2]};
    TransformPoint(matrix, p, p, true);
    box.AddPoint(p, k > 0);
  }
}

const ZxAnySolidFaceTessData* RecordsOf(const ZxAnyTessDataPointer* tess, std::uint32_t& count)
{
  // Cleared before the null test, so a missing tessellation reads as one with no faces;
  // RecordCount depends on this.
  count = 0;
  if (tess == nullptr)
    return nullptr;
  return ZxAnyTessData::GetSolidFaceTessData(tess, count);
}

std::uint32_t RecordCount(const ZxAnyTessDataPointer* tess)
{
  std::uint32_t count = 0;
  RecordsOf(tess, count);
  return count;
}

const ZxAnyTessData* TessOf(const ZxAnyTessDataPointer* tess)
{
  return tess != nullptr ? tess->data.Get() : nullptr;
}

// Points, normals and triangles of the whole tessellation a pointer holds.
void AddTessSizes(const ZxAnyTessDataPointer* tess, std::uint32_t& points, std::uint32_t& normals,
                  std::uint32_t& triangles)
{
  // The counters are added to and not reset, which lets a group sum over its members; callers must
  // zero them first. A pointer that holds no data stops at the assert.
  const ZxAnyTessData* data = TessOf(tess);
  ZxStrongAssert(data != nullptr);
  // Coordinates are stored as separate numbers, three to a point: 12 of them are 4 points.
  points += data->GetCoordinateCount() / 3;
  normals += data->GetNormalCount() / 3;
  // Only these two kinds add to the triangle count; any other leaves it as it was.
  if (data->IsKindOf(ZxTypeId_CalculatedTessData) || data->IsKindOf(ZxTypeId_StoredRawTessData))
    triangles += data->GetTriangleCount();
}

// Face boxes of one tessellation pointer: the one face box of a one-face tessellation is its
// total box. Appends to faceBoxes; a failure appends one empty box per face.
int AppendPointerFaceBoxes(const ZxAnyTessDataPointer* tess, const ZxMatrix* matrix,
                           ZxSArray<ZxgBoundingBox>& faceBoxes, ZxgBoundingBox& total)
{
  total.SetEmpty();
  const std::uint32_t faces = RecordCount(tess);
  // The face boxes are gathered apart from faceBoxes, which may already hold those of earlier
  // members, so a failed call leaves no partial result there.
  ZxSArray<ZxgBoundingBox> scratch;
  const int status = ZxAnyTessData::ComputeFaceBoxes(tess, &total, scratch, matrix);
  if (status != 0)
  {
    // Placeholders keep the numbering of later faces. If a member of three faces fails before a
    // member of two, positions 0 to 2 are empty and the second member's faces still stand at 3 and
    // 4.
    total.SetEmpty();
    for (std::uint32_t f = 0; f < faces; ++f)
      faceBoxes.Add(ZxgBoundingBox());
    return status;
  }
  if (faces == 1)
  {
    faceBoxes.Add(total);
  }
  else
  {
    faceBoxes.SetCapacity(faceBoxes.GetCount() + scratch.GetCount());
    faceBoxes.Append(scratch);
  }
  return 0;
}
} // namespace

// ---- base ----------------------------------------------------------------------------------

ZxMultiTessPointer::~ZxMultiTessPointer() = default;

// The caller owns the duplicate. Derived kinds must override this, since copying through the base
// would lose their data.
ZxMultiTessPointer* ZxMultiTessPointer::Duplicate() const
{
  return new ZxMultiTessPointer(*this);
}

ZxMultiTessPointer* ZxOneTessPointer::Duplicate() const
{
  // Only the wrapper is new; both pointers refer to the same array.
  return new ZxOneTessPointer(m_array);
}

ZxMultiTessPointer* ZxOnePolyBrepDataPointer::Duplicate() const
{
  return new ZxOnePolyBrepDataPointer(m_data);
}

ZxMultiTessPointer* ZxOneAnyTessDataPointer::Duplicate() const
{
  return new ZxOneAnyTessDataPointer(m_tess);
}

ZxMultiTessPointer* ZxGroupOfAnyTessDataPointer::Duplicate() const
{
  ZxSArray<ZxMatrix*> matrices;
  // Each group deletes its matrices, so sharing them would free them twice. Null entries are
  // copied as null to keep matrix i paired with member i.
  for (std::uint32_t i = 0; i < m_matrices.GetCount(); ++i)
    matrices.Add(m_matrices[int(i)] != nullptr ? new ZxMatrix(*m_matrices[int(i)]) : nullptr);
  ZxMultiTessPointer* copy = new ZxGroupOfAnyTessDataPointer(m_members, matrices);
  if (copy == nullptr)
  {
    for (ZxMatrix* m : matrices)
      delete m;
  }
  return copy;
}

ZxMultiTessPointer* ZxOneCurveTessPointer::Duplicate() const
{
  return new ZxOneCurveTessPointer(*this);
}

// A kind without face boxes reports failure, which a ZxGridBox built on it turns into its own
// status of -1.
int ZxMultiTessPointer::ComputeFaceBoxes(ZxSArray<ZxgBoundingBox>&, const ZxMatrix*, ZxgBoundingBox*) const
{
  return -1;
}

const ZxAnySolidFaceTessData* ZxMultiTessPointer::GetFaceRecords(std::uint32_t& count, int) const
{
  // A zero count goes with the null pointer, so a loop over the records simply does nothing.
  count = 0;
  return nullptr;
}

const void* ZxMultiTessPointer::GetData(std::uint32_t& count) const
{
  count = 0;
  return nullptr;
}

const float* ZxMultiTessPointer::GetCoordinates(int) const
{
  return nullptr;
}

const void* ZxMultiTessPointer::GetAuxiliaryArray(int) const
{
  return nullptr;
}

int ZxMultiTessPointer::GetFaceTrianglesBoxes(const ZxTArray<std::uint32_t>&, const ZxMatrix*, double,
                                              ZxSArray<sFACETRIANGLESBOXES*>&, ZxSArray<sFACETRIANGLESBOXES*>&,
                                              const ZxTArray<std::uint32_t>*) const
{
  return -1;
}

// The default leaves the four outputs untouched, whereas the overrides set them to zero before
// anything else; their values mean something only when the answer is 0.
int ZxMultiTessPointer::GetSizes(std::uint32_t&, std::uint32_t&, std::uint32_t&, std::uint32_t&) const
{
  return -1;
}

int ZxMultiTessPointer::ComputeTrianglesBoxesOfFace(int, ZxSArray<ZxgBoundingBox>&, const ZxMatrix*) const
{
  return -1;
}

int ZxMultiTessPointer::GetFaceTrianglesBoxesByFace(const ZxTArray<std::uint32_t>&, const ZxMatrix*, double,
                                                    ZxSArray<sFACETRIANGLESBOXES*>&,
                                                    ZxSArray<sFACETRIANGLESBOXES*>&,
                                                    const ZxTArray<std::uint32_t>*) const
{
  return -1;
}

// ---- kind 1: tessellation array --------------------------------------------------------------

ZxOneTessPointer::~ZxOneTessPointer() = default;

// The total is the union of the face boxes just computed. It is optional and is written only on
// success, so a caller must not read it after a failure.
int ZxOneTessPointer::ComputeFaceBoxes(ZxSArray<ZxgBoundingBox>& faceBoxes, const ZxMatrix* matrix,
                                       ZxgBoundingBox* total) const
{
  if (m_array == nullptr)
    return -1;
  const int status = ZxTessData::ComputeFaceBoxes(*m_array, faceBoxes, matrix);
  if (status != 0)
    return status;
  if (total != nullptr)
    UnionOfBoxes(faceBoxes, *total);
  return 0;
}

std::uint32_t ZxOneTessPointer::NumberOfFaces() const
{
  return m_array != nullptr ? m_array->elements.GetCount() : 0u;
}

int ZxOneTessPointer::GetFaceTrianglesBoxes(const ZxTArray<std::uint32_t>& faces, const ZxMatrix* matrix, double d,
                                            ZxSArray<sFACETRIANGLESBOXES*>& out,
                                            ZxSArray<sFACETRIANGLESBOXES*>& cache,
                                            const ZxTArray<std::uint32_t>*) const
{
  if (m_array == nullptr)
    return -1;
  // The pool is looked up per face because elements of one array can have different pools. The
  // widening d is applied here, as the boxes are made, so records already in a cache keep the d
  // they were made with.
  return FaceRecordsThroughCache(NumberOfFaces(), faces, out, cache,
                                 [&](std::uint32_t f, sFACETRIANGLESBOXES*& record) {
                                   const ZxSolidFaceTessData& element = ArrayElement(*m_array, f);
                                   const ZxPtr<ZxPoolOfPoints> pool(GetTessArrayElementPool(*m_array, f));
                                   ComputeFaceTrianglesBoxesOfTess(element.triangles, pool, matrix, d, record);
                                 });
}

// A missing array answers 0 with all sizes zero, unlike ComputeFaceBoxes, which answers -1 for it.
// Points and normals are counted from the array's shared pool, triangles from the elements.
int ZxOneTessPointer::GetSizes(std::uint32_t& points, std::uint32_t& normals, std::uint32_t& faces,
                               std::uint32_t& triangles) const
{
  points = normals = faces = triangles = 0;
  if (m_array == nullptr)
    return 0;
  faces = m_array->elements.GetCount();
  if (faces == 0)
    return 0;
  const ZxPoolOfPoints* pool = m_array->GetPointPool();
  if (pool != nullptr)
  {
    points = pool->GetCoordinates().GetCount() / 3;
    // The type test is what makes the static_cast valid; a pool of another kind leaves normals at
    // 0.
    if (pool->IsKindOf(ZxTypeId_NormalizedPoolOfPoints))
      normals = static_cast<const ZxNormalizedPoolOfPoints*>(pool)->GetNormals().GetCount() / 3;
  }
  for (std::uint32_t f = 0; f < faces; ++f)
    triangles += ArrayElement(*m_array, f).triangles.GetCount();
  return 0;
}

// ---- kind 2: poly-brep ----------------------------------------------------------------------

ZxOnePolyBrepDataPointer::~ZxOnePolyBrepDataPointer() = default;

int ZxOnePolyBrepDataPointer::ComputeFaceBoxes(ZxSArray<ZxgBoundingBox>& faceBoxes, const ZxMatrix* matrix,
                                               ZxgBoundingBox* total) const
{
  if (m_data == nullptr)
    return -1;
  const int status = m_data->ComputeFaceBoxes(faceBoxes, matrix);
  if (status != 0)
    return status;
  if (total != nullptr)
    UnionOfBoxes(faceBoxes, *total);
  return 0;
}

std::uint32_t ZxOnePolyBrepDataPointer::NumberOfFaces() const
{
  return m_data != nullptr ? m_data->GetNumberOfFaces() : 0u;
}

// This kind supplies no triangle records: out and cache stay as they were, and the caller has to
// act on the -1.
int ZxOnePolyBrepDataPointer::GetFaceTrianglesBoxes(const ZxTArray<std::uint32_t>&, const ZxMatrix*, double,
                                                    ZxSArray<sFACETRIANGLESBOXES*>&,
                                                    ZxSArray<sFACETRIANGLESBOXES*>&,
                                                    const ZxTArray<std::uint32_t>*) const
{
  return -1;
}

int ZxOnePolyBrepDataPointer::GetSizes(std::uint32_t& points, std::uint32_t& normals, std::uint32_t& faces,
                                       std::uint32_t& triangles) const
{
  points = normals = faces = triangles = 0;
  if (m_data == nullptr)
    return 0;
  faces = m_data->GetNumberOfFaces();
  triangles = m_data->GetNumberOfTriangles();
  const ZxPoolOfPoints* pool = m_data->pool.Get();
  // Unlike a missing poly-brep, which yields zero sizes, a poly-brep without a pool stops here.
  ZxStrongAssert(pool != nullptr);
  points = pool->GetCoordinates().GetCount() / 3;
  if (pool->IsKindOf(ZxTypeId_NormalizedPoolOfPoints))
    normals = static_cast<const ZxNormalizedPoolOfPoints*>(pool)->GetNormals().GetCount() / 3;
  return 0;
}

// ---- kind 3: one tessellation pointer -------------------------------------------------------

ZxOneAnyTessDataPointer::~ZxOneAnyTessDataPointer() = default;

int ZxOneAnyTessDataPointer::ComputeFaceBoxes(ZxSArray<ZxgBoundingBox>& faceBoxes, const ZxMatrix* matrix,
                                              ZxgBoundingBox* total) const
{
  ZxgBoundingBox local;
  int status = 0;
  // With a single face its box is the total box, so local serves as both and the list in scratch
  // is discarded. In this branch faceBoxes ends with exactly one entry even when the status is a
  // failure, so the status must be checked first.
  if (NumberOfFaces() == 1)
  {
    ZxSArray<ZxgBoundingBox> scratch;
    status = ZxAnyTessData::ComputeFaceBoxes(m_tess, &local, scratch, matrix);
    faceBoxes.SetSize(0);
    faceBoxes.Add(local);
  }
  else
  {
    status = ZxAnyTessData::ComputeFaceBoxes(m_tess, &local, faceBoxes, matrix);
  }
  // The local box exists because total may be null, and it keeps the caller's box unchanged on
  // failure.
  if (status == 0 && total != nullptr)
    *total = local;
  return status;
}

std::uint32_t ZxOneAnyTessDataPointer::NumberOfFaces() const
{
  return RecordCount(m_tess);
}

const ZxAnySolidFaceTessData* ZxOneAnyTessDataPointer::GetFaceRecords(std::uint32_t& count, int) const
{
  return RecordsOf(m_tess, count);
}

// What the void pointer refers to depends on the kind: here it is the tessellation pointer itself,
// for a group an array of such pointers. The count is 1 even if the pointer is null.
const void* ZxOneAnyTessDataPointer::GetData(std::uint32_t& count) const
{
  count = 1;
  return m_tess;
}

const float* ZxOneAnyTessDataPointer::GetCoordinates(int) const
{
  const ZxAnyTessData* data = TessOf(m_tess);
  return data != nullptr ? data->GetCoordinates() : nullptr;
}

const void* ZxOneAnyTessDataPointer::GetAuxiliaryArray(int) const
{
  const ZxAnyTessData* data = TessOf(m_tess);
  return data != nullptr ? data->GetAuxiliaryArray() : nullptr;
}

int ZxOneAnyTessDataPointer::GetFaceTrianglesBoxes(const ZxTArray<std::uint32_t>& faces, const ZxMatrix* matrix,
                                                   double, ZxSArray<sFACETRIANGLESBOXES*>& out,
                                                   ZxSArray<sFACETRIANGLESBOXES*>& cache,
                                                   const ZxTArray<std::uint32_t>*) const
{
  // Without a tessellation the count is 0, so any listed face trips the range assert in
  // FaceRecordsThroughCache before records is dereferenced, and an empty list answers 0. The
  // distance argument is not applied, so unlike those of a tessellation array these boxes are not
  // widened.
  std::uint32_t count = 0;
  const ZxAnySolidFaceTessData* records = RecordsOf(m_tess, count);
  const float* coordinates = GetCoordinates(0);
  const void* entries = GetAuxiliaryArray(0);
  return FaceRecordsThroughCache(count, faces, out, cache, [&](std::uint32_t f, sFACETRIANGLESBOXES*& record) {
    record = new sFACETRIANGLESBOXES();
    records[f].ComputeTrianglesBoxes(coordinates, entries, record->boxes, matrix, 1);
  });
}

int ZxOneAnyTessDataPointer::GetSizes(std::uint32_t& points, std::uint32_t& normals, std::uint32_t& faces,
                                      std::uint32_t& triangles) const
{
  // AddTessSizes adds to what it finds, so the outputs must start from zero. It also asserts that
  // data is present, so this call needs a pointer that holds a tessellation.
  points = normals = faces = triangles = 0;
  faces = RecordCount(m_tess);
  AddTessSizes(m_tess, points, normals, triangles);
  return 0;
}

// Appends one box per triangle in the iterator's order and does not clear boxes first, so a caller
// wanting this face alone passes an empty list. The face number must be in range even for a
// tessellation that cannot be iterated, because the assert comes before that test.
int ZxOneAnyTessDataPointer::ComputeTrianglesBoxesOfFace(int face, ZxSArray<ZxgBoundingBox>& boxes,
                                                         const ZxMatrix* matrix) const
{
  std::uint32_t count = 0;
  const ZxAnySolidFaceTessData* records = RecordsOf(m_tess, count);
  ZxStrongAssert(face >= 0 && std::uint32_t(face) < count);
  const ZxAnyTessData* data = TessOf(m_tess);
  if (data == nullptr || !IsIterableTessellation(*data))
    return -1;
  ZxAnyIteratorTriangle iterator(records + face, data);
  const float* corners[3] = {nullptr, nullptr, nullptr};
  while (iterator.NextTrianglePoints(corners) != ZxIteratorDone)
  {
    ZxgBoundingBox box;
    BoxOfCorners(corners, matrix, box);
    boxes.Add(box);
  }
  return 0;
}

int ZxOneAnyTessDataPointer::GetFaceTrianglesBoxesByFace(const ZxTArray<std::uint32_t>& faces,
                                                         const ZxMatrix* matrix, double,
                                                         ZxSArray<sFACETRIANGLESBOXES*>& out,
                                                         ZxSArray<sFACETRIANGLESBOXES*>& cache,
                                                         const ZxTArray<std::uint32_t>*) const
{
  // Gives the same kind of records as GetFaceTrianglesBoxes, but takes the corners from a triangle
  // iterator and boxes them one by one.
  return FaceRecordsThroughCache(NumberOfFaces(), faces, out, cache,
                                 [&](std::uint32_t f, sFACETRIANGLESBOXES*& record) {
                                   record = new sFACETRIANGLESBOXES();
                                   ComputeTrianglesBoxesOfFace(int(f), record->boxes, matrix);
                                 });
}

// ---- kind 4: group --------------------------------------------------------------------------

ZxGroupOfAnyTessDataPointer::ZxGroupOfAnyTessDataPointer(const ZxSArray<const ZxAnyTessDataPointer*>& members,
                                                         const ZxSArray<ZxMatrix*>& matrices)
{
  // The two lists run in parallel: matrix i, or null, places member i. Only pointers are copied,
  // and the group becomes the owner of the matrices, so the caller must not delete them
  // afterwards.
  m_members.Append(members);
  m_matrices.Append(matrices);
}

ZxGroupOfAnyTessDataPointer::~ZxGroupOfAnyTessDataPointer()
{
  m_members.RemoveAll();
  // Only the matrices are freed; the members belong to the caller. Null entries need no test,
  // since deleting null does nothing.
  for (std::uint32_t i = 0; i < m_matrices.GetCount(); ++i)
    delete m_matrices[int(i)];
  m_matrices.RemoveAll();
}

// Appends the boxes member by member, which defines the group's face numbering: with members of
// three and two faces, box 4 is face 1 of the second member. The list is not cleared here.
int ZxGroupOfAnyTessDataPointer::ComputeFaceBoxes(ZxSArray<ZxgBoundingBox>& faceBoxes, const ZxMatrix* matrix,
                                                  ZxgBoundingBox* total) const
{
  ZxgBoundingBox accumulated;
  int status = 0;
  for (std::uint32_t i = 0; i < m_members.GetCount(); ++i)
  {
    const ZxMatrix* own = m_matrices[int(i)];
    // Declared inside the loop so that no member inherits the placement of the one before. When
    // neither matrix is given, used stays null, which stands for the identity.
    ZxMatrix product;
    const ZxMatrix* used = nullptr;
    if (matrix != nullptr || own != nullptr)
    {
      if (matrix != nullptr)
        product = *matrix;
      if (own != nullptr)
        product.PreMultiply(*own);
      used = &product;
    }
    ZxgBoundingBox memberTotal;
    const int memberStatus = AppendPointerFaceBoxes(m_members[int(i)], used, faceBoxes, memberTotal);
    // The first failure is remembered but the loop goes on, so later members still receive their
    // positions in faceBoxes.
    if (memberStatus != 0 && status == 0)
      status = memberStatus;
    accumulated.AddBox(memberTotal);
  }
  if (status == 0 && total != nullptr)
    *total = accumulated;
  return status;
}

std::uint32_t ZxGroupOfAnyTessDataPointer::NumberOfFaces() const
{
  std::uint32_t faces = 0;
  for (int i = int(m_members.GetCount()) - 1; i >= 0; --i)
    faces += RecordCount(m_members[i]);
  return faces;
}

// The records are those of one member, numbered from 0 within it. A face number of the whole group
// must first be reduced by the face counts of the members before it.
const ZxAnySolidFaceTessData* ZxGroupOfAnyTessDataPointer::GetFaceRecords(std::uint32_t& count, int member) const
{
  ZxStrongAssert(member >= 0 && std::uint32_t(member) < m_members.GetCount());
  return RecordsOf(m_members[member], count);
}

const void* ZxGroupOfAnyTessDataPointer::GetData(std::uint32_t& count) const
{
  count = m_members.GetCount();
  // Points into the group's own list, so it is usable only while the group exists and that list is
  // unchanged.
  return m_members.GetData();
}

const float* ZxGroupOfAnyTessDataPointer::GetCoordinates(int member) const
{
  ZxStrongAssert(member >= 0 && std::uint32_t(member) < m_members.GetCount());
  const ZxAnyTessData* data = TessOf(m_members[member]);
  return data != nullptr ? data->GetCoordinates() : nullptr;
}

const void* ZxGroupOfAnyTessDataPointer::GetAuxiliaryArray(int member) const
{
  ZxStrongAssert(member >= 0 && std::uint32_t(member) < m_members.GetCount());
  const ZxAnyTessData* data = TessOf(m_members[member]);
  return data != nullptr ? data->GetAuxiliaryArray() : nullptr;
}

int ZxGroupOfAnyTessDataPointer::GetSizes(std::uint32_t& points, std::uint32_t& normals, std::uint32_t& faces,
                                          std::uint32_t& triangles) const
{
  // Zeroed once, ahead of the loop, because each member adds its share. Every member must hold a
  // tessellation, or AddTessSizes asserts.
  points = normals = faces = triangles = 0;
  for (int i = int(m_members.GetCount()) - 1; i >= 0; --i)
  {
    faces += RecordCount(m_members[i]);
    AddTessSizes(m_members[i], points, normals, triangles);
  }
  return 0;
}

// ---- kind 5: curve polyline -----------------------------------------------------------------

ZxOneCurveTessPointer::~ZxOneCurveTessPointer() = default;

// The whole polyline counts as one face, so its single box is also the total. The box is appended,
// so a reused list keeps its earlier entries. Anything but a wire tessellation answers -1 and
// changes nothing.
int ZxOneCurveTessPointer::ComputeFaceBoxes(ZxSArray<ZxgBoundingBox>& faceBoxes, const ZxMatrix* matrix,
                                            ZxgBoundingBox* total) const
{
  if (m_curveTess == nullptr || !m_curveTess->IsKindOf(ZxTypeId_WireTessData))
    return -1;
  ZxgBoundingBox box;
  m_curveTess->ComputeBox(box, matrix);
  if (total != nullptr)
    *total = box;
  faceBoxes.Add(box);
  return 0;
}

const void* ZxOneCurveTessPointer::GetData(std::uint32_t& count) const
{
  // The count is 1 even without a tessellation, so a caller has to test the pointer and not the
  // count.
  count = 1;
  return m_curveTess;
}
