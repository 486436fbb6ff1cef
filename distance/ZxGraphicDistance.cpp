/*
 * Finds the nearest faces of a tessellated body to a point, a curve or a second body, by narrowing
 * a list of candidate records. A fixed face or pair is measured at once. Otherwise each search
 * collects the records whose boxes lie within a bound, lets RunDistanceSearch measure a few, lower
 * the bound and prune, may refine the lower bounds with triangle boxes, then measures what is left
 * and ranks it. The phases share the records in ZxArrayOfDistances and the bound in
 * ZxDistanceSearch. Lower bounds are squared distances; the bound and the measured distances are
 * not.
 */
#include "distance/ZxGraphicDistance.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <zx/base/ZxStrongAssertFailed.h>
#include <zx/tess/ZxAnyTessData.h>
#include <zx/tess/ZxTessData.h>

#include "distance/ZxDistanceProgress.h"

namespace
{
// Number of records at which a collection first pauses to search and prune what it has so far.
constexpr std::uint32_t kFirstPartialSearch = 25000;
// Added to the count left after a partial search to get the next threshold: with 300 records left,
// the point collection pauses again at 5300.
constexpr std::uint32_t kPointPartialSearchEvery = 5000;
constexpr std::uint32_t kPairPartialSearchEvery = 25000;
// Caps only the memory reserved up front; the list may still grow past it.
constexpr std::uint32_t kReserveLimit = 5000;
// Below this many records the second search of two bodies repeats its step until it settles; from
// here up it runs one step and leaves the rest to the final pass.
constexpr std::uint32_t kIterateBelow = 1000;
constexpr int kGridCells = 2;

double Square(double d)
{
  // A bound of DBL_MAX (no limit) stays DBL_MAX instead of overflowing.
  return d >= 1e154 ? DBL_MAX : d * d;
}

// The tolerance is added after squaring: 3 with 0.01 gives 9.01. DBL_MAX is passed through, so
// that "no limit" stays recognizable.
double SquarePlus(double d, double tolerance)
{
  const double s = Square(d);
  return s == DBL_MAX ? DBL_MAX : s + tolerance;
}

// lowerBound is a squared box distance. The record starts as kept, which PruneCandidates relies on
// because its first loop only clears that flag, and as pending, which makes StepWalk measure it.
ZxFacePairDistance NewCandidate(double lowerBound, int faceA, int faceB)
{
  ZxFacePairDistance record;
  record.lowerBound = lowerBound;
  record.faceA = faceA;
  record.faceB = faceB;
  record.flags = ZxFacePairKept | ZxFacePairPending;
  return record;
}

// Stores a measured distance: a measurement that found no usable triangle leaves the record at
// DBL_MAX (it is never an answer) but no longer pending.
void StoreMeasured(ZxFacePairDistance& record, double distance, bool keep)
{
  record.distance = distance >= kZxNothingMeasured ? DBL_MAX : distance;
  // With keep false the kept flag stays as it was; it is not cleared. Whether the record survives
  // is then up to the next prune.
  record.flags = std::uint8_t((record.flags & ~ZxFacePairPending) | ZxFacePairMeasured | (keep ? ZxFacePairKept : 0));
}

// A distance of DBL_MAX alone is ambiguous, since a record not yet measured can hold it too; the
// measured flag tells the two apart. Without it FinalPass would measure empty faces again.
bool MeasuredNothing(const ZxFacePairDistance& record)
{
  return (record.flags & ZxFacePairMeasured) != 0 && record.distance == DBL_MAX;
}

void SortRange(ZxArrayOfDistances& results, std::uint32_t first, std::uint32_t count,
               int (*compare)(const void*, const void*))
{
  // qsort moves the records as raw bytes, which calls for a record type that can be copied that
  // way. It is not stable either, so equal records may change places.
  if (count > 1)
    std::qsort(results.Records().GetData() + first, count, sizeof(ZxFacePairDistance), compare);
}

// The answer of a search: ranked by distance, without the records whose faces gave no usable
// triangle. -1 when such records were all there was.
int FinishAnswer(ZxArrayOfDistances& results)
{
  // Sorting comes first because the loop below closes gaps in place and keeps the order it finds.
  results.SortByDistance();
  ZxSArray<ZxFacePairDistance>& records = results.Records();
  std::uint32_t kept = 0;
  bool dropped = false;
  for (std::uint32_t i = 0; i < records.GetCount(); ++i)
  {
    // Only records that were measured in vain are dropped. Those FinalPass never reached, because
    // it stopped early, stay in the answer.
    if (MeasuredNothing(records[int(i)]))
    {
      dropped = true;
      continue;
    }
    if (kept != i)
      records[int(kept)] = records[int(i)];
    ++kept;
  }
  records.SetSize(kept);
  // A list that was empty from the start gives 0, not -1: nothing was dropped, there was just no
  // candidate.
  return (dropped && kept == 0) ? -1 : 0;
}

void SetPoint(ZxgVector3d& out, const double p[3])
{
  out = ZxgVector3d(p);
}

// ---- measuring one record -------------------------------------------------------------------

int MeasurePoint(ZxTrianglePairWork& work, const ZxGDParamPointMultiTess& p, ZxFacePairDistance& record)
{
  double distance = DBL_MAX, witness[3] = {0, 0, 0};
  int triangle = -1;
  // On failure the record is left untouched. On success the distance is stored raw and may still
  // be kZxNothingMeasured or more; StoreMeasured or the caller has to deal with that.
  if (EvaluatePointFace(work, p.point.AsArray(), p.pointer, record.faceB, p.matrix, distance, witness, triangle) != 0)
    return -1;
  record.distance = distance;
  record.pointA = p.point;
  SetPoint(record.pointB, witness);
  record.triB = triangle;
  return 0;
}

int MeasureCurve(ZxTrianglePairWork& work, const ZxGDParamMultiTess& p, ZxFacePairDistance& record)
{
  double distance = DBL_MAX, wa[3] = {0, 0, 0}, wb[3] = {0, 0, 0};
  int triangle = -1;
  // The cast is unchecked. It holds because the curve search refuses any pointerA whose Kind() is
  // not 5 before it measures anything.
  const auto* curve = static_cast<const ZxOneCurveTessPointer*>(p.pointerA);
  // The curve is measured as a whole against faceB; record.faceA plays no part.
  if (EvaluateCurveFace(work, curve, p.pointerB, record.faceB, p.matrixA, p.matrixB, distance, wa, wb, triangle) != 0)
    return -1;
  record.distance = distance;
  SetPoint(record.pointA, wa);
  SetPoint(record.pointB, wb);
  record.triB = triangle;
  return 0;
}

int MeasurePair(ZxTrianglePairWork& work, const ZxGDParamMultiTess& p, ZxFacePairDistance& record)
{
  double distance = DBL_MAX, wa[3] = {0, 0, 0}, wb[3] = {0, 0, 0};
  int ta = -1, tb = -1;
  if (EvaluateFacePair(work, p.pointerA, p.pointerB, record.faceA, record.faceB, p.matrixA, p.matrixB, distance, wa, wb,
                       ta, tb) != 0)
    return -1;
  record.distance = distance;
  SetPoint(record.pointA, wa);
  SetPoint(record.pointB, wb);
  record.triA = ta;
  record.triB = tb;
  return 0;
}

const ZxSolidFaceTessData& ArrayFace(const ZxArrayOfTessData& array, int e)
{
  // An element that is null or of another type gives a null result and trips the assertion, so
  // these arrays may hold solid faces only at the indices used.
  const auto* face = dynamic_cast<const ZxSolidFaceTessData*>(array.elements[e].Get());
  ZxStrongAssert(face != nullptr);
  return *face;
}

// Always returns 0, so the distance is the only sign that nothing was measured. The status exists
// to fit the measure argument of StepWalk and FinalPass.
int MeasurePointTess(ZxTrianglePairWork& work, const ZxGDPPointTess& p, ZxFacePairDistance& record)
{
  double distance = DBL_MAX, witness[3] = {0, 0, 0};
  const ZxSolidFaceTessData& face = ArrayFace(*p.array, record.faceB);
  // The pool holds the points that the triangles refer to, so it is kept in a ZxPtr until the
  // evaluation has ended.
  const ZxPtr<ZxPoolOfPoints> pool(GetTessArrayElementPool(*p.array, std::uint32_t(record.faceB)));
  EvaluatePointTriangles(work, p.point.AsArray(), face.triangles, pool, p.matrix, distance, witness);
  record.distance = distance;
  record.pointA = p.point;
  SetPoint(record.pointB, witness);
  return 0;
}

int MeasureTessPair(ZxTrianglePairWork& work, const ZxGDPTessTess& p, ZxFacePairDistance& record)
{
  double distance = DBL_MAX, wa[3] = {0, 0, 0}, wb[3] = {0, 0, 0};
  const ZxSolidFaceTessData& a = ArrayFace(*p.arrayA, record.faceA);
  const ZxSolidFaceTessData& b = ArrayFace(*p.arrayB, record.faceB);
  const ZxPtr<ZxPoolOfPoints> poolA(GetTessArrayElementPool(*p.arrayA, std::uint32_t(record.faceA)));
  const ZxPtr<ZxPoolOfPoints> poolB(GetTessArrayElementPool(*p.arrayB, std::uint32_t(record.faceB)));
  EvaluateTrianglePairs(work, a.triangles, b.triangles, poolA, poolB, p.matrixA, p.matrixB, distance, wa, wb);
  record.distance = distance;
  SetPoint(record.pointA, wa);
  SetPoint(record.pointB, wb);
  return 0;
}

// Declared ahead because StepWalk needs it; the definition follows in the reopened namespace
// below.
int PruneCandidates(ZxArrayOfDistances& results, std::uint32_t N, double bound, double tolerance);

// ---- the steps ------------------------------------------------------------------------------

// The shared walk of the steps: measure pending records in order until one improves the bound;
// pointStep: the new bound is d and the walk ignores iterate; otherwise d + tolerance and the
// walk stops after the first record when iterate is clear.
template <class Parameters, class Measure>
int StepWalk(int N, ZxTrianglePairWork* work, const ZxGraphDistParam* parameters, ZxArrayOfDistances* results,
             double* bound, bool iterate, bool pointStep, Measure measure)
{
  if (parameters == nullptr || results == nullptr)
    return -1;
  // Unchecked as well: the step put in a ZxDistanceSearch and its parameters must belong together,
  // as each search below sets them up.
  const auto& p = static_cast<const Parameters&>(*parameters);
  for (std::uint32_t i = 0; i < results->Size(); ++i)
  {
    ZxFacePairDistance& record = (*results)[int(i)];
    // A record measured in an earlier step is not measured again, but its distance is still
    // compared with the bound.
    if ((record.flags & ZxFacePairPending) != 0)
    {
      // A failed measurement ends the step without pruning; records measured before it keep their
      // results.
      if (measure(*work, p, record) != 0)
        return -1;
      StoreMeasured(record, record.distance, false);
    }
    const double d = record.distance;
    // Stopping here lets the prune below drop records before more time is spent on them. In a
    // point step the bound becomes d itself, so the next walk passes this record, as bound > d no
    // longer holds, and goes on to the next.
    if (*bound > d)
    {
      *bound = pointStep ? d : d + p.Tolerance;
      break;
    }
    if (!pointStep && !iterate)
      break;
  }
  // Runs also when no record improved the bound, since the lower bounds may have been refined
  // since the last prune.
  PruneCandidates(*results, std::uint32_t(N), *bound, p.Tolerance);
  return 0;
}

// This and the next four functions share one signature so that each can serve as
// ZxDistanceSearch::step. They only bind StepWalk to a parameter class and a measuring function;
// the two trailing pointers, filled from search.extra, are ignored.
int PointFaceSearchStep(int N, ZxTrianglePairWork* work, const ZxGraphDistParam* parameters,
                        ZxArrayOfDistances* results, double* bound, bool iterate, void*, void*)
{
  return StepWalk<ZxGDParamPointMultiTess>(N, work, parameters, results, bound, iterate, true, MeasurePoint);
}

int CurveFaceSearchStep(int N, ZxTrianglePairWork* work, const ZxGraphDistParam* parameters,
                        ZxArrayOfDistances* results, double* bound, bool iterate, void*, void*)
{
  return StepWalk<ZxGDParamMultiTess>(N, work, parameters, results, bound, iterate, false, MeasureCurve);
}

int FacePairSearchStep(int N, ZxTrianglePairWork* work, const ZxGraphDistParam* parameters,
                       ZxArrayOfDistances* results, double* bound, bool iterate, void*, void*)
{
  return StepWalk<ZxGDParamMultiTess>(N, work, parameters, results, bound, iterate, false, MeasurePair);
}

int PointTessSearchStep(int N, ZxTrianglePairWork* work, const ZxGraphDistParam* parameters,
                        ZxArrayOfDistances* results, double* bound, bool iterate, void*, void*)
{
  return StepWalk<ZxGDPPointTess>(N, work, parameters, results, bound, iterate, true, MeasurePointTess);
}

int TessPairSearchStep(int N, ZxTrianglePairWork* work, const ZxGraphDistParam* parameters,
                       ZxArrayOfDistances* results, double* bound, bool iterate, void*, void*)
{
  return StepWalk<ZxGDPTessTess>(N, work, parameters, results, bound, iterate, false, MeasureTessPair);
}

// The final pass: every record still unmeasured is measured, until one comes under the
// tolerance. onHalf is called when the pass reaches the record at half the earlier count.
template <class Parameters, class Measure, class OnHalf>
int FinalPass(ZxTrianglePairWork& work, const Parameters& p, ZxArrayOfDistances& results, Measure measure,
              std::uint32_t half, OnHalf onHalf)
{
  // The index runs over the list in lower bound order, so the likeliest records come first and the
  // early stop has a good chance.
  for (std::uint32_t i = 0; i < results.Size(); ++i)
  {
    // If the last search left no more than half records, the callback is never called: with half 5
    // and 3 records remaining, the index ends at 2. Callers without progress pass 0xFFFFFFFF.
    if (i == half)
      onHalf();
    ZxFacePairDistance& record = results[int(i)];
    // Skips records that already have a distance and those known to give none.
    if (record.distance != DBL_MAX || MeasuredNothing(record))
      continue;
    if (measure(work, p, record) != 0)
      return -1;
    StoreMeasured(record, record.distance, true);
    // Only a record measured in this pass can end it. The records behind it stay unmeasured,
    // because nothing much nearer than the tolerance is left to find.
    if (record.distance < p.Tolerance)
      break;
  }
  return 0;
}

// Callers use entry i of the boxes fetched from this list for record i, so the list must have one
// entry per record, in record order and with repeats, and the records must not be sorted before
// the boxes are used.
ZxTArray<std::uint32_t> FaceList(const ZxArrayOfDistances& results, bool sideA)
{
  ZxTArray<int> faces;
  results.CollectFaceIndices(sideA, faces);
  ZxTArray<std::uint32_t> out;
  out.SetCapacity(faces.GetCount());
  for (int f : faces)
    out.Add(std::uint32_t(f));
  return out;
}

// The point of the direct answer and of the starts: the pair (face A or 0, face B or 0).
int OrZero(int face)
{
  return face != -1 ? face : 0;
}

// Stands in for the halfway callback of FinalPass in searches that report no progress.
void NoStep()
{
}
} // namespace

