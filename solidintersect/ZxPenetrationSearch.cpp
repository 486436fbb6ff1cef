// The penetration depth search: the common volume's two boundary halves from the solid boolean,
// then trials of the depth test.
#include <algorithm>
#include <cmath>

#include <zx/base/ZxStrongAssertFailed.h>
#include <zx/base/ZxTypeIds.h>
#include <zx/brep/ZxBrepModel.h>
#include <zx/brep/ZxBrepTessellation.h>
#include <zx/brep/ZxTopology.h>
#include <zx/tess/ZxStoredTessData.h>

#include "foundation/ZxModelUtilities.h"
#include "solidintersect/ZxAvelSolidIntersect.h"
#include "solidintersect/ZxPenetrationDepth.h"
#include "solidintersect/ZxSolidIntersectSupport.h"

namespace
{
// Trials of one search at most; the bracket halves at every trial after the growth.
constexpr int kMaxTrials = 200;
// The search ends when its bracket is narrower than this fraction of the solids' size (or than
// the lower bound, when that is larger).
constexpr double kRelativeStep = 1e-5;

// A part's points (float pool widened to doubles; already placed) and its triangles as point
// indices.
int ReadPart(const ZxPolyBrepData& part, ZxTStructArray<ZxgVector3d>& points, ZxTArray<int>& triangles, double& area)
{
  const ZxTArray<float>& c = part.pool->GetCoordinates();
  const std::uint32_t n = c.GetCount() / 3;
  for (std::uint32_t i = 0; i < n; ++i)
    points.Add(ZxgVector3d(double(c[int(3 * i)]), double(c[int(3 * i + 1)]), double(c[int(3 * i + 2)])));
  area = 0.0;
  const std::uint32_t count = part.GetNumberOfTriangles();
  for (std::uint32_t t = 0; t < count; ++t)
  {
    std::uint32_t corners[3];
    if (part.GetTriangleCorners(t, corners) != 0)
      return -1;
    int index[3];
    for (int k = 0; k < 3; ++k)
    {
      if (corners[k] % 3 != 0 || corners[k] / 3 >= n)
        return -1;
      index[k] = int(corners[k] / 3);
      triangles.Add(index[k]);
    }
    const ZxgVector3d& A = points[index[0]];
    area += 0.5 * (points[index[2]] - A).Cross(points[index[1]] - A).Length();
  }
  return 0;
}

// A solid's placed points and its triangles as point indices, from its fresh face tessellations
// (array) or from its tessellation.
int ReadSolid(const ZxArrayOfTessData* array, const ZxAnyTessData* tessellation, const ZxMatrix* matrix,
              ZxTStructArray<ZxgVector3d>& points, ZxTArray<int>& triangles)
{
  const float* coordinates = nullptr;
  std::uint32_t coordinateCount = 0;
  int faceCount = 0;
  if (array != nullptr)
  {
    if (array->handle.IsNull())
      return -1;
    coordinates = array->handle->GetCoordinates().GetData();
    coordinateCount = array->handle->GetCoordinates().GetCount();
    faceCount = int(array->elements.GetCount());
  }
  else if (tessellation != nullptr)
  {
    coordinates = tessellation->GetCoordinates();
    coordinateCount = tessellation->GetCoordinateCount();
    faceCount = int(tessellation->GetSolidFaceCount());
  }
  else
  {
    return -1;
  }
  const std::uint32_t n = coordinateCount / 3;
  for (std::uint32_t i = 0; i < n; ++i)
  {
    double p[3] = {double(coordinates[3 * i]), double(coordinates[3 * i + 1]), double(coordinates[3 * i + 2])};
    TransformPoint(matrix, p, p, true);
    points.Add(ZxgVector3d(p));
  }
  ZxSArray<ZxTriangle> faceTriangles;
  for (int f = 0; f < faceCount; ++f)
  {
    if (!zx::detail::ReadFaceTriangles(array, nullptr, array != nullptr ? nullptr : tessellation, f, faceTriangles))
      continue;
    for (const ZxTriangle& t : faceTriangles)
    {
      for (const ZxVertexRef& c : t.corners)
      {
        if (c.point % 3 != 0 || c.point / 3 >= n)
          return -1;
        triangles.Add(int(c.point / 3));
      }
    }
  }
  return 0;
}

} // namespace

int ZxAvelReadSolidTriangles(const ZxAnyTessData* tessellation, const ZxMatrix* matrix,
                             ZxTStructArray<ZxgVector3d>& points, ZxTArray<int>& triangles)
{
  return ReadSolid(nullptr, tessellation, matrix, points, triangles);
}

namespace
{
double Diagonal(const ZxgBoundingBox& box)
{
  return box.IsValid() ? (box.max - box.min).Length() : 0.0;
}
} // namespace

void CleanupSolidIntersectPair(ZxAvelSolidIntersect*& first, ZxAvelSolidIntersect*& second, ZxPolyBrepData*& part1,
                               ZxPolyBrepData*& part2)
{
  delete first;
  delete second;
  delete part1;
  delete part2;
  first = nullptr;
  second = nullptr;
  part1 = nullptr;
  part2 = nullptr;
}

