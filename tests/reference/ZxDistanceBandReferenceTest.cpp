// The distance band beside CGAL: every output point's class (inner, band, outer, told by its
// colour) against its distance to the other body by CGAL's AABB tree; the band-face search's
// first distance against FCL's mesh distance, and its face pairs against FCL's distance of every
// face pair and OpenCASCADE's face proximity (BRepExtrema_ShapeProximity) on the same triangles.
#include <cfloat>
#include <cmath>
#include <list>
#include <map>
#include <set>
#include <utility>

#include <BRepExtrema_ShapeProximity.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <TColStd_PackedMapOfInteger.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Ax2.hxx>

#include <gtest/gtest.h>

#include <CGAL/AABB_traits.h>
#include <CGAL/AABB_tree.h>
#include <CGAL/AABB_triangle_primitive.h>
#include <CGAL/Simple_cartesian.h>

#include <fcl/narrowphase/collision_object.h>
#include <fcl/narrowphase/distance.h>

#include <zx/tess/ZxTessIterators.h>

#include <ZxOccMeshShapes.h>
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
// The triangles of face f alone, with the points they use.
ZxTestMesh FaceOf(const ZxTestMesh& mesh, int f)
{
  ZxTestMesh out;
  std::map<std::uint32_t, std::uint32_t> renumbered;
  for (const auto& t : mesh.FaceTriangles(f))
  {
    std::array<std::uint32_t, 3> u{};
    for (int k = 0; k < 3; ++k)
    {
      auto [it, fresh] = renumbered.emplace(t[k], std::uint32_t(out.points.size()));
      if (fresh)
        out.points.push_back(mesh.points[t[k]]);
      u[k] = it->second;
    }
    out.triangles.push_back(u);
    out.faces.push_back(0);
  }
  return out;
}

