#pragma once
#include <zx/containers/ZxSArray.h>
#include <zx/model/ZxStep.h>

#include "foundation/ZxAvelExport.h"

class ZxArrayOfTessData;
class ZxAnyTessDataPointer;
class ZxCollisionResult;
class ZxCollisionBrepBoxes;

// Distance records handed unchanged to the solid-intersect construction of the penetration search;
// nothing reads an element, so the type stays incomplete.
struct sDISTANCE;

// What an interference request computes and on which data. The host fills one and hands it by
// const reference to ZxCollision::Intersect or ZxCollision::Calculate, which work on a copy. The
// record owns nothing: every pointer refers to an object of the host that must outlive the
// request. No setter checks its value.
class ZX_AVEL_API ZxCollisionParameters : public ZxStep
{
public:
  ZxCollisionParameters();
  ZxCollisionParameters(int calculationType, int precisionType, int checkType, double tolerance,
                        const ZxArrayOfTessData* tessellation1, const ZxArrayOfTessData* tessellation2,
                        const ZxAnyTessDataPointer* tessellationPointer1,
                        const ZxAnyTessDataPointer* tessellationPointer2, bool swap12,
                        const ZxCollisionResult* earlierResult, const ZxCollisionBrepBoxes* boxes1,
                        const ZxCollisionBrepBoxes* boxes2, bool computeVolume, bool forceNotPreComputeGraph);
  // The object base is default-constructed, not copied; every field is copied (pointers shared).
  ZxCollisionParameters(const ZxCollisionParameters& source);
  ZxCollisionParameters& operator=(const ZxCollisionParameters& source);
  ~ZxCollisionParameters() override;

  // 0: the tessellation pass stops at the first intersecting face pair; 1: every face pair.
  int GetCalculType() const { return m_calculationType; }
  void SetCalculType(int value) { m_calculationType = value; }
  int GetPrecisionType() const { return m_precisionType; }
  void SetPrecisionType(int value) { m_precisionType = value; }
  int GetCheckType() const { return m_checkType; }
  void SetCheckType(int value) { m_checkType = value; }
  // The linear tolerance of every pass, in model units.
  double ToleranceForCalculation() const { return m_tolerance; }
  void SetToleranceForCalculation(double value) { m_tolerance = value; }
  void SetTessArg1(const ZxArrayOfTessData* value) { m_tessellation1 = value; }
  void SetTessArg2(const ZxArrayOfTessData* value) { m_tessellation2 = value; }
  // True when the computation object holds the items in the reverse order of the tessellation
  // arguments.
  bool Swap12() const { return m_swap12; }
  void SetSwap12(bool value) { m_swap12 = value; }
  // A result of an earlier tessellation pass on the same two items: Calculate then runs only the
  // exact pass, on its face couples.
  const ZxCollisionResult* GetOptIntersectResult() const { return m_earlierResult; }
  void SetOptIntersectResult(const ZxCollisionResult* value) { m_earlierResult = value; }
  bool ComputeVolume() const { return m_computeVolume; }
  void SetComputeVolume(bool value) { m_computeVolume = value; }
  bool ForceNotPreComputeGraph() const { return m_forceNotPreComputeGraph; }
  void SetForceNotPreComputeGraph(bool value) { m_forceNotPreComputeGraph = value; }
  double GetUnitModel() const { return m_modelUnit; }
  void SetModelFileUnit(const double& value) { m_modelUnit = value; }
  double GetScaleModel() const { return m_modelScale; }
  void SetModelFileScale(const double& value) { m_modelScale = value; }

  // The penetration search's parameters.
  bool ComputePenetration() const { return m_computePenetration; }
  double GetPenetrationLimit() const { return m_penetrationLimit; }
  double GetChordHeigth() const { return m_chordHeight; }
  const ZxSArray<sDISTANCE>* Distances() const { return m_distances; }
  bool GetClashValueMustBeCompute() const { return m_clashValueMustBeComputed; }
  // Stores the first four arguments; when clashValueMustBeComputed is not null the clash-value
  // flag takes the value it points to, otherwise the flag keeps its value.
  void SetPenetrationParameters(bool computePenetration, double penetrationLimit, double chordHeight,
                                const ZxSArray<sDISTANCE>* distances, bool* clashValueMustBeComputed = nullptr);

private:
  // The swap-aware getters of the computation objects read the tessellation and box-set fields.
  friend class ZxCollision;

  void CopyFields(const ZxCollisionParameters& source);

  int m_calculationType = 1;
  int m_precisionType = 1;
  int m_checkType = 2;
  double m_tolerance = 0.001;
  const ZxArrayOfTessData* m_tessellation1 = nullptr;
  const ZxArrayOfTessData* m_tessellation2 = nullptr;
  const ZxAnyTessDataPointer* m_tessellationPointer1 = nullptr;
  const ZxAnyTessDataPointer* m_tessellationPointer2 = nullptr;
  bool m_swap12 = false;
  const ZxCollisionResult* m_earlierResult = nullptr;
  const ZxCollisionBrepBoxes* m_boxes1 = nullptr;
  const ZxCollisionBrepBoxes* m_boxes2 = nullptr;
  bool m_computeVolume = false;
  bool m_forceNotPreComputeGraph = false;
  double m_modelUnit = 1.0;
  double m_modelScale = 1.0;
  bool m_computePenetration = false;
  double m_penetrationLimit = 1.0;
  double m_chordHeight = 1.0;
  const ZxSArray<sDISTANCE>* m_distances = nullptr;
  bool m_clashValueMustBeComputed = false;
};
