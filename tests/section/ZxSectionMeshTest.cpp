// The section of tessellations as a class derived from ZxSection uses it: every primitive kind
// cut into segments without duplicates, the segments chained into curves.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include <zx/curves/ZxgLine.h>
#include <zx/graphics/ZxGraphicsData.h>
#include <zx/model/ZxCoordinateSystem.h>
#include <zx/tess/ZxPoolOfPoints.h>

#include "ZxFakeBrep.h"
#include "ZxSectionTestSupport.h"
#include "ZxTestMemoryFixture.h"
#include "ZxTestPolyBrepKinds.h"

#include "section/ZxSectionTessellation.h"

namespace
{
constexpr double kPi = 3.14159265358979323846;

// One way to store the same mesh: a primitive kind, with or without normals, and the value Cut
// answers when the data holds that storage alone. The tests run the same geometry through each
// row, so a routine that handles one list differently shows up under its name.
struct Kind
{
  ZxTestPrimitiveKind kind;
  bool normals;
  int bit;
  const char* name;
};
// The bits are distinct powers of two, so data holding more than one kind answers their sum:
// triangles with normals (2) and fans with normals (4) together give 6, which the mixed test
// relies on.
const Kind kKinds[] = {
    {ZxTestPrimitiveKind::PolyFaces, true, 1, "polyfaces with normals"},
    {ZxTestPrimitiveKind::Triangles, true, 2, "triangles with normals"},
    {ZxTestPrimitiveKind::Fans, true, 4, "fans with normals"},
    {ZxTestPrimitiveKind::Strips, true, 8, "strips with normals"},
    {ZxTestPrimitiveKind::PolyFaces, false, 16, "polyfaces"},
    {ZxTestPrimitiveKind::Triangles, false, 32, "triangles"},
    {ZxTestPrimitiveKind::Fans, false, 64, "fans"},
    {ZxTestPrimitiveKind::Strips, false, 128, "strips"},
};

// Cuts the data and chains the segments within tolerance; answers Cut's value.
int CutAndChain(ZxTestSection& section, const ZxPolyBrepData& data, const ZxgVector3d& origin,
                const ZxgVector3d& normal, double tolerance = 1e-6)
{
  // Cut adds its segments to the section's own list, and BuildZxCurves reads them from there, so
  // the cut has to come first. The null coordinate system means the curves carry no placement.
  const int cut = section.Cut(data, origin, normal, nullptr);
  section.BuildZxCurves(tolerance, nullptr, false);
  return cut;
}

// Coordinates are narrowed to float here, so a double that has no exact float value moves
// slightly. A primitive refers to a point by its offset in the flat coordinate array, three per
// point: the point numbered 2 is addressed as 6.
ZxPtr<ZxPoolOfPoints> PoolOf(std::initializer_list<ZxgVector3d> points)
{
  ZxPtr<ZxPoolOfPoints> pool(new ZxPoolOfPoints);
  for (const ZxgVector3d& p : points)
    pool->AddPoint(float(p.x), float(p.y), float(p.z));
  return pool;
}

// Holds for straight segments parametrised by length, where the width of the interval is the
// distance between the ends. It does not carry over to a curve with another parametrisation.
double SegmentLength(const ZxgCurve& c) { return c.GetInterval().end - c.GetInterval().start; }

class ZxSectionMesh : public ZxTestMemoryFixture
{
};
} // namespace

// The levels are 2.75, 2.0 and 3.5. In the last two a whole face lies in the plane; triangles
// lying in it give no segment, so the outline has to come from the side faces that have an edge
// there. The answer is the same loop of length 2 * (3 + 2) = 10 each time, with no stray piece
// from a face diagonal.
TEST_F(ZxSectionMesh, BoxMeshAtMidHeightAndInThePlaneOfItsBottomFace)
{
  const double a = 3.0, b = 2.0, c = 1.5;
  const ZxTestMesh box = ZxTestBoxMesh({-1.0, 0.5, 2.0}, {-1.0 + a, 0.5 + b, 2.0 + c});
  for (const Kind& k : kKinds)
  {
    SCOPED_TRACE(k.name);
    ZxPtr<ZxPolyBrepData> data = ZxTestMakePolyBrepKind(box, k.kind, k.normals);
    for (double z : {2.0 + 0.5 * c, 2.0, 2.0 + c})
    {
      SCOPED_TRACE(z);
      ZxTestSection section;
      EXPECT_EQ(CutAndChain(section, *data, {0, 0, z}, {0, 0, 1}), k.bit);
      const ZxSArray<ZxPtr<ZxCurve>>& curves = section.GetResultCurves();
      ASSERT_EQ(curves.GetCount(), 1u);
      EXPECT_EQ(CountClosed(curves, 1e-6), 1);
      EXPECT_NEAR(TotalLength(curves), 2.0 * (a + b), 1e-5);
    }
  }
}

