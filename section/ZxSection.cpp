/*
 * Cuts B-rep faces with one plane and hands back the joined section curves as curve items. Compute
 * walks the armed list of faces, moves the plane into the model's frame where a placement calls
 * for it, and has Cut intersect each exact face and append its pieces to a list that all faces
 * share. BuildZxCurves2 then turns that list into the result curves, which are copied to the
 * caller. Line styles travel as a source object hung on each piece curve, which
 * SetLineAttributeOnCurve reads back for an output item.
 */
#include "section/ZxSection.h"

#include <zx/base/ZxStrongAssertFailed.h>
#include <zx/brep/ZxBrepModel.h>
#include <zx/brep/ZxExactServices.h>
#include <zx/containers/ZxMapPtrToPtr.h>
#include <zx/curves/ZxgCompositeCurve.h>
#include <zx/geom/ZxMatrix.h>
#include <zx/model/ZxTransformation3d.h>

namespace
{
// Constant initialisation means a static constructor in another file can already store its block
// here without this initialiser overwriting it later.
constinit S_io_and_progress g_sectionIo = ZxMakeDefaultIoAndProgress();

// The angular tolerance of the plane/face intersection: 10 degrees in radians.
constexpr double kCutAngularTolerance = 0.17453292519943295;

ZxGraphicAttribute SectionAttribute(std::int16_t style)
{
  ZxGraphicAttribute record;
  record.word0 = 0xFFFF;
  // The default style -1 is stored as 65535; the casts back to int16_t in Cut and
  // SetLineAttributeOnCurve give -1 again.
  record.styleIndex = static_cast<std::uint16_t>(style);
  record.word2 = 1;
  record.value = 0;
  record.words[0] = record.words[1] = record.words[2] = 0;
  return record;
}
} // namespace

int SectionSetIoAndProgress(const S_io_and_progress& block)
{
  g_sectionIo = block;
  return 0;
}

const S_io_and_progress& SectionGetIoAndProgress() { return g_sectionIo; }

ZxSourceForZxg::~ZxSourceForZxg() = default;

// ---- the object ----------------------------------------------------------------------------------

ZxSection::ZxSection() = default;

// Members are listed by hand here and in the assignment below, so a new field has to be added to
// both or copies silently lose it.
ZxSection::ZxSection(const ZxSection& source)
    : ZxStep(source), m_origin(source.m_origin), m_normal(source.m_normal), m_planeSet(source.m_planeSet),
      m_facesSet(source.m_facesSet), m_resultCurves(source.m_resultCurves), m_facesToCut(source.m_facesToCut),
      m_segmentCurves(source.m_segmentCurves), m_pieces(source.m_pieces), m_useFaceStyle(source.m_useFaceStyle),
      m_attachAttributes(source.m_attachAttributes), m_defaultStyle(source.m_defaultStyle)
{
}

ZxSection& ZxSection::operator=(const ZxSection& source)
{
  if (this == &source)
    return *this;
  ZxStep::operator=(source);
  m_origin = source.m_origin;
  m_normal = source.m_normal;
  m_planeSet = source.m_planeSet;
  m_facesSet = source.m_facesSet;
  m_resultCurves = source.m_resultCurves;
  m_facesToCut = source.m_facesToCut;
  m_segmentCurves = source.m_segmentCurves;
  m_pieces = source.m_pieces;
  m_useFaceStyle = source.m_useFaceStyle;
  m_attachAttributes = source.m_attachAttributes;
  m_defaultStyle = source.m_defaultStyle;
  return *this;
}

ZxSection::~ZxSection() = default;

void ZxSection::SetPlane(const ZxgVector3d& origin, const ZxgVector3d& normal)
{
  m_origin = origin;
  m_normal = normal;
  m_planeSet = true;
}

void ZxSection::SetFacesToCut(ZxTArray<int>& faces)
{
  m_facesToCut = faces;
  m_facesSet = true;
}

