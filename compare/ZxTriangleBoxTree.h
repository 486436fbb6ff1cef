#pragma once
// Box trees over triangles: of an indexed mesh (corners 3k, 3k + 1, 3k + 2 of the index array)
// and of the first tessellation of a face record (its triangle records). Nodes of fewer than 20
// triangles stay leaves; a split that would put fewer than 5 % of a node's triangles in one child
// is refused.
#include <zx/containers/ZxSArray.h>
#include <zx/containers/ZxTArray.h>
#include <zx/containers/ZxTStructArray.h>
#include <zx/geom/ZxgBoundingBox.h>
#include <zx/geom/ZxgVector3d.h>

#include "compare/ZxCompareRecords.h"
#include "foundation/ZxAvelExport.h"

// Fills root (a new node) over the indexed mesh: every box widens the root's box; a triangle
// with an edge of squared length below 1e-12 is left out of the tree. Then splits it. Answers 0.
ZX_AVEL_API int BuildTriangleBoxTree(const ZxTStructArray<ZxgVector3d>& points, const ZxTArray<unsigned int>& indices,
                                     const ZxSArray<ZxgBoundingBox>& boxes, ZxTriangleBoxTreeNode& root);
// The recursive split of a node of an indexed mesh. Answers 0.
ZX_AVEL_API int SplitTriangleBoxNode(ZxTriangleBoxTreeNode& node, const ZxTStructArray<ZxgVector3d>& points,
                                     const ZxTArray<unsigned int>& indices, const ZxSArray<ZxgBoundingBox>& boxes);

// Rebuilds the tree embedded in record over the triangles of its first tessellation (none left
// out). Throws ZxStrongAssertFailed when the record has no tessellation, an empty one or a null
// first element. Answers 0, -1 when the first element is not a face tessellation with triangle
// records, or the status of a triangle box that fails (the root then keeps what was added).
ZX_AVEL_API int BuildFaceTriangleBoxTree(ZxFaceCompareRecord& record);
// The recursive split of a node of a face tessellation. Answers 0.
ZX_AVEL_API int SplitFaceTriangleBoxNode(ZxTriangleBoxTreeNode& node, const ZxSArray<ZxgBoundingBox>& boxes,
                                         ZxFaceCompareRecord& record);
