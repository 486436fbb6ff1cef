#pragma once
// Planar section of B-rep models (and, for classes derived by the host, of tessellations): the
// host arms a ZxSection with a plane and the faces to cut and calls Compute with the model's face
// map; the faces are cut by the kernel's exact plane/face intersection and the pieces joined into
// as few curves as possible.
#include <cstdint>

#include <zx/base/ZxMemoryManageableObject.h>
#include <zx/brep/ZxFaceMap.h>
#include <zx/brep/ZxTopology.h>
#include <zx/containers/ZxPtr.h>
#include <zx/containers/ZxSArray.h>
#include <zx/containers/ZxTArray.h>
#include <zx/curves/ZxgCurve.h>
#include <zx/geom/ZxgVector3d.h>
#include <zx/model/ZxCoordinateSystem.h>
#include <zx/model/ZxCurveItem.h>
#include <zx/model/ZxStep.h>
#include <zx/tess/ZxPolyBrepData.h>
#include <zx/tess/ZxPoolOfPoints.h>
#include <zx/tess/ZxTessPrimitives.h>
#include <zx/tess/ZxTessRecords.h>

#include "foundation/ZxAvelExport.h"
#include "foundation/ZxIoAndProgress.h"

class ZxMapPtrToPtr;

// One piece of the section of one face: the unit the joining works on. End 0 is the start of the
// curve, end 1 its end; faces[e] and points[e] are the face and the point of end e.
struct ZX_AVEL_API ZxSectionPiece
{
  // The geometry; after joins a composite curve; null once joined into another piece.
  ZxPtr<ZxgCurve> curve;
  // The shell of the face the piece was cut from.
  const ZxShell* shell = nullptr;
  // The faces on which the start and the end lie.
  const ZxFace* faces[2] = {nullptr, nullptr};
  // The start and end points.
  double points[2][3] = {{0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}};
  // Set by the join by ends when no other piece has an end within the tolerance.
  bool done = false;
};

// The line style a piece curve carries from its face: a counted object holding a copy of one
// graphic attribute record, hung on the curve with SetSourceOfZxg.
class ZX_AVEL_API ZxSourceForZxg : public ZxMemoryManageableObject
{
public:
  explicit ZxSourceForZxg(const ZxGraphicAttribute& attribute) : m_attribute(attribute) {}
  ZxSourceForZxg(const ZxSourceForZxg&) = delete;
  ZxSourceForZxg& operator=(const ZxSourceForZxg&) = delete;
  ~ZxSourceForZxg() override;

  const ZxGraphicAttribute& GetAttribute() const { return m_attribute; }

private:
  ZxGraphicAttribute m_attribute;
};

class ZX_AVEL_API ZxSection : public ZxStep
{
public:
  ZxSection();
  ZxSection(const ZxSection& source);
  ZxSection& operator=(const ZxSection& source);
  ~ZxSection() override;

  // The cutting plane: a point and a normal (not normalised here).
  void SetPlane(const ZxgVector3d& origin, const ZxgVector3d& normal);
  // The indices of the faces of the face map to cut, in this order (a copy is kept).
  void SetFacesToCut(ZxTArray<int>& faces);
  // Cuts the listed faces of the face map's model by the plane and joins the pieces into curves,
  // which replace the content of curves. Answers 0; -2 when a face could not be given or cut
  // (the other faces' curves are returned); -50 when neither a plane nor faces were given (curves
  // untouched). The list of faces is consumed: a further Compute needs a new SetFacesToCut.
  int Compute(ZxPtr<ZxFaceMap>& faceMap, ZxSArray<ZxPtr<ZxCurve>>& curves);
  // Gives the curve item a new graphic attribute whose style comes from the geometry: the default
  // style for a composite curve, else the style of the source hung on the geometry (or the
  // default when none).
  void SetLineAttributeOnCurve(const ZxgCurve* geometry, ZxCurve* curve);

  // The settings (off, off, -1 after construction): with attach attributes on, pieces and output
  // curves carry a line attribute; with use face style on, a piece's style is the one of its
  // face's graphic attribute (when it has one) instead of the default style.
  void SetUseFaceStyle(bool use) { m_useFaceStyle = use; }
  void SetAttachAttributes(bool attach) { m_attachAttributes = attach; }
  void SetDefaultStyle(std::int16_t style) { m_defaultStyle = style; }
  bool GetUseFaceStyle() const { return m_useFaceStyle; }
  bool GetAttachAttributes() const { return m_attachAttributes; }
  std::int16_t GetDefaultStyle() const { return m_defaultStyle; }

