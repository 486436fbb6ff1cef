#include <array>
#include <bit>
#include <cmath>
#include <random>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include <zx/base/ZxStrongAssertFailed.h>

#include "collision/ZxAABBoxTree.h"
#include "collision/ZxCollisionContext.h"
#include "ZxBoxTreeSupport.h"

namespace
{
CAABBox Box(float x0, float y0, float z0, float x1, float y1, float z1)
{
  return CAABBox{{x0, y0, z0}, {x1, y1, z1}};
}

// A context classifying without refinement: clearance distance, contact tolerance.
CCollisionParamAndResult Context(double clearance, double contact)
{
  return CCollisionParamAndResult(clearance, contact, 0.0, 0.0, -1.0, false, false, nullptr, nullptr, nullptr,
                                  nullptr, nullptr, nullptr, nullptr);
}

// A root node over every triangle of a tessellation (box grown while filling, as the filler does).
void FillNode(CAABBoxTree& node, const ZxStoredArrayOfSolidFaceTessData& data)
{
  node.Box().Reset();
  std::uint32_t count = 0;
  const ZxAnySolidFaceTessData* records = data.GetFaceRecords(count);
  for (std::uint32_t f = 0; f < count; ++f)
    for (std::uint32_t t = 0; t < records[f].GetNumberOfTriangles(); ++t)
    {
      const float* c[3];
      ASSERT_EQ(0, records[f].GetTriangle(data.GetCoordinates(), data.GetTessDataB(), t, c));
      for (const float* p : c)
      {
        node.Box().AddPoint(p);
        node.AddTriangle(p);
      }
      node.AddTriangleFaceIndice(f);
    }
}

// Runs the pair walk of two trees under context, its face-pair matrix sized for the two meshes.
int Walk(CCollisionParamAndResult& context, CAABBoxTree& a, int facesA, CAABBoxTree& b, int facesB)
{
  SetCurrentCollisionContext(&context);
  EXPECT_EQ(0, context.InitFaceFaceCoupleInterference(std::uint32_t(facesA), std::uint32_t(facesB)));
  const int status = a.Intersect(true, true, b);
  SetCurrentCollisionContext(nullptr);
  return status;
}

// Two meshes with root nodes over all their triangles; the walk descends the first with the
// second, the face-pair matrix sized by their face counts.
struct TwoTrees
{
  TwoTrees(const ZxTestMesh& m1, const ZxTestMesh& m2) : a(m1), b(m2)
  {
    FillNode(ta, *a.data);
    FillNode(tb, *b.data);
  }
  int Walk(CCollisionParamAndResult& context)
  {
    return ::Walk(context, ta, a.mesh.FaceCount(), tb, b.mesh.FaceCount());
  }
  int Nodes() const { return boxtree::NodeCount(ta) + boxtree::NodeCount(tb); }

  boxtree::Model a;
  boxtree::Model b;
  CAABBoxTree ta;
  CAABBoxTree tb;
};
} // namespace

TEST(ZxBoxTreeClassifyLineBox, MissTouchAndThrough)
{
  const CAABBox box = Box(0, 0, 0, 1, 1, 1);
  struct Case
  {
    const char* name;
    float origin[3];
    float direction[3];
    std::uint32_t code;
  };
  const Case cases[] = {
      {"parallel to the x faces, outside the x slab", {2, 0.5f, 0.5f}, {0, 1, 0}, 0},
      {"parallel to the x faces, inside the slab", {0.5f, -3, 0.5f}, {0, 1, 0}, 2},
      {"through the middle", {-2, 0.5f, 0.5f}, {1, 0, 0}, 2},
      {"through the middle, box behind the origin", {5, 0.5f, 0.5f}, {1, 0, 0}, 2},
      {"through one corner only", {2, 0, 0}, {1, -1, -1}, 1},
      {"in the plane z = 1, through the corner (1, 1, 1)", {0, 2, 1}, {1, -1, 0}, 1},
      {"oblique miss", {0, 3, 0.5f}, {1, -1, 0}, 0},
      {"diagonal through two corners", {-1, -1, -1}, {1, 1, 1}, 2},
  };
  for (const Case& c : cases)
  {
    std::uint32_t code = 99;
    EXPECT_EQ(0, ClassifyLineBox(box, c.origin, c.direction, false, code)) << c.name;
    EXPECT_EQ(c.code, code) << c.name;
    std::uint32_t flagged = 99;
    ClassifyLineBox(box, c.origin, c.direction, true, flagged);
    EXPECT_EQ(code, flagged) << c.name << ": the flag takes no part";
  }
}

