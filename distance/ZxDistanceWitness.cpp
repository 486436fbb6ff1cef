/*
 * Wraps a newly created point in a counted handle, turning a failed creation into an exception.
 */
#include "distance/ZxDistanceWitness.h"

#include <new>

namespace zx::detail
{
ZxPtr<ZxRepresentationItem> MakeWitnessPoint(const double p[3])
{
  ZxPoint* point = ZxPoint::Create(p[0], p[1], p[2]);
  if (point == nullptr)
    throw std::bad_alloc();
  return ZxPtr<ZxRepresentationItem>(point);
}
} // namespace zx::detail
