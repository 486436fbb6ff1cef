#pragma once
#include <cstdint>

#include <zx/base/ZxExport.h>
#include <zx/containers/ZxPtr.h>
#include <zx/containers/ZxSArray.h>
#include <zx/containers/ZxTArray.h>
#include <zx/containers/ZxTStructArray.h>
#include <zx/tess/ZxAnySolidFaceTessData.h>
#include <zx/tess/ZxAnyTessData.h>
#include <zx/tess/ZxTessRecords.h>
#include <zx/tess/ZxWireTessData.h>

class ZxGraphicParameters;
class ZxPolyBrepData;
class ZxStoredSTessData;

// A tessellation that stores its own point coordinates (type 1000211).
class ZX_KERNEL_API ZxStoredTessData : public ZxAnyTessData
{
public:
  ZxStoredTessData();
  ZxStoredTessData(const ZxStoredTessData&) = default;
  ~ZxStoredTessData() override;

  int GetType() const override { return ZxTypeId_StoredTessData; }
  bool IsKindOf(int typeId) const override
  {
    return typeId == ZxTypeId_StoredTessData || ZxAnyTessData::IsKindOf(typeId);
  }

  const float* GetCoordinates() const override { return points.GetData(); }
  std::uint32_t GetCoordinateCount() const override { return points.GetCount(); }

  void SetShortValue(std::uint16_t value) { shortValue = value; }
  // Sets the tessellation's flag bits (0x20: made for display, not read back by analyses).
  virtual void SetFlags(std::uint32_t bits) { flags = bits; }
  std::uint32_t GetFlags() const { return flags; }
  // Appends a point and answers its float offset.
  std::uint32_t AddPoint(float x, float y, float z);

  // The vertex normals of a triangle strip of tessellation whose vertices are the points at the
  // float offsets pointEntries (triangle k made of vertices k, k + 1, k + 2, the first two
  // swapped for odd k): each is the unit sum of the normals of the strip's triangles at the
  // vertex, weighted by their areas ((0, 0, 0) when they cancel), appended to the normals of
  // tessellation; normalEntries receives their float offsets, one per vertex. False (nothing
  // added) for a null tessellation, fewer than three vertices or an offset that is not a point.
  static bool AddStripNormals(ZxStoredSTessData* tessellation, const ZxTArray<std::uint32_t>& pointEntries,
                              ZxTArray<std::uint32_t>& normalEntries);
  // Finishes a tessellation after its face records are written: *triangleCount (may be null)
  // receives the number of triangles its records describe. options and reserved are passed 0.
  // Answers 0, -1 for a null tessellation.
  static int Complete(ZxStoredTessData* tessellation, int options, std::uint32_t* triangleCount, int reserved);

  ZxTArray<float> points;
  std::uint16_t shortValue = 0;
  std::uint32_t flags = 0;
};

// A stored surface tessellation (type 1000215): normals, two further arrays and the entry array
// its face records index, a tag, two flags and a float.
class ZX_KERNEL_API ZxStoredSTessData : public ZxStoredTessData
{
public:
  ZxStoredSTessData();
  ZxStoredSTessData(const ZxStoredSTessData&) = default;
  ~ZxStoredSTessData() override;

  int GetType() const override { return ZxTypeId_StoredSolidTessData; }
  bool IsKindOf(int typeId) const override
  {
    return typeId == ZxTypeId_StoredSolidTessData || ZxStoredTessData::IsKindOf(typeId);
  }

  const float* GetNormalArray() const override { return normals.GetData(); }
  std::uint32_t GetNormalCount() const override { return normals.GetCount(); }
  const void* QueryTessDataB() const override { return entries.GetData(); }
  std::uint32_t GetEntryCount() const override { return entries.GetCount(); }

  // Appends a normal and answers its float offset.
  std::uint32_t AddNormal(float x, float y, float z);
  // A new counted copy (count 0) of the same kind, its face records copied whole; null when the
  // allocation fails or the kind cannot be copied.
  virtual ZxStoredSTessData* Duplicate() const;

  ZxTArray<float> normals;
  ZxTArray<std::uint32_t> second;
  ZxTArray<std::uint32_t> third;
  ZxTArray<std::uint32_t> entries;
  ZxTessTag tag;
  bool flag0 = false;
  bool flag1 = false;
  float value = -1.0f;
};

// A raw stored tessellation (type 1000217): one record for every triangle, its groups telling
// their faces.
class ZX_KERNEL_API ZxStoredSRawTessData : public ZxStoredSTessData
{
public:
  ZxStoredSRawTessData() = default;
  ZxStoredSRawTessData(const ZxStoredSRawTessData& source);
  ~ZxStoredSRawTessData() override;

