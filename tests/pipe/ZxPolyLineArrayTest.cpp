/*
 * Checks how an array of shared polylines compares, deduplicates, joins and simplifies its members
 * under a tolerance given as a squared distance. The helpers build polylines from point lists; the
 * tests then compare coordinates where a result is newly built, and handles where an original
 * object must survive. Coordinates are compared exactly, so a join has to reuse input points and
 * not average them. The shared points a to f lie at least 1 apart, far beyond the tolerances used
 * for matching, so ends meet only where a test repeats a point or places one deliberately close.
 */
#include <gtest/gtest.h>

#include <initializer_list>

#include <zx/base/ZxStrongAssertFailed.h>

#include "pipe/ZxArrayOfPolyLines.h"

namespace
{
ZxPtr<ZxgPolyLine> Poly(std::initializer_list<ZxgVector3d> points)
{
  ZxTStructArray<ZxgVector3d> array;
  for (const ZxgVector3d& p : points)
    array.Add(p);
  ZxPtr<ZxgPolyLine> out;
  EXPECT_EQ(ZxgPolyLine::Create(array, 3, out), 0);
  return out;
}

ZxSArray<ZxPtr<ZxgPolyLine>> List(std::initializer_list<ZxPtr<ZxgPolyLine>> polyLines)
{
  ZxSArray<ZxPtr<ZxgPolyLine>> out;
  for (const ZxPtr<ZxgPolyLine>& p : polyLines)
    out.Add(p);
  return out;
}

// The ASSERT lines leave only this helper: a null or wrong-length result stops before the indexing
// loop, while the calling test goes on.
void ExpectPoints(const ZxPtr<ZxgPolyLine>& polyLine, std::initializer_list<ZxgVector3d> expected)
{
  ASSERT_FALSE(polyLine.IsNull());
  const ZxTStructArray<ZxgVector3d>& points = polyLine->GetPoints();
  ASSERT_EQ(points.GetCount(), expected.size());
  int i = 0;
  for (const ZxgVector3d& e : expected)
  {
    EXPECT_EQ(points[i].x, e.x) << "point " << i;
    EXPECT_EQ(points[i].y, e.y) << "point " << i;
    EXPECT_EQ(points[i].z, e.z) << "point " << i;
    ++i;
  }
}

const ZxgVector3d a{0, 0, 0}, b{1, 0, 0}, c{1, 1, 0}, d{0, 1, 0}, e{5, 5, 5}, f{6, 5, 5};
} // namespace

TEST(ZxArrayOfPolyLines, PrecisionIsASquaredDistance)
{
  ZxArrayOfPolyLines array;
  EXPECT_EQ(array.dPrecision(), 1e-5);
  const ZxPtr<ZxgPolyLine> base = Poly({a, b});
  // 0.003 apart: squared 9e-6 < 1e-5, a match; 0.004 apart: 1.6e-5, none.
  EXPECT_TRUE(IsSamePolyLine(Poly({{0.003, 0, 0}, {1, 0.003, 0}})->GetPoints(), base, array.dPrecision()));
  EXPECT_FALSE(IsSamePolyLine(Poly({{0.004, 0, 0}, b})->GetPoints(), base, array.dPrecision()));
  // The accessor gives write access, so assigning to the call changes the tolerance kept in the
  // array.
  array.dPrecision() = 1e-4;
  EXPECT_EQ(array.dPrecision(), 1e-4);
}

TEST(ZxArrayOfPolyLines, SamePolyLineInEitherDirection)
{
  const ZxPtr<ZxgPolyLine> abc = Poly({a, b, c});
  EXPECT_TRUE(IsSamePolyLine(Poly({a, b, c})->GetPoints(), abc, 1e-5));
  EXPECT_TRUE(IsSamePolyLine(Poly({c, b, a})->GetPoints(), abc, 1e-5));
  EXPECT_FALSE(IsSamePolyLine(Poly({a, c, b})->GetPoints(), abc, 1e-5));  // starts on it, runs otherwise
  EXPECT_FALSE(IsSamePolyLine(Poly({a, b})->GetPoints(), abc, 1e-5));     // other count
  EXPECT_FALSE(IsSamePolyLine(ZxTStructArray<ZxgVector3d>(), abc, 1e-5));
  // A null polyline to compare with throws, whereas the empty point list above merely counts as
  // different.
  EXPECT_THROW(IsSamePolyLine(Poly({a, b})->GetPoints(), ZxPtr<ZxgPolyLine>(), 1e-5), ZxStrongAssertFailed);
}

