// The band output of one body: point and triangle classes against another body, refinement at the
// limits, the style ranges and the raw tessellation with point colours.
#include <cfloat>
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <zx/graphics/ZxGraphicsData.h>

#include "ZxTestMeshes.h"
#include "distance/ZxDistanceBand.h"
#include "distance/ZxTriStock.h"

namespace
{
// Body B: the square [-1, 1] x [-1, 1] at height h (two triangles). Body A: a plane grid at
// z = 0 over [-4, 4] x [-4, 4]. Both merged through triangle stores, as the band search has them.
struct PlateUnderSquare
{
  explicit PlateUnderSquare(double h, int cells = 16)
  {
    ZxTestMesh grid = ZxTestPlaneGridMesh(cells, cells, 8.0 / cells, 8.0 / cells);
    // Centres the grid on the origin, so that it lies evenly around the square and has a vertex at
    // (0, 0) and a corner at (-4, -4), which the plate test looks up.
    for (ZxgVector3d& p : grid.points)
      p = p - ZxgVector3d(4, 4, 0);
    ZxTestMesh square;
    square.points = {{-1, -1, h}, {1, -1, h}, {1, 1, h}, {-1, 1, h}};
    square.triangles = {{0, 1, 2}, {0, 2, 3}};
    square.faces = {0, 0};
    dataA = ZxTestMakeStoredTessData(grid);
    dataB = ZxTestMakeStoredTessData(square);
    tessA = ZxTestPointer(dataA.Get());
    tessB = ZxTestPointer(dataB.Get());
    pointerA = std::make_unique<ZxOneAnyTessDataPointer>(tessA.Get());
    pointerB = std::make_unique<ZxOneAnyTessDataPointer>(tessB.Get());
    storeA = std::make_unique<ZxTriStock>(pointerA.get(), nullptr, 1e-6);
    storeB = std::make_unique<ZxTriStock>(pointerB.get(), nullptr, 1e-6);
    // EXPECT rather than ASSERT, because a fatal assertion returns from the function and cannot be
    // used in a constructor. A failed build is reported, but construction goes on.
    EXPECT_EQ(storeA->BuildTriangleStore(true), 0);
    EXPECT_EQ(storeB->BuildTriangleStore(true), 0);
    outputA = storeA->GetPolyBrepData();
    mergedB = storeB->GetPolyBrepData();
  }

  // Classifies every triangle of A against every triangle of B.
  void Classify(double bandMin, double bandMax, double refine)
  {
    ZxTrianglePairWork work(1e-12, 1e-6);
    ZxPoolHasherPoolofPoint hasher(outputA->pool.Get(), 1e-6f, nullptr);
    classes.SetSize(0);
    // One entry per point, starting at 0, which differs from the 1 for inner and 3 for outer that
    // the plate test expects.
    for (std::uint32_t p = 0; p < outputA->pool->GetPointCount(); ++p)
      classes.Add(0);
    ZxTArray<std::uint32_t> candidates;
    ZxSArray<ZxTArray<std::uint32_t>> partners;
    ZxTArray<std::uint32_t> all;
    for (std::uint32_t u = 0; u < mergedB->triangles.GetCount(); ++u)
      all.Add(u);
    for (std::uint32_t t = 0; t < outputA->triangles.GetCount(); ++t)
    {
      // candidates and partners run in parallel: entry i of partners lists the triangles of B to
      // measure against candidate i. Here that is all of B, with no preselection by distance.
      candidates.Add(t);
      partners.Add(all);
    }
    // The outer limit goes before the inner one, the reverse of this method's own parameters. Both
    // are doubles, so a swap would compile unnoticed. The call may append triangles to A, so
    // counts of A taken before it can be out of date.
    BuildBandTessellation(work, bandMax, bandMin, refine, hasher, classes, outputA->triangles, mergedB->triangles,
                          candidates, partners, storeB->triangleBoxes, mergedB->pool, inner, band, outer, nearest);
  }

  // The area of the listed triangles of A.
  double Area(const ZxTArray<std::uint32_t>& list) const
  {
    double area = 0.0;
    for (std::uint32_t t : list)
    {
      const ZxTriangle& tr = outputA->triangles[int(t)];
      // corners[].point is the offset of the point's x in the coordinate array, three floats per
      // point, and not a point number.
      const float* a = outputA->pool->GetPoint(tr.corners[0].point);
      const float* b = outputA->pool->GetPoint(tr.corners[1].point);
      const float* c = outputA->pool->GetPoint(tr.corners[2].point);
      const ZxgVector3d e1(b[0] - a[0], b[1] - a[1], b[2] - a[2]), e2(c[0] - a[0], c[1] - a[1], c[2] - a[2]);
      area += 0.5 * e1.Cross(e2).Length();
    }
    return area;
  }

