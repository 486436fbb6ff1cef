// Candidate faces ranked by box and box-to-point distance levels, and the box of a moved box.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <zx/tess/ZxGraphicParameters.h>
#include <zx/tess/ZxTessData.h>

#include "distance/ZxCandidateFaceSelection.h"
#include "distance/ZxDistance.h"
#include "ZxDistanceTestItems.h"
#include "ZxOccTestModels.h"
#include "ZxTestMeshes.h"

using namespace zxtest;

namespace
{
// One face per distance d: a triangle whose nearest corner is (d, 0, 0), the other corners
// farther out along x.
struct Faces
{
  explicit Faces(const std::vector<double>& distances)
  {
    ZxPtr<ZxPoolOfPoints> pool = new ZxPoolOfPoints;
    array = new ZxArrayOfTessData;
    array->SetHandle(pool.Get());
    for (double d : distances)
    {
      ZxPtr<ZxSolidFaceTessData> face = new ZxSolidFaceTessData(pool.Get());
      ZxTriangle triangle;
      const double corners[3][3] = {{d, 0, 0}, {d + 1, 0.5, 0}, {d + 1, -0.5, 0}};
      ZxgBoundingBox box;
      for (int k = 0; k < 3; ++k)
      {
        triangle.corners[k].point = pool->GetCoordinates().GetCount();
        pool->AddPoint(float(corners[k][0]), float(corners[k][1]), float(corners[k][2]));
        box.AddPoint(corners[k], k > 0);
      }
      face->triangles.Add(triangle);
      array->elements.Add(ZxPtr<ZxTessData>(face));
      boxes.Add(box);
      total.AddBox(box);
    }
  }
  ZxPtr<ZxArrayOfTessData> array;
  ZxSArray<ZxgBoundingBox> boxes;
  ZxgBoundingBox total;
};

std::vector<int> SecondIndices(const ZxTArray<std::uint32_t>& pairs)
{
  std::vector<int> out;
  for (std::uint32_t k = 1; k < pairs.GetCount(); k += 2)
    out.push_back(int(pairs[int(k)]));
  return out;
}
} // namespace

TEST(ZxCandidateFaceSelection, SingleBoxLevelsKeepTenDistinctKeysAndTheNext)
{
  // A tiny curve box at the origin against twelve faces of eleven distinct keys.
  ZxSArray<ZxgBoundingBox> curve;
  curve.Add(ZxgBoundingBox(ZxgVector3d(-0.1, -0.1, -0.1), ZxgVector3d(0.1, 0.1, 0.1)));
  struct Case
  {
    std::vector<double> distances;
    std::size_t selected;
  } cases[] = {
    // The eleventh value belongs to one face only: all twelve.
    {{1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 12},
    // The last two faces share the eleventh value: the walk stops after the first of them.
    {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 11}, 11},
  };
  for (const Case& c : cases)
  {
    const Faces faces(c.distances);
    ZxTArray<std::uint32_t> pairs;
    ASSERT_EQ(SelectCandidateFacePairs(3, curve, curve[0], nullptr, nullptr, faces.boxes, faces.total,
                                       faces.array.Get(), nullptr, pairs),
              0);
    const std::vector<int> selected = SecondIndices(pairs);
    EXPECT_EQ(selected.size(), c.selected);
    for (std::uint32_t k = 0; k < pairs.GetCount(); k += 2)
      EXPECT_EQ(pairs[int(k)], 0u);
    // Nearest first.
    for (std::size_t k = 1; k < selected.size(); ++k)
      EXPECT_LE(c.distances[std::size_t(selected[k - 1])], c.distances[std::size_t(selected[k])]);
  }
}

