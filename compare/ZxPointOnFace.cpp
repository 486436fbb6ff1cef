/*
 * Finds a face that a world point lies on and gives its parameters and the point on the surface.
 * FindFaceNearPoint descends a tree of face records, and SearchLeaf tests one face: first by
 * shortcuts for an identical face or the previous sample's face, then by the nearest tessellation
 * point, a projection onto the surface and limits near the boundary. The tests read the shared
 * CompareCurrentFace, CompareCurrentUV and CompareLastMatchedFace, which must be set before the
 * search. Lengths occur in world, face-local and content units, so tolerances and margins are
 * converted at each step.
 */
#include "compare/ZxPointOnFace.h"

#include <cmath>

#include <zx/base/ZxStrongAssertFailed.h>
#include <zx/curves/ZxgCurve.h>
#include <zx/surfaces/ZxgSurface.h>
#include <zx/tess/ZxPoolOfPoints.h>

#include "compare/ZxFacePreparation.h"
#include "compare/ZxGeometryIdentity.h"
#include "foundation/ZxTriangleDistances.h"

namespace
{
// The kind is tested before the cast, so callers get either a real face tessellation or an
// exception.
const ZxSolidFaceTessData& FirstTessellation(const ZxFaceCompareRecord& record)
{
  if (record.tessellation.IsNull() || record.tessellation->elements.GetCount() == 0 ||
      record.tessellation->elements[0].IsNull() ||
      !record.tessellation->elements[0]->IsKindOf(ZxTypeId_SolidFaceTessData))
    throw ZxStrongAssertFailed();
  return static_cast<const ZxSolidFaceTessData&>(*record.tessellation->elements[0]);
}

const ZxgSurface& SurfaceOf(const ZxFaceCompareRecord& record)
{
  const ZxgSurface* s = record.item != nullptr ? record.item->GetSurface() : nullptr;
  if (s == nullptr)
    throw ZxStrongAssertFailed();
  return *s;
}

// offset is the position of x in the flat array, as stored in the triangle corners; the floats are
// widened to double.
ZxgVector3d Corner(const ZxTArray<float>& xyz, std::uint32_t offset)
{
  const int o = int(offset);
  return ZxgVector3d(double(xyz[o]), double(xyz[o + 1]), double(xyz[o + 2]));
}

// Written as a negation, so a point with a NaN coordinate counts as outside and is pruned. The
// widened faces themselves still belong to the box.
bool OutsideWidened(const ZxgVector3d& p, const ZxgBoundingBox& box, double r)
{
  for (int i = 0; i < 3; ++i)
    if (!(p[i] >= box.min[i] - r && p[i] <= box.max[i] + r))
      return true;
  return false;
}

bool Inside(const ZxgVector3d& p, const ZxgBoundingBox& box) { return !OutsideWidened(p, box, 0.0); }

// A null record is never complete, so the comparisons in SearchLeaf can pass the current face
// without testing it first.
bool LoopsComplete(const ZxFaceCompareRecord* r) { return r != nullptr && r->pendingLoops == 0 && r->loopsIdentical != 0; }

// The offset of p from n across the unit normal u.
double Tangential(const ZxgVector3d& p, const ZxgVector3d& n, const ZxgVector3d& u)
{
  const ZxgVector3d d = p - n;
  // Removes the part of d along u, which needs u to have length 1. For d = (3, 0, 4) and u = (0,
  // 0, 1) the rest is (3, 0, 0), so 3 is returned.
  const ZxgVector3d t = d - u * d.Dot(u);
  return t.Length();
}

// The world unit normal of record's surface at uv: 0 with normal; 1 when the surface has no
// normal there (the face is accepted); another status of the frames.
int WorldNormal(const ZxFaceCompareRecord& record, const ZxUVPair& uv, ZxgVector3d& normal)
{
  const double at[2] = {uv.u, uv.v};
  ZxgVector3d n;
  if (SurfaceOf(record).GetNormal(at, 5e-9, 0, n) != 0)
    return 1;
  ZxgVector3d w;
  const int status = TransformFromFace(record, n, w, true, false);
  if (status != 0)
    return status;
  // The frames may change the length of the vector, and Tangential needs a unit normal; a vector
  // that cannot be normalized ends in an error status.
  if (w.Normalize() != 0)
    return -1;
  normal = w;
  return 0;
}

// The boundary test of a candidate whose nearest tessellation point n lies d off p.
bool BoundaryAccepts(ZxFaceCompareRecord& record, const ZxgVector3d& p, double d, double tolerance, bool onSide,
                     std::int64_t a, std::int64_t b)
{
  // The chord deviation matters only for a foot on a triangle side and beyond tolerance. A foot
  // inside a triangle needs no allowance here, as the tangential limit has already been applied by
  // the caller.
  if (d <= tolerance || !onSide)
    return true;
  ZxEdgeCompareRecord* edge = nullptr;
  // A side that belongs to no edge of the face lies between triangles, so it is no boundary and
  // the point is accepted.
  if (!FindEdgeRecordOfTessellationVertices(record, p, a, b, edge) || edge == nullptr)
    return true;
  // The tessellation cuts corners along a curved edge, so a point may lie beyond it by as much as
  // the chord deviates. With a deviation of 0.05 and a tolerance of 0.01, d = 0.04 passes and d =
  // 0.07 does not.
  return d <= GetEdgeChordDeviation(*edge) + tolerance;
}

// The margin of a record as a world length.
double WorldMargin(const ZxFaceCompareRecord& record) { return record.margin * GetFaceLengthScale(record); }

// Success is told by face, not by the return value: 0 with face unset means no match here, while
// another status stops the whole search. uv is also an input, read by step 9; of the ways to
// accept a face, the shortcuts leave uv and point as they were, and the projection in step 10
// fills them.
int SearchLeaf(const ZxgVector3d& p, ZxFaceCompareRecord& R, double tolerance, ZxFaceCompareRecord*& face,
               ZxUVPair& uv, ZxgVector3d& point, bool* exact)
{
  // Tested again after the preparation, since that can make the face unusable. The state stays in
  // the record, so later searches skip the face at once.
  if (R.state == ZxCompareState_Unusable)
    return 0;
  if (PrepareFaceTessellation(&R, 1) != 0)
    R.state = ZxCompareState_Unusable;  // a face that cannot be prepared takes no part
  if (R.state == ZxCompareState_Unusable)
    return 0;
  ZxFaceCompareRecord* current = CompareCurrentFace;

  // 4. The whole face is exactly the face being grouped.
  bool identical = false;
  if (exact != nullptr && LoopsComplete(&R) && LoopsComplete(current) &&
      AreSurfacesIdentical(R.item->GetSurface(), current->item->GetSurface()))
  {
    *exact = true;
    face = &R;
    identical = true;
  }
  // 5. The point in the face's frames.
  ZxgVector3d pl, pc;
  int status = TransformToFace(R, p, pl, false, true);
  if (status == 0)
    status = TransformToFace(R, p, pc, true, true);
  if (status != 0)
    return status;
  if (identical)
    return 0;

  const ZxgSurface& surface = SurfaceOf(R);
  const double currentAt[2] = {CompareCurrentUV.u, CompareCurrentUV.v};
  // 6. The same parameters as the previous sample give a point within tolerance.
  bool sameNear = false;
  if (CompareLastMatchedFace == &R)
  {
    ZxgVector3d q, w;
    if (surface.EvaluatePoint(currentAt, q) == 0 && TransformFromFace(R, q, w, true, true) == 0)
      sameNear = (w - p).Length() < tolerance;
  }
  if (sameNear && LoopsComplete(&R) && LoopsComplete(current))
  {
    face = &R;
    return 0;
  }

  // 7. The nearest point of the tessellation (a local search radius).
  const double lengthScale = GetFaceLengthScale(R);
  // Tolerance is a world length and margin a local one, so the tolerance is divided by the length
  // scale first. Nothing strictly within this radius leaves triangle at -1, and the face is no
  // match.
  double radius = tolerance / lengthScale + R.margin;
  int triangle = -1;
  ZxgVector3d nearestLocal;
  bool onSide = false;
  std::int64_t a = -1, b = -1;
  status = FindNearestTessellationPoint(pl, R.triangleTree, R, radius, triangle, &nearestLocal, &onSide, &a, &b);
  if (status != 0)
    return status;
  if (triangle < 0)
    return 0;
  ZxgVector3d n;
  status = TransformFromFace(R, nearestLocal, n, false, true);
  if (status != 0)
    return status;

  // 8. The tangential limit.
  double limit = WorldMargin(R) / 5.0 + tolerance;
  if (current != nullptr && tolerance + WorldMargin(*current) < limit)
    limit = tolerance + WorldMargin(*current);

  // 9. The previous sample's face, with the normal at the given parameters.
  if (sameNear)
  {
    ZxgVector3d u;
    status = WorldNormal(R, uv, u);
    if (status == 1)
    {
      face = &R;
      return 0;
    }
    if (status != 0)
      return status;
    const double d = Tangential(p, n, u);
    // A miss here does not reject the face; the full projection below still gets its chance.
    if (d <= limit && BoundaryAccepts(R, p, d, tolerance, onSide, a, b))
    {
      face = &R;
      return 0;
    }
  }

  // 10. The projection onto the surface from the triangle's parameters.
  bool found = false;
  status = ProjectPointOnFaceSurface(p, R, triangle, tolerance, uv, point, found, false);
  // A projection that fails counts as no match, so the search goes on with other faces instead of
  // stopping.
  if (status != 0 || !found)
    return 0;
  // 11. Identical loops on both sides, or the tangential and boundary tests.
  if (current != nullptr && current->loopsIdentical != 0 && R.loopsIdentical != 0)
  {
    face = &R;
    return 0;
  }
  ZxgVector3d u;
  status = WorldNormal(R, uv, u);
  if (status == 1)
  {
    face = &R;
    return 0;
  }
  if (status != 0)
    return status;
  const double d = Tangential(p, n, u);
  if (d > limit)
    return 0;
  if (BoundaryAccepts(R, p, d, tolerance, onSide, a, b))
    face = &R;
  return 0;
}
} // namespace

