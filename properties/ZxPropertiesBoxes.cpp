#include "properties/ZxPropertiesBoxes.h"

#include <cmath>
#include <memory>

#include <zx/brep/ZxBody.h>
#include <zx/brep/ZxBrepModel.h>
#include <zx/brep/ZxTopology.h>
#include <zx/curves/ZxgCurve.h>

#include <zx/containers/ZxTArray.h>
#include <zx/containers/ZxTStructArray.h>
#include <zx/geom/ZxMatrix.h>
#include <zx/surfaces/ZxgBSplineSurface.h>
#include <zx/tess/ZxAnySolidFaceTessData.h>

ZxAnyTessData* GetEntityTessellation(const ZxgObjectWithAdditionalData* entity)
{
  if (entity == nullptr)
    return nullptr;
  ZxPtr<ZxgCountedObject> data;
  if (entity->GetAdditionalData(data, ZxAdditionalDataKind_Tessellation) != 0 || data.IsNull())
    return nullptr;
  const auto* record = dynamic_cast<const ZxTessellationRecord*>(data.Get());
  if (record == nullptr || !record->IsKindOf(ZxTypeId_TessellationRecord))
    return nullptr;
  return record->GetTessellation();
}

void ComputeEntityBox(const ZxRepresentationItem* entity, ZxgBoundingBox& out, const int* faceIndex)
{
  out.SetEmpty();
  const ZxAnyTessData* tessellation = GetEntityTessellation(entity);
  if (tessellation == nullptr)
    return;
  ZxMatrix matrix;
  const ZxMatrix* placement = nullptr;
  if (entity->HasPlacement())
  {
    entity->GetPlacementMatrix(matrix);
    placement = &matrix;
  }
  ZxgBoundingBox box;
  int status = -1;
  if (faceIndex != nullptr && tessellation->IsKindOf(ZxTypeId_StoredTessData))
  {
    // One face of a stored tessellation: its face record's box.
    const ZxAnySolidFaceTessData* record = tessellation->GetSolidFaceTessData(*faceIndex);
    if (record != nullptr)
      status = tessellation->ComputeFaceBox(*record, box, placement);
  }
  else if (faceIndex == nullptr || tessellation->IsKindOf(ZxTypeId_TessData))
  {
    // The whole tessellation; a tessellation of one face is that face's whatever the index.
    status = tessellation->ComputeBox(box, placement);
  }
  if (status == 0 && box.IsValid())
    out = box;
}

int ComputeBSplineSurfaceBox(const ZxgSurface* surface, ZxgBoundingBox& out, bool& skip)
{
  out.SetEmpty();
  skip = surface != nullptr && surface->IsInfinite();
  if (surface == nullptr || !surface->IsKindOf(ZxTypeId_BSplineSurface))
    return -1;
  const auto& bspline = static_cast<const ZxgBSplineSurface&>(*surface);
  ZxTStructArray<ZxgVector3d> points;
  ZxTArray<double> weights, uKnots, vKnots;
  ZxTArray<int> uMultiplicities, vMultiplicities;
  int uDegree = 0, vDegree = 0;
  if (bspline.GetData(points, weights, uKnots, vKnots, uMultiplicities, vMultiplicities, uDegree, vDegree) != 0)
    return -1;
  for (const ZxgVector3d& p : points)
    out.AddPoint(p);
  return 0;
}

bool IsBoxTooLarge(const ZxgBoundingBox& box)
{
  const double limit = 1e8;
  return std::fabs(box.min.x) >= limit || std::fabs(box.min.y) >= limit || std::fabs(box.min.z) >= limit ||
         std::fabs(box.max.x) >= limit || std::fabs(box.max.y) >= limit || std::fabs(box.max.z) >= limit;
}

namespace
{
using ZxPropMatrix = ZxWriterDataProperties::ZxPropMatrix;

// The two moves of the model box: into the model by the placement (T1 with P's scales), then into
// the axis system by the inverted axis (T2 with its inverse scales).
struct ZxModelBoxMoves
{
  ZxModelBoxMoves(const ZxPropMatrix& placement, const ZxPropMatrix& inverseAxis)
    : s1(placement.Scale()), s2(inverseAxis.ScaleInv())
  {
    t1.Init(placement.location * placement.ScaleD(), placement.xAxis, placement.yAxis, 0);
    t2.Init(inverseAxis.location * s2.x, inverseAxis.xAxis, inverseAxis.yAxis, 0);
  }
  // False when the curve's kind cannot take a move: its box would not be the moved curve's.
  bool Move(ZxgCurve& curve) const { return curve.Transform(t1, &s1) == 0 && curve.Transform(t2, &s2) == 0; }
  bool Move(ZxgSurface& surface) const
  {
    return surface.Transform(t1, s1.AsArray()) == 0 && surface.Transform(t2, s2.AsArray()) == 0;
  }

