// The mesh deviation beside CGAL's AABB tree: each centroid's nearest distance to the other mesh,
// the farthest one, and the agreement within a tolerance, on seeded perturbed spheres and triangle
// soups with slivers.
#include <gtest/gtest.h>

#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include <CGAL/AABB_traits.h>
#include <CGAL/AABB_tree.h>
#include <CGAL/AABB_triangle_primitive.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>

#include "ZxTestMeshes.h"

#include "compare/ZxMeshDeviation.h"
#include "compare/ZxTriangleBoxTree.h"

namespace
{
using K = CGAL::Exact_predicates_inexact_constructions_kernel;
using Triangles = std::vector<K::Triangle_3>;
using Primitive = CGAL::AABB_triangle_primitive<K, Triangles::const_iterator>;
using Tree = CGAL::AABB_tree<CGAL::AABB_traits<K, Primitive>>;

// Holds the same triangles twice, as indexed points for our code and as kernel triangles for CGAL.
// AddTriangle extends both together, so triangle k is indices 3k to 3k + 2 here and triangles[k]
// there.
struct Mesh
{
  ZxTStructArray<ZxgVector3d> points;
  ZxTArray<unsigned int> indices;
  Triangles triangles;

  void AddTriangle(const ZxgVector3d& a, const ZxgVector3d& b, const ZxgVector3d& c)
  {
    for (const ZxgVector3d* p : {&a, &b, &c})
    {
      // The index is the point count before the point goes in, so the order of these two lines
      // matters. Corners are not shared: the second triangle gets indices 3, 4 and 5 even where it
      // touches the first.
      indices.Add(points.GetCount());
      points.Add(*p);
    }
    triangles.emplace_back(K::Point_3(a.x, a.y, a.z), K::Point_3(b.x, b.y, b.z), K::Point_3(c.x, c.y, c.z));
  }
  ZxgVector3d Centroid(unsigned k) const
  {
    const ZxgVector3d s = points[int(indices[int(3 * k)])] + points[int(indices[int(3 * k + 1)])] +
                          points[int(indices[int(3 * k + 2)])];
    return ZxgVector3d(s.x / 3.0, s.y / 3.0, s.z / 3.0);
  }
  unsigned Count() const { return indices.GetCount() / 3; }
};

// A UV sphere whose points are moved radially by up to amplitude, and shifted by offset.
Mesh PerturbedSphere(std::mt19937& rng, int nu, double radius, double amplitude, const ZxgVector3d& offset)
{
  std::uniform_real_distribution<double> noise(-amplitude, amplitude);
  ZxTestMesh sphere = ZxTestUvSphereMesh(ZxgVector3d(0, 0, 0), radius, nu, nu / 2);
  for (ZxgVector3d& p : sphere.points)
  {
    // The sphere is still centred on the origin here, so scaling by f moves the point along its
    // radius: r = 1 with noise 0.02 gives f = 1.02. Adding the offset before scaling would spoil
    // that.
    const double r = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    const double f = (r + noise(rng)) / r;
    p = ZxgVector3d(p.x * f + offset.x, p.y * f + offset.y, p.z * f + offset.z);
  }
  Mesh m;
  // The points were moved while still shared, so neighbouring triangles keep meeting exactly after
  // being split into separate corners.
  for (std::size_t t = 0; t < sphere.triangles.size(); ++t)
  {
    const auto c = sphere.Corners(t);
    m.AddTriangle(c[0], c[1], c[2]);
  }
  return m;
}

// Random triangles in a cube of side 2; every third a sliver: a long edge and a third corner a
// hair off it.
Mesh Soup(std::mt19937& rng, int n)
{
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::uniform_real_distribution<double> hair(1e-11, 1e-7);
  Mesh m;
  for (int i = 0; i < n; ++i)
  {
    const ZxgVector3d a(u(rng), u(rng), u(rng));
    // Only the first corner is confined to the cube; the other two may lie up to 0.3 from it in
    // each coordinate.
    const ZxgVector3d b(a.x + 0.3 * u(rng), a.y + 0.3 * u(rng), a.z + 0.3 * u(rng));
    ZxgVector3d c(a.x + 0.3 * u(rng), a.y + 0.3 * u(rng), a.z + 0.3 * u(rng));
    if (i % 3 == 0)
    {
      // s lies between 0.1 and 0.9, so the third corner falls beside the inner part of the edge,
      // not near its ends. The hairs shift x up and y down and leave z on the edge.
      const double s = 0.5 + 0.4 * u(rng);
      c = ZxgVector3d(a.x + s * (b.x - a.x) + hair(rng), a.y + s * (b.y - a.y) - hair(rng), a.z + s * (b.z - a.z));
    }
    m.AddTriangle(a, b, c);
  }
  return m;
}

// Nearest squared distances of every centroid of walked to other, ours and CGAL's.
void CheckNearest(const Mesh& walked, const Mesh& other, double& ourMax, double& cgalMax)
{
  ZxSArray<ZxgBoundingBox> boxes;
  // The boxes come first because the tree is built from them, and the query below needs both.
  ComputeTriangleBoxes(other.points, other.indices, boxes);
  ZxTriangleBoxTreeNode root;
  BuildTriangleBoxTree(other.points, other.indices, boxes, root);
  // The tree refers to the triangles through iterators, so other must stay alive and unchanged
  // while it is in use.
  Tree tree(other.triangles.begin(), other.triangles.end());
  tree.accelerate_distance_queries();
  ourMax = cgalMax = 0.0;
  for (unsigned k = 0; k < walked.Count(); ++k)
  {
    const ZxgVector3d c = walked.Centroid(k);
    // Starts at the largest double so that any triangle improves on it. The query leaves the
    // squared distance in best, hence the root below.
    double best = 1.7976931348623157e308;
    ZxgVector3d nearest;
    FindNearestOnMesh(c, other.points, other.indices, boxes, root, best, nearest);
    const double ours = std::sqrt(best);
    const double theirs = std::sqrt(tree.squared_distance(K::Point_3(c.x, c.y, c.z)));
    // The tolerance is absolute up to a distance of 1 and relative beyond it. A failure here
    // leaves only this function, so the calling test goes on with the maxima reached so far.
    ASSERT_NEAR(ours, theirs, 1e-12 * std::max(1.0, theirs)) << "centroid " << k;
    // The nearest point is on the other mesh and as far as the distance says.
    const ZxgVector3d d = c - nearest;
    ASSERT_NEAR(std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z), ours, 1e-12 * std::max(1.0, ours));
    ourMax = std::max(ourMax, ours);
    cgalMax = std::max(cgalMax, theirs);
  }
}
} // namespace