// ---- cutting one face ------------------------------------------------------------------------------

int ZxSection::Cut(const void* face, const ZxShell* shell, const ZxFace* brepFace, const ZxgVector3d& origin,
                   const ZxgVector3d& normal, ZxMapPtrToPtr& shared, const ZxCoordinateSystem*)
{
  // The cast is unchecked: the caller must pass a pointer to a ZxFace, as Compute does with
  // exact.Get().
  const ZxFace* exact = static_cast<const ZxFace*>(face);
  ZxSArray<ZxPtr<ZxgCurve>> curves;
  int status = IntersectPlaneWithFace(exact, origin, normal, 1.0, kCutAngularTolerance, &shared, curves);
  if (status != 0 || curves.GetCount() == 0)
  {
    // The second try, with a ten times larger value, also runs when the first succeeded without
    // curves, so a face the plane misses is intersected twice. An empty second answer is no error:
    // the face just adds no piece.
    status = IntersectPlaneWithFace(exact, origin, normal, 1.0 * 10.0, kCutAngularTolerance, &shared, curves);
    if (status != 0)
      return -11;
  }

  const std::uint32_t n = curves.GetCount();
  const std::uint32_t m = m_pieces.GetCount();
  m_pieces.SetCapacity(m + n);
  // Earlier faces' pieces keep their slots: with 3 present and 2 new curves, the loop fills 3 and
  // 4. Sizing before the loop keeps the piece reference valid, as nothing grows inside it.
  m_pieces.SetSize(m + n);

  // One style for the whole face.
  std::int16_t style = m_defaultStyle;
  if (m_attachAttributes && m_useFaceStyle && brepFace != nullptr && brepFace->GetGraphicAttribute() != nullptr)
    style = static_cast<std::int16_t>(brepFace->GetGraphicAttribute()->styleIndex);
  const ZxGraphicAttribute record = SectionAttribute(style);

  for (std::uint32_t k = 0; k < n; ++k)
  {
    ZxSectionPiece& piece = m_pieces[int(m + k)];
    piece.done = false;
    piece.curve = curves[int(k)];
    piece.faces[0] = piece.faces[1] = brepFace;
    piece.shell = shell;
    piece.curve->GetEndPoints(piece.points[0], piece.points[1], nullptr, nullptr);
    if (m_attachAttributes)
      SetSourceOfZxg(piece.curve.Get(), new ZxSourceForZxg(record));
  }
  return 0;
}

void ZxSection::SetLineAttributeOnCurve(const ZxgCurve* geometry, ZxCurve* curve)
{
  if (geometry == nullptr || curve == nullptr)
    throw ZxStrongAssertFailed();
  std::int16_t style = m_defaultStyle;
  if (!geometry->IsKindOf(ZxTypeId_CompositeCurve))
  {
    // The cast gives null for a missing source and for one of another class alike, and both leave
    // the default style.
    const auto* source = dynamic_cast<const ZxSourceForZxg*>(GetSourceOfZxg(geometry));
    if (source != nullptr)
      style = static_cast<std::int16_t>(source->GetAttribute().styleIndex);
  }
  const ZxGraphicAttribute record = SectionAttribute(style);
  curve->SetGraphicAttribute(&record);
}

// ---- the computation -------------------------------------------------------------------------------

