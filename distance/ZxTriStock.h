#pragma once
#include <cstdint>

#include <zx/containers/ZxPtr.h>
#include <zx/containers/ZxSArray.h>
#include <zx/containers/ZxTArray.h>
#include <zx/geom/ZxMatrix.h>
#include <zx/tess/ZxPolyBrepData.h>
#include <zx/tess/ZxPoolOfPoints.h>

#include "distance/ZxGridBox.h"
#include "distance/ZxMultiTessPointer.h"
#include "foundation/ZxAvelExport.h"

class ZxAnyTessDataPointer;
class ZxArrayOfTessData;

// The triangle store of one body for the band searches: its tessellation pointers (not owned),
// each under its own placement matrix (not owned, null = identity), the face boxes and total box
// in the common frame (made at construction), and after a build the merged poly-brep of every
// face's triangles in the common frame (points and normals in a normalised pool, coincident ones
// merged), one triangle range per face and one box per merged triangle widened by the tolerance.
class ZX_AVEL_API ZxTriStock : public ZxCommonBoxes
{
public:
  // Over a tessellation array: the store makes (and owns) a ZxOneTessPointer over it.
  ZxTriStock(const ZxArrayOfTessData& array, const ZxMatrix* matrix, double tolerance);
  ZxTriStock(const ZxMultiTessPointer* pointer, const ZxMatrix* matrix, double tolerance);
  // All pointers of one group, matrix i belonging to pointer i. A pointer whose face boxes cannot
  // be had adds one empty box per face, so that boxes and triangle ranges number faces alike.
  ZxTriStock(const ZxSArray<const ZxMultiTessPointer*>& pointers, const ZxSArray<const ZxMatrix*>& matrices,
             double tolerance);
  ZxTriStock(const ZxTriStock&) = delete;
  ZxTriStock& operator=(const ZxTriStock&) = delete;
  ~ZxTriStock() override;

  // A further holder of the merged data; null before a successful build.
  ZxPtr<ZxPolyBrepData> GetPolyBrepData() const { return m_merged; }

  // Merges the triangles of every pointer (kinds 1 to 4; others add nothing). Answers 0, also at
  // once when rebuild is false and a build succeeded before; -1 on failure, which leaves no merged
  // data, no triangle box and no range.
  int BuildTriangleStore(bool rebuild);
  // The build of a store made over a tessellation array: the used points and normals copied, the
  // coincident ones merged, the triangles written against the merged pool (those the merge made
  // degenerate dropped), their boxes taken under the matrix, and the merged data moved at the end
  // by the placement and scale the matrix describes (by the matrix itself where none reproduces
  // it). Always rebuilds. 0, or -1 (no merged data) for a pool without normals or a
  // failed merge.
  int BuildTriangleStoreFromTessArray();
  // Fills the triangle ranges and boxes (cleared first) from the pointers' per-face triangle
  // boxes, every face ranged (empty for a pointer that answers none), without merged data.
  void BuildFaceTriangleBoxes();

  const ZxSArray<const ZxMultiTessPointer*>& GetPointers() const { return m_pointers; }
  const ZxSArray<const ZxMatrix*>& GetMatrices() const { return m_matrices; }
  double GetTolerance() const { return m_tolerance; }

  // The fills of BuildTriangleStore, one per pointer kind: the pointer's faces appended to the
  // merged pool and triangle list, with their ranges (from face `face` on) and boxes. 0 or -1.
  int FillFromArrayOfTessData(const ZxOneTessPointer& pointer, const ZxMatrix* matrix, ZxNormalizedPoolOfPoints& pool,
                              ZxSArray<ZxTriangle>& triangles, int& face);
  int FillFromPolyBrepData(const ZxOnePolyBrepDataPointer& pointer, const ZxMatrix* matrix,
                           ZxNormalizedPoolOfPoints& pool, ZxSArray<ZxTriangle>& triangles, int& face);
  int FillFromAnyTessData(const ZxOneAnyTessDataPointer& pointer, const ZxMatrix* matrix,
                          ZxNormalizedPoolOfPoints& pool, ZxSArray<ZxTriangle>& triangles, int& face);
  int FillFromGroupOfAnyTessData(const ZxGroupOfAnyTessDataPointer& pointer, const ZxMatrix* matrix,
                                 ZxNormalizedPoolOfPoints& pool, ZxSArray<ZxTriangle>& triangles, int& face);

private:
  void Reset();
  int FillTessellation(const ZxAnyTessDataPointer* tess, const ZxMatrix* matrix, ZxNormalizedPoolOfPoints& pool,
                       ZxSArray<ZxTriangle>& triangles, int& face);
  void AddTriangleBox(const ZxTriangle& triangle, const ZxPtr<ZxPoolOfPoints>& pool, const ZxMatrix* matrix);
  void SetRange(int face, std::uint32_t first, std::uint32_t count);

  ZxSArray<const ZxMultiTessPointer*> m_pointers;
  ZxSArray<const ZxMatrix*> m_matrices;
  double m_tolerance = 0.0;
  ZxPtr<ZxPolyBrepData> m_merged;
  ZxOneTessPointer* m_ownPointer = nullptr;
};

// Number of normals of the tessellation a pointer holds (its normal float count / 3); 0 without
// tessellation.
ZX_AVEL_API std::uint32_t GetAnyTessNormalCount(const ZxAnyTessDataPointer* pointer);