TEST(ZxCandidateFaceSelection, RatioDecidesBetweenBoxesAndPoints)
{
  // Ratio exactly 10: the faces are ranked by their points. Side 1 spans [0, 1] on x, side 2
  // [0, 10]: a face whose box overlaps side 1's box but whose points lie far comes after a face
  // with a near point.
  ZxSArray<ZxgBoundingBox> side1;
  side1.Add(ZxgBoundingBox(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 0, 0)));
  ZxPtr<ZxPoolOfPoints> pool = new ZxPoolOfPoints;
  ZxPtr<ZxArrayOfTessData> array = new ZxArrayOfTessData;
  array->SetHandle(pool.Get());
  ZxSArray<ZxgBoundingBox> boxes;
  const double faces[2][3][3] = {{{0, 0, 0}, {10, 0, 0}, {0, 0, 0}},  // box [0, 10] on x, corners 0 and 10
                                 {{1.5, 0, 0}, {2, 0, 0}, {2, 0, 0}}};
  ZxgBoundingBox total;
  for (const auto& f : faces)
  {
    ZxPtr<ZxSolidFaceTessData> face = new ZxSolidFaceTessData(pool.Get());
    ZxTriangle triangle;
    ZxgBoundingBox box;
    for (int k = 0; k < 3; ++k)
    {
      triangle.corners[k].point = pool->GetCoordinates().GetCount();
      pool->AddPoint(float(f[k][0]), float(f[k][1]), float(f[k][2]));
      box.AddPoint(f[k], k > 0);
    }
    face->triangles.Add(triangle);
    array->elements.Add(ZxPtr<ZxTessData>(face));
    boxes.Add(box);
    total.AddBox(box);
  }
  ASSERT_EQ((total.max - total.min).Length(), 10.0);
  ZxTArray<std::uint32_t> pairs;
  ASSERT_EQ(SelectCandidateFacePairs(3, side1, side1[0], nullptr, nullptr, boxes, total, array.Get(), nullptr, pairs), 0);
  // By points: face 0 has the corner (0, 0, 0) inside side 1's box (key 0), face 1 is 0.5 away.
  EXPECT_EQ(SecondIndices(pairs), (std::vector<int>{0, 1}));

  // Ratio 7.5: box pairs; every overlapping box has key 0 and comes first.
  ZxSArray<ZxgBoundingBox> curve;
  curve.Add(ZxgBoundingBox(ZxgVector3d(0, 0, 0), ZxgVector3d(4, 0, 0)));
  ZxSArray<ZxgBoundingBox> model;
  model.Add(ZxgBoundingBox(ZxgVector3d(20, 0, 0), ZxgVector3d(30, 0, 0)));
  model.Add(ZxgBoundingBox(ZxgVector3d(1, 0, 0), ZxgVector3d(2, 0, 0)));
  model.Add(ZxgBoundingBox(ZxgVector3d(5, 0, 0), ZxgVector3d(6, 0, 0)));
  model.Add(ZxgBoundingBox(ZxgVector3d(3, 0, 0), ZxgVector3d(5, 0, 0)));
  model.Add(ZxgBoundingBox());  // empty: never paired
  const ZxgBoundingBox modelTotal(ZxgVector3d(0, 0, 0), ZxgVector3d(30, 0, 0));
  ASSERT_EQ(SelectCandidateFacePairs(3, curve, curve[0], nullptr, nullptr, model, modelTotal, array.Get(), nullptr,
                                     pairs),
            0);
  const std::vector<int> selected = SecondIndices(pairs);
  ASSERT_EQ(selected.size(), 4u);
  EXPECT_TRUE((selected[0] == 1 && selected[1] == 3) || (selected[0] == 3 && selected[1] == 1));
  EXPECT_EQ(selected[2], 2);
  EXPECT_EQ(selected[3], 0);

  // One box each side: (0, 0) without looking at tessellations; one box against several without
  // a tessellation: -1.
  ZxSArray<ZxgBoundingBox> one;
  one.Add(model[0]);
  ASSERT_EQ(SelectCandidateFacePairs(3, curve, curve[0], nullptr, nullptr, one, one[0], nullptr, nullptr, pairs), 0);
  EXPECT_EQ(SecondIndices(pairs), (std::vector<int>{0}));
  EXPECT_EQ(SelectCandidateFacePairs(3, curve, curve[0], nullptr, nullptr, model, modelTotal, nullptr, nullptr, pairs),
            -1);
  EXPECT_EQ(pairs.GetCount(), 0u);
  // Only empty boxes: nothing.
  ZxSArray<ZxgBoundingBox> empty;
  empty.Add(ZxgBoundingBox());
  empty.Add(ZxgBoundingBox());
  EXPECT_EQ(SelectBoxPairsByDistance(3, empty, model, pairs), 0);
  EXPECT_EQ(pairs.GetCount(), 0u);
}

