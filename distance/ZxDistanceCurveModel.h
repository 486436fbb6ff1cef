#pragma once
#include <zx/brep/ZxBrepModel.h>
#include <zx/model/ZxCurveItem.h>

#include "distance/ZxDistance.h"

// Curve/B-rep model.
class ZX_AVEL_API ZxDistanceCurveBrep : public ZxDistanceCurve
{
public:
  ZxDistanceCurveBrep(const ZxCurve& curve, const ZxBrepModel& brep) : ZxDistanceCurve(curve), m_brep(&brep) {}
  ZxDistanceCurveBrep(const ZxDistanceCurveBrep& source) = default;
  ~ZxDistanceCurveBrep() override;

  const ZxRepresentationItem& Arg2() const override;
  // -1 when the model has no body, else CalculateForAnalytics.
  int Calculate() override;

protected:
  // The curve in model space measured exactly against faces of the model: over box-selected
  // faces when the model's tessellation comes as an array, over the graphic search when it comes
  // as a pointer. 0 with one result, -1 on failure, interruption or no exact pair.
  int CalculateForAnalytics();

private:
  const ZxBrepModel* m_brep;
};

// Curve/poly-B-rep model.
class ZX_AVEL_API ZxDistanceCurvePolyBrep : public ZxDistanceCurve
{
public:
  ZxDistanceCurvePolyBrep(const ZxCurve& curve, const ZxRepresentationItem& polyBrep)
    : ZxDistanceCurve(curve), m_polyBrep(&polyBrep)
  {
  }
  ZxDistanceCurvePolyBrep(const ZxDistanceCurvePolyBrep& source) = default;
  ~ZxDistanceCurvePolyBrep() override;

  const ZxRepresentationItem& Arg2() const override;
  int Calculate() override;

private:
  const ZxRepresentationItem* m_polyBrep;
};
