// The plane entity and the shell-based surface model of the constructive-solid entities.
#include <zx/model/ZxSolidPrimitives.h>

ZxPlane::ZxPlane() = default;

ZxPlane::ZxPlane(ZxgSurface* surface) : m_surface(surface)
{
}

ZxPlane::~ZxPlane() = default;

int ZxPlane::WriteProperties(const ZxStep* entity, ZxWriterData* data)
{
  return ZxRepresentationItem::WriteProperties(entity, data);
}

ZxShellBasedSurfaceModel::~ZxShellBasedSurfaceModel() = default;
