// Exact point/curve and curve/curve distances against OpenCASCADE on seeded lines, circle arcs,
// ellipse arcs and cubic B-splines under random placements (small rotations and large ones, far
// from the origin). The reference is the better of OpenCASCADE's extrema and a dense sampling of
// the first curve projected exactly on the second; our answer may not be worse than it, and its
// witnesses must lie on the curves.
#include <cmath>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include <GC_MakeArcOfCircle.hxx>
#include <GeomAPI_ExtremaCurveCurve.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Line.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>
#include <gp_Elips.hxx>

#include <zx/curves/ZxgBSplineCurve.h>
#include <zx/curves/ZxgConics.h>
#include <zx/curves/ZxgLine.h>
#include <zx/model/ZxCurveItem.h>
#include <zx/model/ZxPoint.h>

#include "distance/ZxDistance.h"

namespace
{
// Checks curve/curve and point/curve distances on pairs of equal curves, one held in local
// coordinates with a placement, the other built by OpenCASCADE directly in model space. Generator
// draws placements and curves from one engine, so the order of its calls decides the cases. The
// tests pass the items to ZxDistance::Calculate and compare the answer with distances measured on
// the reference curves, then measure the returned witnesses against those same curves. The
// reference curves are not trimmed, so each measurement has to carry the parameter range stored
// beside them.
constexpr double kPi = 3.14159265358979323846;

// One curve made twice: our item (local definition, placed by its transformation) and the same
// curve of the modelling kernel in model space.
struct TwinCurve
{
  std::string kind;
  ZxPtr<ZxCurve> item;
  Handle(Geom_Curve) reference;
  // The range is in the reference curve's own parameters: length along a line, radians on a conic,
  // 0 to 1 on a spline. It differs from the interval of our item.
  double first = 0.0;
  double last = 0.0;
};

gp_Pnt ToPnt(const ZxgVector3d& p)
{
  return gp_Pnt(p.x, p.y, p.z);
}

// Transform works in place, so the point is taken by value and the caller's copy stays as it was;
// true includes the translation.
ZxgVector3d MapPoint(const ZxCartesianTransformation3d& t, ZxgVector3d p)
{
  t.Transform(p, true);
  return p;
}

// Passing false leaves the translation out, as a direction must only be turned.
ZxgVector3d MapVector(const ZxCartesianTransformation3d& t, ZxgVector3d v)
{
  t.Transform(v, false);
  return v;
}

class Generator
{
public:
  explicit Generator(unsigned seed) : m_random(seed) {}

  double Uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(m_random); }
  ZxgVector3d Vector(double range) { return ZxgVector3d(Uniform(-range, range), Uniform(-range, range), Uniform(-range, range)); }

  // A rotation about a random axis (small or any angle) and a translation up to far away.
  ZxCartesianTransformation3d* Placement()
  {
    ZxgVector3d axis = Vector(1.0);
    if (axis.Normalize() != 0)
      axis = ZxgVector3d(0, 0, 1);
    // Half of the draws stay within 0.01 of no rotation, the rest cover the full turn; the
    // translation range is chosen independently of that.
    const double angle = Uniform(0.0, 1.0) < 0.5 ? Uniform(-0.01, 0.01) : Uniform(-kPi, kPi);
    const double far = Uniform(0.0, 1.0) < 0.5 ? 5.0 : 2000.0;
    return ZxCartesianTransformation3d::CreateRotation(axis, angle, Vector(far));
  }

