#include <gtest/gtest.h>

#include <algorithm>

#include <zx/tess/ZxWireTessData.h>

#include "ZxHLRTestSupport.h"
#include "ZxTestMemoryFixture.h"
#include "ZxTestMeshes.h"

namespace
{
class SilhouetteSplit : public ZxTestMemoryFixture
{
};

// Wire items of a face: runs of point numbers with their edge identifiers.
struct Run
{
  std::vector<std::uint32_t> points;
  int id;
};

void SetWires(ZxStoredArrayOfSolidFaceTessData& stored, int face, const std::vector<Run>& runs)
{
  std::vector<ZxWireItem> items;
  for (const Run& run : runs)
  {
    ZxWireItem item;
    item.start = stored.wirePoints.GetCount();
    item.count = std::uint32_t(run.points.size());
    item.edgeId = run.id;
    for (std::uint32_t p : run.points)
      stored.wirePoints.Add(3 * p);
    items.push_back(item);
  }
  ASSERT_EQ(stored.SetFaceWires(face, items.data(), std::uint32_t(items.size())), 0);
}

bool Lists(const ZxTArray<ZxHLREdge*>& edges, const ZxHLREdge* edge)
{
  return std::find(edges.begin(), edges.end(), edge) != edges.end();
}

std::vector<int> PointsOf(ZxHLREdge* edge)
{
  std::vector<int> points;
  for (std::uint32_t i = 0; i < edge->GetPointCount(); ++i)
    points.push_back(edge->GetPointIndex(int(i)) / 3);
  std::vector<int> reversed(points.rbegin(), points.rend());
  return std::min(points, reversed);
}
} // namespace

TEST_F(SilhouetteSplit, TentFaceHandsItsEdgesToTheRightPart)
{
  // A tent (face 0: a left and a right slope meeting at a ridge along x), a floor beyond its
  // right eave (face 1) and a wall closing its gable at x = 2 (face 2). Points: ridge 0 (0,0,1),
  // 1 (2,0,1); left eave 2 (0,-1,0), 3 (2,-1,0); right eave 4 (0,1,0), 5 (2,1,0); floor 6 (2,2,0),
  // 7 (0,2,0).
  const double points[] = {0, 0, 1, 2, 0, 1, 0, -1, 0, 2, -1, 0, 0, 1, 0, 2, 1, 0, 2, 2, 0, 0, 2, 0};
  const std::uint32_t triangles[] = {2, 3, 1, 2, 1, 0, 0, 1, 5, 0, 5, 4, 4, 5, 6, 4, 6, 7, 3, 5, 1};
  const int faces[] = {0, 0, 0, 0, 1, 1, 2};
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> stored =
      ZxTestMakeStoredTessData(ZxTestMeshFromArrays(points, 8, triangles, 7, faces));
  SetWires(*stored, 0, {{{2, 3}, 0}, {{3, 1, 5}, 1}, {{5, 4}, 2}, {{4, 0, 2}, 3}});
  SetWires(*stored, 1, {{{4, 5}, 2}, {{5, 6}, 4}, {{6, 7}, 5}, {{7, 4}, 6}});
  SetWires(*stored, 2, {{{3, 5}, 7}, {{5, 1, 3}, 1}});
  ZxPtr<ZxPolyBrepModel> item = new ZxPolyBrepModel();
  item->SetTessellation(stored.Get());
  ZxTestHLRMap map;
  // Seen from the left and above: the left slope faces the viewer, the right slope away.
  map.Initialise(ZxOccViewMatrixFor(ZxgVector3d(0, -1, 0.3)), ZxMatrix(), 1.0, 1.0);
  ASSERT_EQ(map.AddRepItemS(item.Get(), ZxTArray<int>()), 0);
  std::vector<ZxHLRFace*> all = map.Faces();
  ASSERT_EQ(all.size(), 3u);
  ZxHLRFace* tent = all[0];
  ZxHLRFace* floor = all[1];
  ZxHLRFace* wall = all[2];
  ASSERT_EQ(tent->GetBoundaryEdges().GetCount(), 4u);
  ZxHLREdge* leftEave = tent->GetBoundaryEdges()[0];
  ZxHLREdge* gable = tent->GetBoundaryEdges()[1];
  ZxHLREdge* rightEave = tent->GetBoundaryEdges()[2];
  EXPECT_EQ(gable->GetSecondFace(), wall);
  EXPECT_EQ(rightEave->GetSecondFace(), floor);

  ZxHLRElement* out = nullptr;
  ASSERT_EQ(tent->SplitAtSilhouette(&map, out), 0);
  ASSERT_NE(out, nullptr);
  auto* back = static_cast<ZxHLRFace*>(out);
  EXPECT_EQ(tent->GetFacing(), 1);
  EXPECT_EQ(back->GetFacing(), 0);
  EXPECT_EQ(tent->GetTriangles().GetCount(), 2u);
  EXPECT_EQ(back->GetTriangles().GetCount(), 2u);
  // The ridge is the silhouette, listed by both parts.
  ASSERT_EQ(tent->GetSilhouetteEdges().GetCount(), 1u);
  ZxHLREdge* ridge = tent->GetSilhouetteEdges()[0];
  EXPECT_EQ(PointsOf(ridge), (std::vector<int>{0, 1}));
  EXPECT_EQ(back->GetSilhouetteEdges()[0], ridge);
  EXPECT_EQ(ridge->GetFirstFace(), tent);
  EXPECT_EQ(ridge->GetSecondFace(), back);
  // The left eave stays; the right eave, wholly on the back, is that very edge in the back part,
  // still listed by the floor.
  EXPECT_TRUE(Lists(tent->GetBoundaryEdges(), leftEave));
  EXPECT_TRUE(Lists(back->GetBoundaryEdges(), rightEave));
  EXPECT_FALSE(Lists(tent->GetBoundaryEdges(), rightEave));
  EXPECT_TRUE(Lists(floor->GetBoundaryEdges(), rightEave));
  EXPECT_EQ(rightEave->GetFirstFace(), floor);
  EXPECT_EQ(rightEave->GetSecondFace(), back);
  // The gable crosses the silhouette: in the wall it is replaced by its back part, then its
  // front part.
  ASSERT_EQ(wall->GetBoundaryEdges().GetCount(), 3u);
  ZxHLREdge* backGable = wall->GetBoundaryEdges()[1];
  ZxHLREdge* frontGable = wall->GetBoundaryEdges()[2];
  EXPECT_EQ(PointsOf(backGable), (std::vector<int>{1, 5}));
  EXPECT_EQ(PointsOf(frontGable), (std::vector<int>{1, 3}));
  EXPECT_EQ(backGable->GetFirstFace(), wall);
  EXPECT_EQ(backGable->GetSecondFace(), back);
  EXPECT_EQ(frontGable->GetFirstFace(), tent);
  EXPECT_EQ(frontGable->GetSecondFace(), wall);
  EXPECT_TRUE(Lists(back->GetBoundaryEdges(), backGable));
  EXPECT_TRUE(Lists(tent->GetBoundaryEdges(), frontGable));
  // The other gable has no neighbour: its parts go to the two parts alone.
  EXPECT_EQ(back->GetBoundaryEdges().GetCount(), 3u);
  EXPECT_EQ(tent->GetBoundaryEdges().GetCount(), 3u);
  delete back;  // as the map does for a solid: the edges forget it
  EXPECT_EQ(rightEave->GetFirstFace(), floor);
  EXPECT_EQ(rightEave->GetSecondFace(), nullptr);
  EXPECT_EQ(backGable->GetFirstFace(), wall);
  EXPECT_EQ(ridge->GetSecondFace(), nullptr);
  EXPECT_EQ(tent->GetSilhouetteEdges()[0], ridge);
}

