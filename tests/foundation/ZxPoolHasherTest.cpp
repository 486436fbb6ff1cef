/*
 * These tests check the hasher that merges points falling in one cell of a cubic grid, the cell
 * being the floor of each coordinate times the reciprocal cell size. Fixed tables cover bucket
 * counts, merging, appending and lookups, while a brute-force model built on an ordered map checks
 * thousands of random points near cell borders. Results are coordinate indices, so the second
 * point of an array is 3 rather than 1. The hasher works on the caller's array and appends to it,
 * so tests look at both the returned index and the array. The last tests repeat this for the
 * variants built on a point pool and on stored tessellation data, including their reference
 * counts.
 */
#include <gtest/gtest.h>

#include "foundation/ZxPoolHasher.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <tuple>
#include <vector>

#include <zx/tess/ZxPoolOfPoints.h>
#include <zx/tess/ZxStoredTessData.h>

namespace
{
ZxTArray<float> Coordinates(const std::vector<float>& values)
{
  ZxTArray<float> array;
  for (float v : values)
    array.Add(v);
  return array;
}

std::vector<unsigned> Values(const ZxTArray<unsigned int>& array)
{
  return std::vector<unsigned>(array.begin(), array.end());
}

// Independent cell of a coordinate: the integer k with k <= scale * v < k + 1, the product taken
// in single precision as the hasher takes it.
long long CellOf(float scale, float v)
{
  // The product has to be stored as a float before it is widened. A double product of -41.4f and
  // 10.0f floors to -415, while the float product rounds to -414 first, and the model would then
  // disagree with the hasher.
  const float product = scale * v;
  // Floor, not a plain cast, because a cast truncates toward zero and would put -0.5 into cell 0
  // instead of -1.
  return static_cast<long long>(std::floor(static_cast<double>(product)));
}

// Brute-force merge: each point maps to the lowest-numbered point with the same three cells.
struct Reference
{
  // Reciprocal of the cell size, so a cell of 0.1 has the scale 10.
  float scale;
  std::vector<float> xyz;
  // Maps a cell to the coordinate index of the first point seen in it. Entries are never replaced,
  // which is what keeps the lowest index as the representative.
  std::map<std::tuple<long long, long long, long long>, unsigned> firstOfCell;

  std::tuple<long long, long long, long long> Cell(float x, float y, float z) const
  {
    return {CellOf(scale, x), CellOf(scale, y), CellOf(scale, z)};
  }
  // Coordinate index of the representative, appending the point when its cell is new.
  unsigned Add(float x, float y, float z, bool& added)
  {
    const auto cell = Cell(x, y, z);
    const auto found = firstOfCell.find(cell);
    added = found == firstOfCell.end();
    if (!added)
      return found->second;
    // The index is the float count before the append, so it has to be read before the insert
    // below. With two points stored it is 6.
    const unsigned index = static_cast<unsigned>(xyz.size());
    firstOfCell.emplace(cell, index);
    xyz.insert(xyz.end(), {x, y, z});
    return index;
  }
  // Never adds a cell, and gives -1 for one that holds no point.
  int Find(float x, float y, float z) const
  {
    const auto found = firstOfCell.find(Cell(x, y, z));
    return found == firstOfCell.end() ? -1 : static_cast<int>(found->second);
  }
};
} // namespace

TEST(PoolHasher, BucketCountFollowsTheInitialPointCount)
{
  // The pairs sit on both sides of each step: 5002 points still get 5003 buckets, while 5003
  // points move on to 17003. The last pair shows that 53003 is kept even when there are more
  // points than buckets.
  const std::vector<std::pair<unsigned, unsigned>> cases = {
    {0, 5003}, {1, 5003}, {5002, 5003}, {5003, 17003}, {17002, 17003}, {17003, 53003}, {60000, 53003}};
  for (const auto& [points, buckets] : cases)
  {
    ZxTArray<float> xyz;
    xyz.SetSize(3 * points);
    ZxPoolHasher hasher(&xyz, 1.0f, nullptr);
    EXPECT_EQ(hasher.GetBucketCount(), buckets) << points;
    EXPECT_TRUE(hasher.IsBuilt());
  }
  // A count that is not a multiple of three: the trailing floats are no point.
  ZxTArray<float> xyz = Coordinates({1, 2, 3, 4, 5});
  // Five floats hold one whole point, (1, 2, 3). The 4 and 5 get no map entry, so the map has the
  // single entry 0.
  ZxTArray<unsigned int> map;
  ZxPoolHasher hasher(&xyz, 1.0f, &map);
  EXPECT_EQ(Values(map), (std::vector<unsigned>{0}));
}

