#include "collision/ZxAABBoxTree.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include <zx/base/ZxStrongAssertFailed.h>

#include "collision/ZxCollisionContext.h"
#include "foundation/ZxTriangleClassification.h"
#include "foundation/ZxTriangleDistances.h"

void CAABBox::Reset()
{
  for (int q = 0; q < 3; ++q)
  {
    min[q] = ZxFloatMaximum;
    max[q] = -ZxFloatMaximum;
  }
}

void CAABBox::AddPoint(const float* p)
{
  for (int q = 0; q < 3; ++q)
  {
    if (p[q] < min[q])
      min[q] = p[q];
    if (p[q] > max[q])
      max[q] = p[q];
  }
}

CAABBoxTree::CAABBoxTree()
{
  // Left for the filler to reset; made defined so that reading an unfilled node is harmless.
  m_box.Reset();
}

CAABBoxTree::CAABBoxTree(CAABBoxTree&& source) noexcept
  : m_children(std::exchange(source.m_children, nullptr)),
    m_box(source.m_box),
    m_entries(std::exchange(source.m_entries, nullptr)),
    m_ownsEntries(std::exchange(source.m_ownsEntries, false)),
    m_first(std::exchange(source.m_first, 0u)),
    m_count(std::exchange(source.m_count, 0u))
{
}

CAABBoxTree& CAABBoxTree::operator=(CAABBoxTree&& source) noexcept
{
  if (this != &source)
  {
    Release();
    m_children = std::exchange(source.m_children, nullptr);
    m_box = source.m_box;
    m_entries = std::exchange(source.m_entries, nullptr);
    m_ownsEntries = std::exchange(source.m_ownsEntries, false);
    m_first = std::exchange(source.m_first, 0u);
    m_count = std::exchange(source.m_count, 0u);
  }
  return *this;
}

CAABBoxTree::~CAABBoxTree() { Release(); }

void CAABBoxTree::DestroyChildren()
{
  delete[] m_children;
  m_children = nullptr;
}

void CAABBoxTree::Release()
{
  DestroyChildren();
  if (m_ownsEntries)
    delete m_entries;
  m_entries = nullptr;
  m_ownsEntries = false;
  m_first = 0;
  m_count = 0;
}

void CAABBoxTree::AddTriangle(const float* p)
{
  if (m_entries == nullptr)
  {
    m_entries = new CAABBoxTreeEntries;
    m_ownsEntries = true;
  }
  ZxStrongAssert(m_ownsEntries && m_children == nullptr);
  m_entries->vertices.Add(p);
}

void CAABBoxTree::AddTriangleFaceIndice(const std::uint32_t& face)
{
  if (m_entries == nullptr)
  {
    m_entries = new CAABBoxTreeEntries;
    m_ownsEntries = true;
  }
  ZxStrongAssert(m_ownsEntries && m_children == nullptr);
  m_entries->faces.Add(face);
  m_count = m_entries->faces.GetCount();
}

CAABBoxEntries<const float*> CAABBoxTree::Vertices() const
{
  if (m_entries == nullptr)
    return {nullptr, 0};
  // A root being filled may hold the vertices of a triangle whose face is not added yet.
  const std::uint32_t count = m_ownsEntries ? m_entries->vertices.GetCount() - 3 * m_first : 3 * m_count;
  return {m_entries->vertices.GetData() + 3 * std::uint64_t(m_first), count};
}

CAABBoxEntries<std::uint32_t> CAABBoxTree::Faces() const
{
  if (m_entries == nullptr)
    return {nullptr, 0};
  return {m_entries->faces.GetData() + m_first, m_count};
}

int ChooseSplitPlane(const CAABBox& box, bool chooseLongest, std::uint32_t& axis, CAABBox& box1, CAABBox& box2,
                     float& plane)
{
  std::uint32_t q;
  if (chooseLongest)
  {
    const float dx = box.max[0] - box.min[0];
    const float dy = box.max[1] - box.min[1];
    const float dz = box.max[2] - box.min[2];
    if (dx >= dy && dx >= dz)
      q = 0;
    else if (dy >= dz)
      q = 1;
    else
      q = 2;
  }
  else
  {
    q = axis == 0 ? 0 : (axis == 1 ? 1 : 2);
  }
  axis = q;
  plane = (box.min[q] + box.max[q]) * 0.5f;
  box1 = box;
  box2 = box;
  box1.max[q] = plane;
  box2.min[q] = plane;
  return 0;
}