// ---- parameter classes ------------------------------------------------------------------------

ZxGDParamMultiTess::ZxGDParamMultiTess(const ZxAnyTessDataPointer* tessA, const ZxAnyTessDataPointer* tessB,
                                       const ZxMatrix* mA, const ZxMatrix* mB, int fA, int fB, double tolerance,
                                       double epsilon)
  : ZxGraphDistParam(tolerance, epsilon), matrixA(mA), matrixB(mB), faceA(fA), faceB(fB)
{
  // The pointer objects made here belong to this object, and the destructor deletes them. The
  // matrices are only referred to and must outlive it. A null tessellation allocates nothing, and
  // DistanceMinimize answers -1 on a null pointer.
  if (tessA != nullptr)
    pointerA = new ZxOneAnyTessDataPointer(tessA);
  if (tessB != nullptr)
    pointerB = new ZxOneAnyTessDataPointer(tessB);
}

// Builds the parameters of a curve search: side A becomes a ZxOneCurveTessPointer, and faceA is -1
// as there is no face to choose on a curve.
ZxGDParamMultiTess::ZxGDParamMultiTess(const ZxAnyTessData* curveTess, const ZxAnyTessDataPointer* tessB,
                                       const ZxMatrix* mA, const ZxMatrix* mB, int fB, double tolerance,
                                       double epsilon)
  : ZxGraphDistParam(tolerance, epsilon), matrixA(mA), matrixB(mB), faceA(-1), faceB(fB)
{
  if (curveTess != nullptr)
    pointerA = new ZxOneCurveTessPointer(curveTess);
  if (tessB != nullptr)
    pointerB = new ZxOneAnyTessDataPointer(tessB);
}

