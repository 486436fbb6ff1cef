#pragma once
// The writers of the constructive-solid entities (zx/model/ZxSolidPrimitives.h). Each has the slot
// signature: the entity of its slot's class and the writer data, which is the
// ZxWriterDataProperties context. Each first lets the kernel's base writer print the common part,
// then writes its title and values; lengths are multiplied by the context's scale, angles and
// directions are not. Each answers 0, or -1 (nothing written) for an entity of another class.
#include <zx/writers/ZxPropertiesWriters.h>

#include "foundation/ZxAvelExport.h"

class ZxStep;

// Boolean operands and results, primitives given by numbers and primitives of one kind.
ZX_AVEL_API int WriteBooleanOperand(const ZxStep* entity, ZxWriterData* data);
ZX_AVEL_API int WriteBooleanResult(const ZxStep* entity, ZxWriterData* data);
ZX_AVEL_API int WriteSphereSolid(const ZxStep* entity, ZxWriterData* data);
ZX_AVEL_API int WriteHollowSphereSolid(const ZxStep* entity, ZxWriterData* data);
// The radius written is tan(semi-angle) times the height.
ZX_AVEL_API int WriteRightCircularConeSolid(const ZxStep* entity, ZxWriterData* data);
ZX_AVEL_API int WriteRightCircularCylinderSolid(const ZxStep* entity, ZxWriterData* data);
ZX_AVEL_API int WriteHollowCylinderSolid(const ZxStep* entity, ZxWriterData* data);
ZX_AVEL_API int WriteTorusSolid(const ZxStep* entity, ZxWriterData* data);
ZX_AVEL_API int WriteBlockSolid(const ZxStep* entity, ZxWriterData* data);
ZX_AVEL_API int WriteBrepPrimitive(const ZxStep* entity, ZxWriterData* data);
ZX_AVEL_API int WriteOffsetPrimitive(const ZxStep* entity, ZxWriterData* data);
ZX_AVEL_API int WriteNotSupportedPrimitive(const ZxStep* entity, ZxWriterData* data);
ZX_AVEL_API int WriteSolidReplica(const ZxStep* entity, ZxWriterData* data);
ZX_AVEL_API int WriteImportedSolid(const ZxStep* entity, ZxWriterData* data);
ZX_AVEL_API int WriteTransformationPrimitive(const ZxStep* entity, ZxWriterData* data);
ZX_AVEL_API int WriteDirectTransformationPrimitive(const ZxStep* entity, ZxWriterData* data);

// Solids swept from curves and solids bounded or transformed by surfaces and planes. Their member
// curves and surfaces are written through WriteCurveInformation and WriteSurfaceInformation with
// the context's flags. A missing required member (the truncated prism's planes, the member model
// of the projection, close and half-space solids, which for a half space must be of kind
// 1000041, and the mirror plane) throws ZxStrongAssertFailed before anything is written.
ZX_AVEL_API int WritePipeSolid(const ZxStep* entity, ZxWriterData* data);
ZX_AVEL_API int WriteSolidOfLinearExtrusion(const ZxStep* entity, ZxWriterData* data);
ZX_AVEL_API int WriteSolidOfRevolution(const ZxStep* entity, ZxWriterData* data);
ZX_AVEL_API int WriteSweep(const ZxStep* entity, ZxWriterData* data);
ZX_AVEL_API int WriteVvol(const ZxStep* entity, ZxWriterData* data);
// Contour curves are numbered from 0; an absent one is skipped and keeps its number.
ZX_AVEL_API int WriteSgen(const ZxStep* entity, ZxWriterData* data);
// The distance between the planes is that of the origins of their surfaces' placements; it is
// left out when a plane has no surface.
ZX_AVEL_API int WriteTruncatedPrismSolid(const ZxStep* entity, ZxWriterData* data);
ZX_AVEL_API int WriteProjectionPrimitive(const ZxStep* entity, ZxWriterData* data);
ZX_AVEL_API int WriteClosePrimitive(const ZxStep* entity, ZxWriterData* data);
ZX_AVEL_API int WriteHalfSpaceSolidAgreed(const ZxStep* entity, ZxWriterData* data);
ZX_AVEL_API int WriteHalfSpaceSolidWithPoint(const ZxStep* entity, ZxWriterData* data);
ZX_AVEL_API int WriteMirrorTransformationPrimitive(const ZxStep* entity, ZxWriterData* data);
ZX_AVEL_API int WriteFromUntil(const ZxStep* entity, ZxWriterData* data);
