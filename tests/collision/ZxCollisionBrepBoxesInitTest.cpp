// Face box sets built from the tessellations of generated meshes, whose face boxes are known.
#include <gtest/gtest.h>

#include <ZxTestMeshes.h>

#include "collision/ZxCollisionBrepBoxes.h"

namespace
{
ZxgBoundingBox Box(double x0, double y0, double z0, double x1, double y1, double z1)
{
  return ZxgBoundingBox(ZxgVector3d(x0, y0, z0), ZxgVector3d(x1, y1, z1));
}

// EXPECT_NEAR accepts a difference of at most eps, so the default of 0 demands equal bounds; tests
// that move or turn the item pass a small tolerance instead.
void ExpectBox(const ZxgBoundingBox& actual, const ZxgBoundingBox& expected, double eps = 0.0)
{
  for (int axis = 0; axis < 3; ++axis)
  {
    EXPECT_NEAR(actual.min[axis], expected.min[axis], eps) << "axis " << axis;
    EXPECT_NEAR(actual.max[axis], expected.max[axis], eps) << "axis " << axis;
  }
}

// The six face boxes of the box [0, 1] x [0, 2] x [0, 3] in the mesh's face order -x, +x, -y,
// +y, -z, +z, each widened by m.
std::vector<ZxgBoundingBox> BoxFaces(double m, const ZxgVector3d& shift = ZxgVector3d())
{
  const double x = shift.x;
  const double y = shift.y;
  const double z = shift.z;
  // The margin also thickens the flat axis of a face: with m = 0.25 and no shift, face -x runs
  // from (-0.25, -0.25, -0.25) to (0.25, 2.25, 3.25).
  return {
      Box(x - m, y - m, z - m, x + m, y + 2 + m, z + 3 + m),
      Box(x + 1 - m, y - m, z - m, x + 1 + m, y + 2 + m, z + 3 + m),
      Box(x - m, y - m, z - m, x + 1 + m, y + m, z + 3 + m),
      Box(x - m, y + 2 - m, z - m, x + 1 + m, y + 2 + m, z + 3 + m),
      Box(x - m, y - m, z - m, x + 1 + m, y + 2 + m, z + m),
      Box(x - m, y - m, z + 3 - m, x + 1 + m, y + 2 + m, z + 3 + m),
  };
}

void ExpectFaces(const ZxCollisionBrepBoxes& set, const std::vector<ZxgBoundingBox>& faces, double eps = 0.0)
{
  // A wrong count leaves this helper at once, so the loop cannot index past the set's boxes; the
  // calling test still goes on.
  ASSERT_EQ(set.Boxes().GetCount(), faces.size());
  ZxgBoundingBox all;
  for (std::size_t f = 0; f < faces.size(); ++f)
  {
    SCOPED_TRACE(testing::Message() << "face " << f);
    ExpectBox(set.Boxes()[int(f)], faces[f], eps);
    // The union is built from the expected boxes, so a wrong face box in the set cannot hide a
    // wrong global box.
    all.AddBox(faces[f]);
  }
  ExpectBox(set.GlobalBox(), all, eps);
}

// The item, pointer and array are all made from m_mesh by member initialisers, which run in
// declaration order, so m_mesh must stay the first member.
class ZxCollisionBrepBoxesInit : public ::testing::Test
{
protected:
  ZxTestMesh m_mesh = ZxTestBoxMesh(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 2, 3));
  ZxPtr<ZxPolyBrepModel> m_item = ZxTestMakePolyBrepItem(m_mesh);
  ZxPtr<ZxAnyTessDataPointer> m_pointer = ZxTestPointer(ZxTestMakeStoredTessData(m_mesh).Get());
  ZxPtr<ZxArrayOfTessData> m_array = ZxTestMakeArrayOfTessData(m_mesh);
};
} // namespace

TEST_F(ZxCollisionBrepBoxesInit, FaceBoxesAndTheirUnionWithAndWithoutMargin)
{
  // Both margins are exact in binary, as are the mesh coordinates, so the boxes can be compared
  // without a tolerance.
  for (double margin : {0.0, 0.25})
  {
    SCOPED_TRACE(margin);
    ZxCollisionBrepBoxes fromPointer;
    ASSERT_EQ(fromPointer.Init(m_item.Get(), m_pointer.Get(), 1e-6, margin), 0);
    EXPECT_TRUE(fromPointer.IsInit());
    ExpectFaces(fromPointer, BoxFaces(margin));

    ZxCollisionBrepBoxes fromArray;
    ASSERT_EQ(fromArray.Init(m_item.Get(), m_array.Get(), 1e-6, margin), 0);
    EXPECT_TRUE(fromArray.IsInit());
    ExpectFaces(fromArray, BoxFaces(margin));
  }
}

