#pragma once
#include <zx/base/ZxExport.h>
#include <zx/geom/ZxgInterval.h>

// The parameter domain of a surface: umin, vmin, umax, vmax. For a periodic direction the width
// of the domain in that direction is the period. The default domain is empty in both directions,
// like the empty interval (1, -1).
class ZX_KERNEL_API ZxgDomain
{
public:
  ZxgDomain() = default;
  ZxgDomain(double umin_, double vmin_, double umax_, double vmax_) : umin(umin_), vmin(vmin_), umax(umax_), vmax(vmax_) {}
  ZxgDomain(const ZxgInterval& u, const ZxgInterval& v) : umin(u.start), vmin(v.start), umax(u.end), vmax(v.end) {}

  ZxgInterval GetUInterval() const { return ZxgInterval(umin, umax); }
  ZxgInterval GetVInterval() const { return ZxgInterval(vmin, vmax); }
  double UWidth() const { return umax - umin; }
  double VWidth() const { return vmax - vmin; }
  // Valid when umax >= umin and vmax >= vmin (a NaN makes it invalid).
  bool IsValid() const { return umax >= umin && vmax >= vmin; }
  // True when (u, v) lies in the closed domain.
  bool Contains(double u, double v) const { return u >= umin && u <= umax && v >= vmin && v <= vmax; }

  double umin = 1.0;
  double vmin = 1.0;
  double umax = -1.0;
  double vmax = -1.0;
};
static_assert(sizeof(ZxgDomain) == 32, "four doubles");