int CAABBoxTree::UpdateBox()
{
  m_box.Reset();
  if (m_entries == nullptr)
    return 0;
  const float* const* v = m_entries->vertices.GetData() + 3 * std::uint64_t(m_first);
  for (std::uint32_t k = 0; k < 3 * m_count; ++k)
    m_box.AddPoint(v[k]);
  return 0;
}

namespace
{
// Whether triangle k (three vertex pointers at v) goes to the first child: its middle on axis at
// or below plane.
inline bool GoesFirst(const float* const* v, std::uint32_t axis, float plane)
{
  const float a = v[0][axis];
  const float b = v[1][axis];
  const float c = v[2][axis];
  const float smallest = std::fmin(a, std::fmin(b, c));
  const float largest = std::fmax(a, std::fmax(b, c));
  const float centre = (smallest + largest) * 0.5f;
  return plane >= centre;
}
} // namespace

int CAABBoxTree::Split()
{
  if (m_children != nullptr || m_entries == nullptr)
    return 0;
  const std::uint32_t count = m_count;
  ZxStrongAssert(std::uint64_t(m_first) + count <= m_entries->faces.GetCount() &&
                 m_entries->vertices.GetCount() >= 3 * (std::uint64_t(m_first) + count));
  const float** v = m_entries->vertices.GetData() + 3 * std::uint64_t(m_first);
  std::uint32_t* f = m_entries->faces.GetData() + m_first;
  CAABBox box1, box2;
  std::uint32_t axis = 0;
  float plane = 0.0f;
  ChooseSplitPlane(m_box, true, axis, box1, box2, plane);
  // The first of three planes (the longest axis, then the two next ones) that leaves triangles on
  // both sides.
  std::uint32_t firstCount = 0;
  bool found = false;
  for (int attempt = 1; attempt <= 3 && !found; ++attempt)
  {
    if (attempt > 1)
    {
      axis = (axis + 1) % 3;
      ChooseSplitPlane(m_box, false, axis, box1, box2, plane);
    }
    firstCount = 0;
    for (std::uint32_t k = 0; k < count; ++k)
      firstCount += GoesFirst(v + 3 * k, axis, plane) ? 1u : 0u;
    found = firstCount != 0 && firstCount != count;
  }
  if (!found)
    return 0;
  // The run reordered in place: the first child's triangles, then the second's, each in the
  // order they had.
  std::vector<const float*> secondVertices;
  std::vector<std::uint32_t> secondFaces;
  secondVertices.reserve(3 * std::size_t(count - firstCount));
  secondFaces.reserve(count - firstCount);
  std::uint32_t kept = 0;
  for (std::uint32_t k = 0; k < count; ++k)
  {
    if (GoesFirst(v + 3 * k, axis, plane))
    {
      if (kept != k)
      {
        v[3 * kept] = v[3 * k];
        v[3 * kept + 1] = v[3 * k + 1];
        v[3 * kept + 2] = v[3 * k + 2];
        f[kept] = f[k];
      }
      ++kept;
    }
    else
    {
      secondVertices.insert(secondVertices.end(), v + 3 * k, v + 3 * k + 3);
      secondFaces.push_back(f[k]);
    }
  }
  std::copy(secondVertices.begin(), secondVertices.end(), v + 3 * kept);
  std::copy(secondFaces.begin(), secondFaces.end(), f + kept);
  m_children = new CAABBoxTree[2];
  for (int i = 0; i < 2; ++i)
  {
    CAABBoxTree& child = m_children[i];
    child.m_entries = m_entries;
    child.m_first = i == 0 ? m_first : m_first + firstCount;
    child.m_count = i == 0 ? firstCount : count - firstCount;
    child.UpdateBox();
  }
  return 0;
}

