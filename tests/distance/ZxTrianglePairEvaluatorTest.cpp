#include <cfloat>
#include <cmath>

#include <gtest/gtest.h>

#include <zx/curves/ZxgLine.h>
#include <zx/tess/ZxStoredWTessData.h>

#include "ZxTestMeshes.h"
#include "distance/ZxMultiTessPointer.h"
#include "distance/ZxTrianglePairWork.h"
#include "foundation/ZxTriangleDistances.h"

namespace
{
// A mesh of free triangles, each given by its three corners, with a face per triangle.
struct Soup
{
  ZxTestMesh mesh;
  void Add(ZxgVector3d a, ZxgVector3d b, ZxgVector3d c, int face)
  {
    const std::uint32_t i = std::uint32_t(mesh.points.size());
    mesh.points.push_back(a);
    mesh.points.push_back(b);
    mesh.points.push_back(c);
    mesh.triangles.push_back({i, i + 1, i + 2});
    mesh.faces.push_back(face);
  }
  // A horizontal triangle at height z around (x, y).
  void AddFlat(double x, double y, double z, double size, int face)
  {
    Add({x - size, y - size, z}, {x + size, y - size, z}, {x, y + size, z}, face);
  }
};

struct Body
{
  explicit Body(const ZxTestMesh& mesh)
    : data(ZxTestMakeStoredTessData(mesh)), tess(ZxTestPointer(data.Get())), pointer(tess.Get())
  {
  }
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> data;
  ZxPtr<ZxAnyTessDataPointer> tess;
  ZxOneAnyTessDataPointer pointer;
};
} // namespace

TEST(TriangleEvaluators, EarlyStopTakesTheDistanceNotItsSquare)
{
  // Face 0: the first triangle 0.03 above the point, the second 0.02 above it. The early stop at
  // tolerance 0.001 ends a face once a triangle lies within 0.001, so both are measured.
  Soup soup;
  soup.AddFlat(0, 0, 0.03, 1.0, 0);
  soup.AddFlat(0, 0, 0.02, 1.0, 0);
  Body body(soup.mesh);
  const double point[3] = {0, 0, 0};
  ZxTrianglePairWork work(1e-12, 0.001);
  double distance = 0.0, witness[3];
  int triangle = -7;
  ASSERT_EQ(EvaluatePointFace(work, point, &body.pointer, 0, nullptr, distance, witness, triangle), 0);
  EXPECT_NEAR(distance, 0.02, 1e-7);
  EXPECT_EQ(triangle, 1);
  EXPECT_NEAR(witness[2], 0.02, 1e-7);

  // With a tolerance of 0.05 the first triangle already lies within it and ends the face.
  ZxTrianglePairWork loose(1e-12, 0.05);
  ASSERT_EQ(EvaluatePointFace(loose, point, &body.pointer, 0, nullptr, distance, witness, triangle), 0);
  EXPECT_NEAR(distance, 0.03, 1e-7);
  EXPECT_EQ(triangle, 0);
}

