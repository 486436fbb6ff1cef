#pragma once
// Point-in-solid and inclusion tests: when the triangles of two items do not meet, whether one
// lies inside the other. Three points are sampled on the surface of the item whose global box
// lies within the other's (else the one with the shorter box diagonal) and each is tested by the
// signed count of the crossings of a line through it with the other item's triangles; two inside
// points out of three make an inclusion.
//
// The samples are drawn from the runtime's random sequence (ZxCrtRand), seeded anew from the
// clock at every test that gets that far: two tests started within the same second draw the same
// points. Tests fix the seed with ZxCrtSetSeedHook.
#include <zx/containers/ZxPtr.h>
#include <zx/containers/ZxSArray.h>
#include <zx/geom/ZxMatrix.h>
#include <zx/geom/ZxgBoundingBox.h>

#include "foundation/ZxAvelExport.h"

class ZxAnyTessDataPointer;
class ZxArrayOfTessData;
class ZxPoolOfPoints;
class ZxCollisionBrepBoxes;
class ZxCollisionBrepBrep;
class ZxCollisionResult;
class ZxRepresentationItem;

// Status of an inclusion test that an interrupt request stopped: the result is left unchanged.
inline constexpr int ZxInclusionInterrupted = 8;

// True when the item is a closed solid: a B-rep model that says it is one, or a polybrep model
// whose triangles close up.
ZX_AVEL_API bool IsSolidItem(const ZxRepresentationItem* item);

// Whether the whole line through point along direction meets one of the six faces of the box
// (bounds included). A flat box (zero extent on an axis) is met by a line across it.
ZX_AVEL_API bool LineHitsBox(const ZxgBoundingBox& box, const double point[3], const double direction[3]);

// Whether point lies inside the closed, outward-wound solid of the container's tessellation
// (every face record) placed by placement (null: identity), by the signed crossings of the line
// through point along direction. Only the faces whose box (faceBoxes, one per face record, in
// the placed coordinates) the line meets are read. An interrupt request answers false at once
// and, when interrupted is given, sets it.
ZX_AVEL_API bool IsPointInSolid(const double point[3], const double direction[3],
                                const ZxSArray<ZxgBoundingBox>& faceBoxes, const ZxAnyTessDataPointer* container,
                                const ZxMatrix* placement, bool* interrupted = nullptr);
ZX_AVEL_API bool IsPointInSolid(const double point[3], const double direction[3], const ZxCollisionBrepBoxes& faceBoxes,
                                const ZxAnyTessDataPointer* container, const ZxMatrix* placement,
                                bool* interrupted = nullptr);

// The same on the container's face tessellations (one per face box, their triangles referring to
// the pool's coordinates; a corner outside the pool throws ZxStrongAssertFailed).
ZX_AVEL_API bool IsPointInSolid(const double point[3], const double direction[3], const ZxCollisionBrepBoxes& faceBoxes,
                                const ZxArrayOfTessData& container, const ZxPtr<ZxPoolOfPoints>& pool,
                                const ZxMatrix* placement, bool* interrupted = nullptr);

// What an inclusion test found, for the caller to write into its result.
struct ZX_AVEL_API ZxInclusionAnswer
{
  // 0 the test ran, -1 it refused the pair, ZxInclusionInterrupted it was interrupted.
  int status = 0;
  // Whether the result is to be written with the two values below.
  bool write = false;
  bool intersectExist = false;
  // 6: item 1 inside item 2; 7: item 2 inside item 1; 0: no inclusion.
  int solutionType = 0;
  // Both items are solids.
  bool bothSolids = false;
};

// The inclusion test on two items, their placements (null: identity), global boxes, face boxes
// (one per face record, placed) and tessellations. With mayRefuse, a pair where an item has no
// single solid, or neither item is a solid, is refused (status -1, nothing to write).
ZX_AVEL_API ZxInclusionAnswer TestInclusion(const ZxRepresentationItem* item1, const ZxRepresentationItem* item2,
                                            const ZxMatrix* m1, const ZxMatrix* m2, const ZxgBoundingBox& global1,
                                            const ZxgBoundingBox& global2, const ZxSArray<ZxgBoundingBox>& boxes1,
                                            const ZxSArray<ZxgBoundingBox>& boxes2, const ZxAnyTessDataPointer* t1,
                                            const ZxAnyTessDataPointer* t2, bool mayRefuse);

// The one solid an item holds, or null: the item's single solid as the kernel lists it
// (GetSingleSolid); a polybrep model, which lists no exact solid, has its tessellation data as its
// solid (so that two items on the same data are the same solid).
ZX_AVEL_API const void* GetItemSingleSolid(const ZxRepresentationItem* item);

// The inclusion test of the tessellation pass, on the object's first and second items, with
// their placements, box sets and tessellations; it never refuses a pair. Writes SolutionType and
// IntersectExist when the test decides (6 or 7 with interference; 0 without, for boxes apart or a
// container that is not a solid), sets bothSolids, and answers 0, or ZxInclusionInterrupted
// (result unchanged) when the host asked to stop.
ZX_AVEL_API int IsOneSolidInsideOther(const ZxCollisionBrepBrep& object, const ZxMatrix* m1, const ZxMatrix* m2,
                                      const ZxCollisionBrepBoxes* boxes1, const ZxCollisionBrepBoxes* boxes2,
                                      const ZxAnyTessDataPointer* t1, const ZxAnyTessDataPointer* t2,
                                      ZxCollisionResult& result, bool& bothSolids);

// The inclusion test of the exact pass, on the face tessellations of the two items and their
// pools. Answers as the form above, and -1 (result unchanged) when an item has no single solid
// or neither item is a solid; 0 with the result unchanged when a tessellation or pool is missing.
ZX_AVEL_API int IsOneSolidInsideOther(const ZxCollisionBrepBrep& object, const ZxMatrix* m1, const ZxMatrix* m2,
                                      const ZxCollisionBrepBoxes* boxes1, const ZxCollisionBrepBoxes* boxes2,
                                      const ZxPtr<ZxPoolOfPoints>& pool1, const ZxPtr<ZxPoolOfPoints>& pool2,
                                      const ZxArrayOfTessData* a1, const ZxArrayOfTessData* a2,
                                      ZxCollisionResult& result, bool& bothSolids);

// The inclusion test of the distance module, on two items with their global boxes and plain face
// boxes. Answers as IsOneSolidInsideOther, and -1 (result unchanged) when an item has no single
// solid or neither item is a solid.
ZX_AVEL_API int IsOneSolidInsideOtherDist(const ZxMatrix* m1, const ZxMatrix* m2, const ZxRepresentationItem* item1,
                                          const ZxRepresentationItem* item2, const ZxgBoundingBox& global1,
                                          const ZxgBoundingBox& global2, const ZxSArray<ZxgBoundingBox>& boxes1,
                                          const ZxSArray<ZxgBoundingBox>& boxes2, const ZxAnyTessDataPointer* t1,
                                          const ZxAnyTessDataPointer* t2, ZxCollisionResult& result,
                                          bool& bothSolids);
