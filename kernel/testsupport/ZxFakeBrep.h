#pragma once
// A scripted test double of the B-rep interfaces: models with N faces whose exact answers
// (faces, pieces, piece intersections, plane cuts, tessellations) are chosen by the test, with
// counters and a log of the calls. It lets driver logic be tested without geometry.
#include <map>
#include <utility>
#include <tuple>
#include <vector>

#include <zx/brep/ZxBody.h>
#include <zx/brep/ZxBrepModel.h>
#include <zx/brep/ZxExactServices.h>
#include <zx/containers/ZxPtr.h>
#include <zx/containers/ZxSArray.h>
#include <zx/containers/ZxTStructArray.h>
#include <zx/curves/ZxgCurve.h>
#include <zx/geom/ZxMatrix.h>

class ZxFakeBrepModel;

// A scripted answer of IntersectFacePieces or of a plane cut.
struct ZxFakeExactAnswer
{
  int status = 0;
  int contact = ZxContact_None;
  std::vector<ZxPtr<ZxgCurve>> curves;
  // Plane cuts: per curve, the id of the model edge it runs along when that edge lies in the
  // plane (-1 or missing: none). Through the shared map, such a curve is handed out only by the
  // first face cut that gives it.
  std::vector<int> inPlaneEdges;
};

// One plane cut as the double saw it.
struct ZxFakePlaneCall
{
  int face = -1;
  ZxgVector3d origin;
  ZxgVector3d normal;
  double toleranceFactor = 0.0;
  double angularTolerance = 0.0;
  bool shared = false;
};

class ZxFakeLoop;

// An edge of a scripted model shared by the coedges of the faces that use it.
class ZxFakeEdge : public ZxEdge
{
public:
  ZxFakeEdge(int index, double tolerance) : m_index(index), m_tolerance(tolerance) {}
  int GetIndex() const override { return m_index; }
  double GetTolerance() const { return m_tolerance; }
  std::vector<ZxCoEdge*> uses;  // not counted: the loops hold them

private:
  int m_index;
  double m_tolerance;
};

class ZxFakeCoEdge : public ZxCoEdge
{
public:
  ZxFakeCoEdge(ZxFakeEdge* edge, ZxFakeLoop* loop) : m_edge(edge), m_loop(loop) {}
  ZxEdge* GetEdge() const override { return m_edge.Get(); }
  ZxLoop* GetLoop() const override;
  int GetMates(bool flag, ZxSArray<ZxPtr<ZxCoEdge>>& mates, ZxTArray<ZxFace*>& faces) const override;
  double GetTolerance() const override { return m_edge->GetTolerance(); }

private:
  ZxPtr<ZxFakeEdge> m_edge;
  ZxFakeLoop* m_loop;
};

class ZxFakeLoop : public ZxLoop
{
public:
  explicit ZxFakeLoop(ZxFace* face) : m_face(face) {}
  int GetCoEdges(ZxSArray<ZxPtr<ZxCoEdge>>& coedges) const override
  {
    coedges = m_coedges;
    return 0;
  }
  ZxFace* GetFace() const override { return m_face; }
  ZxSArray<ZxPtr<ZxCoEdge>> m_coedges;

private:
  ZxFace* m_face;
};

// One IntersectFacePieces call as the double saw it.
// A scripted answer of a face's exact distance to a point (candidate points) or to a face of
// another model (point pairs, this face's point first).
struct ZxFakeDistanceAnswer
{
  int status = 0;
  std::vector<ZxgVector3d> points;
};

struct ZxFakePieceCall
{
  int face1 = -1, piece1 = -1, face2 = -1, piece2 = -1;
  bool polyBrepMode = false, faceMode = false, orientation1 = false, orientation2 = false;
  double linearTolerance = 0.0, angularTolerance = 0.0;
};

// A face (or a piece of one, or a face placed by a face map) of a scripted model.
class ZxFakeFace : public ZxFace
{
public:
  ZxFakeFace(ZxFakeBrepModel* model, int index, int piece, const ZxFakeFace* original, const ZxMatrix* placement);

