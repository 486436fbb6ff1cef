/*
 * Walks the faces of one list, takes sample points along their boundary edges and decides for each
 * whether it lies on an edge of the other list, inside one of its faces, or on neither.
 * MatchEdgeSamples descends the tree to the edges that meet a world box, SampleEdge decides their
 * samples, and CompleteEdgeSample passes a finished edge's verdict up to its loop and face. A
 * sample is decided once: later calls skip it, so the tolerance of the call that first reaches it
 * counts. Hits inside a face are left on that face's record as points and crossing edges.
 */
#include "compare/ZxEdgeSamples.h"

#include <cmath>

#include <zx/base/ZxStrongAssertFailed.h>
#include <zx/curves/ZxgCurve.h>
#include <zx/tess/ZxPoolOfPoints.h>

#include "compare/ZxEdgeIdentity.h"
#include "compare/ZxFacePreparation.h"
#include "compare/ZxParameterPolylines.h"
#include "compare/ZxPointOnFace.h"

namespace
{
bool Meets(const ZxgBoundingBox& a, const ZxgBoundingBox& b) { return !AreBoxesDisjoint(a, b); }

bool InsideWidened(const ZxgVector3d& p, const ZxgBoundingBox& box, double r)
{
  // The bounds are inclusive, and the negated test puts a point with a NaN coordinate outside.
  for (int i = 0; i < 3; ++i)
    if (!(p[i] >= box.min[i] - r && p[i] <= box.max[i] + r))
      return false;
  return true;
}

ZxPtr<ZxgCurve> CurveOf(const ZxEdgeCompareRecord& e)
{
  if (e.edge.IsNull())
    throw ZxStrongAssertFailed();
  ZxPtr<ZxgCurve> curve;
  e.edge->GetCurve(curve);
  return curve;
}

// The length scale of a face's content to world: the model's length scale times its placement's.
double ContentToWorld(const ZxFaceCompareRecord& face) { return face.item->GetScaleFactor() * GetFaceLengthScale(face); }

// The box of the world frame carried into the face's local frame (a box of the local box's corners
// placed back).
ZxgBoundingBox LocalBox(const ZxFaceCompareRecord& face, const ZxgBoundingBox& world)
{
  if (!world.IsValid())
    return world;
  ZxgBoundingBox out;
  for (int corner = 0; corner < 8; ++corner)
  {
    // Each bit of corner picks max or min on one axis: corner 5 is binary 101, so max x, min y,
    // max z. All eight are carried over because a rotated frame can make any of them an extreme.
    const ZxgVector3d c((corner & 1) ? world.max.x : world.min.x, (corner & 2) ? world.max.y : world.min.y,
                        (corner & 4) ? world.max.z : world.min.z);
    ZxgVector3d local;
    if (TransformToFace(face, c, local, false, true) != 0)
      return world;
    out.AddPoint(local, true);
  }
  return out;
}

void DecideAll(ZxEdgeCompareRecord& e, unsigned char value)
{
  for (unsigned k = 0; k < e.sampleFlags.GetCount(); ++k)
  {
    // Samples that already have a verdict keep it and are not counted down a second time.
    if (e.sampleFlags[int(k)] == ZxCompareState_Undecided)
    {
      e.sampleFlags[int(k)] = value;
      CompleteEdgeSample(e);
    }
  }
}

// Neighbouring samples tend to lie on the same edge, so the edge that matched last is tried first,
// starting from its last parameter, and the tree is searched only when that fails. A non-zero
// status leaves the remaining samples undecided.
int SampleEdge(ZxFaceRecordNode* searchRoot, ZxFaceCompareRecord& R, ZxEdgeCompareRecord& E, double tolerance,
               double contentTolerance)
{
  ZxEdgeCompareRecord* candidate = nullptr;
  double candidateParameter = 0.0;
  ZxEdgeCompareRecord* firstCandidate = nullptr;
  double firstParameter = 0.0;
  const int N = int(E.sampleFlags.GetCount());
  const double scale = R.item->GetScaleFactor();
  for (int k = 0; k < N; ++k)
  {
    if (E.sampleFlags[k] != ZxCompareState_Undecided)
      continue;
    ZxgVector3d local, p;
    int wireIndex = 0;
    int status = GetEdgeSamplePoint(R, E, k, local, contentTolerance, &wireIndex);
    if (status == 0)
      status = TransformFromFace(R, local, p, false, true);
    if (status != 0)
      return status;
    // Far from the origin, float wire points are moved onto the exact curve.
    if (std::fmax(std::fabs(p.x), std::fmax(std::fabs(p.y), std::fabs(p.z))) * scale > 1e7)
    {
      // Near 1e7 a 32-bit float steps by about 1, so a stored point can be off by more than a
      // small tolerance. If the projection fails or lands farther away than the margin, p stays as
      // it was.
      ZxgVector3d q;
      const ZxPtr<ZxgCurve> curve = CurveOf(E);
      if (!curve.IsNull() && TransformToFace(R, p, q, true, true) == 0)
      {
        ZxTStructArray<ZxgCurvePointAnswer> answers;
        if (curve->Project(curve->GetInterval(), q.AsArray(), true, nullptr, tolerance / scale / 10.0, false, answers) ==
              0 &&
            answers.GetCount() > 0 && answers[0].distance < R.margin / scale)
        {
          double on[3];
          if (curve->EvaluatePoint(answers[0].parameter, 5e-9, nullptr, on) == 0)
            TransformFromFace(R, ZxgVector3d(on[0], on[1], on[2]), p, true, true);
        }
      }
    }
    // The walk jumps back to the middle here. With N = 10, samples 0 to 4 sit at indices 5 to 9
    // and sample 5 at index 4, next to sample 0, so the search resumes from the edge that sample 0
    // found.
    if (k == N - N / 2)
    {
      candidate = firstCandidate;
      candidateParameter = firstParameter;
    }
    bool onEdge = false;
    if (candidate != nullptr)
    {
      const ZxFaceCompareRecord& F = *candidate->face;
      ZxgVector3d q;
      const ZxPtr<ZxgCurve> curve = CurveOf(*candidate);
      const double t = tolerance / ContentToWorld(F);
      if (!curve.IsNull() && TransformToFace(F, p, q, true, true) == 0)
      {
        double at = candidateParameter;
        bool found = false;
        ZxgCurvePointAnswer answer;
        if (curve->ProjectNear(curve->GetInterval(), q.AsArray(), at, true, t, false, found, answer, true) == 0 &&
            found && answer.distance < t)
        {
          candidateParameter = answer.parameter;
          onEdge = true;
        }
      }
    }
    if (!onEdge)
    {
      // FindEdgeNearPoint takes a non-null edge as a hit, so the stale candidate must be cleared
      // before the call.
      candidate = nullptr;
      candidateParameter = 0.0;
      bool exact = false;
      // Only sample 0 asks for an identical edge, since one such answer settles the whole edge.
      status = FindEdgeNearPoint(p, searchRoot, tolerance, candidate, candidateParameter, k == 0 ? &E : nullptr,
                                 k == 0 ? &exact : nullptr);
      if (status != 0)
        return status;
      if (candidate != nullptr && exact)
      {
        // Identical edges coincide over their full length, so both are finished without further
        // sampling; the remaining rounds of the loop find no undecided sample.
        DecideAll(E, ZxCompareState_OnEdge);
        DecideAll(*candidate, ZxCompareState_OnEdge);
        continue;
      }
      onEdge = candidate != nullptr;
    }
    if (k == 0)
    {
      firstCandidate = candidate;
      firstParameter = candidateParameter;
    }
    if (onEdge)
    {
      E.sampleFlags[k] = ZxCompareState_OnEdge;
    }
    else
    {
      // Faces are searched only after the edges, so a point on the border of a face counts as on
      // an edge and not as inside.
      ZxFaceCompareRecord* G = nullptr;
      ZxUVPair uv;
      ZxgVector3d point;
      status = FindFaceNearPoint(p, searchRoot, tolerance, G, uv, point, nullptr);
      if (status != 0)
        return status;
      if (G != nullptr)
      {
        E.sampleFlags[k] = ZxCompareState_Found;
        G->hitUVs.Add(uv);
        G->hitPoints.Add(point);
        // A hit at either end of the edge, index 0 or 9 when N = 10, does not list the edge as
        // crossing the face, though its point is still recorded.
        if (wireIndex != 0 && wireIndex != N - 1)
        {
          bool listed = false;
          for (const ZxEdgeCompareRecord* c : G->crossingEdges)
            listed = listed || c == &E;
          if (!listed)
            G->crossingEdges.Add(&E);
        }
      }
      else
      {
        E.sampleFlags[k] = ZxCompareState_NotFound;
      }
    }
    // The flag has to be written before this call, because the call for the last sample reads all
    // of them.
    CompleteEdgeSample(E);
  }
  return 0;
}
} // namespace