ZxTestMesh Placed(ZxTestMesh mesh, const ZxMatrix& m)
{
  for (ZxgVector3d& p : mesh.points)
  {
    double q[3] = {p.x, p.y, p.z};
    TransformPoint(&m, q, q, true);
    p = ZxgVector3d(q[0], q[1], q[2]);
  }
  return mesh;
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

TEST(ZxDistanceBandReference, BandFacePairsAgreeWithOpenCascadeProximity)
{
  // Body 1: a 2 x 1.5 x 1 box with every edge rounded (26 faces); body 2: a cylinder of radius 0.4
  // and height 1.5 (3 faces), placed by a matrix: turned a little and set beside the box's +x side
  // and its rounded edges. Both meshed by the modelling kernel, rounded to floats as stored.
  const TopoDS_Shape plain = BRepPrimAPI_MakeBox(2.0, 1.5, 1.0).Shape();
  BRepFilletAPI_MakeFillet fillet(plain);
  TopTools_IndexedMapOfShape edges;
  TopExp::MapShapes(plain, TopAbs_EDGE, edges);
  for (int e = 1; e <= edges.Extent(); ++e)
    fillet.Add(0.3, TopoDS::Edge(edges(e)));
  const TopoDS_Shape box = fillet.Shape();
  const TopoDS_Shape cylinder = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 0.4, 1.5).Shape();
  BRepMesh_IncrementalMesh(box, 0.02);
  BRepMesh_IncrementalMesh(cylinder, 0.02);
  const ZxTestMesh a = ZxTestMeshAsFloats(OccMeshOfShape(box)), b = ZxTestMeshAsFloats(OccMeshOfShape(cylinder));
  ASSERT_EQ(a.FaceCount(), 26);
  ASSERT_EQ(b.FaceCount(), 3);
  ZxMatrix placed;
  const double angle = 0.2, c = std::cos(angle), s = std::sin(angle);
  placed[0] = c;  // a turn about y: the cylinder's axis leans towards the box
  placed[2] = -s;
  placed[8] = s;
  placed[10] = c;
  placed[12] = 2.55;
  placed[13] = 0.6;
  placed[14] = 0.1;
  const ZxTestMesh bPlaced = Placed(b, placed);

  ZxPtr<ZxStoredArrayOfSolidFaceTessData> ta = ZxTestMakeStoredTessData(a), tb = ZxTestMakeStoredTessData(b);
  ZxPtr<ZxAnyTessDataPointer> pa = ZxTestPointer(ta.Get()), pb = ZxTestPointer(tb.Get());
  // The distance of every face pair, by FCL.
  std::map<std::pair<int, int>, double> exact;
  for (int i = 0; i < a.FaceCount(); ++i)
  {
    const ZxTestMesh fa = FaceOf(a, i);
    if (fa.triangles.empty())
      continue;
    for (int j = 0; j < b.FaceCount(); ++j)
    {
      const ZxTestMesh fb = FaceOf(bPlaced, j);
      fcl::CollisionObjectd oa(ZxTestFclMesh(fa)), ob(ZxTestFclMesh(fb));
      fcl::DistanceRequestd request(true);
      fcl::DistanceResultd answer;
      fcl::distance(&oa, &ob, request, answer);
      exact[{i, j}] = answer.min_distance;
    }
  }
  const TopoDS_Shape occA = OccTriangulatedShape(a), occB = OccTriangulatedShape(bPlaced);
  const double tolerance = 1e-9;
  for (const double reach : {0.05, 0.3, 0.8, 2.0})
  {
    SCOPED_TRACE(testing::Message() << "reach " << reach);
    ZxGDBandParamMultiTess param(0.5 * reach, reach - tolerance, 1.0, tolerance, 1e-12);
    param.AddAnyTessDataPointer(true, pa.Get(), nullptr);
    param.AddAnyTessDataPointer(true, pb.Get(), new ZxMatrix(placed));
    ZxGraphDistanceBandFaceResult result;
    ASSERT_EQ(ZxGDBandMultiTess::DistanceBandFaceMinimize(param, result), 0);
    std::set<std::pair<int, int>> ours;
    const ZxArrayOfDistances& records = result.ArrayOfDistances();
    for (std::uint32_t k = 0; k < records.Size(); ++k)
    {
      const ZxFacePairDistance& r = records[int(k)];
      ours.insert({r.faceA, r.faceB});
      const double expected = exact[std::make_pair(int(r.faceA), int(r.faceB))];
      EXPECT_NEAR(r.distance, expected, 1e-6) << r.faceA << " " << r.faceB;
    }
    BRepExtrema_ShapeProximity proximity(occA, occB, reach);
    proximity.Perform();
    std::set<std::pair<int, int>> theirs;
    for (BRepExtrema_MapOfIntegerPackedMapOfInteger::Iterator it(proximity.OverlapSubShapes1()); it.More(); it.Next())
    {
      for (TColStd_MapIteratorOfPackedMapOfInteger j(it.Value()); j.More(); j.Next())
        theirs.insert({it.Key(), j.Key()});
    }
    // Ours are the pairs FCL measures within the reach (but for those within rounding of it), and
    // the modelling kernel's proximity finds each of them too. Its tolerance test is looser than a
    // distance: it also answers pairs somewhat beyond the reach, so it bounds ours from above.
    std::size_t compared = 0;
    for (const auto& [pair, d] : exact)
    {
      if (std::fabs(d - reach) < 1e-6)
        continue;
      ++compared;
      EXPECT_EQ(ours.count(pair), d <= reach ? 1u : 0u)
          << "faces " << pair.first << " and " << pair.second << " at " << d;
    }
    EXPECT_GT(compared, 0u);
    for (const auto& pair : ours)
      EXPECT_EQ(theirs.count(pair), 1u) << "faces " << pair.first << " and " << pair.second;
    EXPECT_EQ(proximity.IsDone(), !theirs.empty());  // done only when some pair is found
  }
}
