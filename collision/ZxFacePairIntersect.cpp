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

// The kept triangles of one face: widened double boxes (six values each), corners (three
// pointers into the tessellation's coordinates each), placed triangles made when first tested,
// and the hierarchy: the triangles in Morton order, grouped in leaves of kLeafSize, and the float
// node boxes of every level (level 0: leaves; each node of a level above has the nodes 2k and
// 2k + 1 of the level below as children).
struct CollectedFace
{
  static constexpr std::uint32_t kLeafSize = 4;

  const ZxAnySolidFaceTessData* face = nullptr;
  UninitializedBuffer<double> boxes;
  UninitializedBuffer<const float*> corners;
  std::vector<PlacedTriangle> placed;
  std::vector<unsigned char> isPlaced;
  std::vector<std::uint32_t> order;
  std::vector<std::vector<float>> levels;
  std::vector<std::uint64_t> scratch;
  std::vector<std::uint64_t> keys;
  std::vector<std::uint64_t> buffer;
  std::vector<float> floatBoxes;
  bool hierarchy = false;

  std::uint32_t Count() const { return std::uint32_t(corners.size() / 3); }
  // Empties the face, keeping the storage (placed triangles stay as storage, their flags go).
  void Clear()
  {
    face = nullptr;
    boxes.clear();
    corners.clear();
    isPlaced.clear();
    order.clear();
    for (std::vector<float>& level : levels)
      level.clear();
    hierarchy = false;
  }
};
}  // namespace zx::detail

