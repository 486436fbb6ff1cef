/*
 * Measures how near a curve comes to a face, and wraps faces as standalone bodies, exact models
 * and placed copies. DistanceToCurve checks its inputs and hands over to the face's
 * ComputeDistanceToCurve. For a ZxMeshFace that samples the curve, brackets the local minima and
 * refines them, with NearestPoint scanning the triangles at each evaluation. Results are appended
 * as pairs, face point first and curve point second.
 */
#include <zx/brep/ZxCurveDistance.h>

#include <algorithm>
#include <cmath>

#include <zx/model/ZxTransformation3d.h>

// ---- face services --------------------------------------------------------------------------

int ZxFace::ComputeDistanceToCurve(const ZxCurveDistanceData&, const ZxgInterval&, double,
                                   ZxTStructArray<ZxgVector3d>&) const
{
  return -1;
}

int ZxFace::DistanceToCurve(const ZxCurveDistanceData* curve, const ZxgInterval* interval, const ZxFace& face,
                            double linearTolerance, ZxTStructArray<ZxgVector3d>& pairs)
{
  if (curve == nullptr || interval == nullptr || curve->GetCurve() == nullptr)
    return -1;
  return face.ComputeDistanceToCurve(*curve, *interval, linearTolerance, pairs);
}

ZxStandaloneBody* ZxFace::MakeStandaloneBody() const
{
  return new ZxStandaloneBody(*this);
}

int ZxFace::CreateStandaloneBody(const ZxFace& face, ZxStandaloneBody*& out)
{
  out = face.MakeStandaloneBody();
  return out != nullptr ? 0 : -1;
}

// ---- curve object ---------------------------------------------------------------------------

int ZxCurveDistanceData::Create(const ZxgCurve* curve, ZxCurveDistanceData*& out)
{
  out = nullptr;
  if (curve == nullptr)
    return -1;
  out = static_cast<ZxCurveDistanceData*>(ZxKernelObject::HandOut(new ZxCurveDistanceData(curve)));
  return 0;
}

ZxCurveDistanceData::~ZxCurveDistanceData() = default;

// A cache with one entry, keyed by the exact interval ends. Data stored for [0, 1] is not returned
// for [0, 0.5], and SetBackendData replaces whatever was held before.
ZxgCountedObject* ZxCurveDistanceData::GetBackendData(const ZxgInterval& interval) const
{
  if (m_backendData.IsNull() || interval.start != m_backendInterval.start || interval.end != m_backendInterval.end)
    return nullptr;
  return m_backendData.Get();
}

void ZxCurveDistanceData::SetBackendData(const ZxgInterval& interval, ZxgCountedObject* data) const
{
  m_backendData = data;
  m_backendInterval = interval;
}

// ---- standalone body, exact model, placed exact face ------------------------------------------

ZxStandaloneBody::~ZxStandaloneBody() = default;

int ZxStandaloneBody::Prepare()
{
  return 0;
}

int ZxStandaloneBody::ConvertToExact(const ZxFaceMapOptions*, ZxPtr<ZxExactModel>& model) const
{
  model = m_face.IsNull() ? nullptr : new ZxExactModel(*m_face);
  return model.IsNull() ? -1 : 0;
}

ZxExactModel::~ZxExactModel() = default;

int ZxExactModel::SetScale(ZxExactModel& model, const double* scale)
{
  model.m_scale = scale != nullptr ? *scale : 1.0;
  return 0;
}

// The model wraps a single face, so shell 0 with face 0 is the one valid address.
int ZxExactModel::GetFace(const ZxExactModel& model, int shell, int face, ZxPtr<ZxFace>& out, int)
{
  out = (shell == 0 && face == 0) ? model.m_face : nullptr;
  return out.IsNull() ? -1 : 0;
}

// The placed face is obtained from the owning model by index, not by moving this face's geometry.
// A face with no shell, no model or a negative index therefore cannot be transformed.
int ZxExactFace::Transform(const ZxFace& face, const ZxTransformation3d& placement, double, ZxPtr<ZxFace>& out)
{
  out.Release();
  const ZxShell* shell = face.GetShell();
  const ZxBrepModel* model = shell != nullptr ? shell->GetModel() : nullptr;
  if (model == nullptr || face.GetIndex() < 0)
    return -1;
  ZxMatrix matrix;
  placement.GetMatrix(matrix);
  if (model->GetPlacedFace(face.GetIndex(), &matrix, out) != 0 || out.IsNull())
  {
    out.Release();
    return -1;
  }
  return 0;
}

// ---- faces of planar triangles ----------------------------------------------------------------

