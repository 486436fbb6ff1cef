/*
 * Exercises the result record: its initial state, face couples, copying, resetting for reuse,
 * replacing the volume and scaling the items it holds. Ownership is observed through reference
 * counts: a test keeps one handle to an item, so anything above 1 comes from the records that hold
 * it too. Scaling is checked by sending a point through an item's placement and comparing where it
 * lands, which leaves the form of the placement open.
 */
#include <gtest/gtest.h>

#include <vector>

#include <zx/base/ZxgMemory.h>
#include <zx/model/ZxPoint.h>
#include <zx/model/ZxPolyBrepModel.h>

#include "collision/ZxCollisionResult.h"

namespace
{
// The couples are stored flat, two consecutive entries each, so two couples give four ints.
// Copying them to a std::vector allows one comparison of content and order.
std::vector<int> Couples(const ZxCollisionResult& result)
{
  return std::vector<int>(result.GetFaceIntersect().begin(), result.GetFaceIntersect().end());
}

ZxPtr<ZxRepresentationItem> NewPoint(double x)
{
  // Points also stand in for curves in these tests, since only an item's identity, reference count
  // and placement are looked at. The returned handle accounts for one reference.
  return ZxPtr<ZxRepresentationItem>(ZxPoint::Create(x, 0, 0));
}

// Capacity is left out on purpose: a record reset by Init must pass this check too, although it
// keeps its storage.
void ExpectEmpty(const ZxCollisionResult& result)
{
  EXPECT_EQ(result.SolutionType(), 0);
  EXPECT_FALSE(result.IntersectExist());
  EXPECT_EQ(result.GetFaceIntersect().GetCount(), 0u);
  EXPECT_EQ(result.GetPointResults().GetCount(), 0u);
  EXPECT_EQ(result.GetCurveResults().GetCount(), 0u);
  EXPECT_TRUE(result.GetPolyBrep().IsNull());
  EXPECT_EQ(result.GetClashValue(), 0.0);
}
} // namespace

TEST(ZxCollisionResult, NewRecords)
{
  const ZxCollisionResult plain;
  ExpectEmpty(plain);
  // A new record has reserved no array storage yet.
  EXPECT_EQ(plain.GetFaceIntersect().GetCapacity(), 0u);
  EXPECT_EQ(plain.GetCurveResults().GetCapacity(), 0u);

  const ZxCollisionResult given(5, true);
  EXPECT_EQ(given.SolutionType(), 5);
  EXPECT_TRUE(given.IntersectExist());
  EXPECT_EQ(given.GetFaceIntersect().GetCount(), 0u);
  EXPECT_TRUE(given.GetPolyBrep().IsNull());
  EXPECT_EQ(given.GetClashValue(), 0.0);

  // Arrays of results are made from the default constructor.
  ZxSArray<ZxCollisionResult> many;
  many.SetSize(3);
  ExpectEmpty(many[2]);
}

TEST(ZxCollisionResult, SettersAndFaceCouples)
{
  ZxCollisionResult result;
  result.SetSolutionType(4);
  result.SetIntersectExist(true);
  result.SetClashValue(0.125);
  EXPECT_EQ(result.SolutionType(), 4);
  EXPECT_TRUE(result.IntersectExist());
  EXPECT_EQ(result.GetClashValue(), 0.125);

  result.AddFaceIntersect(3, 7);
  result.AddFaceIntersect(3, 7);  // a couple already present is appended again
  result.AddFaceIntersect(0, 12);
  // Couples stay in call order, neither sorted nor merged: (0, 12) is last although its first face
  // is the smallest.
  EXPECT_EQ(Couples(result), (std::vector<int>{3, 7, 3, 7, 0, 12}));
}

