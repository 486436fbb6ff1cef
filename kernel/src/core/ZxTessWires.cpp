// Loop wires of stored tessellations and their iterator.
#include <zx/tess/ZxStoredTessData.h>
#include <zx/tess/ZxWireTessData.h>

// The default is a tessellation without wires: a null pointer and a count of 0.
const ZxWireItem* ZxAnyTessData::GetWireItems(const ZxAnySolidFaceTessData*, std::uint32_t& count) const
{
  count = 0;
  return nullptr;
}

const std::uint32_t* ZxAnyTessData::GetWirePoints(std::uint32_t& count) const
{
  count = 0;
  return nullptr;
}

// The pointer decides, not the count. A face stored with an empty wire list yields a non-null
// pointer and so gives false here.
bool ZxAnyTessData::HasNoWireEdges(const ZxAnySolidFaceTessData* record) const
{
  std::uint32_t count = 0;
  return GetWireItems(record, count) == nullptr;
}

int ZxStoredArrayOfSolidFaceTessData::SetFaceWires(int face, const ZxWireItem* items, std::uint32_t count)
{
  if (face < 0 || std::uint32_t(face) >= faces.GetCount() || (count > 0 && items == nullptr))
    return -1;
  // Comparing with the remaining length avoids the 32-bit wrap that start + count could cause. The
  // points must already be in wirePoints when this runs, and nothing is stored if one item fails.
  for (std::uint32_t k = 0; k < count; ++k)
    if (items[k].start > wirePoints.GetCount() || items[k].count > wirePoints.GetCount() - items[k].start)
      return -1;
  // Each face owns a pair in faceWires: first index into wireItems, then count. Setting face 2
  // first adds three pairs, and faces 0 and 1 keep the marker.
  while (faceWires.GetCount() < 2 * std::uint32_t(face + 1))
  {
    faceWires.Add(0);
    faceWires.Add(0xFFFFFFFFu);  // no wires
  }
  faceWires[2 * face] = wireItems.GetCount();
  faceWires[2 * face + 1] = count;
  for (std::uint32_t k = 0; k < count; ++k)
    wireItems.Add(items[k]);
  return 0;
}

const ZxWireItem* ZxStoredArrayOfSolidFaceTessData::GetWireItems(const ZxAnySolidFaceTessData* record,
                                                                 std::uint32_t& count) const
{
  count = 0;
  const ZxAnySolidFaceTessData* first = faces.GetData();
  // A face is identified by address, so record must point into the faces array itself; a copy of a
  // record finds nothing.
  if (record == nullptr || first == nullptr || record < first || record >= first + faces.GetCount())
    return nullptr;
  const std::uint32_t face = std::uint32_t(record - first);
  if (2 * face + 1 >= faceWires.GetCount() || faceWires[int(2 * face + 1)] == 0xFFFFFFFFu)
    return nullptr;
  // A face with an empty list returns this placeholder with count 0, which separates it from a
  // face that was never given wires.
  static const ZxWireItem kNone{};
  count = faceWires[int(2 * face + 1)];
  return count == 0 ? &kNone : wireItems.GetData() + faceWires[int(2 * face)];
}

const std::uint32_t* ZxStoredArrayOfSolidFaceTessData::GetWirePoints(std::uint32_t& count) const
{
  count = wirePoints.GetCount();
  return wirePoints.GetData();
}

ZxAnyIterator::ZxAnyIterator(const ZxAnySolidFaceTessData* record, const ZxAnyTessData* tessellation)
{
  if (tessellation != nullptr)
    m_items = tessellation->GetWireItems(record, m_count);
}

int ZxAnyIterator::GetEdgeId() const
{
  // Peeks at the item that Next would return, without advancing.
  return m_next < m_count ? m_items[m_next].edgeId : -1;
}

int ZxAnyIterator::Next(ZxWireItem& item)
{
  if (m_next >= m_count)
    return -1;
  item = m_items[m_next++];
  return 0;
}
