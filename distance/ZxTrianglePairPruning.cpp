/*
 * Finds the triangle of a set that is nearest to one given triangle, using a tree of boxes to
 * leave out pairs that are too far apart. Triangles are added first, Build then arranges them in
 * the tree, and Measure walks it as often as needed; a triangle added later is not seen until
 * Build runs again. All distances are squared. The work object carries the first triangle in and
 * the parameters of the chosen pair out.
 */
#include "distance/ZxTrianglePairPruning.h"

#include <algorithm>
#include <cfloat>
#include <climits>

#include "foundation/ZxTriangleDistances.h"

namespace zx::detail
{
namespace
{
constexpr std::uint32_t kLeafSize = 4;
// Box bounds may exceed the measured distance by rounding only: a box is skipped when its bound
// exceeds the limit by more than this relative margin.
constexpr double kBoundMargin = 1e-9;

// A lower bound for the squared distance between anything in the two boxes: gaps of 3 and 4 on two
// axes give 25, and boxes that touch or overlap give 0.
double SquaredBoxGap(const ZxgBoundingBox& a, const ZxgBoundingBox& b)
{
  double sum = 0.0;
  for (int i = 0; i < 3; ++i)
  {
    double gap = 0.0;
    if (a.min[i] > b.max[i])
      gap = a.min[i] - b.max[i];
    else if (b.min[i] > a.max[i])
      gap = b.min[i] - a.max[i];
    sum += gap * gap;
  }
  return sum;
}

ZxgBoundingBox TriangleBox(const double corners[3][3])
{
  ZxgBoundingBox box;
  // The flag is false for the first corner, which starts the box, and true for those that extend
  // it.
  for (int k = 0; k < 3; ++k)
    box.AddPoint(corners[k], k > 0);
  return box;
}

// Twice the centre, which is enough for comparing: an extent from 2 to 6 gives 8.
double Centre(const ZxPairTriangle& t, int axis)
{
  return t.box.min[axis] + t.box.max[axis];
}
} // namespace

void ZxPairTriangleSet::Add(const ZxTrianglePairWork& work, int ordinal)
{
  ZxPairTriangle t;
  t.ordinal = ordinal;
  for (int k = 0; k < 3; ++k)
    for (int i = 0; i < 3; ++i)
      t.corners[k][i] = work.triangle2[k][i];
  for (int k = 0; k < 2; ++k)
    for (int i = 0; i < 3; ++i)
      t.edges[k][i] = work.edges2[k][i];
  t.box = TriangleBox(t.corners);
  m_triangles.push_back(t);
}

void ZxPairTriangleSet::Build()
{
  m_order.resize(m_triangles.size());
  for (std::uint32_t i = 0; i < m_order.size(); ++i)
    m_order[i] = i;
  m_nodes.clear();
  // An estimate, not a bound: 20 triangles reserve 12 nodes but need 15, so the vector may still
  // move.
  m_nodes.reserve(2 * m_triangles.size() / kLeafSize + 2);
  if (!m_triangles.empty())
    BuildNode(0, std::uint32_t(m_triangles.size()));
}

// Leaves refer to a stretch of m_order, inner nodes to two children, with first as the left child
// and a count of 0 as the mark.
std::uint32_t ZxPairTriangleSet::BuildNode(std::uint32_t first, std::uint32_t count)
{
  const std::uint32_t index = std::uint32_t(m_nodes.size());
  m_nodes.emplace_back();
  ZxgBoundingBox box;
  for (std::uint32_t i = first; i < first + count; ++i)
    box.AddBox(m_triangles[m_order[i]].box);
  // Looked up by index each time, because the recursive calls append nodes and could invalidate a
  // reference.
  m_nodes[index].box = box;
  if (count <= kLeafSize)
  {
    m_nodes[index].first = first;
    m_nodes[index].count = count;
    return index;
  }
  int axis = 0;
  for (int i = 1; i < 3; ++i)
  {
    if (box.max[i] - box.min[i] > box.max[axis] - box.min[axis])
      axis = i;
  }
  // Splitting by number, not position, ends the recursion even if all centres coincide: 5
  // triangles become 2 and 3.
  const std::uint32_t half = count / 2;
  std::nth_element(m_order.begin() + first, m_order.begin() + first + half, m_order.begin() + first + count,
                   [&](std::uint32_t a, std::uint32_t b) {
                     const double ca = Centre(m_triangles[a], axis), cb = Centre(m_triangles[b], axis);
                     // Equal centres are ordered by index, so which triangles go to which half is
                     // fully determined.
                     return ca < cb || (ca == cb && a < b);
                   });
  const std::uint32_t left = BuildNode(first, half);
  const std::uint32_t right = BuildNode(first + half, count - half);
  m_nodes[index].first = left;
  m_nodes[index].right = right;
  m_nodes[index].count = 0;
  return index;
}

double ZxPairTriangleSet::Pair(ZxTrianglePairWork& work, const ZxPairTriangle& b) const
{
  return SqDistTriangleTriangleWithEdges(work.triangle1[0], work.triangle1[1], work.triangle1[2], work.edges1[0],
                                         work.edges1[1], b.corners[0], b.corners[1], b.corners[2], b.edges[0],
                                         b.edges[1], work.epsilon, work.s, work.t, work.u, work.v);
}

// Returns true if a triangle lies within the tolerance; the lowest ordinal among those then wins,
// even over a nearer one. With a tolerance of 0.1, ordinal 3 at 0.0081 beats ordinal 7 at 0.0004.
// Otherwise the nearest wins, provided it beats the incoming best. If neither applies, best and
// nearest stay unchanged.
bool ZxPairTriangleSet::Measure(ZxTrianglePairWork& work, double& best, const ZxPairTriangle*& nearest,
                                bool& improved) const
{
  improved = false;
  if (m_nodes.empty())
    return false;
  const double tolerance2 = work.tolerance * work.tolerance;
  const ZxgBoundingBox boxA = TriangleBox(work.triangle1);
  double localMin = DBL_MAX;
  const ZxPairTriangle* local = nullptr;
  double localParameters[4] = {0, 0, 0, 0};
  int stopOrdinal = INT_MAX;
  const ZxPairTriangle* stop = nullptr;
  double stopDistance = 0.0;
  double stopParameters[4] = {0, 0, 0, 0};

  std::vector<std::uint32_t> stack;
  stack.push_back(0);
  while (!stack.empty())
  {
    const Node& node = m_nodes[stack.back()];
    stack.pop_back();
    // Pairs are wanted when nearer than the best so far, and every pair within the tolerance.
    const double limit = std::max(std::min(best, localMin), tolerance2);
    const double slack = limit * kBoundMargin;
    if (SquaredBoxGap(boxA, node.box) > limit + slack)
      continue;
    if (node.count == 0)
    {
      // The right child goes on first, so the left one is visited first.
      stack.push_back(node.right);
      stack.push_back(node.first);
      continue;
    }
    for (std::uint32_t k = node.first; k < node.first + node.count; ++k)
    {
      const ZxPairTriangle& b = m_triangles[m_order[k]];
      // Taken afresh for each triangle, since localMin may have dropped within this leaf.
      const double limitNow = std::max(std::min(best, localMin), tolerance2);
      if (SquaredBoxGap(boxA, b.box) > limitNow + limitNow * kBoundMargin)
        continue;
      work.current = Pair(work, b);
      const double d = work.current;
      if (d <= tolerance2 && b.ordinal < stopOrdinal)
      {
        stopOrdinal = b.ordinal;
        stop = &b;
        stopDistance = d;
        // Copied out at once, because the next call of Pair overwrites the parameters in work.
        stopParameters[0] = work.s;
        stopParameters[1] = work.t;
        stopParameters[2] = work.u;
        stopParameters[3] = work.v;
      }
      if (d < localMin || (d == localMin && local != nullptr && b.ordinal < local->ordinal))
      {
        localMin = d;
        local = &b;
        localParameters[0] = work.s;
        localParameters[1] = work.t;
        localParameters[2] = work.u;
        localParameters[3] = work.v;
      }
    }
  }
  const double* parameters = nullptr;
  bool ends = false;
  if (stop != nullptr)
  {
    best = stopDistance;
    nearest = stop;
    parameters = stopParameters;
    ends = true;
  }
  else if (local != nullptr && localMin < best)
  {
    best = localMin;
    nearest = local;
    parameters = localParameters;
  }
  if (parameters != nullptr)
  {
    improved = true;
    work.bestS = parameters[0];
    work.bestT = parameters[1];
    work.bestU = parameters[2];
    work.bestV = parameters[3];
  }
  return ends;
}
} // namespace zx::detail
