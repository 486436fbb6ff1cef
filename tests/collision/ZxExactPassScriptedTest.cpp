// The exact face-pair pass through ZxCollision::Calculate on scripted B-rep models: which face
// couples and piece pairs it visits, in which order, with which arguments, and what it makes of
// the kernel's answers (curves, contact, failures, interruptions).
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include <ZxFakeBrep.h>
#include <zx/curves/ZxgCompositeCurve.h>
#include <zx/curves/ZxgLine.h>
#include <zx/geom/ZxgAxis2Placement.h>
#include <zx/model/ZxCurveItem.h>
#include <zx/model/ZxTransformation3d.h>

#include "collision/ZxCollision.h"
#include "collision/ZxCollisionProgress.h"
#include "collision/ZxCollisionResult.h"

namespace
{
// What the progress entries saw.
struct ProgressLog
{
  // One entry per announced run, holding the couple count that was announced. An empty list
  // therefore shows that a request ended before its progress began.
  std::vector<int> begins;
  std::vector<int> steps;
  int ends = 0;
  int peeks = 0;
  int interruptAtPeek = -1;   // raise the interrupt flag on this peek (1 = the first)
  int interruptAtStep = -1;   // raise it when this step number is reported
};
ProgressLog g_log;
// The progress block set in SetUp holds the address of this flag, so a callback that writes 1 here
// interrupts the running pass from inside.
int g_interrupt = 0;

void LogBegin(int steps) { g_log.begins.push_back(steps); }
// A step is reported once its couple's piece pairs are done, so a flag raised here takes effect
// before the next couple.
void LogStep(int step)
{
  g_log.steps.push_back(step);
  if (step == g_log.interruptAtStep)
    g_interrupt = 1;
}
void LogEnd() { ++g_log.ends; }
// Counts first and compares afterwards, so interruptAtPeek = 1 means the very first peek. The
// default -1 never matches.
void LogPeek()
{
  ++g_log.peeks;
  if (g_log.peeks == g_log.interruptAtPeek)
    g_interrupt = 1;
}

// A straight segment from a to b as a curve of the kind the kernel may give besides B-splines.
ZxPtr<ZxgCurve> Segment(const ZxgVector3d& a, const ZxgVector3d& b)
{
  // The points a and b must differ, since the length is used as a divisor below.
  ZxgVector3d direction = b - a;
  const double length = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
  // With a unit direction the line parameter measures distance. From (3, 0, 0) to (3, 4, 0) the
  // length is 4, the direction (0, 1, 0) and the interval [0, 4].
  direction = direction * (1.0 / length);
  ZxPtr<ZxgCurve> line;
  if (ZxgLine::Create(a, direction, line) != 0 || line->SetInterval(ZxgInterval(0.0, length)) != 0)
    return nullptr;
  return line;
}

// Sets only the curves; status and contact keep the defaults of the answer type.
ZxFakeExactAnswer Curves(std::vector<ZxPtr<ZxgCurve>> curves)
{
  ZxFakeExactAnswer answer;
  answer.curves = std::move(curves);
  return answer;
}

// The counterpart of Curves: a status and a contact code with no curve, used for touching pieces,
// failures and a plain "nothing here".
ZxFakeExactAnswer Answer(int status, int contact)
{
  ZxFakeExactAnswer answer;
  answer.status = status;
  answer.contact = contact;
  return answer;
}

// Gives one entry per piece call, not per couple. The list equals the visited couples only while
// each face has a single piece; a couple of 2 x 3 pieces would appear six times.
std::vector<std::pair<int, int>> VisitedFaces(const ZxFakeBrepModel& model)
{
  std::vector<std::pair<int, int>> visited;
  for (const ZxFakePieceCall& call : model.pieceLog)
    visited.emplace_back(call.face1, call.face2);
  return visited;
}

// The couples come as a flat list, two numbers each: (0, 0) and (1, 2) read as 0, 0, 1, 2.
std::vector<int> Couples(const ZxCollisionResult& result)
{
  return std::vector<int>(result.GetFaceIntersect().begin(), result.GetFaceIntersect().end());
}

// Drives the pass with a fake first model of three faces and a fake second one of four, so a full
// run has 3 x 4 = 12 couples. Both the scripted answers and the log of piece calls live on the
// first model. GoogleTest builds a new fixture for each test, so scripts and parameters do not
// carry over, while the global log and flag must be reset in SetUp.
class ZxExactPassScripted : public ::testing::Test
{
protected:
  void SetUp() override
  {
    g_log = ProgressLog();
    g_interrupt = 0;
    S_io_and_progress block = ZxMakeDefaultIoAndProgress();
    block.ProgressBegin = &LogBegin;
    block.ProgressStep = &LogStep;
    block.ProgressEnd = &LogEnd;
    block.InterruptFlag = &g_interrupt;
    CollisionSetIoAndProgress(block, &LogPeek);
    // Only the exact pass runs: no earlier result, nothing pre-computed.
    m_parameters.SetForceNotPreComputeGraph(true);
  }
  // Puts the default block back, so that later tests in the same program do not report into this
  // log or read this flag.
  void TearDown() override { CollisionSetIoAndProgress(ZxMakeDefaultIoAndProgress(), nullptr); }

