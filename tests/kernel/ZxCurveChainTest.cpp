#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include <zx/curves/ZxgChain.h>
#include <zx/curves/ZxgConics.h>
#include <zx/curves/ZxgLine.h>
#include <zx/curves/ZxgPolyLine.h>
#include <zx/tess/ZxGraphicParameters.h>

#include "ZxCurveTest.h"

namespace
{
constexpr double kPi = std::numbers::pi;

ZxgCurve* Segment(const ZxgVector3d& a, const ZxgVector3d& b)
{
  return MakeSegment(a, b);
}

// Arc of the unit circle around centre from angle a to b (degrees); reversed runs from b to a on
// a circle of the opposite orientation.
ZxgCurve* Arc(const ZxgVector3d& centre, double a, double b, bool reversed)
{
  ZxgAxis2Placement placement;
  placement.location = centre;
  if (reversed)
    placement.yAxis = ZxgVector3d(0.0, -1.0, 0.0);
  ZxgCircle* circle = nullptr;
  EXPECT_EQ(ZxgCircle::Create(placement, 1.0, circle), 0);
  EXPECT_EQ(circle->SetInterval(reversed ? ZxgInterval(-b, -a) : ZxgInterval(a, b)), 0);
  return circle;
}

using ChainTest = ZxCurveLeakTest;

ZxgVector3d PointAt(const ZxgCurve& curve, double t)
{
  return CurvePointAt(curve, t);
}
} // namespace

TEST_F(ChainTest, ShuffledReversedPiecesOfASquareAndACircleMakeTwoClosedChains)
{
  const ZxgVector3d centre(10.0, 0.0, 0.0);
  // Square of side 2 (edges 0-3, two given backwards) and a circle in four arcs (two backwards),
  // shuffled together.
  ZxTArray<ZxgCurve*> pieces;
  pieces.Add(Arc(centre, 180.0, 270.0, true));
  pieces.Add(Segment(ZxgVector3d(2, 0, 0), ZxgVector3d(2, 2, 0)));
  pieces.Add(Arc(centre, 0.0, 90.0, false));
  pieces.Add(Segment(ZxgVector3d(0, 2, 0), ZxgVector3d(0, 0, 0)));
  pieces.Add(Segment(ZxgVector3d(2, 0, 0), ZxgVector3d(0, 0, 0)));  // reversed bottom
  pieces.Add(Arc(centre, 270.0, 360.0, false));
  pieces.Add(Segment(ZxgVector3d(0, 2, 0), ZxgVector3d(2, 2, 0)));  // reversed top
  pieces.Add(Arc(centre, 90.0, 180.0, true));

  const double tolerance = 1e-9;
  ZxTArray<ZxgCurve*> chains;
  ASSERT_EQ(ChainCurves(pieces, tolerance, chains), 0);
  ASSERT_EQ(chains.GetCount(), 2u);
  const double lengths[2] = {2.0 * kPi, 8.0};  // the first chain starts at the first piece, an arc
  for (int c = 0; c < 2; ++c)
  {
    ASSERT_TRUE(chains[c]->IsKindOf(ZxTypeId_CompositeCurve));
    auto* chain = static_cast<ZxgCompositeCurve*>(chains[c]);
    EXPECT_EQ(chain->GetSegmentCount(), 4);
    EXPECT_TRUE(chain->GetClosedFlag());
    EXPECT_TRUE(chain->IsClosed(&tolerance));
    EXPECT_NEAR(chain->ComputeLength(), lengths[c], 1e-10);
    // Connected: at every join the two segments meet.
    ZxgInterval interval;
    ZxTArray<ZxgCurve*> basis;
    ZxSArray<ZxgInterval> intervals;
    ASSERT_EQ(chain->GetSegments(interval, basis, intervals), 0);
    double join = 0.0;
    for (int i = 0; i + 1 < 4; ++i)
    {
      join += intervals[i].Length();
      const ZxgVector3d before = PointAt(*chain, join - 1e-9), after = PointAt(*chain, join + 1e-9);
      EXPECT_LT((before - after).Length(), 1e-8) << "chain " << c << " join " << i;
    }
  }
  for (ZxgCurve* chain : chains)
    delete chain;  // takes the count-0 pieces with it
}

