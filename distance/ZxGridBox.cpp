/*
 * Cuts a body's total box into equal cells and lists, per cell, the faces whose boxes touch it, so
 * that a search can go from cells to faces and on to triangles. Both constructors obtain the face
 * boxes and the total box first, then call FillCells, which makes the cells with BuildGridCells
 * and tests the valid face boxes against them. A failure on that path sets m_status to -1, so
 * GetStatus must be read before the cells are relied on. The grid also owns the records in
 * recordCache, and pointers taken from it become invalid once ReleaseCaches or the destructor has
 * run.
 */
#include "distance/ZxGridBox.h"

#include <cfloat>
#include <cmath>

#include <zx/base/ZxStrongAssertFailed.h>
#include <zx/tess/ZxTessData.h>

namespace
{
constexpr std::uint32_t kMaxCells = 0xFFFFFFFu;
constexpr std::uint32_t kMaxScratch = 0x3FFFFFFFu;

// Closed overlap of two boxes, each valid on every axis.
bool BoxesTouch(const ZxgBoundingBox& a, const ZxgBoundingBox& b)
{
  for (int i = 0; i < 3; ++i)
  {
    // Rejected first because the overlap test alone can accept an inverted box: min 2, max 1
    // against 0 to 3 passes both comparisons below.
    if (a.min[i] > a.max[i] || b.min[i] > b.max[i])
      return false;
    // Strict comparisons keep contact as a touch, so a face lying on the plane x = 5 is listed
    // both in a cell from 0 to 5 and in one from 5 to 10.
    if (a.min[i] > b.max[i] || b.min[i] > a.max[i])
      return false;
  }
  return true;
}
} // namespace

// ---- common boxes ---------------------------------------------------------------------------

ZxCommonBoxes::~ZxCommonBoxes() = default;

void ZxCommonBoxes::InflateTriangleBoxes(double d)
{
  const ZxgVector3d grow(d, d, d);
  for (ZxgBoundingBox& box : triangleBoxes)
  {
    // A shrink by more than half the width inverts the box: 0 to 2 with d = -1.5 becomes 1.5 to
    // 0.5, which IsValidBoundingBox then rejects.
    box.min = box.min - grow;
    box.max = box.max + grow;
  }
}

int ZxCommonBoxes::UpdateTotalBox()
{
  return UnionOfBoxes(elementBoxes, totalBox);
}

// Expands (first, count) pairs in list order: with triangleRanges {0, 4, 4, 2}, the elements {1,
// 0} give 4, 5, 0, 1, 2, 3. An element listed twice contributes its triangles twice.
int ZxCommonBoxes::GetTrianglesOfElements(const ZxTArray<std::uint32_t>& elements,
                                          ZxTArray<std::uint32_t>& out) const
{
  std::uint64_t sum = 0;
  for (std::uint32_t i = 0; i < elements.GetCount(); ++i)
    sum += triangleRanges[int(2 * std::uint64_t(elements[int(i)]) + 1)];
  ZxStrongAssert(sum <= kMaxScratch);
  out.Reallocate(std::uint32_t(sum));
  for (std::uint32_t i = 0; i < elements.GetCount(); ++i)
  {
    const std::uint32_t e = elements[int(i)];
    const std::uint32_t first = triangleRanges[int(2 * e)];
    const std::uint32_t count = triangleRanges[int(2 * e + 1)];
    for (std::uint32_t k = 0; k < count; ++k)
      out.Add(first + k);
  }
  return 0;
}

// ---- grid -----------------------------------------------------------------------------------

ZxGridBox::ZxGridBox(const ZxMultiTessPointer* pointer, const ZxMatrix* matrix, int nx, int ny, int nz, double)
{
  if (pointer == nullptr || pointer->ComputeFaceBoxes(elementBoxes, matrix, &totalBox) != 0)
  {
    // Boxes that cannot be had would lose faces: the grid stays without cells and says so.
    m_status = -1;
    // A group pointer can fail on one member after adding the boxes of others, so partial results
    // are dropped.
    elementBoxes.SetSize(0);
    totalBox.SetEmpty();
    return;
  }
  elementCount = pointer->NumberOfFaces();
  FillCells(nx, ny, nz);
}

ZxGridBox::ZxGridBox(const ZxArrayOfTessData& array, const ZxMatrix* matrix, int nx, int ny, int nz, double)
{
  if (ZxTessData::ComputeFaceBoxes(array, elementBoxes, matrix) != 0)
  {
    m_status = -1;
    return;
  }
  elementCount = array.elements.GetCount();
  totalBox.SetEmpty();
  for (int i = int(elementBoxes.GetCount()) - 1; i >= 0; --i)
    totalBox.AddBox(elementBoxes[i]);
  FillCells(nx, ny, nz);
}

