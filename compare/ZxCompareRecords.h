#pragma once
// Records of the face-by-face comparison of two lists of models and the module state one
// comparison keeps for the length of its call.
#include <cstdint>

#include <zx/brep/ZxBrepModel.h>
#include <zx/brep/ZxTopology.h>
#include <zx/containers/ZxPtr.h>
#include <zx/containers/ZxSArray.h>
#include <zx/containers/ZxTArray.h>
#include <zx/containers/ZxTStructArray.h>
#include <zx/geom/ZxUVPair.h>
#include <zx/geom/ZxgBoundingBox.h>
#include <zx/geom/ZxgVector3d.h>
#include <zx/model/ZxSet.h>
#include <zx/tess/ZxGraphicParameters.h>
#include <zx/tess/ZxStripe.h>
#include <zx/tess/ZxTessData.h>

#include "foundation/ZxAvelExport.h"

// Whether a face was found in the other list. The results of a list hold one element per model,
// element i for model i.
struct ZX_AVEL_API ZxCompareResult
{
  bool found = false;
};
static_assert(sizeof(ZxCompareResult) == 1, "one byte");

// States of edges, loops and edge samples (faces use 3, 2, 0 and 4, never 1).
enum ZxCompareState : std::uint8_t
{
  ZxCompareState_NotFound = 0,    // some sample was not found (a face: differs)
  ZxCompareState_OnEdge = 1,      // every sample lies on an edge of the other side
  ZxCompareState_Found = 2,       // some sample lies inside a face of the other side (a face: found)
  ZxCompareState_Undecided = 3,   // not compared yet
  ZxCompareState_Unusable = 4,    // a face that failed or cannot be used; skipped everywhere
};

struct ZxFaceCompareRecord;
struct ZxLoopCompareRecord;
struct ZxFaceRecordNode;

// One edge of a boundary loop of a face. Copies share the kernel edge and copy the other fields
// as they are, the pointers included.
struct ZX_AVEL_API ZxEdgeCompareRecord
{
  ZxPtr<ZxEdge> edge;
  ZxgBoundingBox box;                  // the wire's box in the face's local frame, widened by the margin
  ZxStripe* wire = nullptr;            // the edge's polyline in the face's first tessellation, not owned
  std::uint8_t state = ZxCompareState_Undecided;
  ZxSArray<unsigned char> sampleFlags; // one state per sample
  std::int32_t pendingSamples = 0;
  ZxFaceCompareRecord* face = nullptr; // the owning face record, not owned
  ZxLoopCompareRecord* loop = nullptr; // the owning loop record, not owned
  double chordDeviation = -1.0;        // largest deviation of the wire from the edge's curve; -1 until computed
};

// One boundary loop of a face. The edge records are made once, in one reservation, before any
// pointer to them is handed out: the array never grows afterwards (the records do not move).
struct ZX_AVEL_API ZxLoopCompareRecord
{
  ZxPtr<ZxLoop> loop;
  ZxgBoundingBox box;                  // union of the edges' boxes (local frame)
  ZxSArray<ZxEdgeCompareRecord> edges;
  std::uint8_t state = ZxCompareState_Undecided;
  std::int32_t pendingEdges = 0;
};

// Node of a box tree over the triangles of a mesh or of a face's tessellation. A node either has
// both children and no triangles, or no children (a leaf, which may hold no triangle at all: the
// root of a mesh without usable triangles). Children are owned.
struct ZX_AVEL_API ZxTriangleBoxTreeNode
{
  ZxTriangleBoxTreeNode() = default;
  ZxTriangleBoxTreeNode(const ZxTriangleBoxTreeNode&) = delete;
  ZxTriangleBoxTreeNode& operator=(const ZxTriangleBoxTreeNode&) = delete;
  // Destroys both subtrees and frees the triangle numbers.
  ~ZxTriangleBoxTreeNode();

  bool IsLeaf() const { return firstChild == nullptr || secondChild == nullptr; }
  // Empty box, no children, no triangles.
  void Reset();

  ZxgBoundingBox box;
  ZxTriangleBoxTreeNode* firstChild = nullptr;
  ZxTriangleBoxTreeNode* secondChild = nullptr;
  ZxSArray<unsigned int> triangles;
};

// One per model of either list (every model is a one-face B-rep model), made with new and owned
// by the face-record tree of its list.
struct ZX_AVEL_API ZxFaceCompareRecord
{
  ZxFaceCompareRecord() = default;
  ZxFaceCompareRecord(const ZxFaceCompareRecord&) = delete;
  ZxFaceCompareRecord& operator=(const ZxFaceCompareRecord&) = delete;
  ~ZxFaceCompareRecord();

  ZxBrepModel* item = nullptr;          // the caller's model, not counted
  ZxgBoundingBox box;                   // world box; widened by the margin when prepared
  ZxFaceRecordNode* leaf = nullptr;     // the leaf of the face-record tree that holds the record
  ZxSArray<ZxLoopCompareRecord> loops;  // sized once when prepared, never regrown
  std::int32_t pendingLoops = 0;
  std::uint8_t loopsIdentical = 1;
  std::uint8_t state = ZxCompareState_Undecided;
  std::uint8_t uPeriodic = 0;
  std::uint8_t vPeriodic = 0;
  std::int32_t prepared = 0;            // 0, then the preparation mode (1)
  ZxPtr<ZxArrayOfTessData> tessellation;
  double margin = 0.0;                  // five times the chord height of the face's tessellation
  ZxTArray<ZxUVPair> vertexUVs;         // per vertex of the first tessellation
  ZxTriangleBoxTreeNode triangleTree;   // over the triangles of the first tessellation
  ZxTArray<ZxUVPair> hitUVs;            // where samples of the other list's edges were found inside
  ZxTStructArray<ZxgVector3d> hitPoints;
  ZxSArray<ZxEdgeCompareRecord*> crossingEdges;  // other side's edges crossing the face, each once
};

// Module state of one comparison (one at a time; written at the start of each call).
using ZxCompareInterruptFunction = bool (*)();
using ZxCompareProgressFunction = void (*)(double);

ZX_AVEL_API bool CompareNoInterrupt();
ZX_AVEL_API void CompareNoProgress(double);

extern ZX_AVEL_API ZxCompareInterruptFunction CompareInterruptFunc;
extern ZX_AVEL_API ZxCompareProgressFunction CompareProgressFunc;
extern ZX_AVEL_API ZxSet* CompareDebugSet;
// [0] found parts of list B's faces, [1] parts of list A's faces not found, [2] those of list B.
extern ZX_AVEL_API ZxSet* CompareOutSets[3];
extern ZX_AVEL_API ZxGraphicParameters* CompareGraphicParameters;
extern ZX_AVEL_API std::int32_t CompareSweepAxis;  // 0, 1, 2 (x, y, z); 10 while none is chosen
extern ZX_AVEL_API std::uint32_t CompareSweepIndex;
extern ZX_AVEL_API std::uint32_t CompareProgressCount;
extern ZX_AVEL_API std::uint32_t CompareFaceCount;
extern ZX_AVEL_API ZxFaceCompareRecord* CompareCurrentFace;
extern ZX_AVEL_API ZxFaceCompareRecord* CompareLastMatchedFace;
extern ZX_AVEL_API ZxUVPair CompareCurrentUV;
