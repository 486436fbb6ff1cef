#pragma once
#include <zx/base/ZxExport.h>

// A parameter interval, start and end; the empty interval is (1, -1).
class ZX_KERNEL_API ZxgInterval
{
public:
  ZxgInterval() = default;
  ZxgInterval(double start_, double end_) : start(start_), end(end_) {}
  ~ZxgInterval() = default;

  bool IsEmpty() const { return !(end >= start); }
  double Length() const { return end - start; }

  double start = 1.0;
  double end = -1.0;
};
