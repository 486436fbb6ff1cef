/*
 * Checks the geometry value types against hand-computed cases and seeded random ones, with exact
 * comparison where the arithmetic allows it and tolerances elsewhere. Boxes and intervals share an
 * inverted range as their empty value, and many cases pin down where NaN ends up. Points go as row
 * vectors through a 4x4 matrix whose elements 12 to 14 are the translation; a placement expresses
 * such a mapping as a location and three axes, and one test takes matrices apart into placements.
 * Failure paths are checked for what they leave in the outputs as well as for the return code. The
 * tests share only constants and helpers, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include <zx/geom/ZxFloatRounding.h>
#include <zx/geom/ZxMatrix.h>
#include <zx/geom/ZxgAxis2Placement.h>
#include <zx/geom/ZxgBoundingBox.h>
#include <zx/geom/ZxgDomain.h>
#include <zx/geom/ZxgInterval.h>
#include <zx/geom/ZxgLine.h>
#include <zx/geom/ZxgMeasures.h>
#include <zx/geom/ZxgVector3d.h>

namespace
{
// The corners are passed on as given, without sorting, so a test can build an inverted or NaN box
// on purpose.
ZxgBoundingBox Box(double x0, double y0, double z0, double x1, double y1, double z1)
{
  return ZxgBoundingBox(ZxgVector3d(x0, y0, z0), ZxgVector3d(x1, y1, z1));
}

// Empty has one exact representation, inverted on x only and zero on y and z. Comparing the
// corners as well as IsValid() tells it from other invalid boxes.
void ExpectEmptyBox(const ZxgBoundingBox& b)
{
  EXPECT_EQ(b.min, ZxgVector3d(1.0, 0.0, 0.0));
  EXPECT_EQ(b.max, ZxgVector3d(-1.0, 0.0, 0.0));
  EXPECT_FALSE(b.IsValid());
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();
} // namespace

TEST(ZxGeomBox, DefaultIsTheEmptyBoxAndNaNIsInvalid)
{
  ExpectEmptyBox(ZxgBoundingBox());
  // Equal corners make a valid box, a single point; only min above max on some axis is inverted.
  EXPECT_TRUE(Box(0, 0, 0, 0, 0, 0).IsValid());
  EXPECT_FALSE(Box(0, 0, 0, 1, kNaN, 1).IsValid());
  // Only z is inverted here, from 2 to 1, and one bad axis is enough.
  EXPECT_FALSE(Box(0, 0, 2, 1, 1, 1).IsValid());
}

TEST(ZxGeomBox, AddPointStartsAtThePointThenWidensOneAxis)
{
  ZxgBoundingBox b;
  const double p[3] = {1, 2, 3};
  // The box is still empty here, so its corners must be replaced and not merged: widening from
  // them would leave min at (1, 0, 0) instead of (1, 2, 3).
  EXPECT_EQ(b.AddPoint(p, true), 0);
  EXPECT_EQ(b.min, ZxgVector3d(1, 2, 3));
  EXPECT_EQ(b.max, ZxgVector3d(1, 2, 3));
  const double q[3] = {1, 5, 3};
  EXPECT_EQ(b.AddPoint(q, true), 0);
  EXPECT_EQ(b.min, ZxgVector3d(1, 2, 3));
  EXPECT_EQ(b.max, ZxgVector3d(1, 5, 3));
  // x lowers min to -1 and z raises max to 7, while y = 4 already lies within 2 to 5 and changes
  // nothing.
  const double r[3] = {-1, 4, 7};
  b.AddPoint(r, true);
  EXPECT_EQ(b.min, ZxgVector3d(-1, 2, 3));
  EXPECT_EQ(b.max, ZxgVector3d(1, 5, 7));
  // Without extend the box becomes the point, whatever it held.
  b.AddPoint(p, false);
  EXPECT_EQ(b.min, ZxgVector3d(1, 2, 3));
  EXPECT_EQ(b.max, ZxgVector3d(1, 2, 3));
}

TEST(ZxGeomBox, AddBoxKeepsTheEmptyConvention)
{
  ZxgBoundingBox e1, e2;
  e1.min = ZxgVector3d(5, 5, 5); // some other invalid box
  // Neither operand is valid, so the call fails, and the target is also reset from its odd corners
  // to the one empty representation.
  EXPECT_EQ(e1.AddBox(e2), -1);
  ExpectEmptyBox(e1);

  ZxgBoundingBox a;
  const ZxgBoundingBox v = Box(0, 1, 2, 3, 4, 5);
  EXPECT_EQ(a.AddBox(v), 0);
  EXPECT_EQ(a.min, v.min);
  EXPECT_EQ(a.max, v.max);

  ZxgBoundingBox c = v;
  // An empty operand must be skipped: a plain per-axis minimum with its zero y would pull min.y
  // from 1 down to 0.
  EXPECT_EQ(c.AddBox(ZxgBoundingBox()), 0);
  EXPECT_EQ(c.min, v.min);
  EXPECT_EQ(c.max, v.max);

  // Each axis is merged separately: x becomes -1 to 3, y becomes 1 to 9, and z stays 2 to 5
  // because 2 to 3 lies within it.
  EXPECT_EQ(c.AddBox(Box(-1, 2, 2, 1, 9, 3)), 0);
  EXPECT_EQ(c.min, ZxgVector3d(-1, 1, 2));
  EXPECT_EQ(c.max, ZxgVector3d(3, 9, 5));
}

TEST(ZxGeomBox, DisjointUsesClosedIntervals)
{
  const ZxgBoundingBox unit = Box(0, 0, 0, 1, 1, 1);
  // The boxes share just the corner (1, 1, 1), which counts as contact.
  EXPECT_FALSE(AreBoxesDisjoint(unit, Box(1, 1, 1, 2, 2, 2)));
  // A gap on one axis separates the boxes even though y and z overlap.
  EXPECT_TRUE(AreBoxesDisjoint(unit, Box(1.0000001, 0, 0, 2, 2, 2)));
  EXPECT_TRUE(AreBoxesDisjoint(unit, Box(0, 0, -2, 1, 1, -0.5)));
  EXPECT_TRUE(AreBoxesDisjoint(unit, ZxgBoundingBox()));
  EXPECT_TRUE(AreBoxesDisjoint(ZxgBoundingBox(), unit));
  EXPECT_FALSE(AreBoxesDisjoint(unit, Box(0.5, 0.5, 0.5, 0.5, 0.5, 0.5)));
  // A NaN box is invalid but, every comparison failing, not disjoint: conservative for clashes.
  EXPECT_FALSE(AreBoxesDisjoint(unit, Box(kNaN, 0, 0, 1, 1, 1)));
}

TEST(ZxGeomBox, IntersectWithLineGivesEntryAndExit)
{
  const ZxgBoundingBox b = Box(0, 0, 0, 2, 1, 1);
  double t1 = 7, t2 = 7;
  // Along x through the middle: enters at x = 0, leaves at x = 2.
  EXPECT_EQ(b.Intersect(ZxgLine(ZxgVector3d(-1, 0.5, 0.5), ZxgVector3d(1, 0, 0)), t1, t2), 0);
  // x = -1 + t reaches 0 at t = 1 and 2 at t = 3.
  EXPECT_DOUBLE_EQ(t1, 1.0);
  EXPECT_DOUBLE_EQ(t2, 3.0);
  // Parameters count in the direction's length; the line runs both ways.
  EXPECT_EQ(b.Intersect(ZxgLine(ZxgVector3d(5, 0.5, 0.5), ZxgVector3d(2, 0, 0)), t1, t2), 0);
  // x = 5 + 2t is 2 at t = -1.5 and 0 at t = -2.5. The smaller parameter comes first, and negative
  // ones are valid because the line is not a ray.
  EXPECT_DOUBLE_EQ(t1, -2.5);
  EXPECT_DOUBLE_EQ(t2, -1.5);
  // Diagonal through the corner region.
  EXPECT_EQ(b.Intersect(ZxgLine(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 1)), t1, t2), 0);
  EXPECT_DOUBLE_EQ(t1, 0.0);
  // The y and z slabs end at t = 1, before x reaches 2, so the earliest exit decides.
  EXPECT_DOUBLE_EQ(t2, 1.0);
  // Touching an edge of the box counts (closed box).
  EXPECT_EQ(b.Intersect(ZxgLine(ZxgVector3d(-1, 1, 1), ZxgVector3d(1, 0, 0)), t1, t2), 0);
  // Parallel to an axis outside the slab, a miss, a zero direction, an empty box.
  t1 = t2 = 7;
  EXPECT_NE(b.Intersect(ZxgLine(ZxgVector3d(0, 1.5, 0.5), ZxgVector3d(1, 0, 0)), t1, t2), 0);
  // y lies within 0 to 1 for t from -3 to -2, but x lies within 0 to 2 for t from 0 to 2. Each
  // slab is crossed, yet the ranges never overlap.
  EXPECT_NE(b.Intersect(ZxgLine(ZxgVector3d(0, 3, 0), ZxgVector3d(1, 1, 0)), t1, t2), 0);
  EXPECT_NE(b.Intersect(ZxgLine(ZxgVector3d(1, 0.5, 0.5), ZxgVector3d(0, 0, 0)), t1, t2), 0);
  EXPECT_NE(ZxgBoundingBox().Intersect(ZxgLine(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 0, 0)), t1, t2), 0);
  // The outputs were set to 7 before the four failing calls, so this shows that a miss writes
  // neither parameter.
  EXPECT_EQ(t1, 7);
  EXPECT_EQ(t2, 7);
}

// Compares the analytic result with point sampling on random lines. The fixed seed makes a failing
// k repeatable.
TEST(ZxGeomBox, IntersectAgreesWithSampledLine)
{
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> u(-2.0, 2.0);
  const ZxgBoundingBox b = Box(-0.5, -0.3, -0.7, 0.4, 0.6, 0.2);
  auto inside = [&](const ZxgVector3d& p) {
    // The entry and exit points lie on a face only up to rounding, so the containment check allows
    // a small margin.
    const double m = 1e-9;
    return p.x >= b.min.x - m && p.x <= b.max.x + m && p.y >= b.min.y - m && p.y <= b.max.y + m &&
           p.z >= b.min.z - m && p.z <= b.max.z + m;
  };
  for (int k = 0; k < 500; ++k)
  {
    const ZxgLine line(ZxgVector3d(u(rng), u(rng), u(rng)), ZxgVector3d(u(rng), u(rng), u(rng)));
    double t1 = 0, t2 = 0;
    const bool met = b.Intersect(line, t1, t2) == 0;
    if (met)
    {
      ASSERT_LE(t1, t2);
      EXPECT_TRUE(inside(line.PointAt(t1)));
      EXPECT_TRUE(inside(line.PointAt(t2)));
      EXPECT_TRUE(inside(line.PointAt(0.5 * (t1 + t2))));
      // Stepping 1e-3 in t beyond either end must leave the box. That moves the point by 1e-3
      // times the direction component across the face, which has to exceed the 1e-9 margin for the
      // check to hold.
      EXPECT_FALSE(inside(line.PointAt(t1 - 1e-3)));
      EXPECT_FALSE(inside(line.PointAt(t2 + 1e-3)));
    }
    else
    {
      // A reported miss is tested by walking t from -4 to 4 in steps of 1e-3. This can disprove a
      // miss but not prove one, since a short crossing may fall between samples or beyond the
      // range.
      for (int i = -4000; i <= 4000; ++i)
        ASSERT_FALSE(inside(line.PointAt(i * 1e-3))) << k;
    }
  }
}

// Rounding to single precision, checked against rounding the 53-bit significand to 24 bits by
// hand (ties to even), on adjacent coordinates as a placed corner holds them.
TEST(ZxGeomVector, CoordinatesRoundToTheNearestFloatInEveryBuild)
{
  // Scaling the significand by 2^24 leaves the bits a float can hold as the integer part, and
  // nearbyint rounds the rest, ties to even in the default rounding mode. For 1 + 2^-24 the scaled
  // value is 8388608.5, which goes to 8388608 and gives 1; for 1 + 3 * 2^-24 it is 8388609.5,
  // which goes to 8388610 and gives 1 + 2^-22. It models neither float overflow nor subnormals, so
  // cases must stay in the normal range.
  auto reference = [](double v) {
    int exponent = 0;
    const double significand = std::frexp(v, &exponent);  // 0.5 <= |significand| < 1
    return std::ldexp(std::nearbyint(std::ldexp(significand, 24)), exponent - 24);
  };
  const double cases[][3] = {
    {0.1, 1.0 / 3.0, -2.0 / 7.0},
    {-0.90211303259030728, -3.9021130325903073, 2.9021130325903073},
    {1e6 + 0.123456789, -123.456789, 7.0000001},
    {1.0 + std::ldexp(1.0, -24), 1.0 + 3 * std::ldexp(1.0, -24), -1.0 - std::ldexp(1.0, -24)},  // ties to even
  };
  for (const auto& c : cases)
  {
    double p[3] = {c[0], c[1], c[2]};
    // The array form rounds three coordinates in place and the scalar form returns one value. Both
    // must match the reference exactly, hence the comparison without tolerance.
    ZxRoundToFloat(p);
    const double one[3] = {ZxRoundToFloat(c[0]), ZxRoundToFloat(c[1]), ZxRoundToFloat(c[2])};
    for (int i = 0; i < 3; ++i)
    {
      EXPECT_EQ(p[i], reference(c[i])) << c[i];
      EXPECT_EQ(one[i], reference(c[i])) << c[i];
    }
  }
}

TEST(ZxGeomVector, NormalizeThresholdAndResult)
{
  ZxgVector3d v(3, 0, 4);
  EXPECT_EQ(v.Normalize(), 0);
  // The expectation is spelled as a product with the reciprocal because it is compared exactly: 3
  // * (1.0 / 5.0) differs from 3.0 / 5.0 in the last bit.
  EXPECT_EQ(v.x, 3.0 * (1.0 / 5.0));
  EXPECT_EQ(v.z, 4.0 * (1.0 / 5.0));
  ZxgVector3d tiny(0, 0, 1e-12); // square exactly 1e-24: not greater
  EXPECT_EQ(tiny.Normalize(), -1);
  // A failed Normalize() sets the vector to zero, so a caller that needs the old value must keep a
  // copy.
  EXPECT_EQ(tiny, ZxgVector3d(0, 0, 0));
  ZxgVector3d justAbove(0, 0, 1.0000001e-12);
  EXPECT_EQ(justAbove.Normalize(), 0);
  EXPECT_DOUBLE_EQ(justAbove.z, 1.0);
  ZxgVector3d nan(kNaN, 0, 0);
  // NaN is not greater than the threshold either, so it gets the same failure and the same zero
  // result as a vector that is too short.
  EXPECT_EQ(nan.Normalize(), -1);
  EXPECT_EQ(nan, ZxgVector3d(0, 0, 0));
}

TEST(ZxGeomVector, ConstantsAndArithmetic)
{
  EXPECT_EQ(ZxgVector3d::Origin, ZxgVector3d(0, 0, 0));
  EXPECT_EQ(ZxgVector3d::UnitX, ZxgVector3d(1, 0, 0));
  EXPECT_EQ(ZxgVector3d::UnitY, ZxgVector3d(0, 1, 0));
  EXPECT_EQ(ZxgVector3d::UnitZ, ZxgVector3d(0, 0, 1));
  EXPECT_EQ(ZxgVector3d::UnitX.Cross(ZxgVector3d::UnitY), ZxgVector3d::UnitZ);
  // 1 * 4 + 2 * -5 + 3 * 6 = 12; small integers are exact in double, so no tolerance is needed.
  EXPECT_EQ(ZxgVector3d(1, 2, 3).Dot(ZxgVector3d(4, -5, 6)), 12.0);
  EXPECT_EQ(ZxgVector3d(1, 2, 3) - 2.0 * ZxgVector3d(1, 1, 1), ZxgVector3d(-1, 0, 1));
}

TEST(ZxGeomPlacement, DefaultFrameAndInit)
{
  ZxgAxis2Placement p;
  // Moved off the origin first, so that the reset by InitDefaultFrame() is visible.
  p.location = ZxgVector3d(9, 9, 9);
  EXPECT_EQ(p.InitDefaultFrame(), &p);
  EXPECT_EQ(p.location, ZxgVector3d::Origin);
  EXPECT_EQ(p.zAxis, ZxgVector3d::UnitZ);
  EXPECT_EQ(p.yAxis, ZxgVector3d::UnitY);
  EXPECT_EQ(p.xAxis, ZxgVector3d::UnitX);

  // A skew Y direction is made orthogonal; the frame is right-handed.
  EXPECT_EQ(p.Init(ZxgVector3d(1, 2, 3), ZxgVector3d(0, 2, 0), ZxgVector3d(-1, 5, 0), 0), 0);
  EXPECT_EQ(p.location, ZxgVector3d(1, 2, 3));
  // X is (0, 2, 0) scaled to unit length. Removing from (-1, 5, 0) its part along X, (0, 5, 0),
  // leaves Y = (-1, 0, 0), and X cross Y gives Z = (0, 0, 1).
  EXPECT_NEAR((p.xAxis - ZxgVector3d(0, 1, 0)).Length(), 0.0, 1e-15);
  EXPECT_NEAR((p.yAxis - ZxgVector3d(-1, 0, 0)).Length(), 0.0, 1e-15);
  EXPECT_NEAR((p.zAxis - ZxgVector3d(0, 0, 1)).Length(), 0.0, 1e-15);

  // Degenerate directions are refused and leave the placement as it was.
  const ZxgAxis2Placement before = p;
  EXPECT_EQ(p.Init(ZxgVector3d(), ZxgVector3d(0, 0, 0), ZxgVector3d(0, 1, 0)), -1);
  EXPECT_EQ(p.Init(ZxgVector3d(), ZxgVector3d(1, 0, 0), ZxgVector3d(0, 0, 0)), -1);
  // Y runs opposite to X, so nothing is left once its part along X is removed, although neither
  // direction is zero.
  EXPECT_EQ(p.Init(ZxgVector3d(), ZxgVector3d(1, 0, 0), ZxgVector3d(-3, 0, 0)), -1);
  EXPECT_EQ(p.location, before.location);
  EXPECT_EQ(p.xAxis, before.xAxis);
  EXPECT_EQ(p.zAxis, before.zAxis);
}

// Mapping a local point out and back through the inverted placement must return it, and inverting
// twice must restore the placement.
TEST(ZxGeomPlacement, InvertUndoesThePlacementAndTranslateMovesIt)
{
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> u(-3.0, 3.0);
  for (int k = 0; k < 100; ++k)
  {
    ZxgAxis2Placement p;
    ASSERT_EQ(p.Init(ZxgVector3d(u(rng), u(rng), u(rng)), ZxgVector3d(u(rng), u(rng), u(rng)),
                     ZxgVector3d(u(rng), u(rng), u(rng))),
              0);
    ZxgAxis2Placement inverse = p;
    EXPECT_EQ(inverse.Invert(), 0);
    const ZxgVector3d local(u(rng), u(rng), u(rng));
    const ZxgVector3d back = inverse.ToWorld(p.ToWorld(local));
    EXPECT_NEAR((back - local).Length(), 0.0, 1e-12);
    inverse.Invert();
    // The location goes through products and sums in both inversions and gets the wider tolerance.
    // Inverting an orthonormal frame only transposes its axes, so these are held to 1e-15.
    EXPECT_NEAR((inverse.location - p.location).Length(), 0.0, 1e-12);
    EXPECT_NEAR((inverse.xAxis - p.xAxis).Length(), 0.0, 1e-15);
  }
  ZxgAxis2Placement q;
  EXPECT_EQ(q.Translate(ZxgVector3d(1, -2, 3)), 0);
  EXPECT_EQ(q.location, ZxgVector3d(1, -2, 3));
  EXPECT_EQ(q.xAxis, ZxgVector3d::UnitX);
}

TEST(ZxGeomPlacement, DeletedThroughTheBaseWithGlobalNew)
{
  ZxgAxis2Placement* p = new ZxgAxis2Placement();
  // EXPECT rather than ASSERT lets a failure here continue to the delete below.
  EXPECT_EQ(p->zAxis, ZxgVector3d::UnitZ);
  delete p; // ASan checks the pairing
}

TEST(ZxGeomIntervalAndDomain, EmptyConventionAndWidths)
{
  ZxgInterval i;
  // The same inverted 1 to -1 range that the empty box uses on x.
  EXPECT_EQ(i.start, 1.0);
  EXPECT_EQ(i.end, -1.0);
  EXPECT_TRUE(i.IsEmpty());
  EXPECT_FALSE(i.IsValid());
  EXPECT_TRUE(ZxgInterval(2, 2).IsValid());
  EXPECT_FALSE(ZxgInterval(0, kNaN).IsValid());
  EXPECT_TRUE(ZxgInterval(0, 1).Contains(1.0));
  EXPECT_FALSE(ZxgInterval(0, 1).Contains(1.0000001));

  ZxgDomain d;
  EXPECT_FALSE(d.IsValid());
  // The argument order is both starts, then both ends: u runs from 0 to 360 and v from -1 to 4.
  const ZxgDomain cyl(0.0, -1.0, 360.0, 4.0);
  EXPECT_TRUE(cyl.IsValid());
  EXPECT_EQ(cyl.UWidth(), 360.0);
  EXPECT_EQ(cyl.VWidth(), 5.0);
  EXPECT_EQ(cyl.GetVInterval().start, -1.0);
  EXPECT_EQ(cyl.GetUInterval().end, 360.0);
  // A corner of the domain belongs to it, since both ranges are closed.
  EXPECT_TRUE(cyl.Contains(360.0, -1.0));
  EXPECT_FALSE(cyl.Contains(10.0, 4.5));
}

TEST(ZxGeomMatrix, TransformPointRowVectorsAndAliasing)
{
  // Each group of four is a row: x maps to y, y to -x, z to twice z, followed by the translation
  // (10, 20, 30).
  double v[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 2, 0, 10, 20, 30, 1};
  const ZxMatrix m(v);
  const double p[3] = {1, 2, 3};
  double out[3];
  // The last argument chooses whether the translation is added. The point (1, 2, 3) gives (8, 21,
  // 36) with it and (-2, 1, 6) without it, as needed for a direction.
  TransformPoint(&m, p, out, true);
  EXPECT_EQ(out[0], 1 * 0 + 2 * -1 + 3 * 0 + 10.0);
  EXPECT_EQ(out[1], 1 * 1 + 0 + 0 + 20.0);
  EXPECT_EQ(out[2], 3 * 2 + 30.0);
  TransformPoint(&m, p, out, false);
  EXPECT_EQ(out[0], -2.0);
  EXPECT_EQ(out[1], 1.0);
  EXPECT_EQ(out[2], 6.0);
  double same[3] = {1, 2, 3};
  // Input and output are the same array, so all coordinates must be read before any is stored.
  // Otherwise y would use the new x of 8 and become 28 instead of 21.
  TransformPoint(m, same, same, true);
  // out still holds the result without translation and is recomputed for the comparison.
  TransformPoint(&m, p, out, true);
  EXPECT_EQ(same[0], out[0]);
  EXPECT_EQ(same[1], out[1]);
  EXPECT_EQ(same[2], out[2]);
  // M3, M7, M11, M15 are not used; null is the identity.
  double w[16];
  for (int i = 0; i < 16; ++i)
    w[i] = v[i];
  w[3] = w[7] = w[11] = 99.0;
  w[15] = -4.0;
  double out2[3];
  TransformPoint(ZxMatrix(w), p, out2, true);
  EXPECT_EQ(out2[0], out[0]);
  EXPECT_EQ(out2[2], out[2]);
  TransformPoint(nullptr, p, out2, true);
  EXPECT_EQ(out2[0], 1.0);
  EXPECT_EQ(out2[2], 3.0);
}

TEST(ZxGeomMatrix, AssignmentCopiesAndIsEqualUsesTolerance)
{
  double v[16];
  for (int i = 0; i < 16; ++i)
    v[i] = i * 0.5;
  const ZxMatrix a(v);
  ZxMatrix b;
  // The assignment is used as a value, so it must yield the assigned matrix.
  const ZxMatrix c = (b = a);
  EXPECT_TRUE(b.IsEqual(a, 0.0));
  EXPECT_TRUE(c.IsEqual(a, 0.0));
  b.m[7] += 1e-7;
  EXPECT_FALSE(b.IsEqual(a, 1e-8));
  EXPECT_TRUE(b.IsEqual(a, 1e-6));
  b.m[7] = kNaN;
  // A NaN element makes matrices unequal at any tolerance, so the comparison must ask whether a
  // difference is within the tolerance, not whether it exceeds it.
  EXPECT_FALSE(b.IsEqual(a, 1e9));
}

TEST(ZxGeomMatrix, InvertGivesTheInverseOrRefusesASingularMatrix)
{
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> u(-2.0, 2.0);
  for (int k = 0; k < 200; ++k)
  {
    double v[16];
    for (int i = 0; i < 16; ++i)
      v[i] = u(rng);
    // Even rounds test affine matrices, odd rounds general ones with a filled fourth column.
    if (k % 2 == 0)
    {
      v[3] = v[7] = v[11] = 0.0; // affine, as placements are
      v[15] = 1.0;
    }
    ZxMatrix m(v);
    ZxMatrix inv(v);
    ASSERT_EQ(inv.Invert(), 0);
    for (int r = 0; r < 4; ++r)
    {
      for (int c = 0; c < 4; ++c)
      {
        double s = 0.0;
        for (int j = 0; j < 4; ++j)
          s += m.m[4 * r + j] * inv.m[4 * j + c];
        ASSERT_NEAR(s, r == c ? 1.0 : 0.0, 1e-9) << k;
      }
    }
    // A point mapped and mapped back.
    if (k % 2 == 0)
    {
      // Only affine rounds can be checked with points, because TransformPoint ignores the fourth
      // column.
      const double p[3] = {u(rng), u(rng), u(rng)};
      double q[3], back[3];
      TransformPoint(&m, p, q, true);
      TransformPoint(&inv, q, back, true);
      for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(back[i], p[i], 1e-9);
    }
  }
  double s[16] = {1, 2, 3, 0, 2, 4, 6, 0, 0, 0, 1, 0, 5, 5, 5, 1}; // two proportional rows
  ZxMatrix singular(s);
  // The second row is twice the first. The loop below shows that a refused matrix keeps every
  // element.
  EXPECT_EQ(singular.Invert(), -1);
  for (int i = 0; i < 16; ++i)
    EXPECT_EQ(singular.m[i], s[i]);
  double zero[16] = {};
  ZxMatrix z(zero);
  EXPECT_EQ(z.Invert(), -1);
  // Nearly proportional rows are singular too; a tiny scale with a far translation is not.
  double near[16] = {1, 2, 3, 0, 1, 2, 3 + 1e-16, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  ZxMatrix nearSingular(near);
  EXPECT_EQ(nearSingular.Invert(), -1);
  double small[16] = {1e-6, 0, 0, 0, 0, 0, 1e-6, 0, 0, -1e-6, 0, 0, 1e7, -2e7, 3e7, 1};
  ZxMatrix scaled(small);
  // The 3x3 part has a determinant of only 1e-18 although its rows are perpendicular, so the
  // singularity test has to be relative to the size of the rows.
  ASSERT_EQ(scaled.Invert(), 0);
  const double farPoint[3] = {0.5, -0.25, 2.0};
  double mapped[3], back[3];
  TransformPoint(ZxMatrix(small), farPoint, mapped, true);
  TransformPoint(&scaled, mapped, back, true);
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(back[i], farPoint[i], 1e-6);
  ZxMatrix id;
  EXPECT_EQ(id.Invert(), 0);
  EXPECT_TRUE(id.IsEqual(ZxMatrix(), 0.0));
}

TEST(ZxGeomMatrix, PlacementAndScaleRoundTrip)
{
  // The matrix of a placement P with scale s maps local (x, y, z) to P's location + s (x X + y Y + z Z):
  // rows s X, s Y, s Z and the location. Taken apart it gives P and s back, and P with s maps points
  // as the matrix does.
  struct Case
  {
    ZxgVector3d axis;
    double angle, scale;
    ZxgVector3d location;
    bool mirrored;
  } cases[] = {
    {{0, 0, 1}, 0.0, 1.0, {0, 0, 0}, false},
    {{1, 2, 3}, 0.7, 2.5, {1e3, -2e3, 5e2}, false},
    {{-1, 0.2, 0.1}, 2.9, 1e-4, {-3, 4, 1e-3}, false},
    {{0.3, -1, 0.4}, 1.3, 40.0, {7, 8, 9}, true},
  };
  for (const Case& c : cases)
  {
    // A rotation about c.axis (Rodrigues), the Z axis flipped for a mirror.
    ZxgVector3d k = c.axis;
    // The rotation formula below holds only for a unit axis.
    k.Normalize();
    auto rotate = [&](const ZxgVector3d& v) {
      return v * std::cos(c.angle) + k.Cross(v) * std::sin(c.angle) + k * (k.Dot(v) * (1.0 - std::cos(c.angle)));
    };
    ZxgAxis2Placement p;
    p.location = c.location;
    p.xAxis = rotate(ZxgVector3d::UnitX);
    p.yAxis = rotate(ZxgVector3d::UnitY);
    // Flipping one axis makes the frame left-handed, and the decomposition has to return it that
    // way instead of forcing a right-handed one.
    p.zAxis = rotate(ZxgVector3d::UnitZ) * (c.mirrored ? -1.0 : 1.0);
    ZxMatrix m;
    const ZxgVector3d* axes[3] = {&p.xAxis, &p.yAxis, &p.zAxis};
    for (int r = 0; r < 3; ++r)
    {
      for (int j = 0; j < 3; ++j)
        m.m[4 * r + j] = (*axes[r])[j] * c.scale;
    }
    // The location is stored unscaled; the scale applies only to the three axis rows.
    m.m[12] = c.location.x;
    m.m[13] = c.location.y;
    m.m[14] = c.location.z;
    ZxgAxis2Placement got;
    double scale[3] = {0.0, 0.0, 0.0};
    ASSERT_EQ(m.GetPlacementAndScale(got, scale), 0) << c.scale;
    for (int i = 0; i < 3; ++i)
    {
      // The tolerance is relative, so the scales 1e-4 and 40 are checked equally strictly.
      EXPECT_NEAR(scale[i], c.scale, 1e-14 * c.scale);
      EXPECT_NEAR(got.xAxis[i], p.xAxis[i], 1e-14);
      EXPECT_NEAR(got.yAxis[i], p.yAxis[i], 1e-14);
      EXPECT_NEAR(got.zAxis[i], p.zAxis[i], 1e-14);
      EXPECT_EQ(got.location[i], c.location[i]);
    }
    const double local[3] = {0.25, -1.5, 3.0};
    double mapped[3];
    TransformPoint(&m, local, mapped, true);
    // The scale is applied to the local point before placing it; applied afterwards it would scale
    // the location too. One factor serves for all axes because the three were just found equal.
    const ZxgVector3d placed = got.ToWorld(ZxgVector3d(local[0], local[1], local[2]) * scale[0]);
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(placed[i], mapped[i], 1e-12 * (1.0 + std::fabs(mapped[i])));
  }

  // Maps that no placement with one scale reproduces: 1, with the row lengths as the factors.
  const double stretched[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 1, 1, 1, 1};
  // The first two rows have a dot product of 0.5, so the axes are not perpendicular.
  const double sheared[16] = {1, 0, 0, 0, 0.5, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  // The three axis rows are orthonormal here; only the 0.1 in the fourth column rules out a
  // placement.
  const double projective[16] = {1, 0, 0, 0.1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  ZxgAxis2Placement got;
  double scale[3] = {0.0, 0.0, 0.0};
  EXPECT_EQ(ZxMatrix(stretched).GetPlacementAndScale(got, scale), 1);
  EXPECT_EQ(scale[0], 2.0);
  EXPECT_EQ(scale[1], 3.0);
  EXPECT_EQ(scale[2], 4.0);
  // A return of 1 still fills in the location and the factors, unlike -1 below.
  EXPECT_EQ(got.location, ZxgVector3d(1, 1, 1));
  EXPECT_EQ(ZxMatrix(sheared).GetPlacementAndScale(got, scale), 1);
  EXPECT_EQ(ZxMatrix(projective).GetPlacementAndScale(got, scale), 1);
  // A row without length: -1, placement and factors untouched.
  const double flat[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 5, 6, 7, 1};
  ZxgAxis2Placement untouched;
  double kept[3] = {-1.0, -1.0, -1.0};
  EXPECT_EQ(ZxMatrix(flat).GetPlacementAndScale(untouched, kept), -1);
  EXPECT_EQ(untouched.location, ZxgVector3d::Origin);
  EXPECT_EQ(kept[0], -1.0);
}

TEST(ZxGeomSamePoint, ClosedIntervalPerAxis)
{
  const double a[3] = {1.0, 2.0, 3.0};
  const double exact[3] = {1.0, 2.0, 3.0};
  const double off[3] = {1.0, 2.0, 3.0 + 1e-15};
  EXPECT_TRUE(IsSamePoint(0.0, a, exact));
  // With zero tolerance the coordinates must be equal; 3 + 1e-15 is stored as a different double
  // from 3.
  EXPECT_FALSE(IsSamePoint(0.0, a, off));
  const double tol = 0.25; // exactly representable: a + tol is exact
  const double edge[3] = {1.25, 1.75, 3.25};
  // The differences are +0.25, -0.25 and +0.25, so both ends of the interval count as the same
  // point.
  EXPECT_TRUE(IsSamePoint(tol, a, edge));
  // The z value is the next double above 3.25, so a single step past the edge is refused.
  const double beyond[3] = {1.25, 1.75, 3.2500000000000004};
  EXPECT_FALSE(IsSamePoint(tol, a, beyond));
  const double nan[3] = {1.0, kNaN, 3.0};
  EXPECT_FALSE(IsSamePoint(1e9, a, nan));
}