  // Declared from the source data up to the stores built on it. Members are destroyed in reverse
  // order, so each store goes before its pointer, and each pointer before the tessellation it was
  // given.
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> dataA, dataB;
  ZxPtr<ZxAnyTessDataPointer> tessA, tessB;
  std::unique_ptr<ZxOneAnyTessDataPointer> pointerA, pointerB;
  std::unique_ptr<ZxTriStock> storeA, storeB;
  ZxPtr<ZxPolyBrepData> outputA, mergedB;
  ZxSArray<std::uint32_t> classes;
  ZxTArray<std::uint32_t> inner, band, outer;
  double nearest = DBL_MAX;
};
} // namespace

TEST(DistanceBandOutput, RangesOfConsecutiveIndices)
{
  struct Case
  {
    std::vector<std::uint32_t> in;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> out;
  };
  // The unsorted first list gives ascending ranges, with 3, 4, 5 joined into one. A repeated index
  // is kept as a range of its own, and an empty list gives no range.
  const Case cases[] = {{{7, 3, 4, 5, 9}, {{3, 5}, {7, 7}, {9, 9}}}, {{4, 4}, {{4, 4}, {4, 4}}}, {{2}, {{2, 2}}}, {{}, {}}};
  for (const Case& c : cases)
  {
    ZxTArray<std::uint32_t> list;
    for (std::uint32_t v : c.in)
      list.Add(v);
    ZxSArray<ZxTriangleRange> ranges;
    EXPECT_EQ(AddTriangleRanges(ranges, list, 17), 0);
    ASSERT_EQ(ranges.GetCount(), c.out.size());
    for (std::size_t i = 0; i < c.out.size(); ++i)
    {
      EXPECT_EQ(ranges[int(i)].first, c.out[i].first);
      EXPECT_EQ(ranges[int(i)].last, c.out[i].second);
      EXPECT_EQ(ranges[int(i)].style, 17);
    }
  }
}

TEST(DistanceBandOutput, PointTriangleDistanceAndDegenerateTriangles)
{
  ZxTrianglePairWork work(1e-12, 0.0);
  const double w0[3] = {0, 0, 0}, w1[3] = {2, 0, 0}, w2[3] = {0, 2, 0};
  // The edges from w0, that is w1 - w0 and w2 - w0. They are passed beside the corners and must
  // agree with them.
  const double e0[3] = {2, 0, 0}, e1[3] = {0, 2, 0};
  const double minDet = 1e-12;
  const double above[3] = {0.5, 0.5, 3.0}, beside[3] = {-3.0, 0.0, 4.0};
  // The foot (0.5, 0.5, 0) lies inside the triangle, so only the height counts: 3 * 3 = 9.
  EXPECT_DOUBLE_EQ(PointTriangleSquaredDistance(work, above, w0, w1, w2, e0, e1, &minDet), 9.0);
  // The nearest point is the corner w0: 3 * 3 + 4 * 4 = 25.
  EXPECT_DOUBLE_EQ(PointTriangleSquaredDistance(work, beside, w0, w1, w2, e0, e1, &minDet), 25.0);
  // Collinear corners: no distance. A sound micrometre triangle is still measured.
  const double c1[3] = {4, 0, 0}, f1[3] = {4, 0, 0};
  // -1 cannot be a squared distance, so a caller can tell a degenerate triangle from a measured
  // one.
  EXPECT_EQ(PointTriangleSquaredDistance(work, above, w0, w1, c1, e0, f1, &minDet), -1.0);
  // With edges of 1e-6 the determinant e0² e1² - (e0·e1)² is 1e-24, far below minDet. Comparing it
  // with minDet without regard to the triangle's size would reject this triangle as degenerate.
  const double s1[3] = {1e-6, 0, 0}, s2[3] = {0, 1e-6, 0};
  const double p[3] = {0, 0, 1e-6};
  EXPECT_NEAR(PointTriangleSquaredDistance(work, p, w0, s1, s2, s1, s2, &minDet), 1e-12, 1e-20);
}

