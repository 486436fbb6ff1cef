// The box-pair searches against a brute-force search, plus the cases the sweep must get right by
// construction: touching boxes, flat boxes, invalid boxes, the superset answer of the index forms.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "collision/ZxCollisionBrepBoxes.h"

namespace
{
using Boxes = ZxSArray<ZxgBoundingBox>;
using Indices = ZxTArray<unsigned>;
using PairVector = std::vector<std::pair<unsigned, unsigned>>;

// Takes the three lows, then the three highs. InvalidBoxesMeetNothing passes an x range of 3 to
// 0.5 and needs it kept that way round.
ZxgBoundingBox Box(double x0, double y0, double z0, double x1, double y1, double z1)
{
  return ZxgBoundingBox(ZxgVector3d(x0, y0, z0), ZxgVector3d(x1, y1, z1));
}

Boxes MakeBoxes(const std::vector<ZxgBoundingBox>& list)
{
  Boxes boxes;
  for (const ZxgBoundingBox& b : list)
    boxes.Add(b);
  return boxes;
}

Indices MakeIndices(const std::vector<unsigned>& list)
{
  Indices out;
  for (unsigned i : list)
    out.Add(i);
  return out;
}

std::vector<unsigned> ToVector(const Indices& list)
{
  return std::vector<unsigned>(list.begin(), list.end());
}

// Keeps the order and any repeats, so comparing with a brute-force list also checks that the pairs
// come sorted and once each.
PairVector ToPairs(const ZxSArray<BoxIntersect>& pairs)
{
  PairVector out;
  for (const BoxIntersect& p : pairs)
    out.emplace_back(p.index1, p.index2);
  return out;
}

// Joins two parallel index lists, entry k of one with entry k of the other. Unequal lengths are
// reported as a failure, and the loop stops at the shorter list so that the test can go on without
// reading past an end.
PairVector ToPairs(const Indices& a, const Indices& b)
{
  EXPECT_EQ(a.GetCount(), b.GetCount());
  PairVector out;
  for (std::uint32_t k = 0; k < a.GetCount() && k < b.GetCount(); ++k)
    out.emplace_back(a.GetData()[k], b.GetData()[k]);
  return out;
}

// Extents are closed: 0 to 1 and 1 to 2 meet at 1. A NaN bound makes its comparison false, so such
// an extent meets nothing on that axis.
bool MeetOnAxis(const ZxgBoundingBox& a, const ZxgBoundingBox& b, int axis)
{
  return a.min[axis] <= b.max[axis] && b.min[axis] <= a.max[axis];
}

bool Meet(const ZxgBoundingBox& a, const ZxgBoundingBox& b)
{
  // Validity has to be asked first, because an inverted extent can pass the axis test: 3 to 0.5
  // against 0 to 6 satisfies both comparisons.
  return a.IsValid() && b.IsValid() && MeetOnAxis(a, b, 0) && MeetOnAxis(a, b, 1) && MeetOnAxis(a, b, 2);
}

// Brute-force answers. Pairs come in ascending order because the loops run that way.
PairVector BrutePairs(const Boxes& b1, const Boxes& b2)
{
  PairVector out;
  for (std::uint32_t i = 0; i < b1.GetCount(); ++i)
    for (std::uint32_t j = 0; j < b2.GetCount(); ++j)
      if (Meet(b1.GetData()[i], b2.GetData()[j]))
        out.emplace_back(i, j);
  return out;
}

PairVector BrutePairsOneSet(const Boxes& b)
{
  PairVector out;
  for (std::uint32_t i = 0; i < b.GetCount(); ++i)
    for (std::uint32_t j = i + 1; j < b.GetCount(); ++j)
      if (Meet(b.GetData()[i], b.GetData()[j]))
        out.emplace_back(i, j);
  return out;
}

PairVector BrutePairsOfCandidates(const Boxes& b1, const Boxes& b2, const std::vector<unsigned>& c1,
                                  const std::vector<unsigned>& c2)
{
  // Candidates may come unsorted and repeated. The set puts the pairs in ascending order and keeps
  // each of them once, which is the form expected from the searched answer.
  std::set<std::pair<unsigned, unsigned>> found;
  for (unsigned i : c1)
    for (unsigned j : c2)
      if (Meet(b1.GetData()[i], b2.GetData()[j]))
        found.emplace(i, j);
  return PairVector(found.begin(), found.end());
}

// One axis of the index forms: the listed valid boxes of each side whose extent on the axis meets
// the extent of some listed valid box of the other side.
void BruteAxis(int axis, const Boxes& b1, const std::set<unsigned>& in1, const Boxes& b2, const std::set<unsigned>& in2,
               std::set<unsigned>& out1, std::set<unsigned>& out2)
{
  out1.clear();
  out2.clear();
  for (unsigned i : in1)
    for (unsigned j : in2)
    {
      const ZxgBoundingBox& a = b1.GetData()[i];
      const ZxgBoundingBox& b = b2.GetData()[j];
      if (a.IsValid() && b.IsValid() && MeetOnAxis(a, b, axis))
      {
        // Both sides are recorded together, so the outputs are either both empty or both filled.
        // Which partner caused the hit is lost, and that is why the index forms can answer more
        // than the boxes that truly meet.
        out1.insert(i);
        out2.insert(j);
      }
    }
}

std::set<unsigned> AllIndices(const Boxes& b)
{
  std::set<unsigned> out;
  // Invalid boxes are listed too; BruteAxis drops them.
  for (unsigned i = 0; i < b.GetCount(); ++i)
    out.insert(i);
  return out;
}

// Expected answer of the index form without candidates. Every axis is searched over the full sets
// and the three hit lists of a side are then intersected, so a box may owe each axis to a
// different partner.
std::pair<std::vector<unsigned>, std::vector<unsigned>> BruteHits(const Boxes& b1, const Boxes& b2)
{
  std::set<unsigned> r1 = AllIndices(b1);
  std::set<unsigned> r2 = AllIndices(b2);
  std::set<unsigned> acc1;
  std::set<unsigned> acc2;
  for (int axis = 0; axis < 3; ++axis)
  {
    std::set<unsigned> h1;
    std::set<unsigned> h2;
    BruteAxis(axis, b1, AllIndices(b1), b2, AllIndices(b2), h1, h2);
    // No hit on one axis settles the answer, since intersecting with an empty list would leave
    // both sides empty anyway.
    if (h1.empty() || h2.empty())
      return {};
    std::set<unsigned> k1;
    std::set<unsigned> k2;
    for (unsigned i : h1)
      if (r1.count(i))
        k1.insert(i);
    for (unsigned j : h2)
      if (r2.count(j))
        k2.insert(j);
    r1 = k1;
    r2 = k2;
  }
  return {std::vector<unsigned>(r1.begin(), r1.end()), std::vector<unsigned>(r2.begin(), r2.end())};
}

// Expected answer of the index form with candidates. Unlike BruteHits, each axis searches only
// what the axis before it left over, so a partner lost on x cannot help a box on y or z.
std::pair<std::vector<unsigned>, std::vector<unsigned>> BruteCandidateHits(const Boxes& b1, const Boxes& b2,
                                                                           const std::vector<unsigned>& c1,
                                                                           const std::vector<unsigned>& c2)
{
  std::set<unsigned> s1(c1.begin(), c1.end());
  std::set<unsigned> s2(c2.begin(), c2.end());
  for (int axis = 0; axis < 3; ++axis)
  {
    std::set<unsigned> n1;
    std::set<unsigned> n2;
    // The order of the axes can change the answer. Let a1 meet b1 and a2 meet b2 on x, a1 meet
    // only b2 on y, and all meet on z. Going x, y, z leaves a1 and b2; starting with y would drop
    // b1 and a2 first, and then nothing survives x.
    BruteAxis(axis, b1, s1, b2, s2, n1, n2);
    s1 = n1;
    s2 = n2;
  }
  return {std::vector<unsigned>(s1.begin(), s1.end()), std::vector<unsigned>(s2.begin(), s2.end())};
}

// Random boxes on a coarse integer grid, so that equal coordinates (touching boxes) are common,
// with some flat boxes, some invalid ones (min above max on one axis) and the empty box.
Boxes RandomBoxes(std::mt19937& rng, unsigned count)
{
  // Small whole numbers are exact in a double, so touching boxes have exactly equal coordinates
  // and no tolerance enters the comparisons.
  std::uniform_int_distribution<int> corner(0, 20);
  std::uniform_int_distribution<int> size(0, 6);
  std::uniform_int_distribution<int> kind(0, 19);
  std::uniform_int_distribution<int> axisOf(0, 2);
  Boxes boxes;
  for (unsigned k = 0; k < count; ++k)
  {
    ZxgBoundingBox b;
    for (int axis = 0; axis < 3; ++axis)
    {
      b.min[axis] = corner(rng);
      b.max[axis] = b.min[axis] + size(rng);
    }
    // Of the twenty equally likely kinds, 0 gives the empty box, 1 an inverted one, 2 to 4 a flat
    // one, and the other fifteen leave the box as drawn.
    const int what = kind(rng);
    if (what == 0)
      b.SetEmpty();
    else if (what == 1)
    {
      const int axis = axisOf(rng);
      // A box from 4 to 6 becomes 6 to 3. One from 4 to 4 is unchanged by the swap, and only the
      // subtraction, giving 4 to 3, makes it invalid.
      std::swap(b.min[axis], b.max[axis]);
      b.max[axis] -= 1.0;  // strictly invalid even when the size was 0
    }
    else if (what <= 4)
    {
      const int axis = axisOf(rng);
      b.max[axis] = b.min[axis];  // flat
    }
    boxes.Add(b);
  }
  return boxes;
}

std::vector<unsigned> RandomCandidates(std::mt19937& rng, unsigned setSize, unsigned count)
{
  std::vector<unsigned> out;
  // With an empty set there is nothing to pick, and setSize - 1 would wrap round to the largest
  // unsigned value.
  if (setSize == 0)
    return out;
  std::uniform_int_distribution<unsigned> pick(0, setSize - 1);
  for (unsigned k = 0; k < count; ++k)
    out.push_back(pick(rng));  // repeats on purpose
  return out;
}
} // namespace

