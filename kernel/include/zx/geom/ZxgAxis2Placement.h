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

  // Builds a right-handed orthonormal frame at origin: the X axis along xDirection, the Z axis
  // along xDirection x yDirection, the Y axis completing the frame (the part of yDirection
  // across X). Answers 0, or -1 and leaves the placement unchanged when a direction has no
  // length or the two are parallel (the normalisation of the X or Z axis fails). flag is
  // accepted for the callers that pass it (they pass 0) and does not change the frame.
  int Init(const ZxgVector3d& origin, const ZxgVector3d& xDirection, const ZxgVector3d& yDirection, int flag = 0);

  // Replaces the placement by its inverse: the frame that maps the world coordinates of a point
  // back to its coordinates in this placement. Exact for an orthonormal frame. Answers 0.
  int Invert();

  // Adds v to the location, component by component. Answers 0.
  int Translate(const ZxgVector3d& v)
  {
    location += v;
    return 0;
  }

  // World point of local coordinates (x, y, z): location + x * xAxis + y * yAxis + z * zAxis.
  ZxgVector3d ToWorld(const ZxgVector3d& local) const
  {
    return location + xAxis * local.x + yAxis * local.y + zAxis * local.z;
  }

  ZxgVector3d location;
  ZxgVector3d zAxis;
  ZxgVector3d yAxis;
  ZxgVector3d xAxis;
};
