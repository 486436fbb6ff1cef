#include "foundation/ZxModelUtilities.h"

#include <unordered_set>

#include <zx/tess/ZxPolyBrepData.h>

#include "foundation/ZxDistanceCompare.h"

namespace
{
using OccurrenceSet = std::unordered_set<const ZxProductOccurrence*>;

// Inserts o; false when it was there already (the walk has come round).
bool Visit(OccurrenceSet& visited, const ZxProductOccurrence* o) { return visited.insert(o).second; }

void ValidatePartDefinitionItems(const ZxSArray<ZxPtr<ZxRepresentationItem>>& items)
{
  ZxTArray<ZxBrepModel*> solids;
  for (const ZxPtr<ZxRepresentationItem>& item : items)
  {
    if (item.IsNull())
      continue;
    item->GetSolids(solids);
    for (ZxBrepModel* solid : solids)
    {
      if (solid == nullptr)
        continue;
      ZxPtr<ZxBrepData> data = solid->GetBrepData();
      if (!data.IsNull())
      {
        int faults = 0;
        data->Validate(faults);
      }
    }
  }
}

// path: the occurrences from the root down to o, so that a son linking back up is not walked.
int ValidateOccurrence(ZxProductOccurrence* o, OccurrenceSet& path)
{
  if (o == nullptr || !Visit(path, o))
    return -1;
  if (ZxPartDefinition* definition = *GetOccurrencePartDefinition(o))
    ValidatePartDefinitionItems(definition->items);
  if (HasOccurrenceSons(o))
  {
    ZxSArray<ZxPtr<ZxProductOccurrence>> sons;
    CollectOccurrenceSons(o, sons);
    for (const ZxPtr<ZxProductOccurrence>& son : sons)
      ValidateOccurrence(son.Get(), path);
  }
  path.erase(o);
  return 0;
}
} // namespace

ZxBrepModel* GetSingleSolid(const ZxRepresentationItem* item)
{
  if (item == nullptr)
    return nullptr;
  ZxTArray<ZxBrepModel*> solids;
  item->GetSolids(solids);
  return solids.GetCount() == 1 ? solids[0] : nullptr;
}

int ValidateAllBrep(ZxModelFile& file)
{
  OccurrenceSet path;
  for (const ZxPtr<ZxProductOccurrence>& root : file.GetRootOccurrences())
    ValidateOccurrence(root.Get(), path);
  return 0;
}

bool IsKindOfPoly(const ZxRepresentationItem& item) { return item.IsKindOf(ZxTypeId_PolyBrepModel); }

void ZxAvelGl_Like_Transfo_Perspective(const ZxMatrix& m, double sx, double sy, double& x, double& y, double& z)
{
  const double* M = m.m;
  const double xp = M[0] * x + M[8] * z;
  const double yp = M[5] * y + M[9] * z;
  const double zp = M[10] * z + M[14];
  const double w = M[11] * z;
  x = xp / w * sx;
  y = yp / w * sy;
  z = -(zp / w);
}

void ZxAvelGl_Like_Transfo_Perspective(const ZxMatrix& m, double sx, double sy, ZxgVector3d& p)
{
  ZxAvelGl_Like_Transfo_Perspective(m, sx, sy, p.x, p.y, p.z);
}

int InvalidateAllPolyBrepDataInAnyTessData(ZxModelFile& file)
{
  ZxSArray<ZxPtr<ZxModelFileTessData>> list;
  file.GetAnyTessData(list);
  for (const ZxPtr<ZxModelFileTessData>& element : list)
  {
    if (element.IsNull())
      continue;
    for (const ZxPtr<ZxPolyBrepData>& data : element->polyBrepData)
      if (!data.IsNull())
        data->Invalidate();
  }
  return 0;
}

ZxPtr<ZxProductOccurrence>* GetOccurrenceExternalData(ZxProductOccurrence* o)
{
  OccurrenceSet visited;
  for (ZxProductOccurrence* p = o;;)
  {
    if (!p->externalData.IsNull() || p->prototype.IsNull())
      return &p->externalData;
    if (!Visit(visited, p))
      return &o->externalData;
    p = p->prototype.Get();
  }
}

ZxSArray<ZxPtr<ZxProductOccurrence>>* GetOccurrenceSons(ZxProductOccurrence* o)
{
  OccurrenceSet visited;
  for (ZxProductOccurrence* p = o;;)
  {
    if (p->sons.GetCount() != 0 || p->prototype.IsNull())
      return &p->sons;
    if (!Visit(visited, p))
      return &o->sons;
    p = p->prototype.Get();
  }
}

ZxModelFile** GetOccurrenceModelFile(ZxProductOccurrence* o)
{
  OccurrenceSet visited;
  for (ZxProductOccurrence* p = o;;)
  {
    if (!Visit(visited, p))
      return &o->modelFile;
    if (!p->prototype.IsNull())
      p = p->prototype.Get();
    else if (!p->externalData.IsNull() && p->sons.GetCount() == 0)
      p = p->externalData.Get();
    else
      return &p->modelFile;
  }
}

ZxPartDefinition** GetOccurrencePartDefinition(ZxProductOccurrence* o)
{
  OccurrenceSet visited;
  for (ZxProductOccurrence* p = o;;)
  {
    if (!Visit(visited, p))
      return &o->partDefinition;
    if (p->partDefinition != nullptr)
      return &p->partDefinition;
    // The prototype chain, walked with counted handles.
    OccurrenceSet chain;
    for (ZxPtr<ZxProductOccurrence> q = p->prototype; !q.IsNull() && Visit(chain, q.Get()); q = q->prototype)
      if (q->partDefinition != nullptr)
        return &q->partDefinition;
    if (p->sons.GetCount() == 0)
    {
      ZxProductOccurrence* e = GetOccurrenceExternalData(p)->Get();
      if (e != nullptr)
      {
        p = e;
        continue;
      }
    }
    return &p->partDefinition;
  }
}

bool HasOccurrenceSons(ZxProductOccurrence* o)
{
  OccurrenceSet visited;
  for (ZxProductOccurrence* p = o; p != nullptr && Visit(visited, p);)
  {
    if (GetOccurrenceSons(p)->GetCount() != 0)
      return true;
    p = GetOccurrenceExternalData(p)->Get();
  }
  return false;
}

void CollectOccurrenceSons(ZxProductOccurrence* o, ZxSArray<ZxPtr<ZxProductOccurrence>>& out)
{
  out = *GetOccurrenceSons(o);
  OccurrenceSet visited;
  Visit(visited, o);
  for (ZxProductOccurrence* p = o;;)
  {
    ZxProductOccurrence* e = GetOccurrenceExternalData(p)->Get();
    if (e == nullptr)
      return;
    if (out.GetCount() != 0)
    {
      out.Add(ZxPtr<ZxProductOccurrence>(e));
      return;
    }
    if (!Visit(visited, e))
      return;
    // out is empty: the sons collected for e are appended one by one.
    for (const ZxPtr<ZxProductOccurrence>& son : *GetOccurrenceSons(e))
      out.Add(son);
    p = e;
  }
}

int CompareDoublesAscending(const void* a, const void* b) { return CompareLeadingDouble(a, b); }

ZxAvelPenetrationTriangle::ZxAvelPenetrationTriangle()
  : indices{0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu}, corners{}, normal{}, flag(0)
{
}
