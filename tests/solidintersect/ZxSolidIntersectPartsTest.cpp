// The pieces of the solid boolean that hosts reach or that carried faults: the three source
// kinds, copies, segment lists, comparators, neighbours, ray parity through mesh corners, the
// triangle box tree and the placement helpers.
#include <cmath>

#include <gtest/gtest.h>

#include "ZxSolidIntersectSupport.h"

using namespace zxsi;

namespace
{
// Builds solids from generated meshes, runs Create and then Intersect on them, and checks the
// outcome through volume, point counts, face records or point classification. Intersect works on
// the two handles in place, and each handle then contributes its share of the common solid, so
// both must be appended to one data object before volume or closedness means anything. Tests that
// read face records or call ClassifyVertex2 run Intersect first. Create hands back raw pointers,
// which the caller deletes. The remaining tests call the free helper functions directly on small
// hand-made inputs.
template <class Source>
double CommonVolumeOf(const Source* a, const Source* b, int& status)
{
  // Both start null so that the deletes at the end are harmless when a Create fails.
  ZxAvelSolidIntersect* sa = nullptr;
  ZxAvelSolidIntersect* sb = nullptr;
  status = ZxAvelSolidIntersect::Create(a, nullptr, nullptr, sa);
  if (status == 0)
    status = ZxAvelSolidIntersect::Create(b, nullptr, nullptr, sb);
  // Stays 0 when a step fails or no data comes back, so callers must check status as well.
  double volume = 0.0;
  bool full = false;
  if (status == 0)
    status = ZxAvelSolidIntersect::Intersect(sa, sb, 1e-6, full);
  if (status == 0)
  {
    ZxPolyBrepData* data = nullptr;
    // The null pointer makes the first call create the data; the second call appends to that same
    // object.
    sa->CreateOrAddToPolyBrepData(data);
    sb->CreateOrAddToPolyBrepData(data);
    if (data != nullptr)
    {
      volume = Volume(*data);
      // Edges are matched by point index, so 0 also proves that both contributions use the same
      // points along the seam.
      EXPECT_EQ(OpenEdges(*data), 0);
      delete data;
    }
  }
  delete sa;
  delete sb;
  return volume;
}

TEST(SolidIntersectParts, EverySourceKindAnswersTheCommonVolume)
{
  const ZxTestMesh a = ZxTestBoxMesh({0, 0, 0}, {1, 1, 1});
  const ZxTestMesh b = ZxTestBoxMesh({0.5, 0.25, -0.5}, {1.5, 1.25, 0.5});
  // The overlap runs over x 0.5 to 1, y 0.25 to 1 and z 0 to 0.5, giving 0.1875.
  const double expected = 0.5 * 0.75 * 0.5;
  int status = -1;
  // The temporary holders live until the end of the full expression, which keeps the raw pointers
  // valid throughout the call.
  EXPECT_NEAR(CommonVolumeOf(ZxTestMakePolyBrepData(a).Get(), ZxTestMakePolyBrepData(b).Get(), status), expected,
              1e-6);
  EXPECT_EQ(status, 0);
  EXPECT_NEAR(CommonVolumeOf(ZxTestMakeArrayOfTessData(a).Get(), ZxTestMakeArrayOfTessData(b).Get(), status),
              expected, 1e-6);
  EXPECT_EQ(status, 0);
  // The casts make Source deduce to the base type, which selects that overload of Create.
  EXPECT_NEAR(CommonVolumeOf(static_cast<const ZxAnyTessData*>(ZxTestMakeRawTessData(a).Get()),
                             static_cast<const ZxAnyTessData*>(ZxTestMakeRawTessData(b).Get()), status),
              expected, 1e-6);
  EXPECT_EQ(status, 0);
  // A null source is refused and the handle is left alone.
  ZxAvelSolidIntersect* out = reinterpret_cast<ZxAvelSolidIntersect*>(0x10);
  // The handle holds a non-null marker that is never dereferenced, so even a reset to null would
  // show up in the last check.
  EXPECT_EQ(ZxAvelSolidIntersect::Create(static_cast<const ZxPolyBrepData*>(nullptr), nullptr, nullptr, out), 1);
  EXPECT_EQ(ZxAvelSolidIntersect::Create(static_cast<const ZxAnyTessData*>(nullptr), nullptr, nullptr, out), 1);
  EXPECT_EQ(out, reinterpret_cast<ZxAvelSolidIntersect*>(0x10));
}

TEST(SolidIntersectParts, CopiesOwnTheirPointsAndRecords)
{
  const ZxPtr<ZxStoredArrayOfSolidFaceTessData> ta = ZxTestMakeStoredTessData(ZxTestBoxMesh({0, 0, 0}, {1, 1, 1}));
  const ZxPtr<ZxStoredArrayOfSolidFaceTessData> tb =
    ZxTestMakeStoredTessData(ZxTestBoxMesh({0.5, 0.5, 0.5}, {1.5, 1.5, 1.5}));
  ZxAvelSolidIntersect* a = nullptr;
  ZxAvelSolidIntersect* b = nullptr;
  ASSERT_EQ(ZxAvelSolidIntersect::Create(ta.Get(), nullptr, nullptr, a), 0);
  ASSERT_EQ(ZxAvelSolidIntersect::Create(tb.Get(), nullptr, nullptr, b), 0);
  // Taken before the cut, so that a remains the untouched reference.
  ZxAvelSolidIntersect copy(*a);
  const std::uint32_t before = a->GetPoints()->GetPointCount();
  // Starts true, so the later check proves that Intersect writes the flag.
  bool full = true;
  ASSERT_EQ(ZxAvelSolidIntersect::Intersect(&copy, b, 1e-6, full), 0);
  EXPECT_FALSE(full);
  // The cut added points to the copy only.
  EXPECT_GT(copy.GetPoints()->GetPointCount(), before);
  EXPECT_EQ(a->GetPoints()->GetPointCount(), before);
  EXPECT_NE(copy.GetPoints().Get(), a->GetPoints().Get());
  // A copy of a cut object has records of its own: assigning and destroying both is safe.
  ZxAvelSolidIntersect second(copy);
  // Assigns over an object that already has records, then to itself; self-assignment must not
  // release the records it is about to read.
  second = copy;
  second = second;
  EXPECT_EQ(second.GetFaceRecordCount(), copy.GetFaceRecordCount());
  EXPECT_EQ(second.GetNumberOfTriangles(), copy.GetNumberOfTriangles());
  for (std::uint32_t i = 0; i < second.GetFaceRecordCount(); ++i)
  {
    if (second.GetFaceRecord(int(i)) != nullptr)
    {
      // A member-by-member copy would leave owner pointing at the source object, which dangles
      // once that is destroyed.
      EXPECT_EQ(second.GetFaceRecord(int(i))->owner, &second);
    }
  }
  // The two copies are destroyed at scope end, after a and b, so they must not depend on their
  // source still existing.
  delete a;
  delete b;
}

TEST(SolidIntersectParts, SegmentListsAndComparators)
{
  ZxAvelFaceRecord record;
  record.candidateList.Add(4);
  record.candidateList.Add(7);
  // One slot per candidate: AddSegment takes a position in candidateList (0 or 1), not the stored
  // values 4 and 7.
  record.segmentLists.SetSize(2);
  const ZxgVector3d p(0, 0, 0), q(1, 0, 0);
  EXPECT_EQ(record.AddSegment(0, p, q), 0);
  EXPECT_EQ(record.AddSegment(0, q, p), 0); // the same segment the other way round
  EXPECT_EQ(record.AddSegment(0, p + ZxgVector3d(1e-13, 0, 0), q), 0);
  ASSERT_NE(record.segmentLists[0], nullptr);
  // The list counts end points: three accepted calls leave the two ends of one segment, because
  // the reversed and the 1e-13 shifted versions are duplicates.
  EXPECT_EQ(record.segmentLists[0]->GetCount(), 2u);
  // A position equal to the candidate count is refused, not an index fault.
  EXPECT_EQ(record.AddSegment(2, p, q), 1);
  EXPECT_EQ(record.AddSegment(-1, p, q), 1);

  const unsigned u1 = 3, u2 = 5;
  EXPECT_EQ(CompareUnsignedAscending(&u1, &u2), -1);
  EXPECT_EQ(CompareUnsignedAscending(&u2, &u1), 1);
  EXPECT_EQ(CompareUnsignedAscending(&u1, &u1), 0);
  ZxAvelRayHit h1{}, h2{};
  h1.t = h2.t = 0.25;
  EXPECT_EQ(CompareRayHits(&h1, &h2), 0);
  h2.t = 0.5;
  EXPECT_EQ(CompareRayHits(&h1, &h2), -1);

  // The boxes are 0.05 apart in x. Tolerance 0.1 bridges that gap and the result spans it, from
  // 1.0 to 1.05; tolerance 0.01 does not, giving code 20.
  ZxgBoundingBox a({0, 0, 0}, {1, 1, 1}), b({1.05, 0, 0}, {2, 1, 1}), out;
  EXPECT_EQ(ComputeCommonBox(a, b, 0.1, out), 0);
  EXPECT_DOUBLE_EQ(out.min.x, 1.0);
  EXPECT_DOUBLE_EQ(out.max.x, 1.05);
  EXPECT_EQ(ComputeCommonBox(a, b, 0.01, out), 20);
}

TEST(SolidIntersectParts, NeighboursAcrossSharedEdges)
{
  ZxSArray<ZxTriangle> tris;
  tris.Add(Triangle(0, 3, 6));
  tris.Add(Triangle(6, 3, 9)); // shares edge (3, 6), listed the other way
  tris.Add(Triangle(12, 15, 18));
  ZxTArray<unsigned> n;
  BuildTriangleNeighbours(tris, n);
  // One entry per triangle edge, at 3 * triangle + edge, where an edge runs from its corner to the
  // next.
  ASSERT_EQ(n.GetCount(), 9u);
  EXPECT_EQ(n[1], 1u); // edge 1 of triangle 0 is (3, 6)
  EXPECT_EQ(n[3], 0u); // edge 0 of triangle 1 is (6, 3)
  for (int e = 6; e < 9; ++e)
    EXPECT_EQ(n[e], 3u) << "no neighbour: the triangle count";
  ZxMatrix m;
  EXPECT_TRUE(IsIdentityMatrix(m));
  // Even this tiny entry must count, so the identity test is exact and has no tolerance.
  m.m[7] = 1e-300;
  EXPECT_FALSE(IsIdentityMatrix(m));
}

TEST(SolidIntersectParts, RaysThroughMeshCornersCountOnce)
{
  // The default ray from the origin, (3, 8, 4) normalised, leaves this box exactly through its
  // corner (3, 8, 4): the point is still inside. The same through an edge.
  const ZxPtr<ZxStoredArrayOfSolidFaceTessData> box = ZxTestMakeStoredTessData(ZxTestBoxMesh({-1, -1, -1}, {3, 8, 4}));
  const ZxPtr<ZxStoredArrayOfSolidFaceTessData> probe =
    ZxTestMakeStoredTessData(ZxTestBoxMesh({2.5, 7.5, 3.5}, {3.5, 8.5, 4.5}));
  ZxAvelSolidIntersect* s = nullptr;
  ZxAvelSolidIntersect* other = nullptr;
  ASSERT_EQ(ZxAvelSolidIntersect::Create(box.Get(), nullptr, nullptr, s), 0);
  ASSERT_EQ(ZxAvelSolidIntersect::Create(probe.Get(), nullptr, nullptr, other), 0);
  char c = 0;
  // Several triangles meet at the corner; counting a crossing for each could make the total even
  // and turn inside into outside.
  ASSERT_EQ(s->ClassifyVertex(ZxgVector3d(0, 0, 0), nullptr, c), 0);
  EXPECT_EQ(c, char(ZxAvelClassInside));
  // From (0, 0, 2) this direction reaches (3, 8, 2), in the middle of the vertical box edge. It is
  // not normalised.
  const ZxgVector3d edgeDirection(3, 8, 0);
  ASSERT_EQ(s->ClassifyVertex(ZxgVector3d(0, 0, 2), &edgeDirection, c), 0);
  EXPECT_EQ(c, char(ZxAvelClassInside));
  // x starts at 5 and grows along the default ray, so the box is never crossed.
  ASSERT_EQ(s->ClassifyVertex(ZxgVector3d(5, 0, 0), nullptr, c), 0);
  EXPECT_EQ(c, char(ZxAvelClassOutside));
  // The records come with the boolean; the ray-restarting classification agrees.
  bool full = false;
  ASSERT_EQ(ZxAvelSolidIntersect::Intersect(s, other, 1e-6, full), 0);
  ASSERT_EQ(s->ClassifyVertex2(ZxgVector3d(0, 0, 0), nullptr, true, c), 0);
  EXPECT_EQ(c, char(ZxAvelClassInside));
  ASSERT_EQ(s->ClassifyVertex2(ZxgVector3d(0, 0, 2), &edgeDirection, true, c), 0);
  EXPECT_EQ(c, char(ZxAvelClassInside));
  // The point lies on the face x = 3. With the flag true that is reported as on; with false
  // another class must be chosen.
  ASSERT_EQ(s->ClassifyVertex2(ZxgVector3d(3, 2, 2), nullptr, true, c), 0);
  EXPECT_EQ(c, char(ZxAvelClassOn));
  ASSERT_EQ(s->ClassifyVertex2(ZxgVector3d(3, 2, 2), nullptr, false, c), 0);
  EXPECT_NE(c, char(ZxAvelClassOn));
  // A zero vector defines no ray, yet the call must still succeed and classify the point.
  const ZxgVector3d zero(0, 0, 0);
  ASSERT_EQ(s->ClassifyVertex2(ZxgVector3d(4, 2, 2), &zero, true, c), 0);
  EXPECT_EQ(c, char(ZxAvelClassOutside));
  delete s;
  delete other;
}

TEST(SolidIntersectParts, TriangleTreeQueriesFindEveryTriangleOnTheLine)
{
  // The sphere lies well within the probe box, so the surfaces never meet; Intersect is run for
  // the records.
  const ZxPtr<ZxStoredArrayOfSolidFaceTessData> grid = ZxTestMakeStoredTessData(ZxTestUvSphereMesh({0, 0, 0}, 1, 40, 20));
  const ZxPtr<ZxStoredArrayOfSolidFaceTessData> probe = ZxTestMakeStoredTessData(ZxTestBoxMesh({-2, -2, -2}, {2, 2, 2}));
  ZxAvelSolidIntersect* s = nullptr;
  ZxAvelSolidIntersect* other = nullptr;
  ASSERT_EQ(ZxAvelSolidIntersect::Create(grid.Get(), nullptr, nullptr, s), 0);
  ASSERT_EQ(ZxAvelSolidIntersect::Create(probe.Get(), nullptr, nullptr, other), 0);
  bool full = false;
  ASSERT_EQ(ZxAvelSolidIntersect::Intersect(s, other, 1e-6, full), 0);
  ZxAvelFaceRecord* record = s->GetFaceRecord(0);
  ASSERT_NE(record, nullptr);
  // The origin is about 0.23 from the centre, inside the sphere, so the full line crosses the
  // surface twice and the forward ray once.
  const ZxgVector3d origin(0.1, -0.2, 0.05), direction(0.3, 0.5, -0.8);
  ZxTArray<unsigned> forward, both;
  ASSERT_EQ(record->QueryTriangles(origin, direction, true, 1e-6, forward), 0);
  ASSERT_EQ(record->QueryTriangles(origin, direction, false, 1e-6, both), 0);
  EXPECT_LT(forward.GetCount(), both.GetCount());
  for (std::uint32_t i = 1; i < both.GetCount(); ++i)
    EXPECT_LT(both[int(i - 1)], both[int(i)]) << "ascending, no index twice";
  // Every triangle the line crosses is among the candidates.
  int hits = 0;
  for (std::uint32_t t = 0; t < record->triangles.GetCount(); ++t)
  {
    unsigned char code = 0;
    double param = 0.0;
    // Tests every triangle directly, as an independent check on the tree. Code 4 is a miss; the
    // tree may list extra candidates but must not omit a hit.
    ClassifyRayTriangle(origin, direction, record->triangles[int(t)], s->GetPoints(), 1e-9, code, &param);
    if (code == 4)
      continue;
    ++hits;
    bool listed = false;
    for (const unsigned f : forward)
      listed = listed || f == t;
    EXPECT_TRUE(listed) << t;
  }
  // A ray from inside a convex surface leaves once; passing through a shared edge could count more
  // than one triangle.
  EXPECT_EQ(hits, 1);
  delete s;
  delete other;
}

TEST(SolidIntersectParts, UnscaledTransformsDivideOutAUniformScale)
{
  // With scale 2 and translation 4, x = 1 maps to 6, and dividing by the scale gives 3. So the
  // translation contributes 2, while y and z return unchanged.
  const ZxMatrix m = PlacementMatrix({0, 0, 1}, 0.0, {4, 0, 0}, 2.0);
  double x = 1, y = 2, z = 3;
  TransformPointUnscaled(m, x, y, z);
  EXPECT_NEAR(x, 1 + 2, 1e-12);
  EXPECT_NEAR(y, 2, 1e-12);
  EXPECT_NEAR(z, 3, 1e-12);
  float fx = 1, fy = 2, fz = 3;
  TransformFloatPointUnscaled(m, fx, fy, fz);
  EXPECT_FLOAT_EQ(fx, 3.0f);
  EXPECT_FLOAT_EQ(fy, 2.0f);
}
} // namespace
