/*
 * Plays a boundary model from prepared answers, without computing any geometry. Faces and the
 * shell keep a pointer to their model and pass requests on to it, identifying a face by its index.
 * The model looks up the answer stored for that index, or for a pair of faces or pieces, while
 * counters and logs in it record what was asked. Those records and the per-face position in the
 * plane answers are shared state, so the order of calls matters. Shared edges have to be added
 * before loops and mates can be queried.
 */
#include "ZxFakeBrep.h"

#include <cstdint>

#include <zx/containers/ZxMapPtrToPtr.h>

#include <zx/tess/ZxGraphicParameters.h>
#include <zx/tess/ZxPoolOfPoints.h>
#include <zx/tess/ZxTessData.h>

// ---- faces ---------------------------------------------------------------------------------------

ZxFakeFace::ZxFakeFace(ZxFakeBrepModel* model, int index, int piece, const ZxFakeFace* original,
                       const ZxMatrix* placement)
    : m_model(model), m_index(index), m_piece(piece), m_original(original)
{
  // The matrix is copied, so the caller's need not outlive the face; without one, m_hasPlacement
  // tells GetPieces to pass null on.
  if (placement != nullptr)
  {
    m_placement = *placement;
    m_hasPlacement = true;
  }
}

// Each call makes new piece objects numbered from 0, with this face's index and placement and this
// face as their original. The count comes from the model by index, so asking a piece gives the
// same number of pieces again.
int ZxFakeFace::GetPieces(ZxSArray<ZxPtr<ZxFace>>& pieces) const
{
  pieces.RemoveAll();
  const int count = m_model->CountPieces(m_index);
  for (int p = 0; p < count; ++p)
  {
    ZxPtr<ZxFace> piece(new ZxFakeFace(m_model, m_index, p, this, m_hasPlacement ? &m_placement : nullptr));
    pieces.Add(piece);
  }
  return 0;
}

signed char ZxFakeFace::GetOrientation() const { return m_model->OrientationOf(m_index); }

ZxShell* ZxFakeFace::GetShell() const { return m_model->GetFakeShell(); }

// The lookup key is ordered: an answer stored for face 1 piece 0 against face 2 piece 0 is not
// found when the two are swapped. A pair without an answer is a success with no curves and no
// contact, whereas a face of another class gives -1. The auxiliary list is emptied and stays
// empty.
int ZxFakeFace::IntersectPiece(const ZxFace& other, bool polyBrepMode, bool faceMode, bool orientation1,
                               bool orientation2, double linearTolerance, double angularToleranceDegrees,
                               ZxSArray<ZxPtr<ZxgCurve>>& curves, ZxSArray<ZxPtr<ZxgCountedObject>>& auxiliary,
                               int& contact) const
{
  curves.RemoveAll();
  auxiliary.RemoveAll();
  contact = ZxContact_None;
  const auto* second = dynamic_cast<const ZxFakeFace*>(&other);
  if (second == nullptr)
    return -1;
  // Counted and logged before the lookup, so pairs without an answer are recorded too; a face of
  // another class has already returned and is not.
  ++m_model->pieceCalls;
  ZxFakePieceCall call;
  call.face1 = m_index;
  call.piece1 = m_piece;
  call.face2 = second->m_index;
  call.piece2 = second->m_piece;
  call.polyBrepMode = polyBrepMode;
  call.faceMode = faceMode;
  call.orientation1 = orientation1;
  call.orientation2 = orientation2;
  call.linearTolerance = linearTolerance;
  call.angularTolerance = angularToleranceDegrees;
  m_model->pieceLog.push_back(call);
  const ZxFakeExactAnswer* answer = m_model->FindPieceAnswer(m_index, m_piece, second->m_index, second->m_piece);
  if (answer == nullptr)
    return 0;
  // Curves and contact are handed over even when the prepared status is a failure.
  for (const ZxPtr<ZxgCurve>& c : answer->curves)
    curves.Add(c);
  contact = answer->contact;
  return answer->status;
}

