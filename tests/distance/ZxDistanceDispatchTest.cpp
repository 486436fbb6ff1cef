// The front door of the distance request: which pair runs for which kinds, in which order the
// witnesses come back, and what the caller's array and record hold afterwards.
#include <gtest/gtest.h>

#include <string>

#include <zx/base/ZxStrongAssertFailed.h>
#include <zx/brep/ZxBrepModel.h>
#include <zx/curves/ZxgCompositeCurve.h>
#include <zx/model/ZxPolyBrepModel.h>

#include "distance/ZxDistance.h"
#include "distance/ZxDistancePointCurve.h"
#include "distance/ZxDistancePolyBrep.h"
#include "ZxDistanceTestItems.h"
#include "ZxTestMemory.h"
#include "ZxTestMeshes.h"

using namespace zxtest;

namespace
{
// A result that no computation makes, to tell whether the caller's array was replaced.
ZxSArray<ZxDistanceResult> Sentinel()
{
  ZxSArray<ZxDistanceResult> results;
  results.Add(ZxDistanceResult(-123.0));
  results.Add(ZxDistanceResult(-456.0));
  return results;
}

bool IsSentinel(const ZxSArray<ZxDistanceResult>& results)
{
  return results.GetCount() == 2 && results[0].Result() == -123.0 && results[1].Result() == -456.0;
}

} // namespace

TEST(ZxDistanceDispatch, EveryPairOfKindsReachesOneComputation)
{
  const ZxTestMemoryBalance balance;
  {
    auto point = MakePoint(0, 0, 10);
    auto curve = MakeSegment(ZxgVector3d(-1, 0, 0), ZxgVector3d(1, 0, 0));
    auto composite = MakePath({ZxgVector3d(5, 0, 0), ZxgVector3d(6, 0, 0), ZxgVector3d(6, 1, 0)});
    auto polyBrep = ZxTestMakePolyBrepItem(ZxTestBoxMesh(ZxgVector3d(20, 0, 0), ZxgVector3d(21, 1, 1)));
    ZxPtr<ZxBrepModel> brep(new ZxBrepModel());
    const ZxRepresentationItem* items[] = {point.Get(), curve.Get(), composite.Get(), polyBrep.Get(), brep.Get()};
    const char* names[] = {"point", "curve", "composite", "poly-B-rep", "B-rep"};
    for (int i = 0; i < 5; ++i)
    {
      for (int j = 0; j < 5; ++j)
      {
        SCOPED_TRACE(std::string(names[i]) + " / " + names[j]);
        const ZxDistanceParameters parameters;
        ZxSArray<ZxDistanceResult> results = Sentinel();
        const int status = ZxDistance::Calculate(*items[i], *items[j], parameters, results);
        EXPECT_FALSE(IsSentinel(results)) << "a computation ran and its results replaced the caller's";
        EXPECT_FALSE(parameters.Swap12());
        if (i < 2 && j < 2)
        {
          // The measuring pairs of points and curves: Result1 on the caller's first item.
          ASSERT_EQ(status, 0);
          ASSERT_GE(results.GetCount(), 1u);
          const ZxgVector3d w1 = WitnessOf(results[0].Result1());
          const ZxgVector3d w2 = WitnessOf(results[0].Result2());
          EXPECT_EQ(w1.z, i == 0 ? 10.0 : 0.0);
          EXPECT_EQ(w2.z, j == 0 ? 10.0 : 0.0);
          EXPECT_NEAR(results[0].Result(), (i == j) ? 0.0 : 10.0, 1e-9);
        }
      }
    }
  }
  EXPECT_EQ(balance.ObjectsLeft(), 0);
}

