// The exact distance of one face pair: the scan of the kernel's point pairs and its failures on
// scripted faces, the interrupt checks between the kernel calls, and the answers of exact models
// (boxes with a gap, spheres, a box beside a cylinder, faces that meet) beside their closed forms.
#include <cfloat>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include <zx/brep/ZxFaceMap.h>
#include <zx/geom/ZxgAxis2Placement.h>

#include "ZxFakeBrep.h"
#include "ZxOccTestModels.h"
#include "ZxTestMeshes.h"
#include "distance/ZxDistanceProgress.h"
#include "distance/ZxExactFacePairDistance.h"

namespace
{
int g_interrupt = 0;
int g_peeks = 0;
int g_raiseAtPeek = -1;  // the peek (1, 2, ...) that raises the interrupt; -1: never

void CountingPeek()
{
  ++g_peeks;
  if (g_peeks == g_raiseAtPeek)
    g_interrupt = 1;
}

// The module's interrupt flag raised at the given peek (-1: never), the counters reset.
void InstallInterruptAt(int peek)
{
  g_interrupt = 0;
  g_peeks = 0;
  g_raiseAtPeek = peek;
  S_io_and_progress block = ZxMakeDefaultIoAndProgress();
  block.InterruptFlag = &g_interrupt;
  ASSERT_EQ(DistanceSetIoAndProgress(block, &CountingPeek), 0);
}

class ExactFacePairTest : public ::testing::Test
{
protected:
  void SetUp() override { InstallInterruptAt(-1); }
  void TearDown() override { InstallInterruptAt(-1); }
};

struct PairScanCase
{
  const char* what;
  int kernelStatus;
  std::vector<ZxgVector3d> points;
  double tolerance;
  int status;
  double distance;
  int bestPair;  // index of the pair that gives the witnesses; -1: witnesses untouched
};

TEST_F(ExactFacePairTest, ScansTheKernelsPairsForTheNearest)
{
  const ZxgVector3d o(0, 0, 0);
  const std::vector<PairScanCase> cases = {
    {"nearest of three", 0, {o, {0, 0, 3}, {1, 0, 0}, {1, 0, 2}, {2, 0, 0}, {2, 0, 2.5}}, 1e-6, 0, 2.0, 1},
    {"a tie keeps the first pair", 0, {o, {0, 0, 2}, {5, 0, 0}, {5, 2, 0}}, 1e-6, 0, 2.0, 0},
    {"an odd last point is ignored", 0, {o, {0, 0, 2}, {9, 9, 9}}, 1e-6, 0, 2.0, 0},
    {"one point gives no pair", 0, {o}, 1e-6, 0, DBL_MAX, -1},
    {"no point is a failure", 0, {}, 1e-6, -1, DBL_MAX, -1},
    {"the kernel fails", -1, {o, {0, 0, 1}}, 1e-6, -1, DBL_MAX, -1},
    // Within the tolerance the scan stops: the nearer pair after it is never read.
    {"stops at the first pair within tolerance", 0, {o, {0, 0, 0.0005}, {3, 0, 0}, {3, 0, 0.0001}}, 0.001, 0,
     0.0005, 0},
  };
  for (const PairScanCase& c : cases)
  {
    SCOPED_TRACE(c.what);
    ZxPtr<ZxFakeBrepModel> model1(new ZxFakeBrepModel(2));
    ZxPtr<ZxFakeBrepModel> model2(new ZxFakeBrepModel(3));
    ZxFakeDistanceAnswer answer;
    answer.status = c.kernelStatus;
    answer.points = c.points;
    model1->ScriptFaceDistance(1, 2, answer);
    ZxFaceMap map1(model1.Get(), nullptr, 1e-6, nullptr);
    ZxFaceMap map2(model2.Get(), nullptr, 1e-6, nullptr);
    double distance = -1.0;
    const ZxgVector3d untouched(-7, -7, -7);
    ZxgVector3d p1 = untouched, p2 = untouched;
    EXPECT_EQ(ComputeExactFacePairDistance(map1, map2, 1, 2, c.tolerance, distance, p1, p2), c.status);
    EXPECT_EQ(distance, c.distance);
    ASSERT_EQ(model1->faceDistanceFaces.size(), 1u);
    EXPECT_EQ(model1->faceDistanceFaces[0], std::make_pair(1, 2)) << "the faces asked for are measured";
    if (c.bestPair >= 0)
    {
      EXPECT_EQ((p1 - c.points[std::size_t(2 * c.bestPair)]).Length(), 0.0);
      EXPECT_EQ((p2 - c.points[std::size_t(2 * c.bestPair + 1)]).Length(), 0.0);
    }
    else
    {
      EXPECT_EQ((p1 - untouched).Length(), 0.0);
      EXPECT_EQ((p2 - untouched).Length(), 0.0);
    }
  }
}

TEST_F(ExactFacePairTest, AFaceThatCannotBeMadeIsNotMeasured)
{
  for (int failing = 1; failing <= 2; ++failing)
  {
    ZxPtr<ZxFakeBrepModel> model1(new ZxFakeBrepModel(2));
    ZxPtr<ZxFakeBrepModel> model2(new ZxFakeBrepModel(2));
    (failing == 1 ? model1 : model2)->FailFace(1);
    ZxFakeDistanceAnswer answer;
    answer.points = {ZxgVector3d(0, 0, 0), ZxgVector3d(0, 0, 1)};
    model1->ScriptFaceDistance(1, 1, answer);
    ZxFaceMap map1(model1.Get(), nullptr, 1e-6, nullptr);
    ZxFaceMap map2(model2.Get(), nullptr, 1e-6, nullptr);
    double distance = 0.0;
    ZxgVector3d p1, p2;
    bool interrupted = true;
    EXPECT_EQ(ComputeExactFacePairDistance(map1, map2, 1, 1, 1e-6, distance, p1, p2, interrupted), -1) << failing;
    EXPECT_FALSE(interrupted) << failing;
    EXPECT_EQ(distance, DBL_MAX);
    EXPECT_TRUE(model1->faceDistanceFaces.empty()) << failing;
    // Out of range faces are faces that cannot be made too.
    EXPECT_EQ(ComputeExactFacePairDistance(map1, map2, 5, 0, 1e-6, distance, p1, p2), -1);
  }
}

TEST_F(ExactFacePairTest, AnInterruptAfterAnyKernelCallIsAFailureToldApart)
{
  // Peek 1 follows the first face, 2 the second, 3 the kernel's answer.
  for (int peek = 1; peek <= 4; ++peek)
  {
    SCOPED_TRACE(peek);
    InstallInterruptAt(peek);
    ZxPtr<ZxFakeBrepModel> model1(new ZxFakeBrepModel(1));
    ZxPtr<ZxFakeBrepModel> model2(new ZxFakeBrepModel(1));
    ZxFakeDistanceAnswer answer;
    answer.points = {ZxgVector3d(0, 0, 0), ZxgVector3d(0, 0, 1)};
    model1->ScriptFaceDistance(0, 0, answer);
    ZxFaceMap map1(model1.Get(), nullptr, 1e-6, nullptr);
    ZxFaceMap map2(model2.Get(), nullptr, 1e-6, nullptr);
    double distance = 0.0;
    ZxgVector3d p1, p2;
    bool interrupted = false;
    const int status = ComputeExactFacePairDistance(map1, map2, 0, 0, 1e-6, distance, p1, p2, interrupted);
    EXPECT_EQ(g_peeks, peek <= 3 ? peek : 3);
    EXPECT_EQ(model1->faceDistanceFaces.size(), peek <= 2 ? 0u : 1u);
    if (peek <= 3)
    {
      EXPECT_EQ(status, -1);
      EXPECT_TRUE(interrupted);
      EXPECT_EQ(distance, DBL_MAX);
    }
    else
    {
      EXPECT_EQ(status, 0);
      EXPECT_FALSE(interrupted);
      EXPECT_EQ(distance, 1.0);
    }
  }
}

// ---- exact models ----------------------------------------------------------------------------

struct MeasuredPair
{
  int status = -1;
  double distance = DBL_MAX;
  int faceA = -1, faceB = -1;
  ZxgVector3d point1, point2;
};

// The coordinates in a rigid placement's own frame of a point given in model space.
void ToLocal(const ZxTransformation3d& placement, const ZxgVector3d& p, double local[3])
{
  double origin[3] = {0, 0, 0};
  placement.TransformPoint(origin, 1);
  for (int i = 0; i < 3; ++i)
  {
    double axis[3] = {0, 0, 0};
    axis[i] = 1.0;
    placement.TransformPoint(axis, 0);
    local[i] = (p.x - origin[0]) * axis[0] + (p.y - origin[1]) * axis[1] + (p.z - origin[2]) * axis[2];
  }
}

// The nearest face pair of two models, every pair measured exactly.
MeasuredPair NearestFacePair(ZxFaceMap& map1, ZxFaceMap& map2, double tolerance)
{
  MeasuredPair best;
  for (int a = 0; a < map1.NumberOfFaces(); ++a)
  {
    for (int b = 0; b < map2.NumberOfFaces(); ++b)
    {
      double d = DBL_MAX;
      ZxgVector3d p1, p2;
      if (ComputeExactFacePairDistance(map1, map2, a, b, tolerance, d, p1, p2) != 0)
        continue;
      best.status = 0;
      if (d < best.distance)
      {
        best.distance = d;
        best.faceA = a;
        best.faceB = b;
        best.point1 = p1;
        best.point2 = p2;
      }
    }
  }
  return best;
}

TEST_F(ExactFacePairTest, BoxesWithAGapMeetAcrossTheirFacingFaces)
{
  // A unit box and a box g beyond its +x face, placed together far from the origin with a small
  // turn: every face pair measured, the nearest is the facing pair, at g.
  const double g = 0.37;
  ZxPtr<ZxCartesianTransformation3d> placement =
    ZxTestPlacement(ZxgVector3d(0.3, 1, 0.2), 0.02, ZxgVector3d(5000, -2000, 800));
  ZxPtr<ZxBrepModel> box1 = OccBoxItem(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 1));
  ZxPtr<ZxBrepModel> box2 = OccBoxItem(ZxgVector3d(1 + g, 0.2, -0.5), ZxgVector3d(3, 0.7, 2));
  ASSERT_FALSE(box1.IsNull());
  ASSERT_FALSE(box2.IsNull());
  ZxFaceMap map1(box1.Get(), placement.Get(), 1e-7, nullptr);
  ZxFaceMap map2(box2.Get(), placement.Get(), 1e-7, nullptr);
  ASSERT_EQ(map1.NumberOfFaces(), 6);
  ASSERT_EQ(map2.NumberOfFaces(), 6);
  const MeasuredPair best = NearestFacePair(map1, map2, 1e-7);
  ASSERT_EQ(best.status, 0);
  EXPECT_NEAR(best.distance, g, 1e-7);
  EXPECT_NEAR((best.point1 - best.point2).Length(), best.distance, 1e-12);
  // Back in the boxes' frame the witnesses lie on x = 1 and x = 1 + g, over the common part.
  double w1[3], w2[3];
  ToLocal(*placement, best.point1, w1);
  ToLocal(*placement, best.point2, w2);
  EXPECT_NEAR(w1[0], 1.0, 1e-6);
  EXPECT_NEAR(w2[0], 1.0 + g, 1e-6);
  for (const double* w : {w1, w2})
  {
    EXPECT_GE(w[1], 0.2 - 1e-6);
    EXPECT_LE(w[1], 0.7 + 1e-6);
    EXPECT_GE(w[2], -1e-6);
    EXPECT_LE(w[2], 1.0 + 1e-6);
  }
}

