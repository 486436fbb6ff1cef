#pragma once
// A map that shows its elements and sources to the tests.
#include <vector>

#include "hlr/ZxHLRMap.h"

class ZxTestHLRMap : public ZxHLRMap
{
public:
  using ZxHLRMap::AddW2D;
  using ZxHLRMap::GetAllCurves;
  const ZxTArray<ZxHLRElement*>& Elements() const { return m_elements; }
  const ZxTArray<ZxHLRSource*>& Sources() const { return m_sources; }
  std::vector<ZxHLRFace*> Faces() const
  {
    std::vector<ZxHLRFace*> faces;
    for (ZxHLRElement* e : m_elements)
      if (e != nullptr && e->IsKindOf(101))
        faces.push_back(static_cast<ZxHLRFace*>(e));
    return faces;
  }
  std::vector<ZxHLRFreeCurve*> FreeCurves() const
  {
    std::vector<ZxHLRFreeCurve*> curves;
    for (ZxHLRElement* e : m_elements)
      if (e != nullptr && e->IsKindOf(106))
        curves.push_back(static_cast<ZxHLRFreeCurve*>(e));
    return curves;
  }
};
