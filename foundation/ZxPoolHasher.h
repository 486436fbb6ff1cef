#pragma once
// Coincident-point hasher: the points of a float coordinate array (x, y, z per point) are put in
// the cells of a uniform grid; the first point of each occupied cell represents the cell, and
// any point maps to the representative of its cell. Points are addressed by their coordinate
// index (three times the point number); the array is never reordered, merging is by index.
// Only a point's own cell is searched: two close points on both sides of a cell border stay
// distinct.
//
// ZxPoolHasherPoolofPoint binds the hasher to a point pool (held counted), ZxPoolHasherStoredTessData
// to a stored tessellation's own coordinates (not counted: the caller keeps the data alive).
#include <cstdint>

#include <zx/containers/ZxPtr.h>
#include <zx/containers/ZxSArray.h>
#include <zx/containers/ZxTArray.h>

#include <zx/tess/ZxPoolOfPoints.h>
#include <zx/tess/ZxStoredTessData.h>

#include "foundation/ZxAvelExport.h"

class ZX_AVEL_API ZxPoolHasher
{
public:
  // Hashes every point of coordinates (not owned; AddPoint appends to it) in cells of cellSize.
  // outMap, when given, receives one entry per point: the coordinate index of the point's
  // representative (the lowest-numbered point of its cell). A null array leaves the hasher not
  // built.
  ZxPoolHasher(ZxTArray<float>* coordinates, float cellSize, ZxTArray<unsigned int>* outMap);
  virtual ~ZxPoolHasher();
  ZxPoolHasher(const ZxPoolHasher&) = delete;
  ZxPoolHasher& operator=(const ZxPoolHasher&) = delete;

  // The point pool the hasher was built over, as a further counted handle; null here.
  virtual ZxPtr<ZxPoolOfPoints> GetPoolOfPoints() const;
  // The same pool into out (null for a hasher without a pool).
  void GetPoolOfPoints(ZxPtr<ZxPoolOfPoints>& out) const { out = GetPoolOfPoints(); }

  // The coordinate index of p's representative. When p's cell is new, p is appended to the
  // coordinate array, added = true and the index p got is answered; otherwise added = false.
  // -1 when the hasher is not built.
  int AddPoint(const float p[3], bool& added);
  // The coordinate index of the representative of the cell of (x, y, z), or -1 when the cell is
  // empty or the hasher is not built. The cell is found exactly as at insertion (coordinates
  // taken as floats), so every stored point is found.
  int Find(double x, double y, double z) const;

  bool IsBuilt() const noexcept { return m_built; }
  std::uint32_t GetBucketCount() const noexcept { return m_bucketCount; }
  float GetScale() const noexcept { return m_scale; }

private:
  struct Node
  {
    std::uint32_t key[3];
    std::uint32_t coordinateIndex;
    Node* representative;
    Node* next;
  };
  void ComputeKey(float x, float y, float z, std::uint32_t key[3]) const;
  std::uint32_t BucketOf(const std::uint32_t key[3]) const;
  const Node* FindInCell(const std::uint32_t key[3], std::uint32_t bucket) const;
  void Insert(Node* node, float x, float y, float z);
  void FreeNodes() noexcept;

  bool m_built = false;
  ZxTArray<float>* m_coordinates = nullptr;
  ZxSArray<Node*> m_buckets;
  std::uint32_t m_bucketCount = 0;
  float m_scale = 0.0f;
  ZxSArray<Node*> m_nodes;
};

// A hasher over the coordinates of a point pool, holding the pool counted while it lives. Pool
// coordinates borrowed from another object are first given to the pool as a copy of its own, so
// that AddPoint never grows storage the pool does not own. A null pool leaves it not built.
class ZX_AVEL_API ZxPoolHasherPoolofPoint : public ZxPoolHasher
{
public:
  ZxPoolHasherPoolofPoint(ZxPoolOfPoints* pool, float cellSize, ZxTArray<unsigned int>* outMap);
  ~ZxPoolHasherPoolofPoint() override;

  using ZxPoolHasher::GetPoolOfPoints;
  ZxPtr<ZxPoolOfPoints> GetPoolOfPoints() const override { return m_pool; }

private:
  ZxPtr<ZxPoolOfPoints> m_pool;
};

// A hasher over the coordinate array of a stored tessellation (not counted). A null tessellation
// leaves it not built.
class ZX_AVEL_API ZxPoolHasherStoredTessData : public ZxPoolHasher
{
public:
  ZxPoolHasherStoredTessData(ZxStoredTessData* data, float cellSize, ZxTArray<unsigned int>* outMap);
  ~ZxPoolHasherStoredTessData() override;

  ZxStoredTessData* GetStoredTessData() const noexcept { return m_data; }

private:
  ZxStoredTessData* m_data;
};