TEST(ZxBoxSweep, AllFormsMatchBruteForceOnRandomBoxes)
{
  // The fixed seed repeats the same generator sequence on each run. The distributions are left to
  // the standard library, so another library may draw other boxes from it.
  std::mt19937 rng(20261226u);
  // Zero is in the range, so empty sets on either side can come up among the rounds.
  std::uniform_int_distribution<unsigned> setSize(0, 40);
  for (int round = 0; round < 300; ++round)
  {
    // Adds the round number to each failure message, which tells which pair of sets to rebuild.
    SCOPED_TRACE(round);
    const Boxes b1 = RandomBoxes(rng, setSize(rng));
    const Boxes b2 = RandomBoxes(rng, setSize(rng));

    ZxSArray<BoxIntersect> pairs;
    ASSERT_EQ(ZxCollisionBrepBoxes::IntersectStaticObjectBox(b1, b2, pairs), ZxStatus_Success);
    EXPECT_EQ(ToPairs(pairs), BrutePairs(b1, b2));

    // The list still holds the pairs of the two-set search, so this comparison also fails if the
    // one-set form appends instead of starting afresh.
    ASSERT_EQ(ZxCollisionBrepBoxes::IntersectStaticObjectBox(b1, pairs), ZxStatus_Success);
    EXPECT_EQ(ToPairs(pairs), BrutePairsOneSet(b1));

    Indices hits1;
    Indices hits2;
    ASSERT_EQ(ZxCollisionBrepBoxes::IntersectStaticObjectBox(b1, b2, hits1, hits2), ZxStatus_Success);
    const auto hits = BruteHits(b1, b2);
    EXPECT_EQ(ToVector(hits1), hits.first);
    EXPECT_EQ(ToVector(hits2), hits.second);

    // Seven boxes give four picks here and seven for the second set. As picks repeat, some boxes
    // are usually no candidates, and a search that ignored the lists would show up.
    const std::vector<unsigned> c1 = RandomCandidates(rng, b1.GetCount(), b1.GetCount() / 2 + 1);
    const std::vector<unsigned> c2 = RandomCandidates(rng, b2.GetCount(), b2.GetCount());
    const Indices cand1 = MakeIndices(c1);
    const Indices cand2 = MakeIndices(c2);
    ASSERT_EQ(ZxCollisionBrepBoxes::IntersectStaticObjectBox(b1, b2, cand1, cand2, hits1, hits2), ZxStatus_Success);
    const auto candidateHits = BruteCandidateHits(b1, b2, c1, c2);
    EXPECT_EQ(ToVector(hits1), candidateHits.first);
    EXPECT_EQ(ToVector(hits2), candidateHits.second);

    Indices out1;
    Indices out2;
    ASSERT_EQ(ZxCollisionBrepBoxes::IntersectStaticObjectBoxPairs(b1, b2, cand1, cand2, out1, out2),
              ZxStatus_Success);
    // The pair form is exact in space, so it is held against boxes that meet on all axes at once,
    // not against the per-axis hits used above.
    EXPECT_EQ(ToPairs(out1, out2), BrutePairsOfCandidates(b1, b2, c1, c2));
  }
}

