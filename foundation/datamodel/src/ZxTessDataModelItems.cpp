// Members of the kernel's entity, point and tessellation-pointer classes that this library
// carries itself.
#include <zx/model/ZxPoint.h>
#include <zx/model/ZxStep.h>
#include <zx/tess/ZxAnyTessData.h>

ZxStep& ZxStep::operator=(const ZxStep& source)
{
  if (this == &source)
    return *this;
  ZxAllBase::operator=(source);
  ZxgObjectWithAdditionalData::operator=(source);
  // The copy is made before the old record is freed: a failing copy leaves the entity as it was.
  ZxGraphicAttribute* copy =
    source.m_graphicAttribute != nullptr ? new ZxGraphicAttribute(*source.m_graphicAttribute) : nullptr;
  delete m_graphicAttribute;
  m_graphicAttribute = copy;
  return *this;
}

ZxPoint::ZxPoint(double* coordinates) : m_coordinates(coordinates) {}

ZxAnyTessDataPointer::ZxAnyTessDataPointer(const ZxPtr<ZxAnyTessData>& data_, int face_) : data(data_), face(face_)
{
}

ZxAnyTessDataPointer::~ZxAnyTessDataPointer() = default;

int ZxAnyTessDataPointer::GetType() const
{
  return ZxTypeId_AnyTessDataPointer;
}

bool ZxAnyTessDataPointer::IsKindOf(int typeId) const
{
  return typeId == ZxTypeId_AnyTessDataPointer || typeId == ZxTypeId_MemoryManageableObject;
}

std::uint32_t GetAnyTessPointCount(const ZxAnyTessDataPointer* pointer)
{
  if (pointer == nullptr || pointer->data.IsNull())
    return 0;
  return std::uint32_t(std::int32_t(pointer->data->GetCoordinateCount()) / 3);
}
