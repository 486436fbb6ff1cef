// The distance band search: bodies culled by total boxes, faces by face boxes grown by BandMax,
// triangles by triangle boxes; BuildBandTessellation does the triangle work.
#include <algorithm>
#include <cfloat>

#include <zx/base/ZxStrongAssertFailed.h>

#include "collision/ZxCollisionBrepBoxes.h"
#include "distance/ZxDistanceBand.h"
#include "distance/ZxDistanceProgress.h"

namespace
{
// Growing one side by d is enough for pairing: two boxes then meet when their gap along each axis
// is at most d. With d = 5, a box ending at x = 10 grows to 15 and meets one starting at 14, but
// not one starting at 16. Gaps of 4 on two axes also pass although the boxes lie about 5.66 apart,
// so a hit is only a candidate.
ZxSArray<ZxgBoundingBox> Grown(const ZxSArray<ZxgBoundingBox>& boxes, double d)
{
  ZxSArray<ZxgBoundingBox> out;
  out.SetCapacity(boxes.GetCount());
  const ZxgVector3d grow(d, d, d);
  for (const ZxgBoundingBox& box : boxes)
    out.Add(ZxgBoundingBox(box.min - grow, box.max + grow));
  return out;
}

// Makes the three slot arrays equally long and null throughout, so a direction that yields nothing
// later reads as null. Slot 2k + side belongs to body pair k. PairDistances has one entry per pair
// and is filled by the callers.
void SetSlots(ZxGraphDistBandResult& result, std::uint32_t slots)
{
  result.BandData.SetCapacity(slots);
  result.BandData.SetSize(slots);
  result.Sources.SetCapacity(slots);
  result.Sources.SetSize(slots);
  result.RawTessData.SetCapacity(slots);
  result.RawTessData.SetSize(slots);
  for (std::uint32_t i = 0; i < slots; ++i)
  {
    result.BandData[int(i)] = nullptr;
    result.Sources[int(i)] = nullptr;
    result.RawTessData[int(i)] = nullptr;
  }
}

// Empties the arrays without deleting what the plain pointers in Sources and RawTessData point to,
// so a result that still holds a band goes through ReleaseBandResult before it is used again.
void ClearResult(ZxGraphDistBandResult& result)
{
  result.BandData.RemoveAll();
  result.PairDistances.RemoveAll();
  result.RawTessData.RemoveAll();
  result.Sources.RemoveAll();
}

// The band of one direction into slot k; what an interrupted direction made is freed.
struct Direction
{
  ZxPtr<ZxPolyBrepData> output;
  // source and raw are plain pointers owned here until StoreInto or Free. No destructor releases
  // them, so each Direction has to end in one of these two calls.
  ZxSource* source = nullptr;
  ZxStoredSRawTessData* raw = nullptr;
  double distance = DBL_MAX;

