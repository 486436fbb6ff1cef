/*
 * Measures two B-rep models against each other by searching their tessellations and turning the
 * answer into distance results. Calculate checks the bodies, then CalculateForAnalytics settles
 * placements, tessellations and face maps and chooses between the collision run and
 * ComputeDistanceBrepBrep. The latter fills either a short candidate list, which
 * ComputeBestRealMinimumDistance refines on the exact faces, or a band result, which
 * AddBandResults converts into items. The band result carries plain owning pointers between these
 * steps, so each path that may have filled it ends in ReleaseBandResult. Points and parts stay in
 * the computation's order until the results are built, where swap12 restores the request's order.
 */
#include "distance/ZxDistanceBrepBrep.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include <zx/model/ZxPolyBrepModel.h>
#include <zx/model/ZxStep.h>
#include <zx/tess/ZxPolyBrepData.h>
#include <zx/tess/ZxStoredTessData.h>
#include "distance/ZxDistanceBand.h"
#include "distance/ZxDistancePolyBrep.h"
#include "distance/ZxDistanceProgress.h"
#include "distance/ZxDistanceWitness.h"
#include "distance/ZxExactFacePairDistance.h"
#include "distance/ZxGraphicDistance.h"

namespace
{
// The candidates the tessellation search answers and the exact walk may measure.
constexpr std::uint32_t kCandidates = 5;
constexpr double kGraphicEpsilon = 1e-12;

// The face-map options handed to a face map whose placement asks for them.
ZxFaceMapOptions FaceMapOptions()
{
  ZxFaceMapOptions options;
  options.flag0 = options.flag1 = options.flag2 = false;
  options.value4 = 3;
  options.value8 = 16;
  options.value16 = 0.0;
  for (bool& flag : options.flags24)
    flag = false;
  options.value32 = 1.0;
  options.value40 = 1.0;
  options.flag48 = options.flag49 = false;
  options.pointer56 = options.pointer64 = options.pointer72 = nullptr;
  options.flag80 = options.flag81 = false;
  options.flag82 = true;
  return options;
}

// A band part as a new item: the merged data itself, or an item made from a raw tessellation.
int MakeBandItem(const ZxPtr<ZxPolyBrepData>& data, ZxStoredSRawTessData* raw, ZxPtr<ZxRepresentationItem>& item)
{
  // A body without a part has neither data nor raw. That is no failure: the item stays null and
  // the status is 0.
  item = nullptr;
  if (data.Get() != nullptr)
    return ZxPolyBrepModel::CreateItem(data.Get(), ZxTypeId_SecondaryItem, item);
  if (raw != nullptr)
    return ZxPolyBrepModel::CreateItem(raw, nullptr, ZxTypeId_SecondaryItem, item);
  return 0;
}

// Does nothing when the part has no style record or no item was made, so callers need not test
// either.
void ApplyStyle(const ZxSource* source, const ZxPtr<ZxRepresentationItem>& item)
{
  if (source == nullptr || item.Get() == nullptr)
    return;
  ZxGraphicAttribute attribute;
  attribute.word0 = source->leadingWord;
  attribute.styleIndex = source->styleIndex;
  attribute.word2 = source->countWord;
  attribute.value = source->word64;
  for (int i = 0; i < 3; ++i)
    attribute.words[i] = source->words[i];
  item->SetGraphicAttribute(&attribute);
}
} // namespace