TEST_F(ZxSectionMesh, OneTriangle)
{
  const ZxgVector3d normal(0.3, -0.2, 1.0);
  // A fixed seed repeats the same triangles from run to run, so a failure can be reproduced.
  std::mt19937 random(7);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  int oneSegment = 0, cases = 0;
  for (int trial = 0; trial < 200; ++trial)
  {
    // A vertex on the plane (the plane passes through its float point) and the other two on
    // both sides: one segment from the vertex to the opposite edge.
    const float v[3] = {float(u(random)), float(u(random)), float(u(random))};
    // Built from values that are already floats, so the pool stores this point without rounding
    // and the plane's origin is exactly the triangle's corner. With plain doubles the corner would
    // sit slightly off the plane and the case under test would be lost.
    const ZxgVector3d vertex(v[0], v[1], v[2]);
    // The sideways shifts change the plane's expression by at most 0.3 + 0.2 = 0.5, while the
    // height changes it by at least 1. The point therefore stays at least 0.5 on the positive side
    // whatever is drawn, and the next one likewise on the negative side.
    ZxgVector3d above(vertex.x + u(random), vertex.y + u(random), vertex.z + 1.0 + std::fabs(u(random)));
    ZxgVector3d below(vertex.x + u(random), vertex.y + u(random), vertex.z - 1.0 - std::fabs(u(random)));
    ZxPtr<ZxPoolOfPoints> pool = PoolOf({vertex, above, below});
    // Each corner position takes its turn at holding the vertex on the plane: rotation 1 gives the
    // offsets 3, 6, 0. The result must not depend on where the loop starts.
    for (int rotation = 0; rotation < 3; ++rotation)
    {
      ZxTriangleNoNormal triangle;
      for (int k = 0; k < 3; ++k)
        triangle.corners[k] = std::uint32_t(3 * ((k + rotation) % 3));
      // Passed by reference and lowered by the routine, so it is set anew for each call; otherwise
      // one triangle would influence the next.
      double threshold = 1.0;
      ZxPtr<ZxgCurve> segment;
      // Counted before the call, so a triangle that yields no segment leaves oneSegment short of
      // cases instead of being skipped silently. All 200 * 3 = 600 calls have to succeed.
      ++cases;
      if (SectionTrianglesByPlane(*pool, vertex, normal, triangle, threshold, segment) != 1)
        continue;
      double s[3], e[3];
      segment->GetEndPoints(s, e);
      const ZxgVector3d start(s[0], s[1], s[2]), end(e[0], e[1], e[2]);
      // The direction of the segment is not promised, so the end nearer to the vertex is taken as
      // the one on it and the other as the crossing of the opposite edge.
      const double toVertex = std::min((start - vertex).Length(), (end - vertex).Length());
      const ZxgVector3d& other = (start - vertex).Length() < (end - vertex).Length() ? end : start;
      // The far end lies on the edge from above to below.
      const ZxgVector3d edge = below - above, off = other - above;
      // The position along the edge as a fraction, 0 at above and 1 at below. It must lie strictly
      // between them because the two points are on opposite sides of the plane.
      const double along = off.Dot(edge) / edge.SquareLength();
      const double fromEdge = (off - edge * along).Length();
      // The vertex is exact in the pool, hence 1e-12. The other two corners were rounded to float
      // there but are doubles here, hence the looser 1e-6 for the distance from their edge.
      oneSegment += (toVertex <= 1e-12 && fromEdge <= 1e-6 && along > 0.0 && along < 1.0) ? 1 : 0;
    }
  }
  EXPECT_EQ(oneSegment, cases);

  // A vertex touching the plane, the others on one side; a triangle lying in the plane.
  ZxPtr<ZxPoolOfPoints> pool = PoolOf({{0, 0, 0}, {1, 0, 1}, {0, 1, 2}, {2, 0, 0}, {0, 3, 0}});
  ZxTriangleNoNormal touching, lying;
  // Offsets 0, 3, 6 are the points at heights 0, 1 and 2, so one corner touches the plane z = 0.
  // Offsets 0, 9, 12 in the other triangle are three points at height 0.
  touching.corners[0] = 0, touching.corners[1] = 3, touching.corners[2] = 6;
  lying.corners[0] = 0, lying.corners[1] = 9, lying.corners[2] = 12;
  double threshold = 1.0;
  ZxPtr<ZxgCurve> segment;
  EXPECT_EQ(SectionTrianglesByPlane(*pool, {0, 0, 0}, {0, 0, 1}, touching, threshold, segment), 0);
  EXPECT_EQ(SectionTrianglesByPlane(*pool, {0, 0, 0}, {0, 0, 1}, lying, threshold, segment), 0);
  // Both calls answered 0, and neither may leave a curve behind in the output.
  EXPECT_TRUE(segment.IsNull());
  // Both sides strictly: no straddle.
  const float p[3][3] = {{0, 0, 1}, {1, 0, 2}, {0, 1, 3}};
  EXPECT_FALSE(TriangleStraddlesPlane({0, 0, 0}, {0, 0, 1}, p[0], p[1], p[2]));
  // A corner exactly on the plane counts as straddling, though the other two are both above it.
  // The touching triangle has the same relative heights 0, 1, 2 and yields no segment, so a true
  // answer here does not promise one.
  EXPECT_TRUE(TriangleStraddlesPlane({0, 0, 1}, {0, 0, 1}, p[0], p[1], p[2]));
}

