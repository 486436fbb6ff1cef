// What the host hands to the hidden-line map: model items with surface tessellations, curve items
// and wire tessellations.
#include <zx/brep/ZxBrepModel.h>
#include <zx/model/ZxStep.h>

#include "hlr/ZxHLRMap.h"

namespace
{
// The item's placement as a matrix in storage, or null for an item that is not placed.
const ZxMatrix* PlacementOf(const ZxRepresentationItem& item, ZxMatrix& storage)
{
  if (!item.HasPlacement())
    return nullptr;
  // The answer points into the caller's storage, which must live as long as the pointer is used.
  item.GetPlacementMatrix(storage);
  return &storage;
}
} // namespace

// The record is listed in m_sources only when it was created, and before any face is made from it.
int ZxHLRMap::AddSourceRecord(const ZxAnyTessData* tessellation, const ZxMatrix* matrix, bool solid,
                              const ZxTArray<int>& tags, ZxHLRSource*& out)
{
  const int status = CreateSourceRecord(tessellation, matrix, solid, tags, out);
  if (status == 0)
    m_sources.Add(out);
  return status;
}

// Answers 0 for a null item (nothing to add), -2 for an item of a kind not taken here, and -1 when
// a suitable item yields no usable tessellation. Callers can thus tell a wrong kind from a
// failure.
int ZxHLRMap::AddRepItemS(const ZxRepresentationItem* item, const ZxTArray<int>& tags)
{
  if (item == nullptr)
    return 0;
  if (!item->IsKindOf(ZxTypeId_PolyBrepModel) && !item->IsKindOf(ZxTypeId_BrepModel))
    return -2;
  ZxStepProtectedInMemory guard(item);
  ZxMatrix placement;
  const ZxMatrix* matrix = PlacementOf(*item, placement);
  // Stays -1 unless GetTessellation sets it; -1 makes AddS take all faces, another value just that
  // one.
  int face = -1;
  const ZxPtr<ZxAnyTessData> tessellation = item->GetTessellation(&face);
  if (tessellation.IsNull())
    return -1;
  // The kind test comes first because the cast is valid only for a brep model; a poly brep model
  // is never reported as solid here.
  const bool solid = item->IsKindOf(ZxTypeId_BrepModel) && static_cast<const ZxBrepModel*>(item)->IsSolid();
  if (tessellation->IsKindOf(ZxTypeId_StoredRawTessData))
    return AddSRaw(static_cast<const ZxStoredSRawTessData*>(tessellation.Get()), solid, face, matrix, tags);
  if (tessellation->IsKindOf(ZxTypeId_StoredSolidTessData))
    return AddS(static_cast<const ZxStoredSTessData*>(tessellation.Get()), solid, face, matrix, tags);
  return -1;
}

int ZxHLRMap::AddS(const ZxStoredSTessData* tessellation, bool solid, int face, const ZxMatrix* matrix,
                   const ZxTArray<int>& tags)
{
  if (tessellation == nullptr)
    return -1;
  ZxHLRSource* source = nullptr;
  int status = AddSourceRecord(tessellation, matrix, solid, tags, source);
  if (status != 0)
    return status;
  // Edge identifiers are matched within one tessellation only. If entries of an earlier one
  // remained, its edge 5 would be joined to an unrelated edge 5 of this one.
  m_edgeMap.RemoveAll();
  if (face != -1)
  {
    ZxHLRFace* made = nullptr;
    status = CreateFace(source, face, made);
    if (status != 0)
    {
      m_edgeMap.RemoveAll();
      return status;
    }
    m_elements.Add(made);
  }
  else
  {
    const std::uint32_t n = tessellation->GetSolidFaceCount();
    m_elements.SetCapacity(m_elements.GetCount() + n);
    // The map lives across the whole loop, which is how neighbours share edges: if faces 0 and 1
    // both list edge 5, face 0 creates it and face 1 becomes its second face.
    for (std::uint32_t f = 0; f < n; ++f)
    {
      ZxHLRFace* made = nullptr;
      status = CreateFace(source, int(f), made);
      if (status != 0)
      {
        // The failed face has already deleted edges that the map may still name, so the entries
        // must go before anyone looks them up.
        m_edgeMap.RemoveAll();
        return status;
      }
      m_elements.Add(made);
    }
  }
  // The map does not own the edges; they go on living through their faces, and no pointer to them
  // is kept here.
  m_edgeMap.RemoveAll();
  return 0;
}

int ZxHLRMap::AddSRaw(const ZxStoredSRawTessData* tessellation, bool solid, int, const ZxMatrix* matrix,
                      const ZxTArray<int>& tags)
{
  if (tessellation == nullptr)
    return -1;
  ZxHLRSource* source = nullptr;
  int status = AddSourceRecord(tessellation, matrix, solid, tags, source);
  if (status != 0)
    return status;
  ZxTArray<ZxHLRFace*> faces;
  status = CreateRawFaces(source, faces);
  if (status != 0)
    return status;
  // A slot is null when no triangle named that face. Elements are added only after all faces were
  // built, so a failure in CreateRawFaces adds none.
  for (ZxHLRFace* face : faces)
    if (face != nullptr)
      m_elements.Add(face);
  return 0;
}

