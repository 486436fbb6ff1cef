/*
 * Exercises the global graphics context, its colour and style tables, matrix inversion into a
 * target, and the reference counting of bodies, transformations and coordinate systems. Two global
 * handles lead to one context, so a change through either is seen by both and outlasts the test
 * that made it. The tables return an index for each distinct value, and the tests compare such
 * indices with each other instead of expecting fixed numbers. Where memory is checked, the balance
 * object is created first and read last.
 */
#include <gtest/gtest.h>

#include <zx/brep/ZxBody.h>
#include <zx/curves/ZxgLine.h>
#include <zx/geom/ZxMatrix.h>
#include <zx/graphics/ZxGraphicsData.h>
#include <zx/graphics/ZxRgbColor.h>
#include <zx/model/ZxCoordinateSystem.h>
#include <zx/model/ZxCurveItem.h>

#include "ZxFakeBrep.h"
#include "ZxTestMemory.h"

TEST(ZxGraphicsData, OneContextUnderBothNamesWithTheKernelTolerance)
{
  EXPECT_EQ(g_ZxKernelContext.Get(), g_ZxGlobalGraphicsData.Get());
  EXPECT_EQ(&g_ZxKernelContext.GetColorTable(), &g_ZxGlobalGraphicsData->GetColorTable());
  EXPECT_EQ(GetKernelTolerance(g_ZxKernelContext.Get()), 1e-6);
  SetKernelTolerance(2.5e-4);
  EXPECT_EQ(GetKernelTolerance(g_ZxGlobalGraphicsData), 2.5e-4);
  EXPECT_EQ(GetKernelTolerance(), 2.5e-4);
  // NaN is refused and the previous tolerance stays in force.
  SetKernelTolerance(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(GetKernelTolerance(), 2.5e-4);
  // The tolerance belongs to the shared context, so it is put back for whatever runs next in this
  // process.
  SetKernelTolerance(1e-6);
}

TEST(ZxGraphicsData, ColoursAreFoundByValue)
{
  ZxTestMemoryBalance memory;
  ZxColorTable& colors = g_ZxGlobalGraphicsData.GetColorTable();
  const int magenta = ZxColorTable::FindOrAdd(colors, ZxRgbColor(1.0f, 0.0f, 1.0f));
  // The lookup is reachable with a reference, with a pointer and as a member; all three must work
  // on the same table.
  const int blue = ZxColorTable::FindOrAdd(&colors, ZxRgbColor(0.0f, 0.0f, 1.0f));
  EXPECT_NE(magenta, blue);
  EXPECT_EQ(ZxColorTable::FindOrAdd(colors, ZxRgbColor(1.0f, 0.0f, 1.0f)), magenta);
  EXPECT_EQ(g_ZxKernelContext.GetColorTable().FindOrAdd(ZxRgbColor(0.0f, 0.0f, 1.0f)), blue);
  // A last-bit difference is another colour.
  EXPECT_NE(colors.FindOrAdd(ZxRgbColor(0.0f, 0.0f, std::nextafter(1.0f, 0.0f))), blue);
  // Filled with -1 so that a GetColor() that wrote nothing would show up.
  float rgb[3] = {-1, -1, -1};
  ASSERT_EQ(colors.GetColor(magenta, rgb), 0);
  EXPECT_EQ(rgb[0], 1.0f);
  EXPECT_EQ(rgb[1], 0.0f);
  EXPECT_EQ(rgb[2], 1.0f);
  // The count is one past the last index, so both ends of the valid range are tested.
  EXPECT_EQ(colors.GetColor(colors.GetCount(), rgb), -1);
  EXPECT_EQ(colors.GetColor(-1, rgb), -1);
  EXPECT_EQ(memory.ObjectsLeft(), 0);
  EXPECT_EQ(memory.BlocksLeft(), 0);
}

TEST(ZxGraphicsData, StylesAreFoundByValue)
{
  ZxTestMemoryBalance memory;
  ZxStyleTable& styles = g_ZxKernelContext.GetStyleTable();
  ZxGraphicStyle style(3, 0, ZxGraphicStyle::GetDefaultPattern(), 1.0f, 255, false);
  const std::uint16_t opaque = ZxStyleTable::FindOrAdd(styles, style, 0);
  // The same object is altered and registered again, so the table must hold its own copy:
  // seeThrough still reads back 100 after style has returned to 255.
  style.SetTransparency(100);
  const std::uint16_t seeThrough = ZxStyleTable::FindOrAdd(styles, style, 0);
  EXPECT_NE(opaque, seeThrough);
  style.SetTransparency(255);
  // With the first value restored, the search has to find the first entry again and add none.
  EXPECT_EQ(styles.FindOrAdd(style), opaque);
  style.SetColorIndex(4);
  const std::uint16_t other = styles.FindOrAdd(style);
  EXPECT_NE(other, opaque);
  // Differs from the style just registered only in the last flag, so that flag takes part in the
  // comparison.
  EXPECT_NE(styles.FindOrAdd(ZxGraphicStyle(4, 0, ZxGraphicStyle::GetDefaultPattern(), 1.0f, 255, true)), other);
  ZxGraphicStyle back;
  ASSERT_EQ(styles.GetStyle(seeThrough, back), 0);
  EXPECT_EQ(back.GetColorIndex(), 3);
  EXPECT_EQ(back.GetTransparency(), 100);
  EXPECT_EQ(back.GetLineWidth(), 1.0f);
  EXPECT_EQ(styles.GetStyle(-1, back), -1);
  // Registrations live outside the counted memory.
  EXPECT_EQ(memory.ObjectsLeft(), 0);
  EXPECT_EQ(memory.BlocksLeft(), 0);
}

TEST(ZxGraphicsData, MatrixSetInverseLeavesTheTargetOnASingularSource)
{
  ZxMatrix placement;
  placement.m[0] = 2.0;   // x scaled by 2
  placement.m[5] = 0.0;   // y onto z, z onto -y
  placement.m[6] = 1.0;
  placement.m[9] = -1.0;
  placement.m[10] = 0.0;
  placement.m[12] = 10.0;
  placement.m[13] = -3.0;
  placement.m[14] = 7.0;
  ZxMatrix inverse;
  ASSERT_EQ(inverse.SetInverse(placement), 0);
  const double p[3] = {1.5, -2.0, 4.0};
  double q[3], r[3];
  // The point (1.5, -2, 4) maps to (13, -7, 5): x is 2 * 1.5 + 10, y is -4 - 3 and z is -2 + 7.
  TransformPoint(placement, p, q, true);
  TransformPoint(inverse, q, r, true);
  for (int k = 0; k < 3; ++k)
    EXPECT_NEAR(r[k], p[k], 1e-14);

  ZxMatrix singular;
  // Clearing this element leaves the third row zero, so no inverse exists.
  singular.m[10] = 0.0;
  // The target starts with distinctive values, so a partial write before the failure would be
  // caught by the exact comparison.
  ZxMatrix target = inverse;
  EXPECT_EQ(target.SetInverse(singular), -1);
  EXPECT_TRUE(target.IsEqual(inverse, 0.0));
}

TEST(ZxGraphicsData, BodyTransformationAndCoordinateSystemsAreCounted)
{
  ZxTestMemoryBalance memory;
  {
    ZxPtr<ZxFakeBrepModel> model(new ZxFakeBrepModel(2));
    ASSERT_NE(model->GetBody(), nullptr);
    ZxPtr<ZxCartesianTransformation3d> handle(new ZxCartesianTransformation3d());
    // A new body has no transformation. The handle held an object on entry, so this also shows
    // that failure clears it.
    EXPECT_EQ(GetTransformationHandle(GetBodyTransformationSource(model->GetBody()), handle), -1);
    EXPECT_TRUE(handle.IsNull());

    ZxPtr<ZxCartesianTransformation3d> scale(new ZxCartesianTransformation3d());
    scale->SetScale(2.0, 1.0, 1.0, 3.0);
    model->GetBody()->SetTransformation(scale.Get());
    ASSERT_EQ(GetTransformationHandle(GetBodyTransformationSource(model->GetBody()), handle), 0);
    // The handle refers to the very object that was set, not to a copy.
    EXPECT_EQ(handle.Get(), scale.Get());
    // A source holding another kind of transformation answers none.
    ZxPtr<ZxPlacementReference> none(new ZxPlacementReference(nullptr));
    EXPECT_EQ(GetTransformationHandle(none, handle), -1);
    EXPECT_EQ(GetBodyTransformationSource(nullptr).Get(), nullptr);

    model->SetHasBody(false);
    EXPECT_EQ(model->GetBody(), nullptr);
    EXPECT_EQ(ZxPtr<ZxFakeBrepModel>(new ZxFakeBrepModel(0))->GetBody(), nullptr);

    // The model's coordinate system; a curve keeps it alive after the model drops it.
    ZxPtr<ZxCoordinateSystem> system(new ZxCoordinateSystem(scale.Get()));
    model->SetCoordinateSystem(system.Get());
    EXPECT_EQ(model->GetCoordinateSystem(), system.Get());
    ZxPtr<ZxCurve> curve(new ZxCurve(nullptr, nullptr));
    curve->SetCoordinateSystem(system.Get());
    model->SetCoordinateSystem(nullptr);
    const ZxCoordinateSystem* kept = system.Get();
    // The model has already let go, so giving up this reference leaves the curve as the remaining
    // holder. The raw pointer kept is usable only while the curve holds on.
    system.Release();
    ASSERT_EQ(curve->GetCoordinateSystem(), kept);
    EXPECT_EQ(curve->GetCoordinateSystem()->GetTransformation(), scale.Get());
    EXPECT_EQ(kept->GetType(), ZxTypeId_CoordinateSystem);
  }
  // Read after the inner scope has closed, because the smart pointers release their objects only
  // there.
  EXPECT_EQ(memory.ObjectsLeft(), 0);
}
