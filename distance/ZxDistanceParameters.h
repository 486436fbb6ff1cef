#pragma once
#include <cfloat>

#include <zx/base/ZxMemoryManageableObject.h>
#include <zx/geom/ZxgVector3d.h>
#include <zx/graphics/ZxRgbColor.h>

#include "foundation/ZxAvelExport.h"

class ZxArrayOfTessData;
class ZxAnyTessDataPointer;
class ZxAnyTessData;
class ZxCollisionBrepBoxes;

// Base of every parameter record of the tessellation searches: the graphic tolerance and the
// epsilon, in this order.
class ZX_AVEL_API ZxGraphDistParam : public ZxMemoryManageableObject
{
public:
  explicit ZxGraphDistParam(double tolerance = 0.001, double epsilon = 1e-12)
    : Tolerance(tolerance), Epsilon(epsilon)
  {
  }
  ZxGraphDistParam(const ZxGraphDistParam& source) = default;
  ZxGraphDistParam& operator=(const ZxGraphDistParam& source) = default;
  ~ZxGraphDistParam() override;

  // Added to squared search bounds, the pruning slack and the stop threshold of the searches.
  double Tolerance;
  // The degenerate-triangle threshold and the parallel epsilon of the triangle primitives.
  double Epsilon;
};

// The distance-band record: the two limits of the band, the refinement length of its output, the
// colours and transparencies of the inner part, the band and the outer part, and whether the
// output carries one colour per point. The constructor keeps BandMin <= BandMax by exchanging the
// two limits; ZxDistanceParameters::SetCheckDistanceBand stores them as it receives them.
class ZX_AVEL_API ZxGDBandParam : public ZxGraphDistParam
{
public:
  explicit ZxGDBandParam(double bandMin = 100.0, double bandMax = DBL_MAX, double refineLength = 10.0,
                         double tolerance = 0.001, double epsilon = 1e-12);
  ZxGDBandParam(const ZxGDBandParam& source) = default;
  ZxGDBandParam& operator=(const ZxGDBandParam& source);
  ~ZxGDBandParam() override;

  double BandMin;
  double BandMax;
  double RefineLength;
  ZxRgbColor InnerColor{255.0f, 0.0f, 0.0f};
  ZxRgbColor BandColor{0.0f, 0.0f, 255.0f};
  ZxRgbColor OuterColor{128.0f, 128.0f, 128.0f};
  unsigned char InnerTransparency = 250;
  unsigned char BandTransparency = 250;
  unsigned char OuterTransparency = 250;
  bool VertexColors = false;
};

// The option record of a distance request. The host fills one and hands it by const reference to
// ZxDistance::Calculate or a per-kind entry point; every computation works on its own copy. The
// record owns nothing: every pointer is borrowed from the caller and must outlive the request.
// No setter checks its value.
class ZX_AVEL_API ZxDistanceParameters : public ZxMemoryManageableObject
{
public:
  // Also the default constructor: tolerance 0.001, no tessellation, minimize, not swapped.
  explicit ZxDistanceParameters(double tolerance = 0.001, const ZxArrayOfTessData* tessellation1 = nullptr,
                                const ZxArrayOfTessData* tessellation2 = nullptr,
                                const ZxAnyTessDataPointer* anyTessellation1 = nullptr,
                                const ZxAnyTessDataPointer* anyTessellation2 = nullptr,
                                double* optionalDistance = nullptr, ZxgVector3d* optionalVectors = nullptr,
                                bool minimize = true, bool swap12 = false);
  // Tessellation pointers only; the collision-distance defaults are safety distance -1.0 and
  // contact limit 0.0.
  ZxDistanceParameters(double tolerance, const ZxAnyTessDataPointer* anyTessellation1,
                       const ZxAnyTessDataPointer* anyTessellation2, bool swap12);
  ZxDistanceParameters(const ZxDistanceParameters& source) = default;
  ZxDistanceParameters& operator=(const ZxDistanceParameters& source) = default;
  ~ZxDistanceParameters() override;

  // The linear tolerance of the request, in model units.
  const double& ToleranceForCalculation() const { return m_tolerance; }
  bool Minimize() const { return m_minimize; }
  const double* OptDistance() const { return m_optionalDistance; }
  ZxgVector3d* OptVectors() const { return m_optionalVectors; }
  // True when the computation's first item is the caller's second one.
  const bool& Swap12() const { return m_swap12; }
  bool TestParallelLines() const { return m_testParallelLines; }
  int PrecisionType() const { return m_precisionType; }
  // Swap-aware: the face index of the computation's first (second) item.
  int FaceIndex1() const { return m_swap12 ? m_faceIndex2 : m_faceIndex1; }
  int FaceIndex2() const { return m_swap12 ? m_faceIndex1 : m_faceIndex2; }
  // Writes the clearance limit (DBL_MAX when the check is off) and answers whether it is on.
  bool ClearanceLimit(double& limit);
  bool CheckDistanceBand() const { return m_checkDistanceBand; }
  const ZxGDBandParam& DistanceBandParam() const { return m_bandParameters; }
  const ZxCollisionBrepBoxes* GetBrepBoxes1() const { return m_brepBoxes1; }
  const ZxCollisionBrepBoxes* GetBrepBoxes2() const { return m_brepBoxes2; }
  double GetUnitModel() { return m_modelUnit; }
  double GetScaleModel() { return m_modelScale; }
  bool CheckCollisionDistances() const { return m_checkCollisionDistances; }
  double SafetyDistance() const { return m_safetyDistance; }
  double ContactLimit() const { return m_contactLimit; }
  double GlobalTessError() const { return m_globalTessError; }
  bool StopComputeRealIfUnderRealTolerance() const { return m_stopComputeRealIfUnderRealTolerance; }

