#pragma once
// The modelling kernel's own shape of an exact model made by the builders of ZxOccTestModels.h,
// for reference tests and benchmarks that run the modelling kernel on the same solid. This header
// exposes OpenCASCADE: include it only where OpenCASCADE may be seen (tests/reference, bench).
#include <TopoDS_Shape.hxx>
#include <gp_Trsf.hxx>

#include <zx/brep/ZxBrepModel.h>
#include <zx/model/ZxTransformation3d.h>

// The model's shape (a null shape for a model of another backend).
TopoDS_Shape OccShapeOf(const ZxBrepModel& model);

// The modelling kernel's form of a rigid placement (the identity for a placement that is not
// rigid with uniform scale).
gp_Trsf OccTrsfOf(const ZxTransformation3d& placement);
