#include "properties/ZxPropertiesBoxes.h"

#include <cmath>

#include <zx/containers/ZxTArray.h>
#include <zx/containers/ZxTStructArray.h>
#include <zx/geom/ZxMatrix.h>
#include <zx/surfaces/ZxgBSplineSurface.h>
#include <zx/tess/ZxAnySolidFaceTessData.h>

ZxAnyTessData* GetEntityTessellation(const ZxgObjectWithAdditionalData* entity)
{
  if (entity == nullptr)
    return nullptr;
  ZxPtr<ZxgCountedObject> data;
  if (entity->GetAdditionalData(data, ZxAdditionalDataKind_Tessellation) != 0 || data.IsNull())
    return nullptr;
  const auto* record = dynamic_cast<const ZxTessellationRecord*>(data.Get());
  if (record == nullptr || !record->IsKindOf(ZxTypeId_TessellationRecord))
    return nullptr;
  return record->GetTessellation();
}

void ComputeEntityBox(const ZxRepresentationItem* entity, ZxgBoundingBox& out, const int* faceIndex)
{
  out.SetEmpty();
  const ZxAnyTessData* tessellation = GetEntityTessellation(entity);
  if (tessellation == nullptr)
    return;
  ZxMatrix matrix;
  const ZxMatrix* placement = nullptr;
  if (entity->HasPlacement())
  {
    entity->GetPlacementMatrix(matrix);
    placement = &matrix;
  }
  ZxgBoundingBox box;
  int status = -1;
  if (faceIndex != nullptr && tessellation->IsKindOf(ZxTypeId_StoredTessData))
  {
    // One face of a stored tessellation: its face record's box.
    const ZxAnySolidFaceTessData* record = tessellation->GetSolidFaceTessData(*faceIndex);
    if (record != nullptr)
      status = tessellation->ComputeFaceBox(*record, box, placement);
  }
  else if (faceIndex == nullptr || tessellation->IsKindOf(ZxTypeId_TessData))
  {
    // The whole tessellation; a tessellation of one face is that face's whatever the index.
    status = tessellation->ComputeBox(box, placement);
  }
  if (status == 0 && box.IsValid())
    out = box;
}

int ComputeBSplineSurfaceBox(const ZxgSurface* surface, ZxgBoundingBox& out, bool& skip)
{
  out.SetEmpty();
  skip = surface != nullptr && surface->IsInfinite();
  if (surface == nullptr || !surface->IsKindOf(ZxTypeId_BSplineSurface))
    return -1;
  const auto& bspline = static_cast<const ZxgBSplineSurface&>(*surface);
  ZxTStructArray<ZxgVector3d> points;
  ZxTArray<double> weights, uKnots, vKnots;
  ZxTArray<int> uMultiplicities, vMultiplicities;
  int uDegree = 0, vDegree = 0;
  if (bspline.GetData(points, weights, uKnots, vKnots, uMultiplicities, vMultiplicities, uDegree, vDegree) != 0)
    return -1;
  for (const ZxgVector3d& p : points)
    out.AddPoint(p);
  return 0;
}

bool IsBoxTooLarge(const ZxgBoundingBox& box)
{
  const double limit = 1e8;
  return std::fabs(box.min.x) >= limit || std::fabs(box.min.y) >= limit || std::fabs(box.min.z) >= limit ||
         std::fabs(box.max.x) >= limit || std::fabs(box.max.y) >= limit || std::fabs(box.max.z) >= limit;
}
