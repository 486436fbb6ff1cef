/*
 * Turns the triangles of one compared face into separate displayable items, one for each region
 * and flag kind that yields any. The record's tree is climbed to learn which list the face came
 * from, which decides the colours, the target set and whether found parts are built. Triangle
 * numbers are then grouped by region, and each group is copied into a point pool and body of its
 * own before it becomes an item. The target sets and the sweep index are read from shared state,
 * so they have to be set before the call.
 */
#include "compare/ZxFaceGroupDebug.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include <zx/base/ZxStrongAssertFailed.h>
#include <zx/graphics/ZxGraphicsData.h>
#include <zx/graphics/ZxRgbColor.h>
#include <zx/model/ZxRepresentationItem.h>
#include <zx/tess/ZxPolyBrepData.h>
#include <zx/tess/ZxPoolOfPoints.h>
#include <zx/tess/ZxStoredTessData.h>

#include "foundation/ZxPoolHasher.h"

namespace
{
ZxFaceRecordNode* RootOf(const ZxFaceCompareRecord& record)
{
  ZxFaceRecordNode* node = record.leaf;
  while (node != nullptr && node->parent != nullptr)
    node = node->parent;
  return node;
}

// The result indexes colorOf: flag 0 gives 0, flag 2 gives 1, and another value such as 1 gives 2.
int KindOf(unsigned char flag) { return flag == 0 ? 0 : (flag == 2 ? 1 : 2); }
} // namespace

