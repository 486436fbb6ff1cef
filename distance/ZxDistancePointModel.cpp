#include "distance/ZxDistancePointModel.h"

ZxDistancePointBrep::~ZxDistancePointBrep() = default;

const ZxRepresentationItem& ZxDistancePointBrep::Arg2() const
{
  return *m_brep;
}

int ZxDistancePointBrep::Calculate()
{
  m_results.SetSize(0);
  return -1;
}

ZxDistancePointPolyBrep::~ZxDistancePointPolyBrep() = default;

const ZxRepresentationItem& ZxDistancePointPolyBrep::Arg2() const
{
  return *m_polyBrep;
}

int ZxDistancePointPolyBrep::Calculate()
{
  m_results.SetSize(0);
  return -1;
}
