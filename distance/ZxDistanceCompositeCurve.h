/*
 * Declares four distance requests that differ in which side is composite and in where the second
 * item is kept. The point request hands both items to its base, while the other three store the
 * second as a plain pointer and answer it through Arg2. Calculate first empties m_results, then
 * returns 0 when some segment or segment pair gave an answer and -1 otherwise.
 */
#pragma once
#include <zx/model/ZxCurveItem.h>
#include <zx/model/ZxPoint.h>

#include "distance/ZxDistance.h"
#include "distance/ZxDistancePointCurve.h"

// The composite-curve computations measure a composite curve segment by segment through nested
// distance requests.

// Point/composite curve.
class ZX_AVEL_API ZxDistancePointCompositeCurve : public ZxDistancePointCurve
{
public:
  ZxDistancePointCompositeCurve(const ZxPoint& point, const ZxCurve& composite) : ZxDistancePointCurve(point, composite)
  {
  }
  ZxDistancePointCompositeCurve(const ZxDistancePointCompositeCurve& source) = default;
  ~ZxDistancePointCompositeCurve() override;

  int Calculate() override;
};

// Curve/composite curve.
class ZX_AVEL_API ZxDistanceCurveCompositeCurve : public ZxDistanceCurve
{
public:
  ZxDistanceCurveCompositeCurve(const ZxCurve& curve, const ZxCurve& composite)
    : ZxDistanceCurve(curve), m_composite(&composite)
  {
  }
  ZxDistanceCurveCompositeCurve(const ZxDistanceCurveCompositeCurve& source) = default;
  ~ZxDistanceCurveCompositeCurve() override;

  const ZxRepresentationItem& Arg2() const override;
  int Calculate() override;

private:
  // Not owned: this is the address of the constructor's argument, so the item must outlive this
  // object and its copies, which share the pointer.
  const ZxCurve* m_composite;
};

// Composite curve/composite curve.
class ZX_AVEL_API ZxDistanceCompositeCurveCompositeCurve : public ZxDistanceCompositeCurve
{
public:
  ZxDistanceCompositeCurveCompositeCurve(const ZxCurve& composite1, const ZxCurve& composite2)
    : ZxDistanceCompositeCurve(composite1), m_composite2(&composite2)
  {
  }
  ZxDistanceCompositeCurveCompositeCurve(const ZxDistanceCompositeCurveCompositeCurve& source) = default;
  ~ZxDistanceCompositeCurveCompositeCurve() override;

  const ZxRepresentationItem& Arg2() const override;
  // Measures every segment of the first against every segment of the second, so 3 and 4 segments
  // give up to 12 nested requests. On equal minima the last pair's answers stay, whereas the other
  // requests keep the first segment's.
  int Calculate() override;

private:
  const ZxCurve* m_composite2;
};

// Composite curve/B-rep or poly-B-rep model.
class ZX_AVEL_API ZxDistanceCompositeCurveBrep : public ZxDistanceCompositeCurve
{
public:
  ZxDistanceCompositeCurveBrep(const ZxCurve& composite, const ZxRepresentationItem& model)
    : ZxDistanceCompositeCurve(composite), m_model(&model)
  {
  }
  ZxDistanceCompositeCurveBrep(const ZxDistanceCompositeCurveBrep& source) = default;
  ~ZxDistanceCompositeCurveBrep() override;

  const ZxRepresentationItem& Arg2() const override;
  int Calculate() override;

private:
  const ZxRepresentationItem* m_model;
};