TEST(ZxArrayOfPolyLines, CheckRemovesRepeatsAndKeepsTheLast)
{
  struct Case
  {
    const char* name;
    ZxSArray<ZxPtr<ZxgPolyLine>> input;
    int expected;
    // The length of this list is also the expected count after Check, which can differ from the
    // return value: two different polylines return 0, yet both stay. The indices live in storage
    // tied to the cases array, so a copy of a Case must not outlive it.
    std::initializer_list<int> kept;  // indices into input
  };
  const ZxPtr<ZxgPolyLine> ab = Poly({a, b}), ba = Poly({b, a}), cd = Poly({c, d}), ef = Poly({e, f});
  // Same points as ab in a separate object, so comparing handles tells which of the repeats was
  // kept.
  const ZxPtr<ZxgPolyLine> ab2 = Poly({a, b});
  Case cases[] = {
    {"none", List({}), 0, {}},
    // Fewer than two, or two different ones: 0, nothing changed.
    {"one", List({ab}), 0, {0}},
    {"two different", List({ab, cd}), 0, {0, 1}},
    {"two equal", List({ab, ab2}), 1, {1}},
    {"reversed repeat", List({ba, cd, ab}), 2, {1, 2}},
    {"three different", List({ab, cd, ef}), 3, {0, 1, 2}},
    {"three equal keep last", List({ab, ba, ab2}), 1, {2}},
  };
  for (Case& test : cases)
  {
    ZxArrayOfPolyLines array(test.input, 1e-5);
    // For the reversed repeat, ba equals ab run backwards, so the earlier one goes: indices 1 and
    // 2 remain and the return is 2.
    EXPECT_EQ(array.Check(), test.expected) << test.name;
    ASSERT_EQ(array.PolyLines().GetCount(), test.kept.size()) << test.name;
    int slot = 0;
    for (int index : test.kept)
      EXPECT_EQ(array.PolyLines()[slot++].Get(), test.input[index].Get()) << test.name;
  }
}

// In each expected result the first polyline keeps its direction and the shared point appears
// once. The second goes in front when the match is at the first one's start and behind when it is
// at its end, turned round where needed.
TEST(ZxArrayOfPolyLines, JoinTwoCoversTheFourEndPairs)
{
  const ZxgVector3d p{2, 0, 0}, q{3, 0, 0};
  const ZxPtr<ZxgPolyLine> A = Poly({a, b, c});
  ExpectPoints(ZxArrayOfPolyLines::JoinTwo(A, Poly({a, p, q}), 1e-5), {q, p, a, b, c});  // first, first
  ExpectPoints(ZxArrayOfPolyLines::JoinTwo(A, Poly({q, p, a}), 1e-5), {q, p, a, b, c});  // first, last
  ExpectPoints(ZxArrayOfPolyLines::JoinTwo(A, Poly({c, p, q}), 1e-5), {a, b, c, p, q});  // last, first
  ExpectPoints(ZxArrayOfPolyLines::JoinTwo(A, Poly({q, p, c}), 1e-5), {a, b, c, p, q});  // last, last
  EXPECT_TRUE(ZxArrayOfPolyLines::JoinTwo(A, Poly({e, f}), 1e-5).IsNull());
  // The shared end comes from the polyline written whole.
  const ZxgVector3d nearC{1.001, 1, 0};
  // The ends are 0.001 apart, squared 1e-6, so they match at 1e-5. The output holds c in this call
  // and nearC in the next, following the first argument.
  ExpectPoints(ZxArrayOfPolyLines::JoinTwo(A, Poly({nearC, q}), 1e-5), {a, b, c, q});
  ExpectPoints(ZxArrayOfPolyLines::JoinTwo(Poly({q, nearC}), A, 1e-5), {q, nearC, b, a});
  // A default-constructed polyline throws, while two that merely share no end give null.
  EXPECT_THROW(ZxArrayOfPolyLines::JoinTwo(A, ZxPtr<ZxgPolyLine>(new ZxgPolyLine), 1e-5), ZxStrongAssertFailed);
}

TEST(ZxArrayOfPolyLines, JoinChainsWithRestartedScan)
{
  // The second polyline touches neither end of the first. It can attach only after the third has
  // extended the chain to a, b, c, so a single pass would leave it out.
  ZxArrayOfPolyLines array(List({Poly({a, b}), Poly({c, d}), Poly({b, c})}), 1e-5);
  EXPECT_EQ(array.Join(), 0);
  ASSERT_EQ(array.PolyLines().GetCount(), 1u);
  ExpectPoints(array.PolyLines()[0], {a, b, c, d});
}

