#pragma once
// Pieces of the collision-distance mode of the model pairs (ZxDistance::ComputeCollisionDistances
// and ZxDistance::ComputeRealMinimumDistancesForCollision are declared with ZxDistance).
#include <zx/base/ZxMemoryManageableObject.h>
#include <zx/containers/ZxSArray.h>
#include <zx/geom/ZxgBoundingBox.h>

#include "foundation/ZxAvelExport.h"

// The box record of one body that a collision-distance record holds as Boxes1 or Boxes2: the
// body's face boxes and their union, in the common frame of the search. Filled when the band
// holds no face pair, for the test of one solid inside the other.
class ZX_AVEL_API ZxCollisionDistanceBoxes : public ZxMemoryManageableObject
{
public:
  ZxCollisionDistanceBoxes() = default;
  ZxCollisionDistanceBoxes(const ZxCollisionDistanceBoxes&) = default;
  ZxCollisionDistanceBoxes& operator=(const ZxCollisionDistanceBoxes&) = default;
  ~ZxCollisionDistanceBoxes() override;

  ZxgBoundingBox totalBox;
  ZxSArray<ZxgBoundingBox> faceBoxes;
};
