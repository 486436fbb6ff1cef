#pragma once
// Shared fixtures of the curve tests.
#include <gtest/gtest.h>

#include <zx/base/ZxgMemory.h>
#include <zx/curves/ZxgLine.h>

// Checks that a test releases every curve object and raw block it made.
class ZxCurveLeakTest : public ::testing::Test
{
protected:
  void SetUp() override { m_start = ZxgGetMemoryCounters(); }
  void TearDown() override
  {
    const ZxgMemoryCounters end = ZxgGetMemoryCounters();
    EXPECT_EQ(end.objects, m_start.objects) << "curve objects leaked";
    EXPECT_EQ(end.rawBlocks, m_start.rawBlocks) << "raw blocks leaked";
  }
  ZxgMemoryCounters m_start;
};

inline ZxgVector3d CurvePointAt(const ZxgCurve& curve, double t)
{
  ZxgVector3d c[1];
  EXPECT_EQ(curve.EvaluateAt(t, 0, c), 0);
  return c[0];
}

// The straight segment a b as a line trimmed to [0, |b - a|] (count 0).
inline ZxgLine* MakeSegment(const ZxgVector3d& a, const ZxgVector3d& b)
{
  ZxgVector3d d = b - a;
  const double length = d.Length();
  d.Normalize();
  ZxgLine* line = nullptr;
  EXPECT_EQ(ZxgLine::Create(a, d, line), 0);
  if (line != nullptr)
  {
    EXPECT_EQ(line->SetInterval(ZxgInterval(0.0, length)), 0);
  }
  return line;
}
