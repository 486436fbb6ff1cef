/*
 * Builds a closed triangulated tube around a curve. The axis is sampled, a circle is set at each
 * sample and turned so that its start follows the previous one, and one set of angular samples
 * then turns the circles into rings of points. Strips between neighbouring rings and a fan at each
 * end index those points. Ring indices are computed, not looked up, so the ring points must go
 * into the tessellation first and in order; a running entry count ties each face record to its
 * place in the entry list.
 */
#include "pipe/ZxApproxPipe.h"

#include <cfloat>
#include <cmath>

#include <zx/containers/ZxSArray.h>
#include <zx/curves/ZxgChain.h>
#include <zx/curves/ZxgConics.h>
#include <zx/geom/ZxgTrihedron.h>
#include <zx/model/ZxPolyBrepModel.h>
#include <zx/model/ZxRepresentationItem.h>
#include <zx/tess/ZxGraphicParameters.h>
#include <zx/tess/ZxStoredTessData.h>

namespace
{
constexpr double kEvaluationTolerance = 5e-9;
constexpr double kProjectionTolerance = 1e-12;
constexpr double kCircleTurn = 360.0;
constexpr std::uint16_t kNoStyle = 0xFFFF;
// The most ring points a pipe may have (rings times the samples of a ring): beyond it the
// tolerances ask for more than a tessellation can sensibly hold, and the call fails.
constexpr std::uint64_t kMaxPipePoints = std::uint64_t(1) << 21;

// Point and first derivative of curve at t.
int EvaluateWithTangent(const ZxgCurve& curve, double t, ZxgVector3d& point, ZxgVector3d& derivative)
{
  // One derivative is asked for, so the three numbers of the point are followed by three of the
  // derivative; on failure neither output is written.
  double out[6] = {0, 0, 0, 0, 0, 0};
  const int status = curve.Evaluate(t, 1, kEvaluationTolerance, 0, out, false, false);
  if (status != 0)
    return status;
  point = ZxgVector3d(out[0], out[1], out[2]);
  derivative = ZxgVector3d(out[3], out[4], out[5]);
  return 0;
}

std::uint32_t AddVectorAsFloats(const ZxgVector3d& v, ZxTArray<float>& array)
{
  const double p[3] = {v.x, v.y, v.z};
  return AddPointAsFloats(p, array);
}

void StartRecord(ZxAnySolidFaceTessData& record, std::uint16_t kind, std::uint32_t firstEntry)
{
  record.leadingWords.Add(kNoStyle);
  record.kindWord = kind;
  record.firstEntry = firstEntry;
}

// A cap fan: the normal, the centre, then the points of one ring in the given order.
int AddCap(ZxStoredArrayOfSolidFaceTessData& tess, const ZxgCurve& axis, double t, bool atStart,
           std::uint32_t ringFirstPoint, std::uint32_t M, std::uint32_t& entryCount)
{
  ZxgVector3d P, D;
  const int status = EvaluateWithTangent(axis, t, P, D);
  if (status != 0)
    return status;
  ZxAnySolidFaceTessData record;
  StartRecord(record, ZxFaceRecordKind_Fans, entryCount);
  record.descriptor.Add(1);
  // The fan counts its centre and the M ring points; with the one normal the cap takes M + 2
  // entries.
  record.descriptor.Add((M + 1) + ZxFaceRecordFanSingleNormal);
  tess.entries.Add(AddVectorAsFloats(atStart ? -D : D, tess.normals));
  tess.entries.Add(AddVectorAsFloats(P, tess.points));
  for (std::uint32_t k = 0; k < M; ++k)
  {
    // The start cap faces backwards, so its ring runs in reverse: first point 0 and M = 4 give 3,
    // 2, 1, 0.
    const std::uint32_t point = atStart ? ringFirstPoint + (M - 1 - k) : ringFirstPoint + k;
    // Entries are float offsets, not point numbers: point 7 starts at float 21.
    tess.entries.Add(3 * point);
  }
  entryCount += M + 2;
  tess.faces.Add(record);
  return 0;
}
} // namespace

ZxgVector3d NormaliseVector(double x, double y, double z)
{
  const double norm = std::hypot(x, y, z);
  // Written as a negated test so that NaN is caught too. hypot keeps short vectors usable: 1e-200
  // squared would be 0, yet its length passes.
  if (!(norm > DBL_MIN))
    ZxgReportError("");
  return ZxgVector3d(x / norm, y / norm, z / norm);
}

