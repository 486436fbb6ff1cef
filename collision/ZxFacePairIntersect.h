#pragma once
// Triangle-by-triangle intersection of one face of each of two tessellated items, as the
// tessellation pass of an interference request asks it. No state, no progress, no interrupt
// check: the pass polls the host once per face pair before it calls in here.
//
// All geometry is in doubles, in the placed coordinates of each item; a null matrix is the
// identity. Edges of a triangle (V0, V1, V2) are numbered 1 = V0V1, 2 = V0V2, 3 = V1V2; the
// vertex opposite edge 1 is V2, opposite edge 2 is V1, opposite edge 3 is V0.
#include <zx/containers/ZxPtr.h>
#include <zx/containers/ZxSArray.h>
#include <zx/containers/ZxTArray.h>
#include <zx/geom/ZxMatrix.h>
#include <zx/geom/ZxgBoundingBox.h>

#include "foundation/ZxAvelExport.h"

class ZxAnyTessDataPointer;
class ZxAnySolidFaceTessData;
class ZxgPolyLine;

// On which edge line of the triangle (V0, V1, V2) the point X lies: 2 with edge set to 1, 2 or 3
// when the unit direction from the edge's first vertex to X is parallel (within eps on the
// cosine) to the edge; 1, edge unwritten, otherwise. Only the lines are tested, not that X lies
// between the end points; a point on V0 or V1 has no direction from that vertex and is seen only
// by the remaining tests.
ZX_AVEL_API int PointOnTriangleEdge(const double V0[3], const double V1[3], const double V2[3], const double X[3],
                                    double eps, unsigned* edge);

// Whether the triangle P (of the first face, placed by m1) and the triangle Q (of the second,
// placed by m2) cross. True: a and b receive the end points of the crossing segment. False: touch
// tells whether they touch, that is are parallel within tolerance of each other, meet at a point
// or along a boundary without passing through each other, or (non-parallel) come within
// tolerance of each other without meeting. The midpoint of the crossing segment counts as lying
// on an edge when it is within tolerance of it; a mirroring matrix (negative determinant) turns
// its triangle over, so that the normals stay outward.
ZX_AVEL_API bool IntersectFaceTriangles(const float* P0, const float* P1, const float* P2, const float* Q0,
                                        const float* Q1, const float* Q2, double tolerance, const ZxMatrix* m1,
                                        const ZxMatrix* m2, double* a, double* b, bool* touch);

// Whether two faces intersect. Each face's triangles are placed (in doubles, as the face boxes
// are), boxed, widened by the tolerance and kept when the box meets the common box; every kept pair
// whose widened boxes overlap is then a hit: by box overlap alone when exact is false, else when
// IntersectFaceTriangles answers true. Without polylines the first hit answers true; with them,
// the segment of every crossing pair is appended as a two-point polyline (a to b), pairs in the
// order of the first face's triangles, then the second's. touch is set when some pair tested
// touched without crossing. Polylines are only made with the exact test.
ZX_AVEL_API bool IntersectFaceTessellations(const ZxAnyTessDataPointer* tess1, const ZxAnyTessDataPointer* tess2,
                                            const ZxAnySolidFaceTessData* face1, const ZxAnySolidFaceTessData* face2,
                                            ZxgBoundingBox common, const ZxMatrix* m1, const ZxMatrix* m2,
                                            double tolerance, ZxSArray<ZxPtr<ZxgPolyLine>>* polylines, bool* touch,
                                            bool exact);
