#pragma once
// The properties-writer hook slots: one process-global, writable writer per entity class, which
// the kernel calls to print the properties of an entity of that class. Every slot starts with the
// kernel's own default writer, and ResetPropertiesWriters puts them all back.
#include <cstdint>

#include <zx/base/ZxExport.h>

class ZxStep;

// Base of a writer context: one pointer-sized word, zero. Every writer receives the context as a
// pointer to this base.
class ZX_KERNEL_API ZxWriterData
{
public:
  ZxWriterData() = default;
  ZxWriterData(const ZxWriterData&) = default;
  ZxWriterData& operator=(const ZxWriterData&) = default;
  virtual ~ZxWriterData();

  std::uintptr_t word = 0;
};

// A writer: 0 when it wrote the entity, -1 when it does not handle it.
using ZxPropertiesWriterHook = int (*)(const ZxStep* entity, ZxWriterData* data);

// The entity classes that have a slot.
enum ZxWriterSlot : int
{
  ZxWriterSlot_Step,  // any entity: the header (name, attributes)
  ZxWriterSlot_FeatureParameterTree,
  ZxWriterSlot_Point,
  ZxWriterSlot_CurveItem,
  ZxWriterSlot_PolyBrepModel,
  ZxWriterSlot_BrepModel,
  ZxWriterSlot_Face,
  ZxWriterSlot_Plane,
  ZxWriterSlot_BooleanOperand,
  ZxWriterSlot_BooleanResult,
  ZxWriterSlot_SphereSolid,
  ZxWriterSlot_HollowSphereSolid,
  ZxWriterSlot_RightCircularConeSolid,
  ZxWriterSlot_RightCircularCylinderSolid,
  ZxWriterSlot_HollowCylinderSolid,
  ZxWriterSlot_TorusSolid,
  ZxWriterSlot_BlockSolid,
  ZxWriterSlot_BrepPrimitive,
  ZxWriterSlot_OffsetPrimitive,
  ZxWriterSlot_NotSupportedPrimitive,
  ZxWriterSlot_SolidReplica,
  ZxWriterSlot_ImportedSolid,
  ZxWriterSlot_TransformationPrimitive,
  ZxWriterSlot_DirectTransformationPrimitive,
  ZxWriterSlot_MirrorTransformationPrimitive,
  ZxWriterSlot_ProjectionPrimitive,
  ZxWriterSlot_ClosePrimitive,
  ZxWriterSlot_HalfSpaceSolidAgreed,
  ZxWriterSlot_HalfSpaceSolidWithPoint,
  ZxWriterSlot_FromUntil,
  ZxWriterSlot_TruncatedPrismSolid,
  ZxWriterSlot_PipeSolid,
  ZxWriterSlot_SolidOfLinearExtrusion,
  ZxWriterSlot_SolidOfRevolution,
  ZxWriterSlot_Sweep,
  ZxWriterSlot_Vvol,
  ZxWriterSlot_Sgen,
  ZxWriterSlot_Chamfer,
  ZxWriterSlot_Fillet,
  ZxWriterSlot_Thickness,
  ZxWriterSlot_Hollow,
  ZxWriterSlot_Draft,
  ZxWriterSlot_GeometricSet,
  ZxWriterSlot_ProductDefinition,
  ZxWriterSlot_ProductOccurrence,
  ZxWriterSlot_ProductRelationship,
  ZxWriterSlot_CoordinateSystem,
  ZxWriterSlot_RepresentationItem,  // items without a class slot of their own
  ZxWriterSlot_TessellationRecord,
  ZxWriterSlot_ModellerAttributes,
  ZxWriterSlot_FeatureElement,
  ZxWriterSlot_Count
};

// The writer of a slot (never null: a slot without writer holds the kernel default).
ZX_KERNEL_API ZxPropertiesWriterHook ZxGetPropertiesWriter(ZxWriterSlot slot);
// Stores hook into the slot; null puts the kernel default back.
ZX_KERNEL_API void ZxSetPropertiesWriter(ZxWriterSlot slot, ZxPropertiesWriterHook hook);
// Puts every slot back to the kernel default. Answers 0.
ZX_KERNEL_API int ResetPropertiesWriters();
// The slot of the entity's class: the most derived class that has one; an item without a slot of
// its class takes the representation-item slot, any other entity the header slot.
ZX_KERNEL_API ZxWriterSlot ZxGetWriterSlot(const ZxStep* entity);
// Prints the properties of entity with the writer of its class's slot and answers the writer's
// result; -1 for a null entity.
ZX_KERNEL_API int ZxWriteEntityProperties(const ZxStep* entity, ZxWriterData* data);
