#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include <zx/curves/ZxgPolyLine.h>
#include <zx/tess/ZxAnySolidFaceTessData.h>
#include <zx/tess/ZxTessIterators.h>

#include "collision/ZxFacePairIntersect.h"
#include "ZxTessPassMeshes.h"

namespace
{
struct Tri
{
  float v[3][3];
};

bool Cross(const Tri& p, const Tri& q, double tol, bool& touch, double a[3], double b[3], const ZxMatrix* m1 = nullptr,
           const ZxMatrix* m2 = nullptr)
{
  return IntersectFaceTriangles(p.v[0], p.v[1], p.v[2], q.v[0], q.v[1], q.v[2], tol, m1, m2, a, b, &touch);
}

double Length(const double a[3], const double b[3])
{
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

using Polylines = ZxSArray<ZxPtr<ZxgPolyLine>>;

// The segments of two-point polylines as six doubles each.
std::vector<double> Segments(const Polylines& polylines)
{
  std::vector<double> out;
  for (const ZxPtr<ZxgPolyLine>& line : polylines)
  {
    EXPECT_EQ(line->GetPointCount(), 2);
    for (int k = 0; k < 2; ++k)
      out.insert(out.end(), line->GetPoints()[k].AsArray(), line->GetPoints()[k].AsArray() + 3);
  }
  return out;
}
}  // namespace

TEST(ZxFacePairTriangles, PointOnTriangleEdgeNumbersTheEdgeLines)
{
  const double v0[3] = {0, 0, 0}, v1[3] = {2, 0, 0}, v2[3] = {0, 2, 0};
  unsigned edge = 99;
  const double onEdge1[3] = {1, 0, 0};
  EXPECT_EQ(PointOnTriangleEdge(v0, v1, v2, onEdge1, 1e-10, &edge), 2);
  EXPECT_EQ(edge, 1u);
  const double onEdge2[3] = {0, 1.5, 0};
  EXPECT_EQ(PointOnTriangleEdge(v0, v1, v2, onEdge2, 1e-10, &edge), 2);
  EXPECT_EQ(edge, 2u);
  const double onEdge3[3] = {1, 1, 0};
  EXPECT_EQ(PointOnTriangleEdge(v0, v1, v2, onEdge3, 1e-10, &edge), 2);
  EXPECT_EQ(edge, 3u);
  // Only the lines are tested: a point beyond V1 on edge 1's line is on edge 1.
  const double beyond[3] = {5, 0, 0};
  EXPECT_EQ(PointOnTriangleEdge(v0, v1, v2, beyond, 1e-10, &edge), 2);
  EXPECT_EQ(edge, 1u);
  edge = 99;
  const double inside[3] = {0.5, 0.5, 0};
  EXPECT_EQ(PointOnTriangleEdge(v0, v1, v2, inside, 1e-10, &edge), 1);
  EXPECT_EQ(edge, 99u);
}

TEST(ZxFacePairTriangles, CrossingTrianglesGiveTheirSegment)
{
  // P in z = 0; Q in the plane x = 0.5, crossing P's interior along y in [0, 0.5] at x = 0.5.
  const Tri p{{{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}};
  const Tri q{{{0.5f, -1, -1}, {0.5f, 3, -1}, {0.5f, 0.25f, 1}}};
  bool touch = true;
  double a[3], b[3];
  ASSERT_TRUE(Cross(p, q, 1e-6, touch, a, b));
  EXPECT_FALSE(touch);
  // Q meets z = 0 along y in [-0.375, 1.625]; P along y in [0, 1.5]: the common part.
  EXPECT_NEAR(a[0], 0.5, 1e-12);
  EXPECT_NEAR(b[0], 0.5, 1e-12);
  EXPECT_NEAR(std::fmin(a[1], b[1]), 0.0, 1e-9);
  EXPECT_NEAR(std::fmax(a[1], b[1]), 1.5, 1e-9);
  EXPECT_NEAR(Length(a, b), 1.5, 1e-9);
}

TEST(ZxFacePairTriangles, ParallelAndCoplanarTrianglesNeverCross)
{
  const Tri p{{{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}};
  struct Case
  {
    float dz;
    double tol;
    bool touch;
  };
  // Coplanar overlapping, parallel just inside the tolerance, parallel beyond it.
  for (const Case& c : {Case{0.0f, 1e-6, true}, Case{0.001f, 0.002, true}, Case{0.01f, 0.002, false}})
  {
    const Tri q{{{0.5f, 0.5f, c.dz}, {3, 0.5f, c.dz}, {0.5f, 3, c.dz}}};
    bool touch = !c.touch;
    double a[3], b[3];
    EXPECT_FALSE(Cross(p, q, c.tol, touch, a, b)) << c.dz;
    EXPECT_EQ(touch, c.touch) << c.dz;
  }
}

TEST(ZxFacePairTriangles, TrianglesMeetingAtAPointTouch)
{
  // Q's vertex rests on P's interior; the rest of Q lies above P.
  const Tri p{{{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}};
  const Tri q{{{0.5f, 0.5f, 0}, {1.5f, 0.5f, 1}, {0.5f, 1.5f, 1}}};
  bool touch = false;
  double a[3], b[3];
  EXPECT_FALSE(Cross(p, q, 1e-6, touch, a, b));
  EXPECT_TRUE(touch);
}

TEST(ZxFacePairTriangles, NonParallelTrianglesCloserThanTheToleranceTouch)
{
  // Q hangs above P at a small angle, its lowest edge 0.0005 above P's interior, and its plane
  // meets P's plane far outside P: the triangles never meet, but they are within 0.001.
  const Tri p{{{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}};
  const Tri q{{{0.2f, 0.2f, 0.0005f}, {0.8f, 0.2f, 0.0005f}, {0.5f, 0.8f, 0.1f}}};
  bool touch = false;
  double a[3], b[3];
  EXPECT_FALSE(Cross(p, q, 0.001, touch, a, b));
  EXPECT_TRUE(touch);
  // Beyond the tolerance: neither crossing nor touching.
  EXPECT_FALSE(Cross(p, q, 0.0001, touch, a, b));
  EXPECT_FALSE(touch);
}

TEST(ZxFacePairTriangles, PlacementsMoveTheTrianglesApart)
{
  const Tri p{{{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}};
  const Tri q{{{0.5f, -1, -1}, {0.5f, 3, -1}, {0.5f, 0.25f, 1}}};
  ZxMatrix shift;
  shift.m[14] = 5.0;  // Q five units up: beyond its reach of P's plane
  bool touch = true;
  double a[3], b[3];
  EXPECT_FALSE(Cross(p, q, 1e-6, touch, a, b, nullptr, &shift));
  EXPECT_FALSE(touch);
  // Both moved alike: they cross again.
  EXPECT_TRUE(Cross(p, q, 1e-6, touch, a, b, &shift, &shift));
  EXPECT_NEAR(a[2], 5.0, 1e-12);
}

TEST(ZxFacePairTriangles, EdgeOnEdgeDecidesBySides)
{
  // Two triangles hinged on the common edge line y = 0 in z = 0 (P) and x-z plane (Q): Q goes up
  // from P's edge. M lies on an edge of each.
  const Tri p{{{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}};
  const Tri up{{{0.5f, 0, 0}, {1.5f, 0, 0}, {1, 0, 1}}};
  bool touch = false;
  double a[3], b[3];
  EXPECT_FALSE(Cross(p, up, 1e-6, touch, a, b));
  EXPECT_TRUE(touch);
}

namespace
{
// Face records of a mesh and its tessellation pointer, for the face-pair tests.
struct Faces
{
  explicit Faces(const zxtest::MeshBuilder& mesh) : data(mesh.Data()), pointer(zxtest::Pointer(data))
  {
    records = data->GetFaceRecords(count);
  }
  ZxPtr<ZxPolyBrepData> data;
  ZxAnyTessDataPointer pointer;
  const ZxAnySolidFaceTessData* records = nullptr;
  std::uint32_t count = 0;
};

ZxgBoundingBox Box(double x0, double y0, double z0, double x1, double y1, double z1)
{
  return ZxgBoundingBox(ZxgVector3d(x0, y0, z0), ZxgVector3d(x1, y1, z1));
}
}  // namespace

TEST(ZxFacePairTessellations, CrossingFacesGiveOneSegmentPerCrossingPair)
{
  // Face x = 2 of the box [0, 2]^3 (gridded) against face y = 0.3 of a box poking through it.
  const Faces a(zxtest::BoxMesh(0, 0, 0, 2, 2, 2, 4));
  const Faces b(zxtest::BoxMesh(1, 0.3, 0.6, 3, 1.4, 1.5, 3));
  const ZxgBoundingBox common = Box(-1, -1, -1, 4, 4, 4);
  bool touch = true;
  // Without a segment list the first hit answers.
  EXPECT_TRUE(IntersectFaceTessellations(&a.pointer, &b.pointer, &a.records[1], &b.records[2], common, nullptr,
                                         nullptr, 1e-6, nullptr, &touch, true));
  Polylines polylines;
  ASSERT_TRUE(IntersectFaceTessellations(&a.pointer, &b.pointer, &a.records[1], &b.records[2], common, nullptr,
                                         nullptr, 1e-6, &polylines, &touch, true));
  const std::vector<double> segments = Segments(polylines);
  ASSERT_GT(segments.size(), 6u);
  double total = 0;
  for (std::size_t s = 0; s < segments.size(); s += 6)
  {
    const double* p = segments.data() + s;
    EXPECT_NEAR(p[0], 2.0, 1e-9);
    EXPECT_NEAR(p[1], 0.3, 1e-6);
    EXPECT_NEAR(p[3], 2.0, 1e-9);
    total += Length(p, p + 3);
  }
  // The line x = 2, y = 0.3 runs across face x = 2 for z in [0.6, 1.5].
  EXPECT_NEAR(total, 0.9, 1e-6);
}

TEST(ZxFacePairTessellations, BoxOnlyTestCountsOverlappingBoxes)
{
  // Parallel faces 0.01 apart: the exact test finds nothing with a tolerance of 0.004; the box test with
  // 0.02 takes the overlapping widened boxes as a hit.
  const Faces a(zxtest::BoxMesh(0, 0, 0, 1, 1, 1));
  const Faces b(zxtest::BoxMesh(1.01, 0, 0, 2, 1, 1));
  const ZxgBoundingBox common = Box(-1, -1, -1, 3, 3, 3);
  bool touch = true;
  EXPECT_FALSE(IntersectFaceTessellations(&a.pointer, &b.pointer, &a.records[1], &b.records[0], common, nullptr,
                                          nullptr, 0.004, nullptr, &touch, true));
  EXPECT_FALSE(touch);
  EXPECT_FALSE(IntersectFaceTessellations(&a.pointer, &b.pointer, &a.records[1], &b.records[0], common, nullptr,
                                          nullptr, 0.004, nullptr, &touch, false));
  EXPECT_TRUE(IntersectFaceTessellations(&a.pointer, &b.pointer, &a.records[1], &b.records[0], common, nullptr,
                                         nullptr, 0.02, nullptr, &touch, false));
  // Exact with 0.02: parallel within the tolerance, a touch.
  EXPECT_FALSE(IntersectFaceTessellations(&a.pointer, &b.pointer, &a.records[1], &b.records[0], common, nullptr,
                                          nullptr, 0.02, nullptr, &touch, true));
  EXPECT_TRUE(touch);
}

TEST(ZxFacePairTessellations, TrianglesOutsideTheCommonBoxAreNotTested)
{
  const Faces a(zxtest::BoxMesh(0, 0, 0, 2, 2, 2));
  const Faces b(zxtest::BoxMesh(1, 0.3, 0.6, 3, 1.4, 1.5));
  bool touch = true;
  EXPECT_FALSE(IntersectFaceTessellations(&a.pointer, &b.pointer, &a.records[1], &b.records[2],
                                          Box(10, 10, 10, 11, 11, 11), nullptr, nullptr, 1e-6, nullptr, &touch, true));
  EXPECT_FALSE(touch);
  EXPECT_FALSE(IntersectFaceTessellations(&a.pointer, &b.pointer, &a.records[1], &b.records[2], ZxgBoundingBox(),
                                          nullptr, nullptr, 1e-6, nullptr, &touch, true));
}

TEST(ZxFacePairTessellations, LargeFacesGiveTheSameSegmentsAsSmallOnes)
{
  // A face pair large enough for the internal box tree: the crossing is the same line, and the
  // segments come in the order of the first face's triangles.
  const Faces a(zxtest::BoxMesh(0, 0, 0, 2, 2, 2, 30));
  const Faces b(zxtest::BoxMesh(1, 0.31, 0.6, 3, 1.4, 1.5, 25));
  const ZxgBoundingBox common = Box(-1, -1, -1, 4, 4, 4);
  bool touch = false;
  Polylines polylines;
  ASSERT_TRUE(IntersectFaceTessellations(&a.pointer, &b.pointer, &a.records[1], &b.records[2], common, nullptr,
                                         nullptr, 1e-6, &polylines, &touch, true));
  const std::vector<double> segments = Segments(polylines);
  double total = 0;
  for (std::size_t s = 0; s < segments.size(); s += 6)
    total += Length(segments.data() + s, segments.data() + s + 3);
  EXPECT_NEAR(total, 0.9, 1e-6);
  // The plain double loop over every pair whose widened boxes overlap gives the same segments in
  // the same order.
  const auto corners = [](const Faces& f, const ZxAnySolidFaceTessData& record) {
    std::vector<const float*> out;
    ZxAnyIteratorTriangle it;
    it.Init(&record, f.data->QueryTessDataA(), nullptr, f.data->QueryTessDataB());
    const float* c[3];
    while (it.NextTrianglePoints(c) == 0)
      out.insert(out.end(), c, c + 3);
    return out;
  };
  const auto widened = [](const float* const* c) {
    ZxgBoundingBox box;
    for (int k = 0; k < 3; ++k)
    {
      const double p[3] = {c[k][0], c[k][1], c[k][2]};
      box.AddPoint(p, k > 0);
    }
    for (int i = 0; i < 3; ++i)
    {
      box.min[i] -= 1e-6;
      box.max[i] += 1e-6;
    }
    return box;
  };
  const std::vector<const float*> ca = corners(a, a.records[1]);
  const std::vector<const float*> cb = corners(b, b.records[2]);
  std::vector<double> expected;
  for (std::size_t i = 0; i < ca.size(); i += 3)
  {
    for (std::size_t j = 0; j < cb.size(); j += 3)
    {
      if (AreBoxesDisjoint(widened(&ca[i]), widened(&cb[j])))
        continue;
      double p[3], q[3];
      bool t = false;
      if (IntersectFaceTriangles(ca[i], ca[i + 1], ca[i + 2], cb[j], cb[j + 1], cb[j + 2], 1e-6, nullptr, nullptr, p,
                                 q, &t))
      {
        expected.insert(expected.end(), p, p + 3);
        expected.insert(expected.end(), q, q + 3);
      }
    }
  }
  ASSERT_EQ(expected.size(), segments.size());
  for (std::size_t k = 0; k < expected.size(); ++k)
    EXPECT_EQ(expected[k], segments[k]) << k;
  // The same pair reversed gives the same total.
  Polylines reversed;
  ASSERT_TRUE(IntersectFaceTessellations(&b.pointer, &a.pointer, &b.records[2], &a.records[1], common, nullptr,
                                         nullptr, 1e-6, &reversed, &touch, true));
  EXPECT_EQ(reversed.GetCount(), polylines.GetCount());
}

TEST(ZxFacePairTriangles, EdgeOnEdgeTouchesWhenEitherSideSaysSo)
{
  // P in z = 0 (normal +z) and Q in y = 0 (normal -y) hinged on the x axis, each behind the other:
  // sP = (nP x eP) . nQ = -1, sQ = (nQ x eQ) . nP = +1. One positive side is enough for a touch;
  // with the roles exchanged the same.
  const Tri p{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}};
  const Tri q{{{0, 0, 0}, {0, 0, -1}, {1, 0, 0}}};
  bool touch = false;
  double a[3], b[3];
  EXPECT_FALSE(Cross(p, q, 1e-6, touch, a, b));
  EXPECT_TRUE(touch);
  touch = false;
  EXPECT_FALSE(Cross(q, p, 1e-6, touch, a, b));
  EXPECT_TRUE(touch);
}

TEST(ZxFacePairTriangles, AShallowCrossingOfALargeTriangleIsACrossing)
{
  // Q stands 1e-4 (a hundred tolerances) deep through the large triangle P: the segment's
  // midpoint lies at 1e-4 from Q's lower edge, far beyond the tolerance, though it is within an
  // angle of 1e-10 of the edge line seen from the far vertex.
  const Tri p{{{0, 0, 0}, {100, 0, 0}, {0, 100, 0}}};
  const Tri q{{{10, 20, -1e-4f}, {60, 20, -1e-4f}, {10, 20, 10}}};
  bool touch = true;
  double a[3], b[3];
  ASSERT_TRUE(Cross(p, q, 1e-6, touch, a, b));
  EXPECT_FALSE(touch);
  EXPECT_NEAR(Length(a, b), 50.0, 1e-2);
  // Resting on P within the tolerance: a touch.
  const Tri resting{{{10, 20, 5e-7f}, {60, 20, 5e-7f}, {10, 20, 10}}};
  EXPECT_FALSE(Cross(p, resting, 1e-6, touch, a, b));
  EXPECT_TRUE(touch);
}
