#pragma once
#include <zx/base/ZxExport.h>
#include <zx/containers/ZxPtr.h>
#include <zx/containers/ZxTArray.h>
#include <zx/geom/ZxMatrix.h>
#include <zx/geom/ZxgBoundingBox.h>
#include <zx/model/ZxStep.h>
#include <zx/model/ZxTransformation3d.h>

class ZxAnyTessData;
class ZxBrepModel;
class ZxGraphicParameters;
class ZxPolyBrepData;

// What places an item in the model: a counted holder of the item's transformation, which several
// items may share.
class ZX_KERNEL_API ZxPlacementReference : public ZxMemoryManageableObject
{
public:
  ZxPlacementReference() = default;
  explicit ZxPlacementReference(ZxTransformation3d* transformation) : m_transformation(transformation) {}
  ~ZxPlacementReference() override;

  int GetType() const override { return ZxTypeId_PlacementReference; }
  bool IsKindOf(int typeId) const override
  {
    return typeId == ZxTypeId_PlacementReference || ZxMemoryManageableObject::IsKindOf(typeId);
  }

  const ZxPtr<ZxTransformation3d>& GetTransformation() const { return m_transformation; }
  void SetTransformation(ZxTransformation3d* transformation) { m_transformation = transformation; }

private:
  ZxPtr<ZxTransformation3d> m_transformation;
};

// The tessellation record of an item (type 1000042), attached to the item as additional data of
// kind 10400: the item's tessellation and a face index (-1: all faces).
class ZX_KERNEL_API ZxTessellationRecord : public ZxMemoryManageableObject
{
public:
  ZxTessellationRecord(ZxAnyTessData* tessellation, int face);
  ZxTessellationRecord(const ZxTessellationRecord&) = delete;
  ZxTessellationRecord& operator=(const ZxTessellationRecord&) = delete;
  ~ZxTessellationRecord() override;

  int GetType() const override { return ZxTypeId_TessellationRecord; }
  bool IsKindOf(int typeId) const override
  {
    return typeId == ZxTypeId_TessellationRecord || ZxMemoryManageableObject::IsKindOf(typeId);
  }

  ZxAnyTessData* GetTessellation() const { return m_tessellation.Get(); }
  int GetFace() const { return m_face; }

private:
  ZxPtr<ZxAnyTessData> m_tessellation;
  int m_face = -1;
};

// A model item, the argument of every analysis; its kind is told by IsKindOf. Fields after the
// entity part: the placement reference (null: the item is not placed) and a second handle, null
// by default. An item may carry its tessellation as additional data of kind 10400 (a record of
// type 1000042 holding the tessellation and a face index).
class ZX_KERNEL_API ZxRepresentationItem : public ZxStep
{
public:
  ZxRepresentationItem() = default;
  ZxRepresentationItem(const ZxRepresentationItem& source) = default;
  ZxRepresentationItem& operator=(const ZxRepresentationItem& source) = default;
  ~ZxRepresentationItem() override;

  int GetType() const override { return ZxTypeId_RepresentationItem; }
  bool IsKindOf(int typeId) const override
  {
    return typeId == ZxTypeId_RepresentationItem || ZxStep::IsKindOf(typeId);
  }

  // The common properties of representation items (the report's base writer of the family):
  // those of any entity. Answers their result.
  static int WriteProperties(const ZxStep* entity, ZxWriterData* data);

  // The placement reference, or null.
  ZxPlacementReference* GetPlacement() const { return m_placement.Get(); }
  bool HasPlacement() const { return !m_placement.IsNull(); }
  // A new placement reference holding transformation (null removes the placement).
  void SetPlacement(ZxTransformation3d* transformation);
  // Shares another item's placement reference (null removes the placement).
  void SetPlacementReference(ZxPlacementReference* reference) { m_placement = reference; }
  static void SetCartesianTransformation(ZxRepresentationItem& item, ZxPlacementReference* reference)
  {
    item.SetPlacementReference(reference);
  }

  // The transformation a placement reference holds, as a further counted handle; null for a null
  // reference or one without transformation.
  static ZxPtr<ZxTransformation3d> GetMatrix(const ZxPlacementReference* reference);
  ZxPtr<ZxTransformation3d> GetMatrix() const { return GetMatrix(m_placement.Get()); }
  // Fills matrix from the transformation of reference; leaves it as it is (the caller presets
  // the identity) when there is none.
  static void GetPlacementMatrix(const ZxPlacementReference* reference, ZxMatrix& matrix);
  void GetPlacementMatrix(ZxMatrix& matrix) const { GetPlacementMatrix(m_placement.Get(), matrix); }

  // Moves the item by transformation after its own placement: the item's new placement is its
  // old one followed by transformation (a new reference; items that shared the old one keep it).
  // Answers 0, -1 for a null transformation.
  virtual int ApplyTransformation(const ZxTransformation3d* transformation);

  // A new item of classId (1000029 a polybrep model made from a tessellation, 1000030 the second
  // class) that takes tessellation over as its tessellation (and, for polybrep data, as its data).
  // Answers 0, -1 (out unchanged) for a null tessellation or a failed allocation.
  static int CreateFromTessData(ZxAnyTessData* tessellation, int classId, ZxPtr<ZxRepresentationItem>& out);

  // The item's tessellation, attached as additional data of kind 10400 (face -1: all faces).
  // Null removes it. Answers 0.
  int SetTessellation(ZxAnyTessData* tessellation, int face = -1);
  // The attached tessellation (null when there is none) and its face index.
  ZxPtr<ZxAnyTessData> GetTessellation(int* face = nullptr) const;

  // Kernel services of the item kinds; the defaults answer -1 (or null): the kind cannot.
  // Tessellates the item into parameters' array of tessellations, one element per face.
  virtual int Tessellate(ZxGraphicParameters& parameters);
  // The item's own closed box, in its own coordinates.
  virtual int ComputeBox(ZxgBoundingBox& box, int options) const;
  // The faceted data of a polybrep item.
  virtual ZxPolyBrepData* GetFacetData() const;
  // The item's solids (not counted): solids is replaced. None by default.
  virtual void GetSolids(ZxTArray<ZxBrepModel*>& solids) const { solids.SetSize(0); }

private:
  ZxPtr<ZxPlacementReference> m_placement;
  ZxPtr<ZxgCountedObject> m_second;
};
