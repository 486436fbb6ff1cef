#pragma once
#include <zx/brep/ZxBrepModel.h>

#include "distance/ZxDistance.h"

// Computations whose first item is a poly-B-rep model.
class ZX_AVEL_API ZxDistancePolyBrep : public ZxDistance
{
public:
  // Item 1 must be a poly-B-rep model (else -1); item 2 tested as point (reversed), poly-B-rep
  // model, curve (reversed), B-rep model.
  static int Calculate(const ZxRepresentationItem& polyBrep, const ZxRepresentationItem& item2,
                       const ZxDistanceParameters& parameters, ZxSArray<ZxDistanceResult>& results);

  ZxDistancePolyBrep(const ZxDistancePolyBrep& source) = default;
  ~ZxDistancePolyBrep() override;
  const ZxRepresentationItem& Arg1() const override;

protected:
  explicit ZxDistancePolyBrep(const ZxRepresentationItem& polyBrep) : m_polyBrep(&polyBrep) {}
  const ZxRepresentationItem& PolyBrep() const { return *m_polyBrep; }

private:
  const ZxRepresentationItem* m_polyBrep;
};

// Poly-B-rep model/poly-B-rep model.
class ZX_AVEL_API ZxDistancePolyBrepPolyBrep : public ZxDistancePolyBrep
{
public:
  ZxDistancePolyBrepPolyBrep(const ZxRepresentationItem& polyBrep1, const ZxRepresentationItem& polyBrep2)
    : ZxDistancePolyBrep(polyBrep1), m_polyBrep2(&polyBrep2)
  {
  }
  ZxDistancePolyBrepPolyBrep(const ZxDistancePolyBrepPolyBrep& source) = default;
  ~ZxDistancePolyBrepPolyBrep() override;

  const ZxRepresentationItem& Arg2() const override;
  int Calculate() override;

private:
  const ZxRepresentationItem* m_polyBrep2;
};

// Poly-B-rep model/B-rep model.
class ZX_AVEL_API ZxDistancePolyBrepBrep : public ZxDistancePolyBrep
{
public:
  ZxDistancePolyBrepBrep(const ZxRepresentationItem& polyBrep, const ZxBrepModel& brep)
    : ZxDistancePolyBrep(polyBrep), m_brep(&brep)
  {
  }
  ZxDistancePolyBrepBrep(const ZxDistancePolyBrepBrep& source) = default;
  ~ZxDistancePolyBrepBrep() override;

  const ZxRepresentationItem& Arg2() const override;
  int Calculate() override;

private:
  const ZxBrepModel* m_brep;
};