TEST_F(ExactFacePairTest, ExactModelsAnswerTheirClosedForms)
{
  struct Case
  {
    const char* what;
    ZxPtr<ZxBrepModel> a, b;
    double expected;
  };
  ZxgAxis2Placement upright;  // a cylinder of radius 1.5 about z from z = 0 to 4
  const double r1 = 2.0, r2 = 0.75;
  const ZxgVector3d c1(10, -3, 7), c2(13, 1, 7 + 1.2);  // centres sqrt(9 + 16 + 1.44) apart
  std::vector<Case> cases;
  cases.push_back({"two spheres: d - r1 - r2", OccSphereItem(c1, r1), OccSphereItem(c2, r2),
                   std::sqrt(9.0 + 16.0 + 1.44) - r1 - r2});
  // The box's -x face is 3 from the axis; the side at radius 1.5.
  cases.push_back({"a box beside a cylinder's side", OccCylinderItem(upright, 1.5, 4.0),
                   OccBoxItem(ZxgVector3d(3, -1, 1), ZxgVector3d(4, 1, 2)), 1.5});
  // A sphere over the cylinder's top cap: centre 2.5 above it, radius 0.5.
  cases.push_back({"a sphere over a cylinder's cap", OccCylinderItem(upright, 1.5, 4.0),
                   OccSphereItem(ZxgVector3d(0.3, -0.4, 6.5), 0.5), 2.0});
  // Two boxes crossing each other: their nearest face pair meets, at 0 exactly.
  cases.push_back({"crossing boxes", OccBoxItem(ZxgVector3d(0, 0, 0), ZxgVector3d(2, 2, 2)),
                   OccBoxItem(ZxgVector3d(1, 1, 1), ZxgVector3d(3, 3, 3)), 0.0});
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    ASSERT_FALSE(c.a.IsNull());
    ASSERT_FALSE(c.b.IsNull());
    ZxFaceMap map1(c.a.Get(), nullptr, 1e-7, nullptr);
    ZxFaceMap map2(c.b.Get(), nullptr, 1e-7, nullptr);
    const MeasuredPair best = NearestFacePair(map1, map2, 1e-7);
    ASSERT_EQ(best.status, 0);
    EXPECT_NEAR(best.distance, c.expected, 1e-7);
    EXPECT_NEAR((best.point1 - best.point2).Length(), best.distance, 1e-12);
  }
}

