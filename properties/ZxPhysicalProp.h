#pragma once
// Physical properties of model items as the host computed them: one record of results per item,
// with the bits of the results it holds, and the holder of a list of such records. This library
// computes nothing: the records are filled through their setters.
#include <zx/base/ZxMemoryManageableObject.h>
#include <zx/containers/ZxPtr.h>
#include <zx/containers/ZxSArray.h>
#include <zx/containers/ZxTArray.h>
#include <zx/geom/ZxgAxis2Placement.h>
#include <zx/geom/ZxgVector3d.h>
#include <zx/string/ZxString.h>

#include "foundation/ZxAvelExport.h"

class ZxModelFile;
class ZxRepresentationItem;

// Bits of the filled results.
inline constexpr int ZxPhysProp_Volume = 1;
inline constexpr int ZxPhysProp_Surface = 2;
inline constexpr int ZxPhysProp_GravityCenter = 4;
inline constexpr int ZxPhysProp_StaticMoment = 8;
inline constexpr int ZxPhysProp_InertiaTensor = 16;
inline constexpr int ZxPhysProp_PrincipalMoments = 32;
inline constexpr int ZxPhysProp_ComputePoint = 128;
inline constexpr int ZxPhysProp_Unit = 0x100;
inline constexpr int ZxPhysProp_ProjectedSurface = 0x200;

class ZX_AVEL_API ZxPhysPropResult : public ZxMemoryManageableObject
{
public:
  // The name, then Init(), then the unit: the filled fields are exactly the unit's bit.
  ZxPhysPropResult(const wchar_t* name, double unit);
  ZxPhysPropResult(const ZxPhysPropResult& source);
  ZxPhysPropResult& operator=(const ZxPhysPropResult& source);
  ~ZxPhysPropResult() override;

  // Every result zero, the compute point at the origin with the axes x and y, the unit -1 (unset),
  // no bit; the name and the density stay.
  void Init();

  void Volume(const double& v) { Set(m_volume, v, ZxPhysProp_Volume); }
  void Surface(const double& v) { Set(m_surface, v, ZxPhysProp_Surface); }
  void ProjectedSurface(double v) { Set(m_projectedSurface, v, ZxPhysProp_ProjectedSurface); }
  void Unit(const double& v) { Set(m_unit, v, ZxPhysProp_Unit); }
  void Density(const double& v) { m_density = v; }
  void GravityCenter(const ZxgVector3d& c);
  void StaticMoment(const ZxgVector3d& a, const ZxgVector3d& b);
  void InertiaTensor(const ZxgVector3d& a, const ZxgVector3d& b);
  // The point and axes the results are expressed at: false (bit unchanged) when the directions
  // make no frame.
  bool ComputePoint(const ZxgVector3d& origin, const ZxgVector3d& xDirection, const ZxgVector3d& yDirection);

  const ZxString& Name() const { return m_name; }
  const double& Volume() const { return m_volume; }
  const double& Surface() const { return m_surface; }
  const double& ProjectedSurface() const { return m_projectedSurface; }
  const double& Density() const { return m_density; }
  const double& Unit() const { return m_unit; }
  const ZxgVector3d& GravityCenter() const { return m_gravityCenter; }
  const ZxgVector3d* StaticMoment() const { return m_staticMoment; }
  const ZxgVector3d* InertiaTensor() const { return m_inertiaTensor; }
  const ZxgAxis2Placement& ComputePoint() const { return m_computePoint; }
  const int& FilledEntity() const { return m_filled; }
  // Density times volume, whatever the bits.
  double Mass() const { return m_density * m_volume; }

  // The principal moments and directions: false unless the inertia tensor is filled and the
  // principal values are (this library does not compute them).
  bool PrincipalMoment(ZxgVector3d& out);
  bool PrincipalDirOfInertia(ZxgVector3d* const out);
  // Not supported: -1, nothing changed.
  int ComputePrincipalMoments() { return -1; }
  int ComputePrincipalDirections() { return -1; }

private:
  void Set(double& field, double value, int bit)
  {
    field = value;
    m_filled |= bit;
  }
  bool PrincipalValuesReady();

  ZxString m_name;
  double m_surface = 0.0;
  double m_projectedSurface = 0.0;
  double m_volume = 0.0;
  double m_density = 0.0;
  ZxgVector3d m_gravityCenter;
  ZxgVector3d m_staticMoment[2];
  ZxgVector3d m_inertiaTensor[2];
  ZxgVector3d m_principalMoments;
  ZxgVector3d m_principalDirections[3];
  ZxgAxis2Placement m_computePoint;
  double m_unit = -1.0;
  int m_filled = 0;
};

class ZX_AVEL_API ZxPhysicalProp
{
public:
  ZxPhysicalProp() = default;
  ZxPhysicalProp(const ZxPhysicalProp&) = default;
  ZxPhysicalProp& operator=(const ZxPhysicalProp&) = default;
  ~ZxPhysicalProp() = default;

  void SetUnitAndScaleModel(double unit, double scale)
  {
    m_unit = unit;
    m_modelScale = scale;
  }
  // Takes over the caller's results (shared handles): items and files are not read. Answers 0.
  int ComputeProperties(const ZxSArray<ZxPtr<ZxRepresentationItem>>& items, const ZxSArray<const ZxModelFile*>& files,
                        ZxSArray<ZxPtr<ZxPhysPropResult>>& results);

  const ZxSArray<ZxPtr<ZxPhysPropResult>>& GetResults() const { return m_results; }
  double GetUnit() const { return m_unit; }
  double GetModelScale() const { return m_modelScale; }
  // 0 when the object holds a result, else -1.
  int HasResults() const { return Compute(); }

private:
  int Compute() const { return m_results.GetCount() != 0 ? 0 : -1; }

  struct Settings
  {
    bool flags0[3] = {false, false, false};
    int count0 = 3;
    int count1 = 16;
    double value0 = 0.0;
    bool flags1[8] = {true, false, false, true, false, false, true, false};
    double factors[2] = {1.0, 1.0};
    bool flags2[2] = {false, true};
    double values[3] = {0.0, 0.0, 0.0};
    bool flags3[3] = {false, false, false};
  };

  ZxSArray<ZxPtr<ZxPhysPropResult>> m_results;
  ZxTArray<unsigned char> m_bytes;
  Settings m_settings;
  double m_unit = 1.0;
  double m_modelScale = 1.0;
};
