// A host asks which triangles of a face turn toward the viewer and where the face's silhouette
// runs: a UV sphere mesh, a cylinder mesh and a tessellated exact torus, in orthogonal views and
// a perspective one. For each it prints the triangles facing the viewer and away, and the length
// of the silhouette beside the length of the exact outline of the smooth shape (a silhouette runs
// along mesh sides, so in an oblique view of a UV sphere it zigzags round the outline and is
// longer); it then draws every silhouette, projected, into silhouettes.svg.
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <zx/tess/ZxTessIterators.h>

#include "ZxOccHiddenLines.h"
#include "ZxOccTestModels.h"
#include "ZxTestMeshes.h"

#include "hlr/ZxHLR.h"

namespace
{
constexpr double kPi = 3.14159265358979323846;

// Gives the host program the triangle classification as well.
class ViewOfFaces : public ZxHLR
{
public:
  using ZxHLR::ComputeVisibleTriangle;
};

struct Panel
{
  std::string title;
  std::vector<std::array<double, 4>> segments;  // drawing coordinates
};

// Classifies and outlines every face of a stored tessellation; prints a line and adds a panel.
void Show(const char* name, const ZxStoredSTessData& stored, const ViewOfFaces& view, double exactLength,
          const char* exactText, const std::function<std::array<double, 2>(const float*)>& project,
          std::vector<Panel>& panels)
{
  unsigned front = 0, back = 0;
  double length = 0.0;
  Panel panel;
  panel.title = name;
  const float* xyz = stored.GetCoordinates();
  for (std::uint32_t f = 0; f < stored.GetSolidFaceCount(); ++f)
  {
    const ZxAnySolidFaceTessData* record = stored.GetSolidFaceTessData(int(f));
    ZxSArray<ZxTriangle> triangles;
    CollectFaceTriangles(&stored, record, triangles);
    ZxTArray<bool> flags;
    unsigned visible = 0, hidden = 0;
    int status = 0;
    view.ComputeVisibleTriangle(xyz, triangles, flags, visible, hidden, status);
    front += visible;
    back += hidden;
    ZxTArray<int> pairs;
    if (view.ComputeFaceSilhouette(nullptr, &stored, record, pairs) != 0)
      continue;
    for (std::uint32_t i = 0; i + 1 < pairs.GetCount(); i += 2)
    {
      const float* a = xyz + pairs[int(i)];
      const float* b = xyz + pairs[int(i + 1)];
      length += std::sqrt(double(a[0] - b[0]) * (a[0] - b[0]) + double(a[1] - b[1]) * (a[1] - b[1]) +
                          double(a[2] - b[2]) * (a[2] - b[2]));
      const auto p = project(a), q = project(b);
      panel.segments.push_back({p[0], p[1], q[0], q[1]});
    }
  }
  std::printf("%-34s %6u triangles toward the viewer, %6u away; silhouette %8.4f, %s %8.4f\n", name, front, back,
              length, exactText, exactLength);
  panels.push_back(panel);
}

void WriteSvg(const char* path, const std::vector<Panel>& panels)
{
  FILE* out = std::fopen(path, "w");
  if (out == nullptr)
    return;
  const double cell = 260.0;
  std::fprintf(out, "<svg xmlns='http://www.w3.org/2000/svg' width='%g' height='%g'>\n", cell * panels.size(),
               cell + 30);
  for (std::size_t k = 0; k < panels.size(); ++k)
  {
    double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
    for (const auto& s : panels[k].segments)
      for (int i = 0; i < 2; ++i)
      {
        lo[i] = std::fmin(lo[i], std::fmin(s[size_t(i)], s[size_t(i + 2)]));
        hi[i] = std::fmax(hi[i], std::fmax(s[size_t(i)], s[size_t(i + 2)]));
      }
    const double scale = (cell - 40) / std::fmax(1e-9, std::fmax(hi[0] - lo[0], hi[1] - lo[1]));
    std::fprintf(out, "<text x='%g' y='20' font-size='12'>%s</text>\n", cell * k + 10, panels[k].title.c_str());
    for (const auto& s : panels[k].segments)
      std::fprintf(out, "<line x1='%.2f' y1='%.2f' x2='%.2f' y2='%.2f' stroke='black' stroke-width='1'/>\n",
                   cell * k + 20 + (s[0] - lo[0]) * scale, 30 + cell - 20 - (s[1] - lo[1]) * scale,
                   cell * k + 20 + (s[2] - lo[0]) * scale, 30 + cell - 20 - (s[3] - lo[1]) * scale);
  }
  std::fprintf(out, "</svg>\n");
  std::fclose(out);
}
} // namespace

int main()
{
  std::vector<Panel> panels;
  const double r = 1.0;
  const int n = 64;
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> sphere = ZxTestMakeStoredTessData(ZxTestUvSphereMesh({0, 0, 0}, r, n, n / 2));
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> cylinder = ZxTestMakeStoredTessData(ZxTestCylinderMesh(r, 3.0, n));
  ZxgAxis2Placement axis;
  ZxOccItemOptions options;
  options.chordHeight = 0.002;
  ZxPtr<ZxBrepModel> torusItem = OccTorusItem(axis, 3.0, 1.0, options);
  if (torusItem.IsNull())
    return 1;
  // The torus's triangulation with the points of its seams merged, so that a silhouette running
  // along a seam (its outer equator, seen along the axis) joins the triangles on both sides.
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> torus =
      ZxTestMakeStoredTessData(ZxOccTriangulationMesh(*torusItem, options.chordHeight));

  const struct
  {
    const char* name;
    const ZxStoredSTessData* tessellation;
    ZxgVector3d direction;
    double exact;
    const char* text;
  } orthogonal[] = {
      {"sphere along its axis", sphere.Get(), {0, 0, 1}, 2 * kPi * r, "great circle 2 pi r"},
      {"sphere along (1, 1, 1) (zigzag)", sphere.Get(), {1, 1, 1}, 2 * kPi * r, "great circle 2 pi r"},
      {"cylinder across its axis", cylinder.Get(), {1, 0, 0}, 2 * 3.0, "two generators 2 h"},
      {"torus along its axis", torus.Get(), {0, 0, 1}, 4 * kPi * 3.0,
       "circles 2 pi (R + r) + 2 pi (R - r)"},
  };
  for (const auto& c : orthogonal)
  {
    ViewOfFaces view;
    view.SetOrthogonalView(c.direction);
    const ZxOccView frame(c.direction * (1.0 / c.direction.Length()));
    Show(c.name, *c.tessellation, view, c.exact, c.text,
         [&frame](const float* p) { return frame.Project(ZxgVector3d(p[0], p[1], p[2])); }, panels);
  }

  // Perspective: the eye at distance d from the centre of the sphere on its axis. The outline is
  // the circle of tangency, of radius r sqrt(1 - r^2 / d^2).
  const double d = 4.0, nearPlane = 1.0, farPlane = 100.0;
  ZxMatrix view;
  view.m[14] = -d;
  const ZxMatrix projection = ZxTestFrustum(nearPlane, farPlane);
  ViewOfFaces perspective;
  perspective.SetPerspectiveView(view, projection);
  Show("sphere in perspective from 4 r", *sphere, perspective, 2 * kPi * r * std::sqrt(1.0 - r * r / (d * d)),
       "tangency circle", [](const float* p) { return std::array<double, 2>{p[0] / (4.0 - p[2]), p[1] / (4.0 - p[2])}; },
       panels);
  WriteSvg("silhouettes.svg", panels);
  std::printf("wrote silhouettes.svg\n");
  return 0;
}
