/*
 * Checks the array templates and the counted handle ZxPtr: growth of capacity, bounds, insertion,
 * assignment, appending, slot construction and reference counts. The tests run on one fixture that
 * takes the memory counters before the body and compares them after it, when the body's local
 * arrays and handles are already gone, so a leak fails a test whose own expectations hold. Two
 * instrumented types show what the containers do out of sight: Node reports its destruction to a
 * Destroyed log, and Probe counts its live instances in a static shared by the tests.
 */
#include <cstdint>
#include <vector>
#include <type_traits>

#include <gtest/gtest.h>

#include <zx/base/ZxMemoryManageableObject.h>
#include <zx/base/ZxgMemory.h>
#include <zx/containers/ZxPtr.h>
#include <zx/containers/ZxSArray.h>
#include <zx/containers/ZxTArray.h>
#include <zx/containers/ZxTStructArray.h>

namespace
{
struct Destroyed
{
  int count = 0;
};

// A counted object for the handle tests. Since child is itself a handle, destroying a node
// releases its child, which lets a test build chains where one node alone keeps the next alive.
class Node : public ZxMemoryManageableObject
{
public:
  explicit Node(Destroyed* log, int id = 0) : id(id), m_log(log) {}
  ~Node() override { ++m_log->count; }
  int id;
  ZxPtr<Node> child;

private:
  // Not owned; the destructor writes through it.
  Destroyed* m_log;
};

// An element that counts its constructions and destructions, to see that every slot of a
// ZxSArray's storage holds a constructed element.
struct Probe
{
  // Starts at zero and has to be back at zero after a test, so a slot constructed but not
  // destroyed shows up in TearDown.
  static inline int alive = 0;
  Probe() { ++alive; }
  // Written out because an implicit copy constructor would create an instance without counting it.
  // Assignment can stay defaulted: it creates nothing.
  Probe(const Probe& other) : value(other.value) { ++alive; }
  Probe& operator=(const Probe&) = default;
  ~Probe() { --alive; }
  // A value that neither zeroed memory nor the tests' own assignments produce, so reading -7
  // proves that the constructor ran.
  int value = -7;
};

// Three doubles, 24 bytes, without constructors; the capacity cap test relies on that size.
struct Vec3
{
  double x, y, z;
};

// The aliases Arrays and Handles below name this same class, so both suites get the balance check.
class MemoryBalance : public ::testing::Test
{
protected:
  void SetUp() override { m_before = ZxgGetMemoryCounters(); }
  void TearDown() override
  {
    const ZxgMemoryCounters after = ZxgGetMemoryCounters();
    EXPECT_EQ(after.rawBlocks, m_before.rawBlocks);
    EXPECT_EQ(after.rawBytes, m_before.rawBytes);
    EXPECT_EQ(after.objects, m_before.objects);
    EXPECT_EQ(Probe::alive, 0);
  }

private:
  ZxgMemoryCounters m_before;
};

using Arrays = MemoryBalance;
using Handles = MemoryBalance;

// Entry i of the result is the capacity after i + 1 additions. The array dies on return, so only
// the numbers outlive the call.
template <class Array>
std::vector<std::uint32_t> CapacitiesAfterAdds(int adds)
{
  Array array;
  std::vector<std::uint32_t> capacities;
  for (int i = 0; i < adds; ++i)
  {
    // decltype does not evaluate array[0], so asking an empty array for its element type does not
    // trip the bounds check.
    array.Add(typename std::remove_reference_t<decltype(array[0])>());
    capacities.push_back(array.GetCapacity());
  }
  return capacities;
}
} // namespace

// The growth rule is the same for the three templates: 5 below 5, count + 5 below 50, else
// capacity + capacity / 10.
TEST_F(Arrays, GrowthRuleOfEveryTemplate)
{
  for (const auto& capacities : {CapacitiesAfterAdds<ZxTArray<int>>(120), CapacitiesAfterAdds<ZxTStructArray<Vec3>>(120),
                                 CapacitiesAfterAdds<ZxSArray<Probe>>(120),
                                 CapacitiesAfterAdds<ZxSArray<ZxPtr<Node>>>(120)})
  {
    EXPECT_EQ(capacities[0], 5u);    // first Add
    EXPECT_EQ(capacities[4], 5u);
    EXPECT_EQ(capacities[5], 10u);   // sixth Add
    // The 46th Add finds 45 elements in 45 slots, still below 50, and makes 45 + 5 = 50. The next
    // growth, at 50, is the first by a tenth: 50 + 5 = 55.
    EXPECT_EQ(capacities[49], 50u);
    EXPECT_EQ(capacities[50], 55u);  // 51st Add
    EXPECT_EQ(capacities[55], 60u);  // count 55 -> 60 (+10 %: 55 / 10 = 5)
    EXPECT_EQ(capacities[60], 66u);
  }
}

