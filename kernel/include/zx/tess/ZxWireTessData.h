#pragma once
#include <cstdint>

#include <zx/base/ZxExport.h>

class ZxAnySolidFaceTessData;
class ZxAnyTessData;

// One loop wire item of a face: the run of count point offsets from start in the tessellation's
// array of wire point offsets (ZxAnyTessData::GetWirePoints), along one edge of the face, and
// the edge's identifier in its model (-1: none). The faces that meet at an edge have items with
// the same identifier. A face keeps one item per edge: an edge met twice in one face (a seam)
// and degenerate edges give none.
struct ZxWireItem
{
  std::uint32_t start = 0;
  std::uint32_t count = 0;
  int edgeId = -1;
};

// Reads the wire items of one face record in order. Iterators are local objects.
class ZX_KERNEL_API ZxAnyIterator
{
public:
  ZxAnyIterator(const ZxAnySolidFaceTessData* record, const ZxAnyTessData* tessellation);
  ~ZxAnyIterator() = default;

  // The identifier of the item the next Next delivers (-1 when it has none or none is left).
  int GetEdgeId() const;
  // The next item: 0 while one is delivered, -1 at the end.
  int Next(ZxWireItem& item);

private:
  const ZxWireItem* m_items = nullptr;
  std::uint32_t m_count = 0;
  std::uint32_t m_next = 0;
};