namespace
{
// Whether the triangle overlaps the box of the other triangle's corners widened by limit.
bool TriangleNearBox(const float** triangle, const float** boxCorners, float limit)
{
  CAABBox box;
  box.Reset();
  for (int k = 0; k < 3; ++k)
    box.AddPoint(boxCorners[k]);
  float centre[3];
  float half[3];
  for (int q = 0; q < 3; ++q)
  {
    centre[q] = (box.min[q] + box.max[q]) * 0.5f;
    half[q] = std::fabs(box.max[q] - centre[q]) + limit;
  }
  float corners[9];
  for (int k = 0; k < 3; ++k)
    for (int q = 0; q < 3; ++q)
      corners[3 * k + q] = triangle[k][q];
  return TriangleBoxOverlap(centre, half, corners) != 0;
}
// Whether the triangles a and b lie within the square root of limitSquared of each other, with
// squared their squared distance as SqDistTriangleTriangle computes it (the same six
// segment-triangle distances on the same segments) when they do. Rejects that cannot change the
// answer come first: a lower bound of the distance (the gap between the triangles' boxes, their
// separation along the direction between their centroids, their two normals and the nine edge
// cross products) beyond the limit by a margin far above the rounding of the distance (the limit
// squared widened by 1e-6 of it, and never below 1e-12 of the coordinates' size squared); and a
// segment whose box lies that far from the other triangle's box is not measured, since it cannot
// give the smallest of a distance within the limit.
bool WithinLimit(const double (*a)[3], const double (*b)[3], double limitSquared, double& squared)
{
  double loA[3], hiA[3], loB[3], hiB[3];
  double gap = 0.0;
  for (int q = 0; q < 3; ++q)
  {
    loA[q] = std::min(a[0][q], std::min(a[1][q], a[2][q]));
    hiA[q] = std::max(a[0][q], std::max(a[1][q], a[2][q]));
    loB[q] = std::min(b[0][q], std::min(b[1][q], b[2][q]));
    hiB[q] = std::max(b[0][q], std::max(b[1][q], b[2][q]));
    const double g = loB[q] > hiA[q] ? loB[q] - hiA[q] : loA[q] > hiB[q] ? loA[q] - hiB[q] : 0.0;
    gap += g * g;
  }
  double scale = 0.0;
  for (int q = 0; q < 3; ++q)
    scale = std::max(scale, std::max(std::max(std::fabs(loA[q]), std::fabs(hiA[q])),
                                     std::max(std::fabs(loB[q]), std::fabs(hiB[q]))));
  // Not a number anywhere: no reject, the distance decides.
  const bool bounded = gap == gap && scale == scale;
  const double threshold = limitSquared * (1.0 + 1e-6) + 1e-12 * scale * scale;
  if (bounded)
  {
    if (gap > threshold)
      return false;
    double ea[3][3], eb[3][3];
    for (int k = 0; k < 3; ++k)
    {
      for (int q = 0; q < 3; ++q)
      {
        ea[k][q] = a[(k + 1) % 3][q] - a[k][q];
        eb[k][q] = b[(k + 1) % 3][q] - b[k][q];
      }
    }
    const auto separated = [&](const double n[3]) {
      const double length2 = n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
      if (!(length2 > 0.0) || !std::isfinite(length2))
        return false;
      double pa[3], pb[3];
      for (int k = 0; k < 3; ++k)
      {
        pa[k] = a[k][0] * n[0] + a[k][1] * n[1] + a[k][2] * n[2];
        pb[k] = b[k][0] * n[0] + b[k][1] * n[1] + b[k][2] * n[2];
      }
      const double loPa = std::min(pa[0], std::min(pa[1], pa[2])), hiPa = std::max(pa[0], std::max(pa[1], pa[2]));
      const double loPb = std::min(pb[0], std::min(pb[1], pb[2])), hiPb = std::max(pb[0], std::max(pb[1], pb[2]));
      const double separation = std::max(loPb - hiPa, loPa - hiPb);
      return separation > 0.0 && separation * separation > threshold * length2;
    };
    const auto cross = [](const double u[3], const double v[3], double n[3]) {
      n[0] = u[1] * v[2] - u[2] * v[1];
      n[1] = u[2] * v[0] - u[0] * v[2];
      n[2] = u[0] * v[1] - u[1] * v[0];
    };
    double n[3];
    for (int q = 0; q < 3; ++q)
      n[q] = (b[0][q] + b[1][q] + b[2][q]) - (a[0][q] + a[1][q] + a[2][q]);
    if (separated(n))
      return false;
    cross(ea[0], ea[1], n);
    if (separated(n))
      return false;
    cross(eb[0], eb[1], n);
    if (separated(n))
      return false;
    for (int i = 0; i < 3; ++i)
    {
      for (int j = 0; j < 3; ++j)
      {
        cross(ea[i], eb[j], n);
        if (separated(n))
          return false;
      }
    }
  }

  double E0[3], E1[3], F0[3], F1[3], a1[3], a2[3], b1[3], b2[3];
  for (int q = 0; q < 3; ++q)
  {
    E0[q] = a[1][q] - a[0][q];
    E1[q] = a[2][q] - a[0][q];
    F0[q] = b[1][q] - b[0][q];
    F1[q] = b[2][q] - b[0][q];
  }
  for (int q = 0; q < 3; ++q)
  {
    a1[q] = a[0][q] + E0[q];
    a2[q] = a[0][q] + E1[q];
    b1[q] = b[0][q] + F0[q];
    b2[q] = b[0][q] + F1[q];
  }
  const auto far = [&](const double* p, const double* r, const double* lo, const double* hi) {
    if (!bounded)
      return false;
    double g = 0.0;
    for (int q = 0; q < 3; ++q)
    {
      const double l = std::min(p[q], r[q]), h = std::max(p[q], r[q]);
      const double d = l > hi[q] ? l - hi[q] : lo[q] > h ? lo[q] - h : 0.0;
      g += d * d;
    }
    return g > threshold;
  };
  double best = HUGE_VAL;
  double r = 0.0, s = 0.0, t = 0.0;
  const auto offer = [&](double d) {
    if (d < best)
      best = d;
  };
  if (!far(a[0], a[1], loB, hiB))
    offer(SqDistSegmentTriangle(a[0], a[1], b[0], b[1], b[2], 1e-12, r, s, t));
  if (!far(a[0], a[2], loB, hiB))
    offer(SqDistSegmentTriangle(a[0], a[2], b[0], b[1], b[2], 1e-12, r, s, t));
  if (!far(a1, a2, loB, hiB))
    offer(SqDistSegmentTriangle(a1, a2, b[0], b[1], b[2], 1e-12, r, s, t));
  if (!far(b[0], b[1], loA, hiA))
    offer(SqDistSegmentTriangle(b[0], b[1], a[0], a[1], a[2], 1e-12, r, s, t));
  if (!far(b[0], b[2], loA, hiA))
    offer(SqDistSegmentTriangle(b[0], b[2], a[0], a[1], a[2], 1e-12, r, s, t));
  if (!far(b1, b2, loA, hiA))
    offer(SqDistSegmentTriangle(b1, b2, a[0], a[1], a[2], 1e-12, r, s, t));
  squared = best;
  return limitSquared >= best;
}

// The pair walk of CAABBoxTree::Intersect under context.
int Walk(CCollisionParamAndResult& context, CAABBoxTree& a, bool splitA, bool splitB, CAABBoxTree& b);
} // namespace

