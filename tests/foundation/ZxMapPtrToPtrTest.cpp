/*
 * Tests ZxMapPtrToPtr, a hash map from pointer to pointer with 4099 buckets and entries allocated
 * in blocks. Small maps pin down the bucket rule, the order of GetAllKeys, the block counts and
 * the state after RemoveAll; a run against std::map then covers thousands of keys. operator[]
 * inserts a key that is not there, whereas Lookup reports the miss.
 */
#include <gtest/gtest.h>

#include "foundation/ZxMapPtrToPtr.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <vector>

namespace
{
// Pointers made here are mere numbers and must not be dereferenced; the tests use just their bits.
void* P(std::uintptr_t v) { return reinterpret_cast<void*>(v); }
std::uintptr_t U(void* p) { return reinterpret_cast<std::uintptr_t>(p); }
} // namespace

TEST(MapPtrToPtr, NewMapFindsNothingAndAllocatesNothing)
{
  const ZxMapPtrToPtr map;
  void* value = P(77);
  // A miss leaves the output argument as it was, hence the marker 77.
  EXPECT_FALSE(map.Lookup(P(0x1000), value));
  EXPECT_EQ(value, P(77));
  EXPECT_EQ(map.GetCount(), 0u);
  EXPECT_EQ(map.GetBlockCount(), 0u);
  ZxTArray<void*> keys;
  // The leftover key shows that GetAllKeys replaces the array's content, even when the map is
  // empty.
  keys.Add(P(5));
  map.GetAllKeys(keys);
  EXPECT_EQ(keys.GetCount(), 0u);
}

TEST(MapPtrToPtr, InsertionKeepsOneEntryPerKeyWithTheLastValue)
{
  ZxMapPtrToPtr map;
  // Reading through operator[] already inserts the key, so the two assignments below overwrite
  // this entry and the count stays 1.
  EXPECT_EQ(map[P(0x10)], nullptr) << "a new entry holds null";
  map[P(0x10)] = P(1);
  map[P(0x10)] = P(2);
  EXPECT_EQ(map.GetCount(), 1u);
  void* value = nullptr;
  ASSERT_TRUE(map.Lookup(P(0x10), value));
  EXPECT_EQ(value, P(2));
  // Key 0 and a key with every bit set are ordinary keys.
  map[P(0)] = P(3);
  map[P(~std::uintptr_t{0})] = P(4);
  ASSERT_TRUE(map.Lookup(P(0), value));
  EXPECT_EQ(value, P(3));
  ASSERT_TRUE(map.Lookup(P(~std::uintptr_t{0}), value));
  EXPECT_EQ(value, P(4));
  EXPECT_EQ(map.GetCount(), 3u);
}

TEST(MapPtrToPtr, CollidingKeysAreAllKeptNewestFirst)
{
  ZxMapPtrToPtr map;
  const std::uintptr_t k = 0x7F0000001230;
  // The stride is 65584. Shifted right by 4 it adds 4099, a full turn of the table, so k, k +
  // stride and k + 2 * stride share a bucket. k + 5 even shifts to the same number as k, so only
  // the full key tells those two apart.
  const std::uintptr_t stride = 4099u * 16u;
  map[P(k)] = P(1);
  map[P(k + stride)] = P(2);
  map[P(k + 2 * stride)] = P(3);
  map[P(k + 5)] = P(4); // same hash after the shift by 4
  void* value = nullptr;
  for (std::uintptr_t i = 0; i < 3; ++i)
  {
    ASSERT_TRUE(map.Lookup(P(k + i * stride), value));
    EXPECT_EQ(value, P(i + 1));
  }
  ASSERT_TRUE(map.Lookup(P(k + 5), value));
  EXPECT_EQ(value, P(4));
  // Same bucket again, but no such key: the search has to run to the end of the chain.
  EXPECT_FALSE(map.Lookup(P(k + 3 * stride), value));
  ZxTArray<void*> keys;
  map.GetAllKeys(keys);
  ASSERT_EQ(keys.GetCount(), 4u);
  // A new entry goes to the front of its chain, so these keys come out in reverse order of
  // insertion.
  EXPECT_EQ(U(keys[0]), k + 5);
  EXPECT_EQ(U(keys[1]), k + 2 * stride);
  EXPECT_EQ(U(keys[2]), k + stride);
  EXPECT_EQ(U(keys[3]), k);
}

