/*
 * Feeds items and tessellations of many kinds into the HLR map and checks the faces, edges and
 * free curves it builds, before any hidden line is computed. Solid items enter through AddRepItemS
 * with a list of tags, wires through AddRepItemW, AddW2D or AddPolylineW with a single one. Faces
 * of meshes get a boundary of their own, while faces of exact models share edge objects. Input
 * that cannot be used must give a negative status and leave no element in the map. Small helpers
 * build tag lists, read curves back as points and lay out raw triangle data.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include <cmath>

#include <zx/curves/ZxgConics.h>
#include <zx/model/ZxCurveTessellation.h>
#include <zx/model/ZxPoint.h>
#include <zx/tess/ZxGraphicParameters.h>

#include "ZxHLRTestSupport.h"
#include "ZxOccTestModels.h"
#include "ZxTestMemoryFixture.h"
#include "ZxTestMeshes.h"
#include "ZxTestWires.h"

namespace
{
class HLRInput : public ZxTestMemoryFixture
{
};

// An item kind whose wire form the map does not take.
class UnsupportedWireItem : public ZxRepresentationItem
{
public:
  int GetType() const override { return ZxTypeId_UnsupportedWireItem; }
  // Falling back on the base keeps the item a representation item for the map, though its own id
  // is one that AddRepItemW turns down with -1.
  bool IsKindOf(int id) const override { return id == ZxTypeId_UnsupportedWireItem || ZxRepresentationItem::IsKindOf(id); }
};

ZxTArray<int> Tags(std::initializer_list<int> values)
{
  ZxTArray<int> tags;
  for (int v : values)
    tags.Add(v);
  return tags;
}

// The points of a free curve as (x, y, z) triples.
std::vector<std::vector<float>> PointsOf(ZxHLRFreeCurve& curve)
{
  std::vector<std::vector<float>> points;
  const float* c = curve.GetTessellation()->GetCoordinates();
  for (std::uint32_t i = 0; i < curve.GetPointCount(); ++i)
  {
    const int o = curve.GetPointIndex(int(i));
    points.push_back({c[o], c[o + 1], c[o + 2]});
  }
  return points;
}

// A raw tessellation of mesh whose triangle groups come in the order of groups (face numbers).
ZxPtr<ZxStoredSRawTessData> RawInGroups(const ZxTestMesh& mesh, const std::vector<int>& groups)
{
  ZxPtr<ZxStoredSRawTessData> data = new ZxStoredSRawTessData;
  for (const ZxgVector3d& p : mesh.points)
    data->AddPoint(float(p.x), float(p.y), float(p.z));
  ZxAnySolidFaceTessData& record = data->record;
  record.leadingWords.Add(0xFFFF);
  record.kindWord = ZxFaceRecordKind_Triangles;
  for (int f : groups)
  {
    const auto triangles = mesh.FaceTriangles(f);
    for (const auto& t : triangles)
    {
      data->entries.Add(0xFFFFFFFFu);
      for (std::uint32_t c : t)
        data->entries.Add(3 * c);
    }
    record.descriptor.Add(std::uint32_t(triangles.size()));
    record.groupFaces.Add(std::uint32_t(f));
  }
  return data;
}
} // namespace

// Three answers are told apart: 0 for a null item, which is simply passed over, -2 for an item of
// a kind that belongs to the other call, and -1 for an item whose data is absent or of the wrong
// sort.
TEST_F(HLRInput, ItemKindsAndMissingTessellations)
{
  ZxTestHLRMap map;
  ZxPtr<ZxRepresentationItem> point = new ZxPoint(ZxPoint::NewCoordinateBlock(0, 0, 0));
  ZxPtr<ZxPolyBrepModel> polybrep = ZxTestMakePolyBrepItem(ZxTestBoxMesh({0, 0, 0}, {1, 1, 1}));
  ZxPtr<ZxRepresentationItem> unsupported = new UnsupportedWireItem;
  ZxPtr<ZxCurve> bareCurve = new ZxCurve(nullptr, nullptr);
  ZxPtr<ZxBrepModel> bareBox = OccBoxItem({0, 0, 0}, {1, 1, 1});
  // A curve item that carries face tessellation instead of a wire: the item kind is right, so the
  // answer is -1 and not -2.
  ZxPtr<ZxCurve> wrongTess = ZxTestMakeWireItem(ZxTestMakeStoredTessData(ZxTestBoxMesh({0, 0, 0}, {1, 1, 1})).Get());
  const ZxTArray<int> none;
  EXPECT_EQ(map.AddRepItemS(nullptr, none), 0);
  EXPECT_EQ(map.AddRepItemW(nullptr, 1), 0);
  EXPECT_EQ(map.AddRepItemS(point.Get(), none), -2);
  EXPECT_EQ(map.AddRepItemW(polybrep.Get(), 1), -2);
  EXPECT_EQ(map.AddRepItemW(unsupported.Get(), 1), -1);
  EXPECT_EQ(map.AddRepItemW(bareCurve.Get(), 1), -1);
  EXPECT_EQ(map.AddRepItemW(wrongTess.Get(), 1), -1);
  EXPECT_EQ(map.AddRepItemS(bareBox.Get(), none), -1);
  EXPECT_EQ(map.AddRepItemS(polybrep.Get(), none), -1);  // polybrep data is no stored tessellation
  EXPECT_EQ(map.AddPolylineW(nullptr, nullptr, 0), -1);
  ZxPtr<ZxStoredWTessData> onePoint = ZxTestMakeWireTessData({{0, 0, 0}});
  // A polyline needs two points to have a segment.
  EXPECT_EQ(map.AddPolylineW(onePoint.Get(), nullptr, 0), -1);  // could not be drawn
  EXPECT_EQ(map.Elements().GetCount(), 0u);
}

// The loop holds raw and stored records to the same expectations, so the form in which a mesh is
// kept must not show in the result.
TEST_F(HLRInput, MeshFacesGetTheirTrianglesBoundaryAsOneClosedEdge)
{
  const ZxTestMesh box = ZxTestBoxMesh({0, 0, 0}, {2, 3, 4});
  // A polybrep item whose tessellation record is raw, and a polybrep item with a stored one.
  ZxPtr<ZxPolyBrepModel> raw = new ZxPolyBrepModel();
  raw->SetTessellation(ZxTestMakeRawTessData(box).Get());
  ZxPtr<ZxPolyBrepModel> stored = new ZxPolyBrepModel();
  stored->SetTessellation(ZxTestMakeStoredTessData(box).Get());
  for (ZxPolyBrepModel* item : {raw.Get(), stored.Get()})
  {
    ZxTestHLRMap map;
    // One tag for each of the six faces: face f takes 5 + f, and its boundary edge takes the same
    // tag.
    ASSERT_EQ(map.AddRepItemS(item, Tags({5, 6, 7, 8, 9, 10})), 0);
    const std::vector<ZxHLRFace*> faces = map.Faces();
    ASSERT_EQ(faces.size(), 6u);
    for (std::size_t f = 0; f < faces.size(); ++f)
    {
      ZxHLRFace* face = faces[f];
      EXPECT_FALSE(face->IsSolidSource());  // a polybrep is never a solid source, closed or not
      EXPECT_EQ(face->GetFaceIndex(), f);
      EXPECT_EQ(face->GetTag(), int(5 + f));
      EXPECT_EQ(face->GetTriangles().GetCount(), 2u);
      ASSERT_EQ(face->GetBoundaryEdges().GetCount(), 1u);
      ZxHLREdge* edge = face->GetBoundaryEdges()[0];
      EXPECT_EQ(edge->GetFirstFace(), face);
      // Mesh faces do not share edges, so the second face stays null even where two sides of the
      // box touch. Exact models differ here.
      EXPECT_EQ(edge->GetSecondFace(), nullptr);
      EXPECT_EQ(edge->GetTag(), int(5 + f));
      // The two triangles of a rectangle share a diagonal, which is no boundary. That leaves four
      // corners, plus the first one repeated to close the loop.
      ASSERT_EQ(edge->GetPointCount(), 5u);
      EXPECT_EQ(edge->GetPointIndex(0), edge->GetPointIndex(4));
      std::set<int> corners;
      for (int k = 0; k < 4; ++k)
        corners.insert(edge->GetPointIndex(k));
      EXPECT_EQ(corners.size(), 4u);
    }
  }
}

TEST_F(HLRInput, RawFacesGoToTheirIndexWhateverTheOrderOfTheirTriangles)
{
  const ZxTestMesh box = ZxTestBoxMesh({0, 0, 0}, {1, 1, 1});
  ZxPtr<ZxPolyBrepModel> item = new ZxPolyBrepModel();
  // Face 2 before face 0, face 1 missing, face 0 coming back after face 3.
  item->SetTessellation(RawInGroups(box, {2, 0, 3, 0}).Get());
  ZxTestHLRMap map;
  ASSERT_EQ(map.AddRepItemS(item.Get(), ZxTArray<int>()), 0);
  const std::vector<ZxHLRFace*> faces = map.Faces();
  // Face 1 has no triangles and gets no element, but the others keep their own numbers 0, 2 and 3
  // instead of moving up.
  ASSERT_EQ(faces.size(), 3u);
  EXPECT_EQ(faces[0]->GetFaceIndex(), 0u);
  EXPECT_EQ(faces[1]->GetFaceIndex(), 2u);
  EXPECT_EQ(faces[2]->GetFaceIndex(), 3u);
  // Face 0 holds both of its groups: four triangles, two of them repeated, and one boundary.
  EXPECT_EQ(faces[0]->GetTriangles().GetCount(), 4u);
  EXPECT_EQ(faces[1]->GetTriangles().GetCount(), 2u);
  ASSERT_EQ(faces[1]->GetBoundaryEdges().GetCount(), 1u);
  EXPECT_EQ(faces[1]->GetBoundaryEdges()[0]->GetPointCount(), 5u);
}

TEST_F(HLRInput, OneFaceOfManyTakesItsTag)
{
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> stored = ZxTestMakeStoredTessData(ZxTestBoxMesh({0, 0, 0}, {1, 1, 1}));
  ZxPtr<ZxPolyBrepModel> item = new ZxPolyBrepModel();
  // The item stands for face 3 alone out of the whole box.
  item->SetTessellation(stored.Get(), 3);
  // With four tags, face 3 takes tags[3] = 13. Two tags do not reach index 3, so the first, 10,
  // serves instead, and an empty list gives 0.
  const struct
  {
    ZxTArray<int> tags;
    int expected;
  } cases[] = {{Tags({10, 11, 12, 13}), 13}, {Tags({10, 11}), 10}, {Tags({}), 0}};
  for (const auto& c : cases)
  {
    ZxTestHLRMap map;
    ASSERT_EQ(map.AddRepItemS(item.Get(), c.tags), 0);
    ASSERT_EQ(map.Faces().size(), 1u);
    EXPECT_EQ(map.Faces()[0]->GetFaceIndex(), 3u);
    EXPECT_EQ(map.Faces()[0]->GetTag(), c.expected);
  }
  // A face index outside the tessellation makes nothing.
  item->SetTessellation(stored.Get(), 6);
  ZxTestHLRMap map;
  EXPECT_EQ(map.AddRepItemS(item.Get(), ZxTArray<int>()), -1);
  EXPECT_TRUE(map.Faces().empty());
}

// Sharing is tested by the identity of the edge objects: two faces that meet must hold the same
// pointer, not two equal edges.
TEST_F(HLRInput, ExactModelsShareTheirEdgesBetweenFaces)
{
  ZxOccItemOptions options;
  options.chordHeight = 0.01;
  ZxPtr<ZxCartesianTransformation3d> placement = ZxTestPlacement(ZxgVector3d(1, 2, 3), 0.3, ZxgVector3d(100, -50, 7));
  options.placement = placement.Get();
  ZxPtr<ZxBrepModel> box = OccBoxItem({0, 0, 0}, {1, 2, 3}, options);
  ZxgAxis2Placement axis;
  ZxPtr<ZxBrepModel> cylinder = OccCylinderItem(axis, 1.0, 2.0, options);
  // A box has 6 faces and 12 edges. A cylinder has its side and two caps, which meet in 2 circles.
  const struct
  {
    ZxBrepModel* model;
    std::size_t faces, edges;
  } cases[] = {{box.Get(), 6, 12}, {cylinder.Get(), 3, 2}};
  for (const auto& c : cases)
  {
    ZxTestHLRMap map;
    ASSERT_EQ(map.AddRepItemS(c.model, ZxTArray<int>()), 0);
    ASSERT_EQ(map.Sources().GetCount(), 1u);
    EXPECT_TRUE(map.Sources()[0]->solid);
    EXPECT_NE(map.Sources()[0]->matrix, nullptr);  // the placement's copy
    const std::vector<ZxHLRFace*> faces = map.Faces();
    ASSERT_EQ(faces.size(), c.faces);
    // Counts how many face boundaries each edge object turns up in. For the box that is 6 * 4 = 24
    // uses over 12 edges, two for each.
    std::map<ZxHLREdge*, int> uses;
    for (ZxHLRFace* face : faces)
    {
      EXPECT_TRUE(face->IsSolidSource());
      for (ZxHLREdge* edge : face->GetBoundaryEdges())
      {
        ++uses[edge];
        EXPECT_TRUE(edge->HasFace(face));
      }
    }
    EXPECT_EQ(uses.size(), c.edges);  // the cylinder's seam gives no edge
    for (const auto& [edge, count] : uses)
    {
      EXPECT_EQ(count, 2);
      EXPECT_NE(edge->GetFirstFace(), nullptr);
      EXPECT_NE(edge->GetSecondFace(), nullptr);
      // A seam has the same face on both sides and would fail here.
      EXPECT_NE(edge->GetFirstFace(), edge->GetSecondFace());
      EXPECT_GE(edge->GetPointCount(), 2u);
      EXPECT_EQ(edge->GetTag(), edge->GetFirstFace()->GetTag());
    }
    // Triangles of faces with wires are read when first needed.
    EXPECT_EQ(faces[0]->GetFlags() & 1u, 0u);
    EXPECT_EQ(map.GetECMap().GetCount(), 0u);  // emptied after the tessellation
  }
}

// The first polyline takes floats 6 to 11 and the skipped one 12 to 19, so the last starts at
// float 20. Reading (5, 6) there proves that skipped points still move the position on.
TEST_F(HLRInput, TwoDimensionalWiresBecomeFreeCurves)
{
  // Polylines of 3 and 2 points with a skipped one of 4 between them, from float 6 on.
  const std::vector<ZxTestW2DItem> items = {
      {{{0, 0}, {1, 0}, {1, 1}}},
      {{{9, 9}, {9, 9}, {9, 9}, {9, 9}}, true},
      {{{5, 6}, {7, 8}}},
  };
  ZxPtr<ZxStoredW2DTessData> wire = ZxTestMakeW2DTessData(items, 6);
  ZxPtr<ZxCurve> item = ZxTestMakeWireItem(wire.Get(), ZxTestPlacement(ZxgVector3d(0, 0, 1), 1.0, ZxgVector3d(5, 5, 5)).Get());
  ZxTestHLRMap map;
  ASSERT_EQ(map.AddRepItemW(item.Get(), 42), 0);
  const std::vector<ZxHLRFreeCurve*> curves = map.FreeCurves();
  ASSERT_EQ(curves.size(), 2u);
  // Pairs become triples with z = 0. The item's shift by (5, 5, 5) does not show in the points.
  EXPECT_EQ(PointsOf(*curves[0]), (std::vector<std::vector<float>>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}));
  EXPECT_EQ(PointsOf(*curves[1]), (std::vector<std::vector<float>>{{5, 6, 0}, {7, 8, 0}}));
  for (ZxHLRFreeCurve* curve : curves)
  {
    EXPECT_EQ(curve->GetTag(), 42);
    // The triples live in a record made for the curve, which therefore owns it, unlike a curve
    // over a ready 3D wire.
    EXPECT_TRUE(curve->OwnsTessellation());
    EXPECT_EQ(curve->GetMatrix(), nullptr);  // a 2D wire carries no placement
    EXPECT_TRUE(curve->GetTessellation()->IsKindOf(ZxTypeId_PolyLine2dWire));
    EXPECT_TRUE(curve->GetTessellation()->IsKindOf(ZxTypeId_WireTessData));
    // Four bytes for each coordinate, the size of a float.
    EXPECT_EQ(curve->GetTessellation()->GetDataSize(), 4u * curve->GetTessellation()->GetCoordinateCount());
  }
}

TEST_F(HLRInput, SubWiresAndBrokenDescriptions)
{
  // Sub-wire 1 holds one polyline; the top level names it, keeping its position, then has a
  // polyline of its own.
  ZxPtr<ZxStoredW2DTessData> wire = ZxTestMakeW2DTessData(
      {{{}, false, true, 1, true, true}, {{{1, 2}, {3, 4}}}}, 0, {{}, {{{{0, 0}, {2, 0}}}}});
  {
    ZxTestHLRMap map;
    ASSERT_EQ(map.AddW2D(wire.Get(), nullptr, 7), 0);
    const std::vector<ZxHLRFreeCurve*> curves = map.FreeCurves();
    ASSERT_EQ(curves.size(), 2u);
    // The nested sub-wire comes first in the top level, so its polyline is the first curve.
    EXPECT_EQ(PointsOf(*curves[0]), (std::vector<std::vector<float>>{{0, 0, 0}, {2, 0, 0}}));
    EXPECT_EQ(PointsOf(*curves[1]), (std::vector<std::vector<float>>{{1, 2, 0}, {3, 4, 0}}));
  }
  {
    // A nested item that moves the position by its value: the polyline now reads from float 1.
    ZxPtr<ZxStoredW2DTessData> moved = ZxTestMakeW2DTessData(
        {{{}, false, true, 1, true, false}, {{{1, 2}, {3, 4}}}}, 0, {{}, {{{{0, 0}, {2, 0}}}}});
    ZxTestHLRMap map;
    ASSERT_EQ(map.AddW2D(moved.Get(), nullptr, 7), 0);
    const std::vector<ZxHLRFreeCurve*> curves = map.FreeCurves();
    ASSERT_EQ(curves.size(), 2u);
    // The floats are 1, 2, 3, 4 of the top level, then 0, 0, 2, 0 of the sub-wire. Reading four
    // from float 1 gives 2, 3, 4, 0, hence the points (2, 3) and (4, 0).
    EXPECT_EQ(PointsOf(*curves[1]), (std::vector<std::vector<float>>{{2, 3, 0}, {4, 0, 0}}));
  }
  // Descriptions that read past the coordinates, name a missing sub-wire or name themselves fail
  // and add nothing (and leave nothing behind).
  ZxPtr<ZxStoredW2DTessData> pastEnd = ZxTestMakeW2DTessData({{{{0, 0}, {1, 1}}}, {{{2, 2}, {3, 3}}}});
  // Two polylines of two points need 8 floats. With 6 left the first still fits and the second
  // runs out halfway.
  pastEnd->points.SetSize(6);
  ZxPtr<ZxStoredW2DTessData> missing = ZxTestMakeW2DTessData({{{{0, 0}, {1, 1}}}, {{}, false, true, 3}});
  ZxPtr<ZxStoredW2DTessData> itself = ZxTestMakeW2DTessData({{{{0, 0}, {1, 1}}}}, 0, {{}});
  // Sub-wire 0 names itself and the top level names sub-wire 0, so a reader that just followed the
  // names would not come to an end.
  itself->subWires[0].AddNested(0, true, true);
  itself->wire.AddNested(0, true, true);
  for (ZxStoredW2DTessData* broken : {pastEnd.Get(), missing.Get(), itself.Get()})
  {
    ZxTestHLRMap map;
    EXPECT_EQ(map.AddW2D(broken, nullptr, 7), -1);
    // Each broken description opens with a sound polyline, so a count of 0 shows that curves
    // already read are dropped on failure.
    EXPECT_EQ(map.Elements().GetCount(), 0u);
  }
  // A polyline of one point becomes no curve; the position still moves past it.
  ZxPtr<ZxStoredW2DTessData> single = ZxTestMakeW2DTessData({{{{4, 4}}}, {{{0, 0}, {1, 1}}}});
  // The lone point takes floats 0 and 1, and the polyline after it starts at float 2.
  ZxTestHLRMap map;
  ASSERT_EQ(map.AddW2D(single.Get(), nullptr, 7), 0);
  ASSERT_EQ(map.FreeCurves().size(), 1u);
  EXPECT_EQ(PointsOf(*map.FreeCurves()[0]), (std::vector<std::vector<float>>{{0, 0, 0}, {1, 1, 0}}));
}

TEST_F(HLRInput, CurveItemsWithAWireTessellation)
{
  // A circle item tessellated into its wire record: its points lie on the circle.
  ZxgAxis2Placement frame;
  ZxPtr<ZxgCircle> circle;
  ASSERT_EQ(ZxgCircle::Create(frame, 2.0, circle), 0);
  ZxPtr<ZxCurve> round = new ZxCurve(circle.Get(), nullptr);
  ZxGraphicParameters parameters;
  parameters.chordHeight = 0.001;
  ASSERT_EQ(TessellateAndAttach(*round, parameters), 0);
  {
    ZxTestHLRMap map;
    ASSERT_EQ(map.AddRepItemW(round.Get(), 9), 0);
    ASSERT_EQ(map.FreeCurves().size(), 1u);
    ZxHLRFreeCurve& curve = *map.FreeCurves()[0];
    // A chord height of 0.001 on a radius of 2 allows about 0.063 radians to a chord, some 100
    // chords in all, so 20 is a loose lower limit.
    EXPECT_GT(curve.GetPointCount(), 20u);
    // The coordinates are floats, hence the tolerance of 1e-5 where the matrix checks below can
    // ask for far more.
    for (const std::vector<float>& p : PointsOf(curve))
      EXPECT_NEAR(std::hypot(p[0], p[1]), 2.0, 1e-5);
  }
  ZxCurve empty(nullptr, nullptr);
  // A curve without geometry has nothing to tessellate.
  EXPECT_EQ(TessellateAndAttach(empty, parameters), -1);

  // A wire item placed, and a wire given directly with a matrix.
  ZxPtr<ZxStoredWTessData> square = ZxTestMakeWireTessData({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}});
  ZxPtr<ZxCurve> item = ZxTestMakeWireItem(square.Get(), ZxTestPlacement(ZxgVector3d(0, 0, 1), 0.5, ZxgVector3d(1, 2, 3)).Get());
  ZxMatrix shift;
  // Elements 12 to 14 of the matrix hold the shift, so this one moves by 4 along x.
  shift.m[12] = 4.0;
  ZxTestHLRMap map;
  ASSERT_EQ(map.AddRepItemW(item.Get(), 3), 0);
  ASSERT_EQ(map.AddPolylineW(square.Get(), &shift, 4), 0);
  const std::vector<ZxHLRFreeCurve*> curves = map.FreeCurves();
  ASSERT_EQ(curves.size(), 2u);
  // A 3D wire is used where it stands, without a copy. It is declared before map, so it outlives
  // the curve that points to it.
  EXPECT_EQ(curves[0]->GetTessellation(), square.Get());
  EXPECT_FALSE(curves[0]->OwnsTessellation());
  ASSERT_NE(curves[0]->GetMatrix(), nullptr);
  EXPECT_NEAR(curves[0]->GetMatrix()->m[12], 1.0, 1e-12);
  ASSERT_NE(curves[1]->GetMatrix(), nullptr);
  // A copy lets the caller change or drop its matrix after the call.
  EXPECT_NE(curves[1]->GetMatrix(), &shift);  // its own copy
  EXPECT_EQ(curves[1]->GetMatrix()->m[12], 4.0);
  EXPECT_EQ(curves[1]->GetPointCount(), 5u);
  EXPECT_EQ(curves[1]->GetTag(), 4);
}