TEST(ZxBoxSweep, ManyBoxesMatchBruteForce)
{
  // Larger sets with long active lists, where the bookkeeping of the sweep is exercised.
  std::mt19937 rng(7u);
  // The 600 boxes start at only 21 different values per axis, about 29 boxes to each, so ties in
  // the sorted extents are the normal case.
  const Boxes b1 = RandomBoxes(rng, 600);
  const Boxes b2 = RandomBoxes(rng, 500);
  ZxSArray<BoxIntersect> pairs;
  ZxCollisionBrepBoxes::IntersectStaticObjectBox(b1, b2, pairs);
  EXPECT_EQ(ToPairs(pairs), BrutePairs(b1, b2));
  ZxCollisionBrepBoxes::IntersectStaticObjectBox(b2, pairs);
  EXPECT_EQ(ToPairs(pairs), BrutePairsOneSet(b2));
}

TEST(ZxBoxSweep, TouchingBoxesOverlapInEveryForm)
{
  // Each case puts one box against the unit cube so that they share at least a point. Flat and
  // point boxes have equal bounds on some axes and still count as valid.
  const ZxgBoundingBox unit = Box(0, 0, 0, 1, 1, 1);
  struct Case
  {
    const char* name;
    ZxgBoundingBox other;
  };
  const Case cases[] = {
      {"shared face", Box(1, 0, 0, 2, 1, 1)},
      {"shared edge", Box(1, 1, 0, 2, 2, 1)},
      {"shared corner", Box(1, 1, 1, 2, 2, 2)},
      {"flat box inside", Box(0.5, 0, 0, 0.5, 1, 1)},
      {"flat box on the face", Box(1, 0.2, 0.2, 1, 0.8, 0.8)},
      {"point box on the corner", Box(1, 1, 1, 1, 1, 1)},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    const Boxes b1 = MakeBoxes({unit});
    const Boxes b2 = MakeBoxes({c.other});
    ZxSArray<BoxIntersect> pairs;
    ZxCollisionBrepBoxes::IntersectStaticObjectBox(b1, b2, pairs);
    EXPECT_EQ(ToPairs(pairs), (PairVector{{0, 0}}));
    // The same two boxes in a single set must be found as 0 and 1, the smaller index first.
    ZxCollisionBrepBoxes::IntersectStaticObjectBox(MakeBoxes({unit, c.other}), pairs);
    EXPECT_EQ(ToPairs(pairs), (PairVector{{0, 1}}));
    Indices h1;
    Indices h2;
    ZxCollisionBrepBoxes::IntersectStaticObjectBox(b1, b2, h1, h2);
    EXPECT_EQ(ToVector(h1), std::vector<unsigned>{0});
    EXPECT_EQ(ToVector(h2), std::vector<unsigned>{0});
    // One list serves both sides, since each set holds a single box with index 0.
    const Indices c0 = MakeIndices({0});
    ZxCollisionBrepBoxes::IntersectStaticObjectBox(b1, b2, c0, c0, h1, h2);
    EXPECT_EQ(ToVector(h1), std::vector<unsigned>{0});
    EXPECT_EQ(ToVector(h2), std::vector<unsigned>{0});
    ZxCollisionBrepBoxes::IntersectStaticObjectBoxPairs(b1, b2, c0, c0, h1, h2);
    EXPECT_EQ(ToPairs(h1, h2), (PairVector{{0, 0}}));
  }
}

