// Copies of an exact model's geometry: bodies over a copied shape, and the faces' trim curves in
// their parameter plane.
#include <BRepBuilderAPI_Copy.hxx>
#include <BRep_Tool.hxx>
#include <Geom2dConvert.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <TopoDS.hxx>

#include <zx/brep/ZxBody.h>
#include <zx/curves/ZxgBSplineCurve.h>
#include <zx/surfaces/ZxgSurface.h>

#include "ZxOccBrepModel.h"
#include "ZxOccConvert.h"
#include "ZxOccGuard.h"

namespace zx::occ
{
// Builds a second model over duplicated geometry, so the new body shares no curves or surfaces
// with this one. out stays null unless every step succeeds.
int ZxOccBrepModel::CreateBody(ZxBody*& out) const
{
  out = nullptr;
  if (m_shape.IsNull())
    return -1;
  return ZxOccGuarded([&]() -> int {
    BRepBuilderAPI_Copy copy(m_shape, true, false);
    // The shape is already a private copy, so Create is told not to copy again. Passing this lets
    // Build take over the solid flag.
    ZxOccBrepModel* model = ZxOccBrepModel::Create(copy.Shape(), false, this);
    if (model == nullptr)
      return -1;
    // Build does not derive this flag from the shape, so it has to be carried over separately.
    model->SetFaceted(IsFaceted());
    out = ZxBody::CreateOwning(model);
    if (out == nullptr)
    {
      ZxPtr<ZxBrepModel> release(model);
      return -1;
    }
    return 0;
  });
}

namespace
{
// A curve of the parameter plane as our B-spline in the plane z = 0, its (u, v) in our units.
ZxgCurve* ToParameterPlaneCurve(const Handle(Geom2d_Curve)& curve, double first, double last, int surfaceType)
{
  Handle(Geom2d_BSplineCurve) bs = Handle(Geom2d_BSplineCurve)::DownCast(curve);
  // A B-spline is taken as it stands only when [first, last] covers its whole range. With knots
  // from 0 to 4 and an edge over [1, 3], 1 > 0 holds and the piece is cut out first; otherwise the
  // result would run past the edge's ends.
  if (bs.IsNull() || first > bs->FirstParameter() || last < bs->LastParameter())
    bs = Geom2dConvert::CurveToBSplineCurve(new Geom2d_TrimmedCurve(curve, first, last));
  if (bs.IsNull())
    return nullptr;
  ZxTStructArray<ZxgVector3d> points;
  ZxTArray<double> weights, knots;
  ZxTArray<int> multiplicities;
  for (int i = 1; i <= bs->NbPoles(); ++i)
  {
    double u = 0.0, v = 0.0;
    // Mapping the poles alone is enough because the change of units is linear: an angular
    // coordinate of pi becomes 180, while weights and knots stay as they are.
    FromGeomParameters(surfaceType, bs->Pole(i).X(), bs->Pole(i).Y(), u, v);
    points.Add(ZxgVector3d(u, v, 0.0));
    if (bs->IsRational())
      weights.Add(bs->Weight(i));
  }
  for (int i = 1; i <= bs->NbKnots(); ++i)
  {
    knots.Add(bs->Knot(i));
    multiplicities.Add(bs->Multiplicity(i));
  }
  ZxgBSplineCurve* out = nullptr;
  if (ZxgBSplineCurve::Create(bs->Degree(), points, bs->IsRational() ? &weights : nullptr, knots, multiplicities,
                              false, out) != 0)
    return nullptr;
  return out;
}
} // namespace

int ZxOccFace::GetTrimCurvesUV(ZxTArray<int>& loopSizes, ZxSArray<ZxPtr<ZxgCurve>>& curves, ZxTArray<bool>& senses,
                               int flag) const
{
  (void)flag;
  loopSizes.SetSize(0);
  curves.RemoveAll();
  senses.SetSize(0);
  const ZxgSurface* surface = GetSurface();
  const int surfaceType = surface != nullptr ? surface->GetType() : 0;
  ZxOccGuarded([&]() -> int {
    for (const ZxPtr<ZxLoop>& loop : m_loops)
    {
      ZxSArray<ZxPtr<ZxCoEdge>> coedges;
      if (loop.IsNull() || loop->GetCoEdges(coedges) != 0)
        continue;
      // Counts the curves really added, not the coedges: four coedges with one degenerate give 3.
      // A loop that yields no curve gets no entry, so positions in loopSizes need not match loop
      // indices.
      int size = 0;
      for (const ZxPtr<ZxCoEdge>& coedge : coedges)
      {
        const auto* edge = static_cast<const ZxOccEdge*>(coedge->GetEdge());
        if (edge == nullptr || edge->IsDegenerate())
          continue;  // as the 3D list: a degenerate edge has no curve
        TopoDS_Edge shape = edge->GetShape();
        if (coedge->IsReversed())
          shape.Reverse();
        double first = 0.0, last = 0.0;
        const Handle(Geom2d_Curve) onSurface = BRep_Tool::CurveOnSurface(shape, m_face, first, last);
        if (onSurface.IsNull())
          continue;
        ZxPtr<ZxgCurve> curve(ToParameterPlaneCurve(onSurface, first, last, surfaceType));
        if (curve.IsNull())
          continue;
        curves.Add(curve);
        // The curve keeps its own direction even for a reversed coedge; callers must apply this
        // flag to walk the loop.
        senses.Add(!coedge->IsReversed());
        ++size;
      }
      if (size > 0)
        loopSizes.Add(size);
    }
    return 0;
  });
  return 0;
}
} // namespace zx::occ
