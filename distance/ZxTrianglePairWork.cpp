/*
 * Finds the smallest distance, with its witness points, from a point, a curve or a set of
 * triangles to another set of triangles. Triangles are loaded one at a time into the caller's work
 * record, moved by their matrix, and skipped when degenerate. The point and curve searches measure
 * each remaining triangle directly. The pair searches first put all of side B into a box tree,
 * then run side A through it one triangle at a time. Distances stay squared until the end, when
 * the root is taken. The work record is overwritten throughout, so two searches must not use one
 * at the same time.
 */
#include "distance/ZxTrianglePairWork.h"

#include <cfloat>
#include <cmath>

#include <zx/base/ZxStrongAssertFailed.h>
#include <zx/tess/ZxAnySolidFaceTessData.h>
#include <zx/tess/ZxAnyTessData.h>
#include <zx/tess/ZxPoolOfPoints.h>
#include <zx/tess/ZxTessIterators.h>

#include "distance/ZxMultiTessPointer.h"
#include "distance/ZxTrianglePairPruning.h"
#include "foundation/ZxTriangleDistances.h"

namespace
{
// Left squared because the degenerate test compares it with epsilon, which is itself a squared
// length.
double SquaredDistance(const double a[3], const double b[3])
{
  const double x = a[0] - b[0], y = a[1] - b[1], z = a[2] - b[2];
  return x * x + y * y + z * z;
}

// Loads three float corners into a triangle of the work record (moved by matrix) and stores its
// edge vectors.
void LoadCorners(const float* const corners[3], const ZxMatrix* matrix, double triangle[3][3], double edges[2][3])
{
  for (int k = 0; k < 3; ++k)
  {
    // The float corners are widened before the move, so the transform and everything after it work
    // in double.
    double p[3] = {corners[k][0], corners[k][1], corners[k][2]};
    TransformPoint(matrix, p, triangle[k], true);
  }
  // The edges are taken from the moved corners, so they must be computed after the loop above.
  // Normals, distance parameters and witness points all rely on corners and edges being in the
  // same space.
  for (int i = 0; i < 3; ++i)
  {
    edges[0][i] = triangle[1][i] - triangle[0][i];
    edges[1][i] = triangle[2][i] - triangle[0][i];
  }
}

// For corners that GetTriangleVertices has already moved. It takes no matrix, so the move is not
// applied twice.
void LoadCorners(const double c0[3], const double c1[3], const double c2[3], double triangle[3][3],
                 double edges[2][3])
{
  for (int i = 0; i < 3; ++i)
  {
    triangle[0][i] = c0[i];
    triangle[1][i] = c1[i];
    triangle[2][i] = c2[i];
  }
  for (int i = 0; i < 3; ++i)
  {
    edges[0][i] = triangle[1][i] - triangle[0][i];
    edges[1][i] = triangle[2][i] - triangle[0][i];
  }
}

// The point corner 0 + a edge 1 + b edge 2 of a triangle.
void PointOnTriangle(const double triangle[3][3], const double edges[2][3], double a, double b, double out[3])
{
  // With edges (4, 0, 0) and (0, 2, 0), a = 0.5 and b = 0.25 give corner 0 plus (2, 0.5, 0).
  for (int i = 0; i < 3; ++i)
    out[i] = triangle[0][i] + a * edges[0][i] + b * edges[1][i];
}

// The tessellation a pointer's data holds: the tessellation of the pointer itself (kind 3) or of
// the first member of a group (kind 4); null otherwise.
const ZxAnyTessData* HeldTessellation(const ZxMultiTessPointer* pointer)
{
  if (pointer == nullptr)
    return nullptr;
  std::uint32_t count = 0;
  const void* data = pointer->GetData(count);
  // The count is tested before the kind because a group's first member is read below without a
  // further check.
  if (data == nullptr || count == 0)
    return nullptr;
  const ZxAnyTessDataPointer* tess = nullptr;
  // The kind decides what the untyped data is: one tessellation pointer for 3, an array of
  // pointers to them for 4. Any other kind leaves tess null.
  if (pointer->Kind() == 3)
    tess = static_cast<const ZxAnyTessDataPointer*>(data);
  else if (pointer->Kind() == 4)
    tess = static_cast<const ZxAnyTessDataPointer* const*>(data)[0];
  return tess != nullptr ? tess->data.Get() : nullptr;
}

// The face record of a solid tessellation a pointer holds, or null when the face is out of range
// or the tessellation's faces cannot be iterated.
const ZxAnySolidFaceTessData* IterableFace(const ZxMultiTessPointer* pointer, int face, const ZxAnyTessData*& tess)
{
  // Cleared first so that the early exits do not leave an old value behind. When the tessellation
  // is held but cannot be iterated, tess is set although the answer is null, so callers must test
  // the returned record and not tess.
  tess = nullptr;
  if (pointer == nullptr)
    return nullptr;
  std::uint32_t count = 0;
  const ZxAnySolidFaceTessData* records = pointer->GetFaceRecords(count, 0);
  if (records == nullptr || face < 0 || std::uint32_t(face) >= count)
    return nullptr;
  tess = HeldTessellation(pointer);
  if (tess == nullptr || !IsIterableTessellation(*tess))
    return nullptr;
  return records + face;
}

// Measures the loaded triangle 1 against the set; on an improvement the ordinals and the witness
// points are taken from the new best pair. Answers true when the pair walk ends here.
bool MeasureAgainstSet(ZxTrianglePairWork& work, const zx::detail::ZxPairTriangleSet& set, int ordinalA, double& best,
                       double witnessA[3], double witnessB[3], int& triangleA, int& triangleB)
{
  // The set hands back a pointer to one of its own triangles, so the set must outlive this call
  // and stay unchanged after Build.
  const zx::detail::ZxPairTriangle* nearest = nullptr;
  bool improved = false;
  const bool ends = set.Measure(work, best, nearest, improved);
  if (improved)
  {
    triangleA = ordinalA;
    triangleB = nearest->ordinal;
    // Side A's point is computed from work.triangle1, so this has to happen before the caller
    // loads its next triangle. Side B's point uses the corners kept in the set, because
    // work.triangle2 served only to load the set and does not follow the nearest triangle.
    PointOnTriangle(work.triangle1, work.edges1, work.bestS, work.bestT, witnessA);
    PointOnTriangle(nearest->corners, nearest->edges, work.bestU, work.bestV, witnessB);
  }
  return ends;
}

bool WithinTolerance(const ZxTrianglePairWork& work, double best)
{
  // best is squared, so the tolerance is squared too: a tolerance of 0.001 stops the search at
  // 0.000001 or less. With a tolerance of 0 only touching or intersecting geometry, at distance
  // exactly 0, stops it.
  return best <= work.tolerance * work.tolerance;
}
} // namespace

