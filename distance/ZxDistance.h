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
class ZxFaceMap;
class ZxArrayOfDistances;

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

  // The collision-distance mode of the model pairs: every face pair of the two tessellations whose
  // tessellation distance lies between the request's contact limit and safety distance (none above
  // when the safety distance is not above 0), nearest first, in one new ZxDistanceResult whose
  // collision record carries them. With two face maps (B-rep models that do not keep their
  // tessellation distance) the pairs within the first distance plus the global tessellation error
  // are measured exactly and the list is sorted by exact distance. map1, map2: the face maps, null
  // for poly-B-rep models; placement1, placement2: null for the identity. The precision type and
  // the two face indices are not read: the request's face indices are, and only the pairs on the
  // faces they name are kept. Result1 is the witness on the caller's second item (on the first
  // when the parameters' swap flag is set). When no pair could be measured exactly the nearest
  // tessellation pair answers. When the band holds no pair and one solid lies inside the other,
  // the result is 0 without witnesses, its collision record holding the kind (6 or 7) and both
  // bodies' boxes. 0 (also when no result was added), -1 on refusal, failure or interruption.
  int ComputeCollisionDistances(ZxFaceMap* map1, ZxFaceMap* map2, int precisionType,
                                const ZxAnyTessDataPointer* any1, const ZxAnyTessDataPointer* any2,
                                ZxCartesianTransformation3d* placement1, ZxCartesianTransformation3d* placement2,
                                int faceIndex1, int faceIndex2);
  // The exact walk of the collision-distance mode over candidates (band-face records, nearest
  // first): each record within the first record's distance plus the global tessellation error is
  // measured exactly (flags 8, lowerBound the exact distance, pointA and pointB the exact
  // witnesses), then the list is sorted by lowerBound. found: the first record is exact; distance,
  // point1 and point2 are then its values. A face index other than -1 names the face of that side
  // to measure. The double is not read. 0, or -1 when interrupted.
  int ComputeRealMinimumDistancesForCollision(ZxArrayOfDistances& candidates, ZxFaceMap& map1, ZxFaceMap& map2,
                                              int faceIndex1, int faceIndex2, double unused, bool& found,
                                              double& distance, ZxgVector3d& point1, ZxgVector3d& point2);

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