int ZxSection::Compute(ZxPtr<ZxFaceMap>& faceMap, ZxSArray<ZxPtr<ZxCurve>>& curves)
{
  if (!m_facesSet && !m_planeSet)
    return -50;
  m_segmentCurves.SetSize(0);
  m_pieces.SetSize(0);
  // Everything is emptied before the face map is checked, so a null map throws with the caller's
  // curves already cleared.
  curves.SetSize(0);
  m_resultCurves.SetSize(0);

  // One map serves every face of this computation and is gone when Compute returns.
  ZxMapPtrToPtr shared(10);
  if (faceMap.IsNull())
    throw ZxStrongAssertFailed();
  const ZxBrepModel* model = faceMap->GetModel();
  const double tolerance = model != nullptr ? model->GetTolerance() : 0.0;

  ZxCoordinateSystem* modelSystem = model != nullptr ? model->GetCoordinateSystem() : nullptr;
  bool placementUsed = false;
  int failures = 0;
  for (std::uint32_t i = 0; i < m_facesToCut.GetCount(); ++i)
  {
    const int index = m_facesToCut[int(i)];
    ZxShell* shell = nullptr;
    ZxFace* brepFace = faceMap->GetBrepFace(index, shell);
    ZxPtr<ZxFace> exact;
    if (faceMap->GetFace(index, exact) != 0)
    {
      ++failures;
      continue;
    }
    // A face given without error but null is skipped and not counted as a failure, unlike the case
    // above.
    if (exact.IsNull())
      continue;

    ZxPtr<ZxTransformation3d> placement;
    // The plane is moved only when the model has a Cartesian placement and the face map brings no
    // matrix of its own; otherwise it is used as set.
    if (modelSystem != nullptr && modelSystem->GetTransformation() != nullptr && faceMap->GetMatrix() == nullptr &&
        modelSystem->GetTransformation()->IsKindOf(ZxTypeId_CartesianTransformation))
      placement = modelSystem->GetTransformationHandle();

    int status = 0;
    if (!placement.IsNull())
    {
      ZxMatrix forward;
      placement->GetMatrix(forward);
      ZxMatrix inverse;
      if (inverse.SetInverse(forward) != 0)
      {
        // A singular placement maps no plane into the model's frame.
        ++failures;
        continue;
      }
      const double* m = inverse.m;
      const double o[3] = {m_origin.x, m_origin.y, m_origin.z};
      // Points are row vectors with the translation in m[12] to m[14]. If forward doubles x and
      // adds 10, the inverse has m[0] = 0.5 and m[12] = -5, so world x = 14 becomes 2.
      const ZxgVector3d origin(o[0] * m[0] + o[1] * m[4] + o[2] * m[8] + m[12],
                               o[0] * m[1] + o[1] * m[5] + o[2] * m[9] + m[13],
                               o[0] * m[2] + o[1] * m[6] + o[2] * m[10] + m[14]);
      // A normal is a covector: with world points w = p A + t, the plane n . w = c is, in the
      // model's frame, (A n) . p = c', so the normal maps by the transpose of the forward 3 x 3
      // (the inverse matrix is right only for rotations and uniform scales).
      const double* f = forward.m;
      const ZxgVector3d& n = m_normal;
      // With that same doubling of x, the normal (1, 1, 0) becomes (2, 1, 0), whose length is no
      // longer 1, hence the normalising.
      ZxgVector3d normal(f[0] * n.x + f[1] * n.y + f[2] * n.z, f[4] * n.x + f[5] * n.y + f[6] * n.z,
                         f[8] * n.x + f[9] * n.y + f[10] * n.z);
      normal.Normalize();
      status = Cut(exact.Get(), shell, brepFace, origin, normal, shared, modelSystem);
      placementUsed = true;
    }
    else
    {
      status = Cut(exact.Get(), shell, brepFace, m_origin, m_normal, shared, nullptr);
    }
    if (status != 0)
      ++failures;
  }

  // Pieces cut by a moved plane lie in the model's frame, so the joining gets the coordinate
  // system only in that case.
  const ZxCoordinateSystem* system = placementUsed ? modelSystem : nullptr;
  if (model != nullptr)
    BuildZxCurves2(faceMap, tolerance, system, true);

  // The plane stays set, so another section through it needs only a new list of faces.
  m_facesSet = false;
  m_facesToCut.SetSize(0);
  for (std::uint32_t k = 0; k < m_resultCurves.GetCount(); ++k)
    curves.Add(m_resultCurves[int(k)]);
  // One failed face out of many gives the same -2 as all of them failing.
  return failures > 0 ? -2 : 0;
}
