/*
 * Runs a whole comparison of two model lists and turns it into one found flag per model.
 * CompareZxSurfaces sets the module state, builds a record tree per list and starts the sweep,
 * which hands the usable records one by one to CompareOneFace. That matches edge samples in both
 * directions and splits the face along the edges crossing it; ClassifyFaceTriangles then tests a
 * point of each resulting triangle against the other list. The current face, the progress count
 * and the callbacks are globals, so two calls must not overlap.
 */
#include "compare/ZxFaceComparison.h"

#include <cmath>
#include <cstdlib>

#include <zx/base/ZxStrongAssertFailed.h>
#include <zx/model/ZxStep.h>
#include <zx/surfaces/ZxgSurface.h>
#include <zx/tess/ZxGraphicParameters.h>
#include <zx/tess/ZxPoolOfPoints.h>

#include "compare/ZxEdgeIdentity.h"
#include "compare/ZxEdgeSamples.h"
#include "compare/ZxFaceGroupDebug.h"
#include "compare/ZxFacePreparation.h"
#include "compare/ZxPointOnFace.h"

namespace
{
ZxFaceRecordNode* RootOf(const ZxFaceCompareRecord& record)
{
  ZxFaceRecordNode* node = record.leaf;
  while (node != nullptr && node->parent != nullptr)
    node = node->parent;
  return node;
}

const ZxSolidFaceTessData& FirstOf(const ZxPtr<ZxArrayOfTessData>& tessellation)
{
  // The type test guards the static cast below; an empty or foreign tessellation throws instead.
  if (tessellation.IsNull() || tessellation->elements.GetCount() == 0 || tessellation->elements[0].IsNull() ||
      !tessellation->elements[0]->IsKindOf(ZxTypeId_SolidFaceTessData))
    throw ZxStrongAssertFailed();
  return static_cast<const ZxSolidFaceTessData&>(*tessellation->elements[0]);
}

// Everything one call makes, released on every return (an exception included).
struct CallState
{
  // Members are destroyed after the destructor body and in reverse order, so the guards outlive
  // the records, which point at the models without counting a reference.
  ZxSArray<ZxStepProtectedInMemory> guards;
  ZxSArray<ZxFaceCompareRecord*> recordsA, recordsB;
  ZxFaceRecordNode* rootA = nullptr;
  ZxFaceRecordNode* rootB = nullptr;
  ZxGraphicParameters parameters{500.0, 20.0, 5};

  CallState() = default;
  CallState(const CallState&) = delete;
  CallState& operator=(const CallState&) = delete;
  ~CallState()
  {
    Release(rootA, recordsA);
    Release(rootB, recordsB);
    // The parameters are a member of this object, so the global pointer to them must not outlast
    // it.
    CompareGraphicParameters = nullptr;
    CompareCurrentFace = nullptr;
    CompareLastMatchedFace = nullptr;
    CompareDebugSet = nullptr;
    // Only the pointers are cleared; the reference taken on each set belongs to the caller.
    for (ZxSet*& set : CompareOutSets)
      set = nullptr;
  }
  static void Release(ZxFaceRecordNode* root, ZxSArray<ZxFaceCompareRecord*>& records)
  {
    // Once a tree exists it owns the records, and deleting them through the list as well would
    // free them twice. If building stopped before there was a root, the list is the only way to
    // reach them.
    if (root != nullptr)
    {
      DeleteFaceRecordTree(root);
      delete root;
      return;  // the tree held every record
    }
    for (ZxFaceCompareRecord* r : records)
      delete r;
  }
};
} // namespace

int FaceStatesToCompareResults(const ZxSArray<ZxFaceCompareRecord*>& records, ZxSArray<ZxCompareResult>& results)
{
  results.SetSize(records.GetCount());
  // Undecided, not found and unusable all read as false, so the results do not tell a failed face
  // from a differing one.
  for (unsigned i = 0; i < records.GetCount(); ++i)
    results[int(i)].found = records[int(i)]->state == ZxCompareState_Found;
  return 0;
}

void ReportCompareProgress(int step)
{
  // Dividing by the last index makes the last face report 1.0: of 5 faces, index 2 reports 0.5.
  // With a single face the divisor would be zero, so 1.0 is reported directly.
  const double n = double(CompareFaceCount) - 1.0;
  CompareProgressFunc(n > 0.0 ? double(CompareProgressCount) / n : 1.0);
  CompareProgressCount += std::uint32_t(step);
}

