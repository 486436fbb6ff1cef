// The point, segment and triangle distances at every scale beside CGAL's exact kernel: sizes from
// a micrometre to a thousand kilometres, turned by seeded rotations and moved away from the origin,
// with triangles thin only through rounding (a corner computed on the opposite edge), thin ones,
// exactly flat ones, and segments parallel or nearly so. The exact distance is taken between the
// very doubles the functions get.
#include <gtest/gtest.h>

// CGAL's lazy-kernel converters trip GCC 12's flow analysis; the warning is about its headers.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include <algorithm>
#include <cmath>
#include <random>

#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/intersections.h>
#include <CGAL/squared_distance_3.h>

#include "foundation/ZxTriangleDistances.h"

namespace
{
using EK = CGAL::Exact_predicates_exact_constructions_kernel;

EK::Point_3 ToExact(const double p[3])
{
  return EK::Point_3(p[0], p[1], p[2]);
}

// A triangle as CGAL measures it: a true triangle, else the segment between its two farthest
// corners (exactly flat), else a point.
struct ExactShape
{
  explicit ExactShape(const double v[9])
  {
    const EK::Point_3 a = ToExact(v), b = ToExact(v + 3), c = ToExact(v + 6);
    if (!CGAL::collinear(a, b, c))
    {
      isTriangle = true;
      triangle = EK::Triangle_3(a, b, c);
      return;
    }
    const EK::Point_3* ends[3][2] = {{&a, &b}, {&a, &c}, {&b, &c}};
    int longest = 0;
    for (int i = 1; i < 3; ++i)
      if (CGAL::squared_distance(*ends[i][0], *ends[i][1]) >
          CGAL::squared_distance(*ends[longest][0], *ends[longest][1]))
        longest = i;
    segment = EK::Segment_3(*ends[longest][0], *ends[longest][1]);
  }
  bool isTriangle = false;
  EK::Triangle_3 triangle;
  EK::Segment_3 segment;
};

EK::FT SqDistance(const EK::Point_3& p, const ExactShape& shape)
{
  if (shape.isTriangle)
    return CGAL::squared_distance(p, shape.triangle);
  if (shape.segment.is_degenerate())
    return CGAL::squared_distance(p, shape.segment.source());
  return CGAL::squared_distance(p, shape.segment);
}

EK::FT SqDistance(const EK::Segment_3& a, const EK::Segment_3& b)
{
  if (a.is_degenerate())
    return b.is_degenerate() ? CGAL::squared_distance(a.source(), b.source())
                             : CGAL::squared_distance(a.source(), b);
  if (b.is_degenerate())
    return CGAL::squared_distance(b.source(), a);
  return CGAL::squared_distance(a, b);
}

// Segment against triangle: 0 when they meet, else the least of the segment's ends against the
// triangle and of the segment against the triangle's edges.
EK::FT SqDistance(const EK::Segment_3& s, const ExactShape& shape)
{
  if (!shape.isTriangle)
    return SqDistance(s, shape.segment);
  if (!s.is_degenerate() && CGAL::do_intersect(s, shape.triangle))
    return 0;
  EK::FT best = std::min(SqDistance(s.source(), shape), SqDistance(s.target(), shape));
  for (int i = 0; i < 3; ++i)
    best = std::min(best, SqDistance(s, EK::Segment_3(shape.triangle.vertex(i), shape.triangle.vertex(i + 1))));
  return best;
}

EK::FT SqDistance(const ExactShape& a, const ExactShape& b)
{
  if (a.isTriangle && b.isTriangle)
    return CGAL::squared_distance(a.triangle, b.triangle);
  if (!a.isTriangle)
    return SqDistance(a.segment, b);
  return SqDistance(b.segment, a);
}

struct Frame
{
  double r[3][3];
  double offset[3];
  void Place(const double local[3], double out[3]) const
  {
    for (int i = 0; i < 3; ++i)
      out[i] = offset[i] + r[i][0] * local[0] + r[i][1] * local[1] + r[i][2] * local[2];
  }
};

// A seeded rotation (unit quaternion) and an offset of `far` times the scale.
Frame MakeFrame(std::mt19937& gen, double scale, double far)
{
  std::normal_distribution<double> n(0.0, 1.0);
  double q[4] = {n(gen), n(gen), n(gen), n(gen)};
  const double len = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
  for (double& v : q)
    v /= len;
  const double w = q[0], x = q[1], y = q[2], z = q[3];
  Frame f{{{1 - 2 * (y * y + z * z), 2 * (x * y - w * z), 2 * (x * z + w * y)},
           {2 * (x * y + w * z), 1 - 2 * (x * x + z * z), 2 * (y * z - w * x)},
           {2 * (x * z - w * y), 2 * (y * z + w * x), 1 - 2 * (x * x + y * y)}},
          {far * scale * 3.162952, far * scale * 0.2450672, -far * scale * 2.1195012}};
  return f;
}

enum class Shape
{
  Generic,
  ThinByRounding,  // the third corner computed on the first edge
  Thin,            // the third corner 1e-10 of the size off the first edge
  Flat,            // the third corner equal to the second
  Long             // 100 times longer than wide
};

// A triangle of the given kind and size, placed by the frame.
void MakeTriangle(std::mt19937& gen, Shape shape, double scale, const Frame& frame, double out[9])
{
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  double local[9];
  for (double& v : local)
    v = scale * u(gen);
  if (shape == Shape::Long)
  {
    local[3] = local[0] + 100.0 * scale;
    local[6] = local[0] + 50.0 * scale;
    local[7] = local[1] + 0.5 * scale;
  }
  double placed[9];
  for (int i = 0; i < 3; ++i)
    frame.Place(local + 3 * i, placed + 3 * i);
  if (shape == Shape::ThinByRounding || shape == Shape::Thin)
  {
    const double w = 0.25 + 0.5 * std::fabs(u(gen));
    for (int k = 0; k < 3; ++k)
      placed[6 + k] = placed[k] + w * (placed[3 + k] - placed[k]);
    if (shape == Shape::Thin)
    {
      double lift[3] = {0.0, 0.0, 1e-10 * scale}, moved[3];
      Frame turn = frame;
      turn.offset[0] = turn.offset[1] = turn.offset[2] = 0.0;
      turn.Place(lift, moved);
      for (int k = 0; k < 3; ++k)
        placed[6 + k] += moved[k];
    }
  }
  if (shape == Shape::Flat)
    std::copy(placed + 3, placed + 6, placed + 6);
  std::copy(placed, placed + 9, out);
}

// Distances are compared, not their squares: what rounding may change is a length, a small
// multiple of the double resolution of the coordinates.
void ExpectSameDistance(double ours, const EK::FT& exact, double resolution, const char* what, int k)
{
  const double reference = std::sqrt(CGAL::to_double(exact));
  EXPECT_NEAR(std::sqrt(ours), reference, resolution) << what << " case " << k;
}

struct SweepCase
{
  double scale;
  double far;  // offset from the origin, in sizes
  Shape shape;
};
} // namespace