int GetTriangleUVCentroid(const ZxFaceCompareRecord& record, const ZxTriangle& triangle, ZxUVPair& uv,
                          const ZxTArray<ZxUVPair>* uvs)
{
  const ZxTArray<ZxUVPair>& values = uvs != nullptr ? *uvs : record.vertexUVs;
  double u[3], v[3];
  for (int k = 0; k < 3; ++k)
  {
    // A corner holds the offset of its x coordinate, so dividing by 3 gives the vertex number that
    // indexes the parameters.
    const ZxUVPair& c = values[int(triangle.corners[k].point / 3)];
    u[k] = c.u;
    v[k] = c.v;
  }
  const ZxgSurface* surface = record.item != nullptr ? record.item->GetSurface() : nullptr;
  ZxgDomain d{0.0, 0.0, 0.0, 0.0};
  if (surface != nullptr)
    d = surface->GetDomain();
  const double du = d.umax - d.umin, dv = d.vmax - d.vmin;
  const bool wrapU = record.uPeriodic != 0 && du > 0.0 && std::isfinite(du);
  const bool wrapV = record.vPeriodic != 0 && dv > 0.0 && std::isfinite(dv);
  for (int k = 1; k < 3; ++k)
  {
    // Brings the other corners to the first corner's side of the seam before averaging. On a
    // domain from 0 to 10, the values 9.8, 0.4 and 0.6 become 9.8, 10.4 and 10.6; the plain mean
    // would land at 3.6, far from the triangle.
    if (wrapU && std::fabs(u[k] - u[0]) > du * 0.5)
      u[k] += u[0] <= u[k] ? -du : du;
    if (wrapV && std::fabs(v[k] - v[0]) > dv * 0.5)
      v[k] += v[0] <= v[k] ? -dv : dv;
  }
  uv.u = (u[0] + u[1] + u[2]) / 3.0;
  uv.v = (v[0] + v[1] + v[2]) / 3.0;
  // The mean can lie past the end of the domain, so whole periods are taken off: 10.27 in that
  // example becomes 0.27.
  if (wrapU)
    uv.u -= std::floor((uv.u - d.umin) / du) * du;
  if (wrapV)
    uv.v -= std::floor((uv.v - d.vmin) / dv) * dv;
  return 0;
}

