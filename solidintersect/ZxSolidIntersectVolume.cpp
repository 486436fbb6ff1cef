// The common volume of two tessellated solids as a polybrep model item.
#include <zx/base/ZxTypeIds.h>
#include <zx/model/ZxPolyBrepModel.h>

#include "solidintersect/ZxAvelSolidIntersect.h"

int ComputeCommonVolumeItem(const ZxAnyTessData* first, const ZxMatrix* firstMatrix, const ZxAnyTessData* second,
                            const ZxMatrix* secondMatrix, double tolerance, ZxPtr<ZxRepresentationItem>& out)
{
  ZxAvelSolidIntersect* s1 = nullptr;
  ZxAvelSolidIntersect* s2 = nullptr;
  int status = ZxAvelSolidIntersect::Create(first, firstMatrix, nullptr, s1);
  if (status == 0)
    status = ZxAvelSolidIntersect::Create(second, secondMatrix, nullptr, s2);
  ZxPolyBrepData* data = nullptr;
  if (status == 0)
  {
    bool fullContact = false;
    status = ZxAvelSolidIntersect::Intersect(s1, s2, tolerance, fullContact);
  }
  if (status == 0)
  {
    // Both solids are written: the first may lie wholly inside the second and the second add
    // nothing, or the other way round.
    s1->CreateOrAddToPolyBrepData(data);
    s2->CreateOrAddToPolyBrepData(data);
  }
  delete s1;
  delete s2;
  if (status != 0)
  {
    delete data;
    return status;
  }
  if (data == nullptr)
    return 1;
  ZxPtr<ZxPolyBrepData> held(data);
  return ZxPolyBrepModel::CreateItem(data, ZxTypeId_PolyBrepModelFromTess, out) == 0 ? 0 : -1;
}
