// A host colours the parts of a plate and of a sphere above it that lie within two distances of
// each other: a sphere of radius 1 whose centre is 1.5 above a plate of 8 x 8, limits 0.8 (inner)
// and 1.5 (band). The plate's inner part is the disc of radius sqrt((r + BandMin)^2 - h^2), its
// band the ring out to sqrt((r + BandMax)^2 - h^2); the sphere's points within d of the plate form
// the cap of height d - (h - r), of area 2 pi r (d - (h - r)). Prints the areas beside the closed
// forms and writes band.svg (the plate from above, each triangle in its band colour); fails when an
// area strays from its closed form by more than a strip of twice the refine length along its rims.
#include <cmath>
#include <cstdio>

#include <zx/graphics/ZxRgbColor.h>

#include "ZxTestMeshes.h"
#include "distance/ZxDistanceBand.h"

namespace
{
struct Areas
{
  double inner = 0.0, band = 0.0;
};

// The areas of a band part's inner and band triangles; each triangle drawn from above into svg
// when given.
Areas PartAreas(const ZxPolyBrepData& part, const ZxGDBandParam& param, std::FILE* svg)
{
  const std::uint16_t innerStyle = BandStyleIndex(param.InnerColor, param.InnerTransparency);
  const std::uint16_t bandStyle = BandStyleIndex(param.BandColor, param.BandTransparency);
  Areas areas;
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
      const ZxgVector3d e1(b[0] - a[0], b[1] - a[1], b[2] - a[2]), e2(d[0] - a[0], d[1] - a[1], d[2] - a[2]);
      const double area = 0.5 * e1.Cross(e2).Length();
      const char* colour = "#808080";
      if (range.style == innerStyle)
      {
        areas.inner += area;
        colour = "#ff0000";
      }
      else if (range.style == bandStyle)
      {
        areas.band += area;
        colour = "#0000ff";
      }
      if (svg != nullptr)
        std::fprintf(svg, "<polygon points='%g,%g %g,%g %g,%g' fill='%s' stroke='none'/>\n", a[0], -a[1], b[0],
                     -b[1], d[0], -d[1], colour);
    }
  }
  return areas;
}

bool Report(const char* what, double area, const char* shape, double expected, double slack)
{
  const bool ok = std::fabs(area - expected) <= slack;
  std::printf("%-24s area %.4f, %s: %.4f%s\n", what, area, shape, expected, ok ? "" : "  WRONG");
  return ok;
}
} // namespace

int main()
{
  const double pi = 3.14159265358979323846;
  const double r = 1.0, h = 1.5, bandMin = 0.8, bandMax = 1.5, refine = 0.05;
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
  const ZxGDBandParam band(bandMin, bandMax, refine);
  ZxGraphDistBandResult result;
  if (TessTessDistanceBandMinimize(arrays, band, result) != 0 || result.BandData.GetCount() != 2 ||
      result.BandData[0].Get() == nullptr || result.BandData[1].Get() == nullptr)
  {
    std::printf("the band could not be made\n");
    return 1;
  }
  std::FILE* svg = std::fopen("band.svg", "w");
  if (svg != nullptr)
    std::fprintf(svg, "<svg xmlns='http://www.w3.org/2000/svg' viewBox='-4 -4 8 8' width='640' height='640'>\n");
  const Areas onPlate = PartAreas(*result.BandData[0], band, svg);
  if (svg != nullptr)
  {
    std::fprintf(svg, "</svg>\n");
    std::fclose(svg);
  }
  const Areas onSphere = PartAreas(*result.BandData[1], band, nullptr);

  char shape[96];
  const double innerRadius = std::sqrt((r + bandMin) * (r + bandMin) - h * h);
  const double outerRadius = std::sqrt((r + bandMax) * (r + bandMax) - h * h);
  const double innerCap = bandMin - (h - r), outerCap = bandMax - (h - r);
  const double innerRim = std::sqrt(innerCap * (2 * r - innerCap)), outerRim = std::sqrt(outerCap * (2 * r - outerCap));
  bool ok = true;
  std::snprintf(shape, sizeof shape, "the disc of radius %.4f", innerRadius);
  ok &= Report("inner part of the plate", onPlate.inner, shape, pi * innerRadius * innerRadius,
               4 * pi * innerRadius * refine);
  std::snprintf(shape, sizeof shape, "the ring out to radius %.4f", outerRadius);
  ok &= Report("band part of the plate", onPlate.band, shape, pi * (outerRadius * outerRadius - innerRadius * innerRadius),
               4 * pi * (innerRadius + outerRadius) * refine);
  std::snprintf(shape, sizeof shape, "the cap of height %.2f", innerCap);
  ok &= Report("inner part of the sphere", onSphere.inner, shape, 2 * pi * r * innerCap, 4 * pi * innerRim * refine);
  std::snprintf(shape, sizeof shape, "the zone of height %.2f", outerCap - innerCap);
  ok &= Report("band part of the sphere", onSphere.band, shape, 2 * pi * r * (outerCap - innerCap),
               4 * pi * (innerRim + outerRim) * refine);
  std::printf("%s (band.svg written)\n", ok ? "ok" : "WRONG");
  for (ZxSource* s : result.Sources)
    delete s;
  return ok ? 0 : 1;
}
