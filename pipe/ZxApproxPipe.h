#pragma once
#include <cstdint>

#include <zx/base/ZxStatus.h>
#include <zx/containers/ZxTArray.h>
#include <zx/curves/ZxgCurve.h>
#include <zx/geom/ZxgAxis2Placement.h>
#include <zx/geom/ZxgVector3d.h>

#include "foundation/ZxAvelExport.h"

class ZxPolyBrepModel;

// Status of ZxAvelApproxPipeAnyTessData when the frame of a ring cannot be built (the axis has
// a tangent of no length there).
inline constexpr int ZxPipeStatus_FrameFailure = 301;

// A tessellated tube of the given radius around axis, closed at both ends, as a new polybrep
// model item (class 1000029) in model.
//
// The axis is sampled with a default tessellation parameter record whose chord height is
// chordTolerance and whose angular deflection (degrees) is angleTolerance; a ring of points is
// laid round the axis at every sample, square to the tangent, each ring starting where the
// start of the previous one projects on it. Consecutive rings are joined by one strip each
// (vertex normals), and two fans close the ends, their single normals the negated derivative of
// the axis at its start and the derivative at its end (not normalised). value is stored in the
// tessellation's short value. Triangles are wound outwards.
//
// On success model receives the item with one reference, which belongs to the caller (released
// with RemoveReference). On failure model is not touched: the status of the failed kernel step,
// 301 when a ring frame cannot be built, -1 when the axis gives no sample or its circles fewer
// than three, when a seam point does not project, when strip normals cannot be made or when the
// item cannot be made.
ZX_AVEL_API enum_ZxStatus ZxAvelApproxPipeAnyTessData(const ZxgCurve& axis, const double& radius,
                                                      const double& chordTolerance, const double& angleTolerance,
                                                      std::uint16_t value, ZxPolyBrepModel*& model);

// Copies into placement the frame at origin whose Z axis is tangent normalised. 0, or 301 when
// the frame cannot be built (the tangent has no length).
ZX_AVEL_API int MakePipeSectionFrame(ZxgAxis2Placement& placement, const ZxgVector3d& origin,
                                     const ZxgVector3d& tangent);

// (x, y, z) divided by its length; a length not above the smallest normal double is reported
// through ZxgReportError (which throws) first.
ZX_AVEL_API ZxgVector3d NormaliseVector(double x, double y, double z);

// Appends the point as three floats (rounded to nearest) and answers its float offset (the
// count before the append).
ZX_AVEL_API std::uint32_t AddPointAsFloats(const double point[3], ZxTArray<float>& array);
