/*
 * Joins several curves end to end into one curve with a single parameter starting at 0. Each
 * segment takes up as much of that parameter as its own interval is long, and m_starts holds the
 * running sums that Locate searches. Evaluation and sampling translate between the two parameters,
 * running backwards through segments whose sense is false. The segment, interval and sense arrays
 * must stay aligned, and m_starts must be brought up to date when a segment is added.
 */
#include <algorithm>
#include <cmath>

#include <zx/curves/ZxgCompositeCurve.h>

// Copies the segments themselves, not just the pointers. A segment that yields no copy is still
// added as a null entry, which keeps the indices aligned and lets Clone detect the failure.
ZxgCompositeCurve::ZxgCompositeCurve(const ZxgCompositeCurve& source)
  : ZxgCurve(source), m_intervals(source.m_intervals), m_senses(source.m_senses), m_starts(source.m_starts),
    m_closed(source.m_closed), m_dimension(source.m_dimension)
{
  for (const ZxPtr<ZxgCurve>& segment : source.m_segments)
  {
    ZxPtr<ZxgCurve> copy;
    if (!segment.IsNull())
      segment->Clone(copy);
    m_segments.Add(copy);
  }
}

int ZxgCompositeCurve::Create(const ZxTArray<ZxgCurve*>& curves, bool closed, const ZxTArray<bool>& senses,
                              int dimension, ZxgCompositeCurve*& out)
{
  out = nullptr;
  const std::uint32_t n = curves.GetCount();
  if (n == 0 || senses.GetCount() != n)
    return -1;
  // The curves are checked before anything is allocated, so a refusal leaves nothing to release.
  for (ZxgCurve* curve : curves)
  {
    if (curve == nullptr || curve->GetInterval().IsEmpty())
      return -1;
  }
  ZxgCompositeCurve* composite = new ZxgCompositeCurve();
  if (composite == nullptr)
    return -1;
  for (std::uint32_t i = 0; i < n; ++i)
  {
    // The composite refers to the caller's curve objects; they are not cloned here.
    composite->m_segments.Add(ZxPtr<ZxgCurve>(curves[int(i)]));
    // The interval is recorded at this moment, so trimming the segment later does not shift the
    // composite's parameter.
    composite->m_intervals.Add(curves[int(i)]->GetInterval());
    composite->m_senses.Add(senses[int(i)]);
  }
  composite->m_closed = closed;
  composite->m_dimension = dimension;
  composite->UpdateStarts();
  out = composite;
  return 0;
}

int ZxgCompositeCurve::Create(const ZxTArray<ZxgCurve*>& curves, bool closed, const ZxTArray<bool>& senses,
                              int dimension, ZxPtr<ZxgCompositeCurve>& out)
{
  ZxgCompositeCurve* composite = nullptr;
  const int status = Create(curves, closed, senses, dimension, composite);
  out = composite;
  return status;
}

void ZxgCompositeCurve::UpdateStarts()
{
  // Holds one entry more than there are segments. Lengths 2, 3 and 1.5 give 0, 2, 5, 6.5, where
  // the last is the total. The current interval is reset to the full range.
  m_starts.RemoveAll();
  double c = 0.0;
  for (const ZxgInterval& interval : m_intervals)
  {
    m_starts.Add(c);
    c += interval.Length();
  }
  m_starts.Add(c);
  m_interval = ZxgInterval(0.0, c);
}

int ZxgCompositeCurve::Append(const ZxPtr<ZxgCurve>& curve, bool sameSense, bool atStart, bool closes)
{
  // A composite containing itself would make evaluation and cloning recurse without end.
  if (curve.IsNull() || curve->GetInterval().IsEmpty() || curve.Get() == this)
    return -1;
  if (atStart)
  {
    m_segments.InsertAt(0, curve);
    m_intervals.InsertAt(0, curve->GetInterval());
    m_senses.InsertAt(0, sameSense);
  }
  else
  {
    m_segments.Add(curve);
    m_intervals.Add(curve->GetInterval());
    m_senses.Add(sameSense);
  }
  // The closed flag can be set here but not cleared.
  if (closes)
    m_closed = true;
  // Equal counts mean m_starts was in step before this segment came in. On a composite that had no
  // starts yet the counts differ, and the full rebuild runs instead.
  if (!atStart && m_starts.GetCount() == m_intervals.GetCount())
  {
    // Appended at the end: one more start, the sum running on as UpdateStarts would add it.
    const double c = m_starts[int(m_starts.GetCount() - 1)] + m_intervals[int(m_intervals.GetCount() - 1)].Length();
    m_starts.Add(c);
    m_interval = ZxgInterval(0.0, c);
    return 0;
  }
  // A segment put in front shifts the start of each one after it, so the sums are rebuilt.
  UpdateStarts();
  return 0;
}

int ZxgCompositeCurve::GetData(ZxTArray<ZxgCurve*>& segments, ZxTArray<bool>& senses, bool* closed, int* dimension) const
{
  segments.RemoveAll();
  // Hands out pointers to the composite's own segments, so changes made through them affect this
  // curve.
  for (const ZxPtr<ZxgCurve>& segment : m_segments)
    segments.Add(segment.Get());
  senses = m_senses;
  if (closed)
    *closed = m_closed;
  if (dimension)
    *dimension = m_dimension;
  return 0;
}

int ZxgCompositeCurve::GetSegments(ZxgInterval& interval, ZxTArray<ZxgCurve*>& curves, ZxSArray<ZxgInterval>& intervals,
                                   const void*) const
{
  interval = m_interval;
  curves.RemoveAll();
  intervals.RemoveAll();
  for (std::uint32_t i = 0; i < m_segments.GetCount(); ++i)
  {
    curves.Add(m_segments[int(i)].Get());
    intervals.Add(m_intervals[int(i)]);
  }
  return m_segments.GetCount() ? 0 : -1;
}

