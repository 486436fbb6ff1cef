#include "compare/ZxFaceSplit.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

#include <zx/base/ZxStrongAssertFailed.h>
#include <zx/brep/ZxBrepTessellation.h>
#include <zx/geom/ZxgMeasures.h>
#include <zx/surfaces/ZxgSurface.h>
#include <zx/tess/ZxGraphicParameters.h>
#include <zx/tess/ZxPoolOfPoints.h>

#include "compare/ZxFacePreparation.h"
#include "compare/ZxFaceRecords.h"
#include "compare/ZxParameterPolylines.h"
#include "foundation/ZxPoolHasher.h"

namespace
{
int Count(const ZxStripe& s)
{
  return int(std::min(s.indices.GetCount(), s.parameters.GetCount() / 2));
}

void PointOf(const ZxPoolOfPoints& pool, std::uint32_t offset, double out[3])
{
  const float* p = pool.GetPoint(offset);
  if (p == nullptr)
    throw ZxStrongAssertFailed();
  for (int i = 0; i < 3; ++i)
    out[i] = double(p[i]);
}

double Distance(const double a[3], const double b[3])
{
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

float* UV(ZxStripe& s, int k)
{
  return &s.parameters[2 * k];
}

void Insert(ZxStripe& s, int k, std::uint32_t offset, const float uv[2])
{
  const float u = uv[0], v = uv[1];
  s.indices.InsertAt(std::uint32_t(k), offset);
  s.parameters.InsertAt(std::uint32_t(2 * k), v);
  s.parameters.InsertAt(std::uint32_t(2 * k), u);
}

// Point merging within the projection tolerance: the nearest point already in one of the 27
// cells around p (a point just across a cell border is the same point), else p's own cell
// through the hasher, which appends p when that cell is empty.
class PointMerger
{
public:
  PointMerger(ZxPoolOfPoints* pool, float cell) : m_pool(pool), m_cell(cell), m_hasher(pool, cell, nullptr) {}

  // The offset of p's point; added tells whether it is new. -1 when the hasher is not built.
  std::int64_t Merge(const double p[3], bool& added)
  {
    added = false;
    const float f[3] = {float(p[0]), float(p[1]), float(p[2])};
    std::int64_t best = -1;
    double bestGap = double(m_cell);
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        for (int dz = -1; dz <= 1; ++dz)
        {
          const int found = m_hasher.Find(double(f[0]) + dx * double(m_cell), double(f[1]) + dy * double(m_cell),
                                          double(f[2]) + dz * double(m_cell));
          if (found < 0)
            continue;
          const float* q = m_pool->GetPoint(std::uint32_t(found));
          if (q == nullptr)
            continue;
          const double gap = std::max({std::fabs(double(q[0]) - f[0]), std::fabs(double(q[1]) - f[1]),
                                       std::fabs(double(q[2]) - f[2])});
          if (gap <= bestGap && (best < 0 || gap < bestGap || found < best))
          {
            bestGap = gap;
            best = found;
          }
        }
    if (best >= 0)
      return best;
    const int offset = m_hasher.AddPoint(f, added);
    return offset;
  }

private:
  ZxPoolOfPoints* m_pool;
  float m_cell;
  ZxPoolHasherPoolofPoint m_hasher;
};

// Everything one split works with.
struct Split
{
  ZxFaceCompareRecord& record;
  const ZxgSurface& surface;
  ZxPoolOfPoints& pool;
  PointMerger& merger;
  ZxSArray<ZxPtr<ZxArrayOfStripes>> wires;  // the loop wires of the fresh tessellation
  ZxSArray<ZxPtr<ZxStripe>> stripes;        // one per crossing edge (and seam pieces)
  std::vector<unsigned char> freeEnd;       // 2 i: start of stripe i, 2 i + 1: its end; 1 free
  double scale = 1.0;                       // content to local frame
  double p = 1e-8;                          // projection and merging tolerance
  double parameterTolerance = 1e-8;
  double c = 0.0;                           // chord tolerance
  std::int64_t insertionsLeft = 0;          // bound on all insertions of the call

  void Wrap(float target[2], const float source[2]) const { WrapPeriodicUV(target, source, record, surface); }

  void Read(ZxStripe& s, int k, double xyz[3]) const { PointOf(pool, s.indices[k], xyz); }

  // The 3D point (local frame) at the parameters; false when the surface cannot be evaluated.
  bool Evaluate(const double uv[2], double out[3]) const
  {
    ZxgVector3d q;
    if (surface.Evaluate(uv, 0, parameterTolerance, false, &q, true, true) != 0)
      return false;
    for (int i = 0; i < 3; ++i)
      out[i] = q[i] * scale;
    return std::isfinite(out[0]) && std::isfinite(out[1]) && std::isfinite(out[2]);
  }

  // The parameters of a merged point q that coincides with existing vertices: uv takes those of
  // wire P's vertex t or t + 1 when it is q; then stripe S's vertices first .. last that are q
  // take uv when a wire vertex matched, else uv takes theirs.
  void Unify(float uv[2], std::uint32_t q, ZxStripe& P, int t, ZxStripe& S, int first, int last) const
  {
    bool matched = false;
    for (int w = t; w <= t + 1; ++w)
      if (P.indices[w] == q)
      {
        Wrap(uv, UV(P, w));
        matched = true;
      }
    for (int k = first; k <= last; ++k)
      if (S.indices[k] == q)
      {
        if (matched)
          Wrap(UV(S, k), uv);
        else
          Wrap(uv, UV(S, k));
      }
  }

  void LinkEnds();
  void IntersectWithWires();
  void IntersectSegment(ZxStripe& S, int k);
  void SnapFreeEnds();
  void JoinFreeEnds();
};

// Step: stripes that share an end (by offset) are connected there; stripe i's end takes j's
// parameters. A stripe closed on itself has no free end.
void Split::LinkEnds()
{
  const unsigned n = stripes.GetCount();
  for (unsigned i = 0; i < n; ++i)
  {
    ZxStripe& a = *stripes[int(i)];
    const int na = Count(a);
    if (na >= 3 && a.indices[0] == a.indices[na - 1])
    {
      freeEnd[2 * i] = freeEnd[2 * i + 1] = 0;
      Wrap(UV(a, na - 1), UV(a, 0));
    }
  }
  for (unsigned i = 0; i < n; ++i)
  {
    ZxStripe& a = *stripes[int(i)];
    const int na = Count(a);
    if (na == 0)
      continue;
    for (unsigned j = i + 1; j < n; ++j)
    {
      ZxStripe& b = *stripes[int(j)];
      const int nb = Count(b);
      if (nb == 0)
        continue;
      // (end of i, end of j): start-start, start-end, end-start, end-end; the first that holds.
      const int ends[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
      for (const auto& e : ends)
      {
        const int ka = e[0] == 0 ? 0 : na - 1, kb = e[1] == 0 ? 0 : nb - 1;
        if (a.indices[ka] != b.indices[kb])
          continue;
        freeEnd[2 * i + unsigned(e[0])] = 0;
        freeEnd[2 * j + unsigned(e[1])] = 0;
        Wrap(UV(a, ka), UV(b, kb));
        break;
      }
    }
  }
}

void Split::IntersectWithWires()
{
  for (unsigned i = 0; i < stripes.GetCount(); ++i)
  {
    ZxStripe& S = *stripes[int(i)];
    if (Count(S) < 2)
      continue;
    for (int k = 0; k + 1 < Count(S); ++k)
      IntersectSegment(S, k);
  }
}

// Segment k of stripe S against every segment of the face's loop wires: where they cross, the
// crossing becomes a vertex of both (unless it is an end of one of them, or lies within the chord
// tolerance of an end of the stripe, which then moves onto it).
void Split::IntersectSegment(ZxStripe& S, int k)
{
  const float a[2] = {UV(S, k)[0], UV(S, k)[1]};
  float b[2] = {UV(S, k + 1)[0], UV(S, k + 1)[1]};
  double S0[3], S1[3];
  Read(S, k, S0);
  Read(S, k + 1, S1);
  for (const ZxPtr<ZxArrayOfStripes>& group : wires)
  {
    if (group.IsNull())
      continue;
    for (const ZxPtr<ZxStripe>& wire : group->stripes)
    {
      if (wire.IsNull() || Count(*wire) < 2)
        continue;
      ZxStripe& P = *wire;
      for (int t = 0; t + 1 < Count(P); ++t)
      {
        const float w0[2] = {UV(P, t)[0], UV(P, t)[1]};
        const float w1[2] = {UV(P, t + 1)[0], UV(P, t + 1)[1]};
        double W0[3], W1[3];
        Read(P, t, W0);
        Read(P, t + 1, W1);
        const double m1[3] = {a[0], a[1], 0.0}, d1[3] = {double(b[0]) - a[0], double(b[1]) - a[1], 0.0};
        const double m2[3] = {w0[0], w0[1], 0.0}, d2[3] = {double(w1[0]) - w0[0], double(w1[1]) - w0[1], 0.0};
        double ta = 0.0, tb = 0.0;
        if (IntersectLines(m1, d1, m2, d2, ta, tb) != 0 || !(ta > -2.0 && ta < 3.0 && tb > -2.0 && tb < 3.0))
          continue;
        const double pa[2] = {a[0] + ta * d1[0], a[1] + ta * d1[1]};
        const double pb[2] = {w0[0] + tb * d2[0], w0[1] + tb * d2[1]};
        double A[3], B[3];
        if (!Evaluate(pa, A) || !Evaluate(pb, B))
          continue;  // no point to place the crossing at: the pair is dropped
        if (ta >= 0.0 && ta <= 1.0)
        {
          if (Distance(A, W0) < p)
            tb = 0.0;
          else if (Distance(A, W1) < p)
            tb = 1.0;
        }
        if (tb >= 0.0 && tb <= 1.0)
        {
          if (Distance(B, S0) < p)
            ta = 0.0;
          else if (Distance(B, S1) < p)
            ta = 1.0;
        }
        if (!(ta >= 0.0 && ta <= 1.0 && tb >= 0.0 && tb <= 1.0))
          continue;
        const bool taEnd = ta == 0.0 || ta == 1.0, tbEnd = tb == 0.0 || tb == 1.0;
        if (taEnd && tbEnd)
          continue;
        bool stripeInside = !taEnd, wireInside = !tbEnd;

        bool added = false;
        const std::int64_t merged = merger.Merge(A, added);
        if (merged < 0)
          continue;
        const std::uint32_t q = std::uint32_t(merged);
        float uv[2] = {float(pa[0]), float(pa[1])};
        if (!added)
          Unify(uv, q, P, t, S, k, k + 1);
        if (q == P.indices[t] || q == P.indices[t + 1])
          wireInside = false;
        if (q == S.indices[k] || q == S.indices[k + 1])
          stripeInside = false;
        if (wireInside && insertionsLeft > 0)
        {
          --insertionsLeft;
          Insert(P, t + 1, q, uv);
        }
        if (stripeInside)
        {
          const int last = Count(S) - 1;
          if (k == 0 && Distance(A, S0) < c)
          {
            S.indices[0] = q;
            Wrap(UV(S, 0), uv);
          }
          else if (k + 1 == last && Distance(A, S1) < c)
          {
            S.indices[last] = q;
            Wrap(UV(S, last), uv);
          }
          else if (insertionsLeft > 0)
          {
            --insertionsLeft;
            Insert(S, k + 1, q, uv);
            Wrap(b, UV(S, k + 1));
          }
        }
      }
    }
  }
}

// Snap mode: a free stripe end within the chord tolerance of a loop wire moves onto its nearest
// point there, which becomes a vertex of both.
void Split::SnapFreeEnds()
{
  for (unsigned i = 0; i < stripes.GetCount(); ++i)
  {
    ZxStripe& S = *stripes[int(i)];
    for (int end = 0; end < 2; ++end)
    {
      const int n = Count(S);
      if (n == 0 || freeEnd[2 * i + unsigned(end)] == 0)
        continue;
      const int k = end == 0 ? 0 : n - 1;
      double E[3];
      Read(S, k, E);
      double best = std::numeric_limits<double>::max(), bestU = 0.0;
      ZxStripe* bestWire = nullptr;
      int bestT = -1;
      for (const ZxPtr<ZxArrayOfStripes>& group : wires)
      {
        if (group.IsNull())
          continue;
        for (const ZxPtr<ZxStripe>& wire : group->stripes)
        {
          if (wire.IsNull())
            continue;
          for (int t = 0; t + 1 < Count(*wire); ++t)
          {
            double W0[3], W1[3], d = 0.0, u = 0.0;
            Read(*wire, t, W0);
            Read(*wire, t + 1, W1);
            if (DistancePointSegment(W0, W1, E, d, u) != 0)
              continue;
            if (d < best)
            {
              best = d;
              bestU = u;
              bestWire = wire.Get();
              bestT = t;
            }
          }
        }
      }
      if (bestWire == nullptr || !(best < c))
        continue;
      ZxStripe& P = *bestWire;
      const int t = bestT;
      double W0[3], W1[3], Q[3];
      Read(P, t, W0);
      Read(P, t + 1, W1);
      for (int d = 0; d < 3; ++d)
        Q[d] = W0[d] + bestU * (W1[d] - W0[d]);
      float snap[2];
      for (int d = 0; d < 2; ++d)
        snap[d] = float(double(UV(P, t)[d]) + bestU * (double(UV(P, t + 1)[d]) - double(UV(P, t)[d])));
      bool added = false;
      const std::int64_t merged = merger.Merge(Q, added);
      if (merged < 0)
        continue;
      const std::uint32_t q = std::uint32_t(merged);
      if (!added)
        Unify(snap, q, P, t, S, k, k);
      if (S.indices[k] == q)
      {
        UV(S, k)[0] = snap[0];
        UV(S, k)[1] = snap[1];
      }
      else
      {
        Insert(S, end == 0 ? 0 : n, q, snap);
      }
      if (P.indices[t] == q)
      {
        UV(P, t)[0] = snap[0];
        UV(P, t)[1] = snap[1];
      }
      else if (P.indices[t + 1] == q)
      {
        UV(P, t + 1)[0] = snap[0];
        UV(P, t + 1)[1] = snap[1];
      }
      else
      {
        Insert(P, t + 1, q, snap);
      }
      freeEnd[2 * i + unsigned(end)] = 0;
    }
  }
}

// Free ends of two stripes closer than the chord tolerance are joined: the end vertex of the
// later stripe is added to the earlier one.
void Split::JoinFreeEnds()
{
  const unsigned n = stripes.GetCount();
  for (unsigned i = 0; i < n; ++i)
  {
    ZxStripe& S = *stripes[int(i)];
    if (Count(S) == 0 || (freeEnd[2 * i] == 0 && freeEnd[2 * i + 1] == 0))
      continue;
    double first[3], last[3];
    Read(S, 0, first);
    Read(S, Count(S) - 1, last);
    for (unsigned j = i + 1; j < n; ++j)
    {
      ZxStripe& R = *stripes[int(j)];
      const int nr = Count(R);
      if (nr == 0 || (freeEnd[2 * j] == 0 && freeEnd[2 * j + 1] == 0))
        continue;
      double rFirst[3], rLast[3];
      Read(R, 0, rFirst);
      Read(R, nr - 1, rLast);
      for (int end = 0; end < 2; ++end)
      {
        if (freeEnd[2 * i + unsigned(end)] == 0)
          continue;
        const double* mine = end == 0 ? first : last;
        int other = -1;
        if (freeEnd[2 * j] != 0 && Distance(mine, rFirst) < c)
          other = 0;
        else if (freeEnd[2 * j + 1] != 0 && Distance(mine, rLast) < c)
          other = 1;
        if (other < 0)
          continue;
        const int kr = other == 0 ? 0 : nr - 1;
        const float uv[2] = {UV(R, kr)[0], UV(R, kr)[1]};
        Insert(S, end == 0 ? 0 : Count(S), R.indices[kr], uv);
        freeEnd[2 * i + unsigned(end)] = 0;
        freeEnd[2 * j + unsigned(other)] = 0;
        break;  // one join per pair
      }
    }
  }
}

// The float step of the largest coordinate of the face's points, times a few.
double FloatStep(const ZxPoolOfPoints& pool)
{
  double largest = 0.0;
  for (const float x : pool.GetCoordinates())
    if (std::isfinite(x))
      largest = std::max(largest, double(std::fabs(x)));
  return 8.0 * double(FLT_EPSILON) * largest;
}
} // namespace

int SplitFaceAlongCrossingEdges(ZxFaceCompareRecord& record, ZxPtr<ZxArrayOfTessData>& tessellation,
                                ZxTArray<ZxUVPair>*& uvs, ZxTArray<std::int64_t>& regions, double tolerance,
                                bool snapFreeEnds, bool coarse)
{
  if (record.item == nullptr || uvs == nullptr)
    throw ZxStrongAssertFailed();
  if (record.prepared == 0)
  {
    const int status = PrepareFaceTessellation(&record, 1);
    if (status != 0)
      return status;
  }
  if (record.state == ZxCompareState_Unusable || record.tessellation.IsNull())
    return -1;
  if (record.hitUVs.GetCount() == 0 && record.crossingEdges.GetCount() == 0)
  {
    tessellation = record.tessellation;
    uvs = &record.vertexUVs;
    return 0;
  }

  // A fresh tessellation of the face, so that no attempt sees the stripes of another.
  ZxGraphicParameters* parameters = CompareGraphicParameters;
  if (parameters == nullptr)
    return -1;
  const double savedChord = parameters->chordHeight;
  const int tessellated = record.item->Tessellate(*parameters);
  parameters->chordHeight = savedChord;
  if (tessellated != 0 || parameters->output.IsNull() || parameters->output->elements.GetCount() != 1 ||
      parameters->output->elements[0].IsNull() ||
      !parameters->output->elements[0]->IsKindOf(ZxTypeId_BrepFaceTessData) ||
      parameters->output->GetPointPool() == nullptr)
  {
    record.state = ZxCompareState_Unusable;
    return -1;
  }
  ZxPtr<ZxTessData> fresh = parameters->output->elements[0];
  auto& T = static_cast<ZxBrepFaceTessData&>(*fresh);
  ZxPtr<ZxArrayOfTessData> out(new ZxArrayOfTessData());
  out->SetPointPool(parameters->output->GetPointPool());
  out->tag = parameters->output->tag;
  out->elements.SetCapacity(1);
  out->elements.Add(fresh);
  tessellation = out;
  ZxPoolOfPoints& pool = *out->GetPointPool();

  const ZxPtr<ZxShell> shell = record.item->GetShell();
  if (shell.IsNull())
    throw ZxStrongAssertFailed();
  const ZxgSurface* surface = shell->GetFace(0, 0, 0);
  if (surface == nullptr)
    return -1;

  // Tolerances: the projection tolerance never below the float step of the coordinates (finer
  // cells would tell apart points that are one float).
  double p = coarse ? double(float(tolerance)) : double(1e-8f);
  p = std::max(p, FloatStep(pool));
  PointMerger merger(&pool, float(p));
  Split split{record, *surface, pool, merger, {}, {}, {}};
  split.p = p;
  split.scale = record.item->GetScaleFactor();
  split.parameterTolerance = p / split.scale;
  split.c = record.margin / 5.0;

  // Stripes: the crossing edges' polylines, carried into this face's frame and projected onto it.
  std::int64_t vertices = 0;
  for (const ZxEdgeCompareRecord* E : record.crossingEdges)
  {
    if (E == nullptr)
      continue;
    ZxPtr<ZxStripe> S(new ZxStripe());
    split.stripes.Add(S);
    const ZxFaceCompareRecord* F = E->face;
    if (F == nullptr || E->wire == nullptr || F->tessellation.IsNull() || F->tessellation->elements.GetCount() == 0 ||
        F->tessellation->elements[0].IsNull() || F->tessellation->GetPointPool() == nullptr)
      throw ZxStrongAssertFailed();
    const ZxPoolOfPoints& source = *F->tessellation->GetPointPool();
    const ZxStripe& wire = *E->wire;
    for (const std::uint32_t offset : wire.indices)
    {
      double local[3];
      PointOf(source, offset, local);
      ZxgVector3d world, mine;
      int status = TransformFromFace(*F, ZxgVector3d(local[0], local[1], local[2]), world, false, true);
      if (status == 0)
        status = TransformToFace(record, world, mine, false, true);
      if (status != 0)
        return status;
      const double point[3] = {mine.x, mine.y, mine.z};
      bool found = false;
      double uv[2] = {0.0, 0.0}, foot[3] = {0.0, 0.0, 0.0}, distance = 0.0;
      status = ProjectPointOnFace(record, point, nullptr, p, found, uv, foot, distance);
      if (status != 0)
        return status;
      if (!found)
        continue;
      bool added = false;
      const std::int64_t q = merger.Merge(foot, added);
      if (q < 0)
        return -1;
      if (S->indices.GetCount() != 0 && S->indices[int(S->indices.GetCount() - 1)] == std::uint32_t(q))
        continue;
      S->indices.Add(std::uint32_t(q));
      S->parameters.Add(float(uv[0]));
      S->parameters.Add(float(uv[1]));
      ++vertices;
    }
  }
  ZxPtr<ZxArrayOfStripes> group(new ZxArrayOfStripes());
  group->stripes = split.stripes;
  int status = CutStripesAtSeams(record, group);
  if (status != 0)
    return status;
  split.stripes = group->stripes;
  for (const ZxPtr<ZxStripe>& s : split.stripes)
    T.extraWires.Add(s);
  split.freeEnd.assign(2 * std::size_t(split.stripes.GetCount()), 1);

  T.GetWires(split.wires);
  for (const ZxPtr<ZxArrayOfStripes>& g : split.wires)
    if (!g.IsNull())
      for (const ZxPtr<ZxStripe>& w : g->stripes)
        vertices += w.IsNull() ? 0 : Count(*w);
  // Every crossing inserts at most one vertex into each polyline; the bound keeps a scan that
  // keeps finding the crossing it has just inserted from running on.
  split.insertionsLeft = 16 * vertices + 64;

  split.LinkEnds();
  split.IntersectWithWires();
  if (snapFreeEnds)
    split.SnapFreeEnds();
  split.JoinFreeEnds();

  uvs->RemoveAll();
  regions.RemoveAll();
  bool withRegions = !coarse;
  return T.TriangulateFromWires(surface, 0, 0, *uvs, coarse ? nullptr : &withRegions, coarse ? nullptr : &regions);
}
