/*
 * Sorts the triangles of one tessellation into inner, band and outer lists by their distance to
 * the triangles of another, and turns the outcome into styles, ranges and vertex colours.
 * BuildBandTessellation samples each triangle at six points with PointTriangleSquaredDistance and
 * calls SplitBandTriangle where the samples do not settle it. Both work on one point pool, whose
 * float offsets divided by 3 index pointClasses, so the two must grow together. RegisterBandStyles
 * takes the finished lists and CreateBandRawTessellation the point classes. The parameter record
 * owns its tessellation pointers and matrices.
 */
#include "distance/ZxDistanceBand.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <zx/base/ZxStrongAssertFailed.h>
#include <zx/graphics/ZxGraphicsData.h>
#include <zx/graphics/ZxRgbColor.h>
#include <zx/tess/ZxAnyTessData.h>
#include <zx/tess/ZxTessIterators.h>

#include "foundation/ZxTriangleDistances.h"

namespace
{
// For a triangle whose product of squared edges is below 1, this bounds the squared sine of the
// corner angle: slivers with a sine under 1e-6 are not measured.
constexpr double kMinDet = 1e-12;

// Null entries are allowed, since delete ignores them. The list is emptied afterwards so that no
// deleted pointer stays in it.
void DeleteAll(ZxSArray<const ZxMultiTessPointer*>& pointers)
{
  for (const ZxMultiTessPointer* p : pointers)
    delete p;
  pointers.RemoveAll();
}

void DeleteAll(ZxSArray<ZxMatrix*>& matrices)
{
  for (ZxMatrix* m : matrices)
    delete m;
  matrices.RemoveAll();
}

double Squared(const double a[3], const double b[3])
{
  const double x = b[0] - a[0], y = b[1] - a[1], z = b[2] - a[2];
  return x * x + y * y + z * z;
}

// Tests against the box grown by reach on every side, a cheap filter before the triangle distance.
// For a box from 0 to 10 and a reach of 2, coordinates from -2 to 12 pass.
bool Inside(const double p[3], const ZxgBoundingBox& box, double reach)
{
  for (int i = 0; i < 3; ++i)
  {
    if (p[i] < box.min[i] - reach || p[i] > box.max[i] + reach)
      return false;
  }
  return true;
}

// offset counts floats, three to a point, so offset 12 is point 4. An unclassified point reads as
// outer, the class that a near partner can still change.
std::uint32_t ClassOf(const ZxSArray<std::uint32_t>& classes, int offset)
{
  const std::uint32_t c = classes[offset / 3];
  return c == ZxBandUnclassified ? std::uint32_t(ZxBandOuter) : c;
}

void LoadPoint(const ZxTArray<float>& coordinates, std::uint32_t offset, double out[3])
{
  ZxStrongAssert(offset + 2 < coordinates.GetCount());
  out[0] = coordinates[int(offset)];
  out[1] = coordinates[int(offset + 1)];
  out[2] = coordinates[int(offset + 2)];
}
} // namespace

// ---- records ------------------------------------------------------------------------------------

ZxGDBandParamMultiTess::ZxGDBandParamMultiTess(double bandMin, double bandMax, double refineLength, double tolerance,
                                               double epsilon)
  : ZxGDBandParam(bandMin, bandMax, refineLength, tolerance, epsilon)
{
}

ZxGDBandParamMultiTess::ZxGDBandParamMultiTess(const ZxGDBandParamMultiTess& source) : ZxGDBandParam(source)
{
  // CopyFrom appends, so it needs empty lists: a new object has them, and the assignment calls
  // Release first.
  CopyFrom(source);
}

ZxGDBandParamMultiTess& ZxGDBandParamMultiTess::operator=(const ZxGDBandParamMultiTess& source)
{
  // Without this test a self-assignment would delete the very objects that CopyFrom then
  // duplicates.
  if (this == &source)
    return *this;
  ZxGDBandParam::operator=(source);
  Release();
  CopyFrom(source);
  return *this;
}

ZxGDBandParamMultiTess::~ZxGDBandParamMultiTess()
{
  Release();
}

void ZxGDBandParamMultiTess::Release()
{
  DeleteAll(TessPointers1);
  DeleteAll(TessPointers2);
  DeleteAll(Matrices1);
  DeleteAll(Matrices2);
}

