// The face-pair search and the inclusion lines against plain references: the same answers, touch
// flags and segments, bit for bit, on fixtures of every kind of contact, on seeded triangle soups
// (long, skinny, repeated, zero-area triangles and a NaN coordinate), on rays through vertices,
// along edges and grazing faces; the closed-solid answer kept across edits; a large search
// followed by small ones.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include <zx/curves/ZxgPolyLine.h>
#include <zx/geom/ZxgTriangleServices.h>
#include <zx/model/ZxPolyBrepModel.h>
#include <zx/tess/ZxAnyTessData.h>
#include <zx/tess/ZxTessIterators.h>

#include <ZxTestMeshes.h>

#include "collision/ZxCollisionBrepBoxes.h"
#include "collision/ZxFacePairIntersect.h"
#include "collision/ZxFacePairSearch.h"
#include "collision/ZxInclusion.h"
#include "ZxFacePairPlainLoop.h"

namespace
{
// A mesh's polybrep data, its tessellation pointer and its face records.
struct Faces
{
  explicit Faces(const ZxTestMesh& mesh) : data(ZxTestMakePolyBrepData(mesh)), pointer(ZxTestPointer(data.Get()))
  {
    records = data->GetFaceRecords(count);
  }
  ZxPtr<ZxPolyBrepData> data;
  ZxPtr<ZxAnyTessDataPointer> pointer;
  const ZxAnySolidFaceTessData* records = nullptr;
  std::uint32_t count = 0;
};

ZxgBoundingBox CommonBox(const Faces& a, const ZxMatrix* m1, const Faces& b, const ZxMatrix* m2, double tolerance)
{
  ZxgBoundingBox ga, gb;
  ZxSArray<ZxgBoundingBox> boxes;
  ZxAnyTessData::ComputeFaceBoxes(a.pointer.Get(), &ga, boxes, m1);
  ZxAnyTessData::ComputeFaceBoxes(b.pointer.Get(), &gb, boxes, m2);
  for (int i = 0; i < 3; ++i)
  {
    ga.min[i] -= tolerance;
    ga.max[i] += tolerance;
    gb.min[i] -= tolerance;
    gb.max[i] += tolerance;
  }
  ZxgBoundingBox common = ga;
  IntersectBoxesInPlace(common, gb);
  return common;
}

// Segment end points as raw bits.
std::vector<std::uint64_t> Bits(const ZxSArray<ZxPtr<ZxgPolyLine>>& polylines)
{
  std::vector<std::uint64_t> bits;
  for (const ZxPtr<ZxgPolyLine>& line : polylines)
  {
    for (int k = 0; k < line->GetPointCount(); ++k)
    {
      for (int i = 0; i < 3; ++i)
      {
        const double c = line->GetPoints()[k][i];
        std::uint64_t b = 0;
        std::memcpy(&b, &c, sizeof b);
        bits.push_back(b);
      }
    }
  }
  return bits;
}

// Every face pair of a and b through the library and through the plain loop, in the three modes.
void ExpectSameAsPlainLoop(const Faces& a, const ZxMatrix* m1, const Faces& b, const ZxMatrix* m2, double tolerance,
                           int* crossings = nullptr)
{
  const ZxgBoundingBox common = CommonBox(a, m1, b, m2, tolerance);
  for (std::uint32_t i = 0; i < a.count; ++i)
  {
    for (std::uint32_t j = 0; j < b.count; ++j)
    {
      SCOPED_TRACE(testing::Message() << "faces " << i << ", " << j);
      for (int mode = 0; mode < 3; ++mode)
      {
        const bool exact = mode != 2;
        ZxSArray<ZxPtr<ZxgPolyLine>> ours, plain;
        bool touch = false, plainTouch = false;
        const bool found = IntersectFaceTessellations(a.pointer.Get(), b.pointer.Get(), a.records + i, b.records + j,
                                                      common, m1, m2, tolerance, mode == 1 ? &ours : nullptr, &touch,
                                                      exact);
        const bool plainFound = zxtest::PlainIntersectFaceTessellations(
            a.pointer.Get(), b.pointer.Get(), a.records + i, b.records + j, common, m1, m2, tolerance,
            mode == 1 ? &plain : nullptr, &plainTouch, exact);
        EXPECT_EQ(found, plainFound) << "mode " << mode;
        if (!plainFound || mode == 1)
        {
          EXPECT_EQ(touch, plainTouch) << "mode " << mode;
        }
        if (mode == 1)
        {
          EXPECT_EQ(Bits(ours), Bits(plain));
          if (crossings != nullptr)
            *crossings += int(ours.GetCount());
        }
      }
    }
  }
}

ZxMatrix Placement(const ZxgVector3d& axis, double angle, const ZxgVector3d& shift)
{
  ZxMatrix m;
  ZxTestPlacement(axis, angle, shift)->GetMatrix(m);
  return m;
}
}  // namespace

