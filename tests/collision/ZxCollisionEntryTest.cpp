// The computation objects of the interference entry points: the swap rule, the swap-aware
// getters, the face orientation and tolerances, and the entry points' own paths.
#include <gtest/gtest.h>

#include <cstdint>

#include <zx/base/ZxgMemory.h>
#include <zx/model/ZxPoint.h>
#include <zx/model/ZxPolyBrepModel.h>
#include <zx/tess/ZxAnyTessData.h>

#include "collision/ZxCollision.h"
#include "collision/ZxCollisionBrepBoxes.h"

namespace
{
// Opens the protected members of the object the entry points build.
class Probe : public ZxCollisionBrepBrep
{
public:
  // The arguments go to the base constructor unchanged, so a probe applies the same swap rule as
  // the object under test.
  Probe(const ZxRepresentationItem& item1, const ZxRepresentationItem& item2, const ZxCollisionParameters& parameters)
    : ZxCollisionBrepBrep(item1, item2, parameters)
  {
  }
  Probe(const Probe& source) = default;
  Probe& operator=(const Probe& source) = default;

  using ZxCollision::AngdegTolerance;
  using ZxCollision::GetAnyTessDataArg1;
  using ZxCollision::GetAnyTessDataArg2;
  using ZxCollision::GetFaceMode;
  using ZxCollision::GetFaceOrientation;
  using ZxCollision::GetMatrixArg1;
  using ZxCollision::GetMatrixArg2;
  using ZxCollision::GetOptBrepBox1;
  using ZxCollision::GetOptBrepBox2;
  using ZxCollision::GetPolyBrepMode;
  using ZxCollision::GetTessDataArg1;
  using ZxCollision::GetTessDataArg2;
  using ZxCollision::KeepTessellationFindings;
  using ZxCollision::LinearTolerance;
  using ZxCollision::Parameters;
  using ZxCollision::ScaleTolerance;
  using ZxCollision::SetFaceMode;
  using ZxCollision::SetFaceOrientation;
  using ZxCollision::SetPolyBrepMode;
  using ZxCollisionBrepBrep::CheckOptBrepBoxes;
  using ZxCollisionBrepBrep::ItemsSwapped;
};

// Makes a pointer that the tests hand over and compare but never read through, so no object has to
// exist at the address.
template <class T>
const T* FakeAddress(std::uintptr_t value)
{
  return reinterpret_cast<const T*>(value);
}

// Each address is different, so a getter that answers the wrong side or the wrong kind of data
// cannot pass by chance.
const auto* kTess1 = FakeAddress<ZxArrayOfTessData>(0x1100);
const auto* kTess2 = FakeAddress<ZxArrayOfTessData>(0x2200);
const auto* kPointer1 = FakeAddress<ZxAnyTessDataPointer>(0x3300);
const auto* kPointer2 = FakeAddress<ZxAnyTessDataPointer>(0x4400);
const auto* kBoxes1 = FakeAddress<ZxCollisionBrepBoxes>(0x5500);
const auto* kBoxes2 = FakeAddress<ZxCollisionBrepBoxes>(0x6600);

ZxCollisionParameters ParametersWithFakes(bool swap12)
{
  // The check type 2 and the tolerance 0.002 are read back by the swap test to show that the
  // object's copy of the record carries them over.
  return ZxCollisionParameters(1, 1, 2, 0.002, kTess1, kTess2, kPointer1, kPointer2, swap12, nullptr, kBoxes1, kBoxes2,
                               false, false);
}

// A result that no pass would write, to tell an untouched result from a reset one.
void FillResult(ZxCollisionResult& result)
{
  result.SetSolutionType(7);
  result.SetIntersectExist(true);
  result.AddFaceIntersect(3, 4);
  result.SetClashValue(0.5);
}

void ExpectFilled(const ZxCollisionResult& result)
{
  EXPECT_EQ(result.SolutionType(), 7);
  EXPECT_TRUE(result.IntersectExist());
  // One call of AddFaceIntersect stores a pair as two entries, so the single pair (3, 4) counts as
  // 2.
  EXPECT_EQ(result.GetFaceIntersect().GetCount(), 2u);
  EXPECT_EQ(result.GetClashValue(), 0.5);
}

void ExpectReset(const ZxCollisionResult& result)
{
  EXPECT_EQ(result.SolutionType(), 0);
  EXPECT_FALSE(result.IntersectExist());
  EXPECT_EQ(result.GetFaceIntersect().GetCount(), 0u);
}

// The items are created anew for each test, so a placement set on one of them does not reach the
// next test. Both polybrep models are left empty.
class ZxCollisionEntry : public ::testing::Test
{
protected:
  // A point item stands for any item that is not a polybrep model.
  ZxPtr<ZxPoint> m_point1{ZxPoint::Create(1, 0, 0)};
  ZxPtr<ZxPoint> m_point2{ZxPoint::Create(2, 0, 0)};
  ZxPtr<ZxPolyBrepModel> m_poly1{new ZxPolyBrepModel()};
  ZxPtr<ZxPolyBrepModel> m_poly2{new ZxPolyBrepModel()};
};
} // namespace

