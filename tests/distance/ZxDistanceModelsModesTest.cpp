// The model-pair distances beyond the plain minimum: the exact refinement's walk over its
// candidates (scripted exact faces), progress and interruption, the distance band over arrays and
// over pointers, and the collision-distance mode with its inclusion answer.
#include <cfloat>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <zx/model/ZxPoint.h>
#include <zx/model/ZxPolyBrepModel.h>
#include <zx/model/ZxStep.h>
#include <zx/tess/ZxGraphicParameters.h>
#include <zx/tess/ZxPolyBrepData.h>

#include "ZxFakeBrep.h"
#include "ZxOccTestModels.h"
#include "ZxTestMeshes.h"
#include "distance/ZxDistance.h"
#include "distance/ZxDistanceBand.h"
#include "distance/ZxDistanceProgress.h"
#include "distance/ZxDistanceResult.h"

namespace
{
std::vector<std::string> g_calls;
int g_interrupt = 0;
int g_peeks = 0;
int g_raiseAtPeek = 0;  // 0: never

void RecordBegin(int steps)
{
  g_calls.push_back("begin " + std::to_string(steps));
}
void RecordStep(int)
{
  g_calls.push_back("step");
}
void RecordEnd()
{
  g_calls.push_back("end");
}
void RecordPhase(int phase)
{
  g_calls.push_back("phase " + std::to_string(phase));
}
void Peek()
{
  ++g_peeks;
  if (g_raiseAtPeek > 0 && g_peeks >= g_raiseAtPeek)
    g_interrupt = 1;
}

void InstallRecorder(int raiseAtPeek = 0)
{
  g_calls.clear();
  g_interrupt = 0;
  g_peeks = 0;
  g_raiseAtPeek = raiseAtPeek;
  S_io_and_progress block = ZxMakeDefaultIoAndProgress();
  block.ProgressPhase = &RecordPhase;
  block.ProgressBegin = &RecordBegin;
  block.ProgressStep = &RecordStep;
  block.ProgressEnd = &RecordEnd;
  block.InterruptFlag = &g_interrupt;
  ASSERT_EQ(DistanceSetIoAndProgress(block, &Peek), 0);
}

ZxgVector3d WitnessOf(const ZxPtr<ZxRepresentationItem>& item)
{
  const auto* point = dynamic_cast<const ZxPoint*>(item.Get());
  EXPECT_NE(point, nullptr);
  return point != nullptr ? ZxgVector3d(point->GetCoordinates()) : ZxgVector3d();
}

ZxFakeDistanceAnswer Pair(const ZxgVector3d& a, const ZxgVector3d& b)
{
  ZxFakeDistanceAnswer answer;
  answer.points = {a, b};
  return answer;
}

// Two scripted models over layer meshes: model A with a face per height of below, model B one
// face at height 1.
struct ScriptedPair
{
  explicit ScriptedPair(const std::vector<double>& below)
    : a(new ZxFakeBrepModel(int(below.size()))), b(new ZxFakeBrepModel(1))
  {
    tessA = ZxTestMakeStoredTessData(ZxTestLayersMesh(below));
    tessB = ZxTestMakeStoredTessData(ZxTestLayersMesh({1.0}));
    pointerA = ZxTestPointer(tessA.Get());
    pointerB = ZxTestPointer(tessB.Get());
    parameters.SetAnyTessArg1(pointerA.Get());
    parameters.SetAnyTessArg2(pointerB.Get());
  }
  int Run() { return ZxDistance::Calculate(*a, *b, parameters, results); }

  ZxPtr<ZxFakeBrepModel> a, b;
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> tessA, tessB;
  ZxPtr<ZxAnyTessDataPointer> pointerA, pointerB;
  ZxDistanceParameters parameters{1e-3};
  ZxSArray<ZxDistanceResult> results;
};

using Faces = std::vector<std::pair<int, int>>;
} // namespace

