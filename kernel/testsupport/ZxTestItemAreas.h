/*
 * Sums triangle areas from the face records of an item's tessellation, each as half the length of
 * the cross product of two edge vectors; the set version adds up its entities, so a triangle held
 * by two of them counts twice.
 */
#pragma once
// Areas of tessellated items (in their own coordinates), such as those an analysis hands out in
// its sets.
#include <cmath>

#include <zx/model/ZxRepresentationItem.h>
#include <zx/model/ZxSet.h>
#include <zx/tess/ZxAnySolidFaceTessData.h>
#include <zx/tess/ZxAnyTessData.h>

inline double ZxTestItemArea(const ZxRepresentationItem& item)
{
  const ZxPtr<ZxAnyTessData> tess = item.GetTessellation();
  // An item without tessellation counts as area 0, just like one whose records hold no triangles.
  if (tess.IsNull())
    return 0.0;
  std::uint32_t count = 0;
  const ZxAnySolidFaceTessData* records = tess->GetFaceRecords(count);
  double area = 0.0;
  for (std::uint32_t f = 0; f < count; ++f)
    for (std::uint32_t t = 0; t < records[f].GetNumberOfTriangles(); ++t)
    {
      const float* c[3];
      // The corner pointers in c are read only after a zero status; until then they are unset.
      if (records[f].GetTriangle(tess->GetCoordinates(), tess->QueryTessDataB(), t, c) != 0)
        continue;
      const double u[3] = {double(c[1][0]) - c[0][0], double(c[1][1]) - c[0][1], double(c[1][2]) - c[0][2]};
      const double v[3] = {double(c[2][0]) - c[0][0], double(c[2][1]) - c[0][1], double(c[2][2]) - c[0][2]};
      const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
      area += 0.5 * std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    }
  return area;
}

inline double ZxTestSetArea(const ZxSet& set)
{
  double area = 0.0;
  for (int i = 0; i < set.GetNumberOfEntities(); ++i)
    area += ZxTestItemArea(*set.GetEntity(i));
  return area;
}
