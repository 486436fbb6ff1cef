// The constructive-solid entities: the writer slot each one reaches, the kinds their members are
// told by, and the plane entity's hold on its surface.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <zx/model/ZxSolidPrimitives.h>
#include <zx/surfaces/ZxgElementarySurfaces.h>
#include <zx/writers/ZxPropertiesWriters.h>

#include "ZxFakeBrep.h"
#include "ZxTestMemoryFixture.h"

namespace
{
class SolidEntities : public ZxTestMemoryFixture
{
};

struct SlotCase
{
  const char* name;
  std::function<ZxStep*()> make;
  ZxWriterSlot slot;
};

template <class T>
std::function<ZxStep*()> Make()
{
  return [] { return new T; };
}

// Each entity reaches the slot of its own class, not that of a base (the solid's) nor of another
// class sharing an id.
TEST_F(SolidEntities, EveryEntityReachesTheSlotOfItsClass)
{
  const SlotCase cases[] = {
    {"boolean operand", Make<ZxBooleanOperand>(), ZxWriterSlot_BooleanOperand},
    {"boolean result", Make<ZxBooleanResult>(), ZxWriterSlot_BooleanResult},
    {"sphere", Make<ZxSphereSolid>(), ZxWriterSlot_SphereSolid},
    {"hollow sphere", Make<ZxHollowSphereSolid>(), ZxWriterSlot_HollowSphereSolid},
    {"cone", Make<ZxRightCircularConeSolid>(), ZxWriterSlot_RightCircularConeSolid},
    {"cylinder", Make<ZxRightCircularCylinderSolid>(), ZxWriterSlot_RightCircularCylinderSolid},
    {"hollow cylinder", Make<ZxHollowCylinderSolid>(), ZxWriterSlot_HollowCylinderSolid},
    {"torus", Make<ZxTorusSolid>(), ZxWriterSlot_TorusSolid},
    {"block", Make<ZxBlockSolid>(), ZxWriterSlot_BlockSolid},
    {"brep primitive", Make<ZxBrepPrimitive>(), ZxWriterSlot_BrepPrimitive},
    {"offset primitive", Make<ZxOffsetPrimitive>(), ZxWriterSlot_OffsetPrimitive},
    {"not supported primitive", Make<ZxNotSupportedPrimitive>(), ZxWriterSlot_NotSupportedPrimitive},
    {"solid replica", Make<ZxSolidReplica>(), ZxWriterSlot_SolidReplica},
    {"imported solid", Make<ZxImportedSolid>(), ZxWriterSlot_ImportedSolid},
    {"transformation", Make<ZxTransformationPrimitive>(), ZxWriterSlot_TransformationPrimitive},
    {"direct transformation", Make<ZxDirectTransformationPrimitive>(), ZxWriterSlot_DirectTransformationPrimitive},
    {"mirror", Make<ZxMirrorTransformationPrimitive>(), ZxWriterSlot_MirrorTransformationPrimitive},
    {"projection", Make<ZxProjectionPrimitive>(), ZxWriterSlot_ProjectionPrimitive},
    {"close", Make<ZxClosePrimitive>(), ZxWriterSlot_ClosePrimitive},
    {"half space agreed", Make<ZxHalfSpaceSolidAgreed>(), ZxWriterSlot_HalfSpaceSolidAgreed},
    {"half space with point", Make<ZxHalfSpaceSolidWithPoint>(), ZxWriterSlot_HalfSpaceSolidWithPoint},
    {"from until", Make<ZxFromUntil>(), ZxWriterSlot_FromUntil},
    {"truncated prism", Make<ZxTruncatedPrismSolid>(), ZxWriterSlot_TruncatedPrismSolid},
    {"pipe", Make<ZxPipeSolid>(), ZxWriterSlot_PipeSolid},
    {"linear extrusion", Make<ZxSolidOfLinearExtrusion>(), ZxWriterSlot_SolidOfLinearExtrusion},
    {"revolution", Make<ZxSolidOfRevolution>(), ZxWriterSlot_SolidOfRevolution},
    {"sweep", Make<ZxSweep>(), ZxWriterSlot_Sweep},
    {"vvol", Make<ZxVvol>(), ZxWriterSlot_Vvol},
    {"sgen", Make<ZxSgen>(), ZxWriterSlot_Sgen},
    {"plane", Make<ZxPlane>(), ZxWriterSlot_Plane},
    // A solid of no class with a slot of its own is written as any item.
    {"plain solid", Make<ZxSolid>(), ZxWriterSlot_RepresentationItem},
  };
  for (const SlotCase& c : cases)
  {
    const ZxPtr<ZxStep> entity(c.make());
    EXPECT_EQ(ZxGetWriterSlot(entity.Get()), c.slot) << c.name;
    EXPECT_TRUE(entity->IsKindOf(ZxTypeId_RepresentationItem)) << c.name;
  }
}

// A face of a model is an item whose id lies among the B-rep topology's; it must not be taken for
// a solid or a feature.
TEST_F(SolidEntities, AFaceIsNeitherASolidNorAFeature)
{
  const ZxPtr<ZxFakeBrepModel> model(new ZxFakeBrepModel(2));
  for (int k = 0; k < 2; ++k)
  {
    ZxPtr<ZxFace> face;
    ASSERT_EQ(model->GetFace(k, face), 0);
    for (int id : {ZxTypeId_Solid, ZxTypeId_Chamfer, ZxTypeId_Fillet, ZxTypeId_Thickness, ZxTypeId_Hollow,
                   ZxTypeId_Draft, ZxTypeId_FeatureElement})
      EXPECT_FALSE(face->IsKindOf(id)) << "face " << k << " id " << id;
    const ZxWriterSlot slot = ZxGetWriterSlot(face.Get());
    EXPECT_NE(slot, ZxWriterSlot_Chamfer);
    EXPECT_NE(slot, ZxWriterSlot_BrepPrimitive);
  }
}

// The members of half-space solids are told by kind: B-rep models and shell-based surface models
// both bound a half space, a plain item does not.
TEST_F(SolidEntities, SurfaceModelsAreSolidMembers)
{
  const ZxPtr<ZxFakeBrepModel> brep(new ZxFakeBrepModel(1));
  const ZxPtr<ZxShellBasedSurfaceModel> shells(new ZxShellBasedSurfaceModel);
  const ZxPtr<ZxBooleanOperand> operand(new ZxBooleanOperand);
  EXPECT_TRUE(brep->IsKindOf(ZxTypeId_SolidMember));
  EXPECT_TRUE(brep->IsKindOf(ZxTypeId_BrepModel));
  EXPECT_FALSE(brep->IsKindOf(ZxTypeId_ShellBasedSurfaceModel));
  EXPECT_TRUE(shells->IsKindOf(ZxTypeId_SolidMember));
  EXPECT_TRUE(shells->IsKindOf(ZxTypeId_ShellBasedSurfaceModel));
  EXPECT_FALSE(shells->IsKindOf(ZxTypeId_BrepModel));
  EXPECT_FALSE(operand->IsKindOf(ZxTypeId_SolidMember));
}

TEST_F(SolidEntities, AxisDirectionIsAskedPerCoordinate)
{
  ZxPtr<ZxTorusSolid> torus(new ZxTorusSolid);
  torus->direction = ZxgVector3d(0.6, 0.0, -0.8);
  EXPECT_EQ(torus->GetAxisDirection(0), 0.6);
  EXPECT_EQ(torus->GetAxisDirection(1), 0.0);
  EXPECT_EQ(torus->GetAxisDirection(2), -0.8);
  EXPECT_EQ(torus->GetAxisDirection(3), 0.0);
  EXPECT_EQ(torus->GetAxisDirection(-1), 0.0);
}

// The plane entity holds its surface for as long as it lives (the fixture checks that both go).
TEST_F(SolidEntities, APlaneHoldsItsSurface)
{
  ZxgAxis2Placement frame;
  frame.location = ZxgVector3d(1.0, 2.0, 3.0);
  ZxgPlane* surface = new ZxgPlane(frame);
  {
    const ZxPtr<ZxPlane> plane(new ZxPlane(surface));
    {
      const ZxPtr<ZxgSurface> caller(surface);
    }  // the caller's handle goes; the plane keeps the surface
    ASSERT_EQ(ZxPlane::GetSurface(plane.Get()), surface);
    EXPECT_EQ(surface->GetTransfo().placement.location.z, 3.0);
    EXPECT_EQ(ZxPlane::GetSurface(nullptr), nullptr);
    const ZxPtr<ZxPlane> empty(new ZxPlane);
    EXPECT_EQ(empty->GetSurface(), nullptr);
  }
}
} // namespace
