#pragma once
// Exact models for tests, examples and benchmarks, built by the modelling kernel behind the exact
// backend. Each builder answers a new B-rep model item (null when the modelling kernel fails),
// placed by placement when one is given (the item takes a further handle on it) and, with a
// positive chord height, with its tessellation attached.
#include <vector>

#include <zx/brep/ZxBrepModel.h>
#include <zx/containers/ZxPtr.h>
#include <zx/geom/ZxgAxis2Placement.h>
#include <zx/geom/ZxgVector3d.h>
#include <zx/model/ZxTransformation3d.h>

struct ZxOccItemOptions
{
  ZxTransformation3d* placement = nullptr;  // null: the item is not placed
  double chordHeight = 0.0;                 // > 0: the tessellation is attached
};

enum class ZxOccBooleanOperation
{
  Fuse,
  Cut,
  Common,
};

// Axis-aligned box from its two corners.
ZxPtr<ZxBrepModel> OccBoxItem(const ZxgVector3d& min, const ZxgVector3d& max, const ZxOccItemOptions& options = {});
// Cylinder of radius r and height h standing on the XY plane of axis (along its Z axis).
ZxPtr<ZxBrepModel> OccCylinderItem(const ZxgAxis2Placement& axis, double r, double h,
                                   const ZxOccItemOptions& options = {});
ZxPtr<ZxBrepModel> OccSphereItem(const ZxgVector3d& centre, double r, const ZxOccItemOptions& options = {});
// Cone (or truncated cone) of radii r1 at the base and r2 at height h.
ZxPtr<ZxBrepModel> OccConeItem(const ZxgAxis2Placement& axis, double r1, double r2, double h,
                               const ZxOccItemOptions& options = {});
ZxPtr<ZxBrepModel> OccTorusItem(const ZxgAxis2Placement& axis, double majorRadius, double minorRadius,
                                const ZxOccItemOptions& options = {});
// The boolean of two exact models built by these builders (their shapes in their own frames).
ZxPtr<ZxBrepModel> OccBooleanItem(const ZxBrepModel& a, const ZxBrepModel& b, ZxOccBooleanOperation operation,
                                  const ZxOccItemOptions& options = {});
// Box from the origin to size with every edge rounded by radius.
ZxPtr<ZxBrepModel> OccFilletedBoxItem(const ZxgVector3d& size, double radius, const ZxOccItemOptions& options = {});
// A plate from the origin to (width, depth, thickness) with rows x columns round through holes of
// radius radius on an even grid (cell centres), all cut at once.
ZxPtr<ZxBrepModel> OccPlateWithHolesItem(double width, double depth, double thickness, int rows, int columns,
                                         double radius, const ZxOccItemOptions& options = {});
// The prism of height height over the closed polygon outline (its points' x and y) in the XY plane.
ZxPtr<ZxBrepModel> OccPrismItem(const std::vector<ZxgVector3d>& outline, double height,
                                const ZxOccItemOptions& options = {});
