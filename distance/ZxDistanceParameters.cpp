/*
 * Builds, copies and fills the option records that a distance request carries. The band record is
 * a member of the request record, so assigning a request runs the hand-written band assignment as
 * well. Setters with a check flag store the flag and its values together, and computations later
 * read both through the getters. Nothing is validated or allocated, and pointers are stored as
 * received.
 */
#include "distance/ZxDistanceParameters.h"

#include <utility>

ZxGraphDistParam::~ZxGraphDistParam() = default;

ZxGDBandParam::ZxGDBandParam(double bandMin, double bandMax, double refineLength, double tolerance, double epsilon)
  : ZxGraphDistParam(tolerance, epsilon), BandMin(bandMin), BandMax(bandMax), RefineLength(refineLength)
{
  // Limits of 50 and 10 are stored as 10 and 50; equal limits stay as they are.
  if (BandMin > BandMax)
    std::swap(BandMin, BandMax);
}

// Members are copied one by one, while the copy constructor is defaulted. A new member must be
// added here too, or assignment would silently drop it.
ZxGDBandParam& ZxGDBandParam::operator=(const ZxGDBandParam& source)
{
  if (this == &source)
    return *this;
  ZxGraphDistParam::operator=(source);
  BandMin = source.BandMin;
  BandMax = source.BandMax;
  RefineLength = source.RefineLength;
  InnerColor = source.InnerColor;
  BandColor = source.BandColor;
  OuterColor = source.OuterColor;
  InnerTransparency = source.InnerTransparency;
  BandTransparency = source.BandTransparency;
  OuterTransparency = source.OuterTransparency;
  VertexColors = source.VertexColors;
  return *this;
}

ZxGDBandParam::~ZxGDBandParam() = default;

ZxDistanceParameters::ZxDistanceParameters(double tolerance, const ZxArrayOfTessData* tessellation1,
                                           const ZxArrayOfTessData* tessellation2,
                                           const ZxAnyTessDataPointer* anyTessellation1,
                                           const ZxAnyTessDataPointer* anyTessellation2, double* optionalDistance,
                                           ZxgVector3d* optionalVectors, bool minimize, bool swap12)
  : m_tolerance(tolerance),
    m_minimize(minimize),
    m_optionalDistance(optionalDistance),
    m_optionalVectors(optionalVectors),
    m_swap12(swap12),
    m_tessellation1(tessellation1),
    m_tessellation2(tessellation2),
    m_anyTessellation1(anyTessellation1),
    m_anyTessellation2(anyTessellation2)
{
}

// Safety distance and contact limit replace the in-class 0.2 and 0.1. The collision check itself
// stays off, and minimize stays true.
ZxDistanceParameters::ZxDistanceParameters(double tolerance, const ZxAnyTessDataPointer* anyTessellation1,
                                           const ZxAnyTessDataPointer* anyTessellation2, bool swap12)
  : m_tolerance(tolerance),
    m_swap12(swap12),
    m_anyTessellation1(anyTessellation1),
    m_anyTessellation2(anyTessellation2),
    m_safetyDistance(-1.0),
    m_contactLimit(0.0)
{
}

ZxDistanceParameters::~ZxDistanceParameters() = default;

bool ZxDistanceParameters::ClearanceLimit(double& limit)
{
  // When the check is off, the stored limit, initially -1.0, is not handed out. DBL_MAX takes its
  // place, a bound that no finite distance exceeds.
  limit = m_checkClearance ? m_clearanceLimit : DBL_MAX;
  return m_checkClearance;
}

// No setter turns the check off again; assigning another record does.
void ZxDistanceParameters::SetCheckClearanceLimit(double limit)
{
  m_clearanceLimit = limit;
  m_checkClearance = true;
}

void ZxDistanceParameters::SetCheckDistanceBand(bool check, double d1, double d2, double d3, const ZxRgbColor& c1,
                                                const ZxRgbColor& c2, const ZxRgbColor& c3, unsigned char b1,
                                                unsigned char b2, unsigned char b3)
{
  m_checkDistanceBand = check;
  m_bandParameters.BandMin = d2;
  // The first distance is not a band limit: 5, 100, 200 give a refinement length of 5 and a band
  // from 100 to 200.
  m_bandParameters.BandMax = d3;
  m_bandParameters.RefineLength = d1;
  m_bandParameters.InnerColor = c1;
  m_bandParameters.BandColor = c2;
  m_bandParameters.OuterColor = c3;
  m_bandParameters.InnerTransparency = b1;
  m_bandParameters.BandTransparency = b2;
  m_bandParameters.OuterTransparency = b3;
}

void ZxDistanceParameters::SetCheckCollisionDistances(bool check, double safetyDistance, double contactLimit,
                                                      double globalTessError,
                                                      bool stopComputeRealIfUnderRealTolerance)
{
  m_checkCollisionDistances = check;
  // Switching the check off keeps earlier values: after a call with true and 0.5, then one with
  // false, SafetyDistance() still answers 0.5.
  if (!check)
    return;
  m_safetyDistance = safetyDistance;
  m_contactLimit = contactLimit;
  m_globalTessError = globalTessError;
  m_stopComputeRealIfUnderRealTolerance = stopComputeRealIfUnderRealTolerance;
}