TEST(PoolHasher, PointsOfOneCellMapToTheFirst)
{
  struct Case
  {
    std::vector<float> xyz;
    float cell;
    std::vector<unsigned> map;
  };
  // Sharing a cell decides, not distance: with cell 1, 0.9 and 1.1 fall in cells 0 and 1 and stay
  // apart, though they are closer than 0.1 and 0.4, which merge. In the last case the scaled
  // values 0.5, 1.4 and 1.6 floor to 0, 1 and 1, so the third point maps to the second, at index
  // 3.
  const std::vector<Case> cases = {
    {{0.1f, 0, 0, 0.4f, 0, 0}, 1.0f, {0, 0}},
    {{0.9f, 0, 0, 1.1f, 0, 0}, 1.0f, {0, 3}},
    // Negative coordinates floor away from zero: -0.5 shares the cell of -1.0, not of 0.
    {{-1.0f, 0, 0, -0.5f, 0, 0, 0.0f, 0, 0}, 1.0f, {0, 0, 6}},
    // -0.0 and +0.0 are one coordinate.
    {{0.0f, -0.0f, 0.0f, -0.0f, 0.0f, -0.0f}, 1.0f, {0, 0}},
    {{5, 5, 5, 1, 1, 1, 5.2f, 5.3f, 5.4f, 1.9f, 1.9f, 1.1f}, 1.0f, {0, 3, 0, 3}},
    {{0.05f, 0, 0, 0.14f, 0, 0, 0.16f, 0, 0}, 0.1f, {0, 3, 3}},
  };
  for (const Case& c : cases)
  {
    ZxTArray<float> xyz = Coordinates(c.xyz);
    ZxTArray<unsigned int> map;
    // A stale entry shows that the constructor replaces the content of the map instead of
    // appending to it.
    map.Add(77);
    ZxPoolHasher hasher(&xyz, c.cell, &map);
    EXPECT_EQ(Values(map), c.map);
    EXPECT_EQ(xyz.GetCount(), c.xyz.size()) << "the coordinates are not changed";
  }
  ZxTArray<float> empty;
  ZxTArray<unsigned int> map;
  // With no points the stale entry must still go, leaving the map empty.
  map.Add(1);
  ZxPoolHasher hasher(&empty, 1.0f, &map);
  EXPECT_EQ(map.GetCount(), 0u);
  // An empty array is still a valid start: lookups miss, and the first point added gets index 0.
  EXPECT_EQ(hasher.Find(0, 0, 0), -1);
  bool added = false;
  const float p[3] = {1, 2, 3};
  EXPECT_EQ(hasher.AddPoint(p, added), 0);
  EXPECT_TRUE(added);
  EXPECT_EQ(hasher.Find(1.5, 2.5, 3.5), 0);
}

TEST(PoolHasher, AddPointAppendsOnlyNewCells)
{
  ZxTArray<float> xyz = Coordinates({0.5f, 0.5f, 0.5f, 3.5f, 0.5f, 0.5f});
  ZxPoolHasher hasher(&xyz, 1.0f, nullptr);
  // Starts as true so that the false expected below must have been written by AddPoint.
  bool added = true;
  const float same[3] = {0.9f, 0.1f, 0.2f};
  // (0.9, 0.1, 0.2) floors to cell (0, 0, 0), which the first point occupies, so its index 0 comes
  // back and nothing is appended.
  EXPECT_EQ(hasher.AddPoint(same, added), 0);
  EXPECT_FALSE(added);
  EXPECT_EQ(xyz.GetCount(), 6u);
  // -0.5 floors to -1, so this is a new cell next to that of the first point. The six floats
  // already stored make its index 6.
  const float fresh[3] = {-0.5f, 0.5f, 0.5f};
  EXPECT_EQ(hasher.AddPoint(fresh, added), 6);
  EXPECT_TRUE(added);
  ASSERT_EQ(xyz.GetCount(), 9u);
  EXPECT_EQ(xyz[6], -0.5f);
  const float again[3] = {-0.1f, 0.9f, 0.0f};
  EXPECT_EQ(hasher.AddPoint(again, added), 6);
  EXPECT_FALSE(added);
  // A point taken from the array itself, while the append moves the array.
  xyz.Reallocate(xyz.GetCount());
  // The pointer is only good until the array is reallocated, so the shifted point (9.5, 0.5, 0.5)
  // is built in a local array before the append.
  const float* inside = xyz.GetData() + 6;
  const float moved[3] = {inside[0] + 10.0f, inside[1], inside[2]};
  EXPECT_EQ(hasher.AddPoint(moved, added), 9);
  xyz.Reallocate(xyz.GetCount());
  // Here the argument does point into the hashed array, but its cell is already taken by that very
  // point, so index 9 is returned and nothing is appended.
  EXPECT_EQ(hasher.AddPoint(xyz.GetData() + 9, added), 9);
  EXPECT_FALSE(added);
  float copy[3] = {xyz[9], xyz[10], xyz[11]};
  // Moving y from 0.5 to 5.5 gives cell (9, 5, 0), which is new although x and z match the point
  // at 9.
  copy[1] += 5.0f;
  EXPECT_EQ(hasher.AddPoint(copy, added), 12);
  EXPECT_EQ(hasher.Find(9.5, 5.5, 0.5), 12);
}