TEST(ZxFacePairEquivalence, FixturesOfEveryContactMatchThePlainLoop)
{
  struct Fixture
  {
    const char* name;
    ZxTestMesh a, b;
    bool placed;
    double tolerance;
    bool crosses;
  };
  const ZxTestMesh sphere = ZxTestUvSphereMesh(ZxgVector3d(0, 0, 0), 1.0, 48, 24);
  const Fixture fixtures[] = {
      {"overlapping spheres", sphere, ZxTestUvSphereMesh(ZxgVector3d(1, 0, 0), 1.0, 48, 24), false, 1e-6, true},
      {"spheres touching at the poles", sphere, ZxTestUvSphereMesh(ZxgVector3d(0, 0, 2), 1.0, 48, 24), false, 1e-6,
       false},
      {"spheres apart", sphere, ZxTestUvSphereMesh(ZxgVector3d(1.5, 1.5, 0), 1.0, 48, 24), false, 1e-6, false},
      {"a placed pair", sphere, ZxTestUvSphereMesh(ZxgVector3d(0, 0, 0), 0.9, 40, 20), true, 1e-6, true},
      {"crossing boxes", ZxTestBoxMesh(ZxgVector3d(0, 0, 0), ZxgVector3d(2, 2, 2)),
       ZxTestBoxMesh(ZxgVector3d(1, 0.3, 0.6), ZxgVector3d(3, 1.4, 1.5)), false, 1e-3, true},
      {"a cylinder through a box", ZxTestBoxMesh(ZxgVector3d(-1, -1, 0.5), ZxgVector3d(1, 1, 1.5)),
       ZxTestCylinderMesh(0.5, 2.0, 32), false, 1e-3, true},
      {"boxes sharing a face", ZxTestBoxMesh(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 1)),
       ZxTestBoxMesh(ZxgVector3d(1, 0.2, 0.2), ZxgVector3d(2, 0.8, 0.8)), false, 1e-3, false},
      {"widened boxes that only touch", ZxTestBoxMesh(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 1)),
       ZxTestBoxMesh(ZxgVector3d(1.0015, 0.2, 0.2), ZxgVector3d(2, 0.8, 0.8)), false, 1e-3, false},
  };
  for (const Fixture& f : fixtures)
  {
    SCOPED_TRACE(f.name);
    const Faces a(f.a), b(f.b);
    const ZxMatrix m1 = Placement(ZxgVector3d(0.3, -0.2, 1), 0.4, ZxgVector3d(1000.25, -20.5, 300.125));
    const ZxMatrix m2 = Placement(ZxgVector3d(-0.1, 0.5, 1), 1.3, ZxgVector3d(1000.5, -20.25, 300.0));
    int crossings = 0;
    ExpectSameAsPlainLoop(a, f.placed ? &m1 : nullptr, b, f.placed ? &m2 : nullptr, f.tolerance, &crossings);
    EXPECT_EQ(crossings > 0, f.crosses);
  }
}

