/*
 * Places points on a face's surface and keeps polylines continuous in its parameter space. Points
 * come in the face's local frame and are divided by the item's scale factor before they reach the
 * surface, then multiplied back. CutStripesAtSeams takes the periods from PeriodsOf, first pulls
 * the end vertices of each stripe next to their neighbours with Nearest, and then splits the
 * stripes wherever a segment still jumps by more than half a period. The stripes are changed in
 * place and new pieces are inserted into the same group.
 */
#include "compare/ZxParameterPolylines.h"

#include <cmath>

#include <zx/base/ZxStrongAssertFailed.h>

namespace
{
// Takes the surface from the first face of the item's shell and throws when the item, the shell or
// the surface is missing, so callers may use record.item afterwards without a test of their own.
const ZxgSurface& FaceSurface(const ZxFaceCompareRecord& record)
{
  if (record.item == nullptr)
    throw ZxStrongAssertFailed();
  const ZxPtr<ZxShell> shell = record.item->GetShell();
  if (shell.IsNull())
    throw ZxStrongAssertFailed();
  const ZxgSurface* surface = shell->GetFace(0, 0, 0);
  if (surface == nullptr)
    throw ZxStrongAssertFailed();
  return *surface;
}

struct Periods
{
  bool periodic[2] = {false, false};
  double period[2] = {0.0, 0.0};
};

// Starts from the record's flags and the widths of the surface domain. A record without item or
// surface yields no periodic direction, so CutStripesAtSeams then leaves its stripes alone.
Periods PeriodsOf(const ZxFaceCompareRecord& record)
{
  Periods p;
  const ZxgSurface* surface = record.item != nullptr ? record.item->GetSurface() : nullptr;
  if (surface == nullptr)
    return p;
  const ZxgDomain d = surface->GetDomain();
  p.periodic[0] = record.uPeriodic != 0;
  p.periodic[1] = record.vPeriodic != 0;
  p.period[0] = d.umax - d.umin;
  p.period[1] = d.vmax - d.vmin;
  // For a positioned surface that is not a B-spline, the parametrizations decide instead of the
  // record's flags, and they supply the period, which may differ from the domain width.
  if (!surface->IsKindOf(ZxTypeId_BSplineSurface) && surface->IsKindOf(ZxTypeId_PositionedSurface))
  {
    const ZxgParametrization* params[2] = {surface->GetUParametrization(0), surface->GetVParametrization(0)};
    for (int k = 0; k < 2; ++k)
    {
      p.periodic[k] = params[k] != nullptr && params[k]->IsKindOf(ZxTypeId_PeriodicParametrization);
      if (p.periodic[k])
        params[k]->GetPeriod(p.period[k]);
    }
  }
  for (int k = 0; k < 2; ++k)
  {
    // The negated comparison also rejects a NaN period. The division by the period in Nearest
    // relies on this check.
    if (!(p.period[k] > 0.0) || !std::isfinite(p.period[k]))
      p.periodic[k] = false;
  }
  return p;
}

// Moves value (a stored float) by whole periods until it lies within half a period of next.
float Nearest(float value, float next, double period)
{
  const double half = 0.5 * period;
  const double gap = double(value) - double(next);
  // Values already close enough come back bit for bit, without a trip through the arithmetic
  // below.
  if (gap >= -half && gap <= half)
    return value;
  // Rounds to the nearest whole number of periods. For value 9.8, next 0.1 and period 10:
  // floor(-0.97 + 0.5) = -1, so the value becomes -0.2.
  const double turns = std::floor((double(next) - double(value)) / period + 0.5);
  float moved = float(double(value) + turns * period);
  // Rounding to float can leave the result just outside the half period, so it is nudged by single
  // periods. The limit of four steps ends the loop when adding a period no longer changes a large
  // float.
  for (int i = 0; i < 4 && double(moved) - double(next) < -half; ++i)
    moved = float(moved + float(period));
  for (int i = 0; i < 4 && double(moved) - double(next) > half; ++i)
    moved = float(moved - float(period));
  return moved;
}
} // namespace

int ProjectPointOnFace(const ZxFaceCompareRecord& record, const double point[3], const void*, double tolerance,
                       bool& found, double uv[2], double foot[3], double& distance)
{
  found = false;
  const ZxgSurface& surface = FaceSurface(record);
  const double s = record.item->GetScaleFactor();
  const double content[3] = {point[0] / s, point[1] / s, point[2] / s};
  ZxTStructArray<ZxgSurfacePointAnswer> answers;
  // The surface works in unscaled units, so the tolerance is divided by s like the point. It
  // steers the projection; the distance itself is handed to the caller and not tested here.
  const int status = surface.ProjectPoint(content, true, nullptr, tolerance / s, false, answers, nullptr);
  if (status != 0)
    return status;
  if (answers.GetCount() == 0)
    return 0;
  const double at[2] = {answers[0].u, answers[0].v};
  ZxgVector3d q;
  const int evaluated = surface.Evaluate(at, 0, tolerance / s, true, &q, true, true);
  if (evaluated != 0)
    return evaluated;
  // Set after the evaluation has succeeded, so a failed evaluation leaves found false and the
  // other outputs untouched.
  found = true;
  uv[0] = at[0];
  uv[1] = at[1];
  for (int i = 0; i < 3; ++i)
    foot[i] = q[i] * s;
  distance = std::sqrt((foot[0] - point[0]) * (foot[0] - point[0]) + (foot[1] - point[1]) * (foot[1] - point[1]) +
                       (foot[2] - point[2]) * (foot[2] - point[2]));
  return 0;
}