TEST_F(Arrays, GrowthFromAnExactCapacity)
{
  ZxTArray<int> array;
  array.Reallocate(100);
  for (int i = 0; i < 100; ++i)
    array.Add(i);
  // Exactly full is not yet a reason to grow; the 101st Add is, giving 100 + 100 / 10 = 110.
  EXPECT_EQ(array.GetCapacity(), 100u);
  EXPECT_EQ(array.Add(100), 100u);
  EXPECT_EQ(array.GetCapacity(), 110u);
  // Cuts the count from 101 to 3 and leaves the array full at a capacity the growth rule would not
  // reach by itself. The next Add gives 5, not 3 + 5 = 8.
  array.Reallocate(3);
  EXPECT_EQ(array.GetCount(), 3u);
  array.Add(9);
  EXPECT_EQ(array.GetCapacity(), 5u);  // full below 5: 5
}

TEST_F(Arrays, AddAnswersTheNewIndexAndKeepsOrder)
{
  ZxTArray<unsigned int> array;
  for (unsigned int i = 0; i < 77; ++i)
    EXPECT_EQ(array.Add(i * 3), i);
  for (int i = 0; i < 77; ++i)
    EXPECT_EQ(array[i], static_cast<unsigned int>(i) * 3);
}

TEST_F(Arrays, AddOfOwnElementWhileGrowing)
{
  ZxTStructArray<Vec3> points;
  for (int i = 0; i < 5; ++i)
    points.Add(Vec3{double(i), 1.0, 2.0});
  points.Add(points[3]);  // full: the element is read from the storage being replaced
  EXPECT_EQ(points[5].x, 3.0);

  ZxSArray<ZxPtr<Node>> nodes;
  Destroyed log;
  for (int i = 0; i < 5; ++i)
    nodes.Add(ZxPtr<Node>(new Node(&log, i)));
  nodes.Add(nodes[2]);
  EXPECT_EQ(nodes[5]->id, 2);
  // The two slots and nothing else: a higher count would mean that the storage replaced during
  // growth had not released its handles.
  EXPECT_EQ(nodes[2]->GetReferenceCount(), 2u);
}

TEST_F(Arrays, BoundsChecks)
{
  ZxTArray<int> empty;
  EXPECT_THROW(empty[0], ZxStrongAssertFailed);
  EXPECT_THROW(empty[-1], ZxStrongAssertFailed);

  ZxTArray<int> three;
  ZxSArray<Probe> probes;
  for (int i = 0; i < 3; ++i)
  {
    three.Add(i);
    probes.Add(Probe());
  }
  EXPECT_NO_THROW(three[0]);
  EXPECT_NO_THROW(three[2]);
  EXPECT_THROW(three[3], ZxStrongAssertFailed);
  EXPECT_THROW(three[-1], ZxStrongAssertFailed);
  EXPECT_THROW(probes[3], ZxStrongAssertFailed);
  EXPECT_THROW(probes[-5], ZxStrongAssertFailed);
  // Goes through the const access as well; the -7 also shows that the copied element arrived
  // intact.
  const ZxSArray<Probe>& constProbes = probes;
  EXPECT_EQ(constProbes[2].value, -7);
}

