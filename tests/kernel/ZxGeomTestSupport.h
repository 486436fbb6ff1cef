#pragma once
// Helpers of the geometry tests: seeded random coordinates (reproducible cases in [-1, 1]) and a
// brute-force minimiser for reference answers.
#include <algorithm>
#include <random>

#include <zx/geom/ZxgVector3d.h>

struct ZxGeomTestRandom
{
  explicit ZxGeomTestRandom(unsigned seed) : gen(seed) {}
  double operator()() { return dist(gen); }
  ZxgVector3d Point() { return ZxgVector3d((*this)(), (*this)(), (*this)()); }
  std::mt19937 gen;
  std::uniform_real_distribution<double> dist{-1.0, 1.0};
};

// Minimum of a convex function on [0, 1]: a coarse scan, then golden sections around its best
// sample.
template <class F> double ZxGeomMinimizeConvex(F f)
{
  const int n = 64;
  int bestI = 0;
  double best = f(0.0);
  for (int i = 1; i <= n; ++i)
  {
    const double v = f(double(i) / n);
    if (v < best)
    {
      best = v;
      bestI = i;
    }
  }
  double lo = std::max(0.0, (bestI - 1.0) / n), hi = std::min(1.0, (bestI + 1.0) / n);
  for (int k = 0; k < 100; ++k)
  {
    const double m1 = lo + (hi - lo) * 0.381966, m2 = lo + (hi - lo) * 0.618034;
    if (f(m1) < f(m2))
      hi = m2;
    else
      lo = m1;
  }
  return std::min(best, f(0.5 * (lo + hi)));
}
