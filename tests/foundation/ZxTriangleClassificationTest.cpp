/*
 * Checks four geometric routines: classifying a point against a triangle, computing a
 * circumcircle, and testing a plane or a triangle for overlap with a box. Two small adapters turn
 * vectors into the raw arrays those routines take; the classification adapter stays in double,
 * while the overlap one narrows to float. Hand-worked cases pin borders, ties and degenerate
 * input. Seeded random triangles then check classification and circumcircles against independent
 * geometric conditions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "foundation/ZxTriangleClassification.h"
#include <zx/geom/ZxgVector3d.h>

namespace
{
using V = ZxgVector3d;

// Code 16 means at a vertex, 32 on an edge, 2 inside and 4 outside. The index names the vertex or
// edge, edge i running from Vi to the next vertex, so edge 2 is V2V0.
struct Classified
{
  std::uint8_t code;
  std::uint32_t index;
};

Classified Classify(const V& a, const V& b, const V& c, const V& p, double tol, const V* normal = nullptr)
{
  // Left unnormalised: for the table's triangle it is (0, 0, 16). Passing a pointer lets a test
  // supply a zero normal instead.
  const V n = normal ? *normal : (b - a).Cross(c - a);
  // 99 is no valid vertex or edge number, so finding it afterwards shows that the index was not
  // written, as the table expects for codes 2 and 4.
  Classified r{0, 99};
  ClassifyPointOnTriangle(a.AsArray(), b.AsArray(), c.AsArray(), n.AsArray(), p.AsArray(), tol, &r.code, &r.index);
  return r;
}

int Overlap(const V& centre, const V& half, const V& a, const V& b, const V& c)
{
  const float fc[3] = {float(centre.x), float(centre.y), float(centre.z)};
  const float fh[3] = {float(half.x), float(half.y), float(half.z)};
  const float ft[9] = {float(a.x), float(a.y), float(a.z), float(b.x), float(b.y),
                       float(b.z), float(c.x), float(c.y), float(c.z)};
  return TriangleBoxOverlap(fc, fh, ft);
}
} // namespace

TEST(ZxTriangleClassification, ClassifyTable)
{
  const V a(0, 0, 0), b(4, 0, 0), c(0, 4, 0);
  struct Case
  {
    const char* name;
    V p;
    double tol;
    std::uint8_t code;
    std::uint32_t index;
  } cases[] = {
      {"on vertex V1", V(4, 0, 0), 0.1, 16, 1},
      {"near vertex V2, above the plane", V(0.05, 3.95, 7), 0.1, 16, 2},
      {"near both a vertex and an edge: the vertex", V(0.05, 0.01, 0), 0.1, 16, 0},
      {"near edge V0V1", V(2, 0.05, 0), 0.1, 32, 0},
      {"near edge V1V2, outside", V(2.05, 2.05, 0), 0.1, 32, 1},
      {"near edge V2V0", V(-0.05, 2, 0), 0.1, 32, 2},
      {"near two edges, beyond the vertex tolerance: the lower edge",
       V(4 - 0.3, 0.05, 0), 0.1, 32, 0},
      {"on the edge line beyond its end", V(5, 0, 0), 0.1, 4, 99},
      {"on the edge line behind its start", V(-1, 0, 0), 0.1, 4, 99},
      {"on an edge with tol 0: inside", V(2, 0, 0), 0.0, 2, 99},
      {"inside", V(1, 1, 3), 0.1, 2, 99},
      {"outside", V(3, 3, 0), 0.1, 4, 99},
  };
  for (const Case& k : cases)
  {
    const Classified r = Classify(a, b, c, k.p, k.tol);
    // Cast to int because gtest would print a std::uint8_t as a character.
    EXPECT_EQ(int(r.code), int(k.code)) << k.name;
    EXPECT_EQ(r.index, k.index) << k.name;
  }
  // Near two edges at their common vertex V1 (edges 0 and 1), farther than tol from V1 itself.
  const Classified both = Classify(a, b, c, V(4 - 0.12, 0.09, 0), 0.1);
  // The point is 0.15 from V1, 0.09 from edge 0 and about 0.02 from edge 1. Edge 0 is expected
  // although edge 1 is closer: the lower number wins, not the smaller distance.
  EXPECT_EQ(int(both.code), 32);
  EXPECT_EQ(both.index, 0u);
  // A zero normal: the projection fails and the point is classified where it is.
  const V zero(0, 0, 0);
  EXPECT_EQ(int(Classify(a, b, c, V(1, 1, 0), 0.1, &zero).code), 2);
  EXPECT_EQ(int(Classify(a, b, c, V(0, 0, 5), 0.1, &zero).code), 4); // 5 from V0: not the vertex
  EXPECT_EQ(int(Classify(a, b, c, V(1, 1, 5), 0.1, &zero).code), 4); // off the plane, unprojected
  EXPECT_EQ(int(Classify(a, b, c, V(1, 1, 5), 0.1).code), 2);        // the same point projected
}

TEST(ZxTriangleClassification, ClassifyAgreesWithBarycentricOnRandomPoints)
{
  std::mt19937 rng(51);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  for (int k = 0; k < 2000; ++k)
  {
    const V a(u(rng), u(rng), u(rng)), b(u(rng), u(rng), u(rng)), c(u(rng), u(rng), u(rng));
    // s and t run from -1.2 to 1.8, giving points on both sides of each edge. h lifts the point
    // off the plane and must not change the answer.
    const double s = 1.5 * u(rng) + 0.3, t = 1.5 * u(rng) + 0.3, h = u(rng);
    const V n = (b - a).Cross(c - a);
    if (n.Length() < 0.05)
      continue;
    const V p = a + (b - a) * s + (c - a) * t + n * (h / n.Length());
    const Classified r = Classify(a, b, c, p, 1e-9);
    // Points within this margin of a border are not checked. The cutoff on n keeps each height of
    // the triangle above 0.014, so a checked point is over 1.4e-8 from the edges, beyond the 1e-9
    // tolerance, and codes 16 and 32 cannot appear.
    const double m = 1e-6;
    if (s > m && t > m && s + t < 1 - m)
    {
      EXPECT_EQ(int(r.code), 2) << k;
    }
    else if (s < -m || t < -m || s + t > 1 + m)
    {
      EXPECT_EQ(int(r.code), 4) << k;
    }
  }
}

TEST(ZxTriangleClassification, Circumcircle)
{
  double centre[3] = {7, 7, 7}, radius = 7;
  // Right triangle: the midpoint of the hypotenuse, half its length.
  const V a(0, 0, 1), b(6, 0, 1), c(0, 8, 1);
  ASSERT_EQ(ComputeTriangleCircumcircle(a.AsArray(), b.AsArray(), c.AsArray(), centre, radius), 0);
  EXPECT_NEAR((V(centre) - V(3, 4, 1)).Length(), 0.0, 1e-12);
  EXPECT_NEAR(radius, 5.0, 1e-12);
  // Collinear: -1, nothing written.
  double c2[3] = {7, 7, 7}, r2 = 7;
  EXPECT_EQ(ComputeTriangleCircumcircle(a.AsArray(), b.AsArray(), V(3, 0, 1).AsArray(), c2, r2), -1);
  EXPECT_EQ(ComputeTriangleCircumcircle(a.AsArray(), a.AsArray(), c.AsArray(), c2, r2), -1);
  // Compared exactly, after both failing calls, so a partial write by either one would show.
  EXPECT_EQ(V(c2), V(7, 7, 7));
  EXPECT_EQ(r2, 7);

  std::mt19937 rng(52);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  for (int k = 0; k < 500; ++k)
  {
    const V p(u(rng), u(rng), u(rng)), q(u(rng), u(rng), u(rng)), w(u(rng), u(rng), u(rng));
    if ((q - p).Cross(w - p).Length() < 0.05)
      continue;
    ASSERT_EQ(ComputeTriangleCircumcircle(p.AsArray(), q.AsArray(), w.AsArray(), centre, radius), 0);
    const V o(centre);
    // Rounding error grows with the radius, which can reach the hundreds for thin triangles that
    // pass the cutoff.
    const double tol = 1e-9 * (1 + radius);
    EXPECT_NEAR((o - p).Length(), radius, tol);
    EXPECT_NEAR((o - q).Length(), radius, tol);
    EXPECT_NEAR((o - w).Length(), radius, tol);
    // Equal distances alone would also accept any point on the line through the circumcentre
    // perpendicular to the triangle.
    EXPECT_NEAR((o - p).Dot((q - p).Cross(w - p)), 0.0, tol); // in the plane
  }
}

TEST(ZxTriangleClassification, PlaneBoxOverlap)
{
  const float half[3] = {1, 1, 1};
  const float nz[3] = {0, 0, 1};
  // Touching counts as overlap: z = 1 and z = -1 give 1, while 1.0001 gives 0.
  const float at[5][3] = {{0, 0, 0.5f}, {0, 0, 1}, {0, 0, 1.0001f}, {0, 0, -1}, {0, 0, -1.5f}};
  const int expected[] = {1, 1, 0, 1, 0};
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(PlaneBoxOverlap(nz, at[i], half), expected[i]) << i;
  const float diag[3] = {1, 1, 1};
  const float corner[3] = {1, 1, 1}; // the plane x + y + z = 3 touches the corner
  EXPECT_EQ(PlaneBoxOverlap(diag, corner, half), 1);
  // The coordinates sum to 3.01, just past the box's reach of 3 along this normal, which need not
  // have unit length.
  const float beyond[3] = {1, 1, 1.01f};
  EXPECT_EQ(PlaneBoxOverlap(diag, beyond, half), 0);
}

TEST(ZxTriangleClassification, TriangleBoxOverlapCases)
{
  // The box spans x 0 to 2, y 1 to 3 and z 2 to 4.
  const V centre(1, 2, 3), half(1, 1, 1);
  struct Case
  {
    const char* name;
    V a, b, c;
    int result;
  } cases[] = {
      {"vertex inside", V(1, 2, 3), V(9, 9, 9), V(9, 8, 9), 1},
      {"far", V(5, 5, 5), V(6, 5, 5), V(5, 6, 5), 0},
      {"large triangle slicing the box", V(-10, -10, 3), V(10, -10, 3), V(0, 20, 3), 1},
      {"in a face of the box", V(0.5, 1.5, 4), V(1.5, 1.5, 4), V(1, 2.5, 4), 1},
      {"touching a corner with a vertex", V(2, 3, 4), V(3, 3, 4), V(2, 4, 5), 1},
      {"just above the top face", V(0.5, 1.5, 4.001), V(1.5, 1.5, 4.001), V(1, 2.5, 4.001), 0},
      {"beside a vertical edge, in a plane that misses the box", V(2.2, 3.0, 0), V(3.0, 2.2, 0), V(2.6, 2.6, 6), 0},
  };
  for (const Case& k : cases)
    EXPECT_EQ(Overlap(centre, half, k.a, k.b, k.c), k.result) << k.name;

  // Apart only along a cross axis: the triangle's plane cuts the box near its edge x = y = 1,
  // its projections on X, Y and Z overlap the box's, yet its edge AB passes beyond that edge.
  const V c0(0, 0, 0), h1(1, 1, 1);
  // AB lies on x + y = 2.125 and the third vertex has sum 3, while the box reaches only 2, so the
  // axis (1, 1, 0) separates them.
  EXPECT_EQ(Overlap(c0, h1, V(1.5, 0.625, 0), V(0.625, 1.5, 0), V(1.5, 1.5, 5)), 0);
  // The same edge moved onto the box edge touches it at (1, 1, 0).
  EXPECT_EQ(Overlap(c0, h1, V(1.5, 0.5, 0), V(0.5, 1.5, 0), V(1.5, 1.5, 5)), 1);
}