int CompleteEdgeSample(ZxEdgeCompareRecord& E)
{
  if (--E.pendingSamples != 0)
    return 0;
  E.state = ZxCompareState_OnEdge;
  // One missed sample outweighs the rest, and one inside a face outweighs those on edges: flags 1,
  // 1, 2 give 2, while 1, 0, 2 give 0.
  for (unsigned char flag : E.sampleFlags)
  {
    if (flag == ZxCompareState_NotFound)
    {
      E.state = ZxCompareState_NotFound;
      // The face is marked at once, without waiting for its other edges, and ClassifyFaceTriangles
      // keeps that verdict.
      if (E.face != nullptr)
        E.face->state = ZxCompareState_NotFound;
      break;
    }
    if (flag == ZxCompareState_Found)
      E.state = ZxCompareState_Found;
  }
  ZxLoopCompareRecord* loop = E.loop;
  if (loop == nullptr || --loop->pendingEdges != 0)
    return 0;
  loop->state = ZxCompareState_OnEdge;
  for (const ZxEdgeCompareRecord& e : loop->edges)
  {
    if (e.state == ZxCompareState_NotFound)
    {
      loop->state = ZxCompareState_NotFound;
      break;
    }
    if (e.state == ZxCompareState_Found)
      loop->state = ZxCompareState_Found;
  }
  if (E.face != nullptr)
  {
    // loopsIdentical stays 1 only while each finished loop lies wholly on edges of the other side.
    if (loop->state != ZxCompareState_OnEdge)
      E.face->loopsIdentical = 0;
    --E.face->pendingLoops;
  }
  return 0;
}

