// The depth test: a part covered by the balls of radius d about a solid's triangles, by the plain
// loop and by the box tree, against distances known in closed form.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "ZxSolidIntersectSupport.h"

#include "foundation/ZxTriangleDistances.h"
#include "solidintersect/ZxPenetrationDepth.h"

namespace
{
struct Soup
{
  ZxTStructArray<ZxgVector3d> points;
  ZxTArray<int> triangles;
};

Soup FromMesh(const ZxTestMesh& mesh)
{
  Soup s;
  for (const ZxgVector3d& p : mesh.points)
    s.points.Add(p);
  for (const auto& t : mesh.triangles)
  {
    for (const std::uint32_t i : t)
      s.triangles.Add(int(i));
  }
  return s;
}

// The distance from p to the nearest triangle of the soup.
double DistanceToSoup(const Soup& s, const ZxgVector3d& p)
{
  double best = std::numeric_limits<double>::max();
  for (std::uint32_t t = 0; t < s.triangles.GetCount() / 3; ++t)
  {
    double corners[9];
    for (int k = 0; k < 3; ++k)
    {
      const ZxgVector3d& c = s.points[s.triangles[int(3 * t + std::uint32_t(k))]];
      corners[3 * k] = c.x;
      corners[3 * k + 1] = c.y;
      corners[3 * k + 2] = c.z;
    }
    best = std::min(best, std::sqrt(SqDistPointTriangle(corners, p.AsArray())));
  }
  return best;
}

struct Trial
{
  int status = -2;
  bool penetrating = false;
  ZxgVector3d witness;
};

// One trial by the plain loop (tree null) or by the tree.
Trial RunTrial(const Soup& part, const Soup& solid, double d, bool withTree, double lowerBound = 1e-4)
{
  ZxAvelPenetrationIndex tree;
  EXPECT_EQ(tree.Build(solid.points, solid.triangles), 0);
  Trial r;
  double w[3] = {0, 0, 0};
  r.status = TestPenetrationAtDepth(part.points, solid.points, part.triangles, solid.triangles, nullptr, lowerBound, d,
                                    r.penetrating, w, withTree ? &tree : nullptr);
  r.witness = ZxgVector3d(w);
  return r;
}

// A tall square prism [-1, 1]^2 x [-5, 5] around a triangle in z = 0 whose corners lie 0.1 from the
// walls: the corners are shallow, the triangle's deepest point is the axis, 1 from every wall.
const Soup kPrism = FromMesh(ZxTestBoxMesh({-1, -1, -5}, {1, 1, 5}));
Soup WideTriangle()
{
  Soup s;
  s.points.Add(ZxgVector3d(-0.9, -0.9, 0));
  s.points.Add(ZxgVector3d(0.9, -0.9, 0));
  s.points.Add(ZxgVector3d(0, 0.9, 0));
  s.triangles.Add(0);
  s.triangles.Add(1);
  s.triangles.Add(2);
  return s;
}
} // namespace

TEST(PenetrationCoverage, DeepestPointInsideATriangleWithShallowCorners)
{
  const Soup part = WideTriangle();
  const struct
  {
    double d;
    bool penetrating;
  } cases[] = {{0.05, true}, {0.5, true}, {0.9, true}, {0.99, true}, {1.01, false}, {1.5, false}};
  for (const bool withTree : {false, true})
  {
    for (const auto& c : cases)
    {
      SCOPED_TRACE(testing::Message() << "d " << c.d << (withTree ? " tree" : " loop"));
      const Trial r = RunTrial(part, kPrism, c.d, withTree);
      ASSERT_EQ(r.status, 0);
      // Below 0.1 a corner is the witness; from 0.1 to 1 only the inside of the triangle is.
      EXPECT_EQ(r.penetrating, c.penetrating);
      if (r.penetrating)
      {
        EXPECT_GE(DistanceToSoup(kPrism, r.witness), c.d - 1e-9);
        EXPECT_NEAR(r.witness.z, 0.0, 1e-12);
      }
    }
  }
}

