/*
 * Tessellates one face on demand and derives from the result its margin, its widened box, its loop
 * and edge records and its triangle tree. Loops and edges are paired with the tessellation's wires
 * and stripes purely by position, so the counts are compared first and a mismatch makes the record
 * unusable. The new box is also passed up the record tree, which reaches the ancestors only if the
 * record already has its leaf.
 */
#include "compare/ZxFacePreparation.h"

#include <algorithm>

#include <zx/base/ZxStrongAssertFailed.h>
#include <zx/brep/ZxBrepTessellation.h>
#include <zx/tess/ZxGraphicParameters.h>

#include "compare/ZxFaceRecords.h"
#include "compare/ZxTriangleBoxTree.h"

namespace
{
// The answer is 0 although the face was given up, so a caller has to look at the state as well as
// at the status.
int Skip(ZxFaceCompareRecord& record)
{
  record.state = ZxCompareState_Unusable;
  return 0;
}

void Widen(ZxgBoundingBox& box, double margin)
{
  for (int i = 0; i < 3; ++i)
  {
    box.min[i] -= margin;
    box.max[i] += margin;
  }
}

// The coedges of loop whose edges are not degenerate, in loop order.
void WireCoEdges(const ZxLoop& loop, ZxSArray<ZxPtr<ZxCoEdge>>& out)
{
  out.RemoveAll();
  ZxSArray<ZxPtr<ZxCoEdge>> all;
  loop.GetCoEdges(all);
  for (const ZxPtr<ZxCoEdge>& c : all)
  {
    if (!c.IsNull() && c->GetEdge() != nullptr && !c->GetEdge()->IsDegenerate())
      out.Add(c);
  }
}
} // namespace