// Neighbouring triangles usually run along their shared edge in opposite directions. If the
// crossing differed in its last bit between them, segments that should be equal would no longer
// compare as equal in the duplicate removal, which is exact.
TEST_F(ZxSectionMesh, EdgeCrossingsDoNotDependOnTheEdgesDirection)
{
  std::mt19937 random(3);
  std::uniform_real_distribution<double> u(-10.0, 10.0);
  const ZxgVector3d origin(0.25, -0.5, 0.125), normal(0.7, 0.2, -0.4);
  for (int trial = 0; trial < 500; ++trial)
  {
    const float a[3] = {float(u(random)), float(u(random)), float(u(random))};
    const float b[3] = {float(u(random)), float(u(random)), float(u(random))};
    double x[3], y[3];
    const int forward = IntersectEdgeWithPlane(origin, normal, a, b, x);
    ASSERT_EQ(IntersectEdgeWithPlane(origin, normal, b, a, y), forward);
    if (forward == 1)
    {
      // Compared bit for bit on purpose; a tolerance would hide the very difference this test is
      // about.
      EXPECT_EQ(x[0], y[0]);
      EXPECT_EQ(x[1], y[1]);
      EXPECT_EQ(x[2], y[2]);
      const double s = (x[0] - origin.x) * normal.x + (x[1] - origin.y) * normal.y + (x[2] - origin.z) * normal.z;
      EXPECT_LE(std::fabs(s), 1e-12);
    }
  }
  // An end on the plane is the crossing itself; zero length, zero normal and parallel edges give
  // none.
  const float a[3] = {1.0f, 2.0f, 0.0f}, b[3] = {1.5f, 2.5f, 3.0f}, c[3] = {4.0f, 5.0f, 3.0f};
  // The point a has height 0, so it lies on the plane, and it is passed as the second end. Its
  // coordinates must come back unchanged, without the rounding an interpolation from b could
  // bring.
  double x[3];
  ASSERT_EQ(IntersectEdgeWithPlane({0, 0, 0}, {0, 0, 1}, b, a, x), 1);
  EXPECT_EQ(x[0], 1.0);
  EXPECT_EQ(x[1], 2.0);
  EXPECT_EQ(x[2], 0.0);
  EXPECT_EQ(IntersectEdgeWithPlane({0, 0, 1}, {0, 0, 1}, a, a, x), 0);
  // With a zero normal every point has signed distance 0, so both ends would seem to lie on the
  // plane; the answer must still be none.
  EXPECT_EQ(IntersectEdgeWithPlane({0, 0, 1}, {0, 0, 0}, a, b, x), 0);
  // Both ends are at height 3, in the plane itself. Such an edge has no single crossing, so it
  // gives none, even though each end alone would count as one.
  EXPECT_EQ(IntersectEdgeWithPlane({0, 0, 3}, {0, 0, 1}, b, c, x), 0);
  EXPECT_EQ(IntersectEdgeWithPlane({0, 0, 5}, {0, 0, 1}, a, b, x), 0);
}

