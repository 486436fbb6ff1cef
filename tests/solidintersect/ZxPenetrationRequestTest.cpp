// The penetration request as a host makes it: ZxCollision::Intersect with the penetration
// parameters on two polybrep items, against depths known in closed form.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ZxSolidIntersectSupport.h"

#include <zx/model/ZxPoint.h>

#include <ZxFakeBrep.h>
#include <ZxOccTestModels.h>

#include "collision/ZxCollision.h"
#include "collision/ZxCollisionPenetration.h"
#include "collision/ZxCollisionResult.h"
#include "foundation/ZxTriangleDistances.h"

using namespace zxsi;

namespace
{
struct Answer
{
  int status = -2;
  int solutionType = -1;
  bool intersect = false;
  double clash = -1.0;
  std::vector<ZxgVector3d> points;
  bool hasVolume = false;
  double volume = 0.0;
};

struct Request
{
  double limit = 1.0;
  bool depth = true;
  bool volume = false;
  double tolerance = 1e-3;
  ZxTransformation3d* placement1 = nullptr;
  ZxTransformation3d* placement2 = nullptr;
};

Answer Penetration(const ZxTestMesh& a, const ZxTestMesh& b, const Request& q, ZxCollisionResult* reuse = nullptr)
{
  const ZxPtr<ZxPolyBrepModel> ia = ZxTestMakePolyBrepItem(a, q.placement1);
  const ZxPtr<ZxPolyBrepModel> ib = ZxTestMakePolyBrepItem(b, q.placement2);
  const ZxPtr<ZxAnyTessDataPointer> ta = ZxTestPointer(ia->GetPolyBrepData());
  const ZxPtr<ZxAnyTessDataPointer> tb = ZxTestPointer(ib->GetPolyBrepData());
  ZxCollisionParameters parameters(1, 1, 2, q.tolerance, nullptr, nullptr, ta.Get(), tb.Get(), false, nullptr, nullptr,
                                   nullptr, q.volume, false);
  bool clash = q.depth;
  parameters.SetPenetrationParameters(true, q.limit, 1.0, nullptr, &clash);
  ZxCollisionResult own;
  ZxCollisionResult& result = reuse != nullptr ? *reuse : own;
  Answer r;
  r.status = ZxCollision::Intersect(*ia, *ib, parameters, result);
  r.solutionType = result.SolutionType();
  r.intersect = result.IntersectExist();
  r.clash = result.GetClashValue();
  for (const ZxPtr<ZxRepresentationItem>& item : result.GetPointResults())
  {
    const ZxPoint* p = static_cast<const ZxPoint*>(item.Get());
    r.points.emplace_back(p->GetCoordinates());
  }
  if (!result.GetPolyBrep().IsNull() && result.GetPolyBrep()->GetPolyBrepData() != nullptr)
  {
    r.hasVolume = true;
    r.volume = Volume(*result.GetPolyBrep()->GetPolyBrepData());
  }
  return r;
}

// The distance from p to the surface of the mesh (under matrix).
double DistanceToMesh(const ZxTestMesh& mesh, const ZxgVector3d& p, const ZxMatrix* matrix = nullptr)
{
  double best = std::numeric_limits<double>::max();
  for (std::size_t t = 0; t < mesh.triangles.size(); ++t)
  {
    double corners[9];
    const auto c = mesh.Corners(t);
    for (int k = 0; k < 3; ++k)
      TransformPoint(matrix, c[std::size_t(k)].AsArray(), corners + 3 * k, true);
    best = std::min(best, std::sqrt(SqDistPointTriangle(corners, p.AsArray())));
  }
  return best;
}

ZxTestMesh Box(double x0, double y0, double z0, double x1, double y1, double z1)
{
  return ZxTestBoxMesh({x0, y0, z0}, {x1, y1, z1});
}
} // namespace