  // Each setter stores its argument in its one member, unchanged (no swap applies).
  void SetSwap12(bool swap12) { m_swap12 = swap12; }
  void SetTessArg1(const ZxArrayOfTessData* tessellation) { m_tessellation1 = tessellation; }
  void SetTessArg2(const ZxArrayOfTessData* tessellation) { m_tessellation2 = tessellation; }
  void SetAnyTessArg1(const ZxAnyTessDataPointer* tessellation) { m_anyTessellation1 = tessellation; }
  void SetAnyTessArg2(const ZxAnyTessDataPointer* tessellation) { m_anyTessellation2 = tessellation; }
  void SetCurveTessArg1(const ZxAnyTessData* tessellation) { m_curveTessellation1 = tessellation; }
  void SetCurveTessArg2(const ZxAnyTessData* tessellation) { m_curveTessellation2 = tessellation; }
  void SetTestParallelLines(bool test) { m_testParallelLines = test; }
  void SetPrecisonType(int precisionType) { m_precisionType = precisionType; }
  void SetFaceIndex1(int face) { m_faceIndex1 = face; }
  void SetFaceIndex2(int face) { m_faceIndex2 = face; }
  void SetBrepBoxes1(const ZxCollisionBrepBoxes* boxes) { m_brepBoxes1 = boxes; }
  void SetBrepBoxes2(const ZxCollisionBrepBoxes* boxes) { m_brepBoxes2 = boxes; }
  void SetModelFileUnit(const double& unit) { m_modelUnit = unit; }
  void SetModelFileScale(const double& scale) { m_modelScale = scale; }

  // Stores the limit and turns the clearance check on.
  void SetCheckClearanceLimit(double limit);
  // The band check and the band record: d1 the refinement length, d2 BandMin, d3 BandMax (kept in
  // the order received), the three colours and transparency bytes. Every member is written,
  // whatever check is; tolerance, epsilon and VertexColors of the band record stay.
  void SetCheckDistanceBand(bool check, double d1, double d2, double d3, const ZxRgbColor& c1, const ZxRgbColor& c2,
                            const ZxRgbColor& c3, unsigned char b1, unsigned char b2, unsigned char b3);
  // The collision-distance check; the four values are stored only when check is true.
  void SetCheckCollisionDistances(bool check, double safetyDistance, double contactLimit, double globalTessError,
                                  bool stopComputeRealIfUnderRealTolerance);

private:
  // The swap-aware getters of the computations read the tessellation members.
  friend class ZxDistance;

  double m_tolerance = 0.001;
  bool m_minimize = true;
  const double* m_optionalDistance = nullptr;
  ZxgVector3d* m_optionalVectors = nullptr;
  bool m_swap12 = false;
  const ZxArrayOfTessData* m_tessellation1 = nullptr;
  const ZxArrayOfTessData* m_tessellation2 = nullptr;
  const ZxAnyTessDataPointer* m_anyTessellation1 = nullptr;
  const ZxAnyTessDataPointer* m_anyTessellation2 = nullptr;
  const ZxAnyTessData* m_curveTessellation1 = nullptr;
  const ZxAnyTessData* m_curveTessellation2 = nullptr;
  bool m_testParallelLines = false;
  int m_precisionType = 1;
  int m_faceIndex1 = -1;
  int m_faceIndex2 = -1;
  bool m_checkClearance = false;
  double m_clearanceLimit = -1.0;
  bool m_checkDistanceBand = false;
  ZxGDBandParam m_bandParameters{100.0, DBL_MAX, 10.0, 0.001, 1e-12};
  const ZxCollisionBrepBoxes* m_brepBoxes1 = nullptr;
  const ZxCollisionBrepBoxes* m_brepBoxes2 = nullptr;
  double m_modelUnit = 1.0;
  double m_modelScale = 1.0;
  bool m_checkCollisionDistances = false;
  double m_safetyDistance = 0.2;
  double m_contactLimit = 0.1;
  double m_globalTessError = 0.0;
  bool m_stopComputeRealIfUnderRealTolerance = true;
};
