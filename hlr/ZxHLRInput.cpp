// What the host hands to the hidden-line map: model items with surface tessellations, curve items
// and wire tessellations.
#include <zx/brep/ZxBrepModel.h>
#include <zx/model/ZxStep.h>

#include "hlr/ZxHLRMap.h"

int ZxHLRMap::AddRepItemS(const ZxRepresentationItem* item, const ZxTArray<int>& tags)
{
  if (item == nullptr)
    return 0;
  if (!item->IsKindOf(ZxTypeId_PolyBrepModel) && !item->IsKindOf(ZxTypeId_BrepModel))
    return -2;
  ZxStepProtectedInMemory guard(item);
  ZxMatrix placement;
  const ZxMatrix* matrix = nullptr;
  if (item->HasPlacement())
  {
    item->GetPlacementMatrix(placement);
    matrix = &placement;
  }
  int face = -1;
  const ZxPtr<ZxAnyTessData> tessellation = item->GetTessellation(&face);
  if (tessellation.IsNull())
    return -1;
  const bool solid = item->IsKindOf(ZxTypeId_BrepModel) && static_cast<const ZxBrepModel*>(item)->IsSolid();
  if (tessellation->IsKindOf(ZxTypeId_StoredRawTessData))
    return AddSRaw(static_cast<const ZxStoredSRawTessData*>(tessellation.Get()), solid, face, matrix, tags);
  if (tessellation->IsKindOf(ZxTypeId_StoredSolidTessData))
    return AddS(static_cast<const ZxStoredSTessData*>(tessellation.Get()), solid, face, matrix, tags);
  return -1;
}

int ZxHLRMap::AddS(const ZxStoredSTessData* tessellation, bool solid, int face, const ZxMatrix* matrix,
                   const ZxTArray<int>& tags)
{
  if (tessellation == nullptr)
    return -1;
  ZxHLRSource* source = nullptr;
  int status = CreateSourceRecord(tessellation, matrix, solid, tags, source);
  if (status != 0)
    return status;
  m_sources.Add(source);
  m_edgeMap.RemoveAll();
  if (face != -1)
  {
    ZxHLRFace* made = nullptr;
    status = CreateFace(source, face, made);
    if (status != 0)
    {
      m_edgeMap.RemoveAll();
      return status;
    }
    m_elements.Add(made);
  }
  else
  {
    const std::uint32_t n = tessellation->GetSolidFaceCount();
    m_elements.SetCapacity(m_elements.GetCount() + n);
    for (std::uint32_t f = 0; f < n; ++f)
    {
      ZxHLRFace* made = nullptr;
      status = CreateFace(source, int(f), made);
      if (status != 0)
      {
        m_edgeMap.RemoveAll();
        return status;
      }
      m_elements.Add(made);
    }
  }
  m_edgeMap.RemoveAll();
  return 0;
}

int ZxHLRMap::AddSRaw(const ZxStoredSRawTessData* tessellation, bool solid, int, const ZxMatrix* matrix,
                      const ZxTArray<int>& tags)
{
  if (tessellation == nullptr)
    return -1;
  ZxHLRSource* source = nullptr;
  int status = CreateSourceRecord(tessellation, matrix, solid, tags, source);
  if (status != 0)
    return status;
  m_sources.Add(source);
  ZxTArray<ZxHLRFace*> faces;
  status = CreateRawFaces(source, faces);
  if (status != 0)
    return status;
  for (ZxHLRFace* face : faces)
    if (face != nullptr)
      m_elements.Add(face);
  return 0;
}
