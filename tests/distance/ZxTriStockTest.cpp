// The triangle store of the band searches: face boxes at construction, merged triangles, ranges
// and boxes after a build, over every pointer kind.
#include <cmath>

#include <gtest/gtest.h>

#include <zx/base/ZxgMemory.h>

#include "ZxTestMeshes.h"
#include <zx/tess/ZxStoredWTessData.h>

#include "distance/ZxTriStock.h"

namespace
{
ZxMatrix Translation(double x, double y, double z)
{
  ZxMatrix m;
  m[12] = x;
  m[13] = y;
  m[14] = z;
  return m;
}

// The merged coordinates of corner k of merged triangle t.
ZxgVector3d Corner(const ZxPolyBrepData& data, int t, int k)
{
  const float* p = data.pool->GetPoint(data.triangles[t].corners[k].point);
  EXPECT_NE(p, nullptr);
  return p != nullptr ? ZxgVector3d(p[0], p[1], p[2]) : ZxgVector3d();
}

// Every triangle box holds its triangle's corners and lies within the tolerance of them.
void ExpectBoxesFitTriangles(const ZxTriStock& store, double tolerance)
{
  ZxPtr<ZxPolyBrepData> data = store.GetPolyBrepData();
  ASSERT_NE(data.Get(), nullptr);
  ASSERT_EQ(store.triangleBoxes.GetCount(), data->triangles.GetCount());
  for (std::uint32_t t = 0; t < data->triangles.GetCount(); ++t)
  {
    ZxgBoundingBox tight;
    for (int k = 0; k < 3; ++k)
      tight.AddPoint(Corner(*data, int(t), k), k > 0);
    const ZxgBoundingBox& box = store.triangleBoxes[int(t)];
    for (int i = 0; i < 3; ++i)
    {
      EXPECT_NEAR(box.min[i], tight.min[i] - tolerance, 1e-9);
      EXPECT_NEAR(box.max[i], tight.max[i] + tolerance, 1e-9);
    }
  }
}

} // namespace

TEST(TriStock, NullPointerMakesAnEmptyStore)
{
  ZxTriStock store(static_cast<const ZxMultiTessPointer*>(nullptr), nullptr, 0.01);
  EXPECT_EQ(store.elementBoxes.GetCount(), 0u);
  EXPECT_FALSE(IsValidBoundingBox(store.totalBox));
  EXPECT_EQ(store.GetPolyBrepData().Get(), nullptr);
  ASSERT_EQ(store.BuildTriangleStore(true), 0);
  ASSERT_NE(store.GetPolyBrepData().Get(), nullptr);
  EXPECT_EQ(store.GetPolyBrepData()->triangles.GetCount(), 0u);
  EXPECT_EQ(store.triangleBoxes.GetCount(), 0u);
  EXPECT_EQ(store.triangleRanges.GetCount(), 0u);
}

