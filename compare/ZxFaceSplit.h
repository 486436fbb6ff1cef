#pragma once
// The split of a face's tessellation along the edges of the other list that cross it.
#include <cstdint>

#include <zx/containers/ZxPtr.h>
#include <zx/containers/ZxTArray.h>
#include <zx/geom/ZxUVPair.h>
#include <zx/tess/ZxTessData.h>

#include "compare/ZxCompareRecords.h"
#include "foundation/ZxAvelExport.h"

// The tessellation of record's face for the triangle lookup, cut along its crossing edges.
//
// With no hit and no crossing edge the face's own tessellation is handed out (prepared when it is
// not), uvs is pointed at the record's vertex parameters and regions is left alone. Otherwise a
// fresh tessellation of the face receives one stripe per crossing edge (the edge's polyline
// projected onto the face's surface, in its parameters, cut at periodic seams), the stripes are
// linked where they share an end, intersected with the face's loop wires, in snap mode their free
// ends are snapped onto the loop wires within the chord height, free ends closer than the chord
// height are joined, and the face is triangulated again with the stripes as constraints: *uvs
// receives the parameters of every pool point and, except in coarse mode, regions one region
// number per triangle. Points are merged within a projection tolerance of 1e-8 (the caller's
// tolerance in coarse mode), never finer than the float step of the face's coordinates.
//
// Answers 0; -1 when the face cannot be prepared, is unusable or does not tessellate into exactly
// one face tessellation (then marked unusable, nothing handed out); or the status of a failing
// frame change, projection or triangulation (tessellation then keeps what it was given).
ZX_AVEL_API int SplitFaceAlongCrossingEdges(ZxFaceCompareRecord& record, ZxPtr<ZxArrayOfTessData>& tessellation,
                                            ZxTArray<ZxUVPair>*& uvs, ZxTArray<std::int64_t>& regions,
                                            double tolerance, bool snapFreeEnds, bool coarse);
