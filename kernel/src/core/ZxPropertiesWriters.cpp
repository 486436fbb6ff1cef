// The properties-writer hook slots, their kernel defaults, the dispatch by entity class and the
// base writers of the entity families.
#include <zx/writers/ZxPropertiesWriters.h>

#include <zx/base/ZxTypeIds.h>
#include <zx/model/ZxFeatureParameters.h>
#include <zx/model/ZxFeatures.h>
#include <zx/model/ZxModellerAttributes.h>
#include <zx/model/ZxProduct.h>
#include <zx/model/ZxRepresentationItem.h>
#include <zx/model/ZxSolidPrimitives.h>
#include <zx/model/ZxStep.h>

// Chooses and runs the function that writes an entity's properties, and keeps the modeller
// attributes attached to entities. ZxWriteEntityProperties finds the slot of the entity's class in
// kSlots and calls the hook held in g_slots, which is the kernel default until
// ZxSetPropertiesWriter replaces it. The defaults climb through the static WriteProperties
// methods, from solid to representation item to step, and end in the hook of the step slot. A hook
// put there therefore also runs for entities whose own slot still has its default. Attributes
// travel separately, as additional data stored on the entity under one type id.
ZxWriterData::~ZxWriterData() = default;

namespace
{
// The kernel's own writers: the header slot writes nothing of its own; every other slot prints
// the common part of its family (which runs the header slot once).
int DefaultHeader(const ZxStep*, ZxWriterData*)
{
  return 0;
}
int DefaultStep(const ZxStep* entity, ZxWriterData* data)
{
  return ZxStep::WriteProperties(entity, data);
}
int DefaultItem(const ZxStep* entity, ZxWriterData* data)
{
  return ZxRepresentationItem::WriteProperties(entity, data);
}
int DefaultSolid(const ZxStep* entity, ZxWriterData* data)
{
  return ZxSolid::WriteProperties(entity, data);
}

// Gives the kernel writer of a slot without touching g_slots, so it serves the first use, a single
// restore and the full reset alike.
ZxPropertiesWriterHook DefaultOf(ZxWriterSlot slot)
{
  switch (slot)
  {
  case ZxWriterSlot_Step:
    // This slot must not get DefaultStep: that one calls ZxStep::WriteProperties, which calls the
    // hook of this very slot, so the two would call each other without end. The same holds for a
    // custom hook installed here, which must not call ZxStep::WriteProperties.
    return &DefaultHeader;
  case ZxWriterSlot_FeatureParameterTree:
  case ZxWriterSlot_BooleanOperand:
  case ZxWriterSlot_BooleanResult:
  case ZxWriterSlot_SolidReplica:
  case ZxWriterSlot_ProductDefinition:
  case ZxWriterSlot_ProductOccurrence:
  case ZxWriterSlot_ProductRelationship:
  case ZxWriterSlot_CoordinateSystem:
  case ZxWriterSlot_TessellationRecord:
  case ZxWriterSlot_ModellerAttributes:
  case ZxWriterSlot_FeatureElement:
    return &DefaultStep;
  case ZxWriterSlot_Point:
  case ZxWriterSlot_CurveItem:
  case ZxWriterSlot_PolyBrepModel:
  case ZxWriterSlot_BrepModel:
  case ZxWriterSlot_Face:
  case ZxWriterSlot_Plane:
  case ZxWriterSlot_GeometricSet:
  case ZxWriterSlot_RepresentationItem:
    return &DefaultItem;
  // A new slot that is not listed above lands here and is written as a solid, so slots of other
  // families need their own case.
  default:
    return &DefaultSolid;  // the solids, primitives and features
  }
}

// The slots, filled with the defaults at the first use (no static constructors).
ZxPropertiesWriterHook g_slots[ZxWriterSlot_Count] = {};

// Indexes g_slots without a range check, so callers pass a value from 0 to ZxWriterSlot_Count - 1.
// A null element means that the slot has not been used yet.
ZxPropertiesWriterHook& Slot(ZxWriterSlot slot)
{
  ZxPropertiesWriterHook& hook = g_slots[slot];
  if (hook == nullptr)
    hook = DefaultOf(slot);
  return hook;
}

// Classes with a slot, the most derived first.
struct SlotOfClass
{
  int typeId;
  ZxWriterSlot slot;
};
// ZxGetWriterSlot takes the first row whose type matches by IsKindOf. A row placed after one of
// its base classes would never be reached, because the base row would match first.
constexpr SlotOfClass kSlots[] = {
  {ZxTypeId_FeatureParameterNode, ZxWriterSlot_FeatureParameterTree},
  {ZxTypeId_Point, ZxWriterSlot_Point},
  {ZxTypeId_Curve, ZxWriterSlot_CurveItem},
  {ZxTypeId_PolyBrepModel, ZxWriterSlot_PolyBrepModel},
  {ZxTypeId_BrepModel, ZxWriterSlot_BrepModel},
  {ZxTypeId_Face, ZxWriterSlot_Face},
  {ZxTypeId_Chamfer, ZxWriterSlot_Chamfer},
  {ZxTypeId_Fillet, ZxWriterSlot_Fillet},
  {ZxTypeId_Thickness, ZxWriterSlot_Thickness},
  {ZxTypeId_Hollow, ZxWriterSlot_Hollow},
  {ZxTypeId_Draft, ZxWriterSlot_Draft},
  {ZxTypeId_Set, ZxWriterSlot_GeometricSet},
  {ZxTypeId_ProductDefinition, ZxWriterSlot_ProductDefinition},
  {ZxTypeId_ProductOccurrence, ZxWriterSlot_ProductOccurrence},
  {ZxTypeId_ProductRelationship, ZxWriterSlot_ProductRelationship},
  {ZxTypeId_CoordinateSystem, ZxWriterSlot_CoordinateSystem},
  {ZxTypeId_TessellationRecord, ZxWriterSlot_TessellationRecord},
  {ZxTypeId_PlaneEntity, ZxWriterSlot_Plane},
  {ZxTypeId_BooleanOperand, ZxWriterSlot_BooleanOperand},
  {ZxTypeId_BooleanResult, ZxWriterSlot_BooleanResult},
  {ZxTypeId_SphereSolid, ZxWriterSlot_SphereSolid},
  {ZxTypeId_HollowSphereSolid, ZxWriterSlot_HollowSphereSolid},
  {ZxTypeId_RightCircularConeSolid, ZxWriterSlot_RightCircularConeSolid},
  {ZxTypeId_RightCircularCylinderSolid, ZxWriterSlot_RightCircularCylinderSolid},
  {ZxTypeId_HollowCylinderSolid, ZxWriterSlot_HollowCylinderSolid},
  {ZxTypeId_TorusSolid, ZxWriterSlot_TorusSolid},
  {ZxTypeId_BlockSolid, ZxWriterSlot_BlockSolid},
  {ZxTypeId_BrepPrimitive, ZxWriterSlot_BrepPrimitive},
  {ZxTypeId_OffsetPrimitive, ZxWriterSlot_OffsetPrimitive},
  {ZxTypeId_NotSupportedPrimitive, ZxWriterSlot_NotSupportedPrimitive},
  {ZxTypeId_SolidReplica, ZxWriterSlot_SolidReplica},
  {ZxTypeId_ImportedSolid, ZxWriterSlot_ImportedSolid},
  {ZxTypeId_TransformationPrimitive, ZxWriterSlot_TransformationPrimitive},
  {ZxTypeId_DirectTransformationPrimitive, ZxWriterSlot_DirectTransformationPrimitive},
  {ZxTypeId_MirrorTransformationPrimitive, ZxWriterSlot_MirrorTransformationPrimitive},
  {ZxTypeId_ProjectionPrimitive, ZxWriterSlot_ProjectionPrimitive},
  {ZxTypeId_ClosePrimitive, ZxWriterSlot_ClosePrimitive},
  {ZxTypeId_HalfSpaceSolidAgreed, ZxWriterSlot_HalfSpaceSolidAgreed},
  {ZxTypeId_HalfSpaceSolidWithPoint, ZxWriterSlot_HalfSpaceSolidWithPoint},
  {ZxTypeId_FromUntil, ZxWriterSlot_FromUntil},
  {ZxTypeId_TruncatedPrismSolid, ZxWriterSlot_TruncatedPrismSolid},
  {ZxTypeId_PipeSolid, ZxWriterSlot_PipeSolid},
  {ZxTypeId_SolidOfLinearExtrusion, ZxWriterSlot_SolidOfLinearExtrusion},
  {ZxTypeId_SolidOfRevolution, ZxWriterSlot_SolidOfRevolution},
  {ZxTypeId_Sweep, ZxWriterSlot_Sweep},
  {ZxTypeId_Vvol, ZxWriterSlot_Vvol},
  {ZxTypeId_Sgen, ZxWriterSlot_Sgen},
};
} // namespace

