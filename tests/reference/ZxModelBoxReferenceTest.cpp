// The report's box of an exact model from its geometry beside OpenCASCADE's optimal box of the same
// shape moved the same way (no triangulation, no tolerance): equal for primitives under seeded
// placements and axis systems, scales and mirrors, and holding it for fused and filleted parts; and
// the faces, loops and trim curves that the face writer walks beside the shape's own topology.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <Precision.hxx>
#include <gp_Trsf.hxx>

#include "ZxOccTestModels.h"
#include "ZxOccTestShapes.h"

#include <zx/brep/ZxTopology.h>
#include <zx/curves/ZxgCurve.h>

#include "properties/ZxPropertiesBoxes.h"

namespace
{
using Matrix = ZxWriterDataProperties::ZxPropMatrix;

// A seeded right-handed frame far from the origin or near it.
ZxgAxis2Placement RandomFrame(std::mt19937& random, double reach)
{
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  // The added 1.5 keeps this component at 0.5 or more, so z has a length to normalise whatever is
  // drawn; the hint gets the same shift along x.
  ZxgVector3d z(unit(random), unit(random), unit(random) + 1.5);
  ZxgVector3d hint(unit(random) + 1.5, unit(random), unit(random));
  z.Normalize();
  // Takes the part of the hint along z away, which leaves x at right angles to z. It relies on z
  // having unit length already. The cross product of z and x then completes a right-handed frame.
  ZxgVector3d x = hint - z * hint.Dot(z);
  x.Normalize();
  ZxgAxis2Placement frame;
  frame.Init(ZxgVector3d(reach * unit(random), reach * unit(random), reach * unit(random)), x, z.Cross(x), 0);
  return frame;
}

// The scale is exp of a number in [-1, 1), so it runs from about 0.37 to 2.72 and is never zero or
// negative. Handedness is changed by the mirror flag alone.
Matrix RandomMatrix(std::mt19937& random, bool mirror)
{
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  return Matrix(RandomFrame(random, 50.0), mirror, std::exp(unit(random)), ZxgVector3d(1, 1, 1));
}

// The map of the model box: p -> inverse(axis).TransformPointScaledInv(placement.TransformPointScaled(p)),
// a similarity, as OpenCASCADE's transformation.
gp_Trsf CompositeOf(const Matrix& placement, const Matrix& axis)
{
  // InvertScaled changes the matrix in place, so a copy is inverted and the caller's axis stays as
  // it was.
  Matrix inverse(axis);
  inverse.InvertScaled();
  const auto map = [&](const ZxgVector3d& p) {
    ZxgVector3d q, r;
    placement.TransformPointScaled(p, q);
    inverse.TransformPointScaledInv(q, r);
    return r;
  };
  // An affine map is fixed by the images of the origin and the three unit points: the first is the
  // translation, and the others less the translation are the columns of the linear part.
  const ZxgVector3d t = map(ZxgVector3d(0, 0, 0));
  const ZxgVector3d c0 = map(ZxgVector3d(1, 0, 0)) - t, c1 = map(ZxgVector3d(0, 1, 0)) - t,
                    c2 = map(ZxgVector3d(0, 0, 1)) - t;
  gp_Trsf trsf;
  // SetValues reads row by row, so the columns are interleaved here. It takes the scale from the
  // determinant, and a mirrored map therefore arrives as a negative scale factor.
  trsf.SetValues(c0.x, c1.x, c2.x, t.x, c0.y, c1.y, c2.y, t.y, c0.z, c1.z, c2.z, t.z);
  return trsf;
}

ZxgBoundingBox ReferenceBox(const ZxBrepModel& model, const gp_Trsf& trsf)
{
  // The last argument copies the geometry, so the surfaces themselves are moved and the box is
  // measured on them in their final position. Turning a finished box instead would give a looser
  // one.
  const TopoDS_Shape moved = BRepBuilderAPI_Transform(OccShapeOf(model), trsf, true).Shape();
  Bnd_Box box;
  BRepBndLib::AddOptimal(moved, box, false, false);
  double x0, y0, z0, x1, y1, z1;
  // Get raises an exception on a void box, so the shape must have contributed some geometry by
  // now.
  box.Get(x0, y0, z0, x1, y1, z1);
  return ZxgBoundingBox(ZxgVector3d(x0, y0, z0), ZxgVector3d(x1, y1, z1));
}

// Length of the box's diagonal, by which the tests scale their tolerances.
double Size(const ZxgBoundingBox& box)
{
  return (box.max - box.min).Length();
}

struct Primitive
{
  const char* name;
  // Each maker draws its sizes from the test's one generator, so another draw or a reordered table
  // changes the cases of all that follow.
  ZxPtr<ZxBrepModel> (*make)(std::mt19937& random);
  // OpenCASCADE widens the box of a torus surface by its confusion distance on every side.
  double referenceGap = 0.0;
};

const Primitive kPrimitives[] = {
  {"box",
   [](std::mt19937& random) {
     std::uniform_real_distribution<double> u(0.5, 5.0);
     // The corner lies between -2.5 and 2 on each axis, and the extents added to it are at least
     // 0.5, so the box is never flat.
     const ZxgVector3d min(u(random) - 3, u(random) - 3, u(random) - 3);
     return OccBoxItem(min, min + ZxgVector3d(u(random), u(random), u(random)));
   }},
  {"cylinder",
   [](std::mt19937& random) {
     std::uniform_real_distribution<double> u(0.5, 5.0);
     return OccCylinderItem(RandomFrame(random, 10.0), u(random), u(random));
   }},
  {"cone",
   [](std::mt19937& random) {
     std::uniform_real_distribution<double> u(0.5, 5.0);
     return OccConeItem(RandomFrame(random, 10.0), u(random), 0.0, u(random));
   }},
  {"truncated cone",
   [](std::mt19937& random) {
     std::uniform_real_distribution<double> u(0.5, 5.0);
     // Kept in a variable because the second radius is a share of the same draw: 2.0 gives 0.6.
     const double r = u(random);
     return OccConeItem(RandomFrame(random, 10.0), r, 0.3 * r, u(random));
   }},
  {"sphere",
   [](std::mt19937& random) {
     std::uniform_real_distribution<double> u(0.5, 5.0);
     return OccSphereItem(ZxgVector3d(u(random), -u(random), u(random)), u(random));
   }},
  {"torus",
   [](std::mt19937& random) {
     std::uniform_real_distribution<double> u(0.5, 2.0);
     const double minor = u(random);
     // The major radius exceeds the minor one by at least 0.5, so the tube never reaches the axis
     // and the torus doesn't cross itself. A minor radius of 1.2 and a draw of 0.7 give 1.9.
     return OccTorusItem(RandomFrame(random, 10.0), minor + u(random), minor);
   },
   Precision::Confusion()},
};
} // namespace

