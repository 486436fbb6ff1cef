#pragma once
#include <cstdint>

#include <zx/curves/ZxgCompositeCurve.h>

class ZxGraphicParameters;

// Joins curves whose ends meet within tolerance into connected chains. Every chain is a new
// composite curve (count 0, owned by the caller), even a chain of one curve; it takes a counted
// reference on each of its members, so members that nobody else holds now belong to their chain.
// Chains are built in the order of their first curve: from a curve not yet used, the chain grows
// at its end, then at its start, each time by the unused curve whose nearer end is nearest (the
// first such curve on a tie), reversed where its end meets the chain's end; it stops when no end
// lies within tolerance or the chain closes (its two ends within tolerance: the closed flag). A
// curve whose own ends meet is a closed chain by itself. Answers 0 with the chains; -1 (nothing
// made) for a null curve, a curve whose ends cannot be evaluated or a negative tolerance.
ZX_KERNEL_API int ChainCurves(const ZxTArray<ZxgCurve*>& curves, const double& tolerance, ZxTArray<ZxgCurve*>& chains);

// A sample of TessellateCurve: the parameter first, then the point.
struct ZxgCurveSample
{
  double parameter = 0.0;
  ZxgVector3d point;
};

// The most samples one call of TessellateCurve gives a curve.
inline constexpr std::uint32_t ZxMaxCurveSamples = 1u << 18;

// Samples of the curve over *interval (null: the curve's own) in parameter order, both ends
// included, so that the chord between two samples stays within chordHeight of the curve and the
// tangent turns by at most angleDegrees between them (a non-positive value disables that test).
// chordHeight 0 takes the curve box's diagonal divided by diagonalDivisor. The samples are
// appended. 0, or -1 when the curve cannot be evaluated, or when it would need more than
// ZxMaxCurveSamples samples (a tolerance too fine for it, or a curve that jumps), in which case
// samples is left as it was.
ZX_KERNEL_API int TessellateCurve(const ZxgCurve& curve, const ZxgInterval* interval, double chordHeight,
                                  double angleDegrees, double diagonalDivisor, ZxTArray<ZxgCurveSample>& samples);
// The same with the record's chord height (its eighth double), angular deflection in degrees
// (its ninth) and diagonal divisor (its first); the record is not changed.
ZX_KERNEL_API int TessellateCurve(const ZxgCurve& curve, const ZxgInterval* interval,
                                  const ZxGraphicParameters& parameters, ZxTArray<ZxgCurveSample>& samples);
