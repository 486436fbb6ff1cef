/*
 * Measures a curve against a B-rep or poly-B-rep model in two stages: a coarse search picks a few
 * near faces, then the kernel measures the curve against those faces exactly. For a B-rep the
 * coarse stage ranks face boxes when face tessellations are at hand and otherwise searches the
 * graphic tessellation; a poly-B-rep has only the graphic search. Each candidate's point pairs go
 * through Best, which keeps the nearest, and one result is added at the very end, so a failed or
 * interrupted request leaves m_results empty. With precision type 0 the graphic search's first
 * record is the answer and no face is rebuilt.
 */
#include "distance/ZxDistanceCurveModel.h"

#include <cfloat>
#include <cstdint>
#include <memory>

#include <zx/base/ZxStrongAssertFailed.h>
#include <zx/base/ZxTypeIds.h>
#include <zx/brep/ZxCurveDistance.h>
#include <zx/brep/ZxFaceMap.h>
#include <zx/curves/ZxgTransfo.h>
#include <zx/geom/ZxMatrix.h>

#include "distance/ZxCandidateFaceSelection.h"
#include "distance/ZxDistancePointCurve.h"
#include "distance/ZxDistanceProgress.h"
#include "distance/ZxDistanceWitness.h"
#include "distance/ZxGraphicDistance.h"
#include "distance/ZxGridBox.h"
#include "distance/ZxPolyBrepMap.h"

namespace
{
// The size of the graphic search's record array and the upper limit on the faces refined after it.
constexpr std::uint32_t kCandidates = 5;
constexpr double kSearchEpsilon = 1e-10;
constexpr unsigned kBoxLevels = 3;

// The placement of one side: its transformation (Cartesian, else the pair fails), whether it is
// the identity within the tolerance, and its matrix when it is not.
struct Side
{
  ZxPtr<ZxTransformation3d> transformation;
  bool identity = true;
  ZxMatrix matrix;

  // Must succeed before Matrix or Placement is used. The transformation is dereferenced at once,
  // so it must not be null.
  bool Init(ZxPtr<ZxTransformation3d> t, double tolerance)
  {
    transformation = std::move(t);
    if (!transformation->IsKindOf(ZxTypeId_CartesianTransformation))
      return false;
    identity = transformation->IsIdentity(&tolerance, &tolerance, &tolerance);
    if (!identity)
      transformation->GetMatrix(matrix);
    return true;
  }
  // Null stands for the identity. Otherwise the pointer leads into this Side, which must therefore
  // outlive whatever was given it.
  const ZxMatrix* Matrix() const { return identity ? nullptr : &matrix; }
  const ZxTransformation3d* Placement() const { return identity ? nullptr : transformation.Get(); }
};

// The nearest pair of points found so far: on the curve and on the model.
struct Best
{
  double distance = DBL_MAX;
  ZxgVector3d onCurve;
  ZxgVector3d onModel;
  bool found = false;

  // Scans pairs (model point, curve point); answers whether a pair came within stopBelow.
  bool Scan(const ZxTStructArray<ZxgVector3d>& pairs, double stopBelow = -1.0)
  {
    // The model point comes first in each pair, and a trailing unpaired point is ignored. All
    // pairs are read even after one came within stopBelow: distances 0.3 and 0.1 with stopBelow
    // 0.2 answer true and leave distance at 0.1. The default of -1.0 can never be met, as a length
    // is not negative.
    bool within = false;
    for (int k = 0; k + 1 < int(pairs.GetCount()); k += 2)
    {
      const double d = (pairs[k] - pairs[k + 1]).Length();
      if (d < stopBelow)
        within = true;
      // Strictly less, so of equal distances the first one found stays, also across several calls.
      if (d < distance)
      {
        distance = d;
        found = true;
        onModel = pairs[k];
        onCurve = pairs[k + 1];
      }
    }
    return within;
  }
};

// The kernel's curve object for the call, released on every way out.
struct CurveObject
{
  ZxCurveDistanceData* data = nullptr;
  ~CurveObject() { ZxKernelObject::Delete(data); }
};

// The result in the caller's order: Result1 on the curve unless the request was exchanged.
void AddResult(ZxSArray<ZxDistanceResult>& results, const Best& best, bool swapped)
{
  ZxPtr<ZxRepresentationItem> curve = zx::detail::MakeWitnessPoint(best.onCurve.AsArray());
  ZxPtr<ZxRepresentationItem> model = zx::detail::MakeWitnessPoint(best.onModel.AsArray());
  if (swapped)
    results.Add(ZxDistanceResult(best.distance, model, curve));
  else
    results.Add(ZxDistanceResult(best.distance, curve, model));
}

// The face of the model a record names: the face the caller named, else the record's.
int ModelFace(int faceIndex, const ZxFacePairDistance& record)
{
  // A negative faceIndex means the caller named no face: -1 with faceB 7 gives 7, while 3 gives 3
  // whatever the record holds.
  return faceIndex >= 0 ? faceIndex : record.faceB;
}
} // namespace