TEST(ZxBoxSweep, EmptySetsAndSeparatedSetsGiveEmptyOutputs)
{
  const Boxes none;
  const Boxes left = MakeBoxes({Box(0, 0, 0, 1, 1, 1), Box(0, 2, 0, 1, 3, 1)});
  // Its y range 0 to 3 and z range 0 to 1 meet both left boxes. Only x, where 1.5 lies beyond
  // their maximum of 1, keeps them apart, so an answer that skipped x would not be empty.
  const Boxes right = MakeBoxes({Box(1.5, 0, 0, 2, 3, 1)});  // apart on x only
  const Indices all2 = MakeIndices({0, 1});
  const Indices all1 = MakeIndices({0});
  for (const Boxes* b2 : {&none, &right})
  {
    // Outputs that held something are emptied.
    ZxSArray<BoxIntersect> pairs;
    pairs.Add(BoxIntersect{9, 9});
    // The stale entries 7 and 8 are no valid indices of these sets, so whatever is left of them
    // shows up.
    Indices h1 = MakeIndices({7});
    Indices h2 = MakeIndices({8});
    EXPECT_EQ(ZxCollisionBrepBoxes::IntersectStaticObjectBox(left, *b2, pairs), ZxStatus_Success);
    EXPECT_EQ(pairs.GetCount(), 0u);
    EXPECT_EQ(ZxCollisionBrepBoxes::IntersectStaticObjectBox(left, *b2, h1, h2), ZxStatus_Success);
    EXPECT_TRUE(h1.IsEmpty());
    EXPECT_TRUE(h2.IsEmpty());
    // The call before has just emptied h1, so it is filled again to give the next form something
    // to clear.
    h1.Add(7);
    // An empty set gets an empty candidate list, because index 0 would already be out of its
    // range. The conditional yields a temporary, which the const reference keeps alive to the end
    // of the loop body.
    const Indices& c2 = b2->IsEmpty() ? Indices() : all1;
    EXPECT_EQ(ZxCollisionBrepBoxes::IntersectStaticObjectBox(left, *b2, all2, c2, h1, h2), ZxStatus_Success);
    EXPECT_TRUE(h1.IsEmpty());
    EXPECT_TRUE(h2.IsEmpty());
    h1.Add(7);
    EXPECT_EQ(ZxCollisionBrepBoxes::IntersectStaticObjectBoxPairs(left, *b2, all2, c2, h1, h2), ZxStatus_Success);
    EXPECT_TRUE(h1.IsEmpty());
    EXPECT_TRUE(h2.IsEmpty());
  }
  ZxSArray<BoxIntersect> pairs;
  pairs.Add(BoxIntersect{1, 2});
  // The one-set form has to empty its output as well when there are no boxes to search.
  EXPECT_EQ(ZxCollisionBrepBoxes::IntersectStaticObjectBox(none, pairs), ZxStatus_Success);
  EXPECT_EQ(pairs.GetCount(), 0u);
}