// The plane runs along mesh edges here, not across triangles. The triangles above and below share
// each equator edge, yet it has to appear once in the curve, or the length and the number of
// curves would be wrong.
TEST_F(ZxSectionMesh, UvSphereThroughItsEquatorAndTorusThroughItsMiddle)
{
  const double r = 1.7;
  for (int n : {8, 24, 64})
  {
    SCOPED_TRACE(n);
    const ZxTestMesh sphere = ZxTestUvSphereMesh({0, 0, 0}, r, n, 8);
    for (const Kind& k : kKinds)
    {
      SCOPED_TRACE(k.name);
      ZxTestSection section;
      CutAndChain(section, *ZxTestMakePolyBrepKind(sphere, k.kind, k.normals), {0, 0, 0}, {0, 0, 1});
      const ZxSArray<ZxPtr<ZxCurve>>& curves = section.GetResultCurves();
      ASSERT_EQ(curves.GetCount(), 1u);
      EXPECT_EQ(CountClosed(curves, 1e-6), 1);
      // The n-gon of float points of radius r.
      EXPECT_NEAR(TotalLength(curves), 2.0 * n * r * std::sin(kPi / n), 1e-5);
    }
  }
  const double major = 3.0, minor = 1.0;
  const ZxTestMesh torus = ZxTestTorusMesh({0, 0, 0}, major, minor, 32, 12);
  for (const Kind& k : kKinds)
  {
    SCOPED_TRACE(k.name);
    ZxTestSection section;
    CutAndChain(section, *ZxTestMakePolyBrepKind(torus, k.kind, k.normals), {0, 0, 0}, {0, 0, 1});
    const ZxSArray<ZxPtr<ZxCurve>>& curves = section.GetResultCurves();
    ASSERT_EQ(curves.GetCount(), 2u);
    EXPECT_EQ(CountClosed(curves, 1e-6), 2);
    // Two 32-gons, of radii 3 + 1 = 4 and 3 - 1 = 2. Their lengths add up to that of one polygon
    // of radius 6 = 2 * major, so minor cancels out.
    EXPECT_NEAR(TotalLength(curves), 2.0 * 32 * (2.0 * major) * std::sin(kPi / 32), 1e-4);
  }
}