TEST(ZxDistanceModelsRefinement, TheWalkStopsWhereTheNextCandidateCannotBeNearer)
{
  InstallRecorder();
  // Tessellation distances 1.0 and 1.5 (tolerance 1e-3): once the first is measured the walk
  // ends, although the second's exact distance would be smaller.
  {
    ScriptedPair pair({0.0, -0.5});
    pair.a->ScriptFaceDistance(0, 0, Pair({0, 0, 0}, {0, 0, 1.1}));
    pair.a->ScriptFaceDistance(1, 0, Pair({0, 0, 0}, {0, 0, 0.2}));
    ASSERT_EQ(pair.Run(), 0);
    ASSERT_EQ(pair.results.GetCount(), 1u);
    EXPECT_DOUBLE_EQ(pair.results[0].Result(), 1.1);
    EXPECT_EQ(pair.a->faceDistanceFaces, (Faces{{0, 0}}));
  }
  // Close candidates (1.0, 1.0002, 1.0004) are all measured; a face that cannot be made is
  // skipped; the smallest exact distance wins, its witnesses in their places.
  {
    ScriptedPair pair({0.0, -0.0002, -0.0004});
    pair.a->ScriptFaceDistance(0, 0, Pair({0, 0, 0}, {0, 0, 1.2}));
    pair.a->FailFace(1);
    pair.a->ScriptFaceDistance(2, 0, Pair({0, 0, 0.1}, {0, 0, 1.0}));
    ASSERT_EQ(pair.Run(), 0);
    ASSERT_EQ(pair.results.GetCount(), 1u);
    EXPECT_DOUBLE_EQ(pair.results[0].Result(), 0.9);
    EXPECT_EQ(pair.a->faceDistanceFaces, (Faces{{0, 0}, {2, 0}}));
    EXPECT_DOUBLE_EQ(WitnessOf(pair.results[0].Result2()).z, 0.1) << "Result2 on the first model";
    EXPECT_DOUBLE_EQ(WitnessOf(pair.results[0].Result1()).z, 1.0) << "Result1 on the second model";
  }
  // A first exact distance within the linear tolerance ends the walk at once.
  {
    ScriptedPair pair({0.0, -0.0005});
    pair.a->ScriptFaceDistance(0, 0, Pair({0, 0, 1}, {0, 0, 1.0005}));
    pair.a->ScriptFaceDistance(1, 0, Pair({0, 0, 1}, {0, 0, 1}));
    ASSERT_EQ(pair.Run(), 0);
    EXPECT_NEAR(pair.results[0].Result(), 0.0005, 1e-12);
    EXPECT_EQ(pair.a->faceDistanceFaces, (Faces{{0, 0}}));
  }
  // No candidate measurable: no result, status 0.
  {
    ScriptedPair pair({0.0, -0.0005});
    ASSERT_EQ(pair.Run(), 0);
    EXPECT_EQ(pair.results.GetCount(), 0u);
  }
}

TEST(ZxDistanceModelsRefinement, TheFaceGivenIsTheFaceMeasured)
{
  InstallRecorder();
  ScriptedPair pair({0.0, -0.25, -0.5});
  pair.parameters.SetFaceIndex1(2);
  pair.a->ScriptFaceDistance(0, 0, Pair({0, 0, 0}, {0, 0, 1}));
  pair.a->ScriptFaceDistance(2, 0, Pair({0, 0, -0.5}, {0, 0, 1}));
  ASSERT_EQ(pair.Run(), 0);
  ASSERT_EQ(pair.results.GetCount(), 1u);
  EXPECT_DOUBLE_EQ(pair.results[0].Result(), 1.5);
  EXPECT_EQ(pair.a->faceDistanceFaces, (Faces{{2, 0}}));
  // Both faces given: two announced steps.
  pair.parameters.SetFaceIndex2(0);
  g_calls.clear();
  ASSERT_EQ(pair.Run(), 0);
  EXPECT_DOUBLE_EQ(pair.results[0].Result(), 1.5);
  ASSERT_FALSE(g_calls.empty());
  EXPECT_EQ(g_calls.front(), "begin 2");
  EXPECT_EQ(g_calls.back(), "end");
}