// Crossing boxes: the depth is the overlap along the cheapest axis; each witness lies on one solid
// and at least the depth inside the other.
TEST(PenetrationRequest, CrossingBoxesPenetrateByTheirCheapestOverlap)
{
  const struct
  {
    const char* name;
    ZxTestMesh a, b;
    double depth;
  } cases[] = {
    {"corner into corner", Box(0, 0, 0, 10, 10, 10), Box(5, 5, 5, 15, 15, 15), 5.0},
    {"slab through a box", Box(0, 0, 0, 10, 10, 10), Box(7, 2, -5, 20, 8, 15), 3.0},
    {"thin overlap", Box(0, 0, 0, 10, 10, 10), Box(9.5, -1, -1, 12, 11, 11), 0.5},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    Request q;
    q.limit = 0.25;
    const Answer r = Penetration(c.a, c.b, q);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.solutionType, 1);
    EXPECT_TRUE(r.intersect);
    EXPECT_NEAR(r.clash, c.depth, 1e-3);
    EXPECT_LE(r.clash, c.depth + 1e-9); // the last trial that succeeded
    ASSERT_FALSE(r.points.empty());
    for (const ZxgVector3d& w : r.points)
    {
      // On one solid's surface, at least the depth from the other's.
      const double da = DistanceToMesh(c.a, w);
      const double db = DistanceToMesh(c.b, w);
      EXPECT_NEAR(std::min(da, db), 0.0, 1e-5);
      EXPECT_GE(std::max(da, db), r.clash - 1e-5);
    }
  }
}

TEST(PenetrationRequest, SpheresPenetrateByTheSumOfRadiiLessTheDistance)
{
  const struct
  {
    double r1, r2, distance;
  } cases[] = {{1.0, 1.0, 1.5}, {1.0, 0.6, 1.2}, {2.0, 0.5, 2.2}};
  for (const auto& c : cases)
  {
    SCOPED_TRACE(testing::Message() << c.r1 << " " << c.r2 << " " << c.distance);
    const ZxTestMesh a = ZxTestUvSphereMesh({0, 0, 0}, c.r1, 48, 24);
    const ZxTestMesh b = ZxTestUvSphereMesh({c.distance, 0, 0}, c.r2, 48, 24);
    Request q;
    q.limit = 0.05;
    const Answer r = Penetration(a, b, q);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.solutionType, 1);
    // The facets lie inside the spheres by at most r (1 - cos(pi / 24)).
    EXPECT_NEAR(r.clash, c.r1 + c.r2 - c.distance, 0.01 * (c.r1 + c.r2));
  }
}

// The same crossing cubes placed by a small rotation, far from the origin, scaled and mirrored:
// the depth moves with them.
TEST(PenetrationRequest, PlacedCubesKeepTheirDepth)
{
  const struct
  {
    const char* name;
    ZxgVector3d axis;
    double angle;
    ZxgVector3d translation;
    double scale;
  } cases[] = {
    {"rotated", {1, 2, 3}, 0.3, {0, 0, 0}, 1.0},
    {"far from the origin", {0, 0, 1}, 0.01, {1e4, -2e4, 5e3}, 1.0},
    {"scaled", {1, 0, 0}, 0.2, {3, 4, 5}, 0.5},
    {"mirrored", {0, 1, 0}, 0.1, {-7, 2, 1}, -1.0},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    const ZxPtr<ZxCartesianTransformation3d> p = ZxTestPlacement(c.axis, c.angle, c.translation, c.scale);
    Request q;
    q.limit = 0.5;
    q.tolerance = 1e-3;
    q.placement1 = p.Get();
    q.placement2 = p.Get();
    const ZxTestMesh a = Box(0, 0, 0, 10, 10, 10);
    const ZxTestMesh b = Box(5, 5, 5, 15, 15, 15);
    const Answer r = Penetration(a, b, q);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.solutionType, 1);
    EXPECT_NEAR(r.clash, 5.0 * std::abs(c.scale), 2e-3);
    ZxMatrix m;
    p->GetMatrix(m);
    for (const ZxgVector3d& w : r.points)
      EXPECT_NEAR(std::min(DistanceToMesh(a, w, &m), DistanceToMesh(b, w, &m)), 0.0, 1e-3);
  }
}