  int Calculate(ZxCollisionResult& result) { return ZxCollision::Calculate(*m_a, *m_b, m_parameters, result); }
  // Couples (0, 0), (1, 2) and (2, 3) give one side each of the triangle below.
  void ScriptTriangle()
  {
    // The arguments are face and piece of the first model, then face and piece of the second, then
    // the answer for that pair.
    m_a->ScriptPieces(0, 0, 0, 0, Curves({m_side1}));
    m_a->ScriptPieces(1, 0, 2, 0, Curves({m_side2}));
    m_a->ScriptPieces(2, 0, 3, 0, Curves({m_side3}));
  }

  ZxPtr<ZxFakeBrepModel> m_a{new ZxFakeBrepModel(3)};
  ZxPtr<ZxFakeBrepModel> m_b{new ZxFakeBrepModel(4)};
  ZxCollisionParameters m_parameters;
  // A closed triangle of three segments, one per couple (0, 0), (1, 2), (2, 3); perimeter 12.
  ZxPtr<ZxgCurve> m_side1 = Segment(ZxgVector3d(0, 0, 0), ZxgVector3d(3, 0, 0));
  ZxPtr<ZxgCurve> m_side2 = Segment(ZxgVector3d(3, 0, 0), ZxgVector3d(3, 4, 0));
  // Starts at the origin like side 1 and so runs against the loop 0 -> side 1 -> side 2. Closing
  // the triangle requires the chaining to join this side by its far end.
  ZxPtr<ZxgCurve> m_side3 = Segment(ZxgVector3d(0, 0, 0), ZxgVector3d(3, 4, 0));
};
} // namespace

TEST_F(ZxExactPassScripted, WithoutEarlierResultEveryCoupleIsVisitedInOrder)
{
  // One reversed face on each side, at different indices, shows that the two orientation flags are
  // not mixed up or swapped.
  m_a->SetOrientation(1, ZxFaceOrientation_Reversed);
  m_b->SetOrientation(2, ZxFaceOrientation_Reversed);
  m_b->SetOrientation(3, ZxFaceOrientation_Unknown);
  m_parameters.SetToleranceForCalculation(0.25);
  ZxCollisionResult result;
  ASSERT_EQ(Calculate(result), 0);

  std::vector<std::pair<int, int>> expected;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 4; ++j)
      expected.emplace_back(i, j);
  EXPECT_EQ(VisitedFaces(*m_a), expected);
  // The braces make a list with the single element 12, not twelve zeros: progress began once, for
  // twelve couples.
  EXPECT_EQ(g_log.begins, std::vector<int>{12});
  // Steps count from 0. In a full run couple (i, j) has number 4 * i + j, so the last one, (2, 3),
  // is step 11.
  EXPECT_EQ(g_log.steps, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  EXPECT_EQ(g_log.ends, 1);

  for (const ZxFakePieceCall& call : m_a->pieceLog)
  {
    SCOPED_TRACE(testing::Message() << call.face1 << ", " << call.face2);
    EXPECT_TRUE(call.faceMode);
    EXPECT_FALSE(call.polyBrepMode);
    EXPECT_EQ(call.orientation1, call.face1 == 1);
    // Code 2 (unknown) clears the flag like code 0.
    EXPECT_EQ(call.orientation2, call.face2 == 2);
    EXPECT_EQ(call.linearTolerance, 0.25);
    EXPECT_EQ(call.angularTolerance, 1.0);
  }
  // Nothing found and no inclusion test (no tessellations): the exact pass's "nothing".
  EXPECT_EQ(result.SolutionType(), 3);
  EXPECT_FALSE(result.IntersectExist());
  EXPECT_TRUE(Couples(result).empty());
}

