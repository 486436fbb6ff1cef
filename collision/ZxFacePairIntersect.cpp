#include "collision/ZxFacePairIntersect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include <zx/curves/ZxgPolyLine.h>
#include <zx/geom/ZxgMeasures.h>
#include <zx/geom/ZxgTriangleServices.h>
#include <zx/geom/ZxgVector3d.h>
#include <zx/tess/ZxAnySolidFaceTessData.h>
#include <zx/tess/ZxAnyTessData.h>
#include <zx/tess/ZxTessIterators.h>

#include "collision/ZxPlacement.h"
#include "foundation/ZxTriangleDistances.h"

namespace
{
constexpr double kEps = 1e-10;

ZxgVector3d Vec(const double p[3]) { return ZxgVector3d(p[0], p[1], p[2]); }

ZxgVector3d UnitNormal(const double v0[3], const double v1[3], const double v2[3])
{
  ZxgVector3d n = (Vec(v1) - Vec(v0)).Cross(Vec(v2) - Vec(v0));
  n.Normalize();
  return n;
}

void Sub(const double a[3], const double b[3], double out[3])
{
  out[0] = a[0] - b[0];
  out[1] = a[1] - b[1];
  out[2] = a[2] - b[2];
}

// True when every vertex of v lies in front of the plane (origin, unit normal), or behind it by
// at most tolerance.
bool OnFrontSide(const double (*v)[3], const double origin[3], const ZxgVector3d& normal, double tolerance)
{
  for (int k = 0; k < 3; ++k)
  {
    if ((Vec(v[k]) - Vec(origin)).Dot(normal) < -tolerance)
      return false;
  }
  return true;
}

bool BoxesOverlap(const ZxgBoundingBox& a, const ZxgBoundingBox& b) { return !AreBoxesDisjoint(a, b); }

// The kept triangles of one face: their positions in the face, their corners (three pointers
// into the tessellation's coordinates per triangle) and their placed boxes widened by the
// tolerance.
struct FaceTriangles
{
  ZxTArray<int> positions;
  ZxSArray<ZxgBoundingBox> boxes;
  ZxTArray<const float*> corners;
};

void CollectFaceTriangles(const ZxAnyTessDataPointer* tess, const ZxAnySolidFaceTessData* face,
                          const ZxgBoundingBox& common, const ZxMatrix* matrix, double tolerance, FaceTriangles& out)
{
  const std::uint32_t count = face->GetNumberOfTriangles();
  out.positions.SetCapacity(count);
  out.boxes.SetCapacity(count);
  out.corners.SetCapacity(3 * count);
  const ZxAnyTessData* data = tess->data.Get();
  const void* dataA = data != nullptr ? data->QueryTessDataA() : nullptr;
  const void* dataB = data != nullptr ? data->QueryTessDataB() : nullptr;
  ZxAnyIteratorTriangle iterator;
  iterator.Init(face, dataA, nullptr, dataB);
  const float* corners[3] = {nullptr, nullptr, nullptr};
  for (int position = 0; iterator.NextTrianglePoints(corners) == 0; ++position)
  {
    // The box bounds the placed corners as the triangle test and the face boxes take them, in
    // doubles: rounded to float, a corner far from the origin could move out of the common box
    // by far more than the tolerance.
    ZxgBoundingBox box;
    for (int k = 0; k < 3; ++k)
    {
      double p[3] = {corners[k][0], corners[k][1], corners[k][2]};
      if (matrix != nullptr)
        TransformPoint(matrix, p, p, true);
      box.AddPoint(p, k > 0);
    }
    for (int i = 0; i < 3; ++i)
    {
      box.min[i] -= tolerance;
      box.max[i] += tolerance;
    }
    if (box.IsValid() && common.IsValid() && BoxesOverlap(box, common))
    {
      out.positions.Add(position);
      out.boxes.Add(box);
      for (const float* c : corners)
        out.corners.Add(c);
    }
  }
}

// A static box tree over the kept triangles of the second face, used when the face pair is large:
// it answers, for a box, the kept triangles whose boxes overlap it, in ascending order, exactly
// the ones the plain double loop would test.
class TriangleBoxTree
{
public:
  explicit TriangleBoxTree(const ZxSArray<ZxgBoundingBox>& boxes) : m_boxes(boxes)
  {
    const int n = int(boxes.GetCount());
    m_order.resize(std::size_t(n));
    for (int i = 0; i < n; ++i)
      m_order[std::size_t(i)] = i;
    m_nodes.reserve(std::size_t(2 * n / kLeafSize + 2));
    Build(0, n);
  }