TEST(ZxBoxTreeSplitPlane, LongestAxisOrTheGivenOne)
{
  const CAABBox box = Box(0, 0, 0, 2, 6, 4);
  CAABBox a{}, b{};
  float plane = 0;
  std::uint32_t axis = 7;
  EXPECT_EQ(0, ChooseSplitPlane(box, true, axis, a, b, plane));
  EXPECT_EQ(1u, axis);
  EXPECT_EQ(3.0f, plane);
  EXPECT_EQ(3.0f, a.max[1]);
  EXPECT_EQ(0.0f, a.min[1]);
  EXPECT_EQ(3.0f, b.min[1]);
  EXPECT_EQ(6.0f, b.max[1]);
  EXPECT_EQ(4.0f, a.max[2]);
  EXPECT_EQ(2.0f, b.max[0]);

  axis = 9;  // any value above 1 is z
  ChooseSplitPlane(box, false, axis, a, b, plane);
  EXPECT_EQ(2u, axis);
  EXPECT_EQ(2.0f, plane);
  axis = 0;
  ChooseSplitPlane(box, false, axis, a, b, plane);
  EXPECT_EQ(0u, axis);
  EXPECT_EQ(1.0f, plane);

  // Ties go to x, then y.
  axis = 5;
  ChooseSplitPlane(Box(0, 0, 0, 1, 1, 1), true, axis, a, b, plane);
  EXPECT_EQ(0u, axis);
  ChooseSplitPlane(Box(0, 0, 0, 1, 2, 2), true, axis, a, b, plane);
  EXPECT_EQ(1u, axis);
}

TEST(ZxBoxTreeSplit, ChildrenGetTightBoxesAndEveryTriangleOnce)
{
  const boxtree::Model grid(ZxTestPlaneGridMesh(4, 1, 1.0, 1.0));  // [0, 4] x [0, 1], 8 triangles
  CAABBoxTree root;
  FillNode(root, *grid.data);
  ASSERT_EQ(0, root.Split());
  ASSERT_NE(nullptr, root.Child());
  const CAABBoxTree& first = root.Child()[0];
  const CAABBoxTree& second = root.Child()[1];
  EXPECT_EQ(8u, root.GetTriangleCount()) << "a split node keeps its triangles";
  EXPECT_EQ(8u, first.GetTriangleCount() + second.GetTriangleCount());
  EXPECT_EQ(3 * first.GetTriangleCount(), first.Vertices().GetCount());
  // Cells 0, 1 go left of the plane x = 2, cells 2, 3 right: tight boxes, not the halves.
  EXPECT_EQ(0.0f, first.Box().min[0]);
  EXPECT_EQ(2.0f, first.Box().max[0]);
  EXPECT_EQ(2.0f, second.Box().min[0]);
  EXPECT_EQ(4.0f, second.Box().max[0]);
  EXPECT_EQ(0.0f, first.Box().max[2]) << "z stays flat: the tight box, not a preset half";

  // A split node is not split again.
  const CAABBoxTree* children = root.Child();
  ASSERT_EQ(0, root.Split());
  EXPECT_EQ(children, root.Child());
}

TEST(ZxBoxTreeSplit, InseparableTrianglesStayOneLeaf)
{
  // One triangle.
  const boxtree::Model single(ZxTestTetraMesh());
  CAABBoxTree one;
  one.Box().Reset();
  std::uint32_t count = 0;
  const ZxAnySolidFaceTessData* records = single.data->GetFaceRecords(count);
  const float* c[3];
  ASSERT_EQ(0, records[0].GetTriangle(single.data->GetCoordinates(), single.data->GetTessDataB(), 0, c));
  for (const float* p : c)
  {
    one.AddTriangle(p);
    one.Box().AddPoint(p);
  }
  one.AddTriangleFaceIndice(0);
  EXPECT_EQ(0, one.Split());
  EXPECT_EQ(nullptr, one.Child());

  // The same triangle three times: one centre on every axis.
  CAABBoxTree same;
  same.Box() = one.Box();
  for (int k = 0; k < 3; ++k)
  {
    for (const float* p : c)
      same.AddTriangle(p);
    same.AddTriangleFaceIndice(0);
  }
  EXPECT_EQ(0, same.Split());
  EXPECT_EQ(nullptr, same.Child());
  EXPECT_EQ(3u, same.GetTriangleCount());
}

