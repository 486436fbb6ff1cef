// The tessellation pass of ZxCollisionBrepBrep.
#include "collision/ZxCollision.h"

// Not built yet: the pass answers as it does for a tessellation without face records.
int ZxCollisionBrepBrep::ComputeBrepBrepIntersect(ZxCollisionResult& result)
{
  result.Init();
  return -1;
}
