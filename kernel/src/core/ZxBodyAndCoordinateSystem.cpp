/*
 * Keeps a body's placement as a reference object around a transformation and hands it back as a
 * Cartesian transformation, with -1 when there is none of that kind.
 */
#include <zx/brep/ZxBody.h>
#include <zx/model/ZxCoordinateSystem.h>

ZxCoordinateSystem::~ZxCoordinateSystem() = default;

ZxBody::~ZxBody() = default;

void ZxBody::SetTransformation(ZxCartesianTransformation3d* transformation)
{
  m_source = transformation != nullptr ? ZxPtr<ZxPlacementReference>(new ZxPlacementReference(transformation))
                                       : ZxPtr<ZxPlacementReference>();
}

ZxPtr<ZxPlacementReference> GetBodyTransformationSource(const ZxBody* body)
{
  return body != nullptr ? body->GetTransformationSource() : ZxPtr<ZxPlacementReference>();
}

int GetTransformationHandle(const ZxPtr<ZxPlacementReference>& source, ZxPtr<ZxCartesianTransformation3d>& out)
{
  // Comes before the tests, so that an answer of -1 leaves out without the transformation it held
  // earlier.
  out.Release();
  if (source.IsNull())
    return -1;
  ZxTransformation3d* transformation = source->GetTransformation().Get();
  if (transformation == nullptr || !transformation->IsKindOf(ZxTypeId_CartesianTransformation))
    return -1;
  out = static_cast<ZxCartesianTransformation3d*>(transformation);
  return 0;
}