// Duplicates the owned pointer objects, since sharing them would make two destructors delete the
// same object. The matrix addresses are copied as they are.
ZxGDParamMultiTess::ZxGDParamMultiTess(const ZxGDParamMultiTess& source)
  : ZxGraphDistParam(source),
    pointerA(source.pointerA != nullptr ? source.pointerA->Duplicate() : nullptr),
    pointerB(source.pointerB != nullptr ? source.pointerB->Duplicate() : nullptr),
    matrixA(source.matrixA),
    matrixB(source.matrixB),
    faceA(source.faceA),
    faceB(source.faceB)
{
}

ZxGDParamMultiTess& ZxGDParamMultiTess::operator=(const ZxGDParamMultiTess& source)
{
  if (this == &source)
    return *this;
  ZxGraphDistParam::operator=(source);
  // Both duplicates are made before the old objects are deleted, so if Duplicate throws, the
  // members still point to live objects.
  ZxMultiTessPointer* a = source.pointerA != nullptr ? source.pointerA->Duplicate() : nullptr;
  ZxMultiTessPointer* b = source.pointerB != nullptr ? source.pointerB->Duplicate() : nullptr;
  delete pointerA;
  delete pointerB;
  pointerA = a;
  pointerB = b;
  matrixA = source.matrixA;
  matrixB = source.matrixB;
  faceA = source.faceA;
  faceB = source.faceB;
  return *this;
}

ZxGDParamMultiTess::~ZxGDParamMultiTess()
{
  delete pointerA;
  delete pointerB;
}

// Owns its pointer object in the same way as ZxGDParamMultiTess, and borrows the matrix.
ZxGDParamPointMultiTess::ZxGDParamPointMultiTess(const ZxgVector3d& p, const ZxAnyTessDataPointer* tess,
                                                 const ZxMatrix* m, int f, double tolerance, double epsilon)
  : ZxGraphDistParam(tolerance, epsilon), point(p), matrix(m), face(f)
{
  if (tess != nullptr)
    pointer = new ZxOneAnyTessDataPointer(tess);
}

ZxGDParamPointMultiTess::ZxGDParamPointMultiTess(const ZxGDParamPointMultiTess& source)
  : ZxGraphDistParam(source),
    point(source.point),
    pointer(source.pointer != nullptr ? source.pointer->Duplicate() : nullptr),
    matrix(source.matrix),
    face(source.face)
{
}

ZxGDParamPointMultiTess& ZxGDParamPointMultiTess::operator=(const ZxGDParamPointMultiTess& source)
{
  if (this == &source)
    return *this;
  ZxGraphDistParam::operator=(source);
  // Duplicate first, delete after, so that pointer never refers to a deleted object while copying
  // can still fail.
  ZxMultiTessPointer* copy = source.pointer != nullptr ? source.pointer->Duplicate() : nullptr;
  delete pointer;
  pointer = copy;
  point = source.point;
  matrix = source.matrix;
  face = source.face;
  return *this;
}

