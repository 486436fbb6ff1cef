// The exact face-pair pass of ZxCollisionBrepBrep: the face couples that the tessellation pass
// found (or, without its result, every couple of faces) are intersected exactly by the kernel on
// the single solids of the two items, and the curves found are chained into connected curves.
#include "collision/ZxCollision.h"

#include <cstdint>

#include <zx/base/ZxTypeIds.h>
#include <zx/brep/ZxBrepModel.h>
#include <zx/brep/ZxExactServices.h>
#include <zx/brep/ZxFaceMap.h>
#include <zx/brep/ZxTopology.h>
#include <zx/containers/ZxPtr.h>
#include <zx/containers/ZxSArray.h>
#include <zx/containers/ZxTArray.h>
#include <zx/curves/ZxgChain.h>
#include <zx/curves/ZxgCurve.h>
#include <zx/geom/ZxMatrix.h>
#include <zx/model/ZxCurveItem.h>
#include <zx/tess/ZxAnyTessData.h>
#include <zx/tess/ZxTessData.h>

#include "collision/ZxCollisionBrepBoxes.h"
#include "collision/ZxCollisionProgress.h"
#include "collision/ZxInclusion.h"
#include "collision/ZxPlacement.h"
#include "foundation/ZxModelUtilities.h"

namespace
{
// The solid's own closed box, else that of its tessellation; invalid when neither is known.
ZxgBoundingBox OwnBox(const ZxBrepModel* solid, const ZxAnyTessDataPointer* tessellation = nullptr)
{
  ZxgBoundingBox box;
  if (solid != nullptr && solid->ComputeBox(box, 0) == 0 && box.IsValid())
    return box;
  box.SetEmpty();
  if (tessellation != nullptr && !tessellation->data.IsNull() && tessellation->data->ComputeBox(box, nullptr) != 0)
    box.SetEmpty();
  return box;
}

// Two placements of one solid are the same within a millionth of its size, or, when its size is
// not known, within 1e-6 on every term.
bool IsSamePlacement(const ZxMatrix& a, const ZxMatrix& b, const ZxgBoundingBox& ownBox)
{
  return ownBox.IsValid() ? zx::detail::IsSamePlacement(&a, &b, ownBox) : a.IsEqual(b, 1e-6);
}

// The faces of a solid through the object that lists them: one orientation code per face in face
// order, and one flag (true) per face. -1 without a listing object, when the listing fails or
// when it gives no face.
int CollectItemFaces(const ZxPtr<ZxShell>& container, ZxTArray<signed char>& orientations, ZxTArray<bool>& flags)
{
  if (container.IsNull())
    return -1;
  ZxSArray<ZxPtr<ZxFace>> faces;
  const int status = container->GetFaces(faces, &orientations);
  flags.RemoveAll();
  if (status != 0 || faces.GetCount() == 0)
    return -1;
  flags.SetCapacity(faces.GetCount());
  for (std::uint32_t k = 0; k < faces.GetCount(); ++k)
    flags.Add(true);
  return 0;
}

// The faces of the solid, or -1 when it has none (or no listing object).
int CollectSolidFaces(const ZxBrepModel& solid, ZxTArray<signed char>& orientations, ZxTArray<bool>& flags)
{
  ZxPtr<ZxShell> container;
  solid.GetFaceContainer(container);
  return CollectItemFaces(container, orientations, flags);
}

// The placement of an item when it is a Cartesian transformation, else null.
ZxPtr<ZxTransformation3d> CartesianOnly(ZxPtr<ZxTransformation3d> placement)
{
  if (placement.IsNull() || !placement->IsKindOf(ZxTypeId_CartesianTransformation))
    return nullptr;
  return placement;
}

bool IsInRange(int index, std::uint32_t count) { return index >= 0 && std::uint32_t(index) < count; }

// Appends every curve of source (null entries left out) to target.
void AppendCurves(const ZxSArray<ZxPtr<ZxgCurve>>& source, ZxSArray<ZxPtr<ZxgCurve>>& target)
{
  for (const ZxPtr<ZxgCurve>& curve : source)
  {
    if (!curve.IsNull())
      target.Add(curve);
  }
}

void AddFoundCouples(const ZxTArray<int>& couples, ZxCollisionResult& result)
{
  for (std::uint32_t k = 0; k + 1 < couples.GetCount(); k += 2)
    result.AddFaceIntersect(couples[int(k)], couples[int(k + 1)]);
}

// The curves to report: the kept curves chained within tolerance into connected curves (one new
// curve per chain), or the kept curves themselves when there is a single one or the chaining
// fails.
void ChainKeptCurves(const ZxSArray<ZxPtr<ZxgCurve>>& kept, double tolerance, ZxSArray<ZxPtr<ZxgCurve>>& out)
{
  out.RemoveAll();
  if (kept.GetCount() >= 2)
  {
    ZxTArray<ZxgCurve*> pointers;
    pointers.SetCapacity(kept.GetCount());
    for (const ZxPtr<ZxgCurve>& curve : kept)
    {
      ZxgCurve* forChaining = nullptr;
      curve->GetCurveForChaining(forChaining);
      pointers.Add(forChaining);
    }
    ZxTArray<ZxgCurve*> chains;
    if (ChainCurves(pointers, tolerance, chains) == 0)
    {
      // The chains are new curves that nobody holds yet: the handles take them over at once.
      for (ZxgCurve* chain : chains)
        out.Add(ZxPtr<ZxgCurve>(chain));
      return;
    }
  }
  out = kept;
}
} // namespace

