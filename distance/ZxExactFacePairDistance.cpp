/*
 * Measures the exact distance between one face of each of two models. Both faces are fetched by
 * index from their maps, DistanceToFace delivers pairs of points, and the closest pair is
 * answered. The interrupt is polled after each of these stages.
 */
#include "distance/ZxExactFacePairDistance.h"

#include <cfloat>
#include <cmath>

#include <zx/brep/ZxFaceMap.h>
#include <zx/brep/ZxTopology.h>
#include <zx/containers/ZxTStructArray.h>

#include "distance/ZxDistanceProgress.h"
#include "foundation/ZxDiagnostics.h"

int ComputeExactFacePairDistance(ZxFaceMap& map1, ZxFaceMap& map2, int faceA, int faceB, double tolerance,
                                 double& distance, ZxgVector3d& point1, ZxgVector3d& point2, bool& interrupted)
{
  // Both outputs are reset first, so a failure leaves DBL_MAX here; point1 and point2 are written
  // only once a pair has been measured.
  distance = DBL_MAX;
  interrupted = false;
  ZxPtr<ZxFace> face1;
  if (map1.GetFace(faceA, face1) != 0 || face1.IsNull())
  {
    DebugTrace(L"ComputeExactFacePairDistance: no exact face %d of solid %d\n", faceA, 1);
    return -1;
  }
  if (DistanceInterrupted())
  {
    // The status is -1 for a failure and for an interrupt alike, so this flag is what tells them
    // apart.
    interrupted = true;
    return -1;
  }
  ZxPtr<ZxFace> face2;
  if (map2.GetFace(faceB, face2) != 0 || face2.IsNull())
  {
    DebugTrace(L"ComputeExactFacePairDistance: no exact face %d of solid %d\n", faceB, 2);
    return -1;
  }
  if (DistanceInterrupted())
  {
    interrupted = true;
    return -1;
  }
  ZxTStructArray<ZxgVector3d> points;
  if (ZxFace::DistanceToFace(*face1, *face2, tolerance, points) != 0)
    return -1;
  if (DistanceInterrupted())
  {
    interrupted = true;
    return -1;
  }
  const std::uint32_t count = points.GetCount();
  if (count == 0)
    return -1;
  double best = DBL_MAX;
  // Points come in twos, the even index for the first face and the odd one for the second: six
  // points make the pairs 0-1, 2-3 and 4-5.
  for (std::uint32_t k = 0; k < count / 2; ++k)
  {
    const ZxgVector3d& p = points[int(2 * k)];
    const ZxgVector3d& q = points[int(2 * k + 1)];
    const double dx = p.x - q.x, dy = p.y - q.y, dz = p.z - q.z;
    const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (d < best)
    {
      best = d;
      point1 = p;
      point2 = q;
      if (d <= tolerance)
        break;
    }
  }
  distance = best;
  return 0;
}

int ComputeExactFacePairDistance(ZxFaceMap& map1, ZxFaceMap& map2, int faceA, int faceB, double tolerance,
                                 double& distance, ZxgVector3d& point1, ZxgVector3d& point2)
{
  bool interrupted = false;
  // The local flag is dropped, so callers of this form see an interrupt as an ordinary -1.
  return ComputeExactFacePairDistance(map1, map2, faceA, faceB, tolerance, distance, point1, point2, interrupted);
}
