#include "collision/ZxAABBoxTree.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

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
    m_vertices(std::move(source.m_vertices)),
    m_faces(std::move(source.m_faces))
{
}

CAABBoxTree& CAABBoxTree::operator=(CAABBoxTree&& source) noexcept
{
  if (this != &source)
  {
    DestroyChildren();
    m_children = std::exchange(source.m_children, nullptr);
    m_box = source.m_box;
    m_vertices = std::move(source.m_vertices);
    m_faces = std::move(source.m_faces);
  }
  return *this;
}

CAABBoxTree::~CAABBoxTree() { DestroyChildren(); }

void CAABBoxTree::DestroyChildren()
{
  delete[] m_children;
  m_children = nullptr;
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
  for (const float* p : m_vertices)
    m_box.AddPoint(p);
  return 0;
}

int CAABBoxTree::Split()
{
  if (m_children != nullptr)
    return 0;
  m_children = new CAABBoxTree[2];
  CAABBoxTree& first = m_children[0];
  CAABBoxTree& second = m_children[1];
  std::uint32_t axis = 0;
  float plane = 0.0f;
  ChooseSplitPlane(m_box, true, axis, first.m_box, second.m_box, plane);
  const std::uint32_t count = m_faces.GetCount();
  ZxStrongAssert(m_vertices.GetCount() == 3 * count);
  for (int attempt = 1; attempt <= 3; ++attempt)
  {
    for (std::uint32_t k = 0; k < count; ++k)
    {
      const float a = m_vertices[int(3 * k)][axis];
      const float b = m_vertices[int(3 * k + 1)][axis];
      const float c = m_vertices[int(3 * k + 2)][axis];
      const float smallest = std::fmin(a, std::fmin(b, c));
      const float largest = std::fmax(a, std::fmax(b, c));
      const float centre = (smallest + largest) * 0.5f;
      CAABBoxTree& child = plane >= centre ? first : second;
      for (std::uint32_t j = 0; j < 3; ++j)
        child.AddTriangle(m_vertices[int(3 * k + j)]);
      child.AddTriangleFaceIndice(m_faces[int(k)]);
    }
    if (!first.m_faces.IsEmpty() && (!second.m_faces.IsEmpty() || attempt == 3))
      break;
    if (attempt == 3)
      break;
    first.m_vertices.RemoveAll();
    first.m_faces.RemoveAll();
    second.m_vertices.RemoveAll();
    second.m_faces.RemoveAll();
    axis = (axis + 1) % 3;
    ChooseSplitPlane(m_box, false, axis, first.m_box, second.m_box, plane);
  }
  if (!first.m_faces.IsEmpty() && !second.m_faces.IsEmpty())
  {
    first.UpdateBox();
    second.UpdateBox();
    return 0;
  }
  DestroyChildren();
  return 0;
}

