// Copies of exact models for the properties report: bodies over copied topology, the faces'
// surfaces and trim curves in space and in their parameter plane.
#include <cmath>

#include <gtest/gtest.h>

#include <zx/brep/ZxBody.h>
#include <zx/brep/ZxBrepModel.h>
#include <zx/brep/ZxTopology.h>
#include <zx/curves/ZxgCurve.h>
#include <zx/surfaces/ZxgBSplineSurface.h>
#include <zx/surfaces/ZxgSurface.h>

#include "ZxOccTestModels.h"

namespace
{
// Takes the memory counters when it is built and later compares them with the current ones. It has
// to be declared before anything that the test allocates.
struct LiveCounters
{
  ZxgMemoryCounters start = ZxgGetMemoryCounters();
  void ExpectBack() const
  {
    const ZxgMemoryCounters now = ZxgGetMemoryCounters();
    EXPECT_EQ(now.objects, start.objects);
    EXPECT_EQ(now.rawBlocks, start.rawBlocks);
  }
};

double Distance(const double a[3], const ZxgVector3d& b)
{
  return std::sqrt((a[0] - b.x) * (a[0] - b.x) + (a[1] - b.y) * (a[1] - b.y) + (a[2] - b.z) * (a[2] - b.z));
}
} // namespace

TEST(ZxOccBrepCopies, BodyOfCopiesListsTheTopologyAndLeavesTheModelUnchanged)
{
  // The inner block that follows makes all pointers and arrays of the test go out of scope before
  // ExpectBack runs; without it, objects still held would be counted as leaks.
  LiveCounters counters;
  {
    const ZxPtr<ZxBrepModel> box = OccBoxItem(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 2, 3));
    ASSERT_FALSE(box.IsNull());
    // A plain pointer that the test owns: it is released by the delete further down, not by a
    // smart pointer.
    ZxBody* body = nullptr;
    ASSERT_EQ(box->CreateBody(body), 0);
    ASSERT_NE(body, nullptr);
    ZxSArray<ZxPtr<ZxVertex>> vertices;
    ZxSArray<ZxPtr<ZxEdge>> edges;
    ZxSArray<ZxPtr<ZxFace>> faces;
    EXPECT_EQ(body->GetVertices(vertices, 0), 0);
    EXPECT_EQ(body->GetEdges(edges, 0), 0);
    EXPECT_EQ(body->GetFaces(faces, 0), 0);
    EXPECT_EQ(vertices.GetCount(), 8u);
    EXPECT_EQ(edges.GetCount(), 12u);
    EXPECT_EQ(faces.GetCount(), 6u);
    // The body refers to a model of its own, not to the one it was made from.
    EXPECT_NE(body->GetModel(), box.Get());
    EXPECT_EQ(body->Invalidate(0), 0);

    // The body's geometry is its own: moving a surface of it leaves the model's face as it was.
    ZxgSurface* moved = const_cast<ZxgSurface*>(faces[0]->GetSurface());
    ASSERT_NE(moved, nullptr);
    ZxgAxis2Placement far;
    far.InitDefaultFrame();
    far.location = ZxgVector3d(100, 0, 0);
    // Shifts the surface by 100 in x, far beyond the size of the box, so any sharing with the
    // model would show in the face's extent.
    moved->Transform(far, 1.0, 1.0, 1.0);
    ZxPtr<ZxFace> original;
    ASSERT_EQ(box->GetFace(0, original), 0);
    ZxgBoundingBox before;
    original->ComputeBox(before, 0);
    // The box reaches only to x = 1. A face that shared the moved surface would lie near x = 100
    // or beyond.
    EXPECT_LT(before.max.x, 2.0);
    // The arrays above still hold their smart pointers to vertices, edges and faces at this point;
    // those are released at the end of the block.
    delete body;

    // The surfaces of the model, one copy per face.
    ZxSArray<ZxPtr<ZxgSurface>> surfaces;
    ASSERT_EQ(box->GetSurfaces(surfaces), 0);
    ASSERT_EQ(surfaces.GetCount(), 6u);
    for (const ZxPtr<ZxgSurface>& s : surfaces)
    {
      ASSERT_FALSE(s.IsNull());
      EXPECT_TRUE(s->IsKindOf(ZxTypeId_Plane));
    }
    // Even for the same face, GetSurfaces hands out a separate object, so changing it does not
    // touch the face.
    EXPECT_NE(surfaces[0].Get(), original->GetSurface());
    EXPECT_FALSE(box->IsOpenShell());
    EXPECT_FALSE(box->IsFaceted());
  }
  counters.ExpectBack();
}

