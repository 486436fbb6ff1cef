#include <gtest/gtest.h>

#include <zx/base/ZxStrongAssertFailed.h>

#include "ZxHLRTestSupport.h"
#include "ZxTestMemoryFixture.h"
#include "ZxTestMeshes.h"
#include "ZxTestWires.h"

namespace
{
class HLRElements : public ZxTestMemoryFixture
{
};

// A curve of given projected points (an edge whose projection runs on a wire tessellation).
struct ProjectedCurve
{
  explicit ProjectedCurve(const std::vector<ZxgVector3d>& points) : wire(ZxTestMakeWireTessData(points))
  {
    curve = new ZxHLRFreeCurve(wire.Get(), false, nullptr, 0);
    ZxHLRView view;
    EXPECT_EQ(curve->ComputePseudo2D(wire.Get(), nullptr, view), 0);
  }
  ~ProjectedCurve() { delete curve; }
  ZxPtr<ZxStoredWTessData> wire;
  ZxHLRFreeCurve* curve = nullptr;
};

std::vector<double> Xs(const ZxTStructArray<ZxgVector3d>& points)
{
  std::vector<double> xs;
  for (const ZxgVector3d& p : points)
    xs.push_back(p.x);
  return xs;
}
} // namespace

TEST_F(HLRElements, KindsAndBaseAnswers)
{
  ZxPtr<ZxStoredWTessData> wire = ZxTestMakeWireTessData({{0, 0, 0}, {1, 0, 0}});
  ZxHLRFreeCurve free(wire.Get(), false, nullptr, 5);
  ZxHLRFace face(nullptr, 0);
  ZxHLREdge edge(&face);
  ZxHLREdgeNI lazy(nullptr, 0, 4);
  const struct
  {
    ZxHLRElement* element;
    int type;
    std::vector<int> kinds;
  } cases[] = {
      {&free, 106, {106, 103, 100}}, {&face, 101, {101, 100}}, {&edge, 104, {104, 103, 100}},
      {&lazy, 104, {104, 103, 100}}};
  for (const auto& c : cases)
  {
    EXPECT_EQ(c.element->GetType(), c.type);
    for (int id : {100, 101, 103, 104, 106})
      EXPECT_EQ(c.element->IsKindOf(id), std::find(c.kinds.begin(), c.kinds.end(), id) != c.kinds.end());
    EXPECT_EQ(c.element->IsHider(), c.type == 101);
    EXPECT_FALSE(c.element->IsSolidSource());
    EXPECT_EQ(c.element->DumpDebug(), 0);
  }
  // Identifiers come from one counter.
  const std::uint32_t next = ZxHLRElement::PeekNextIdentifier();
  ZxHLRFace later(nullptr, 1);
  EXPECT_EQ(later.GetIdentifier(), next);
  EXPECT_EQ(ZxHLRElement::PeekNextIdentifier(), next + 1);
  // Without source a face answers tag 0 and no tessellation; edges take their face's tag.
  EXPECT_EQ(face.GetTag(), 0);
  EXPECT_EQ(face.GetSourceTess(), nullptr);
  EXPECT_EQ(free.GetTag(), 5);
  EXPECT_EQ(edge.GetTag(), 0);
  ZxHLRElement* out = &face;
  EXPECT_EQ(edge.ZxHLRElement::SplitAtSilhouette(nullptr, out), 0);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(edge.ComputePseudo2D(static_cast<ZxHLRMap*>(nullptr)), -1);
  EXPECT_EQ(edge.SplitWith(nullptr), -1);
  ZxMapPtrToPtr done;
  EXPECT_EQ(edge.Classify(nullptr, done), -1);
  EXPECT_EQ(edge.GetFacing(), 1);
  EXPECT_EQ(face.GetFacing(), 0);
  EXPECT_EQ(face.GetSilhouetteEdges().GetCount(), 0u);
}

