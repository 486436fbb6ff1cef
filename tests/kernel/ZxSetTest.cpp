/*
 * Checks that a set keeps a counted reference on the items added to it, gives the new item's index
 * or -1 on refusal, and returns items by index. One test nests a group in a set and lets the
 * caller's handles go before reading back.
 */
#include <gtest/gtest.h>

#include <zx/base/ZxStrongAssertFailed.h>
#include <zx/model/ZxPoint.h>
#include <zx/model/ZxSet.h>

#include "ZxTestMemoryFixture.h"

namespace
{
class ModelSet : public ZxTestMemoryFixture
{
};
} // namespace

TEST_F(ModelSet, KeepsItsOwnReferenceOnEveryItemAndReleasesThemWithIt)
{
  ZxPtr<ZxSet> set(new ZxSet());
  ZxPtr<ZxSet> group(new ZxSet());
  ZxPtr<ZxRepresentationItem> point(ZxPoint::Create(1.0, 2.0, 3.0));
  EXPECT_EQ(set->GetNumberOfEntities(), 0);
  EXPECT_EQ(group->Add(point), 0);
  EXPECT_EQ(set->Add(ZxPtr<ZxRepresentationItem>(group)), 0);
  EXPECT_EQ(set->Add(point), 1);  // an item may be held twice
  // One reference each from the caller's handle, group and set.
  EXPECT_EQ(point->GetReferenceCount(), 3u);

  point.Release();
  group.Release();
  ASSERT_EQ(set->GetNumberOfEntities(), 2);
  const auto* held = static_cast<const ZxSet*>(set->GetEntity(0));
  ASSERT_TRUE(held->IsKindOf(ZxTypeId_Set));
  EXPECT_TRUE(held->IsKindOf(ZxTypeId_RepresentationItem));
  ASSERT_EQ(held->GetNumberOfEntities(), 1);
  const auto* p = static_cast<const ZxPoint*>(held->GetEntity(0));
  EXPECT_EQ(p, set->GetEntity(1));
  EXPECT_EQ(p->GetCoordinates()[2], 3.0);
  EXPECT_THROW(set->GetEntity(2), ZxStrongAssertFailed);
  EXPECT_THROW(set->GetEntity(-1), ZxStrongAssertFailed);
}

TEST_F(ModelSet, RefusesNullItemsAndItself)
{
  ZxPtr<ZxSet> set(new ZxSet());
  EXPECT_EQ(set->Add(nullptr), -1);
  // A set holding a reference on itself could never reach a count of zero.
  EXPECT_EQ(set->Add(ZxPtr<ZxRepresentationItem>(set)), -1);
  EXPECT_EQ(set->GetNumberOfEntities(), 0);
  EXPECT_EQ(set->GetReferenceCount(), 1u);
}