TEST(ZxMeshDeviationReference, NearestDistancesAndTheFarthestAgreeWithCgal)
{
  std::mt19937 rng(20261229);
  for (int round = 0; round < 4; ++round)
  {
    SCOPED_TRACE(round);
    // Both spheres of an even round share this offset, which puts them at growing distances from
    // the origin. The soup of an odd round stays around the origin, so there the distances are
    // large: the offset of round 1 is (100, -50, 3).
    const ZxgVector3d offset(round * 100.0, -round * 50.0, 3.0);
    const Mesh a = PerturbedSphere(rng, 24 + 8 * round, 1.0, 0.02, offset);
    const Mesh b = round % 2 == 0 ? PerturbedSphere(rng, 40, 1.0, 0.05, offset) : Soup(rng, 600);
    double ourAB, cgalAB, ourBA, cgalBA;
    CheckNearest(a, b, ourAB, cgalAB);
    CheckNearest(b, a, ourBA, cgalBA);
    // The comparison's farthest distance: A to B, and B to A when A agrees.
    for (double tolerance : {0.5 * cgalAB, 2.0 * std::max(cgalAB, cgalBA)})
    {
      bool identical = false;
      double farthest = -1.0;
      CompareTessellations(a.points, b.points, a.indices, b.indices, tolerance, identical, nullptr, nullptr, &farthest,
                           nullptr, nullptr, nullptr, nullptr, nullptr);
      const double expected = identical ? std::max(cgalAB, cgalBA) : cgalAB;
      EXPECT_NEAR(farthest, expected, 1e-12 * std::max(1.0, expected));
    }
  }
}

TEST(ZxMeshDeviationReference, AgreementMatchesCgalsLargestDistance)
{
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> pick(0.0, 0.12);
  int compared = 0;
  for (int round = 0; round < 20; ++round)
  {
    const Mesh a = PerturbedSphere(rng, 16 + 2 * (round % 5), 1.0, 0.03, ZxgVector3d(0, 0, 0));
    // The shift cycles through 0, 0.01 and 0.02 while the first sphere's fineness cycles through
    // five values, so fifteen rounds pass before a combination returns.
    const Mesh b = PerturbedSphere(rng, 20, 1.0, 0.03, ZxgVector3d(0.01 * (round % 3), 0, 0));
    double ourAB, cgalAB, ourBA, cgalBA;
    CheckNearest(a, b, ourAB, cgalAB);
    CheckNearest(b, a, ourBA, cgalBA);
    // Agreement has to hold in both directions, so the larger of the two one-way distances
    // decides.
    const double largest = std::max(cgalAB, cgalBA);
    const double tolerance = pick(rng);
    // Rounds too close to call are skipped. At a tolerance of 0.05 a largest distance of 0.0503 is
    // left out, while 0.051 is compared.
    if (std::fabs(largest - tolerance) < 0.01 * tolerance)
      continue;
    bool identical = false;
    CompareTessellations(a.points, b.points, a.indices, b.indices, tolerance, identical, nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(identical, largest <= tolerance) << "round " << round << " largest " << largest << " tolerance " << tolerance;
    ++compared;
  }
  // At most four of the twenty rounds may be skipped, so the test cannot pass on a handful of
  // comparisons.
  EXPECT_GT(compared, 15);
}
