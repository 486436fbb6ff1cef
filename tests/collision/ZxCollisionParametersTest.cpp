#include <gtest/gtest.h>

#include <cstdint>

#include "collision/ZxCollisionParameters.h"

namespace
{
// Distinct addresses for the pointer fields; the record never dereferences them.
template <class T>
const T* FakeAddress(std::uintptr_t value)
{
  return reinterpret_cast<const T*>(value);
}

// Checks every field that a getter answers, for a record whose fields came from FillDistinct.
void ExpectDistinctValues(const ZxCollisionParameters& p, const ZxSArray<sDISTANCE>* distances)
{
  EXPECT_EQ(p.GetCalculType(), 0);
  EXPECT_EQ(p.GetPrecisionType(), 7);
  EXPECT_EQ(p.GetCheckType(), 3);
  EXPECT_EQ(p.ToleranceForCalculation(), 0.25);
  EXPECT_TRUE(p.Swap12());
  EXPECT_EQ(p.GetOptIntersectResult(), FakeAddress<ZxCollisionResult>(0x5000));
  EXPECT_TRUE(p.ComputeVolume());
  EXPECT_FALSE(p.ForceNotPreComputeGraph());
  EXPECT_EQ(p.GetUnitModel(), 25.4);
  EXPECT_EQ(p.GetScaleModel(), 0.5);
  EXPECT_TRUE(p.ComputePenetration());
  EXPECT_EQ(p.GetPenetrationLimit(), 2.5);
  EXPECT_EQ(p.GetChordHeigth(), 0.1);
  EXPECT_EQ(p.Distances(), distances);
  EXPECT_TRUE(p.GetClashValueMustBeCompute());
}

ZxCollisionParameters MakeDistinct(const ZxSArray<sDISTANCE>* distances)
{
  ZxCollisionParameters p(0, 7, 3, 0.25, FakeAddress<ZxArrayOfTessData>(0x1000), FakeAddress<ZxArrayOfTessData>(0x2000),
                          FakeAddress<ZxAnyTessDataPointer>(0x3000), FakeAddress<ZxAnyTessDataPointer>(0x4000), true,
                          FakeAddress<ZxCollisionResult>(0x5000), FakeAddress<ZxCollisionBrepBoxes>(0x6000),
                          FakeAddress<ZxCollisionBrepBoxes>(0x7000), true, false);
  p.SetModelFileUnit(25.4);
  p.SetModelFileScale(0.5);
  bool clash = true;
  p.SetPenetrationParameters(true, 2.5, 0.1, distances, &clash);
  return p;
}
} // namespace

TEST(ZxCollisionParameters, Defaults)
{
  const ZxCollisionParameters p;
  EXPECT_EQ(p.GetCalculType(), 1);
  EXPECT_EQ(p.GetPrecisionType(), 1);
  EXPECT_EQ(p.GetCheckType(), 2);
  EXPECT_EQ(p.ToleranceForCalculation(), 0.001);
  EXPECT_FALSE(p.Swap12());
  EXPECT_EQ(p.GetOptIntersectResult(), nullptr);
  EXPECT_FALSE(p.ComputeVolume());
  EXPECT_FALSE(p.ForceNotPreComputeGraph());
  EXPECT_EQ(p.GetUnitModel(), 1.0);
  EXPECT_EQ(p.GetScaleModel(), 1.0);
  EXPECT_FALSE(p.ComputePenetration());
  EXPECT_EQ(p.GetPenetrationLimit(), 1.0);
  EXPECT_EQ(p.GetChordHeigth(), 1.0);
  EXPECT_EQ(p.Distances(), nullptr);
  EXPECT_FALSE(p.GetClashValueMustBeCompute());
}

TEST(ZxCollisionParameters, FullConstructorTakesItsArgumentsAndDefaultsTheRest)
{
  const ZxCollisionParameters p(0, 5, 1, 0.02, nullptr, nullptr, nullptr, nullptr, true,
                                FakeAddress<ZxCollisionResult>(0x10), nullptr, nullptr, true, false);
  EXPECT_EQ(p.GetCalculType(), 0);
  EXPECT_EQ(p.GetPrecisionType(), 5);
  EXPECT_EQ(p.GetCheckType(), 1);
  EXPECT_EQ(p.ToleranceForCalculation(), 0.02);
  EXPECT_TRUE(p.Swap12());
  EXPECT_EQ(p.GetOptIntersectResult(), FakeAddress<ZxCollisionResult>(0x10));
  EXPECT_TRUE(p.ComputeVolume());
  EXPECT_FALSE(p.ForceNotPreComputeGraph());
  EXPECT_EQ(p.GetUnitModel(), 1.0);
  EXPECT_EQ(p.GetScaleModel(), 1.0);
  EXPECT_FALSE(p.ComputePenetration());
  EXPECT_EQ(p.GetPenetrationLimit(), 1.0);
  EXPECT_EQ(p.GetChordHeigth(), 1.0);
  EXPECT_EQ(p.Distances(), nullptr);
  EXPECT_FALSE(p.GetClashValueMustBeCompute());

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
  p.SetPenetrationParameters(false, 1.0, 1.0, nullptr);
  EXPECT_TRUE(p.GetClashValueMustBeCompute());
  EXPECT_FALSE(p.ComputePenetration());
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
  ExpectDistinctValues(source, distances);

  const ZxCollisionParameters copy(source);
  ExpectDistinctValues(copy, distances);

  ZxCollisionParameters assigned;
  ZxCollisionParameters& self = (assigned = source);
  EXPECT_EQ(&self, &assigned);
  ExpectDistinctValues(assigned, distances);

  assigned = assigned;  // self-assignment keeps the fields
  ExpectDistinctValues(assigned, distances);

  // Assigning a default record back resets every field.
  assigned = ZxCollisionParameters();
  EXPECT_EQ(assigned.GetCalculType(), 1);
  EXPECT_EQ(assigned.Distances(), nullptr);
  EXPECT_FALSE(assigned.GetClashValueMustBeCompute());
  EXPECT_FALSE(assigned.Swap12());
}
