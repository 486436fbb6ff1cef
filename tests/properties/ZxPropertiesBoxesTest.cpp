// Boxes of the report's selection: entity boxes from tessellations (whole or one face, placed),
// B-spline control nets, and the size limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ZxOccTestModels.h"
#include "ZxTestMemoryFixture.h"

#include <zx/model/ZxTransformation3d.h>
#include <zx/surfaces/ZxgBSplineSurface.h>
#include <zx/surfaces/ZxgElementarySurfaces.h>

#include "properties/ZxPropertiesBoxes.h"

namespace
{
class PropertiesBoxes : public ZxTestMemoryFixture
{
};

void ExpectBox(const ZxgBoundingBox& box, const ZxgVector3d& min, const ZxgVector3d& max)
{
  ASSERT_TRUE(box.IsValid());
  EXPECT_NEAR(box.min.x, min.x, 1e-9);
  EXPECT_NEAR(box.min.y, min.y, 1e-9);
  EXPECT_NEAR(box.min.z, min.z, 1e-9);
  EXPECT_NEAR(box.max.x, max.x, 1e-9);
  EXPECT_NEAR(box.max.y, max.y, 1e-9);
  EXPECT_NEAR(box.max.z, max.z, 1e-9);
}
} // namespace

TEST_F(PropertiesBoxes, EntityBoxFromItsTessellationWholeOrOneFacePlaced)
{
  // The chord height is what makes the helper attach a tessellation; the box further down, made
  // without options, has none.
  ZxOccItemOptions options;
  options.chordHeight = 0.01;
  const ZxPtr<ZxBrepModel> box = OccBoxItem(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 2, 3), options);
  ASSERT_FALSE(box.IsNull());
  ASSERT_NE(GetEntityTessellation(box.Get()), nullptr);
  ZxgBoundingBox out;
  ComputeEntityBox(box.Get(), out, nullptr);
  ExpectBox(out, ZxgVector3d(0, 0, 0), ZxgVector3d(1, 2, 3));

  // One face: a flat box on one side of the block.
  for (int k = 0; k < 6; ++k)
  {
    // The result replaces what out held and isn't joined to it; otherwise the whole block's box
    // from before would remain and no side would be flat. Each face of this block is parallel to
    // an axis plane, so its thinnest extent is 0.
    ComputeEntityBox(box.Get(), out, &k);
    ASSERT_TRUE(out.IsValid()) << k;
    const double dx = out.max.x - out.min.x, dy = out.max.y - out.min.y, dz = out.max.z - out.min.z;
    EXPECT_NEAR(std::min({dx, dy, dz}), 0.0, 1e-9) << k;
  }
  // The block's faces are 0 to 5, so 6 is the first index beyond them. It empties the box,
  // although out was valid from the last face.
  const int beyond = 6;
  ComputeEntityBox(box.Get(), out, &beyond);
  EXPECT_FALSE(out.IsValid());

  // Placed by a translation: the box in the entity's own placement moves with it.
  ZxgAxis2Placement frame;
  frame.InitDefaultFrame();
  frame.location = ZxgVector3d(10, 0, 0);
  ZxPtr<ZxCartesianTransformation3d> move(new ZxCartesianTransformation3d(frame));
  options.placement = move.Get();
  const ZxPtr<ZxBrepModel> placed = OccBoxItem(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 2, 3), options);
  ComputeEntityBox(placed.Get(), out, nullptr);
  ExpectBox(out, ZxgVector3d(10, 0, 0), ZxgVector3d(11, 2, 3));

  // Without a tessellation: empty.
  const ZxPtr<ZxBrepModel> bare = OccBoxItem(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 1));
  EXPECT_EQ(GetEntityTessellation(bare.Get()), nullptr);
  ComputeEntityBox(bare.Get(), out, nullptr);
  EXPECT_FALSE(out.IsValid());
  // A null entity empties the box just as a missing tessellation does.
  ComputeEntityBox(nullptr, out, nullptr);
  EXPECT_FALSE(out.IsValid());
}

TEST_F(PropertiesBoxes, BSplineNetBoxAndTheSizeLimit)
{
  // The box is that of the control points: the lowest z, -1, comes from the third point and the
  // highest, 2, from the second.
  ZxgVector3d points[4] = {ZxgVector3d(0, 0, 0), ZxgVector3d(0, 1, 2), ZxgVector3d(3, 0, -1), ZxgVector3d(3, 1, 0)};
  const double knots[2] = {0.0, 1.0};
  const int mults[2] = {2, 2};
  ZxPtr<ZxgBSplineSurface> surface(new ZxgBSplineSurface);
  ASSERT_EQ(surface->SetData(1, 1, 2, 2, points, nullptr, 2, knots, mults, 2, knots, mults), 0);
  ZxgBoundingBox out;
  // Starts as true so that the false checked below must have been written by the call.
  bool skip = true;
  EXPECT_EQ(ComputeBSplineSurfaceBox(surface.Get(), out, skip), 0);
  EXPECT_FALSE(skip);
  ExpectBox(out, ZxgVector3d(0, 0, -1), ZxgVector3d(3, 1, 2));

  ZxgAxis2Placement frame;
  frame.InitDefaultFrame();
  ZxPtr<ZxgSurface> plane(new ZxgPlane(frame));
  // A surface that isn't a B-spline fails, asks to be skipped and empties the box left valid by
  // the call before.
  EXPECT_EQ(ComputeBSplineSurfaceBox(plane.Get(), out, skip), -1);
  EXPECT_TRUE(skip);
  EXPECT_FALSE(out.IsValid());
  ZxPtr<ZxgBSplineSurface> empty(new ZxgBSplineSurface);
  EXPECT_EQ(ComputeBSplineSurfaceBox(empty.Get(), out, skip), -1);

  // The largest double below 1e8. The limit itself already counts as too large, and on the
  // negative side as well. The last box is almost 2e8 wide in x and still passes, so the
  // coordinates are tested and not the extent.
  const double below = std::nextafter(1e8, 0.0);
  EXPECT_TRUE(IsBoxTooLarge(ZxgBoundingBox(ZxgVector3d(0, 0, 0), ZxgVector3d(1e8, 1, 1))));
  EXPECT_TRUE(IsBoxTooLarge(ZxgBoundingBox(ZxgVector3d(0, -1e8, 0), ZxgVector3d(1, 1, 1))));
  EXPECT_FALSE(IsBoxTooLarge(ZxgBoundingBox(ZxgVector3d(-below, 0, 0), ZxgVector3d(below, below, below))));
}
