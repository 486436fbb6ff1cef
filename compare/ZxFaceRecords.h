#pragma once
// Face records of the two lists of one-face models, their frames and the face-record trees.
//
// Frames of a face: the content frame of its exact surface and curves; the local frame (content
// times the model's length scale), in which its tessellation lies; the world frame (the local
// frame after the model's placement), in which the two lists meet and the tolerance is measured.
#include <zx/brep/ZxBrepModel.h>
#include <zx/containers/ZxPtr.h>
#include <zx/containers/ZxSArray.h>
#include <zx/geom/ZxgAxis2Placement.h>
#include <zx/geom/ZxgBoundingBox.h>
#include <zx/geom/ZxgVector3d.h>

#include "compare/ZxCompareRecords.h"
#include "foundation/ZxAvelExport.h"

// Node of a face-record tree: an inner node has both children; a leaf holds one record, whose
// leaf field points back at it. The tree owns its nodes and the records of its leaves.
struct ZX_AVEL_API ZxFaceRecordNode
{
  ZxgBoundingBox box;
  ZxFaceRecordNode* child0 = nullptr;
  ZxFaceRecordNode* child1 = nullptr;
  ZxFaceRecordNode* parent = nullptr;
  ZxFaceCompareRecord* record = nullptr;
};

// One new record per model (element i for model i), with its world box and periodic flags.
// Answers 0, -1 for an empty model list or a records array that is not empty, or the status of
// a box that cannot be computed (the records made so far stay in records).
ZX_AVEL_API int CollectFaceRecords(const ZxSArray<ZxPtr<ZxBrepModel>>& models, ZxSArray<ZxFaceCompareRecord*>& records);
// Builds the tree over the records (not empty) below *root, made when null. Answers 0.
ZX_AVEL_API int BuildFaceRecordTree(const ZxSArray<ZxFaceCompareRecord*>& records, ZxFaceRecordNode** root);
// Unites box into node and every ancestor. Answers 0.
ZX_AVEL_API int ExtendFaceRecordNodeBoxes(const ZxgBoundingBox& box, ZxFaceRecordNode* node);
// Deletes both subtrees below node and the record of a leaf; the caller deletes node itself.
ZX_AVEL_API void DeleteFaceRecordTree(ZxFaceRecordNode* node);
// Replaces box by the box of its eight corners, each scaled component by component (scales may
// be null) and placed. The empty box stays empty. Answers 0.
ZX_AVEL_API int TransformBoundingBox(ZxgBoundingBox& box, const ZxgAxis2Placement& placement, const double* scales);

// The placement and the three scale factors (the axis factors times the uniform scale) that
// carry the local frame of record's model to the world frame; the default frame and 1, 1, 1 when
// the model is not placed by a Cartesian transformation.
ZX_AVEL_API void GetFacePlacement(const ZxFaceCompareRecord& record, ZxgAxis2Placement& placement, double scales[3]);
// The factor by which the placement of record's model scales lengths (the largest of its scale
// factors in absolute value; 1 when not placed).
ZX_AVEL_API double GetFaceLengthScale(const ZxFaceCompareRecord& record);

// From the content frame (applyScale) or the local frame to the world frame. Answers 0, or the
// transformation's status (out unchanged). A placement reference without transformation throws
// ZxStrongAssertFailed.
ZX_AVEL_API int TransformFromFace(const ZxFaceCompareRecord& record, const ZxgVector3d& in, ZxgVector3d& out,
                                  bool applyScale, bool asPoint);
// From the world frame to the content frame (applyScale) or the local frame.
ZX_AVEL_API int TransformToFace(const ZxFaceCompareRecord& record, const ZxgVector3d& in, ZxgVector3d& out,
                                bool applyScale, bool asPoint);