int PenetrationTolerancesFromBox(ZxGraphicParameters parameters, double& fine, double& coarse, double& medium,
                                 double& chordHeight)
{
  const double D = parameters.box.IsValid() ? (parameters.box.max - parameters.box.min).Length() : 0.0;
  fine = D / 5000.0;
  coarse = D / 200.0;
  medium = D / 2000.0;
  chordHeight = parameters.chordHeight;
  return 0;
}

int PreparePenetrationTessellations(const ZxAvelPenetrationInput& collision, const double& chordHeight,
                                    ZxPtr<ZxArrayOfTessData>& tessellation1, ZxPtr<ZxArrayOfTessData>& tessellation2,
                                    bool& retessellated1, bool& retessellated2)
{
  retessellated1 = false;
  retessellated2 = false;
  tessellation1 = nullptr;
  tessellation2 = nullptr;
  ZxBrepModel* solids[2] = {GetSingleSolid(collision.item1), GetSingleSolid(collision.item2)};
  if (solids[0] == nullptr || solids[1] == nullptr)
    return 0;
  bool flags[2] = {!solids[0]->IsClosed(), !solids[1]->IsClosed()};
  if (!flags[0] && !flags[1])
    return 0;
  const ZxAnyTessData* data[2] = {collision.tessellation1, collision.tessellation2};
  double h[2] = {0.0, 0.0};
  for (int k = 0; k < 2; ++k)
  {
    if (!flags[k])
      continue;
    if (data[k] == nullptr)
      throw ZxStrongAssertFailed();
    if (data[k]->IsKindOf(ZxTypeId_CalcArrayOfSolidFaceTessData))
    {
      const ZxCalcArrayOfSolidFaceTessData* stored = static_cast<const ZxCalcArrayOfSolidFaceTessData*>(data[k]);
      if (!stored->parameters.IsNull())
      {
        double fine = 0.0, medium = 0.0, own = 0.0;
        PenetrationTolerancesFromBox(*stored->parameters, fine, h[k], medium, own);
      }
    }
  }
  // The caller's chord height, lowered to the coarser stored one; without stored parameters the
  // caller's value is kept (a chord height of 0 would ask the mesher for no bound at all).
  const double stored = std::max(h[0], h[1]);
  const double c = stored > 0.0 ? std::min(chordHeight, stored) : chordHeight;
  ZxPtr<ZxArrayOfTessData>* out[2] = {&tessellation1, &tessellation2};
  bool* made[2] = {&retessellated1, &retessellated2};
  for (int k = 0; k < 2; ++k)
  {
    if (!flags[k])
      continue;
    ZxGraphicParameters parameters;
    parameters.chordHeight = c;
    parameters.int1 = 0x1d;
    solids[k]->Tessellate(parameters);
    *out[k] = parameters.output;
    *made[k] = true;
    ZxSArray<ZxPtr<ZxFace>> faces;
    solids[k]->GetFaces(faces, nullptr);
    if (out[k]->IsNull() || faces.GetCount() != (*out[k])->elements.GetCount())
      return -1;
    // Each fresh face tessellation is bound to its face record, as every face tessellation of the
    // kernel is.
    for (std::uint32_t i = 0; i < faces.GetCount(); ++i)
    {
      ZxTessData* element = (*out[k])->elements[i].Get();
      if (element != nullptr && !faces[i].IsNull() && element->IsKindOf(ZxTypeId_BrepFaceTessData))
      {
        ZxBrepFaceTessData* face = static_cast<ZxBrepFaceTessData*>(element);
        face->faceReference = faces[i]->GetReference();
        face->faceIndex = int(i);
      }
    }
  }
  return 0;
}

