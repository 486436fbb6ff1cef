/*
 * Narrows two sets of element boxes to the index pairs worth an exact distance computation, using
 * squared distances as sort keys. Totals of similar size are ranked box against box; otherwise the
 * faces of one side are ranked by their points against the other side's total box, and the best of
 * them are measured again against its separate boxes. Each ranking is sorted, then walked until
 * enough distinct keys have been seen, so equal distances stay together except at the level where
 * the walk stops.
 */
#include "distance/ZxCandidateFaceSelection.h"

#include <cmath>
#include <cstdlib>

#include <zx/model/ZxTransformation3d.h>

#include "distance/ZxGridBox.h"
#include "foundation/ZxDistanceCompare.h"

namespace
{
constexpr double kBoxDiagonalRatio = 10.0;
constexpr unsigned kSingleBoxLevels = 10;
constexpr unsigned kManyBoxLevels = 20;
constexpr double kNoPoints = 9e99;

// One ranked pair: the squared key first, for CompareLeadingDouble.
struct Ranking
{
  double key = 0.0;
  std::int32_t first = -1;
  std::int32_t second = -1;
};

void Sort(ZxSArray<Ranking>& records)
{
  // qsort leaves equal keys in no particular order, so which pair opens a level is not fixed. It
  // moves raw bytes, so Ranking must stay trivially copyable.
  if (records.GetCount() > 1)
    std::qsort(records.GetData(), records.GetCount(), sizeof(Ranking), &CompareLeadingDouble);
}

double Diagonal(const ZxgBoundingBox& box)
{
  return (box.max - box.min).Length();
}

void AddPair(ZxTArray<std::uint32_t>& pairs, std::int32_t a, std::int32_t b)
{
  pairs.Add(std::uint32_t(a));
  pairs.Add(std::uint32_t(b));
}
} // namespace

bool BoxContainsBox(const ZxgBoundingBox& outer, const ZxgBoundingBox& inner, bool strict)
{
  bool differs = false;
  for (int axis = 0; axis < 3; ++axis)
  {
    const double lo = outer.min[axis], hi = outer.max[axis];
    // Negating the whole conjunction makes a NaN bound answer false, and lo <= hi rejects an empty
    // outer box.
    if (!(lo <= hi && lo <= inner.min[axis] && inner.min[axis] <= hi && lo <= inner.max[axis] && inner.max[axis] <= hi))
      return false;
    if (inner.min[axis] > lo || hi > inner.max[axis])
      differs = true;
  }
  return !strict || differs;
}

int TransformBoundingBox(ZxgBoundingBox& box, const ZxTransformation3d& t)
{
  // An empty box has no corners to move.
  if (!box.IsValid())
    return 0;
  ZxgBoundingBox result;
  // A rotation can turn any corner into the new extreme, so all eight are moved. The bits of
  // corner choose max over min per axis: 5 is max x, min y, max z.
  for (int corner = 0; corner < 8; ++corner)
  {
    double p[3] = {(corner & 1) ? box.max.x : box.min.x, (corner & 2) ? box.max.y : box.min.y,
                   (corner & 4) ? box.max.z : box.min.z};
    t.TransformPoint(p, 1);
    result.AddPoint(p, corner != 0);
  }
  box = result;
  return 0;
}