int BuildFaceGroupDebugTessellations(const ZxFaceCompareRecord& record, const ZxPtr<ZxArrayOfTessData>& tessellation,
                                     const ZxTArray<unsigned char>& flags, ZxTArray<std::int64_t>& regions,
                                     ZxFaceRecordNode* rootA, ZxFaceRecordNode*)
{
  const bool toOutSets = CompareOutSets[0] != nullptr || CompareOutSets[1] != nullptr || CompareOutSets[2] != nullptr;
  ZxSet* debug = toOutSets ? nullptr : CompareDebugSet;
  // This comes before the early returns, so the caller gets one region id per flag even when no
  // item is built.
  if (regions.GetCount() == 0)
    for (unsigned i = 0; i < flags.GetCount(); ++i)
      regions.Add(0);
  const bool listA = RootOf(record) == rootA;
  ZxColorTable& colors = g_ZxKernelContext.GetColorTable();
  const int colorOf[3] = {listA ? colors.FindOrAdd(ZxRgbColor(1.0f, 0.0f, 1.0f)) : colors.FindOrAdd(ZxRgbColor(0.0f, 0.0f, 1.0f)),
                          colors.FindOrAdd(ZxRgbColor(1.0f, 1.0f, 1.0f)), colors.FindOrAdd(ZxRgbColor(1.0f, 0.0f, 0.0f))};
  if (record.state == ZxCompareState_Unusable)
    return 0;
  if (tessellation.IsNull() || tessellation->elements.GetCount() == 0 || tessellation->elements[0].IsNull() ||
      !tessellation->elements[0]->IsKindOf(ZxTypeId_SolidFaceTessData))
    throw ZxStrongAssertFailed();
  const auto& tess = static_cast<const ZxSolidFaceTessData&>(*tessellation->elements[0]);
  if (tess.pool.IsNull())
    throw ZxStrongAssertFailed();
  const unsigned n = tess.triangles.GetCount();
  // Surplus flags or regions do no harm, but each triangle needs one of both because they are
  // indexed by triangle number below.
  if (flags.GetCount() < n || regions.GetCount() < n)
    throw ZxStrongAssertFailed();
  if (!toOutSets && debug == nullptr)
    return 0;

  // The triangles of each distinct region id, ascending, in one pass.
  std::map<std::int64_t, std::vector<unsigned>> byRegion;
  for (unsigned i = 0; i < n; ++i)
    byRegion[regions[int(i)]].push_back(i);
  const ZxTArray<float>& xyz = tess.pool->GetCoordinates();
  for (const auto& [region, triangles] : byRegion)
  {
    for (int kind = 0; kind < 3; ++kind)
    {
      if (kind == 1 && listA)
        continue;  // found parts are shown for the faces of list B only
      if (kind == 2 && toOutSets)
        continue;
      ZxPtr<ZxPoolOfPoints> pool(new ZxPoolOfPoints());
      ZxPtr<ZxPolyBrepData> poly(new ZxPolyBrepData(pool.Get(), 0.1));
      {
        ZxPoolHasherPoolofPoint hasher(pool.Get(), 1e-6f, nullptr);
        for (unsigned i : triangles)
        {
          if (KindOf(flags[int(i)]) != kind)
            continue;
          ZxTriangleNoNormal t;
          for (int c = 0; c < 3; ++c)
          {
            // The corner holds an offset into the flat coordinate array, not a point number:
            // offset 6 reads the floats 6, 7 and 8, which are the third point.
            const int o = int(tess.triangles[int(i)].corners[c].point);
            const float p[3] = {xyz[o], xyz[o + 1], xyz[o + 2]};
            bool added = false;
            t.corners[c] = std::uint32_t(hasher.AddPoint(p, added));
          }
          ZxTriangleNoNormal::UpdateFromPool(t, *pool);
          poly->trianglesNoNormal.Add(t);
        }
      }
      // A region without triangles of this kind gives no item, and the last triangle index below
      // would otherwise wrap around.
      if (poly->GetNumberOfTriangles() == 0)
        continue;
      // One face spans the whole body, with both ends inclusive: 12 triangles give the range 0 to
      // 11.
      poly->AddFace(0, poly->GetNumberOfTriangles() - 1);
      poly->Finalize();
      ZxGraphicStyle style(colorOf[kind], 0, ZxGraphicStyle::GetDefaultPattern(), 1.0f, 255, false);
      if (kind == 1)
        style.SetTransparency(100);
      const std::uint16_t styleIndex = g_ZxKernelContext.GetStyleTable().FindOrAdd(style, 0);
      ZxPtr<ZxStoredSRawTessData> stored(new ZxStoredSRawTessData());
      // A failure here or in the item's creation drops this part only; the loop goes on and the
      // function still answers 0.
      if (stored->Fill(styleIndex, poly.Get()) != 0)
        continue;
      stored->SetFlags(0x20);
      ZxStoredTessData::Complete(stored.Get(), 0, nullptr, 0);
      ZxPtr<ZxRepresentationItem> item;
      if (ZxRepresentationItem::CreateFromTessData(stored.Get(), ZxTypeId_SecondaryItem, item) != 0 || item.IsNull())
        continue;
      // The coordinates were copied without being transformed, so the item needs the model's
      // placement to lie where the face does.
      if (record.item != nullptr && record.item->GetPlacement() != nullptr)
        item->SetPlacementReference(record.item->GetPlacement());
      if (toOutSets)
      {
        // Kind 2 was skipped above for output sets, and kind 1 arises only for list B. A slot may
        // be null on its own, in which case its parts are dropped.
        ZxSet* target = kind == 1 ? CompareOutSets[0] : (listA ? CompareOutSets[1] : CompareOutSets[2]);
        if (target != nullptr)
          target->Add(item);
      }
      else
      {
        char name[128];
        std::snprintf(name, sizeof name, "%s Face no %u Group %lld", listA ? "Old" : "New", unsigned(CompareSweepIndex),
                      static_cast<long long>(region));
        ZxGraphicAttribute attribute;
        attribute.word0 = 0xFFFF;
        attribute.styleIndex = styleIndex;
        attribute.word2 = 1;
        item->SetGraphicAttribute(&attribute);
        item->SetName(ZxString(name));
        debug->Add(item);
      }
    }
  }
  return 0;
}