TEST(ZxFacePairEquivalence, SeededTriangleSoupsGiveTheBruteForceCandidates)
{
  std::mt19937 random(20261229u);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  // Draws one at a time, so that the soups do not hang on the order in which arguments are read.
  const auto unit = [&]() { return uniform(random); };
  const auto vector = [&](double sx, double sy, double sz) {
    const double x = sx * unit(), y = sy * unit(), z = sz * unit();
    return ZxgVector3d(x, y, z);
  };
  for (int soup = 0; soup < 6; ++soup)
  {
    SCOPED_TRACE(soup);
    // Two soups of 300 triangles in the unit cube: small ones, long skinny ones, repeated ones,
    // zero-area ones (a repeated corner, or three points on a line) and, in the last soup, a NaN.
    ZxTestMesh meshes[2];
    for (ZxTestMesh& mesh : meshes)
    {
      for (int t = 0; t < 300; ++t)
      {
        const auto n = std::uint32_t(mesh.points.size());
        const ZxgVector3d c = vector(1, 1, 1);
        const int kind = t % 6;
        const double size = kind == 1 ? 0.8 : 0.05;
        ZxgVector3d p[3];
        for (ZxgVector3d& q : p)
          q = c + vector(size, kind == 1 ? 0.002 : size, size) - ZxgVector3d(size, kind == 1 ? 0.002 : size, size) * 0.5;
        if (kind == 3)
          p[2] = p[1];
        if (kind == 4)
          p[2] = p[0] + 2.0 * (p[1] - p[0]);
        if (kind == 5 && t > 0 && !mesh.triangles.empty())
        {
          mesh.triangles.push_back(mesh.triangles.back());
          mesh.faces.push_back(0);
          continue;
        }
        for (const ZxgVector3d& q : p)
          mesh.points.push_back(q);
        mesh.triangles.push_back({n, n + 1, n + 2});
        mesh.faces.push_back(0);
      }
      if (soup == 5)
        mesh.points[7].y = std::numeric_limits<double>::quiet_NaN();
    }
    const Faces a(meshes[0]), b(meshes[1]);
    const double tolerance = soup % 2 == 0 ? 1e-3 : 0.0;
    ZxgBoundingBox common(ZxgVector3d(0.1, 0.0, 0.05), ZxgVector3d(0.95, 1.0, 0.9));
    std::vector<std::uint64_t> brute, ours;
    bool touch = false;
    zxtest::PlainIntersectFaceTessellations(a.pointer.Get(), b.pointer.Get(), a.records, b.records, common, nullptr,
                                            nullptr, tolerance, nullptr, &touch, false, &brute);
    zx::detail::FacePairSearch search(a.pointer.Get(), b.pointer.Get(), common, nullptr, nullptr, tolerance, true);
    search.Candidates(a.records, b.records, ours);
    EXPECT_GT(brute.size(), 50u);
    EXPECT_EQ(ours, brute);
    // And the answers of the three modes.
    ExpectSameAsPlainLoop(a, nullptr, b, nullptr, tolerance);
  }
}

