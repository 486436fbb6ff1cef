/*
 * Turns triangle sides into polylines in steps that must run in order. AppendTriangleSides
 * collects the sides, SortPairs brings equal ones together, KeepSingleEdges or KeepSharedEdges
 * reduces each run of equal pairs, and ChainPairs joins what is left end to end. The reduction and
 * ContainsPair rely on the order ComparePairs defines; reducing preserves it, so no second sort is
 * needed.
 */
#include "hlr/ZxHLREdgeChains.h"

#include <cstdlib>

ZxHLRPair MakeOrderedEdge(std::uint32_t a, std::uint32_t b)
{
  ZxHLRPair pair;
  // Ordering makes a side equal to itself when walked the other way. Triangles (0, 3, 6) and (6,
  // 3, 9) both give (3, 6) for their common side.
  if (std::int32_t(a) <= std::int32_t(b))
  {
    pair.first = a;
    pair.second = b;
  }
  else
  {
    pair.first = b;
    pair.second = a;
  }
  return pair;
}

int ComparePairs(const void* a, const void* b)
{
  const auto* p = static_cast<const ZxHLRPair*>(a);
  const auto* q = static_cast<const ZxHLRPair*>(b);
  const std::int32_t p1 = std::int32_t(p->first), q1 = std::int32_t(q->first);
  // Comparing instead of subtracting avoids overflow for values far apart.
  if (p1 != q1)
    return p1 < q1 ? -1 : 1;
  if (p->second != q->second)
    return p->second < q->second ? -1 : 1;
  return 0;
}

void SortPairs(ZxHLRPairArray& pairs)
{
  if (pairs.GetCount() > 1)
    std::qsort(pairs.GetData(), pairs.GetCount(), sizeof(ZxHLRPair), ComparePairs);
}

bool ContainsPair(const ZxHLRPairArray& sorted, const ZxHLRPair& pair)
{
  if (sorted.GetCount() == 0)
    return false;
  return std::bsearch(&pair, sorted.GetData(), sorted.GetCount(), sizeof(ZxHLRPair), ComparePairs) != nullptr;
}

void AppendTriangleSides(std::uint32_t a, std::uint32_t b, std::uint32_t c, ZxHLRPairArray& pairs)
{
  pairs.Add(MakeOrderedEdge(a, b));
  pairs.Add(MakeOrderedEdge(b, c));
  pairs.Add(MakeOrderedEdge(c, a));
}

namespace
{
bool Equal(const ZxHLRPair& a, const ZxHLRPair& b)
{
  return a.first == b.first && a.second == b.second;
}

// Keeps singles (shared false) or one copy of each repeated pair (shared true).
void Reduce(ZxHLRPairArray& pairs, bool shared)
{
  const std::uint32_t n = pairs.GetCount();
  if (n < 2)
    return;
  ZxHLRPair* p = pairs.GetData();
  std::uint32_t kept = 0;
  std::uint32_t i = 0;
  // Each turn takes one run of equal pairs. From (0, 3), (3, 6), (3, 6), (6, 9), shared false
  // keeps (0, 3) and (6, 9), and shared true keeps (3, 6). Writing in place works because kept
  // does not pass i.
  while (i < n)
  {
    std::uint32_t j = i + 1;
    while (j < n && Equal(p[j], p[i]))
      ++j;
    const bool single = j - i == 1;
    if (single != shared)
      p[kept++] = p[i];
    i = j;
  }
  pairs.SetSize(kept);
}

void Append(ZxHLRChain& target, const ZxHLRChain& source, bool reversed)
{
  const std::uint32_t n = source.indices.GetCount();
  // Starting at 1 skips the joint point target already ends with. Source 6, 9, 12 reversed onto a
  // chain ending in 12 adds 9, 6. The caller updates the end offsets.
  for (std::uint32_t k = 1; k < n; ++k)
    target.indices.Add(source.indices[int(reversed ? n - 1 - k : k)]);
}

void Reverse(ZxHLRChain& chain)
{
  const std::uint32_t n = chain.indices.GetCount();
  for (std::uint32_t k = 0; k < n / 2; ++k)
  {
    const int t = chain.indices[int(k)];
    chain.indices[int(k)] = chain.indices[int(n - 1 - k)];
    chain.indices[int(n - 1 - k)] = t;
  }
  const int t = chain.first;
  chain.first = chain.last;
  chain.last = t;
}

bool IsClosed(const ZxHLRChain& chain)
{
  // The count test keeps a single pair with two equal offsets from passing as a loop.
  return chain.indices.GetCount() > 2 && chain.first == chain.last;
}

void RemoveChain(ZxSArray<ZxHLRChain>& chains, std::uint32_t at)
{
  const std::uint32_t n = chains.GetCount();
  // Shifting keeps the order of the chains, but references to entries from at onward then name
  // other chains.
  for (std::uint32_t k = at; k + 1 < n; ++k)
    chains[int(k)] = std::move(chains[int(k + 1)]);
  chains[int(n - 1)] = ZxHLRChain();
  chains.SetSize(n - 1);
}
} // namespace

int KeepSingleEdges(ZxHLRPairArray& pairs)
{
  Reduce(pairs, false);
  return 0;
}

int KeepSharedEdges(ZxHLRPairArray& pairs)
{
  Reduce(pairs, true);
  return 0;
}

// The pairs (0, 3), (0, 6), (3, 6) show the joining: the first two share their first offset and
// become 3, 0, 6, then the third is added reversed to give the closed chain 3, 0, 6, 3.
void ChainPairs(const ZxHLRPairArray& pairs, ZxSArray<ZxHLRChain>& chains)
{
  chains.RemoveAll();
  chains.SetCapacity(pairs.GetCount());
  for (const ZxHLRPair& pair : pairs)
  {
    ZxHLRChain chain;
    chain.indices.Add(int(pair.first));
    chain.indices.Add(int(pair.second));
    chain.first = int(pair.first);
    chain.last = int(pair.second);
    chains.Add(chain);
  }
  bool joined = true;
  // A chain that grew may now fit one it was compared with earlier, hence the repeated passes.
  while (joined && chains.GetCount() > 1)
  {
    joined = false;
    for (std::uint32_t i = 0; i < chains.GetCount(); ++i)
    {
      std::uint32_t j = i + 1;
      while (j < chains.GetCount())
      {
        ZxHLRChain& a = chains[int(i)];
        ZxHLRChain& b = chains[int(j)];
        if (IsClosed(a))
          break;
        if (IsClosed(b))
        {
          ++j;
          continue;
        }
        if (a.last == b.first)
        {
          Append(a, b, false);
          a.last = b.last;
          // j stays put because the next chain has moved into its place.
          RemoveChain(chains, j);
          joined = true;
        }
        else if (a.last == b.last)
        {
          Append(a, b, true);
          a.last = b.first;
          RemoveChain(chains, j);
          joined = true;
        }
        else if (a.first == b.last)
        {
          Append(b, a, false);
          b.last = a.last;
          // Here a is absorbed into b and its slot removed, so i now names the following chain and
          // the comparisons restart right after it.
          RemoveChain(chains, i);
          joined = true;
          j = i + 1;
        }
        else if (a.first == b.first)
        {
          Reverse(a);
          Append(a, b, false);
          a.last = b.last;
          RemoveChain(chains, j);
          joined = true;
        }
        else
        {
          ++j;
        }
      }
    }
  }
  return;
}
