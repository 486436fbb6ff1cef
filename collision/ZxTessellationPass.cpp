// The tessellation pass of ZxCollisionBrepBrep: face boxes, face pairs triangle by triangle, the
// touch and inclusion fallbacks, and the intersection curves.
#include <algorithm>
#include <cstdint>

#include <zx/containers/ZxSArray.h>
#include <zx/containers/ZxTArray.h>
#include <zx/curves/ZxgChain.h>
#include <zx/curves/ZxgPolyLine.h>
#include <zx/geom/ZxMatrix.h>
#include <zx/model/ZxCurveItem.h>
#include <zx/model/ZxPolyBrepModel.h>
#include <zx/geom/ZxgBoundingBox.h>
#include <zx/tess/ZxAnySolidFaceTessData.h>
#include <zx/tess/ZxAnyTessData.h>

#include "collision/ZxCollision.h"
#include "collision/ZxCollisionBrepBoxes.h"
#include "collision/ZxCollisionProgress.h"
#include "collision/ZxFacePairIntersect.h"
#include "collision/ZxFacePairSearch.h"
#include "collision/ZxInclusion.h"
#include "collision/ZxPlacement.h"
#include "foundation/ZxModelUtilities.h"
#include "solidintersect/ZxAvelSolidIntersect.h"

namespace
{
// The face boxes and global box of one item: the host's box set as it is, or the kernel's boxes
// widened by the tolerance. Answers 0, -1 when the kernel gives no box.
int ItemBoxes(const ZxCollisionBrepBoxes* set, const ZxAnyTessDataPointer* tess, const ZxMatrix* matrix,
              double tolerance, ZxSArray<ZxgBoundingBox>& boxes, ZxgBoundingBox& global)
{
  if (set != nullptr)
  {
    boxes = set->Boxes();
    global = set->GlobalBox();
    return 0;
  }
  if (ZxAnyTessData::ComputeFaceBoxes(tess, &global, boxes, matrix) != 0 || boxes.GetCount() == 0)
    return -1;
  global.SetEmpty();
  for (ZxgBoundingBox& box : boxes)
  {
    for (int i = 0; i < 3; ++i)
    {
      box.min[i] -= tolerance;
      box.max[i] += tolerance;
    }
    global.AddBox(box);
  }
  return 0;
}

void Candidates(const ZxSArray<ZxgBoundingBox>& boxes, const ZxgBoundingBox& common, ZxTArray<unsigned>& out)
{
  for (std::uint32_t i = 0; i < boxes.GetCount(); ++i)
  {
    const ZxgBoundingBox& box = boxes[int(i)];
    if (box.IsValid() && common.IsValid() && !AreBoxesDisjoint(box, common))
      out.Add(i);
  }
}
// The intersection segments as curve results: joined into chains when there are two or more and
// the chaining succeeds, else one curve item per segment.
void AddCurveResults(ZxSArray<ZxPtr<ZxgPolyLine>>& polylines, double tolerance, ZxCollisionResult& result)
{
  ZxSArray<ZxPtr<ZxgCurve>> curves;
  if (polylines.GetCount() >= 2)
  {
    ZxTArray<ZxgCurve*> pieces, chains;
    for (const ZxPtr<ZxgPolyLine>& line : polylines)
      pieces.Add(line.Get());
    if (ChainCurves(pieces, tolerance, chains) == 0)
    {
      for (ZxgCurve* chain : chains)
        curves.Add(ZxPtr<ZxgCurve>(chain));
    }
  }
  if (curves.GetCount() == 0)
  {
    for (const ZxPtr<ZxgPolyLine>& line : polylines)
      curves.Add(ZxPtr<ZxgCurve>(line.Get()));
  }
  polylines.RemoveAll();
  for (const ZxPtr<ZxgCurve>& curve : curves)
  {
    ZxPtr<ZxRepresentationItem> item(new ZxCurve(curve.Get(), nullptr));
    if (!item.IsNull())
      result.AddCurveResult(item);
  }
}
}  // namespace

