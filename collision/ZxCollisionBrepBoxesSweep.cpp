// The box-pair searches of ZxCollisionBrepBoxes: sort-and-sweep over the box end points, and the
// in-place intersection of two boxes.
//
// Invalid boxes (a minimum above its maximum, or a NaN) meet nothing and never enter a sweep: left
// in, the maximum end of such a box would sort before its minimum end, so the box would stay active
// to the end of the walk and pair with boxes it does not meet. Keeping them out also keeps NaN
// away from the comparators.
#include "collision/ZxCollisionBrepBoxes.h"

#include <algorithm>
#include <cstdint>

namespace
{
using BoxList = ZxSArray<ZxgBoundingBox>;
using IndexList = ZxTArray<unsigned>;

bool MeetOnAxis(const ZxgBoundingBox& a, const ZxgBoundingBox& b, int axis)
{
  return a.min[axis] <= b.max[axis] && b.min[axis] <= a.max[axis];
}

template <class T>
void SortWith(T* first, std::uint32_t count, int (*compare)(const void*, const void*))
{
  std::sort(first, first + count, [compare](const T& a, const T& b) { return compare(&a, &b) < 0; });
}

// The valid boxes of a set, by ascending index.
void ValidBoxes(const BoxList& boxes, IndexList& out)
{
  out.SetSize(0);
  out.SetCapacity(boxes.GetCount());
  const ZxgBoundingBox* data = boxes.GetData();
  for (std::uint32_t i = 0; i < boxes.GetCount(); ++i)
  {
    if (data[i].IsValid())
      out.Add(i);
  }
}

// The valid boxes named by a candidate list, ascending, each once. Every candidate is checked
// against its box set first (an index outside it throws ZxStrongAssertFailed).
void ValidCandidates(const BoxList& boxes, const IndexList& candidates, IndexList& out)
{
  out.SetSize(0);
  out.SetCapacity(candidates.GetCount());
  for (std::uint32_t k = 0; k < candidates.GetCount(); ++k)
  {
    const unsigned index = candidates.GetData()[k];
    if (boxes[int(index)].IsValid())
      out.Add(index);
  }
  unsigned* first = out.GetData();
  std::sort(first, first + out.GetCount());
  out.SetSize(std::uint32_t(std::unique(first, first + out.GetCount()) - first));
}

// Sweeps the listed boxes of the two sets (lists ascending, each index once, every box valid) on
// x and appends every pair that also overlaps on y and z, sorted with CompareBoxIntersect. With
// oneSet the second list is ignored and the pairs are those of the first set with itself, the
// smaller index first.
void SweepPairs(const BoxList& boxes1, const IndexList& list1, const BoxList& boxes2, const IndexList& list2,
                bool oneSet, ZxTArray<BoxIntersect>& pairs)
{
  const ZxgBoundingBox* data[2] = {boxes1.GetData(), oneSet ? boxes1.GetData() : boxes2.GetData()};
  const IndexList* lists[2] = {&list1, &list2};
  const std::uint32_t counts[2] = {list1.GetCount(), oneSet ? 0u : list2.GetCount()};

  // The records name a box by its position in its list, so that the active lists can be kept
  // with one position table per list.
  ZxTArray<BoxAxisExtent> records;
  records.SetSize(2u * (counts[0] + counts[1]));
  BoxAxisExtent* record = records.GetData();
  for (std::uint32_t s = 0; s < 2; ++s)
  {
    for (std::uint32_t k = 0; k < counts[s]; ++k)
    {
      const ZxgBoundingBox& box = data[s][lists[s]->GetData()[k]];
      *record++ = BoxAxisExtent{s, k, box.min.x, true};
      *record++ = BoxAxisExtent{s, k, box.max.x, false};
    }
  }
  SortWith(records.GetData(), records.GetCount(), &ZxCollisionBrepBoxes::CompareBoxAxisExtent);

  IndexList active[2];
  IndexList position[2];
  for (std::uint32_t s = 0; s < 2; ++s)
  {
    active[s].SetCapacity(counts[s]);
    position[s].SetSize(counts[s]);
  }
  pairs.SetSize(0);
  for (std::uint32_t r = 0; r < records.GetCount(); ++r)
  {
    const BoxAxisExtent& end = records.GetData()[r];
    const std::uint32_t s = end.set;
    const std::uint32_t k = end.box;
    if (end.isMinimum)
    {
      const std::uint32_t other = oneSet ? 0u : 1u - s;
      const unsigned b = lists[s]->GetData()[k];
      const ZxgBoundingBox& boxB = data[s][b];
      for (std::uint32_t m = 0; m < active[other].GetCount(); ++m)
      {
        const unsigned a = lists[other]->GetData()[active[other].GetData()[m]];
        const ZxgBoundingBox& boxA = data[other][a];
        if (!MeetOnAxis(boxA, boxB, 1) || !MeetOnAxis(boxA, boxB, 2))
          continue;
        if (oneSet)
          pairs.Add(a < b ? BoxIntersect{a, b} : BoxIntersect{b, a});
        else
          pairs.Add(s == 0 ? BoxIntersect{b, a} : BoxIntersect{a, b});
      }
      position[s].GetData()[k] = active[s].Add(k);
    }
    else
    {
      // Swap-remove: the order of the active list does not matter, the pairs are sorted below.
      unsigned* list = active[s].GetData();
      const std::uint32_t last = active[s].GetCount() - 1;
      const std::uint32_t at = position[s].GetData()[k];
      list[at] = list[last];
      position[s].GetData()[list[at]] = at;
      active[s].SetSize(last);
    }
  }
  SortWith(pairs.GetData(), pairs.GetCount(), &ZxCollisionBrepBoxes::CompareBoxIntersect);
}

// One axis of the index searches: out1 := the boxes of in1 whose extent on the axis meets the
// extent of some box of in2, and out2 likewise. Lists ascending, each index once; out1 and out2
// keep that order.
void AxisHits(int axis, const BoxList& boxes1, const IndexList& in1, const BoxList& boxes2, const IndexList& in2,
              IndexList& out1, IndexList& out2)
{
  struct Extent
  {
    double lo;
    double hi;
  };
  // The extents of the other list sorted by their minimum, with the running maximum of their
  // maxima: a box [lo, hi] meets one of them exactly when, among those starting at or before hi,
  // the largest maximum is at least lo.
  auto collect = [axis](const BoxList& mine, const IndexList& in, const BoxList& theirs, const IndexList& against,
                        IndexList& out) {
    out.SetSize(0);
    ZxTArray<Extent> extents;
    extents.SetSize(against.GetCount());
    for (std::uint32_t k = 0; k < against.GetCount(); ++k)
    {
      const ZxgBoundingBox& box = theirs.GetData()[against.GetData()[k]];
      extents.GetData()[k] = Extent{box.min[axis], box.max[axis]};
    }
    Extent* first = extents.GetData();
    Extent* last = first + extents.GetCount();
    std::sort(first, last, [](const Extent& a, const Extent& b) { return a.lo < b.lo; });
    for (Extent* e = first; e != last; ++e)
    {
      if (e != first && e[-1].hi > e->hi)
        e->hi = e[-1].hi;
    }
    out.SetCapacity(in.GetCount());
    for (std::uint32_t k = 0; k < in.GetCount(); ++k)
    {
      const unsigned index = in.GetData()[k];
      const ZxgBoundingBox& box = mine.GetData()[index];
      const Extent* end =
          std::upper_bound(first, last, box.max[axis], [](double v, const Extent& e) { return v < e.lo; });
      if (end != first && end[-1].hi >= box.min[axis])
        out.Add(index);
    }
  };
  collect(boxes1, in1, boxes2, in2, out1);
  collect(boxes2, in2, boxes1, in1, out2);
}

// a := the indices of a that are also in b (both ascending).
void KeepCommon(IndexList& a, const IndexList& b)
{
  unsigned* pa = a.GetData();
  const unsigned* pb = b.GetData();
  std::uint32_t i = 0;
  std::uint32_t j = 0;
  std::uint32_t kept = 0;
  while (i < a.GetCount() && j < b.GetCount())
  {
    if (pa[i] < pb[j])
      ++i;
    else if (pb[j] < pa[i])
      ++j;
    else
    {
      pa[kept++] = pa[i];
      ++i;
      ++j;
    }
  }
  a.SetSize(kept);
}

void AppendIndices(IndexList& out, const IndexList& in)
{
  out.Append(in);
}

void AppendPairs(ZxSArray<BoxIntersect>& out, const ZxTArray<BoxIntersect>& in)
{
  out.SetCapacity(out.GetCount() + in.GetCount());
  for (const BoxIntersect& pair : in)
    out.Add(pair);
}
} // namespace

