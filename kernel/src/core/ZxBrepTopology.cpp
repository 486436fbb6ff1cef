/*
 * Gives the topology and model classes their default answers, mostly -1 for a query the concrete
 * class does not support, and builds face lookup on top of them. A ZxFaceMap takes a model and an
 * optional placement, sizes a table of slots from the face count, and fills a slot the first time
 * its face is requested through GetPlacedFace. The free intersection functions check their
 * pointers and then pass the work to the face itself.
 */
#include <zx/brep/ZxBrepModel.h>
#include <zx/curves/ZxgCurve.h>
#include <zx/brep/ZxExactServices.h>
#include <zx/brep/ZxFaceMap.h>
#include <zx/brep/ZxTopology.h>
#include <zx/model/ZxTransformation3d.h>

// ---- topology defaults -------------------------------------------------------------------------

int ZxEdge::GetStartVertex(ZxPtr<ZxVertex>&) const { return -1; }
int ZxEdge::GetEndVertex(ZxPtr<ZxVertex>&) const { return -1; }

int ZxEdge::GetCurve(ZxPtr<ZxgCurve>& curve) const
{
  curve.Release();
  return -1;
}

// The surface pointer outlives the local face list, so it relies on the shell keeping its faces
// alive. A shell that does not override GetFaces gives null here.
const ZxgSurface* ZxShell::GetFace(int faceIndex, int, int) const
{
  ZxSArray<ZxPtr<ZxFace>> faces;
  if (GetFaces(faces, nullptr) != 0 || faceIndex < 0 || faceIndex >= int(faces.GetCount()))
    return nullptr;
  return faces[faceIndex].IsNull() ? nullptr : faces[faceIndex]->GetSurface();
}

int ZxCoEdge::GetMates(bool, ZxSArray<ZxPtr<ZxCoEdge>>& mates, ZxTArray<ZxFace*>& faces) const
{
  mates.RemoveAll();
  faces.RemoveAll();
  return -1;
}

int ZxLoop::GetCoEdges(ZxSArray<ZxPtr<ZxCoEdge>>& coedges) const
{
  coedges.RemoveAll();
  return -1;
}

// A face that is not subdivided counts as its own single piece, so callers can loop over pieces
// without a special case.
int ZxFace::GetPieces(ZxSArray<ZxPtr<ZxFace>>& pieces) const
{
  pieces.RemoveAll();
  pieces.Add(ZxPtr<ZxFace>(const_cast<ZxFace*>(this)));
  return 0;
}

int ZxFace::GetLoops(ZxSArray<ZxPtr<ZxLoop>>& loops) const
{
  loops.RemoveAll();
  return -1;
}

// The curve and auxiliary arrays stay as the caller passed them, so go by the return code and not
// by their being empty.
int ZxFace::IntersectPiece(const ZxFace&, bool, bool, bool, bool, double, double, ZxSArray<ZxPtr<ZxgCurve>>&,
                           ZxSArray<ZxPtr<ZxgCountedObject>>&, int& contact) const
{
  contact = ZxContact_None;
  return -1;
}

int ZxFace::IntersectWithPlane(const ZxgVector3d&, const ZxgVector3d&, double, double, ZxMapPtrToPtr*,
                               ZxSArray<ZxPtr<ZxgCurve>>&) const
{
  return -1;
}

int ZxShell::GetFaces(ZxSArray<ZxPtr<ZxFace>>& faces, ZxTArray<signed char>* orientations) const
{
  faces.RemoveAll();
  if (orientations != nullptr)
    orientations->RemoveAll();
  return -1;
}

int ZxShell::ComputeBoundingBox(int, ZxgBoundingBox& box) const
{
  box.SetEmpty();
  return -1;
}

// ---- model ---------------------------------------------------------------------------------------

int ZxBrepModel::GetFace(int, ZxPtr<ZxFace>& face) const
{
  face.Release();
  return -1;
}

// Drops the status code; a null handle is the caller's sign of failure.
ZxPtr<ZxFace> ZxBrepModel::GetFaceItem(int k) const
{
  ZxPtr<ZxFace> face;
  GetFace(k, face);
  return face;
}

int ZxBrepModel::GetFaceContainer(ZxPtr<ZxShell>& container) const
{
  container = GetShell();
  return container.IsNull() ? -1 : 0;
}

// Without a shell nothing else would clear the outputs, so it is done here to keep old faces from
// being taken for a result.
int ZxBrepModel::GetFaces(ZxSArray<ZxPtr<ZxFace>>& faces, ZxTArray<signed char>* orientations) const
{
  ZxPtr<ZxShell> shell = GetShell();
  if (shell.IsNull())
  {
    faces.RemoveAll();
    if (orientations != nullptr)
      orientations->RemoveAll();
    return -1;
  }
  return shell->GetFaces(faces, orientations);
}

