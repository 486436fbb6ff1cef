#pragma once
// Penetration depth of two tessellated solids. The solid boolean gives the two halves of the
// boundary of their common volume (part one: the first solid's boundary inside the second; part
// two: the second's inside the first). A trial distance d succeeds when some point of a part lies
// d or farther from every triangle of the other solid: that point is at least d deep inside the
// other solid. The depth test covers the part with the balls of radius d about the other solid's
// triangles: corners first, then edges whose ends are covered by different triangles (swept
// spheres), then triangles whose corners are covered by three different ones (subdivision).
//
// The search grows d from the limit until a trial fails, then halves the bracket down to a
// tolerance relative to the size of the two solids.
#include <cstdint>
#include <vector>

#include <zx/containers/ZxPtr.h>
#include <zx/containers/ZxSArray.h>
#include <zx/containers/ZxTArray.h>
#include <zx/containers/ZxTStructArray.h>
#include <zx/geom/ZxMatrix.h>
#include <zx/geom/ZxgBoundingBox.h>
#include <zx/geom/ZxgVector3d.h>
#include <zx/tess/ZxAnyTessData.h>
#include <zx/tess/ZxGraphicParameters.h>
#include <zx/tess/ZxPolyBrepData.h>
#include <zx/tess/ZxTessData.h>

#include "foundation/ZxAvelExport.h"
#include "foundation/ZxModelUtilities.h"

struct sDISTANCE;
class ZxAvelSolidIntersect;
class ZxRepresentationItem;

// The nearest covering triangle of one point of a part.
struct ZxAvelPointCoverage
{
  double distance = -1.0;  // distance to the covering triangle, -1.0 when none is nearer than d
  int nearestIndex = -1;   // the nearest solid triangle met by the search, -1 when none
  const ZxAvelPenetrationTriangle* coveringTriangle = nullptr;  // nearer than d, else null
};

// The triangles of one solid (placed points, three point indices per triangle) as depth-test
// records with their boxes, and a box tree over them, built once and queried at every trial.
class ZX_AVEL_API ZxAvelPenetrationIndex
{
public:
  // Replaces the contents. Answers 0, -1 when a triangle refers to a point that does not exist.
  int Build(const ZxTStructArray<ZxgVector3d>& points, const ZxTArray<int>& triangles);

  std::uint32_t GetCount() const { return std::uint32_t(m_records.size()); }
  const ZxAvelPenetrationTriangle& GetRecord(std::uint32_t i) const { return m_records[i]; }
  const ZxgBoundingBox& GetBox(std::uint32_t i) const { return m_boxes[i]; }
  // The triangles whose box widened by reach holds p (closed), in ascending order, into out
  // (replaced).
  void Query(const ZxgVector3d& p, double reach, std::vector<std::uint32_t>& out) const;
  // The nearest triangle to p other than excluded, when it is nearer than d (strictly): the
  // lowest-numbered one among equals, as a scan in triangle order finds it. Answers its number
  // (distance in distance), or -1 when no triangle is nearer than d.
  int Nearest(const ZxgVector3d& p, double d, const ZxAvelPenetrationTriangle* excluded, double& distance) const;

private:
  struct Node
  {
    ZxgBoundingBox box;
    std::uint32_t first = 0;   // leaf: first entry of m_order; inner: index of the first child
    std::uint32_t second = 0;  // inner: index of the second child
    std::uint32_t count = 0;   // leaf: number of triangles; inner: 0
  };
  std::uint32_t BuildNode(std::uint32_t first, std::uint32_t count, std::vector<ZxgVector3d>& centroids);

  std::vector<ZxAvelPenetrationTriangle> m_records;
  std::vector<ZxgBoundingBox> m_boxes;
  std::vector<std::uint32_t> m_order;
  std::vector<Node> m_nodes;
};

// The solid side of one depth test: the kept solid triangles with their circumcircles and boxes,
// or the box tree of the whole solid.
struct ZxAvelCoverageSolid
{
  const ZxAvelPenetrationTriangle* records = nullptr;
  const ZxgBoundingBox* boxes = nullptr;
  const ZxgVector3d* centres = nullptr;
  const double* radii = nullptr;
  std::uint32_t count = 0;
  const ZxAvelPenetrationIndex* index = nullptr;

  // The covering triangle of p other than excluded: the first of the nearest triangles when it
  // is nearer than d. Triangles farther than widen * d are skipped by the prefilters.
  void Cover(const ZxgVector3d& p, double d, double widen, const ZxAvelPenetrationTriangle* excluded,
             ZxAvelPointCoverage& out) const;
};