void ZxGDBandParamMultiTess::CopyFrom(const ZxGDBandParamMultiTess& source)
{
  // The copy is deep because both objects delete what they hold. Null entries are copied as null,
  // which keeps each matrix at the index of its tessellation.
  for (const ZxMultiTessPointer* p : source.TessPointers1)
    TessPointers1.Add(p != nullptr ? p->Duplicate() : nullptr);
  for (const ZxMultiTessPointer* p : source.TessPointers2)
    TessPointers2.Add(p != nullptr ? p->Duplicate() : nullptr);
  for (const ZxMatrix* m : source.Matrices1)
    Matrices1.Add(m != nullptr ? new ZxMatrix(*m) : nullptr);
  for (const ZxMatrix* m : source.Matrices2)
    Matrices2.Add(m != nullptr ? new ZxMatrix(*m) : nullptr);
}

// Pointer and matrix are added together, so the same index in both lists belongs to one body. The
// matrix passes to this object: it must come from new and be added only once, or be null.
void ZxGDBandParamMultiTess::AddTessDataPointer(bool first, const ZxArrayOfTessData* data, ZxMatrix* matrix)
{
  (first ? TessPointers1 : TessPointers2).Add(new ZxOneTessPointer(data));
  (first ? Matrices1 : Matrices2).Add(matrix);
}

void ZxGDBandParamMultiTess::AddPolyBrepDataPointer(bool first, const ZxPolyBrepData* data, ZxMatrix* matrix)
{
  (first ? TessPointers1 : TessPointers2).Add(new ZxOnePolyBrepDataPointer(data));
  (first ? Matrices1 : Matrices2).Add(matrix);
}

void ZxGDBandParamMultiTess::AddAnyTessDataPointer(bool first, const ZxAnyTessDataPointer* data, ZxMatrix* matrix)
{
  (first ? TessPointers1 : TessPointers2).Add(new ZxOneAnyTessDataPointer(data));
  (first ? Matrices1 : Matrices2).Add(matrix);
}

// The matrices of a group go into its pointer, so the parallel entry is null and just keeps the
// two lists equally long.
void ZxGDBandParamMultiTess::AddGroupOfAnyTessDataPointer(bool first,
                                                          ZxSArray<const ZxAnyTessDataPointer*> tessellations,
                                                          ZxSArray<ZxMatrix*> matrices)
{
  (first ? TessPointers1 : TessPointers2).Add(new ZxGroupOfAnyTessDataPointer(tessellations, matrices));
  (first ? Matrices1 : Matrices2).Add(nullptr);
}

ZxGraphDistBandResult::~ZxGraphDistBandResult() = default;

// ---- classification ---------------------------------------------------------------------------

double PointTriangleSquaredDistance(ZxTrianglePairWork& work, const double* p, const double* w0, const double* w1,
                                    const double* w2, const double* e0, const double* e1, const double* minDet)
{
  const double a = e0[0] * e0[0] + e0[1] * e0[1] + e0[2] * e0[2];
  const double b = e0[0] * e1[0] + e0[1] * e1[1] + e0[2] * e1[2];
  const double c = e1[0] * e1[0] + e1[1] * e1[1] + e1[2] * e1[2];
  // det is the squared area of the parallelogram of e0 and e1 and falls to 0 as they become
  // parallel. Perpendicular edges of length 1e-4 give 1e-16, which a fixed limit of 1e-12 would
  // reject, while the scaled limit is 1e-28. The -1 for a triangle too thin to measure means that
  // callers must check the sign before they take a root.
  const double det = std::fabs(a * c - b * b);
  // The threshold holds as given for triangles of unit size and above, relative to their size
  // below it, so that small sound triangles are measured.
  if (minDet != nullptr && *minDet * std::min(1.0, a * c) > det)
    return -1.0;
  return SqDistPointTriangleParam(p, w0, w1, w2, e0, e1, work.s, work.t);
}

