#include <functional>

#include <gtest/gtest.h>

#include <zx/base/ZxStrongAssertFailed.h>

#include "compare/ZxMeshDeviation.h"
#include "compare/ZxTriangleBoxTree.h"
#include "ZxCompareTestSupport.h"
#include "ZxTestMemoryFixture.h"

namespace
{
// n small triangles along x, triangle k at x = k (or all at the origin when stacked).
ZxIndexedMesh Row(int n, bool stacked = false, double size = 0.5)
{
  ZxIndexedMesh m;
  for (int k = 0; k < n; ++k)
  {
    const double x = stacked ? 0.0 : double(k);
    m.points.Add(ZxgVector3d(x, 0.0, 0.0));
    m.points.Add(ZxgVector3d(x + size, 0.0, 0.0));
    m.points.Add(ZxgVector3d(x, size, 0.0));
    for (int c = 0; c < 3; ++c)
      m.indices.Add(unsigned(3 * k + c));
  }
  return m;
}

struct Tree
{
  ZxSArray<ZxgBoundingBox> boxes;
  ZxTriangleBoxTreeNode root;
};

void Build(const ZxIndexedMesh& m, Tree& tree)
{
  ComputeTriangleBoxes(m.points, m.indices, tree.boxes);
  ASSERT_EQ(BuildTriangleBoxTree(m.points, m.indices, tree.boxes, tree.root), 0);
}

// Checks the node invariants below node and answers the number of triangles held by leaves.
unsigned CheckTree(const ZxTriangleBoxTreeNode& node, const ZxSArray<ZxgBoundingBox>& boxes, unsigned& leaves)
{
  if (node.IsLeaf())
  {
    EXPECT_EQ(node.firstChild, nullptr);
    EXPECT_EQ(node.secondChild, nullptr);
    ++leaves;
    for (unsigned k : node.triangles)
    {
      for (int a = 0; a < 3; ++a)
      {
        EXPECT_LE(node.box.min[a], boxes[int(k)].min[a]);
        EXPECT_GE(node.box.max[a], boxes[int(k)].max[a]);
      }
    }
    return node.triangles.GetCount();
  }
  EXPECT_EQ(node.triangles.GetCount(), 0u);
  return CheckTree(*node.firstChild, boxes, leaves) + CheckTree(*node.secondChild, boxes, leaves);
}

class TriangleBoxTree : public ZxTestMemoryFixture
{
};
} // namespace

TEST_F(TriangleBoxTree, LeavesBelowTwentySplitsAtTwentyAndRefusesOneSidedSplits)
{
  const struct
  {
    int n;
    bool stacked;
    bool split;
  } cases[] = {{19, false, false}, {20, false, true}, {20, true, false}, {1000, false, true}, {45, true, false}};
  for (const auto& c : cases)
  {
    SCOPED_TRACE(testing::Message() << c.n << (c.stacked ? " stacked" : " in a row"));
    Tree tree;
    Build(Row(c.n, c.stacked), tree);
    EXPECT_EQ(!tree.root.IsLeaf(), c.split);
    unsigned leaves = 0;
    EXPECT_EQ(CheckTree(tree.root, tree.boxes, leaves), unsigned(c.n));
    if (c.split)
    {
      // Twenty in a row split at the middle plane: ten and ten.
      if (c.n == 20)
      {
        EXPECT_EQ(tree.root.firstChild->triangles.GetCount(), 10u);
        EXPECT_EQ(tree.root.secondChild->triangles.GetCount(), 10u);
      }
      EXPECT_GT(leaves, 1u);
    }
    else
    {
      EXPECT_EQ(leaves, 1u);
    }
  }
}

TEST_F(TriangleBoxTree, TrianglesOnThePlaneGoToTheSecondChild)
{
  // Twenty unit triangles in a row from x = 0 to 20: the box centre is x = 10 (the first
  // candidate), and the triangle whose box maximum is exactly 10 (k = 9.5 .. 10) stays second.
  const ZxIndexedMesh m = Row(20, false, 1.0);  // triangle k spans [k, k + 1]
  Tree tree;
  Build(m, tree);
  ASSERT_FALSE(tree.root.IsLeaf());
  EXPECT_EQ(tree.root.firstChild->triangles.GetCount(), 9u);   // maxima 1 .. 9 below 10
  EXPECT_EQ(tree.root.secondChild->triangles.GetCount(), 11u);  // 10 .. 20, the equal one included
}

