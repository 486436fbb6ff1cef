#pragma once
// Section drawings of the examples: one panel per case, its polylines scaled into the panel and
// its title above, written as an SVG file.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace zxexample
{
struct Drawing
{
  std::string title;
  std::vector<std::vector<double>> polylines;  // x0, y0, x1, y1, ... in the drawing's plane
};

inline void WriteSvg(const std::vector<Drawing>& drawings, const char* path)
{
  std::FILE* file = std::fopen(path, "w");
  if (file == nullptr)
    return;
  const double panel = 240.0;
  std::fprintf(file, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\">\n",
               panel * double(drawings.size()), panel + 30.0);
  for (std::size_t k = 0; k < drawings.size(); ++k)
  {
    double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
    for (const std::vector<double>& p : drawings[k].polylines)
    {
      for (std::size_t i = 0; i + 1 < p.size(); i += 2)
      {
        for (int c = 0; c < 2; ++c)
        {
          lo[c] = std::min(lo[c], p[i + std::size_t(c)]);
          hi[c] = std::max(hi[c], p[i + std::size_t(c)]);
        }
      }
    }
    const double size = std::max(hi[0] - lo[0], hi[1] - lo[1]);
    const double scale = size > 0.0 ? (panel - 40.0) / size : 1.0;
    const double x0 = double(k) * panel + 20.0;
    std::fprintf(file, "<text x=\"%.1f\" y=\"20\" font-size=\"11\">%s</text>\n", x0, drawings[k].title.c_str());
    for (const std::vector<double>& p : drawings[k].polylines)
    {
      std::fprintf(file, "<polyline fill=\"none\" stroke=\"black\" points=\"");
      for (std::size_t i = 0; i + 1 < p.size(); i += 2)
        std::fprintf(file, "%.2f,%.2f ", x0 + (p[i] - lo[0]) * scale, 30.0 + (hi[1] - p[i + 1]) * scale);
      std::fprintf(file, "\"/>\n");
    }
  }
  std::fprintf(file, "</svg>\n");
  std::fclose(file);
}
} // namespace zxexample
