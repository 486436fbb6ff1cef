#pragma once
// The comparison of one face against the other list, the sweep over both lists and the entry point
// that compares two versions of a model face by face.
#include <cstdint>

#include <zx/base/ZxStatus.h>
#include <zx/brep/ZxBrepModel.h>
#include <zx/containers/ZxSArray.h>
#include <zx/containers/ZxTArray.h>
#include <zx/model/ZxSet.h>

#include "compare/ZxCompareRecords.h"
#include "compare/ZxFaceRecords.h"
#include "compare/ZxFaceSplit.h"
#include "foundation/ZxAvelExport.h"

// For each face (each one-face model) of modelsA and modelsB, whether it is found in the other
// list within tolerance (a world length): resultsA[i] for modelsA[i], resultsB likewise, written
// only when the call answers 0. With outSets, three new sets are appended to it first (found parts
// of B's faces, parts of A's faces not found, parts of B's faces not found); they and debugSet
// belong to the caller, each held by one reference. interrupt (may be null) is asked before each
// face, progress (may be null) told after each face (i / (n - 1)).
// Answers 0; -1 for an empty list, a negative or NaN tolerance, or faces of A without extent;
// 300 when interrupted; or a status of the kernel while the records are made.
ZX_AVEL_API enum_ZxStatus CompareZxSurfaces(const ZxSArray<ZxPtr<ZxBrepModel>>& modelsA,
                                            const ZxSArray<ZxPtr<ZxBrepModel>>& modelsB, double tolerance,
                                            ZxSArray<ZxCompareResult>& resultsA, ZxSArray<ZxCompareResult>& resultsB,
                                            ZxSArray<ZxSet*>* outSets, bool (*interrupt)(), void (*progress)(double),
                                            ZxSet* debugSet);

// The sweep: every usable record of both lists, sorted by the upper bound of its box on the axis
// of largest extent of list A, compared in turn. Answers 0, -1 without extent, 300 when interrupted.
ZX_AVEL_API int SweepCompareFaces(const ZxSArray<ZxFaceCompareRecord*>& recordsA,
                                  const ZxSArray<ZxFaceCompareRecord*>& recordsB, ZxFaceRecordNode* rootA,
                                  ZxFaceRecordNode* rootB, double tolerance);
// The sort order of the sweep (as qsort passes record pointers).
ZX_AVEL_API int CompareRecordsOnSweepAxis(const void* first, const void* second);
// Progress CompareProgressCount / (CompareFaceCount - 1), then the count raised by step.
ZX_AVEL_API void ReportCompareProgress(int step);
// results[i] = (state of record i is 2), results sized to the records. Answers 0.
ZX_AVEL_API int FaceStatesToCompareResults(const ZxSArray<ZxFaceCompareRecord*>& records,
                                           ZxSArray<ZxCompareResult>& results);

// One face: its boundary samples and those of the faces near it matched, its tessellation split
// and its triangles looked up in the other list. Answers 0 or the first failing status.
ZX_AVEL_API int CompareOneFace(ZxFaceCompareRecord& record, ZxFaceRecordNode* rootA, ZxFaceRecordNode* rootB,
                               double tolerance);
// One sample per triangle (its parameter centroid on the surface) looked up in the other list:
// the face is found (state 2) unless a sample is not, or at once when the face is exactly
// identical to one of the other list. The flags (2 found, 0 not) go to the debug tessellations,
// smoothed per region when voteRegions. Answers 0, or the first failing status.
ZX_AVEL_API int ClassifyFaceTriangles(ZxFaceCompareRecord& record, ZxFaceRecordNode* otherRoot, double tolerance,
                                      const ZxPtr<ZxArrayOfTessData>& tessellation, const ZxTArray<ZxUVPair>& uvs,
                                      ZxTArray<std::int64_t>& regions, ZxFaceRecordNode* rootA, ZxFaceRecordNode* rootB,
                                      bool voteRegions, ZxTArray<unsigned char>* flagsOut = nullptr);
// Per region: found area share above 60 % sets the region's flags to 2, below 40 % to 0, from 40 %
// to 60 % inclusive leaves them. Answers 0, or -1 when the region ids do not match the triangles.
ZX_AVEL_API int VoteRegionsByArea(const ZxFaceCompareRecord& record, const ZxPtr<ZxArrayOfTessData>& tessellation,
                                  const ZxTArray<std::int64_t>& regions, ZxTArray<unsigned char>& flags);
