#include <map>
#include <set>

#include <gtest/gtest.h>

#include <zx/brep/ZxBrepTessellation.h>
#include <zx/tess/ZxWireTessData.h>

#include "ZxOccTestModels.h"

namespace
{
struct WireFacts
{
  std::map<int, int> facesPerEdge;  // edge id -> number of faces with an item of it
  int items = 0;
  bool runsOnFacePoints = true;     // every item's points are corners of its face's triangles
  bool closedLoops = true;          // the items of each face join end to start into closed loops
};

WireFacts Inspect(const ZxAnyTessData& tessellation)
{
  WireFacts facts;
  std::uint32_t pointCount = 0;
  const std::uint32_t* points = tessellation.GetWirePoints(pointCount);
  for (std::uint32_t f = 0; f < tessellation.GetSolidFaceCount(); ++f)
  {
    const ZxAnySolidFaceTessData* record = tessellation.GetSolidFaceTessData(int(f));
    std::set<std::uint32_t> corners;
    for (std::uint32_t t = 0; t < record->GetNumberOfTriangles(); ++t)
    {
      const float* c[3];
      record->GetTriangle(tessellation.GetCoordinates(), tessellation.QueryTessDataB(), t, c);
      for (const float* p : c)
        corners.insert(std::uint32_t(p - tessellation.GetCoordinates()));
    }
    std::set<int> ids;
    std::multiset<std::uint32_t> starts, ends;
    ZxAnyIterator iterator(record, &tessellation);
    ZxWireItem item;
    int expectedId = iterator.GetEdgeId();
    while (iterator.Next(item) == 0)
    {
      EXPECT_EQ(item.edgeId, expectedId);
      expectedId = iterator.GetEdgeId();
      ++facts.items;
      ids.insert(item.edgeId);
      EXPECT_LE(item.start + item.count, pointCount);
      for (std::uint32_t k = 0; k < item.count; ++k)
        facts.runsOnFacePoints = facts.runsOnFacePoints && corners.count(points[item.start + k]) == 1;
      starts.insert(points[item.start]);
      ends.insert(points[item.start + item.count - 1]);
    }
    EXPECT_EQ(iterator.GetEdgeId(), -1);
    facts.closedLoops = facts.closedLoops && starts == ends;
    for (int id : ids)
      ++facts.facesPerEdge[id];
  }
  return facts;
}
} // namespace

TEST(ZxOccStoredWiresTest, BoxKeepsOneItemPerEdgeAndFace)
{
  ZxOccItemOptions options;
  options.chordHeight = 0.01;
  ZxPtr<ZxBrepModel> box = OccBoxItem({0, 0, 0}, {1, 2, 3}, options);
  ZxPtr<ZxAnyTessData> stored = box->GetTessellation();
  ASSERT_FALSE(stored.IsNull());
  for (std::uint32_t f = 0; f < 6; ++f)
    EXPECT_FALSE(stored->HasNoWireEdges(stored->GetSolidFaceTessData(int(f))));
  const WireFacts facts = Inspect(*stored);
  EXPECT_EQ(facts.items, 24);
  ASSERT_EQ(facts.facesPerEdge.size(), 12u);
  for (const auto& [id, faces] : facts.facesPerEdge)
    EXPECT_EQ(faces, 2) << id;
  EXPECT_TRUE(facts.runsOnFacePoints);
  EXPECT_TRUE(facts.closedLoops);
}

TEST(ZxOccStoredWiresTest, SeamsAndDegenerateEdgesAreLeftOut)
{
  ZxOccItemOptions options;
  options.chordHeight = 0.01;
  ZxgAxis2Placement axis;
  ZxPtr<ZxBrepModel> cylinder = OccCylinderItem(axis, 1.0, 2.0, options);
  const WireFacts facts = Inspect(*cylinder->GetTessellation());
  // Two circles, each in its cap and in the side; the seam (twice in the side) is gone.
  EXPECT_EQ(facts.items, 4);
  ASSERT_EQ(facts.facesPerEdge.size(), 2u);
  for (const auto& [id, faces] : facts.facesPerEdge)
    EXPECT_EQ(faces, 2);
  EXPECT_TRUE(facts.runsOnFacePoints);

  // A sphere has only a seam and two degenerate edges: its face keeps wires, with no item.
  ZxPtr<ZxBrepModel> sphere = OccSphereItem({0, 0, 0}, 1.0, options);
  ZxPtr<ZxAnyTessData> stored = sphere->GetTessellation();
  const ZxAnySolidFaceTessData* record = stored->GetSolidFaceTessData(0);
  EXPECT_FALSE(stored->HasNoWireEdges(record));
  ZxAnyIterator iterator(record, stored.Get());
  ZxWireItem item;
  EXPECT_EQ(iterator.Next(item), -1);

  // A copy keeps the wires.
  ZxPtr<ZxStoredSTessData> copy(static_cast<ZxStoredSTessData*>(cylinder->GetTessellation().Get())->Duplicate());
  EXPECT_EQ(Inspect(*copy).items, 4);
}
