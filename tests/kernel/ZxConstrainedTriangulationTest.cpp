// The constrained triangulation: exact orientation on nearly collinear points, and the tiling of a
// triangle along seeded random segment sets (crossing, touching, along the outline).
#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <zx/geom/ZxgConstrainedTriangulation.h>

namespace
{
// Exact orientation of points whose coordinates are multiples of 2^-53 within [0, 32).
int ReferenceOrient(const double a[2], const double b[2], const double c[2])
{
  const auto fix = [](double v) { return static_cast<__int128>(std::ldexp(v, 53)); };
  const __int128 ax = fix(a[0]) - fix(c[0]), ay = fix(a[1]) - fix(c[1]);
  const __int128 bx = fix(b[0]) - fix(c[0]), by = fix(b[1]) - fix(c[1]);
  const __int128 det = ax * by - ay * bx;
  return det > 0 ? 1 : (det < 0 ? -1 : 0);
}

TEST(ConstrainedTriangulation, OrientationIsExactOnNearlyCollinearPoints)
{
  // The classic grid of points within a few units in the last place of the line y = x.
  const double ulp = std::ldexp(1.0, -53);
  const double b[2] = {12.0, 12.0};
  const double c[2] = {24.0, 24.0};
  int disagreements = 0, zeros = 0;
  for (int i = 0; i < 64; ++i)
  {
    for (int j = 0; j < 64; ++j)
    {
      const double a[2] = {0.5 + i * ulp, 0.5 + j * ulp};
      const int ours = ZxOrient2d(a, b, c);
      disagreements += ours != ReferenceOrient(a, b, c) ? 1 : 0;
      zeros += ours == 0 ? 1 : 0;
      // Every permutation keeps the sign rule.
      EXPECT_EQ(ZxOrient2d(b, c, a), ours);
      EXPECT_EQ(ZxOrient2d(b, a, c), -ours);
    }
  }
  EXPECT_EQ(disagreements, 0);
  EXPECT_EQ(zeros, 64); // the diagonal i == j lies on the line exactly
}

struct Tiling
{
  std::vector<ZxgVector3d> points;           // of the pool, by point index
  std::vector<std::array<std::uint32_t, 3>> triangles; // point indices
};

double Area(const ZxgVector3d& a, const ZxgVector3d& b, const ZxgVector3d& c, const ZxgVector3d& normal)
{
  return 0.5 * (b - a).Cross(c - a).Dot(normal);
}

// Checks the tiling of the triangle (c0, c1, c2) along the segments: orientation, areas, shared
// edges, and every segment covered by output edges.
void CheckTiling(const ZxgVector3d c[3], const std::vector<ZxgVector3d>& segments, double tolerance,
                 const ZxPoolOfPoints& pool, const ZxSArray<ZxTriangle>& out, std::uint32_t poolStart, double eps)
{
  ZxgVector3d normal = (c[1] - c[0]).Cross(c[2] - c[0]);
  const double total = 0.5 * normal.Length();
  normal.Normalize();
  const ZxTArray<float>& f = pool.GetCoordinates();
  const auto point = [&](std::uint32_t r) { return ZxgVector3d(f[int(r)], f[int(r + 1)], f[int(r + 2)]); };
  double sum = 0.0;
  std::map<std::pair<std::uint32_t, std::uint32_t>, int> directed;
  for (const ZxTriangle& t : out)
  {
    const std::uint32_t r[3] = {t.corners[0].point, t.corners[1].point, t.corners[2].point};
    for (const std::uint32_t ref : r)
      ASSERT_TRUE(ref < 9 || ref >= poolStart) << "a reference outside the corners and the new points";
    const double a = Area(point(r[0]), point(r[1]), point(r[2]), normal);
    EXPECT_GT(a, 0.0) << "orientation kept";
    sum += a;
    for (int e = 0; e < 3; ++e)
      ++directed[{r[e], r[(e + 1) % 3]}];
  }
  // The new points are rounded to floats: the area moves by at most that rounding times the
  // lengths of the segments.
  double lengths = (c[1] - c[0]).Length() + (c[2] - c[1]).Length() + (c[0] - c[2]).Length();
  for (std::size_t s = 0; s + 1 < segments.size(); s += 2)
    lengths += (segments[s + 1] - segments[s]).Length();
  EXPECT_NEAR(sum, total, 1e-9 * total + eps * lengths);
  // Inner edges are shared by two triangles in opposite directions; outline edges by one.
  for (const auto& [edge, n] : directed)
  {
    EXPECT_EQ(n, 1);
    if (directed.count({edge.second, edge.first}) == 0)
    {
      const ZxgVector3d p = point(edge.first), q = point(edge.second);
      double best = 1e300;
      for (int i = 0; i < 3; ++i)
      {
        const ZxgVector3d a = c[i], b = c[(i + 1) % 3];
        const ZxgVector3d d = b - a;
        const double dp = (p - a).Cross(d).Length() / d.Length();
        const double dq = (q - a).Cross(d).Length() / d.Length();
        best = std::min(best, std::max(dp, dq));
      }
      EXPECT_LT(best, eps) << "an unshared edge off the outline";
    }
  }
  // Each segment is covered by output edges lying on it.
  for (std::size_t s = 0; s + 1 < segments.size(); s += 2)
  {
    const ZxgVector3d a = segments[s], b = segments[s + 1];
    const double len = (b - a).Length();
    if (len <= tolerance)
      continue;
    const ZxgVector3d d = (b - a) * (1.0 / len);
    double covered = 0.0;
    for (const auto& [edge, n] : directed)
    {
      if (edge.first > edge.second && directed.count({edge.second, edge.first}) != 0)
        continue; // count each inner edge once
      const ZxgVector3d p = point(edge.first), q = point(edge.second);
      const double sp = (p - a).Dot(d), sq = (q - a).Dot(d);
      const double off = std::max((p - a - d * sp).Length(), (q - a - d * sq).Length());
      if (off < eps && std::min(sp, sq) > -eps && std::max(sp, sq) < len + eps)
        covered += std::fabs(sq - sp);
    }
    EXPECT_NEAR(covered, len, 4 * eps) << "segment " << s / 2;
  }
}

ZxgVector3d Lerp(const ZxgVector3d& a, const ZxgVector3d& b, double t)
{
  return a + (b - a) * t;
}

TEST(ConstrainedTriangulation, TilesTriangleAlongRandomSegments)
{
  std::mt19937 random(20261229u);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int trial = 0; trial < 300; ++trial)
  {
    // A placed triangle, some of them far from the origin and tilted.
    const double scale = trial % 3 == 0 ? 1000.0 : 1.0;
    const ZxgVector3d shift(trial % 5 == 0 ? 500.0 : 0.0, 0.0, trial % 7 == 0 ? -250.0 : 0.0);
    ZxgVector3d c[3];
    for (int i = 0; i < 3; ++i)
      c[i] = shift + ZxgVector3d(unit(random), unit(random), unit(random) * 0.3) * scale;
    if ((c[1] - c[0]).Cross(c[2] - c[0]).Length() < 0.05 * scale * scale)
      continue;
    const auto inside = [&]() {
      double u = unit(random), v = unit(random);
      if (u + v > 1.0)
      {
        u = 1.0 - u;
        v = 1.0 - v;
      }
      return c[0] + (c[1] - c[0]) * u + (c[2] - c[0]) * v;
    };
    const auto onEdge = [&]() {
      const int e = int(unit(random) * 3.0) % 3;
      return Lerp(c[e], c[(e + 1) % 3], unit(random));
    };
    std::vector<ZxgVector3d> segments;
    const int count = 1 + trial % 6;
    for (int s = 0; s < count; ++s)
    {
      const int kind = int(unit(random) * 5.0);
      ZxgVector3d a = inside(), b = inside();
      if (kind == 1)
        a = onEdge(); // touching the outline
      if (kind == 2)
      {
        a = onEdge();
        b = onEdge(); // a chord
      }
      if (kind == 3 && !segments.empty())
        a = Lerp(segments[0], segments[1], unit(random)); // ending on another segment
      if (kind == 4)
      {
        const int e = trial % 3;
        a = Lerp(c[e], c[(e + 1) % 3], 0.2);
        b = Lerp(c[e], c[(e + 1) % 3], 0.7); // along the outline
      }
      segments.push_back(a);
      segments.push_back(b);
    }
    ZxPoolOfPoints pool;
    for (const ZxgVector3d& p : c)
      pool.AddPoint(float(p.x), float(p.y), float(p.z));
    // Re-read the corners as the pool holds them.
    const ZxTArray<float>& f = pool.GetCoordinates();
    for (int i = 0; i < 3; ++i)
      c[i] = ZxgVector3d(f[3 * i], f[3 * i + 1], f[3 * i + 2]);
    const std::uint32_t start = pool.GetCoordinates().GetCount();
    ZxTStructArray<ZxgVector3d> corners, list;
    for (const ZxgVector3d& p : c)
      corners.Add(p);
    for (const ZxgVector3d& p : segments)
      list.Add(p);
    ZxTArray<int> outline;
    outline.Add(0);
    outline.Add(1);
    outline.Add(2);
    const std::uint32_t refs[3] = {0, 3, 6};
    ZxSArray<ZxTriangle> out;
    ZxTArray<unsigned char> marks;
    // The working tolerance of the boolean: at least the float resolution of the coordinates.
    const double tolerance = 1.1920928955078125e-07 * (scale + std::fabs(shift.x) + std::fabs(shift.z));
    ASSERT_EQ(TriangulateTriangleWithSegments(pool, (c[1] - c[0]).Cross(c[2] - c[0]), c[0], c[1], c[2], outline,
                                              tolerance, corners, list, out, refs, &marks),
              0)
      << "trial " << trial;
    ASSERT_EQ(marks.GetCount(), out.GetCount());
    SCOPED_TRACE(trial);
    // Points are stored as floats: the checks allow their rounding.
    const double eps = 4e-7 * (scale + std::fabs(shift.x) + std::fabs(shift.z));
    CheckTiling(c, segments, tolerance, pool, out, start, eps);
  }
}

