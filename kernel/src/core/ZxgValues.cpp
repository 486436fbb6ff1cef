/*
 * Does the arithmetic of the basic geometric values: comparing, inverting and splitting matrices,
 * clipping a line to a box, and building and inverting placements. Matrices hold their axes in
 * rows with the translation in elements 12 to 14. Failures are reported by -1, and the results are
 * written only after the checks have passed, so a failed call leaves its target unchanged.
 */
#include <cmath>
#include <utility>

#include <zx/geom/ZxMatrix.h>
#include <zx/geom/ZxgAxis2Placement.h>
#include <zx/geom/ZxgBoundingBox.h>
#include <zx/geom/ZxgLine.h>
#include <zx/geom/ZxgVector3d.h>

const ZxgVector3d ZxgVector3d::Origin{0.0, 0.0, 0.0};
const ZxgVector3d ZxgVector3d::UnitX{1.0, 0.0, 0.0};
const ZxgVector3d ZxgVector3d::UnitY{0.0, 1.0, 0.0};
const ZxgVector3d ZxgVector3d::UnitZ{0.0, 0.0, 1.0};

bool ZxMatrix::IsEqual(const ZxMatrix& other, double tolerance) const
{
  for (int i = 0; i < 16; ++i)
  {
    // The tolerance is absolute and applies per element. Written as a negated comparison, it makes
    // a NaN on either side unequal.
    if (!(std::fabs(m[i] - other.m[i]) <= tolerance))
      return false;
  }
  return true;
}

int ZxMatrix::Invert()
{
  // Gauss-Jordan elimination with partial pivoting on [A | I]. The matrix is singular when its
  // determinant is at most 1e-15 times the product of its row lengths (the bound of Hadamard's
  // inequality), a test that does not depend on the scale of any row.
  double a[4][8];
  double rowProduct = 1.0;
  for (int r = 0; r < 4; ++r)
  {
    double row2 = 0.0;
    for (int c = 0; c < 4; ++c)
    {
      a[r][c] = m[4 * r + c];
      a[r][c + 4] = (r == c) ? 1.0 : 0.0;
      row2 += a[r][c] * a[r][c];
    }
    rowProduct *= std::sqrt(row2);
  }
  // A zero row makes the product 0, and NaN or overflow is stopped here too.
  if (!(rowProduct > 0.0) || !std::isfinite(rowProduct))
    return -1;
  double det = 1.0;
  for (int col = 0; col < 4; ++col)
  {
    int pivot = col;
    for (int r = col + 1; r < 4; ++r)
    {
      // Taking the largest entry as pivot limits the growth of rounding errors.
      if (std::fabs(a[r][col]) > std::fabs(a[pivot][col]))
        pivot = r;
    }
    if (!(a[pivot][col] != 0.0))
      return -1;
    if (pivot != col)
    {
      for (int c = 0; c < 8; ++c)
        std::swap(a[col][c], a[pivot][c]);
      // Swapping two rows changes the sign of the determinant.
      det = -det;
    }
    // The pivot must enter det before the row is divided by it.
    det *= a[col][col];
    const double inv = 1.0 / a[col][col];
    for (int c = 0; c < 8; ++c)
      a[col][c] *= inv;
    for (int r = 0; r < 4; ++r)
    {
      if (r == col)
        continue;
      const double f = a[r][col];
      if (f == 0.0)
        continue;
      for (int c = 0; c < 8; ++c)
        a[r][c] -= f * a[col][c];
    }
  }
  // For diag(1e-6, 1, 1, 1) both det and the product are 1e-6, so this small but regular matrix is
  // inverted.
  if (!(std::fabs(det) > 1e-15 * rowProduct))
    return -1;
  for (int r = 0; r < 4; ++r)
  {
    for (int c = 0; c < 4; ++c)
    {
      if (!std::isfinite(a[r][c + 4]))
        return -1;
    }
  }
  for (int r = 0; r < 4; ++r)
  {
    for (int c = 0; c < 4; ++c)
      m[4 * r + c] = a[r][c + 4];
  }
  return 0;
}

