#pragma once
#include <cstdint>

#include <zx/base/ZxMemoryManageableObject.h>
#include <zx/containers/ZxPtr.h>
#include <zx/containers/ZxSArray.h>
#include <zx/containers/ZxTArray.h>
#include <zx/containers/ZxTStructArray.h>
#include <zx/geom/ZxMatrix.h>
#include <zx/geom/ZxgBoundingBox.h>
#include <zx/tess/ZxTessRecords.h>

#include "foundation/ZxAvelExport.h"

class ZxAnySolidFaceTessData;
class ZxAnyTessData;
class ZxAnyTessDataPointer;
class ZxArrayOfTessData;
class ZxPolyBrepData;
class ZxPoolOfPoints;

// The triangle boxes of one face: one box per triangle, at the triangle's index within the face.
// Made with plain new; whoever holds the cache it ends up in deletes it.
struct ZX_AVEL_API sFACETRIANGLESBOXES
{
  // ComputeFaceTrianglesBoxesOfTess leaves in it the index of the last triangle whose box it
  // stored; the other builders leave it 0.
  std::uint32_t index = 0;
  ZxSArray<ZxgBoundingBox> boxes;
};

// A uniform view of one tessellated body for the distance searches: it holds (without owning)
// one kind of kernel tessellation and answers its face boxes, faces, face records, data, triangle
// boxes and sizes. Operations a kind does not provide answer as this base: -1 for boxes and sizes,
// 0 or null for the others.
class ZX_AVEL_API ZxMultiTessPointer : public ZxMemoryManageableObject
{
public:
  ZxMultiTessPointer() = default;
  ZxMultiTessPointer(const ZxMultiTessPointer&) = default;
  ZxMultiTessPointer& operator=(const ZxMultiTessPointer&) = default;
  ~ZxMultiTessPointer() override;

  // 1 tessellation array, 2 poly-brep, 3 any-tessellation pointer, 4 group, 5 curve polyline.
  virtual int Kind() const { return 0; }
  // A new pointer of the same kind over the same data (a group with copies of its matrices), or
  // null when it cannot be made.
  virtual ZxMultiTessPointer* Duplicate() const;
  // One box per face under matrix (null: none) into faceBoxes (appended to by the group, replaced
  // by the others); total (may be null) receives their union. Answers 0 or the kernel's status.
  virtual int ComputeFaceBoxes(ZxSArray<ZxgBoundingBox>& faceBoxes, const ZxMatrix* matrix,
                               ZxgBoundingBox* total) const;
  virtual std::uint32_t NumberOfFaces() const { return 0; }
  // The face records of a member (the held tessellation for kind 3) and their count.
  virtual const ZxAnySolidFaceTessData* GetFaceRecords(std::uint32_t& count, int member) const;
  // The held data and its count of members.
  virtual const void* GetData(std::uint32_t& count) const;
  virtual const float* GetCoordinates(int member) const;
  virtual const void* GetAuxiliaryArray(int member) const;
  // One triangle-box record per listed face into out (same positions); a face listed twice
  // shares one record; every new record is appended to cache, whose holder deletes it.
  virtual int GetFaceTrianglesBoxes(const ZxTArray<std::uint32_t>& faces, const ZxMatrix* matrix, double d,
                                    ZxSArray<sFACETRIANGLESBOXES*>& out, ZxSArray<sFACETRIANGLESBOXES*>& cache,
                                    const ZxTArray<std::uint32_t>* extra) const;
  // Points, normals, faces and triangles of the body (all set to 0 first).
  virtual int GetSizes(std::uint32_t& points, std::uint32_t& normals, std::uint32_t& faces,
                       std::uint32_t& triangles) const;
  virtual int ComputeTrianglesBoxesOfFace(int face, ZxSArray<ZxgBoundingBox>& boxes, const ZxMatrix* matrix) const;
  virtual int GetFaceTrianglesBoxesByFace(const ZxTArray<std::uint32_t>& faces, const ZxMatrix* matrix, double d,
                                          ZxSArray<sFACETRIANGLESBOXES*>& out,
                                          ZxSArray<sFACETRIANGLESBOXES*>& cache,
                                          const ZxTArray<std::uint32_t>* extra) const;
};

// Kind 1: a tessellation array, one face per element, all on the array's point pool.
class ZX_AVEL_API ZxOneTessPointer : public ZxMultiTessPointer
{
public:
  explicit ZxOneTessPointer(const ZxArrayOfTessData* array) : m_array(array) {}
  ~ZxOneTessPointer() override;

