// The distance band search end to end: slabs facing each other, groups of bodies, interrupts.
#include <cfloat>
#include <cmath>
#include <array>
#include <map>

#include <gtest/gtest.h>

#include <zx/base/ZxgMemory.h>
#include <zx/tess/ZxTessIterators.h>

#include "ZxTestMeshes.h"
#include "distance/ZxDistanceBand.h"
#include "distance/ZxDistanceProgress.h"

namespace
{
struct Slab
{
  Slab(double z0, double z1)
    : mesh(ZxTestBoxMesh(ZxgVector3d(0, 0, z0), ZxgVector3d(10, 10, z1))),
      data(ZxTestMakeStoredTessData(mesh)),
      tess(ZxTestPointer(data.Get()))
  {
  }
  ZxTestMesh mesh;
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> data;
  ZxPtr<ZxAnyTessDataPointer> tess;
};

// The colour bytes of the raw band part by the height of their points: height -> (r, g, b).
std::map<double, std::array<int, 3>> ColoursByHeight(ZxStoredSRawTessData& raw)
{
  std::map<double, std::array<int, 3>> out;
  const ZxTArray<std::uint8_t>& bytes = raw.record.colours;
  ZxAnyIteratorPoint iterator(&raw.record, &raw);
  const std::uint32_t* offset = nullptr;
  std::uint32_t i = 1;
  const float* c = raw.GetCoordinates();
  while (iterator.NextPointIndex(offset) != ZxIteratorDone && i + 2 < bytes.GetCount())
  {
    const double z = std::round(c[*offset + 2] * 1000.0) / 1000.0;
    const std::array<int, 3> rgb = {bytes[int(i)], bytes[int(i + 1)], bytes[int(i + 2)]};
    auto [it, fresh] = out.emplace(z, rgb);
    if (!fresh && it->second != rgb)
      it->second = {-1, -1, -1};  // two colours at one height
    i += 3;
  }
  return out;
}

void Release(ZxGraphDistBandResult& result)
{
  for (ZxStoredSRawTessData*& raw : result.RawTessData)
  {
    const ZxPtr<ZxStoredSRawTessData> held(raw);
    raw = nullptr;
  }
  for (ZxSource*& source : result.Sources)
  {
    delete source;
    source = nullptr;
  }
}

int g_interrupt = 0;
int g_steps = 0;
void CountStep(int)
{
  ++g_steps;
}
} // namespace

TEST(DistanceBandSearch, FacingSlabsAreInTheBandOrInner)
{
  struct Case
  {
    double gap;
    std::array<int, 3> facing;  // colour of the facing side
  };
  const Case cases[] = {{5.0, {0, 0, 255}}, {3.5, {255, 0, 0}}};
  for (const Case& c : cases)
  {
    const Slab lower(0.0, 2.0), upper(2.0 + c.gap, 4.0 + c.gap);
    ZxGDBandParamMultiTess param(4.0, 6.0, 1.0, 1e-6, 1e-12);
    param.VertexColors = true;
    param.AddAnyTessDataPointer(true, lower.tess.Get(), nullptr);
    param.AddAnyTessDataPointer(false, upper.tess.Get(), nullptr);
    ZxGraphDistBandResult result;
    ASSERT_EQ(ZxGDBandMultiTess::DistanceBandMinimize(param, result), 0);
    ASSERT_EQ(result.PairDistances.GetCount(), 1u);
    EXPECT_EQ(result.PairDistances[0], 4.0);
    ASSERT_EQ(result.RawTessData.GetCount(), 2u);
    for (int side = 0; side < 2; ++side)
    {
      ASSERT_NE(result.RawTessData[side], nullptr) << c.gap;
      const auto colours = ColoursByHeight(*result.RawTessData[side]);
      const double facing = side == 0 ? 2.0 : 2.0 + c.gap, far = side == 0 ? 0.0 : 4.0 + c.gap;
      ASSERT_TRUE(colours.count(facing)) << c.gap;
      EXPECT_EQ(colours.at(facing), c.facing) << c.gap << " side " << side;
      if (c.gap == 5.0)
      {
        ASSERT_TRUE(colours.count(far));
        EXPECT_EQ(colours.at(far), (std::array<int, 3>{128, 128, 128})) << "far side outer";
      }
    }
    Release(result);
  }
}

TEST(DistanceBandSearch, BodiesBeyondTheOuterLimitHaveNoBand)
{
  const Slab lower(0.0, 2.0), upper(9.0, 11.0);  // 7 apart
  ZxGDBandParamMultiTess param(4.0, 6.0, 1.0, 1e-6, 1e-12);
  param.AddAnyTessDataPointer(true, lower.tess.Get(), nullptr);
  param.AddAnyTessDataPointer(false, upper.tess.Get(), nullptr);
  ZxGraphDistBandResult result;
  ASSERT_EQ(ZxGDBandMultiTess::DistanceBandMinimize(param, result), 0);
  ASSERT_EQ(result.RawTessData.GetCount(), 2u);
  EXPECT_EQ(result.RawTessData[0], nullptr);
  EXPECT_EQ(result.RawTessData[1], nullptr);
  EXPECT_EQ(result.BandData[0].Get(), nullptr);

  ZxGDBandParamMultiTess empty;
  EXPECT_EQ(ZxGDBandMultiTess::DistanceBandMinimize(empty, result), -1);
}