// The default handles just the unplaced case. A model that can position its faces has to override
// this, or lookups with a matrix fail.
int ZxBrepModel::GetPlacedFace(int k, const ZxMatrix* placement, ZxPtr<ZxFace>& face) const
{
  if (placement == nullptr)
    return GetFace(k, face);
  face.Release();
  return -1;
}

// ---- face map ------------------------------------------------------------------------------------

ZxFaceMap::ZxFaceMap(const ZxRepresentationItem* model, const ZxTransformation3d* placement, double linearTolerance,
                     const ZxFaceMapOptions*)
    : m_linearTolerance(linearTolerance)
{
  // An item of another kind leaves m_model null; the map then reports zero faces and GetFace
  // returns -1.
  if (model != nullptr && model->IsKindOf(ZxTypeId_BrepModel))
    m_model = const_cast<ZxBrepModel*>(static_cast<const ZxBrepModel*>(model));
  if (placement != nullptr)
  {
    placement->GetMatrix(m_matrix);
    m_hasPlacement = true;
  }
  // The table size is fixed here, and GetFace checks indices against it, not against the model's
  // current count. The test above zero also keeps a negative count from turning into a huge
  // unsigned size.
  const int count = NumberOfFaces();
  if (count > 0)
    m_faces.SetSize(std::uint32_t(count));
}

ZxFaceMap::~ZxFaceMap() = default;

int ZxFaceMap::NumberOfFaces() const { return m_model.IsNull() ? 0 : m_model->GetFaceCount(); }

int ZxFaceMap::GetFace(int index, ZxPtr<ZxFace>& face) const
{
  // This check also protects the m_model access below, since a map without a model has an empty
  // table.
  if (index < 0 || std::uint32_t(index) >= m_faces.GetCount())
  {
    face.Release();
    return -1;
  }
  // The slot is a reference into the table, so a successful fetch is cached for later calls. After
  // a failure it is released, and the next call tries again.
  ZxPtr<ZxFace>& slot = m_faces[index];
  if (slot.IsNull() && m_model->GetPlacedFace(index, GetMatrix(), slot) != 0)
  {
    slot.Release();
    face.Release();
    return -1;
  }
  face = slot;
  return face.IsNull() ? -1 : 0;
}

// Asks the model directly, so the face comes without the map's placement and is not cached. The
// shell argument is written on success alone.
ZxFace* ZxFaceMap::GetBrepFace(int index, ZxShell*& shell) const
{
  if (m_model.IsNull())
    return nullptr;
  ZxPtr<ZxFace> face;
  if (m_model->GetFace(index, face) != 0 || face.IsNull())
    return nullptr;
  shell = face->GetShell();
  // The model keeps its faces for its life: the pointer stays valid after the handle is gone.
  return face.Get();
}

// ---- exact services ------------------------------------------------------------------------------

int IntersectFacePieces(const ZxFace* piece1, const ZxFace* piece2, bool polyBrepMode, bool faceMode,
                        bool orientation1, bool orientation2, double linearTolerance, double angularToleranceDegrees,
                        ZxSArray<ZxPtr<ZxgCurve>>& curves, ZxSArray<ZxPtr<ZxgCountedObject>>& auxiliary, int& contact)
{
  // Set before the null check so that contact has a defined value on the early return too.
  contact = ZxContact_None;
  if (piece1 == nullptr || piece2 == nullptr)
    return -1;
  return piece1->IntersectPiece(*piece2, polyBrepMode, faceMode, orientation1, orientation2, linearTolerance,
                                angularToleranceDegrees, curves, auxiliary, contact);
}

int IntersectPlaneWithFace(const ZxFace* face, const ZxgVector3d& origin, const ZxgVector3d& normal,
                           double toleranceFactor, double angularTolerance, ZxMapPtrToPtr* shared,
                           ZxSArray<ZxPtr<ZxgCurve>>& curves)
{
  if (face == nullptr)
    return -1;
  return face->IntersectWithPlane(origin, normal, toleranceFactor, angularTolerance, shared, curves);
}

// A model has one surface to offer when it has exactly one face; with zero or several the answer
// is null.
const ZxgSurface* ZxBrepModel::GetSurface() const
{
  if (GetFaceCount() != 1)
    return nullptr;
  ZxPtr<ZxFace> face;
  if (GetFace(0, face) != 0 || face.IsNull())
    return nullptr;
  return face->GetSurface();
}
