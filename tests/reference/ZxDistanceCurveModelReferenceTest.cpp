// Curves and composite curves against placed exact models (boxes, cylinders, spheres) on both
// roads of the curve/B-rep distance, beside BRepExtrema_DistShapeShape on the same curve as an
// edge (or a wire) and the same solid built and placed independently.
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <GC_MakeSegment.hxx>
#include <Geom_Circle.hxx>
#include <TopoDS_Edge.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>
#include <gp_Trsf.hxx>

#include <zx/curves/ZxgCompositeCurve.h>
#include <zx/curves/ZxgConics.h>
#include <zx/curves/ZxgLine.h>
#include <zx/model/ZxCurveItem.h>
#include <zx/model/ZxPoint.h>
#include <zx/tess/ZxGraphicParameters.h>
#include <zx/tess/ZxStoredWTessData.h>

#include "distance/ZxDistance.h"
#include "ZxOccTestModels.h"
#include "ZxOccTestShapes.h"
#include "ZxTestMeshes.h"

namespace
{
// Checks curve-to-solid distances by building each case twice, once as the toolkit's own items and
// once as OpenCASCADE shapes, and measuring both. MakeModel supplies the pair of solids, the
// random curve helpers or a chain of segments supply the pair of curves, and Compare runs the
// measurements and judges them. The tests start each curve around the image of the model's local
// origin, so the two stay within a few units of each other. One random engine per test is passed
// by reference through the helpers, so adding or moving a draw changes the cases after it.
constexpr double kPi = 3.14159265358979323846;

gp_Pnt ToPnt(const ZxgVector3d& p)
{
  return gp_Pnt(p.x, p.y, p.z);
}

// Model and reference must come from the same dimensions and placement, or Compare would measure a
// difference in input; kind only labels the failure trace.
struct TwinModel
{
  std::string kind;
  ZxPtr<ZxBrepModel> model;
  TopoDS_Shape reference;
};

// A box, cylinder or sphere placed by a random rigid placement, with its tessellation attached.
TwinModel MakeModel(int kind, std::mt19937& random)
{
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  ZxgVector3d axis(unit(random), unit(random), unit(random));
  // Normalize returns nonzero when it fails, as on a zero vector; the z axis then keeps the
  // rotation defined.
  if (axis.Normalize() != 0)
    axis = ZxgVector3d(0, 0, 1);
  const double angle = kPi * unit(random);
  const ZxgVector3d translation(100 * unit(random), 100 * unit(random), 100 * unit(random));
  ZxPtr<ZxCartesianTransformation3d> placement(ZxCartesianTransformation3d::CreateRotation(axis, angle, translation));
  ZxOccItemOptions options;
  options.chordHeight = 0.01;
  // The options take a bare pointer, so the placement has to stay alive through the item calls
  // below; it is read once more to move the reference.
  options.placement = placement.Get();
  TwinModel twin;
  TopoDS_Shape local;
  switch (kind)
  {
  case 0:
    twin.kind = "box";
    twin.model = OccBoxItem({0, 0, 0}, {3, 2, 1}, options);
    local = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), gp_Pnt(3, 2, 1)).Shape();
    break;
  case 1:
    twin.kind = "cylinder";
    twin.model = OccCylinderItem(ZxgAxis2Placement(), 1.5, 4.0, options);
    // Origin, z axis and x axis are spelled out here, which relies on a default ZxgAxis2Placement
    // being that same frame.
    local = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1), gp_Dir(1, 0, 0)), 1.5, 4.0).Shape();
    break;
  default:
    twin.kind = "sphere";
    twin.model = OccSphereItem(ZxgVector3d(0, 0, 0), 2.0, options);
    local = BRepPrimAPI_MakeSphere(gp_Pnt(0, 0, 0), 2.0).Shape();
    break;
  }
  twin.reference = BRepBuilderAPI_Transform(local, OccTrsfOf(*placement), true).Shape();
  return twin;
}

// A random curve near the model (a segment or a circle arc), as our item and as an edge.
struct TwinCurve
{
  ZxPtr<ZxCurve> item;
  std::vector<TopoDS_Edge> edges;
};