// Returns null just for a slot out of range; a valid slot yields its default even if nothing was
// installed. Read the current hook here before replacing it if the new one has to call it.
ZxPropertiesWriterHook ZxGetPropertiesWriter(ZxWriterSlot slot)
{
  if (slot < 0 || slot >= ZxWriterSlot_Count)
    return nullptr;
  return Slot(slot);
}

// Passing null restores the default, so a slot never ends up without a writer. A slot out of range
// is ignored silently.
void ZxSetPropertiesWriter(ZxWriterSlot slot, ZxPropertiesWriterHook hook)
{
  if (slot < 0 || slot >= ZxWriterSlot_Count)
    return;
  g_slots[slot] = hook != nullptr ? hook : DefaultOf(slot);
}

int ResetPropertiesWriters()
{
  for (int s = 0; s < ZxWriterSlot_Count; ++s)
    g_slots[s] = DefaultOf(ZxWriterSlot(s));
  return 0;
}

// Falls back in two steps when no row matches: representation items share one general slot, and
// whatever is left, null included, gets the step slot.
ZxWriterSlot ZxGetWriterSlot(const ZxStep* entity)
{
  if (entity == nullptr)
    return ZxWriterSlot_Step;
  for (const SlotOfClass& c : kSlots)
  {
    if (entity->IsKindOf(c.typeId))
      return c.slot;
  }
  return entity->IsKindOf(ZxTypeId_RepresentationItem) ? ZxWriterSlot_RepresentationItem : ZxWriterSlot_Step;
}

