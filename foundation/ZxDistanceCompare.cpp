/*
 * Compares two untyped records by copying out their leading doubles, settling NaNs first.
 */
#include "foundation/ZxDistanceCompare.h"

#include <cmath>
#include <cstring>

int CompareLeadingDouble(const void* a, const void* b)
{
  double x = 0.0;
  double y = 0.0;
  std::memcpy(&x, a, sizeof x);
  std::memcpy(&y, b, sizeof y);
  const bool xNaN = std::isnan(x);
  const bool yNaN = std::isnan(y);
  // Without this branch a NaN would fail both comparisons below and tie with every number.
  if (xNaN || yNaN)
    return xNaN == yNaN ? 0 : (xNaN ? 1 : -1);
  if (x > y)
    return 1;
  if (x < y)
    return -1;
  return 0;
}
