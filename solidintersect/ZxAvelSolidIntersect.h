#pragma once
// The boolean common part of two closed tessellated solids. One ZxAvelSolidIntersect per solid
// holds its own placed copy of the points, one face record per face and one box per face; two
// objects are cut against each other (Intersect: segments, re-triangulation, classification) and
// then written out as the common part (CreateOrAddToPolyBrepData).
//
// Class codes of points and result triangles: 1 not classified, 2 inside the other solid,
// 4 outside, 8 on the other solid's surface (also the first class of points added by the
// re-triangulation), 16 new result triangle to be classified.
#include <cstdint>

#include <zx/containers/ZxPtr.h>
#include <zx/containers/ZxSArray.h>
#include <zx/containers/ZxTArray.h>
#include <zx/containers/ZxTStructArray.h>
#include <zx/geom/ZxMatrix.h>
#include <zx/geom/ZxgBoundingBox.h>
#include <zx/geom/ZxgVector3d.h>
#include <zx/tess/ZxAnySolidFaceTessData.h>
#include <zx/tess/ZxAnyTessData.h>
#include <zx/tess/ZxPolyBrepData.h>
#include <zx/tess/ZxPoolOfPoints.h>
#include <zx/tess/ZxTessData.h>
#include <zx/tess/ZxTessRecords.h>

#include "foundation/ZxAvelExport.h"

struct sDISTANCE;
class ZxAvelSolidIntersect;

enum : unsigned char
{
  ZxAvelClassNone = 1,
  ZxAvelClassInside = 2,
  ZxAvelClassOutside = 4,
  ZxAvelClassOn = 8,
  ZxAvelClassNew = 16
};

// Segment ends in pairs: points 2k and 2k + 1 are segment k of one candidate triangle.
class ZX_AVEL_API ZxAvelSegmentList : public ZxTStructArray<ZxgVector3d>
{
public:
  // True when the segment pq (in either orientation) is stored, ends compared within 1e-12.
  bool Contains(const ZxgVector3d& p, const ZxgVector3d& q) const;
  // Appends p then q; answers the index of p.
  int AddSegment(const ZxgVector3d& p, const ZxgVector3d& q);
};

// One node of a face's triangle box tree.
class ZX_AVEL_API ZxAvelTriangleBoxNode
{
public:
  ZxAvelTriangleBoxNode() = default;
  ~ZxAvelTriangleBoxNode();
  ZxAvelTriangleBoxNode(const ZxAvelTriangleBoxNode&) = delete;
  ZxAvelTriangleBoxNode& operator=(const ZxAvelTriangleBoxNode&) = delete;

  int Clear();
  int Split(const ZxSArray<ZxgBoundingBox>& triangleBoxes, const ZxTStructArray<ZxgVector3d>& centroids);
  int CollectLeavesOnLine(const ZxgVector3d& point, const ZxgVector3d& direction, bool forwardOnly,
                          const double& widen, ZxSArray<ZxAvelTriangleBoxNode*>& leaves);

  ZxgBoundingBox box;
  ZxAvelTriangleBoxNode* first = nullptr;
  ZxAvelTriangleBoxNode* second = nullptr;
  ZxTArray<unsigned> indices;
};

// One face of a solid.
class ZX_AVEL_API ZxAvelFaceRecord
{
public:
  ZxAvelFaceRecord() = default;
  ~ZxAvelFaceRecord();
  ZxAvelFaceRecord(const ZxAvelFaceRecord&) = delete;
  ZxAvelFaceRecord& operator=(const ZxAvelFaceRecord&) = delete;

  bool IsActive() const { return active; }
  bool HasNoInsideTriangle() const;
  int BuildTriangleTree();
  int QueryTriangles(const ZxgVector3d& point, const ZxgVector3d& direction, bool forwardOnly, const double& widen,
                     ZxTArray<unsigned>& out);
  // Adds segment pq to the list of candidate position; 1 when position is not a candidate's or the
  // slots do not match the candidates; else 0, also when the segment was there already.
  int AddSegment(int position, const ZxgVector3d& p, const ZxgVector3d& q);
  int ClassifyTriangles(ZxAvelSolidIntersect* other, ZxTArray<unsigned char>& pointClasses);
  int ClassifyContactTriangles(const ZxAvelSolidIntersect* other);
  int RemoveTrianglesByClass(ZxTArray<unsigned char>& pointClasses, bool inside, bool outside, bool on);
  void RemoveOutsideTriangles(ZxTArray<unsigned char>& pointClasses, bool on);

