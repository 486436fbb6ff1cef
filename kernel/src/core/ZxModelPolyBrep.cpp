// Polybrep model items.
#include <map>
#include <tuple>

#include <zx/model/ZxPolyBrepModel.h>
#include <zx/tess/ZxAnySolidFaceTessData.h>
#include <zx/tess/ZxPolyBrepData.h>
#include <zx/tess/ZxTessIterators.h>

ZxPolyBrepModel::ZxPolyBrepModel(ZxPolyBrepData* data, int classId) : m_classId(classId)
{
  SetPolyBrepData(data);
}

ZxPolyBrepModel::~ZxPolyBrepModel() = default;

void ZxPolyBrepModel::SetPolyBrepData(ZxPolyBrepData* data)
{
  m_data = data;
  SetTessellation(data);
}

int ZxRepresentationItem::CreateFromTessData(ZxAnyTessData* tessellation, int classId,
                                             ZxPtr<ZxRepresentationItem>& out)
{
  if (tessellation == nullptr)
    return -1;
  ZxPtr<ZxAnyTessData> keep(tessellation);  // taken over, even with a count of 0
  ZxPolyBrepModel* item = new ZxPolyBrepModel(dynamic_cast<ZxPolyBrepData*>(tessellation), classId);
  if (item == nullptr)
    return -1;
  ZxPtr<ZxRepresentationItem> made(item);
  item->SetTessellation(tessellation);
  out = made;
  return 0;
}

int ZxPolyBrepModel::CreateItem(ZxPolyBrepData* data, int classId, ZxPtr<ZxRepresentationItem>& out)
{
  if (data == nullptr)
    return -1;
  ZxPtr<ZxPolyBrepData> keep(data);
  ZxPolyBrepModel* item = new ZxPolyBrepModel(data, classId);
  if (item == nullptr)
    return -1;
  out = item;
  return 0;
}

int ZxPolyBrepModel::CreateItem(const ZxAnyTessData* tessellation, ZxTransformation3d* placement, int classId,
                                ZxPtr<ZxRepresentationItem>& out)
{
  ZxPtr<ZxTransformation3d> keepPlacement(placement);
  if (tessellation == nullptr)
    return -1;
  std::uint32_t count = 0;
  const ZxAnySolidFaceTessData* records = tessellation->GetFaceRecords(count);
  if (records == nullptr)
    return -1;
  const float* coordinates = tessellation->GetCoordinates();
  const std::uint32_t floats = tessellation->GetCoordinateCount();
  ZxPtr<ZxPoolOfPoints> pool = new ZxPoolOfPoints;
  if (pool.IsNull())
    return -1;
  ZxTArray<float>& target = pool->GetCoordinatesForWriting();
  target.SetCapacity(floats);
  for (std::uint32_t i = 0; i < floats; ++i)
    target.Add(coordinates[i]);
  ZxPtr<ZxPolyBrepData> data = new ZxPolyBrepData(pool.Get(), 1e-12);
  if (data.IsNull())
    return -1;
  // One range per face; a raw record's groups are split by their faces.
  std::uint32_t currentFace = 0xFFFFFFFFu;
  for (std::uint32_t r = 0; r < count; ++r)
  {
    ZxAnyIteratorTriangle iterator(records + r, tessellation);
    std::uint32_t corners[3];
    while (iterator.NextTriangleIndices(corners) == 0)
    {
      ZxTriangleNoNormal t;
      for (int k = 0; k < 3; ++k)
      {
        if (corners[k] % 3 != 0 || std::uint64_t(corners[k]) + 3 > floats)
          return -1;
        t.corners[k] = corners[k];
      }
      const std::uint32_t index = data->trianglesNoNormal.Add(t);
      const std::uint32_t face = count == 1 ? iterator.GetFaceIndex() : r;
      if (data->ranges.GetCount() == 0 || face != currentFace)
      {
        data->AddFace(index, index);
        currentFace = face;
      }
      else
      {
        data->ranges[int(data->ranges.GetCount() - 1)].last = index;
      }
    }
    if (count != 1 && (data->ranges.GetCount() == 0 || currentFace != r))
    {
      // A face without triangles keeps its place with an empty range.
      data->ranges.Add(ZxTriangleRange());
      currentFace = r;
    }
  }
  data->Finalize();
  ZxPolyBrepModel* item = new ZxPolyBrepModel(data.Get(), classId);
  if (item == nullptr)
    return -1;
  ZxPtr<ZxRepresentationItem> made(item);
  if (placement != nullptr)
    item->SetPlacement(placement);
  out = made;
  return 0;
}

bool ZxPolyBrepModel::IsSolid() const
{
  return !m_data.IsNull() && IsSolid(*m_data);
}

bool ZxPolyBrepModel::IsSolid(const ZxPolyBrepData& data)
{
  const ZxPoolOfPoints* pool = data.pool.Get();
  const std::uint32_t total = data.GetNumberOfTriangles();
  if (pool == nullptr || total == 0)
    return false;
  // Points compared by their coordinates, so that faces with points of their own still join.
  std::map<std::tuple<float, float, float>, std::uint32_t> ids;
  auto id = [&](std::uint32_t offset, std::uint32_t& out) {
    const float* p = pool->GetPoint(offset);
    if (p == nullptr)
      return false;
    out = ids.emplace(std::make_tuple(p[0], p[1], p[2]), std::uint32_t(ids.size())).first->second;
    return true;
  };
  // Directed edge -> uses; a closed, consistently wound solid uses each once, and its reverse once.
  std::map<std::pair<std::uint32_t, std::uint32_t>, int> edges;
  for (std::uint32_t t = 0; t < total; ++t)
  {
    std::uint32_t corners[3], v[3];
    data.GetTriangleCorners(t, corners);
    for (int k = 0; k < 3; ++k)
    {
      if (!id(corners[k], v[k]))
        return false;
    }
    if (v[0] == v[1] || v[1] == v[2] || v[0] == v[2])
      continue;  // a degenerate triangle bounds nothing
    for (int k = 0; k < 3; ++k)
      ++edges[{v[k], v[(k + 1) % 3]}];
  }
  if (edges.empty())
    return false;
  for (const auto& [edge, uses] : edges)
  {
    if (uses != 1)
      return false;
    const auto reverse = edges.find({edge.second, edge.first});
    if (reverse == edges.end() || reverse->second != 1)
      return false;
  }
  return true;
}

int ZxPolyBrepModel::ComputeBox(ZxgBoundingBox& box, int) const
{
  if (m_data.IsNull())
  {
    box.SetEmpty();
    return -1;
  }
  return m_data->ComputeBox(box, nullptr);
}
