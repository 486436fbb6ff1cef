#pragma once
// Front and back faces of the triangles of one face tessellation for a view, and the face's
// silhouette.
#include <cstdint>

#include <zx/containers/ZxSArray.h>
#include <zx/containers/ZxTArray.h>
#include <zx/geom/ZxMatrix.h>
#include <zx/geom/ZxgVector3d.h>
#include <zx/tess/ZxAnySolidFaceTessData.h>
#include <zx/tess/ZxStoredTessData.h>
#include <zx/tess/ZxTessData.h>
#include <zx/tess/ZxTessRecords.h>

#include "foundation/ZxAvelExport.h"

// A view: orthogonal, given by a direction toward the viewer, or perspective, given by a
// model-to-view matrix and a projection matrix (row vectors, homogeneous divide by
// w = x m3 + y m7 + z m11 + m15).
class ZX_AVEL_API ZxHLR
{
public:
  // Orthogonal, direction (0, 0, 0), both matrices identity.
  ZxHLR();
  ZxHLR(const ZxHLR& source);
  ZxHLR& operator=(const ZxHLR& source);
  virtual ~ZxHLR();

  // Orthogonal view along direction (pointing toward the viewer); the matrices stay.
  void SetOrthogonalView(const ZxgVector3d& direction);
  // Perspective view; the direction stays.
  void SetPerspectiveView(const ZxMatrix& view, const ZxMatrix& projection);

  // The silhouette of one face: the sides where its triangles facing the viewer meet triangles
  // facing away, as two ints (point offsets, the smaller first) per side, in ascending order;
  // out is replaced. Without stored tessellation the triangles and points are those of the solid
  // face tessellation; with one, the face's triangles are read from the per-face record. A face
  // that faces the viewer everywhere or nowhere has no silhouette. Answers 0, or -1 when neither
  // tessellation is given or the triangles cannot be read (out empty).
  int ComputeFaceSilhouette(const ZxSolidFaceTessData* face, const ZxStoredSTessData* stored,
                            const ZxAnySolidFaceTessData* record, ZxTArray<int>& out) const;

  bool IsPerspective() const { return m_perspective; }
  const ZxgVector3d& GetDirection() const { return m_direction; }

protected:
  // flags receives one flag per triangle (true: it faces the viewer), visible and hidden the two
  // counts, status 2 when both are non-zero, 1 when only visible ones exist, else 0. Orthogonal:
  // visible when (P1 - P0) x (P2 - P0) . direction >= 0 (differences in single precision).
  // Perspective: visible when the projected corners run counter-clockwise or the triangle is seen
  // edge-on; a triangle with a corner at or behind the eye (w <= 0) is hidden. Answers 0.
  int ComputeVisibleTriangle(const float* coordinates, const ZxSArray<ZxTriangle>& triangles, ZxTArray<bool>& flags,
                             unsigned& visible, unsigned& hidden, int& status) const;

private:
  bool m_perspective = false;
  ZxgVector3d m_direction;
  ZxMatrix m_view;
  ZxMatrix m_projection;
};

// The triangles of a per-face record of a stored tessellation as ZxTriangle records (every
// reference all bits set, then the point offsets as the first value of each corner), appended.
// Answers 0, -1 when either is missing.
ZX_AVEL_API int CollectFaceTriangles(const ZxStoredSTessData* stored, const ZxAnySolidFaceTessData* record,
                                     ZxSArray<ZxTriangle>& triangles);