TEST_F(SilhouetteSplit, WireItemsMakeSharedEdgesOnce)
{
  // Three faces of a box mesh report one identifier (a non-manifold edge): the first two share an
  // edge, the third gets its own; an item of one point makes no edge.
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> stored = ZxTestMakeStoredTessData(ZxTestBoxMesh({0, 0, 0}, {1, 1, 1}));
  SetWires(*stored, 0, {{{0, 1}, 9}, {{2}, 3}});
  SetWires(*stored, 1, {{{1, 0}, 9}});
  SetWires(*stored, 2, {{{0, 1}, 9}, {{0, 1}, 9}});
  SetWires(*stored, 3, {});
  ZxPtr<ZxPolyBrepModel> item = new ZxPolyBrepModel();
  item->SetTessellation(stored.Get());
  ZxTestHLRMap map;
  ASSERT_EQ(map.AddRepItemS(item.Get(), ZxTArray<int>()), 0);
  std::vector<ZxHLRFace*> faces = map.Faces();
  ASSERT_EQ(faces.size(), 6u);
  ASSERT_EQ(faces[0]->GetBoundaryEdges().GetCount(), 1u);
  ASSERT_EQ(faces[1]->GetBoundaryEdges().GetCount(), 1u);
  ZxHLREdge* shared = faces[0]->GetBoundaryEdges()[0];
  EXPECT_EQ(faces[1]->GetBoundaryEdges()[0], shared);
  EXPECT_EQ(shared->GetFirstFace(), faces[0]);
  EXPECT_EQ(shared->GetSecondFace(), faces[1]);
  // The third face: a new edge for the first item, and the repeated item is the same wire met
  // twice in one face: one edge.
  ASSERT_EQ(faces[2]->GetBoundaryEdges().GetCount(), 1u);
  EXPECT_NE(faces[2]->GetBoundaryEdges()[0], shared);
  EXPECT_EQ(faces[2]->GetBoundaryEdges()[0]->GetFirstFace(), faces[2]);
  // A face that keeps wires without items has no edge; faces without wires take their triangles'
  // boundary.
  EXPECT_EQ(faces[3]->GetBoundaryEdges().GetCount(), 0u);
  EXPECT_EQ(faces[4]->GetBoundaryEdges().GetCount(), 1u);
  EXPECT_EQ(faces[4]->GetBoundaryEdges()[0]->GetPointCount(), 5u);
  // Resolved lazily from the wire points.
  EXPECT_EQ(PointsOf(shared), (std::vector<int>{0, 1}));
}