TEST(TriStock, OneTessellationMergedUnderItsMatrix)
{
  const ZxTestMesh box = ZxTestBoxMesh(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 2, 3));
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> data = ZxTestMakeStoredTessData(box);
  ZxPtr<ZxAnyTessDataPointer> tess = ZxTestPointer(data.Get());
  ZxOneAnyTessDataPointer pointer(tess.Get());
  const ZxMatrix m = Translation(10, 0, 0);
  const double tolerance = 0.01;
  ZxTriStock store(&pointer, &m, tolerance);
  ASSERT_EQ(store.elementBoxes.GetCount(), 6u);
  EXPECT_DOUBLE_EQ(store.totalBox.min.x, 10.0);
  EXPECT_DOUBLE_EQ(store.totalBox.max.z, 3.0);

  ASSERT_EQ(store.BuildTriangleStore(true), 0);
  ZxPtr<ZxPolyBrepData> merged = store.GetPolyBrepData();
  ASSERT_NE(merged.Get(), nullptr);
  EXPECT_EQ(merged->triangles.GetCount(), 12u);
  EXPECT_EQ(merged->pool->GetPointCount(), 8u);  // coincident copies merged
  const auto* pool = dynamic_cast<const ZxNormalizedPoolOfPoints*>(merged->pool.Get());
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->GetNormals().GetCount(), 18u);  // one normal per side
  ASSERT_EQ(store.triangleRanges.GetCount(), 12u);
  for (std::uint32_t f = 0; f < 6; ++f)
  {
    EXPECT_EQ(store.triangleRanges[int(2 * f)], 2 * f);
    EXPECT_EQ(store.triangleRanges[int(2 * f + 1)], 2u);
  }
  // Face 1 is the +x side, moved to x = 11; its normal is not moved by the translation.
  EXPECT_FLOAT_EQ(float(Corner(*merged, 2, 0).x), 11.0f);
  const float* n = pool->GetNormals().GetData() + merged->triangles[2].corners[0].normal;
  EXPECT_FLOAT_EQ(n[0], 1.0f);
  ExpectBoxesFitTriangles(store, tolerance);

  // A build not asked to rebuild keeps the same data; a rebuild gives the same contents anew.
  ASSERT_EQ(store.BuildTriangleStore(false), 0);
  EXPECT_EQ(store.GetPolyBrepData().Get(), merged.Get());
  ASSERT_EQ(store.BuildTriangleStore(true), 0);
  EXPECT_NE(store.GetPolyBrepData().Get(), merged.Get());
  EXPECT_EQ(store.GetPolyBrepData()->triangles.GetCount(), 12u);
  EXPECT_EQ(store.triangleBoxes.GetCount(), 12u);
}

TEST(TriStock, GroupsCopyEachPointerAndComposeMemberMatrices)
{
  const ZxTestMesh tetra = ZxTestTetraMesh();
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> data = ZxTestMakeStoredTessData(tetra);
  ZxPtr<ZxAnyTessDataPointer> tess = ZxTestPointer(data.Get());
  ZxOneAnyTessDataPointer pointer(tess.Get());
  // The same tessellation twice, 5 apart: two copies of every face, in pointer order.
  const ZxMatrix far = Translation(5, 0, 0);
  ZxSArray<const ZxMultiTessPointer*> pointers;
  pointers.Add(&pointer);
  pointers.Add(nullptr);
  pointers.Add(&pointer);
  ZxSArray<const ZxMatrix*> matrices;
  matrices.Add(nullptr);
  matrices.Add(nullptr);
  matrices.Add(&far);
  ZxTriStock twice(pointers, matrices, 0.0);
  EXPECT_EQ(twice.elementBoxes.GetCount(), 8u);
  EXPECT_DOUBLE_EQ(twice.totalBox.max.x, 6.0);
  ASSERT_EQ(twice.BuildTriangleStore(true), 0);
  ZxPtr<ZxPolyBrepData> merged = twice.GetPolyBrepData();
  ASSERT_EQ(merged->triangles.GetCount(), 8u);
  EXPECT_EQ(merged->pool->GetPointCount(), 8u);
  EXPECT_EQ(twice.triangleRanges[8], 4u);
  EXPECT_GE(Corner(*merged, 4, 0).x, 5.0 - 1e-6);

  // A group member with its own matrix under a store matrix: p ends at (p member) store.
  ZxSArray<const ZxAnyTessDataPointer*> members;
  members.Add(tess.Get());
  ZxSArray<ZxMatrix*> own;
  ZxMatrix* quarter = new ZxMatrix;
  (*quarter)[0] = 0.0;
  (*quarter)[1] = 1.0;
  (*quarter)[4] = -1.0;
  (*quarter)[5] = 0.0;
  own.Add(quarter);
  ZxGroupOfAnyTessDataPointer group(members, own);
  const ZxMatrix up = Translation(0, 0, 7);
  ZxTriStock store(&group, &up, 0.0);
  ASSERT_EQ(store.BuildTriangleStore(true), 0);
  ZxPtr<ZxPolyBrepData> turned = store.GetPolyBrepData();
  // Point (1, 0, 0) of the tetrahedron turns to (0, 1, 0) and rises to z = 7.
  bool found = false;
  for (std::uint32_t p = 0; p < turned->pool->GetPointCount(); ++p)
  {
    const float* q = turned->pool->GetPoint(3 * p);
    if (std::fabs(q[0]) < 1e-6 && std::fabs(q[1] - 1.0f) < 1e-6 && std::fabs(q[2] - 7.0f) < 1e-6)
      found = true;
    EXPECT_GE(q[2], 7.0f - 1e-6f);
  }
  EXPECT_TRUE(found);
}

