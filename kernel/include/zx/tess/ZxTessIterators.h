#pragma once
#include <cstdint>

#include <zx/base/ZxExport.h>
#include <zx/tess/ZxAnySolidFaceTessData.h>
#include <zx/tess/ZxAnyTessData.h>

// Answer of the iterators once nothing is left to deliver; 0 means an item was delivered.
inline constexpr std::uint32_t ZxIteratorDone = 0xFFFFFFFFu;

// Reads the triangles of one face record (see ZxAnySolidFaceTessData for the format). Made on a
// record and its tessellation, or set up with Init on a record and the tessellation's two data
// arrays (A the coordinates, B the entries). Iterators are local objects.
class ZX_KERNEL_API ZxAnySolidFaceTessDataIterator
{
public:
  ZxAnySolidFaceTessDataIterator() = default;
  ZxAnySolidFaceTessDataIterator(const ZxAnySolidFaceTessData* record, const ZxAnyTessData* tessellation);
  ZxAnySolidFaceTessDataIterator(const ZxAnySolidFaceTessDataIterator&) = default;
  ZxAnySolidFaceTessDataIterator& operator=(const ZxAnySolidFaceTessDataIterator&) = default;
  virtual ~ZxAnySolidFaceTessDataIterator();

  // Sets the iterator on record with data A (the coordinates) and data B (the entries); the
  // third argument is not used.
  void Init(const ZxAnySolidFaceTessData* record, const void* dataA, const void* unused, const void* dataB);
  // Moves to another record of the same tessellation, at its first triangle.
  void SetFace(const ZxAnySolidFaceTessData* record);
  // The next call delivers the face's first triangle again.
  void Reset();
  // The face of the triangle (or point) delivered last.
  std::uint32_t GetFaceIndex() const { return m_face; }

protected:
  // Entries of the next triangle in ZxTriangle order (point, normal per corner); false at the end.
  bool NextTriangle(std::uint32_t entries[6]);
  // The next point entry of the face, in record order; null at the end.
  const std::uint32_t* NextPoint();
  const float* Point(std::uint32_t offset) const;
  // Up to max triangles as NextTrianglePoints delivers them, three corner pointers each; ended is
  // set once nothing more is delivered. Answers how many were delivered.
  std::uint32_t NextTrianglesPoints(const float** corners, std::uint32_t max, bool& ended);

  const ZxAnySolidFaceTessData* m_record = nullptr;
  const float* m_coordinates = nullptr;
  const std::uint32_t* m_entries = nullptr;
  std::uint32_t m_coordinateCount = 0xFFFFFFFFu;  // bound of the offsets, when known

private:
  std::uint32_t m_group = 0;      // group (triangle group, strip or fan) being read
  std::uint32_t m_inGroup = 0;    // triangle of that group
  std::uint32_t m_cursor = 0;     // entry where that group starts
  std::uint32_t m_descriptor = 0; // descriptor index of the group's count
  std::uint32_t m_pointEntry = 0; // point iteration: entry reached
  std::uint32_t m_face = 0;
};

// Triangles as corner points or corner offsets.
class ZX_KERNEL_API ZxAnyIteratorTriangle : public ZxAnySolidFaceTessDataIterator
{
public:
  using ZxAnySolidFaceTessDataIterator::ZxAnySolidFaceTessDataIterator;
  ~ZxAnyIteratorTriangle() override;

  // The corners of the next triangle as pointers to their three floats: 0 while a triangle is
  // delivered, 0xFFFFFFFF at the end.
  std::uint32_t NextTrianglePoints(const float* corners[3]);
  // The next triangles, up to max, as NextTrianglePoints would deliver them one by one: three
  // corner pointers each into corners; ended is set when the face has no more. Answers how many.
  std::uint32_t NextTrianglesPoints(const float** corners, std::uint32_t max, bool& ended)
  {
    return ZxAnySolidFaceTessDataIterator::NextTrianglesPoints(corners, max, ended);
  }
  // The float offsets of the next triangle's corners: 0 while a triangle is delivered,
  // 0xFFFFFFFF at the end.
  std::uint32_t NextTriangleIndices(std::uint32_t corners[3]);
};

// Triangles with their normals: six entries in ZxTriangle order (point, normal per corner).
class ZX_KERNEL_API ZxAnyIteratorTriangleNormal : public ZxAnySolidFaceTessDataIterator
{
public:
  using ZxAnySolidFaceTessDataIterator::ZxAnySolidFaceTessDataIterator;
  ~ZxAnyIteratorTriangleNormal() override;

  std::uint32_t NextTriangleIndices(std::uint32_t entries[6]);
};

// The point entries of a face in record order (a point shared by several triangles of a
// triangle group comes once per triangle).
class ZX_KERNEL_API ZxAnyIteratorPoint : public ZxAnySolidFaceTessDataIterator
{
public:
  using ZxAnySolidFaceTessDataIterator::ZxAnySolidFaceTessDataIterator;
  ~ZxAnyIteratorPoint() override;

  // The float offset of the next point: 0 while one is delivered, 0xFFFFFFFF at the end.
  std::uint32_t NextPointIndex(const std::uint32_t*& offset);
};
