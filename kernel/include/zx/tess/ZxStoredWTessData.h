#pragma once
#include <cstdint>

#include <zx/base/ZxExport.h>
#include <zx/containers/ZxTArray.h>
#include <zx/tess/ZxStoredTessData.h>

class ZxGraphicParameters;
class ZxgCurve;
class ZxgInterval;

// A wire (polyline) tessellation (type 1000219): the points of one polyline in the stored
// coordinate array, three floats per point, in polyline order from the first to the last. It has
// no face records. The index array is the wire's own (left empty by TessellateCurve: the polyline
// is then the points in their order).
class ZX_KERNEL_API ZxStoredWTessData : public ZxStoredTessData
{
public:
  ZxStoredWTessData() = default;
  ZxStoredWTessData(const ZxStoredWTessData&) = default;
  ~ZxStoredWTessData() override;

  int GetType() const override { return ZxTypeId_WireTessData; }
  bool IsKindOf(int typeId) const override
  {
    return typeId == ZxTypeId_WireTessData || ZxStoredTessData::IsKindOf(typeId);
  }

  // Number of points of the polyline.
  std::uint32_t GetNumberOfPoints() const { return points.GetCount() / 3; }
  // Bytes held by the stored arrays: the coordinates (four bytes a float) and the index array.
  virtual std::uint32_t GetDataSize() const;
  // ComputeBox (inherited): the box of every point under a matrix (null: none); -1 when empty.

  // A new wire tessellation (count 0, owned by the caller) of curve over *interval (null: the
  // curve's own), sampled so that every chord stays within chordHeight of the curve and the
  // tangent turns by at most angleDegrees between two points (non-positive: no angle test);
  // chordHeight 0 takes the curve box's diagonal divided by diagonalDivisor. Null when the curve
  // cannot be evaluated or gives no point.
  static ZxStoredWTessData* TessellateCurve(const ZxgCurve& curve, const ZxgInterval* interval, double chordHeight,
                                            double angleDegrees, double diagonalDivisor = 600.0);
  // The same with the record's chord height, angular deflection and diagonal divisor.
  static ZxStoredWTessData* TessellateCurve(const ZxgCurve& curve, const ZxgInterval* interval,
                                            const ZxGraphicParameters& parameters);

  ZxTArray<std::uint32_t> indices;
};
