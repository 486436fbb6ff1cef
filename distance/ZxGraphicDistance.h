#pragma once
#include <cfloat>
#include <cstdint>

#include <zx/base/ZxMemoryManageableObject.h>
#include <zx/containers/ZxSArray.h>
#include <zx/containers/ZxTArray.h>
#include <zx/geom/ZxMatrix.h>
#include <zx/geom/ZxgBoundingBox.h>
#include <zx/geom/ZxgVector3d.h>

#include "distance/ZxDistanceArrays.h"
#include "distance/ZxDistanceParameters.h"
#include "distance/ZxGridBox.h"
#include "distance/ZxMultiTessPointer.h"
#include "distance/ZxTrianglePairWork.h"
#include "foundation/ZxAvelExport.h"

class ZxAnyTessData;
class ZxAnyTessDataPointer;
class ZxArrayOfTessData;

// ---- parameters of the tessellation ("graphic") distance search --------------------------------
//
// The thresholds of the base: Tolerance is added to squared box bounds, is the pruning slack and
// the early-return threshold of the triangle-box bounds, ends a face's triangle walk once a
// triangle lies within it, ends the final pass, and widens the triangle boxes of tessellation
// arrays; Epsilon is the degenerate-triangle and parallel threshold of the triangle primitives.
// Matrices are borrowed (null: identity); the tessellation pointers made by the constructors are
// owned and wrap the caller's tessellations, which must outlive the search.

// Side A a tessellated body or a curve's polyline, side B a tessellated body.
class ZX_AVEL_API ZxGDParamMultiTess : public ZxGraphDistParam
{
public:
  // Body against body: a ZxOneAnyTessDataPointer over each non-null tessellation.
  ZxGDParamMultiTess(const ZxAnyTessDataPointer* tessA, const ZxAnyTessDataPointer* tessB, const ZxMatrix* matrixA,
                     const ZxMatrix* matrixB, int faceA, int faceB, double tolerance, double epsilon);
  // Curve against body: side A a ZxOneCurveTessPointer over the curve's wire tessellation (null
  // when curveTess is null); face A is -1.
  ZxGDParamMultiTess(const ZxAnyTessData* curveTess, const ZxAnyTessDataPointer* tessB, const ZxMatrix* matrixA,
                     const ZxMatrix* matrixB, int faceB, double tolerance, double epsilon);
  // Copies own copies of the tessellation pointers (which only wrap the caller's data).
  ZxGDParamMultiTess(const ZxGDParamMultiTess& source);
  ZxGDParamMultiTess& operator=(const ZxGDParamMultiTess& source);
  ~ZxGDParamMultiTess() override;

  ZxMultiTessPointer* pointerA = nullptr;
  ZxMultiTessPointer* pointerB = nullptr;
  const ZxMatrix* matrixA = nullptr;
  const ZxMatrix* matrixB = nullptr;
  int faceA = -1;
  int faceB = -1;
};

// A point (already in the common frame) against a tessellated body.
class ZX_AVEL_API ZxGDParamPointMultiTess : public ZxGraphDistParam
{
public:
  ZxGDParamPointMultiTess(const ZxgVector3d& point, const ZxAnyTessDataPointer* tess, const ZxMatrix* matrix, int face,
                          double tolerance, double epsilon);
  ZxGDParamPointMultiTess(const ZxGDParamPointMultiTess& source);
  ZxGDParamPointMultiTess& operator=(const ZxGDParamPointMultiTess& source);
  ~ZxGDParamPointMultiTess() override;

  ZxgVector3d point;
  ZxMultiTessPointer* pointer = nullptr;
  const ZxMatrix* matrix = nullptr;
  int face = -1;
};

// A point against a tessellation array (one face per element). Built field by field.
class ZX_AVEL_API ZxGDPPointTess : public ZxGraphDistParam
{
public:
  ZxGDPPointTess() = default;
  ZxGDPPointTess(const ZxGDPPointTess&) = default;
  ZxGDPPointTess& operator=(const ZxGDPPointTess&) = default;
  ~ZxGDPPointTess() override;

  ZxgVector3d point;
  const ZxArrayOfTessData* array = nullptr;
  const ZxMatrix* matrix = nullptr;
  int face = -1;
};

// Tessellation array against tessellation array. Built field by field.
class ZX_AVEL_API ZxGDPTessTess : public ZxGraphDistParam
{
public:
  ZxGDPTessTess() = default;
  ZxGDPTessTess(const ZxGDPTessTess&) = default;
  ZxGDPTessTess& operator=(const ZxGDPTessTess&) = default;
  ~ZxGDPTessTess() override;

  const ZxArrayOfTessData* arrayA = nullptr;
  const ZxArrayOfTessData* arrayB = nullptr;
  const ZxMatrix* matrixA = nullptr;
  const ZxMatrix* matrixB = nullptr;
  int faceA = -1;
  int faceB = -1;
};

// ---- the searches -------------------------------------------------------------------------------
//
// Every entry point answers 0 with the candidate records in results ordered by measured distance,
// nearest first (unmeasured records last), or -1: a missing tessellation, a face the evaluator
// cannot measure, a body whose faces give no usable triangle, or an interrupt. results is built
// by the caller with its requested count N and no record. maxDistance is a plain distance
// (DBL_MAX: no limit); faces farther than it are not answered. A face named by the parameters is
// measured alone and answered as one record carrying that face.

class ZX_AVEL_API ZxGraphicDistance : public ZxMemoryManageableObject
{
public:
  ZxGraphicDistance() = default;
  ZxGraphicDistance(const ZxGraphicDistance&) = default;
  ZxGraphicDistance& operator=(const ZxGraphicDistance&) = default;
  ~ZxGraphicDistance() override;
};