TEST_F(ZxSectionMesh, PolygonalFaces)
{
  // A square 0..2 x 0..2 and an L-shaped face, cut by planes; each row: the loop, the plane and
  // the segments expected with their total length.
  ZxPtr<ZxPoolOfPoints> pool = PoolOf({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0},  // square 0..3
                                       {0, 0, 0}, {3, 0, 0}, {3, 1, 0}, {1, 1, 0}, {1, 3, 0}, {0, 3, 0}});  // L 4..9
  struct Case
  {
    const char* name;
    // Numbers of points in the pool, not offsets; they are multiplied by 3 when the face is built.
    std::vector<std::uint32_t> loop;
    ZxgVector3d origin, normal;
    std::uint32_t segments;
    double length;
  } cases[] = {
      {"a square through its middle", {0, 1, 2, 3}, {1, 1, 0}, {1, 0, 0}, 1, 2.0},
      {"a square along its diagonal", {0, 1, 2, 3}, {0, 0, 0}, {1, -1, 0}, 1, 2.0 * std::sqrt(2.0)},
      {"a square touched at a corner (one crossing)", {0, 1, 2, 3}, {0, 0, 0}, {1, 1, 0}, 0, 0.0},
      {"a square missed", {0, 1, 2, 3}, {5, 0, 0}, {1, 0, 0}, 0, 0.0},
      {"an L across both arms", {4, 5, 6, 7, 8, 9}, {1.25, 1.25, 0}, {1, 1, 0}, 2, 2.0 * std::sqrt(2.0)},
      {"an L along its diagonal to the inner corner", {4, 5, 6, 7, 8, 9}, {0, 0, 0}, {1, -1, 0}, 1, std::sqrt(2.0)},
      {"an L across one arm", {4, 5, 6, 7, 8, 9}, {2, 0, 0}, {1, 0, 0}, 1, 1.0},
  };
  // The L cut by x + y = 2.5 is crossed at (2.5, 0), (1.5, 1), (1, 1.5) and (0, 2.5). Paired in
  // order along the line they give two pieces of length sqrt(2); the stretch between (1.5, 1) and
  // (1, 1.5) lies outside the face and must stay out. On the diagonals the plane passes through
  // corners where two edges meet, and such a corner must not upset the pairing.
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    for (bool normals : {false, true})
    {
      ZxPtr<ZxPolyBrepData> data(new ZxPolyBrepData(pool.Get(), 1e-12));
      if (normals)
      {
        ZxPolyFace face;
        ZxSArray<ZxVertexRef> loop;
        for (std::uint32_t v : c.loop)
        {
          ZxVertexRef ref;
          ref.point = 3 * v;
          loop.Add(ref);
        }
        face.lists.Add(loop);
        data->polyFaces.Add(face);
      }
      else
      {
        ZxPolyFaceNoNormal face;
        ZxTArray<std::uint32_t> loop;
        for (std::uint32_t v : c.loop)
          loop.Add(3 * v);
        face.lists.Add(loop);
        data->polyFacesNoNormal.Add(face);
      }
      ZxTestSection section;
      // Cut alone, without chaining, so the segments are counted as the face routine made them.
      EXPECT_EQ(section.Cut(*data, c.origin, c.normal, nullptr), normals ? 1 : 16);
      const ZxSArray<ZxPtr<ZxgCurve>>& segments = section.GetSegmentCurves();
      ASSERT_EQ(segments.GetCount(), c.segments);
      double total = 0.0;
      for (const ZxPtr<ZxgCurve>& s : segments)
        total += SegmentLength(*s);
      EXPECT_NEAR(total, c.length, 1e-12);
    }
  }

  // Crossings whose first pair is shorter than the kernel tolerance: that pair is left out, and
  // the others pair as they lie along the line.
  ZxTStructArray<ZxgVector3d> crossings;
  for (const ZxgVector3d& p : {ZxgVector3d(0, 0, 0), ZxgVector3d(1e-8, 0, 0), ZxgVector3d(-3, 0, 0),
                               ZxgVector3d(3, 0, 0)})
    crossings.Add(p);
  ZxSArray<ZxPtr<ZxgCurve>> segments;
  // The answer is 0 although a segment is added, so it cannot be read as the number of segments.
  // Along the line the points lie at -3, 0, 1e-8 and 3; with the short middle pair gone, -3 and 3
  // pair up.
  EXPECT_EQ(PairPolygonCrossings(crossings, segments), 0);
  ASSERT_EQ(segments.GetCount(), 1u);
  double s[3], e[3];
  segments[0]->GetEndPoints(s, e);
  // Smaller and larger end are compared because the direction of the segment is left open.
  EXPECT_NEAR(std::min(s[0], e[0]), -3.0, 1e-12);
  EXPECT_NEAR(std::max(s[0], e[0]), 3.0, 1e-12);
  // Odd counts and all-short pairs give nothing.
  crossings.SetSize(3);
  segments.RemoveAll();
  PairPolygonCrossings(crossings, segments);
  EXPECT_EQ(segments.GetCount(), 0u);
  crossings.SetSize(2);
  // The first two points are 1e-8 apart, too short to pair. This also relies on the caller's list
  // keeping its order: sorted in place, it would now start with -3 and 0, which make a proper
  // segment.
  PairPolygonCrossings(crossings, segments);
  EXPECT_EQ(segments.GetCount(), 0u);
  const ZxCrossingRecord low{3, -1.0}, high{0, 2.0};
  // The order follows the second member, not the first: the record with 3 and -1.0 comes before
  // the one with 0 and 2.0. The answers -1, 0 and 1 follow the convention of a qsort comparison.
  EXPECT_EQ(CompareCrossingKeys(&low, &high), -1);
  EXPECT_EQ(CompareCrossingKeys(&high, &low), 1);
  EXPECT_EQ(CompareCrossingKeys(&low, &low), 0);
}

