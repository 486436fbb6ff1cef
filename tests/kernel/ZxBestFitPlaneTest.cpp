#include <gtest/gtest.h>

#include <cmath>

#include <zx/containers/ZxTStructArray.h>
#include <zx/geom/ZxgBestFitPlane.h>

TEST(ZxBestFitPlane, LeastSquaresPlaneAndItsLargestDeviation)
{
  ZxTStructArray<ZxgVector3d> points;
  ZxgVector3d point, normal;
  double deviation = -1.0;
  EXPECT_FALSE(ComputeBestFitPlane(points, point, normal, deviation));
  // A square in the plane z = 2, one corner lifted by 0.1: centroid, normal near z, deviation 0.025
  // (the lifted corner and its opposite a quarter of the lift off the fitted plane, the others the
  // same on the other side).
  for (const ZxgVector3d& p : {ZxgVector3d(0, 0, 2), ZxgVector3d(1, 0, 2), ZxgVector3d(1, 1, 2.1), ZxgVector3d(0, 1, 2)})
    points.Add(p);
  ASSERT_TRUE(ComputeBestFitPlane(points, point, normal, deviation));
  EXPECT_NEAR(point.z, 2.025, 1e-12);
  EXPECT_NEAR(std::fabs(normal.z), 1.0, 0.01);
  EXPECT_NEAR(deviation, 0.025, 1e-3);
  // Points on one line fit a plane exactly.
  points.SetSize(0);
  for (int i = 0; i < 4; ++i)
    points.Add(ZxgVector3d(i, 2.0 * i, -i));
  ASSERT_TRUE(ComputeBestFitPlane(points, point, normal, deviation));
  EXPECT_LT(deviation, 1e-12);
  EXPECT_NEAR(normal.Dot(ZxgVector3d(1, 2, -1)), 0.0, 1e-12);
}
