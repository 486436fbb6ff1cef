/*
 * Tests the common object roots: type ids, reference counts, the live memory counters, the class
 * allocator, additional data stored by kind, and the assertion helper. The tests watch lifetimes
 * through Tracked, which bumps an int owned by the test when it is destroyed, and through
 * GetReferenceCount. Counter checks compare against a snapshot taken at the start, since other
 * live objects may already be counted.
 */
#include <gtest/gtest.h>

#include <zx/base/ZxMemoryManageableObject.h>
#include <zx/base/ZxStrongAssertFailed.h>
#include <zx/base/ZxTypeIds.h>
#include <zx/base/ZxgMemory.h>
#include <zx/containers/ZxPtr.h>

namespace
{
// Reports its destruction through a pointer into the test, so that int has to outlive every
// instance. Copies carry the same pointer and are counted too.
class Tracked : public ZxMemoryManageableObject
{
public:
  explicit Tracked(int* destroyed) : m_destroyed(destroyed) {}
  ~Tracked() override { ++*m_destroyed; }

private:
  int* m_destroyed;
};
} // namespace

TEST(ObjectRoot, MemoryManageableObjectAnswersOnlyItsOwnId)
{
  ZxMemoryManageableObject object;
  EXPECT_EQ(object.GetType(), 1000040);
  EXPECT_TRUE(object.IsKindOf(1000040));
  EXPECT_FALSE(object.IsKindOf(ZxTypeId_None));
  EXPECT_FALSE(object.IsKindOf(1000222));
  EXPECT_EQ(object.GetReferenceCount(), 0u);
}

TEST(ObjectRoot, TypedRootKnowsNoId)
{
  ZxgObjectWithAdditionalData root;
  EXPECT_EQ(root.GetType(), ZxTypeId_None);
  // GetType returns ZxTypeId_None here, yet IsKindOf denies it; merely comparing the two ids would
  // wrongly answer true.
  EXPECT_FALSE(root.IsKindOf(ZxTypeId_None));
  EXPECT_FALSE(root.IsKindOf(1000040));
}

TEST(ObjectRoot, CountIsNeverCopied)
{
  int destroyed = 0;
  ZxPtr<Tracked> held = new Tracked(&destroyed);
  ZxPtr<Tracked> second = held;
  EXPECT_EQ(held->GetReferenceCount(), 2u);
  Tracked copy(*held);
  // The two holders point to the original, not to the copy, so the copy starts at 0.
  EXPECT_EQ(copy.GetReferenceCount(), 0u);
  Tracked assigned(&destroyed);
  assigned = *held;
  EXPECT_EQ(assigned.GetReferenceCount(), 0u);
  EXPECT_EQ(held->GetReferenceCount(), 2u);
}

TEST(ObjectRoot, LiveCountersFollowObjectsAndRawBlocks)
{
  const ZxgMemoryCounters before = ZxgGetMemoryCounters();
  int destroyed = 0;
  {
    ZxPtr<Tracked> a = new Tracked(&destroyed);
    void* block = ZxgAllocate(100);
    const ZxgMemoryCounters during = ZxgGetMemoryCounters();
    EXPECT_EQ(during.objects, before.objects + 1);
    // Grows by the size of the derived class, so the allocator counts the bytes really requested.
    EXPECT_EQ(during.objectBytes, before.objectBytes + static_cast<std::int64_t>(sizeof(Tracked)));
    EXPECT_EQ(during.rawBlocks, before.rawBlocks + 1);
    EXPECT_EQ(during.rawBytes, before.rawBytes + 100);
    ZxgFree(block);
  }
  // Freeing null has to leave the counters alone, which the comparison below would reveal.
  ZxgFree(nullptr);
  const ZxgMemoryCounters after = ZxgGetMemoryCounters();
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(after.objects, before.objects);
  EXPECT_EQ(after.objectBytes, before.objectBytes);
  EXPECT_EQ(after.rawBlocks, before.rawBlocks);
  EXPECT_EQ(after.rawBytes, before.rawBytes);
}

TEST(ObjectRoot, ClassAllocatorAnswersNullInsteadOfThrowing)
{
  // A size just short of the largest std::size_t cannot be met. The class allocator answers with
  // null, whereas ZxgAllocate throws, so callers of the two need different checks.
  void* storage = ZxgMemoryObject::operator new(~std::size_t(0) - 8);
  EXPECT_EQ(storage, nullptr);
  EXPECT_THROW(ZxgAllocate(~std::size_t(0) - 8), std::bad_alloc);
}

TEST(ObjectRoot, ObjectsBuiltInCallerStorage)
{
  int destroyed = 0;
  // The storage comes from the class's own allocator because the last Release destroys the object
  // and gives the memory back; a stack buffer would not fit that.
  void* storage = ZxgMemoryObject::operator new(sizeof(Tracked));
  ASSERT_NE(storage, nullptr);
  ZxPtr<Tracked> held = new (storage) Tracked(&destroyed);
  EXPECT_EQ(held->GetReferenceCount(), 1u);
  held.Release();
  EXPECT_EQ(destroyed, 1);
}

TEST(ObjectRoot, AdditionalDataByKind)
{
  // Declared before entity, so it still exists when the entity's destructor drops its record.
  int destroyed = 0;
  ZxMemoryManageableObject entity;
  ZxPtr<ZxgCountedObject> out;
  // A kind that was never stored and a null object both answer -1.
  EXPECT_EQ(entity.GetAdditionalData(out, ZxAdditionalDataKind_Tessellation), -1);
  EXPECT_EQ(ZxgObjectWithAdditionalData::GetAdditionalData(nullptr, out, 1), -1);

  Tracked* record = new Tracked(&destroyed);
  EXPECT_EQ(entity.SetAdditionalData(ZxAdditionalDataKind_Tessellation, record), 0);
  EXPECT_EQ(entity.SetAdditionalData(7, new Tracked(&destroyed)), 0);
  EXPECT_EQ(ZxgObjectWithAdditionalData::GetAdditionalData(&entity, out, ZxAdditionalDataKind_Tessellation), 0);
  EXPECT_EQ(out.Get(), record);
  // One reference belongs to the entity, the other to out.
  EXPECT_EQ(record->GetReferenceCount(), 2u);

  {
    ZxMemoryManageableObject copy(entity);  // copies share the data
    EXPECT_EQ(record->GetReferenceCount(), 3u);
  }
  EXPECT_EQ(record->GetReferenceCount(), 2u);

  EXPECT_EQ(entity.SetAdditionalData(7, nullptr), 0);  // removes kind 7
  // Only the object of kind 7 has gone; the tessellation record is still held.
  EXPECT_EQ(destroyed, 1);
  ZxPtr<ZxgCountedObject> none;
  EXPECT_EQ(entity.GetAdditionalData(none, 7), -1);
  EXPECT_TRUE(none.IsNull());
  out.Release();
  EXPECT_EQ(record->GetReferenceCount(), 1u);
}

TEST(ObjectRoot, AssertionExceptionIsThrownByValue)
{
  EXPECT_THROW(ZxStrongAssert(false), ZxStrongAssertFailed);
  EXPECT_NO_THROW(ZxStrongAssert(true));
}