TEST(ZxModelBoxReference, PrimitivesUnderPlacementsAndAxesEqualTheOptimalBox)
{
  std::mt19937 random(33u);
  for (const Primitive& primitive : kPrimitives)
  {
    for (int round = 0; round < 12; ++round)
    {
      const std::string where = std::string(primitive.name) + " round " + std::to_string(round);
      const ZxPtr<ZxBrepModel> model = primitive.make(random);
      ASSERT_FALSE(model.IsNull()) << where;
      // Rounds 0 and 1 keep the default matrices; later ones mirror one matrix or the other.
      const Matrix placement = round < 2 ? Matrix() : RandomMatrix(random, round % 4 == 2);
      // Round 1 already draws an axis, so it tries the axis matrix alone. Rounds 2, 6 and 10
      // mirror the placement and rounds 3, 7 and 11 the axis, never both at once.
      const Matrix axis = round < 1 ? Matrix() : RandomMatrix(random, round % 4 == 3);
      ZxgBoundingBox ours;
      ComputeModelBox(model.Get(), placement, axis, ours);
      const ZxgBoundingBox expected = ReferenceBox(*model, CompositeOf(placement, axis));
      ASSERT_TRUE(ours.IsValid()) << where;
      // Relative to the size, with a floor of 1e-9 for small boxes.
      const double tolerance = 1e-9 * (1.0 + Size(expected));
      for (int k = 0; k < 3; ++k)
      {
        // The gap moves the reference inwards on both sides. For a torus box of size 9 the
        // tolerance is 1e-8, a tenth of the confusion distance of 1e-7, so the comparison would
        // fail without it.
        EXPECT_NEAR(ours.min[k], expected.min[k] + primitive.referenceGap, tolerance) << where << " axis " << k;
        EXPECT_NEAR(ours.max[k], expected.max[k] - primitive.referenceGap, tolerance) << where << " axis " << k;
      }
    }
  }
}

