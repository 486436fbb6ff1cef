// The exact faces of a poly-B-rep model: each face of its tessellation as a face of planar
// triangles, in model space.
#include <zx/brep/ZxCurveDistance.h>
#include <zx/model/ZxTransformation3d.h>
#include <zx/tess/ZxAnyTessData.h>
#include <zx/tess/ZxTessIterators.h>

#include "distance/ZxPolyBrepMap.h"

namespace
{
// Slots of the map's kernel objects: the tessellation pointer, the placement, then one face per
// face record.
constexpr int kTessellationSlot = 0;
constexpr int kPlacementSlot = 1;
// Face f lives in slot 2 + f, so Init must fill the first two slots, in this order, before GetFace
// can work.
constexpr int kFirstFaceSlot = 2;
} // namespace

void ZxPolyBrepMap::Init(ZxPolyBrepMap& map, const ZxAnyTessDataPointer* tessellation, double tolerance,
                         const ZxTransformation3d* placement)
{
  map.kernelObjects = ZxSArray<ZxPtr<ZxgCountedObject>>();
  map.tolerance = tolerance;
  // A null tessellation still takes its slot, which keeps the placement at slot 1; GetFace then
  // answers -1.
  map.kernelObjects.Add(tessellation != nullptr ? new ZxAnyTessDataPointer(*tessellation) : nullptr);
  // The placement is shared, not copied, and is applied only when a face is first made.
  map.kernelObjects.Add(const_cast<ZxTransformation3d*>(placement));
}

int ZxPolyBrepMap::GetFace(ZxPolyBrepMap& map, int face, int, ZxPtr<ZxFace>& out)
{
  out.Release();
  if (map.kernelObjects.GetCount() < std::uint32_t(kFirstFaceSlot) || face < 0)
    return -1;
  const auto* pointer = dynamic_cast<const ZxAnyTessDataPointer*>(map.kernelObjects[kTessellationSlot].Get());
  if (pointer == nullptr || pointer->data.IsNull())
    return -1;
  std::uint32_t count = 0;
  const ZxAnySolidFaceTessData* records = pointer->data->GetFaceRecords(count);
  if (records == nullptr || std::uint32_t(face) >= count)
    return -1;
  const int slot = kFirstFaceSlot + face;
  // A face made earlier is handed out again as the same object; a null slot means it has not been
  // made yet.
  if (int(map.kernelObjects.GetCount()) > slot && !map.kernelObjects[slot].IsNull())
  {
    out = dynamic_cast<ZxFace*>(map.kernelObjects[slot].Get());
    return out.IsNull() ? -1 : 0;
  }
  const auto* placement = dynamic_cast<const ZxTransformation3d*>(map.kernelObjects[kPlacementSlot].Get());
  ZxTStructArray<ZxgVector3d> corners;
  ZxAnyIteratorTriangle iterator(&records[face], pointer->data.Get());
  const float* points[3];
  // Each triangle adds three corners in a row, with shared vertices repeated, so two triangles
  // give six corners.
  while (iterator.NextTrianglePoints(points) != ZxIteratorDone)
  {
    for (const float* p : points)
    {
      double xyz[3] = {p[0], p[1], p[2]};
      if (placement != nullptr)
        placement->TransformPoint(xyz, 1);
      corners.Add(ZxgVector3d(xyz));
    }
  }
  // Nothing is stored for a face without triangles, so a later call walks its record again.
  if (corners.GetCount() < 3)
    return -1;
  ZxPtr<ZxFace> made(new ZxMeshFace(corners, face));
  // Faces may be asked for in any order, so skipped slots are filled with null: asking a fresh map
  // for face 3 (slot 5) grows it from 2 to 6 entries, leaving slots 2 to 4 null.
  while (int(map.kernelObjects.GetCount()) <= slot)
    map.kernelObjects.Add(nullptr);
  map.kernelObjects[slot] = made.Get();
  out = made;
  return 0;
}
