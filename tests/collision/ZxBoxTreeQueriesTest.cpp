#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include <zx/base/ZxStrongAssertFailed.h>
#include <zx/model/ZxTransformation3d.h>

#include "collision/ZxCollision.h"
#include "collision/ZxCollisionBVTree.h"
#include "collision/ZxCollisionContext.h"
#include "collision/ZxCollisionResult.h"
#include "collision/ZxCollisionTreeQueries.h"
#include "ZxBoxTreeCopyingWalk.h"
#include "ZxBoxTreeSupport.h"

namespace
{
using boxtree::Model;
using boxtree::Translation;

CCollisionParamAndResult Context(double clearance, double contact)
{
  return CCollisionParamAndResult(clearance, contact, 0.0, 0.0, -1.0, false, false, nullptr, nullptr, nullptr,
                                  nullptr, nullptr, nullptr, nullptr);
}

ZxTestMesh Cube(double x0, double y0, double z0, double x1, double y1, double z1)
{
  return ZxTestBoxMesh(ZxgVector3d(x0, y0, z0), ZxgVector3d(x1, y1, z1));
}

// A tetrahedron whose first triangle (0, 0, 0), (0, 0, 3), (0, 3, 0) faces -x; its test point
// (0, 3k, 3k) lies on the line y = z.
ZxTestMesh Tetra(double dx, double dyz)
{
  const double points[] = {dx, dyz, dyz, dx, dyz, dyz + 3, dx, dyz + 3, dyz, dx + 1, dyz + 1, dyz + 1};
  const std::uint32_t triangles[] = {0, 1, 2, 0, 2, 3, 0, 3, 1, 1, 3, 2};
  const int faces[] = {0, 1, 2, 3};
  return ZxTestMeshFromArrays(points, 4, triangles, 4, faces);
}

// Two models with trees in a cache (object 1 item 0, object 2 item 0), under optional placements.
struct Pair
{
  Pair(const ZxTestMesh& m1, const ZxTestMesh& m2, const ZxMatrix* p1 = nullptr, const ZxMatrix* p2 = nullptr)
    : a(m1), b(m2)
  {
    cache.SetSize1(1, 1);
    cache.SetSize1(2, 1);
    cache.SetSize2(1, 0, 1);
    cache.SetSize2(2, 0, 1);
    EXPECT_EQ(0, cache.Init(1, 0, 0, a.pointer.Get(), 0.0f, 0.0f, p1));
    EXPECT_EQ(0, cache.Init(2, 0, 0, b.pointer.Get(), 0.0f, 0.0f, p2));
  }
  BVTree<CAABBoxTree>& Tree1() { return cache.GetCollisionBVCAATree(1, 0, 0); }
  BVTree<CAABBoxTree>& Tree2() { return cache.GetCollisionBVCAATree(2, 0, 0); }
  int Collide(CCollisionParamAndResult& context)
  {
    return ZxCollision::IsCollisionAtDistances(a.pointer.Get(), b.pointer.Get(), nullptr, nullptr, &Tree1(),
                                               &Tree2(), &context);
  }
  int Include(bool& included, ZxCollisionResult& result, bool solid1 = true, bool solid2 = true)
  {
    return ZxCollision::IsInclusion(a.item.Get(), b.item.Get(), nullptr, nullptr, &Tree1(), &Tree2(), solid1, solid2,
                                    0.01, 0.01, &cache, included, result);
  }
  Model a;
  Model b;
  ZxCollisionBVTree cache;
};
// The clash test on two models' trees against the plain copying walk on the same triangles: the
// same type, limit distance and clearance, to the bit.
void ExpectThePlainWalksAnswer(const boxtree::Model& a, const boxtree::Model& b, BVTree<CAABBoxTree>& treeA,
                               BVTree<CAABBoxTree>& treeB, zxtest::CopyingNode& referenceA,
                               zxtest::CopyingNode& referenceB, double clearance, double contact)
{
  CCollisionParamAndResult ours = Context(clearance, contact);
  ASSERT_EQ(0, ZxCollision::IsCollisionAtDistances(a.pointer.Get(), b.pointer.Get(), nullptr, nullptr, &treeA,
                                                   &treeB, &ours));
  CCollisionParamAndResult reference = Context(clearance, contact);
  ASSERT_EQ(0, reference.InitFaceFaceCoupleInterference(treeA.GetFaceCount(), treeB.GetFaceCount()));
  ASSERT_EQ(0, zxtest::CopyingWalk(reference, referenceA, true, true, referenceB));
  EXPECT_EQ(ours.GetCollisionType(), reference.GetCollisionType());
  EXPECT_EQ(ours.GetLimitDist(), reference.GetLimitDist());
  double valueOurs = 0.0, valueReference = 0.0;
  EXPECT_EQ(ours.GetClearanceValue(valueOurs), reference.GetClearanceValue(valueReference));
  EXPECT_EQ(valueOurs, valueReference);
}

// Two models' trees, the second under a placement when one is given, and the plain copying
// walk's nodes on the same triangles.
struct TreesAndReference
{
  TreesAndReference(const ZxTestMesh& meshA, const ZxTestMesh& meshB, const ZxMatrix* placementB)
    : a(meshA), b(meshB)
  {
    filled = FillBoxTreeFromTess(treeA, a.pointer.Get(), nullptr) == 0 &&
             FillBoxTreeFromTess(treeB, b.pointer.Get(), placementB) == 0;
    if (!filled)
      return;
    zxtest::FillCopyingNode(referenceA, *treeA.GetTessellation());
    zxtest::FillCopyingNode(referenceB, *treeB.GetTessellation());
  }
  void ExpectThePlainWalksAnswer(double clearance, double contact)
  {
    ::ExpectThePlainWalksAnswer(a, b, treeA, treeB, referenceA, referenceB, clearance, contact);
  }
  boxtree::Model a;
  boxtree::Model b;
  bool filled = false;
  BVTree<CAABBoxTree> treeA, treeB;
  zxtest::CopyingNode referenceA, referenceB;
};
} // namespace

