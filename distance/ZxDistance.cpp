/*
 * Resolves which of the caller's inputs and which placement stand behind each argument of a
 * distance computation. The tessellation getters all turn on the one swap flag in m_parameters,
 * while the matrices follow Arg1() and Arg2(), which the derived classes supply. The parameters
 * must therefore be in place before a getter is called, and their flag must agree with the order
 * in which the items were handed over.
 */
#include "distance/ZxDistance.h"

#include <zx/brep/ZxBrepModel.h>
#include <zx/model/ZxCurveItem.h>
#include <zx/model/ZxPoint.h>
#include <zx/model/ZxRepresentationItem.h>

ZxDistance::~ZxDistance() = default;

const ZxArrayOfTessData* ZxDistance::GetTessDataArg1() const
{
  return m_parameters.Swap12() ? m_parameters.m_tessellation2 : m_parameters.m_tessellation1;
}

const ZxArrayOfTessData* ZxDistance::GetTessDataArg2() const
{
  return m_parameters.Swap12() ? m_parameters.m_tessellation1 : m_parameters.m_tessellation2;
}

const ZxAnyTessDataPointer* ZxDistance::GetAnyTessDataArg1() const
{
  return m_parameters.Swap12() ? m_parameters.m_anyTessellation2 : m_parameters.m_anyTessellation1;
}

const ZxAnyTessDataPointer* ZxDistance::GetAnyTessDataArg2() const
{
  return m_parameters.Swap12() ? m_parameters.m_anyTessellation1 : m_parameters.m_anyTessellation2;
}

const ZxAnyTessData* ZxDistance::GetCurveTessArg1() const
{
  return m_parameters.Swap12() ? m_parameters.m_curveTessellation2 : m_parameters.m_curveTessellation1;
}

const ZxAnyTessData* ZxDistance::GetCurveTessArg2() const
{
  return m_parameters.Swap12() ? m_parameters.m_curveTessellation1 : m_parameters.m_curveTessellation2;
}

ZxPtr<ZxTransformation3d> ZxDistance::GetItemMatrix(const ZxRepresentationItem& item)
{
  ZxPtr<ZxTransformation3d> transformation;
  if (item.HasPlacement())
    transformation = ZxRepresentationItem::GetMatrix(item.GetPlacement());
  // An item that is not placed, or whose reference holds no transformation, sits at the identity.
  if (transformation.IsNull())
    transformation = new ZxCartesianTransformation3d();
  return transformation;
}

ZxPtr<ZxTransformation3d> ZxDistance::GetMatrixArg1() const
{
  // No swap test is needed here, because Arg1() already names the computation's own first item.
  return GetItemMatrix(Arg1());
}

ZxPtr<ZxTransformation3d> ZxDistance::GetMatrixArg2() const
{
  return GetItemMatrix(Arg2());
}

ZxDistancePoint::~ZxDistancePoint() = default;

const ZxRepresentationItem& ZxDistancePoint::Arg1() const
{
  // The pointer was taken from the constructor's reference and is not owned, so the point must
  // outlive this object.
  return *m_point;
}

ZxDistanceCurve::~ZxDistanceCurve() = default;

const ZxRepresentationItem& ZxDistanceCurve::Arg1() const
{
  return *m_curve;
}

ZxDistanceCompositeCurve::~ZxDistanceCompositeCurve() = default;

ZxDistanceBrep::~ZxDistanceBrep() = default;

const ZxRepresentationItem& ZxDistanceBrep::Arg1() const
{
  return *m_brep;
}
