#pragma once
// Lazy preparation of a face record: its tessellation, vertex parameters, box, loop and edge
// records and triangle tree.
#include "compare/ZxCompareRecords.h"
#include "foundation/ZxAvelExport.h"

// Prepares record once with the module's graphic parameters (CompareGraphicParameters). Answers 0
// when the record is prepared or marked unusable (state 4: no single tessellation, no vertex
// parameters, wires that do not match the loops, a model of more than one face, no triangle
// tree), else the failing status (-1 without graphic parameters or without shell). A record in
// state 4 is left alone. mode is accepted for the callers' arity (they pass 1).
//
// Loop records: one per loop that is not a point loop, paired in order with the tessellation's
// loop wire groups; edge records: one per edge of the loop that is not degenerate (poles and
// apexes have no wire), paired in order with the group's stripes. Both arrays are sized once,
// before any pointer to their records is handed out, and never regrow.
ZX_AVEL_API int PrepareFaceTessellation(ZxFaceCompareRecord* record, int mode = 1);
