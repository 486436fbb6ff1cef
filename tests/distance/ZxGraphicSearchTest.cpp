// The tessellation distance searches end to end, on generated meshes with closed-form answers.
#include <cfloat>
#include <cmath>

#include <gtest/gtest.h>

#include <zx/curves/ZxgLine.h>
#include <zx/tess/ZxStoredWTessData.h>

#include "ZxTestMeshes.h"
#include "distance/ZxDistanceProgress.h"
#include "distance/ZxGraphicDistance.h"

namespace
{
// One generated mesh in the stored form the searches read. Members are initialised in declaration
// order, so data has to stay declared before tess, whose initialiser reads data.Get(). The counted
// pointers keep both objects alive as long as the body, while the parameter blocks get raw
// pointers from tess.Get(); a body must therefore outlive the search that uses it.
struct Body
{
  explicit Body(const ZxTestMesh& m) : mesh(m), data(ZxTestMakeStoredTessData(m)), tess(ZxTestPointer(data.Get())) {}
  ZxTestMesh mesh;
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> data;
  ZxPtr<ZxAnyTessDataPointer> tess;
};

// The angle comes first here but second in ZxTestPlacement. The matrix is returned by value, so it
// stays valid after the counted transformation is released.
ZxMatrix Placement(double angle, const ZxgVector3d& axis, const ZxgVector3d& translation)
{
  ZxPtr<ZxCartesianTransformation3d> t = ZxTestPlacement(axis, angle, translation);
  ZxMatrix m;
  t->GetMatrix(m);
  return m;
}

// Runs the search over two bodies and returns the distance of the first record, or -1.0 when the
// array stays empty, a value no real distance can take. A face number of -1 names no face. A
// failing status is recorded by EXPECT_EQ and does not stop the caller, so callers check the size
// before they read out[0].
double PairDistance(const Body& a, const Body& b, const ZxMatrix* ma, const ZxMatrix* mb, ZxArrayOfDistances& out,
                    double limit = DBL_MAX, int faceA = -1, int faceB = -1)
{
  const ZxGDParamMultiTess parameters(a.tess.Get(), b.tess.Get(), ma, mb, faceA, faceB, 1e-6, 1e-12);
  EXPECT_EQ(ZxGraphDistanceMultiTess::DistanceMinimize(parameters, out, limit), 0);
  return out.Size() > 0 ? out[0].distance : -1.0;
}

double Length(const ZxgVector3d& v)
{
  return v.Length();
}

// Static storage is needed because the interrupt test installs this variable's address in the
// module's progress block, which stays installed after that test returns. It has to be back at 0
// by then, or later searches would fail.
int g_interrupt = 0;
} // namespace

TEST(GraphicSearch, BoxesFacingByAFaceAnEdgeOrACornerAnswerTheirGap)
{
  const Body a(ZxTestBoxMesh(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 1)));
  struct Case
  {
    const char* name;
    ZxgVector3d shift;
    double gap;
  };
  // The shifts split the gap evenly over the separated axes. For the edge case 0.25 / sqrt(2) is
  // about 0.1768 in x and y, and sqrt(2 * 0.1768^2) gives 0.25 again; for the corner it is about
  // 0.1443 in each of three axes. In the other axes the boxes overlap, so they add nothing.
  const double g = 0.25;
  const Case cases[] = {
    {"face", ZxgVector3d(1 + g, 0.2, -0.3), g},
    {"edge", ZxgVector3d(1 + g / std::sqrt(2.0), 1 + g / std::sqrt(2.0), 0.5), g},
    {"corner", ZxgVector3d(1 + g / std::sqrt(3.0), 1 + g / std::sqrt(3.0), 1 + g / std::sqrt(3.0)), g},
  };
  // Both bodies placed together far from the origin with a small turn: the gap is unchanged.
  const ZxMatrix placed = Placement(0.05, ZxgVector3d(1, 2, 3), ZxgVector3d(2500.0, -1200.0, 700.0));
  for (const Case& c : cases)
  {
    const Body b(ZxTestBoxMesh(c.shift, c.shift + ZxgVector3d(1, 1, 1)));
    // The null pass measures the meshes as generated; the second gives the same matrix to both
    // sides, which is a rigid motion and cannot change the gap.
    for (const ZxMatrix* m : {static_cast<const ZxMatrix*>(nullptr), &placed})
    {
      ZxArrayOfDistances out(1);
      const double d = PairDistance(a, b, m, m, out);
      // The placed pass gets the wider tolerance because coordinates in the thousands leave fewer
      // digits for a gap of 0.25.
      EXPECT_NEAR(d, c.gap, m == nullptr ? 1e-7 : 2e-4) << c.name;
      ASSERT_GT(out.Size(), 0u);
      EXPECT_NEAR(Length(out[0].pointB - out[0].pointA), d, 1e-9) << c.name;
      // Masked, so other flags may be set as well.
      EXPECT_EQ(out[0].flags & ZxFacePairMeasured, ZxFacePairMeasured);
    }
  }
}

