/*
 * Runs distance tests between pairs of tessellated solids in which near face couples are tested
 * again on finer tessellations of those faces. A test sizes a ZxCollisionBVTree, fills one box
 * tree per side, and hands both trees with a context to ZxCollision::IsCollisionAtDistances. The
 * context carries the distances, chord heights, items and placements in, and the result out: type
 * 0 for a clearance, 1 for a contact, 2 for a clash, -1 while there is no answer. The cache given
 * to the context keeps the refined faces by item and face number, so what one test refines is
 * there for the next.
 */
#include <cmath>

#include <gtest/gtest.h>

#include <zx/brep/ZxBrepModel.h>
#include <zx/tess/ZxAnyTessData.h>

#include <ZxOccTestModels.h>
#include <ZxTestMeshes.h>

#include "collision/ZxCollision.h"
#include "collision/ZxCollisionBVTree.h"
#include "collision/ZxCollisionContext.h"
#include "ZxBoxTreeCopyingWalk.h"
#include "ZxBoxTreeSupport.h"

namespace
{
using boxtree::Translation;

// Two exact unit cubes tessellated with chord height 0.1; the second is placed by a translation
// (its tree and the refined faces alike).
struct ExactPair
{
  // The first cube spans 0 to 1 on each axis and the second starts at x, so the gap is x - 1. The
  // shifts of 0.25 and 0.5 leave the facing faces overlapping in y and z, so for x above 1 the
  // distance runs straight along x.
  explicit ExactPair(double x)
    : placement(Translation(x, 0.25, 0.5))
  {
    ZxOccItemOptions options;
    options.chordHeight = 0.1;
    item1 = OccBoxItem(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 1), options);
    item2 = OccBoxItem(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 1), options);
    // EXPECT rather than ASSERT: a fatal assertion returns from its function, which gtest does not
    // allow in a constructor.
    EXPECT_FALSE(item1.IsNull());
    EXPECT_FALSE(item2.IsNull());
    pointer1 = ZxTestPointer(item1->GetTessellation().Get());
    pointer2 = ZxTestPointer(item2->GetTessellation().Get());
    // Each side gets room for one entry on both index levels before Init fills entry (side, 0, 0),
    // the one Collide reads back.
    cache.SetSize1(1, 1);
    cache.SetSize1(2, 1);
    cache.SetSize2(1, 0, 1);
    cache.SetSize2(2, 0, 1);
    EXPECT_EQ(0, cache.Init(1, 0, 0, pointer1.Get(), 0.0f, 0.0f, nullptr));
    // The placement goes in here for the tree and again in Context for the refined faces. Given in
    // only one of the two, the walk and its nested tests would see the second cube in different
    // positions.
    EXPECT_EQ(0, cache.Init(2, 0, 0, pointer2.Get(), 0.0f, 0.0f, &placement));
  }

  // Clearance distance 1, contact tolerance 0.05 and both chord heights 0.1 are fixed; a test
  // varies the refinement chord height, the cache and, through first, the item named for side 1.
  // The context receives addresses of this pair's members, so keep the pair in scope while the
  // context is in use.
  CCollisionParamAndResult Context(double refinementChordHeight, ZxCollisionBVTree* withCache,
                                   const ZxRepresentationItem* first = nullptr)
  {
    return CCollisionParamAndResult(1.0, 0.05, 0.1, 0.1, refinementChordHeight, true, false,
                                    first != nullptr ? first : item1.Get(), item2.Get(), nullptr, &placement,
                                    pointer1.Get(), pointer2.Get(), withCache);
  }
  int Collide(CCollisionParamAndResult& context)
  {
    return ZxCollision::IsCollisionAtDistances(pointer1.Get(), pointer2.Get(), nullptr, nullptr,
                                               &cache.GetCollisionBVCAATree(1, 0, 0),
                                               &cache.GetCollisionBVCAATree(2, 0, 0), &context);
  }

  ZxMatrix placement;
  ZxPtr<ZxBrepModel> item1;
  ZxPtr<ZxBrepModel> item2;
  ZxPtr<ZxAnyTessDataPointer> pointer1;
  ZxPtr<ZxAnyTessDataPointer> pointer2;
  ZxCollisionBVTree cache;
};
} // namespace

