// The band-face search: the face pairs of two bodies within reach, each with its nearest triangles.
#include <algorithm>
#include <cfloat>

#include <zx/base/ZxStrongAssertFailed.h>

#include "collision/ZxCollisionBrepBoxes.h"
#include "distance/ZxDistanceBand.h"
#include "distance/ZxDistanceProgress.h"

// The store keeps two numbers per face, its first triangle and its count, so the first one sits at
// 2 * face. With a first triangle of 40, store indices 42 and 45 become 2 and 5. Every entry must
// belong to the given face, because a smaller index would wrap round in the unsigned subtraction.
// The order is kept, and out must be a different array from triangles, since it is emptied first.
void ToFaceLocalTriangles(const ZxCommonBoxes& store, const ZxTArray<unsigned>& triangles, unsigned face,
                          ZxTArray<unsigned>& out)
{
  const unsigned first = store.triangleRanges[int(2 * face)];
  out.SetSize(0);
  out.SetCapacity(triangles.GetCount());
  for (unsigned t : triangles)
    out.Add(t - first);
}

// Lays the triangle boxes of all faces end to end and notes a (first, count) pair per face,
// numbering faces on from one pointer to the next. Two faces with 3 and 2 boxes give the ranges 0,
// 3, 3, 2.
void ZxTriStock::BuildFaceTriangleBoxes()
{
  triangleRanges.RemoveAll();
  triangleBoxes.RemoveAll();
  for (std::uint32_t k = 0; k < m_pointers.GetCount(); ++k)
  {
    const ZxMultiTessPointer* pointer = m_pointers[int(k)];
    if (pointer == nullptr)
      continue;
    std::uint32_t points = 0, normals = 0, faces = 0, triangles = 0;
    pointer->GetSizes(points, normals, faces, triangles);
    ZxTArray<std::uint32_t> list;
    for (std::uint32_t f = 0; f < faces; ++f)
      list.Add(f);
    ZxSArray<sFACETRIANGLESBOXES*> out, cache;
    // A failed call or a wrong number of records makes every face of this pointer count as empty.
    const bool answered =
      pointer->GetFaceTrianglesBoxesByFace(list, m_matrices[int(k)], 0.0, out, cache, nullptr) == 0 &&
      out.GetCount() == faces;
    for (std::uint32_t f = 0; f < faces; ++f)
    {
      // A face without a record still gets its pair, with count 0, so that later faces keep their
      // numbers.
      triangleRanges.Add(triangleBoxes.GetCount());
      const sFACETRIANGLESBOXES* record = answered ? out[int(f)] : nullptr;
      triangleRanges.Add(record != nullptr ? record->boxes.GetCount() : 0u);
      if (record != nullptr)
        triangleBoxes.Append(record->boxes);
    }
    // The records can go only now, after their boxes have been appended.
    for (sFACETRIANGLESBOXES* record : cache)
      delete record;
  }
}

int ZxGDBandMultiTess::DistanceBandFaceMinimize(const ZxGDBandParamMultiTess& parameters,
                                                ZxGraphDistanceBandFaceResult& result)
{
  // This refusal comes before the records are cleared, so on -1 the result keeps its previous
  // content.
  if (parameters.TessPointers1.GetCount() != 2 || parameters.TessPointers1[0] == nullptr ||
      parameters.TessPointers1[1] == nullptr)
    return -1;
  result.ArrayOfDistances().Records().SetSize(0);
  ZxTriStock store1(parameters.TessPointers1[0], parameters.Matrices1[0], parameters.Tolerance);
  ZxTriStock store2(parameters.TessPointers1[1], parameters.Matrices1[1], parameters.Tolerance);
  double first = DBL_MAX;
  const int status = SimpleDistanceBandFaceMinimize(parameters, store1, store2, result.ArrayOfDistances(), first);
  result.SetFirstDistance(first);
  return status;
}