TEST(GraphicSearch, SpheresComeWithinTwoChordHeightsOfTheirGap)
{
  const double r = 1.0, d = 3.5;
  const int nu = 40, nv = 20;
  const Body a(ZxTestUvSphereMesh(ZxgVector3d(0, 0, 0), r, nu, nv));
  // (1, 1, 0.5) has length sqrt(2.25) = 1.5, so the scaled vector puts the centre exactly d from
  // the origin, in a direction that is no coordinate axis.
  const ZxgVector3d centre = ZxgVector3d(1, 1, 0.5) * (d / std::sqrt(2.25));
  const Body b(ZxTestUvSphereMesh(centre, r, nu, nv));
  // A facet of the UV sphere lies within r (1 - cos(pi / nu)) + r (1 - cos(pi / nv)) of it.
  const double chord = r * (1 - std::cos(M_PI / nu)) + r * (1 - std::cos(M_PI / nv));
  ZxArrayOfDistances out(1);
  const double got = PairDistance(a, b, nullptr, nullptr, out);
  // The facets lie inside their spheres, so the meshes can only be farther apart than the true gap
  // of 1.5. With 40 by 20 divisions chord is about 0.0154, which allows results up to about 1.531.
  EXPECT_GE(got, d - 2 * r - 1e-6);
  EXPECT_LE(got, d - 2 * r + 2 * chord);
  // The witnesses lie on their spheres' meshes: within a chord height inside each sphere.
  EXPECT_LE(Length(out[0].pointA), r + 1e-6);
  EXPECT_GE(Length(out[0].pointA), r - chord);
  EXPECT_LE(Length(out[0].pointB - centre), r + 1e-6);
}

TEST(GraphicSearch, LimitsBoundTheFacesAnswered)
{
  const Body a(ZxTestBoxMesh(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 1)));
  const Body b(ZxTestBoxMesh(ZxgVector3d(6, 0, 0), ZxgVector3d(7, 1, 1)));
  ZxArrayOfDistances below(1);
  // The boxes are 5 apart, beyond the limit of 4. Finding nothing within a limit is still a
  // success: the helper expects status 0 and its return value of -1.0 is ignored here.
  PairDistance(a, b, nullptr, nullptr, below, 4.0);
  EXPECT_EQ(below.Size(), 0u);
  ZxArrayOfDistances within(1);
  EXPECT_NEAR(PairDistance(a, b, nullptr, nullptr, within, 10.0), 5.0, 1e-9);

  // The point search: faces beyond the limit are not answered, a face 5 away within 10 is.
  const double p[3] = {-5.0, 0.5, 0.5};
  const ZxGDParamPointMultiTess point(ZxgVector3d(p), a.tess.Get(), nullptr, -1, 1e-6, 1e-12);
  ZxArrayOfDistances none(1);
  // 4.9 lies just under the true distance of 5, so a limit that is applied too loosely shows up
  // here.
  ASSERT_EQ(ZxGraphDistancePointMultiTess::DistanceMinimize(point, none, 4.9), 0);
  EXPECT_EQ(none.Size(), 0u);
  ZxArrayOfDistances five(1);
  ASSERT_EQ(ZxGraphDistancePointMultiTess::DistanceMinimize(point, five, 10.0), 0);
  ASSERT_GT(five.Size(), 0u);
  EXPECT_NEAR(five[0].distance, 5.0, 1e-9);
  EXPECT_EQ(five[0].faceB, 0);  // the -x face
}

