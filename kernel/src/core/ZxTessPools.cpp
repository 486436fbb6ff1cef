// Records, point pools and stripes of the tessellation model.
#include <cmath>
#include <cstring>
#include <new>

#include <zx/tess/ZxPoolOfPoints.h>
#include <zx/tess/ZxStripe.h>
#include <zx/tess/ZxTessPrimitives.h>
#include <zx/tess/ZxTessRecords.h>

namespace
{
void AddCorner(const float* p, const ZxMatrix* matrix, ZxgBoundingBox& box)
{
  double q[3] = {p[0], p[1], p[2]};
  TransformPoint(matrix, q, q, true);
  box.AddPoint(q, true);
}

float BitsToFloat(std::uint32_t bits)
{
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

std::uint32_t FloatToBits(float f)
{
  std::uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}
} // namespace

int ZxTriangle::ComputeBox(const ZxTriangle& triangle, const ZxPtr<ZxPoolOfPoints>& pool, ZxgBoundingBox& box,
                           const ZxMatrix* matrix)
{
  box.SetEmpty();
  if (pool.IsNull())
    return -1;
  for (const ZxVertexRef& corner : triangle.corners)
  {
    const float* p = pool->GetPoint(corner.point);
    if (p == nullptr)
    {
      box.SetEmpty();
      return -1;
    }
    AddCorner(p, matrix, box);
  }
  return 0;
}

int ZxTriangleNoNormal::ComputeNormal(ZxTriangleNoNormal& triangle, const ZxPoolOfPoints& pool)
{
  const float* p[3];
  for (int i = 0; i < 3; ++i)
  {
    p[i] = pool.GetPoint(triangle.corners[i]);
    if (p[i] == nullptr)
      return -1;
  }
  const double u[3] = {double(p[1][0]) - p[0][0], double(p[1][1]) - p[0][1], double(p[1][2]) - p[0][2]};
  const double v[3] = {double(p[2][0]) - p[0][0], double(p[2][1]) - p[0][1], double(p[2][2]) - p[0][2]};
  ZxgVector3d n(u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]);
  n.Normalize();  // a degenerate triangle gets (0, 0, 0)
  for (int i = 0; i < 3; ++i)
    triangle.words[i] = FloatToBits(float(n[i]));
  return 0;
}

ZxgVector3d ZxTriangleNoNormal::GetNormal() const
{
  return ZxgVector3d(BitsToFloat(words[0]), BitsToFloat(words[1]), BitsToFloat(words[2]));
}

const float* ZxTriangleFan::GetPointCoordinates(const ZxTriangleFan& fan, int vertex, const ZxPoolOfPoints& pool)
{
  if (vertex < 0 || std::uint32_t(vertex) >= fan.vertices.GetCount())
    return nullptr;
  return pool.GetPoint(fan.vertices[vertex].point);
}

// Pools.

int ZxPoolOfPoints::GetType() const
{
  return ZxTypeId_PoolOfPoints;
}

bool ZxPoolOfPoints::IsKindOf(int typeId) const
{
  return typeId == ZxTypeId_PoolOfPoints || ZxMemoryManageableObject::IsKindOf(typeId);
}

ZxPoolOfPoints* ZxPoolOfPoints::Clone() const
{
  ZxPoolOfPoints* copy = new ZxPoolOfPoints;
  if (copy == nullptr)
    return nullptr;
  copy->leadingInt0 = leadingInt0;
  copy->leadingInt1 = leadingInt1;
  copy->word = word;
  copy->m_coordinates = m_coordinates;
  return copy;
}

int ZxPoolOfPoints::Transform(const ZxMatrix& matrix)
{
  ZxTArray<float>& coordinates = GetCoordinatesForWriting();
  float* c = coordinates.GetData();
  const std::uint32_t count = coordinates.GetCount() / 3;
  for (std::uint32_t i = 0; i < count; ++i)
  {
    double p[3] = {c[3 * i], c[3 * i + 1], c[3 * i + 2]};
    TransformPoint(&matrix, p, p, true);
    for (int k = 0; k < 3; ++k)
      c[3 * i + k] = float(p[k]);
  }
  return 0;
}