TEST_F(ZxSectionMesh, MixedKindsGiveTheSameSectionAndTheBitSum)
{
  const ZxTestMesh sphere = ZxTestUvSphereMesh({0.5, -0.25, 0.1}, 2.0, 20, 10);
  const ZxgVector3d origin(0.5, -0.25, 0.4), normal(0.1, 0.2, 1.0);
  ZxTestSection reference;
  CutAndChain(reference, *ZxTestMakePolyBrepKind(sphere, ZxTestPrimitiveKind::Triangles, false), origin, normal);
  ASSERT_EQ(reference.GetResultCurves().GetCount(), 1u);
  const double length = TotalLength(reference.GetResultCurves());

  // The first half of the triangles as triangles, the rest as fans.
  ZxTestMesh first = sphere, second = sphere;
  // Triangles and faces are cut at the same index so that the two lists stay in step. Both halves
  // keep all the points of the sphere.
  const std::size_t half = sphere.triangles.size() / 2;
  first.triangles.resize(half);
  first.faces.resize(half);
  second.triangles.erase(second.triangles.begin(), second.triangles.begin() + std::ptrdiff_t(half));
  second.faces.erase(second.faces.begin(), second.faces.begin() + std::ptrdiff_t(half));
  ZxPtr<ZxPolyBrepData> mixed = ZxTestMakePolyBrepKind(first, ZxTestPrimitiveKind::Triangles, true);
  ZxPtr<ZxPolyBrepData> fans = ZxTestMakePolyBrepKind(second, ZxTestPrimitiveKind::Fans, true);
  // The fans bring only their offsets, which are read against the pool of the data they join. This
  // works because both halves were built from the same full set of points.
  mixed->fans = fans->fans;
  ZxTestSection section;
  EXPECT_EQ(CutAndChain(section, *mixed, origin, normal), 6);
  ASSERT_EQ(section.GetResultCurves().GetCount(), 1u);
  // The loop closes only if segments from the triangle routine and from the fan routine meet where
  // the two halves of the mesh join.
  EXPECT_EQ(CountClosed(section.GetResultCurves(), 1e-6), 1);
  EXPECT_NEAR(TotalLength(section.GetResultCurves()), length, 1e-9 * length);

  // An empty tessellation: nothing cut.
  ZxPtr<ZxPolyBrepData> empty(new ZxPolyBrepData(new ZxPoolOfPoints, 1e-12));
  ZxTestSection none;
  EXPECT_EQ(none.Cut(*empty, origin, normal, nullptr), 0);
}

TEST_F(ZxSectionMesh, TheThresholdOnlyDecreasesWithinARoutine)
{
  // A tiny triangle (edges about 1e-3) and a large one whose two crossings are 1e-7 apart
  // (a tip just below the plane).
  ZxPtr<ZxPoolOfPoints> pool = PoolOf({{0, 0, -0.0005}, {0.001, 0, 0.0005}, {0, 0.001, 0.0005},
                                       {5, 5, -1e-7}, {4, 5, 1}, {5, 4, 1}});
  // The tiny triangle is cut at the middle of two edges, giving a segment of about 7e-4. The large
  // one is cut just above its tip, giving one of about 1.4e-7, far below what its own size allows.
  ZxTriangleNoNormal tiny, large;
  tiny.corners[0] = 0, tiny.corners[1] = 3, tiny.corners[2] = 6;
  large.corners[0] = 9, large.corners[1] = 12, large.corners[2] = 15;
  // The threshold carries over from one triangle to the next in the same list, so the order of the
  // list decides whether the short segment survives. Reordering primitives can therefore change
  // the number of segments.
  for (bool tinyFirst : {true, false})
  {
    SCOPED_TRACE(tinyFirst);
    ZxPtr<ZxPolyBrepData> data(new ZxPolyBrepData(pool.Get(), 1e-12));
    data->trianglesNoNormal.Add(tinyFirst ? tiny : large);
    data->trianglesNoNormal.Add(tinyFirst ? large : tiny);
    ZxTestSection section;
    section.Cut(*data, {0, 0, 0}, {0, 0, 1}, nullptr);
    // Tiny first: its threshold (g^2 1e-6) keeps the short segment; large first: the large
    // triangle's own threshold (g^2 2) drops it.
    EXPECT_EQ(section.GetSegmentCurves().GetCount(), tinyFirst ? 2u : 1u);
  }
}

