#pragma once
#include <cstdint>

#include <zx/containers/ZxPtr.h>
#include <zx/containers/ZxSArray.h>
#include <zx/containers/ZxTArray.h>
#include <zx/geom/ZxMatrix.h>
#include <zx/geom/ZxgBoundingBox.h>
#include <zx/tess/ZxTessRecords.h>

#include "foundation/ZxAvelExport.h"

class ZxMultiTessPointer;
class ZxOneCurveTessPointer;
class ZxPoolOfPoints;

// The distance an evaluator answers when it measured nothing (every triangle degenerate, or no
// triangle at all): the square root of DBL_MAX. It is never a measured distance.
inline constexpr double kZxNothingMeasured = 1.3407807929942596e154;

// Scratch record of the triangle evaluators, one per search: the two thresholds, the last
// measured pair and the corners, edge vectors and normals of the two triangles being measured.
struct ZX_AVEL_API ZxTrianglePairWork
{
  ZxTrianglePairWork(double epsilon_, double tolerance_) : epsilon(epsilon_), tolerance(tolerance_) {}

  // Degenerate-triangle threshold (squared edge lengths, squared normal length) and the parallel
  // threshold of the segment and triangle primitives.
  double epsilon = 0.0;
  // Early-stop threshold: a face stops once its best distance is at most the tolerance.
  double tolerance = 0.0;
  double current = 0.0;  // squared distance of the last measured pair
  double s = 0.0, t = 0.0, u = 0.0, v = 0.0;
  double bestS = 0.0, bestT = 0.0, bestU = 0.0, bestV = 0.0;
  int bestTriangleA = -1, bestTriangleB = -1;
  double triangle1[3][3] = {};
  double triangle2[3][3] = {};
  double edges1[2][3] = {};
  double edges2[2][3] = {};
  double normal1[3] = {};
  double normal2[3] = {};
  ZxgBoundingBox box1;
  ZxgBoundingBox box2;
};

// True when triangle 1 (which == 1) or triangle 2 (any other value) of the work record has an
// edge whose squared length is below epsilon, or a normal (the cross product of its stored edge
// vectors, stored as its normal first) whose squared length is below epsilon.
ZX_AVEL_API bool IsDegenerateTriangle(ZxTrianglePairWork& work, int which);
// The corners of a triangle of pool, moved by matrix (null: none). Answers false (corners not
// written) when a corner does not lie in the pool.
ZX_AVEL_API bool GetTriangleVertices(const ZxTriangle& triangle, const ZxPtr<ZxPoolOfPoints>& pool,
                                     const ZxMatrix* matrix, double c0[3], double c1[3], double c2[3]);

// The evaluators answer 0, or -1 for a face index outside the pointer's faces or a tessellation
// whose faces cannot be read (not a solid tessellation). The distance is plain (not squared);
// kZxNothingMeasured when no triangle was measured. Triangle ordinals count the triangles the
// face delivers, from 0 (-1 when nothing was measured).

// A point against the triangles of one face.
ZX_AVEL_API int EvaluatePointFace(ZxTrianglePairWork& work, const double point[3], const ZxMultiTessPointer* pointer,
                                  int face, const ZxMatrix* matrix, double& distance, double witness[3], int& triangle);
// The polyline of a curve pointer (its point buffer, already moved) against one face of B.
ZX_AVEL_API int EvaluateCurveFace(ZxTrianglePairWork& work, const ZxOneCurveTessPointer* curve,
                                  const ZxMultiTessPointer* pointerB, int faceB, const ZxMatrix* matrixA,
                                  const ZxMatrix* matrixB, double& distance, double witnessA[3], double witnessB[3],
                                  int& triangle);
// Every triangle of face A against every triangle of face B.
ZX_AVEL_API int EvaluateFacePair(ZxTrianglePairWork& work, const ZxMultiTessPointer* pointerA,
                                 const ZxMultiTessPointer* pointerB, int faceA, int faceB, const ZxMatrix* matrixA,
                                 const ZxMatrix* matrixB, double& distance, double witnessA[3], double witnessB[3],
                                 int& triangleA, int& triangleB);
// The listed triangles (indices within each face) of face A against those of face B; ordinals
// are positions among the triangles delivered. The distance stays DBL_MAX when nothing was
// measured.
ZX_AVEL_API int EvaluateFacePairTriangleLists(ZxTrianglePairWork& work, const ZxMultiTessPointer* pointerA,
                                              const ZxMultiTessPointer* pointerB, int faceA, int faceB,
                                              const ZxMatrix* matrixA, const ZxMatrix* matrixB,
                                              const ZxTArray<std::uint32_t>& listA,
                                              const ZxTArray<std::uint32_t>& listB, double& distance,
                                              double witnessA[3], double witnessB[3], int& triangleA, int& triangleB);
// A point against a triangle list of one face on a pool. The witness is left as it is when
// nothing was measured.
ZX_AVEL_API int EvaluatePointTriangles(ZxTrianglePairWork& work, const double point[3],
                                       const ZxSArray<ZxTriangle>& triangles, const ZxPtr<ZxPoolOfPoints>& pool,
                                       const ZxMatrix* matrix, double& distance, double witness[3]);
// Triangle list A against triangle list B.
ZX_AVEL_API int EvaluateTrianglePairs(ZxTrianglePairWork& work, const ZxSArray<ZxTriangle>& trianglesA,
                                      const ZxSArray<ZxTriangle>& trianglesB, const ZxPtr<ZxPoolOfPoints>& poolA,
                                      const ZxPtr<ZxPoolOfPoints>& poolB, const ZxMatrix* matrixA,
                                      const ZxMatrix* matrixB, double& distance, double witnessA[3],
                                      double witnessB[3]);