// Cuts a triangle into four at its edge midpoints. The one passed in shrinks to the piece at
// corner 0 and three more are appended, all with the original winding. A return of 0 means that
// the triangle is unchanged, though midpoints added before a late refusal stay in the pool
// together with their classes.
int SplitBandTriangle(ZxTrianglePairWork&, ZxTriangle& triangle, ZxSArray<ZxTriangle>& triangles,
                      ZxTArray<float>& coordinates, ZxTArray<float>& normals, ZxPoolHasher& hasher,
                      ZxTArray<std::uint32_t>& newTriangles, float maxSquaredEdge,
                      ZxSArray<std::uint32_t>& pointClasses, std::uint32_t class01, std::uint32_t class12,
                      std::uint32_t class20)
{
  // The negated comparison makes a NaN limit mean no split, just like 0.
  if (!(maxSquaredEdge > 0.0f))
    return 0;
  // The corners are copied before AddPoint runs, because that call can grow the pool behind
  // coordinates.
  float P[3][3];
  for (int k = 0; k < 3; ++k)
  {
    const std::uint32_t o = triangle.corners[k].point;
    ZxStrongAssert(o + 2 < coordinates.GetCount());
    for (int i = 0; i < 3; ++i)
      P[k][i] = coordinates[int(o + std::uint32_t(i))];
  }
  auto sq = [&](int a, int b) {
    const float x = P[b][0] - P[a][0], y = P[b][1] - P[a][1], z = P[b][2] - P[a][2];
    return x * x + y * y + z * z;
  };
  // One long edge is enough to split. With a limit of 4, three edges of 1.9 (3.61 squared) are
  // left alone, while a single edge of 2 causes a split.
  if (sq(0, 1) < maxSquaredEdge && sq(1, 2) < maxSquaredEdge && sq(2, 0) < maxSquaredEdge)
    return 0;
  float M[3][3];
  for (int i = 0; i < 3; ++i)
  {
    M[0][i] = (P[0][i] + P[1][i]) * 0.5f;
    M[1][i] = (P[1][i] + P[2][i]) * 0.5f;
    M[2][i] = (P[2][i] + P[0][i]) * 0.5f;
  }
  const std::uint32_t classes[3] = {class01, class12, class20};
  std::uint32_t m[3];
  for (int k = 0; k < 3; ++k)
  {
    bool added = false;
    // A midpoint that is already in the pool, for example from a neighbour's split, is reused.
    // Only a new point gets a class, which keeps pointClasses at one entry per point.
    const int offset = hasher.AddPoint(M[k], added);
    if (offset < 0)
      return 0;
    m[k] = std::uint32_t(offset);
    if (added)
      pointClasses.Add(classes[k]);
  }
  // Midpoints that fall onto the corners make no smaller triangle: no split.
  const std::uint32_t p0 = triangle.corners[0].point, p1 = triangle.corners[1].point, p2 = triangle.corners[2].point;
  for (std::uint32_t q : m)
  {
    if (q == p0 || q == p1 || q == p2)
      return 0;
  }
  ZxgVector3d n = ZxgVector3d(P[1][0] - P[0][0], P[1][1] - P[0][1], P[1][2] - P[0][2])
                    .Cross(ZxgVector3d(P[2][0] - P[0][0], P[2][1] - P[0][1], P[2][2] - P[0][2]));
  n.Normalize();
  // k is a float offset: the flat normal is stored at k, k + 3 and k + 6. The original corners
  // keep their own normals.
  const std::uint32_t k = normals.GetCount();
  for (int r = 0; r < 3; ++r)
  {
    normals.Add(float(n.x));
    normals.Add(float(n.y));
    normals.Add(float(n.z));
  }
  // Both corners are saved before they are overwritten below. The writes to triangle also come
  // before the first Add, because it may refer to an element of triangles and growth can
  // invalidate that reference.
  const ZxVertexRef c1 = triangle.corners[1], c2 = triangle.corners[2];
  auto make = [](std::uint32_t a, std::uint32_t na, std::uint32_t b, std::uint32_t nb, std::uint32_t c,
                 std::uint32_t nc) {
    ZxTriangle t;
    t.corners[0] = {a, na};
    t.corners[1] = {b, nb};
    t.corners[2] = {c, nc};
    return t;
  };
  triangle.corners[1] = {m[0], k};
  triangle.corners[2] = {m[2], k + 6};
  const std::uint32_t first = triangles.GetCount();
  triangles.Add(make(m[0], k, m[1], k + 3, m[2], k + 6));
  triangles.Add(make(m[0], k, c1.point, c1.normal, m[1], k + 3));
  triangles.Add(make(m[2], k + 6, m[1], k + 6, c2.point, c2.normal));
  for (std::uint32_t i = 0; i < 3; ++i)
    newTriangles.Add(first + i);
  return 3;
}

