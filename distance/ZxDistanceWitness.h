#pragma once
// Witness points of the distance results.
#include <zx/containers/ZxPtr.h>
#include <zx/model/ZxPoint.h>

namespace zx::detail
{
// A new point item at p, in model space and without placement, as a result's witness. Throws
// std::bad_alloc when the point cannot be made.
ZxPtr<ZxRepresentationItem> MakeWitnessPoint(const double p[3]);
} // namespace zx::detail