namespace zx::detail
{
// The tolerance decides whether a placement counts as the identity. matrix is filled only for a
// placement that is not the identity, and on false neither identity nor matrix has been updated.
bool ZxModelPairPlacement::Take(const ZxPtr<ZxTransformation3d>& placement, double tolerance)
{
  transformation = placement;
  if (transformation.IsNull() || !transformation->IsKindOf(ZxTypeId_CartesianTransformation))
    return false;
  identity = transformation->IsIdentity(&tolerance, &tolerance, &tolerance);
  if (!identity)
    transformation->GetMatrix(matrix);
  return true;
}

// The cast relies on the kind check in Take, so this is called only after Take has answered true.
// The pointer belongs to transformation and is not to be used beyond this object's life.
ZxCartesianTransformation3d* ZxModelPairPlacement::Given() const
{
  return identity ? nullptr : static_cast<ZxCartesianTransformation3d*>(transformation.Get());
}

// Scales 0.5 and 0.1 give 1e-12 * 0.1 = 1e-13, while 2 and 1 leave 1e-12, since enlarging never
// raises the threshold. A null placement counts as scale 1.
double ModelPairEpsilon(const ZxTransformation3d* placement1, const ZxTransformation3d* placement2)
{
  // The smallest scale below 1 of the given placements scales the threshold.
  double scale = 1.0;
  for (const ZxTransformation3d* placement : {placement1, placement2})
  {
    if (placement == nullptr)
      continue;
    const double s = placement->GetScale();
    if (s < scale)
      scale = s;
  }
  return scale < 1.0 ? kGraphicEpsilon * scale : kGraphicEpsilon;
}

void AddModelPairResult(ZxSArray<ZxDistanceResult>& results, double distance, const ZxgVector3d& point1,
                        const ZxgVector3d& point2, bool swap12, bool clearanceNotRespected)
{
  const ZxPtr<ZxRepresentationItem> on1 = MakeWitnessPoint(point1.AsArray());
  const ZxPtr<ZxRepresentationItem> on2 = MakeWitnessPoint(point2.AsArray());
  ZxDistanceResult result = swap12 ? ZxDistanceResult(distance, on1, on2) : ZxDistanceResult(distance, on2, on1);
  result.SetClearanceNotRespected(clearanceNotRespected);
  results.Add(result);
}

int PointerPairBand(const ZxGDBandParam& band, const ZxAnyTessDataPointer* any1, const ZxAnyTessDataPointer* any2,
                    const ZxMatrix* matrix1, const ZxMatrix* matrix2, double tolerance, double epsilon,
                    ZxGraphDistBandResult& result)
{
  ZxGDBandParamMultiTess parameters;
  // Copies only the base part of the record. It has to come before the next two assignments, which
  // replace the band's own tolerance and epsilon.
  static_cast<ZxGDBandParam&>(parameters) = band;
  parameters.Tolerance = tolerance;
  parameters.Epsilon = epsilon;
  // The band record owns the matrices handed to it.
  parameters.AddAnyTessDataPointer(true, any1, matrix1 != nullptr ? new ZxMatrix(*matrix1) : nullptr);
  // The caller's matrices may be locals, as in ComputeDistanceBrepBrep, so the record gets heap
  // copies it can delete.
  parameters.AddAnyTessDataPointer(false, any2, matrix2 != nullptr ? new ZxMatrix(*matrix2) : nullptr);
  return ZxGDBandMultiTess::DistanceBandMinimize(parameters, result);
}

// Pairs that were converted before a failure stay in results; the failing pair is not added. The
// band result is released in both cases, so the caller must not read it afterwards.
int AddBandResults(ZxGraphDistBandResult& band, ZxSArray<ZxDistanceResult>& results, bool swap12)
{
  const std::uint32_t slots = band.BandData.GetCount();
  int status = 0;
  // Four slots give k = 0 and 1, and no slots give no result. Writing the bound as 2 * k + 1 also
  // leaves out a last slot without a partner.
  for (std::uint32_t k = 0; 2 * k + 1 < slots; ++k)
  {
    ZxPtr<ZxRepresentationItem> items[2];
    for (std::uint32_t side = 0; side < 2; ++side)
    {
      const int slot = int(2 * k + side);
      ZxStoredSRawTessData* raw = std::uint32_t(slot) < band.RawTessData.GetCount() ? band.RawTessData[slot] : nullptr;
      const ZxSource* source = std::uint32_t(slot) < band.Sources.GetCount() ? band.Sources[slot] : nullptr;
      if (MakeBandItem(band.BandData[slot], raw, items[side]) != 0)
        status = -1;
      ApplyStyle(source, items[side]);
    }
    if (status != 0)
      break;
    // An interrupted group run can have more slots than distances; such a pair is valued DBL_MAX.
    const double value = k < band.PairDistances.GetCount() ? band.PairDistances[int(k)] : DBL_MAX;
    ZxDistanceResult result(value);
    // items follows the computation's order. With swap12 the computation's first body is the
    // request's second, so items[1] becomes BandResult1.
    result.SetBandResult1(items[swap12 ? 1 : 0]);
    result.SetBandResult2(items[swap12 ? 0 : 1]);
    results.Add(result);
  }
  ReleaseBandResult(band);
  return status;
}

// Works on a partly filled result, since null entries are passed over, and a second call finds
// empty arrays and does nothing.
void ReleaseBandResult(ZxGraphDistBandResult& band)
{
  // What the band result handed on is released here: the items hold what they need.
  for (ZxSource*& source : band.Sources)
  {
    delete source;
    source = nullptr;
  }
  for (ZxStoredSRawTessData*& raw : band.RawTessData)
  {
    if (raw != nullptr)
    {
      const ZxPtr<ZxStoredSRawTessData> release(raw);
      raw = nullptr;
    }
  }
  band.BandData.RemoveAll();
  band.Sources.RemoveAll();
  band.RawTessData.RemoveAll();
  band.PairDistances.RemoveAll();
}

} // namespace zx::detail