ZxGDParamPointMultiTess::~ZxGDParamPointMultiTess()
{
  delete pointer;
}

ZxGDPPointTess::~ZxGDPPointTess() = default;
ZxGDPTessTess::~ZxGDPTessTess() = default;
ZxGraphicDistance::~ZxGraphicDistance() = default;

// ---- shared machinery ---------------------------------------------------------------------------

int RunDistanceSearch(ZxDistanceSearch& search)
{
  // Repeats the step of the search until the list settles, and leaves the lowered bound in
  // search.bound, where the next phase picks it up. The interrupt is checked once on entry and not
  // between steps; longer loops in the callers check it themselves.
  if (search.parameters == nullptr || search.results == nullptr)
    return -1;
  if (DistanceInterrupted())
    return -1;
  const std::uint32_t n = search.results->Size();
  // With no more records than asked for there is nothing to prune, so no record is measured here;
  // that is left to FinalPass.
  if (n <= std::uint32_t(search.N) || n == 0)
    return 0;
  ZxTrianglePairWork work(search.parameters->Epsilon, search.parameters->Tolerance);
  for (;;)
  {
    const std::uint32_t before = search.results->Size();
    if (search.step(search.N, &work, search.parameters, search.results, &search.bound, search.iterate,
                    search.extraFlag ? search.extra[0] : nullptr, search.extraFlag ? search.extra[1] : nullptr) != 0)
      return -1;
    const std::uint32_t after = search.results->Size();
    // Ends when the list is down to N or a step drops nothing. With N = 1, a list going 100, 40,
    // 40 ends after the second step, and FinalPass measures what is still open.
    const bool settled = after <= std::uint32_t(search.N) || after == before;
    if (!search.iterate || settled)
      break;
  }
  return 0;
}

// Entry for callers outside: mode 0 is the only one accepted, and N is taken from the results.
// Returns the number of records left, or -1 for another mode.
int PruneDistanceCandidates(ZxArrayOfDistances& results, int mode, double bound, double tolerance)
{
  if (mode != 0)
    return -1;
  return PruneCandidates(results, results.GetRequestedCount(), bound, tolerance);
}

namespace
{
int PruneCandidates(ZxArrayOfDistances& results, std::uint32_t N, double bound, double tolerance)
{
  // Squared to compare with the lower bounds. A bound of DBL_MAX stays DBL_MAX, so without a limit
  // no record is marked for removal.
  const double bound2 = Square(bound);
  ZxSArray<ZxFacePairDistance>& records = results.Records();
  for (ZxFacePairDistance& record : records)
  {
    // The tolerance gives records at the edge some slack: with bound 3 and tolerance 0.01, a lower
    // bound of 9.005 stays and 9.02 goes.
    if (record.lowerBound - tolerance > bound2)
      record.flags = std::uint8_t(record.flags & ~ZxFacePairKept);
  }
  // Brings the kept records to the front, so that the count k below is also the place to cut.
  results.SortByKept();
  std::uint32_t k = 0;
  while (k < records.GetCount() && (records[int(k)].flags & ZxFacePairKept) != 0)
    ++k;
  // Enough records passed, or there were fewer than N to begin with: only those that passed
  // remain, which may be less than N or none.
  if (k >= N || records.GetCount() < N)
  {
    records.SetSize(k);
  }
  else
  {
    // Make up N with the nearest of the others, not with whichever the sort left first.
    SortRange(results, k, records.GetCount() - k, CompareFacePairLowerBound);
    // With N = 3, ten records and k = 1, the two nearest of the other nine are taken in. They get
    // the kept flag back, so each record left after a prune carries it.
    records.SetSize(N);
    for (ZxFacePairDistance& record : records)
      record.flags = std::uint8_t(record.flags | ZxFacePairKept);
    k = N;
  }
  // Restores the lower bound order, disturbed by the sort on the kept flag, because the next walk
  // starts at the head. k is 0 only when the list is empty.
  if (k > 0)
    results.SortByLowerBound();
  return int(records.GetCount());
}
} // namespace

double SqDistPointToBox(const double point[3], const ZxgBoundingBox& box, double nearest[3])
{
  // An invalid box counts as infinitely far, and nearest falls back to the point so that it is
  // always set.
  if (!IsValidBoundingBox(box))
  {
    nearest[0] = point[0];
    nearest[1] = point[1];
    nearest[2] = point[2];
    return DBL_MAX;
  }
  double sum = 0.0;
  for (int i = 0; i < 3; ++i)
  {
    // Clamping each axis gives the nearest point of the box: for (5, 1, 0) and a box from 0 to 2
    // on each axis it is (2, 1, 0), with squared distance 9. A point inside gives 0.
    nearest[i] = std::clamp(point[i], box.min[i], box.max[i]);
    const double d = point[i] - nearest[i];
    sum += d * d;
  }
  return sum;
}

// The smallest squared distance to the boxes, or DBL_MAX when the list is empty or has no valid
// box.
double MinSqDistPointToBoxes(const double point[3], const ZxSArray<ZxgBoundingBox>& boxes, double tolerance)
{
  double best = DBL_MAX;
  double nearest[3];
  for (const ZxgBoundingBox& box : boxes)
  {
    const double d = SqDistPointToBox(point, box, nearest);
    // The tolerance is compared with the squared distance. The first box this close ends the scan,
    // so the result may be slightly more than the true minimum.
    if (d <= tolerance)
      return d;
    if (d < best)
      best = d;
  }
  return best;
}

double MinSqDistBoxesToBoxes(const ZxSArray<ZxgBoundingBox>& boxesA, const ZxSArray<ZxgBoundingBox>& boxesB,
                             double tolerance)
{
  double best = DBL_MAX;
  for (const ZxgBoundingBox& a : boxesA)
  {
    for (const ZxgBoundingBox& b : boxesB)
    {
      // BoxToBoxDistance is squared here to match the squared lower bounds this result replaces.
      const double d = Square(BoxToBoxDistance(a, b));
      if (d <= tolerance)
        return d;
      if (d < best)
        best = d;
    }
  }
  return best;
}