TEST(ZxBoxTreeFill, AllFacesOneFaceAndPlacedCopies)
{
  const Model cube(Cube(0, 0, 0, 1, 1, 1));
  BVTree<CAABBoxTree> tree;
  ASSERT_EQ(0, FillBoxTreeFromTess(tree, cube.pointer.Get(), nullptr));
  ASSERT_NE(nullptr, tree.GetRoot());
  EXPECT_EQ(6u, tree.GetFaceCount());
  EXPECT_EQ(cube.pointer.Get(), tree.GetTessellation());
  EXPECT_FALSE(tree.OwnsTessellation());
  const CAABBoxTree& root = *tree.GetRoot();
  ASSERT_EQ(12u, root.GetTriangleCount());
  for (std::uint32_t t = 0; t < 12; ++t)
    EXPECT_EQ(std::uint32_t(cube.mesh.faces[t]), root.Faces()[int(t)]) << "triangle " << t;
  for (int q = 0; q < 3; ++q)
  {
    EXPECT_EQ(0.0f, root.Box().min[q]);
    EXPECT_EQ(1.0f, root.Box().max[q]);
  }
  const float* coordinates = cube.data->GetCoordinates();
  for (const float* p : root.Vertices())
  {
    EXPECT_GE(p, coordinates) << "pointers into the host's coordinates";
    EXPECT_LT(p, coordinates + cube.data->GetCoordinateCount());
  }

  // One face: its two triangles only, the face count still that of the tessellation.
  const ZxPtr<ZxAnyTessDataPointer> face3 = ZxTestPointer(cube.data.Get(), 3);
  BVTree<CAABBoxTree> one;
  ASSERT_EQ(0, FillBoxTreeFromTess(one, face3.Get(), nullptr));
  EXPECT_EQ(6u, one.GetFaceCount());
  ASSERT_EQ(2u, one.GetRoot()->GetTriangleCount());
  EXPECT_EQ(3u, one.GetRoot()->Faces()[0]);
  EXPECT_EQ(3u, one.GetRoot()->Faces()[1]);
  const ZxPtr<ZxAnyTessDataPointer> face6 = ZxTestPointer(cube.data.Get(), 6);
  EXPECT_EQ(-1, FillBoxTreeFromTess(one, face6.Get(), nullptr)) << "a face outside the tessellation";
  EXPECT_EQ(-1, FillBoxTreeFromTess(one, nullptr, nullptr));

  // Under a placement: a transformed copy of its own; the host's points are unchanged.
  const ZxMatrix placement = Translation(10, -2, 0.5);
  const float before = cube.data->GetCoordinates()[0];
  BVTree<CAABBoxTree> placed;
  ASSERT_EQ(0, FillBoxTreeFromTess(placed, cube.pointer.Get(), &placement));
  EXPECT_TRUE(placed.OwnsTessellation());
  EXPECT_NE(cube.pointer.Get(), placed.GetTessellation());
  ASSERT_NE(nullptr, placed.GetMatrix());
  EXPECT_EQ(10.0, placed.GetMatrix()->m[12]);
  EXPECT_EQ(before, cube.data->GetCoordinates()[0]);
  EXPECT_EQ(10.0f, placed.GetRoot()->Box().min[0]);
  EXPECT_EQ(11.0f, placed.GetRoot()->Box().max[0]);
  EXPECT_EQ(-2.0f, placed.GetRoot()->Box().min[1]);
  EXPECT_EQ(1.5f, placed.GetRoot()->Box().max[2]);

  // A raw tessellation is duplicated too; polybrep data cannot be placed.
  const ZxPtr<ZxStoredSRawTessData> raw = ZxTestMakeRawTessData(cube.mesh);
  const ZxPtr<ZxAnyTessDataPointer> rawPointer = ZxTestPointer(raw.Get());
  BVTree<CAABBoxTree> rawTree;
  ASSERT_EQ(0, FillBoxTreeFromTess(rawTree, rawPointer.Get(), &placement));
  EXPECT_EQ(12u, rawTree.GetRoot()->GetTriangleCount());
  EXPECT_EQ(10.0f, rawTree.GetRoot()->Box().min[0]);
  const ZxPtr<ZxPolyBrepData> poly = ZxTestMakePolyBrepData(cube.mesh);
  const ZxPtr<ZxAnyTessDataPointer> polyPointer = ZxTestPointer(poly.Get());
  BVTree<CAABBoxTree> polyTree;
  EXPECT_EQ(-1, FillBoxTreeFromTess(polyTree, polyPointer.Get(), &placement));
  EXPECT_EQ(-1, tree.Unsupported());
}

