/*
 * Measures a point against a placed B-rep or poly-B-rep model. Both computations empty m_results,
 * bring the point into model space and run a tessellation search under the model's placement,
 * which fills a list of candidates. The B-rep case then measures the leading candidates again on
 * their exact faces, unless the precision type is 0; the poly-B-rep case answers with the first
 * candidate as it stands. Swap12 decides which witness point goes first, and a status of -1 leaves
 * m_results empty.
 */
#include "distance/ZxDistancePointModel.h"

#include <cfloat>
#include <cmath>

#include <zx/brep/ZxFaceMap.h>
#include <zx/brep/ZxTopology.h>
#include <zx/containers/ZxTStructArray.h>
#include <zx/geom/ZxMatrix.h>

#include "distance/ZxDistanceArrays.h"
#include "distance/ZxDistanceWitness.h"
#include "distance/ZxGraphicDistance.h"

namespace
{
// The tolerance of the tessellation search of a point against a model (a constant, not the
// request's tolerance), the most candidates refined exactly, and the gap between two
// consecutive candidates' tessellation distances beyond which the refinement stops.
constexpr double kGraphicTolerance = 0.001;
constexpr std::uint32_t kMostRefined = 5;
constexpr double kCandidateGap = 0.002;
constexpr double kGraphicEpsilon = 1e-12;

bool IsIdentity(const ZxTransformation3d& transformation, double tolerance)
{
  return transformation.IsIdentity(&tolerance, &tolerance, &tolerance);
}

// The point's coordinates in model space.
void ModelSpacePoint(const ZxPoint& point, const ZxTransformation3d& transformation, double tolerance, double out[3])
{
  const double* coordinates = point.GetCoordinates();
  // Missing coordinates count as the origin, which then goes through the placement like any other
  // point.
  for (int i = 0; i < 3; ++i)
    out[i] = coordinates != nullptr ? coordinates[i] : 0.0;
  if (!IsIdentity(transformation, tolerance))
    transformation.TransformPoint(out, 1);
}

// The search matrix and epsilon of a placed model: the placement's matrix (null for the
// identity) and 1e-12, scaled by the placement's scale when that is below 1.
const ZxMatrix* SearchMatrix(const ZxTransformation3d& transformation, bool identity, ZxMatrix& matrix,
                             double& epsilon)
{
  // The epsilon follows the scale downwards only: a scale of 0.5 gives 5e-13, while a scale of 4
  // keeps 1e-12. The returned pointer refers to the caller's matrix, so that matrix must outlive
  // the search that uses it.
  epsilon = kGraphicEpsilon;
  if (identity)
    return nullptr;
  transformation.GetMatrix(matrix);
  const double scale = transformation.GetScale();
  if (scale < 1.0)
    epsilon = scale * kGraphicEpsilon;
  return &matrix;
}

double Distance(const double a[3], const ZxgVector3d& b)
{
  const double x = a[0] - b.x, y = a[1] - b.y, z = a[2] - b.z;
  return std::sqrt(x * x + y * y + z * z);
}
} // namespace

ZxDistancePointBrep::~ZxDistancePointBrep() = default;

const ZxRepresentationItem& ZxDistancePointBrep::Arg2() const
{
  return *m_brep;
}

int ZxDistancePointBrep::Calculate()
{
  // The results are emptied here too, so that a refused model does not leave the answer of an
  // earlier call behind.
  if (m_brep->GetBody() == nullptr)
  {
    m_results.SetSize(0);
    return -1;
  }
  return CalculateForAnalytics();
}