TEST(ZxDistanceModelsRefinement, TwoSingleFaceModelsSkipTheSearch)
{
  InstallRecorder();
  // The tessellations hold no triangle, so any search would fail: the one face pair is measured.
  ZxPtr<ZxFakeBrepModel> a(new ZxFakeBrepModel(1)), b(new ZxFakeBrepModel(1));
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> empty(new ZxStoredArrayOfSolidFaceTessData());
  ZxPtr<ZxAnyTessDataPointer> pointer = ZxTestPointer(empty.Get());
  a->ScriptFaceDistance(0, 0, Pair({1, 2, 3}, {1, 2, 5}));
  ZxDistanceParameters parameters(1e-6);
  parameters.SetAnyTessArg1(pointer.Get());
  parameters.SetAnyTessArg2(pointer.Get());
  ZxSArray<ZxDistanceResult> results;
  ASSERT_EQ(ZxDistance::Calculate(*a, *b, parameters, results), 0);
  ASSERT_EQ(results.GetCount(), 1u);
  EXPECT_DOUBLE_EQ(results[0].Result(), 2.0);
  EXPECT_EQ(a->faceDistanceFaces, (Faces{{0, 0}}));
  // One step halfway through the walk (at its only candidate) and one at the end.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"begin 6", "phase 0", "step", "step", "end"}));
  // The tessellation answer (precision 0) needs the search, which has nothing to measure.
  parameters.SetPrecisonType(0);
  const int status = ZxDistance::Calculate(*a, *b, parameters, results);
  EXPECT_TRUE(status != 0 || results.GetCount() == 0);
}

TEST(ZxDistanceModelsRefinement, AnInterruptInsideTheLastMeasurementFailsTheRequest)
{
  // The host's flag is raised from the second poll on: the walk's own poll passes, the one inside
  // the only measurement sees it.
  InstallRecorder(2);
  ZxPtr<ZxFakeBrepModel> a(new ZxFakeBrepModel(1)), b(new ZxFakeBrepModel(1));
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> tess = ZxTestMakeStoredTessData(ZxTestLayersMesh({0.0}));
  ZxPtr<ZxAnyTessDataPointer> pointer = ZxTestPointer(tess.Get());
  a->ScriptFaceDistance(0, 0, Pair({0, 0, 0}, {0, 0, 1}));
  ZxDistanceParameters parameters(1e-6);
  parameters.SetAnyTessArg1(pointer.Get());
  parameters.SetAnyTessArg2(pointer.Get());
  ZxSArray<ZxDistanceResult> results;
  EXPECT_EQ(ZxDistance::Calculate(*a, *b, parameters, results), -1);
  EXPECT_EQ(results.GetCount(), 0u);
  EXPECT_EQ(g_calls.back(), "end");
  // Raised before the request: the walk stops at its first poll.
  InstallRecorder(1);
  EXPECT_EQ(ZxDistance::Calculate(*a, *b, parameters, results), -1);
  EXPECT_TRUE(a->faceDistanceFaces.size() <= 1u);
}

namespace
{
// Two mesh boxes 0.5 apart along x, as tessellation arrays and pointers, with B-rep models of six
// scripted faces and poly-B-rep models over the same meshes.
struct BandBodies
{
  BandBodies()
    : meshA(ZxTestBoxMesh({0, 0, 0}, {1, 1, 1})),
      meshB(ZxTestBoxMesh({1.5, 0, 0}, {2.5, 1, 1})),
      brepA(new ZxFakeBrepModel(meshA.FaceCount())),
      brepB(new ZxFakeBrepModel(meshB.FaceCount())),
      polyA(ZxTestMakePolyBrepItem(meshA)),
      polyB(ZxTestMakePolyBrepItem(meshB)),
      arrayA(ZxTestMakeNormalArrayOfTessData(meshA)),
      arrayB(ZxTestMakeNormalArrayOfTessData(meshB)),
      tessA(ZxTestMakeStoredTessData(meshA)),
      tessB(ZxTestMakeStoredTessData(meshB)),
      pointerA(ZxTestPointer(tessA.Get())),
      pointerB(ZxTestPointer(tessB.Get()))
  {
  }
  ZxTestMesh meshA, meshB;
  ZxPtr<ZxFakeBrepModel> brepA, brepB;
  ZxPtr<ZxPolyBrepModel> polyA, polyB;
  ZxPtr<ZxArrayOfTessData> arrayA, arrayB;
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> tessA, tessB;
  ZxPtr<ZxAnyTessDataPointer> pointerA, pointerB;
};

void SetBand(ZxDistanceParameters& parameters, double refine, double bandMin, double bandMax)
{
  parameters.SetCheckDistanceBand(true, refine, bandMin, bandMax, ZxRgbColor{255.0f, 0.0f, 0.0f},
                                  ZxRgbColor{0.0f, 0.0f, 255.0f}, ZxRgbColor{128.0f, 128.0f, 128.0f}, 250, 250,
                                  250);
}

const ZxPolyBrepData* DataOf(const ZxPtr<ZxRepresentationItem>& item)
{
  const auto* model = dynamic_cast<const ZxPolyBrepModel*>(item.Get());
  return model != nullptr ? model->GetPolyBrepData() : nullptr;
}
} // namespace

