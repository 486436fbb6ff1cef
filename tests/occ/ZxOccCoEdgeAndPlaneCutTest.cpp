// Coedge mates and tolerances of exact models, and the plane cut of all faces of a model with
// one shared map: edges in the plane are handed out once.
#include <cmath>

#include <gtest/gtest.h>

#include <zx/brep/ZxExactServices.h>
#include <zx/brep/ZxFaceMap.h>
#include <zx/containers/ZxMapPtrToPtr.h>
#include <zx/curves/ZxgCurve.h>
#include <zx/model/ZxTransformation3d.h>

#include "ZxOccTestModels.h"

namespace
{
// Adds up the curves that a plane cuts from all faces of the model and counts them in pieces. With
// share set, one map is passed along from face to face, so an edge already given by one face is
// not given again by its neighbour.
double CutLength(const ZxBrepModel& model, const ZxTransformation3d* placement, const ZxgVector3d& origin,
                 const ZxgVector3d& normal, bool share, int& pieces)
{
  ZxFaceMap map(&model, placement, 1e-6, nullptr);
  // The map lives for a single call, so consecutive cuts of the same model do not take edges from
  // each other.
  ZxMapPtrToPtr shared;
  double total = 0.0;
  // Callers reuse one variable for several cuts, so the count has to restart here.
  pieces = 0;
  for (int k = 0; k < map.NumberOfFaces(); ++k)
  {
    ZxPtr<ZxFace> face;
    // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
    // function that returns a double.
    EXPECT_EQ(map.GetFace(k, face), 0);
    ZxSArray<ZxPtr<ZxgCurve>> curves;
    EXPECT_EQ(IntersectPlaneWithFace(face.Get(), origin, normal, 1.0, 0.17453292519943295,
                                     share ? &shared : nullptr, curves),
              0);
    for (const ZxPtr<ZxgCurve>& c : curves)
    {
      total += c->ComputeLength();
      ++pieces;
    }
  }
  return total;
}
} // namespace

TEST(ZxOccCoEdge, EveryCoEdgeOfAClosedBoxHasOneMateOnAnotherFace)
{
  ZxPtr<ZxBrepModel> box = OccBoxItem({0, 0, 0}, {3, 2, 1});
  int coedgeCount = 0;
  for (int k = 0; k < box->GetFaceCount(); ++k)
  {
    ZxPtr<ZxFace> face = box->GetFaceItem(k);
    ZxSArray<ZxPtr<ZxLoop>> loops;
    ASSERT_EQ(face->GetLoops(loops), 0);
    for (const ZxPtr<ZxLoop>& loop : loops)
    {
      ZxSArray<ZxPtr<ZxCoEdge>> coedges;
      ASSERT_EQ(loop->GetCoEdges(coedges), 0);
      for (const ZxPtr<ZxCoEdge>& coedge : coedges)
      {
        ++coedgeCount;
        ZxSArray<ZxPtr<ZxCoEdge>> mates;
        ZxTArray<ZxFace*> faces;
        ASSERT_EQ(ZxCoEdge::GetMates(*coedge, coedge->GetFlagByte() == 1, mates, faces), 0);
        // Exactly one mate is required before index 0 is read. On a closed solid every edge is
        // shared by two faces, so a coedge has one partner.
        ASSERT_EQ(mates.GetCount(), 1u);
        ASSERT_EQ(faces.GetCount(), 1u);
        EXPECT_EQ(mates[0]->GetEdge(), coedge->GetEdge());
        EXPECT_NE(faces[0], face.Get());
        EXPECT_EQ(mates[0]->GetLoop()->GetFace(), faces[0]);
        // The two uses of an edge of a solid run against each other.
        EXPECT_NE(mates[0]->IsReversed(), coedge->IsReversed());
        EXPECT_GT(coedge->GetTolerance(), 0.0);
        EXPECT_LE(coedge->GetTolerance(), box->GetTolerance());
      }
    }
  }
  // Six faces with four coedges each give 24, which is also twelve edges used twice.
  EXPECT_EQ(coedgeCount, 24);
}

TEST(ZxOccCoEdge, TheSeamOfACylinderIsItsOwnFacesMate)
{
  ZxPtr<ZxBrepModel> cylinder = OccCylinderItem(ZxgAxis2Placement(), 1.0, 2.0);
  int seams = 0;
  for (int k = 0; k < cylinder->GetFaceCount(); ++k)
  {
    ZxPtr<ZxFace> face = cylinder->GetFaceItem(k);
    ZxSArray<ZxPtr<ZxLoop>> loops;
    face->GetLoops(loops);
    for (const ZxPtr<ZxLoop>& loop : loops)
    {
      ZxSArray<ZxPtr<ZxCoEdge>> coedges;
      loop->GetCoEdges(coedges);
      for (const ZxPtr<ZxCoEdge>& coedge : coedges)
      {
        ZxSArray<ZxPtr<ZxCoEdge>> mates;
        ZxTArray<ZxFace*> faces;
        ASSERT_EQ(coedge->GetMates(false, mates, faces), 0);
        ASSERT_EQ(mates.GetCount(), 1u);
        // The circles find their mate on a flat end face. Both uses of the seam find each other on
        // the side face, so the sum is 2 although there is one seam.
        seams += faces[0] == face.Get() ? 1 : 0;
      }
    }
  }
  EXPECT_EQ(seams, 2);
}

TEST(ZxOccPlaneCut, EdgesInThePlaneAreHandedOutOnceThroughTheSharedMap)
{
  const double a = 3.0, b = 2.0, c = 1.5;
  ZxPtr<ZxBrepModel> box = OccBoxItem({0, 0, 0}, {a, b, c});
  ZxPtr<ZxCartesianTransformation3d> turn(
      ZxCartesianTransformation3d::CreateRotation({0.0, 0.0, 1.0}, 0.4, {500.0, -20.0, 3.0}));
  // The null pointer needs the cast because the braced list must have a single element type.
  for (const ZxCartesianTransformation3d* placement : {static_cast<ZxCartesianTransformation3d*>(nullptr), turn.Get()})
  {
    SCOPED_TRACE(placement == nullptr ? "own frame" : "placed");
    ZxgVector3d origin(0.0, 0.0, c);
    const ZxgVector3d normal(0.0, 0.0, 1.0);
    // Turning about z leaves heights alone, but the placement also lifts the box by 3, so its top
    // lies at 1.5 + 3 = 4.5.
    if (placement != nullptr)
      origin.z += 3.0;
    int pieces = 0;
    // The plane of the top face: the top face gives its outline and each side face its top edge.
    EXPECT_NEAR(CutLength(*box, placement, origin, normal, false, pieces), 4.0 * (a + b), 1e-9);
    // With a = 3 and b = 2 the outline measures 10. Unshared, it comes once from the top face and
    // once from the four side faces: length 20 in 8 pieces.
    EXPECT_EQ(pieces, 8);
    EXPECT_NEAR(CutLength(*box, placement, origin, normal, true, pieces), 2.0 * (a + b), 1e-9);
    EXPECT_EQ(pieces, 4);
    // A plane crossing the side faces shares nothing.
    origin.z -= 0.5 * c;
    // At half height each side face gives one line of its own, so the length stays 10 even with
    // the map in use.
    EXPECT_NEAR(CutLength(*box, placement, origin, normal, true, pieces), 2.0 * (a + b), 1e-9);
    EXPECT_EQ(pieces, 4);
  }
}
