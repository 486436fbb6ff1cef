// The distance band beside CGAL: every output point's class (inner, band, outer, told by its
// colour) against its distance to the other body by CGAL's AABB tree; and the band-face search's
// first distance against FCL's mesh distance.
#include <cfloat>
#include <cmath>
#include <list>

#include <gtest/gtest.h>

#include <CGAL/AABB_traits.h>
#include <CGAL/AABB_tree.h>
#include <CGAL/AABB_triangle_primitive.h>
#include <CGAL/Simple_cartesian.h>

#include <fcl/narrowphase/collision_object.h>
#include <fcl/narrowphase/distance.h>

#include <zx/tess/ZxTessIterators.h>

#include <ZxTestFcl.h>
#include <ZxTestMeshes.h>

#include "distance/ZxDistanceBand.h"

namespace
{
using Kernel = CGAL::Simple_cartesian<double>;
using Triangle = Kernel::Triangle_3;
using Primitive = CGAL::AABB_triangle_primitive<Kernel, std::list<Triangle>::iterator>;
using Tree = CGAL::AABB_tree<CGAL::AABB_traits<Kernel, Primitive>>;

std::list<Triangle> Triangles(const ZxTestMesh& mesh)
{
  std::list<Triangle> out;
  for (std::size_t t = 0; t < mesh.triangles.size(); ++t)
  {
    const auto c = mesh.Corners(t);
    out.emplace_back(Kernel::Point_3(c[0].x, c[0].y, c[0].z), Kernel::Point_3(c[1].x, c[1].y, c[1].z),
                     Kernel::Point_3(c[2].x, c[2].y, c[2].z));
  }
  return out;
}
} // namespace

TEST(ZxDistanceBandReference, PointClassesAgreeWithCgalDistances)
{
  // A sphere of radius 1 whose centre is 1.6 above a plate of 6 x 6.
  ZxTestMesh plate = ZxTestPlaneGridMesh(24, 24, 0.25, 0.25);
  for (ZxgVector3d& p : plate.points)
    p = p - ZxgVector3d(3, 3, 0);
  plate = ZxTestMeshAsFloats(plate);
  const ZxTestMesh sphere = ZxTestMeshAsFloats(ZxTestUvSphereMesh(ZxgVector3d(0.1, -0.2, 1.6), 1.0, 24, 12));
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> tp = ZxTestMakeStoredTessData(plate), ts = ZxTestMakeStoredTessData(sphere);
  ZxPtr<ZxAnyTessDataPointer> pp = ZxTestPointer(tp.Get()), ps = ZxTestPointer(ts.Get());
  const double bandMin = 0.9, bandMax = 2.0, tolerance = 1e-6;
  ZxGDBandParamMultiTess param(bandMin, bandMax, 0.2, tolerance, 1e-12);
  param.VertexColors = true;
  param.InnerColor = ZxRgbColor(1.0f, 0.0f, 0.0f);
  param.BandColor = ZxRgbColor(0.0f, 1.0f, 0.0f);
  param.OuterColor = ZxRgbColor(0.0f, 0.0f, 1.0f);
  param.AddAnyTessDataPointer(true, pp.Get(), nullptr);
  param.AddAnyTessDataPointer(false, ps.Get(), nullptr);
  ZxGraphDistBandResult result;
  ASSERT_EQ(ZxGDBandMultiTess::DistanceBandMinimize(param, result), 0);
  ASSERT_EQ(result.RawTessData.GetCount(), 2u);
  const ZxTestMesh* others[2] = {&sphere, &plate};
  for (int side = 0; side < 2; ++side)
  {
    ASSERT_NE(result.RawTessData[side], nullptr);
    ZxPtr<ZxStoredSRawTessData> raw(result.RawTessData[side]);
    result.RawTessData[side] = nullptr;
    std::list<Triangle> triangles = Triangles(*others[side]);
    Tree tree(triangles.begin(), triangles.end());
    tree.accelerate_distance_queries();
    const ZxTArray<std::uint8_t>& bytes = raw->record.colours;
    ZxAnyIteratorPoint iterator(&raw->record, raw.Get());
    const std::uint32_t* offset = nullptr;
    const float* c = raw->GetCoordinates();
    std::uint32_t i = 1, checked = 0, inner = 0, band = 0;
    while (iterator.NextPointIndex(offset) != ZxIteratorDone && i + 2 < bytes.GetCount())
    {
      const Kernel::Point_3 p(c[*offset], c[*offset + 1], c[*offset + 2]);
      const double d2 = tree.squared_distance(p);
      int expected = 3;
      if (d2 <= bandMin * bandMin + tolerance)
        expected = 1;
      else if (d2 <= bandMax * bandMax + tolerance)
        expected = 2;
      const int got = bytes[int(i)] == 255 ? 1 : (bytes[int(i + 1)] == 255 ? 2 : 3);
      const bool nearLimit = std::fabs(d2 - bandMin * bandMin) < 1e-5 || std::fabs(d2 - bandMax * bandMax) < 1e-5;
      if (!nearLimit)
      {
        EXPECT_EQ(got, expected) << "side " << side << " point at distance " << std::sqrt(d2);
      }
      inner += got == 1;
      band += got == 2;
      ++checked;
      i += 3;
    }
    EXPECT_GT(checked, 100u);
    EXPECT_GT(inner, 0u);
    EXPECT_GT(band, 0u);
  }
  for (ZxSource* s : result.Sources)
    delete s;
}

TEST(ZxDistanceBandReference, BandFaceFirstDistanceAgreesWithFcl)
{
  const ZxTestMesh a = ZxTestMeshAsFloats(ZxTestUvSphereMesh(ZxgVector3d(0, 0, 0), 1.0, 20, 10));
  const ZxTestMesh b = ZxTestMeshAsFloats(ZxTestCylinderMesh(0.5, 2.0, 18));
  ZxMatrix placed;
  placed[12] = 1.7;
  placed[13] = 0.3;
  placed[14] = -0.4;
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> ta = ZxTestMakeStoredTessData(a), tb = ZxTestMakeStoredTessData(b);
  ZxPtr<ZxAnyTessDataPointer> pa = ZxTestPointer(ta.Get()), pb = ZxTestPointer(tb.Get());
  ZxGDBandParamMultiTess param(0.5, 1.0, 1.0, 1e-9, 1e-12);
  param.AddAnyTessDataPointer(true, pa.Get(), nullptr);
  param.AddAnyTessDataPointer(true, pb.Get(), new ZxMatrix(placed));
  ZxGraphDistanceBandFaceResult result;
  ASSERT_EQ(ZxGDBandMultiTess::DistanceBandFaceMinimize(param, result), 0);
  ASSERT_GT(result.ArrayOfDistances().Size(), 0u);

  fcl::Transform3d t = fcl::Transform3d::Identity();
  t.translation() << 1.7, 0.3, -0.4;
  fcl::CollisionObjectd oa(ZxTestFclMesh(a)), ob(ZxTestFclMesh(b), t);
  fcl::DistanceRequestd request(true);
  fcl::DistanceResultd reference;
  fcl::distance(&oa, &ob, request, reference);
  EXPECT_NEAR(result.FirstDistance(), reference.min_distance, 1e-6);
  EXPECT_DOUBLE_EQ(result.ArrayOfDistances()[0].distance, result.FirstDistance());
}