TEST(ZxBoxSweep, InvalidBoxesMeetNothing)
{
  // An invalid box would otherwise stay active from its minimum to the end of the walk: here its
  // minimum x (0.5) lies before the start of the far box (5), which it must not pair with.
  ZxgBoundingBox inverted = Box(3, 0, 0, 0.5, 1, 1);
  // A default box is expected to count as invalid, like the inverted box and the one with a NaN
  // bound.
  ZxgBoundingBox empty;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  ZxgBoundingBox withNan = Box(0, 0, 0, nan, 1, 1);
  const ZxgBoundingBox far = Box(5, 0, 0, 6, 1, 1);
  const ZxgBoundingBox near = Box(0, 0, 0, 1, 1, 1);
  for (const ZxgBoundingBox& bad : {inverted, empty, withNan})
  {
    // The bad box sits at index 0 here and at index 1 in the second set, so near is 1 on this side
    // and 2 on the other. The only true pair is therefore (1, 2).
    const Boxes b1 = MakeBoxes({bad, near});
    const Boxes b2 = MakeBoxes({far, bad, near});
    ZxSArray<BoxIntersect> pairs;
    ZxCollisionBrepBoxes::IntersectStaticObjectBox(b1, b2, pairs);
    EXPECT_EQ(ToPairs(pairs), (PairVector{{1, 2}}));
    ZxCollisionBrepBoxes::IntersectStaticObjectBox(b2, pairs);
    // Within the second set, far starts at x = 5 and near ends at 1, so without the bad box no
    // pair remains.
    EXPECT_EQ(ToPairs(pairs), PairVector{});
    Indices h1;
    Indices h2;
    ZxCollisionBrepBoxes::IntersectStaticObjectBox(b1, b2, h1, h2);
    EXPECT_EQ(ToVector(h1), std::vector<unsigned>{1});
    EXPECT_EQ(ToVector(h2), std::vector<unsigned>{2});
    // The invalid box is listed as a candidate on purpose: being named does not make it take part.
    const Indices c1 = MakeIndices({0, 1});
    const Indices c2 = MakeIndices({0, 1, 2});
    ZxCollisionBrepBoxes::IntersectStaticObjectBox(b1, b2, c1, c2, h1, h2);
    EXPECT_EQ(ToVector(h1), std::vector<unsigned>{1});
    EXPECT_EQ(ToVector(h2), std::vector<unsigned>{2});
    ZxCollisionBrepBoxes::IntersectStaticObjectBoxPairs(b1, b2, c1, c2, h1, h2);
    EXPECT_EQ(ToPairs(h1, h2), (PairVector{{1, 2}}));
  }
}

