#pragma once
#include <zx/curves/ZxgPositionedCurve.h>

// Helix (type 14317), a positioned curve around the Z axis of its frame. Parameter convention:
// t in degrees, 360 per turn (factor pi / 180, not periodic); with u = t * pi / 180 the local
// point is (r(u) cos(s u), r(u) sin(s u), pitch * u / (2 pi)), r(u) = radius + evolution * u / (2 pi),
// s = 1 counter-clockwise about Z, -1 clockwise. pitch is the rise per turn, evolution the radius
// change per turn. A new helix runs over one turn, [0, 360].
class ZX_KERNEL_API ZxgHelix : public ZxgPositionedCurve
{
public:
  ZxgHelix();
  // The frame is orthonormalised from the placement's X and Y axes (Z = X x Y). 0, or -1 (out
  // null) for a radius that is not positive, non-finite values or a degenerate frame.
  static int Create(const ZxgAxis2Placement& placement, double radius, double pitch, double evolution,
                    bool counterClockwise, ZxgHelix*& out);

  // A helix whose pitch changes along it: pitch at the start of its first turn, growing by
  // pitchEvolution per turn (the rise after u radians is (pitch u + pitchEvolution u^2 / (4 pi)) /
  // (2 pi)). Its pitch kind is variable. 0, or -1 as Create.
  static int CreateVariablePitch(const ZxgAxis2Placement& placement, double radius, double pitch,
                                 double pitchEvolution, double evolution, bool counterClockwise, ZxgHelix*& out);

  int GetType() const override { return ZxTypeId_Helix; }
  bool IsKindOf(int typeId) const override { return typeId == ZxTypeId_Helix || ZxgPositionedCurve::IsKindOf(typeId); }

  // Of a constant-pitch helix, in space: the orientation (true: counter-clockwise about the
  // direction), the point at the start of the interval, the axis origin and unit direction, the
  // pitch and the radius evolution per turn. 0, or -1 for a variable-pitch helix.
  int ComputeParameters(bool& orientation, double start[3], double origin[3], double direction[3], double& pitch,
                        double& radiusEvolution) const;
  // The pitch kind: false for a constant pitch, true for a helix made by CreateVariablePitch.
  bool IsVariablePitch() const { return m_variablePitch; }
  double GetRadius() const { return m_radius; }

  int EvaluateLocal(double u, int order, ZxgVector3d out[]) const override;
  int Clone(ZxgCurve*& out) const override;
  using ZxgCurve::Clone;
  void GetSamplingParameters(const ZxgInterval& interval, ZxTArray<double>& parameters) const override;

private:
  double m_radius = 1.0;
  double m_pitch = 0.0;
  double m_evolution = 0.0;
  bool m_counterClockwise = true;
  bool m_variablePitch = false;
  double m_pitchEvolution = 0.0;  // pitch change per turn (variable pitch only)
};
