#pragma once
// The triangle-pair walk of the face-pair evaluators without measuring every pair: the triangles
// of the second side sit in a box tree, and each triangle of the first side measures only the
// triangles whose boxes can hold a pair nearer than the best so far. The answer is the one of
// the plain walk (first side outer, second side inner, a pair replacing the best only when
// strictly nearer, the walk ending at the first new best within the tolerance): for one triangle
// of the first side the plain walk ends at the first triangle of the second side, in delivery
// order, within the tolerance, and otherwise keeps the first triangle of the nearest distance.
#include <cstdint>
#include <vector>

#include <zx/geom/ZxgBoundingBox.h>

#include "distance/ZxTrianglePairWork.h"

namespace zx::detail
{
// A triangle of the second side: its delivery ordinal, corners and edge vectors, and its box.
struct ZxPairTriangle
{
  int ordinal = 0;
  double corners[3][3] = {};
  double edges[2][3] = {};
  ZxgBoundingBox box;
};

// The second side of a pair walk.
class ZxPairTriangleSet
{
public:
  // Adds the work record's triangle 2 (loaded and not degenerate) with its delivery ordinal.
  void Add(const ZxTrianglePairWork& work, int ordinal);
  bool IsEmpty() const { return m_triangles.empty(); }
  // Builds the box tree; the set then does not change.
  void Build();

  // Measures the work record's triangle 1 (loaded, not degenerate) against the set, with best the
  // squared distance of the best pair so far. Answers true when the pair walk ends at this
  // triangle (a pair within the tolerance). Otherwise, when a pair nearer than best exists, best,
  // nearest and the work record's bestS, bestT, bestU, bestV describe it and
  // improved is set.
  bool Measure(ZxTrianglePairWork& work, double& best, const ZxPairTriangle*& nearest, bool& improved) const;

private:
  struct Node
  {
    ZxgBoundingBox box;
    std::uint32_t first = 0;  // leaf: first index into m_order; inner: the left child node
    std::uint32_t count = 0;  // leaf: number of triangles; 0 for an inner node
    std::uint32_t right = 0;  // inner: the right child node
  };

  std::uint32_t BuildNode(std::uint32_t first, std::uint32_t count);
  double Pair(ZxTrianglePairWork& work, const ZxPairTriangle& b) const;

  std::vector<ZxPairTriangle> m_triangles;
  std::vector<std::uint32_t> m_order;
  std::vector<Node> m_nodes;
};
} // namespace zx::detail