// Fills results, emptied first, with a record for each valid box within bound2, sorted by lower
// bound. Entries of subset are indices into boxes; without a subset all boxes are tried. The
// search argument is optional and allows pruning along the way.
int CollectPointFaceCandidates(const double point[3], const ZxSArray<ZxgBoundingBox>& boxes, double bound2,
                               ZxArrayOfDistances& results, const ZxTArray<std::uint32_t>* subset,
                               ZxDistanceSearch* search)
{
  ZxSArray<ZxFacePairDistance>& records = results.Records();
  records.SetSize(0);
  const std::uint32_t n = subset != nullptr ? subset->GetCount() : boxes.GetCount();
  records.Reallocate(std::min(n, kReserveLimit));
  std::uint32_t threshold = kFirstPartialSearch;
  double nearest[3];
  for (std::uint32_t i = 0; i < n; ++i)
  {
    const std::uint32_t face = subset != nullptr ? (*subset)[int(i)] : i;
    if (search != nullptr && records.GetCount() >= threshold)
    {
      results.SortByLowerBound();
      // If the nearest record was measured before, another search is skipped and only the
      // threshold moves on.
      if ((records[0].flags & ZxFacePairPending) != 0)
      {
        search->results = &results;
        RunDistanceSearch(*search);
        // The bound is only ever lowered, and only by a real measurement of the record now at the
        // head. Boxes still to come are then held to the tighter limit.
        if (records.GetCount() > 0 && (records[0].flags & ZxFacePairPending) == 0 &&
            Square(records[0].distance) < bound2)
          bound2 = Square(records[0].distance);
      }
      threshold = records.GetCount() + kPointPartialSearchEvery;
    }
    const ZxgBoundingBox& box = boxes[int(face)];
    if (!IsValidBoundingBox(box))
      continue;
    const double lb = SqDistPointToBox(point, box, nearest);
    // A box exactly at the bound is still accepted. Side A has no faces here, so faceA is 0.
    if (lb <= bound2)
      records.Add(NewCandidate(lb, 0, int(face)));
  }
  results.SortByLowerBound();
  return 0;
}

// The pair version of the collection above: tries each box of A with each box of B, and answers -1
// when interrupted or when a partial search fails. When a search is given, its bound is the
// starting value.
int CollectFacePairCandidates(const ZxSArray<ZxgBoundingBox>& boxesA, const ZxSArray<ZxgBoundingBox>& boxesB,
                              double bound2, ZxArrayOfDistances& results, const ZxTArray<std::uint32_t>* subsetA,
                              const ZxTArray<std::uint32_t>* subsetB, ZxDistanceSearch* search)
{
  ZxSArray<ZxFacePairDistance>& records = results.Records();
  records.SetSize(0);
  const std::uint32_t nA = subsetA != nullptr ? subsetA->GetCount() : boxesA.GetCount();
  const std::uint32_t nB = subsetB != nullptr ? subsetB->GetCount() : boxesB.GetCount();
  double current = search != nullptr ? search->bound : DBL_MAX;
  std::uint32_t threshold = kFirstPartialSearch;
  // The product is formed in 64 bits: 100000 by 100000 faces would wrap around in 32 bits.
  records.Reallocate(std::uint32_t(std::min<std::uint64_t>(std::uint64_t(nA) * nB, kReserveLimit)));
  for (std::uint32_t i = 0; i < nA; ++i)
  {
    if (DistanceInterrupted())
      return -1;
    const std::uint32_t a = subsetA != nullptr ? (*subsetA)[int(i)] : i;
    const ZxgBoundingBox& boxA = boxesA[int(a)];
    if (!IsValidBoundingBox(boxA))
      continue;
    // Checked once per face of A, not per pair, because sorting and pruning must not happen within
    // a row. The list can therefore overshoot: 24999 records and 10000 faces in B may give 34999
    // before the next check.
    if (search != nullptr && records.GetCount() >= threshold)
    {
      results.SortByLowerBound();
      if ((records[0].flags & ZxFacePairPending) != 0)
      {
        search->bound = current;
        search->results = &results;
        if (RunDistanceSearch(*search) != 0)
          return -1;
        // The search may have lowered its bound; the rows that follow are filtered with its
        // square.
        current = search->bound;
        bound2 = Square(current);
      }
      threshold = records.GetCount() + kPairPartialSearchEvery;
    }
    for (std::uint32_t j = 0; j < nB; ++j)
    {
      const std::uint32_t b = subsetB != nullptr ? (*subsetB)[int(j)] : j;
      const ZxgBoundingBox& boxB = boxesB[int(b)];
      if (!IsValidBoundingBox(boxB))
        continue;
      const double lb = Square(BoxToBoxDistance(boxA, boxB));
      if (lb <= bound2)
        records.Add(NewCandidate(lb, int(a), int(b)));
    }
  }
  results.SortByLowerBound();
  return 0;
}

// The records in out are kept through grid.recordCache, so use them while the grid is alive and do
// not delete them.
int GetCandidateTriangleBoxes(ZxGridBox& grid, const ZxMultiTessPointer& pointer, const ZxTArray<std::uint32_t>& faces,
                              const ZxMatrix* matrix, double tolerance, ZxSArray<sFACETRIANGLESBOXES*>& out,
                              const ZxTArray<std::uint32_t>* extra)
{
  return pointer.GetFaceTrianglesBoxes(faces, matrix, tolerance, out, grid.recordCache, extra);
}

// Fills out with one entry per entry of faces, so repeated faces share a record. For faces 4, 7, 4
// the boxes are computed twice, and the third entry takes the record of the first from the cache.
int GetTessArrayTriangleBoxes(ZxGridBox& grid, const ZxArrayOfTessData* array, const ZxTArray<std::uint32_t>& faces,
                              const ZxMatrix* matrix, double tolerance, ZxSArray<sFACETRIANGLESBOXES*>& out)
{
  out.SetSize(0);
  out.SetCapacity(faces.GetCount());
  out.SetSize(faces.GetCount());
  const std::uint32_t count = array->elements.GetCount();
  // For each array element, the index of its record in the cache, or -1 while not computed. The
  // table is local, so a later call computes its faces afresh.
  ZxTArray<int> position;
  position.SetCapacity(count);
  position.SetSize(count);
  for (std::uint32_t e = 0; e < count; ++e)
    position[int(e)] = -1;
  for (std::uint32_t i = 0; i < faces.GetCount(); ++i)
  {
    const std::uint32_t f = faces[int(i)];
    ZxStrongAssert(f < count);
    if (position[int(f)] == -1)
    {
      sFACETRIANGLESBOXES* record = nullptr;
      const ZxPtr<ZxPoolOfPoints> pool(GetTessArrayElementPool(*array, f));
      ComputeFaceTrianglesBoxesOfTess(ArrayFace(*array, int(f)).triangles, pool, matrix, tolerance, record);
      position[int(f)] = int(grid.recordCache.Add(record));
      out[int(i)] = record;
    }
    else
    {
      out[int(i)] = grid.recordCache[position[int(f)]];
    }
  }
  return 0;
}