TEST_F(HLRElements, PointsOfFreeCurvesAndLazyEdges)
{
  // 8 floats: 2 points; 2 floats: none.
  ZxPtr<ZxStoredWTessData> eight = new ZxStoredWTessData;
  for (int i = 0; i < 8; ++i)
    eight->points.Add(float(i));
  ZxPtr<ZxStoredWTessData> two = new ZxStoredWTessData;
  two->points.Add(1.0f);
  two->points.Add(2.0f);
  ZxHLRFreeCurve a(eight.Get(), false, nullptr, 0), b(two.Get(), false, nullptr, 0);
  EXPECT_EQ(a.GetPointCount(), 2u);
  EXPECT_EQ(a.GetPointIndex(1), 3);
  EXPECT_THROW(a.GetPointIndex(2), ZxStrongAssertFailed);
  EXPECT_EQ(b.GetPointCount(), 0u);
  ZxHLRView view;
  EXPECT_EQ(b.ComputePseudo2D(two.Get(), nullptr, view), -1);

  // An edge of lazy indices without faces cannot resolve: no points, and no throw on counting.
  ZxHLREdgeNI lazy(nullptr, 0, 4);
  EXPECT_EQ(lazy.GetPoints()->GetCount(), 0u);
  EXPECT_EQ(lazy.GetPointCount(), 0u);
  EXPECT_FALSE(lazy.IsResolved());
  EXPECT_EQ(lazy.ComputePseudo2D(eight.Get(), nullptr, view), -1);
}

TEST_F(HLRElements, RemovingFacesFromEdges)
{
  ZxHLRFace f(nullptr, 0), g(nullptr, 1), stranger(nullptr, 2);
  // The only face: the edge goes.
  auto* only = new ZxHLREdge(&f);
  EXPECT_TRUE(only->RemoveFace(&f));
  // The first of two: the second becomes first.
  auto* shared = new ZxHLREdge(&f);
  shared->SetSecondFace(&g);
  EXPECT_FALSE(shared->RemoveFace(&f));
  EXPECT_EQ(shared->GetFirstFace(), &g);
  EXPECT_EQ(shared->GetSecondFace(), nullptr);
  // The second of two: cleared.
  shared->SetSecondFace(&f);
  EXPECT_FALSE(shared->RemoveFace(&f));
  EXPECT_EQ(shared->GetFirstFace(), &g);
  EXPECT_EQ(shared->GetSecondFace(), nullptr);
  // A face the edge does not have: nothing changes.
  shared->SetSecondFace(&f);
  EXPECT_FALSE(shared->RemoveFace(&stranger));
  EXPECT_EQ(shared->GetFirstFace(), &g);
  EXPECT_EQ(shared->GetSecondFace(), &f);
  EXPECT_EQ(shared->GetTag(), 0);
  delete shared;
}

TEST_F(HLRElements, DeletedFacesLeaveNoEdgeNamingThem)
{
  // Two mesh faces of one source, one shared edge object listed by both: deleting either face
  // leaves the edge with the other one only; deleting the second deletes the edge.
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> stored = ZxTestMakeStoredTessData(ZxTestBoxMesh({0, 0, 0}, {1, 1, 1}));
  ZxTestHLRMap map;
  ZxPtr<ZxPolyBrepModel> item = new ZxPolyBrepModel();
  item->SetTessellation(stored.Get());
  ASSERT_EQ(map.AddRepItemS(item.Get(), ZxTArray<int>()), 0);
  std::vector<ZxHLRFace*> faces = map.Faces();
  ZxHLRFace* a = faces[0];
  ZxHLRFace* b = faces[1];
  ZxHLREdge* edge = b->GetBoundaryEdges()[0];
  edge->SetSecondFace(a);
  a->GetBoundaryEdgesForWriting().Add(edge);
  // Removing a face from the map's list as the silhouette phase does for back faces.
  const_cast<ZxTArray<ZxHLRElement*>&>(map.Elements())[1] = nullptr;
  delete b;
  EXPECT_EQ(edge->GetFirstFace(), a);
  EXPECT_EQ(edge->GetSecondFace(), nullptr);
  EXPECT_EQ(a->GetBoundaryEdges().GetCount(), 2u);
}