TEST_F(ZxExactPassScripted, AnEarlierResultChoosesTheCouples)
{
  ZxCollisionResult earlier(5, true);
  earlier.AddFaceIntersect(2, 3);
  earlier.AddFaceIntersect(0, 1);
  // The pre-computation is allowed again, yet the couples come from the earlier result, in its own
  // order: (2, 3) before (0, 1), not sorted.
  m_parameters.SetForceNotPreComputeGraph(false);
  m_parameters.SetOptIntersectResult(&earlier);
  ZxCollisionResult result;
  ASSERT_EQ(Calculate(result), 0);
  EXPECT_EQ(VisitedFaces(*m_a), (std::vector<std::pair<int, int>>{{2, 3}, {0, 1}}));
  EXPECT_EQ(g_log.begins, std::vector<int>{2});
  EXPECT_EQ(result.SolutionType(), 3);

  // An earlier result without couples: nothing is visited.
  g_log = ProgressLog();
  // The call log belongs to the model and keeps growing over several requests, so it is cleared
  // between them.
  m_a->pieceLog.clear();
  const ZxCollisionResult empty;
  m_parameters.SetOptIntersectResult(&empty);
  ASSERT_EQ(Calculate(result), 0);
  EXPECT_TRUE(m_a->pieceLog.empty());
  // Progress still begins and ends, with a count of zero and no step between.
  EXPECT_EQ(g_log.begins, std::vector<int>{0});
  EXPECT_TRUE(g_log.steps.empty());
  EXPECT_EQ(g_log.ends, 1);
  EXPECT_EQ(result.SolutionType(), 3);
  EXPECT_FALSE(result.IntersectExist());

  // Couples naming faces that the models do not have are not examined.
  ZxCollisionResult outOfRange;
  // Valid indices are 0 to 2 for the first model and 0 to 3 for the second. The three bad couples
  // cover a first index too large, a negative one, and a second index too large.
  outOfRange.AddFaceIntersect(3, 0);
  outOfRange.AddFaceIntersect(-1, 0);
  outOfRange.AddFaceIntersect(0, 4);
  outOfRange.AddFaceIntersect(1, 1);
  m_parameters.SetOptIntersectResult(&outOfRange);
  g_log = ProgressLog();
  m_a->pieceLog.clear();
  ASSERT_EQ(Calculate(result), 0);
  EXPECT_EQ(VisitedFaces(*m_a), (std::vector<std::pair<int, int>>{{1, 1}}));
  // The announced count is the length of the earlier list, bad couples included.
  EXPECT_EQ(g_log.begins, std::vector<int>{4});
  // The step number counts examined couples, not positions in the list: (1, 1) stands fourth but
  // is reported as step 0.
  EXPECT_EQ(g_log.steps, std::vector<int>{0});
}

TEST_F(ZxExactPassScripted, TheSameSolidUnderEqualPlacementsIntersectsAtOnce)
{
  ZxCollisionResult result;
  // A leftover couple in the result, which the request has to clear even though it answers without
  // looking at a face.
  result.AddFaceIntersect(1, 1);
  ASSERT_EQ(ZxCollision::Calculate(*m_a, *m_a, m_parameters, result), 0);
  EXPECT_EQ(result.SolutionType(), 1);
  EXPECT_TRUE(result.IntersectExist());
  EXPECT_TRUE(Couples(result).empty());
  // The shortcut is taken before progress begins, so neither a begin nor an end may be reported.
  EXPECT_TRUE(g_log.begins.empty());
  EXPECT_EQ(g_log.ends, 0);
  EXPECT_EQ(m_a->placedFaceCalls, 0);  // no face was asked for
  EXPECT_TRUE(m_a->pieceLog.empty());
}