TEST_F(ZxSectionMesh, DuplicateSegmentsLeaveTheLaterOne)
{
  const double a[3] = {0.1, 0.2, 0.3}, b[3] = {1.0, -2.0, 0.5}, c[3] = {4.0, 4.0, 4.0};
  // One representable step above 0.5, about 1e-16 away. The segment ending here must survive,
  // which shows that the removal compares ends exactly and not within a tolerance.
  double bNext[3] = {b[0], b[1], std::nextafter(b[2], 1.0)};
  auto make = [](const double p[3], const double q[3]) {
    // Starts null because MakeSegmentCurve leaves the pointer untouched when it makes nothing, as
    // the zero-length case at the end checks.
    ZxgCurve* s = nullptr;
    MakeSegmentCurve(p, q, s);
    return ZxPtr<ZxgCurve>(s);
  };
  ZxSArray<ZxPtr<ZxgCurve>> list;
  const ZxPtr<ZxgCurve> ab = make(a, b), bc = make(b, c), abAgain = make(a, b), abNext = make(a, bNext);
  list.Add(ab);
  list.Add(bc);
  list.Add(abAgain);
  list.Add(abNext);
  EXPECT_EQ(RemoveDuplicateSectionSegments(list), 1);
  ASSERT_EQ(list.GetCount(), 3u);
  // The objects are compared, not their ends: ab and abAgain have equal ends, so only their
  // identity tells that the earlier one went and the later one kept its place.
  EXPECT_EQ(list[0].Get(), bc.Get());
  EXPECT_EQ(list[1].Get(), abAgain.Get());
  EXPECT_EQ(list[2].Get(), abNext.Get());

  // The reverse orientation counts too when its ends are exactly the same points: a segment made
  // from a line whose end evaluates exactly to the other's start.
  ZxPtr<ZxgCurve> forward = make(a, c);
  double s[3], e[3];
  forward->GetEndPoints(s, e);
  ZxPtr<ZxgCurve> backward = make(e, s);
  double bs[3], be[3];
  backward->GetEndPoints(bs, be);
  ZxSArray<ZxPtr<ZxgCurve>> pair;
  pair.Add(forward);
  pair.Add(backward);
  // A curve's end is evaluated from the line and may round differently from the point it was made
  // from, so whether the reversed ends match exactly is found out here. If they do, the later
  // segment alone remains; if not, both stay and the earlier one is still first.
  const bool same = bs[0] == e[0] && bs[1] == e[1] && bs[2] == e[2] && be[0] == s[0] && be[1] == s[1] && be[2] == s[2];
  EXPECT_EQ(RemoveDuplicateSectionSegments(pair), same ? 1 : 0);
  EXPECT_EQ(pair[0].Get(), same ? backward.Get() : forward.Get());

  // Zero length gives no segment.
  ZxgCurve* none = nullptr;
  EXPECT_EQ(MakeSegmentCurve(a, a, none), 0);
  EXPECT_EQ(none, nullptr);
}