TEST(ZxBoxTreeNode, MovesButNeverCopies)
{
  static_assert(!std::is_copy_constructible_v<CAABBoxTree>);
  static_assert(!std::is_copy_assignable_v<CAABBoxTree>);
  const boxtree::Model grid(ZxTestPlaneGridMesh(4, 4, 1.0, 1.0));
  CAABBoxTree root;
  FillNode(root, *grid.data);
  root.Split();
  const CAABBoxTree* children = root.Child();
  ASSERT_NE(nullptr, children);
  CAABBoxTree moved(std::move(root));
  EXPECT_EQ(children, moved.Child());
  EXPECT_EQ(nullptr, root.Child());
  EXPECT_EQ(32u, moved.GetTriangleCount());
}

TEST(ZxBoxTreeTransformFloatPoint, RowVectorConvention)
{
  ZxMatrix m;  // rotation of +90 degrees about z, then a translation (1, 2, 3)
  m.m[0] = 0;
  m.m[1] = 1;
  m.m[4] = -1;
  m.m[5] = 0;
  m.m[12] = 1;
  m.m[13] = 2;
  m.m[14] = 3;
  float x = 1, y = 0, z = 5;
  TransformFloatPoint(m, x, y, z);
  EXPECT_EQ(1.0f, x);
  EXPECT_EQ(3.0f, y);
  EXPECT_EQ(8.0f, z);
}

TEST(ZxBoxTreeContext, ClassificationWithoutRefinement)
{
  // Clearance distance 1, contact tolerance 0.1: the limit starts at 1.
  CCollisionParamAndResult c = Context(1.0, 0.1);
  EXPECT_EQ(1.0f, c.GetLimitDist());
  EXPECT_EQ(-1, c.GetCollisionType());
  double value = 5;
  EXPECT_EQ(-1, c.GetClearanceValue(value));
  EXPECT_EQ(-1.0, value);

  const double far = 1.5, clearance = 0.6, nearer = 0.4, contact = 0.05;
  EXPECT_EQ(0, c.UpdateCollisionResult(far, 0, 0, true));
  EXPECT_EQ(-1, c.GetCollisionType()) << "beyond the clearance distance nothing changes";
  c.UpdateCollisionResult(clearance, 0, 0, true);
  EXPECT_EQ(0, c.GetCollisionType());
  EXPECT_EQ(float(clearance), c.GetLimitDist());
  c.UpdateCollisionResult(nearer, 0, 0, true);
  EXPECT_EQ(0, c.GetClearanceValue(value));
  EXPECT_EQ(nearer, value);
  EXPECT_EQ(float(nearer), c.GetLimitDist());
  c.UpdateCollisionResult(clearance, 0, 0, true);
  c.GetClearanceValue(value);
  EXPECT_EQ(nearer, value) << "the smallest clearance is kept";

  c.UpdateCollisionResult(contact, 0, 0, true);
  EXPECT_EQ(1, c.GetCollisionType());
  EXPECT_EQ(0.0f, c.GetLimitDist()) << "after a contact only a clash can count";
  EXPECT_EQ(-1, c.GetClearanceValue(value)) << "no clearance answer for a contact";
  EXPECT_EQ(-1.0, value);
  c.UpdateCollisionResult(nearer, 0, 0, true);
  EXPECT_EQ(1, c.GetCollisionType()) << "a clearance after a contact keeps the contact";

  const double zero = 0.0;
  c.UpdateCollisionResult(zero, 0, 0, true);
  EXPECT_EQ(2, c.GetCollisionType());
  c.UpdateCollisionResult(contact, 0, 0, true);
  EXPECT_EQ(2, c.GetCollisionType()) << "a clash stays a clash";
  EXPECT_EQ(-1, c.GetClearanceValue(value));

  // Without a positive clearance distance, the contact tolerance sets the limit.
  const CCollisionParamAndResult noClearance = Context(0.0, 0.25);
  EXPECT_EQ(0.25f, noClearance.GetLimitDist());
  // Chord heights widen it, each term in float.
  const CCollisionParamAndResult chords(1.0, 0.1, 0.1, 0.2, -1.0, false, false, nullptr, nullptr, nullptr, nullptr,
                                        nullptr, nullptr, nullptr);
  EXPECT_EQ(0.1f + 0.2f + 1.0f, chords.GetLimitDist());
}