  bool Found() const { return raw != nullptr || output.Get() != nullptr; }
  void Free()
  {
    delete source;
    source = nullptr;
    if (raw != nullptr)
    {
      // The local ZxPtr takes raw over and lets go of it at the end of the block.
      const ZxPtr<ZxStoredSRawTessData> release(raw);
      raw = nullptr;
    }
    output = nullptr;
  }
  void StoreInto(ZxGraphDistBandResult& result, std::uint32_t k)
  {
    result.Sources[int(k)] = source;
    // Only one of the two arrays is filled for slot k, a raw tessellation taking precedence; the
    // other keeps its null from SetSlots.
    if (raw != nullptr)
      result.RawTessData[int(k)] = raw;
    else
      result.BandData[int(k)] = output;
    // The result owns the parts now. Without these resets a later Free would delete what the slots
    // hold.
    source = nullptr;
    raw = nullptr;
    output = nullptr;
  }
};

// The band of store A against store B into the band data of A (written in place): the face pairs
// within reach, their triangle pairs, the band output, then the styles. Answers the smallest
// distance measured.
// The most box pairs one pairing of triangle lists may answer at once: one block's worth.
constexpr std::uint32_t kPairBudget = 1u << 22;

// triangleBoxesA must arrive already grown by BandMax, while the face boxes are grown here. inner,
// band, outer and minDistance are not reset, so callers pass empty lists and DBL_MAX. outputA and
// dataB must hold the triangles their stores' boxes were built from, because box indices serve as
// triangle indices.
void BandInto(const ZxGDBandParam& param, ZxTriStock& a, const ZxSArray<ZxgBoundingBox>& triangleBoxesA,
              const ZxTriStock& b, ZxPolyBrepData& outputA, const ZxPolyBrepData& dataB,
              ZxTArray<std::uint32_t>& inner, ZxTArray<std::uint32_t>& band, ZxTArray<std::uint32_t>& outer,
              ZxSArray<std::uint32_t>& classes, double& minDistance, bool poll, bool step, bool& interrupted)
{
  interrupted = false;
  ZxStrongAssert(outputA.pool.Get() != nullptr && dataB.pool.Get() != nullptr);
  ZxPoolHasherPoolofPoint hasher(outputA.pool.Get(), float(param.Tolerance), nullptr);
  classes.RemoveAll();
  const std::uint32_t points = outputA.pool->GetPointCount();
  classes.SetCapacity(points);
  for (std::uint32_t p = 0; p < points; ++p)
    classes.Add(0);
  const ZxSArray<ZxgBoundingBox> facesA = Grown(a.elementBoxes, param.BandMax);
  ZxTArray<unsigned> one, allB, facesOfA, facesOfB, trianglesA, trianglesB, pairsA, pairsB;
  // one carries just the face under test, so facesOfB comes back as the partners of face i alone.
  one.Add(0);
  for (std::uint32_t j = 0; j < b.elementBoxes.GetCount(); ++j)
    allB.Add(j);
  ZxTrianglePairWork work(param.Epsilon, param.Tolerance);
  for (std::uint32_t i = 0; i < facesA.GetCount(); ++i)
  {
    // Polled once per face of A. A stop leaves outputA partly rewritten, so the caller has to drop
    // it.
    if (poll && DistanceInterrupted())
    {
      interrupted = true;
      return;
    }
    one[0] = i;
    ZxCollisionBrepBoxes::IntersectStaticObjectBoxPairs(facesA, b.elementBoxes, one, allB, facesOfA, facesOfB);
    // triangleRanges holds two entries per face, the first triangle and the count: face 3 reads
    // entries 6 and 7. A face without both entries is passed over.
    if (facesOfA.GetCount() > 0 && facesOfB.GetCount() > 0 && 2 * i + 1 < a.triangleRanges.GetCount())
    {
      // Face i's triangles once, against the triangles of its partner faces: in blocks of A's
      // triangles small enough that a block's pair lists stay within kPairBudget entries, however
      // many boxes meet (each triangle is classified against its own partners, so the blocks
      // change no class).
      const std::uint32_t first = a.triangleRanges[int(2 * i)], count = a.triangleRanges[int(2 * i + 1)];
      trianglesB.SetSize(0);
      b.GetTrianglesOfElements(facesOfB, trianglesB);
      // With 1000 partner triangles a block is 4194304 / 1000 = 4194 triangles of A, at most
      // 4194000 pairs. The inner max prevents a division by zero when the partner faces have no
      // triangles; the outer one keeps the block at 1 or more, without which from would never
      // advance.
      const std::uint32_t block = std::max(1u, kPairBudget / std::max(1u, std::uint32_t(trianglesB.GetCount())));
      for (std::uint32_t from = 0; from < count; from += block)
      {
        trianglesA.SetSize(0);
        for (std::uint32_t t = from; t < count && t - from < block; ++t)
          trianglesA.Add(first + t);
        ZxCollisionBrepBoxes::IntersectStaticObjectBoxPairs(triangleBoxesA, b.triangleBoxes, trianglesA, trianglesB,
                                                            pairsA, pairsB);
        if (pairsA.GetCount() > 0)
        {
          // The pairs come ascending by A's triangle: each candidate with its own partners.
          ZxTArray<std::uint32_t> candidates;
          ZxSArray<ZxTArray<std::uint32_t>> partners;
          for (std::uint32_t k = 0; k < pairsA.GetCount(); ++k)
          {
            // The pairs (7,2), (7,5), (9,2) become candidates 7 and 9 with partners {2,5} and {2}.
            // Comparing with the last candidate alone works only because equal A triangles are
            // adjacent.
            if (candidates.GetCount() == 0 || candidates[int(candidates.GetCount() - 1)] != pairsA[int(k)])
            {
              candidates.Add(pairsA[int(k)]);
              partners.Add(ZxTArray<std::uint32_t>());
            }
            partners[int(partners.GetCount() - 1)].Add(pairsB[int(k)]);
          }
          // work, hasher, classes and the three lists live across all blocks and faces, so each
          // call continues from the state the previous one left.
          BuildBandTessellation(work, param.BandMax, param.BandMin, param.RefineLength, hasher, classes,
                                outputA.triangles, dataB.triangles, candidates, partners, b.triangleBoxes, dataB.pool,
                                inner, band, outer, minDistance);
        }
      }
    }
    if (step)
      DistanceProgressStep();
  }
}
} // namespace