TEST(ZxCandidateFaceSelection, BoxesContainedAndMoved)
{
  const ZxgBoundingBox outer(ZxgVector3d(0, 0, 0), ZxgVector3d(2, 2, 2));
  const ZxgBoundingBox inner(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 2, 2));
  EXPECT_TRUE(BoxContainsBox(outer, inner, false));
  EXPECT_TRUE(BoxContainsBox(outer, inner, true));
  EXPECT_TRUE(BoxContainsBox(outer, outer, false));
  EXPECT_FALSE(BoxContainsBox(outer, outer, true));
  EXPECT_FALSE(BoxContainsBox(inner, outer, false));

  // A quarter turn about z and a translation: the moved box of the eight moved corners.
  ZxPtr<ZxCartesianTransformation3d> turn(
    ZxCartesianTransformation3d::CreateRotation(ZxgVector3d(0, 0, 1), 3.14159265358979323846 / 2, ZxgVector3d(10, 0, 0)));
  ZxgBoundingBox box(ZxgVector3d(1, 2, 3), ZxgVector3d(4, 6, 5));
  EXPECT_EQ(TransformBoundingBox(box, *turn), 0);
  ExpectNear(box.min, ZxgVector3d(4, 1, 3), 1e-12);
  ExpectNear(box.max, ZxgVector3d(8, 4, 5), 1e-12);
  ZxgBoundingBox empty;
  EXPECT_EQ(TransformBoundingBox(empty, *turn), 0);
  EXPECT_FALSE(empty.IsValid());
}

TEST(ZxCandidateFaceSelection, ALongFaceWithFarVerticesIsStillMeasured)
{
  // A short curve 1 above the middle of a long slab's top face (vertices 50 away), with four
  // cubes around it whose faces have nearer vertices: the levels keep cube faces only, and the
  // long face, whose box comes nearer than the best cube, is measured after them.
  ZxPtr<ZxBrepModel> model = OccBoxItem({-50, -1, -1}, {50, 1, 0});
  const double offsets[4][3] = {{2.5, -0.5, 0.5}, {-3.5, -0.5, 0.7}, {0, 3, 0.9}, {0.2, -4.5, 1.1}};
  for (const auto& o : offsets)
  {
    ZxPtr<ZxBrepModel> cube = OccBoxItem({o[0], o[1], o[2]}, {o[0] + 1, o[1] + 1, o[2] + 1});
    model = OccBooleanItem(*model, *cube, ZxOccBooleanOperation::Fuse);
    ASSERT_FALSE(model.IsNull());
  }
  ZxGraphicParameters tessellation;
  tessellation.chordHeight = 0.01;
  ASSERT_EQ(model->Tessellate(tessellation), 0);
  auto curve = MakeSegment(ZxgVector3d(0, 0, 1), ZxgVector3d(0.1, 0, 1));
  ZxDistanceParameters parameters(1e-6);
  parameters.SetTessArg2(tessellation.output.Get());
  ZxSArray<ZxDistanceResult> results;
  ASSERT_EQ(ZxDistance::Calculate(*curve, *model, parameters, results), 0);
  ASSERT_EQ(results.GetCount(), 1u);
  EXPECT_NEAR(results[0].Result(), 1.0, 1e-6);
  EXPECT_NEAR(WitnessOf(results[0].Result2()).z, 0.0, 1e-9);
}
