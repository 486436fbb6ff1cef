/*
 * Confirms that a newly constructed box set reports itself uninitialised, holds no face boxes and
 * has a global box equal to a default ZxgBoundingBox, which is not valid.
 */
#include <gtest/gtest.h>

#include "collision/ZxCollisionBrepBoxes.h"

namespace
{
void ExpectSameBox(const ZxgBoundingBox& a, const ZxgBoundingBox& b)
{
  for (int axis = 0; axis < 3; ++axis)
  {
    EXPECT_EQ(a.min[axis], b.min[axis]);
    EXPECT_EQ(a.max[axis], b.max[axis]);
  }
}
} // namespace

TEST(ZxCollisionBrepBoxes, NewSetIsEmptyAndNotInitialised)
{
  const ZxCollisionBrepBoxes set;
  EXPECT_FALSE(set.IsInit());
  EXPECT_EQ(set.Boxes().GetCount(), 0u);
  ExpectSameBox(set.GlobalBox(), ZxgBoundingBox());
  EXPECT_FALSE(set.GlobalBox().IsValid());
}
