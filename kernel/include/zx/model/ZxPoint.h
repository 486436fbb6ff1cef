#pragma once
#include <zx/base/ZxExport.h>
#include <zx/model/ZxRepresentationItem.h>

// A point item (type 1000051). It owns its coordinate block of three doubles, which the caller
// allocated with the global operator new (NewCoordinateBlock does) and filled; the point releases
// it with the global operator delete.
class ZX_KERNEL_API ZxPoint : public ZxRepresentationItem
{
public:
  // The entity fields and the item fields null, then the coordinate block, which the point takes.
  explicit ZxPoint(double* coordinates);
  ZxPoint(const ZxPoint&) = delete;
  ZxPoint& operator=(const ZxPoint&) = delete;
  ~ZxPoint() override;

  // A new point (count 0) at (x, y, z), or null when the allocation fails.
  static ZxPoint* Create(double x, double y, double z);
  // A coordinate block for the constructor: three doubles from the global operator new.
  static double* NewCoordinateBlock(double x, double y, double z);

  int GetType() const override { return ZxTypeId_Point; }
  bool IsKindOf(int typeId) const override { return typeId == ZxTypeId_Point || ZxRepresentationItem::IsKindOf(typeId); }

  // The three coordinates, or null.
  const double* GetCoordinates() const { return m_coordinates; }

private:
  double* m_coordinates = nullptr;
};
