#pragma once
#include <zx/containers/ZxSArray.h>
#include <zx/curves/ZxgCurve.h>

// Composite curve (type 14313): segments in order, each a curve over its own interval, run in
// its own direction (sense true) or reversed (sense false). The composite holds a counted
// reference on every segment: it takes over segments that nobody else holds.
//
// Parameter convention: segment i covers [c_i, c_i + L_i], with L_i the width of the segment's
// interval [s_i, e_i] and c_0 = 0, c_(i+1) = c_i + L_i; at t in it the segment is evaluated at
// s_i + (t - c_i) when its sense is true and at e_i - (t - c_i) when reversed. A new composite
// runs over [0, sum of the L_i]. Appending at the start shifts every parameter by the new L.
class ZX_KERNEL_API ZxgCompositeCurve : public ZxgCurve
{
public:
  ZxgCompositeCurve() = default;
  // A copy with copies of the segments (the segments are not shared).
  ZxgCompositeCurve(const ZxgCompositeCurve& source);
  ZxgCompositeCurve& operator=(const ZxgCompositeCurve&) = delete;
  ~ZxgCompositeCurve() override = default;

  // A new composite (count 0) of the curves with one sense per curve: 0, or -1 (out null) when
  // there is no curve, a curve is null, the counts differ or a segment interval is empty.
  // dimension (2 or 3) is recorded.
  static int Create(const ZxTArray<ZxgCurve*>& curves, bool closed, const ZxTArray<bool>& senses, int dimension,
                    ZxgCompositeCurve*& out);
  static int Create(const ZxTArray<ZxgCurve*>& curves, bool closed, const ZxTArray<bool>& senses, int dimension,
                    ZxPtr<ZxgCompositeCurve>& out);

  int GetType() const override { return ZxTypeId_CompositeCurve; }
  bool IsKindOf(int typeId) const override { return typeId == ZxTypeId_CompositeCurve || ZxgCurve::IsKindOf(typeId); }

  // Adds curve before the first segment (atStart) or after the last, in its own direction when
  // sameSense, else reversed; closes sets the closed flag. The interval becomes the whole
  // composite. 0, or -1 for a null curve or an empty interval.
  int Append(const ZxPtr<ZxgCurve>& curve, bool sameSense, bool atStart, bool closes);

  // The segments (not counted; the composite keeps them), their senses, the closed flag and the
  // dimension (either may be null).
  int GetData(ZxTArray<ZxgCurve*>& segments, ZxTArray<bool>& senses, bool* closed, int* dimension) const;
  // The composite's interval, the segment curves (not counted) and one interval per segment.
  int GetSegments(ZxgInterval& interval, ZxTArray<ZxgCurve*>& curves, ZxSArray<ZxgInterval>& intervals,
                  const void* reserved = nullptr) const;
  int GetSegmentCount() const { return int(m_segments.GetCount()); }
  ZxgCurve* GetSegment(int i) const { return m_segments[i].Get(); }
  bool GetSense(int i) const { return m_senses[i]; }
  bool GetClosedFlag() const { return m_closed; }
  // The segment that holds t and the segment's own parameter there.
  int Locate(double t, int& segment, double& segmentParameter) const;

  int EvaluateAt(double t, int order, ZxgVector3d out[]) const override;
  int SetInterval(const ZxgInterval& interval) override;
  int Clone(ZxgCurve*& out) const override;
  using ZxgCurve::Clone;
  int Transform(const ZxgAxis2Placement& placement, const ZxgVector3d* scale = nullptr) override;
  using ZxgCurve::Transform;
  bool IsClosed(const double* tolerance = nullptr) const override;
  void GetSamplingParameters(const ZxgInterval& interval, ZxTArray<double>& parameters) const override;

private:
  void UpdateStarts();

  ZxSArray<ZxPtr<ZxgCurve>> m_segments;
  ZxTStructArray<ZxgInterval> m_intervals;  // each segment's interval when it was added
  ZxTArray<bool> m_senses;
  ZxTArray<double> m_starts;  // c_i, and the total width last
  bool m_closed = false;
  int m_dimension = 3;
};
