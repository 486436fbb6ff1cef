// Frames around a direction and the finishing steps of stored strip tessellations.
#include <cmath>
#include <cstdint>
#include <initializer_list>

#include <zx/base/ZxStrongAssertFailed.h>
#include <zx/geom/ZxgTrihedron.h>
#include <zx/tess/ZxStoredTessData.h>

// Never returns: the message is ignored and the exception ends the caller's work.
void ZxgReportError(const char* /*message*/)
{
  throw ZxStrongAssertFailed();
}

// Builds a right-handed frame; unitZ must have length 1, as yAxis takes its length from it. For Z
// = (0, 0, 1) the helper is UnitX, giving X = (0, -1, 0) and Y = (1, 0, 0).
ZxgTrihedron::ZxgTrihedron(const ZxgVector3d& origin, const ZxgVector3d& unitZ) : location(origin), zAxis(unitZ)
{
  // The coordinate axis least aligned with Z gives the X axis across it.
  const double ax = std::fabs(unitZ.x);
  const double ay = std::fabs(unitZ.y);
  const double az = std::fabs(unitZ.z);
  // The smallest component marks the axis furthest from Z, which keeps the cross product well away
  // from zero length. UnitX stands when x ties for smallest.
  ZxgVector3d helper = ZxgVector3d::UnitX;
  if (ay < ax && ay <= az)
    helper = ZxgVector3d::UnitY;
  else if (az < ax && az < ay)
    helper = ZxgVector3d::UnitZ;
  ZxgVector3d x = helper.Cross(unitZ);
  const double length = x.Length();
  // A zero direction leaves X and Y zero instead of dividing by zero.
  if (length > 0.0)
    x = x * (1.0 / length);
  xAxis = x;
  yAxis = unitZ.Cross(x);
}

namespace
{
ZxgVector3d PointAt(const ZxTArray<float>& points, std::uint32_t offset)
{
  const float* p = points.GetData() + offset;
  return ZxgVector3d(double(p[0]), double(p[1]), double(p[2]));
}
} // namespace

// Appends one smoothed normal per strip position, in strip order. A point that occurs twice in the
// strip gets two normals, each from the triangles around its own position. Fewer than 3 entries or
// a bad offset gives false before anything is added.
bool ZxStoredTessData::AddStripNormals(ZxStoredSTessData* tessellation, const ZxTArray<std::uint32_t>& pointEntries,
                                       ZxTArray<std::uint32_t>& normalEntries)
{
  if (tessellation == nullptr)
    return false;
  const std::uint32_t n = pointEntries.GetCount();
  if (n < 3)
    return false;
  const std::uint32_t floats = tessellation->points.GetCount();
  for (std::uint32_t j = 0; j < n; ++j)
  {
    const std::uint32_t offset = pointEntries.GetData()[j];
    // Entries are offsets into the float array, so a point starts at a multiple of 3.
    if (offset % 3 != 0 || offset >= floats)
      return false;
  }

  ZxTArray<double> sums;
  sums.SetCapacity(3 * n);
  for (std::uint32_t j = 0; j < 3 * n; ++j)
    sums.Add(0.0);
  const std::uint32_t* v = pointEntries.GetData();
  for (std::uint32_t k = 0; k + 2 < n; ++k)
  {
    std::uint32_t i0 = k, i1 = k + 1;
    // Winding alternates along a strip, so odd triangles swap their first two corners: entries 0,
    // 1, 2, 3 give (0, 1, 2) and (2, 1, 3), whose normals point to the same side.
    if (k % 2 == 1)
    {
      i0 = k + 1;
      i1 = k;
    }
    const std::uint32_t i2 = k + 2;
    const ZxgVector3d p0 = PointAt(tessellation->points, v[i0]);
    const ZxgVector3d p1 = PointAt(tessellation->points, v[i1]);
    const ZxgVector3d p2 = PointAt(tessellation->points, v[i2]);
    const ZxgVector3d normal = (p1 - p0).Cross(p2 - p0);  // twice the area long
    for (std::uint32_t corner : {i0, i1, i2})
    {
      // Summing the cross products at full length weights each triangle by its area, and a
      // degenerate one adds nothing.
      sums[int(3 * corner)] += normal.x;
      sums[int(3 * corner + 1)] += normal.y;
      sums[int(3 * corner + 2)] += normal.z;
    }
  }

  normalEntries.SetCapacity(normalEntries.GetCount() + n);
  tessellation->normals.SetCapacity(tessellation->normals.GetCount() + 3 * n);
  for (std::uint32_t j = 0; j < n; ++j)
  {
    ZxgVector3d normal(sums[int(3 * j)], sums[int(3 * j + 1)], sums[int(3 * j + 2)]);
    const double length = normal.Length();
    // When the contributions cancel or are all zero, a zero normal is stored instead of NaN.
    normal = length > 0.0 ? normal * (1.0 / length) : ZxgVector3d(0.0, 0.0, 0.0);
    normalEntries.Add(tessellation->AddNormal(float(normal.x), float(normal.y), float(normal.z)));
  }
  return true;
}

// Adds up the triangles of the face records and changes nothing in the tessellation. The count
// pointer may be null; without records the total is 0, and a null tessellation returns -1 with the
// count unwritten.
int ZxStoredTessData::Complete(ZxStoredTessData* tessellation, int /*options*/, std::uint32_t* triangleCount,
                               int /*reserved*/)
{
  if (tessellation == nullptr)
    return -1;
  std::uint32_t triangles = 0;
  std::uint32_t recordCount = 0;
  const ZxAnySolidFaceTessData* records = tessellation->GetFaceRecords(recordCount);
  for (std::uint32_t i = 0; records != nullptr && i < recordCount; ++i)
    triangles += records[i].GetNumberOfTriangles();
  if (triangleCount != nullptr)
    *triangleCount = triangles;
  return 0;
}
