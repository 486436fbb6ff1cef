// Kernel services of the tessellation records, pools and stripes.
#include <cmath>

#include <gtest/gtest.h>

#include <zx/base/ZxgMemory.h>
#include <zx/tess/ZxPoolOfPoints.h>
#include <zx/tess/ZxStoredTessData.h>
#include <zx/tess/ZxStripe.h>
#include <zx/tess/ZxTessPrimitives.h>

namespace
{
// Builds nine consecutive floats, so the points start at offsets 0, 3 and 6, and 9 is the first
// offset past the pool. The tests below rely on these numbers.
ZxPtr<ZxPoolOfPoints> ThreePoints()
{
  ZxPtr<ZxPoolOfPoints> pool = new ZxPoolOfPoints;
  pool->AddPoint(0, 0, 0);
  pool->AddPoint(2, 0, 0);
  pool->AddPoint(0, 3, 1);
  return pool;
}
} // namespace

TEST(TessRecords, TriangleBoxUnderAMatrixAndOutsideThePool)
{
  ZxPtr<ZxPoolOfPoints> pool = ThreePoints();
  ZxTriangle t;
  // A corner holds the offset of its point's first float, not the point's index, hence 0, 3 and 6.
  for (int k = 0; k < 3; ++k)
    t.corners[k].point = std::uint32_t(3 * k);
  ZxgBoundingBox box;
  ASSERT_EQ(ZxTriangle::ComputeBox(t, pool, box, nullptr), 0);
  EXPECT_EQ(box.max.x, 2.0);
  EXPECT_EQ(box.max.y, 3.0);
  EXPECT_EQ(box.max.z, 1.0);
  ZxMatrix m;
  // The x range 0..2 becomes -2..0 when mirrored and 8..10 after the move, so minimum and maximum
  // swap roles and must be found again from the transformed points.
  m.m[0] = -1.0;  // mirror x, then move by 10
  m.m[12] = 10.0;
  ASSERT_EQ(ZxTriangle::ComputeBoundingBox(t, pool, box, &m), 0);
  EXPECT_EQ(box.min.x, 8.0);
  EXPECT_EQ(box.max.x, 10.0);
  // The box still holds the previous result here, so the failing call has to invalidate it as well
  // as return -1.
  t.corners[2].point = 9;
  EXPECT_EQ(ZxTriangle::ComputeBox(t, pool, box, nullptr), -1);
  EXPECT_FALSE(box.IsValid());
  // Floats 4, 5 and 6 all exist, so a range check alone would accept this offset; it is refused
  // because it is no multiple of 3.
  t.corners[2].point = 4;  // not a point's offset
  EXPECT_EQ(ZxTriangle::ComputeBox(t, pool, box, nullptr), -1);
  EXPECT_EQ(ZxTriangle::ComputeBox(t, ZxPtr<ZxPoolOfPoints>(), box, nullptr), -1);
}

TEST(TessRecords, NormalOfATriangleWithoutNormals)
{
  ZxPtr<ZxPoolOfPoints> pool = ThreePoints();
  ZxTriangleNoNormal t;
  t.corners[0] = 0, t.corners[1] = 3, t.corners[2] = 6;
  ASSERT_EQ(ZxTriangleNoNormal::ComputeNormal(t, *pool), 0);
  const ZxgVector3d n = t.GetNormal();  // (2,0,0) x (0,3,1) = (0,-2,6) / sqrt(40)
  EXPECT_NEAR(n.x, 0.0, 1e-7);
  EXPECT_NEAR(n.y, -2.0 / std::sqrt(40.0), 1e-7);
  EXPECT_NEAR(n.z, 6.0 / std::sqrt(40.0), 1e-7);

  // Two equal corners leave no area to take a direction from. That counts as success, and the OR
  // is zero only if all three words are.
  t.corners[2] = 3;  // degenerate: the zero vector
  ASSERT_EQ(ZxTriangleNoNormal::UpdateFromPool(t, *pool), 0);
  EXPECT_EQ(t.words[0] | t.words[1] | t.words[2], 0u);
  t.corners[2] = 12;
  // The 77 is a marker: a corner outside the pool must make the call fail before it writes to the
  // stored normal.
  t.words[0] = 77;
  EXPECT_EQ(ZxTriangleNoNormal::ComputeNormal(t, *pool), -1);
  EXPECT_EQ(t.words[0], 77u);
}