TEST(ZxOccBrepCopies, TrimCurvesOfAFaceInSpaceAndInItsParameterPlane)
{
  LiveCounters counters;
  {
    ZxgAxis2Placement axis;
    axis.InitDefaultFrame();
    const ZxPtr<ZxBrepModel> box = OccBoxItem(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 2, 3));
    const ZxPtr<ZxBrepModel> cylinder = OccCylinderItem(axis, 2.0, 5.0);
    ASSERT_FALSE(box.IsNull());
    ASSERT_FALSE(cylinder.IsNull());
    for (const ZxPtr<ZxBrepModel>& model : {box, cylinder})
      for (int k = 0; k < model->GetFaceCount(); ++k)
      {
        ZxPtr<ZxFace> face;
        ASSERT_EQ(model->GetFace(k, face), 0);
        // The curves of all loops come in one flat list, and sizes tells how many belong to each
        // loop. A box face gives one size, 4, and four curves; the sizes must add up to the length
        // of the list.
        ZxTArray<int> sizes, sizesUV;
        ZxSArray<ZxPtr<ZxgCurve>> curves, curvesUV;
        ZxTArray<bool> senses, sensesUV;
        ASSERT_EQ(face->GetTrimCurves3d(sizes, curves, senses, 1), 0);
        ASSERT_EQ(face->GetTrimCurvesUV(sizesUV, curvesUV, sensesUV, 1), 0);
        int total = 0;
        for (int size : sizes)
          total += size;
        EXPECT_EQ(std::uint32_t(total), curves.GetCount());
        EXPECT_EQ(senses.GetCount(), curves.GetCount());
        // Both lists run in step: curve i in the parameter plane belongs to curve i in space, and
        // the loops have the same sizes. The comparison of end points below relies on this.
        ASSERT_EQ(curvesUV.GetCount(), curves.GetCount());
        for (int i = 0; i < int(sizes.GetCount()); ++i)
          EXPECT_EQ(sizesUV[i], sizes[i]);
        if (model.Get() == box.Get())
        {
          EXPECT_EQ(curves.GetCount(), 4u) << "a box face: one loop of four lines";
        }
        // Each parameter-plane curve lies in z = 0 and, evaluated on the face's surface, runs
        // through the ends of its 3D curve.
        const ZxgSurface* surface = face->GetSurface();
        ASSERT_NE(surface, nullptr);
        for (int i = 0; i < int(curves.GetCount()); ++i)
        {
          double a[3], b[3], ua[3], ub[3];
          ASSERT_EQ(curves[i]->GetEndPoints(a, b), 0);
          ASSERT_EQ(curvesUV[i]->GetEndPoints(ua, ub), 0);
          EXPECT_EQ(ua[2], 0.0);
          EXPECT_EQ(ub[2], 0.0);
          ZxgVector3d pa, pb;
          // The x and y of a parameter-plane curve are the u and v of the surface.
          const double uva[2] = {ua[0], ua[1]}, uvb[2] = {ub[0], ub[1]};
          // Derivative order 0 fills only the point, so a single vector is enough for the output.
          ASSERT_EQ(surface->Evaluate(uva, 0, 1e-9, false, &pa, false, false), 0);
          ASSERT_EQ(surface->Evaluate(uvb, 0, 1e-9, false, &pb, false, false), 0);
          // Start is compared with start and end with end, so the two curves must also run in the
          // same direction.
          EXPECT_LT(Distance(a, pa), 1e-7) << k << " " << i;
          EXPECT_LT(Distance(b, pb), 1e-7) << k << " " << i;
        }
      }
  }
  counters.ExpectBack();
}

TEST(ZxOccBrepCopies, FaceNamesAndTheClosureOfBSplineNets)
{
  const ZxPtr<ZxBrepModel> box = OccBoxItem(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 1));
  ZxPtr<ZxFace> face;
  ASSERT_EQ(box->GetFace(0, face), 0);
  // A face without a name gives null and not an empty string, so callers have to test the pointer
  // first.
  EXPECT_EQ(face->GetName(), nullptr);
  face->SetName(ZxString(L"top"));
  ASSERT_NE(face->GetName(), nullptr);
  EXPECT_STREQ(face->GetName()->GetText(), L"top");

  // A 3 x 2 net whose last row repeats its first closes in U, not in V.
  ZxgVector3d points[6] = {ZxgVector3d(0, 0, 0), ZxgVector3d(0, 1, 0), ZxgVector3d(1, 0, 1),
                           ZxgVector3d(1, 1, 1), ZxgVector3d(0, 0, 0), ZxgVector3d(0, 1, 0)};
  const double knots[2] = {0.0, 1.0};
  const int uMults[2] = {3, 3}, vMults[2] = {2, 2};
  ZxgBSplineSurface net;
  ASSERT_EQ(net.SetData(2, 1, 3, 2, points, nullptr, 2, knots, uMults, 2, knots, vMults), 0);
  // Argument 1 asks about U and 0 about V. The answer is 1 for closed, 0 for open, and -1 for a
  // surface without a definition.
  EXPECT_EQ(net.TestDirection(1), 1);
  EXPECT_EQ(net.TestDirection(0), 0);
  EXPECT_EQ(ZxgBSplineSurface().TestDirection(1), -1);
}