int CAABBoxTree::Intersect(bool splitThis, bool splitOther, CAABBoxTree& other)
{
  CCollisionParamAndResult* context = GetCurrentCollisionContext();
  if (context == nullptr)
    return -1;
  return Walk(*context, *this, splitThis, splitOther, other);
}

namespace
{
int Walk(CCollisionParamAndResult& context, CAABBoxTree& a, bool splitA, bool splitB, CAABBoxTree& b)
{
  const double limit = context.GetLimitDist();
  const CAABBox& boxA = a.Box();
  const CAABBox& boxB = b.Box();
  for (int q = 0; q < 3; ++q)
    if (double(boxA.min[q]) - limit > double(boxB.max[q]))
      return 0;
  for (int q = 0; q < 3; ++q)
    if (double(boxB.min[q]) > double(boxA.max[q]) + limit)
      return 0;
  // The boxes farther apart than the limit, corner to corner, by a margin: no triangle pair
  // below can come within it (the pairs' own tests would each reject it).
  {
    double gap = 0.0;
    for (int q = 0; q < 3; ++q)
    {
      const double loA = boxA.min[q], hiA = boxA.max[q], loB = boxB.min[q], hiB = boxB.max[q];
      const double g = loB > hiA ? loB - hiA : loA > hiB ? loA - hiB : 0.0;
      gap += g * g;
    }
    const float limitFloat = float(limit);
    const double limitSquared = double(limitFloat * limitFloat);
    if (gap > limitSquared * (1.0 + 1e-6))
    {
      // The size of the coordinates widens the margin: needed only now.
      double scale = 0.0;
      for (int q = 0; q < 3; ++q)
        scale = std::max(scale, std::max(std::max(std::fabs(double(boxA.min[q])), std::fabs(double(boxA.max[q]))),
                                         std::max(std::fabs(double(boxB.min[q])), std::fabs(double(boxB.max[q])))));
      if (gap > limitSquared * (1.0 + 1e-6) + 1e-12 * scale * scale)
        return 0;
    }
  }

  if (splitA && a.Child() == nullptr && a.GetTriangleCount() >= 2 && a.Split() != 0)
    return -1;
  if (splitB && b.Child() == nullptr && b.GetTriangleCount() >= 2 && b.Split() != 0)
    return -1;

  CAABBoxTree* childrenA = a.Child();
  CAABBoxTree* childrenB = b.Child();
  if (childrenA != nullptr && childrenB == nullptr)
  {
    for (int i = 0; i < 2; ++i)
    {
      if (Walk(context, childrenA[i], true, false, b) != 0)
        return -1;
      if (context.GetCollisionType() == 2)
        break;
    }
    return 0;
  }
  if (childrenA != nullptr && childrenB != nullptr)
  {
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 2; ++j)
      {
        if (Walk(context, childrenA[i], true, true, childrenB[j]) != 0)
          return -1;
        if (context.GetCollisionType() == 2)
          return 0;
      }
    return 0;
  }
  if (childrenA == nullptr && childrenB != nullptr)
  {
    for (int j = 0; j < 2; ++j)
    {
      if (Walk(context, a, false, true, childrenB[j]) != 0)
        return -1;
      if (context.GetCollisionType() == 2)
        break;
    }
    return 0;
  }

