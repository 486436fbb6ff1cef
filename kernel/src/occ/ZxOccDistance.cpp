// Exact distances of faces: BRepExtrema_DistShapeShape between the placed face and a vertex or
// another face, single-threaded: every solution for a point, at most kMaxFacePairs pairs for a
// face, one pair at distance 0 for faces that meet.
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <Precision.hxx>
#include <gp_Pnt.hxx>

#include <algorithm>

#include <zx/containers/ZxTStructArray.h>

#include "ZxOccBrepModel.h"
#include "ZxOccGuard.h"

namespace zx::occ
{
namespace
{
// The most point pairs one face/face distance answers.
constexpr Standard_Integer kMaxFacePairs = 64;

ZxgVector3d ToVector(const gp_Pnt& p)
{
  return ZxgVector3d(p.X(), p.Y(), p.Z());
}
} // namespace

int ZxOccFace::ComputeDistanceToPoint(const double point[3], double, ZxTStructArray<ZxgVector3d>& points) const
{
  if (point == nullptr || m_face.IsNull())
    return -1;
  return ZxOccGuarded([&]() -> int {
    const TopoDS_Vertex vertex = BRepBuilderAPI_MakeVertex(gp_Pnt(point[0], point[1], point[2])).Vertex();
    BRepExtrema_DistShapeShape extrema;
    extrema.SetMultiThread(Standard_False);
    extrema.LoadS1(vertex);
    extrema.LoadS2(m_face);
    if (!extrema.Perform() || !extrema.IsDone() || extrema.NbSolution() < 1)
      return -1;
    for (Standard_Integer i = 1; i <= extrema.NbSolution(); ++i)
      points.Add(ToVector(extrema.PointOnShape2(i)));
    return 0;
  });
}

int ZxOccFace::ComputeDistanceToFace(const ZxFace& other, double, ZxTStructArray<ZxgVector3d>& pairs) const
{
  const auto* second = dynamic_cast<const ZxOccFace*>(&other);
  if (second == nullptr || m_face.IsNull() || second->m_face.IsNull())
    return -1;
  return ZxOccGuarded([&]() -> int {
    BRepExtrema_DistShapeShape extrema;
    extrema.SetMultiThread(Standard_False);
    extrema.LoadS1(m_face);
    extrema.LoadS2(second->m_face);
    if (!extrema.Perform() || !extrema.IsDone() || extrema.NbSolution() < 1)
      return -1;
    // Faces that meet answer one pair at distance 0: any of their (often many) common points.
    if (extrema.Value() <= Precision::Confusion())
    {
      const ZxgVector3d p = ToVector(extrema.PointOnShape1(1));
      pairs.Add(p);
      pairs.Add(p);
      return 0;
    }
    // Every solution lies at the minimum; faces parallel over an area give many of them.
    const Standard_Integer count = std::min(extrema.NbSolution(), kMaxFacePairs);
    for (Standard_Integer i = 1; i <= count; ++i)
    {
      pairs.Add(ToVector(extrema.PointOnShape1(i)));
      pairs.Add(ToVector(extrema.PointOnShape2(i)));
    }
    return 0;
  });
}
} // namespace zx::occ
