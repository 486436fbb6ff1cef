/*
 * Measures a poly-B-rep model against another poly-B-rep model or a B-rep model, using their
 * tessellation pointers alone. Both pairs share ComputePolyBrepPair, which takes the two
 * placements and then follows one of three paths: collision distances, distance band or plain
 * minimum search. The derived classes wrap that call in progress reports and differ in whether a
 * step is reported after the search. They also own caches of triangle-box records held by raw
 * pointer, which is why copying and destruction are written out.
 */
#include "distance/ZxDistancePolyBrep.h"

#include <cfloat>

#include <zx/tess/ZxPolyBrepData.h>

#include "distance/ZxDistanceBand.h"
#include "distance/ZxDistanceBrepBrep.h"
#include "distance/ZxDistanceProgress.h"
#include "distance/ZxGraphicDistance.h"

namespace
{
// The search tolerance of the poly-B-rep pairs: a fixed value, not the request's tolerance.
constexpr double kPolyTolerance = 1e-6;
} // namespace

namespace zx::detail
{
ZxSArray<sFACETRIANGLESBOXES*> CopyTriangleBoxCache(const ZxSArray<sFACETRIANGLESBOXES*>& cache)
{
  ZxSArray<sFACETRIANGLESBOXES*> copy;
  copy.SetCapacity(cache.GetCount());
  // Null entries are copied as null rather than dropped, so a record keeps the same index in the
  // copy as in the source.
  for (const sFACETRIANGLESBOXES* record : cache)
    copy.Add(record != nullptr ? new sFACETRIANGLESBOXES(*record) : nullptr);
  return copy;
}

void ReleaseTriangleBoxCache(ZxSArray<sFACETRIANGLESBOXES*>& cache)
{
  for (int i = int(cache.GetCount()) - 1; i >= 0; --i)
    delete cache[i];
  // Emptying the array after the deletes leaves no dangling pointers, so a second release finds
  // nothing to delete.
  cache.RemoveAll();
}
} // namespace zx::detail

ZxDistancePolyBrep::~ZxDistancePolyBrep()
{
  m_trianglesNoNormal.RemoveAll();
  m_triangles.RemoveAll();
}

int ZxDistancePolyBrep::HowManyBoxes(int count)
{
  // The tests run from the largest threshold down and the first that holds decides: 255 triangles
  // give 32 boxes, 256 give 128, and 31 or fewer give 1.
  if (count >= 256)
    return 128;
  if (count >= 128)
    return 32;
  if (count >= 64)
    return 16;
  if (count >= 32)
    return 8;
  return 1;
}

void ZxDistancePolyBrep::ComputeFaceTrianglesBoxesOfPoly(ZxTArray<unsigned>& triangles, const ZxPolyBrepData* data,
                                                         const ZxPtr<ZxPoolOfPoints>&, const ZxMatrix* matrix,
                                                         sFACETRIANGLESBOXES*& out)
{
  // The old value of out is overwritten without being deleted, so the caller must not pass in a
  // record it still owns. Null data still yield a new record, with no boxes computed for it.
  out = new sFACETRIANGLESBOXES();
  if (data != nullptr)
    data->ComputeTrianglesBoxes(triangles, out->boxes, matrix);
}

const ZxRepresentationItem& ZxDistancePolyBrep::Arg1() const
{
  return *m_polyBrep;
}