TEST(ConstrainedTriangulation, CornersReusedAndPointsWelded)
{
  ZxPoolOfPoints pool;
  pool.AddPoint(0, 0, 0);
  pool.AddPoint(4, 0, 0);
  pool.AddPoint(0, 4, 0);
  const ZxgVector3d c[3] = {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}};
  ZxTStructArray<ZxgVector3d> corners, list;
  for (const ZxgVector3d& p : c)
    corners.Add(p);
  // Two segments crossing at (1, 1), one of them ending within the tolerance of the other's end.
  list.Add(ZxgVector3d(0, 0, 0));
  list.Add(ZxgVector3d(2, 2, 0));
  list.Add(ZxgVector3d(2, 0, 0));
  list.Add(ZxgVector3d(0, 2, 0));
  list.Add(ZxgVector3d(2, 2 + 1e-9, 0));
  list.Add(ZxgVector3d(1, 3, 0));
  ZxTArray<int> outline;
  outline.Add(0);
  outline.Add(1);
  outline.Add(2);
  const std::uint32_t refs[3] = {0, 3, 6};
  ZxSArray<ZxTriangle> out;
  ASSERT_EQ(TriangulateTriangleWithSegments(pool, ZxgVector3d(0, 0, 1), c[0], c[1], c[2], outline, 1e-6, corners,
                                            list, out, refs),
            0);
  // New points: (2, 2) once, (2, 0), (0, 2), (1, 3) and the crossing (1, 1): five, appended.
  EXPECT_EQ(pool.GetPointCount(), 3u + 5u);
  bool sawCorner[3] = {false, false, false};
  for (const ZxTriangle& t : out)
  {
    for (const ZxVertexRef& v : t.corners)
    {
      if (v.point < 9)
        sawCorner[v.point / 3] = true;
      EXPECT_EQ(v.normal, 0xFFFFFFFFu);
    }
  }
  EXPECT_TRUE(sawCorner[0] && sawCorner[1] && sawCorner[2]);
  // Upside-down normal: the same tiling, every triangle turned.
  ZxPoolOfPoints pool2;
  pool2.AddPoint(0, 0, 0);
  pool2.AddPoint(4, 0, 0);
  pool2.AddPoint(0, 4, 0);
  ZxSArray<ZxTriangle> flipped;
  const ZxgVector3d d[3] = {c[0], c[2], c[1]};
  ZxTStructArray<ZxgVector3d> corners2;
  for (const ZxgVector3d& p : d)
    corners2.Add(p);
  const std::uint32_t refs2[3] = {0, 6, 3};
  ASSERT_EQ(TriangulateTriangleWithSegments(pool2, ZxgVector3d(0, 0, -1), d[0], d[1], d[2], outline, 1e-6, corners2,
                                            list, flipped, refs2),
            0);
  ASSERT_EQ(flipped.GetCount(), out.GetCount());
  const ZxTArray<float>& f = pool2.GetCoordinates();
  for (const ZxTriangle& t : flipped)
  {
    const ZxgVector3d p[3] = {{f[int(t.corners[0].point)], f[int(t.corners[0].point + 1)], 0},
                              {f[int(t.corners[1].point)], f[int(t.corners[1].point + 1)], 0},
                              {f[int(t.corners[2].point)], f[int(t.corners[2].point + 1)], 0}};
    EXPECT_LT((p[1] - p[0]).Cross(p[2] - p[0]).z, 0.0);
  }
}

