#pragma once
#include <cstdint>

#include <zx/containers/ZxPtr.h>
#include <zx/containers/ZxSArray.h>
#include <zx/containers/ZxTArray.h>
#include <zx/geom/ZxMatrix.h>
#include <zx/graphics/ZxSource.h>
#include <zx/tess/ZxPolyBrepData.h>
#include <zx/tess/ZxStoredTessData.h>

#include "distance/ZxDistanceParameters.h"
#include "distance/ZxDistanceResult.h"
#include "distance/ZxGraphicDistance.h"
#include "distance/ZxMultiTessPointer.h"
#include "distance/ZxTrianglePairWork.h"
#include "distance/ZxTriStock.h"
#include "foundation/ZxAvelExport.h"
#include "foundation/ZxPoolHasher.h"

class ZxAnyTessDataPointer;
class ZxArrayOfTessData;

// A band request over two groups of tessellation pointers, each pointer with its placement (null:
// identity). The record owns every pointer its Add members make and every matrix handed to them.
class ZX_AVEL_API ZxGDBandParamMultiTess : public ZxGDBandParam
{
public:
  explicit ZxGDBandParamMultiTess(double bandMin = 100.0, double bandMax = DBL_MAX, double refineLength = 10.0,
                                  double tolerance = 0.001, double epsilon = 1e-12);
  // Copies duplicate the pointers and matrices, so that each record deletes its own.
  ZxGDBandParamMultiTess(const ZxGDBandParamMultiTess& source);
  ZxGDBandParamMultiTess& operator=(const ZxGDBandParamMultiTess& source);
  ~ZxGDBandParamMultiTess() override;

  void AddTessDataPointer(bool first, const ZxArrayOfTessData* data, ZxMatrix* matrix);
  void AddPolyBrepDataPointer(bool first, const ZxPolyBrepData* data, ZxMatrix* matrix);
  void AddAnyTessDataPointer(bool first, const ZxAnyTessDataPointer* data, ZxMatrix* matrix);
  // A group pointer over the tessellations with their matrices (taken over by the group); the
  // group's own entry in the matrix list is null.
  void AddGroupOfAnyTessDataPointer(bool first, ZxSArray<const ZxAnyTessDataPointer*> tessellations,
                                    ZxSArray<ZxMatrix*> matrices);

  ZxSArray<const ZxMultiTessPointer*> TessPointers1;
  ZxSArray<const ZxMultiTessPointer*> TessPointers2;
  ZxSArray<ZxMatrix*> Matrices1;
  ZxSArray<ZxMatrix*> Matrices2;

private:
  void Release();
  void CopyFrom(const ZxGDBandParamMultiTess& source);
};

// The answer of the distance band: band parts as triangle data, two slots per body pair (null
// where that body has none), one distance per body pair, the band parts as raw tessellations and
// their style records (passed to the caller, which releases them).
class ZX_AVEL_API ZxGraphDistBandResult : public ZxMemoryManageableObject
{
public:
  ZxGraphDistBandResult() = default;
  ZxGraphDistBandResult(const ZxGraphDistBandResult&) = default;
  ZxGraphDistBandResult& operator=(const ZxGraphDistBandResult&) = default;
  ~ZxGraphDistBandResult() override;

  ZxSArray<ZxPtr<ZxPolyBrepData>> BandData;
  ZxSArray<double> PairDistances;
  ZxSArray<ZxStoredSRawTessData*> RawTessData;
  ZxSArray<ZxSource*> Sources;
};

// The distance band entry points: the parts of two bodies within BandMin or BandMax of each other.
class ZX_AVEL_API ZxGDBandMultiTess : public ZxGraphicDistance
{
public:
  // Group 1 against group 2, or every pair of the one non-empty group; -1 when both are empty.
  // The result is cleared first. Per body pair it holds two slots in BandData, Sources and
  // RawTessData (first body, second body; null where that body has no band part) and one pair
  // distance: BandMin for the two groups, the smallest distance measured (DBL_MAX when none) for
  // the pairs of one group. An interrupt answers 0 with what was stored before.
  static int DistanceBandMinimize(const ZxGDBandParamMultiTess& parameters, ZxGraphDistBandResult& result);
  // The face pairs of the two pointers of group 1 (body 1, body 2) within reach (BandMax plus the
  // tolerance, or BandMin plus the tolerance when BandMax is DBL_MAX): one record per pair with
  // its nearest triangles (their indices within their faces), witnesses and distance, sorted by
  // distance; FirstDistance the smallest. -1 unless group 1 holds exactly two pointers.
  static int DistanceBandFaceMinimize(const ZxGDBandParamMultiTess& parameters,
                                      ZxGraphDistanceBandFaceResult& result);

protected:
  static int TwoGroupsDistanceBandMinimize(const ZxGDBandParamMultiTess& parameters, ZxGraphDistBandResult& result);
  static int SimpleGroupDistanceBandMinimize(const ZxGDBandParamMultiTess& parameters, ZxGraphDistBandResult& result,
                                             const ZxSArray<const ZxMultiTessPointer*>& pointers,
                                             const ZxSArray<ZxMatrix*>& matrices);

private:
  friend int TessTessDistanceBandMinimize(const ZxGDPTessTess&, const ZxGDBandParam&, ZxGraphDistBandResult&);
  // Store A against store B: the band part of A as a raw tessellation (and its style record when
  // one style covers it), and the smallest distance measured. 0, or -1 when a store cannot be
  // built or copied; an interrupt answers 0 with nothing made.
  static int SimpleDistanceBandMinimize(const ZxGDBandParam& parameters, ZxTriStock& a, ZxTriStock& b,
                                        ZxPtr<ZxPolyBrepData>& output, ZxSource*& source,
                                        ZxStoredSRawTessData*& raw, double& minDistance, bool stepPerFace);
  static int SimpleDistanceBandFaceMinimize(const ZxGDBandParamMultiTess& parameters, ZxTriStock& store1,
                                            ZxTriStock& store2, ZxArrayOfDistances& records, double& first);
};

