#include <cmath>

#include <zx/geom/ZxMatrix.h>
#include <zx/geom/ZxgVector3d.h>

const ZxgVector3d ZxgVector3d::Origin{0.0, 0.0, 0.0};
const ZxgVector3d ZxgVector3d::UnitX{1.0, 0.0, 0.0};
const ZxgVector3d ZxgVector3d::UnitY{0.0, 1.0, 0.0};
const ZxgVector3d ZxgVector3d::UnitZ{0.0, 0.0, 1.0};

bool ZxMatrix::IsEqual(const ZxMatrix& other, double tolerance) const
{
  for (int i = 0; i < 16; ++i)
  {
    if (!(std::fabs(m[i] - other.m[i]) <= tolerance))
      return false;
  }
  return true;
}
