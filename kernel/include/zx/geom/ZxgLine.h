#pragma once
#include <zx/base/ZxExport.h>
#include <zx/geom/ZxgVector3d.h>

// An unbounded line through a point along a direction: the points origin + t * direction for
// every real t. The direction is kept as given (not normalised), so t counts in its length.
class ZX_KERNEL_API ZxgLine
{
public:
  ZxgLine() = default;
  // dimension is the number of coordinates read from point and direction (2 or 3); a 2D line
  // gets a zero third coordinate.
  ZxgLine(const double point[3], const double direction_[3], int dimension = 3)
  {
    const int n = dimension == 2 ? 2 : 3;
    for (int i = 0; i < n; ++i)
    {
      origin[i] = point[i];
      direction[i] = direction_[i];
    }
  }
  ZxgLine(const ZxgVector3d& point, const ZxgVector3d& direction_) : origin(point), direction(direction_) {}
  ~ZxgLine() = default;

  ZxgVector3d PointAt(double t) const { return origin + direction * t; }

  ZxgVector3d origin;
  ZxgVector3d direction;
};
