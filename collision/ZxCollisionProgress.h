#pragma once
// Progress, interrupt and window-message call-backs of the interference module. The module keeps
// its own copy of the host's S_io_and_progress block (the default block until the host installs
// one), a peek function and a step counter, all module-level: one request at a time.
#include <cstdint>

#include "foundation/ZxAvelExport.h"
#include "foundation/ZxIoAndProgress.h"

// Copies the host's block into the module's copy and stores the peek function (null: a function
// that does nothing). Null entries of the block are taken as functions that do nothing, and a null
// interrupt pointer as a flag that is never raised. Answers 0.
ZX_AVEL_API int CollisionSetIoAndProgress(const S_io_and_progress& block, ZxPeekMessageFunc peek);
// Stores the peek function (null: a function that does nothing). Answers 0.
ZX_AVEL_API int CollisionSetPeekMessage(ZxPeekMessageFunc peek);

// Reports the start of a task of steps steps.
ZX_AVEL_API void CollisionProgressBegin(int steps);
// Reports the running step number, then raises it (the first step after a reset reports 0).
ZX_AVEL_API void CollisionProgressStep();
// Sets the running step number back to 0.
ZX_AVEL_API void CollisionResetProgressStep();
// Reports the end of the task; a pass that stops on an interrupt calls it before it answers 8.
ZX_AVEL_API void CollisionProgressEnd();
// Calls the peek function, then answers whether the host's interrupt int is not 0.
ZX_AVEL_API bool IsCollisionInterrupted();