// The cap is 0xFFFFFFFF divided by the element size and is checked before storage is taken.
TEST_F(Arrays, CapacityCapPerElementSize)
{
  EXPECT_EQ(ZxTArray<unsigned short>::kCapacityCap, 0x7FFFFFFFu);
  EXPECT_EQ(ZxTArray<unsigned int>::kCapacityCap, 0x3FFFFFFFu);
  EXPECT_EQ(ZxTArray<double>::kCapacityCap, 0x1FFFFFFFu);
  // 0xFFFFFFFF / 24 = 178956970, which is 0x0AAAAAAA; the remainder is dropped.
  EXPECT_EQ(ZxTStructArray<Vec3>::kCapacityCap, 0x0AAAAAAAu);
  EXPECT_EQ(ZxTArray<bool>::kCapacityCap, 0xFFFFFFFFu);

  ZxTArray<double> doubles;
  doubles.Add(1.0);
  // One element above the cap. At 8 bytes each this would be 2^32 bytes, a size that wraps to 0 in
  // 32 bits.
  EXPECT_THROW(doubles.SetCapacity(0x20000000u), ZxStrongAssertFailed);
  EXPECT_THROW(doubles.Reallocate(0x20000000u), ZxStrongAssertFailed);
  EXPECT_EQ(doubles.GetCount(), 1u);  // untouched by the refused requests
  EXPECT_EQ(doubles.GetCapacity(), 5u);
  EXPECT_EQ(doubles[0], 1.0);

  ZxTStructArray<Vec3> points;
  EXPECT_THROW(points.Reallocate(0x0AAAAAABu), ZxStrongAssertFailed);
  // The index equals the cap, yet it is refused because holding that index takes a count of index
  // + 1.
  EXPECT_THROW(points.InsertAt(0x0AAAAAAAu, Vec3{}), ZxStrongAssertFailed);
}

TEST_F(Arrays, ReallocateAndSetCapacity)
{
  ZxTArray<int> array;
  for (int i = 0; i < 8; ++i)
    array.Add(i);
  // Eight additions left a capacity of 10, so a request for 4 is ignored. A larger request is met
  // exactly, without the growth rule.
  array.SetCapacity(4);  // grow-only
  EXPECT_EQ(array.GetCapacity(), 10u);
  array.SetCapacity(40);
  EXPECT_EQ(array.GetCapacity(), 40u);
  EXPECT_EQ(array.GetCount(), 8u);
  // Unlike SetCapacity this also shrinks, and the elements beyond the new capacity are lost: the
  // count falls from 8 to 6.
  array.Reallocate(6);
  EXPECT_EQ(array.GetCapacity(), 6u);
  EXPECT_EQ(array.GetCount(), 6u);
  EXPECT_EQ(array[5], 5);
  array.Reallocate(0);
  EXPECT_EQ(array.GetData(), nullptr);
  EXPECT_EQ(array.GetCount(), 0u);
  EXPECT_EQ(array.GetCapacity(), 0u);

  ZxSArray<Probe> probes;
  probes.Reallocate(7);
  EXPECT_EQ(Probe::alive, 7);  // every slot constructed
  probes.Reallocate(0);
  EXPECT_EQ(Probe::alive, 0);
  EXPECT_EQ(probes.GetData(), nullptr);
}

TEST_F(Arrays, InsertAt)
{
  ZxTArray<unsigned int> array;
  for (unsigned int i = 0; i < 3; ++i)
    array.Add(10 + i);
  // Inserting past the end makes the count index + 1: 3 elements become 8, with slots 3 to 6 as
  // the gap.
  array.InsertAt(7, 99);
  EXPECT_EQ(array.GetCount(), 8u);
  EXPECT_EQ(array[7], 99u);
  EXPECT_EQ(array[2], 12u);
  EXPECT_EQ(array[4], 0u);  // the gap holds zeros

  ZxTArray<unsigned int> shifted;
  for (unsigned int i = 0; i < 5; ++i)  // full at 5: the insertion grows the storage
    shifted.Add(i);
  shifted.InsertAt(0, 42);
  ASSERT_EQ(shifted.GetCount(), 6u);
  EXPECT_EQ(shifted[0], 42u);
  for (int i = 1; i < 6; ++i)
    EXPECT_EQ(shifted[i], static_cast<unsigned int>(i - 1));
  // The array is 42 0 1 2 3 4 and the argument refers to slot 5, holding 4. Shifting the tail puts
  // 3 into that slot, so the value must be taken before the shift; otherwise slot 3 would receive
  // 3.
  shifted.InsertAt(3, shifted[5]);  // in place, from its own tail
  EXPECT_EQ(shifted[3], 4u);
  EXPECT_EQ(shifted[4], 2u);
  EXPECT_EQ(shifted[6], 4u);

  // An index of 0xFFFFFFFF cannot grow a 32-bit count: refused before any write.
  ZxTArray<bool> flags;
  // For bool the cap is 0xFFFFFFFF itself, and index + 1 wraps to 0, so comparing the wrapped
  // count with the cap would let the request through.
  EXPECT_THROW(flags.InsertAt(0xFFFFFFFFu, true), ZxStrongAssertFailed);
  EXPECT_THROW(shifted.InsertAt(0xFFFFFFFFu, 1u), ZxStrongAssertFailed);
  EXPECT_EQ(shifted.GetCount(), 7u);
}