  const ZxAnyTessData* tessellation = nullptr;
  ZxAvelSolidIntersect* owner = nullptr;
  ZxSArray<ZxTriangle> triangles;
  ZxSArray<ZxTriangle> resultTriangles;
  ZxTArray<unsigned> outsideList;
  ZxTArray<unsigned> candidateList;
  ZxTArray<unsigned char> resultClasses;
  ZxTArray<ZxAvelSegmentList*> segmentLists;
  ZxgBoundingBox box;
  bool active = false;
  ZxAvelTriangleBoxNode* tree = nullptr;
  // Per result triangle, bit e set when its edge e lies on an intersection segment.
  ZxTArray<unsigned char> resultSegmentEdges;
};

class ZX_AVEL_API ZxAvelSolidIntersect
{
public:
  static int Create(const ZxPolyBrepData* source, const ZxMatrix* matrix, const ZxSArray<sDISTANCE>* distances,
                    ZxAvelSolidIntersect*& out);
  static int Create(const ZxArrayOfTessData* source, const ZxMatrix* matrix, const ZxSArray<sDISTANCE>* distances,
                    ZxAvelSolidIntersect*& out);
  static int Create(const ZxAnyTessData* source, const ZxMatrix* matrix, const ZxSArray<sDISTANCE>* distances,
                    ZxAvelSolidIntersect*& out);

  ~ZxAvelSolidIntersect();
  // Copies with a point pool and face records of the copy's own.
  ZxAvelSolidIntersect(const ZxAvelSolidIntersect& source);
  ZxAvelSolidIntersect& operator=(const ZxAvelSolidIntersect& source);

  // The whole boolean step: segments, re-triangulation of the cut faces, classification of each
  // solid by the other, the triangles on both surfaces resolved. fullContact: one of the two
  // solids has no triangle inside the other (written on success only).
  static int Intersect(ZxAvelSolidIntersect* a, ZxAvelSolidIntersect* b, double tolerance, bool& fullContact);
  static int ComputeIntersectSegment(ZxAvelSolidIntersect* a, ZxAvelSolidIntersect* b, double tolerance);

  int Classify(ZxAvelSolidIntersect* other);
  int ClassifyContact(const ZxAvelSolidIntersect* other);
  int ClassifyVertex(const ZxgVector3d& point, const ZxgVector3d* direction, char& result) const;
  int ClassifyVertex2(const ZxgVector3d& point, const ZxgVector3d* direction, bool stopOnSurface,
                      char& result) const;

  // Writes the triangles of this solid that lie inside the other into data (a new data object
  // when data is null), with the points on the intersection welded to the points already there
  // within the working tolerance. data passed in is kept also when this solid adds nothing; a data
  // object made here and left empty is destroyed and data becomes null. Answers 0.
  int CreateOrAddToPolyBrepData(ZxPolyBrepData*& data) const;

  // In-place editing of the source tessellation, which must be a stored tessellation with one
  // face record per face (ZxStoredArrayOfSolidFaceTessData) whose record i is this object's face
  // record slot i. For a subtraction A - B: Intersect(A, B), A.RemoveIntersection(), then
  // A.AddIntersection(B).
  // RemoveIntersection cuts out the part of this solid that lies inside the other (inside and on
  // triangles go): every face that met the other solid is removed and written again at the end of
  // the face records with its kept triangles (its record's style, tag and words kept), and the
  // points the boolean added are appended, brought back into the tessellation's frame by the exact
  // inverse of the placement. Answers 0, or -1 before anything is changed for another kind of
  // source, a record count that no longer matches the tessellation's faces, a singular placement
  // or a second call on the same object.
  // AddIntersection appends the part of other that lies inside this solid, as one new face per
  // face of other with its triangles reversed (so that they face into other; with exactly one of
  // the two placements mirrored they keep their order), its points shared through a map and
  // brought back into this tessellation's frame. other's face records keep their inside triangles
  // only. Answers 0, or -1 before anything is changed for another kind of source, a null other or
  // a singular placement.
  // Both throw ZxStrongAssertFailed on a missing point pool or a reference beyond an array; the
  // tessellation may then be half edited.
  int RemoveIntersection() const;
  int AddIntersection(ZxAvelSolidIntersect* other) const;