  int Kind() const override { return 1; }
  ZxMultiTessPointer* Duplicate() const override;
  int ComputeFaceBoxes(ZxSArray<ZxgBoundingBox>& faceBoxes, const ZxMatrix* matrix,
                       ZxgBoundingBox* total) const override;
  std::uint32_t NumberOfFaces() const override;
  int GetFaceTrianglesBoxes(const ZxTArray<std::uint32_t>& faces, const ZxMatrix* matrix, double d,
                            ZxSArray<sFACETRIANGLESBOXES*>& out, ZxSArray<sFACETRIANGLESBOXES*>& cache,
                            const ZxTArray<std::uint32_t>* extra) const override;
  int GetSizes(std::uint32_t& points, std::uint32_t& normals, std::uint32_t& faces,
               std::uint32_t& triangles) const override;

  const ZxArrayOfTessData* GetArray() const { return m_array; }

private:
  const ZxArrayOfTessData* m_array = nullptr;
};

// Kind 2: poly-brep data, its faces the data's triangle ranges.
class ZX_AVEL_API ZxOnePolyBrepDataPointer : public ZxMultiTessPointer
{
public:
  explicit ZxOnePolyBrepDataPointer(const ZxPolyBrepData* data) : m_data(data) {}
  ~ZxOnePolyBrepDataPointer() override;

  int Kind() const override { return 2; }
  ZxMultiTessPointer* Duplicate() const override;
  int ComputeFaceBoxes(ZxSArray<ZxgBoundingBox>& faceBoxes, const ZxMatrix* matrix,
                       ZxgBoundingBox* total) const override;
  std::uint32_t NumberOfFaces() const override;
  // Answers -1: no caller asks this kind for triangle boxes.
  int GetFaceTrianglesBoxes(const ZxTArray<std::uint32_t>& faces, const ZxMatrix* matrix, double d,
                            ZxSArray<sFACETRIANGLESBOXES*>& out, ZxSArray<sFACETRIANGLESBOXES*>& cache,
                            const ZxTArray<std::uint32_t>* extra) const override;
  int GetSizes(std::uint32_t& points, std::uint32_t& normals, std::uint32_t& faces,
               std::uint32_t& triangles) const override;

  const ZxPolyBrepData* GetPolyBrepData() const { return m_data; }

private:
  const ZxPolyBrepData* m_data = nullptr;
};

// Kind 3: one tessellation pointer (a tessellation and a face index, -1 = all faces); its faces
// are the face records the pointer selects.
class ZX_AVEL_API ZxOneAnyTessDataPointer : public ZxMultiTessPointer
{
public:
  explicit ZxOneAnyTessDataPointer(const ZxAnyTessDataPointer* tess) : m_tess(tess) {}
  ~ZxOneAnyTessDataPointer() override;

  int Kind() const override { return 3; }
  ZxMultiTessPointer* Duplicate() const override;
  int ComputeFaceBoxes(ZxSArray<ZxgBoundingBox>& faceBoxes, const ZxMatrix* matrix,
                       ZxgBoundingBox* total) const override;
  std::uint32_t NumberOfFaces() const override;
  const ZxAnySolidFaceTessData* GetFaceRecords(std::uint32_t& count, int member) const override;
  const void* GetData(std::uint32_t& count) const override;
  const float* GetCoordinates(int member) const override;
  const void* GetAuxiliaryArray(int member) const override;
  int GetFaceTrianglesBoxes(const ZxTArray<std::uint32_t>& faces, const ZxMatrix* matrix, double d,
                            ZxSArray<sFACETRIANGLESBOXES*>& out, ZxSArray<sFACETRIANGLESBOXES*>& cache,
                            const ZxTArray<std::uint32_t>* extra) const override;
  // Points and normals of the whole tessellation (also with a face index: its triangles refer to
  // the whole point array), the selected records as faces, the whole triangle count.
  int GetSizes(std::uint32_t& points, std::uint32_t& normals, std::uint32_t& faces,
               std::uint32_t& triangles) const override;
  int ComputeTrianglesBoxesOfFace(int face, ZxSArray<ZxgBoundingBox>& boxes, const ZxMatrix* matrix) const override;
  int GetFaceTrianglesBoxesByFace(const ZxTArray<std::uint32_t>& faces, const ZxMatrix* matrix, double d,
                                  ZxSArray<sFACETRIANGLESBOXES*>& out, ZxSArray<sFACETRIANGLESBOXES*>& cache,
                                  const ZxTArray<std::uint32_t>* extra) const override;

  const ZxAnyTessDataPointer* GetPointer() const { return m_tess; }

private:
  const ZxAnyTessDataPointer* m_tess = nullptr;
};