TEST(ZxBoxSweep, IndexFormsAnswerPerAxisNotPerBox)
{
  // Box 0 of set 1 meets box A of set 2 on x and y only and box B on z only: it meets neither in
  // space, yet the plain index form reports it. A (z) and B (x, y) each fail an axis, so set 2
  // reports nothing: the two outputs need not be empty together. The candidate form narrows: on y
  // only the x survivors take part, B is not one of them, so nothing survives z.
  const Boxes b1 = MakeBoxes({Box(0, 0, 0, 1, 1, 1)});
  const Boxes b2 = MakeBoxes({Box(0.5, 0.5, 5, 2, 2, 6),     // A
                              Box(10, 10, 0.5, 11, 11, 2)});  // B
  Indices h1;
  Indices h2;
  // Set 1 keeps box 0 through A on x and y and through B on z. Set 2 has A, A and B as its hits,
  // which have no box in common.
  ZxCollisionBrepBoxes::IntersectStaticObjectBox(b1, b2, h1, h2);
  EXPECT_EQ(ToVector(h1), std::vector<unsigned>{0});
  EXPECT_TRUE(h2.IsEmpty());
  ZxSArray<BoxIntersect> pairs;
  ZxCollisionBrepBoxes::IntersectStaticObjectBox(b1, b2, pairs);
  EXPECT_EQ(pairs.GetCount(), 0u);

  // After x and y only box 0 and A are left, and on z 0 to 1 does not reach 5 to 6.
  ZxCollisionBrepBoxes::IntersectStaticObjectBox(b1, b2, MakeIndices({0}), MakeIndices({0, 1}), h1, h2);
  EXPECT_TRUE(h1.IsEmpty());
  EXPECT_TRUE(h2.IsEmpty());
}

