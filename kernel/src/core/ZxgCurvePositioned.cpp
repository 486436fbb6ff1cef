/*
 * Evaluates and transforms curves that are defined in a local frame. A parameter is first mapped
 * to the internal one, the derived class evaluates in local coordinates through EvaluateLocal, and
 * m_transfo then scales and places the result. Transform folds a further placement into that frame
 * and gives up when the axes in use would no longer be orthogonal. Copies get a parametrization
 * object of their own, so changing one curve's does not affect the other.
 */
#include <cmath>

#include <zx/curves/ZxgPositionedCurve.h>

namespace
{
double Dot(const ZxgVector3d& a, const ZxgVector3d& b)
{
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
ZxgVector3d Cross(const ZxgVector3d& a, const ZxgVector3d& b)
{
  return ZxgVector3d(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
} // namespace

namespace zx::detail
{
// Completes a right-handed frame around z, which must have unit length because the projection
// below does not divide by it. For z = (0, 0, 1) it gives x = (1, 0, 0) and y = (0, 1, 0).
void CompleteFrame(const ZxgVector3d& z, ZxgVector3d& x, ZxgVector3d& y)
{
  const double ax = std::fabs(z.x), ay = std::fabs(z.y), az = std::fabs(z.z);
  // Starts from the coordinate axis least aligned with z, so that removing the part along z leaves
  // a vector well away from zero.
  ZxgVector3d w = ax <= ay && ax <= az ? ZxgVector3d::UnitX : (ay <= az ? ZxgVector3d::UnitY : ZxgVector3d::UnitZ);
  const double along = Dot(w, z);
  x = ZxgVector3d(w.x - along * z.x, w.y - along * z.y, w.z - along * z.z);
  x.Normalize();
  y = Cross(z, x);
}
} // namespace zx::detail

ZxgPositionedCurve::ZxgPositionedCurve() : m_parametrization(ZxgParametrization::Create(1.0, 0.0, 0.0, 0.0)) {}

ZxgPositionedCurve::ZxgPositionedCurve(const ZxgPositionedCurve& source)
  : ZxgCurve(source), m_transfo(source.m_transfo)
{
  const ZxgParametrization* p = source.m_parametrization.Get();
  m_parametrization = p ? ZxgParametrization::Create(p->factor, p->offset, p->period, p->periodStart) : nullptr;
}

ZxgPositionedCurve& ZxgPositionedCurve::operator=(const ZxgPositionedCurve& source)
{
  if (this != &source)
  {
    ZxgCurve::operator=(source);
    m_transfo = source.m_transfo;
    const ZxgParametrization* p = source.m_parametrization.Get();
    m_parametrization = p ? ZxgParametrization::Create(p->factor, p->offset, p->period, p->periodStart) : nullptr;
  }
  return *this;
}

void ZxgPositionedCurve::SetParametrization(double factor, double offset, double period, double periodStart)
{
  m_parametrization = ZxgParametrization::Create(factor, offset, period, periodStart);
}

int ZxgPositionedCurve::EvaluateAt(double t, int order, ZxgVector3d out[]) const
{
  // The limit of 3 matches the four entries of the local array.
  if (order < 0 || order > 3 || m_parametrization.IsNull())
    return -1;
  const double factor = m_parametrization->factor;
  ZxgVector3d local[4];
  const int status = EvaluateLocal(m_parametrization->ToInternal(t), order, local);
  if (status != 0)
    return status;
  out[0] = m_transfo.MapPoint(local[0]);
  double chain = 1.0;
  for (int k = 1; k <= order; ++k)
  {
    // Chain rule: the derivative of order k is multiplied by factor to the power k. A factor of
    // 0.5 scales the second derivative by 0.25.
    chain *= factor;
    const ZxgVector3d v = m_transfo.MapVector(local[k]);
    out[k] = ZxgVector3d(chain * v.x, chain * v.y, chain * v.z);
  }
  return 0;
}

// Compares just the scales of the axes the curve uses, and by magnitude, so a mirror such as (2,
// -2, 1) with two used axes still counts as uniform.
bool ZxgPositionedCurve::IsUniformlyScaled() const
{
  const ZxgVector3d& s = m_transfo.scale;
  const int used = GetUsedAxisCount();
  if (used >= 2 && std::fabs(s.y) != std::fabs(s.x))
    return false;
  if (used >= 3 && std::fabs(s.z) != std::fabs(s.x))
    return false;
  return true;
}

// Returns -1 without changing the curve when the result cannot be held as an orthogonal frame with
// scales, since m_transfo is assigned last.
int ZxgPositionedCurve::Transform(const ZxgAxis2Placement& placement, const ZxgVector3d* scale)
{
  // Images of the scaled local axes; they must stay orthogonal on the axes the curve uses.
  const ZxgVector3d* axes[3] = {&m_transfo.placement.xAxis, &m_transfo.placement.yAxis, &m_transfo.placement.zAxis};
  const double oldScale[3] = {m_transfo.scale.x, m_transfo.scale.y, m_transfo.scale.z};
  ZxgVector3d images[3];
  double lengths[3];
  const int used = GetUsedAxisCount();
  for (int i = 0; i < 3; ++i)
  {
    const ZxgVector3d v(axes[i]->x * oldScale[i], axes[i]->y * oldScale[i], axes[i]->z * oldScale[i]);
    images[i] = zx::detail::PlacementMapVector(placement, scale, v);
    lengths[i] = std::sqrt(Dot(images[i], images[i]));
    // A used axis that collapses or overflows is refused. An unused one may do so, because it is
    // rebuilt below.
    if (i < used && !(lengths[i] > 0.0 && std::isfinite(lengths[i])))
      return -1;
  }
  for (int i = 0; i < used; ++i)
  {
    for (int j = i + 1; j < used; ++j)
    {
      // Relative to the lengths, this bounds the cosine of the angle. Images (1, 2, 0) and (-1, 2,
      // 0) have the dot product 3 and are refused.
      if (std::fabs(Dot(images[i], images[j])) > 1e-12 * lengths[i] * lengths[j])
        return -1;
    }
  }
  ZxgTransfo next;
  next.placement.location = zx::detail::PlacementMapPoint(placement, scale, m_transfo.placement.location);
  ZxgVector3d unit[3];
  double newScale[3] = {1.0, 1.0, 1.0};
  for (int i = 0; i < used; ++i)
  {
    unit[i] = ZxgVector3d(images[i].x / lengths[i], images[i].y / lengths[i], images[i].z / lengths[i]);
    // The images already carry the sign of the old scale, so the lengths become positive scales
    // and the sign moves into the axis.
    newScale[i] = lengths[i];
  }
  if (used == 1)
  {
    // The line's axis is x: y and z complete it (CompleteFrame gives y perpendicular to x).
    zx::detail::CompleteFrame(unit[0], unit[1], unit[2]);
  }
  else if (used == 2)
  {
    unit[2] = Cross(unit[0], unit[1]);
  }
  else
  {
    // Keep the frame right-handed: a mirror goes into the sign of the z scale.
    if (Dot(Cross(unit[0], unit[1]), unit[2]) < 0.0)
    {
      // Reversing both the axis and its scale leaves their product, and so the curve, unchanged.
      unit[2] = ZxgVector3d(-unit[2].x, -unit[2].y, -unit[2].z);
      newScale[2] = -newScale[2];
    }
  }
  next.placement.xAxis = unit[0];
  next.placement.yAxis = unit[1];
  next.placement.zAxis = unit[2];
  next.scale = ZxgVector3d(newScale[0], newScale[1], newScale[2]);
  if (used < 3)
    next.scale.z = 1.0;
  if (used < 2)
    next.scale.y = 1.0;
  m_transfo = next;
  return 0;
}