// Status 0 alone does not mean that a band was found: culled, interrupted and empty directions
// answer 0 as well, and callers ask Direction::Found. output is working data and null on every
// return; the part itself is answered in raw.
int ZxGDBandMultiTess::SimpleDistanceBandMinimize(const ZxGDBandParam& param, ZxTriStock& a, ZxTriStock& b,
                                                  ZxPtr<ZxPolyBrepData>& output, ZxSource*& source,
                                                  ZxStoredSRawTessData*& raw, double& minDistance, bool stepPerFace)
{
  raw = nullptr;
  output = nullptr;
  minDistance = DBL_MAX;
  // Tested before any triangle store is built. minDistance stays DBL_MAX for a culled pair.
  if (BoxToBoxDistance(a.totalBox, b.totalBox) > param.BandMax)
    return 0;
  if (a.BuildTriangleStore(true) != 0)
    return -1;
  if (DistanceInterrupted())
    return 0;
  if (b.BuildTriangleStore(true) != 0)
    return -1;
  if (DistanceInterrupted())
    return 0;
  ZxPtr<ZxPolyBrepData> dataA = a.GetPolyBrepData();
  ZxPtr<ZxPolyBrepData> dataB = b.GetPolyBrepData();
  ZxStrongAssert(dataA.Get() != nullptr && dataB.Get() != nullptr);
  ZxPolyBrepData* copy = nullptr;
  // The band is cut into a copy because a's own data must stay whole for the reverse direction
  // and, within one group, for the later pairs.
  if (dataA->MakeCopy(copy) != 0 || copy == nullptr)
    return -1;
  output = copy;
  // A's triangle boxes grown by BandMax for the pairing; the store keeps the boxes it built.
  const ZxSArray<ZxgBoundingBox> grown = Grown(a.triangleBoxes, param.BandMax);
  ZxTArray<std::uint32_t> inner, band, outer;
  ZxSArray<std::uint32_t> classes;
  bool interrupted = false;
  BandInto(param, a, grown, b, *output, *dataB, inner, band, outer, classes, minDistance, true, stepPerFace,
           interrupted);
  if (interrupted)
  {
    output = nullptr;
    return 0;
  }
  // Entries in outer alone do not make a band. The copy is dropped, but minDistance keeps what was
  // measured.
  if (inner.GetCount() == 0 && band.GetCount() == 0)
  {
    output = nullptr;
    return 0;
  }
  RegisterBandStyles(inner, band, outer, param, output, source);
  CreateBandRawTessellation(output, raw, param, classes);
  output = nullptr;
  return 0;
}

