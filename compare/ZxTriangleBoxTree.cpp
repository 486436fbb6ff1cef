/*
 * Builds binary trees of bounding boxes over triangles, so that a search can drop a whole group by
 * testing one box. Both builders fill a root with triangle numbers and hand it to one recursive
 * splitter; the two sources differ there just in how a centroid is read. Nodes hold numbers rather
 * than geometry, so the box array must stay indexed by those numbers through the whole recursion.
 * After a split the numbers live in the children, and the inner node keeps its box but no
 * triangles.
 */
#include "compare/ZxTriangleBoxTree.h"

#include <cstdlib>

#include <zx/base/ZxStrongAssertFailed.h>
#include <zx/tess/ZxPoolOfPoints.h>

namespace
{
constexpr unsigned int kLeafSize = 20;
constexpr double kSmallestShare = 0.05;

double SquaredDistance(const ZxgVector3d& a, const ZxgVector3d& b)
{
  const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return dx * dx + dy * dy + dz * dz;
}

// The split shared by both sources; centroid(k) is the centroid of triangle k.
template <class Centroid>
int SplitNode(ZxTriangleBoxTreeNode& node, const ZxSArray<ZxgBoundingBox>& boxes, const Centroid& centroid)
{
  const unsigned int n = node.triangles.GetCount();
  if (n < kLeafSize)
    return 0;

  // Candidate planes: the box centre on x, y, z, then the mean centroid on x, y, z.
  double planes[6];
  ZxgVector3d mean(0.0, 0.0, 0.0);
  for (unsigned int i = 0; i < n; ++i)
    mean += centroid(node.triangles[int(i)]);
  for (int axis = 0; axis < 3; ++axis)
  {
    planes[axis] = (node.box.min[axis] + node.box.max[axis]) * 0.5;
    planes[3 + axis] = mean[axis] / double(n);
  }
  int best = 0;
  long long bestGap = -1;
  const long long half = n / 2;
  // The plane whose lower count comes nearest half the triangles wins: with 20 triangles, 12 below
  // (gap 2) beats 7 below (gap 3). On equal gaps the earlier candidate stays, so a box centre goes
  // before a centroid mean.
  for (int c = 0; c < 6; ++c)
  {
    const int axis = c % 3;
    long long below = 0;
    for (unsigned int i = 0; i < n; ++i)
    {
      if (boxes[int(node.triangles[int(i)])].max[axis] < planes[c])
        ++below;
    }
    const long long gap = std::llabs(below - half);
    if (bestGap < 0 || gap < bestGap)
    {
      bestGap = gap;
      best = c;
    }
  }

  const int axis = best % 3;
  const double plane = planes[best];
  auto* first = new ZxTriangleBoxTreeNode();
  auto* second = new ZxTriangleBoxTreeNode();
  for (unsigned int i = 0; i < n; ++i)
  {
    const unsigned int k = node.triangles[int(i)];
    // Must be the same test as in the count above, or the children would not get the sizes the
    // plane was chosen for. A triangle that straddles or touches the plane goes to second, so the
    // child boxes may overlap.
    ZxTriangleBoxTreeNode* child = boxes[int(k)].max[axis] < plane ? first : second;
    child->triangles.Add(k);
    child->box.AddBox(boxes[int(k)]);
  }
  // Refusing lopsided splits also ends the recursion, since each child is then smaller than its
  // parent. With 100 triangles a child of 4 is refused and one of 5 accepted. Triangles with
  // identical boxes all fall on one side of a plane, so such a node stays a leaf however large it
  // is.
  const double smallest = kSmallestShare * double(n);
  if (double(first->triangles.GetCount()) < smallest || double(second->triangles.GetCount()) < smallest)
  {
    delete first;
    delete second;
    return 0;
  }
  node.triangles.RemoveAll();
  node.firstChild = first;
  node.secondChild = second;
  int status = SplitNode(*first, boxes, centroid);
  if (status == 0)
    status = SplitNode(*second, boxes, centroid);
  return status;
}

// The corner offsets of triangle k of a face tessellation.
const ZxSolidFaceTessData* FirstFaceTessellation(const ZxFaceCompareRecord& record)
{
  // An absent tessellation throws, while one of another type gives null, which each caller turns
  // into its own status.
  if (record.tessellation.IsNull() || record.tessellation->elements.GetCount() == 0 ||
      record.tessellation->elements[0].IsNull())
    throw ZxStrongAssertFailed();
  const ZxTessData* first = record.tessellation->elements[0].Get();
  if (!first->IsKindOf(ZxTypeId_SolidFaceTessData))
    return nullptr;
  return static_cast<const ZxSolidFaceTessData*>(first);
}
} // namespace

