#pragma once
#include <zx/base/ZxExport.h>
#include <zx/geom/ZxgVector3d.h>

// Reports a failure of a geometric computation by throwing ZxStrongAssertFailed; message (may be
// null or empty) is not kept.
[[noreturn]] ZX_KERNEL_API void ZxgReportError(const char* message);

// A right-handed orthonormal frame built around a given Z axis, with the layout of a placement:
// location, Z axis, Y axis, X axis (twelve doubles). The X axis is the unit vector across Z that
// comes from the coordinate axis least aligned with Z, and Y = Z x X.
class ZX_KERNEL_API ZxgTrihedron
{
public:
  // The frame at location whose Z axis is unitZ (taken as given: the caller normalises it).
  // A Z axis of no length gives X and Y of no length.
  ZxgTrihedron(const ZxgVector3d& location, const ZxgVector3d& unitZ);

  ZxgVector3d location;
  ZxgVector3d zAxis;
  ZxgVector3d yAxis;
  ZxgVector3d xAxis;
};
static_assert(sizeof(ZxgTrihedron) == 12 * sizeof(double), "twelve doubles");