TEST_F(ZxCollisionEntry, SwapRuleAndSwapAwareGetters)
{
  struct Case
  {
    const char* name;
    const ZxRepresentationItem* item1;
    const ZxRepresentationItem* item2;
    bool hostSwap;
    bool swapped;      // the object holds (item2, item1)
    bool objectSwap;   // the swap flag of the object's parameters
  };
  // The items trade places just when the second is a polybrep model and the first is not. The
  // object's flag is the host's flag, inverted if they did: false becomes true in the first row,
  // true becomes false in the second, and the other rows keep it.
  const Case cases[] = {
      {"other kind, then polybrep: swapped", m_point1.Get(), m_poly2.Get(), false, true, true},
      {"swapped with the host's flag set: flag toggled", m_point1.Get(), m_poly2.Get(), true, true, false},
      {"polybrep first: kept", m_poly1.Get(), m_point2.Get(), false, false, false},
      {"polybrep first, host flag kept", m_poly1.Get(), m_point2.Get(), true, false, true},
      {"two polybreps: kept", m_poly1.Get(), m_poly2.Get(), false, false, false},
      {"no polybrep: kept", m_point1.Get(), m_point2.Get(), false, false, false},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    const ZxCollisionParameters host = ParametersWithFakes(c.hostSwap);
    const Probe probe(*c.item1, *c.item2, host);
    EXPECT_EQ(probe.ItemsSwapped(), c.swapped);
    EXPECT_EQ(probe.Arg1(), c.swapped ? c.item2 : c.item1);
    EXPECT_EQ(probe.Arg2(), c.swapped ? c.item1 : c.item2);
    EXPECT_EQ(probe.Parameters().Swap12(), c.objectSwap);
    EXPECT_EQ(host.Swap12(), c.hostSwap);  // the host's record is not written
    // The getters follow the flag of the object's parameters, not ItemsSwapped. In the second row
    // the items are swapped but the flag ends up false, so the first getter answers kTess1.
    EXPECT_EQ(probe.GetTessDataArg1(), c.objectSwap ? kTess2 : kTess1);
    EXPECT_EQ(probe.GetTessDataArg2(), c.objectSwap ? kTess1 : kTess2);
    EXPECT_EQ(probe.GetAnyTessDataArg1(), c.objectSwap ? kPointer2 : kPointer1);
    EXPECT_EQ(probe.GetAnyTessDataArg2(), c.objectSwap ? kPointer1 : kPointer2);
    EXPECT_EQ(probe.GetOptBrepBox1(), c.objectSwap ? kBoxes2 : kBoxes1);
    EXPECT_EQ(probe.GetOptBrepBox2(), c.objectSwap ? kBoxes1 : kBoxes2);
    // Every other field of the host's record is copied.
    EXPECT_EQ(probe.Parameters().ToleranceForCalculation(), 0.002);
    EXPECT_EQ(probe.Parameters().GetCheckType(), 2);
  }
}

TEST_F(ZxCollisionEntry, EachItemKeepsItsOwnTessellationThroughASwap)
{
  // The host passes item1 (a point) with tessellation 1 and item2 (a polybrep) with tessellation
  // 2; the object holds the polybrep first and must answer tessellation 2 as its first. A host
  // that already passed the tessellations in reverse order (flag set) gets them straight again.
  for (bool hostSwap : {false, true})
  {
    // With hostSwap false the exchange sets the flag, and the first getter answers kPointer2,
    // which came with m_poly2. With hostSwap true the exchange clears it, and kPointer1 is the one
    // that the host had meant for m_poly2.
    const Probe probe(*m_point1, *m_poly2, ParametersWithFakes(hostSwap));
    ASSERT_EQ(probe.Arg1(), m_poly2.Get());
    EXPECT_EQ(probe.GetAnyTessDataArg1(), hostSwap ? kPointer1 : kPointer2);
  }
}