TEST_F(HLRElements, SubPolylinesAndPointsAtParameters)
{
  ProjectedCurve five({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}});
  const struct
  {
    double t0, t1;
    std::vector<double> xs;
  } cases[] = {
      {1.5, 3.0, {1.5, 2, 3}}, {2.0, 2.5, {2, 2.5}}, {0.0, 0.5, {0, 0.5}}, {3.5, 4.0, {3.5, 4}}, {0.0, 4.0, {0, 1, 2, 3, 4}}};
  for (const auto& c : cases)
  {
    ZxTStructArray<ZxgVector3d> points;
    five.curve->GetSubPolyLine(c.t0, c.t1, points);
    EXPECT_EQ(Xs(points), c.xs) << c.t0 << " " << c.t1;
  }
  ZxgVector3d p;
  ASSERT_EQ(five.curve->PointAtParameter(9.0, p), 0);  // clamped
  EXPECT_EQ(p.x, 4.0);
  ASSERT_EQ(five.curve->PointAtParameter(-1.0, p), 0);
  EXPECT_EQ(p.x, 0.0);
  ASSERT_EQ(five.curve->PointAtParameter(3.25, p), 0);
  EXPECT_EQ(p.x, 3.25);
  // One undecided segment over the whole range after projection; the box of the points.
  ASSERT_NE(five.curve->GetSegments(), nullptr);
  ASSERT_EQ(five.curve->GetSegments()->GetCount(), 1u);
  EXPECT_EQ((*five.curve->GetSegments())[0].end, 4.0);
  EXPECT_EQ((*five.curve->GetSegments())[0].visibility, ZxHLRUndecided);
  EXPECT_EQ(five.curve->GetBox()->max.x, 4.0);
  // Not projected: no point.
  ZxPtr<ZxStoredWTessData> wire = ZxTestMakeWireTessData({{0, 0, 0}, {1, 0, 0}});
  ZxHLRFreeCurve raw(wire.Get(), false, nullptr, 0);
  EXPECT_EQ(raw.PointAtParameter(0.5, p), -1);
}

TEST_F(HLRElements, CurvesComeInElementOrderEachOnce)
{
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> stored = ZxTestMakeStoredTessData(ZxTestBoxMesh({0, 0, 0}, {1, 1, 1}));
  ZxPtr<ZxPolyBrepModel> item = new ZxPolyBrepModel();
  item->SetTessellation(stored.Get());
  ZxPtr<ZxStoredWTessData> wire = ZxTestMakeWireTessData({{0, 0, 0}, {1, 0, 0}});
  for (int run = 0; run < 3; ++run)
  {
    ZxTestHLRMap map;
    ASSERT_EQ(map.AddPolylineW(wire.Get(), nullptr, 1), 0);
    ASSERT_EQ(map.AddRepItemS(item.Get(), ZxTArray<int>()), 0);
    ASSERT_EQ(map.AddPolylineW(wire.Get(), nullptr, 2), 0);
    std::vector<ZxHLRFace*> faces = map.Faces();
    // One edge listed by two faces is gathered once, at its first place.
    ZxHLREdge* edge = faces[0]->GetBoundaryEdges()[0];
    faces[3]->GetBoundaryEdgesForWriting().Add(edge);
    ZxTArray<ZxHLRCurve*> curves;
    ASSERT_EQ(map.GetAllCurves(curves), 0);
    ASSERT_EQ(curves.GetCount(), 8u);
    EXPECT_EQ(curves[0], map.Elements()[0]);
    for (int f = 0; f < 6; ++f)
      EXPECT_EQ(curves[1 + f], faces[std::size_t(f)]->GetBoundaryEdges()[0]);
    EXPECT_EQ(curves[7], map.Elements()[7]);
    faces[3]->GetBoundaryEdgesForWriting().SetSize(1);
  }
}