// The filled groups choose the run: both give one pair, group against group; a single one gives
// every pair inside it; none is refused with -1.
int ZxGDBandMultiTess::DistanceBandMinimize(const ZxGDBandParamMultiTess& parameters, ZxGraphDistBandResult& result)
{
  ClearResult(result);
  const bool one = parameters.TessPointers1.GetCount() > 0;
  const bool two = parameters.TessPointers2.GetCount() > 0;
  if (one && two)
    return TwoGroupsDistanceBandMinimize(parameters, result);
  if (one)
    return SimpleGroupDistanceBandMinimize(parameters, result, parameters.TessPointers1, parameters.Matrices1);
  if (two)
    return SimpleGroupDistanceBandMinimize(parameters, result, parameters.TessPointers2, parameters.Matrices2);
  return -1;
}

namespace
{
// An array of ZxMatrix* does not convert to one of const ZxMatrix*, so the pointers are copied
// over; the matrices themselves are not.
ZxSArray<const ZxMatrix*> ConstMatrices(const ZxSArray<ZxMatrix*>& matrices)
{
  ZxSArray<const ZxMatrix*> out;
  for (ZxMatrix* m : matrices)
    out.Add(m);
  return out;
}
} // namespace

int ZxGDBandMultiTess::TwoGroupsDistanceBandMinimize(const ZxGDBandParamMultiTess& parameters,
                                                     ZxGraphDistBandResult& result)
{
  // The pair is valued with BandMin; the distances measured by the two directions are not read in
  // this run.
  result.PairDistances.Add(parameters.BandMin);
  SetSlots(result, 2);
  // Each group becomes a single store, so several bodies in it count as one and two slots suffice.
  ZxTriStock a(parameters.TessPointers1, ConstMatrices(parameters.Matrices1), parameters.Tolerance);
  ZxTriStock b(parameters.TessPointers2, ConstMatrices(parameters.Matrices2), parameters.Tolerance);
  DistanceProgressBegin(int(a.elementBoxes.GetCount() + b.elementBoxes.GetCount()));
  DistanceProgressPhase(0);
  for (int k = 0; k < 2; ++k)
  {
    Direction d;
    const int status = SimpleDistanceBandMinimize(parameters, k == 0 ? a : b, k == 0 ? b : a, d.output, d.source,
                                                  d.raw, d.distance, true);
    if (status == 0 && d.Found())
    {
      if (DistanceInterrupted())
      {
        d.Free();
        return 0;
      }
      d.StoreInto(result, std::uint32_t(k));
    }
    else
    {
      d.Free();
    }
  }
  return 0;
}

int ZxGDBandMultiTess::SimpleGroupDistanceBandMinimize(const ZxGDBandParamMultiTess& parameters,
                                                       ZxGraphDistBandResult& result,
                                                       const ZxSArray<const ZxMultiTessPointer*>& pointers,
                                                       const ZxSArray<ZxMatrix*>& matrices)
{
  const std::uint32_t n = pointers.GetCount();
  // Three bodies give the pairs (0,1), (0,2), (1,2) as k = 0, 1, 2, which fill slots 0 to 5.
  const std::uint32_t pairs = n < 2 ? 0 : n * (n - 1) / 2;
  SetSlots(result, 2 * pairs);
  result.PairDistances.SetCapacity(pairs);
  DistanceProgressBegin(int(pairs));
  DistanceProgressPhase(0);
  std::uint32_t k = 0;
  // n is unsigned: with n = 0 a bound of n - 1 would wrap, while i + 1 < n ends at once.
  for (std::uint32_t i = 0; i + 1 < n; ++i)
  {
    if (DistanceInterrupted())
      return 0;
    ZxTriStock storeI(pointers[int(i)], matrices[int(i)], parameters.Tolerance);
    for (std::uint32_t j = i + 1; j < n; ++j, ++k)
    {
      if (DistanceInterrupted())
        return 0;
      ZxTriStock storeJ(pointers[int(j)], matrices[int(j)], parameters.Tolerance);
      double distance = DBL_MAX;
      for (int side = 0; side < 2; ++side)
      {
        Direction d;
        const int status = SimpleDistanceBandMinimize(parameters, side == 0 ? storeI : storeJ,
                                                      side == 0 ? storeJ : storeI, d.output, d.source, d.raw,
                                                      d.distance, false);
        // The pair's distance is the smaller of both directions, taken even from one that found no
        // band.
        if (d.distance < distance)
          distance = d.distance;
        if (status == 0 && d.Found())
        {
          if (DistanceInterrupted())
          {
            d.Free();
            return 0;
          }
          d.StoreInto(result, 2 * k + std::uint32_t(side));
        }
        else
        {
          d.Free();
        }
      }
      // An interrupted run leaves fewer distances than pairs; AddBandResults values a pair without
      // an entry with DBL_MAX.
      result.PairDistances.Add(distance);
      DistanceProgressStep();
    }
  }
  return 0;
}