TEST(ZxBoxTreeCache, InitBuildsOnceAndResizingKeepsTrees)
{
  const Model cube(Cube(0, 0, 0, 1, 1, 1));
  const Model other(Cube(5, 5, 5, 6, 6, 6));
  ZxCollisionBVTree cache;
  cache.SetSize1(1, 1);
  cache.SetSize2(1, 0, 2);
  ASSERT_EQ(0, cache.Init(1, 0, 0, cube.pointer.Get(), 0.5f, 0.5f, nullptr));
  EXPECT_TRUE(cache.IsBuilt(1, 0, 0));
  const CAABBoxTree* root = cache.GetCollisionBVCAATree(1, 0, 0).GetRoot();
  ASSERT_NE(nullptr, root);
  EXPECT_EQ(0, cache.Init(1, 0, 0, other.pointer.Get(), 0.0f, 0.0f, nullptr));
  EXPECT_EQ(root, cache.GetCollisionBVCAATree(1, 0, 0).GetRoot()) << "a built entry is left as it is";
  EXPECT_EQ(0.0f, root->Box().min[0]);

  // A failed fill leaves the entry unbuilt; the next Init builds it.
  const ZxPtr<ZxAnyTessDataPointer> badFace = ZxTestPointer(cube.data.Get(), 9);
  EXPECT_EQ(-1, cache.Init(1, 0, 1, badFace.Get(), 0.0f, 0.0f, nullptr));
  EXPECT_FALSE(cache.IsBuilt(1, 0, 1));
  EXPECT_EQ(0, cache.Init(1, 0, 1, other.pointer.Get(), 0.0f, 0.0f, nullptr));
  EXPECT_TRUE(cache.IsBuilt(1, 0, 1));
  EXPECT_EQ(5.0f, cache.GetCollisionBVCAATree(1, 0, 1).GetRoot()->Box().min[0]);

  // Growing the item array moves the trees, it does not copy them.
  cache.SetSize1(1, 40);
  EXPECT_EQ(root, cache.GetCollisionBVCAATree(1, 0, 0).GetRoot());
  EXPECT_TRUE(cache.IsBuilt(1, 0, 0));
  EXPECT_EQ(12u, cache.GetCollisionBVCAATree(1, 0, 0).GetRoot()->GetTriangleCount());
  cache.SetSize2(1, 39, 1);
  EXPECT_FALSE(cache.IsBuilt(1, 39, 0));

  // Any selector other than 1 is object 2; indices outside the arrays throw.
  cache.SetSize1(7, 1);
  cache.SetSize2(2, 0, 1);
  EXPECT_EQ(0, cache.Init(3, 0, 0, other.pointer.Get(), 0.0f, 0.0f, nullptr));
  EXPECT_TRUE(cache.IsBuilt(2, 0, 0));
  EXPECT_THROW(cache.GetCollisionBVCAATree(1, 40, 0), ZxStrongAssertFailed);
  EXPECT_THROW(cache.GetCollisionBVCAATree(2, 0, 1), ZxStrongAssertFailed);
  EXPECT_THROW(cache.Init(1, 0, 2, cube.pointer.Get(), 0.0f, 0.0f, nullptr), ZxStrongAssertFailed);
  EXPECT_THROW(cache.SetSize2(2, 1, 1), ZxStrongAssertFailed);

  // Refined face tessellations: none until one is recorded; the first record wins.
  EXPECT_EQ(nullptr, cache.GetAnyTessDataPointer(cube.item.Get(), 0));
  ZxPtr<ZxAnyTessDataPointer> first = ZxTestPointer(cube.data.Get());
  ZxPtr<ZxAnyTessDataPointer> second = ZxTestPointer(other.data.Get());
  cache.AddRefinedTessellation(cube.item.Get(), 2, first.Get());
  cache.AddRefinedTessellation(cube.item.Get(), 2, second.Get());
  EXPECT_EQ(first.Get(), cache.GetAnyTessDataPointer(cube.item.Get(), 2));
  EXPECT_EQ(nullptr, cache.GetAnyTessDataPointer(cube.item.Get(), 1));
  EXPECT_EQ(nullptr, cache.GetAnyTessDataPointer(other.item.Get(), 2));
}

TEST(ZxBoxTreeCollision, PlacedBoxesClashTouchOrKeepAClearance)
{
  // The same unit cube twice, the second placed at x = 1 + gap: closed-form distance gap.
  const ZxTestMesh cube = Cube(0, 0, 0, 1, 1, 1);
  struct Case
  {
    double gap;
    int type;
  };
  for (const Case c : {Case{-0.5, 2}, Case{0.03125, 1}, Case{0.25, 0}, Case{0.75, 0}, Case{2.0, -1}})
  {
    const ZxMatrix placement = Translation(1 + c.gap, 0.5, -0.25);
    Pair pair(cube, cube, nullptr, &placement);
    CCollisionParamAndResult context = Context(1.0, 0.0625);
    ASSERT_EQ(0, pair.Collide(context)) << c.gap;
    EXPECT_EQ(c.type, context.GetCollisionType()) << c.gap;
    EXPECT_EQ(nullptr, GetCurrentCollisionContext()) << "the previous context is current again";
    if (c.type == 0)
    {
      double value = 0;
      ASSERT_EQ(0, context.GetClearanceValue(value));
      EXPECT_NEAR(c.gap, value, 1e-6);
      EXPECT_FLOAT_EQ(float(c.gap), context.GetLimitDist());
    }
    // The trees grown by the first test serve the second, with the same answer.
    const CAABBoxTree* children = pair.Tree1().GetRoot()->Child();
    CCollisionParamAndResult again = Context(1.0, 0.0625);
    ASSERT_EQ(0, pair.Collide(again));
    EXPECT_EQ(c.type, again.GetCollisionType());
    EXPECT_EQ(children, pair.Tree1().GetRoot()->Child());
  }
}

TEST(ZxBoxTreeCollision, SphereNearBoxAgainstBruteForce)
{
  const ZxTestMesh box = Cube(-2, -2, -1, 2, 2, 0);
  const ZxTestMesh sphere = ZxTestUvSphereMesh(ZxgVector3d(0, 0, 0), 1.0, 16, 8);
  // The sphere placed so that its south pole is 0.4 above the box, then rotated about z (which
  // leaves the pole where it is).
  ZxMatrix placement = Translation(0.5, 0.25, 1.4);
  const double c = std::cos(0.3), s = std::sin(0.3);
  placement.m[0] = c;
  placement.m[1] = s;
  placement.m[4] = -s;
  placement.m[5] = c;
  Pair pair(box, sphere, nullptr, &placement);
  CCollisionParamAndResult context = Context(1.0, 0.05);
  ASSERT_EQ(0, pair.Collide(context));
  ASSERT_EQ(0, context.GetCollisionType());
  double value = 0;
  ASSERT_EQ(0, context.GetClearanceValue(value));
  EXPECT_NEAR(0.4, value, 1e-6);

  ZxTestMesh placed = sphere;
  for (ZxgVector3d& p : placed.points)
  {
    float x = float(p.x), y = float(p.y), z = float(p.z);
    TransformFloatPoint(placement, x, y, z);
    p = ZxgVector3d(x, y, z);
  }
  EXPECT_DOUBLE_EQ(boxtree::BruteForceDistance(box, placed), value);
}

