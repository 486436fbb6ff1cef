// Default answers of the exact face distances: a face without exact geometry has none.
#include <zx/brep/ZxTopology.h>
#include <zx/containers/ZxTStructArray.h>

int ZxFace::ComputeDistanceToPoint(const double*, double, ZxTStructArray<ZxgVector3d>&) const
{
  return -1;
}

int ZxFace::ComputeDistanceToFace(const ZxFace&, double, ZxTStructArray<ZxgVector3d>&) const
{
  return -1;
}
