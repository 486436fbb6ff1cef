// In-place editing of a stored tessellation after the boolean, end to end: a box minus a box
// (and the union of two edited tessellations) closed, outward and of the closed-form volume in
// the tessellation's own frame, under no placement, rigid, scaled, far and mirrored placements;
// the face records written; the kinds that cannot be edited; the triangle appender.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <zx/base/ZxStrongAssertFailed.h>
#include <zx/tess/ZxTessIterators.h>

#include "ZxSolidIntersectSupport.h"

using namespace zxsi;

namespace
{
// The triangles of a tessellation with its points welded within weld: volume, open edges and
// how far the stored normals are from the corners' own.
struct Shape
{
  double volume = 0.0;
  double area = 0.0;
  int openEdges = 0;
  int triangles = 0;
  double worstNormal = 1.0; // smallest dot of a stored normal with the corners' unit normal
};

ZxgVector3d At(const ZxAnyTessData& t, std::uint32_t offset, const float* base)
{
  EXPECT_LT(offset + 2, t.GetCoordinateCount());
  return ZxgVector3d(base[offset], base[offset + 1], base[offset + 2]);
}

Shape Measure(const std::vector<const ZxAnyTessData*>& parts, double weld)
{
  Shape s;
  std::vector<ZxgVector3d> points;
  std::vector<std::array<std::uint32_t, 3>> tris;
  const auto weldPoint = [&](const ZxgVector3d& p) {
    for (std::uint32_t i = 0; i < points.size(); ++i)
      if ((points[i] - p).Length() <= weld)
        return i;
    points.push_back(p);
    return std::uint32_t(points.size() - 1);
  };
  for (const ZxAnyTessData* t : parts)
  {
    const float* c = t->GetCoordinates();
    const float* n = t->GetNormalArray();
    std::uint32_t count = 0;
    const ZxAnySolidFaceTessData* records = t->GetFaceRecords(count);
    for (std::uint32_t f = 0; f < count; ++f)
    {
      ZxAnyIteratorTriangleNormal it(&records[f], t);
      std::uint32_t e[6];
      while (it.NextTriangleIndices(e) == 0)
      {
        const ZxgVector3d p[3] = {At(*t, e[0], c), At(*t, e[2], c), At(*t, e[4], c)};
        ZxgVector3d own = (p[1] - p[0]).Cross(p[2] - p[0]);
        s.volume += p[0].Dot(p[1].Cross(p[2])) / 6.0;
        s.area += 0.5 * own.Length();
        if (own.Normalize() == 0 && e[1] != 0xFFFFFFFFu)
        {
          const ZxgVector3d stored(n[e[1]], n[e[1] + 1], n[e[1] + 2]);
          s.worstNormal = std::min(s.worstNormal, stored.Dot(own));
        }
        const std::array<std::uint32_t, 3> w = {weldPoint(p[0]), weldPoint(p[1]), weldPoint(p[2])};
        if (w[0] != w[1] && w[1] != w[2] && w[2] != w[0])
          tris.push_back(w);
        ++s.triangles;
      }
    }
  }
  std::map<std::pair<std::uint32_t, std::uint32_t>, int> directed;
  for (const auto& t : tris)
    for (int e = 0; e < 3; ++e)
      ++directed[{t[e], t[(e + 1) % 3]}];
  for (const auto& [edge, k] : directed)
  {
    const auto back = directed.find({edge.second, edge.first});
    if (k != 1 || back == directed.end() || back->second != 1)
      ++s.openEdges;
  }
  return s;
}

// Two stored box tessellations and their boolean objects, B given in A's frame by the box bMin,
// bMax: B's mesh is that box moved by local (its own frame), placed by placementA x local^-1, so
// that in space it lies where the box lies in A's frame placed by placementA.
struct Pair
{
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> ta, tb;
  ZxMatrix ma, mb;
  ZxAvelSolidIntersect* a = nullptr;
  ZxAvelSolidIntersect* b = nullptr;
  int status = -1;