TEST(ZxBoxSweep, CandidateFormsUseOnlyTheCandidatesAndCheckTheirIndices)
{
  // Boxes 0 and 1 are equal, so box 1 would appear beside box 0 if the candidate list were
  // ignored.
  const Boxes b1 = MakeBoxes({Box(0, 0, 0, 1, 1, 1), Box(0, 0, 0, 1, 1, 1), Box(4, 4, 4, 5, 5, 5)});
  const Boxes b2 = MakeBoxes({Box(0.5, 0.5, 0.5, 4.5, 4.5, 4.5), Box(0, 0, 0, 1, 1, 1)});
  Indices h1;
  Indices h2;
  // Box 1 of set 1 overlaps everything of set 2 but is no candidate; repeated candidates count once.
  ZxCollisionBrepBoxes::IntersectStaticObjectBox(b1, b2, MakeIndices({2, 0, 2}), MakeIndices({0, 0}), h1, h2);
  // The answer is ascending although the candidates came as 2, 0, 2.
  EXPECT_EQ(ToVector(h1), (std::vector<unsigned>{0, 2}));
  EXPECT_EQ(ToVector(h2), std::vector<unsigned>{0});
  ZxCollisionBrepBoxes::IntersectStaticObjectBoxPairs(b1, b2, MakeIndices({2, 0, 2}), MakeIndices({1, 0, 1}), h1, h2);
  // Box 2 starts at 4 and so meets only box 0 of the second set, which reaches 4.5; the other one
  // ends at 1.
  EXPECT_EQ(ToPairs(h1, h2), (PairVector{{0, 0}, {0, 1}, {2, 0}}));

  // Index 3 is the first one past a set of three, and index 2 below the first past a set of two,
  // so both checks are tried at their exact limit.
  EXPECT_THROW(ZxCollisionBrepBoxes::IntersectStaticObjectBox(b1, b2, MakeIndices({3}), MakeIndices({0}), h1, h2),
               ZxStrongAssertFailed);
  EXPECT_THROW(ZxCollisionBrepBoxes::IntersectStaticObjectBox(b1, b2, MakeIndices({0}), MakeIndices({2}), h1, h2),
               ZxStrongAssertFailed);
  // As a signed 32-bit integer this index is negative and would slip under an upper bound, so the
  // range check has to be unsigned.
  EXPECT_THROW(
      ZxCollisionBrepBoxes::IntersectStaticObjectBoxPairs(b1, b2, MakeIndices({0}), MakeIndices({0x80000000u}), h1, h2),
      ZxStrongAssertFailed);
}

