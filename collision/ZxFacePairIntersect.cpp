#include "collision/ZxFacePairIntersect.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <cstdint>
#include <utility>
#include <vector>

#include <zx/base/ZxRadixSort.h>
#include <zx/curves/ZxgPolyLine.h>
#include <zx/geom/ZxgMeasures.h>
#include <zx/geom/ZxgTriangleServices.h>
#include <zx/geom/ZxgVector3d.h>
#include <zx/tess/ZxAnySolidFaceTessData.h>
#include <zx/tess/ZxAnyTessData.h>
#include <zx/tess/ZxTessIterators.h>

#include "collision/ZxFacePairSearch.h"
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

namespace
{
// A triangle placed in doubles (turned over under a mirror) with its unit normal.
struct PlacedTriangle
{
  double v[3][3];
  ZxgVector3d n;
};

void PlaceTriangle(const float* const corners[3], const ZxMatrix* matrix, bool mirror, PlacedTriangle& out)
{
  for (int k = 0; k < 3; ++k)
  {
    for (int i = 0; i < 3; ++i)
      out.v[k][i] = corners[k][i];
    TransformPoint(matrix, out.v[k], out.v[k], true);
  }
  // A mirrored placement turns the triangle over: read it the other way round so that its normal
  // keeps pointing out of its solid.
  if (mirror)
  {
    for (int i = 0; i < 3; ++i)
      std::swap(out.v[1][i], out.v[2][i]);
  }
  out.n = UnitNormal(out.v[0], out.v[1], out.v[2]);
}

bool CrossPlacedTriangles(const PlacedTriangle& P, const PlacedTriangle& Q, double tolerance, double* a, double* b,
                          bool* touch)
{
  *touch = false;
  const double (*p)[3] = P.v;
  const double (*q)[3] = Q.v;
  const ZxgVector3d& nP = P.n;
  const ZxgVector3d& nQ = Q.n;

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

  // Whether the plane of one triangle keeps the other farther than the tolerance on one side: the
  // triangles are then farther apart than the tolerance, and their distance need not be measured.
  // The margin covers the rounding of the plane distances many times over.
  const auto beyondPlane = [tolerance](const double (*v)[3], const ZxgVector3d& n, const double (*w)[3]) {
    double lo = std::numeric_limits<double>::infinity(), hi = -lo, size = 0.0;
    for (int k = 0; k < 3; ++k)
    {
      const double d = (w[k][0] - v[0][0]) * n.x + (w[k][1] - v[0][1]) * n.y + (w[k][2] - v[0][2]) * n.z;
      lo = std::fmin(lo, d);
      hi = std::fmax(hi, d);
      for (int i = 0; i < 3; ++i)
        size = std::fmax(size, std::fmax(std::fabs(w[k][i]), std::fabs(v[0][i])));
    }
    const double limit = tolerance * (1.0 + 1e-9) + 1e-12 * size;
    return lo > limit || hi < -limit;
  };
  const auto touches = [&]() { return !beyondPlane(p, nP, q) && !beyondPlane(q, nQ, p) && distance() <= tolerance; };

  // Parallel planes: coplanar or parallel triangles never cross; they touch within tolerance.
  if (std::fabs(std::fabs(nP.Dot(nQ)) - 1.0) < kEps)
  {
    if (touches())
      *touch = true;
    return false;
  }

  if (!IntersectTriangles(p[0], p[1], p[2], q[0], q[1], q[2], kEps, tolerance, a, b))
  {
    // Triangles that do not meet may still come within the tolerance of each other.
    if (touches())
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
}  // namespace

bool IntersectFaceTriangles(const float* P0, const float* P1, const float* P2, const float* Q0, const float* Q1,
                            const float* Q2, double tolerance, const ZxMatrix* m1, const ZxMatrix* m2, double* a,
                            double* b, bool* touch)
{
  const float* pf[3] = {P0, P1, P2};
  const float* qf[3] = {Q0, Q1, Q2};
  PlacedTriangle p, q;
  PlaceTriangle(pf, m1, zx::detail::IsMirror(m1), p);
  PlaceTriangle(qf, m2, zx::detail::IsMirror(m2), q);
  return CrossPlacedTriangles(p, q, tolerance, a, b, touch);
}

namespace zx::detail
{
// A growable array whose new slots are left unwritten (the collection writes every slot it keeps).
template <class T>
class UninitializedBuffer
{
public:
  T* data() { return m_data.get(); }
  const T* data() const { return m_data.get(); }
  std::size_t size() const { return m_size; }
  std::size_t capacity() const { return m_capacity; }
  void clear() { m_size = 0; }
  // New size n; the first min(size, n) values stay.
  void resize(std::size_t n)
  {
    if (n > m_capacity)
    {
      const std::size_t capacity = std::max(n, 2 * m_capacity);
      std::unique_ptr<T[]> grown(new T[capacity]);
      std::copy(m_data.get(), m_data.get() + m_size, grown.get());
      m_data = std::move(grown);
      m_capacity = capacity;
    }
    m_size = n;
  }

private:
  std::unique_ptr<T[]> m_data;
  std::size_t m_size = 0;
  std::size_t m_capacity = 0;
};

// A node of a face's box hierarchy: its float box rounded outward, the first of its triangles in
// code order and, for a leaf, kLeaf with the number of its triangles, else the index of its second
// child (the first child follows the node).
struct HierarchyNode
{
  static constexpr std::uint32_t kLeaf = 0x80000000u;
  float box[6];
  std::uint32_t begin;
  std::uint32_t info;
};

// A box hierarchy over some kept triangles of a face: their codes (the Morton code of the box
// centre in the common box above, the triangle's number below) sorted, their boxes in that order,
// and the nodes in depth-first order (the root first), each node split where the highest
// differing bit of its codes changes.
struct FaceHierarchy
{
  UninitializedBuffer<std::uint64_t> codes;
  UninitializedBuffer<std::uint64_t> codeBuffer;
  UninitializedBuffer<double> sortedBoxes;
  std::vector<HierarchyNode> nodes;
  bool built = false;

  void Clear()
  {
    codes.clear();
    sortedBoxes.clear();
    nodes.clear();
    built = false;
  }
};

// The kept triangles of one face: widened double boxes (six values each), corners (three
// pointers into the tessellation's coordinates each), placed triangles made when first tested,
// and the hierarchy of all of them (its codes are written, in face order, by the collection).
struct CollectedFace
{
  static constexpr std::uint32_t kLeafSize = 4;

  const ZxAnySolidFaceTessData* face = nullptr;
  UninitializedBuffer<double> boxes;
  UninitializedBuffer<const float*> corners;
  // The grid cells each box takes (CellGrid::Pack), in face order.
  UninitializedBuffer<std::uint64_t> cells;
  FaceHierarchy whole;
  std::vector<PlacedTriangle> placed;
  std::vector<unsigned char> isPlaced;
  std::vector<std::uint64_t> keys;
  std::vector<std::uint64_t> buffer;
  // The face pairs this face was searched in.
  std::uint32_t searches = 0;

  std::uint32_t Count() const { return std::uint32_t(corners.size() / 3); }
  // Empties the face, keeping the storage (placed triangles stay as storage, their flags go).
  void Clear()
  {
    face = nullptr;
    boxes.clear();
    corners.clear();
    cells.clear();
    whole.Clear();
    isPlaced.clear();
    searches = 0;
  }
};
}  // namespace zx::detail

namespace
{
using zx::detail::CollectedFace;
using zx::detail::HierarchyNode;

// Collected faces kept between passes for the next ones (their buffers already grown); one above
// the cap gives its memory back when released.
constexpr std::size_t kKeptTriangleCap = std::size_t(1) << 21;
std::vector<std::unique_ptr<CollectedFace>>& FreeFaces()
{
  static std::vector<std::unique_ptr<CollectedFace>>* faces = new std::vector<std::unique_ptr<CollectedFace>>();
  return *faces;
}

// The triangles a collected face has room for.
std::size_t Room(const CollectedFace& face)
{
  return std::max({face.corners.capacity() / 3, face.placed.capacity(), face.whole.codes.capacity()});
}

// A kept face with room for wanted triangles (the smallest such), else the roomiest one, else a
// new one.
CollectedFace* TakeFace(std::size_t wanted)
{
  std::vector<std::unique_ptr<CollectedFace>>& free = FreeFaces();
  if (free.empty())
    return new CollectedFace();
  std::size_t best = 0;
  for (std::size_t k = 1; k < free.size(); ++k)
  {
    const std::size_t room = Room(*free[k]), bestRoom = Room(*free[best]);
    const bool fits = room >= wanted, bestFits = bestRoom >= wanted;
    if (fits != bestFits ? fits : (fits ? room < bestRoom : room > bestRoom))
      best = k;
  }
  CollectedFace* face = free[best].release();
  free[best] = std::move(free.back());
  free.pop_back();
  return face;
}

void GiveBack(CollectedFace* face)
{
  // The faces kept hold room for at most kKeptTriangleCap triangles together, in at most
  // kKeptFaces faces; the ones with the least room give their memory back first.
  constexpr std::size_t kKeptFaces = 16;
  if (Room(*face) > kKeptTriangleCap)
  {
    delete face;
    return;
  }
  face->Clear();
  std::vector<std::unique_ptr<CollectedFace>>& free = FreeFaces();
  free.emplace_back(face);
  for (;;)
  {
    std::size_t kept = 0, least = 0;
    for (std::size_t k = 0; k < free.size(); ++k)
    {
      kept += Room(*free[k]);
      if (Room(*free[k]) < Room(*free[least]))
        least = k;
    }
    if (kept <= kKeptTriangleCap && free.size() <= kKeptFaces)
      return;
    free[least] = std::move(free.back());
    free.pop_back();
  }
}

float RoundedDown(double x)
{
  float f = float(x);
  if (double(f) > x)
    f = std::nextafter(f, -std::numeric_limits<float>::infinity());
  return f;
}

float RoundedUp(double x)
{
  float f = float(x);
  if (double(f) < x)
    f = std::nextafter(f, std::numeric_limits<float>::infinity());
  return f;
}

// The ten bits of v spread to every third bit.
std::uint32_t Spread(std::uint32_t v)
{
  v &= 0x3FFu;
  v = (v | (v << 16)) & 0x030000FFu;
  v = (v | (v << 8)) & 0x0300F00Fu;
  v = (v | (v << 4)) & 0x030C30C3u;
  v = (v | (v << 2)) & 0x09249249u;
  return v;
}

// The Morton code of a box's centre in the common box (ten bits an axis).
struct MortonFrame
{
  explicit MortonFrame(const ZxgBoundingBox& common)
  {
    for (int a = 0; a < 3; ++a)
    {
      origin[a] = common.min[a];
      const double extent = common.max[a] - common.min[a];
      scale[a] = extent > 0 ? 1023.0 / extent : 0.0;
    }
  }
  std::uint32_t Code(const double* box) const
  {
    std::uint32_t code = 0;
    for (int a = 0; a < 3; ++a)
    {
      double q = (0.5 * (box[a] + box[3 + a]) - origin[a]) * scale[a];
      q = q > 0 ? (q < 1023.0 ? q : 1023.0) : 0.0;
      code |= Spread(std::uint32_t(q)) << a;
    }
    return code;
  }
  double origin[3], scale[3];
};

// The node of the sorted triangles lo to hi (hi excluded) and, below it, its subtree; answers its
// index. A range of at most kLeafSize triangles is a leaf; a larger one is split where the highest
// bit in which its first and last codes differ changes (in the middle when all codes are equal).
std::uint32_t BuildNode(zx::detail::FaceHierarchy& f, std::uint32_t lo, std::uint32_t hi)
{
  using zx::detail::HierarchyNode;
  const std::uint32_t index = std::uint32_t(f.nodes.size());
  f.nodes.emplace_back();
  if (hi - lo <= CollectedFace::kLeafSize)
  {
    const double* first = f.sortedBoxes.data() + 6 * std::size_t(lo);
    double box[6];
    for (int c = 0; c < 6; ++c)
      box[c] = first[c];
    for (std::uint32_t k = lo + 1; k < hi; ++k)
    {
      const double* b = f.sortedBoxes.data() + 6 * std::size_t(k);
      for (int a = 0; a < 3; ++a)
      {
        box[a] = b[a] < box[a] ? b[a] : box[a];
        box[3 + a] = b[3 + a] > box[3 + a] ? b[3 + a] : box[3 + a];
      }
    }
    HierarchyNode& node = f.nodes[index];
    for (int a = 0; a < 3; ++a)
    {
      node.box[a] = RoundedDown(box[a]);
      node.box[3 + a] = RoundedUp(box[3 + a]);
    }
    node.begin = lo;
    node.info = HierarchyNode::kLeaf | (hi - lo);
    return index;
  }
  const std::uint64_t* codes = f.codes.data();
  const std::uint32_t firstCode = std::uint32_t(codes[lo] >> 32);
  const std::uint32_t lastCode = std::uint32_t(codes[hi - 1] >> 32);
  std::uint32_t split = lo + (hi - lo) / 2;
  if (firstCode != lastCode)
  {
    // The first code with the differing bit set (the codes share every bit above it).
    int bit = 31;
    while (((firstCode ^ lastCode) >> bit) == 0)
      --bit;
    const std::uint64_t threshold = std::uint64_t(lastCode >> bit << bit) << 32;
    split = std::uint32_t(std::lower_bound(codes + lo, codes + hi, threshold) - codes);
  }
  BuildNode(f, lo, split);
  const std::uint32_t second = BuildNode(f, split, hi);
  HierarchyNode& node = f.nodes[index];
  const float* a = f.nodes[index + 1].box;
  const float* b = f.nodes[second].box;
  for (int c = 0; c < 3; ++c)
  {
    node.box[c] = b[c] < a[c] ? b[c] : a[c];
    node.box[3 + c] = b[3 + c] > a[3 + c] ? b[3 + c] : a[3 + c];
  }
  node.begin = lo;
  node.info = second;
  return index;
}

// Sorts the codes of h (n of them) and builds its nodes; boxes holds the widened boxes of the
// face's kept triangles by their numbers.
void BuildHierarchy(zx::detail::FaceHierarchy& h, const double* boxes)
{
  h.built = true;
  const std::uint32_t n = std::uint32_t(h.codes.size());
  h.nodes.clear();
  if (n == 0)
    return;
  h.codeBuffer.resize(n);
  if (ZxRadixSort64(h.codes.data(), h.codeBuffer.data(), n, 32) != h.codes.data())
    std::swap(h.codes, h.codeBuffer);
  // The boxes in code order: the leaves and the leaf pairs read them in runs.
  h.sortedBoxes.resize(6 * std::size_t(n));
  const std::uint64_t* codes = h.codes.data();
  double* sorted = h.sortedBoxes.data();
  for (std::uint32_t k = 0; k < n; ++k)
  {
    const double* box = boxes + 6 * std::size_t(std::uint32_t(codes[k]));
    for (int c = 0; c < 6; ++c)
      sorted[6 * std::size_t(k) + c] = box[c];
  }
  // At most one node per triangle and one above each leaf but the last.
  h.nodes.reserve(2 * std::size_t(n));
  BuildNode(h, 0, n);
}

bool FloatBoxesOverlap(const float* a, const float* b)
{
  return !(a[0] > b[3] || b[0] > a[3] || a[1] > b[4] || b[1] > a[4] || a[2] > b[5] || b[2] > a[5]);
}

bool DoubleBoxesOverlap(const double* a, const double* b)
{
  return !(a[0] > b[3] || b[0] > a[3] || a[1] > b[4] || b[1] > a[4] || a[2] > b[5] || b[2] > a[5]);
}

const PlacedTriangle& Placed(CollectedFace& f, std::uint32_t t, const ZxMatrix* matrix, bool mirror)
{
  if (f.isPlaced[t] == 0)
  {
    PlaceTriangle(f.corners.data() + 3 * std::size_t(t), matrix, mirror, f.placed[t]);
    f.isPlaced[t] = 1;
  }
  return f.placed[t];
}

// A coarse grid of cells over the common box, one bit a cell. A box takes the cells from the one
// holding its least corner to the one holding its greatest (clamped to the grid); the cell of a
// coordinate grows with it, so two boxes that overlap share a cell.
class CellGrid
{
public:
  static constexpr int kCells = 64;  // at most, along an axis (a row along x is a word of bits)

  // Cells of one size on every axis, up to kCells along the longest side of the common box (one
  // cell across an axis on which it is flat).
  explicit CellGrid(const ZxgBoundingBox& common)
  {
    double longest = 0.0;
    for (int a = 0; a < 3; ++a)
      longest = std::max(longest, common.max[a] - common.min[a]);
    for (int a = 0; a < 3; ++a)
    {
      m_origin[a] = common.min[a];
      const double extent = common.max[a] - common.min[a];
      const double cells = longest > 0 ? std::ceil(kCells * (extent / longest)) : 1.0;
      m_count[a] = cells > 1 ? (cells < kCells ? int(cells) : kCells) : 1;
      m_scale[a] = extent > 0 ? m_count[a] / extent : 0.0;
    }
  }

  // The cells of a box, six bits a bound: the least x, y, z cells, then the greatest.
  std::uint64_t Pack(const double* box) const
  {
    std::uint64_t packed = 0;
    for (int a = 0; a < 3; ++a)
    {
      packed |= std::uint64_t(Cell(a, box[a])) << (6 * a);
      packed |= std::uint64_t(Cell(a, box[3 + a])) << (18 + 6 * a);
    }
    return packed;
  }

  // Sets the cells of the triangles numbered by list (the lower 32 bits of its n values), or of the
  // n first triangles without a list, in packed; false when that would visit more than budget
  // rows of cells (the bits are then partly set). A row of cells along x is one word of bits.
  static bool Mark(const std::uint64_t* packed, const std::uint64_t* list, std::uint32_t n,
                   std::vector<std::uint64_t>& bits, std::size_t budget)
  {
    bits.assign(std::size_t(kCells) * kCells, 0);
    std::size_t visited = 0;
    for (std::uint32_t k = 0; k < n; ++k)
    {
      int lo[3], hi[3];
      Unpack(packed[list != nullptr ? std::uint32_t(list[k]) : k], lo, hi);
      visited += std::size_t(hi[1] - lo[1] + 1) * std::size_t(hi[2] - lo[2] + 1);
      if (visited > budget)
        return false;
      const std::uint64_t row = RowBits(lo[0], hi[0]);
      for (int z = lo[2]; z <= hi[2]; ++z)
        for (int y = lo[1]; y <= hi[1]; ++y)
          bits[std::size_t(z) * kCells + std::size_t(y)] |= row;
    }
    return true;
  }

  // Puts into out (replaced) the codes (MortonFrame) of those of the n triangles that take a set
  // cell; false when that would visit more than budget rows of cells.
  static bool Keep(const std::uint64_t* packed, const double* boxes, const MortonFrame& frame, std::uint32_t n,
                   const std::vector<std::uint64_t>& bits, zx::detail::UninitializedBuffer<std::uint64_t>& out,
                   std::size_t budget)
  {
    out.clear();
    std::uint32_t kept = 0;
    std::size_t visited = 0;
    for (std::uint32_t k = 0; k < n; ++k)
    {
      int lo[3], hi[3];
      Unpack(packed[k], lo, hi);
      const std::uint64_t row = RowBits(lo[0], hi[0]);
      std::uint64_t taken = 0;
      for (int z = lo[2]; z <= hi[2]; ++z)
        for (int y = lo[1]; y <= hi[1]; ++y)
          taken |= bits[std::size_t(z) * kCells + std::size_t(y)];
      visited += std::size_t(hi[1] - lo[1] + 1) * std::size_t(hi[2] - lo[2] + 1);
      if (visited > budget)
        return false;
      if ((taken & row) != 0)
      {
        // Room grows with what is kept (usually a small part of the face).
        if (kept == out.size())
          out.resize(std::max<std::size_t>(1024, 2 * out.size()));
        out.data()[kept++] = std::uint64_t(frame.Code(boxes + 6 * std::size_t(k))) << 32 | k;
      }
    }
    out.resize(kept);
    return true;
  }

private:
  int Cell(int a, double x) const
  {
    const double q = (x - m_origin[a]) * m_scale[a];
    return int(q > 0 ? (q < m_count[a] ? q : m_count[a] - 1) : 0.0);
  }
  // The bits of the cells lo to hi of a row.
  static std::uint64_t RowBits(int lo, int hi) { return (~std::uint64_t(0) >> (63 - hi)) & (~std::uint64_t(0) << lo); }
  static void Unpack(std::uint64_t packed, int lo[3], int hi[3])
  {
    for (int a = 0; a < 3; ++a)
    {
      lo[a] = int(packed >> (6 * a) & 63u);
      hi[a] = int(packed >> (18 + 6 * a) & 63u);
    }
  }

  double m_origin[3], m_scale[3];
  int m_count[3];
};
}  // namespace

zx::detail::FacePairSearch::FacePairSearch(const ZxAnyTessDataPointer* tess1, const ZxAnyTessDataPointer* tess2,
                                           const ZxgBoundingBox& common, const ZxMatrix* m1, const ZxMatrix* m2,
                                           double tolerance, bool exact)
  : m_tess{tess1, tess2},
    m_matrix{m1, m2},
    m_mirror{IsMirror(m1), IsMirror(m2)},
    m_common(common),
    m_tolerance(tolerance),
    m_exact(exact)
{
}

zx::detail::FacePairSearch::~FacePairSearch()
{
  for (std::vector<CollectedFace*>& side : m_faces)
  {
    for (CollectedFace* face : side)
      GiveBack(face);
  }
  for (CollectedFace* face : m_nearTriangles)
  {
    if (face != nullptr)
      GiveBack(face);
  }
}

zx::detail::CollectedFace& zx::detail::FacePairSearch::Collect(int side, const ZxAnySolidFaceTessData* face)
{
  const auto known = m_byFace[side].find(face);
  if (known != m_byFace[side].end())
    return *known->second;
  const std::uint32_t count = face->GetNumberOfTriangles();
  CollectedFace& f = *TakeFace(count);
  m_faces[side].push_back(&f);
  m_byFace[side].emplace(face, &f);
  f.face = face;
  f.boxes.resize(6 * std::size_t(count));
  f.corners.resize(3 * std::size_t(count));
  f.cells.resize(count);
  std::size_t kept = 0;
  const CellGrid grid(m_common);
  const double common[6] = {m_common.min[0], m_common.min[1], m_common.min[2],
                            m_common.max[0], m_common.max[1], m_common.max[2]};
  const ZxAnyTessData* data = m_tess[side]->data.Get();
  const void* dataA = data != nullptr ? data->QueryTessDataA() : nullptr;
  const void* dataB = data != nullptr ? data->QueryTessDataB() : nullptr;
  const ZxMatrix* matrix = m_matrix[side];
  const double tolerance = m_tolerance;
  // Nothing meets an empty common box.
  if (!m_common.IsValid())
  {
    f.boxes.clear();
    f.corners.clear();
    f.cells.clear();
    return f;
  }
  ZxAnyIteratorTriangle iterator;
  iterator.Init(face, dataA, nullptr, dataB);
  constexpr std::uint32_t kBatch = 256;
  const float* batch[3 * kBatch];
  bool ended = false;
  std::uint32_t delivered = 0, next = 0;
  for (;;)
  {
    if (next == delivered)
    {
      if (ended)
        break;
      delivered = iterator.NextTrianglesPoints(batch, kBatch, ended);
      next = 0;
      if (delivered == 0)
        break;
    }
    const float* const* corners = batch + 3 * next++;
    // The box bounds the placed corners as the triangle test and the face boxes take them, in
    // doubles: rounded to float, a corner far from the origin could move out of the common box
    // by far more than the tolerance.
    double p[3][3];
    bool numbers = true;
    for (int k = 0; k < 3; ++k)
    {
      for (int i = 0; i < 3; ++i)
        p[k][i] = corners[k][i];
      if (matrix != nullptr)
        TransformPoint(matrix, p[k], p[k], true);
      numbers = numbers && p[k][0] == p[k][0] && p[k][1] == p[k][1] && p[k][2] == p[k][2];
    }
    double box[6];
    if (numbers)
    {
      // Without a NaN the box of the three corners is their least and greatest coordinates.
      for (int i = 0; i < 3; ++i)
      {
        const double lo = std::min(p[0][i], std::min(p[1][i], p[2][i]));
        const double hi = std::max(p[0][i], std::max(p[1][i], p[2][i]));
        box[i] = lo - tolerance;
        box[3 + i] = hi + tolerance;
      }
    }
    else
    {
      ZxgBoundingBox added;
      for (int k = 0; k < 3; ++k)
        added.AddPoint(p[k], k > 0);
      for (int i = 0; i < 3; ++i)
      {
        box[i] = added.min[i] - tolerance;
        box[3 + i] = added.max[i] + tolerance;
      }
    }
    // A valid box (no NaN, least below greatest) that meets the (valid) common box.
    bool meets = true;
    for (int i = 0; i < 3; ++i)
      meets = meets & (box[3 + i] >= box[i]) & (box[i] <= common[3 + i]) & (common[i] <= box[3 + i]);
    if (meets)
    {
      // The record's count bounds what its iterator delivers; a record that delivers more grows.
      if (kept == f.corners.size() / 3)
      {
        f.boxes.resize(f.boxes.size() + 6 * 64);
        f.corners.resize(f.corners.size() + 3 * 64);
        f.cells.resize(f.cells.size() + 64);
      }
      double* b = f.boxes.data() + 6 * kept;
      for (int i = 0; i < 6; ++i)
        b[i] = box[i];
      const float** c = f.corners.data() + 3 * kept;
      c[0] = corners[0];
      c[1] = corners[1];
      c[2] = corners[2];
      f.cells.data()[kept] = grid.Pack(b);
      ++kept;
    }
  }
  f.boxes.resize(6 * kept);
  f.corners.resize(3 * kept);
  f.cells.resize(kept);
  return f;
}

namespace
{
// Visits every pair (i, j) of triangles of h1 and h2 whose widened boxes overlap, in no particular
// order, until visit answers true (then true). stack is scratch.
template <class Visit>
bool WalkHierarchies(const zx::detail::FaceHierarchy& h1, const zx::detail::FaceHierarchy& h2,
                     std::vector<std::uint64_t>& stack, Visit visit)
{
  if (h1.nodes.empty() || h2.nodes.empty())
    return false;
  const HierarchyNode* nodes1 = h1.nodes.data();
  const HierarchyNode* nodes2 = h2.nodes.data();
  const double* boxes1 = h1.sortedBoxes.data();
  const double* boxes2 = h2.sortedBoxes.data();
  const std::uint64_t* codes1 = h1.codes.data();
  const std::uint64_t* codes2 = h2.codes.data();
  if (!FloatBoxesOverlap(nodes1[0].box, nodes2[0].box))
    return false;
  // Pairs of overlapping nodes (first << 32 | second) still to split.
  stack.clear();
  stack.push_back(0);
  const auto size = [](const HierarchyNode& node) {
    return (node.box[3] - node.box[0]) + (node.box[4] - node.box[1]) + (node.box[5] - node.box[2]);
  };
  while (!stack.empty())
  {
    const std::uint32_t n1 = std::uint32_t(stack.back() >> 32);
    const std::uint32_t n2 = std::uint32_t(stack.back());
    stack.pop_back();
    const HierarchyNode& a = nodes1[n1];
    const HierarchyNode& b = nodes2[n2];
    const bool leaf1 = (a.info & HierarchyNode::kLeaf) != 0;
    const bool leaf2 = (b.info & HierarchyNode::kLeaf) != 0;
    if (leaf1 && leaf2)
    {
      const std::uint32_t end1 = a.begin + (a.info & ~HierarchyNode::kLeaf);
      const std::uint32_t end2 = b.begin + (b.info & ~HierarchyNode::kLeaf);
      for (std::uint32_t k1 = a.begin; k1 < end1; ++k1)
      {
        const double* boxI = boxes1 + 6 * std::size_t(k1);
        for (std::uint32_t k2 = b.begin; k2 < end2; ++k2)
        {
          if (DoubleBoxesOverlap(boxI, boxes2 + 6 * std::size_t(k2)) &&
              visit(std::uint32_t(codes1[k1]), std::uint32_t(codes2[k2])))
            return true;
        }
      }
      continue;
    }
    // Split the node that is not a leaf, the larger one when neither is; children whose boxes
    // overlap the other node go on.
    if (!leaf1 && (leaf2 || size(a) >= size(b)))
    {
      for (const std::uint32_t child : {n1 + 1, a.info})
      {
        if (FloatBoxesOverlap(nodes1[child].box, b.box))
          stack.push_back(std::uint64_t(child) << 32 | n2);
      }
    }
    else
    {
      for (const std::uint32_t child : {n2 + 1, b.info})
      {
        if (FloatBoxesOverlap(a.box, nodes2[child].box))
          stack.push_back(std::uint64_t(n1) << 32 | child);
      }
    }
  }
  return false;
}

}  // namespace

bool zx::detail::FacePairSearch::KeepNearPairs(CollectedFace& first, CollectedFace& second)
{
  for (CollectedFace*& scratch : m_nearTriangles)
  {
    if (scratch == nullptr)
      scratch = TakeFace(0);
  }
  FaceHierarchy& near1 = m_nearTriangles[0]->whole;
  FaceHierarchy& near2 = m_nearTriangles[1]->whole;
  // A few cells a triangle on average; a face of triangles far larger than the cells takes the
  // whole hierarchies instead.
  const auto budget = [](std::uint32_t n) { return 32 * std::size_t(n) + 4096; };
  const std::uint32_t n1 = first.Count(), n2 = second.Count();
  // The first face's triangles near the second face, then the second's near those.
  const MortonFrame frame(m_common);
  if (!CellGrid::Mark(second.cells.data(), nullptr, n2, m_cells, budget(n2)) ||
      !CellGrid::Keep(first.cells.data(), first.boxes.data(), frame, n1, m_cells, near1.codes, budget(n1)))
    return false;
  const std::uint32_t kept1 = std::uint32_t(near1.codes.size());
  if (!CellGrid::Mark(first.cells.data(), near1.codes.data(), kept1, m_cells, budget(kept1)) ||
      !CellGrid::Keep(second.cells.data(), second.boxes.data(), frame, n2, m_cells, near2.codes, budget(n2)))
    return false;
  BuildHierarchy(near1, first.boxes.data());
  BuildHierarchy(near2, second.boxes.data());
  return true;
}

// Visits every overlapping pair (i, j) of kept triangles, in no particular order, until visit
// answers true (then true). Two large faces searched for the first or second time are searched on
// their triangles near each other (a pair of triangles whose boxes overlap shares a cell of the
// grid); a face searched more often gets its whole hierarchy, built once.
template <class Visit>
bool zx::detail::FacePairSearch::Walk(CollectedFace& first, CollectedFace& second, Visit visit)
{
  constexpr std::uint32_t kNearMin = 1024;
  const bool near = !first.whole.built && !second.whole.built && first.searches < 2 && second.searches < 2 &&
                    first.Count() >= kNearMin && second.Count() >= kNearMin;
  ++first.searches;
  ++second.searches;
  if (near && KeepNearPairs(first, second))
    return WalkHierarchies(m_nearTriangles[0]->whole, m_nearTriangles[1]->whole, m_stack, visit);
  for (CollectedFace* f : {&first, &second})
  {
    if (f->whole.built)
      continue;
    const MortonFrame frame(m_common);
    const std::uint32_t n = f->Count();
    f->whole.codes.resize(n);
    for (std::uint32_t t = 0; t < n; ++t)
      f->whole.codes.data()[t] = std::uint64_t(frame.Code(f->boxes.data() + 6 * std::size_t(t))) << 32 | t;
    BuildHierarchy(f->whole, f->boxes.data());
  }
  return WalkHierarchies(first.whole, second.whole, m_stack, visit);
}

void zx::detail::FacePairSearch::Candidates(const ZxAnySolidFaceTessData* face1, const ZxAnySolidFaceTessData* face2,
                                            std::vector<std::uint64_t>& pairs)
{
  pairs.clear();
  CollectedFace& first = Collect(0, face1);
  if (first.Count() == 0)
    return;
  CollectedFace& second = Collect(1, face2);
  if (second.Count() == 0)
    return;
  Walk(first, second, [&](std::uint32_t i, std::uint32_t j) {
    pairs.push_back(std::uint64_t(i) << 32 | j);
    return false;
  });
  std::sort(pairs.begin(), pairs.end());
}

bool zx::detail::FacePairSearch::Intersect(const ZxAnySolidFaceTessData* face1, const ZxAnySolidFaceTessData* face2,
                                           ZxSArray<ZxPtr<ZxgPolyLine>>* polylines, bool* touch)
{
  *touch = false;
  CollectedFace& first = Collect(0, face1);
  if (first.Count() == 0)
    return false;
  CollectedFace& second = Collect(1, face2);
  if (second.Count() == 0)
    return false;
  // Segments exist only where the exact test made them; without the exact test every
  // overlapping pair is a hit.
  if (!m_exact)
    return Walk(first, second, [](std::uint32_t, std::uint32_t) { return true; });
  for (CollectedFace* f : {&first, &second})
  {
    if (f->isPlaced.size() != f->Count())
    {
      if (f->placed.size() < f->Count())
        f->placed.resize(f->Count());
      f->isPlaced.assign(f->Count(), 0);
    }
  }
  bool anyTouch = false;
  const auto test = [&](std::uint32_t i, std::uint32_t j, double* a, double* b) {
    const PlacedTriangle& p = Placed(first, i, m_matrix[0], m_mirror[0]);
    const PlacedTriangle& q = Placed(second, j, m_matrix[1], m_mirror[1]);
    // A triangle wholly on the front side of the other's plane never crosses it (the triangle test
    // answers false, touching or not); once a touch is known, such a pair cannot change the
    // answer.
    if (anyTouch && (OnFrontSide(q.v, p.v[0], p.n, m_tolerance) || OnFrontSide(p.v, q.v[0], q.n, m_tolerance)))
      return false;
    bool pairTouch = false;
    const bool hit = CrossPlacedTriangles(p, q, m_tolerance, a, b, &pairTouch);
    if (!hit && pairTouch)
      anyTouch = true;
    return hit;
  };
  if (polylines == nullptr)
  {
    double a[3], b[3];
    // The first crossing pair found answers; when none crosses, every pair was tested and the
    // touch flag is that of all of them.
    const bool found = Walk(first, second, [&](std::uint32_t i, std::uint32_t j) { return test(i, j, a, b); });
    *touch = anyTouch;
    return found;
  }
  // With segments: the candidate pairs in the plain loop's order, so that the segments come out
  // in it.
  std::vector<std::uint64_t>& keys = first.keys;
  keys.clear();
  Walk(first, second, [&](std::uint32_t i, std::uint32_t j) {
    keys.push_back(std::uint64_t(i) << 32 | j);
    return false;
  });
  ZxRadixSort64(keys, first.buffer, 0);
  bool found = false;
  for (std::uint64_t key : keys)
  {
    double a[3] = {0, 0, 0}, b[3] = {0, 0, 0};
    if (!test(std::uint32_t(key >> 32), std::uint32_t(key), a, b))
      continue;
    found = true;
    ZxPtr<ZxgPolyLine> segment;
    if (ZxgPolyLine::CreateSegment(a, b, 3, segment) == 0)
      polylines->Add(segment);
  }
  *touch = anyTouch;
  return found;
}

bool IntersectFaceTessellations(const ZxAnyTessDataPointer* tess1, const ZxAnyTessDataPointer* tess2,
                                const ZxAnySolidFaceTessData* face1, const ZxAnySolidFaceTessData* face2,
                                ZxgBoundingBox common, const ZxMatrix* m1, const ZxMatrix* m2, double tolerance,
                                ZxSArray<ZxPtr<ZxgPolyLine>>* polylines, bool* touch, bool exact)
{
  zx::detail::FacePairSearch search(tess1, tess2, common, m1, m2, tolerance, exact);
  return search.Intersect(face1, face2, polylines, touch);
}
