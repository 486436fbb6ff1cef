/*
 * Holds the state shared by the writers of a properties report and ties the kernel's writer slots
 * to the lifetime of that state. Building a context fills the slots, copying one only raises the
 * live count, and destroying the last one puts the kernel defaults back. The matrix part maps
 * points through a placement with a uniform scale and an optional mirror. An inverted matrix has
 * to be applied through the Inv transforms, and AddPointToSelectionBox chains a forward and an
 * inverse mapping that way to measure a point in the axis frame.
 */
#include "properties/ZxWriterDataProperties.h"

#include <zx/model/ZxPoint.h>
#include <zx/model/ZxStep.h>

#include "properties/ZxItemWriters.h"
#include "properties/ZxPropertiesWriters.h"
#include "properties/ZxSolidWriters.h"

namespace
{
// Live contexts, copies included: the writers stay installed while one lives.
int g_liveContexts = 0;

// The order of the operands sets the sign: InvertScaled relies on the cyclic order c1 c2, c2 c0,
// c0 c1.
ZxgVector3d Cross(const ZxgVector3d& a, const ZxgVector3d& b)
{
  return a.Cross(b);
}
} // namespace

// Matrices.

ZxWriterDataProperties::ZxPropMatrix::ZxPropMatrix(const ZxgAxis2Placement& p, const bool& mirror, const double& scale,
                                                   const ZxgVector3d& vector)
  : m_mirror(mirror), m_scale(scale), m_scaleVector(vector)
{
  // p's own Z axis is not passed on; a reflection is carried by m_mirror, not by the axes.
  Init(p.location, p.xAxis, p.yAxis, 0);
}

ZxWriterDataProperties::ZxPropMatrix& ZxWriterDataProperties::ZxPropMatrix::operator=(const ZxPropMatrix& source)
{
  // Only the base assignment is guarded; copying the three own fields onto themselves changes
  // nothing.
  if (this != &source)
    ZxgAxis2Placement::operator=(source);
  m_mirror = source.m_mirror;
  m_scale = source.m_scale;
  m_scaleVector = source.m_scaleVector;
  return *this;
}

ZxWriterDataProperties::ZxPropMatrix::~ZxPropMatrix() = default;

ZxgVector3d ZxWriterDataProperties::ZxPropMatrix::Scale() const
{
  const double m = m_mirror ? -1.0 : 1.0;
  return ZxgVector3d(m_scale, m_scale, m * m_scale);
}

// The mirror sign multiplies all three components here, but only z in Scale: mirrored with s = 2
// this gives (-2, -2, -2) against (2, 2, -2).
ZxgVector3d ZxWriterDataProperties::ZxPropMatrix::ScaleInv() const
{
  const double ms = (m_mirror ? -1.0 : 1.0) * m_scale;
  return ZxgVector3d(ms, ms, ms);
}

bool ZxWriterDataProperties::ZxPropMatrix::TransformPointScaled(double& x, double& y, double& z) const
{
  const double m = m_mirror ? -1.0 : 1.0;
  // The whole result is built before x, y and z are overwritten, since each component reads all
  // three inputs.
  const ZxgVector3d p = (location + xAxis * x + yAxis * y + zAxis * (z * m)) * m_scale;
  x = p.x;
  y = p.y;
  z = p.z;
  return true;
}

bool ZxWriterDataProperties::ZxPropMatrix::TransformPointScaled(const ZxgVector3d& in, ZxgVector3d& out) const
{
  // Copying first lets in and out be the same vector.
  out = in;
  return TransformPointScaled(out.x, out.y, out.z);
}

bool ZxWriterDataProperties::ZxPropMatrix::TransformPointScaledInv(double& x, double& y, double& z) const
{
  const double ms = (m_mirror ? -1.0 : 1.0) * m_scale;
  // The sign sits outside the sum, so it also flips the location; this is the form that
  // InvertScaled produces its origin and axes for.
  const ZxgVector3d p = (location + xAxis * x + yAxis * y + zAxis * z) * ms;
  x = p.x;
  y = p.y;
  z = p.z;
  return true;
}

bool ZxWriterDataProperties::ZxPropMatrix::TransformPointScaledInv(const ZxgVector3d& in, ZxgVector3d& out) const
{
  out = in;
  return TransformPointScaledInv(out.x, out.y, out.z);
}