TEST(ZxBoxTreeCollision, MissingInputFails)
{
  const ZxTestMesh cube = Cube(0, 0, 0, 1, 1, 1);
  Pair pair(cube, cube);
  CCollisionParamAndResult context = Context(1.0, 0.1);
  EXPECT_EQ(-1, ZxCollision::IsCollisionAtDistances(nullptr, pair.b.pointer.Get(), nullptr, nullptr, &pair.Tree1(),
                                                    &pair.Tree2(), &context));
  EXPECT_EQ(-1, ZxCollision::IsCollisionAtDistances(pair.a.pointer.Get(), pair.b.pointer.Get(), nullptr, nullptr,
                                                    nullptr, &pair.Tree2(), &context));
  BVTree<CAABBoxTree> empty;
  EXPECT_EQ(-1, ZxCollision::IsCollisionAtDistances(pair.a.pointer.Get(), pair.b.pointer.Get(), nullptr, nullptr,
                                                    &pair.Tree1(), &empty, &context));
  EXPECT_EQ(-1, ZxCollision::IsCollisionAtDistances(pair.a.pointer.Get(), pair.b.pointer.Get(), nullptr, nullptr,
                                                    &pair.Tree1(), &pair.Tree2(), nullptr));
}

TEST(ZxBoxTreeFloatBox, CommonBoxOrSeparated)
{
  const CAABBox a{{0, 0, 0}, {2, 2, 2}};
  const CAABBox b{{1, -1, 2}, {3, 1, 4}};
  CAABBox out{};
  ASSERT_EQ(0, FloatBoxIntersection(a, b, out)) << "touching on z counts";
  EXPECT_EQ(1.0f, out.min[0]);
  EXPECT_EQ(2.0f, out.max[0]);
  EXPECT_EQ(0.0f, out.min[1]);
  EXPECT_EQ(1.0f, out.max[1]);
  EXPECT_EQ(2.0f, out.min[2]);
  EXPECT_EQ(2.0f, out.max[2]);
  const CAABBox c{{0, 0, 2.5f}, {1, 1, 3}};
  out = CAABBox{{7, 7, 7}, {8, 8, 8}};
  EXPECT_EQ(-1, FloatBoxIntersection(a, c, out));
  EXPECT_EQ(7.0f, out.min[0]);
}

TEST(ZxBoxTreeInclusion, BoxInBoxInBothOrders)
{
  const ZxTestMesh big = Cube(0, 0, 0, 10, 10, 10);
  const ZxTestMesh small = Cube(3, 4, 5, 4, 6, 7);
  for (int order = 0; order < 2; ++order)
  {
    Pair pair(order == 0 ? small : big, order == 0 ? big : small);
    bool included = false;
    ZxCollisionResult result;
    ASSERT_EQ(0, pair.Include(included, result)) << order;
    EXPECT_TRUE(included) << order;
    EXPECT_EQ(1, result.SolutionType());
  }
}

TEST(ZxBoxTreeInclusion, BoxInSphereAndSphereInBox)
{
  {
    Pair pair(Cube(-0.5, -0.5, -0.5, 0.5, 0.5, 0.5), ZxTestUvSphereMesh(ZxgVector3d(0.1, 0, 0), 3.0, 24, 12));
    bool included = false;
    ZxCollisionResult result;
    ASSERT_EQ(0, pair.Include(included, result));
    EXPECT_TRUE(included);
  }
  {
    Pair pair(Cube(0, 0, 0, 10, 10, 10), ZxTestUvSphereMesh(ZxgVector3d(5, 4, 6), 2.0, 24, 12));
    bool included = false;
    ZxCollisionResult result;
    ASSERT_EQ(0, pair.Include(included, result));
    EXPECT_TRUE(included);
    EXPECT_EQ(1, result.SolutionType());
  }
  {
    // The same sphere placed outside the box, its box still overlapping: not included.
    const ZxMatrix placement = Translation(0, 0, 5.5);
    Pair pair(Cube(0, 0, 0, 10, 10, 10), ZxTestUvSphereMesh(ZxgVector3d(5, 4, 6), 2.0, 24, 12), nullptr,
              &placement);
    bool included = true;
    ZxCollisionResult result(5, true);
    ASSERT_EQ(0, pair.Include(included, result));
    EXPECT_FALSE(included);
    EXPECT_EQ(5, result.SolutionType());
  }
}

TEST(ZxBoxTreeInclusion, NotIncludedCases)
{
  {
    // Separated roots: nothing is written.
    Pair pair(Cube(0, 0, 0, 1, 1, 1), Cube(3, 0, 0, 4, 1, 1));
    bool included = true;
    ZxCollisionResult result(5, true);
    ASSERT_EQ(0, pair.Include(included, result));
    EXPECT_FALSE(included);
    EXPECT_EQ(5, result.SolutionType());
    EXPECT_TRUE(result.IntersectExist());
  }
  {
    // A box whose test point lies outside the container it straddles.
    Pair pair(Cube(-1, 4, 4, 1, 6, 6), Cube(0, 0, 0, 10, 10, 10));
    bool included = true;
    ZxCollisionResult result(5, true);
    ASSERT_EQ(0, pair.Include(included, result));
    EXPECT_FALSE(included);
    EXPECT_EQ(5, result.SolutionType());
  }
  {
    // The container is not a solid.
    Pair pair(Cube(3, 3, 3, 4, 4, 4), Cube(0, 0, 0, 10, 10, 10));
    bool included = true;
    ZxCollisionResult result(5, true);
    ASSERT_EQ(0, pair.Include(included, result, true, false));
    EXPECT_FALSE(included);
    EXPECT_EQ(0, result.SolutionType());
    EXPECT_FALSE(result.IntersectExist());
  }
  {
    // Boxes of nearly equal diagonals: object 2 is the inner candidate, so object 1 is the
    // container, here not a solid.
    Pair pair(Cube(0, 0, 0, 1, 1, 1), Cube(0.01, 0, 0, 1.01, 1, 1));
    bool included = true;
    ZxCollisionResult result(5, true);
    ASSERT_EQ(0, pair.Include(included, result, false, true));
    EXPECT_FALSE(included);
    EXPECT_EQ(0, result.SolutionType()) << "object 1 was taken as the container";
  }
}

