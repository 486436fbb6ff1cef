#pragma once
// The UV spheres of the benchmarks, sized by their number of triangles.
#include <algorithm>
#include <cmath>

// Segments round the axis for a sphere of about the given number of triangles (2 nu (nv - 1),
// nv = nu / 2).
inline int ZxBenchSphereSegments(int triangles)
{
  return std::max(8, int(std::lround(std::sqrt(double(triangles)))));
}
