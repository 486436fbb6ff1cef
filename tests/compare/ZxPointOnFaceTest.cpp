#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include <zx/curves/ZxgCurve.h>
#include <zx/model/ZxTransformation3d.h>
#include <zx/surfaces/ZxgSurface.h>
#include <zx/tess/ZxPoolOfPoints.h>

#include "ZxFaceListFixture.h"
#include "ZxTestMeshes.h"
#include "compare/ZxEdgeIdentity.h"
#include "compare/ZxFacePreparation.h"
#include "compare/ZxParameterPolylines.h"
#include "compare/ZxPointOnFace.h"

namespace
{
const ZxSolidFaceTessData& Tess(const ZxFaceCompareRecord& r)
{
  return static_cast<const ZxSolidFaceTessData&>(*r.tessellation->elements[0]);
}

ZxgVector3d PoolPoint(const ZxFaceCompareRecord& r, std::uint32_t offset)
{
  const float* p = Tess(r).pool->GetPoint(offset);
  return ZxgVector3d(p[0], p[1], p[2]);
}
} // namespace

TEST(PointOnFace, APointNearABoxFaceIsOnItWithinTheTolerance)
{
  ZxCompareModuleGuard module;
  ZxPtr<ZxCartesianTransformation3d> placed = ZxTestPlacement(ZxgVector3d(0.6, 0, 0.8), 0.01, ZxgVector3d(500, -20, 7));
  ZxFaceList list;
  list.Build(OccBoxItem(ZxgVector3d(0, 0, 0), ZxgVector3d(2, 2, 1)), placed.Get());
  const double tol = 0.01;
  const struct
  {
    double height;
    bool on;
  } cases[] = {{0.0, true}, {0.5 * tol, true}, {-0.5 * tol, true}, {2.0 * tol, false}, {0.99 * tol, true}};
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.height);
    ZxgVector3d p(0.7, 1.3, 1.0 + c.height), world;
    placed->Transform(p, true);
    ZxFaceCompareRecord* face = nullptr;
    ZxUVPair uv;
    ZxgVector3d foot;
    ASSERT_EQ(FindFaceNearPoint(p, list.root, tol, face, uv, foot, nullptr), 0);
    ASSERT_EQ(face != nullptr, c.on);
    if (face != nullptr)
    {
      // The top face: its normal is the placed z axis; the foot lies below the point.
      EXPECT_NEAR((foot - p).Length(), std::fabs(c.height), 1e-9);
    }
  }
  // Far outside the part: no face, and no face got prepared.
  ZxFaceCompareRecord* face = nullptr;
  ZxUVPair uv;
  ZxgVector3d foot;
  ASSERT_EQ(FindFaceNearPoint(ZxgVector3d(0, 0, 0), list.root, tol, face, uv, foot, nullptr), 0);
  EXPECT_EQ(face, nullptr);
}

