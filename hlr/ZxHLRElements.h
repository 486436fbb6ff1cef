#pragma once
// The elements of the hidden-line map: faces that hide, and the curves that are drawn (the edges
// that bound faces and free curves made from wire tessellations), with the segment lists that
// tell which pieces of a curve are visible.
#include <cstdint>

#include <zx/containers/ZxPtr.h>
#include <zx/containers/ZxSArray.h>
#include <zx/containers/ZxTArray.h>
#include <zx/containers/ZxTStructArray.h>
#include <zx/geom/ZxMatrix.h>
#include <zx/geom/ZxgBoundingBox.h>
#include <zx/geom/ZxgVector3d.h>
#include <zx/tess/ZxAnyTessData.h>
#include <zx/tess/ZxStoredWTessData.h>

#include "foundation/ZxAvelExport.h"
#include "foundation/ZxMapPtrToPtr.h"
#include "hlr/ZxHLREdgeChains.h"

class ZxGrid;
class ZxHLRMap;
class ZxHLRSource;
class ZxHLRView;
class ZxHLRFace;
class ZxHLREdge;

// Visibility of a piece of a curve.
enum : std::uint8_t
{
  ZxHLRHidden = 0,
  ZxHLRVisible = 1,
  ZxHLRUndecided = 2,
};

// A piece of a curve's parameter range (a vertex index plus a fraction along the following
// segment of the projected polyline) and its visibility.
struct ZxHLRSegment
{
  double start = 0.0;
  double end = 0.0;
  std::uint8_t visibility = ZxHLRUndecided;
};

// The ordered, non-overlapping pieces that cover a curve's range [0, n - 1], and a byte telling
// that none is left undecided.
class ZX_AVEL_API ZxHLRSegmentList
{
public:
  ZxHLRSegmentList() = default;
  ZxHLRSegmentList(const ZxHLRSegmentList& source);
  ZxHLRSegmentList& operator=(const ZxHLRSegmentList& source);
  ~ZxHLRSegmentList();

  std::uint32_t GetCount() const { return m_count; }
  // Bounds-checked access (ZxStrongAssertFailed outside [0, count - 1]).
  ZxHLRSegment& operator[](int i);
  const ZxHLRSegment& operator[](int i) const;
  bool IsAllClassified() const { return m_allClassified != 0; }
  void SetAllClassified(bool value) { m_allClassified = value ? 1 : 0; }

  // Appends a segment; answers its index.
  std::uint32_t Add(const ZxHLRSegment& segment);
  // Inserts before index (at the end when index is the count).
  void InsertAt(std::uint32_t index, const ZxHLRSegment& segment);
  void RemoveAll() { m_count = 0; }

  // Cuts the first undecided segment whose end is not below t at t: nothing when t is (within
  // the parameter tolerance) its start or its end, or lies before its start.
  void SplitAt(double t);
  // SplitAt for each parameter in order.
  void SplitAtAll(const ZxTArray<double>& parameters);
  // The undecided pieces between consecutive sorted parameters (from the first segment's start
  // to the last segment's end), appended to pieces.
  void MakeUndecidedPieces(const ZxTArray<double>& parameters, ZxTStructArray<ZxHLRSegment>& pieces) const;
  // Writes a decided piece into the list: the segments it covers take its byte when undecided
  // and become undecided when they disagree.
  void ApplyPiece(const ZxHLRSegment& piece);
  void ApplyPieces(const ZxTStructArray<ZxHLRSegment>& pieces);
  // Joins neighbouring segments of equal visibility.
  void MergeEqual();

private:
  void Reserve(std::uint32_t n);

  ZxHLRSegment* m_segments = nullptr;
  std::uint32_t m_count = 0;
  std::uint32_t m_capacity = 0;
  std::uint8_t m_allClassified = 0;
};

// Equality of curve parameters: a and b are equal when |a - b| < (max(|a|, |b|) + 1) 1e-12;
// otherwise the smaller is the lesser. Answers -1, 0 or 1; the comparator of parameter sorts.
ZX_AVEL_API int CompareHLRParameters(double a, double b);

// Root of the family (type 100). Elements are plain objects (new and delete), identified by a
// number from one process-wide counter.
class ZX_AVEL_API ZxHLRElement
{
public:
  ZxHLRElement();
  ZxHLRElement(const ZxHLRElement&) = delete;
  ZxHLRElement& operator=(const ZxHLRElement&) = delete;