ZxgCurve* RandomSegmentCurve(std::mt19937& random, const ZxgVector3d& near, TopoDS_Edge& edge)
{
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  const ZxgVector3d a = near + ZxgVector3d(6 * unit(random), 6 * unit(random), 6 * unit(random));
  const ZxgVector3d b = a + ZxgVector3d(4 * unit(random), 4 * unit(random), 4 * unit(random));
  ZxgLine* line = nullptr;
  // The direction is b - a at its full length, so the interval 0 to 1 set next runs exactly from a
  // to b, like the edge.
  ZxgLine::Create(a, b - a, line);
  line->SetInterval(ZxgInterval(0.0, 1.0));
  edge = BRepBuilderAPI_MakeEdge(ToPnt(a), ToPnt(b)).Edge();
  return line;
}

ZxgCurve* RandomArcCurve(std::mt19937& random, const ZxgVector3d& near, TopoDS_Edge& edge)
{
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  ZxgAxis2Placement frame;
  // A nonzero result means the random directions gave no usable frame, so location and both
  // directions are drawn again; the number of draws used therefore varies.
  while (frame.Init(near + ZxgVector3d(5 * unit(random), 5 * unit(random), 5 * unit(random)),
                    ZxgVector3d(unit(random), unit(random), unit(random)),
                    ZxgVector3d(unit(random), unit(random), unit(random))) != 0)
  {
  }
  const double radius = 1.0 + 2.0 * (unit(random) + 1.0);
  // Degrees: start lies between 0 and 360 and the span between 30 and 310. Draws of 0.5 and 0 give
  // 270 to 440, an arc that runs across the 360 degree mark.
  const double start = 180.0 * (unit(random) + 1.0), end = start + 30.0 + 140.0 * (unit(random) + 1.0);
  ZxgCircle* circle = nullptr;
  ZxgCircle::Create(frame, radius, circle);
  circle->SetInterval(ZxgInterval(start, end));
  // Taking both z and x from the frame makes the two circles share their zero angle and their
  // sense of turning; otherwise equal intervals would cut different arcs.
  const gp_Ax2 axes(ToPnt(frame.location), gp_Dir(frame.zAxis.x, frame.zAxis.y, frame.zAxis.z),
                    gp_Dir(frame.xAxis.x, frame.xAxis.y, frame.xAxis.z));
  Handle(Geom_Circle) reference = new Geom_Circle(gp_Circ(axes, radius));
  // The kernel measures circle parameters in radians, our circle in degrees.
  edge = BRepBuilderAPI_MakeEdge(reference, start * kPi / 180.0, end * kPi / 180.0).Edge();
  return circle;
}

// EXPECT is used because ASSERT macros need a function returning void, and this one returns the
// distance.
double Reference(const TopoDS_Shape& curve, const TopoDS_Shape& model)
{
  BRepExtrema_DistShapeShape extrema(curve, model);
  EXPECT_TRUE(extrema.IsDone());
  return extrema.Value();
}

// A null item or one that is not a ZxPoint gives a default vector without failing here; it is left
// to the caller's checks to notice.
ZxgVector3d WitnessOf(const ZxPtr<ZxRepresentationItem>& witness)
{
  const auto* point = dynamic_cast<const ZxPoint*>(witness.Get());
  return point != nullptr ? ZxgVector3d(point->GetCoordinates()) : ZxgVector3d();
}

