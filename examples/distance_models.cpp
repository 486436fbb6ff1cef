// A host measures the distance between two models: two exact boxes with a gap, an exact box and
// an exact cylinder, two exact spheres, a clearance check that fails and one that holds, the
// collision distances of a box beside a filleted box, and a pair of meshes. Each answer is printed
// in plain words with its witness points beside the closed form; the program fails when an answer
// strays from it.
//
// Note the witness order of the model pairs: Result1 lies on the request's SECOND item, Result2
// on its first.
#include <cmath>
#include <cstdio>

#include <zx/model/ZxPoint.h>
#include <zx/model/ZxPolyBrepModel.h>

#include "ZxOccTestModels.h"
#include "ZxTestMeshes.h"
#include "distance/ZxDistance.h"
#include "distance/ZxDistanceResult.h"

namespace
{
int g_failures = 0;

ZxgVector3d WitnessOf(const ZxPtr<ZxRepresentationItem>& witness)
{
  const auto* point = dynamic_cast<const ZxPoint*>(witness.Get());
  return point != nullptr && point->GetCoordinates() != nullptr ? ZxgVector3d(point->GetCoordinates())
                                                                 : ZxgVector3d(NAN, NAN, NAN);
}

void Check(bool ok, const char* what)
{
  std::printf("  %s: %s\n", what, ok ? "ok" : "WRONG");
  if (!ok)
    ++g_failures;
}

// Prints the answer of a request and checks it against the closed form.
void Report(const char* what, int status, const ZxSArray<ZxDistanceResult>& results, double expected,
            double tolerance, const char* first, const char* second)
{
  std::printf("%s\n", what);
  if (status != 0 || results.GetCount() != 1)
  {
    std::printf("  status %d, %u results\n", status, results.GetCount());
    Check(false, "one answer");
    return;
  }
  const ZxDistanceResult& r = results[0];
  const ZxgVector3d on1 = WitnessOf(r.Result2()), on2 = WitnessOf(r.Result1());
  std::printf("  distance %.9f, closed form %.9f\n", r.Result(), expected);
  std::printf("  nearest point of %s: (%.6f, %.6f, %.6f)\n", first, on1.x, on1.y, on1.z);
  std::printf("  nearest point of %s: (%.6f, %.6f, %.6f)\n", second, on2.x, on2.y, on2.z);
  Check(std::fabs(r.Result() - expected) <= tolerance, "distance");
}

struct Model
{
  ZxPtr<ZxBrepModel> item;
  ZxPtr<ZxAnyTessDataPointer> tessellation;
};

Model Exact(const ZxPtr<ZxBrepModel>& item)
{
  Model model;
  model.item = item;
  if (!item.IsNull())
    model.tessellation = ZxTestPointer(item->GetTessellation().Get());
  return model;
}

ZxOccItemOptions Meshed()
{
  ZxOccItemOptions options;
  options.chordHeight = 0.01;
  return options;
}

int Measure(const Model& a, const Model& b, ZxDistanceParameters& parameters, ZxSArray<ZxDistanceResult>& results)
{
  if (a.item.IsNull() || b.item.IsNull())
    return -1;
  parameters.SetAnyTessArg1(a.tessellation.Get());
  parameters.SetAnyTessArg2(b.tessellation.Get());
  return ZxDistance::Calculate(*a.item, *b.item, parameters, results);
}
} // namespace

