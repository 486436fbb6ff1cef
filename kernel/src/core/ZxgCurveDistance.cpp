/*
 * Finds the pairs of points at which two curves come locally nearest to each other. Both curves
 * are sampled, the squared distances between the samples form a grid, and each local minimum of
 * that grid is refined by projecting back and forth between the curves. Refined pairs that
 * coincide within the precision are merged, then sorted by distance and appended to the answers.
 * The refinement runs on parameters, so the points are evaluated again once it stops.
 */
#include <algorithm>
#include <cmath>

#include <zx/model/ZxCurveItem.h>

namespace
{
// Sampling parameters of a curve over interval, at least minimum of them (spans subdivided).
void DenseSamples(const ZxgCurve& curve, const ZxgInterval& interval, std::uint32_t minimum, ZxTArray<double>& out)
{
  ZxTArray<double> base;
  curve.GetSamplingParameters(interval, base);
  // No parameters or just one counts as one span, which keeps the division below defined.
  const std::uint32_t spans = base.GetCount() > 1 ? base.GetCount() - 1 : 1;
  // Rounded up so that the total reaches the minimum. A line gives 2 parameters, so 1 span: a
  // minimum of 48 makes 48 pieces and 49 samples.
  const int pieces = base.GetCount() >= minimum ? 1 : int((minimum + spans - 1) / spans);
  for (std::uint32_t i = 0; i + 1 < base.GetCount(); ++i)
  {
    // Each span adds its start but not its end, which the next span adds, so shared parameters
    // appear once.
    for (int k = 0; k < pieces; ++k)
      out.Add(base[int(i)] + (base[int(i) + 1] - base[int(i)]) * k / pieces);
  }
  // The last end is not covered by the loop. Without base parameters the interval end is the only
  // sample.
  out.Add(base.GetCount() ? base[int(base.GetCount()) - 1] : interval.end);
}

// Turns a parameter step into a length along the curve. A failed evaluation gives 0, so the step
// then counts as no movement.
double Speed(const ZxgCurve& curve, double t)
{
  ZxgVector3d c[2];
  return curve.EvaluateAt(t, 1, c) == 0 ? c[1].Length() : 0.0;
}
} // namespace