const float* ZxPoolOfPoints::GetPoint(std::uint32_t offset) const
{
  if (offset % 3 != 0 || std::uint64_t(offset) + 3 > m_coordinates.GetCount())
    return nullptr;
  return m_coordinates.GetData() + offset;
}

std::uint32_t ZxPoolOfPoints::AddPoint(float x, float y, float z)
{
  ZxTArray<float>& coordinates = GetCoordinatesForWriting();
  const std::uint32_t offset = coordinates.GetCount();
  coordinates.Add(x);
  coordinates.Add(y);
  coordinates.Add(z);
  return offset;
}

ZxTArray<float>& ZxPoolOfPoints::GetCoordinatesForWriting()
{
  if (m_borrowed)
    OwnCoordinates();
  return m_coordinates;
}

void ZxPoolOfPoints::BorrowCoordinates(float* coordinates, std::uint32_t count, ZxgCountedObject* owner)
{
  if (m_borrowed)
    m_coordinates.Forget();
  m_coordinates.Borrow(coordinates, count, count);
  m_borrowed = true;
  m_owner = owner;
}

void ZxPoolOfPoints::OwnCoordinates()
{
  ZxTArray<float> own(m_coordinates);  // a copy in storage of the pool's own
  m_coordinates.Forget();
  m_coordinates = std::move(own);
  m_borrowed = false;
  m_owner.Release();
}

int ZxNormalizedPoolOfPoints::GetType() const
{
  return ZxTypeId_NormalizedPoolOfPoints;
}

bool ZxNormalizedPoolOfPoints::IsKindOf(int typeId) const
{
  return typeId == ZxTypeId_NormalizedPoolOfPoints || ZxPoolOfPoints::IsKindOf(typeId);
}

ZxPoolOfPoints* ZxNormalizedPoolOfPoints::Clone() const
{
  ZxNormalizedPoolOfPoints* copy = new ZxNormalizedPoolOfPoints;
  if (copy == nullptr)
    return nullptr;
  copy->leadingInt0 = leadingInt0;
  copy->leadingInt1 = leadingInt1;
  copy->word = word;
  copy->m_coordinates = m_coordinates;
  copy->m_normals = m_normals;
  return copy;
}

int ZxNormalizedPoolOfPoints::Transform(const ZxMatrix& matrix)
{
  ZxPoolOfPoints::Transform(matrix);
  ZxTArray<float>& normals = GetNormalsForWriting();
  float* n = normals.GetData();
  const std::uint32_t count = normals.GetCount() / 3;
  for (std::uint32_t i = 0; i < count; ++i)
  {
    ZxgVector3d v(n[3 * i], n[3 * i + 1], n[3 * i + 2]);
    TransformPoint(&matrix, v.AsArray(), v.AsArray(), false);
    v.Normalize();
    for (int k = 0; k < 3; ++k)
      n[3 * i + k] = float(v[k]);
  }
  return 0;
}

ZxTArray<float>& ZxNormalizedPoolOfPoints::GetNormalsForWriting()
{
  if (m_borrowed)
    OwnCoordinates();
  return m_normals;
}

void ZxNormalizedPoolOfPoints::BorrowCoordinates(float* coordinates, std::uint32_t count, float* normals,
                                                 std::uint32_t normalCount, ZxgCountedObject* owner)
{
  if (m_borrowed)
    m_normals.Forget();
  ZxPoolOfPoints::BorrowCoordinates(coordinates, count, owner);
  m_normals.Borrow(normals, normalCount, normalCount);
}

void ZxNormalizedPoolOfPoints::OwnCoordinates()
{
  ZxTArray<float> own(m_normals);
  m_normals.Forget();
  m_normals = std::move(own);
  ZxPoolOfPoints::OwnCoordinates();
}

// Stripes.

int ZxStripe::ComputeBox(const ZxPoolOfPoints& pool, ZxgBoundingBox& box, const ZxMatrix* matrix) const
{
  box.SetEmpty();
  for (std::uint32_t offset : indices)
  {
    const float* p = pool.GetPoint(offset);
    if (p != nullptr)
      AddCorner(p, matrix, box);
  }
  return box.IsValid() ? 0 : -1;
}