TEST(MapPtrToPtr, KeysComeOutBucketByBucket)
{
  ZxMapPtrToPtr map;
  // Buckets 7, 2, 4098 and 0 (key >> 4 modulo 4099), inserted out of order.
  for (std::uintptr_t bucket : {7u, 2u, 4098u, 0u})
    map[P(bucket << 4)] = P(bucket + 1);
  ZxTArray<void*> keys;
  keys.Add(P(99));
  map.GetAllKeys(keys);
  ASSERT_EQ(keys.GetCount(), 4u);
  EXPECT_EQ(U(keys[0]), 0u << 4);
  EXPECT_EQ(U(keys[1]), 2u << 4);
  EXPECT_EQ(U(keys[2]), 7u << 4);
  EXPECT_EQ(U(keys[3]), 4098u << 4);
}

TEST(MapPtrToPtr, EntriesComeFromBlocksOfTheBlockSize)
{
  ZxMapPtrToPtr map;
  EXPECT_EQ(map.GetBlockSize(), 10u);
  for (std::uintptr_t i = 1; i <= 10; ++i)
    map[P(i * 8)] = P(i);
  EXPECT_EQ(map.GetBlockCount(), 1u);
  map[P(11 * 8)] = P(11);
  EXPECT_EQ(map.GetBlockCount(), 2u);
  // A size of zero or less falls back to the default of 10.
  for (int size : {0, -5})
    EXPECT_EQ(ZxMapPtrToPtr(size).GetBlockSize(), 10u);
  ZxMapPtrToPtr single(1);
  for (std::uintptr_t i = 1; i <= 3; ++i)
    single[P(i)] = P(i);
  EXPECT_EQ(single.GetBlockCount(), 3u);
}

TEST(MapPtrToPtr, RemoveAllBringsBackANewMap)
{
  ZxMapPtrToPtr map(4);
  for (std::uintptr_t i = 0; i < 50; ++i)
    map[P(i * 24)] = P(i + 1);
  map.RemoveAll();
  EXPECT_EQ(map.GetCount(), 0u);
  EXPECT_EQ(map.GetBlockCount(), 0u);
  void* value = nullptr;
  EXPECT_FALSE(map.Lookup(P(24), value));
  ZxTArray<void*> keys;
  map.GetAllKeys(keys);
  EXPECT_EQ(keys.GetCount(), 0u);
  map[P(24)] = P(9);
  ASSERT_TRUE(map.Lookup(P(24), value));
  EXPECT_EQ(value, P(9));
  EXPECT_EQ(map.GetCount(), 1u);
  // The second call meets a map that is already empty.
  map.RemoveAll();
  map.RemoveAll();
}

TEST(MapPtrToPtr, AgreesWithAStandardMapOnRandomKeys)
{
  std::mt19937_64 random(7);
  ZxMapPtrToPtr map(7);
  std::map<std::uintptr_t, std::uintptr_t> reference;
  // Two thirds of the keys come from 100000 slots of 8 bytes, so repeats that overwrite an earlier
  // value are to be expected; the count is therefore compared with the reference and not with
  // 20000.
  for (int i = 0; i < 20000; ++i)
  {
    // Clustered addresses, as real pointers are, and some far apart.
    const std::uintptr_t key = (i % 3 == 0) ? random() : 0x600000000000u + (random() % 100000u) * 8u;
    const std::uintptr_t value = random();
    map[P(key)] = P(value);
    reference[key] = value;
  }
  EXPECT_EQ(map.GetCount(), reference.size());
  for (const auto& [key, value] : reference)
  {
    void* found = nullptr;
    ASSERT_TRUE(map.Lookup(P(key), found));
    ASSERT_EQ(U(found), value);
  }
  ZxTArray<void*> keys;
  map.GetAllKeys(keys);
  std::vector<std::uintptr_t> sorted;
  for (void* key : keys)
    sorted.push_back(U(key));
  // GetAllKeys follows the buckets, so its result is sorted before it meets the ascending keys of
  // std::map.
  std::sort(sorted.begin(), sorted.end());
  std::vector<std::uintptr_t> expected;
  for (const auto& entry : reference)
    expected.push_back(entry.first);
  EXPECT_EQ(sorted, expected);
}