int ZxCollisionBrepBoxes::CompareBoxAxisExtent(const void* a, const void* b)
{
  const BoxAxisExtent& ea = *static_cast<const BoxAxisExtent*>(a);
  const BoxAxisExtent& eb = *static_cast<const BoxAxisExtent*>(b);
  if (ea.coordinate < eb.coordinate)
    return -1;
  if (ea.coordinate > eb.coordinate)
    return 1;
  if (ea.isMinimum == eb.isMinimum)
    return 0;
  return ea.isMinimum ? -1 : 1;
}

int ZxCollisionBrepBoxes::CompareBoxIntersect(const void* a, const void* b)
{
  const BoxIntersect& pa = *static_cast<const BoxIntersect*>(a);
  const BoxIntersect& pb = *static_cast<const BoxIntersect*>(b);
  const std::int32_t a1 = std::int32_t(pa.index1);
  const std::int32_t b1 = std::int32_t(pb.index1);
  if (a1 != b1)
    return a1 < b1 ? -1 : 1;
  const std::int32_t a2 = std::int32_t(pa.index2);
  const std::int32_t b2 = std::int32_t(pb.index2);
  if (a2 != b2)
    return a2 < b2 ? -1 : 1;
  return 0;
}

enum_ZxStatus ZxCollisionBrepBoxes::IntersectStaticObjectBox(const ZxSArray<ZxgBoundingBox>& boxes1,
                                                             const ZxSArray<ZxgBoundingBox>& boxes2,
                                                             ZxSArray<BoxIntersect>& pairs)
{
  pairs.SetSize(0);
  IndexList list1;
  IndexList list2;
  ValidBoxes(boxes1, list1);
  ValidBoxes(boxes2, list2);
  if (list1.IsEmpty() || list2.IsEmpty())
    return ZxStatus_Success;
  ZxTArray<BoxIntersect> found;
  SweepPairs(boxes1, list1, boxes2, list2, false, found);
  AppendPairs(pairs, found);
  return ZxStatus_Success;
}

