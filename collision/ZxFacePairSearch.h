#pragma once
// The face-pair triangle search of one tessellation pass: the kept triangles of each face are
// collected once per pass (they do not depend on the partner face), put in a box hierarchy (the
// Morton codes of the box centres in the common box radix-sorted, each node split where the
// highest differing bit of its codes changes, leaves of a few triangles, float node boxes rounded
// outward), and the two hierarchies are walked together; the widened double boxes of the triangles
// decide at the leaves, exactly as a plain double loop over the kept triangles would. Two large
// faces searched for the first times are first thinned on a coarse grid of cells over the common
// box: only the triangles whose boxes share a cell with a box of the other face go into the
// hierarchies of that pair (two boxes that overlap always share a cell). Answers, touch flags and segments (in the plain loop's order) are those
// of IntersectFaceTessellations. Working buffers are kept between passes, up to a size cap.
// Single-threaded, like the module.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <zx/containers/ZxPtr.h>
#include <zx/containers/ZxSArray.h>
#include <zx/geom/ZxMatrix.h>
#include <zx/geom/ZxgBoundingBox.h>

#include "foundation/ZxAvelExport.h"

class ZxAnyTessDataPointer;
class ZxAnySolidFaceTessData;
class ZxgPolyLine;

namespace zx::detail
{
struct CollectedFace;

class ZX_AVEL_API FacePairSearch
{
public:
  FacePairSearch(const ZxAnyTessDataPointer* tess1, const ZxAnyTessDataPointer* tess2, const ZxgBoundingBox& common,
                 const ZxMatrix* m1, const ZxMatrix* m2, double tolerance, bool exact);
  FacePairSearch(const FacePairSearch&) = delete;
  FacePairSearch& operator=(const FacePairSearch&) = delete;
  ~FacePairSearch();

  // IntersectFaceTessellations on face1 of the first tessellation and face2 of the second.
  bool Intersect(const ZxAnySolidFaceTessData* face1, const ZxAnySolidFaceTessData* face2,
                 ZxSArray<ZxPtr<ZxgPolyLine>>* polylines, bool* touch);
  // Every pair (i << 32 | j), ascending, of kept triangle i of face1 and kept triangle j of face2
  // (kept triangles numbered in face order) whose widened boxes overlap.
  void Candidates(const ZxAnySolidFaceTessData* face1, const ZxAnySolidFaceTessData* face2,
                  std::vector<std::uint64_t>& pairs);

private:
  CollectedFace& Collect(int side, const ZxAnySolidFaceTessData* face);
  template <class Visit>
  bool Walk(CollectedFace& first, CollectedFace& second, Visit visit);
  // Builds the hierarchies of the triangles of each face near the other; false when the faces'
  // triangles are too large for that.
  bool KeepNearPairs(CollectedFace& first, CollectedFace& second);

  const ZxAnyTessDataPointer* m_tess[2];
  const ZxMatrix* m_matrix[2];
  bool m_mirror[2];
  ZxgBoundingBox m_common;
  double m_tolerance;
  bool m_exact;
  std::vector<CollectedFace*> m_faces[2];
  std::unordered_map<const ZxAnySolidFaceTessData*, CollectedFace*> m_byFace[2];
  std::vector<std::uint64_t> m_stack;
  std::vector<std::uint64_t> m_cells;
  CollectedFace* m_nearTriangles[2] = {nullptr, nullptr};
};
}  // namespace zx::detail