// Yields one loop or none; a face that no shared edge touches still succeeds, with an empty list.
int ZxFakeFace::GetLoops(ZxSArray<ZxPtr<ZxLoop>>& loops) const
{
  loops.RemoveAll();
  if (ZxFakeLoop* loop = m_model->GetLoopOf(m_index))
    loops.Add(ZxPtr<ZxLoop>(loop));
  return 0;
}

// Cuts through several faces can pass the same shared map, so that an edge lying in the plane is
// reported by one face alone. The first face to reach the edge claims it, and later faces leave
// its curve out. With a null map nothing is filtered.
int ZxFakeFace::IntersectWithPlane(const ZxgVector3d& origin, const ZxgVector3d& normal, double toleranceFactor,
                                   double angularTolerance, ZxMapPtrToPtr* shared,
                                   ZxSArray<ZxPtr<ZxgCurve>>& curves) const
{
  curves.RemoveAll();
  m_model->planeCutFactors.push_back(toleranceFactor);
  m_model->planeLog.push_back(
      ZxFakePlaneCall{m_index, origin, normal, toleranceFactor, angularTolerance, shared != nullptr});
  const ZxFakeExactAnswer* answer = m_model->NextPlaneAnswer(m_index);
  if (answer == nullptr)
    return 0;
  const void* owner = GetReference();
  for (std::size_t k = 0; k < answer->curves.size(); ++k)
  {
    // A curve beyond the end of inPlaneEdges, or with a negative entry there, belongs to no
    // in-plane edge and is passed on unfiltered.
    const int edge = k < answer->inPlaneEdges.size() ? answer->inPlaneEdges[k] : -1;
    if (edge >= 0 && shared != nullptr)
    {
      // Adding 1 keeps the key of edge 0 from being a null pointer: edge 0 becomes key 1, edge 3
      // key 4.
      void* key = reinterpret_cast<void*>(std::uintptr_t(edge) + 1);
      void* holder = nullptr;
      // A claim by the same owner does not block, so cutting the same face again with this map
      // still yields the curve.
      if (shared->Lookup(key, holder) && holder != owner)
        continue;
      (*shared)[key] = const_cast<void*>(owner);
    }
    curves.Add(answer->curves[k]);
  }
  return answer->status;
}

// ---- edges, coedges --------------------------------------------------------------------------------

ZxLoop* ZxFakeCoEdge::GetLoop() const { return m_loop; }

// The two lists run in parallel: faces[i] is the face on whose loop mates[i] lies. An edge with
// two uses gives one mate, and the flag is ignored.
int ZxFakeCoEdge::GetMates(bool, ZxSArray<ZxPtr<ZxCoEdge>>& mates, ZxTArray<ZxFace*>& faces) const
{
  mates.RemoveAll();
  faces.RemoveAll();
  for (ZxCoEdge* use : m_edge->uses)
  {
    if (use == this)
      continue;
    mates.Add(ZxPtr<ZxCoEdge>(use));
    faces.Add(use->GetLoop()->GetFace());
  }
  return 0;
}

int ZxFakeFace::Tessellate(ZxGraphicParameters& parameters) { return m_model->TessellateFaces(parameters, m_index); }

// Unlike the intersections, a missing answer is a failure here, -1. Points are appended without
// emptying the array first, and the point and the limit passed in play no part.
int ZxFakeFace::ComputeDistanceToPoint(const double*, double, ZxTStructArray<ZxgVector3d>& points) const
{
  m_model->pointDistanceFaces.push_back(m_index);
  const ZxFakeDistanceAnswer* answer = m_model->FindPointDistance(m_index);
  if (answer == nullptr)
    return -1;
  for (const ZxgVector3d& p : answer->points)
    points.Add(p);
  return answer->status;
}

