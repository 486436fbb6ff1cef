#pragma once
#include <zx/brep/ZxBrepModel.h>

#include <zx/containers/ZxSArray.h>
#include <zx/containers/ZxTArray.h>
#include <zx/tess/ZxTessRecords.h>

#include "distance/ZxDistance.h"
#include "distance/ZxMultiTessPointer.h"
#include "distance/ZxPolyBrepMap.h"

class ZxPolyBrepData;
class ZxPoolOfPoints;

namespace zx::detail
{
// Copies of the triangle-box records of a cache (each record duplicated), and their release.
ZxSArray<sFACETRIANGLESBOXES*> CopyTriangleBoxCache(const ZxSArray<sFACETRIANGLESBOXES*>& cache);
void ReleaseTriangleBoxCache(ZxSArray<sFACETRIANGLESBOXES*>& cache);
} // namespace zx::detail

// Computations whose first item is a poly-B-rep model.
class ZX_AVEL_API ZxDistancePolyBrep : public ZxDistance
{
public:
  // Item 1 must be a poly-B-rep model (else -1); item 2 tested as point (reversed), poly-B-rep
  // model, curve (reversed), B-rep model.
  static int Calculate(const ZxRepresentationItem& polyBrep, const ZxRepresentationItem& item2,
                       const ZxDistanceParameters& parameters, ZxSArray<ZxDistanceResult>& results);

  ZxDistancePolyBrep(const ZxDistancePolyBrep& source) = default;
  ~ZxDistancePolyBrep() override;
  const ZxRepresentationItem& Arg1() const override;

protected:
  explicit ZxDistancePolyBrep(const ZxRepresentationItem& polyBrep) : m_polyBrep(&polyBrep) {}
  const ZxRepresentationItem& PolyBrep() const { return *m_polyBrep; }

  // How many boxes to split a list of count triangles into: 128 from 256 on, 32 from 128, 16 from
  // 64, 8 from 32, else 1.
  static int HowManyBoxes(int count);
  // A new record (stored in out, owned by the caller) with one box per listed triangle of data,
  // under matrix, not widened. The point pool is not used: the data carry their own points.
  static void ComputeFaceTrianglesBoxesOfPoly(ZxTArray<unsigned>& triangles, const ZxPolyBrepData* data,
                                              const ZxPtr<ZxPoolOfPoints>& points, const ZxMatrix* matrix,
                                              sFACETRIANGLESBOXES*& out);

  ZxPolyBrepMap m_map;
  ZxSArray<ZxTriangle> m_triangles;
  ZxSArray<ZxTriangleNoNormal> m_trianglesNoNormal;

  // The computation of both pairs (stepAfterSearch: one progress step after the search).
  int ComputePolyBrepPair(bool stepAfterSearch);

private:
  const ZxRepresentationItem* m_polyBrep;
};

// Poly-B-rep model/poly-B-rep model and poly-B-rep model/B-rep model: the minimum distance measured
// on the two tessellation pointers only (GetAnyTessDataArg1/2, both required), with the fixed
// search tolerance 1e-6; no exact refinement follows, whatever the precision type. The answer is
// the nearest candidate's tessellation distance and points.
//
// Witness order: Result1 is always the witness on the request's SECOND item and Result2 the one on
// its first, in both orders of the request.
//
// With a clearance limit the search looks only within it: a result then means the clearance is
// not respected (it is marked so when its distance is below the limit); nothing within the limit
// answers 0 with no result (the clearance holds). The distance band (no face index allowed) runs
// the band search of the two pointers and adds one result per body pair, its band items holding
// the parts of each model in the band (BandResult1 the part of the request's first item). The
// collision-distance mode goes whole to ZxDistance::ComputeCollisionDistances, without face maps.
// Status 0 on success, -1 on refusal, failure or interruption.
class ZX_AVEL_API ZxDistancePolyBrepPolyBrep : public ZxDistancePolyBrep
{
public:
  ZxDistancePolyBrepPolyBrep(const ZxRepresentationItem& polyBrep1, const ZxRepresentationItem& polyBrep2)
    : ZxDistancePolyBrep(polyBrep1), m_polyBrep2(&polyBrep2)
  {
  }
  // Copies the base, the second item, the second map and the triangle-box caches (records
  // duplicated, so that each object deletes its own).
  ZxDistancePolyBrepPolyBrep(const ZxDistancePolyBrepPolyBrep& source);
  ZxDistancePolyBrepPolyBrep& operator=(const ZxDistancePolyBrepPolyBrep&) = delete;
  // Deletes the cached records of both caches.
  ~ZxDistancePolyBrepPolyBrep() override;

  const ZxRepresentationItem& Arg2() const override;
  // Progress of 6 steps around ComputeDistancePolyBrepPolyBrep.
  int Calculate() override;

protected:
  int ComputeDistancePolyBrepPolyBrep();

private:
  const ZxRepresentationItem* m_polyBrep2;
  ZxPolyBrepMap m_map2;
  ZxSArray<sFACETRIANGLESBOXES*> m_boxes1;
  ZxSArray<sFACETRIANGLESBOXES*> m_boxes2;
};

// Poly-B-rep model/B-rep model.
class ZX_AVEL_API ZxDistancePolyBrepBrep : public ZxDistancePolyBrep
{
public:
  ZxDistancePolyBrepBrep(const ZxRepresentationItem& polyBrep, const ZxBrepModel& brep)
    : ZxDistancePolyBrep(polyBrep), m_brep(&brep)
  {
  }
  ZxDistancePolyBrepBrep(const ZxDistancePolyBrepBrep& source);
  ZxDistancePolyBrepBrep& operator=(const ZxDistancePolyBrepBrep&) = delete;
  ~ZxDistancePolyBrepBrep() override;

  const ZxRepresentationItem& Arg2() const override;
  // -1 unless the B-rep model has a body; else CalculateForAnalytics.
  int Calculate() override;

protected:
  // Progress of 6 steps around ComputeDistancePolyBrepBrep (which reports one step).
  int CalculateForAnalytics();
  int ComputeDistancePolyBrepBrep();

private:
  const ZxBrepModel* m_brep;
  ZxSArray<sFACETRIANGLESBOXES*> m_boxes1;
  ZxSArray<sFACETRIANGLESBOXES*> m_boxes2;
};
