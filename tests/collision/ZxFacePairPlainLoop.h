#pragma once
// The face-pair triangle search as a plain double loop over the kept triangles of two faces: the
// reference that the library's search must match bit for bit (the same answer, the same touch
// flag when it answers false, the same segments in the same order). Test-only.
#include <cstdint>
#include <vector>

#include <zx/containers/ZxPtr.h>
#include <zx/containers/ZxSArray.h>
#include <zx/curves/ZxgPolyLine.h>
#include <zx/geom/ZxMatrix.h>
#include <zx/geom/ZxgBoundingBox.h>
#include <zx/tess/ZxAnySolidFaceTessData.h>
#include <zx/tess/ZxAnyTessData.h>
#include <zx/tess/ZxTessIterators.h>

#include "collision/ZxFacePairIntersect.h"

namespace zxtest
{
struct PlainFace
{
  std::vector<ZxgBoundingBox> boxes;
  std::vector<const float*> corners;
};

// Every triangle of the face placed in doubles, boxed, widened by the tolerance, kept when the box
// meets the common box.
inline void PlainCollect(const ZxAnyTessDataPointer* tess, const ZxAnySolidFaceTessData* face,
                         const ZxgBoundingBox& common, const ZxMatrix* matrix, double tolerance, PlainFace& out)
{
  const ZxAnyTessData* data = tess->data.Get();
  const void* dataA = data != nullptr ? data->QueryTessDataA() : nullptr;
  const void* dataB = data != nullptr ? data->QueryTessDataB() : nullptr;
  ZxAnyIteratorTriangle iterator;
  iterator.Init(face, dataA, nullptr, dataB);
  const float* corners[3] = {nullptr, nullptr, nullptr};
  while (iterator.NextTrianglePoints(corners) == 0)
  {
    ZxgBoundingBox box;
    for (int k = 0; k < 3; ++k)
    {
      double p[3] = {corners[k][0], corners[k][1], corners[k][2]};
      if (matrix != nullptr)
        TransformPoint(matrix, p, p, true);
      box.AddPoint(p, k > 0);
    }
    for (int i = 0; i < 3; ++i)
    {
      box.min[i] -= tolerance;
      box.max[i] += tolerance;
    }
    if (box.IsValid() && common.IsValid() && !AreBoxesDisjoint(box, common))
    {
      out.boxes.push_back(box);
      for (const float* c : corners)
        out.corners.push_back(c);
    }
  }
}

// The plain loop: pairs in the order of the first face's kept triangles, then the second's.
inline bool PlainIntersectFaceTessellations(const ZxAnyTessDataPointer* tess1, const ZxAnyTessDataPointer* tess2,
                                            const ZxAnySolidFaceTessData* face1,
                                            const ZxAnySolidFaceTessData* face2, const ZxgBoundingBox& common,
                                            const ZxMatrix* m1, const ZxMatrix* m2, double tolerance,
                                            ZxSArray<ZxPtr<ZxgPolyLine>>* polylines, bool* touch, bool exact,
                                            std::vector<std::uint64_t>* candidates = nullptr)
{
  *touch = false;
  PlainFace first, second;
  PlainCollect(tess1, face1, common, m1, tolerance, first);
  PlainCollect(tess2, face2, common, m2, tolerance, second);
  if (first.boxes.empty() || second.boxes.empty())
    return false;
  if (!exact)
    polylines = nullptr;
  bool found = false;
  for (std::size_t i = 0; i < first.boxes.size(); ++i)
  {
    for (std::size_t j = 0; j < second.boxes.size(); ++j)
    {
      if (AreBoxesDisjoint(first.boxes[i], second.boxes[j]))
        continue;
      if (candidates != nullptr)
        candidates->push_back(std::uint64_t(i) << 32 | j);
      bool hit = true;
      double a[3] = {0, 0, 0}, b[3] = {0, 0, 0};
      if (exact)
      {
        const float* const* p = first.corners.data() + 3 * i;
        const float* const* q = second.corners.data() + 3 * j;
        bool pairTouch = false;
        hit = IntersectFaceTriangles(p[0], p[1], p[2], q[0], q[1], q[2], tolerance, m1, m2, a, b, &pairTouch);
        if (!hit && pairTouch)
          *touch = true;
      }
      if (!hit)
        continue;
      found = true;
      if (polylines == nullptr)
      {
        if (candidates == nullptr)
          return true;
        continue;
      }
      ZxPtr<ZxgPolyLine> segment;
      if (ZxgPolyLine::CreateSegment(a, b, 3, segment) == 0)
        polylines->Add(segment);
    }
  }
  return found;
}
}  // namespace zxtest