TEST_F(ZxCollisionEntry, FaceOrientationCodes)
{
  struct Case
  {
    char orientation;
    unsigned face;
    int answer;
    char face1;  // the two bytes afterwards, both starting at 1
    char face2;
  };
  // Code 0 stores 0 and answers 0. Code 2 also stores 0 but answers -1. Codes 1, 5 and 7 answer 0
  // and leave the byte reading 1. Face 3 has no byte, so nothing changes there, yet code 2 still
  // answers -1.
  const Case cases[] = {
      {1, 1, 0, 1, 1}, {0, 1, 0, 0, 1}, {2, 1, -1, 0, 1}, {5, 1, 0, 1, 1}, {0, 2, 0, 1, 0},
      {2, 2, -1, 1, 0}, {0, 3, 0, 1, 1}, {1, 3, 0, 1, 1}, {2, 3, -1, 1, 1}, {7, 3, 0, 1, 1},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(testing::Message() << int(c.orientation) << " on face " << c.face);
    Probe probe(*m_point1, *m_point2, ZxCollisionParameters());
    // Both bytes start at 1 so that a stored 0 can be seen, as well as a write to the wrong face.
    probe.SetFaceOrientation(1, 1);
    probe.SetFaceOrientation(1, 2);
    EXPECT_EQ(probe.SetFaceOrientation(c.orientation, c.face), c.answer);
    EXPECT_EQ(probe.GetFaceOrientation(1), c.face1);
    EXPECT_EQ(probe.GetFaceOrientation(2), c.face2);
  }
  Probe probe(*m_point1, *m_point2, ZxCollisionParameters());
  // A new object reads 0 for both faces, so the 1 seen in the loop really comes from the two setup
  // calls.
  EXPECT_EQ(probe.GetFaceOrientation(1), 0);
  EXPECT_EQ(probe.GetFaceOrientation(2), 0);
}

TEST_F(ZxCollisionEntry, ModesTolerancesAndCopies)
{
  ZxCollisionParameters host;
  host.SetToleranceForCalculation(0.04);
  Probe probe(*m_point1, *m_point2, host);
  EXPECT_FALSE(probe.GetFaceMode());
  EXPECT_FALSE(probe.GetPolyBrepMode());
  EXPECT_EQ(probe.AngdegTolerance(), 1.0);
  // The one tolerance set by the host comes back as both the linear and the scale tolerance, while
  // the angular one stays at 1.0.
  EXPECT_EQ(probe.LinearTolerance(), 0.04);
  EXPECT_EQ(probe.ScaleTolerance(), 0.04);

  probe.SetFaceMode(true);
  probe.SetPolyBrepMode(true);
  probe.SetFaceOrientation(1, 2);
  const Probe copy(probe);
  EXPECT_TRUE(copy.GetFaceMode());
  EXPECT_TRUE(copy.GetPolyBrepMode());
  EXPECT_EQ(copy.GetFaceOrientation(2), 1);
  EXPECT_EQ(copy.LinearTolerance(), 0.04);

  // Built with the items in reverse order and default parameters, so the checks below can tell
  // that assignment replaces the modes, the orientation, the tolerance and the items. Neither item
  // is a polybrep model, so no swap interferes.
  Probe assigned(*m_point2, *m_point1, ZxCollisionParameters());
  assigned = probe;
  EXPECT_TRUE(assigned.GetFaceMode());
  EXPECT_EQ(assigned.GetFaceOrientation(2), 1);
  EXPECT_EQ(assigned.LinearTolerance(), 0.04);
  EXPECT_EQ(assigned.Arg1(), m_point1.Get());
}

