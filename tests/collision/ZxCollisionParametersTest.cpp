/*
 * Checks that the parameter record hands back, through its getters, what its constructors, setters
 * and copies put in. The expected state lives in a plain struct whose initialisers mirror a
 * default record, so a test overrides only the fields it expects to differ, and one shared
 * comparison covers the rest. The copy test relies on a builder and a matching table of expected
 * values, which must be changed together.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "collision/ZxCollisionParameters.h"

namespace
{
// Distinct addresses for the pointer fields; the record never dereferences them.
template <class T>
const T* FakeAddress(std::uintptr_t value)
{
  // The number becomes a pointer with no object behind it, so it may be stored and compared but
  // not read through.
  return reinterpret_cast<const T*>(value);
}

// The value of every field that a getter answers.
struct Fields
{
  // These initialisers are the expected state of a default-constructed record. Changing one alters
  // what the Defaults test demands, and also what the other tests expect of the fields they don't
  // override.
  int calculationType = 1;
  int precisionType = 1;
  int checkType = 2;
  double tolerance = 0.001;
  bool swap12 = false;
  const ZxCollisionResult* earlierResult = nullptr;
  bool computeVolume = false;
  bool forceNotPreComputeGraph = false;
  double modelUnit = 1.0;
  double modelScale = 1.0;
  bool computePenetration = false;
  double penetrationLimit = 1.0;
  double chordHeight = 1.0;
  const ZxSArray<sDISTANCE>* distances = nullptr;
  bool clashValueMustBeComputed = false;
};

// Uses EXPECT rather than ASSERT, so one run reports every field that differs instead of stopping
// at the first.
void ExpectFields(const ZxCollisionParameters& p, const Fields& f)
{
  EXPECT_EQ(p.GetCalculType(), f.calculationType);
  EXPECT_EQ(p.GetPrecisionType(), f.precisionType);
  EXPECT_EQ(p.GetCheckType(), f.checkType);
  // Exact equality suits the doubles here because they are expected to be stored, not computed:
  // both sides come from the same literal.
  EXPECT_EQ(p.ToleranceForCalculation(), f.tolerance);
  EXPECT_EQ(p.Swap12(), f.swap12);
  EXPECT_EQ(p.GetOptIntersectResult(), f.earlierResult);
  EXPECT_EQ(p.ComputeVolume(), f.computeVolume);
  EXPECT_EQ(p.ForceNotPreComputeGraph(), f.forceNotPreComputeGraph);
  EXPECT_EQ(p.GetUnitModel(), f.modelUnit);
  EXPECT_EQ(p.GetScaleModel(), f.modelScale);
  EXPECT_EQ(p.ComputePenetration(), f.computePenetration);
  EXPECT_EQ(p.GetPenetrationLimit(), f.penetrationLimit);
  EXPECT_EQ(p.GetChordHeigth(), f.chordHeight);
  EXPECT_EQ(p.Distances(), f.distances);
  EXPECT_EQ(p.GetClashValueMustBeCompute(), f.clashValueMustBeComputed);
}

// The fields of the record MakeDistinct gives.
Fields DistinctFields(const ZxSArray<sDISTANCE>* distances)
{
  Fields f;
  f.calculationType = 0;
  f.precisionType = 7;
  f.checkType = 3;
  f.tolerance = 0.25;
  f.swap12 = true;
  f.earlierResult = FakeAddress<ZxCollisionResult>(0x5000);
  f.computeVolume = true;
  // forceNotPreComputeGraph is not set above: it stays at its default false, which matches the
  // last constructor argument in MakeDistinct.
  f.modelUnit = 25.4;
  f.modelScale = 0.5;
  f.computePenetration = true;
  f.penetrationLimit = 2.5;
  f.chordHeight = 0.1;
  f.distances = distances;
  f.clashValueMustBeComputed = true;
  return f;
}

ZxCollisionParameters MakeDistinct(const ZxSArray<sDISTANCE>* distances)
{
  ZxCollisionParameters p(0, 7, 3, 0.25, FakeAddress<ZxArrayOfTessData>(0x1000), FakeAddress<ZxArrayOfTessData>(0x2000),
                          FakeAddress<ZxAnyTessDataPointer>(0x3000), FakeAddress<ZxAnyTessDataPointer>(0x4000), true,
                          FakeAddress<ZxCollisionResult>(0x5000), FakeAddress<ZxCollisionBrepBoxes>(0x6000),
                          FakeAddress<ZxCollisionBrepBoxes>(0x7000), true, false);
  // Model unit, scale and the penetration values are not among the constructor arguments, so they
  // are set afterwards.
  p.SetModelFileUnit(25.4);
  p.SetModelFileScale(0.5);
  // The flag goes in by address and this local ends with the function, while the tests compare the
  // flag later, so the record has to take the value during the call.
  bool clash = true;
  p.SetPenetrationParameters(true, 2.5, 0.1, distances, &clash);
  return p;
}
} // namespace

TEST(ZxCollisionParameters, Defaults)
{
  ExpectFields(ZxCollisionParameters(), Fields());
}

TEST(ZxCollisionParameters, FullConstructorTakesItsArgumentsAndDefaultsTheRest)
{
  const ZxCollisionParameters p(0, 5, 1, 0.02, nullptr, nullptr, nullptr, nullptr, true,
                                FakeAddress<ZxCollisionResult>(0x10), nullptr, nullptr, true, false);
  Fields expected;
  expected.calculationType = 0;
  expected.precisionType = 5;
  expected.checkType = 1;
  expected.tolerance = 0.02;
  expected.swap12 = true;
  expected.earlierResult = FakeAddress<ZxCollisionResult>(0x10);
  expected.computeVolume = true;
  // Unit, scale, penetration values, distances and clash flag were not overridden, so this also
  // checks that the constructor leaves them at their defaults.
  ExpectFields(p, expected);

  // The last two flags are the reverse of those given to p (true, false), so a constructor that
  // mixed them up would fail.
  ZxCollisionParameters q(1, 1, 2, 0.001, nullptr, nullptr, nullptr, nullptr, false, nullptr, nullptr, nullptr, false,
                          true);
  EXPECT_FALSE(q.ComputeVolume());
  EXPECT_TRUE(q.ForceNotPreComputeGraph());
  q.SetComputeVolume(true);
  EXPECT_TRUE(q.ComputeVolume());
  q.SetComputeVolume(false);
  EXPECT_FALSE(q.ComputeVolume());
}

TEST(ZxCollisionParameters, SettersStoreTheirValueUnchecked)
{
  ZxCollisionParameters p;
  // Negative and unusual values are deliberate inputs: a setter that clamped or rejected, say, the
  // tolerance -1.5 would fail below.
  p.SetCalculType(4);
  p.SetPrecisionType(-2);
  p.SetCheckType(9);
  p.SetToleranceForCalculation(-1.5);
  p.SetSwap12(true);
  p.SetOptIntersectResult(FakeAddress<ZxCollisionResult>(0x20));
  p.SetForceNotPreComputeGraph(true);
  p.SetModelFileUnit(1000.0);
  p.SetModelFileScale(3.0);
  EXPECT_EQ(p.GetCalculType(), 4);
  EXPECT_EQ(p.GetPrecisionType(), -2);
  EXPECT_EQ(p.GetCheckType(), 9);
  EXPECT_EQ(p.ToleranceForCalculation(), -1.5);
  EXPECT_TRUE(p.Swap12());
  EXPECT_EQ(p.GetOptIntersectResult(), FakeAddress<ZxCollisionResult>(0x20));
  EXPECT_TRUE(p.ForceNotPreComputeGraph());
  EXPECT_EQ(p.GetUnitModel(), 1000.0);
  EXPECT_EQ(p.GetScaleModel(), 3.0);
}

TEST(ZxCollisionParameters, SetPenetrationParametersKeepsTheClashFlagWithoutAFifthArgument)
{
  const auto* distances = FakeAddress<ZxSArray<sDISTANCE>>(0x30);
  ZxCollisionParameters p;
  p.SetPenetrationParameters(true, 2.5, 0.1, distances, nullptr);
  EXPECT_TRUE(p.ComputePenetration());
  EXPECT_EQ(p.GetPenetrationLimit(), 2.5);
  EXPECT_EQ(p.GetChordHeigth(), 0.1);
  EXPECT_EQ(p.Distances(), distances);
  EXPECT_FALSE(p.GetClashValueMustBeCompute());

  bool clash = true;
  p.SetPenetrationParameters(true, 2.5, 0.1, distances, &clash);
  EXPECT_TRUE(p.GetClashValueMustBeCompute());
  // The flag has to be true before this call. Starting from false, a call that keeps the flag and
  // one that clears it would look the same.
  p.SetPenetrationParameters(false, 1.0, 1.0, nullptr);
  EXPECT_TRUE(p.GetClashValueMustBeCompute());
  EXPECT_FALSE(p.ComputePenetration());
  // Only an address that holds false clears the flag; leaving the argument out did not.
  clash = false;
  p.SetPenetrationParameters(false, 1.0, 1.0, nullptr, &clash);
  EXPECT_FALSE(p.GetClashValueMustBeCompute());

  // Nothing else changes.
  EXPECT_EQ(p.GetCalculType(), 1);
  EXPECT_EQ(p.ToleranceForCalculation(), 0.001);
  EXPECT_FALSE(p.ComputeVolume());
}

TEST(ZxCollisionParameters, CopiesCarryEveryField)
{
  const auto* distances = FakeAddress<ZxSArray<sDISTANCE>>(0x40);
  const ZxCollisionParameters source = MakeDistinct(distances);
  // The source is checked first, so a later failure points at the copying and not at the builder.
  ExpectFields(source, DistinctFields(distances));

  const ZxCollisionParameters copy(source);
  ExpectFields(copy, DistinctFields(distances));

  ZxCollisionParameters assigned;
  ZxCollisionParameters& self = (assigned = source);
  EXPECT_EQ(&self, &assigned);
  ExpectFields(assigned, DistinctFields(distances));

  assigned = assigned;  // self-assignment keeps the fields
  ExpectFields(assigned, DistinctFields(distances));

  // Assigning a default record back resets every field.
  assigned = ZxCollisionParameters();
  ExpectFields(assigned, Fields());
}
