// The penetration search of ZxCollisionBrepBrep: how deep two tessellated solids overlap, with
// witness points and the merged common volume.
#include <cmath>

#include <zx/base/ZxStrongAssertFailed.h>
#include <zx/base/ZxTypeIds.h>
#include <zx/model/ZxPoint.h>
#include <zx/model/ZxPolyBrepModel.h>
#include <zx/tess/ZxAnyTessData.h>

#include "collision/ZxCollision.h"
#include "collision/ZxCollisionPenetration.h"
#include "collision/ZxInclusion.h"
#include "collision/ZxPlacement.h"
#include "foundation/ZxModelUtilities.h"
#include "foundation/ZxPoolHasher.h"
#include "foundation/ZxTriangleDistances.h"
#include "solidintersect/ZxPenetrationDepth.h"

namespace
{
// True when the item is a closed solid: its exact solid says so, or for a polybrep model its
// triangles close.
bool IsClosedSolidItem(const ZxRepresentationItem* item)
{
  // An exact solid answers for the item: when it is open the answer is false, and the polybrep
  // test below is not reached.
  if (const ZxBrepModel* solid = GetSingleSolid(item))
    return solid->IsSolid();
  if (item != nullptr && item->IsKindOf(ZxTypeId_PolyBrepModel))
    return static_cast<const ZxPolyBrepModel*>(item)->IsSolid();
  return false;
}

// Wraps the coordinates in a point item for the result. When no item can be made the witness is
// left out, and the search still succeeds.
void AddWitness(const double p[3], ZxCollisionResult& result)
{
  ZxPtr<ZxRepresentationItem> point(ZxPoint::Create(p[0], p[1], p[2]));
  if (!point.IsNull())
    result.AddPointResult(point);
}
} // namespace

// Cleans the target first, then appends the source, both through one hasher over the target's
// pool. A corner reference is the offset of the point's x in the flat coordinate array, so point 4
// has reference 12. The source's corners end up as offsets into the target's pool while the source
// keeps its own, so its triangles no longer describe its shape after the call.
int MergePolyBrepData(ZxPolyBrepData* target, ZxPolyBrepData* source, float cellSize)
{
  if (target == nullptr || target->pool.IsNull())
    throw ZxStrongAssertFailed();
  ZxPtr<ZxPoolOfPoints> pool = target->pool;
  ZxTArray<unsigned int> map;
  ZxPoolHasherPoolofPoint hasher(pool.Get(), cellSize, &map);
  const std::uint32_t pointCount = pool->GetCoordinates().GetCount() / 3;
  // Coincident points of the target share one reference; triangles that collapse are dropped.
  auto remapped = [&](std::uint32_t ref) {
    // Reference 12 looks up map[4]. A reference that is not a multiple of 3, or that lies beyond
    // the map, passes through unchanged.
    return ref % 3 == 0 && ref / 3 < map.GetCount() ? std::uint32_t(map[int(ref / 3)]) : ref;
  };
  auto collapsed = [](const std::uint32_t c[3]) { return c[0] == c[1] || c[1] == c[2] || c[0] == c[2]; };
  // The map is applied only when it has one entry for each point of the target; otherwise the
  // target's own triangles stay as they are.
  if (map.GetCount() == pointCount && target->GetNumberOfTriangles() > 0)
  {
    ZxSArray<ZxTriangleNoNormal> kept;
    for (ZxTriangleNoNormal t : target->trianglesNoNormal)
    {
      for (std::uint32_t& c : t.corners)
        c = remapped(c);
      if (!collapsed(t.corners))
        kept.Add(t);
    }
    target->trianglesNoNormal = kept;
    ZxSArray<ZxTriangle> keptWith;
    for (ZxTriangle t : target->triangles)
    {
      std::uint32_t c[3];
      // Only the point reference of the corner is replaced; the rest of the corner is kept.
      for (int k = 0; k < 3; ++k)
        c[k] = t.corners[k].point = remapped(t.corners[k].point);
      if (!collapsed(c))
        keptWith.Add(t);
    }
    target->triangles = keptWith;
  }
  if (source != nullptr && !source->pool.IsNull())
  {
    const ZxPtr<ZxPoolOfPoints> sourcePool = source->pool;
    // Replaces an offset into the source's pool by one into the target's. The sum is widened to 64
    // bits so that a reference near the top of the 32-bit range cannot wrap past the check. With 9
    // coordinates, reference 6 is the last one accepted (6 + 2 = 8); 7 throws.
    auto add = [&](std::uint32_t& ref) {
      const ZxTArray<float>& c = sourcePool->GetCoordinates();
      if (std::uint64_t(ref) + 2 >= c.GetCount())
        throw ZxStrongAssertFailed();
      const float p[3] = {c[int(ref)], c[int(ref + 1)], c[int(ref + 2)]};
      bool added = false;
      const int index = hasher.AddPoint(p, added);
      if (index < 0)
        throw ZxStrongAssertFailed();
      ref = std::uint32_t(index);
    };
    // All corners of this array are rewritten before any of its triangles is added, so a bad
    // reference throws before the target receives part of the array. Points added up to then stay
    // in the pool.
    for (ZxTriangleNoNormal& t : source->trianglesNoNormal)
    {
      for (std::uint32_t& c : t.corners)
        add(c);
    }
    for (const ZxTriangleNoNormal& t : source->trianglesNoNormal)
    {
      if (!collapsed(t.corners))
        target->trianglesNoNormal.Add(t);
    }
    for (ZxTriangle& t : source->triangles)
    {
      for (ZxVertexRef& c : t.corners)
        add(c.point);
    }
    for (const ZxTriangle& t : source->triangles)
    {
      // Triangles with normals come over as plain ones: only their point references are copied.
      ZxTriangleNoNormal plain;
      for (int k = 0; k < 3; ++k)
        plain.corners[k] = t.corners[k].point;
      if (!collapsed(plain.corners))
        target->trianglesNoNormal.Add(plain);
    }
  }
  // One face for the whole merged boundary.
  target->ranges.RemoveAll();
  target->Finalize();
  return 0;
}