int GetEdgeSamplePoint(const ZxFaceCompareRecord& R, const ZxEdgeCompareRecord& E, int k, ZxgVector3d& point,
                       double contentTolerance, int* wireIndex)
{
  if (R.state == ZxCompareState_Unusable)
    return -1;
  if (E.wire == nullptr)
    throw ZxStrongAssertFailed();
  const int m = int(E.wire->indices.GetCount());
  const int N = m > 10 ? m : 10;
  // With N = 11, k = 0 to 5 gives indices 5 to 10. For k = 6 the sum is 11, which folds to 16 - 11
  // - 1 = 4, and k = 10 folds to 0, so each index comes up once.
  int i = N / 2 + k;
  if (i >= N)
    i = (3 * N) / 2 - i - 1;
  if (wireIndex != nullptr)
    *wireIndex = i;
  // A wire of fewer than 10 points is replaced by ten evenly spaced parameters of the curve, so i
  // is then no wire point. Index 5 gives t = 5/9 of the interval.
  if (m < 10)
  {
    const ZxPtr<ZxgCurve> curve = CurveOf(E);
    if (curve.IsNull())
      throw ZxStrongAssertFailed();
    const ZxgInterval interval = curve->GetInterval();
    const double t = double(i) / double(N - 1);
    double out[3];
    const int status = curve->Evaluate((1.0 - t) * interval.start + t * interval.end, 0, 0.5 * contentTolerance, 0, out,
                                       true, false);
    if (status != 0)
      return status;
    // The curve is in the model's own units; the scale factor brings the point into the local
    // frame, where the stored wire points already are.
    point = ZxgVector3d(out[0], out[1], out[2]) * R.item->GetScaleFactor();
    return 0;
  }
  if (R.tessellation.IsNull() || R.tessellation->GetPointPool() == nullptr)
    throw ZxStrongAssertFailed();
  float vertex[5];
  GetStripeVertex(*E.wire, i, vertex, *R.tessellation->GetPointPool());
  point = ZxgVector3d(vertex[2], vertex[3], vertex[4]);
  return 0;
}

