/*
 * Carries the settings and optional inputs of a collision request from the caller to the
 * calculation. The long constructor fills the main fields, SetPenetrationParameters adds the
 * penetration settings afterwards, and both copy operations go through CopyFields. Tessellations,
 * boxes, distances and the earlier result are passed by pointer, so a copy refers to the same
 * objects as its source.
 */
#include "collision/ZxCollisionParameters.h"

ZxCollisionParameters::ZxCollisionParameters() = default;

// Model unit, model scale and the penetration fields are not set here and keep their initial
// values. Nothing is checked, so null pointers are stored as they come.
ZxCollisionParameters::ZxCollisionParameters(int calculationType, int precisionType, int checkType, double tolerance,
                                             const ZxArrayOfTessData* tessellation1,
                                             const ZxArrayOfTessData* tessellation2,
                                             const ZxAnyTessDataPointer* tessellationPointer1,
                                             const ZxAnyTessDataPointer* tessellationPointer2, bool swap12,
                                             const ZxCollisionResult* earlierResult,
                                             const ZxCollisionBrepBoxes* boxes1, const ZxCollisionBrepBoxes* boxes2,
                                             bool computeVolume, bool forceNotPreComputeGraph)
  : m_calculationType(calculationType),
    m_precisionType(precisionType),
    m_checkType(checkType),
    m_tolerance(tolerance),
    m_tessellation1(tessellation1),
    m_tessellation2(tessellation2),
    m_tessellationPointer1(tessellationPointer1),
    m_tessellationPointer2(tessellationPointer2),
    m_swap12(swap12),
    m_earlierResult(earlierResult),
    m_boxes1(boxes1),
    m_boxes2(boxes2),
    m_computeVolume(computeVolume),
    m_forceNotPreComputeGraph(forceNotPreComputeGraph)
{
}

// The base is built afresh and takes nothing from source, whereas assignment hands source to
// ZxStep as well.
ZxCollisionParameters::ZxCollisionParameters(const ZxCollisionParameters& source) : ZxStep()
{
  CopyFields(source);
}

ZxCollisionParameters& ZxCollisionParameters::operator=(const ZxCollisionParameters& source)
{
  ZxStep::operator=(source);
  CopyFields(source);
  return *this;
}

ZxCollisionParameters::~ZxCollisionParameters() = default;

// Both copy paths depend on this list: a field added to the class but not here would be silently
// left out of copies.
void ZxCollisionParameters::CopyFields(const ZxCollisionParameters& source)
{
  m_calculationType = source.m_calculationType;
  m_precisionType = source.m_precisionType;
  m_checkType = source.m_checkType;
  m_tolerance = source.m_tolerance;
  m_tessellation1 = source.m_tessellation1;
  m_tessellation2 = source.m_tessellation2;
  m_tessellationPointer1 = source.m_tessellationPointer1;
  m_tessellationPointer2 = source.m_tessellationPointer2;
  m_swap12 = source.m_swap12;
  m_earlierResult = source.m_earlierResult;
  m_boxes1 = source.m_boxes1;
  m_boxes2 = source.m_boxes2;
  m_computeVolume = source.m_computeVolume;
  m_forceNotPreComputeGraph = source.m_forceNotPreComputeGraph;
  m_modelUnit = source.m_modelUnit;
  m_modelScale = source.m_modelScale;
  m_computePenetration = source.m_computePenetration;
  m_penetrationLimit = source.m_penetrationLimit;
  m_chordHeight = source.m_chordHeight;
  m_distances = source.m_distances;
  m_clashValueMustBeComputed = source.m_clashValueMustBeComputed;
}

void ZxCollisionParameters::SetPenetrationParameters(bool computePenetration, double penetrationLimit,
                                                     double chordHeight, const ZxSArray<sDISTANCE>* distances,
                                                     bool* clashValueMustBeComputed)
{
  m_computePenetration = computePenetration;
  m_penetrationLimit = penetrationLimit;
  m_chordHeight = chordHeight;
  m_distances = distances;
  // The flag is read once, during the call, so later changes to the caller's bool have no effect.
  // A null pointer keeps the earlier setting: true stays true, while the other four values are
  // overwritten on each call.
  if (clashValueMustBeComputed != nullptr)
    m_clashValueMustBeComputed = *clashValueMustBeComputed;
}
