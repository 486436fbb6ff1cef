#include <gtest/gtest.h>

#include <vector>

#include "hlr/ZxHLREdgeChains.h"
#include "hlr/ZxHLRElements.h"

namespace
{
ZxHLRPairArray Pairs(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& list)
{
  ZxHLRPairArray pairs;
  for (const auto& [a, b] : list)
    pairs.Add(MakeOrderedEdge(a, b));
  return pairs;
}

std::vector<int> Indices(const ZxHLRChain& chain)
{
  return std::vector<int>(chain.indices.begin(), chain.indices.end());
}

// Boundary pairs of triangles given by point numbers (offsets 3 i).
ZxHLRPairArray Boundary(const std::vector<std::array<std::uint32_t, 3>>& triangles)
{
  ZxHLRPairArray pairs;
  for (const auto& t : triangles)
    AppendTriangleSides(3 * t[0], 3 * t[1], 3 * t[2], pairs);
  SortPairs(pairs);
  KeepSingleEdges(pairs);
  return pairs;
}
} // namespace

TEST(ZxHLRChains, ReductionsKeepSinglesOrOneCopyOfShared)
{
  const struct
  {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> input;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> singles, shared;
  } cases[] = {
      {{}, {}, {}},
      {{{1, 2}}, {{1, 2}}, {{1, 2}}},  // fewer than two pairs: unchanged by both
      {{{1, 2}, {2, 1}}, {}, {{1, 2}}},
      {{{1, 2}, {2, 3}, {1, 2}, {3, 4}, {1, 2}}, {{2, 3}, {3, 4}}, {{1, 2}}},
      {{{5, 6}, {3, 4}, {3, 4}, {5, 6}, {7, 8}}, {{7, 8}}, {{3, 4}, {5, 6}}},
  };
  for (const auto& c : cases)
  {
    ZxHLRPairArray singles = Pairs(c.input), shared = Pairs(c.input);
    SortPairs(singles);
    SortPairs(shared);
    EXPECT_EQ(KeepSingleEdges(singles), 0);
    EXPECT_EQ(KeepSharedEdges(shared), 0);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> s, d;
    for (const ZxHLRPair& p : singles)
      s.emplace_back(p.first, p.second);
    for (const ZxHLRPair& p : shared)
      d.emplace_back(p.first, p.second);
    EXPECT_EQ(s, c.singles);
    EXPECT_EQ(d, c.shared);
  }
  // The comparator orders the first values as signed numbers.
  const ZxHLRPair negative{0xFFFFFFFFu, 0}, positive{1, 2};
  EXPECT_EQ(ComparePairs(&negative, &positive), -1);
  EXPECT_EQ(ComparePairs(&positive, &positive), 0);
}

TEST(ZxHLRChains, TriangleBoundariesChainIntoClosedLoops)
{
  // One triangle: one closed chain of four indices.
  ZxSArray<ZxHLRChain> chains;
  ChainPairs(Boundary({{0, 1, 2}}), chains);
  ASSERT_EQ(chains.GetCount(), 1u);
  EXPECT_EQ(chains[0].indices.GetCount(), 4u);
  EXPECT_EQ(chains[0].first, chains[0].last);
  EXPECT_EQ(chains[0].indices[0], chains[0].indices[3]);

  // Two triangles sharing a side: four boundary pairs, one loop round the quad.
  const ZxHLRPairArray quad = Boundary({{0, 1, 2}, {0, 2, 3}});
  EXPECT_EQ(quad.GetCount(), 4u);
  ChainPairs(quad, chains);
  ASSERT_EQ(chains.GetCount(), 1u);
  EXPECT_EQ(Indices(chains[0]), (std::vector<int>{9, 0, 3, 6, 9}));

  // A ring of eight triangles round a square hole: two closed loops of four sides each.
  // Outer square 0..3, inner square 4..7.
  const ZxHLRPairArray ring = Boundary({{0, 1, 5}, {0, 5, 4}, {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6},
                                        {3, 0, 4}, {3, 4, 7}});
  EXPECT_EQ(ring.GetCount(), 8u);
  ChainPairs(ring, chains);
  ASSERT_EQ(chains.GetCount(), 2u);
  for (const ZxHLRChain& chain : chains)
  {
    EXPECT_EQ(chain.indices.GetCount(), 5u);
    EXPECT_EQ(chain.first, chain.last);
  }

  // Two triangles meeting at one corner (a bow tie): the closed loop of the first is not
  // extended through the shared corner.
  ChainPairs(Boundary({{0, 1, 2}, {0, 3, 4}}), chains);
  ASSERT_EQ(chains.GetCount(), 2u);
  for (const ZxHLRChain& chain : chains)
    EXPECT_EQ(chain.indices.GetCount(), 4u);
}

TEST(ZxHLRChains, OpenPathsJoinInEveryOrientation)
{
  // Pairs of a path 0-1-2-3-4 given in shuffled order and orientation; and a branch at 2.
  ZxSArray<ZxHLRChain> chains;
  ChainPairs(Pairs({{3, 4}, {1, 0}, {2, 3}, {2, 1}}), chains);
  ASSERT_EQ(chains.GetCount(), 1u);
  std::vector<int> path = Indices(chains[0]);
  if (path.front() != 0)
    path = std::vector<int>(path.rbegin(), path.rend());
  EXPECT_EQ(path, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(chains[0].first, Indices(chains[0]).front());
  EXPECT_EQ(chains[0].last, Indices(chains[0]).back());

  ChainPairs(Pairs({{0, 1}, {1, 2}, {2, 3}, {2, 5}}), chains);
  std::size_t total = 0;
  for (const ZxHLRChain& chain : chains)
    total += chain.indices.GetCount() - 1;
  EXPECT_EQ(chains.GetCount(), 2u);
  EXPECT_EQ(total, 4u);  // every pair is in exactly one chain

  // One edge per chain; an empty pair list makes none.
  ZxTArray<ZxHLREdge*> edges;
  ASSERT_EQ(MakeEdgesFromPairs(Pairs({{0, 3}, {3, 6}, {9, 12}}), edges), 0);
  ASSERT_EQ(edges.GetCount(), 2u);
  EXPECT_EQ(edges[0]->GetPointCount() + edges[1]->GetPointCount(), 5u);
  for (ZxHLREdge* edge : edges)
  {
    EXPECT_EQ(edge->GetFirstFace(), nullptr);
    delete edge;
  }
  ASSERT_EQ(MakeEdgesFromPairs(ZxHLRPairArray(), edges), 0);
  EXPECT_EQ(edges.GetCount(), 0u);
}
