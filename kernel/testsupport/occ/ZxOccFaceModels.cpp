/*
 * Splits an exact model into one model per face, each with the source's scale factor and
 * placement. The new models gather in a local array and are appended only when all faces
 * succeeded, so a result of -1 leaves the caller's array as it was.
 */
#include "ZxOccFaceModels.h"

#include <BRepBuilderAPI_Copy.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS.hxx>

#include "ZxOccBrepModel.h"

int OccOneFaceModels(const ZxBrepModel& model, ZxSArray<ZxPtr<ZxBrepModel>>& faces)
{
  const auto* exact = dynamic_cast<const zx::occ::ZxOccBrepModel*>(&model);
  if (exact == nullptr)
    return -1;
  ZxSArray<ZxPtr<ZxBrepModel>> made;
  try
  {
    const TopTools_IndexedMapOfShape& map = exact->GetFaceMap();
    for (int i = 1; i <= map.Extent(); ++i)
    {
      // Copies the geometry (true) but not the triangulation (false).
      BRepBuilderAPI_Copy copier(map(i), true, false);
      ZxPtr<ZxBrepModel> one(zx::occ::ZxOccBrepModel::Create(copier.Shape(), false));
      if (one.IsNull())
        return -1;
      one->SetScaleFactor(model.GetScaleFactor());
      one->SetPlacementReference(model.GetPlacement());
      made.Add(one);
    }
  }
  catch (const Standard_Failure&)
  {
    return -1;
  }
  faces.Append(made);
  return 0;
}