TEST(ZxBoxTreeContext, UpdateThatCannotChangeTheResultIsNamed)
{
  // A walk skips the rest of a pair's tests when the update could not change the result: each
  // "cannot change" answer is checked against the update itself (type, limit and clearance value
  // bit for bit), and the answer expected for each step makes sure the skip is not refused where
  // it is safe nor given where the update changes something.
  struct Step
  {
    double distance;
    float limitBefore;  // set before the step when positive
    bool canChange;
  };
  const Step steps[] = {
      {1.5, -1.0f, false},     // beyond the clearance distance
      {0.6, -1.0f, true},      // the first clearance
      {0.6, -1.0f, false},     // the same again
      {0.7, -1.0f, false},     // a larger one
      {0.4, -1.0f, true},      // a smaller one
      {0.5, 0.9f, true},       // larger than the value kept, but below a limit raised by hand
      {0.5, -1.0f, false},     // now equal to the limit, above the value kept
      {0.05, -1.0f, true},     // a contact
      {0.3, -1.0f, false},     // a clearance after a contact
      {0.05, -1.0f, true},     // a contact again (not told apart)
      {0.0, -1.0f, true},      // the clash
      {0.3, -1.0f, false},     // after the clash
  };
  CCollisionParamAndResult c = Context(1.0, 0.1);
  for (const Step& step : steps)
  {
    if (step.limitBefore > 0.0f)
      c.SetLimitDist(step.limitBefore);
    const bool canChange = c.UpdateCanChangeResult(step.distance);
    EXPECT_EQ(step.canChange, canChange) << step.distance;
    const int type = c.GetCollisionType();
    const float limit = c.GetLimitDist();
    double value = 0.0;
    const int valueStatus = c.GetClearanceValue(value);
    EXPECT_EQ(0, c.UpdateCollisionResult(step.distance, 0, 0, true));
    if (canChange)
      continue;
    double after = 0.0;
    EXPECT_EQ(valueStatus, c.GetClearanceValue(after)) << step.distance;
    EXPECT_EQ(type, c.GetCollisionType()) << step.distance;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(limit), std::bit_cast<std::uint32_t>(c.GetLimitDist())) << step.distance;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(after)) << step.distance;
  }
}

TEST(ZxBoxTreeContext, FacePairMatrixOwnedByEachCopy)
{
  CCollisionParamAndResult c = Context(1.0, 0.1);
  ASSERT_EQ(0, c.InitFaceFaceCoupleInterference(3, 2));
  EXPECT_FALSE(c.GetFaceFaceCoupleInterference(2, 1));
  c.SetFaceFaceCoupleInterference(2, 1, true);
  EXPECT_TRUE(c.GetFaceFaceCoupleInterference(2, 1));
  EXPECT_FALSE(c.GetFaceFaceCoupleInterference(1, 1));
  EXPECT_THROW(c.GetFaceFaceCoupleInterference(3, 0), ZxStrongAssertFailed);
  EXPECT_THROW(c.SetFaceFaceCoupleInterference(0, 2, true), ZxStrongAssertFailed);

  CCollisionParamAndResult copy(c);
  CCollisionParamAndResult assigned = Context(2.0, 0.2);
  assigned = c;
  copy.SetFaceFaceCoupleInterference(0, 0, true);
  EXPECT_FALSE(c.GetFaceFaceCoupleInterference(0, 0)) << "each copy has its own matrix";
  EXPECT_TRUE(assigned.GetFaceFaceCoupleInterference(2, 1));
  EXPECT_EQ(1.0f, assigned.GetLimitDist());
  // A fresh matrix is cleared.
  ASSERT_EQ(0, c.InitFaceFaceCoupleInterference(3, 2));
  EXPECT_FALSE(c.GetFaceFaceCoupleInterference(2, 1));
}

TEST(ZxBoxTreeWalk, BoxesAtKnownGapsAgainstBruteForce)
{
  // Unit cube, and a second box beside it on +x at a gap g: the closed-form distance is g.
  const ZxTestMesh cube = ZxTestBoxMesh(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 1));
  struct Case
  {
    double gap;
    int type;
  };
  const Case cases[] = {{-0.25, 2}, {0.0, 2}, {0.0625, 1}, {0.5, 0}, {1.0, 0}, {1.5, -1}};
  for (const Case& c : cases)
  {
    const ZxTestMesh other = ZxTestBoxMesh(ZxgVector3d(1 + c.gap, 0.25, 0.25), ZxgVector3d(3 + c.gap, 0.75, 0.75));
    TwoTrees trees(cube, other);
    CCollisionParamAndResult context = Context(1.0, 0.125);
    ASSERT_EQ(0, trees.Walk(context)) << c.gap;
    EXPECT_EQ(c.type, context.GetCollisionType()) << c.gap;
    if (c.type == 0)
    {
      double value = 0;
      ASSERT_EQ(0, context.GetClearanceValue(value));
      EXPECT_NEAR(c.gap, value, 1e-6) << "closed form";
      EXPECT_DOUBLE_EQ(boxtree::BruteForceDistance(cube, other), value) << "all pairs";
    }
  }
}