// radius is both the search limit and the result: it shrinks to the distance of each nearer
// triangle, and the outputs change with it. The caller sets triangle to -1 to recognize an empty
// search. a and b are written for a foot on a side only, so they are to be read only while onSide
// is true.
int FindNearestTessellationPoint(const ZxgVector3d& q, const ZxTriangleBoxTreeNode& node,
                                 const ZxFaceCompareRecord& record, double& radius, int& triangle,
                                 ZxgVector3d* nearest, bool* onSide, std::int64_t* a, std::int64_t* b)
{
  if (OutsideWidened(q, node.box, radius))
    return 0;
  if (node.firstChild != nullptr || node.secondChild != nullptr)
  {
    if (node.firstChild == nullptr || node.secondChild == nullptr)
      return -1;
    const ZxTriangleBoxTreeNode* first = node.firstChild;
    const ZxTriangleBoxTreeNode* second = node.secondChild;
    // Searching the child that holds q first shrinks radius early, so the other child can often be
    // skipped whole.
    if (Inside(q, second->box) && !Inside(q, first->box))
      std::swap(first, second);
    int status = FindNearestTessellationPoint(q, *first, record, radius, triangle, nearest, onSide, a, b);
    if (status == 0)
      status = FindNearestTessellationPoint(q, *second, record, radius, triangle, nearest, onSide, a, b);
    return status;
  }
  if (node.triangles.GetCount() == 0)
    return 0;  // an empty leaf holds nothing
  const ZxSolidFaceTessData& tess = FirstTessellation(record);
  if (tess.pool.IsNull())
    throw ZxStrongAssertFailed();
  const ZxTArray<float>& xyz = tess.pool->GetCoordinates();
  for (unsigned int t : node.triangles)
  {
    if (t >= tess.triangles.GetCount())
      return -1;
    const ZxTriangle& tri = tess.triangles[int(t)];
    const ZxgVector3d A = Corner(xyz, tri.corners[0].point);
    const ZxgVector3d B = Corner(xyz, tri.corners[1].point);
    const ZxgVector3d C = Corner(xyz, tri.corners[2].point);
    ZxgBoundingBox box;
    box.AddPoint(A, true);
    box.AddPoint(B, true);
    box.AddPoint(C, true);
    if (OutsideWidened(q, box, radius))
      continue;
    const ZxgVector3d e0 = B - A, e1 = C - A;
    double s = 0.0, w = 0.0;
    SqDistPointTriangleParam(q.AsArray(), A.AsArray(), B.AsArray(), C.AsArray(), e0.AsArray(), e1.AsArray(), s, w);
    const ZxgVector3d foot = A + e0 * s + e1 * w;
    const double d = (q - foot).Length();
    // Strict, so the first of equally near triangles is kept; the negation also drops a NaN
    // distance.
    if (!(d < radius))
      continue;
    radius = d;
    triangle = int(t);
    if (nearest != nullptr)
      *nearest = foot;
    // s runs from A to B and w from A to C, so s = 0 is side AC, w = 0 is side AB and s + w = 1 is
    // side BC. The comparisons are exact: a foot a rounding error away from a side counts as
    // inside.
    const bool side = s == 0.0 || w == 0.0 || s + w == 1.0;
    if (onSide != nullptr)
      *onSide = side;
    if (side && a != nullptr && b != nullptr)
    {
      const std::int64_t ra = tri.corners[0].point, rb = tri.corners[1].point, rc = tri.corners[2].point;
      // The corners come first because each of them also meets a side's condition. A corner is
      // reported with b = -1, a side with both its ends: s = 0 and w = 0.4 gives A and C.
      if (s == 0.0 && w == 0.0)
        *a = ra, *b = -1;
      else if (s == 1.0 && w == 0.0)
        *a = rb, *b = -1;
      else if (s == 0.0 && w == 1.0)
        *a = rc, *b = -1;
      else if (s == 0.0)
        *a = ra, *b = rc;
      else if (w == 0.0)
        *a = ra, *b = rb;
      else
        *a = rb, *b = rc;
    }
  }
  return 0;
}

