// A host asks how deep two tessellated solids overlap: an interference request with the
// penetration parameters (ZxCollision::Intersect), the depth wanted as the result's clash value.
// Two crossing boxes, whose depth is their overlap along the cheapest axis, and two spheres,
// whose depth is the sum of their radii less the distance of their centres; each printed beside
// its closed-form value, with the witness points (the deepest points found on each solid).
#include <cmath>
#include <cstdio>

#include <zx/model/ZxPoint.h>

#include "ZxTestMeshes.h"

#include "collision/ZxCollision.h"
#include "collision/ZxCollisionResult.h"

namespace
{
int Run(const char* title, const ZxTestMesh& first, const ZxTestMesh& second, double exact, double allowed)
{
  const ZxPtr<ZxPolyBrepModel> a = ZxTestMakePolyBrepItem(first);
  const ZxPtr<ZxPolyBrepModel> b = ZxTestMakePolyBrepItem(second);
  const ZxPtr<ZxAnyTessDataPointer> ta = ZxTestPointer(a->GetPolyBrepData());
  const ZxPtr<ZxAnyTessDataPointer> tb = ZxTestPointer(b->GetPolyBrepData());

  const double tolerance = 1e-3;
  ZxCollisionParameters parameters(1, 1, 2, tolerance, nullptr, nullptr, ta.Get(), tb.Get(), false, nullptr, nullptr,
                                   nullptr, false, false);
  // Penetrating from a depth of 0.1 on; the depth itself is measured.
  bool measureDepth = true;
  parameters.SetPenetrationParameters(true, 0.1, 1.0, nullptr, &measureDepth);

  ZxCollisionResult result;
  const int status = ZxCollision::Intersect(*a, *b, parameters, result);
  std::printf("%s\n", title);
  if (status != 0)
  {
    std::printf("  the request failed (status %d)\n", status);
    return 1;
  }
  const double depth = result.GetClashValue();
  std::printf("  solution type %d, penetrating %s\n", result.SolutionType(),
              result.SolutionType() == 1 ? "yes" : "no");
  std::printf("  penetration depth %.6f, closed form %.6f, difference %.2e\n", depth, exact, std::abs(depth - exact));
  for (const ZxPtr<ZxRepresentationItem>& item : result.GetPointResults())
  {
    const double* p = static_cast<const ZxPoint*>(item.Get())->GetCoordinates();
    std::printf("  witness point (%.4f, %.4f, %.4f)\n", p[0], p[1], p[2]);
  }
  return std::abs(depth - exact) <= allowed && result.SolutionType() == 1 ? 0 : 1;
}
} // namespace

int main()
{
  int failures = 0;
  // Boxes [0, 10]^3 and [7, 20] x [2, 8] x [-5, 15]: overlaps of 3, 6 and 10 along x, y and z.
  failures += Run("Crossing boxes", ZxTestBoxMesh({0, 0, 0}, {10, 10, 10}), ZxTestBoxMesh({7, 2, -5}, {20, 8, 15}),
                  3.0, 1e-3);
  // Spheres of radii 1 and 0.75 with centres 1.25 apart; the facets of the UV meshes lie inside
  // the spheres by at most r (1 - cos(pi / 32)).
  const double r1 = 1.0, r2 = 0.75, distance = 1.25;
  failures += Run("Two spheres", ZxTestUvSphereMesh({0, 0, 0}, r1, 64, 32),
                  ZxTestUvSphereMesh({distance, 0, 0}, r2, 64, 32), r1 + r2 - distance, 0.01);
  return failures == 0 ? 0 : 1;
}
