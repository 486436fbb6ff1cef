// Uniform grid of element boxes with a 3D-DDA ray walk.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <zx/graphics/ZxGrid.h>

namespace
{
// Entry and exit parameters of the half-line point + t direction (t >= 0) through the closed
// box; false when it misses.
bool RayMeetsBox(const ZxgBoundingBox& box, const ZxgVector3d& point, const ZxgVector3d& direction, double& tIn,
                 double& tOut)
{
  // Starting at 0 keeps the walk on the half-line: a box behind the point misses, and a point
  // inside the box enters at t = 0.
  double lo = 0.0, hi = std::numeric_limits<double>::infinity();
  for (int a = 0; a < 3; ++a)
  {
    const double o = point[a], d = direction[a];
    if (d == 0.0)
    {
      // A ray parallel to this pair of planes never crosses them, so only its position decides;
      // dividing by zero could give NaN.
      if (o < box.min[a] || o > box.max[a])
        return false;
      continue;
    }
    double t0 = (box.min[a] - o) / d, t1 = (box.max[a] - o) / d;
    if (t0 > t1)
      std::swap(t0, t1);
    if (t0 > lo)
      lo = t0;
    if (t1 < hi)
      hi = t1;
    // Equality passes, so a ray that just touches an edge or corner still meets the box.
    if (lo > hi)
      return false;
  }
  tIn = lo;
  tOut = hi;
  return true;
}
} // namespace

// Maps a coordinate to a cell index held within 0 to count - 1. With min 0, size 2.5 and 4 cells,
// 6.0 gives 2.4 and so cell 2, while 10.0 gives 4 and is pulled back to 3. The negated test also
// sends NaN to cell 0.
int ZxGrid::CellOf(double value, int axis) const
{
  const double f = (value - m_box.min[axis]) / m_size[axis];
  if (!(f > 0.0))
    return 0;
  if (f >= double(m_cells[axis]))
    return m_cells[axis] - 1;
  return int(f);
}

// Builds a packed table: the entries of cell c lie in m_entries from m_cellStart[c] up to
// m_cellStart[c + 1]. The grid stores the element pointers as given and never looks into them.
// Invalid arguments give null.
ZxGrid* ZxGrid::Create(const ZxgBoundingBox& box, int nx, int ny, int nz, void* const* elements,
                       const ZxgBoundingBox* const* boxes, std::uint32_t count)
{
  if (!box.IsValid() || nx < 1 || ny < 1 || nz < 1 || (count > 0 && (elements == nullptr || boxes == nullptr)))
    return nullptr;
  for (int a = 0; a < 3; ++a)
    if (!std::isfinite(box.min[a]) || !std::isfinite(box.max[a]))
      return nullptr;
  const std::uint64_t cells = std::uint64_t(nx) * std::uint64_t(ny) * std::uint64_t(nz);
  if (cells >= 0xFFFFFFFFull / sizeof(std::uint32_t))
    return nullptr;
  ZxGrid* grid = new ZxGrid();
  if (grid == nullptr)
    return nullptr;
  grid->m_box = box;
  const int n[3] = {nx, ny, nz};
  for (int a = 0; a < 3; ++a)
  {
    grid->m_cells[a] = n[a];
    const double extent = box.max[a] - box.min[a];
    // A flat box would give a cell size of 0 and a division by zero in CellOf; with size 1 its
    // plane falls into cell 0.
    grid->m_size[a] = extent > 0.0 ? extent / n[a] : 1.0;
  }
  // The registered elements and the cell range of each.
  ZxTArray<int> ranges;
  for (std::uint32_t e = 0; e < count; ++e)
  {
    const ZxgBoundingBox* b = boxes[e];
    // Skipped elements leave no gap: entries hold indices into m_elements, which can differ from
    // the caller's indices.
    if (b == nullptr || !b->IsValid() || AreBoxesDisjoint(*b, box))
      continue;
    grid->m_elements.Add(elements[e]);
    grid->m_boxes.Add(*b);
    for (int a = 0; a < 3; ++a)
    {
      // Six numbers per element, lowest then highest cell for x, y and z; the loops below read
      // them as r[0] to r[5].
      ranges.Add(grid->CellOf(b->min[a], a));
      ranges.Add(grid->CellOf(b->max[a], a));
    }
  }
  // Two passes: count the entries of each cell, then fill them.
  grid->m_cellStart.SetSize(std::uint32_t(cells) + 1);
  for (std::uint32_t& s : grid->m_cellStart)
    s = 0;
  const std::uint32_t m = grid->m_elements.GetCount();
  for (int pass = 0; pass < 2; ++pass)
  {
    ZxTArray<std::uint32_t> cursor;
    if (pass == 1)
    {
      // Turns counts into starting offsets: counts 2, 0, 3 become 0, 2, 2, with 5 as the closing
      // offset that bounds the last cell.
      std::uint32_t total = 0;
      for (std::uint32_t c = 0; c < cells; ++c)
      {
        const std::uint32_t size = grid->m_cellStart[int(c)];
        grid->m_cellStart[int(c)] = total;
        total += size;
      }
      grid->m_cellStart[int(cells)] = total;
      grid->m_entries.SetSize(total);
      // Filling advances the cursors, while m_cellStart has to keep the starting offsets for later
      // lookups.
      cursor = grid->m_cellStart;
    }
    for (std::uint32_t e = 0; e < m; ++e)
    {
      const int* r = ranges.GetData() + 6 * e;
      for (int k = r[4]; k <= r[5]; ++k)
        for (int j = r[2]; j <= r[3]; ++j)
          for (int i = r[0]; i <= r[1]; ++i)
          {
            // x runs fastest: with nx = 4 and ny = 3, cell (1, 2, 1) is (1 * 3 + 2) * 4 + 1 = 21.
            // GetCellSize and GetElementsOnRay rely on the same formula.
            const std::uint32_t c = std::uint32_t((k * ny + j) * nx + i);
            if (pass == 0)
              ++grid->m_cellStart[int(c)];
            else
              grid->m_entries[int(cursor[int(c)]++)] = e;
          }
    }
  }
  return grid;
}

