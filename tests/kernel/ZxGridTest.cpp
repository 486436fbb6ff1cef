/*
 * Checks the ray queries of ZxGrid against known element lists. One test fills seeded random
 * scenes and compares each answer with a slab test over all boxes; the other places three flat
 * boxes by hand and sends rays along the cell planes. Both build the grid from parallel arrays of
 * element and box pointers, query it through GetElementsOnRay and hand it back to ZxGrid::Delete.
 * Hits are compared as vectors, so their order and the absence of duplicates count as much as the
 * set.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include <zx/graphics/ZxGrid.h>

#include "ZxTestMemoryFixture.h"

namespace
{
class Grid : public ZxTestMemoryFixture
{
};

// The boxes the half-line point + t direction (t >= 0) meets, by the slab test on every box.
std::vector<void*> BruteForce(const std::vector<ZxgBoundingBox>& boxes, const std::vector<void*>& elements,
                              const ZxgVector3d& point, const ZxgVector3d& direction)
{
  // Filled in ascending box index, which is therefore the order the grid has to report.
  std::vector<void*> hits;
  for (std::size_t e = 0; e < boxes.size(); ++e)
  {
    const ZxgBoundingBox& b = boxes[e];
    if (!b.IsValid())
      continue;
    // The part of the ray inside all slabs so far is [lo, hi]. Starting lo at 0 cuts off whatever
    // lies behind the point.
    double lo = 0.0, hi = 1e300;
    bool meets = true;
    for (int a = 0; a < 3 && meets; ++a)
    {
      // A ray parallel to this pair of planes would divide by zero. It stays between them for its
      // whole length or never enters, so the point alone decides and lo and hi stay as they are.
      if (direction[a] == 0.0)
      {
        meets = point[a] >= b.min[a] && point[a] <= b.max[a];
        continue;
      }
      // With a negative component the max plane is met first, hence the swap: min 0, max 1, point
      // 3 and direction -1 give t0 = 3 and t1 = 2, swapped to 2 and 3.
      double t0 = (b.min[a] - point[a]) / direction[a], t1 = (b.max[a] - point[a]) / direction[a];
      if (t0 > t1)
        std::swap(t0, t1);
      lo = std::max(lo, t0);
      hi = std::min(hi, t1);
      // Equality counts as a hit; a box of zero thickness gives t0 == t1 and would otherwise be
      // lost.
      meets = lo <= hi;
    }
    if (meets)
      hits.push_back(elements[e]);
  }
  return hits;
}
} // namespace

TEST_F(Grid, RayQueriesMatchEveryBoxTestedOnSeededScenes)
{
  // A fixed seed lets a failing scene be run again.
  std::mt19937 random(20261229);
  std::uniform_real_distribution<double> coordinate(-10.0, 10.0), size(0.01, 3.0), unit(-1.0, 1.0);
  for (int scene = 0; scene < 20; ++scene)
  {
    std::vector<ZxgBoundingBox> boxes(200);
    std::vector<void*> elements(boxes.size());
    std::vector<const ZxgBoundingBox*> pointers(boxes.size());
    ZxgBoundingBox all;
    for (std::size_t e = 0; e < boxes.size(); ++e)
    {
      const ZxgVector3d lo(coordinate(random), coordinate(random), coordinate(random));
      boxes[e] = ZxgBoundingBox(lo, lo + ZxgVector3d(size(random), size(random), size(random)));
      if (e % 17 == 3)
        boxes[e].SetEmpty();  // an empty box is never met
      // Elements are mere tags and are never dereferenced here; the + 1 keeps the first one from
      // being null.
      elements[e] = reinterpret_cast<void*>(e + 1);
      pointers[e] = e % 23 == 5 ? nullptr : &boxes[e];  // null boxes are skipped
      // BruteForce sees the boxes but not the pointers, so the box behind a null pointer is
      // emptied to make it skip the same element as the grid.
      if (pointers[e] == nullptr)
        boxes[e].SetEmpty();
      all.AddBox(boxes[e]);
    }
    ZxGrid* grid = ZxGrid::Create(all, 20, 20, 20, elements.data(), pointers.data(), std::uint32_t(elements.size()));
    ASSERT_NE(grid, nullptr);
    for (int ray = 0; ray < 50; ++ray)
    {
      // Points reach from -13 to 13 while no box starts below -10, so some rays begin outside the
      // grid.
      const ZxgVector3d point(coordinate(random) * 1.3, coordinate(random) * 1.3, coordinate(random) * 1.3);
      // Half of the rays along +z (the hidden-line ray), the others in any direction.
      const ZxgVector3d direction =
          ray % 2 == 0 ? ZxgVector3d(0, 0, 1) : ZxgVector3d(unit(random), unit(random), unit(random));
      // -1 is neither of the two expected answers, so a query that leaves the flag unwritten
      // fails.
      int flag = -1;
      ZxTArray<void*> found;
      ASSERT_EQ(ZxGrid::GetElementsOnRay(grid, point, direction, flag, found), 0);
      const std::vector<void*> expected = BruteForce(boxes, elements, point, direction);
      EXPECT_EQ(std::vector<void*>(found.begin(), found.end()), expected) << "scene " << scene << " ray " << ray;
      EXPECT_EQ(flag, expected.empty() ? 1 : 0);
    }
    ZxGrid::Delete(grid);
  }
}

TEST_F(Grid, FlatBoxesAndRaysAlongCellPlanes)
{
  // Boxes of zero thickness in z (faces seen edge-on) on a grid whose cell planes the rays run in.
  std::vector<ZxgBoundingBox> boxes = {
      ZxgBoundingBox(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 0)),
      ZxgBoundingBox(ZxgVector3d(1, 0, 2), ZxgVector3d(2, 1, 2)),
      ZxgBoundingBox(ZxgVector3d(0, 1, 1), ZxgVector3d(2, 2, 1)),
  };
  std::vector<void*> elements = {reinterpret_cast<void*>(1), reinterpret_cast<void*>(2), reinterpret_cast<void*>(3)};
  std::vector<const ZxgBoundingBox*> pointers = {&boxes[0], &boxes[1], &boxes[2]};
  ZxGrid* grid = ZxGrid::Create(ZxgBoundingBox(ZxgVector3d(0, 0, 0), ZxgVector3d(2, 2, 2)), 2, 2, 2,
                                elements.data(), pointers.data(), 3);
  ASSERT_NE(grid, nullptr);
  // Cells have edge 1. Box 2 touches this cell only along y = 1, z = 1 and is not counted, while
  // box 0 ending at x = 1 does count in the next cell: a coordinate on a cell plane goes with the
  // upper cell.
  EXPECT_EQ(grid->GetCellSize(0, 0, 0), 1u);
  EXPECT_EQ(grid->GetCellSize(1, 0, 0), 1u);  // box 0 touches x = 1
  const struct
  {
    ZxgVector3d point;
    std::vector<void*> expected;
  } cases[] = {
      {ZxgVector3d(1, 1, -5), {elements[0], elements[1], elements[2]}},  // on the corner shared by all three
      {ZxgVector3d(0.5, 0.5, -1), {elements[0]}},
      {ZxgVector3d(0.5, 0.5, 0.5), {}},  // box 0 lies behind
      {ZxgVector3d(1.5, 1.5, 0), {elements[2]}},
      {ZxgVector3d(3, 3, 0), {}},  // outside the grid
  };
  for (const auto& c : cases)
  {
    int flag = -1;
    ZxTArray<void*> found;
    ASSERT_EQ(ZxGrid::GetElementsOnRay(grid, c.point, ZxgVector3d(0, 0, 1), flag, found), 0);
    EXPECT_EQ(std::vector<void*>(found.begin(), found.end()), c.expected);
    EXPECT_EQ(flag, c.expected.empty() ? 1 : 0);
  }
  int flag = 0;
  ZxTArray<void*> found;
  EXPECT_EQ(ZxGrid::GetElementsOnRay(grid, ZxgVector3d(0, 0, 0), ZxgVector3d(0, 0, 0), flag, found), -1);
  EXPECT_EQ(ZxGrid::GetElementsOnRay(nullptr, ZxgVector3d(0, 0, 0), ZxgVector3d(0, 0, 1), flag, found), -1);
  // The flag was preset to 0, so it reads 1 here only because a refused query also reports
  // "nothing found".
  EXPECT_EQ(flag, 1);
  ZxGrid::Delete(grid);
  // An empty overall box or an axis with no cells yields null, which leaves nothing to delete.
  EXPECT_EQ(ZxGrid::Create(ZxgBoundingBox(), 20, 20, 20, elements.data(), pointers.data(), 3), nullptr);
  EXPECT_EQ(ZxGrid::Create(boxes[0], 0, 20, 20, elements.data(), pointers.data(), 3), nullptr);
}
