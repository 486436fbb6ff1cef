#pragma once
#include <zx/base/ZxMemoryManageableObject.h>
#include <zx/containers/ZxPtr.h>
#include <zx/containers/ZxSArray.h>
#include <zx/model/ZxTransformation3d.h>

#include "distance/ZxDistanceParameters.h"
#include "distance/ZxDistanceResult.h"
#include "foundation/ZxAvelExport.h"

class ZxRepresentationItem;
class ZxPoint;
class ZxCurve;
class ZxBrepModel;

// The minimum distance between two model items. ZxDistance::Calculate finds the kinds of both
// items (point, curve, composite curve, poly-B-rep model, B-rep model), runs the one pair class
// that measures that pair of kinds on a local object (exchanging the items, with the swap flag set
// on a copy of the parameters, where only the reverse order has a class) and assigns its results
// to the caller's array. Each pair class says on which item each witness of its results lies.
//
// A host may also build a pair object, hand it parameters with SetParameters, call Calculate and
// read Results(); the swap flag is then whatever that record holds.
class ZX_AVEL_API ZxDistance : public ZxMemoryManageableObject
{
public:
  ZxDistance() = default;
  ZxDistance(const ZxDistance& source) = default;
  ZxDistance& operator=(const ZxDistance& source) = default;
  ~ZxDistance() override;

  // The request: status 0 on success, -1 when no pair class measures the kinds (the caller's
  // array untouched) or the computation failed; other codes as the pair classes give them. The
  // caller's array then holds exactly the computation's results.
  static int Calculate(const ZxRepresentationItem& item1, const ZxRepresentationItem& item2,
                       const ZxDistanceParameters& parameters, ZxSArray<ZxDistanceResult>& results);

  virtual const ZxRepresentationItem& Arg1() const = 0;
  virtual const ZxRepresentationItem& Arg2() const = 0;
  virtual int Calculate() = 0;

  void SetParameters(const ZxDistanceParameters& parameters) { m_parameters = parameters; }
  const ZxSArray<ZxDistanceResult>& Results() const { return m_results; }

protected:
  // The linear tolerance of the request (both names answer the parameters' tolerance).
  double LinearTolerance() const { return m_parameters.ToleranceForCalculation(); }
  double ScaleTolerance() const { return m_parameters.ToleranceForCalculation(); }
  // The angular tolerance, in degrees.
  double AngdegTolerance() const { return 0.01; }

  // The caller's tessellation arguments in the computation's own order (exchanged when the
  // parameters' swap flag is set).
  const ZxArrayOfTessData* GetTessDataArg1() const;
  const ZxArrayOfTessData* GetTessDataArg2() const;
  const ZxAnyTessDataPointer* GetAnyTessDataArg1() const;
  const ZxAnyTessDataPointer* GetAnyTessDataArg2() const;
  const ZxAnyTessData* GetCurveTessArg1() const;
  const ZxAnyTessData* GetCurveTessArg2() const;

  // The placement transformation of Arg1() or Arg2(): the one of its placement reference, or a
  // new identity Cartesian transformation when the item is not placed. Never null.
  ZxPtr<ZxTransformation3d> GetMatrixArg1() const;
  ZxPtr<ZxTransformation3d> GetMatrixArg2() const;
  static ZxPtr<ZxTransformation3d> GetItemMatrix(const ZxRepresentationItem& item);

  ZxDistanceParameters m_parameters;
  ZxSArray<ZxDistanceResult> m_results;
};

// Computations whose first item is a point.
class ZX_AVEL_API ZxDistancePoint : public ZxDistance
{
public:
  // Item 2 tested as point, curve (composite or not), poly-B-rep model, B-rep model.
  static int Calculate(const ZxPoint& point, const ZxRepresentationItem& item2, const ZxDistanceParameters& parameters,
                       ZxSArray<ZxDistanceResult>& results);

  ZxDistancePoint(const ZxDistancePoint& source) = default;
  ~ZxDistancePoint() override;
  const ZxRepresentationItem& Arg1() const override;

protected:
  explicit ZxDistancePoint(const ZxPoint& point) : m_point(&point) {}
  const ZxPoint& Point() const { return *m_point; }

private:
  const ZxPoint* m_point;
};

// Computations whose first item is a curve.
class ZX_AVEL_API ZxDistanceCurve : public ZxDistance
{
public:
  // Item 2 tested as point (reversed), curve that is not of kind 1000060, poly-B-rep model,
  // B-rep model. The two tessellation arrays are accepted and not read.
  static int Calculate(const ZxCurve& curve, const ZxRepresentationItem& item2, const ZxDistanceParameters& parameters,
                       ZxSArray<ZxDistanceResult>& results, const ZxArrayOfTessData* tessellation1 = nullptr,
                       const ZxArrayOfTessData* tessellation2 = nullptr);

  ZxDistanceCurve(const ZxDistanceCurve& source) = default;
  ~ZxDistanceCurve() override;
  const ZxRepresentationItem& Arg1() const override;

protected:
  explicit ZxDistanceCurve(const ZxCurve& curve) : m_curve(&curve) {}
  const ZxCurve& Curve() const { return *m_curve; }

private:
  const ZxCurve* m_curve;
};

// Computations whose first item is a composite curve.
class ZX_AVEL_API ZxDistanceCompositeCurve : public ZxDistanceCurve
{
public:
  // Runs on a copy of the parameters without the parallel-line test. Item 2 tested as point
  // (reversed), curve (composite: composite/composite, else reversed), poly-B-rep or B-rep model.
  static int Calculate(const ZxCurve& curve, const ZxRepresentationItem& item2, const ZxDistanceParameters& parameters,
                       ZxSArray<ZxDistanceResult>& results);

  ZxDistanceCompositeCurve(const ZxDistanceCompositeCurve& source) = default;
  ~ZxDistanceCompositeCurve() override;

protected:
  explicit ZxDistanceCompositeCurve(const ZxCurve& curve) : ZxDistanceCurve(curve) {}
};

// Computations whose first item is a B-rep model.
class ZX_AVEL_API ZxDistanceBrep : public ZxDistance
{
public:
  // Item 2 tested as point, curve, poly-B-rep model (each reversed), B-rep model.
  static int Calculate(const ZxBrepModel& brep, const ZxRepresentationItem& item2,
                       const ZxDistanceParameters& parameters, ZxSArray<ZxDistanceResult>& results);

  ZxDistanceBrep(const ZxDistanceBrep& source) = default;
  ~ZxDistanceBrep() override;
  const ZxRepresentationItem& Arg1() const override;

protected:
  explicit ZxDistanceBrep(const ZxBrepModel& brep) : m_brep(&brep) {}
  const ZxBrepModel& Brep() const { return *m_brep; }

private:
  const ZxBrepModel* m_brep;
};
