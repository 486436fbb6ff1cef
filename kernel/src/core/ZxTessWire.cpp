// Wire (polyline) tessellations of curves.

#include <zx/curves/ZxgChain.h>
#include <zx/tess/ZxGraphicParameters.h>
#include <zx/tess/ZxStoredWTessData.h>

ZxStoredWTessData::~ZxStoredWTessData() = default;

// Size in bytes, at four per float and four per index: 10 points without indices give 30 floats,
// so 120.
std::uint32_t ZxStoredWTessData::GetDataSize() const
{
  return 4u * points.GetCount() + 4u * indices.GetCount();
}

namespace
{
// Builds the wire from the sample positions, rounded to float and in sample order. An empty sample
// list gives null, not an empty wire; otherwise the caller gets a new object.
ZxStoredWTessData* MakeWire(const ZxTArray<ZxgCurveSample>& samples)
{
  if (samples.GetCount() == 0)
    return nullptr;
  ZxStoredWTessData* wire = new ZxStoredWTessData();
  if (wire == nullptr)
    return nullptr;
  wire->points.SetCapacity(3 * samples.GetCount());
  for (const ZxgCurveSample& sample : samples)
    wire->AddPoint(float(sample.point.x), float(sample.point.y), float(sample.point.z));
  return wire;
}
} // namespace

ZxStoredWTessData* ZxStoredWTessData::TessellateCurve(const ZxgCurve& curve, const ZxgInterval* interval,
                                                      double chordHeight, double angleDegrees,
                                                      double diagonalDivisor)
{
  ZxTArray<ZxgCurveSample> samples;
  // The leading :: is needed: inside the class the plain name finds only the members, which hide
  // the free function that fills the samples.
  if (::TessellateCurve(curve, interval, chordHeight, angleDegrees, diagonalDivisor, samples) != 0)
    return nullptr;
  return MakeWire(samples);
}

ZxStoredWTessData* ZxStoredWTessData::TessellateCurve(const ZxgCurve& curve, const ZxgInterval* interval,
                                                      const ZxGraphicParameters& parameters)
{
  ZxTArray<ZxgCurveSample> samples;
  // A failed tessellation and one without samples both end in null, so the caller cannot tell them
  // apart.
  if (::TessellateCurve(curve, interval, parameters, samples) != 0)
    return nullptr;
  return MakeWire(samples);
}
