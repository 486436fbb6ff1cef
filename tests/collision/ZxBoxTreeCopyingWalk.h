/*
 * Finds the clash or clearance of two tessellations by descending two binary box trees together.
 * FillCopyingNode gathers the triangles into a root, and CopyingWalk discards node pairs farther
 * apart than the limit, splits nodes as it reaches them and measures the triangles of leaf pairs.
 * The context is shared by the whole recursion: it supplies the limit, takes each result and tells
 * when to stop. Nodes hold pointers to coordinates they do not own, so the tessellation data must
 * outlive the trees.
 */
#pragma once
// The box-tree clash walk in its plainest form, as a test-only reference: every node keeps copies
// of its triangles' vertex pointers and faces, leaves split lazily by the same rule, the two trees
// descended together in the same order, and every leaf pair decided by the float box tests and
// the exact triangle distance alone (no earlier rejects). The library's walk must give the same
// collision type, limit distance and clearance value, bit for bit.
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <zx/tess/ZxAnySolidFaceTessData.h>
#include <zx/tess/ZxAnyTessData.h>
#include <zx/tess/ZxTessIterators.h>

#include "collision/ZxAABBoxTree.h"
#include "collision/ZxCollisionContext.h"
#include "foundation/ZxTriangleClassification.h"
#include "foundation/ZxTriangleDistances.h"

namespace zxtest
{
struct CopyingNode
{
  CAABBox box;
  // Three pointers per triangle: triangle k has vertices 3k to 3k + 2 and its face in faces[k], so
  // both lists must grow together.
  std::vector<const float*> vertices;
  std::vector<std::uint32_t> faces;
  std::unique_ptr<CopyingNode[]> children;

  void UpdateBox()
  {
    box.Reset();
    for (const float* p : vertices)
      box.AddPoint(p);
  }

