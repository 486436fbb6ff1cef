/*
 * Wraps one shape in vertices, edges, coedges, loops and faces, and answers topology, geometry and
 * box queries from them. Create runs Build once; it fills the index maps, then makes vertices,
 * edges and finally faces with their loops, since each stage finds the objects of the earlier ones
 * by map index. Edge uses counted along the way decide whether the model is closed, and that feeds
 * the solid flag. Curves and surfaces are converted only when asked for. A placed face is a new
 * object over transformed geometry that borrows its loops from the model's own face.
 */
#include "ZxOccBrepModel.h"

#include <algorithm>
#include <cmath>

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_GTransform.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <TopAbs.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_GTrsf.hxx>

#include <zx/curves/ZxgCurve.h>
#include <zx/surfaces/ZxgSurface.h>

#include "ZxOccConvert.h"
#include "ZxOccGuard.h"

namespace zx::occ
{
namespace
{
// Internal and external orientations have no counterpart here and fall to Unknown.
signed char OrientationCode(TopAbs_Orientation o)
{
  switch (o)
  {
  case TopAbs_FORWARD:
    return ZxFaceOrientation_Forward;
  case TopAbs_REVERSED:
    return ZxFaceOrientation_Reversed;
  default:
    return ZxFaceOrientation_Unknown;
  }
}

int BoxOf(const TopoDS_Shape& shape, ZxgBoundingBox& box)
{
  box.SetEmpty();
  return ZxOccGuarded([&]() -> int {
    Bnd_Box b;
    // The two false arguments keep any triangulation and the shape tolerances out of the box, so
    // meshing the shape does not change the answer.
    BRepBndLib::AddOptimal(shape, b, false, false);
    // Reading the corners of a void box throws, so a shape without extent to measure leaves here
    // with box still empty.
    if (b.IsVoid())
      return -1;
    double x0, y0, z0, x1, y1, z1;
    b.Get(x0, y0, z0, x1, y1, z1);
    box = ZxgBoundingBox(ZxgVector3d(x0, y0, z0), ZxgVector3d(x1, y1, z1));
    return 0;
  });
}
} // namespace

// ---- vertices, edges, coedges, loops ---------------------------------------------------------------

ZxOccVertex::ZxOccVertex(const TopoDS_Vertex& vertex, int index) : m_vertex(vertex), m_index(index)
{
  const gp_Pnt p = BRep_Tool::Pnt(vertex);
  m_point[0] = p.X();
  m_point[1] = p.Y();
  m_point[2] = p.Z();
}

ZxOccEdge::ZxOccEdge(const TopoDS_Edge& edge, int index, ZxOccVertex* start, ZxOccVertex* end)
    : m_edge(edge), m_index(index), m_degenerate(BRep_Tool::Degenerated(edge)), m_start(start), m_end(end)
{
}

int ZxOccEdge::GetStartVertex(ZxPtr<ZxVertex>& vertex) const
{
  if (m_start.IsNull())
    return -1;
  vertex = ZxPtr<ZxVertex>(m_start.Get());
  return 0;
}

int ZxOccEdge::GetEndVertex(ZxPtr<ZxVertex>& vertex) const
{
  if (m_end.IsNull())
    return -1;
  vertex = ZxPtr<ZxVertex>(m_end.Get());
  return 0;
}

// Converts afresh on each call, so callers get separate curve objects. A degenerate edge, such as
// the pole of a sphere, has no 3D curve and answers -1 with curve released.
int ZxOccEdge::GetCurve(ZxPtr<ZxgCurve>& curve) const
{
  curve.Release();
  return ZxOccGuarded([&]() -> int {
    if (m_degenerate)
      return -1;
    double first = 0.0, last = 0.0;
    const Handle(Geom_Curve) geometry = BRep_Tool::Curve(m_edge, first, last);
    if (geometry.IsNull())
      return -1;
    ZxgCurve* ours = FromGeomCurve(geometry, first, last);
    if (ours == nullptr)
      return -1;
    curve = ours;
    return 0;
  });
}

ZxLoop* ZxOccCoEdge::GetLoop() const { return m_loop; }

// Lists the other uses of this coedge's edge, with mates and faces in step. An edge between two
// faces gives one mate, a free border edge gives none and still answers 0, and a seam gives the
// second coedge of the same face.
int ZxOccCoEdge::GetMates(bool, ZxSArray<ZxPtr<ZxCoEdge>>& mates, ZxTArray<ZxFace*>& faces) const
{
  mates.RemoveAll();
  faces.RemoveAll();
  if (m_edge == nullptr)
    return -1;
  for (ZxOccCoEdge* use : m_edge->GetUses())
  {
    if (use == this)
      continue;
    mates.Add(ZxPtr<ZxCoEdge>(use));
    faces.Add(use->GetLoop() != nullptr ? use->GetLoop()->GetFace() : nullptr);
  }
  return 0;
}

double ZxOccCoEdge::GetTolerance() const
{
  return m_edge != nullptr ? BRep_Tool::Tolerance(m_edge->GetShape()) : 0.0;
}

int ZxOccLoop::GetCoEdges(ZxSArray<ZxPtr<ZxCoEdge>>& coedges) const
{
  coedges = m_coedges;
  return 0;
}

// True for a loop shrunk to a point: a single coedge whose edge is degenerate.
bool ZxOccLoop::IsPointLoop() const
{
  if (m_coedges.GetCount() != 1)
    return false;
  const ZxEdge* edge = m_coedges[0]->GetEdge();
  return edge != nullptr && edge->IsDegenerate();
}

// ---- faces -------------------------------------------------------------------------------------------

ZxOccFace::ZxOccFace(const TopoDS_Face& face, int index, signed char orientation, ZxOccShell* shell,
                     const ZxOccFace* original)
    : m_face(face), m_index(index), m_orientation(orientation), m_shell(shell), m_original(original)
{
}

// The face owns its converted surface, so a pointer obtained from GetSurface must not be used
// after the face is gone.
ZxOccFace::~ZxOccFace() { delete m_surface; }

int ZxOccFace::GetLoops(ZxSArray<ZxPtr<ZxLoop>>& loops) const
{
  // A placed copy has no loops of its own. The ones returned belong to the model's face, so their
  // edges and vertices are in model coordinates, without the placement.
  if (m_original != nullptr)
    return m_original->GetLoops(loops);
  loops = m_loops;
  return 0;
}

const ZxgSurface* ZxOccFace::GetSurface() const
{
  if (!m_surfaceMade)
  {
    // Set before converting, so a failed conversion is remembered as null and not tried again.
    m_surfaceMade = true;
    ZxOccGuarded([&]() -> int {
      m_surface = FromGeomSurface(BRep_Tool::Surface(m_face));
      return m_surface != nullptr ? 0 : -1;
    });
  }
  return m_surface;
}

ZxShell* ZxOccFace::GetShell() const { return m_shell; }

ZxOccBrepModel* ZxOccFace::GetOccModel() const { return m_shell != nullptr ? m_shell->GetOccModel() : nullptr; }

int ZxOccFace::ComputeBox(ZxgBoundingBox& box, int) const { return BoxOf(m_face, box); }

// ---- shell -------------------------------------------------------------------------------------------

int ZxOccShell::GetFaces(ZxSArray<ZxPtr<ZxFace>>& faces, ZxTArray<signed char>* orientations) const
{
  faces.RemoveAll();
  if (orientations != nullptr)
    orientations->RemoveAll();
  const int count = m_model->GetFaceCount();
  for (int k = 0; k < count; ++k)
  {
    // Faces come in map order, and orientations[k] belongs to faces[k].
    ZxOccFace* face = m_model->GetOccFace(k);
    faces.Add(ZxPtr<ZxFace>(face));
    if (orientations != nullptr)
      orientations->Add(face->GetOrientation());
  }
  return 0;
}

int ZxOccBrepModel::SetScaleFactor(double scale)
{
  // The negated comparison also rejects NaN, which a plain scale <= 0.0 test would let through to
  // the next check; infinity is caught by isfinite.
  if (!(scale > 0.0) || !std::isfinite(scale))
    return -1;
  m_scaleFactor = scale;
  return 0;
}

// There is one shell object per model and it stands for all the faces, however many shells or
// solids the shape contains.
int ZxOccShell::GetFaceCount() const { return m_model->GetFaceCount(); }

ZxBrepModel* ZxOccShell::GetModel() const { return m_model; }

int ZxOccShell::ComputeBoundingBox(int, ZxgBoundingBox& box) const { return BoxOf(m_model->GetShape(), box); }

double ZxOccShell::GetTolerance() const { return m_model->GetShapeTolerance(); }

// ---- model -------------------------------------------------------------------------------------------

ZxOccBrepModel* ZxOccBrepModel::Create(const TopoDS_Shape& shape, bool copy, const ZxOccBrepModel* original)
{
  auto* model = new ZxOccBrepModel();
  if (model == nullptr)
    return nullptr;
  const int status = ZxOccGuarded([&]() -> int {
    if (shape.IsNull())
      return -1;
    TopoDS_Shape own = shape;
    if (copy)
    {
      BRepBuilderAPI_Copy copier(shape, true, false);
      own = copier.Shape();
    }
    return model->Build(own, original);
  });
  // A failure can come midway through Build, so the partly filled model is deleted here and
  // callers see either a complete model or null.
  if (status != 0)
  {
    delete model;
    return nullptr;
  }
  return model;
}

ZxOccBrepModel::~ZxOccBrepModel() = default;

int ZxOccBrepModel::Build(const TopoDS_Shape& shape, const ZxOccBrepModel* original)
{
  m_shape = shape;
  // The maps hold a shared sub-shape once, whatever its orientation: a box has 12 entries in the
  // edge map although its faces use 24 edges. Indices start at 1, hence the i - 1 and index - 1
  // conversions below.
  TopExp::MapShapes(shape, TopAbs_FACE, m_faceMap);
  TopExp::MapShapes(shape, TopAbs_EDGE, m_edgeMap);
  TopExp::MapShapes(shape, TopAbs_VERTEX, m_vertexMap);
  // Must exist before the faces, which store a plain pointer to it.
  m_shell = new ZxOccShell(this);
  m_body = new ZxBody(this);
  if (m_shell.IsNull() || m_body.IsNull())
    return -1;

  for (int i = 1; i <= m_vertexMap.Extent(); ++i)
  {
    ZxPtr<ZxOccVertex> v(new ZxOccVertex(TopoDS::Vertex(m_vertexMap(i)), i - 1));
    if (v.IsNull())
      return -1;
    m_shapeTolerance = std::max(m_shapeTolerance, BRep_Tool::Tolerance(TopoDS::Vertex(m_vertexMap(i))));
    m_vertices.Add(v);
  }
  for (int i = 1; i <= m_edgeMap.Extent(); ++i)
  {
    const TopoDS_Edge& e = TopoDS::Edge(m_edgeMap(i));
    TopoDS_Vertex first, last;
    TopExp::Vertices(e, first, last, false);  // the curve's own direction, whatever face met it first
    // FindIndex answers 0 for an unknown shape, but the edge's vertices come from the same shape
    // and were mapped above. A closed edge gets the same vertex object at both ends; an unbounded
    // end gets null.
    ZxOccVertex* start = first.IsNull() ? nullptr : m_vertices[m_vertexMap.FindIndex(first) - 1].Get();
    ZxOccVertex* end = last.IsNull() ? nullptr : m_vertices[m_vertexMap.FindIndex(last) - 1].Get();
    ZxPtr<ZxOccEdge> edge(new ZxOccEdge(e, i - 1, start, end));
    if (edge.IsNull())
      return -1;
    m_shapeTolerance = std::max(m_shapeTolerance, BRep_Tool::Tolerance(e));
    m_edges.Add(edge);
  }

  // Uses of every edge by the faces: a closed shell uses each edge that is not degenerate twice
  // (a seam twice by one face).
  ZxTArray<int> uses;
  uses.SetSize(std::uint32_t(m_edgeMap.Extent()));
  for (int i = 0; i < m_edgeMap.Extent(); ++i)
    uses[i] = 0;
  for (int i = 1; i <= m_faceMap.Extent(); ++i)
  {
    const TopoDS_Face& f = TopoDS::Face(m_faceMap(i));
    m_shapeTolerance = std::max(m_shapeTolerance, BRep_Tool::Tolerance(f));
    ZxPtr<ZxOccFace> face(new ZxOccFace(f, i - 1, OrientationCode(f.Orientation()), m_shell.Get(), nullptr));
    if (face.IsNull())
      return -1;
    for (TopExp_Explorer w(f, TopAbs_WIRE); w.More(); w.Next())
    {
      const TopoDS_Wire& wire = TopoDS::Wire(w.Current());
      ZxOccLoop* loop = new ZxOccLoop(wire, face.Get());
      if (loop == nullptr)
        return -1;
      face->AddLoop(loop);
      // This explorer follows the wire from edge to connected edge, which gives the coedges their
      // order around the loop.
      for (BRepTools_WireExplorer c(wire, f); c.More(); c.Next())
      {
        const int index = m_edgeMap.FindIndex(c.Current());
        if (index < 1)
          continue;
        ZxOccCoEdge* coedge = new ZxOccCoEdge(m_edges[index - 1].Get(), loop, c.Current().Orientation() == TopAbs_REVERSED);
        if (coedge == nullptr)
          return -1;
        loop->AddCoEdge(coedge);
        // The edge stores an uncounted pointer; the loop took the counted reference just before.
        m_edges[index - 1]->AddUse(coedge);
      }
    }
    // Uses are counted with the plain explorer because the wire explorer can stop early on a wire
    // that is not connected. A seam is met twice here, once in each direction.
    for (TopExp_Explorer e(f, TopAbs_EDGE); e.More(); e.Next())
    {
      const int index = m_edgeMap.FindIndex(e.Current());
      if (index >= 1)
        ++uses[index - 1];
    }
    m_faces.Add(ZxPtr<ZxFace>(face.Get()));
  }

  // A model without faces is never closed. In a box every edge has 2 uses; take one face away and
  // four edges drop to 1, so the model is open. An even count above 2, as where two solids share
  // an edge, still passes.
  m_isClosed = m_faceMap.Extent() > 0;
  for (int i = 0; i < m_edgeMap.Extent() && m_isClosed; ++i)
  {
    if (!m_edges[i]->IsDegenerate() && (uses[i] < 2 || uses[i] % 2 != 0))
      m_isClosed = false;
  }
  bool hasSolid = false;
  // One solid anywhere in a compound is enough. A solid with an open border is therefore reported
  // neither as solid nor as surface.
  for (TopExp_Explorer s(shape, TopAbs_SOLID); s.More(); s.Next())
    hasSolid = true;
  m_hasSolid = hasSolid;
  // The analyser comes last, so its full check of the shape runs only for closed models with a
  // solid and no original to take the answer from.
  m_isSolid = hasSolid && m_isClosed &&
              (original != nullptr ? original->m_isSolid : BRepCheck_Analyzer(shape).IsValid());
  return 0;
}

int ZxOccBrepModel::GetFace(int k, ZxPtr<ZxFace>& face) const
{
  if (k < 0 || std::uint32_t(k) >= m_faces.GetCount())
  {
    face.Release();
    return -1;
  }
  face = m_faces[k];
  return 0;
}

// Without a placement the model's own face is returned. Otherwise a new face is made over
// transformed geometry, keeping index k, the shell and a link to the own face, so GetReference
// gives the same value for both.
int ZxOccBrepModel::GetPlacedFace(int k, const ZxMatrix* placement, ZxPtr<ZxFace>& face) const
{
  if (placement == nullptr)
    return GetFace(k, face);
  face.Release();
  if (k < 0 || std::uint32_t(k) >= m_faces.GetCount())
    return -1;
  const ZxOccFace* own = GetOccFace(k);
  return ZxOccGuarded([&]() -> int {
    TopoDS_Shape placed;
    gp_Trsf trsf;
    // Scales of (2, 2, 2) pass as a similarity and take this branch; (2, 2, 1) fails and goes to
    // the general transformation.
    if (ToTrsf(*placement, trsf))
    {
      BRepBuilderAPI_Transform transform(own->GetShape(), trsf, true);
      placed = transform.Shape();
    }
    else
    {
      // Per-axis scales: the general transformation (surfaces become B-splines).
      const double* m = placement->m;
      gp_GTrsf g;
      // gp_Mat takes its values row by row for column vectors, while the placement is a row-vector
      // matrix, so the 3x3 part is transposed: x' = m[0]x + m[4]y + m[8]z + m[12].
      g.SetVectorialPart(gp_Mat(m[0], m[4], m[8], m[1], m[5], m[9], m[2], m[6], m[10]));
      g.SetTranslationPart(gp_XYZ(m[12], m[13], m[14]));
      BRepBuilderAPI_GTransform transform(own->GetShape(), g, true);
      placed = transform.Shape();
    }
    // TopoDS::Face throws on a shape of another type, so the type is tested first.
    if (placed.IsNull() || placed.ShapeType() != TopAbs_FACE)
      return -1;
    TopoDS_Face f = TopoDS::Face(placed);
    ZxPtr<ZxOccFace> result(new ZxOccFace(f, k, OrientationCode(f.Orientation()), m_shell.Get(), own));
    if (result.IsNull())
      return -1;
    face = ZxPtr<ZxFace>(result.Get());
    return 0;
  });
}

// Never below 1e-7: a shape tolerance of 1e-9 answers 1e-7, one of 1e-3 answers 1e-3. The shell's
// GetTolerance returns the shape value without this floor.
double ZxOccBrepModel::GetTolerance() const { return std::max(1e-7, m_shapeTolerance); }

int ZxOccBrepModel::ComputeBox(ZxgBoundingBox& box, int) const { return BoxOf(m_shape, box); }
} // namespace zx::occ