TEST(ZxBoxTreeInclusion, SameItemAndMissingTrees)
{
  const Model cube(Cube(0, 0, 0, 1, 1, 1));
  ZxPtr<ZxCartesianTransformation3d> placement(new ZxCartesianTransformation3d());
  bool included = false;
  ZxCollisionResult result;
  ASSERT_EQ(0, ZxCollision::IsInclusion(cube.item.Get(), cube.item.Get(), placement.Get(), placement.Get(), nullptr,
                                        nullptr, true, true, 0.0, 0.0, nullptr, included, result));
  EXPECT_TRUE(included);
  EXPECT_EQ(1, result.SolutionType());

  ZxPtr<ZxCartesianTransformation3d> other(new ZxCartesianTransformation3d());
  included = true;
  EXPECT_EQ(-1, ZxCollision::IsInclusion(cube.item.Get(), cube.item.Get(), placement.Get(), other.Get(), nullptr,
                                         nullptr, true, true, 0.0, 0.0, nullptr, included, result));
  EXPECT_FALSE(included);
}

TEST(ZxBoxTreeInclusion, LineThroughSharedEdgesCountsEachCrossingOnce)
{
  // The test point (0.5, 3k, 3k) of the tetrahedron lies on y = z, the diagonal that the two
  // triangles of each x face of the container share: four triangle hits, two crossings.
  const ZxTestMesh container = Cube(-5, -5, -5, 5, 5, 5);
  for (int order = 0; order < 2; ++order)
  {
    Pair pair(order == 0 ? Tetra(0.5, 0.0) : container, order == 0 ? container : Tetra(0.5, 0.0));
    bool included = false;
    ZxCollisionResult result;
    ASSERT_EQ(0, pair.Include(included, result)) << order;
    EXPECT_TRUE(included) << order;
  }
}

TEST(ZxBoxTreeInclusion, InsideOnePartOfANonConvexContainer)
{
  // The container is two boxes side by side along x; the line from the inner tetrahedron runs
  // along x and crosses the surface three times on one side and once on the other.
  const ZxTestMesh container = boxtree::Join(Cube(0, 0, 0, 10, 10, 10), Cube(-20, 0, 0, -12, 10, 10));
  Pair pair(Tetra(4.0, 4.0), container);
  bool included = false;
  ZxCollisionResult result;
  ASSERT_EQ(0, pair.Include(included, result));
  EXPECT_TRUE(included);
  EXPECT_EQ(1, result.SolutionType());

  // Placed in the gap between the two boxes, it is outside.
  const ZxMatrix placement = Translation(-9.0, 0.0, 0.0);
  Pair outside(Tetra(4.0, 4.0), container, &placement, nullptr);
  included = true;
  ZxCollisionResult untouched(5, true);
  ASSERT_EQ(0, outside.Include(included, untouched));
  EXPECT_FALSE(included);
  EXPECT_EQ(5, untouched.SolutionType());
}

TEST(ZxBoxTreeInclusion, CrossingsNearTheWallAreReexaminedOnRefinedFaces)
{
  // The inner box's test point lies 0.005 inside the container's face x = 0 (face 0), closer than
  // the container's tolerance 0.01: that crossing is taken from the refined face when there is one.
  const ZxTestMesh container = Cube(0, 0, 0, 10, 10, 10);
  const ZxTestMesh inner = Cube(0.005, 4, 4, 1, 5, 5);
  struct Case
  {
    const char* name;
    double refinedWall;  // x of the first face of the refined tessellation; NaN: none recorded
    bool included;
  };
  const Case cases[] = {
      {"no refined face", std::nan(""), true},
      {"refined face at the same place", 0.0, true},
      {"refined face 0.02 away, within reach", -0.02, true},
      {"refined face 1 away: the crossing is dropped", -1.0, false},
  };
  for (const Case& c : cases)
  {
    Pair pair(inner, container);
    const Model refined(Cube(std::isnan(c.refinedWall) ? 0.0 : c.refinedWall, 0, 0, 10, 10, 10));
    if (!std::isnan(c.refinedWall))
      pair.cache.AddRefinedTessellation(pair.b.item.Get(), 0, refined.pointer.Get());
    bool included = !c.included;
    ZxCollisionResult result;
    ASSERT_EQ(0, pair.Include(included, result)) << c.name;
    EXPECT_EQ(c.included, included) << c.name;
  }
}

TEST(ZxBoxTreeInclusion, RefinedInnerFacePlacedByTheInnerTree)
{
  // The inner cube, in its own coordinates at [-3, -2]^3, is placed into [2, 3]^3 by its tree; its
  // refined face holds the own coordinates, so the test point must be placed as well.
  const ZxTestMesh own = Cube(-3, -3, -3, -2, -2, -2);
  const ZxMatrix placement = Translation(5, 5, 5);
  Pair pair(own, Cube(0, 0, 0, 10, 10, 10), &placement, nullptr);
  const Model refined(own);
  pair.cache.AddRefinedTessellation(pair.a.item.Get(), 4, refined.pointer.Get());
  bool included = false;
  ZxCollisionResult result;
  ASSERT_EQ(0, pair.Include(included, result));
  EXPECT_TRUE(included);
}

