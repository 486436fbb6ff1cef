/*
 * Builds B-rep model items for tests out of Open CASCADE primitives, booleans, fillets and prisms.
 * The item builders wrap their modelling steps in a lambda and hand it to Finish, which runs it,
 * turns the shape into a model, sets the placement and tessellates on request. A null item is the
 * common answer to failure. The last two functions go the other way, from a model or a placement
 * to the Open CASCADE type.
 */
#include "ZxOccTestModels.h"
#include "ZxOccTestShapes.h"

#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRep_Builder.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS_Compound.hxx>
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
// gp_Dir normalises and throws on a zero vector; as the callers convert inside their lambdas, a
// bad axis ends in Finish as a null item. The Y axis is not passed on: gp_Ax2 derives it from Z
// and X.
gp_Ax2 ToAx2(const ZxgAxis2Placement& p)
{
  return gp_Ax2(zx::occ::ToPnt(p.location), gp_Dir(p.zAxis.x, p.zAxis.y, p.zAxis.z),
                gp_Dir(p.xAxis.x, p.xAxis.y, p.xAxis.z));
}

// Needed ahead of Finish: no argument of the call there depends on Make, so the name is looked up
// where the template is defined.
int AttachTessellation(ZxBrepModel& model, double chordHeight);

template <class Make>
ZxPtr<ZxBrepModel> Finish(Make&& make, const ZxOccItemOptions& options)
{
  TopoDS_Shape shape;
  // Only the modelling runs under the catch; exceptions that are not a Standard_Failure, or that
  // come from the steps below, reach the caller.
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
  // A chord height of 0 or less asks for no tessellation; a failed one gives up the whole item.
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
  // The lambda may capture by reference because Finish calls it before returning.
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
          // The order of the operands matters here: b is taken away from a.
          return BRepAlgoAPI_Cut(oa->GetShape(), ob->GetShape()).Shape();
        case ZxOccBooleanOperation::Common:
          break;
        }
        // Common breaks out to here so that every path through the lambda returns a shape.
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
        // The walk goes face by face and meets each of the 12 box edges twice, both times with the
        // same radius.
        for (TopExp_Explorer e(box.Shape(), TopAbs_EDGE); e.More(); e.Next())
          fillet.Add(radius, TopoDS::Edge(e.Current()));
        return fillet.Shape();
      },
      options);
}

ZxPtr<ZxBrepModel> OccPlateWithHolesItem(double width, double depth, double thickness, int rows, int columns,
                                         double radius, const ZxOccItemOptions& options)
{
  return Finish(
      [&]() -> TopoDS_Shape {
        TopoDS_Shape plate = BRepPrimAPI_MakeBox(width, depth, thickness).Shape();
        // Also keeps the cell sizes below from a division by zero.
        if (rows < 1 || columns < 1)
          return plate;
        // All holes in one cut: a compound of through cylinders.
        BRep_Builder builder;
        TopoDS_Compound pins;
        builder.MakeCompound(pins);
        // One pin in the middle of each cell: width 100 with 4 columns gives dx = 25 and centres
        // at 12.5, 37.5, 62.5 and 87.5.
        const double dx = width / columns, dy = depth / rows;
        for (int i = 0; i < rows; ++i)
        {
          for (int j = 0; j < columns; ++j)
          {
            const gp_Ax2 axis(gp_Pnt((j + 0.5) * dx, (i + 0.5) * dy, -thickness), gp_Dir(0, 0, 1));
            // Runs past both plate faces so that no pin end lies in one of them: thickness 10
            // gives a pin from z = -10 to 20 against a plate from 0 to 10.
            builder.Add(pins, BRepPrimAPI_MakeCylinder(axis, radius, 3.0 * thickness).Shape());
          }
        }
        TopTools_ListOfShape arguments, tools;
        arguments.Append(plate);
        tools.Append(pins);
        // Built empty, since the two-shape constructor would cut at once, before the options are
        // set.
        BRepAlgoAPI_Cut cut;
        cut.SetArguments(arguments);
        cut.SetTools(tools);
        cut.SetRunParallel(false);
        cut.Build();
        // This failure is no exception: the null shape goes through Finish to Create.
        if (!cut.IsDone())
          return TopoDS_Shape();
        return cut.Shape();
      },
      options);
}

ZxPtr<ZxBrepModel> OccPrismItem(const std::vector<ZxgVector3d>& outline, double height, const ZxOccItemOptions& options)
{
  return Finish(
      [&]() -> TopoDS_Shape {
        BRepBuilderAPI_MakePolygon polygon;
        for (const ZxgVector3d& p : outline)
          polygon.Add(gp_Pnt(p.x, p.y, 0.0));
        // Closing adds the edge back to the first point, so the outline need not repeat it. The z
        // values were dropped above, which keeps the base in the plane z = 0.
        polygon.Close();
        const TopoDS_Face base = BRepBuilderAPI_MakeFace(polygon.Wire(), true).Face();
        return BRepPrimAPI_MakePrism(base, gp_Vec(0.0, 0.0, height)).Shape();
      },
      options);
}

TopoDS_Shape OccShapeOf(const ZxBrepModel& model)
{
  // A model of another kind answers a null shape, to be tested with IsNull.
  const ZxOccBrepModel* occ = AsOcc(model);
  return occ != nullptr ? occ->GetShape() : TopoDS_Shape();
}

gp_Trsf OccTrsfOf(const ZxTransformation3d& placement)
{
  ZxMatrix m;
  placement.GetMatrix(m);
  gp_Trsf trsf;
  zx::occ::ToTrsf(m, trsf);
  return trsf;
}
