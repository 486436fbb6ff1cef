// Placement transformations of model items.
#include <cmath>

#include <zx/model/ZxTransformation3d.h>

namespace
{
// A null tolerance asks for an exact match; a NaN value fails under any tolerance.
bool Within(double value, double target, const double* tolerance)
{
  const double t = tolerance != nullptr ? *tolerance : 0.0;
  return std::fabs(value - target) <= t;
}
} // namespace

// General route through the matrix, for transformations without a direct way; p is both input and
// output.
int ZxTransformation3d::TransformPoint(double p[3], int asPoint) const
{
  ZxMatrix matrix;
  GetMatrix(matrix);
  ::TransformPoint(&matrix, p, p, asPoint != 0);
  return 0;
}

bool ZxTransformation3d::NeedsFaceMapOptions() const
{
  return false;
}

ZxCartesianTransformation3d::ZxCartesianTransformation3d(const ZxgAxis2Placement& placement, double uniformScale)
  : m_placement(placement), m_uniformScale(uniformScale)
{
}

ZxCartesianTransformation3d::~ZxCartesianTransformation3d() = default;

// Rotates about an axis through the origin, then translates. For axis Z and a quarter turn, the
// image of UnitX is (0, 1, 0) up to rounding. The angle is in radians, and the caller receives a
// new object.
ZxCartesianTransformation3d* ZxCartesianTransformation3d::CreateRotation(const ZxgVector3d& axis, double angle,
                                                                         const ZxgVector3d& translation)
{
  ZxgVector3d u = axis;
  u.Normalize();
  const double c = std::cos(angle), s = std::sin(angle), t = 1.0 - c;
  // Images of the unit axes under the rotation (Rodrigues' formula).
  auto rotate = [&](const ZxgVector3d& v) {
    const double d = u.x * v.x + u.y * v.y + u.z * v.z;
    const ZxgVector3d cross(u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x);
    return ZxgVector3d(v.x * c + cross.x * s + u.x * d * t, v.y * c + cross.y * s + u.y * d * t,
                       v.z * c + cross.z * s + u.z * d * t);
  };
  ZxgAxis2Placement placement;
  placement.location = translation;
  // With row vectors, the images of the unit axes are the rows of the rotation matrix, so they
  // serve directly as placement axes.
  placement.xAxis = rotate(ZxgVector3d::UnitX);
  placement.yAxis = rotate(ZxgVector3d::UnitY);
  placement.zAxis = rotate(ZxgVector3d::UnitZ);
  return new ZxCartesianTransformation3d(placement);
}

// Takes the matrix rows as axes without normalising them, so scaling, shear or mirroring stays
// inside the axis vectors and not in the scale factors. The fourth column is not read.
ZxCartesianTransformation3d* ZxCartesianTransformation3d::CreateFromMatrix(const ZxMatrix& matrix)
{
  ZxgAxis2Placement placement;
  placement.xAxis = ZxgVector3d(matrix.m[0], matrix.m[1], matrix.m[2]);
  placement.yAxis = ZxgVector3d(matrix.m[4], matrix.m[5], matrix.m[6]);
  placement.zAxis = ZxgVector3d(matrix.m[8], matrix.m[9], matrix.m[10]);
  placement.location = ZxgVector3d(matrix.m[12], matrix.m[13], matrix.m[14]);
  return new ZxCartesianTransformation3d(placement);
}

bool ZxCartesianTransformation3d::IsIdentity(const double* linearTolerance, const double* angularTolerance,
                                             const double* scaleTolerance) const
{
  const ZxgVector3d* axes[3] = {&m_placement.xAxis, &m_placement.yAxis, &m_placement.zAxis};
  for (int i = 0; i < 3; ++i)
  {
    if (!Within(m_placement.location[i], 0.0, linearTolerance))
      return false;
    for (int j = 0; j < 3; ++j)
    {
      // Scaling carried by the axis vectors themselves shows up here and is judged by the angular
      // tolerance.
      if (!Within((*axes[i])[j], i == j ? 1.0 : 0.0, angularTolerance))
        return false;
    }
    // The product counts: an axis factor of 2 with a uniform factor of 0.5 passes as unscaled.
    if (!Within(m_axisScale[i] * m_uniformScale, 1.0, scaleTolerance))
      return false;
  }
  return true;
}

// Row i is axis i times its own factor and the uniform one: axis (1, 0, 0) with factors 2 and 3
// gives the row (6, 0, 0, 0). The translation in the last row is not scaled.
void ZxCartesianTransformation3d::GetMatrix(ZxMatrix& matrix) const
{
  const ZxgVector3d* axes[3] = {&m_placement.xAxis, &m_placement.yAxis, &m_placement.zAxis};
  for (int i = 0; i < 3; ++i)
  {
    const double f = m_axisScale[i] * m_uniformScale;
    for (int j = 0; j < 3; ++j)
      matrix.m[4 * i + j] = (*axes[i])[j] * f;
    matrix.m[4 * i + 3] = 0.0;
  }
  matrix.m[12] = m_placement.location.x;
  matrix.m[13] = m_placement.location.y;
  matrix.m[14] = m_placement.location.z;
  matrix.m[15] = 1.0;
}