TEST_F(ZxExactPassScripted, CurvesOfEveryKindAreChainedAndReported)
{
  ScriptTriangle();
  ZxCollisionResult result;
  ASSERT_EQ(Calculate(result), 0);
  EXPECT_EQ(result.SolutionType(), 1);
  EXPECT_TRUE(result.IntersectExist());
  EXPECT_EQ(Couples(result), (std::vector<int>{0, 0, 1, 2, 2, 3}));
  // The three straight segments (not B-splines) close up into one triangle of perimeter 12.
  ASSERT_EQ(result.GetCurveResults().GetCount(), 1u);
  const auto* item = static_cast<const ZxCurve*>(result.GetCurveResults()[0].Get());
  ASSERT_TRUE(item->IsKindOf(ZxTypeId_Curve));
  ASSERT_NE(item->GetGeometry(), nullptr);
  EXPECT_TRUE(item->GetGeometry()->IsKindOf(ZxTypeId_CompositeCurve));
  EXPECT_NEAR(item->GetGeometry()->ComputeLength(), 12.0, 1e-9);
  const double tolerance = 1e-9;
  EXPECT_TRUE(item->GetGeometry()->IsClosed(&tolerance));
  // Curves in couple (0, 0) do not end the pass here; the remaining couples are still visited,
  // unlike with calculation type 0.
  EXPECT_EQ(g_log.steps.size(), 12u);
  EXPECT_EQ(g_log.ends, 1);

  // Ends farther apart than the tolerance stay apart: three chains, in the order of the couples.
  m_parameters.SetToleranceForCalculation(0.001);
  // Side 3 lifted by 1 in z, a gap far above the tolerance of 0.001, so it cannot join the other
  // two.
  ZxPtr<ZxgCurve> shifted = Segment(ZxgVector3d(0, 0, 1), ZxgVector3d(3, 4, 1));
  // Scripting the same pair again replaces its former answer. The result object is reused too, so
  // the count below also shows that the former triangle is gone.
  m_a->ScriptPieces(2, 0, 3, 0, Curves({shifted}));
  ASSERT_EQ(Calculate(result), 0);
  ASSERT_EQ(result.GetCurveResults().GetCount(), 2u);  // side 1 + side 2, and the shifted side
  const auto* first = static_cast<const ZxCurve*>(result.GetCurveResults()[0].Get());
  const auto* second = static_cast<const ZxCurve*>(result.GetCurveResults()[1].Get());
  // Side 1 and side 2 still share the point (3, 0, 0) and form one chain of 3 + 4 = 7; the lifted
  // side keeps its own length of 5.
  EXPECT_NEAR(first->GetGeometry()->ComputeLength(), 7.0, 1e-9);
  EXPECT_NEAR(second->GetGeometry()->ComputeLength(), 5.0, 1e-9);
}

TEST_F(ZxExactPassScripted, ASingleCurveIsReportedUnchained)
{
  m_a->ScriptPieces(1, 0, 2, 0, Curves({m_side2}));
  ZxCollisionResult result;
  ASSERT_EQ(Calculate(result), 0);
  EXPECT_EQ(result.SolutionType(), 1);
  ASSERT_EQ(result.GetCurveResults().GetCount(), 1u);
  // Compares pointers: the reported geometry is the very object the kernel answered with, not a
  // copy or a composite around it.
  EXPECT_EQ(static_cast<const ZxCurve*>(result.GetCurveResults()[0].Get())->GetGeometry(), m_side2.Get());
  EXPECT_EQ(Couples(result), (std::vector<int>{1, 2}));
}

TEST_F(ZxExactPassScripted, CalculationType0StopsAtTheFirstCoupleWithCurves)
{
  m_parameters.SetCalculType(0);
  ScriptTriangle();
  // Overrides the curves that ScriptTriangle has just set for (0, 0), so the pass must go on past
  // couples that find nothing.
  m_a->ScriptPieces(0, 0, 0, 0, Answer(0, ZxContact_None));  // the first side found is (1, 2)
  ZxCollisionResult result;
  ASSERT_EQ(Calculate(result), 0);
  EXPECT_EQ(result.SolutionType(), 1);
  EXPECT_TRUE(result.IntersectExist());
  EXPECT_EQ(Couples(result), (std::vector<int>{1, 2}));
  EXPECT_EQ(result.GetCurveResults().GetCount(), 0u);
  // Couples (0, 0) .. (1, 2) were visited and stepped, the rest not.
  EXPECT_EQ(m_a->pieceLog.size(), 7u);
  EXPECT_EQ(g_log.steps.size(), 7u);
  EXPECT_EQ(g_log.ends, 1);
}