  int GetPieces(ZxSArray<ZxPtr<ZxFace>>& pieces) const override;
  const void* GetReference() const override { return m_original != nullptr ? m_original : this; }
  int GetIndex() const override { return m_index; }
  signed char GetOrientation() const override;
  ZxShell* GetShell() const override;
  int GetLoops(ZxSArray<ZxPtr<ZxLoop>>& loops) const override;
  int IntersectPiece(const ZxFace& other, bool polyBrepMode, bool faceMode, bool orientation1, bool orientation2,
                     double linearTolerance, double angularToleranceDegrees, ZxSArray<ZxPtr<ZxgCurve>>& curves,
                     ZxSArray<ZxPtr<ZxgCountedObject>>& auxiliary, int& contact) const override;
  int IntersectWithPlane(const ZxgVector3d& origin, const ZxgVector3d& normal, double toleranceFactor,
                         double angularTolerance, ZxMapPtrToPtr* shared,
                         ZxSArray<ZxPtr<ZxgCurve>>& curves) const override;
  int Tessellate(ZxGraphicParameters& parameters) override;
  int ComputeDistanceToPoint(const double point[3], double linearTolerance,
                             ZxTStructArray<ZxgVector3d>& points) const override;
  int ComputeDistanceToFace(const ZxFace& other, double linearTolerance,
                            ZxTStructArray<ZxgVector3d>& pairs) const override;
  int ComputeDistanceToCurve(const ZxCurveDistanceData& curve, const ZxgInterval& interval, double linearTolerance,
                             ZxTStructArray<ZxgVector3d>& pairs) const override;

  int GetPieceIndex() const { return m_piece; }
  bool IsPlaced() const { return m_hasPlacement; }
  const ZxMatrix& GetPlacementMatrix() const { return m_placement; }
  ZxFakeBrepModel* GetModel() const { return m_model; }

private:
  ZxFakeBrepModel* m_model;
  int m_index;
  int m_piece;
  const ZxFakeFace* m_original;
  ZxMatrix m_placement;
  bool m_hasPlacement = false;
};

class ZxFakeShell : public ZxShell
{
public:
  explicit ZxFakeShell(ZxFakeBrepModel* model) : m_model(model) {}
  int GetFaces(ZxSArray<ZxPtr<ZxFace>>& faces, ZxTArray<signed char>* orientations) const override;
  int GetFaceCount() const override;
  ZxBrepModel* GetModel() const override;

private:
  ZxFakeBrepModel* m_model;
};

class ZxFakeBrepModel : public ZxBrepModel
{
public:
  // A model of faceCount faces (orientation code 0 each, one piece each), closed and solid as
  // told. Faces live as long as the model.
  explicit ZxFakeBrepModel(int faceCount, bool solid = true);
  ~ZxFakeBrepModel() override;

  // ---- scripting ------------------------------------------------------------------------------
  void SetOrientation(int face, signed char code) { m_orientations[std::size_t(face)] = code; }
  // GetFace and the face maps answer -1 for this face.
  void FailFace(int face) { m_failing[std::size_t(face)] = true; }
  // Number of pieces GetPieces answers for the face (0: none, which a driver must refuse).
  void SetPieceCount(int face, int count) { m_pieceCounts[std::size_t(face)] = count; }
  // The answer of IntersectFacePieces for (face1, piece1) of this model against (face2, piece2)
  // of the other model; pairs without a script answer 0, no curve, no contact.
  void ScriptPieces(int face1, int piece1, int face2, int piece2, const ZxFakeExactAnswer& answer)
  {
    m_pieceAnswers[{face1, piece1, face2, piece2}] = answer;
  }
  // Answers of successive plane cuts of the face, in order; the last one repeats.
  void ScriptPlaneCut(int face, const ZxFakeExactAnswer& answer) { m_planeAnswers[face].push_back(answer); }
  // The answer of ZxFace::DistanceToPoint for the face; unscripted faces answer -1.
  void ScriptPointDistance(int face, const ZxFakeDistanceAnswer& answer) { m_pointAnswers[face] = answer; }
  // The answer of ZxFace::DistanceToFace for the face against face2 of the other model;
  // unscripted pairs answer -1.
  void ScriptFaceDistance(int face, int face2, const ZxFakeDistanceAnswer& answer)
  {
    m_faceAnswers[{face, face2}] = answer;
  }
  // The answer of ZxFace::DistanceToCurve for the face (pairs: face point, curve point);
  // unscripted faces answer -1.
  void ScriptCurveDistance(int face, const ZxFakeDistanceAnswer& answer) { m_curveAnswers[face] = answer; }
  // Status of Tessellate (of the model or a face); on success every face gets an element.
  void SetTessellateStatus(int status) { m_tessellateStatus = status; }
  // The model's body: one from the start for a model with faces; false removes it (a model
  // without shape), true makes a new one.
  void SetHasBody(bool has) { m_body = has ? new ZxBody(this) : nullptr; }
  // A new edge shared by faceA and faceB (equal for a seam), with its tolerance: each face gets a
  // coedge of it in its one loop. Answers the edge id (0, 1, ... in order).
  int AddSharedEdge(int faceA, int faceB, double tolerance);
  // The model's linear tolerance and length scale factor.
  void SetTolerance(double tolerance) { m_tolerance = tolerance; }
  int SetScaleFactor(double factor) override
  {
    m_scaleFactor = factor;
    return 0;
  }

