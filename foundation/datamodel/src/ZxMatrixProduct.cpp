/*
 * Replaces a 4x4 matrix by the product of m and itself, in that order, reading the old elements
 * from a copy in one static scratch matrix that all calls share.
 */
#include <zx/geom/ZxMatrix.h>

ZxMatrix& g_ZxScratchMatrix()
{
  static ZxMatrix scratch;
  return scratch;
}

ZxMatrix& ZxMatrix::PreMultiply(const ZxMatrix& m)
{
  ZxMatrix& s = g_ZxScratchMatrix();
  // Filling the scratch would overwrite m, so m is copied first; the copy is another object, so
  // this recurses just once.
  if (&m == &s)
  {
    const ZxMatrix copy(m);
    return PreMultiply(copy);
  }
  for (int i = 0; i < 16; ++i)
    s.m[i] = this->m[i];
  // m may be this: read its elements from the copy then.
  const double* a = (&m == this) ? s.m : m.m;
  for (int r = 0; r < 4; ++r)
  {
    for (int c = 0; c < 4; ++c)
    {
      this->m[4 * r + c] = a[4 * r + 0] * s.m[0 + c] + a[4 * r + 1] * s.m[4 + c] + a[4 * r + 2] * s.m[8 + c] +
                           a[4 * r + 3] * s.m[12 + c];
    }
  }
  return *this;
}