TEST(DistanceBandOutput, SplittingQuartersATriangleAndStopsAtTheRefineLength)
{
  ZxPtr<ZxNormalizedPoolOfPoints> pool = new ZxNormalizedPoolOfPoints;
  pool->AddPoint(0, 0, 0);
  pool->AddPoint(4, 0, 0);
  pool->AddPoint(0, 4, 0);
  for (int i = 0; i < 3; ++i)
    pool->GetNormalsForWriting().Add(i == 2 ? 1.0f : 0.0f);
  ZxPoolHasherPoolofPoint hasher(pool.Get(), 1e-4f, nullptr);
  ZxSArray<std::uint32_t> classes;
  for (int i = 0; i < 3; ++i)
    classes.Add(3);
  ZxSArray<ZxTriangle> triangles;
  ZxTriangle t;
  // Point offsets count floats, so the three points are at 0, 3 and 6.
  t.corners[0] = {0, 0};
  t.corners[1] = {3, 0};
  t.corners[2] = {6, 0};
  triangles.Add(t);
  ZxTrianglePairWork work(1e-12, 1e-4);
  ZxTArray<std::uint32_t> created;
  ZxTArray<float>& coordinates = pool->GetCoordinatesForWriting();
  ZxTArray<float>& normals = pool->GetNormalsForWriting();
  // Edges of 4 and 5.66 against a refine length of 10: no split; of 1: split into four.
  EXPECT_EQ(SplitBandTriangle(work, triangles[0], triangles, coordinates, normals, hasher, created, 100.0f, classes,
                              1, 2, 2),
            0);
  // A limit of zero switches splitting off, although every edge is longer than that.
  EXPECT_EQ(SplitBandTriangle(work, triangles[0], triangles, coordinates, normals, hasher, created, 0.0f, classes, 1,
                              2, 2),
            0);
  ASSERT_EQ(SplitBandTriangle(work, triangles[0], triangles, coordinates, normals, hasher, created, 1.0f, classes, 1,
                              2, 2),
            3);
  // The return value 3 counts the added triangles. The original's slot is reused for one quarter,
  // so 1 + 3 = 4.
  EXPECT_EQ(triangles.GetCount(), 4u);
  EXPECT_EQ(created.GetCount(), 3u);
  EXPECT_EQ(pool->GetPointCount(), 6u);
  // classes must keep one entry per pool point. The three midpoints take the classes passed last
  // in the call, in that order.
  ASSERT_EQ(classes.GetCount(), 6u);
  EXPECT_EQ(classes[3], 1u);
  EXPECT_EQ(classes[4], 2u);
  // The four quarters cover the triangle: each of area 2.
  for (std::uint32_t i = 0; i < 4; ++i)
  {
    // The original has area 4 * 4 / 2 = 8, so each quarter has 2.
    const ZxTriangle& q = triangles[int(i)];
    const float* a = pool->GetPoint(q.corners[0].point);
    const float* b = pool->GetPoint(q.corners[1].point);
    const float* c = pool->GetPoint(q.corners[2].point);
    const ZxgVector3d e1(b[0] - a[0], b[1] - a[1], 0), e2(c[0] - a[0], c[1] - a[1], 0);
    EXPECT_NEAR(0.5 * e1.Cross(e2).Length(), 2.0, 1e-6) << i;
  }
  // Splitting the corner quarter again reuses the midpoint of its edge on the first split's.
  ASSERT_EQ(SplitBandTriangle(work, triangles[0], triangles, coordinates, normals, hasher, created, 1.0f, classes, 1,
                              1, 1),
            3);
  // The quarter's corners are points already in the pool; its three edge midpoints are added, 6 +
  // 3 = 9.
  EXPECT_EQ(pool->GetPointCount(), 9u);
}

TEST(DistanceBandOutput, PlateUnderASquareClassifiesByDistance)
{
  // The square 0.5 above the plate: points under it are 0.5 away, the others farther.
  PlateUnderSquare s(0.5);
  // The grid edges are 0.5 long, twice the refine length, so triangles at the limits have to be
  // split.
  s.Classify(0.6, 1.5, 0.25);
  // Every triangle is in exactly one list.
  const std::uint32_t total = s.outputA->triangles.GetCount();
  EXPECT_EQ(s.inner.GetCount() + s.band.GetCount() + s.outer.GetCount(), total);
  // Inner: the plate within 0.6 of the square, the 2 x 2 square grown by sqrt(0.6^2 - 0.5^2),
  // resolved to the refine length.
  const double grow = std::sqrt(0.36 - 0.25);
  // The grown square is the square itself, four side strips of 2 * grow each, and four quarter
  // discs at the corners. With grow about 0.33 that is about 7.0.
  const double innerArea = 4.0 + 8.0 * grow + M_PI * grow * grow;
  EXPECT_NEAR(s.Area(s.inner), innerArea, 1.2);
  // Band out to sqrt(1.5^2 - 0.25).
  const double far = std::sqrt(2.25 - 0.25);
  // The same shape with a growth of about 1.41, less the inner part: about 14.6. It reaches 1 +
  // 1.41 = 2.41 from the centre, so the plate's edge at 4 does not cut it.
  const double bandArea = 4.0 + 8.0 * far + M_PI * far * far - innerArea;
  EXPECT_NEAR(s.Area(s.band), bandArea, 2.5);
  // Splitting must neither lose nor overlap area: the plate stays 8 * 8 = 64, within float
  // rounding.
  EXPECT_NEAR(s.Area(s.inner) + s.Area(s.band) + s.Area(s.outer), 64.0, 1e-3);
  EXPECT_NEAR(s.nearest, 0.5, 1e-9);
  // The plate's centre point is inner, its corner outer.
  for (std::uint32_t p = 0; p < s.outputA->pool->GetPointCount(); ++p)
  {
    const float* q = s.outputA->pool->GetPoint(3 * p);
    if (std::fabs(q[0]) < 1e-6 && std::fabs(q[1]) < 1e-6)
    {
      EXPECT_EQ(s.classes[int(p)], 1u);
    }
    if (std::fabs(q[0] + 4) < 1e-6 && std::fabs(q[1] + 4) < 1e-6)
    {
      // The nearest point of the square is its corner (-1, -1, 0.5), about 4.27 away and beyond
      // the outer limit of 1.5.
      EXPECT_EQ(s.classes[int(p)], 3u);
    }
  }
}

