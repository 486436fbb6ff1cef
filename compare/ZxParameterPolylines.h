#pragma once
// Polylines in the parameter space of a face (stripes): projection of points onto the face's
// surface, stripe vertices, periodic parameters and cuts at the seams of periodic faces.
#include <zx/containers/ZxPtr.h>
#include <zx/surfaces/ZxgSurface.h>
#include <zx/tess/ZxPoolOfPoints.h>
#include <zx/tess/ZxStripe.h>

#include "compare/ZxCompareRecords.h"
#include "foundation/ZxAvelExport.h"

// The foot of point (local frame) on the face's surface: found, its parameters, the foot (local
// frame) and the distance. Outputs other than found stay as they were when there is none.
// Answers 0, or the status of the projection or of the evaluation. unused is not read.
ZX_AVEL_API int ProjectPointOnFace(const ZxFaceCompareRecord& record, const double point[3], const void* unused,
                                   double tolerance, bool& found, double uv[2], double foot[3], double& distance);
// Vertex index of stripe: out = (u, v, x, y, z). Answers true; an index outside the stripe throws
// ZxStrongAssertFailed.
ZX_AVEL_API bool GetStripeVertex(const ZxStripe& stripe, int index, float out[5], const ZxPoolOfPoints& pool);
// target takes source's parameters, except in a periodic direction of record where they differ
// by a whole period or more (the two sides of a seam).
ZX_AVEL_API void WrapPeriodicUV(float target[2], const float source[2], const ZxFaceCompareRecord& record,
                                const ZxgSurface& surface);
// Brings the end vertices of every stripe of group within half a period of their neighbours and
// cuts the stripes where they jump across a seam of a periodic direction; each piece runs a little
// past the seam, continuously in parameter space. Stripes of fewer than two vertices are left
// alone; a period that is not positive and finite makes its direction not periodic. Answers 0.
ZX_AVEL_API int CutStripesAtSeams(const ZxFaceCompareRecord& record, ZxPtr<ZxArrayOfStripes>& group);
