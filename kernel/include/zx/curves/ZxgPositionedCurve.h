#pragma once
#include <zx/curves/ZxgCurve.h>

// A curve given by a canonical form in a local frame (ZxgTransfo: placement and three scale
// factors) and a parametrization (ZxgParametrization: u = factor * t + offset) from the caller's
// parameter t to the canonical parameter u. Type 14300, the base of lines, conics, helices and the
// data curves. Transform composes the frames, so the canonical data (radii, focal distance, pitch)
// never change under a move; a scale that would shear the used axes is refused.
class ZX_KERNEL_API ZxgPositionedCurve : public ZxgCurve
{
public:
  ZxgPositionedCurve();
  ZxgPositionedCurve(const ZxgPositionedCurve& source);
  ZxgPositionedCurve& operator=(const ZxgPositionedCurve& source);
  ~ZxgPositionedCurve() override = default;

  int GetType() const override { return ZxTypeId_PositionedCurve; }
  bool IsKindOf(int typeId) const override { return typeId == ZxTypeId_PositionedCurve || ZxgCurve::IsKindOf(typeId); }

  // Canonical point and derivatives (with respect to u) in the local frame, order 0 to 3.
  virtual int EvaluateLocal(double u, int order, ZxgVector3d out[]) const = 0;
  int EvaluateAt(double t, int order, ZxgVector3d out[]) const override;

  int Transform(const ZxgAxis2Placement& placement, const ZxgVector3d* scale = nullptr) override;
  using ZxgCurve::Transform;
  ZxgTransfo GetTransfo() const override { return m_transfo; }
  const ZxgParametrization* GetParametrization() const override { return m_parametrization.Get(); }

  // Replaces the frame and the parametrization (the caller keeps the axes orthonormal).
  void SetTransfo(const ZxgTransfo& transfo) { m_transfo = transfo; }
  void SetParametrization(double factor, double offset, double period, double periodStart);

protected:
  // How many local axes the canonical form uses: 1 (x only), 2 (x and y) or 3.
  virtual int GetUsedAxisCount() const { return 3; }
  bool IsUniformlyScaled() const;

  ZxgTransfo m_transfo;
  ZxPtr<ZxgParametrization> m_parametrization;
};

namespace zx::detail
{
// Two unit vectors completing the unit vector z to a right-handed orthonormal frame (x, y, z);
// x is built from the world axis least aligned with z.
ZX_KERNEL_API void CompleteFrame(const ZxgVector3d& z, ZxgVector3d& x, ZxgVector3d& y);
} // namespace zx::detail