TEST(ZxBoxTreeRefinement, RefinedFacesKeepTheClearanceAndServeLaterTests)
{
  ExactPair pair(1.5);  // a gap of 0.5 along x
  CCollisionParamAndResult context = pair.Context(0.01, &pair.cache);
  // The clearance distance widened by both chord heights: 1.0 + 0.1 + 0.1.
  EXPECT_EQ(1.2f, context.GetLimitDist());
  ASSERT_EQ(0, pair.Collide(context));
  EXPECT_EQ(0, context.GetCollisionType());
  double value = 0;
  ASSERT_EQ(0, context.GetClearanceValue(value));
  EXPECT_NEAR(0.5, value, 1e-6);

  // The facing faces were refined, each face once.
  const std::uint32_t refined = pair.cache.GetRefinedTessellationCount();
  EXPECT_GE(refined, 2u);
  // Two cubes of six faces give 12 at most, if no face is refined twice; the lower bound of 2 is
  // the facing pair.
  EXPECT_LE(refined, 12u);
  EXPECT_NE(nullptr, pair.cache.GetAnyTessDataPointer(pair.item1.Get(), 1)) << "face +x of the first cube";
  EXPECT_NE(nullptr, pair.cache.GetAnyTessDataPointer(pair.item2.Get(), 0)) << "face -x of the second cube";
  const ZxAnyTessDataPointer* face = pair.cache.GetAnyTessDataPointer(pair.item1.Get(), 1);
  ASSERT_NE(nullptr, face);
  std::uint32_t count = 0;
  ASSERT_NE(nullptr, face->data->GetFaceRecords(count));
  EXPECT_EQ(1u, count) << "one face per refined tessellation";
  EXPECT_TRUE(face->data->IsKindOf(ZxTypeId_CalculatedTessData)) << "a refined face can be placed";

  // A second test takes the refined faces from the cache.
  CCollisionParamAndResult again = pair.Context(0.01, &pair.cache);
  // The second run has its own context because a context accumulates its type, clearance and
  // limit; only the cache is shared.
  ASSERT_EQ(0, pair.Collide(again));
  EXPECT_EQ(0, again.GetCollisionType());
  EXPECT_EQ(refined, pair.cache.GetRefinedTessellationCount());
  // The same address, not just an equal count, shows that the stored face was reused and not
  // replaced.
  EXPECT_EQ(face, pair.cache.GetAnyTessDataPointer(pair.item1.Get(), 1));
  ASSERT_EQ(0, again.GetClearanceValue(value));
  EXPECT_NEAR(0.5, value, 1e-6);
}

TEST(ZxBoxTreeRefinement, ClashAndContactThroughTheNestedTest)
{
  {
    ExactPair pair(0.5);  // overlapping
    CCollisionParamAndResult context = pair.Context(0.01, &pair.cache);
    ASSERT_EQ(0, pair.Collide(context));
    EXPECT_EQ(2, context.GetCollisionType());
  }
  {
    ExactPair pair(1.03125);  // 1/32 apart: a contact
    CCollisionParamAndResult context = pair.Context(0.01, &pair.cache);
    ASSERT_EQ(0, pair.Collide(context));
    // The gap of 0.03125 is above zero but within the contact tolerance of 0.05.
    EXPECT_EQ(1, context.GetCollisionType());
  }
}

TEST(ZxBoxTreeRefinement, CoarserRefinementUsesTheItemsOwnTessellations)
{
  {
    // Above both chord heights together: a crossing is a clash at once, nothing is refined.
    ExactPair pair(0.5);
    CCollisionParamAndResult context = pair.Context(0.5, &pair.cache);
    // 0.5 exceeds the sum of the chord heights, 0.1 + 0.1 = 0.2.
    ASSERT_EQ(0, pair.Collide(context));
    EXPECT_EQ(2, context.GetCollisionType());
    EXPECT_EQ(0u, pair.cache.GetRefinedTessellationCount());
  }
  {
    // Above the chord heights, apart: the nested tests run on the items' own tessellations.
    ExactPair pair(1.5);
    CCollisionParamAndResult context = pair.Context(0.15, &pair.cache);
    // 0.15 is coarser than either tessellation (0.1) yet below their sum (0.2), so nested tests
    // still run but need no finer faces.
    ASSERT_EQ(0, pair.Collide(context));
    EXPECT_EQ(0, context.GetCollisionType());
    EXPECT_EQ(0u, pair.cache.GetRefinedTessellationCount());
    double value = 0;
    ASSERT_EQ(0, context.GetClearanceValue(value));
    EXPECT_NEAR(0.5, value, 1e-6);
  }
}

