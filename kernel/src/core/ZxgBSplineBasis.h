#pragma once
// Knot-span search and basis-function table shared by the B-spline curve and surface evaluators
// (kernel-internal).
#include <algorithm>

namespace zx::detail
{
// Highest degree the B-spline curve and surface accept; sizes the evaluation tables.
inline constexpr int kBSplineMaxDegree = 25;

// Index s of the span of the flat knots U (degree p, spans p .. last) that holds t: the largest s
// in [p, last] with U[s] <= t and U[s] < U[s + 1]. A parameter outside [U[p], U[last + 1]] falls in
// the first or last non-empty span.
inline int FindKnotSpan(const double* U, int p, int last, double t)
{
  int s = int(std::upper_bound(U + p, U + last + 1, t) - U) - 1;
  s = std::clamp(s, p, last);
  while (s > p && !(U[s] < U[s + 1]))
    --s;
  while (s < last && !(U[s] < U[s + 1]))
    ++s;
  return s;
}

// The triangular table of the basis functions of degrees 0 .. p at t over span s of the flat
// knots U: ndu[j][p] is the degree-p basis function s - p + j; the lower triangle ndu[j][r]
// (r < j) holds the knot differences the derivatives divide by.
inline void BasisFunctionTable(const double* U, int s, int p, double t,
                               double ndu[kBSplineMaxDegree + 1][kBSplineMaxDegree + 1])
{
  double left[kBSplineMaxDegree + 1], right[kBSplineMaxDegree + 1];
  ndu[0][0] = 1.0;
  for (int j = 1; j <= p; ++j)
  {
    left[j] = t - U[s + 1 - j];
    right[j] = U[s + j] - t;
    double saved = 0.0;
    for (int r = 0; r < j; ++r)
    {
      ndu[j][r] = right[r + 1] + left[j - r];
      const double temp = ndu[r][j - 1] / ndu[j][r];
      ndu[r][j] = saved + right[r + 1] * temp;
      saved = left[j - r] * temp;
    }
    ndu[j][j] = saved;
  }
}
} // namespace zx::detail