// Works in passes: each one classifies the triangles in work1, files the settled ones in one of
// the three lists and hands the pieces of the split ones to the next pass. It ends once nothing is
// split, as edges halve until they fall under the split bound or midpoints merge with corners.
// partners runs parallel to candidatesA, not to trianglesA.
void BuildBandTessellation(ZxTrianglePairWork& work, double outerLimit, double innerLimit, double refineLength,
                           ZxPoolHasher& hasher, ZxSArray<std::uint32_t>& pointClasses,
                           ZxSArray<ZxTriangle>& trianglesA, const ZxSArray<ZxTriangle>& trianglesB,
                           const ZxTArray<std::uint32_t>& candidatesA, const ZxSArray<ZxTArray<std::uint32_t>>& partners,
                           const ZxSArray<ZxgBoundingBox>& triangleBoxesB, const ZxPtr<ZxPoolOfPoints>& poolB,
                           ZxTArray<std::uint32_t>& inner, ZxTArray<std::uint32_t>& band,
                           ZxTArray<std::uint32_t>& outer, double& minDistance)
{
  const ZxPtr<ZxPoolOfPoints> poolA = hasher.GetPoolOfPoints();
  ZxStrongAssert(poolA.Get() != nullptr && poolB.Get() != nullptr);
  auto* normalizedA = dynamic_cast<ZxNormalizedPoolOfPoints*>(poolA.Get());
  ZxStrongAssert(normalizedA != nullptr);
  ZxTArray<float>& coordinates = normalizedA->GetCoordinatesForWriting();
  ZxTArray<float>& normals = normalizedA->GetNormalsForWriting();
  const double tol = work.tolerance;
  const double outerBound = outerLimit * outerLimit + tol;
  const double innerBound = innerLimit * innerLimit + tol;
  const double bigEdge = 2.0 * refineLength + outerLimit * outerLimit + tol;
  const double smallEdge = refineLength * refineLength;
  // Without a refinement length the bound is 0 and SplitBandTriangle refuses at once, so every
  // candidate is filed in the first pass.
  const float splitBound = refineLength > 0.0 ? float(refineLength * refineLength) : 0.0f;
  const double minDet = kMinDet;

  // Work items: a triangle of A and the partner list it inherits from its candidate.
  ZxTArray<std::uint32_t> work1, owner1;
  for (std::uint32_t i = 0; i < candidatesA.GetCount(); ++i)
  {
    work1.Add(candidatesA[int(i)]);
    owner1.Add(i);
  }
  ZxTArray<std::uint32_t> revisit, revisitOwner, created;
  while (work1.GetCount() > 0)
  {
    revisit.SetSize(0);
    revisitOwner.SetSize(0);
    for (std::uint32_t w = 0; w < work1.GetCount(); ++w)
    {
      const std::uint32_t t = work1[int(w)];
      const ZxTArray<std::uint32_t>& mine = partners[int(owner1[int(w)])];
      ZxTriangle& triangle = trianglesA[int(t)];
      double C[3][3];
      for (int k = 0; k < 3; ++k)
        LoadPoint(coordinates, triangle.corners[k].point, C[k]);
      const double e01 = Squared(C[0], C[1]), e02 = Squared(C[0], C[2]), e12 = Squared(C[1], C[2]);
      const bool big = e01 > bigEdge || e02 > bigEdge || e12 > bigEdge;
      double S[6][3];
      for (int i = 0; i < 3; ++i)
      {
        S[0][i] = C[0][i];
        S[1][i] = C[1][i];
        S[2][i] = C[2][i];
        // Samples 3, 4 and 5 are the midpoints of edges 01, 12 and 20, the order in which
        // SplitBandTriangle takes their classes.
        S[3][i] = C[0][i] + (C[1][i] - C[0][i]) / 2;
        S[4][i] = C[1][i] + (C[2][i] - C[1][i]) / 2;
        S[5][i] = C[2][i] - (C[2][i] - C[0][i]) / 2;
      }
      std::uint32_t cls[6];
      bool unclassified[3];
      for (int k = 0; k < 3; ++k)
      {
        const std::uint32_t stored = pointClasses[int(triangle.corners[k].point / 3)];
        unclassified[k] = stored == ZxBandUnclassified;
        cls[k] = unclassified[k] ? std::uint32_t(ZxBandOuter) : stored;
      }
      for (int k = 3; k < 6; ++k)
      {
        // A midpoint that is already a pool point starts from its stored class, any other one as
        // outer.
        const int found = hasher.Find(S[k][0], S[k][1], S[k][2]);
        cls[k] = found >= 0 ? ClassOf(pointClasses, found) : std::uint32_t(ZxBandOuter);
      }
      double reach = tol + outerLimit;
      bool allBand = false;
      for (std::uint32_t j = 0; j < mine.GetCount(); ++j)
      {
        const std::uint32_t u = mine[int(j)];
        const ZxTriangle& tb = trianglesB[int(u)];
        double wv[3][3];
        for (int k = 0; k < 3; ++k)
        {
          const float* q = poolB->GetPoint(tb.corners[k].point);
          ZxStrongAssert(q != nullptr);
          wv[k][0] = q[0];
          wv[k][1] = q[1];
          wv[k][2] = q[2];
        }
        const double E0[3] = {wv[1][0] - wv[0][0], wv[1][1] - wv[0][1], wv[1][2] - wv[0][2]};
        const double E1[3] = {wv[2][0] - wv[0][0], wv[2][1] - wv[0][1], wv[2][2] - wv[0][2]};
        const ZxgBoundingBox& box = triangleBoxesB[int(u)];
        int innerCount = 0, bandCount = 0;
        for (int k = 0; k < 6; ++k)
        {
          // Classes move only inward, from outer to band to inner, so an inner sample needs no
          // further measuring.
          if (cls[k] != ZxBandInner && Inside(S[k], box, reach))
          {
            const double q = PointTriangleSquaredDistance(work, S[k], wv[0], wv[1], wv[2], E0, E1, &minDet);
            if (q >= 0.0)
            {
              // minDistance only falls from the value the caller passed in, and only samples
              // measured here can lower it.
              if (std::sqrt(q) < minDistance)
                minDistance = std::sqrt(q);
              // With limits 2 and 5 and a tolerance of 0.01, a squared distance of 4.005 is inner,
              // 16 is band and 25.02 leaves the class as it was.
              if (q <= innerBound)
                cls[k] = ZxBandInner;
              else if (cls[k] != ZxBandBand && q <= outerBound)
                cls[k] = ZxBandBand;
            }
          }
          innerCount += cls[k] == ZxBandInner ? 1 : 0;
          bandCount += cls[k] == ZxBandBand ? 1 : 0;
        }
        if (innerCount == 6)
          break;
        // Once all six samples are in the band they can only become inner, so the remaining
        // partners matter only within the inner limit.
        if (bandCount == 6 && !allBand)
        {
          allBand = true;
          reach = tol + innerLimit;
        }
      }
      for (int k = 0; k < 3; ++k)
      {
        if (unclassified[k])
          pointClasses[int(triangle.corners[k].point / 3)] = cls[k];
      }
      int c1 = 0, c2 = 0;
      for (std::uint32_t c : cls)
      {
        c1 += c == ZxBandInner ? 1 : 0;
        c2 += c == ZxBandBand ? 1 : 0;
      }
      // Exactly one of the two is set: keep files the triangle as it is, fallback names the list
      // to use if the split is refused. One inner, two band and three outer samples ask for a
      // split and fall back to band.
      ZxTArray<std::uint32_t>* keep = nullptr;
      ZxTArray<std::uint32_t>* fallback = nullptr;
      if (c1 == 6)
        keep = &inner;
      else if (c1 == 5)
      {
        if (e01 / 2 <= smallEdge && e02 / 2 <= smallEdge && e12 / 2 <= smallEdge)
          keep = &inner;
        else
          fallback = &inner;
      }
      else if (c2 == 6)
        keep = &band;
      else if (c1 + c2 == 0)
      {
        // A large triangle can come near the other body between its six samples, so all of them
        // being outer does not settle it.
        if (big)
          fallback = &outer;
        else
          keep = &outer;
      }
      else
        fallback = c1 >= 2 ? &inner : (c2 >= 2 ? &band : &outer);
      if (keep != nullptr)
      {
        keep->Add(t);
        continue;
      }
      created.SetSize(0);
      // The reference triangle must not be used after this call, since a split appends to
      // trianglesA.
      if (SplitBandTriangle(work, triangle, trianglesA, coordinates, normals, hasher, created, splitBound,
                            pointClasses, cls[3], cls[4], cls[5]) == 0)
      {
        fallback->Add(t);
        continue;
      }
      // t now names the piece at corner 0, so it is classified again along with the three new
      // ones. The pieces lie within their parent and inherit its partner list.
      revisit.Add(t);
      revisitOwner.Add(owner1[int(w)]);
      for (std::uint32_t n : created)
      {
        revisit.Add(n);
        revisitOwner.Add(owner1[int(w)]);
      }
    }
    work1 = revisit;
    owner1 = revisitOwner;
  }
}