int ProjectPointOnFaceSurface(const ZxgVector3d& p, const ZxFaceCompareRecord& record, int triangle, double tolerance,
                              ZxUVPair& uv, ZxgVector3d& out, bool& found, bool acceptAnyDistance)
{
  found = false;
  const ZxSolidFaceTessData& tess = FirstTessellation(record);
  if (triangle < 0 || unsigned(triangle) >= tess.triangles.GetCount())
    throw ZxStrongAssertFailed();
  ZxUVPair start;
  // The triangle's mean parameters start the local projection near the wanted foot, on the right
  // part of the surface.
  GetTriangleUVCentroid(record, tess.triangles[triangle], start, nullptr);
  ZxgVector3d q;
  int status = TransformToFace(record, p, q, true, true);
  if (status != 0)
    return status;
  // The world tolerance in content units: divided by the length scale and the placement's scale.
  const double contentTolerance = tolerance / (record.item->GetScaleFactor() * GetFaceLengthScale(record));
  const double projectionTolerance = contentTolerance / 10.0;
  const ZxgSurface& surface = SurfaceOf(record);

  bool have = false;
  ZxgSurfacePointAnswer answer;
  double at[2] = {start.u, start.v};
  bool near = false;
  if (surface.ProjectNear(surface.GetDomain(), q.AsArray(), at, projectionTolerance, false, false, near, answer, true) ==
        0 &&
      near)
    have = true;
  // The projection over the whole surface runs when the local one found nothing or ended too far
  // away. If it finds nothing either, a far local answer remains and is turned down by the
  // distance test below.
  if (!have || (!acceptAnyDistance && answer.distance > contentTolerance))
  {
    ZxTStructArray<ZxgSurfacePointAnswer> answers;
    status = surface.ProjectPoint(q.AsArray(), true, nullptr, projectionTolerance, false, answers, nullptr);
    if (status != 0)
      return status;
    if (answers.GetCount() > 0)
    {
      answer = answers[0];
      have = true;
    }
  }
  if (!have || !(acceptAnyDistance || answer.distance < contentTolerance))
    return 0;
  const double foot[2] = {answer.u, answer.v};
  ZxgVector3d s;
  status = surface.EvaluatePoint(foot, s);
  if (status != 0)
    return status;
  status = TransformFromFace(record, s, out, true, true);
  if (status != 0)
    return status;
  // The parameters and found are set last, so an earlier failure leaves uv as it was and found
  // false.
  uv.u = answer.u;
  uv.v = answer.v;
  found = true;
  return 0;
}