// A zero lower bound (a zero linear tolerance) still ends the subdivision of a covered triangle,
// with the same answers.
TEST(PenetrationCoverage, ZeroLowerBoundEnds)
{
  for (const bool withTree : {false, true})
  {
    for (const double d : {0.99, 1.01})
    {
      const Trial r = RunTrial(WideTriangle(), kPrism, d, withTree, 0.0);
      EXPECT_EQ(r.status, 0);
      EXPECT_EQ(r.penetrating, d < 1.0);
    }
  }
}

TEST(PenetrationCoverage, CornersAndEmptySides)
{
  for (const bool withTree : {false, true})
  {
    SCOPED_TRACE(withTree ? "tree" : "loop");
    // A part without points: nothing penetrates.
    const Trial empty = RunTrial(Soup(), kPrism, 0.5, withTree);
    EXPECT_EQ(empty.status, 0);
    EXPECT_FALSE(empty.penetrating);
    // A solid far from the part: the first part point is the witness.
    const Soup far = FromMesh(ZxTestBoxMesh({100, 100, 100}, {101, 101, 101}));
    const Trial alone = RunTrial(WideTriangle(), far, 0.5, withTree);
    EXPECT_EQ(alone.status, 0);
    EXPECT_TRUE(alone.penetrating);
    EXPECT_EQ(alone.witness, ZxgVector3d(-0.9, -0.9, 0));
    // A corner exactly d from its nearest triangle is not covered (and is the witness).
    Soup point;
    point.points.Add(ZxgVector3d(0, 0, 4.5));
    point.points.Add(ZxgVector3d(0, 0, 4.5));
    point.points.Add(ZxgVector3d(0, 0, 4.5));
    for (int k = 0; k < 3; ++k)
      point.triangles.Add(k);
    const Trial exact = RunTrial(point, kPrism, 0.5, withTree);
    EXPECT_TRUE(exact.penetrating);
    const Trial within = RunTrial(point, kPrism, 0.5000001, withTree);
    EXPECT_FALSE(within.penetrating);
  }
}

// Seeded parts inside a UV sphere: the tree and the plain loop agree on every answer, and a found
// witness lies at least d from the sphere's triangles.
TEST(PenetrationCoverage, TreeAndPlainLoopAgreeOnSeededCases)
{
  const Soup sphere = FromMesh(ZxTestUvSphereMesh({0, 0, 0}, 2.0, 24, 12));
  std::mt19937 random(1812);
  std::uniform_real_distribution<double> u(-1.2, 1.2);
  std::uniform_real_distribution<double> depth(0.05, 1.8);
  int found = 0;
  for (int n = 0; n < 60; ++n)
  {
    // A small fan of triangles about a random point.
    Soup part;
    const ZxgVector3d centre(u(random), u(random), u(random));
    part.points.Add(centre);
    const int spokes = 6;
    for (int k = 0; k < spokes; ++k)
    {
      const double a = 2.0 * zxsi::kPi * k / spokes;
      part.points.Add(centre + ZxgVector3d(0.6 * std::cos(a), 0.6 * std::sin(a), 0.3 * u(random)));
    }
    for (int k = 0; k < spokes; ++k)
    {
      part.triangles.Add(0);
      part.triangles.Add(1 + k);
      part.triangles.Add(1 + (k + 1) % spokes);
    }
    const double d = depth(random);
    SCOPED_TRACE(testing::Message() << "case " << n << " d " << d);
    const Trial loop = RunTrial(part, sphere, d, false);
    const Trial tree = RunTrial(part, sphere, d, true);
    ASSERT_EQ(loop.status, 0);
    ASSERT_EQ(tree.status, 0);
    EXPECT_EQ(loop.penetrating, tree.penetrating);
    if (loop.penetrating && tree.penetrating)
    {
      ++found;
      EXPECT_EQ(loop.witness, tree.witness);
      EXPECT_GE(DistanceToSoup(sphere, tree.witness), d - 1e-9);
    }
  }
  EXPECT_GT(found, 5);
}
