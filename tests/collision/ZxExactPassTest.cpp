// The exact face-pair pass through ZxCollision::Calculate on exact models: intersection curves
// of known length, touching solids, a solid inside another, interruptions.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include <ZxOccTestModels.h>
#include <zx/curves/ZxgCurve.h>
#include <zx/geom/ZxgAxis2Placement.h>
#include <zx/geom/ZxgBoundingBox.h>
#include <zx/model/ZxCurveItem.h>
#include <zx/model/ZxTransformation3d.h>
#include <zx/tess/ZxAnyTessData.h>
#include <zx/tess/ZxGraphicParameters.h>
#include <zx/tess/ZxTessData.h>

#include <ZxTestMeshes.h>

#include "collision/ZxCollision.h"
#include "collision/ZxCollisionBrepBoxes.h"
#include "collision/ZxCollisionProgress.h"
#include "collision/ZxCollisionResult.h"

namespace
{
const double kPi = std::acos(-1.0);

int g_interrupt = 0;
int g_begins = 0;
int g_ends = 0;
int g_raiseAtStep = -1;
void CountBegin(int) { ++g_begins; }
void CountEnd() { ++g_ends; }
void RaiseAtStep(int step)
{
  if (step == g_raiseAtStep)
    g_interrupt = 1;
}

// An exact model with what a host hands to an interference request: the tessellation attached to
// the item, its array of face tessellations and its face box set.
struct Solid
{
  explicit Solid(ZxPtr<ZxBrepModel> model) : item(std::move(model))
  {
    if (item.IsNull())
      return;
    pointer = ZxTestPointer(item->GetTessellation().Get());
    ZxGraphicParameters parameters;
    parameters.chordHeight = 0.01;
    if (item->Tessellate(parameters) == 0)
      faces = parameters.output;
    if (!faces.IsNull())
      boxes.Init(item.Get(), faces.Get(), 1e-3, 1e-3);
  }
  bool IsReady() const { return !item.IsNull() && !pointer.IsNull() && !faces.IsNull() && boxes.IsInit(); }

  ZxPtr<ZxBrepModel> item;
  ZxPtr<ZxAnyTessDataPointer> pointer;
  ZxPtr<ZxArrayOfTessData> faces;
  ZxCollisionBrepBoxes boxes;
};

ZxOccItemOptions Tessellated(ZxTransformation3d* placement = nullptr)
{
  ZxOccItemOptions options;
  options.chordHeight = 0.01;
  options.placement = placement;
  return options;
}

Solid Box(const ZxgVector3d& min, const ZxgVector3d& max, ZxTransformation3d* placement = nullptr)
{
  return Solid(OccBoxItem(min, max, Tessellated(placement)));
}

// The parameters of a request on a and b: tessellation pointers, no box set, every couple
// computed by the tessellation pass (calculation type 1, precision 1), tolerance 1e-3.
ZxCollisionParameters Request(const Solid& a, const Solid& b)
{
  return ZxCollisionParameters(1, 1, 2, 1e-3, nullptr, nullptr, a.pointer.Get(), b.pointer.Get(), false, nullptr,
                               nullptr, nullptr, false, false);
}

// The same with the arrays of face tessellations and box sets that the inclusion test reads.
ZxCollisionParameters RequestWithTessellations(const Solid& a, const Solid& b)
{
  return ZxCollisionParameters(1, 1, 2, 1e-3, a.faces.Get(), b.faces.Get(), a.pointer.Get(), b.pointer.Get(), false,
                               nullptr, &a.boxes, &b.boxes, false, false);
}

struct CurveSummary
{
  double length = 0.0;
  bool closed = false;
  ZxgBoundingBox box;
};

std::vector<CurveSummary> Summaries(const ZxCollisionResult& result)
{
  std::vector<CurveSummary> summaries;
  for (const ZxPtr<ZxRepresentationItem>& item : result.GetCurveResults())
  {
    CurveSummary summary;
    const ZxCurve* curve = item->IsKindOf(ZxTypeId_Curve) ? static_cast<const ZxCurve*>(item.Get()) : nullptr;
    if (curve != nullptr && curve->GetGeometry() != nullptr)
    {
      const ZxgCurve& geometry = *curve->GetGeometry();
      summary.length = geometry.ComputeLength();
      const double tolerance = 1e-6;
      summary.closed = geometry.IsClosed(&tolerance);
      geometry.ComputeBoundingBox(nullptr, summary.box);
    }
    summaries.push_back(summary);
  }
  return summaries;
}

void ExpectBox(const ZxgBoundingBox& box, const ZxgVector3d& min, const ZxgVector3d& max, double tolerance)
{
  EXPECT_NEAR(box.min.x, min.x, tolerance);
  EXPECT_NEAR(box.min.y, min.y, tolerance);
  EXPECT_NEAR(box.min.z, min.z, tolerance);
  EXPECT_NEAR(box.max.x, max.x, tolerance);
  EXPECT_NEAR(box.max.y, max.y, tolerance);
  EXPECT_NEAR(box.max.z, max.z, tolerance);
}

class ZxExactPass : public ::testing::Test
{
protected:
  void SetUp() override
  {
    g_interrupt = 0;
    g_begins = 0;
    g_ends = 0;
    g_raiseAtStep = -1;
    S_io_and_progress block = ZxMakeDefaultIoAndProgress();
    block.ProgressBegin = &CountBegin;
    block.ProgressStep = &RaiseAtStep;
    block.ProgressEnd = &CountEnd;
    block.InterruptFlag = &g_interrupt;
    CollisionSetIoAndProgress(block, nullptr);
  }
  void TearDown() override { CollisionSetIoAndProgress(ZxMakeDefaultIoAndProgress(), nullptr); }
};

// Two crossing boxes, [0, 2]^3 and [1, 3]^3.
class ZxExactPassCrossing : public ZxExactPass
{
protected:
  void SetUp() override
  {
    ZxExactPass::SetUp();
    ASSERT_TRUE(a.IsReady() && b.IsReady());
  }
  const Solid a = Box(ZxgVector3d(0, 0, 0), ZxgVector3d(2, 2, 2));
  const Solid b = Box(ZxgVector3d(1, 1, 1), ZxgVector3d(3, 3, 3));
};
} // namespace

