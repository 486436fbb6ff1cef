// Records, point pools and stripes of the tessellation model.
#include <cmath>
#include <cstring>
#include <new>
#include <unordered_map>
#include <vector>

#include <zx/tess/ZxPoolOfPoints.h>
#include <zx/tess/ZxStripe.h>
#include <zx/tess/ZxTessPrimitives.h>
#include <zx/tess/ZxTessRecords.h>

namespace
{
// Widens the point to double, transforms it in place as a position (the last argument is false for
// directions) and grows the box. Both ComputeBox methods come through here, so triangles and
// stripes are boxed in the same way.
void AddCorner(const float* p, const ZxMatrix* matrix, ZxgBoundingBox& box)
{
  double q[3] = {p[0], p[1], p[2]};
  TransformPoint(matrix, q, q, true);
  box.AddPoint(q, true);
}

// Copies the bits without converting the number, so 0x3F800000 gives 1.0f. memcpy keeps within the
// aliasing rules, which a pointer cast would break.
float BitsToFloat(std::uint32_t bits)
{
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

// Inverse of BitsToFloat: ComputeNormal stores with it what GetNormal reads back.
std::uint32_t FloatToBits(float f)
{
  std::uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}
} // namespace

// The box is emptied at the start and again when a corner has no point in the pool, so a result of
// -1 never comes with a box around only one or two corners.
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

// Takes the cross product of the edges from corner 0 to corners 1 and 2, so the corner order
// decides the side: (0,0,0), (1,0,0), (0,1,0) gives (0,0,1). A missing point returns -1 before
// anything is written, and the words keep their old values.
int ZxTriangleNoNormal::ComputeNormal(ZxTriangleNoNormal& triangle, const ZxPoolOfPoints& pool)
{
  const float* p[3];
  for (int i = 0; i < 3; ++i)
  {
    p[i] = pool.GetPoint(triangle.corners[i]);
    if (p[i] == nullptr)
      return -1;
  }
  // The first operand is widened before the subtraction, so short edges far from the origin are
  // not rounded to float.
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

// The vertex index counts within the fan, while the pool is addressed by the float offset held in
// that vertex. An index out of range and an offset the pool rejects both give null.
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
  if (copy != nullptr)
    CopyPointsInto(*copy);
  return copy;
}

// Common part of both Clone methods. The borrowed flag and the owner are not carried over; they
// stay as the new pool set them.
void ZxPoolOfPoints::CopyPointsInto(ZxPoolOfPoints& copy) const
{
  copy.leadingInt0 = leadingInt0;
  copy.leadingInt1 = leadingInt1;
  copy.word = word;
  copy.m_coordinates = m_coordinates;
}

int ZxPoolOfPoints::Transform(const ZxMatrix& matrix)
{
  // Borrowed coordinates are copied here before the loop writes, so the lender's floats stay as
  // they were.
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

// Offsets count floats, not points: a pool of 9 floats accepts 0, 3 and 6. The sum is made in 64
// bits because 0xFFFFFFFF is a multiple of 3 and would wrap to 2 in 32 bits, passing the range
// test.
const float* ZxPoolOfPoints::GetPoint(std::uint32_t offset) const
{
  if (offset % 3 != 0 || std::uint64_t(offset) + 3 > m_coordinates.GetCount())
    return nullptr;
  return m_coordinates.GetData() + offset;
}

// Returns the float offset that GetPoint takes, not a point number: the third point added to an
// empty pool gets 6.
std::uint32_t ZxPoolOfPoints::AddPoint(float x, float y, float z)
{
  ZxTArray<float>& coordinates = GetCoordinatesForWriting();
  const std::uint32_t offset = coordinates.GetCount();
  coordinates.Add(x);
  coordinates.Add(y);
  coordinates.Add(z);
  return offset;
}

// Writers must get the array here and not use m_coordinates directly, as this is where a borrowed
// array is replaced by a copy.
ZxTArray<float>& ZxPoolOfPoints::GetCoordinatesForWriting()
{
  if (m_borrowed)
    OwnCoordinates();
  return m_coordinates;
}

void ZxPoolOfPoints::BorrowCoordinates(float* coordinates, std::uint32_t count, ZxgCountedObject* owner)
{
  // A borrowed array must be forgotten before the next one is set, because its storage belongs to
  // the lender and is not the pool's to free.
  if (m_borrowed)
    m_coordinates.Forget();
  m_coordinates.Borrow(coordinates, count, count);
  m_borrowed = true;
  m_owner = owner;
}

// Call only while the coordinates are borrowed. The owner is released last, since the lent floats
// may go away with it and must be copied before.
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
  CopyPointsInto(*copy);
  copy->m_normals = m_normals;
  return copy;
}

// Positions go through the base method; normals are transformed as directions, without
// translation, and brought back to unit length because the matrix may scale.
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

// Either flag leads to OwnCoordinates, so after this call both arrays belong to the pool, even if
// only the normals are to be written.
ZxTArray<float>& ZxNormalizedPoolOfPoints::GetNormalsForWriting()
{
  if (m_borrowed || m_normalsBorrowed)
    OwnCoordinates();
  return m_normals;
}

void ZxNormalizedPoolOfPoints::BorrowCoordinates(float* coordinates, std::uint32_t count, float* normals,
                                                 std::uint32_t normalCount, ZxgCountedObject* owner)
{
  // Only lent normals are forgotten here; the base method does the same for the coordinates and
  // takes the owner, which stands for both arrays.
  if (m_normalsBorrowed)
    m_normals.Forget();
  ZxPoolOfPoints::BorrowCoordinates(coordinates, count, owner);
  m_normals.Borrow(normals, normalCount, normalCount);  // frees normals of the pool's own
  m_normalsBorrowed = true;
}

void ZxNormalizedPoolOfPoints::OwnCoordinates()
{
  // Each array is copied only when it is borrowed: the coordinates may be borrowed while the
  // normals are the pool's own.
  if (m_normalsBorrowed)
  {
    // The normals are copied before the base method runs, because that releases the owner that may
    // keep them alive.
    ZxTArray<float> own(m_normals);
    m_normals.Forget();
    m_normals = std::move(own);
    m_normalsBorrowed = false;
  }
  if (m_borrowed)
    ZxPoolOfPoints::OwnCoordinates();
}

// Stripes.

int ZxStripe::ComputeBox(const ZxPoolOfPoints& pool, ZxgBoundingBox& box, const ZxMatrix* matrix) const
{
  box.SetEmpty();
  // Unlike the triangle's box, an offset without a point is skipped. The result is -1 only when
  // the box is still not valid at the end, as for an empty stripe.
  for (std::uint32_t offset : indices)
  {
    const float* p = pool.GetPoint(offset);
    if (p != nullptr)
      AddCorner(p, matrix, box);
  }
  return box.IsValid() ? 0 : -1;
}

// Merging of coincident points.

namespace
{
// Integer coordinates of a grid cell. The hash may give two cells the same value; operator== then
// tells them apart.
struct CellKey
{
  long long x, y, z;
  bool operator==(const CellKey& o) const { return x == o.x && y == o.y && z == o.z; }
};
struct CellHash
{
  std::size_t operator()(const CellKey& k) const
  {
    return std::size_t(k.x * 73856093LL) ^ std::size_t(k.y * 19349663LL) ^ std::size_t(k.z * 83492791LL);
  }
};

// Merges the triples of source into target within tolerance; map gets the offset in target of
// every triple of source.
void MergeTriples(const ZxTArray<float>& source, float tolerance, ZxTArray<float>& target,
                  ZxTArray<std::uint32_t>& map)
{
  const std::uint32_t count = source.GetCount() / 3;
  const float* s = source.GetData();
  map.Reallocate(0);
  map.SetCapacity(count);
  std::unordered_map<CellKey, std::vector<std::uint32_t>, CellHash> cells;
  // With a cell edge equal to the tolerance, two triples within tolerance are at most one cell
  // apart on each axis. A zero tolerance needs some edge to divide by, so it takes 1; t2 is then 0
  // and only equal coordinates merge.
  const double cell = tolerance > 0 ? double(tolerance) : 1.0;
  const double t2 = double(tolerance) * double(tolerance);
  auto key = [&](const float* p) {
    return CellKey{(long long)std::floor(p[0] / cell), (long long)std::floor(p[1] / cell),
                   (long long)std::floor(p[2] / cell)};
  };
  for (std::uint32_t i = 0; i < count; ++i)
  {
    const float* p = s + 3 * i;
    const CellKey k = key(p);
    std::uint32_t found = 0xFFFFFFFFu;
    // Looks through the 27 cells around the triple and stops at the first match, which need not be
    // the nearest.
    for (long long dx = -1; dx <= 1 && found == 0xFFFFFFFFu; ++dx)
      for (long long dy = -1; dy <= 1 && found == 0xFFFFFFFFu; ++dy)
        for (long long dz = -1; dz <= 1 && found == 0xFFFFFFFFu; ++dz)
        {
          const auto it = cells.find(CellKey{k.x + dx, k.y + dy, k.z + dz});
          if (it == cells.end())
            continue;
          for (std::uint32_t offset : it->second)
          {
            const float* q = target.GetData() + offset;
            const double ex = double(p[0]) - q[0], ey = double(p[1]) - q[1], ez = double(p[2]) - q[2];
            // Distances are measured to the triple kept in target, so merging does not chain. With
            // tolerance 0.5 and x values 0, 0.4 and 0.8, the second joins the first, but the third
            // is 0.8 away from it and is added; the map is 0, 0, 3.
            if (ex * ex + ey * ey + ez * ez <= t2)
            {
              found = offset;
              break;
            }
          }
        }
    if (found == 0xFFFFFFFFu)
    {
      found = target.GetCount();
      target.Add(p[0]);
      target.Add(p[1]);
      target.Add(p[2]);
      cells[k].push_back(found);
    }
    map.Add(found);
  }
}
} // namespace

// The maps are indexed by triple number and hold float offsets into out. The normal map stays
// empty unless both pools carry normals.
int ZxPoolOfPoints::MergeCoincidentPoints(const ZxPoolOfPoints& pool, float tolerance, float normalTolerance,
                                          ZxTArray<std::uint32_t>& pointMap, ZxTArray<std::uint32_t>& normalMap,
                                          ZxPoolOfPoints& out)
{
  // The negated comparisons also reject NaN. The pool cannot be its own output, because out is
  // emptied before the source is read.
  if (&out == &pool || !(tolerance >= 0) || !(normalTolerance >= 0))
    return -1;
  ZxTArray<float>& target = out.GetCoordinatesForWriting();
  target.SetSize(0);
  MergeTriples(pool.m_coordinates, tolerance, target, pointMap);
  normalMap.Reallocate(0);
  const auto* source = dynamic_cast<const ZxNormalizedPoolOfPoints*>(&pool);
  auto* normalTarget = dynamic_cast<ZxNormalizedPoolOfPoints*>(&out);
  // Old normals of out are dropped even when the source has none, so they cannot remain beside the
  // new points.
  if (normalTarget != nullptr)
    normalTarget->GetNormalsForWriting().SetSize(0);
  if (source != nullptr && normalTarget != nullptr)
    MergeTriples(source->GetNormals(), normalTolerance, normalTarget->GetNormalsForWriting(), normalMap);
  return 0;
}
