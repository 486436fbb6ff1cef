#include "collision/ZxCollisionResult.h"

#include <cstdint>

#include <zx/model/ZxPolyBrepModel.h>
#include <zx/model/ZxTransformation3d.h>

namespace
{
// Empties an array of handles without giving up its storage, releasing the items it held.
void ClearKeepingStorage(ZxSArray<ZxPtr<ZxRepresentationItem>>& items)
{
  ZxPtr<ZxRepresentationItem>* data = items.GetData();
  for (std::uint32_t i = 0; i < items.GetCount(); ++i)
    data[i].Release();
  items.SetSize(0);
}

// Scales an item about the origin by 1 / factor, after its placement: the item gets a placement
// of its own (a placement reference it shared with other items is left alone) whose location and
// uniform scale are those of its old placement times 1 / factor. Placements other than Cartesian
// transformations are left as they are.
void ScaleItem(ZxRepresentationItem& item, double factor)
{
  const double s = 1.0 / factor;
  const ZxPtr<ZxTransformation3d> old = item.GetMatrix();
  ZxPtr<ZxCartesianTransformation3d> scaled;
  if (old.IsNull())
    scaled = new ZxCartesianTransformation3d();
  else if (old->IsKindOf(ZxTypeId_CartesianTransformation))
    scaled = new ZxCartesianTransformation3d(static_cast<const ZxCartesianTransformation3d&>(*old));
  else
    return;
  if (scaled.IsNull())
    return;
  double axisFactors[3];
  scaled->GetScale(axisFactors);
  scaled->SetScale(axisFactors[0], axisFactors[1], axisFactors[2], scaled->GetUniformScale() * s);
  const ZxgVector3d& origin = scaled->GetPlacement().location;
  scaled->SetTranslation(ZxgVector3d(origin.x * s, origin.y * s, origin.z * s));
  item.SetPlacement(scaled.Get());
}
} // namespace

ZxCollisionResult::ZxCollisionResult(int solutionType, bool intersectExist)
  : m_solutionType(solutionType), m_intersectExist(intersectExist)
{
}

ZxCollisionResult::ZxCollisionResult(const ZxCollisionResult& source)
  : ZxStep(),
    m_solutionType(source.m_solutionType),
    m_intersectExist(source.m_intersectExist),
    m_faceCouples(source.m_faceCouples),
    m_pointResults(source.m_pointResults),
    m_curveResults(source.m_curveResults),
    m_polyBrep(source.m_polyBrep),
    m_clashValue(source.m_clashValue)
{
}

ZxCollisionResult& ZxCollisionResult::operator=(const ZxCollisionResult& source)
{
  ZxStep::operator=(source);
  m_solutionType = source.m_solutionType;
  m_intersectExist = source.m_intersectExist;
  m_faceCouples = source.m_faceCouples;
  m_pointResults = source.m_pointResults;
  m_curveResults = source.m_curveResults;
  m_polyBrep = source.m_polyBrep;
  m_clashValue = source.m_clashValue;
  return *this;
}

ZxCollisionResult::~ZxCollisionResult()
{
  m_polyBrep.Release();
  m_curveResults.RemoveAll();
  m_pointResults.RemoveAll();
  m_faceCouples.RemoveAll();
}

void ZxCollisionResult::Init()
{
  m_solutionType = 0;
  m_intersectExist = false;
  m_faceCouples.SetSize(0);
  ClearKeepingStorage(m_pointResults);
  ClearKeepingStorage(m_curveResults);
  // A reused record must not report the common volume or the depth of an earlier request.
  m_polyBrep.Release();
  m_clashValue = 0.0;
}

void ZxCollisionResult::AddFaceIntersect(int face1, int face2)
{
  m_faceCouples.Add(face1);
  m_faceCouples.Add(face2);
}

void ZxCollisionResult::AddPointResult(ZxPtr<ZxRepresentationItem> item)
{
  m_pointResults.Add(item);
}

void ZxCollisionResult::AddCurveResult(ZxPtr<ZxRepresentationItem> item)
{
  m_curveResults.Add(item);
}

void ZxCollisionResult::SetPolyBrep(const ZxPtr<ZxPolyBrepModel>& polyBrep)
{
  m_polyBrep = polyBrep;
}

void ZxCollisionResult::ScaleCurve(double factor)
{
  if (factor == 0.0)
    return;
  for (const ZxPtr<ZxRepresentationItem>& curve : m_curveResults)
  {
    if (!curve.IsNull())
      ScaleItem(*curve, factor);
  }
}

void ZxCollisionResult::ScalePolyBrep(double factor)
{
  if (factor == 0.0 || m_polyBrep.IsNull())
    return;
  ScaleItem(*m_polyBrep, factor);
}

int SetVolumeResultFromTess(const ZxAnyTessData* tessellation, ZxTransformation3d* placement,
                            ZxCollisionResult& result)
{
  if (tessellation == nullptr)
    return -1;
  // The kernel places the new item by the placement; the tessellation's points are copied, so the
  // host's own tessellation does not move.
  ZxPtr<ZxRepresentationItem> item;
  if (ZxPolyBrepModel::CreateItem(tessellation, placement, ZxTypeId_PolyBrepModelFromTess, item) != 0 ||
      item.IsNull() || !item->IsKindOf(ZxTypeId_PolyBrepModel))
    return -1;
  result.SetPolyBrep(ZxPtr<ZxPolyBrepModel>(static_cast<ZxPolyBrepModel*>(item.Get())));
  return 0;
}