TEST_F(ZxExactPassCrossing, OverlappingBoxesMeetInOneClosedHexagon)
{
  // [0, 2]^3 and [1, 3]^3: the faces x, y, z = 2 of the first cross the faces x, y, z = 1 of the
  // second in six unit segments, one per couple, which close up around the common cube [1, 2]^3.
  ZxCollisionResult result;
  ASSERT_EQ(ZxCollision::Calculate(*a.item, *b.item, Request(a, b), result), 0);
  EXPECT_EQ(result.SolutionType(), 1);
  EXPECT_TRUE(result.IntersectExist());
  EXPECT_EQ(result.GetFaceIntersect().GetCount(), 12u);
  const std::vector<CurveSummary> curves = Summaries(result);
  ASSERT_EQ(curves.size(), 1u);
  EXPECT_NEAR(curves[0].length, 6.0, 1e-6);
  EXPECT_TRUE(curves[0].closed);
  ExpectBox(curves[0].box, ZxgVector3d(1, 1, 1), ZxgVector3d(2, 2, 2), 1e-6);
  EXPECT_EQ(g_begins, 1);
  EXPECT_EQ(g_ends, 1);

  // The same with only the exact pass, on every couple of the 6 x 6 faces.
  ZxCollisionParameters exactOnly = Request(a, b);
  exactOnly.SetForceNotPreComputeGraph(true);
  ZxCollisionResult all;
  ASSERT_EQ(ZxCollision::Calculate(*a.item, *b.item, exactOnly, all), 0);
  EXPECT_EQ(all.SolutionType(), 1);
  EXPECT_EQ(std::vector<int>(all.GetFaceIntersect().begin(), all.GetFaceIntersect().end()),
            std::vector<int>(result.GetFaceIntersect().begin(), result.GetFaceIntersect().end()));
  ASSERT_EQ(Summaries(all).size(), 1u);
  EXPECT_NEAR(Summaries(all)[0].length, 6.0, 1e-6);

  // With calculation type 0 the first crossing couple answers, without curves.
  ZxCollisionParameters first = exactOnly;
  first.SetCalculType(0);
  ASSERT_EQ(ZxCollision::Calculate(*a.item, *b.item, first, result), 0);
  EXPECT_EQ(result.SolutionType(), 1);
  EXPECT_TRUE(result.IntersectExist());
  EXPECT_EQ(result.GetFaceIntersect().GetCount(), 2u);
  EXPECT_EQ(result.GetCurveResults().GetCount(), 0u);
}