TEST_F(Handles, InsertAtShiftsHandlesWithCounting)
{
  Destroyed log;
  ZxSArray<ZxPtr<Node>> nodes;
  for (int i = 0; i < 3; ++i)
    nodes.Add(ZxPtr<Node>(new Node(&log, i)));
  ZxPtr<Node> extra = new Node(&log, 9);
  nodes.InsertAt(1, extra);
  ASSERT_EQ(nodes.GetCount(), 4u);
  EXPECT_EQ(nodes[1]->id, 9);
  EXPECT_EQ(nodes[3]->id, 2);
  EXPECT_EQ(extra->GetReferenceCount(), 2u);
  // Shifting has to leave one reference per moved node, with no stale handle left behind.
  EXPECT_EQ(nodes[3]->GetReferenceCount(), 1u);
  nodes.RemoveAll();
  // Nodes 0, 1 and 2 lived only in the array; node 9 survives through extra.
  EXPECT_EQ(log.count, 3);
  EXPECT_EQ(extra->GetReferenceCount(), 1u);
}

TEST_F(Arrays, AssignmentRules)
{
  ZxTArray<int> small;
  for (int i = 0; i < 3; ++i)
    small.Add(i);
  ZxTArray<int> large;
  for (int i = 0; i < 12; ++i)
    large.Add(100 + i);

  ZxTArray<int> target = small;  // copy keeps count and capacity
  EXPECT_EQ(target.GetCount(), 3u);
  EXPECT_EQ(target.GetCapacity(), 5u);
  // The source has capacity 15 after 12 additions, so 12 shows that assignment, unlike copy
  // construction, does not take over the source's capacity.
  target = large;  // too small: exactly the source's count
  EXPECT_EQ(target.GetCapacity(), 12u);
  EXPECT_EQ(target[11], 111);
  target = small;  // large enough: the capacity is kept
  EXPECT_EQ(target.GetCapacity(), 12u);
  EXPECT_EQ(target.GetCount(), 3u);
  target = target;
  EXPECT_EQ(target.GetCount(), 3u);

  ZxTArray<int> none;
  target = none;  // a source without storage frees the target's
  EXPECT_EQ(target.GetData(), nullptr);
  EXPECT_EQ(target.GetCapacity(), 0u);

  ZxTArray<int> emptyWithStorage;
  emptyWithStorage.SetCapacity(8);
  ZxTArray<int> kept = large;
  kept = emptyWithStorage;  // a source with storage but no element keeps the target's storage
  EXPECT_EQ(kept.GetCount(), 0u);
  EXPECT_EQ(kept.GetCapacity(), large.GetCapacity());

  ZxTArray<int> fromEmpty = emptyWithStorage;  // copy: the source's capacity
  EXPECT_EQ(fromEmpty.GetCapacity(), 8u);
}

TEST_F(Handles, AssignmentOfHandleArraysCountsEveryHandle)
{
  Destroyed log;
  ZxPtr<Node> node = new Node(&log);
  ZxSArray<ZxPtr<Node>> source;
  for (int i = 0; i < 4; ++i)
    source.Add(node);
  EXPECT_EQ(node->GetReferenceCount(), 5u);
  {
    ZxSArray<ZxPtr<Node>> copy(source);
    EXPECT_EQ(node->GetReferenceCount(), 9u);
    ZxSArray<ZxPtr<Node>> assigned;
    assigned = source;
    // One handle outside plus three arrays of four: 1 + 12 = 13. Appending four more gives 17, and
    // leaving the scope drops the 12 held by the two inner arrays.
    EXPECT_EQ(node->GetReferenceCount(), 13u);
    assigned.Append(source);
    EXPECT_EQ(node->GetReferenceCount(), 17u);
  }
  EXPECT_EQ(node->GetReferenceCount(), 5u);
  source.RemoveAll();
  EXPECT_EQ(node->GetReferenceCount(), 1u);
  EXPECT_EQ(log.count, 0);
}