// ---- styles and output --------------------------------------------------------------------------

std::uint8_t BandColorByte(float component)
{
  // Two scales are accepted: a value above 1 is taken as already on 0 to 255. So 0.5 gives 127.5
  // and rounds to 128, 1.0 gives 255, and 300 is clamped to 255.
  float value = component > 1.0f ? component : component * 255.0f;
  value = std::clamp(value, 0.0f, 255.0f);
  return std::uint8_t(std::lround(value));
}

std::uint16_t BandStyleIndex(const ZxRgbColor& color, std::uint8_t transparency)
{
  const int colorIndex = g_ZxGlobalGraphicsData.GetColorTable().FindOrAdd(color);
  const ZxGraphicStyle style(colorIndex, 0, ZxGraphicStyle::GetDefaultPattern(), 1.0f, transparency, true);
  return g_ZxGlobalGraphicsData.GetStyleTable().FindOrAdd(style, 0);
}

int AddTriangleRanges(ZxSArray<ZxTriangleRange>& ranges, ZxTArray<std::uint32_t>& triangles, std::uint16_t style)
{
  if (triangles.GetCount() == 0)
    return 0;
  // Sorts the caller's list in place so that consecutive numbers meet: 7, 3, 2, 4 become the
  // ranges 2 to 4 and 7 to 7. The numbers must be distinct, as a repeated one opens a second range
  // at the same triangle.
  std::sort(triangles.begin(), triangles.end());
  std::uint32_t first = triangles[0], previous = triangles[0];
  for (std::uint32_t i = 1; i < triangles.GetCount(); ++i)
  {
    const std::uint32_t t = triangles[int(i)];
    if (t != previous + 1)
    {
      ranges.Add({first, previous, style});
      first = t;
    }
    previous = t;
  }
  ranges.Add({first, previous, style});
  return 0;
}