TEST(ZxBoxTreeRefinement, FailuresLeaveTheAnswerUnchanged)
{
  ExactPair pair(1.5);
  {
    // Refinement needs the cache that keeps its faces.
    CCollisionParamAndResult context = pair.Context(0.01, nullptr);
    // The trees still come from pair.cache; only the context goes without it, so the failure
    // arises in the refinement step and not in the setup.
    EXPECT_EQ(-1, pair.Collide(context));
    EXPECT_EQ(-1, context.GetCollisionType());
  }
  {
    // Only B-rep models can be re-tessellated.
    const ZxPtr<ZxPolyBrepModel> mesh =
        ZxTestMakePolyBrepItem(ZxTestBoxMesh(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 1)));
    CCollisionParamAndResult context = pair.Context(0.01, &pair.cache, mesh.Get());
    // Only the item named for side 1 is exchanged. Tessellations and trees remain those of the
    // exact cubes, so the walk reaches the same near faces as before and fails when it has to
    // refine one.
    EXPECT_EQ(-1, pair.Collide(context));
    EXPECT_EQ(-1, context.GetCollisionType());
    EXPECT_EQ(0u, pair.cache.GetRefinedTessellationCount());
  }
}

TEST(ZxBoxTreeRefinement, CurvedFaceComesCloserToItsTrueDistance)
{
  // An exact unit sphere 0.02 above a slab, turned about x so that its lowest point is no corner
  // of the coarse mesh: the coarse facets keep it farther away than 0.02, the refined ones come
  // within the refinement chord height of it.
  ZxOccItemOptions coarse;
  coarse.chordHeight = 0.2;
  const ZxPtr<ZxBrepModel> slab = OccBoxItem(ZxgVector3d(-3, -3, -1), ZxgVector3d(3, 3, 0), coarse);
  const ZxPtr<ZxBrepModel> sphere = OccSphereItem(ZxgVector3d(0, 0, 0), 1.0, coarse);
  ASSERT_FALSE(slab.IsNull());
  ASSERT_FALSE(sphere.IsNull());
  ZxMatrix placement = Translation(0.3, -0.2, 1.02);
  const double c = std::cos(0.65), s = std::sin(0.65);
  // A turn of 0.65 radians in row-vector layout, applied before the translation. The sphere is
  // centred on its own origin, so the turn moves the mesh corners but leaves the true lowest point
  // at 1.02 - 1 = 0.02.
  placement.m[5] = c;
  placement.m[6] = s;
  placement.m[9] = -s;
  placement.m[10] = c;
  const ZxPtr<ZxAnyTessDataPointer> slabPointer = ZxTestPointer(slab->GetTessellation().Get());
  const ZxPtr<ZxAnyTessDataPointer> spherePointer = ZxTestPointer(sphere->GetTessellation().Get());

  double values[2] = {0, 0};
  for (int refine = 0; refine < 2; ++refine)
  {
    // A new cache for each pass, so that the check for the sphere's refined face speaks of that
    // pass alone.
    ZxCollisionBVTree cache;
    cache.SetSize1(1, 1);
    cache.SetSize1(2, 1);
    cache.SetSize2(1, 0, 1);
    cache.SetSize2(2, 0, 1);
    ASSERT_EQ(0, cache.Init(1, 0, 0, slabPointer.Get(), 0.0f, 0.0f, nullptr));
    ASSERT_EQ(0, cache.Init(2, 0, 0, spherePointer.Get(), 0.0f, 0.0f, &placement));
    // The passes differ only in the second flag, which switches refinement on here; the cube pairs
    // above refine with the first flag set instead. The contact tolerance of 0.001 stays well
    // below 0.02, since a contact would give no clearance value to compare.
    CCollisionParamAndResult context(1.0, 0.001, 0.2, 0.2, 0.002, false, refine == 1, slab.Get(), sphere.Get(),
                                     nullptr, &placement, slabPointer.Get(), spherePointer.Get(), &cache);
    ASSERT_EQ(0, ZxCollision::IsCollisionAtDistances(slabPointer.Get(), spherePointer.Get(), nullptr, nullptr,
                                                     &cache.GetCollisionBVCAATree(1, 0, 0),
                                                     &cache.GetCollisionBVCAATree(2, 0, 0), &context));
    ASSERT_EQ(0, context.GetCollisionType()) << refine;
    ASSERT_EQ(0, context.GetClearanceValue(values[refine])) << refine;
    EXPECT_EQ(refine == 1, cache.GetAnyTessDataPointer(sphere.Get(), 0) != nullptr);
  }
  EXPECT_GT(values[0], 0.02 + 0.002) << "the coarse facets stay away";
  // Mesh corners lie on the sphere, so its facets lie inside it and can only overstate the
  // distance. The refined value therefore falls between 0.02 and 0.02 plus the chord height 0.002,
  // with 1e-6 for rounding.
  EXPECT_GE(values[1], 0.02 - 1e-6);
  EXPECT_LE(values[1], 0.02 + 0.002 + 1e-6);
}