  ZxgAxis2Placement t1, t2;
  ZxgVector3d s1, s2;
};

// One face pass: every analytic surface of finite domain by its box; B-spline surfaces by their
// control nets, without closedToo only those whose net closes in neither direction.
void AddSurfaceBoxes(const ZxSArray<ZxPtr<ZxgSurface>>& surfaces, bool closedToo, ZxgBoundingBox& w,
                     ZxgBoundingBox& out)
{
  for (const ZxPtr<ZxgSurface>& surface : surfaces)
  {
    if (!surface->IsKindOf(ZxTypeId_BSplineSurface))
    {
      if (!surface->IsInfinite() && surface->ComputeBox(surface->GetDomain(), w) == 0)
        out.AddBox(w);
      continue;
    }
    const auto& bspline = static_cast<const ZxgBSplineSurface&>(*surface);
    if (!closedToo && (bspline.TestDirection(1) == 1 || bspline.TestDirection(0) == 1))
      continue;
    bool skip = false;
    if (ComputeBSplineSurfaceBox(surface.Get(), w, skip) == 0 && !skip)
      out.AddBox(w);
  }
}
} // namespace

void ComputeModelBox(const ZxRepresentationItem* item, const ZxPropMatrix& placement, const ZxPropMatrix& axis,
                     ZxgBoundingBox& out)
{
  const auto* model = dynamic_cast<const ZxBrepModel*>(item);
  ZxBody* created = nullptr;
  if (model == nullptr || model->CreateBody(created) != 0 || created == nullptr)
    return;
  const std::unique_ptr<ZxBody> body(created);
  ZxPropMatrix inverse(axis);
  inverse.InvertScaled();
  const ZxModelBoxMoves moves(placement, inverse);

  out.SetEmpty();
  ZxSArray<ZxPtr<ZxVertex>> vertices;
  body->GetVertices(vertices, 0);
  for (const ZxPtr<ZxVertex>& vertex : vertices)
  {
    const double* p = vertex->GetPoint();
    if (p == nullptr)
      continue;
    ZxgVector3d q;
    placement.TransformPointScaled(ZxgVector3d(p), q);
    inverse.TransformPointScaledInv(q, q);
    out.AddPoint(q, true);
  }
  body->Invalidate(0);

  ZxgBoundingBox w;
  ZxSArray<ZxPtr<ZxEdge>> edges;
  body->GetEdges(edges, 0);
  for (const ZxPtr<ZxEdge>& edge : edges)
  {
    // Each edge answers a curve of its own (a copy): moving it leaves the body as it is.
    ZxPtr<ZxgCurve> curve;
    if (edge->GetCurve(curve) != 0 || curve.IsNull() || curve->IsKindOf(ZxTypeId_ParameterCurve))
      continue;
    if (!moves.Move(*curve))
      continue;
    if (curve->ComputeBox(curve->GetInterval(), w) == 0 && !IsBoxTooLarge(w))
      out.AddBox(w);
  }

  // Copies of the faces' surfaces, each moved once; both passes measure the same copies.
  ZxSArray<ZxPtr<ZxFace>> faces;
  body->GetFaces(faces, 0);
  ZxSArray<ZxPtr<ZxgSurface>> surfaces;
  for (const ZxPtr<ZxFace>& face : faces)
  {
    ZxPtr<ZxgSurface> surface(face->CreateBasisSurface(1));
    if (surface.IsNull())
      continue;
    if (moves.Move(*surface))
      surfaces.Add(surface);
    face->Invalidate();
  }
  AddSurfaceBoxes(surfaces, false, w, out);
  if (!out.IsValid() || !((out.max - out.min).Length() > 1e-12))
    AddSurfaceBoxes(surfaces, true, w, out);

  const double factor = model->GetUnitFactor();
  if (factor != 1.0 && out.IsValid())
  {
    const ZxgVector3d a = out.min * factor, b = out.max * factor;
    out = ZxgBoundingBox(ZxgVector3d(std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)),
                         ZxgVector3d(std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)));
  }
}