  Pair(const ZxTestMesh& meshA, const ZxgVector3d& bMin, const ZxgVector3d& bMax, const ZxMatrix& placementA,
       const ZxMatrix& local, bool placed = true)
    : ma(placementA)
  {
    ZxTestMesh meshB = ZxTestBoxMesh(bMin, bMax);
    for (ZxgVector3d& p : meshB.points)
    {
      double q[3] = {p.x, p.y, p.z};
      TransformPoint(local, q, q, true);
      p = ZxgVector3d(q[0], q[1], q[2]);
    }
    const double* l = local.m;
    const double det = l[0] * (l[5] * l[10] - l[6] * l[9]) - l[1] * (l[4] * l[10] - l[6] * l[8]) +
                       l[2] * (l[4] * l[9] - l[5] * l[8]);
    if (det < 0.0) // keep the mesh wound outward
      for (auto& t : meshB.triangles)
        std::swap(t[1], t[2]);
    ZxMatrix back;
    EXPECT_EQ(back.SetInverse(local), 0);
    mb = placementA;
    mb.PreMultiply(back);
    ta = ZxTestMakeStoredTessData(meshA);
    tb = ZxTestMakeStoredTessData(meshB);
    EXPECT_EQ(ZxAvelSolidIntersect::Create(ta.Get(), placed ? &ma : nullptr, nullptr, a), 0);
    EXPECT_EQ(ZxAvelSolidIntersect::Create(tb.Get(), placed ? &mb : nullptr, nullptr, b), 0);
    bool full = false;
    status = ZxAvelSolidIntersect::Intersect(a, b, 1e-6, full);
  }
  ~Pair()
  {
    delete a;
    delete b;
  }
};

ZxMatrix Mirror(int axis)
{
  ZxMatrix m;
  m.m[5 * axis] = -1.0;
  return m;
}

ZxMatrix Times(const ZxMatrix& first, const ZxMatrix& then)
{
  ZxMatrix m = then;
  m.PreMultiply(first);
  return m;
}

struct PlacementCase
{
  const char* name;
  ZxMatrix placementA; // A's placement
  ZxMatrix local;      // the frame of B's own mesh, relative to A's
};

std::vector<PlacementCase> Placements()
{
  const ZxMatrix none;
  const ZxMatrix turned = PlacementMatrix({1, 2, 3}, 0.3, {1000, -2000, 500});
  const ZxMatrix scaled = PlacementMatrix({0, 1, 1}, -0.7, {3, 4, -5}, 2.5);
  const ZxMatrix tiny = PlacementMatrix({1, 0, 1}, 1.1, {0.01, 0, 0.02}, 0.01);
  const ZxMatrix otherFrame = PlacementMatrix({3, -1, 2}, 2.0, {-7, 1, 2}, 0.5);
  return {
    {"none", none, none},
    {"rigidFar", turned, none},
    {"scaled", scaled, none},
    {"tiny", tiny, none},
    {"bInItsOwnScaledFrame", scaled, otherFrame},
    {"bothMirrored", Times(Mirror(0), turned), none},
    {"onlyAMirrored", Times(Mirror(1), scaled), Mirror(2)},
  };
}

struct CutCase
{
  const char* name;
  ZxgVector3d bMin, bMax;
  double common; // volume of the common part of B with the unit cube
};

const CutCase kCuts[] = {
  {"corner", {0.5, 0.25, -0.5}, {1.5, 1.25, 0.5}, 0.5 * 0.75 * 0.5},
  {"tunnel", {0.3, -1.0, 0.2}, {0.6, 2.0, 0.7}, 0.3 * 1.0 * 0.5},
  {"pocket", {0.25, 0.25, 0.5}, {0.75, 0.5, 2.0}, 0.5 * 0.25 * 0.5},
  {"halfAway", {0.5, -1.0, -1.0}, {2.0, 2.0, 2.0}, 0.5},
};

TEST(InPlaceEdit, BoxMinusBoxIsClosedWithTheClosedFormVolume)
{
  for (const PlacementCase& p : Placements())
  {
    for (const CutCase& c : kCuts)
    {
      SCOPED_TRACE(std::string(p.name) + " " + c.name);
      Pair pair(ZxTestBoxMesh({0, 0, 0}, {1, 1, 1}), c.bMin, c.bMax, p.placementA, p.local);
      ASSERT_EQ(pair.status, 0);
      const std::uint32_t facesB = pair.tb->faces.GetCount();
      ASSERT_EQ(pair.a->RemoveIntersection(), 0);
      ASSERT_EQ(pair.a->AddIntersection(pair.b), 0);
      // Welded within the float spacing of the placed points (1.2e-4 far from the origin).
      const Shape s = Measure({pair.ta.Get()}, 5e-4);
      EXPECT_NEAR(s.volume, 1.0 - c.common, 1e-4);
      EXPECT_EQ(s.openEdges, 0);
      EXPECT_GT(s.worstNormal, 0.999);
      // B's own tessellation is not touched.
      EXPECT_EQ(pair.tb->faces.GetCount(), facesB);
      // A second removal would take out faces by their former numbers: refused, nothing changed.
      const std::uint32_t entries = pair.ta->entries.GetCount();
      EXPECT_EQ(pair.a->RemoveIntersection(), -1);
      EXPECT_EQ(pair.ta->entries.GetCount(), entries);
    }
  }
}

TEST(InPlaceEdit, TwoEditedSolidsTogetherBoundTheUnion)
{
  // Each solid keeps its part outside the other: together, the boundary of the union.
  const struct
  {
    const char* name;
    ZxgVector3d bMin, bMax;
    double common;
  } cases[] = {{"corner", {0.5, 0.25, -0.5}, {1.5, 1.25, 0.5}, 0.1875},
               {"through", {0.3, -1.0, 0.2}, {0.6, 2.0, 0.7}, 0.15}};
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    const ZxMatrix m = PlacementMatrix({1, 1, 0}, 0.4, {50, 60, 70}, 3.0);
    Pair pair(ZxTestBoxMesh({0, 0, 0}, {1, 1, 1}), c.bMin, c.bMax, m, ZxMatrix());
    ASSERT_EQ(pair.status, 0);
    ASSERT_EQ(pair.a->RemoveIntersection(), 0);
    ASSERT_EQ(pair.b->RemoveIntersection(), 0);
    const double vb = (c.bMax.x - c.bMin.x) * (c.bMax.y - c.bMin.y) * (c.bMax.z - c.bMin.z);
    // Both are in the same frame (B's own frame is A's).
    const Shape s = Measure({pair.ta.Get(), pair.tb.Get()}, 5e-4);
    EXPECT_NEAR(s.volume, 1.0 + vb - c.common, 1e-4);
    EXPECT_EQ(s.openEdges, 0);
  }
}

