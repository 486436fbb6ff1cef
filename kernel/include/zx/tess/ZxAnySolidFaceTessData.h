#pragma once
#include <cstdint>

#include <zx/base/ZxExport.h>
#include <zx/containers/ZxSArray.h>
#include <zx/containers/ZxTArray.h>
#include <zx/geom/ZxMatrix.h>
#include <zx/geom/ZxgBoundingBox.h>
#include <zx/tess/ZxTessRecords.h>

// Kinds of the primitives a face record describes (its kindWord).
enum ZxFaceRecordKind : std::uint16_t
{
  ZxFaceRecordKind_Triangles = 0x20,
  ZxFaceRecordKind_Fans = 0x40,
  ZxFaceRecordKind_Strips = 0x80,
};

// Bit of a fan's vertex count: the fan has one normal for all its vertices.
inline constexpr std::uint32_t ZxFaceRecordFanSingleNormal = 0x40000000u;

// The per-face record of a stored tessellation. It describes the face's triangles as entries of
// the tessellation's entry array, starting at firstEntry; an entry is a float offset into the
// coordinates (a point) or the normals (a normal; 0xFFFFFFFF: none).
//   Triangles (0x20): descriptor holds the triangle count of each group; every triangle takes
//     four entries: normal, point 0, point 1, point 2.
//   Strips (0x80): descriptor = {strip count, vertex count of each strip}; every vertex takes two
//     entries, normal then point; triangle k of a strip is made of its vertices k, k + 1, k + 2,
//     the first two swapped for odd k, so that all keep the strip's winding.
//   Fans (0x40): descriptor = {fan count, vertex count of each fan}, the centre first; a count
//     with ZxFaceRecordFanSingleNormal set gives one normal entry and then the points, else every
//     vertex takes two entries, normal then point. Triangle k is (centre, k + 1, k + 2).
// A group (a triangle group, a strip or a fan) belongs to face groupFaces[g] when the record has
// that array, else to the record's faceNumber.
//
// leadingWords {0xFFFF} means no style. The second array holds the record's colour bytes (a
// leading byte, then red, green, blue per point, as the point iterator delivers the points). It
// belongs to the record itself: assignment keeps the target's own, while copies, moves and the
// growth of an array of records carry it.
class ZX_KERNEL_API ZxAnySolidFaceTessData
{
public:
  // Every array empty, every word 0, a default tag, then bit 0 of the flag word set and bit 2
  // cleared (flag word 1).
  ZxAnySolidFaceTessData();
  // A full copy, the second array included.
  ZxAnySolidFaceTessData(const ZxAnySolidFaceTessData& source);
  ZxAnySolidFaceTessData(ZxAnySolidFaceTessData&& source) noexcept;
  // Nothing for self-assignment; otherwise every field in order except the second array, which
  // keeps its own contents.
  ZxAnySolidFaceTessData& operator=(const ZxAnySolidFaceTessData& source);
  // Takes every field, the second array included (used when an array of records grows).
  ZxAnySolidFaceTessData& operator=(ZxAnySolidFaceTessData&& source) noexcept;
  ~ZxAnySolidFaceTessData();

  // A full copy of source into this record, the second array included.
  void CopyFrom(const ZxAnySolidFaceTessData& source);

  // Number of triangles the record describes.
  std::uint32_t GetNumberOfTriangles() const;
  // The corners of triangle index (in record order) as pointers into coordinates; entries is the
  // tessellation's entry array. Answers 0, or -1 when index is not below the triangle count.
  int GetTriangle(const float* coordinates, const void* entries, std::uint32_t index, const float* corners[3]) const;
  // One box per triangle, in record order, under matrix (null: none), widened by nothing; boxes
  // is replaced. Answers 0.
  int ComputeTrianglesBoxes(const float* coordinates, const void* entries, ZxSArray<ZxgBoundingBox>& boxes,
                            const ZxMatrix* matrix, int options) const;

  ZxTArray<std::uint16_t> leadingWords;
  ZxTArray<std::uint8_t> colours;
  std::uint16_t flagWord = 0;
  std::uint32_t words[3] = {0, 0, 0};
  std::uint32_t faceNumber = 0;
  ZxTArray<std::uint16_t> shortArray;
  ZxTArray<std::uint32_t> groupFaces;
  std::uint32_t word4 = 0;
  ZxTArray<std::uint16_t> shortArray2;
  std::uint16_t kindWord = 0;
  std::uint32_t firstEntry = 0;
  ZxTArray<std::uint32_t> descriptor;
  ZxTessTag tag;
  std::uint16_t lastWord = 0;
};
