/*
 * Ties a curve geometry to an interval and an optional placement, and builds trimmed copies as new
 * items. An item starts with its geometry's own interval, and ComputeBox later uses the item's
 * interval instead.
 */
#include <zx/model/ZxCurveItem.h>
#include <zx/model/ZxTransformation3d.h>

ZxCurve::ZxCurve(ZxgCurve* geometry, ZxTransformation3d* transformation) : m_geometry(geometry)
{
  if (geometry != nullptr)
    m_interval = geometry->GetInterval();
  if (transformation != nullptr)
    SetPlacement(transformation);
}

ZxCurve::~ZxCurve() = default;

bool ZxCurve::IsComposite() const
{
  return !m_geometry.IsNull() && m_geometry->IsKindOf(ZxTypeId_CompositeCurve);
}

int ZxCurve::SetInterval(const ZxgInterval& interval)
{
  if (interval.IsEmpty())
    return -1;
  m_interval = interval;
  return 0;
}

int ZxCurve::ComputeBox(ZxgBoundingBox& box, int) const
{
  box.SetEmpty();
  if (m_geometry.IsNull())
    return -1;
  return m_geometry->ComputeBoundingBox(&m_interval, box);
}

ZxCurveGeometry::ZxCurveGeometry(const ZxCurve& item)
  : curve(item.GetGeometry()), interval(item.GetInterval()), context(const_cast<ZxCurve*>(&item)),
    m_unitFactor(item.GetUnitFactor())
{
}

int ZxCompositeCurve::GetCurves(const ZxPtr<ZxRepresentationItem>& context, ZxPtr<ZxRepresentationItem>& curves)
{
  // The context itself serves as the curves item, from which GetCurve reads the unit factor.
  curves = context;
  return context.IsNull() ? -1 : 0;
}

int ZxCompositeCurve::GetCurve(const ZxgCurve* basis, const ZxgInterval* interval,
                               const ZxPtr<ZxRepresentationItem>& curves, ZxPtr<ZxRepresentationItem>& out)
{
  out.Release();
  if (basis == nullptr)
    return -1;
  // Works on a clone so that trimming leaves the basis curve unchanged. Until an item takes it
  // over, the failure paths must delete it.
  ZxgCurve* copy = nullptr;
  if (basis->Clone(copy) != 0 || copy == nullptr)
    return -1;
  if (interval != nullptr && !interval->IsEmpty() && copy->SetInterval(*interval) != 0)
  {
    delete copy;
    return -1;
  }
  ZxCurve* item = new ZxCurve(copy, nullptr);
  if (item == nullptr)
  {
    delete copy;
    return -1;
  }
  // A context of another kind leaves the new item's unit factor at its initial value.
  if (!curves.IsNull() && curves->IsKindOf(ZxTypeId_Curve))
    item->SetUnitFactor(static_cast<const ZxCurve*>(curves.Get())->GetUnitFactor());
  out = item;
  return 0;
}