TEST(DistanceBandOutput, StylesCoverEveryTriangleOnceAndColoursAreBytes)
{
  PlateUnderSquare s(0.5, 8);
  s.Classify(0.6, 1.5, 0.5);
  ZxGDBandParam param(0.6, 1.5, 0.5);
  ZxSource* source = nullptr;
  // With triangles in more than one list the styles go into the ranges of outputA, and source
  // stays null.
  RegisterBandStyles(s.inner, s.band, s.outer, param, s.outputA, source);
  EXPECT_EQ(source, nullptr);
  const std::uint32_t total = s.outputA->triangles.GetCount();
  std::vector<int> covered(total, 0);
  const std::uint16_t innerStyle = BandStyleIndex(param.InnerColor, param.InnerTransparency);
  bool innerSeen = false;
  for (const ZxTriangleRange& r : s.outputA->ranges)
  {
    // last is inclusive, so a range of one triangle has first equal to last.
    for (std::uint32_t t = r.first; t <= r.last; ++t)
      ++covered[t];
    innerSeen = innerSeen || r.style == innerStyle;
  }
  for (std::uint32_t t = 0; t < total; ++t)
    EXPECT_EQ(covered[t], 1) << t;
  EXPECT_TRUE(innerSeen);

  // One list covering everything: a lone style record; the outer list alone has no style.
  ZxTArray<std::uint32_t> all, none1, none2;
  for (std::uint32_t t = 0; t < total; ++t)
    all.Add(t);
  RegisterBandStyles(none1, all, none2, param, s.outputA, source);
  // When one list holds every triangle, the style comes back in a new record that the caller has
  // to delete.
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->styleIndex, BandStyleIndex(param.BandColor, param.BandTransparency));
  delete source;
  RegisterBandStyles(none1, none2, all, param, s.outputA, source);
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->styleIndex, 0xFFFF);
  delete source;

  // Point colours: the defaults are on the 0-255 scale, fractions on 0-1.
  param.VertexColors = true;
  param.BandColor = ZxRgbColor(0.0f, 0.5f, 1.0f);
  ZxStoredSRawTessData* raw = nullptr;
  ASSERT_EQ(CreateBandRawTessellation(s.outputA, raw, param, s.classes), 0);
  // Takes over the raw pointer, so the tessellation is released even if a later assertion ends the
  // test.
  ZxPtr<ZxStoredSRawTessData> held(raw);
  const ZxTArray<std::uint8_t>& bytes = raw->record.colours;
  ASSERT_GT(bytes.GetCount(), 1u);
  EXPECT_EQ(bytes[0], 0);
  // One leading byte, then three bytes per colour, which is why the loop below starts at 1.
  EXPECT_EQ((bytes.GetCount() - 1) % 3, 0u);
  bool red = false, blue = false;
  for (std::uint32_t i = 1; i + 2 < bytes.GetCount(); i += 3)
  {
    red = red || (bytes[int(i)] == 255 && bytes[int(i + 1)] == 0 && bytes[int(i + 2)] == 0);
    // The fractions scale by 255 and round: 0.5 gives 127.5 and so 128, and 1.0 counts as a
    // fraction and gives 255.
    blue = blue || (bytes[int(i)] == 0 && bytes[int(i + 1)] == 128 && bytes[int(i + 2)] == 255);
  }
  EXPECT_TRUE(red);
  EXPECT_TRUE(blue);
  // 128 is taken as a byte value already, while values outside the scale are clamped to 0 or 255.
  EXPECT_EQ(BandColorByte(128.0f), 128);
  EXPECT_EQ(BandColorByte(0.5f), 128);
  EXPECT_EQ(BandColorByte(300.0f), 255);
  EXPECT_EQ(BandColorByte(-1.0f), 0);
}
