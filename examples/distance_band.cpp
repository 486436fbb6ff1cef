// A host colours the parts of a plate within two distances of a sphere above it: a sphere of radius
// 1 whose centre is 1.5 above a plate of 8 x 8, limits 0.8 (inner) and 1.5 (band). The plate's inner
// part is the disc of radius sqrt((r + BandMin)^2 - h^2), its band the ring out to
// sqrt((r + BandMax)^2 - h^2). Prints both areas beside the closed form and writes band.svg (the
// plate from above, each triangle in its band colour); fails when an area strays from it.
#include <cmath>
#include <cstdio>

#include <zx/graphics/ZxRgbColor.h>

#include "ZxTestMeshes.h"
#include "distance/ZxDistanceBand.h"

int main()
{
  const double r = 1.0, h = 1.5, bandMin = 0.8, bandMax = 1.5;
  ZxTestMesh plate = ZxTestPlaneGridMesh(32, 32, 0.25, 0.25);
  for (ZxgVector3d& p : plate.points)
    p = p - ZxgVector3d(4, 4, 0);
  const ZxTestMesh sphere = ZxTestUvSphereMesh(ZxgVector3d(0, 0, h), r, 64, 32);
  ZxPtr<ZxArrayOfTessData> plateArray = ZxTestMakeNormalArrayOfTessData(plate);
  ZxPtr<ZxArrayOfTessData> sphereArray = ZxTestMakeNormalArrayOfTessData(sphere);
  ZxGDPTessTess arrays;
  arrays.Tolerance = 1e-6;
  arrays.arrayA = plateArray.Get();
  arrays.arrayB = sphereArray.Get();
  const ZxGDBandParam band(bandMin, bandMax, 0.05);
  ZxGraphDistBandResult result;
  if (TessTessDistanceBandMinimize(arrays, band, result) != 0 || result.BandData.GetCount() != 2 ||
      result.BandData[0].Get() == nullptr)
  {
    std::printf("the band could not be made\n");
    return 1;
  }
  const ZxPolyBrepData& part = *result.BandData[0];
  const std::uint16_t innerStyle = BandStyleIndex(band.InnerColor, band.InnerTransparency);
  const std::uint16_t bandStyle = BandStyleIndex(band.BandColor, band.BandTransparency);
  double innerArea = 0.0, bandArea = 0.0;
  std::FILE* svg = std::fopen("band.svg", "w");
  if (svg != nullptr)
    std::fprintf(svg, "<svg xmlns='http://www.w3.org/2000/svg' viewBox='-4 -4 8 8' width='640' height='640'>\n");
  for (const ZxTriangleRange& range : part.ranges)
  {
    for (std::uint32_t t = range.first; t <= range.last; ++t)
    {
      std::uint32_t c[3];
      if (part.GetTriangleCorners(t, c) != 0)
        continue;
      const float* a = part.pool->GetPoint(c[0]);
      const float* b = part.pool->GetPoint(c[1]);
      const float* d = part.pool->GetPoint(c[2]);
      const double area = 0.5 * std::fabs((b[0] - a[0]) * (d[1] - a[1]) - (b[1] - a[1]) * (d[0] - a[0]));
      const char* colour = "#808080";
      if (range.style == innerStyle)
      {
        innerArea += area;
        colour = "#ff0000";
      }
      else if (range.style == bandStyle)
      {
        bandArea += area;
        colour = "#0000ff";
      }
      if (svg != nullptr)
        std::fprintf(svg, "<polygon points='%g,%g %g,%g %g,%g' fill='%s' stroke='none'/>\n", a[0], -a[1], b[0],
                     -b[1], d[0], -d[1], colour);
    }
  }
  if (svg != nullptr)
  {
    std::fprintf(svg, "</svg>\n");
    std::fclose(svg);
  }
  const double innerRadius2 = (r + bandMin) * (r + bandMin) - h * h;
  const double outerRadius2 = (r + bandMax) * (r + bandMax) - h * h;
  const double innerExpected = M_PI * innerRadius2, bandExpected = M_PI * (outerRadius2 - innerRadius2);
  // The refinement resolves the limits to about its length: the areas agree within a rim of it.
  const double slack = 2.0 * M_PI * std::sqrt(outerRadius2) * 0.1;
  const bool ok = std::fabs(innerArea - innerExpected) <= slack && std::fabs(bandArea - bandExpected) <= slack;
  std::printf("inner part of the plate: area %.4f, the disc of radius %.4f: %.4f\n", innerArea, std::sqrt(innerRadius2),
              innerExpected);
  std::printf("band part of the plate:  area %.4f, the ring out to radius %.4f: %.4f\n", bandArea,
              std::sqrt(outerRadius2), bandExpected);
  std::printf("%s (band.svg written)\n", ok ? "ok" : "WRONG");
  for (ZxSource* s : result.Sources)
    delete s;
  return ok ? 0 : 1;
}