int ZxHLRMap::AddRepItemW(const ZxRepresentationItem* item, int tag)
{
  if (item == nullptr)
    return 0;
  ZxStepProtectedInMemory guard(item);
  ZxMatrix placement;
  const ZxMatrix* matrix = PlacementOf(*item, placement);
  // Tested before the accepted kinds, so such an item answers -1 even if it also counts as a
  // curve; -2 is left for items that are no wires at all.
  if (item->IsKindOf(ZxTypeId_UnsupportedWireItem))
    return -1;
  if (!item->IsKindOf(ZxTypeId_Curve) && !item->IsKindOf(ZxTypeId_WireTessellatedItem))
    return -2;
  const ZxPtr<ZxAnyTessData> tessellation = item->GetTessellation();
  if (tessellation.IsNull())
    return -1;
  // A 2D wire is also a wire tessellation: it is told first.
  if (tessellation->IsKindOf(ZxTypeId_Wire2d))
    return AddW2D(static_cast<const ZxStoredW2DTessData*>(tessellation.Get()), matrix, tag);
  if (tessellation->IsKindOf(ZxTypeId_WireTessData))
    return AddW(static_cast<const ZxStoredWTessData*>(tessellation.Get()), matrix, tag);
  return -1;
}

int ZxHLRMap::AddPolylineW(const ZxStoredWTessData* tessellation, const ZxMatrix* matrix, int tag)
{
  return AddW(tessellation, matrix, tag);
}

// Three floats make a point: 6 coordinates are two points and pass, 5 count as one point and are
// refused.
int ZxHLRMap::AddW(const ZxStoredWTessData* tessellation, const ZxMatrix* matrix, int tag)
{
  // A polyline of fewer than two points could not be projected and would fail the whole map.
  if (tessellation == nullptr || tessellation->GetCoordinateCount() / 3 < 2)
    return -1;
  ZxHLRFreeCurve* curve = nullptr;
  const int status = CreateHLRFreeCurve(tessellation, false, matrix, tag, curve);
  if (status != 0)
    return status;
  m_elements.Add(curve);
  return 0;
}

int ZxHLRMap::AddW2D(const ZxStoredW2DTessData* tessellation, const ZxMatrix*, int tag)
{
  if (tessellation == nullptr)
    return -1;
  // Curves are gathered here first, so a wire that fails halfway leaves m_elements as it was and
  // the partial curves are deleted.
  ZxTArray<ZxHLRElement*> collected;
  const int status = AddWireTess(tessellation, tessellation->GetWire(), tag, collected, 0);
  if (status != 0)
  {
    for (ZxHLRElement* element : collected)
      delete element;
    return status;
  }
  for (ZxHLRElement* element : collected)
    m_elements.Add(element);
  return 0;
}

namespace
{
// Sub-wires nest at most this deep (a description naming itself would never end).
constexpr int kMaxWireDepth = 64;
} // namespace

// Appends the curves of wire and its sub-wires to collected. On failure the curves made so far
// stay there, at every depth, for the outermost caller to delete.
int ZxHLRMap::AddWireTess(const ZxStoredW2DTessData* tessellation, const ZxW2DWire& wire, int tag,
                          ZxTArray<ZxHLRElement*>& collected, int depth)
{
  // The outermost wire has depth 0, so depth 64 is still read and 65 fails.
  if (depth > kMaxWireDepth)
    return -1;
  const std::uint64_t floats = tessellation->GetCoordinateCount();
  const float* coordinates = tessellation->GetCoordinates();
  const std::uint64_t base = ZxW2DWire::GetCoordinateOffset(wire);
  // Counted in floats from base, two per point. With base 10 and polylines of 3, 1 and 4 points,
  // they start at floats 10, 16 and 18.
  std::uint64_t position = 0;
  const std::uint32_t count = ZxW2DWire::GetItemCount(wire);
  for (std::uint32_t i = 0; i < count; ++i)
  {
    bool nested = false;
    const std::uint32_t v = ZxW2DWire::GetItem(wire, int(i), nested);
    if (!nested)
    {
      if (!ZxW2DWire::IsPolyline(wire, int(i)))
        continue;
      // The 2ull keeps the sum in 64 bits, so a huge v cannot wrap around and pass. Polylines that
      // are not drawn must fit as well, since the position moves over them.
      if (base + position + 2ull * v > floats)
        return -1;
      // Polylines of fewer than two points are passed over, like skipped ones.
      if (!ZxW2DWire::IsSkipped(wire, int(i)) && v >= 2)
      {
        // A free curve reads its points as triples, so the x, y pairs are copied out with z = 0.
        ZxPtr<ZxStoredWRawTessData> points(new ZxStoredWRawTessData());
        points->points.SetCapacity(3 * v);
        const float* p = coordinates + base + position;
        for (std::uint32_t k = 0; k < v; ++k)
          points->AddPoint(p[2 * k], p[2 * k + 1], 0.0f);
        ZxHLRFreeCurve* curve = nullptr;
        // The copy is referenced only by this local pointer, so the curve is told to own it;
        // otherwise it would be gone after this pass of the loop.
        const int status = CreateHLRFreeCurve(points.Get(), true, nullptr, tag, curve);
        if (status != 0)
          return status;
        collected.Add(curve);
      }
      // Also done for polylines passed over, or the next one would be read from the wrong floats.
      position += 2ull * v;
    }
    else
    {
      if (ZxW2DWire::IsSubWire(wire, int(i)))
      {
        // For a sub-wire v is its index, and its polylines are read from its own coordinate
        // offset, not from position.
        const ZxW2DWire* sub = ZxStoredW2DTessData::GetSubWire(tessellation, v);
        if (sub == nullptr)
          return -1;
        const int status = AddWireTess(tessellation, *sub, tag, collected, depth + 1);
        if (status != 0)
          return status;
      }
      // Here v is added as it stands, as a number of floats, not doubled as for the points of a
      // polyline.
      if (!ZxW2DWire::KeepsPosition(wire, int(i)))
        position += v;
    }
  }
  return 0;
}