  virtual int GetType() const { return 100; }
  virtual bool IsKindOf(int id) const { return id == 100; }
  virtual ~ZxHLRElement();
  // The element's view-space box, or null for an element without one.
  virtual ZxgBoundingBox* GetBox() { return nullptr; }
  virtual bool IsHider() const { return false; }
  virtual bool IsSolidSource() const { return false; }
  // 0 faces away, 1 faces the viewer, 2 mixed.
  virtual std::int16_t GetFacing() const { return 1; }
  // First phase: out receives a new element split off (the back part of a face) or null.
  virtual int SplitAtSilhouette(ZxHLRMap* map, ZxHLRElement*& out);
  // Second phase: into view space. -1: the class does not take part.
  virtual int ComputePseudo2D(ZxHLRMap* map);
  // Third phase: split against another element. -1: the class does not take part.
  virtual int SplitWith(ZxHLRElement* other);
  // Fourth phase: classification of the element's pieces; done holds what is classified.
  virtual int Classify(ZxHLRMap* map, ZxMapPtrToPtr& done);
  virtual int GetTag() const { return 0; }
  virtual int DumpDebug() const { return 0; }

  std::uint32_t GetIdentifier() const { return m_identifier; }
  // The value the next element will take.
  static std::uint32_t PeekNextIdentifier();

private:
  std::uint32_t m_identifier;
};

// A drawn polyline (type 103): point offsets into a tessellation's float coordinates, its points
// in view space, its view-space box and its segment list.
class ZX_AVEL_API ZxHLRCurve : public ZxHLRElement
{
public:
  int GetType() const override { return 103; }
  bool IsKindOf(int id) const override { return id == 103 || ZxHLRElement::IsKindOf(id); }
  ~ZxHLRCurve() override;
  ZxgBoundingBox* GetBox() override { return &m_box; }

  virtual ZxTArray<int>* GetPoints() { return &m_points; }
  // Point offset i (ZxStrongAssertFailed outside the points).
  virtual int GetPointIndex(int i);
  virtual std::uint32_t GetPointCount();
  // byte becomes 0 when a face of faces hides point, else 1 (2 while undecided). Answers 0.
  virtual int IsVisibleAgainst(const ZxTArray<ZxHLRElement*>& faces, const ZxgVector3d& point, std::uint8_t& byte);
  // Splits the segment list at parameters; with face, the new pieces are decided against it.
  virtual int SplitAtParameters(ZxTArray<double>& parameters, const ZxAnyTessData* tessellation,
                                const ZxMatrix* matrix, ZxHLRFace* face);
  // Decides every undecided piece by a ray from its middle through the grid. -1 without grid.
  virtual int ClassifyWithMap(ZxGrid* grid);

  // Projection into view space (point offsets read from tessellation, moved by matrix when
  // given, then the view): the projected points, the box and a segment list of one undecided
  // segment. Answers 0 (also when already projected), -1 for fewer than two points, a
  // tessellation without the points or a point the view cannot take.
  int ComputePseudo2D(const ZxAnyTessData* tessellation, const ZxMatrix* matrix, const ZxHLRView& view);
  using ZxHLRElement::ComputePseudo2D;

  bool IsProjected() const { return (m_flags & 1u) != 0; }
  const ZxTStructArray<ZxgVector3d>& GetProjectedPoints() const { return m_projected; }
  ZxHLRSegmentList* GetSegments() const { return m_segments; }
  // A new segment list of one undecided segment [0, n - 1] (n projected points); -1 with fewer
  // than two.
  int CreateSegmentList();
  // The projected point at parameter t (clamped to the range). -1 before projection.
  int PointAtParameter(double t, ZxgVector3d& point) const;
  // out receives the projected points of [t0, t1]: the point at t0, each vertex strictly
  // between, the point at t1.
  void GetSubPolyLine(double t0, double t1, ZxTStructArray<ZxgVector3d>& out) const;

  // 2D services of the split (x, y of view space).
  static int IntersectCurves2D(ZxHLRCurve* a, ZxTArray<double>& parametersA, ZxHLRCurve* b,
                               ZxTArray<double>& parametersB);
  static int LineParameter2D(const ZxgVector3d& origin, const ZxgVector3d& direction, const ZxgVector3d& point,
                             double& t);
  // Adds t unless a parameter equal to it (CompareHLRParameters) is there: its index, else -1.
  static int AddUniqueParameter(ZxTArray<double>& parameters, double t);
  static int CompareParameters(const void* a, const void* b);

protected:
  ZxHLRCurve() = default;