void RegisterBandStyles(ZxTArray<std::uint32_t>& inner, ZxTArray<std::uint32_t>& band, ZxTArray<std::uint32_t>& outer,
                        const ZxGDBandParam& param, ZxPtr<ZxPolyBrepData>& data, ZxSource*& source)
{
  source = nullptr;
  const int nonEmpty = (inner.GetCount() > 0) + (band.GetCount() > 0) + (outer.GetCount() > 0);
  if (nonEmpty == 0)
    return;
  const std::uint32_t total = data.Get() != nullptr ? data->GetNumberOfTriangles() : 0;
  ZxTArray<std::uint32_t>& only = inner.GetCount() > 0 ? inner : (band.GetCount() > 0 ? band : outer);
  // One style for the whole part only when that one list covers every triangle (each once).
  bool covers = nonEmpty == 1 && data.Get() == nullptr;
  if (nonEmpty == 1 && data.Get() != nullptr)
  {
    // Distinct valid triangles are counted instead of list entries, so a repeated or out-of-range
    // number cannot pass for full coverage.
    ZxTArray<std::uint8_t> seen;
    seen.SetCapacity(total);
    seen.SetSize(total);
    for (std::uint32_t i = 0; i < total; ++i)
      seen[int(i)] = 0;
    std::uint32_t distinct = 0;
    for (std::uint32_t t : only)
    {
      if (t < total && seen[int(t)] == 0)
      {
        seen[int(t)] = 1;
        ++distinct;
      }
    }
    covers = distinct == total;
  }
  if (covers)
  {
    // The new source is handed to the caller and not deleted here. A part that is wholly outer
    // keeps the style index the source was made with.
    source = new ZxSource();
    if (&only == &inner)
      source->styleIndex = BandStyleIndex(param.InnerColor, param.InnerTransparency);
    else if (&only == &band)
      source->styleIndex = BandStyleIndex(param.BandColor, param.BandTransparency);
    return;
  }
  ZxStrongAssert(data.Get() != nullptr);
  // Every triangle gets one style: inner, band, or none.
  ZxTArray<std::uint16_t> styles;
  styles.SetCapacity(total);
  styles.SetSize(total);
  for (std::uint32_t i = 0; i < total; ++i)
    styles[int(i)] = 0xFFFF;
  const std::uint16_t bandStyle = band.GetCount() > 0 ? BandStyleIndex(param.BandColor, param.BandTransparency) : 0;
  const std::uint16_t innerStyle =
    inner.GetCount() > 0 ? BandStyleIndex(param.InnerColor, param.InnerTransparency) : 0;
  // Band is written before inner, so a triangle in both lists ends up inner.
  for (std::uint32_t t : band)
    styles[int(t)] = bandStyle;
  for (std::uint32_t t : inner)
    styles[int(t)] = innerStyle;
  ZxSArray<ZxTriangleRange>& ranges = data->ranges;
  ranges.RemoveAll();
  // Equal neighbours merge into ranges that cover all triangles without a gap. Of five triangles
  // with 1 and 2 in band and 2 and 3 in inner, the ranges are 0 to 0, 1 to 1, 2 to 3 and 4 to 4.
  for (std::uint32_t first = 0; first < total;)
  {
    std::uint32_t last = first;
    while (last + 1 < total && styles[int(last + 1)] == styles[int(first)])
      ++last;
    ranges.Add({first, last, styles[int(first)]});
    first = last + 1;
  }
  data->Invalidate();
}

