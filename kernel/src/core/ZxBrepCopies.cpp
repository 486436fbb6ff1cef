// Copies of a model's geometry for the properties report: the faces' surfaces, bodies over copied
// topology, the faces' trim curves, and the closure test of B-spline surfaces.
#include <unordered_set>

#include <zx/brep/ZxBody.h>
#include <zx/brep/ZxBrepModel.h>
#include <zx/brep/ZxTopology.h>
#include <zx/curves/ZxgCurve.h>
#include <zx/surfaces/ZxgBSplineSurface.h>
#include <zx/surfaces/ZxgSurface.h>

// Entry k belongs to face k: the list is sized first, and a face that can't be read, or has no
// surface, leaves its entry null instead of shifting the later ones. GetFaces, in contrast, leaves
// such faces out.
int ZxBrepModel::GetSurfaces(ZxSArray<ZxPtr<ZxgSurface>>& surfaces) const
{
  surfaces.RemoveAll();
  const int count = GetFaceCount();
  if (count <= 0)
    return -1;
  surfaces.SetSize(std::uint32_t(count));
  for (int k = 0; k < count; ++k)
  {
    ZxPtr<ZxFace> face;
    if (GetFace(k, face) == 0)
      surfaces[k] = face->CreateBasisSurface(1);
  }
  return 0;
}

ZxBody* ZxBody::CreateOwning(ZxBrepModel* model)
{
  if (model == nullptr)
    return nullptr;
  ZxBody* body = new ZxBody(model);
  // The counted reference keeps the model alive for as long as the body lives.
  if (body != nullptr)
    body->m_ownedModel = ZxPtr<ZxRepresentationItem>(model);
  return body;
}

int ZxBody::GetFaces(ZxSArray<ZxPtr<ZxFace>>& faces, int flag) const
{
  (void)flag;
  faces.RemoveAll();
  if (m_model == nullptr)
    return -1;
  const int count = m_model->GetFaceCount();
  for (int k = 0; k < count; ++k)
  {
    ZxPtr<ZxFace> face;
    if (m_model->GetFace(k, face) == 0)
      faces.Add(face);
  }
  return 0;
}

// Walks faces, loops and coedges and lists an edge where it is first met. Neighbouring faces reach
// their common edge through separate coedges, so the set filters the repeats: a box has 6 x 4 = 24
// coedges and gives 12 edges. A face whose loops can't be read is passed over.
int ZxBody::GetEdges(ZxSArray<ZxPtr<ZxEdge>>& edges, int flag) const
{
  (void)flag;
  edges.RemoveAll();
  ZxSArray<ZxPtr<ZxFace>> faces;
  if (GetFaces(faces) != 0)
    return -1;
  std::unordered_set<const ZxEdge*> seen;
  for (const ZxPtr<ZxFace>& face : faces)
  {
    ZxSArray<ZxPtr<ZxLoop>> loops;
    if (face->GetLoops(loops) != 0)
      continue;
    for (const ZxPtr<ZxLoop>& loop : loops)
    {
      ZxSArray<ZxPtr<ZxCoEdge>> coedges;
      if (loop.IsNull() || loop->GetCoEdges(coedges) != 0)
        continue;
      for (const ZxPtr<ZxCoEdge>& coedge : coedges)
      {
        ZxEdge* edge = coedge.IsNull() ? nullptr : coedge->GetEdge();
        if (edge != nullptr && seen.insert(edge).second)
          edges.Add(ZxPtr<ZxEdge>(edge));
      }
    }
  }
  return 0;
}

int ZxBody::GetVertices(ZxSArray<ZxPtr<ZxVertex>>& vertices, int flag) const
{
  (void)flag;
  vertices.RemoveAll();
  ZxSArray<ZxPtr<ZxEdge>> edges;
  if (GetEdges(edges) != 0)
    return -1;
  std::unordered_set<const ZxVertex*> seen;
  for (const ZxPtr<ZxEdge>& edge : edges)
  {
    // An end the edge doesn't deliver stays null and is skipped below. A closed edge names one
    // vertex twice, and the set lets it through once.
    ZxPtr<ZxVertex> ends[2];
    edge->GetStartVertex(ends[0]);
    edge->GetEndVertex(ends[1]);
    for (const ZxPtr<ZxVertex>& v : ends)
      if (!v.IsNull() && seen.insert(v.Get()).second)
        vertices.Add(v);
  }
  return 0;
}

int ZxBody::Invalidate(int flag)
{
  (void)flag;
  return 0;
}

ZxgSurface* ZxFace::CreateBasisSurface(int flag) const
{
  (void)flag;
  const ZxgSurface* surface = GetSurface();
  return surface != nullptr ? surface->Clone() : nullptr;
}

// curves and senses run in parallel, and loopSizes cuts them into loops: four outer edges and a
// circular hole give {4, 1} with five curves. A loop without curves gets no size, so positions in
// loopSizes can differ from loop numbers. A face whose loops can't be read answers 0 with empty
// lists.
int ZxFace::GetTrimCurves3d(ZxTArray<int>& loopSizes, ZxSArray<ZxPtr<ZxgCurve>>& curves, ZxTArray<bool>& senses,
                            int flag) const
{
  (void)flag;
  loopSizes.SetSize(0);
  curves.RemoveAll();
  senses.SetSize(0);
  ZxSArray<ZxPtr<ZxLoop>> loops;
  if (GetLoops(loops) != 0)
    return 0;
  for (const ZxPtr<ZxLoop>& loop : loops)
  {
    ZxSArray<ZxPtr<ZxCoEdge>> coedges;
    if (loop.IsNull() || loop->GetCoEdges(coedges) != 0)
      continue;
    int size = 0;
    for (const ZxPtr<ZxCoEdge>& coedge : coedges)
    {
      const ZxEdge* edge = coedge.IsNull() ? nullptr : coedge->GetEdge();
      ZxPtr<ZxgCurve> curve;
      if (edge == nullptr || edge->GetCurve(curve) != 0 || curve.IsNull())
        continue;  // a degenerate edge has no curve
      curves.Add(curve);
      senses.Add(!coedge->IsReversed());
      ++size;
    }
    if (size > 0)
      loopSizes.Add(size);
  }
  return 0;
}

int ZxFace::GetTrimCurvesUV(ZxTArray<int>& loopSizes, ZxSArray<ZxPtr<ZxgCurve>>& curves, ZxTArray<bool>& senses,
                            int flag) const
{
  (void)flag;
  loopSizes.SetSize(0);
  curves.RemoveAll();
  senses.SetSize(0);
  return 0;
}

// Answers 1 when the first and last control points agree all along the border, 0 at the first pair
// that differs. Point (i, j) lies at i * nv + j: with nu = 4 and nv = 3, direction 1 compares
// points 0 to 2 with 9 to 11, and direction 0 compares 0, 3, 6, 9 with 2, 5, 8, 11.
int ZxgBSplineSurface::TestDirection(int direction) const
{
  if (m_nu <= 0 || m_nv <= 0 || (direction != 0 && direction != 1))
    return -1;
  // Direction 1 (U): row i = 0 against row nu - 1; direction 0 (V): column 0 against nv - 1.
  const int rows = direction == 1 ? m_nv : m_nu;
  for (int k = 0; k < rows; ++k)
  {
    const ZxgVector3d& first = direction == 1 ? m_points[k] : m_points[k * m_nv];
    const ZxgVector3d& last = direction == 1 ? m_points[(m_nu - 1) * m_nv + k] : m_points[k * m_nv + m_nv - 1];
    if (!(first == last))
      return 0;
  }
  return 1;
}
