#pragma once
// A map that shows its elements and sources to the tests.
#include <array>
#include <vector>

#include "hlr/ZxHLRMap.h"
#include "ZxOccHiddenLines.h"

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

#include <cmath>

#include <zx/curves/ZxgPolyLine.h>

// What a map draws: its visible polylines (2D points) and their tags.
struct ZxTestDrawing
{
  std::vector<std::vector<ZxgVector3d>> lines;
  std::vector<int> tags;
  int status = 0;

  double Length() const
  {
    double length = 0.0;
    for (const auto& line : lines)
      for (std::size_t k = 1; k < line.size(); ++k)
        length += (line[k] - line[k - 1]).Length();
    return length;
  }
  // The drawn segments, each as its two ends.
  std::vector<std::array<ZxgVector3d, 2>> Segments() const
  {
    std::vector<std::array<ZxgVector3d, 2>> segments;
    for (const auto& line : lines)
      for (std::size_t k = 1; k < line.size(); ++k)
        segments.push_back({line[k - 1], line[k]});
    return segments;
  }
};

inline ZxTestDrawing ZxTestDraw(const ZxHLRMap& map)
{
  ZxTestDrawing drawing;
  ZxTArray<ZxgPolyLine*> lines;
  ZxTArray<int> tags;
  drawing.status = map.GetHLRPolyLines(lines, &tags);
  for (ZxgPolyLine* line : lines)
  {
    ZxPtr<ZxgPolyLine> held(line);
    const ZxTStructArray<ZxgVector3d>& points = line->GetPoints();
    drawing.lines.emplace_back(points.begin(), points.end());
  }
  drawing.tags.assign(tags.begin(), tags.end());
  return drawing;
}

// The view matrix of an orthogonal view toward direction (any length).
inline ZxMatrix ZxOccViewMatrixFor(const ZxgVector3d& direction)
{
  return ZxOccView(direction * (1.0 / direction.Length())).matrix;
}