  // The shift applies in local coordinates, before the placement. Pass a placement from new and
  // don't use the pointer after the call, since the holder below may drop the last reference to
  // it.
  TwinCurve Curve(int kind, ZxCartesianTransformation3d* placement, const ZxgVector3d& shift)
  {
    TwinCurve twin;
    // The placement is still read after it has gone to the ZxCurve, to map the reference into
    // model space, so it is held until the function ends.
    const ZxPtr<ZxCartesianTransformation3d> hold(placement);
    switch (kind)
    {
    case 0:
    {
      twin.kind = "line";
      const ZxgVector3d a = shift + Vector(5.0), b = shift + Vector(5.0);
      ZxgLine* line = nullptr;
      EXPECT_EQ(ZxgLine::Create(a, b - a, line), 0);
      EXPECT_EQ(line->SetInterval(ZxgInterval(0.0, 1.0)), 0);
      twin.item = new ZxCurve(line, placement);
      const ZxgVector3d wa = MapPoint(*placement, a), wb = MapPoint(*placement, b);
      twin.reference = new Geom_Line(ToPnt(wa), gp_Dir(wb.x - wa.x, wb.y - wa.y, wb.z - wa.z));
      twin.first = 0.0;
      // gp_Dir scales the direction to unit length, so the reference runs by distance: a segment
      // of length 5 is 0 to 1 on our line and 0 to 5 here.
      twin.last = (wb - wa).Length();
      break;
    }
    case 1:
    case 2:
    {
      const bool circle = kind == 1;
      twin.kind = circle ? "circle arc" : "ellipse arc";
      ZxgVector3d x = Vector(1.0), y = Vector(1.0);
      ZxgAxis2Placement frame;
      while (frame.Init(shift + Vector(3.0), x, y) != 0)
      {
        x = Vector(1.0);
        y = Vector(1.0);
      }
      // The minor radius is drawn no larger than the major one, which gp_Elips requires.
      const double rx = Uniform(1.0, 4.0), ry = circle ? rx : Uniform(0.3, rx);
      // Degrees, with a span of 20 to 360, so the arc may pass the 360 mark: start 250 and span
      // 200 give an end of 450, or about 4.36 to 7.85 radians for the reference.
      const double start = Uniform(0.0, 300.0), end = start + Uniform(20.0, 360.0);
      ZxgCurve* conic = nullptr;
      if (circle)
      {
        ZxgCircle* c = nullptr;
        EXPECT_EQ(ZxgCircle::Create(frame, rx, c), 0);
        conic = c;
      }
      else
      {
        ZxgEllipse* e = nullptr;
        EXPECT_EQ(ZxgEllipse::Create(frame, rx, ry, e), 0);
        conic = e;
      }
      twin.item = new ZxCurve(conic, placement);
      EXPECT_EQ(twin.item->SetInterval(ZxgInterval(start, end)), 0);
      const ZxgVector3d centre = MapPoint(*placement, frame.location);
      // A rotation keeps these axes perpendicular and of unit length, so the reference conic
      // starts at the same point and turns the same way.
      const ZxgVector3d wx = MapVector(*placement, frame.xAxis), wz = MapVector(*placement, frame.zAxis);
      const gp_Ax2 axes(ToPnt(centre), gp_Dir(wz.x, wz.y, wz.z), gp_Dir(wx.x, wx.y, wx.z));
      if (circle)
        twin.reference = new Geom_Circle(gp_Circ(axes, rx));
      else
        twin.reference = new Geom_Ellipse(gp_Elips(axes, rx, ry));
      twin.first = start * kPi / 180.0;
      twin.last = end * kPi / 180.0;
      break;
    }
    default:
    {
      twin.kind = "cubic B-spline";
      ZxTStructArray<ZxgVector3d> points;
      TColgp_Array1OfPnt poles(1, 6);
      const ZxgVector3d centre = shift + Vector(2.0);
      for (int i = 0; i < 6; ++i)
      {
        const ZxgVector3d p = centre + Vector(4.0);
        points.Add(p);
        // Mapping the poles is enough to map the whole spline, because a B-spline follows its
        // poles under a rigid motion. The kernel's arrays count from 1.
        poles.SetValue(i + 1, ToPnt(MapPoint(*placement, p)));
      }
      ZxTArray<double> flat;
      // Six poles of degree 3 need 6 + 3 + 1 = 10 flat knots. The reference states the same vector
      // as four distinct values with multiplicities 4, 1, 1 and 4, which also add up to 10.
      const double knots[] = {0, 0, 0, 0, 1.0 / 3, 2.0 / 3, 1, 1, 1, 1};
      for (double k : knots)
        flat.Add(k);
      ZxgBSplineCurve* spline = nullptr;
      EXPECT_EQ(ZxgBSplineCurve::CreateFromFlatKnots(3, points, nullptr, flat, spline), 0);
      twin.item = new ZxCurve(spline, placement);
      TColStd_Array1OfReal distinct(1, 4);
      TColStd_Array1OfInteger mults(1, 4);
      const double values[] = {0, 1.0 / 3, 2.0 / 3, 1};
      const int multiplicities[] = {4, 1, 1, 4};
      for (int i = 0; i < 4; ++i)
      {
        distinct.SetValue(i + 1, values[i]);
        mults.SetValue(i + 1, multiplicities[i]);
      }
      twin.reference = new Geom_BSplineCurve(poles, distinct, mults, 3);
      twin.first = 0.0;
      twin.last = 1.0;
      break;
    }
    }
    return twin;
  }

private:
  std::mt19937 m_random;
};

// The witness must carry no placement, since its coordinates are then compared directly in model
// space.
ZxgVector3d WitnessOf(const ZxPtr<ZxRepresentationItem>& witness)
{
  const auto* point = dynamic_cast<const ZxPoint*>(witness.Get());
  EXPECT_NE(point, nullptr);
  EXPECT_FALSE(witness->HasPlacement());
  return point != nullptr ? ZxgVector3d(point->GetCoordinates()) : ZxgVector3d();
}

double DistanceToReference(const ZxgVector3d& p, const TwinCurve& curve)
{
  GeomAPI_ProjectPointOnCurve projection(ToPnt(p), curve.reference, curve.first, curve.last);
  // The projection finds only perpendicular feet within the range, so the ends are measured apart.
  // For a line from x = 0 to 5 and a point at x = 7 on its axis there is no foot in range, and the
  // end gives the distance 2.
  double best = std::min(ToPnt(p).Distance(curve.reference->Value(curve.first)),
                         ToPnt(p).Distance(curve.reference->Value(curve.last)));
  // LowerDistance raises an exception when there are no solutions.
  if (projection.NbPoints() > 0)
    best = std::min(best, projection.LowerDistance());
  return best;
}

