// Exact intersections of faces: face pieces against each other and faces against planes.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <BRepAdaptor_Curve.hxx>
#include <BRep_Builder.hxx>
#include <BRepAlgoAPI_Section.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomLProp_SLProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Pln.hxx>

#include <zx/brep/ZxExactServices.h>
#include <zx/containers/ZxMapPtrToPtr.h>
#include <zx/curves/ZxgBSplineCurve.h>
#include <zx/curves/ZxgCurve.h>

#include "ZxOccBrepModel.h"
#include "ZxOccConvert.h"
#include "ZxOccGuard.h"

namespace zx::occ
{
namespace
{
constexpr double kMinimumTolerance = 1e-7;

// The section of two shapes as its edges; -1 when the modelling kernel fails.
int SectionEdges(const TopoDS_Shape& a, const TopoDS_Shape& b, double fuzzy, TopoDS_Shape& result)
{
  BRepAlgoAPI_Section section(a, b, false);
  section.Approximation(true);
  section.ComputePCurveOn1(false);
  section.ComputePCurveOn2(false);
  section.SetRunParallel(false);
  if (fuzzy > 0.0)
    section.SetFuzzyValue(fuzzy);
  section.Build();
  if (!section.IsDone() || section.HasErrors())
    return -1;
  result = section.Shape();
  return 0;
}

// The unit normal of the face's surface at the point of the surface nearest to p.
bool SurfaceNormalNear(const TopoDS_Face& face, const gp_Pnt& p, gp_Dir& normal)
{
  const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
  GeomAPI_ProjectPointOnSurf projection(p, surface);
  if (!projection.IsDone() || projection.NbPoints() == 0)
    return false;
  double u, v;
  projection.LowerDistanceParameters(u, v);
  GeomLProp_SLProps props(surface, u, v, 1, 1e-9);
  if (!props.IsNormalDefined())
    return false;
  normal = props.Normal();
  return true;
}

// The edges that bound the face: a seam (an edge that the face meets on both sides) and a
// degenerate edge (a pole) are no boundary of it.
TopoDS_Compound BoundingEdges(const TopoDS_Face& face, bool& any)
{
  BRep_Builder builder;
  TopoDS_Compound edges;
  builder.MakeCompound(edges);
  any = false;
  for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next())
  {
    const TopoDS_Edge& edge = TopoDS::Edge(e.Current());
    if (BRep_Tool::Degenerated(edge) || BRep_Tool::IsClosed(edge, face))
      continue;
    builder.Add(edges, edge);
    any = true;
  }
  return edges;
}

// True when p lies within tolerance of one of the edges.
bool IsNearEdges(const gp_Pnt& p, const TopoDS_Shape& edges, double tolerance)
{
  BRepExtrema_DistShapeShape extrema;
  extrema.SetMultiThread(false);
  extrema.LoadS1(BRepBuilderAPI_MakeVertex(p).Vertex());
  extrema.LoadS2(edges);
  extrema.Perform();
  return extrema.IsDone() && extrema.NbSolution() > 0 && extrema.Value() <= tolerance;
}

// True when the section edge is where the faces only touch: the surfaces are tangent along it
// (coplanar or coincident faces give the outline of their overlap, tangent faces their line of
// contact), or it runs along a boundary of either face (faces that meet along an edge of one of
// them without crossing it). Both are judged at three points along the edge; seams and poles are
// no boundary, so a section through a seam stays a crossing.
bool IsTouchingEdge(const TopoDS_Face& f1, const TopoDS_Face& f2, const TopoDS_Edge& edge, double tolerance,
                    double sinAngle)
{
  BRepAdaptor_Curve curve(edge);
  bool any1 = false, any2 = false;
  const TopoDS_Compound boundary1 = BoundingEdges(f1, any1);
  const TopoDS_Compound boundary2 = BoundingEdges(f2, any2);
  bool tangent = true, along1 = any1, along2 = any2;
  for (const double s : {0.25, 0.5, 0.75})
  {
    const gp_Pnt p = curve.Value(curve.FirstParameter() + s * (curve.LastParameter() - curve.FirstParameter()));
    gp_Dir n1, n2;
    if (tangent && !(SurfaceNormalNear(f1, p, n1) && SurfaceNormalNear(f2, p, n2) &&
                     gp_Vec(n1).Crossed(gp_Vec(n2)).Magnitude() <= sinAngle))
      tangent = false;
    along1 = along1 && IsNearEdges(p, boundary1, tolerance);
    along2 = along2 && IsNearEdges(p, boundary2, tolerance);
    if (!tangent && !along1 && !along2)
      return false;
  }
  return true;
}

double Distance(const TopoDS_Shape& a, const TopoDS_Shape& b)
{
  BRepExtrema_DistShapeShape extrema;
  extrema.SetMultiThread(false);
  extrema.LoadS1(a);
  extrema.LoadS2(b);
  extrema.Perform();
  if (!extrema.IsDone())
    return -1.0;
  return extrema.Value();
}

// The 3D curve of a section edge with its parameter range.
Handle(Geom_Curve) EdgeCurve(const TopoDS_Edge& edge, double& first, double& last)
{
  if (BRep_Tool::Degenerated(edge))
    return Handle(Geom_Curve)();
  return BRep_Tool::Curve(edge, first, last);
}
} // namespace

