#pragma once
#include <cstdint>

#include <zx/base/ZxExport.h>
#include <zx/base/ZxgMemory.h>
#include <zx/containers/ZxTArray.h>
#include <zx/containers/ZxTStructArray.h>
#include <zx/geom/ZxgBoundingBox.h>
#include <zx/geom/ZxgVector3d.h>

// A uniform grid of cells over a box, each cell listing the elements whose boxes overlap it
// (closed bounds: a box that touches a cell's side is listed in the cells on both sides). The
// elements are opaque pointers handed back by the ray query; an element with a null or empty box
// is not registered.
class ZX_KERNEL_API ZxGrid : public ZxgMemoryObject
{
public:
  // A new grid over box with nx by ny by nz cells (each at least 1) for count elements, element i
  // with box boxes[i] (null: none). Null when box is not valid or a cell count is below 1.
  static ZxGrid* Create(const ZxgBoundingBox& box, int nx, int ny, int nz, void* const* elements,
                        const ZxgBoundingBox* const* boxes, std::uint32_t count);
  template <class E, class B>
  static ZxGrid* Create(const ZxgBoundingBox& box, int nx, int ny, int nz, const ZxTArray<E*>& elements,
                        const ZxTArray<B*>& boxes)
  {
    if (elements.GetCount() != boxes.GetCount())
      return nullptr;
    return Create(box, nx, ny, nz, reinterpret_cast<void* const*>(elements.GetData()),
                  reinterpret_cast<const ZxgBoundingBox* const*>(boxes.GetData()), elements.GetCount());
  }

  // The elements whose boxes the half-line from point along direction meets (t >= 0, closed
  // boxes), each once, in element order. The cells along the ray are walked with a 3D-DDA and
  // each element they list is tested against the ray. flag is 1 when the ray meets no box (list
  // empty), else 0. Answers 0, or -1 (list empty, flag 1) for a null grid or a zero direction.
  static int GetElementsOnRay(const ZxGrid* grid, const ZxgVector3d& point, const ZxgVector3d& direction, int& flag,
                              ZxTArray<void*>& list);
  template <class E>
  static int GetElementsOnRay(const ZxGrid* grid, const ZxgVector3d& point, const ZxgVector3d& direction, int& flag,
                              ZxTArray<E*>& list)
  {
    ZxTArray<void*> found;
    const int status = GetElementsOnRay(grid, point, direction, flag, found);
    list.SetSize(0);
    list.SetCapacity(found.GetCount());
    for (void* element : found)
      list.Add(static_cast<E*>(element));
    return status;
  }

  // Releases a grid made by Create (null: nothing).
  static void Delete(ZxGrid* grid);

  const ZxgBoundingBox& GetBox() const { return m_box; }
  int GetCellCount(int axis) const { return m_cells[axis]; }
  // Number of entries of the cell (i, j, k) (0 outside the grid).
  std::uint32_t GetCellSize(int i, int j, int k) const;

  ZxGrid(const ZxGrid&) = delete;
  ZxGrid& operator=(const ZxGrid&) = delete;

private:
  ZxGrid() = default;
  ~ZxGrid() override = default;
  int CellOf(double value, int axis) const;

  ZxgBoundingBox m_box;
  int m_cells[3] = {1, 1, 1};
  double m_size[3] = {1.0, 1.0, 1.0};
  ZxTArray<void*> m_elements;                // registered elements (those with a valid box)
  ZxTStructArray<ZxgBoundingBox> m_boxes;    // their boxes
  ZxTArray<std::uint32_t> m_cellStart;       // per cell, first entry in m_entries; one more at the end
  ZxTArray<std::uint32_t> m_entries;         // indices into m_elements, cell by cell
};