void ZxGridBox::FillCells(int nx, int ny, int nz)
{
  if (BuildGridCells(nx, ny, nz, totalBox, cellBoxes) != 0)
  {
    m_status = -1;
    return;
  }
  const std::uint32_t cells = cellBoxes.GetCount();
  ZxStrongAssert(cells <= kMaxCells);
  cellElements.SetCapacity(cells);
  cellElements.SetSize(cells);
  for (std::uint32_t e = 0; e < elementBoxes.GetCount(); ++e)
  {
    const ZxgBoundingBox& box = elementBoxes[int(e)];
    // An element with an empty box enters no cell list, so GetElementsOfCells never answers it.
    if (!IsValidBoundingBox(box))
      continue;
    for (std::uint32_t c = 0; c < cells; ++c)
    {
      if (BoxesTouch(box, cellBoxes[int(c)]))
        cellElements[int(c)].Add(e);
    }
  }
}

ZxGridBox::~ZxGridBox()
{
  ReleaseCaches();
}

// With cell 0 holding {0, 2} and cell 1 holding {2, 3}, the cells {0, 1} give 2, 3, 0: cell 1 is
// read first and the second 2 is skipped through its flag in seen.
void ZxGridBox::GetElementsOfCells(const ZxTArray<std::uint32_t>& cells, ZxTArray<std::uint32_t>& out) const
{
  out.SetSize(0);
  std::uint64_t sum = 0;
  for (int i = int(cells.GetCount()) - 1; i >= 0; --i)
  {
    const std::uint32_t c = cells[i];
    ZxStrongAssert(c < cellElements.GetCount());
    sum += cellElements[int(c)].GetCount();
  }
  ZxStrongAssert(sum <= kMaxScratch);
  ZxTArray<std::uint8_t> seen;
  seen.SetCapacity(elementCount);
  seen.SetSize(elementCount);
  for (std::uint32_t e = 0; e < elementCount; ++e)
    seen[int(e)] = 0;
  for (int i = int(cells.GetCount()) - 1; i >= 0; --i)
  {
    const ZxTArray<std::uint32_t>& list = cellElements[int(cells[i])];
    for (std::uint32_t k = 0; k < list.GetCount(); ++k)
    {
      const std::uint32_t e = list[int(k)];
      if (e < elementCount && seen[int(e)] == 0)
      {
        out.Add(e);
        seen[int(e)] = 1;
      }
    }
  }
}

void ZxGridBox::ReleaseCaches()
{
  for (ZxTArray<std::uint32_t>& list : cellElements)
    list.RemoveAll();
  // Records are deleted through the cache, which holds each one once; the lists given to callers
  // may repeat a pointer.
  for (int i = int(recordCache.GetCount()) - 1; i >= 0; --i)
    delete recordCache[i];
  recordCache.RemoveAll();
}

int BuildGridCells(int nx, int ny, int nz, ZxgBoundingBox box, ZxSArray<ZxgBoundingBox>& cells)
{
  if (nx <= 0 || ny <= 0 || nz <= 0)
  {
    cells.SetSize(0);
    return -1;
  }
  const std::uint64_t n = std::uint64_t(nx) * std::uint64_t(ny) * std::uint64_t(nz);
  ZxStrongAssert(n <= kMaxCells);
  cells.SetCapacity(std::uint32_t(n));
  cells.SetSize(std::uint32_t(n));
  const double rx = 1.0 / nx, ry = 1.0 / ny, rz = 1.0 / nz;
  const ZxgVector3d& lo = box.min;
  const ZxgVector3d& hi = box.max;
  for (int k = 0; k < nz; ++k)
  {
    const double w = k * rz, w1 = w + rz;
    for (int j = 0; j < ny; ++j)
    {
      const double v = j * ry, v1 = v + ry;
      for (int i = 0; i < nx; ++i)
      {
        const double u = i * rx, u1 = u + rx;
        // Each corner blends the two ends of the box: four cells over x from 0 to 8 give cell 1
        // the parameters 0.25 and 0.5, hence 2 to 4.
        const double p0[3] = {(1.0 - u) * lo.x + u * hi.x, (1.0 - v) * lo.y + v * hi.y, (1.0 - w) * lo.z + w * hi.z};
        const double p1[3] = {(1.0 - u1) * lo.x + u1 * hi.x, (1.0 - v1) * lo.y + v1 * hi.y,
                              (1.0 - w1) * lo.z + w1 * hi.z};
        ZxgBoundingBox cell;
        cell.AddPoint(p0, true);
        cell.AddPoint(p1, true);
        cells[int(i + j * nx + k * nx * ny)] = cell;
      }
    }
  }
  return 0;
}

double BoxToBoxDistance(const ZxgBoundingBox& a, const ZxgBoundingBox& b)
{
  if (!IsValidBoundingBox(a) || !IsValidBoundingBox(b))
    return DBL_MAX;
  double sum = 0.0;
  for (int i = 0; i < 3; ++i)
  {
    // An axis on which the boxes overlap adds nothing; gaps of 3 and 4 on two axes give 5.
    double gap = 0.0;
    if (a.min[i] > b.max[i])
      gap = a.min[i] - b.max[i];
    else if (b.min[i] > a.max[i])
      gap = b.min[i] - a.max[i];
    sum += gap * gap;
  }
  return std::sqrt(sum);
}