TEST_F(ZxExactPass, APlacedBoxIsIntersectedWhereItStands)
{
  // The second box built at [0, 2]^3 and placed by a translation (1, 1, 1): the same answer as
  // the box built at [1, 3]^3.
  ZxgAxis2Placement frame;
  frame.location = ZxgVector3d(1, 1, 1);
  ZxPtr<ZxCartesianTransformation3d> shift(new ZxCartesianTransformation3d(frame));
  const Solid a = Box(ZxgVector3d(0, 0, 0), ZxgVector3d(2, 2, 2));
  const Solid b = Box(ZxgVector3d(0, 0, 0), ZxgVector3d(2, 2, 2), shift.Get());
  ASSERT_TRUE(a.IsReady() && b.IsReady());
  ZxCollisionResult result;
  ASSERT_EQ(ZxCollision::Calculate(*a.item, *b.item, Request(a, b), result), 0);
  EXPECT_EQ(result.SolutionType(), 1);
  const std::vector<CurveSummary> curves = Summaries(result);
  ASSERT_EQ(curves.size(), 1u);
  EXPECT_NEAR(curves[0].length, 6.0, 1e-6);
  ExpectBox(curves[0].box, ZxgVector3d(1, 1, 1), ZxgVector3d(2, 2, 2), 1e-6);

  // The same model given twice under one placement is one solid: it intersects itself at once.
  ASSERT_EQ(ZxCollision::Calculate(*b.item, *b.item, Request(b, b), result), 0);
  EXPECT_EQ(result.SolutionType(), 1);
  EXPECT_TRUE(result.IntersectExist());
  EXPECT_EQ(result.GetCurveResults().GetCount(), 0u);
}

TEST_F(ZxExactPass, ACylinderThroughABoxMeetsItInTwoCircles)
{
  // Radius 0.5 along z from -1 to 3 through [-1, 1]^2 x [0, 2]: circles in the faces z = 0 and
  // z = 2, each of length 2 pi r.
  ZxgAxis2Placement axis;
  axis.location = ZxgVector3d(0, 0, -1);
  const Solid cylinder(OccCylinderItem(axis, 0.5, 4.0, Tessellated()));
  const Solid box = Box(ZxgVector3d(-1, -1, 0), ZxgVector3d(1, 1, 2));
  ASSERT_TRUE(cylinder.IsReady() && box.IsReady());
  ZxCollisionResult result;
  ASSERT_EQ(ZxCollision::Calculate(*box.item, *cylinder.item, Request(box, cylinder), result), 0);
  EXPECT_EQ(result.SolutionType(), 1);
  EXPECT_TRUE(result.IntersectExist());
  const std::vector<CurveSummary> curves = Summaries(result);
  ASSERT_EQ(curves.size(), 2u);
  for (const CurveSummary& curve : curves)
  {
    EXPECT_NEAR(curve.length, 2 * kPi * 0.5, 1e-6);
    EXPECT_TRUE(curve.closed);
    EXPECT_NEAR(curve.box.max.z - curve.box.min.z, 0.0, 1e-6);
    EXPECT_NEAR(curve.box.max.x - curve.box.min.x, 1.0, 1e-6);
  }
  EXPECT_NEAR(curves[0].box.min.z + curves[1].box.min.z, 2.0, 1e-6);  // one at z = 0, one at z = 2
  EXPECT_NEAR(std::fabs(curves[0].box.min.z - curves[1].box.min.z), 2.0, 1e-6);
}

TEST_F(ZxExactPass, TouchingBoxesAreAContactWithoutCurve)
{
  // [0, 1]^3 against [1, 2] x [0, 1] x [0, 1]: the faces x = 1 coincide, the side faces meet
  // along their edges; nothing crosses.
  const Solid a = Box(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 1));
  const Solid b = Box(ZxgVector3d(1, 0, 0), ZxgVector3d(2, 1, 1));
  ASSERT_TRUE(a.IsReady() && b.IsReady());
  ZxCollisionParameters parameters = Request(a, b);
  parameters.SetForceNotPreComputeGraph(true);
  struct Case
  {
    int checkType;
    int solutionType;
    bool intersectExist;
  };
  for (const Case& c : {Case{1, 2, true}, Case{2, 2, true}, Case{0, 3, false}})
  {
    SCOPED_TRACE(c.checkType);
    parameters.SetCheckType(c.checkType);
    ZxCollisionResult result;
    ASSERT_EQ(ZxCollision::Calculate(*a.item, *b.item, parameters, result), 0);
    EXPECT_EQ(result.SolutionType(), c.solutionType);
    EXPECT_EQ(result.IntersectExist(), c.intersectExist);
    EXPECT_EQ(result.GetCurveResults().GetCount(), 0u);
    EXPECT_EQ(result.GetFaceIntersect().GetCount(), 0u);
  }

  // Through the whole road: the tessellation pass (precision 1) hands on the couples whose boxes
  // meet, and the exact pass finds them touching.
  {
    ZxCollisionResult result;
    ASSERT_EQ(ZxCollision::Calculate(*a.item, *b.item, Request(a, b), result), 0);
    EXPECT_EQ(result.SolutionType(), 2);
    EXPECT_TRUE(result.IntersectExist());
    EXPECT_EQ(result.GetCurveResults().GetCount(), 0u);
  }

  // Boxes a little apart give neither.
  const Solid c = Box(ZxgVector3d(1.1, 0, 0), ZxgVector3d(2, 1, 1));
  ASSERT_TRUE(c.IsReady());
  parameters = Request(a, c);
  parameters.SetForceNotPreComputeGraph(true);
  ZxCollisionResult result;
  ASSERT_EQ(ZxCollision::Calculate(*a.item, *c.item, parameters, result), 0);
  EXPECT_EQ(result.SolutionType(), 3);
  EXPECT_FALSE(result.IntersectExist());
}