TEST(TriangleEvaluators, DegenerateFacesMeasureNothingAndBadFacesFail)
{
  Soup soup;
  soup.Add({0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0);  // three coincident corners
  soup.Add({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, 0);  // collinear corners
  soup.AddFlat(0, 0, 1, 1.0, 1);
  Body body(soup.mesh);
  const double point[3] = {0, 0, 5};
  ZxTrianglePairWork work(1e-12, 0.001);
  double distance = 0.0, witness[3] = {7, 7, 7};
  int triangle = 0;
  ASSERT_EQ(EvaluatePointFace(work, point, &body.pointer, 0, nullptr, distance, witness, triangle), 0);
  EXPECT_EQ(distance, kZxNothingMeasured);
  EXPECT_EQ(triangle, -1);

  for (int face : {-1, 2, 100})
  {
    EXPECT_EQ(EvaluatePointFace(work, point, &body.pointer, face, nullptr, distance, witness, triangle), -1);
    int t2 = 0;
    double w2[3];
    EXPECT_EQ(EvaluateFacePair(work, &body.pointer, &body.pointer, face, 1, nullptr, nullptr, distance, witness, w2,
                               triangle, t2),
              -1);
  }

  // Poly-brep data are read face by face like a solid tessellation.
  ZxPtr<ZxPolyBrepData> poly = ZxTestMakePolyBrepData(soup.mesh);
  ZxPtr<ZxAnyTessDataPointer> polyTess = ZxTestPointer(poly.Get());
  ZxOneAnyTessDataPointer polyPointer(polyTess.Get());
  ASSERT_EQ(EvaluatePointFace(work, point, &polyPointer, 1, nullptr, distance, witness, triangle), 0);
  EXPECT_NEAR(distance, 4.0, 1e-9);
  // Tessellations whose faces the iterators cannot read are refused: a wire tessellation.
  ZxPtr<ZxStoredWTessData> wire = new ZxStoredWTessData;
  wire->AddPoint(0, 0, 0);
  ZxPtr<ZxAnyTessDataPointer> wireTess = ZxTestPointer(wire.Get());
  ZxOneAnyTessDataPointer wirePointer(wireTess.Get());
  EXPECT_EQ(EvaluatePointFace(work, point, &wirePointer, 0, nullptr, distance, witness, triangle), -1);
  // A tessellation array has no tessellation data to iterate.
  ZxPtr<ZxArrayOfTessData> array = ZxTestMakeArrayOfTessData(soup.mesh);
  ZxOneTessPointer arrayPointer(array.Get());
  EXPECT_EQ(EvaluatePointFace(work, point, &arrayPointer, 1, nullptr, distance, witness, triangle), -1);
}

TEST(TriangleEvaluators, FacePairOrdinalsWitnessesAndMatrices)
{
  // Face A: two triangles, the second nearer to face B; face B: two triangles, the first nearer.
  Soup a;
  a.AddFlat(0, 0, 0.0, 1.0, 0);
  a.AddFlat(0, 0, 0.5, 1.0, 0);
  Soup b;
  b.AddFlat(0, 0, 2.0, 1.0, 0);
  b.AddFlat(0, 0, 3.0, 1.0, 0);
  Body bodyA(a.mesh);
  Body bodyB(b.mesh);
  ZxTrianglePairWork work(1e-12, 0.001);
  double distance = 0.0, wa[3], wb[3];
  int ta = -5, tb = -5;
  ASSERT_EQ(EvaluateFacePair(work, &bodyA.pointer, &bodyB.pointer, 0, 0, nullptr, nullptr, distance, wa, wb, ta, tb),
            0);
  EXPECT_NEAR(distance, 1.5, 1e-9);
  EXPECT_EQ(ta, 1);
  EXPECT_EQ(tb, 0);
  EXPECT_NEAR(wa[2], 0.5, 1e-9);
  EXPECT_NEAR(wb[2], 2.0, 1e-9);

  // Identity matrices answer as null matrices; a matrix moving B up by 1 adds 1.
  const ZxMatrix identity;
  double d2 = 0.0;
  ASSERT_EQ(EvaluateFacePair(work, &bodyA.pointer, &bodyB.pointer, 0, 0, &identity, &identity, d2, wa, wb, ta, tb),
            0);
  EXPECT_EQ(d2, distance);
  ZxMatrix up;
  up[14] = 1.0;
  ASSERT_EQ(EvaluateFacePair(work, &bodyA.pointer, &bodyB.pointer, 0, 0, nullptr, &up, d2, wa, wb, ta, tb), 0);
  EXPECT_NEAR(d2, 2.5, 1e-9);
  EXPECT_NEAR(wb[2], 3.0, 1e-9);

  // The listed-triangle form over the same faces, the first triangle of A left out.
  ZxTArray<std::uint32_t> listA, listB;
  listA.Add(1);
  listB.Add(0);
  listB.Add(1);
  ASSERT_EQ(EvaluateFacePairTriangleLists(work, &bodyA.pointer, &bodyB.pointer, 0, 0, nullptr, nullptr, listA, listB,
                                          d2, wa, wb, ta, tb),
            0);
  EXPECT_NEAR(d2, 1.5, 1e-9);
  EXPECT_EQ(ta, 0);
  EXPECT_EQ(tb, 0);
  listA.SetSize(0);
  listA.Add(9);  // not a triangle of the face: nothing measured
  ASSERT_EQ(EvaluateFacePairTriangleLists(work, &bodyA.pointer, &bodyB.pointer, 0, 0, nullptr, nullptr, listA, listB,
                                          d2, wa, wb, ta, tb),
            0);
  EXPECT_EQ(d2, DBL_MAX);
}

TEST(TriangleEvaluators, CurvePolylineAgainstAFace)
{
  Soup b;
  b.AddFlat(0, 0, 0.0, 1.0, 0);
  Body body(b.mesh);
  ZxgLine* line = nullptr;
  ASSERT_EQ(ZxgLine::Create(ZxgVector3d(-3, 0, 2), ZxgVector3d(1, 0, 0), line), 0);
  ZxPtr<ZxgLine> held(line);
  ASSERT_EQ(line->SetInterval(ZxgInterval(0.0, 6.0)), 0);
  ZxPtr<ZxStoredWTessData> wire = ZxStoredWTessData::TessellateCurve(*line, nullptr, 0.01, 0.0);
  ZxOneCurveTessPointer curve(wire.Get());
  ZxTrianglePairWork work(1e-12, 0.001);
  double distance = 0.0, wa[3], wb[3];
  int triangle = 0;
  // Without points (not loaded) the evaluator fails.
  EXPECT_EQ(EvaluateCurveFace(work, &curve, &body.pointer, 0, nullptr, nullptr, distance, wa, wb, triangle), -1);
  curve.GetPoints().Add(ZxgVector3d(-3, 0, 2));
  // One point has no segment: nothing is measured.
  ASSERT_EQ(EvaluateCurveFace(work, &curve, &body.pointer, 0, nullptr, nullptr, distance, wa, wb, triangle), 0);
  EXPECT_EQ(distance, kZxNothingMeasured);
  curve.GetPoints().Add(ZxgVector3d(3, 0, 2));
  ASSERT_EQ(EvaluateCurveFace(work, &curve, &body.pointer, 0, nullptr, nullptr, distance, wa, wb, triangle), 0);
  EXPECT_NEAR(distance, 2.0, 1e-9);
  EXPECT_NEAR(wa[2], 2.0, 1e-12);
  EXPECT_NEAR(wb[2], 0.0, 1e-12);
  EXPECT_EQ(triangle, 0);
}

TEST(TriangleEvaluators, TriangleListsOnAPool)
{
  const ZxTestMesh box = ZxTestBoxMesh(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 1));
  ZxPtr<ZxArrayOfTessData> array = ZxTestMakeArrayOfTessData(box);
  const ZxPtr<ZxPoolOfPoints> pool(array->GetPointPool());
  const auto& top = dynamic_cast<const ZxSolidFaceTessData&>(*array->elements[5]);     // +z face
  const auto& bottom = dynamic_cast<const ZxSolidFaceTessData&>(*array->elements[4]);  // -z face
  ZxTrianglePairWork work(1e-12, 0.001);
  const double point[3] = {0.25, 0.5, 3.0};
  double distance = 0.0, witness[3] = {0, 0, 0};
  ASSERT_EQ(EvaluatePointTriangles(work, point, top.triangles, pool, nullptr, distance, witness), 0);
  EXPECT_NEAR(distance, 2.0, 1e-9);
  EXPECT_NEAR(witness[0], 0.25, 1e-9);
  EXPECT_NEAR(witness[2], 1.0, 1e-9);

  ZxMatrix m;
  m[14] = 5.0;  // B moved up by 5: the bottom face now lies at z = 5
  double wa[3], wb[3];
  ASSERT_EQ(EvaluateTrianglePairs(work, top.triangles, bottom.triangles, pool, pool, nullptr, &m, distance, wa, wb), 0);
  EXPECT_NEAR(distance, 4.0, 1e-9);
  EXPECT_NEAR(wa[2], 1.0, 1e-9);
  EXPECT_NEAR(wb[2], 5.0, 1e-9);

  // A triangle whose corner lies outside the pool is skipped, not read.
  ZxSArray<ZxTriangle> broken;
  ZxTriangle t = top.triangles[0];
  t.corners[1].point = 3000;
  broken.Add(t);
  witness[0] = 42.0;
  ASSERT_EQ(EvaluatePointTriangles(work, point, broken, pool, nullptr, distance, witness), 0);
  EXPECT_EQ(distance, kZxNothingMeasured);
  EXPECT_EQ(witness[0], 42.0);
}

namespace
{
// The plain walk over every triangle pair of two one-face meshes, as the evaluators define it:
// A outer, B inner, a strictly nearer pair replaces the best, the walk ends at the first new
// best within the tolerance.
struct PlainAnswer
{
  double distance = DBL_MAX;
  int triangleA = -1, triangleB = -1;
};

PlainAnswer PlainWalk(const ZxTestMesh& a, const ZxTestMesh& b, double tolerance)
{
  PlainAnswer answer;
  double best = DBL_MAX;
  auto load = [](const ZxTestMesh& m, std::size_t t, double c[3][3], double e[2][3]) {
    const auto corners = m.Corners(t);
    for (int k = 0; k < 3; ++k)
    {
      c[k][0] = float(corners[k].x);
      c[k][1] = float(corners[k].y);
      c[k][2] = float(corners[k].z);
    }
    for (int i = 0; i < 3; ++i)
    {
      e[0][i] = c[1][i] - c[0][i];
      e[1][i] = c[2][i] - c[0][i];
    }
  };
  for (std::size_t i = 0; i < a.triangles.size(); ++i)
  {
    double ca[3][3], ea[2][3];
    load(a, i, ca, ea);
    for (std::size_t j = 0; j < b.triangles.size(); ++j)
    {
      double cb[3][3], eb[2][3];
      load(b, j, cb, eb);
      double s, t, u, v;
      const double d = SqDistTriangleTriangleWithEdges(ca[0], ca[1], ca[2], ea[0], ea[1], cb[0], cb[1], cb[2], eb[0],
                                                       eb[1], 1e-12, s, t, u, v);
      if (d < best)
      {
        best = d;
        answer.triangleA = int(i);
        answer.triangleB = int(j);
        if (best <= tolerance * tolerance)
        {
          answer.distance = std::sqrt(best);
          return answer;
        }
      }
    }
  }
  answer.distance = std::sqrt(best);
  return answer;
}
} // namespace

TEST(TriangleEvaluators, FacePairAnswersAsThePlainWalkOverEveryPair)
{
  // Two spheres of one face each, at several placements, some overlapping (the walk then ends at
  // a pair within the tolerance), some apart; and a fine grid facing a sphere (many ties).
  struct Case
  {
    ZxgVector3d centre;
    double tolerance;
  };
  const Case cases[] = {{{2.3, 0.4, -0.2}, 0.001}, {{0.9, 0.8, 0.1}, 0.001}, {{1.2, 0.0, 0.0}, 0.05},
                        {{0.0, 0.0, 3.0}, 0.001}, {{0.3, 0.1, 0.0}, 0.0}};
  const ZxTestMesh a = ZxTestUvSphereMesh(ZxgVector3d(0, 0, 0), 1.0, 16, 9);
  for (const Case& c : cases)
  {
    const ZxTestMesh b = ZxTestUvSphereMesh(c.centre, 0.7, 13, 7);
    const PlainAnswer plain = PlainWalk(a, b, c.tolerance);
    Body bodyA(a), bodyB(b);
    ZxTrianglePairWork work(1e-12, c.tolerance);
    double distance = 0.0, wa[3], wb[3];
    int ta = -2, tb = -2;
    ASSERT_EQ(EvaluateFacePair(work, &bodyA.pointer, &bodyB.pointer, 0, 0, nullptr, nullptr, distance, wa, wb, ta, tb),
              0);
    EXPECT_EQ(distance, plain.distance);
    EXPECT_EQ(ta, plain.triangleA);
    EXPECT_EQ(tb, plain.triangleB);
    double dx = wa[0] - wb[0], dy = wa[1] - wb[1], dz = wa[2] - wb[2];
    EXPECT_NEAR(std::sqrt(dx * dx + dy * dy + dz * dz), distance, 1e-9);
  }
  const ZxTestMesh grid = ZxTestPlaneGridMesh(12, 12, 0.25, 0.25);
  const ZxTestMesh ball = ZxTestUvSphereMesh(ZxgVector3d(1.5, 1.5, 1.0), 0.5, 10, 6);
  const PlainAnswer plain = PlainWalk(grid, ball, 0.001);
  Body bodyA(grid), bodyB(ball);
  ZxTrianglePairWork work(1e-12, 0.001);
  double distance = 0.0, wa[3], wb[3];
  int ta = -2, tb = -2;
  ASSERT_EQ(EvaluateFacePair(work, &bodyA.pointer, &bodyB.pointer, 0, 0, nullptr, nullptr, distance, wa, wb, ta, tb),
            0);
  EXPECT_EQ(distance, plain.distance);
  EXPECT_EQ(ta, plain.triangleA);
  EXPECT_EQ(tb, plain.triangleB);
  EXPECT_NEAR(distance, 0.5, 1e-6);
}
