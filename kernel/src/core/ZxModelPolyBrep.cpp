// Polybrep model items.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include <zx/base/ZxRadixSort.h>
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

namespace
{
// A coordinate as a sortable key: equal floats give equal keys (-0 joins +0, every NaN one key).
std::uint32_t CoordinateKey(float c)
{
  if (c == 0.0f)
    return 0;
  if (c != c)
    return 0x7FC00000u;
  std::uint32_t bits = 0;
  std::memcpy(&bits, &c, sizeof bits);
  return bits;
}

struct PointKey
{
  std::uint32_t key[3];
  std::uint32_t point;
};
}  // namespace

namespace
{
bool ComputeIsSolid(const ZxPolyBrepData& data);
}  // namespace

// The answer is kept with the data and computed again only after the data changed.
bool ZxPolyBrepModel::IsSolid(const ZxPolyBrepData& data)
{
  const int kept = data.GetKeptSolidAnswer();
  if (kept >= 0)
    return kept == 1;
  const bool solid = ComputeIsSolid(data);
  data.KeepSolidAnswer(solid);
  return solid;
}

namespace
{
bool ComputeIsSolid(const ZxPolyBrepData& data)
{
  const ZxPoolOfPoints* pool = data.pool.Get();
  const std::uint32_t total = data.GetNumberOfTriangles();
  if (pool == nullptr || total == 0)
    return false;
  // The points the triangles use, each a valid offset into the pool.
  const std::uint32_t pointCount = pool->GetPointCount();
  constexpr std::uint32_t kUnused = 0xFFFFFFFFu;
  std::vector<std::uint32_t> pointId(pointCount, kUnused);
  std::vector<std::uint32_t> corners(std::size_t(total) * 3);
  for (std::uint32_t t = 0; t < total; ++t)
  {
    std::uint32_t* c = corners.data() + std::size_t(t) * 3;
    data.GetTriangleCorners(t, c);
    for (int k = 0; k < 3; ++k)
    {
      if (pool->GetPoint(c[k]) == nullptr)
        return false;
      c[k] /= 3;
      pointId[c[k]] = 0;
    }
  }
  // Points compared by their coordinates, so that faces with points of their own still join.
  std::vector<PointKey> keys;
  for (std::uint32_t i = 0; i < pointCount; ++i)
  {
    if (pointId[i] == kUnused)
      continue;
    const float* p = pool->GetPoint(i * 3);
    keys.push_back({{CoordinateKey(p[0]), CoordinateKey(p[1]), CoordinateKey(p[2])}, i});
  }
  // Equal coordinates side by side (any order that groups them will do).
  {
    std::vector<PointKey> buffer;
    ZxRadixSortWords(keys, buffer, 3, [](const PointKey& k, int w) { return k.key[w]; });
  }
  std::uint32_t next = 0;
  for (std::size_t i = 0; i < keys.size(); ++i)
  {
    if (i > 0 && std::memcmp(keys[i].key, keys[i - 1].key, sizeof keys[i].key) != 0)
      ++next;
    pointId[keys[i].point] = next;
  }
  // Directed edges by their undirected pair, the lowest bit telling the direction. A closed,
  // consistently wound solid uses each directed edge once, and its reverse once: every pair
  // comes exactly twice, once each way.
  std::vector<std::uint64_t> edges;
  edges.reserve(corners.size());
  for (std::uint32_t t = 0; t < total; ++t)
  {
    const std::uint32_t* c = corners.data() + std::size_t(t) * 3;
    const std::uint64_t v[3] = {pointId[c[0]], pointId[c[1]], pointId[c[2]]};
    if (v[0] == v[1] || v[1] == v[2] || v[0] == v[2])
      continue;  // a degenerate triangle bounds nothing
    for (int k = 0; k < 3; ++k)
    {
      const std::uint64_t a = v[k], b = v[(k + 1) % 3];
      edges.push_back(a < b ? (a << 33 | b << 1) : (b << 33 | a << 1 | 1));
    }
  }
  if (edges.empty())
    return false;
  {
    std::vector<std::uint64_t> buffer;
    ZxRadixSort64(edges, buffer);
  }
  if (edges.size() % 2 != 0)
    return false;
  for (std::size_t i = 0; i < edges.size(); i += 2)
  {
    if ((edges[i] & 1) != 0 || edges[i + 1] != edges[i] + 1)
      return false;
  }
  return true;
}
}  // namespace

int ZxPolyBrepModel::ComputeBox(ZxgBoundingBox& box, int) const
{
  if (m_data.IsNull())
  {
    box.SetEmpty();
    return -1;
  }
  return m_data->ComputeBox(box, nullptr);
}
