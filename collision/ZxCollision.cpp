#include "collision/ZxCollision.h"

#include <cstdint>
#include <memory>

#include <zx/tess/ZxAnyTessData.h>
#include <zx/tess/ZxTessReferences.h>

#include "collision/ZxCollisionBrepBoxes.h"
#include "foundation/ZxModelUtilities.h"

namespace
{
// The swap rule of both entry points.
bool MustSwap(const ZxRepresentationItem& item1, const ZxRepresentationItem& item2)
{
  return !IsKindOfPoly(item1) && IsKindOfPoly(item2);
}

ZxPtr<ZxTransformation3d> PlacementOf(const ZxRepresentationItem* item)
{
  if (item != nullptr && item->HasPlacement())
    return ZxRepresentationItem::GetMatrix(item->GetPlacement());
  return ZxPtr<ZxTransformation3d>(new ZxCartesianTransformation3d());
}

// A box set is usable when it is initialised and holds one box per face record of the
// tessellation pointer (when the pointer selects one face, the whole set stands for it).
bool IsUsableBoxSet(const ZxCollisionBrepBoxes* boxes, const ZxAnyTessDataPointer* tessellation)
{
  if (boxes == nullptr)
    return true;
  if (!boxes->IsInit())
    return false;
  if (tessellation == nullptr)
    return true;
  std::uint32_t faceCount = 0;
  if (tessellation->GetSolidFaceTessData(faceCount) == nullptr)
    return true;  // the pass itself fails on a tessellation without face records
  const std::uint32_t boxCount = boxes->Boxes().GetCount();
  return boxCount == faceCount || (faceCount == 1 && boxCount > 0);
}
} // namespace

// The exact pass visits only the intersecting face couples, so it finds nothing where the
// tessellation pass found a touch; and it builds no common volume.
void ZxCollision::KeepTessellationFindings(const ZxCollisionResult& tessellationResult,
                                           const ZxCollisionParameters& parameters, ZxCollisionResult& result)
{
  if (parameters.ComputeVolume() && !tessellationResult.GetPolyBrep().IsNull() && result.GetPolyBrep().IsNull())
    result.SetPolyBrep(tessellationResult.GetPolyBrep());
  const bool foundWithoutCouples = tessellationResult.IntersectExist() &&
                                   tessellationResult.GetFaceIntersect().GetCount() == 0 &&
                                   (tessellationResult.SolutionType() == 4 || tessellationResult.SolutionType() == 1);
  if (result.SolutionType() == 3 && !result.IntersectExist() && foundWithoutCouples)
  {
    result.SetSolutionType(tessellationResult.SolutionType());
    result.SetIntersectExist(true);
  }
}

ZxCollision::ZxCollision() = default;

ZxCollision::ZxCollision(const ZxCollision& source) = default;
ZxCollision& ZxCollision::operator=(const ZxCollision& source) = default;
ZxCollision::~ZxCollision() = default;

int ZxCollision::SetFaceOrientation(char orientation, unsigned int face)
{
  char* target = face == 1 ? &m_faceOrientation1 : face == 2 ? &m_faceOrientation2 : nullptr;
  switch (orientation)
  {
  case 1:
    if (target != nullptr)
      *target = 1;
    return 0;
  case 0:
    if (target != nullptr)
      *target = 0;
    return 0;
  case 2:
    if (target != nullptr)
      *target = 0;
    return -1;
  default:
    return 0;
  }
}

char ZxCollision::GetFaceOrientation(unsigned int face) const
{
  return face == 1 ? m_faceOrientation1 : face == 2 ? m_faceOrientation2 : 0;
}

const ZxArrayOfTessData* ZxCollision::GetTessDataArg1() const
{
  return m_parameters.m_swap12 ? m_parameters.m_tessellation2 : m_parameters.m_tessellation1;
}

const ZxArrayOfTessData* ZxCollision::GetTessDataArg2() const
{
  return m_parameters.m_swap12 ? m_parameters.m_tessellation1 : m_parameters.m_tessellation2;
}

const ZxAnyTessDataPointer* ZxCollision::GetAnyTessDataArg1() const
{
  return m_parameters.m_swap12 ? m_parameters.m_tessellationPointer2 : m_parameters.m_tessellationPointer1;
}

const ZxAnyTessDataPointer* ZxCollision::GetAnyTessDataArg2() const
{
  return m_parameters.m_swap12 ? m_parameters.m_tessellationPointer1 : m_parameters.m_tessellationPointer2;
}

const ZxCollisionBrepBoxes* ZxCollision::GetOptBrepBox1() const
{
  return m_parameters.m_swap12 ? m_parameters.m_boxes2 : m_parameters.m_boxes1;
}

