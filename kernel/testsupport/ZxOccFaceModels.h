#pragma once
// One-face models: the lists of models the face-by-face comparison takes, made from an exact
// model by the modelling kernel behind the exact backend.
#include <zx/brep/ZxBrepModel.h>
#include <zx/containers/ZxPtr.h>
#include <zx/containers/ZxSArray.h>

// Appends to faces one new exact model per face of model, in face order, each holding a copy of
// that face (its own geometry), with model's length scale and placement reference. Answers 0, or
// -1 (nothing appended) when model is not an exact model or the modelling kernel fails.
int OccOneFaceModels(const ZxBrepModel& model, ZxSArray<ZxPtr<ZxBrepModel>>& faces);
