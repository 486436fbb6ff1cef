// Two tetrahedra made through the kernel's data model, crossing and then apart, asked for their
// interference; the exact backend answers its version. Exits 0 when every answer is the known one.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <zx/model/ZxPolyBrepModel.h>
#include <zx/tess/ZxAnyTessData.h>
#include <zx/tess/ZxPolyBrepData.h>
#include <zx/tess/ZxPoolOfPoints.h>

#include "collision/ZxCollision.h"
#include "collision/ZxCollisionParameters.h"
#include "collision/ZxCollisionResult.h"

// The declaration is written by hand, so its C linkage and signature have to match the backend's
// definition; a wrong name shows up only when the program is linked.
extern "C" const char* ZxOccBackendVersion();

namespace
{
// The tetrahedron (0,0,0), (1,0,0), (0,1,0), (0,0,1) moved by (dx, 0, 0), wound outward, one face.
ZxPtr<ZxPolyBrepModel> Tetrahedron(float dx)
{
  ZxPtr<ZxPoolOfPoints> pool = new ZxPoolOfPoints;
  const float corners[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (const auto& c : corners)
    pool->AddPoint(c[0] + dx, c[1], c[2]);
  ZxPtr<ZxPolyBrepData> data = new ZxPolyBrepData(pool.Get(), 1e-12);
  const std::uint32_t triangles[4][3] = {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}};
  for (const auto& t : triangles)
  {
    ZxTriangleNoNormal triangle;
    // A corner refers to the first float of its point in the flat coordinate list, not to the
    // point's number, hence the factor 3: point 3 starts at float 9.
    for (int k = 0; k < 3; ++k)
      triangle.corners[k] = 3 * t[k];
    data->trianglesNoNormal.Add(triangle);
  }
  data->AddFace(0, 3);
  data->Finalize();
  return new ZxPolyBrepModel(data.Get());
}

int SolutionType(float dx)
{
  const ZxPtr<ZxPolyBrepModel> a = Tetrahedron(0.0f);
  const ZxPtr<ZxPolyBrepModel> b = Tetrahedron(dx);
  // The parameters below take raw pointers, so tessA and tessB must stay in scope until Intersect
  // has returned.
  const ZxPtr<ZxAnyTessDataPointer> tessA = new ZxAnyTessDataPointer(a->GetTessellation(), -1);
  const ZxPtr<ZxAnyTessDataPointer> tessB = new ZxAnyTessDataPointer(b->GetTessellation(), -1);
  const int everyFacePair = 1, exactTriangles = 0, checkType = 2;
  const ZxCollisionParameters parameters(everyFacePair, exactTriangles, checkType, 1e-6, nullptr, nullptr,
                                         tessA.Get(), tessB.Get(), false, nullptr, nullptr, nullptr, false, false);
  ZxCollisionResult result;
  const int status = ZxCollision::Intersect(*a, *b, parameters, result);
  // A failed call must not look like an answer: status 1 comes back as -99, far from the expected
  // 0 and 1.
  return status != 0 ? -100 + status : result.SolutionType();
}
}  // namespace

int main()
{
  // Both solids span one unit in x. Moved by 0.25, the second starts inside the first; moved by 3,
  // it covers 3 to 4 and leaves a gap of 2.
  const int crossing = SolutionType(0.25f);
  const int apart = SolutionType(3.0f);
  const char* version = ZxOccBackendVersion();
  std::printf("crossing: %d, apart: %d, exact backend %s\n", crossing, apart, version);
  const bool ok = crossing == 1 && apart == 0 && version != nullptr && std::strlen(version) > 0;
  return ok ? 0 : 1;
}