  std::uint32_t m_flags = 0;  // bit 0: projected
  ZxTArray<int> m_points;
  ZxTStructArray<ZxgVector3d> m_projected;
  ZxHLRSegmentList* m_segments = nullptr;
  ZxgBoundingBox m_box;
};

// An edge of one or two faces (type 104), or of none.
class ZX_AVEL_API ZxHLREdge : public ZxHLRCurve
{
public:
  explicit ZxHLREdge(ZxHLRFace* firstFace = nullptr) : m_firstFace(firstFace) {}
  int GetType() const override { return 104; }
  bool IsKindOf(int id) const override { return id == 104 || ZxHLRCurve::IsKindOf(id); }
  ~ZxHLREdge() override;
  // The first face's tag, else the second face's, else 0.
  int GetTag() const override;
  // As a curve, skipping the edge's own faces.
  int IsVisibleAgainst(const ZxTArray<ZxHLRElement*>& faces, const ZxgVector3d& point, std::uint8_t& byte) override;
  // 0 without splitting when face is one of the edge's own.
  int SplitAtParameters(ZxTArray<double>& parameters, const ZxAnyTessData* tessellation, const ZxMatrix* matrix,
                        ZxHLRFace* face) override;

  ZxHLRFace* GetFirstFace() const { return m_firstFace; }
  ZxHLRFace* GetSecondFace() const { return m_secondFace; }
  void SetFaces(ZxHLRFace* first, ZxHLRFace* second)
  {
    m_firstFace = first;
    m_secondFace = second;
  }
  void SetFirstFace(ZxHLRFace* face) { m_firstFace = face; }
  void SetSecondFace(ZxHLRFace* face) { m_secondFace = face; }
  bool HasFace(const ZxHLRFace* face) const { return face != nullptr && (face == m_firstFace || face == m_secondFace); }

  // Detaches the edge from face. The only face: the edge is deleted and the answer is true. The
  // first of two: the second becomes the first. The second: cleared. A face the edge does not
  // have: nothing. Answers false unless the edge was deleted.
  bool RemoveFace(ZxHLRFace* face);
  // Clears face from the edge's faces without deleting it.
  void ForgetFace(const ZxHLRFace* face);
  // A new edge without faces whose point offsets are those of chain. Answers 0, -1 for a chain
  // of fewer than two offsets.
  static int CreateFromChain(const ZxHLRChain& chain, ZxHLREdge*& out);

private:
  ZxHLRFace* m_firstFace = nullptr;
  ZxHLRFace* m_secondFace = nullptr;
};

// An edge whose point offsets are read, when first needed, from a run of the tessellation's wire
// point offsets (type 104).
class ZX_AVEL_API ZxHLREdgeNI : public ZxHLREdge
{
public:
  ZxHLREdgeNI(ZxHLRFace* face, std::uint32_t start, std::uint32_t count)
    : ZxHLREdge(face), m_start(start), m_count(count)
  {
  }
  ~ZxHLREdgeNI() override;
  ZxTArray<int>* GetPoints() override;
  int GetPointIndex(int i) override;
  // The number of resolved offsets; 0 when they cannot be resolved.
  std::uint32_t GetPointCount() override;
  // Reads the offsets from the first face's (else the second face's) source tessellation.
  // Answers 0, -1 (unresolved) without face or tessellation or when the run lies outside the
  // tessellation's wire points.
  int ResolvePointIndices();
  bool IsResolved() const { return (m_niFlags & 1u) != 0; }
  std::uint32_t GetStart() const { return m_start; }
  std::uint32_t GetStoredCount() const { return m_count; }

private:
  std::uint32_t m_niFlags = 0;
  std::uint32_t m_start = 0;
  std::uint32_t m_count = 0;
};

