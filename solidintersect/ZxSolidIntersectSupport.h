#pragma once
// Helpers shared by the sources of the solid boolean (not part of its interface).
#include <cstdint>

#include <zx/base/ZxStrongAssertFailed.h>
#include <zx/containers/ZxPtr.h>
#include <zx/geom/ZxgVector3d.h>
#include <zx/containers/ZxSArray.h>
#include <zx/tess/ZxPolyBrepData.h>
#include <zx/tess/ZxPoolOfPoints.h>
#include <zx/tess/ZxTessData.h>
#include <zx/tess/ZxTessRecords.h>

namespace zx::detail
{
// The point at float offset ref of pool, widened to doubles; an offset outside the pool throws.
inline ZxgVector3d PoolPoint(const ZxPoolOfPoints& pool, std::uint32_t ref)
{
  const ZxTArray<float>& c = pool.GetCoordinates();
  if (std::uint64_t(ref) + 2 >= c.GetCount())
    throw ZxStrongAssertFailed();
  const float* f = c.GetData() + ref;
  return ZxgVector3d(double(f[0]), double(f[1]), double(f[2]));
}
inline ZxgVector3d PoolPoint(const ZxPtr<ZxPoolOfPoints>& pool, std::uint32_t ref)
{
  return PoolPoint(*pool, ref);
}
inline void TrianglePoints(const ZxPoolOfPoints& pool, const ZxTriangle& t, ZxgVector3d p[3])
{
  for (int k = 0; k < 3; ++k)
    p[k] = PoolPoint(pool, t.corners[k].point);
}
// The triangles of face i of the source given (one of the three), on its point offsets; false
// when the face has no data.
bool ReadFaceTriangles(const ZxArrayOfTessData* array, const ZxPolyBrepData* polybrep, const ZxAnyTessData* tess,
                       int i, ZxSArray<ZxTriangle>& out);

inline ZxTriangle MakeTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c)
{
  ZxTriangle t;
  t.corners[0].point = a;
  t.corners[1].point = b;
  t.corners[2].point = c;
  return t;
}
} // namespace zx::detail