  const ZxgVector3d& GetPlaneOrigin() const { return m_origin; }
  const ZxgVector3d& GetPlaneNormal() const { return m_normal; }
  // The pieces and the curves of the last computation (kept until the next one).
  const ZxSArray<ZxSectionPiece>& GetPieces() const { return m_pieces; }
  const ZxSArray<ZxPtr<ZxCurve>>& GetResultCurves() const { return m_resultCurves; }

protected:
  // Cuts one exact face (the opaque face of ZxFaceMap::GetFace) of the given shell and B-rep face
  // and appends one piece per intersection curve. 0 (possibly no piece), or -11 when the kernel
  // fails to intersect it. The coordinate system is not used.
  int Cut(const void* face, const ZxShell* shell, const ZxFace* brepFace, const ZxgVector3d& origin,
          const ZxgVector3d& normal, ZxMapPtrToPtr& shared, const ZxCoordinateSystem* system);
  // Joins the pieces into curves and appends them to the result curves. Answers 0.
  int BuildZxCurves2(ZxPtr<ZxFaceMap>& faceMap, double tolerance, const ZxCoordinateSystem* system,
                     bool approximate);
  // Chains the segment curves within tolerance into curves and appends them to the result
  // curves. Answers 0.
  int BuildZxCurves(double tolerance, const ZxCoordinateSystem* system, bool approximate);
  // Cuts every primitive of the tessellation by the plane and appends the straight segments,
  // without duplicates, to the segment curves. Answers the sum of the content bits of the kinds
  // that were cut. The coordinate system is not used.
  int Cut(const ZxPolyBrepData& data, const ZxgVector3d& origin, const ZxgVector3d& normal,
          const ZxCoordinateSystem* system);
  int CreatePlanarSectionCurves(const ZxPolyBrepData& data, const ZxgVector3d& origin, const ZxgVector3d& normal,
                                const ZxCoordinateSystem* system);
  // The segment list of the section of tessellations (kept until Compute empties it).
  ZxSArray<ZxPtr<ZxgCurve>>& GetSegmentCurves() { return m_segmentCurves; }

private:
  // The output curve of one piece (step 8 of the joining).
  void OutputPiece(const ZxSectionPiece& piece, const ZxBrepModel* model, const ZxCoordinateSystem* system);
  // Wraps geometry into a new curve item of the result curves.
  void WrapSegmentCurve(ZxgCurve* geometry, const ZxCoordinateSystem* system);

  // The routine of one primitive kind. Each answers 0.
  int CreatePlanarSectionCurves(const ZxPtr<ZxPoolOfPoints>& pool, const ZxSArray<ZxPolyFace>& faces,
                                const ZxgVector3d& origin, const ZxgVector3d& normal, const ZxCoordinateSystem* system);
  int CreatePlanarSectionCurves(const ZxPtr<ZxPoolOfPoints>& pool, const ZxSArray<ZxTriangle>& triangles,
                                const ZxgVector3d& origin, const ZxgVector3d& normal, const ZxCoordinateSystem* system);
  int CreatePlanarSectionCurves(const ZxPtr<ZxPoolOfPoints>& pool, const ZxSArray<ZxTriangleFan>& fans,
                                const ZxgVector3d& origin, const ZxgVector3d& normal, const ZxCoordinateSystem* system);
  int CreatePlanarSectionCurves(const ZxPtr<ZxPoolOfPoints>& pool, const ZxSArray<ZxTriangleStripe>& stripes,
                                const ZxgVector3d& origin, const ZxgVector3d& normal, const ZxCoordinateSystem* system);
  int CreatePlanarSectionCurves(const ZxPtr<ZxPoolOfPoints>& pool, const ZxSArray<ZxPolyFaceNoNormal>& faces,
                                const ZxgVector3d& origin, const ZxgVector3d& normal, const ZxCoordinateSystem* system);
  int CreatePlanarSectionCurves(const ZxPtr<ZxPoolOfPoints>& pool, const ZxSArray<ZxTriangleNoNormal>& triangles,
                                const ZxgVector3d& origin, const ZxgVector3d& normal, const ZxCoordinateSystem* system);
  int CreatePlanarSectionCurves(const ZxPtr<ZxPoolOfPoints>& pool, const ZxSArray<ZxTriangleFanNoNormal>& fans,
                                const ZxgVector3d& origin, const ZxgVector3d& normal, const ZxCoordinateSystem* system);
  int CreatePlanarSectionCurves(const ZxPtr<ZxPoolOfPoints>& pool,
                                const ZxSArray<ZxTriangleStripeNoNormal>& stripes, const ZxgVector3d& origin,
                                const ZxgVector3d& normal, const ZxCoordinateSystem* system);


  ZxgVector3d m_origin;
  ZxgVector3d m_normal;
  bool m_planeSet = false;
  bool m_facesSet = false;
  ZxSArray<ZxPtr<ZxCurve>> m_resultCurves;
  ZxTArray<int> m_facesToCut;
  ZxSArray<ZxPtr<ZxgCurve>> m_segmentCurves;
  ZxSArray<ZxSectionPiece> m_pieces;
  bool m_useFaceStyle = false;
  bool m_attachAttributes = false;
  std::int16_t m_defaultStyle = -1;
};

// Copies the host's block over the section module's copy (never called by the section). Answers 0.
ZX_AVEL_API int SectionSetIoAndProgress(const S_io_and_progress& block);
// The section module's copy of the block.
ZX_AVEL_API const S_io_and_progress& SectionGetIoAndProgress();
