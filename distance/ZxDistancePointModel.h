#pragma once
#include <zx/brep/ZxBrepModel.h>
#include <zx/model/ZxPoint.h>

#include "distance/ZxDistance.h"

// Point/B-rep model.
class ZX_AVEL_API ZxDistancePointBrep : public ZxDistancePoint
{
public:
  ZxDistancePointBrep(const ZxPoint& point, const ZxBrepModel& brep) : ZxDistancePoint(point), m_brep(&brep) {}
  ZxDistancePointBrep(const ZxDistancePointBrep& source) = default;
  ~ZxDistancePointBrep() override;

  const ZxRepresentationItem& Arg2() const override;
  // -1 for a model without body, else CalculateForAnalytics.
  int Calculate() override;

protected:
  // The tessellation search ranks the model's faces nearest first; at most five of them are then
  // measured exactly (stopping under the linear tolerance, or when the next candidate's
  // tessellation distance is more than 0.002 farther); precision type 0 answers the best
  // tessellation candidate. One result: Result1 on the caller's first item.
  int CalculateForAnalytics();

private:
  const ZxBrepModel* m_brep;
};

// Point/poly-B-rep model.
class ZX_AVEL_API ZxDistancePointPolyBrep : public ZxDistancePoint
{
public:
  ZxDistancePointPolyBrep(const ZxPoint& point, const ZxRepresentationItem& polyBrep)
    : ZxDistancePoint(point), m_polyBrep(&polyBrep)
  {
  }
  ZxDistancePointPolyBrep(const ZxDistancePointPolyBrep& source) = default;
  ~ZxDistancePointPolyBrep() override;

  const ZxRepresentationItem& Arg2() const override;
  int Calculate() override;

private:
  const ZxRepresentationItem* m_polyBrep;
};
