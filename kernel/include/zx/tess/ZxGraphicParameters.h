#pragma once
#include <zx/base/ZxExport.h>
#include <zx/base/ZxMemoryManageableObject.h>
#include <zx/containers/ZxPtr.h>
#include <zx/geom/ZxgBoundingBox.h>
#include <zx/tess/ZxTessData.h>

// The tolerances handed to the kernel when an item or a face is tessellated. The tessellation
// made with them is delivered into `output`, one element per face.
//
// SHARED OUTPUT: a copy shares the three handles, the output array included, so tessellating
// with two copies of one record delivers both results into the same array.
class ZX_KERNEL_API ZxGraphicParameters : public ZxMemoryManageableObject
{
public:
  // 600.0, the empty box, 0.0, 40.0, 10.0, 0.5, 0, 1, false, false, a null handle, a new empty
  // array of tessellations, a null handle.
  ZxGraphicParameters();
  // The defaults above with a divisor of the box diagonal (the chord height is the diagonal of
  // the item's box divided by it), an angular deflection in degrees and a level of detail kept in
  // int0 (the exact backend's mesher has no setting of its own for it). The face comparison
  // tessellates with (500.0, 20.0, 5): a chord height of 1/500 of each face's box diagonal and at
  // most 20 degrees between neighbouring normals.
  ZxGraphicParameters(double divisor, double angularDeflectionDegrees, int level) : ZxGraphicParameters()
  {
    diagonalDivisor = divisor;
    angularDeflection = angularDeflectionDegrees;
    int0 = level;
  }
  // Every value copied, the three handles shared (counts + 1).
  ZxGraphicParameters(const ZxGraphicParameters& source);
  ZxGraphicParameters& operator=(const ZxGraphicParameters&) = delete;
  ~ZxGraphicParameters() override;

  int GetType() const override { return ZxTypeId_GraphicParameters; }
  bool IsKindOf(int typeId) const override
  {
    return typeId == ZxTypeId_GraphicParameters || ZxMemoryManageableObject::IsKindOf(typeId);
  }

  double diagonalDivisor = 600.0;  // the chord height is the box diagonal divided by it when 0
  ZxgBoundingBox box;
  double chordHeight = 0.0;        // the kernel writes back the chord height it used
  double angularDeflection = 40.0; // degrees
  double value2 = 10.0;
  double value3 = 0.5;
  int int0 = 0;
  int int1 = 1;
  bool flag0 = false;
  bool flag1 = false;
  ZxPtr<ZxgCountedObject> handle0;
  ZxPtr<ZxArrayOfTessData> output;
  ZxPtr<ZxgCountedObject> handle2;
};