TEST(ZxDistanceDispatch, UnknownKindsLeaveTheCallersArrayAlone)
{
  auto point = MakePoint(0, 0, 0);
  const ZxPtr<ZxRepresentationItem> other(new ZxRepresentationItem());
  const ZxDistanceParameters parameters;
  ZxSArray<ZxDistanceResult> results = Sentinel();
  EXPECT_EQ(ZxDistance::Calculate(*other, *point, parameters, results), -1);
  EXPECT_TRUE(IsSentinel(results));
  EXPECT_EQ(ZxDistance::Calculate(*point, *other, parameters, results), -1);
  EXPECT_TRUE(IsSentinel(results));
  // The poly-B-rep entry point takes any item first: one that is not a poly-B-rep model has no pair.
  EXPECT_EQ(ZxDistancePolyBrep::Calculate(*point, *point, parameters, results), -1);
  EXPECT_TRUE(IsSentinel(results));
}

TEST(ZxDistanceDispatch, AFailedComputationHandsOverWhatItHad)
{
  // A curve placed by a transformation that is not Cartesian cannot be measured: -1, and the
  // caller's array holds the computation's (empty) results.
  class Shear : public ZxTransformation3d
  {
  public:
    bool IsIdentity(const double*, const double*, const double*) const override { return false; }
    void GetMatrix(ZxMatrix& matrix) const override { matrix = ZxMatrix(); }
    double GetScale() const override { return 1.0; }
  };
  auto point = MakePoint(0, 0, 0);
  auto curve = MakeSegment(ZxgVector3d(0, 0, 1), ZxgVector3d(1, 0, 1), new Shear());
  const ZxDistanceParameters parameters;
  ZxSArray<ZxDistanceResult> results = Sentinel();
  EXPECT_EQ(ZxDistance::Calculate(*point, *curve, parameters, results), -1);
  EXPECT_EQ(results.GetCount(), 0u);
  results = Sentinel();
  EXPECT_EQ(ZxDistance::Calculate(*curve, *curve, parameters, results), -1);
  EXPECT_EQ(results.GetCount(), 0u);
}

TEST(ZxDistanceDispatch, HostBuiltPairsRunOnTheRecordTheyAreGiven)
{
  auto point = MakePoint(0, 0, 2);
  auto curve = MakeSegment(ZxgVector3d(-1, 0, 0), ZxgVector3d(1, 0, 0));
  ZxDistancePointCurve pair(*point, *curve);
  ZxDistanceParameters parameters;
  pair.SetParameters(parameters);
  ASSERT_EQ(pair.Calculate(), 0);
  ASSERT_EQ(pair.Results().GetCount(), 1u);
  EXPECT_EQ(WitnessOf(pair.Results()[0].Result1()).z, 2.0);
  // With the swap flag the pair answers as for a request that came in the other order.
  parameters.SetSwap12(true);
  pair.SetParameters(parameters);
  ASSERT_EQ(pair.Calculate(), 0);
  ASSERT_EQ(pair.Results().GetCount(), 1u);
  EXPECT_EQ(WitnessOf(pair.Results()[0].Result1()).z, 0.0);
  EXPECT_EQ(WitnessOf(pair.Results()[0].Result2()).z, 2.0);
  const ZxDistancePointCurve copy(pair);
  EXPECT_EQ(copy.Results().GetCount(), 1u);
  EXPECT_EQ(&copy.Arg1(), point.Get());
  EXPECT_EQ(&copy.Arg2(), curve.Get());
}

TEST(ZxDistanceDispatch, AnAssertionLeavesTheCallersArrayAsItWas)
{
  // A placement whose test fails as a programming error would: the exception passes through the
  // request, and the caller's array still holds what it held.
  class Broken : public ZxCartesianTransformation3d
  {
  public:
    bool IsIdentity(const double*, const double*, const double*) const override { throw ZxStrongAssertFailed(); }
  };
  auto placed = MakePoint(1, 0, 0, new Broken());
  auto other = MakePoint(0, 0, 0);
  const ZxDistanceParameters parameters;
  ZxSArray<ZxDistanceResult> results = Sentinel();
  EXPECT_THROW(ZxDistance::Calculate(*placed, *other, parameters, results), ZxStrongAssertFailed);
  EXPECT_TRUE(IsSentinel(results));
  EXPECT_THROW(ZxDistance::Calculate(*other, *placed, parameters, results), ZxStrongAssertFailed);
  EXPECT_TRUE(IsSentinel(results));
}
