#pragma once
#include <cstdint>

#include <zx/base/ZxExport.h>
#include <zx/base/ZxMemoryManageableObject.h>
#include <zx/containers/ZxPtr.h>
#include <zx/containers/ZxSArray.h>
#include <zx/geom/ZxMatrix.h>
#include <zx/geom/ZxgBoundingBox.h>

class ZxAnySolidFaceTessData;
class ZxAnyTessDataPointer;
struct ZxWireItem;

// Base of every tessellation: a counted object answering its float coordinates (x, y, z per
// point), its normals and its face records. Its own fields (three words, a pointer, a flag and a
// word) are zero by default; the kernel gives them no meaning callers rely on.
//
// Face records (ZxAnySolidFaceTessData) hold index lists into an entry array, the tessellation's
// second data array (QueryTessDataB); an entry is a float offset (three times a point index) into
// the coordinates or the normals. The triangle iterators decode them.
class ZX_KERNEL_API ZxAnyTessData : public ZxMemoryManageableObject
{
public:
  ZxAnyTessData() = default;
  ZxAnyTessData(const ZxAnyTessData&) = default;
  ZxAnyTessData& operator=(const ZxAnyTessData&) = default;
  ~ZxAnyTessData() override;

  int GetType() const override { return ZxTypeId_AnyTessData; }
  bool IsKindOf(int typeId) const override
  {
    return typeId == ZxTypeId_AnyTessData || ZxMemoryManageableObject::IsKindOf(typeId);
  }

  // Point coordinates and their count of floats (three per point); null and 0 when there are none.
  virtual const float* GetCoordinates() const;
  virtual std::uint32_t GetCoordinateCount() const;
  // Normals (three floats each) and their count of floats.
  virtual const float* GetNormalArray() const;
  virtual std::uint32_t GetNormalCount() const;
  // The two data arrays handed to the triangle readers with a face record: A the coordinates,
  // B the entry array of the face records (null when the kind has none).
  virtual const void* QueryTessDataA() const;
  virtual const void* QueryTessDataB() const;
  const void* GetTessDataB() const { return QueryTessDataB(); }
  const void* GetAuxiliaryArray() const { return QueryTessDataB(); }
  // Number of 32-bit entries in the array QueryTessDataB answers (0 when the kind has none).
  virtual std::uint32_t GetEntryCount() const;

  // The face records of the whole tessellation, in face order, and their count; null (count 0)
  // when the kind has none.
  virtual const ZxAnySolidFaceTessData* GetFaceRecords(std::uint32_t& count) const;
  // The record of one face, or null when face is out of range.
  const ZxAnySolidFaceTessData* GetSolidFaceTessData(int face) const;
  std::uint32_t GetSolidFaceCount() const;
  // Number of faces: one per face record, or for a raw tessellation (one record whose triangle
  // groups tell their faces) the greatest face of a group plus one.
  virtual std::uint32_t GetFaceCount() const { return GetSolidFaceCount(); }
  std::uint32_t GetNumberOfFaces() const { return GetSolidFaceCount(); }

  // The face records a tessellation pointer selects, and their count: every face when its face
  // index is -1, else the one face (count 1). Null (count 0) for a null pointer, a pointer without
  // tessellation, a kind without face records or a face index out of range.
  static const ZxAnySolidFaceTessData* GetSolidFaceTessData(const ZxAnyTessDataPointer* pointer,
                                                            std::uint32_t& count);

  // One box per selected face record, in face order, of the face's triangle corners under matrix
  // (null: none); boxes is replaced. A face without triangles gets the empty box. total (when not
  // null) receives the union. Answers 0, or -1 (nothing written) when the pointer selects no
  // face record.
  static int ComputeFaceBoxes(const ZxAnyTessDataPointer* pointer, ZxgBoundingBox* total,
                              ZxSArray<ZxgBoundingBox>& boxes, const ZxMatrix* matrix);
  // The box of one face record of this tessellation under matrix. Answers 0, -1 when it is empty.
  int ComputeFaceBox(const ZxAnySolidFaceTessData& record, ZxgBoundingBox& box, const ZxMatrix* matrix) const;
  // The box of every point under matrix. Answers 0, -1 when there are no points.
  virtual int ComputeBox(ZxgBoundingBox& box, const ZxMatrix* matrix) const;
  // Number of triangles of all face records.
  std::uint32_t GetTriangleCount() const;
  // Removes face i and its triangles; the faces below i keep their numbers. Answers 0, -1 when
  // i is out of range or the kind cannot remove faces.
  virtual int RemoveFace(int i);
  // Brings derived data up to date after the records were changed (colours set). Answers 0.
  virtual int Update();

  // Loop wires of the faces (see zx/tess/ZxWireTessData.h): the wire items of one face record
  // of this tessellation and their count (null, 0 when the face keeps no wires), and the array
  // of wire point offsets the items index (null, 0 when there is none).
  virtual const ZxWireItem* GetWireItems(const ZxAnySolidFaceTessData* record, std::uint32_t& count) const;
  virtual const std::uint32_t* GetWirePoints(std::uint32_t& count) const;
  // True when the face keeps no wires: its edges must come from its triangles.
  bool HasNoWireEdges(const ZxAnySolidFaceTessData* record) const;

  std::uint32_t word0 = 0;
  std::uint32_t word1 = 0;
  std::uint32_t word2 = 0;
  void* pointer = nullptr;
  bool flag = false;
  std::uint32_t word3 = 0;
};

// A tessellation and a face index (-1: all faces), the form in which analyses take the
// tessellation of an item (type 1000222).
class ZX_KERNEL_API ZxAnyTessDataPointer : public ZxMemoryManageableObject
{
public:
  ZxAnyTessDataPointer() = default;
  // Shares data (count + 1) and stores the face index.
  ZxAnyTessDataPointer(const ZxPtr<ZxAnyTessData>& data, int face);
  ZxAnyTessDataPointer(const ZxAnyTessDataPointer&) = default;
  ZxAnyTessDataPointer& operator=(const ZxAnyTessDataPointer&) = default;
  ~ZxAnyTessDataPointer() override;

  int GetType() const override;
  bool IsKindOf(int typeId) const override;

  const ZxAnySolidFaceTessData* GetSolidFaceTessData(std::uint32_t& count) const
  {
    return ZxAnyTessData::GetSolidFaceTessData(this, count);
  }

  ZxPtr<ZxAnyTessData> data;
  int face = -1;
};

// Number of points of the tessellation a pointer holds: 0 without tessellation, else its float
// count divided by 3.
ZX_KERNEL_API std::uint32_t GetAnyTessPointCount(const ZxAnyTessDataPointer* pointer);