bool FindEdgeRecordOfTessellationVertices(const ZxFaceCompareRecord& record, const ZxgVector3d& p, std::int64_t a,
                                          std::int64_t b, ZxEdgeCompareRecord*& edge)
{
  edge = nullptr;
  ZxgVector3d q;
  if (TransformToFace(record, p, q, false, true) != 0)
    return false;
  for (const ZxLoopCompareRecord& loop : record.loops)
  {
    // The boxes are not widened, so a point just off the box of a loop or an edge is not matched
    // with it.
    if (!Inside(q, loop.box))
      continue;
    for (const ZxEdgeCompareRecord& e : loop.edges)
    {
      if (!Inside(q, e.box) || e.wire == nullptr)
        continue;
      // The records are handed out writable because GetEdgeChordDeviation stores its result in the
      // edge.
      edge = const_cast<ZxEdgeCompareRecord*>(&e);
      const ZxTArray<std::uint32_t>& wire = e.wire->indices;
      // Writing i + 1 < count keeps an empty wire out of the loop; count - 1 would wrap around for
      // an unsigned 0.
      for (unsigned i = 0; i + 1 < wire.GetCount(); ++i)
      {
        const std::int64_t s0 = wire[int(i)], s1 = wire[int(i + 1)];
        // For a corner (b = -1), a segment that touches a is enough. For a side both ends must
        // match, in either direction, since the wire may run against the triangle.
        if (b == -1 ? (s0 == a || s1 == a) : ((s0 == a && s1 == b) || (s0 == b && s1 == a)))
          return true;
      }
    }
  }
  // Clears the last edge tried, so a caller never sees one that did not match.
  edge = nullptr;
  return false;
}

