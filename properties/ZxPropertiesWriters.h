#pragma once
// The writers this library installs into the kernel's slots (LoadPropertiesWriter). Each has the
// slot signature: the entity of the slot's class and the writer data, which is the
// ZxWriterDataProperties context; each answers 0.
#include <zx/writers/ZxPropertiesWriters.h>

#include "foundation/ZxAvelExport.h"

class ZxArrayOfModellerAttributes;
class ZxStep;

// Any entity: "Name : " and the name when it shows one, then its modeller attributes (not for an
// entity of kind 1000901, which writes them itself).
ZX_AVEL_API int WriteEntityHeader(const ZxStep* entity, ZxWriterData* data);
// The entity's modeller attributes, when it has any.
ZX_AVEL_API int WriteEntityAttributes(const ZxStep* entity, ZxWriterData* data, bool header);
// One line per entry of every attribute, except those whose title begins with a reserved prefix;
// with header, "Attributes :" before the first one written.
ZX_AVEL_API int WriteModellerAttributes(const ZxArrayOfModellerAttributes& attributes, ZxWriterData* data, bool header);

// A feature parameter tree node: its own line (or none, by what it describes), then its children
// one space further in and their entities two spaces further in (not in selection mode); -1 for a
// node without describe call-back.
ZX_AVEL_API int WriteFeatureParameterTree(const ZxStep* entity, ZxWriterData* data);
// The current depth of the tree writer's indentation (0 outside a tree).
ZX_AVEL_API int ZxFeatureTreeIndentationForTesting();

// Features: the solid's common part, the title, the element count and each element's values.
ZX_AVEL_API int WriteChamfer(const ZxStep* entity, ZxWriterData* data);
ZX_AVEL_API int WriteFillet(const ZxStep* entity, ZxWriterData* data);
ZX_AVEL_API int WriteThickness(const ZxStep* entity, ZxWriterData* data);
ZX_AVEL_API int WriteHollow(const ZxStep* entity, ZxWriterData* data);
ZX_AVEL_API int WriteDraft(const ZxStep* entity, ZxWriterData* data);

// Product structure and sets: the title, the common part, then counts, file names and lines.
ZX_AVEL_API int WriteGeometricSet(const ZxStep* entity, ZxWriterData* data);
ZX_AVEL_API int WriteProductDefinition(const ZxStep* entity, ZxWriterData* data);
ZX_AVEL_API int WriteProductOccurrence(const ZxStep* entity, ZxWriterData* data);
ZX_AVEL_API int WriteProductRelationship(const ZxStep* entity, ZxWriterData* data);
ZX_AVEL_API int WriteCoordinateSystem(const ZxStep* entity, ZxWriterData* data);