// Fills the pointer's own point list with the transformed vertices of the polyline. It must run
// before the curve is measured. A missing tessellation or one that is not a wire leaves the list
// empty and still gives 0.
int LoadCurvePoints(ZxOneCurveTessPointer& pointer, const ZxMatrix* matrix)
{
  ZxTStructArray<ZxgVector3d>& points = pointer.GetPoints();
  points.SetSize(0);
  const ZxAnyTessData* tess = pointer.GetCurveTess();
  if (tess == nullptr || !tess->IsKindOf(ZxTypeId_WireTessData))
    return 0;
  const float* c = tess->GetCoordinates();
  // Three floats make a point; an incomplete rest is ignored, so 10 values give 3 points.
  const std::uint32_t n = tess->GetCoordinateCount() / 3;
  points.SetCapacity(n);
  for (std::uint32_t i = 0; i < n; ++i)
  {
    double p[3] = {c[3 * i], c[3 * i + 1], c[3 * i + 2]};
    TransformPoint(matrix, p, p, true);
    points.Add(ZxgVector3d(p));
  }
  return 0;
}

// ---- point against a tessellated body -------------------------------------------------------

int ZxGraphDistancePointMultiTess::DistanceMinimize(const ZxGDParamPointMultiTess& p, ZxArrayOfDistances& results,
                                                    double maxDistance)
{
  if (p.pointer == nullptr)
    return -1;
  ZxTrianglePairWork work(p.Epsilon, p.Tolerance);
  const double* point = p.point.AsArray();
  // A fixed face needs neither grid nor pruning. Here an unusable face is an error, as there is no
  // other candidate to fall back on.
  if (p.face != -1)
  {
    ZxFacePairDistance record;
    record.faceA = -1;
    record.faceB = p.face;
    if (MeasurePoint(work, p, record) != 0 || record.distance >= kZxNothingMeasured)
      return -1;
    record.flags = ZxFacePairKept | ZxFacePairMeasured;
    results.Records().Add(record);
    return 0;
  }
  ZxGridBox grid(p.pointer, p.matrix, kGridCells, kGridCells, kGridCells, p.Tolerance);
  if (grid.GetStatus() != 0)
    return -1;
  ZxDistanceSearch search;
  search.N = int(results.GetRequestedCount());
  search.parameters = &p;
  search.results = &results;
  search.step = PointFaceSearchStep;
  search.bound = maxDistance;
  search.iterate = true;

  double bound2 = DBL_MAX;
  ZxTArray<std::uint32_t> subset;
  bool useSubset = false;
  // With a limit, the grid cells are filtered first and only the elements of cells within reach
  // are tried. The limit applies to box distances, so a face farther than maxDistance can be
  // answered if its box is within it. If no box is within reach, the answer is 0 with no records.
  if (maxDistance < DBL_MAX)
  {
    bound2 = Square(maxDistance);
    // In this list faceB holds the index of a grid cell, not of a face.
    ZxArrayOfDistances cells(1);
    CollectPointFaceCandidates(point, grid.cellBoxes, bound2, cells, nullptr, nullptr);
    grid.GetElementsOfCells(FaceList(cells, false), subset);
    useSubset = true;
  }
  else
  {
    // Without a limit, face 0 supplies one: at distance 5 only boxes with a squared distance up to
    // 25 plus the tolerance become candidates. This record is thrown away; the face is collected
    // again like the others. If it has no usable triangle, the search starts unbounded.
    ZxFacePairDistance first;
    first.faceB = 0;
    if (MeasurePoint(work, p, first) != 0)
      return -1;
    if (first.distance < kZxNothingMeasured)
    {
      search.bound = first.distance;
      bound2 = SquarePlus(first.distance, p.Tolerance);
    }
  }
  CollectPointFaceCandidates(point, grid.elementBoxes, bound2, results, useSubset ? &subset : nullptr, &search);
  search.results = &results;
  if (RunDistanceSearch(search) != 0)
    return -1;

  // Triangle boxes cost time to build, so they are used only while records are unmeasured and the
  // list holds at least twice the number asked for.
  if (results.CountMeasured() != results.Size() && results.Size() >= 2 * results.GetRequestedCount())
  {
    ZxSArray<sFACETRIANGLESBOXES*> boxes;
    // A failure here only means that the refinement is skipped; the final pass still measures the
    // remaining records.
    if (GetCandidateTriangleBoxes(grid, *p.pointer, FaceList(results, false), p.matrix, p.Tolerance, boxes, nullptr) ==
        0)
    {
      for (std::uint32_t i = 0; i < results.Size(); ++i)
      {
        if (DistanceInterrupted())
          return -1;
        // Replaces the bound from the box of the whole face by a tighter one from its triangle
        // boxes. The order of the list is left alone until the next prune, so that boxes and
        // records keep matching.
        results[int(i)].lowerBound = MinSqDistPointToBoxes(point, boxes[int(i)]->boxes, p.Tolerance);
      }
      if (RunDistanceSearch(search) != 0)
        return -1;
    }
  }
  if (FinalPass(work, p, results, MeasurePoint, 0xFFFFFFFFu, NoStep) != 0)
    return -1;
  return FinishAnswer(results);
}

// ---- curve polyline against a tessellated body ----------------------------------------------

int ZxGraphDistanceCurveMultiTess::DistanceMinimize(const ZxGDParamMultiTess& p, ZxArrayOfDistances& results,
                                                    double maxDistance)
{
  if (p.pointerA == nullptr || p.pointerB == nullptr || p.pointerA->Kind() != 5)
    return -1;
  ZxTrianglePairWork work(p.Epsilon, p.Tolerance);
  auto& curve = static_cast<ZxOneCurveTessPointer&>(*p.pointerA);
  // Done before any measurement, including the direct one for a fixed face.
  LoadCurvePoints(curve, p.matrixA);
  if (p.faceB != -1)
  {
    ZxFacePairDistance record;
    record.faceA = 0;
    record.faceB = p.faceB;
    if (MeasureCurve(work, p, record) != 0 || record.distance >= kZxNothingMeasured)
      return -1;
    record.flags = ZxFacePairKept | ZxFacePairMeasured;
    results.Records().Add(record);
    return 0;
  }
  ZxGridBox grid(p.pointerB, p.matrixB, kGridCells, kGridCells, kGridCells, p.Tolerance);
  if (grid.GetStatus() != 0)
    return -1;
  ZxDistanceSearch search;
  search.N = int(results.GetRequestedCount());
  search.parameters = &p;
  search.results = &results;
  search.step = CurveFaceSearchStep;
  search.bound = maxDistance;
  search.iterate = true;
  // Unlike the other searches, this one takes no first measurement: without maxDistance every pair
  // with valid boxes is a candidate until a partial search lowers the bound.
  const double bound2 = maxDistance < DBL_MAX ? Square(maxDistance) : DBL_MAX;

  ZxSArray<ZxgBoundingBox> curveBoxes;
  if (p.pointerA->ComputeFaceBoxes(curveBoxes, p.matrixA, nullptr) != 0)
    return -1;
  if (CollectFacePairCandidates(curveBoxes, grid.elementBoxes, bound2, results, nullptr, nullptr, &search) != 0)
    return -1;
  search.results = &results;
  if (RunDistanceSearch(search) != 0)
    return -1;
  if (results.CountMeasured() != results.Size() && results.Size() >= 2 * results.GetRequestedCount())
  {
    ZxSArray<sFACETRIANGLESBOXES*> boxes;
    if (GetCandidateTriangleBoxes(grid, *p.pointerB, FaceList(results, false), p.matrixB, p.Tolerance, boxes,
                                  nullptr) == 0)
    {
      for (std::uint32_t i = 0; i < results.Size(); ++i)
      {
        if (DistanceInterrupted())
          return -1;
        // Uses all the curve's boxes, not just the one named by faceA, because MeasureCurve also
        // measures the whole curve.
        results[int(i)].lowerBound = MinSqDistBoxesToBoxes(curveBoxes, boxes[int(i)]->boxes, p.Tolerance);
      }
      if (RunDistanceSearch(search) != 0)
        return -1;
    }
  }
  if (FinalPass(work, p, results, MeasureCurve, 0xFFFFFFFFu, NoStep) != 0)
    return -1;
  return FinishAnswer(results);
}