TEST_F(ChainTest, OpenPiecesStayApartAndTheChainGrowsAtBothEnds)
{
  ZxTArray<ZxgCurve*> pieces;
  pieces.Add(Segment(ZxgVector3d(1, 0, 0), ZxgVector3d(2, 0, 0)));
  pieces.Add(Segment(ZxgVector3d(5, 5, 5), ZxgVector3d(6, 5, 5)));  // far away
  pieces.Add(Segment(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 0, 0)));  // before the first
  pieces.Add(Segment(ZxgVector3d(3, 0, 0), ZxgVector3d(2, 0, 0)));  // after it, reversed
  ZxTArray<ZxgCurve*> chains;
  ASSERT_EQ(ChainCurves(pieces, 1e-6, chains), 0);
  ASSERT_EQ(chains.GetCount(), 2u);
  auto* line = static_cast<ZxgCompositeCurve*>(chains[0]);
  ASSERT_EQ(line->GetSegmentCount(), 3);
  EXPECT_FALSE(line->GetClosedFlag());
  EXPECT_EQ(line->GetSegment(0), pieces[2]);
  EXPECT_FALSE(line->GetSense(2));
  const ZxgVector3d start = PointAt(*line, line->GetInterval().start);
  const ZxgVector3d end = PointAt(*line, line->GetInterval().end);
  EXPECT_NEAR(start.x, 0.0, 1e-15);
  EXPECT_NEAR(end.x, 3.0, 1e-15);
  EXPECT_EQ(static_cast<ZxgCompositeCurve*>(chains[1])->GetSegmentCount(), 1);
  for (ZxgCurve* chain : chains)
    delete chain;

  // Refusals leave nothing made.
  ZxTArray<ZxgCurve*> none;
  ZxTArray<ZxgCurve*> bad;
  bad.Add(nullptr);
  EXPECT_NE(ChainCurves(bad, 1e-6, none), 0);
  EXPECT_EQ(none.GetCount(), 0u);
}

TEST_F(ChainTest, TessellatedCircleKeepsItsChordHeightAndSpansOneTurn)
{
  ZxgCircle* circle = nullptr;
  ASSERT_EQ(ZxgCircle::Create(ZxgAxis2Placement(), 5.0, circle), 0);
  ZxPtr<ZxgCurve> hold(circle);
  const double chord = 0.01;
  ZxTArray<ZxgCurveSample> samples;
  ASSERT_EQ(TessellateCurve(*circle, nullptr, chord, 0.0, 600.0, samples), 0);
  ASSERT_GE(samples.GetCount(), 3u);
  EXPECT_EQ(samples[0].parameter, 0.0);
  EXPECT_EQ(samples[int(samples.GetCount()) - 1].parameter, 360.0);
  // The sagitta of each chord is r (1 - cos(half angle)), at most the chord height; and the
  // count is not far above the least that the height allows.
  double largest = 0.0;
  for (std::uint32_t i = 0; i + 1 < samples.GetCount(); ++i)
  {
    const double half = 0.5 * (samples[int(i) + 1].parameter - samples[int(i)].parameter) * kPi / 180.0;
    const double sagitta = 5.0 * (1.0 - std::cos(half));
    EXPECT_LE(sagitta, chord * (1.0 + 1e-9));
    largest = std::max(largest, sagitta);
  }
  const double least = std::ceil(kPi / std::acos(1.0 - chord / 5.0));
  EXPECT_LE(double(samples.GetCount() - 1), 2.0 * least + 24.0);

  // The record form: angular deflection 10 degrees, no chord height -> box diagonal / 600.
  ZxGraphicParameters parameters;
  parameters.angularDeflection = 10.0;
  samples.RemoveAll();
  ASSERT_EQ(TessellateCurve(*circle, nullptr, parameters, samples), 0);
  for (std::uint32_t i = 0; i + 1 < samples.GetCount(); ++i)
    EXPECT_LE(samples[int(i) + 1].parameter - samples[int(i)].parameter, 10.0 + 1e-9);
  EXPECT_EQ(parameters.chordHeight, 0.0) << "the record is not written";
}