bool IsDegenerateTriangle(ZxTrianglePairWork& work, int which)
{
  // References into the record, so the normal computed below stays there for the chosen triangle.
  double(&c)[3][3] = which == 1 ? work.triangle1 : work.triangle2;
  double(&e)[2][3] = which == 1 ? work.edges1 : work.edges2;
  double(&n)[3] = which == 1 ? work.normal1 : work.normal2;
  // The comparisons are strict, so an epsilon of 0 rejects nothing, not even three equal corners.
  // When an edge is too short the function returns before the normal is written, and the record
  // keeps the normal of an earlier triangle.
  if (work.epsilon > SquaredDistance(c[0], c[1]) || work.epsilon > SquaredDistance(c[0], c[2]) ||
      work.epsilon > SquaredDistance(c[1], c[2]))
    return true;
  n[0] = e[0][1] * e[1][2] - e[0][2] * e[1][1];
  n[1] = e[0][2] * e[1][0] - e[0][0] * e[1][2];
  n[2] = e[0][0] * e[1][1] - e[0][1] * e[1][0];
  // The normal's length is twice the area, so its square shrinks with the fourth power of the
  // size. With epsilon 1e-6, a right triangle with legs 0.01 passes the edge test (1e-4) but fails
  // here, as its squared normal is 1e-8. Thin slivers with long edges are caught here as well.
  return work.epsilon > n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
}