TEST(GraphicSearch, PointSearchFindsTheNearFaceWhateverFaceZeroIs)
{
  // Face 0 of the box (-x) is far from the point; the +x face is 0.5 away.
  const Body a(ZxTestBoxMesh(ZxgVector3d(0, 0, 0), ZxgVector3d(4, 4, 4)));
  // The y and z of the point fall inside the +x face, so its foot is (4, 1, 3), straight across at
  // 0.5.
  const double p[3] = {4.5, 1.0, 3.0};
  for (int n : {1, 3})
  {
    const ZxGDParamPointMultiTess point(ZxgVector3d(p), a.tess.Get(), nullptr, -1, 0.001, 1e-12);
    // The braces matter: with parentheses this line would declare a function taking a parameter n
    // instead of an array.
    ZxArrayOfDistances out{std::uint32_t(n)};
    ASSERT_EQ(ZxGraphDistancePointMultiTess::DistanceMinimize(point, out, DBL_MAX), 0);
    ASSERT_GE(out.Size(), 1u);
    EXPECT_NEAR(out[0].distance, 0.5, 1e-9);
    EXPECT_EQ(out[0].faceB, 1);
    EXPECT_NEAR(out[0].pointB.x, 4.0, 1e-9);
    EXPECT_NEAR(out[0].pointB.y, 1.0, 1e-6);
    // Several answers come nearest first; with a count of 1 the loop does not run.
    for (std::uint32_t i = 1; i < out.Size(); ++i)
      EXPECT_LE(out[int(i - 1)].distance, out[int(i)].distance);
  }
}

TEST(GraphicSearch, NamedFacesAreMeasuredAloneAndAnsweredAsGiven)
{
  const Body a(ZxTestBoxMesh(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 1)));
  const Body b(ZxTestBoxMesh(ZxgVector3d(3, 0, 0), ZxgVector3d(4, 1, 1)));
  const double p[3] = {0.5, 0.5, -2.0};
  // Face 3 (+y) of the box, whatever N is; the nearest face (-z) is not answered.
  for (std::uint32_t n : {1u, 5u})
  {
    const ZxGDParamPointMultiTess point(ZxgVector3d(p), a.tess.Get(), nullptr, 3, 0.001, 1e-12);
    ZxArrayOfDistances out(n);
    // The limit of 1.0 is below the distance to face 3, yet the face is answered: a limit does not
    // exclude a named face. The nearest point of the face is (0.5, 1, 0), which is 0.5 away in y
    // and 2 in z.
    ASSERT_EQ(ZxGraphDistancePointMultiTess::DistanceMinimize(point, out, 1.0), 0);
    ASSERT_EQ(out.Size(), 1u);
    EXPECT_EQ(out[0].faceA, -1);
    EXPECT_EQ(out[0].faceB, 3);
    EXPECT_EQ(out[0].flags, 5);
    // For a named face this field is no bound on the distance, so it must not be compared with the
    // measured 2.06.
    EXPECT_EQ(out[0].lowerBound, DBL_MAX);
    EXPECT_NEAR(out[0].distance, std::sqrt(0.25 + 4.0), 1e-9);
  }
  // Both faces named: the -x face of A against the +x face of B (5 apart at the far sides).
  ZxArrayOfDistances pair(1);
  // The two faces lie at x = 0 and x = 4, hence 4.0, again beyond the given limit of 1.0.
  EXPECT_NEAR(PairDistance(a, b, nullptr, nullptr, pair, 1.0, 0, 1), 4.0, 1e-9);
  ASSERT_EQ(pair.Size(), 1u);
  EXPECT_EQ(pair[0].faceA, 0);
  EXPECT_EQ(pair[0].faceB, 1);
  EXPECT_EQ(pair[0].flags, 5);
  // One face named on side B only: every face of A against it.
  ZxArrayOfDistances one(1);
  // With side A left open the +x face of A at x = 1 wins against x = 4, giving 3.0.
  EXPECT_NEAR(PairDistance(a, b, nullptr, nullptr, one, DBL_MAX, -1, 1), 3.0, 1e-9);
  EXPECT_EQ(one[0].faceA, 1);
  EXPECT_EQ(one[0].faceB, 1);
}