int TessTessDistanceBandMinimize(const ZxGDPTessTess& arrays, const ZxGDBandParam& band,
                                 ZxGraphDistBandResult& result)
{
  if (arrays.arrayA == nullptr || arrays.arrayB == nullptr)
    return -1;
  ClearResult(result);
  DistanceProgressBegin(int(arrays.arrayA->elements.GetCount() + arrays.arrayB->elements.GetCount()));
  DistanceProgressPhase(0);
  ZxTriStock a(*arrays.arrayA, arrays.matrixA, arrays.Tolerance);
  ZxTriStock b(*arrays.arrayB, arrays.matrixB, arrays.Tolerance);
  if (BoxToBoxDistance(a.totalBox, b.totalBox) > band.BandMax)
    return 0;
  // Slots are made only past the box test, so bodies too far apart leave an empty result, from
  // which AddBandResults adds nothing.
  SetSlots(result, 2);
  result.PairDistances.Add(band.BandMin);
  if (a.BuildTriangleStoreFromTessArray() != 0 || b.BuildTriangleStoreFromTessArray() != 0)
    return -1;
  // The band parts are written into the stores' own data; each side is measured against an
  // unchanged copy of the other.
  ZxPtr<ZxPolyBrepData> dataA = a.GetPolyBrepData(), dataB = b.GetPolyBrepData();
  ZxPolyBrepData* copyA = nullptr;
  ZxPolyBrepData* copyB = nullptr;
  if (dataA->MakeCopy(copyA) != 0 || copyA == nullptr || dataB->MakeCopy(copyB) != 0 || copyB == nullptr)
  {
    // The second copy is not attempted when the first fails, so either pointer may be null here;
    // the one that was made is released.
    const ZxPtr<ZxPolyBrepData> releaseA(copyA), releaseB(copyB);
    return -1;
  }
  const ZxPtr<ZxPolyBrepData> referenceA(copyA), referenceB(copyB);
  ZxGDBandParam param(band);
  param.Tolerance = arrays.Tolerance;
  param.Epsilon = arrays.Epsilon;
  for (int side = 0; side < 2; ++side)
  {
    ZxTriStock& first = side == 0 ? a : b;
    ZxTriStock& second = side == 0 ? b : a;
    ZxPtr<ZxPolyBrepData> target = side == 0 ? dataA : dataB;
    // When side 1 runs, dataA has already been rewritten by side 0. referenceA still matches the
    // boxes in store a.
    const ZxPolyBrepData& other = side == 0 ? *referenceB : *referenceA;
    const ZxSArray<ZxgBoundingBox> grown = Grown(first.triangleBoxes, band.BandMax);
    ZxTArray<std::uint32_t> inner, bandList, outer;
    ZxSArray<std::uint32_t> classes;
    double nearest = DBL_MAX;
    bool interrupted = false;
    // poll is false, so interrupted stays false and is not looked at afterwards.
    BandInto(param, first, grown, second, *target, other, inner, bandList, outer, classes, nearest, false, true,
             interrupted);
    ZxSource* source = nullptr;
    if (inner.GetCount() > 0 || bandList.GetCount() > 0)
    {
      RegisterBandStyles(inner, bandList, outer, param, target, source);
      result.BandData[side] = target;
      result.Sources[side] = source;
    }
    if (side == 0)
      DistanceProgressStep();
  }
  return 0;
}
