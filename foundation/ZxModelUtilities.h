#pragma once
// Model utilities the host calls directly or that several analyses share: the polybrep test of
// an item, the perspective transform of the hidden-line view, model-wide validation and
// invalidation, the single-solid query, the product-occurrence accessors, a double comparator and
// the penetration triangle record.
#include <cstdint>

#include <zx/brep/ZxBrepModel.h>
#include <zx/containers/ZxPtr.h>
#include <zx/containers/ZxSArray.h>
#include <zx/geom/ZxMatrix.h>
#include <zx/geom/ZxgVector3d.h>
#include <zx/model/ZxModelFile.h>
#include <zx/model/ZxProduct.h>
#include <zx/model/ZxRepresentationItem.h>

#include "foundation/ZxAvelExport.h"

// True exactly when the item is a polybrep model (type 1000066).
ZX_AVEL_API bool IsKindOfPoly(const ZxRepresentationItem& item);

// Perspective transform in place, with M0 ... M15 the doubles of m in row order:
// x' = M0 x + M8 z, y' = M5 y + M9 z, z' = M10 z + M14, w = M11 z; the result is
// (x'/w sx, y'/w sy, -(z'/w)). A point in the eye plane (w = 0) gives infinities or NaNs: callers
// clip first.
ZX_AVEL_API void ZxAvelGl_Like_Transfo_Perspective(const ZxMatrix& m, double sx, double sy, ZxgVector3d& p);
ZX_AVEL_API void ZxAvelGl_Like_Transfo_Perspective(const ZxMatrix& m, double sx, double sy, double& x, double& y,
                                                   double& z);

// The item's only solid, or null when it has none or several (or the item is null).
ZX_AVEL_API ZxBrepModel* GetSingleSolid(const ZxRepresentationItem* item);

// Validates the B-rep data of every solid of every part definition reached from the file's root
// occurrences, through prototypes, external data and sons. Answers 0 (the kernel's own validation
// results are not collected). Null entries are skipped; an occurrence met again below itself is
// not walked round a second time.
ZX_AVEL_API int ValidateAllBrep(ZxModelFile& file);

// Invalidates every polybrep data of the file's tessellations (so that what was built from them is
// built again when next asked). Answers 0; null tessellations and null polybrep handles are
// skipped.
ZX_AVEL_API int InvalidateAllPolyBrepDataInAnyTessData(ZxModelFile& file);

// Product-occurrence accessors. Each answers the address of a link of o or of an occurrence
// reached from it (the link may hold null); o must not be null. A cycle of prototype or
// external-data links ends the walk as if the link were not set.
//
// The external-data link: o's own when it is set or o has no prototype, else the prototype's
// (recursively).
ZX_AVEL_API ZxPtr<ZxProductOccurrence>* GetOccurrenceExternalData(ZxProductOccurrence* o);
// The son array: o's own when not empty or o has no prototype, else the prototype's (recursively).
ZX_AVEL_API ZxSArray<ZxPtr<ZxProductOccurrence>>* GetOccurrenceSons(ZxProductOccurrence* o);
// The model-file link: with a prototype, the prototype's (recursively); else, when the
// external-data link is set and o has no sons of its own, the external-data occurrence's
// (recursively); else o's own.
ZX_AVEL_API ZxModelFile** GetOccurrenceModelFile(ZxProductOccurrence* o);
// The part-definition link: o's own when set; else the first set link along the prototype chain;
// else, when o has no sons of its own and GetOccurrenceExternalData(o) gives an occurrence, that
// occurrence's (recursively); else o's own (null) link.
ZX_AVEL_API ZxPartDefinition** GetOccurrencePartDefinition(ZxProductOccurrence* o);
// True when GetOccurrenceSons(o) is not empty, else the answer for GetOccurrenceExternalData(o)
// (recursively); false when there is none.
ZX_AVEL_API bool HasOccurrenceSons(ZxProductOccurrence* o);
// out = GetOccurrenceSons(o); then, with e = GetOccurrenceExternalData(o): when out is not empty
// e itself is appended, else the sons collected for e (recursively).
ZX_AVEL_API void CollectOccurrenceSons(ZxProductOccurrence* o, ZxSArray<ZxPtr<ZxProductOccurrence>>& out);

// C sort comparator of doubles: -1, 0 or 1; a NaN sorts after every number and equals a NaN.
ZX_AVEL_API int CompareDoublesAscending(const void* a, const void* b);

// Triangle record of the penetration depth test: three point indices (all bits set until
// filled), the three corners (zero until filled), a normal (zero; the depth test does not set
// it) and a flag byte (0).
struct ZX_AVEL_API ZxAvelPenetrationTriangle
{
  ZxAvelPenetrationTriangle();

  std::uint32_t indices[3];
  ZxgVector3d corners[3];
  ZxgVector3d normal;
  std::uint8_t flag;
};
