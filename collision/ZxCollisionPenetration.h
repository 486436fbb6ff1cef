#pragma once
// Pieces of the penetration search of ZxCollisionBrepBrep that hosts and tests call directly.
#include <zx/geom/ZxMatrix.h>
#include <zx/tess/ZxAnyTessData.h>
#include <zx/tess/ZxPolyBrepData.h>

#include "foundation/ZxAvelExport.h"

// Appends the source's triangles to the target with one shared point pool: the target's
// coincident points (within a cell of cellSize) share one reference, each source corner becomes
// the target point of its cell (appended when the cell is new), triangles that collapse are
// dropped, and the target is finalised as one face. The source keeps its pool; its triangles are
// rewritten in place. Answers 0; a target without a pool throws ZxStrongAssertFailed.
ZX_AVEL_API int MergePolyBrepData(ZxPolyBrepData* target, ZxPolyBrepData* source, float cellSize);

// True when some triangle of the first solid lies within tolerance of a triangle of the second,
// both under their placements (null: not placed).
ZX_AVEL_API bool ZxAvelSolidsTouch(const ZxAnyTessData* first, const ZxMatrix* firstMatrix, const ZxAnyTessData* second,
                                   const ZxMatrix* secondMatrix, double tolerance);