TEST(DistanceBandSearch, ThreeBodiesOfOneGroupGiveTheirPairsInOrder)
{
  const ZxgMemoryCounters before = ZxgGetMemoryCounters();
  {
    // Bodies 0 and 1 are 5 apart, 2 is far from both.
    const Slab s0(0.0, 2.0), s1(7.0, 9.0), s2(100.0, 102.0);
    ZxGDBandParamMultiTess param(4.0, 6.0, 2.0, 1e-6, 1e-12);
    param.AddAnyTessDataPointer(true, s0.tess.Get(), nullptr);
    param.AddAnyTessDataPointer(true, s1.tess.Get(), nullptr);
    param.AddAnyTessDataPointer(true, s2.tess.Get(), new ZxMatrix);
    ZxGraphDistBandResult result;
    S_io_and_progress block = ZxMakeDefaultIoAndProgress();
    block.ProgressStep = &CountStep;
    ASSERT_EQ(DistanceSetIoAndProgress(block, nullptr), 0);
    ASSERT_EQ(ZxGDBandMultiTess::DistanceBandMinimize(param, result), 0);
    EXPECT_EQ(g_steps, 3);
    ASSERT_EQ(result.BandData.GetCount(), 6u);
    ASSERT_EQ(result.RawTessData.GetCount(), 6u);
    ASSERT_EQ(result.PairDistances.GetCount(), 3u);
    EXPECT_NE(result.RawTessData[0], nullptr);  // pair (0, 1), both directions
    EXPECT_NE(result.RawTessData[1], nullptr);
    for (int k = 2; k < 6; ++k)
      EXPECT_EQ(result.RawTessData[k], nullptr) << k;  // pairs (0, 2) and (1, 2)
    EXPECT_NEAR(result.PairDistances[0], 5.0, 1e-9);
    EXPECT_EQ(result.PairDistances[1], DBL_MAX);
    EXPECT_EQ(result.PairDistances[2], DBL_MAX);
    Release(result);
  }
  const ZxgMemoryCounters after = ZxgGetMemoryCounters();
  EXPECT_EQ(after.objects, before.objects);
  EXPECT_EQ(after.rawBlocks, before.rawBlocks);
}

TEST(DistanceBandSearch, AnInterruptLeavesNothingHalfMade)
{
  const ZxgMemoryCounters before = ZxgGetMemoryCounters();
  {
    const Slab lower(0.0, 2.0), upper(7.0, 9.0);
    ZxGDBandParamMultiTess param(4.0, 6.0, 1.0, 1e-6, 1e-12);
    param.AddAnyTessDataPointer(true, lower.tess.Get(), nullptr);
    param.AddAnyTessDataPointer(false, upper.tess.Get(), nullptr);
    S_io_and_progress block = ZxMakeDefaultIoAndProgress();
    block.InterruptFlag = &g_interrupt;
    g_interrupt = 1;
    ASSERT_EQ(DistanceSetIoAndProgress(block, nullptr), 0);
    ZxGraphDistBandResult result;
    ASSERT_EQ(ZxGDBandMultiTess::DistanceBandMinimize(param, result), 0);
    ASSERT_EQ(result.RawTessData.GetCount(), 2u);
    EXPECT_EQ(result.RawTessData[0], nullptr);
    EXPECT_EQ(result.RawTessData[1], nullptr);
    EXPECT_EQ(result.Sources[0], nullptr);
    g_interrupt = 0;
  }
  const ZxgMemoryCounters after = ZxgGetMemoryCounters();
  EXPECT_EQ(after.objects, before.objects);
  EXPECT_EQ(after.rawBlocks, before.rawBlocks);
}

TEST(DistanceBandSearch, TessellationArraysBandIntoTheirMergedData)
{
  // Arrays on normalised pools (as exact models' face tessellations come).
  auto array = [](double z0, double z1) {
    return ZxTestMakeNormalArrayOfTessData(ZxTestBoxMesh(ZxgVector3d(0, 0, z0), ZxgVector3d(10, 10, z1)));
  };
  ZxPtr<ZxArrayOfTessData> a = array(0.0, 2.0), b = array(7.0, 9.0);
  ZxGDPTessTess arrays;
  arrays.Tolerance = 1e-6;
  arrays.arrayA = a.Get();
  arrays.arrayB = b.Get();
  const ZxGDBandParam band(4.0, 6.0, 1.0);
  ZxGraphDistBandResult result;
  ASSERT_EQ(TessTessDistanceBandMinimize(arrays, band, result), 0);
  ASSERT_EQ(result.BandData.GetCount(), 2u);
  ASSERT_NE(result.BandData[0].Get(), nullptr);
  ASSERT_NE(result.BandData[1].Get(), nullptr);
  // Every triangle of each band part lies in exactly one style range.
  for (int side = 0; side < 2; ++side)
  {
    const ZxPolyBrepData& data = *result.BandData[side];
    std::uint32_t covered = 0;
    for (const ZxTriangleRange& r : data.ranges)
      covered += r.last - r.first + 1;
    EXPECT_EQ(covered, data.GetNumberOfTriangles()) << side;
  }
  EXPECT_EQ(result.PairDistances[0], 4.0);
  Release(result);
}