TEST(PointOnFace, NearestTessellationPointsOnSidesAndCornersNameTheirVertices)
{
  ZxCompareModuleGuard module;
  ZxFaceList list;
  list.Build(OccBoxItem(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 1)));
  ZxFaceCompareRecord* top = list.Pick(2, 1.0);
  ASSERT_EQ(PrepareFaceTessellation(top, 1), 0);
  const ZxTriangle& t = Tess(*top).triangles[0];
  const ZxgVector3d A = PoolPoint(*top, t.corners[0].point), B = PoolPoint(*top, t.corners[1].point);
  const ZxgVector3d above(0, 0, 0.001);
  // The middle of side A-B, a little above: on the side, with its two vertices.
  double radius = 0.1;
  int triangle = -1;
  ZxgVector3d nearest;
  bool onSide = false;
  std::int64_t a = -7, b = -7;
  ASSERT_EQ(FindNearestTessellationPoint((A + B) * 0.5 + above, top->triangleTree, *top, radius, triangle, &nearest,
                                         &onSide, &a, &b),
            0);
  EXPECT_GE(triangle, 0);
  EXPECT_NEAR(radius, 0.001, 1e-9);
  EXPECT_TRUE(onSide);
  EXPECT_TRUE((a == t.corners[0].point && b == t.corners[1].point) || (a == t.corners[1].point && b == t.corners[0].point) ||
              triangle != 0);
  EXPECT_NE(b, -1);
  // A corner of the face, outside it diagonally: one vertex.
  radius = 0.1;
  ASSERT_EQ(FindNearestTessellationPoint(ZxgVector3d(1.01, 1.01, 1.0), top->triangleTree, *top, radius, triangle,
                                         &nearest, &onSide, &a, &b),
            0);
  EXPECT_TRUE(onSide);
  EXPECT_EQ(b, -1);
  EXPECT_NEAR((PoolPoint(*top, std::uint32_t(a)) - ZxgVector3d(1, 1, 1)).Length(), 0.0, 1e-6);
  // Nothing within the radius.
  radius = 0.001;
  triangle = -1;
  ASSERT_EQ(FindNearestTessellationPoint(ZxgVector3d(0.5, 0.5, 1.5), top->triangleTree, *top, radius, triangle, nullptr,
                                         nullptr, nullptr, nullptr),
            0);
  EXPECT_EQ(triangle, -1);
}

TEST(PointOnFace, ChordDeviationsOfStraightAndCircularEdges)
{
  ZxCompareModuleGuard module;
  ZxFaceList list;
  const double r = 2.0;
  list.Build(OccCylinderItem(ZxgAxis2Placement(), r, 3.0), nullptr, 1.0);
  int circles = 0, lines = 0;
  for (ZxFaceCompareRecord* face : list.records)
  {
    ASSERT_EQ(PrepareFaceTessellation(face, 1), 0);
    for (ZxLoopCompareRecord& loop : face->loops)
      for (ZxEdgeCompareRecord& e : loop.edges)
      {
        const double d = GetEdgeChordDeviation(e);
        const unsigned segments = e.wire->indices.GetCount() - 1;
        ZxPtr<ZxgCurve> curve;
        ASSERT_EQ(e.edge->GetCurve(curve), 0);
        if (curve->GetType() == ZxTypeId_Line)
        {
          ++lines;
          EXPECT_NEAR(d, 0.0, 1e-6);
        }
        else
        {
          ++circles;
          EXPECT_NEAR(d, r * (1.0 - std::cos(std::numbers::pi / segments)), 1e-4 * d);
        }
        e.chordDeviation = 12.5;  // cached: not computed again
        EXPECT_EQ(GetEdgeChordDeviation(e), 12.5);
      }
  }
  EXPECT_EQ(lines, 2);    // the seam, twice in the side face
  EXPECT_EQ(circles, 4);  // each circle in the side and in its cap
}

TEST(PointOnFace, UvCentroidsUnwrapAcrossTheSeam)
{
  ZxFaceList list;
  list.Build(OccCylinderItem(ZxgAxis2Placement(), 1.0, 1.0));
  const ZxFaceCompareRecord* side = nullptr;
  for (const ZxFaceCompareRecord* r : list.records)
    if (r->uPeriodic)
      side = r;
  ASSERT_NE(side, nullptr);
  ZxTArray<ZxUVPair> uvs;
  for (double u : {355.0, 5.0, 5.0})
    uvs.Add(ZxUVPair{u, 0.25});
  ZxTriangle t;
  for (int k = 0; k < 3; ++k)
    t.corners[k].point = std::uint32_t(3 * k);
  ZxUVPair c;
  ASSERT_EQ(GetTriangleUVCentroid(*side, t, c, &uvs), 0);
  EXPECT_NEAR(c.u, 5.0 / 3.0, 1e-12);
  EXPECT_NEAR(c.v, 0.25, 1e-15);
  uvs[0] = ZxUVPair{5.0, 0.0};
  uvs[1] = ZxUVPair{355.0, 0.0};
  uvs[2] = ZxUVPair{350.0, 0.0};
  ASSERT_EQ(GetTriangleUVCentroid(*side, t, c, &uvs), 0);
  EXPECT_NEAR(c.u, 356.6666666666667, 1e-9);
  t.corners[2].point = 9;  // a vertex without parameters
  EXPECT_THROW(GetTriangleUVCentroid(*side, t, c, &uvs), ZxStrongAssertFailed);
}