// One trial of the depth test: whether some point of the part lies at d or farther from every
// triangle of the solid. The flag is cleared at entry; on a find it is set and the point written
// to witness. With index (built over solidPoints and solidTriangles) the solid's triangles are
// searched in its box tree instead of one by one, with the same answers. Answers 0 whether or not
// a point was found, -1 on failure.
ZX_AVEL_API int TestPenetrationAtDepth(const ZxTStructArray<ZxgVector3d>& partPoints,
                                       const ZxTStructArray<ZxgVector3d>& solidPoints,
                                       const ZxTArray<int>& partTriangles, const ZxTArray<int>& solidTriangles,
                                       const ZxPolyBrepData* part, const double& lowerBound, const double& d,
                                       bool& penetrating, double witness[3],
                                       const ZxAvelPenetrationIndex* index = nullptr);

// Whether the segment PQ, with P covered by T1 and Q by T2, is covered within d. Answers 0 (the
// flag and witness set on an uncovered point), -1 when the swept-sphere search fails.
ZX_AVEL_API int TestEdgeCoverage(const double& lowerBound, const double& d, const ZxgVector3d& P, const ZxgVector3d& Q,
                                 const ZxAvelPenetrationTriangle* T1, const ZxAvelPenetrationTriangle* T2,
                                 const ZxAvelCoverageSolid& solid, bool& penetrating, double witness[3]);

// Whether the triangle ABC, whose corners have the coverage records rA, rB, rC, is covered within
// d, by midpoint subdivision down to edges shorter than the lower bound. Answers 0 or -1 as
// above.
ZX_AVEL_API int TestTriangleCoverage(const ZxgVector3d corners[3], const ZxAvelPointCoverage& rA,
                                     const ZxAvelPointCoverage& rB, const ZxAvelPointCoverage& rC,
                                     const ZxAvelCoverageSolid& solid, const double& lowerBound, const double& d,
                                     bool& penetrating, double witness[3]);

// What the depth search reads of the collision request: the two items, their tessellations, their
// placements (null: not placed) and the linear tolerance.
struct ZxAvelPenetrationInput
{
  const ZxRepresentationItem* item1 = nullptr;
  const ZxRepresentationItem* item2 = nullptr;
  const ZxAnyTessData* tessellation1 = nullptr;
  const ZxAnyTessData* tessellation2 = nullptr;
  const ZxMatrix* matrix1 = nullptr;
  const ZxMatrix* matrix2 = nullptr;
  double linearTolerance = 0.001;
};

// Whether the common volume of the two solids is at least limit deep, and with depth how deep it
// is. penetrating is false at entry; part1 and part2 receive the two halves of the common
// volume's boundary (null when a half is empty; the caller owns them). witness1 (witness2)
// receives the deepest point found on part one (two) and found1 (found2), when given, tells that
// it was written. Without depth one trial at the limit decides. Answers 0 (also when there is no
// common volume), -1 on failure, also for a limit that is not finite and positive.
ZX_AVEL_API int ComputePenetrationDepth(const ZxAvelPenetrationInput& collision, const double& limit,
                                        const double& lowerBound, const double& chordHeight,
                                        const ZxSArray<sDISTANCE>* distances, bool& penetrating,
                                        ZxPolyBrepData*& part1, ZxPolyBrepData*& part2, double witness1[3],
                                        double witness2[3], double* depth, bool* found1 = nullptr,
                                        bool* found2 = nullptr);

// Re-tessellates the single solid of each item that is not closed, with a chord height of at most
// chordHeight: tessellation k receives its fresh face tessellations and retessellated k tells
// that it was made. Answers 0, or -1 when a solid's face count differs from the number of its
// fresh face tessellations.
ZX_AVEL_API int PreparePenetrationTessellations(const ZxAvelPenetrationInput& collision, const double& chordHeight,
                                                ZxPtr<ZxArrayOfTessData>& tessellation1,
                                                ZxPtr<ZxArrayOfTessData>& tessellation2, bool& retessellated1,
                                                bool& retessellated2);

// With D the diagonal of the parameters' model box: D / 5000, D / 200, D / 2000 and the
// parameters' own chord height. Answers 0.
ZX_AVEL_API int PenetrationTolerancesFromBox(ZxGraphicParameters parameters, double& fine, double& coarse,
                                             double& medium, double& chordHeight);

// A solid's points under matrix (null: not placed) and its triangles, three point indices each,
// from the face records of its tessellation. Answers 0, -1 when a corner lies outside the points.
ZX_AVEL_API int ZxAvelReadSolidTriangles(const ZxAnyTessData* tessellation, const ZxMatrix* matrix,
                                         ZxTStructArray<ZxgVector3d>& points, ZxTArray<int>& triangles);

// Deletes both solid-intersect objects and both parts that exist and nulls the four pointers.
ZX_AVEL_API void CleanupSolidIntersectPair(ZxAvelSolidIntersect*& first, ZxAvelSolidIntersect*& second,
                                           ZxPolyBrepData*& part1, ZxPolyBrepData*& part2);