  const CAABBoxEntries<std::uint32_t> facesA = a.Faces();
  const CAABBoxEntries<std::uint32_t> facesB = b.Faces();
  const CAABBoxEntries<const float*> verticesA = a.Vertices();
  const CAABBoxEntries<const float*> verticesB = b.Vertices();
  const std::uint32_t count = facesA.GetCount();
  const std::uint32_t otherCount = facesB.GetCount();
  for (std::uint32_t i = 0; i < count; ++i)
  {
    const std::uint32_t fa = facesA[int(i)];
    const float* triangleA[3] = {verticesA[int(3 * i)], verticesA[int(3 * i + 1)], verticesA[int(3 * i + 2)]};
    for (std::uint32_t j = 0; j < otherCount; ++j)
    {
      const std::uint32_t fb = facesB[int(j)];
      if (context.GetFaceFaceCoupleInterference(fa, fb))
        continue;
      const float* triangleB[3] = {verticesB[int(3 * j)], verticesB[int(3 * j + 1)], verticesB[int(3 * j + 2)]};
      bool hit = false;
      double distance = 0.0;
      a.IsTriangleTriangleIntersection(triangleA, triangleB, hit, distance);
      if (!hit)
        continue;
      if (context.UpdateCollisionResult(distance, fa, fb, true) != 0)
        return -1;
      if (context.GetCollisionType() == 2)
        return 0;
    }
  }
  return 0;
}
} // namespace

