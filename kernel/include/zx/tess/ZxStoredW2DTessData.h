#pragma once
#include <cstdint>

#include <zx/base/ZxExport.h>
#include <zx/containers/ZxSArray.h>
#include <zx/containers/ZxTArray.h>
#include <zx/tess/ZxStoredWTessData.h>

// The description of a 2D wire: the offset (in floats) of its coordinates in the tessellation's
// float array, then its items. A plain item is a polyline of v points stored as x, y float pairs
// one after the other from the description's coordinates, or another kind of item that holds no
// points; a nested item names, by its value v, another description of the same tessellation (a
// sub-wire, whose coordinates start at its own offset) and moves the position of the following
// items by v unless it keeps the position.
class ZX_KERNEL_API ZxW2DWire
{
public:
  enum ItemFlags : std::uint32_t
  {
    NestedItem = 1,
    PolylineItem = 2,
    SkippedItem = 4,
    SubWireItem = 8,
    KeepsPositionItem = 16,
  };

  ZxW2DWire() = default;
  explicit ZxW2DWire(std::uint32_t offset) : coordinateOffset(offset) {}

  // Appends a plain item: a polyline of pointCount points (skipped: not drawn), or an item of
  // another kind. Answers its index.
  std::uint32_t AddPolyline(std::uint32_t pointCount, bool skipped = false);
  std::uint32_t AddOtherItem(std::uint32_t value);
  // Appends a nested item naming sub-wire value.
  std::uint32_t AddNested(std::uint32_t value, bool subWire = true, bool keepsPosition = false);

  static std::uint32_t GetItemCount(const ZxW2DWire& wire) { return wire.values.GetCount(); }
  // The value of item i and whether it is nested (ZxStrongAssertFailed outside the items).
  static std::uint32_t GetItem(const ZxW2DWire& wire, int i, bool& nested);
  static bool IsPolyline(const ZxW2DWire& wire, int i) { return Has(wire, i, PolylineItem); }
  static bool IsSkipped(const ZxW2DWire& wire, int i) { return Has(wire, i, SkippedItem); }
  static bool IsSubWire(const ZxW2DWire& wire, int i) { return Has(wire, i, SubWireItem); }
  static bool KeepsPosition(const ZxW2DWire& wire, int i) { return Has(wire, i, KeepsPositionItem); }
  static std::uint32_t GetCoordinateOffset(const ZxW2DWire& wire) { return wire.coordinateOffset; }

  std::uint32_t coordinateOffset = 0;
  ZxTArray<std::uint32_t> values;
  ZxTArray<std::uint32_t> flags;

private:
  static bool Has(const ZxW2DWire& wire, int i, std::uint32_t flag) { return (wire.flags[i] & flag) != 0; }
};

// A 2D wire tessellation (type 1000225): x, y float pairs in the stored coordinate array, a
// top-level description and the sub-wire descriptions its nested items name.
class ZX_KERNEL_API ZxStoredW2DTessData : public ZxStoredWTessData
{
public:
  ZxStoredW2DTessData() = default;
  ZxStoredW2DTessData(const ZxStoredW2DTessData&) = default;
  ~ZxStoredW2DTessData() override;

  int GetType() const override { return ZxTypeId_Wire2d; }
  bool IsKindOf(int typeId) const override { return typeId == ZxTypeId_Wire2d || ZxStoredWTessData::IsKindOf(typeId); }

  // Appends a point (x, y) and answers its float offset.
  std::uint32_t AddPoint2D(float x, float y);
  // Appends a sub-wire description and answers its number.
  std::uint32_t AddSubWire(const ZxW2DWire& wire) { return subWires.Add(wire); }

  const ZxW2DWire& GetWire() const { return wire; }
  // Sub-wire v of tessellation, or null when there is none.
  static const ZxW2DWire* GetSubWire(const ZxStoredW2DTessData* tessellation, std::uint32_t v);

  ZxW2DWire wire;
  ZxSArray<ZxW2DWire> subWires;
};