TEST(ZxTriangleDistanceScaleReference, PointTriangleSegmentAndTrianglePairsAtEveryScale)
{
  std::vector<SweepCase> cases;
  for (double scale : {1e-6, 1e-3, 1.0, 1e3, 1e6})
    for (double far : {0.0, 1e3})
      for (Shape shape : {Shape::Generic, Shape::ThinByRounding, Shape::Thin, Shape::Flat, Shape::Long})
        cases.push_back({scale, far, shape});

  std::mt19937 gen(2026);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  int k = 0;
  for (const SweepCase& c : cases)
  {
    for (int trial = 0; trial < 60; ++trial, ++k)
    {
      const Frame frame = MakeFrame(gen, c.scale, c.far);
      // What rounding may move: a few units in the last place of the coordinates.
      const double resolution = 1e-12 * c.scale * (1.0 + c.far) * (c.shape == Shape::Long ? 100.0 : 1.0);
      double a[9], b[9];
      MakeTriangle(gen, c.shape, c.scale, frame, a);
      MakeTriangle(gen, Shape::Generic, c.scale, frame, b);
      const ExactShape ea(a), eb(b);

      double localP[3] = {2.0 * c.scale * u(gen), 2.0 * c.scale * u(gen), 2.0 * c.scale * u(gen)};
      double p[3];
      frame.Place(localP, p);
      ExpectSameDistance(SqDistPointTriangle(a, p), SqDistance(ToExact(p), ea), resolution, "point/triangle", k);
      double E0[3], E1[3], s = 0.0, t = 0.0;
      for (int i = 0; i < 3; ++i)
      {
        E0[i] = a[3 + i] - a[i];
        E1[i] = a[6 + i] - a[i];
      }
      const double withParameters = SqDistPointTriangleParam(p, a, a + 3, a + 6, E0, E1, s, t);
      ExpectSameDistance(withParameters, SqDistance(ToExact(p), ea), resolution, "point/triangle (s, t)", k);
      if (ea.isTriangle)
      {
        // The parameters name a triangle point at the distance answered.
        double foot[3], d2 = 0.0;
        for (int i = 0; i < 3; ++i)
        {
          foot[i] = a[i] + s * E0[i] + t * E1[i];
          d2 += (foot[i] - p[i]) * (foot[i] - p[i]);
        }
        EXPECT_GE(s, 0.0);
        EXPECT_GE(t, 0.0);
        EXPECT_LE(s + t, 1.0 + 1e-12);
        EXPECT_NEAR(std::sqrt(d2), std::sqrt(withParameters), resolution) << k;
      }

      double r = 0.0, v = 0.0, w = 0.0;
      const EK::Segment_3 sb(ToExact(b), ToExact(b + 3));
      ExpectSameDistance(SqDistSegmentTriangle(b, b + 3, a, a + 3, a + 6, 1e-12, r, s, t), SqDistance(sb, ea),
                         resolution, "segment/triangle", k);
      const EK::Segment_3 sa(ToExact(a), ToExact(a + 6));
      ExpectSameDistance(SqDistSegmentSegment(a, a + 6, b, b + 3, 1e-12, s, t), SqDistance(sa, sb), resolution,
                         "segment/segment", k);
      ExpectSameDistance(SqDistTriangleTriangle(a, a + 3, a + 6, b, b + 3, b + 6, 1e-12, s, t, v, w),
                         SqDistance(ea, eb), resolution, "triangle/triangle", k);
    }
  }
}