TEST_F(ZxExactPassScripted, TouchingPiecesAreAContactUnderCheckTypes1And2)
{
  m_a->ScriptPieces(1, 0, 1, 0, Answer(0, ZxContact_Touch));
  m_a->ScriptPieces(2, 0, 0, 0, Answer(0, 5));  // another code is not a contact
  struct Case
  {
    int checkType;
    int solutionType;
    bool intersectExist;
  };
  // Only check types 1 and 2 turn the touch into solution type 2; under 0 and 3 the same answers
  // give 3, as if nothing had been found.
  for (const Case& c : {Case{0, 3, false}, Case{1, 2, true}, Case{2, 2, true}, Case{3, 3, false}})
  {
    SCOPED_TRACE(c.checkType);
    m_parameters.SetCheckType(c.checkType);
    ZxCollisionResult result;
    ASSERT_EQ(Calculate(result), 0);
    EXPECT_EQ(result.SolutionType(), c.solutionType);
    EXPECT_EQ(result.IntersectExist(), c.intersectExist);
    // A contact sets the solution type and the flag but lists no couple.
    EXPECT_TRUE(Couples(result).empty());
    EXPECT_EQ(result.GetCurveResults().GetCount(), 0u);
  }

  // Curves elsewhere win over a contact.
  m_parameters.SetCheckType(2);
  // Couple (2, 3) comes after the touching couple (1, 1), so this also needs the pass to continue
  // once a contact is known.
  m_a->ScriptPieces(2, 0, 3, 0, Curves({m_side3}));
  ZxCollisionResult result;
  ASSERT_EQ(Calculate(result), 0);
  EXPECT_EQ(result.SolutionType(), 1);
  EXPECT_EQ(result.GetCurveResults().GetCount(), 1u);
}

TEST_F(ZxExactPassScripted, EveryPiecePairIsIntersectedOnce)
{
  // Face 0 of the first model in two pieces, face 1 of the second in three.
  m_a->SetPieceCount(0, 2);
  m_b->SetPieceCount(1, 3);
  // The last of the six piece pairs gives the curve and an earlier one only touches, so the pass
  // may not leave the couple at the first contact.
  m_a->ScriptPieces(0, 1, 1, 2, Curves({m_side1}));
  m_a->ScriptPieces(0, 0, 1, 1, Answer(0, ZxContact_Touch));
  ZxCollisionResult earlier;
  earlier.AddFaceIntersect(0, 1);
  // SetUp left the pre-computation forced off; the earlier result restricts the pass to one couple
  // under that setting as well.
  m_parameters.SetOptIntersectResult(&earlier);
  ZxCollisionResult result;
  ASSERT_EQ(Calculate(result), 0);
  std::vector<std::pair<int, int>> pieces;
  for (const ZxFakePieceCall& call : m_a->pieceLog)
    pieces.emplace_back(call.piece1, call.piece2);
  // The pieces of the second face vary fastest.
  EXPECT_EQ(pieces, (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}}));
  EXPECT_EQ(g_log.steps, std::vector<int>{0});  // one step per couple
  EXPECT_EQ(result.SolutionType(), 1);
  ASSERT_EQ(result.GetCurveResults().GetCount(), 1u);
  EXPECT_EQ(Couples(result), (std::vector<int>{0, 1}));
}

TEST_F(ZxExactPassScripted, AFaceTheMapCannotGiveIsSkipped)
{
  m_a->FailFace(1);
  ZxCollisionResult result;
  ASSERT_EQ(Calculate(result), 0);
  // The count is announced before faces are fetched, so it still includes the couples of the face
  // that fails; fewer steps than announced is normal here.
  EXPECT_EQ(g_log.begins, std::vector<int>{12});
  EXPECT_EQ(g_log.steps.size(), 8u);  // the four couples of face 1 make no step
  EXPECT_EQ(m_a->pieceLog.size(), 8u);
  for (const ZxFakePieceCall& call : m_a->pieceLog)
    EXPECT_NE(call.face1, 1);
  EXPECT_EQ(g_log.ends, 1);
  EXPECT_EQ(result.SolutionType(), 3);
}

