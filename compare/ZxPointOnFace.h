#pragma once
// Whether a world point lies on a face of a face-record tree within a tolerance, and the
// services of that search: the nearest point of a face's tessellation, the projection onto its
// surface from a triangle's parameters, the edge that owns a tessellation side, and the chordal
// deviation of an edge's wire from its curve.
#include <zx/geom/ZxUVPair.h>
#include <zx/geom/ZxgVector3d.h>
#include <zx/tess/ZxTessRecords.h>

#include "compare/ZxCompareRecords.h"
#include "compare/ZxFaceRecords.h"
#include "foundation/ZxAvelExport.h"

// The (u, v) centroid of triangle of record's first tessellation (vertex parameters from uvs, or
// the record's vertexUVs when null), unwrapped across the seams of periodic directions of
// positive width and wrapped back into the period. A vertex number outside the parameters throws
// ZxStrongAssertFailed. Answers 0.
ZX_AVEL_API int GetTriangleUVCentroid(const ZxFaceCompareRecord& record, const ZxTriangle& triangle, ZxUVPair& uv,
                                      const ZxTArray<ZxUVPair>* uvs);

// Searches the tree below node for a face holding the world point p within tolerance, by four
// tests in order: exact identity with the face being grouped (CompareCurrentFace, reported in
// *exact when exact is given), the same surface parameters as the previous sample, the nearest
// point of the face's tessellation refined onto its surface, and near the boundary the chordal
// deviation of the boundary edge. face is written only when a face is found; uv and point by the
// surface projection when it runs. Faces are prepared on first touch; a face that is or becomes
// unusable (state 4) is skipped. Answers 0, or a status of a frame transformation.
ZX_AVEL_API int FindFaceNearPoint(const ZxgVector3d& p, ZxFaceRecordNode* node, double tolerance,
                                  ZxFaceCompareRecord*& face, ZxUVPair& uv, ZxgVector3d& point, bool* exact);

// The nearest point of record's tessellation triangles below node to q (local frame) within
// radius (in/out: it shrinks to the distance found). triangle, nearest, onSide and the vertex
// references of the side (or the one vertex, b = -1) that holds the nearest point are written when
// a nearer triangle is found. Answers 0, or -1 for a malformed tree (an inner node missing a
// child, a triangle number beyond the tessellation).
ZX_AVEL_API int FindNearestTessellationPoint(const ZxgVector3d& q, const ZxTriangleBoxTreeNode& node,
                                             const ZxFaceCompareRecord& record, double& radius, int& triangle,
                                             ZxgVector3d* nearest, bool* onSide, std::int64_t* a, std::int64_t* b);

// The foot of the world point p on record's surface, searched from the parameters of triangle:
// found when its distance is below tolerance (or at any distance with acceptAnyDistance); then uv
// and out (world) are written. Answers 0, or a status of the projection, evaluation or frames.
ZX_AVEL_API int ProjectPointOnFaceSurface(const ZxgVector3d& p, const ZxFaceCompareRecord& record, int triangle,
                                          double tolerance, ZxUVPair& uv, ZxgVector3d& out, bool& found,
                                          bool acceptAnyDistance);

// True when an edge record of record whose box holds the world point p has the tessellation
// side (a, b) in its wire (either way round), or, with b = -1, the vertex a; edge is that record.
ZX_AVEL_API bool FindEdgeRecordOfTessellationVertices(const ZxFaceCompareRecord& record, const ZxgVector3d& p,
                                                      std::int64_t a, std::int64_t b, ZxEdgeCompareRecord*& edge);

// The largest distance between the midpoints of edge's wire sides and the edge's curve (below
// the face's margin), a world length, computed once and cached; the margin when the curve is
// not reached.
ZX_AVEL_API double GetEdgeChordDeviation(ZxEdgeCompareRecord& edge);
