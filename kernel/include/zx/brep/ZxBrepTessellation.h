#pragma once
#include <cstdint>

#include <zx/base/ZxExport.h>
#include <zx/containers/ZxPtr.h>
#include <zx/containers/ZxSArray.h>
#include <zx/containers/ZxTArray.h>
#include <zx/tess/ZxStoredTessData.h>
#include <zx/tess/ZxStripe.h>
#include <zx/tess/ZxTessData.h>

class ZxBrepModel;
class ZxGraphicParameters;

// The tessellation of one face of a B-rep model, an element of the array of tessellations that
// ZxRepresentationItem::Tessellate delivers (one element per face, in face order). Its triangles
// refer to the array's shared pool of points (a ZxNormalizedPoolOfPoints: one unit surface normal
// per point, pointing out of the solid) and are wound outward. The face's points are the pool's
// points firstPoint .. firstPoint + pointCount - 1; uv holds their surface parameters (u, v per
// point, in the parametrization of the face's ZxgSurface: angles in degrees). The loop wires are
// one group of stripes per loop, one stripe per coedge in loop order, each running along the
// coedge with its points' offsets and (u, v), and tagged with the edge's identifier in the model
// (ZxEdge::GetIndex): the two faces along an edge give stripes with the same identifier (a seam
// gives two stripes with one identifier in one face). Degenerate edges give no stripe.
class ZX_KERNEL_API ZxBrepFaceTessData : public ZxSolidFaceTessData
{
public:
  explicit ZxBrepFaceTessData(ZxPoolOfPoints* pool) : ZxSolidFaceTessData(pool) {}
  ~ZxBrepFaceTessData() override;

  int GetType() const override { return ZxTypeId_BrepFaceTessData; }
  bool IsKindOf(int typeId) const override
  {
    return typeId == ZxTypeId_BrepFaceTessData || ZxSolidFaceTessData::IsKindOf(typeId);
  }

  // The loop wires (a further handle on each group), replacing the array's content. Answers 0.
  int GetWires(ZxSArray<ZxPtr<ZxArrayOfStripes>>& wires) const;
  // The (u, v) of a pool point of this face: 0, or -1 when the point is not the face's.
  int GetPointParameters(std::uint32_t pointOffset, double& u, double& v) const;
  // Without extra wires: the mesher's triangles stay and uvs gets the parameters of the pool's
  // points (points of other faces get (0, 0)); regions (when given) one region 1 per triangle.
  // With extra wires: the triangles are rebuilt in the (u, v) plane inside the loop wires (holes
  // included), every point of the face kept, the extra wires as constraints (crossings split,
  // free ends allowed); new points are appended to the pool (placed and given a normal along the
  // segment they were made on) with their (u, v); regions receives per triangle the number (from
  // 1) of its region, triangles joined across edges that lie on no extra wire. Points the caller
  // appended to the pool after the face's own (for the wires) become the face's, with the
  // parameters of the first wire vertex naming them and a zero normal; parameters a few float
  // steps apart are one point. Answers 0, or -1 (triangles unchanged) when the triangulation fails.
  int TriangulateFromWires(const ZxgSurface* surface, int mode, int options, ZxTArray<ZxUVPair>& uvs,
                           bool* withRegions, ZxTArray<std::int64_t>* regions) override;

  int faceIndex = -1;
  const void* faceReference = nullptr;  // ZxFace::GetReference of the face
  std::uint32_t firstPoint = 0;
  std::uint32_t pointCount = 0;
  ZxTArray<float> uv;
  ZxSArray<ZxPtr<ZxArrayOfStripes>> loops;
  // Further polylines on the face (offsets into the pool and (u, v) per point) that a
  // triangulation from wires takes as constraints; none by default.
  ZxSArray<ZxPtr<ZxStripe>> extraWires;
};

// A stored tessellation of an array of face tessellations: the points of the shared pool, one
// normal per triangle and one face record per element, in element order (a null element gives
// an empty face). The loop wires of B-rep face tessellations are kept as the faces' wire items
// (one per edge and face, with the edge's identifier; seams left out). Null when the array has
// no pool or memory is exhausted.
ZX_KERNEL_API ZxStoredArrayOfSolidFaceTessData* MakeStoredTessellation(const ZxArrayOfTessData& array);

// Tessellates the model with parameters (ZxRepresentationItem::Tessellate) and attaches the
// stored form of the result to it (additional data of kind 10400, face -1). Answers 0, or the
// failing status (-1 when the tessellation has not one element per face).
ZX_KERNEL_API int TessellateAndAttach(ZxBrepModel& model, ZxGraphicParameters& parameters);