// Each entry of triangles (indices of the store's triangles) minus the first triangle of face.
ZX_AVEL_API void ToFaceLocalTriangles(const ZxCommonBoxes& store, const ZxTArray<unsigned>& triangles, unsigned face,
                                      ZxTArray<unsigned>& out);

// The band of two tessellation arrays (each under its matrix) for the B-rep/B-rep distance: the
// band parts as triangle data with their styles in BandData (null where none), Sources holding a
// style record where one style covers a part, PairDistances BandMin. Polls no interrupt. 0 or -1.
ZX_AVEL_API int TessTessDistanceBandMinimize(const ZxGDPTessTess& arrays, const ZxGDBandParam& band,
                                             ZxGraphDistBandResult& result);

// ---- the band output of one body ---------------------------------------------------------------

// Point classes of the band output.
enum ZxBandClass : std::uint32_t
{
  ZxBandUnclassified = 0,
  ZxBandInner = 1,
  ZxBandBand = 2,
  ZxBandOuter = 3,
};

// Classifies the candidate triangles of one face of A (candidatesA, each listed once) against
// their box partners of B (partners[i]: the indices of B's triangles whose boxes meet triangle
// candidatesA[i]'s), by six sample points each (corners and edge midpoints); triangles that
// straddle a limit are split into four at their midpoints until their edges are shorter than the
// refine length (no split with a non-positive length). Every resulting triangle ends in one of the
// inner, band and outer lists; every point of A gets its class. minDistance is lowered to the
// smallest sample-point distance measured.
ZX_AVEL_API void BuildBandTessellation(ZxTrianglePairWork& work, double outerLimit, double innerLimit,
                                       double refineLength, ZxPoolHasher& hasher, ZxSArray<std::uint32_t>& pointClasses,
                                       ZxSArray<ZxTriangle>& trianglesA, const ZxSArray<ZxTriangle>& trianglesB,
                                       const ZxTArray<std::uint32_t>& candidatesA,
                                       const ZxSArray<ZxTArray<std::uint32_t>>& partners,
                                       const ZxSArray<ZxgBoundingBox>& triangleBoxesB,
                                       const ZxPtr<ZxPoolOfPoints>& poolB, ZxTArray<std::uint32_t>& inner,
                                       ZxTArray<std::uint32_t>& band, ZxTArray<std::uint32_t>& outer,
                                       double& minDistance);
// Splits a triangle whose longest edge reaches maxSquaredEdge (squared) into four: it becomes its
// corner-0 quarter and the three others are appended to triangles (their indices to
// newTriangles). New midpoints get the given classes. Answers 3 when split, 0 when not (also when
// every midpoint falls on an existing corner).
ZX_AVEL_API int SplitBandTriangle(ZxTrianglePairWork& work, ZxTriangle& triangle, ZxSArray<ZxTriangle>& triangles,
                                  ZxTArray<float>& coordinates, ZxTArray<float>& normals, ZxPoolHasher& hasher,
                                  ZxTArray<std::uint32_t>& newTriangles, float maxSquaredEdge,
                                  ZxSArray<std::uint32_t>& pointClasses, std::uint32_t class01,
                                  std::uint32_t class12, std::uint32_t class20);
// The squared distance from p to the triangle w0 + s e0 + t e1; -1.0 for a triangle whose
// determinant |e0.e0 e1.e1 - (e0.e1)^2| is below minDet times (e0.e0 e1.e1) (a relative test), when
// minDet is given. s and t are kept in the work record.
ZX_AVEL_API double PointTriangleSquaredDistance(ZxTrianglePairWork& work, const double* p, const double* w0,
                                                const double* w1, const double* w2, const double* e0,
                                                const double* e1, const double* minDet);
// Records the band styles of one body: with one list holding every triangle of data (or data
// null), a style record for it alone; otherwise data's style ranges become ranges covering every
// triangle once: inner triangles in the inner style, band triangles in the band style, the others
// without style.
ZX_AVEL_API void RegisterBandStyles(ZxTArray<std::uint32_t>& inner, ZxTArray<std::uint32_t>& band,
                                    ZxTArray<std::uint32_t>& outer, const ZxGDBandParam& param,
                                    ZxPtr<ZxPolyBrepData>& data, ZxSource*& source);
// Appends the runs of consecutive indices of triangles (sorted in place) as ranges of style.
ZX_AVEL_API int AddTriangleRanges(ZxSArray<ZxTriangleRange>& ranges, ZxTArray<std::uint32_t>& triangles,
                                  std::uint16_t style);
// A new raw tessellation of the band output (out, owned by the caller), with one colour per point
// when the band asks for vertex colours.
ZX_AVEL_API int CreateBandRawTessellation(ZxPtr<ZxPolyBrepData>& data, ZxStoredSRawTessData*& out,
                                          const ZxGDBandParam& param, const ZxSArray<std::uint32_t>& pointClasses);
// The colour byte of a component: components above 1 are read on the 0-255 scale, others on 0-1;
// clamped and rounded.
ZX_AVEL_API std::uint8_t BandColorByte(float component);
// The style index of a colour and transparency in the kernel's style table.
ZX_AVEL_API std::uint16_t BandStyleIndex(const ZxRgbColor& color, std::uint8_t transparency);
