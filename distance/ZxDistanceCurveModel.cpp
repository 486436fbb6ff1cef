#include "distance/ZxDistanceCurveModel.h"

ZxDistanceCurveBrep::~ZxDistanceCurveBrep() = default;

const ZxRepresentationItem& ZxDistanceCurveBrep::Arg2() const
{
  return *m_brep;
}

int ZxDistanceCurveBrep::Calculate()
{
  m_results.SetSize(0);
  return -1;
}

ZxDistanceCurvePolyBrep::~ZxDistanceCurvePolyBrep() = default;

const ZxRepresentationItem& ZxDistanceCurvePolyBrep::Arg2() const
{
  return *m_polyBrep;
}

int ZxDistanceCurvePolyBrep::Calculate()
{
  m_results.SetSize(0);
  return -1;
}
