#pragma once
// Model items of the distance tests: points, lines, circles and placements, each held counted.
#include <gtest/gtest.h>

#include <cmath>

#include <zx/containers/ZxPtr.h>
#include <zx/curves/ZxgConics.h>
#include <zx/curves/ZxgLine.h>
#include <zx/geom/ZxgAxis2Placement.h>
#include <zx/model/ZxCurveItem.h>
#include <zx/model/ZxPoint.h>
#include <zx/model/ZxTransformation3d.h>

#include "distance/ZxDistanceResult.h"

namespace zxtest
{
inline ZxPtr<ZxPoint> MakePoint(double x, double y, double z, ZxTransformation3d* placement = nullptr)
{
  ZxPtr<ZxPoint> point(ZxPoint::Create(x, y, z));
  if (placement != nullptr)
    point->SetPlacement(placement);
  return point;
}

// The segment from a to b, parameter 0 .. 1.
inline ZxPtr<ZxCurve> MakeSegment(const ZxgVector3d& a, const ZxgVector3d& b, ZxTransformation3d* placement = nullptr)
{
  ZxgLine* line = nullptr;
  EXPECT_EQ(ZxgLine::Create(a, b - a, line), 0);
  EXPECT_EQ(line->SetInterval(ZxgInterval(0.0, 1.0)), 0);
  return ZxPtr<ZxCurve>(new ZxCurve(line, placement));
}

// A full circle of radius about the axis through centre along normal.
inline ZxPtr<ZxCurve> MakeCircle(const ZxgVector3d& centre, const ZxgVector3d& normal, double radius,
                                 ZxTransformation3d* placement = nullptr)
{
  ZxgAxis2Placement frame;
  ZxgVector3d x = std::fabs(normal.x) < 0.9 ? ZxgVector3d(1, 0, 0) : ZxgVector3d(0, 1, 0);
  x = x - normal * (x.Dot(normal) / normal.SquareLength());
  EXPECT_EQ(frame.Init(centre, x, normal.Cross(x)), 0);
  ZxgCircle* circle = nullptr;
  EXPECT_EQ(ZxgCircle::Create(frame, radius, circle), 0);
  return ZxPtr<ZxCurve>(new ZxCurve(circle, placement));
}

inline ZxCartesianTransformation3d* Translation(double x, double y, double z)
{
  ZxgAxis2Placement placement;
  placement.location = ZxgVector3d(x, y, z);
  return new ZxCartesianTransformation3d(placement);
}

// The coordinates of a witness point.
inline ZxgVector3d WitnessOf(const ZxPtr<ZxRepresentationItem>& witness)
{
  const auto* point = dynamic_cast<const ZxPoint*>(witness.Get());
  EXPECT_NE(point, nullptr);
  EXPECT_FALSE(witness->HasPlacement()) << "witnesses are in model space, without placement";
  return point != nullptr ? ZxgVector3d(point->GetCoordinates()) : ZxgVector3d();
}

inline void ExpectNear(const ZxgVector3d& actual, const ZxgVector3d& expected, double tolerance)
{
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}
} // namespace zxtest
