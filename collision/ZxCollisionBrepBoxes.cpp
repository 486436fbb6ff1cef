#include "collision/ZxCollisionBrepBoxes.h"

#include "collision/ZxPlacement.h"

#include <zx/geom/ZxMatrix.h>
#include <zx/model/ZxRepresentationItem.h>
#include <zx/model/ZxTransformation3d.h>
#include <zx/tess/ZxAnyTessData.h>
#include <zx/tess/ZxTessData.h>
#include <zx/tess/ZxTessReferences.h>

namespace
{
// The kernel's face boxes of the two tessellation forms, one box per face in face order.
int ComputeKernelFaceBoxes(const ZxArrayOfTessData* tessellation, ZxSArray<ZxgBoundingBox>& boxes,
                           const ZxMatrix* matrix)
{
  return ZxTessData::ComputeFaceBoxes(*tessellation, boxes, matrix);
}

int ComputeKernelFaceBoxes(const ZxAnyTessDataPointer* tessellation, ZxSArray<ZxgBoundingBox>& boxes,
                           const ZxMatrix* matrix)
{
  ZxgBoundingBox discarded;
  return ZxAnyTessData::ComputeFaceBoxes(tessellation, &discarded, boxes, matrix);
}
} // namespace

ZxCollisionBrepBoxes::ZxCollisionBrepBoxes() = default;

ZxCollisionBrepBoxes::ZxCollisionBrepBoxes(const ZxCollisionBrepBoxes& source)
  : ZxStep(source), m_globalBox(source.m_globalBox), m_isInit(source.m_isInit)
{
  m_faceBoxes = source.m_faceBoxes;
}

ZxCollisionBrepBoxes& ZxCollisionBrepBoxes::operator=(const ZxCollisionBrepBoxes& source)
{
  if (this == &source)
    return *this;
  ZxStep::operator=(source);
  m_globalBox = source.m_globalBox;
  m_isInit = source.m_isInit;
  m_faceBoxes = source.m_faceBoxes;
  return *this;
}

ZxCollisionBrepBoxes::~ZxCollisionBrepBoxes()
{
  m_faceBoxes.RemoveAll();
}

int ZxCollisionBrepBoxes::Init(const ZxRepresentationItem* item, const ZxArrayOfTessData* tessellation,
                               double identityTolerance, double margin)
{
  return InitFrom(item, tessellation, identityTolerance, margin);
}

int ZxCollisionBrepBoxes::Init(const ZxRepresentationItem* item, const ZxAnyTessDataPointer* tessellation,
                               double identityTolerance, double margin)
{
  if (ZxCheckTessReferences(tessellation) != 0)
  {
    m_isInit = false;
    return -1;
  }
  return InitFrom(item, tessellation, identityTolerance, margin);
}

template <class Tessellation>
int ZxCollisionBrepBoxes::InitFrom(const ZxRepresentationItem* item, const Tessellation* tessellation,
                                   double identityTolerance, double margin)
{
  m_isInit = false;
  if (item == nullptr)
    return -1;

  // The item's placement; an item that is not placed stands at the identity.
  ZxPtr<ZxTransformation3d> placement;
  if (item->HasPlacement())
    placement = ZxRepresentationItem::GetMatrix(item->GetPlacement());
  else
    placement = new ZxCartesianTransformation3d();
  if (tessellation == nullptr)
    return -1;
  // The placement counts as the identity only when it moves no corner of the item's own box by
  // more than the identity tolerance; the own boxes are computed first only when that is asked.
  bool ownBoxesComputed = false;
  const auto ownBox = [&]() {
    ZxgBoundingBox box;
    if (ComputeKernelFaceBoxes(tessellation, m_faceBoxes, nullptr) != 0)
      return box;
    ownBoxesComputed = true;
    for (const ZxgBoundingBox& face : m_faceBoxes)
      box.AddBox(face);
    return box;
  };
  ZxMatrix matrix;
  const bool identity = zx::detail::IsIdentityPlacement(*placement, identityTolerance, matrix, ownBox);
  if (!(identity && ownBoxesComputed) &&
      ComputeKernelFaceBoxes(tessellation, m_faceBoxes, identity ? nullptr : &matrix) != 0)
    return -1;

  m_globalBox.SetEmpty();
  for (ZxgBoundingBox& box : m_faceBoxes)
  {
    // The empty box of a face without triangles stays empty: widened by a margin of 1 or more it
    // would turn into a box round the origin.
    if (!box.IsValid())
      continue;
    for (int axis = 0; axis < 3; ++axis)
    {
      box.min[axis] -= margin;
      box.max[axis] += margin;
    }
    m_globalBox.AddBox(box);
  }
  m_isInit = true;
  return 0;
}
