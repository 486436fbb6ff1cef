/*
 * Builds up the answer of a clash test between two tessellated items, one triangle pair at a time.
 * UpdateCollisionResult either classifies a pair's distance directly or, with refinement on,
 * fetches finer tessellations of the two faces and runs a nested test on them with a second
 * context. Both runs use the single global context pointer, so the outer context is saved and put
 * back around the nested one. With refinement on, InitFaceFaceCoupleInterference must have sized
 * the face matrix before the first update.
 */
#include "collision/ZxCollisionContext.h"

#include <cstring>
#include <new>

#include <zx/base/ZxStrongAssertFailed.h>
#include <zx/base/ZxTypeIds.h>
#include <zx/brep/ZxBrepModel.h>
#include <zx/brep/ZxBrepTessellation.h>
#include <zx/brep/ZxTopology.h>
#include <zx/tess/ZxAnyTessData.h>
#include <zx/tess/ZxGraphicParameters.h>

#include "collision/ZxCollision.h"
#include "collision/ZxCollisionBVTree.h"

namespace
{
// A bare pointer without ownership: whoever sets it must replace it before the context it points
// to is destroyed.
CCollisionParamAndResult* g_currentCollisionContext = nullptr;

// Cells of an n1 x n2 face-pair matrix.
std::uint64_t CellCount(std::uint32_t n1, std::uint32_t n2) { return std::uint64_t(n1) * std::uint64_t(n2); }
} // namespace

void SetCurrentCollisionContext(CCollisionParamAndResult* context) { g_currentCollisionContext = context; }

CCollisionParamAndResult* GetCurrentCollisionContext() { return g_currentCollisionContext; }

CCollisionParamAndResult::CCollisionParamAndResult(double clearanceDistance, double contactTolerance,
                                                   double chordHeight1, double chordHeight2,
                                                   double refinementChordHeight, bool refine1, bool refine2,
                                                   const ZxRepresentationItem* item1, const ZxRepresentationItem* item2,
                                                   const ZxMatrix* matrix1, const ZxMatrix* matrix2,
                                                   const ZxAnyTessDataPointer* tessellation1,
                                                   const ZxAnyTessDataPointer* tessellation2, ZxCollisionBVTree* cache)
  : m_clearanceDistance(clearanceDistance),
    m_contactTolerance(contactTolerance),
    m_chordHeight1(chordHeight1),
    m_chordHeight2(chordHeight2),
    m_refine1(refine1),
    m_refine2(refine2),
    m_refinementChordHeight(refinementChordHeight),
    m_limitDistance(float(chordHeight1) + float(chordHeight2) +
                    float(clearanceDistance > 0.0 ? clearanceDistance : contactTolerance)),
    m_item1(item1),
    m_item2(item2),
    m_matrix1(matrix1),
    m_matrix2(matrix2),
    m_tessellation1(tessellation1),
    m_tessellation2(tessellation2),
    m_cache(cache)
{
}

CCollisionParamAndResult::CCollisionParamAndResult(const CCollisionParamAndResult& source)
  : m_clearanceDistance(source.m_clearanceDistance),
    m_contactTolerance(source.m_contactTolerance),
    m_chordHeight1(source.m_chordHeight1),
    m_chordHeight2(source.m_chordHeight2),
    m_refine1(source.m_refine1),
    m_refine2(source.m_refine2),
    m_refinementChordHeight(source.m_refinementChordHeight),
    m_limitDistance(source.m_limitDistance),
    m_item1(source.m_item1),
    m_item2(source.m_item2),
    m_matrix1(source.m_matrix1),
    m_matrix2(source.m_matrix2),
    m_tessellation1(source.m_tessellation1),
    m_tessellation2(source.m_tessellation2),
    m_cache(source.m_cache)
{
  // The list above leaves the type, the clearance value and the matrix at their in-class defaults;
  // this call brings them over. Its delete[] then meets a null matrix, which is allowed.
  CopyFrom(source);
}