  void Query(const ZxgBoundingBox& box, std::vector<int>& hits) const
  {
    hits.clear();
    if (m_nodes.empty())
      return;
    int stack[128];
    int top = 0;
    stack[top++] = 0;
    while (top > 0)
    {
      const Node& node = m_nodes[std::size_t(stack[--top])];
      if (!BoxesOverlap(node.box, box))
        continue;
      if (node.left < 0)
      {
        for (int k = node.first; k < node.first + node.count; ++k)
        {
          const int index = m_order[std::size_t(k)];
          if (BoxesOverlap(m_boxes[index], box))
            hits.push_back(index);
        }
      }
      else
      {
        stack[top++] = node.left;
        stack[top++] = node.right;
      }
    }
    std::sort(hits.begin(), hits.end());
  }

private:
  static constexpr int kLeafSize = 8;

  struct Node
  {
    ZxgBoundingBox box;
    int left = -1;
    int right = -1;
    int first = 0;
    int count = 0;
  };

  int Build(int first, int last)
  {
    const int index = int(m_nodes.size());
    m_nodes.emplace_back();
    ZxgBoundingBox box;
    for (int k = first; k < last; ++k)
      box.AddBox(m_boxes[m_order[std::size_t(k)]]);
    m_nodes[std::size_t(index)].box = box;
    m_nodes[std::size_t(index)].first = first;
    m_nodes[std::size_t(index)].count = last - first;
    if (last - first <= kLeafSize)
      return index;
    int axis = 0;
    double extent = -1.0;
    for (int i = 0; i < 3; ++i)
    {
      if (box.max[i] - box.min[i] > extent)
      {
        extent = box.max[i] - box.min[i];
        axis = i;
      }
    }
    const int middle = first + (last - first) / 2;
    std::nth_element(m_order.begin() + first, m_order.begin() + middle, m_order.begin() + last, [&](int a, int b) {
      return m_boxes[a].min[axis] + m_boxes[a].max[axis] < m_boxes[b].min[axis] + m_boxes[b].max[axis];
    });
    const int left = Build(first, middle);
    const int right = Build(middle, last);
    m_nodes[std::size_t(index)].left = left;
    m_nodes[std::size_t(index)].right = right;
    return index;
  }

  const ZxSArray<ZxgBoundingBox>& m_boxes;
  std::vector<int> m_order;
  std::vector<Node> m_nodes;
};

// Face pairs with at least this many kept triangle pairs are walked through a box tree.
constexpr std::uint64_t kTreePairCount = 4096;
}  // namespace

namespace
{
// Distance from x to the line through a along d (to a when d is zero), and with clamp to the
// segment from a to a + d.
double DistanceToEdge(const ZxgVector3d& a, const ZxgVector3d& d, const double x[3], bool clamp)
{
  const ZxgVector3d w = Vec(x) - a;
  const double dd = d.Dot(d);
  double t = dd > 0 ? w.Dot(d) / dd : 0.0;
  if (clamp)
    t = t < 0 ? 0 : t > 1 ? 1 : t;
  return (w - t * d).Length();
}

// On which edge of the triangle v the crossing segment (a, b) with midpoint m runs: 2 with the
// edge number (1 = v0v1, 2 = v0v2, 3 = v1v2, the first that qualifies) when m lies within
// tolerance of the edge and both ends within tolerance of its line, else 1. Lengths, not angles:
// a deep crossing near an edge of a large triangle is no touch, a short segment near a vertex
// does not run along the edges there.
int SegmentOnTriangleEdge(const double (*v)[3], const double a[3], const double b[3], const double m[3],
                          double tolerance, unsigned* edge)
{
  static constexpr int kEnds[3][2] = {{0, 1}, {0, 2}, {1, 2}};
  for (unsigned e = 0; e < 3; ++e)
  {
    const ZxgVector3d start = Vec(v[kEnds[e][0]]);
    const ZxgVector3d d = Vec(v[kEnds[e][1]]) - start;
    if (DistanceToEdge(start, d, m, true) <= tolerance && DistanceToEdge(start, d, a, false) <= tolerance &&
        DistanceToEdge(start, d, b, false) <= tolerance)
    {
      *edge = e + 1;
      return 2;
    }
  }
  return 1;
}
}  // namespace