int ZxCollisionBrepBrep::ComputeBrepBrepIntersect(ZxCollisionResult& result)
{
  const ZxRepresentationItem* item1 = Arg1();
  const ZxRepresentationItem* item2 = Arg2();
  const bool bothPoly = item1 != nullptr && item2 != nullptr && IsKindOfPoly(*item1) && IsKindOfPoly(*item2);
  const ZxAnyTessDataPointer* t1 = GetAnyTessDataArg1();
  const ZxAnyTessDataPointer* t2 = GetAnyTessDataArg2();
  result.Init();
  if (t1 == nullptr || t2 == nullptr)
    return -1;
  std::uint32_t faceCount1 = 0, faceCount2 = 0;
  const ZxAnySolidFaceTessData* faces1 = ZxAnyTessData::GetSolidFaceTessData(t1, faceCount1);
  const ZxAnySolidFaceTessData* faces2 = ZxAnyTessData::GetSolidFaceTessData(t2, faceCount2);
  if (faces1 == nullptr || faces2 == nullptr)
    return -1;

  SetFaceMode(true);
  const ZxCollisionParameters& parameters = Parameters();
  const int calculationType = parameters.GetCalculType();
  const int precisionType = parameters.GetPrecisionType();
  const bool exact = !(calculationType == 1 && precisionType != 0);
  const bool wantCurves = calculationType == 1 && precisionType == 0;
  const double tol = LinearTolerance();

  // A placement counts as the identity only when it moves none of the item's points by more
  // than the tolerance.
  const ZxPtr<ZxTransformation3d> T1 = GetMatrixArg1();
  const ZxPtr<ZxTransformation3d> T2 = GetMatrixArg2();
  ZxMatrix M1, M2;
  const bool id1 = T1.IsNull() || zx::detail::IsIdentityPlacement(*T1, tol, M1, [t1]() { return zx::detail::OwnTessellationBox(t1); });
  const bool id2 = T2.IsNull() || zx::detail::IsIdentityPlacement(*T2, tol, M2, [t2]() { return zx::detail::OwnTessellationBox(t2); });
  const ZxMatrix* m1 = id1 ? nullptr : &M1;
  const ZxMatrix* m2 = id2 ? nullptr : &M2;
  // Couples carry the face numbers of the whole tessellation, also when a pointer selects one face.
  const int firstFace1 = t1->face >= 0 ? t1->face : 0;
  const int firstFace2 = t2->face >= 0 ? t2->face : 0;

  // The same solid under the same placement, within a millionth of its size.
  const void* solid1 = GetItemSingleSolid(item1);
  const void* solid2 = GetItemSingleSolid(item2);
  if (solid1 != nullptr && solid1 == solid2 && zx::detail::IsSamePlacement(m1, m2, zx::detail::OwnTessellationBox(t1)))
  {
    result.SetIntersectExist(true);
    result.SetSolutionType(1);
    if (parameters.ComputeVolume() && !t1->data.IsNull())
      SetVolumeResultFromTess(t1->data.Get(), T1.Get(), result);
    return 0;
  }

  const ZxCollisionBrepBoxes* set1 = GetOptBrepBox1();
  const ZxCollisionBrepBoxes* set2 = GetOptBrepBox2();
  ZxSArray<ZxgBoundingBox> B1, B2;
  ZxgBoundingBox G1, G2;
  if (ItemBoxes(set1, t1, m1, tol, B1, G1) != 0 || ItemBoxes(set2, t2, m2, tol, B2, G2) != 0)
    return -1;

  ZxgBoundingBox C = G1;
  if (IntersectBoxesInPlace(C, G2) != 0)
  {
    result.SetIntersectExist(false);
    result.SetSolutionType(0);
    return 0;
  }
  if (faceCount1 == 1 && B1.GetCount() > 1)
  {
    B1.RemoveAll();
    B1.Add(G1);
  }
  if (faceCount2 == 1 && B2.GetCount() > 1)
  {
    B2.RemoveAll();
    B2.Add(G2);
  }
  ZxTArray<unsigned> K1, K2;
  Candidates(B1, C, K1);
  Candidates(B2, C, K2);

  // The face pairs are those of IntersectFaceTessellations; each face's triangles are collected
  // once for the whole pass.
  zx::detail::FacePairSearch search(t1, t2, C, m1, m2, tol, exact);
  ZxSArray<ZxPtr<ZxgPolyLine>> polylines;
  bool touchAny = false;
  bool stop = false;
  for (unsigned i : K1)
  {
    for (unsigned j : K2)
    {
      if (IsCollisionInterrupted())
      {
        CollisionProgressEnd();
        return 8;
      }
      if (AreBoxesDisjoint(B1[int(i)], B2[int(j)]))
        continue;
      bool touch = false;
      if (search.Intersect(faces1 + i, faces2 + j, wantCurves ? &polylines : nullptr, &touch))
      {
        result.AddFaceIntersect(firstFace1 + int(i), firstFace2 + int(j));
        result.SetIntersectExist(true);
        result.SetSolutionType(bothPoly ? 1 : 5);
        if (calculationType == 0)
        {
          stop = true;
          break;
        }
      }
      else if (touch)
      {
        touchAny = true;
      }
    }
    if (stop)
      break;
  }

  if (wantCurves && polylines.GetCount() > 0)
    AddCurveResults(polylines, tol, result);

  if (!result.IntersectExist() && touchAny)
  {
    result.SetSolutionType(4);
    result.SetIntersectExist(true);
  }

  bool inclusion = false;
  bool innerIsFirst = false;
  bool bothSolids = false;
  if (!result.IntersectExist() && set1 != nullptr && set2 != nullptr)
  {
    const int status = IsOneSolidInsideOther(*this, m1, m2, set1, set2, t1, t2, result, bothSolids);
    if (status == ZxInclusionInterrupted)
    {
      CollisionProgressEnd();
      return 8;
    }
    if (status == 0 && (result.SolutionType() == 6 || result.SolutionType() == 7))
    {
      inclusion = true;
      innerIsFirst = result.SolutionType() == 6;
      result.SetSolutionType(1);
    }
  }

  // The common volume: an inner solid is its own common part; otherwise the solid boolean of the
  // two tessellations, at a tolerance of at most 1e-4.
  if (parameters.ComputeVolume() && inclusion && bothSolids)
  {
    const ZxAnyTessDataPointer* inner = innerIsFirst ? t1 : t2;
    if (!inner->data.IsNull())
      SetVolumeResultFromTess(inner->data.Get(), innerIsFirst ? T1.Get() : T2.Get(), result);
  }
  else if (parameters.ComputeVolume())
  {
    ZxPtr<ZxRepresentationItem> volume;
    const int status = ComputeCommonVolumeItem(t1->data.Get(), m1, t2->data.Get(), m2, std::min(tol, 1e-4), volume);
    if (status == 0 && !volume.IsNull() && volume->IsKindOf(ZxTypeId_PolyBrepModel))
    {
      result.SetPolyBrep(ZxPtr<ZxPolyBrepModel>(static_cast<ZxPolyBrepModel*>(volume.Get())));
      result.SetIntersectExist(true);
      result.SetSolutionType(bothPoly ? 1 : 5);
    }
  }
  return 0;
}
