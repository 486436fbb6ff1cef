/*
 * Checks the growth, copying and clearing of an array of six-word records through its size,
 * capacity and storage address. The helpers derive each word from a seed, so a record lost,
 * shifted or overwritten during a reallocation shows up as a wrong number. Each test builds its
 * own arrays, so no state passes between them.
 */
#include <gtest/gtest.h>

#include "pipe/ZxArrayOfBiPoints.h"

namespace
{
// Word w is seed * 10 + w with w below 10, so different seeds share no value: Pair(5).words[3] is
// 53.
ZxBiPoints Pair(std::uint32_t seed)
{
  ZxBiPoints b;
  for (std::uint32_t w = 0; w < 6; ++w)
    b.words[w] = seed * 10 + w;
  return b;
}

void Fill(ZxArrayOfBiPoints& a, std::uint32_t count)
{
  for (std::uint32_t i = 0; i < count; ++i)
    a.Add(Pair(i));
}
} // namespace

TEST(ZxArrayOfBiPoints, StartsEmptyWithZeroRecords)
{
  ZxArrayOfBiPoints a;
  EXPECT_EQ(a.Size(), 0);
  EXPECT_EQ(a.BiPoints().GetCapacity(), 0u);
  EXPECT_EQ(a.BiPoints().GetData(), nullptr);
  const ZxBiPoints zero;
  for (std::uint32_t w : zero.words)
    EXPECT_EQ(w, 0u);
}

TEST(ZxArrayOfBiPoints, GrowsByFiveThenByTenthAndKeepsRecords)
{
  ZxArrayOfBiPoints a;
  Fill(a, 5);
  EXPECT_EQ(a.BiPoints().GetCapacity(), 5u);
  a.Add(Pair(5));
  EXPECT_EQ(a.BiPoints().GetCapacity(), 10u);
  for (std::uint32_t i = 6; i < 50; ++i)
    a.Add(Pair(i));
  EXPECT_EQ(a.Size(), 50);
  EXPECT_EQ(a.BiPoints().GetCapacity(), 50u);
  a.Add(Pair(50));
  // A tenth of 50 is 5, the same step as for the small sizes.
  EXPECT_EQ(a.BiPoints().GetCapacity(), 55u);
  for (std::uint32_t i = 51; i < 56; ++i)
    a.Add(Pair(i));
  EXPECT_EQ(a.BiPoints().GetCapacity(), 60u);  // 55 + 55 / 10
  for (int i = 0; i < a.Size(); ++i)
    for (std::uint32_t w = 0; w < 6; ++w)
      ASSERT_EQ(a.BiPoints()[i].words[w], std::uint32_t(i) * 10 + w);
}

TEST(ZxArrayOfBiPoints, CopyKeepsCapacityAssignmentKeepsLargerStorage)
{
  ZxArrayOfBiPoints a;
  Fill(a, 6);  // capacity 10
  const ZxArrayOfBiPoints copy(a);
  EXPECT_EQ(copy.Size(), 6);
  EXPECT_EQ(copy.BiPoints().GetCapacity(), 10u);
  EXPECT_NE(copy.BiPoints().GetData(), a.BiPoints().GetData());
  EXPECT_EQ(copy.BiPoints()[5].words[3], 53u);

  ZxArrayOfBiPoints shorter;
  shorter.Add(Pair(7));
  shorter.Add(Pair(8));
  const ZxBiPoints* storage = a.BiPoints().GetData();
  // Two records fit in the ten slots, so the storage address must stay the same while the size
  // falls.
  a = shorter;
  EXPECT_EQ(a.Size(), 2);
  EXPECT_EQ(a.BiPoints().GetCapacity(), 10u);
  EXPECT_EQ(a.BiPoints().GetData(), storage);
  EXPECT_EQ(a.BiPoints()[1].words[0], 80u);

  ZxArrayOfBiPoints& self = a;
  a = self;
  EXPECT_EQ(a.Size(), 2);

  // Unlike the shorter array above, an empty one without storage makes the target give up its own.
  a = ZxArrayOfBiPoints();
  EXPECT_EQ(a.Size(), 0);
  EXPECT_EQ(a.BiPoints().GetCapacity(), 0u);

  ZxArrayOfBiPoints small;
  small.Add(Pair(1));  // capacity 5
  small = copy;        // 6 records do not fit: exactly 6
  EXPECT_EQ(small.Size(), 6);
  EXPECT_EQ(small.BiPoints().GetCapacity(), 6u);
}

TEST(ZxArrayOfBiPoints, RemoveAllStartsAgainFromFive)
{
  ZxArrayOfBiPoints a;
  Fill(a, 12);
  a.RemoveAll();
  EXPECT_EQ(a.Size(), 0);
  EXPECT_EQ(a.BiPoints().GetCapacity(), 0u);
  a.Add(Pair(3));
  EXPECT_EQ(a.BiPoints().GetCapacity(), 5u);
  EXPECT_EQ(a.BiPoints()[0].words[5], 35u);
  // Five slots are allocated but one is in use: the index is checked against the size, not the
  // capacity.
  EXPECT_THROW(a.BiPoints()[1], ZxStrongAssertFailed);
}
