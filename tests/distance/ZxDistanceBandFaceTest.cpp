// The band-face search: face pairs within reach with their nearest triangles.
#include <cfloat>
#include <cmath>

#include <gtest/gtest.h>

#include <zx/tess/ZxTessIterators.h>

#include "ZxTestMeshes.h"
#include "distance/ZxDistanceBand.h"
#include "distance/ZxGraphicDistance.h"

namespace
{
// Runs the face-pair search on boxes a known gap apart and checks how a triangle store numbers
// triangles by face. Body turns a test mesh into stored tessellation data and then into the
// pointer the search takes. Its members initialise in declaration order, so data must stay
// declared before tess, which is built from data.Get(). The parameters receive a raw pointer from
// tess, and the bodies outlive the searches that use it.
struct Body
{
  explicit Body(const ZxTestMesh& m) : mesh(m), data(ZxTestMakeStoredTessData(m)), tess(ZxTestPointer(data.Get())) {}
  ZxTestMesh mesh;
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> data;
  ZxPtr<ZxAnyTessDataPointer> tess;
};
} // namespace

TEST(DistanceBandFace, FacePairsWithinReachSortedWithTheirTriangles)
{
  const Body a(ZxTestBoxMesh(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 1)));
  const Body b(ZxTestBoxMesh(ZxgVector3d(1.5, 0.2, 0.1), ZxgVector3d(2.5, 1.2, 1.1)));
  ZxGDBandParamMultiTess param(0.5, 1.0, 1.0, 1e-6, 1e-12);
  param.AddAnyTessDataPointer(true, a.tess.Get(), nullptr);
  param.AddAnyTessDataPointer(true, b.tess.Get(), nullptr);
  ZxGraphDistanceBandFaceResult result;
  ASSERT_EQ(ZxGDBandMultiTess::DistanceBandFaceMinimize(param, result), 0);
  const ZxArrayOfDistances& records = result.ArrayOfDistances();
  ASSERT_GT(records.Size(), 0u);
  // B starts at x = 1.5 and A ends at x = 1, and the boxes overlap in y and z, so the gap is 0.5.
  EXPECT_NEAR(result.FirstDistance(), 0.5, 1e-9);
  EXPECT_EQ(records[0].faceA, 1);  // +x of A against -x of B
  EXPECT_EQ(records[0].faceB, 0);
  double previous = 0.0;
  for (std::uint32_t i = 0; i < records.Size(); ++i)
  {
    const ZxFacePairDistance& r = records[int(i)];
    EXPECT_EQ(r.flags, 5);
    EXPECT_EQ(r.lowerBound, DBL_MAX);
    EXPECT_GE(r.distance, previous);
    EXPECT_LE(r.distance, 1.0 + 1e-6);
    previous = r.distance;
    // The triangle numbers reproduce the distance: measure those two triangles alone.
    ZxTArray<std::uint32_t> la, lb;
    la.Add(std::uint32_t(r.triA));
    lb.Add(std::uint32_t(r.triB));
    ZxOneAnyTessDataPointer pa(a.tess.Get()), pb(b.tess.Get());
    // These are the two tolerances given to param, in the opposite order.
    ZxTrianglePairWork work(1e-12, 1e-6);
    double d = 0.0, wa[3], wb[3];
    int ta = 0, tb = 0;
    ASSERT_EQ(EvaluateFacePairTriangleLists(work, &pa, &pb, r.faceA, r.faceB, nullptr, nullptr, la, lb, d, wa, wb, ta,
                                            tb),
              0);
    EXPECT_NEAR(d, r.distance, 1e-12) << i;
  }
  // Bodies beyond the reach: nothing; the wrong number of bodies: -1.
  const Body far(ZxTestBoxMesh(ZxgVector3d(8, 0, 0), ZxgVector3d(9, 1, 1)));
  // The gap is 8 - 1 = 7, above the first limit of 5 though below the second, DBL_MAX. Finding
  // nothing still returns 0.
  ZxGDBandParamMultiTess farParam(5.0, DBL_MAX, 1.0, 0.001, 1e-12);
  farParam.AddAnyTessDataPointer(true, a.tess.Get(), nullptr);
  farParam.AddAnyTessDataPointer(true, far.tess.Get(), nullptr);
  ZxGraphDistanceBandFaceResult none;
  ASSERT_EQ(ZxGDBandMultiTess::DistanceBandFaceMinimize(farParam, none), 0);
  EXPECT_EQ(none.ArrayOfDistances().Size(), 0u);
  EXPECT_EQ(none.FirstDistance(), DBL_MAX);
  ZxGDBandParamMultiTess single;
  single.AddAnyTessDataPointer(true, a.tess.Get(), nullptr);
  EXPECT_EQ(ZxGDBandMultiTess::DistanceBandFaceMinimize(single, none), -1);
}

TEST(DistanceBandFace, FaceLocalTrianglesAndFaceBoxesOfAStore)
{
  const Body a(ZxTestCylinderMesh(1.0, 2.0, 8));
  ZxOneAnyTessDataPointer pointer(a.tess.Get());
  ZxTriStock store(&pointer, nullptr, 0.0);
  store.BuildFaceTriangleBoxes();
  // Two entries for each of the three faces: first triangle, then triangle count. The side is (0,
  // 16) and the bottom (16, 8).
  ASSERT_EQ(store.triangleRanges.GetCount(), 6u);
  EXPECT_EQ(store.triangleRanges[1], 16u);  // side: 2n triangles
  EXPECT_EQ(store.triangleRanges[2], 16u);  // bottom starts after the side
  EXPECT_EQ(store.triangleRanges[3], 8u);
  EXPECT_EQ(store.triangleBoxes.GetCount(), 32u);
  store.BuildFaceTriangleBoxes();  // again: the same, not appended
  EXPECT_EQ(store.triangleBoxes.GetCount(), 32u);
  ZxTArray<unsigned> triangles, local;
  // Store-wide numbers of the bottom face, which holds 16 to 23. Subtracting its start gives 17 -
  // 16 = 1 and 23 - 16 = 7.
  triangles.Add(17);
  triangles.Add(23);
  ToFaceLocalTriangles(store, triangles, 1, local);
  ASSERT_EQ(local.GetCount(), 2u);
  EXPECT_EQ(local[0], 1u);
  EXPECT_EQ(local[1], 7u);
}