class ZX_AVEL_API ZxGraphDistancePointMultiTess : public ZxGraphicDistance
{
public:
  static int DistanceMinimize(const ZxGDParamPointMultiTess& parameters, ZxArrayOfDistances& results,
                              double maxDistance = DBL_MAX);
};

class ZX_AVEL_API ZxGraphDistanceCurveMultiTess : public ZxGraphicDistance
{
public:
  static int DistanceMinimize(const ZxGDParamMultiTess& parameters, ZxArrayOfDistances& results,
                              double maxDistance = DBL_MAX);
};

class ZX_AVEL_API ZxGraphDistanceMultiTess : public ZxGraphicDistance
{
public:
  static int DistanceMinimize(const ZxGDParamMultiTess& parameters, ZxArrayOfDistances& results,
                              double maxDistance = DBL_MAX);
};

// The same searches over tessellation arrays; their records carry no triangle ordinals.
ZX_AVEL_API int DistanceMinimizePointTess(const ZxGDPPointTess& parameters, ZxArrayOfDistances& results,
                                          double maxDistance = DBL_MAX);
ZX_AVEL_API int DistanceMinimizeTessTess(const ZxGDPTessTess& parameters, ZxArrayOfDistances& results,
                                         double maxDistance = DBL_MAX);

// ---- the machinery the searches share -----------------------------------------------------------

// One step of an iterative search: measures pending records in order until one improves the
// running bound, then prunes. Answers 0 or -1 (a failed evaluation).
using ZxDistanceSearchStep = int (*)(int N, ZxTrianglePairWork* work, const ZxGraphDistParam* parameters,
                                     ZxArrayOfDistances* results, double* bound, bool iterate, void* extra1,
                                     void* extra2);

// The context of one iterative search.
struct ZX_AVEL_API ZxDistanceSearch
{
  int N = 1;
  const ZxGraphDistParam* parameters = nullptr;
  ZxArrayOfDistances* results = nullptr;
  ZxDistanceSearchStep step = nullptr;
  double bound = DBL_MAX;  // the running best distance (plain)
  bool extraFlag = false;
  void* extra[2] = {nullptr, nullptr};
  bool iterate = true;
};

// Repeats the step until the records settle (no more than N, or the step removed none) or, with
// iterate cleared, once. -1 without parameters or results, when interrupted or when a step fails.
ZX_AVEL_API int RunDistanceSearch(ZxDistanceSearch& search);
// Records whose lowerBound - tolerance exceeds bound squared lose Kept; the kept records are
// kept, and when fewer than N are kept while at least N exist, the nearest others (by lowerBound)
// make up N. The kept records are then ordered by lowerBound. Answers the new count; a mode other
// than 0 answers -1 and changes nothing.
ZX_AVEL_API int PruneDistanceCandidates(ZxArrayOfDistances& results, int mode, double bound, double tolerance);
// The point's squared distance to the box and its nearest point; DBL_MAX for an empty box.
ZX_AVEL_API double SqDistPointToBox(const double point[3], const ZxgBoundingBox& box, double nearest[3]);
// The smallest squared distance from the point to the boxes, returning at once a value at most
// tolerance; DBL_MAX without boxes.
ZX_AVEL_API double MinSqDistPointToBoxes(const double point[3], const ZxSArray<ZxgBoundingBox>& boxes,
                                         double tolerance);
// The smallest squared box distance over all pairs, A outer; DBL_MAX when either list is empty.
ZX_AVEL_API double MinSqDistBoxesToBoxes(const ZxSArray<ZxgBoundingBox>& boxesA,
                                         const ZxSArray<ZxgBoundingBox>& boxesB, double tolerance);
// Candidates of a point: one record (faceA 0, faceB the face, flags 3) per face (of subset, or
// all) with a valid box whose squared distance is at most bound2, ranked by that bound. With a
// search context, partial searches narrow the list while it grows.
ZX_AVEL_API int CollectPointFaceCandidates(const double point[3], const ZxSArray<ZxgBoundingBox>& boxes,
                                           double bound2, ZxArrayOfDistances& results,
                                           const ZxTArray<std::uint32_t>* subset, ZxDistanceSearch* search);
// Candidates of two bodies: one record per pair of valid face boxes within bound2. -1 when
// interrupted (the records collected so far stay).
ZX_AVEL_API int CollectFacePairCandidates(const ZxSArray<ZxgBoundingBox>& boxesA,
                                          const ZxSArray<ZxgBoundingBox>& boxesB, double bound2,
                                          ZxArrayOfDistances& results, const ZxTArray<std::uint32_t>* subsetA,
                                          const ZxTArray<std::uint32_t>* subsetB, ZxDistanceSearch* search);
// The pointer's triangle boxes of the listed faces, through the grid's record cache.
ZX_AVEL_API int GetCandidateTriangleBoxes(ZxGridBox& grid, const ZxMultiTessPointer& pointer,
                                          const ZxTArray<std::uint32_t>& faces, const ZxMatrix* matrix,
                                          double tolerance, ZxSArray<sFACETRIANGLESBOXES*>& out,
                                          const ZxTArray<std::uint32_t>* extra);
// The same for the elements of a tessellation array, widened by the tolerance.
ZX_AVEL_API int GetTessArrayTriangleBoxes(ZxGridBox& grid, const ZxArrayOfTessData* array,
                                          const ZxTArray<std::uint32_t>& faces, const ZxMatrix* matrix,
                                          double tolerance, ZxSArray<sFACETRIANGLESBOXES*>& out);
// Refills the curve pointer's point buffer from its wire tessellation, moved by matrix; empty
// without a wire tessellation. Answers 0.
ZX_AVEL_API int LoadCurvePoints(ZxOneCurveTessPointer& pointer, const ZxMatrix* matrix);
