// The clash and inclusion queries on prebuilt triangle box trees, for a host that tests many pairs
// of objects repeatedly.
#include <cmath>
#include <cstdlib>

#include <zx/base/ZxStrongAssertFailed.h>
#include <zx/geom/ZxgTriangleServices.h>
#include <zx/tess/ZxAnySolidFaceTessData.h>
#include <zx/tess/ZxAnyTessData.h>

#include "collision/ZxCollision.h"
#include "collision/ZxCollisionBVTree.h"
#include "collision/ZxCollisionContext.h"
#include "collision/ZxCollisionTreeQueries.h"
#include "collision/ZxPlacement.h"
#include "foundation/ZxDistanceCompare.h"

// Boxes that only share a face, edge or corner count as overlapping and give a box of zero
// thickness. Along one axis, [0, 2] and [1, 5] give [1, 2]. When the boxes are apart the answer is
// -1 and out is not written.
int FloatBoxIntersection(const CAABBox& a, const CAABBox& b, CAABBox& out)
{
  for (int q = 0; q < 3; ++q)
    if (a.max[q] < b.min[q] || b.max[q] < a.min[q])
      return -1;
  for (int q = 0; q < 3; ++q)
  {
    out.min[q] = a.min[q] > b.min[q] ? a.min[q] : b.min[q];
    out.max[q] = a.max[q] < b.max[q] ? a.max[q] : b.max[q];
  }
  return 0;
}

// The two transformations are not read; the trees carry the placements they were filled with. A
// missing context, tessellation or tree gives -1, as does a tree test that fails.
int ZxCollision::IsCollisionAtDistances(const ZxAnyTessDataPointer* tessellation1,
                                        const ZxAnyTessDataPointer* tessellation2, ZxCartesianTransformation3d*,
                                        ZxCartesianTransformation3d*, BVTree<CAABBoxTree>* tree1,
                                        BVTree<CAABBoxTree>* tree2, CCollisionParamAndResult* context)
{
  if (context == nullptr)
    return -1;
  // The context is current for the test only: the previous one is restored, so that no pointer to
  // a context the host has destroyed stays behind.
  CCollisionParamAndResult* previous = GetCurrentCollisionContext();
  SetCurrentCollisionContext(context);
  int status = -1;
  if (tessellation1 != nullptr && tessellation2 != nullptr && tree1 != nullptr && tree2 != nullptr)
    status = tree1->Intersect(*tree2) == 0 ? 0 : -1;
  SetCurrentCollisionContext(previous);
  return status;
}

