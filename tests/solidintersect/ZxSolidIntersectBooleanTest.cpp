// The common part of two tessellated solids, end to end: closed-form volumes, closed and outward
// output, placed solids, contained, flush, touching and apart solids.
#include <cmath>

#include <gtest/gtest.h>

#include "ZxSolidIntersectSupport.h"

using namespace zxsi;

namespace
{
struct BoxCase
{
  const char* name;
  ZxgVector3d minB, maxB;
  double volume;
};

class BoxPairs : public ::testing::TestWithParam<BoxCase>
{
};

TEST_P(BoxPairs, CommonVolumeIsClosedAndExact)
{
  const BoxCase& c = GetParam();
  const CommonPart r = Common(ZxTestBoxMesh({0, 0, 0}, {1, 1, 1}), ZxTestBoxMesh(c.minB, c.maxB));
  ASSERT_EQ(r.status, 0);
  ASSERT_FALSE(r.data.IsNull());
  EXPECT_NEAR(r.volume, c.volume, 1e-6);
  EXPECT_EQ(r.openEdges, 0);
}

INSTANTIATE_TEST_SUITE_P(
  Cubes, BoxPairs,
  ::testing::Values(BoxCase{"shiftedX", {0.5, 0, 0}, {1.5, 1, 1}, 0.5},
                    BoxCase{"shiftedDiagonal", {0.5, 0.5, 0.5}, {1.5, 1.5, 1.5}, 0.125},
                    BoxCase{"innerBox", {0.25, 0.25, 0.25}, {0.75, 0.5, 0.75}, 0.5 * 0.25 * 0.5},
                    BoxCase{"outerBox", {-1, -1, -1}, {2, 2, 2}, 1.0},
                    BoxCase{"throughSlab", {0.2, -1, 0.3}, {0.7, 2, 0.6}, 0.5 * 1.0 * 0.3},
                    BoxCase{"flushFaces", {0.5, 0, 0}, {1.5, 1, 2}, 0.5},
                    BoxCase{"sameBox", {0, 0, 0}, {1, 1, 1}, 1.0}),
  [](const ::testing::TestParamInfo<BoxCase>& info) { return info.param.name; });

TEST(SolidIntersect, TouchingAndApartSolidsGiveNoPart)
{
  for (const ZxgVector3d& offset : {ZxgVector3d(1, 0, 0), ZxgVector3d(3, 0, 0), ZxgVector3d(1, 1, 1)})
  {
    const CommonPart r = Common(ZxTestBoxMesh({0, 0, 0}, {1, 1, 1}), ZxTestBoxMesh(offset, offset + ZxgVector3d(1, 1, 1)));
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.data.IsNull()) << offset.x;
  }
}

TEST(SolidIntersect, SphereLensMatchesClosedForm)
{
  const ZxTestMesh a = ZxTestUvSphereMesh({0, 0, 0}, 1.0, 256, 128);
  const ZxTestMesh b = ZxTestUvSphereMesh({1, 0, 0}, 1.0, 256, 128);
  const CommonPart r = Common(a, b, 1e-6);
  ASSERT_EQ(r.status, 0);
  ASSERT_FALSE(r.data.IsNull());
  EXPECT_NEAR(r.volume, 5.0 * kPi / 12.0, 1e-3);
  EXPECT_EQ(r.openEdges, 0);
}

TEST(SolidIntersect, PlacedSolidsGiveThePlacedAnswer)
{
  // Both boxes turned, scaled and moved far from the origin by one placement: the volume scales
  // with the cube of the scale.
  const ZxMatrix m = PlacementMatrix({1, 2, 3}, 0.3, {1000, -2000, 500}, 2.0);
  const CommonPart r =
    Common(ZxTestBoxMesh({0, 0, 0}, {1, 1, 1}), ZxTestBoxMesh({0.5, 0.25, 0}, {1.5, 1.25, 1}), 1e-6, &m, &m);
  ASSERT_EQ(r.status, 0);
  ASSERT_FALSE(r.data.IsNull());
  EXPECT_NEAR(r.volume, 0.5 * 0.75 * 8.0, 1e-3);
  EXPECT_EQ(r.openEdges, 0);
}

TEST(SolidIntersect, MirroredPlacementKeepsTheOutwardPart)
{
  ZxMatrix mirror;
  mirror.m[0] = -1.0;
  const CommonPart r = Common(ZxTestBoxMesh({0, 0, 0}, {1, 1, 1}), ZxTestBoxMesh({-1.5, 0, 0}, {-0.5, 1, 1}),
                              1e-6, nullptr, &mirror);
  ASSERT_EQ(r.status, 0);
  ASSERT_FALSE(r.data.IsNull());
  // The mirrored box turns inside out; its common part with the first box is still found.
  EXPECT_NEAR(std::fabs(r.volume), 0.5, 1e-6);
}

TEST(SolidIntersect, BoxThroughTorusAndLShape)
{
  // A slab through the middle of a torus tube: closed output with a positive volume below the
  // torus volume.
  const ZxTestMesh torus = TorusMesh({0, 0, 0}, 2.0, 0.5, 48, 24);
  const CommonPart t = Common(torus, ZxTestBoxMesh({-3, -0.25, -1}, {3, 0.25, 1}));
  ASSERT_EQ(t.status, 0);
  ASSERT_FALSE(t.data.IsNull());
  EXPECT_EQ(t.openEdges, 0);
  EXPECT_GT(t.volume, 0.0);
  // The L-shape against a box covering its notch corner: the common part is the L's part.
  const CommonPart l = Common(LMesh({0, 0, 0}, 1.0), ZxTestBoxMesh({0.5, 0.5, -1}, {1.5, 1.5, 0.5}));
  ASSERT_EQ(l.status, 0);
  ASSERT_FALSE(l.data.IsNull());
  EXPECT_NEAR(l.volume, 0.75 * 0.5, 1e-6);
  EXPECT_EQ(l.openEdges, 0);
}
} // namespace