int ComputePenetrationDepth(const ZxAvelPenetrationInput& collision, const double& limit, const double& lowerBound,
                            const double& chordHeight, const ZxSArray<sDISTANCE>* distances, bool& penetrating,
                            ZxPolyBrepData*& part1, ZxPolyBrepData*& part2, double witness1[3], double witness2[3],
                            double* depth, bool* found1, bool* found2)
{
  penetrating = false;
  if (depth != nullptr)
    *depth = 0.0;
  part1 = nullptr;
  part2 = nullptr;
  if (found1 != nullptr)
    *found1 = false;
  if (found2 != nullptr)
    *found2 = false;
  if (!std::isfinite(limit) || !(limit > 0.0))
    return -1;

  ZxPtr<ZxArrayOfTessData> prepared1, prepared2;
  bool fresh1 = false, fresh2 = false;
  if (PreparePenetrationTessellations(collision, chordHeight, prepared1, prepared2, fresh1, fresh2) != 0)
    return -1;

  // The boolean: part one is the first solid's boundary inside the second, part two the
  // second's inside the first.
  ZxAvelSolidIntersect* first = nullptr;
  ZxAvelSolidIntersect* second = nullptr;
  int status = fresh1 ? ZxAvelSolidIntersect::Create(prepared1.Get(), collision.matrix1, distances, first)
                      : ZxAvelSolidIntersect::Create(collision.tessellation1, collision.matrix1, distances, first);
  if (status != 0)
    return -1;
  status = fresh2 ? ZxAvelSolidIntersect::Create(prepared2.Get(), collision.matrix2, distances, second)
                  : ZxAvelSolidIntersect::Create(collision.tessellation2, collision.matrix2, distances, second);
  if (status != 0)
  {
    CleanupSolidIntersectPair(first, second, part1, part2);
    return -1;
  }
  ZxgBoundingBox both = first->GetBox();
  both.AddBox(second->GetBox());
  bool fullContact = false;
  if (ZxAvelSolidIntersect::Intersect(first, second, lowerBound, fullContact) != 0)
  {
    CleanupSolidIntersectPair(first, second, part1, part2);
    return -1;
  }
  first->CreateOrAddToPolyBrepData(part1);
  second->CreateOrAddToPolyBrepData(part2);
  delete first;
  delete second;
  first = nullptr;
  second = nullptr;
  if ((part1 != nullptr && part1->pool.IsNull()) || (part2 != nullptr && part2->pool.IsNull()))
  {
    CleanupSolidIntersectPair(first, second, part1, part2);
    return -1;
  }
  // No common volume: nothing penetrates. One empty half is a solid wholly inside the other: the
  // inner solid's boundary is the whole common boundary and is tested alone.
  if (part1 == nullptr && part2 == nullptr)
    return 0;

  ZxTStructArray<ZxgVector3d> points1, points2;
  ZxTArray<int> triangles1, triangles2;
  double area1 = 0.0, area2 = 0.0;
  if ((part1 != nullptr && ReadPart(*part1, points1, triangles1, area1) != 0) ||
      (part2 != nullptr && ReadPart(*part2, points2, triangles2, area2) != 0))
  {
    CleanupSolidIntersectPair(first, second, part1, part2);
    return -1;
  }
  // Test A: part two against the first solid; test B: part one against the second solid; only
  // the test of the larger part unless their areas are within a factor 1.3.
  const bool testA = part2 != nullptr && area1 <= 1.3 * area2;
  const bool testB = part1 != nullptr && area2 <= 1.3 * area1;

  // The solids' triangles and their trees, once for all trials.
  ZxAvelPenetrationIndex index1, index2;
  auto build = [](const ZxArrayOfTessData* array, const ZxAnyTessData* tessellation, const ZxMatrix* matrix,
                  ZxAvelPenetrationIndex& index) {
    ZxTStructArray<ZxgVector3d> points;
    ZxTArray<int> triangles;
    return ReadSolid(array, tessellation, matrix, points, triangles) == 0 && index.Build(points, triangles) == 0;
  };
  if ((testA && !build(fresh1 ? prepared1.Get() : nullptr, collision.tessellation1, collision.matrix1, index1)) ||
      (testB && !build(fresh2 ? prepared2.Get() : nullptr, collision.tessellation2, collision.matrix2, index2)))
  {
    CleanupSolidIntersectPair(first, second, part1, part2);
    return -1;
  }
  const ZxTStructArray<ZxgVector3d> none;
  const ZxTArray<int> noTriangles;
  auto trial = [&](double d, bool& success) -> int {
    success = false;
    if (testA)
    {
      bool find = false;
      if (TestPenetrationAtDepth(points2, none, triangles2, noTriangles, part2, lowerBound, d, find, witness2,
                                 &index1) != 0)
        return -1;
      if (find && found2 != nullptr)
        *found2 = true;
      success = find;
    }
    if (testB && !success)
    {
      bool find = false;
      if (TestPenetrationAtDepth(points1, none, triangles1, noTriangles, part1, lowerBound, d, find, witness1,
                                 &index2) != 0)
        return -1;
      if (find && found1 != nullptr)
        *found1 = true;
      success = find;
    }
    return 0;
  };

  bool success = false;
  if (trial(limit, success) != 0)
  {
    CleanupSolidIntersectPair(first, second, part1, part2);
    return -1;
  }
  if (depth == nullptr)
  {
    penetrating = success;
    return 0;
  }
  // Grow while trials succeed (no point lies deeper than the size of the two solids), then halve
  // the bracket [deepest success, shallowest failure].
  const double size = Diagonal(both);
  const double step = std::max(lowerBound, kRelativeStep * size);
  double low = success ? limit : 0.0;
  double high = success ? 0.0 : limit;
  int trials = 1;
  auto next = [&](double d) -> int {
    if (trial(d, success) != 0)
      return -1;
    ++trials;
    (success ? low : high) = d;
    return 0;
  };
  int failed = 0;
  while (failed == 0 && success && trials < kMaxTrials && 2.0 * low <= 2.0 * size + limit)
    failed = next(2.0 * low);
  while (failed == 0 && high > low && high - low > step && trials < kMaxTrials)
    failed = next(0.5 * (low + high));
  if (failed != 0)
  {
    CleanupSolidIntersectPair(first, second, part1, part2);
    return -1;
  }
  *depth = low;
  penetrating = limit <= low;
  return 0;
}
