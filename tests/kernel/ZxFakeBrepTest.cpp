// The B-rep interfaces of the kernel (face maps, face lists, exact services) driven through the
// scripted double.
#include <gtest/gtest.h>

#include <zx/brep/ZxBrepTessellation.h>
#include <zx/brep/ZxExactServices.h>
#include <zx/brep/ZxFaceMap.h>
#include <zx/curves/ZxgLine.h>
#include <zx/model/ZxTransformation3d.h>
#include <zx/tess/ZxGraphicParameters.h>

#include "ZxFakeBrep.h"

namespace
{
// Each call makes a new line through the origin along x, so a script that lists Segment() twice
// holds two distinct curves. A failed Create is reported as a test failure, but the pointer is
// still returned to the caller.
ZxPtr<ZxgCurve> Segment()
{
  ZxPtr<ZxgCurve> line;
  EXPECT_EQ(ZxgLine::Create(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 0, 0), line), 0);
  return line;
}

// Takes the count of live objects when constructed and compares it when destroyed. Locals are
// destroyed in reverse order, so it has to be the first local of a test: declared after a model,
// it would count that model at the start and check before the model is released.
struct LiveObjects
{
  std::int64_t start = ZxgGetMemoryCounters().objects;
  ~LiveObjects() { EXPECT_EQ(ZxgGetMemoryCounters().objects, start); }
};
} // namespace

TEST(ZxFakeBrepTest, FaceListsAndOrientationCodesFollowFaceOrder)
{
  LiveObjects live;
  ZxPtr<ZxFakeBrepModel> model(new ZxFakeBrepModel(3));
  // Face 0 keeps its default orientation, so the three faces give the codes 0, 1, 2 in face order,
  // and a list in another order would show in the comparison below.
  model->SetOrientation(1, ZxFaceOrientation_Reversed);
  model->SetOrientation(2, ZxFaceOrientation_Unknown);
  EXPECT_TRUE(model->IsKindOf(ZxTypeId_BrepModel));
  ZxPtr<ZxShell> shell;
  ASSERT_EQ(model->GetFaceContainer(shell), 0);
  ZxSArray<ZxPtr<ZxFace>> faces;
  ZxTArray<signed char> codes;
  ASSERT_EQ(model->GetFaces(faces, &codes), 0);
  ASSERT_EQ(faces.GetCount(), 3u);
  const signed char expected[3] = {0, 1, 2};
  for (int k = 0; k < 3; ++k)
  {
    EXPECT_EQ(codes[k], expected[k]);
    EXPECT_EQ(faces[k]->GetIndex(), k);
    EXPECT_EQ(faces[k], model->GetFaceItem(k));
  }
  EXPECT_TRUE(model->GetFaceItem(3).IsNull());
  // A model without shell answers -1 and empty lists.
  ZxPtr<ZxBrepModel> empty(new ZxBrepModel());
  // faces and codes still hold the three entries of the first model, so the zero counts prove that
  // the failing call clears its output lists.
  EXPECT_EQ(empty->GetFaces(faces, &codes), -1);
  EXPECT_EQ(faces.GetCount(), 0u);
  EXPECT_EQ(codes.GetCount(), 0u);
  EXPECT_EQ(empty->GetFaceContainer(shell), -1);
  EXPECT_TRUE(shell.IsNull());
}

