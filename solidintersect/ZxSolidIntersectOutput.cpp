// Output of the common part: the triangles of a solid that lie inside the other, written into
// polybrep data with the points of the intersection welded.
#include <cmath>
#include <unordered_map>
#include <vector>

#include "solidintersect/ZxAvelSolidIntersect.h"
#include "solidintersect/ZxSolidIntersectSupport.h"

namespace
{
// Points of the data's pool by grid cell of the weld tolerance, to find a point within it.
class WeldGrid
{
public:
  // Cells are twice the tolerance wide, so two points within tolerance are at most one cell apart
  // on each axis, which is why Find looks at the 27 cells around a point. With tolerance 0.01 the
  // cell is 0.02: 0.019 falls in cell 0 and 0.021 in cell 1, yet they still meet. A zero tolerance
  // takes cell size 1 to avoid dividing by zero, and then only equal points match.
  WeldGrid(double tolerance) : m_tol(tolerance), m_cell(tolerance > 0.0 ? 2.0 * tolerance : 1.0) {}

  void Insert(const ZxgVector3d& p, std::uint32_t offset)
  {
    m_cells[Key(Cell(p[0]), Cell(p[1]), Cell(p[2]))].push_back({p, offset});
  }
  bool Find(const ZxgVector3d& p, std::uint32_t& offset) const
  {
    const std::int64_t cx = Cell(p[0]), cy = Cell(p[1]), cz = Cell(p[2]);
    double best = m_tol * m_tol;
    bool found = false;
    for (std::int64_t dz = -1; dz <= 1; ++dz)
      for (std::int64_t dy = -1; dy <= 1; ++dy)
        for (std::int64_t dx = -1; dx <= 1; ++dx)
        {
          const auto it = m_cells.find(Key(cx + dx, cy + dy, cz + dz));
          if (it == m_cells.end())
            continue;
          for (const Entry& e : it->second)
          {
            const double d2 = (e.point - p).SquareLength();
            // The nearest point wins, and at equal distance the lowest offset, so the result does
            // not depend on the order in which cells are visited. A point exactly at the tolerance
            // still counts.
            if (d2 <= best && (!found || d2 < best || e.offset < offset))
            {
              best = d2;
              offset = e.offset;
              found = true;
            }
          }
        }
    return found;
  }

private:
  struct Entry
  {
    ZxgVector3d point;
    std::uint32_t offset;
  };
  std::int64_t Cell(double v) const { return std::int64_t(std::floor(v / m_cell)); }
  static std::uint64_t Key(std::int64_t x, std::int64_t y, std::int64_t z)
  {
    // Different cells may share a key. Find measures the real distance of each entry, so a
    // collision costs extra comparisons but cannot give a wrong match.
    return (std::uint64_t(x) * 73856093u) ^ (std::uint64_t(y) * 19349663u) ^ (std::uint64_t(z) * 83492791u);
  }
  double m_tol;
  double m_cell;
  std::unordered_map<std::uint64_t, std::vector<Entry>> m_cells;
};
} // namespace

// Drops each result triangle whose class shares a bit with the chosen ones and closes the gaps in
// place, keeping the order of the rest.
int ZxAvelFaceRecord::RemoveTrianglesByClass(ZxTArray<unsigned char>& /*pointClasses*/, bool inside, bool outside,
                                             bool on)
{
  const std::uint32_t n = resultTriangles.GetCount();
  if (outside)
    outsideList.SetSize(0);
  if (n == 0)
    return 0;
  const unsigned char mask = static_cast<unsigned char>((inside ? ZxAvelClassInside : 0) |
                                                        (outside ? ZxAvelClassOutside : 0) | (on ? ZxAvelClassOn : 0));
  std::uint32_t kept = 0;
  // Edge marks are moved only when there is one per triangle; otherwise they are left as they are.
  const bool edges = resultSegmentEdges.GetCount() == n;
  for (std::uint32_t t = 0; t < n; ++t)
  {
    if (resultClasses[int(t)] & mask)
      continue;
    // kept never passes t, so no entry is overwritten before it is read. If 1 and 3 of five
    // triangles go, 2 moves to 1, 4 moves to 2, and kept ends at 3.
    if (kept != t)
    {
      resultTriangles[int(kept)] = resultTriangles[int(t)];
      resultClasses[int(kept)] = resultClasses[int(t)];
      if (edges)
        resultSegmentEdges[int(kept)] = resultSegmentEdges[int(t)];
    }
    ++kept;
  }
  // The classes and edge marks are compacted with the triangles, so that they keep matching.
  if (kept == 0)
    resultTriangles.RemoveAll();
  else
  {
    ZxSArray<ZxTriangle> compact;
    compact.SetCapacity(kept);
    for (std::uint32_t t = 0; t < kept; ++t)
      compact.Add(resultTriangles[int(t)]);
    resultTriangles = compact;
  }
  resultClasses.SetSize(kept);
  if (edges)
    resultSegmentEdges.SetSize(kept);
  return 0;
}