// Answers 0 for a similarity, 1 when the outputs are filled but do not represent the matrix that
// way, and -1 for unusable rows or translation. Row lengths 2, 2, 2 with orthogonal rows give 0,
// lengths 1, 2, 1 give 1. Scales are positive, so a mirroring remains in the axes as a left-handed
// triple.
int ZxMatrix::GetPlacementAndScale(ZxgAxis2Placement& placement, double scale[3]) const
{
  ZxgVector3d rows[3];
  double lengths[3];
  for (int r = 0; r < 3; ++r)
  {
    rows[r] = ZxgVector3d(m[4 * r], m[4 * r + 1], m[4 * r + 2]);
    lengths[r] = rows[r].Length();
    if (!(lengths[r] > 0.0) || !std::isfinite(lengths[r]))
      return -1;
  }
  if (!std::isfinite(m[12]) || !std::isfinite(m[13]) || !std::isfinite(m[14]))
    return -1;
  placement.location = ZxgVector3d(m[12], m[13], m[14]);
  placement.xAxis = rows[0] * (1.0 / lengths[0]);
  placement.yAxis = rows[1] * (1.0 / lengths[1]);
  placement.zAxis = rows[2] * (1.0 / lengths[2]);
  for (int r = 0; r < 3; ++r)
    scale[r] = lengths[r];
  // A similarity: the three rows of one length, pairwise orthogonal, and no projective part.
  const double relative = 1e-9;
  bool similar = std::fabs(m[3]) <= relative && std::fabs(m[7]) <= relative && std::fabs(m[11]) <= relative &&
                 std::fabs(m[15] - 1.0) <= relative;
  for (int r = 0; r < 3 && similar; ++r)
  {
    const int s = (r + 1) % 3;
    similar = std::fabs(lengths[r] - lengths[0]) <= relative * lengths[0] &&
              std::fabs(rows[r].Dot(rows[s])) <= relative * lengths[r] * lengths[s];
  }
  return similar ? 0 : 1;
}

// Narrows the interval of t slab by slab. For the unit box, origin (-1, 0.5, 0.5) and direction
// (2, 0, 0), it ends as 0.5 to 1. The line is endless, so t1 and t2 may be negative.
int ZxgBoundingBox::Intersect(const ZxgLine& line, double& t1, double& t2) const
{
  if (!IsValid() || !(line.GetDirection().SquareLength() > 0.0))
    return -1;
  double lo = -HUGE_VAL, hi = HUGE_VAL;
  for (int i = 0; i < 3; ++i)
  {
    const double o = line.GetOrigin()[i], d = line.GetDirection()[i];
    // A line parallel to the slab lies wholly inside or outside it, and dividing by d is not
    // possible.
    if (d == 0.0)
    {
      if (o < min[i] || o > max[i])
        return -1;
      continue;
    }
    double ta = (min[i] - o) / d, tb = (max[i] - o) / d;
    // A negative direction component meets the max side first.
    if (ta > tb)
      std::swap(ta, tb);
    if (ta > lo)
      lo = ta;
    if (tb < hi)
      hi = tb;
    if (lo > hi)
      return -1;
  }
  t1 = lo;
  t2 = hi;
  return 0;
}

int ZxgAxis2Placement::Init(const ZxgVector3d& origin, const ZxgVector3d& xDirection, const ZxgVector3d& yDirection,
                            int /*flag*/)
{
  ZxgVector3d x = xDirection;
  if (x.Normalize() != 0)
    return -1;
  ZxgVector3d y = yDirection;
  if (y.Normalize() != 0)
    return -1;
  ZxgVector3d z = x.Cross(y);
  if (z.Normalize() != 0)
    return -1;
  location = origin;
  xAxis = x;
  zAxis = z;
  // The x direction is kept and y made square to it: x = (1,0,0) and y = (1,1,0) give z = (0,0,1)
  // and the y axis (0,1,0).
  yAxis = z.Cross(x);
  return 0;
}

int ZxgAxis2Placement::Invert()
{
  // The rotation part is transposed; the new location is minus the old one in the old axes.
  const ZxgVector3d x = xAxis, y = yAxis, z = zAxis, o = location;
  // Transposing inverts only orthonormal axes, as Init produces them. The new axes mix components
  // of all old ones, hence the copies.
  xAxis = ZxgVector3d(x.x, y.x, z.x);
  yAxis = ZxgVector3d(x.y, y.y, z.y);
  zAxis = ZxgVector3d(x.z, y.z, z.z);
  location = ZxgVector3d(-o.Dot(x), -o.Dot(y), -o.Dot(z));
  return 0;
}