// ---- body against body ----------------------------------------------------------------------

int ZxGraphDistanceMultiTess::DistanceMinimize(const ZxGDParamMultiTess& p, ZxArrayOfDistances& results,
                                               double maxDistance)
{
  if (p.pointerA == nullptr || p.pointerB == nullptr)
    return -1;
  ZxTrianglePairWork work(p.Epsilon, p.Tolerance);
  std::uint32_t count = 0;
  // Called only to see that both sides have data; the count is not used.
  if (p.pointerA->GetData(count) == nullptr || p.pointerB->GetData(count) == nullptr)
    return -1;
  ZxGridBox gridA(p.pointerA, p.matrixA, kGridCells, kGridCells, kGridCells, p.Tolerance);
  ZxGridBox gridB(p.pointerB, p.matrixB, kGridCells, kGridCells, kGridCells, p.Tolerance);
  if (p.faceA != -1 && p.faceB != -1)
  {
    ZxFacePairDistance record;
    record.faceA = p.faceA;
    record.faceB = p.faceB;
    if (MeasurePair(work, p, record) != 0 || record.distance >= kZxNothingMeasured)
      return -1;
    record.flags = ZxFacePairKept | ZxFacePairMeasured;
    results.Records().Add(record);
    return 0;
  }
  // Checked only now because the fixed pair above uses neither grid and can be answered even if
  // building one failed.
  if (gridA.GetStatus() != 0 || gridB.GetStatus() != 0)
    return -1;
  ZxDistanceSearch search;
  search.N = int(results.GetRequestedCount());
  search.parameters = &p;
  search.results = &results;
  search.step = FacePairSearchStep;
  search.bound = maxDistance;
  search.iterate = true;
  double bound2 = DBL_MAX;
  if (maxDistance < DBL_MAX)
  {
    bound2 = Square(maxDistance);
  }
  else
  {
    ZxFacePairDistance first;
    // A fixed face is respected in the first measurement: faceA 7 and no faceB gives the pair (7,
    // 0).
    first.faceA = OrZero(p.faceA);
    first.faceB = OrZero(p.faceB);
    if (MeasurePair(work, p, first) != 0)
      return -1;
    if (first.distance < kZxNothingMeasured)
    {
      search.bound = first.distance;
      bound2 = SquarePlus(first.distance, p.Tolerance);
    }
  }
  DistanceProgressStep();
  ZxTArray<std::uint32_t> onlyA, onlyB;
  if (p.faceA != -1)
    onlyA.Add(std::uint32_t(p.faceA));
  if (p.faceB != -1)
    onlyB.Add(std::uint32_t(p.faceB));
  // From here a search runs a single step, which measures at most one record. This holds for the
  // partial searches of the collection too.
  search.iterate = false;
  if (CollectFacePairCandidates(gridA.elementBoxes, gridB.elementBoxes, bound2, results,
                                p.faceA != -1 ? &onlyA : nullptr, p.faceB != -1 ? &onlyB : nullptr, &search) != 0)
    return -1;
  DistanceProgressStep();
  search.results = &results;
  if (RunDistanceSearch(search) != 0)
    return -1;
  DistanceProgressStep();
  // Taken before the refinement, which may shorten the list, so the halfway progress step of the
  // final pass can fall away.
  const std::uint32_t half = results.Size() / 2;
  if (results.CountMeasured() != results.Size() && results.Size() >= 2 * results.GetRequestedCount())
  {
    ZxSArray<sFACETRIANGLESBOXES*> boxesA, boxesB;
    // The two lists run in parallel: entry i of boxesA and of boxesB both belong to record i.
    if (GetCandidateTriangleBoxes(gridB, *p.pointerB, FaceList(results, false), p.matrixB, p.Tolerance, boxesB,
                                  nullptr) == 0 &&
        GetCandidateTriangleBoxes(gridA, *p.pointerA, FaceList(results, true), p.matrixA, p.Tolerance, boxesA,
                                  nullptr) == 0)
    {
      for (std::uint32_t i = 0; i < results.Size(); ++i)
      {
        if (DistanceInterrupted())
          return -1;
        results[int(i)].lowerBound =
          MinSqDistBoxesToBoxes(boxesA[int(i)]->boxes, boxesB[int(i)]->boxes, p.Tolerance);
      }
      if (results.Size() < kIterateBelow)
        search.iterate = true;
      if (RunDistanceSearch(search) != 0)
        return -1;
    }
  }
  if (FinalPass(work, p, results, MeasurePair, half, DistanceProgressStep) != 0)
    return -1;
  // The status is held back so that the last progress step is reported on -1 as well.
  const int status = FinishAnswer(results);
  DistanceProgressStep();
  return status;
}

// ---- the tessellation-array variants --------------------------------------------------------

