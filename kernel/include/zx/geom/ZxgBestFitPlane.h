#pragma once
#include <zx/base/ZxExport.h>
#include <zx/containers/ZxTStructArray.h>
#include <zx/geom/ZxgVector3d.h>

// The least-squares plane of points: the plane through their centroid whose normal is the
// direction of least spread (the eigenvector of the smallest eigenvalue of their scatter matrix),
// and the largest distance of a point from it. Points on one line (or one point) get a plane that
// holds them all. True with point (the centroid), the unit normal and the deviation; false
// (outputs zero) for fewer than three points or non-finite coordinates.
ZX_KERNEL_API bool ComputeBestFitPlane(const ZxTStructArray<ZxgVector3d>& points, ZxgVector3d& point,
                                       ZxgVector3d& normal, double& deviation);