TEST(ZxBoxTreeRefinement, WalkGoesOnAfterNestedTestsAsThePlainWalk)
{
  // Two upright cylinders side by side (0.3 apart), finely meshed so that their sides' leaves hold
  // one triangle each: the first near pair of each face couple runs a nested test on refined
  // faces from inside the walk, and the walk then goes on over further pairs of other couples.
  // The answer is the plain copying walk's, which runs the same nested tests.
  ZxOccItemOptions fine;
  fine.chordHeight = 0.01;
  ZxgAxis2Placement left, right;
  right.location = ZxgVector3d(2.3, 0.1, 0.05);
  const ZxPtr<ZxBrepModel> item1 = OccCylinderItem(left, 1.0, 2.0, fine);
  const ZxPtr<ZxBrepModel> item2 = OccCylinderItem(right, 1.0, 2.0, fine);
  ASSERT_FALSE(item1.IsNull());
  ASSERT_FALSE(item2.IsNull());
  const ZxPtr<ZxAnyTessDataPointer> pointer1 = ZxTestPointer(item1->GetTessellation().Get());
  const ZxPtr<ZxAnyTessDataPointer> pointer2 = ZxTestPointer(item2->GetTessellation().Get());
  // No placement is passed here or in the context: the right cylinder is already built at its
  // location.
  const auto prepare = [&](ZxCollisionBVTree& cache) {
    cache.SetSize1(1, 1);
    cache.SetSize1(2, 1);
    cache.SetSize2(1, 0, 1);
    cache.SetSize2(2, 0, 1);
    EXPECT_EQ(0, cache.Init(1, 0, 0, pointer1.Get(), 0.0f, 0.0f, nullptr));
    EXPECT_EQ(0, cache.Init(2, 0, 0, pointer2.Get(), 0.0f, 0.0f, nullptr));
  };
  const auto context = [&](ZxCollisionBVTree& cache) {
    return CCollisionParamAndResult(1.0, 0.001, 0.01, 0.01, 0.002, true, true, item1.Get(), item2.Get(), nullptr,
                                    nullptr, pointer1.Get(), pointer2.Get(), &cache);
  };
  // Separate caches keep the walks independent: neither can pick up faces that the other has
  // refined.
  ZxCollisionBVTree cache, referenceCache;
  prepare(cache);
  prepare(referenceCache);
  BVTree<CAABBoxTree>& tree1 = cache.GetCollisionBVCAATree(1, 0, 0);
  BVTree<CAABBoxTree>& tree2 = cache.GetCollisionBVCAATree(2, 0, 0);
  zxtest::CopyingNode reference1, reference2;
  // The reference nodes are filled from the tessellations held by the trees under test, so both
  // walks start from the same triangles.
  zxtest::FillCopyingNode(reference1, *tree1.GetTessellation());
  zxtest::FillCopyingNode(reference2, *tree2.GetTessellation());
  // The cold pass has to refine its faces; the warm one finds them in the caches, and the answers
  // must agree both times.
  for (int warm = 0; warm < 2; ++warm)
  {
    SCOPED_TRACE(warm ? "warm" : "cold");
    CCollisionParamAndResult ours = context(cache);
    ASSERT_EQ(0, ZxCollision::IsCollisionAtDistances(pointer1.Get(), pointer2.Get(), nullptr, nullptr, &tree1, &tree2,
                                                     &ours));
    CCollisionParamAndResult reference = context(referenceCache);
    // The reference walk is called directly, so the test itself sizes the face-pair matrix and
    // makes the context current. The current context is reset afterwards because reference ends
    // with this pass.
    ASSERT_EQ(0, reference.InitFaceFaceCoupleInterference(tree1.GetFaceCount(), tree2.GetFaceCount()));
    SetCurrentCollisionContext(&reference);
    ASSERT_EQ(0, zxtest::CopyingWalk(reference, reference1, true, true, reference2));
    SetCurrentCollisionContext(nullptr);
    EXPECT_GE(cache.GetRefinedTessellationCount(), 2u);
    EXPECT_EQ(ours.GetCollisionType(), reference.GetCollisionType());
    // Limits and values are compared exactly, not within a tolerance: a nested test that disturbed
    // the outer walk could show up as a slightly different distance.
    EXPECT_EQ(ours.GetLimitDist(), reference.GetLimitDist());
    double value = 0.0, referenceValue = 0.0;
    EXPECT_EQ(ours.GetClearanceValue(value), reference.GetClearanceValue(referenceValue));
    EXPECT_EQ(value, referenceValue);
    EXPECT_EQ(0, ours.GetCollisionType());
    EXPECT_NEAR(value, 0.3 + 0.1 * 0.1 / 2.3, 0.01);
  }
}
