/*
 * Measures how far two placements carry the corners of a box apart, and judges from that whether
 * they put a solid in the same place. The limit grows with the box's diagonal, so the verdict does
 * not depend on the model's size. A null matrix stands for the identity throughout, and an invalid
 * box never counts as the same placement.
 */
#include "collision/ZxPlacement.h"

#include <cmath>

#include <zx/containers/ZxSArray.h>
#include <zx/tess/ZxAnyTessData.h>

namespace
{
// Relative size below which two placements of one solid are the same.
constexpr double kSamePlacementRatio = 1e-6;

// Bits 0, 1 and 2 of k pick max over min on x, y and z: k = 5 gives max x, min y, max z.
void Corner(const ZxgBoundingBox& box, int k, double p[3])
{
  p[0] = (k & 1) != 0 ? box.max.x : box.min.x;
  p[1] = (k & 2) != 0 ? box.max.y : box.min.y;
  p[2] = (k & 4) != 0 ? box.max.z : box.min.z;
}

double Diagonal(const ZxgBoundingBox& box)
{
  const double dx = box.max.x - box.min.x, dy = box.max.y - box.min.y, dz = box.max.z - box.min.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}
}  // namespace

// Eight corners suffice for affine placements: the distance between the two images is convex over
// the box, so it peaks at a corner.
double zx::detail::CornerDisplacement(const ZxMatrix* a, const ZxMatrix* b, const ZxgBoundingBox& box)
{
  if (!box.IsValid())
    return 0.0;
  double largest = 0.0;
  for (int k = 0; k < 8; ++k)
  {
    double p[3], pa[3], pb[3];
    Corner(box, k, p);
    TransformPoint(a, p, pa, true);
    TransformPoint(b, p, pb, true);
    const double dx = pa[0] - pb[0], dy = pa[1] - pb[1], dz = pa[2] - pb[2];
    largest = std::fmax(largest, std::sqrt(dx * dx + dy * dy + dz * dz));
  }
  return largest;
}

bool zx::detail::IsExactIdentity(const ZxMatrix& matrix)
{
  const ZxMatrix identity;
  for (int i = 0; i < 16; ++i)
  {
    if (matrix.m[i] != identity.m[i])
      return false;
  }
  return true;
}

bool zx::detail::IsMirror(const ZxMatrix* matrix)
{
  if (matrix == nullptr)
    return false;
  const double* m = matrix->m;
  // Reversing one axis gives -1, reversing two gives +1, which is a rotation and no mirror.
  const double det = m[0] * (m[5] * m[10] - m[6] * m[9]) - m[1] * (m[4] * m[10] - m[6] * m[8]) +
                     m[2] * (m[4] * m[9] - m[5] * m[8]);
  return det < 0.0;
}

bool zx::detail::IsSamePlacement(const ZxMatrix* a, const ZxMatrix* b, const ZxgBoundingBox& ownBox)
{
  // Needed because CornerDisplacement answers 0 for an invalid box, which would read as no
  // movement.
  if (!ownBox.IsValid())
    return false;
  // A 3 x 4 x 12 box has diagonal 13, so corners may move by up to 1.3e-5.
  return CornerDisplacement(a, b, ownBox) <= kSamePlacementRatio * Diagonal(ownBox);
}

bool zx::detail::IsSamePlacementOfPlacedBox(const ZxMatrix* a, const ZxMatrix* b, const ZxgBoundingBox& placedBox)
{
  if (!placedBox.IsValid())
    return false;
  // The corners of the placed box taken back to the solid's own coordinates span a parallelepiped
  // round its own box; the displacement between the placements is largest at one of its corners.
  ZxMatrix inverse;
  if (a != nullptr)
  {
    inverse = *a;
    if (inverse.Invert() != 0)
      return false;
  }
  double largest = 0.0;
  for (int k = 0; k < 8; ++k)
  {
    double y[3], x[3], yb[3];
    Corner(placedBox, k, y);
    // y is already an image under a, so b's image of x is compared with y itself.
    TransformPoint(a != nullptr ? &inverse : nullptr, y, x, true);
    TransformPoint(b, x, yb, true);
    const double dx = yb[0] - y[0], dy = yb[1] - y[1], dz = yb[2] - y[2];
    largest = std::fmax(largest, std::sqrt(dx * dx + dy * dy + dz * dz));
  }
  return largest <= kSamePlacementRatio * Diagonal(placedBox);
}

ZxgBoundingBox zx::detail::OwnTessellationBox(const ZxAnyTessDataPointer* tessellation)
{
  ZxgBoundingBox box;
  ZxSArray<ZxgBoundingBox> faces;
  // On failure the box is emptied so that callers' IsValid checks reject it.
  if (ZxAnyTessData::ComputeFaceBoxes(tessellation, &box, faces, nullptr) != 0)
    box.SetEmpty();
  return box;
}