  // Accessors for hosts and tests.
  const ZxPtr<ZxPoolOfPoints>& GetPoints() const { return m_points; }
  const ZxTArray<unsigned char>& GetPointClasses() const { return m_pointClasses; }
  std::uint32_t GetInitialPointCount() const { return m_initialPointCount; }
  const ZxgBoundingBox& GetBox() const { return m_box; }
  double GetTolerance() const { return m_tolerance; }
  const ZxMatrix* GetMatrix() const { return m_matrix; }
  std::uint32_t GetFaceRecordCount() const { return m_faceRecords.GetCount(); }
  ZxAvelFaceRecord* GetFaceRecord(int i) const { return m_faceRecords[i]; }
  const ZxSArray<ZxgBoundingBox>& GetFaceBoxes() const { return m_faceBoxes; }
  const ZxAnyTessData* GetTessellationSource() const { return m_tessellation; }
  const ZxSArray<sDISTANCE>* GetDistances() const { return m_distances; }

  unsigned GetNumberOfTriangles() const;
  bool IsFullContact() const;

private:
  friend class ZxAvelFaceRecord;
  friend struct ZxAvelSolidIntersectAccess;

  ZxAvelSolidIntersect();
  ZxAvelSolidIntersect(const ZxArrayOfTessData* array, const ZxPolyBrepData* polybrep,
                       const ZxAnyTessData* tessellation, const ZxMatrix* matrix,
                       const ZxSArray<sDISTANCE>* distances);

  int Initialise(const ZxgBoundingBox& commonBox, double tolerance);
  int CreateFaceRecord(const ZxAnySolidFaceTessData* faceData, const ZxAnyTessData* tessellation,
                       const ZxgBoundingBox& faceBox, const ZxgBoundingBox& commonBox, ZxAvelFaceRecord*& out);
  int CreateArrayFaceRecord(const ZxTessData* element, const ZxgBoundingBox& faceBox, const ZxgBoundingBox& commonBox,
                            ZxAvelFaceRecord*& out);
  int CreatePolyBrepFaceRecord(const ZxPolyBrepData* polybrep, unsigned face, const ZxgBoundingBox& faceBox,
                               const ZxgBoundingBox& commonBox, ZxAvelFaceRecord*& out);
  // The candidate and outside lists of a record whose triangles are read.
  int SortFaceTriangles(ZxAvelFaceRecord& record, const ZxgBoundingBox& faceBox, const ZxgBoundingBox& commonBox);
  int IntialiseClassVertex();
  // Gives the triangles of this solid found on the other's surface their place: a face shared
  // with the same orientation is kept once (in the first solid), opposite faces are outside, and
  // pieces that only touch the other surface along the intersection go to their side.
  int ResolveOnSurface(const ZxAvelSolidIntersect* other, bool keepShared);
  int FaceCount() const;
  void CopyFrom(const ZxAvelSolidIntersect& source);
  void FreeRecords();

  const ZxArrayOfTessData* m_array = nullptr;
  const ZxPolyBrepData* m_polybrep = nullptr;
  const ZxAnyTessData* m_tessellation = nullptr;
  const ZxSArray<sDISTANCE>* m_distances = nullptr;
  ZxPtr<ZxPoolOfPoints> m_points;
  ZxTArray<unsigned char> m_pointClasses;
  std::uint32_t m_initialPointCount = 0;
  const ZxMatrix* m_matrix = nullptr;
  ZxgBoundingBox m_box;
  double m_tolerance = 0.0;
  ZxTArray<ZxAvelFaceRecord*> m_faceRecords;
  ZxSArray<ZxgBoundingBox> m_faceBoxes;
  // The triangles of every face as read for the face boxes, kept until the face records take them
  // (one flag per face: 1 when the face has data).
  ZxSArray<ZxSArray<ZxTriangle>> m_readTriangles;
  ZxTArray<unsigned char> m_readFaces;
  // Set once RemoveIntersection has edited the source: its face numbers are no longer the slots'.
  mutable bool m_removedInPlace = false;
};

// ---- Free functions of the boolean ----