const ZxCollisionBrepBoxes* ZxCollision::GetOptBrepBox2() const
{
  return m_parameters.m_swap12 ? m_parameters.m_boxes1 : m_parameters.m_boxes2;
}

ZxPtr<ZxTransformation3d> ZxCollision::GetMatrixArg1() const
{
  return PlacementOf(Arg1());
}

ZxPtr<ZxTransformation3d> ZxCollision::GetMatrixArg2() const
{
  return PlacementOf(Arg2());
}

int ZxCollision::Intersect(const ZxRepresentationItem& item1, const ZxRepresentationItem& item2,
                           const ZxCollisionParameters& parameters, ZxCollisionResult& result)
{
  ZxCollisionBrepBrep object(item1, item2, parameters);
  return object.RunIntersect(result);
}

int ZxCollision::Calculate(const ZxRepresentationItem& item1, const ZxRepresentationItem& item2,
                           const ZxCollisionParameters& parameters, ZxCollisionResult& result)
{
  // Owners of the results made here, released on every way out (a pass may throw).
  std::unique_ptr<ZxCollisionResult> tessellationResult;
  std::unique_ptr<ZxCollisionResult> earlierCopy;
  const ZxCollisionResult* earlier = parameters.GetOptIntersectResult();
  if (earlier == nullptr && !parameters.ForceNotPreComputeGraph())
  {
    tessellationResult.reset(new ZxCollisionResult(0, false));
    if (tessellationResult == nullptr)
      return -1;
    const int status = Intersect(item1, item2, parameters, *tessellationResult);
    if (status != 0)
      return status;
    earlier = tessellationResult.get();
  }
  else if (earlier == &result)
  {
    // The exact pass resets the host's result before it reads the earlier couples: read them from
    // a copy when the host hands its own result back as the earlier one.
    earlierCopy.reset(new ZxCollisionResult(result));
    if (earlierCopy == nullptr)
      return -1;
    earlier = earlierCopy.get();
  }

  // A polybrep model has no exact solid for the exact pass: the answer found on the tessellations
  // is the answer.
  if (earlier != nullptr && (IsKindOfPoly(item1) || IsKindOfPoly(item2)))
  {
    if (earlier != &result)
      result = *earlier;
    return 0;
  }

  ZxCollisionBrepBrep object(item1, item2, parameters);
  object.Parameters().SetOptIntersectResult(earlier);
  if (object.CheckOptBrepBoxes() != 0 || ZxCheckTessReferences(object.GetAnyTessDataArg1()) != 0 ||
      ZxCheckTessReferences(object.GetAnyTessDataArg2()) != 0)
    return -1;
  const int status = object.CalculateExact(result);
  if (status == 0 && tessellationResult != nullptr)
    KeepTessellationFindings(*tessellationResult, parameters, result);
  return status;
}

ZxCollisionBrep::~ZxCollisionBrep() = default;

ZxCollisionBrepBrep::ZxCollisionBrepBrep(const ZxRepresentationItem& item1, const ZxRepresentationItem& item2,
                                         const ZxCollisionParameters& parameters)
  : ZxCollisionBrep(MustSwap(item1, item2) ? &item2 : &item1),
    m_item2(MustSwap(item1, item2) ? &item1 : &item2),
    m_itemsSwapped(MustSwap(item1, item2))
{
  Parameters() = parameters;
  // Toggled, not set: a host that already exchanged the tessellation arguments keeps each
  // tessellation with its own item.
  if (m_itemsSwapped)
    Parameters().SetSwap12(!parameters.Swap12());
}

ZxCollisionBrepBrep::~ZxCollisionBrepBrep() = default;

int ZxCollisionBrepBrep::CheckOptBrepBoxes() const
{
  if (!IsUsableBoxSet(GetOptBrepBox1(), GetAnyTessDataArg1()) || !IsUsableBoxSet(GetOptBrepBox2(), GetAnyTessDataArg2()))
    return -1;
  return 0;
}

int ZxCollisionBrepBrep::RunIntersect(ZxCollisionResult& result)
{
  if (GetAnyTessDataArg1() == nullptr || GetAnyTessDataArg2() == nullptr)
    return -1;
  if (ZxCheckTessReferences(GetAnyTessDataArg1()) != 0 || ZxCheckTessReferences(GetAnyTessDataArg2()) != 0)
    return -1;
  if (CheckOptBrepBoxes() != 0)
    return -1;
  if (Parameters().ComputePenetration())
    return ComputePenetration(result);
  return ComputeBrepBrepIntersect(result);
}
