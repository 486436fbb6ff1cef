#pragma once
// The constructive-solid entities of a model: boolean operands and results, primitive solids
// given by numbers, solids built from other geometry (swept along or around curves, bounded or
// transformed by surfaces and planes), the plane entity and the shell-based surface model. They
// carry their data for the properties report; lengths are in model units, angles in degrees.
#include <zx/base/ZxExport.h>
#include <zx/base/ZxTypeIds.h>
#include <zx/containers/ZxPtr.h>
#include <zx/containers/ZxSArray.h>
#include <zx/geom/ZxgAxis2Placement.h>
#include <zx/geom/ZxgVector3d.h>
#include <zx/model/ZxCurveItem.h>
#include <zx/model/ZxFeatures.h>
#include <zx/model/ZxRepresentationItem.h>
#include <zx/surfaces/ZxgSurface.h>

class ZxWriterData;

// Type ids of the constructive-solid entities and of the plane entity (private range).
inline constexpr int ZxTypeId_BooleanOperand = 1900400;
inline constexpr int ZxTypeId_BooleanResult = 1900401;
inline constexpr int ZxTypeId_SphereSolid = 1900402;
inline constexpr int ZxTypeId_HollowSphereSolid = 1900403;
inline constexpr int ZxTypeId_RightCircularConeSolid = 1900404;
inline constexpr int ZxTypeId_RightCircularCylinderSolid = 1900405;
inline constexpr int ZxTypeId_HollowCylinderSolid = 1900406;
inline constexpr int ZxTypeId_TorusSolid = 1900407;
inline constexpr int ZxTypeId_BlockSolid = 1900408;
inline constexpr int ZxTypeId_BrepPrimitive = 1900409;
inline constexpr int ZxTypeId_OffsetPrimitive = 1900410;
inline constexpr int ZxTypeId_NotSupportedPrimitive = 1900411;
inline constexpr int ZxTypeId_SolidReplica = 1900412;
inline constexpr int ZxTypeId_ImportedSolid = 1900413;
inline constexpr int ZxTypeId_TransformationPrimitive = 1900414;
inline constexpr int ZxTypeId_DirectTransformationPrimitive = 1900415;
inline constexpr int ZxTypeId_MirrorTransformationPrimitive = 1900416;
inline constexpr int ZxTypeId_ProjectionPrimitive = 1900417;
inline constexpr int ZxTypeId_ClosePrimitive = 1900418;
inline constexpr int ZxTypeId_HalfSpaceSolidAgreed = 1900419;
inline constexpr int ZxTypeId_HalfSpaceSolidWithPoint = 1900420;
inline constexpr int ZxTypeId_FromUntil = 1900421;
inline constexpr int ZxTypeId_TruncatedPrismSolid = 1900422;
inline constexpr int ZxTypeId_PipeSolid = 1900423;
inline constexpr int ZxTypeId_SolidOfLinearExtrusion = 1900424;
inline constexpr int ZxTypeId_SolidOfRevolution = 1900425;
inline constexpr int ZxTypeId_Sweep = 1900426;
inline constexpr int ZxTypeId_Vvol = 1900427;
inline constexpr int ZxTypeId_Sgen = 1900428;
inline constexpr int ZxTypeId_PlaneEntity = 1900429;

// An entity class of one kind over Base: answers TypeId and every kind of Base.
template <int TypeId, class Base>
class ZxEntityOfKind : public Base
{
public:
  static constexpr int kTypeId = TypeId;
  int GetType() const override { return TypeId; }
  bool IsKindOf(int typeId) const override { return typeId == TypeId || Base::IsKindOf(typeId); }
};

// ---- plane entity and member surface models ---------------------------------------------------

// A plane entity: a counted plane surface, or none.
class ZX_KERNEL_API ZxPlane : public ZxEntityOfKind<ZxTypeId_PlaneEntity, ZxRepresentationItem>
{
public:
  ZxPlane();
  // The entity holds surface (a further reference); null: a plane without surface.
  explicit ZxPlane(ZxgSurface* surface);
  ZxPlane(const ZxPlane&) = delete;
  ZxPlane& operator=(const ZxPlane&) = delete;
  ~ZxPlane() override;

  // The plane's surface (owned by the entity, not counted for the caller), or null.
  ZxgSurface* GetSurface() const { return m_surface.Get(); }
  static ZxgSurface* GetSurface(const ZxPlane* plane) { return plane != nullptr ? plane->GetSurface() : nullptr; }
  void SetSurface(ZxgSurface* surface) { m_surface = surface; }

