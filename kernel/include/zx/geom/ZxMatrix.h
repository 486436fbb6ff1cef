#pragma once
#include <zx/base/ZxExport.h>

class ZxgAxis2Placement;

// The kernel's polymorphic 4 x 4 matrix: sixteen doubles m[0] ... m[15] in row order, used with
// row vectors: (x, y, z) maps to (x*m0 + y*m4 + z*m8 + m12, x*m1 + y*m5 + z*m9 + m13,
// x*m2 + y*m6 + z*m10 + m14). A null matrix pointer means the identity wherever one is taken.
class ZX_KERNEL_API ZxMatrix
{
public:
  ZxMatrix() { SetIdentity(); }
  ZxMatrix(const ZxMatrix& source) = default;
  explicit ZxMatrix(const double values[16])
  {
    for (int i = 0; i < 16; ++i)
      m[i] = values[i];
  }
  virtual ~ZxMatrix() = default;

  // Copies the sixteen doubles of source and answers a copy of this matrix.
  ZxMatrix operator=(const ZxMatrix& source)
  {
    for (int i = 0; i < 16; ++i)
      m[i] = source.m[i];
    return *this;
  }

  void SetIdentity()
  {
    for (int i = 0; i < 16; ++i)
      m[i] = (i % 5 == 0) ? 1.0 : 0.0;
  }

  // True when every element of the two matrices differs by at most tolerance.
  bool IsEqual(const ZxMatrix& other, double tolerance) const;
  // Inverts this matrix in place (all sixteen elements): 0, or -1 (unchanged) when it is
  // singular, that is when its determinant is at most 1e-15 times the product of the lengths of
  // its four rows (a scale-free test: a small uniform scale or a far translation still inverts).
  int Invert();
  // This matrix becomes m x this: a point moved by the result is moved first by m, then by the
  // former this. The former this is copied into the kernel's scratch matrix first, so m may be
  // this itself. Answers this.
  ZxMatrix& PreMultiply(const ZxMatrix& m);
  // This matrix becomes the inverse of source: 0, or -1 (this matrix unchanged) when source is
  // singular (as for Invert).
  int SetInverse(const ZxMatrix& source)
  {
    ZxMatrix inverse(source);
    if (inverse.Invert() != 0)
      return -1;
    for (int i = 0; i < 16; ++i)
      m[i] = inverse.m[i];
    return 0;
  }

  // The placement and the three scale factors this matrix describes: the location (m12, m13, m14),
  // the X, Y and Z axes the unit directions of rows 0, 1 and 2 (the images of the unit vectors)
  // and the factors their lengths. Answers 0 when the placement with the first factor reproduces
  // the matrix (rows orthogonal and of one length, last column 0, 0, 0, 1, within 1e-9 relative):
  // a rotation, mirrored or not, with a uniform scale; 1 when the matrix is another map (both are
  // still set, and do not reproduce it); -1, both unchanged, when a row has no length or is not
  // finite.
  int GetPlacementAndScale(ZxgAxis2Placement& placement, double scale[3]) const;

  double& operator[](int i) { return m[i]; }
  double operator[](int i) const { return m[i]; }

  double m[16];
};

// The kernel's process-global scratch matrix (one 4 x 4 product at a time, on one thread). Made
// on first use, so that nothing runs when the library is loaded.
ZX_KERNEL_API ZxMatrix& g_ZxScratchMatrix();

// out = in times the matrix (row vectors); the translation m12, m13, m14 is added only when
// isPoint is set. in and out may be the same array. A null matrix is the identity.
inline void TransformPoint(const ZxMatrix* matrix, const double in[3], double out[3], bool isPoint)
{
  if (matrix == nullptr)
  {
    out[0] = in[0];
    out[1] = in[1];
    out[2] = in[2];
    return;
  }
  const double* m = matrix->m;
  const double x = in[0], y = in[1], z = in[2];
  out[0] = x * m[0] + y * m[4] + z * m[8];
  out[1] = x * m[1] + y * m[5] + z * m[9];
  out[2] = x * m[2] + y * m[6] + z * m[10];
  if (isPoint)
  {
    out[0] += m[12];
    out[1] += m[13];
    out[2] += m[14];
  }
}
inline void TransformPoint(const ZxMatrix& matrix, const double in[3], double out[3], bool isPoint)
{
  TransformPoint(&matrix, in, out, isPoint);
}
