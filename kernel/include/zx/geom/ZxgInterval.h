#pragma once
#include <zx/base/ZxExport.h>

// A parameter interval, start and end; the empty interval is (1, -1).
class ZX_KERNEL_API ZxgInterval
{
public:
  ZxgInterval() = default;
  ZxgInterval(double start_, double end_) : start(start_), end(end_) {}
  ~ZxgInterval() = default;

  // Valid when end >= start (a NaN makes it invalid); the empty interval is not valid.
  bool IsValid() const { return end >= start; }
  bool IsEmpty() const { return !(end >= start); }
  // True when t lies in the closed interval.
  bool Contains(double t) const { return t >= start && t <= end; }
  double Length() const { return end - start; }

  double start = 1.0;
  double end = -1.0;
};
