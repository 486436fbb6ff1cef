/*
 * Tests CompareLeadingDouble, a qsort comparator that orders records by the double at their start
 * and answers -1, 0 or 1. Single pairs fix the results for numbers, signed zeros, infinities and
 * NaN. A sort of 2000 mixed records then shows that these answers form an order qsort can use.
 */
#include <gtest/gtest.h>

#include "foundation/ZxDistanceCompare.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <vector>

namespace
{
struct Record
{
  // key must stay the first member: the comparator gets a bare address and reads the double found
  // there.
  double key;
  int id;
};
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
} // namespace

TEST(DistanceCompare, ComparesTheLeadingDouble)
{
  const Record a{1.0, 1};
  const Record b{2.0, 2};
  const Record c{1.0, 3};
  EXPECT_EQ(CompareLeadingDouble(&a, &b), -1);
  EXPECT_EQ(CompareLeadingDouble(&b, &a), 1);
  EXPECT_EQ(CompareLeadingDouble(&a, &c), 0);
  const Record minusZero{-0.0, 0};
  const Record plusZero{0.0, 0};
  EXPECT_EQ(CompareLeadingDouble(&minusZero, &plusZero), 0);
  const Record low{-kInf, 0};
  const Record high{kInf, 0};
  EXPECT_EQ(CompareLeadingDouble(&low, &high), -1);
}

TEST(DistanceCompare, NaNSortsLastConsistently)
{
  const Record nan{kNaN, 0};
  const Record otherNan{-kNaN, 0};
  const Record number{1e300, 0};
  const Record inf{kInf, 0};
  // Plain < and > would make NaN equal to each number and break the ordering that qsort requires.
  EXPECT_EQ(CompareLeadingDouble(&nan, &number), 1);
  EXPECT_EQ(CompareLeadingDouble(&number, &nan), -1);
  EXPECT_EQ(CompareLeadingDouble(&nan, &inf), 1);
  EXPECT_EQ(CompareLeadingDouble(&inf, &nan), -1);
  EXPECT_EQ(CompareLeadingDouble(&nan, &otherNan), 0);

  std::mt19937 random(3);
  std::uniform_real_distribution<double> value(-100.0, 100.0);
  std::vector<Record> records;
  // i = 0, 7, ..., 1995 get NaN, which makes 1995 / 7 + 1 = 286 of them.
  for (int i = 0; i < 2000; ++i)
    records.push_back({i % 7 == 0 ? kNaN : value(random), i});
  std::qsort(records.data(), records.size(), sizeof(Record), &CompareLeadingDouble);
  std::size_t firstNaN = records.size();
  for (std::size_t i = 0; i < records.size(); ++i)
    if (std::isnan(records[i].key))
    {
      firstNaN = i;
      break;
    }
  EXPECT_EQ(records.size() - firstNaN, 286u) << "every NaN after the numbers";
  for (std::size_t i = firstNaN; i < records.size(); ++i)
    EXPECT_TRUE(std::isnan(records[i].key));
  // Stops before the NaNs, since <= with a NaN is false.
  for (std::size_t i = 1; i < firstNaN; ++i)
    EXPECT_LE(records[i - 1].key, records[i].key);
}
