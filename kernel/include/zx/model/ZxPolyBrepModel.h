#pragma once
#include <zx/base/ZxExport.h>
#include <zx/containers/ZxPtr.h>
#include <zx/model/ZxRepresentationItem.h>

class ZxAnyTessData;
class ZxPolyBrepData;

// A polybrep model item (type 1000066): a model given by its tessellation, a ZxPolyBrepData that
// is also the item's tessellation (additional data of kind 10400). Items made by CreateItem carry
// the class id they were asked for (1000029 made from a tessellation, 1000030 the second class)
// and answer IsKindOf for it as well as for 1000066.
class ZX_KERNEL_API ZxPolyBrepModel : public ZxRepresentationItem
{
public:
  explicit ZxPolyBrepModel(ZxPolyBrepData* data = nullptr, int classId = ZxTypeId_PolyBrepModel);
  ZxPolyBrepModel(const ZxPolyBrepModel&) = delete;
  ZxPolyBrepModel& operator=(const ZxPolyBrepModel&) = delete;
  ~ZxPolyBrepModel() override;

  int GetType() const override { return m_classId; }
  bool IsKindOf(int typeId) const override
  {
    return typeId == m_classId || typeId == ZxTypeId_PolyBrepModel || ZxRepresentationItem::IsKindOf(typeId);
  }

  // A new item of classId holding data (taken counted) as its data and tessellation. Answers 0,
  // -1 (out unchanged) for a null data or a failed allocation.
  static int CreateItem(ZxPolyBrepData* data, int classId, ZxPtr<ZxRepresentationItem>& out);
  // A new item of classId made from the face records of a tessellation: its points copied into a
  // new pool, one face per record, placed by placement (null: not placed). Answers 0, -1 (out
  // unchanged) when the tessellation has no face records or a corner lies outside its points.
  static int CreateItem(const ZxAnyTessData* tessellation, ZxTransformation3d* placement, int classId,
                        ZxPtr<ZxRepresentationItem>& out);

  ZxPolyBrepData* GetPolyBrepData() const { return m_data.Get(); }
  ZxPolyBrepData* GetFacetData() const override { return m_data.Get(); }
  void SetPolyBrepData(ZxPolyBrepData* data);

  // True for a closed solid: every edge of the triangles (points compared by their coordinates)
  // is used exactly twice, once in each direction.
  bool IsSolid() const;
  static bool IsSolid(const ZxPolyBrepData& data);

  int ComputeBox(ZxgBoundingBox& box, int options) const override;

private:
  ZxPtr<ZxPolyBrepData> m_data;
  int m_classId = ZxTypeId_PolyBrepModel;
};