TEST_F(TriangleBoxTree, DegenerateAndEmptyMeshesGiveEmptyLeaves)
{
  // Every triangle has an edge below 1e-6: the root has a box but holds nothing.
  Tree slivers;
  Build(Row(30, false, 1e-7), slivers);
  EXPECT_TRUE(slivers.root.IsLeaf());
  EXPECT_EQ(slivers.root.triangles.GetCount(), 0u);
  EXPECT_TRUE(slivers.root.box.IsValid());
  EXPECT_EQ(slivers.root.box.max.x, 29.0 + 1e-7);

  Tree empty;
  Build(ZxIndexedMesh(), empty);
  EXPECT_TRUE(empty.root.IsLeaf());
  EXPECT_FALSE(empty.root.box.IsValid());

  // The search finds nothing in either.
  double best = 1e300;
  ZxgVector3d nearest(7.0, 7.0, 7.0);
  const ZxIndexedMesh sliverMesh = Row(30, false, 1e-7);
  FindNearestOnMesh(ZxgVector3d(0, 0, 0), sliverMesh.points, sliverMesh.indices, slivers.boxes, slivers.root, best,
                    nearest);
  EXPECT_EQ(best, 1e300);
  EXPECT_EQ(nearest.x, 7.0);
}

TEST_F(TriangleBoxTree, BadIndicesThrow)
{
  ZxIndexedMesh m = Row(2);
  m.indices.Add(0);  // seven indices
  ZxSArray<ZxgBoundingBox> boxes;
  EXPECT_THROW(ComputeTriangleBoxes(m.points, m.indices, boxes), ZxStrongAssertFailed);
  ZxIndexedMesh far = Row(1);
  far.indices[2] = 99;
  EXPECT_THROW(ComputeTriangleBoxes(far.points, far.indices, boxes), ZxStrongAssertFailed);
}

TEST_F(TriangleBoxTree, FaceTreesCoverTheFirstTessellationOfARecord)
{
  const ZxTestMesh sphere = ZxTestUvSphereMesh(ZxgVector3d(5, -3, 2), 2.0, 24, 12);
  ZxFaceCompareRecord record;
  EXPECT_THROW(BuildFaceTriangleBoxTree(record), ZxStrongAssertFailed);
  record.tessellation = ZxTestMakeArrayOfTessData(sphere);
  ASSERT_EQ(BuildFaceTriangleBoxTree(record), 0);
  ASSERT_FALSE(record.triangleTree.IsLeaf());
  const double low[3] = {3.0, -5.0, 0.0}, high[3] = {7.0, -1.0, 4.0};
  for (int a = 0; a < 3; ++a)
  {
    EXPECT_NEAR(record.triangleTree.box.min[a], low[a], 1e-6);
    EXPECT_NEAR(record.triangleTree.box.max[a], high[a], 1e-6);
  }
  // Every triangle once; a second build gives the same tree.
  ZxSArray<ZxgBoundingBox> boxes;
  for (std::size_t t = 0; t < sphere.triangles.size(); ++t)
  {
    ZxgBoundingBox b;
    for (const ZxgVector3d& p : sphere.Corners(t))
      b.AddPoint(ZxgVector3d(float(p.x), float(p.y), float(p.z)), true);
    boxes.Add(b);
  }
  unsigned leaves = 0;
  EXPECT_EQ(CheckTree(record.triangleTree, boxes, leaves), unsigned(sphere.triangles.size()));
  ASSERT_EQ(BuildFaceTriangleBoxTree(record), 0);
  unsigned again = 0;
  EXPECT_EQ(CheckTree(record.triangleTree, boxes, again), unsigned(sphere.triangles.size()));
  EXPECT_EQ(again, leaves);
}