TEST(GraphicSearch, CurvePolylineAgainstABody)
{
  const Body a(ZxTestBoxMesh(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 1)));
  ZxgLine* line = nullptr;
  ASSERT_EQ(ZxgLine::Create(ZxgVector3d(-2, 0.5, 3), ZxgVector3d(1, 0, 0), line), 0);
  // Held before the next ASSERT, which returns from the test on failure and would otherwise leave
  // the line unreleased.
  ZxPtr<ZxgLine> held(line);
  ASSERT_EQ(line->SetInterval(ZxgInterval(0.0, 5.0)), 0);
  ZxPtr<ZxStoredWTessData> wire = ZxStoredWTessData::TessellateCurve(*line, nullptr, 0.01, 0.0);
  // The wire runs from x = -2 to 3 at z = 3. Lowered by 0.5 it lies at z = 2.5, which is 1.5 above
  // the top of the box; ignoring the matrix would give 2.
  const ZxMatrix down = Placement(0.0, ZxgVector3d(0, 0, 1), ZxgVector3d(0, 0, -0.5));
  // This constructor takes one face number, that of the body on side B; side A is the curve and
  // keeps -1.
  const ZxGDParamMultiTess parameters(wire.Get(), a.tess.Get(), &down, nullptr, -1, 0.001, 1e-12);
  EXPECT_EQ(parameters.faceA, -1);
  ZxArrayOfDistances out(5);
  ASSERT_EQ(ZxGraphDistanceCurveMultiTess::DistanceMinimize(parameters, out, DBL_MAX), 0);
  ASSERT_GE(out.Size(), 1u);
  EXPECT_NEAR(out[0].distance, 1.5, 1e-9);
  // The +z face and the top edges of the side faces are all 1.5 away.
  EXPECT_NEAR(out[0].pointA.z, 2.5, 1e-9);
  EXPECT_NEAR(out[0].pointB.z, 1.0, 1e-9);

  const ZxGDParamMultiTess named(wire.Get(), a.tess.Get(), &down, nullptr, 2, 0.001, 1e-12);
  ZxArrayOfDistances one(5);
  ASSERT_EQ(ZxGraphDistanceCurveMultiTess::DistanceMinimize(named, one, DBL_MAX), 0);
  // Naming a face gives one record even though five were asked for, and the curve side is then
  // reported as face 0.
  ASSERT_EQ(one.Size(), 1u);
  EXPECT_EQ(one[0].faceA, 0);
  EXPECT_EQ(one[0].faceB, 2);
}

TEST(GraphicSearch, ARaisedInterruptFailsEverySearch)
{
  const Body a(ZxTestUvSphereMesh(ZxgVector3d(0, 0, 0), 1.0, 8, 4));
  const Body b(ZxTestBoxMesh(ZxgVector3d(3, 0, 0), ZxgVector3d(4, 1, 1)));
  S_io_and_progress block = ZxMakeDefaultIoAndProgress();
  block.InterruptFlag = &g_interrupt;
  g_interrupt = 1;
  ASSERT_EQ(DistanceSetIoAndProgress(block, nullptr), 0);
  const ZxGDParamMultiTess pair(a.tess.Get(), b.tess.Get(), nullptr, nullptr, -1, -1, 0.001, 1e-12);
  ZxArrayOfDistances out(1);
  EXPECT_EQ(ZxGraphDistanceMultiTess::DistanceMinimize(pair, out, DBL_MAX), -1);
  const double p[3] = {5, 5, 5};
  const ZxGDParamPointMultiTess point(ZxgVector3d(p), b.tess.Get(), nullptr, -1, 0.001, 1e-12);
  ZxArrayOfDistances out2(1);
  EXPECT_EQ(ZxGraphDistancePointMultiTess::DistanceMinimize(point, out2, DBL_MAX), -1);
  // Clearing the variable is enough, since the installed block still points to it. The point
  // search that failed above now succeeds, which ties the failure to the flag. The nearest point
  // of the box is its corner (4, 1, 1).
  g_interrupt = 0;
  ZxArrayOfDistances out3(1);
  EXPECT_EQ(ZxGraphDistancePointMultiTess::DistanceMinimize(point, out3, DBL_MAX), 0);
  EXPECT_NEAR(out3[0].distance, std::sqrt(1 + 16 + 16), 1e-9);
}