ZX_AVEL_API int GatherLeafTriangles(const ZxSArray<ZxAvelTriangleBoxNode*>& leaves, ZxTArray<unsigned>& out);
// -1 when a < b, 0 when equal, 1 when greater.
ZX_AVEL_API int CompareUnsignedAscending(const void* a, const void* b);

ZX_AVEL_API bool TriangleBoxOverlapDouble(const double centre[3], const double halfSizes[3], const double p0[3],
                                          const double p1[3], const double p2[3]);

ZX_AVEL_API bool AreBoxesApart(const ZxgBoundingBox& a, const ZxgBoundingBox& b, double tolerance);
ZX_AVEL_API int ComputeCommonBox(const ZxgBoundingBox& a, const ZxgBoundingBox& b, double tolerance,
                                 ZxgBoundingBox& out);
ZX_AVEL_API int IntersectFacePair(ZxAvelFaceRecord& fa, ZxAvelFaceRecord& fb, double tolerance);
// The segments in which two triangles meet: points in pairs, count points (a growing array).
ZX_AVEL_API bool ComputeTriangleSegment(const ZxPtr<ZxPoolOfPoints>& poolA, const ZxPtr<ZxPoolOfPoints>& poolB,
                                        const ZxTriangle& ta, const ZxTriangle& tb, double tolerance,
                                        ZxTStructArray<ZxgVector3d>& points, int& count);

ZX_AVEL_API int RetriangulateFace(ZxAvelFaceRecord& face, const double& tolerance);

// Appends one triangle of a stored tessellation: its unit normal (B - A) x (C - A) of the corners
// read from coordinates at the triangle's point offsets (zero for a degenerate triangle) to
// normals, then to indexList the normal's offset and the three point offsets in corner order.
// Answers the position of the last index written; an offset beyond coordinates throws
// ZxStrongAssertFailed.
ZX_AVEL_API unsigned AppendTriangleWithNormal(const ZxTriangle& triangle, ZxTArray<unsigned>& indexList,
                                              const ZxTArray<float>& coordinates, ZxTArray<float>& normals);

ZX_AVEL_API void BuildTriangleNeighbours(const ZxSArray<ZxTriangle>& triangles, ZxTArray<unsigned>& neighbours);
ZX_AVEL_API int CompareEdgeKeys(const void* a, const void* b);
ZX_AVEL_API bool IsIdentityMatrix(const ZxMatrix& m);
ZX_AVEL_API void TransformPointUnscaled(const ZxMatrix& m, double& x, double& y, double& z);
ZX_AVEL_API void TransformFloatPointUnscaled(const ZxMatrix& m, float& x, float& y, float& z);

ZX_AVEL_API int ClassifyTriangleByVertices(const ZxPtr<ZxPoolOfPoints>& points, const ZxTriangle& triangle,
                                           const ZxAvelSolidIntersect* other, ZxTArray<unsigned char>& pointClasses,
                                           unsigned char& result);
ZX_AVEL_API void ClassifyRayTriangle(const ZxgVector3d& origin, const ZxgVector3d& direction, const ZxTriangle& triangle,
                                     const ZxPtr<ZxPoolOfPoints>& points, double eps, unsigned char& code, double* t);
ZX_AVEL_API void ClassifyRayTriangleNoNormal(const ZxgVector3d& origin, const ZxgVector3d& direction,
                                             const ZxTriangleNoNormal& triangle, const ZxPtr<ZxPoolOfPoints>& points,
                                             double eps, unsigned char& code);
// One hit of a ray.
struct ZxAvelRayHit
{
  std::uint32_t face;
  ZxTriangle triangle;
  double t;
  unsigned char code;
};
ZX_AVEL_API int CompareRayHits(const void* a, const void* b);

class ZxRepresentationItem;
// The common part of two tessellated solids under their placements (null: not placed) as a
// polybrep model item (1000029): the boolean with the given tolerance, both solids written.
// Answers 0 with out set, 1 when the solids have no common volume, or the failing status of the
// boolean (out unchanged).
ZX_AVEL_API int ComputeCommonVolumeItem(const ZxAnyTessData* first, const ZxMatrix* firstMatrix,
                                        const ZxAnyTessData* second, const ZxMatrix* secondMatrix, double tolerance,
                                        ZxPtr<ZxRepresentationItem>& out);
