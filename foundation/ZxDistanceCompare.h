#pragma once
// Sort comparator of the minimum-distance services, shared by the interference and the solid
// boolean: records whose first field is a double, ordered by that double ascending.
#include "foundation/ZxAvelExport.h"

// 1 when the first record's double is greater, -1 when it is smaller, 0 when they are equal
// (-0.0 equals +0.0). A NaN sorts after every number and equals another NaN, so that the order
// stays consistent for qsort.
ZX_AVEL_API int CompareLeadingDouble(const void* a, const void* b);