int ZxCollisionBrepBrep::CalculateExact(ZxCollisionResult& result)
{
  result.Init();
  SetFaceMode(true);
  const double tol = LinearTolerance();
  const ZxCollisionParameters& parameters = Parameters();

  // The placements: only Cartesian transformations are handled.
  const ZxPtr<ZxTransformation3d> T1 = CartesianOnly(GetMatrixArg1());
  const ZxPtr<ZxTransformation3d> T2 = CartesianOnly(GetMatrixArg2());
  if (T1.IsNull() || T2.IsNull())
    return -1;
  // A placement counts as the identity only when it moves none of the solid's points by more than
  // the tolerance.
  const ZxBrepModel* S1 = GetSingleSolid(Arg1());
  const ZxBrepModel* S2 = GetSingleSolid(Arg2());
  ZxMatrix M1, M2;
  const ZxAnyTessDataPointer* t1 = GetAnyTessDataArg1();
  const ZxAnyTessDataPointer* t2 = GetAnyTessDataArg2();
  const bool id1 = zx::detail::IsIdentityPlacement(*T1, tol, M1, [S1, t1]() { return OwnBox(S1, t1); });
  const bool id2 = zx::detail::IsIdentityPlacement(*T2, tol, M2, [S2, t2]() { return OwnBox(S2, t2); });
  const bool needsOptions1 = T1->NeedsFaceMapOptions();
  const bool needsOptions2 = T2->NeedsFaceMapOptions();
  if (id1)
    M1.SetIdentity();
  if (id2)
    M2.SetIdentity();

  if (S1 == nullptr || S2 == nullptr)
    return -1;
  // The same solid under the same placement, within a millionth of its size.
  if (S1 == S2 && IsSamePlacement(M1, M2, OwnBox(S1, t1)))
  {
    result.SetIntersectExist(true);
    result.SetSolutionType(1);
    return 0;
  }

  ZxTArray<signed char> C1, C2;
  ZxTArray<bool> flags1, flags2;
  if (CollectSolidFaces(*S1, C1, flags1) != 0 || CollectSolidFaces(*S2, C2, flags2) != 0)
    return -1;

  result.SetSolutionType(3);
  result.SetIntersectExist(false);

  const ZxFaceMapOptions options;
  ZxFaceMap map1(S1, id1 ? nullptr : T1.Get(), tol, needsOptions1 ? &options : nullptr);
  map1.modelUnit = parameters.GetUnitModel();
  map1.modelScale = parameters.GetScaleModel();
  ZxFaceMap map2(S2, id2 ? nullptr : T2.Get(), tol, needsOptions2 ? &options : nullptr);
  map2.modelUnit = parameters.GetUnitModel();
  map2.modelScale = parameters.GetScaleModel();

  // The couples to visit, as consecutive (face of item 1, face of item 2) pairs.
  ZxTArray<int> couples;
  const ZxCollisionResult* earlier = parameters.GetOptIntersectResult();
  if (earlier != nullptr)
  {
    couples = earlier->GetFaceIntersect();
  }
  else
  {
    const int faceCount1 = map1.NumberOfFaces();
    const int faceCount2 = map2.NumberOfFaces();
    const std::uint64_t values = 2 * std::uint64_t(faceCount1 > 0 ? faceCount1 : 0) * std::uint64_t(faceCount2 > 0 ? faceCount2 : 0);
    if (values > 0 && values <= 0x3FFFFFFFu)
      couples.SetCapacity(std::uint32_t(values));
    for (int i = 0; i < faceCount1; ++i)
    {
      for (int j = 0; j < faceCount2; ++j)
      {
        couples.Add(i);
        couples.Add(j);
      }
    }
  }
  const int coupleCount = int(couples.GetCount() / 2);

  CollisionProgressBegin(coupleCount);
  CollisionResetProgressStep();
  bool contact = false;

  const int calculationType = parameters.GetCalculType();
  const int checkType = parameters.GetCheckType();
  const bool polyBrepMode = GetPolyBrepMode();
  ZxTArray<int> foundCouples;
  ZxSArray<ZxPtr<ZxgCurve>> kept;
  ZxSArray<ZxPtr<ZxFace>> P1, P2;
  ZxSArray<ZxPtr<ZxgCurve>> coupleCurves;
  ZxSArray<ZxPtr<ZxgCurve>> curves;
  ZxSArray<ZxPtr<ZxgCountedObject>> auxiliary;
  int contactCode = ZxContact_None;

  for (int k = 0; k < coupleCount; ++k)
  {
    if (IsCollisionInterrupted())
    {
      CollisionProgressEnd();
      return 8;
    }
    const int i = couples[2 * k];
    const int j = couples[2 * k + 1];
    // A face that the map cannot give (or without an orientation code) is not examined.
    ZxPtr<ZxFace> F1, F2;
    if (map1.GetFace(i, F1) != 0 || map2.GetFace(j, F2) != 0 || F1.IsNull() || F2.IsNull() ||
        !IsInRange(i, C1.GetCount()) || !IsInRange(j, C2.GetCount()))
      continue;
    SetFaceOrientation(char(C1[i]), 1);
    SetFaceOrientation(char(C2[j]), 2);

    if (F1->GetPieces(P1) != 0 || F2->GetPieces(P2) != 0 || P1.GetCount() == 0 || P2.GetCount() == 0)
    {
      CollisionProgressEnd();
      return -1;
    }

    coupleCurves.RemoveAll();
    for (const ZxPtr<ZxFace>& p : P1)
    {
      for (const ZxPtr<ZxFace>& q : P2)
      {
        if (IsCollisionInterrupted())
        {
          CollisionProgressEnd();
          return 8;
        }
        // The outputs are emptied before every piece pair, so that neither curves nor a contact
        // code of an earlier pair are counted again.
        curves.RemoveAll();
        auxiliary.RemoveAll();
        contactCode = ZxContact_None;
        if (IntersectFacePieces(p.Get(), q.Get(), polyBrepMode, GetFaceMode(), GetFaceOrientation(1) != 0,
                                GetFaceOrientation(2) != 0, tol, AngdegTolerance(), curves, auxiliary,
                                contactCode) != 0)
        {
          CollisionProgressEnd();
          return -1;
        }
        if (curves.GetCount() > 0)
          AppendCurves(curves, coupleCurves);
        else if (!contact && contactCode == ZxContact_Touch && (checkType == 1 || checkType == 2))
          contact = true;
      }
    }

    const bool gaveCurves = coupleCurves.GetCount() > 0;
    if (gaveCurves)
    {
      foundCouples.Add(i);
      foundCouples.Add(j);
      // Every kind of curve is kept: an intersection made of lines or conics is an intersection.
      if (calculationType != 0)
        kept.Append(coupleCurves);
    }
    CollisionProgressStep();

    if (gaveCurves && calculationType == 0)
    {
      result.SetIntersectExist(true);
      result.SetSolutionType(1);
      AddFoundCouples(foundCouples, result);
      CollisionProgressEnd();
      return 0;
    }
  }

  if (kept.GetCount() > 0)
  {
    ZxSArray<ZxPtr<ZxgCurve>> reported;
    ChainKeptCurves(kept, tol, reported);
    ZxSArray<ZxPtr<ZxRepresentationItem>> items;
    items.SetCapacity(reported.GetCount());
    for (const ZxPtr<ZxgCurve>& curve : reported)
    {
      ZxPtr<ZxRepresentationItem> item(new ZxCurve(curve.Get(), nullptr));
      if (item.IsNull())
      {
        CollisionProgressEnd();
        return -1;
      }
      items.Add(item);
    }
    result.SetIntersectExist(true);
    result.SetSolutionType(1);
    for (const ZxPtr<ZxRepresentationItem>& item : items)
      result.AddCurveResult(item);
    AddFoundCouples(foundCouples, result);
  }
  else if (contact)
  {
    result.SetIntersectExist(true);
    result.SetSolutionType(2);
  }
  else
  {
    const ZxArrayOfTessData* tessellation1 = GetTessDataArg1();
    const ZxArrayOfTessData* tessellation2 = GetTessDataArg2();
    const ZxCollisionBrepBoxes* boxes1 = GetOptBrepBox1();
    const ZxCollisionBrepBoxes* boxes2 = GetOptBrepBox2();
    if (tessellation1 != nullptr && tessellation2 != nullptr && boxes1 != nullptr && boxes2 != nullptr)
    {
      bool bothSolids = false;
      const int status =
          IsOneSolidInsideOther(*this, id1 ? nullptr : &M1, id2 ? nullptr : &M2, boxes1, boxes2, tessellation1->handle,
                                tessellation2->handle, tessellation1, tessellation2, result, bothSolids);
      // An interrupted test decided nothing: the request stops as interrupted.
      if (status == ZxInclusionInterrupted)
      {
        CollisionProgressEnd();
        return 8;
      }
      if (result.SolutionType() == 6 || result.SolutionType() == 7)
        result.SetSolutionType(1);
    }
  }
  CollisionProgressEnd();
  return 0;
}
