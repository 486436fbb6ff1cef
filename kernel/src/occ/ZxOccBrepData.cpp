// The B-rep data of an exact model: model-wide validation checks the model's shape with the
// modelling kernel's analyser.
#include <BRepCheck_Analyzer.hxx>
#include <BRepCheck_ListOfStatus.hxx>
#include <BRepCheck_Result.hxx>
#include <TopAbs_ShapeEnum.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>

#include <zx/brep/ZxBrepData.h>

#include "ZxOccBrepModel.h"
#include "ZxOccGuard.h"

namespace zx::occ
{
namespace
{
class ZxOccBrepData : public ZxBrepData
{
public:
  explicit ZxOccBrepData(const TopoDS_Shape& shape) : m_shape(shape) {}

  // 0 when the analyser finds the shape valid; else 1, with the number of its sub-shapes (solids,
  // shells, faces, wires, edges, vertices) that carry a fault. -1 when the analysis fails.
  int Validate(int& faults) override
  {
    faults = 0;
    return ZxOccGuarded([&] {
      BRepCheck_Analyzer analyzer(m_shape);
      if (analyzer.IsValid())
        return 0;
      const TopAbs_ShapeEnum kinds[] = {TopAbs_SOLID, TopAbs_SHELL, TopAbs_FACE, TopAbs_WIRE, TopAbs_EDGE, TopAbs_VERTEX};
      for (TopAbs_ShapeEnum kind : kinds)
      {
        TopTools_IndexedMapOfShape shapes;
        TopExp::MapShapes(m_shape, kind, shapes);
        for (int i = 1; i <= shapes.Extent(); ++i)
          if (!analyzer.IsValid(shapes(i)))
            ++faults;
      }
      if (faults == 0)
        faults = 1;  // the shape as a whole
      return 1;
    });
  }

private:
  TopoDS_Shape m_shape;
};
} // namespace

ZxPtr<ZxBrepData> ZxOccBrepModel::GetBrepData() const
{
  if (m_shape.IsNull())
    return nullptr;
  return ZxPtr<ZxBrepData>(new ZxOccBrepData(m_shape));
}
} // namespace zx::occ