namespace
{
// The signed crossing count of a line with the triangles of the faces whose box it meets, read
// from the face records one by one, without any other reject: each crossing at one distance
// along the line once per side.
bool PlainPointInSolid(const ZxAnyTessDataPointer* pointer, const ZxSArray<ZxgBoundingBox>& boxes,
                       const double point[3], const double direction[3])
{
  std::vector<std::pair<double, int>> crossings;
  const ZxgVector3d P(point), D(direction);
  const ZxAnyTessData* data = pointer->data.Get();
  std::uint32_t count = 0;
  const ZxAnySolidFaceTessData* records = data->GetFaceRecords(count);
  for (std::uint32_t f = 0; f < count && f < boxes.GetCount(); ++f)
  {
    if (!LineHitsBox(boxes[int(f)], point, direction))
      continue;
    ZxAnyIteratorTriangle iterator;
    iterator.Init(records + f, data->QueryTessDataA(), nullptr, data->QueryTessDataB());
    const float* c[3];
    while (iterator.NextTrianglePoints(c) == 0)
    {
      double a[3] = {c[0][0], c[0][1], c[0][2]};
      double b[3] = {c[1][0], c[1][1], c[1][2]};
      double d[3] = {c[2][0], c[2][1], c[2][2]};
      double hit[3];
      if (!IntersectLineTriangle(point, direction, a, b, d, 1e-15, hit))
        continue;
      const ZxgVector3d n = (ZxgVector3d(b) - ZxgVector3d(a)).Cross(ZxgVector3d(d) - ZxgVector3d(a));
      const ZxgVector3d H(hit);
      crossings.emplace_back((H - P).Dot(D) / D.Length(), n.Dot(H - P) >= 0 ? 1 : -1);
    }
  }
  std::sort(crossings.begin(), crossings.end());
  const double reach = 1.0 + std::fmax(std::fabs(point[0]), std::fmax(std::fabs(point[1]), std::fabs(point[2])));
  int sum = 0;
  for (std::size_t k = 0; k < crossings.size();)
  {
    const double start = crossings[k].first;
    bool plus = false, minus = false;
    for (; k < crossings.size() && crossings[k].first - start <= 1e-9 * (reach + std::fabs(start)); ++k)
    {
      plus = plus || crossings[k].second > 0;
      minus = minus || crossings[k].second < 0;
    }
    sum += (plus ? 1 : 0) - (minus ? 1 : 0);
  }
  return sum > 0;
}
}  // namespace

TEST(ZxFacePairEquivalence, InclusionLinesThroughVerticesEdgesAndGrazingFaces)
{
  const ZxTestMesh meshes[] = {ZxTestBoxMesh(ZxgVector3d(0, 0, 0), ZxgVector3d(2, 2, 2)),
                               ZxTestUvSphereMesh(ZxgVector3d(0, 0, 0), 1.0, 24, 12)};
  std::mt19937 random(7u);
  std::uniform_int_distribution<int> pick(0, 1 << 20);
  std::uniform_real_distribution<double> uniform(-1.0, 1.0);
  const auto unit = [&]() { return uniform(random); };
  for (const ZxTestMesh& mesh : meshes)
  {
    const Faces faces(mesh);
    ZxSArray<ZxgBoundingBox> boxes;
    ZxgBoundingBox total;
    ZxAnyTessData::ComputeFaceBoxes(faces.pointer.Get(), &total, boxes, nullptr);
    int inside = 0, lines = 0;
    for (int trial = 0; trial < 300; ++trial)
    {
      // Through a vertex, along an edge (from one corner towards the next), or grazing the plane
      // of a triangle; from a point inside, outside or on the surface.
      const auto& tri = mesh.triangles[std::size_t(pick(random)) % mesh.triangles.size()];
      const ZxgVector3d v0 = mesh.points[tri[0]], v1 = mesh.points[tri[1]], v2 = mesh.points[tri[2]];
      ZxgVector3d through, direction;
      switch (trial % 3)
      {
      case 0:
      {
        through = v0;
        const double x = unit(), y = unit(), z = unit();
        direction = ZxgVector3d(x, y, z);
        break;
      }
      case 1:
        through = v0 + 0.5 * (v1 - v0);
        direction = v1 - v0;
        break;
      default:
        through = v0 + 0.3 * (v1 - v0) + 0.3 * (v2 - v0);
        direction = (v1 - v0) + 0.5 * (v2 - v0);
        break;
      }
      const ZxgVector3d start = through - (0.5 + unit()) * direction;
      const double p[3] = {start.x, start.y, start.z};
      const double d[3] = {direction.x, direction.y, direction.z};
      const bool ours = IsPointInSolid(p, d, boxes, faces.pointer.Get(), nullptr);
      EXPECT_EQ(ours, PlainPointInSolid(faces.pointer.Get(), boxes, p, d)) << "trial " << trial;
      inside += ours ? 1 : 0;
      ++lines;
    }
    EXPECT_GT(inside, 0);
    EXPECT_LT(inside, lines);
  }
}

