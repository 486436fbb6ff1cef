#include <cmath>

#include <zx/surfaces/ZxgElementarySurfaces.h>

namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr double kDegree = kPi / 180.0;

ZxgVector3d Add(const ZxgVector3d& a, const ZxgVector3d& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
ZxgVector3d Scale(const ZxgVector3d& a, double s) { return {a.x * s, a.y * s, a.z * s}; }
ZxgVector3d Cross(const ZxgVector3d& a, const ZxgVector3d& b)
{
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Length(const ZxgVector3d& a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }

bool IsBounded(const ZxgDomain& d)
{
  return std::isfinite(d.umin) && std::isfinite(d.umax) && std::isfinite(d.vmin) && std::isfinite(d.vmax) &&
         d.umin <= d.umax && d.vmin <= d.vmax && std::fabs(d.umin) < ZxgInfiniteParameter &&
         std::fabs(d.umax) < ZxgInfiniteParameter && std::fabs(d.vmin) < ZxgInfiniteParameter &&
         std::fabs(d.vmax) < ZxgInfiniteParameter;
}

// Box of the surface sampled on an n x n grid of the domain, widened by margin on every side.
void SampledBox(const ZxgSurface& s, const ZxgDomain& d, int n, double margin, ZxgBoundingBox& box)
{
  box.SetEmpty();
  for (int i = 0; i <= n; ++i)
  {
    for (int j = 0; j <= n; ++j)
    {
      const double uv[2] = {d.umin + (d.umax - d.umin) * i / n, d.vmin + (d.vmax - d.vmin) * j / n};
      ZxgVector3d p;
      if (s.EvaluatePoint(uv, p) == 0)
        box.AddPoint(p, true);
    }
  }
  for (int k = 0; k < 3; ++k)
  {
    box.min[k] -= margin;
    box.max[k] += margin;
  }
}

// Largest distance between an arc of the given radius and angle step (degrees) and its chord.
double Sagitta(double radius, double stepDegrees) { return std::fabs(radius) * (1.0 - std::cos(0.5 * stepDegrees * kDegree)); }

double LargestScale(const double s[3]) { return std::fmax(std::fabs(s[0]), std::fmax(std::fabs(s[1]), std::fabs(s[2]))); }

constexpr int kBoxSamples = 32;
} // namespace

// ---- ZxgSurface ------------------------------------------------------------------------------

int ZxgSurface::Evaluate(const double uv[2], int order, double, bool, ZxgVector3d* results, bool, bool) const
{
  if (uv == nullptr || results == nullptr || order < 0 || order > 1 || !std::isfinite(uv[0]) || !std::isfinite(uv[1]))
    return -1;
  ZxgVector3d p, du, dv;
  Compute(uv[0], uv[1], p, du, dv);
  results[0] = p;
  if (order == 1)
  {
    results[1] = du;
    results[2] = dv;
  }
  return 0;
}

int ZxgSurface::EvaluatePoint(const double uv[2], ZxgVector3d& point) const
{
  return Evaluate(uv, 0, 0.0, false, &point, false, false);
}

int ZxgSurface::GetNormal(const double uv[2], double tolerance, int, ZxgVector3d& normal) const
{
  ZxgVector3d r[3];
  if (Evaluate(uv, 1, tolerance, false, r, false, false) != 0)
    return -1;
  ZxgVector3d n = Cross(r[1], r[2]);
  const double length = Length(n);
  if (!(length > std::fmax(tolerance, 0.0) * Length(r[1]) * Length(r[2])) || n.Normalize() != 0)
    return -1;
  normal = n;
  return 0;
}

int ZxgSurface::IsPeriodic(bool, int) const { return 0; }

int ZxgSurface::ComputeBox(const ZxgDomain& domain, ZxgBoundingBox& box) const
{
  box.SetEmpty();
  (void)domain;
  return -1;
}

// ---- ZxgPositionedSurface ----------------------------------------------------------------------

ZxgVector3d ZxgPositionedSurface::ToWorld(double x, double y, double z) const
{
  return Add(m_placement.location, ToWorldDirection(x, y, z));
}

ZxgVector3d ZxgPositionedSurface::ToWorldDirection(double x, double y, double z) const
{
  return Add(Add(Scale(m_placement.xAxis, m_scales[0] * x), Scale(m_placement.yAxis, m_scales[1] * y)),
             Scale(m_placement.zAxis, m_scales[2] * z));
}

// ---- ZxgPlane ----------------------------------------------------------------------------------

ZxgDomain ZxgPlane::GetDomain() const
{
  return {-ZxgInfiniteParameter, -ZxgInfiniteParameter, ZxgInfiniteParameter, ZxgInfiniteParameter};
}

void ZxgPlane::Compute(double u, double v, ZxgVector3d& p, ZxgVector3d& du, ZxgVector3d& dv) const
{
  p = ToWorld(u, v, 0.0);
  du = ToWorldDirection(1.0, 0.0, 0.0);
  dv = ToWorldDirection(0.0, 1.0, 0.0);
}

int ZxgPlane::ComputeBox(const ZxgDomain& domain, ZxgBoundingBox& box) const
{
  box.SetEmpty();
  if (!IsBounded(domain))
    return -1;
  const double us[2] = {domain.umin, domain.umax};
  const double vs[2] = {domain.vmin, domain.vmax};
  for (double u : us)
    for (double v : vs)
      box.AddPoint(ToWorld(u, v, 0.0), true);
  return 0;
}

ZxgSurface* ZxgPlane::Clone() const { return new ZxgPlane(*this); }

int ZxgPlane::GetData(ZxgAxis2Placement& placement, double scales[3]) const
{
  placement = m_placement;
  GetScales(scales);
  return 0;
}

// ---- ZxgCylinder -------------------------------------------------------------------------------

ZxgDomain ZxgCylinder::GetDomain() const { return {0.0, -ZxgInfiniteParameter, 360.0, ZxgInfiniteParameter}; }

int ZxgCylinder::IsPeriodic(bool isU, int) const { return isU ? 1 : 0; }

void ZxgCylinder::Compute(double u, double v, ZxgVector3d& p, ZxgVector3d& du, ZxgVector3d& dv) const
{
  const double c = std::cos(u * kDegree), s = std::sin(u * kDegree);
  p = ToWorld(m_radius * c, m_radius * s, v);
  du = ToWorldDirection(-m_radius * s * kDegree, m_radius * c * kDegree, 0.0);
  dv = ToWorldDirection(0.0, 0.0, 1.0);
}

ZxgSurface* ZxgCylinder::Clone() const { return new ZxgCylinder(*this); }

int ZxgCylinder::GetData(ZxgAxis2Placement& placement, double& radius, double scales[3]) const
{
  placement = m_placement;
  radius = m_radius;
  GetScales(scales);
  return 0;
}

// ---- ZxgCone -----------------------------------------------------------------------------------

ZxgDomain ZxgCone::GetDomain() const { return {0.0, -ZxgInfiniteParameter, 360.0, ZxgInfiniteParameter}; }

int ZxgCone::IsPeriodic(bool isU, int) const { return isU ? 1 : 0; }

void ZxgCone::Compute(double u, double v, ZxgVector3d& p, ZxgVector3d& du, ZxgVector3d& dv) const
{
  const double c = std::cos(u * kDegree), s = std::sin(u * kDegree);
  const double sa = std::sin(m_semiAngle), ca = std::cos(m_semiAngle);
  const double r = m_radius + v * sa;
  p = ToWorld(r * c, r * s, v * ca);
  du = ToWorldDirection(-r * s * kDegree, r * c * kDegree, 0.0);
  dv = ToWorldDirection(sa * c, sa * s, ca);
}

ZxgSurface* ZxgCone::Clone() const { return new ZxgCone(*this); }

int ZxgCone::GetData(ZxgAxis2Placement& placement, double& radius, double& semiAngle, bool& reversed,
                     double scales[3]) const
{
  placement = m_placement;
  radius = m_radius;
  semiAngle = m_semiAngle;
  reversed = m_reversed;
  GetScales(scales);
  return 0;
}

// ---- ZxgSphere ---------------------------------------------------------------------------------

ZxgDomain ZxgSphere::GetDomain() const { return {0.0, -90.0, 360.0, 90.0}; }

int ZxgSphere::IsPeriodic(bool isU, int) const { return isU ? 1 : 0; }

void ZxgSphere::Compute(double u, double v, ZxgVector3d& p, ZxgVector3d& du, ZxgVector3d& dv) const
{
  const double cu = std::cos(u * kDegree), su = std::sin(u * kDegree);
  const double cv = std::cos(v * kDegree), sv = std::sin(v * kDegree);
  const double r = m_radius;
  p = ToWorld(r * cv * cu, r * cv * su, r * sv);
  du = ToWorldDirection(-r * cv * su * kDegree, r * cv * cu * kDegree, 0.0);
  dv = ToWorldDirection(-r * sv * cu * kDegree, -r * sv * su * kDegree, r * cv * kDegree);
}

int ZxgSphere::GetNormal(const double uv[2], double tolerance, int flag, ZxgVector3d& normal) const
{
  if (m_scales[0] != m_scales[1] || m_scales[1] != m_scales[2])
    return ZxgSurface::GetNormal(uv, tolerance, flag, normal);
  if (uv == nullptr || !std::isfinite(uv[0]) || !std::isfinite(uv[1]) || !(m_radius != 0.0))
    return -1;
  const double cu = std::cos(uv[0] * kDegree), su = std::sin(uv[0] * kDegree);
  const double cv = std::cos(uv[1] * kDegree), sv = std::sin(uv[1] * kDegree);
  // dS/du x dS/dv is the unit radial direction of the frame, whatever the signs of the radius
  // and of the scale, turned inwards by a left-handed frame.
  const ZxgAxis2Placement& f = m_placement;
  ZxgVector3d n = Add(Add(Scale(f.xAxis, cv * cu), Scale(f.yAxis, cv * su)), Scale(f.zAxis, sv));
  if (n.Normalize() != 0)
    return -1;
  const ZxgVector3d xy = Cross(f.xAxis, f.yAxis);
  if (xy.x * f.zAxis.x + xy.y * f.zAxis.y + xy.z * f.zAxis.z < 0.0)
    n = Scale(n, -1.0);
  normal = n;
  return 0;
}

ZxgSurface* ZxgSphere::Clone() const { return new ZxgSphere(*this); }

int ZxgSphere::GetData(ZxgAxis2Placement& placement, double& radius, double scales[3]) const
{
  placement = m_placement;
  radius = m_radius;
  GetScales(scales);
  return 0;
}

// ---- ZxgTorus ----------------------------------------------------------------------------------

ZxgDomain ZxgTorus::GetDomain() const { return {0.0, 0.0, 360.0, 360.0}; }

int ZxgTorus::IsPeriodic(bool, int) const { return 1; }

void ZxgTorus::Compute(double u, double v, ZxgVector3d& p, ZxgVector3d& du, ZxgVector3d& dv) const
{
  const double cu = std::cos(u * kDegree), su = std::sin(u * kDegree);
  const double cv = std::cos(v * kDegree), sv = std::sin(v * kDegree);
  const double R = m_majorRadius, r = m_minorRadius;
  const double w = R + r * cv;
  p = ToWorld(w * cu, w * su, r * sv);
  du = ToWorldDirection(-w * su * kDegree, w * cu * kDegree, 0.0);
  dv = ToWorldDirection(-r * sv * cu * kDegree, -r * sv * su * kDegree, r * cv * kDegree);
}

ZxgSurface* ZxgTorus::Clone() const { return new ZxgTorus(*this); }

int ZxgTorus::GetData(ZxgAxis2Placement& placement, double& majorRadius, double& minorRadius, double scales[3]) const
{
  placement = m_placement;
  majorRadius = m_majorRadius;
  minorRadius = m_minorRadius;
  GetScales(scales);
  return 0;
}

// ---- boxes of the revolved kinds ---------------------------------------------------------------
// The surface is sampled on a grid; each angle step leaves the true arc at most one sagitta away
// from the chord between samples, so the sampled box widened by the sagittas holds the surface.

namespace
{
int RevolvedBox(const ZxgSurface& s, const ZxgDomain& d, double uRadius, bool uAngle, double vRadius, bool vAngle,
                const double scales[3], ZxgBoundingBox& box)
{
  box.SetEmpty();
  if (!IsBounded(d))
    return -1;
  double margin = 0.0;
  if (uAngle)
    margin += Sagitta(uRadius, (d.umax - d.umin) / kBoxSamples);
  if (vAngle)
    margin += Sagitta(vRadius, (d.vmax - d.vmin) / kBoxSamples);
  SampledBox(s, d, kBoxSamples, margin * LargestScale(scales), box);
  return box.IsValid() ? 0 : -1;
}
} // namespace

int ZxgCylinder::ComputeBox(const ZxgDomain& domain, ZxgBoundingBox& box) const
{
  return RevolvedBox(*this, domain, m_radius, true, 0.0, false, m_scales, box);
}

int ZxgCone::ComputeBox(const ZxgDomain& domain, ZxgBoundingBox& box) const
{
  const double sa = std::sin(m_semiAngle);
  const double r = std::fmax(std::fabs(m_radius + domain.vmin * sa), std::fabs(m_radius + domain.vmax * sa));
  return RevolvedBox(*this, domain, r, true, 0.0, false, m_scales, box);
}

int ZxgSphere::ComputeBox(const ZxgDomain& domain, ZxgBoundingBox& box) const
{
  return RevolvedBox(*this, domain, m_radius, true, m_radius, true, m_scales, box);
}

int ZxgTorus::ComputeBox(const ZxgDomain& domain, ZxgBoundingBox& box) const
{
  return RevolvedBox(*this, domain, std::fabs(m_majorRadius) + std::fabs(m_minorRadius), true, m_minorRadius, true,
                     m_scales, box);
}
