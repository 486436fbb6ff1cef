// Planar sections of exact solids beside the modelling kernel's own section of the whole solid
// (BRepAlgoAPI_Section), whose edges are joined into wires by ShapeAnalysis_FreeBounds: the same
// numbers of curves and of closed curves, total lengths within 1e-6 relative, and our curves'
// points on the reference section within ten times the model's tolerance. Seeded planes through
// a box, a cylinder, a box with rounded edges, plates with holes and an L-block.
#include <cmath>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include <BRepAdaptor_Curve.hxx>
#include <BRepAlgoAPI_Section.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <ShapeAnalysis_FreeBounds.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_HSequenceOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Pln.hxx>

#include <zx/brep/ZxFaceMap.h>
#include <zx/curves/ZxgCompositeCurve.h>
#include <zx/geom/ZxgBoundingBox.h>
#include <zx/model/ZxCurveItem.h>

#include "ZxOccTestModels.h"
#include "ZxOccTestShapes.h"

#include "section/ZxSection.h"

namespace
{
// Totals of one section, filled alike for the reference and for ours so that they can be compared
// field by field.
struct Summary
{
  int curves = 0;
  int closed = 0;
  double length = 0.0;
};

// The reference: the section edges of the whole shape joined into wires.
Summary ReferenceSection(const TopoDS_Shape& shape, const gp_Pln& plane, double tolerance, TopoDS_Shape& edgesOut)
{
  Summary summary;
  // The false holds the computation back, so that the options below are set before Build runs.
  BRepAlgoAPI_Section cut(shape, plane, false);
  cut.Approximation(true);
  cut.SetRunParallel(false);
  cut.Build();
  // EXPECT and not ASSERT, because a fatal assertion can only stand in a function that returns
  // void.
  EXPECT_TRUE(cut.IsDone());
  edgesOut = cut.Shape();
  Handle(TopTools_HSequenceOfShape) edges = new TopTools_HSequenceOfShape();
  for (TopExp_Explorer e(cut.Shape(), TopAbs_EDGE); e.More(); e.Next())
  {
    edges->Append(e.Current());
    BRepAdaptor_Curve curve(TopoDS::Edge(e.Current()));
    // Lengths are summed edge by edge before any joining, so the way the wires are put together
    // can't change the total.
    summary.length += GCPnts_AbscissaPoint::Length(curve, 1e-11);
  }
  Handle(TopTools_HSequenceOfShape) wires;
  // The false joins edges whose ends lie within the tolerance, without asking that they share a
  // vertex.
  ShapeAnalysis_FreeBounds::ConnectEdgesToWires(edges, tolerance, false, wires);
  for (int i = 1; i <= wires->Length(); ++i)
  {
    ++summary.curves;
    TopoDS_Vertex first, last;
    TopExp::Vertices(TopoDS::Wire(wires->Value(i)), first, last);
    // A closed wire gives the same vertex twice, at distance 0. The null checks come first because
    // Pnt needs a real vertex.
    if (!first.IsNull() && !last.IsNull() && BRep_Tool::Pnt(first).Distance(BRep_Tool::Pnt(last)) <= tolerance)
      ++summary.closed;
  }
  return summary;
}

// A composite curve answers with its own flag; other curves are tested against the tolerance.
bool IsClosedCurve(const ZxCurve& curve, double tolerance)
{
  const ZxgCurve* g = curve.GetGeometry();
  if (g->IsKindOf(ZxTypeId_CompositeCurve))
    return static_cast<const ZxgCompositeCurve*>(g)->GetClosedFlag();
  return g->IsClosed(&tolerance);
}

// Our section of every face, its summary, and the largest distance of its sampled points from
// the reference edges.
Summary OurSection(const ZxBrepModel& model, const ZxgVector3d& origin, const ZxgVector3d& normal,
                   const TopoDS_Shape& reference, double& largestDistance)
{
  Summary summary;
  ZxPtr<ZxFaceMap> map(new ZxFaceMap(&model, nullptr, 1e-6, nullptr));
  ZxSection section;
  section.SetPlane(origin, normal);
  ZxTArray<int> faces;
  for (int k = 0; k < model.GetFaceCount(); ++k)
    faces.Add(k);
  section.SetFacesToCut(faces);
  ZxSArray<ZxPtr<ZxCurve>> curves;
  EXPECT_EQ(section.Compute(map, curves), 0);
  // Stays 0 if no curve comes back, so an empty section shows in the curve count and not in the
  // distance.
  largestDistance = 0.0;
  for (const ZxPtr<ZxCurve>& curve : curves)
  {
    ++summary.curves;
    // Ten times the model's tolerance, the same gap that the reference allows when it joins edges
    // and calls a wire closed.
    summary.closed += IsClosedCurve(*curve, 10.0 * model.GetTolerance()) ? 1 : 0;
    const ZxgCurve* g = curve->GetGeometry();
    summary.length += g->ComputeLength();
    const ZxgInterval interval = g->GetInterval();
    // Seventeen points, both ends included: an interval from 0 to 8 is sampled every 0.5.
    for (int i = 0; i <= 16; ++i)
    {
      double p[3];
      g->EvaluatePoint(interval.start + (interval.end - interval.start) * i / 16.0, 0.0, nullptr, p);
      BRepExtrema_DistShapeShape distance(BRepBuilderAPI_MakeVertex(gp_Pnt(p[0], p[1], p[2])).Vertex(), reference);
      // The distance is measured only from our points to the reference. A piece that we lack shows
      // in the counts and the length instead.
      if (distance.IsDone() && distance.NbSolution() > 0)
        largestDistance = std::max(largestDistance, distance.Value());
    }
  }
  return summary;
}

void CompareOnSeededPlanes(const ZxBrepModel& model, int planes, unsigned seed)
{
  const TopoDS_Shape shape = OccShapeOf(model);
  // A fatal failure leaves only this helper, so the calling test still goes on to its next model.
  ASSERT_FALSE(shape.IsNull());
  ZxgBoundingBox box;
  ASSERT_EQ(model.ComputeBox(box, 0), 0);
  const ZxgVector3d lo = box.min, hi = box.max;
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0), sym(-1.0, 1.0);
  const double tolerance = model.GetTolerance();
  int compared = 0;
  for (int k = 0; k < planes; ++k)
  {
    // Each coordinate falls in the middle 60 percent of the box: between -1 and 3 the origin lies
    // from -0.2 to 2.2.
    const ZxgVector3d origin(lo.x + (hi.x - lo.x) * (0.2 + 0.6 * unit(random)),
                             lo.y + (hi.y - lo.y) * (0.2 + 0.6 * unit(random)),
                             lo.z + (hi.z - lo.z) * (0.2 + 0.6 * unit(random)));
    ZxgVector3d normal(sym(random), sym(random), sym(random));
    // Too short a vector gives no dependable direction, and gp_Dir raises an exception on a null
    // one. About one draw in 1900 is skipped.
    if (normal.Length() < 0.1)
      continue;
    SCOPED_TRACE(testing::Message() << "plane " << k << " through (" << origin.x << ", " << origin.y << ", "
                                    << origin.z << ") normal (" << normal.x << ", " << normal.y << ", " << normal.z
                                    << ")");
    TopoDS_Shape referenceEdges;
    const Summary reference = ReferenceSection(
        shape, gp_Pln(gp_Pnt(origin.x, origin.y, origin.z), gp_Dir(normal.x, normal.y, normal.z)),
        10.0 * tolerance, referenceEdges);
    double largest = 0.0;
    const Summary ours = OurSection(model, origin, normal, referenceEdges, largest);
    EXPECT_EQ(ours.curves, reference.curves);
    EXPECT_EQ(ours.closed, reference.closed);
    EXPECT_NEAR(ours.length, reference.length, 1e-6 * reference.length);
    EXPECT_LE(largest, 10.0 * tolerance);
    ++compared;
  }
  // Guards against a run that passes because its planes were skipped. With 3 planes the half is 1,
  // so at least two must be compared.
  EXPECT_GT(compared, planes / 2);
}
} // namespace