// Failing statuses are returned only before the loop records are sized and leave prepared at 0, so
// a later call starts again from the top. Once the loop records exist, every early exit marks the
// record unusable.
int PrepareFaceTessellation(ZxFaceCompareRecord* record, int)
{
  if (record == nullptr || record->item == nullptr)
    throw ZxStrongAssertFailed();
  if (record->prepared != 0 || record->state == ZxCompareState_Unusable)
    return 0;
  ZxBrepModel& model = *record->item;
  ZxGraphicParameters* parameters = CompareGraphicParameters;
  if (parameters == nullptr)
    return -1;
  int status = model.PrepareTessellation();
  if (status != 0)
    return status;

  // The parameters are shared by all faces. The chord height is read back after the call, since
  // the tessellation may have changed it, and the old value is restored before the status is
  // looked at, so a failure cannot carry over to the next face.
  const double savedChord = parameters->chordHeight;
  status = model.Tessellate(*parameters);
  const double chord = parameters->chordHeight;
  parameters->chordHeight = savedChord;
  if (status != 0 || parameters->output.IsNull() || parameters->output->elements.GetCount() != 1 ||
      parameters->output->elements[0].IsNull())
    return Skip(*record);
  // A chord height of 0.02 gives a margin of 0.1, so a box 1 long on an axis becomes 1.2 long.
  record->margin = 5.0 * chord;
  ZxPtr<ZxTessData> tess = parameters->output->elements[0];

  ZxPtr<ZxArrayOfTessData> array(new ZxArrayOfTessData());
  array->SetPointPool(parameters->output->GetPointPool());
  array->tag = parameters->output->tag;
  array->elements.SetCapacity(1);
  array->elements.Add(tess);

  const ZxPtr<ZxShell> shell = model.GetShell();
  if (shell.IsNull())
    throw ZxStrongAssertFailed();
  record->vertexUVs.RemoveAll();
  if (tess->TriangulateFromWires(shell->GetFace(0, 0, 0), 0, 0, record->vertexUVs, nullptr, nullptr) != 0)
    return Skip(*record);
  record->tessellation = array;

  ZxgBoundingBox box;
  status = array->ComputeBox(box, nullptr);
  if (status != 0)
    return status;
  // Widening comes before the transformation, so the margin is scaled with the face: 0.1 under a
  // placement scale of 2 adds 0.2 on each side.
  Widen(box, record->margin);
  ZxgAxis2Placement placement;
  double scales[3];
  GetFacePlacement(*record, placement, scales);
  TransformBoundingBox(box, placement, scales);
  record->box = box;
  // The ancestors must enclose the widened box too, or a search that descends by node boxes could
  // miss this face.
  ExtendFaceRecordNodeBoxes(box, record->leaf);

  ZxSArray<ZxPtr<ZxFace>> faces;
  status = shell->GetFaces(faces, nullptr);
  if (status != 0)
    return status;
  if (faces.GetCount() != 1 || faces[0].IsNull() || array->elements.GetCount() != 1)
    return Skip(*record);  // not a one-face model: no search may use it
  const ZxFace& face = *faces[0];

  ZxSArray<ZxPtr<ZxLoop>> allLoops, loops;
  face.GetLoops(allLoops);
  for (const ZxPtr<ZxLoop>& loop : allLoops)
    if (!loop.IsNull() && !loop->IsPointLoop())
      loops.Add(loop);
  ZxSArray<ZxPtr<ZxArrayOfStripes>> wires;
  if (tess->IsKindOf(ZxTypeId_BrepFaceTessData))
    static_cast<const ZxBrepFaceTessData&>(*tess).GetWires(wires);
  // A surface model without loops has no boundary to pair, so it passes whatever the number of
  // wires and gets no loop records.
  const bool looseSurface = model.IsSurface() && allLoops.GetCount() == 0;
  if (loops.GetCount() != wires.GetCount() && !looseSurface)
    return Skip(*record);
  if (record->loops.GetCount() != 0)
    return Skip(*record);  // records of another tessellation: never rebuilt under their pointers

  const ZxPoolOfPoints* pool = array->GetPointPool();
  const unsigned loopCount = looseSurface ? 0u : loops.GetCount();
  record->loops.SetCapacity(loopCount);
  record->loops.SetSize(loopCount);
  record->pendingLoops = std::int32_t(loopCount);
  ZxSArray<ZxPtr<ZxCoEdge>> coedges;
  for (unsigned i = 0; i < loopCount; ++i)
  {
    const ZxArrayOfStripes* group = wires[int(i)].Get();
    WireCoEdges(*loops[int(i)], coedges);
    // A loop of four coedges with one degenerate edge leaves three, and therefore needs exactly
    // three stripes.
    if (group == nullptr || coedges.GetCount() != group->stripes.GetCount() || pool == nullptr)
      return Skip(*record);
    ZxLoopCompareRecord& loopRecord = record->loops[int(i)];
    loopRecord.loop = loops[int(i)];
    loopRecord.state = ZxCompareState_Undecided;
    const unsigned m = coedges.GetCount();
    loopRecord.edges.SetCapacity(m);
    loopRecord.edges.SetSize(m);
    loopRecord.pendingEdges = std::int32_t(m);
    for (unsigned j = 0; j < m; ++j)
    {
      ZxStripe* stripe = group->stripes[int(j)].Get();
      if (stripe == nullptr)
        return Skip(*record);
      ZxEdgeCompareRecord& edge = loopRecord.edges[int(j)];
      edge.edge = coedges[int(j)]->GetEdge();
      ZxgBoundingBox wireBox;
      stripe->ComputeBox(*pool, wireBox, nullptr);
      // Edge and loop boxes stay in the tessellation's own coordinates, whereas the record's box
      // has been placed; the two must not be compared directly.
      Widen(wireBox, record->margin);
      edge.box = wireBox;
      loopRecord.box.AddBox(wireBox);
      edge.wire = stripe;
      edge.state = ZxCompareState_Undecided;
      edge.face = record;
      edge.loop = &loopRecord;
      edge.chordDeviation = -1.0;
      // Short wires still get ten samples: 4 indices give 10 flags, 25 indices give 25.
      const unsigned k = std::max(10u, stripe->indices.GetCount());
      edge.sampleFlags.SetCapacity(k);
      for (unsigned s = 0; s < k; ++s)
        edge.sampleFlags.Add(ZxCompareState_Undecided);
      edge.pendingSamples = std::int32_t(k);
    }
  }

  if (BuildFaceTriangleBoxTree(*record) != 0)
    return Skip(*record);
  record->prepared = 1;
  return 0;
}
