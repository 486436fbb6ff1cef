#pragma once
#include <zx/brep/ZxBrepModel.h>

#include "distance/ZxDistance.h"

// B-rep model/B-rep model.
class ZX_AVEL_API ZxDistanceBrepBrep : public ZxDistanceBrep
{
public:
  ZxDistanceBrepBrep(const ZxBrepModel& brep1, const ZxBrepModel& brep2) : ZxDistanceBrep(brep1), m_brep2(&brep2) {}
  ZxDistanceBrepBrep(const ZxDistanceBrepBrep& source) = default;
  ~ZxDistanceBrepBrep() override;

  const ZxRepresentationItem& Arg2() const override;
  int Calculate() override;

private:
  const ZxBrepModel* m_brep2;
};