TEST_F(ZxSectionMesh, ChainingTheSegments)
{
  ZxPtr<ZxCoordinateSystem> system(new ZxCoordinateSystem());
  // Nothing, one segment, two segments sharing an end.
  ZxTestSection section;
  section.BuildZxCurves(1e-6, system.Get(), false);
  EXPECT_EQ(section.GetResultCurves().GetCount(), 0u);
  section.GetSegmentCurves().Add(Segment({0, 0, 0}, {1, 0, 0}));
  section.BuildZxCurves(1e-6, system.Get(), false);
  ASSERT_EQ(section.GetResultCurves().GetCount(), 1u);
  // The result holds its own geometry, so changing a result curve does not reach into the segment
  // list. A lone segment also stays a plain line and is not wrapped in a composite curve.
  EXPECT_NE(section.GetResultCurves()[0]->GetGeometry(), section.GetSegmentCurves()[0].Get());
  EXPECT_EQ(section.GetResultCurves()[0]->GetCoordinateSystem(), system.Get());
  EXPECT_TRUE(section.GetResultCurves()[0]->GetGeometry()->IsKindOf(ZxTypeId_Line));

  ZxTestSection two;
  two.GetSegmentCurves().Add(Segment({0, 0, 0}, {1, 0, 0}));
  // Both segments end at (1, 0, 0), so joining them into one chain means running one of them
  // backwards.
  two.GetSegmentCurves().Add(Segment({1, 1, 0}, {1, 0, 0}));
  two.BuildZxCurves(1e-6, nullptr, false);
  ASSERT_EQ(two.GetResultCurves().GetCount(), 1u);
  EXPECT_TRUE(two.GetResultCurves()[0]->GetGeometry()->IsKindOf(ZxTypeId_CompositeCurve));
  EXPECT_NEAR(TotalLength(two.GetResultCurves()), 2.0, 1e-12);

  // Attributes: a chain in the default style, a lone segment in its source's style or the
  // default; with chaining failing (a negative tolerance), one item per segment in list order.
  for (double tolerance : {1e-6, -1.0})
  {
    SCOPED_TRACE(tolerance);
    ZxTestSection styled;
    styled.SetAttachAttributes(true);
    styled.SetDefaultStyle(2);
    ZxGraphicAttribute record;
    // Differs from the default 2, so the test can tell a style taken from the source from the
    // default one.
    record.styleIndex = 6;
    ZxPtr<ZxgCurve> lone = Segment({10, 0, 0}, {11, 0, 0});
    SetSourceOfZxg(lone.Get(), new ZxSourceForZxg(record));
    styled.GetSegmentCurves().Add(Segment({0, 0, 0}, {1, 0, 0}));
    styled.GetSegmentCurves().Add(lone);
    styled.GetSegmentCurves().Add(Segment({1, 0, 0}, {1, 1, 0}));
    styled.GetSegmentCurves().Add(Segment({20, 0, 0}, {21, 0, 0}));
    styled.BuildZxCurves(tolerance, nullptr, false);
    const ZxSArray<ZxPtr<ZxCurve>>& curves = styled.GetResultCurves();
    // The first and third segments share (1, 0, 0) and become one curve, which takes the place of
    // the first; the separate ones follow in list order. Four segments thus give three curves.
    if (tolerance > 0.0)
    {
      ASSERT_EQ(curves.GetCount(), 3u);
      EXPECT_EQ(curves[0]->GetGraphicAttribute()->styleIndex, 2);  // the chain
      EXPECT_EQ(curves[1]->GetGraphicAttribute()->styleIndex, 6);  // the lone segment's source
      EXPECT_EQ(curves[2]->GetGraphicAttribute()->styleIndex, 2);  // no source: the default
    }
    else
    {
      ASSERT_EQ(curves.GetCount(), 4u);
      // The x of each segment's start, in the order they were added. The fallback may neither
      // reorder nor reverse them.
      const double starts[4] = {0.0, 10.0, 1.0, 20.0};
      for (int k = 0; k < 4; ++k)
      {
        double s[3], e[3];
        curves[k]->GetGeometry()->GetEndPoints(s, e);
        EXPECT_EQ(s[0], starts[k]);
      }
      EXPECT_EQ(curves[1]->GetGraphicAttribute()->styleIndex, 6);
    }
  }
}

TEST_F(ZxSectionMesh, SegmentsStayUntilComputeEmptiesThem)
{
  const ZxTestMesh box = ZxTestBoxMesh({0, 0, 0}, {1, 1, 1});
  ZxPtr<ZxPolyBrepData> data = ZxTestMakePolyBrepKind(box, ZxTestPrimitiveKind::Triangles, false);
  ZxTestSection section;
  section.Cut(*data, {0, 0, 0.5}, {0, 0, 1}, nullptr);
  const std::uint32_t once = section.GetSegmentCurves().GetCount();
  // Four side faces of two triangles each, every triangle giving one segment; the top and bottom
  // are not reached at this height.
  EXPECT_EQ(once, 8u);
  // A second cut by the same plane adds the same segments, which the duplicate removal drops.
  section.Cut(*data, {0, 0, 0.5}, {0, 0, 1}, nullptr);
  EXPECT_EQ(section.GetSegmentCurves().GetCount(), once);
  section.Cut(*data, {0, 0, 0.25}, {0, 0, 1}, nullptr);
  // Segments at another height equal none of the earlier ones, so all 8 are added and the list
  // holds 16.
  EXPECT_EQ(section.GetSegmentCurves().GetCount(), 2 * once);
  // Compute empties it.
  ZxPtr<ZxFakeBrepModel> model(new ZxFakeBrepModel(1));
  ZxPtr<ZxFaceMap> map(new ZxFaceMap(model.Get(), nullptr, 1e-6, nullptr));
  // Compute cuts by the plane set here, whereas Cut is handed its plane with each call.
  section.SetPlane({0, 0, 0.5}, {0, 0, 1});
  ZxSArray<ZxPtr<ZxCurve>> curves;
  EXPECT_EQ(section.Compute(map, curves), 0);
  // The 16 segments of the earlier cuts must not leak into the result of a computation on another
  // model.
  EXPECT_EQ(section.GetSegmentCurves().GetCount(), 0u);
  // A derived class may empty the list itself.
  section.Cut(*data, {0, 0, 0.5}, {0, 0, 1}, nullptr);
  section.GetSegmentCurves().RemoveAll();
  EXPECT_EQ(section.GetSegmentCurves().GetCount(), 0u);
}
