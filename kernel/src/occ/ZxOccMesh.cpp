// Tessellation of exact models and faces into our tessellations, through the modelling kernel's
// incremental mesher.
#include <cmath>

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GeomLProp_SLProps.hxx>
#include <Poly_PolygonOnTriangulation.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_DataMapOfShapeInteger.hxx>
#include <TopoDS.hxx>

#include <zx/brep/ZxBrepTessellation.h>
#include <zx/surfaces/ZxgSurface.h>
#include <zx/tess/ZxGraphicParameters.h>

#include "ZxOccBrepModel.h"
#include "ZxOccConvert.h"
#include "ZxOccGuard.h"

namespace zx::occ
{
namespace
{
constexpr double kDefaultDivisor = 600.0;

// The chord height in the shape's units: that of the parameters (a length of the tessellation,
// which is the shape times scale), or the box diagonal of the shape over their divisor.
double ChordHeight(const TopoDS_Shape& shape, const ZxGraphicParameters& parameters, double scale)
{
  if (parameters.chordHeight > 0.0)
    return parameters.chordHeight / scale;
  Bnd_Box box;
  BRepBndLib::AddOptimal(shape, box, false, false);
  if (box.IsVoid())
    return 0.0;
  const double divisor = parameters.diagonalDivisor > 0.0 ? parameters.diagonalDivisor : kDefaultDivisor;
  return std::sqrt(box.SquareExtent()) / divisor;
}

int Mesh(const TopoDS_Shape& shape, double chordHeight, const ZxGraphicParameters& parameters)
{
  if (!(chordHeight > 0.0))
    return -1;
  const double degrees = parameters.angularDeflection > 0.0 ? parameters.angularDeflection : 40.0;
  BRepTools::Clean(shape);
  BRepMesh_IncrementalMesh mesh(shape, chordHeight, false, degrees * kRadiansPerDegree, false);
  return mesh.IsDone() ? 0 : -1;
}

ZxNormalizedPoolOfPoints* PoolOf(ZxArrayOfTessData& array)
{
  ZxPoolOfPoints* pool = array.GetPointPool();
  if (pool != nullptr && pool->IsKindOf(ZxTypeId_NormalizedPoolOfPoints))
    return static_cast<ZxNormalizedPoolOfPoints*>(pool);
  ZxPtr<ZxNormalizedPoolOfPoints> fresh(new ZxNormalizedPoolOfPoints());
  if (fresh.IsNull())
    return nullptr;
  array.SetHandle(fresh.Get());
  return fresh.Get();
}

// The tessellation of one meshed face (shape, as oriented in its solid), appended to pool.
// edgeIds gives the model's identifier of each edge of shape (-1 when unknown).
// The points are the shape's times scale (the model's length scale).
int TessellateFace(const TopoDS_Face& shape, const ZxOccFace& face, const TopTools_DataMapOfShapeInteger& edgeIds,
                   double scale, ZxNormalizedPoolOfPoints& pool, ZxPtr<ZxBrepFaceTessData>& out)
{
  out = new ZxBrepFaceTessData(&pool);
  if (out.IsNull())
    return -1;
  out->faceIndex = face.GetIndex();
  out->faceReference = face.GetReference();
  TopLoc_Location location;
  const Handle(Poly_Triangulation) triangulation = BRep_Tool::Triangulation(shape, location);
  if (triangulation.IsNull())
    return 0;  // a face the mesher left empty: an element without triangles
  const gp_Trsf trsf = location.Transformation();
  const bool reversed = shape.Orientation() == TopAbs_REVERSED;
  const Handle(Geom_Surface) surface = BRep_Tool::Surface(shape);
  const ZxgSurface* ours = face.GetSurface();
  const int surfaceType = ours != nullptr ? ours->GetType() : 0;
  const std::uint32_t base = pool.GetPointCount();
  const int nodes = triangulation->NbNodes();
  out->firstPoint = base;
  out->pointCount = std::uint32_t(nodes);
  ZxTArray<float>& normals = pool.GetNormalsForWriting();
  for (int i = 1; i <= nodes; ++i)
  {
    const gp_Pnt p = triangulation->Node(i).Transformed(trsf);
    pool.AddPoint(float(p.X() * scale), float(p.Y() * scale), float(p.Z() * scale));
    double u = 0.0, v = 0.0;
    gp_Dir n(0, 0, 1);
    bool hasNormal = false;
    if (triangulation->HasUVNodes())
    {
      const gp_Pnt2d uvNode = triangulation->UVNode(i);
      GeomLProp_SLProps props(surface, uvNode.X(), uvNode.Y(), 1, 1e-9);
      if (props.IsNormalDefined())
      {
        n = props.Normal();
        hasNormal = true;
      }
      FromGeomParameters(surfaceType, uvNode.X(), uvNode.Y(), u, v);
    }
    if (reversed)
      n.Reverse();
    out->uv.Add(float(u));
    out->uv.Add(float(v));
    normals.Add(hasNormal ? float(n.X()) : 0.0f);
    normals.Add(hasNormal ? float(n.Y()) : 0.0f);
    normals.Add(hasNormal ? float(n.Z()) : 0.0f);
  }
  for (int t = 1; t <= triangulation->NbTriangles(); ++t)
  {
    int n1, n2, n3;
    triangulation->Triangle(t).Get(n1, n2, n3);
    if (reversed)
      std::swap(n2, n3);
    // Triangles collapsed onto a pole or an apex (two corners at one point) are left out, so
    // that the tessellation stays a closed surface of triangles with an area.
    const gp_Pnt q1 = triangulation->Node(n1), q2 = triangulation->Node(n2), q3 = triangulation->Node(n3);
    const double tiny = 1e-12 * (1.0 + q1.XYZ().Modulus());
    if (q1.Distance(q2) <= tiny || q2.Distance(q3) <= tiny || q3.Distance(q1) <= tiny)
      continue;
    ZxTriangle triangle;
    const int corner[3] = {n1, n2, n3};
    for (int k = 0; k < 3; ++k)
    {
      const std::uint32_t offset = 3 * (base + std::uint32_t(corner[k] - 1));
      triangle.corners[k].point = offset;
      triangle.corners[k].normal = offset;
    }
    out->triangles.Add(triangle);
  }
  // Loop wires: one stripe per coedge, along the loop.
  for (TopExp_Explorer w(shape, TopAbs_WIRE); w.More(); w.Next())
  {
    ZxPtr<ZxArrayOfStripes> loop(new ZxArrayOfStripes());
    if (loop.IsNull())
      return -1;
    for (BRepTools_WireExplorer c(TopoDS::Wire(w.Current()), shape); c.More(); c.Next())
    {
      const TopoDS_Edge& edge = c.Current();
      if (BRep_Tool::Degenerated(edge))
        continue;
      const Handle(Poly_PolygonOnTriangulation) polygon =
          BRep_Tool::PolygonOnTriangulation(edge, triangulation, location);
      if (polygon.IsNull())
        continue;
      ZxPtr<ZxStripe> stripe(new ZxStripe());
      if (stripe.IsNull())
        return -1;
      const int* id = edgeIds.Seek(edge);
      stripe->edgeId = id != nullptr ? *id : -1;
      const int count = polygon->NbNodes();
      const bool backwards = edge.Orientation() == TopAbs_REVERSED;
      for (int k = 0; k < count; ++k)
      {
        const int node = polygon->Node(backwards ? count - k : k + 1);
        const std::uint32_t index = std::uint32_t(node - 1);
        stripe->indices.Add(3 * (base + index));
        stripe->parameters.Add(out->uv[int(2 * index)]);
        stripe->parameters.Add(out->uv[int(2 * index + 1)]);
      }
      loop->stripes.Add(stripe);
    }
    out->loops.Add(loop);
  }
  return 0;
}

// The parameters' array of tessellations (made when missing), emptied, with a fresh pool.
ZxNormalizedPoolOfPoints* PrepareOutput(ZxGraphicParameters& parameters)
{
  if (parameters.output.IsNull())
    parameters.output = new ZxArrayOfTessData();
  if (parameters.output.IsNull())
    return nullptr;
  parameters.output->elements.RemoveAll();
  parameters.output->SetHandle(nullptr);
  return PoolOf(*parameters.output);
}
} // namespace

int ZxOccBrepModel::Tessellate(ZxGraphicParameters& parameters)
{
  return ZxOccGuarded([&]() -> int {
    const double chordHeight = ChordHeight(m_shape, parameters, m_scaleFactor);
    if (Mesh(m_shape, chordHeight, parameters) != 0)
      return -1;
    ZxNormalizedPoolOfPoints* pool = PrepareOutput(parameters);
    if (pool == nullptr)
      return -1;
    TopTools_DataMapOfShapeInteger edgeIds;
    for (int i = 1; i <= m_edgeMap.Extent(); ++i)
      edgeIds.Bind(m_edgeMap(i), i - 1);
    for (int k = 0; k < GetFaceCount(); ++k)
    {
      const ZxOccFace* face = GetOccFace(k);
      ZxPtr<ZxBrepFaceTessData> element;
      if (TessellateFace(face->GetShape(), *face, edgeIds, m_scaleFactor, *pool, element) != 0)
        return -1;
      parameters.output->elements.Add(ZxPtr<ZxTessData>(element.Get()));
    }
    parameters.chordHeight = chordHeight * m_scaleFactor;
    return 0;
  });
}

int ZxOccFace::Tessellate(ZxGraphicParameters& parameters)
{
  return ZxOccGuarded([&]() -> int {
    // A copy of the face is meshed, so the model's own mesh stays as it is.
    BRepBuilderAPI_Copy copier(m_face, true, false);
    const TopoDS_Face copy = TopoDS::Face(copier.Shape());
    const ZxOccBrepModel* model = GetOccModel();
    const double scale = model != nullptr ? model->GetScaleFactor() : 1.0;
    const double chordHeight = ChordHeight(copy, parameters, scale);
    if (Mesh(copy, chordHeight, parameters) != 0)
      return -1;
    ZxNormalizedPoolOfPoints* pool = PrepareOutput(parameters);
    if (pool == nullptr)
      return -1;
    // Edge identifiers of the copy's edges are those of the model's edges they copy (a face
    // placed by a face map has edges of its own: no identifiers).
    TopTools_DataMapOfShapeInteger edgeIds;
    if (model != nullptr && m_original == nullptr)
    {
      const TopTools_IndexedMapOfShape& edges = model->GetEdgeMap();
      for (TopExp_Explorer e(m_face, TopAbs_EDGE); e.More(); e.Next())
      {
        const int index = edges.FindIndex(e.Current());
        if (index >= 1)
          edgeIds.Bind(copier.ModifiedShape(e.Current()), index - 1);
      }
    }
    ZxPtr<ZxBrepFaceTessData> element;
    if (TessellateFace(copy, *this, edgeIds, scale, *pool, element) != 0)
      return -1;
    parameters.output->elements.Add(ZxPtr<ZxTessData>(element.Get()));
    parameters.chordHeight = chordHeight * scale;
    return 0;
  });
}
} // namespace zx::occ