// For orthonormal right-handed axes det(M) is m, so the inverse of M is m adj(M). adj(M) has
// determinant 1 even when mirrored and fits a right-handed placement, while m moves into the
// factor of TransformPointScaledInv. Example: origin (10, 0, 0), unit axes, mirrored, s = 2 sends
// (1, 2, 3) to (22, 4, -6); the inverse has origin (20, 0, 0), X (-1, 0, 0), Y (0, -1, 0), scale
// 0.5, and gives -0.5 (-2, -4, -6) = (1, 2, 3). The scale must not be zero.
bool ZxWriterDataProperties::ZxPropMatrix::InvertScaled()
{
  // The rows of adj(M) for M = [c0 c1 c2]: c1 x c2, c2 x c0, c0 x c1.
  const ZxgVector3d c0 = xAxis, c1 = yAxis, c2 = zAxis * (m_mirror ? -1.0 : 1.0);
  const ZxgVector3d r0 = Cross(c1, c2), r1 = Cross(c2, c0), r2 = Cross(c0, c1);
  const ZxgVector3d adjO(r0.Dot(location), r1.Dot(location), r2.Dot(location));
  // Needs the old scale, so it comes before m_scale is replaced.
  const ZxgVector3d origin = adjO * -m_scale;
  // The r vectors are rows of adj(M), while the placement wants columns, hence the transposition.
  const ZxgVector3d x(r0.x, r1.x, r2.x);
  const ZxgVector3d y(r0.y, r1.y, r2.y);
  Init(origin, x, y, 0);
  m_scale = 1.0 / m_scale;
  return true;
}

bool AddPointToSelectionBox(const ZxPoint& point, const ZxWriterDataProperties::ZxPropMatrix& placement,
                            const ZxWriterDataProperties::ZxPropMatrix& axis, ZxgBoundingBox& box)
{
  // InvertScaled works in place, so the caller's axis is copied first.
  ZxWriterDataProperties::ZxPropMatrix inverse(axis);
  inverse.InvertScaled();
  const double* c = point.GetCoordinates();
  if (c == nullptr)
    return false;
  ZxgVector3d p1, p2;
  placement.TransformPointScaled(ZxgVector3d(c), p1);
  // With an unmirrored axis at (10, 0, 0) and scale 1, a placed point (12, 0, 0) enters the box as
  // (2, 0, 0).
  inverse.TransformPointScaledInv(p1, p2);
  box.AddPoint(p2, true);
  return true;
}

// The context.

ZxWriterDataProperties::ZxWriterDataProperties(ZxosStream& stream, int flags) : m_stream(&stream), m_flags(flags)
{
  // Each context built this way resets and refills every slot, even while others live, so a writer
  // set by hand in between is lost.
  ++g_liveContexts;
  LoadPropertiesWriter();
}

// The stream and the optional item are shared pointers to the same objects, not duplicates. A
// field added to the class must be added to this list too, or copies silently get its default.
ZxWriterDataProperties::ZxWriterDataProperties(const ZxWriterDataProperties& source)
  : ZxWriterData(source),
    m_axis(source.m_axis),
    m_placement(source.m_placement),
    m_multipleSelection(source.m_multipleSelection),
    m_box(source.m_box),
    m_stream(source.m_stream),
    m_flags(source.m_flags),
    m_scale(source.m_scale),
    m_unread(source.m_unread),
    m_optionalItem(source.m_optionalItem),
    m_totalLength(source.m_totalLength),
    m_only2dSelection(source.m_only2dSelection)
{
  ++g_liveContexts;
}

ZxWriterDataProperties::~ZxWriterDataProperties()
{
  // With one context and one copy the count goes 2, 1, 0, and only the second destruction unloads.
  // A copy that was not counted would take the writers away from the survivor.
  if (--g_liveContexts == 0)
    UnloadPropertiesWriter();
}

int ZxWriterDataProperties::LiveContexts()
{
  return g_liveContexts;
}

// Installation.

int WriteBaseStepProperties(const ZxStep* entity, ZxWriterData* data)
{
  return ZxStep::WriteProperties(entity, data);
}

// Filling a slot with this differs from omitting its row, which would leave the kernel default
// active.
int WriteUnsupported(const ZxStep*, ZxWriterData*)
{
  return -1;
}

