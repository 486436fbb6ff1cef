/*
 * Checks the number of boxes chosen for a given count, the triangle boxes computed for a face, and
 * the release of what pairs and maps hold. The first two are reached through a derived class that
 * makes the base services public.
 */
#include <gtest/gtest.h>

#include <zx/base/ZxgMemory.h>

#include "ZxTestMeshes.h"
#include "distance/ZxDistancePolyBrep.h"

namespace
{
// Opens the class services of the poly-B-rep pairs to the test.
class Probe : public ZxDistancePolyBrepPolyBrep
{
public:
  using ZxDistancePolyBrepPolyBrep::ZxDistancePolyBrepPolyBrep;
  using ZxDistancePolyBrep::ComputeFaceTrianglesBoxesOfPoly;
  using ZxDistancePolyBrep::HowManyBoxes;
};
} // namespace

TEST(PolyBrepFrame, HowManyBoxesSteps)
{
  // Inputs come in twos around each step: 31 still gives 1 and 32 gives 8, 255 gives 32 and 256
  // gives 128.
  const int cases[][2] = {{0, 1}, {31, 1}, {32, 8}, {63, 8}, {64, 16}, {127, 16}, {128, 32}, {255, 32}, {256, 128},
                          {100000, 128}};
  for (const auto& c : cases)
    EXPECT_EQ(Probe::HowManyBoxes(c[0]), c[1]) << c[0];
}

TEST(PolyBrepFrame, TriangleBoxesOfAFaceAreNotWidened)
{
  const ZxTestMesh box = ZxTestBoxMesh(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 2, 3));
  ZxPtr<ZxPolyBrepData> data = ZxTestMakePolyBrepData(box);
  ZxTArray<unsigned> triangles;
  triangles.Add(2);  // the +x face's first triangle
  ZxMatrix up;
  // Entry 14 shifts z by 10, so the mesh's z range 0 to 3 becomes 10 to 13.
  up[14] = 10.0;
  sFACETRIANGLESBOXES* record = nullptr;
  Probe::ComputeFaceTrianglesBoxesOfPoly(triangles, data.Get(), ZxPtr<ZxPoolOfPoints>(), &up, record);
  ASSERT_NE(record, nullptr);
  ASSERT_EQ(record->boxes.GetCount(), 1u);
  // The triangle is flat in x, so any widening would move these two values off 1.
  EXPECT_DOUBLE_EQ(record->boxes[0].min.x, 1.0);
  EXPECT_DOUBLE_EQ(record->boxes[0].max.x, 1.0);
  EXPECT_GE(record->boxes[0].min.z, 10.0);
  EXPECT_LE(record->boxes[0].max.z, 13.0);
  delete record;
}

TEST(PolyBrepFrame, PairObjectsCopyAndReleaseTheirMembers)
{
  // Read outside the inner scope, so the pairs, maps and models are destroyed before the second
  // reading.
  const ZxgMemoryCounters before = ZxgGetMemoryCounters();
  {
    ZxPtr<ZxPolyBrepModel> a = ZxTestMakePolyBrepItem(ZxTestTetraMesh());
    ZxPtr<ZxPolyBrepModel> b = ZxTestMakePolyBrepItem(ZxTestTetraMesh());
    Probe pair(*a, *b);
    Probe copy(pair);
    EXPECT_EQ(&copy.Arg1(), a.Get());
    EXPECT_EQ(&copy.Arg2(), b.Get());
    ZxPolyBrepMap map;
    EXPECT_EQ(map.tolerance, 0.001);
    EXPECT_EQ(map.kernelObjects.GetCount(), 0u);
    map.kernelObjects.Add(ZxPtr<ZxgCountedObject>(a.Get()));
    ZxPolyBrepMap shared(map);
    EXPECT_EQ(shared.kernelObjects[0].Get(), a.Get());
  }
  const ZxgMemoryCounters after = ZxgGetMemoryCounters();
  EXPECT_EQ(after.objects, before.objects);
  EXPECT_EQ(after.rawBlocks, before.rawBlocks);
}
