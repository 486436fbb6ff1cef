#pragma once
// The parameters and the running answer of one box-tree clash test (ZxCollision::
// IsCollisionAtDistances). During a test the context is the current one: the tree walk reaches it
// through GetCurrentCollisionContext and hands it every triangle pair found within the limit
// distance through UpdateCollisionResult.
//
// Collision types: -1 nothing found yet, 0 clearance violation, 1 contact, 2 clash.
#include <cstdint>

#include <zx/base/ZxStrongAssertFailed.h>
#include <zx/geom/ZxMatrix.h>

#include "foundation/ZxAvelExport.h"

class ZxAnyTessDataPointer;
class ZxCollisionBVTree;
class ZxRepresentationItem;

class ZX_AVEL_API CCollisionParamAndResult
{
public:
  // The limit distance starts at (float) chordHeight1 + (float) chordHeight2 + (float) D, D the
  // clearance distance when it is positive, else the contact tolerance.
  CCollisionParamAndResult(double clearanceDistance, double contactTolerance, double chordHeight1,
                           double chordHeight2, double refinementChordHeight, bool refine1, bool refine2,
                           const ZxRepresentationItem* item1, const ZxRepresentationItem* item2,
                           const ZxMatrix* matrix1, const ZxMatrix* matrix2,
                           const ZxAnyTessDataPointer* tessellation1, const ZxAnyTessDataPointer* tessellation2,
                           ZxCollisionBVTree* cache);
  // A copy owns its own face-pair matrix (a duplicate of the source's).
  CCollisionParamAndResult(const CCollisionParamAndResult& source);
  CCollisionParamAndResult& operator=(const CCollisionParamAndResult& source);
  ~CCollisionParamAndResult();

  const ZxAnyTessDataPointer* GetAnyTessDataPointer1() const { return m_tessellation1; }
  const ZxAnyTessDataPointer* GetAnyTessDataPointer2() const { return m_tessellation2; }

  // A fresh matrix of n1 x n2 zero cells (face fa of the first tree, fb of the second: cell
  // fa + n1 fb). Answers 0, or -1 (no matrix, sizes 0) when the block cannot be had.
  int InitFaceFaceCoupleInterference(std::uint32_t n1, std::uint32_t n2);
  // Releases the matrix; sizes 0.
  void ReleaseFaceFaceCoupleInterference();
  // A cell outside the matrix throws ZxStrongAssertFailed.
  bool GetFaceFaceCoupleInterference(std::uint32_t fa, std::uint32_t fb) const
  {
    ZxStrongAssert(m_faceMatrix != nullptr && fa < m_faceCount1 && fb < m_faceCount2);
    return m_faceMatrix[std::uint64_t(fa) + std::uint64_t(m_faceCount1) * fb] != 0;
  }
  void SetFaceFaceCoupleInterference(std::uint32_t fa, std::uint32_t fb, bool value);
  std::uint32_t GetFaceCount1() const { return m_faceCount1; }
  std::uint32_t GetFaceCount2() const { return m_faceCount2; }

  float GetLimitDist() const { return m_limitDistance; }
  void SetLimitDist(float value) { m_limitDistance = value; }
  int GetCollisionType() const { return m_collisionType; }
  // With a clearance violation (type 0) and a recorded value: value and 0; otherwise value -1.0
  // and -1.
  int GetClearanceValue(double& value) const;

  // Classifies a triangle pair at distance from each other, faces fa of the first tree and fb of
  // the second; with refinement switched on, re-tessellates the two faces finely and repeats the
  // test on them. Answers 0, or -1 when the refinement fails.
  int UpdateCollisionResult(const double& distance, std::uint32_t fa, std::uint32_t fb, bool value);
  // Whether UpdateCollisionResult with distance could change the result (type, limit distance,
  // clearance value): false only without refinement, for a distance that leaves all three as
  // they are (a clearance no smaller than the one kept, or beyond the clearance distance).
  bool UpdateCanChangeResult(double distance) const;

  double ClearanceDistance() const { return m_clearanceDistance; }
  double ContactTolerance() const { return m_contactTolerance; }
  // Whether either side's faces are refined for a pair within the limit.
  bool Refines() const { return m_refine1 || m_refine2; }

  // What UpdateCollisionResult changes without refinement: the type, the limit distance and the
  // clearance value, to set back after a walk given up part way.
  struct ResultState
  {
    int type;
    float limit;
    double clearance;
  };
  ResultState GetResultState() const { return {m_collisionType, m_limitDistance, m_clearanceValue}; }
  void SetResultState(const ResultState& state)
  {
    m_collisionType = state.type;
    m_limitDistance = state.limit;
    m_clearanceValue = state.clearance;
  }

private:
  int UpdateWithoutRefinement(double distance);
  int UpdateWithRefinement(double distance, std::uint32_t fa, std::uint32_t fb, bool value);
  // The face tessellation of one side for the nested test of a refined pair: a refined face from
  // the cache when the refinement is finer than the side's own tessellation, else that
  // tessellation; a face missing from the cache is refined now. 0, or -1.
  int FaceForNestedTest(const ZxRepresentationItem* item, const ZxAnyTessDataPointer* own, double chordHeight,
                        std::uint32_t face, const ZxAnyTessDataPointer*& out);
  // Re-tessellates face of a B-rep model item with the refinement chord height and records the
  // result in the cache. 0, or -1.
  int RefineFace(const ZxRepresentationItem* item, std::uint32_t face, ZxAnyTessDataPointer*& refined);
  void CopyFrom(const CCollisionParamAndResult& source);

  double m_clearanceDistance;
  double m_contactTolerance;
  double m_chordHeight1;
  double m_chordHeight2;
  bool m_refine1;
  bool m_refine2;
  double m_refinementChordHeight;
  double m_clearanceValue = -1.0;
  unsigned char* m_faceMatrix = nullptr;
  std::uint32_t m_faceCount1 = 0;
  std::uint32_t m_faceCount2 = 0;
  float m_limitDistance;
  int m_collisionType = -1;
  const ZxRepresentationItem* m_item1;
  const ZxRepresentationItem* m_item2;
  const ZxMatrix* m_matrix1;
  const ZxMatrix* m_matrix2;
  const ZxAnyTessDataPointer* m_tessellation1;
  const ZxAnyTessDataPointer* m_tessellation2;
  ZxCollisionBVTree* m_cache;
};

// The context of the test under way (one for the whole library; null until first set).
ZX_AVEL_API void SetCurrentCollisionContext(CCollisionParamAndResult* context);
ZX_AVEL_API CCollisionParamAndResult* GetCurrentCollisionContext();
