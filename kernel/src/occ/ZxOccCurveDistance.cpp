// Exact distances between a face and a curve: the curve as an edge of the modelling kernel over
// the interval asked (made once per curve object and interval), measured against the face with
// BRepExtrema_DistShapeShape, single-threaded, every solution answered.
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <TopoDS_Edge.hxx>
#include <gp_Pnt.hxx>

#include <zx/brep/ZxCurveDistance.h>
#include <zx/containers/ZxTStructArray.h>

#include "ZxOccBrepModel.h"
#include "ZxOccConvert.h"
#include "ZxOccGuard.h"

namespace zx::occ
{
namespace
{
// The edge of a curve object, kept with it.
class ZxOccCurveEdge : public ZxgCountedObject
{
public:
  explicit ZxOccCurveEdge(const TopoDS_Edge& edge) : m_edge(edge) {}
  const TopoDS_Edge& GetEdge() const { return m_edge; }

private:
  TopoDS_Edge m_edge;
};

ZxgVector3d ToVector(const gp_Pnt& p)
{
  return ZxgVector3d(p.X(), p.Y(), p.Z());
}

// The curve over interval as an edge (null when the curve cannot be converted). Throws
// Standard_Failure from the modelling kernel.
TopoDS_Edge CurveEdge(const ZxCurveDistanceData& data, const ZxgInterval& interval)
{
  if (const auto* made = dynamic_cast<const ZxOccCurveEdge*>(data.GetBackendData(interval)))
    return made->GetEdge();
  // A copy trimmed to the interval converts with its parameters mapped (degrees of circles and
  // ellipses to radians).
  ZxPtr<ZxgCurve> trimmed;
  if (data.GetCurve()->Clone(trimmed) != 0 || trimmed.IsNull())
    return TopoDS_Edge();
  if (!interval.IsEmpty() && trimmed->SetInterval(interval) != 0)
    return TopoDS_Edge();
  double first = 0.0;
  double last = 0.0;
  const Handle(Geom_Curve) geometry = ToGeomCurve(*trimmed, first, last);
  if (geometry.IsNull())
    return TopoDS_Edge();
  BRepBuilderAPI_MakeEdge make(geometry, first, last);
  if (!make.IsDone())
    return TopoDS_Edge();
  const TopoDS_Edge edge = make.Edge();
  data.SetBackendData(interval, new ZxOccCurveEdge(edge));
  return edge;
}
} // namespace

int ZxOccFace::ComputeDistanceToCurve(const ZxCurveDistanceData& curve, const ZxgInterval& interval, double,
                                      ZxTStructArray<ZxgVector3d>& pairs) const
{
  if (m_face.IsNull() || curve.GetCurve() == nullptr)
    return -1;
  return ZxOccGuarded([&]() -> int {
    const TopoDS_Edge edge = CurveEdge(curve, interval);
    if (edge.IsNull())
      return -1;
    BRepExtrema_DistShapeShape extrema;
    extrema.SetMultiThread(Standard_False);
    extrema.LoadS1(m_face);
    extrema.LoadS2(edge);
    if (!extrema.Perform() || !extrema.IsDone() || extrema.NbSolution() < 1)
      return -1;
    for (Standard_Integer i = 1; i <= extrema.NbSolution(); ++i)
    {
      pairs.Add(ToVector(extrema.PointOnShape1(i)));
      pairs.Add(ToVector(extrema.PointOnShape2(i)));
    }
    return 0;
  });
}
} // namespace zx::occ
