#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include <zx/base/ZxStrongAssertFailed.h>
#include <zx/model/ZxPoint.h>

#include "compare/ZxMeshDeviation.h"
#include "ZxCompareTestSupport.h"
#include "ZxTestMemoryFixture.h"

namespace
{
std::string Narrow(const wchar_t* text)
{
  std::string out;
  for (const wchar_t* c = text; c != nullptr && *c != 0; ++c)
    out += char(*c);
  return out;
}

const ZxPoint& PointAt(const ZxSet& set, int i)
{
  const ZxRepresentationItem* item = set.GetEntity(i);
  EXPECT_TRUE(item->IsKindOf(ZxTypeId_Point));
  return *static_cast<const ZxPoint*>(item);
}

struct Answer
{
  bool identical = false;
  double farthest = -1.0;
};

Answer Compare(const ZxIndexedMesh& a, const ZxIndexedMesh& b, double tolerance, ZxSet* debug = nullptr,
               ZxTArray<unsigned int>* listA = nullptr, ZxTArray<unsigned int>* listB = nullptr)
{
  Answer out;
  EXPECT_EQ(CompareTessellations(a.points, b.points, a.indices, b.indices, tolerance, out.identical, nullptr, nullptr,
                                 &out.farthest, debug, &a.faceIds, &b.faceIds, listA, listB),
            0);
  return out;
}

class MeshDeviation : public ZxTestMemoryFixture
{
};
} // namespace

TEST_F(MeshDeviation, ARaisedTopDeviatesOnlyThere)
{
  const ZxIndexedMesh a = ZxToIndexedMesh(ZxTestBoxMesh(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 1)));
  const ZxIndexedMesh b = ZxToIndexedMesh(ZxTestBoxMesh(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 1.125)));
  {
    ZxTArray<unsigned int> listA, listB;
    listA.Add(5);  // the top (+z) already listed: not added again
    listB.Add(42);
    const Answer r = Compare(a, b, 0.1, nullptr, &listA, &listB);
    EXPECT_FALSE(r.identical);
    EXPECT_EQ(r.farthest, 0.125);
    ASSERT_EQ(listA.GetCount(), 1u);
    EXPECT_EQ(listA[0], 5u);
    ASSERT_EQ(listB.GetCount(), 1u);  // B against A did not run
    EXPECT_EQ(listB[0], 42u);
  }
  {
    ZxTArray<unsigned int> listA, listB;
    EXPECT_FALSE(Compare(a, b, 0.1, nullptr, &listA, &listB).identical);
    ASSERT_EQ(listA.GetCount(), 1u);
    EXPECT_EQ(listA[0], 5u);
    EXPECT_EQ(listB.GetCount(), 0u);
  }
  // A distance equal to the tolerance does not deviate; the B side then runs and agrees too.
  const Answer equal = Compare(a, b, 0.125);
  EXPECT_TRUE(equal.identical);
  EXPECT_EQ(equal.farthest, 0.125);
  // The caller's old value is replaced, also when it was larger.
  double farthest = 10.0;
  bool identical = false;
  CompareTessellations(a.points, b.points, a.indices, b.indices, 0.1, identical, nullptr, nullptr, &farthest, nullptr,
                       nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(farthest, 0.125);
}

TEST_F(MeshDeviation, AMeshAgreesWithItselfAndNamesTheFarthestPair)
{
  ZxTestMesh sphere = ZxTestUvSphereMesh(ZxgVector3d(0, 0, 0), 1.0, 32, 16);
  ZxPlaceMesh(sphere, ZxgVector3d(0.6, 0.0, 0.8), 0.01, ZxgVector3d(1e4, -2e4, 3e3));
  const ZxIndexedMesh m = ZxToIndexedMesh(sphere);
  ZxPtr<ZxSet> debug(new ZxSet());
  const Answer r = Compare(m, m, 1e-9, debug.Get());
  EXPECT_TRUE(r.identical);
  EXPECT_LT(r.farthest, 1e-12 * 3e4);
  ASSERT_EQ(debug->GetNumberOfEntities(), 2);
  const ZxPoint& p1 = PointAt(*debug, 0);
  const ZxPoint& p2 = PointAt(*debug, 1);
  for (int c = 0; c < 3; ++c)
    EXPECT_NEAR(p1.GetCoordinates()[c], p2.GetCoordinates()[c], 1e-7);
  EXPECT_EQ(Narrow(p1.GetName()).rfind("Point 1 distance maxi (dist=0.000000)", 0), 0u);
  EXPECT_EQ(Narrow(p2.GetName()).rfind("Point 2 distance maxi (dist=0.000000)", 0), 0u);
}