TEST(ZxBoxSweep, Comparators)
{
  // The first two fields are the same in every extent, so only the coordinate and the minimum flag
  // can decide the order.
  auto extent = [](double c, bool isMinimum) { return BoxAxisExtent{0, 0, c, isMinimum}; };
  struct ExtentCase
  {
    BoxAxisExtent a;
    BoxAxisExtent b;
    int expected;
  };
  // At equal coordinates a minimum sorts before a maximum. For boxes 0 to 1 and 1 to 2 a walk then
  // opens the second before it closes the first, and so sees them touch.
  const ExtentCase extentCases[] = {
      {extent(1, true), extent(2, true), -1},  {extent(2, false), extent(1, true), 1},
      {extent(1, true), extent(1, false), -1}, {extent(1, false), extent(1, true), 1},
      {extent(1, true), extent(1, true), 0},   {extent(1, false), extent(1, false), 0},
  };
  // The exact values -1, 0 and 1 are required, not just the sign that qsort would need.
  for (const ExtentCase& c : extentCases)
    EXPECT_EQ(ZxCollisionBrepBoxes::CompareBoxAxisExtent(&c.a, &c.b), c.expected);

  struct PairCase
  {
    BoxIntersect a;
    BoxIntersect b;
    int expected;
  };
  // The first index decides, and the second is looked at only when the first ones are equal.
  const PairCase pairCases[] = {
      {{1, 5}, {2, 0}, -1},
      {{2, 0}, {1, 5}, 1},
      {{3, 4}, {3, 4}, 0},
      {{3, 4}, {3, 7}, -1},
      {{3, 9}, {3, 7}, 1},
      {{0xFFFFFFFFu, 0}, {0, 0}, -1},  // compared as signed 32-bit integers
  };
  for (const PairCase& c : pairCases)
    EXPECT_EQ(ZxCollisionBrepBoxes::CompareBoxIntersect(&c.a, &c.b), c.expected);

  // Usable with the C library's qsort as they are.
  BoxIntersect list[] = {{2, 1}, {0, 3}, {2, 0}, {0, 1}};
  std::qsort(list, 4, sizeof(BoxIntersect), &ZxCollisionBrepBoxes::CompareBoxIntersect);
  // The sorted order is (0, 1), (0, 3), (2, 0), (2, 1).
  EXPECT_EQ(list[0].index1, 0u);
  EXPECT_EQ(list[0].index2, 1u);
  EXPECT_EQ(list[1].index2, 3u);
  EXPECT_EQ(list[2].index1, 2u);
  EXPECT_EQ(list[2].index2, 0u);
}

TEST(ZxBoxSweep, IntersectBoxesInPlace)
{
  struct Case
  {
    const char* name;
    ZxgBoundingBox a;
    ZxgBoundingBox b;
    int expected;
    ZxgBoundingBox result;
  };
  ZxgBoundingBox empty;
  // The result takes the larger minimum and the smaller maximum per axis: x ranges 0 to 2 and 1 to
  // 3 give 1 to 2. Boxes apart on y leave the inverted range 2 to 1 in a together with -1, while
  // an invalid input leaves the empty box, so a is overwritten on failure too.
  const Case cases[] = {
      {"overlap", Box(0, 0, 0, 2, 2, 2), Box(1, -1, 1, 3, 1, 5), 0, Box(1, 0, 1, 2, 1, 2)},
      {"b inside a", Box(0, 0, 0, 4, 4, 4), Box(1, 1, 1, 2, 2, 2), 0, Box(1, 1, 1, 2, 2, 2)},
      {"touching gives a flat box", Box(0, 0, 0, 1, 1, 1), Box(1, 0, 0, 2, 1, 1), 0, Box(1, 0, 0, 1, 1, 1)},
      {"apart on y", Box(0, 0, 0, 1, 1, 1), Box(0, 2, 0, 1, 3, 1), -1, Box(0, 2, 0, 1, 1, 1)},
      {"invalid b", Box(0, 0, 0, 1, 1, 1), empty, -1, empty},
      {"invalid a", empty, Box(0, 0, 0, 1, 1, 1), -1, empty},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    // The call overwrites its first argument, so it works on a copy of the constant case.
    ZxgBoundingBox a = c.a;
    EXPECT_EQ(IntersectBoxesInPlace(a, c.b), c.expected);
    for (int axis = 0; axis < 3; ++axis)
    {
      // Exact equality is right here, as each bound of the result is one of the input bounds and
      // not a computed value.
      EXPECT_EQ(a.min[axis], c.result.min[axis]);
      EXPECT_EQ(a.max[axis], c.result.max[axis]);
    }
  }
}