// Answers -1 when a tessellation or its face records are missing or the depth search fails,
// otherwise 0 with the outcome in the result. The result is reset before the first check, so a
// failed call leaves no earlier answer in it.
int ZxCollisionBrepBrep::ComputePenetration(ZxCollisionResult& result)
{
  const ZxAnyTessDataPointer* t1 = GetAnyTessDataArg1();
  const ZxAnyTessDataPointer* t2 = GetAnyTessDataArg2();
  result.Init();
  if (t1 == nullptr || t2 == nullptr)
    return -1;
  std::uint32_t count1 = 0, count2 = 0;
  if (ZxAnyTessData::GetSolidFaceTessData(t1, count1) == nullptr ||
      ZxAnyTessData::GetSolidFaceTessData(t2, count2) == nullptr)
    return -1;
  SetFaceMode(true);

  const ZxCollisionParameters& parameters = Parameters();
  const double tol = LinearTolerance();
  const ZxPtr<ZxTransformation3d> T1 = GetMatrixArg1();
  const ZxPtr<ZxTransformation3d> T2 = GetMatrixArg2();
  if (T1.IsNull() || T2.IsNull())
    throw ZxStrongAssertFailed();
  ZxMatrix M1, M2;
  const bool id1 = zx::detail::IsIdentityPlacement(*T1, tol, M1, [t1]() { return zx::detail::OwnTessellationBox(t1); });
  const bool id2 = zx::detail::IsIdentityPlacement(*T2, tol, M2, [t2]() { return zx::detail::OwnTessellationBox(t2); });
  // From here on a null matrix means that the item is not moved.
  const ZxMatrix* m1 = id1 ? nullptr : &M1;
  const ZxMatrix* m2 = id2 ? nullptr : &M2;

  // One and the same solid in the same place.
  const void* solid1 = GetItemSingleSolid(Arg1());
  // Coinciding closed solids need no search, because the whole solid is the common volume. No
  // depth is measured on this path, so the clash value stays at the 0 set by Init.
  if (solid1 != nullptr && solid1 == GetItemSingleSolid(Arg2()) && IsClosedSolidItem(Arg1()) &&
      zx::detail::IsSamePlacement(m1, m2, zx::detail::OwnTessellationBox(t1)))
  {
    result.SetIntersectExist(true);
    result.SetSolutionType(1);
    if (!t1->data.IsNull() && parameters.ComputeVolume())
      SetVolumeResultFromTess(t1->data.Get(), T1.Get(), result);
    return 0;
  }

  ZxAvelPenetrationInput input;
  input.item1 = Arg1();
  input.item2 = Arg2();
  input.tessellation1 = t1->data.Get();
  input.tessellation2 = t2->data.Get();
  input.matrix1 = m1;
  input.matrix2 = m2;
  input.linearTolerance = tol;
  const double limit = parameters.GetPenetrationLimit();
  const double lowerBound = tol / 10.0;
  const double chordHeight = parameters.GetChordHeigth();
  const bool wantDepth = parameters.GetClashValueMustBeCompute();
  bool penetrating = false;
  ZxPolyBrepData* part1 = nullptr;
  ZxPolyBrepData* part2 = nullptr;
  double witness1[3] = {0.0, 0.0, 0.0};
  double witness2[3] = {0.0, 0.0, 0.0};
  bool found1 = false, found2 = false;
  double depth = -1.0;
  if (ComputePenetrationDepth(input, limit, lowerBound, chordHeight, parameters.Distances(), penetrating, part1, part2,
                              witness1, witness2, wantDepth ? &depth : nullptr, &found1, &found2) != 0)
  {
    // The parts belong to this method after the call, even a failed one, so they must be deleted
    // or handed on before it returns.
    delete part1;
    delete part2;
    return -1;
  }
  // Recorded before the outcome is examined, so contacts and separate solids carry the value too.
  // It is -1 if the search did not write one.
  if (wantDepth)
    result.SetClashValue(depth);

  if (!penetrating)
  {
    // Penetration below the limit, or a touch, is a contact; solids that do not meet do not
    // interfere.
    const bool contact = part1 != nullptr || part2 != nullptr ||
                         ZxAvelSolidsTouch(input.tessellation1, m1, input.tessellation2, m2, tol);
    delete part1;
    delete part2;
    // A contact also sets the interference flag; only type 4 tells it from a penetration, which
    // has type 1.
    result.SetSolutionType(contact ? 4 : 0);
    result.SetIntersectExist(contact);
    return 0;
  }

  result.SetIntersectExist(true);
  result.SetSolutionType(1);
  const ZxRepresentationItem* item1 = Arg1();
  const ZxRepresentationItem* item2 = Arg2();
  // The kind of either item can ask for the volume even when the parameters do not.
  const bool volumeWanted = parameters.ComputeVolume() ||
                            (item1 != nullptr && item1->IsKindOf(ZxTypeId_ItemPenetrationVolume)) ||
                            (item2 != nullptr && item2->IsKindOf(ZxTypeId_ItemPenetrationVolume));
  if (volumeWanted && (part1 != nullptr || part2 != nullptr))
  {
    ZxPolyBrepData* merged = part1 != nullptr ? part1 : part2;
    // The cell is the tenth of the tolerance used as lower bound, but at least 1e-6: tolerance
    // 0.001 gives 0.0001, while 1e-6 would give 1e-7 and is raised to 1e-6.
    if (part1 != nullptr && part2 != nullptr)
      MergePolyBrepData(part1, part2, float(std::max(1e-6, lowerBound)));
    // The handle takes over the surviving part, so its raw pointer is cleared below to keep the
    // final delete from freeing it a second time. After a merge part2 is still a separate object
    // and is deleted there.
    ZxPtr<ZxPolyBrepData> held(merged);
    if (merged == part1)
      part1 = nullptr;
    else
      part2 = nullptr;
    ZxPtr<ZxRepresentationItem> item;
    // When the item cannot be made, the penetration is still reported, only without a volume.
    if (ZxPolyBrepModel::CreateItem(merged, ZxTypeId_PolyBrepModelFromTess, item) == 0 && !item.IsNull())
      result.SetPolyBrep(ZxPtr<ZxPolyBrepModel>(static_cast<ZxPolyBrepModel*>(item.Get())));
  }
  delete part1;
  delete part2;
  // A witness that was not found is skipped, so a single point result may be either of the two.
  if (found1)
    AddWitness(witness1, result);
  if (found2)
    AddWitness(witness2, result);
  return 0;
}

