#pragma once
// Model items of the distance tests: points, lines, circles and placements, each held counted.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <zx/containers/ZxPtr.h>
#include <zx/curves/ZxgCompositeCurve.h>
#include <zx/curves/ZxgConics.h>
#include <zx/curves/ZxgLine.h>
#include <zx/geom/ZxgAxis2Placement.h>
#include <zx/model/ZxCurveItem.h>
#include <zx/model/ZxPoint.h>
#include <zx/model/ZxTransformation3d.h>

#include "distance/ZxDistance.h"
#include "distance/ZxDistanceResult.h"
#include "ZxTestMemory.h"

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

// The polyline through the points as a composite curve of line segments (parameters 0 .. 1 each).
inline ZxPtr<ZxCurve> MakePath(const std::vector<ZxgVector3d>& points, ZxTransformation3d* placement = nullptr)
{
  ZxTArray<ZxgCurve*> segments;
  ZxTArray<bool> senses;
  for (std::size_t i = 0; i + 1 < points.size(); ++i)
  {
    ZxgLine* line = nullptr;
    EXPECT_EQ(ZxgLine::Create(points[i], points[i + 1] - points[i], line), 0);
    EXPECT_EQ(line->SetInterval(ZxgInterval(0.0, 1.0)), 0);
    segments.Add(line);
    senses.Add(true);
  }
  ZxgCompositeCurve* composite = nullptr;
  EXPECT_EQ(ZxgCompositeCurve::Create(segments, false, senses, 3, composite), 0);
  return ZxPtr<ZxCurve>(new ZxCurve(composite, placement));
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
// A computation over two items whose Calculate does nothing (-1): it lets a test run a member of
// ZxDistance, such as the collision-distance mode, on those items.
class ZxDistanceProbe : public ZxDistance
{
public:
  ZxDistanceProbe(const ZxRepresentationItem& item1, const ZxRepresentationItem& item2)
    : m_item1(&item1), m_item2(&item2)
  {
  }
  const ZxRepresentationItem& Arg1() const override { return *m_item1; }
  const ZxRepresentationItem& Arg2() const override { return *m_item2; }
  int Calculate() override { return -1; }

private:
  const ZxRepresentationItem* m_item1;
  const ZxRepresentationItem* m_item2;
};

// Requests with a linear tolerance of 1e-6 into one result array; every object the requests made
// must be released when the test ends.
class ZxDistanceRequestTest : public ::testing::Test
{
protected:
  void TearDown() override
  {
    results = ZxSArray<ZxDistanceResult>();
    EXPECT_EQ(balance.ObjectsLeft(), 0) << "every object the requests made is released";
  }

  ZxTestMemoryBalance balance;
  ZxSArray<ZxDistanceResult> results;
  ZxDistanceParameters parameters{1e-6};
};
} // namespace zxtest