int CreateBandRawTessellation(ZxPtr<ZxPolyBrepData>& data, ZxStoredSRawTessData*& out, const ZxGDBandParam& param,
                              const ZxSArray<std::uint32_t>& pointClasses)
{
  out = new ZxStoredSRawTessData();
  ZxStrongAssert(out != nullptr);
  out->record.flagWord = 0x0410;
  ZxStrongAssert(data.Get() != nullptr);
  out->SetFromPolyBrep(0xFFFF, data.Get(), 0);
  if (!param.VertexColors)
    return 0;
  ZxAnySolidFaceTessData& record = out->record;
  record.colours.Add(0);
  ZxAnyIteratorPoint iterator(&record, out);
  const std::uint32_t* offset = nullptr;
  while (iterator.NextPointIndex(offset) != ZxIteratorDone)
  {
    // The iterator gives a float offset, so a third of it is the point's entry; pointClasses must
    // reach every point that the record uses.
    const std::uint32_t c = pointClasses[int(*offset / 3)];
    float rgb[3];
    switch (c)
    {
    case ZxBandUnclassified:
      // Points left unclassified come out grey, 128 in each channel after BandColorByte.
      rgb[0] = rgb[1] = rgb[2] = 0.5f;
      break;
    case ZxBandInner:
      rgb[0] = param.InnerColor.red;
      rgb[1] = param.InnerColor.green;
      rgb[2] = param.InnerColor.blue;
      break;
    case ZxBandBand:
      rgb[0] = param.BandColor.red;
      rgb[1] = param.BandColor.green;
      rgb[2] = param.BandColor.blue;
      break;
    case ZxBandOuter:
      rgb[0] = param.OuterColor.red;
      rgb[1] = param.OuterColor.green;
      rgb[2] = param.OuterColor.blue;
      break;
    default:
      continue;
    }
    for (float component : rgb)
      record.colours.Add(BandColorByte(component));
  }
  out->Update();
  return 0;
}