TEST(TriStock, PolyBrepAndArrayPointersAndUnreadableTessellations)
{
  // Poly-brep data without normals: each triangle gets its face normal.
  const ZxTestMesh box = ZxTestBoxMesh(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 1));
  ZxPtr<ZxPolyBrepData> poly = ZxTestMakePolyBrepData(box);
  ZxOnePolyBrepDataPointer polyPointer(poly.Get());
  ZxTriStock polyStore(&polyPointer, nullptr, 1e-4);
  ASSERT_EQ(polyStore.BuildTriangleStore(true), 0);
  EXPECT_EQ(polyStore.GetPolyBrepData()->triangles.GetCount(), 12u);
  EXPECT_EQ(polyStore.triangleRanges.GetCount(), 12u);
  ExpectBoxesFitTriangles(polyStore, 1e-4);

  // An array on a pool without normals cannot be merged; one on a normalised pool can.
  ZxPtr<ZxArrayOfTessData> plain = ZxTestMakeArrayOfTessData(box);
  ZxOneTessPointer plainPointer(plain.Get());
  ZxTriStock plainStore(&plainPointer, nullptr, 1e-4);
  EXPECT_EQ(plainStore.BuildTriangleStore(true), -1);
  EXPECT_EQ(plainStore.GetPolyBrepData().Get(), nullptr);
  EXPECT_EQ(plainStore.triangleBoxes.GetCount(), 0u);
  ZxPtr<ZxArrayOfTessData> normalized = ZxTestMakeNormalArrayOfTessData(box);
  ZxOneTessPointer arrayPointer(normalized.Get());
  ZxTriStock arrayStore(&arrayPointer, nullptr, 1e-4);
  ASSERT_EQ(arrayStore.BuildTriangleStore(true), 0);
  EXPECT_EQ(arrayStore.GetPolyBrepData()->triangles.GetCount(), 12u);

  // A tessellation whose faces cannot be read fails the build; inside a group it is skipped, its
  // faces keeping empty ranges.
  ZxPtr<ZxStoredWTessData> wire = new ZxStoredWTessData;
  ZxPtr<ZxAnyTessDataPointer> wireTess = ZxTestPointer(wire.Get());
  ZxOneAnyTessDataPointer wirePointer(wireTess.Get());
  ZxTriStock wireStore(&wirePointer, nullptr, 0.0);
  EXPECT_EQ(wireStore.BuildTriangleStore(true), -1);
}

TEST(TriStock, ArrayBuildDropsTrianglesTheMergeCollapsesAndMovesByTheMatrix)
{
  // Face 0: a good triangle and a sliver whose third corner lies within the tolerance of its
  // first; face 1: one good triangle.
  ZxTestMesh mesh;
  mesh.points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0.00001, 0, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}};
  mesh.triangles = {{0, 1, 2}, {0, 3, 4}, {5, 6, 7}};
  mesh.faces = {0, 0, 1};
  ZxPtr<ZxArrayOfTessData> array = ZxTestMakeNormalArrayOfTessData(mesh);
  const ZxMatrix m = Translation(0, 0, 20);
  const double tolerance = 0.001;
  ZxTriStock store(*array, &m, tolerance);
  ASSERT_EQ(store.elementBoxes.GetCount(), 2u);
  EXPECT_DOUBLE_EQ(store.totalBox.min.z, 20.0);
  ASSERT_EQ(store.BuildTriangleStoreFromTessArray(), 0);
  ZxPtr<ZxPolyBrepData> merged = store.GetPolyBrepData();
  ASSERT_EQ(merged->triangles.GetCount(), 2u);
  ASSERT_EQ(store.triangleRanges.GetCount(), 4u);
  EXPECT_EQ(store.triangleRanges[0], 0u);
  EXPECT_EQ(store.triangleRanges[1], 1u);
  EXPECT_EQ(store.triangleRanges[2], 1u);
  EXPECT_EQ(store.triangleRanges[3], 1u);
  // The data ends in the frame of the boxes.
  EXPECT_FLOAT_EQ(float(Corner(*merged, 1, 0).z), 21.0f);
  ExpectBoxesFitTriangles(store, tolerance);
}

