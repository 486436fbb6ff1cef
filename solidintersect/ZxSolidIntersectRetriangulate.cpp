// Re-triangulation of the cut faces along their intersection segments.
#include <cmath>

#include <zx/geom/ZxgConstrainedTriangulation.h>
#include <zx/geom/ZxgMeasures.h>

#include "solidintersect/ZxAvelSolidIntersect.h"
#include "solidintersect/ZxSolidIntersectSupport.h"

namespace
{
// Splits the candidate triangles of a face along the segments collected for them and rebuilds the
// face's result lists. Candidates without segments are copied first; each cut triangle then has
// its segment points snapped to corners, to earlier points and to edges, loses crossings that
// became too short, and is triangulated with what remains. Triangles, edge marks and classes are
// filled in step, so one index serves all three. The segment lists are used up on the way, so they
// must be complete before the face is processed.
void SnapToEarlier(ZxAvelSegmentList& s, std::uint32_t j, double t2)
{
  for (std::uint32_t l = 0; l < j; ++l)
  {
    if ((s[int(l)] - s[int(j)]).SquareLength() < t2)
    {
      s[int(j)] = s[int(l)];
      return;
    }
  }
}
} // namespace

int RetriangulateFace(ZxAvelFaceRecord& face, const double& tolerance)
{
  const double t2 = tolerance * tolerance;
  face.resultTriangles.RemoveAll();
  face.resultSegmentEdges.SetSize(0);
  const std::uint32_t candidates = face.candidateList.GetCount();
  for (std::uint32_t k = 0; k < candidates; ++k)
  {
    if (k >= face.segmentLists.GetCount() || face.segmentLists[int(k)] == nullptr)
    {
      face.resultTriangles.Add(face.triangles[int(face.candidateList[int(k)])]);
      face.resultSegmentEdges.Add(0);
    }
  }
  // Results below this index are whole candidates and get ZxAvelClassNone; those from it on come
  // from cut triangles and get ZxAvelClassNew. With five candidates of which two are cut, 0 to 2
  // are untouched.
  const std::uint32_t untouched = face.resultTriangles.GetCount();
  ZxPoolOfPoints& pool = *face.owner->GetPoints();
  ZxTStructArray<ZxgVector3d> corners;
  corners.SetSize(3);
  ZxTArray<int> outline;
  outline.Add(0);
  outline.Add(1);
  outline.Add(2);
  ZxTArray<unsigned char> codes;
  ZxTStructArray<ZxgVector3d> filtered;
  ZxSArray<ZxTriangle> output;
  ZxTArray<unsigned char> edges;
  for (std::uint32_t k = 0; k < candidates && k < face.segmentLists.GetCount(); ++k)
  {
    ZxAvelSegmentList* list = face.segmentLists[int(k)];
    if (list == nullptr)
      continue;
    const ZxTriangle& T = face.triangles[int(face.candidateList[int(k)])];
    ZxgVector3d c[3];
    zx::detail::TrianglePoints(pool, T, c);
    for (int i = 0; i < 3; ++i)
      corners[i] = c[i];
    ZxAvelSegmentList& S = *list;
    // Points are stored in pairs, so an odd count is rounded down: 7 gives 6.
    const std::uint32_t n = S.GetCount() & ~1u;
    // Snap to the corners, then to earlier points.
    for (std::uint32_t j = 0; j < n; ++j)
    {
      for (int i = 0; i < 3; ++i)
      {
        // Corners come before other points, so a point near both takes the exact corner position
        // and no sliver arises beside it.
        if ((S[int(j)] - c[i]).SquareLength() < t2)
        {
          S[int(j)] = c[i];
          break;
        }
      }
    }
    // Going upwards matters: each point is compared with points that are already settled, so a
    // cluster settles on its earliest member.
    for (std::uint32_t j = 1; j < n; ++j)
      SnapToEarlier(S, j, t2);
    // Edge codes, with the points near an edge moved onto it.
    codes.SetSize(n);
    std::uint32_t edgePoints = 0;
    for (std::uint32_t j = 0; j < n; ++j)
    {
      // Bit i stands for the edge from corner i to the next one. 7 means near no edge; it shares a
      // bit with every code, so a segment with such an end passes the filter below.
      codes[int(j)] = 7;
      for (int i = 0; i < 3; ++i)
      {
        double d = 0.0, t = 0.0;
        ZxgVector3d foot;
        DistancePointSegment(c[i].AsArray(), c[(i + 1) % 3].AsArray(), S[int(j)].AsArray(), d, t, foot.AsArray());
        if (!(d < tolerance))
          continue;
        unsigned char code = static_cast<unsigned char>(1u << i);
        // An end of an edge also lies on the neighbouring edge and carries both bits: corner 0
        // gets 1 + 4 = 5, corner 1 gets 1 + 2 = 3.
        if (t == 0.0)
          code |= static_cast<unsigned char>(1u << ((i + 2) % 3));
        if (t == 1.0)
          code |= static_cast<unsigned char>(1u << ((i + 1) % 3));
        codes[int(j)] = code;
        if (d > 0.0)
        {
          S[int(j)] = c[i] + (c[(i + 1) % 3] - c[i]) * t;
          // Moving onto the edge may bring the point close to an earlier one, so it is snapped
          // again.
          SnapToEarlier(S, j, t2);
        }
        ++edgePoints;
        break;
      }
    }
    const ZxTStructArray<ZxgVector3d>* use = &S;
    // With fewer than two points on edges, no segment can run from one edge to another, and there
    // is nothing to filter.
    if (edgePoints >= 2)
    {
      filtered.SetSize(0);
      for (std::uint32_t j = 0; j + 1 < n; j += 2)
      {
        const unsigned char a = codes[int(j)], b = codes[int(j + 1)];
        // A segment along an edge is kept: its ends split the edge as they split the triangle on
        // the other side, so that no corner of a neighbour lies inside an edge.
        bool kept = true;
        // No common bit means the ends lie on different edges, and such a segment must be longer
        // than the tolerance. Codes 1 and 2 are tested; 1 and 5 share edge 0 and are kept. A point
        // contact has the same code at both ends, so it still splits the triangle.
        if ((a & b) == 0)
          kept = (S[int(j)] - S[int(j + 1)]).SquareLength() > t2;
        if (kept)
        {
          filtered.Add(S[int(j)]);
          filtered.Add(S[int(j + 1)]);
        }
      }
      use = &filtered;
    }
    output.RemoveAll();
    edges.SetSize(0);
    bool whole = use->GetCount() == 0;
    if (!whole)
    {
      const ZxgVector3d normal = (c[1] - c[0]).Cross(c[2] - c[0]);
      const std::uint32_t refs[3] = {T.corners[0].point, T.corners[1].point, T.corners[2].point};
      const int status = TriangulateTriangleWithSegments(pool, normal, c[0], c[1], c[2], outline, tolerance, corners,
                                                         *use, output, refs, &edges);
      if (status != 0)
      {
        // A triangle without area in any projection carries no area to split: it stays whole.
        const ZxgVector3d nn = (c[1] - c[0]).Cross(c[2] - c[0]);
        if (nn.SquareLength() > 0.0)
          return status;
        whole = true;
      }
    }
    if (whole)
    {
      face.resultTriangles.Add(T);
      face.resultSegmentEdges.Add(0);
    }
    else
    {
      for (std::uint32_t i = 0; i < output.GetCount(); ++i)
      {
        face.resultTriangles.Add(output[int(i)]);
        face.resultSegmentEdges.Add(edges[int(i)]);
      }
    }
    // The list is owned by the face and is finished with here; the null slot keeps it from being
    // used or freed again.
    delete list;
    face.segmentLists[int(k)] = nullptr;
  }
  const std::uint32_t total = face.resultTriangles.GetCount();
  face.resultClasses.SetSize(total);
  for (std::uint32_t i = 0; i < total; ++i)
    face.resultClasses[int(i)] = i < untouched ? ZxAvelClassNone : ZxAvelClassNew;
  // With no candidates left, AddSegment refuses further segments for this face.
  face.candidateList.SetSize(0);
  return 0;
}