// Collision mode is tested first, then the band, then the plain search, so a request that asks for
// both collision distances and a band gets the collision distances.
int ZxDistancePolyBrep::ComputePolyBrepPair(bool stepAfterSearch)
{
  m_results.SetSize(0);
  const double tolerance = LinearTolerance();
  zx::detail::ZxModelPairPlacement placement1, placement2;
  // Both placements must be accepted before anything is measured; the epsilon and the matrices
  // used below are derived from them.
  if (!placement1.Take(GetMatrixArg1(), tolerance) || !placement2.Take(GetMatrixArg2(), tolerance))
    return -1;
  const double epsilon = zx::detail::ModelPairEpsilon(placement1.Given(), placement2.Given());
  const ZxAnyTessDataPointer* any1 = GetAnyTessDataArg1();
  const ZxAnyTessDataPointer* any2 = GetAnyTessDataArg2();
  if (any1 == nullptr || any2 == nullptr)
    return -1;
  const int face1 = m_parameters.FaceIndex1();
  const int face2 = m_parameters.FaceIndex2();
  if (m_parameters.CheckCollisionDistances())
  {
    return ComputeCollisionDistances(nullptr, nullptr, m_parameters.PrecisionType(), any1, any2, placement1.Given(),
                                     placement2.Given(), face1, face2);
  }

  double limit = DBL_MAX;
  // Without a clearance limit the search below is given DBL_MAX, so the flag, not the value of
  // limit, tells whether a limit applies.
  const bool clearance = m_parameters.ClearanceLimit(limit);
  if (m_parameters.CheckDistanceBand())
  {
    // The band takes no face index: it measures the whole of both models.
    if (face1 != -1 || face2 != -1)
      return -1;
    ZxGraphDistBandResult band;
    if (zx::detail::PointerPairBand(m_parameters.DistanceBandParam(), any1, any2, placement1.Matrix(),
                                    placement2.Matrix(), kPolyTolerance, epsilon, band) != 0)
    {
      // A failed band search may have filled part of the result, so it is released before the
      // refusal.
      zx::detail::ReleaseBandResult(band);
      return -1;
    }
    if (stepAfterSearch)
      DistanceProgressStep();
    return zx::detail::AddBandResults(band, m_results, m_parameters.Swap12());
  }

  ZxArrayOfDistances candidates(1);
  const ZxGDParamMultiTess search(any1, any2, placement1.Matrix(), placement2.Matrix(), face1, face2, kPolyTolerance,
                                  epsilon);
  if (ZxGraphDistanceMultiTess::DistanceMinimize(search, candidates, clearance ? limit : DBL_MAX) != 0)
    return -1;
  // The step is reported after a search that succeeded, even when it found no candidate.
  if (stepAfterSearch)
    DistanceProgressStep();
  if (candidates.Size() == 0)
  {
    // Nothing within the clearance limit: the clearance holds. Without a limit the models have
    // nothing to measure.
    return clearance ? 0 : -1;
  }
  const ZxFacePairDistance& nearest = candidates[0];
  // The mark needs a distance strictly below the limit. With a limit of 5, a nearest distance of 3
  // is marked as not respecting the clearance, while one of exactly 5 is added without the mark.
  zx::detail::AddModelPairResult(m_results, nearest.distance, nearest.pointA, nearest.pointB, m_parameters.Swap12(),
                                 clearance && nearest.distance < limit);
  return 0;
}

// The second item is shared by pointer, while the box records are duplicated: the destructor
// deletes them, and sharing would delete each record twice.
ZxDistancePolyBrepPolyBrep::ZxDistancePolyBrepPolyBrep(const ZxDistancePolyBrepPolyBrep& source)
  : ZxDistancePolyBrep(source),
    m_polyBrep2(source.m_polyBrep2),
    m_map2(source.m_map2),
    m_boxes1(zx::detail::CopyTriangleBoxCache(source.m_boxes1)),
    m_boxes2(zx::detail::CopyTriangleBoxCache(source.m_boxes2))
{
}

ZxDistancePolyBrepPolyBrep::~ZxDistancePolyBrepPolyBrep()
{
  zx::detail::ReleaseTriangleBoxCache(m_boxes1);
  zx::detail::ReleaseTriangleBoxCache(m_boxes2);
}

const ZxRepresentationItem& ZxDistancePolyBrepPolyBrep::Arg2() const
{
  return *m_polyBrep2;
}

int ZxDistancePolyBrepPolyBrep::Calculate()
{
  DistanceProgressBegin(6);
  DistanceProgressPhase(0);
  // The status is held in a variable so that the end of the task is reported for a refusal as well
  // as for a success.
  const int status = ComputeDistancePolyBrepPolyBrep();
  DistanceProgressEnd();
  return status;
}

int ZxDistancePolyBrepPolyBrep::ComputeDistancePolyBrepPolyBrep()
{
  return ComputePolyBrepPair(false);
}

ZxDistancePolyBrepBrep::ZxDistancePolyBrepBrep(const ZxDistancePolyBrepBrep& source)
  : ZxDistancePolyBrep(source),
    m_brep(source.m_brep),
    m_boxes1(zx::detail::CopyTriangleBoxCache(source.m_boxes1)),
    m_boxes2(zx::detail::CopyTriangleBoxCache(source.m_boxes2))
{
}

ZxDistancePolyBrepBrep::~ZxDistancePolyBrepBrep()
{
  zx::detail::ReleaseTriangleBoxCache(m_boxes1);
  zx::detail::ReleaseTriangleBoxCache(m_boxes2);
}

const ZxRepresentationItem& ZxDistancePolyBrepBrep::Arg2() const
{
  return *m_brep;
}

int ZxDistancePolyBrepBrep::Calculate()
{
  // A model without a body is refused before DistanceProgressBegin, so the host sees no task start
  // for it.
  if (m_brep->GetBody() == nullptr)
  {
    m_results.SetSize(0);
    return -1;
  }
  return CalculateForAnalytics();
}

int ZxDistancePolyBrepBrep::CalculateForAnalytics()
{
  DistanceProgressBegin(6);
  DistanceProgressPhase(0);
  const int status = ComputeDistancePolyBrepBrep();
  DistanceProgressEnd();
  return status;
}

int ZxDistancePolyBrepBrep::ComputeDistancePolyBrepBrep()
{
  // Unlike the poly-B-rep pair, this one asks for a progress step between the search and the
  // adding of results; in collision mode the shared code returns before reaching it.
  return ComputePolyBrepPair(true);
}