// Both objects refer to the same second model, which neither owns. The box caches are copied
// instead, because each destructor releases its own and a shared cache would be released twice.
ZxDistanceBrepBrep::ZxDistanceBrepBrep(const ZxDistanceBrepBrep& source)
  : ZxDistanceBrep(source),
    m_brep2(source.m_brep2),
    m_boxes1(zx::detail::CopyTriangleBoxCache(source.m_boxes1)),
    m_boxes2(zx::detail::CopyTriangleBoxCache(source.m_boxes2))
{
}

ZxDistanceBrepBrep::~ZxDistanceBrepBrep()
{
  zx::detail::ReleaseTriangleBoxCache(m_boxes1);
  zx::detail::ReleaseTriangleBoxCache(m_boxes2);
}

const ZxRepresentationItem& ZxDistanceBrepBrep::Arg2() const
{
  return *m_brep2;
}

int ZxDistanceBrepBrep::Calculate()
{
  if (Brep().GetBody() == nullptr || m_brep2->GetBody() == nullptr)
  {
    // Results of an earlier run are dropped even when the request is refused, so they cannot be
    // taken for an answer to this one.
    m_results.SetSize(0);
    return -1;
  }
  return CalculateForAnalytics();
}

int ZxDistanceBrepBrep::CalculateForAnalytics()
{
  m_results.SetSize(0);
  const double tolerance = LinearTolerance();
  zx::detail::ZxModelPairPlacement placement1, placement2;
  // Both placements must be Cartesian. Past this test Given may be called and transformation is
  // not null, which the next lines rely on.
  if (!placement1.Take(GetMatrixArg1(), tolerance) || !placement2.Take(GetMatrixArg2(), tolerance))
    return -1;
  const bool options1 = placement1.transformation->NeedsFaceMapOptions();
  const bool options2 = placement2.transformation->NeedsFaceMapOptions();

  // Both tessellations as arrays or both as pointers: a mix leaves no search to run.
  const ZxArrayOfTessData* tess1 = GetTessDataArg1();
  const ZxArrayOfTessData* tess2 = GetTessDataArg2();
  const ZxAnyTessDataPointer* any1 = GetAnyTessDataArg1();
  const ZxAnyTessDataPointer* any2 = GetAnyTessDataArg2();
  if (!(tess1 != nullptr && tess2 != nullptr) && !(any1 != nullptr && any2 != nullptr))
    return -1;

  const bool band = m_parameters.CheckDistanceBand();
  const bool collision = m_parameters.CheckCollisionDistances();
  const int face1 = m_parameters.FaceIndex1();
  const int face2 = m_parameters.FaceIndex2();
  // Progress is begun here for the ordinary mode only: the band search begins its own with its
  // face or pair count.
  if (!band && !collision)
  {
    DistanceProgressBegin(face1 != -1 && face2 != -1 ? 2 : 6);
    DistanceProgressPhase(0);
  }

  // The maps are given the address of this local, so it is declared before them and outlives them.
  const ZxFaceMapOptions options = FaceMapOptions();
  ZxFaceMap map1(&Brep(), placement1.Given(), tolerance, options1 ? &options : nullptr);
  map1.modelUnit = m_parameters.GetUnitModel();
  map1.modelScale = m_parameters.GetScaleModel();
  ZxFaceMap map2(m_brep2, placement2.Given(), tolerance, options2 ? &options : nullptr);
  map2.modelUnit = m_parameters.GetUnitModel();
  map2.modelScale = m_parameters.GetScaleModel();

  int status = 0;
  // Collision is tested first, so it wins when a band is requested too.
  if (collision)
  {
    status = ComputeCollisionDistances(&map1, &map2, m_parameters.PrecisionType(), any1, any2, placement1.Given(),
                                       placement2.Given(), face1, face2);
  }
  else
  {
    status = ComputeDistanceBrepBrep(map1, map2, m_parameters.PrecisionType(), tolerance, tess1, tess2, any1, any2,
                                     placement1.Given(), placement2.Given(), face1, face2);
  }
  // The refusals above return before any progress has begun; all three modes come through here,
  // whatever their status.
  DistanceProgressEnd();
  return status;
}