// A polyline of a wire tessellation (type 106): point i is the i-th triple of its floats.
class ZX_AVEL_API ZxHLRFreeCurve : public ZxHLRCurve
{
public:
  // The tessellation is held, and released at the end, when owns is set; matrix (may be null) is
  // copied.
  ZxHLRFreeCurve(const ZxStoredWTessData* tessellation, bool owns, const ZxMatrix* matrix, int tag);
  int GetType() const override { return 106; }
  bool IsKindOf(int id) const override { return id == 106 || ZxHLRCurve::IsKindOf(id); }
  ~ZxHLRFreeCurve() override;
  int GetTag() const override { return m_tag; }
  int GetPointIndex(int i) override;
  std::uint32_t GetPointCount() override;
  int ComputePseudo2D(ZxHLRMap* map) override;
  using ZxHLRCurve::ComputePseudo2D;
  int SplitWith(ZxHLRElement* other) override;
  int Classify(ZxHLRMap* map, ZxMapPtrToPtr& done) override;

  const ZxStoredWTessData* GetTessellation() const { return m_tessellation; }
  const ZxMatrix* GetMatrix() const { return m_matrix; }
  bool OwnsTessellation() const { return m_owns; }

private:
  const ZxStoredWTessData* m_tessellation = nullptr;
  ZxMatrix* m_matrix = nullptr;
  int m_tag = 0;
  bool m_owns = false;
  ZxPtr<ZxStoredWTessData> m_held;  // the owned tessellation
};

// A face (type 101): triangles of one face of a surface tessellation, the edges that bound it,
// and after the silhouette split the silhouette edges it shares with its other part.
class ZX_AVEL_API ZxHLRFace : public ZxHLRElement
{
public:
  ZxHLRFace(ZxHLRSource* source, std::uint32_t faceIndex) : m_source(source), m_faceIndex(faceIndex) {}
  int GetType() const override { return 101; }
  bool IsKindOf(int id) const override { return id == 101 || ZxHLRElement::IsKindOf(id); }
  // Detaches the face from every edge it lists (an edge left without faces is deleted); the
  // part that owns the silhouette edges deletes them.
  ~ZxHLRFace() override;
  ZxgBoundingBox* GetBox() override { return &m_box; }
  bool IsHider() const override { return true; }
  bool IsSolidSource() const override;
  std::int16_t GetFacing() const override { return m_facing; }
  int SplitAtSilhouette(ZxHLRMap* map, ZxHLRElement*& out) override;
  int ComputePseudo2D(ZxHLRMap* map) override;
  int SplitWith(ZxHLRElement* other) override;
  int Classify(ZxHLRMap* map, ZxMapPtrToPtr& done) override;
  int GetTag() const override;

  ZxHLRSource* GetSource() const { return m_source; }
  std::uint32_t GetFaceIndex() const { return m_faceIndex; }
  ZxHLRMap* GetMap() const;
  const ZxAnyTessData* GetSourceTess() const;
  // The face's record in the source tessellation, or null.
  const ZxAnySolidFaceTessData* GetSourceRecord() const;
  const ZxMatrix* GetSourceMatrix() const;
  // out is replaced by the boundary edges, then the silhouette edges.
  void GetAllEdges(ZxTArray<ZxHLREdge*>& out) const;

  // Construction (see the face builder).
  int Build(ZxMapPtrToPtr& edgeMap);
  int CollectTriangles();
  int BuildEdgesFromTriangles();
  int CreateEdge(std::uint32_t start, std::uint32_t count, ZxHLREdge*& out);

  // Silhouette split.
  int ClassifyTriangles(const ZxAnyTessData* tessellation, const ZxTStructArray<ZxHLRTriangle>& triangles,
                        const ZxMatrix* matrix, const ZxHLRView& view, ZxTArray<bool>& flags,
                        std::uint32_t& frontCount, std::uint32_t& backCount) const;
  int ComputeSilhouettePairs(const ZxTStructArray<ZxHLRTriangle>& triangles, const ZxTArray<bool>& flags,
                             std::uint32_t frontCount, std::uint32_t backCount, ZxTArray<ZxHLREdge*>& silhouette,
                             ZxHLRPairArray& backBoundary, ZxHLRPairArray& frontBoundary) const;
  int SplitEdgeAtSilhouette(ZxHLREdge* edge, const ZxAnyTessData* tessellation, const ZxHLRPairArray& backBoundary,
                            const ZxHLRPairArray& frontBoundary, ZxTArray<ZxHLREdge*>& backParts,
                            ZxTArray<ZxHLREdge*>& frontParts) const;
  int ReplaceEdge(ZxHLREdge* old, const ZxTArray<ZxHLREdge*>& parts);

