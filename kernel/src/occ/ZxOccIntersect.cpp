#include "ZxOccBrepModel.h"

#include "ZxOccGuard.h"

namespace zx::occ
{
int ZxOccFace::IntersectPiece(const ZxFace&, bool, bool, bool, bool, double, double, ZxSArray<ZxPtr<ZxgCurve>>&,
                              ZxSArray<ZxPtr<ZxgCountedObject>>&, int& contact) const
{
  contact = 0;
  return -1;
}

int ZxOccFace::IntersectWithPlane(const ZxgVector3d&, const ZxgVector3d&, double, double, ZxMapPtrToPtr&,
                                  ZxSArray<ZxPtr<ZxgCurve>>&) const
{
  return -1;
}
} // namespace zx::occ