TEST_F(MeshDeviation, TwoEmptyMeshesAgreeAndAnEmptyOtherMeshDeviatesWithoutPairs)
{
  const ZxIndexedMesh empty;
  ZxPtr<ZxSet> debug(new ZxSet());
  const Answer none = Compare(empty, empty, 0.1, debug.Get());
  EXPECT_TRUE(none.identical);
  EXPECT_EQ(none.farthest, 0.0);
  ASSERT_EQ(debug->GetNumberOfEntities(), 2);
  EXPECT_EQ(Narrow(debug->GetEntity(0)->GetName()), "Point 1 distance maxi (dist=0.000000)");
  EXPECT_EQ(Narrow(debug->GetEntity(1)->GetName()), "Point 2 distance maxi (dist=0.000000)");
  EXPECT_EQ(PointAt(*debug, 0).GetCoordinates()[0], 0.0);

  // Against an empty or all-sliver mesh every triangle deviates: no nearest point, so no pair,
  // and the farthest distance is infinite; the same either way round.
  ZxIndexedMesh slivers;
  for (int k = 0; k < 3; ++k)
    slivers.points.Add(ZxgVector3d(k * 1e-7, 0.0, 0.0));
  slivers.indices.Add(0);
  slivers.indices.Add(1);
  slivers.indices.Add(2);
  slivers.faceIds.Add(0);
  const ZxIndexedMesh box = ZxToIndexedMesh(ZxTestBoxMesh(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 1)));
  for (const ZxIndexedMesh* other : {&empty, static_cast<const ZxIndexedMesh*>(&slivers)})
  {
    for (bool boxFirst : {true, false})
    {
      ZxPtr<ZxSet> set(new ZxSet());
      ZxTArray<unsigned int> listA, listB;
      const Answer r = boxFirst ? Compare(box, *other, 1e154, set.Get(), &listA, &listB)
                                : Compare(*other, box, 1e154, set.Get(), &listA, &listB);
      EXPECT_FALSE(r.identical);
      EXPECT_EQ(r.farthest, std::numeric_limits<double>::infinity());
      EXPECT_EQ(set->GetNumberOfEntities(), 2);  // only the farthest pair
      EXPECT_EQ((boxFirst ? listA : listB).GetCount(), 6u);
    }
  }
}

TEST_F(MeshDeviation, EachDeviatingTriangleGetsAGroupThenTheFarthestPairFollows)
{
  // Two triangles of A, one of them 0.5 above B's square; B against A does not run.
  const double pa[] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0.5, 1, 0, 0.5, 0, 1, 0.5};
  const std::uint32_t ta[] = {0, 1, 2, 3, 4, 5};
  const int fa[] = {3, 8};
  const ZxIndexedMesh a = ZxToIndexedMesh(ZxTestMeshFromArrays(pa, 6, ta, 2, fa));
  const ZxIndexedMesh b = ZxToIndexedMesh(ZxTestPlaneGridMesh(1, 1, 1.0, 1.0));
  ZxPtr<ZxSet> debug(new ZxSet());
  ZxTArray<unsigned int> listA;
  const Answer r = Compare(a, b, 0.25, debug.Get(), &listA);
  EXPECT_FALSE(r.identical);
  EXPECT_EQ(r.farthest, 0.5);
  ASSERT_EQ(listA.GetCount(), 1u);
  EXPECT_EQ(listA[0], 8u);
  ASSERT_EQ(debug->GetNumberOfEntities(), 3);
  const ZxRepresentationItem* group = debug->GetEntity(0);
  ASSERT_TRUE(group->IsKindOf(ZxTypeId_Set));
  EXPECT_EQ(Narrow(group->GetName()), "Points trop eloignes (tol face = 0.250000)");
  const auto& g = static_cast<const ZxSet&>(*group);
  ASSERT_EQ(g.GetNumberOfEntities(), 2);
  EXPECT_EQ(Narrow(g.GetEntity(0)->GetName()), "Point");
  EXPECT_EQ(Narrow(g.GetEntity(1)->GetName()), "Point sur l'autre tessellation");
  EXPECT_NEAR(PointAt(g, 0).GetCoordinates()[2], 0.5, 1e-15);
  EXPECT_EQ(PointAt(g, 1).GetCoordinates()[2], 0.0);
  EXPECT_EQ(Narrow(debug->GetEntity(1)->GetName()), "Point 1 distance maxi (dist=0.500000)");
  EXPECT_EQ(Narrow(debug->GetEntity(2)->GetName()), "Point 2 distance maxi (dist=0.500000)");
}