int BuildTriangleBoxTree(const ZxTStructArray<ZxgVector3d>& points, const ZxTArray<unsigned int>& indices,
                         const ZxSArray<ZxgBoundingBox>& boxes, ZxTriangleBoxTreeNode& root)
{
  const unsigned int count = boxes.GetCount();
  for (unsigned int k = 0; k < count; ++k)
  {
    root.box.AddBox(boxes[int(k)]);
    const ZxgVector3d& a = points[int(indices[int(3 * k)])];
    const ZxgVector3d& b = points[int(indices[int(3 * k + 1)])];
    const ZxgVector3d& c = points[int(indices[int(3 * k + 2)])];
    // The limit is on squared lengths, so an edge shorter than 1e-6 drops the triangle. Numbers
    // are not compacted: k still indexes boxes and the corner triples.
    if (SquaredDistance(a, b) >= 1e-12 && SquaredDistance(a, c) >= 1e-12 && SquaredDistance(b, c) >= 1e-12)
      root.triangles.Add(k);
  }
  return SplitTriangleBoxNode(root, points, indices, boxes);
}

int SplitTriangleBoxNode(ZxTriangleBoxTreeNode& node, const ZxTStructArray<ZxgVector3d>& points,
                         const ZxTArray<unsigned int>& indices, const ZxSArray<ZxgBoundingBox>& boxes)
{
  return SplitNode(node, boxes, [&](unsigned int k) {
    const ZxgVector3d& a = points[int(indices[int(3 * k)])];
    const ZxgVector3d& b = points[int(indices[int(3 * k + 1)])];
    const ZxgVector3d& c = points[int(indices[int(3 * k + 2)])];
    const ZxgVector3d sum = a + b + c;
    return ZxgVector3d(sum.x / 3.0, sum.y / 3.0, sum.z / 3.0);
  });
}

int BuildFaceTriangleBoxTree(ZxFaceCompareRecord& record)
{
  // Fetched before the reset, so a throw leaves the previous tree in place.
  const ZxSolidFaceTessData* tess = FirstFaceTessellation(record);
  record.triangleTree.Reset();
  if (tess == nullptr)
    return -1;
  const unsigned int count = tess->triangles.GetCount();
  ZxSArray<ZxgBoundingBox> boxes;
  boxes.SetCapacity(count);
  for (unsigned int k = 0; k < count; ++k)
  {
    ZxgBoundingBox box;
    const int status = ZxTriangle::ComputeBoundingBox(tess->triangles[int(k)], tess->pool, box, nullptr);
    if (status != 0)
      return status;
    boxes.Add(box);
    record.triangleTree.box.AddBox(box);
    record.triangleTree.triangles.Add(k);
  }
  return SplitFaceTriangleBoxNode(record.triangleTree, boxes, record);
}

int SplitFaceTriangleBoxNode(ZxTriangleBoxTreeNode& node, const ZxSArray<ZxgBoundingBox>& boxes,
                             ZxFaceCompareRecord& record)
{
  const ZxSolidFaceTessData* tess = FirstFaceTessellation(record);
  if (tess == nullptr || tess->pool.IsNull())
    return 0;
  const ZxTArray<float>& xyz = tess->pool->GetCoordinates();
  return SplitNode(node, boxes, [&](unsigned int k) {
    const ZxTriangle& t = tess->triangles[int(k)];
    ZxgVector3d sum(0.0, 0.0, 0.0);
    for (const ZxVertexRef& corner : t.corners)
    {
      // The reference is an offset into the flat coordinate array, not a point number: 6 reads
      // floats 6, 7 and 8.
      const int o = int(corner.point);
      sum += ZxgVector3d(double(xyz[o]), double(xyz[o + 1]), double(xyz[o + 2]));
    }
    return ZxgVector3d(sum.x / 3.0, sum.y / 3.0, sum.z / 3.0);
  });
}