namespace
{
// The point of triangle (a, b, c) nearest to p (regions of the vertices, edges and inside).
ZxgVector3d ClosestPointOnTriangle(const ZxgVector3d& p, const ZxgVector3d& a, const ZxgVector3d& b,
                                   const ZxgVector3d& c)
{
  // The dot products d1 to d6 locate p along ab and ac as seen from each corner, and their signs
  // pick the region. With a=(0,0,0), b=(2,0,0), c=(0,2,0) and p=(1,-1,0), d1=2, d2=-2, d3=-2 and
  // d4=-2, so vc=-8 selects edge ab at 2/(2+2)=0.5, giving (1,0,0).
  const ZxgVector3d ab = b - a, ac = c - a, ap = p - a;
  const double d1 = ab.Dot(ap), d2 = ac.Dot(ap);
  if (d1 <= 0.0 && d2 <= 0.0)
    return a;
  const ZxgVector3d bp = p - b;
  const double d3 = ab.Dot(bp), d4 = ac.Dot(bp);
  if (d3 >= 0.0 && d4 <= d3)
    return b;
  const double vc = d1 * d4 - d3 * d2;
  if (vc <= 0.0 && d1 >= 0.0 && d3 <= 0.0)
    return a + ab * (d1 / (d1 - d3));
  const ZxgVector3d cp = p - c;
  const double d5 = ab.Dot(cp), d6 = ac.Dot(cp);
  if (d6 >= 0.0 && d5 <= d6)
    return c;
  const double vb = d5 * d2 - d1 * d6;
  if (vb <= 0.0 && d2 >= 0.0 && d6 <= 0.0)
    return a + ac * (d2 / (d2 - d6));
  const double va = d3 * d6 - d5 * d4;
  if (va <= 0.0 && (d4 - d3) >= 0.0 && (d5 - d6) >= 0.0)
    return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  const double denominator = va + vb + vc;
  // The sum is zero when the corners are collinear, and the weights below would divide by it. The
  // negated test also takes this branch for NaN.
  if (!(std::fabs(denominator) > 0.0))
  {
    // A degenerate triangle: the nearest of its three edges.
    const ZxgVector3d edges[3][2] = {{a, b}, {b, c}, {c, a}};
    ZxgVector3d best = a;
    double bestSquare = (p - a).SquareLength();
    for (const auto& e : edges)
    {
      const ZxgVector3d d = e[1] - e[0];
      const double length = d.SquareLength();
      const double t = length > 0.0 ? std::clamp(d.Dot(p - e[0]) / length, 0.0, 1.0) : 0.0;
      const ZxgVector3d q = e[0] + d * t;
      if ((p - q).SquareLength() < bestSquare)
      {
        bestSquare = (p - q).SquareLength();
        best = q;
      }
    }
    return best;
  }
  // Weights of b and c for a projection inside the triangle. For the triangle above and
  // p=(0.5,0.5,1), va=8 and vb=vc=4, so v=w=0.25 and the result is (0.5,0.5,0).
  const double v = vb / denominator, w = vc / denominator;
  return a + ab * v + ac * w;
}

// One evaluated curve position. Distances stay squared because they are merely compared, which
// saves a square root.
struct CurveCandidate
{
  double squared;
  ZxgVector3d onFace;
  ZxgVector3d onCurve;
};
} // namespace

ZxMeshFace::ZxMeshFace(const ZxTStructArray<ZxgVector3d>& corners, int index) : m_corners(corners), m_index(index) {}

int ZxMeshFace::ComputeBox(ZxgBoundingBox& box, int) const
{
  box.SetEmpty();
  for (const ZxgVector3d& p : m_corners)
    box.AddPoint(p, true);
  return box.IsValid() ? 0 : -1;
}

// Returns the squared distance. Corners are read in threes and a leftover one or two are ignored,
// so 7 corners make 2 triangles. With no full triangle the result is HUGE_VAL and nearest is not
// written, which is why callers first require 3 corners.
double ZxMeshFace::NearestPoint(const ZxgVector3d& p, ZxgVector3d& nearest) const
{
  double best = HUGE_VAL;
  for (std::uint32_t i = 0; i + 2 < m_corners.GetCount(); i += 3)
  {
    const ZxgVector3d q = ClosestPointOnTriangle(p, m_corners[int(i)], m_corners[int(i + 1)], m_corners[int(i + 2)]);
    const double d = (q - p).SquareLength();
    if (d < best)
    {
      best = d;
      nearest = q;
    }
  }
  return best;
}

int ZxMeshFace::ComputeDistanceToPoint(const double point[3], double, ZxTStructArray<ZxgVector3d>& points) const
{
  if (point == nullptr || m_corners.GetCount() < 3)
    return -1;
  ZxgVector3d nearest;
  NearestPoint(ZxgVector3d(point), nearest);
  points.Add(nearest);
  return 0;
}

