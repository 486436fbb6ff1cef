#pragma once
// Solids and the modelling features of the properties report: chamfer, fillet, thickness,
// hollow and draft, each holding its elements as counted element records.
#include <zx/base/ZxExport.h>
#include <zx/base/ZxMemoryManageableObject.h>
#include <zx/containers/ZxPtr.h>
#include <zx/containers/ZxSArray.h>
#include <zx/model/ZxRepresentationItem.h>

class ZxWriterData;

// Type ids of the solid and feature classes (apart from the B-rep topology's 1900300 - 1900349).
inline constexpr int ZxTypeId_Solid = 1900350;
inline constexpr int ZxTypeId_Chamfer = 1900351;
inline constexpr int ZxTypeId_Fillet = 1900352;
inline constexpr int ZxTypeId_Thickness = 1900353;
inline constexpr int ZxTypeId_Hollow = 1900354;
inline constexpr int ZxTypeId_Draft = 1900355;
inline constexpr int ZxTypeId_FeatureElement = 1900356;

// The base of solids, primitives and features.
class ZX_KERNEL_API ZxSolid : public ZxRepresentationItem
{
public:
  ZxSolid() = default;
  ZxSolid(const ZxSolid&) = delete;
  ZxSolid& operator=(const ZxSolid&) = delete;
  ~ZxSolid() override;

  int GetType() const override { return ZxTypeId_Solid; }
  bool IsKindOf(int typeId) const override { return typeId == ZxTypeId_Solid || ZxRepresentationItem::IsKindOf(typeId); }

  // The common properties of solids: those of any representation item. Answers their result.
  static int WriteProperties(const ZxStep* entity, ZxWriterData* data);
};

// One element of a feature: the values its feature reads.
class ZX_KERNEL_API ZxFeatureElement : public ZxMemoryManageableObject
{
public:
  int GetType() const override { return ZxTypeId_FeatureElement; }
  bool IsKindOf(int typeId) const override
  {
    return typeId == ZxTypeId_FeatureElement || ZxMemoryManageableObject::IsKindOf(typeId);
  }
  int GetPropagationMode() const { return propagationMode; }

  int type = 0;             // chamfer and fillet
  int propagationMode = 0;  // chamfer and fillet: 0 error, 1 automatic, 2 manual
  double offset1 = 0.0;     // chamfer and hollow
  double offset2 = 0.0;     // chamfer and hollow
  double radius = 0.0;      // fillet
  double thickness = 0.0;   // thickness
  double angle = 0.0;       // draft
  double vector[3] = {0.0, 0.0, 0.0};  // draft
};

// A feature: a solid with an array of elements.
class ZX_KERNEL_API ZxFeatureWithElements : public ZxSolid
{
public:
  ZxSArray<ZxPtr<ZxFeatureElement>> elements;
};

// The feature of one kind.
template <int TypeId>
class ZxFeature : public ZxFeatureWithElements
{
public:
  int GetType() const override { return TypeId; }
  bool IsKindOf(int typeId) const override { return typeId == TypeId || ZxSolid::IsKindOf(typeId); }
};
using ZxChamfer = ZxFeature<ZxTypeId_Chamfer>;
using ZxFillet = ZxFeature<ZxTypeId_Fillet>;
using ZxThickness = ZxFeature<ZxTypeId_Thickness>;
using ZxHollow = ZxFeature<ZxTypeId_Hollow>;
using ZxDraft = ZxFeature<ZxTypeId_Draft>;