  // Projection and 2D split.
  int ComputeTrianglesBox(const ZxAnyTessData* tessellation, const ZxTStructArray<ZxHLRTriangle>& triangles,
                          const ZxMatrix* matrix, const ZxHLRView& view, ZxgBoundingBox& box) const;
  int BuildQuadrantLists(const ZxHLRView& view);
  int SplitWithFace(ZxHLRFace* other);
  int SplitFreeCurve(ZxHLRFreeCurve* curve);

  // Hiding: code 2 when the face hides point (a triangle in front of it over the same x, y),
  // else 4. Answers 0.
  int IsPointHidden(const ZxgVector3d& point, std::uint8_t& code) const;
  int ClassifyPointAgainstTriangle(const ZxgVector3d& point, const ZxgVector3d& direction,
                                   const ZxHLRTriangle& triangle, const ZxAnyTessData* tessellation,
                                   const ZxMatrix* matrix, const ZxHLRView& view, double tolerance,
                                   std::uint8_t& code) const;

  std::uint32_t GetFlags() const { return m_flags; }
  const ZxTStructArray<ZxHLRTriangle>& GetTriangles() const { return m_triangles; }
  ZxTStructArray<ZxHLRTriangle>& GetTrianglesForWriting() { return m_triangles; }
  const ZxTStructArray<ZxHLRTriangle>& GetQuadrant(int q) const { return m_quadrants[q]; }
  const ZxTArray<ZxHLREdge*>& GetBoundaryEdges() const { return m_boundary; }
  ZxTArray<ZxHLREdge*>& GetBoundaryEdgesForWriting() { return m_boundary; }
  const ZxTArray<ZxHLREdge*>& GetSilhouetteEdges() const { return m_silhouette; }
  void SetFacing(std::int16_t facing) { m_facing = facing; }
  void SetTrianglesCollected() { m_flags |= 1u; }
  // Drops edge from the silhouette edges (the other part deleted it).
  void ForgetSilhouetteEdge(const ZxHLREdge* edge);

private:
  std::uint32_t m_flags = 0;  // bit 0 triangles collected, bit 2 quadrants prepared, bit 3 in use
  ZxHLRSource* m_source = nullptr;
  std::uint32_t m_faceIndex = 0;
  ZxTStructArray<ZxHLRTriangle> m_triangles;
  ZxTStructArray<ZxHLRTriangle> m_quadrants[4];
  ZxTArray<ZxHLREdge*> m_boundary;
  ZxTArray<ZxHLREdge*> m_silhouette;
  std::int16_t m_facing = 0;
  ZxgBoundingBox m_box;
  bool m_ownsSilhouette = false;  // the front part of a split deletes the silhouette edges
};

// The edges of boundary pairs: triangle sides used once, chained (edges is replaced; the edges
// have no faces). Answers 0, or the failure of an edge (nothing made).
ZX_AVEL_API int MakeBoundaryEdges(const ZxTStructArray<ZxHLRTriangle>& triangles, ZxTArray<ZxHLREdge*>& edges);
// One new edge without faces per chain of pairs (edges is replaced). Answers 0, or the failure
// of an edge (every edge made deleted, edges empty).
ZX_AVEL_API int MakeEdgesFromPairs(const ZxHLRPairArray& pairs, ZxTArray<ZxHLREdge*>& edges);

// 2D services of the split, in x, y of view space.
// 0 when the x or y ranges of the boxes are apart, 1 otherwise.
ZX_AVEL_API int CompareBoxes2D(const ZxgBoundingBox& a, const ZxgBoundingBox& b);
// Crossing of the segments P0 + s D0 and P1 + t D1 (s, t in [0, 1]): kind 0 none, 1 one point at
// s[0] on the first, 2 an overlap on one line from s[0] to s[1]. Answers the kind.
ZX_AVEL_API int IntersectSegments2D(const ZxgVector3d& p0, const ZxgVector3d& d0, const ZxgVector3d& p1,
                                    const ZxgVector3d& d1, int& kind, double s[2]);

// Pair searches of the silhouette split, comparing tessellation points by their float
// coordinates (they coincide when the squared distance is below 1e-10).
ZX_AVEL_API bool FindCoincidentPair(const ZxAnyTessData* tessellation, const ZxHLRPair& pair,
                                    const ZxHLRPairArray& pairs, ZxHLRPair& out);
ZX_AVEL_API bool EndsOnPairs(const ZxAnyTessData* tessellation, const ZxHLRPair& pair, const ZxHLRPairArray& pairs);