// Null is refused here because ZxGetWriterSlot would map it to the step slot and the hook would
// then receive a null entity. Otherwise the hook's own result is returned unchanged.
int ZxWriteEntityProperties(const ZxStep* entity, ZxWriterData* data)
{
  if (entity == nullptr)
    return -1;
  return Slot(ZxGetWriterSlot(entity))(entity, data);
}

// Base writers.

int ZxStep::WriteProperties(const ZxStep* entity, ZxWriterData* data)
{
  return Slot(ZxWriterSlot_Step)(entity, data);
}

// Calls the step writer directly, not through the representation item slot. A hook installed in
// that slot is thus not run for a solid or a point, which have slots of their own.
int ZxRepresentationItem::WriteProperties(const ZxStep* entity, ZxWriterData* data)
{
  return ZxStep::WriteProperties(entity, data);
}

int ZxSolid::WriteProperties(const ZxStep* entity, ZxWriterData* data)
{
  return ZxRepresentationItem::WriteProperties(entity, data);
}

ZxSolid::~ZxSolid() = default;

// Names and attributes.

bool ZxStep::ShowsName(const ZxStep* entity, ZxWriterData*)
{
  const wchar_t* name = ZxAllBase::GetName(entity);
  return name != nullptr && *name != L'\0';
}