enum_ZxStatus ZxCollisionBrepBoxes::IntersectStaticObjectBox(const ZxSArray<ZxgBoundingBox>& boxes,
                                                             ZxSArray<BoxIntersect>& pairs)
{
  pairs.SetSize(0);
  IndexList list;
  ValidBoxes(boxes, list);
  if (list.GetCount() < 2)
    return ZxStatus_Success;
  ZxTArray<BoxIntersect> found;
  SweepPairs(boxes, list, boxes, IndexList(), true, found);
  AppendPairs(pairs, found);
  return ZxStatus_Success;
}

enum_ZxStatus ZxCollisionBrepBoxes::IntersectStaticObjectBox(const ZxSArray<ZxgBoundingBox>& boxes1,
                                                             const ZxSArray<ZxgBoundingBox>& boxes2,
                                                             ZxTArray<unsigned>& hits1, ZxTArray<unsigned>& hits2)
{
  hits1.SetSize(0);
  hits2.SetSize(0);
  IndexList all1;
  IndexList all2;
  ValidBoxes(boxes1, all1);
  ValidBoxes(boxes2, all2);
  // Each axis is tested against the whole other set; the per-axis answers are then intersected.
  IndexList result1;
  IndexList result2;
  for (int axis = 0; axis < 3; ++axis)
  {
    IndexList axis1;
    IndexList axis2;
    AxisHits(axis, boxes1, all1, boxes2, all2, axis1, axis2);
    if (axis1.IsEmpty() || axis2.IsEmpty())
      return ZxStatus_Success;
    if (axis == 0)
    {
      result1 = axis1;
      result2 = axis2;
    }
    else
    {
      KeepCommon(result1, axis1);
      KeepCommon(result2, axis2);
    }
  }
  AppendIndices(hits1, result1);
  AppendIndices(hits2, result2);
  return ZxStatus_Success;
}