void ZxGrid::Delete(ZxGrid* grid)
{
  delete grid;
}

std::uint32_t ZxGrid::GetCellSize(int i, int j, int k) const
{
  if (i < 0 || j < 0 || k < 0 || i >= m_cells[0] || j >= m_cells[1] || k >= m_cells[2])
    return 0;
  const int c = (k * m_cells[1] + j) * m_cells[0] + i;
  return m_cellStart[c + 1] - m_cellStart[c];
}

// Gathers the elements whose boxes the half-line meets. The result is -1 only for a null grid or a
// direction without positive length; finding nothing still returns 0, with flag left at 1.
int ZxGrid::GetElementsOnRay(const ZxGrid* grid, const ZxgVector3d& point, const ZxgVector3d& direction, int& flag,
                             ZxTArray<void*>& list)
{
  list.SetSize(0);
  flag = 1;
  if (grid == nullptr || !(direction.SquareLength() > 0.0))
    return -1;
  double tIn = 0.0, tOut = 0.0;
  if (!RayMeetsBox(grid->m_box, point, direction, tIn, tOut))
    return 0;
  // Cell of the entry point, then one step at a time across the cell planes the ray meets first.
  int cell[3], step[3];
  double tNext[3], tDelta[3];
  for (int a = 0; a < 3; ++a)
  {
    const double d = direction[a];
    const double entry = point[a] + tIn * d;
    cell[a] = grid->CellOf(entry, a);
    if (d > 0.0)
    {
      step[a] = 1;
      // Parameters are measured from the point, not from the entry. With min 0, size 2, cell 1,
      // point -1 and direction 1, the next plane is x = 4, met at t = 5, and later ones follow
      // every 2.
      tNext[a] = (grid->m_box.min[a] + (cell[a] + 1) * grid->m_size[a] - point[a]) / d;
      tDelta[a] = grid->m_size[a] / d;
    }
    else if (d < 0.0)
    {
      step[a] = -1;
      tNext[a] = (grid->m_box.min[a] + cell[a] * grid->m_size[a] - point[a]) / d;
      tDelta[a] = -grid->m_size[a] / d;
    }
    else
    {
      step[a] = 0;
      // Infinity keeps an axis without motion from being chosen for a step.
      tNext[a] = std::numeric_limits<double>::infinity();
      tDelta[a] = std::numeric_limits<double>::infinity();
    }
  }
  std::vector<std::uint32_t> candidates;
  const int nx = grid->m_cells[0], ny = grid->m_cells[1];
  for (;;)
  {
    const int c = (cell[2] * ny + cell[1]) * nx + cell[0];
    for (std::uint32_t e = grid->m_cellStart[c]; e < grid->m_cellStart[c + 1]; ++e)
    {
      candidates.push_back(grid->m_entries[int(e)]);
    }
    int axis = 0;
    if (tNext[1] < tNext[axis])
      axis = 1;
    if (tNext[2] < tNext[axis])
      axis = 2;
    // The next plane lies beyond the exit from the grid, so the current cell was the last one.
    if (!(tNext[axis] <= tOut))
      break;
    cell[axis] += step[axis];
    if (cell[axis] < 0 || cell[axis] >= grid->m_cells[axis])
      break;
    tNext[axis] += tDelta[axis];
  }
  // An element spanning several cells was collected once for each visited cell. Sorting its
  // indices removes the repeats and returns elements in the order they were registered.
  std::sort(candidates.begin(), candidates.end());
  candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
  for (const std::uint32_t e : candidates)
  {
    double a = 0.0, b = 0.0;
    // Sharing a cell with the ray does not mean being hit, so each element's own box is tested.
    if (RayMeetsBox(grid->m_boxes[int(e)], point, direction, a, b))
      list.Add(grid->m_elements[int(e)]);
  }
  flag = list.GetCount() == 0 ? 1 : 0;
  return 0;
}
