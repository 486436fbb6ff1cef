#pragma once
// The hidden-line map: the visible lines of tessellated models and wires for one view.
#include <cstdint>

#include <zx/containers/ZxPtr.h>
#include <zx/containers/ZxTArray.h>
#include <zx/curves/ZxgPolyLine.h>
#include <zx/geom/ZxMatrix.h>
#include <zx/geom/ZxgVector3d.h>
#include <zx/model/ZxRepresentationItem.h>
#include <zx/tess/ZxAnyTessData.h>
#include <zx/tess/ZxStoredTessData.h>
#include <zx/tess/ZxStoredW2DTessData.h>
#include <zx/tess/ZxStoredWTessData.h>

#include "foundation/ZxAvelExport.h"
#include "foundation/ZxMapPtrToPtr.h"
#include "hlr/ZxHLRElements.h"

class ZxGrid;

// The wire tessellation the map makes for one polyline of a 2D wire (type 1000221): x, y, 0.0
// per point, no index.
class ZX_AVEL_API ZxStoredWRawTessData : public ZxStoredWTessData
{
public:
  ZxStoredWRawTessData() = default;
  ~ZxStoredWRawTessData() override;
  int GetType() const override { return ZxTypeId_PolyLine2dWire; }
  bool IsKindOf(int typeId) const override
  {
    return typeId == ZxTypeId_PolyLine2dWire || ZxStoredWTessData::IsKindOf(typeId);
  }
};

// The view of a map: model to view space by the view matrix, then in perspective the
// perspective transform of the projection matrix with the scales sx, sy. In view space the
// viewer looks along -z (a greater z is nearer) and x, y are the drawing coordinates.
class ZX_AVEL_API ZxHLRView
{
public:
  ZxHLRView() = default;
  virtual ~ZxHLRView() = default;

  // Copies both matrices and the scales; perspective exactly when the projection's coefficient
  // of z in w (its twelfth double) is not 0.0. Answers 0.
  int Initialise(const ZxMatrix& view, const ZxMatrix& projection, double sx, double sy);
  // out = in in view space. Answers 0, or -1 in perspective for a point at or behind the eye
  // (w <= 0), whose image would be infinite or mirrored.
  int TransformPoint(const double in[3], double out[3]) const;
  int TransformPoint(const ZxgVector3d& in, ZxgVector3d& out) const { return TransformPoint(in.AsArray(), out.AsArray()); }
  // +1 when the view keeps the winding of triangles as seen by the viewer, -1 when it mirrors it
  // (a view matrix of negative determinant, or in perspective negative m0 m5 sx sy).
  double GetOrientation() const;

  bool IsPerspective() const { return m_perspective; }
  const ZxMatrix& GetViewMatrix() const { return m_view; }
  const ZxMatrix& GetProjectionMatrix() const { return m_projection; }
  double GetScaleX() const { return m_sx; }
  double GetScaleY() const { return m_sy; }

protected:
  bool m_perspective = false;
  ZxMatrix m_view;
  ZxMatrix m_projection;
  double m_sx = 1.0;
  double m_sy = 1.0;
};

// One added surface tessellation: its map, a copy of its placement (null: none), the
// tessellation (held), whether it is a closed solid, and the host's per-face tags.
class ZX_AVEL_API ZxHLRSource
{
public:
  ZxHLRSource(ZxHLRMap* map, const ZxAnyTessData* tessellation, const ZxMatrix* matrix, bool solid,
              const ZxTArray<int>& tags);
  ~ZxHLRSource();
  ZxHLRSource(const ZxHLRSource&) = delete;
  ZxHLRSource& operator=(const ZxHLRSource&) = delete;

  // 0 for an empty list, the first tag past its end, else the tag of the face.
  int GetTag(std::uint32_t face) const;

  ZxHLRMap* map = nullptr;
  ZxMatrix* matrix = nullptr;
  ZxPtr<ZxAnyTessData> tessellation;
  bool solid = false;
  ZxTArray<int> tags;
};

class ZX_AVEL_API ZxHLRMap : public ZxHLRView
{
public:
  ZxHLRMap();
  ~ZxHLRMap() override;
  ZxHLRMap(const ZxHLRMap&) = delete;
  ZxHLRMap& operator=(const ZxHLRMap&) = delete;

