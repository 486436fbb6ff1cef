#pragma once
// Exact identity of curves and surfaces: the same kind and exactly the same defining values (no
// tolerance; a NaN equals nothing). Whatever cannot be compared counts as different: planes and
// the kinds without a comparison are never identical.
#include <zx/curves/ZxgCurve.h>
#include <zx/surfaces/ZxgSurface.h>

#include "foundation/ZxAvelExport.h"

ZX_AVEL_API bool AreCurvesIdentical(const ZxgCurve* first, const ZxgCurve* second);
ZX_AVEL_API bool AreSurfacesIdentical(const ZxgSurface* first, const ZxgSurface* second);