TEST(ZxBoxTreeInclusion, OneItemTwiceIsTheSameOnlyUnderOnePlacement)
{
  // The trees carry the placements: one item filled 100 units apart is two separate bodies.
  const Model cube(Cube(0, 0, 0, 1, 1, 1));
  const ZxMatrix here = boxtree::Translation(0, 0, 0);
  const ZxMatrix there = boxtree::Translation(100, 0, 0);
  BVTree<CAABBoxTree> tree1, tree2, tree3;
  ASSERT_EQ(0, FillBoxTreeFromTess(tree1, cube.pointer.Get(), &here));
  ASSERT_EQ(0, FillBoxTreeFromTess(tree2, cube.pointer.Get(), &there));
  ASSERT_EQ(0, FillBoxTreeFromTess(tree3, cube.pointer.Get(), &here));
  ZxCollisionBVTree cache;
  bool included = true;
  ZxCollisionResult result;
  ASSERT_EQ(0, ZxCollision::IsInclusion(cube.item.Get(), cube.item.Get(), nullptr, nullptr, &tree1, &tree2, true,
                                        true, 0.01, 0.01, &cache, included, result));
  EXPECT_FALSE(included);
  ASSERT_EQ(0, ZxCollision::IsInclusion(cube.item.Get(), cube.item.Get(), nullptr, nullptr, &tree1, &tree3, true,
                                        true, 0.01, 0.01, &cache, included, result));
  EXPECT_TRUE(included);
}

TEST(ZxBoxTreeQueries, SeededPairsAnswerTheBruteForceDistance)
{
  // The walk reports a clash exactly when two triangles meet, and otherwise the smallest
  // triangle distance within the clearance, as the pair-by-pair minimum gives it; cold (the trees
  // split on the way) and warm (split already) alike.
  std::mt19937 random(11u);
  std::uniform_real_distribution<double> uniform(-1.0, 1.0);
  int clashes = 0, clearances = 0, clear = 0;
  for (int trial = 0; trial < 12; ++trial)
  {
    // A random direction; the second sphere crossing the first, 0.1 outside it, 0.1 inside it
    // (smaller), or 0.5 apart, in turn.
    const double dx = uniform(random), dy = uniform(random), dz = uniform(random);
    const double norm = std::sqrt(dx * dx + dy * dy + dz * dz);
    const double r = trial % 4 == 2 ? 0.4 : 0.6;
    const double centre[4] = {1.0, 1.0 + r + 0.1, 1.0 - r - 0.1, 1.0 + r + 0.5};
    const double x = centre[trial % 4] * dx / norm, y = centre[trial % 4] * dy / norm, z = centre[trial % 4] * dz / norm;
    const ZxTestMesh m1 = ZxTestUvSphereMesh(ZxgVector3d(0, 0, 0), 1.0, 16, 8);
    const ZxTestMesh m2 = ZxTestUvSphereMesh(ZxgVector3d(x, y, z), r, 12, 6);
    Pair pair(m1, m2);
    const double best = boxtree::BruteForceDistance(m1, m2);
    const double clearance = 0.2;
    for (int warm = 0; warm < 2; ++warm)
    {
      SCOPED_TRACE(testing::Message() << "trial " << trial << (warm ? " warm" : " cold"));
      CCollisionParamAndResult context = Context(clearance, 1e-9);
      ASSERT_EQ(0, pair.Collide(context));
      double value = 0.0;
      if (best == 0.0)
      {
        EXPECT_EQ(context.GetCollisionType(), 2);
        clashes += warm;
      }
      else if (best <= clearance)
      {
        EXPECT_EQ(context.GetCollisionType(), 0);
        ASSERT_EQ(context.GetClearanceValue(value), 0);
        EXPECT_EQ(value, best);
        clearances += warm;
      }
      else
      {
        EXPECT_EQ(context.GetCollisionType(), -1);
        clear += warm;
      }
    }
  }
  EXPECT_GT(clashes, 0);
  EXPECT_GT(clearances, 0);
  EXPECT_GT(clear, 0);
}

TEST(ZxBoxTreeQueries, SameAnswersAsThePlainCopyingWalk)
{
  // The library's walk (runs shared by the nodes, rejects before the exact distance) against the
  // plain one that copies the triangles into every node and measures every pair its float box
  // tests let through: the same type, limit distance and clearance, cold and warm, for clashes
  // found after many clearances (spheres touching at their poles, the limit at the clash depends
  // on the order), near misses, crossings, containment, flush boxes and a placed pair.
  struct Case
  {
    const char* name;
    ZxTestMesh a, b;
    ZxMatrix placementB;
  };
  const ZxMatrix none;
  ZxMatrix turned;
  {
    const ZxPtr<ZxCartesianTransformation3d> t = ZxTestPlacement({1, 2, 3}, 0.2, {0.05, -0.02, 0.01});
    t->GetMatrix(turned);
  }
  const ZxTestMesh sphere = ZxTestUvSphereMesh({0, 0, 0}, 1.0, 40, 20);
  const Case cases[] = {
      {"touchingPoles", sphere, ZxTestUvSphereMesh({0, 0, 2}, 1.0, 40, 20), none},
      {"nearlyTouchingOffset", sphere, ZxTestUvSphereMesh({0.01, 0.02, 2.0000001}, 1.0, 40, 20), none},
      {"nearMissOtherMesh", sphere, ZxTestUvSphereMesh({0.3, 0.2, 2.004}, 1.0, 23, 15), none},
      {"crossing", sphere, ZxTestUvSphereMesh({1, 0, 0}, 1.0, 40, 20), none},
      {"inside", sphere, ZxTestUvSphereMesh({0, 0, 0}, 0.5, 40, 20), none},
      {"flushBoxes", Cube(0, 0, 0, 1, 1, 1), Cube(1, 0.2, 0.3, 2, 0.8, 0.9), none},
      {"placedNearPole", sphere, ZxTestUvSphereMesh({0, 0, 2.01}, 1.0, 30, 16), turned},
  };
  const double clearances[] = {0.0, 0.01, 0.1};
  const double contacts[] = {1e-6, 1e-3};
  for (const Case& c : cases)
  {
    const bool placed = c.placementB.m[0] != 1.0;
    TreesAndReference t(c.a, c.b, placed ? &c.placementB : nullptr);
    ASSERT_TRUE(t.filled) << c.name;
    for (int warm = 0; warm < 2; ++warm)
      for (const double clearance : clearances)
        for (const double contact : contacts)
        {
          SCOPED_TRACE(testing::Message() << c.name << (warm ? " warm" : " cold") << " clearance " << clearance
                                          << " contact " << contact);
          t.ExpectThePlainWalksAnswer(clearance, contact);
        }
  }
}

