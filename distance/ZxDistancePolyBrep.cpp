#include "distance/ZxDistancePolyBrep.h"

ZxDistancePolyBrep::~ZxDistancePolyBrep() = default;

const ZxRepresentationItem& ZxDistancePolyBrep::Arg1() const
{
  return *m_polyBrep;
}

ZxDistancePolyBrepPolyBrep::~ZxDistancePolyBrepPolyBrep() = default;

const ZxRepresentationItem& ZxDistancePolyBrepPolyBrep::Arg2() const
{
  return *m_polyBrep2;
}

int ZxDistancePolyBrepPolyBrep::Calculate()
{
  m_results.SetSize(0);
  return -1;
}

ZxDistancePolyBrepBrep::~ZxDistancePolyBrepBrep() = default;

const ZxRepresentationItem& ZxDistancePolyBrepBrep::Arg2() const
{
  return *m_brep;
}

int ZxDistancePolyBrepBrep::Calculate()
{
  m_results.SetSize(0);
  return -1;
}