int PointOnTriangleEdge(const double V0[3], const double V1[3], const double V2[3], const double X[3], double eps,
                        unsigned* edge)
{
  ZxgVector3d u01 = Vec(V1) - Vec(V0);
  ZxgVector3d u02 = Vec(V2) - Vec(V0);
  ZxgVector3d u12 = Vec(V2) - Vec(V1);
  ZxgVector3d u1x = Vec(X) - Vec(V1);
  ZxgVector3d u0x = Vec(X) - Vec(V0);
  u01.Normalize();
  u02.Normalize();
  u12.Normalize();
  u1x.Normalize();
  u0x.Normalize();
  const auto parallel = [eps](double c) {
    const double a = std::fabs(c);
    return a >= 1.0 - eps && a <= 1.0 + eps;
  };
  if (parallel(u0x.Dot(u01)))
  {
    *edge = 1;
    return 2;
  }
  if (parallel(u0x.Dot(u02)))
  {
    *edge = 2;
    return 2;
  }
  if (parallel(u1x.Dot(u12)))
  {
    *edge = 3;
    return 2;
  }
  return 1;
}

bool IntersectFaceTriangles(const float* P0, const float* P1, const float* P2, const float* Q0, const float* Q1,
                            const float* Q2, double tolerance, const ZxMatrix* m1, const ZxMatrix* m2, double* a,
                            double* b, bool* touch)
{
  *touch = false;
  double p[3][3], q[3][3];
  const float* pf[3] = {P0, P1, P2};
  const float* qf[3] = {Q0, Q1, Q2};
  for (int k = 0; k < 3; ++k)
  {
    for (int i = 0; i < 3; ++i)
    {
      p[k][i] = pf[k][i];
      q[k][i] = qf[k][i];
    }
    TransformPoint(m1, p[k], p[k], true);
    TransformPoint(m2, q[k], q[k], true);
  }
  // A mirrored placement turns the triangle over: read it the other way round so that its normal
  // keeps pointing out of its solid.
  const auto turn = [](double (*v)[3]) {
    for (int i = 0; i < 3; ++i)
      std::swap(v[1][i], v[2][i]);
  };
  if (zx::detail::IsMirror(m1))
    turn(p);
  if (zx::detail::IsMirror(m2))
    turn(q);
  const ZxgVector3d nP = UnitNormal(p[0], p[1], p[2]);
  const ZxgVector3d nQ = UnitNormal(q[0], q[1], q[2]);

  const auto distance = [&]() {
    double e0[3], e1[3], f0[3], f1[3];
    Sub(p[1], p[0], e0);
    Sub(p[2], p[0], e1);
    Sub(q[1], q[0], f0);
    Sub(q[2], q[0], f1);
    double s = 0.0, t = 0.0, u = 0.0, v = 0.0;
    return std::sqrt(
        SqDistTriangleTriangleWithEdges(p[0], p[1], p[2], e0, e1, q[0], q[1], q[2], f0, f1, kEps, s, t, u, v));
  };

  // Parallel planes: coplanar or parallel triangles never cross; they touch within tolerance.
  if (std::fabs(std::fabs(nP.Dot(nQ)) - 1.0) < kEps)
  {
    if (distance() <= tolerance)
      *touch = true;
    return false;
  }

  if (!IntersectTriangles(p[0], p[1], p[2], q[0], q[1], q[2], kEps, tolerance, a, b))
  {
    // Triangles that do not meet may still come within the tolerance of each other.
    if (distance() <= tolerance)
      *touch = true;
    return false;
  }
  if (IsSamePoint(tolerance, a, b))
  {
    *touch = true;
    return false;
  }

  // A triangle wholly on the front side of the other's plane (within the tolerance) does not pass
  // through it: it touches. The kernel takes vertices within the tolerance of a plane as lying on
  // it, so such a pair comes back as a segment.
  if (OnFrontSide(q, p[0], nP, tolerance) || OnFrontSide(p, q[0], nQ, tolerance))
  {
    *touch = true;
    return false;
  }

  const double m[3] = {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2};
  unsigned kP = 0, kQ = 0;
  // Whether the midpoint lies on an edge is a question of length: its distance from the edge
  // against the tolerance (an angle would call a shallow crossing of a large triangle a touch).
  const int cP = SegmentOnTriangleEdge(p, a, b, m, tolerance, &kP);
  const int cQ = SegmentOnTriangleEdge(q, a, b, m, tolerance, &kQ);
  // Vertex opposite edge 1, 2, 3.
  const auto opposite = [](const double (*v)[3], unsigned edgeNumber) {
    return edgeNumber == 1 ? v[2] : edgeNumber == 2 ? v[1] : v[0];
  };
  const auto edgeVector = [](const double (*v)[3], unsigned edgeNumber) {
    return edgeNumber == 1 ? Vec(v[1]) - Vec(v[0]) : edgeNumber == 2 ? Vec(v[2]) - Vec(v[0]) : Vec(v[2]) - Vec(v[1]);
  };
  if (cP == 1 && cQ == 2)
  {
    ZxgVector3d w = Vec(opposite(q, kQ)) - Vec(m);
    w.Normalize();
    if (w.Dot(nP) > 0)
    {
      *touch = true;
      return false;
    }
  }
  else if (cP == 2 && cQ == 1)
  {
    ZxgVector3d w = Vec(opposite(p, kP)) - Vec(m);
    w.Normalize();
    if (w.Dot(nQ) > 0)
    {
      *touch = true;
      return false;
    }
  }
  else if (cP == 2 && cQ == 2)
  {
    const double sP = nP.Cross(edgeVector(p, kP)).Dot(nQ);
    const double sQ = nQ.Cross(edgeVector(q, kQ)).Dot(nP);
    if (sP > 0 || sQ > 0)
    {
      *touch = true;
      return false;
    }
  }
  return true;
}