// The pair is ordered, so an answer for faces (0, 1) does not serve (1, 0). The other face may be
// of any class, since only its index is read.
int ZxFakeFace::ComputeDistanceToFace(const ZxFace& other, double, ZxTStructArray<ZxgVector3d>& pairs) const
{
  const int face2 = other.GetIndex();
  m_model->faceDistanceFaces.emplace_back(m_index, face2);
  const ZxFakeDistanceAnswer* answer = m_model->FindFaceDistance(m_index, face2);
  if (answer == nullptr)
    return -1;
  for (const ZxgVector3d& p : answer->points)
    pairs.Add(p);
  return answer->status;
}

int ZxFakeFace::ComputeDistanceToCurve(const ZxCurveDistanceData&, const ZxgInterval&, double,
                                       ZxTStructArray<ZxgVector3d>& pairs) const
{
  m_model->curveDistanceFaces.push_back(m_index);
  const ZxFakeDistanceAnswer* answer = m_model->FindCurveDistance(m_index);
  if (answer == nullptr)
    return -1;
  for (const ZxgVector3d& p : answer->points)
    pairs.Add(p);
  return answer->status;
}

// ---- shell ---------------------------------------------------------------------------------------

int ZxFakeShell::GetFaces(ZxSArray<ZxPtr<ZxFace>>& faces, ZxTArray<signed char>* orientations) const
{
  faces.RemoveAll();
  if (orientations != nullptr)
    orientations->RemoveAll();
  for (int k = 0; k < m_model->GetFaceCount(); ++k)
  {
    ZxPtr<ZxFace> face;
    // The status is not looked at: a face set to fail comes back null and is added as such, so
    // position k in both lists still means face k. Each face fetched here also raises
    // getFaceCalls.
    m_model->GetFace(k, face);
    faces.Add(face);
    if (orientations != nullptr)
      orientations->Add(m_model->OrientationOf(k));
  }
  return 0;
}

int ZxFakeShell::GetFaceCount() const { return m_model->GetFaceCount(); }

ZxBrepModel* ZxFakeShell::GetModel() const { return m_model; }

// ---- model ---------------------------------------------------------------------------------------

ZxFakeBrepModel::ZxFakeBrepModel(int faceCount, bool solid) : m_solid(solid), m_shell(new ZxFakeShell(this))
{
  // The model's own faces are piece 0 with no original and no placement. The vectors filled below
  // have one entry per face, which lets later code index them by k once k is checked.
  for (int k = 0; k < faceCount; ++k)
    m_faces.emplace_back(new ZxFakeFace(this, k, 0, nullptr, nullptr));
  m_orientations.assign(std::size_t(faceCount), ZxFaceOrientation_Forward);
  m_failing.assign(std::size_t(faceCount), false);
  m_pieceCounts.assign(std::size_t(faceCount), 1);
  // A model without faces gets no body.
  if (faceCount > 0)
    m_body = new ZxBody(this);
}

ZxFakeBrepModel::~ZxFakeBrepModel() = default;

// Both indices must name existing faces, as they are not checked. Returns the new edge's number,
// counting from 0. Passing the same face twice puts two coedges in its one loop, and each is then
// the other's mate.
int ZxFakeBrepModel::AddSharedEdge(int faceA, int faceB, double tolerance)
{
  // Loop slots are made at the first shared edge, and a face's loop itself when an edge first
  // touches it; later edges add coedges to that same loop.
  if (m_loops.empty())
    m_loops.resize(m_faces.size());
  ZxPtr<ZxFakeEdge> edge(new ZxFakeEdge(m_edgeCount, tolerance));
  for (int face : {faceA, faceB})
  {
    ZxPtr<ZxFakeLoop>& loop = m_loops[std::size_t(face)];
    if (loop.IsNull())
      loop = new ZxFakeLoop(m_faces[std::size_t(face)].Get());
    ZxFakeCoEdge* coedge = new ZxFakeCoEdge(edge.Get(), loop.Get());
    loop->m_coedges.Add(ZxPtr<ZxCoEdge>(coedge));
    edge->uses.push_back(coedge);
  }
  return m_edgeCount++;
}