double MinDistanceBoxToFacePoints(const ZxPtr<ZxPoolOfPoints>& pool, const ZxSArray<ZxTriangle>& group,
                                  const ZxgBoundingBox& box, const ZxTransformation3d* transformation)
{
  double best = kNoPoints;
  if (pool.IsNull())
    return best;
  const float* coordinates = pool->GetCoordinates().GetData();
  const std::uint32_t count = pool->GetCoordinates().GetCount();
  // Only triangle corners are measured, so a large triangle that passes through the box can still
  // get a key above zero.
  for (const ZxTriangle& triangle : group)
  {
    for (const ZxVertexRef& corner : triangle.corners)
    {
      const std::uint32_t k = corner.point;
      // k is the offset of x in the flat array, so k + 2 must lie inside too: with 9 floats, 6
      // passes and 7 is skipped. The sum is made in 64 bits because it could wrap in 32.
      if (coordinates == nullptr || k == 0xFFFFFFFFu || std::uint64_t(k) + 2 >= count)
        continue;
      float point[3] = {coordinates[k], coordinates[k + 1], coordinates[k + 2]};
      if (transformation != nullptr)
      {
        double p[3] = {point[0], point[1], point[2]};
        transformation->TransformPoint(p, 1);
        // Rounded back to float, so moved points are compared at the same precision as stored
        // ones.
        for (int i = 0; i < 3; ++i)
          point[i] = float(p[i]);
      }
      double squared = 0.0;
      for (int axis = 0; axis < 3; ++axis)
      {
        // The gap is zero between the two bounds, so against a box from 0 to 1 on each axis the
        // point (3, 2, 0.5) gives 4 + 1 + 0 = 5.
        const double v = point[axis];
        double gap = 0.0;
        if (v < box.min[axis])
          gap += box.min[axis] - v;
        if (v > box.max[axis])
          gap += v - box.max[axis];
        squared += gap * gap;
      }
      if (squared < best)
        best = squared;
    }
  }
  return best;
}

double MinDistanceBoxToPolyFace(const ZxPtr<ZxTessData>& face, const ZxgBoundingBox& box,
                                const ZxTransformation3d* transformation)
{
  const auto* solidFace = dynamic_cast<const ZxSolidFaceTessData*>(face.operator->());
  if (solidFace == nullptr)
    return kNoPoints;
  return MinDistanceBoxToFacePoints(solidFace->pool, solidFace->triangles, box, transformation);
}

int SelectBoxPairsByDistance(unsigned levels, const ZxSArray<ZxgBoundingBox>& boxes1,
                             const ZxSArray<ZxgBoundingBox>& boxes2, ZxTArray<std::uint32_t>& pairs)
{
  pairs.SetSize(0);
  ZxSArray<Ranking> records;
  records.Reallocate(boxes1.GetCount() * boxes2.GetCount());
  for (int i = 0; i < int(boxes1.GetCount()); ++i)
  {
    if (!boxes1[i].IsValid())
      continue;
    for (int j = 0; j < int(boxes2.GetCount()); ++j)
    {
      if (!boxes2[j].IsValid())
        continue;
      const double d = BoxToBoxDistance(boxes1[i], boxes2[j]);
      Ranking r;
      r.key = d * d;
      r.first = i;
      r.second = j;
      records.Add(r);
    }
  }
  Sort(records);
  unsigned counter = 0;
  for (int k = 0; k < int(records.GetCount()); ++k)
  {
    AddPair(pairs, records[k].first, records[k].second);
    // The pair is added before the level is checked: keys 1, 1, 4, 9, 9 with levels 2 keep four
    // pairs, up to the first 9. With levels 0 the nearest pair is still kept.
    if (k > 0 && records[k].key != records[k - 1].key)
      ++counter;
    if (counter >= levels)
      break;
  }
  return 0;
}

