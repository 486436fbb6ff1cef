#pragma once
// How the interference passes read an item's placement: when it counts as the identity, when two
// placements of one solid count as the same, and whether it turns the item inside out.
#include <zx/geom/ZxMatrix.h>
#include <zx/geom/ZxgBoundingBox.h>

class ZxAnyTessDataPointer;
class ZxTransformation3d;

namespace zx::detail
{
// The largest distance between the images of a corner of box under a and under b (null: the
// identity); 0 for an invalid box.
double CornerDisplacement(const ZxMatrix* a, const ZxMatrix* b, const ZxgBoundingBox& box);

// Fills matrix with the placement and answers whether it counts as the identity for an item: the
// placement says so within tolerance and moves no corner of the item's own (unplaced) box by more
// than tolerance. ownBox is asked for only when the matrix is not exactly the identity; an
// invalid box (unknown extent) makes the placement count as a real one.
template <class OwnBox>
bool IsIdentityPlacement(const ZxTransformation3d& placement, double tolerance, ZxMatrix& matrix, OwnBox ownBox);

// True when the determinant of the matrix's linear part is negative: the placement mirrors the
// item, and triangles must be read the other way round to keep their normals outward.
bool IsMirror(const ZxMatrix* matrix);

// True when two placements of one solid whose own box is ownBox put it in the same place: no
// corner of the box moves by more than a millionth of the box's diagonal between them.
bool IsSamePlacement(const ZxMatrix* a, const ZxMatrix* b, const ZxgBoundingBox& ownBox);

// The same, when only the box of the solid placed by a is known.
bool IsSamePlacementOfPlacedBox(const ZxMatrix* a, const ZxMatrix* b, const ZxgBoundingBox& placedBox);

bool IsExactIdentity(const ZxMatrix& matrix);

// The box of the triangles a tessellation pointer selects, unplaced; invalid when it has none.
ZxgBoundingBox OwnTessellationBox(const ZxAnyTessDataPointer* tessellation);
}  // namespace zx::detail

#include <zx/model/ZxTransformation3d.h>

template <class OwnBox>
bool zx::detail::IsIdentityPlacement(const ZxTransformation3d& placement, double tolerance, ZxMatrix& matrix,
                                     OwnBox ownBox)
{
  placement.GetMatrix(matrix);
  if (!placement.IsIdentity(&tolerance, &tolerance, &tolerance))
    return false;
  if (IsExactIdentity(matrix))
    return true;
  const ZxgBoundingBox box = ownBox();
  if (!box.IsValid())
    return false;
  return CornerDisplacement(&matrix, nullptr, box) <= tolerance;
}
