// A host draws the visible lines of exact models for two views. Each model (a cube, a cylinder,
// an L-shaped block cut from a box, a box with rounded edges) is tessellated, handed to a
// hidden-line map with a tag, together with a wire that passes behind it; the map computes the
// visible pieces of the models' edges, of their silhouettes and of the wire, in an isometric
// view and in a perspective one. The program prints the number of visible polylines and their
// length per model (the cube's beside the closed form 9 a sqrt(2/3) of its isometric outline and
// near corner) and draws everything into hidden_lines.svg.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <zx/curves/ZxgPolyLine.h>
#include <zx/tess/ZxStoredWTessData.h>

#include "ZxOccHiddenLines.h"
#include "ZxOccTestModels.h"
#include "ZxTestWires.h"

#include "hlr/ZxHLRMap.h"

namespace
{
struct Drawn
{
  std::string title;
  std::vector<std::vector<std::array<double, 2>>> lines;
  std::vector<int> tags;
};

// The visible lines of one map, handed back to the caller who owns them.
Drawn Collect(const ZxHLRMap& map, const std::string& title)
{
  Drawn drawn;
  drawn.title = title;
  ZxTArray<ZxgPolyLine*> lines;
  ZxTArray<int> tags;
  map.GetHLRPolyLines(lines, &tags);
  for (std::uint32_t i = 0; i < lines.GetCount(); ++i)
  {
    ZxPtr<ZxgPolyLine> line(lines[int(i)]);
    std::vector<std::array<double, 2>> points;
    for (const ZxgVector3d& p : line->GetPoints())
      points.push_back({p.x, p.y});
    drawn.lines.push_back(points);
    drawn.tags.push_back(tags[int(i)]);
  }
  return drawn;
}

double LengthOf(const Drawn& drawn, int tag, int& count)
{
  double length = 0.0;
  count = 0;
  for (std::size_t k = 0; k < drawn.lines.size(); ++k)
  {
    if (drawn.tags[k] != tag)
      continue;
    ++count;
    for (std::size_t i = 1; i < drawn.lines[k].size(); ++i)
      length += std::hypot(drawn.lines[k][i][0] - drawn.lines[k][i - 1][0],
                           drawn.lines[k][i][1] - drawn.lines[k][i - 1][1]);
  }
  return length;
}

void WriteSvg(const char* path, const std::vector<Drawn>& panels)
{
  FILE* out = std::fopen(path, "w");
  if (out == nullptr)
    return;
  const double cell = 300.0;
  std::fprintf(out, "<svg xmlns='http://www.w3.org/2000/svg' width='%g' height='%g'>\n", cell * 4,
               cell * std::ceil(panels.size() / 4.0) + 30);
  const char* colours[] = {"black", "black", "black", "black", "black", "crimson"};
  for (std::size_t k = 0; k < panels.size(); ++k)
  {
    const double ox = cell * double(k % 4), oy = cell * double(k / 4);
    double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
    for (const auto& line : panels[k].lines)
      for (const auto& p : line)
        for (int i = 0; i < 2; ++i)
        {
          lo[i] = std::fmin(lo[i], p[std::size_t(i)]);
          hi[i] = std::fmax(hi[i], p[std::size_t(i)]);
        }
    const double scale = (cell - 50) / std::fmax(1e-9, std::fmax(hi[0] - lo[0], hi[1] - lo[1]));
    std::fprintf(out, "<text x='%g' y='%g' font-size='12'>%s</text>\n", ox + 10, oy + 20, panels[k].title.c_str());
    for (std::size_t l = 0; l < panels[k].lines.size(); ++l)
    {
      std::fprintf(out, "<polyline fill='none' stroke='%s' stroke-width='1' points='",
                   colours[std::min<std::size_t>(5, std::size_t(panels[k].tags[l]))]);
      for (const auto& p : panels[k].lines[l])
        std::fprintf(out, "%.2f,%.2f ", ox + 25 + (p[0] - lo[0]) * scale, oy + cell - 10 - (p[1] - lo[1]) * scale);
      std::fprintf(out, "'/>\n");
    }
  }
  std::fprintf(out, "</svg>\n");
  std::fclose(out);
}
} // namespace

int main()
{
  const double a = 2.0;
  ZxOccItemOptions options;
  options.chordHeight = 0.005;
  ZxgAxis2Placement axis;
  ZxPtr<ZxBrepModel> block = OccBoxItem({0, 0, 0}, {3, 2, 2});
  ZxPtr<ZxBrepModel> notch = OccBoxItem({1, -1, 1}, {4, 3, 3});
  const struct
  {
    const char* name;
    ZxPtr<ZxBrepModel> model;
  } models[] = {
      {"cube", OccBoxItem({0, 0, 0}, {a, a, a}, options)},
      {"cylinder", OccCylinderItem(axis, 1.0, 2.0, options)},
      {"L-block", OccBooleanItem(*block, *notch, ZxOccBooleanOperation::Cut, options)},
      {"filleted box", OccFilletedBoxItem({2, 1.5, 1}, 0.3, options)},
  };
  // A wire behind the models (tag 5): a straight line across, below and behind them.
  ZxPtr<ZxStoredWTessData> wire = ZxTestMakeWireTessData({{-2, 3, -1}, {4, -2, 0.5}});

  const ZxgVector3d isometric = ZxgVector3d(1, 1, 1) * (1.0 / std::sqrt(3.0));
  const ZxOccView frame(isometric);
  const ZxMatrix perspective = ZxTestFrustum(1.0, 100.0);
  ZxMatrix eye = frame.matrix;
  eye.m[14] -= 9.0;  // the eye 9 units away along the isometric direction

  std::vector<Drawn> panels;
  for (int view = 0; view < 2; ++view)
    for (const auto& m : models)
    {
      if (m.model.IsNull())
        return 1;
      ZxHLRMap map;
      if (view == 0)
        map.Initialise(frame.matrix, ZxMatrix(), 1.0, 1.0);
      else
        map.Initialise(eye, perspective, 1.0, 1.0);
      ZxTArray<int> tags;
      tags.Add(1);
      if (map.AddRepItemS(m.model.Get(), tags) != 0 || map.AddPolylineW(wire.Get(), nullptr, 5) != 0 ||
          map.Calculate() != 0)
      {
        std::printf("%s: the hidden lines could not be computed\n", m.name);
        return 1;
      }
      const Drawn drawn = Collect(map, std::string(m.name) + (view == 0 ? ", isometric" : ", perspective"));
      int count = 0, wireCount = 0;
      const double length = LengthOf(drawn, 1, count);
      const double wireLength = LengthOf(drawn, 5, wireCount);
      std::printf("%-28s %3d visible polylines of the model, length %9.5f; wire in %d piece(s), length %8.5f",
                  drawn.title.c_str(), count, length, wireCount, wireLength);
      if (view == 0 && std::string(m.name) == "cube")
        std::printf(" (9 a sqrt(2/3) = %.5f)", 9 * a * std::sqrt(2.0 / 3.0));
      std::printf("\n");
      panels.push_back(drawn);
    }
  WriteSvg("hidden_lines.svg", panels);
  std::printf("wrote hidden_lines.svg\n");
  return 0;
}