TEST(ZxSectionReference, BoxAndCylinder)
{
  CompareOnSeededPlanes(*OccBoxItem({-1, 2, 0.5}, {3, 4.5, 2}), 12, 11u);
  ZxgAxis2Placement axis;
  axis.location = {1, -2, 0};
  // The two axes set here are of unit length and at right angles (0.48 - 0.48 = 0), and y cross z
  // is (1, 0, 0), so the x axis left at its default has to be that vector.
  axis.zAxis = {0.0, 0.6, 0.8};
  axis.yAxis = {0.0, 0.8, -0.6};
  CompareOnSeededPlanes(*OccCylinderItem(axis, 1.5, 4.0), 12, 12u);
}

TEST(ZxSectionReference, RoundedBoxAndLBlock)
{
  CompareOnSeededPlanes(*OccFilletedBoxItem({4, 3, 2}, 0.4), 8, 21u);
  // Six corners counterclockwise in the plane z = 0. The inner corner at (1, 1) makes the solid
  // concave, so one plane can cut it into separate closed curves.
  const std::vector<ZxgVector3d> l = {{0, 0, 0}, {4, 0, 0}, {4, 1, 0}, {1, 1, 0}, {1, 3, 0}, {0, 3, 0}};
  CompareOnSeededPlanes(*OccPrismItem(l, 2.0), 12, 22u);
}

TEST(ZxSectionReference, PlatesWithHoles)
{
  // A plane that runs through holes can cut a plate into several pieces, which tests the joining
  // and counting of curves more than a convex solid does.
  CompareOnSeededPlanes(*OccPlateWithHolesItem(2, 2, 0.5, 2, 2, 0.3), 8, 31u);
  CompareOnSeededPlanes(*OccPlateWithHolesItem(10, 10, 0.5, 10, 10, 0.3), 3, 32u);
}
