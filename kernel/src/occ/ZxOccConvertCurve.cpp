/*
 * Converts curves between the modelling kernel's Geom classes and the library's own, in both
 * directions. FromGeomCurve keeps lines, circles and ellipses as such and turns other kinds into
 * B-splines, while ToZxgBSplineCurve gives a B-spline for every kind. Conic parameters are degrees
 * on the library's side and radians on the other. The public functions run inside ZxOccGuarded and
 * drop its status, so a null result is what tells of failure. The caller owns the raw pointers
 * returned.
 */
#include "ZxOccConvert.h"

#include <GeomConvert.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Line.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <gp_Ax2.hxx>

#include <zx/curves/ZxgBSplineCurve.h>
#include <zx/curves/ZxgConics.h>
#include <zx/curves/ZxgLine.h>

#include "ZxOccGuard.h"

namespace zx::occ
{
namespace
{
ZxgAxis2Placement FromAx2(const gp_Ax2& frame) { return FromAx3(gp_Ax3(frame)); }

// A new conic of ours (circle or ellipse, made by make) trimmed to [first, last] in radians.
template <class Make>
ZxgCurve* TrimmedConic(Make&& make, double first, double last)
{
  ZxgCurve* conic = make();
  if (conic == nullptr)
    return nullptr;
  // An interval of 0 to pi/2 is set as 0 to 90. The conic still belongs to this function, so a
  // refused interval must delete it.
  if (conic->SetInterval(ZxgInterval(first / kRadiansPerDegree, last / kRadiansPerDegree)) != 0)
  {
    delete conic;
    return nullptr;
  }
  return conic;
}

gp_Ax2 ToAx2(const ZxgAxis2Placement& p)
{
  // gp_Ax2 keeps z and makes x perpendicular to it. A zero axis, or x parallel to z, throws, and
  // the guard in ToGeomCurve makes that a null curve.
  return gp_Ax2(ToPnt(p.location), gp_Dir(p.zAxis.x, p.zAxis.y, p.zAxis.z), gp_Dir(p.xAxis.x, p.xAxis.y, p.xAxis.z));
}

ZxgBSplineCurve* FromBSpline(const Handle(Geom_BSplineCurve)& source)
{
  Handle(Geom_BSplineCurve) c = source;
  if (c->IsPeriodic())
  {
    // SetNotPeriodic rewrites the curve in place, and others may hold the same handle, so only a
    // copy is changed.
    c = Handle(Geom_BSplineCurve)::DownCast(source->Copy());
    c->SetNotPeriodic();
  }
  ZxTStructArray<ZxgVector3d> points;
  ZxTArray<double> weights, knots;
  ZxTArray<int> mults;
  for (int i = 1; i <= c->NbPoles(); ++i)
  {
    points.Add(FromPnt(c->Pole(i)));
    if (c->IsRational())
      weights.Add(c->Weight(i));
  }
  for (int i = 1; i <= c->NbKnots(); ++i)
  {
    knots.Add(c->Knot(i));
    mults.Add(c->Multiplicity(i));
  }
  ZxgBSplineCurve* out = nullptr;
  if (ZxgBSplineCurve::Create(c->Degree(), points, c->IsRational() ? &weights : nullptr, knots, mults, false, out) != 0)
    return nullptr;
  return out;
}

// The B-spline form of curve over [first, last].
Handle(Geom_BSplineCurve) BSplineForm(const Handle(Geom_Curve)& curve, double first, double last)
{
  if (auto bs = Handle(Geom_BSplineCurve)::DownCast(curve))
  {
    // A range that covers the whole B-spline needs no trimming, and the curve passes through as it
    // is. A narrower one is cut below: [0.2, 0.8] of a curve on [0, 1] gets end knots 0.2 and 0.8.
    if (first <= bs->FirstParameter() && last >= bs->LastParameter())
      return bs;
  }
  Handle(Geom_TrimmedCurve) trimmed = new Geom_TrimmedCurve(curve, first, last);
  return GeomConvert::CurveToBSplineCurve(trimmed);
}
} // namespace

ZxgBSplineCurve* ToZxgBSplineCurve(const Handle(Geom_Curve)& curve, double first, double last)
{
  ZxgBSplineCurve* out = nullptr;
  ZxOccGuarded([&]() -> int {
    // Written as a negation so that a NaN bound is refused along with an empty or reversed range.
    if (curve.IsNull() || !(last > first))
      return -1;
    out = FromBSpline(BSplineForm(curve, first, last));
    return out != nullptr ? 0 : -1;
  });
  return out;
}

ZxgCurve* FromGeomCurve(const Handle(Geom_Curve)& source, double first, double last)
{
  ZxgCurve* out = nullptr;
  ZxOccGuarded([&]() -> int {
    if (source.IsNull() || !(last > first))
      return -1;
    Handle(Geom_Curve) curve = source;
    // A trimmed curve shares its basis curve's parameters, so first and last stay valid while
    // nested trims are peeled off.
    while (auto trimmed = Handle(Geom_TrimmedCurve)::DownCast(curve))
      curve = trimmed->BasisCurve();
    if (auto line = Handle(Geom_Line)::DownCast(curve))
    {
      ZxgLine* l = nullptr;
      const gp_Ax1 axis = line->Position();
      if (ZxgLine::Create(FromPnt(axis.Location()), FromXYZ(axis.Direction().XYZ()), l) != 0)
        return -1;
      if (l->SetInterval(ZxgInterval(first, last)) != 0)
      {
        delete l;
        return -1;
      }
      out = l;
      return 0;
    }
    if (auto circle = Handle(Geom_Circle)::DownCast(curve))
    {
      out = TrimmedConic(
          [&]() -> ZxgCurve* {
            ZxgCircle* c = nullptr;
            return ZxgCircle::Create(FromAx2(circle->Position()), circle->Radius(), c) == 0 ? c : nullptr;
          },
          first, last);
      return out != nullptr ? 0 : -1;
    }
    if (auto ellipse = Handle(Geom_Ellipse)::DownCast(curve))
    {
      out = TrimmedConic(
          [&]() -> ZxgCurve* {
            ZxgEllipse* e = nullptr;
            return ZxgEllipse::Create(FromAx2(ellipse->Position()), ellipse->MajorRadius(), ellipse->MinorRadius(),
                                      e) == 0
                       ? e
                       : nullptr;
          },
          first, last);
      return out != nullptr ? 0 : -1;
    }
    // The peeled curve served only to recognise lines and conics; source is converted here, over
    // [first, last] and not over its own trim.
    out = FromBSpline(BSplineForm(source, first, last));
    return out != nullptr ? 0 : -1;
  });
  return out;
}

Handle(Geom_Curve) ToGeomCurve(const ZxgCurve& curve, double& first, double& last)
{
  Handle(Geom_Curve) out;
  ZxOccGuarded([&]() -> int {
    const ZxgInterval interval = curve.GetInterval();
    // Set in the library's units before the kind is known; the line and conic branches rescale
    // them afterwards.
    first = interval.start;
    last = interval.end;
    if (curve.IsKindOf(ZxTypeId_Line))
    {
      const auto& line = static_cast<const ZxgLine&>(curve);
      // Our parameter is origin + t * direction: the modelling kernel's line runs along the unit
      // direction, so the parameters scale by the direction's length.
      const ZxgVector3d d = line.GetDirection();
      const double length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
      out = new Geom_Line(ToPnt(line.GetOrigin()), gp_Dir(d.x, d.y, d.z));
      // With direction (3, 4, 0) the length is 5, so the interval 0 to 2 becomes 0 to 10: 2 * (3,
      // 4, 0) and 10 * (0.6, 0.8, 0) are the same point.
      first *= length;
      last *= length;
      return 0;
    }
    if (curve.IsKindOf(ZxTypeId_Circle))
    {
      ZxgAxis2Placement p;
      double r;
      ZxgVector3d scale;
      if (static_cast<const ZxgCircle&>(curve).GetData(p, r, scale) != 0)
        return -1;
      out = new Geom_Circle(ToAx2(p), r * scale.x);
      first *= kRadiansPerDegree;
      last *= kRadiansPerDegree;
      return 0;
    }
    if (curve.IsKindOf(ZxTypeId_Ellipse))
    {
      ZxgAxis2Placement p;
      double a, b;
      ZxgVector3d scale;
      if (static_cast<const ZxgEllipse&>(curve).GetData(p, a, b, scale) != 0)
        return -1;
      // The scales go into the radii. Geom_Ellipse throws when the second radius exceeds the
      // first, and the result is then null.
      out = new Geom_Ellipse(ToAx2(p), a * scale.x, b * scale.y);
      first *= kRadiansPerDegree;
      last *= kRadiansPerDegree;
      return 0;
    }
    if (curve.IsKindOf(ZxTypeId_BSplineCurve))
    {
      const auto& bs = static_cast<const ZxgBSplineCurve&>(curve);
      const auto& points = bs.GetPoints();
      const auto& weights = bs.GetWeights();
      const auto& knots = bs.GetKnots();
      const auto& mults = bs.GetMultiplicities();
      TColgp_Array1OfPnt poles(1, int(points.GetCount()));
      TColStd_Array1OfReal w(1, int(points.GetCount()));
      for (int i = 0; i < int(points.GetCount()); ++i)
      {
        poles.SetValue(i + 1, ToPnt(points[i]));
        // Unit weights let one constructor serve both cases; Geom_BSplineCurve stores a curve with
        // equal weights as non-rational.
        w.SetValue(i + 1, weights.GetCount() != 0 ? weights[i] : 1.0);
      }
      TColStd_Array1OfReal k(1, int(knots.GetCount()));
      TColStd_Array1OfInteger m(1, int(mults.GetCount()));
      for (int i = 0; i < int(knots.GetCount()); ++i)
      {
        k.SetValue(i + 1, knots[i]);
        m.SetValue(i + 1, mults[i]);
      }
      out = new Geom_BSplineCurve(poles, w, k, m, bs.GetDegree(), bs.IsPeriodic());
      return 0;
    }
    return -1;
  });
  return out;
}
} // namespace zx::occ