int ZxFakeBrepModel::GetFace(int k, ZxPtr<ZxFace>& face) const
{
  // Counted before the checks, so failed requests count too; the cast is needed because the method
  // is const.
  ++const_cast<ZxFakeBrepModel*>(this)->getFaceCalls;
  if (k < 0 || k >= GetFaceCount() || m_failing[std::size_t(k)])
  {
    face.Release();
    return -1;
  }
  face = ZxPtr<ZxFace>(m_faces[std::size_t(k)].Get());
  return 0;
}

int ZxFakeBrepModel::GetPlacedFace(int k, const ZxMatrix* placement, ZxPtr<ZxFace>& face) const
{
  ++const_cast<ZxFakeBrepModel*>(this)->placedFaceCalls;
  if (k < 0 || k >= GetFaceCount() || m_failing[std::size_t(k)])
  {
    face.Release();
    return -1;
  }
  // Without a placement the caller gets the model's own face object; with one, each call makes a
  // new face that points back to it as the original.
  if (placement == nullptr)
  {
    face = ZxPtr<ZxFace>(m_faces[std::size_t(k)].Get());
    return 0;
  }
  face = ZxPtr<ZxFace>(new ZxFakeFace(const_cast<ZxFakeBrepModel*>(this), k, 0, m_faces[std::size_t(k)].Get(),
                                      placement));
  return face.IsNull() ? -1 : 0;
}

const ZxFakeExactAnswer* ZxFakeBrepModel::FindPieceAnswer(int face1, int piece1, int face2, int piece2) const
{
  const auto found = m_pieceAnswers.find({face1, piece1, face2, piece2});
  return found == m_pieceAnswers.end() ? nullptr : &found->second;
}

const ZxFakeDistanceAnswer* ZxFakeBrepModel::FindPointDistance(int face) const
{
  const auto found = m_pointAnswers.find(face);
  return found != m_pointAnswers.end() ? &found->second : nullptr;
}

const ZxFakeDistanceAnswer* ZxFakeBrepModel::FindFaceDistance(int face, int face2) const
{
  const auto found = m_faceAnswers.find({face, face2});
  return found != m_faceAnswers.end() ? &found->second : nullptr;
}

// Hands out a face's answers in call order and then repeats the last: with two stored, successive
// calls give the first, the second, the second again. The position is kept per face and does not
// advance when the face has no answers.
const ZxFakeExactAnswer* ZxFakeBrepModel::NextPlaneAnswer(int face)
{
  const auto found = m_planeAnswers.find(face);
  if (found == m_planeAnswers.end() || found->second.empty())
    return nullptr;
  std::size_t& calls = m_planeCalls[face];
  const std::size_t index = calls < found->second.size() ? calls : found->second.size() - 1;
  ++calls;
  return &found->second[index];
}

int ZxFakeBrepModel::Tessellate(ZxGraphicParameters& parameters) { return TessellateFaces(parameters, -1); }

int ZxFakeBrepModel::TessellateFaces(ZxGraphicParameters& parameters, int onlyFace)
{
  ++tessellateCalls;
  // A prepared failure is counted, but leaves the caller's output untouched.
  if (m_tessellateStatus != 0)
    return m_tessellateStatus;
  // An array the caller supplies is reused, and its old elements are removed before the new pool
  // is set.
  if (parameters.output.IsNull())
    parameters.output = new ZxArrayOfTessData();
  ZxArrayOfTessData& output = *parameters.output;
  output.elements.RemoveAll();
  ZxPtr<ZxPoolOfPoints> pool(new ZxPoolOfPoints());
  output.SetHandle(pool.Get());
  // A non-negative onlyFace gives exactly one element, whichever face it names; -1 gives one per
  // face. The elements are built from the new pool and get no triangles here.
  const int count = onlyFace >= 0 ? 1 : GetFaceCount();
  for (int k = 0; k < count; ++k)
    output.elements.Add(ZxPtr<ZxTessData>(new ZxSolidFaceTessData(pool.Get())));
  return 0;
}
