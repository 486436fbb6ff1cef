#pragma once
// Progress, interrupt and window-message call-backs of the minimum-distance module. The module
// keeps its own copy of the host's S_io_and_progress block (the default block until the host
// installs one), a peek function and a step counter, all module-level: one request at a time.
// Progress is not nested: a begin resets the one counter.
#include <cstdint>

#include "foundation/ZxAvelExport.h"
#include "foundation/ZxIoAndProgress.h"

// Copies the host's block whole into the module's copy and stores the peek function (null: a
// function that does nothing). Null entries of the block are taken as the default entries, and a
// null interrupt pointer as a flag that is never raised. The step counter is left alone.
// Answers 0.
ZX_AVEL_API int DistanceSetIoAndProgress(const S_io_and_progress& block, ZxPeekMessageFunc peek);

// Sets the step counter to 0, then reports the start of a task of steps steps.
ZX_AVEL_API void DistanceProgressBegin(int steps);
// Reports a phase (the computations report 0 right after a begin).
ZX_AVEL_API void DistanceProgressPhase(int phase);
// Reports the step counter's value, then raises it: the first step after a begin reports 0.
ZX_AVEL_API void DistanceProgressStep();
// Reports the end of the task.
ZX_AVEL_API void DistanceProgressEnd();
// Calls the peek function, then answers whether the host's interrupt int is not 0.
ZX_AVEL_API bool DistanceInterrupted();