TEST(ZxFacePairEquivalence, TheClosedSolidAnswerFollowsEdits)
{
  ZxPtr<ZxPolyBrepData> data = ZxTestMakePolyBrepData(ZxTestBoxMesh(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 1)));
  EXPECT_TRUE(ZxPolyBrepModel::IsSolid(*data));
  EXPECT_EQ(data->GetKeptSolidAnswer(), 1);
  // A triangle fewer: asked again, open.
  ZxTriangleNoNormal last = data->trianglesNoNormal[int(data->trianglesNoNormal.GetCount() - 1)];
  data->trianglesNoNormal.SetSize(data->trianglesNoNormal.GetCount() - 1);
  EXPECT_EQ(data->GetKeptSolidAnswer(), -1);
  EXPECT_FALSE(ZxPolyBrepModel::IsSolid(*data));
  // Back again.
  data->trianglesNoNormal.Add(last);
  EXPECT_TRUE(ZxPolyBrepModel::IsSolid(*data));
  // Turned over in place (same counts): the kept answer goes with Invalidate.
  std::swap(data->trianglesNoNormal[0].corners[1], data->trianglesNoNormal[0].corners[2]);
  data->Invalidate();
  EXPECT_EQ(data->GetKeptSolidAnswer(), -1);
  EXPECT_FALSE(ZxPolyBrepModel::IsSolid(*data));
}

TEST(ZxFacePairEquivalence, ALargeSearchLeavesNothingForTheSmallOnesAfterIt)
{
  const Faces bigA(ZxTestUvSphereMesh(ZxgVector3d(0, 0, 0), 1.0, 80, 40));
  const Faces bigB(ZxTestUvSphereMesh(ZxgVector3d(1, 0, 0), 1.0, 80, 40));
  const Faces smallA(ZxTestBoxMesh(ZxgVector3d(0, 0, 0), ZxgVector3d(2, 2, 2)));
  const Faces smallB(ZxTestBoxMesh(ZxgVector3d(1, 0.3, 0.6), ZxgVector3d(3, 1.4, 1.5)));
  const Faces apart(ZxTestBoxMesh(ZxgVector3d(5, 5, 5), ZxgVector3d(6, 6, 6)));
  ExpectSameAsPlainLoop(bigA, nullptr, bigB, nullptr, 1e-6);
  ExpectSameAsPlainLoop(smallA, nullptr, smallB, nullptr, 1e-3);
  ExpectSameAsPlainLoop(smallA, nullptr, apart, nullptr, 1e-3);
  ExpectSameAsPlainLoop(bigA, nullptr, bigB, nullptr, 1e-6);
  ExpectSameAsPlainLoop(smallB, nullptr, smallA, nullptr, 1e-3);
}

namespace
{
// The candidate pairs of one face pair through the search and through the plain loop.
void ExpectBruteForceCandidates(zx::detail::FacePairSearch& search, const Faces& a, const ZxMatrix* m1,
                                const Faces& b, const ZxMatrix* m2, const ZxgBoundingBox& common, double tolerance)
{
  std::vector<std::uint64_t> brute, ours;
  bool touch = false;
  zxtest::PlainIntersectFaceTessellations(a.pointer.Get(), b.pointer.Get(), a.records, b.records, common, m1, m2,
                                          tolerance, nullptr, &touch, false, &brute);
  search.Candidates(a.records, b.records, ours);
  EXPECT_EQ(ours, brute);
}
}  // namespace