int LoadPropertiesWriter()
{
  // Slots without a row below must not keep a writer from an earlier installation.
  ResetPropertiesWriters();
  struct Row
  {
    ZxWriterSlot slot;
    ZxPropertiesWriterHook writer;
  };
  // One row per slot; a new writer takes effect only once it is listed here.
  const Row rows[] = {
    {ZxWriterSlot_Step, &WriteEntityHeader},
    {ZxWriterSlot_FeatureParameterTree, &WriteFeatureParameterTree},
    {ZxWriterSlot_Point, &WritePoint},
    {ZxWriterSlot_CurveItem, &WriteCurveItem},
    {ZxWriterSlot_PolyBrepModel, &WritePolyBrepModel},
    {ZxWriterSlot_BrepModel, &WriteBrepModel},
    {ZxWriterSlot_Face, &WriteFace},
    {ZxWriterSlot_Plane, &WritePlane},
    {ZxWriterSlot_Chamfer, &WriteChamfer},
    {ZxWriterSlot_Fillet, &WriteFillet},
    {ZxWriterSlot_Thickness, &WriteThickness},
    {ZxWriterSlot_Hollow, &WriteHollow},
    {ZxWriterSlot_Draft, &WriteDraft},
    {ZxWriterSlot_GeometricSet, &WriteGeometricSet},
    {ZxWriterSlot_ProductDefinition, &WriteProductDefinition},
    {ZxWriterSlot_ProductOccurrence, &WriteProductOccurrence},
    {ZxWriterSlot_ProductRelationship, &WriteProductRelationship},
    {ZxWriterSlot_CoordinateSystem, &WriteCoordinateSystem},
    {ZxWriterSlot_BooleanOperand, &WriteBooleanOperand},
    {ZxWriterSlot_BooleanResult, &WriteBooleanResult},
    {ZxWriterSlot_SphereSolid, &WriteSphereSolid},
    {ZxWriterSlot_HollowSphereSolid, &WriteHollowSphereSolid},
    {ZxWriterSlot_RightCircularConeSolid, &WriteRightCircularConeSolid},
    {ZxWriterSlot_RightCircularCylinderSolid, &WriteRightCircularCylinderSolid},
    {ZxWriterSlot_HollowCylinderSolid, &WriteHollowCylinderSolid},
    {ZxWriterSlot_TorusSolid, &WriteTorusSolid},
    {ZxWriterSlot_BlockSolid, &WriteBlockSolid},
    {ZxWriterSlot_BrepPrimitive, &WriteBrepPrimitive},
    {ZxWriterSlot_OffsetPrimitive, &WriteOffsetPrimitive},
    {ZxWriterSlot_NotSupportedPrimitive, &WriteNotSupportedPrimitive},
    {ZxWriterSlot_SolidReplica, &WriteSolidReplica},
    {ZxWriterSlot_ImportedSolid, &WriteImportedSolid},
    {ZxWriterSlot_TransformationPrimitive, &WriteTransformationPrimitive},
    {ZxWriterSlot_DirectTransformationPrimitive, &WriteDirectTransformationPrimitive},
    {ZxWriterSlot_MirrorTransformationPrimitive, &WriteMirrorTransformationPrimitive},
    {ZxWriterSlot_ProjectionPrimitive, &WriteProjectionPrimitive},
    {ZxWriterSlot_ClosePrimitive, &WriteClosePrimitive},
    {ZxWriterSlot_HalfSpaceSolidAgreed, &WriteHalfSpaceSolidAgreed},
    {ZxWriterSlot_HalfSpaceSolidWithPoint, &WriteHalfSpaceSolidWithPoint},
    {ZxWriterSlot_FromUntil, &WriteFromUntil},
    {ZxWriterSlot_TruncatedPrismSolid, &WriteTruncatedPrismSolid},
    {ZxWriterSlot_PipeSolid, &WritePipeSolid},
    {ZxWriterSlot_SolidOfLinearExtrusion, &WriteSolidOfLinearExtrusion},
    {ZxWriterSlot_SolidOfRevolution, &WriteSolidOfRevolution},
    {ZxWriterSlot_Sweep, &WriteSweep},
    {ZxWriterSlot_Vvol, &WriteVvol},
    {ZxWriterSlot_Sgen, &WriteSgen},
    {ZxWriterSlot_RepresentationItem, &WriteBaseStepProperties},
    {ZxWriterSlot_TessellationRecord, &WriteUnsupported},
    {ZxWriterSlot_ModellerAttributes, &WriteUnsupported},
    {ZxWriterSlot_FeatureElement, &WriteUnsupported},
  };
  for (const Row& row : rows)
    ZxSetPropertiesWriter(row.slot, row.writer);
  return 0;
}

int UnloadPropertiesWriter()
{
  // The live count is not touched, so a direct call removes the writers even from contexts still
  // alive.
  return ResetPropertiesWriters();
}