TEST(TriStock, ArrayBuildEndsWhereTheMatrixMapsEveryPoint)
{
  // The merged data is moved at the end by the placement and scale the matrix describes, or by the
  // matrix where no placement with one scale reproduces it; either way each merged corner and
  // normal is where the matrix takes it, inside its triangle's box.
  const ZxTestMesh mesh = ZxTestTetraMesh(ZxgVector3d(1, 0, 0), ZxgVector3d(2, 0.5, 0), ZxgVector3d(1, 1.5, 0.2),
                                          ZxgVector3d(1.2, 0.4, 1.3));
  ZxPtr<ZxArrayOfTessData> array = ZxTestMakeNormalArrayOfTessData(mesh);
  const double c = std::cos(0.4), s = std::sin(0.4);
  const double turnedScaled[16] = {3 * c, 3 * s, 0, 0, -3 * s, 3 * c, 0, 0, 0, 0, 3, 0, 40, -30, 25, 1};
  const double mirrored[16] = {0.5, 0, 0, 0, 0, 0, 0.5, 0, 0, 0.5, 0, 0, -7, 8, 9, 1};
  const double stretched[16] = {1, 0, 0, 0, 0, 2, 0, 0, 0.5, 0, 3, 0, 1, 2, 3, 1};
  for (const double* values : {turnedScaled, mirrored, stretched})
  {
    const ZxMatrix m(values);
    const double tolerance = 1e-4;
    ZxTriStock store(*array, &m, tolerance);
    ASSERT_EQ(store.BuildTriangleStoreFromTessArray(), 0);
    ZxPtr<ZxPolyBrepData> merged = store.GetPolyBrepData();
    ASSERT_EQ(merged->triangles.GetCount(), 4u);
    const auto* pool = static_cast<const ZxNormalizedPoolOfPoints*>(merged->pool.Get());
    for (std::uint32_t t = 0; t < 4; ++t)
    {
      const auto source = mesh.Corners(t);  // the tetrahedron's faces, one triangle each, in order
      const ZxgBoundingBox& box = store.triangleBoxes[int(t)];
      for (int k = 0; k < 3; ++k)
      {
        double expected[3] = {source[k].x, source[k].y, source[k].z};
        TransformPoint(&m, expected, expected, true);
        const ZxgVector3d got = Corner(*merged, int(t), k);
        const float* n = static_cast<const ZxNormalizedPoolOfPoints*>(array->GetPointPool())->GetNormals().GetData() +
                         3 * mesh.triangles[t][k];
        double turned[3] = {n[0], n[1], n[2]};
        TransformPoint(&m, turned, turned, false);
        ZxgVector3d expectedNormal(turned[0], turned[1], turned[2]);
        expectedNormal.Normalize();
        const float* normal = pool->GetNormals().GetData() + merged->triangles[int(t)].corners[k].normal;
        for (int i = 0; i < 3; ++i)
        {
          EXPECT_NEAR(got[i], expected[i], 1e-5 * (1.0 + std::fabs(expected[i]))) << t << " " << k;
          EXPECT_GE(got[i], box.min[i] - 1e-5);
          EXPECT_LE(got[i], box.max[i] + 1e-5);
          EXPECT_NEAR(normal[i], expectedNormal[i], 1e-5);
        }
      }
    }
  }
}