TEST(PointOnFace, PeriodicParametersWrapAndStripesAreCutAtTheSeam)
{
  ZxFaceList list;
  list.Build(OccCylinderItem(ZxgAxis2Placement(), 1.0, 1.0));
  ZxFaceCompareRecord* side = nullptr;
  ZxFaceCompareRecord* cap = nullptr;
  for (ZxFaceCompareRecord* r : list.records)
    (r->uPeriodic ? side : cap) = r;
  const ZxgSurface& surface = *side->item->GetSurface();
  float target[2] = {0.0f, 0.5f};
  const float source[2] = {360.0f, 0.5f};
  WrapPeriodicUV(target, source, *side, surface);  // one period apart: kept
  EXPECT_EQ(target[0], 0.0f);
  const float close[2] = {359.5f, 0.25f};
  WrapPeriodicUV(target, close, *side, surface);  // less than a period: unified
  EXPECT_EQ(target[0], 359.5f);
  EXPECT_EQ(target[1], 0.25f);
  float planar[2] = {0.0f, 0.0f};
  WrapPeriodicUV(planar, source, *cap, *cap->item->GetSurface());
  EXPECT_EQ(planar[0], 360.0f);

  // A stripe going round more than once crosses the seam twice: three pieces, each continuous.
  ZxPtr<ZxArrayOfStripes> group(new ZxArrayOfStripes());
  ZxPtr<ZxStripe> stripe(new ZxStripe());
  const float us[] = {300.0f, 340.0f, 20.0f, 60.0f, 100.0f, 180.0f, 260.0f, 300.0f, 340.0f, 10.0f, 40.0f};
  for (unsigned i = 0; i < sizeof us / sizeof us[0]; ++i)
  {
    stripe->indices.Add(3 * i);
    stripe->parameters.Add(us[i]);
    stripe->parameters.Add(0.5f);
  }
  group->stripes.Add(stripe);
  ASSERT_EQ(CutStripesAtSeams(*side, group), 0);
  ASSERT_EQ(group->stripes.GetCount(), 3u);
  unsigned vertices = 0;
  for (const ZxPtr<ZxStripe>& piece : group->stripes)
  {
    const unsigned n = piece->indices.GetCount();
    vertices += n;
    for (unsigned k = 1; k < n; ++k)
      EXPECT_LE(std::fabs(piece->parameters[int(2 * k)] - piece->parameters[int(2 * k - 2)]), 180.0f);
  }
  EXPECT_EQ(vertices, 11u + 4u);  // each cut shares the two vertices of its segment
  // The first piece runs past 360 to the next vertex; the second starts before 0.
  EXPECT_EQ(group->stripes[0]->parameters[2 * 2], 380.0f);
  EXPECT_EQ(group->stripes[1]->parameters[0], -20.0f);
  // A planar face is not periodic: nothing changes.
  ASSERT_EQ(CutStripesAtSeams(*cap, group), 0);
  EXPECT_EQ(group->stripes.GetCount(), 3u);
}