int ZxDistanceBrepBrep::ComputeDistanceBrepBrep(ZxFaceMap& map1, ZxFaceMap& map2, int precisionType, double tolerance,
                                                const ZxArrayOfTessData* tess1, const ZxArrayOfTessData* tess2,
                                                const ZxAnyTessDataPointer* any1, const ZxAnyTessDataPointer* any2,
                                                ZxCartesianTransformation3d* placement1,
                                                ZxCartesianTransformation3d* placement2, int faceIndex1,
                                                int faceIndex2)
{
  ZxArrayOfDistances candidates(kCandidates);
  double limit = DBL_MAX;
  const bool clearance = m_parameters.ClearanceLimit(limit);
  // limit is used for the search only when ClearanceLimit answered true; otherwise DBL_MAX leaves
  // the search unbounded.
  const double maxDistance = clearance ? limit : DBL_MAX;
  const bool band = m_parameters.CheckDistanceBand();
  if (band && (faceIndex1 != -1 || faceIndex2 != -1))
    return -1;

  ZxGraphDistBandResult bandResult;
  // Precision type 0 is kept out because it answers the distance and points stored in the
  // candidate, and the record made here has only its faces and flags set.
  if (!band && precisionType != 0 && map1.NumberOfFaces() == 1 && map2.NumberOfFaces() == 1)
  {
    // Two single-face models: the one face pair is measured, no search runs.
    ZxFacePairDistance only;
    only.faceA = 0;
    only.faceB = 0;
    only.flags = ZxFacePairKept | ZxFacePairPending;
    candidates.Records().SetCapacity(1);
    candidates.Records().Add(only);
  }
  else
  {
    const double epsilon = zx::detail::ModelPairEpsilon(placement1, placement2);
    // The matrices stand outside the branches because the searches take pointers to them; a null
    // pointer stands for the identity.
    ZxMatrix matrix1, matrix2;
    if (placement1 != nullptr)
      placement1->GetMatrix(matrix1);
    if (placement2 != nullptr)
      placement2->GetMatrix(matrix2);
    const ZxMatrix* m1 = placement1 != nullptr ? &matrix1 : nullptr;
    const ZxMatrix* m2 = placement2 != nullptr ? &matrix2 : nullptr;
    if (tess1 != nullptr && tess2 != nullptr)
    {
      ZxGDPTessTess search;
      search.Tolerance = tolerance;
      search.Epsilon = epsilon;
      search.arrayA = tess1;
      search.arrayB = tess2;
      search.matrixA = m1;
      search.matrixB = m2;
      search.faceA = faceIndex1;
      search.faceB = faceIndex2;
      const int status = band ? TessTessDistanceBandMinimize(search, m_parameters.DistanceBandParam(), bandResult)
                              : DistanceMinimizeTessTess(search, candidates, maxDistance);
      if (status != 0)
      {
        // A failed band search may already have filled some slots. In the ordinary mode the band
        // result is empty and this does nothing.
        zx::detail::ReleaseBandResult(bandResult);
        return -1;
      }
    }
    else if (any1 != nullptr && any2 != nullptr)
    {
      const int status =
          band ? zx::detail::PointerPairBand(m_parameters.DistanceBandParam(), any1, any2, m1, m2, tolerance, epsilon,
                                             bandResult)
               : ZxGraphDistanceMultiTess::DistanceMinimize(
                     ZxGDParamMultiTess(any1, any2, m1, m2, faceIndex1, faceIndex2, tolerance, epsilon), candidates,
                     maxDistance);
      if (status != 0)
      {
        zx::detail::ReleaseBandResult(bandResult);
        return -1;
      }
    }
    else
    {
      return -1;
    }
  }

  if (band)
  {
    // AddBandResults releases bandResult itself, also when it fails, so no release is needed here.
    if (zx::detail::AddBandResults(bandResult, m_results, m_parameters.Swap12()) != 0)
      return -1;
  }
  else if (candidates.Size() > 0)
  {
    bool found = false;
    double distance = DBL_MAX;
    ZxgVector3d point1, point2;
    if (precisionType == 0)
    {
      // The first candidate is answered as the tessellation search measured it, without touching
      // the exact faces.
      found = true;
      distance = candidates[0].distance;
      point1 = candidates[0].pointA;
      point2 = candidates[0].pointB;
    }
    else if (ComputeBestRealMinimumDistance(candidates, map1, map2, faceIndex1, faceIndex2, tolerance, found, distance,
                                            point1, point2) != 0)
    {
      return -1;
    }
    // found stays false when no exact measurement succeeded; the call then answers 0 without a
    // result. The clearance test is strict: with a limit of 5, a distance of 5 respects it and 4.9
    // does not.
    if (found)
      zx::detail::AddModelPairResult(m_results, distance, point1, point2, m_parameters.Swap12(),
                                     clearance && distance < limit);
  }
  DistanceProgressStep();
  return 0;
}