int FindEdgeNearPoint(const ZxgVector3d& p, ZxFaceRecordNode* node, double tolerance, ZxEdgeCompareRecord*& edge,
                      double& parameter, const ZxEdgeCompareRecord* identity, bool* exact)
{
  if (exact != nullptr)
    *exact = false;
  if (node == nullptr || !InsideWidened(p, node->box, tolerance))
    return 0;
  if (node->record == nullptr)
  {
    if (node->child0 == nullptr || node->child1 == nullptr)
      return 0;
    // child1 is searched only when child0 gave neither an error nor an edge, so the first edge
    // found wins, not the nearest one.
    int status = FindEdgeNearPoint(p, node->child0, tolerance, edge, parameter, identity, exact);
    if (status != 0 || edge != nullptr)
      return status;
    return FindEdgeNearPoint(p, node->child1, tolerance, edge, parameter, identity, exact);
  }
  ZxFaceCompareRecord& R = *node->record;
  if (R.state == ZxCompareState_Unusable)
    return 0;
  // A face that cannot be prepared drops out of the whole comparison, but the search goes on with
  // the others.
  if (PrepareFaceTessellation(&R, 1) != 0)
    R.state = ZxCompareState_Unusable;
  if (R.state == ZxCompareState_Unusable)
    return 0;
  ZxgVector3d pl, pc;
  int status = TransformToFace(R, p, pl, false, true);
  if (status == 0)
    status = TransformToFace(R, p, pc, true, true);
  if (status != 0)
    return status;
  const double lengthScale = GetFaceLengthScale(R);
  // Boxes are tested in the local frame and curves in model units, so each needs its own
  // tolerance. With a tolerance of 1, a placement scale of 2 and a model scale of 10 they are 0.5
  // and 0.05.
  const double localTolerance = tolerance / lengthScale;
  const double contentTolerance = tolerance / ContentToWorld(R);
  for (ZxLoopCompareRecord& loop : R.loops)
  {
    if (!InsideWidened(pl, loop.box, localTolerance))
      continue;
    for (ZxEdgeCompareRecord& F : loop.edges)
    {
      if (!InsideWidened(pl, F.box, localTolerance))
        continue;
      if (identity != nullptr && exact != nullptr && AreEdgesIdentical(F, *identity))
      {
        // parameter is left untouched here; SampleEdge does not need it, as it finishes both edges
        // at once.
        edge = &F;
        *exact = true;
        return 0;
      }
      const ZxPtr<ZxgCurve> curve = CurveOf(F);
      if (curve.IsNull())
        continue;
      ZxTStructArray<ZxgCurvePointAnswer> answers;
      status = curve->Project(curve->GetInterval(), pc.AsArray(), true, nullptr, contentTolerance, true, answers);
      if (status != 0)
        return status;
      if (answers.GetCount() > 0)
      {
        edge = &F;
        parameter = answers[0].parameter;
        return 0;
      }
    }
  }
  return 0;
}

int MatchEdgeSamples(ZxFaceRecordNode* searchRoot, ZxFaceRecordNode* node, const ZxgBoundingBox& box,
                     const double* tolerance)
{
  if (node == nullptr || tolerance == nullptr || !Meets(box, node->box))
    return 0;
  if (node->record == nullptr)
  {
    if (node->child0 == nullptr || node->child1 == nullptr)
      return 0;
    const int status = MatchEdgeSamples(searchRoot, node->child0, box, tolerance);
    if (status != 0)
      return status;
    return MatchEdgeSamples(searchRoot, node->child1, box, tolerance);
  }
  ZxFaceCompareRecord& R = *node->record;
  if (R.state == ZxCompareState_Unusable)
    return 0;
  if (PrepareFaceTessellation(&R, 1) != 0)
    R.state = ZxCompareState_Unusable;
  if (R.state == ZxCompareState_Unusable)
    return 0;
  const double contentTolerance = *tolerance / ContentToWorld(R);
  // Loop and edge boxes are kept in the face's frame, so the query box is carried there once
  // instead of carrying each of them out.
  const ZxgBoundingBox local = LocalBox(R, box);
  for (ZxLoopCompareRecord& loop : R.loops)
  {
    if (!loop.box.IsValid() || !local.IsValid() || !Meets(loop.box, local))
      continue;
    for (ZxEdgeCompareRecord& E : loop.edges)
    {
      if (!E.box.IsValid() || !Meets(E.box, local))
        continue;
      const int status = SampleEdge(searchRoot, R, E, *tolerance, contentTolerance);
      if (status != 0)
        return status;
    }
  }
  return 0;
}