TEST(PoolHasher, FindUsesTheCellOfInsertion)
{
  // With cell 0.1 (scale 10.0f) the double product of -41.4f floors to -415, the float product
  // to -414: the stored point must still be found.
  ZxTArray<float> xyz = Coordinates({-41.4f, 0.0f, 0.0f, 12.7f, -0.0f, 3.3f});
  ZxPoolHasher hasher(&xyz, 0.1f, nullptr);
  EXPECT_EQ(hasher.Find(static_cast<double>(-41.4f), 0.0, 0.0), 0);
  EXPECT_EQ(hasher.Find(static_cast<double>(12.7f), 0.0, static_cast<double>(3.3f)), 3);
  // The stored y is -0.0. Queries with either sign of zero must reach it.
  EXPECT_EQ(hasher.Find(static_cast<double>(12.7f), -0.0, static_cast<double>(3.3f)), 3);
  EXPECT_EQ(hasher.Find(-40.0, 0.0, 0.0), -1);
  // Scaled by 10, the query gives 127.5, 0.5 and 33.5, so it lies in cell (127, 0, 33) together
  // with the stored point.
  EXPECT_EQ(hasher.Find(12.75, 0.05, 3.35), 3) << "another point of the cell";
}

TEST(PoolHasher, NotBuiltWithoutCoordinates)
{
  ZxTArray<unsigned int> map;
  // Null coordinates leave the hasher unbuilt but callable: adding gives -1 and clears the flag,
  // and lookups give -1.
  ZxPoolHasher hasher(nullptr, 1.0f, &map);
  EXPECT_FALSE(hasher.IsBuilt());
  bool added = true;
  const float p[3] = {0, 0, 0};
  EXPECT_EQ(hasher.AddPoint(p, added), -1);
  EXPECT_FALSE(added);
  EXPECT_EQ(hasher.Find(0, 0, 0), -1);
  EXPECT_TRUE(hasher.GetPoolOfPoints().IsNull());
}