int CAABBoxTree::IsTriangleTriangleIntersection(const float** triangle1, const float** triangle2, bool& hit,
                                                double& distance) const
{
  hit = false;
  const CCollisionParamAndResult* context = GetCurrentCollisionContext();
  if (context == nullptr)
    return 0;
  const float limit = context->GetLimitDist();
  const float limitSquared = limit * limit;
  double a[3][3];
  double b[3][3];
  for (int k = 0; k < 3; ++k)
    for (int q = 0; q < 3; ++q)
    {
      a[k][q] = triangle1[k][q];
      b[k][q] = triangle2[k][q];
    }
  double squared = 0.0;
  if (!WithinLimit(a, b, double(limitSquared), squared))
    return 0;
  // Within the limit: the float box tests have the last word, as before the exact distance.
  if (!TriangleNearBox(triangle1, triangle2, limit) || !TriangleNearBox(triangle2, triangle1, limit))
    return 0;
  distance = std::sqrt(squared);
  hit = true;
  return 0;
}

int ClassifyLineBox(const CAABBox& box, const float origin[3], const float direction[3], bool /*flag*/,
                    std::uint32_t& code)
{
  const float eps = ZxFloatEpsilon;
  const float big = ZxFloatMaximum;
  float tNear = -big;
  float tFar = big;
  for (int q = 0; q < 3; ++q)
  {
    float tmin = -big;
    float tmax = big;
    if (direction[q] > eps)
    {
      tmin = (box.min[q] - origin[q]) / direction[q];
      tmax = (box.max[q] - origin[q]) / direction[q];
    }
    else if (direction[q] < -eps)
    {
      tmax = (box.min[q] - origin[q]) / direction[q];
      tmin = (box.max[q] - origin[q]) / direction[q];
    }
    if (q == 0 || tmin > tNear)
      tNear = tmin;
    if (q == 0 || tmax < tFar)
      tFar = tmax;
  }
  const float t = (tNear + tFar) * 0.5f;
  const float m[3] = {origin[0] + t * direction[0], origin[1] + t * direction[1], origin[2] + t * direction[2]};
  const float largest = std::fmax(std::fabs(m[0]), std::fmax(std::fabs(m[1]), std::fabs(m[2])));
  const float tol = (largest + 1.0f) * eps;
  bool inside = true;
  for (int q = 0; q < 3; ++q)
    if (!(double(box.min[q]) - double(tol) <= double(m[q]) && double(m[q]) <= double(box.max[q]) + double(tol)))
      inside = false;
  if (!inside)
    code = 0;
  else if (std::fabs(tNear - tFar) < eps)
    code = 1;
  else if (tFar > tNear)
    code = 2;
  else
    code = 0;
  return 0;
}

int CAABBoxTree::RayIntersect(const Vector3df& origin, const Vector3df& direction, bool flag,
                              ZxTArray<const CAABBoxTree*>& leaves)
{
  const float o[3] = {origin.x, origin.y, origin.z};
  const float d[3] = {direction.x, direction.y, direction.z};
  std::uint32_t code = 0;
  ClassifyLineBox(m_box, o, d, flag, code);
  if (code == 0)
    return 0;
  if (m_children == nullptr && Vertices().GetCount() > 3 && Split() != 0)
    return -1;
  if (m_children == nullptr)
  {
    leaves.Add(this);
    return 0;
  }
  if (m_children[0].RayIntersect(origin, direction, flag, leaves) != 0)
    return -1;
  if (m_children != nullptr && m_children[1].RayIntersect(origin, direction, flag, leaves) != 0)
    return -1;
  return 0;
}

void TransformFloatPoint(const ZxMatrix& matrix, float& x, float& y, float& z)
{
  const double* m = matrix.m;
  const double px = x, py = y, pz = z;
  const double tx = px * m[0] + py * m[4] + pz * m[8] + m[12];
  const double ty = px * m[1] + py * m[5] + pz * m[9] + m[13];
  const double tz = px * m[2] + py * m[6] + pz * m[10] + m[14];
  x = float(tx);
  y = float(ty);
  z = float(tz);
}