TEST(ConstrainedTriangulation, EngineKeepsHolesOut)
{
  // A square with a square hole: eight triangles, area 16 - 4.
  ZxConstrainedTriangulation2d cdt;
  std::vector<int> outer, inner;
  for (const auto& p : {std::pair{0.0, 0.0}, {4.0, 0.0}, {4.0, 4.0}, {0.0, 4.0}})
    outer.push_back(cdt.AddPoint(p.first, p.second));
  for (const auto& p : {std::pair{1.0, 1.0}, {3.0, 1.0}, {3.0, 3.0}, {1.0, 3.0}})
    inner.push_back(cdt.AddPoint(p.first, p.second));
  cdt.AddLoop(outer);
  cdt.AddLoop(inner);
  ASSERT_EQ(cdt.Triangulate(), 0);
  double area = 0.0;
  for (const auto& t : cdt.GetTriangles())
  {
    const double* a = cdt.GetPoint(t.v[0]);
    const double* b = cdt.GetPoint(t.v[1]);
    const double* c = cdt.GetPoint(t.v[2]);
    area += 0.5 * ((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]));
  }
  EXPECT_EQ(cdt.GetTriangles().size(), 8u);
  EXPECT_DOUBLE_EQ(area, 12.0);
  // Without a loop there is no region.
  ZxConstrainedTriangulation2d empty;
  empty.AddPoint(0, 0);
  EXPECT_EQ(empty.Triangulate(), -1);
}
} // namespace

