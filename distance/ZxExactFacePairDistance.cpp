#include "distance/ZxExactFacePairDistance.h"

#include <cfloat>

#include <zx/brep/ZxFaceMap.h>

int ComputeExactFacePairDistance(ZxFaceMap&, ZxFaceMap&, int, int, double, double& distance, ZxgVector3d&,
                                 ZxgVector3d&)
{
  distance = DBL_MAX;
  return -1;
}