namespace
{
using zx::detail::CollectedFace;

// Collected faces kept between passes for the next ones (their buffers already grown); one above
// the cap gives its memory back when released.
constexpr std::size_t kKeptTriangleCap = std::size_t(1) << 21;
std::vector<std::unique_ptr<CollectedFace>>& FreeFaces()
{
  static std::vector<std::unique_ptr<CollectedFace>>* faces = new std::vector<std::unique_ptr<CollectedFace>>();
  return *faces;
}

CollectedFace* TakeFace()
{
  std::vector<std::unique_ptr<CollectedFace>>& free = FreeFaces();
  if (free.empty())
    return new CollectedFace();
  CollectedFace* face = free.back().release();
  free.pop_back();
  return face;
}

// The triangles a collected face has room for.
std::size_t Room(const CollectedFace& face) { return std::max(face.corners.capacity() / 3, face.placed.capacity()); }

void GiveBack(CollectedFace* face)
{
  // The faces kept hold room for at most kKeptTriangleCap triangles together, in at most
  // kKeptFaces faces; the others give their memory back.
  constexpr std::size_t kKeptFaces = 16;
  std::size_t kept = Room(*face);
  for (const std::unique_ptr<CollectedFace>& f : FreeFaces())
    kept += Room(*f);
  if (kept > kKeptTriangleCap || FreeFaces().size() >= kKeptFaces)
  {
    delete face;
    return;
  }
  face->Clear();
  FreeFaces().emplace_back(face);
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

void BuildHierarchy(CollectedFace& f, const ZxgBoundingBox& common)
{
  f.hierarchy = true;
  const std::uint32_t n = f.Count();
  if (n == 0)
    return;
  // Morton codes of the box centres in the common box.
  double origin[3], scale[3];
  for (int a = 0; a < 3; ++a)
  {
    origin[a] = common.min[a];
    const double extent = common.max[a] - common.min[a];
    scale[a] = extent > 0 ? 1023.0 / extent : 0.0;
  }
  // With the codes, each triangle's float box rounded outward (the leaves read these, a half of
  // the bytes of the double boxes).
  f.scratch.resize(n);
  f.floatBoxes.resize(6 * std::size_t(n));
  for (std::uint32_t t = 0; t < n; ++t)
  {
    const double* box = f.boxes.data() + 6 * std::size_t(t);
    float* floatBox = f.floatBoxes.data() + 6 * std::size_t(t);
    std::uint32_t code = 0;
    for (int a = 0; a < 3; ++a)
    {
      double q = (0.5 * (box[a] + box[3 + a]) - origin[a]) * scale[a];
      q = q > 0 ? (q < 1023.0 ? q : 1023.0) : 0.0;
      code |= Spread(std::uint32_t(q)) << a;
      floatBox[a] = RoundedDown(box[a]);
      floatBox[3 + a] = RoundedUp(box[3 + a]);
    }
    f.scratch[t] = std::uint64_t(code) << 32 | t;
  }
  ZxRadixSort64(f.scratch, f.buffer, 32);
  f.order.resize(n);
  for (std::uint32_t k = 0; k < n; ++k)
    f.order[k] = std::uint32_t(f.scratch[k]);

  // Leaves, then every level up to the root.
  std::uint32_t count = (n + CollectedFace::kLeafSize - 1) / CollectedFace::kLeafSize;
  std::size_t level = 0;
  if (f.levels.size() < 1)
    f.levels.resize(1);
  std::vector<float>& leaves = f.levels[0];
  leaves.resize(6 * std::size_t(count));
  for (std::uint32_t leaf = 0; leaf < count; ++leaf)
  {
    float* node = leaves.data() + 6 * std::size_t(leaf);
    const std::uint32_t end = std::min(n, (leaf + 1) * CollectedFace::kLeafSize);
    for (std::uint32_t k = leaf * CollectedFace::kLeafSize; k < end; ++k)
    {
      const float* box = f.floatBoxes.data() + 6 * std::size_t(f.order[k]);
      if (k == leaf * CollectedFace::kLeafSize)
      {
        std::copy(box, box + 6, node);
        continue;
      }
      for (int a = 0; a < 3; ++a)
      {
        node[a] = box[a] < node[a] ? box[a] : node[a];
        node[3 + a] = box[3 + a] > node[3 + a] ? box[3 + a] : node[3 + a];
      }
    }
  }
  while (count > 1)
  {
    const std::uint32_t up = (count + 1) / 2;
    ++level;
    if (f.levels.size() <= level)
      f.levels.resize(level + 1);
    const std::vector<float>& below = f.levels[level - 1];
    std::vector<float>& nodes = f.levels[level];
    nodes.resize(6 * std::size_t(up));
    for (std::uint32_t k = 0; k < up; ++k)
    {
      const float* a = below.data() + 12 * std::size_t(k);
      float* node = nodes.data() + 6 * std::size_t(k);
      if (2 * k + 1 < count)
      {
        const float* b = a + 6;
        for (int c = 0; c < 3; ++c)
        {
          node[c] = b[c] < a[c] ? b[c] : a[c];
          node[3 + c] = b[3 + c] > a[3 + c] ? b[3 + c] : a[3 + c];
        }
      }
      else
      {
        std::copy(a, a + 6, node);
      }
    }
    count = up;
  }
  f.levels.resize(level + 1);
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
}

zx::detail::CollectedFace& zx::detail::FacePairSearch::Collect(int side, const ZxAnySolidFaceTessData* face)
{
  const auto known = m_byFace[side].find(face);
  if (known != m_byFace[side].end())
    return *known->second;
  CollectedFace& f = *TakeFace();
  m_faces[side].push_back(&f);
  m_byFace[side].emplace(face, &f);
  f.face = face;
  const std::uint32_t count = face->GetNumberOfTriangles();
  f.boxes.resize(6 * std::size_t(count));
  f.corners.resize(3 * std::size_t(count));
  std::size_t kept = 0;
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
    ZxgBoundingBox box;
    if (numbers)
    {
      // Without a NaN the box of the three corners is their least and greatest coordinates.
      for (int i = 0; i < 3; ++i)
      {
        const double lo = std::min(p[0][i], std::min(p[1][i], p[2][i]));
        const double hi = std::max(p[0][i], std::max(p[1][i], p[2][i]));
        box.min[i] = lo - tolerance;
        box.max[i] = hi + tolerance;
      }
    }
    else
    {
      for (int k = 0; k < 3; ++k)
        box.AddPoint(p[k], k > 0);
      for (int i = 0; i < 3; ++i)
      {
        box.min[i] -= tolerance;
        box.max[i] += tolerance;
      }
    }
    if (box.IsValid() && !AreBoxesDisjoint(box, m_common))
    {
      // The record's count bounds what its iterator delivers; a record that delivers more grows.
      if (kept == f.corners.size() / 3)
      {
        f.boxes.resize(f.boxes.size() + 6 * 64);
        f.corners.resize(f.corners.size() + 3 * 64);
      }
      double* b = f.boxes.data() + 6 * kept;
      for (int i = 0; i < 3; ++i)
      {
        b[i] = box.min[i];
        b[3 + i] = box.max[i];
      }
      const float** c = f.corners.data() + 3 * kept;
      c[0] = corners[0];
      c[1] = corners[1];
      c[2] = corners[2];
      ++kept;
    }
  }
  f.boxes.resize(6 * kept);
  f.corners.resize(3 * kept);
  return f;
}

// Visits every overlapping pair (i, j) of kept triangles, in no particular order, until visit
// answers true (then true).
template <class Visit>
bool zx::detail::FacePairSearch::Walk(CollectedFace& first, CollectedFace& second, Visit visit)
{
  if (!first.hierarchy)
    BuildHierarchy(first, m_common);
  if (!second.hierarchy)
    BuildHierarchy(second, m_common);
  const std::uint32_t n1 = first.Count(), n2 = second.Count();
  struct Pair
  {
    std::uint32_t level1, node1, level2, node2;
  };
  std::vector<Pair> stack;
  stack.push_back({std::uint32_t(first.levels.size() - 1), 0, std::uint32_t(second.levels.size() - 1), 0});
  while (!stack.empty())
  {
    const Pair pair = stack.back();
    stack.pop_back();
    const float* a = first.levels[pair.level1].data() + 6 * std::size_t(pair.node1);
    const float* b = second.levels[pair.level2].data() + 6 * std::size_t(pair.node2);
    if (!FloatBoxesOverlap(a, b))
      continue;
    if (pair.level1 == 0 && pair.level2 == 0)
    {
      const std::uint32_t end1 = std::min(n1, (pair.node1 + 1) * CollectedFace::kLeafSize);
      const std::uint32_t end2 = std::min(n2, (pair.node2 + 1) * CollectedFace::kLeafSize);
      for (std::uint32_t k1 = pair.node1 * CollectedFace::kLeafSize; k1 < end1; ++k1)
      {
        const std::uint32_t i = first.order[k1];
        const double* boxI = first.boxes.data() + 6 * std::size_t(i);
        for (std::uint32_t k2 = pair.node2 * CollectedFace::kLeafSize; k2 < end2; ++k2)
        {
          const std::uint32_t j = second.order[k2];
          if (DoubleBoxesOverlap(boxI, second.boxes.data() + 6 * std::size_t(j)) && visit(i, j))
            return true;
        }
      }
      continue;
    }
    // Split the node of the higher level (the first one's on a tie).
    if (pair.level1 >= pair.level2 && pair.level1 > 0)
    {
      const std::uint32_t below = std::uint32_t(first.levels[pair.level1 - 1].size() / 6);
      for (std::uint32_t c = 2 * pair.node1; c < 2 * pair.node1 + 2 && c < below; ++c)
        stack.push_back({pair.level1 - 1, c, pair.level2, pair.node2});
    }
    else
    {
      const std::uint32_t below = std::uint32_t(second.levels[pair.level2 - 1].size() / 6);
      for (std::uint32_t c = 2 * pair.node2; c < 2 * pair.node2 + 2 && c < below; ++c)
        stack.push_back({pair.level1, pair.node1, pair.level2 - 1, c});
    }
  }
  return false;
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
