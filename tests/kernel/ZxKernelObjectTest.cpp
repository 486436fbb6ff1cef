// Kernel objects and their holders: arrays of holders that grow, copy and shrink release every
// object exactly once, and only when its last holder goes.
#include <gtest/gtest.h>

#include <zx/base/ZxKernelObject.h>
#include <zx/containers/ZxSArray.h>

namespace
{
int g_destroyed = 0;

class CountedKernelObject : public ZxKernelObject
{
public:
  ~CountedKernelObject() override { ++g_destroyed; }
};

class KernelObjects : public ::testing::Test
{
protected:
  void SetUp() override { g_destroyed = 0; }
};
} // namespace

TEST_F(KernelObjects, GrowingArrayOfHandlesKeepsEveryObjectUntilTheArrayGoes)
{
  constexpr int kObjects = 60;  // past the steps of 5 and into the growth by a tenth
  {
    ZxSArray<ZxHandle> handles;
    for (int i = 0; i < kObjects; ++i)
      handles.Add(ZxHandle(new CountedKernelObject));
    EXPECT_EQ(g_destroyed, 0);
    EXPECT_EQ(handles.GetCount(), std::uint32_t(kObjects));
    for (int i = 0; i < kObjects; ++i)
      EXPECT_EQ(handles[i].Get()->GetReferenceCount(), 1u);

    // A copy holds its own references; releasing it destroys nothing.
    {
      ZxSArray<ZxHandle> copy(handles);
      EXPECT_EQ(handles[0].Get()->GetReferenceCount(), 2u);
      copy.Reallocate(3);
      handles.InsertAt(2, handles[kObjects - 1]);
    }
    EXPECT_EQ(g_destroyed, 0);
    EXPECT_EQ(handles[2].Get(), handles[kObjects].Get());
    EXPECT_EQ(handles[2].Get()->GetReferenceCount(), 2u);
  }
  EXPECT_EQ(g_destroyed, kObjects);
}

TEST_F(KernelObjects, ReleaseAndAssignmentCountOnce)
{
  ZxHandle a(new CountedKernelObject);
  ZxHandle b = a;
  a = a;
  EXPECT_EQ(a.Get()->GetReferenceCount(), 2u);
  b.Release();
  EXPECT_TRUE(b.IsNull());
  EXPECT_EQ(g_destroyed, 0);
  b = std::move(a);
  EXPECT_TRUE(a.IsNull());
  b = ZxHandle(new CountedKernelObject);
  EXPECT_EQ(g_destroyed, 1);
  b.Release();
  b.Release();
  EXPECT_EQ(g_destroyed, 2);
}

TEST_F(KernelObjects, HandedOutObjectIsDeletedByItsCaller)
{
  ZxKernelObject* out = ZxKernelObject::HandOut(new CountedKernelObject);
  {
    ZxHandle alsoHeld(out);
    ZxKernelObject::Delete(out);
    EXPECT_EQ(g_destroyed, 0);
  }
  EXPECT_EQ(g_destroyed, 1);
  ZxKernelObject::Delete(nullptr);
}