TEST(GraphicSearch, FacesWithoutUsableTrianglesAreNeverAnswers)
{
  // Face 0 is made of degenerate triangles only, near the point; face 1 is a real face farther.
  ZxTestMesh mesh;
  // Appends a triangle with three points of its own. The index must be read before the insert: the
  // second call sees 3 points and stores {3, 4, 5}. The faces array runs parallel to the
  // triangles.
  auto add = [&](ZxgVector3d a, ZxgVector3d b, ZxgVector3d c, int face) {
    const std::uint32_t i = std::uint32_t(mesh.points.size());
    mesh.points.insert(mesh.points.end(), {a, b, c});
    mesh.triangles.push_back({i, i + 1, i + 2});
    mesh.faces.push_back(face);
  };
  // Three collinear points, 0.1 from the origin: if this triangle were measured, the answer would
  // be 0.1 instead of 2.
  add({0, 0, 0.1}, {1, 0, 0.1}, {2, 0, 0.1}, 0);
  add({-1, -1, 2}, {1, -1, 2}, {0, 1, 2}, 1);
  const Body body(mesh);
  const double p[3] = {0, 0, 0};
  const ZxGDParamPointMultiTess point(ZxgVector3d(p), body.tess.Get(), nullptr, -1, 0.001, 1e-12);
  ZxArrayOfDistances out(1);
  ASSERT_EQ(ZxGraphDistancePointMultiTess::DistanceMinimize(point, out, DBL_MAX), 0);
  ASSERT_EQ(out.Size(), 1u);
  EXPECT_NEAR(out[0].distance, 2.0, 1e-9);
  EXPECT_EQ(out[0].faceB, 1);

  // Only degenerate faces: no answer at all.
  ZxTestMesh flat;
  flat.points = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  flat.triangles = {{0, 1, 2}};
  flat.faces = {0};
  const Body degenerate(flat);
  const ZxGDParamPointMultiTess none(ZxgVector3d(p), degenerate.tess.Get(), nullptr, -1, 0.001, 1e-12);
  ZxArrayOfDistances empty(1);
  // A body with nothing to measure fails with -1, unlike a search whose limit excludes every face,
  // which returns 0 with an empty array.
  EXPECT_EQ(ZxGraphDistancePointMultiTess::DistanceMinimize(none, empty, DBL_MAX), -1);
  const ZxGDParamPointMultiTess named(ZxgVector3d(p), degenerate.tess.Get(), nullptr, 0, 0.001, 1e-12);
  EXPECT_EQ(ZxGraphDistancePointMultiTess::DistanceMinimize(named, empty, DBL_MAX), -1);
}