bool GetStripeVertex(const ZxStripe& stripe, int index, float out[5], const ZxPoolOfPoints& pool)
{
  out[0] = stripe.parameters[2 * index];
  out[1] = stripe.parameters[2 * index + 1];
  // The stripe's index is the position of x in the flat coordinate array, not a point number, so y
  // and z follow directly and nothing is multiplied by 3.
  const int offset = int(stripe.indices[index]);
  const ZxTArray<float>& xyz = pool.GetCoordinates();
  out[2] = xyz[offset];
  out[3] = xyz[offset + 1];
  out[4] = xyz[offset + 2];
  return true;
}

void WrapPeriodicUV(float target[2], const float source[2], const ZxFaceCompareRecord& record,
                    const ZxgSurface& surface)
{
  const ZxgDomain d = surface.GetDomain();
  const double widths[2] = {d.umax - d.umin, d.vmax - d.vmin};
  const bool periodic[2] = {record.uPeriodic != 0, record.vPeriodic != 0};
  for (int k = 0; k < 2; ++k)
  {
    const float gap = std::fabs(float(target[k] - source[k]));
    // With a domain from 0 to 10, target 10 and source 0 differ by a full width, so target stays
    // on its side of the seam; target 9.5 would become 0. A NaN gap fails the comparison and takes
    // the source value.
    if (!(periodic[k] && double(gap) >= widths[k]))
      target[k] = source[k];
  }
}

int CutStripesAtSeams(const ZxFaceCompareRecord& record, ZxPtr<ZxArrayOfStripes>& group)
{
  if (group.IsNull())
    throw ZxStrongAssertFailed();
  const Periods p = PeriodsOf(record);
  if (!p.periodic[0] && !p.periodic[1])
    return 0;
  ZxSArray<ZxPtr<ZxStripe>>& stripes = group->stripes;

  // End vertices within half a period of their neighbours.
  for (const ZxPtr<ZxStripe>& stripe : stripes)
  {
    if (stripe.IsNull())
      continue;
    const int n = int(stripe->parameters.GetCount() / 2);
    if (n < 2 || int(stripe->indices.GetCount()) < n)
      continue;
    for (int k = 0; k < 2; ++k)
    {
      if (!p.periodic[k])
        continue;
      ZxTArray<float>& uv = stripe->parameters;
      // The first vertex is moved before the last. In a stripe of two vertices each is the other's
      // neighbour, so after the first move the last one is already close and stays.
      uv[k] = Nearest(uv[k], uv[2 + k], p.period[k]);
      uv[2 * (n - 1) + k] = Nearest(uv[2 * (n - 1) + k], uv[2 * (n - 2) + k], p.period[k]);
    }
  }

  // Cuts where a segment jumps by more than half a period. Each cut moves the rest of the stripe
  // into the next piece, so the number of cuts is bounded; the bound also holds for parameters so
  // large that adding a period no longer changes their float.
  unsigned total = 0;
  for (const ZxPtr<ZxStripe>& stripe : stripes)
    total += stripe.IsNull() ? 0u : stripe->indices.GetCount();
  unsigned cutsLeft = 4 * total + 16;
  // The count is read anew on each pass, so a piece inserted at s + 1 is examined next and cut
  // again at its own later jumps.
  for (unsigned s = 0; s < stripes.GetCount(); ++s)
  {
    ZxStripe* stripe = stripes[int(s)].Get();
    if (stripe == nullptr)
      continue;
    const int n = int(std::min(stripe->parameters.GetCount() / 2, stripe->indices.GetCount()));
    for (int k = 1; k < n && cutsLeft > 0; ++k)
    {
      int axis = -1;
      for (int a = 0; a < 2 && axis < 0; ++a)
      {
        if (p.periodic[a] &&
            std::fabs(double(stripe->parameters[2 * (k - 1) + a]) - double(stripe->parameters[2 * k + a])) >
              0.5 * p.period[a])
          axis = a;
      }
      if (axis < 0)
        continue;
      --cutsLeft;
      const float period = float(p.period[axis]);
      const float before = stripe->parameters[2 * (k - 1) + axis];
      const float at = stripe->parameters[2 * k + axis];
      ZxPtr<ZxStripe> piece(new ZxStripe());
      piece->dimension = stripe->dimension;
      piece->edgeId = stripe->edgeId;
      piece->indices.Add(stripe->indices[k - 1]);
      float first[2] = {stripe->parameters[2 * (k - 1)], stripe->parameters[2 * (k - 1) + 1]};
      // The piece starts with a copy of the vertex before the jump, shifted to the far side. With
      // period 10, before 9.8 and at 0.3, the piece starts at -0.2 and goes on to 0.3.
      first[axis] = at <= before ? before - period : before + period;
      piece->parameters.Add(first[0]);
      piece->parameters.Add(first[1]);
      for (int i = k; i < n; ++i)
      {
        piece->indices.Add(stripe->indices[i]);
        piece->parameters.Add(stripe->parameters[2 * i]);
        piece->parameters.Add(stripe->parameters[2 * i + 1]);
      }
      // The old stripe keeps the vertex after the jump, shifted the other way: in the same example
      // it ends 9.8, 10.3. This must follow the copying above, which needs the unshifted value.
      stripe->parameters[2 * k + axis] = before < at ? at - period : at + period;
      stripe->indices.SetSize(std::uint32_t(k + 1));
      stripe->parameters.SetSize(std::uint32_t(2 * (k + 1)));
      stripes.InsertAt(s + 1, piece);
      break;
    }
  }
  return 0;
}
