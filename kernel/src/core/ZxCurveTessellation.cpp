/*
 * Tessellates an item's curve over the item's interval and attaches the resulting wire; missing
 * geometry or a failed tessellation gives -1.
 */
#include <zx/model/ZxCurveItem.h>
#include <zx/model/ZxCurveTessellation.h>
#include <zx/tess/ZxStoredWTessData.h>

int TessellateAndAttach(ZxCurve& item, const ZxGraphicParameters& parameters)
{
  if (item.GetGeometry() == nullptr)
    return -1;
  ZxPtr<ZxStoredWTessData> wire(ZxStoredWTessData::TessellateCurve(*item.GetGeometry(), &item.GetInterval(), parameters));
  if (wire.IsNull())
    return -1;
  return item.SetTessellation(wire.Get(), -1);
}