TEST(InPlaceEdit, FaceRecordsOfTheEditedTessellation)
{
  // B takes the +x half of the unit cube: A's +x face (face 1) lies wholly inside B and goes; the
  // -x face (0) is not met and stays first with its record; the four others are cut, removed and
  // written again at the end in face order with their styles; B adds its -x face only.
  ZxTestMesh box = ZxTestBoxMesh({0, 0, 0}, {1, 1, 1});
  Pair pair(box, {0.5, -1, -1}, {2, 2, 2}, ZxMatrix(), ZxMatrix(), false);
  ASSERT_EQ(pair.status, 0);
  ZxStoredArrayOfSolidFaceTessData& t = *pair.ta;
  ASSERT_EQ(t.faces.GetCount(), 6u);
  for (std::uint32_t f = 0; f < 6; ++f)
  {
    t.faces[int(f)].leadingWords.RemoveAll();
    t.faces[int(f)].leadingWords.Add(std::uint16_t(100 + f));
    t.faces[int(f)].tag.words[0] = 7 + f;
  }
  const ZxAnySolidFaceTessData untouched(t.faces[0]);
  const std::uint32_t points = t.GetCoordinateCount();

  ASSERT_EQ(pair.a->RemoveIntersection(), 0);
  ASSERT_EQ(t.faces.GetCount(), 5u);
  EXPECT_EQ(t.faces[0].firstEntry, untouched.firstEntry);
  EXPECT_EQ(t.faces[0].leadingWords[0], 100);
  const std::uint16_t styles[] = {100, 102, 103, 104, 105};
  for (std::uint32_t f = 0; f < 5; ++f)
  {
    const ZxAnySolidFaceTessData& r = t.faces[int(f)];
    EXPECT_EQ(r.leadingWords[0], styles[f]) << f;
    EXPECT_EQ(r.tag.words[0], std::uint32_t(styles[f] - 93)) << f;
    EXPECT_EQ(r.faceNumber, f);
    EXPECT_EQ(r.kindWord, ZxFaceRecordKind_Triangles);
    if (f > 0)
    {
      ASSERT_EQ(r.descriptor.GetCount(), 1u);
      // The records follow one another in the entry array.
      const ZxAnySolidFaceTessData& before = t.faces[int(f - 1)];
      EXPECT_EQ(r.firstEntry, before.firstEntry + 4 * before.GetNumberOfTriangles());
    }
  }
  EXPECT_EQ(t.entries.GetCount(), t.faces[4].firstEntry + 4 * t.faces[4].GetNumberOfTriangles());
  // The points of the cut are appended, the first ones kept.
  EXPECT_GT(t.GetCoordinateCount(), points);

  ASSERT_EQ(pair.a->AddIntersection(pair.b), 0);
  ASSERT_EQ(t.faces.GetCount(), 6u);
  const ZxAnySolidFaceTessData& added = t.faces[5];
  EXPECT_EQ(added.leadingWords[0], 0xFFFF);
  EXPECT_EQ(added.faceNumber, 5u);
  const Shape s = Measure({pair.ta.Get()}, 1e-6);
  EXPECT_NEAR(s.volume, 0.5, 1e-6);
  EXPECT_EQ(s.openEdges, 0);
  // B's part inside A: its -x face cut to the unit square, written facing +x.
  ZxAnyIteratorTriangle it(&added, pair.ta.Get());
  std::uint32_t c[3];
  double area = 0.0;
  while (it.NextTriangleIndices(c) == 0)
  {
    const float* f = t.GetCoordinates();
    const ZxgVector3d p0(f[c[0]], f[c[0] + 1], f[c[0] + 2]), p1(f[c[1]], f[c[1] + 1], f[c[1] + 2]),
      p2(f[c[2]], f[c[2] + 1], f[c[2] + 2]);
    const ZxgVector3d n = (p1 - p0).Cross(p2 - p0);
    EXPECT_GT(n.x, 0.0);
    area += 0.5 * n.Length();
    for (const ZxgVector3d& p : {p0, p1, p2})
      EXPECT_NEAR(p.x, 0.5, 1e-7);
  }
  EXPECT_NEAR(area, 1.0, 1e-6);
  // B's faces keep their inside triangles only.
  std::uint32_t kept = 0;
  for (std::uint32_t i = 0; i < pair.b->GetFaceRecordCount(); ++i)
  {
    const ZxAvelFaceRecord* r = pair.b->GetFaceRecord(int(i));
    if (r != nullptr && r->IsActive())
    {
      kept += r->resultTriangles.GetCount();
      EXPECT_EQ(r->outsideList.GetCount(), 0u);
    }
  }
  EXPECT_EQ(kept, std::uint32_t(s.triangles) - (t.faces[5].firstEntry / 4));
}