TEST(ZxBoxTreeWalk, SphereAboveBoxFindsThePoleDistance)
{
  // A UV sphere whose south pole lies a known height above the top of a box: the smallest
  // distance between the tessellations is that height.
  const ZxTestMesh box = ZxTestBoxMesh(ZxgVector3d(-2, -2, -1), ZxgVector3d(2, 2, 0));
  for (const double gap : {0.3, 0.75})
  {
    const ZxTestMesh sphere = ZxTestUvSphereMesh(ZxgVector3d(0.25, -0.5, 1 + gap), 1.0, 24, 12);
    TwoTrees trees(sphere, box);
    CCollisionParamAndResult context = Context(1.0, 0.01);
    ASSERT_EQ(0, trees.Walk(context));
    ASSERT_EQ(0, context.GetCollisionType());
    double value = 0;
    ASSERT_EQ(0, context.GetClearanceValue(value));
    EXPECT_NEAR(gap, value, 1e-6);
    EXPECT_DOUBLE_EQ(boxtree::BruteForceDistance(sphere, box), value);
    EXPECT_GT(boxtree::NodeCount(trees.ta), 1) << "the sphere's tree was split where the box came near";
  }
}

TEST(ZxBoxTreeWalk, PairExactlyAtTheLimitIsReported)
{
  // Two parallel unit squares 0.5 apart in z, limit exactly 0.5 (representable).
  const ZxTestMesh lower = ZxTestPlaneGridMesh(1, 1, 1.0, 1.0);
  ZxTestMesh upper = lower;
  for (ZxgVector3d& p : upper.points)
    p.z = 0.5;
  TwoTrees trees(lower, upper);
  CCollisionParamAndResult context = Context(0.5, 0.0625);
  ASSERT_EQ(0, trees.Walk(context));
  EXPECT_EQ(0, context.GetCollisionType());
  double value = 0;
  context.GetClearanceValue(value);
  EXPECT_EQ(0.5, value);
}

TEST(ZxBoxTreeWalk, FarApartTreesAreNeitherSplitNorTested)
{
  const ZxTestMesh gridA = ZxTestPlaneGridMesh(8, 8, 0.25, 0.25);
  ZxTestMesh gridB = gridA;
  for (ZxgVector3d& p : gridB.points)
    p.x += 2.0 + 1.0 + 1e-3;  // 1.001 beyond the limit of 1 along x
  TwoTrees trees(gridA, gridB);
  CCollisionParamAndResult context = Context(1.0, 0.1);
  ASSERT_EQ(0, trees.Walk(context));
  EXPECT_EQ(-1, context.GetCollisionType());
  EXPECT_EQ(nullptr, trees.ta.Child());
  EXPECT_EQ(nullptr, trees.tb.Child());
}

TEST(ZxBoxTreeWalk, DiagonalNeighboursWhoseBoxesOverlapAreNeitherSplitNorTested)
{
  // Spheres side by side along a face diagonal or a cube diagonal of the axes: their boxes
  // overlap, but their bounds along that diagonal lie apart. Under a limit below the tessellations'
  // distance (all pairs) neither root is split; above it, the walk finds that distance.
  const ZxTestMesh sphere = ZxTestUvSphereMesh(ZxgVector3d(0, 0, 0), 1.0, 12, 6);
  const ZxgVector3d centres[] = {{1.5, 1.5, 0.0}, {-1.5, 1.5, 0.0}, {0.0, -1.5, 1.5}, {1.2, 1.2, 1.2},
                                 {-1.2, 1.2, -1.2}};
  for (const ZxgVector3d& c : centres)
  {
    const ZxTestMesh other = ZxTestUvSphereMesh(c, 1.0, 12, 6);
    const double distance = boxtree::BruteForceDistance(sphere, other);
    SCOPED_TRACE(testing::Message() << "centre " << c.x << " " << c.y << " " << c.z << " distance " << distance);
    ASSERT_GT(distance, 0.05);
    {
      TwoTrees trees(sphere, other);
      CCollisionParamAndResult context = Context(0.8 * distance, 1e-6);
      ASSERT_EQ(0, trees.Walk(context));
      EXPECT_EQ(-1, context.GetCollisionType());
      EXPECT_EQ(nullptr, trees.ta.Child());
      EXPECT_EQ(nullptr, trees.tb.Child());
    }
    {
      TwoTrees trees(sphere, other);
      CCollisionParamAndResult context = Context(1.25 * distance, 1e-6);
      ASSERT_EQ(0, trees.Walk(context));
      ASSERT_EQ(0, context.GetCollisionType());
      double value = 0;
      ASSERT_EQ(0, context.GetClearanceValue(value));
      // Within rounding: a pair tied with the nearest one to the last bits may set the limit
      // first, which the nearest then does not pass (the limit is kept in single precision).
      EXPECT_DOUBLE_EQ(distance, value);
    }
  }
}

