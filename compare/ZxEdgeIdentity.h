#pragma once
// Identity of edges of two face records, and the duplicate edges of a face's crossing list.
#include <zx/model/ZxRepresentationItem.h>

#include "compare/ZxCompareRecords.h"
#include "foundation/ZxAvelExport.h"

// True when the two edge records describe the same edge exactly: equal placements of their
// models (both unplaced, or both Cartesian with equal scale factors, location and axes), equal
// first and second vertices (when all four exist) and identical 3D curves. A record without its
// edge throws ZxStrongAssertFailed.
ZX_AVEL_API bool AreEdgesIdentical(const ZxEdgeCompareRecord& first, const ZxEdgeCompareRecord& second);
// True when both placement references hold Cartesian transformations with equal scale factors
// (axis factors and uniform scale), location and axes.
ZX_AVEL_API bool ArePlacementsIdentical(const ZxPlacementReference* first, const ZxPlacementReference* second);
// Drops from record's crossing edges every entry identical to an earlier one, and null entries;
// the others keep their order. Answers 0.
ZX_AVEL_API int RemoveDuplicateCrossingEdges(ZxFaceCompareRecord& record);
