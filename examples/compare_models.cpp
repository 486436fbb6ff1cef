// A host compares two versions of a part face by face: a unit box against a taller copy, and
// against a copy with a blind hole in its top. Both parts are split into one-face models, the
// comparison tells for each face whether it is found in the other version, and the faces are drawn
// into compare_models.svg as seen along (1, 1, 1): found faces white, faces of the first version
// not found magenta, faces of the second version not found blue. It also prints how much of each
// version's area was not found (and of the second version's, found), from the parts of the faces
// the comparison hands out.
#include <cmath>
#include <cstdio>
#include <string>

#include <zx/brep/ZxBrepTessellation.h>
#include <zx/surfaces/ZxgSurface.h>
#include <zx/tess/ZxGraphicParameters.h>
#include <zx/tess/ZxPoolOfPoints.h>

#include "ZxOccFaceModels.h"
#include "ZxOccTestModels.h"
#include "ZxTestItemAreas.h"

#include "compare/ZxFaceComparison.h"

namespace
{
const char* KindName(const ZxBrepModel& face)
{
  const ZxgSurface* s = face.GetSurface();
  if (s == nullptr)
    return "face";
  switch (s->GetType())
  {
  case ZxTypeId_Plane:
    return "plane";
  case ZxTypeId_CylinderSurface:
    return "cylinder";
  default:
    return "surface";
  }
}

// The triangles of every face as SVG polygons, seen along (1, 1, 1) (x to the right, z up), moved
// right by shift.
void Draw(std::FILE* svg, const ZxSArray<ZxPtr<ZxBrepModel>>& faces, const ZxSArray<ZxCompareResult>& results,
          const char* notFound, double shift)
{
  const double s2 = 1.0 / std::sqrt(2.0), s6 = 1.0 / std::sqrt(6.0);
  for (unsigned i = 0; i < faces.GetCount(); ++i)
  {
    ZxGraphicParameters parameters(500.0, 20.0, 5);
    if (faces[int(i)]->Tessellate(parameters) != 0 || parameters.output->elements.GetCount() != 1)
      continue;
    const auto* tess = static_cast<const ZxSolidFaceTessData*>(parameters.output->elements[0].Get());
    const char* fill = results[int(i)].found ? "white" : notFound;
    for (const ZxTriangle& t : tess->triangles)
    {
      std::string points;
      for (const ZxVertexRef& c : t.corners)
      {
        const float* p = tess->pool->GetPoint(c.point);
        const double x = (p[0] - p[1]) * s2, y = (2.0 * p[2] - p[0] - p[1]) * s6;
        char xy[64];
        std::snprintf(xy, sizeof xy, "%.3f,%.3f ", 150.0 + shift + 100.0 * x, 250.0 - 100.0 * y);
        points += xy;
      }
      std::fprintf(svg, "<polygon points=\"%s\" fill=\"%s\" stroke=\"gray\" stroke-width=\"0.3\"/>\n", points.c_str(),
                   fill);
    }
  }
}

// expectedOld: the area of the old version that should not be found, within slack.
int Run(const char* title, const ZxSArray<ZxPtr<ZxBrepModel>>& a, const ZxSArray<ZxPtr<ZxBrepModel>>& b,
        std::FILE* svg, double shift, double expectedOld, double slack)
{
  ZxSArray<ZxCompareResult> ra, rb;
  ZxSArray<ZxSet*> sets;
  const enum_ZxStatus status = CompareZxSurfaces(a, b, 0.001, ra, rb, &sets, nullptr, nullptr, nullptr);
  // The parts of the faces: found parts of the new version, not found parts of the old and new.
  double areas[3] = {0.0, 0.0, 0.0};
  for (unsigned i = 0; i < sets.GetCount(); ++i)
  {
    areas[i % 3] += ZxTestSetArea(*sets[int(i)]);
    sets[int(i)]->RemoveReference();
  }
  if (status != 0)
  {
    std::printf("%s: the comparison failed (%d)\n", title, int(status));
    return 1;
  }
  std::printf("%s\n", title);
  for (int list = 0; list < 2; ++list)
  {
    const auto& faces = list == 0 ? a : b;
    const auto& results = list == 0 ? ra : rb;
    for (unsigned i = 0; i < faces.GetCount(); ++i)
      std::printf("  %s face %u (%s): %s\n", list == 0 ? "old" : "new", i, KindName(*faces[int(i)]),
                  results[int(i)].found ? "found" : "not found");
  }
  std::printf("  area of the old version not found: %.4f\n", areas[1]);
  std::printf("  area of the new version found: %.4f, not found: %.4f\n", areas[0], areas[2]);
  Draw(svg, a, ra, "magenta", shift);
  Draw(svg, b, rb, "blue", shift + 250.0);
  if (std::fabs(areas[1] - expectedOld) > slack)
  {
    std::printf("  the old version's area not found should be %.4f\n", expectedOld);
    return 1;
  }
  return 0;
}
} // namespace

int main()
{
  const ZxPtr<ZxBrepModel> box = OccBoxItem(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 1));
  const ZxPtr<ZxBrepModel> taller = OccBoxItem(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 1.25));
  ZxgAxis2Placement axis;
  axis.location = {0.5, 0.5, 0.6};
  const ZxPtr<ZxBrepModel> drill = OccCylinderItem(axis, 0.2, 0.6);
  const ZxPtr<ZxBrepModel> holed = OccBooleanItem(*box, *drill, ZxOccBooleanOperation::Cut);
  ZxSArray<ZxPtr<ZxBrepModel>> a, b, c;
  if (OccOneFaceModels(*box, a) != 0 || OccOneFaceModels(*taller, b) != 0 || OccOneFaceModels(*holed, c) != 0)
    return 1;
  std::FILE* svg = std::fopen("compare_models.svg", "w");
  if (svg == nullptr)
    return 1;
  std::fprintf(svg, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1100\" height=\"400\">\n");
  // The old top is not found (1.0); against the hole, only the disc over it (pi 0.2^2).
  int status = Run("box against a taller copy", a, b, svg, 0.0, 1.0, 1e-6);
  status |= Run("box against a copy with a blind hole in its top", a, c, svg, 550.0, M_PI * 0.04, 0.01);
  std::fprintf(svg, "</svg>\n");
  std::fclose(svg);
  std::printf("drawn into compare_models.svg\n");
  return status;
}