// Whether two solids come within tolerance of each other: some triangle of one within tolerance of
// a triangle of the other.
bool ZxAvelSolidsTouch(const ZxAnyTessData* first, const ZxMatrix* firstMatrix, const ZxAnyTessData* second,
                       const ZxMatrix* secondMatrix, double tolerance)
{
  // The second solid's triangles go into an index, the first's are walked one by one, and the
  // first pair close enough ends the search. Triangles that cannot be read, or an index that
  // cannot be built, also give false. Only surfaces are compared, so a solid lying well inside the
  // other does not count as touching it.
  ZxTStructArray<ZxgVector3d> points[2];
  ZxTArray<int> triangles[2];
  if (ZxAvelReadSolidTriangles(first, firstMatrix, points[0], triangles[0]) != 0 ||
      ZxAvelReadSolidTriangles(second, secondMatrix, points[1], triangles[1]) != 0)
    return false;
  ZxAvelPenetrationIndex other;
  if (other.Build(points[1], triangles[1]) != 0)
    return false;
  std::vector<std::uint32_t> candidates;
  const std::uint32_t count = triangles[0].GetCount() / 3;
  for (std::uint32_t t = 0; t < count; ++t)
  {
    const ZxgVector3d& a0 = points[0][triangles[0][int(3 * t)]];
    const ZxgVector3d& a1 = points[0][triangles[0][int(3 * t + 1)]];
    const ZxgVector3d& a2 = points[0][triangles[0][int(3 * t + 2)]];
    ZxgBoundingBox box;
    box.SetEmpty();
    box.AddPoint(a0, true);
    box.AddPoint(a1, true);
    box.AddPoint(a2, true);
    const ZxgVector3d centre = (box.min + box.max) * 0.5;
    // The sphere round the triangle's box, widened by the tolerance, reaches every point that can
    // be close enough. A box from (0,0,0) to (2,2,1) has its centre at (1,1,0.5) and half diagonal
    // 1.5, so tolerance 0.001 gives radius 1.501.
    other.Query(centre, (box.max - centre).Length() + tolerance, candidates);
    for (const std::uint32_t i : candidates)
    {
      const ZxAvelPenetrationTriangle& b = other.GetRecord(i);
      double s = 0.0, u = 0.0, v = 0.0, w = 0.0;
      // The distance comes back squared, so it is compared with the squared tolerance.
      if (SqDistTriangleTriangle(a0.AsArray(), a1.AsArray(), a2.AsArray(), b.corners[0].AsArray(),
                                 b.corners[1].AsArray(), b.corners[2].AsArray(), 1e-12, s, u, v,
                                 w) <= tolerance * tolerance)
        return true;
    }
  }
  return false;
}
