#include "ZxOccTestModels.h"

#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Ax2.hxx>

#include <zx/brep/ZxBrepTessellation.h>
#include <zx/tess/ZxGraphicParameters.h>

#include "ZxOccBrepModel.h"
#include "ZxOccConvert.h"

using zx::occ::ZxOccBrepModel;

namespace
{
gp_Ax2 ToAx2(const ZxgAxis2Placement& p)
{
  return gp_Ax2(zx::occ::ToPnt(p.location), gp_Dir(p.zAxis.x, p.zAxis.y, p.zAxis.z),
                gp_Dir(p.xAxis.x, p.xAxis.y, p.xAxis.z));
}

int AttachTessellation(ZxBrepModel& model, double chordHeight);

template <class Make>
ZxPtr<ZxBrepModel> Finish(Make&& make, const ZxOccItemOptions& options)
{
  TopoDS_Shape shape;
  try
  {
    shape = make();
  }
  catch (const Standard_Failure&)
  {
    return nullptr;
  }
  ZxPtr<ZxBrepModel> model(ZxOccBrepModel::Create(shape, true));
  if (model.IsNull())
    return nullptr;
  if (options.placement != nullptr)
    model->SetPlacement(options.placement);
  if (options.chordHeight > 0.0 && AttachTessellation(*model, options.chordHeight) != 0)
    return nullptr;
  return model;
}

// Tessellates the model with the chord height and attaches the result to it.
int AttachTessellation(ZxBrepModel& model, double chordHeight)
{
  ZxGraphicParameters parameters;
  parameters.chordHeight = chordHeight;
  return TessellateAndAttach(model, parameters);
}

const ZxOccBrepModel* AsOcc(const ZxBrepModel& model) { return dynamic_cast<const ZxOccBrepModel*>(&model); }
} // namespace

ZxPtr<ZxBrepModel> OccBoxItem(const ZxgVector3d& min, const ZxgVector3d& max, const ZxOccItemOptions& options)
{
  return Finish([&] { return BRepPrimAPI_MakeBox(zx::occ::ToPnt(min), zx::occ::ToPnt(max)).Shape(); }, options);
}

ZxPtr<ZxBrepModel> OccCylinderItem(const ZxgAxis2Placement& axis, double r, double h, const ZxOccItemOptions& options)
{
  return Finish([&] { return BRepPrimAPI_MakeCylinder(ToAx2(axis), r, h).Shape(); }, options);
}

ZxPtr<ZxBrepModel> OccSphereItem(const ZxgVector3d& centre, double r, const ZxOccItemOptions& options)
{
  return Finish([&] { return BRepPrimAPI_MakeSphere(zx::occ::ToPnt(centre), r).Shape(); }, options);
}

ZxPtr<ZxBrepModel> OccConeItem(const ZxgAxis2Placement& axis, double r1, double r2, double h,
                               const ZxOccItemOptions& options)
{
  return Finish([&] { return BRepPrimAPI_MakeCone(ToAx2(axis), r1, r2, h).Shape(); }, options);
}

ZxPtr<ZxBrepModel> OccTorusItem(const ZxgAxis2Placement& axis, double majorRadius, double minorRadius,
                                const ZxOccItemOptions& options)
{
  return Finish([&] { return BRepPrimAPI_MakeTorus(ToAx2(axis), majorRadius, minorRadius).Shape(); }, options);
}

ZxPtr<ZxBrepModel> OccBooleanItem(const ZxBrepModel& a, const ZxBrepModel& b, ZxOccBooleanOperation operation,
                                  const ZxOccItemOptions& options)
{
  const ZxOccBrepModel* oa = AsOcc(a);
  const ZxOccBrepModel* ob = AsOcc(b);
  if (oa == nullptr || ob == nullptr)
    return nullptr;
  return Finish(
      [&]() -> TopoDS_Shape {
        switch (operation)
        {
        case ZxOccBooleanOperation::Fuse:
          return BRepAlgoAPI_Fuse(oa->GetShape(), ob->GetShape()).Shape();
        case ZxOccBooleanOperation::Cut:
          return BRepAlgoAPI_Cut(oa->GetShape(), ob->GetShape()).Shape();
        case ZxOccBooleanOperation::Common:
          break;
        }
        return BRepAlgoAPI_Common(oa->GetShape(), ob->GetShape()).Shape();
      },
      options);
}

ZxPtr<ZxBrepModel> OccFilletedBoxItem(const ZxgVector3d& size, double radius, const ZxOccItemOptions& options)
{
  return Finish(
      [&]() -> TopoDS_Shape {
        BRepPrimAPI_MakeBox box(size.x, size.y, size.z);
        BRepFilletAPI_MakeFillet fillet(box.Shape());
        for (TopExp_Explorer e(box.Shape(), TopAbs_EDGE); e.More(); e.Next())
          fillet.Add(radius, TopoDS::Edge(e.Current()));
        return fillet.Shape();
      },
      options);
}
