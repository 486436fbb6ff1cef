#pragma once
#include <cstdint>

#include <zx/base/ZxExport.h>
#include <zx/containers/ZxPtr.h>
#include <zx/containers/ZxSArray.h>
#include <zx/containers/ZxTArray.h>
#include <zx/geom/ZxMatrix.h>
#include <zx/geom/ZxUVPair.h>
#include <zx/geom/ZxgBoundingBox.h>
#include <zx/tess/ZxAnyTessData.h>
#include <zx/tess/ZxPoolOfPoints.h>
#include <zx/tess/ZxTessRecords.h>

class ZxArrayOfTessData;
class ZxgSurface;

// Base of the tessellations built on a pool of points: the per-face tessellation of an array of
// tessellations and the polybrep data (type 1000081).
class ZX_KERNEL_API ZxTessData : public ZxAnyTessData
{
public:
  ZxTessData() = default;
  ZxTessData(const ZxTessData&) = default;
  ~ZxTessData() override;

  int GetType() const override { return ZxTypeId_TessData; }
  bool IsKindOf(int typeId) const override { return typeId == ZxTypeId_TessData || ZxAnyTessData::IsKindOf(typeId); }

  // The pool the tessellation's triangles refer to, or null.
  virtual ZxPoolOfPoints* GetPoolOfPoints() const;
  // Gives the tessellation another pool (count + 1, the old one released); nothing for a kind
  // without pool.
  virtual void SetPoolOfPoints(ZxPoolOfPoints* pool);
  static void SetPoolOfPoints(ZxTessData& data, ZxPoolOfPoints* pool) { data.SetPoolOfPoints(pool); }

  // One box per element of array, in element order, of the element's triangles under matrix
  // (null: none); a null element or one without triangles gets the empty box. boxes is
  // replaced. Answers 0, or -1 (nothing written) when an element has no pool to read.
  static int ComputeFaceBoxes(const ZxArrayOfTessData& array, ZxSArray<ZxgBoundingBox>& boxes,
                              const ZxMatrix* matrix);

  // The triangulation of a face in the parameter space of its surface. uvs is replaced by the
  // (u, v) of every point of the pool (entry i for the point at offset 3 i). A face tessellation
  // of a B-rep model without extra wires keeps the mesher's triangles; with extra wires its
  // triangles are rebuilt inside its loops with the wires as constraints (new points appended to
  // the pool), and regions, when given, receives a region number per triangle. mode and options
  // are accepted for the callers' arity (they pass 0, 0). Answers 0, or -1 when the kind has no
  // parameters for its points. The default answers -1.
  virtual int TriangulateFromWires(const ZxgSurface* surface, int mode, int options, ZxTArray<ZxUVPair>& uvs,
                                   bool* withRegions, ZxTArray<std::int64_t>* regions);
};

// One face of an array of tessellations: its triangles on the array's shared pool.
class ZX_KERNEL_API ZxSolidFaceTessData : public ZxTessData
{
public:
  ZxSolidFaceTessData() = default;
  explicit ZxSolidFaceTessData(ZxPoolOfPoints* pool) : pool(pool) {}
  ~ZxSolidFaceTessData() override;

  int GetType() const override { return ZxTypeId_SolidFaceTessData; }
  bool IsKindOf(int typeId) const override
  {
    return typeId == ZxTypeId_SolidFaceTessData || ZxTessData::IsKindOf(typeId);
  }

  ZxPoolOfPoints* GetPoolOfPoints() const override { return pool.Get(); }
  void SetPoolOfPoints(ZxPoolOfPoints* newPool) override { pool = newPool; }
  const float* GetCoordinates() const override;
  std::uint32_t GetCoordinateCount() const override;

  // The box of the triangles under matrix. 0, or -1 when empty or a corner lies outside the pool.
  int ComputeBox(ZxgBoundingBox& box, const ZxMatrix* matrix) const override;

  ZxSArray<ZxTriangle> triangles;
  ZxPtr<ZxPoolOfPoints> pool;
};

// A counted array of tessellations, one element per face (null elements allowed), with the point
// pool its elements share and a tag.
class ZX_KERNEL_API ZxArrayOfTessData : public ZxMemoryManageableObject
{
public:
  ZxArrayOfTessData();
  ZxArrayOfTessData(const ZxArrayOfTessData&) = delete;
  ZxArrayOfTessData& operator=(const ZxArrayOfTessData&) = delete;
  ~ZxArrayOfTessData() override;

  int GetType() const override { return ZxTypeId_ArrayOfTessData; }
  bool IsKindOf(int typeId) const override
  {
    return typeId == ZxTypeId_ArrayOfTessData || ZxMemoryManageableObject::IsKindOf(typeId);
  }

  // Holds pool: nothing when it is already held; otherwise the new one is taken (count + 1) and
  // the old one released.
  virtual void SetHandle(ZxPoolOfPoints* pool);
  void SetPointPool(ZxPoolOfPoints* pool) { SetHandle(pool); }
  ZxPoolOfPoints* GetPointPool() const { return handle.Get(); }

  // The box of every element's triangles under matrix. 0, or -1 when empty.
  int ComputeBox(ZxgBoundingBox& box, const ZxMatrix* matrix) const;

  ZxSArray<ZxPtr<ZxTessData>> elements;
  ZxPtr<ZxPoolOfPoints> handle;
  ZxTessTag tag;
};