TEST(PoolHasher, AgreesWithABruteForceMergeNearCellBorders)
{
  // A fixed seed gives the same points on each run, so a failure can be repeated.
  std::mt19937 random(2024);
  for (const float cell : {0.1f, 1.0f, 0.003f, 2.5f})
  {
    // The reciprocal is taken in single precision too. A scale differing in the last bit could
    // move a border point into the neighbouring cell.
    const float scale = 1.0f / cell;
    // Coordinates on and just around cell borders, on both sides of zero, with -0.0 among them.
    std::uniform_int_distribution<int> borderIndex(-60, 60);
    std::uniform_int_distribution<int> ulps(-3, 3);
    std::uniform_int_distribution<int> pick(0, 9);
    auto coordinate = [&]() {
      // About one coordinate in ten is a zero, and half of those are negative zeros.
      if (pick(random) == 0)
        return (pick(random) < 5) ? -0.0f : 0.0f;
      float v = static_cast<float>(borderIndex(random)) * cell;
      // Steps v by up to three representable floats, upward for positive k and downward for
      // negative k, with k counting back to zero. This puts values directly on either side of a
      // border, where rounding of the product matters.
      for (int k = ulps(random); k != 0; k += (k > 0 ? -1 : 1))
        v = std::nextafter(v, k > 0 ? 1e30f : -1e30f);
      return v;
    };
    std::vector<float> values;
    // With the 300 duplicates this makes 6300 points, which lies between 5003 and 17003 and so
    // explains the 17003 buckets expected below.
    const int n = 6000;
    for (int i = 0; i < 3 * n; ++i)
      values.push_back(coordinate());
    // Some exact duplicates as well.
    for (int i = 0; i < 300; ++i)
    {
      const int j = static_cast<int>(random() % n);
      // The braced list copies the three floats before insert runs, so a reallocation of the
      // vector cannot spoil them.
      values.insert(values.end(), {values[3 * j], values[3 * j + 1], values[3 * j + 2]});
    }

    // The model is filled by hand here because its Add keeps only new points, while the hashed
    // array keeps duplicates too. Indices must count those duplicates.
    Reference reference{scale, {}, {}};
    std::vector<unsigned> expectedMap;
    for (std::size_t i = 0; i < values.size(); i += 3)
    {
      const auto c = reference.Cell(values[i], values[i + 1], values[i + 2]);
      const auto found = reference.firstOfCell.find(c);
      if (found == reference.firstOfCell.end())
      {
        reference.firstOfCell.emplace(c, static_cast<unsigned>(i));
        expectedMap.push_back(static_cast<unsigned>(i));
      }
      else
        expectedMap.push_back(found->second);
    }
    // Takes over the full array so that indices given by later calls to Add go on from its 18900
    // floats, as they do in the hasher.
    reference.xyz = values;

    ZxTArray<float> xyz = Coordinates(values);
    ZxTArray<unsigned int> map;
    ZxPoolHasher hasher(&xyz, cell, &map);
    ASSERT_EQ(Values(map), expectedMap) << "cell " << cell;
    EXPECT_EQ(hasher.GetBucketCount(), 17003u);
    for (std::size_t i = 0; i < values.size(); i += 3)
      ASSERT_EQ(hasher.Find(values[i], values[i + 1], values[i + 2]), static_cast<int>(expectedMap[i / 3]))
        << "cell " << cell << " point " << i / 3;

    // Points added afterwards, half of them in occupied cells.
    for (int i = 0; i < 3000; ++i)
    {
      // Braced initialisers run left to right, so the order of the random draws is fixed.
      const float p[3] = {coordinate(), coordinate(), coordinate()};
      bool added = false;
      bool expectedAdded = false;
      const unsigned expected = reference.Add(p[0], p[1], p[2], expectedAdded);
      ASSERT_EQ(hasher.AddPoint(p, added), static_cast<int>(expected));
      ASSERT_EQ(added, expectedAdded);
    }
    ASSERT_EQ(xyz.GetCount(), reference.xyz.size());
    for (std::size_t i = 0; i < reference.xyz.size(); ++i)
      ASSERT_EQ(xyz[static_cast<int>(i)], reference.xyz[i]);
    // Queries anywhere.
    std::uniform_real_distribution<double> anywhere(-61.0 * cell, 61.0 * cell);
    for (int i = 0; i < 3000; ++i)
    {
      const double q[3] = {anywhere(random), anywhere(random), anywhere(random)};
      // The model takes floats, so the doubles are narrowed before scaling, just as Find has to do
      // to land in the cell used at insertion.
      ASSERT_EQ(hasher.Find(q[0], q[1], q[2]),
                reference.Find(static_cast<float>(q[0]), static_cast<float>(q[1]), static_cast<float>(q[2])));
    }
  }
}