int ZxDistanceBrepBrep::ComputeBestRealMinimumDistance(const ZxArrayOfDistances& candidates, ZxFaceMap& map1,
                                                       ZxFaceMap& map2, int faceIndex1, int faceIndex2,
                                                       double tolerance, bool& found, double& distance,
                                                       ZxgVector3d& point1, ZxgVector3d& point2)
{
  found = false;
  distance = DBL_MAX;
  if (candidates.Size() == 0)
    return 0;
  const double exactStop = LinearTolerance();
  const std::uint32_t n = std::min(candidates.Size(), candidates.GetRequestedCount());
  for (std::uint32_t i = 0; i < n; ++i)
  {
    if (DistanceInterrupted())
      return -1;
    // The face asked for is measured itself.
    const ZxFacePairDistance& record = candidates[int(i)];
    const int faceA = faceIndex1 != -1 ? faceIndex1 : record.faceA;
    const int faceB = faceIndex2 != -1 ? faceIndex2 : record.faceB;
    double d = DBL_MAX;
    ZxgVector3d p1, p2;
    bool interrupted = false;
    if (ComputeExactFacePairDistance(map1, map2, faceA, faceB, exactStop, d, p1, p2, interrupted) != 0)
    {
      // A measurement cut short by the host is an interruption, also for the last candidate.
      if (interrupted)
        return -1;
      // A failed measurement also skips the gap test below, so the next candidate is tried however
      // far its tessellation distance lies.
      continue;
    }
    // On equal distances the earlier candidate stays, and a distance of DBL_MAX never counts as
    // found.
    if (d < distance)
    {
      found = true;
      distance = d;
      point1 = p1;
      point2 = p2;
      if (distance <= exactStop)
        return 0;
    }
    // One step halfway through the list: with n = 5 after the third candidate, with n = 1 after
    // the only one. A walk that stops earlier does not reach it.
    if (i == n / 2)
      DistanceProgressStep();
    // With tolerance 0.01 and tessellation distances 1.00, 1.01, 1.05, the first gap of 0.01 is
    // within 0.02 and the walk goes on; the second, 0.04, ends it after two measurements.
    // Neighbours are compared, not each candidate with the first.
    if (i + 1 < n && std::fabs(candidates[int(i + 1)].distance - record.distance) > 2.0 * tolerance)
      return 0;
  }
  return 0;
}
