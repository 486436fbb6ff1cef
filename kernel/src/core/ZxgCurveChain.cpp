#include <cmath>
#include <cstdint>
#include <numbers>
#include <unordered_map>
#include <vector>

#include <zx/curves/ZxgChain.h>
#include <zx/tess/ZxGraphicParameters.h>

namespace
{
// The ends of the curves, filed in a uniform grid of cells as wide as the tolerance, so that the
// ends within tolerance of a point lie in the 27 cells around it. Without a usable grid (a zero
// tolerance, coordinates too large for the cells) every curve is looked at.
class EndGrid
{
public:
  EndGrid(const ZxTStructArray<ZxgVector3d>& starts, const ZxTStructArray<ZxgVector3d>& ends, double tolerance)
    : m_starts(starts), m_ends(ends), m_tolerance(tolerance)
  {
    m_usable = tolerance > 0.0;
    for (std::uint32_t j = 0; m_usable && j < starts.GetCount(); ++j)
    {
      std::int64_t c[3] = {0, 0, 0};
      m_usable = Cell(starts[int(j)], c) && Cell(ends[int(j)], c);
    }
    if (!m_usable)
      return;
    for (std::uint32_t j = 0; j < starts.GetCount(); ++j)
    {
      std::int64_t c[3] = {0, 0, 0};
      Cell(starts[int(j)], c);
      m_cells[Key(c)].push_back(int(j));
      Cell(ends[int(j)], c);
      m_cells[Key(c)].push_back(int(j));
    }
  }

  // The unused curve whose end nearest to p lies within tolerance (the lowest index on a tie):
  // its index, and whether that end is its start (the start on a tie). -1 when none.
  int NearestEnd(const ZxTArray<bool>& used, const ZxgVector3d& p, bool& atStart) const
  {
    int best = -1;
    double bestDistance = HUGE_VAL;
    auto consider = [&](int j) {
      if (used[j])
        return;
      const double ds = (m_starts[j] - p).Length();
      const double de = (m_ends[j] - p).Length();
      const double d = ds <= de ? ds : de;
      if (d <= m_tolerance && (d < bestDistance || (d == bestDistance && j < best)))
      {
        best = j;
        bestDistance = d;
        atStart = ds <= de;
      }
    };
    std::int64_t c[3] = {0, 0, 0};
    if (!m_usable || !Cell(p, c))
    {
      for (std::uint32_t j = 0; j < used.GetCount(); ++j)
        consider(int(j));
      return best;
    }
    for (int dx = -1; dx <= 1; ++dx)
    {
      for (int dy = -1; dy <= 1; ++dy)
      {
        for (int dz = -1; dz <= 1; ++dz)
        {
          const std::int64_t n[3] = {c[0] + dx, c[1] + dy, c[2] + dz};
          const auto found = m_cells.find(Key(n));
          if (found == m_cells.end())
            continue;
          for (int j : found->second)
            consider(j);
        }
      }
    }
    return best;
  }

private:
  bool Cell(const ZxgVector3d& p, std::int64_t c[3]) const
  {
    for (int i = 0; i < 3; ++i)
    {
      const double v = std::floor(p[i] / m_tolerance);
      if (!(std::fabs(v) < 1e15))
        return false;
      c[i] = std::int64_t(v);
    }
    return true;
  }
  // Cells that share a key share a list: the distances are measured anyway.
  static std::uint64_t Key(const std::int64_t c[3])
  {
    return std::uint64_t(c[0]) * 73856093u ^ std::uint64_t(c[1]) * 19349663u ^ std::uint64_t(c[2]) * 83492791u;
  }

  const ZxTStructArray<ZxgVector3d>& m_starts;
  const ZxTStructArray<ZxgVector3d>& m_ends;
  double m_tolerance;
  bool m_usable = false;
  std::unordered_map<std::uint64_t, std::vector<int>> m_cells;
};

struct Link
{
  int curve;
  bool sense;
};
} // namespace

int ChainCurves(const ZxTArray<ZxgCurve*>& curves, const double& tolerance, ZxTArray<ZxgCurve*>& chains)
{
  if (!(tolerance >= 0.0) || !std::isfinite(tolerance))
    return -1;
  const int n = int(curves.GetCount());
  ZxTStructArray<ZxgVector3d> starts, ends;
  for (int i = 0; i < n; ++i)
  {
    double s[3], e[3];
    if (curves[i] == nullptr || curves[i]->GetEndPoints(s, e) != 0)
      return -1;
    starts.Add(ZxgVector3d(s));
    ends.Add(ZxgVector3d(e));
  }

  // Plan every chain first (indices and senses), then build the composites.
  ZxTArray<bool> used;
  used.SetSize(std::uint32_t(n));
  const EndGrid grid(starts, ends, tolerance);
  ZxTStructArray<Link> links;   // all chains, one after the other
  ZxTArray<int> chainEnds;      // index past the last link of each chain
  ZxTArray<bool> chainClosed;
  for (int i = 0; i < n; ++i)
  {
    if (used[i])
      continue;
    used[i] = true;
    ZxTStructArray<Link> front;  // links before curve i, nearest first
    ZxTStructArray<Link> back;   // curve i and the links after it
    back.Add(Link{i, true});
    ZxgVector3d head = starts[i], tail = ends[i];
    bool closed = (head - tail).Length() <= tolerance;
    while (!closed)
    {
      bool atStart = false;
      const int j = grid.NearestEnd(used, tail, atStart);
      if (j < 0)
        break;
      used[j] = true;
      back.Add(Link{j, atStart});
      tail = atStart ? ends[j] : starts[j];
      closed = (head - tail).Length() <= tolerance;
    }
    while (!closed)
    {
      bool atStart = false;
      const int j = grid.NearestEnd(used, head, atStart);
      if (j < 0)
        break;
      used[j] = true;
      // Its end meets the head: it keeps its direction; its start meets the head: reversed.
      front.Add(Link{j, !atStart});
      head = atStart ? ends[j] : starts[j];
      closed = (head - tail).Length() <= tolerance;
    }
    for (int k = int(front.GetCount()) - 1; k >= 0; --k)
      links.Add(front[k]);
    for (const Link& link : back)
      links.Add(link);
    chainEnds.Add(int(links.GetCount()));
    chainClosed.Add(closed);
  }

  // Every composite is allocated before any takes a member, so that a failing allocation leaves
  // the caller's curves untouched (the chains take nothing on failure).
  ZxTArray<ZxgCompositeCurve*> made;
  for (std::uint32_t c = 0; c < chainEnds.GetCount(); ++c)
  {
    ZxgCompositeCurve* composite = new ZxgCompositeCurve();
    if (composite == nullptr)
    {
      for (ZxgCompositeCurve* empty : made)
        delete empty;
      return -1;
    }
    made.Add(composite);
  }
  int first = 0;
  for (std::uint32_t c = 0; c < chainEnds.GetCount(); ++c)
  {
    const int last = chainEnds[int(c)];
    for (int k = first; k < last; ++k)
    {
      const ZxPtr<ZxgCurve> member(curves[links[k].curve]);
      made[int(c)]->Append(member, links[k].sense, false, k + 1 == last && chainClosed[int(c)]);
    }
    first = last;
    chains.Add(made[int(c)]);
  }
  return 0;
}

