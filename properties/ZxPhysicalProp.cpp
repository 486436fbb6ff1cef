#include "properties/ZxPhysicalProp.h"

ZxPhysPropResult::ZxPhysPropResult(const wchar_t* name, double unit) : m_name(name)
{
  Init();
  Unit(unit);
}

ZxPhysPropResult::ZxPhysPropResult(const ZxPhysPropResult& source) : ZxMemoryManageableObject()
{
  *this = source;
}

ZxPhysPropResult& ZxPhysPropResult::operator=(const ZxPhysPropResult& source)
{
  if (this == &source)
    return *this;
  m_name = source.m_name;  // shared, counted
  m_surface = source.m_surface;
  m_projectedSurface = source.m_projectedSurface;
  m_volume = source.m_volume;
  m_density = source.m_density;
  m_gravityCenter = source.m_gravityCenter;
  for (int i = 0; i < 2; ++i)
  {
    m_staticMoment[i] = source.m_staticMoment[i];
    m_inertiaTensor[i] = source.m_inertiaTensor[i];
  }
  m_principalMoments = source.m_principalMoments;
  for (int i = 0; i < 3; ++i)
    m_principalDirections[i] = source.m_principalDirections[i];
  m_computePoint = source.m_computePoint;
  m_unit = source.m_unit;
  m_filled = source.m_filled;
  return *this;
}

ZxPhysPropResult::~ZxPhysPropResult() = default;

void ZxPhysPropResult::Init()
{
  m_surface = m_projectedSurface = m_volume = 0.0;
  m_gravityCenter = ZxgVector3d();
  for (int i = 0; i < 2; ++i)
    m_staticMoment[i] = m_inertiaTensor[i] = ZxgVector3d();
  m_principalMoments = ZxgVector3d();
  for (ZxgVector3d& d : m_principalDirections)
    d = ZxgVector3d();
  m_computePoint.Init(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 0, 0), ZxgVector3d(0, 1, 0), 0);
  m_unit = -1.0;
  m_filled = 0;
}

void ZxPhysPropResult::GravityCenter(const ZxgVector3d& c)
{
  m_gravityCenter = c;
  m_filled |= ZxPhysProp_GravityCenter;
}

void ZxPhysPropResult::StaticMoment(const ZxgVector3d& a, const ZxgVector3d& b)
{
  m_staticMoment[0] = a;
  m_staticMoment[1] = b;
  m_filled |= ZxPhysProp_StaticMoment;
}

void ZxPhysPropResult::InertiaTensor(const ZxgVector3d& a, const ZxgVector3d& b)
{
  m_inertiaTensor[0] = a;
  m_inertiaTensor[1] = b;
  m_filled |= ZxPhysProp_InertiaTensor;
}

bool ZxPhysPropResult::ComputePoint(const ZxgVector3d& origin, const ZxgVector3d& xDirection,
                                    const ZxgVector3d& yDirection)
{
  if (m_computePoint.Init(origin, xDirection, yDirection, 0) != 0)
    return false;
  m_filled |= ZxPhysProp_ComputePoint;
  return true;
}

bool ZxPhysPropResult::PrincipalValuesReady()
{
  if ((m_filled & ZxPhysProp_InertiaTensor) == 0)
    return false;
  if ((m_filled & ZxPhysProp_PrincipalMoments) == 0 && ComputePrincipalMoments() != 0)
    return false;
  return true;
}

bool ZxPhysPropResult::PrincipalMoment(ZxgVector3d& out)
{
  if (!PrincipalValuesReady())
    return false;
  out = m_principalMoments;
  return true;
}

bool ZxPhysPropResult::PrincipalDirOfInertia(ZxgVector3d* const out)
{
  if (!PrincipalValuesReady())
    return false;
  for (int i = 0; i < 3; ++i)
    out[i] = m_principalDirections[i];
  return true;
}

int ZxPhysicalProp::ComputeProperties(const ZxSArray<ZxPtr<ZxRepresentationItem>>&, const ZxSArray<const ZxModelFile*>&,
                                      ZxSArray<ZxPtr<ZxPhysPropResult>>& results)
{
  m_results = results;
  return 0;
}