TEST(ZxModelBoxReference, FusedAndFilletedPartsHoldTheOptimalBox)
{
  std::mt19937 random(34u);
  ZxgAxis2Placement upright;
  upright.InitDefaultFrame();
  // The middle of the block's top face, while the ball below is centred on the block's corner and
  // sticks out 0.8 past it.
  upright.location = ZxgVector3d(1, 1, 2);
  const ZxPtr<ZxBrepModel> block = OccBoxItem(ZxgVector3d(0, 0, 0), ZxgVector3d(2, 2, 2));
  const ZxPtr<ZxBrepModel> post = OccCylinderItem(upright, 0.6, 3.0);
  const ZxPtr<ZxBrepModel> ball = OccSphereItem(ZxgVector3d(2, 2, 2), 0.8);
  ASSERT_FALSE(block.IsNull() || post.IsNull() || ball.IsNull());
  const ZxPtr<ZxBrepModel> fused = OccBooleanItem(*block, *post, ZxOccBooleanOperation::Fuse);
  const ZxPtr<ZxBrepModel> knob = OccBooleanItem(*block, *ball, ZxOccBooleanOperation::Fuse);
  const ZxPtr<ZxBrepModel> filleted = OccFilletedBoxItem(ZxgVector3d(3, 2, 1), 0.25);
  for (const ZxPtr<ZxBrepModel>& model : {fused, knob, filleted})
  {
    ASSERT_FALSE(model.IsNull());
    for (int round = 0; round < 6; ++round)
    {
      // Round 0 moves nothing, round 1 only the placement, and later rounds both; round 3 mirrors
      // the placement and round 5 the axis.
      const Matrix placement = round == 0 ? Matrix() : RandomMatrix(random, round == 3);
      const Matrix axis = round < 2 ? Matrix() : RandomMatrix(random, round == 5);
      ZxgBoundingBox ours;
      ComputeModelBox(model.Get(), placement, axis, ours);
      const ZxgBoundingBox expected = ReferenceBox(*model, CompositeOf(placement, axis));
      ASSERT_TRUE(ours.IsValid()) << round;
      const double tolerance = 1e-9 * (1.0 + Size(expected));
      for (int k = 0; k < 3; ++k)
      {
        // One-sided, unlike the primitives' test: our box may be larger than the optimal one but
        // may not cut into it.
        EXPECT_LE(ours.min[k], expected.min[k] + tolerance) << round << " axis " << k;
        EXPECT_GE(ours.max[k], expected.max[k] - tolerance) << round << " axis " << k;
      }
      // Holding, not swallowing: the surfaces' boxes stay near the part.
      EXPECT_LT(Size(ours), 2.0 * Size(expected)) << round;
    }
  }
}

TEST(ZxModelBoxReference, FacesLoopsAndTrimCurvesFollowTheShapesTopology)
{
  ZxgAxis2Placement axis;
  axis.InitDefaultFrame();
  const ZxPtr<ZxBrepModel> block = OccBoxItem(ZxgVector3d(0, 0, 0), ZxgVector3d(4, 3, 1));
  const ZxPtr<ZxBrepModel> plate = OccPlateWithHolesItem(6, 4, 1, 2, 3, 0.3);
  const ZxPtr<ZxBrepModel> filleted = OccFilletedBoxItem(ZxgVector3d(3, 2, 1), 0.25);
  const ZxPtr<ZxBrepModel> sphere = OccSphereItem(ZxgVector3d(0, 0, 0), 2.0);
  const ZxPtr<ZxBrepModel> cone = OccConeItem(axis, 2.0, 0.0, 3.0);
  const ZxPtr<ZxBrepModel> torus = OccTorusItem(axis, 3.0, 1.0);
  for (const ZxPtr<ZxBrepModel>& model : {block, plate, filleted, sphere, cone, torus})
  {
    ASSERT_FALSE(model.IsNull());
    // The map holds a shared face once and numbers the faces from 1 in the order they are found.
    // GetFace counts from 0 and must follow the same order, since face k is compared with entry k
    // + 1.
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(OccShapeOf(*model), TopAbs_FACE, faces);
    ASSERT_EQ(model->GetFaceCount(), faces.Extent());
    for (int k = 0; k < faces.Extent(); ++k)
    {
      const TopoDS_Face& shapeFace = TopoDS::Face(faces(k + 1));
      // Loops with at least one edge that has a curve, and the coedges of such edges (a seam twice).
      int loops = 0, curves = 0;
      // The explorer visits an edge at each use, which is what counts a seam twice; an indexed map
      // would count it once. A full sphere, with one seam and a degenerated edge at each pole,
      // gives one loop and two curves.
      for (TopExp_Explorer w(shapeFace, TopAbs_WIRE); w.More(); w.Next())
      {
        int inWire = 0;
        for (TopExp_Explorer e(w.Current(), TopAbs_EDGE); e.More(); e.Next())
          if (!BRep_Tool::Degenerated(TopoDS::Edge(e.Current())))
            ++inWire;
        // A wire made only of degenerated edges adds no loop.
        loops += inWire > 0 ? 1 : 0;
        curves += inWire;
      }
      ZxPtr<ZxFace> face;
      ASSERT_EQ(model->GetFace(k, face), 0);
      ZxTArray<int> sizes, sizesUV;
      ZxTArray<bool> senses, sensesUV;
      ZxSArray<ZxPtr<ZxgCurve>> trims, trimsUV;
      face->GetTrimCurves3d(sizes, trims, senses, 1);
      face->GetTrimCurvesUV(sizesUV, trimsUV, sensesUV, 1);
      // One size per loop, while curves and senses run on through all loops of the face. The
      // counts in UV must match those in space, a seam having a trim curve for each of its sides.
      EXPECT_EQ(int(sizes.GetCount()), loops) << k;
      EXPECT_EQ(int(trims.GetCount()), curves) << k;
      EXPECT_EQ(int(senses.GetCount()), curves) << k;
      EXPECT_EQ(int(sizesUV.GetCount()), loops) << k;
      EXPECT_EQ(int(trimsUV.GetCount()), curves) << k;
    }
  }
}