TEST(TessRecords, FanPointsAndStripeBoxes)
{
  ZxPtr<ZxPoolOfPoints> pool = ThreePoints();
  ZxTriangleFan fan;
  ZxVertexRef v;
  // Offset 6 is the point (0, 3, 1), so the y read back below is 3.
  v.point = 6;
  fan.vertices.Add(v);
  ASSERT_NE(ZxTriangleFan::GetPointCoordinates(fan, 0, *pool), nullptr);
  EXPECT_EQ(ZxTriangleFan::GetPointCoordinates(fan, 0, *pool)[1], 3.0f);
  // The second argument is an index into the fan's vertices, not a pool offset. With one vertex, 1
  // is the first index past the end.
  EXPECT_EQ(ZxTriangleFan::GetPointCoordinates(fan, 1, *pool), nullptr);
  EXPECT_EQ(ZxTriangleFan::GetPointCoordinates(fan, -1, *pool), nullptr);

  ZxPtr<ZxStripe> stripe = new ZxStripe;
  // Only (0,0,0) and (2,0,0) are referenced, so max.y stays 0 although the pool also has a point
  // at y = 3.
  stripe->indices.Add(0);
  stripe->indices.Add(3);
  ZxgBoundingBox box;
  ASSERT_EQ(stripe->ComputeBox(*pool, box, nullptr), 0);
  EXPECT_EQ(box.max.x, 2.0);
  EXPECT_EQ(box.max.y, 0.0);
}

TEST(TessRecords, PoolCloneAndTransformOwnTheirPoints)
{
  // The inner block ends the life of every smart pointer declared in it before the counters are
  // compared, so a leaked object or raw block shows up as a difference.
  const ZxgMemoryCounters before = ZxgGetMemoryCounters();
  {
    ZxPtr<ZxNormalizedPoolOfPoints> pool = new ZxNormalizedPoolOfPoints;
    pool->AddPoint(1, 0, 0);
    for (float f : {1.f, 0.f, 0.f})
      pool->GetNormalsForWriting().Add(f);
    ZxPtr<ZxPoolOfPoints> clone = pool->Clone();
    ASSERT_TRUE(clone->IsKindOf(1000086));
    ZxMatrix m;  // a quarter turn about z and a move by (0, 0, 5)
    // Points are row vectors: (1,0,0) picks up the first row (0,1,0) and then the move, giving
    // (0,1,5).
    m.m[0] = 0, m.m[1] = 1, m.m[4] = -1, m.m[5] = 0, m.m[14] = 5;
    ASSERT_EQ(pool->Transform(m), 0);
    EXPECT_EQ(pool->GetPoint(0)[1], 1.0f);
    EXPECT_EQ(pool->GetPoint(0)[2], 5.0f);
    EXPECT_EQ(pool->GetNormals().GetData()[1], 1.0f);  // turned, not moved
    EXPECT_EQ(pool->GetNormals().GetData()[2], 0.0f);
    EXPECT_EQ(clone->GetPoint(0)[0], 1.0f);  // the clone kept its own

    // Borrowed coordinates and normals are copied before a transformation changes them.
    ZxPtr<ZxStoredSTessData> owner = new ZxStoredSRawTessData;
    owner->AddPoint(1, 2, 3);
    owner->AddNormal(0, 0, 1);
    ZxPtr<ZxNormalizedPoolOfPoints> borrowing = new ZxNormalizedPoolOfPoints;
    // The counts are in floats, so 3 means one point and one normal.
    borrowing->BorrowCoordinates(owner->points.GetData(), 3, owner->normals.GetData(), 3, owner.Get());
    EXPECT_EQ(borrowing->Clear(), 0);  // nothing freed
    // Borrows again after Clear, so that Transform starts from arrays it does not own.
    borrowing->BorrowCoordinates(owner->points.GetData(), 3, owner->normals.GetData(), 3, owner.Get());
    borrowing->Transform(m);
    EXPECT_FALSE(borrowing->IsBorrowed());
    EXPECT_EQ(owner->points.GetData()[0], 1.0f);
    EXPECT_EQ(owner->normals.GetData()[2], 1.0f);
    // The point (1,2,3) turns to x = -2, while the owner's x is still 1.
    EXPECT_EQ(borrowing->GetPoint(0)[0], -2.0f);
    // Only the local pointer may still hold the owner once the pool has its own copies.
    EXPECT_EQ(owner->GetReferenceCount(), 1u);
  }
  EXPECT_EQ(ZxgGetMemoryCounters().objects, before.objects);
  EXPECT_EQ(ZxgGetMemoryCounters().rawBlocks, before.rawBlocks);
}
