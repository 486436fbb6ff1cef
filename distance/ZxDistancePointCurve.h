#pragma once
#include <zx/containers/ZxPtr.h>
#include <zx/curves/ZxgCurve.h>
#include <zx/geom/ZxgInterval.h>
#include <zx/model/ZxCurveItem.h>
#include <zx/model/ZxPoint.h>

#include "distance/ZxDistance.h"

// Point/point: one result, the Euclidean distance of the two points in model space.
class ZX_AVEL_API ZxDistancePointPoint : public ZxDistancePoint
{
public:
  ZxDistancePointPoint(const ZxPoint& point1, const ZxPoint& point2) : ZxDistancePoint(point1), m_point2(&point2) {}
  ZxDistancePointPoint(const ZxDistancePointPoint& source) = default;
  ~ZxDistancePointPoint() override;

  const ZxRepresentationItem& Arg2() const override;
  int Calculate() override;

private:
  const ZxPoint* m_point2;
};

// Point/curve: one result per answer of the curve's point projection (the minimum, or every
// local minimum when the parameters do not minimize). Result1 lies on the caller's first item.
class ZX_AVEL_API ZxDistancePointCurve : public ZxDistancePoint
{
public:
  ZxDistancePointCurve(const ZxPoint& point, const ZxCurve& curve) : ZxDistancePoint(point), m_curve(&curve) {}
  ZxDistancePointCurve(const ZxDistancePointCurve& source) = default;
  ~ZxDistancePointCurve() override;

  const ZxRepresentationItem& Arg2() const override;
  int Calculate() override;

protected:
  const ZxCurve& SecondCurve() const { return *m_curve; }

private:
  const ZxCurve* m_curve;
};

// The curve of a curve item in model space and its parameter interval: the item's own curve
// when the transformation is the identity within (tolA, tolB, tolC) and the unit factor is 1, a
// copy scaled by the unit factor when only that differs, else a new B-spline curve in model space
// (MakeModelSpaceBSplineCurve with tolerance tolA) over its own interval. 0, or -1.
ZX_AVEL_API int PrepareCurveForDistance(const ZxCurve& item, const ZxTransformation3d& transformation,
                                        const double& tolA, const double& tolB, const double& tolC,
                                        ZxPtr<ZxgCurve>& curve, ZxgInterval& interval);

// A new B-spline curve (count 0, the caller's) that is the item's curve over its interval, scaled
// by its unit factor and placed by the Cartesian transformation (its scale included). unused is
// not read. A non-uniform scale is applied after the conversion to a B-spline. 0, or -1 (out
// null).
ZX_AVEL_API int MakeModelSpaceBSplineCurve(const ZxCurve& item, const ZxTransformation3d& transformation,
                                           double unused, double tolerance, ZxgCurve*& out);
