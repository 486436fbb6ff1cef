// Surfaces kept as data.
#include <zx/surfaces/ZxgDataSurfaces.h>

// Evaluation fails for these surfaces, and the output is left untouched.
int ZxgDataSurface::Evaluate(const double*, int, double, bool, ZxgVector3d*, bool, bool) const { return -1; }

// A direction without a parametrization counts as not periodic.
int ZxgDataSurface::IsPeriodic(bool isU, int) const
{
  const ZxgParametrization* p = isU ? GetUParametrization() : GetVParametrization();
  return p != nullptr && p->IsPeriodic() ? 1 : 0;
}

// There is no status to report through, so the point and both derivatives are set to the origin
// vector.
void ZxgDataSurface::Compute(double, double, ZxgVector3d& p, ZxgVector3d& du, ZxgVector3d& dv) const
{
  p = ZxgVector3d::Origin;
  du = ZxgVector3d::Origin;
  dv = ZxgVector3d::Origin;
}

int ZxgSurfOfRevolution::GetData(ZxgCurve*& basisCurve, ZxgVector3d& axisOrigin, ZxgVector3d& axisDirection) const
{
  // This is the curve the surface itself holds, not a clone, so changes made through it alter the
  // surface.
  basisCurve = m_basisCurve.Get();
  axisOrigin = m_axisOrigin;
  axisDirection = m_axisDirection;
  return 0;
}

// Adds the reference direction, which GetData does not give.
void ZxgSurfOfRevolution::GetAxisData(ZxgVector3d axis[3]) const
{
  axis[0] = m_axisOrigin;
  axis[1] = m_axisDirection;
  axis[2] = m_referenceDirection;
}

int ZxgSurfOfExtrusion::GetData(ZxgCurve*& basisCurve, ZxgVector3d& vector) const
{
  basisCurve = m_basisCurve.Get();
  vector = m_vector;
  return 0;
}

int ZxgRuledSurface::GetData(ZxgCurve*& first, ZxgCurve*& second) const
{
  first = m_first.Get();
  second = m_second.Get();
  return 0;
}