// Returns a borrowed pointer, or null when the lookup fails, the data is null or it has another
// type. Do not keep it across ZxSetModellerAttributes on the same entity, which replaces the
// stored data.
const ZxArrayOfModellerAttributes* ZxStep::GetAttributeHolder(const ZxStep* entity)
{
  if (entity == nullptr)
    return nullptr;
  ZxPtr<ZxgCountedObject> data;
  if (entity->GetAdditionalData(data, ZxTypeId_ModellerAttributesAlias) != 0 || data.IsNull())
    return nullptr;
  // The entity keeps the data alive.
  const auto* typed = dynamic_cast<const ZxArrayOfModellerAttributes*>(data.Get());
  return typed;
}

// A holder with an empty list counts as having no attributes, whereas GetModellerAttributes
// returns 0 for it.
bool ZxStep::HasModellerAttributes(const ZxStep* entity)
{
  const ZxArrayOfModellerAttributes* holder = GetAttributeHolder(entity);
  return holder != nullptr && holder->attributes.GetCount() != 0;
}

// Appends to out without clearing it, so lists of several entities can be collected in one call
// after another. Without a holder it returns -1 and leaves out as it was.
int ZxStep::GetModellerAttributes(const ZxStep* entity, ZxArrayOfModellerAttributes& out, int)
{
  const ZxArrayOfModellerAttributes* holder = GetAttributeHolder(entity);
  if (holder == nullptr)
    return -1;
  for (const ZxModellerAttribute& attribute : holder->attributes)
    out.attributes.Add(attribute);
  return 0;
}

ZxModellerAttribute::~ZxModellerAttribute() = default;
ZxArrayOfModellerAttributes::~ZxArrayOfModellerAttributes() = default;

ZxModellerAttributeEntry ZxModellerAttributeEntry::Int(const wchar_t* title, int value)
{
  ZxModellerAttributeEntry e;
  e.title = title;
  e.valueType = ZxAttributeValue_Int;
  e.intValue = value;
  return e;
}

ZxModellerAttributeEntry ZxModellerAttributeEntry::Double(const wchar_t* title, double value)
{
  ZxModellerAttributeEntry e;
  e.title = title;
  e.valueType = ZxAttributeValue_Double;
  e.doubleValue = value;
  return e;
}

// Stores the number in intValue just as Int does; the value type alone tells the two apart.
ZxModellerAttributeEntry ZxModellerAttributeEntry::Formatted(const wchar_t* title, int value)
{
  ZxModellerAttributeEntry e = Int(title, value);
  e.valueType = ZxAttributeValue_Formatted;
  return e;
}

ZxModellerAttributeEntry ZxModellerAttributeEntry::Text(const wchar_t* title, const char* value)
{
  ZxModellerAttributeEntry e;
  e.title = title;
  e.valueType = ZxAttributeValue_Text;
  // Keeps a null text distinguishable from an empty one: null leaves hasText false and text at its
  // initial value, while "" sets hasText.
  e.hasText = value != nullptr;
  if (value != nullptr)
    e.text = value;
  return e;
}

// Accepts 0 and 1 only. A value such as 2 returns false and leaves out untouched, so the caller
// can still print the number itself.
bool FormatAttributeValue(int value, ZxString& out)
{
  if (value != 0 && value != 1)
    return false;
  out = value == 0 ? L"No" : L"Yes";
  return true;
}

// Stores a copy, so the caller may change or destroy its array afterwards. Null and an empty array
// both clear the entry, which spares readers from meeting a holder without attributes that was set
// through here.
void ZxSetModellerAttributes(ZxStep& entity, const ZxArrayOfModellerAttributes* attributes)
{
  if (attributes == nullptr || attributes->attributes.GetCount() == 0)
  {
    entity.SetAdditionalData(ZxTypeId_ModellerAttributesAlias, nullptr);
    return;
  }
  entity.SetAdditionalData(ZxTypeId_ModellerAttributesAlias, new ZxArrayOfModellerAttributes(*attributes));
}

ZxProductDefinition::~ZxProductDefinition() = default;
ZxProductRelationship::~ZxProductRelationship() = default;
ZxFeatureParameterNode::~ZxFeatureParameterNode() = default;