TEST(ZxBoxTreeSlabs, BoundsAlongTheDiagonalsRoundedOutward)
{
  // A node's bounds along x + y + z, x + y - z, x - y + z, -x + y + z, x + y, x - y, x + z, x - z,
  // y + z, y - z: exact for a unit cube; for sums that no float holds, the floats just outside.
  const boxtree::Model cube(ZxTestBoxMesh(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 1)));
  CAABBoxTree node;
  FillNode(node, *cube.data);
  EXPECT_EQ(nullptr, node.Slabs()) << "a root filled from outside has none until it is tested or split";
  ASSERT_EQ(0, node.UpdateBox());
  ASSERT_NE(nullptr, node.Slabs());
  const float lo[] = {0, -1, -1, -1, 0, -1, 0, -1, 0, -1};
  const float hi[] = {3, 2, 2, 2, 2, 1, 2, 1, 2, 1};
  for (int d = 0; d < CAABBoxSlabs::kCount; ++d)
  {
    EXPECT_EQ(lo[d], node.Slabs()->lo[d]) << d;
    EXPECT_EQ(hi[d], node.Slabs()->hi[d]) << d;
  }
  EXPECT_EQ(1.0f, node.Slabs()->size);
  // Split: each child's bounds lie within the parent's.
  ASSERT_EQ(0, node.Split());
  ASSERT_NE(nullptr, node.Child());
  for (int i = 0; i < 2; ++i)
  {
    const CAABBoxSlabs* child = node.Child()[i].Slabs();
    ASSERT_NE(nullptr, child);
    for (int d = 0; d < CAABBoxSlabs::kCount; ++d)
    {
      EXPECT_GE(child->lo[d], lo[d]);
      EXPECT_LE(child->hi[d], hi[d]);
    }
  }

  // One triangle whose sums fall between floats: 1 + 2^-30, 2^-30 - 3, ...
  const float tiny = std::ldexp(1.0f, -30);
  const float corners[3][3] = {{1.0f, tiny, 0.0f}, {-3.0f, 0.0f, tiny}, {0.0f, 2.0f, -tiny}};
  CAABBoxTree single;
  for (const auto& p : corners)
    single.AddTriangle(p);
  single.AddTriangleFaceIndice(0);
  ASSERT_EQ(0, single.UpdateBox());
  ASSERT_NE(nullptr, single.Slabs());
  const int signs[10][3] = {{1, 1, 1}, {1, 1, -1}, {1, -1, 1},  {-1, 1, 1}, {1, 1, 0},
                            {1, -1, 0}, {1, 0, 1}, {1, 0, -1}, {0, 1, 1},  {0, 1, -1}};
  for (int d = 0; d < CAABBoxSlabs::kCount; ++d)
  {
    double exactLo = HUGE_VAL, exactHi = -HUGE_VAL;
    for (const auto& p : corners)
    {
      const double v = signs[d][0] * double(p[0]) + signs[d][1] * double(p[1]) + signs[d][2] * double(p[2]);
      exactLo = std::min(exactLo, v);
      exactHi = std::max(exactHi, v);
    }
    const float l = single.Slabs()->lo[d], h = single.Slabs()->hi[d];
    EXPECT_LE(double(l), exactLo) << d;
    EXPECT_GE(double(h), exactHi) << d;
    EXPECT_EQ(std::nextafter(l, HUGE_VALF) > exactLo, true) << d << ": the float just below";
    EXPECT_EQ(double(std::nextafter(h, -HUGE_VALF)) < exactHi, true) << d << ": the float just above";
  }
  EXPECT_EQ(3.0f, single.Slabs()->size);

  // Adding a triangle forgets them; a coordinate that is not finite leaves none.
  const float far[3] = {std::nanf(""), 0.0f, 0.0f};
  single.AddTriangle(far);
  EXPECT_EQ(nullptr, single.Slabs());
  single.AddTriangle(corners[1]);
  single.AddTriangle(corners[2]);
  single.AddTriangleFaceIndice(0);
  ASSERT_EQ(0, single.UpdateBox());
  EXPECT_EQ(nullptr, single.Slabs());
}