CCollisionParamAndResult& CCollisionParamAndResult::operator=(const CCollisionParamAndResult& source)
{
  if (this != &source)
    CopyFrom(source);
  return *this;
}

void CCollisionParamAndResult::CopyFrom(const CCollisionParamAndResult& source)
{
  unsigned char* matrix = nullptr;
  const std::uint64_t cells = CellCount(source.m_faceCount1, source.m_faceCount2);
  if (source.m_faceMatrix != nullptr && cells != 0)
  {
    // Allocated before the old matrix is deleted: if new throws, the target still has its previous
    // matrix and sizes.
    matrix = new unsigned char[std::size_t(cells)];
    std::memcpy(matrix, source.m_faceMatrix, std::size_t(cells));
  }
  delete[] m_faceMatrix;
  m_faceMatrix = matrix;
  // The sizes follow the copied matrix: a source initialised as 5 x 0 has no cells, and its copy
  // reports 0 x 0.
  m_faceCount1 = matrix != nullptr ? source.m_faceCount1 : 0;
  m_faceCount2 = matrix != nullptr ? source.m_faceCount2 : 0;
  m_clearanceDistance = source.m_clearanceDistance;
  m_contactTolerance = source.m_contactTolerance;
  m_chordHeight1 = source.m_chordHeight1;
  m_chordHeight2 = source.m_chordHeight2;
  m_refine1 = source.m_refine1;
  m_refine2 = source.m_refine2;
  m_refinementChordHeight = source.m_refinementChordHeight;
  m_clearanceValue = source.m_clearanceValue;
  m_limitDistance = source.m_limitDistance;
  m_collisionType = source.m_collisionType;
  m_item1 = source.m_item1;
  m_item2 = source.m_item2;
  m_matrix1 = source.m_matrix1;
  m_matrix2 = source.m_matrix2;
  m_tessellation1 = source.m_tessellation1;
  m_tessellation2 = source.m_tessellation2;
  m_cache = source.m_cache;
}

CCollisionParamAndResult::~CCollisionParamAndResult() { ReleaseFaceFaceCoupleInterference(); }

int CCollisionParamAndResult::InitFaceFaceCoupleInterference(std::uint32_t n1, std::uint32_t n2)
{
  ReleaseFaceFaceCoupleInterference();
  const std::uint64_t cells = CellCount(n1, n2);
  // An empty side counts as success: 5 x 0 stores the sizes with a null matrix, and a later cell
  // access fails the assertion.
  if (cells != 0)
  {
    // Matters where size_t has 32 bits: 70000 x 70000 is 4,900,000,000 cells, which the cast below
    // would cut short.
    if (cells > std::uint64_t(SIZE_MAX))
      return -1;
    m_faceMatrix = new (std::nothrow) unsigned char[std::size_t(cells)]();
    if (m_faceMatrix == nullptr)
      return -1;
  }
  m_faceCount1 = n1;
  m_faceCount2 = n2;
  return 0;
}

void CCollisionParamAndResult::ReleaseFaceFaceCoupleInterference()
{
  delete[] m_faceMatrix;
  m_faceMatrix = nullptr;
  m_faceCount1 = 0;
  m_faceCount2 = 0;
}

void CCollisionParamAndResult::SetFaceFaceCoupleInterference(std::uint32_t fa, std::uint32_t fb, bool value)
{
  ZxStrongAssert(m_faceMatrix != nullptr && fa < m_faceCount1 && fb < m_faceCount2);
  // With 4 faces in the first tree, the pair (2, 3) is cell 2 + 4 * 3 = 14. The 64-bit product
  // keeps large face counts from wrapping.
  m_faceMatrix[std::uint64_t(fa) + std::uint64_t(m_faceCount1) * fb] = value ? 1 : 0;
}

int CCollisionParamAndResult::GetClearanceValue(double& value) const
{
  // A contact records its distance in m_clearanceValue too; the type check keeps that number from
  // being reported as a clearance.
  if (m_collisionType == 0 && m_clearanceValue != -1.0)
  {
    value = m_clearanceValue;
    return 0;
  }
  value = -1.0;
  return -1;
}