TEST_F(ZxCollisionBrepBoxesInit, ThePlacementIsAppliedUnlessItIsTheIdentityWithinTheTolerance)
{
  const ZxgVector3d shift(10, -20, 30);
  ZxPtr<ZxCartesianTransformation3d> moved = ZxTestPlacement(ZxgVector3d(0, 0, 1), 0.0, shift);
  ZxPtr<ZxPolyBrepModel> placed = ZxTestMakePolyBrepItem(m_mesh, moved.Get());
  ZxCollisionBrepBoxes set;
  ASSERT_EQ(set.Init(placed.Get(), m_pointer.Get(), 1e-6, 0.5), 0);
  ExpectFaces(set, BoxFaces(0.5, shift), 1e-12);

  // A quarter turn about z takes [0, 1] x [0, 2] to [-2, 0] x [0, 1].
  ZxPtr<ZxCartesianTransformation3d> turned = ZxTestPlacement(ZxgVector3d(0, 0, 1), 1.5707963267948966, ZxgVector3d());
  ZxPtr<ZxPolyBrepModel> rotated = ZxTestMakePolyBrepItem(m_mesh, turned.Get());
  // The turn maps (x, y) to (-y, x), so the y range [0, 2] becomes the x range [-2, 0]. The angle
  // is a rounded pi/2 whose cosine is not quite 0, hence the tolerance below.
  ASSERT_EQ(set.Init(rotated.Get(), m_array.Get(), 1e-6, 0.0), 0);
  ExpectBox(set.GlobalBox(), Box(-2, 0, 0, 0, 1, 3), 1e-12);

  // A translation within the identity tolerance is not applied at all.
  ZxPtr<ZxCartesianTransformation3d> nudged = ZxTestPlacement(ZxgVector3d(0, 0, 1), 0.0, ZxgVector3d(1e-9, 0, 0));
  ZxPtr<ZxPolyBrepModel> almost = ZxTestMakePolyBrepItem(m_mesh, nudged.Get());
  ASSERT_EQ(set.Init(almost.Get(), m_pointer.Get(), 1e-6, 0.0), 0);
  ExpectFaces(set, BoxFaces(0.0));
  // The same item with a tighter third argument: 1e-9 lies below 1e-6 but above 1e-12, so now the
  // shift is applied and the lowest x moves from 0 to 1e-9.
  ASSERT_EQ(set.Init(almost.Get(), m_pointer.Get(), 1e-12, 0.0), 0);
  EXPECT_NEAR(set.GlobalBox().min.x, 1e-9, 1e-15);
}

TEST_F(ZxCollisionBrepBoxesInit, ASecondInitRebuildsTheSetFromScratch)
{
  ZxCollisionBrepBoxes set;
  ASSERT_EQ(set.Init(m_item.Get(), m_pointer.Get(), 1e-6, 0.0), 0);
  // The tetrahedron starts at 5 on each axis, beyond the first mesh, which ends at 3. Boxes left
  // from the first Init would raise the count above 4 and pull the global minimum down to 0.
  const ZxTestMesh small = ZxTestTetraMesh(ZxgVector3d(5, 5, 5), ZxgVector3d(6, 5, 5), ZxgVector3d(5, 6, 5),
                                           ZxgVector3d(5, 5, 6));
  ZxPtr<ZxPolyBrepModel> tetra = ZxTestMakePolyBrepItem(small);
  ZxPtr<ZxAnyTessDataPointer> tetraPointer = ZxTestPointer(ZxTestMakeStoredTessData(small).Get());
  ASSERT_EQ(set.Init(tetra.Get(), tetraPointer.Get(), 1e-6, 0.0), 0);
  EXPECT_EQ(set.Boxes().GetCount(), 4u);
  ExpectBox(set.GlobalBox(), Box(5, 5, 5, 6, 6, 6));
}

