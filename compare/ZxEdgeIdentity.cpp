/*
 * Decides whether two edge records stand for the same edge by exact comparison, without a
 * tolerance, and uses that test to thin out a face's list of crossing edges. Placements are
 * compared first, then end points, then curves, so the curves are reached only by pairs that agree
 * in the rest. No edge is changed here; the list alone is rewritten, in place.
 */
#include "compare/ZxEdgeIdentity.h"

#include <zx/base/ZxStrongAssertFailed.h>
#include <zx/curves/ZxgCurve.h>
#include <zx/model/ZxTransformation3d.h>

#include "compare/ZxGeometryIdentity.h"

namespace
{
bool Same(const ZxgVector3d& a, const ZxgVector3d& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

const ZxPlacementReference* PlacementOf(const ZxEdgeCompareRecord& e)
{
  // A record without a face, a face without a model and a model without a placement all count as
  // unplaced.
  return e.face != nullptr && e.face->item != nullptr ? e.face->item->GetPlacement() : nullptr;
}
} // namespace

bool ArePlacementsIdentical(const ZxPlacementReference* first, const ZxPlacementReference* second)
{
  if (first == nullptr || second == nullptr)
    return false;
  const ZxPtr<ZxTransformation3d> a = first->GetTransformation();
  const ZxPtr<ZxTransformation3d> b = second->GetTransformation();
  // The type test must come before the static casts below, which check nothing themselves.
  if (a.IsNull() || b.IsNull() || !a->IsKindOf(ZxTypeId_CartesianTransformation) ||
      !b->IsKindOf(ZxTypeId_CartesianTransformation))
    return false;
  const auto& ca = static_cast<const ZxCartesianTransformation3d&>(*a);
  const auto& cb = static_cast<const ZxCartesianTransformation3d&>(*b);
  double sa[3], sb[3];
  ca.GetScale(sa);
  cb.GetScale(sb);
  if (!(sa[0] == sb[0] && sa[1] == sb[1] && sa[2] == sb[2] && ca.GetUniformScale() == cb.GetUniformScale()))
    return false;
  const ZxgAxis2Placement& pa = ca.GetPlacement();
  const ZxgAxis2Placement& pb = cb.GetPlacement();
  return Same(pa.location, pb.location) && Same(pa.xAxis, pb.xAxis) && Same(pa.yAxis, pb.yAxis) &&
         Same(pa.zAxis, pb.zAxis);
}

bool AreEdgesIdentical(const ZxEdgeCompareRecord& first, const ZxEdgeCompareRecord& second)
{
  const ZxPlacementReference* pa = PlacementOf(first);
  const ZxPlacementReference* pb = PlacementOf(second);
  if ((pa == nullptr) != (pb == nullptr))
    return false;
  if (pa != nullptr && !ArePlacementsIdentical(pa, pb))
    return false;
  if (first.edge.IsNull() || second.edge.IsNull())
    throw ZxStrongAssertFailed();
  ZxPtr<ZxVertex> a0, a1, b0, b1;
  first.edge->GetStartVertex(a0);
  first.edge->GetEndVertex(a1);
  second.edge->GetStartVertex(b0);
  second.edge->GetEndVertex(b1);
  if (!a0.IsNull() && !a1.IsNull() && !b0.IsNull() && !b1.IsNull())
  {
    // Points are paired start with start and end with end, so an open edge with its ends swapped
    // does not match. With a vertex missing on either side this test is skipped and the curves
    // decide.
    const double* p[4] = {a0->GetPoint(), b0->GetPoint(), a1->GetPoint(), b1->GetPoint()};
    for (int k = 0; k < 4; k += 2)
    {
      if (p[k] == nullptr || p[k + 1] == nullptr)
        return false;
      if (!(p[k][0] == p[k + 1][0] && p[k][1] == p[k + 1][1] && p[k][2] == p[k + 1][2]))
        return false;
    }
  }
  ZxPtr<ZxgCurve> ca, cb;
  first.edge->GetCurve(ca);
  second.edge->GetCurve(cb);
  return AreCurvesIdentical(ca.Get(), cb.Get());
}

int RemoveDuplicateCrossingEdges(ZxFaceCompareRecord& record)
{
  ZxSArray<ZxEdgeCompareRecord*>& list = record.crossingEdges;
  const unsigned n = list.GetCount();
  for (unsigned i = 0; i < n; ++i)
  {
    if (list[int(i)] == nullptr)
      continue;
    for (unsigned j = i + 1; j < n; ++j)
    {
      if (list[int(j)] != nullptr && AreEdgesIdentical(*list[int(i)], *list[int(j)]))
        list[int(j)] = nullptr;
    }
  }
  // Writing never overtakes reading, because kept is at most i. A list of A, B, a twin of A, null
  // and C ends as A, B, C; the pointers are not owned, so dropping one frees nothing.
  unsigned kept = 0;
  for (unsigned i = 0; i < n; ++i)
  {
    if (list[int(i)] != nullptr)
      list[int(kept++)] = list[int(i)];
  }
  list.SetSize(kept);
  return 0;
}