TEST_F(ZxExactPass, OneSolidInsideTheOtherIsFoundByTheInclusionTest)
{
  const Solid outer = Box(ZxgVector3d(0, 0, 0), ZxgVector3d(2, 2, 2));
  const Solid inner = Box(ZxgVector3d(0.5, 0.5, 0.5), ZxgVector3d(1.5, 1.5, 1.5));
  const Solid apart = Box(ZxgVector3d(4, 0, 0), ZxgVector3d(5, 1, 1));
  ASSERT_TRUE(outer.IsReady() && inner.IsReady() && apart.IsReady());
  struct Case
  {
    const char* name;
    const Solid* first;
    const Solid* second;
    int solutionType;
    bool intersectExist;
  };
  const Case cases[] = {
      {"inner first", &inner, &outer, 1, true},
      {"outer first", &outer, &inner, 1, true},
      {"apart", &outer, &apart, 0, false},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    // Only the exact pass: it finds no curve and no contact, then runs the inclusion test on the
    // face tessellations.
    ZxCollisionParameters parameters = RequestWithTessellations(*c.first, *c.second);
    parameters.SetForceNotPreComputeGraph(true);
    ZxCollisionResult result;
    ASSERT_EQ(ZxCollision::Calculate(*c.first->item, *c.second->item, parameters, result), 0);
    EXPECT_EQ(result.SolutionType(), c.solutionType);
    EXPECT_EQ(result.IntersectExist(), c.intersectExist);
    EXPECT_EQ(result.GetCurveResults().GetCount(), 0u);
    EXPECT_EQ(result.GetFaceIntersect().GetCount(), 0u);

    // Without the face tessellations the test does not run.
    ZxCollisionParameters withoutTessellations = Request(*c.first, *c.second);
    withoutTessellations.SetForceNotPreComputeGraph(true);
    ASSERT_EQ(ZxCollision::Calculate(*c.first->item, *c.second->item, withoutTessellations, result), 0);
    EXPECT_EQ(result.SolutionType(), 3);
    EXPECT_FALSE(result.IntersectExist());
  }

  // An interrupt raised after the last of the 36 couples stops the inclusion test: the request
  // answers as interrupted, not as "nothing found".
  ZxCollisionParameters parameters = RequestWithTessellations(inner, outer);
  parameters.SetForceNotPreComputeGraph(true);
  g_raiseAtStep = 35;
  g_ends = 0;
  ZxCollisionResult result;
  EXPECT_EQ(ZxCollision::Calculate(*inner.item, *outer.item, parameters, result), 8);
  EXPECT_EQ(g_ends, 1);
  EXPECT_EQ(result.SolutionType(), 3);
  EXPECT_FALSE(result.IntersectExist());
}

TEST_F(ZxExactPassCrossing, AnInterruptEndsTheProgressAndAnswers8)
{
  ZxCollisionResult earlier;
  ASSERT_EQ(ZxCollision::Intersect(*a.item, *b.item, Request(a, b), earlier), 0);
  ASSERT_GT(earlier.GetFaceIntersect().GetCount(), 2u);
  ZxCollisionParameters parameters = Request(a, b);
  parameters.SetOptIntersectResult(&earlier);

  // Raised before the request, or after the first couple (which gave a segment): the curves found
  // so far are not reported.
  for (bool before : {true, false})
  {
    SCOPED_TRACE(before);
    g_interrupt = before ? 1 : 0;
    g_raiseAtStep = before ? -1 : 0;
    g_begins = 0;
    g_ends = 0;
    ZxCollisionResult result(1, true);
    EXPECT_EQ(ZxCollision::Calculate(*a.item, *b.item, parameters, result), 8);
    EXPECT_EQ(g_begins, 1);
    EXPECT_EQ(g_ends, 1);
    EXPECT_EQ(result.SolutionType(), 3);
    EXPECT_FALSE(result.IntersectExist());
    EXPECT_EQ(result.GetFaceIntersect().GetCount(), 0u);
    EXPECT_EQ(result.GetCurveResults().GetCount(), 0u);
  }
}