TEST(ZxFakeBrepTest, FaceMapPlacesEachFaceOnceAndSkipsNothingItCannotGive)
{
  LiveObjects live;
  ZxPtr<ZxFakeBrepModel> model(new ZxFakeBrepModel(4));
  model->FailFace(2);
  ZxgAxis2Placement frame;
  frame.location = {5, 0, 0};
  ZxPtr<ZxCartesianTransformation3d> placement(new ZxCartesianTransformation3d(frame));
  {
    ZxFaceMap map(model.Get(), placement.Get(), 1e-6, nullptr);
    ASSERT_NE(map.GetMatrix(), nullptr);
    // The x of the frame location, 5, lands in element 12 of the matrix. The placed face below
    // must carry the same value.
    EXPECT_EQ(map.GetMatrix()->m[12], 5.0);
    EXPECT_EQ(map.NumberOfFaces(), 4);
    ZxPtr<ZxFace> a, b;
    ASSERT_EQ(map.GetFace(1, a), 0);
    ASSERT_EQ(map.GetFace(1, b), 0);
    EXPECT_EQ(a, b);
    // Two requests for face 1 cost the model a single placed face: the map keeps the first result
    // and hands it out again.
    EXPECT_EQ(model->placedFaceCalls, 1);
    // The downcast is valid only because the map was built over the double, whose placed faces are
    // ZxFakeFace objects.
    const auto& placed = static_cast<const ZxFakeFace&>(*a);
    EXPECT_TRUE(placed.IsPlaced());
    EXPECT_EQ(placed.GetPlacementMatrix().m[12], 5.0);
    // The placed face is an object of its own that refers back to the unplaced face of the model.
    EXPECT_EQ(a->GetReference(), model->GetFaceItem(1).Get());
    // Face 2 was set to fail. The pointer a still holds face 1 at this point, so the null check
    // shows that a failure resets the output.
    EXPECT_EQ(map.GetFace(2, a), -1);
    EXPECT_TRUE(a.IsNull());
    // With four faces the valid indices are 0 to 3, so 4 and -1 test both sides of the range.
    EXPECT_EQ(map.GetFace(4, a), -1);
    EXPECT_EQ(map.GetFace(-1, a), -1);
    ZxShell* shell = nullptr;
    // Although this map has a placement, GetBrepFace answers with the model's own face, and with
    // its shell through the second argument.
    EXPECT_EQ(map.GetBrepFace(3, shell), model->GetFaceItem(3).Get());
    EXPECT_EQ(shell, model->GetShell().Get());
    // Options are accepted by address and change nothing.
    ZxFaceMapOptions options;
    ZxFaceMap withOptions(model.Get(), nullptr, 1e-6, &options);
    // Without a placement there is no matrix, and GetFace passes on the model's own face instead
    // of a placed one.
    EXPECT_EQ(withOptions.GetMatrix(), nullptr);
    ASSERT_EQ(withOptions.GetFace(0, a), 0);
    EXPECT_EQ(a, model->GetFaceItem(0));
  }
  // An item that is not a B-rep model gives a map without faces.
  ZxPtr<ZxRepresentationItem> item(new ZxRepresentationItem());
  ZxFaceMap none(item.Get(), nullptr, 1e-6, nullptr);
  EXPECT_EQ(none.NumberOfFaces(), 0);
  ZxPtr<ZxFace> face;
  EXPECT_EQ(none.GetFace(0, face), -1);
  ZxShell* shell = nullptr;
  EXPECT_EQ(none.GetBrepFace(0, shell), nullptr);
}

// The defaults are read at fixed byte offsets instead of by member name, so a member that moves or
// changes size is noticed here even though code using the names would still compile.
TEST(ZxFakeBrepTest, FaceMapOptionsKeepTheirLayout)
{
  ZxFaceMapOptions o;
  const auto* bytes = reinterpret_cast<const unsigned char*>(&o);
  EXPECT_EQ(bytes[0], 0);
  EXPECT_EQ(*reinterpret_cast<const std::int32_t*>(bytes + 4), 3);
  EXPECT_EQ(*reinterpret_cast<const std::int32_t*>(bytes + 8), 16);
  EXPECT_EQ(*reinterpret_cast<const double*>(bytes + 32), 1.0);
  EXPECT_EQ(*reinterpret_cast<const double*>(bytes + 40), 1.0);
  EXPECT_EQ(bytes[82], 1);
}

TEST(ZxFakeBrepTest, PieceIntersectionDispatchesAndHandsBackTheScript)
{
  LiveObjects live;
  ZxPtr<ZxFakeBrepModel> a(new ZxFakeBrepModel(2));
  ZxPtr<ZxFakeBrepModel> b(new ZxFakeBrepModel(2));
  // Face 1 of a is split into two pieces and face 0 of b into none. Face 1 of b keeps the default,
  // which must give at least one piece because q1[0] is used below.
  a->SetPieceCount(1, 2);
  b->SetPieceCount(0, 0);
  ZxFakeExactAnswer crossing;
  crossing.curves = {Segment(), Segment()};
  // The key reads face and piece of the first operand, then face and piece of the second: (1, 1,
  // 1, 0) answers the call with p1[1] and q1[0].
  a->ScriptPieces(1, 1, 1, 0, crossing);
  ZxFakeExactAnswer touching;
  touching.contact = ZxContact_Touch;
  a->ScriptPieces(0, 0, 1, 0, touching);
  ZxFakeExactAnswer failing;
  failing.status = -1;
  a->ScriptPieces(1, 0, 1, 0, failing);

  ZxPtr<ZxFace> f0 = a->GetFaceItem(0), f1 = a->GetFaceItem(1), g0 = b->GetFaceItem(0), g1 = b->GetFaceItem(1);
  ZxSArray<ZxPtr<ZxFace>> p1, q1, q0;
  ASSERT_EQ(f1->GetPieces(p1), 0);
  ASSERT_EQ(g1->GetPieces(q1), 0);
  ASSERT_EQ(g0->GetPieces(q0), 0);
  EXPECT_EQ(p1.GetCount(), 2u);
  EXPECT_EQ(q0.GetCount(), 0u);

  ZxSArray<ZxPtr<ZxgCurve>> curves;
  ZxSArray<ZxPtr<ZxgCountedObject>> auxiliary;
  int contact = -5;
  curves.Add(Segment());  // replaced, not extended
  ASSERT_EQ(IntersectFacePieces(p1[1].Get(), q1[0].Get(), false, true, true, false, 1e-6, 1.0, curves, auxiliary,
                                contact),
            0);
  EXPECT_EQ(curves.GetCount(), 2u);
  EXPECT_EQ(contact, ZxContact_None);
  // The face f0 is passed itself, not one of its pieces, and is matched by the script for piece 0.
  // The two curves of the previous call must be gone afterwards, since a touch carries none.
  ASSERT_EQ(IntersectFacePieces(f0.Get(), q1[0].Get(), false, true, false, false, 1e-6, 1.0, curves, auxiliary,
                                contact),
            0);
  EXPECT_EQ(curves.GetCount(), 0u);
  EXPECT_EQ(contact, ZxContact_Touch);
  EXPECT_EQ(IntersectFacePieces(p1[0].Get(), q1[0].Get(), false, true, false, false, 1e-6, 1.0, curves, auxiliary,
                                contact),
            -1);
  // Pairs without a script cross nowhere.
  ASSERT_EQ(IntersectFacePieces(f0.Get(), g0.Get(), false, true, false, false, 1e-6, 1.0, curves, auxiliary, contact),
            0);
  EXPECT_EQ(curves.GetCount(), 0u);
  EXPECT_EQ(contact, ZxContact_None);
  EXPECT_EQ(IntersectFacePieces(nullptr, g0.Get(), false, true, false, false, 1e-6, 1.0, curves, auxiliary, contact),
            -1);
  // The double saw every call with its arguments.
  ASSERT_EQ(a->pieceCalls, 4);
  const ZxFakePieceCall& first = a->pieceLog[0];
  EXPECT_EQ(first.face1, 1);
  EXPECT_EQ(first.piece1, 1);
  EXPECT_EQ(first.face2, 1);
  EXPECT_TRUE(first.faceMode);
  EXPECT_TRUE(first.orientation1);
  EXPECT_FALSE(first.orientation2);
  EXPECT_EQ(first.angularTolerance, 1.0);
  // A face of no backend cannot intersect.
  ZxPtr<ZxFace> plain(new ZxFace());
  // The second face belongs to the double, yet the call fails: a plain ZxFace as first operand has
  // nothing to carry out the intersection.
  EXPECT_EQ(IntersectFacePieces(plain.Get(), g0.Get(), false, true, false, false, 1e-6, 1.0, curves, auxiliary,
                                contact),
            -1);
}