int SelectCandidateFacePairs(unsigned levels, const ZxSArray<ZxgBoundingBox>& boxes1, const ZxgBoundingBox& total1,
                             const ZxArrayOfTessData* tess1, ZxTransformation3d* t1,
                             const ZxSArray<ZxgBoundingBox>& boxes2, const ZxgBoundingBox& total2,
                             const ZxArrayOfTessData* tess2, ZxTransformation3d* t2, ZxTArray<std::uint32_t>& pairs)
{
  pairs.SetSize(0);
  if (boxes1.GetCount() == 1 && boxes2.GetCount() == 1)
  {
    AddPair(pairs, 0, 0);
    return 0;
  }
  // 1 means side 1 is measured against the faces of side 2, 2 the reverse. A single box is the
  // measured side whatever its size, and the tessellation check comes before it is known whether
  // boxes alone will do.
  int relation = 0;
  bool singleBox = false;
  if (boxes1.GetCount() == 1)
  {
    relation = 1;
    singleBox = true;
    if (tess2 == nullptr)
      return -1;
  }
  else if (boxes2.GetCount() == 1)
  {
    relation = 2;
    singleBox = true;
    if (tess1 == nullptr)
      return -1;
  }
  else
  {
    if (tess1 == nullptr || tess2 == nullptr)
      return -1;
    relation = (BoxContainsBox(total2, total1, false) ? 1 : 0) + (BoxContainsBox(total1, total2, false) ? 2 : 0);
  }

  const double d1 = Diagonal(total1), d2 = Diagonal(total2);
  // Diagonals 30 and 4 give 7.5 and are ranked box to box; 50 and 4 give 12.5 and go on to the
  // face points.
  const double ratio = d1 > d2 ? d1 / d2 : d2 / d1;
  if (ratio < kBoxDiagonalRatio)
    return SelectBoxPairsByDistance(levels, boxes1, boxes2, pairs);

  // The measured side by its union box against the face points of the big side.
  const bool bigIsSide2 = relation == 1 || (relation == 0 && !(d1 > d2));
  const ZxArrayOfTessData* big = bigIsSide2 ? tess2 : tess1;
  const ZxTransformation3d* bigTransformation = bigIsSide2 ? t2 : t1;
  const ZxgBoundingBox& measuredTotal = bigIsSide2 ? total1 : total2;
  const ZxSArray<ZxgBoundingBox>& measuredBoxes = bigIsSide2 ? boxes1 : boxes2;
  if (big == nullptr)
    return -1;

  ZxSArray<Ranking> records;
  records.Reallocate(big->elements.GetCount());
  for (int i = 0; i < int(big->elements.GetCount()); ++i)
  {
    if (big->elements[i].IsNull())
      continue;
    Ranking r;
    // Faces without usable points all get 9e99, so they sort behind the measured ones and count
    // together as one level.
    r.key = MinDistanceBoxToPolyFace(big->elements[i], measuredTotal, bigTransformation);
    // The 0 is the index of the single box. With many boxes it is a placeholder, and just the face
    // index is carried on to the second ranking.
    r.first = bigIsSide2 ? 0 : i;
    r.second = bigIsSide2 ? i : 0;
    records.Add(r);
  }
  Sort(records);
  const unsigned limit = singleBox ? kSingleBoxLevels : kManyBoxLevels;
  ZxTArray<std::int32_t> selected;
  unsigned counter = 0;
  for (int k = 0; k < int(records.GetCount()); ++k)
  {
    if (singleBox)
      AddPair(pairs, records[k].first, records[k].second);
    else
      selected.Add(bigIsSide2 ? records[k].second : records[k].first);
    if (k > 0 && records[k].key != records[k - 1].key)
      ++counter;
    if (counter >= limit)
      break;
  }
  if (singleBox)
    return 0;

  ZxSArray<Ranking> second;
  second.Reallocate(selected.GetCount() * measuredBoxes.GetCount());
  for (int s = 0; s < int(selected.GetCount()); ++s)
  {
    for (int j = 0; j < int(measuredBoxes.GetCount()); ++j)
    {
      Ranking r;
      // The total box gave only a rough order of faces; here each chosen face is measured against
      // every separate box, at the cost of walking its points once per box.
      r.key = MinDistanceBoxToPolyFace(big->elements[selected[s]], measuredBoxes[j], bigTransformation);
      r.first = bigIsSide2 ? j : selected[s];
      r.second = bigIsSide2 ? selected[s] : j;
      second.Add(r);
    }
  }
  Sort(second);
  // Starts at 1, where the counters above start at 0: keys 1, 1, 4, 9, 9 with levels 3 stop at the
  // first 9 and give four pairs, and levels 1 gives a single pair.
  unsigned level = 1;
  for (int k = 0; k < int(second.GetCount()); ++k)
  {
    AddPair(pairs, second[k].first, second[k].second);
    if (k > 0 && second[k].key != second[k - 1].key)
      ++level;
    if (level >= levels)
      break;
  }
  return 0;
}
