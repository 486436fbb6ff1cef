#pragma once
#include <cfloat>

#include <zx/base/ZxMemoryManageableObject.h>
#include <zx/containers/ZxPtr.h>
#include <zx/model/ZxRepresentationItem.h>

#include "distance/ZxDistanceArrays.h"
#include "foundation/ZxAvelExport.h"

// The answer of the band-face search and the base of the collision-distance record: one record
// per face pair within the band, the smallest triangle distance found, and two box records of the
// bodies that the record holds counted (copies share them; the last holder deletes them).
class ZX_AVEL_API ZxGraphDistanceBandFaceResult : public ZxMemoryManageableObject
{
public:
  ZxGraphDistanceBandFaceResult() = default;
  ZxGraphDistanceBandFaceResult(const ZxGraphDistanceBandFaceResult& source) = default;
  ZxGraphDistanceBandFaceResult& operator=(const ZxGraphDistanceBandFaceResult& source) = default;
  ~ZxGraphDistanceBandFaceResult() override;

  ZxArrayOfDistances& ArrayOfDistances() { return m_arrayOfDistances; }
  const ZxArrayOfDistances& ArrayOfDistances() const { return m_arrayOfDistances; }
  double FirstDistance() const { return m_firstDistance; }
  void SetFirstDistance(double distance) { m_firstDistance = distance; }

  // The box records of body 1 and body 2 (null by default). A record handed to a setter is held
  // counted: an object of count 0 belongs to this result from then on.
  ZxMemoryManageableObject* Boxes1() const { return m_boxes1.Get(); }
  ZxMemoryManageableObject* Boxes2() const { return m_boxes2.Get(); }
  void SetBoxes1(ZxMemoryManageableObject* boxes) { m_boxes1 = boxes; }
  void SetBoxes2(ZxMemoryManageableObject* boxes) { m_boxes2 = boxes; }

  // False when the array is empty or its first record is not exact (flags 8); else d = the
  // exact distance of the first record and true. d is written only on success.
  bool GetRealFirstDistance(double& d) const;

private:
  ZxArrayOfDistances m_arrayOfDistances{1};
  double m_firstDistance = DBL_MAX;
  ZxPtr<ZxMemoryManageableObject> m_boxes1;
  ZxPtr<ZxMemoryManageableObject> m_boxes2;
};

// The record of the collision-distance mode: the band-face result and a collision kind (0).
class ZX_AVEL_API ZxCollisionDistanceResult : public ZxGraphDistanceBandFaceResult
{
public:
  ZxCollisionDistanceResult() = default;
  ZxCollisionDistanceResult(const ZxCollisionDistanceResult& source) = default;
  ZxCollisionDistanceResult& operator=(const ZxCollisionDistanceResult& source) = default;
  ~ZxCollisionDistanceResult() override;

  int CollisionKind() const { return m_collisionKind; }
  void SetCollisionKind(int kind) { m_collisionKind = kind; }

private:
  int m_collisionKind = 0;
};

// One minimum distance: the value, the two witness items (new point items in model space, without
// placement), whether the clearance limit was not respected, the two band items and the
// collision-distance record. The handles are shared by copies; the caller owns the items through
// its result array.
class ZX_AVEL_API ZxDistanceResult : public ZxMemoryManageableObject
{
public:
  // Also the default constructor: 0.0 and null handles.
  explicit ZxDistanceResult(double value = 0.0, const ZxPtr<ZxRepresentationItem>& result1 = nullptr,
                            const ZxPtr<ZxRepresentationItem>& result2 = nullptr,
                            const ZxPtr<ZxCollisionDistanceResult>& collision = nullptr);
  ZxDistanceResult(const ZxDistanceResult& source) = default;
  ZxDistanceResult& operator=(const ZxDistanceResult& source);
  // Releases the collision record, band 2, band 1, witness 2 and witness 1, in this order.
  ~ZxDistanceResult() override;

  double& Result() { return m_value; }
  const double& Result() const { return m_value; }
  const ZxPtr<ZxRepresentationItem>& Result1() const { return m_result1; }
  const ZxPtr<ZxRepresentationItem>& Result2() const { return m_result2; }
  const ZxPtr<ZxRepresentationItem>& BandResult1() const { return m_bandResult1; }
  const ZxPtr<ZxRepresentationItem>& BandResult2() const { return m_bandResult2; }
  const ZxPtr<ZxCollisionDistanceResult>& CollisionResult() const { return m_collision; }
  bool IsClearanceRespected() const { return !m_clearanceNotRespected; }
  void SetClearanceNotRespected(bool notRespected) { m_clearanceNotRespected = notRespected; }
  void SetBandResult1(const ZxPtr<ZxRepresentationItem>& item) { m_bandResult1 = item; }
  void SetBandResult2(const ZxPtr<ZxRepresentationItem>& item) { m_bandResult2 = item; }
  void SetCollisionResult(const ZxPtr<ZxCollisionDistanceResult>& collision) { m_collision = collision; }

private:
  double m_value = 0.0;
  ZxPtr<ZxRepresentationItem> m_result1;
  ZxPtr<ZxRepresentationItem> m_result2;
  bool m_clearanceNotRespected = false;
  ZxPtr<ZxRepresentationItem> m_bandResult1;
  ZxPtr<ZxRepresentationItem> m_bandResult2;
  ZxPtr<ZxCollisionDistanceResult> m_collision;
};