int main()
{
  ZxSArray<ZxDistanceResult> results;

  // 1. Box A [0, 1]^3 and box B [1.25, 2.25] x [0, 1] x [0, 1]: the gap 0.25 between A's face
  //    x = 1 and B's face x = 1.25.
  const Model boxA = Exact(OccBoxItem({0, 0, 0}, {1, 1, 1}, Meshed()));
  const Model boxB = Exact(OccBoxItem({1.25, 0, 0}, {2.25, 1, 1}, Meshed()));
  {
    ZxDistanceParameters parameters(1e-7);
    const int status = Measure(boxA, boxB, parameters, results);
    Report("two boxes 0.25 apart", status, results, 0.25, 1e-7, "box A", "box B");
    if (status == 0 && results.GetCount() == 1)
    {
      Check(std::fabs(WitnessOf(results[0].Result2()).x - 1.0) < 1e-7, "box A's witness on its face x = 1");
      Check(std::fabs(WitnessOf(results[0].Result1()).x - 1.25) < 1e-7, "box B's witness on its face x = 1.25");
    }
  }

  // 2. Box [0, 2]^3 and an upright cylinder of radius 1 about the axis through (5, 1): its side
  //    lies 5 - 1 - 2 = 2 from the box's face x = 2.
  {
    ZxgAxis2Placement axis;
    axis.location = ZxgVector3d(5, 1, 0);
    const Model box = Exact(OccBoxItem({0, 0, 0}, {2, 2, 2}, Meshed()));
    const Model cylinder = Exact(OccCylinderItem(axis, 1.0, 2.0, Meshed()));
    ZxDistanceParameters parameters(1e-7);
    const int status = Measure(box, cylinder, parameters, results);
    Report("a box and a cylinder", status, results, 2.0, 1e-6, "the box", "the cylinder");
  }

  // 3. Spheres of radii 1 and 0.5 with centres 4 apart: 4 - 1 - 0.5 = 2.5, on the line of centres.
  {
    const Model s1 = Exact(OccSphereItem({0, 0, 0}, 1.0, Meshed()));
    const Model s2 = Exact(OccSphereItem({0, 4, 0}, 0.5, Meshed()));
    ZxDistanceParameters parameters(1e-7);
    const int status = Measure(s1, s2, parameters, results);
    Report("two spheres", status, results, 2.5, 1e-6, "sphere 1", "sphere 2");
  }

  // 4. A clearance of 0.5 between the boxes of 1 fails (the result is marked); one of 0.2 holds
  //    (no result: nothing lies within the limit).
  {
    ZxDistanceParameters parameters(1e-7);
    parameters.SetCheckClearanceLimit(0.5);
    int status = Measure(boxA, boxB, parameters, results);
    const bool violated = status == 0 && results.GetCount() == 1 && !results[0].IsClearanceRespected();
    std::printf("clearance 0.5 between boxes 0.25 apart: %s\n", violated ? "not respected" : "respected");
    Check(violated, "clearance 0.5 fails");
    parameters.SetCheckClearanceLimit(0.2);
    status = Measure(boxA, boxB, parameters, results);
    std::printf("clearance 0.2 between boxes 0.25 apart: status %d, %u results\n", status, results.GetCount());
    Check(status == 0 && results.GetCount() == 0, "clearance 0.2 holds");
  }

  // 5. Collision distances of a box beside a filleted box: the filleted box [0, 1]^3 with edges
  //    rounded by 0.1, the box 0.15 beyond its face x = 1. Every face pair between the contact
  //    limit 0.1 and the safety distance 0.2 is listed, the nearest measured exactly: 0.15.
  {
    const Model filleted = Exact(OccFilletedBoxItem({1, 1, 1}, 0.1, Meshed()));
    const Model beside = Exact(OccBoxItem({1.15, 0.2, 0.2}, {2.15, 0.8, 0.8}, Meshed()));
    ZxDistanceParameters parameters(1e-7);
    parameters.SetCheckCollisionDistances(true, 0.2, 0.1, 0.01, false);
    const int status = Measure(filleted, beside, parameters, results);
    Report("collision distances of a box beside a filleted box", status, results, 0.15, 1e-7, "the filleted box",
           "the box");
    if (status == 0 && results.GetCount() == 1 && !results[0].CollisionResult().IsNull())
    {
      const ZxArrayOfDistances& pairs = results[0].CollisionResult()->ArrayOfDistances();
      std::printf("  %u face pairs within the safety distance:\n", pairs.Size());
      const std::uint32_t shown = pairs.Size() < 6 ? pairs.Size() : 6;
      for (std::uint32_t i = 0; i < shown; ++i)
        std::printf("    face %d of the filleted box, face %d of the box: %.9f%s\n", pairs[int(i)].faceA,
                    pairs[int(i)].faceB, pairs[int(i)].flags == 8 ? pairs[int(i)].lowerBound : pairs[int(i)].distance,
                    pairs[int(i)].flags == 8 ? " (exact)" : " (tessellation)");
      if (shown < pairs.Size())
        std::printf("    ... and %u more, farther\n", pairs.Size() - shown);
      Check(pairs.Size() > 0 && pairs[0].flags == 8 && std::fabs(pairs[0].lowerBound - 0.15) < 1e-7,
            "the nearest face pair measured exactly");
    }
  }

  // 6. Two meshes: a box [0, 1]^3 and a sphere mesh of radius 1 about (3, 0.5, 0.5) whose vertex
  //    (2, 0.5, 0.5) faces the box's face x = 1: the tessellation distance 1.
  {
    const ZxTestMesh boxMesh = ZxTestBoxMesh({0, 0, 0}, {1, 1, 1});
    const ZxTestMesh sphereMesh = ZxTestUvSphereMesh({3, 0.5, 0.5}, 1.0, 48, 24);
    ZxPtr<ZxPolyBrepModel> box = ZxTestMakePolyBrepItem(boxMesh);
    ZxPtr<ZxPolyBrepModel> sphere = ZxTestMakePolyBrepItem(sphereMesh);
    ZxPtr<ZxStoredArrayOfSolidFaceTessData> boxTess = ZxTestMakeStoredTessData(boxMesh);
    ZxPtr<ZxStoredArrayOfSolidFaceTessData> sphereTess = ZxTestMakeStoredTessData(sphereMesh);
    ZxPtr<ZxAnyTessDataPointer> boxPointer = ZxTestPointer(boxTess.Get());
    ZxPtr<ZxAnyTessDataPointer> spherePointer = ZxTestPointer(sphereTess.Get());
    ZxDistanceParameters parameters(1e-7);
    parameters.SetAnyTessArg1(boxPointer.Get());
    parameters.SetAnyTessArg2(spherePointer.Get());
    const int status = ZxDistance::Calculate(*box, *sphere, parameters, results);
    Report("a box mesh and a sphere mesh", status, results, 1.0, 1e-6, "the box mesh", "the sphere mesh");
  }

  std::printf("%s\n", g_failures == 0 ? "all answers agree with their closed forms" : "SOME ANSWERS ARE WRONG");
  return g_failures == 0 ? 0 : 1;
}