bool GetTriangleVertices(const ZxTriangle& triangle, const ZxPtr<ZxPoolOfPoints>& pool, const ZxMatrix* matrix,
                         double c0[3], double c1[3], double c2[3])
{
  if (pool.Get() == nullptr)
    return false;
  double* out[3] = {c0, c1, c2};
  const float* p[3] = {nullptr, nullptr, nullptr};
  // All three points are looked up before any output is written; this is what leaves c0, c1 and c2
  // untouched on failure.
  for (int k = 0; k < 3; ++k)
  {
    p[k] = pool->GetPoint(triangle.corners[k].point);
    if (p[k] == nullptr)
      return false;
  }
  for (int k = 0; k < 3; ++k)
  {
    double q[3] = {p[k][0], p[k][1], p[k][2]};
    TransformPoint(matrix, q, out[k], true);
  }
  return true;
}

int EvaluatePointFace(ZxTrianglePairWork& work, const double point[3], const ZxMultiTessPointer* pointer, int face,
                      const ZxMatrix* matrix, double& distance, double witness[3], int& triangle)
{
  triangle = -1;
  const ZxAnyTessData* tess = nullptr;
  const ZxAnySolidFaceTessData* record = IterableFace(pointer, face, tess);
  if (record == nullptr)
    return -1;
  double best = DBL_MAX;
  ZxAnyIteratorTriangle iterator(record, tess);
  const float* corners[3] = {nullptr, nullptr, nullptr};
  // The ordinal advances in the loop header, so a degenerate triangle that is skipped still uses
  // up its number.
  for (int ordinal = 0; iterator.NextTrianglePoints(corners) != ZxIteratorDone; ++ordinal)
  {
    LoadCorners(corners, matrix, work.triangle1, work.edges1);
    if (IsDegenerateTriangle(work, 1))
      continue;
    work.current = SqDistPointTriangleParam(point, work.triangle1[0], work.triangle1[1], work.triangle1[2],
                                            work.edges1[0], work.edges1[1], work.s, work.t);
    // Strictly nearer, so the first of several equally near triangles is kept: squared distances
    // 4, 1, 1 give ordinal 1.
    if (work.current < best)
    {
      best = work.current;
      triangle = ordinal;
      PointOnTriangle(work.triangle1, work.edges1, work.s, work.t, witness);
      if (WithinTolerance(work, best))
        break;
    }
  }
  // If nothing was measured, best is still DBL_MAX and its root is kZxNothingMeasured; the witness
  // is then not written.
  distance = std::sqrt(best);
  return 0;
}

int EvaluateCurveFace(ZxTrianglePairWork& work, const ZxOneCurveTessPointer* curve,
                      const ZxMultiTessPointer* pointerB, int faceB, const ZxMatrix*, const ZxMatrix* matrixB,
                      double& distance, double witnessA[3], double witnessB[3], int& triangle)
{
  triangle = -1;
  // A curve without points is an error, but a curve with a single point is not: it has no segment,
  // so the search answers 0 with nothing measured.
  if (curve == nullptr || curve->GetPoints().GetCount() == 0)
    return -1;
  const ZxAnyTessData* tess = nullptr;
  const ZxAnySolidFaceTessData* record = IterableFace(pointerB, faceB, tess);
  if (record == nullptr)
    return -1;
  const ZxTStructArray<ZxgVector3d>& points = curve->GetPoints();
  double best = DBL_MAX;
  ZxAnyIteratorTriangle iterator(record, tess);
  const float* corners[3] = {nullptr, nullptr, nullptr};
  for (int ordinal = 0; iterator.NextTrianglePoints(corners) != ZxIteratorDone; ++ordinal)
  {
    LoadCorners(corners, matrixB, work.triangle2, work.edges2);
    if (IsDegenerateTriangle(work, 2))
      continue;
    for (std::uint32_t k = 0; k + 1 < points.GetCount(); ++k)
    {
      const double* p = points[int(k)].AsArray();
      const double* q = points[int(k + 1)].AsArray();
      double w = 0.0;
      // w is the position along the segment from p to q, while s and t locate the nearest point on
      // the triangle.
      work.current = SqDistSegmentTriangle(p, q, work.triangle2[0], work.triangle2[1], work.triangle2[2],
                                           work.epsilon, w, work.s, work.t);
      if (work.current < best)
      {
        best = work.current;
        triangle = ordinal;
        // For example, w = 0.25 between x = 0 and x = 8 puts the witness at x = 2.
        for (int i = 0; i < 3; ++i)
          witnessA[i] = p[i] + w * (q[i] - p[i]);
        PointOnTriangle(work.triangle2, work.edges2, work.s, work.t, witnessB);
        if (WithinTolerance(work, best))
          break;
      }
    }
  }
  distance = std::sqrt(best);
  return 0;
}

