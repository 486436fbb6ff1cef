#pragma once
// The pieces of the section of tessellations: cutting triangles, fans, stripes and polygonal
// faces by a plane into straight segments, and the removal of duplicate segments. ZxSection's
// protected Cut of a ZxPolyBrepData runs them over every primitive.
#include <cstdint>

#include <zx/containers/ZxPtr.h>
#include <zx/containers/ZxSArray.h>
#include <zx/containers/ZxTStructArray.h>
#include <zx/curves/ZxgCurve.h>
#include <zx/geom/ZxgVector3d.h>
#include <zx/tess/ZxPoolOfPoints.h>
#include <zx/tess/ZxTessPrimitives.h>
#include <zx/tess/ZxTessRecords.h>

#include "foundation/ZxAvelExport.h"

// A crossing of a polygonal face's loops: its index in the crossing list (-1: left out) and its
// key, the signed distance from the reference point along the section direction.
struct ZxCrossingRecord
{
  std::int32_t index = -1;
  double key = 0.0;
};

// False when the three points lie strictly on one side of the plane; the signed values
// normal . p - normal . origin are formed in double from the floats.
ZX_AVEL_API bool TriangleStraddlesPlane(const ZxgVector3d& origin, const ZxgVector3d& normal, const float* p0,
                                        const float* p1, const float* p2);
// 1 with the crossing in out when the edge (a, b) crosses the plane within its length, else 0 (an
// edge of zero length, a zero normal or an edge parallel to the plane, |unit normal . (b - a)| <
// 1e-9, give none). Decided in double; a crossing at an end is that end exactly, and the crossing
// of an edge does not depend on the order of its ends, so the triangles around a vertex or along an
// edge find equal crossings bit for bit.
ZX_AVEL_API int IntersectEdgeWithPlane(const ZxgVector3d& origin, const ZxgVector3d& normal, const float* a,
                                       const float* b, double out[3]);
// 1 and the segment from a to b (a line from a along the unit direction, trimmed to [0, |b - a|]),
// or 0 and null.
ZX_AVEL_API int MakeSegmentCurve(const double a[3], const double b[3], ZxgCurve*& out);
// The segments of one polygonal face from the crossings of all its loops, appended to segments.
// Answers 0.
ZX_AVEL_API int PairPolygonCrossings(const ZxTStructArray<ZxgVector3d>& crossings,
                                     ZxSArray<ZxPtr<ZxgCurve>>& segments);
// Drops every segment that a later one repeats (the same end points, exactly, in either
// orientation); the kept ones keep their order. Answers the number dropped.
ZX_AVEL_API int RemoveDuplicateSectionSegments(ZxSArray<ZxPtr<ZxgCurve>>& segments);
// Comparator of crossing records by key: 1, -1 or 0.
ZX_AVEL_API int CompareCrossingKeys(const void* a, const void* b);

// The cutters of one primitive. threshold is the running coincidence threshold of the calling
// routine (squared length; it only decreases). The triangle cutters answer 1 with the segment in
// out, else 0; the fan and stripe cutters empty out first and answer the number of segments put
// in it. A vertex outside the pool throws ZxStrongAssertFailed.
ZX_AVEL_API int SectionTrianglesByPlane(const ZxPoolOfPoints& pool, const ZxgVector3d& origin,
                                        const ZxgVector3d& normal, const ZxTriangle& triangle, double& threshold,
                                        ZxPtr<ZxgCurve>& out);
ZX_AVEL_API int SectionTrianglesByPlane(const ZxPoolOfPoints& pool, const ZxgVector3d& origin,
                                        const ZxgVector3d& normal, const ZxTriangleNoNormal& triangle,
                                        double& threshold, ZxPtr<ZxgCurve>& out);
ZX_AVEL_API int SectionTrianglesByPlane(const ZxPoolOfPoints& pool, const ZxgVector3d& origin,
                                        const ZxgVector3d& normal, const ZxTriangleFan& fan, double& threshold,
                                        ZxSArray<ZxPtr<ZxgCurve>>& out);
ZX_AVEL_API int SectionTrianglesByPlane(const ZxPoolOfPoints& pool, const ZxgVector3d& origin,
                                        const ZxgVector3d& normal, const ZxTriangleFanNoNormal& fan,
                                        double& threshold, ZxSArray<ZxPtr<ZxgCurve>>& out);
ZX_AVEL_API int SectionTrianglesByPlane(const ZxPoolOfPoints& pool, const ZxgVector3d& origin,
                                        const ZxgVector3d& normal, const ZxTriangleStripe& stripe,
                                        double& threshold, ZxSArray<ZxPtr<ZxgCurve>>& out);
ZX_AVEL_API int SectionTrianglesByPlane(const ZxPoolOfPoints& pool, const ZxgVector3d& origin,
                                        const ZxgVector3d& normal, const ZxTriangleStripeNoNormal& stripe,
                                        double& threshold, ZxSArray<ZxPtr<ZxgCurve>>& out);
