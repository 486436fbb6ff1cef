#pragma once
#include <zx/brep/ZxBrepModel.h>
#include <zx/brep/ZxFaceMap.h>
#include <zx/containers/ZxSArray.h>
#include <zx/geom/ZxMatrix.h>
#include <zx/geom/ZxgVector3d.h>

#include "distance/ZxDistance.h"
#include "distance/ZxDistanceArrays.h"
#include "distance/ZxMultiTessPointer.h"

class ZxAnyTessDataPointer;
class ZxArrayOfTessData;
class ZxGraphDistBandResult;
class ZxGDBandParam;

// B-rep model/B-rep model: the minimum distance between two exact models, found on their
// tessellations and refined exactly on the faces of the nearest face pairs.
//
// Witness order: Result1 is always the witness on the request's SECOND item and Result2 the one on
// its first, in both orders of the request (unlike the point and curve pairs, whose Result1 lies on
// the first item).
//
// The tessellations: both as arrays (GetTessDataArg1/2) or both as pointers (GetAnyTessDataArg1/2);
// any other mix is refused with -1. Modes:
// - ordinary: the tessellation search for at most five nearest face pairs (within the clearance
//   limit when one is set), then, unless the precision type is 0, their exact measurement; one
//   result, marked as not respecting the clearance when a limit is set and the distance is below
//   it; nothing within the limit answers 0 with no result (the clearance holds);
// - distance band (no face index allowed): one result per body pair of the band search, valued
//   from its pair distances, its band items holding the parts of each model in the band (with
//   their band style), BandResult1 the part of the request's first item;
// - collision distances: handed whole to ZxDistance::ComputeCollisionDistances (with the face
//   maps; progress is its own).
// Status 0 on success (also with no result), -1 on refusal, failure or interruption.
class ZX_AVEL_API ZxDistanceBrepBrep : public ZxDistanceBrep
{
public:
  ZxDistanceBrepBrep(const ZxBrepModel& brep1, const ZxBrepModel& brep2) : ZxDistanceBrep(brep1), m_brep2(&brep2) {}
  ZxDistanceBrepBrep(const ZxDistanceBrepBrep& source);
  ZxDistanceBrepBrep& operator=(const ZxDistanceBrepBrep&) = delete;
  ~ZxDistanceBrepBrep() override;

  const ZxRepresentationItem& Arg2() const override;
  // -1 unless both models have a body; else CalculateForAnalytics.
  int Calculate() override;

protected:
  int CalculateForAnalytics();
  // The ordinary and band modes on built face maps; placements null for the identity.
  int ComputeDistanceBrepBrep(ZxFaceMap& map1, ZxFaceMap& map2, int precisionType, double tolerance,
                              const ZxArrayOfTessData* tess1, const ZxArrayOfTessData* tess2,
                              const ZxAnyTessDataPointer* any1, const ZxAnyTessDataPointer* any2,
                              ZxCartesianTransformation3d* placement1, ZxCartesianTransformation3d* placement2,
                              int faceIndex1, int faceIndex2);
  // The exact walk over at most min(count, requested count) candidates in order: the face given
  // (faceIndex1/2 when not -1, else the record's faces) measured exactly; stops once a distance
  // is within the request's linear tolerance, or when the next candidate's tessellation distance
  // differs from this one's by more than twice tolerance. 0 (found tells whether a pair was
  // measured), -1 when interrupted (also inside a measurement); found, distance and the points
  // keep the best measured so far.
  int ComputeBestRealMinimumDistance(const ZxArrayOfDistances& candidates, ZxFaceMap& map1, ZxFaceMap& map2,
                                     int faceIndex1, int faceIndex2, double tolerance, bool& found, double& distance,
                                     ZxgVector3d& point1, ZxgVector3d& point2);

private:
  const ZxBrepModel* m_brep2;
  ZxSArray<sFACETRIANGLESBOXES*> m_boxes1;
  ZxSArray<sFACETRIANGLESBOXES*> m_boxes2;
};

namespace zx::detail
{
// The placement of one item of a model pair: its transformation (which must be Cartesian), and
// whether it is the identity within the linear tolerance.
struct ZxModelPairPlacement
{
  ZxPtr<ZxTransformation3d> transformation;
  bool identity = true;
  ZxMatrix matrix;

  // False for a transformation that is not Cartesian.
  bool Take(const ZxPtr<ZxTransformation3d>& placement, double tolerance);
  // Null for the identity, else the Cartesian transformation.
  ZxCartesianTransformation3d* Given() const;
  // Null for the identity, else the placement's matrix.
  const ZxMatrix* Matrix() const { return identity ? nullptr : &matrix; }
};

// The graphic epsilon of a model pair: 1e-12, times the smallest scale below 1 of the given
// placements.
double ModelPairEpsilon(const ZxTransformation3d* placement1, const ZxTransformation3d* placement2);

// Adds the result of a model pair: two new witness points, point1 on the computation's first item
// and point2 on its second; Result1 the witness on the request's second item (point2 without
// swap, point1 with it).
void AddModelPairResult(ZxSArray<ZxDistanceResult>& results, double distance, const ZxgVector3d& point1,
                        const ZxgVector3d& point2, bool swap12, bool clearanceNotRespected);

// The band search of two tessellation pointers (group 1 the first, group 2 the second, each under
// its matrix, null for the identity) with the request's band record, the tolerance and epsilon.
int PointerPairBand(const ZxGDBandParam& band, const ZxAnyTessDataPointer* any1, const ZxAnyTessDataPointer* any2,
                    const ZxMatrix* matrix1, const ZxMatrix* matrix2, double tolerance, double epsilon,
                    ZxGraphDistBandResult& result);

// One result per body pair of a band result (entries 2k and 2k + 1 of its slots, valued from pair
// distance k): each band part as a new item of class 1000030, BandResult1 the part of the
// request's first item and BandResult2 that of its second (the computation's first and second
// body, exchanged with swap12), null where a body has no part; a part's style record goes onto its
// item as the item's graphic attribute. Everything the band result handed on (style records, raw
// tessellations) is released, and its slots emptied. 0, or -1 when an item cannot be made.
int AddBandResults(ZxGraphDistBandResult& band, ZxSArray<ZxDistanceResult>& results, bool swap12);
// Releases what a band result handed on (style records, raw tessellations) and empties it.
void ReleaseBandResult(ZxGraphDistBandResult& band);

} // namespace zx::detail
