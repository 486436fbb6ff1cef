#pragma once
#include <zx/base/ZxExport.h>

class ZxAnyTessData;
class ZxAnyTessDataPointer;

// Checks every reference a tessellation holds before an analysis reads it: each face record's
// primitives (triangle groups, strips, fans, with the counts of their descriptor) lie within the
// entry array, each point entry names a whole point of the coordinates, and each normal entry a
// whole normal or none (0xFFFFFFFF); the triangles of a polybrep and of a face of an array name
// whole points of their pool. Answers 0 when all hold (a null tessellation too), else -1. The
// triangle iterators and the passes built on them read without further checks.
ZX_KERNEL_API int ZxCheckTessReferences(const ZxAnyTessData* data);
// The same for the tessellation a pointer holds: 0 for a null pointer or one without
// tessellation (the analyses answer those themselves).
ZX_KERNEL_API int ZxCheckTessReferences(const ZxAnyTessDataPointer* pointer);
