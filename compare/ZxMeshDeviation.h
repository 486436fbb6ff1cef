#pragma once
// Deviation of two triangle meshes: for every triangle of one mesh, the distance from its
// centroid to the nearest point of the other mesh against a tolerance.
#include <zx/base/ZxStatus.h>
#include <zx/containers/ZxSArray.h>
#include <zx/containers/ZxTArray.h>
#include <zx/containers/ZxTStructArray.h>
#include <zx/geom/ZxgBoundingBox.h>
#include <zx/geom/ZxgVector3d.h>
#include <zx/model/ZxSet.h>

#include "compare/ZxCompareRecords.h"
#include "foundation/ZxAvelExport.h"

// Tells whether meshes A and B (points, and corner indices three per triangle) agree within the
// tolerance (or the per-triangle tolerances of a mesh, when given).
//  - identical: true when no measured triangle deviates. A triangle deviates when the squared
//    distance from its centroid to the other mesh is above t * t (t its tolerance; a distance
//    equal to t does not deviate); a NaN tolerance or distance deviates, and so does every
//    triangle when the other mesh has no triangle with three edges of at least 1e-6.
//  - A is walked against B first; B against A only while identical is still true.
//  - farthest (may be null): the largest centroid distance found in this call (+infinity when a
//    walked triangle found no nearest point; 0.0 for two empty meshes).
//  - deviatingA/B (may be null, used with the face ids of the same mesh): the ids of the faces
//    that hold a deviating triangle are appended, each at most once (ids already listed stay
//    once), in the order their first deviating triangle is met.
//  - debugSet (may be null): per deviating triangle that has a nearest point, a group named
//    "Points trop eloignes (tol face = t)" holding the centroid ("Point") and its nearest point
//    ("Point sur l'autre tessellation"); then, always, the two points of the farthest pair,
//    named "Point 1 distance maxi (dist=d)" and "Point 2 distance maxi (dist=d)".
// Answers 0. An index count that is not a multiple of 3, an index that addresses no point and a
// per-triangle array shorter than its mesh throw ZxStrongAssertFailed.
ZX_AVEL_API enum_ZxStatus CompareTessellations(
  const ZxTStructArray<ZxgVector3d>& pointsA, const ZxTStructArray<ZxgVector3d>& pointsB,
  const ZxTArray<unsigned int>& indicesA, const ZxTArray<unsigned int>& indicesB, double tolerance, bool& identical,
  const ZxSArray<double>* tolerancesA, const ZxSArray<double>* tolerancesB, double* farthest, ZxSet* debugSet,
  const ZxTArray<unsigned int>* faceIdsA, const ZxTArray<unsigned int>* faceIdsB, ZxTArray<unsigned int>* deviatingA,
  ZxTArray<unsigned int>* deviatingB);

// The farthest centroid pair of one comparison: the largest squared distance, the centroid that
// had it and its nearest point on the other mesh; unmatched when a walked triangle found none.
struct ZxMeshDeviationFarthest
{
  double squaredDistance = 0.0;
  ZxgVector3d first;
  ZxgVector3d second;
  bool unmatched = false;
};

// Entry k of boxes becomes the box of triangle k (the array sized to index count / 3). Throws
// ZxStrongAssertFailed for an index count that is not a multiple of 3. Answers 0.
ZX_AVEL_API int ComputeTriangleBoxes(const ZxTStructArray<ZxgVector3d>& points, const ZxTArray<unsigned int>& indices,
                                     ZxSArray<ZxgBoundingBox>& boxes);

// One direction: every triangle of the walked mesh against the other mesh. Answers 0.
ZX_AVEL_API int CompareTessellationOneWay(
  const ZxTStructArray<ZxgVector3d>& walkedPoints, const ZxTArray<unsigned int>& walkedIndices,
  const ZxTStructArray<ZxgVector3d>& otherPoints, const ZxTArray<unsigned int>& otherIndices,
  const ZxSArray<ZxgBoundingBox>& otherBoxes, const ZxTriangleBoxTreeNode& otherRoot, double tolerance,
  bool& identical, ZxMeshDeviationFarthest& farthest, const ZxSArray<double>* tolerances,
  const ZxTArray<unsigned int>* faceIds, ZxTArray<unsigned int>* deviating, ZxSet* debugSet);

// The exact nearest point of the mesh's tree triangles below node to query: best (squared
// distance) and nearest are improved in place, strictly. Answers 0.
ZX_AVEL_API int FindNearestOnMesh(const ZxgVector3d& query, const ZxTStructArray<ZxgVector3d>& points,
                                  const ZxTArray<unsigned int>& indices, const ZxSArray<ZxgBoundingBox>& boxes,
                                  const ZxTriangleBoxTreeNode& node, double& best, ZxgVector3d& nearest);