TEST(InPlaceEdit, SourcesThatCannotBeEditedAnswerMinusOneUnchanged)
{
  const ZxTestMesh box = ZxTestBoxMesh({0, 0, 0}, {1, 1, 1});
  const ZxTestMesh cutter = ZxTestBoxMesh({0.5, 0.25, -0.5}, {1.5, 1.25, 0.5});
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> stored = ZxTestMakeStoredTessData(cutter);
  ZxPtr<ZxStoredSRawTessData> raw = ZxTestMakeRawTessData(box);
  ZxPtr<ZxPolyBrepData> polybrep = ZxTestMakePolyBrepData(box);
  ZxPtr<ZxArrayOfTessData> array = ZxTestMakeArrayOfTessData(box);

  ZxAvelSolidIntersect* b = nullptr;
  ASSERT_EQ(ZxAvelSolidIntersect::Create(stored.Get(), nullptr, nullptr, b), 0);
  ZxAvelSolidIntersect* sources[3] = {nullptr, nullptr, nullptr};
  ASSERT_EQ(ZxAvelSolidIntersect::Create(static_cast<const ZxAnyTessData*>(raw.Get()), nullptr, nullptr, sources[0]),
            0);
  ASSERT_EQ(ZxAvelSolidIntersect::Create(polybrep.Get(), nullptr, nullptr, sources[1]), 0);
  ASSERT_EQ(ZxAvelSolidIntersect::Create(array.Get(), nullptr, nullptr, sources[2]), 0);
  const std::uint32_t rawEntries = raw->entries.GetCount(), rawPoints = raw->GetCoordinateCount();
  const std::uint32_t storedFaces = stored->faces.GetCount();
  for (ZxAvelSolidIntersect* a : sources)
  {
    bool full = false;
    ZxAvelSolidIntersect* other = nullptr;
    ASSERT_EQ(ZxAvelSolidIntersect::Create(stored.Get(), nullptr, nullptr, other), 0);
    ASSERT_EQ(ZxAvelSolidIntersect::Intersect(a, other, 1e-6, full), 0);
    const std::uint32_t before = other->GetNumberOfTriangles();
    EXPECT_EQ(a->RemoveIntersection(), -1);
    EXPECT_EQ(a->AddIntersection(other), -1);
    // Nothing was changed, other's records neither.
    EXPECT_EQ(other->GetNumberOfTriangles(), before);
    delete other;
    delete a;
  }
  EXPECT_EQ(raw->entries.GetCount(), rawEntries);
  EXPECT_EQ(raw->GetCoordinateCount(), rawPoints);
  EXPECT_EQ(stored->faces.GetCount(), storedFaces);
  // A stored source with no other solid.
  EXPECT_EQ(b->AddIntersection(nullptr), -1);
  delete b;
}

