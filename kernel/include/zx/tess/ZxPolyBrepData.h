#pragma once
#include <cstdint>

#include <zx/base/ZxExport.h>
#include <zx/containers/ZxPtr.h>
#include <zx/containers/ZxSArray.h>
#include <zx/containers/ZxTArray.h>
#include <zx/geom/ZxMatrix.h>
#include <zx/geom/ZxgAxis2Placement.h>
#include <zx/geom/ZxgBoundingBox.h>
#include <zx/tess/ZxAnySolidFaceTessData.h>
#include <zx/tess/ZxPoolOfPoints.h>
#include <zx/tess/ZxTessData.h>
#include <zx/tess/ZxTessPrimitives.h>
#include <zx/tess/ZxTessRecords.h>

// The polybrep tessellation: a counted point pool and the primitive arrays, with and without
// normals. Its faces are its triangle ranges: range f holds the triangles first to last of the
// numbering over `triangles` followed by `trianglesNoNormal`. (Fans, stripes and polyfaces are
// carried but belong to no face.)
//
// SHARED POOL: a copy made by the copy constructor (or Clone) shares the source's pool object;
// adding points to, or moving, the pool of the copy changes the source as well. MakeCopy gives a
// copy with a pool of its own.
//
// As a tessellation it answers one face record per range (kind 0x20, no normals), built when
// asked and rebuilt when a triangle list, the ranges or the pool's size change; after changing
// triangles in place call Invalidate.
class ZX_KERNEL_API ZxPolyBrepData : public ZxTessData
{
public:
  // Takes pool (count + 1 when not null), nine empty arrays, the tolerance, the flag false and a
  // default tag.
  ZxPolyBrepData(ZxPoolOfPoints* pool, double tolerance);
  // The root part fresh, the pool SHARED with the source, the nine arrays copied, tolerance and
  // flag copied, a default tag.
  ZxPolyBrepData(const ZxPolyBrepData& source);
  ZxPolyBrepData& operator=(const ZxPolyBrepData&) = delete;
  ~ZxPolyBrepData() override;

  int GetType() const override { return ZxTypeId_PolyBrepData; }
  bool IsKindOf(int typeId) const override
  {
    return typeId == ZxTypeId_PolyBrepData || ZxTessData::IsKindOf(typeId);
  }

  // A new object (count 0) made by the copy constructor, sharing the pool; null when the
  // allocation gives null.
  virtual ZxPolyBrepData* Clone() const;
  // A new object (count 0) with a copy of the pool of its own into out. Answers 0, -1 when an
  // allocation fails.
  int MakeCopy(ZxPolyBrepData*& out) const;

  ZxPoolOfPoints* GetPoolOfPoints() const override { return pool.Get(); }
  void SetPoolOfPoints(ZxPoolOfPoints* newPool) override;

  const float* GetCoordinates() const override;
  std::uint32_t GetCoordinateCount() const override;
  const float* GetNormalArray() const override;
  std::uint32_t GetNormalCount() const override;
  const void* QueryTessDataB() const override;
  std::uint32_t GetEntryCount() const override;
  const ZxAnySolidFaceTessData* GetFaceRecords(std::uint32_t& count) const override;

  std::uint32_t GetNumberOfFaces() const { return ranges.GetCount(); }
  std::uint32_t GetFaceCount() const override { return ranges.GetCount(); }
  // Triangles of the two triangle lists.
  std::uint32_t GetNumberOfTriangles() const { return triangles.GetCount() + trianglesNoNormal.GetCount(); }
  // One bit per non-empty primitive array, in field order: 1 polyfaces, 2 triangles, 4 fans,
  // 8 stripes, 16 to 128 the same without normals.
  std::uint32_t GetContentMask() const;

  // Appends a range of triangles first to last as a new face. Answers the face index.
  std::uint32_t AddFace(std::uint32_t first, std::uint32_t last, std::uint16_t style = 0xFFFF);
  // The triangles of face: those with normals into withNormals, those without into
  // withoutNormals (both replaced). Answers 0, -1 when face is out of range or its range does
  // not lie within the triangle lists.
  int GetFaceTriangles(int face, ZxSArray<ZxTriangle>& withNormals, ZxSArray<ZxTriangleNoNormal>& withoutNormals) const;
  // The three corner offsets of triangle t of the numbering. Answers 0, -1 when out of range.
  int GetTriangleCorners(std::uint32_t t, std::uint32_t corners[3]) const;

  // One box per face, in face order, of its triangles under matrix (null: none); boxes is
  // replaced. Answers 0, or -1 (nothing written) without pool or with a corner outside it.
  int ComputeFaceBoxes(ZxSArray<ZxgBoundingBox>& boxes, const ZxMatrix* matrix) const;
  static int ComputeFaceBoxes(const ZxPolyBrepData& data, ZxSArray<ZxgBoundingBox>& boxes, const ZxMatrix* matrix)
  {
    return data.ComputeFaceBoxes(boxes, matrix);
  }
  // One box per listed triangle of the numbering (all when list is empty), under matrix.
  int ComputeTrianglesBoxes(const ZxTArray<std::uint32_t>& list, ZxSArray<ZxgBoundingBox>& boxes,
                            const ZxMatrix* matrix) const;
  // The box of every triangle corner under matrix. 0, or -1 when empty.
  int ComputeBox(ZxgBoundingBox& box, const ZxMatrix* matrix) const override;

  // Completes the data after it was filled: without ranges, all triangles become one face; the
  // normals of the triangles without normals are computed from the pool; the face records are
  // rebuilt. Points are neither merged nor removed. Answers 0, -1 without pool.
  int Finalize();
  // Moves the whole polybrep: every point p becomes location + scale (p.x X + p.y Y + p.z Z); the
  // normals turn with the axes. The pool is changed in place, and so are the copies sharing it.
  void TransformByPlacement(const ZxgAxis2Placement& placement, double scale);
  // Drops the face records built from the data, so that they are rebuilt when next asked.
  void Invalidate();
  // The closed-solid answer kept with the data: 1 or 0, or -1 when it is not known (never asked,
  // or dropped with the face records: by Invalidate or a change of the triangle lists, the ranges
  // or the pool's size).
  int GetKeptSolidAnswer() const;
  void KeepSolidAnswer(bool solid) const;

  ZxPtr<ZxPoolOfPoints> pool;
  ZxSArray<ZxPolyFace> polyFaces;
  ZxSArray<ZxTriangle> triangles;
  ZxSArray<ZxTriangleFan> fans;
  ZxSArray<ZxTriangleStripe> stripes;
  ZxSArray<ZxPolyFaceNoNormal> polyFacesNoNormal;
  ZxSArray<ZxTriangleNoNormal> trianglesNoNormal;
  ZxSArray<ZxTriangleFanNoNormal> fansNoNormal;
  ZxSArray<ZxTriangleStripeNoNormal> stripesNoNormal;
  ZxSArray<ZxTriangleRange> ranges;
  double tolerance = 0.0;
  bool flag = false;
  ZxTessTag tag;

private:
  void UpdateFaceRecords() const;

  // The face records built from the ranges, their entries, and what they were built from.
  mutable ZxSArray<ZxAnySolidFaceTessData> m_faceRecords;
  mutable ZxTArray<std::uint32_t> m_entries;
  mutable bool m_recordsValid = false;
  mutable std::uint32_t m_builtFrom[4] = {0, 0, 0, 0};
  mutable int m_solidAnswer = -1;
  mutable std::uint32_t m_solidFrom[4] = {0, 0, 0, 0};
};