TEST_F(Arrays, AppendKeepsOrderAndMayAppendItself)
{
  ZxTArray<int> a;
  ZxTArray<int> b;
  for (int i = 0; i < 4; ++i)
  {
    a.Add(i);
    b.Add(10 + i);
  }
  a.Append(b);
  ASSERT_EQ(a.GetCount(), 8u);
  EXPECT_EQ(a[4], 10);
  EXPECT_EQ(a[7], 13);
  // The source's count grows with the target here, so the number to append has to be fixed at 8
  // before the first element is added.
  a.Append(a);
  ASSERT_EQ(a.GetCount(), 16u);
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(a[8 + i], a[i]);

  ZxSArray<Probe> probes;
  for (int i = 0; i < 5; ++i)
  {
    Probe p;
    p.value = i;
    probes.Add(p);
  }
  // Full at 5, so the elements being appended sit in the storage that growth replaces.
  probes.Append(probes);
  ASSERT_EQ(probes.GetCount(), 10u);
  EXPECT_EQ(probes[9].value, 4);
}

TEST_F(Arrays, EverySlotOfClassStorageIsConstructed)
{
  {
    ZxSArray<Probe> probes;
    probes.Add(Probe());
    // The temporary is already gone at this point, so the five are the slots alone, four of them
    // beyond the count.
    EXPECT_EQ(Probe::alive, 5);  // capacity 5, all constructed
    for (int i = 0; i < 5; ++i)
      probes.Add(Probe());
    EXPECT_EQ(Probe::alive, 10);
    ZxSArray<Probe> copy(probes);
    // The copy takes the capacity too: 10 slots constructed for 6 elements.
    EXPECT_EQ(Probe::alive, 20);
  }
  EXPECT_EQ(Probe::alive, 0);

  ZxSArray<double> plain;
  plain.SetCapacity(4);
  plain.SetSize(4);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(plain[i], 0.0);  // plain slots start at zero
}

TEST_F(Handles, SetSizeReleasesExposedSlotsOnly)
{
  Destroyed log;
  ZxSArray<ZxPtr<Node>> nodes;
  for (int i = 0; i < 4; ++i)
    nodes.Add(ZxPtr<Node>(new Node(&log, i)));
  nodes.SetSize(1);  // lowering releases nothing
  EXPECT_EQ(log.count, 0);
  EXPECT_EQ(nodes.GetCount(), 1u);
  nodes.SetSize(3);  // slots 1 and 2 come back reset: their handles are released
  EXPECT_EQ(log.count, 2);
  EXPECT_TRUE(nodes[1].IsNull());
  EXPECT_TRUE(nodes[2].IsNull());
  // Node 3 was still held by slot 3, hidden since the count was lowered to 1; exposing the slot
  // releases it.
  nodes.SetSize(20);  // past the capacity: slot 3 reset, new slots null
  EXPECT_EQ(log.count, 3);
  EXPECT_TRUE(nodes[19].IsNull());
  EXPECT_EQ(nodes[0]->id, 0);

  ZxSArray<bool> flags;
  flags.SetSize(3);
  flags[2] = true;
  flags.SetSize(1);
  flags.SetSize(3);  // bool arrays keep what the slots held
  EXPECT_TRUE(flags[2]);

  // Same element size as bool but the opposite result: the exposed slot is cleared, so the
  // exception depends on the type, not on the size.
  ZxSArray<unsigned char> bytes;
  bytes.SetSize(3);
  bytes[2] = 9;
  bytes.SetSize(1);
  bytes.SetSize(3);
  EXPECT_EQ(bytes[2], 0);
}

TEST_F(Arrays, NestedFlagArraysAreDuplicatedAndFreed)
{
  ZxTArray<ZxTArray<bool>> levels;
  for (int level = 0; level < 7; ++level)
  {
    ZxTArray<bool> flags;
    for (int i = 0; i <= level; ++i)
      flags.Add(i % 2 == 0);
    levels.Add(flags);
  }
  ZxTArray<ZxTArray<bool>> copy(levels);
  ZxTArray<ZxTArray<bool>> assigned;
  assigned = levels;
  ASSERT_EQ(copy.GetCount(), 7u);
  EXPECT_NE(copy[6].GetData(), levels[6].GetData());
  EXPECT_NE(assigned[6].GetData(), levels[6].GetData());
  levels[6][0] = false;
  // Takes the inner array from 7 to 37 elements, past its storage. A copy that shared the storage
  // would be left with a dangling pointer.
  for (int i = 0; i < 30; ++i)
    levels[6].Add(true);
  EXPECT_TRUE(copy[6][0]);
  EXPECT_TRUE(assigned[6][0]);
  EXPECT_EQ(copy[6].GetCount(), 7u);
  levels.RemoveAll();
  EXPECT_EQ(copy[3].GetCount(), 4u);
  copy.SetSize(2);
  copy.SetSize(4);
  EXPECT_EQ(copy[3].GetCount(), 0u);  // re-exposed slots are empty arrays
}