TEST_F(ExactFacePairTest, FacesThatMeetAnswerOnePairOnBoth)
{
  // The +x face of one box lies in the -x face of the other over an area: many common points,
  // one pair at distance 0, its point on both faces.
  ZxPtr<ZxBrepModel> box1 = OccBoxItem(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 1));
  ZxPtr<ZxBrepModel> box2 = OccBoxItem(ZxgVector3d(1, 0.25, 0.25), ZxgVector3d(2, 0.75, 0.75));
  ZxFaceMap map1(box1.Get(), nullptr, 1e-7, nullptr);
  ZxFaceMap map2(box2.Get(), nullptr, 1e-7, nullptr);
  int touching = 0;
  for (int a = 0; a < 6; ++a)
  {
    for (int b = 0; b < 6; ++b)
    {
      ZxPtr<ZxFace> f1, f2;
      ASSERT_EQ(map1.GetFace(a, f1), 0);
      ASSERT_EQ(map2.GetFace(b, f2), 0);
      ZxTStructArray<ZxgVector3d> pairs;
      ASSERT_EQ(ZxFace::DistanceToFace(*f1, *f2, 1e-7, pairs), 0);
      ASSERT_EQ(pairs.GetCount() % 2, 0u);
      ASSERT_GE(pairs.GetCount(), 2u);
      double distance = DBL_MAX;
      ZxgVector3d p1, p2;
      ASSERT_EQ(ComputeExactFacePairDistance(map1, map2, a, b, 1e-7, distance, p1, p2), 0);
      if (distance > 0.0)
      {
        EXPECT_GT(distance, 1e-3) << "faces apart are measured, not taken as meeting";
        continue;
      }
      ++touching;
      EXPECT_EQ(pairs.GetCount(), 2u) << "one pair for faces that meet";
      EXPECT_NEAR(p1.x, 1.0, 1e-7);
      EXPECT_GE(p1.y, 0.25 - 1e-7);
      EXPECT_LE(p1.y, 0.75 + 1e-7);
    }
  }
  // The +x face of box 1 meets the -x face of box 2 and the four sides of box 2 along their edges.
  EXPECT_EQ(touching, 5);
}
} // namespace