TEST(PointOnFace, ProjectionOntoAScaledCylinderFace)
{
  ZxFaceList list;
  list.Build(OccCylinderItem(ZxgAxis2Placement(), 1.0, 10.0), nullptr, 2.0);
  const ZxFaceCompareRecord* side = nullptr;
  for (const ZxFaceCompareRecord* r : list.records)
    if (r->uPeriodic)
      side = r;
  ASSERT_NE(side, nullptr);
  // Content (2, 0, 5) is local (4, 0, 10); its foot is content (1, 0, 5), local (2, 0, 10).
  const double p[3] = {4.0, 0.0, 10.0};
  bool found = false;
  double uv[2] = {-1, -1}, foot[3] = {0, 0, 0}, distance = -1;
  ASSERT_EQ(ProjectPointOnFace(*side, p, nullptr, 1e-9, found, uv, foot, distance), 0);
  ASSERT_TRUE(found);
  EXPECT_NEAR(distance, 2.0, 1e-12);
  EXPECT_NEAR(foot[0], 2.0, 1e-12);
  EXPECT_NEAR(foot[2], 10.0, 1e-12);
  EXPECT_NEAR(uv[0], 0.0, 1e-12);
  EXPECT_NEAR(uv[1], 5.0, 1e-12);
}

TEST(EdgeIdentity, TheSharedEdgeOfTwoCubeFacesIsIdenticalUnlessPlacementsDiffer)
{
  ZxCompareModuleGuard module;
  ZxPtr<ZxCartesianTransformation3d> placement = ZxTestPlacement(ZxgVector3d(0, 0, 1), 0.0, ZxgVector3d(1, 2, 3), 2.0);
  ZxFaceList list;
  list.Build(OccBoxItem(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 1)), placement.Get());
  ZxFaceCompareRecord* top = list.Pick(2, 1.0);
  ZxFaceCompareRecord* front = list.Pick(1, -1.0);
  ASSERT_NE(top, nullptr);
  ASSERT_NE(front, nullptr);
  ASSERT_EQ(PrepareFaceTessellation(top, 1), 0);
  ASSERT_EQ(PrepareFaceTessellation(front, 1), 0);
  // The edge of the top at y = 0 is the edge of the front at z = 1 (same geometry, own models).
  int identical = 0;
  const ZxEdgeCompareRecord* shared[2] = {nullptr, nullptr};
  for (const ZxEdgeCompareRecord& a : top->loops[0].edges)
    for (const ZxEdgeCompareRecord& b : front->loops[0].edges)
    {
      const bool same = AreEdgesIdentical(a, b);
      EXPECT_EQ(same, AreEdgesIdentical(b, a));
      if (same)
      {
        ++identical;
        shared[0] = &a;
        shared[1] = &b;
      }
    }
  ASSERT_EQ(identical, 1);
  // The front's model placed with one scale factor changed: different.
  ZxPtr<ZxCartesianTransformation3d> other(new ZxCartesianTransformation3d(*placement));
  double s[3];
  other->GetScale(s);
  other->SetScale(s[0], s[1], std::nextafter(s[2], 2.0), other->GetUniformScale());
  front->item->SetPlacement(other.Get());
  EXPECT_FALSE(AreEdgesIdentical(*shared[0], *shared[1]));
  front->item->SetPlacement(nullptr);  // one placed, one not
  EXPECT_FALSE(AreEdgesIdentical(*shared[0], *shared[1]));

  // A crossing list with three entries of one edge and a null keeps only the first.
  top->crossingEdges.Add(const_cast<ZxEdgeCompareRecord*>(shared[0]));
  top->crossingEdges.Add(nullptr);
  top->crossingEdges.Add(const_cast<ZxEdgeCompareRecord*>(shared[0]));
  top->crossingEdges.Add(const_cast<ZxEdgeCompareRecord*>(&top->loops[0].edges[1]));
  top->crossingEdges.Add(const_cast<ZxEdgeCompareRecord*>(shared[0]));
  EXPECT_EQ(RemoveDuplicateCrossingEdges(*top), 0);
  ASSERT_EQ(top->crossingEdges.GetCount(), shared[0] == &top->loops[0].edges[1] ? 1u : 2u);
  EXPECT_EQ(top->crossingEdges[0], shared[0]);
}
