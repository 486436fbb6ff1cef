// A host asks whether two tessellated solids interfere: a box and a UV sphere, in three
// positions. For each, the tessellation pass (ZxCollision::Intersect) runs with the choices a host
// makes when it wants the whole answer: every face pair (calculation type 1), triangles tested
// exactly (precision type 0) so that the intersection curves come back, and the face box sets of
// both items handed in, so that one solid lying inside the other is found too. For the crossing
// case it also asks for the common volume of the two solids.
#include <cstdio>

#include <zx/curves/ZxgCurve.h>
#include <zx/model/ZxCurveItem.h>
#include <zx/tess/ZxAnyTessData.h>
#include <zx/tess/ZxPolyBrepData.h>

#include "ZxTestMeshes.h"

#include "collision/ZxCollision.h"
#include "collision/ZxCollisionBrepBoxes.h"
#include "collision/ZxCollisionResult.h"

namespace
{
const char* Describe(int solutionType)
{
  switch (solutionType)
  {
  case 0:
    return "no interference";
  case 1:
    return "the items intersect (or one lies inside the other)";
  case 4:
    return "the items touch without intersecting";
  case 5:
    return "the items intersect";
  default:
    return "other answer";
  }
}

int Run(const char* title, const ZxTestMesh& boxMesh, const ZxTestMesh& sphereMesh, double exactVolume = -1.0)
{
  const ZxPtr<ZxPolyBrepModel> box = ZxTestMakePolyBrepItem(boxMesh);
  const ZxPtr<ZxPolyBrepModel> sphere = ZxTestMakePolyBrepItem(sphereMesh);
  const ZxPtr<ZxAnyTessDataPointer> boxTess = ZxTestPointer(box->GetPolyBrepData());
  const ZxPtr<ZxAnyTessDataPointer> sphereTess = ZxTestPointer(sphere->GetPolyBrepData());

  const double tolerance = 1e-3;
  ZxCollisionBrepBoxes boxBoxes, sphereBoxes;
  if (boxBoxes.Init(box.Get(), boxTess.Get(), tolerance, tolerance) != 0 ||
      sphereBoxes.Init(sphere.Get(), sphereTess.Get(), tolerance, tolerance) != 0)
  {
    std::printf("%s: the face boxes could not be computed\n", title);
    return 1;
  }
  const int everyFacePair = 1, exactTriangles = 0, checkType = 2;
  const ZxCollisionParameters parameters(everyFacePair, exactTriangles, checkType, tolerance, nullptr, nullptr,
                                         boxTess.Get(), sphereTess.Get(), false, nullptr, &boxBoxes, &sphereBoxes,
                                         false, false);
  ZxCollisionResult result;
  const int status = ZxCollision::Intersect(*box, *sphere, parameters, result);
  std::printf("%s\n", title);
  if (status != 0)
  {
    std::printf("  the request failed with status %d\n", status);
    return 1;
  }
  std::printf("  solution type %d: %s\n", result.SolutionType(), Describe(result.SolutionType()));
  const ZxTArray<int>& couples = result.GetFaceIntersect();
  std::printf("  face couples: %u\n", couples.GetCount() / 2);
  if (result.SolutionType() == 1 && couples.GetCount() == 0)
    std::printf("    none: no face pair meets, one solid lies inside the other\n");
  for (std::uint32_t k = 0; k + 1 < couples.GetCount(); k += 2)
    std::printf("    face %d of the box meets face %d of the sphere\n", couples[int(k)], couples[int(k + 1)]);
  std::printf("  intersection curves: %u\n", result.GetCurveResults().GetCount());
  for (const ZxPtr<ZxRepresentationItem>& item : result.GetCurveResults())
  {
    const ZxgCurve* curve = static_cast<const ZxCurve*>(item.Get())->GetGeometry();
    const double closeTolerance = 10 * tolerance;
    std::printf("    a %s curve of length %.4f\n", curve->IsClosed(&closeTolerance) ? "closed" : "open",
                curve->ComputeLength());
  }
  if (exactVolume < 0.0)
    return 0;
  // The same request with the volume flag: the common part of the two solids as a polybrep.
  const ZxCollisionParameters withVolume(everyFacePair, exactTriangles, checkType, tolerance, nullptr, nullptr,
                                         boxTess.Get(), sphereTess.Get(), false, nullptr, &boxBoxes, &sphereBoxes,
                                         true, false);
  ZxCollisionResult volumeResult;
  if (ZxCollision::Intersect(*box, *sphere, withVolume, volumeResult) != 0 || volumeResult.GetPolyBrep().IsNull())
  {
    std::printf("  the common volume could not be computed\n");
    return 1;
  }
  const double volume = ZxTestPolyBrepVolume(*volumeResult.GetPolyBrep()->GetPolyBrepData());
  std::printf("  common volume %.5f (the exact cap of the sphere: %.5f)\n", volume, exactVolume);
  return 0;
}
}  // namespace

int main()
{
  const ZxTestMesh box = ZxTestBoxMesh(ZxgVector3d(0, 0, 0), ZxgVector3d(2, 2, 2));
  int failures = 0;
  // Centre 0.3 beyond the face x = 2: the face cuts the sphere in a circle of radius
  // sqrt(0.6^2 - 0.3^2) = 0.52, length 3.26 (the mesh's loop is a little shorter).
  // The common volume is the cap of height h = 0.3 of the sphere of radius r = 0.6:
  // pi h^2 (3 r - h) / 3.
  const double pi = 3.14159265358979323846;
  failures += Run("A sphere of radius 0.6 through the face x = 2 of a box [0, 2]^3:", box,
                  ZxTestUvSphereMesh(ZxgVector3d(2.3, 1, 1), 0.6, 128, 64), pi * 0.09 * (1.8 - 0.3) / 3.0);
  failures += Run("The same sphere wholly inside the box:", box,
                  ZxTestUvSphereMesh(ZxgVector3d(1, 1, 1), 0.6, 64, 32));
  failures += Run("The same sphere beside the box:", box, ZxTestUvSphereMesh(ZxgVector3d(3.5, 1, 1), 0.6, 64, 32));
  return failures == 0 ? 0 : 1;
}