void ZxAvelFaceRecord::RemoveOutsideTriangles(ZxTArray<unsigned char>& pointClasses, bool on)
{
  RemoveTrianglesByClass(pointClasses, false, true, on);
}

// Although const, this changes the face records: triangles outside the other solid, or on it, are
// removed from them for good. data is assigned only at the end, and a newly created object then
// passes to the caller.
int ZxAvelSolidIntersect::CreateOrAddToPolyBrepData(ZxPolyBrepData*& data) const
{
  ZxAvelSolidIntersect& self = const_cast<ZxAvelSolidIntersect&>(*this);
  bool any = false;
  for (ZxAvelFaceRecord* record : self.m_faceRecords)
  {
    if (record == nullptr || !record->IsActive())
      continue;
    // Asked before the removal below, while the record still has its full set of classes. The
    // removal runs for every active record, even once any is true.
    any = any || !record->HasNoInsideTriangle();
    record->RemoveOutsideTriangles(self.m_pointClasses, true);
  }
  if (!any)
  {
    // Nothing to add: data given by the caller is kept as it is.
    return 0;
  }
  ZxPolyBrepData* target = data;
  if (target == nullptr)
    target = new ZxPolyBrepData(new ZxPoolOfPoints, 1e-12);
  ZxPoolOfPoints& pool = *target->pool;
  // Remembers where the new triangles start, for the face range added at the end.
  const std::uint32_t m = target->trianglesNoNormal.GetCount();
  const std::uint32_t k = GetNumberOfTriangles();
  target->trianglesNoNormal.SetCapacity(m + k);

  // Points on the other surface are welded to points already written within the tolerance: the
  // two solids carry separate copies of the intersection.
  WeldGrid grid(m_tolerance);
  {
    const ZxTArray<float>& c = pool.GetCoordinates();
    for (std::uint32_t i = 0; i + 2 < c.GetCount(); i += 3)
      grid.Insert(ZxgVector3d(c[int(i)], c[int(i + 1)], c[int(i + 2)]), i);
  }
  const std::uint32_t pointCount = m_points->GetCoordinates().GetCount() / 3;
  // One slot per source point, with 0xFFFFFFFF for not written yet, so triangles sharing a corner
  // also share the written point.
  std::vector<std::uint32_t> map(pointCount, 0xFFFFFFFFu);
  // Only points added after the initial ones, or classed as on the other surface, may be welded.
  // Other points get their own copy even if a neighbour is closer than the tolerance, so fine
  // detail away from the intersection is not merged.
  const auto seam = [&](std::uint32_t index) {
    return index >= m_initialPointCount ||
           (index < m_pointClasses.GetCount() && m_pointClasses[int(index)] == ZxAvelClassOn);
  };
  for (ZxAvelFaceRecord* record : self.m_faceRecords)
  {
    if (record == nullptr || !record->IsActive())
      continue;
    for (const ZxTriangle& t : record->resultTriangles)
    {
      std::uint32_t refs[3];
      for (int v = 2; v >= 0; --v)
      {
        const std::uint32_t ref = t.corners[v].point;
        // Corner references are float offsets, three per point: offset 12 is point 4.
        const std::uint32_t index = ref / 3;
        if (index >= pointCount)
          throw ZxStrongAssertFailed();
        std::uint32_t& mapped = map[index];
        if (mapped == 0xFFFFFFFFu)
        {
          const ZxgVector3d p = zx::detail::PoolPoint(*m_points, ref);
          std::uint32_t found = 0;
          if (seam(index) && grid.Find(p, found))
          {
            mapped = found;
          }
          else
          {
            const float* f = m_points->GetCoordinates().GetData() + ref;
            mapped = pool.AddPoint(f[0], f[1], f[2]);
            // Only seam points join the grid, so later seam points cannot weld to an ordinary
            // point written in this call.
            if (seam(index))
              grid.Insert(ZxgVector3d(f[0], f[1], f[2]), mapped);
          }
        }
        refs[v] = mapped;
      }
      // A triangle whose corners were welded together has no area left.
      if (refs[0] == refs[1] || refs[1] == refs[2] || refs[2] == refs[0])
        continue;
      ZxTriangleNoNormal out;
      for (int v = 0; v < 3; ++v)
        out.corners[v] = refs[v];
      // The normal is computed from the target pool, after welding may have moved the corners.
      ZxTriangleNoNormal::ComputeNormal(out, pool);
      target->trianglesNoNormal.Add(out);
    }
  }
  if (target->ranges.GetCount() > 0)
  {
    // Data with faces already: the new triangles form one more face.
    const std::uint32_t total = target->GetNumberOfTriangles();
    // Face ranges count the entries of triangles first, then those without normals. With 10 in
    // triangles, m = 4 and a total of 20, the new face spans 14 to 19. If every new triangle
    // collapsed, no empty face is added.
    if (total > target->triangles.GetCount() + m)
      target->AddFace(target->triangles.GetCount() + m, total - 1);
  }
  target->Finalize();
  data = target;
  return 0;
}