  // The common properties of planes (the report's base writer of the family): those of any
  // representation item. Answers their result.
  static int WriteProperties(const ZxStep* entity, ZxWriterData* data);

private:
  ZxPtr<ZxgSurface> m_surface;
};

// A surface model made of shells (type 1000028); it may bound a half space (kind 1000041).
class ZX_KERNEL_API ZxShellBasedSurfaceModel : public ZxRepresentationItem
{
public:
  ZxShellBasedSurfaceModel() = default;
  ZxShellBasedSurfaceModel(const ZxShellBasedSurfaceModel&) = delete;
  ZxShellBasedSurfaceModel& operator=(const ZxShellBasedSurfaceModel&) = delete;
  ~ZxShellBasedSurfaceModel() override;

  int GetType() const override { return ZxTypeId_ShellBasedSurfaceModel; }
  bool IsKindOf(int typeId) const override
  {
    return typeId == ZxTypeId_ShellBasedSurfaceModel || typeId == ZxTypeId_SolidMember ||
           ZxRepresentationItem::IsKindOf(typeId);
  }
};

// ---- boolean operands and results, primitives of one kind --------------------------------------

using ZxBooleanOperand = ZxEntityOfKind<ZxTypeId_BooleanOperand, ZxRepresentationItem>;
using ZxBooleanResult = ZxEntityOfKind<ZxTypeId_BooleanResult, ZxRepresentationItem>;
using ZxBrepPrimitive = ZxEntityOfKind<ZxTypeId_BrepPrimitive, ZxSolid>;
using ZxOffsetPrimitive = ZxEntityOfKind<ZxTypeId_OffsetPrimitive, ZxSolid>;
using ZxNotSupportedPrimitive = ZxEntityOfKind<ZxTypeId_NotSupportedPrimitive, ZxSolid>;
using ZxSolidReplica = ZxEntityOfKind<ZxTypeId_SolidReplica, ZxSolid>;
using ZxImportedSolid = ZxEntityOfKind<ZxTypeId_ImportedSolid, ZxSolid>;
using ZxTransformationPrimitive = ZxEntityOfKind<ZxTypeId_TransformationPrimitive, ZxSolid>;
using ZxDirectTransformationPrimitive = ZxEntityOfKind<ZxTypeId_DirectTransformationPrimitive, ZxSolid>;

// ---- primitive solids given by numbers ---------------------------------------------------------

// A solid placed by a position and an axis direction.
class ZX_KERNEL_API ZxAxisSolid : public ZxSolid
{
public:
  // One coordinate (0 x, 1 y, 2 z) of the axis direction; 0 for any other index.
  double GetAxisDirection(int coordinate) const
  {
    switch (coordinate)
    {
    case 0:
      return direction.x;
    case 1:
      return direction.y;
    case 2:
      return direction.z;
    default:
      return 0.0;
    }
  }

  ZxgVector3d position;
  ZxgVector3d direction{0.0, 0.0, 1.0};
};

class ZxSphereSolid : public ZxEntityOfKind<ZxTypeId_SphereSolid, ZxSolid>
{
public:
  ZxgVector3d centre;
  double radius = 0.0;
};

class ZxHollowSphereSolid : public ZxEntityOfKind<ZxTypeId_HollowSphereSolid, ZxSolid>
{
public:
  ZxgVector3d centre;
  double innerRadius = 0.0;
  double outerRadius = 0.0;
};

// The radius at the base is tan(semiAngle) * height.
class ZxRightCircularConeSolid : public ZxEntityOfKind<ZxTypeId_RightCircularConeSolid, ZxAxisSolid>
{
public:
  double height = 0.0;
  double semiAngle = 0.0;  // degrees
};

class ZxRightCircularCylinderSolid : public ZxEntityOfKind<ZxTypeId_RightCircularCylinderSolid, ZxAxisSolid>
{
public:
  double height = 0.0;
  double radius = 0.0;
};

class ZxHollowCylinderSolid : public ZxEntityOfKind<ZxTypeId_HollowCylinderSolid, ZxAxisSolid>
{
public:
  double height = 0.0;
  double innerRadius = 0.0;
  double outerRadius = 0.0;
};

class ZxTorusSolid : public ZxEntityOfKind<ZxTypeId_TorusSolid, ZxAxisSolid>
{
public:
  double minorRadius = 0.0;
  double majorRadius = 0.0;
};

// A box along the X, Y and Z axes of its placement, from the placement's origin.
class ZxBlockSolid : public ZxEntityOfKind<ZxTypeId_BlockSolid, ZxSolid>
{
public:
  ZxgAxis2Placement placement;
  double dimensions[3] = {0.0, 0.0, 0.0};  // along X, Y, Z
};

