#include "distance/ZxDistanceCompositeCurve.h"

ZxDistancePointCompositeCurve::~ZxDistancePointCompositeCurve() = default;

int ZxDistancePointCompositeCurve::Calculate()
{
  m_results.SetSize(0);
  return -1;
}

ZxDistanceCurveCompositeCurve::~ZxDistanceCurveCompositeCurve() = default;

const ZxRepresentationItem& ZxDistanceCurveCompositeCurve::Arg2() const
{
  return *m_composite;
}

int ZxDistanceCurveCompositeCurve::Calculate()
{
  m_results.SetSize(0);
  return -1;
}

ZxDistanceCompositeCurveCompositeCurve::~ZxDistanceCompositeCurveCompositeCurve() = default;

const ZxRepresentationItem& ZxDistanceCompositeCurveCompositeCurve::Arg2() const
{
  return *m_composite2;
}

int ZxDistanceCompositeCurveCompositeCurve::Calculate()
{
  m_results.SetSize(0);
  return -1;
}

ZxDistanceCompositeCurveBrep::~ZxDistanceCompositeCurveBrep() = default;

const ZxRepresentationItem& ZxDistanceCompositeCurveBrep::Arg2() const
{
  return *m_model;
}

int ZxDistanceCompositeCurveBrep::Calculate()
{
  m_results.SetSize(0);
  return -1;
}
