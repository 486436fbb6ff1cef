#pragma once
// The B-rep model of the exact backend: our topology over a shape of the modelling kernel.
// The wrapper topology is built once, from index maps kept in the model: face i (edge i,
// vertex i) is map element i + 1, the same in every query, in the face maps and in the
// tessellations.
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>

#include <vector>

#include <zx/base/ZxExport.h>
#include <zx/brep/ZxBody.h>
#include <zx/brep/ZxBrepModel.h>
#include <zx/containers/ZxPtr.h>
#include <zx/containers/ZxSArray.h>

class ZxgSurface;

namespace zx::occ
{
class ZxOccBrepModel;
class ZxOccShell;
class ZxOccLoop;
class ZxOccCoEdge;

class ZX_KERNEL_API ZxOccVertex : public ZxVertex
{
public:
  ZxOccVertex(const TopoDS_Vertex& vertex, int index);
  const double* GetPoint() const override { return m_point; }
  int GetIndex() const { return m_index; }
  const TopoDS_Vertex& GetShape() const { return m_vertex; }

private:
  TopoDS_Vertex m_vertex;
  int m_index;
  double m_point[3];
};

class ZX_KERNEL_API ZxOccEdge : public ZxEdge
{
public:
  ZxOccEdge(const TopoDS_Edge& edge, int index, ZxOccVertex* start, ZxOccVertex* end);
  int GetStartVertex(ZxPtr<ZxVertex>& vertex) const override;
  int GetEndVertex(ZxPtr<ZxVertex>& vertex) const override;
  int GetIndex() const override { return m_index; }
  bool IsDegenerate() const override { return m_degenerate; }
  int GetCurve(ZxPtr<ZxgCurve>& curve) const override;
  const TopoDS_Edge& GetShape() const { return m_edge; }
  // The coedges that use the edge, in face order (not counted: their loops hold them).
  const std::vector<ZxOccCoEdge*>& GetUses() const { return m_uses; }
  void AddUse(ZxOccCoEdge* coedge) { m_uses.push_back(coedge); }

private:
  TopoDS_Edge m_edge;
  int m_index;
  bool m_degenerate;
  std::vector<ZxOccCoEdge*> m_uses;
  ZxPtr<ZxOccVertex> m_start;
  ZxPtr<ZxOccVertex> m_end;
};

class ZX_KERNEL_API ZxOccCoEdge : public ZxCoEdge
{
public:
  ZxOccCoEdge(ZxOccEdge* edge, ZxOccLoop* loop, bool reversed) : m_edge(edge), m_loop(loop), m_reversed(reversed) {}
  ZxEdge* GetEdge() const override { return m_edge; }
  ZxLoop* GetLoop() const override;
  bool IsReversed() const override { return m_reversed; }
  int GetMates(bool flag, ZxSArray<ZxPtr<ZxCoEdge>>& mates, ZxTArray<ZxFace*>& faces) const override;
  double GetTolerance() const override;

private:
  ZxOccEdge* m_edge;
  ZxOccLoop* m_loop;
  bool m_reversed;
};

class ZX_KERNEL_API ZxOccLoop : public ZxLoop
{
public:
  ZxOccLoop(const TopoDS_Wire& wire, ZxFace* face) : m_wire(wire), m_face(face) {}
  int GetCoEdges(ZxSArray<ZxPtr<ZxCoEdge>>& coedges) const override;
  bool IsPointLoop() const override;
  ZxFace* GetFace() const override { return m_face; }
  const TopoDS_Wire& GetShape() const { return m_wire; }
  void AddCoEdge(ZxOccCoEdge* coedge) { m_coedges.Add(ZxPtr<ZxCoEdge>(coedge)); }

private:
  TopoDS_Wire m_wire;
  ZxFace* m_face;
  ZxSArray<ZxPtr<ZxCoEdge>> m_coedges;
};

// A face of the model, or a placed copy handed out by a face map (then it refers to the model's
// own face for its reference, loops and shell).
class ZX_KERNEL_API ZxOccFace : public ZxFace
{
public:
  ZxOccFace(const TopoDS_Face& face, int index, signed char orientation, ZxOccShell* shell, const ZxOccFace* original);
  ~ZxOccFace() override;

  const void* GetReference() const override { return m_original != nullptr ? m_original : this; }
  int GetIndex() const override { return m_index; }
  signed char GetOrientation() const override { return m_orientation; }
  int GetLoops(ZxSArray<ZxPtr<ZxLoop>>& loops) const override;
  const ZxgSurface* GetSurface() const override;
  ZxShell* GetShell() const override;
  int ComputeBox(ZxgBoundingBox& box, int options) const override;

  // Nearest points by BRepExtrema_DistShapeShape on the face's shape (every solution).
  int ComputeDistanceToPoint(const double point[3], double linearTolerance,
                             ZxTStructArray<ZxgVector3d>& points) const override;
  int ComputeDistanceToFace(const ZxFace& other, double linearTolerance,
                            ZxTStructArray<ZxgVector3d>& pairs) const override;
  // Nearest points by BRepExtrema_DistShapeShape between the face and the curve's edge.
  int ComputeDistanceToCurve(const ZxCurveDistanceData& curve, const ZxgInterval& interval, double linearTolerance,
                             ZxTStructArray<ZxgVector3d>& pairs) const override;
  int IntersectPiece(const ZxFace& other, bool polyBrepMode, bool faceMode, bool orientation1, bool orientation2,
                     double linearTolerance, double angularToleranceDegrees, ZxSArray<ZxPtr<ZxgCurve>>& curves,
                     ZxSArray<ZxPtr<ZxgCountedObject>>& auxiliary, int& contact) const override;
  int IntersectWithPlane(const ZxgVector3d& origin, const ZxgVector3d& normal, double toleranceFactor,
                         double angularTolerance, ZxMapPtrToPtr* shared,
                         ZxSArray<ZxPtr<ZxgCurve>>& curves) const override;
  int Tessellate(ZxGraphicParameters& parameters) override;
  // The edges' curves on the face's surface (BRep_Tool::CurveOnSurface), as B-splines in the plane
  // z = 0 in our parameter units, loop by loop as GetTrimCurves3d lists the 3D ones.
  int GetTrimCurvesUV(ZxTArray<int>& loopSizes, ZxSArray<ZxPtr<ZxgCurve>>& curves, ZxTArray<bool>& senses,
                      int flag = 1) const override;