int ZxDistancePointBrep::CalculateForAnalytics()
{
  m_results.SetSize(0);
  const ZxPtr<ZxTransformation3d> pointTransformation = GetMatrixArg1();
  const ZxPtr<ZxTransformation3d> brepTransformation = GetMatrixArg2();
  // A placement that is not Cartesian is refused before its matrix or scale is read.
  if (!brepTransformation->IsKindOf(ZxTypeId_CartesianTransformation))
    return -1;
  const double tolerance = LinearTolerance();
  double point[3];
  ModelSpacePoint(Point(), *pointTransformation, tolerance, point);
  const bool identity = IsIdentity(*brepTransformation, tolerance);
  if (m_brep->GetBody() == nullptr)
    return -1;

  const ZxArrayOfTessData* array = GetTessDataArg2();
  const ZxAnyTessDataPointer* pointer = GetAnyTessDataArg2();
  ZxMatrix matrix;
  double epsilon = kGraphicEpsilon;
  const ZxMatrix* searchMatrix = SearchMatrix(*brepTransformation, identity, matrix, epsilon);

  // The tessellation search; a failed or interrupted search answers nothing, whatever records it
  // left.
  ZxArrayOfDistances candidates(1);
  const int face = m_parameters.FaceIndex2();
  int status = -1;
  // The tessellation array takes precedence and the pointer serves only when there is no array.
  // With neither, status keeps its -1 and the computation is refused below.
  if (array != nullptr)
  {
    ZxGDPPointTess search;
    search.Tolerance = kGraphicTolerance;
    search.Epsilon = epsilon;
    search.point = ZxgVector3d(point);
    search.array = array;
    search.matrix = searchMatrix;
    search.face = face;
    status = DistanceMinimizePointTess(search, candidates, DBL_MAX);
  }
  else if (pointer != nullptr)
  {
    const ZxGDParamPointMultiTess search(ZxgVector3d(point), pointer, searchMatrix, face, kGraphicTolerance, epsilon);
    status = ZxGraphDistancePointMultiTess::DistanceMinimize(search, candidates, DBL_MAX);
  }
  if (status != 0 || candidates.Size() == 0)
    return -1;

  double best = DBL_MAX;
  bool found = false;
  ZxgVector3d witness;
  // Precision type 0 takes distance and witness straight from the first candidate, so the answer
  // is only as close as the tessellation is to the true surface.
  if (m_parameters.PrecisionType() == 0)
  {
    best = candidates[0].distance;
    witness = candidates[0].pointB;
    found = true;
  }
  else
  {
    const std::uint32_t n = candidates.Size() < kMostRefined ? candidates.Size() : kMostRefined;
    // The exact faces must lie in the same space as the point, so the map gets the placement, or
    // null for the identity, as the search did. Unit and scale are set before the first GetFace.
    ZxFaceMap faces(m_brep, identity ? nullptr : brepTransformation.Get(), tolerance, nullptr);
    faces.modelUnit = m_parameters.GetUnitModel();
    faces.modelScale = m_parameters.GetScaleModel();
    ZxTStructArray<ZxgVector3d> points;
    bool done = false;
    for (std::uint32_t i = 0; i < n && !done; ++i)
    {
      ZxPtr<ZxFace> exact;
      // A candidate whose exact face cannot be had, or yields no point, is passed over. The
      // continue also skips the gap test at the end of the loop, so the next candidate is tried
      // however far away it is.
      if (faces.GetFace(candidates[int(i)].faceB, exact) != 0 || exact.Get() == nullptr)
        continue;
      points.SetSize(0);
      if (ZxFace::DistanceToPoint(point, *exact, tolerance, points) != 0 || points.GetCount() == 0)
        continue;
      for (const ZxgVector3d& q : points)
      {
        const double d = Distance(point, q);
        // The best distance is kept across all refined faces, because the tessellation order need
        // not be the exact order: the second candidate may turn out nearer than the first.
        if (d < best)
        {
          best = d;
          witness = q;
          found = true;
        }
        // A distance under the tolerance counts as contact, so neither the remaining points nor
        // the remaining faces are measured.
        if (d < tolerance)
        {
          done = true;
          break;
        }
      }
      // The gap is taken between neighbours, not from the first candidate. With distances 1.000,
      // 1.001 and 1.004 the first gap of 0.001 lets the second face be measured, and the next gap
      // of 0.003 exceeds 0.002 and ends the refinement before the third.
      if (!done && i + 1 < n && std::fabs(candidates[int(i + 1)].distance - candidates[int(i)].distance) > kCandidateGap)
        done = true;
    }
  }
  // Reached without a find when none of the refined candidates gave a point; the tessellation
  // distance is not used as a substitute.
  if (!found)
    return -1;

  const ZxPtr<ZxRepresentationItem> onBrep = zx::detail::MakeWitnessPoint(witness.AsArray());
  const ZxPtr<ZxRepresentationItem> onPoint = zx::detail::MakeWitnessPoint(point);
  if (m_parameters.Swap12())
    m_results.Add(ZxDistanceResult(best, onBrep, onPoint));
  else
    m_results.Add(ZxDistanceResult(best, onPoint, onBrep));
  return 0;
}

ZxDistancePointPolyBrep::~ZxDistancePointPolyBrep() = default;

const ZxRepresentationItem& ZxDistancePointPolyBrep::Arg2() const
{
  return *m_polyBrep;
}

// Takes the same path as the B-rep case up to the search, but reads the tessellation pointer alone
// and has no exact faces to refine on, so the precision type plays no part.
int ZxDistancePointPolyBrep::Calculate()
{
  m_results.SetSize(0);
  const ZxPtr<ZxTransformation3d> pointTransformation = GetMatrixArg1();
  const ZxPtr<ZxTransformation3d> polyTransformation = GetMatrixArg2();
  const double tolerance = LinearTolerance();
  double point[3];
  ModelSpacePoint(Point(), *pointTransformation, tolerance, point);
  const bool identity = IsIdentity(*polyTransformation, tolerance);
  const ZxAnyTessDataPointer* pointer = GetAnyTessDataArg2();
  if (pointer == nullptr)
    return -1;
  ZxMatrix matrix;
  double epsilon = kGraphicEpsilon;
  const ZxMatrix* searchMatrix = SearchMatrix(*polyTransformation, identity, matrix, epsilon);
  const ZxGDParamPointMultiTess search(ZxgVector3d(point), pointer, searchMatrix, m_parameters.FaceIndex2(),
                                       kGraphicTolerance, epsilon);
  ZxArrayOfDistances candidates(1);
  if (ZxGraphDistancePointMultiTess::DistanceMinimize(search, candidates, DBL_MAX) != 0 || candidates.Size() == 0)
    return -1;
  // This is a reference into candidates, so the list must stay unchanged until the result has been
  // added.
  const ZxFacePairDistance& nearest = candidates[0];
  const ZxPtr<ZxRepresentationItem> onPoly = zx::detail::MakeWitnessPoint(nearest.pointB.AsArray());
  const ZxPtr<ZxRepresentationItem> onPoint = zx::detail::MakeWitnessPoint(point);
  if (m_parameters.Swap12())
    m_results.Add(ZxDistanceResult(nearest.distance, onPoly, onPoint));
  else
    m_results.Add(ZxDistanceResult(nearest.distance, onPoint, onPoly));
  return 0;
}
