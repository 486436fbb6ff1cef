/*
 * Decides whether two curves or two surfaces carry exactly the same defining data, comparing
 * stored numbers with == and no tolerance. Both entry functions first demand two objects of one
 * type, then, except for B-splines, equal placement and parametrization, and last the values
 * particular to the type. Surfaces built on a curve or on another surface descend into that basis
 * through the same entry functions, so a difference at any depth makes the whole different. A true
 * answer means equal data, while false can also mean equal shapes described differently, data that
 * could not be read, or a type that has no case.
 */
#include "compare/ZxGeometryIdentity.h"

#include <zx/curves/ZxgBSplineCurve.h>
#include <zx/curves/ZxgConics.h>
#include <zx/curves/ZxgDataCurves.h>
#include <zx/surfaces/ZxgBSplineSurface.h>
#include <zx/surfaces/ZxgDataSurfaces.h>
#include <zx/surfaces/ZxgElementarySurfaces.h>

namespace
{
// Exact comparison: 0.0 equals -0.0, but a vector holding a NaN differs even from itself.
bool Same(const ZxgVector3d& a, const ZxgVector3d& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// Scale and placement are compared separately and never combined with the radii. A circle of
// radius 1 with scale 2, 2, 2 therefore differs from one of radius 2 with scale 1, 1, 1.
bool SameTransfo(const ZxgTransfo& a, const ZxgTransfo& b)
{
  return Same(a.scale, b.scale) && Same(a.placement.location, b.placement.location) &&
         Same(a.placement.xAxis, b.placement.xAxis) && Same(a.placement.yAxis, b.placement.yAxis) &&
         Same(a.placement.zAxis, b.placement.zAxis);
}

// A missing parametrization counts as different, even when both are missing, so a positioned curve
// without one is not identical even to itself.
bool SameParametrization(const ZxgParametrization* a, const ZxgParametrization* b)
{
  return a != nullptr && b != nullptr && a->factor == b->factor && a->offset == b->offset && a->period == b->period &&
         a->periodStart == b->periodStart;
}

// Compares in order, element by element. Two empty arrays are equal, so optional data absent on
// both sides does not prevent a match.
template <class Array>
bool SameValues(const Array& a, const Array& b)
{
  if (a.GetCount() != b.GetCount())
    return false;
  for (unsigned int i = 0; i < a.GetCount(); ++i)
  {
    if (!(a[int(i)] == b[int(i)]))
      return false;
  }
  return true;
}

// Kept apart from SameValues because the elements go through Same, which looks at the three
// coordinates only.
bool SamePoints(const ZxTStructArray<ZxgVector3d>& a, const ZxTStructArray<ZxgVector3d>& b)
{
  if (a.GetCount() != b.GetCount())
    return false;
  for (unsigned int i = 0; i < a.GetCount(); ++i)
  {
    if (!Same(a[int(i)], b[int(i)]))
      return false;
  }
  return true;
}

bool SameBSplineCurves(const ZxgBSplineCurve& a, const ZxgBSplineCurve& b)
{
  ZxTStructArray<ZxgVector3d> pa, pb;
  ZxTArray<double> wa, wb, ka, kb;
  ZxTArray<int> ma, mb;
  int da = 0, db = 0, na = 0, nb = 0;
  bool ra = false, rb = false;
  // If either side's data cannot be read the answer is "different", and the partly filled arrays
  // are not looked at.
  if (a.GetData(pa, wa, ka, ma, da, na, ra) != 0 || b.GetData(pb, wb, kb, mb, db, nb, rb) != 0)
    return false;
  // All single values and counts come before any element, so a mismatch in the last array is found
  // without walking the points.
  if (da != db || na != nb || ra != rb || pa.GetCount() != pb.GetCount() || wa.GetCount() != wb.GetCount() ||
      ka.GetCount() != kb.GetCount() || ma.GetCount() != mb.GetCount())
    return false;
  return SamePoints(pa, pb) && SameValues(wa, wb) && SameValues(ka, kb) && SameValues(ma, mb);
}

// Each direction is compared with its own counterpart: a surface whose u and v are exchanged is
// different, even if it covers the same points.
bool SameBSplineSurfaces(const ZxgBSplineSurface& a, const ZxgBSplineSurface& b)
{
  ZxTStructArray<ZxgVector3d> pa, pb;
  ZxTArray<double> wa, wb, ua, ub, va, vb;
  ZxTArray<int> uma, umb, vma, vmb;
  int uda = 0, udb = 0, vda = 0, vdb = 0;
  if (a.GetData(pa, wa, ua, va, uma, vma, uda, vda) != 0 || b.GetData(pb, wb, ub, vb, umb, vmb, udb, vdb) != 0)
    return false;
  if (uda != udb || vda != vdb || pa.GetCount() != pb.GetCount() || wa.GetCount() != wb.GetCount() ||
      ua.GetCount() != ub.GetCount() || va.GetCount() != vb.GetCount() || uma.GetCount() != umb.GetCount() ||
      vma.GetCount() != vmb.GetCount())
    return false;
  return SamePoints(pa, pb) && SameValues(wa, wb) && SameValues(ua, ub) && SameValues(va, vb) &&
         SameValues(uma, umb) && SameValues(vma, vmb);
}

// The two radii and the spine of two radius blends, without the kind test or the placement part.
bool SameBlendValues(const ZxgBlendRadius& a, const ZxgBlendRadius& b)
{
  // The radii are matched by index, so 2 and 3 against 3 and 2 is different. A null spine on
  // either side also gives false, through AreCurvesIdentical.
  return a.GetRadius(0) == b.GetRadius(0) && a.GetRadius(1) == b.GetRadius(1) &&
         AreCurvesIdentical(a.GetSpineCurve(), b.GetSpineCurve());
}

// Only the points of the records decide, in their stored order; the same points listed backwards
// are different.
bool SameIntersectionCurves(const ZxgIntersectionCurve& a, const ZxgIntersectionCurve& b)
{
  const ZxTStructArray<ZxgIntersectionPoint>& ra = a.GetPointRecords();
  const ZxTStructArray<ZxgIntersectionPoint>& rb = b.GetPointRecords();
  if (ra.GetCount() != rb.GetCount())
    return false;
  for (unsigned int i = 0; i < ra.GetCount(); ++i)
  {
    if (!Same(ra[int(i)].point, rb[int(i)].point))
      return false;
  }
  return true;
}

// The points are compared before the basis surfaces, whose spine comparison may lead back into
// AreCurvesIdentical.
bool SameBlendBoundaries(const ZxgBlendBoundary& a, const ZxgBlendBoundary& b)
{
  if (!SamePoints(a.GetPoints(), b.GetPoints()))
    return false;
  const ZxgCountedObjectWithType* sa = a.GetBasisSurface();
  const ZxgCountedObjectWithType* sb = b.GetBasisSurface();
  // Only radius blends have the values compared here: any other basis is different.
  if (sa == nullptr || sb == nullptr || !sa->IsKindOf(ZxTypeId_BlendSurface1) || !sb->IsKindOf(ZxTypeId_BlendSurface1))
    return false;
  return SameBlendValues(*static_cast<const ZxgBlendRadius*>(sa), *static_cast<const ZxgBlendRadius*>(sb));
}
} // namespace

// A null on either side gives false, also when both are null. The type equality tested first is
// what permits the casts of both arguments in the switch.
bool AreCurvesIdentical(const ZxgCurve* first, const ZxgCurve* second)
{
  if (first == nullptr || second == nullptr)
    return false;
  const int type = first->GetType();
  if (type != second->GetType())
    return false;
  // B-spline curves skip the placement and parametrization test and are judged by their GetData
  // values alone.
  if (!first->IsKindOf(ZxTypeId_BSplineCurve))
  {
    if (!first->IsKindOf(ZxTypeId_PositionedCurve) || !second->IsKindOf(ZxTypeId_PositionedCurve))
      return false;
    if (!SameTransfo(first->GetTransfo(), second->GetTransfo()) ||
        !SameParametrization(first->GetParametrization(), second->GetParametrization()))
      return false;
  }
  switch (type)
  {
  // Nothing is left to compare for a line: its transformation and parametrization have already
  // matched.
  case ZxTypeId_Line:
    return true;
  case ZxTypeId_Circle:
    return static_cast<const ZxgCircle*>(first)->GetRadius() == static_cast<const ZxgCircle*>(second)->GetRadius();
  case ZxTypeId_Ellipse:
  {
    ZxgAxis2Placement pa, pb;
    double ax = 0.0, ay = 0.0, bx = 0.0, by = 0.0;
    ZxgVector3d sa, sb;
    if (static_cast<const ZxgEllipse*>(first)->GetData(pa, ax, ay, sa) != 0 ||
        static_cast<const ZxgEllipse*>(second)->GetData(pb, bx, by, sb) != 0)
      return false;
    // Only the two lengths matter here, since the placement was compared before the switch.
    return ax == bx && ay == by;
  }
  case ZxTypeId_BSplineCurve:
    return SameBSplineCurves(*static_cast<const ZxgBSplineCurve*>(first), *static_cast<const ZxgBSplineCurve*>(second));
  case ZxTypeId_IntersectionCurve:
    return SameIntersectionCurves(*static_cast<const ZxgIntersectionCurve*>(first),
                                  *static_cast<const ZxgIntersectionCurve*>(second));
  case ZxTypeId_BoundedBoundary:
    return SameBlendBoundaries(*static_cast<const ZxgBlendBoundary*>(first), *static_cast<const ZxgBlendBoundary*>(second));
  // A type without a case is never identical, not even when both pointers are the same object.
  default:
    return false;
  }
}

// Follows the scheme of AreCurvesIdentical, with both parametrizations and the flag added to the
// common part.
bool AreSurfacesIdentical(const ZxgSurface* first, const ZxgSurface* second)
{
  if (first == nullptr || second == nullptr)
    return false;
  const int type = first->GetType();
  if (type != second->GetType())
    return false;
  if (!first->IsKindOf(ZxTypeId_BSplineSurface))
  {
    if (!first->IsKindOf(ZxTypeId_PositionedSurface) || !second->IsKindOf(ZxTypeId_PositionedSurface))
      return false;
    const auto* a = static_cast<const ZxgPositionedSurface*>(first);
    const auto* b = static_cast<const ZxgPositionedSurface*>(second);
    if (!SameTransfo(a->GetTransfo(), b->GetTransfo()) ||
        !SameParametrization(a->GetUParametrization(0), b->GetUParametrization(0)) ||
        !SameParametrization(a->GetVParametrization(0), b->GetVParametrization(0)) || a->GetFlag() != b->GetFlag())
      return false;
  }
  switch (type)
  {
  case ZxTypeId_BSplineSurface:
    return SameBSplineSurfaces(*static_cast<const ZxgBSplineSurface*>(first),
                               *static_cast<const ZxgBSplineSurface*>(second));
  case ZxTypeId_ConeSurface:
  {
    const auto* a = static_cast<const ZxgCone*>(first);
    const auto* b = static_cast<const ZxgCone*>(second);
    return a->GetRadius() == b->GetRadius() && a->GetSemiAngle() == b->GetSemiAngle() &&
           a->IsReversed() == b->IsReversed();
  }
  case ZxTypeId_CylinderSurface:
    return static_cast<const ZxgCylinder*>(first)->GetRadius() == static_cast<const ZxgCylinder*>(second)->GetRadius();
  case ZxTypeId_SphereSurface:
    return static_cast<const ZxgSphere*>(first)->GetRadius() == static_cast<const ZxgSphere*>(second)->GetRadius();
  case ZxTypeId_TorusSurface:
  {
    const auto* a = static_cast<const ZxgTorus*>(first);
    const auto* b = static_cast<const ZxgTorus*>(second);
    return a->GetMajorRadius() == b->GetMajorRadius() && a->GetMinorRadius() == b->GetMinorRadius();
  }
  // The distances must match before the bases are compared, and the two are not added up: offset 1
  // over a cylinder of radius 2 differs from offset 0 over one of radius 3.
  case ZxTypeId_OffsetSurface:
  {
    const auto* a = static_cast<const ZxgOffsetSurface*>(first);
    const auto* b = static_cast<const ZxgOffsetSurface*>(second);
    return a->GetOffsetDistance() == b->GetOffsetDistance() &&
           AreSurfacesIdentical(a->GetBasisSurface(), b->GetBasisSurface());
  }
  case ZxTypeId_ExtrusionSurface:
  {
    const auto* a = static_cast<const ZxgSurfOfExtrusion*>(first);
    const auto* b = static_cast<const ZxgSurfOfExtrusion*>(second);
    // The length of the vector counts as well as its direction: (0, 0, 1) and (0, 0, 2) give
    // different surfaces over the same curve.
    return Same(a->GetVector(), b->GetVector()) && AreCurvesIdentical(a->GetBasisCurve(), b->GetBasisCurve());
  }
  case ZxTypeId_RevolutionSurface:
  {
    const auto* a = static_cast<const ZxgSurfOfRevolution*>(first);
    const auto* b = static_cast<const ZxgSurfOfRevolution*>(second);
    ZxgVector3d axisA[3], axisB[3];
    a->GetAxisData(axisA);
    b->GetAxisData(axisB);
    return Same(axisA[0], axisB[0]) && Same(axisA[1], axisB[1]) && Same(axisA[2], axisB[2]) &&
           AreCurvesIdentical(a->GetBasisCurve(), b->GetBasisCurve());
  }
  // The placement part has already been tested above, unlike in SameBlendBoundaries, which calls
  // the same helper without it.
  case ZxTypeId_BlendSurface1:
    return SameBlendValues(*static_cast<const ZxgBlendRadius*>(first), *static_cast<const ZxgBlendRadius*>(second));
  default:
    return false;
  }
}
