#pragma once
#include <cstdint>

#include <zx/base/ZxExport.h>
#include <zx/base/ZxMemoryManageableObject.h>
#include <zx/containers/ZxPtr.h>
#include <zx/containers/ZxTArray.h>
#include <zx/geom/ZxMatrix.h>

// A pool of points (type 1000085): float coordinates, x, y, z per point; a point is referred to by
// the offset of its x coordinate (three times its index). The coordinates may be borrowed from
// another object (the owner, held counted): a pool never frees, grows or changes borrowed
// coordinates; the writing members first give the pool a copy of its own.
class ZX_KERNEL_API ZxPoolOfPoints : public ZxMemoryManageableObject
{
public:
  ZxPoolOfPoints();
  ZxPoolOfPoints(const ZxPoolOfPoints&) = delete;
  ZxPoolOfPoints& operator=(const ZxPoolOfPoints&) = delete;
  ~ZxPoolOfPoints() override;

  int GetType() const override;
  bool IsKindOf(int typeId) const override;

  // The coordinate count becomes 0 (storage kept; borrowed coordinates are forgotten instead).
  // Answers 0.
  virtual int Clear();
  // A new pool (count 0) with a copy of the points (and normals) of its own; null when the
  // allocation fails.
  virtual ZxPoolOfPoints* Clone() const;
  // Moves every point by matrix (row vectors, with translation). Answers 0.
  virtual int Transform(const ZxMatrix& matrix);

  // Copies the points of pool into out (emptied first) with the points that lie within tolerance
  // of an earlier one merged into it; likewise the normals within normalTolerance when both pools
  // carry normals. pointMap gets, for each point number of pool, the float offset of its point
  // in out; normalMap likewise for the normals (empty without normals). A tolerance of 0 merges
  // equal points only. Answers 0, -1 when out is pool or a tolerance is negative.
  static int MergeCoincidentPoints(const ZxPoolOfPoints& pool, float tolerance, float normalTolerance,
                                   ZxTArray<std::uint32_t>& pointMap, ZxTArray<std::uint32_t>& normalMap,
                                   ZxPoolOfPoints& out);

  std::uint32_t GetPointCount() const { return m_coordinates.GetCount() / 3; }
  const ZxTArray<float>& GetCoordinates() const { return m_coordinates; }
  // The three coordinates at a float offset, or null when the offset is not a point's.
  const float* GetPoint(std::uint32_t offset) const;
  // Appends a point and answers its offset.
  std::uint32_t AddPoint(float x, float y, float z);
  // The coordinate array for writing; borrowed coordinates are copied into storage of the pool's
  // own first.
  ZxTArray<float>& GetCoordinatesForWriting();

  // Borrows count floats of storage that owner keeps alive (the owner is held counted).
  void BorrowCoordinates(float* coordinates, std::uint32_t count, ZxgCountedObject* owner);
  bool IsBorrowed() const { return m_borrowed; }
  ZxgCountedObject* GetOwner() const { return m_owner.Get(); }

  int leadingInt0 = -1;
  int leadingInt1 = -1;
  std::uint32_t word = 0;

protected:
  // Gives the pool copies of its own of every borrowed array.
  virtual void OwnCoordinates();
  // Copies the leading fields and the coordinates into copy (storage of its own).
  void CopyPointsInto(ZxPoolOfPoints& copy) const;

  ZxTArray<float> m_coordinates;
  bool m_borrowed = false;
  ZxPtr<ZxgCountedObject> m_owner;
};

// A pool of points with one normal (three floats) per point (type 1000086).
class ZX_KERNEL_API ZxNormalizedPoolOfPoints : public ZxPoolOfPoints
{
public:
  ZxNormalizedPoolOfPoints() = default;
  ~ZxNormalizedPoolOfPoints() override;

  int GetType() const override;
  bool IsKindOf(int typeId) const override;

  // Both the coordinate and the normal count become 0. Answers 0.
  int Clear() override;
  ZxPoolOfPoints* Clone() const override;
  // Moves the points and turns the normals by the linear part of matrix (normalised again).
  int Transform(const ZxMatrix& matrix) override;

  const ZxTArray<float>& GetNormals() const { return m_normals; }
  ZxTArray<float>& GetNormalsForWriting();
  using ZxPoolOfPoints::BorrowCoordinates;
  // Borrows coordinates and normals that owner keeps alive.
  void BorrowCoordinates(float* coordinates, std::uint32_t count, float* normals, std::uint32_t normalCount,
                         ZxgCountedObject* owner);

protected:
  void OwnCoordinates() override;

  ZxTArray<float> m_normals;
  // The normals are borrowed; the coordinates may be borrowed on their own (m_borrowed).
  bool m_normalsBorrowed = false;
};