TEST(GraphicSearch, TessellationArrayAndPointerGiveTheSameAnswer)
{
  const ZxTestMesh cylinder = ZxTestCylinderMesh(1.0, 2.0, 24);
  const ZxTestMesh box = ZxTestBoxMesh(ZxgVector3d(1.5, -0.2, 0.5), ZxgVector3d(2.5, 0.3, 1.0));
  const Body a(cylinder);
  const Body b(box);
  ZxPtr<ZxArrayOfTessData> arrayA = ZxTestMakeArrayOfTessData(cylinder);
  ZxPtr<ZxArrayOfTessData> arrayB = ZxTestMakeArrayOfTessData(box);
  const ZxMatrix m = Placement(0.02, ZxgVector3d(0, 1, 0), ZxgVector3d(10, 20, 30));

  const double p[3] = {12.7, 20.4, 31.1};
  const ZxGDParamPointMultiTess byPointer(ZxgVector3d(p), a.tess.Get(), &m, -1, 0.001, 1e-12);
  ZxArrayOfDistances one(1);
  ASSERT_EQ(ZxGraphDistancePointMultiTess::DistanceMinimize(byPointer, one, DBL_MAX), 0);
  // The same request as byPointer, filled in field by field. The struct holds raw pointers, so
  // arrayA and m must outlive the call.
  ZxGDPPointTess byArray;
  byArray.Tolerance = 0.001;
  byArray.Epsilon = 1e-12;
  byArray.point = ZxgVector3d(p);
  byArray.array = arrayA.Get();
  byArray.matrix = &m;
  ZxArrayOfDistances two(1);
  ASSERT_EQ(DistanceMinimizePointTess(byArray, two, DBL_MAX), 0);
  ASSERT_GT(one.Size(), 0u);
  ASSERT_GT(two.Size(), 0u);
  EXPECT_DOUBLE_EQ(one[0].distance, two[0].distance);
  EXPECT_EQ(one[0].faceB, two[0].faceB);
  EXPECT_NEAR(Length(one[0].pointB - two[0].pointB), 0.0, 1e-12);
  EXPECT_EQ(two[0].triA, -1);
  EXPECT_EQ(two[0].triB, -1);

  ZxArrayOfDistances three(1);
  PairDistance(a, b, &m, &m, three);
  ZxGDPTessTess arrays;
  arrays.Tolerance = 1e-6;
  arrays.Epsilon = 1e-12;
  arrays.arrayA = arrayA.Get();
  arrays.arrayB = arrayB.Get();
  arrays.matrixA = &m;
  arrays.matrixB = &m;
  ZxArrayOfDistances four(1);
  ASSERT_EQ(DistanceMinimizeTessTess(arrays, four, DBL_MAX), 0);
  ASSERT_GT(three.Size(), 0u);
  ASSERT_GT(four.Size(), 0u);
  EXPECT_DOUBLE_EQ(three[0].distance, four[0].distance);
  // The box starts at x = 1.5 beside a cylinder of radius 1. The tolerance holds only if a mesh
  // edge lies at x = 1: the middle of a facet of an inscribed 24-gon is 1 - cos(pi / 24), about
  // 0.0086, farther away.
  EXPECT_NEAR(three[0].distance, 0.5, 1e-5);
  EXPECT_EQ(four[0].triA, -1);

  // An empty array is no body.
  ZxPtr<ZxArrayOfTessData> emptyArray = new ZxArrayOfTessData;
  byArray.array = emptyArray.Get();
  EXPECT_EQ(DistanceMinimizePointTess(byArray, two, DBL_MAX), -1);
}

TEST(GraphicSearch, PruningKeepsTheNearestToMakeUpTheRequestedCount)
{
  ZxArrayOfDistances results(3);
  const double bounds[] = {9.0, 0.5, 4.0, 1.0, 16.0};
  for (int i = 0; i < 5; ++i)
  {
    ZxFacePairDistance record;
    // Lower bounds are squared distances, while the bound passed to the pruning is a plain
    // distance.
    record.lowerBound = bounds[i];
    record.faceB = i;
    record.flags = ZxFacePairKept | ZxFacePairPending;
    results.Records().Add(record);
  }
  // A bound of 0.8 keeps only the record at 0.5 (squared 0.64); the count of 3 is made up by
  // the next nearest, at 1 and 4.
  EXPECT_EQ(PruneDistanceCandidates(results, 0, 0.8, 0.0), 3);
  ASSERT_EQ(results.Size(), 3u);
  // The survivors are also sorted by bound: 0.5, 1 and 4 came from records 1, 3 and 2. Those at 9
  // and 16 are gone.
  EXPECT_EQ(results[0].faceB, 1);
  EXPECT_EQ(results[1].faceB, 3);
  EXPECT_EQ(results[2].faceB, 2);
  // A second argument of 1 is refused with -1, and the three records stay in place for the call
  // that follows.
  EXPECT_EQ(PruneDistanceCandidates(results, 1, 0.8, 0.0), -1);
  // With a larger bound every kept record stays.
  EXPECT_EQ(PruneDistanceCandidates(results, 0, 10.0, 0.0), 3);
}