int CompareRecordsOnSweepAxis(const void* first, const void* second)
{
  // qsort passes pointers to the array elements, which are pointers themselves, hence the double
  // step. It has no context argument, so the axis comes from the global, which must be set before
  // sorting.
  const ZxFaceCompareRecord* a = *static_cast<ZxFaceCompareRecord* const*>(first);
  const ZxFaceCompareRecord* b = *static_cast<ZxFaceCompareRecord* const*>(second);
  const int axis = CompareSweepAxis >= 0 && CompareSweepAxis < 3 ? CompareSweepAxis : 0;
  const double x = a->box.max[axis], y = b->box.max[axis];
  if (x == y)
    return 0;
  return x < y ? -1 : 1;
}

int SweepCompareFaces(const ZxSArray<ZxFaceCompareRecord*>& recordsA, const ZxSArray<ZxFaceCompareRecord*>& recordsB,
                      ZxFaceRecordNode* rootA, ZxFaceRecordNode* rootB, double tolerance)
{
  ZxgBoundingBox box;
  if (rootA != nullptr)
    box.AddBox(rootA->box);
  CompareSweepAxis = 10;
  double best = 0.0;
  if (box.IsValid())
  {
    for (int axis = 0; axis < 3; ++axis)
    {
      const double extent = box.max[axis] - box.min[axis];
      // The strict test gives a tie to the lower axis: extents 4, 9, 9 choose axis 1. Only list
      // A's box is measured; if it is invalid or has no extent, the axis stays 10 and the sweep
      // ends with -1.
      if (extent > best)
      {
        best = extent;
        CompareSweepAxis = axis;
      }
    }
  }
  if (CompareSweepAxis == 10)
    return -1;
  ZxSArray<ZxFaceCompareRecord*> sorted;
  sorted.SetCapacity(recordsA.GetCount() + recordsB.GetCount());
  for (ZxFaceCompareRecord* r : recordsA)
    sorted.Add(r);
  for (ZxFaceCompareRecord* r : recordsB)
    sorted.Add(r);
  std::qsort(sorted.GetData(), sorted.GetCount(), sizeof(ZxFaceCompareRecord*), CompareRecordsOnSweepAxis);
  CompareProgressCount = 0;
  CompareFaceCount = sorted.GetCount();
  for (unsigned i = 0; i < sorted.GetCount(); ++i)
  {
    ZxFaceCompareRecord& record = *sorted[int(i)];
    if (record.state == ZxCompareState_Unusable)
      continue;
    CompareSweepIndex = i;
    // Asked before each usable face. The non-zero status ends the sweep and keeps
    // CompareZxSurfaces from writing any results.
    if (CompareInterruptFunc())
      return 300;
    // A face that fails is marked and skipped by later searches; it does not end the sweep.
    if (CompareOneFace(record, rootA, rootB, tolerance) != 0)
      record.state = ZxCompareState_Unusable;
    // Setting the count to i, with a step of 0 after it, keeps the progress tied to the sorted
    // position even when unusable faces were skipped.
    CompareProgressCount = i;
    ReportCompareProgress(0);
  }
  return 0;
}

enum_ZxStatus CompareZxSurfaces(const ZxSArray<ZxPtr<ZxBrepModel>>& modelsA,
                                const ZxSArray<ZxPtr<ZxBrepModel>>& modelsB, double tolerance,
                                ZxSArray<ZxCompareResult>& resultsA, ZxSArray<ZxCompareResult>& resultsB,
                                ZxSArray<ZxSet*>* outSets, bool (*interrupt)(), void (*progress)(double),
                                ZxSet* debugSet)
{
  // The negated test also turns away NaN, which a plain tolerance < 0.0 would let pass. Zero is
  // accepted.
  if (!(tolerance >= 0.0) || !std::isfinite(tolerance))
    return ZxStatus_Failure;
  CompareCurrentFace = nullptr;
  CompareLastMatchedFace = nullptr;
  CallState call;
  call.guards.Reallocate(modelsA.GetCount() + modelsB.GetCount());
  for (const auto* list : {&modelsA, &modelsB})
    for (const ZxPtr<ZxBrepModel>& m : *list)
      call.guards.Add(ZxStepProtectedInMemory(m.Get()));
  CompareInterruptFunc = interrupt != nullptr ? interrupt : &CompareNoInterrupt;
  CompareProgressFunc = progress != nullptr ? progress : &CompareNoProgress;
  CompareDebugSet = debugSet;
  for (ZxSet*& set : CompareOutSets)
    set = nullptr;
  if (outSets != nullptr)
  {
    for (ZxSet*& set : CompareOutSets)
    {
      // The sets are handed over before the work starts, so the caller holds them even when a
      // later step fails.
      set = new ZxSet();
      set->AddReference();  // the caller's one reference
      outSets->Add(set);
    }
  }
  CompareGraphicParameters = &call.parameters;

  int status = CollectFaceRecords(modelsA, call.recordsA);
  if (status == 0)
    status = BuildFaceRecordTree(call.recordsA, &call.rootA);
  if (status == 0)
    status = CollectFaceRecords(modelsB, call.recordsB);
  if (status == 0)
    status = BuildFaceRecordTree(call.recordsB, &call.rootB);
  if (status == 0)
    status = SweepCompareFaces(call.recordsA, call.recordsB, call.rootA, call.rootB, tolerance);
  if (status == 0)
  {
    // After a failure or an interrupt both result arrays keep what the caller passed in.
    FaceStatesToCompareResults(call.recordsA, resultsA);
    FaceStatesToCompareResults(call.recordsB, resultsB);
  }
  return enum_ZxStatus(status);
}

