#include "foundation/ZxPoolHasher.h"

#include <cmath>
#include <cstring>

namespace
{
// Bucket counts: primes chosen from the initial point count.
std::uint32_t BucketCountFor(std::uint32_t points)
{
  if (points < 5003u)
    return 5003u;
  if (points < 17003u)
    return 17003u;
  return 53003u;
}

std::uint32_t FloorBits(float scaled)
{
  // + 0.0f turns -0.0 into +0.0, so that coincident points on both sides of the sign share a cell.
  const float floored = std::floor(scaled) + 0.0f;
  std::uint32_t bits = 0;
  std::memcpy(&bits, &floored, sizeof bits);
  return bits;
}
} // namespace

ZxPoolHasher::ZxPoolHasher(ZxTArray<float>* coordinates, float cellSize, ZxTArray<unsigned int>* outMap)
{
  if (coordinates == nullptr)
    return;
  m_coordinates = coordinates;
  const std::uint32_t n = coordinates->GetCount() / 3u;
  m_bucketCount = BucketCountFor(n);
  m_buckets.Reallocate(m_bucketCount);
  m_buckets.SetSize(m_bucketCount);
  m_scale = 1.0f / cellSize;
  m_nodes.Reallocate(n);
  m_nodes.SetSize(n);
  if (outMap != nullptr)
  {
    outMap->Reallocate(n);
    outMap->SetSize(n);
  }
  try
  {
    for (std::uint32_t i = 0; i < n; ++i)
    {
      Node* node = new Node{{0, 0, 0}, 3u * i, nullptr, nullptr};
      node->representative = node;
      m_nodes[static_cast<int>(i)] = node;
      if (outMap != nullptr)
        (*outMap)[static_cast<int>(i)] = 3u * i;
    }
    const float* xyz = coordinates->GetData();
    for (std::uint32_t i = 0; i < n; ++i)
      Insert(m_nodes[static_cast<int>(i)], xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]);
  }
  catch (...)
  {
    FreeNodes();
    throw;
  }
  if (outMap != nullptr)
    for (std::uint32_t i = 0; i < n; ++i)
    {
      const Node* node = m_nodes[static_cast<int>(i)];
      if (node->representative != node)
        (*outMap)[static_cast<int>(i)] = node->representative->coordinateIndex;
    }
  m_built = true;
}

ZxPoolHasher::~ZxPoolHasher() { FreeNodes(); }

void ZxPoolHasher::FreeNodes() noexcept
{
  m_buckets.RemoveAll();
  for (std::uint32_t i = m_nodes.GetCount(); i-- > 0;)
    delete m_nodes.GetData()[i];
  m_nodes.RemoveAll();
}

ZxPtr<ZxPoolOfPoints> ZxPoolHasher::GetPoolOfPoints() const { return nullptr; }

void ZxPoolHasher::ComputeKey(float x, float y, float z, std::uint32_t key[3]) const
{
  key[0] = FloorBits(m_scale * x);
  key[1] = FloorBits(m_scale * y);
  key[2] = FloorBits(m_scale * z);
}

std::uint32_t ZxPoolHasher::BucketOf(const std::uint32_t key[3]) const
{
  // 17 kx + (101 ky + kz) with 32-bit wrap-around, then the signed remainder made non-negative.
  const std::uint32_t h = 17u * key[0] + (101u * key[1] + key[2]);
  std::int64_t b = static_cast<std::int64_t>(static_cast<std::int32_t>(h)) % static_cast<std::int64_t>(m_bucketCount);
  if (b < 0)
    b += m_bucketCount;
  return static_cast<std::uint32_t>(b);
}

const ZxPoolHasher::Node* ZxPoolHasher::FindInCell(const std::uint32_t key[3], std::uint32_t bucket) const
{
  for (const Node* node = m_buckets[static_cast<int>(bucket)]; node != nullptr; node = node->next)
    if (node->key[0] == key[0] && node->key[1] == key[1] && node->key[2] == key[2])
      return node;
  return nullptr;
}

void ZxPoolHasher::Insert(Node* node, float x, float y, float z)
{
  std::uint32_t key[3];
  ComputeKey(x, y, z, key);
  const std::uint32_t bucket = BucketOf(key);
  if (const Node* existing = FindInCell(key, bucket))
  {
    node->representative = const_cast<Node*>(existing);
    return;
  }
  Node*& head = m_buckets[static_cast<int>(bucket)];
  node->next = head;
  node->representative = node;
  std::memcpy(node->key, key, sizeof key);
  head = node;
}

int ZxPoolHasher::AddPoint(const float p[3], bool& added)
{
  added = false;
  if (!m_built)
    return -1;
  // Copied first: p may point into the coordinate array, which the append can move.
  const float x = p[0];
  const float y = p[1];
  const float z = p[2];
  Node* node = new Node{{0, 0, 0}, m_coordinates->GetCount(), nullptr, nullptr};
  try
  {
    m_nodes.Add(node);
  }
  catch (...)
  {
    delete node;
    throw;
  }
  Insert(node, x, y, z);
  if (node->representative != node)
    return static_cast<int>(node->representative->coordinateIndex);
  m_coordinates->Add(x);
  m_coordinates->Add(y);
  m_coordinates->Add(z);
  added = true;
  return static_cast<int>(node->coordinateIndex);
}

int ZxPoolHasher::Find(double x, double y, double z) const
{
  if (!m_built)
    return -1;
  std::uint32_t key[3];
  ComputeKey(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z), key);
  const Node* node = FindInCell(key, BucketOf(key));
  return node != nullptr ? static_cast<int>(node->coordinateIndex) : -1;
}

ZxPoolHasherPoolofPoint::ZxPoolHasherPoolofPoint(ZxPoolOfPoints* pool, float cellSize, ZxTArray<unsigned int>* outMap)
  : ZxPoolHasher(pool != nullptr ? &pool->GetCoordinatesForWriting() : nullptr, cellSize, outMap), m_pool(pool)
{
}

ZxPoolHasherPoolofPoint::~ZxPoolHasherPoolofPoint() { m_pool.Release(); }

ZxPoolHasherStoredTessData::ZxPoolHasherStoredTessData(ZxStoredTessData* data, float cellSize,
                                                       ZxTArray<unsigned int>* outMap)
  : ZxPoolHasher(data != nullptr ? &data->points : nullptr, cellSize, outMap), m_data(data)
{
}

ZxPoolHasherStoredTessData::~ZxPoolHasherStoredTessData() = default;