TEST(ZxBoxTreeWalk, LazySplittingOnlyWhereNearAndAClashEndsTheWalk)
{
  // A long strip of cells and a small box near one end: only that end is refined.
  const ZxTestMesh strip = ZxTestPlaneGridMesh(64, 1, 1.0, 1.0);
  const int fullTree = 2 * 128 - 1;  // a full split of 128 triangles down to single ones

  {
    TwoTrees trees(strip, ZxTestBoxMesh(ZxgVector3d(0.2, 0.2, 0.5), ZxgVector3d(0.8, 0.8, 1.0)));
    CAABBoxTree& ta = trees.ta;
    CCollisionParamAndResult context = Context(1.0, 0.1);
    ASSERT_EQ(0, trees.Walk(context));
    EXPECT_EQ(0, context.GetCollisionType());
    const int nodes = boxtree::NodeCount(ta);
    EXPECT_GT(nodes, 1);
    EXPECT_LT(nodes, 40) << "the far end of the strip stays unsplit";
    // A second walk reuses the children made by the first.
    const CAABBoxTree* children = ta.Child();
    CCollisionParamAndResult again = Context(1.0, 0.1);
    ASSERT_EQ(0, trees.Walk(again));
    EXPECT_EQ(children, ta.Child());
    EXPECT_EQ(nodes, boxtree::NodeCount(ta));
    EXPECT_LT(nodes, fullTree);
  }

  // Two strips crossing each other all along their length: a clash walk stops at the first
  // crossing and leaves most nodes unsplit, while a clearance walk visits every near pair.
  ZxTestMesh crossing = strip;
  for (ZxgVector3d& p : crossing.points)
  {
    const double y = p.y;
    p.y = 0.5;
    p.z = y - 0.5;  // the strip turned upright, across the first one's middle line
  }
  ZxTestMesh apart = crossing;
  for (ZxgVector3d& p : apart.points)
    p.z += 1.0;  // its lower edge 0.5 above the first strip: a clearance all along
  int clashNodes = 0, clearanceNodes = 0;
  for (int k = 0; k < 2; ++k)
  {
    TwoTrees trees(strip, k == 0 ? crossing : apart);
    CCollisionParamAndResult context = Context(1.0, 0.125);
    ASSERT_EQ(0, trees.Walk(context));
    EXPECT_EQ(k == 0 ? 2 : 0, context.GetCollisionType());
    (k == 0 ? clashNodes : clearanceNodes) = trees.Nodes();
  }
  EXPECT_LT(2 * clashNodes, clearanceNodes);
}