TEST_F(ZxCollisionEntry, PlacementsOfTheItems)
{
  ZxPtr<ZxCartesianTransformation3d> moved(new ZxCartesianTransformation3d());
  moved->SetTranslation(ZxgVector3d(1, 2, 3));
  m_point2->SetPlacement(moved.Get());

  const Probe probe(*m_point1, *m_point2, ZxCollisionParameters());
  // Not placed: a new identity transformation each time.
  const ZxPtr<ZxTransformation3d> first = probe.GetMatrixArg1();
  ASSERT_FALSE(first.IsNull());
  EXPECT_TRUE(first->IsKindOf(ZxTypeId_CartesianTransformation));
  // Zero tolerances ask for an exact identity, not one that is merely close.
  const double zero = 0.0;
  EXPECT_TRUE(first->IsIdentity(&zero, &zero, &zero));
  EXPECT_EQ(first->GetReferenceCount(), 1u);
  // The first handle is still alive here, so a second new object cannot reuse its address and the
  // comparison is reliable.
  EXPECT_NE(probe.GetMatrixArg1().Get(), first.Get());
  // Placed: the placement's own transformation, one more handle on it.
  const std::uint32_t before = moved->GetReferenceCount();
  // Only the change in the count matters, so the handles already held on the transformation, such
  // as the one from the placement, do not affect the check.
  const ZxPtr<ZxTransformation3d> second = probe.GetMatrixArg2();
  EXPECT_EQ(second.Get(), moved.Get());
  EXPECT_EQ(moved->GetReferenceCount(), before + 1);
}

TEST_F(ZxCollisionEntry, IntersectWithoutTessellationPointersFailsAndLeavesTheResult)
{
  ZxCollisionResult result;
  FillResult(result);
  // Default parameters carry no tessellation pointers. The result was filled beforehand, so a
  // reset ahead of the failure would be noticed.
  ZxCollisionParameters parameters;
  EXPECT_EQ(ZxCollision::Intersect(*m_point1, *m_poly2, parameters, result), -1);
  ExpectFilled(result);

  // One pointer is not enough, whichever it is, also across a swap.
  ZxAnyTessDataPointer pointer;
  for (int which = 0; which < 2; ++which)
  {
    const ZxCollisionParameters one(1, 1, 2, 0.001, nullptr, nullptr, which == 0 ? &pointer : nullptr,
                                    which == 1 ? &pointer : nullptr, false, nullptr, nullptr, nullptr, false, false);
    // This pair is exchanged and the next is not, so each single pointer is tried on either side
    // of the object. The same result goes through all these calls and must still hold its filled
    // values.
    EXPECT_EQ(ZxCollision::Intersect(*m_point1, *m_poly2, one, result), -1);
    EXPECT_EQ(ZxCollision::Intersect(*m_poly1, *m_poly2, one, result), -1);
    ExpectFilled(result);
  }
}

TEST_F(ZxCollisionEntry, IntersectRefusesABoxSetThatIsNotInitialised)
{
  // Both tessellation pointers are present, so the failure cannot come from a missing one. Two
  // polybrep models keep their order, which means that which = 0 tests the first box set and which
  // = 1 the second, with the other left null.
  ZxAnyTessDataPointer pointer1;
  ZxAnyTessDataPointer pointer2;
  const ZxCollisionBrepBoxes notInitialised;
  for (int which = 0; which < 2; ++which)
  {
    SCOPED_TRACE(which);
    const ZxCollisionParameters parameters(1, 1, 2, 0.001, nullptr, nullptr, &pointer1, &pointer2, false, nullptr,
                                           which == 0 ? &notInitialised : nullptr,
                                           which == 1 ? &notInitialised : nullptr, false, false);
    ZxCollisionResult result;
    FillResult(result);
    EXPECT_EQ(ZxCollision::Intersect(*m_poly1, *m_poly2, parameters, result), -1);
    ExpectFilled(result);
  }
}

TEST_F(ZxCollisionEntry, CalculateReturnsAFailedTessellationPassAsItIs)
{
  // No earlier result and pre-computation allowed: the tessellation pass runs first and, without
  // tessellation pointers, fails; the exact pass does not run and the host's result stays.
  const ZxgMemoryCounters before = ZxgGetMemoryCounters();
  ZxCollisionResult result;
  FillResult(result);
  EXPECT_EQ(ZxCollision::Calculate(*m_point1, *m_point2, ZxCollisionParameters(), result), -1);
  ExpectFilled(result);
  // The counters were read before the result existed, so it has to be emptied first; otherwise
  // objects it still holds could be mistaken for leftovers of the temporary result.
  result.Init();
  EXPECT_EQ(ZxgGetMemoryCounters().objects, before.objects);  // the temporary result is released
}

