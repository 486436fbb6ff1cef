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

// Areas of a band part's triangles by their range style: inner, band, any other.
std::array<double, 3> AreasByStyle(const ZxPolyBrepData& part, const ZxGDBandParam& band)
{
  const std::uint16_t innerStyle = BandStyleIndex(band.InnerColor, band.InnerTransparency);
  const std::uint16_t bandStyle = BandStyleIndex(band.BandColor, band.BandTransparency);
  std::array<double, 3> areas = {0.0, 0.0, 0.0};
  for (const ZxTriangleRange& range : part.ranges)
  {
    for (std::uint32_t t = range.first; t <= range.last; ++t)
    {
      std::uint32_t c[3];
      if (part.GetTriangleCorners(t, c) != 0)
        continue;
      const float* p0 = part.pool->GetPoint(c[0]);
      const float* p1 = part.pool->GetPoint(c[1]);
      const float* p2 = part.pool->GetPoint(c[2]);
      const ZxgVector3d e1(p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]), e2(p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]);
      const int k = range.style == innerStyle ? 0 : (range.style == bandStyle ? 1 : 2);
      areas[k] += 0.5 * e1.Cross(e2).Length();
    }
  }
  return areas;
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

TEST(DistanceBandSearch, SphereOverAPlateGivesDiscRingAndCaps)
{
  // A sphere of radius 1 whose centre is 1.5 above a plate of 8 x 8, limits 0.75 and 1.4. The
  // plate's inner part is the disc of radius sqrt((r + BandMin)^2 - h^2), its band the ring out to
  // sqrt((r + BandMax)^2 - h^2); the sphere's points within d of the plate form the cap of height
  // d - (h - r), of area 2 pi r (d - (h - r)). Both bodies placed together by one matrix: unplaced,
  // and turned, scaled by s and moved far away, with the limits and the refine length scaled too.
  const double r = 1.0, h = 1.5, bandMin = 0.75, bandMax = 1.4, refine = 0.08;
  ZxTestMesh plate = ZxTestPlaneGridMesh(16, 16, 0.5, 0.5);
  for (ZxgVector3d& p : plate.points)
    p = p - ZxgVector3d(4, 4, 0);
  const ZxTestMesh sphere = ZxTestUvSphereMesh(ZxgVector3d(0, 0, h), r, 32, 16);
  double sphereArea = 0.0;
  for (std::size_t t = 0; t < sphere.triangles.size(); ++t)
  {
    const auto c = sphere.Corners(t);
    sphereArea += 0.5 * (c[1] - c[0]).Cross(c[2] - c[0]).Length();
  }
  ZxPtr<ZxArrayOfTessData> plateArray = ZxTestMakeNormalArrayOfTessData(plate);
  ZxPtr<ZxArrayOfTessData> sphereArray = ZxTestMakeNormalArrayOfTessData(sphere);
  const double pi = 3.14159265358979323846;
  for (const double s : {1.0, 2.5})
  {
    SCOPED_TRACE(testing::Message() << "scale " << s);
    ZxMatrix placed;
    if (s != 1.0)
    {
      // Rows: the images of X, Y and Z (a turn of 0.6 about (1, 2, 2) / 3), times s.
      const double c = std::cos(0.6), n = std::sin(0.6), k[3] = {1.0 / 3, 2.0 / 3, 2.0 / 3};
      for (int i = 0; i < 3; ++i)
      {
        for (int j = 0; j < 3; ++j)
        {
          double v = (i == j ? c : 0.0) + (1.0 - c) * k[i] * k[j];
          const int e = 3 - i - j;  // the third index of the cross term
          if (i != j)
            v += ((j == (i + 1) % 3) ? 1.0 : -1.0) * n * k[e];
          placed.m[4 * i + j] = s * v;
        }
      }
      placed.m[12] = 120.0;
      placed.m[13] = -75.0;
      placed.m[14] = 40.0;
    }
    ZxGDPTessTess arrays;
    arrays.Tolerance = 1e-6;
    arrays.arrayA = plateArray.Get();
    arrays.arrayB = sphereArray.Get();
    arrays.matrixA = s != 1.0 ? &placed : nullptr;
    arrays.matrixB = arrays.matrixA;
    const ZxGDBandParam band(s * bandMin, s * bandMax, s * refine);
    ZxGraphDistBandResult result;
    ASSERT_EQ(TessTessDistanceBandMinimize(arrays, band, result), 0);
    ASSERT_EQ(result.BandData.GetCount(), 2u);
    ASSERT_NE(result.BandData[0].Get(), nullptr);
    ASSERT_NE(result.BandData[1].Get(), nullptr);
    const std::array<double, 3> onPlate = AreasByStyle(*result.BandData[0], band);
    const std::array<double, 3> onSphere = AreasByStyle(*result.BandData[1], band);
    const double s2 = s * s;
    // Every triangle in one range: the parts add up to the body.
    EXPECT_NEAR(onPlate[0] + onPlate[1] + onPlate[2], 64.0 * s2, 1e-4 * s2);
    EXPECT_NEAR(onSphere[0] + onSphere[1] + onSphere[2], sphereArea * s2, 1e-4 * s2);
    // A triangle left straddling a limit is at most the refine length across: each part is right
    // within a strip of that width along its limits.
    const double innerRadius = std::sqrt((r + bandMin) * (r + bandMin) - h * h);
    const double outerRadius = std::sqrt((r + bandMax) * (r + bandMax) - h * h);
    EXPECT_NEAR(onPlate[0], pi * innerRadius * innerRadius * s2, 2 * pi * innerRadius * refine * s2);
    EXPECT_NEAR(onPlate[1], pi * (outerRadius * outerRadius - innerRadius * innerRadius) * s2,
                2 * pi * (innerRadius + outerRadius) * refine * s2);
    // The caps: heights 0.25 and 0.9, no ring of the sphere's points on their rims. The facets lie inside
    // the sphere by a fraction of the sphere's area, allowed for beside the strips.
    const double innerCap = bandMin - (h - r), outerCap = bandMax - (h - r);
    const double innerRim = std::sqrt(1.0 - (1.0 - innerCap) * (1.0 - innerCap));
    const double outerRim = std::sqrt(1.0 - (1.0 - outerCap) * (1.0 - outerCap));
    const double facets = 4 * pi * r * r - sphereArea;
    EXPECT_NEAR(onSphere[0], 2 * pi * r * innerCap * s2, (2 * pi * innerRim * refine + facets) * s2);
    EXPECT_NEAR(onSphere[1], 2 * pi * r * (outerCap - innerCap) * s2,
                (2 * pi * (innerRim + outerRim) * refine + facets) * s2);
    Release(result);
  }
}