int CompareOneFace(ZxFaceCompareRecord& record, ZxFaceRecordNode* rootA, ZxFaceRecordNode* rootB, double tolerance)
{
  ZxFaceRecordNode* own = RootOf(record);
  ZxFaceRecordNode* other = own == rootA ? rootB : rootA;
  // The face's own length tolerance, carried to the world frame.
  const ZxPtr<ZxShell> shell = record.item->GetShell();
  const double t = shell.IsNull() ? 0.0 : shell->GetTolerance();
  // With a tolerance of 0.1, a shell tolerance of 0.001 and scales of 2 and 10, the face is
  // compared within 0.1 + 0.001 * 2 * 10 = 0.12.
  const double effective = tolerance + t * GetFaceLengthScale(record) * record.item->GetScaleFactor();

  // The first pass samples the other list's edges near this face against its own list, which fills
  // the face's crossing edges. The second samples its own list's edges against the other. Both
  // must be done before the split, which works from the crossing edges.
  int status = MatchEdgeSamples(own, other, record.box, &effective);
  if (status == 0)
    status = MatchEdgeSamples(other, own, record.box, &effective);
  if (status == 0)
    status = RemoveDuplicateCrossingEdges(record);
  if (status != 0)
    return status;

  ZxPtr<ZxArrayOfTessData> tessellation;
  ZxTArray<ZxUVPair> localUVs;
  ZxTArray<ZxUVPair>* uvs = &localUVs;
  ZxTArray<std::int64_t> regions;
  bool vote = true;
  // Up to three attempts are made with different settings, each only if the one before failed.
  // Regions are voted on only when the first succeeds.
  status = SplitFaceAlongCrossingEdges(record, tessellation, uvs, regions, effective, true, false);
  if (status != 0)
  {
    vote = false;
    status = SplitFaceAlongCrossingEdges(record, tessellation, uvs, regions, effective, false, false);
  }
  if (status != 0)
  {
    // The last attempt starts from empty arrays, so nothing a failed attempt left in them is mixed
    // in.
    localUVs.SetSize(0);
    regions.SetSize(0);
    status = SplitFaceAlongCrossingEdges(record, tessellation, uvs, regions, effective, false, true);
  }
  if (status != 0)
    return status;
  return ClassifyFaceTriangles(record, other, effective, tessellation, *uvs, regions, rootA, rootB, vote);
}