TEST_F(ChainTest, SamplingIsBoundedAndBeyondTheBoundLeavesTheSamples)
{
  ZxgCircle* circle = nullptr;
  ASSERT_EQ(ZxgCircle::Create(ZxgAxis2Placement(), 1.0, circle), 0);
  ZxPtr<ZxgCurve> hold(circle);
  struct Case
  {
    const char* name;
    double chord;
    double angle;
    int expected;
  };
  // A chord height of 1e-7 on a unit circle needs about pi / sqrt(2e-7) = 7025 samples; the
  // others would ask for 2^30 and more.
  const Case cases[] = {
    {"a fine chord height", 1e-7, 0.0, 0},
    {"a chord height of 1e-300", 1e-300, 0.0, -1},
    {"an angular tolerance of 1e-9 degrees", 0.1, 1e-9, -1},
  };
  for (const Case& c : cases)
  {
    ZxTArray<ZxgCurveSample> samples;
    samples.Add(ZxgCurveSample{-1.0, ZxgVector3d(7, 7, 7)});  // a sample of the caller's own
    EXPECT_EQ(TessellateCurve(*circle, nullptr, c.chord, c.angle, 600.0, samples), c.expected) << c.name;
    if (c.expected == 0)
    {
      EXPECT_GT(samples.GetCount(), 7000u) << c.name;
      EXPECT_LE(samples.GetCount(), 1 + ZxMaxCurveSamples) << c.name;
    }
    else
    {
      ASSERT_EQ(samples.GetCount(), 1u) << c.name;
      EXPECT_EQ(samples[0].parameter, -1.0) << c.name;
    }
  }
}

TEST_F(ChainTest, ManyShuffledSegmentsOfAPolygonChainInOrder)
{
  // A 600-gon of two-point polylines, visited in a scrambled order, every third one reversed.
  const int n = 600;
  ZxTStructArray<ZxgVector3d> vertices;
  for (int i = 0; i < n; ++i)
  {
    const double a = 2.0 * kPi * i / n;
    vertices.Add(ZxgVector3d(3.0 * std::cos(a), 3.0 * std::sin(a), 0.5));
  }
  for (const double tolerance : {1e-7, 0.0})  // the grid of ends, and the exact fall-back
  {
    ZxTArray<ZxgCurve*> pieces;
    for (int k = 0; k < n; ++k)
    {
      const int i = (k * 7 + 3) % n;  // 7 and 600 are coprime: every edge once
      const ZxgVector3d& a = vertices[i];
      const ZxgVector3d& b = vertices[(i + 1) % n];
      ZxgPolyLine* segment = nullptr;
      if (k % 3 == 0)
        ASSERT_EQ(ZxgPolyLine::CreateSegment(b.AsArray(), a.AsArray(), 3, segment), 0);
      else
        ASSERT_EQ(ZxgPolyLine::CreateSegment(a.AsArray(), b.AsArray(), 3, segment), 0);
      pieces.Add(segment);
    }
    ZxTArray<ZxgCurve*> chains;
    ASSERT_EQ(ChainCurves(pieces, tolerance, chains), 0);
    ASSERT_EQ(chains.GetCount(), 1u) << tolerance;
    auto* chain = static_cast<ZxgCompositeCurve*>(chains[0]);
    EXPECT_EQ(chain->GetSegmentCount(), n);
    EXPECT_TRUE(chain->GetClosedFlag());
    EXPECT_NEAR(chain->ComputeLength(), n * (vertices[1] - vertices[0]).Length(), 1e-9);
    delete chain;
  }
}