// The better of the modelling kernel's extrema and 400 samples of a projected exactly on b.
double ReferenceDistance(const TwinCurve& a, const TwinCurve& b)
{
  double best = 1e300;
  GeomAPI_ExtremaCurveCurve extrema(a.reference, b.reference, a.first, a.last, b.first, b.last);
  if (extrema.NbExtrema() > 0)
    best = extrema.LowerDistance();
  // The loop includes 400, so both ends of a are sampled. Extrema between interiors miss the cases
  // where the nearest point is an end, and these samples cover them.
  for (int i = 0; i <= 400; ++i)
  {
    const gp_Pnt p = a.reference->Value(a.first + (a.last - a.first) * i / 400.0);
    best = std::min(best, DistanceToReference(ZxgVector3d(p.X(), p.Y(), p.Z()), b));
  }
  return best;
}
} // namespace

TEST(ZxDistanceCurveReference, CurvePairsUnderRandomPlacements)
{
  Generator generate(20261229);
  const double tolerance = 1e-6;
  const ZxDistanceParameters parameters(tolerance);
  // n % 4 and (n / 4) % 4 run through the 16 ordered pairs of kinds, three times in 48 rounds.
  for (int n = 0; n < 48; ++n)
  {
    const int kind1 = n % 4, kind2 = (n / 4) % 4;
    ZxCartesianTransformation3d* placement = generate.Placement();
    const ZxgVector3d shift = generate.Vector(6.0);
    // Both curves under the same placement half of the time, else each under its own.
    ZxCartesianTransformation3d* placement2 = n % 2 == 0 ? new ZxCartesianTransformation3d(*placement)
                                                          : generate.Placement();
    const TwinCurve a = generate.Curve(kind1, placement, ZxgVector3d());
    const TwinCurve b = generate.Curve(kind2, placement2, shift);
    SCOPED_TRACE(std::to_string(n) + ": " + a.kind + " / " + b.kind);

    ZxSArray<ZxDistanceResult> results;
    ASSERT_EQ(ZxDistance::Calculate(*a.item, *b.item, parameters, results), 0);
    ASSERT_GE(results.GetCount(), 1u);
    const double ours = results[0].Result();
    const double reference = ReferenceDistance(a, b);
    const double slack = 1e-6 * (1.0 + reference);
    EXPECT_LE(ours, reference + slack) << "reference " << reference;
    // The bounds differ because the reference comes from real points on both curves and can only
    // overshoot the minimum. At a reference of 3 our answer may exceed it by 4e-6 but fall short
    // by 1e-3.
    EXPECT_GE(ours, reference - 1e-3) << "reference " << reference;
    const ZxgVector3d w1 = WitnessOf(results[0].Result1());
    const ZxgVector3d w2 = WitnessOf(results[0].Result2());
    EXPECT_NEAR((w1 - w2).Length(), ours, slack);
    EXPECT_LE(DistanceToReference(w1, a), 1e-6);
    EXPECT_LE(DistanceToReference(w2, b), 1e-6);
  }
}

TEST(ZxDistanceCurveReference, PointsAgainstPlacedCurves)
{
  Generator generate(4242);
  const ZxDistanceParameters parameters(1e-6);
  for (int n = 0; n < 40; ++n)
  {
    ZxCartesianTransformation3d* placement = generate.Placement();
    // The point is drawn in local coordinates and mapped, so it stays near the curve even when the
    // placement moves it 2000 away. This has to happen before Curve takes over the placement.
    const ZxgVector3d location = MapPoint(*placement, generate.Vector(8.0));
    const TwinCurve curve = generate.Curve(n % 4, placement, ZxgVector3d());
    SCOPED_TRACE(std::to_string(n) + ": " + curve.kind);
    const ZxPtr<ZxPoint> point(ZxPoint::Create(location.x, location.y, location.z));
    ZxSArray<ZxDistanceResult> results;
    // The curve is the first argument, so Result1 is the witness on the curve and Result2 the
    // point itself.
    ASSERT_EQ(ZxDistance::Calculate(*curve.item, *point, parameters, results), 0);
    ASSERT_GE(results.GetCount(), 1u);
    const double reference = DistanceToReference(location, curve);
    // Projecting a point needs no sampling, so here the difference is bounded equally on both
    // sides.
    EXPECT_NEAR(results[0].Result(), reference, 1e-6 * (1.0 + reference));
    const ZxgVector3d onCurve = WitnessOf(results[0].Result1());
    EXPECT_LE(DistanceToReference(onCurve, curve), 1e-6);
    const ZxgVector3d atPoint = WitnessOf(results[0].Result2());
    EXPECT_NEAR((atPoint - location).Length(), 0.0, 1e-9);
  }
}
