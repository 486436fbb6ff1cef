#pragma once
#include <cstdint>

#include <zx/containers/ZxSArray.h>
#include <zx/containers/ZxTArray.h>
#include <zx/geom/ZxMatrix.h>
#include <zx/geom/ZxgBoundingBox.h>

#include "distance/ZxMultiTessPointer.h"
#include "foundation/ZxAvelExport.h"

class ZxArrayOfTessData;

// The box set of one body that the tessellation searches share: its total box, one box per
// element (face), the range of merged triangles of each element (entries 2e and 2e + 1: first
// triangle and count) and one box per merged triangle.
class ZX_AVEL_API ZxCommonBoxes
{
public:
  ZxCommonBoxes() = default;
  ZxCommonBoxes(const ZxCommonBoxes&) = default;
  ZxCommonBoxes& operator=(const ZxCommonBoxes&) = default;
  virtual ~ZxCommonBoxes();

  // Every triangle box grows by d on all six sides (a negative d shrinks it).
  void InflateTriangleBoxes(double d);
  // The total box becomes the union of the element boxes. Answers UnionOfBoxes's status.
  int UpdateTotalBox();
  // out becomes exactly the triangle indices of the listed elements, element by element.
  int GetTrianglesOfElements(const ZxTArray<std::uint32_t>& elements, ZxTArray<std::uint32_t>& out) const;

  ZxgBoundingBox totalBox;
  ZxSArray<ZxgBoundingBox> elementBoxes;
  ZxTArray<std::uint32_t> triangleRanges;
  ZxSArray<ZxgBoundingBox> triangleBoxes;
};

// A grid of nx x ny x nz equal cells over the total box of a body, listing for every cell the
// elements whose valid box touches it, and the cache of per-face triangle-box records that the
// tessellation pointers hand out (owned: deleted with the grid).
class ZX_AVEL_API ZxGridBox : public ZxCommonBoxes
{
public:
  // The grid of the faces of a tessellation pointer under matrix (null: identity). When the face
  // boxes cannot be had (or a division is not positive) the grid has no cells and GetStatus
  // answers -1.
  ZxGridBox(const ZxMultiTessPointer* pointer, const ZxMatrix* matrix, int nx, int ny, int nz, double tolerance = 0.0);
  // The same over a tessellation array, each element one face.
  ZxGridBox(const ZxArrayOfTessData& array, const ZxMatrix* matrix, int nx, int ny, int nz, double tolerance = 0.0);
  ZxGridBox(const ZxGridBox&) = delete;
  ZxGridBox& operator=(const ZxGridBox&) = delete;
  ~ZxGridBox() override;

  // out becomes the distinct elements of the listed cells, in the order of their first appearance
  // when the cells are read from the last listed to the first.
  void GetElementsOfCells(const ZxTArray<std::uint32_t>& cells, ZxTArray<std::uint32_t>& out) const;
  // Empties the cell lists and deletes the cached records.
  void ReleaseCaches();
  // 0 when the grid was built, -1 when its face boxes could not be had.
  int GetStatus() const { return m_status; }

  ZxSArray<ZxgBoundingBox> cellBoxes;
  ZxTArray<ZxTArray<std::uint32_t>> cellElements;
  std::uint32_t elementCount = 0;
  ZxSArray<sFACETRIANGLESBOXES*> recordCache;

private:
  void FillCells(int nx, int ny, int nz);

  int m_status = 0;
};

// The cells of box: nx x ny x nz boxes, cell (i, j, k) at index i + j nx + k nx ny. Answers 0, or -1
// (cells empty) when a division is not positive.
ZX_AVEL_API int BuildGridCells(int nx, int ny, int nz, ZxgBoundingBox box, ZxSArray<ZxgBoundingBox>& cells);
// The distance between two axis-aligned boxes: 0 when they overlap or touch; DBL_MAX when either
// is empty.
ZX_AVEL_API double BoxToBoxDistance(const ZxgBoundingBox& a, const ZxgBoundingBox& b);