TEST(ZxFakeBrepTest, PlaneCutsAnswerInTurn)
{
  LiveObjects live;
  ZxPtr<ZxFakeBrepModel> model(new ZxFakeBrepModel(1));
  ZxFakeExactAnswer nothing, found;
  found.curves = {Segment()};
  // Answers scripted for one face queue up: the first cut succeeds with no curve, the second with
  // one. This lets a test play a caller that tries again with a larger factor.
  model->ScriptPlaneCut(0, nothing);
  model->ScriptPlaneCut(0, found);
  ZxPtr<ZxFace> face = model->GetFaceItem(0);
  ZxSArray<ZxPtr<ZxgCurve>> curves;
  ASSERT_EQ(IntersectPlaneWithFace(face.Get(), {0, 0, 0}, {0, 0, 1}, 1.0, 0.17453292519943295, nullptr, curves), 0);
  EXPECT_EQ(curves.GetCount(), 0u);
  ASSERT_EQ(IntersectPlaneWithFace(face.Get(), {0, 0, 0}, {0, 0, 1}, 10.0, 0.17453292519943295, nullptr, curves), 0);
  EXPECT_EQ(curves.GetCount(), 1u);
  ASSERT_EQ(model->planeCutFactors.size(), 2u);
  EXPECT_EQ(model->planeCutFactors[1], 10.0);
  EXPECT_EQ(IntersectPlaneWithFace(nullptr, {0, 0, 0}, {0, 0, 1}, 1.0, 0.1, nullptr, curves), -1);
}

TEST(ZxFakeBrepTest, TessellationGivesOneElementPerFaceAndAttaches)
{
  LiveObjects live;
  ZxPtr<ZxFakeBrepModel> model(new ZxFakeBrepModel(5));
  {
    ZxGraphicParameters parameters;
    ASSERT_EQ(TessellateAndAttach(*model, parameters), 0);
    EXPECT_EQ(parameters.output->elements.GetCount(), 5u);
    // Starts at 0 so that the -1 expected below must have been written by GetTessellation.
    int face = 0;
    ZxPtr<ZxAnyTessData> attached = model->GetTessellation(&face);
    ASSERT_FALSE(attached.IsNull());
    EXPECT_EQ(attached->GetSolidFaceCount(), 5u);
    EXPECT_EQ(face, -1);
    ZxGraphicParameters one;
    ASSERT_EQ(model->GetFaceItem(3)->Tessellate(one), 0);
    EXPECT_EQ(one.output->elements.GetCount(), 1u);
  }
  model->SetTessellateStatus(-3);
  ZxGraphicParameters failing;
  EXPECT_EQ(TessellateAndAttach(*model, failing), -3);
  // The count covers the whole model, the single face 3 and the failing attempt, so tessellating
  // one face is also counted on its model.
  EXPECT_EQ(model->tessellateCalls, 3);
  // Makes the model let go of its tessellation before live takes the final count.
  model->SetTessellation(nullptr);
}