TEST(ZxArrayOfPolyLines, JoinKeepsSeparateChainsInOrder)
{
  const ZxPtr<ZxgPolyLine> lone = Poly({e, f});
  // The first and third share a, the second and fourth share f; the two chains come out in the
  // order of their earliest members.
  ZxArrayOfPolyLines array(List({Poly({a, b}), lone, Poly({a, d}), Poly({f, {9, 9, 9}})}), 1e-5);
  EXPECT_EQ(array.Join(), 0);
  ASSERT_EQ(array.PolyLines().GetCount(), 2u);
  ExpectPoints(array.PolyLines()[0], {d, a, b});  // shared first points: the second reversed, then the first
  ExpectPoints(array.PolyLines()[1], {e, f, {9, 9, 9}});
}

TEST(ZxArrayOfPolyLines, JoinWithoutMatchingEndsLeavesTheArray)
{
  const ZxSArray<ZxPtr<ZxgPolyLine>> input = List({Poly({a, b}), Poly({c, d}), Poly({e, f})});
  ZxArrayOfPolyLines array(input, 1e-5);
  // The list starts with an entry so that the zero count after the failed call proves it was
  // emptied.
  ZxSArray<ZxPtr<ZxgPolyLine>> out = List({Poly({a, c})});
  EXPECT_FALSE(array.JoinPolyLines(1e-5, out));
  EXPECT_EQ(out.GetCount(), 0u);
  // The return is 0 after a successful join too, so only the count and the handles show that
  // nothing was joined.
  EXPECT_EQ(array.Join(), 0);
  ASSERT_EQ(array.PolyLines().GetCount(), 3u);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(array.PolyLines()[i].Get(), input[i].Get());

  ZxArrayOfPolyLines single(List({Poly({a, b})}), 1e-5);
  EXPECT_EQ(single.Join(), 0);
  EXPECT_EQ(single.PolyLines().GetCount(), 1u);
}

TEST(ZxArrayOfPolyLines, SimplifyEveryPolyLine)
{
  ZxArrayOfPolyLines empty;
  EXPECT_EQ(empty.Simplify(), 0);
  // A straight run of five points keeps its two ends.
  ZxArrayOfPolyLines array(List({Poly({a, {0.25, 0, 0}, {0.5, 0, 0}, {0.75, 0, 0}, b}), Poly({a, b, c})}), 1e-5);
  // The return is 2 although only the first polyline loses points, so it does not count changes.
  EXPECT_EQ(array.Simplify(), 2);
  ExpectPoints(array.PolyLines()[0], {a, b});
  ExpectPoints(array.PolyLines()[1], {a, b, c});
  ZxArrayOfPolyLines withNull(List({ZxPtr<ZxgPolyLine>()}), 1e-5);
  EXPECT_THROW(withNull.Simplify(), ZxStrongAssertFailed);
}

TEST(ZxArrayOfPolyLines, CopiesShareHandlesAndKeepPrecision)
{
  const ZxPtr<ZxgPolyLine> ab = Poly({a, b});
  const std::uint32_t before = ab->GetReferenceCount();
  {
    ZxArrayOfPolyLines array(List({ab}), 0.5);
    // The temporary list is gone by now, so the one extra reference is the array's own.
    EXPECT_EQ(ab->GetReferenceCount(), before + 1);
    ZxArrayOfPolyLines copy(array);
    EXPECT_EQ(copy.dPrecision(), 0.5);
    EXPECT_EQ(ab->GetReferenceCount(), before + 2);
    ZxArrayOfPolyLines assigned;
    assigned = copy;
    ZxArrayOfPolyLines& self = assigned;
    // Self-assignment: releasing the old handles before copying would lose them, hence the checks
    // of precision and reference count below.
    assigned = self;
    EXPECT_EQ(assigned.dPrecision(), 0.5);
    EXPECT_EQ(ab->GetReferenceCount(), before + 3);
    assigned.Append(List({ab, ab}));
    EXPECT_EQ(assigned.PolyLines().GetCount(), 3u);
    assigned.RemoveAll();
    EXPECT_EQ(assigned.PolyLines().GetCapacity(), 0u);
    EXPECT_EQ(assigned.dPrecision(), 0.5);
    // Appending added two handles to the one already in assigned; clearing drops all three and
    // leaves those of array and copy.
    EXPECT_EQ(ab->GetReferenceCount(), before + 2);
    copy.SetPolyLines(List({}));
    EXPECT_EQ(copy.PolyLines().GetCount(), 0u);
  }
  // The block's end destroyed all three arrays, so a handle not released would show here.
  EXPECT_EQ(ab->GetReferenceCount(), before);
}
