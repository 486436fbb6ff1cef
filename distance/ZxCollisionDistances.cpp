// The collision-distance mode of the model pairs: the face pairs of two bodies between the contact
// limit and the safety distance, refined exactly for two B-rep models.
#include "distance/ZxCollisionDistances.h"

#include <cfloat>

#include <zx/brep/ZxFaceMap.h>
#include <zx/model/ZxTransformation3d.h>
#include <zx/tess/ZxAnyTessData.h>

#include "collision/ZxCollisionResult.h"
#include "collision/ZxInclusion.h"
#include "distance/ZxDistance.h"
#include "distance/ZxDistanceBand.h"
#include "distance/ZxDistanceBrepBrep.h"
#include "distance/ZxDistanceProgress.h"
#include "distance/ZxExactFacePairDistance.h"

ZxCollisionDistanceBoxes::~ZxCollisionDistanceBoxes() = default;

namespace
{
// The face of the model that a face number of the search names: the pointer's own face when it
// selects one, else the number itself.
int ModelFace(const ZxAnyTessDataPointer& pointer, int face)
{
  // With a pointer set to face 7, the search's face 0 becomes 7; with the pointer's face at -1 the
  // 0 stays as it is.
  return pointer.face >= 0 ? pointer.face : face;
}

// Face numbers in the models' numbering, and only the records on the faces asked for (-1: any).
void KeepRecordsOnFaces(ZxArrayOfDistances& list, const ZxAnyTessDataPointer& any1, const ZxAnyTessDataPointer& any2,
                        int faceIndex1, int faceIndex2)
{
  // The list is compacted in place. kept never passes i, so no unread record is overwritten, and
  // the survivors keep their order, which the later use of list[0] as the nearest pair relies on.
  ZxSArray<ZxFacePairDistance>& records = list.Records();
  std::uint32_t kept = 0;
  for (std::uint32_t i = 0; i < records.GetCount(); ++i)
  {
    ZxFacePairDistance record = records[int(i)];
    record.faceA = ModelFace(any1, record.faceA);
    record.faceB = ModelFace(any2, record.faceB);
    // The filter runs after the renumbering because the requested indices name model faces. With
    // indices 4 and -1 the pair (4, 9) stays and (5, 9) is dropped.
    if ((faceIndex1 >= 0 && record.faceA != faceIndex1) || (faceIndex2 >= 0 && record.faceB != faceIndex2))
      continue;
    records[int(kept++)] = record;
  }
  records.SetSize(kept);
}

// A null pointer or a failed box computation gives a record with no face boxes and an empty total
// box instead of a null result, so the caller can dereference it without a test.
ZxCollisionDistanceBoxes* MakeBoxes(const ZxMultiTessPointer* pointer, const ZxMatrix* matrix)
{
  auto* boxes = new ZxCollisionDistanceBoxes();
  boxes->totalBox.SetEmpty();
  if (pointer == nullptr || pointer->ComputeFaceBoxes(boxes->faceBoxes, matrix, &boxes->totalBox) != 0)
  {
    boxes->faceBoxes.SetSize(0);
    boxes->totalBox.SetEmpty();
  }
  return boxes;
}
} // namespace

