// A host measures distances on tessellated and exact models: a point against a sphere mesh (a
// poly-B-rep model), a point against an exact cylinder (a B-rep model refined exactly on its
// faces), and two meshes through the tessellation search on its own. Each answer is printed with
// its witness points beside the closed-form value; the program fails when an answer strays from
// it.
#include <cfloat>
#include <cmath>
#include <cstdio>

#include <zx/model/ZxPoint.h>

#include "ZxOccTestModels.h"
#include "ZxTestMeshes.h"
#include "distance/ZxDistance.h"
#include "distance/ZxGraphicDistance.h"

namespace
{
int g_failures = 0;

void PrintWitness(const char* label, const ZxPtr<ZxRepresentationItem>& witness)
{
  const auto* point = dynamic_cast<const ZxPoint*>(witness.Get());
  if (point != nullptr && point->GetCoordinates() != nullptr)
  {
    const double* p = point->GetCoordinates();
    std::printf("      %s at (%.6g, %.6g, %.6g)\n", label, p[0], p[1], p[2]);
  }
}

void Report(const char* what, int status, double got, double expected, double tolerance)
{
  const bool ok = status == 0 && std::fabs(got - expected) <= tolerance;
  std::printf("%-44s status %d  distance %.9f  expected %.9f  %s\n", what, status, got, expected,
              ok ? "ok" : "WRONG");
  if (!ok)
    ++g_failures;
}
} // namespace

int main()
{
  // 1. A point against a sphere mesh of radius 2 about (1, 1, 1): the mesh lies inside the sphere
  //    by at most its chord height, so the answer is |p - c| - r plus at most that height.
  const ZxTestMesh sphere = ZxTestUvSphereMesh(ZxgVector3d(1, 1, 1), 2.0, 48, 24);
  ZxPtr<ZxPolyBrepModel> sphereModel = ZxTestMakePolyBrepItem(sphere);
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> sphereTess = ZxTestMakeStoredTessData(sphere);
  ZxPtr<ZxAnyTessDataPointer> spherePointer = ZxTestPointer(sphereTess.Get());
  ZxPtr<ZxPoint> p1(ZxPoint::Create(5.0, 4.0, 1.0));
  ZxDistanceParameters meshParameters;
  meshParameters.SetAnyTessArg2(spherePointer.Get());
  ZxSArray<ZxDistanceResult> results;
  int status = ZxDistance::Calculate(*p1, *sphereModel, meshParameters, results);
  const double chord = 2.0 * (1 - std::cos(M_PI / 48)) + 2.0 * (1 - std::cos(M_PI / 24));
  Report("point / sphere mesh (r 2, centre 5 away)", status, status == 0 ? results[0].Result() : -1, 3.0 + chord / 2,
         chord / 2 + 1e-9);
  if (status == 0)
  {
    PrintWitness("on the point", results[0].Result1());
    PrintWitness("on the mesh", results[0].Result2());
  }

  // 2. A point against an exact cylinder of radius 1.5 and height 4 about z, tessellated coarsely:
  //    the exact refinement answers its distance to the axis minus the radius.
  ZxOccItemOptions options;
  options.chordHeight = 0.1;
  ZxPtr<ZxBrepModel> cylinder = OccCylinderItem(ZxgAxis2Placement(), 1.5, 4.0, options);
  if (cylinder.IsNull())
  {
    std::printf("the exact cylinder could not be made\n");
    return 1;
  }
  ZxPtr<ZxAnyTessDataPointer> cylinderPointer = ZxTestPointer(cylinder->GetTessellation().Get());
  ZxPtr<ZxPoint> p2(ZxPoint::Create(2.4, -3.2, 1.0));
  ZxDistanceParameters exactParameters(1e-7);
  exactParameters.SetAnyTessArg2(cylinderPointer.Get());
  status = ZxDistance::Calculate(*p2, *cylinder, exactParameters, results);
  Report("point / exact cylinder (axis 4 away, r 1.5)", status, status == 0 ? results[0].Result() : -1, 2.5, 1e-7);
  if (status == 0)
    PrintWitness("on the cylinder", results[0].Result2());
  exactParameters.SetPrecisonType(0);
  status = ZxDistance::Calculate(*p2, *cylinder, exactParameters, results);
  Report("  the same from the tessellation only", status, status == 0 ? results[0].Result() : -1, 2.5 + 0.05, 0.05);

  // 3. Two box meshes 0.75 apart along x, through the tessellation search on its own.
  const ZxTestMesh boxA = ZxTestBoxMesh(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 1));
  const ZxTestMesh boxB = ZxTestBoxMesh(ZxgVector3d(1.75, 0.5, 0.5), ZxgVector3d(2.75, 1.5, 1.5));
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> ta = ZxTestMakeStoredTessData(boxA), tb = ZxTestMakeStoredTessData(boxB);
  ZxPtr<ZxAnyTessDataPointer> pa = ZxTestPointer(ta.Get()), pb = ZxTestPointer(tb.Get());
  const ZxGDParamMultiTess pair(pa.Get(), pb.Get(), nullptr, nullptr, -1, -1, 1e-6, 1e-12);
  ZxArrayOfDistances candidates(5);
  status = ZxGraphDistanceMultiTess::DistanceMinimize(pair, candidates, DBL_MAX);
  Report("box mesh / box mesh (0.75 apart)", status, candidates.Size() > 0 ? candidates[0].distance : -1, 0.75, 1e-9);
  for (std::uint32_t i = 0; i < candidates.Size(); ++i)
  {
    const ZxFacePairDistance& c = candidates[int(i)];
    std::printf("      face %d / face %d: %.9f\n", c.faceA, c.faceB, c.distance);
  }
  return g_failures == 0 ? 0 : 1;
}