// ---- curve / B-rep model ---------------------------------------------------------------------

ZxDistanceCurveBrep::~ZxDistanceCurveBrep() = default;

const ZxRepresentationItem& ZxDistanceCurveBrep::Arg2() const
{
  return *m_brep;
}

int ZxDistanceCurveBrep::Calculate()
{
  if (m_brep->GetBody() == nullptr)
    return -1;
  return CalculateForAnalytics();
}

int ZxDistanceCurveBrep::CalculateForAnalytics()
{
  m_results.SetSize(0);
  const double tolerance = LinearTolerance();
  Side curveSide;
  Side modelSide;
  if (!curveSide.Init(GetMatrixArg1(), tolerance) || !modelSide.Init(GetMatrixArg2(), tolerance))
    return -1;
  ZxPtr<ZxgCurve> curve;
  ZxgInterval interval;
  // The curve comes out already placed in model space, so each exact face has to be placed too
  // before the two are measured.
  if (PrepareCurveForDistance(Curve(), *curveSide.transformation, tolerance, tolerance, tolerance, curve, interval) != 0)
    return -1;
  ZxStrongAssert(!curve.IsNull());
  // Declared after curve, so the kernel object built from the curve is deleted before the curve is
  // released.
  CurveObject object;
  if (ZxCurveDistanceData::Create(curve.Get(), object.data) != 0 || m_brep->GetBody() == nullptr)
    return -1;
  const bool singleFace = m_brep->GetFaceCount() == 1;

  Best best;
  ZxTStructArray<ZxgVector3d> pairs;
  // Face tessellations take precedence; the graphic road is tried only when there are none, and
  // with neither the request fails.
  if (const ZxArrayOfTessData* faces = GetTessDataArg2())
  {
    // Box road: the faces ranked by box distance levels, each rebuilt exactly and measured,
    // nearest first, until a pair comes within the tolerance.
    ZxSArray<ZxgBoundingBox> faceBoxes;
    if (ZxTessData::ComputeFaceBoxes(*faces, faceBoxes, nullptr) != 0 || faceBoxes.GetCount() == 0)
      return -1;
    ZxgBoundingBox total;
    for (ZxgBoundingBox& box : faceBoxes)
    {
      // The boxes are moved in place, since the curve's box is in model space. The second pass
      // below relies on these same moved boxes.
      if (!modelSide.identity)
        TransformBoundingBox(box, *modelSide.transformation);
      total.AddBox(box);
    }
    ZxgBoundingBox curveBox;
    curve->ComputeBoundingBox(&interval, curveBox);
    ZxSArray<ZxgBoundingBox> curveBoxes;
    curveBoxes.Add(curveBox);
    ZxPtr<ZxTransformation3d> selectionPlacement;
    if (!modelSide.identity)
      selectionPlacement = modelSide.transformation;
    ZxTArray<std::uint32_t> candidates;
    if (SelectCandidateFacePairs(kBoxLevels, curveBoxes, curveBox, nullptr, nullptr, faceBoxes, total, faces,
                                 selectionPlacement.Get(), candidates) != 0 ||
        candidates.GetCount() == 0)
      return -1;
    // Candidates are flat pairs of curve box index and face index. With {0,4,0,2} the count is 2,
    // and faces 4 and 2 are measured in that order. A model with a single face needs only the
    // first pair.
    const int count = singleFace ? 1 : int(candidates.GetCount() / 2);
    ZxSArray<ZxPtr<ZxFace>> faceItems;
    ZxSArray<ZxPtr<ZxFace>> exactFaces;
    ZxFaceMapOptions options;
    // Face j rebuilt alone as an exact face, placed, and measured: false when it cannot be.
    auto measure = [&](int j) {
      // The shared pairs array is emptied first, so that Scan never sees points of the face
      // measured before.
      pairs.SetSize(0);
      const ZxPtr<ZxFace> item = m_brep->GetFaceItem(j);
      if (item.IsNull())
        return false;
      faceItems.Add(item);
      ZxStandaloneBody* raw = nullptr;
      if (ZxFace::CreateStandaloneBody(*item, raw) != 0 || raw == nullptr)
        return false;
      // Ownership is taken at once, so the body is freed on every later return; it is released by
      // hand as soon as the conversion is done.
      std::unique_ptr<ZxStandaloneBody> body(raw);
      ZxStandaloneBody::Prepare(*body);
      ZxPtr<ZxExactModel> exact;
      ZxStandaloneBody::ConvertToExact(*body, &options, exact);
      body.reset();
      if (exact.IsNull())
        return false;
      const double scale = 1.0;
      ZxExactModel::SetScale(*exact, &scale);
      ZxPtr<ZxFace> face;
      if (ZxExactModel::GetFace(*exact, 0, 0, face, 0) != 0 || face.IsNull())
        return false;
      // The rebuilt face is still in the model's own space; without this step it would be measured
      // against a curve in another space.
      if (!modelSide.identity)
      {
        ZxPtr<ZxFace> moved;
        if (ZxExactFace::Transform(*face, *modelSide.transformation, tolerance, moved) != 0)
          return false;
        face = moved;
      }
      // The arrays outside the lambda keep the items and exact faces referenced until this road is
      // left.
      exactFaces.Add(face);
      return ZxFace::DistanceToCurve(object.data, &interval, *face, tolerance, pairs) == 0;
    };
    bool stop = false;
    for (int i = 0; i < count && !stop; ++i)
    {
      if (DistanceInterrupted())
      {
        DistanceProgressEnd();
        return -1;
      }
      // A face that cannot be rebuilt or measured is passed over and does not fail the request.
      if (measure(int(candidates[2 * i + 1])))
        stop = best.Scan(pairs, tolerance);
    }
    // Faces whose boxes come nearer than the best distance found, though the levels left them
    // out (a large face passing near the curve with far vertices): measured too, nearest first.
    if (best.found && !stop && !singleFace)
    {
      ZxTArray<std::uint32_t> all;
      SelectBoxPairsByDistance(~0u, curveBoxes, faceBoxes, all);
      for (int k = 0; k + 1 < int(all.GetCount()) && !stop; k += 2)
      {
        const int j = int(all[k + 1]);
        bool refined = false;
        // Candidates of the first pass are skipped by index, including those that could not be
        // measured then.
        for (int i = 0; i < count && !refined; ++i)
          refined = int(candidates[2 * i + 1]) == j;
        if (refined)
          continue;
        // A box is never farther from the curve's box than its face is from the curve, so a box
        // 5.0 away cannot improve on a best of 4.2. As the pairs come nearest first, the later
        // ones cannot either, and the loop ends. The best distance shrinks as faces are measured,
        // which tightens the test.
        if (!(BoxToBoxDistance(curveBox, faceBoxes[j]) < best.distance))
          break;
        if (DistanceInterrupted())
        {
          DistanceProgressEnd();
          return -1;
        }
        if (measure(j))
          stop = best.Scan(pairs, tolerance);
      }
    }
  }
  else if (const ZxAnyTessDataPointer* model = GetAnyTessDataArg2())
  {
    // Graphic road: the nearest faces of the model to the curve's polyline, at most five of them
    // refined exactly.
    const ZxAnyTessData* curveTessellation = GetCurveTessArg1();
    if (curveTessellation == nullptr)
      return -1;
    // The search takes the tessellations together with their placement matrices, null for an
    // identity, unlike the exact curve, which already has its placement applied.
    const ZxGDParamMultiTess search(curveTessellation, model, curveSide.Matrix(), modelSide.Matrix(),
                                    m_parameters.FaceIndex2(), tolerance, kSearchEpsilon);
    ZxArrayOfDistances records(kCandidates);
    if (ZxGraphDistanceCurveMultiTess::DistanceMinimize(search, records, DBL_MAX) != 0)
      return -1;
    if (records.Size() == 0)
      return -1;
    if (m_parameters.PrecisionType() == 0)
    {
      // The record's distance and points are taken as they are, with point A on the curve and
      // point B on the model, matching the order of the search's arguments.
      best.distance = records[0].distance;
      best.onCurve = records[0].pointA;
      best.onModel = records[0].pointB;
      best.found = true;
    }
    else
    {
      ZxFaceMap map(m_brep, modelSide.Placement(), tolerance, nullptr);
      map.modelUnit = m_parameters.GetUnitModel();
      map.modelScale = m_parameters.GetScaleModel();
      // Fewer records than the limit may come back: 3 records give 3 rounds, never 5.
      const int n = int(std::min(records.Size(), kCandidates));
      for (int i = 0; i < n; ++i)
      {
        if (DistanceInterrupted())
        {
          DistanceProgressEnd();
          return -1;
        }
        ZxPtr<ZxFace> face;
        if (map.GetFace(ModelFace(m_parameters.FaceIndex2(), records[i]), face) != 0 || face.IsNull())
          continue;
        pairs.SetSize(0);
        if (ZxFace::DistanceToCurve(object.data, &interval, *face, tolerance, pairs) != 0)
          continue;
        // No stop distance is passed, so every candidate is measured; the search's order need not
        // be the order of the exact distances.
        best.Scan(pairs);
      }
    }
  }
  else
  {
    return -1;
  }
  // Reached without a pair when every candidate was passed over, for example because no face could
  // be rebuilt.
  if (!best.found)
    return -1;
  AddResult(m_results, best, m_parameters.Swap12());
  return 0;
}

