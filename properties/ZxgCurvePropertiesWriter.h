#pragma once
// The curve writers of the properties report: the labelled description of one curve of the
// geometry library, one writer class per curve kind, at the report's levels of detail (flags 2 and
// 4; flag 8 sends exact B-spline curves to the B-spline writer). WriteCurveInformation builds the
// writer for a curve, runs it and discards it.
#include <zx/base/ZxgObject.h>
#include <zx/curves/ZxgCurve.h>
#include <zx/geom/ZxgInterval.h>
#include <zx/writers/ZxosStream.h>

#include "foundation/ZxAvelExport.h"
#include "properties/ZxPropertiesOutput.h"

class ZX_AVEL_API ZxgCurvePropertiesWriter : public ZxgObjectWithAdditionalData
{
public:
  // The trim interval stays empty unless curve and interval are both given, the interval is valid
  // and the curve's own start or end lies outside it (widened by (|start| + |end| + 1) 1e-12).
  ZxgCurvePropertiesWriter(ZxgCurve* curve, const ZxgInterval* interval, int flags, ZxosStream* stream,
                           double scale);
  ~ZxgCurvePropertiesWriter() override;
  ZxgCurvePropertiesWriter(const ZxgCurvePropertiesWriter&) = delete;
  ZxgCurvePropertiesWriter& operator=(const ZxgCurvePropertiesWriter&) = delete;

  // Writes the curve: 0, or -1 with nothing written when the curve is null or of another kind.
  virtual int Write() = 0;

  const ZxgInterval& GetTrimInterval() const { return m_trim; }

protected:
  // True when the curve is given and of kind typeId.
  bool IsMine(int typeId) const { return m_curve != nullptr && m_curve->IsKindOf(typeId); }
  bool WithData() const { return (m_flags & 6) != 0; }
  bool WithDetail() const { return (m_flags & 4) != 0; }
  zx::detail::ZxReportLines Lines() const { return zx::detail::ZxReportLines(m_stream, m_scale); }

  ZxgCurve* m_curve;
  ZxgInterval m_trim;
  int m_flags;
  ZxosStream* m_stream;
  double m_scale;
};

#define ZX_CURVE_WRITER(Name)                                                                         \
  class ZX_AVEL_API Name : public ZxgCurvePropertiesWriter                                           \
  {                                                                                                   \
  public:                                                                                             \
    using ZxgCurvePropertiesWriter::ZxgCurvePropertiesWriter;                                         \
    ~Name() override;                                                                                 \
    int Write() override;                                                                             \
  }

ZX_CURVE_WRITER(ZxgBSplineCurvePropertiesWriter);
ZX_CURVE_WRITER(ZxgEllipsePropertiesWriter);
ZX_CURVE_WRITER(ZxgCirclePropertiesWriter);
ZX_CURVE_WRITER(ZxgLinePropertiesWriter);
ZX_CURVE_WRITER(ZxgParabolaPropertiesWriter);
ZX_CURVE_WRITER(ZxgHyperbolaPropertiesWriter);
ZX_CURVE_WRITER(ZxgIntersectionCurvePropertiesWriter);
ZX_CURVE_WRITER(ZxgBBoundaryPropertiesWriter);
ZX_CURVE_WRITER(ZxgCompositeCurvePropertiesWriter);
ZX_CURVE_WRITER(ZxgPolyLinePropertiesWriter);
ZX_CURVE_WRITER(ZxgHelixPropertiesWriter);

#undef ZX_CURVE_WRITER

// A new writer for the curve's exact type id (the eleven kinds above), or null for a null curve,
// another type id or a failed allocation.
ZX_AVEL_API ZxgCurvePropertiesWriter* CreateCurvePropertiesWriter(ZxgCurve* curve, const ZxgInterval* interval,
                                                                  int flags, ZxosStream* stream, double scale);

// Writes one curve (its writer, or the B-spline writer for an exact B-spline with flag 8, or
// "Unknown type") and answers stream. The stream's field width is 0 and its fill character a space
// afterwards, however the writer ends. Members written inside members end at a fixed depth with
// "Unknown type", so a definition that reaches itself ends.
ZX_AVEL_API ZxosStream* WriteCurveInformation(ZxgCurve* curve, const ZxgInterval* interval, int flags,
                                              ZxosStream* stream, double scale);