  // Starts over with a view. Answers 0.
  int Initialise(const ZxMatrix& view, const ZxMatrix& projection, double sx, double sy);
  // The surface tessellation of a B-rep or polybrep model item, one tag per face. 0 (also for a
  // null item), -1 for an item without usable tessellation, -2 for another kind of item.
  int AddRepItemS(const ZxRepresentationItem* item, const ZxTArray<int>& tags);
  // The wire tessellation of a curve item as free curves with tag. 0 (also for a null item), -1
  // without usable wire tessellation, -2 for another kind of item.
  int AddRepItemW(const ZxRepresentationItem* item, int tag);
  // One wire tessellation (not owned: it must outlive the map's use) as a free curve placed by
  // matrix (copied; null: none). 0, or -1 for a null tessellation or one of fewer than two points.
  int AddPolylineW(const ZxStoredWTessData* tessellation, const ZxMatrix* matrix, int tag);
  // The four phases: silhouette split, projection and grid, 2D split, classification. Answers
  // the first failure, or 0.
  int Calculate();
  // The visible pieces as new 2D polylines (the caller owns them) and, when tags is given, the
  // tag of each. Both arrays are emptied first. Curves come in element order, the edges of a face
  // in face order, each once. Answers 0, or -1 after the whole output when a curve had no
  // projected points.
  int GetHLRPolyLines(ZxTArray<ZxgPolyLine*>& lines, ZxTArray<int>* tags) const;
  const ZxHLRView& GetView() const { return *this; }
  // The grid of hider boxes (null before Calculate).
  void* GetMapElements() const { return m_grid; }
  ZxMapPtrToPtr& GetECMap() { return m_edgeMap; }
  const ZxMapPtrToPtr& GetECMap() const { return m_edgeMap; }
  int DumpDebug(int) const { return 0; }

  ZxGrid* GetGrid() const { return m_grid; }

protected:
  void Clean();
  int AddS(const ZxStoredSTessData* tessellation, bool solid, int face, const ZxMatrix* matrix,
           const ZxTArray<int>& tags);
  int AddSRaw(const ZxStoredSRawTessData* tessellation, bool solid, int face, const ZxMatrix* matrix,
              const ZxTArray<int>& tags);
  int AddW(const ZxStoredWTessData* tessellation, const ZxMatrix* matrix, int tag);
  int AddW2D(const ZxStoredW2DTessData* tessellation, const ZxMatrix* matrix, int tag);
  int AddWireTess(const ZxStoredW2DTessData* tessellation, const ZxW2DWire& wire, int tag,
                  ZxTArray<ZxHLRElement*>& collected, int depth);
  int CreateSourceRecord(const ZxAnyTessData* tessellation, const ZxMatrix* matrix, bool solid,
                         const ZxTArray<int>& tags, ZxHLRSource*& out);
  // CreateSourceRecord, and the record appended to the sources.
  int AddSourceRecord(const ZxAnyTessData* tessellation, const ZxMatrix* matrix, bool solid,
                      const ZxTArray<int>& tags, ZxHLRSource*& out);
  int CreateFace(ZxHLRSource* source, int face, ZxHLRFace*& out);
  int CreateRawFaces(ZxHLRSource* source, ZxTArray<ZxHLRFace*>& faces);
  static int CreateHLRFreeCurve(const ZxStoredWTessData* tessellation, bool owns, const ZxMatrix* matrix, int tag,
                                ZxHLRFreeCurve*& out);

  int SplitElementsAtSilhouette();
  int ComputeElementsPseudo2D();
  int InitialiseElementMap();
  int SplitElements();
  int ClassifyElements();
  int GetAllCurves(ZxTArray<ZxHLRCurve*>& curves) const;
  int GetVisiblePolyLines(ZxHLRCurve* curve, ZxTArray<ZxgPolyLine*>& lines, ZxTArray<int>* tags) const;

  ZxGrid* m_grid = nullptr;
  ZxTArray<ZxHLRSource*> m_sources;
  ZxTArray<ZxHLRElement*> m_elements;
  ZxMapPtrToPtr m_edgeMap{10};
};
