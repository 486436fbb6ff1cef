#pragma once
// The writer context of the properties report: the host builds it around its output stream and
// hands it to the kernel, whose writer slots this library fills; every writer reaches the stream,
// the options, the scale, the two placements and the selection box through it.
#include <zx/geom/ZxgAxis2Placement.h>
#include <zx/geom/ZxgBoundingBox.h>
#include <zx/geom/ZxgVector3d.h>
#include <zx/writers/ZxPropertiesWriters.h>
#include <zx/writers/ZxosStream.h>

#include "foundation/ZxAvelExport.h"

class ZxPoint;
class ZxRepresentationItem;
class ZxStep;

// Option bits of the context.
inline constexpr int ZxPropertiesFlag_Selection = 1;
inline constexpr int ZxPropertiesFlag_Data = 2;
inline constexpr int ZxPropertiesFlag_FullDetail = 4;
inline constexpr int ZxPropertiesFlag_BSplineShortcut = 8;

class ZX_AVEL_API ZxWriterDataProperties : public ZxWriterData
{
public:
  // A placement with a mirror flag and a uniform scale s (and a scale vector that is only kept).
  // With origin O, axes X, Y, Z and m = -1 when mirrored, else 1:
  //   TransformPointScaled:    s (O + x X + y Y + z m Z)
  //   TransformPointScaledInv: m s (O + x X + y Y + z Z)
  // The axes are taken orthonormal (InvertScaled uses the adjugate of the axes).
  class ZX_AVEL_API ZxPropMatrix : public ZxgAxis2Placement
  {
  public:
    ZxPropMatrix() = default;
    // Mirror, scale and vector stored; the placement set from p's origin, X and Y directions.
    ZxPropMatrix(const ZxgAxis2Placement& p, const bool& mirror, const double& scale, const ZxgVector3d& vector);
    ZxPropMatrix(const ZxPropMatrix& source) = default;
    // The placement unless source is this matrix; mirror, scale and vector always.
    ZxPropMatrix& operator=(const ZxPropMatrix& source);
    ~ZxPropMatrix() override;

    ZxgAxis2Placement Transfo() const { return ZxgAxis2Placement(*this); }
    double ScaleD() const { return m_scale; }
    // (s, s, m s) and (m s, m s, m s).
    ZxgVector3d Scale() const;
    ZxgVector3d ScaleInv() const;
    bool IsMirrored() const { return m_mirror; }
    const ZxgVector3d& GetScaleVector() const { return m_scaleVector; }

    bool TransformPointScaled(double& x, double& y, double& z) const;
    bool TransformPointScaled(const ZxgVector3d& in, ZxgVector3d& out) const;
    bool TransformPointScaledInv(double& x, double& y, double& z) const;
    bool TransformPointScaledInv(const ZxgVector3d& in, ZxgVector3d& out) const;
    // Replaces the matrix by its inverse: with M = [X Y m Z], origin s (-adj(M) O), X and Y the
    // first two columns of adj(M), scale 1 / s; mirror and vector kept. Answers true.
    bool InvertScaled();

  private:
    bool m_mirror = false;
    double m_scale = 1.0;
    ZxgVector3d m_scaleVector{1.0, 1.0, 1.0};
  };

  // The context on stream with the option bits; installs the writers (LoadPropertiesWriter).
  ZxWriterDataProperties(ZxosStream& stream, int flags);
  // Every field copied; installs nothing, but counts as a live context (see the destructor).
  ZxWriterDataProperties(const ZxWriterDataProperties& source);
  ZxWriterDataProperties& operator=(const ZxWriterDataProperties&) = delete;
  // The writers are removed (UnloadPropertiesWriter) when the last live context, copies included,
  // goes: a context destroyed while others live leaves them their writers.
  ~ZxWriterDataProperties() override;

  bool IsMultipleSel() const { return m_multipleSelection; }
  void SetMultipleSel(const bool& multiple) { m_multipleSelection = multiple; }
  ZxgBoundingBox& Box() { return m_box; }
  const ZxgBoundingBox& Box() const { return m_box; }
  void SetOptRepItem(ZxRepresentationItem* item) { m_optionalItem = item; }
  const ZxRepresentationItem* GetOptRepItem() const { return m_optionalItem; }
  void SetOnly2dSel(bool only2d) { m_only2dSelection = only2d; }
  const bool& Only2dSel() const { return m_only2dSelection; }
  const double& TotalLength() const { return m_totalLength; }
  ZxPropMatrix& CurrentPlacement() { return m_placement; }
  const ZxPropMatrix& CurrentPlacement() const { return m_placement; }
  ZxPropMatrix& CurrentAxis() { return m_axis; }
  const ZxPropMatrix& CurrentAxis() const { return m_axis; }

  ZxosStream* Stream() const { return m_stream; }
  int Flags() const { return m_flags; }
  // Every length a writer prints is multiplied by the scale (1 by default).
  double Scale() const { return m_scale; }
  void SetScale(double scale) { m_scale = scale; }

  // The context a writer receives as its writer data.
  static ZxWriterDataProperties& From(ZxWriterData* data) { return *static_cast<ZxWriterDataProperties*>(data); }
  // Number of live contexts (copies included).
  static int LiveContexts();

private:
  ZxPropMatrix m_axis;
  ZxPropMatrix m_placement;
  bool m_multipleSelection = false;
  ZxgBoundingBox m_box;
  ZxosStream* m_stream = nullptr;
  int m_flags = 0;
  double m_scale = 1.0;
  bool m_unread = true;
  ZxRepresentationItem* m_optionalItem = nullptr;
  double m_totalLength = 0.0;
  bool m_only2dSelection = false;
};

// Fills the kernel's writer slots with this library's writers (after putting every slot back to
// the kernel default). Answers 0.
ZX_AVEL_API int LoadPropertiesWriter();
// Puts every slot back to the kernel default; answers the kernel's result.
ZX_AVEL_API int UnloadPropertiesWriter();

// The writer of items without a class writer of their own: the kernel's common part, whose result
// it answers.
ZX_AVEL_API int WriteBaseStepProperties(const ZxStep* entity, ZxWriterData* data);
// Writes nothing and answers -1.
ZX_AVEL_API int WriteUnsupported(const ZxStep* entity, ZxWriterData* data);

// Grows box by the point carried by placement and measured in axis: the point through
// placement.TransformPointScaled, then through the inverse of axis (TransformPointScaledInv).
// False (box unchanged) when the point has no coordinates.
ZX_AVEL_API bool AddPointToSelectionBox(const ZxPoint& point, const ZxWriterDataProperties::ZxPropMatrix& placement,
                                        const ZxWriterDataProperties::ZxPropMatrix& axis, ZxgBoundingBox& box);