namespace
{
// A crossing of the line with the container's surface: its signed distance along the line first,
// as the sort comparator reads it.
struct Crossing
{
  double distance;
  // 1 when the triangle's normal points away from the test point or is perpendicular to the line,
  // -1 when it points back towards it.
  int side;
};

double Dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

float Diagonal(const CAABBox& box)
{
  const float dx = box.max[0] - box.min[0];
  const float dy = box.max[1] - box.min[1];
  const float dz = box.max[2] - box.min[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void ToDouble(const float* p, double out[3])
{
  out[0] = p[0];
  out[1] = p[1];
  out[2] = p[2];
}

// The test point and direction on the first triangle of the tessellation whose normal does not
// vanish (face records and triangles in order). false when there is none.
bool TestPointAndDirection(const ZxAnyTessDataPointer* pointer, Vector3df& point, Vector3df& direction)
{
  const ZxAnyTessData* data = pointer != nullptr ? pointer->data.Get() : nullptr;
  if (data == nullptr)
    return false;
  std::uint32_t count = 0;
  const ZxAnySolidFaceTessData* records = data->GetFaceRecords(count);
  if (records == nullptr)
    return false;
  const float k = 0.3333333134651184f;
  for (std::uint32_t r = 0; r < count; ++r)
  {
    const std::uint32_t triangles = records[r].GetNumberOfTriangles();
    for (std::uint32_t t = 0; t < triangles; ++t)
    {
      const float* corners[3];
      // A triangle that cannot be read is passed over, and the next one may still supply the
      // point.
      if (records[r].GetTriangle(data->GetCoordinates(), data->GetTessDataB(), t, corners) != 0)
        continue;
      const Vector3df a(corners[0]), b(corners[1]), c(corners[2]);
      Vector3df n = (b - a) ^ (c - a);
      const float squared = n.x * n.x + n.y * n.y + n.z * n.z;
      // A triangle without area has no normal and so gives no direction for the line.
      if (squared == 0.0f)
        continue;
      if (squared >= 1.4210855e-14f)
        n = n * (1.0f / std::sqrt(squared));
      direction = n;
      // This is the centroid, which keeps the point off the triangle's edges. Corners (0,0,0),
      // (3,0,0) and (0,3,0) give about (1,1,0) with direction (0,0,1).
      point = a + k * (b - a) + k * (c - a);
      return true;
    }
  }
  return false;
}

// The first crossing of the line with the first face record of a refined face tessellation
// (placed by matrix when given) lying within reach of hit; false when none does. -1 in status
// when the record has no triangle.
bool RefinedCrossing(const ZxAnyTessDataPointer& refined, const ZxMatrix* matrix, const double point[3],
                     const double direction[3], const double hit[3], double reach, double found[3], int& status)
{
  status = 0;
  const ZxAnyTessData* data = refined.data.Get();
  std::uint32_t count = 0;
  const ZxAnySolidFaceTessData* records = data != nullptr ? data->GetFaceRecords(count) : nullptr;
  if (records == nullptr || count == 0 || records[0].GetNumberOfTriangles() == 0)
  {
    // Lets the caller tell a refined face without triangles, which is an error, from a line that
    // merely misses the face.
    status = -1;
    return false;
  }
  const std::uint32_t triangles = records[0].GetNumberOfTriangles();
  for (std::uint32_t t = 0; t < triangles; ++t)
  {
    const float* corners[3];
    if (records[0].GetTriangle(data->GetCoordinates(), data->GetTessDataB(), t, corners) != 0)
      continue;
    double v[3][3];
    for (int j = 0; j < 3; ++j)
    {
      // The corners are placed before the test because the line and hit are given in placed
      // coordinates.
      float x = corners[j][0], y = corners[j][1], z = corners[j][2];
      if (matrix != nullptr)
        TransformFloatPoint(*matrix, x, y, z);
      v[j][0] = x;
      v[j][1] = y;
      v[j][2] = z;
    }
    double h[3];
    if (!IntersectLineTriangle(point, direction, v[0], v[1], v[2], 1e-15, h))
      continue;
    const double e[3] = {h[0] - hit[0], h[1] - hit[1], h[2] - hit[2]};
    // The first triangle in order that qualifies is taken, not the nearest crossing. The reach
    // keeps out crossings on a distant part of the same face.
    if (std::sqrt(Dot(e, e)) < reach)
    {
      found[0] = h[0];
      found[1] = h[1];
      found[2] = h[2];
      return true;
    }
  }
  return false;
}
} // namespace

// Picks from the boxes which item can be the inner one, draws a line through one point of its
// surface and counts the signed crossings with the other item's surface. Since a single point is
// tested, the answer holds for the whole inner item only when the two surfaces do not cross, which
// is not checked here. Answers 0 when the test was made or was not needed, -1 when it could not be
// made.
int ZxCollision::IsInclusion(const ZxRepresentationItem* item1, const ZxRepresentationItem* item2,
                             ZxCartesianTransformation3d* transformation1, ZxCartesianTransformation3d* transformation2,
                             BVTree<CAABBoxTree>* tree1, BVTree<CAABBoxTree>* tree2, bool solid1, bool solid2,
                             double tolerance1, double tolerance2, const ZxCollisionBVTree* cache, bool& included,
                             ZxCollisionResult& result)
{
  included = false;
  // One item twice is one body only under one placement: the trees carry the placements they
  // were filled with (without trees, the transformation objects tell).
  const auto samePlacement = [&]() {
    // Without filled trees the pointers are compared, so two null transformations count as the
    // same placement.
    if (tree1 == nullptr || tree2 == nullptr || tree1->GetRoot() == nullptr || tree2->GetRoot() == nullptr)
      return transformation1 == transformation2;
    const CAABBox& box = tree1->GetRoot()->Box();
    const ZxgBoundingBox placed(ZxgVector3d(box.min[0], box.min[1], box.min[2]),
                                ZxgVector3d(box.max[0], box.max[1], box.max[2]));
    return zx::detail::IsSamePlacementOfPlacedBox(tree1->GetMatrix(), tree2->GetMatrix(), placed);
  };
  if (item1 == item2 && samePlacement())
  {
    included = true;
    result.SetSolutionType(1);
    return 0;
  }
  if (tree1 == nullptr || tree2 == nullptr || tree1->GetRoot() == nullptr || tree2->GetRoot() == nullptr)
    return -1;
  const CAABBox& box1 = tree1->GetRoot()->Box();
  const CAABBox& box2 = tree2->GetRoot()->Box();
  CAABBox common;
  // An item cannot lie inside another when their boxes are apart, so this is a valid answer with
  // included false, and the result is left as the caller passed it.
  if (FloatBoxIntersection(box1, box2, common) != 0)
    return 0;

  const float diagonalCommon = Diagonal(common);
  const float diagonal1 = Diagonal(box1);
  const float diagonal2 = Diagonal(box2);
  // An item whose box is almost wholly the common box may be the inner one. The margin of 0.05 is
  // absolute, not relative to the size of the item.
  const bool near1 = std::fabs(diagonal1 - diagonalCommon) <= 0.05f;
  const bool near2 = std::fabs(diagonal2 - diagonalCommon) <= 0.05f;
  // With diagonals 2 and 10 and a common diagonal of 2, only the first is near, so it is the inner
  // one. When neither is near, the smaller diagonal decides. When both are near, or neither is and
  // the diagonals are equal, the second item is taken as the inner one.
  const bool firstInner = (near1 && !near2) || (!near1 && !near2 && diagonal2 > diagonal1);

  BVTree<CAABBoxTree>* innerTree = firstInner ? tree1 : tree2;
  BVTree<CAABBoxTree>* container = firstInner ? tree2 : tree1;
  const ZxRepresentationItem* innerItem = firstInner ? item1 : item2;
  const ZxRepresentationItem* containerItem = firstInner ? item2 : item1;
  const bool containerSolid = firstInner ? solid2 : solid1;
  const double tolerance = firstInner ? tolerance2 : tolerance1;
  // A container that is not solid encloses nothing, so the question is settled without a line
  // test.
  if (!containerSolid)
  {
    result.SetIntersectExist(false);
    result.SetSolutionType(0);
    return 0;
  }

  const ZxAnyTessDataPointer* innerTessellation = nullptr;
  const ZxAnyTessDataPointer* ownTessellation = innerTree->GetTessellation();
  if (cache != nullptr && ownTessellation != nullptr && !ownTessellation->data.IsNull())
  {
    const std::uint32_t faces = ownTessellation->data->GetNumberOfFaces();
    // The first face with a refined tessellation in the cache is enough, since only one point is
    // needed. If no face has one, the tessellation of the tree is used.
    for (std::uint32_t f = 0; f < faces && innerTessellation == nullptr; ++f)
      innerTessellation = cache->GetAnyTessDataPointer(innerItem, f);
  }
  const bool refinedInner = innerTessellation != nullptr;
  if (!refinedInner)
    innerTessellation = ownTessellation;

  Vector3df point;
  Vector3df direction;
  if (!TestPointAndDirection(innerTessellation, point, direction))
    return -1;
  if (refinedInner && innerTree->GetMatrix() != nullptr)
    TransformFloatPoint(*innerTree->GetMatrix(), point.x, point.y, point.z);

  ZxTArray<const CAABBoxTree*> leaves;
  // The tree narrows the work to leaves the line may meet; their triangles are then tested one by
  // one.
  if (container->GetRoot()->RayIntersect(point, direction, true, leaves) != 0)
    return -1;

  const double p[3] = {point.x, point.y, point.z};
  const double n[3] = {direction.x, direction.y, direction.z};
  ZxTArray<Crossing> crossings;
  for (const CAABBoxTree* leaf : leaves)
  {
    const std::uint32_t triangles = leaf->GetTriangleCount();
    for (std::uint32_t t = 0; t < triangles; ++t)
    {
      double a[3], b[3], c[3];
      // A leaf stores three vertices for each triangle, so triangle t starts at 3t, and Faces
      // holds its face number at t.
      ToDouble(leaf->Vertices()[int(3 * t)], a);
      ToDouble(leaf->Vertices()[int(3 * t + 1)], b);
      ToDouble(leaf->Vertices()[int(3 * t + 2)], c);
      double h[3];
      if (!IntersectLineTriangle(p, n, a, b, c, 1e-15, h))
        continue;
      double e[3] = {h[0] - p[0], h[1] - p[1], h[2] - p[2]};
      double d = Dot(e, n);
      // So close to the test point, the coarse triangles may put the crossing on the wrong side of
      // it, which would change its sign. If the cache has a refined tessellation of that face, its
      // crossing replaces this one; if not, the coarse crossing stands.
      if (std::fabs(d) < tolerance && cache != nullptr)
      {
        const ZxAnyTessDataPointer* refined = cache->GetAnyTessDataPointer(containerItem, leaf->Faces()[int(t)]);
        if (refined != nullptr)
        {
          double found[3];
          int status = 0;
          const bool kept =
              RefinedCrossing(*refined, container->GetMatrix(), p, n, h, tolerance + 0.025, found, status);
          if (status != 0)
            return -1;
          // The finer surface is not met near this place, so the coarse crossing is dropped.
          if (!kept)
            continue;
          for (int q = 0; q < 3; ++q)
          {
            h[q] = found[q];
            e[q] = h[q] - p[q];
          }
          d = Dot(e, n);
        }
      }
      const double ab[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
      const double ac[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
      const double normal[3] = {ab[1] * ac[2] - ab[2] * ac[1], ab[2] * ac[0] - ab[0] * ac[2],
                                ab[0] * ac[1] - ab[1] * ac[0]};
      // Only the sign of the product matters, so the normal need not have unit length. It comes
      // from the tree's triangle even when the crossing was refined.
      crossings.Add(Crossing{d, Dot(normal, e) >= 0.0 ? 1 : -1});
    }
  }
  // The loop below compares neighbours and so needs the crossings in order along the line. An
  // empty array is not handed to qsort.
  if (crossings.GetCount() != 0)
    std::qsort(crossings.GetData(), crossings.GetCount(), sizeof(Crossing), CompareLeadingDouble);

  int ahead = 0, behind = 0, plus = 0, minus = 0;
  for (std::uint32_t i = 0; i < crossings.GetCount(); ++i)
  {
    const Crossing& crossing = crossings[int(i)];
    // A line through an edge shared by two triangles meets both, but the surface is crossed once.
    // Distances 1.0, 1.0004 and 2.0 count as two crossings. The comparison is with the direct
    // predecessor, even a skipped one, so a chain of close crossings counts once.
    if (i != 0 && !(crossing.distance - crossings[int(i - 1)].distance >= 0.001))
      continue;
    (crossing.distance >= 0.0 ? ahead : behind) += 1;
    (crossing.side == 1 ? plus : minus) += 1;
  }
  // Inside a closed, outward-wound surface the signed crossings of a whole line add up to 2,
  // however many times a non-convex surface is crossed on either side.
  (void)behind;
  // From inside a box, the crossing ahead and the one behind both have normals pointing away, so
  // plus is 2 and minus 0. From outside, the line enters with -1 and leaves with 1, which adds up
  // to 0. At least one crossing must also lie at or ahead of the point.
  if (ahead != 0 && plus == minus + 2)
  {
    included = true;
    result.SetSolutionType(1);
  }
  return 0;
}
