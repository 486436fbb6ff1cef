// The penetration search of ZxCollisionBrepBrep.
#include "collision/ZxCollision.h"

// Not built yet: the search answers as it does when the depth search fails.
int ZxCollisionBrepBrep::ComputePenetration(ZxCollisionResult& result)
{
  result.Init();
  return -1;
}