int CCollisionParamAndResult::UpdateCollisionResult(const double& distance, std::uint32_t fa, std::uint32_t fb,
                                                    bool value)
{
  // One refined side is enough to send the pair through the nested test. Without refinement the
  // faces and value are ignored and the matrix stays untouched.
  if (m_refine1 || m_refine2)
    return UpdateWithRefinement(distance, fa, fb, value);
  return UpdateWithoutRefinement(distance);
}

bool CCollisionParamAndResult::UpdateCanChangeResult(double d) const
{
  // Errs towards true: a repeated contact at the same distance is reported as a possible change
  // although nothing would move.
  if (m_refine1 || m_refine2 || d == 0.0 || d <= m_contactTolerance)
    return true;
  // As UpdateWithoutRefinement's clearance branch.
  if (d <= m_clearanceDistance && m_collisionType != 1 && m_collisionType != 2)
    return m_collisionType != 0 || float(d) < m_limitDistance || m_clearanceValue == -1.0 || d < m_clearanceValue;
  return false;
}

int CCollisionParamAndResult::UpdateWithoutRefinement(double d)
{
  auto keepClearance = [this, d]() {
    // -1.0 means nothing recorded yet and needs its own test, since no positive distance is
    // smaller than it.
    if (m_clearanceValue == -1.0 || d < m_clearanceValue)
      m_clearanceValue = d;
  };
  if (d == 0.0)
  {
    m_collisionType = 2;
  }
  else if (d <= m_contactTolerance)
  {
    // A clash found before stays a clash.
    if (m_collisionType != 2)
    {
      m_collisionType = 1;
      // After a contact only a distance of 0 can still change the type, so the limit shrinks to
      // that.
      m_limitDistance = 0.0f;
      keepClearance();
    }
  }
  else if (d <= m_clearanceDistance && m_collisionType != 1 && m_collisionType != 2)
  {
    if (float(d) < m_limitDistance)
      m_limitDistance = float(d);
    m_collisionType = 0;
    keepClearance();
  }
  return 0;
}

int CCollisionParamAndResult::FaceForNestedTest(const ZxRepresentationItem* item, const ZxAnyTessDataPointer* own,
                                                double chordHeight, std::uint32_t face,
                                                const ZxAnyTessDataPointer*& out)
{
  // A refinement of 0.01 against a chord height of 0.1 asks the cache; 0.5 against 0.1 keeps the
  // side's own, already finer tessellation. A null from either leads to RefineFace.
  out = m_refinementChordHeight <= chordHeight ? m_cache->GetAnyTessDataPointer(item, face) : own;
  if (out != nullptr)
    return 0;
  ZxAnyTessDataPointer* refined = nullptr;
  if (RefineFace(item, face, refined) != 0)
    return -1;
  out = refined;
  return 0;
}

// The face index that the tree's triangles carry is the model's face index, whether the tree was
// filled from every face or from one.
int CCollisionParamAndResult::RefineFace(const ZxRepresentationItem* item, std::uint32_t face,
                                         ZxAnyTessDataPointer*& refined)
{
  refined = nullptr;
  // This kind test is what permits the static_cast below; other items cannot be refined.
  if (item == nullptr || !item->IsKindOf(ZxTypeId_BrepModel))
    return -1;
  const auto* model = static_cast<const ZxBrepModel*>(item);
  ZxPtr<ZxFace> brepFace;
  if (model->GetFace(int(face), brepFace) != 0 || brepFace.IsNull())
    return -1;
  ZxPtr<ZxGraphicParameters> parameters(new ZxGraphicParameters());
  if (parameters.IsNull())
    return -1;
  parameters->chordHeight = m_refinementChordHeight;
  parameters->int1 |= 0x15;
  parameters->int1 |= 0x08;
  if (brepFace->Tessellate(*parameters) != 0)
    return -1;
  // A successful Tessellate must have left its result in output; a null there throws instead of
  // returning -1.
  ZxStrongAssert(!parameters->output.IsNull());
  const ZxArrayOfTessData& array = *parameters->output;
  if (array.elements.GetCount() != 1)
    return -1;
  ZxTessData* element = array.elements[0].Get();
  if (element != nullptr && element->IsKindOf(ZxTypeId_BrepFaceTessData))
    static_cast<ZxBrepFaceTessData*>(element)->faceReference = brepFace->GetReference();
  ZxPtr<ZxAnyTessData> stored(MakeStoredTessellation(array));
  if (stored.IsNull())
    return -1;
  ZxPtr<ZxAnyTessDataPointer> pointer(new ZxAnyTessDataPointer(stored, -1));
  if (pointer.IsNull())
    return -1;
  // The caller gets only a raw pointer, while the local handle ends with this method, so the face
  // relies on the cache to stay alive.
  m_cache->AddRefinedTessellation(item, face, pointer.Get());
  refined = pointer.Get();
  return 0;
}

