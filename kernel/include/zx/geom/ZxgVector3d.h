#pragma once
#include <cmath>

#include <zx/base/ZxExport.h>

// Three doubles x, y, z: a point or a direction.
class ZX_KERNEL_API ZxgVector3d
{
public:
  constexpr ZxgVector3d() = default;
  constexpr ZxgVector3d(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
  explicit ZxgVector3d(const double p[3]) : x(p[0]), y(p[1]), z(p[2]) {}

  // The constant vectors of the geometry library.
  static const ZxgVector3d Origin;
  static const ZxgVector3d UnitX;
  static const ZxgVector3d UnitY;
  static const ZxgVector3d UnitZ;

  // s = x*x + y*y + z*z; when s > 1e-24 the vector is scaled by 1 / sqrt(s) and 0 is answered;
  // otherwise (a NaN too) it becomes (0, 0, 0) and -1 is answered.
  int Normalize()
  {
    const double s = x * x + y * y + z * z;
    if (s > 1e-24)
    {
      const double f = 1.0 / std::sqrt(s);
      x *= f;
      y *= f;
      z *= f;
      return 0;
    }
    x = y = z = 0.0;
    return -1;
  }

  double SquareLength() const { return x * x + y * y + z * z; }
  double Length() const { return std::sqrt(SquareLength()); }
  double Dot(const ZxgVector3d& v) const { return x * v.x + y * v.y + z * v.z; }
  ZxgVector3d Cross(const ZxgVector3d& v) const
  {
    return ZxgVector3d(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x);
  }

  ZxgVector3d operator+(const ZxgVector3d& v) const { return ZxgVector3d(x + v.x, y + v.y, z + v.z); }
  ZxgVector3d operator-(const ZxgVector3d& v) const { return ZxgVector3d(x - v.x, y - v.y, z - v.z); }
  ZxgVector3d operator-() const { return ZxgVector3d(-x, -y, -z); }
  ZxgVector3d operator*(double f) const { return ZxgVector3d(x * f, y * f, z * f); }
  ZxgVector3d& operator+=(const ZxgVector3d& v)
  {
    x += v.x;
    y += v.y;
    z += v.z;
    return *this;
  }
  ZxgVector3d& operator-=(const ZxgVector3d& v)
  {
    x -= v.x;
    y -= v.y;
    z -= v.z;
    return *this;
  }
  bool operator==(const ZxgVector3d& v) const { return x == v.x && y == v.y && z == v.z; }

  double* AsArray() { return &x; }
  const double* AsArray() const { return &x; }
  double& operator[](int i) { return (&x)[i]; }
  double operator[](int i) const { return (&x)[i]; }

  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};
static_assert(sizeof(ZxgVector3d) == 24, "three doubles");

inline ZxgVector3d operator*(double f, const ZxgVector3d& v) { return v * f; }
