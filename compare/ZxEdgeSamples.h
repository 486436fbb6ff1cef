#pragma once
// Edge-sample matching: the samples of the boundary edges of one list's faces looked up among the
// edges, then the faces, of the other list; verdicts rolled up to edges, loops and faces.
#include <zx/geom/ZxgBoundingBox.h>
#include <zx/geom/ZxgVector3d.h>

#include "compare/ZxCompareRecords.h"
#include "compare/ZxFaceRecords.h"
#include "foundation/ZxAvelExport.h"

// Samples the undecided edge samples of the faces below node whose boxes meet box (world frame)
// and looks each up in the tree of searchRoot within *tolerance (a world length). Answers 0 or the
// first status of a frame, sample, curve or search.
ZX_AVEL_API int MatchEdgeSamples(ZxFaceRecordNode* searchRoot, ZxFaceRecordNode* node, const ZxgBoundingBox& box,
                                 const double* tolerance);
// The edge record of a face below node that passes within tolerance of the world point p, with
// the curve parameter of its nearest point; with identity and exact, an edge identical to identity
// is reported at once with *exact true. Answers 0, or a status of the frames or the projection.
ZX_AVEL_API int FindEdgeNearPoint(const ZxgVector3d& p, ZxFaceRecordNode* node, double tolerance,
                                  ZxEdgeCompareRecord*& edge, double& parameter, const ZxEdgeCompareRecord* identity,
                                  bool* exact);
// Sample k of edge (from the middle towards the end, then from the middle towards the start), in
// the face's local frame; wireIndex (may be null) receives its index along the wire. Answers 0, -1
// when the face is unusable, or the curve's status.
ZX_AVEL_API int GetEdgeSamplePoint(const ZxFaceCompareRecord& face, const ZxEdgeCompareRecord& edge, int k,
                                   ZxgVector3d& point, double contentTolerance, int* wireIndex);
// Counts a decided sample of edge and completes the edge, its loop and its face's loop count when
// it was the last. Answers 0.
ZX_AVEL_API int CompleteEdgeSample(ZxEdgeCompareRecord& edge);