// The face starts as found and one missed triangle makes it not found; a status other than 0 makes
// the sweep mark it unusable. The flags per triangle serve the vote, flagsOut and the debug
// tessellations, not the verdict on the face.
int ClassifyFaceTriangles(ZxFaceCompareRecord& record, ZxFaceRecordNode* otherRoot, double tolerance,
                          const ZxPtr<ZxArrayOfTessData>& tessellation, const ZxTArray<ZxUVPair>& uvs,
                          ZxTArray<std::int64_t>& regions, ZxFaceRecordNode* rootA, ZxFaceRecordNode* rootB,
                          bool voteRegions,
                          ZxTArray<unsigned char>* flagsOut)
{
  const ZxSolidFaceTessData& tess = FirstOf(tessellation);
  CompareLastMatchedFace = nullptr;
  CompareCurrentFace = &record;
  const unsigned n = tess.triangles.GetCount();
  if (n == 0)
  {
    // Nothing to sample: no evidence that the face is found.
    record.state = ZxCompareState_Unusable;
    return 0;
  }
  // A boundary edge already decided not found keeps the face not found.
  if (record.state != ZxCompareState_NotFound)
    record.state = ZxCompareState_Found;
  ZxTArray<unsigned char> flags;
  flags.SetSize(n);
  const ZxgSurface* surface = record.item->GetSurface();
  if (surface == nullptr)
    return -1;
  for (unsigned i = 0; i < n; ++i)
  {
    flags[int(i)] = ZxCompareState_Found;
    ZxUVPair uv;
    // The centroid is taken in UV and evaluated on the surface, so the tested point lies on the
    // surface itself and not on the flat triangle, which can be off by the chord height.
    int status = GetTriangleUVCentroid(record, tess.triangles[int(i)], uv, &uvs);
    ZxgVector3d content, p;
    const double at[2] = {uv.u, uv.v};
    if (status == 0)
      status = surface->EvaluatePoint(at, content);
    if (status == 0)
      status = TransformFromFace(record, content, p, true, true);
    if (status != 0)
      return status;
    CompareCurrentUV = uv;
    ZxFaceCompareRecord* face = nullptr;
    ZxUVPair foundUV;
    ZxgVector3d foundPoint;
    bool exact = false;
    if (FindFaceNearPoint(p, otherRoot, tolerance, face, foundUV, foundPoint, i == 0 ? &exact : nullptr) != 0)
      return -1;
    if (exact)
    {
      // An exact match on the first triangle settles all of them without further searches. A not
      // found verdict from the boundary edges still stands, as record.state is not touched here.
      for (unsigned j = 0; j < n; ++j)
        flags[int(j)] = ZxCompareState_Found;
      CompareLastMatchedFace = face;
      break;
    }
    if (face == nullptr)
    {
      // The loop goes on after a miss, because the remaining triangles still need their own flags.
      record.state = ZxCompareState_NotFound;
      flags[int(i)] = ZxCompareState_NotFound;
    }
    CompareLastMatchedFace = face;
  }
  if (voteRegions)
  {
    // The vote changes flags only; record.state keeps the verdict reached triangle by triangle.
    const int status = VoteRegionsByArea(record, tessellation, regions, flags);
    if (status != 0)
      return status;
  }
  if (flagsOut != nullptr)
    *flagsOut = flags;
  return BuildFaceGroupDebugTessellations(record, tessellation, flags, regions, rootA, rootB);
}

int VoteRegionsByArea(const ZxFaceCompareRecord& record, const ZxPtr<ZxArrayOfTessData>& tessellation,
                      const ZxTArray<std::int64_t>& regions, ZxTArray<unsigned char>& flags)
{
  if (record.state == ZxCompareState_Unusable || regions.GetCount() == 0)
    return 0;
  const ZxSolidFaceTessData& tess = FirstOf(tessellation);
  if (tess.triangles.GetCount() != regions.GetCount() || tess.pool.IsNull())
    return -1;
  const ZxTArray<float>& xyz = tess.pool->GetCoordinates();
  ZxTArray<double> total, found;
  for (unsigned i = 0; i < regions.GetCount(); ++i)
  {
    const std::int64_t r = regions[int(i)];
    if (r < 0)
      return -1;
    // Region numbers index the sums directly, so the arrays grow to the highest number seen: a
    // first region of 3 makes four entries. Numbers that no triangle uses keep an area of zero.
    while (std::int64_t(total.GetCount()) <= r)
    {
      total.Add(0.0);
      found.Add(0.0);
    }
    const ZxTriangle& t = tess.triangles[int(i)];
    ZxgVector3d c[3];
    for (int k = 0; k < 3; ++k)
    {
      // point is used as the offset of x in the flat coordinate array, with y and z right after
      // it, so it is not multiplied by 3.
      const int o = int(t.corners[k].point);
      c[k] = ZxgVector3d(xyz[o], xyz[o + 1], xyz[o + 2]);
    }
    const ZxgVector3d a = c[1] - c[0], b = c[2] - c[0];
    const ZxgVector3d cross(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
    // The cross product of two sides is as long as twice the triangle's area.
    const double area = 0.5 * cross.Length();
    total[int(r)] += area;
    if (flags[int(i)] == ZxCompareState_Found)
      found[int(r)] += area;
  }
  ZxTArray<unsigned char> votes;
  for (unsigned r = 0; r < total.GetCount(); ++r)
  {
    unsigned char vote = ZxCompareState_NotFound;
    if (total[int(r)] > 0.0)
    {
      // Of a region of area 10, 7 found gives 70 percent and turns all its triangles to found,
      // while 3 found turns them to not found. From 40 to 60 percent, both ends included, the vote
      // is open and each triangle keeps its own flag. A region without area votes not found.
      const double share = found[int(r)] * 100.0 / total[int(r)];
      vote = share >= 40.0 && share <= 60.0 ? ZxCompareState_Undecided
                                             : (share > 60.0 ? ZxCompareState_Found : ZxCompareState_NotFound);
    }
    votes.Add(vote);
  }
  for (unsigned i = 0; i < regions.GetCount(); ++i)
  {
    const unsigned char vote = votes[int(regions[int(i)])];
    if (vote != ZxCompareState_Undecided)
      flags[int(i)] = vote;
  }
  return 0;
}