// Ours on both roads against the reference, the witnesses on the model's surface.
void Compare(const ZxCurve& curve, const TwinModel& model, const TopoDS_Shape& referenceCurve)
{
  // A failing ASSERT leaves only this function, so the calling loop still goes on to its next
  // case.
  const double expected = Reference(referenceCurve, model.reference);
  ZxGraphicParameters tessellation;
  tessellation.chordHeight = 0.01;
  ASSERT_EQ(model.model->Tessellate(tessellation), 0);
  const ZxPtr<ZxAnyTessDataPointer> pointer = ZxTestPointer(model.model->GetTessellation().Get());

  ZxDistanceParameters box(1e-6);
  box.SetTessArg2(tessellation.output.Get());
  ZxSArray<ZxDistanceResult> results;
  ASSERT_EQ(ZxDistance::Calculate(curve, *model.model, box, results), 0);
  ASSERT_EQ(results.GetCount(), 1u);
  EXPECT_NEAR(results[0].Result(), expected, 1e-5) << "box road";
  const ZxgVector3d onModel = WitnessOf(results[0].Result2());
  const TopoDS_Vertex vertex = BRepBuilderAPI_MakeVertex(ToPnt(onModel)).Vertex();
  EXPECT_LE(Reference(vertex, model.reference), 1e-5) << "the witness lies on the model";

  // The graphic road needs the polyline of the whole curve.
  if (curve.IsComposite())
    return;
  ZxPtr<ZxStoredWTessData> polyline(
    ZxStoredWTessData::TessellateCurve(*curve.GetGeometry(), &curve.GetInterval(), 0.001, 0.0));
  ZxDistanceParameters graphic(1e-6);
  graphic.SetAnyTessArg2(pointer.Get());
  graphic.SetCurveTessArg1(polyline.Get());
  // The array still holds the result of the box road; the count of one below holds only if
  // Calculate replaces old results instead of appending.
  ASSERT_EQ(ZxDistance::Calculate(curve, *model.model, graphic, results), 0);
  ASSERT_EQ(results.GetCount(), 1u);
  EXPECT_NEAR(results[0].Result(), expected, 1e-5) << "graphic road";
}
} // namespace

TEST(ZxDistanceCurveModelReference, SeededCurvesAgainstPlacedSolids)
{
  std::mt19937 random(77123);
  // n % 3 picks the solid and (n / 3) % 2 the curve, so the 18 rounds meet each of the six
  // combinations three times: n = 4 is a cylinder with an arc.
  for (int n = 0; n < 18; ++n)
  {
    const TwinModel model = MakeModel(n % 3, random);
    ASSERT_FALSE(model.model.IsNull());
    SCOPED_TRACE(std::to_string(n) + ": " + model.kind);
    // Near the model: around the image of its local origin.
    double origin[3] = {0.0, 0.0, 0.0};
    model.model->GetMatrix()->TransformPoint(origin, 1);
    TopoDS_Edge edge;
    ZxgCurve* geometry = (n / 3) % 2 == 0 ? RandomSegmentCurve(random, ZxgVector3d(origin), edge)
                                          : RandomArcCurve(random, ZxgVector3d(origin), edge);
    // The curve is already generated in model space, so it gets no placement of its own.
    const ZxPtr<ZxCurve> curve(new ZxCurve(geometry, nullptr));
    Compare(*curve, model, edge);
  }
}

// Each solid kind comes up twice. Compare returns after the box road for composites, so the
// graphic road is not exercised here.
TEST(ZxDistanceCurveModelReference, CompositesAgainstPlacedSolids)
{
  std::mt19937 random(5150);
  for (int n = 0; n < 6; ++n)
  {
    const TwinModel model = MakeModel(n % 3, random);
    ASSERT_FALSE(model.model.IsNull());
    SCOPED_TRACE(std::to_string(n) + ": " + model.kind);
    double origin[3] = {0.0, 0.0, 0.0};
    model.model->GetMatrix()->TransformPoint(origin, 1);
    // Three segments joined end to end.
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    ZxgVector3d p = ZxgVector3d(origin) + ZxgVector3d(6 * unit(random), 6 * unit(random), 6 * unit(random));
    ZxTArray<ZxgCurve*> segments;
    ZxTArray<bool> senses;
    BRepBuilderAPI_MakeWire wire;
    for (int k = 0; k < 3; ++k)
    {
      const ZxgVector3d q = p + ZxgVector3d(4 * unit(random), 4 * unit(random), 4 * unit(random));
      ZxgLine* line = nullptr;
      ASSERT_EQ(ZxgLine::Create(p, q - p, line), 0);
      line->SetInterval(ZxgInterval(0.0, 1.0));
      segments.Add(line);
      senses.Add(true);
      // MakeWire can only add an edge that meets the wire built so far; starting each segment at
      // the previous end point, through p = q, guarantees that.
      wire.Add(BRepBuilderAPI_MakeEdge(ToPnt(p), ToPnt(q)).Edge());
      p = q;
    }
    ZxgCompositeCurve* composite = nullptr;
    ASSERT_EQ(ZxgCompositeCurve::Create(segments, false, senses, 3, composite), 0);
    const ZxPtr<ZxCurve> curve(new ZxCurve(composite, nullptr));
    Compare(*curve, model, wire.Wire());
  }
}