TEST(ZxCollisionResult, CopiesShareTheItemsAndReleaseThemOnce)
{
  // The count of live objects is taken before the inner block and compared after it, when the
  // handles and records made inside are gone. An item that was never released would leave the
  // count higher.
  const ZxgMemoryCounters before = ZxgGetMemoryCounters();
  {
    const ZxPtr<ZxRepresentationItem> curve = NewPoint(1);
    const ZxPtr<ZxRepresentationItem> point = NewPoint(2);
    const ZxPtr<ZxPolyBrepModel> volume(new ZxPolyBrepModel());

    ZxCollisionResult source(1, true);
    source.AddFaceIntersect(0, 1);
    source.AddFaceIntersect(2, 3);
    source.AddCurveResult(curve);
    source.AddPointResult(point);
    source.SetPolyBrep(volume);
    source.SetClashValue(0.25);
    // One reference is the local handle, the other is the record's.
    EXPECT_EQ(curve->GetReferenceCount(), 2u);
    EXPECT_EQ(volume->GetReferenceCount(), 2u);

    auto expectSameContent = [&](const ZxCollisionResult& r) {
      EXPECT_EQ(r.SolutionType(), 1);
      EXPECT_TRUE(r.IntersectExist());
      EXPECT_EQ(Couples(r), (std::vector<int>{0, 1, 2, 3}));
      // ASSERT guards the [0] access below. On failure it leaves only this lambda, and the test
      // goes on.
      ASSERT_EQ(r.GetCurveResults().GetCount(), 1u);
      // Equal addresses show that the item is shared, not cloned.
      EXPECT_EQ(r.GetCurveResults()[0].Get(), curve.Get());
      ASSERT_EQ(r.GetPointResults().GetCount(), 1u);
      EXPECT_EQ(r.GetPointResults()[0].Get(), point.Get());
      EXPECT_EQ(r.GetPolyBrep().Get(), volume.Get());
      EXPECT_EQ(r.GetClashValue(), 0.25);
    };
    {
      const ZxCollisionResult copy(source);
      expectSameContent(copy);
      EXPECT_EQ(curve->GetReferenceCount(), 3u);
      EXPECT_EQ(point->GetReferenceCount(), 3u);
      EXPECT_EQ(volume->GetReferenceCount(), 3u);

      // The target starts with another type, flag and curve, so assignment has to replace its
      // content. Appending would leave two curves where one is expected.
      ZxCollisionResult assigned(6, false);
      assigned.AddCurveResult(NewPoint(9));
      assigned = source;
      expectSameContent(assigned);
      // Four holders: the local handle, source, copy and assigned.
      EXPECT_EQ(curve->GetReferenceCount(), 4u);
      EXPECT_EQ(volume->GetReferenceCount(), 4u);
      // Self-assignment must not release the items before taking them again; content and counts
      // stay as they were.
      assigned = assigned;
      expectSameContent(assigned);
      EXPECT_EQ(volume->GetReferenceCount(), 4u);
    }
    // copy and assigned have ended, which leaves the local handle and source.
    EXPECT_EQ(curve->GetReferenceCount(), 2u);
    EXPECT_EQ(point->GetReferenceCount(), 2u);
    EXPECT_EQ(volume->GetReferenceCount(), 2u);
    // The copies' own items (the point 9) went with them.
  }
  EXPECT_EQ(ZxgGetMemoryCounters().objects, before.objects);
}

TEST(ZxCollisionResult, InitResetsEverythingAndKeepsTheStorage)
{
  const ZxPtr<ZxRepresentationItem> curve = NewPoint(1);
  const ZxPtr<ZxRepresentationItem> point = NewPoint(2);
  const ZxPtr<ZxPolyBrepModel> volume(new ZxPolyBrepModel());
  ZxCollisionResult result(5, true);
  result.AddFaceIntersect(1, 2);
  result.AddCurveResult(curve);
  result.AddPointResult(point);
  result.SetPolyBrep(volume);
  result.SetClashValue(0.75);
  // Read before Init, so that the capacities can be compared after it.
  const std::uint32_t coupleCapacity = result.GetFaceIntersect().GetCapacity();
  const std::uint32_t curveCapacity = result.GetCurveResults().GetCapacity();

  result.Init();
  // A reused record reports nothing of the earlier request: not its common volume, not its
  // depth, and it holds none of its items.
  ExpectEmpty(result);
  // Only the local handles are left: Init drops the record's references even though it keeps the
  // array storage.
  EXPECT_EQ(curve->GetReferenceCount(), 1u);
  EXPECT_EQ(point->GetReferenceCount(), 1u);
  EXPECT_EQ(volume->GetReferenceCount(), 1u);
  EXPECT_EQ(result.GetFaceIntersect().GetCapacity(), coupleCapacity);
  EXPECT_EQ(result.GetCurveResults().GetCapacity(), curveCapacity);

  // After a reset, adding starts again at index 0 in the kept storage.
  result.AddCurveResult(point);
  ASSERT_EQ(result.GetCurveResults().GetCount(), 1u);
  EXPECT_EQ(result.GetCurveResults()[0].Get(), point.Get());
}

TEST(ZxCollisionResult, SetPolyBrep)
{
  const ZxPtr<ZxPolyBrepModel> first(new ZxPolyBrepModel());
  const ZxPtr<ZxPolyBrepModel> second(new ZxPolyBrepModel());
  ZxCollisionResult result;
  result.SetPolyBrep(first);
  result.SetPolyBrep(result.GetPolyBrep());  // its own handle: nothing happens
  EXPECT_EQ(result.GetPolyBrep().Get(), first.Get());
  // Still the local handle and the record: setting the item already held neither adds nor drops a
  // reference.
  EXPECT_EQ(first->GetReferenceCount(), 2u);
  result.SetPolyBrep(second);
  EXPECT_EQ(first->GetReferenceCount(), 1u);
  EXPECT_EQ(second->GetReferenceCount(), 2u);
  result.SetPolyBrep(nullptr);
  EXPECT_TRUE(result.GetPolyBrep().IsNull());
  EXPECT_EQ(second->GetReferenceCount(), 1u);
}

