// One-face models of an exact part: their surfaces, edge curves, length scale and the surface
// parameters of their tessellation points.
#include <cmath>

#include <gtest/gtest.h>

#include <zx/brep/ZxBrepTessellation.h>
#include <zx/curves/ZxgConics.h>
#include <zx/surfaces/ZxgElementarySurfaces.h>
#include <zx/tess/ZxGraphicParameters.h>

#include "ZxOccFaceModels.h"
#include "ZxOccTestModels.h"

namespace
{
// The reference points into parameters.output, so the parameters must outlive its use. The kind is
// checked before the cast, because the cast itself checks nothing.
const ZxBrepFaceTessData& FirstFace(const ZxGraphicParameters& parameters)
{
  EXPECT_EQ(parameters.output->elements.GetCount(), 1u);
  const ZxTessData* t = parameters.output->elements[0].Get();
  EXPECT_TRUE(t->IsKindOf(ZxTypeId_BrepFaceTessData));
  return static_cast<const ZxBrepFaceTessData&>(*t);
}
} // namespace

// Rounding a box gives one face for each of its 6 sides, 12 edges and 8 corners, 26 in total. With
// radius 0.5 the sides shrink by 1 in each direction, to 3 by 2, 3 by 1 and 2 by 1, so none of
// them vanishes.
TEST(OccOneFaceModels, AFilletedBoxGivesTwentySixSurfaceModels)
{
  const ZxPtr<ZxBrepModel> part = OccFilletedBoxItem(ZxgVector3d(4, 3, 2), 0.5);
  ASSERT_FALSE(part.IsNull());
  EXPECT_FALSE(part->IsSurface());
  EXPECT_EQ(part->GetSurface(), nullptr);  // 26 faces: no one surface
  ZxSArray<ZxPtr<ZxBrepModel>> faces;
  ASSERT_EQ(OccOneFaceModels(*part, faces), 0);
  ASSERT_EQ(faces.GetCount(), 26u);
  int planes = 0, cylinders = 0, spheres = 0;
  for (const ZxPtr<ZxBrepModel>& f : faces)
  {
    EXPECT_EQ(f->GetFaceCount(), 1);
    EXPECT_TRUE(f->IsSurface());
    EXPECT_FALSE(f->IsSolid());
    const ZxgSurface* s = f->GetSurface();
    ASSERT_NE(s, nullptr);
    // Compares pointers: the model and its shell must hand out the same surface object, not equal
    // copies.
    EXPECT_EQ(f->GetShell()->GetFace(0, 0, 0), s);
    // An index past the single face gives null.
    EXPECT_EQ(f->GetShell()->GetFace(1, 0, 0), nullptr);
    // The comparison adds 1 or 0. GetType is matched exactly, so a face of some other kind is
    // counted nowhere and the totals below fall short.
    planes += s->GetType() == ZxTypeId_Plane;
    cylinders += s->GetType() == ZxTypeId_CylinderSurface;
    spheres += s->GetType() == ZxTypeId_SphereSurface;
  }
  EXPECT_EQ(planes, 6);
  EXPECT_EQ(cylinders, 12);
  EXPECT_EQ(spheres, 8);
}

TEST(OccOneFaceModels, EdgeCurvesRunBetweenTheirVertices)
{
  ZxgAxis2Placement axis;
  const ZxPtr<ZxBrepModel> cylinder = OccCylinderItem(axis, 2.0, 3.0);
  ZxSArray<ZxPtr<ZxBrepModel>> faces;
  ASSERT_EQ(OccOneFaceModels(*cylinder, faces), 0);
  int circles = 0;
  for (const ZxPtr<ZxBrepModel>& f : faces)
  {
    ZxSArray<ZxPtr<ZxFace>> modelFaces;
    ASSERT_EQ(f->GetFaces(modelFaces, nullptr), 0);
    ZxSArray<ZxPtr<ZxLoop>> loops;
    ASSERT_EQ(modelFaces[0]->GetLoops(loops), 0);
    for (const ZxPtr<ZxLoop>& loop : loops)
    {
      ZxSArray<ZxPtr<ZxCoEdge>> coedges;
      loop->GetCoEdges(coedges);
      for (const ZxPtr<ZxCoEdge>& c : coedges)
      {
        const ZxEdge* edge = c->GetEdge();
        ZxPtr<ZxgCurve> curve;
        ASSERT_EQ(edge->GetCurve(curve), 0);
        ZxPtr<ZxVertex> a, b;
        ASSERT_EQ(edge->GetStartVertex(a), 0);
        ASSERT_EQ(edge->GetEndVertex(b), 0);
        double start[3], end[3];
        // The curve's ends come from its geometry and the vertices from the topology; comparing
        // them shows that the curve is trimmed to the edge.
        ASSERT_EQ(curve->GetEndPoints(start, end), 0);
        // Either way round: the vertices are the curve's ends.
        const double* pa = a->GetPoint();
        const double* pb = b->GetPoint();
        const double direct = std::hypot(start[0] - pa[0], start[1] - pa[1], start[2] - pa[2]) +
                              std::hypot(end[0] - pb[0], end[1] - pb[1], end[2] - pb[2]);
        const double reverse = std::hypot(start[0] - pb[0], start[1] - pb[1], start[2] - pb[2]) +
                               std::hypot(end[0] - pa[0], end[1] - pa[1], end[2] - pa[2]);
        // Each sum covers both ends in one direction, so a curve fitting one vertex forwards and
        // the other backwards still fails. For a full circle both vertices coincide and the two
        // sums agree.
        EXPECT_LT(std::fmin(direct, reverse), 1e-9);
        if (curve->GetType() == ZxTypeId_Circle)
        {
          ++circles;
          EXPECT_DOUBLE_EQ(static_cast<const ZxgCircle&>(*curve).GetRadius(), 2.0);
        }
      }
    }
  }
  EXPECT_EQ(circles, 4);  // two circles, each in the side face and in its cap
}