int ZxOccFace::IntersectPiece(const ZxFace& other, bool, bool, bool, bool, double linearTolerance,
                              double angularToleranceDegrees, ZxSArray<ZxPtr<ZxgCurve>>& curves,
                              ZxSArray<ZxPtr<ZxgCountedObject>>& auxiliary, int& contact) const
{
  curves.RemoveAll();
  auxiliary.RemoveAll();
  contact = ZxContact_None;
  const auto* second = dynamic_cast<const ZxOccFace*>(&other);
  if (second == nullptr)
    return -1;
  const TopoDS_Face& f1 = m_face;
  const TopoDS_Face& f2 = second->m_face;
  const double tolerance = std::fmax(linearTolerance, kMinimumTolerance);
  const double sinAngle = std::sin(std::fmax(angularToleranceDegrees, 0.0) * kRadiansPerDegree);
  ZxSArray<ZxPtr<ZxgCurve>> found;
  bool touching = false;
  const int status = ZxOccGuarded([&]() -> int {
    TopoDS_Shape section;
    if (SectionEdges(f1, f2, tolerance, section) != 0)
      return -1;
    bool anyEdge = false;
    for (TopExp_Explorer e(section, TopAbs_EDGE); e.More(); e.Next())
    {
      const TopoDS_Edge& edge = TopoDS::Edge(e.Current());
      double first = 0.0, last = 0.0;
      Handle(Geom_Curve) curve = EdgeCurve(edge, first, last);
      if (curve.IsNull() || !(last > first))
        continue;
      anyEdge = true;
      if (IsTouchingEdge(f1, f2, edge, tolerance, sinAngle))
      {
        touching = true;
        continue;
      }
      ZxPtr<ZxgCurve> bspline(ToZxgBSplineCurve(curve, first, last));
      if (bspline.IsNull())
        return -1;
      found.Add(bspline);
    }
    if (!anyEdge && !touching)
    {
      const double d = Distance(f1, f2);
      touching = d >= 0.0 && d <= tolerance;
    }
    return 0;
  });
  if (status != 0)
    return -1;
  curves = found;
  if (curves.GetCount() == 0 && touching)
    contact = ZxContact_Touch;
  return 0;
}