TEST_F(MeshDeviation, TolerancesPerTriangleNanAndHugeNames)
{
  const ZxIndexedMesh a = ZxToIndexedMesh(ZxTestBoxMesh(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 1)));
  const ZxIndexedMesh b = ZxToIndexedMesh(ZxTestBoxMesh(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 1.125)));
  // Per-triangle tolerances replace the argument (0 here): the tops (triangles 10 and 11) get
  // room for the raise, the rest a rounding margin.
  ZxSArray<double> tolA, tolB;
  for (int k = 0; k < 12; ++k)
  {
    tolA.Add(k >= 10 ? 0.2 : 1e-12);
    tolB.Add(k >= 10 ? 0.1 : 1e-12);
  }
  bool identical = false;
  double farthest = 0.0;
  CompareTessellations(a.points, b.points, a.indices, b.indices, 0.0, identical, &tolA, &tolB, &farthest, nullptr,
                       nullptr, nullptr, nullptr, nullptr);
  EXPECT_FALSE(identical);  // B's top is 0.125 off, above its 0.1
  tolB[10] = 0.125;
  tolB[11] = 0.125;
  CompareTessellations(a.points, b.points, a.indices, b.indices, 0.0, identical, &tolA, &tolB, &farthest, nullptr,
                       nullptr, nullptr, nullptr, nullptr);
  EXPECT_TRUE(identical);
  EXPECT_EQ(farthest, 0.125);

  // A NaN tolerance deviates, even for a mesh against itself.
  CompareTessellations(a.points, a.points, a.indices, a.indices, std::nan(""), identical, nullptr, nullptr, nullptr,
                       nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_FALSE(identical);

  // A tolerance array shorter than its mesh throws.
  ZxSArray<double> shortTolerances;
  shortTolerances.Add(1.0);
  EXPECT_THROW(CompareTessellations(a.points, b.points, a.indices, b.indices, 0.0, identical, &shortTolerances,
                                    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
               ZxStrongAssertFailed);

  // The name of a huge tolerance holds all its 150 or so digits.
  ZxPtr<ZxSet> debug(new ZxSet());
  const double pa[] = {0, 0, 1e151, 1, 0, 1e151, 0, 1, 1e151};
  const std::uint32_t ta[] = {0, 1, 2};
  const ZxIndexedMesh far = ZxToIndexedMesh(ZxTestMeshFromArrays(pa, 3, ta, 1));
  CompareTessellations(far.points, a.points, far.indices, a.indices, 1e150, identical, nullptr, nullptr, nullptr,
                       debug.Get(), nullptr, nullptr, nullptr, nullptr);
  EXPECT_FALSE(identical);
  ASSERT_EQ(debug->GetNumberOfEntities(), 3);
  const std::string name = Narrow(debug->GetEntity(0)->GetName());
  EXPECT_EQ(name.rfind("Points trop eloignes (tol face = ", 0), 0u);
  EXPECT_GE(name.size(), std::strlen("Points trop eloignes (tol face = )") + 150 + 7);
  EXPECT_EQ(name.substr(name.size() - 8), ".000000)");
}

TEST_F(MeshDeviation, ACoarseSphereLiesWithinItsSagittaOfAFineOne)
{
  // A UV sphere of radius 1 in n segments lies inside the true sphere; a fine one is close to it.
  ZxTestMesh coarseMesh = ZxTestUvSphereMesh(ZxgVector3d(0, 0, 0), 1.0, 12, 6);
  ZxTestMesh fineMesh = ZxTestUvSphereMesh(ZxgVector3d(0, 0, 0), 1.0, 96, 48);
  for (ZxTestMesh* m : {&coarseMesh, &fineMesh})
    ZxPlaceMesh(*m, ZxgVector3d(0.0, 1.0, 0.0), 0.3, ZxgVector3d(-500.0, 20.0, 7.0));
  const ZxIndexedMesh coarse = ZxToIndexedMesh(coarseMesh);
  const ZxIndexedMesh fine = ZxToIndexedMesh(fineMesh);
  // Centroid depth of the coarse triangles is at most 1 - cos(30 deg) times ... bounded by 0.2.
  const Answer loose = Compare(coarse, fine, 0.2);
  EXPECT_TRUE(loose.identical);
  EXPECT_GT(loose.farthest, 0.01);
  const Answer tight = Compare(coarse, fine, 0.01);
  EXPECT_FALSE(tight.identical);
}