TEST_F(Arrays, SetSizeOfPlainFlags)
{
  ZxTArray<bool> flags;
  flags.SetSize(12);
  EXPECT_EQ(flags.GetCount(), 12u);
  EXPECT_GE(flags.GetCapacity(), 12u);
  for (int i = 0; i < 12; ++i)
    EXPECT_FALSE(flags[i]);
}

TEST_F(Arrays, DestructionZeroesTheHeader)
{
  ZxTArray<int> array;
  array.Add(1);
  // With the header back at zero, the next Add counts as a first one and takes 5 slots again.
  array.RemoveAll();
  EXPECT_EQ(array.GetData(), nullptr);
  EXPECT_EQ(array.GetCount(), 0u);
  EXPECT_EQ(array.GetCapacity(), 0u);
  array.Add(2);
  EXPECT_EQ(array.GetCapacity(), 5u);
}

TEST_F(Handles, CountingThroughCopiesMovesAndSelfAssignment)
{
  Destroyed log;
  ZxPtr<Node> a = new Node(&log);
  EXPECT_EQ(a->GetReferenceCount(), 1u);
  {
    ZxPtr<Node> b = a;
    EXPECT_EQ(a->GetReferenceCount(), 2u);
    // Moving hands over the reference instead of adding one: the count stays 2 and the source
    // becomes null.
    ZxPtr<Node> c(std::move(b));
    EXPECT_TRUE(b.IsNull());
    EXPECT_EQ(a->GetReferenceCount(), 2u);
    c = c;
    EXPECT_EQ(a->GetReferenceCount(), 2u);
    c = a.Get();  // the pointer already held: nothing changes
    EXPECT_EQ(a->GetReferenceCount(), 2u);
    // Converting to a handle of the base class shares the same count, so this is a third
    // reference.
    ZxPtr<ZxMemoryManageableObject> base = c;
    EXPECT_EQ(a->GetReferenceCount(), 3u);
  }
  EXPECT_EQ(a->GetReferenceCount(), 1u);
  EXPECT_EQ(log.count, 0);
  a = nullptr;
  EXPECT_EQ(log.count, 1);  // destroyed exactly once
  EXPECT_TRUE(a.IsNull());
}

TEST_F(Handles, NullHandleThrowsOnDereference)
{
  ZxPtr<Node> null;
  EXPECT_THROW(null->id, ZxStrongAssertFailed);
  EXPECT_THROW(*null, ZxStrongAssertFailed);
  EXPECT_EQ(null.Get(), nullptr);
  EXPECT_FALSE(null);
}

// The new object is taken before the old one is released: a handle can move to an object that
// only the old one kept alive.
TEST_F(Handles, AssignmentToAChildOfTheHeldObject)
{
  Destroyed log;
  ZxPtr<Node> p = new Node(&log, 1);
  p->child = new Node(&log, 2);
  p->child->child = new Node(&log, 3);
  // The handle assigned from lives inside node 1, which this assignment destroys. Node 2 briefly
  // has two references, then loses the one from node 1's child, hence the count of 1 below.
  p = p->child;  // from a handle
  EXPECT_EQ(log.count, 1);
  ASSERT_FALSE(p.IsNull());
  EXPECT_EQ(p->id, 2);
  EXPECT_EQ(p->GetReferenceCount(), 1u);
  // Here no source handle is passed, only an address that node 2's child keeps valid; releasing
  // node 2 first would destroy node 3 before it could be taken.
  p = p->child.Get();  // from a raw pointer
  EXPECT_EQ(log.count, 2);
  EXPECT_EQ(p->id, 3);
  p.Release();
  EXPECT_EQ(log.count, 3);
}