TEST(PoolHasher, PoolVariantHoldsThePoolAndGrowsIt)
{
  ZxPtr<ZxPoolOfPoints> pool(new ZxPoolOfPoints);
  pool->AddPoint(0.5f, 0.5f, 0.5f);
  pool->AddPoint(0.6f, 0.4f, 0.5f);
  pool->AddPoint(2.5f, 0.5f, 0.5f);
  EXPECT_EQ(pool->GetReferenceCount(), 1u);
  {
    ZxTArray<unsigned int> map;
    ZxPoolHasherPoolofPoint hasher(pool.Get(), 1.0f, &map);
    EXPECT_EQ(Values(map), (std::vector<unsigned>{0, 0, 6}));
    // The hasher holds a reference of its own on the pool, besides the one of the local pointer.
    EXPECT_EQ(pool->GetReferenceCount(), 2u);
    {
      ZxPtr<ZxPoolOfPoints> answered = hasher.GetPoolOfPoints();
      EXPECT_EQ(answered.Get(), pool.Get());
      EXPECT_EQ(pool->GetReferenceCount(), 3u);
      ZxPtr<ZxPoolOfPoints> out;
      // The call goes through the base type, which shows that the pool is reachable without
      // knowing the variant. The output pointer adds the fourth reference.
      static_cast<const ZxPoolHasher&>(hasher).GetPoolOfPoints(out);
      EXPECT_EQ(out.Get(), pool.Get());
      EXPECT_EQ(pool->GetReferenceCount(), 4u);
    }
    bool added = false;
    const float p[3] = {-3.5f, 0.5f, 0.5f};
    // -3.5 floors to -4, a free cell. Three points fill nine floats, so the new index is 9, and
    // the query at -3.2 below falls in the same cell.
    EXPECT_EQ(hasher.AddPoint(p, added), 9);
    EXPECT_TRUE(added);
    EXPECT_EQ(pool->GetPointCount(), 4u);
    EXPECT_EQ(hasher.Find(-3.2, 0.1, 0.9), 9);
  }
  EXPECT_EQ(pool->GetReferenceCount(), 1u);
  ZxPoolHasherPoolofPoint none(nullptr, 1.0f, nullptr);
  EXPECT_FALSE(none.IsBuilt());
  EXPECT_TRUE(none.GetPoolOfPoints().IsNull());
  // Starts out holding a pool so that the null afterwards must come from the call.
  ZxPtr<ZxPoolOfPoints> out(pool);
  none.GetPoolOfPoints(out);
  EXPECT_TRUE(out.IsNull());
}

TEST(PoolHasher, PoolVariantNeverGrowsBorrowedCoordinates)
{
  ZxPtr<ZxPoolOfPoints> owner(new ZxPoolOfPoints);
  float storage[6] = {0.5f, 0.5f, 0.5f, 1.5f, 0.5f, 0.5f};
  ZxPtr<ZxPoolOfPoints> pool(new ZxPoolOfPoints);
  // The pool only refers to the six floats in the local array, so appending must first give it
  // coordinates of its own.
  pool->BorrowCoordinates(storage, 6, owner.Get());
  ZxPoolHasherPoolofPoint hasher(pool.Get(), 1.0f, nullptr);
  bool added = false;
  const float p[3] = {7.5f, 0.5f, 0.5f};
  EXPECT_EQ(hasher.AddPoint(p, added), 6);
  EXPECT_TRUE(added);
  EXPECT_EQ(pool->GetPointCount(), 3u);
  EXPECT_NE(pool->GetCoordinates().GetData(), storage);
  EXPECT_EQ(storage[3], 1.5f) << "the owner's storage is left alone";
  // Lookups still work after the coordinates have moved: 1.5 is in cell 1, whose point keeps index
  // 3.
  EXPECT_EQ(hasher.Find(1.5, 0.5, 0.5), 3);
}

TEST(PoolHasher, StoredTessDataVariantUsesItsOwnCoordinates)
{
  ZxPtr<ZxStoredTessData> data(new ZxStoredTessData);
  for (float v : {0.1f, 0.1f, 0.1f, 0.2f, 0.2f, 0.2f, 5.0f, 5.0f, 5.0f})
    data->points.Add(v);
  ZxTArray<unsigned int> map;
  ZxPoolHasherStoredTessData hasher(data.Get(), 1.0f, &map);
  EXPECT_EQ(Values(map), (std::vector<unsigned>{0, 0, 6}));
  EXPECT_EQ(hasher.GetStoredTessData(), data.Get());
  EXPECT_TRUE(hasher.GetPoolOfPoints().IsNull());
  // Unlike the pool variant, this one takes no reference, so the caller must keep the data alive
  // for as long as the hasher is used.
  EXPECT_EQ(data->GetReferenceCount(), 1u) << "not counted";
  bool added = false;
  const float p[3] = {9.0f, 9.0f, 9.0f};
  EXPECT_EQ(hasher.AddPoint(p, added), 9);
  EXPECT_EQ(data->points.GetCount(), 12u);
  ZxPoolHasherStoredTessData none(nullptr, 1.0f, nullptr);
  EXPECT_FALSE(none.IsBuilt());
}