TEST(OccOneFaceModels, ALengthScaleScalesTheTessellationOnly)
{
  ZxgAxis2Placement axis;
  // Placed away from the origin so that scaling moves the points as well as enlarging the part: x
  // = 9 becomes 22.5 at scale 2.5.
  axis.location = {10.0, -5.0, 2.0};
  const ZxPtr<ZxBrepModel> cylinder = OccCylinderItem(axis, 1.0, 2.0);
  ZxSArray<ZxPtr<ZxBrepModel>> faces;
  ASSERT_EQ(OccOneFaceModels(*cylinder, faces), 0);
  // The same models take both scales in turn, so a new factor has to replace the last one instead
  // of multiplying it.
  for (double scale : {1.0, 2.5})
  {
    SCOPED_TRACE(scale);
    for (const ZxPtr<ZxBrepModel>& f : faces)
    {
      ASSERT_EQ(f->SetScaleFactor(scale), 0);
      EXPECT_EQ(f->GetScaleFactor(), scale);
      ZxGraphicParameters parameters(500.0, 20.0, 5);
      parameters.chordHeight = 0.01 * scale;  // a local length
      ASSERT_EQ(f->Tessellate(parameters), 0);
      EXPECT_DOUBLE_EQ(parameters.chordHeight, 0.01 * scale);
      const ZxBrepFaceTessData& face = FirstFace(parameters);
      ZxTArray<ZxUVPair> uvs;
      ZxBrepFaceTessData& writable = const_cast<ZxBrepFaceTessData&>(face);
      // No wires were added; the call is made for uvs, which receives one (u, v) pair for each
      // pool point. It modifies the record, hence the const_cast above.
      ASSERT_EQ(writable.TriangulateFromWires(f->GetSurface(), 0, 0, uvs, nullptr, nullptr), 0);
      const ZxPoolOfPoints* pool = face.GetPoolOfPoints();
      ASSERT_EQ(uvs.GetCount(), pool->GetPointCount());
      for (std::uint32_t i = 0; i < pool->GetPointCount(); ++i)
      {
        // GetPoint takes a float offset, so point i starts at 3 * i, while uvs is indexed by the
        // point itself.
        const float* local = pool->GetPoint(3 * i);
        const double uv[2] = {uvs[int(i)].u, uvs[int(i)].v};
        ZxgVector3d content;
        ASSERT_EQ(f->GetSurface()->EvaluatePoint(uv, content), 0);
        // The surface stays in content units and the mesh is in local ones, so the evaluated point
        // is multiplied by the scale. The tolerance grows with it, to 2.5e-4 at scale 2.5.
        for (int c = 0; c < 3; ++c)
          EXPECT_NEAR(local[c], content[c] * scale, 1e-4 * scale);
      }
    }
    // The box stays in content units.
    ZxgBoundingBox box;
    ASSERT_EQ(faces[0]->GetShell()->ComputeBoundingBox(32, box), 0);
    // Axis at x = 10 less the radius 1. A box that followed the scale would start at 22.5 in the
    // second round. Both caps and the side reach x = 9, so any face would do here.
    EXPECT_NEAR(box.min.x, 9.0, 1e-6);
  }
  EXPECT_EQ(faces[0]->SetScaleFactor(0.0), -1);
  // NaN needs its own check, since it compares false with everything and would slip past a plain
  // test for scale <= 0.
  EXPECT_EQ(faces[0]->SetScaleFactor(std::nan("")), -1);
}