TEST(ZxBoxTreeQueries, WalkUnderABoundGivesThePlainWalksAnswers)
{
  // A fresh test's walk goes on from its first triangle pair under a bound of half the limit, and
  // keeps its answer only when the first pair it then takes decides the result as the plain walk
  // would; else the plain walk runs. Finely meshed spheres whose poles come
  // within a share of the clearance take every way: kept (touching, gaps well under the bound),
  // given up (a clash first, or a first pair near the bound: gaps on either side of half the
  // clearance), no pair under the bound (a gap above it), also far from the origin and placed.
  // Type, limit and clearance equal the plain copying walk's, cold and warm.
  struct Case
  {
    const char* name;
    ZxgVector3d centreA;
    double gap;
    bool placed;
  };
  ZxMatrix turned;
  {
    const ZxPtr<ZxCartesianTransformation3d> t = ZxTestPlacement({0.3, -1, 2}, 1e-3, {0.0, 0.0, 0.0});
    t->GetMatrix(turned);
  }
  const Case cases[] = {
      {"touching", {0, 0, 0}, 0.0, false},          {"gapTenthOfTheClearance", {0, 0, 0}, 1e-3, false},
      {"gapJustUnderHalf", {0, 0, 0}, 0.0049, false}, {"gapHalf", {0, 0, 0}, 0.005, false},
      {"gapJustOverHalf", {0, 0, 0}, 0.0051, false},  {"gapAboveTheBound", {0, 0, 0}, 0.007, false},
      {"touchingFar", {1e3, -2e3, 5e2}, 0.0, false},  {"gapFarPlaced", {1e3, -2e3, 5e2}, 2e-3, true},
  };
  const double clearances[] = {0.01, 0.02};
  for (const Case& c : cases)
  {
    const ZxgVector3d centreB(c.centreA.x, c.centreA.y, c.centreA.z + 2.0 + c.gap);
    TreesAndReference t(ZxTestUvSphereMesh(c.centreA, 1.0, 100, 50), ZxTestUvSphereMesh(centreB, 1.0, 90, 45),
                        c.placed ? &turned : nullptr);
    ASSERT_TRUE(t.filled) << c.name;
    for (int warm = 0; warm < 2; ++warm)
      for (const double clearance : clearances)
      {
        SCOPED_TRACE(testing::Message() << c.name << (warm ? " warm" : " cold") << " clearance " << clearance);
        t.ExpectThePlainWalksAnswer(clearance, 1e-6);
      }
  }
}

TEST(ZxBoxTreeQueries, ARepeatedTestSeesCoordinatesEditedInPlace)
{
  // A repeated test keeps the triangles it measured while their corners are unchanged. A host
  // that moves a model by editing its coordinates where they are and fills its tree again gets
  // the answers of the moved model: a gap of 1e-3, then 1.25e-3 and 4e-3 (the walk's first
  // triangles are the same ones, at the same addresses, with other coordinates), then 1e-3 again.
  const boxtree::Model a(ZxTestUvSphereMesh(ZxgVector3d(0, 0, 0), 1.0, 60, 30));
  const boxtree::Model b(ZxTestUvSphereMesh(ZxgVector3d(0, 0, 2.001), 1.0, 50, 25));
  BVTree<CAABBoxTree> treeA;
  ASSERT_EQ(0, FillBoxTreeFromTess(treeA, a.pointer.Get(), nullptr));
  zxtest::CopyingNode referenceA;
  zxtest::FillCopyingNode(referenceA, *treeA.GetTessellation());
  float* coordinates = const_cast<float*>(b.data->GetCoordinates());
  const std::vector<float> original(coordinates, coordinates + b.data->GetCoordinateCount());
  for (const double gap : {1e-3, 1.25e-3, 4e-3, 1e-3})
  {
    SCOPED_TRACE(testing::Message() << "gap " << gap);
    for (std::size_t k = 0; k < original.size(); ++k)
      coordinates[k] = k % 3 == 2 ? float(double(original[k]) + (gap - 1e-3)) : original[k];
    BVTree<CAABBoxTree> treeB;
    ASSERT_EQ(0, FillBoxTreeFromTess(treeB, b.pointer.Get(), nullptr));
    zxtest::CopyingNode referenceB;
    zxtest::FillCopyingNode(referenceB, *treeB.GetTessellation());
    for (int warm = 0; warm < 2; ++warm)
      ExpectThePlainWalksAnswer(a, b, treeA, treeB, referenceA, referenceB, 0.01, 1e-6);
  }
}

namespace
{
ZxTestMesh Moved(ZxTestMesh mesh, double scale, const ZxgVector3d& offset)
{
  for (ZxgVector3d& p : mesh.points)
    p = ZxgVector3d(scale * p.x + offset.x, scale * p.y + offset.y, scale * p.z + offset.z);
  return mesh;
}
} // namespace