TEST(ZxFacePairEquivalence, LargeFacesMatchThePlainLoopWhereverTheyMeet)
{
  // Faces of thousands of triangles each: the search first takes only the triangles near the other
  // face, and a face searched again and again its whole hierarchy; every way must give the plain
  // loop's candidates and answers.
  ZxTestMesh lifted = ZxTestPlaneGridMesh(50, 30, 0.05, 0.05);
  for (ZxgVector3d& p : lifted.points)
    p.z += 5e-7;
  // Long thin triangles across the whole unit cube (each takes a row of cells of the grid).
  ZxTestMesh needles[2];
  std::mt19937 random(7u);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (ZxTestMesh& mesh : needles)
  {
    for (std::uint32_t t = 0; t < 3000; ++t)
    {
      const double y = unit(random), z = unit(random);
      mesh.points.push_back(ZxgVector3d(0.0, y, z));
      mesh.points.push_back(ZxgVector3d(1.0, y + 0.001, z));
      mesh.points.push_back(ZxgVector3d(1.0, y, z + 0.3 * unit(random)));
      mesh.triangles.push_back({3 * t, 3 * t + 1, 3 * t + 2});
      mesh.faces.push_back(0);
    }
  }
  // Wide slanted triangles, each across a good part of the cube (too large for the cells: the
  // whole hierarchies are searched at once).
  ZxTestMesh sheets[2];
  for (ZxTestMesh& mesh : sheets)
  {
    for (std::uint32_t t = 0; t < 1100; ++t)
    {
      const double x = unit(random), y = unit(random), z = unit(random);
      mesh.points.push_back(ZxgVector3d(x, y, z));
      mesh.points.push_back(ZxgVector3d(x + 0.3, y + 0.25, z));
      mesh.points.push_back(ZxgVector3d(x, y - 0.05, z + 0.3));
      mesh.triangles.push_back({3 * t, 3 * t + 1, 3 * t + 2});
      mesh.faces.push_back(0);
    }
  }
  struct Case
  {
    const char* name;
    ZxTestMesh a, b;
    bool placed;
    double tolerance;
    bool answers;  // also the three modes against the plain loop
  };
  const Case cases[] = {
      {"overlapping spheres", ZxTestUvSphereMesh(ZxgVector3d(0, 0, 0), 1.0, 64, 32),
       ZxTestUvSphereMesh(ZxgVector3d(1, 0, 0), 1.0, 64, 32), false, 1e-6, true},
      {"a placed pair far from the origin", ZxTestUvSphereMesh(ZxgVector3d(0, 0, 0), 1.0, 72, 36),
       ZxTestUvSphereMesh(ZxgVector3d(0.3, 0.2, 0.1), 0.9, 64, 32), true, 1e-6, true},
      {"a sphere just inside another", ZxTestUvSphereMesh(ZxgVector3d(0, 0, 0), 1.0, 64, 32),
       ZxTestUvSphereMesh(ZxgVector3d(0, 0, 0), 0.99, 64, 32), false, 1e-6, true},
      {"grids half a tolerance apart", ZxTestPlaneGridMesh(50, 30, 0.05, 0.05), lifted, false, 1e-6, true},
      {"needles across the box", needles[0], needles[1], false, 1e-4, false},
      {"sheets across the box", sheets[0], sheets[1], false, 1e-4, false},
  };
  const ZxMatrix m1 = Placement(ZxgVector3d(0.3, -0.2, 1), 0.01, ZxgVector3d(1000.25, -20.5, 300.125));
  const ZxMatrix m2 = Placement(ZxgVector3d(0.3, -0.2, 1), 0.012, ZxgVector3d(1000.25, -20.5, 300.0));
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    const Faces a(c.a), b(c.b);
    const ZxMatrix* p1 = c.placed ? &m1 : nullptr;
    const ZxMatrix* p2 = c.placed ? &m2 : nullptr;
    const ZxgBoundingBox common = CommonBox(a, p1, b, p2, c.tolerance);
    // One search asked three times: twice on the near triangles, then on the whole hierarchies.
    zx::detail::FacePairSearch search(a.pointer.Get(), b.pointer.Get(), common, p1, p2, c.tolerance, true);
    for (int round = 0; round < 3; ++round)
    {
      SCOPED_TRACE(round);
      ExpectBruteForceCandidates(search, a, p1, b, p2, common, c.tolerance);
    }
    if (c.answers)
      ExpectSameAsPlainLoop(a, p1, b, p2, c.tolerance);
  }
}