int ZxCartesianTransformation3d::TransformPoint(double p[3], int asPoint) const
{
  ZxgVector3d v(p);
  Transform(v, asPoint != 0);
  p[0] = v.x;
  p[1] = v.y;
  p[2] = v.z;
  return 0;
}

// Gives the longest image of a unit axis, without sign. Axis length is included because
// CreateFromMatrix leaves scaling there: length 2 with factor 1.5 gives 3.
double ZxCartesianTransformation3d::GetScale() const
{
  const ZxgVector3d* axes[3] = {&m_placement.xAxis, &m_placement.yAxis, &m_placement.zAxis};
  double largest = 0.0;
  for (int i = 0; i < 3; ++i)
  {
    const ZxgVector3d& a = *axes[i];
    const double length = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
    largest = std::fmax(largest, std::fabs(m_axisScale[i] * m_uniformScale) * length);
  }
  return largest;
}

// A negative determinant means the transformation mirrors, which reverses orientation. Scaling by
// (1, 1, -1) on plain axes gives -1 and so true; two mirrored axes cancel out and give false.
bool ZxCartesianTransformation3d::NeedsFaceMapOptions() const
{
  ZxMatrix m;
  GetMatrix(m);
  const double det = m.m[0] * (m.m[5] * m.m[10] - m.m[6] * m.m[9]) - m.m[1] * (m.m[4] * m.m[10] - m.m[6] * m.m[8]) +
                     m.m[2] * (m.m[4] * m.m[9] - m.m[5] * m.m[8]);
  return det < 0.0;
}

// Returns the factors per axis only, without the uniform one: after SetScale(2) all three are 1.
void ZxCartesianTransformation3d::GetScale(double factors[3]) const
{
  for (int i = 0; i < 3; ++i)
    factors[i] = m_axisScale[i];
}

// Looks at the stored factors alone, not at the lengths of the axis vectors.
bool ZxCartesianTransformation3d::IsScaled() const
{
  return m_uniformScale != 1.0 || m_axisScale[0] != 1.0 || m_axisScale[1] != 1.0 || m_axisScale[2] != 1.0;
}

// Also resets the factors per axis to 1, replacing earlier scaling instead of multiplying it.
void ZxCartesianTransformation3d::SetScale(double f)
{
  SetScale(1.0, 1.0, 1.0, f);
}

void ZxCartesianTransformation3d::SetScale(double sx, double sy, double sz, double s)
{
  m_axisScale[0] = sx;
  m_axisScale[1] = sy;
  m_axisScale[2] = sz;
  m_uniformScale = s;
}

int ZxCartesianTransformation3d::Transform(ZxgVector3d& p, bool asPoint) const
{
  ZxMatrix m;
  GetMatrix(m);
  ::TransformPoint(&m, p.AsArray(), p.AsArray(), asPoint);
  return 0;
}

// Undoes Transform by dividing the cofactors of the 3 by 3 part by its determinant. With scale 2
// and translation (1, 0, 0), the point (5, 0, 0) goes back to (2, 0, 0).
int ZxCartesianTransformation3d::InverseTransform(ZxgVector3d& p, bool asPoint) const
{
  ZxMatrix m;
  GetMatrix(m);
  // Row vectors: p' = p A + t, so p = (p' - t) A^-1.
  const double* a = m.m;
  // These three cofactors serve twice, for the determinant and for the first column of the
  // inverse.
  const double c00 = a[5] * a[10] - a[6] * a[9], c01 = a[6] * a[8] - a[4] * a[10], c02 = a[4] * a[9] - a[5] * a[8];
  const double det = a[0] * c00 + a[1] * c01 + a[2] * c02;
  // A flattening or non-finite matrix has no usable inverse; p is left unchanged.
  if (det == 0.0 || !std::isfinite(det))
    return -1;
  double inv[9];
  inv[0] = c00 / det;
  inv[1] = (a[2] * a[9] - a[1] * a[10]) / det;
  inv[2] = (a[1] * a[6] - a[2] * a[5]) / det;
  inv[3] = c01 / det;
  inv[4] = (a[0] * a[10] - a[2] * a[8]) / det;
  inv[5] = (a[2] * a[4] - a[0] * a[6]) / det;
  inv[6] = c02 / det;
  inv[7] = (a[1] * a[8] - a[0] * a[9]) / det;
  inv[8] = (a[0] * a[5] - a[1] * a[4]) / det;
  double q[3] = {p.x, p.y, p.z};
  // Directions have no position, so the translation is taken off points only, and before the
  // inverse is applied.
  if (asPoint)
  {
    q[0] -= a[12];
    q[1] -= a[13];
    q[2] -= a[14];
  }
  p = ZxgVector3d(q[0] * inv[0] + q[1] * inv[3] + q[2] * inv[6], q[0] * inv[1] + q[1] * inv[4] + q[2] * inv[7],
                  q[0] * inv[2] + q[1] * inv[5] + q[2] * inv[8]);
  return 0;
}