int CCollisionParamAndResult::UpdateWithRefinement(double d, std::uint32_t fa, std::uint32_t fb, bool value)
{
  // Written before any exit, so the couple's cell is set even when the refinement below fails.
  SetFaceFaceCoupleInterference(fa, fb, value);
  // With a refinement of 0.5 against 0.1 + 0.2 the present meshes are already finer, so distance 0
  // is taken as a clash without a nested test.
  if (m_refinementChordHeight > m_chordHeight1 + m_chordHeight2 && d == 0.0)
  {
    m_collisionType = 2;
    return 0;
  }
  // Refinement keeps its faces in the cache: without one it cannot run.
  if (m_cache == nullptr)
    return -1;

  const ZxAnyTessDataPointer* face1 = nullptr;
  const ZxAnyTessDataPointer* face2 = nullptr;
  if (FaceForNestedTest(m_item1, m_tessellation1, m_chordHeight1, fa, face1) != 0 ||
      FaceForNestedTest(m_item2, m_tessellation2, m_chordHeight2, fb, face2) != 0)
    return -1;

  // With both refine flags off, nested pairs end in UpdateWithoutRefinement: there is no
  // recursion, and items and cache can be null. Zero chord heights start the limit at the bare
  // clearance distance or tolerance.
  CCollisionParamAndResult fresh(m_clearanceDistance, m_contactTolerance, 0.0, 0.0, -1.0, false, false, nullptr,
                                 nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  const float limitBefore = fresh.GetLimitDist();
  CCollisionParamAndResult* saved = GetCurrentCollisionContext();
  SetCurrentCollisionContext(&fresh);
  BVTree<CAABBoxTree> tree1;
  BVTree<CAABBoxTree> tree2;
  int status = FillBoxTreeFromTess(tree1, face1, m_matrix1);
  if (status == 0)
    status = FillBoxTreeFromTess(tree2, face2, m_matrix2);
  if (status == 0)
    status = ZxCollision::IsCollisionAtDistances(face1, face2, nullptr, nullptr, &tree1, &tree2, &fresh);
  // Put back before the status is examined, because an early return would leave the global
  // pointing at a dead local.
  SetCurrentCollisionContext(saved);
  if (status != 0)
    return -1;

  const int type = fresh.GetCollisionType();
  const float limitAfter = fresh.GetLimitDist();
  double clearance = -1.0;
  if (type == 0)
    fresh.GetClearanceValue(clearance);
  if (type == 2)
  {
    m_collisionType = 2;
    return 0;
  }
  // Keeps the smallest clearance over the refined pairs; the outer limit distance is not lowered.
  if (clearance != -1.0 && (m_clearanceValue == -1.0 || m_clearanceValue > clearance))
    m_clearanceValue = clearance;
  // A lowered limit shows that the nested test classified a pair: from 5, a pair at 3 leaves 3 and
  // type 0, a contact leaves 0 and type 1. A contact already recorded here is kept.
  if (limitAfter < limitBefore && m_collisionType != 1)
    m_collisionType = type;
  return 0;
}
