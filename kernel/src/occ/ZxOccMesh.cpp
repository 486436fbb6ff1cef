#include "ZxOccBrepModel.h"

#include "ZxOccGuard.h"

namespace zx::occ
{
int ZxOccFace::Tessellate(ZxGraphicParameters&) { return -1; }

int ZxOccBrepModel::Tessellate(ZxGraphicParameters&) { return -1; }
} // namespace zx::occ
