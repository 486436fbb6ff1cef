#pragma once
// Tessellated items of the parts of a compared face, one per region and kind (found, not found,
// other), for the output sets or the debug set of the comparison.
#include <cstdint>

#include <zx/containers/ZxTArray.h>

#include "compare/ZxCompareRecords.h"
#include "compare/ZxFaceRecords.h"
#include "foundation/ZxAvelExport.h"

// Builds the items of record's triangles by region (regions empty: one region 0 for all, and
// regions is filled so) and by flag (0 not found, 2 found, else other): not found in magenta for
// a face of list A (rootA) and blue otherwise, found in white with transparency 100 (only for faces
// of list B), other in red (kept only in the debug set). With output sets they go to
// CompareOutSets ([0] found parts of B, [1] A not found, [2] B not found); without them, to
// CompareDebugSet named "Old|New Face no <sweep index> Group <region>". Regions are grouped by
// their distinct ids in one pass. Answers 0.
ZX_AVEL_API int BuildFaceGroupDebugTessellations(const ZxFaceCompareRecord& record,
                                                 const ZxPtr<ZxArrayOfTessData>& tessellation,
                                                 const ZxTArray<unsigned char>& flags,
                                                 ZxTArray<std::int64_t>& regions, ZxFaceRecordNode* rootA,
                                                 ZxFaceRecordNode* rootB);