TEST(ZxTriangleDistanceScaleReference, ParallelAndNearlyParallelSegmentsAtEveryLength)
{
  std::mt19937 gen(7);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  int k = 0;
  for (double length : {1.0, 100.0, 1e4, 1e6})
    for (double angle : {0.0, 1e-9, 1e-7, 1e-5})
      for (int trial = 0; trial < 20; ++trial, ++k)
      {
        // Segments along local x, a unit apart, overlapping over part of their length; the second
        // turned by angle about the z axis; the pair turned and moved as a whole.
        const Frame frame = MakeFrame(gen, 1.0, 100.0 * std::fabs(u(gen)));
        const double shift = length * u(gen);
        const double lp0[3] = {0.0, 0.0, 0.0}, lp1[3] = {length, 0.0, 0.0};
        const double lq0[3] = {shift, 1.0, 0.0};
        const double lq1[3] = {shift + length * std::cos(angle), 1.0 + length * std::sin(angle), 0.0};
        double p0[3], p1[3], q0[3], q1[3];
        frame.Place(lp0, p0);
        frame.Place(lp1, p1);
        frame.Place(lq0, q0);
        frame.Place(lq1, q1);
        double s = 0.0, t = 0.0;
        const double ours = SqDistSegmentSegment(p0, p1, q0, q1, 1e-12, s, t);
        const EK::FT exact = SqDistance(EK::Segment_3(ToExact(p0), ToExact(p1)), EK::Segment_3(ToExact(q0), ToExact(q1)));
        ExpectSameDistance(ours, exact, 1e-9 * (1.0 + length), "parallel segments", k);
        // The parameters name the pair of points at that distance.
        double d2 = 0.0;
        for (int i = 0; i < 3; ++i)
        {
          const double g = (p0[i] + s * (p1[i] - p0[i])) - (q0[i] + t * (q1[i] - q0[i]));
          d2 += g * g;
        }
        EXPECT_NEAR(std::sqrt(d2), std::sqrt(ours), 1e-9 * (1.0 + length)) << k;
      }
}
