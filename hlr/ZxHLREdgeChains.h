#pragma once
// Sides of triangles as ordered pairs of point offsets, boundaries of triangle sets, and the
// chaining of pairs into polylines: the machinery of face boundaries and silhouettes.
#include <cstdint>

#include <zx/containers/ZxSArray.h>
#include <zx/containers/ZxTArray.h>
#include <zx/containers/ZxTStructArray.h>

#include "foundation/ZxAvelExport.h"

// A triangle of a hidden-line face: three offsets into its tessellation's float coordinates.
struct ZxHLRTriangle
{
  int p[3] = {0, 0, 0};
};

// A side: two point offsets, the smaller first.
struct ZxHLRPair
{
  std::uint32_t first = 0;
  std::uint32_t second = 0;
};

using ZxHLRPairArray = ZxTStructArray<ZxHLRPair>;

// A chain of point offsets and its two end offsets (equal for a closed chain).
struct ZX_AVEL_API ZxHLRChain
{
  ZxTArray<int> indices;
  int first = -1;
  int last = -1;
};

// The pair of a and b with the smaller (as a signed 32-bit value) first.
ZX_AVEL_API ZxHLRPair MakeOrderedEdge(std::uint32_t a, std::uint32_t b);
// Pair comparator: first values compared as signed 32-bit integers, then the second values;
// answers -1, 0 or 1 (ascending order).
ZX_AVEL_API int ComparePairs(const void* a, const void* b);
ZX_AVEL_API void SortPairs(ZxHLRPairArray& pairs);
// Binary search of a sorted array.
ZX_AVEL_API bool ContainsPair(const ZxHLRPairArray& sorted, const ZxHLRPair& pair);
// The three sides (a, b), (b, c), (c, a) of each triangle as ordered pairs, appended.
ZX_AVEL_API void AppendTriangleSides(std::uint32_t a, std::uint32_t b, std::uint32_t c, ZxHLRPairArray& pairs);
// On a sorted array: keeps the pairs that occur exactly once (the boundary of a triangle set),
// in place. Arrays of fewer than two pairs stay as they are. Answers 0.
ZX_AVEL_API int KeepSingleEdges(ZxHLRPairArray& pairs);
// On a sorted array: keeps one copy of each pair that occurs more than once, in place. Arrays of
// fewer than two pairs stay as they are. Answers 0.
ZX_AVEL_API int KeepSharedEdges(ZxHLRPairArray& pairs);
// Joins pairs into chains at equal end offsets (chains is replaced). Passes over the chains join
// each chain with later ones, in the four cases last-first, last-last, first-last, first-first,
// until a pass joins nothing or one chain is left. A closed chain is not extended further, so a
// closed loop stays one chain with equal first and last offsets; branching pairs give several
// chains.
ZX_AVEL_API void ChainPairs(const ZxHLRPairArray& pairs, ZxSArray<ZxHLRChain>& chains);
