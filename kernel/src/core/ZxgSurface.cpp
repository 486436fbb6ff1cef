/*
 * Evaluates planes, cylinders, cones, spheres and tori, and gives their normals, domains and
 * bounding boxes. The base class checks the input and calls the Compute of each kind, which turns
 * stored parameters into internal ones, builds the point in the local frame and maps it to world
 * space through placement and scales. Derivatives are taken with respect to the stored parameters,
 * so they carry the parametrization factors. Boxes are exact for planes and whole spheres or tori,
 * and sampled with a margin for other domains.
 */
#include <cmath>
#include <utility>

#include <zx/curves/ZxgCurve.h>

#include <zx/surfaces/ZxgElementarySurfaces.h>

namespace
{
constexpr double kPi = 3.14159265358979323846;
// Factor from degrees to radians. IsConvention and the sphere's domain compare with it exactly, so
// default parametrizations must be built from this same constant.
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
  // Rejects the infinite parameter as well as real infinities, since grid steps over such a domain
  // would be useless. A domain shrunk to a line or a point passes.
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
      // Both ends are included, so n = 32 evaluates 33 x 33 points.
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

// Largest distance between an arc of the given radius and angle step (radians) and its chord.
double Sagitta(double radius, double stepRadians) { return std::fabs(radius) * (1.0 - std::cos(0.5 * stepRadians)); }

// Absolute values matter, because Transform stores a mirror as a negative z scale.
double LargestScale(const double s[3]) { return std::fmax(std::fabs(s[0]), std::fmax(std::fabs(s[1]), std::fabs(s[2]))); }

// Steps in each direction. A full turn gives steps of 11.25 degrees, and with radius 10 a sagitta
// of about 0.048.
constexpr int kBoxSamples = 32;
} // namespace

// ---- ZxgSurface ------------------------------------------------------------------------------

int ZxgSurface::Evaluate(const double uv[2], int order, double, bool, ZxgVector3d* results, bool, bool) const
{
  // Order 1 writes three vectors, so results needs room for the point and both derivatives; order
  // 0 writes one.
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
  // The cross product's length is the product of the tangent lengths and the sine of their angle,
  // so tolerance bounds that sine whatever the scale of the surface. A vanishing tangent or a NaN
  // fails the negated test too, and normal is then left as it was.
  ZxgVector3d n = Cross(r[1], r[2]);
  const double length = Length(n);
  if (!(length > std::fmax(tolerance, 0.0) * Length(r[1]) * Length(r[2])) || n.Normalize() != 0)
    return -1;
  normal = n;
  return 0;
}

int ZxgSurface::IsPeriodic(bool, int) const { return 0; }

// By default a surface refuses to be transformed; kinds with a placement override this.
int ZxgSurface::Transform(const ZxgAxis2Placement&, const double*) { return -1; }

int ZxgSurface::ComputeBox(const ZxgDomain& domain, ZxgBoundingBox& box) const
{
  box.SetEmpty();
  (void)domain;
  // The base knows no shape, so it reports failure with an empty box.
  return -1;
}

// ---- ZxgPositionedSurface ----------------------------------------------------------------------

