#pragma once
// Candidate faces of a model against a curve (or of two sides in general), ranked by squared box
// or box-to-point distances and kept by distance levels, before any exact computation.
#include <cstdint>

#include <zx/containers/ZxPtr.h>
#include <zx/containers/ZxSArray.h>
#include <zx/containers/ZxTArray.h>
#include <zx/geom/ZxgBoundingBox.h>
#include <zx/tess/ZxTessData.h>

#include "foundation/ZxAvelExport.h"

class ZxTransformation3d;

// Pairs (element of side 1, element of side 2), nearest first, into pairs (two indices per
// pair; emptied first). Each side is its element boxes, their union box, optionally one face
// tessellation per element and a transformation carrying those points into the boxes' space.
// One box on each side gives the pair (0, 0). Boxes whose diagonals differ by less than a factor
// 10 are ranked box to box (SelectBoxPairsByDistance); otherwise the smaller side's union box is
// measured against the other side's face points, walking 10 distinct keys with one single box,
// else 20 and then levels box by box. 0, or -1 (empty) when a tessellation needed is missing.
ZX_AVEL_API int SelectCandidateFacePairs(unsigned levels, const ZxSArray<ZxgBoundingBox>& boxes1,
                                         const ZxgBoundingBox& total1, const ZxArrayOfTessData* tess1,
                                         ZxTransformation3d* t1, const ZxSArray<ZxgBoundingBox>& boxes2,
                                         const ZxgBoundingBox& total2, const ZxArrayOfTessData* tess2,
                                         ZxTransformation3d* t2, ZxTArray<std::uint32_t>& pairs);

// Every pair of valid boxes ranked by its squared box distance; the pairs of the first levels
// distinct keys are kept, and the first pair of the next. Answers 0.
ZX_AVEL_API int SelectBoxPairsByDistance(unsigned levels, const ZxSArray<ZxgBoundingBox>& boxes1,
                                         const ZxSArray<ZxgBoundingBox>& boxes2, ZxTArray<std::uint32_t>& pairs);

// The smallest squared distance from box to the points of the face's triangles (transformed as
// points by transformation when given); 9e99 when the face has none.
ZX_AVEL_API double MinDistanceBoxToPolyFace(const ZxPtr<ZxTessData>& face, const ZxgBoundingBox& box,
                                            const ZxTransformation3d* transformation);
// The same for the corners of one list of triangles on pool.
ZX_AVEL_API double MinDistanceBoxToFacePoints(const ZxPtr<ZxPoolOfPoints>& pool, const ZxSArray<ZxTriangle>& group,
                                              const ZxgBoundingBox& box, const ZxTransformation3d* transformation);

// True when inner lies in outer on the three axes (closed intervals); with strict, the two
// boxes must also differ on one axis.
ZX_AVEL_API bool BoxContainsBox(const ZxgBoundingBox& outer, const ZxgBoundingBox& inner, bool strict);

// Replaces box by the box of its eight corners transformed by t (an empty box stays empty).
// Answers 0.
ZX_AVEL_API int TransformBoundingBox(ZxgBoundingBox& box, const ZxTransformation3d& t);