TEST(ZxDistanceModelsBand, TheFacingPartsOfTwoBoxesOverArrays)
{
  InstallRecorder();
  BandBodies bodies;
  ZxDistanceParameters parameters(1e-6);
  parameters.SetTessArg1(bodies.arrayA.Get());
  parameters.SetTessArg2(bodies.arrayB.Get());
  SetBand(parameters, 0.05, 0.6, 0.7);
  ZxSArray<ZxDistanceResult> results;
  ASSERT_EQ(ZxDistance::Calculate(*bodies.brepA, *bodies.brepB, parameters, results), 0);
  ASSERT_EQ(results.GetCount(), 1u);
  EXPECT_DOUBLE_EQ(results[0].Result(), 0.6) << "valued from the band's pair distance";
  EXPECT_TRUE(results[0].Result1().IsNull()) << "no witnesses in the band mode";
  const ZxPolyBrepData* part1 = DataOf(results[0].BandResult1());
  const ZxPolyBrepData* part2 = DataOf(results[0].BandResult2());
  ASSERT_NE(part1, nullptr);
  ASSERT_NE(part2, nullptr);
  EXPECT_TRUE(results[0].BandResult1()->IsKindOf(ZxTypeId_SecondaryItem));
  // The inner part of A (within 0.6 of B) lies near its face x = 1, the inner part of B near its
  // face x = 1.5; both exist.
  const std::uint16_t inner = BandStyleIndex(parameters.DistanceBandParam().InnerColor,
                                             parameters.DistanceBandParam().InnerTransparency);
  for (int side = 0; side < 2; ++side)
  {
    const ZxPolyBrepData& part = side == 0 ? *part1 : *part2;
    int innerTriangles = 0;
    for (const ZxTriangleRange& range : part.ranges)
    {
      if (range.style != inner)
        continue;
      for (std::uint32_t t = range.first; t <= range.last; ++t)
      {
        std::uint32_t c[3];
        ASSERT_EQ(part.GetTriangleCorners(t, c), 0);
        ++innerTriangles;
        for (std::uint32_t corner : c)
        {
          const float x = part.pool->GetPoint(corner)[0];
          if (side == 0)
            EXPECT_GE(x, 0.9f - 0.06f);
          else
            EXPECT_LE(x, 1.6f + 0.06f);
        }
      }
    }
    EXPECT_GT(innerTriangles, 0);
  }
  // A face index is refused in the band mode.
  parameters.SetFaceIndex1(0);
  EXPECT_EQ(ZxDistance::Calculate(*bodies.brepA, *bodies.brepB, parameters, results), -1);
}

