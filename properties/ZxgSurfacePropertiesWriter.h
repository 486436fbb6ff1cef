#pragma once
// The surface writers of the properties report: the labelled description of one surface of the
// geometry library, one writer class per surface kind, at the report's levels of detail (flags 2
// and 4; flag 2 also sends exact B-spline surfaces to the B-spline writer). WriteSurfaceInformation
// builds the writer for a surface, runs it and discards it.
#include <zx/base/ZxgObject.h>
#include <zx/surfaces/ZxgSurface.h>
#include <zx/writers/ZxosStream.h>

#include "foundation/ZxAvelExport.h"
#include "properties/ZxPropertiesOutput.h"

class ZxgCurve;

class ZX_AVEL_API ZxgSurfacePropertiesWriter : public ZxgObjectWithAdditionalData
{
public:
  ZxgSurfacePropertiesWriter(ZxgSurface* surface, int flags, ZxosStream* stream, double scale)
    : m_surface(surface), m_flags(flags), m_stream(stream), m_scale(scale)
  {
  }
  ~ZxgSurfacePropertiesWriter() override;
  ZxgSurfacePropertiesWriter(const ZxgSurfacePropertiesWriter&) = delete;
  ZxgSurfacePropertiesWriter& operator=(const ZxgSurfacePropertiesWriter&) = delete;

  // Writes the surface: 0, or -1 with nothing written when the surface is null or of another kind.
  virtual int Write() = 0;

protected:
  bool IsMine(int typeId) const { return m_surface != nullptr && m_surface->IsKindOf(typeId); }
  bool WithData() const { return (m_flags & 6) != 0; }
  bool WithDetail() const { return (m_flags & 4) != 0; }
  zx::detail::ZxReportLines Lines() const { return zx::detail::ZxReportLines(m_stream, m_scale); }
  // A copy of a member curve or surface moved by this surface's transformation, written with this
  // writer's flags, stream and scale, then deleted (also when the writing throws).
  void WriteCurveCopy(const ZxgCurve* member) const;
  void WriteSurfaceCopy(const ZxgSurface* member) const;
  // The two parameter lines of the surface's domain.
  void ParameterLines() const;

  ZxgSurface* m_surface;
  int m_flags;
  ZxosStream* m_stream;
  double m_scale;
};

#define ZX_SURFACE_WRITER(Name)                                                                       \
  class ZX_AVEL_API Name : public ZxgSurfacePropertiesWriter                                         \
  {                                                                                                   \
  public:                                                                                             \
    using ZxgSurfacePropertiesWriter::ZxgSurfacePropertiesWriter;                                     \
    ~Name() override;                                                                                 \
    int Write() override;                                                                             \
  }

// In the order of the factory's kind tests.
ZX_SURFACE_WRITER(ZxgPlanePropertiesWriter);
ZX_SURFACE_WRITER(ZxgSurfOfExtrusionPropertiesWriter);
ZX_SURFACE_WRITER(ZxgOffsetSurfacePropertiesWriter);
ZX_SURFACE_WRITER(ZxgConePropertiesWriter);
ZX_SURFACE_WRITER(ZxgCylinderPropertiesWriter);
ZX_SURFACE_WRITER(ZxgSpherePropertiesWriter);
ZX_SURFACE_WRITER(ZxgTorusPropertiesWriter);
ZX_SURFACE_WRITER(ZxgBlendRadiusPropertiesWriter);
ZX_SURFACE_WRITER(ZxgBlendRailPropertiesWriter);
ZX_SURFACE_WRITER(ZxgSurfOfRevolutionPropertiesWriter);
ZX_SURFACE_WRITER(ZxgRuledSurfacePropertiesWriter);
ZX_SURFACE_WRITER(ZxgGenericFilletSpinePropertiesWriter);
ZX_SURFACE_WRITER(ZxgCylindricalSurfacePropertiesWriter);
ZX_SURFACE_WRITER(ZxgTransfoSurfacePropertiesWriter);
ZX_SURFACE_WRITER(ZxgBSplineSurfacePropertiesWriter);

#undef ZX_SURFACE_WRITER

// A new writer for the first kind of the table the surface is of (the B-spline kind last), or null
// for a null surface, no listed kind or a failed allocation.
ZX_AVEL_API ZxgSurfacePropertiesWriter* CreateSurfacePropertiesWriter(ZxgSurface* surface, int flags,
                                                                      ZxosStream* stream, double scale);

// Writes one surface (its writer, or the B-spline writer for an exact B-spline with flag 2, or
// "Unknown type") and answers stream. The stream's field width is 0 and its fill character a space
// afterwards, however the writer ends; nesting past a fixed depth writes "Unknown type".
ZX_AVEL_API ZxosStream* WriteSurfaceInformation(ZxgSurface* surface, int flags, ZxosStream* stream, double scale);