// Kind 4: a group of tessellation pointers, each with its own matrix (null = identity). Faces are
// numbered member by member in list order. The group owns the matrices, not the members.
class ZX_AVEL_API ZxGroupOfAnyTessDataPointer : public ZxMultiTessPointer
{
public:
  ZxGroupOfAnyTessDataPointer(const ZxSArray<const ZxAnyTessDataPointer*>& members,
                              const ZxSArray<ZxMatrix*>& matrices);
  ZxGroupOfAnyTessDataPointer(const ZxGroupOfAnyTessDataPointer&) = delete;
  ZxGroupOfAnyTessDataPointer& operator=(const ZxGroupOfAnyTessDataPointer&) = delete;
  ~ZxGroupOfAnyTessDataPointer() override;

  int Kind() const override { return 4; }
  ZxMultiTessPointer* Duplicate() const override;
  // Member by member, each under its own matrix and then the call's; a member that fails gets one
  // empty box per face, so that the boxes stay numbered as the faces; answers the first failure.
  int ComputeFaceBoxes(ZxSArray<ZxgBoundingBox>& faceBoxes, const ZxMatrix* matrix,
                       ZxgBoundingBox* total) const override;
  std::uint32_t NumberOfFaces() const override;
  const ZxAnySolidFaceTessData* GetFaceRecords(std::uint32_t& count, int member) const override;
  const void* GetData(std::uint32_t& count) const override;
  const float* GetCoordinates(int member) const override;
  const void* GetAuxiliaryArray(int member) const override;
  int GetSizes(std::uint32_t& points, std::uint32_t& normals, std::uint32_t& faces,
               std::uint32_t& triangles) const override;

  const ZxSArray<const ZxAnyTessDataPointer*>& GetMembers() const { return m_members; }
  const ZxSArray<ZxMatrix*>& GetMatrices() const { return m_matrices; }

private:
  ZxSArray<const ZxAnyTessDataPointer*> m_members;
  ZxSArray<ZxMatrix*> m_matrices;
};

// Kind 5: the wire (polyline) tessellation of a curve (type 1000219) and the curve's points as
// doubles, which the curve search fills (LoadCurvePoints). It has no faces and one box.
class ZX_AVEL_API ZxOneCurveTessPointer : public ZxMultiTessPointer
{
public:
  explicit ZxOneCurveTessPointer(const ZxAnyTessData* curveTess) : m_curveTess(curveTess) {}
  ZxOneCurveTessPointer(const ZxOneCurveTessPointer& source) = default;
  ZxOneCurveTessPointer& operator=(const ZxOneCurveTessPointer&) = delete;
  ~ZxOneCurveTessPointer() override;

  int Kind() const override { return 5; }
  ZxMultiTessPointer* Duplicate() const override;
  // One box, the curve's, under matrix; -1 (nothing written) without a wire tessellation.
  int ComputeFaceBoxes(ZxSArray<ZxgBoundingBox>& faceBoxes, const ZxMatrix* matrix,
                       ZxgBoundingBox* total) const override;
  const void* GetData(std::uint32_t& count) const override;

  const ZxAnyTessData* GetCurveTess() const { return m_curveTess; }
  ZxTStructArray<ZxgVector3d>& GetPoints() { return m_points; }
  const ZxTStructArray<ZxgVector3d>& GetPoints() const { return m_points; }

private:
  const ZxAnyTessData* m_curveTess = nullptr;
  ZxTStructArray<ZxgVector3d> m_points;
};

// True for the tessellations whose face records the kernel's triangle iterators read: the solid
// tessellations (type 1000215), and the poly-brep data, whose faces are its triangle ranges.
ZX_AVEL_API bool IsIterableTessellation(const ZxAnyTessData& tess);
// True when the box's maximum is not below its minimum on all three axes.
ZX_AVEL_API bool IsValidBoundingBox(const ZxgBoundingBox& box);
// out becomes the union of the boxes (united from the last to the first). Answers 0 for an empty
// list, else 0 when out is valid, -1 when every box was empty.
ZX_AVEL_API int UnionOfBoxes(const ZxSArray<ZxgBoundingBox>& boxes, ZxgBoundingBox& out);
// A new record (stored in out) with one box per triangle of the list, each taken under matrix and
// widened by d on all six sides; a triangle whose box cannot be had keeps the empty box.
ZX_AVEL_API void ComputeFaceTrianglesBoxesOfTess(const ZxSArray<ZxTriangle>& triangles,
                                                 const ZxPtr<ZxPoolOfPoints>& pool, const ZxMatrix* matrix, double d,
                                                 sFACETRIANGLESBOXES*& out);
// The pool the triangles of element e of a tessellation array refer to: the element's own, else
// the array's shared pool (null when neither exists).
ZX_AVEL_API ZxPoolOfPoints* GetTessArrayElementPool(const ZxArrayOfTessData& array, std::uint32_t e);
