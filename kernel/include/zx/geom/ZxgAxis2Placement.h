#pragma once
#include <zx/base/ZxExport.h>
#include <zx/geom/ZxgVector3d.h>

// A placement: a virtual destructor and four vectors, location, Z axis, Y axis, X axis (twelve
// doubles). Objects made by the library are allocated with the global new.
class ZX_KERNEL_API ZxgAxis2Placement
{
public:
  ZxgAxis2Placement() { InitDefaultFrame(); }
  ZxgAxis2Placement(const ZxgAxis2Placement&) = default;
  ZxgAxis2Placement& operator=(const ZxgAxis2Placement&) = default;
  virtual ~ZxgAxis2Placement() = default;

  // The default frame: location Origin, Z axis UnitZ, Y axis UnitY, X axis UnitX. Answers this.
  ZxgAxis2Placement* InitDefaultFrame()
  {
    location = ZxgVector3d::Origin;
    zAxis = ZxgVector3d::UnitZ;
    yAxis = ZxgVector3d::UnitY;
    xAxis = ZxgVector3d::UnitX;
    return this;
  }

  ZxgVector3d location;
  ZxgVector3d zAxis;
  ZxgVector3d yAxis;
  ZxgVector3d xAxis;
};