int EvaluateFacePair(ZxTrianglePairWork& work, const ZxMultiTessPointer* pointerA, const ZxMultiTessPointer* pointerB,
                     int faceA, int faceB, const ZxMatrix* matrixA, const ZxMatrix* matrixB, double& distance,
                     double witnessA[3], double witnessB[3], int& triangleA, int& triangleB)
{
  triangleA = triangleB = -1;
  const ZxAnyTessData* tessA = nullptr;
  const ZxAnyTessData* tessB = nullptr;
  const ZxAnySolidFaceTessData* recordA = IterableFace(pointerA, faceA, tessA);
  const ZxAnySolidFaceTessData* recordB = IterableFace(pointerB, faceB, tessB);
  if (recordA == nullptr || recordB == nullptr)
    return -1;
  // Side B is read once, through triangle 2 of the record, and kept in the set with its corners
  // already moved. Degenerate triangles are left out but still counted, so the stored ordinals
  // match the face's delivery order.
  zx::detail::ZxPairTriangleSet setB;
  ZxAnyIteratorTriangle iteratorB(recordB, tessB);
  const float* corners[3] = {nullptr, nullptr, nullptr};
  for (int ordinalB = 0; iteratorB.NextTrianglePoints(corners) != ZxIteratorDone; ++ordinalB)
  {
    LoadCorners(corners, matrixB, work.triangle2, work.edges2);
    if (!IsDegenerateTriangle(work, 2))
      setB.Add(work, ordinalB);
  }
  // Build has to come after the last Add and before the first Measure.
  setB.Build();
  double best = DBL_MAX;
  ZxAnyIteratorTriangle iteratorA(recordA, tessA);
  for (int ordinalA = 0; iteratorA.NextTrianglePoints(corners) != ZxIteratorDone; ++ordinalA)
  {
    LoadCorners(corners, matrixA, work.triangle1, work.edges1);
    if (IsDegenerateTriangle(work, 1))
      continue;
    // best carries over from one triangle of A to the next, so a near pair found early lets the
    // set skip more boxes later.
    if (MeasureAgainstSet(work, setB, ordinalA, best, witnessA, witnessB, triangleA, triangleB))
      break;
  }
  distance = std::sqrt(best);
  return 0;
}

int EvaluateFacePairTriangleLists(ZxTrianglePairWork& work, const ZxMultiTessPointer* pointerA,
                                  const ZxMultiTessPointer* pointerB, int faceA, int faceB, const ZxMatrix* matrixA,
                                  const ZxMatrix* matrixB, const ZxTArray<std::uint32_t>& listA,
                                  const ZxTArray<std::uint32_t>& listB, double& distance, double witnessA[3],
                                  double witnessB[3], int& triangleA, int& triangleB)
{
  triangleA = triangleB = -1;
  const ZxAnyTessData* tessA = nullptr;
  const ZxAnyTessData* tessB = nullptr;
  const ZxAnySolidFaceTessData* recordA = IterableFace(pointerA, faceA, tessA);
  const ZxAnySolidFaceTessData* recordB = IterableFace(pointerB, faceB, tessB);
  if (recordA == nullptr || recordB == nullptr)
    return -1;
  const float* coordinatesA = tessA->GetCoordinates();
  const float* coordinatesB = tessB->GetCoordinates();
  const void* entriesA = tessA->GetAuxiliaryArray();
  const void* entriesB = tessB->GetAuxiliaryArray();
  const float* corners[3] = {nullptr, nullptr, nullptr};
  zx::detail::ZxPairTriangleSet setB;
  int ordinalB = 0;
  for (std::uint32_t j = 0; j < listB.GetCount(); ++j)
  {
    if (recordB->GetTriangle(coordinatesB, entriesB, listB[int(j)], corners) != 0)
      continue;
    LoadCorners(corners, matrixB, work.triangle2, work.edges2);
    if (!IsDegenerateTriangle(work, 2))
      setB.Add(work, ordinalB);
    // Counts delivered triangles, degenerate ones included, but not list entries the face could
    // not deliver. If the second of the entries 7, 9, 12 fails, 12 gets ordinal 1.
    ++ordinalB;
  }
  setB.Build();
  double best = DBL_MAX;
  int ordinalA = 0;
  for (std::uint32_t i = 0; i < listA.GetCount(); ++i)
  {
    if (recordA->GetTriangle(coordinatesA, entriesA, listA[int(i)], corners) != 0)
      continue;
    // Taken before the degenerate test, so that skipping a triangle does not shift the ordinals
    // after it.
    const int thisA = ordinalA++;
    LoadCorners(corners, matrixA, work.triangle1, work.edges1);
    if (IsDegenerateTriangle(work, 1))
      continue;
    if (MeasureAgainstSet(work, setB, thisA, best, witnessA, witnessB, triangleA, triangleB))
      break;
  }
  // The root is not taken when nothing was measured, so the answer here is DBL_MAX and not
  // kZxNothingMeasured. Callers must test for the right one.
  distance = best == DBL_MAX ? DBL_MAX : std::sqrt(best);
  return 0;
}

