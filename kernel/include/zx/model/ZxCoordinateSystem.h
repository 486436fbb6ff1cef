#pragma once
#include <zx/base/ZxExport.h>
#include <zx/containers/ZxPtr.h>
#include <zx/model/ZxStep.h>
#include <zx/model/ZxTransformation3d.h>

// A coordinate system of a model: the frame its geometry is given in, placed in the world by a
// transformation (counted; may be null, then the frame is the world's). Items that carry a
// coordinate system share it by counted handles.
class ZX_KERNEL_API ZxCoordinateSystem : public ZxStep
{
public:
  ZxCoordinateSystem() = default;
  explicit ZxCoordinateSystem(ZxTransformation3d* transformation) : m_transformation(transformation) {}
  ZxCoordinateSystem(const ZxCoordinateSystem&) = default;
  ZxCoordinateSystem& operator=(const ZxCoordinateSystem&) = default;
  ~ZxCoordinateSystem() override;

  int GetType() const override { return ZxTypeId_CoordinateSystem; }
  bool IsKindOf(int typeId) const override { return typeId == ZxTypeId_CoordinateSystem || ZxStep::IsKindOf(typeId); }

  // The transformation (null when there is none) and a further counted handle of it.
  ZxTransformation3d* GetTransformation() const { return m_transformation.Get(); }
  ZxPtr<ZxTransformation3d> GetTransformationHandle() const { return m_transformation; }
  void SetTransformation(ZxTransformation3d* transformation) { m_transformation = transformation; }

private:
  ZxPtr<ZxTransformation3d> m_transformation;
};