// ---- solids built from curves ------------------------------------------------------------------

// Curve items of a swept solid, in order; an entry may be null (no curve).
using ZxArrayOfCurveItems = ZxSArray<ZxPtr<ZxCurve>>;

// A pipe of two radii around a spine curve (which may be absent).
class ZxPipeSolid : public ZxEntityOfKind<ZxTypeId_PipeSolid, ZxSolid>
{
public:
  double innerRadius = 0.0;
  double outerRadius = 0.0;
  ZxPtr<ZxCurve> spine;
};

// Basis curves extruded along the axis direction by the depth (the position is not used).
class ZxSolidOfLinearExtrusion : public ZxEntityOfKind<ZxTypeId_SolidOfLinearExtrusion, ZxAxisSolid>
{
public:
  double depth = 0.0;
  ZxArrayOfCurveItems curves;
};

// Basis curves turned about the axis through the position, from the start to the end angle.
class ZxSolidOfRevolution : public ZxEntityOfKind<ZxTypeId_SolidOfRevolution, ZxAxisSolid>
{
public:
  double startAngle = 0.0;  // degrees
  double endAngle = 0.0;    // degrees
  ZxArrayOfCurveItems curves;
};

// A profile swept along a spine (either may be absent) in a placement.
template <int TypeId>
class ZxSpineAndProfileSolid : public ZxEntityOfKind<TypeId, ZxSolid>
{
public:
  ZxPtr<ZxCurve> spine;
  ZxPtr<ZxCurve> profile;
  ZxgAxis2Placement placement;
};
using ZxSweep = ZxSpineAndProfileSolid<ZxTypeId_Sweep>;
using ZxVvol = ZxSpineAndProfileSolid<ZxTypeId_Vvol>;

// A solid through contour curves, possibly closed in either direction.
class ZxSgen : public ZxEntityOfKind<ZxTypeId_Sgen, ZxSolid>
{
public:
  ZxArrayOfCurveItems curves;
  bool closedInU = false;
  bool closedInV = false;
};

// Basis curves extruded along the axis direction by the depth and cut by two planes (both are
// required).
class ZxTruncatedPrismSolid : public ZxEntityOfKind<ZxTypeId_TruncatedPrismSolid, ZxAxisSolid>
{
public:
  double depth = 0.0;
  ZxPtr<ZxPlane> plane1;
  ZxPtr<ZxPlane> plane2;
  ZxArrayOfCurveItems curves;
};

// ---- solids bounded or transformed by surfaces and planes --------------------------------------

// A member surface model (a B-rep model 1000065 or a shell-based surface model 1000028) projected
// on a plane along a direction. The member is required, the plane is not.
class ZxProjectionPrimitive : public ZxEntityOfKind<ZxTypeId_ProjectionPrimitive, ZxSolid>
{
public:
  ZxPtr<ZxRepresentationItem> member;
  ZxPtr<ZxPlane> plane;
  ZxgVector3d projectionDirection{0.0, 0.0, 1.0};
};

// A member surface model closed into a solid (the member is required).
class ZxClosePrimitive : public ZxEntityOfKind<ZxTypeId_ClosePrimitive, ZxSolid>
{
public:
  ZxPtr<ZxRepresentationItem> member;
};

// The half space on one side of a member surface model (required, of kind 1000041); the agreement
// flag tells whether the member's normal points into the solid.
template <int TypeId>
class ZxHalfSpaceSolid : public ZxEntityOfKind<TypeId, ZxSolid>
{
public:
  bool GetAgreementFlag() const { return agreement; }

  ZxPtr<ZxRepresentationItem> member;
  bool agreement = true;
};
using ZxHalfSpaceSolidAgreed = ZxHalfSpaceSolid<ZxTypeId_HalfSpaceSolidAgreed>;
using ZxHalfSpaceSolidWithPoint = ZxHalfSpaceSolid<ZxTypeId_HalfSpaceSolidWithPoint>;

// A solid mirrored in a plane (required).
class ZxMirrorTransformationPrimitive : public ZxEntityOfKind<ZxTypeId_MirrorTransformationPrimitive, ZxSolid>
{
public:
  ZxPtr<ZxPlane> plane;
};

// A solid bounded from one surface model until another; either may be absent.
class ZxFromUntil : public ZxEntityOfKind<ZxTypeId_FromUntil, ZxSolid>
{
public:
  ZxPtr<ZxRepresentationItem> from;
  ZxPtr<ZxRepresentationItem> until;
};
