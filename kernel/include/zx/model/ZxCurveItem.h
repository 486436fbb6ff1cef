#pragma once
#include <cstddef>

#include <zx/base/ZxExport.h>
#include <zx/containers/ZxPtr.h>
#include <zx/curves/ZxgCurve.h>
#include <zx/geom/ZxgInterval.h>
#include <zx/model/ZxCoordinateSystem.h>
#include <zx/model/ZxRepresentationItem.h>

class ZxTransformation3d;

// One answer of ZxCurve::ComputeMinimumDistance: the distance first, the squared distance
// second, a reserved double third, the parameter on the first curve fourth and on the second
// fifth, then the two points.
struct ZxCurveDistanceRecord
{
  double distance = 0.0;
  double squaredDistance = 0.0;
  double reserved = 0.0;
  double parameter1 = 0.0;
  double parameter2 = 0.0;
  ZxgVector3d point1;
  ZxgVector3d point2;
};
static_assert(offsetof(ZxCurveDistanceRecord, parameter1) == 3 * sizeof(double), "fourth double");

// A curve item (type 1000052): it owns its geometric curve (a counted reference) and is placed in
// the model by its transformation (the placement reference of the item; none means the identity).
// Its trim interval starts as the curve's own interval. The unit factor scales the curve's
// coordinates into model units (1.0: none).
class ZX_KERNEL_API ZxCurve : public ZxRepresentationItem
{
public:
  // geometry may be null (an empty item); transformation may be null (not placed).
  ZxCurve(ZxgCurve* geometry, ZxTransformation3d* transformation);
  ZxCurve(const ZxCurve&) = delete;
  ZxCurve& operator=(const ZxCurve&) = delete;
  ~ZxCurve() override;

  int GetType() const override { return ZxTypeId_Curve; }
  bool IsKindOf(int typeId) const override { return typeId == ZxTypeId_Curve || ZxRepresentationItem::IsKindOf(typeId); }

  // True when the item's curve is a composite curve (type 14313).
  bool IsComposite() const;
  static bool IsComposite(const ZxCurve& item) { return item.IsComposite(); }

  ZxgCurve* GetGeometry() const { return m_geometry.Get(); }
  const ZxgInterval& GetInterval() const { return m_interval; }
  // Trims the item (not its curve): 0, or -1 for an empty interval.
  int SetInterval(const ZxgInterval& interval);
  double GetUnitFactor() const { return m_unitFactor; }
  void SetUnitFactor(double factor) { m_unitFactor = factor; }
  // The coordinate system the curve is placed in (held counted; may be null).
  void SetCoordinateSystem(const ZxCoordinateSystem* system)
  {
    m_coordinateSystem = const_cast<ZxCoordinateSystem*>(system);
  }
  static void SetCoordinateSystem(ZxCurve& curve, const ZxCoordinateSystem* system) { curve.SetCoordinateSystem(system); }
  const ZxCoordinateSystem* GetCoordinateSystem() const { return m_coordinateSystem.Get(); }

  // Minimum distance between curve1 over interval1 and curve2 over interval2 (empty intervals:
  // the curves' own). Without allLocal the answer is the global minimum (one record); with it
  // every local minimum of the distance over the two intervals, nearest first. *tolerance (may be
  // null) is the precision of the answers. Records are appended; 0 when the search ran, -1 for a
  // null curve or a curve that cannot be evaluated.
  static int ComputeMinimumDistance(const ZxgCurve* curve1, const ZxgInterval& interval1, const ZxgCurve* curve2,
                                    const ZxgInterval& interval2, const double* tolerance, bool allLocal,
                                    ZxTStructArray<ZxCurveDistanceRecord>& answers, const void* reserved = nullptr);

  // The item's own closed box: its curve's box over the trim interval.
  int ComputeBox(ZxgBoundingBox& box, int options) const override;

private:
  ZxPtr<ZxgCurve> m_geometry;
  ZxgInterval m_interval;
  double m_unitFactor = 1.0;
  ZxPtr<ZxCoordinateSystem> m_coordinateSystem;
};

// The geometry record of a curve item: its curve (not owned), its trim interval and the item as
// the context that ZxCompositeCurve::GetCurves takes (a reference, only handed on).
class ZX_KERNEL_API ZxCurveGeometry
{
public:
  explicit ZxCurveGeometry(const ZxCurve& item);
  ~ZxCurveGeometry() = default;

  double GetUnitFactor() const { return m_unitFactor; }

  const ZxgCurve* curve = nullptr;
  ZxgInterval interval;
  ZxRepresentationItem* context = nullptr;

private:
  double m_unitFactor = 1.0;
};

// Kernel services of composite curve items.
class ZX_KERNEL_API ZxCompositeCurve
{
public:
  // The handle that GetCurve takes, made from a geometry record's context (the composite item).
  // Answers 0 (-1 for a null context).
  static int GetCurves(const ZxPtr<ZxRepresentationItem>& context, ZxPtr<ZxRepresentationItem>& curves);
  // A new curve item for one segment: a copy of the basis curve trimmed to *interval (null: its
  // own), with the unit factor of the composite item that curves stands for (no placement: the
  // caller gives it the composite's). 0, or -1 (out null) when the copy cannot be made or
  // trimmed.
  static int GetCurve(const ZxgCurve* basis, const ZxgInterval* interval, const ZxPtr<ZxRepresentationItem>& curves,
                      ZxPtr<ZxRepresentationItem>& out);
};