double GetEdgeChordDeviation(ZxEdgeCompareRecord& edge)
{
  // A negative value means not yet computed. The result is kept in the record, so the curve is
  // projected onto once per edge.
  if (edge.chordDeviation >= 0.0)
    return edge.chordDeviation;
  if (edge.face == nullptr || edge.face->tessellation.IsNull() || edge.edge.IsNull() || edge.face->item == nullptr)
    throw ZxStrongAssertFailed();
  const ZxFaceCompareRecord& face = *edge.face;
  const double s = face.item->GetScaleFactor();
  // Everything in content units: the margin is a local length.
  const double margin = face.margin / s;
  // Starts below zero so that even a distance of 0 counts as a measurement.
  double deviation = -1.0;
  ZxPtr<ZxgCurve> curve;
  if (edge.edge->GetCurve(curve) == 0 && !curve.IsNull() && edge.wire != nullptr && !face.tessellation->elements[0].IsNull())
  {
    const ZxPoolOfPoints* pool = FirstTessellation(face).pool.Get();
    const double tolerance = 0.001 / s;
    const ZxgInterval interval = curve->GetInterval();
    bool hasPrevious = false;
    double previous = 0.0;
    const ZxTArray<std::uint32_t>& wire = edge.wire->indices;
    for (unsigned i = 0; pool != nullptr && i + 1 < wire.GetCount(); ++i)
    {
      const float* p0 = pool->GetPoint(wire[int(i)]);
      const float* p1 = pool->GetPoint(wire[int(i + 1)]);
      if (p0 == nullptr || p1 == nullptr)
        continue;
      double mid[3];
      // The middle of the chord, in content units: with s = 2, ends at 4 and 6 give 2.5. Its
      // distance to the curve is taken as the chord's deviation.
      for (int c = 0; c < 3; ++c)
        mid[c] = double(p0[c] + p1[c]) * 0.5 / s;
      if (hasPrevious)
      {
        double t = previous;
        bool found = false;
        ZxgCurvePointAnswer answer;
        // Distances at or above the margin are left out, so a projection that lands on a far part
        // of the curve does not raise the result.
        if (curve->ProjectNear(interval, mid, t, true, tolerance, false, found, answer, false) == 0 && found &&
            answer.distance > deviation && answer.distance < margin)
        {
          deviation = answer.distance;
          previous = answer.parameter;
        }
      }
      ZxTStructArray<ZxgCurvePointAnswer> answers;
      if (curve->Project(interval, mid, true, nullptr, tolerance, false, answers) == 0 && answers.GetCount() > 0 &&
          answers[0].distance > deviation && answers[0].distance < margin)
      {
        deviation = answers[0].distance;
        previous = answers[0].parameter;
        hasPrevious = true;
      }
    }
  }
  // Without a usable measurement the margin itself is the allowance.
  if (deviation < 0.0)
    deviation = margin;
  // Back from content to world units: 0.02 with s = 2 and a length scale of 3 is stored as 0.12.
  edge.chordDeviation = deviation * s * GetFaceLengthScale(face);
  return edge.chordDeviation;
}

// face must be null on entry, because a set face ends the search after the first child. The first
// face accepted in tree order wins, not the nearest one.
int FindFaceNearPoint(const ZxgVector3d& p, ZxFaceRecordNode* node, double tolerance, ZxFaceCompareRecord*& face,
                      ZxUVPair& uv, ZxgVector3d& point, bool* exact)
{
  if (node == nullptr || OutsideWidened(p, node->box, tolerance))
    return 0;
  if (node->record == nullptr)
  {
    // An inner node that lacks a child holds no match and is not an error.
    if (node->child0 == nullptr || node->child1 == nullptr)
      return 0;
    const int status = FindFaceNearPoint(p, node->child0, tolerance, face, uv, point, exact);
    if (status != 0 || face != nullptr)
      return status;
    return FindFaceNearPoint(p, node->child1, tolerance, face, uv, point, exact);
  }
  return SearchLeaf(p, *node->record, tolerance, face, uv, point, exact);
}