namespace
{
TEST(ConstrainedTriangulation, CornerSmallerThanTheToleranceStaysTiled)
{
  // A segment cutting off the corner (0.2639737, -0.7873767) of a mesh triangle: its ends lie
  // 1.3e-6 and 7.8e-6 from the corner, the first one within the tolerance 1e-6 of both edges at
  // the corner's line. The cut-off corner is a triangle of its own; none is lost.
  ZxPoolOfPoints pool;
  const float corners[3][3] = {
    {0.3934362f, -0.6555468f, 0.6990536f}, {0.2654859f, -0.6820589f, 0.7409614f}, {0.2639737f, -0.7873767f, 0.6571783f}};
  ZxgVector3d c[3];
  ZxTStructArray<ZxgVector3d> cornerArray, list;
  for (int i = 0; i < 3; ++i)
  {
    pool.AddPoint(corners[i][0], corners[i][1], corners[i][2]);
    c[i] = ZxgVector3d(corners[i][0], corners[i][1], corners[i][2]);
    cornerArray.Add(c[i]);
  }
  list.Add(ZxgVector3d(0.263973731, -0.787375441, 0.657179345));
  list.Add(ZxgVector3d(0.263979179, -0.787371136, 0.65718011));
  ZxTArray<int> outline;
  outline.Add(0);
  outline.Add(1);
  outline.Add(2);
  const std::uint32_t refs[3] = {0, 3, 6};
  ZxSArray<ZxTriangle> out;
  ASSERT_EQ(TriangulateTriangleWithSegments(pool, (c[1] - c[0]).Cross(c[2] - c[0]), c[0], c[1], c[2], outline, 1e-6,
                                            cornerArray, list, out, refs),
            0);
  EXPECT_EQ(out.GetCount(), 3u);
  bool cornerUsed = false;
  for (const ZxTriangle& t : out)
  {
    for (const ZxVertexRef& v : t.corners)
      cornerUsed = cornerUsed || v.point == 6;
  }
  EXPECT_TRUE(cornerUsed);
}
} // namespace