int CAABBoxTree::Intersect(bool splitThis, bool splitOther, CAABBoxTree& other)
{
  CCollisionParamAndResult* context = GetCurrentCollisionContext();
  if (context == nullptr)
    return -1;
  const double limit = context->GetLimitDist();
  for (int q = 0; q < 3; ++q)
    if (double(m_box.min[q]) - limit > double(other.m_box.max[q]))
      return 0;
  for (int q = 0; q < 3; ++q)
    if (double(other.m_box.min[q]) > double(m_box.max[q]) + limit)
      return 0;
  // The boxes farther apart than the limit, corner to corner, by a margin: no triangle pair
  // below can come within it (the pairs' own tests would each reject it).
  {
    double gap = 0.0, scale = 0.0;
    for (int q = 0; q < 3; ++q)
    {
      const double loA = m_box.min[q], hiA = m_box.max[q], loB = other.m_box.min[q], hiB = other.m_box.max[q];
      const double g = loB > hiA ? loB - hiA : loA > hiB ? loA - hiB : 0.0;
      gap += g * g;
      scale = std::max(scale, std::max(std::max(std::fabs(loA), std::fabs(hiA)), std::max(std::fabs(loB), std::fabs(hiB))));
    }
    const float limitFloat = float(limit);
    const double limitSquared = double(limitFloat * limitFloat);
    if (gap > limitSquared * (1.0 + 1e-6) + 1e-12 * scale * scale)
      return 0;
  }

  if (splitThis && m_children == nullptr && m_vertices.GetCount() >= 4 && Split() != 0)
    return -1;
  if (splitOther && other.m_children == nullptr && other.m_vertices.GetCount() >= 4 && other.Split() != 0)
    return -1;

  auto descend = [context](CAABBoxTree& a, bool sa, bool sb, CAABBoxTree& b, bool& stop) {
    if (a.Intersect(sa, sb, b) != 0)
      return -1;
    stop = context->GetCollisionType() == 2;
    return 0;
  };
  bool stop = false;
  if (m_children != nullptr && other.m_children == nullptr)
  {
    for (int i = 0; i < 2 && !stop; ++i)
      if (descend(m_children[i], true, false, other, stop) != 0)
        return -1;
    return 0;
  }
  if (m_children != nullptr && other.m_children != nullptr)
  {
    for (int i = 0; i < 2 && !stop; ++i)
      for (int j = 0; j < 2 && !stop; ++j)
        if (descend(m_children[i], true, true, other.m_children[j], stop) != 0)
          return -1;
    return 0;
  }
  if (m_children == nullptr && other.m_children != nullptr)
  {
    for (int j = 0; j < 2 && !stop; ++j)
      if (descend(*this, false, true, other.m_children[j], stop) != 0)
        return -1;
    return 0;
  }

  const std::uint32_t count = m_faces.GetCount();
  const std::uint32_t otherCount = other.m_faces.GetCount();
  for (std::uint32_t a = 0; a < count; ++a)
  {
    const std::uint32_t fa = m_faces[int(a)];
    const float* triangleA[3] = {m_vertices[int(3 * a)], m_vertices[int(3 * a + 1)], m_vertices[int(3 * a + 2)]};
    for (std::uint32_t b = 0; b < otherCount; ++b)
    {
      const std::uint32_t fb = other.m_faces[int(b)];
      if (context->GetFaceFaceCoupleInterference(fa, fb))
        continue;
      const float* triangleB[3] = {other.m_vertices[int(3 * b)], other.m_vertices[int(3 * b + 1)],
                                   other.m_vertices[int(3 * b + 2)]};
      bool hit = false;
      double distance = 0.0;
      IsTriangleTriangleIntersection(triangleA, triangleB, hit, distance);
      if (!hit)
        continue;
      if (context->UpdateCollisionResult(distance, fa, fb, true) != 0)
        return -1;
      if (context->GetCollisionType() == 2)
        return 0;
    }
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
// The threshold of the rejects below: the limit squared, widened far above the rounding of the
// triangle distance, and never below 1e-12 of the coordinates' size squared.
double RejectThreshold(const double (*a)[3], const double (*b)[3], double limitSquared, double* gapSquared)
{
  double scale = 0.0;
  double gap = 0.0;
  for (int q = 0; q < 3; ++q)
  {
    const double loA = std::min(a[0][q], std::min(a[1][q], a[2][q]));
    const double hiA = std::max(a[0][q], std::max(a[1][q], a[2][q]));
    const double loB = std::min(b[0][q], std::min(b[1][q], b[2][q]));
    const double hiB = std::max(b[0][q], std::max(b[1][q], b[2][q]));
    const double g = loB > hiA ? loB - hiA : loA > hiB ? loA - hiB : 0.0;
    gap += g * g;
    scale = std::max(scale, std::max(std::max(std::fabs(loA), std::fabs(hiA)), std::max(std::fabs(loB), std::fabs(hiB))));
  }
  *gapSquared = gap;
  // Not a number anywhere: no conclusion.
  if (!(gap == gap) || !(scale == scale))
    return std::numeric_limits<double>::infinity();
  return limitSquared * (1.0 + 1e-6) + 1e-12 * scale * scale;
}

// True when the triangles a and b lie provably farther apart than the square root of
// limitSquared: their boxes, or their projections on a separating axis, are apart by more.
bool FartherThanLimit(const double (*a)[3], const double (*b)[3], double limitSquared)
{
  double gap = 0.0;
  const double threshold = RejectThreshold(a, b, limitSquared, &gap);
  if (!std::isfinite(threshold))
    return false;
  if (gap > threshold)
    return true;
  // Separating axes: the two normals and the nine edge-edge cross products. The triangles are
  // farther apart than their separation along any axis.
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
    double loA = 0, hiA = 0, loB = 0, hiB = 0;
    for (int k = 0; k < 3; ++k)
    {
      const double pa = a[k][0] * n[0] + a[k][1] * n[1] + a[k][2] * n[2];
      const double pb = b[k][0] * n[0] + b[k][1] * n[1] + b[k][2] * n[2];
      loA = k == 0 ? pa : std::min(loA, pa);
      hiA = k == 0 ? pa : std::max(hiA, pa);
      loB = k == 0 ? pb : std::min(loB, pb);
      hiB = k == 0 ? pb : std::max(hiB, pb);
    }
    const double separation = std::max(loB - hiA, loA - hiB);
    return separation > 0.0 && separation * separation > threshold * length2;
  };
  const auto cross = [](const double u[3], const double v[3], double n[3]) {
    n[0] = u[1] * v[2] - u[2] * v[1];
    n[1] = u[2] * v[0] - u[0] * v[2];
    n[2] = u[0] * v[1] - u[1] * v[0];
  };
  double n[3];
  cross(ea[0], ea[1], n);
  if (separated(n))
    return true;
  cross(eb[0], eb[1], n);
  if (separated(n))
    return true;
  for (int i = 0; i < 3; ++i)
  {
    for (int j = 0; j < 3; ++j)
    {
      cross(ea[i], eb[j], n);
      if (separated(n))
        return true;
    }
  }
  return false;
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
  // Rejects that cannot change the answer: a lower bound of the triangles' distance (the gap
  // between their boxes, or the side of one triangle's plane the other lies on) beyond the limit
  // by a margin far above the rounding of the distance computed below.
  if (FartherThanLimit(a, b, double(limitSquared)))
    return 0;
  if (!TriangleNearBox(triangle1, triangle2, limit) || !TriangleNearBox(triangle2, triangle1, limit))
    return 0;
  double s = 0.0, t = 0.0, u = 0.0, v = 0.0;
  const double squared = SqDistTriangleTriangle(a[0], a[1], a[2], b[0], b[1], b[2], 1e-12, s, t, u, v);
  distance = squared;
  if (double(limitSquared) >= squared)
  {
    distance = std::sqrt(squared);
    hit = true;
  }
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
  if (m_children == nullptr && m_vertices.GetCount() > 3 && Split() != 0)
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