TEST(ZxBoxTreePair, DistanceIsTheTriangleDistanceBitForBit)
{
  // The pair test answers a hit with the square root of SqDistTriangleTriangle on the corners'
  // doubles, bit for bit, under a generous limit and under one just above that distance (its
  // rejects must let every such pair through): parallel, crossing, skew, touching, coplanar,
  // degenerate (a repeated corner, collinear corners), far from the origin, tiny, and seeded
  // pairs with repeated corners mixed in.
  using Triangle = std::array<std::array<float, 3>, 3>;
  struct Pair
  {
    Triangle a, b;
  };
  std::vector<Pair> pairs = {
      {{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}, {{{0, 0, 0.5f}, {1, 0, 0.5f}, {0, 1, 0.5f}}}},
      {{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}, {{{0.2f, 0.2f, -1}, {0.3f, 0.2f, 1}, {0.2f, 0.4f, 1}}}},
      {{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}, {{{0.5f, -1, 0.3f}, {0.5f, 1, 0.3f}, {2, 0, 0.7f}}}},
      {{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}, {{{0.25f, 0.25f, 0}, {0.5f, 0.5f, 1}, {0, 1, 1}}}},
      {{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}, {{{1.5f, 0, 0}, {2.5f, 0, 0}, {1.5f, 1, 0}}}},
      {{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}, {{{0.2f, 0.2f, 0.1f}, {0.2f, 0.2f, 0.1f}, {0.9f, 0.7f, 0.4f}}}},
      {{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}, {{{-1, 0.5f, 0.2f}, {0, 0.5f, 0.2f}, {1, 0.5f, 0.2f}}}},
      {{{{1e5f, 2e5f, -3e5f}, {100001, 2e5f, -3e5f}, {1e5f, 200001, -3e5f}}},
       {{{1e5f, 2e5f, -299999.99f}, {100001, 200000.5f, -299999.99f}, {100000.5f, 200001, -299999.5f}}}},
      {{{{0, 0, 0}, {1e-6f, 0, 0}, {0, 1e-6f, 0}}}, {{{0, 0, 1e-7f}, {1e-6f, 0, 2e-7f}, {0, 1e-6f, 3e-7f}}}},
  };
  std::mt19937 random(5u);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  for (int k = 0; k < 300; ++k)
  {
    Pair pair;
    for (auto& corner : pair.a)
      for (float& c : corner)
        c = unit(random);
    for (auto& corner : pair.b)
      for (int q = 0; q < 3; ++q)
        corner[q] = unit(random) + (q == 2 ? 1.5f : 0.0f);
    if (k % 5 == 1)
      pair.b[2] = pair.b[0];
    if (k % 7 == 2)
      pair.a[1] = pair.a[2];
    pairs.push_back(pair);
  }
  for (std::size_t k = 0; k < pairs.size(); ++k)
  {
    const Pair& pair = pairs[k];
    const float* a[3] = {pair.a[0].data(), pair.a[1].data(), pair.a[2].data()};
    const float* b[3] = {pair.b[0].data(), pair.b[1].data(), pair.b[2].data()};
    double da[3][3], db[3][3];
    for (int i = 0; i < 3; ++i)
      for (int q = 0; q < 3; ++q)
      {
        da[i][q] = a[i][q];
        db[i][q] = b[i][q];
      }
    double s, t, u, v;
    const double expected = std::sqrt(SqDistTriangleTriangle(da[0], da[1], da[2], db[0], db[1], db[2], 1e-12, s, t, u, v));
    const double limits[2] = {2.0 * expected + 1.0, expected > 0.0 ? expected * (1.0 + 1e-5) : 1e-9};
    for (const double limit : limits)
    {
      SCOPED_TRACE(testing::Message() << "pair " << k << " limit " << limit);
      CCollisionParamAndResult context = Context(limit, 0.0);
      SetCurrentCollisionContext(&context);
      const CAABBoxTree node;
      bool hit = false;
      double distance = -1.0;
      EXPECT_EQ(0, node.IsTriangleTriangleIntersection(a, b, hit, distance));
      SetCurrentCollisionContext(nullptr);
      EXPECT_TRUE(hit);
      EXPECT_EQ(std::bit_cast<std::uint64_t>(expected), std::bit_cast<std::uint64_t>(distance));
    }
  }
}

TEST(ZxBoxTreeWalk, WalkWithoutContextFails)
{
  TwoTrees trees(ZxTestTetraMesh(), ZxTestTetraMesh());
  SetCurrentCollisionContext(nullptr);
  EXPECT_EQ(-1, trees.ta.Intersect(true, true, trees.tb));
}

TEST(ZxBoxTreeRay, LeavesMetByALine)
{
  const boxtree::Model grid(ZxTestPlaneGridMesh(8, 8, 1.0, 1.0));
  CAABBoxTree root;
  FillNode(root, *grid.data);
  ZxTArray<const CAABBoxTree*> leaves;
  // A vertical line through the middle of cell (2, 5).
  ASSERT_EQ(0, root.RayIntersect(Vector3df(2.5f, 5.5f, 3.0f), Vector3df(0, 0, 1), true, leaves));
  ASSERT_GE(leaves.GetCount(), 1u);
  bool found = false;
  for (const CAABBoxTree* leaf : leaves)
  {
    EXPECT_EQ(nullptr, leaf->Child());
    for (std::uint32_t t = 0; t < leaf->GetTriangleCount(); ++t)
      for (int k = 0; k < 3; ++k)
      {
        const float* p = leaf->Vertices()[int(3 * t + std::uint32_t(k))];
        EXPECT_LE(std::fabs(p[0] - 2.5f), 1.0f);
        EXPECT_LE(std::fabs(p[1] - 5.5f), 1.0f);
      }
    found = found || leaf->GetTriangleCount() != 0;
  }
  EXPECT_TRUE(found);
  EXPECT_LT(leaves.GetCount(), 8u);

  // A line that passes beside the grid meets no leaf.
  ZxTArray<const CAABBoxTree*> none;
  ASSERT_EQ(0, root.RayIntersect(Vector3df(9.5f, 0.5f, 0.0f), Vector3df(0, 1, 0), false, none));
  EXPECT_EQ(0u, none.GetCount());
}
