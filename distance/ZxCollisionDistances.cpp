#include <cfloat>

#include <zx/brep/ZxFaceMap.h>

#include "distance/ZxDistance.h"

int ZxDistance::ComputeCollisionDistances(ZxFaceMap*, ZxFaceMap*, int, const ZxAnyTessDataPointer*,
                                          const ZxAnyTessDataPointer*, ZxCartesianTransformation3d*,
                                          ZxCartesianTransformation3d*, int, int)
{
  return -1;
}

int ZxDistance::ComputeRealMinimumDistancesForCollision(ZxArrayOfDistances&, ZxFaceMap&, ZxFaceMap&, int, int, double,
                                                        bool& found, double& distance, ZxgVector3d&, ZxgVector3d&)
{
  found = false;
  distance = DBL_MAX;
  return -1;
}