int TessellateCurve(const ZxgCurve& curve, const ZxgInterval* interval, double chordHeight, double angleDegrees,
                    double diagonalDivisor, ZxTArray<ZxgCurveSample>& samples)
{
  const ZxgInterval range = interval != nullptr && !interval->IsEmpty() ? *interval : curve.GetInterval();
  if (range.IsEmpty() || !std::isfinite(range.start) || !std::isfinite(range.end))
    return -1;
  double chord = chordHeight;
  if (!(chord > 0.0))
  {
    ZxgBoundingBox box;
    if (curve.ComputeBoundingBox(&range, box) != 0)
      return -1;
    const double divisor = diagonalDivisor > 0.0 ? diagonalDivisor : 600.0;
    chord = (box.max - box.min).Length() / divisor;
  }
  const double maxAngle = angleDegrees * std::numbers::pi / 180.0;
  ZxTArray<double> breaks;
  curve.GetSamplingParameters(range, breaks);
  auto pointAt = [&](double t, ZxgVector3d& p) {
    ZxgVector3d c[1];
    const int status = curve.EvaluateAt(t, 0, c);
    p = c[0];
    return status;
  };
  auto tangentAt = [&](double t) {
    ZxgVector3d c[2];
    return curve.EvaluateAt(t, 1, c) == 0 ? c[1] : ZxgVector3d();
  };
  ZxgVector3d p0;
  if (pointAt(range.start, p0) != 0)
    return -1;
  const std::uint32_t before = samples.GetCount();
  samples.Add(ZxgCurveSample{range.start, p0});
  struct Span
  {
    double a, b;
    int depth;
  };
  for (std::uint32_t i = 0; i + 1 < breaks.GetCount(); ++i)
  {
    if (!(breaks[int(i) + 1] > breaks[int(i)]))
      continue;
    ZxTStructArray<Span> stack;
    stack.Add(Span{breaks[int(i)], breaks[int(i) + 1], 0});
    while (stack.GetCount() != 0)
    {
      const Span span = stack[int(stack.GetCount()) - 1];
      stack.SetSize(stack.GetCount() - 1);
      ZxgVector3d a, b;
      if (pointAt(span.a, a) != 0 || pointAt(span.b, b) != 0)
        return -1;
      bool split = false;
      // Chord deviation at the quarter points.
      const ZxgVector3d ab = b - a;
      const double l2 = ab.SquareLength();
      for (double s : {0.25, 0.5, 0.75})
      {
        ZxgVector3d m;
        if (pointAt(span.a + (span.b - span.a) * s, m) != 0)
          return -1;
        const double along = l2 > 0.0 ? (m - a).Dot(ab) / l2 : 0.0;
        const ZxgVector3d foot = a + ab * (along < 0.0 ? 0.0 : (along > 1.0 ? 1.0 : along));
        if ((m - foot).Length() > chord)
          split = true;
      }
      if (!split && maxAngle > 0.0)
      {
        const double h = (span.b - span.a) * 1e-9;
        const ZxgVector3d ta = tangentAt(span.a + h), tb = tangentAt(span.b - h);
        const double la = ta.Length(), lb = tb.Length();
        if (la > 0.0 && lb > 0.0)
        {
          const double cosine = ta.Dot(tb) / (la * lb);
          if (std::acos(cosine > 1.0 ? 1.0 : (cosine < -1.0 ? -1.0 : cosine)) > maxAngle)
            split = true;
        }
      }
      if (split && span.depth < 30)
      {
        const double m = 0.5 * (span.a + span.b);
        stack.Add(Span{m, span.b, span.depth + 1});
        stack.Add(Span{span.a, m, span.depth + 1});
        continue;
      }
      if (samples.GetCount() - before >= ZxMaxCurveSamples)
      {
        samples.SetSize(before);
        return -1;
      }
      samples.Add(ZxgCurveSample{span.b, b});
    }
  }
  return 0;
}

int TessellateCurve(const ZxgCurve& curve, const ZxgInterval* interval, const ZxGraphicParameters& parameters,
                    ZxTArray<ZxgCurveSample>& samples)
{
  return TessellateCurve(curve, interval, parameters.chordHeight, parameters.angularDeflection,
                         parameters.diagonalDivisor, samples);
}