// The result table: penetration, contact (a touch or a penetration below the limit), and solids
// that do not meet.
TEST(PenetrationRequest, ResultTypesOfTheRequest)
{
  const struct
  {
    const char* name;
    ZxTestMesh a, b;
    double limit;
    int type;
    bool intersect;
    double depth;
  } cases[] = {
    {"cube inside a cube", Box(0, 0, 0, 10, 10, 10), Box(4, 4, 4, 6, 6, 6), 1.0, 1, true, 4.0},
    {"cube around a cube", Box(4, 4, 4, 6, 6, 6), Box(0, 0, 0, 10, 10, 10), 1.0, 1, true, 4.0},
    {"below the limit", Box(0, 0, 0, 10, 10, 10), Box(9, 0, 0, 19, 10, 10), 2.0, 4, true, 1.0},
    {"touching", Box(0, 0, 0, 10, 10, 10), Box(10, 0, 0, 20, 10, 10), 1.0, 4, true, 0.0},
    {"touching along an edge", Box(0, 0, 0, 10, 10, 10), Box(10, 10, 0, 20, 20, 10), 1.0, 4, true, 0.0},
    {"apart", Box(0, 0, 0, 10, 10, 10), Box(12, 0, 0, 20, 10, 10), 1.0, 0, false, 0.0},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    Request q;
    q.limit = c.limit;
    const Answer r = Penetration(c.a, c.b, q);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.solutionType, c.type);
    EXPECT_EQ(r.intersect, c.intersect);
    EXPECT_NEAR(r.clash, c.depth, 1e-3);
    if (c.type != 1)
    {
      EXPECT_TRUE(r.points.empty());
    }
  }
}

TEST(PenetrationRequest, SingleTrialWithoutClashValue)
{
  const ZxTestMesh a = Box(0, 0, 0, 10, 10, 10);
  const ZxTestMesh b = Box(5, 5, 5, 15, 15, 15);
  for (const double limit : {1.0, 4.9, 5.1, 20.0})
  {
    SCOPED_TRACE(limit);
    ZxCollisionResult result;
    result.SetClashValue(123.0); // from an earlier request: not kept
    Request q;
    q.limit = limit;
    q.depth = false;
    const Answer r = Penetration(a, b, q, &result);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.solutionType, limit <= 5.0 ? 1 : 4);
    EXPECT_TRUE(r.intersect);
    EXPECT_EQ(r.clash, 0.0);
  }
}