namespace
{
ZxgParametrization* CopyParametrization(const ZxPtr<ZxgParametrization>& p)
{
  // Creates a separate object so that a copied surface does not share its parametrization with the
  // source. Null stays null.
  return p.IsNull() ? nullptr : ZxgParametrization::Create(p->factor, p->offset, p->period, p->periodStart);
}

double Dot(const ZxgVector3d& a, const ZxgVector3d& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

bool IsConvention(const ZxgParametrization* p, bool angle, bool periodic)
{
  // Exact comparison is meant for values that were stored, not calculated: any other factor,
  // offset, period or start counts as a custom parametrization.
  return p != nullptr && p->factor == (angle ? kDegree : 1.0) && p->offset == 0.0 &&
         p->period == (periodic ? 360.0 : 0.0) && p->periodStart == 0.0;
}
} // namespace

ZxgPositionedSurface::ZxgPositionedSurface() { InitParametrizations(false, false, false, false); }

ZxgPositionedSurface::ZxgPositionedSurface(const ZxgAxis2Placement& placement) : m_placement(placement)
{
  InitParametrizations(false, false, false, false);
}

ZxgPositionedSurface::ZxgPositionedSurface(const ZxgPositionedSurface& source)
  : ZxgSurface(source), m_placement(source.m_placement), m_uParametrization(CopyParametrization(source.m_uParametrization)),
    m_vParametrization(CopyParametrization(source.m_vParametrization)), m_flag(source.m_flag), m_uAngle(source.m_uAngle),
    m_uPeriodic(source.m_uPeriodic), m_vAngle(source.m_vAngle), m_vPeriodic(source.m_vPeriodic)
{
  for (int i = 0; i < 3; ++i)
    m_scales[i] = source.m_scales[i];
}

ZxgPositionedSurface& ZxgPositionedSurface::operator=(const ZxgPositionedSurface& source)
{
  if (this != &source)
  {
    ZxgSurface::operator=(source);
    m_placement = source.m_placement;
    for (int i = 0; i < 3; ++i)
      m_scales[i] = source.m_scales[i];
    m_uParametrization = CopyParametrization(source.m_uParametrization);
    m_vParametrization = CopyParametrization(source.m_vParametrization);
    m_flag = source.m_flag;
    m_uAngle = source.m_uAngle;
    m_uPeriodic = source.m_uPeriodic;
    m_vAngle = source.m_vAngle;
    m_vPeriodic = source.m_vPeriodic;
  }
  return *this;
}

void ZxgPositionedSurface::InitParametrizations(bool uAngle, bool uPeriodic, bool vAngle, bool vPeriodic)
{
  // The flags are kept as the record of this kind's convention, against which
  // HasDefaultParametrizations later compares. A periodic angle gets the factor pi / 180 and the
  // period 360, so it is stored in degrees; a length gets the factor 1 and the period 0.
  m_uAngle = uAngle;
  m_uPeriodic = uPeriodic;
  m_vAngle = vAngle;
  m_vPeriodic = vPeriodic;
  m_uParametrization = ZxgParametrization::Create(uAngle ? kDegree : 1.0, 0.0, uPeriodic ? 360.0 : 0.0, 0.0);
  m_vParametrization = ZxgParametrization::Create(vAngle ? kDegree : 1.0, 0.0, vPeriodic ? 360.0 : 0.0, 0.0);
}

const ZxgParametrization* ZxgPositionedSurface::GetUParametrization(int) const { return m_uParametrization.Get(); }
const ZxgParametrization* ZxgPositionedSurface::GetVParametrization(int) const { return m_vParametrization.Get(); }

void ZxgPositionedSurface::SetUParametrization(double factor, double offset, double period, double periodStart)
{
  // Replaces the parametrization but not the angle and periodic flags, so
  // HasDefaultParametrizations can tell that it differs from the convention.
  m_uParametrization = ZxgParametrization::Create(factor, offset, period, periodStart);
}

void ZxgPositionedSurface::SetVParametrization(double factor, double offset, double period, double periodStart)
{
  m_vParametrization = ZxgParametrization::Create(factor, offset, period, periodStart);
}

bool ZxgPositionedSurface::HasDefaultParametrizations() const
{
  return IsConvention(m_uParametrization.Get(), m_uAngle, m_uPeriodic) &&
         IsConvention(m_vParametrization.Get(), m_vAngle, m_vPeriodic);
}

void ZxgPositionedSurface::GetPeriodInterval(bool isU, double& start, double& end) const
{
  // Needs a parametrization that is not null. A period of 0 gives start equal to end.
  const ZxgParametrization& p = isU ? *m_uParametrization : *m_vParametrization;
  start = p.periodStart;
  end = p.periodStart + p.period;
}

ZxgTransfo ZxgPositionedSurface::GetTransfo() const
{
  return ZxgTransfo(m_placement, ZxgVector3d(m_scales[0], m_scales[1], m_scales[2]));
}

int ZxgPositionedSurface::Transform(const ZxgAxis2Placement& placement, const double scales[3])
{
  // Null scales mean no scaling. Work goes on in local variables until every check has passed, so
  // a refused transformation leaves the surface unchanged.
  const ZxgVector3d scale = scales != nullptr ? ZxgVector3d(scales[0], scales[1], scales[2]) : ZxgVector3d(1.0, 1.0, 1.0);
  // Images of the scaled local axes: they must stay orthogonal for the surface to keep a frame.
  const ZxgVector3d* axes[3] = {&m_placement.xAxis, &m_placement.yAxis, &m_placement.zAxis};
  ZxgVector3d images[3];
  double lengths[3];
  for (int i = 0; i < 3; ++i)
  {
    // The existing scale goes into the vector, so the length of its image is the new total scale
    // for that axis.
    const ZxgVector3d v(axes[i]->x * m_scales[i], axes[i]->y * m_scales[i], axes[i]->z * m_scales[i]);
    images[i] = zx::detail::PlacementMapVector(placement, &scale, v);
    lengths[i] = Length(images[i]);
    // A collapsed axis could not be normalized below; NaN and infinity are refused with it.
    if (!(lengths[i] > 0.0 && std::isfinite(lengths[i])))
      return -1;
  }
  for (int i = 0; i < 3; ++i)
  {
    for (int j = i + 1; j < 3; ++j)
    {
      // Dividing by both lengths would give the cosine, so the limit does not depend on size.
      // Doubling x turns the directions (1, 1, 0) and (-1, 1, 0) into (2, 1, 0) and (-2, 1, 0),
      // whose product is -3: such a shear is refused.
      if (std::fabs(Dot(images[i], images[j])) > 1e-12 * lengths[i] * lengths[j])
        return -1;
    }
  }
  ZxgVector3d unit[3];
  double next[3];
  for (int i = 0; i < 3; ++i)
  {
    unit[i] = ZxgVector3d(images[i].x / lengths[i], images[i].y / lengths[i], images[i].z / lengths[i]);
    next[i] = lengths[i];
  }
  // Keep the frame right-handed: a mirror goes into the sign of the z scale.
  if (Dot(Cross(unit[0], unit[1]), unit[2]) < 0.0)
  {
    // Axis and scale change sign together, so their product, and with it the surface, stays the
    // same. The lengths are positive, so an earlier negative z scale comes back just through this
    // test, and two mirrors cancel out.
    unit[2] = ZxgVector3d(-unit[2].x, -unit[2].y, -unit[2].z);
    next[2] = -next[2];
  }
  // Must be mapped from the old location, before the members are overwritten.
  const ZxgVector3d location = zx::detail::PlacementMapPoint(placement, &scale, m_placement.location);
  if (!std::isfinite(location.x) || !std::isfinite(location.y) || !std::isfinite(location.z))
    return -1;
  m_placement.location = location;
  m_placement.xAxis = unit[0];
  m_placement.yAxis = unit[1];
  m_placement.zAxis = unit[2];
  for (int i = 0; i < 3; ++i)
    m_scales[i] = next[i];
  return 0;
}

ZxgVector3d ZxgPositionedSurface::ToWorld(double x, double y, double z) const
{
  return Add(m_placement.location, ToWorldDirection(x, y, z));
}

ZxgVector3d ZxgPositionedSurface::ToWorldDirection(double x, double y, double z) const
{
  // Leaves out the location, as derivatives must not move with it. The result keeps the scales and
  // is not a unit vector in general.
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
  p = ToWorld(UInternal(u), VInternal(v), 0.0);
  // The chain rule brings in the factor: a step of 1 in u moves the internal parameter by
  // UFactor().
  du = ToWorldDirection(UFactor(), 0.0, 0.0);
  dv = ToWorldDirection(0.0, VFactor(), 0.0);
}

int ZxgPlane::ComputeBox(const ZxgDomain& domain, ZxgBoundingBox& box) const
{
  box.SetEmpty();
  // The plane's own domain is infinite, so callers have to pass a limited one to get a box.
  if (!IsBounded(domain))
    return -1;
  // The map from parameters to points is affine, so the four corners bound the whole patch.
  const double us[2] = {domain.umin, domain.umax};
  const double vs[2] = {domain.vmin, domain.vmax};
  for (double u : us)
    for (double v : vs)
      box.AddPoint(ToWorld(UInternal(u), VInternal(v), 0.0), true);
  return 0;
}

// Returns a new object that the caller takes over.
ZxgSurface* ZxgPlane::Clone() const { return new ZxgPlane(*this); }

int ZxgPlane::GetData(ZxgAxis2Placement& placement, double scales[3]) const
{
  placement = m_placement;
  GetScales(scales);
  return 0;
}

// ---- ZxgCylinder -------------------------------------------------------------------------------

ZxgDomain ZxgCylinder::GetDomain() const
{
  double u0, u1;
  // One full period in u from the period's start; the height has no limit.
  GetPeriodInterval(true, u0, u1);
  return {u0, -ZxgInfiniteParameter, u1, ZxgInfiniteParameter};
}

int ZxgCylinder::IsPeriodic(bool isU, int) const { return isU ? 1 : 0; }

void ZxgCylinder::Compute(double u, double v, ZxgVector3d& p, ZxgVector3d& du, ZxgVector3d& dv) const
{
  // The angle a is internal, in radians, while u is the stored parameter; fu and fv carry the
  // derivatives back to u and v.
  const double a = UInternal(u), fu = UFactor(), h = VInternal(v), fv = VFactor();
  const double c = std::cos(a), s = std::sin(a);
  p = ToWorld(m_radius * c, m_radius * s, h);
  du = ToWorldDirection(-m_radius * s * fu, m_radius * c * fu, 0.0);
  dv = ToWorldDirection(0.0, 0.0, fv);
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

ZxgDomain ZxgCone::GetDomain() const
{
  double u0, u1;
  GetPeriodInterval(true, u0, u1);
  return {u0, -ZxgInfiniteParameter, u1, ZxgInfiniteParameter};
}

int ZxgCone::IsPeriodic(bool isU, int) const { return isU ? 1 : 0; }

void ZxgCone::Compute(double u, double v, ZxgVector3d& p, ZxgVector3d& du, ZxgVector3d& dv) const
{
  const double a = UInternal(u), fu = UFactor(), w = VInternal(v), fv = VFactor();
  const double c = std::cos(a), s = std::sin(a);
  const double sa = std::sin(m_semiAngle), ca = std::cos(m_semiAngle);
  // The parameter w runs along the slanted line, not the axis. With radius 5, semi-angle 30
  // degrees and w = 2, the radius becomes 6 and the height about 1.73.
  const double r = m_radius + w * sa;
  p = ToWorld(r * c, r * s, w * ca);
  // At the apex r is 0 and this derivative vanishes, so GetNormal fails there.
  du = ToWorldDirection(-r * s * fu, r * c * fu, 0.0);
  dv = ToWorldDirection(sa * c * fv, sa * s * fv, ca * fv);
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

ZxgDomain ZxgSphere::GetDomain() const
{
  double u0, u1;
  GetPeriodInterval(true, u0, u1);
  // In degrees the limits are written out, so they are exactly -90 and 90 with no rounding from a
  // conversion.
  double v0 = -90.0, v1 = 90.0;
  if (!(VFactor() == kDegree && m_vParametrization->offset == 0.0))
  {
    // Other parametrizations convert the poles back to stored values. A negative factor reverses
    // their order, hence the swap.
    v0 = m_vParametrization->FromInternal(-0.5 * kPi);
    v1 = m_vParametrization->FromInternal(0.5 * kPi);
    if (v1 < v0)
      std::swap(v0, v1);
  }
  return {u0, v0, u1, v1};
}

int ZxgSphere::IsPeriodic(bool isU, int) const { return isU ? 1 : 0; }

void ZxgSphere::Compute(double u, double v, ZxgVector3d& p, ZxgVector3d& du, ZxgVector3d& dv) const
{
  // Here a is the longitude and b the latitude. At the poles cos(b) falls to zero, and the u
  // derivative with it.
  const double a = UInternal(u), fu = UFactor(), b = VInternal(v), fv = VFactor();
  const double cu = std::cos(a), su = std::sin(a);
  const double cv = std::cos(b), sv = std::sin(b);
  const double r = m_radius;
  p = ToWorld(r * cv * cu, r * cv * su, r * sv);
  du = ToWorldDirection(-r * cv * su * fu, r * cv * cu * fu, 0.0);
  dv = ToWorldDirection(-r * sv * cu * fv, -r * sv * su * fv, r * cv * fv);
}

int ZxgSphere::GetNormal(const double uv[2], double tolerance, int flag, ZxgVector3d& normal) const
{
  // Unequal scales make an ellipsoid, whose normal is not radial, so the general cross product is
  // used. A mirrored sphere with scales 1, 1, -1 takes this way too.
  if (m_scales[0] != m_scales[1] || m_scales[1] != m_scales[2])
    return ZxgSurface::GetNormal(uv, tolerance, flag, normal);
  if (uv == nullptr || !std::isfinite(uv[0]) || !std::isfinite(uv[1]) || !(m_radius != 0.0))
    return -1;
  const double a = UInternal(uv[0]), b = VInternal(uv[1]);
  const double cu = std::cos(a), su = std::sin(a);
  const double cv = std::cos(b), sv = std::sin(b);
  // dS/du x dS/dv is the unit radial direction of the frame, whatever the signs of the radius
  // and of the scale, turned inwards by a left-handed frame.
  const ZxgAxis2Placement& f = m_placement;
  // Built from the angles rather than the tangents, so it also works at the poles, where the u
  // tangent vanishes and the general method would fail.
  ZxgVector3d n = Add(Add(Scale(f.xAxis, cv * cu), Scale(f.yAxis, cv * su)), Scale(f.zAxis, sv));
  if (n.Normalize() != 0)
    return -1;
  const ZxgVector3d xy = Cross(f.xAxis, f.yAxis);
  // A left-handed frame and a negative product of the factors each reverse the cross product, so
  // the normal turns when exactly one of them holds.
  if ((xy.x * f.zAxis.x + xy.y * f.zAxis.y + xy.z * f.zAxis.z < 0.0) != (UFactor() * VFactor() < 0.0))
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

ZxgDomain ZxgTorus::GetDomain() const
{
  double u0, u1, v0, v1;
  GetPeriodInterval(true, u0, u1);
  // Both directions are closed, so each covers one period from its own start.
  GetPeriodInterval(false, v0, v1);
  return {u0, v0, u1, v1};
}

int ZxgTorus::IsPeriodic(bool, int) const { return 1; }

void ZxgTorus::Compute(double u, double v, ZxgVector3d& p, ZxgVector3d& du, ZxgVector3d& dv) const
{
  const double a = UInternal(u), fu = UFactor(), b = VInternal(v), fv = VFactor();
  const double cu = std::cos(a), su = std::sin(a);
  const double cv = std::cos(b), sv = std::sin(b);
  const double R = m_majorRadius, r = m_minorRadius;
  // Distance from the axis of revolution: with radii 10 and 3 it runs from 13 at b = 0 to 7 at b =
  // pi.
  const double w = R + r * cv;
  p = ToWorld(w * cu, w * su, r * sv);
  du = ToWorldDirection(-w * su * fu, w * cu * fu, 0.0);
  dv = ToWorldDirection(-r * sv * cu * fv, -r * sv * su * fv, r * cv * fv);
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
// uAngle (vAngle): the factor from the stored parameter to radians of an angle direction, 0 for
// a length direction.
int RevolvedBox(const ZxgSurface& s, const ZxgDomain& d, double uRadius, double uAngle, double vRadius, double vAngle,
                const double scales[3], ZxgBoundingBox& box)
{
  box.SetEmpty();
  if (!IsBounded(d))
    return -1;
  // One sagitta for each angle direction. A length direction passes the factor 0 and adds nothing,
  // because the surface is straight along it.
  double margin = 0.0;
  if (uAngle != 0.0)
    margin += Sagitta(uRadius, (d.umax - d.umin) / kBoxSamples * std::fabs(uAngle));
  if (vAngle != 0.0)
    margin += Sagitta(vRadius, (d.vmax - d.vmin) / kBoxSamples * std::fabs(vAngle));
  // The sagittas are in unscaled local units, so the largest scale turns them into a bound for
  // every world direction.
  SampledBox(s, d, kBoxSamples, margin * LargestScale(scales), box);
  return box.IsValid() ? 0 : -1;
}
} // namespace

int ZxgCylinder::ComputeBox(const ZxgDomain& domain, ZxgBoundingBox& box) const
{
  return RevolvedBox(*this, domain, m_radius, UFactor(), 0.0, 0.0, m_scales, box);
}

int ZxgCone::ComputeBox(const ZxgDomain& domain, ZxgBoundingBox& box) const
{
  const double sa = std::sin(m_semiAngle);
  // The signed radius is linear in v, so its largest absolute value lies at one end of the domain,
  // even when the apex is between them.
  const double r = std::fmax(std::fabs(m_radius + VInternal(domain.vmin) * sa), std::fabs(m_radius + VInternal(domain.vmax) * sa));
  return RevolvedBox(*this, domain, r, UFactor(), 0.0, 0.0, m_scales, box);
}

namespace
{
// True when the internal angles of [a, b] cover [from, to].
bool CoversAngles(double a, double b, double from, double to)
{
  // A negative factor can give a > b, so the ends are sorted first. The slack, relative to the
  // span, absorbs rounding from the conversion to radians.
  const double lo = std::fmin(a, b), hi = std::fmax(a, b), slack = 1e-12 * (to - from);
  // A full turn may start anywhere: 90 to 450 degrees covers 0 to 360. A shorter span, such as the
  // sphere's latitude from pole to pole, must also reach both of its ends.
  return hi - lo >= to - from - slack && (lo <= from + slack || to - from >= 2.0 * kPi - slack) &&
         (hi >= to - slack || to - from >= 2.0 * kPi - slack);
}

// The box of a whole sphere or torus about its frame, in closed form: along each world axis e the
// surface reaches centre +- (major |rho| + minor sqrt(rho^2 + gamma^2)), with rho the length of the
// e components of the scaled x and y axes and gamma that of the scaled z axis.
void WholeRevolvedBox(const ZxgAxis2Placement& frame, const double scales[3], double major, double minor,
                      ZxgBoundingBox& box)
{
  ZxgVector3d low, high;
  for (int k = 0; k < 3; ++k)
  {
    // These are the parts of the scaled axes along world axis k; reach squares them or takes
    // absolute values, so signs of scales do not matter.
    const double alpha = scales[0] * frame.xAxis[k], beta = scales[1] * frame.yAxis[k], gamma = scales[2] * frame.zAxis[k];
    const double rho2 = alpha * alpha + beta * beta;
    // With the frame on the world axes, unit scales and radii 10 and 3, x has rho = 1 and gamma =
    // 0 and reaches 13, while z has rho = 0 and gamma = 1 and reaches 3.
    const double reach = std::fabs(major) * std::sqrt(rho2) + std::fabs(minor) * std::sqrt(rho2 + gamma * gamma);
    low[k] = frame.location[k] - reach;
    high[k] = frame.location[k] + reach;
  }
  box = ZxgBoundingBox(low, high);
}
} // namespace

int ZxgSphere::ComputeBox(const ZxgDomain& domain, ZxgBoundingBox& box) const
{
  // The bounds are checked before the angles are converted. A whole sphere is then the torus
  // formula with major radius 0, which gives a tight box without sampling.
  if (IsBounded(domain) && CoversAngles(UInternal(domain.umin), UInternal(domain.umax), 0.0, 2.0 * kPi) &&
      CoversAngles(VInternal(domain.vmin), VInternal(domain.vmax), -0.5 * kPi, 0.5 * kPi))
  {
    WholeRevolvedBox(m_placement, m_scales, 0.0, m_radius, box);
    return 0;
  }
  // A partial patch is sampled, with the sphere's radius as the bound for its circles in both
  // directions.
  return RevolvedBox(*this, domain, m_radius, UFactor(), m_radius, VFactor(), m_scales, box);
}

int ZxgTorus::ComputeBox(const ZxgDomain& domain, ZxgBoundingBox& box) const
{
  if (IsBounded(domain) && CoversAngles(UInternal(domain.umin), UInternal(domain.umax), 0.0, 2.0 * kPi) &&
      CoversAngles(VInternal(domain.vmin), VInternal(domain.vmax), 0.0, 2.0 * kPi))
  {
    WholeRevolvedBox(m_placement, m_scales, m_majorRadius, m_minorRadius, box);
    return 0;
  }
  // The circles in u have a radius of at most the sum of both radii, reached on the outer rim,
  // while those in v have the minor radius.
  return RevolvedBox(*this, domain, std::fabs(m_majorRadius) + std::fabs(m_minorRadius), UFactor(), m_minorRadius,
                     VFactor(), m_scales, box);
}
