#include "distance/ZxDistanceBrepBrep.h"

ZxDistanceBrepBrep::~ZxDistanceBrepBrep() = default;

const ZxRepresentationItem& ZxDistanceBrepBrep::Arg2() const
{
  return *m_brep2;
}

int ZxDistanceBrepBrep::Calculate()
{
  m_results.SetSize(0);
  return -1;
}
