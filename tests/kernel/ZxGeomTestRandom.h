#pragma once
// Seeded random coordinates for the geometry tests: reproducible cases in [-1, 1].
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