namespace
{
// An edge of the face that lies in the plane: its shape in the face's frame and the key that
// names it for every face of the model (the model's own edge wrapper).
struct InPlaneEdge
{
  TopoDS_Edge edge;
  void* key;
  double tolerance;
};

bool LiesInPlane(const TopoDS_Edge& edge, const gp_Pln& plane, double tolerance)
{
  double first = 0.0, last = 0.0;
  Handle(Geom_Curve) curve = EdgeCurve(edge, first, last);
  if (curve.IsNull() || !(last > first))
    return false;
  constexpr int kSamples = 9;
  for (int i = 0; i < kSamples; ++i)
  {
    const double t = first + (last - first) * double(i) / double(kSamples - 1);
    if (plane.Distance(curve->Value(t)) > tolerance)
      return false;
  }
  return true;
}

// The boundary edges of face that lie in the plane, keyed by the model's edges. face is explored
// beside original (the model's face it was placed from: the same structure in the same order).
void FindInPlaneEdges(const TopoDS_Face& face, const TopoDS_Face& original, const ZxOccBrepModel* model,
                      const gp_Pln& plane, double tolerance, std::vector<InPlaneEdge>& out)
{
  TopExp_Explorer e(face, TopAbs_EDGE);
  TopExp_Explorer o(original, TopAbs_EDGE);
  for (; e.More(); e.Next())
  {
    const TopoDS_Edge& edge = TopoDS::Edge(e.Current());
    void* key = const_cast<TopoDS_TShape*>(edge.TShape().get());
    if (o.More())
    {
      const int index = model != nullptr ? model->GetEdgeMap().FindIndex(o.Current()) : 0;
      if (index >= 1)
        key = model->GetOccEdge(index - 1);
      o.Next();
    }
    const double edgeTolerance = std::max(tolerance, BRep_Tool::Tolerance(edge));
    if (LiesInPlane(edge, plane, edgeTolerance))
      out.push_back(InPlaneEdge{edge, key, edgeTolerance});
  }
}

double DistanceToEdge(const gp_Pnt& p, const TopoDS_Edge& edge)
{
  BRepExtrema_DistShapeShape distance(BRepBuilderAPI_MakeVertex(p).Vertex(), edge);
  if (!distance.IsDone() || distance.NbSolution() == 0)
    return std::numeric_limits<double>::infinity();
  return distance.Value();
}

// The key of the in-plane edge that the section edge runs along (both ends and the middle on it),
// or null.
void* InPlaneEdgeOf(const Handle(Geom_Curve)& curve, double first, double last, const std::vector<InPlaneEdge>& edges)
{
  const gp_Pnt points[3] = {curve->Value(first), curve->Value(0.5 * (first + last)), curve->Value(last)};
  for (const InPlaneEdge& candidate : edges)
  {
    const double reach = 10.0 * candidate.tolerance;
    bool along = true;
    for (const gp_Pnt& p : points)
    {
      if (DistanceToEdge(p, candidate.edge) > reach)
      {
        along = false;
        break;
      }
    }
    if (along)
      return candidate.key;
  }
  return nullptr;
}
} // namespace

int ZxOccFace::IntersectWithPlane(const ZxgVector3d& origin, const ZxgVector3d& normal, double toleranceFactor,
                                  double, ZxMapPtrToPtr* shared, ZxSArray<ZxPtr<ZxgCurve>>& curves) const
{
  curves.RemoveAll();
  const ZxOccBrepModel* model = GetOccModel();
  const double base = model != nullptr ? model->GetTolerance() : kMinimumTolerance;
  const double tolerance = base * (toleranceFactor > 0.0 ? toleranceFactor : 1.0);
  const void* owner = GetReference();
  ZxSArray<ZxPtr<ZxgCurve>> found;
  const int status = ZxOccGuarded([&]() -> int {
    ZxgVector3d n = normal;
    if (n.Normalize() != 0)
      return -1;
    const gp_Pln plane(ToPnt(origin), gp_Dir(n.x, n.y, n.z));
    BRepAlgoAPI_Section cut(m_face, plane, false);
    cut.Approximation(true);
    cut.ComputePCurveOn1(false);
    cut.ComputePCurveOn2(false);
    cut.SetRunParallel(false);
    cut.SetFuzzyValue(tolerance);
    cut.Build();
    if (!cut.IsDone() || cut.HasErrors())
      return -1;
    // Edges of the face lying in the plane belong to two faces (or are the boundary of a face in
    // the plane): the shared map hands each out once per computation, to the first face that
    // gives it.
    std::vector<InPlaneEdge> inPlane;
    if (shared != nullptr)
      FindInPlaneEdges(m_face, GetOriginal()->GetShape(), model, plane, tolerance, inPlane);
    for (TopExp_Explorer e(cut.Shape(), TopAbs_EDGE); e.More(); e.Next())
    {
      const TopoDS_Edge& edge = TopoDS::Edge(e.Current());
      double first = 0.0, last = 0.0;
      Handle(Geom_Curve) curve = EdgeCurve(edge, first, last);
      if (curve.IsNull() || !(last > first))
        continue;
      if (!inPlane.empty())
      {
        if (void* key = InPlaneEdgeOf(curve, first, last, inPlane))
        {
          void* holder = nullptr;
          if (shared->Lookup(key, holder) && holder != owner)
            continue;
          (*shared)[key] = const_cast<void*>(owner);
        }
      }
      ZxPtr<ZxgCurve> piece(FromGeomCurve(curve, first, last));
      if (piece.IsNull())
        return -1;
      found.Add(piece);
    }
    return 0;
  });
  if (status != 0)
    return -1;
  curves = found;
  return 0;
}
} // namespace zx::occ