TEST_F(ZxExactPassScripted, AFaceWithoutPiecesOrAFailingIntersectionFailsThePass)
{
  // Curves of an earlier couple are not reported after a failure.
  m_a->ScriptPieces(0, 0, 0, 0, Curves({m_side1}));
  for (int which = 0; which < 2; ++which)
  {
    SCOPED_TRACE(which);
    // A new second model in each round keeps the empty face of round 0 out of round 1, where the
    // failure must come from the scripted status alone.
    ZxPtr<ZxFakeBrepModel> b(new ZxFakeBrepModel(4));
    if (which == 0)
      b->SetPieceCount(2, 0);
    else
      m_a->ScriptPieces(0, 0, 2, 0, Answer(-1, ZxContact_None));
    g_log = ProgressLog();
    ZxCollisionResult result;
    EXPECT_EQ(ZxCollision::Calculate(*m_a, *b, m_parameters, result), -1);
    EXPECT_EQ(g_log.begins, std::vector<int>{12});
    // Both failures sit in couple (0, 2), the third one. It makes no step, so only 0 and 1 are
    // reported, but progress is still ended.
    EXPECT_EQ(g_log.steps, (std::vector<int>{0, 1}));
    EXPECT_EQ(g_log.ends, 1);
    // A failure inside the pass leaves solution type 3, whereas one found before progress begins
    // leaves 0.
    EXPECT_EQ(result.SolutionType(), 3);
    EXPECT_FALSE(result.IntersectExist());
    EXPECT_TRUE(Couples(result).empty());
    EXPECT_EQ(result.GetCurveResults().GetCount(), 0u);
  }
}

TEST_F(ZxExactPassScripted, ItemsWithoutUsableSolidsFailBeforeProgress)
{
  ZxPtr<ZxFakeBrepModel> noFaces(new ZxFakeBrepModel(0));
  // A placement that is not a Cartesian transformation.
  class OtherTransformation : public ZxTransformation3d
  {
  public:
    // Behaves as an identity in every answer, so the refusal can only come from the kind of
    // transformation, not from its values.
    bool IsIdentity(const double*, const double*, const double*) const override { return true; }
    void GetMatrix(ZxMatrix& matrix) const override { matrix.SetIdentity(); }
    double GetScale() const override { return 1.0; }
  };
  ZxPtr<ZxFakeBrepModel> placed(new ZxFakeBrepModel(3));
  placed->SetPlacement(new OtherTransformation());
  for (const ZxFakeBrepModel* second : {noFaces.Get(), placed.Get()})
  {
    // Filled beforehand with a positive answer and a couple, to show that a refused request resets
    // them.
    ZxCollisionResult result(1, true);
    result.AddFaceIntersect(0, 0);
    EXPECT_EQ(ZxCollision::Calculate(*m_a, *second, m_parameters, result), -1);
    EXPECT_EQ(result.SolutionType(), 0);
    EXPECT_FALSE(result.IntersectExist());
    EXPECT_TRUE(Couples(result).empty());
  }
  EXPECT_TRUE(g_log.begins.empty());
  EXPECT_EQ(g_log.ends, 0);
}

TEST_F(ZxExactPassScripted, AnInterruptStopsThePassWithStatus8)
{
  m_a->ScriptPieces(0, 0, 0, 0, Curves({m_side1}));
  // Two pieces in face 0 give couple (0, 0) two piece pairs, which leaves room to interrupt
  // between them.
  m_a->SetPieceCount(0, 2);
  struct Case
  {
    const char* name;
    int atPeek;
    int atStep;
    // Piece calls made before the stop. Peek 1 comes before the couple and peeks 2 and 3 before
    // its two piece pairs, so raising the flag at peek 3 leaves one call done. Raising it at step
    // 0 comes after both.
    std::size_t pieceCalls;
  };
  const Case cases[] = {
      {"before the first couple", 1, -1, 0},
      {"before the second piece pair", 3, -1, 1},
      {"after a couple with curves", -1, 0, 2},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    g_log = ProgressLog();
    g_log.interruptAtPeek = c.atPeek;
    g_log.interruptAtStep = c.atStep;
    // The flag stays raised after an interrupted round and would stop the next one at its first
    // check.
    g_interrupt = 0;
    m_a->pieceLog.clear();
    ZxCollisionResult result;
    EXPECT_EQ(Calculate(result), 8);
    EXPECT_EQ(m_a->pieceLog.size(), c.pieceCalls);
    // Even the earliest interrupt is noticed only after progress has begun, so a begin and a
    // matching end are reported in each case.
    EXPECT_EQ(g_log.begins, std::vector<int>{12});
    EXPECT_EQ(g_log.ends, 1);
    EXPECT_EQ(result.SolutionType(), 3);
    EXPECT_FALSE(result.IntersectExist());
    EXPECT_TRUE(Couples(result).empty());
    // The first piece pair had already given a curve in the last two cases; an interrupted pass
    // drops it.
    EXPECT_EQ(result.GetCurveResults().GetCount(), 0u);
  }
}