int ZxgCompositeCurve::Locate(double t, int& segment, double& segmentParameter) const
{
  const int n = int(m_segments.GetCount());
  if (n == 0 || !std::isfinite(t))
    return -1;
  // The last segment whose start is at or before t (the first for t before the start).
  const double* starts = m_starts.GetData();
  // The total is left out of the search, so the end parameter stays in the last segment. With
  // starts 0, 2, 5 and total 6.5, t = 2 gives segment 1 and t = 6.5 gives segment 2.
  int i = int(std::upper_bound(starts, starts + n, t) - starts) - 1;
  i = std::clamp(i, 0, n - 1);
  const ZxgInterval& interval = m_intervals[i];
  segment = i;
  // A reversed segment is read from its end. With own interval 10 to 13 and start 2, t = 3 maps to
  // 12, while the forward sense gives 11.
  segmentParameter = m_senses[i] ? interval.start + (t - starts[i]) : interval.end - (t - starts[i]);
  return 0;
}

int ZxgCompositeCurve::EvaluateAt(double t, int order, ZxgVector3d out[]) const
{
  int i = 0;
  double s = 0.0;
  if (order < 0 || order > 3 || Locate(t, i, s) != 0)
    return -1;
  const int status = m_segments[i]->EvaluateAt(s, order, out);
  // In a reversed segment the local parameter falls as t rises, so each differentiation brings a
  // factor of -1 and even orders keep their sign.
  if (status != 0 || m_senses[i])
    return status;
  // Reversed: odd derivatives change sign.
  for (int k = 1; k <= order; k += 2)
    out[k] = -out[k];
  return 0;
}

int ZxgCompositeCurve::SetInterval(const ZxgInterval& interval)
{
  // The limit is the full length, not the current interval, so a trimmed composite can be widened
  // again.
  const double total = m_starts.GetCount() ? m_starts[int(m_starts.GetCount()) - 1] : 0.0;
  const double slack = 1e-12 * (1.0 + total);
  if (interval.IsEmpty() || interval.start < -slack || interval.end > total + slack)
    return -1;
  return ZxgCurve::SetInterval(ZxgInterval(std::max(interval.start, 0.0), std::min(interval.end, total)));
}

int ZxgCompositeCurve::Clone(ZxgCurve*& out) const
{
  ZxgCompositeCurve* copy = new ZxgCompositeCurve(*this);
  out = copy;
  if (copy == nullptr)
    return -1;
  // Evaluation uses segments without a null test, so a copy with a missing segment is discarded as
  // a whole.
  for (const ZxPtr<ZxgCurve>& segment : copy->m_segments)
  {
    if (segment.IsNull())
    {
      delete copy;
      out = nullptr;
      return -1;
    }
  }
  return 0;
}

int ZxgCompositeCurve::Transform(const ZxgAxis2Placement& placement, const ZxgVector3d* scale)
{
  // Works on the segment objects directly, so curves shared with the caller through Create or
  // Append move as well.
  for (ZxPtr<ZxgCurve>& segment : m_segments)
  {
    if (segment->Transform(placement, scale) != 0)
      return -1;
  }
  return 0;
}

bool ZxgCompositeCurve::IsClosed(const double* tolerance) const
{
  // The closed flag counts just while the interval covers the whole length; a trimmed curve is
  // judged by the base class.
  if (m_closed && m_interval.start <= 0.0 && m_interval.end >= m_starts[int(m_starts.GetCount()) - 1])
    return true;
  return ZxgCurve::IsClosed(tolerance);
}

void ZxgCompositeCurve::GetSamplingParameters(const ZxgInterval& interval, ZxTArray<double>& parameters) const
{
  const int n = int(m_segments.GetCount());
  for (int i = 0; i < n; ++i)
  {
    const double c = m_starts[i], width = m_intervals[i].Length();
    const double a = std::max(c, interval.start), b = std::min(c + width, interval.end);
    // Skips segments outside the interval, and those touching it at one point unless this is the
    // last segment or nothing has been collected yet.
    if (a > b || (a == b && i + 1 < n && parameters.GetCount() != 0))
      continue;
    // The segment's own samples, mapped into the composite's parameter.
    const ZxgInterval& own = m_intervals[i];
    const ZxgInterval piece = m_senses[i] ? ZxgInterval(own.start + (a - c), own.start + (b - c))
                                          : ZxgInterval(own.end - (b - c), own.end - (a - c));
    ZxTArray<double> samples;
    m_segments[i]->GetSamplingParameters(piece, samples);
    const std::uint32_t count = samples.GetCount();
    for (std::uint32_t k = 0; k < count; ++k)
    {
      // A reversed segment is read from the back so that the composite parameters come out
      // ascending.
      const double s = m_senses[i] ? samples[int(k)] : samples[int(count - 1 - k)];
      double t = m_senses[i] ? c + (s - own.start) : c + (own.end - s);
      t = std::clamp(t, a, b);
      // Strict growth drops the second copy of a joint, which both neighbouring segments sample.
      if (parameters.GetCount() == 0 || t > parameters[int(parameters.GetCount()) - 1])
        parameters.Add(t);
    }
  }
  // Reached when no segment overlapped the interval.
  if (parameters.GetCount() == 0)
    parameters.Add(interval.start);
  if (parameters[int(parameters.GetCount()) - 1] < interval.end)
    parameters.Add(interval.end);
}