  // The face as the model holds it (with its orientation in the shell).
  const TopoDS_Face& GetShape() const { return m_face; }
  void AddLoop(ZxOccLoop* loop) { m_loops.Add(ZxPtr<ZxLoop>(loop)); }
  ZxOccBrepModel* GetOccModel() const;
  // The model's own face (this face, or the one a placed copy was made from).
  const ZxOccFace* GetOriginal() const { return m_original != nullptr ? m_original : this; }

private:
  TopoDS_Face m_face;
  int m_index;
  signed char m_orientation;
  ZxOccShell* m_shell;
  const ZxOccFace* m_original;
  ZxSArray<ZxPtr<ZxLoop>> m_loops;
  mutable ZxgSurface* m_surface = nullptr;
  mutable bool m_surfaceMade = false;
};

class ZX_KERNEL_API ZxOccShell : public ZxShell
{
public:
  explicit ZxOccShell(ZxOccBrepModel* model) : m_model(model) {}
  int GetFaces(ZxSArray<ZxPtr<ZxFace>>& faces, ZxTArray<signed char>* orientations) const override;
  int GetFaceCount() const override;
  ZxBrepModel* GetModel() const override;
  int ComputeBoundingBox(int options, ZxgBoundingBox& box) const override;
  double GetTolerance() const override;
  ZxOccBrepModel* GetOccModel() const { return m_model; }

private:
  ZxOccBrepModel* m_model;
};

class ZX_KERNEL_API ZxOccBrepModel : public ZxBrepModel
{
public:
  // A model over shape (a solid, a shell, a compound...). With copy set the model takes a copy
  // of the shape, so that meshing or moving it never changes another model sharing its
  // geometry. Null when memory is exhausted or the modelling kernel fails. With original set,
  // shape is a copy of the original's shape and takes its solid flag instead of checking its
  // validity again.
  static ZxOccBrepModel* Create(const TopoDS_Shape& shape, bool copy = true,
                                const ZxOccBrepModel* original = nullptr);
  ~ZxOccBrepModel() override;

  bool IsSolid() const override { return m_isSolid; }
  bool IsClosed() const override { return m_isClosed; }
  bool IsSurface() const override { return !m_hasSolid; }
  double GetScaleFactor() const override { return m_scaleFactor; }
  int SetScaleFactor(double scale) override;
  int GetFaceCount() const override { return int(m_faces.GetCount()); }
  int GetFace(int k, ZxPtr<ZxFace>& face) const override;
  ZxPtr<ZxShell> GetShell() const override { return ZxPtr<ZxShell>(m_shell.Get()); }
  int GetPlacedFace(int k, const ZxMatrix* placement, ZxPtr<ZxFace>& face) const override;
  double GetTolerance() const override;
  int ComputeBox(ZxgBoundingBox& box, int options) const override;
  int Tessellate(ZxGraphicParameters& parameters) override;
  ZxBody* GetBody() const override { return m_body.Get(); }
  // The model's B-rep data: its shape, checked by the modelling kernel's analyser.
  ZxPtr<ZxBrepData> GetBrepData() const override;
  // A body over a copy of the shape (BRepBuilderAPI_Copy) and a model of its own.
  int CreateBody(ZxBody*& out) const override;

  const TopoDS_Shape& GetShape() const { return m_shape; }
  const TopTools_IndexedMapOfShape& GetFaceMap() const { return m_faceMap; }
  const TopTools_IndexedMapOfShape& GetEdgeMap() const { return m_edgeMap; }
  ZxOccFace* GetOccFace(int k) const { return static_cast<ZxOccFace*>(m_faces[k].Get()); }
  ZxOccEdge* GetOccEdge(int k) const { return static_cast<ZxOccEdge*>(m_edges[k].Get()); }
  // Largest tolerance of the shape's vertices, edges and faces.
  double GetShapeTolerance() const { return m_shapeTolerance; }

private:
  ZxOccBrepModel() = default;
  int Build(const TopoDS_Shape& shape, const ZxOccBrepModel* original);

  TopoDS_Shape m_shape;
  TopTools_IndexedMapOfShape m_faceMap;
  TopTools_IndexedMapOfShape m_edgeMap;
  TopTools_IndexedMapOfShape m_vertexMap;
  ZxPtr<ZxOccShell> m_shell;
  ZxPtr<ZxBody> m_body;
  ZxSArray<ZxPtr<ZxFace>> m_faces;
  ZxSArray<ZxPtr<ZxOccEdge>> m_edges;
  ZxSArray<ZxPtr<ZxOccVertex>> m_vertices;
  bool m_isSolid = false;
  bool m_isClosed = false;
  bool m_hasSolid = false;
  double m_scaleFactor = 1.0;
  double m_shapeTolerance = 0.0;
};
} // namespace zx::occ