int DistanceMinimizePointTess(const ZxGDPPointTess& p, ZxArrayOfDistances& results, double maxDistance)
{
  // The same course as the point search above, but on an array of tessellated faces, where an
  // element's index serves as its face number.
  if (p.array == nullptr || p.array->elements.GetCount() == 0)
    return -1;
  ZxGridBox grid(*p.array, p.matrix, kGridCells, kGridCells, kGridCells, p.Tolerance);
  ZxTrianglePairWork work(p.Epsilon, p.Tolerance);
  const double* point = p.point.AsArray();
  if (p.face != -1)
  {
    ZxFacePairDistance record;
    record.faceA = -1;
    record.faceB = p.face;
    MeasurePointTess(work, p, record);
    // MeasurePointTess always returns 0, so a face without a result shows only in the distance.
    if (record.distance >= kZxNothingMeasured)
      return -1;
    record.lowerBound = DBL_MAX;
    record.flags = ZxFacePairKept | ZxFacePairMeasured;
    results.Records().Add(record);
    return 0;
  }
  if (grid.GetStatus() != 0)
    return -1;
  ZxDistanceSearch search;
  search.N = int(results.GetRequestedCount());
  search.parameters = &p;
  search.results = &results;
  search.step = PointTessSearchStep;
  search.bound = maxDistance;
  search.iterate = true;
  double bound2 = DBL_MAX;
  ZxTArray<std::uint32_t> subset;
  bool useSubset = false;
  if (maxDistance < DBL_MAX)
  {
    bound2 = Square(maxDistance);
    ZxArrayOfDistances cells(1);
    CollectPointFaceCandidates(point, grid.cellBoxes, bound2, cells, nullptr, nullptr);
    grid.GetElementsOfCells(FaceList(cells, false), subset);
    useSubset = true;
  }
  else
  {
    ZxFacePairDistance first;
    first.faceB = 0;
    MeasurePointTess(work, p, first);
    if (first.distance < kZxNothingMeasured)
    {
      search.bound = first.distance;
      bound2 = Square(first.distance);
    }
  }
  CollectPointFaceCandidates(point, grid.elementBoxes, bound2, results, useSubset ? &subset : nullptr, &search);
  search.results = &results;
  if (RunDistanceSearch(search) != 0)
    return -1;
  if (results.CountMeasured() != results.Size() && results.Size() >= 2 * results.GetRequestedCount())
  {
    ZxSArray<sFACETRIANGLESBOXES*> boxes;
    // Always succeeds, so unlike the search on a tessellated body there is no case in which the
    // refinement is skipped.
    GetTessArrayTriangleBoxes(grid, p.array, FaceList(results, false), p.matrix, p.Tolerance, boxes);
    for (std::uint32_t i = 0; i < results.Size(); ++i)
    {
      if (DistanceInterrupted())
        return -1;
      results[int(i)].lowerBound = MinSqDistPointToBoxes(point, boxes[int(i)]->boxes, p.Tolerance);
    }
    if (RunDistanceSearch(search) != 0)
      return -1;
  }
  if (FinalPass(work, p, results, MeasurePointTess, 0xFFFFFFFFu, NoStep) != 0)
    return -1;
  return FinishAnswer(results);
}

// Follows the search of body against body phase by phase, with array elements as faces. An empty
// array on either side is refused, since the first measurement falls back on element 0.
int DistanceMinimizeTessTess(const ZxGDPTessTess& p, ZxArrayOfDistances& results, double maxDistance)
{
  if (p.arrayA == nullptr || p.arrayB == nullptr || p.arrayA->elements.GetCount() == 0 ||
      p.arrayB->elements.GetCount() == 0)
    return -1;
  ZxGridBox gridA(*p.arrayA, p.matrixA, kGridCells, kGridCells, kGridCells, p.Tolerance);
  ZxGridBox gridB(*p.arrayB, p.matrixB, kGridCells, kGridCells, kGridCells, p.Tolerance);
  ZxTrianglePairWork work(p.Epsilon, p.Tolerance);
  if (p.faceA != -1 && p.faceB != -1)
  {
    ZxFacePairDistance record;
    record.faceA = p.faceA;
    record.faceB = p.faceB;
    MeasureTessPair(work, p, record);
    if (record.distance >= kZxNothingMeasured)
      return -1;
    record.flags = ZxFacePairKept | ZxFacePairMeasured;
    results.Records().Add(record);
    return 0;
  }
  if (gridA.GetStatus() != 0 || gridB.GetStatus() != 0)
    return -1;
  ZxDistanceSearch search;
  search.N = int(results.GetRequestedCount());
  search.parameters = &p;
  search.results = &results;
  search.step = TessPairSearchStep;
  search.bound = maxDistance;
  search.iterate = true;
  double bound2 = DBL_MAX;
  if (maxDistance < DBL_MAX)
  {
    bound2 = Square(maxDistance);
  }
  else
  {
    ZxFacePairDistance first;
    first.faceA = OrZero(p.faceA);
    first.faceB = OrZero(p.faceB);
    MeasureTessPair(work, p, first);
    if (first.distance < kZxNothingMeasured)
    {
      search.bound = first.distance;
      bound2 = SquarePlus(first.distance, p.Tolerance);
    }
  }
  DistanceProgressStep();
  ZxTArray<std::uint32_t> onlyA, onlyB;
  if (p.faceA != -1)
    onlyA.Add(std::uint32_t(p.faceA));
  if (p.faceB != -1)
    onlyB.Add(std::uint32_t(p.faceB));
  search.iterate = false;
  if (CollectFacePairCandidates(gridA.elementBoxes, gridB.elementBoxes, bound2, results,
                                p.faceA != -1 ? &onlyA : nullptr, p.faceB != -1 ? &onlyB : nullptr, &search) != 0)
    return -1;
  DistanceProgressStep();
  search.results = &results;
  if (RunDistanceSearch(search) != 0)
    return -1;
  DistanceProgressStep();
  const std::uint32_t half = results.Size() / 2;
  if (results.CountMeasured() != results.Size() && results.Size() >= 2 * results.GetRequestedCount())
  {
    ZxSArray<sFACETRIANGLESBOXES*> boxesA, boxesB;
    // Each side uses the cache of its own grid, so the records of A and B do not mix.
    GetTessArrayTriangleBoxes(gridB, p.arrayB, FaceList(results, false), p.matrixB, p.Tolerance, boxesB);
    GetTessArrayTriangleBoxes(gridA, p.arrayA, FaceList(results, true), p.matrixA, p.Tolerance, boxesA);
    for (std::uint32_t i = 0; i < results.Size(); ++i)
    {
      if (DistanceInterrupted())
        return -1;
      results[int(i)].lowerBound = MinSqDistBoxesToBoxes(boxesA[int(i)]->boxes, boxesB[int(i)]->boxes, p.Tolerance);
    }
    // A short list is worth repeating the step for; a long one gets one step, and the final pass
    // measures the rest.
    if (results.Size() < kIterateBelow)
      search.iterate = true;
    if (RunDistanceSearch(search) != 0)
      return -1;
  }
  DistanceProgressStep();
  if (FinalPass(work, p, results, MeasureTessPair, half, DistanceProgressStep) != 0)
    return -1;
  const int status = FinishAnswer(results);
  DistanceProgressStep();
  return status;
}
