// The tessellation base: coordinates, face records, face boxes.
#include <zx/tess/ZxAnyTessData.h>

ZxAnyTessData::~ZxAnyTessData() = default;

const float* ZxAnyTessData::GetCoordinates() const
{
  return nullptr;
}

std::uint32_t ZxAnyTessData::GetCoordinateCount() const
{
  return 0;
}

const float* ZxAnyTessData::GetNormalArray() const
{
  return nullptr;
}

std::uint32_t ZxAnyTessData::GetNormalCount() const
{
  return 0;
}

const void* ZxAnyTessData::QueryTessDataA() const
{
  return GetCoordinates();
}

const void* ZxAnyTessData::QueryTessDataB() const
{
  return nullptr;
}

const ZxAnySolidFaceTessData* ZxAnyTessData::GetFaceRecords(std::uint32_t& count) const
{
  count = 0;
  return nullptr;
}

int ZxAnyTessData::ComputeBox(ZxgBoundingBox& box, const ZxMatrix* matrix) const
{
  box.SetEmpty();
  const float* coordinates = GetCoordinates();
  const std::uint32_t count = GetCoordinateCount() / 3;
  for (std::uint32_t i = 0; i < count; ++i)
  {
    double p[3] = {coordinates[3 * i], coordinates[3 * i + 1], coordinates[3 * i + 2]};
    TransformPoint(matrix, p, p, true);
    box.AddPoint(p, true);
  }
  return box.IsValid() ? 0 : -1;
}