TEST(ZxBoxTreeQueries, PairsTiedAtTheLimitAnswerAsThePlainWalk)
{
  // Models whose nearest triangle pairs are many and at one distance (poles of equal spheres,
  // a grid's corners over another grid's triangles): most of the pairs tested after the first
  // lie a rounding of the limit (kept in single precision) above or below it, and the separating
  // axes may reject them only when the distance measured would be above the limit. At several
  // gaps (the limit rounded either way), tiny, large, far from the origin, turned, and with
  // thin triangles; type, limit and clearance equal the plain copying walk's, cold and warm.
  struct Case
  {
    const char* name;
    ZxTestMesh a, b;
    double clearance;
    bool placed;
  };
  ZxMatrix turned;
  {
    const ZxPtr<ZxCartesianTransformation3d> t = ZxTestPlacement({0.2, 1, 0.4}, 1e-3, {0.0, 0.0, 0.0});
    t->GetMatrix(turned);
  }
  const ZxTestMesh sphere = ZxTestUvSphereMesh({0, 0, 0}, 1.0, 48, 24);
  const auto poles = [&sphere](double scale, const ZxgVector3d& at, double gap) {
    return Moved(sphere, scale, {at.x, at.y, at.z + 2.0 * scale + gap});
  };
  const ZxTestMesh grid = ZxTestPlaneGridMesh(12, 12, 0.1, 0.1);
  const ZxTestMesh thin = ZxTestPlaneGridMesh(4, 40, 0.1, 1e-3);
  const ZxTestMesh thinner = ZxTestPlaneGridMesh(40, 4, 1e-5, 0.1);
  const ZxgVector3d far(1e5, -2e4, 3e4);
  const Case cases[] = {
      {"polesGap2.5e-3", sphere, poles(1.0, {0, 0, 0}, 2.5e-3), 0.01, false},
      {"polesGap3.3e-3", sphere, poles(1.0, {0, 0, 0}, 3.3e-3), 0.01, false},
      {"polesGap4.4e-3", sphere, poles(1.0, {0, 0, 0}, 4.4e-3), 0.01, false},
      {"polesGap7.1e-3", sphere, poles(1.0, {0, 0, 0}, 7.1e-3), 0.01, false},
      {"polesTiny", Moved(sphere, 1e-3, {0, 0, 0}), poles(1e-3, {0, 0, 0}, 3.3e-6), 1e-5, false},
      {"polesLarge", Moved(sphere, 1e3, {0, 0, 0}), poles(1e3, {0, 0, 0}, 3.3), 10.0, false},
      {"polesFar", Moved(sphere, 1.0, far), poles(1.0, far, 3.3e-3), 0.01, false},
      {"polesTurned", sphere, poles(1.0, {0, 0, 0}, 3.3e-3), 0.01, true},
      {"grids", grid, Moved(grid, 1.0, {0.05, 0.033, 2.7e-3}), 0.01, false},
      {"gridsTurned", grid, Moved(grid, 1.0, {0.05, 0.033, 2.7e-3}), 0.01, true},
      {"gridsFar", Moved(grid, 1.0, far), Moved(grid, 1.0, {far.x + 0.05, far.y + 0.033, far.z + 2.7e-3}), 0.01,
       false},
      {"thinGrids", thin, Moved(thin, 1.0, {0.05, 3.3e-4, 2.7e-3}), 0.01, false},
      {"thinnerGrids", thinner, Moved(thinner, 1.0, {3.3e-6, 0.05, 2.7e-3}), 0.01, false},
  };
  for (const Case& c : cases)
  {
    TreesAndReference t(c.a, c.b, c.placed ? &turned : nullptr);
    ASSERT_TRUE(t.filled) << c.name;
    for (int warm = 0; warm < 2; ++warm)
    {
      SCOPED_TRACE(testing::Message() << c.name << (warm ? " warm" : " cold"));
      t.ExpectThePlainWalksAnswer(c.clearance, 1e-4 * c.clearance);
    }
  }
}

TEST(ZxBoxTreeSplit, ChildrenShareTheRootsTriangles)
{
  // Every level lists a run of the root's one array of triangles: memory grows with the
  // triangles, not with the depth. A child's run is a part of its parent's, the two children's
  // runs follow one another, and each keeps the parent's order.
  const boxtree::Model grid(ZxTestPlaneGridMesh(8, 8, 1.0, 1.0));
  BVTree<CAABBoxTree> tree;
  ASSERT_EQ(0, FillBoxTreeFromTess(tree, grid.pointer.Get(), nullptr));
  CAABBoxTree& root = *tree.GetRoot();
  std::map<std::array<const float*, 3>, std::uint32_t> order;
  for (std::uint32_t t = 0; t < root.GetTriangleCount(); ++t)
    order[{root.Vertices()[int(3 * t)], root.Vertices()[int(3 * t + 1)], root.Vertices()[int(3 * t + 2)]}] = t;
  ASSERT_EQ(0, root.Split());
  ASSERT_NE(nullptr, root.Child());
  ASSERT_EQ(0, root.Child()[0].Split());
  const CAABBoxTree& first = root.Child()[0];
  const CAABBoxTree& second = root.Child()[1];
  EXPECT_EQ(first.Vertices().begin(), root.Vertices().begin());
  EXPECT_EQ(first.Vertices().end(), second.Vertices().begin());
  EXPECT_EQ(second.Vertices().end(), root.Vertices().end());
  EXPECT_EQ(first.Child()[0].Faces().begin(), first.Faces().begin());
  EXPECT_EQ(first.Child()[1].Faces().end(), first.Faces().end());
  // Each run keeps the order the triangles had: along the grid's rows, by their first corner.
  for (const CAABBoxTree* node : {&first.Child()[0], &first.Child()[1], &second})
  {
    const auto v = node->Vertices();
    std::uint32_t previous = 0;
    for (std::uint32_t t = 0; t < node->GetTriangleCount(); ++t)
    {
      const auto it = order.find({v[int(3 * t)], v[int(3 * t + 1)], v[int(3 * t + 2)]});
      ASSERT_NE(it, order.end());
      if (t > 0)
      {
        EXPECT_GT(it->second, previous) << "the order within a run is kept";
      }
      previous = it->second;
    }
    // The node's box is that of its own run.
    CAABBox box;
    box.Reset();
    for (const float* p : v)
      box.AddPoint(p);
    for (int q = 0; q < 3; ++q)
    {
      EXPECT_EQ(box.min[q], node->Box().min[q]);
      EXPECT_EQ(box.max[q], node->Box().max[q]);
    }
  }
}