bool IntersectFaceTessellations(const ZxAnyTessDataPointer* tess1, const ZxAnyTessDataPointer* tess2,
                                const ZxAnySolidFaceTessData* face1, const ZxAnySolidFaceTessData* face2,
                                ZxgBoundingBox common, const ZxMatrix* m1, const ZxMatrix* m2, double tolerance,
                                ZxSArray<ZxPtr<ZxgPolyLine>>* polylines, bool* touch, bool exact)
{
  *touch = false;
  FaceTriangles first, second;
  CollectFaceTriangles(tess1, face1, common, m1, tolerance, first);
  CollectFaceTriangles(tess2, face2, common, m2, tolerance, second);
  const int n1 = int(first.positions.GetCount());
  const int n2 = int(second.positions.GetCount());
  if (n1 == 0 || n2 == 0)
    return false;
  // Segments exist only where the exact test made them.
  if (!exact)
    polylines = nullptr;

  bool found = false;
  // Tests the pair (i, j); answers true when the caller must return at once.
  const auto testPair = [&](int i, int j) {
    bool hit = true;
    double a[3] = {0, 0, 0}, b[3] = {0, 0, 0};
    if (exact)
    {
      const float* const* p = first.corners.GetData() + 3 * i;
      const float* const* q = second.corners.GetData() + 3 * j;
      bool pairTouch = false;
      hit = IntersectFaceTriangles(p[0], p[1], p[2], q[0], q[1], q[2], tolerance, m1, m2, a, b, &pairTouch);
      if (!hit && pairTouch)
        *touch = true;
    }
    if (!hit)
      return false;
    found = true;
    if (polylines == nullptr)
      return true;
    ZxPtr<ZxgPolyLine> segment;
    if (ZxgPolyLine::CreateSegment(a, b, 3, segment) == 0)
      polylines->Add(segment);
    return false;
  };

  if (std::uint64_t(n1) * std::uint64_t(n2) < kTreePairCount)
  {
    for (int i = 0; i < n1; ++i)
    {
      for (int j = 0; j < n2; ++j)
      {
        if (BoxesOverlap(first.boxes[i], second.boxes[j]) && testPair(i, j))
          return true;
      }
    }
    return found;
  }

  const TriangleBoxTree tree(second.boxes);
  std::vector<int> hits;
  for (int i = 0; i < n1; ++i)
  {
    tree.Query(first.boxes[i], hits);
    for (int j : hits)
    {
      if (testPair(i, j))
        return true;
    }
  }
  return found;
}