TEST(ZxDistanceModelsBand, PointersRunTheBandSearchForEveryPairKind)
{
  InstallRecorder();
  BandBodies bodies;
  // Every point of each box lies between 0.1 and 10 from the other: each whole body is in the
  // band, so each part carries the band style as its item's style.
  struct Case
  {
    const char* name;
    const ZxRepresentationItem* first;
    const ZxRepresentationItem* second;
  };
  const std::vector<Case> cases = {
    {"B-rep/B-rep", bodies.brepA.Get(), bodies.brepB.Get()},
    {"mesh/mesh", bodies.polyA.Get(), bodies.polyB.Get()},
    {"mesh/B-rep", bodies.polyA.Get(), bodies.brepB.Get()},
    {"B-rep/mesh", bodies.brepA.Get(), bodies.polyB.Get()},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    ZxDistanceParameters parameters(1e-6);
    parameters.SetAnyTessArg1(bodies.pointerA.Get());
    parameters.SetAnyTessArg2(bodies.pointerB.Get());
    SetBand(parameters, 10.0, 0.1, 10.0);
    ZxSArray<ZxDistanceResult> results;
    ASSERT_EQ(ZxDistance::Calculate(*c.first, *c.second, parameters, results), 0);
    ASSERT_EQ(results.GetCount(), 1u);
    EXPECT_DOUBLE_EQ(results[0].Result(), 0.1);
    const std::uint16_t band = BandStyleIndex(parameters.DistanceBandParam().BandColor,
                                              parameters.DistanceBandParam().BandTransparency);
    for (const ZxPtr<ZxRepresentationItem>& item : {results[0].BandResult1(), results[0].BandResult2()})
    {
      ASSERT_FALSE(item.IsNull());
      const ZxPolyBrepData* data = DataOf(item);
      ASSERT_NE(data, nullptr);
      EXPECT_EQ(data->GetNumberOfTriangles(), 12u) << "the whole box is in the band";
      ASSERT_NE(item->GetGraphicAttribute(), nullptr);
      EXPECT_EQ(item->GetGraphicAttribute()->styleIndex, band);
    }
    // Which body's part is which: the first item's part lies at x <= 1.
    const ZxPolyBrepData* first = DataOf(results[0].BandResult1());
    ASSERT_NE(first, nullptr);
    const ZxPolyBrepData* second = DataOf(results[0].BandResult2());
    ASSERT_NE(second, nullptr);
    EXPECT_LE(first->pool->GetPoint(0)[0], 1.0f);
    EXPECT_GE(second->pool->GetPoint(0)[0], 1.5f);
  }
  // Bodies farther apart than BandMax: no band part, one result with empty band items.
  ZxDistanceParameters parameters(1e-6);
  parameters.SetAnyTessArg1(bodies.pointerA.Get());
  parameters.SetAnyTessArg2(bodies.pointerB.Get());
  SetBand(parameters, 10.0, 0.1, 0.2);
  ZxSArray<ZxDistanceResult> results;
  ASSERT_EQ(ZxDistance::Calculate(*bodies.polyA, *bodies.polyB, parameters, results), 0);
  for (const ZxDistanceResult& result : results)
  {
    EXPECT_TRUE(result.BandResult1().IsNull());
    EXPECT_TRUE(result.BandResult2().IsNull());
  }
}

namespace
{
ZxOccItemOptions Tessellated()
{
  ZxOccItemOptions options;
  options.chordHeight = 0.01;
  return options;
}
} // namespace

TEST(ZxDistanceModelsCollision, TwoBoxesBetweenContactAndSafety)
{
  InstallRecorder();
  // Boxes 0.15 apart, contact limit 0.1, safety distance 0.2: the facing faces are in the band;
  // the first record holds the exact 0.15.
  ZxPtr<ZxBrepModel> a = OccBoxItem({0, 0, 0}, {1, 1, 1}, Tessellated());
  ZxPtr<ZxBrepModel> b = OccBoxItem({1.15, 0, 0}, {2.15, 1, 1}, Tessellated());
  ASSERT_FALSE(a.IsNull());
  ASSERT_FALSE(b.IsNull());
  ZxPtr<ZxAnyTessDataPointer> pa = ZxTestPointer(a->GetTessellation().Get());
  ZxPtr<ZxAnyTessDataPointer> pb = ZxTestPointer(b->GetTessellation().Get());
  ZxDistanceParameters parameters(1e-7);
  parameters.SetAnyTessArg1(pa.Get());
  parameters.SetAnyTessArg2(pb.Get());
  parameters.SetCheckCollisionDistances(true, 0.2, 0.1, 0.01, false);
  ZxSArray<ZxDistanceResult> results;
  ASSERT_EQ(ZxDistance::Calculate(*a, *b, parameters, results), 0);
  ASSERT_EQ(results.GetCount(), 1u);
  EXPECT_NEAR(results[0].Result(), 0.15, 1e-7);
  const ZxPtr<ZxCollisionDistanceResult>& collision = results[0].CollisionResult();
  ASSERT_FALSE(collision.IsNull());
  EXPECT_EQ(collision->CollisionKind(), 0);
  const ZxArrayOfDistances& records = collision->ArrayOfDistances();
  ASSERT_GT(records.Size(), 0u);
  EXPECT_EQ(records[0].flags, ZxFacePairExactDistance);
  EXPECT_NEAR(records[0].lowerBound, 0.15, 1e-7);
  for (std::uint32_t i = 1; i < records.Size(); ++i)
    EXPECT_LE(records[int(i - 1)].lowerBound, records[int(i)].lowerBound);
  // Result1 on the second box.
  EXPECT_NEAR(WitnessOf(results[0].Result1()).x, 1.15, 1e-7);
  EXPECT_NEAR(WitnessOf(results[0].Result2()).x, 1.0, 1e-7);
  EXPECT_EQ(g_calls.back(), "end");

  // An interrupt answers -1 with no result.
  InstallRecorder(1);
  EXPECT_EQ(ZxDistance::Calculate(*a, *b, parameters, results), -1);
  EXPECT_EQ(results.GetCount(), 0u);
}

