// 2D wire tessellations and their descriptions.
#include <zx/base/ZxStrongAssertFailed.h>
#include <zx/tess/ZxStoredW2DTessData.h>

// Each of the three Add methods pushes one entry to flags and one to values, which keeps the two
// arrays aligned by index for GetItem.
std::uint32_t ZxW2DWire::AddPolyline(std::uint32_t pointCount, bool skipped)
{
  flags.Add(PolylineItem | (skipped ? SkippedItem : 0u));
  return values.Add(pointCount);
}

std::uint32_t ZxW2DWire::AddOtherItem(std::uint32_t value)
{
  flags.Add(0);
  return values.Add(value);
}

std::uint32_t ZxW2DWire::AddNested(std::uint32_t value, bool subWire, bool keepsPosition)
{
  flags.Add(NestedItem | (subWire ? SubWireItem : 0u) | (keepsPosition ? KeepsPositionItem : 0u));
  return values.Add(value);
}

std::uint32_t ZxW2DWire::GetItem(const ZxW2DWire& wire, int i, bool& nested)
{
  // Both counts are tested, so a wire whose two arrays differ in length throws instead of reading
  // past the shorter one.
  if (i < 0 || std::uint32_t(i) >= wire.values.GetCount() || std::uint32_t(i) >= wire.flags.GetCount())
    throw ZxStrongAssertFailed();
  nested = (wire.flags[i] & NestedItem) != 0;
  return wire.values[i];
}

ZxStoredW2DTessData::~ZxStoredW2DTessData() = default;

std::uint32_t ZxStoredW2DTessData::AddPoint2D(float x, float y)
{
  // Taken before the pair goes in. It counts floats, not points: from an empty array the third
  // point gets offset 4.
  const std::uint32_t offset = points.GetCount();
  points.Add(x);
  points.Add(y);
  return offset;
}

const ZxW2DWire* ZxStoredW2DTessData::GetSubWire(const ZxStoredW2DTessData* tessellation, std::uint32_t v)
{
  if (tessellation == nullptr || v >= tessellation->subWires.GetCount())
    return nullptr;
  return &tessellation->subWires[int(v)];
}