int MakePipeSectionFrame(ZxgAxis2Placement& placement, const ZxgVector3d& origin, const ZxgVector3d& tangent)
{
  // NormaliseVector throws for a zero tangent; callers get a status instead, and placement is
  // written only once the whole frame exists.
  try
  {
    const ZxgTrihedron frame(origin, NormaliseVector(tangent.x, tangent.y, tangent.z));
    placement.location = frame.location;
    placement.zAxis = frame.zAxis;
    placement.yAxis = frame.yAxis;
    placement.xAxis = frame.xAxis;
  }
  catch (...)
  {
    return ZxPipeStatus_FrameFailure;
  }
  return 0;
}

std::uint32_t AddPointAsFloats(const double point[3], ZxTArray<float>& array)
{
  const std::uint32_t offset = array.GetCount();
  array.Add(float(point[0]));
  array.Add(float(point[1]));
  array.Add(float(point[2]));
  return offset;
}

enum_ZxStatus ZxAvelApproxPipeAnyTessData(const ZxgCurve& axis, const double& radius, const double& chordTolerance,
                                          const double& angleTolerance, std::uint16_t value, ZxPolyBrepModel*& model)
{
  // 1. Axis samples.
  ZxGraphicParameters parameters;
  parameters.chordHeight = chordTolerance;
  parameters.angularDeflection = angleTolerance;
  ZxTArray<ZxgCurveSample> samples;
  int status = TessellateCurve(axis, nullptr, parameters, samples);
  if (status != 0)
    return enum_ZxStatus(status);
  const std::uint32_t N = samples.GetCount();
  // Tested in 64 bits and before any circle is made: 2097152 / 3 allows at most 699050 rings.
  if (N == 0 || std::uint64_t(N) * 3 > kMaxPipePoints)  // every ring has three points at least
    return ZxStatus_Failure;

  // 2. One circle at every sample, square to the tangent.
  ZxSArray<ZxPtr<ZxgCircle>> circles;
  circles.SetCapacity(N);
  circles.SetSize(N);
  for (std::uint32_t i = 0; i < N; ++i)
  {
    ZxgVector3d P, D;
    status = EvaluateWithTangent(axis, samples[int(i)].parameter, P, D);
    if (status != 0)
      return enum_ZxStatus(status);
    ZxgAxis2Placement frame;
    // Built at the origin because only its axes are used; the ring centre P comes in with Init.
    status = MakePipeSectionFrame(frame, ZxgVector3d(0.0, 0.0, 0.0), D);
    if (status != 0)
      return enum_ZxStatus(status);
    ZxgAxis2Placement placement;
    status = placement.Init(P, frame.xAxis, frame.yAxis, 0);
    if (status != 0)
      return enum_ZxStatus(status);
    status = ZxgCircle::Create(placement, radius, circles[int(i)]);
    if (status != 0)
      return enum_ZxStatus(status);
  }

  // 3. Every ring starts where the start of the previous one projects on it.
  double seam[3] = {0, 0, 0};
  // seam is the start point of the ring last treated. Each frame is found from its own tangent
  // alone, so without this alignment neighbouring rings could start at different angles and the
  // strips would twist.
  status = circles[0]->EvaluatePoint(0.0, kEvaluationTolerance, nullptr, seam, false);
  if (status != 0)
    return enum_ZxStatus(status);
  ZxTStructArray<ZxgCurvePointAnswer> answers;
  for (std::uint32_t i = 1; i < N; ++i)
  {
    ZxgCircle& circle = *circles[int(i)];
    // The array is reused; it is cleared so that answers[0] belongs to this ring.
    answers.SetSize(0);
    status = circle.Project(circle.GetInterval(), seam, true, nullptr, kProjectionTolerance, false, answers, nullptr);
    if (status != 0)
      return enum_ZxStatus(status);
    if (answers.GetCount() == 0)
      return ZxStatus_Failure;
    const double t = answers[0].parameter;
    // Still a full turn, only started elsewhere: t = 90 gives 90 to 450. Step 5 reads the start
    // back from the interval.
    status = circle.SetInterval(ZxgInterval(t, t + kCircleTurn));
    if (status != 0)
      return enum_ZxStatus(status);
    status = circle.EvaluatePoint(t, kEvaluationTolerance, nullptr, seam, false);
    if (status != 0)
      return enum_ZxStatus(status);
  }

  // 4. The tessellation and the ring samples.
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> tess = new ZxStoredArrayOfSolidFaceTessData;
  if (tess.IsNull())
    return ZxStatus_Failure;
  tess->SetShortValue(value);
  tess->faces.Reallocate(3);
  // From here samples holds ring samples; the axis count lives on in N. Circle 0 can stand for all
  // rings because the radius is the same and step 3 did not move its interval.
  samples.SetSize(0);
  status = TessellateCurve(*circles[0], nullptr, parameters, samples);
  if (status != 0)
    return enum_ZxStatus(status);
  const std::uint32_t M = samples.GetCount();
  // The bound also keeps the 32-bit float offsets in range: 3 * 2097152 is 6291456.
  if (M < 3 || std::uint64_t(N) * M > kMaxPipePoints)
    return ZxStatus_Failure;

  // 5. Ring i holds the points i M .. i M + M - 1.
  for (std::uint32_t i = 0; i < N; ++i)
  {
    const ZxgCircle& circle = *circles[int(i)];
    const double s = circle.GetInterval().start;
    for (std::uint32_t k = 0; k < M; ++k)
    {
      double point[3] = {0, 0, 0};
      // The sample is an angle added to this ring's own start: start 90 and sample 45 evaluate at
      // 135.
      status = circle.EvaluatePoint(s + samples[int(k)].parameter, kEvaluationTolerance, nullptr, point, false);
      if (status != 0)
        return enum_ZxStatus(status);
      AddPointAsFloats(point, tess->points);
    }
  }

  // 6. The side: one strip between every two rings.
  tess->entries.SetCapacity(2 * ((N - 1) * 2 * M + M) + 4);
  std::uint32_t entryCount = 0;
  {
    ZxAnySolidFaceTessData side;
    StartRecord(side, ZxFaceRecordKind_Strips, 0);
    side.descriptor.SetCapacity(N);
    side.descriptor.Add(N - 1);
    ZxTArray<std::uint32_t> stripPoints;
    ZxTArray<std::uint32_t> stripNormals;
    stripPoints.SetCapacity(2 * M);
    stripNormals.SetCapacity(2 * M);
    for (std::uint32_t i = 0; i + 1 < N; ++i)
    {
      for (std::uint32_t k = 0; k < M; ++k)
      {
        // Next ring first, then this one, which winds the triangles outwards: i = 0 and M = 8
        // start with 24, 0, 27, 3. Nothing wraps back to k = 0, so the ring samples themselves
        // have to close the circle.
        stripPoints.Add(3 * ((i + 1) * M + k));
        stripPoints.Add(3 * (i * M + k));
      }
      // A strip without normals would leave the strip count wrong: the call fails instead.
      if (!ZxStoredTessData::AddStripNormals(tess.Get(), stripPoints, stripNormals))
        return ZxStatus_Failure;
      ZxStrongAssert(stripNormals.GetCount() >= 2 * M);
      for (std::uint32_t j = 0; j < 2 * M; ++j)
      {
        tess->entries.Add(stripNormals[int(j)]);
        tess->entries.Add(stripPoints[int(j)]);
      }
      entryCount += 4 * M;
      side.descriptor.Add(2 * M);
      stripPoints.SetSize(0);
      stripNormals.SetSize(0);
    }
    tess->faces.Add(side);
  }

  // 7., 8. The two caps.
  const ZxgInterval interval = axis.GetInterval();
  // The caps must be added in the order of their entries: each takes entryCount as its first entry
  // and then moves it on.
  status = AddCap(*tess, axis, interval.start, true, 0, M, entryCount);
  if (status != 0)
    return enum_ZxStatus(status);
  status = AddCap(*tess, axis, interval.end, false, (N - 1) * M, M, entryCount);
  if (status != 0)
    return enum_ZxStatus(status);

  // 9. Hand-over: the tessellation stays ours until the item holds it.
  std::uint32_t triangleCount = 0;
  ZxStoredTessData::Complete(tess.Get(), 0, &triangleCount, 0);
  ZxPtr<ZxRepresentationItem> item;
  if (ZxRepresentationItem::CreateFromTessData(tess.Get(), ZxTypeId_PolyBrepModelFromTess, item) != 0)
    return ZxStatus_Failure;
  ZxPolyBrepModel* made = dynamic_cast<ZxPolyBrepModel*>(item.Get());
  if (made == nullptr)
    return ZxStatus_Failure;
  // item drops its own reference on return, so the caller's has to be added here.
  made->AddReference();
  model = made;
  return ZxStatus_Success;
}