TEST_F(ZxCollisionBrepBoxesInit, Failures)
{
  ZxCollisionBrepBoxes set;
  ASSERT_EQ(set.Init(m_item.Get(), m_pointer.Get(), 1e-6, 0.0), 0);

  // A null item: -1, the flag cleared, the boxes untouched.
  EXPECT_EQ(set.Init(nullptr, m_pointer.Get(), 1e-6, 1.0), -1);
  EXPECT_FALSE(set.IsInit());
  // The failed call asked for a margin of 1.0, so boxes recomputed by it would differ from these.
  // The old boxes remain readable after a failure, which is why IsInit has to be consulted.
  ExpectFaces(set, BoxFaces(0.0));

  ASSERT_EQ(set.Init(m_item.Get(), m_pointer.Get(), 1e-6, 0.0), 0);
  // The cast picks the overload, since a bare nullptr would fit both the pointer and the array
  // form. Each failure follows a successful Init, so the flag is seen to drop.
  EXPECT_EQ(set.Init(m_item.Get(), static_cast<const ZxAnyTessDataPointer*>(nullptr), 1e-6, 0.0), -1);
  EXPECT_FALSE(set.IsInit());
  ASSERT_EQ(set.Init(m_item.Get(), m_pointer.Get(), 1e-6, 0.0), 0);
  EXPECT_EQ(set.Init(m_item.Get(), static_cast<const ZxArrayOfTessData*>(nullptr), 1e-6, 0.0), -1);
  EXPECT_FALSE(set.IsInit());

  // The kernel cannot give the boxes of a face that does not exist.
  ZxPtr<ZxAnyTessDataPointer> noSuchFace = ZxTestPointer(m_pointer->data.Get(), 6);
  EXPECT_EQ(set.Init(m_item.Get(), noSuchFace.Get(), 1e-6, 0.0), -1);
  EXPECT_FALSE(set.IsInit());
}

TEST_F(ZxCollisionBrepBoxesInit, AFaceWithoutTrianglesKeepsTheEmptyBoxWhateverTheMargin)
{
  // Faces 0 and 2 have a triangle each, face 1 none.
  const double points[] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 4, 4, 4, 5, 4, 4, 4, 5, 4};
  const std::uint32_t triangles[] = {0, 1, 2, 3, 4, 5};
  const int faces[] = {0, 2};
  const ZxTestMesh mesh = ZxTestMeshFromArrays(points, 6, triangles, 2, faces);
  ZxPtr<ZxPolyBrepModel> item = ZxTestMakePolyBrepItem(mesh);
  ZxPtr<ZxAnyTessDataPointer> pointer = ZxTestPointer(ZxTestMakeStoredTessData(mesh).Get());
  ZxCollisionBrepBoxes set;
  ASSERT_EQ(set.Init(item.Get(), pointer.Get(), 1e-6, 2.0), 0);
  ASSERT_EQ(set.Boxes().GetCount(), 3u);
  // Widening an empty box by 2 must not turn it into a valid one.
  EXPECT_FALSE(set.Boxes()[1].IsValid());
  ExpectBox(set.Boxes()[0], Box(-2, -2, -2, 3, 3, 2));
  // The triangle of face 2 spans (4, 4, 4) to (5, 5, 4), widened by 2 to (2, 2, 2) and (7, 7, 6).
  // Joined with face 0 this gives the box here; the empty face 1 adds nothing.
  ExpectBox(set.GlobalBox(), Box(-2, -2, -2, 7, 7, 6));
}

TEST_F(ZxCollisionBrepBoxesInit, CopiesCarryTheBoxes)
{
  ZxCollisionBrepBoxes set;
  ASSERT_EQ(set.Init(m_item.Get(), m_pointer.Get(), 1e-6, 0.5), 0);
  const ZxCollisionBrepBoxes copy(set);
  EXPECT_TRUE(copy.IsInit());
  ExpectFaces(copy, BoxFaces(0.5));
  ZxCollisionBrepBoxes assigned;
  assigned = set;
  EXPECT_TRUE(assigned.IsInit());
  ExpectFaces(assigned, BoxFaces(0.5));
  // Self-assignment must not clear the boxes before copying them.
  assigned = assigned;
  ExpectFaces(assigned, BoxFaces(0.5));
  assigned = ZxCollisionBrepBoxes();
  EXPECT_FALSE(assigned.IsInit());
  EXPECT_EQ(assigned.Boxes().GetCount(), 0u);
}