TEST_F(ZxCollisionEntry, CalculateRunsOnlyTheExactPassWhenToldSo)
{
  // With an earlier result, or with the no pre-computation flag, the exact pass runs at once: it
  // resets the host's result, then fails on items without a solid.
  const ZxCollisionResult earlier;
  ZxCollisionParameters withEarlier;
  withEarlier.SetOptIntersectResult(&earlier);
  ZxCollisionParameters noPreComputation;
  noPreComputation.SetForceNotPreComputeGraph(true);
  // Either setting alone must be enough to skip the tessellation pass. Both passes answer -1 for
  // these items, so the return value does not tell them apart; the state of the result does, since
  // only the exact pass resets it.
  for (const ZxCollisionParameters* parameters : {&withEarlier, &noPreComputation})
  {
    ZxCollisionResult result;
    FillResult(result);
    EXPECT_EQ(ZxCollision::Calculate(*m_point1, *m_point2, *parameters, result), -1);
    ExpectReset(result);
  }

  // The host may hand its own result back as the earlier one.
  ZxCollisionResult result;
  FillResult(result);
  ZxCollisionParameters own;
  // The earlier result and the output are now one object, so the reset at the start of the exact
  // pass also empties the earlier result while the call is still running.
  own.SetOptIntersectResult(&result);
  EXPECT_EQ(ZxCollision::Calculate(*m_point1, *m_point2, own, result), -1);
  ExpectReset(result);
}

TEST_F(ZxCollisionEntry, CalculateKeepsWhatOnlyTheTessellationPassFinds)
{
  // Two separate empty models serve as markers: the check compares addresses, which shows whose
  // volume ended up in the result. These handles keep both alive for the raw pointers in the
  // table.
  ZxPtr<ZxPolyBrepModel> volume(new ZxPolyBrepModel());
  ZxPtr<ZxPolyBrepModel> exactVolume(new ZxPolyBrepModel());
  struct Case
  {
    const char* name;
    int tessellationType;
    bool tessellationIntersect;
    bool tessellationVolume;
    bool volumeWanted;
    int exactType;
    bool exactIntersect;
    bool exactVolume;
    int expectedType;
    bool expectedIntersect;
    ZxPolyBrepModel* expectedVolume;
  };
  // Type and flag are taken over together, and only when the tessellation pass found an
  // interference while the exact pass ended with type 3: the first row turns (3, false) into (4,
  // true). An exact type of 0, 1 or 2 stands, as does 3 when neither pass found anything.
  const Case cases[] = {
      {"touch, exact pass found nothing", 4, true, false, false, 3, false, false, 4, true, nullptr},
      {"touch, exact contact stands", 4, true, false, false, 2, true, false, 2, true, nullptr},
      {"touch, exact curves stand", 4, true, false, false, 1, true, false, 1, true, nullptr},
      {"touch, inclusion test answered no interference", 4, true, false, false, 0, false, false, 0, false, nullptr},
      {"nothing found twice", 0, false, false, false, 3, false, false, 3, false, nullptr},
      {"volume wanted and built", 5, true, true, true, 1, true, false, 1, true, volume.Get()},
      {"volume built but not wanted", 5, true, true, false, 1, true, false, 1, true, nullptr},
      {"exact volume stands", 1, true, true, true, 1, true, true, 1, true, exactVolume.Get()},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    ZxCollisionResult tessellation(c.tessellationType, c.tessellationIntersect);
    if (c.tessellationVolume)
      tessellation.SetPolyBrep(volume);
    ZxCollisionResult result(c.exactType, c.exactIntersect);
    if (c.exactVolume)
      result.SetPolyBrep(exactVolume);
    ZxCollisionParameters parameters;
    parameters.SetComputeVolume(c.volumeWanted);
    // The volume is decided apart from the type: it is taken over only if it was wanted, the
    // tessellation pass built one and the exact pass has none. In the sixth row the result gains
    // the volume but keeps type 1 rather than 5.
    Probe::KeepTessellationFindings(tessellation, parameters, result);
    EXPECT_EQ(result.SolutionType(), c.expectedType);
    EXPECT_EQ(result.IntersectExist(), c.expectedIntersect);
    EXPECT_EQ(result.GetPolyBrep().Get(), c.expectedVolume);
  }
}