int ZxGDBandMultiTess::SimpleDistanceBandFaceMinimize(const ZxGDBandParamMultiTess& parameters, ZxTriStock& store1,
                                                      ZxTriStock& store2, ZxArrayOfDistances& records, double& first)
{
  first = DBL_MAX;
  // With BandMin 100, tolerance 0.001 and no BandMax the reach is 100.001; a BandMax of 250 gives
  // 250.001.
  const double reach =
    parameters.BandMax != DBL_MAX ? parameters.BandMax + parameters.Tolerance : parameters.BandMin + parameters.Tolerance;
  if (BoxToBoxDistance(store1.totalBox, store2.totalBox) > reach)
    return 0;
  store1.BuildFaceTriangleBoxes();
  if (DistanceInterrupted())
    return 0;
  store2.BuildFaceTriangleBoxes();
  if (DistanceInterrupted())
    return 0;
  const ZxMultiTessPointer* pointer1 = parameters.TessPointers1[0];
  const ZxMultiTessPointer* pointer2 = parameters.TessPointers1[1];
  // An entry must exist because element 0 is read next; the entry itself may be null for identity.
  ZxStrongAssert(store1.GetMatrices().GetCount() > 0 && store2.GetMatrices().GetCount() > 0);
  const ZxMatrix* matrix1 = store1.GetMatrices()[0];
  const ZxMatrix* matrix2 = store2.GetMatrices()[0];
  ZxSArray<ZxgBoundingBox> faces1;
  // Growing only body 1's boxes by the full reach loses no pair within it. The test is coarse,
  // though: with a reach of 10, boxes 8 apart in both x and y still meet at a distance of about
  // 11.3, so the measured distance is checked again below.
  const ZxgVector3d grow(reach, reach, reach);
  for (const ZxgBoundingBox& box : store1.elementBoxes)
    faces1.Add(ZxgBoundingBox(box.min - grow, box.max + grow));
  ZxSArray<ZxgBoundingBox> triangles1;
  for (const ZxgBoundingBox& box : store1.triangleBoxes)
    triangles1.Add(ZxgBoundingBox(box.min - grow, box.max + grow));
  ZxTArray<unsigned> one, all2, pairFaces1, pairFaces2, tri1, tri2, pairs1, pairs2, local1, local2, faceList;
  one.Add(0);
  for (std::uint32_t j = 0; j < store2.elementBoxes.GetCount(); ++j)
    all2.Add(j);
  ZxTrianglePairWork work(parameters.Epsilon, parameters.Tolerance);
  const std::uint32_t ranged1 = store1.triangleRanges.GetCount() / 2;
  const std::uint32_t ranged2 = store2.triangleRanges.GetCount() / 2;
  for (std::uint32_t i = 0; i < faces1.GetCount() && i < ranged1; ++i)
  {
    // Leaving the loop instead of returning keeps the pairs found so far and still sorts them.
    if (DistanceInterrupted())
      break;
    one[0] = i;
    ZxCollisionBrepBoxes::IntersectStaticObjectBoxPairs(faces1, store2.elementBoxes, one, all2, pairFaces1,
                                                        pairFaces2);
    if (pairFaces2.GetCount() == 0)
      continue;
    faceList.SetSize(0);
    faceList.Add(i);
    tri1.SetSize(0);
    store1.GetTrianglesOfElements(faceList, tri1);
    for (unsigned j : pairFaces2)
    {
      if (j >= ranged2)
        continue;
      faceList[0] = j;
      tri2.SetSize(0);
      store2.GetTrianglesOfElements(faceList, tri2);
      ZxCollisionBrepBoxes::IntersectStaticObjectBoxPairs(triangles1, store2.triangleBoxes, tri1, tri2, pairs1, pairs2);
      if (pairs1.GetCount() == 0)
        continue;
      // Each triangle once on each side.
      std::sort(pairs1.begin(), pairs1.end());
      // Sorting each side by itself gives up the pairing: (4,7), (4,9), (5,7) become the lists 4,
      // 5 and 7, 9, which are evaluated as two sets.
      pairs1.SetSize(std::uint32_t(std::unique(pairs1.begin(), pairs1.end()) - pairs1.begin()));
      std::sort(pairs2.begin(), pairs2.end());
      pairs2.SetSize(std::uint32_t(std::unique(pairs2.begin(), pairs2.end()) - pairs2.begin()));
      ToFaceLocalTriangles(store1, pairs1, i, local1);
      ToFaceLocalTriangles(store2, pairs2, j, local2);
      double distance = DBL_MAX, wa[3] = {0, 0, 0}, wb[3] = {0, 0, 0};
      int ta = -1, tb = -1;
      // The negated comparison also drops a distance that is not a number.
      if (EvaluateFacePairTriangleLists(work, pointer1, pointer2, int(i), int(j), matrix1, matrix2, local1, local2,
                                        distance, wa, wb, ta, tb) != 0 ||
          !(distance < DBL_MAX) || distance > reach)
        continue;
      ZxFacePairDistance record;
      record.lowerBound = DBL_MAX;
      record.distance = distance;
      record.faceA = int(i);
      record.faceB = int(j);
      record.flags = ZxFacePairKept | ZxFacePairMeasured;
      // The ordinals are positions in the lists: answered as triangle numbers within the faces.
      record.triA = ta >= 0 && std::uint32_t(ta) < local1.GetCount() ? int(local1[ta]) : -1;
      record.triB = tb >= 0 && std::uint32_t(tb) < local2.GetCount() ? int(local2[tb]) : -1;
      record.pointA = ZxgVector3d(wa);
      record.pointB = ZxgVector3d(wb);
      records.Records().Add(record);
      if (first > distance)
        first = distance;
    }
  }
  records.SortByDistance();
  return 0;
}