TEST(InPlaceEdit, AppendTriangleWithNormal)
{
  ZxTArray<float> coordinates;
  for (const float v : {0.f, 0.f, 0.f, 2.f, 0.f, 0.f, 0.f, 3.f, 0.f, 4.f, 0.f, 0.f})
    coordinates.Add(v);
  ZxTArray<unsigned> indices;
  indices.Add(99);
  ZxTArray<float> normals;
  normals.Add(5.f);
  // Counter-clockwise in the xy plane: +z, written after what is there.
  EXPECT_EQ(AppendTriangleWithNormal(Triangle(0, 3, 6), indices, coordinates, normals), 4u);
  ASSERT_EQ(indices.GetCount(), 5u);
  EXPECT_EQ(indices[1], 1u);
  EXPECT_EQ(indices[2], 0u);
  EXPECT_EQ(indices[3], 3u);
  EXPECT_EQ(indices[4], 6u);
  ASSERT_EQ(normals.GetCount(), 4u);
  EXPECT_EQ(normals[1], 0.f);
  EXPECT_EQ(normals[2], 0.f);
  EXPECT_EQ(normals[3], 1.f);
  // Reversed corners, reversed normal; collinear corners, the zero normal.
  EXPECT_EQ(AppendTriangleWithNormal(Triangle(6, 3, 0), indices, coordinates, normals), 8u);
  EXPECT_EQ(normals[6], -1.f);
  AppendTriangleWithNormal(Triangle(0, 3, 9), indices, coordinates, normals);
  EXPECT_EQ(normals[7], 0.f);
  EXPECT_EQ(normals[8], 0.f);
  EXPECT_EQ(normals[9], 0.f);
  EXPECT_EQ(indices[9], 7u);
  // A corner beyond the coordinates.
  EXPECT_THROW(AppendTriangleWithNormal(Triangle(0, 3, 12), indices, coordinates, normals),
               ZxStrongAssertFailed);
}
} // namespace
