/*
 * Fills wire tessellations from plain point lists and wraps a tessellation in a curve item. In a
 * 2D wire all descriptions share one float array, so Describe runs for the top-level wire first
 * and then for the sub-wires in order, each appending its points behind the earlier ones.
 */
#include "ZxTestWires.h"

ZxPtr<ZxStoredWTessData> ZxTestMakeWireTessData(const std::vector<ZxgVector3d>& points)
{
  ZxPtr<ZxStoredWTessData> wire = new ZxStoredWTessData();
  for (const ZxgVector3d& p : points)
    wire->AddPoint(float(p.x), float(p.y), float(p.z));
  return wire;
}

namespace
{
ZxW2DWire Describe(ZxStoredW2DTessData& tessellation, const std::vector<ZxTestW2DItem>& items)
{
  // Takes the current float count as its start, so it must be built before its points are added.
  // With offset 4 and five top-level points of two floats each, the first sub-wire starts at 14.
  ZxW2DWire wire(tessellation.points.GetCount());
  for (const ZxTestW2DItem& item : items)
  {
    if (item.nested)
    {
      wire.AddNested(item.value, item.subWire, item.keepsPosition);
      continue;
    }
    wire.AddPolyline(std::uint32_t(item.points.size()), item.skipped);
    for (const auto& [x, y] : item.points)
      tessellation.AddPoint2D(x, y);
  }
  return wire;
}
} // namespace

ZxPtr<ZxStoredW2DTessData> ZxTestMakeW2DTessData(const std::vector<ZxTestW2DItem>& items, std::uint32_t offset,
                                                 const std::vector<std::vector<ZxTestW2DItem>>& subWires)
{
  ZxPtr<ZxStoredW2DTessData> wire = new ZxStoredW2DTessData();
  for (std::uint32_t k = 0; k < offset; ++k)
    wire->points.Add(0.0f);
  wire->wire = Describe(*wire, items);
  for (const std::vector<ZxTestW2DItem>& sub : subWires)
    wire->AddSubWire(Describe(*wire, sub));
  return wire;
}

ZxPtr<ZxCurve> ZxTestMakeWireItem(ZxAnyTessData* tessellation, ZxTransformation3d* placement)
{
  ZxPtr<ZxCurve> item = new ZxCurve(nullptr, placement);
  item->SetTessellation(tessellation, -1);
  return item;
}