TEST(ZxCollisionResult, SetVolumeResultFromTessWithoutTessellationChangesNothing)
{
  const ZxPtr<ZxPolyBrepModel> volume(new ZxPolyBrepModel());
  ZxCollisionResult result(1, true);
  result.SetPolyBrep(volume);
  // With no tessellation the call returns -1 and leaves the earlier volume and solution type in
  // place.
  EXPECT_EQ(SetVolumeResultFromTess(nullptr, nullptr, result), -1);
  EXPECT_EQ(result.GetPolyBrep().Get(), volume.Get());
  EXPECT_EQ(result.SolutionType(), 1);
}

namespace
{
// Where the item's placement takes the point p (no placement: p itself).
ZxgVector3d Placed(const ZxRepresentationItem& item, const ZxgVector3d& p)
{
  // TransformPoint rewrites the array in place, so the point is copied into a local one first.
  double q[3] = {p.x, p.y, p.z};
  const ZxPtr<ZxTransformation3d> t = item.GetMatrix();
  if (!t.IsNull())
    t->TransformPoint(q, 1);
  return ZxgVector3d(q[0], q[1], q[2]);
}

void ExpectNear(const ZxgVector3d& a, const ZxgVector3d& b)
{
  // A tolerance is needed because an inverse factor such as 1/1000 has no exact binary form.
  EXPECT_NEAR(a.x, b.x, 1e-12);
  EXPECT_NEAR(a.y, b.y, 1e-12);
  EXPECT_NEAR(a.z, b.z, 1e-12);
}
} // namespace

TEST(ZxCollisionResult, ScaleCurveScalesEveryCurveByTheInverseFactor)
{
  // Curves in millimetres, reported in metres.
  const ZxPtr<ZxRepresentationItem> unplaced = NewPoint(0);
  const ZxPtr<ZxRepresentationItem> placed = NewPoint(0);
  const ZxPtr<ZxRepresentationItem> sharer = NewPoint(0);
  ZxPtr<ZxCartesianTransformation3d> move(new ZxCartesianTransformation3d());
  move->SetTranslation(ZxgVector3d(500, 0, 0));
  move->SetScale(2.0);
  placed->SetPlacement(move.Get());
  // Both items now refer to one placement, so scaling placed must not alter that shared object;
  // sharer would move with it.
  sharer->SetPlacementReference(placed->GetPlacement());

  ZxCollisionResult result;
  result.AddCurveResult(unplaced);
  result.AddCurveResult(nullptr);  // skipped
  result.AddCurveResult(placed);
  // The inverse factor applies after the existing placement, translation included: x = 1000 goes
  // to 500 + 2 * 1000 = 2500, then to 2.5. Scaling before the placement would give 500 + 2 * 1 =
  // 502.
  result.ScaleCurve(1000.0);
  ExpectNear(Placed(*unplaced, ZxgVector3d(1000, 2000, 3000)), ZxgVector3d(1, 2, 3));
  // (500, 0, 0) + 2 * (1000, 2000, 3000), then divided by 1000.
  ExpectNear(Placed(*placed, ZxgVector3d(1000, 2000, 3000)), ZxgVector3d(2.5, 4, 6));
  // An item that shared the placement is not moved with it.
  ExpectNear(Placed(*sharer, ZxgVector3d(1000, 2000, 3000)), ZxgVector3d(2500, 4000, 6000));

  // Zero has no inverse, so the call changes nothing and the point still lands where the first
  // scaling put it.
  result.ScaleCurve(0.0);
  ExpectNear(Placed(*unplaced, ZxgVector3d(1000, 2000, 3000)), ZxgVector3d(1, 2, 3));
}

TEST(ZxCollisionResult, ScalePolyBrep)
{
  ZxCollisionResult result;
  result.ScalePolyBrep(10.0);  // no polybrep: nothing happens
  const ZxPtr<ZxPolyBrepModel> volume(new ZxPolyBrepModel());
  result.SetPolyBrep(volume);
  // A zero factor must not even create a placement, which the next check confirms.
  result.ScalePolyBrep(0.0);
  EXPECT_FALSE(volume->HasPlacement());
  // The record shares the item with volume, so the new placement is visible through the local
  // handle: (10, 20, 30) / 10 = (1, 2, 3).
  result.ScalePolyBrep(10.0);
  ExpectNear(Placed(*volume, ZxgVector3d(10, 20, 30)), ZxgVector3d(1, 2, 3));
}