TEST(PenetrationRequest, RefusesLimitsThatAreNotPositiveNumbers)
{
  const ZxTestMesh a = Box(0, 0, 0, 10, 10, 10);
  const ZxTestMesh b = Box(5, 5, 5, 15, 15, 15);
  for (const double limit : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
  {
    for (const bool depth : {false, true})
    {
      Request q;
      q.limit = limit;
      q.depth = depth;
      const Answer r = Penetration(a, b, q);
      EXPECT_EQ(r.status, -1);
      EXPECT_EQ(r.solutionType, 0);
      EXPECT_FALSE(r.intersect);
    }
  }
}

// A witness at the origin is reported like any other: B's corner at the origin is its deepest
// point inside A.
TEST(PenetrationRequest, WitnessAtTheOriginIsReported)
{
  Request q;
  q.limit = 1.0;
  const Answer r = Penetration(Box(-5, -5, -5, 5, 5, 5), Box(0, 0, 0, 10, 10, 10), q);
  ASSERT_EQ(r.status, 0);
  EXPECT_NEAR(r.clash, 5.0, 1e-3);
  bool origin = false;
  for (const ZxgVector3d& w : r.points)
    origin = origin || w == ZxgVector3d(0, 0, 0);
  EXPECT_TRUE(origin);
}

TEST(PenetrationRequest, CommonVolumeOnRequestAndTheSameSolid)
{
  Request q;
  q.volume = true;
  const Answer r = Penetration(Box(0, 0, 0, 10, 10, 10), Box(5, 5, 5, 15, 15, 15), q);
  ASSERT_EQ(r.status, 0);
  ASSERT_TRUE(r.hasVolume);
  EXPECT_NEAR(r.volume, 125.0, 1e-3);
  const Answer inner = Penetration(Box(0, 0, 0, 10, 10, 10), Box(4, 4, 4, 6, 7, 8), q);
  ASSERT_TRUE(inner.hasVolume);
  EXPECT_NEAR(inner.volume, 2.0 * 3.0 * 4.0, 1e-3);
  q.volume = false;
  EXPECT_FALSE(Penetration(Box(0, 0, 0, 10, 10, 10), Box(5, 5, 5, 15, 15, 15), q).hasVolume);

  // One item twice in one place: type 1 at once, no depth, no witness.
  const ZxPtr<ZxPolyBrepModel> item = ZxTestMakePolyBrepItem(Box(0, 0, 0, 1, 1, 1));
  const ZxPtr<ZxAnyTessDataPointer> t = ZxTestPointer(item->GetPolyBrepData());
  ZxCollisionParameters parameters(1, 1, 2, 1e-3, nullptr, nullptr, t.Get(), t.Get(), false, nullptr, nullptr, nullptr,
                                   true, false);
  bool clash = true;
  parameters.SetPenetrationParameters(true, 0.1, 1.0, nullptr, &clash);
  ZxCollisionResult result;
  ASSERT_EQ(ZxCollision::Intersect(*item, *item, parameters, result), 0);
  EXPECT_EQ(result.SolutionType(), 1);
  EXPECT_TRUE(result.IntersectExist());
  EXPECT_EQ(result.GetPointResults().GetCount(), 0u);
  ASSERT_FALSE(result.GetPolyBrep().IsNull());
  EXPECT_NEAR(Volume(*result.GetPolyBrep()->GetPolyBrepData()), 1.0, 1e-9);
}

TEST(PenetrationRequest, MergeSharesCoincidentPoints)
{
  // Two halves of one cube's boundary on pools of their own: the merge welds the shared corners.
  const ZxTestMesh cube = Box(0, 0, 0, 2, 2, 2);
  ZxTestMesh lower = cube, upper = cube;
  lower.triangles.clear();
  lower.faces.clear();
  upper.triangles.clear();
  upper.faces.clear();
  for (std::size_t t = 0; t < cube.triangles.size(); ++t)
  {
    ZxTestMesh& half = t < 6 ? lower : upper;
    half.triangles.push_back(cube.triangles[t]);
    half.faces.push_back(0);
  }
  const ZxPtr<ZxPolyBrepData> a = ZxTestMakePolyBrepData(lower);
  const ZxPtr<ZxPolyBrepData> b = ZxTestMakePolyBrepData(upper);
  const std::uint32_t before = a->pool->GetCoordinates().GetCount();
  ASSERT_EQ(MergePolyBrepData(a.Get(), b.Get(), 1e-6f), 0);
  EXPECT_EQ(a->pool->GetCoordinates().GetCount(), before); // every source point was there
  EXPECT_EQ(a->GetNumberOfTriangles(), 12u);
  EXPECT_NEAR(Volume(*a), 8.0, 1e-9);
  EXPECT_EQ(OpenEdges(*a), 0);
}

// Exact models with their tessellations, as a host loads them: two exact boxes, and an exact box
// against a polybrep sphere (the entry point then puts the polybrep first).
TEST(PenetrationRequest, ExactModelsWithTheirTessellations)
{
  ZxOccItemOptions options;
  options.chordHeight = 0.01;
  const ZxPtr<ZxBrepModel> a = OccBoxItem({0, 0, 0}, {10, 10, 10}, options);
  const ZxPtr<ZxBrepModel> b = OccBoxItem({5, 5, 5}, {15, 15, 15}, options);
  ASSERT_FALSE(a.IsNull());
  ASSERT_FALSE(b.IsNull());
  const ZxPtr<ZxAnyTessDataPointer> ta = ZxTestPointer(a->GetTessellation().Get());
  const ZxPtr<ZxAnyTessDataPointer> tb = ZxTestPointer(b->GetTessellation().Get());
  bool clash = true;
  ZxCollisionParameters boxes(1, 1, 2, 1e-3, nullptr, nullptr, ta.Get(), tb.Get(), false, nullptr, nullptr, nullptr,
                              false, false);
  boxes.SetPenetrationParameters(true, 1.0, 1.0, nullptr, &clash);
  ZxCollisionResult result;
  ASSERT_EQ(ZxCollision::Intersect(*a, *b, boxes, result), 0);
  EXPECT_EQ(result.SolutionType(), 1);
  EXPECT_NEAR(result.GetClashValue(), 5.0, 1e-3);

  const ZxTestMesh sphereMesh = ZxTestUvSphereMesh({2.3, 1, 1}, 0.6, 48, 24);
  const ZxPtr<ZxPolyBrepModel> sphere = ZxTestMakePolyBrepItem(sphereMesh);
  const ZxPtr<ZxAnyTessDataPointer> ts = ZxTestPointer(sphere->GetPolyBrepData());
  const ZxPtr<ZxBrepModel> small = OccBoxItem({0, 0, 0}, {2, 2, 2}, options);
  const ZxPtr<ZxAnyTessDataPointer> tsmall = ZxTestPointer(small->GetTessellation().Get());
  ZxCollisionParameters mixed(1, 1, 2, 1e-3, nullptr, nullptr, tsmall.Get(), ts.Get(), false, nullptr, nullptr,
                              nullptr, false, false);
  mixed.SetPenetrationParameters(true, 0.05, 1.0, nullptr, &clash);
  ASSERT_EQ(ZxCollision::Intersect(*small, *sphere, mixed, result), 0);
  EXPECT_EQ(result.SolutionType(), 1);
  // The sphere reaches 0.3 past the face x = 2; its facets lie inside it by at most 0.005.
  EXPECT_NEAR(result.GetClashValue(), 0.3, 0.01);
  for (const ZxPtr<ZxRepresentationItem>& item : result.GetPointResults())
  {
    const ZxgVector3d w(static_cast<const ZxPoint*>(item.Get())->GetCoordinates());
    EXPECT_GE(w.x, 1.69);
    EXPECT_LE(w.x, 2.0 + 1e-6);
  }
}

// Of two exact solids, one the kernel reports as not closed is tessellated afresh before the
// boolean; one reported closed keeps the host's tessellation. A fresh tessellation with another
// face count fails the request.
TEST(PenetrationRequest, SolidsNotClosedAreTessellatedAfresh)
{
  const ZxTestMesh boxMesh = Box(0, 0, 0, 10, 10, 10);
  const ZxPtr<ZxStoredArrayOfSolidFaceTessData> stored = ZxTestMakeStoredTessData(boxMesh);
  const ZxPtr<ZxAnyTessDataPointer> t1 = ZxTestPointer(stored.Get());
  const ZxTestMesh otherMesh = Box(5, 5, 5, 15, 15, 15);
  const ZxPtr<ZxStoredArrayOfSolidFaceTessData> otherStored = ZxTestMakeStoredTessData(otherMesh);
  const ZxPtr<ZxAnyTessDataPointer> t2 = ZxTestPointer(otherStored.Get());
  // Two exact solids (scripted), each with its own tessellation.
  const ZxPtr<ZxFakeBrepModel> other(new ZxFakeBrepModel(otherMesh.FaceCount(), true));
  bool clash = true;
  ZxCollisionParameters parameters(1, 1, 2, 1e-3, nullptr, nullptr, t1.Get(), t2.Get(), false, nullptr, nullptr,
                                   nullptr, false, false);
  parameters.SetPenetrationParameters(true, 1.0, 1.0, nullptr, &clash);

  const ZxPtr<ZxFakeBrepModel> closed(new ZxFakeBrepModel(boxMesh.FaceCount(), true));
  ZxCollisionResult result;
  ASSERT_EQ(ZxCollision::Intersect(*closed, *other, parameters, result), 0);
  EXPECT_EQ(closed->tessellateCalls, 0);
  EXPECT_EQ(result.SolutionType(), 1);
  EXPECT_NEAR(result.GetClashValue(), 5.0, 1e-3);

  const ZxPtr<ZxFakeBrepModel> open(new ZxFakeBrepModel(boxMesh.FaceCount(), false));
  open->SetTessellateStatus(-1); // the mesher gives no face tessellation
  EXPECT_EQ(ZxCollision::Intersect(*open, *other, parameters, result), -1);
  EXPECT_EQ(open->tessellateCalls, 1);
  EXPECT_EQ(result.SolutionType(), 0);
  EXPECT_FALSE(result.IntersectExist());
}
