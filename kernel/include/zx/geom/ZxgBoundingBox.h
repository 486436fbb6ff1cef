#pragma once
#include <zx/base/ZxExport.h>
#include <zx/geom/ZxgVector3d.h>

class ZxgLine;

// Six doubles: minimum x, y, z, then maximum x, y, z. A box is valid when maximum >= minimum on
// all three axes (a NaN makes it invalid). The default box is the empty box: minimum (1, 0, 0),
// maximum (-1, 0, 0); union and extension keep that convention.
class ZX_KERNEL_API ZxgBoundingBox
{
public:
  ZxgBoundingBox() = default;
  ZxgBoundingBox(const ZxgVector3d& minimum, const ZxgVector3d& maximum) : min(minimum), max(maximum) {}
  ~ZxgBoundingBox() = default;

  bool IsValid() const { return max.x >= min.x && max.y >= min.y && max.z >= min.z; }
  void SetEmpty()
  {
    min = ZxgVector3d(1.0, 0.0, 0.0);
    max = ZxgVector3d(-1.0, 0.0, 0.0);
  }

  // With extend set and a valid box, widens the box to hold p, axis by axis; otherwise the box
  // becomes the single point p. Answers 0.
  int AddPoint(const double p[3], bool extend)
  {
    if (extend && IsValid())
    {
      for (int i = 0; i < 3; ++i)
      {
        if (min[i] > p[i])
          min[i] = p[i];
        else if (p[i] > max[i])
          max[i] = p[i];
      }
    }
    else
    {
      min = ZxgVector3d(p);
      max = ZxgVector3d(p);
    }
    return 0;
  }
  int AddPoint(const ZxgVector3d& p, bool extend = true) { return AddPoint(p.AsArray(), extend); }

  // Union with other. Answers 0 when the result is valid, -1 when it is empty.
  int AddBox(const ZxgBoundingBox& other)
  {
    if (IsValid())
    {
      if (other.IsValid())
      {
        for (int i = 0; i < 3; ++i)
        {
          if (other.min[i] < min[i])
            min[i] = other.min[i];
          if (other.max[i] > max[i])
            max[i] = other.max[i];
        }
      }
    }
    else if (other.IsValid())
    {
      *this = other;
    }
    else
    {
      SetEmpty();
    }
    return IsValid() ? 0 : -1;
  }

  // Entry and exit parameters of an unbounded line through the box: 0 when the line meets it.
  int Intersect(const ZxgLine& line, double& t1, double& t2) const;

  ZxgVector3d min{1.0, 0.0, 0.0};
  ZxgVector3d max{-1.0, 0.0, 0.0};
};
static_assert(sizeof(ZxgBoundingBox) == 48, "six doubles");

// True when, on x, then y, then z, either box is empty on that axis or the two closed intervals
// are apart: boxes that only touch are not disjoint; an empty box is disjoint from every box.
inline bool AreBoxesDisjoint(const ZxgBoundingBox& a, const ZxgBoundingBox& b)
{
  for (int i = 0; i < 3; ++i)
  {
    if (a.min[i] > a.max[i] || b.min[i] > b.max[i] || a.min[i] > b.max[i] || b.min[i] > a.max[i])
      return true;
  }
  return false;
}