  // ---- counters and logs ----------------------------------------------------------------------
  int getFaceCalls = 0;
  int placedFaceCalls = 0;
  int pieceCalls = 0;
  int tessellateCalls = 0;
  std::vector<ZxFakePieceCall> pieceLog;
  std::vector<double> planeCutFactors;  // tolerance factor of every plane cut, in call order
  std::vector<ZxFakePlaneCall> planeLog;  // every plane cut, in call order
  mutable std::vector<int> pointDistanceFaces;  // face of every DistanceToPoint call, in call order
  mutable std::vector<std::pair<int, int>> faceDistanceFaces;  // faces of every DistanceToFace call
  mutable std::vector<int> curveDistanceFaces;  // face of every DistanceToCurve call, in call order

  // ---- the model ------------------------------------------------------------------------------
  bool IsSolid() const override { return m_solid; }
  bool IsClosed() const override { return m_solid; }
  int GetFaceCount() const override { return int(m_faces.size()); }
  int GetFace(int k, ZxPtr<ZxFace>& face) const override;
  ZxPtr<ZxShell> GetShell() const override { return ZxPtr<ZxShell>(m_shell.Get()); }
  int GetPlacedFace(int k, const ZxMatrix* placement, ZxPtr<ZxFace>& face) const override;
  int Tessellate(ZxGraphicParameters& parameters) override;
  ZxBody* GetBody() const override { return m_body.Get(); }
  double GetTolerance() const override { return m_tolerance; }
  double GetScaleFactor() const override { return m_scaleFactor; }

  // Used by the faces.
  ZxFakeLoop* GetLoopOf(int face) const
  {
    return std::size_t(face) < m_loops.size() ? m_loops[std::size_t(face)].Get() : nullptr;
  }
  int CountPieces(int face) const { return m_pieceCounts[std::size_t(face)]; }
  signed char OrientationOf(int face) const { return m_orientations[std::size_t(face)]; }
  ZxFakeShell* GetFakeShell() const { return m_shell.Get(); }
  const ZxFakeExactAnswer* FindPieceAnswer(int face1, int piece1, int face2, int piece2) const;
  const ZxFakeExactAnswer* NextPlaneAnswer(int face);
  const ZxFakeDistanceAnswer* FindPointDistance(int face) const;
  const ZxFakeDistanceAnswer* FindFaceDistance(int face, int face2) const;
  const ZxFakeDistanceAnswer* FindCurveDistance(int face) const
  {
    const auto found = m_curveAnswers.find(face);
    return found == m_curveAnswers.end() ? nullptr : &found->second;
  }
  int TessellateFaces(ZxGraphicParameters& parameters, int onlyFace);

private:
  bool m_solid;
  ZxPtr<ZxFakeShell> m_shell;
  ZxPtr<ZxBody> m_body;
  std::vector<ZxPtr<ZxFakeLoop>> m_loops;  // one per face, made on the first shared edge
  int m_edgeCount = 0;
  double m_tolerance = 1e-7;
  double m_scaleFactor = 1.0;
  std::vector<ZxPtr<ZxFakeFace>> m_faces;
  std::vector<signed char> m_orientations;
  std::vector<bool> m_failing;
  std::vector<int> m_pieceCounts;
  std::map<std::tuple<int, int, int, int>, ZxFakeExactAnswer> m_pieceAnswers;
  std::map<int, std::vector<ZxFakeExactAnswer>> m_planeAnswers;
  std::map<int, std::size_t> m_planeCalls;
  std::map<int, ZxFakeDistanceAnswer> m_pointAnswers;
  std::map<std::pair<int, int>, ZxFakeDistanceAnswer> m_faceAnswers;
  std::map<int, ZxFakeDistanceAnswer> m_curveAnswers;
  int m_tessellateStatus = 0;
};