TEST(ZxDistanceModelsCollision, ASolidInsideAnotherAnswersZeroWithItsKind)
{
  InstallRecorder();
  // A small box well inside a big one: no face pair within the safety distance, yet they collide.
  ZxPtr<ZxBrepModel> big = OccBoxItem({0, 0, 0}, {10, 10, 10}, Tessellated());
  ZxPtr<ZxBrepModel> small = OccBoxItem({4, 4, 4}, {5, 5, 5}, Tessellated());
  ASSERT_FALSE(big.IsNull());
  ASSERT_FALSE(small.IsNull());
  ZxPtr<ZxAnyTessDataPointer> pBig = ZxTestPointer(big->GetTessellation().Get());
  ZxPtr<ZxAnyTessDataPointer> pSmall = ZxTestPointer(small->GetTessellation().Get());
  const ZxTestMesh bigMesh = ZxTestBoxMesh({0, 0, 0}, {10, 10, 10});
  const ZxTestMesh smallMesh = ZxTestBoxMesh({4, 4, 4}, {5, 5, 5});
  ZxPtr<ZxPolyBrepModel> bigPoly = ZxTestMakePolyBrepItem(bigMesh);
  ZxPtr<ZxPolyBrepModel> smallPoly = ZxTestMakePolyBrepItem(smallMesh);
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> bigTess = ZxTestMakeStoredTessData(bigMesh);
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> smallTess = ZxTestMakeStoredTessData(smallMesh);
  ZxPtr<ZxAnyTessDataPointer> pBigPoly = ZxTestPointer(bigTess.Get());
  ZxPtr<ZxAnyTessDataPointer> pSmallPoly = ZxTestPointer(smallTess.Get());
  struct Case
  {
    const char* name;
    const ZxRepresentationItem* first;
    const ZxRepresentationItem* second;
    const ZxAnyTessDataPointer* tess1;
    const ZxAnyTessDataPointer* tess2;
    int kind;
  };
  const std::vector<Case> cases = {
    {"exact, small first", small.Get(), big.Get(), pSmall.Get(), pBig.Get(), 6},
    {"exact, big first", big.Get(), small.Get(), pBig.Get(), pSmall.Get(), 7},
    {"meshes", smallPoly.Get(), bigPoly.Get(), pSmallPoly.Get(), pBigPoly.Get(), 6},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    ZxDistanceParameters parameters(1e-7);
    parameters.SetAnyTessArg1(c.tess1);
    parameters.SetAnyTessArg2(c.tess2);
    parameters.SetCheckCollisionDistances(true, 1.0, 0.1, 0.01, false);
    ZxSArray<ZxDistanceResult> results;
    ASSERT_EQ(ZxDistance::Calculate(*c.first, *c.second, parameters, results), 0);
    ASSERT_EQ(results.GetCount(), 1u);
    EXPECT_EQ(results[0].Result(), 0.0);
    const ZxPtr<ZxCollisionDistanceResult>& collision = results[0].CollisionResult();
    ASSERT_FALSE(collision.IsNull());
    EXPECT_EQ(collision->CollisionKind(), c.kind);
    EXPECT_NE(collision->Boxes1(), nullptr);
    EXPECT_NE(collision->Boxes2(), nullptr);
  }
  // Apart and beyond the safety distance: no result, no inclusion.
  ZxPtr<ZxBrepModel> away = OccBoxItem({20, 0, 0}, {21, 1, 1}, Tessellated());
  ZxPtr<ZxAnyTessDataPointer> pAway = ZxTestPointer(away->GetTessellation().Get());
  ZxDistanceParameters parameters(1e-7);
  parameters.SetAnyTessArg1(pSmall.Get());
  parameters.SetAnyTessArg2(pAway.Get());
  parameters.SetCheckCollisionDistances(true, 1.0, 0.1, 0.01, false);
  ZxSArray<ZxDistanceResult> results;
  ASSERT_EQ(ZxDistance::Calculate(*small, *away, parameters, results), 0);
  EXPECT_EQ(results.GetCount(), 0u);
}