// ---- curve / poly-B-rep model ----------------------------------------------------------------

ZxDistanceCurvePolyBrep::~ZxDistanceCurvePolyBrep() = default;

const ZxRepresentationItem& ZxDistanceCurvePolyBrep::Arg2() const
{
  return *m_polyBrep;
}

int ZxDistanceCurvePolyBrep::Calculate()
{
  m_results.SetSize(0);
  const double tolerance = LinearTolerance();
  Side curveSide;
  Side modelSide;
  if (!curveSide.Init(GetMatrixArg1(), tolerance) || !modelSide.Init(GetMatrixArg2(), tolerance))
    return -1;
  const ZxAnyTessData* curveTessellation = GetCurveTessArg1();
  const ZxAnyTessDataPointer* model = GetAnyTessDataArg2();
  // Both tessellations are required even for an exact answer, because the graphic search is the
  // only source of candidate faces here.
  if (curveTessellation == nullptr || model == nullptr)
    return -1;
  ZxPtr<ZxgCurve> curve;
  ZxgInterval interval;
  if (PrepareCurveForDistance(Curve(), *curveSide.transformation, tolerance, tolerance, tolerance, curve, interval) != 0)
    return -1;
  ZxStrongAssert(!curve.IsNull());
  // Unlike the B-rep case, a curve that is not a B-spline is converted over its interval here, and
  // the exact stage below measures that approximation.
  if (!curve->IsKindOf(ZxTypeId_BSplineCurve))
  {
    ZxgApproxParameters options;
    options.flag = true;
    options.tolerance = tolerance;
    double approximation = tolerance;
    ZxPtr<ZxgCurve> spline;
    if (curve->ToBSpline(interval, options, &approximation, spline) != 0 || spline.IsNull())
      return -1;
    curve = spline;
  }

  const ZxGDParamMultiTess search(curveTessellation, model, curveSide.Matrix(), modelSide.Matrix(),
                                  m_parameters.FaceIndex2(), tolerance, kSearchEpsilon);
  ZxArrayOfDistances records(kCandidates);
  if (ZxGraphDistanceCurveMultiTess::DistanceMinimize(search, records, DBL_MAX) != 0 || records.Size() == 0)
    return -1;
  Best best;
  if (m_parameters.PrecisionType() == 0)
  {
    best.distance = records[0].distance;
    best.onCurve = records[0].pointA;
    best.onModel = records[0].pointB;
    best.found = true;
  }
  else
  {
    ZxPolyBrepMap map;
    // The map receives the model's placement, so its faces match the curve, which is already in
    // model space.
    ZxPolyBrepMap::Init(map, model, tolerance, modelSide.Placement());
    CurveObject object;
    if (ZxCurveDistanceData::Create(curve.Get(), object.data) != 0)
      return -1;
    const int n = int(std::min(records.Size(), kCandidates));
    ZxTStructArray<ZxgVector3d> pairs;
    for (int i = 0; i < n; ++i)
    {
      if (DistanceInterrupted())
      {
        DistanceProgressEnd();
        return -1;
      }
      ZxPtr<ZxFace> face;
      // The face is looked up by face index and by the record's triangle; a candidate for which
      // this fails is skipped.
      if (ZxPolyBrepMap::GetFace(map, ModelFace(m_parameters.FaceIndex2(), records[i]), records[i].triB, face) != 0)
        continue;
      // Pairs left by an earlier candidate must not count for this one.
      pairs.SetSize(0);
      if (ZxFace::DistanceToCurve(object.data, &interval, *face, tolerance, pairs) != 0 || pairs.GetCount() == 0)
        continue;
      best.Scan(pairs);
    }
  }
  if (!best.found)
    return -1;
  // The pair is held as curve and model throughout; the caller's order is restored only here.
  AddResult(m_results, best, m_parameters.Swap12());
  return 0;
}
