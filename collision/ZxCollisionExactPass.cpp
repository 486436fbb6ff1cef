// The exact face-pair pass of ZxCollisionBrepBrep.
#include "collision/ZxCollision.h"

// Not built yet: the pass answers as it does for items without a single solid.
int ZxCollisionBrepBrep::CalculateExact(ZxCollisionResult& result)
{
  result.Init();
  SetFaceMode(true);
  return -1;
}