// Returns -1 for a null curve, an unusable range or a failed evaluation. The answers are written
// only at the very end, so a failure leaves them as they were.
int ZxCurve::ComputeMinimumDistance(const ZxgCurve* curve1, const ZxgInterval& interval1, const ZxgCurve* curve2,
                                    const ZxgInterval& interval2, const double* tolerance, bool allLocal,
                                    ZxTStructArray<ZxCurveDistanceRecord>& answers, const void*)
{
  if (curve1 == nullptr || curve2 == nullptr)
    return -1;
  // An empty interval stands for the whole curve.
  const ZxgInterval range1 = interval1.IsEmpty() ? curve1->GetInterval() : interval1;
  const ZxgInterval range2 = interval2.IsEmpty() ? curve2->GetInterval() : interval2;
  if (range1.IsEmpty() || range2.IsEmpty() || !std::isfinite(range1.Length()) || !std::isfinite(range2.Length()))
    return -1;
  // One precision serves the projections, the stopping test and the merging of equal pairs.
  const double precision = tolerance != nullptr && *tolerance > 0.0 ? *tolerance : 1e-9;

  ZxTArray<double> t1, t2;
  DenseSamples(*curve1, range1, 48, t1);
  DenseSamples(*curve2, range2, 48, t2);
  const int n1 = int(t1.GetCount()), n2 = int(t2.GetCount());
  ZxTStructArray<ZxgVector3d> p1, p2;
  for (int i = 0; i < n1; ++i)
  {
    ZxgVector3d c[1];
    if (curve1->EvaluateAt(t1[i], 0, c) != 0)
      return -1;
    p1.Add(c[0]);
  }
  for (int j = 0; j < n2; ++j)
  {
    ZxgVector3d c[1];
    if (curve2->EvaluateAt(t2[j], 0, c) != 0)
      return -1;
    p2.Add(c[0]);
  }
  // Squared distances sort like distances, so the grid scan needs no square root.
  auto value = [&](int i, int j) { return (p1[i] - p2[j]).SquareLength(); };

  ZxTStructArray<ZxCurveDistanceRecord> found;
  for (int i = 0; i < n1; ++i)
  {
    for (int j = 0; j < n2; ++j)
    {
      // A grid minimum: strictly below the neighbours already visited, at most the others (one
      // cell per plateau, such as the ridge of two parallel lines).
      const double v = value(i, j);
      bool minimum = true;
      for (int di = -1; di <= 1 && minimum; ++di)
      {
        for (int dj = -1; dj <= 1 && minimum; ++dj)
        {
          const int a = i + di, b = j + dj;
          if ((di == 0 && dj == 0) || a < 0 || b < 0 || a >= n1 || b >= n2)
            continue;
          const bool before = di < 0 || (di == 0 && dj < 0);
          // Of two equal neighbours the first one visited passes with <= and the later one fails
          // with <, so exactly one of them is kept.
          minimum = before ? v < value(a, b) : v <= value(a, b);
        }
      }
      if (!minimum)
        continue;
      // Alternating projections from the grid pair converge to the local minimum.
      double s1 = t1[i], s2 = t2[j];
      double best = v;
      for (int k = 0; k < 200; ++k)
      {
        ZxgVector3d a[1], b[1];
        curve1->EvaluateAt(s1, 0, a);
        bool found2 = false, found1 = false;
        ZxgCurvePointAnswer answer2, answer1;
        // The start goes in as a copy, so s2 keeps the last accepted parameter whatever the
        // projection does to it.
        double n2Start = s2;
        if (curve2->ProjectNear(range2, a[0].AsArray(), n2Start, true, precision, false, found2, answer2, true) != 0 ||
            !found2)
          break;
        curve2->EvaluateAt(answer2.parameter, 0, b);
        double n1Start = s1;
        if (curve1->ProjectNear(range1, b[0].AsArray(), n1Start, true, precision, false, found1, answer1, true) != 0 ||
            !found1)
          break;
        // This is measured from the new point on curve2, so it belongs to the pair of both new
        // parameters.
        const double next = answer1.squaredDistance;
        // Has to be computed before s1 and s2 are overwritten, as it measures the step between old
        // and new.
        const double moved = std::fabs(answer1.parameter - s1) * Speed(*curve1, s1) +
                             std::fabs(answer2.parameter - s2) * Speed(*curve2, s2);
        // The negated test also stops on NaN. A step that would increase the distance is dropped
        // and the previous pair stays.
        if (!(next <= best))
          break;
        s1 = answer1.parameter;
        s2 = answer2.parameter;
        best = next;
        if (moved <= 1e-3 * precision)
          break;
      }
      ZxCurveDistanceRecord record;
      ZxgVector3d a[1], b[1];
      if (curve1->EvaluateAt(s1, 0, a) != 0 || curve2->EvaluateAt(s2, 0, b) != 0)
        return -1;
      record.point1 = a[0];
      record.point2 = b[0];
      // Computed from the final points, so the record agrees with its parameters even if the loop
      // stopped before accepting a step.
      record.squaredDistance = (a[0] - b[0]).SquareLength();
      record.distance = std::sqrt(record.squaredDistance);
      record.parameter1 = s1;
      record.parameter2 = s2;
      bool same = false;
      // Both points must match: one point of curve1 equally near two places on curve2 gives two
      // records.
      for (const ZxCurveDistanceRecord& r : found)
        same = same || ((r.point1 - record.point1).Length() <= precision && (r.point2 - record.point2).Length() <= precision);
      if (!same)
        found.Add(record);
    }
  }
  // The stable sort keeps pairs of equal distance in grid order, which makes the choice of the
  // first one repeatable.
  std::stable_sort(found.begin(), found.end(), [](const ZxCurveDistanceRecord& a, const ZxCurveDistanceRecord& b) {
    return a.distance < b.distance;
  });
  for (const ZxCurveDistanceRecord& r : found)
  {
    // Records are added to what the caller already has there. Without allLocal only the nearest
    // pair is added.
    answers.Add(r);
    if (!allLocal)
      break;
  }
  return 0;
}