  void Split()
  {
    // A node split during an earlier visit keeps its children.
    if (children != nullptr)
      return;
    children = std::make_unique<CopyingNode[]>(2);
    CopyingNode& first = children[0];
    CopyingNode& second = children[1];
    std::uint32_t axis = 0;
    float plane = 0.0f;
    ChooseSplitPlane(box, true, axis, first.box, second.box, plane);
    const std::size_t count = faces.size();
    for (int attempt = 1; attempt <= 3; ++attempt)
    {
      for (std::size_t k = 0; k < count; ++k)
      {
        const float a = vertices[3 * k][axis], b = vertices[3 * k + 1][axis], c = vertices[3 * k + 2][axis];
        // This is the middle of the triangle's extent, not its centroid: 0, 0 and 6 give 3, not 2.
        // A centre on the plane goes to the first child.
        const float centre = (std::fmin(a, std::fmin(b, c)) + std::fmax(a, std::fmax(b, c))) * 0.5f;
        CopyingNode& child = plane >= centre ? first : second;
        for (int j = 0; j < 3; ++j)
          child.vertices.push_back(vertices[3 * k + std::size_t(j)]);
        child.faces.push_back(faces[k]);
      }
      if (!first.faces.empty() && (!second.faces.empty() || attempt == 3))
        break;
      if (attempt == 3)
        break;
      // The next attempt deals out all triangles again, so leftovers would be counted twice.
      first.vertices.clear();
      first.faces.clear();
      second.vertices.clear();
      second.faces.clear();
      axis = (axis + 1) % 3;
      ChooseSplitPlane(box, false, axis, first.box, second.box, plane);
    }
    if (!first.faces.empty() && !second.faces.empty())
    {
      // Triangles are dealt out whole by their centres and may stick out of the boxes set by
      // ChooseSplitPlane, so each box is fitted to its own vertices.
      first.UpdateBox();
      second.UpdateBox();
      return;
    }
    // No axis separated the triangles, so the node stays a leaf holding all of them.
    children.reset();
  }
};

// A root over every triangle of the faces the pointer selects, as the library's filler reads them.
inline void FillCopyingNode(CopyingNode& root, const ZxAnyTessDataPointer& pointer)
{
  // Only the box is reset; the triangles are appended, so the root must be a fresh one.
  root.box.Reset();
  const ZxAnyTessData* data = pointer.data.Get();
  std::uint32_t count = 0;
  const ZxAnySolidFaceTessData* records = data->GetFaceRecords(count);
  const std::uint32_t first = pointer.face == -1 ? 0 : std::uint32_t(pointer.face);
  const std::uint32_t end = pointer.face == -1 ? count : first + 1;
  for (std::uint32_t f = first; f < end; ++f)
  {
    ZxAnyIteratorTriangle iterator;
    iterator.Init(&records[f], data->GetCoordinates(), nullptr, data->GetTessDataB());
    const float* corners[3];
    while (iterator.NextTrianglePoints(corners) == 0)
    {
      for (const float* c : corners)
      {
        root.box.AddPoint(c);
        root.vertices.push_back(c);
      }
      // Stores the index of the face record, not of the triangle, as results are reported per
      // face.
      root.faces.push_back(f);
    }
  }
}

inline bool CopyingTriangleNearBox(const float* const* triangle, const float* const* boxCorners, float limit)
{
  CAABBox box;
  box.Reset();
  for (int k = 0; k < 3; ++k)
    box.AddPoint(boxCorners[k]);
  float centre[3], half[3], corners[9];
  for (int q = 0; q < 3; ++q)
  {
    centre[q] = (box.min[q] + box.max[q]) * 0.5f;
    // The box grows by the limit on each side: an extent of 2 to 6 with limit 1 gives centre 4 and
    // half size 3.
    half[q] = std::fabs(box.max[q] - centre[q]) + limit;
  }
  for (int k = 0; k < 3; ++k)
    for (int q = 0; q < 3; ++q)
      corners[3 * k + q] = triangle[k][q];
  return TriangleBoxOverlap(centre, half, corners) != 0;
}

// The walk: 0, or -1 when the context failed.
inline int CopyingWalk(CCollisionParamAndResult& context, CopyingNode& a, bool splitA, bool splitB, CopyingNode& b)
{
  const double limit = context.GetLimitDist();
  // A gap of exactly the limit is still followed.
  for (int q = 0; q < 3; ++q)
    if (double(a.box.min[q]) - limit > double(b.box.max[q]) || double(b.box.min[q]) > double(a.box.max[q]) + limit)
      return 0;
  // Vertices come in threes, so four or more means at least two triangles.
  if (splitA && a.children == nullptr && a.vertices.size() >= 4)
    a.Split();
  if (splitB && b.children == nullptr && b.vertices.size() >= 4)
    b.Split();
  const auto stop = [&]() { return context.GetCollisionType() == 2; };
  if (a.children != nullptr && b.children == nullptr)
  {
    // b stayed a leaf, so splitB is false from here down and the split is not tried again at each
    // level.
    for (int i = 0; i < 2 && !stop(); ++i)
      if (CopyingWalk(context, a.children[i], true, false, b) != 0)
        return -1;
    return 0;
  }
  if (a.children != nullptr && b.children != nullptr)
  {
    for (int i = 0; i < 2 && !stop(); ++i)
      for (int j = 0; j < 2 && !stop(); ++j)
        if (CopyingWalk(context, a.children[i], true, true, b.children[j]) != 0)
          return -1;
    return 0;
  }
  if (a.children == nullptr && b.children != nullptr)
  {
    for (int j = 0; j < 2 && !stop(); ++j)
      if (CopyingWalk(context, a, false, true, b.children[j]) != 0)
        return -1;
    return 0;
  }
  for (std::size_t i = 0; i < a.faces.size(); ++i)
  {
    const float* const* ta = &a.vertices[3 * i];
    for (std::size_t j = 0; j < b.faces.size(); ++j)
    {
      if (context.GetFaceFaceCoupleInterference(a.faces[i], b.faces[j]))
        continue;
      const float* const* tb = &b.vertices[3 * j];
      // Read anew for each pair, since a result recorded just before may have changed the limit.
      const float limitFloat = context.GetLimitDist();
      const float limitSquared = limitFloat * limitFloat;
      if (!CopyingTriangleNearBox(ta, tb, limitFloat) || !CopyingTriangleNearBox(tb, ta, limitFloat))
        continue;
      double p[3][3], r[3][3];
      for (int k = 0; k < 3; ++k)
        for (int q = 0; q < 3; ++q)
        {
          p[k][q] = ta[k][q];
          r[k][q] = tb[k][q];
        }
      double s, t, u, v;
      const double squared = SqDistTriangleTriangle(p[0], p[1], p[2], r[0], r[1], r[2], 1e-12, s, t, u, v);
      // Written as a negation so that a NaN distance is skipped as well.
      if (!(double(limitSquared) >= squared))
        continue;
      if (context.UpdateCollisionResult(std::sqrt(squared), a.faces[i], b.faces[j], true) != 0)
        return -1;
      if (stop())
        return 0;
    }
  }
  return 0;
}
} // namespace zxtest
