/*
 * Tests the intersection of exact faces with each other and with planes. IntersectAllFaces runs
 * every face of one model against every face of another, piece by piece, and gathers curves,
 * contact and failures; CutAllFaces does the same for a single plane. The tests compare these
 * totals with lengths known from geometry and use FormClosedLoops to see that the pieces join up.
 * Curves and contact are separate answers: a pair of pieces that yields curves must report no
 * contact.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include <zx/brep/ZxExactServices.h>
#include <zx/brep/ZxFaceMap.h>
#include <zx/curves/ZxgBSplineCurve.h>
#include <zx/curves/ZxgConics.h>
#include <zx/curves/ZxgLine.h>
#include <zx/model/ZxTransformation3d.h>

#include "ZxOccTestModels.h"

namespace
{
constexpr double kPi = 3.14159265358979323846;

// The face maps are given the bare pointer, so the caller keeps the returned object in a variable
// for as long as the placement is used.
ZxPtr<ZxCartesianTransformation3d> Translation(double x, double y, double z)
{
  ZxgAxis2Placement frame;
  frame.location = {x, y, z};
  return ZxPtr<ZxCartesianTransformation3d>(new ZxCartesianTransformation3d(frame));
}

// Every face of one model against every face of the other through face maps and face pieces,
// as the exact face-pair pass asks for them.
struct PairResult
{
  ZxSArray<ZxPtr<ZxgCurve>> curves;
  // Becomes true when at least one pair of pieces touches without crossing. Other pairs may still
  // have added curves.
  bool contact = false;
  int failures = 0;
  double Length() const
  {
    double total = 0.0;
    for (const ZxPtr<ZxgCurve>& c : curves)
      total += c->ComputeLength();
    return total;
  }
};

// A null placement leaves a model in its own frame. Failures are counted rather than asserted, so
// that one failing pair does not hide the results of the others.
PairResult IntersectAllFaces(const ZxBrepModel& a, const ZxTransformation3d* ta, const ZxBrepModel& b,
                             const ZxTransformation3d* tb, double tolerance = 1e-6)
{
  PairResult result;
  ZxFaceMap m1(&a, ta, tolerance, nullptr);
  ZxFaceMap m2(&b, tb, tolerance, nullptr);
  for (int i = 0; i < m1.NumberOfFaces(); ++i)
  {
    for (int j = 0; j < m2.NumberOfFaces(); ++j)
    {
      ZxPtr<ZxFace> f1, f2;
      EXPECT_EQ(m1.GetFace(i, f1), 0);
      EXPECT_EQ(m2.GetFace(j, f2), 0);
      ZxSArray<ZxPtr<ZxFace>> p1, p2;
      EXPECT_EQ(f1->GetPieces(p1), 0);
      EXPECT_EQ(f2->GetPieces(p2), 0);
      // A face must consist of at least one piece; with an empty list the loops below would skip
      // it and the pair would pass unnoticed.
      EXPECT_GE(p1.GetCount(), 1u);
      EXPECT_GE(p2.GetCount(), 1u);
      for (const ZxPtr<ZxFace>& p : p1)
      {
        for (const ZxPtr<ZxFace>& q : p2)
        {
          ZxSArray<ZxPtr<ZxgCurve>> curves;
          ZxSArray<ZxPtr<ZxgCountedObject>> auxiliary;
          // Starts at a value that is neither of the two contact states tested below, so an answer
          // that was never written is not taken for one.
          int contact = -1;
          if (IntersectFacePieces(p.Get(), q.Get(), false, true, false, false, tolerance, 1.0, curves, auxiliary,
                                  contact) != 0)
          {
            ++result.failures;
            // Nothing is collected from a failed pair, neither curves nor contact.
            continue;
          }
          for (const ZxPtr<ZxgCurve>& c : curves)
          {
            EXPECT_TRUE(c->IsKindOf(ZxTypeId_BSplineCurve));
            result.curves.Add(c);
          }
          if (curves.GetCount() == 0 && contact == ZxContact_Touch)
            result.contact = true;
          if (curves.GetCount() != 0)
          {
            EXPECT_EQ(contact, ZxContact_None);
          }
        }
      }
    }
  }
  return result;
}

// True when the curves' ends pair up: every end point meets the end of another curve (or the
// curve's own other end), so the curves form closed loops.
bool FormClosedLoops(const ZxSArray<ZxPtr<ZxgCurve>>& curves, double tolerance)
{
  // Each curve adds its start and then its end, so the list holds two entries per curve.
  std::vector<ZxgVector3d> ends;
  for (const ZxPtr<ZxgCurve>& c : curves)
  {
    double s[3], e[3];
    if (c->GetEndPoints(s, e) != 0)
      return false;
    ends.emplace_back(s);
    ends.emplace_back(e);
  }
  for (size_t i = 0; i < ends.size(); ++i)
  {
    int matches = 0;
    for (size_t j = 0; j < ends.size(); ++j)
    {
      // Only the point itself is left out, not the other end of the same curve. A full circle
      // therefore matches itself and counts as closed.
      if (j != i && std::hypot(ends[i].x - ends[j].x, ends[i].y - ends[j].y, ends[i].z - ends[j].z) <= tolerance)
        ++matches;
    }
    // An odd number of matches means an even number of ends at that point: one match where two
    // curves join, three where two loops meet. A loose end has no match and fails.
    if (matches % 2 == 0)
      return false;
  }
  // An empty set of curves is not a loop, so a test that expects curves cannot pass on none.
  return !ends.empty();
}
} // namespace

TEST(ZxOccIntersectTest, OverlappingBoxesMeetInOneClosedLoop)
{
  // [0, 2]^3 against [1, 3]^3 (the second placed by a translation): the boundaries meet along
  // six unit edges of the common cube.
  ZxPtr<ZxBrepModel> a = OccBoxItem({0, 0, 0}, {2, 2, 2});
  ZxPtr<ZxBrepModel> b = OccBoxItem({0, 0, 0}, {2, 2, 2});
  ZxPtr<ZxCartesianTransformation3d> shift = Translation(1, 1, 1);
  // The faces x = 2, y = 2 and z = 2 of the first box each cross the two faces of the second that
  // are not parallel to them, which gives 3 * 2 = 6 segments of length 1.
  PairResult r = IntersectAllFaces(*a, nullptr, *b, shift.Get());
  EXPECT_EQ(r.failures, 0);
  EXPECT_FALSE(r.contact);
  EXPECT_EQ(r.curves.GetCount(), 6u);
  EXPECT_NEAR(r.Length(), 6.0, 1e-9);
  EXPECT_TRUE(FormClosedLoops(r.curves, 1e-7));
}

TEST(ZxOccIntersectTest, TouchingBoxesReportContactWithoutCurves)
{
  ZxPtr<ZxBrepModel> a = OccBoxItem({0, 0, 0}, {1, 1, 1});
  struct Case
  {
    const char* name;
    ZxgVector3d min, max;
  };
  const Case cases[] = {
      {"whole faces", {1, 0, 0}, {2, 1, 1}},
      {"a small face inside a large one", {1, 0.2, 0.3}, {2, 0.8, 0.7}},
      {"along an edge", {1, 1, 0}, {2, 2, 1}},
      {"at a corner", {1, 1, 1}, {2, 2, 2}},
      {"overhanging face", {1, 0.5, 0.5}, {2, 1.5, 1.5}},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    ZxPtr<ZxBrepModel> b = OccBoxItem(c.min, c.max);
    PairResult r = IntersectAllFaces(*a, nullptr, *b, nullptr);
    EXPECT_EQ(r.failures, 0);
    // Shared outlines and edges are not returned as curves, even where whole faces coincide.
    EXPECT_EQ(r.curves.GetCount(), 0u);
    EXPECT_TRUE(r.contact);
  }
}

TEST(ZxOccIntersectTest, BoxesApartNeitherCrossNorTouch)
{
  ZxPtr<ZxBrepModel> a = OccBoxItem({0, 0, 0}, {1, 1, 1});
  // The gap of 0.5 is far wider than the tolerance 1e-6, so nearness alone must not be reported as
  // touching.
  ZxPtr<ZxBrepModel> b = OccBoxItem({1.5, 0, 0}, {2, 1, 1});
  PairResult r = IntersectAllFaces(*a, nullptr, *b, nullptr);
  EXPECT_EQ(r.failures, 0);
  EXPECT_EQ(r.curves.GetCount(), 0u);
  EXPECT_FALSE(r.contact);
}

TEST(ZxOccIntersectTest, CylinderThroughABoxGivesTwoCircles)
{
  const double r = 0.5;
  ZxgAxis2Placement axis;
  // The cylinder runs from z = -1 to z = 2 and stays within the side walls of the box, so it meets
  // only the planes z = 0 and z = 1.
  axis.location = {0.1, -0.2, -1.0};
  ZxPtr<ZxBrepModel> cylinder = OccCylinderItem(axis, r, 3.0);
  ZxPtr<ZxBrepModel> box = OccBoxItem({-1, -1, 0}, {1, 1, 1});
  PairResult result = IntersectAllFaces(*box, nullptr, *cylinder, nullptr);
  EXPECT_EQ(result.failures, 0);
  EXPECT_FALSE(result.contact);
  // A circle may arrive as several arcs. The minimum is therefore two curves, and the lengths are
  // added up per plane instead of being compared curve by curve.
  ASSERT_GE(result.curves.GetCount(), 2u);
  double lengths[2] = {0.0, 0.0};
  for (const ZxPtr<ZxgCurve>& c : result.curves)
  {
    double p[3];
    ASSERT_EQ(c->EvaluatePoint(0.5 * (c->GetInterval().start + c->GetInterval().end), 5e-9, nullptr, p), 0);
    EXPECT_NEAR(std::hypot(p[0] - 0.1, p[1] + 0.2), r, 1e-7);
    // The sorting below asks only whether z is above 0.5, so a point lying on neither plane has to
    // stop the test first.
    ASSERT_TRUE(std::fabs(p[2]) < 1e-9 || std::fabs(p[2] - 1.0) < 1e-9) << p[2];
    lengths[p[2] > 0.5 ? 1 : 0] += c->ComputeLength();
  }
  EXPECT_NEAR(lengths[0], 2.0 * kPi * r, 1e-7);
  EXPECT_NEAR(lengths[1], 2.0 * kPi * r, 1e-7);
  EXPECT_TRUE(FormClosedLoops(result.curves, 1e-6));
}

TEST(ZxOccIntersectTest, TangentSphereTouchesTheBox)
{
  ZxPtr<ZxBrepModel> box = OccBoxItem({-1, -1, 0}, {1, 1, 1});
  // The centre at height 2 with radius 1 puts the lowest point at z = 1, exactly on the top face.
  ZxPtr<ZxBrepModel> sphere = OccSphereItem({0, 0, 2}, 1.0);
  PairResult r = IntersectAllFaces(*box, nullptr, *sphere, nullptr);
  EXPECT_EQ(r.failures, 0);
  EXPECT_EQ(r.curves.GetCount(), 0u);
  EXPECT_TRUE(r.contact);
  // A sphere sunk into the box crosses its top face in a circle of radius sqrt(1 - 0.5^2).
  ZxPtr<ZxBrepModel> sunk = OccSphereItem({0, 0, 1.5}, 1.0);
  PairResult s = IntersectAllFaces(*box, nullptr, *sunk, nullptr);
  EXPECT_FALSE(s.contact);
  // The circle has radius 0.866, less than the half width 1 of the face, so it stays whole: its
  // length is about 5.44.
  EXPECT_NEAR(s.Length(), 2.0 * kPi * std::sqrt(0.75), 1e-6);
}

TEST(ZxOccIntersectTest, PiecesOfNoBackendOrNullAreRefused)
{
  ZxPtr<ZxBrepModel> box = OccBoxItem({0, 0, 0}, {1, 1, 1});
  ZxPtr<ZxFace> face;
  ASSERT_EQ(box->GetFace(0, face), 0);
  ZxFace plain;  // a face of no backend
  ZxSArray<ZxPtr<ZxgCurve>> curves;
  ZxSArray<ZxPtr<ZxgCountedObject>> auxiliary;
  // The odd starting value shows that a refused call still resets the contact to none.
  int contact = 7;
  EXPECT_EQ(IntersectFacePieces(face.Get(), &plain, false, true, false, false, 1e-6, 1.0, curves, auxiliary, contact),
            -1);
  EXPECT_EQ(contact, ZxContact_None);
  EXPECT_EQ(IntersectFacePieces(&plain, face.Get(), false, true, false, false, 1e-6, 1.0, curves, auxiliary, contact),
            -1);
  EXPECT_EQ(IntersectFacePieces(nullptr, face.Get(), false, true, false, false, 1e-6, 1.0, curves, auxiliary, contact),
            -1);
}

namespace
{
// Passes no shared map, so an edge lying in the plane could come from both of its faces; the
// planes used with it cross the faces or miss them.
ZxSArray<ZxPtr<ZxgCurve>> CutAllFaces(const ZxBrepModel& model, const ZxgVector3d& origin, const ZxgVector3d& normal)
{
  ZxSArray<ZxPtr<ZxgCurve>> all;
  ZxFaceMap map(&model, nullptr, 1e-6, nullptr);
  for (int k = 0; k < map.NumberOfFaces(); ++k)
  {
    ZxPtr<ZxFace> face;
    EXPECT_EQ(map.GetFace(k, face), 0);
    ZxSArray<ZxPtr<ZxgCurve>> curves;
    EXPECT_EQ(IntersectPlaneWithFace(face.Get(), origin, normal, 1.0, 0.17453292519943295,
                                     nullptr, curves),
              0);
    for (const ZxPtr<ZxgCurve>& c : curves)
      all.Add(c);
  }
  return all;
}
} // namespace

TEST(ZxOccIntersectTest, PlaneCutsABoxInARectangle)
{
  const double a = 3.0, b = 2.0, c = 1.5;
  ZxPtr<ZxBrepModel> box = OccBoxItem({0, 0, 0}, {a, b, c});
  // The normal has length 2, so the cut must depend on its direction only.
  ZxSArray<ZxPtr<ZxgCurve>> curves = CutAllFaces(*box, {0, 0, 0.6}, {0, 0, 2});
  // One line comes from each side face, 3 + 2 + 3 + 2 = 10 in total; the top and bottom are
  // parallel to the plane and add nothing.
  ASSERT_EQ(curves.GetCount(), 4u);
  double total = 0.0;
  for (const ZxPtr<ZxgCurve>& curve : curves)
  {
    EXPECT_TRUE(curve->IsKindOf(ZxTypeId_Line));
    double s[3], e[3];
    ASSERT_EQ(curve->GetEndPoints(s, e), 0);
    EXPECT_NEAR(s[2], 0.6, 1e-12);
    EXPECT_NEAR(e[2], 0.6, 1e-12);
    total += curve->ComputeLength();
  }
  EXPECT_NEAR(total, 2.0 * (a + b), 1e-9);
  EXPECT_TRUE(FormClosedLoops(curves, 1e-7));
  // A plane that misses the box gives no curve and no failure.
  EXPECT_EQ(CutAllFaces(*box, {0, 0, 5}, {0, 0, 1}).GetCount(), 0u);
}

TEST(ZxOccIntersectTest, PlaneCutsASphereInACircleInDegrees)
{
  const double r = 2.0, h = 1.2;
  ZxPtr<ZxBrepModel> sphere = OccSphereItem({0, 0, 0}, r);
  ZxSArray<ZxPtr<ZxgCurve>> curves = CutAllFaces(*sphere, {0, 0, h}, {0, 0, 1});
  ASSERT_GE(curves.GetCount(), 1u);
  double total = 0.0;
  for (const ZxPtr<ZxgCurve>& curve : curves)
  {
    // Has to hold before the unchecked cast to ZxgCircle below.
    ASSERT_TRUE(curve->IsKindOf(ZxTypeId_Circle));
    ZxgAxis2Placement p;
    double radius;
    ZxgVector3d scale;
    ASSERT_EQ(static_cast<const ZxgCircle&>(*curve).GetData(p, radius, scale), 0);
    // With r = 2 and h = 1.2 the radius is sqrt(4 - 1.44) = 1.6.
    EXPECT_NEAR(radius, std::sqrt(r * r - h * h), 1e-9);
    const ZxgInterval interval = curve->GetInterval();
    EXPECT_LE(interval.Length(), 360.0 + 1e-9);  // degrees, not radians
    total += curve->ComputeLength();
  }
  // The length is summed over all arcs, so the circle may come in one piece or in several, at
  // about 10.05 altogether.
  EXPECT_NEAR(total, 2.0 * kPi * std::sqrt(r * r - h * h), 1e-9);
}