  int GetType() const override { return ZxTypeId_StoredRawTessData; }
  bool IsKindOf(int typeId) const override
  {
    return typeId == ZxTypeId_StoredRawTessData || ZxStoredSTessData::IsKindOf(typeId);
  }

  const ZxAnySolidFaceTessData* GetFaceRecords(std::uint32_t& count) const override;
  std::uint32_t GetFaceCount() const override;
  ZxStoredSTessData* Duplicate() const override;

  // Fills this tessellation from polybrep data: its points, and one triangle group per face
  // (style the record's style word). Answers 0, -1 for null data or a corner outside its pool.
  int SetFromPolyBrep(std::uint16_t style, const ZxPolyBrepData* data, int options);
  // The same, as the display builders call it.
  int Fill(std::uint16_t style, const ZxPolyBrepData* data) { return SetFromPolyBrep(style, data, 0); }

  ZxAnySolidFaceTessData record;
};

// A calculated stored tessellation (type 1000218), base of the kinds made by tessellating items.
class ZX_KERNEL_API ZxStoredSCalcTessData : public ZxStoredSTessData
{
public:
  ZxStoredSCalcTessData() = default;
  ZxStoredSCalcTessData(const ZxStoredSCalcTessData&) = default;
  ~ZxStoredSCalcTessData() override;

  int GetType() const override { return ZxTypeId_CalculatedTessData; }
  bool IsKindOf(int typeId) const override
  {
    return typeId == ZxTypeId_CalculatedTessData || ZxStoredSTessData::IsKindOf(typeId);
  }
};

// A stored tessellation with one face record per face, in face order.
class ZX_KERNEL_API ZxStoredArrayOfSolidFaceTessData : public ZxStoredSCalcTessData
{
public:
  ZxStoredArrayOfSolidFaceTessData() = default;
  ZxStoredArrayOfSolidFaceTessData(const ZxStoredArrayOfSolidFaceTessData& source);
  ~ZxStoredArrayOfSolidFaceTessData() override;

  int GetType() const override { return ZxTypeId_StoredArrayOfSolidFaceTessData; }
  bool IsKindOf(int typeId) const override
  {
    return typeId == ZxTypeId_StoredArrayOfSolidFaceTessData || ZxStoredSCalcTessData::IsKindOf(typeId);
  }

  const ZxAnySolidFaceTessData* GetFaceRecords(std::uint32_t& count) const override;
  ZxStoredSTessData* Duplicate() const override;

  // Appends a triangle face record: count triangles, three point offsets each in corners, and
  // one normal offset per triangle in normals (null: no normals). Answers the face index.
  std::uint32_t AddTriangleFace(const std::uint32_t* corners, std::uint32_t count, const std::uint32_t* normals);
  // Removes face i and its entries from the records; the faces below i keep their numbers.
  // Answers 0, -1 when i is out of range.
  int RemoveFace(int i) override;

  // Loop wires: appends the items of face (its wires so far are replaced) and answers 0, or -1
  // when face is not a face of the tessellation. Each item's run must lie in wirePoints.
  int SetFaceWires(int face, const ZxWireItem* items, std::uint32_t count);
  const ZxWireItem* GetWireItems(const ZxAnySolidFaceTessData* record, std::uint32_t& count) const override;
  const std::uint32_t* GetWirePoints(std::uint32_t& count) const override;

  ZxSArray<ZxAnySolidFaceTessData> faces;
  ZxTArray<std::uint32_t> wirePoints;        // point offsets of every wire item, item after item
  ZxTStructArray<ZxWireItem> wireItems;      // the items of all faces, face after face
  ZxTArray<std::uint32_t> faceWires;         // per face: first item, item count (none: no wires)
};

// A calculated tessellation that keeps the parameters it was made with (also answers 1000212).
class ZX_KERNEL_API ZxCalcArrayOfSolidFaceTessData : public ZxStoredArrayOfSolidFaceTessData
{
public:
  ZxCalcArrayOfSolidFaceTessData();
  ZxCalcArrayOfSolidFaceTessData(const ZxCalcArrayOfSolidFaceTessData& source);
  ~ZxCalcArrayOfSolidFaceTessData() override;

  int GetType() const override { return ZxTypeId_CalcArrayOfSolidFaceTessData; }
  bool IsKindOf(int typeId) const override
  {
    return typeId == ZxTypeId_CalcArrayOfSolidFaceTessData || typeId == ZxTypeId_StoredTessDataWithParameters ||
           ZxStoredArrayOfSolidFaceTessData::IsKindOf(typeId);
  }

  ZxStoredSTessData* Duplicate() const override;

  ZxPtr<ZxGraphicParameters> parameters;
};