int ZxMeshFace::ComputeDistanceToCurve(const ZxCurveDistanceData& data, const ZxgInterval& interval,
                                       double linearTolerance, ZxTStructArray<ZxgVector3d>& pairs) const
{
  const ZxgCurve* curve = data.GetCurve();
  if (curve == nullptr || m_corners.GetCount() < 3)
    return -1;
  // An empty interval means the whole curve. Infinite ends are rejected because the sampling below
  // needs a bounded range.
  const ZxgInterval range = interval.IsEmpty() ? curve->GetInterval() : interval;
  if (range.IsEmpty() || !std::isfinite(range.start) || !std::isfinite(range.end))
    return -1;

  // The distance along the curve to the nearest triangle, sampled densely, then each sampled
  // local minimum refined by a golden-section search between its neighbours.
  ZxTArray<double> base;
  curve->GetSamplingParameters(range, base);
  if (base.GetCount() < 2)
  {
    base.SetSize(0);
    base.Add(range.start);
    base.Add(range.end);
  }
  const int minimum = 96;
  const int spans = int(base.GetCount()) - 1;
  // Rounds up so that the range gets at least 96 pieces: 4 spans give (96+3)/4=24 pieces each,
  // while 100 spans give 1.
  const int pieces = std::max(1, (minimum + spans - 1) / spans);
  ZxTArray<double> t;
  for (int i = 0; i < spans; ++i)
  {
    for (int k = 0; k < pieces; ++k)
      t.Add(base[i] + (base[i + 1] - base[i]) * k / pieces);
  }
  // The inner loop stops short of each span's end, which the next span supplies as its start; the
  // last end has to be added here.
  t.Add(base[spans]);

  auto evaluate = [&](double u, CurveCandidate& c) {
    ZxgVector3d p[1];
    if (curve->EvaluateAt(u, 0, p) != 0)
      return false;
    c.onCurve = p[0];
    c.squared = NearestPoint(p[0], c.onFace);
    return true;
  };
  const int n = int(t.GetCount());
  ZxTStructArray<CurveCandidate> samples;
  for (int i = 0; i < n; ++i)
  {
    CurveCandidate c;
    if (!evaluate(t[i], c))
      return -1;
    samples.Add(c);
  }
  // The stop test below scales this by another 1e-3, so a tolerance of 0.01 ends the search once
  // the two probes are within 1e-8 on the curve.
  const double precision = std::max(linearTolerance, 0.0) * 1e-3;
  ZxTStructArray<CurveCandidate> found;
  for (int i = 0; i < n; ++i)
  {
    const double v = samples[i].squared;
    // The first and last samples have one neighbour, so a minimum at a curve end still qualifies.
    if ((i > 0 && samples[i - 1].squared < v) || (i + 1 < n && samples[i + 1].squared < v))
      continue;
    if (i > 0 && samples[i - 1].squared == v)
      continue;  // one candidate per plateau
    double lo = t[std::max(i - 1, 0)], hi = t[std::min(i + 1, n - 1)];
    CurveCandidate best = samples[i];
    // The golden ratio lets one probe be reused in each step, leaving one new evaluation. From [0,
    // 1] the probes are about 0.382 and 0.618; keeping [0, 0.618] makes 0.382 the new upper probe.
    const double ratio = 0.5 * (std::sqrt(5.0) - 1.0);
    double x1 = hi - ratio * (hi - lo), x2 = lo + ratio * (hi - lo);
    CurveCandidate c1, c2;
    if (!evaluate(x1, c1) || !evaluate(x2, c2))
      return -1;
    for (int iteration = 0; iteration < 200 && hi - lo > 1e-15 * (1.0 + std::fabs(lo) + std::fabs(hi)); ++iteration)
    {
      if (c1.squared <= c2.squared)
      {
        hi = x2;
        x2 = x1;
        c2 = c1;
        x1 = hi - ratio * (hi - lo);
        if (!evaluate(x1, c1))
          return -1;
      }
      else
      {
        lo = x1;
        x1 = x2;
        c1 = c2;
        x2 = lo + ratio * (hi - lo);
        if (!evaluate(x2, c2))
          return -1;
      }
      if ((c1.onCurve - c2.onCurve).Length() <= precision * 1e-3)
        break;
    }
    // The search started from the sample as best, so refinement cannot return anything worse than
    // it.
    if (c1.squared < best.squared)
      best = c1;
    if (c2.squared < best.squared)
      best = c2;
    found.Add(best);
  }
  if (found.GetCount() == 0)
    return -1;
  // The local minima are all kept, not just the closest, and sorting puts the nearest pair first
  // among those added.
  std::sort(found.begin(), found.end(),
            [](const CurveCandidate& a, const CurveCandidate& b) { return a.squared < b.squared; });
  for (const CurveCandidate& c : found)
  {
    pairs.Add(c.onFace);
    pairs.Add(c.onCurve);
  }
  return 0;
}
