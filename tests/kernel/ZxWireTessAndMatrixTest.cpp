#include <cmath>

#include <gtest/gtest.h>

#include <zx/containers/ZxPtr.h>
#include <zx/curves/ZxgConics.h>
#include <zx/geom/ZxMatrix.h>
#include <zx/tess/ZxGraphicParameters.h>
#include <zx/tess/ZxStoredWTessData.h>

#include "ZxCurveTest.h"

namespace
{
ZxMatrix Translation(double x, double y, double z)
{
  ZxMatrix m;
  m[12] = x;
  m[13] = y;
  m[14] = z;
  return m;
}

// Quarter turn about z (row vectors: x -> y).
ZxMatrix QuarterTurn()
{
  ZxMatrix m;
  m[0] = 0.0;
  m[1] = 1.0;
  m[4] = -1.0;
  m[5] = 0.0;
  return m;
}

void Move(const ZxMatrix& m, double p[3])
{
  TransformPoint(m, p, p, true);
}
} // namespace

TEST(MatrixProduct, PreMultiplyMovesByTheArgumentFirst)
{
  // this = translation (10, 0, 0), m = quarter turn: the result turns first, then translates.
  ZxMatrix a = Translation(10.0, 0.0, 0.0);
  a.PreMultiply(QuarterTurn());
  double p[3] = {1.0, 0.0, 0.0};
  Move(a, p);
  EXPECT_DOUBLE_EQ(p[0], 10.0);
  EXPECT_DOUBLE_EQ(p[1], 1.0);
  EXPECT_DOUBLE_EQ(p[2], 0.0);

  // The other order: translate first, then turn.
  ZxMatrix b = QuarterTurn();
  b.PreMultiply(Translation(10.0, 0.0, 0.0));
  double q[3] = {1.0, 0.0, 0.0};
  Move(b, q);
  EXPECT_DOUBLE_EQ(q[0], 0.0);
  EXPECT_DOUBLE_EQ(q[1], 11.0);
}

TEST(MatrixProduct, IdentityLeavesUnchangedAndSelfSquares)
{
  ZxMatrix a = QuarterTurn();
  a[12] = 3.0;
  const ZxMatrix before = a;
  a.PreMultiply(ZxMatrix());
  EXPECT_TRUE(a.IsEqual(before, 0.0));

  // Squaring a quarter turn with a translation: two turns and the translation twice.
  a.PreMultiply(a);
  double p[3] = {1.0, 0.0, 0.0};
  Move(a, p);
  double r[3] = {1.0, 0.0, 0.0};
  Move(before, r);
  Move(before, r);
  EXPECT_DOUBLE_EQ(p[0], r[0]);
  EXPECT_DOUBLE_EQ(p[1], r[1]);
  EXPECT_DOUBLE_EQ(p[2], r[2]);

  // The scratch matrix itself as argument.
  ZxMatrix c = Translation(1.0, 2.0, 3.0);
  g_ZxScratchMatrix() = Translation(1.0, 0.0, 0.0);
  c.PreMultiply(g_ZxScratchMatrix());
  EXPECT_DOUBLE_EQ(c[12], 2.0);
  EXPECT_DOUBLE_EQ(c[13], 2.0);
}

using WireTessTest = ZxCurveLeakTest;

TEST_F(WireTessTest, CircleTessellationKeepsPolylineOrderAndChordHeight)
{
  ZxgAxis2Placement placement;
  placement.location = ZxgVector3d(5.0, 0.0, 0.0);
  ZxPtr<ZxgCircle> circle;
  ASSERT_EQ(ZxgCircle::Create(placement, 2.0, circle), 0);
  const double chord = 0.01;
  ZxPtr<ZxStoredWTessData> wire = ZxStoredWTessData::TessellateCurve(*circle, nullptr, chord, 0.0);
  ASSERT_NE(wire.Get(), nullptr);
  EXPECT_TRUE(wire->IsKindOf(ZxTypeId_WireTessData));
  EXPECT_TRUE(wire->IsKindOf(ZxTypeId_StoredTessData));
  EXPECT_FALSE(wire->IsKindOf(ZxTypeId_StoredSolidTessData));
  const std::uint32_t n = wire->GetNumberOfPoints();
  ASSERT_GT(n, 8u);
  EXPECT_EQ(wire->GetDataSize(), 12u * n);
  std::uint32_t faces = 7;
  EXPECT_EQ(wire->GetFaceRecords(faces), nullptr);
  EXPECT_EQ(faces, 0u);

  // Every point on the circle, every chord's midpoint within the chord height, the angle growing
  // monotonically (polyline order), the polyline closed.
  const float* c = wire->GetCoordinates();
  double previous = -1.0;
  for (std::uint32_t i = 0; i < n; ++i)
  {
    const double x = c[3 * i] - 5.0, y = c[3 * i + 1];
    EXPECT_NEAR(std::hypot(x, y), 2.0, 1e-6);
    double angle = std::atan2(y, x);
    if (angle < 0.0 || (i == n - 1 && angle < 1e-6))
      angle += 2.0 * M_PI;
    EXPECT_GT(angle, previous - 1e-9);
    previous = angle;
    if (i + 1 < n)
    {
      const double mx = 0.5 * (c[3 * i] + c[3 * i + 3]) - 5.0, my = 0.5 * (c[3 * i + 1] + c[3 * i + 4]);
      EXPECT_LE(2.0 - std::hypot(mx, my), chord * 1.001);
    }
  }

  // Its box under a matrix: the circle's box moved.
  ZxgBoundingBox box;
  const ZxMatrix m = Translation(0.0, 0.0, 7.0);
  ASSERT_EQ(wire->ComputeBox(box, &m), 0);
  EXPECT_NEAR(box.min.x, 3.0, 1e-6);
  EXPECT_NEAR(box.max.x, 7.0, 1e-6);
  EXPECT_NEAR(box.min.y, -2.0, 1e-3);
  EXPECT_NEAR(box.max.y, 2.0, 1e-3);
  EXPECT_DOUBLE_EQ(box.min.z, 7.0);
  EXPECT_DOUBLE_EQ(box.max.z, 7.0);

  // The record's form gives the same samples as its values.
  ZxGraphicParameters parameters;
  parameters.chordHeight = chord;
  parameters.angularDeflection = 0.0;
  ZxPtr<ZxStoredWTessData> again = ZxStoredWTessData::TessellateCurve(*circle, nullptr, parameters);
  ASSERT_NE(again.Get(), nullptr);
  EXPECT_EQ(again->GetNumberOfPoints(), n);
}
