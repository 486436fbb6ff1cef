#pragma once
#include <zx/base/ZxExport.h>
#include <zx/brep/ZxTopology.h>
#include <zx/containers/ZxPtr.h>
#include <zx/containers/ZxSArray.h>
#include <zx/geom/ZxgVector3d.h>

class ZxgCurve;
class ZxMapPtrToPtr;

// Contact code of IntersectFacePieces: the pieces touch (tangent, coincident or coplanar
// overlap, or within the linear tolerance) without crossing.
inline constexpr int ZxContact_None = 0;
inline constexpr int ZxContact_Touch = 2;

// The curves where two face pieces (from ZxFace::GetPieces of faces given by face maps) cross,
// trimmed to both pieces, in model space. Both outputs are replaced on every call, and contact
// is set to ZxContact_Touch when the pieces touch without crossing (then no curve is given), else
// ZxContact_None. The flags and the angular tolerance (degrees) are handed to the backend.
// Answers 0, or -1 for a null piece, pieces of different backends or a failure of the backend.
ZX_KERNEL_API int IntersectFacePieces(const ZxFace* piece1, const ZxFace* piece2, bool polyBrepMode, bool faceMode,
                                      bool orientation1, bool orientation2, double linearTolerance,
                                      double angularToleranceDegrees, ZxSArray<ZxPtr<ZxgCurve>>& curves,
                                      ZxSArray<ZxPtr<ZxgCountedObject>>& auxiliary, int& contact);

// The curves in which the plane (origin, normal) meets an exact face from a face map, one counted
// curve per crossing piece (lines, circles and ellipses as such, other curves as B-splines), in
// model space; curves is replaced. The tolerance is the model's linear tolerance times
// toleranceFactor; the angular tolerance is in radians. A plane that only touches the face may give
// no curve. The shared map (may be null: no sharing) is the one map of all faces of one
// computation: an edge of the model lying in the plane (shared by two faces, or bounding a face
// that lies in the plane) is handed out once, by the first face cut that gives it; the map keys
// such edges to that face's reference. Answers 0, or -1 for a null face, a zero normal or a
// failure of the backend.
ZX_KERNEL_API int IntersectPlaneWithFace(const ZxFace* face, const ZxgVector3d& origin, const ZxgVector3d& normal,
                                         double toleranceFactor, double angularTolerance, ZxMapPtrToPtr* shared,
                                         ZxSArray<ZxPtr<ZxgCurve>>& curves);
