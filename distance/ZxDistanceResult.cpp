/*
 * Implements the lifetime and assignment of the distance records, plus the reading of an exact
 * distance from a band-face result. The records hold their parts through counted handles, so
 * assigning or destroying one record changes counts and leaves parts held elsewhere alive.
 */
#include "distance/ZxDistanceResult.h"

ZxGraphDistanceBandFaceResult::~ZxGraphDistanceBandFaceResult()
{
  m_boxes1.Release();
  m_boxes2.Release();
}

bool ZxGraphDistanceBandFaceResult::GetRealFirstDistance(double& d) const
{
  if (m_arrayOfDistances.Size() == 0)
    return false;
  const ZxFacePairDistance& first = m_arrayOfDistances[0];
  // The flags are compared as a whole, so a record with any further bit set does not count as
  // exact. For an exact record the distance is read from lowerBound.
  if (first.flags != ZxFacePairExactDistance)
    return false;
  d = first.lowerBound;
  return true;
}

ZxCollisionDistanceResult::~ZxCollisionDistanceResult() = default;

ZxDistanceResult::ZxDistanceResult(double value, const ZxPtr<ZxRepresentationItem>& result1,
                                   const ZxPtr<ZxRepresentationItem>& result2,
                                   const ZxPtr<ZxCollisionDistanceResult>& collision)
  : m_value(value), m_result1(result1), m_result2(result2), m_collision(collision)
{
}

ZxDistanceResult& ZxDistanceResult::operator=(const ZxDistanceResult& source)
{
  if (this == &source)
    return *this;
  ZxMemoryManageableObject::operator=(source);
  m_value = source.m_value;
  m_clearanceNotRespected = source.m_clearanceNotRespected;
  m_result1 = source.m_result1;
  m_result2 = source.m_result2;
  m_bandResult1 = source.m_bandResult1;
  m_bandResult2 = source.m_bandResult2;
  m_collision = source.m_collision;
  return *this;
}

ZxDistanceResult::~ZxDistanceResult()
{
  m_collision.Release();
  m_bandResult2.Release();
  m_bandResult1.Release();
  m_result2.Release();
  m_result1.Release();
}