int ZxDistance::ComputeCollisionDistances(ZxFaceMap* map1, ZxFaceMap* map2, int, const ZxAnyTessDataPointer* any1,
                                          const ZxAnyTessDataPointer* any2, ZxCartesianTransformation3d* placement1,
                                          ZxCartesianTransformation3d* placement2, int, int)
{
  if (any1 == nullptr || any2 == nullptr)
    return -1;
  const double epsilon = zx::detail::ModelPairEpsilon(placement1, placement2);
  ZxMatrix* matrix1 = nullptr;
  ZxMatrix* matrix2 = nullptr;
  if (placement1 != nullptr)
  {
    ZxMatrix m;
    placement1->GetMatrix(m);
    // The band deletes its matrices, so it gets a heap copy and not the address of the local
    // value.
    matrix1 = new ZxMatrix(m);
  }
  if (placement2 != nullptr)
  {
    ZxMatrix m;
    placement2->GetMatrix(m);
    matrix2 = new ZxMatrix(m);
  }
  const double safety = m_parameters.SafetyDistance();
  // The band parameters own both matrices from here on.
  ZxGDBandParamMultiTess band(m_parameters.ContactLimit(), safety > 0.0 ? safety : DBL_MAX, 0.0,
                              m_parameters.GlobalTessError(), epsilon);
  // Both bodies go into the first group, as entries 0 and 1. The inclusion test below reads them
  // back by these indices.
  band.AddAnyTessDataPointer(true, any1, matrix1);
  band.AddAnyTessDataPointer(true, any2, matrix2);

  ZxPtr<ZxCollisionDistanceResult> collision(new ZxCollisionDistanceResult());
  // The search stops early, with status 0, when interrupted: an interrupt is a failure here.
  if (ZxGDBandMultiTess::DistanceBandFaceMinimize(band, *collision) != 0 || DistanceInterrupted())
    return -1;
  ZxArrayOfDistances& list = collision->ArrayOfDistances();
  KeepRecordsOnFaces(list, *any1, *any2, m_parameters.FaceIndex1(), m_parameters.FaceIndex2());

  bool found = false;
  double distance = DBL_MAX;
  ZxgVector3d point1, point2;
  // The size is read after the face filter, so this branch also runs when the search found pairs
  // but none of them on the requested faces.
  if (list.Size() == 0)
  {
    // No face pair within reach: one body may hold the other. The box records feed that test.
    auto* boxes1 = MakeBoxes(band.TessPointers1[0], band.Matrices1[0]);
    auto* boxes2 = MakeBoxes(band.TessPointers1[1], band.Matrices1[1]);
    collision->SetBoxes1(boxes1);
    collision->SetBoxes2(boxes2);
    ZxCollisionResult inclusion(0, false);
    bool bothSolids = false;
    const int status = IsOneSolidInsideOtherDist(band.Matrices1[0], band.Matrices1[1], &Arg1(), &Arg2(),
                                                 boxes1->totalBox, boxes2->totalBox, boxes1->faceBoxes,
                                                 boxes2->faceBoxes, any1, any2, inclusion, bothSolids);
    if (status == ZxInclusionInterrupted)
      return -1;
    // Only kinds 6 and 7 add a result. Any other outcome that gets this far leaves m_results as it
    // was and still returns 0, so a caller has to look at the result count as well as the status.
    if (status == 0 && inclusion.IntersectExist() &&
        (inclusion.SolutionType() == 6 || inclusion.SolutionType() == 7))
    {
      collision->SetCollisionKind(inclusion.SolutionType());
      m_results.Add(ZxDistanceResult(0.0, nullptr, nullptr, collision));
    }
    DistanceProgressStep();
    return 0;
  }

  // Both maps and both models must be there, and neither model may ask for its tessellation
  // distance. One that does puts the whole pair on the tessellation answer.
  const bool exact = map1 != nullptr && map2 != nullptr && map1->GetModel() != nullptr &&
                     map2->GetModel() != nullptr && !map1->GetModel()->UseTessellationDistance() &&
                     !map2->GetModel()->UseTessellationDistance();
  if (exact)
  {
    if (ComputeRealMinimumDistancesForCollision(list, *map1, *map2, m_parameters.FaceIndex1(),
                                                m_parameters.FaceIndex2(), 0.0, found, distance, point1,
                                                point2) != 0)
      return -1;
    if (!found)
    {
      // No pair could be measured exactly: the tessellation answer, nearest first.
      list.SortByDistance();
    }
  }
  // Reached with found still false when the exact walk was not run or gave no answer. The list is
  // not empty here, so record 0 exists.
  if (!found)
  {
    distance = list[0].distance;
    point1 = list[0].pointA;
    point2 = list[0].pointB;
    found = true;
  }

  zx::detail::AddModelPairResult(m_results, distance, point1, point2, m_parameters.Swap12(), false);
  // The record is attached to the last result and not to index 0, because nothing here clears
  // m_results beforehand.
  m_results[int(m_results.GetCount()) - 1].SetCollisionResult(collision);
  DistanceProgressStep();
  return 0;
}

int ZxDistance::ComputeRealMinimumDistancesForCollision(ZxArrayOfDistances& candidates, ZxFaceMap& map1,
                                                        ZxFaceMap& map2, int faceIndex1, int faceIndex2, double,
                                                        bool& found, double& distance, ZxgVector3d& point1,
                                                        ZxgVector3d& point2)
{
  found = false;
  distance = DBL_MAX;
  if (candidates.Size() == 0)
    return 0;
  // Record 0 has to be the nearest one, since it sets the bound. With distances 2.0, 2.3 and 2.6
  // and a tessellation error of 0.5 the bound is 2.5: the first two are measured and the third is
  // skipped.
  const double bound = candidates[0].distance + m_parameters.GlobalTessError();
  const double tolerance = LinearTolerance();
  const bool earlyStop = m_parameters.StopComputeRealIfUnderRealTolerance();
  for (std::uint32_t i = 0; i < candidates.Size(); ++i)
  {
    if (DistanceInterrupted())
      return -1;
    ZxFacePairDistance& record = candidates[int(i)];
    if (record.distance > bound)
      continue;
    const int faceA = faceIndex1 >= 0 ? faceIndex1 : record.faceA;
    const int faceB = faceIndex2 >= 0 ? faceIndex2 : record.faceB;
    double exact = DBL_MAX;
    ZxgVector3d p1, p2;
    bool interrupted = false;
    if (ComputeExactFacePairDistance(map1, map2, faceA, faceB, tolerance, exact, p1, p2, interrupted) != 0)
    {
      // A pair that cannot be measured is passed over and keeps its tessellation values. An
      // interruption ends the walk, with the list partly rewritten and not sorted again.
      if (interrupted)
        return -1;
      continue;
    }
    // The negated comparison also rejects a NaN.
    if (!(exact < DBL_MAX))
      continue;
    // The whole byte is replaced, since the test after the sort compares for equality.
    // record.distance keeps the tessellation value, so the caller can still sort by it.
    record.flags = ZxFacePairExactDistance;
    record.lowerBound = exact;
    record.pointA = p1;
    record.pointB = p2;
    // With the early stop requested, one exact distance under the tolerance is enough and the
    // later records stay unmeasured.
    if (earlyStop && exact < tolerance)
      break;
  }
  // Exact values can reverse the tessellation order: 2.2 and 2.1 for the first two records put the
  // second one ahead.
  candidates.SortByLowerBound();
  if (candidates[0].flags == ZxFacePairExactDistance)
  {
    found = true;
    distance = candidates[0].lowerBound;
    point1 = candidates[0].pointA;
    point2 = candidates[0].pointB;
  }
  return 0;
}