enum_ZxStatus ZxCollisionBrepBoxes::IntersectStaticObjectBox(const ZxSArray<ZxgBoundingBox>& boxes1,
                                                             const ZxSArray<ZxgBoundingBox>& boxes2,
                                                             const ZxTArray<unsigned>& candidates1,
                                                             const ZxTArray<unsigned>& candidates2,
                                                             ZxTArray<unsigned>& hits1, ZxTArray<unsigned>& hits2)
{
  IndexList survivors1;
  IndexList survivors2;
  ValidCandidates(boxes1, candidates1, survivors1);
  ValidCandidates(boxes2, candidates2, survivors2);
  hits1.SetSize(0);
  hits2.SetSize(0);
  // Each axis is tested only among the survivors of the previous one.
  for (int axis = 0; axis < 3; ++axis)
  {
    IndexList next1;
    IndexList next2;
    AxisHits(axis, boxes1, survivors1, boxes2, survivors2, next1, next2);
    survivors1 = next1;
    survivors2 = next2;
  }
  AppendIndices(hits1, survivors1);
  AppendIndices(hits2, survivors2);
  return ZxStatus_Success;
}

enum_ZxStatus ZxCollisionBrepBoxes::IntersectStaticObjectBoxPairs(const ZxSArray<ZxgBoundingBox>& boxes1,
                                                                  const ZxSArray<ZxgBoundingBox>& boxes2,
                                                                  const ZxTArray<unsigned>& candidates1,
                                                                  const ZxTArray<unsigned>& candidates2,
                                                                  ZxTArray<unsigned>& out1, ZxTArray<unsigned>& out2)
{
  IndexList list1;
  IndexList list2;
  ValidCandidates(boxes1, candidates1, list1);
  ValidCandidates(boxes2, candidates2, list2);
  out1.SetSize(0);
  out2.SetSize(0);
  if (list1.IsEmpty() || list2.IsEmpty())
    return ZxStatus_Success;
  ZxTArray<BoxIntersect> found;
  SweepPairs(boxes1, list1, boxes2, list2, false, found);
  out1.SetCapacity(found.GetCount());
  out2.SetCapacity(found.GetCount());
  for (const BoxIntersect& pair : found)
  {
    out1.Add(pair.index1);
    out2.Add(pair.index2);
  }
  return ZxStatus_Success;
}

int IntersectBoxesInPlace(ZxgBoundingBox& a, const ZxgBoundingBox& b)
{
  if (!a.IsValid() || !b.IsValid())
  {
    a.SetEmpty();
    return -1;
  }
  for (int axis = 0; axis < 3; ++axis)
  {
    if (b.min[axis] > a.min[axis])
      a.min[axis] = b.min[axis];
    if (b.max[axis] < a.max[axis])
      a.max[axis] = b.max[axis];
  }
  return a.IsValid() ? 0 : -1;
}