int EvaluatePointTriangles(ZxTrianglePairWork& work, const double point[3], const ZxSArray<ZxTriangle>& triangles,
                           const ZxPtr<ZxPoolOfPoints>& pool, const ZxMatrix* matrix, double& distance,
                           double witness[3])
{
  double best = DBL_MAX;
  work.bestTriangleA = work.bestTriangleB = -1;
  for (std::uint32_t i = 0; i < triangles.GetCount(); ++i)
  {
    double c[3][3];
    // A null pool or a corner outside it only skips the triangle. With a null pool nothing is
    // measured, yet the answer is still 0.
    if (!GetTriangleVertices(triangles[int(i)], pool, matrix, c[0], c[1], c[2]))
      continue;
    LoadCorners(c[0], c[1], c[2], work.triangle1, work.edges1);
    if (IsDegenerateTriangle(work, 1))
      continue;
    work.current = SqDistPointTriangleParam(point, work.triangle1[0], work.triangle1[1], work.triangle1[2],
                                            work.edges1[0], work.edges1[1], work.s, work.t);
    if (work.current < best)
    {
      best = work.current;
      work.bestS = work.s;
      work.bestT = work.t;
      // This is the position in the caller's list, so skipped triangles count as well.
      // bestTriangleB stays -1 because there is no second side.
      work.bestTriangleA = int(i);
      PointOnTriangle(work.triangle1, work.edges1, work.s, work.t, witness);
      if (WithinTolerance(work, best))
        break;
    }
  }
  distance = std::sqrt(best);
  return 0;
}

int EvaluateTrianglePairs(ZxTrianglePairWork& work, const ZxSArray<ZxTriangle>& trianglesA,
                          const ZxSArray<ZxTriangle>& trianglesB, const ZxPtr<ZxPoolOfPoints>& poolA,
                          const ZxPtr<ZxPoolOfPoints>& poolB, const ZxMatrix* matrixA, const ZxMatrix* matrixB,
                          double& distance, double witnessA[3], double witnessB[3])
{
  work.bestTriangleA = work.bestTriangleB = -1;
  zx::detail::ZxPairTriangleSet setB;
  for (std::uint32_t j = 0; j < trianglesB.GetCount(); ++j)
  {
    double b[3][3];
    if (!GetTriangleVertices(trianglesB[int(j)], poolB, matrixB, b[0], b[1], b[2]))
      continue;
    LoadCorners(b[0], b[1], b[2], work.triangle2, work.edges2);
    // The list index serves as the ordinal, so the reported B triangle can be looked up directly
    // in trianglesB.
    if (!IsDegenerateTriangle(work, 2))
      setB.Add(work, int(j));
  }
  setB.Build();
  double best = DBL_MAX;
  int triangleA = -1, triangleB = -1;
  for (std::uint32_t i = 0; i < trianglesA.GetCount(); ++i)
  {
    double a[3][3];
    if (!GetTriangleVertices(trianglesA[int(i)], poolA, matrixA, a[0], a[1], a[2]))
      continue;
    LoadCorners(a[0], a[1], a[2], work.triangle1, work.edges1);
    if (IsDegenerateTriangle(work, 1))
      continue;
    if (MeasureAgainstSet(work, setB, int(i), best, witnessA, witnessB, triangleA, triangleB))
      break;
  }
  // Both stay -1 when no pair was measured, and the witness points are then left as they were.
  work.bestTriangleA = triangleA;
  work.bestTriangleB = triangleB;
  distance = std::sqrt(best);
  return 0;
}
