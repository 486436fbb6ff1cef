#pragma once
#include <cstdint>

#include <zx/base/ZxStatus.h>
#include <zx/containers/ZxSArray.h>
#include <zx/containers/ZxTArray.h>
#include <zx/geom/ZxgBoundingBox.h>
#include <zx/model/ZxStep.h>

#include "foundation/ZxAvelExport.h"

class ZxRepresentationItem;
class ZxArrayOfTessData;
class ZxAnyTessDataPointer;

// A pair of overlapping boxes: the index of a box of the first set, then the index of a box of
// the second set. When both index the same set, the smaller index comes first.
struct BoxIntersect
{
  std::uint32_t index1 = 0;
  std::uint32_t index2 = 0;
};
static_assert(sizeof(BoxIntersect) == 8, "two 32-bit indices");

// One end of a box's extent along one axis: the working record of the sort-and-sweep.
struct BoxAxisExtent
{
  std::uint32_t set = 0;    // 0: first box set, 1: second box set
  std::uint32_t box = 0;    // index of the box in its set
  double coordinate = 0.0;  // the box's minimum or maximum on the axis
  bool isMinimum = false;   // true for the minimum end
};

// The face boxes of one model item: one box per face of its tessellation, in face order and in
// the item's placed coordinates, each widened on all six sides by a margin, and their union (the
// global box). A host builds one per item and hands it to interference and distance requests,
// which only read it.
//
// Beside the set, the class holds the box-pair searches that the box-based pruning of every
// analysis uses: a sort-and-sweep over the box end points. Boxes follow ZxgBoundingBox's rule: a
// box is valid when maximum >= minimum on each axis (a NaN makes it invalid); equal bounds are
// valid, so boxes that only touch overlap. An invalid box meets nothing: every search leaves it out.
class ZX_AVEL_API ZxCollisionBrepBoxes : public ZxStep
{
public:
  ZxCollisionBrepBoxes();
  ZxCollisionBrepBoxes(const ZxCollisionBrepBoxes& source);
  ZxCollisionBrepBoxes& operator=(const ZxCollisionBrepBoxes& source);
  ~ZxCollisionBrepBoxes() override;

  // (Re)builds the set from the item's tessellation: the item's placement is applied unless it is
  // the identity within identityTolerance, each face box is widened by margin and the global box
  // is their union. Answers 0, or -1 for a null item (nothing changes), a null tessellation or a
  // failed face-box computation (the set is then not initialised).
  int Init(const ZxRepresentationItem* item, const ZxArrayOfTessData* tessellation, double identityTolerance,
           double margin);
  int Init(const ZxRepresentationItem* item, const ZxAnyTessDataPointer* tessellation, double identityTolerance,
           double margin);

  ZxgBoundingBox GlobalBox() const { return m_globalBox; }
  const ZxSArray<ZxgBoundingBox>& Boxes() const { return m_faceBoxes; }
  bool IsInit() const { return m_isInit; }

  // Every search empties its outputs first and answers 0.

  // Every pair (i, j) of box i of set 1 and box j of set 2 that overlap, ascending by i, then j.
  static enum_ZxStatus IntersectStaticObjectBox(const ZxSArray<ZxgBoundingBox>& boxes1,
                                                const ZxSArray<ZxgBoundingBox>& boxes2,
                                                ZxSArray<BoxIntersect>& pairs);
  // Every pair (i, j), i < j, of overlapping boxes of one set, ascending by i, then j.
  static enum_ZxStatus IntersectStaticObjectBox(const ZxSArray<ZxgBoundingBox>& boxes, ZxSArray<BoxIntersect>& pairs);
  // The indices, ascending, of the boxes of each set whose extent meets, on each axis, the extent
  // of some box of the other set on that axis (not necessarily the same box on the three axes: a
  // superset of the boxes that take part in an overlap). When on some axis no box of one set
  // meets a box of the other, both outputs stay empty.
  static enum_ZxStatus IntersectStaticObjectBox(const ZxSArray<ZxgBoundingBox>& boxes1,
                                                const ZxSArray<ZxgBoundingBox>& boxes2, ZxTArray<unsigned>& hits1,
                                                ZxTArray<unsigned>& hits2);
  // The same over the boxes the candidate lists name, narrowing axis by axis: on y only the
  // survivors of x of both sets take part, on z the survivors of y. The outputs hold box indices,
  // ascending, each once. A candidate index outside its box set throws ZxStrongAssertFailed.
  static enum_ZxStatus IntersectStaticObjectBox(const ZxSArray<ZxgBoundingBox>& boxes1,
                                                const ZxSArray<ZxgBoundingBox>& boxes2,
                                                const ZxTArray<unsigned>& candidates1,
                                                const ZxTArray<unsigned>& candidates2, ZxTArray<unsigned>& hits1,
                                                ZxTArray<unsigned>& hits2);

  // Pair search over candidate lists with the answer as two parallel lists: one entry in each
  // output for every pair (a, b), a named by candidates1 and b by candidates2, whose boxes overlap
  // on all three axes (a goes to out1, b to out2). The pairs come ascending by a, then b, each
  // once, however often a candidate is repeated. A candidate index outside its box set throws
  // ZxStrongAssertFailed.
  static enum_ZxStatus IntersectStaticObjectBoxPairs(const ZxSArray<ZxgBoundingBox>& boxes1,
                                                     const ZxSArray<ZxgBoundingBox>& boxes2,
                                                     const ZxTArray<unsigned>& candidates1,
                                                     const ZxTArray<unsigned>& candidates2, ZxTArray<unsigned>& out1,
                                                     ZxTArray<unsigned>& out2);

  // Comparators in the C library's qsort form.
  // Two BoxAxisExtent records: by coordinate ascending; at equal coordinates a minimum end comes
  // before a maximum end; two ends of one kind at one coordinate are equal.
  static int CompareBoxAxisExtent(const void* a, const void* b);
  // Two BoxIntersect records: by first index, then second index, each compared as a signed 32-bit
  // integer.
  static int CompareBoxIntersect(const void* a, const void* b);

private:
  template <class Tessellation>
  int InitFrom(const ZxRepresentationItem* item, const Tessellation* tessellation, double identityTolerance,
               double margin);

  ZxSArray<ZxgBoundingBox> m_faceBoxes;
  ZxgBoundingBox m_globalBox;
  bool m_isInit = false;
};

// Replaces a by the intersection of a and b. Answers 0 when the result is a valid box (boxes that
// only touch give a flat box), -1 when the boxes are apart on some axis (a is left as computed).
// When either box is invalid, a becomes the empty box and -1 is answered.
ZX_AVEL_API int IntersectBoxesInPlace(ZxgBoundingBox& a, const ZxgBoundingBox& b);
